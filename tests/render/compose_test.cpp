#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "render/compose.h"
#include "render/projection.h"
#include "render/raycast.h"
#include "resources/map_archive.h"
#include "world/gamerec.h"

namespace {

// The first millisecond of tic t.
uint32_t TicStart(uint32_t t)
{
    return (t * 100 + 6) / 7;
}

class Tics : public ::testing::Test {
protected:
    void TearDown() override { PF_UseRealTime(); }
};

TEST_F(Tics, ShortPassSleepsToTheNextTic)
{
    const uint32_t start = TicStart(700);
    PF_UseVirtualTime(start);
    lasttic = 700;
    PF_AdvanceVirtualTime(3);
    MeasureTics();
    EXPECT_EQ(frametics, 1);
    EXPECT_EQ(lasttic, 701);
    EXPECT_EQ(PF_GetTicks(), TicStart(701)) << "woken at the first millisecond of the next tic";
    EXPECT_EQ(TicClock(), 701u);
}

TEST_F(Tics, LongPassIsCutToTenAndTheRestIsLost)
{
    PF_UseVirtualTime(TicStart(700));
    lasttic = 700;
    PF_AdvanceVirtualTime(1000);
    MeasureTics();
    EXPECT_EQ(frametics, 10);
    EXPECT_EQ(lasttic, 770) << "lasttic keeps the whole advance";
    PF_AdvanceVirtualTime(3);
    MeasureTics();
    EXPECT_EQ(frametics, 1) << "the 60 tics beyond the cap are not caught up";
    EXPECT_EQ(lasttic, 771);
}

TEST_F(Tics, ClockBehindLasttic)
{
    PF_UseVirtualTime(TicStart(100));
    lasttic = 5000;
    MeasureTics();
    EXPECT_EQ(frametics, 1);
    EXPECT_EQ(lasttic, 101);
}

TEST_F(Tics, BackToBackPassesKeepTheClockMoving)
{
    // Passes that take no time at all (a virtual clock) still advance one tic each.
    for (uint32_t startMs : {0u, 1u, 13u, 14u, 15u, 99u, 100u}) {
        SCOPED_TRACE(startMs);
        PF_UseVirtualTime(startMs);
        lasttic = static_cast<int32_t>(TicClock());
        const int32_t first = lasttic;
        for (int pass = 0; pass < 100; pass++) {
            MeasureTics();
            ASSERT_EQ(frametics, 1);
        }
        EXPECT_EQ(lasttic, first + 100);
        EXPECT_EQ(static_cast<int32_t>(TicClock()), first + 100);
    }
}

TEST(FpsCounter, SeventyTwoThenSeventy)
{
    fpscount = fpscounter{};
    frametics = 1;
    // The value shown after each counted frame, for one tic per frame.
    const struct {
        int frame;
        int32_t result;
    } checks[] = {{1, 0}, {35, 0}, {36, 72}, {70, 72}, {71, 70}, {105, 70}, {106, 70}};
    int frame = 0;
    for (const auto &check : checks) {
        while (frame < check.frame) {
            CountFpsFrame();
            frame++;
        }
        EXPECT_EQ(fpscount.result, check.result) << "after frame " << frame;
    }
    fpscount = fpscounter{};
    frametics = 4;
    for (int i = 0; i < 9; i++)
        CountFpsFrame();
    EXPECT_EQ(fpscount.result, 18) << "nine frames of four tics fill the half second";
}

TEST(FloorCeiling, ColoursByLevelAndTheSplit)
{
    const struct {
        int16_t episode;
        int32_t level;
        uint8_t ceiling;
    } cases[] = {
        {0, 0, 0x1D}, {0, 9, 0xBF}, {1, 4, 0x8D}, {2, 9, 0x98}, {4, 5, 0xD7}, {5, 9, 0xDD},
    };
    const int32_t pitch = 12, cols = 10;
    for (int32_t rows : {5, 6}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "episode " << c.episode << " level " << c.level << " rows " << rows);
            std::vector<uint8_t> buffer(pitch * rows, 0xEE);
            viewbase = buffer.data();
            viewpitch = pitch;
            viewcols = cols;
            viewrows = rows;
            gamerec.episode = c.episode;
            curmapnum = c.level;
            FillFloorCeiling();
            for (int32_t y = 0; y < rows; y++)
                for (int32_t x = 0; x < pitch; x++) {
                    uint8_t expected = x >= cols ? 0xEE : y < rows / 2 ? c.ceiling : FLOORCOLOUR;
                    ASSERT_EQ(buffer[y * pitch + x], expected) << x << "," << y;
                }
        }
    }
    viewbase = nullptr;
}

}  // namespace
