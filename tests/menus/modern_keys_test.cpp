// A player used to today's games: "Modern keys" chosen in the Control menu, then the first level
// played with them, every key an SDL event and the mouse read where the player holds it; and the
// choice kept across a restart, through the configuration and the settings file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "frame/config.h"
#include "frame/settings.h"
#include "game/control_presets.h"
#include "game/doors_statics.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/settings_menus.h"
#include "support/fake_devices.h"
#include "support/key_script.h"
#include "support/panel_fixture.h"
#include "support/play_legs.h"
#include "support/temp_dir.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// Where the player stood and faced as each leg of play ended.
struct spot {
    int32_t x, y, facing;
};
std::vector<spot> reached;

void NoteSpot(size_t)
{
    reached.push_back({player->posX, player->posY, player->facing});
}

class ModernKeys : public Panel {
protected:
    void SetUp() override
    {
        Panel::SetUp();
        speed = mousespeed;
        mousespeed = 5;
    }
    void TearDown() override
    {
        UseClassicControls();
        mousespeed = speed;
        inLevel = false;
        MN_SetGameInProgress(false);
        usemouse = false;
        Panel::TearDown();
    }
    int32_t speed;
};

TEST_F(ModernKeys, ChosenInTheControlMenuTheyWalkStrafeTurnAndOpen)
{
    StartGame();
    newGameStarted = false;
    // The first level's start: the middle of tile (34, 38), facing east, a door in the east wall
    // at (39, 37).
    ASSERT_EQ(player->posX, 34 * 0x10000 + 0x8000);
    ASSERT_EQ(player->posY, 38 * 0x10000 + 0x8000);
    ASSERT_EQ(player->facing, 0);
    ASSERT_TRUE(tilegrid[39][37] & 0x80);
    const int32_t door = tilegrid[39][37] & 0x7F;

    // Escape on the question leaves everything as it was; yes puts the modern keys in.
    controlsinfo.position = CONTROL_MODERN;
    UseScript(Taps({SDLK_RETURN, SDLK_ESCAPE, SDLK_RETURN, SDLK_y, SDLK_ESCAPE}));
    MN_Open(SDLK_F6);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(moveKeys[MOVE_FORWARD], SDLK_w);
    EXPECT_EQ(keyBindings[BUTTON_STRAFELEFT], SDLK_a);
    EXPECT_EQ(keyBindings[BUTTON_USE], SDLK_e);

    // A step is 35 controller units a tic, 5250 of a tile's 65536 a pass of one tic; the mouse
    // 40 pixels right turns 40 * 10 / (13 - 5) = 50 units, 2.5 degrees a pass.
    constexpr int32_t STEP = 5250;
    const int32_t x0 = player->posX, y0 = player->posY;
    const struct {
        const char *name;
        leg play;
        spot expected;  // x -1: stopped by the door
    } legs[] = {
        // The panel left the screen faded out: fading it in takes the time of the longest pass.
        {"the screen fades in", {2, {}}, {x0, y0, 0}},
        {"W walks forward", {10, {SDLK_w}}, {x0 + 10 * STEP, y0, 0}},
        {"A strafes left", {24, {SDLK_a}}, {x0 + 10 * STEP, y0 - 24 * STEP, 0}},
        {"D strafes right", {10, {SDLK_d}}, {x0 + 10 * STEP, y0 - 14 * STEP, 0}},
        {"W up to the door", {40, {SDLK_w}}, {-1, y0 - 14 * STEP, 0}},
        {"E opens it", {2, {SDLK_e}}, {-1, y0 - 14 * STEP, 0}},
        {"the mouse turns right", {4, {}, 40}, {-1, y0 - 14 * STEP, 350}},
    };
    std::vector<leg> play;
    for (const auto &l : legs)
        play.push_back(l.play);
    reached.clear();
    PlayLegs(play, LEVEL_WARPED, nullptr, NoteSpot);

    ASSERT_EQ(reached.size(), std::size(legs));
    for (size_t i = 0; i < reached.size(); i++) {
        SCOPED_TRACE(legs[i].name);
        if (legs[i].expected.x >= 0) {
            EXPECT_EQ(reached[i].x, legs[i].expected.x);
        }
        EXPECT_EQ(reached[i].y, legs[i].expected.y);
        EXPECT_EQ(reached[i].facing, legs[i].expected.facing);
    }
    EXPECT_EQ(reached[4].x >> 16, 38) << "up against the door";
    EXPECT_EQ(doorlist[door].doorAction, DOOR_OPENING);
}

TEST_F(ModernKeys, TheChoiceSurvivesARestart)
{
    char saved[sizeof configDir];
    std::strcpy(saved, configDir);
    std::snprintf(configDir, sizeof configDir, "%s", MakeTempDir().c_str());
    LoadSettings();

    controlsinfo.position = CONTROL_MODERN;
    UseScript(Taps({SDLK_RETURN, SDLK_y, SDLK_ESCAPE}));
    MN_Open(SDLK_F6);
    int32_t keys[NUMBUTTONS], moves[NUMMOVEKEYS];
    std::memcpy(keys, keyBindings, sizeof keys);
    std::memcpy(moves, moveKeys, sizeof moves);
    const int32_t second = secondUseKey;
    ASSERT_EQ(second, SDLK_SPACE);
    char why[300] = "";
    ASSERT_TRUE(SaveConfig(why, sizeof why)) << why;
    ASSERT_TRUE(SaveSettings(why, sizeof why)) << why;

    UseClassicControls();
    ASSERT_EQ(secondUseKey, 0);
    LoadConfig();
    LoadSettings();
    EXPECT_EQ(std::memcmp(keys, keyBindings, sizeof keys), 0) << "the strafe, turn and walk keys too";
    EXPECT_EQ(std::memcmp(moves, moveKeys, sizeof moves), 0);
    EXPECT_EQ(secondUseKey, SDLK_SPACE);

    // "Classic keys" puts the compiled-in ones back, which the next start reads.
    controlsinfo.position = CONTROL_CLASSIC;
    UseScript(Taps({SDLK_RETURN, SDLK_y, SDLK_ESCAPE}));
    MN_Open(SDLK_F6);
    EXPECT_EQ(moveKeys[MOVE_FORWARD], SDLK_UP);
    EXPECT_EQ(keyBindings[BUTTON_STRAFELEFT], 0);
    EXPECT_EQ(secondUseKey, 0);

    std::strcpy(configDir, saved);
    LoadSettings();
}

}  // namespace
