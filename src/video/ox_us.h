// Text printing in a text window: the window and the text position, and lines centred in the
// window, in the design coordinates of 320 x 200.
#pragma once

#include <cstdint>

extern uint16_t winx, winy, winw, winh;
extern uint16_t textx, texty;

// Prints s at (textx, texty). After a line feed the text goes on at winx one font height lower;
// after the last line textx is left just past it, so the next US_Write continues that line.
void US_Write(const char *s);
// Prints each line of s (lines end at '\n') centred between winx and winx + winw, the first at
// texty, each next one a font height lower; texty ends below the last line. A line wider than
// the window ends the program.
void US_CPrintLine(const char *s);

// Edits a line of text at design (x, y) until Enter accepts it (true, the text copied to buffer,
// which holds maxchars + 1 bytes) or Escape cancels it (false). Typed characters are appended,
// Backspace takes the last one away; at most maxchars characters, and no wider than maxwidth
// design pixels when maxwidth is not 0.
bool US_EditLine(int x, int y, char *buffer, const char *initial, int maxchars, int maxwidth);
