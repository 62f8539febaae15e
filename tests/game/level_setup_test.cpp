/*
 * Checks how a new game fills the game record and how a level is set up from its two map planes:
 * actors, doors, walls, statics, counters and the player's start. The fixture holds a small valid
 * map. A test edits that map through Floor and Object, calls Build to run the real set-up, and
 * then reads the global grids and lists it filled. Settings such as difficulty, demo flags and
 * virtual time must be in place before Build, and loops call SetUp again where a case needs a
 * clean map. Set-ups that may end the program run in a child process.
 */
#include "game/level_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include "game/enemies.h"
#include "game/doors_statics.h"
#include "game/items.h"
#include "platform/clock.h"
#include "render/playscreen.h"
#include "sound/sound_manager.h"
#include "support/testdata.h"
#include "support/child_run.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// The difficulty and the episode get different values, so that a mix-up of the two arguments would
// show.
TEST(GameRecord, NewGame)
{
    // Fills the record with a pattern that is not zero, so that the fields expected to be 0 pass
    // only if StartNewGame writes them.
    std::memset(&gamerec, 0x5A, sizeof gamerec);
    newGameStarted = false;
    StartNewGame(3, 4);
    EXPECT_EQ(gamerec.difficulty, 3);
    EXPECT_EQ(gamerec.episode, 4);
    EXPECT_EQ(gamerec.bestWeapon, 1);
    EXPECT_EQ(gamerec.weapon, 1);
    EXPECT_EQ(gamerec.selectedWeapon, 1);
    EXPECT_EQ(gamerec.health, 100);
    EXPECT_EQ(gamerec.ammo, 8);
    EXPECT_EQ(gamerec.lives, 3);
    EXPECT_EQ(gamerec.nextLifeScore, 40000);
    EXPECT_EQ(gamerec.score, 0);
    EXPECT_EQ(gamerec.levelIndex, 0);
    EXPECT_EQ(gamerec.keyMask, 0);
    EXPECT_EQ(gamerec.inVictory, 0);
    EXPECT_TRUE(newGameStarted);
}

