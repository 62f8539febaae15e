/*
 * Encodes a font in memory and puts it in the table of loaded graphics chunks, where text drawing
 * looks for it; the glyphs are either built here as plain blocks or taken from the forge.
 */
#include "support/test_font.h"

#include "art/providers.h"
#include "content.h"
#include "formats/graphics_archive.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "resources/map_archive.h"

#include <cstdlib>
#include <cstring>

static void Install(const FgFont &f, int font)
{
    FgBytes bytes = FG_EncodeFont(f);
    uint8_t *chunk = (uint8_t *)malloc(bytes.size());
    memcpy(chunk, bytes.data(), bytes.size());
    // The entry is freed before it is replaced, so it must hold null or a block from malloc, as
    // the copy is.
    free(grchunks[FONTCHUNK + font]);
    grchunks[FONTCHUNK + font] = chunk;
    grchunksizes[FONTCHUNK + font] = (uint32_t)bytes.size();
}

void InstallTestFont(int font)
{
    static FgFont f;
    // The static font still holds the last call's glyphs, so it starts over.
    f = FgFont{};
    f.height = TEST_FONT_HEIGHT;
    constexpr int space = ' ';
    f.widths[space] = TEST_SPACE_WIDTH;
    f.glyphs[space].assign(TEST_SPACE_WIDTH * TEST_FONT_HEIGHT, 0);
    for (int c = 33; c <= 126; c++) {
        f.widths[c] = TEST_GLYPH_WIDTH;
        f.glyphs[c].assign(TEST_GLYPH_WIDTH * TEST_FONT_HEIGHT, 1);
        for (int row = 0; row < TEST_FONT_HEIGHT; row++)
            f.glyphs[c][row * TEST_GLYPH_WIDTH + 3] = 0;
    }
    f.widths[TEST_CURSOR_GLYPH] = TEST_GLYPH_WIDTH;
    f.glyphs[TEST_CURSOR_GLYPH].assign(TEST_GLYPH_WIDTH * TEST_FONT_HEIGHT, 1);
    Install(f, font);
}

void InstallForgedFont(int font)
{
    FgFont fonts[2];
    ART_ProvideFonts(FgSet{"bk6", 6, false}, fonts);
    Install(fonts[font], font);
}
