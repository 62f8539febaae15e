// The project's 60 levels as committed in data/levels: each compiles, passes the validator and
// can be played from its start to its end; together they give each difficulty its own game and
// grow harder through each episode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

#include "levels/lv_provider.h"
#include "levels/lv_reach.h"
#include "levels/lv_source.h"
#include "levels/lv_validate.h"
#include "levels/wall_themes.h"

namespace {

// Loads every committed level once into a table shared by the tests, then holds the levels to
// rules on reachability, variety and difficulty by scanning their tile planes. Episodes and levels
// count from 1 in calls and from 0 in the table, so level 3 of episode 2 is lv[1][2]. The tests of
// the project's levels stop at once when loaded is false, because an entry that failed to load
// can't be judged. The provider test at the end loads whole sets instead and feeds the loader
// altered copies written to a scratch folder.
struct Levels {
    LvLevel lv[LV_EPISODES][LV_PER_EPISODE];
    bool loaded = false;
};

// The lambda runs on the first call only, so load errors are reported in whichever test calls
// first, and later tests see them through loaded. The loop goes on after a failure, so one run
// names every broken level. The table is kept until the process ends.
const Levels &AllLevels()
{
    static Levels *levels = [] {
        auto *l = new Levels;
        l->loaded = true;
        for (int e = 1; e <= LV_EPISODES; e++)
            for (int n = 1; n <= LV_PER_EPISODE; n++) {
                std::string error;
                if (!LV_LoadLevel(LV_SourceDir(), e, n, &l->lv[e - 1][n - 1], &error)) {
                    ADD_FAILURE() << error;
                    l->loaded = false;
                }
            }
        return l;
    }();
    return *levels;
}

// Counts standing and patrolling actors only. An actor with minDifficulty 2 counts at difficulties
// 2 and 3 but not at 1, so the result can't fall as the difficulty rises.
int EnemiesAt(const LvLevel &lv, int difficulty)
{
    int n = 0;
    for (int i = 0; i < LV_TILES; i++) {
        ActorCode a = ActorCodeOf(lv.plane[1][i]);
        n += (a.cls == ACTOR_STANDING || a.cls == ACTOR_PATROL) && a.minDifficulty <= difficulty;
    }
    return n;
}

// p picks the plane: the callers look for walls, doors and floors in plane 0 and for actors and
// other objects in plane 1. pred is a plain function pointer, so a lambda passed here can't
// capture anything.
int Count(const LvLevel &lv, int p, bool (*pred)(int))
{
    int n = 0;
    for (int i = 0; i < LV_TILES; i++)
        n += pred(lv.plane[p][i]);
    return n;
}

// The text of each load error has been reported by AllLevels itself.
TEST(ProjectLevels, AllSixtyCompileAndPassTheValidator)
{
    ASSERT_TRUE(AllLevels().loaded);
}

// Start to end by the path search: the elevator switch from a tile west or east of it (and the
// secret exit where the episode has it), or on the boss level the boss and what ends the level.
TEST(ProjectLevels, EachCanBeWalkedFromStartToEnd)
{
    const Levels &all = AllLevels();
    ASSERT_TRUE(all.loaded);
    static LvReach reach;
    for (int e = 1; e <= LV_EPISODES; e++)
        for (int n = 1; n <= LV_PER_EPISODE; n++) {
            const LvLevel &lv = all.lv[e - 1][n - 1];
            LV_Explore(lv, nullptr, &reach);
            bool exit = false, secret = false, boss = false, victory = false;
            for (int i = 0; i < LV_TILES; i++) {
                int x = i % LV_SIZE, c1 = lv.plane[1][i];
                // Tiles are stored row by row, so the test on x keeps both neighbours in the
                // switch's own row: at x 0, i - 1 would be the last tile of the row above. The
                // floor code beside the switch decides which exit it is, CODE_FLOOR_FIRST meaning
                // the secret one.
                if (lv.plane[0][i] == WALL_SWITCH)
                    for (int s = -1; s <= 1; s += 2)
                        if (x + s >= 0 && x + s < LV_SIZE && reach.reached[i + s])
                            (lv.plane[0][i + s] == CODE_FLOOR_FIRST ? secret : exit) = true;
                boss |= c1 == LV_EpisodeBoss(e) && reach.reached[i];
                victory |= c1 == CODE_VICTORY && reach.reached[i];
            }
            std::string label = LV_LevelLabel(lv);
            switch (LV_RoleOf(n)) {
            case ROLE_BOSS:
                EXPECT_TRUE(boss) << label;
                // A reachable victory tile is required when the boss drops a key and forbidden
                // when it does not.
                EXPECT_EQ(victory, BossDropsKey(LV_EpisodeBoss(e))) << label;
                EXPECT_FALSE(exit || secret) << label;
                break;
            case ROLE_SECRET:
                EXPECT_TRUE(exit || secret) << label;
                break;
            case ROLE_ORDINARY:
                EXPECT_TRUE(exit) << label;
                // The secret exit must be reachable on the one level the episode names for it, and
                // on no other ordinary level.
                EXPECT_EQ(secret, n == LV_SecretExitLevel(e)) << label;
                break;
            }
        }
}

TEST(ProjectLevels, EachHasItsOwnNameLayoutAndTheme)
{
    const Levels &all = AllLevels();
    ASSERT_TRUE(all.loaded);
    std::set<std::string> names;
    // One number runs through all episodes: with ten levels each, 13 is lv[1][3], level 4 of
    // episode 2.
    for (int a = 0; a < LV_EPISODES * LV_PER_EPISODE; a++) {
        const LvLevel &lv = all.lv[a / LV_PER_EPISODE][a % LV_PER_EPISODE];
        EXPECT_TRUE(names.insert(lv.name).second) << "two levels named " << lv.name;
        // Only earlier levels are compared, so each pair is checked once and no level is compared
        // with itself.
        for (int b = 0; b < a; b++)
            EXPECT_NE(memcmp(lv.plane[0], all.lv[b / LV_PER_EPISODE][b % LV_PER_EPISODE].plane[0], sizeof lv.plane[0]), 0)
                << LV_LevelLabel(lv) << " repeats an earlier layout";
        // Sets keep distinct values only, so these count different wall families and floor codes,
        // not tiles. The elevator's family is left out, or it would pass as one of the two themes
        // asked for.
        std::set<int> families, areas;
        for (int i = 0; i < LV_TILES; i++) {
            if (const WallTheme *t = WallThemeOf(lv.plane[0][i]); t && t->family != FAMILY_ELEVATOR)
                families.insert(t->family);
            if (IsFloorCode(lv.plane[0][i]))
                areas.insert(lv.plane[0][i]);
        }
        EXPECT_GE(families.size(), 2u) << LV_LevelLabel(lv);
        EXPECT_GE(areas.size(), 6u) << LV_LevelLabel(lv) << ": rooms";
        EXPECT_GE(Count(lv, 0, IsDoorCode), 5) << LV_LevelLabel(lv);
    }
}

TEST(ProjectLevels, PlayValueGrowsThroughEachEpisodeAndWithDifficulty)
{
    const Levels &all = AllLevels();
    ASSERT_TRUE(all.loaded);
    auto isPushwall = [](int c) { return c == CODE_PUSHWALL; };
    // DoorLockOf is asked only about codes that are doors, since the && stops before it otherwise.
    auto isLocked = [](int c) { return IsDoorCode(c) && (DoorLockOf(c) == LOCK_KEY1 || DoorLockOf(c) == LOCK_KEY2); };
    auto isAmbush = [](int c) { return c == CODE_AMBUSH; };
    auto isPatrol = [](int c) { return ActorCodeOf(c).cls == ACTOR_PATROL; };
    for (int e = 1; e <= LV_EPISODES; e++) {
        // Patrols and ambushes are summed over the episode, so a single level may have none.
        int patrols = 0, ambushes = 0;
        for (int n = 1; n <= LV_PER_EPISODE; n++) {
            const LvLevel &lv = all.lv[e - 1][n - 1];
            std::string label = LV_LevelLabel(lv);
            int easy = EnemiesAt(lv, 1), normal = EnemiesAt(lv, 2), hard = EnemiesAt(lv, 3);
            EXPECT_LT(easy, normal) << label;
            EXPECT_LT(normal, hard) << label;
            EXPECT_GE(Count(lv, 1, isPushwall), 1) << label << ": secrets";
            if (LV_RoleOf(n) == ROLE_ORDINARY && n >= 3) {
                EXPECT_GE(Count(lv, 0, isLocked), 1) << label << ": a locked section";
            }
            patrols += Count(lv, 1, isPatrol);
            ambushes += Count(lv, 0, isAmbush);
        }
        EXPECT_GE(patrols, 5) << "episode " << e;
        EXPECT_GE(ambushes, 3) << "episode " << e;
        const LvLevel &first = all.lv[e - 1][0], &eighth = all.lv[e - 1][7];
        // Difficulty 2 is compared in whole numbers: with 15 enemies on the first level, 15 * 3 /
        // 2 is 22 and the eighth needs at least 23.
        EXPECT_GT(EnemiesAt(eighth, 2), EnemiesAt(first, 2) * 3 / 2) << "episode " << e;
        EXPECT_GT(Count(eighth, 0, IsFloorCode), Count(first, 0, IsFloorCode)) << "episode " << e;
    }
}

}  // namespace

