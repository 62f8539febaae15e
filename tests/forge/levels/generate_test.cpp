#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "levels/generate.h"
#include "levels/validate.h"

namespace {

TEST(LevelGenerator, LaysOutEveryLevelSoundlyAndTheSameEachTime)
{
    for (int e = 1; e <= LV_EPISODES; e++)
        for (int l = 1; l <= LV_PER_EPISODE; l++) {
            LvLevel a, b;
            std::string error;
            ASSERT_TRUE(LV_Generate(e, l, &a, &error)) << error;
            ASSERT_TRUE(LV_Generate(e, l, &b, &error)) << error;
            EXPECT_EQ(memcmp(&a, &b, sizeof a), 0) << LV_LevelLabel(a);
            EXPECT_TRUE(LV_Validate(a).empty()) << LV_LevelLabel(a);
        }
    LvLevel lv;
    std::string error;
    EXPECT_FALSE(LV_Generate(7, 1, &lv, &error));
}

// Lays the levels out afresh into data/levels when BRAKMOOR_WRITE_LEVELS is set:
//   BRAKMOOR_WRITE_LEVELS=1 build/tests/test_levels --gtest_filter=LevelGenerator.WritesSources
// Otherwise it does nothing, so a hand-edited level is never overwritten by a test run.
TEST(LevelGenerator, WritesSources)
{
    if (!getenv("BRAKMOOR_WRITE_LEVELS"))
        GTEST_SKIP() << "set BRAKMOOR_WRITE_LEVELS=1 to write the level sources";
    for (int e = 1; e <= LV_EPISODES; e++)
        for (int l = 1; l <= LV_PER_EPISODE; l++) {
            LvLevel lv;
            std::string error, text;
            ASSERT_TRUE(LV_Generate(e, l, &lv, &error)) << error;
            ASSERT_TRUE(LV_WriteText(lv, &text, &error)) << error;
            std::ofstream out(LV_SourceDir() + "/" + LV_SourceName(e, l), std::ios::binary);
            out << text;
            ASSERT_TRUE(out.good());
        }
}

}  // namespace
