// The widescreen view: its sizes and fields of view, the square texels of its walls, and the sight
// window through which the game alone looks, so that nothing the game decides depends on the
// screen's width.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "game/actors.h"
#include "game/player.h"
#include "platform/options.h"
#include "render/projection.h"
#include "render/raycast.h"
#include "render/sprites.h"
#include "resources/pagefile.h"
#include "support/status_screen.h"
#include "support/testdata.h"
#include "video/design.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world/trig.h"

namespace {

// The widescreen setting for the length of a test.
class WidescreenSetting {
public:
    explicit WidescreenSetting(int32_t on) : saved(widescreen) { widescreen = on; }
    ~WidescreenSetting() { widescreen = saved; }

private:
    int32_t saved;
};

// Half the field of view across `pixels` from the centre, in degrees.
double HalfField(int32_t pixels)
{
    return std::atan(static_cast<double>(pixels) / projscale) * 180 / M_PI;
}

TEST(WidescreenView, SizesAndProjection)
{
    const struct {
        uint32_t width, height;
        int32_t size;
        int32_t cols, rows, left, top, sight, projscale;
    } cases[] = {
        // The sight window is the design's shape at the view's height: twice the rows above the
        // status bar, 8 / 5 of them when the view fills the screen.
        {1920, 1080, 20, 1920, 880, 0, 0, 1760, 1203},
        {1920, 1080, 21, 1920, 1080, 0, 0, 1728, 1181},
        {1920, 1080, 19, 1824, 836, 48, 22, 1664, 1137},
        {1920, 1080, 4, 384, 176, 768, 352, 352, 240},
        {1280, 720, 20, 1280, 600, 0, 0, 1200, 820},
        {2560, 1080, 20, 2560, 880, 0, 0, 1760, 1203},
        {3440, 1440, 20, 3440, 1160, 0, 0, 2320, 1585},
        {3840, 1080, 20, 3840, 880, 0, 0, 1760, 1203},
        // Narrower than the design's shape, the view keeps the design's field across.
        {1024, 768, 20, 1024, 648, 0, 0, 1024, 700},
        {1024, 768, 21, 1024, 768, 0, 0, 1024, 700},
    };
    const WidescreenSetting on(1);
    for (const auto &c : cases) {
        TestScreen screen(c.width, c.height);
        ApplyViewSize(c.size);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << c.size);
        EXPECT_EQ(viewcols, c.cols);
        EXPECT_EQ(viewrows, c.rows);
        EXPECT_EQ(viewleft, c.left);
        EXPECT_EQ(viewtop, c.top);
        EXPECT_EQ(sightcols, c.sight);
        EXPECT_EQ(sightleft, (c.cols - c.sight) / 2);
        EXPECT_EQ(projscale, c.projscale);
        EXPECT_EQ(heightfactor, c.projscale * 1024);
        EXPECT_EQ(aimwindow, c.sight / 10);
        EXPECT_EQ(viewmidx, c.cols / 2 - 1);
    }
}

// The chooser's sizes are one picture, smaller or larger: every size sees as far up and down and
// to the sides as the largest one above the status bar.
TEST(WidescreenView, EverySizeHasTheFieldsOfTheLargest)
{
    const WidescreenSetting on(1);
    const uint32_t screens[][2] = {{1280, 720}, {1920, 1080}, {2560, 1080}, {3440, 1440}, {1366, 768}};
    for (const auto &s : screens) {
        TestScreen screen(s[0], s[1]);
        ApplyViewSize(20);
        const double across = HalfField(viewcols / 2), up = HalfField(viewrows / 2);
        for (int32_t n = 4; n < 20; n++) {
            ApplyViewSize(n);
            SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " size " << n);
            EXPECT_NEAR(HalfField(viewcols / 2), across, 1.5);
            EXPECT_NEAR(HalfField(viewrows / 2), up, 1.0);
        }
    }
}

// Where the design's shape fills the screen there is nothing to widen: every size gives the view,
// the projection and the column angles it gives without the setting, and the design stays where
// it was.
TEST(WidescreenView, DesignShapedScreensShowTheViewTheyShowWithout)
{
    const uint32_t screens[][2] = {{320, 200}, {640, 400}, {1280, 800}, {1920, 1200}};
    for (const auto &s : screens) {
        TestScreen screen(s[0], s[1]);
        for (int32_t n = 4; n <= 21; n++) {
            SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " size " << n);
            std::vector<int32_t> fields[2];
            std::vector<int16_t> angles[2];
            for (int32_t on = 0; on < 2; on++) {
                const WidescreenSetting setting(on);
                ApplyViewSize(n);
                fields[on] = {viewcols, viewrows,  viewleft,     viewtop,   viewoffset,    sightcols, sightleft,
                              viewmidx, aimwindow, projscale, heightfactor, VL_DesignLeft(), VL_DesignTop()};
                angles[on].assign(columnAngle, columnAngle + viewcols);
            }
            EXPECT_EQ(fields[1], fields[0]);
            EXPECT_EQ(angles[1], angles[0]);
            EXPECT_EQ(sightcols, viewcols);
        }
    }
}

