/*
 * Checks the drawing around the view: the border, the status bar, the overlay and the preview of a
 * view size. The bar's tests use flat-coloured test pictures, so a single pixel tells which latch
 * was drawn at a place. Before drawing, the screen is filled with a colour the drawing does not
 * use, and a pixel that still has it was not touched. View size, border colour and inLevel are
 * globals shared by the tests and the drawing code.
 */
#include <gtest/gtest.h>

#include "game/level_setup.h"
#include "platform/options.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "support/screen.h"
#include "support/test_status.h"
#include "video/screen.h"
#include "world/gamerec.h"

namespace {

class PlayScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenTestScreen(640, 400, 8);  // scaleFactor 2, no side margins
        InstallTestStatusBar();
        StartNewGame(DIFF_NORMAL, 0);
        newGameStarted = false;
        // Values whose digits show where each one lands: index 4 is shown as level 5, 1230 leaves
        // two of the six score places blank, and key mask 2 gives the second key without the
        // first. Lives, ammunition and weapon stay as StartNewGame sets them.
        gamerec.levelIndex = 4;
        gamerec.score = 1230;
        gamerec.health = 57;
        gamerec.keyMask = 2;
        bordercolor = 127;
        inLevel = false;
    }
    void TearDown() override
    {
        inLevel = false;
        ApplyViewSize(19);
    }

    static int Bar(int x, int y)
    {
        // The bar is 40 design rows, or 80 screen rows, at the bottom of 400: bar position (100,
        // 36) is screen pixel (200, 392).
        return VL_GetPixel(2 * x, 400 - 80 + 2 * y);
    }
    static int LatchAt(int x, int y)
    {
        // Each test latch is drawn in its own colour, counted up from TEST_LATCH_COLOUR, so the
        // difference is the latch number. It means nothing where no latch was drawn.
        return Bar(x, y) - TEST_LATCH_COLOUR;
    }
    // Every element of the bar for the game set up above.
    static void ExpectElements(const char *when)
    {
        SCOPED_TRACE(when);
        const struct {
            int x, y, latch;
        } ELEMENTS[] = {
            {16, 16, LATCH_BLANK},       {24, 16, LATCH_DIGIT0 + 5},  // level 5
            {48, 16, LATCH_BLANK},       {64, 16, LATCH_DIGIT0 + 1},  {88, 16, LATCH_DIGIT0},  // score
            {112, 16, LATCH_DIGIT0 + 3},                                // lives
            {136, 4, LATCH_FACE + 3 * 2},                               // health 57: row 2
            {168, 16, LATCH_BLANK},      {176, 16, LATCH_DIGIT0 + 5}, {184, 16, LATCH_DIGIT0 + 7},
            {216, 16, LATCH_BLANK},      {224, 16, LATCH_DIGIT0 + 8},  // ammunition
            {240, 4, LATCH_KEYEMPTY},    {240, 20, LATCH_KEY2},        {256, 8, 1},
        };
        for (const auto &e : ELEMENTS)
            EXPECT_EQ(LatchAt(e.x, e.y), e.latch) << e.x << "," << e.y;
    }
};

TEST_F(PlayScreen, GameScreenAtEveryViewSizeWithABar)
{
    for (int32_t size : {4, 19, 20}) {
        SCOPED_TRACE(size);
        ApplyViewSize(size);
        VL_FillScreen(9);
        DrawGameScreen();
        ExpectElements("the play screen");
        EXPECT_EQ(Bar(100, 2), TEST_BAR_FRAME);
        EXPECT_EQ(Bar(100, 36), TEST_BAR_INSIDE);
        EXPECT_EQ(Bar(3, 20), 127) << "the bar's ends are border coloured";
        EXPECT_EQ(Bar(316, 20), 127);
        // The view is centred in the 320 rows above the bar, not in the whole screen.
        const int xl = 320 - viewcols / 2, yl = (320 - viewrows) / 2;
        EXPECT_EQ(VL_GetPixel(xl + viewcols / 2, yl + viewrows / 2), 0) << "the view is cleared";
        EXPECT_EQ(VL_GetPixel(xl, yl + viewrows + 1), 125) << "the light edge under the view";
        // At size 20 the view is as wide as the screen, so there is no border or edge at its
        // sides.
        if (xl > 0) {
            EXPECT_EQ(VL_GetPixel(1, 1), 127);
            EXPECT_EQ(VL_GetPixel(xl - 1, yl), 0) << "the dark edge left of the view";
            EXPECT_EQ(VL_GetPixel(xl + viewcols, yl), 125) << "the light edge right of the view";
        }
    }
}

TEST_F(PlayScreen, FullScreenLevelsDrawOnlyThePictures)
{
    ApplyViewSize(21);
    inLevel = true;
    VL_FillScreen(9);
    // At full screen within a level the numbers are left out, so the places of their digits still
    // show the bar's inside.
    DrawGameScreen();
    EXPECT_EQ(Bar(100, 36), TEST_BAR_INSIDE);
    EXPECT_EQ(Bar(88, 16), TEST_BAR_INSIDE) << "no score";
    EXPECT_EQ(Bar(176, 16), TEST_BAR_INSIDE) << "no health";
}

