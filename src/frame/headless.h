// The program started without a window or a sound card, for whatever runs it without a player:
// the tests, the forge's demo recorder and the timedemo.
#pragma once

#include <cstdint>

// Starts the program on the data set in the working directory as BK_Main does, but on SDL's dummy
// video and audio drivers, in a window of width x height at `depth` bits and without the intro:
// detects the data set, then StartupSystem opens the screen, loads the page file, starts sound
// and input, opens the archives and builds the latches and the view's tables. The clock stays
// as the caller set it (virtual time for a run that must not wait).
void StartupHeadless(uint32_t width, uint32_t height, int32_t depth);