// Most kinds gain hit points with difficulty, while the guard has 25 at both ends. The last row
// shows where the answer is 0: a ghost, and difficulties just outside 0 to 3.
TEST(HitPoints, ByDifficultyAndKind)
{
    struct { int32_t difficulty, kind; int16_t hits; } cases[] = {
        {0, KIND_GUARD, 25}, {3, KIND_GUARD, 25}, {1, KIND_OFFICER, 50}, {2, KIND_ELITE, 100},
        {0, KIND_DOG, 1}, {0, KIND_GUNBOSS, 850}, {3, KIND_GUNBOSS, 1200}, {2, KIND_DARTBOSS, 1550},
        {3, KIND_DARTBOSS, 2400}, {0, KIND_DECOY, 200}, {3, KIND_DECOY, 500}, {0, KIND_ARMOURBOSS, 800},
        {1, KIND_ARMOURBOSS, 950}, {0, KIND_MUTANT, 45}, {1, KIND_MUTANT, 55}, {2, KIND_MUTANT, 55},
        {3, KIND_MUTANT, 65}, {2, KIND_GUNBOSS2, 1050}, {1, KIND_ROCKETBOSS, 950}, {3, KIND_ROCKETBOSS2, 1200},
        {2, KIND_GHOST, 0}, {4, KIND_GUARD, 0}, {-1, KIND_GUARD, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StartingHitPoints(c.difficulty, c.kind), c.hits) << c.difficulty << "/" << c.kind;
}

// A map with a closed border of wall code 1, floor of area 1 (code 108) everywhere else and the
// player start in the south-east corner.
class LevelSetupTest : public testing::Test {
protected:
    // The planes are stored row by row, y * MAPSIZE + x, while the grids set-up fills, tilegrid
    // and actorgrid, are indexed [x][y]. Floor and Object hide the difference.
    uint16_t plane0[MAPSIZE * MAPSIZE];
    uint16_t plane1[MAPSIZE * MAPSIZE];

    // Tests also call this by hand inside their loops. It therefore rewrites both planes
    // completely and resets each flag a case may have changed; a setting made before the call,
    // such as difficulty or digimode, is lost.
    void SetUp() override
    {
        for (int y = 0; y < MAPSIZE; y++)
            for (int x = 0; x < MAPSIZE; x++)
                plane0[y * MAPSIZE + x] = (x == 0 || y == 0 || x == MAPSIZE - 1 || y == MAPSIZE - 1) ? 1 : 108;
        std::memset(plane1, 0, sizeof plane1);
        Object(START_X, START_Y) = 19;
        // Difficulty 2 lets the first two tiers of enemies appear but not the third, which the
        // counter test relies on.
        StartNewGame(2, 0);
        loadingSavedGame = demoRecording = demoPlaying = false;
        digimode = 0;
        // Time 0 also makes the random index start at 0 outside a demo, so that set-up gives the
        // same result on each run.
        PF_UseVirtualTime(0);
    }
    void TearDown() override { PF_UseRealTime(); }

    static constexpr int START_X = 62, START_Y = 62;

    // Returns a reference, so that a test can assign the code of a tile as well as read it.
    uint16_t &Floor(int x, int y) { return plane0[y * MAPSIZE + x]; }
    uint16_t &Object(int x, int y) { return plane1[y * MAPSIZE + x]; }
    // Reads the plane as the game holds it after set-up, where doors and ambush markers have been
    // given floor codes.
    uint16_t Plane0After(int x, int y) const { return mapplanes[0][y * MAPSIZE + x]; }

    // The map goes in under the number set-up will ask for, ten to an episode: episode 2, level 7
    // is map 27. Edits to the planes and to the game record must come before this call.
    void Build()
    {
        UseTestMap(gamerec.episode * 10 + gamerec.levelIndex, plane0, plane1);
        SetupLevel();
    }

    // The actors after the player, in list order.
    std::vector<objrec *> Actors() const
    {
        // Starts behind the player, who heads the list, so that an empty result means no enemy or
        // body was placed. The pointers lead into the game's own list, so fetch them again after
        // each Build.
        std::vector<objrec *> list;
        for (objrec *a = player->nextActor; a; a = a->nextActor)
            list.push_back(a);
        return list;
    }
};

// When spawns is false the fields after it are not looked at; the rows fill them with zeros.
struct SpawnCase {
    uint16_t code;
    int16_t difficulty;
    bool spawns;
    int32_t kind;
    int32_t heading;
    bool patrols;
    int32_t pace;
};

// Within a family the first four codes stand and the next four patrol, each four in the order
// east, north, west, south. Code 205 is 126 + 2 * 36 + 7: an elite of the third tier, patrolling
// south. The second tier needs difficulty 2, the third needs 3.
const SpawnCase spawnCases[] = {
    // Standing guards: the three tiers, 36 codes apart.
    {108, 0, true, KIND_GUARD, DIR_EAST, false, 512},
    {109, 0, true, KIND_GUARD, DIR_NORTH, false, 512},
    {110, 0, true, KIND_GUARD, DIR_WEST, false, 512},
    {111, 0, true, KIND_GUARD, DIR_SOUTH, false, 512},
    {144, 1, false, 0, 0, false, 0},
    {144, 2, true, KIND_GUARD, DIR_EAST, false, 512},
    {147, 3, true, KIND_GUARD, DIR_SOUTH, false, 512},
    {180, 2, false, 0, 0, false, 0},
    {183, 3, true, KIND_GUARD, DIR_SOUTH, false, 512},
    // Patrollers.
    {112, 0, true, KIND_GUARD, DIR_EAST, true, 512},
    {151, 2, true, KIND_GUARD, DIR_SOUTH, true, 512},
    {186, 1, false, 0, 0, false, 0},
    {117, 0, true, KIND_OFFICER, DIR_NORTH, false, 512},
    {122, 0, true, KIND_OFFICER, DIR_WEST, true, 512},
    {155, 2, true, KIND_OFFICER, DIR_SOUTH, false, 512},
    {192, 3, true, KIND_OFFICER, DIR_EAST, true, 512},
    {126, 0, true, KIND_ELITE, DIR_EAST, false, 512},
    {133, 0, true, KIND_ELITE, DIR_SOUTH, true, 512},
    {165, 2, true, KIND_ELITE, DIR_SOUTH, false, 512},
    {205, 3, true, KIND_ELITE, DIR_SOUTH, true, 512},
    // Dogs only patrol; a standing-dog code spawns nothing.
    {138, 0, true, KIND_DOG, DIR_EAST, true, 1500},
    {175, 2, true, KIND_DOG, DIR_NORTH, true, 1500},
    {213, 3, true, KIND_DOG, DIR_SOUTH, true, 1500},
    {134, 3, false, 0, 0, false, 0},
    {171, 3, false, 0, 0, false, 0},
    // Mutants: tiers 18 codes apart.
    {216, 0, true, KIND_MUTANT, DIR_EAST, false, 512},
    {223, 0, true, KIND_MUTANT, DIR_SOUTH, true, 512},
    {234, 1, false, 0, 0, false, 0},
    {235, 2, true, KIND_MUTANT, DIR_NORTH, false, 512},
    {241, 2, true, KIND_MUTANT, DIR_SOUTH, true, 512},
    {252, 2, false, 0, 0, false, 0},
    {253, 3, true, KIND_MUTANT, DIR_NORTH, false, 512},
    {259, 3, true, KIND_MUTANT, DIR_SOUTH, true, 512},
    // Codes outside the tables.
    {125, 3, false, 0, 0, false, 0},
    {228, 3, false, 0, 0, false, 0},
    {260, 3, false, 0, 0, false, 0},
};

TEST_F(LevelSetupTest, EnemyFamiliesAndTiers)
{
    for (const SpawnCase &c : spawnCases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " difficulty " << c.difficulty);
        SetUp();
        // Set after SetUp, which starts a new game at difficulty 2.
        gamerec.difficulty = c.difficulty;
        Object(30, 30) = c.code;
        Build();
        std::vector<objrec *> actors = Actors();
        EXPECT_EQ(gamerec.killsTotal, c.spawns ? 1 : 0);
        // Must be an ASSERT, because actors[0] is read below.
        ASSERT_EQ(actors.size(), c.spawns ? 1u : 0u);
        if (!c.spawns)
            continue;
        objrec *a = actors[0];
        EXPECT_EQ(a->kind, c.kind);
        EXPECT_EQ(a->heading, c.heading);
        EXPECT_EQ(a->pace, c.pace);
        EXPECT_EQ(a->actorFlags, TARGETABLE);
        EXPECT_EQ(a->hitsLeft, StartingHitPoints(c.difficulty, c.kind));
        EXPECT_EQ(a->curState, c.patrols ? PatrolState(c.kind) : StandState(c.kind));
        EXPECT_EQ(a->awake, c.patrols ? 1 : 0);
        // A patroller begins with a whole tile to walk, 0x10000 in 16.16 fixed point; a standing
        // enemy has no step under way.
        EXPECT_EQ(a->stepLeft, c.patrols ? 0x10000 : 0);
        EXPECT_EQ(a->posX, 30 * 65536 + 32768);
        EXPECT_EQ(a->posY, 30 * 65536 + 32768);
        // The floor code less AREATILE gives the area: 108 is area 1 and 112 is area 5.
        EXPECT_EQ(a->zone, 1);
    }
}

