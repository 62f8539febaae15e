// The control panel: the menus the player opens with Escape and the function keys.
#pragma once

#include <cstdint>

// Opens the control panel with the key that asked for it (0, Escape, or F1 .. F10) and returns
// when it closes.
void MN_Open(int32_t key);