namespace {

// The forge's way in: a set gets its episodes' levels in slot order, and one broken source
// stops it with the level, tile and rule named.
TEST(LevelProvider, DeliversTheSetsEpisodesOrNothingWithTheReason)
{
    std::vector<FgLevel> levels;
    std::string error;
    ASSERT_TRUE(LV_LoadLevels(LV_SourceDir(), 3, levels, &error)) << error;
    ASSERT_EQ(levels.size(), 30u);
    EXPECT_EQ(levels[0].name, AllLevels().lv[0][0].name);
    EXPECT_EQ(levels[29].name, AllLevels().lv[2][9].name);
    // Index 14 is ten levels of episode 1 and four more, so it must be level 5 of episode 2. This
    // pins the order of the slots in the middle of the set, where the two names above pin its
    // ends.
    EXPECT_EQ(memcmp(levels[14].planes, AllLevels().lv[1][4].plane, sizeof levels[14].planes), 0);

    char dir[] = "/tmp/brakmoor-levels-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    for (int n = 1; n <= LV_PER_EPISODE; n++) {
        // A copy, because the shared table must stay whole for the other tests.
        LvLevel lv = AllLevels().lv[0][n - 1];
        if (n == 4)
            lv.plane[0][5] = 0;   // a hole in the border of level 4
        std::string text;
        ASSERT_TRUE(LV_WriteText(lv, &text, &error));
        // Only the header is changed, so the file's name and its contents disagree. The text
        // replaced has nine characters, and replace would throw if it were not found.
        if (n == 7)
            text.replace(text.find("episode 1"), 9, "episode 2");
        std::ofstream(std::string(dir) + "/" + LV_SourceName(1, n), std::ios::binary) << text;
    }
    std::remove((std::string(dir) + "/" + LV_SourceName(1, 9)).c_str());
    // Levels 4, 7 and 9 are broken in three ways, and a single call has to report all of them. The
    // vector still holds the 30 levels from above, so its being empty shows that a failed call
    // clears it.
    EXPECT_FALSE(LV_LoadLevels(dir, 1, levels, &error));
    EXPECT_TRUE(levels.empty());
    EXPECT_NE(error.find("e1l4 \"" + std::string(AllLevels().lv[0][3].name) + "\": tile (5, 0): border:"), std::string::npos)
        << error;
    EXPECT_NE(error.find("e1l07.txt: the header names episode 2 level 7"), std::string::npos) << error;
    EXPECT_NE(error.find("can't open level source " + std::string(dir) + "/e1l09.txt"), std::string::npos) << error;
    // rmdir removes only an empty folder, so the files go first. Level 9 is already gone, and
    // removing it again does no harm.
    for (int n = 1; n <= LV_PER_EPISODE; n++)
        std::remove((std::string(dir) + "/" + LV_SourceName(1, n)).c_str());
    rmdir(dir);
}

}  // namespace
