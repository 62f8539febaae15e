/*
 * Checks the numbers wall drawing rests on: the pages of each wall code, the placement of the
 * view, the scale and angle of its columns, and the position of the eye. The tests call a set-up
 * function and then read the globals it filled in, so the call has to come first. Where the result
 * depends on the screen, a TestScreen of that size is created before it.
 */
#include "render/projection.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/actors.h"
#include "platform/options.h"
#include "support/status_screen.h"
#include "video/screen.h"
#include "world/level.h"
#include "world/trig.h"

namespace {

TEST(FacePages, TwoPagesPerWallCode)
{
    BuildFacePageTables();
    // Code 0 gets page 0 for both faces, since the formula below would give -2 and -1.
    EXPECT_EQ(facePageEW[0], 0);
    EXPECT_EQ(facePageNS[0], 0);
    for (int t = 1; t < 64; t++) {
        EXPECT_EQ(facePageEW[t], 2 * t - 2);
        EXPECT_EQ(facePageNS[t], 2 * t - 1);
    }
}

TEST(ViewSize, ListedScreens)
{
    // Up to size 20 each step adds a twentieth of the usable width, and rows are half the columns:
    // size 19 at 640 gives 19 * 32 = 608 by 304. The view is centred above the bottom fifth of the
    // screen, so top is (320 - 304) / 2 = 8. Size 21 takes the full height.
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
    // In both rows heightfactor is 1024 times projscale: 437 * 1024 = 447488.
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
        // Columns 159 and 160 both look straight ahead, so the step between them is 0.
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
    // Map y grows southwards, hence the positive dy when facing north. For facing 0, 0x2A8000 -
    // 0x5700 = 0x2A2900, still in tile 0x2A.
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
