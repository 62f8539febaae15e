// The video layer: opens the screen, owns the draw buffer, the palettes and the fades, the
// drawing primitives with their bounds checks, and the per-column tables of the 3-D view.
#include "video/screen.h"

#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/options.h"
#include "video/palette.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The draw buffer's pixels, allocated here so that its rows can be padded (see DrawRowPitch).
static uint8_t *drawPixels;

// What the present needs to send only what changed. On an 8-bit screen the screen surface itself
// holds the indices last shown; a true-colour screen keeps them in shownIndices (drawPitch bytes a
// row), beside the pixel value of every palette entry in the screen's format, worked out from
// tableColours. screenStale makes the next present convert and send the whole screen (after
// opening, or pixels written to the screen behind the present's back). After a palette change the
// present converts again the pixels whose colour changed (recoloured), or every pixel when most
// colours did.
static uint8_t *shownIndices;
static uint32_t screenColours[256];
static SDL_Color tableColours[256];
static bool tableBuilt;
static bool recoloured[256];
static bool recolouring;
static bool screenStale = true;
static SDL_Rect *updateRects;

void VL_AssertFailed(const char *condition, const char *message, const char *file, int line)
{
    PF_Fatal("%s (assertion \"%s\" failed at %s:%i)", message, condition, file, line);
}

uint32_t VL_ScaleFactorFor(uint32_t width, uint32_t height)
{
    uint32_t byWidth = width / 320;
    uint32_t byHeight = height / 200;
    return byWidth < byHeight ? byWidth : byHeight;
}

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

// The row length of a draw buffer `width` pixels wide.
static uint32_t DrawRowPitch(uint32_t width)
{
    // The 3-D view is drawn column by column. Rows whose length is a multiple of 128 bytes put
    // the pixels of a column into a few of the cache's sets only (2560 bytes into 8 of 64), and
    // each column evicts the one before; 16 more bytes spread a column over all of them.
    uint32_t pitch = (width + 15) & ~15u;
    if (pitch % 128 == 0)
        pitch += 16;
    return pitch;
}

void VL_OpenScreen()
{
    SDL_WM_SetCaption("Haldenfels 3D", NULL);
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
    // A driver that grants an 8-bit screen but no hardware palette makes SDL put a shadow surface
    // in front of it (the real screen's format is then not the one handed back): every update
    // becomes a second copy of the frame and every palette change a re-blit of the whole screen.
    // Without the request the driver's own surface takes the indices and a palette change costs
    // only its 256 colours.
    if (videoSurface && (flags & SDL_HWPALETTE) && SDL_GetVideoInfo()->vfmt != videoSurface->format &&
        SDL_GetVideoInfo()->vfmt->BitsPerPixel == 8)
        videoSurface = SDL_SetVideoMode((int)screenWidth, (int)screenHeight, screenDepth, flags & ~SDL_HWPALETTE);
    if (!videoSurface) {
        printf("Unable to set %ix%ix%i video mode: %s\n", (int)screenWidth, (int)screenHeight, screenDepth,
               SDL_GetError());
        fflush(stdout);
        exit(1);
    }
    if (!(videoSurface->flags & SDL_DOUBLEBUF))
        flipBuffered = false;

    SDL_ShowCursor(SDL_DISABLE);
    SDL_SetColors(videoSurface, basePalette, 0, 256);
    memcpy(livePalette, basePalette, sizeof livePalette);

    // Opening again (tests switch modes) replaces the previous buffer and tables.
    if (drawBuffer)
        SDL_FreeSurface(drawBuffer);
    free(drawPixels);
    drawPitch = DrawRowPitch(screenWidth);
    drawPixels = (uint8_t *)calloc((size_t)drawPitch * screenHeight, 1);
    if (!drawPixels)
        PF_OUT_OF_MEMORY("ox_vl");
    drawBuffer = SDL_CreateRGBSurfaceFrom(drawPixels, (int)screenWidth, (int)screenHeight, 8, (int)drawPitch, 0, 0,
                                          0, 0);
    if (!drawBuffer) {
        printf("Unable to create screen buffer surface: %s\n", SDL_GetError());
        fflush(stdout);
        exit(1);
    }
    SDL_SetColors(drawBuffer, basePalette, 0, 256);

    free(shownIndices);
    shownIndices = nullptr;
    if (videoSurface->format->BitsPerPixel != 8) {
        shownIndices = (uint8_t *)calloc((size_t)drawPitch * screenHeight, 1);
        if (!shownIndices)
            PF_OUT_OF_MEMORY("ox_vl");
    }
    free(updateRects);
    updateRects = (SDL_Rect *)calloc(screenHeight, sizeof *updateRects);
    if (!updateRects)
        PF_OUT_OF_MEMORY("ox_vl");
    screenStale = true;
    tableBuilt = false;

    scaleFactor = VL_ScaleFactorFor(screenWidth, screenHeight);

    free(columnAngle);
    free(columnHeight);
    columnAngle = (int16_t *)calloc(screenWidth, sizeof *columnAngle);
    if (!columnAngle)
        PF_OUT_OF_MEMORY("ox_vl");
    columnHeight = (int32_t *)calloc(screenWidth, sizeof *columnHeight);
    if (!columnHeight)
        PF_OUT_OF_MEMORY("ox_vl");
}

