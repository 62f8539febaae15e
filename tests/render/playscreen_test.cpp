#include <gtest/gtest.h>

#include "game/level_setup.h"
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
        return VL_GetPixel(2 * x, 400 - 80 + 2 * y);
    }
    static int LatchAt(int x, int y)
    {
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
        const int xl = 320 - viewcols / 2, yl = (320 - viewrows) / 2;
        EXPECT_EQ(VL_GetPixel(xl + viewcols / 2, yl + viewrows / 2), 0) << "the view is cleared";
        EXPECT_EQ(VL_GetPixel(xl, yl + viewrows + 1), 125) << "the light edge under the view";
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
    EXPECT_TRUE(inLevel);
    ExpectElements("the overlay");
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
