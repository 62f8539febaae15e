// The project's levels set up by the game itself at every difficulty: what the engine places
// agrees with what the validator and the path search read from the planes, and no level runs
// into one of the engine's limits.
#include <gtest/gtest.h>

#include "game/level_setup.h"
#include "levels/compile.h"
#include "platform/clock.h"
#include "sound/sound_manager.h"
#include "support/testdata.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// What one level should hold as read from its planes alone, without help from the engine. kills
// has one entry per difficulty, 0 to 3, because the number of actors placed depends on it; the
// other fields are the same at every difficulty.
struct Expected {
    int kills[4], secrets, treasure, doors, statics, startX, startY;
};

Expected Count(const LvLevel &lv)
{
    Expected e{};
    for (int i = 0; i < LV_TILES; i++) {
        int c0 = lv.plane[0][i], c1 = lv.plane[1][i];
        ActorCode a = ActorCodeOf(c1);
        // A guard with minDifficulty 2 adds one to kills[2] and kills[3] only, while a boss or
        // ghost adds one to all four entries.
        for (int d = 0; d < 4; d++)
            e.kills[d] += ((a.cls == ACTOR_STANDING || a.cls == ACTOR_PATROL) && a.minDifficulty <= d) ||
                          a.cls == ACTOR_BOSS || a.cls == ACTOR_GHOST;
        e.secrets += c1 == CODE_PUSHWALL;
        e.doors += IsDoorCode(c0);
        if (IsStaticCode(c1)) {
            e.statics++;
            e.treasure += StaticKindOf(c1 - CODE_STATIC_FIRST) == STATIC_KIND_TREASURE;
        }
        if (c1 >= CODE_START_FIRST && c1 < CODE_START_FIRST + 4) {
            e.startX = i % LV_SIZE;
            e.startY = i / LV_SIZE;
        }
    }
    return e;
}

TEST(ProjectLevelsInTheGame, SetUpAtEveryDifficultyAsTheirPlanesSay)
{
    PF_UseVirtualTime(0);
    digimode = 0;
    for (int e = 1; e <= LV_EPISODES; e++)
        for (int n = 1; n <= LV_PER_EPISODE; n++) {
            LvLevel lv;
            std::string error;
            ASSERT_TRUE(LV_LoadLevel(LV_SourceDir(), e, n, &lv, &error)) << error;
            // Ten slots per episode, so episode 2 level 3 goes to slot 12.
            const int slot = (e - 1) * 10 + n - 1;
            UseTestMap(slot, lv.plane[0], lv.plane[1]);
            Expected want = Count(lv);
            for (int16_t difficulty = DIFF_BABY; difficulty <= DIFF_HARD; difficulty++) {
                SCOPED_TRACE(testing::Message() << LV_LevelLabel(lv) << " difficulty " << difficulty);
                // The game counts episodes and levels from 0 where e and n count from 1: episode 2
                // level 3 is started as episode 1, level index 2.
                StartNewGame(difficulty, int16_t(e - 1));
                gamerec.levelIndex = int16_t(n - 1);
                loadingSavedGame = demoRecording = demoPlaying = false;
                SetupLevel();
                EXPECT_EQ(gamerec.killsTotal, want.kills[difficulty]);
                EXPECT_EQ(gamerec.secretsTotal, want.secrets);
                EXPECT_EQ(gamerec.treasureTotal, want.treasure);
                EXPECT_EQ(doorcount, want.doors);
                // The difference of the two pointers is a number of list entries, not of bytes.
                EXPECT_EQ(laststatobj - statlist, want.statics);
                // An assertion rather than an expectation, since the lines below dereference
                // player.
                ASSERT_NE(player, nullptr);
                EXPECT_EQ(player->cellX, want.startX);
                EXPECT_EQ(player->cellY, want.startY);
                // tilegrid is indexed by column and then row, whereas the planes store tile (x, y)
                // at y * LV_SIZE + x.
                EXPECT_EQ(tilegrid[want.startX][want.startY], 0) << "the player starts on open floor";
            }
        }
    PF_UseRealTime();
}

}  // namespace
