// Placeholder fonts: every printable character a hollow box with a mark whose position follows the
// character code, in a fixed width (font 0 is 6 x 8, font 1 is 8 x 13).
#include "fg_content.h"

static void MakeFont(FgFont &font, int width, int height, bool editorGlyphs)
{
    font.height = height;
    for (int c = 0; c < 256; c++) {
        const bool drawn = (c >= 32 && c <= 126) || (editorGlyphs && c >= 128 && c <= 138);
        font.widths[c] = drawn ? (uint8_t)width : 0;
        font.glyphs[c].assign(drawn ? (size_t)width * (size_t)height : 0, 0);
        if (!drawn || c == ' ')
            continue;
        FgBytes &glyph = font.glyphs[c];
        const int right = width - 2; // one blank column between glyphs
        for (int y = 0; y < height - 1; y++)
            for (int x = 0; x <= right; x++)
                if (x == 0 || x == right || y == 0 || y == height - 2 || (x + y * 3) % 7 == c % 7)
                    glyph[(size_t)y * (size_t)width + (size_t)x] = 1;
    }
}

void FG_PlaceholderFonts(const FgSet &, FgFont fonts[2])
{
    MakeFont(fonts[0], 6, 8, true);
    MakeFont(fonts[1], 8, 13, false);
}
