// The forge's encoders that have no engine reader of their own here: the sprite page format (read
// by the renderer), planar pictures, fonts, and the builder's checks on what providers deliver.
#include <gtest/gtest.h>

#include <cstring>

#include "dataset.h"
#include "formats/graphics_archive.h"
#include "formats/pagefile.h"

namespace {

// Reads a sprite page the way the renderer walks it, painting every stored pixel.
std::vector<int> DrawSprite(const FgBytes &page)
{
    // Pixels are stored column by column, row r of column c at c * 64 + r. The -1 stays wherever
    // no post paints, which is also how the cases below mark transparency.
    std::vector<int> image(64 * 64, -1);
    // The page opens with the first and last stored column, followed from byte 4 by one 16-bit
    // offset per column in that range.
    const uint32_t left = FG_Get16(&page[0]), right = FG_Get16(&page[2]);
    EXPECT_LE(left, right);
    EXPECT_LE(right, 63u);
    for (uint32_t c = left; c <= right; c++) {
        // A column's posts are 6 bytes each: end row, pixel base, start row, with both rows
        // doubled. Rows 10 to 19 are thus stored as end 40 and start 20. An end of 0 closes the
        // list.
        for (uint32_t at = FG_Get16(&page[4 + 2 * (c - left)]); FG_Get16(&page[at]); at += 6) {
            const uint32_t end = FG_Get16(&page[at]) / 2;
            // The base is added to the row itself, not to the row within the post, so it is the
            // pixels' offset less the start row. It can fall below zero, which is why it is read
            // as signed.
            const int32_t base = (int16_t)FG_Get16(&page[at + 2]);
            const uint32_t start = FG_Get16(&page[at + 4]) / 2;
            EXPECT_LT(start, end);
            EXPECT_LE(end, 64u);
            for (uint32_t r = start; r < end; r++)
                image[c * 64 + r] = page[(size_t)(base + (int32_t)r)];
        }
    }
    return image;
}

TEST(SpriteEncoder, StoredPixelsAreExactlyTheOpaqueOnes)
{
    struct Case {
        const char *name;
        int (*pixel)(int x, int y); // -1 transparent
    };
    // No opaque value here may reach 255, the transparent colour set below: the patterns peak at
    // 254, 249 and 63. The empty sprite must still give a page whose left column is not past its
    // right one, as DrawSprite checks.
    const Case cases[] = {
        {"nothing opaque", [](int, int) { return -1; }},
        {"every pixel", [](int x, int y) { return (x * 3 + y) % 255; }},
        {"edge columns only", [](int x, int y) { return x == 0 || x == 63 ? y : -1; }},
        {"holes in every column", [](int x, int y) { return (y / 3 + x) % 4 == 0 ? -1 : 200 + x % 50; }},
        {"one pixel at the floor", [](int x, int y) { return x == 31 && y == 63 ? 7 : -1; }},
        {"colour 0 is opaque when another is clear", [](int x, int y) { return y > 40 && x > 10 && x < 20 ? 0 : -1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FgSprite sprite;
        sprite.transparent = 255;
        std::vector<int> expected(64 * 64);
        for (int x = 0; x < 64; x++)
            for (int y = 0; y < 64; y++) {
                const int v = c.pixel(x, y);
                sprite.pixels[x * 64 + y] = v < 0 ? 255 : (uint8_t)v;
                expected[(size_t)(x * 64 + y)] = v;
            }
        const FgBytes page = FG_EncodeSprite(sprite);
        // The pixel base is a signed 16-bit number, so a larger page could hold pixels it can't
        // reach.
        EXPECT_LT(page.size(), 32768u);
        EXPECT_EQ(DrawSprite(page), expected);
    }
}

TEST(Planar, PixelsLandInTheirPlanes)
{
    const int w = 12, h = 3;
    FgBytes pixels;
    // Each pixel's value is its own index, so a pixel in the wrong place can't go unnoticed.
    for (int i = 0; i < w * h; i++)
        pixels.push_back((uint8_t)i);
    const FgBytes planar = FG_Planarize(pixels.data(), w, h);
    // A plane takes every fourth column and is w / 4 * h = 9 bytes long. Pixel x = 5, y = 1 lies
    // in plane 1: 9 for the plane, 3 for the row and 1 for the column make offset 13, which must
    // hold 17.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            EXPECT_EQ(planar[(size_t)((x % 4) * (w / 4) * h + y * (w / 4) + x / 4)], pixels[(size_t)(y * w + x)]);
}

TEST(FontEncoder, OffsetsAndWidthsPointAtTheGlyphs)
{
    // A glyph holds width times height bytes, so 'A' needs 2 * 3 = 6 and 'B' needs 3. The
    // characters not set here keep width 0.
    FgFont font{};
    font.height = 3;
    font.widths['A'] = 2;
    font.glyphs['A'] = {1, 0, 1, 1, 0, 1};
    font.widths['B'] = 1;
    font.glyphs['B'] = {9, 9, 9};
    const FgBytes chunk = FG_EncodeFont(font);
    EXPECT_EQ(FG_Get16(&chunk[0]), 3u);
    // The height takes 2 bytes and the 256 glyph offsets 512, so the widths start at 514, one byte
    // each. The offsets count from the start of the chunk.
    EXPECT_EQ(chunk[514 + 'A'], 2);
    EXPECT_EQ(0, memcmp(&chunk[FG_Get16(&chunk[2 + 2 * 'A'])], font.glyphs['A'].data(), 6));
    EXPECT_EQ(0, memcmp(&chunk[FG_Get16(&chunk[2 + 2 * 'B'])], font.glyphs['B'].data(), 3));
}

// Providers that break one rule each, on top of the forge's own content.
void TooFewWalls(const FgSet &set, std::vector<FgImage64> &walls)
{
    // The forge's own provider runs first, so everything but the count is valid; 50 is just under
    // the least number allowed, 52.
    fgProviders.walls(set, walls);
    walls.resize(50);
}
void WrongStatusBar(const FgSet &set, std::vector<FgPicture> &pictures)
{
    fgProviders.pictures(set, pictures);
    // The list of pictures starts at chunk 3, hence the subtraction: chunk 98, named in the
    // expected error, is element 95. The reference makes the edits below land in the list itself.
    FgPicture &bar = pictures[(size_t)FG_PicChunk(set, 86) - 3];
    bar.height = 32;
    // The pixels shrink along with the height, so the picture agrees with itself and only its
    // required size is wrong.
    bar.pixels.resize(320 * 32);
}
void BadInstrument(const FgSet &set, std::vector<FgPcSound> &pc, std::vector<FgAdlibSound> &adlib)
{
    fgProviders.effects(set, pc, adlib);
    adlib[40].instrument[6] = adlib[40].instrument[7] = 0;
}
void DemoOnAMissingMap(const FgSet &set, const std::vector<FgLevel> &levels, std::vector<FgDemo> &demos)
{
    fgProviders.demos(set, levels, demos);
    // The first byte of a demo is its map number.
    demos[2].bytes[0] = 12;
}
void NoEndMark(const FgSet &set, std::vector<FgEndText> &texts)
{
    fgProviders.endtexts(set, texts);
    // The text ends on its second line, which is the line the expected error names.
    texts[0] = {"e1.txt", "^P\nno end"};
}
void GlyphTooShort(const FgSet &set, FgFont fonts[2])
{
    fgProviders.fonts(set, fonts);
    // 'Q' is character 81, the number in the expected error.
    fonts[1].glyphs['Q'].pop_back();
}

TEST(DataSetBuilder, RefusesContentTheProgramWouldReject)
{
    struct Case {
        const char *name;
        void (*patch)(FgProviders &p);
        const char *error;
    };
    const Case cases[] = {
        {"too few wall pages", [](FgProviders &p) { p.walls = TooFewWalls; }, "walls: 50 pages, a set needs 52 to 134"},
        {"a status bar of the wrong size", [](FgProviders &p) { p.pictures = WrongStatusBar; },
         "picture chunk 98 is 320 x 32, it must be 320 x 40"},
        {"an instrument without sustain", [](FgProviders &p) { p.effects = BadInstrument; },
         "AdLib effect 40: instrument bytes 6 and 7 are both 0"},
        {"a demo on a map the set lacks", [](FgProviders &p) { p.demos = DemoOnAMissingMap; }, "demo 2: map 12"},
        {"an end text without ^E", [](FgProviders &p) { p.endtexts = NoEndMark; },
         "end text of episode 1: e1.txt:2: no ^E ends the text"},
        {"a glyph short of its size", [](FgProviders &p) { p.fonts = GlyphTooShort; }, "font 1: glyph 81 holds "},
    };
    FgSet set;
    std::string error;
    ASSERT_TRUE(FG_ParseSet("bk1", "share", set, error));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case patches a fresh copy, so no fault carries over into the next. The global table
        // must stay untouched, because the faulty providers call through it: patched in place,
        // TooFewWalls would call itself without end.
        FgProviders providers = fgProviders;
        c.patch(providers);
        FgDataFiles files;
        EXPECT_FALSE(FG_BuildDataSet(set, providers, files, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

} // namespace
