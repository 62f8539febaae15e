// The player: placement at the map's start, movement and weapons.
#pragma once

#include <cstdint>

// facingCode 0 north, 1 east, 2 south, 3 west.
void PlacePlayerStart(int32_t x, int32_t y, int32_t facingCode);
