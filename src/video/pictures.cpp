// Pictures, fonts, latches and the pixel dissolve; presenting the draw buffer; the sign-on
// picture's planar reordering. Owns the text state, the latches and the dissolve parameters.
#include "video/pictures.h"

#include "input/input_manager.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/options.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "video/design.h"
#include "video/signon.h"
#include "video/screen.h"

#include <cstdlib>
#include <cstring>

// Turns loaded archive chunks into palette indices. Pictures, bars and glyphs go into the draw
// buffer, their design coordinates converted to screen pixels, and become visible at the next
// present; tiles and latch pictures are unpacked into surfaces of their own, after which their
// chunks are dropped. The dissolve instead writes the video surface directly, reading the draw
// buffer, and relies on VH_SetupDissolve having run for the current screen size. Strings share the
// pen, font and ink variables, so one string continues where the last ended unless the caller
// moves the pen.
uint16_t penx;
uint16_t peny;
int32_t curfont;
uint8_t inkcolour;
uint8_t papercolour = 15;

SDL_Surface *latchsurfaces[LATCHSURFACES];

uint32_t dissolverowbits;
// While this is still 0, the first counter step from 0 leads straight back to 0, so a dissolve
// ends at once and only its final present shows the picture.
uint32_t dissolvemask;

// Font chunk layout: s16 height, s16 glyph offset per character, u8 width per character, glyphs.
constexpr int FONT_OFFSETS = 2;
// For character 65 the glyph offset is at bytes 132 and 133 and the width at byte 514 + 65 = 579;
// glyph data can start at byte 770 at the earliest.
constexpr int FONT_WIDTHS = 2 + 2 * 256;
constexpr int FONT_GLYPHS = FONT_WIDTHS + 256;

void VH_Present()
{
    VL_FillAroundDesign();
    VL_Present();
}

// Checked against what the chunk holds so that a damaged size table cannot make a copy read past
// the picture.
pictabletype VH_PictureSize(int chunk)
{
    if (chunk < FIRSTPICCHUNK || chunk >= FIRSTPICCHUNK + PICCOUNT)
        PF_Fatal("Chunk %i is not a picture!", chunk);
    if (!grchunks[chunk] || !picsizes)
        PF_Fatal("Picture %i is not loaded!", chunk);
    const pictabletype &size = picsizes[chunk - FIRSTPICCHUNK];
    // The planar layout keeps width / 4 bytes per row in each plane. A width of 10 would give 2,
    // and column 8 would then read the next row's byte.
    if (size.width <= 0 || size.height <= 0 || size.width % 4 != 0 ||
        (uint32_t)size.width * (uint32_t)size.height > grchunksizes[chunk])
        PF_Fatal("Picture %i: its size %i x %i does not fit its %u bytes!", chunk, size.width, size.height,
                    grchunksizes[chunk]);
    return size;
}

void VH_DrawPic(int x, int y, int chunk)
{
    const pictabletype size = VH_PictureSize(chunk);
    // The picture's size is passed unscaled because the callee magnifies it; only the position is
    // converted here. An x of 13 becomes 8 before the conversion.
    VL_MemToScreenScaledCoord(grchunks[chunk], size.width, size.height, VL_DesignX(x & ~7), VL_DesignY(y));
}

void VH_Bar(int x, int y, int width, int height, uint8_t colour)
{
    const int s = (int)scaleFactor;
    // The size is only multiplied, with no design offset: at scale 3 a 10 x 4 bar covers 30 x 12
    // screen pixels. The callee asserts the bounds and does not clip.
    VL_BarScaledCoord(VL_DesignX(x), VL_DesignY(y), width * s, height * s, colour);
}

static SDL_Surface *LatchSurface(int width, int height, const char *failure)
{
    SDL_Surface *surface = SDL_CreateRGBSurface(SDL_HWSURFACE, width, height, 8, 0, 0, 0, 0);
    if (!surface)
        PF_Fatal("%s", failure);
    // The draw buffer has this same palette on an 8-bit screen, so the unscaled blit from a latch
    // leaves the indices unchanged.
    SDL_SetColors(surface, basePalette, 0, 256);
    return surface;
}

