// The project's 60 levels as committed in data/levels: each compiles, passes the validator and
// can be played from its start to its end; together they give each difficulty its own game and
// grow harder through each episode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "levels/provider.h"
#include "levels/reach.h"
#include "levels/compile.h"
#include "levels/validate.h"
#include "wall_themes.h"

namespace {

// All levels of the project, indexed from 0: episode 2 level 5 is lv[1][4]. loaded is true only
// when every one of them was read without error.
struct Levels {
    LvLevel lv[LV_EPISODES][LV_PER_EPISODE];
    bool loaded = false;
};

const Levels &AllLevels()
{
    // The levels are read once, on the first call in the process, and never freed, so the returned
    // reference stays good for every later test. Failures are recorded against whichever test
    // called first; later tests learn of them only through loaded, which is why they assert it
    // before using the levels.
    static Levels *levels = [] {
        auto *l = new Levels;
        l->loaded = true;
        for (int e = 1; e <= LV_EPISODES; e++)
            for (int n = 1; n <= LV_PER_EPISODE; n++) {
                std::string error;
                // A failed level doesn't end the loop, so one run names every broken source.
                if (!LV_LoadLevel(LV_SourceDir(), e, n, &l->lv[e - 1][n - 1], &error)) {
                    ADD_FAILURE() << error;
                    l->loaded = false;
                }
            }
        return l;
    }();
    return *levels;
}

int EnemiesAt(const LvLevel &lv, int difficulty)
{
    int n = 0;
    for (int i = 0; i < LV_TILES; i++) {
        ActorCode a = ActorCodeOf(lv.plane[1][i]);
        // The count is cumulative: an enemy with minDifficulty 0 is counted at every difficulty,
        // one with 3 only at the hardest. Bosses and ghosts are left out, so this is not the
        // engine's kill total.
        n += (a.cls == ACTOR_STANDING || a.cls == ACTOR_PATROL) && a.minDifficulty <= difficulty;
    }
    return n;
}

// Counts the tiles of plane p whose code satisfies pred. As pred is a plain function pointer, a
// lambda passed here can't capture anything.
int Count(const LvLevel &lv, int p, bool (*pred)(int))
{
    int n = 0;
    for (int i = 0; i < LV_TILES; i++)
        n += pred(lv.plane[p][i]);
    return n;
}

TEST(ProjectLevels, AllSixtyCompileAndPassTheValidator)
{
    // The loading in AllLevels does the work and reports the reasons; this only turns the outcome
    // into a test result.
    ASSERT_TRUE(AllLevels().loaded);
}

// Start to end by the path search: the elevator switch from a tile west or east of it (and the
// secret exit where the episode has it), or on the boss level the boss and what ends the level.
TEST(ProjectLevels, EachCanBeWalkedFromStartToEnd)
{
    const Levels &all = AllLevels();
    ASSERT_TRUE(all.loaded);
    // One result object serves all levels, so whatever is needed from a search must be read before
    // the next one.
    static LvReach reach;
    for (int e = 1; e <= LV_EPISODES; e++)
        for (int n = 1; n <= LV_PER_EPISODE; n++) {
            const LvLevel &lv = all.lv[e - 1][n - 1];
            LV_Explore(lv, nullptr, &reach);
            bool exit = false, secret = false, boss = false, victory = false;
            for (int i = 0; i < LV_TILES; i++) {
                int x = i % LV_SIZE, c1 = lv.plane[1][i];
                // A switch counts only if a tile to its left or right can be reached, and the code
                // of that tile tells the secret exit from the ordinary one. The test on x keeps
                // the neighbour in the same row: at x 0, index i - 1 would be the last tile of the
                // row above.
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
                // The two must agree: a boss that drops a key needs a victory tile that can be
                // reached, and with any other boss no such tile may be in reach.
                EXPECT_EQ(victory, BossDropsKey(LV_EpisodeBoss(e))) << label;
                EXPECT_FALSE(exit || secret) << label;
                break;
            case ROLE_SECRET:
                // Either kind of exit will do on a secret level.
                EXPECT_TRUE(exit || secret) << label;
                break;
            case ROLE_ORDINARY:
                EXPECT_TRUE(exit) << label;
                // The secret exit must be found on the one level the episode assigns it to, and
                // finding it on another ordinary level is a failure too.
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
    // A single index runs over all levels so that each can be compared with those before it. With
    // ten to an episode, 23 is lv[2][3], episode 3 level 4.
    for (int a = 0; a < LV_EPISODES * LV_PER_EPISODE; a++) {
        const LvLevel &lv = all.lv[a / LV_PER_EPISODE][a % LV_PER_EPISODE];
        EXPECT_TRUE(names.insert(lv.name).second) << "two levels named " << lv.name;
        // Stopping below a compares each pair once. Only plane 0 is compared, so two levels that
        // differ merely in their objects count as a repeated layout.
        for (int b = 0; b < a; b++)
            EXPECT_NE(memcmp(lv.plane[0], all.lv[b / LV_PER_EPISODE][b % LV_PER_EPISODE].plane[0], sizeof lv.plane[0]), 0)
                << LV_LevelLabel(lv) << " repeats an earlier layout";
        std::set<int> families, areas;
        for (int i = 0; i < LV_TILES; i++) {
            // WallThemeOf gives null for a code without a theme. Elevator walls are skipped so
            // that they can't make up one of the two families a level needs.
            if (const WallTheme *t = WallThemeOf(lv.plane[0][i]); t && t->family != FAMILY_ELEVATOR)
                families.insert(t->family);
            // Areas are told apart by floor code, so two separate rooms sharing a code count as
            // one.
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
    // The door test comes first so that DoorLockOf is asked about door codes only.
    auto isLocked = [](int c) { return IsDoorCode(c) && (DoorLockOf(c) == LOCK_KEY1 || DoorLockOf(c) == LOCK_KEY2); };
    auto isAmbush = [](int c) { return c == CODE_AMBUSH; };
    auto isPatrol = [](int c) { return ActorCodeOf(c).cls == ACTOR_PATROL; };
    for (int e = 1; e <= LV_EPISODES; e++) {
        int patrols = 0, ambushes = 0;
        for (int n = 1; n <= LV_PER_EPISODE; n++) {
            const LvLevel &lv = all.lv[e - 1][n - 1];
            std::string label = LV_LevelLabel(lv);
            int easy = EnemiesAt(lv, 1), normal = EnemiesAt(lv, 2), hard = EnemiesAt(lv, 3);
            EXPECT_LT(easy, normal) << label;
            EXPECT_LT(normal, hard) << label;
            EXPECT_GE(Count(lv, 1, isPushwall), 1) << label << ": secrets";
            // The first two levels, the boss level and the secret level may do without a locked
            // door.
            if (LV_RoleOf(n) == ROLE_ORDINARY && n >= 3) {
                EXPECT_GE(Count(lv, 0, isLocked), 1) << label << ": a locked section";
            }
            // Patrols and ambushes are summed over the episode, so a single level may have none.
            patrols += Count(lv, 1, isPatrol);
            ambushes += Count(lv, 0, isAmbush);
        }
        EXPECT_GE(patrols, 5) << "episode " << e;
        EXPECT_GE(ambushes, 3) << "episode " << e;
        const LvLevel &first = all.lv[e - 1][0], &eighth = all.lv[e - 1][7];
        // The eighth level needs more than one and a half times the enemies of the first, in whole
        // numbers: if the first has 21, the limit is 31 and the eighth needs at least 32.
        EXPECT_GT(EnemiesAt(eighth, 2), EnemiesAt(first, 2) * 3 / 2) << "episode " << e;
        EXPECT_GT(Count(eighth, 0, IsFloorCode), Count(first, 0, IsFloorCode)) << "episode " << e;
    }
}

// Level 1 of each episode teaches: the player starts in a room of at least 5 x 5 with nobody in
// it or in the rooms beside it but one guard beyond the door the player faces, standing two or
// more steps in with his back to that door on every difficulty; nobody lies in wait anywhere on
// the level; and the rooms come in many sizes rather than as rows of closets.
TEST(ProjectLevels, EachEpisodeOpensCalmlyWithOneUnwaryGuard)
{
    const Levels &all = AllLevels();
    ASSERT_TRUE(all.loaded);
    // Indexed by the same facing numbers ActorCode uses. y grows downward, so north is -1.
    static const int STEP[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};   // east, north, west, south
    for (int e = 1; e <= LV_EPISODES; e++) {
        const LvLevel &lv = all.lv[e - 1][0];
        SCOPED_TRACE(LV_LevelLabel(lv));
        auto p0 = [&lv](int x, int y) { return int(lv.plane[0][y * LV_SIZE + x]); };
        int sx = -1, sy = -1, sf = 0;
        std::map<int, int> areaTiles;
        for (int i = 0; i < LV_TILES; i++) {
            const int c1 = lv.plane[1][i];
            if (c1 >= CODE_START_FIRST && c1 < CODE_START_FIRST + 4) {
                sx = i % LV_SIZE, sy = i / LV_SIZE;
                // Start codes run clockwise from north while STEP runs anticlockwise from east,
                // hence the table: the second start code, east, becomes 0.
                static const int FACING[4] = {1, 0, 3, 2};   // the start codes face north, east, south, west
                sf = FACING[c1 - CODE_START_FIRST];
            }
            if (IsFloorCode(lv.plane[0][i]))
                areaTiles[lv.plane[0][i]]++;
            EXPECT_NE(lv.plane[0][i], CODE_AMBUSH) << "an ambush at tile " << i % LV_SIZE << ", " << i / LV_SIZE;
        }
        // Without a start both coordinates are still -1, and p0 would read before the plane.
        ASSERT_GE(sx, 0);
        const int startArea = p0(sx, sy);
        EXPECT_GE(areaTiles[startArea], 25) << "the start room";

        // The rooms beside the start room, each with the door that leads there.
        std::map<int, std::pair<int, int>> beside;
        // The border is left out so that the tiles on all four sides of a door lie inside the map.
        // If the start room is on side d of a door, the room it leads to is on the opposite side,
        // at x - d[0], y - d[1]. Should two doors lead to the same room, the one scanned last is
        // kept.
        for (int y = 1; y < LV_SIZE - 1; y++)
            for (int x = 1; x < LV_SIZE - 1; x++)
                if (IsDoorCode(p0(x, y)))
                    for (const auto &d : STEP)
                        if (p0(x + d[0], y + d[1]) == startArea && IsFloorCode(p0(x - d[0], y - d[1])))
                            beside[p0(x - d[0], y - d[1])] = {x, y};
        int enemies = 0;
        for (int i = 0; i < LV_TILES; i++) {
            const ActorCode a = ActorCodeOf(lv.plane[1][i]);
            // Standing dogs are let through here, although EnemiesAt doesn't count them, so that a
            // dog near the start fails the checks below instead of going unnoticed.
            if (a.cls != ACTOR_STANDING && a.cls != ACTOR_PATROL && a.cls != ACTOR_STANDING_DOG)
                continue;
            const int x = i % LV_SIZE, y = i / LV_SIZE, area = lv.plane[0][i];
            EXPECT_NE(area, startArea) << "an enemy in the start room at " << x << ", " << y;
            auto door = beside.find(area);
            // Enemies farther away than the neighbouring rooms are not restricted.
            if (door == beside.end())
                continue;
            enemies++;
            const int dx = x - door->second.first, dy = y - door->second.second;
            EXPECT_EQ(a.cls, ACTOR_STANDING) << x << ", " << y;
            EXPECT_EQ(a.kind, ENEMY_GUARD) << x << ", " << y;
            EXPECT_EQ(a.minDifficulty, 0) << x << ", " << y;
            // The product of the offset from the door and the facing is positive only when he
            // looks away from it. With the door at (10, 5) and the guard at (13, 5), east gives 3
            // and passes, west gives -3, and north gives 0, which fails as well.
            EXPECT_GT(dx * STEP[a.facing][0] + dy * STEP[a.facing][1], 0) << "he faces the door";
            // The larger of the two offsets counts, so a guard diagonally next to the door is
            // still too close.
            EXPECT_GE(std::max(std::abs(dx), std::abs(dy)), 2) << "he stands right at the door";
            const int tx = door->second.first - sx, ty = door->second.second - sy;
            // The same product, taken from the player to the door: it has to lie somewhere ahead,
            // though not in a straight line.
            EXPECT_GT(tx * STEP[sf][0] + ty * STEP[sf][1], 0) << "the player starts facing away from his door";
        }
        EXPECT_EQ(enemies, 1) << "enemies in the rooms beside the start room";

        std::vector<int> sizes;
        for (const auto &a : areaTiles)
            sizes.push_back(a.second);
        std::sort(sizes.begin(), sizes.end());
        // With an even number of rooms this takes the upper of the two middle sizes: the fifth of
        // eight. The list can't be empty, because looking up the start area above put it in the
        // map.
        EXPECT_GE(sizes[sizes.size() / 2], 20) << "the middle room size";
        EXPECT_GE(sizes.back(), 4 * sizes.front()) << "room sizes";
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
    // Slots count ten to an episode, so 29 is episode 3 level 10 and 14 is episode 2 level 5.
    EXPECT_EQ(levels[0].name, AllLevels().lv[0][0].name);
    EXPECT_EQ(levels[29].name, AllLevels().lv[2][9].name);
    EXPECT_EQ(memcmp(levels[14].planes, AllLevels().lv[1][4].plane, sizeof levels[14].planes), 0);

    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char dir[] = "/tmp/brakmoor-levels-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    for (int n = 1; n <= LV_PER_EPISODE; n++) {
        LvLevel lv = AllLevels().lv[0][n - 1];
        // Three levels are spoiled in different ways: 4 breaks a rule, 7 carries the wrong header
        // and 9 is deleted. One load has to report all three, so it may not stop at the first.
        // Index 5 of the plane is tile (5, 0), in the top row.
        if (n == 4)
            lv.plane[0][5] = 0;   // a hole in the border of level 4
        std::string text;
        ASSERT_TRUE(LV_WriteText(lv, &text, &error));
        if (n == 7)
            text.replace(text.find("episode 1"), 9, "episode 2");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is read.
        std::ofstream(std::string(dir) + "/" + LV_SourceName(1, n), std::ios::binary) << text;
    }
    std::remove((std::string(dir) + "/" + LV_SourceName(1, 9)).c_str());
    EXPECT_FALSE(LV_LoadLevels(dir, 1, levels, &error));
    // The vector still held the 30 levels of the first load, so this shows that a failure empties
    // it.
    EXPECT_TRUE(levels.empty());
    EXPECT_NE(error.find("e1l4 \"" + std::string(AllLevels().lv[0][3].name) + "\": tile (5, 0): border:"), std::string::npos)
        << error;
    EXPECT_NE(error.find("e1l07.txt: the header names episode 2 level 7"), std::string::npos) << error;
    EXPECT_NE(error.find("can't open level source " + std::string(dir) + "/e1l09.txt"), std::string::npos) << error;
    // Level 9 is already gone and its failed removal is ignored. The files have to go first
    // because rmdir only removes an empty directory.
    for (int n = 1; n <= LV_PER_EPISODE; n++)
        std::remove((std::string(dir) + "/" + LV_SourceName(1, n)).c_str());
    rmdir(dir);
}

}  // namespace