void VL_SetPalette(const SDL_Color *palette)
{
    // Every palette set makes SDL rebuild its colour maps (and re-blit a screen it keeps a shadow
    // of), and many sets (a flash that ends on the colours already shown, a fade over black)
    // change nothing.
    if (!memcmp(palette, livePalette, sizeof livePalette))
        return;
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
    if (screenDepth != 8)
        VL_Present();
}

void VL_ScreenWrittenBehind()
{
    screenStale = true;
}

#ifdef __SSE2__
// The pixel values of every pair of neighbouring indices on a 4-byte screen, the first index in
// the low byte: one look-up converts two pixels. (SSE2 implies a little-endian machine.)
static uint64_t pairColours[65536];
#endif

// The pixel value of palette entry i in the screen's format, as SDL's own 8-bit blits assemble it
// (no alpha).
static uint32_t ScreenColour(const SDL_PixelFormat *f, int i)
{
    const SDL_Color &c = livePalette[i];
    return (uint32_t)(c.r >> f->Rloss) << f->Rshift | (uint32_t)(c.g >> f->Gloss) << f->Gshift |
           (uint32_t)(c.b >> f->Bloss) << f->Bshift;
}

// Brings the tables to livePalette, working out again only the entries that changed; returns how
// many did and marks them in recoloured.
static int UpdateScreenColours(const SDL_PixelFormat *f)
{
    int changed = 0;
    for (int i = 0; i < 256; i++) {
        const SDL_Color &now = livePalette[i], &was = tableColours[i];
        recoloured[i] = !tableBuilt || now.r != was.r || now.g != was.g || now.b != was.b;
        if (!recoloured[i])
            continue;
        changed++;
        tableColours[i] = now;
        screenColours[i] = ScreenColour(f, i);
    }
#ifdef __SSE2__
    if (f->BytesPerPixel == 4 && changed) {
        // A pair holding a changed entry, as its first or its second index.
        const bool all = changed > 64;
        for (int second = 0; second < 256; second++) {
            uint64_t *pairs = pairColours + second * 256;
            const uint64_t high = (uint64_t)screenColours[second] << 32;
            if (all || recoloured[second]) {
                for (int first = 0; first < 256; first++)
                    pairs[first] = screenColours[first] | high;
            } else {
                for (int first = 0; first < 256; first++)
                    if (recoloured[first])
                        pairs[first] = screenColours[first] | high;
            }
        }
    }
#endif
    tableBuilt = true;
    return changed;
}

// Whether a chunk holds an index whose colour changed since the last present.
static bool HoldsRecoloured(const uint8_t *indices, int count)
{
    bool any = false;
    for (int i = 0; i < count; i++)
        any |= recoloured[indices[i]];
    return any;
}

