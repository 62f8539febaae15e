// The screens drawn in the 320 x 200 design on a widescreen: each the design's own picture at a
// whole scale, in the middle of the screen, the rest in its edge colour; in play the status bar
// at the bottom, centred, between the border's colour. Each screen is drawn at 320 x 200 without
// the setting and at 1920 x 1080 with it, and the two are compared pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "menus/intermission.h"
#include "menus/panel.h"
#include "platform/options.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "support/key_script.h"
#include "support/panel_fixture.h"
#include "support/screen.h"
#include "video/design.h"
#include "video/pictures.h"
#include "video/screen.h"

namespace {

struct drawn {
    int width, height;
    std::vector<uint8_t> pixels;
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class WidescreenScreens : public Panel {
protected:
    void TearDown() override
    {
        Open(320, 200, 0);
        Panel::TearDown();
    }

    static void Open(uint32_t width, uint32_t height, int32_t wide)
    {
        OpenTestScreen(width, height, 8);
        widescreen = wide;
        ApplyViewSize(viewsizenum);
    }

    // What `paint` leaves in the draw buffer once presented.
    static drawn Draw(uint32_t width, uint32_t height, int32_t wide, const std::function<void()> &paint)
    {
        Open(width, height, wide);
        VL_FillScreen(3);
        paint();
        VH_Present();
        drawn d{static_cast<int>(width), static_cast<int>(height), {}};
        const uint8_t *p = VL_LockDrawBuffer();
        for (uint32_t y = 0; y < height; y++)
            d.pixels.insert(d.pixels.end(), p + y * drawPitch, p + y * drawPitch + width);
        VL_UnlockDrawBuffer();
        return d;
    }
};

TEST_F(WidescreenScreens, DesignScreensStandWholeInTheMiddle)
{
    const struct {
        const char *name;
        std::function<void()> paint;
    } screens[] = {
        {"main menu", [] { MN_PaintMain(); }},
        {"message box", [] {
             MN_PaintMain();
             MN_MessageBox("Thinking...");
         }},
        {"score table", [] { DrawScoreTable(); }},
    };
    MN_Begin();
    for (const auto &screen : screens) {
        SCOPED_TRACE(screen.name);
        const drawn design = Draw(320, 200, 0, screen.paint);
        const drawn wide = Draw(1920, 1080, 1, screen.paint);
        // Five screen pixels to a design pixel, whole, from (160, 40): what the height allows.
        const int s = 5, left = 160, top = 40;
        int wrong = 0;
        for (int y = 0; y < 200 * s; y++)
            for (int x = 0; x < 320 * s; x++)
                wrong += wide.At(left + x, top + y) != design.At(x / s, y / s);
        EXPECT_EQ(wrong, 0) << "pixels of the design that differ";
        const uint8_t edge = design.At(0, 199);
        int around = 0;
        for (int y = 0; y < 1080; y++)
            for (int x = 0; x < 1920; x++)
                if (x < left || x >= left + 320 * s || y < top || y >= top + 200 * s)
                    around += wide.At(x, y) != edge;
        EXPECT_EQ(around, 0) << "pixels around the design not in its edge colour";
    }
    MN_End();
}

// In play the screen is the play screen's own: the bar's picture centred at the bottom between
// the border's colour, the view above it across the whole width.
TEST_F(WidescreenScreens, ThePlayScreenCentresTheStatusBar)
{
    StartGame();
    const int32_t size = viewsizenum;
    viewsizenum = 20;
    auto paint = [] { DrawGameScreen(); };
    const drawn design = Draw(320, 200, 0, paint);
    const drawn wide = Draw(1920, 1080, 1, paint);
    const int s = 5, left = 160, barTop = 1080 - 40 * s;
    int wrong = 0, beside = 0;
    for (int y = 0; y < 40 * s; y++) {
        for (int x = 0; x < 320 * s; x++)
            wrong += wide.At(left + x, barTop + y) != design.At(x / s, 160 + y / s);
        // The top row is the lit line under the view, which spans the screen.
        const uint8_t colour = y < s ? static_cast<uint8_t>(bordercolor - 2) : bordercolor;
        for (int x = 0; x < left; x++)
            beside += (wide.At(x, barTop + y) != colour) + (wide.At(1919 - x, barTop + y) != colour);
    }
    EXPECT_EQ(wrong, 0) << "pixels of the bar that differ";
    EXPECT_EQ(beside, 0) << "pixels beside the bar not in the border's colour";
    EXPECT_EQ(viewcols, 1920);
    EXPECT_EQ(viewrows, barTop);
    viewsizenum = size;
    MN_SetGameInProgress(false);
}

// The view-size chooser switches the widescreen with W where the screen is wider than the design's
// 16:10 or the widescreen is on, and the choice is taken with the size: Return keeps it, Escape
// puts the old one back.
TEST_F(WidescreenScreens, TheViewSizeChooserSwitchesTheWidescreen)
{
    const struct {
        const char *name;
        uint32_t width, height;
        int32_t from;
        int key;
        int32_t expected;
    } cases[] = {
        {"off", 1920, 1080, 1, SDLK_RETURN, 0},
        {"on", 1920, 1080, 0, SDLK_RETURN, 1},
        {"cancelled", 1920, 1080, 1, SDLK_ESCAPE, 1},
        {"not offered at 4:3", 640, 480, 0, SDLK_RETURN, 0},
        {"not offered at 16:10", 640, 400, 0, SDLK_RETURN, 0},
        {"off at 16:10", 640, 400, 1, SDLK_RETURN, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.width, c.height, c.from);
        IN_ResetKeys();
        UseScript(Taps({SDLK_w, c.key}));
        MN_Open(SDLK_F5);
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(widescreen, c.expected);
        // The view's tables follow the choice.
        if (c.width == 1920) {
            EXPECT_EQ(sightcols < viewcols, c.expected == 1);
        }
    }
}

}  // namespace
