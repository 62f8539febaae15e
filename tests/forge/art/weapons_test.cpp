// The player's weapons as the player sees them: every frame of every weapon, forged as the data
// set holds it and laid over the view by the renderer's own DrawWeapon at the view sizes a player
// can choose on small and large screens, widescreens among them, leaves the middle of the view
// clear around the aim point, points at it from just below, flashes right under it on its column,
// stands centred, and keeps its size against the view's height.
//
// The clear window is the strip in which a shot finds its target, from the top of the view down
// to a little below the horizon. A hit-scan weapon takes the nearest actor whose centre column
// lies within aimwindow of viewmidx, and every actor's sprite is centred on the horizon, so the
// middle of anything the player can hit lies in that strip; the margin of 3/64 of the view's
// height below the horizon keeps the middle of a near target's body and the whole upper body of
// a far one in sight as well, and leaves the weapon the rest of the view's lower part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "art/paint.h"
#include "art/providers.h"
#include "formats/pagefile.h"
#include "game/level_setup.h"
#include "platform/options.h"
#include "render/projection.h"
#include "render/raycast.h"
#include "render/sprites.h"
#include "resources/pagefile.h"
#include "support/status_screen.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

constexpr int WEAPONS = 4, POSES = 5;

// The frames that fire: the pistol's pose 2, the machine gun's and the chain gun's poses 2 and 3.
bool Fires(int weapon, int pose) { return weapon == 1 ? pose == 2 : weapon >= 2 && (pose == 2 || pose == 3); }

// Each weapon sprite's page as the forge writes it, and the colour its page leaves transparent.
struct WeaponPage {
    FgBytes bytes;
    uint8_t transparent;
};

const std::vector<WeaponPage> &WeaponPages() {
    static const std::vector<WeaponPage> pages = [] {
        std::vector<FgSprite> sprites;
        ART_ProvideSprites(FgSet{"bk6", 6, false}, sprites);
        std::vector<WeaponPage> out;
        for (int n = 0; n < WEAPONS * POSES; n++) {
            const FgSprite &s = sprites.at(size_t(WEAPONSHAPES[0] + n));
            out.push_back({FG_EncodeSprite(s), s.transparent});
        }
        return out;
    }();
    return pages;
}

// The palette colours of fire: the orange and gold ramps, which the weapons keep for the flash.
const std::set<uint8_t> &FireColours() {
    static const std::set<uint8_t> fire = [] {
        std::set<uint8_t> f;
        for (int i = 0; i <= 64; i++) {
            f.insert(RampColour(RAMP_ORANGE, i / 64.0f));
            f.insert(RampColour(RAMP_GOLD, i / 64.0f));
        }
        return f;
    }();
    return fire;
}

struct View {
    uint32_t width, height;  // the screen
    int32_t size;            // the view size chosen in the menu, 4..21
    int32_t wide = 0;        // the widescreen setting
};

std::string ViewName(const testing::TestParamInfo<View> &info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_size" +
           std::to_string(info.param.size) + (info.param.wide ? "_wide" : "");
}

std::vector<View> Views() {
    std::vector<View> v;
    for (int32_t n = 4; n <= 21; n++) v.push_back({320, 200, n});
    for (int32_t n : {5, 10, 15, 19, 20, 21}) v.push_back({640, 400, n});
    for (int32_t n : {12, 19, 20, 21}) v.push_back({1920, 1200, n});
    for (int32_t n : {5, 12, 19, 20, 21}) v.push_back({1920, 1080, n, 1});
    for (int32_t n : {19, 20, 21}) v.push_back({1280, 720, n, 1});
    for (int32_t n : {20, 21}) v.push_back({2560, 1080, n, 1});
    for (int32_t n : {20, 21}) v.push_back({3440, 1440, n, 1});
    for (int32_t n : {20, 21}) v.push_back({3840, 1080, n, 1});
    return v;
}

// What one weapon frame puts on the view, in screen pixels.
struct Frame {
    int drawn = 0, inWindow = 0, fire = 0;
    double sumX = 0, fireSumX = 0;
    int32_t stripTop = INT32_MAX, fireTop = INT32_MAX, top = INT32_MAX, left = INT32_MAX, right = -1;
};

class WeaponOverView : public testing::TestWithParam<View> {
protected:
    std::optional<TestScreen> screen;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t *> ptrs;
    std::vector<uint8_t> data;
    uint32_t savedCount = pagecount, savedStart = spritestartpage;
    uint8_t **savedPtrs = pageptrs;
    int32_t savedWide = widescreen;

    void Open(const View &v) {
        screen.reset();
        screen.emplace(v.width, v.height);
        widescreen = v.wide;
        ApplyViewSize(v.size);
        pixels.resize(size_t(viewcols) * size_t(viewrows));
        viewbase = pixels.data();
        viewpitch = uint32_t(viewcols);
    }

    void SetUp() override {
        Open(GetParam());
        // The page file holds the weapon sprites at their numbers; every other page is empty.
        std::vector<size_t> offsets;
        for (int n = 0; n < WEAPONSHAPES[0]; n++) offsets.push_back(0);
        for (const WeaponPage &p : WeaponPages()) {
            offsets.push_back(data.size());
            data.insert(data.end(), p.bytes.begin(), p.bytes.end());
        }
        offsets.push_back(data.size());
        for (size_t o : offsets) ptrs.push_back(data.data() + o);
        pagecount = uint32_t(offsets.size() - 1);
        spritestartpage = 0;
        pageptrs = ptrs.data();
        gamerec = {};
        demoRecording = demoPlaying = false;
    }
    void TearDown() override {
        pagecount = savedCount;
        spritestartpage = savedStart;
        pageptrs = savedPtrs;
        viewbase = nullptr;
        gamerec = {};
        widescreen = savedWide;
    }

