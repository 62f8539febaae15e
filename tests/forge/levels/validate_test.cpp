/*
 * Checks the level validator and the path search by taking one small sound level, changing a few
 * tiles and looking at what comes back. Set and FillRect take the plane first, 0 for walls, doors
 * and floor, 1 for objects, then x and y; FillRect includes both corners. The first test shows
 * that the small level and its larger variants raise no problem, and the rule table builds on
 * that: there a change must bring up a given rule at a given tile. The path tests read LvReach
 * directly, and the last test feeds in extreme levels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "level_fixture.h"
#include "levels/reach.h"
#include "levels/validate.h"

namespace {

// Joins the problems into one text, a line for each, so that a sound level compares equal to ""
// and a failed comparison prints what the validator said.
std::string Describe(const LvLevel &lv, const std::vector<LvProblem> &problems)
{
    std::string s;
    for (const LvProblem &p : problems)
        s += LV_FormatProblem(lv, p) + "\n";
    return s;
}

// Turns the small level into the boss level of `episode` with `boss` in a wide room B.
void MakeBossLevel(LvLevel &lv, int episode, int boss)
{
    // Level 9 goes with a par time of 0. The small level's switch and elevator door have to go
    // too: a level 9 that keeps its switch is reported under RULE_ELEVATOR, as a case below shows.
    lv.episode = episode;
    lv.level = 9;
    lv.parSeconds = 0;
    Set(lv, 0, 16, 3, 20);                            // no switch
    // True makes a door that is crossed going east or west, as here between room B and the rooms
    // to its right. A door crossed going north or south takes false.
    Set(lv, 0, 13, 3, DoorCode(true, LOCK_NONE));
    FillRect(lv, 0, 8, 1, 12, 9, FloorCode(2));       // room B grows to 5 x 9
    // A `boss` of 0 leaves the tile without an object, which is how the case of the missing boss
    // is built.
    Set(lv, 1, 10, 5, boss);
}

// Adds the secret room E (area 5) south of room B behind a pushwall at (9, 6).
void AddSecretRoom(LvLevel &lv)
{
    // The room must be wider than the pushwall's path. The block moves from (9, 6) to rest at (9,
    // 8), and the treasure at (8, 9) is then reached by way of (9, 7), (8, 7) and (8, 8).
    FillRect(lv, 0, 8, 7, 10, 9, FloorCode(5));
    Set(lv, 1, 9, 6, CODE_PUSHWALL);
    Set(lv, 1, 8, 9, StaticCode(STATIC_TREASURE3));
}

TEST(Validator, TheFixturesAreSound)
{
    LvLevel lv = SmallLevel();
    EXPECT_EQ(Describe(lv, LV_Validate(lv)), "");

    LvLevel secret = SmallLevel();
    AddSecretRoom(secret);
    EXPECT_EQ(Describe(secret, LV_Validate(secret)), "");

    // A patrol that walks a closed loop around room B.
    LvLevel patrol = SmallLevel();
    // The two codes count directions differently. EnemyCode takes quarter turns (0 east, 1 north,
    // 2 west), the turn tiles eighths counterclockwise (0 east, 2 north, 4 west, 6 south). The
    // guard walks east to (11, 2), south to (11, 4), west to (8, 4), north to (8, 2) and east
    // again.
    Set(patrol, 1, 9, 2, EnemyCode(ENEMY_GUARD, true, 0, 0));
    Set(patrol, 1, 11, 2, CODE_TURN_FIRST + 6);
    Set(patrol, 1, 11, 4, CODE_TURN_FIRST + 4);
    Set(patrol, 1, 8, 4, CODE_TURN_FIRST + 2);
    Set(patrol, 1, 8, 2, CODE_TURN_FIRST + 0);
    EXPECT_EQ(Describe(patrol, LV_Validate(patrol)), "");

    // Key 1 in room A opens a locked door to room B.
    LvLevel keyed = SmallLevel();
    Set(keyed, 0, 7, 3, DoorCode(true, LOCK_KEY1));
    // The key has to lie on the start's side of the door it opens; in room B, behind that door, it
    // is a RULE_KEY problem.
    Set(keyed, 1, 1, 1, StaticCode(STATIC_KEY1));
    EXPECT_EQ(Describe(keyed, LV_Validate(keyed)), "");

    // The secret exit on the first level of episode 1, in an elevator of area 0 off room A.
    LvLevel exit = SmallLevel();
    exit.level = 1;
    exit.parSeconds = 90;
    FillRect(exit, 0, 1, 7, 2, 8, FloorCode(0));
    Set(exit, 0, 1, 6, DoorCode(false, LOCK_ELEVATOR));
    // The switch stands east of the floor at (2, 8), so it is used facing east, like the small
    // level's own at (16, 3). One that can only be used facing north is refused.
    Set(exit, 0, 3, 8, 21);
    EXPECT_EQ(Describe(exit, LV_Validate(exit)), "");

    // Boss levels: a replay boss in open floor; a twin-gun boss with its key door and victory run.
    LvLevel dart = SmallLevel();
    MakeBossLevel(dart, 2, BOSS_DART);
    EXPECT_EQ(Describe(dart, LV_Validate(dart)), "");
    LvLevel gun = SmallLevel();
    MakeBossLevel(gun, 1, BOSS_GUN);
    // No key object is placed: the boss in room B drops key 1, which makes this door passable for
    // the validator.
    Set(gun, 0, 13, 3, DoorCode(true, LOCK_KEY1));
    // Column 14 becomes floor from row 2 to row 12, which leaves open tiles on both sides of the
    // victory tile at (14, 10). With that tile at (15, 3), right against the wall at (16, 3), the
    // level is refused.
    FillRect(gun, 0, 14, 2, 14, 12, FloorCode(3));
    Set(gun, 1, 14, 10, CODE_VICTORY);
    EXPECT_EQ(Describe(gun, LV_Validate(gun)), "");
}

// One way to spoil the small level, and the problem that must follow. Rule, x and y have to match
// together; `what` is there for the failure message.
struct RuleCase {
    const char *what;
    std::function<void(LvLevel &)> brk;
    LvRule rule;
    int x, y;   // the tile the problem names (-1: the level)
};

// Runs each case on a fresh small level and searches the validator's answer for the expected
// problem. Further problems are allowed, since one change can break several rules, so a case does
// not prove that its rule was the sole one to fire.
TEST(Validator, EachRuleNamesLevelTileAndRule)
{
    const RuleCase cases[] = {
        {"wrong par time", [](LvLevel &l) { l.parSeconds = 100; }, RULE_HEADER, -1, -1},
        {"hole in the border", [](LvLevel &l) { Set(l, 0, 0, 3, FloorCode(1)); }, RULE_BORDER, 0, 3},
        {"object on the border", [](LvLevel &l) { Set(l, 1, 30, 63, StaticCode(0)); }, RULE_BORDER, 30, 63},
        {"wall code 70", [](LvLevel &l) { Set(l, 0, 20, 20, 70); }, RULE_CODES, 20, 20},
        {"lock 3 door", [](LvLevel &l) { Set(l, 0, 7, 3, DoorCode(true, LOCK_KEY3)); }, RULE_CODES, 7, 3},
        {"code 0 inside", [](LvLevel &l) { Set(l, 0, 30, 30, 0); }, RULE_CODES, 30, 30},
        {"standing dog", [](LvLevel &l) { Set(l, 1, 4, 4, 134); }, RULE_CODES, 4, 4},
        {"ignored object code", [](LvLevel &l) { Set(l, 1, 4, 4, 125); }, RULE_CODES, 4, 4},
        {"no start", [](LvLevel &l) { Set(l, 1, 2, 3, 0); }, RULE_START, -1, -1},
        {"two starts", [](LvLevel &l) { Set(l, 1, 4, 4, CODE_START_FIRST); }, RULE_START, 4, 4},
        {"start on ambush", [](LvLevel &l) { Set(l, 0, 2, 3, CODE_AMBUSH); }, RULE_START, 2, 3},
        {"patroller steps on the start",
         [](LvLevel &l) { Set(l, 1, 3, 3, EnemyCode(ENEMY_GUARD, true, 2, 0)); }, RULE_START, 3, 3},
        {"door leaf across the passage", [](LvLevel &l) { Set(l, 0, 7, 3, DoorCode(false, LOCK_NONE)); }, RULE_DOOR, 7, 3},
        {"door frame is a pushwall", [](LvLevel &l) { Set(l, 1, 7, 2, CODE_PUSHWALL); }, RULE_DOOR, 7, 3},
        {"object in the doorway", [](LvLevel &l) { Set(l, 1, 7, 3, StaticCode(STATIC_CLIP)); }, RULE_DOOR, 7, 3},
        {"areas meet without a door", [](LvLevel &l) { Set(l, 0, 12, 5, FloorCode(1)); }, RULE_AREA, 11, 5},
        {"ambush without floor", [](LvLevel &l) { Set(l, 0, 30, 30, CODE_AMBUSH); }, RULE_AREA, 30, 30},
        {"area used twice", [](LvLevel &l) { FillRect(l, 0, 30, 30, 31, 31, FloorCode(1)); }, RULE_AREA, 30, 30},
        {"closed-off room", [](LvLevel &l) { FillRect(l, 0, 30, 30, 31, 31, FloorCode(9)); }, RULE_REACH, 30, 30},
        {"item behind a blocking static",
         [](LvLevel &l) {
             FillRect(l, 0, 20, 3, 22, 3, FloorCode(2));
             Set(l, 0, 13, 3, 1); Set(l, 0, 12, 3, FloorCode(2));
             FillRect(l, 0, 13, 2, 16, 4, 1);
             // A corridor leaves room B at (10, 6), runs down to row 8, east to x 14 and back up
             // to the medkit at (14, 6). The static at its mouth blocks the one way in, so the
             // problem names the medkit's tile and not the static's.
             FillRect(l, 0, 10, 6, 10, 8, FloorCode(2));
             FillRect(l, 0, 11, 8, 14, 8, FloorCode(2));
             FillRect(l, 0, 14, 6, 14, 7, FloorCode(2));
             Set(l, 1, 10, 6, StaticCode(1));
             Set(l, 1, 14, 6, StaticCode(STATIC_MEDKIT));
         }, RULE_REACH, 14, 6},
        {"key 1 missing", [](LvLevel &l) { Set(l, 0, 7, 3, DoorCode(true, LOCK_KEY1)); }, RULE_KEY, 7, 3},
        {"key 1 behind its door",
         [](LvLevel &l) { Set(l, 0, 7, 3, DoorCode(true, LOCK_KEY1)); Set(l, 1, 10, 1, StaticCode(STATIC_KEY1)); },
         RULE_KEY, 7, 3},
        {"switch without elevator door", [](LvLevel &l) { Set(l, 0, 13, 3, DoorCode(true, LOCK_NONE)); }, RULE_ELEVATOR, 16, 3},
        {"switch used facing north",
         [](LvLevel &l) { Set(l, 0, 16, 3, 20); Set(l, 0, 15, 1, 21); }, RULE_ELEVATOR, 15, 1},
        {"no switch", [](LvLevel &l) { Set(l, 0, 16, 3, 20); }, RULE_ELEVATOR, -1, -1},
        {"secret floor on the wrong level", [](LvLevel &l) { FillRect(l, 0, 14, 2, 15, 4, FloorCode(0)); }, RULE_SECRET, -1, -1},
        {"secret exit missing", [](LvLevel &l) { l.level = 1; l.parSeconds = 90; }, RULE_SECRET, -1, -1},
        {"boss level with a switch", [](LvLevel &l) { l.level = 9; l.parSeconds = 0; }, RULE_ELEVATOR, 16, 3},
        {"boss level without its boss", [](LvLevel &l) { MakeBossLevel(l, 2, 0); }, RULE_BOSS, -1, -1},
        {"another episode's boss", [](LvLevel &l) { MakeBossLevel(l, 2, BOSS_ROCKET); }, RULE_BOSS, 10, 5},
        {"replay boss hemmed in", [](LvLevel &l) { MakeBossLevel(l, 2, BOSS_DART); Set(l, 1, 10, 5, 0); Set(l, 1, 9, 1, BOSS_DART); },
         RULE_BOSS, 9, 1},
        {"twin-gun boss without victory tile", [](LvLevel &l) { MakeBossLevel(l, 1, BOSS_GUN); }, RULE_BOSS, -1, -1},
        {"victory run into a wall",
         [](LvLevel &l) {
             MakeBossLevel(l, 1, BOSS_GUN);
             Set(l, 0, 13, 3, DoorCode(true, LOCK_KEY1));
             // The floor ends here, with the wall at (16, 3) behind it. The key door stays as in
             // the sound twin-gun level, so that the place of the victory tile is what differs.
             Set(l, 1, 15, 3, CODE_VICTORY);
         }, RULE_BOSS, 15, 3},
        {"boss on an ordinary level", [](LvLevel &l) { Set(l, 1, 10, 3, BOSS_ARMOUR); }, RULE_BOSS, 10, 3},
        {"victory tile on an ordinary level", [](LvLevel &l) { Set(l, 1, 10, 3, CODE_VICTORY); }, RULE_BOSS, 10, 3},
        {"pushwall in the border", [](LvLevel &l) { Set(l, 1, 9, 0, CODE_PUSHWALL); }, RULE_PUSHWALL, 9, 0},
        {"pushwall on floor", [](LvLevel &l) { Set(l, 1, 9, 3, CODE_PUSHWALL); }, RULE_PUSHWALL, 9, 3},
        {"pushwall with no room", [](LvLevel &l) { Set(l, 1, 9, 6, CODE_PUSHWALL); }, RULE_PUSHWALL, 9, 6},
        {"pushwall blocked by a barrel",
         [](LvLevel &l) { AddSecretRoom(l); Set(l, 1, 9, 7, StaticCode(1)); }, RULE_PUSHWALL, 9, 6},
        {"pushwall slides into a doorway",
         [](LvLevel &l) {
             AddSecretRoom(l);
             // The pushwall at (9, 6) would come to rest two tiles on, at (9, 8), which is now a
             // door. The walls on both sides frame it, and row 9 becomes area 6 because a door has
             // to part two areas.
             Set(l, 0, 9, 8, DoorCode(false, LOCK_NONE)); Set(l, 0, 8, 8, 1); Set(l, 0, 10, 8, 1);
             FillRect(l, 0, 8, 9, 10, 9, FloorCode(6));
         }, RULE_PUSHWALL, 9, 6},
        {"pushwall that can shut the only corridor",
         [](LvLevel &l) {
             FillRect(l, 0, 7, 1, 12, 5, 1);               // room B gives way to a corridor
             FillRect(l, 0, 7, 3, 12, 3, FloorCode(1));
             FillRect(l, 0, 7, 1, 10, 1, FloorCode(1));    // and a side room above it
             // Pushed south from the side room, the block moves to (9, 3) and stops there, as (9,
             // 4) is wall. Row 3 is the one way to the elevator door at (13, 3), so the player
             // could lock himself out of the exit.
             Set(l, 1, 9, 2, CODE_PUSHWALL);
         }, RULE_PUSHWALL, 9, 2},
        {"patrol into a wall", [](LvLevel &l) { Set(l, 1, 9, 2, EnemyCode(ENEMY_GUARD, true, 0, 0)); }, RULE_PATROL, 9, 2},
        {"patroller facing a wall", [](LvLevel &l) { Set(l, 1, 9, 1, EnemyCode(ENEMY_GUARD, true, 1, 0)); }, RULE_PATROL, 9, 1},
        {"dog patrol through a door",
         [](LvLevel &l) {
             // The turns at x 4 and x 11 make a closed walk along row 3, so the patrol has no wall
             // to run into; what is wrong is the door at (7, 3) on a dog's way.
             Set(l, 1, 5, 3, EnemyCode(ENEMY_DOG, true, 0, 0));
             Set(l, 1, 11, 3, CODE_TURN_FIRST + 4);
             Set(l, 1, 4, 3, CODE_TURN_FIRST + 0);
         }, RULE_PATROL, 5, 3},
        {"diagonal patrol past a corner",
         [](LvLevel &l) {
             Set(l, 1, 9, 3, EnemyCode(ENEMY_GUARD, true, 0, 0));
             // An odd offset is a diagonal: + 1 sends the guard north-east from (10, 3) to (11,
             // 2). That tile is open, but the wall at (11, 3) is a corner beside the step.
             Set(l, 1, 10, 3, CODE_TURN_FIRST + 1);
             Set(l, 0, 11, 3, 1);
         }, RULE_PATROL, 9, 3},
        {"guard in a wall", [](LvLevel &l) { Set(l, 1, 20, 20, EnemyCode(ENEMY_GUARD, false, 0, 0)); }, RULE_PLACEMENT, 20, 20},
        {"patroller on an ambush tile",
         [](LvLevel &l) {
             Set(l, 0, 9, 4, CODE_AMBUSH);
             Set(l, 1, 9, 4, EnemyCode(ENEMY_GUARD, true, 0, 0));
             // These turns close the loop along row 4, so the patrol itself holds and the ambush
             // tile under the guard is left as the cause.
             Set(l, 1, 11, 4, CODE_TURN_FIRST + 4); Set(l, 1, 8, 4, CODE_TURN_FIRST);
         }, RULE_PLACEMENT, 9, 4},
        {"too many statics",
         [](LvLevel &l) {
             FillRect(l, 0, 1, 20, 40, 30, FloorCode(1));
             // Column 1 joins the new hall to room A, which keeps it one area and within reach.
             // The hall then gets 40 x 10 = 400 statics, with row 20 left clear of them.
             FillRect(l, 0, 1, 6, 1, 19, FloorCode(1));
             FillRect(l, 1, 1, 21, 40, 30, StaticCode(0));
         }, RULE_LIMITS, -1, -1},
    };
    for (const RuleCase &c : cases) {
        LvLevel lv = SmallLevel();
        c.brk(lv);
        std::vector<LvProblem> problems = LV_Validate(lv);
        bool found = false;
        // The loop goes on after a match, so the text of each matching problem is checked: the
        // level's label first, then the rule's name.
        for (const LvProblem &p : problems)
            if (p.rule == c.rule && p.x == c.x && p.y == c.y) {
                found = true;
                std::string text = LV_FormatProblem(lv, p);
                EXPECT_EQ(text.find(LV_LevelLabel(lv) + ": "), 0u) << text;
                EXPECT_NE(text.find(std::string(LV_RuleName(c.rule)) + ": "), std::string::npos) << text;
                // A problem of the whole level has -1 for its place, and no tile is looked for in
                // its text.
                if (c.x >= 0) {
                    std::string tile = "tile (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
                    EXPECT_NE(text.find(tile), std::string::npos) << text;
                }
            }
        EXPECT_TRUE(found) << c.what << ": expected rule " << LV_RuleName(c.rule) << " at (" << c.x << ", " << c.y
                           << "), got:\n" << Describe(lv, problems);
    }
}

TEST(PathSearch, PushwallsMoveTwoTilesOrStopAtTheFirstBlockedOne)
{
    // A secret corridor south of room B: 1 wide, so the block ends where it stops and nothing past
    // it can be reached.
    LvLevel lv = SmallLevel();
    FillRect(lv, 0, 9, 7, 9, 12, FloorCode(5));
    Set(lv, 1, 9, 6, CODE_PUSHWALL);
    // Filled anew by each LV_Explore call. The second half relies on this: (9, 7) is reached in
    // the first search and must not be in the next. The arrays are indexed y * LV_SIZE + x.
    LvReach reach;
    LV_Explore(lv, nullptr, &reach);
    EXPECT_TRUE(reach.pushed[6 * LV_SIZE + 9]);
    EXPECT_TRUE(reach.reached[7 * LV_SIZE + 9]);
    EXPECT_FALSE(reach.reached[8 * LV_SIZE + 9]);    // the block rests here
    EXPECT_FALSE(reach.reached[9 * LV_SIZE + 9]);

    // A barrel two tiles in stops the block after one tile: the corridor stays shut.
    Set(lv, 1, 9, 8, StaticCode(1));
    LV_Explore(lv, nullptr, &reach);
    EXPECT_TRUE(reach.reached[6 * LV_SIZE + 9]);
    EXPECT_FALSE(reach.reached[7 * LV_SIZE + 9]);
}

TEST(PathSearch, KeysOpenTheirDoorsAndTheGunBossDropsKeyOne)
{
    LvLevel lv = SmallLevel();
    Set(lv, 0, 7, 3, DoorCode(true, LOCK_KEY2));
    LvReach reach;
    LV_Explore(lv, nullptr, &reach);
    EXPECT_FALSE(reach.reached[3 * LV_SIZE + 8]);
    Set(lv, 1, 6, 5, StaticCode(STATIC_KEY1));
    LV_Explore(lv, nullptr, &reach);
    EXPECT_FALSE(reach.reached[3 * LV_SIZE + 8]) << "key 1 does not open a key-2 door";
    // Replaces key 1 on the same tile, so the kind of key is the single difference between the two
    // searches.
    Set(lv, 1, 6, 5, StaticCode(STATIC_KEY2));
    LV_Explore(lv, nullptr, &reach);
    // Tile (15, 3) is the one in front of the switch, so this covers the way through room B and
    // the elevator door as well as the key door.
    EXPECT_TRUE(reach.reached[3 * LV_SIZE + 15]);

    LvLevel boss = SmallLevel();
    Set(boss, 0, 13, 3, DoorCode(true, LOCK_KEY1));
    Set(boss, 1, 10, 3, BOSS_GUN);
    LV_Explore(boss, nullptr, &reach);
    // The level has no key 1 lying about, so this value can come only from the boss.
    EXPECT_EQ(reach.keys, 1);
    EXPECT_TRUE(reach.reached[3 * LV_SIZE + 15]);
}

}  // namespace

namespace {

// Levels no one would draw, as a damaged or hostile source might hold: the validator answers
// each with problems, within its bounds, and the path search gives up on too many pushwalls.
TEST(Validator, HostileLevelsGetProblemsNotACrash)
{
    // No tile is given here: it is enough that the validator returns and that the expected rule is
    // among its problems.
    struct Hostile {
        const char *what;
        void (*make)(LvLevel &);
        LvRule expect;
    };
    const Hostile cases[] = {
        {"every code at its largest", [](LvLevel &l) { memset(l.plane, 0xFF, sizeof l.plane); }, RULE_CODES},
        {"a field of pushwalls",
         [](LvLevel &l) {
             FillRect(l, 0, 1, 1, 62, 62, FloorCode(1));
             // Puts a pushwall on each tile with two even coordinates from 2 to 60, 30 x 30 = 900
             // in all, with open floor around them.
             for (int y = 2; y < 62; y += 2)
                 for (int x = 2; x < 62; x += 2) {
                     Set(l, 0, x, y, 1);
                     Set(l, 1, x, y, CODE_PUSHWALL);
                 }
             Set(l, 1, 1, 1, CODE_START_FIRST);
         },
         RULE_REACH},
        {"patrollers everywhere",
         [](LvLevel &l) {
             FillRect(l, 0, 1, 1, 62, 62, FloorCode(1));
             // Overwrites the small level's start too, hence the new one at (1, 1). The dogs all
             // face east, and those in column 62 have the border right before them.
             FillRect(l, 1, 1, 1, 62, 62, EnemyCode(ENEMY_DOG, true, 0, 0));
             Set(l, 1, 1, 1, CODE_START_FIRST);
         },
         RULE_PATROL},
        {"doors everywhere", [](LvLevel &l) { FillRect(l, 0, 0, 0, 63, 63, DoorCode(true, LOCK_KEY2)); }, RULE_DOOR},
    };
    for (const Hostile &c : cases) {
        LvLevel lv = SmallLevel();
        c.make(lv);
        std::vector<LvProblem> problems = LV_Validate(lv);
        bool found = false;
        for (const LvProblem &p : problems)
            found |= p.rule == c.expect;
        // Indexing an empty list would be undefined, and no problems at all is one of the ways to
        // fail here.
        EXPECT_TRUE(found) << c.what << ":\n" << (problems.empty() ? "" : LV_FormatProblem(lv, problems[0]));
    }
}

}  // namespace
