// What the play loop makes of the controls beyond the classic ones: the strafe actions, always
// run, the mouse's walking, the turn and walk buttons from any device and the second open key; and
// that a strafe action moves the player exactly as the strafe button with a turn does. On the
// forged full data set, started headless under virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/control_presets.h"
#include "game/demos.h"
#include "game/level_setup.h"
#include "game/play_loop.h"
#include "game_loop_fixture.h"
#include "input/input_manager.h"
#include "platform/options.h"
#include "support/fake_devices.h"
#include "support/play_legs.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

class PlayControls : public GameLoop {
protected:
    void SetUp() override
    {
        GameLoop::SetUp();
        StartNewGame(DIFF_NORMAL, 0);
        gamerec.levelIndex = 0;
        newGameStarted = false;
        SetupLevel();
        mousespeed = 5;
    }
    void TearDown() override
    {
        UseClassicControls();
        usemouse = mousegrabbed = false;
        fake.mouseButtons = 0;
        GameLoop::TearDown();
    }
};

struct controlcase {
    const char *name;
    void (*setup)();          // what differs from the classic controls without the mouse
    std::vector<int> keys;    // held
    int mouseX, mouseY;       // from the screen's middle
    Uint8 mouseButtons;
    bool recording;
    int32_t dx, dy, strafe;   // per tic
    std::vector<int32_t> buttons;  // down, of those looked at
};

const int32_t LOOKEDAT[] = {BUTTON_STRAFE, BUTTON_RUN, BUTTON_USE, BUTTON_STRAFELEFT, BUTTON_STRAFERIGHT};

void StrafeKeys()
{
    keyBindings[BUTTON_STRAFELEFT] = SDLK_a;
    keyBindings[BUTTON_STRAFERIGHT] = SDLK_d;
}
void Mouse()
{
    usemouse = mousegrabbed = true;
}
void MouseWalks()
{
    Mouse();
    mouseMoves = 1;
}