// A patroller claims the tile ahead during set-up. Its cell and its entry in the actor grid move
// there at once, while its position stays in the middle of the tile it was placed on. North is the
// smaller y, so code 113 at 10,10 claims 10,9.
TEST_F(LevelSetupTest, PatrollerHoldsTheTileItFaces)
{
    struct { uint16_t code; int x, y; } cases[] = {
        {112, 11, 10}, {113, 10, 9}, {114, 9, 10}, {115, 10, 11},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        SetUp();
        Object(10, 10) = c.code;
        Build();
        // at() throws when no actor was placed, where [0] would read past the end.
        objrec *a = Actors().at(0);
        EXPECT_EQ(a->cellX, c.x);
        EXPECT_EQ(a->cellY, c.y);
        EXPECT_EQ(actorgrid[c.x][c.y], reinterpret_cast<uintptr_t>(a));
        EXPECT_EQ(actorgrid[10][10], 0u);
        EXPECT_EQ(a->posX, 10 * 65536 + 32768);
        EXPECT_EQ(a->posY, 10 * 65536 + 32768);
    }
}

// The neighbours are tried in the order east, north, south, west, and a later floor replaces an
// earlier one: 108, 109 and 111 with a wall in the west give 111. With no floor beside it the
// marker keeps its own code, though the tile is still open in tilegrid.
TEST_F(LevelSetupTest, AmbushTileTakesTheLastFloorNeighbour)
{
    // Neighbours east, north, south, west; 0 means a wall there.
    struct { uint16_t e, n, s, w, result; } cases[] = {
        {108, 0, 0, 110, 110},
        {108, 109, 0, 0, 109},
        {108, 109, 111, 0, 111},
        {112, 0, 0, 0, 112},
        {0, 0, 0, 0, AMBUSHTILE},
        {150, 0, 0, 0, 150},
    };
    // Each set of neighbours runs twice, first with the marker alone, then with a guard on it, who
    // must come out lurking.
    for (bool guarded : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.e << " " << c.n << " " << c.s << " " << c.w << " guard " << guarded);
            SetUp();
            Floor(20, 20) = AMBUSHTILE;
            Floor(21, 20) = c.e ? c.e : 1;
            Floor(20, 19) = c.n ? c.n : 1;
            Floor(20, 21) = c.s ? c.s : 1;
            Floor(19, 20) = c.w ? c.w : 1;
            if (guarded)
                Object(20, 20) = 108;
            Build();
            EXPECT_EQ(Plane0After(20, 20), c.result);
            EXPECT_EQ(tilegrid[20][20], 0);
            if (!guarded) {
                EXPECT_EQ(actorgrid[20][20], 0u);
                continue;
            }
            objrec *a = Actors().at(0);
            EXPECT_EQ(a->actorFlags, TARGETABLE | LURKING);
            // The zone is one byte, so results outside the areas give odd numbers: a marker left
            // as 106 gives 106 - 107 = -1, stored as 255, and floor 150 gives 43. The player
            // stands in area 1, which is none of the results here.
            EXPECT_EQ(a->zone, static_cast<uint8_t>(c.result - AREATILE));
            EXPECT_EQ(actorgrid[20][20], reinterpret_cast<uintptr_t>(a));
            EXPECT_EQ(playerareas[a->zone], 0) << "a zone outside the areas indexes a cleared entry";
        }
    }
}

