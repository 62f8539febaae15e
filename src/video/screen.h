// The video layer: the window or full screen, the one 8-bit draw buffer every screen is drawn
// into, the palette and its fades, the few primitives that write pixels into the draw buffer, and
// the per-column tables of the 3-D view (sized by the screen width, filled by the renderer).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>

extern uint32_t scaleFactor;
extern SDL_Surface *videoSurface;
extern SDL_Surface *drawBuffer;
extern uint32_t drawPitch;

extern SDL_Color basePalette[256];
extern SDL_Color livePalette[256];
extern bool paletteDimmed;

// screenWidth entries each; allocated by VL_OpenScreen.
extern int16_t *columnAngle;
extern int32_t *columnHeight;

// The integer magnification of the 320 x 200 design onto a screen of this size.
uint32_t VL_ScaleFactorFor(uint32_t width, uint32_t height);

// A 6-bit colour level (0-63) as 8 bits: 42 gives 170, 63 gives 255.
uint8_t VL_Widen6(uint8_t level);

void VL_OpenScreen();
// Shows the draw buffer: copies (8-bit screen) or converts through the live palette (true colour)
// the parts that differ from what the screen shows, and sends only those to the display.
void VL_Present();
// Tells the next present that pixels reached the screen surface some other way (the dissolve), so
// that it sends the whole draw buffer.
void VL_ScreenWrittenBehind();

void VL_ShowPalette(const SDL_Color *palette);
// Makes the palette current like VL_ShowPalette, but leaves showing it to the next present. A
// palette equal to the one shown changes nothing.
void VL_SetPalette(const SDL_Color *palette);
void VL_FlatPalette(uint8_t red, uint8_t green, uint8_t blue);
// red is a 6-bit level (0-63, others clamped); the fade ends on (red widened to 8 bits, 0, 0).
void VL_FadeDown(int red, int steps);
void VL_FadeUp(int steps);
// One fade step: every component at from + (to - from) * step / steps, truncated toward zero.
void VL_BlendPalette(const SDL_Color *from, const SDL_Color *to, int step, int steps, SDL_Color *out);

void VL_FillScreen(uint8_t colour);
uint8_t VL_GetPixel(int x, int y);
void VL_Hlin(int x, int y, int width, uint8_t colour);
void VL_Vlin(int x, int y, int height, uint8_t colour);
// The draw buffer's pixels, locked until VL_UnlockDrawBuffer.
uint8_t *VL_LockDrawBuffer();
void VL_UnlockDrawBuffer();
void VL_BarScaledCoord(int scx, int scy, int scwidth, int scheight, uint8_t colour);

// Pictures arrive in the planar layout: four planes of (width / 4) x height bytes, the byte of
// pixel (x, y) at (x % 4) * (width / 4) * height + y * (width / 4) + x / 4.
void VL_MemToLatch(const uint8_t *source, int width, int height, SDL_Surface *destination, int x, int y);
void VL_MemToScreenScaledCoord(const uint8_t *source, int width, int height, int destx, int desty);
void VL_MemToScreenScaledCoord(const uint8_t *source, int origwidth, int origheight, int srcx, int srcy,
                               int destx, int desty, int width, int height);
void VL_LatchToScreenScaledCoord(SDL_Surface *source, int xsrc, int ysrc, int width, int height, int scxdest,
                                 int scydest);

// Stores a pixel value of a screen format 1, 2, 3 or 4 bytes wide at dest, which need not be
// aligned; a 3-byte pixel is laid out in the machine's byte order, as SDL's surfaces hold it.
inline void VL_StorePixel(uint8_t *dest, int bytesPerPixel, uint32_t pixel)
{
    switch (bytesPerPixel) {
    case 1:
        *dest = (uint8_t)pixel;
        break;
    case 2: {
        const Uint16 value = (Uint16)pixel;
        std::memcpy(dest, &value, 2);
        break;
    }
    case 3:
        if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
            dest[0] = (uint8_t)pixel;
            dest[1] = (uint8_t)(pixel >> 8);
            dest[2] = (uint8_t)(pixel >> 16);
        } else {
            dest[0] = (uint8_t)(pixel >> 16);
            dest[1] = (uint8_t)(pixel >> 8);
            dest[2] = (uint8_t)pixel;
        }
        break;
    default:
        std::memcpy(dest, &pixel, 4);
        break;
    }
}

// A failed bounds check of a primitive is a caller's error: it names the condition and the message
// on standard error and aborts.
#define VL_ASSERT(condition, message) \
    ((condition) ? (void)0 : VL_AssertFailed(#condition, message, __FILE_NAME__, __LINE__))
[[noreturn]] void VL_AssertFailed(const char *condition, const char *message, const char *file, int line);