// The sight window's columns look exactly where the design-shaped view of the same height looks,
// so that its rays mark the same tiles and an actor stands in the same column relative to the
// aim point.
TEST(WidescreenView, TheSightWindowIsTheDesignViewOfItsHeight)
{
    const uint32_t screens[][2] = {{1280, 720}, {1920, 1080}, {2560, 1080}, {3440, 1440}};
    for (const auto &s : screens) {
        for (int32_t n : {10, 19, 20, 21}) {
            SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " size " << n);
            TestScreen screen(s[0], s[1]);
            std::vector<int16_t> wide;
            int32_t wideScale, wideWindow, left, sight, rows;
            {
                const WidescreenSetting on(1);
                ApplyViewSize(n);
                wide.assign(columnAngle, columnAngle + viewcols);
                wideScale = projscale;
                wideWindow = aimwindow;
                left = sightleft;
                sight = sightcols;
                rows = viewrows;
                // The columns beside the window go on outwards.
                EXPECT_GT(wide.front(), wide[left]);
                EXPECT_LT(wide.back(), wide[left + sight - 1]);
            }
            const WidescreenSetting off(0);
            SetViewWindow(static_cast<uint32_t>(sight), static_cast<uint32_t>(rows));
            EXPECT_EQ(projscale, wideScale);
            EXPECT_EQ(aimwindow, wideWindow);
            for (int32_t c = 0; c < sight; c++)
                ASSERT_EQ(wide[left + c], columnAngle[c]) << "column " << c;
        }
    }
}

// Wall code 1 shows a checkerboard of texels on both its pages; the other pages are plain.
constexpr uint8_t LIGHT = 15, DARK = 8;

std::vector<TestWallPage> CheckeredWalls()
{
    std::vector<TestWallPage> pages;
    for (int p = 0; p < 20; p++) {
        TestWallPage page(4096, static_cast<uint8_t>(100 + p));
        if (p < 2)
            for (int c = 0; c < 64; c++)
                for (int r = 0; r < 64; r++)
                    page[c * 64 + r] = (c + r) % 2 ? LIGHT : DARK;
        pages.push_back(page);
    }
    return pages;
}

// The mean length of the runs of the checkerboard's two colours along `count` pixels `step` apart,
// leaving out the first and the last run, which the edges of the wall may cut.
double MeanTexel(const uint8_t *p, ptrdiff_t step, int count)
{
    std::vector<int> runs;
    int run = 0;
    for (int i = 0; i < count; i++, p += step) {
        const bool checker = *p == LIGHT || *p == DARK;
        if (checker && run > 0 && *p == p[-step]) {
            run++;
            continue;
        }
        if (run > 0)
            runs.push_back(run);
        run = checker ? 1 : 0;
    }
    if (runs.size() < 4)
        return 0;
    double sum = 0;
    for (size_t i = 1; i + 1 < runs.size(); i++)
        sum += runs[i];
    return sum / static_cast<double>(runs.size() - 2);
}

class WidescreenScene : public testing::Test {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        BuildFacePageTables();
        UseTestPages(CheckeredWalls(), 8);
        std::memset(tilegrid, 0, sizeof tilegrid);
        doorcount = 0;
        pushwallTimer = 0;
        ResetActorList();
        laststatobj = statlist;
        gamerec = {};
        gamerec.weapon = -1;
        for (int i = 0; i < MAPSIZE; i++)
            tilegrid[i][0] = tilegrid[i][MAPSIZE - 1] = tilegrid[0][i] = tilegrid[MAPSIZE - 1][i] = 2;
    }

    // The view of size n on a width x height screen, the eye at the centre of tile (32, 32) looking
    // east, and the walls and sprites of one frame drawn into `pixels`.
    void Render(uint32_t width, uint32_t height, int32_t n)
    {
        screen.reset();
        screen = std::make_unique<TestScreen>(width, height);
        ApplyViewSize(n);
        player->posX = player->posY = 32 * 0x10000 + 0x8000;
        player->facing = 0;
        SetViewPoint();
        std::memset(visgrid, 0, sizeof visgrid);
        std::memset(sidegrid, 0, sizeof sidegrid);
        visgrid[32][32] = 1;
        pixels.assign(static_cast<size_t>(viewcols) * static_cast<size_t>(viewrows), 0);
        viewbase = pixels.data();
        viewpitch = static_cast<uint32_t>(viewcols);
        DrawWalls(1, 2);
        DrawSprites();
        viewbase = nullptr;
    }

    objrec *Guard(int x, int y)
    {
        objrec *a = GetNewActor();
        a->posX = x * 0x10000 + 0x8000;
        a->posY = y * 0x10000 + 0x8000;
        a->cellX = static_cast<uint16_t>(x);
        a->cellY = static_cast<uint16_t>(y);
        a->curState = &standing;
        a->heading = DIR_WEST;
        a->kind = KIND_GUARD;
        a->actorFlags = TARGETABLE;
        return a;
    }

    bool Drawn(const objrec *actor) const
    {
        for (int32_t i = 0; i < seencount; i++)
            if (seenlist[i].sprite == standing.sprite && seenlist[i].screenX == actor->screenX)
                return true;
        return false;
    }

    staterec standing = {0, 3, 0, nullptr, nullptr, &standing};
    std::unique_ptr<TestScreen> screen;
    std::vector<uint8_t> pixels;
};

