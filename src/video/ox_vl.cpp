// The video layer: opens the screen, owns the draw buffer, the palettes and the fades, the
// drawing primitives with their bounds checks, and the per-column tables of the 3-D view.
#include "video/ox_vl.h"

#include "frame/bk_main.h"
#include "platform/pf_clock.h"
#include "video/ox_palette.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Drawing goes into an 8-bit buffer of palette indices, which is copied to the video surface when
// it is shown. VL_OpenScreen has to run first: it creates both surfaces and sets drawPitch and
// scaleFactor, which the primitives rely on. Each primitive checks its bounds, locks the buffer,
// writes and unlocks. Palette changes take one of two paths: at depth 8 the hardware palette
// recolours the picture directly, while at other depths the buffer's palette changes and the
// picture must be copied again. Fades are series of such palette changes starting from
// livePalette.
uint32_t scaleFactor = 1;
SDL_Surface *videoSurface;
SDL_Surface *drawBuffer;
uint32_t drawPitch;

// Spelled out entry by entry so that the table is filled at compile time, before any other
// module's start-up code could read it.
#define BASE_ENTRY(i) {BASE_PALETTE[i][0], BASE_PALETTE[i][1], BASE_PALETTE[i][2], 0}
#define BASE_ENTRIES4(i) BASE_ENTRY(i), BASE_ENTRY(i + 1), BASE_ENTRY(i + 2), BASE_ENTRY(i + 3)
#define BASE_ENTRIES16(i) BASE_ENTRIES4(i), BASE_ENTRIES4(i + 4), BASE_ENTRIES4(i + 8), BASE_ENTRIES4(i + 12)
#define BASE_ENTRIES64(i) BASE_ENTRIES16(i), BASE_ENTRIES16(i + 16), BASE_ENTRIES16(i + 32), BASE_ENTRIES16(i + 48)
SDL_Color basePalette[256] = {BASE_ENTRIES64(0), BASE_ENTRIES64(64), BASE_ENTRIES64(128), BASE_ENTRIES64(192)};
#undef BASE_ENTRIES64
#undef BASE_ENTRIES16
#undef BASE_ENTRIES4
#undef BASE_ENTRY
SDL_Color livePalette[256];
bool paletteDimmed;

int16_t *columnAngle;
int32_t *columnHeight;

// The fades' start and working palettes.
static SDL_Color fadeStart[256];
static SDL_Color fadeWork[256];

void VL_AssertFailed(const char *condition, const char *message, const char *file, int line)
{
    ExitProgram("%s (assertion \"%s\" failed at %s:%i)", message, condition, file, line);
}

// The smaller whole quotient is taken so that the design fits both ways: 1366 x 768 gives 4 and 3,
// hence 3.
uint32_t VL_ScaleFactorFor(uint32_t width, uint32_t height)
{
    uint32_t byWidth = width / 320;
    uint32_t byHeight = height / 200;
    return byWidth < byHeight ? byWidth : byHeight;
}

// Maps 0 to 63 onto 0 to 255, rounding down: 32 becomes 129 and 63 becomes 255. Levels above 63
// wrap in the cast, 64 giving 3, so VL_FadeDown clamps first.
uint8_t VL_Widen6(uint8_t level)
{
    return (uint8_t)(level * 255 / 63);
}

static void LockSurface(SDL_Surface *surface)
{
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
}

