// A game saved on each episode's boss level while every enemy hunts, shoots, throws and dies, with
// the projectiles and the smoke in flight, loads again: the loader's checks of which states each
// kind may hold refuse no state that play reaches.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "fuzz/harness.h"
#include "fuzz/play.h"
#include "game/level_setup.h"
#include "game/sight_damage.h"
#include "menus/savegame.h"
#include "support/child_run.h"
#include "video/text_window.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

TEST(BossLevels, GamesSavedInTheFightLoad)
{
    const ChildResult r = RunInChild([] {
        FZ_StartProgram();
        // A game is saved only while the player lives: he stays alive to the end of the passes.
        godMode = 1;
        int32_t projectiles = 0;
        for (int episode = 0; episode < 6; episode++)
            for (int passes : {10, 40, 200}) {
                StartNewGame(DIFF_HARD, episode);
                gamerec.levelIndex = 8;
                SetupLevel();
                FZ_RouseEnemies();
                FZ_PlayPasses(passes);
                for (const objrec *actor = player; actor; actor = actor->nextActor)
                    projectiles += actor->kind == KIND_DART || actor->kind == KIND_ROCKET || actor->kind == KIND_FLAME;
                char *buffer = nullptr;
                size_t size = 0;
                FILE *out = open_memstream(&buffer, &size);
                const bool saved = SaveGameData(out, 0, 0);
                std::fclose(out);
                FILE *in = fmemopen(buffer, size, "rb");
                winx = winy = 0;
                winw = 320;
                winh = 200;
                loadingSavedGame = true;
                const bool loaded = saved && LoadGameData(in, 0, 0);
                loadingSavedGame = false;
                std::fclose(in);
                std::free(buffer);
                FZ_ClearInput();
                if (!loaded)
                    std::printf("episode %d, %d passes: %s\n", episode + 1, passes, saved ? "refused" : "not saved");
            }
        if (!projectiles)
            std::printf("no save caught a projectile in flight\n");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
}

}  // namespace
