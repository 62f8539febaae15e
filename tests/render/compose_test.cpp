/*
 * Checks the frame counter and the ceiling and floor fill through the globals they work on: each
 * test sets the globals by hand, calls the function and reads back what it left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/compose.h"
#include "render/projection.h"
#include "render/raycast.h"
#include "resources/map_archive.h"
#include "world/gamerec.h"

namespace {

TEST(FpsCounter, SeventyTwoThenSeventy)
{
    fpscount = fpscounter{};
    frametics = 1;
    // The value shown after each counted frame, for one tic per frame.
    const struct {
        int frame;
        int32_t result;
    } checks[] = {{1, 0}, {35, 0}, {36, 72}, {70, 72}, {71, 70}, {105, 70}, {106, 70}};
    // The results fit a count that closes once more than 35 tics have gathered and shows twice its
    // frames: the first needs 36 frames and gives 72, the next closes 35 frames later, at 71, and
    // gives 70.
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
    // The two bytes past cols must keep 0xEE in each row. An odd height gives its middle row to
    // the floor: 5 / 2 leaves two rows of ceiling and three of floor.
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
    // The buffers are local to the loop, so the global must not keep pointing at one.
    viewbase = nullptr;
}

}  // namespace
