#include "render/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/level_setup.h"
#include "game/play_loop.h"
#include "platform/options.h"
#include "support/status_screen.h"
#include "video/screen.h"

namespace {

TEST(TrigTables, QuotedEntries)
{
    BuildTrigTables();
    struct { const int32_t *table; int index; int32_t value; } cases[] = {
        {tantab, 0, 57}, {tantab, 449, 65421}, {tantab, 450, 65650}, {tantab, 899, 75098708},
        {sintab, 0, 0}, {sintab, 30, 32767}, {sintab, 45, 46340}, {sintab, 47, 47930},
        {sintab, 90, 65536}, {sintab, 270, -65536}, {sintab, 359, -1143},
        {costab, 0, 65536}, {costab, 90, 0}, {costab, 180, -65536}, {costab, 270, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.table[c.index], c.value) << "entry " << c.index;
}

TEST(TrigTables, SineMatchesTrueSineExceptTheAccumulatedStep)
{
    BuildTrigTables();
    for (int i = 0; i < 90; i++) {
        int32_t exact = static_cast<int32_t>(std::sin(i * M_PI / 180) * 65536);
        EXPECT_EQ(sintab[i], i == 47 ? exact + 1 : exact) << "degree " << i;
        EXPECT_EQ(sintab[180 - i], sintab[i]) << "degree " << i;
        EXPECT_EQ(sintab[180 + i], -sintab[i]) << "degree " << i;
        EXPECT_EQ(sintab[360 - i], -sintab[i]) << "degree " << i;
        EXPECT_EQ(sintab[360 + i], sintab[i]) << "degree " << i;
    }
}

TEST(TrigTables, TangentRisesThroughTheQuarterTurn)
{
    BuildTrigTables();
    for (int i = 1; i < 900; i++)
        EXPECT_GT(tantab[i], tantab[i - 1]) << "fine angle " << i;
}

TEST(FacePages, TwoPagesPerWallCode)
{
    BuildFacePageTables();
    EXPECT_EQ(facePageEW[0], 0);
    EXPECT_EQ(facePageNS[0], 0);
    for (int t = 1; t < 64; t++) {
        EXPECT_EQ(facePageEW[t], 2 * t - 2);
        EXPECT_EQ(facePageNS[t], 2 * t - 1);
    }
}

TEST(FixMulTest, RoundsTheProduct)
{
    struct { int32_t a, b, product; } cases[] = {
        {0x10000, 0x10000, 0x10000},
        {0x8000, 1, 1},           // half rounds up
        {0x7FFF, 1, 0},
        {-0x8000, 1, 0},          // -0.5 rounds towards +infinity
        {-0x8001, 1, -1},
        {0x5700, 65536, 0x5700},
        {0x5700, -65536, -0x5700},
        {0x40000000, 0x20000, static_cast<int32_t>(0x80000000u)},   // kept to 32 bits
    };
    for (const auto &c : cases)
        EXPECT_EQ(FixMul(c.a, c.b), c.product) << c.a << " * " << c.b;
}

TEST(ViewSize, ListedScreens)
{
    struct {
        uint32_t width, height;
        int32_t size;
        int32_t cols, rows, left, top;
    } cases[] = {
        {640, 400, 19, 608, 304, 16, 8},
        {640, 400, 20, 640, 320, 0, 0},
        {640, 400, 21, 640, 400, 0, 0},
        {320, 200, 4, 64, 32, 128, 64},
        {320, 200, 19, 304, 152, 8, 4},
        {650, 400, 21, 640, 400, 0, 0},   // the last ten columns are not part of the view
        {960, 600, 10, 480, 240, 240, 120},
    };
    for (const auto &c : cases) {
        TestScreen screen(c.width, c.height);
        ApplyViewSize(c.size);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << c.size);
        EXPECT_EQ(viewsizenum, c.size);
        EXPECT_EQ(viewcols, c.cols);
        EXPECT_EQ(viewrows, c.rows);
        EXPECT_EQ(viewleft, c.left);
        EXPECT_EQ(viewtop, c.top);
        EXPECT_EQ(viewoffset, c.top * static_cast<int32_t>(c.width) + c.left);
        EXPECT_EQ(viewmidx, c.cols / 2 - 1);
        EXPECT_EQ(aimwindow, c.cols / 10);
    }
}

TEST(Projection, ScaleAndHeightFactor)
{
    struct { uint32_t width; int32_t projscale, heightfactor; } cases[] = {
        {640, 437, 447488},
        {320, 218, 223232},
    };
    for (const auto &c : cases) {
        TestScreen screen(c.width, c.width * 5 / 8);
        SetViewWindow(c.width, c.width * 5 / 8);
        EXPECT_EQ(projscale, c.projscale);
        EXPECT_EQ(heightfactor, c.heightfactor);
    }
}

TEST(Projection, ColumnAnglesFor640)
{
    TestScreen screen(640, 400);
    SetViewWindow(640, 400);
    const int16_t runStart[] = {360, 360, 359};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(columnAngle[i], runStart[i]);
        EXPECT_EQ(columnAngle[639 - i], -runStart[i]);
    }
    EXPECT_EQ(columnAngle[318], 1);
    EXPECT_EQ(columnAngle[319], 0);
    EXPECT_EQ(columnAngle[320], 0);
    EXPECT_EQ(columnAngle[321], -1);
    for (int c = 1; c < 640; c++) {
        int step = columnAngle[c - 1] - columnAngle[c];
        EXPECT_TRUE(step >= 0 && step <= 2) << "column " << c;
        EXPECT_EQ(columnAngle[c], -columnAngle[639 - c]) << "column " << c;
    }
}

