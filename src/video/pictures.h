// Pictures, fonts, latches and the pixel dissolve: everything that draws the contents of the
// graphics archive in design coordinates, presenting the draw buffer, and the built-in sign-on
// picture's planar reordering. Owns the text state shared with text printing (pen, font,
// colours), the latch surfaces and the dissolve parameters.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"

// Where the next string is drawn, in design pixels.
extern uint16_t penx;
extern uint16_t peny;
extern int32_t curfont;  // 0 or 1: font chunk FONTCHUNK + curfont
extern uint8_t inkcolour;
extern uint8_t papercolour;

// Entry 0: the 72 tiles in one 64 x 72 surface, tile i at (8 * (i % 8), 8 * (i / 8)); entry 1
// unused; entry 2 + k: latch picture LATCHPICSTART + k. Built once by VH_LoadLatches.
inline constexpr int LATCHSURFACES = 2 + LATCHPICCOUNT;
extern SDL_Surface *latchsurfaces[LATCHSURFACES];

// The low counter bits that give the row, and the shift register's feedback mask.
extern uint32_t dissolverowbits;
extern uint32_t dissolvemask;

// Copies the whole draw buffer onto the video surface and flips it.
void VH_Present();

// The size of a loaded picture chunk; ends the program when the chunk is not a loaded picture or
// its size does not fit the bytes it holds.
pictabletype VH_PictureSize(int chunk);
// Draws a loaded picture chunk at design (x rounded down to a multiple of 8, y).
void VH_DrawPic(int x, int y, int chunk);
// Fills a design rectangle.
void VH_Bar(int x, int y, int width, int height, uint8_t colour);

// Builds latchsurfaces from the tile chunk and the latch pictures (replacing any built before);
// the graphics archive must be open.
void VH_LoadLatches();

// Fixes the dissolve parameters for screenWidth x screenHeight.
void VH_SetupDissolve();
// Reveals the rectangle (screen pixels) of the draw buffer over about `frames` frames, one
// pseudo-random pixel at a time, and ends with the whole draw buffer shown; returns false (it
// cannot be interrupted).
bool VH_Dissolve(int x, int y, int width, int height, int frames);

// Reorders the built-in sign-on picture (signon, see signon.h) in place from pixel order into
// the planar picture layout.
void VH_MakePlanar();

// Draws s at (penx, peny) in curfont and inkcolour, magnified by scaleFactor, and advances penx.
// Only ink is drawn; glyph pixels that fall outside the screen are left out.
void VH_DrawPropString(const char *s);
// width = the sum of the glyph widths, height = the font's height.
void VH_MeasurePropString(const char *s, uint16_t *width, uint16_t *height);