TEST_F(LevelSetupTest, AmbushTilesAreReplacedRowByRow)
{
    // Two markers side by side: the western one is replaced first and so becomes floor the
    // eastern one can take; the other way round the western one finds no floor.
    Floor(19, 20) = 110;
    Floor(20, 20) = AMBUSHTILE;
    Floor(21, 20) = AMBUSHTILE;
    Floor(22, 20) = 1;
    // Walls above and below leave only the neighbours in the row to choose from.
    for (int x = 19; x <= 22; x++)
        Floor(x, 19) = Floor(x, 21) = 1;
    Floor(40, 20) = 1;
    Floor(41, 20) = AMBUSHTILE;
    Floor(42, 20) = AMBUSHTILE;
    Floor(43, 20) = 112;
    for (int x = 40; x <= 43; x++)
        Floor(x, 19) = Floor(x, 21) = 1;
    Build();
    // Tile 20 takes 110 from the west, and tile 21 then takes it from tile 20. In the second group
    // tile 41 has a wall in the west and a marker not yet replaced in the east, so it stays a
    // marker; tile 42 takes 112 from the east.
    EXPECT_EQ(Plane0After(20, 20), 110);
    EXPECT_EQ(Plane0After(21, 20), 110);
    EXPECT_EQ(Plane0After(41, 20), AMBUSHTILE);
    EXPECT_EQ(Plane0After(42, 20), 112);
}

TEST_F(LevelSetupTest, CountersWithAndWithoutASavedGame)
{
    Object(10, 10) = 108;            // guard
    Object(11, 10) = 144;            // guard of the second tier
    Object(12, 10) = 180;            // third tier: not at difficulty 2
    Object(13, 10) = 23 + 29;        // treasure
    Object(14, 10) = 23 + 33;        // extra life
    Object(15, 10) = 23 + 26;        // clip: not treasure
    Object(16, 10) = 98;             // pushwall markers
    Object(17, 10) = 98;
    Object(20, 20) = 224;            // four ghosts
    Object(21, 20) = 225;
    Object(22, 20) = 226;
    Object(23, 20) = 227;
    Object(24, 20) = 124;            // dead guard: not an enemy
    Object(25, 20) = 214;            // boss

    // Some value other than 0, so that the check below proves that set-up clears the tics of a new
    // level.
    gamerec.levelTics = 1234;
    Build();
    // Two guards, four ghosts and one boss make 7. Each ghost is counted as already killed too,
    // which is why killsMade starts at 4.
    EXPECT_EQ(gamerec.killsTotal, 2 + 4 + 1);
    EXPECT_EQ(gamerec.killsMade, 4);
    EXPECT_EQ(gamerec.treasureTotal, 2);
    EXPECT_EQ(gamerec.secretsTotal, 2);
    EXPECT_EQ(gamerec.secretsFound, 0);
    EXPECT_EQ(gamerec.treasureFound, 0);
    EXPECT_EQ(+gamerec.levelTics, 0) << "packed fields are compared as copies";
    // The seven enemies and the dead guard, who is in the list but in none of the kill counters.
    EXPECT_EQ(Actors().size(), 8u);

    // None of these values is one the map would give, so a recount or a reset would show. With
    // loadingSavedGame set the counters, the tics and the pushwall offset must come through Build
    // unchanged.
    gamerec.killsTotal = 50;
    gamerec.killsMade = 40;
    gamerec.treasureTotal = 30;
    gamerec.treasureFound = 20;
    gamerec.secretsTotal = 10;
    gamerec.secretsFound = 5;
    gamerec.levelTics = 777;
    pushwallOffset = 9;
    loadingSavedGame = true;
    Build();
    EXPECT_EQ(gamerec.killsTotal, 50);
    EXPECT_EQ(gamerec.killsMade, 40);
    EXPECT_EQ(gamerec.treasureTotal, 30);
    EXPECT_EQ(gamerec.treasureFound, 20);
    EXPECT_EQ(gamerec.secretsTotal, 10);
    EXPECT_EQ(gamerec.secretsFound, 5);
    EXPECT_EQ(+gamerec.levelTics, 777);
    EXPECT_EQ(pushwallOffset, 9);
    EXPECT_EQ(Actors().size(), 8u) << "the actors are placed all the same";
}

TEST_F(LevelSetupTest, DemosSeedTheRandomIndexAndShortenTheFirstTics)
{
    // Virtual time 0x150 ms seeds index 0x15 outside a demo; a demo always starts at 0.
    Object(10, 10) = 112;   // patrol state of 20 tics
    struct { bool demo; uint32_t ms; int32_t index; } cases[] = {
        {false, 0x150, 0x15},
        {true, 0x150, 0},
        {false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "demo " << c.demo << " ms " << c.ms);
        // The clock and the demo flag are set for each row before Build, which reads them, so this
        // loop needs no SetUp.
        PF_UseVirtualTime(c.ms);
        demoPlaying = c.demo;
        Build();
        // The index is stepped before the table is read, so the first draw after seed 0x15 is
        // entry 0x16. The patroller's first tics use up that one draw, which is why randomindex
        // has moved by exactly one.
        uint8_t r = randomtable[(c.index + 1) & 255];
        EXPECT_EQ(randomindex, (c.index + 1) & 255);
        // Outside a demo the remainder is raised by one, giving 1 to 20 tics; in a demo it is used
        // as it is and can be 0.
        EXPECT_EQ(Actors().at(0)->stateTics, c.demo ? r % 20 : r % 20 + 1);
    }
    PF_UseVirtualTime(0);
    // The last row left demoPlaying false, so this shows that recording alone also takes the
    // demo's way, with nothing added to the remainder.
    demoRecording = true;
    Build();
    EXPECT_EQ(Actors().at(0)->stateTics, 8 % 20);
}

