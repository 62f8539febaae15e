// The built-in demos of the one-episode edition, played headless under virtual time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "frame/bk_main.h"
#include "game/bk_game.h"
#include "game/bk_loop.h"
#include "game/bk_play.h"
#include "platform/pf_clock.h"
#include "support/fake_devices.h"

// Plays each of four built-in demos twice in one process and expects the same digest of the game
// state both times. Start-up runs inside the data folder, and the working directory is put back
// before the first demo.
TEST(GameLoopShare, BuiltInDemosReplayAlike)
{
    FakeDevicesInstall();
    PF_UseVirtualTime(5000);
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    ASSERT_EQ(chdir(BRAKMOOR_BUILD_DIR "/data/bk1-share"), 0);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    runFullScreen = false;
    skipIntro = true;
    screenWidth = 320;
    screenHeight = 200;
    screenDepth = 8;
    DetectDataSet();
    StartupSystem();
    atexit(ShutdownSystem);
    ASSERT_EQ(chdir(cwd), 0);

    for (int n = 0; n < 4; n++) {
        SCOPED_TRACE(n);
        uint64_t digests[2];
        for (uint64_t &digest : digests) {
            PlayDemoGame(n);
            EXPECT_NE(levelend, LEVEL_ABORTED);
            digest = GameStateDigest();
        }
        EXPECT_EQ(digests[0], digests[1]);
        const int32_t levelTics = gamerec.levelTics;
        // More than 400 tics must have passed, so two runs that both stop at the start can't count
        // as alike.
        EXPECT_GT(levelTics, 4 * 100);
    }
    PF_UseRealTime();
}