    // The horizon's row, and the first row below the clear window.
    int32_t Horizon() const { return viewrows / 2; }
    int32_t WindowEnd() const { return viewrows / 2 + viewrows * 3 / 64; }
    // One of the sprite's pixels in screen pixels, the unit of the tolerances below.
    double SpritePixel() const { return viewrows / 64.0; }
    bool InStrip(int32_t x) const { return std::abs(x - viewmidx) < aimwindow; }

    Frame Draw(int weapon, int pose) {
        const WeaponPage &page = WeaponPages()[size_t(weapon * POSES + pose)];
        std::fill(pixels.begin(), pixels.end(), page.transparent);
        gamerec.weapon = weapon;
        gamerec.weaponPose = int16_t(pose);
        DrawWeapon();
        Frame f;
        for (int32_t y = 0; y < viewrows; y++)
            for (int32_t x = 0; x < viewcols; x++) {
                const uint8_t c = pixels[size_t(y) * size_t(viewcols) + size_t(x)];
                if (c == page.transparent) continue;
                f.drawn++;
                f.sumX += x;
                f.top = std::min(f.top, y);
                f.left = std::min(f.left, x);
                f.right = std::max(f.right, x);
                if (InStrip(x) && y < WindowEnd()) f.inWindow++;
                if (InStrip(x) && y < f.stripTop) f.stripTop = y;
                if (FireColours().count(c)) {
                    f.fire++;
                    f.fireSumX += x;
                    if (y < f.fireTop) f.fireTop = y;
                }
            }
        return f;
    }

    std::string Where(int weapon, int pose) const {
        return "weapon " + std::to_string(weapon) + " pose " + std::to_string(pose) + " in a view of " +
               std::to_string(viewcols) + " x " + std::to_string(viewrows);
    }
};

TEST_P(WeaponOverView, LeavesTheMiddleClearAndPointsAtTheAimPointFromJustBelow) {
    for (int w = 0; w < WEAPONS; w++)
        for (int p = 0; p < POSES; p++) {
            const Frame f = Draw(w, p);
            ASSERT_GT(f.drawn, 0) << Where(w, p);
            EXPECT_EQ(f.inWindow, 0) << Where(w, p) << ": pixels in the window a shot finds its target in";
            if (p == 0) {
                EXPECT_LE(f.stripTop, WindowEnd() + viewrows / 16)
                    << Where(w, p) << ": at rest the muzzle or the blade's tip reaches up to just under the aim point";
            }
        }
}

TEST_P(WeaponOverView, FlashesRightUnderTheAimPointOnItsColumnAndOnlyWhenItFires) {
    for (int w = 0; w < WEAPONS; w++)
        for (int p = 0; p < POSES; p++) {
            const Frame f = Draw(w, p);
            if (!Fires(w, p)) {
                EXPECT_EQ(f.fire, 0) << Where(w, p) << ": the colours of fire belong to the flash";
                continue;
            }
            ASSERT_GT(f.fire, 0) << Where(w, p) << ": no flash";
            EXPECT_NEAR(f.fireSumX / f.fire, viewmidx, SpritePixel() + 1) << Where(w, p) << ": the flash's centre";
            EXPECT_LE(f.fireTop, WindowEnd() + viewrows / 16) << Where(w, p) << ": the flash's top, aim row " << Horizon();
        }
}

TEST_P(WeaponOverView, StandsCentredInTheView) {
    const double middle = (viewcols - 1) / 2.0;
    for (int w = 0; w < WEAPONS; w++)
        for (int p = 0; p < POSES; p++) {
            const Frame f = Draw(w, p);
            ASSERT_GT(f.drawn, 0) << Where(w, p);
            EXPECT_NEAR(f.sumX / f.drawn, middle, 1.5 * SpritePixel() + 1) << Where(w, p) << ": the silhouette's centre";
        }
}

// However wide the view, the weapon is the same part of its height and as wide as it is on the
// design's full-screen view: a sprite pixel is square and viewrows / 64 pixels large everywhere.
TEST_P(WeaponOverView, KeepsItsSizeAgainstTheViewsHeight) {
    std::vector<Frame> frames;
    for (int w = 0; w < WEAPONS; w++)
        for (int p = 0; p < POSES; p++) frames.push_back(Draw(w, p));
    const double rows = viewrows;
    Open({640, 400, 21});
    for (int w = 0; w < WEAPONS; w++)
        for (int p = 0; p < POSES; p++) {
            const Frame &f = frames[size_t(w * POSES + p)];
            const Frame design = Draw(w, p);
            EXPECT_NEAR((rows - f.top) / rows, (viewrows - design.top) / double(viewrows), 2.0 / 64) << Where(w, p);
            EXPECT_NEAR((f.right - f.left + 1) / rows, (design.right - design.left + 1) / double(viewrows), 2.0 / 64)
                << Where(w, p);
        }
}

INSTANTIATE_TEST_SUITE_P(Views, WeaponOverView, testing::ValuesIn(Views()), ViewName);

}  // namespace
