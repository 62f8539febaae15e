// The two proportional fonts and the 8 x 8 tiles. The small font comes from the glyph shapes in
// data/art/glyphs.txt, the menu font from the bold ones in data/art/glyphs-bold.txt.
#include "art/art.h"
#include "art/paint.h"

#include <algorithm>

namespace {

// Line editor cursor and the fixed-width digits 129..138 of the small font.
constexpr int CURSOR_GLYPH = 128;
constexpr int FIXED_DIGITS = 129;
constexpr int MENU_HEIGHT = 13;   // the binding editor's layout needs exactly 13

void SetGlyph(ArtFont *f, int ch, int w, const std::vector<uint8_t> &px) {
    f->width[ch] = uint8_t(w);
    f->glyph[ch] = px;
}

// Glyph as ink rows with one clear column after it for spacing.
std::vector<uint8_t> Small(const GlyphSet &g, int ch, int width) {
    std::vector<uint8_t> px(size_t(width) * GLYPH_ROWS, 0);
    for (int y = 0; y < GLYPH_ROWS; y++)
        for (int x = 0; x < g.width[ch]; x++)
            if (g.rows[ch][y][x] == '#') px[y * width + x] = 1;
    return px;
}

// The menu font: the bold shapes under one clear top row, with one clear column for spacing.
std::vector<uint8_t> Menu(const GlyphSet &bold, int ch, int width) {
    std::vector<uint8_t> px(size_t(width) * MENU_HEIGHT, 0);
    for (int y = 0; y < BOLD_GLYPH_ROWS; y++)
        for (int x = 0; x < bold.width[ch]; x++)
            if (bold.rows[ch][y][x] == '#') px[(y + 1) * width + x] = 1;
    return px;
}

static_assert(BOLD_GLYPH_ROWS + 1 == MENU_HEIGHT);

}  // namespace

bool ART_Font(int font, ArtFont *out, std::string *error) {
    if (font < 0 || font > 1) {
        *error = "no font " + std::to_string(font);
        return false;
    }
    const GlyphSet *g;
    if (!LoadGlyphs(&g, error)) return false;
    *out = ArtFont();
    if (font == 0) {
        out->height = GLYPH_ROWS;
        for (int ch = 32; ch < 127; ch++) SetGlyph(out, ch, g->width[ch] + 1, Small(*g, ch, g->width[ch] + 1));
        for (int d = 0; d < 10; d++) SetGlyph(out, FIXED_DIGITS + d, g->width['0'] + 1, Small(*g, '0' + d, g->width['0'] + 1));
        // A bar one column wide and the font's height: the line editor draws it in the clear column
        // that ends the glyph before the cursor and erases it there in the paper colour, so neither
        // touches a letter.
        SetGlyph(out, CURSOR_GLYPH, 1, std::vector<uint8_t>(GLYPH_ROWS, 1));
    } else {
        const GlyphSet *bold;
        if (!LoadBoldGlyphs(&bold, error)) return false;
        out->height = MENU_HEIGHT;
        for (int ch = 32; ch < 127; ch++) SetGlyph(out, ch, bold->width[ch] + 1, Menu(*bold, ch, bold->width[ch] + 1));
    }
    return true;
}

bool ART_Tile(int tile, ArtTile *out, std::string *error) {
    if (tile < 0 || tile >= ART_TILES) {
        *error = "no tile " + std::to_string(tile);
        return false;
    }
    // Window frame pieces: a dark outer line, a light bevel and a mid-grey inner line around
    // the window's white inside.
    const uint8_t ring[4] = {28, 19, 23, 15};
    auto depth = [](int v, bool low) { return low ? 7 - v : v; };
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            int d = 3;
            if (tile < 8) {
                bool left = tile == 0 || tile == 3 || tile == 5, right = tile == 2 || tile == 4 || tile == 7;
                bool top = tile <= 2, bottom = tile >= 5;
                if (left) d = std::min(d, depth(x, false));
                if (right) d = std::min(d, depth(x, true));
                if (top) d = std::min(d, depth(y, false));
                if (bottom) d = std::min(d, depth(y, true));
                out->px[y * 8 + x] = ring[std::min(d, 3)];
            } else {
                // The remaining tiles are never drawn; a plain checker keeps them recognisable.
                out->px[y * 8 + x] = ((x / 2 + y / 2 + tile) & 1) ? 24 : 26;
            }
        }
    return true;
}
