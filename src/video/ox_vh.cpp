// Pictures, fonts and presentation: turns the built-in sign-on picture into the planar layout,
// presents the draw buffer, and draws and measures proportional text. Owns the text state.
#include "video/ox_vh.h"

#include "frame/bk_main.h"
#include "resources/ox_ca.h"
#include "resources/ox_gfx.h"
#include "video/ox_signon.h"
#include "video/ox_vl.h"

#include <cstdlib>
#include <cstring>

uint16_t penx;
uint16_t peny;
int32_t curfont;
uint8_t inkcolour;
// Starts at 15, the colour US_FrameWindow fills a window with, so erasing the cursor in
// papercolour leaves no mark there.
uint8_t papercolour = 15;

// Font chunk layout: s16 height, s16 glyph offset per character, u8 width per character, glyphs.
constexpr int FONT_OFFSETS = 2;
// The widths follow 256 two-byte offsets, so they start at byte 514 and the glyphs at byte 770,
// the lowest offset Glyph accepts.
constexpr int FONT_WIDTHS = 2 + 2 * 256;
constexpr int FONT_GLYPHS = FONT_WIDTHS + 256;

void VH_Present()
{
    SDL_BlitSurface(drawBuffer, NULL, videoSurface, NULL);
    SDL_Flip(videoSurface);
}

// Stand-in until the pixel dissolve exists: the whole buffer appears at once.
bool VH_Dissolve(int, int, int, int, int)
{
    VH_Present();
    return false;
}

void VH_MakePlanar()
{
    uint8_t *copy = (uint8_t *)malloc(sizeof signon);
    if (!copy)
        BK_OUT_OF_MEMORY();
    memcpy(copy, signon, sizeof signon);
    uint8_t *dest = signon;
    for (int plane = 0; plane < 4; plane++)
        for (size_t i = plane; i < sizeof signon; i += 4)
            *dest++ = copy[i];
    free(copy);
}

static const uint8_t *CurrentFont()
{
    if (curfont < 0 || curfont > 1 || !grchunks[FONTCHUNK + curfont])
        ExitProgram("Font %i is not loaded!", (int)curfont);
    return grchunks[FONTCHUNK + curfont];
}

static int FontHeight(const uint8_t *font)
{
    return (int16_t)(font[0] | font[1] << 8);
}

// The glyph of character c; a glyph offset into the font's own header is damaged data.
static const uint8_t *Glyph(const uint8_t *font, uint8_t c)
{
    int offset = (int16_t)(font[FONT_OFFSETS + 2 * c] | font[FONT_OFFSETS + 2 * c + 1] << 8);
    if (offset < FONT_GLYPHS)
        ExitProgram("Font %i: the glyph of character %i lies inside the font header!", (int)curfont, c);
    return font + offset;
}

void VH_MeasurePropString(const char *s, uint16_t *width, uint16_t *height)
{
    const uint8_t *font = CurrentFont();
    uint16_t w = 0;
    // Bytes are read as unsigned so that characters from 128 up, such as the editor cursor, index
    // the tables correctly.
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
    int x = penx * scale;
    const int y = peny * scale;
    for (const uint8_t *c = (const uint8_t *)s; *c; c++) {
        const int w = font[FONT_WIDTHS + *c];
        // Skipped before Glyph is called, so a character of no width may have an unusable offset
        // without ending the program.
        if (!w)
            continue;
        // The pen moves in design pixels while x moves in screen pixels, and it advances even when
        // the glyph is left out at the screen edge.
        penx = (uint16_t)(penx + w);
        const uint8_t *glyph = Glyph(font, *c);
        for (int col = 0; col < w; col++, x += scale)
            for (int row = 0; row < height; row++) {
                // A glyph holds one byte per pixel, row after row, w bytes each; any value but 0
                // is ink.
                if (!glyph[row * w + col])
                    continue;
                int top = y + row * scale;
                // Tests the whole magnified block, so one that would cross an edge is dropped
                // rather than cut.
                if (x < 0 || top < 0 || x + scale > drawBuffer->w || top + scale > drawBuffer->h)
                    continue;
                uint8_t *dest = (uint8_t *)drawBuffer->pixels + (size_t)top * drawPitch + x;
                // Steps by drawPitch, not the screen width, because the draw buffer's rows are
                // padded.
                for (int r = 0; r < scale; r++, dest += drawPitch)
                    memset(dest, inkcolour, (size_t)scale);
            }
    }
    SDL_UnlockSurface(drawBuffer);
}