TEST_F(LevelSetupTest, SinglesGhostsAndTheDeadGuard)
{
    // deathWait marks the kinds whose waiting state at death is checked below for its length.
    struct { uint16_t code; int32_t kind; bool deathWait; } singles[] = {
        {214, KIND_GUNBOSS, false}, {196, KIND_DARTBOSS, true}, {160, KIND_DECOY, true},
        {178, KIND_ARMOURBOSS, true}, {197, KIND_GUNBOSS2, false}, {215, KIND_ROCKETBOSS, true},
        {179, KIND_ROCKETBOSS2, true},
    };
    for (int32_t digi : {0, 2}) {
        for (const auto &c : singles) {
            SCOPED_TRACE(testing::Message() << "code " << c.code << " digimode " << digi);
            SetUp();
            // Goes between SetUp, which puts digimode back to 0, and Build, after which the length
            // of the death wait must match it: 5 tics for 0 and 140 for 2.
            digimode = digi;
            gamerec.difficulty = 3;
            Object(30, 30) = c.code;
            Build();
            objrec *a = Actors().at(0);
            EXPECT_EQ(a->kind, c.kind);
            EXPECT_EQ(a->curState, StandState(c.kind));
            EXPECT_EQ(a->heading, DIR_NONE);
            EXPECT_EQ(a->actorFlags, TARGETABLE | LURKING);
            EXPECT_EQ(a->pace, 512);
            EXPECT_EQ(a->hitsLeft, StartingHitPoints(3, c.kind));
            EXPECT_EQ(gamerec.killsTotal, 1);
            if (c.deathWait) {
                EXPECT_EQ(DeathWaitState(c.kind)->duration, digi ? 140 : 5);
            }
        }
    }
    // The two kinds share a single state object, so a change to the length for one changes it for
    // the other.
    EXPECT_EQ(DeathWaitState(KIND_DECOY), DeathWaitState(KIND_ARMOURBOSS));

    SetUp();
    for (int g = 0; g < 4; g++)
        Object(10 + g, 10) = static_cast<uint16_t>(224 + g);
    Object(20, 10) = 124;
    Build();
    std::vector<objrec *> actors = Actors();
    ASSERT_EQ(actors.size(), 5u);
    for (int g = 0; g < 4; g++) {
        EXPECT_EQ(actors[g]->kind, KIND_GHOST);
        // The four codes 224 to 227 choose the start states 0 to 3 in that order.
        EXPECT_EQ(actors[g]->curState, GhostStartState(g));
        EXPECT_EQ(actors[g]->pace, 1500);
        EXPECT_EQ(actors[g]->heading, DIR_EAST);
        // Unlike the other enemies, ghosts lack TARGETABLE.
        EXPECT_EQ(actors[g]->actorFlags, LURKING);
    }
    EXPECT_EQ(actors[4]->kind, KIND_INERT);
    EXPECT_EQ(actors[4]->curState, DeadGuardState());
    EXPECT_EQ(actors[4]->actorFlags, YIELDGRID);

    demoPlaying = true;
    // The same map is built again without SetUp; only the demo flag differs, so the dead guard is
    // still the fifth actor.
    Build();
    EXPECT_EQ(Actors().at(4)->actorFlags, 0u) << "a demo keeps the dead guard in the grid";
}

TEST_F(LevelSetupTest, WallsDoorsAndFloors)
{
    // Even door codes are vertical and odd ones horizontal, and the lock is (code - 90) / 2
    // rounded down: 93 gives lock 1 and 101 gives lock 5.
    Floor(20, 10) = 90;                    // vertical door, no lock
    Floor(20, 9) = Floor(20, 11) = 5;
    Floor(19, 10) = 115;
    Floor(30, 10) = 93;                    // horizontal door, lock 1
    Floor(29, 10) = Floor(31, 10) = 7;
    Floor(30, 9) = 120;
    Floor(40, 10) = 101;                   // horizontal elevator door
    Floor(39, 10) = Floor(41, 10) = 105;   // wall codes with bit 6 already set stay as they are
    Floor(50, 10) = 150;                   // floor beyond the 37 areas
    Build();
    ASSERT_EQ(doorcount, 3);
    // A door tile takes over the floor code beside it on its passage: the vertical door gets 115
    // from the west, the horizontal one 120 from the north. The third has the fixture's plain 108
    // to its north.
    const struct { int x, y; bool vertical; uint8_t lock; uint16_t floor; } doors[] = {
        {20, 10, true, 0, 115}, {30, 10, false, 1, 120}, {40, 10, false, 5, 108},
    };
    for (int n = 0; n < 3; n++) {
        SCOPED_TRACE(n);
        EXPECT_EQ(doorlist[n].cellX, doors[n].x);
        EXPECT_EQ(doorlist[n].cellY, doors[n].y);
        EXPECT_EQ(doorlist[n].vertical, doors[n].vertical);
        EXPECT_EQ(doorlist[n].lockType, doors[n].lock);
        EXPECT_EQ(+doorlist[n].doorAction, DOOR_CLOSED);
        // Both grids hold the door's number with bit 7 set. The three doors lie in one row, so
        // they are numbered from west to east.
        EXPECT_EQ(tilegrid[doors[n].x][doors[n].y], 0x80 | n);
        EXPECT_EQ(actorgrid[doors[n].x][doors[n].y], static_cast<uintptr_t>(0x80 | n));
        EXPECT_EQ(Plane0After(doors[n].x, doors[n].y), doors[n].floor);
    }
    // The walls at a door's two sides get bit 6 in tilegrid, so wall 5 becomes 69. Code 105 is 64
    // + 41 and has the bit already, so setting it changes nothing.
    EXPECT_EQ(tilegrid[20][9], 5 | 0x40);
    EXPECT_EQ(tilegrid[20][11], 5 | 0x40);
    EXPECT_EQ(tilegrid[19][10], 0) << "the passage side is not a frame";
    EXPECT_EQ(tilegrid[29][10], 7 | 0x40);
    EXPECT_EQ(tilegrid[31][10], 7 | 0x40);
    EXPECT_EQ(tilegrid[39][10], 105);
    EXPECT_EQ(actorgrid[20][9], 5u) << "the actor grid keeps the plain wall code";
    EXPECT_EQ(tilegrid[0][0], 1);
    EXPECT_EQ(actorgrid[0][0], 1u);
    EXPECT_EQ(tilegrid[50][10], 0);
    EXPECT_EQ(tilegrid[10][10], 0);
}

