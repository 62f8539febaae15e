// Pictures, fonts and presentation: the built-in sign-on picture's planar reordering, presenting
// the draw buffer, and proportional text in the fonts of the graphics archive. Owns the text state
// shared with text printing (pen, font, colours).
#pragma once

#include <cstdint>

// Where the next string is drawn, in design pixels.
extern uint16_t penx;
extern uint16_t peny;
extern int32_t curfont;  // 0 or 1: font chunk FONTCHUNK + curfont
extern uint8_t inkcolour;
extern uint8_t papercolour;

// Copies the whole draw buffer onto the video surface and flips it.
void VH_Present();

// Reveals the rectangle (screen pixels) of the draw buffer over about `frames` frames; returns
// false (it cannot be interrupted).
bool VH_Dissolve(int x, int y, int width, int height, int frames);

// Reorders the built-in sign-on picture (signon, see ox_signon.h) in place from pixel order into
// the planar picture layout.
void VH_MakePlanar();

// Draws s at (penx, peny) in curfont and inkcolour, magnified by scaleFactor, and advances penx.
// Only ink is drawn; glyph pixels that fall outside the screen are left out.
void VH_DrawPropString(const char *s);
// width = the sum of the glyph widths, height = the font's height.
void VH_MeasurePropString(const char *s, uint16_t *width, uint16_t *height);
