// Text printing in a text window: the window and the text position, and lines centred in the
// window, in the design coordinates of 320 x 200.
#pragma once

#include <cstdint>

extern uint16_t winx, winy, winw, winh;
extern uint16_t textx, texty;

// Prints each line of s (lines end at '\n') centred between winx and winx + winw, the first at
// texty, each next one a font height lower; texty ends below the last line. A line wider than
// the window ends the program.
void US_CPrintLine(const char *s);