// Each of the two vertical doors stands where the other has its frame. The frame bit must not be
// set on a door's entry: 0x80 would turn into 0xC0 and no longer be door 0.
TEST_F(LevelSetupTest, NeighbouringDoorsKeepTheirNumbers)
{
    Floor(20, 10) = 90;
    Floor(20, 11) = 90;
    Floor(20, 9) = Floor(20, 12) = 1;
    Build();
    ASSERT_EQ(doorcount, 2);
    EXPECT_EQ(tilegrid[20][10], 0x80);
    EXPECT_EQ(tilegrid[20][11], 0x81);
}

TEST_F(LevelSetupTest, PlayerStartAndStatics)
{
    struct { uint16_t code; int16_t facing; } starts[] = {{19, 90}, {20, 0}, {21, 270}, {22, 180}};
    for (const auto &c : starts) {
        SCOPED_TRACE(c.code);
        SetUp();
        // Takes away the fixture's own start, since a map with two starts is refused.
        Object(START_X, START_Y) = 0;
        Floor(12, 34) = 112;
        Object(12, 34) = c.code;
        Build();
        EXPECT_EQ(player, &objlist[0]);
        EXPECT_EQ(player->kind, KIND_PLAYER);
        EXPECT_EQ(player->facing, c.facing);
        EXPECT_EQ(player->posX, 12 * 65536 + 0x8000);
        EXPECT_EQ(player->posY, 34 * 65536 + 0x8000);
        EXPECT_EQ(player->cellX, 12);
        EXPECT_EQ(player->cellY, 34);
        EXPECT_EQ(player->zone, 5);
        EXPECT_EQ(player->awake, 1);
        EXPECT_EQ(player->actorFlags, NOGRID);
        // Only the area under the player is connected at the start. Area 1, the floor of the rest
        // of the map, is not, although no door lies between them.
        EXPECT_EQ(playerareas[5], 1);
        EXPECT_EQ(playerareas[1], 0);
    }

    SetUp();
    Object(10, 10) = 23 + 1;     // blocking decoration
    Object(11, 10) = 23;         // plain decoration
    Object(12, 10) = 23 + 25;    // medical kit
    Object(13, 10) = 72;         // the invisible end record
    Build();
    // Four records, the end record included, in the order of their tiles from west to east; the
    // indices below depend on it.
    ASSERT_EQ(laststatobj - statlist, 4);
    // A blocking decoration puts 64 in the actor grid to hold its tile; the plain one leaves 0.
    EXPECT_EQ(actorgrid[10][10], 64u);
    EXPECT_EQ(actorgrid[11][10], 0u);
    // Statics start at code 23 and the sprite is the code's offset plus 2: offset 1 gives sprite 3
    // and offset 25 gives 27.
    EXPECT_EQ(statlist[0].sprite, 3);
    EXPECT_EQ(statlist[0].staticFlags, 0u);
    EXPECT_EQ(statlist[2].sprite, 27);
    EXPECT_EQ(statlist[2].staticFlags, PICKUP);
    EXPECT_EQ(statlist[2].itemType, ITEM_MEDKIT);
    EXPECT_EQ(statlist[2].visMark, &visgrid[12][10]);
    // The end record takes a place in the list like the others, but has no sprite to show.
    EXPECT_EQ(statlist[3].sprite, -1);
    EXPECT_EQ(actorgrid[13][10], 0u);
}

