// The screens between levels and the high-score table of the one-episode edition on its forged
// data set: its picture numbers draw every screen, and its table names levels without episodes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/level_setup.h"
#include "input/input_manager.h"
#include "menus/intermission.h"
#include "menus/high_scores.h"
#include "platform/clock.h"
#include "render/projection.h"
#include "sound/sound_manager.h"
#include "support/fake_devices.h"
#include "support/forged_data.h"
#include "support/key_script.h"
#include "video/screen.h"
#include "world/gamerec.h"

namespace {

TEST(InterScreensShare, EveryScreenDrawsFromTheEditionsPictures)
{
    FakeDevicesInstall();
    PF_UseVirtualTime(5000);
    ASSERT_NO_FATAL_FAILURE(StartProgramOnce("bk1-share"));
    SD_SetSoundMode(EFFECT_OFF);
    mouseavailable = true;
    ApplyViewSize(21);

    gamerec = gamestate{};
    gamerec.difficulty = DIFF_HARD;
    gamerec.levelIndex = 0;
    gamerec.levelTics = 5600;
    gamerec.killsMade = gamerec.killsTotal = 4;
    gamerec.nextLifeScore = 1 << 30;
    TypeKeys({});
    fake.clickFrom = PF_GetTicks() + 30000;
    fake.clickUntil = fake.clickFrom + 50;
    ShowLevelResults();
    EXPECT_EQ(gamerec.score, 15000);
    EXPECT_EQ(levelresults[0].killratio, 100);

    // Space leaves the victory screen, Escape the end-text pages after it.
    TypeKeys({SDLK_SPACE, SDLK_ESCAPE});
    ShowVictory();
    EXPECT_EQ(KeysTyped(), 2u);

    TypeKeys({'e', 'v', 'e', SDLK_RETURN});
    EnterHighScore(gamerec.score, 1);
    EXPECT_STREQ(scoretable[0].scorename, "eve");
    EXPECT_EQ(scoretable[0].scorevalue, 15000);
    EXPECT_EQ(VL_GetPixel(0, 0), 41);

    const uint32_t start = PF_GetTicks();
    ShowRatingScreen();
    EXPECT_GE(PF_GetTicks() - start, 490u * 100 / 7);
    ShowLevelEntry();

    FakeDevicesInstall();
    PF_UseRealTime();
}

} // namespace