TEST_F(PlayScreen, OverlayLeavesOutTheBarsFrame)
{
    ApplyViewSize(21);
    inLevel = true;
    VL_FillScreen(9);
    DrawStatusOverlay();
    // The overlay is drawn in the middle of play and must leave the flag set.
    EXPECT_TRUE(inLevel);
    ExpectElements("the overlay");
    // Pixels on both sides of each limit: the overlay covers columns 9 to 310 and rows 4 to 36,
    // and outside them the fill colour 9 must remain.
    const struct {
        int x, y, colour;
    } PIXELS[] = {
        {100, 2, 9}, {100, 3, 9}, {100, 4, TEST_BAR_INSIDE}, {100, 36, TEST_BAR_INSIDE}, {100, 37, 9},
        {8, 20, 9},  {9, 20, TEST_BAR_INSIDE}, {310, 20, TEST_BAR_INSIDE}, {311, 20, 9},
    };
    for (const auto &p : PIXELS)
        EXPECT_EQ(Bar(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(PlayScreen, BorderSidesLeaveTheViewAlone)
{
    ApplyViewSize(19);
    VL_FillScreen(9);
    DrawViewBorderSides();
    const int xl = 320 - viewcols / 2, yl = (320 - viewrows) / 2;
    EXPECT_EQ(VL_GetPixel(1, 1), 127);
    EXPECT_EQ(VL_GetPixel(639, yl + 10), 127) << "the right strip reaches the screen's edge";
    EXPECT_EQ(VL_GetPixel(xl + viewcols + 2, yl + 10), 127);
    EXPECT_EQ(VL_GetPixel(xl + 10, yl + 10), 9) << "the view is not touched";
    EXPECT_EQ(VL_GetPixel(xl - 1, yl), 0);
    EXPECT_EQ(VL_GetPixel(xl + viewcols, yl), 125);
    EXPECT_EQ(Bar(100, 20), 9) << "the status bar is not touched";

    ApplyViewSize(21);
    VL_FillScreen(9);
    DrawViewBorderSides();
    EXPECT_EQ(VL_GetPixel(1, 1), 9) << "nothing at full screen";
}

}  // namespace

namespace {

class PreviewTest : public testing::Test {
protected:
    void Open(uint32_t width, uint32_t height)
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        screenWidth = width;
        screenHeight = height;
        runFullScreen = false;
        VL_OpenScreen();
        VL_FillScreen(99);
        bordercolor = 127;
    }
    void TearDown() override { SDL_Quit(); }
    uint8_t At(int x, int y) const { return static_cast<uint8_t *>(drawBuffer->pixels)[y * drawPitch + x]; }
};

TEST_F(PreviewTest, DrawsTheChosenSizeAndKeepsTheView)
{
    // 648 x 400: size 19 is 615.6 columns wide; the real view rounds that down to 608.
    struct {
        int32_t size;
        int x0, y0, w, h;   // the black view area the preview draws
    } cases[] = {
        {19, 17, 8, 615, 304},
        {4, 260, 128, 129, 64},
        {20, 0, 0, 648, 320},
        {21, 0, 0, 648, 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        Open(648, 400);
        // The real view gets a size that no case previews, so a preview that changed it would show
        // in the values compared below.
        ApplyViewSize(12);
        const int32_t cols = viewcols, rows = viewrows, scale = projscale;
        const int16_t edgeAngle = columnAngle[0];
        PreviewViewSize(c.size);
        EXPECT_EQ(viewcols, cols);
        EXPECT_EQ(viewrows, rows);
        EXPECT_EQ(projscale, scale);
        EXPECT_EQ(columnAngle[0], edgeAngle);
        EXPECT_EQ(viewsizenum, 12);
        // The four corner pixels: a view one pixel too small or shifted by one leaves at least one
        // of them unpainted.
        for (int y : {c.y0, c.y0 + c.h - 1})
            for (int x : {c.x0, c.x0 + c.w - 1})
                EXPECT_EQ(At(x, y), 0) << x << "," << y;
        // Nothing surrounds a full-screen view, neither border nor bar.
        if (c.size == 21)
            continue;
        if (c.x0 > 0) {
            EXPECT_EQ(At(c.x0 - 3, c.y0 + 10), 127) << "border left of the bevel";
            EXPECT_EQ(At(c.x0 - 1, c.y0 - 1), 0) << "dark bevel above and left";
            EXPECT_EQ(At(c.x0 + c.w, c.y0 + 10), 125) << "light bevel on the right";
            EXPECT_EQ(At(c.x0 + 10, c.y0 + c.h), 125) << "light bevel below";
            EXPECT_EQ(At(c.x0 - 1, c.y0 + c.h), 124) << "the bevel's corner";
        } else {
            EXPECT_EQ(At(10, c.y0 + c.h), 125) << "the single line below a full-width view";
        }
        // At scale 2 the bar is 640 wide, which leaves four columns of border on either side of it
        // on this screen.
        EXPECT_EQ(At(2, 399), 127) << "status bar surroundings";
    }
}

}  // namespace