TEST_F(PlayControls, ThePlayLoopReadsThemIntoThePlayerControlRecord)
{
    const controlcase cases[] = {
        {"a strafe key steps sideways and leaves the turn free", StrafeKeys, {SDLK_a, SDLK_LEFT}, 0, 0, 0, false,
         -35, 0, -35, {}},
        {"running, twice as far", StrafeKeys, {SDLK_d, SDLK_LSHIFT}, 0, 0, 0, false, 0, 0, 70, {BUTTON_RUN}},
        {"with the strafe button held it adds to the sideways move", StrafeKeys, {SDLK_d, SDLK_LALT, SDLK_RIGHT}, 0,
         0, 0, false, 70, 0, 0, {BUTTON_STRAFE}},
        {"while a demo is recorded it is the strafe button with a turn, the turn dropped", StrafeKeys,
         {SDLK_a, SDLK_LEFT}, 0, 0, 0, true, -35, 0, 0, {BUTTON_STRAFE}},
        {"a mouse button can strafe", [] { Mouse(); mouseBindings[1] = BUTTON_STRAFERIGHT; }, {}, 0, 0,
         SDL_BUTTON(SDL_BUTTON_RIGHT), false, 0, 0, 35, {}},
        {"with the mouse the arrow keys keep their slower strafe", Mouse, {SDLK_LEFT}, 0, 0, 0, false, 0, 0, 0,
         {BUTTON_STRAFELEFT}},
        {"always run: walking runs", [] { alwaysRun = 1; }, {SDLK_UP}, 0, 0, 0, false, 0, -70, 0, {BUTTON_RUN}},
        {"always run: the run key walks", [] { alwaysRun = 1; }, {SDLK_UP, SDLK_LSHIFT}, 0, 0, 0, false, 0, -35, 0,
         {}},
        {"the mouse turns and does not walk", Mouse, {}, 40, -40, 0, false, 50, 0, 0, {}},
        {"the mouse walking: pushed up it walks forward", MouseWalks, {}, 40, -40, 0, false, 50, -50, 0, {}},
        {"inverted it walks back", [] { MouseWalks(); invertMouse = 1; }, {}, 0, -40, 0, false, 0, 50, 0, {}},
        {"turn and walk keys work without a joystick",
         [] {
             keyBindings[BUTTON_TURNRIGHT] = SDLK_l;
             keyBindings[BUTTON_FORWARD] = SDLK_i;
         },
         {SDLK_l, SDLK_i}, 0, 0, 0, false, 35, -35, 0, {}},
        {"a second key opens", [] { secondUseKey = SDLK_e; }, {SDLK_e}, 0, 0, 0, false, 0, 0, 0, {BUTTON_USE}},
        {"the modern keys", UseModernControls, {SDLK_w, SDLK_a, SDLK_RIGHT, SDLK_SPACE}, 0, 0, 0, false, 35, -35,
         -35, {BUTTON_USE}},
    };
    for (const controlcase &c : cases) {
        SCOPED_TRACE(c.name);
        UseClassicControls();
        usemouse = mousegrabbed = false;
        c.setup();
        fake.mouseX = static_cast<int>(screenWidth / 2) + c.mouseX;
        fake.mouseY = static_cast<int>(screenHeight / 2) + c.mouseY;
        fake.mouseButtons = c.mouseButtons;
        if (c.recording)
            BeginDemoRecording(0);
        IN_ResetKeys();
        for (int key : c.keys)
            PushKey(key, true);
        lasttic = static_cast<int32_t>(TicClock()) - 1;
        ReadPlayerControls();
        if (c.recording) {
            EndDemoRecording();
            FreeDemoBuffer();
        }
        EXPECT_EQ(controlDX, c.dx * frametics);
        EXPECT_EQ(controlDY, c.dy * frametics);
        EXPECT_EQ(controlStrafe, c.strafe * frametics);
        for (int32_t b : LOOKEDAT)
            EXPECT_EQ(buttonsNow[b] != 0, std::count(c.buttons.begin(), c.buttons.end(), b) == 1) << "button " << b;
        for (int key : c.keys)
            PushKey(key, false);
        IN_PumpEvents();
    }
}

// Passes played from the first level's start with keys held and the mouse pushed right of the
// middle; where the player ends up.
struct outcome {
    int32_t x, y, facing;
};
outcome Play(std::vector<int> keys, int mouse, int passes)
{
    SetupLevel();
    PlayLegs({{passes, keys, mouse}}, LEVEL_WARPED);
    return {player->posX, player->posY, player->facing};
}

TEST_F(PlayControls, AStrafeKeyMovesAsTheStrafeButtonWithATurnDoes)
{
    StrafeKeys();
    const outcome classic = Play({SDLK_LALT, SDLK_LEFT}, 0, 20);
    const outcome key = Play({SDLK_a}, 0, 20);
    EXPECT_EQ(key.x, classic.x);
    EXPECT_EQ(key.y, classic.y);
    EXPECT_EQ(key.facing, classic.facing);
    EXPECT_LT(key.y, 38 * 0x10000 + 0x8000) << "facing east, left is north";
    // Up against the room's north wall the two slide and stop alike.
    const outcome classicFar = Play({SDLK_LALT, SDLK_LEFT, SDLK_LSHIFT}, 0, 80);
    const outcome keyFar = Play({SDLK_a, SDLK_LSHIFT}, 0, 80);
    EXPECT_EQ(keyFar.x, classicFar.x);
    EXPECT_EQ(keyFar.y, classicFar.y);
    EXPECT_EQ(keyFar.y >> 16, 34) << "the room's northern row";

    // With the mouse turning at the same time the player both strafes and turns.
    Mouse();
    const outcome turning = Play({SDLK_a}, 40, 20);
    EXPECT_NE(turning.facing, 0);
    EXPECT_LT(turning.y, 38 * 0x10000 + 0x8000);
}

}  // namespace
