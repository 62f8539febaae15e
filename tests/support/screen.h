// Opens the screen headless (SDL's dummy video driver) in a window of the given size and depth,
// under virtual time so that fades and waits cost nothing.
#pragma once

#include <cstdint>

void OpenTestScreen(uint32_t width, uint32_t height, int32_t depth);
