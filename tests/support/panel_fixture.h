// The control panel's tests: the whole program started headless on the forged full data set under
// virtual time, with the player a script of key presses played on every reading of the mouse.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/options.h"
#include "frame/program.h"
#include "menus/savegame.h"
#include "game/level_setup.h"
#include "game/game_loop.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/game_menus.h"
#include "menus/panel.h"
#include "platform/clock.h"
#include "support/fake_devices.h"
#include "support/forged_data.h"
#include "support/key_script.h"
#include "video/screen.h"
#include "world/gamerec.h"

// Opens the controls menu with F6, chooses the entry and then the binding editor's row its cursors
// stand on, plays `edit` on the row and backs out of the row, the editor and the menu; the
// script must have been played to its end.
inline void PlayOnBindingRow(const std::vector<keystep> &edit)
{
    IN_ResetKeys();
    std::vector<keystep> steps = Taps({SDLK_RETURN, SDLK_RETURN});
    Then(steps, edit);
    Then(steps, Taps({SDLK_ESCAPE, SDLK_ESCAPE, SDLK_ESCAPE}));
    UseScript(steps);
    MN_Open(SDLK_F6);
    EXPECT_TRUE(ScriptDone());
}

// Whether the draw buffer shows the control panel's backdrop at the design position.
inline bool ShowsBackdrop(int x, int y)
{
    return VL_GetPixel(x * static_cast<int>(scaleFactor), y * static_cast<int>(scaleFactor)) == 41;
}

class Panel : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeDevicesInstall();
        PF_UseVirtualTime(5000);
        ASSERT_NO_FATAL_FAILURE(StartProgramOnce());
        PlayScriptOnMouse();
        IN_ResetKeys();
        mainmenuinfo.position = 0;
        newGameStarted = false;
        inLevel = false;
        skipIntro = false;
        debugMode = false;
        startLevel = -1;
        gamescreens = gamescreenhooks{};
    }
    void TearDown() override
    {
        fake.onMouseRead = nullptr;
        fake.onWait = nullptr;
        fake.onJoystickRead = nullptr;
        InstallGameHooks();
        IN_ResetKeys();
        newGameStarted = false;
        PF_UseRealTime();
    }
    // A new game on its first level, as the play loop holds it.
    static void StartGame()
    {
        StartNewGame(DIFF_HARD, 0);
        SetupLevel();
        inLevel = true;
        MN_SetGameInProgress(true);
    }
};

// The slot menus against saved games in a temporary directory of their own.
class Slots : public Panel {
protected:
    void SetUp() override
    {
        Panel::SetUp();
        std::strcpy(savedConfigDir, configDir);
        char tmpl[] = "/tmp/bk-slots-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        std::snprintf(configDir, sizeof configDir, "%s", tmpl);
        ScanSavedGames();
        slotinfo.position = 0;
    }
    void TearDown() override
    {
        for (int32_t n = 0; n < SAVESLOTS; n++) {
            char path[300];
            SaveSlotPath(n, path, sizeof path);
            std::remove(path);
        }
        rmdir(configDir);
        std::strcpy(configDir, savedConfigDir);
        ScanSavedGames();
        loadingSavedGame = false;
        MN_SetGameInProgress(false);
        Panel::TearDown();
    }
    char savedConfigDir[256];
};