static void UnlockSurface(SDL_Surface *surface)
{
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

void VL_OpenScreen()
{
    SDL_WM_SetCaption("Haldenfels 3D", NULL);
    // Asked before SDL_SetVideoMode, while SDL still reports the desktop's format rather than that
    // of a mode set here.
    if (screenDepth == -1)
        screenDepth = SDL_GetVideoInfo()->vfmt->BitsPerPixel;

    Uint32 flags = 0;
    if (flipBuffered)
        flags |= SDL_HWSURFACE | SDL_DOUBLEBUF;
    if (screenDepth == 8)
        flags |= SDL_HWPALETTE;
    if (runFullScreen)
        flags |= SDL_FULLSCREEN;
    videoSurface = SDL_SetVideoMode((int)screenWidth, (int)screenHeight, screenDepth, flags);
    if (!videoSurface) {
        printf("Unable to set %ix%ix%i video mode: %s\n", (int)screenWidth, (int)screenHeight, screenDepth,
               SDL_GetError());
        fflush(stdout);
        exit(1);
    }
    // SDL may grant a mode without double buffering. The option is corrected to match, because
    // FadeToward relies on it to decide whether it must wait by itself.
    if (!(videoSurface->flags & SDL_DOUBLEBUF))
        flipBuffered = false;

    SDL_ShowCursor(SDL_DISABLE);
    SDL_SetColors(videoSurface, basePalette, 0, 256);
    memcpy(livePalette, basePalette, sizeof livePalette);

    // Opening again (tests switch modes) replaces the previous buffer and tables.
    if (drawBuffer)
        SDL_FreeSurface(drawBuffer);
    // Always 8 bits deep, whatever the screen's depth, so the primitives can treat one byte as one
    // pixel; the blit to the video surface does any conversion.
    drawBuffer = SDL_CreateRGBSurface(SDL_SWSURFACE, (int)screenWidth, (int)screenHeight, 8, 0, 0, 0, 0);
    if (!drawBuffer) {
        printf("Unable to create screen buffer surface: %s\n", SDL_GetError());
        fflush(stdout);
        exit(1);
    }
    SDL_SetColors(drawBuffer, basePalette, 0, 256);
    // The pitch is the distance in bytes between rows and may exceed the width, so row steps use
    // it and not screenWidth.
    drawPitch = drawBuffer->pitch;

    scaleFactor = VL_ScaleFactorFor(screenWidth, screenHeight);

    free(columnAngle);
    free(columnHeight);
    // One entry per screen column, so both tables are made anew for each mode. They start zeroed,
    // and the frees above accept null on the first opening.
    columnAngle = (int16_t *)calloc(screenWidth, sizeof *columnAngle);
    if (!columnAngle)
        BK_OUT_OF_MEMORY();
    columnHeight = (int32_t *)calloc(screenWidth, sizeof *columnHeight);
    if (!columnHeight)
        BK_OUT_OF_MEMORY();
}

void VL_SetPalette(const SDL_Color *palette)
{
    // memmove, since a caller may pass livePalette itself.
    memmove(livePalette, palette, sizeof livePalette);
    if (screenDepth == 8) {
        // The hardware palette recolours the picture at once; the buffers keep the base palette.
        SDL_SetPalette(videoSurface, SDL_PHYSPAL, livePalette, 0, 256);
    } else {
        SDL_SetPalette(drawBuffer, SDL_LOGPAL, livePalette, 0, 256);
    }
}

void VL_ShowPalette(const SDL_Color *palette)
{
    VL_SetPalette(palette);
    // At depth 8 the picture has already changed; at other depths the new colours take effect only
    // when the buffer is converted again by a blit.
    if (screenDepth != 8) {
        SDL_BlitSurface(drawBuffer, NULL, videoSurface, NULL);
        SDL_Flip(videoSurface);
    }
}

uint8_t *VL_LockDrawBuffer()
{
    LockSurface(drawBuffer);
    return static_cast<uint8_t *>(drawBuffer->pixels);
}

void VL_UnlockDrawBuffer()
{
    UnlockSurface(drawBuffer);
}

void VL_FlatPalette(uint8_t red, uint8_t green, uint8_t blue)
{
    SDL_Color flat[256];
    for (SDL_Color &entry : flat)
        entry = SDL_Color{red, green, blue, 0};
    VL_ShowPalette(flat);
}

void VL_BlendPalette(const SDL_Color *from, const SDL_Color *to, int step, int steps, SDL_Color *out)
{
    for (int j = 0; j < 256; j++) {
        // The difference is signed, so channels can fall as well as rise: from 200 to 50 at step 1
        // of 4 gives 200 - 37 = 163. Step 0 yields from exactly and step equal to steps yields to;
        // steps must not be 0.
        out[j].r = (uint8_t)(from[j].r + (to[j].r - from[j].r) * step / steps);
        out[j].g = (uint8_t)(from[j].g + (to[j].g - from[j].g) * step / steps);
        out[j].b = (uint8_t)(from[j].b + (to[j].b - from[j].b) * step / steps);
        out[j].unused = 0;
    }
}

// Shows steps palettes on the way from livePalette to target (the first is livePalette itself);
// the caller shows the target last.
static void FadeToward(const SDL_Color *target, int steps)
{
    PF_Delay(8);
    // A copy of the start is needed because VL_ShowPalette overwrites livePalette on every step;
    // blending from that would compound the change. With steps 0 the loop is skipped, and so is
    // the division by steps.
    memcpy(fadeStart, livePalette, sizeof fadeStart);
    memcpy(fadeWork, livePalette, sizeof fadeWork);
    for (int i = 0; i < steps; i++) {
        VL_BlendPalette(fadeStart, target, i, steps, fadeWork);
        // A double-buffered true-colour flip already waits for the display.
        if (!flipBuffered || screenDepth == 8)
            PF_Delay(8);
        VL_ShowPalette(fadeWork);
    }
}

void VL_FadeDown(int red, int steps)
{
    uint8_t target = VL_Widen6((uint8_t)(red < 0 ? 0 : red > 63 ? 63 : red));
    SDL_Color flat[256];
    for (SDL_Color &entry : flat)
        entry = SDL_Color{target, 0, 0, 0};
    FadeToward(flat, steps);
    // The loop stops one step short of the target, so the exact colour is set here.
    VL_FlatPalette(target, 0, 0);
    paletteDimmed = true;
}

void VL_FadeUp(int steps)
{
    FadeToward(basePalette, steps);
    VL_ShowPalette(basePalette);
    paletteDimmed = false;
}

static uint8_t *PixelAt(SDL_Surface *surface, int x, int y)
{
    // Counts one byte per pixel, so it suits 8-bit surfaces. The caller holds the lock while using
    // the pointer.
    return (uint8_t *)surface->pixels + (size_t)y * surface->pitch + x;
}

void VL_FillScreen(uint8_t colour)
{
    SDL_FillRect(drawBuffer, NULL, colour);
}

uint8_t VL_GetPixel(int x, int y)
{
    VL_ASSERT(x >= 0 && (uint32_t)x < screenWidth && y >= 0 && (uint32_t)y < screenHeight,
              "VL_GetPixel: Pixel out of bounds!");
    LockSurface(drawBuffer);
    uint8_t colour = *PixelAt(drawBuffer, x, y);
    UnlockSurface(drawBuffer);
    return colour;
}

void VL_Hlin(int x, int y, int width, uint8_t colour)
{
    // The sum is made in 64 bits so that a large x plus width cannot overflow and slip past the
    // check. A width of 0 is accepted, even at x equal to screenWidth, and writes nothing.
    VL_ASSERT(x >= 0 && width >= 0 && (int64_t)x + width <= screenWidth && y >= 0 && (uint32_t)y < screenHeight,
              "VL_Hlin: Destination rectangle out of bounds!");
    LockSurface(drawBuffer);
    memset(PixelAt(drawBuffer, x, y), colour, (size_t)width);
    UnlockSurface(drawBuffer);
}

void VL_Vlin(int x, int y, int height, uint8_t colour)
{
    VL_ASSERT(x >= 0 && (uint32_t)x < screenWidth && y >= 0 && height >= 0 &&
                  (int64_t)y + height <= screenHeight,
              "VL_Vlin: Destination rectangle out of bounds!");
    LockSurface(drawBuffer);
    uint8_t *dest = PixelAt(drawBuffer, x, y);
    // Steps by drawPitch, which belongs to drawBuffer, so this loop would not suit another
    // surface.
    for (int i = 0; i < height; i++, dest += drawPitch)
        *dest = colour;
    UnlockSurface(drawBuffer);
}

void VL_BarScaledCoord(int scx, int scy, int scwidth, int scheight, uint8_t colour)
{
    VL_ASSERT(scx >= 0 && scwidth >= 0 && (int64_t)scx + scwidth <= screenWidth && scy >= 0 && scheight >= 0 &&
                  (int64_t)scy + scheight <= screenHeight,
              "VL_BarScaledCoord: Destination rectangle out of bounds!");
    LockSurface(drawBuffer);
    uint8_t *dest = PixelAt(drawBuffer, scx, scy);
    for (int i = 0; i < scheight; i++, dest += drawPitch)
        memset(dest, colour, (size_t)scwidth);
    UnlockSurface(drawBuffer);
}

static uint8_t PlanarByte(const uint8_t *source, int width, int height, int x, int y)
{
    int planeWidth = width / 4;
    // Each of the four planes holds every fourth column. In an 8 x 2 picture, x 5 and y 1 fall in
    // plane 1: 1 * 2 * 2 + 1 * 2 + 5 / 4 = 7. The width must be a multiple of 4 for the planes to
    // hold every column.
    return source[(x % 4) * planeWidth * height + y * planeWidth + x / 4];
}

void VL_MemToLatch(const uint8_t *source, int width, int height, SDL_Surface *destination, int x, int y)
{
    // The screen bounds, and also the latch surface's own, which may be smaller than the screen.
    VL_ASSERT(x >= 0 && width >= 0 && (int64_t)x + width <= screenWidth && (int64_t)x + width <= destination->w &&
                  y >= 0 && height >= 0 && (int64_t)y + height <= screenHeight &&
                  (int64_t)y + height <= destination->h,
              "VL_MemToLatch: Destination rectangle out of bounds!");
    LockSurface(destination);
    for (int row = 0; row < height; row++) {
        uint8_t *dest = PixelAt(destination, x, y + row);
        // Turns the planar bytes into plain rows at their original size; magnifying is left until
        // the latch is drawn to the screen.
        for (int col = 0; col < width; col++)
            dest[col] = PlanarByte(source, width, height, col, row);
    }
    UnlockSurface(destination);
}

// Writes one magnified row: every source pixel as scaleFactor bytes, then the whole row copied
// down to the other scaleFactor - 1 rows of its blocks.
template <typename SourcePixel>
static void MagnifyRow(uint8_t *dest, int width, SourcePixel pixel)
{
    uint8_t *out = dest;
    for (int i = 0; i < width; i++) {
        uint8_t colour = pixel(i);
        for (uint32_t k = 0; k < scaleFactor; k++)
            *out++ = colour;
    }
    size_t rowBytes = (size_t)width * scaleFactor;
    // Starts at 1 because row 0 is the source of the copies. The rows are drawPitch apart, so dest
    // must point into drawBuffer.
    for (uint32_t r = 1; r < scaleFactor; r++)
        memcpy(dest + r * drawPitch, dest, rowBytes);
}

static bool ScaledFits(int destx, int desty, int width, int height)
{
    // The position is in screen pixels but width and height are in source pixels, so only the
    // sizes are multiplied: at scale 3, a picture 100 wide at destx 20 needs 320 columns.
    return destx >= 0 && width >= 0 && (int64_t)destx + (int64_t)width * scaleFactor <= screenWidth &&
           desty >= 0 && height >= 0 && (int64_t)desty + (int64_t)height * scaleFactor <= screenHeight;
}

void VL_MemToScreenScaledCoord(const uint8_t *source, int origwidth, int origheight, int srcx, int srcy, int destx,
                               int desty, int width, int height)
{
    // The source part must lie inside the picture as well, or the copy would read past it.
    VL_ASSERT(ScaledFits(destx, desty, width, height) && srcx >= 0 && srcy >= 0 &&
                  (int64_t)srcx + width <= origwidth && (int64_t)srcy + height <= origheight,
              "VL_MemToScreenScaledCoord: Destination rectangle out of bounds!");
    LockSurface(drawBuffer);
    for (int j = 0; j < height; j++)
        MagnifyRow(PixelAt(drawBuffer, destx, desty + j * (int)scaleFactor), width,
                   [&](int i) { return PlanarByte(source, origwidth, origheight, srcx + i, srcy + j); });
    UnlockSurface(drawBuffer);
}

void VL_MemToScreenScaledCoord(const uint8_t *source, int width, int height, int destx, int desty)
{
    VL_MemToScreenScaledCoord(source, width, height, 0, 0, destx, desty, width, height);
}

void VL_LatchToScreenScaledCoord(SDL_Surface *source, int xsrc, int ysrc, int width, int height, int scxdest,
                                 int scydest)
{
    VL_ASSERT(ScaledFits(scxdest, scydest, width, height) && xsrc >= 0 && ysrc >= 0 &&
                  (int64_t)xsrc + width <= source->w && (int64_t)ysrc + height <= source->h,
              "VL_LatchToScreenScaledCoord: Destination rectangle out of bounds!");
    // At depth 8 VL_SetPalette leaves the draw buffer's own palette alone, so fades cannot affect
    // this blit.
    if (scaleFactor == 1 && screenDepth == 8) {
        SDL_Rect from = {(Sint16)xsrc, (Sint16)ysrc, (Uint16)width, (Uint16)height};
        SDL_Rect to = {(Sint16)scxdest, (Sint16)scydest, 0, 0};
        SDL_BlitSurface(source, &from, drawBuffer, &to);
        return;
    }
    // Palette indices are copied as they are: in true-colour modes the draw buffer's palette may
    // be a faded one, and a blit would convert through it.
    LockSurface(source);
    LockSurface(drawBuffer);
    for (int j = 0; j < height; j++) {
        const uint8_t *src = PixelAt(source, xsrc, ysrc + j);
        uint8_t *dest = PixelAt(drawBuffer, scxdest, scydest + j * (int)scaleFactor);
        if (scaleFactor == 1)
            memcpy(dest, src, (size_t)width);
        else
            MagnifyRow(dest, width, [src](int i) { return src[i]; });
    }
    UnlockSurface(drawBuffer);
    UnlockSurface(source);
}