#ifdef __SSE2__
// Sixteen indices to sixteen 4-byte pixels at out, 16-byte aligned. Plain stores: where the
// screen fits the last-level cache they are faster than streaming stores, which send every line
// on to memory.
static inline void ConvertSixteen(const uint8_t *src, Uint32 *out)
{
    // The table is read through a pointer the stores cannot alias.
    const uint64_t *__restrict pairs = pairColours;
    uint64_t a, b;
    memcpy(&a, src, 8);
    memcpy(&b, src + 8, 8);
    __m128i *lines = (__m128i *)out;
    _mm_store_si128(lines, _mm_set_epi64x((long long)pairs[(a >> 16) & 0xFFFF], (long long)pairs[a & 0xFFFF]));
    _mm_store_si128(lines + 1, _mm_set_epi64x((long long)pairs[a >> 48], (long long)pairs[(a >> 32) & 0xFFFF]));
    _mm_store_si128(lines + 2, _mm_set_epi64x((long long)pairs[(b >> 16) & 0xFFFF], (long long)pairs[b & 0xFFFF]));
    _mm_store_si128(lines + 3, _mm_set_epi64x((long long)pairs[b >> 48], (long long)pairs[(b >> 32) & 0xFFFF]));
}
#endif

// Converts count indices to the screen's format.
static void ConvertSpan(const uint8_t *src, uint8_t *dest, int bytesPerPixel, int count)
{
    if (bytesPerPixel != 4) {
        for (int i = 0; i < count; i++, dest += bytesPerPixel)
            VL_StorePixel(dest, bytesPerPixel, screenColours[src[i]]);
        return;
    }
    Uint32 *out = (Uint32 *)dest;
    int i = 0;
    for (; i < count && ((uintptr_t)(out + i) & 15); i++)
        out[i] = screenColours[src[i]];
#ifdef __SSE2__
    for (; i + 16 <= count; i += 16)
        ConvertSixteen(src + i, out + i);
#endif
    for (; i < count; i++)
        out[i] = screenColours[src[i]];
}

// Rows are compared in chunks of this many pixels; a chunk that differs is sent whole.
constexpr int CHUNK = 16;

// Whether the chunk at x of a row of width pixels differs between a and b; the last chunk of a
// row may be shorter.
static inline bool ChunkDiffers(const uint8_t *a, const uint8_t *b, int x, int width)
{
    if (width - x < CHUNK)
        return memcmp(a + x, b + x, (size_t)(width - x)) != 0;
#ifdef __SSE2__
    const __m128i equal =
        _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)(a + x)), _mm_loadu_si128((const __m128i *)(b + x)));
    return _mm_movemask_epi8(equal) != 0xFFFF;
#else
    return memcmp(a + x, b + x, CHUNK) != 0;
#endif
}

// Whether the chunk at x must be converted again: its indices or the colour of one of them changed.
static inline bool ChunkStale(const uint8_t *row, const uint8_t *shown, int x, int width)
{
    return ChunkDiffers(row, shown, x, width) ||
           (recolouring && HoldsRecoloured(row + x, width - x < CHUNK ? width - x : CHUNK));
}

// The part of a row from its first to the end of its last chunk that differs from what is shown;
// empty (from == to) when none does. Only the ends are compared: in the 3-D view nearly every
// chunk changes from frame to frame.
static void ChangedSpan(const uint8_t *row, const uint8_t *shown, int width, int &from, int &to)
{
    // Most rows outside the view are unchanged; the library compare passes over them fastest.
    if (!memcmp(row, shown, (size_t)width)) {
        from = to = width;
        return;
    }
    int first = 0;
    while (!ChunkDiffers(row, shown, first, width))
        first += CHUNK;
    int last = (width - 1) / CHUNK * CHUNK;
    while (last > first && !ChunkDiffers(row, shown, last, width))
        last -= CHUNK;
    from = first;
    to = last + CHUNK < width ? last + CHUNK : width;
}

