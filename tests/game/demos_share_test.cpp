// The built-in demos of the one-episode edition, played headless under virtual time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "game/demos.h"
#include "game/play_loop.h"
#include "platform/clock.h"
#include "support/fake_devices.h"
#include "support/forged_data.h"
#include "world/gamerec.h"
#include "world/level.h"

// Plays each of the four demos twice in a row within one process and compares digests of the end
// state, so anything the first run leaves behind that alters the second shows up as a mismatch.
TEST(GameLoopShare, BuiltInDemosReplayAlike)
{
    FakeDevicesInstall();
    PF_UseVirtualTime(5000);
    ASSERT_NO_FATAL_FAILURE(StartProgramOnce("bk1-share"));

    for (int n = 0; n < 4; n++) {
        SCOPED_TRACE(n);
        uint64_t digests[2];
        for (uint64_t &digest : digests) {
            PlayDemoGame(n);
            EXPECT_NE(levelend, LEVEL_ABORTED);
            digest = GameStateDigest();
        }
        EXPECT_EQ(digests[0], digests[1]);
        // Two runs that both stopped at once would also match, so the second run must have lasted
        // more than 400 tics.
        const int32_t levelTics = gamerec.levelTics;
        EXPECT_GT(levelTics, 4 * 100);
    }
    PF_UseRealTime();
}