// A wall straight ahead, across the whole view: its texels are as wide as they are high anywhere on
// it, on the widest screens as on the design's.
TEST_F(WidescreenScene, WallTexelsAreSquare)
{
    const WidescreenSetting on(1);
    for (int y = 1; y < MAPSIZE - 1; y++)
        tilegrid[33][y] = 1;
    const uint32_t screens[][2] = {{640, 400}, {1920, 1080}, {2560, 1080}, {3840, 1080}};
    for (const auto &s : screens) {
        SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
        Render(s[0], s[1], 20);
        const uint8_t *middle = pixels.data() + static_cast<size_t>(viewrows / 2) * viewcols;
        const double across = MeanTexel(middle, 1, viewcols);
        const double down = MeanTexel(pixels.data() + viewcols / 2, viewcols, viewrows);
        const double outer = MeanTexel(pixels.data() + viewcols / 20, viewcols, viewrows);
        ASSERT_GT(across, 4.0);
        EXPECT_NEAR(across / down, 1.0, 0.02) << across << " wide, " << down << " high";
        EXPECT_NEAR(outer / down, 1.0, 0.02) << "at the side " << outer << " high";
        // The view fills the screen's width: the wall reaches both edges.
        EXPECT_EQ(middle[0] == LIGHT || middle[0] == DARK, true);
        EXPECT_EQ(middle[viewcols - 1] == LIGHT || middle[viewcols - 1] == DARK, true);
    }
}

// What only the columns beside the sight window show is drawn, but the game does not learn of it:
// the actor there stays asleep and off the screen for the game, as it would on the design's view.
TEST_F(WidescreenScene, ActorsBesideTheSightWindowAreDrawnUnseen)
{
    objrec *ahead = Guard(40, 32);
    objrec *beside = Guard(40, 20);  // 55 degrees to the left, beyond the design's 36
    for (int32_t on = 0; on < 2; on++) {
        SCOPED_TRACE(on ? "widescreen" : "without");
        const WidescreenSetting setting(on);
        ahead->awake = beside->awake = 0;
        ahead->actorFlags = beside->actorFlags = TARGETABLE | (on ? ONSCREEN : 0);
        Render(3840, 1080, 20);
        EXPECT_TRUE(ahead->awake);
        EXPECT_TRUE(ahead->actorFlags & ONSCREEN);
        EXPECT_TRUE(Drawn(ahead));
        EXPECT_FALSE(beside->awake);
        EXPECT_FALSE(beside->actorFlags & ONSCREEN);
        EXPECT_EQ(seencount, on ? 2 : 1) << "drawn only where the view is wide enough";
        EXPECT_FALSE(visgrid[40][20]);
        EXPECT_EQ(sidegrid[40][20], on);
    }
}

// A shot finds the actors within the same angle of the aim point at any width: a guard 12 degrees
// to the side is outside the design's window of about 8, however far the view reaches.
TEST_F(WidescreenScene, TheAimWindowIsTheSameAngleAtEveryWidth)
{
    objrec *guard = Guard(40, 30);   // 12 degrees left at eight tiles
    const uint32_t screens[][2] = {{640, 400}, {1920, 1080}, {3840, 1080}};
    for (const auto &s : screens) {
        for (int32_t on = 0; on < 2; on++) {
            SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << (on ? " widescreen" : ""));
            const WidescreenSetting setting(on);
            Render(s[0], s[1], 20);
            ASSERT_TRUE(guard->actorFlags & ONSCREEN);
            EXPECT_EQ(FindTarget(0x7FFFFFFF), nullptr);
            // Straight ahead it is found.
            guard->posY = 32 * 0x10000 + 0x8000;
            guard->cellY = 32;
            Render(s[0], s[1], 20);
            EXPECT_EQ(FindTarget(0x7FFFFFFF), guard);
            guard->posY = 30 * 0x10000 + 0x8000;
            guard->cellY = 30;
        }
    }
}

}  // namespace