// Whether the face grins is the game's to say (while the chain gun's pick-up sound plays); the
// play screen only asks, through the routine level set-up gives it.
TEST_F(LevelSetupTest, ThePlayScreenAsksTheGameWhetherTheFaceGrins)
{
    // Cleared first, so that the check after Build proves that set-up installs the routine.
    faceGrins = nullptr;
    Build();
    EXPECT_EQ(faceGrins, &GrinSounding);
    faceGrins = [] { return true; };
    EXPECT_EQ(FaceLatch(), LATCH_GRIN);
    faceGrins = [] { return false; };
    EXPECT_NE(FaceLatch(), LATCH_GRIN);
    faceGrins = GrinSounding;
}

TEST_F(LevelSetupTest, MapNumberIsRelativeToTheEpisode)
{
    // Build files this map under 27, while curmapnum must hold only the level within the episode.
    gamerec.episode = 2;
    gamerec.levelIndex = 7;
    Build();
    EXPECT_EQ(curmapnum, 7);
}

TEST_F(LevelSetupTest, TooManyActorsEndsTheProgram)
{
    // The player takes one place in the list, so MAXACTORS guards are one too many. They fill rows
    // of 60 from 1,1 on, which keeps them off the border and off the start in the corner.
    for (int i = 0; i < MAXACTORS; i++)
        Object(1 + i % 60, 1 + i / 60) = 108;
    // EXPECT_EXIT matches its pattern against standard error only, so standard output is sent
    // there first. This happens in the child the macro starts, and the test program's own output
    // is not touched.
    EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), Build()), testing::ExitedWithCode(1),
                "GetNewActor: No free spots in objlist!");
}