void VH_LoadLatches()
{
    for (SDL_Surface *&surface : latchsurfaces) {
        if (surface)
            SDL_FreeSurface(surface);
        surface = nullptr;
    }

    latchsurfaces[0] = LatchSurface(64, 8 * (TILE8COUNT / 8), "Unable to create surface for tiles!");
    CA_LoadGrChunk(TILE8CHUNK);
    if (!grchunks[TILE8CHUNK])
        PF_Fatal("The tile chunk %i is absent!", TILE8CHUNK);
    // Each tile is 64 bytes in planar order, which VL_MemToLatch unpacks into rows. Tile 10 is
    // read from byte 640 and lands at (16, 8).
    for (int i = 0; i < TILE8COUNT; i++)
        VL_MemToLatch(grchunks[TILE8CHUNK] + 64 * i, 8, 8, latchsurfaces[0], 8 * (i % 8), 8 * (i / 8));
    CA_DropGrChunk(TILE8CHUNK);

    for (int k = 0; k < LATCHPICCOUNT; k++) {
        const int chunk = LATCHPICSTART + k;
        CA_LoadGrChunk(chunk);
        const pictabletype size = VH_PictureSize(chunk);
        // VL_MemToLatch asserts against the screen size as well as the surface's, so an oversized
        // picture is reported here by its number first.
        if ((uint32_t)size.width > screenWidth || (uint32_t)size.height > screenHeight)
            PF_Fatal("Picture %i: its size %i x %i is larger than the screen!", chunk, size.width, size.height);
        latchsurfaces[2 + k] = LatchSurface(size.width, size.height, "Unable to create surface for picture!");
        VL_MemToLatch(grchunks[chunk], size.width, size.height, latchsurfaces[2 + k], 0, 0);
        CA_DropGrChunk(chunk);
    }
}

// The smallest n with 2^n >= size.
static uint32_t BitsFor(uint32_t size)
{
    // 320 gives 9, since 256 is too small and 512 is enough; 200 gives 8, and 0 or 1 gives 0. The
    // 64-bit shift keeps sizes above 2^31 from overflowing.
    uint32_t n = 0;
    while (n < 32 && (1ull << n) < size)
        n++;
    return n;
}

void VH_SetupDissolve()
{
    // Maximal-length feedback masks by total counter bits, 17 to 25.
    static const uint32_t masks[9] = {0x00012000, 0x00020400, 0x00040023, 0x00090000, 0x00140000,
                                      0x00300000, 0x00420000, 0x00E10000, 0x01200000};
    const uint32_t ybits = BitsFor(screenHeight);
    dissolverowbits = ybits;
    // A 320 x 200 screen needs 9 + 8 = 17 bits and takes the first mask. On smaller screens the
    // spare bits only produce columns beyond the width, which the pass skips.
    uint32_t total = BitsFor(screenWidth) + ybits;
    if (total < 17)
        total = 17;
    if (total > 25)
        total = 25;
    dissolvemask = masks[total - 17];
}

// Both surfaces must be locked by the caller. An 8-bit screen takes the index itself; other depths
// take its colour in livePalette, so a faded palette is respected.
static void CopyPixelToVideo(int x, int y)
{
    const uint8_t index = ((const uint8_t *)drawBuffer->pixels)[(size_t)y * drawPitch + x];
    uint8_t *dest = (uint8_t *)videoSurface->pixels + (size_t)y * videoSurface->pitch +
                    (size_t)x * videoSurface->format->BytesPerPixel;
    const SDL_Color &c = livePalette[index];
    const bool indexed = videoSurface->format->BitsPerPixel == 8;
    VL_StorePixel(dest, videoSurface->format->BytesPerPixel,
                  indexed ? index : SDL_MapRGB(videoSurface->format, c.r, c.g, c.b));
}