#ifdef __SSE2__
// ConvertChanged for whole chunks of 4-byte pixels on a row that starts 16-byte aligned, in one
// pass: each chunk's indices are loaded once for the compare, the conversion and the copy.
static void ConvertChangedChunks32(const uint8_t *row, Uint32 *out, uint8_t *shown, int from, int to)
{
    for (int x = from; x < to; x += CHUNK) {
        const __m128i now = _mm_loadu_si128((const __m128i *)(row + x));
        const __m128i before = _mm_loadu_si128((const __m128i *)(shown + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(now, before)) == 0xFFFF &&
            !(recolouring && HoldsRecoloured(row + x, CHUNK)))
            continue;
        _mm_storeu_si128((__m128i *)(shown + x), now);
        ConvertSixteen(row + x, out + x);
    }
}
#endif

// Converts the chunks of row from .. to - 1 that are stale (the first and the last are taken to
// be) and remembers them as shown. Converting costs far more than comparing, and the ceiling
// and floor keep their colour over much of the view.
static void ConvertChanged(const uint8_t *row, uint8_t *out, uint8_t *shown, int bytesPerPixel, int width, int from,
                           int to)
{
#ifdef __SSE2__
    if (bytesPerPixel == 4 && !((uintptr_t)out & 15)) {
        // Only the row's last chunk can be short.
        const int whole = from + (to - from) / CHUNK * CHUNK;
        ConvertChangedChunks32(row, (Uint32 *)out, shown, from, whole);
        from = whole;
    }
#endif
    for (int x = from; x < to;) {
        int end = x + CHUNK;
        while (end < to && ChunkStale(row, shown, end, width))
            end += CHUNK;
        if (end > to)
            end = to;
        ConvertSpan(row + x, out + (size_t)x * bytesPerPixel, bytesPerPixel, end - x);
        memcpy(shown + x, row + x, (size_t)(end - x));
        x = end;
        while (x < to && !ChunkStale(row, shown, x, width))
            x += CHUNK;
    }
}

void VL_Present()
{
    SDL_Surface *screen = videoSurface;
    const int bytesPerPixel = screen->format->BytesPerPixel;
    const bool indexed = screen->format->BitsPerPixel == 8;
    // The back buffer of a flip chain holds an older picture: it gets the whole screen.
    const bool flipChain = (screen->flags & SDL_DOUBLEBUF) != 0;
    // A change of most colours converts the whole screen; of a few, the chunks that show them.
    const int recolours = indexed ? 0 : UpdateScreenColours(screen->format);
    recolouring = recolours > 0 && recolours <= 64;
    const bool all = screenStale || flipChain || recolours > 64;
    const int width = (int)screenWidth;
    int rects = 0;
    LockSurface(screen);
    for (int y = 0; y < (int)screenHeight; y++) {
        const uint8_t *row = drawPixels + (size_t)y * drawPitch;
        uint8_t *out = (uint8_t *)screen->pixels + (size_t)y * screen->pitch;
        uint8_t *shown = indexed ? out : shownIndices + (size_t)y * drawPitch;
        int from = 0, to = width;
        if (!all && !recolouring)
            ChangedSpan(row, shown, width, from, to);
        if (from >= to)
            continue;
        if (indexed) {
            memcpy(out + from, row + from, (size_t)(to - from));
        } else if (all) {
            ConvertSpan(row, out, bytesPerPixel, width);
            memcpy(shown, row, (size_t)width);
        } else {
            ConvertChanged(row, out, shown, bytesPerPixel, width, from, to);
        }
        // Rows with the same span make one rectangle.
        SDL_Rect *last = rects ? &updateRects[rects - 1] : nullptr;
        if (last && last->x == from && last->w == to - from && last->y + last->h == y)
            last->h++;
        else
            updateRects[rects++] = SDL_Rect{(Sint16)from, (Sint16)y, (Uint16)(to - from), 1};
    }
    UnlockSurface(screen);
    screenStale = false;
    if (flipChain)
        SDL_Flip(screen);
    else if (rects)
        SDL_UpdateRects(screen, rects, updateRects);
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
    for (uint32_t r = 1; r < scaleFactor; r++)
        memcpy(dest + r * drawPitch, dest, rowBytes);
}

static bool ScaledFits(int destx, int desty, int width, int height)
{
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