TEST(Projection, ColumnAnglesFor320)
{
    TestScreen screen(320, 200);
    SetViewWindow(320, 200);
    EXPECT_EQ(columnAngle[0], 360);
    EXPECT_EQ(columnAngle[319], -360);
    EXPECT_EQ(columnAngle[159], 0);
    EXPECT_EQ(columnAngle[160], 0);
    for (int c = 1; c < 320; c++) {
        int step = columnAngle[c - 1] - columnAngle[c];
        if (c != 160) {
            EXPECT_TRUE(step >= 1 && step <= 3) << "column " << c;
        }
        EXPECT_EQ(columnAngle[c], -columnAngle[319 - c]) << "column " << c;
    }
}

TEST(ViewPoint, EyeStandsBehindThePlayer)
{
    BuildTrigTables();
    ResetActorList();
    struct { int16_t facing; int32_t dx, dy; } cases[] = {
        {0, -0x5700, 0},     // facing east, the eye is to the west
        {90, 0, 0x5700},     // facing north, the eye is to the south
        {180, 0x5700, 0},
        {270, 0, -0x5700},
    };
    for (const auto &c : cases) {
        player->posX = 0x2A8000;
        player->posY = 0x118000;
        player->facing = c.facing;
        SetViewPoint();
        SCOPED_TRACE(c.facing);
        EXPECT_EQ(eyeangle, c.facing);
        EXPECT_EQ(eyefine, c.facing * 10);
        EXPECT_EQ(eyex, 0x2A8000 + c.dx);
        EXPECT_EQ(eyey, 0x118000 + c.dy);
        EXPECT_EQ(eyetilex, (0x2A8000 + c.dx) >> 16);
        EXPECT_EQ(eyetiley, (0x118000 + c.dy) >> 16);
    }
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
        ApplyViewSize(12);
        const int32_t cols = viewcols, rows = viewrows, scale = projscale;
        const int16_t edgeAngle = columnAngle[0];
        PreviewViewSize(c.size);
        EXPECT_EQ(viewcols, cols);
        EXPECT_EQ(viewrows, rows);
        EXPECT_EQ(projscale, scale);
        EXPECT_EQ(columnAngle[0], edgeAngle);
        EXPECT_EQ(viewsizenum, 12);
        for (int y : {c.y0, c.y0 + c.h - 1})
            for (int x : {c.x0, c.x0 + c.w - 1})
                EXPECT_EQ(At(x, y), 0) << x << "," << y;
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
        EXPECT_EQ(At(2, 399), 127) << "status bar surroundings";
    }
}

}  // namespace