// Reveals up to `count` pixels of the rectangle, stepping the counter; true once the counter is
// back at 0 and the fade is finished. Counter values outside the rectangle do not count.
static bool DissolvePass(int x0, int y0, uint32_t width, uint32_t height, uint32_t count, uint32_t &v)
{
    const uint32_t rowmask = (1u << dissolverowbits) - 1;
    for (uint32_t drawn = 0; drawn < count;) {
        // The position is taken before the counter steps, so the starting value 0 reveals the top
        // left pixel before a return to 0 can end the fade.
        const uint32_t row = v & rowmask;
        const uint32_t column = v >> dissolverowbits;
        // A clear low bit brings in the mask, which is what lets the counter leave 0. With 8 row
        // bits and mask 0x12000, 0 is followed by 0x12000 (column 288, row 0), then 0x1B000
        // (column 432), which a 320-pixel width skips.
        v = (v >> 1) ^ ((v & 1) ? 0 : dissolvemask);
        if (column < width && row < height) {
            CopyPixelToVideo(x0 + (int)column, y0 + (int)row);
            drawn++;
        }
        if (v == 0)
            return true;
    }
    return false;
}

static uint32_t TicsNow()
{
    // Converts to 70 tics per 1000 ticks; VH_Dissolve uses the inverse, 100 / 7, for its delays.
    return PF_GetTicks() * 7u / 100u;
}

// The division rounds down, so the fade may run slightly over: 320 x 200 in 70 frames gives 914
// pixels a frame, and the last 20 need a 71st.
bool VH_Dissolve(int x0, int y0, int width, int height, int frames)
{
    VL_ASSERT(x0 >= 0 && y0 >= 0 && width > 0 && height > 0 && (int64_t)x0 + width <= drawBuffer->w &&
                  (int64_t)y0 + height <= drawBuffer->h,
              "VH_Dissolve: rectangle out of bounds!");
    // A rectangle smaller than the frame count would reveal nothing per frame and never end.
    uint32_t perframe = (uint32_t)width * (uint32_t)height / (uint32_t)(frames > 0 ? frames : 1);
    if (perframe == 0)
        perframe = 1;
    uint32_t v = 0;
    uint32_t saved = 0;
    bool first = true;
    bool finished = false;

    IN_BeginAck();
    uint32_t frame = TicsNow();
    SDL_LockSurface(drawBuffer);
    while (!finished) {
        SDL_LockSurface(videoSurface);
        finished = DissolvePass(x0, y0, (uint32_t)width, (uint32_t)height, perframe, v);
        saved = v;
        if (!first && !finished) {
            // The second buffer of the flip chain gets the same pixels; the next frame goes on
            // from where the first pass ended.
            finished = DissolvePass(x0, y0, (uint32_t)width, (uint32_t)height, perframe, v);
            v = saved;
        }
        if (flipBuffered)
            first = false;
        // SDL needs the surface unlocked before a flip, and the flip may change its pixel pointer,
        // so the lock is taken anew for each frame while the draw buffer stays locked throughout.
        SDL_UnlockSurface(videoSurface);
        SDL_Flip(videoSurface);
        frame++;
        const uint32_t now = TicsNow();
        // frame advances by exactly one tic per pass, so a late pass skips the wait and later ones
        // catch up. Read as signed, a negative lead does not turn into a huge delay.
        if ((int32_t)(frame - now) > 0)
            PF_Delay((frame - now) * 100 / 7);
    }
    SDL_UnlockSurface(drawBuffer);
    // The reveal bypassed the present's record of shown indices. Marking the screen stale first
    // makes the present send every row instead of comparing against that record.
    VL_ScreenWrittenBehind();
    VL_Present();
    return false;
}

