// The design's place on a widescreen and the fill around it.
#include "video/design.h"

#include <gtest/gtest.h>

#include "platform/options.h"
#include "support/screen.h"
#include "video/pictures.h"
#include "video/screen.h"

namespace {

class Design : public testing::Test {
protected:
    void TearDown() override
    {
        VL_SurroundDesign(false);
        widescreen = 0;
    }
};

TEST_F(Design, StandsInTheMiddleOnTheGridOfTheStatusBar)
{
    const struct {
        uint32_t width, height;
        int32_t wide;
        int32_t left, top, rows;
    } cases[] = {
        {1920, 1080, 1, 160, 40, 208},
        {1280, 720, 1, 160, 60, 220},
        {2560, 1080, 1, 480, 40, 208},
        // The middle would be 20 rows down; from 26 the grid of 7-pixel squares ends on the last row.
        {3440, 1440, 1, 600, 26, 202},
        // The middle would be 203 columns in; the bar's pieces lie on multiples of 8.
        {1366, 768, 1, 200, 84, 228},
        {1024, 768, 1, 32, 84, 228},
        {640, 400, 1, 0, 0, 200},
        // Without the setting the design keeps the top-left corner, whatever the screen.
        {1920, 1080, 0, 0, 0, 216},
        {640, 480, 0, 0, 0, 240},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.wide ? " widescreen" : ""));
        OpenTestScreen(c.width, c.height, 8);
        widescreen = c.wide;
        const int s = static_cast<int>(scaleFactor);
        EXPECT_EQ(VL_DesignLeft(), c.left);
        EXPECT_EQ(VL_DesignTop(), c.top);
        EXPECT_EQ(VL_DesignHeight(), c.rows);
        EXPECT_EQ(VL_DesignX(10), c.left + 10 * s);
        EXPECT_EQ(VL_DesignY(10), c.top + 10 * s);
        EXPECT_EQ(VL_DesignY(VL_DesignHeight()), static_cast<int>(c.height));
    }
}

// Only a screen that shows the design alone, and only on a widescreen, gets the fill: the colour
// most of the design's edge shows, on every pixel outside it.
TEST_F(Design, TheFillAroundTakesTheEdgeColourOfScreensThatAskForIt)
{
    const struct {
        const char *name;
        int32_t wide;
        bool surround;
        bool filled;
    } cases[] = {
        {"a design screen", 1, true, true},
        {"the play screen", 1, false, false},
        {"without the setting", 0, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenTestScreen(1920, 1080, 8);
        widescreen = c.wide;
        VL_FillScreen(7);
        VH_Bar(0, 0, 320, 200, 41);
        // A picture touching the left edge does not change the colour most of the edge shows.
        VH_Bar(0, 50, 40, 60, 12);
        VL_SurroundDesign(c.surround);
        VH_Present();
        const uint8_t outside = c.filled ? 41 : 7;
        // Outside the design wherever it stands; the last beside the red patch.
        const int points[][2] = {{1919, 1079}, {1919, 0}, {0, 1079}, {1800, 500}, {VL_DesignLeft() - 1, 300}};
        for (const auto &p : points) {
            if (p[0] >= 0) {
                EXPECT_EQ(VL_GetPixel(p[0], p[1]), outside) << p[0] << ", " << p[1];
            }
        }
        EXPECT_EQ(VL_GetPixel(VL_DesignX(0), VL_DesignY(60)), 12);
    }
}

}  // namespace