// Maps that break what set-up and play rely on are refused with a message naming the map; the
// nearest maps that play are set up.
TEST_F(LevelSetupTest, MapsThePlayCannotRunAreRefused)
{
    // A tile to change: its plane-0 and plane-1 codes, -1 where it keeps its code.
    struct Edit {
        int x, y, floor, object;
    };
    // NONE fills the second place of rows that need one change. Both edits are applied in each
    // row, and -1 rather than 0 means no change because 0 is a code too: NO_START uses it to clear
    // the start.
    constexpr Edit NONE = {1, 1, -1, -1}, NO_START = {START_X, START_Y, -1, 0};
    struct Case {
        const char *name;
        Edit edits[2];
        const char *fault;   // null: the map is set up
        int wallPages = 20;
    };
    // A wall code uses two pages and counts by its low six bits, so 20 pages serve codes 1 to 10.
    // Code 75 is 64 + 11 and fails like 11, while 73 is 64 + 9 and has pages, which leaves the
    // ghost standing in it as the fault. A single door needs eight pages.
    const Case cases[] = {
        {"no player start", {NO_START, NONE}, "no player start"},
        {"two player starts", {{10, 10, -1, 20}, NONE}, "two player starts, at 10,10 and 62,62"},
        {"a start on a wall", {NO_START, {30, 30, 5, 21}}, "the player start (code 21) at 30,30 stands in a wall (code 5)"},
        {"a guard in a door", {{30, 30, 90, 108}, NONE}, "an actor (code 108) at 30,30 stands in a door (code 90)"},
        {"a boss in a wall", {{30, 30, 9, 214}, NONE}, "an actor (code 214) at 30,30 stands in a wall (code 9)"},
        {"a ghost in a wall", {{30, 30, 64 + 9, 226}, NONE}, "an actor (code 226) at 30,30 stands in a wall (code 73)"},
        {"a third-tier guard in a wall at an easier difficulty", {{30, 30, 1, 180}, NONE},
         "an actor (code 180) at 30,30 stands in a wall (code 1)"},
        {"a patroller facing a wall", {{31, 30, 7, -1}, {30, 30, -1, 112}},
         "the patroller (code 112) at 30,30 faces a wall (code 7)"},
        {"a patroller on the map's edge", {{63, 20, 108, 112}, NONE}, "the border is open at 63,20 (code 108)"},
        {"a door in the border", {{0, 30, 91, -1}, NONE}, "the border is open at 0,30 (code 91)"},
        {"an ambush marker in the border", {{30, 0, AMBUSHTILE, -1}, NONE}, "the border is open at 30,0 (code 106)"},
        {"a wall past the wall pages", {{30, 30, 11, -1}, NONE},
         "wall code 11 at 30,30 has no wall pages (the page file holds 20)"},
        {"a wall whose low six bits lie past them", {{30, 30, 64 + 11, -1}, NONE},
         "wall code 75 at 30,30 has no wall pages (the page file holds 20)"},
        {"the last wall with pages", {{30, 30, 10, -1}, NONE}, nullptr},
        {"a door without the door pages", {{30, 30, 90, -1}, NONE},
         "door code 90 at 30,30 has no door pages (the page file holds 6 wall pages, the doors need 8)", 6},
        {"a door with just the door pages", {{30, 30, 90, -1}, NONE}, nullptr, 8},
        {"a guard lurking on an ambush tile", {{30, 30, AMBUSHTILE, 108}, NONE}, nullptr},
        {"a patroller facing a door", {{31, 30, 90, -1}, {30, 30, -1, 112}}, nullptr},
        {"a standing dog in a wall places nothing", {{30, 30, 1, 134}, NONE}, nullptr},
        {"a decoration in a wall", {{30, 30, 1, 24}, NONE}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // At difficulty 0 a third-tier guard would not appear, yet the map holding it must still
        // be refused. The check goes by the codes in the map, not by who is spawned.
        gamerec.difficulty = 0;
        for (const Edit &e : c.edits) {
            if (e.floor >= 0)
                Floor(e.x, e.y) = static_cast<uint16_t>(e.floor);
            if (e.object >= 0)
                Object(e.x, e.y) = static_cast<uint16_t>(e.object);
        }
        // A refusal ends the process, so each map is built in a child. The page set made for the
        // row stays in that child as well, and it has to be there before Build checks the wall
        // codes against it.
        ChildResult r = RunInChild([this, &c] {
            UseTestPages(std::vector<TestWallPage>(c.wallPages, TestWallPage(4096)), 1);
            Build();
        });
        if (!c.fault) {
            EXPECT_EQ(r.status, 0) << r.output;
            continue;
        }
        EXPECT_EQ(r.status, 1);
        // The whole output is compared, so the message must be the only thing printed.
        EXPECT_EQ(r.output, std::string("gamemaps.tst: map 0 (\"test\") cannot be played: ") + c.fault + "\n");
    }
}

// Maps of random codes as a damaged map file could hold them, some with an open border, stray
// player starts and actors on any tile, some with only objects set-up accepts: set-up either builds
// the level or ends with a message, and never reads or writes outside its grids and lists.
TEST_F(LevelSetupTest, RandomMapsAreSetUpOrRefused)
{
    // A fixed seed gives the same 40 maps on each run, so a failing map number can be run again.
    // The multiplication wraps at 32 bits, and the lowest eight bits are dropped because they
    // repeat soonest in such a generator.
    uint32_t seed = 1222;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525 + 1013904223;
        return (seed >> 8) % n;
    };
    int built = 0, refused = 0;
    for (int map = 0; map < 40; map++) {
        // Objects per thousand tiles: maps 30-35 hold more than the lists of actors and statics can.
        const uint32_t density = map < 30 || map >= 36 ? 5 + (uint32_t)map : 150;
        // Doors per thousand tiles: the last maps hold more than a level may.
        const uint32_t doorDensity = map < 36 ? 3 : 40;
        // Even maps keep their border and put objects only on open tiles among open tiles, where
        // set-up accepts every code but a second player start.
        const bool tidy = map % 2 == 0;
        // In thousandths: 400 walls, then the doors, then floor codes 106 to 143, which take in
        // the ambush marker, up to 990. The last ten may be any 16-bit number.
        for (int i = 0; i < MAPSIZE * MAPSIZE; i++) {
            const int x = i % MAPSIZE, y = i / MAPSIZE;
            const uint32_t pick = next(1000);
            plane0[i] = pick < 400                  ? (uint16_t)(1 + next(63))
                        : pick < 400 + doorDensity ? (uint16_t)(90 + next(12))
                        : pick < 990               ? (uint16_t)(106 + next(38))
                                                   : (uint16_t)next(65536);
            if (tidy && (x == 0 || y == 0 || x == MAPSIZE - 1 || y == MAPSIZE - 1))
                plane0[i] = (uint16_t)(1 + next(63));
        }
        auto open = [this](int x, int y) {
            const uint16_t code = Floor(x, y);
            return code == 0 || code >= AREATILE || code == AMBUSHTILE;
        };
        // A second loop, because open() looks at neighbours on all sides and needs the whole floor
        // plane finished.
        for (int i = 0; i < MAPSIZE * MAPSIZE; i++) {
            const int x = i % MAPSIZE, y = i / MAPSIZE;
            plane1[i] = next(1000) < density ? (uint16_t)(next(100) < 95 ? 19 + next(260 - 19) : next(65536)) : 0;
            // The order of the tests matters. On a tidy map the border is all wall, so open(x, y)
            // is false there and the neighbours, which would lie outside the plane, are not read.
            // Codes up to 22 are dropped first, which removes stray player starts.
            if (tidy && (plane1[i] <= 22 || !open(x, y) || !open(x + 1, y) || !open(x - 1, y) || !open(x, y + 1) ||
                         !open(x, y - 1)))
                plane1[i] = 0;
        }
        // Written last, over whatever the loops put there, so that a tidy map has exactly one
        // start and stands on floor.
        if (tidy)
            Floor(START_X, START_Y) = 108, Object(START_X, START_Y) = 19;
        gamerec.difficulty = (int16_t)(map % 4);
        SCOPED_TRACE(testing::Message() << "map " << map);
        ChildResult r = RunInChild([this] { Build(); });
        // Only two endings pass: a built level, or exit code 1 with a message. A crash in the
        // child gives another status and a silent exit has no output, so both fail.
        ASSERT_TRUE(r.status == 0 || (r.status == 1 && !r.output.empty())) << "status " << r.status;
        (r.status ? refused : built)++;
    }
    // Guards the test itself: if all maps went the same way, one of the two outcomes would not
    // have been tried.
    EXPECT_GT(built, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
