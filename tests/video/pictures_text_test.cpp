/*
 * Tests text drawing with a font of known block glyphs, so that pen positions and single pixels
 * can be worked out by hand. Strings are drawn through the globals for pen, window, font and ink,
 * which each test sets first; then the pen or text position and the colours on the screen are
 * checked. Positions are design pixels, doubled for VL_GetPixel because the screen has scaleFactor
 * 2.
 */
#include <gtest/gtest.h>

#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "support/child_run.h"
#include "support/screen.h"
#include "support/test_font.h"
#include "video/text_window.h"
#include "video/pictures.h"
#include "video/screen.h"

#include <string>

namespace {

class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenTestScreen(640, 400, 8);  // scaleFactor 2
        VL_FillScreen(0);
        InstallTestFont(0);
        curfont = 0;
        inkcolour = 5;
    }
};

TEST_F(Text, PropStringDrawsInkOnlyAndAdvancesThePen)
{
    penx = 10;
    peny = 20;
    // The ground gets a colour that is neither the ink nor the 0 of the set-up, so a transparent
    // pixel drawn as 0 would be noticed.
    VL_BarScaledCoord(0, 0, 640, 400, 3);
    // The space also ends the hex escape: without it \x01B would be read as one character.
    VH_DrawPropString("A\x01 B");
    EXPECT_EQ(penx, 10 + 2 * TEST_GLYPH_WIDTH + TEST_SPACE_WIDTH);
    const struct {
        int x, y;  // design pixels
        uint8_t colour;
    } CASES[] = {
        {10, 20, 5}, {12, 24, 5},  // the first glyph's block
        {13, 20, 3},               // its transparent column
        {14, 22, 3},               // the space (the width-0 character took no room)
        {16, 20, 5}, {18, 24, 5}, {19, 24, 3},
        {10, 25, 3},               // below the font height
    };
    for (const auto &c : CASES) {
        EXPECT_EQ(VL_GetPixel(2 * c.x, 2 * c.y), c.colour) << c.x << "," << c.y;
        EXPECT_EQ(VL_GetPixel(2 * c.x + 1, 2 * c.y + 1), c.colour) << c.x << "," << c.y;
    }
}

TEST_F(Text, MeasureSumsWidthsAndGivesTheFontHeight)
{
    const struct {
        const char *s;
        uint16_t width;
    } CASES[] = {{"", 0}, {"A", 4}, {"A B", 10}, {"\x01\x02", 0}, {"Working...", 40}};
    for (const auto &c : CASES) {
        // Starting at 99 shows that both results are written even for an empty string, whose width
        // is 0 and whose height is still that of the font.
        uint16_t width = 99, height = 99;
        VH_MeasurePropString(c.s, &width, &height);
        EXPECT_EQ(width, c.width) << c.s;
        EXPECT_EQ(height, TEST_FONT_HEIGHT);
    }
}

TEST_F(Text, CentredLinesEachCentreAndMoveDownAFontHeight)
{
    winx = 40;
    winw = 100;
    texty = 50;
    textx = 7;
    // The last line moves texty down although no line feed ends it, so two lines give 50 + 2 * 5 =
    // 60.
    US_CPrintLine("AA\nA");
    EXPECT_EQ(texty, 50 + 2 * TEST_FONT_HEIGHT);
    EXPECT_EQ(textx, 7);
    // Line 1 is 8 wide: from 40 + 46 = 86; line 2 is 4 wide: from 88.
    EXPECT_EQ(VL_GetPixel(2 * 85, 2 * 50), 0);
    EXPECT_EQ(VL_GetPixel(2 * 86, 2 * 50), 5);
    EXPECT_EQ(VL_GetPixel(2 * 92, 2 * 50), 5);
    EXPECT_EQ(VL_GetPixel(2 * 87, 2 * 55), 0);
    EXPECT_EQ(VL_GetPixel(2 * 88, 2 * 55), 5);
}

TEST_F(Text, WriteGoesOnWhereItStopped)
{
    winx = 10;
    textx = 30;
    texty = 40;
    US_Write("AA\nA");
    // The line feed returns to the window's left edge one line lower.
    EXPECT_EQ(textx, 10 + TEST_GLYPH_WIDTH);
    EXPECT_EQ(texty, 40 + TEST_FONT_HEIGHT);
    EXPECT_EQ(VL_GetPixel(2 * 30, 2 * 40), 5);
    EXPECT_EQ(VL_GetPixel(2 * 10, 2 * 45), 5);
    // Without a line feed the next write continues the line.
    US_Write("A ");
    // The pen stood at 14 after the first write; the glyph and the space take it to 14 + 4 + 2 =
    // 20.
    EXPECT_EQ(textx, 10 + 2 * TEST_GLYPH_WIDTH + TEST_SPACE_WIDTH);
    EXPECT_EQ(texty, 40 + TEST_FONT_HEIGHT);
    EXPECT_EQ(VL_GetPixel(2 * 14, 2 * 45), 5);
    US_Write("\n\n");
    EXPECT_EQ(textx, 10);
    EXPECT_EQ(texty, 40 + 3 * TEST_FONT_HEIGHT);
}

TEST_F(Text, FaultsEndWithAClearMessage)
{
    const struct {
        const char *name;
        void (*run)();
        const char *message;
    } CASES[] = {
        {"too wide",
         [] {
             winx = 0;
             // Two glyphs are 8 wide, one more than the window.
             winw = 7;
             US_CPrintLine("AA");
         },
         "US_CPrintLine() - String exceeds width\n"},
        {"not loaded",
         [] {
             CA_DropGrChunk(FONTCHUNK + 1);
             curfont = 1;
             VH_DrawPropString("A");
         },
         "Font 1 is not loaded!\n"},
        {"damaged offset",
         [] {
             // Offsets are two bytes each, low byte first, starting at byte 2, so that of
             // character 65 stands in bytes 132 and 133. The value 10 points back among the
             // offsets themselves.
             grchunks[FONTCHUNK][2 + 2 * 'A'] = 10;
             grchunks[FONTCHUNK][2 + 2 * 'A' + 1] = 0;
             VH_DrawPropString("A");
         },
         "Font 0: the glyph of character 65 lies inside the font header!\n"},
    };
    for (const auto &c : CASES) {
        ChildResult r = RunInChild(c.run);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.output, c.message) << c.name;
    }
}

TEST_F(Text, GlyphsPastTheScreenEdgeAreLeftOut)
{
    // From (318, 197) two columns and three rows of the first glyph are on the 320 x 200 design.
    // The second glyph, at 322, is wholly outside, yet the pen still moves 2 * 4 to 326.
    penx = 318;
    peny = 197;
    VH_DrawPropString("AA");
    EXPECT_EQ(VL_GetPixel(2 * 318, 2 * 197), 5);
    EXPECT_EQ(VL_GetPixel(639, 399), 5);
    EXPECT_EQ(penx, 326);
}

}  // namespace
