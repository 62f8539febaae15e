/*
 * Places a sound source around the viewer and checks the left and right attenuation that
 * SD_LocateSound returns, where 0 is loudest and 8 the limit. The function takes only the source
 * position as input; the viewer comes from the globals eyex, eyey, eyecos and eyesin, so each test
 * sets all four before calling it. One test compares exact pairs, the other sweeps a map for
 * values out of range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sound/positional.h"
#include "world/level.h"

namespace {

constexpr int32_t TILE = 65536;

struct pancase {
    const char *name;
    int angle;              // view direction, degrees counter-clockwise from east
    double ahead, right;    // the source in tiles along and to the right of the view
    int left, rightAttn;
};

TEST(Panning, AttenuationByDistanceAndSide)
{
    // Half-tile distances keep sources off tile borders, where rounding of the sine and cosine
    // could change the result. Rounding down turns 3.5 into 3 but -2.5 into -3, so both give the
    // pair 2, 1.
    const pancase cases[] = {
        {"at the eye", 0, 0, 0, 0, 0},
        {"3 ahead", 0, 3.5, 0.5, 2, 1},
        {"3 behind (whole tiles round down)", 0, -2.5, 0.5, 2, 1},
        {"3 ahead, facing north", 90, 3.5, 0.5, 2, 1},
        {"3 ahead, facing south-west", 225, 3.5, 0.5, 2, 1},
        {"2 to the right", 0, 0.5, 2.5, 7, 0},
        {"2 to the left", 0, 0.5, -1.5, 0, 6},
        {"2 to the right, facing west", 180, 0.5, 2.5, 7, 0},
        {"6 ahead, 1 left", 0, 6.5, -0.5, 5, 5},
        {"20 to the side", 0, 0.5, 20.5, 8, 8},
        {"20 to the other side", 0, 0.5, -20.5, 8, 8},
        {"far ahead", 0, 40.5, 0.5, 8, 8},
        {"9 ahead", 90, 9.5, 0.5, 8, 8},
    };
    for (const pancase &c : cases) {
        SCOPED_TRACE(c.name);
        double a = c.angle * M_PI / 180;
        eyecos = static_cast<int32_t>(std::lround(std::cos(a) * TILE));
        eyesin = static_cast<int32_t>(std::lround(std::sin(a) * TILE));
        eyex = 20 * TILE + TILE / 2;
        eyey = 30 * TILE + TILE / 2;
        // Ahead is (cos, −sin) in map coordinates (y grows south); right is (sin, cos).
        double x = eyex + (c.ahead * std::cos(a) + c.right * std::sin(a)) * TILE;
        // Facing north, 3.5 ahead and 0.5 right of the eye at (20.5, 30.5) gives (21, 27).
        double y = eyey + (-c.ahead * std::sin(a) + c.right * std::cos(a)) * TILE;
        // -1 is no legal attenuation, so an output left unwritten fails.
        int left = -1, right = -1;
        SD_LocateSound(static_cast<int32_t>(x), static_cast<int32_t>(y), &left, &right);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.rightAttn);
    }
}

// Distances reach about 44 tiles in the map corners, well past the point where attenuation stops
// at 8.
TEST(Panning, EveryPointGivesALegalPair)
{
    eyex = 32 * TILE;
    eyey = 32 * TILE;
    for (int angle = 0; angle < 360; angle += 15) {
        eyecos = static_cast<int32_t>(std::lround(std::cos(angle * M_PI / 180) * TILE));
        eyesin = static_cast<int32_t>(std::lround(std::sin(angle * M_PI / 180) * TILE));
        for (int ty = 0; ty < 64; ty += 3)
            for (int tx = 0; tx < 64; tx += 3) {
                int left, right;
                SD_LocateSound(tx * TILE + TILE / 2, ty * TILE + TILE / 2, &left, &right);
                ASSERT_GE(left, 0);
                ASSERT_LE(left, 8);
                ASSERT_GE(right, 0);
                ASSERT_LE(right, 8);
            }
    }
}

} // namespace
