// Text printing in a text window, framed windows and the line editor, in the design coordinates
// of 320 x 200. Owns the text window, the text position and the editor cursor's blink state.
//
// Drawing goes through the proportional-font routines of pictures.h, so curfont, inkcolour and
// papercolour decide the look. A typical prompt from game code:
//
//     US_CenterWindow(26, 3);          // framed, white inside, winx/winy/textx/texty set
//     texty += 6;                      // the print line of a one-line prompt
//     curfont = 0; inkcolour = 0; papercolour = 15;
//     US_Write("  Which level: ");     // textx is left just past the prompt
//     VH_Present();
//     int32_t level = US_ReadNumber(2);
#pragma once

#include <cstdint>

extern uint16_t winx, winy, winw, winh;
extern uint16_t textx, texty;

// The state of the editor cursor's toggle; US_BlinkCursor flips it, and it persists between calls.
extern bool cursorshown;

// The characters a controller's north and south steps cycle through, in this order.
inline constexpr char CYCLECHARS[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ.,-!?0123456789";
inline constexpr int NUMCYCLECHARS = sizeof CYCLECHARS - 1;

// Prints s at (textx, texty). After a line feed the text goes on at winx one font height lower;
// after the last line textx is left just past it, so the next US_Write continues that line.
void US_Write(const char *s);
// Prints each line of s (lines end at '\n') centred between winx and winx + winw, the first at
// texty, each next one a font height lower; texty ends below the last line. A line wider than
// the window ends the program.
void US_CPrintLine(const char *s);

// A window of w x h cells of 8 design pixels with its top-left cell at cell (x, y): sets winx,
// winy, winw, winh and puts textx, texty at its top-left corner, fills it with colour 15 and draws
// the border tiles (tiles 0-7 of the tile latch) in the ring of cells around it, which must lie on
// the screen.
void US_FrameWindow(int x, int y, int w, int h);
// US_FrameWindow of w x h cells centred in the 320 x 160 area above the status bar.
void US_CenterWindow(int w, int h);

// Toggles cursorshown and draws the cursor (character 128 of the current font) just after the
// first pos characters of s at (x, y): in inkcolour when it is now shown, in papercolour (erasing
// it) when not. pos is cut to the length of s. It stands one pixel left of where the next
// character begins, in the clear column a font ends each glyph with, so a cursor glyph one column
// wide is shown and erased without touching the letters on either side.
void US_BlinkCursor(int x, int y, const char *s, int pos);
// The character `step` places after c in CYCLECHARS, wrapping; a character not in it counts as
// the space.
char US_CycleChar(char c, int step);

// Edits a line of text at design (x, y), starting from `initial` (or an empty line) with the
// cursor at its end, until it is accepted (true, the text copied to buffer, which must hold
// maxchars + 1 bytes) or cancelled (false, buffer untouched, the text drawn before the edit shown
// again). Polls the controls itself and presents every pass.
//
// Keys: printable characters are inserted at the cursor; Left, Right, Home, End move it; Backspace
// and Delete remove the character before and at it; Return accepts, Escape cancels. A character
// is taken while the line is shorter than maxchars (at most 127) and, when maxwidth is not 0,
// narrower than maxwidth design pixels. A controller's west and east move the cursor (east at the
// end of the line adds a space while there is room), north and south cycle the character under it
// through CYCLECHARS; a held direction repeats after 18 tics, then every 9. Button 0 accepts,
// button 1 cancels (it wins when both are pressed), button 2 deletes before the cursor; buttons
// count only from 35 tics after the editor opens and 18 tics after each use of button 2.
bool US_EditLine(int x, int y, char *buffer, const char *initial, int maxchars, int maxwidth);
// Edits a line of at most maxchars characters at (textx, texty) and returns its number, or -1
// when the edit was cancelled or the line is empty or not a plain decimal number.
int32_t US_ReadNumber(int maxchars);
