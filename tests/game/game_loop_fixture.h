// The fixture the game-loop and demo tests share: the real start-up on the forged full data set,
// headless under virtual time, with no screens between levels; each test leaves the controls, the
// hooks and the demo buffer as it found them.
#pragma once

#include <gtest/gtest.h>

#include "game/demos.h"
#include "game/game_loop.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "platform/clock.h"
#include "render/projection.h"
#include "support/fake_devices.h"
#include "support/forged_data.h"
#include "world/gamerec.h"

class GameLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeDevicesInstall();
        PF_UseVirtualTime(5000);
        ASSERT_NO_FATAL_FAILURE(StartProgramOnce());
        ApplyViewSize(20);
        IN_ResetKeys();
        gamescreens = gamescreenhooks{};
    }
    void TearDown() override
    {
        playkeys.checkCombos = nullptr;
        gamescreens = gamescreenhooks{};
        fake.onWait = nullptr;
        demoRecording = demoPlaying = false;
        FreeDemoBuffer();
        IN_ResetKeys();
        PF_UseRealTime();
    }
};
