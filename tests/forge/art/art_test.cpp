// The art set: every page, sprite, picture, font and tile is produced at the size the program
// needs, sprites have a shape with clear surroundings, the editions' numberings agree, the same
// forge gives the same bytes, and damaged art inputs give a clear error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/art.h"
#include "wall_themes.h"
#include "video/palette.h"
#include "support/temp_dir.h"

namespace {

uint64_t Fnv(const uint8_t *p, size_t n, uint64_t h = 1469598103934665603ull) {
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

struct SpriteStats {
    int solid = 0;
    int top = 64, bottom = -1, left = 64, right = -1;
};

SpriteStats Stats(const ArtSprite &s) {
    SpriteStats st;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            if (s.solid[y * 64 + x]) {
                st.solid++;
                st.top = std::min(st.top, y);
                st.bottom = std::max(st.bottom, y);
                st.left = std::min(st.left, x);
                st.right = std::max(st.right, x);
            }
    return st;
}

ArtSprite Sprite(int n) {
    ArtSprite s;
    std::string error;
    EXPECT_TRUE(ART_Sprite(n, &s, &error)) << n << ": " << error;
    return s;
}

ArtPicture Picture(int p, bool share) {
    ArtPicture pic;
    std::string error;
    EXPECT_TRUE(ART_Picture(p, share, &pic, &error)) << p << ": " << error;
    return pic;
}

TEST(Art, EveryWallAndDoorPageIsMadeAndTheSecondFaceIsDarker) {
    std::string error;
    ArtWall a, b;
    for (int code = 1; code <= ART_WALL_CODES; code++) {
        ASSERT_TRUE(ART_WallPage(2 * code - 2, &a, &error)) << error;
        ASSERT_TRUE(ART_WallPage(2 * code - 1, &b, &error)) << error;
        // The east/west face must be clearly darker than the north/south face.
        long sa = 0, sb = 0;
        for (int i = 0; i < 4096; i++) {
            for (int k = 0; k < 3; k++) {
                sa += BASE_PALETTE[a.px[i]][k];
                sb += BASE_PALETTE[b.px[i]][k];
            }
        }
        EXPECT_LT(sb, sa * 9 / 10) << "wall code " << code;
    }
    // The elevator switch changes when thrown.
    ArtWall off, on;
    ASSERT_TRUE(ART_WallPage(40, &off, &error));
    ASSERT_TRUE(ART_WallPage(42, &on, &error));
    EXPECT_NE(0, std::memcmp(off.px, on.px, 4096));
    for (int d = 0; d < ART_DOOR_PAGES; d++) EXPECT_TRUE(ART_DoorPage(d, &a, &error)) << error;
    // The ordinary, elevator and locked doors look different.
    ArtWall doors[3];
    for (int k = 0; k < 3; k++) ASSERT_TRUE(ART_DoorPage(k == 0 ? 0 : k == 1 ? 4 : 6, &doors[k], &error));
    EXPECT_NE(0, std::memcmp(doors[0].px, doors[1].px, 4096));
    EXPECT_NE(0, std::memcmp(doors[0].px, doors[2].px, 4096));
    EXPECT_NE(0, std::memcmp(doors[1].px, doors[2].px, 4096));
}

TEST(Art, EverySpriteHasAShapeWithClearSurroundings) {
    for (int n = 0; n < ART_SPRITES; n++) {
        SpriteStats st = Stats(Sprite(n));
        EXPECT_GE(st.solid, 12) << "sprite " << n << " is (nearly) empty";
        EXPECT_LE(st.solid, 64 * 64 * 3 / 4) << "sprite " << n << " fills its square";
        bool weapon = n >= 416;
        if (!weapon) {
            // Captions, actors and statics stand free in their square, none cut at its edges;
            // only weapons meet its bottom corners.
            EXPECT_TRUE(st.left > 0 && st.right < 63) << "sprite " << n;
        }
        if (weapon) {
            EXPECT_EQ(63, st.bottom) << "weapon sprite " << n << " must rest on the view's bottom";
        }
    }
}

// A gun in the hand must not melt into the wall behind it, whatever the wall: in every pose,
// against both faces of every wall code the levels use, at least 45 in 100 of its pixels lie
// 48 or more from the wall's mean colour (RGB distance: a little over two steps of the grey ramp).
// Mid-grey steel in front of grey stone is what this rules out.
TEST(Art, WeaponsInTheHandStandOutFromEveryWall) {
    std::string error;
    for (int code = 1; code <= WALL_CODE_LAST; code++)
        for (int face = 0; face < 2; face++) {
            ArtWall wall;
            ASSERT_TRUE(ART_WallPage(2 * code - 2 + face, &wall, &error)) << error;
            double mean[3] = {};
            for (uint8_t c : wall.px)
                for (int k = 0; k < 3; k++) mean[k] += BASE_PALETTE[c][k] / 4096.0;
            for (int n = 416; n < ART_SPRITES; n++) {
                ArtSprite s = Sprite(n);
                int solid = 0, apart = 0;
                for (int i = 0; i < 64 * 64; i++) {
                    if (!s.solid[i]) continue;
                    double d2 = 0;
                    for (int k = 0; k < 3; k++) d2 += std::pow(BASE_PALETTE[s.px[i]][k] - mean[k], 2);
                    solid++;
                    apart += d2 >= 48.0 * 48.0;
                }
                EXPECT_GE(apart * 100, solid * 45) << "weapon sprite " << n << " on wall code " << code << " face " << face;
            }
        }
}

TEST(Art, ActorsStandOnTheFloorAndTurnThroughEightViews) {
    struct Set {
        const char *what;
        int first;
    };
    // First sprite of each eight-view group: standing and walking of each ordinary enemy.
    const Set sets[] = {{"guard stand", 50},   {"guard walk", 58},   {"dog run", 99},     {"elite stand", 138},
                        {"elite walk", 162},   {"mutant stand", 187}, {"mutant walk", 211}, {"officer stand", 238},
                        {"officer walk", 270}, {"rocket", 370}};
    for (const Set &s : sets) {
        uint64_t seen[8];
        for (int k = 0; k < 8; k++) {
            ArtSprite sp = Sprite(s.first + k);
            seen[k] = Fnv(sp.px, 4096, Fnv(sp.solid, 4096));
            if (s.first != 370) {
                EXPECT_GE(Stats(sp).bottom, 60) << s.what << " view " << k << " floats";
            }
            for (int j = 0; j < k; j++) EXPECT_NE(seen[j], seen[k]) << s.what << ": views " << j << " and " << k << " are the same";
        }
    }
    // Walking poses differ from each other, and the corpse lies lower than the standing figure.
    EXPECT_NE(Fnv(Sprite(58).solid, 4096), Fnv(Sprite(74).solid, 4096));
    const int standing[] = {50, 138, 187, 238, 296, 307, 321, 360};
    const int bodies[] = {95, 183, 233, 284, 303, 316, 333, 369};
    for (int i = 0; i < 8; i++) EXPECT_GT(Stats(Sprite(bodies[i])).top, Stats(Sprite(standing[i])).top + 15) << bodies[i];
}

struct SizeRule {
    int fullChunk, lastChunk;
    int w, h;      // exact when exact is true, else upper bounds
    bool exact;
};

// Sizes the screens need, by full-edition chunk.
const SizeRule SIZES[] = {
    {6, 6, 320, 8, true},    {7, 8, 8, 192, true},    {9, 9, 304, 24, true},    {10, 10, 240, 52, false},
    {11, 12, 24, 16, true},  {13, 14, 24, 13, false}, {15, 17, 224, 17, false}, {18, 18, 208, 16, false},
    {19, 22, 36, 48, false}, {24, 25, 32, 37, false}, {26, 26, 240, 81, false}, {27, 27, 240, 48, false},
    {28, 29, 264, 50, false}, {30, 35, 56, 26, false}, {37, 37, 80, 136, false}, {38, 38, 64, 8, false},
    {39, 39, 128, 8, false}, {40, 40, 96, 8, false},  {43, 43, 112, 96, false}, {44, 44, 8, 16, true},
    {45, 81, 16, 16, true},  {82, 83, 8, 16, true},   {84, 84, 112, 96, false}, {86, 86, 320, 40, true},
    {87, 87, 320, 200, true}, {88, 88, 104, 90, false}, {89, 89, 320, 200, true}, {90, 90, 272, 68, false},
    {91, 94, 64, 32, false}, {95, 97, 16, 16, false}, {98, 108, 8, 24, false}, {109, 132, 32, 36, false},
    {134, 134, 224, 48, true},
    // The victory figure at (8, 4) must end before the ratio labels at (80, 128) and (48, 144).
    {85, 85, 72, 140, false},
};

TEST(Art, EveryPictureHasTheSizeItsScreenNeedsInBothEditions) {
    for (bool share : {false, true}) {
        int count = share ? ART_PICS_SHARE : ART_PICS_FULL;
        for (int p = 0; p < count; p++) {
            ArtPicture pic = Picture(p, share);
            EXPECT_GT(pic.w, 0);
            EXPECT_EQ(0, pic.w % 4) << "picture " << p;
            EXPECT_EQ(size_t(pic.w) * pic.h, pic.px.size());
            EXPECT_LE(pic.w, 320);
            EXPECT_LE(pic.h, 200);
        }
        for (const SizeRule &r : SIZES)
            for (int full = r.fullChunk; full <= r.lastChunk; full++) {
                int chunk = share ? (full <= 9 ? full + 11 : full + 12) : full;
                ArtPicture pic = Picture(chunk - 3, share);
                if (r.exact) {
                    EXPECT_EQ(r.w, pic.w) << "chunk " << chunk << (share ? " (one-episode)" : "");
                    EXPECT_EQ(r.h, pic.h) << "chunk " << chunk << (share ? " (one-episode)" : "");
                } else {
                    EXPECT_LE(pic.w, r.w) << "chunk " << chunk;
                    EXPECT_LE(pic.h, r.h) << "chunk " << chunk;
                }
            }
    }
    // Latch groups share one size: the four weapons, the number cells, all faces.
    const int groups[][2] = {{91, 94}, {98, 108}, {109, 132}, {95, 97}};
    for (const auto &g : groups) {
        ArtPicture first = Picture(g[0] - 3, false);
        for (int c = g[0] + 1; c <= g[1]; c++) {
            ArtPicture pic = Picture(c - 3, false);
            EXPECT_EQ(first.w, pic.w) << "chunk " << c;
            EXPECT_EQ(first.h, pic.h) << "chunk " << c;
        }
    }
}

TEST(Art, TheOneEpisodeNumberingHoldsTheSamePictures) {
    for (int full = 6; full < 3 + ART_PICS_FULL; full++) {
        int shareChunk = full <= 9 ? full + 11 : full + 12;
        ArtPicture a = Picture(full - 3, false), b = Picture(shareChunk - 3, true);
        EXPECT_EQ(a.w, b.w) << full;
        EXPECT_EQ(a.h, b.h) << full;
        EXPECT_TRUE(a.px == b.px) << "full chunk " << full << " differs from one-episode chunk " << shareChunk;
    }
}

int Width(const ArtFont &f, const std::string &s) {
    int w = 0;
    for (unsigned char c : s) w += f.width[c];
    return w;
}

TEST(Art, FontsHoldEveryCharacterTheScreensPrintAndFitTheirWindows) {
    std::string error;
    ArtFont small, menu;
    ASSERT_TRUE(ART_Font(0, &small, &error)) << error;
    ASSERT_TRUE(ART_Font(1, &menu, &error)) << error;
    EXPECT_LE(small.height, 9);
    EXPECT_EQ(13, menu.height);
    for (const ArtFont *f : {&small, &menu}) {
        size_t bytes = 2 + 512 + 256;
        for (int c = 0; c < 256; c++) {
            EXPECT_EQ(size_t(f->width[c]) * f->height, f->glyph[c].size()) << c;
            if (c < 32) {
                EXPECT_EQ(0, f->width[c]) << c;
            } else if (c < 127) {
                EXPECT_GT(f->width[c], 0) << c;
            }
            bytes += f->glyph[c].size();
        }
        EXPECT_LT(bytes, 32768u);
    }
    // The line editor's cursor stands in the clear column that ends every glyph it can follow.
    EXPECT_EQ(1, small.width[128]) << "the line editor's cursor";
    for (int c = 32; c < 127; c++)
        for (int y = 0; y < small.height; y++)
            EXPECT_EQ(0, small.glyph[c][y * small.width[c] + small.width[c] - 1]) << "glyph " << c << " row " << y;
    for (int c = 129; c <= 138; c++) EXPECT_EQ(small.width[129], small.width[c]) << "fixed-width digit " << c;
    struct Fit {
        const ArtFont *font;
        const char *text;
        int limit;
    };
    const Fit fits[] = {
        {&small, "God (no flash)", 96},
        {&small, "Zembrel's FPS Counter OFF", 176},
        {&small, "No clipping OFF", 144},
        {&small, "Screenshot taken", 144},
        {&menu, "Let's see that again!", 252},
        {&menu, "Adjust Mouse Sensitivity", 320},
        {&menu, "Which episode to play?", 320},
        {&menu, "Overwrite \"Level 4 before the armoury\"?", 310},
    };
    for (const Fit &f : fits) EXPECT_LE(Width(*f.font, f.text), f.limit) << f.text;
}

// Counts the ink pieces (touching at edges or corners) and the enclosed counters (clear areas
// that do not reach the glyph's edge, touching at edges) of glyph c.
struct Shape {
    int pieces = 0, counters = 0;
    bool operator==(const Shape &) const = default;
};

Shape ShapeOf(const ArtFont &f, int c) {
    const int w = f.width[c] + 2, h = f.height + 2;  // a clear ring round the glyph
    std::vector<int> ink(size_t(w) * h, 0), seen(ink.size(), 0);
    for (int y = 0; y < f.height; y++)
        for (int x = 0; x < f.width[c]; x++) ink[(y + 1) * w + x + 1] = f.glyph[c][y * f.width[c] + x] != 0;
    auto fill = [&](int start, int value, bool corners) {
        std::vector<int> stack{start};
        while (!stack.empty()) {
            int k = stack.back();
            stack.pop_back();
            if (seen[k] || ink[k] != value) continue;
            seen[k] = 1;
            int x = k % w, y = k / w;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    if ((!corners && dx && dy) || x + dx < 0 || y + dy < 0 || x + dx >= w || y + dy >= h) continue;
                    stack.push_back((y + dy) * w + x + dx);
                }
        }
    };
    Shape s;
    fill(0, 0, false);  // the outside
    for (size_t k = 0; k < ink.size(); k++)
        if (!seen[k]) {
            (ink[k] ? s.pieces : s.counters)++;
            fill(int(k), ink[k], ink[k] != 0);
        }
    return s;
}

// The menu font is a bold design of the small font's letters: no stroke is smeared into a solid
// 3 x 3 blob (the fault that closed the gaps of m and w), every glyph keeps the pieces and the
// counters of its small-font shape, and no glyph is so wide that a 34-character message line
// leaves its 310-pixel box.
TEST(Art, TheMenuFontIsBoldWithItsCountersOpen) {
    std::string error;
    ArtFont small, menu;
    ASSERT_TRUE(ART_Font(0, &small, &error)) << error;
    ASSERT_TRUE(ART_Font(1, &menu, &error)) << error;
    for (int c = 33; c < 127; c++) {
        SCOPED_TRACE(std::string("glyph '") + char(c) + "'");
        const int w = menu.width[c];
        auto inked = [&](int x, int y) { return menu.glyph[c][y * w + x] != 0; };
        for (int y = 0; y + 3 <= menu.height; y++)
            for (int x = 0; x + 3 <= w; x++) {
                bool blob = true;
                for (int k = 0; k < 9; k++) blob = blob && inked(x + k % 3, y + k / 3);
                EXPECT_FALSE(blob) << "a filled 3 x 3 block at " << x << "," << y;
            }
        // Bold: some upright stroke two pixels wide.
        bool wide = false;
        for (int y = 0; y < menu.height; y++)
            for (int x = 0; x + 1 < w; x++) wide = wide || (inked(x, y) && inked(x + 1, y));
        EXPECT_TRUE(wide);
        EXPECT_TRUE(ShapeOf(menu, c) == ShapeOf(small, c))
            << "pieces " << ShapeOf(menu, c).pieces << " counters " << ShapeOf(menu, c).counters << ", small font "
            << ShapeOf(small, c).pieces << " and " << ShapeOf(small, c).counters;
        EXPECT_LE(34 * w, 310);
    }
}

TEST(Art, TheWindowFrameTilesEncloseTheWhiteInside) {
    std::string error;
    ArtTile t;
    for (int i = 0; i < ART_TILES; i++) ASSERT_TRUE(ART_Tile(i, &t, &error)) << error;
    // The top edge is dark at its outer row and white at its inner one, and so on round.
    struct Edge {
        int tile, outer, inner;  // pixel indices
    };
    const Edge edges[] = {{1, 3, 7 * 8 + 3}, {6, 7 * 8 + 3, 3}, {3, 3 * 8, 3 * 8 + 7}, {4, 3 * 8 + 7, 3 * 8}};
    for (const Edge &e : edges) {
        ASSERT_TRUE(ART_Tile(e.tile, &t, &error));
        EXPECT_NE(15, t.px[e.outer]) << "tile " << e.tile;
        EXPECT_EQ(15, t.px[e.inner]) << "tile " << e.tile;
    }
}

TEST(Art, TheSameForgeGivesTheSameBytes) {
    auto everything = [] {
        uint64_t h = 0;
        std::string error;
        ArtWall w;
        for (int p = 0; p < ART_WALL_PAGES; p++) {
            EXPECT_TRUE(ART_WallPage(p, &w, &error));
            h = Fnv(w.px, 4096, h);
        }
        for (int n = 0; n < ART_SPRITES; n += 7) {
            ArtSprite s = Sprite(n);
            h = Fnv(s.px, 4096, Fnv(s.solid, 4096, h));
        }
        for (int p = 0; p < ART_PICS_SHARE; p++) {
            ArtPicture pic = Picture(p, true);
            h = Fnv(pic.px.data(), pic.px.size(), h);
        }
        return h;
    };
    EXPECT_EQ(everything(), everything());
}

TEST(Art, NumbersOutOfRangeAreRefused) {
    std::string error;
    ArtWall w;
    ArtSprite s;
    ArtPicture p;
    ArtFont f;
    ArtTile t;
    EXPECT_FALSE(ART_WallPage(-1, &w, &error));
    EXPECT_FALSE(ART_WallPage(ART_WALL_PAGES, &w, &error));
    EXPECT_FALSE(ART_DoorPage(8, &w, &error));
    EXPECT_FALSE(ART_Sprite(ART_SPRITES, &s, &error));
    EXPECT_FALSE(ART_Picture(ART_PICS_FULL, false, &p, &error));
    EXPECT_FALSE(ART_Picture(ART_PICS_SHARE, true, &p, &error));
    EXPECT_FALSE(ART_Font(2, &f, &error));
    EXPECT_FALSE(ART_Tile(72, &t, &error));
    EXPECT_NE(std::string::npos, error.find("72"));
}

// A damaged data file: what is wrong with it, its text, and a part of the error it must give.
struct DamagedFile {
    const char *what;
    const char *text;  // nullptr: no file at all
    const char *expect;
};

TEST(Art, DamagedGlyphShapesGiveAClearError) {
    const DamagedFile cases[] = {
        {"missing file", nullptr, "can't open glyph shapes"},
        {"stray character", ":A\n.#x.\n", "bad glyph row"},
        {"too few rows", ":A\n.#.\n.#.\n", "needs 9 rows"},
        {"ragged rows", ":A\n.#.\n.#..\n", "bad glyph row"},
        {"repeated glyph", ":A\n#\n#\n#\n#\n#\n#\n#\n#\n#\n:A\n", "repeated glyph"},
        {"missing glyphs", ":A\n#\n#\n#\n#\n#\n#\n#\n#\n#\n", "is missing"},
    };
    for (const DamagedFile &c : cases) {
        std::string dir = MakeTempDir();
        if (c.text) WriteTextFile(dir + "/glyphs.txt", c.text);
        ART_SetDataDir(dir);
        std::string error;
        ArtFont f;
        ArtPicture p;
        EXPECT_FALSE(ART_Font(0, &f, &error)) << c.what;
        EXPECT_NE(std::string::npos, error.find(c.expect)) << c.what << ": " << error;
        error.clear();
        EXPECT_FALSE(ART_Picture(86 - 3, false, &p, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // The menu font's bold shapes are a file of their own, read the same way.
    std::string dir = MakeTempDir();
    std::filesystem::copy_file(BRAKMOOR_SOURCE_DIR "/data/art/glyphs.txt", dir + "/glyphs.txt");
    WriteTextFile(dir + "/glyphs-bold.txt", ":A\n.#.\n");
    ART_SetDataDir(dir);
    std::string error;
    ArtFont f;
    EXPECT_FALSE(ART_Font(1, &f, &error));
    EXPECT_NE(std::string::npos, error.find("glyphs-bold.txt: glyph 65 needs 12 rows")) << error;
    ART_SetDataDir(BRAKMOOR_SOURCE_DIR "/data/art");
    EXPECT_TRUE(ART_Font(0, &f, &error)) << error;
    EXPECT_TRUE(ART_Font(1, &f, &error)) << error;
}

TEST(Art, DamagedSketchesGiveAClearError) {
    const DamagedFile cases[] = {
        {"missing file", nullptr, "can't open art sketches"},
        {"colour out of range", "sketch cursor_bright\ncolour o=300\no.\n", "bad colour 'o=300'"},
        {"ragged rows", "sketch cursor_bright\ncolour o=4\no..\no.\n", "row width differs"},
        {"row outside a sketch", "o..\n", "row outside a sketch"},
        {"sketch missing", "sketch other\ncolour o=4\no\n", "no sketch 'cursor_bright'"},
    };
    std::string glyphs;
    {
        std::ifstream in(BRAKMOOR_SOURCE_DIR "/data/art/glyphs.txt");
        glyphs.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const DamagedFile &c : cases) {
        std::string dir = MakeTempDir();
        WriteTextFile(dir + "/glyphs.txt", glyphs);
        if (c.text) WriteTextFile(dir + "/sketches.txt", c.text);
        ART_SetDataDir(dir);
        std::string error;
        ArtPicture p;
        ArtSprite s;
        EXPECT_FALSE(ART_Picture(11 - 3, false, &p, &error)) << c.what;
        EXPECT_NE(std::string::npos, error.find(c.expect)) << c.what << ": " << error;
        error.clear();
        EXPECT_FALSE(ART_Sprite(22, &s, &error)) << c.what << " (the key)";
        EXPECT_FALSE(error.empty()) << c.what;
    }
    ART_SetDataDir(BRAKMOOR_SOURCE_DIR "/data/art");
    std::string error;
    ArtPicture p;
    EXPECT_TRUE(ART_Picture(11 - 3, false, &p, &error)) << error;
}

}  // namespace
