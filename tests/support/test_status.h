// A stand-in status bar for tests: latch surfaces of the status bar's sizes, latch picture k a
// solid block of colour TEST_LATCH_COLOUR + k, and a loaded 320 x 40 status-bar picture whose frame
// (9 pixels at the sides, 4 above, 3 below) is TEST_BAR_FRAME and whose inside is TEST_BAR_INSIDE.
#pragma once

#include <cstdint>

inline constexpr uint8_t TEST_LATCH_COLOUR = 150;
inline constexpr uint8_t TEST_BAR_FRAME = 60;
inline constexpr uint8_t TEST_BAR_INSIDE = 61;

// Width and height of latch picture k as the status bar uses it.
void TestLatchSize(int k, int *width, int *height);
void InstallTestStatusBar();