void VH_MakePlanar()
{
    // The reordering reads from a copy because writing in place would overwrite bytes not yet
    // read: output byte 1 comes from input byte 4.
    uint8_t *copy = (uint8_t *)malloc(sizeof signon);
    if (!copy)
        PF_OUT_OF_MEMORY("ox_vh");
    memcpy(copy, signon, sizeof signon);
    uint8_t *dest = signon;
    // Gathers every fourth byte, so the output starts with inputs 0, 4, 8 and goes on to 1, 5, 9
    // for the next plane. A second call would reorder the result again.
    for (int plane = 0; plane < 4; plane++)
        for (size_t i = plane; i < sizeof signon; i += 4)
            *dest++ = copy[i];
    free(copy);
}

static const uint8_t *CurrentFont()
{
    // The range test comes first so that a bad curfont never indexes grchunks. The returned
    // pointer is into the chunk itself and is not to be freed.
    if (curfont < 0 || curfont > 1 || !grchunks[FONTCHUNK + curfont])
        PF_Fatal("Font %i is not loaded!", (int)curfont);
    return grchunks[FONTCHUNK + curfont];
}

static int FontHeight(const uint8_t *font)
{
    return (int16_t)(font[0] | font[1] << 8);
}

// The glyph of character c; a glyph offset into the font's own header is damaged data.
static const uint8_t *Glyph(const uint8_t *font, uint8_t c)
{
    // Offsets count from the start of the chunk. One of 32768 or more turns negative here and is
    // refused by the same test.
    int offset = (int16_t)(font[FONT_OFFSETS + 2 * c] | font[FONT_OFFSETS + 2 * c + 1] << 8);
    if (offset < FONT_GLYPHS)
        PF_Fatal("Font %i: the glyph of character %i lies inside the font header!", (int)curfont, c);
    return font + offset;
}

void VH_MeasurePropString(const char *s, uint16_t *width, uint16_t *height)
{
    const uint8_t *font = CurrentFont();
    uint16_t w = 0;
    // Characters are read as unsigned so that codes from 128 up index the width table forwards.
    // The sum is in design pixels, before magnification.
    for (const uint8_t *c = (const uint8_t *)s; *c; c++)
        w = (uint16_t)(w + font[FONT_WIDTHS + *c]);
    *width = w;
    *height = (uint16_t)FontHeight(font);
}

void VH_DrawPropString(const char *s)
{
    const uint8_t *font = CurrentFont();
    const int height = FontHeight(font);
    const int scale = (int)scaleFactor;
    SDL_LockSurface(drawBuffer);
    int x = VL_DesignX(penx);
    const int y = VL_DesignY(peny);
    for (const uint8_t *c = (const uint8_t *)s; *c; c++) {
        const int w = font[FONT_WIDTHS + *c];
        // Skipped before Glyph is called, so a character of zero width needs no valid glyph
        // offset.
        if (!w)
            continue;
        // penx moves in design pixels while x moves by scale for each column, drawn or not, which
        // keeps the two in step.
        penx = (uint16_t)(penx + w);
        const uint8_t *glyph = Glyph(font, *c);
        for (int col = 0; col < w; col++, x += scale)
            for (int row = 0; row < height; row++) {
                // Glyphs hold one byte per pixel, row by row; a nonzero byte only marks ink, and
                // its value is not used as a colour.
                if (!glyph[row * w + col])
                    continue;
                int top = y + row * scale;
                // Tests the whole magnified block, so one that would cross an edge is dropped
                // entirely: at scale 3 on a 960-pixel width, x = 958 draws nothing.
                if (x < 0 || top < 0 || x + scale > drawBuffer->w || top + scale > drawBuffer->h)
                    continue;
                uint8_t *dest = (uint8_t *)drawBuffer->pixels + (size_t)top * drawPitch + x;
                for (int r = 0; r < scale; r++, dest += drawPitch)
                    memset(dest, inkcolour, (size_t)scale);
            }
    }
    SDL_UnlockSurface(drawBuffer);
}
