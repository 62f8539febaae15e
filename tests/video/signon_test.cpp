#include <gtest/gtest.h>

#include "frame/options.h"
#include "frame/program.h"
#include "input/input_manager.h"
#include "sound/sound_manager.h"
#include "support/child_run.h"
#include "support/screen.h"
#include "support/test_font.h"
#include "video/signon.h"
#include "video/text_window.h"
#include "video/pictures.h"
#include "video/screen.h"

#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// Opens a 640 x 400 screen (scaleFactor 2) and draws the sign-on picture as start-up does;
// returns the picture in pixel order.
std::vector<uint8_t> DrawSignon()
{
    OpenTestScreen(640, 400, 8);
    BuildSignonPicture();
    std::vector<uint8_t> pixels(signon, signon + sizeof signon);
    VH_MakePlanar();
    VL_MemToScreenScaledCoord(signon, SIGNON_WIDTH, SIGNON_HEIGHT, 0, 0);
    InstallTestFont(0);
    curfont = 0;
    return pixels;
}

TEST(Signon, PlanarPictureDrawsBackAsThePixelOrderOriginal)
{
    std::vector<uint8_t> pixels = DrawSignon();
    for (int y = 0; y < SIGNON_HEIGHT; y++)
        for (int x = 0; x < SIGNON_WIDTH; x++) {
            ASSERT_EQ(VL_GetPixel(2 * x, 2 * y), pixels[y * SIGNON_WIDTH + x]) << x << "," << y;
            ASSERT_EQ(VL_GetPixel(2 * x + 1, 2 * y + 1), pixels[y * SIGNON_WIDTH + x]) << x << "," << y;
        }
    // The card is a picture, not a flat fill: it uses a good number of colours.
    bool used[256] = {};
    int colours = 0;
    for (uint8_t p : pixels)
        colours += !used[p] ? (used[p] = true) : 0;
    EXPECT_GE(colours, 12);
}

const int LIGHT_ROWS[4] = {82, 105, 128, 151};

TEST(Signon, LightsShowTheDevicesFound)
{
    const struct {
        bool mouse, joy, adlib, digi;
        bool lit[4];  // mouse, joystick, FM synthesis only, digitized sound
    } CASES[] = {
        {false, false, false, false, {false, false, false, false}},
        {true, false, false, false, {true, false, false, false}},
        {false, true, false, false, {false, true, false, false}},
        {false, false, true, false, {false, false, true, false}},
        {false, false, true, true, {false, false, false, true}},
        {true, true, true, true, {true, true, false, true}},
    };
    for (const auto &c : CASES) {
        std::vector<uint8_t> pixels = DrawSignon();
        mouseavailable = c.mouse;
        joystick = c.joy ? reinterpret_cast<SDL_Joystick *>(&pixels) : nullptr;
        adlibavailable = c.adlib;
        digiavailable = c.digi;
        DrawSignonLights();
        joystick = nullptr;
        for (int i = 0; i < 4; i++) {
            int y = LIGHT_ROWS[i];
            SCOPED_TRACE(y);
            // Corners of the 12 x 2 light, magnified.
            for (auto [x, yy] : {std::pair{164 * 2, y * 2}, std::pair{175 * 2 + 1, y * 2 + 3}}) {
                if (c.lit[i])
                    EXPECT_EQ(VL_GetPixel(x, yy), 14);
                else
                    EXPECT_EQ(VL_GetPixel(x, yy), pixels[(yy / 2) * SIGNON_WIDTH + x / 2]);
            }
            EXPECT_NE(pixels[y * SIGNON_WIDTH + 164], 14) << "an unlit socket must not look lit";
            EXPECT_EQ(VL_GetPixel(176 * 2, y * 2), pixels[y * SIGNON_WIDTH + 176]) << "light wider than 12";
        }
    }
}

TEST(Signon, BarColumnsRunFromColour108AtTheBottomTo99AtTheTop)
{
    DrawSignon();
    DrawSignonLights();
    for (int x : {49, 89, 129})
        for (int bar = 0; bar < 10; bar++) {
            int y = 163 - 8 * bar;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(VL_GetPixel(2 * x, 2 * y), 108 - bar);
            EXPECT_EQ(VL_GetPixel(2 * x + 11, 2 * y + 9), 108 - bar);
            EXPECT_NE(VL_GetPixel(2 * x + 12, 2 * y), 108 - bar);
            EXPECT_NE(VL_GetPixel(2 * x, 2 * y + 10), 108 - bar);
        }
}

TEST(Signon, PromptEndsWithWorkingCentredOnItsLine)
{
    std::vector<uint8_t> pixels = DrawSignon();
    VL_Hlin(0, 390, 640, 200);  // something on the prompt line to be cleared
    skipIntro = true;
    SignonPrompt();
    // "Working..." is 40 design pixels wide in the test font: from x 140, in colour 10 from line
    // 190; the rest of the 300 x 11 line has the top-left pixel's colour.
    uint8_t back = VL_GetPixel(0, 0);
    int ink = 0;
    for (int y = 378; y < 400; y++)
        for (int x = 0; x < 600; x++) {
            uint8_t p = VL_GetPixel(x, y);
            bool inText = x >= 280 && x < 360 && y >= 380 && y < 390;
            if (p == 10) {
                ASSERT_TRUE(inText) << x << "," << y;
                ink++;
            } else {
                ASSERT_EQ(p, back) << x << "," << y;
            }
        }
    EXPECT_EQ(ink, 10 * 3 * 5 * 4);
    EXPECT_EQ(VL_GetPixel(280, 380), 10);
    EXPECT_EQ(VL_GetPixel(600, 390), 200);
    EXPECT_EQ(texty, 190 + TEST_FONT_HEIGHT);
    EXPECT_EQ(inkcolour, 0);
    EXPECT_EQ(papercolour, 15);
}

// The colour where the prompt text starts ("Press a key" is 40 design pixels wide in the test
// font, so from x 140), seen while the prompt waits.
int promptColour = -1;

// SDL's own device calls, except that waiting for an event hands over a key press.
int PressSpace(SDL_Event *event)
{
    promptColour = VL_GetPixel(2 * 140, 2 * 190);
    *event = SDL_Event{};
    event->type = SDL_KEYDOWN;
    event->key.state = SDL_PRESSED;
    event->key.keysym.sym = SDLK_SPACE;
    return 1;
}
const in_devicecalls KEY_WHILE_WAITING = {
    SDL_NumJoysticks,  SDL_JoystickOpen, SDL_JoystickNumButtons, SDL_JoystickNumHats,
    SDL_JoystickUpdate, SDL_JoystickGetAxis, SDL_JoystickGetButton, SDL_JoystickGetHat,
    SDL_JoystickClose, SDL_GetMouseState, SDL_WarpMouse,          PressSpace,
};

TEST(Signon, PromptWaitsForAKeyUnlessSkipped)
{
    DrawSignon();
    ChildResult r = RunInChild([] {
        alarm(5);  // a wait that never ends fails the case instead of hanging the suite
        IN_UseDevices(&KEY_WHILE_WAITING);
        skipIntro = false;
        SignonPrompt();
        printf("returned on key %d, prompt colour %d", lastkey, promptColour);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "returned on key 32, prompt colour 14");
}

}  // namespace
