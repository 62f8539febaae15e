/*
 * Checks the actor list, the state chains and the movement routines through the globals they
 * share, such as actorgrid, frametics, actorcount and player. The level tests write walls, doors
 * and markers into the map, call Build, place their actors, and then either run Pass or call one
 * routine directly. The list tests need no level and start from a reset list that holds the player
 * alone. Table loops reuse the same globals, so each case has to restore what the one before it
 * changed.
 */
#include "game/actors.h"

#include <unistd.h>

#include <vector>

#include "support/fake_devices.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world_fixture.h"

namespace {

// A test actor kind: its states count their routine calls.
int exitsA, exitsB, exitsC, ticks;
void CountExitA(objrec *) { exitsA++; }
void CountExitB(objrec *) { exitsB++; }
void CountExitC(objrec *) { exitsC++; }
void CountTick(objrec *) { ticks++; }

// The third number is the tics a state lasts. This state loops on itself, so a long pass can end
// here: 10 tics from chainA with 1 left use 1 + 1 + 1 on the way, and the other 7 leave 3 of these
// 10.
staterec chainEnd = {0, 5, 10, CountTick, nullptr, &chainEnd};
staterec chainC = {0, 4, 1, nullptr, CountExitC, &chainEnd};
staterec chainB = {0, 3, 1, nullptr, CountExitB, &chainC};
staterec chainA = {0, 2, 2, nullptr, CountExitA, &chainB};

// Divert moves the actor here while the exit routine of diverting runs, and the successor is read
// only afterwards. The actor therefore goes on to chainEnd instead of chainA, and the 3 tics here
// are not added.
staterec replacement = {0, 7, 3, nullptr, nullptr, &chainEnd};
void Divert(objrec *actor) { actor->curState = &replacement; }
staterec diverting = {0, 6, 1, nullptr, Divert, &chainA};

// A duration of 0 marks a state that does not run out: the tic count stays at 0 and the successor
// is not taken.
staterec body = {0, 9, 0, nullptr, nullptr, &body};
// Running out with no successor is one of two ways an actor comes to be removed.
staterec lastBreath = {0, 9, 3, nullptr, nullptr, nullptr};
// The other way: a tick routine clears the state itself, although the state it was called from has
// a successor.
void Vanish(objrec *actor) { actor->curState = nullptr; }
staterec vanishing = {0, 9, 0, Vanish, nullptr, &body};

class ActorLevel : public SmallLevel {
protected:
    // The table tests also call this by hand to get a fresh level for each case.
    void SetUp() override
    {
        SmallLevel::SetUp();
        exitsA = exitsB = exitsC = ticks = 0;
    }
    // Places an actor with a chosen number of tics left in its state. Being awake, it is advanced
    // even outside the player's areas; tests of dormancy or of other kinds change the fields
    // afterwards.
    objrec *Actor(int x, int y, staterec *state, int16_t tics)
    {
        objrec *a = PlaceActor(x, y, state);
        a->stateTics = tics;
        a->awake = 1;
        a->kind = KIND_GUARD;
        return a;
    }
};

// Each row gives a state, the tics left in it and the length of one pass, then the state, tics and
// routine calls expected after it. For chainC with 2 tics left and a pass of 5, the overshoot of 3
// comes off the 10 tics of chainEnd, which leaves 7.
TEST_F(ActorLevel, StatesRunOutCarryTheirOvershootAndCallTheirRoutines)
{
    Build(30, 30, 1);
    struct Case {
        const char *name;
        staterec *start;
        int16_t tics;
        int pass;
        staterec *end;
        int16_t ticsAfter;
        int a, b, c, tick;
    } cases[] = {
        {"still inside the state", &chainA, 6, 5, &chainA, 1, 0, 0, 0, 0},
        {"into the successor", &chainC, 2, 5, &chainEnd, 7, 0, 0, 1, 1},
        {"a whole chain in one pass", &chainA, 1, 10, &chainEnd, 3, 1, 1, 1, 1},
        {"an exit routine that chose another state", &diverting, 1, 2, &chainEnd, 9, 0, 0, 0, 1},
        {"a state that never ends", &body, 0, 10, &body, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The counters run on across cases, so they go back to zero before every pass that is
        // measured.
        exitsA = exitsB = exitsC = ticks = 0;
        objrec *a = Actor(40, 40, c.start, c.tics);
        // AdvanceActor takes the length of the pass from this global, not from an argument.
        frametics = c.pass;
        AdvanceActor(a);
        EXPECT_EQ(a->curState, c.end);
        EXPECT_EQ(a->stateTics, c.ticsAfter);
        EXPECT_EQ(exitsA, c.a);
        EXPECT_EQ(exitsB, c.b);
        EXPECT_EQ(exitsC, c.c);
        EXPECT_EQ(ticks, c.tick);
        EXPECT_EQ(actorgrid[40][40], reinterpret_cast<uintptr_t>(a));
        RemoveObj(a);
        // The tile is emptied by hand so that the next case finds it free.
        actorgrid[40][40] = 0;
    }
}

TEST_F(ActorLevel, GridUpkeepAndDormancy)
{
    Build(30, 30, 1);
    objrec *walker = Actor(40, 40, &body, 0);
    // Clearing the old entry and changing the cell by hand imitates a step, so the pass has to
    // write the entry at the new tile.
    actorgrid[40][40] = 0;
    walker->cellX = 41;
    Pass();
    EXPECT_EQ(actorgrid[41][40], reinterpret_cast<uintptr_t>(walker)) << "entered at its tile";

    objrec *corpse = Actor(42, 40, &body, 0);
    corpse->actorFlags = YIELDGRID;
    // Any value other than 0 serves as another occupant here. The yielding body must leave it
    // alone and may enter itself only once the tile is empty.
    actorgrid[42][40] = 64;
    Pass();
    EXPECT_EQ(actorgrid[42][40], 64u) << "a body yields its tile";
    actorgrid[42][40] = 0;
    Pass();
    EXPECT_EQ(actorgrid[42][40], reinterpret_cast<uintptr_t>(corpse));

    objrec *smoke = Actor(43, 40, &body, 0);
    // With this flag the actor stays out of the grid even when its tile is free.
    smoke->actorFlags = NOGRID;
    actorgrid[43][40] = 0;
    Pass();
    EXPECT_EQ(actorgrid[43][40], 0u);

    // Dormant and outside the player's areas: nothing happens, its grid entry stays.
    objrec *sleeper = Actor(44, 40, &chainA, 2);
    sleeper->awake = 0;
    // An actor is skipped only if it is both not awake and in an area that is off in playerareas.
    // Switching area 9 on below is enough to make its tics run again, from 2 to 1.
    sleeper->zone = 9;
    Pass(5);
    EXPECT_EQ(sleeper->curState, &chainA);
    EXPECT_EQ(sleeper->stateTics, 2);
    playerareas[9] = 1;
    Pass(1);
    EXPECT_EQ(sleeper->stateTics, 1);
}

TEST_F(ActorLevel, AnEmptyStateRemovesTheActor)
{
    Build(30, 30, 1);
    // The first actor runs out of states, the second has its state cleared by its tick routine,
    // and the third must survive and be reached by the walk.
    objrec *a = Actor(40, 40, &lastBreath, 1);
    objrec *b = Actor(41, 40, &vanishing, 0);
    objrec *c = Actor(42, 40, &body, 0);
    const int32_t before = actorcount;
    Pass();
    EXPECT_EQ(actorcount, before - 2);
    EXPECT_EQ(player->nextActor, c) << "the walk goes on past removed actors";
    // Removed records can still be read because they live in objlist and are not freed memory.
    EXPECT_EQ(a->curState, nullptr);
    EXPECT_EQ(b->curState, nullptr);
    EXPECT_EQ(actorgrid[41][40], 0u) << "the grid entry is not put back";

    player->curState = &lastBreath;
    player->stateTics = 1;
    // EXPECT_EXIT matches its pattern against stderr only, so the child process first points
    // stdout there. The parent's output is not affected.
    EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), AdvanceActor(player)), testing::ExitedWithCode(1),
                "RemoveObj: Tried to remove the player!");
}

// Calls StepToNextTile once per case and checks the whole outcome: the result, the tile now
// claimed, the distance left to walk, the door and the area.
TEST_F(ActorLevel, StepsIntoTheNextTile)
{
    // Loops on itself without routines, so nothing but the direct calls below can move the actor.
    // It is static because actor records in the global list still point at it when the test
    // returns.
    static staterec still = {0, 9, 0, nullptr, nullptr, &still};
    struct Case {
        const char *name;
        int32_t kind, heading;
        int blockX, blockY;         // a blocking thing, or -1
        int what;                   // 0 wall, 1 door, 2 shootable actor, 3 dead body
        bool demo;
        bool result;
        int cellX, cellY;           // afterwards
        // 0x10000 is a full tile still to walk and 0 a refused step. The value is -1 where door 0
        // stands in the way and starts to open; in a demo the actor has by then already claimed
        // the door's tile.
        int32_t stepLeft;
    } cases[] = {
        {"east into the open", KIND_GUARD, DIR_EAST, -1, 0, 0, false, true, 41, 40, 0x10000},
        {"north into a wall", KIND_GUARD, DIR_NORTH, 40, 39, 0, false, false, 40, 40, 0},
        {"into a closed door: waits", KIND_GUARD, DIR_EAST, 41, 40, 1, false, true, 40, 40, -1},
        {"into a door in a demo", KIND_GUARD, DIR_EAST, 41, 40, 1, true, true, 41, 40, -1},
        {"a dog at a door", KIND_DOG, DIR_EAST, 41, 40, 1, false, false, 40, 40, 0},
        {"into a shootable actor", KIND_GUARD, DIR_WEST, 39, 40, 2, false, false, 40, 40, 0},
        {"over a dead body", KIND_GUARD, DIR_WEST, 39, 40, 3, false, true, 39, 40, 0x10000},
        {"diagonal, a wall beside", KIND_GUARD, DIR_SOUTHEAST, 41, 40, 0, false, false, 40, 40, 0},
        {"diagonal, a door beside", KIND_GUARD, DIR_NORTHWEST, 40, 39, 1, false, false, 40, 40, 0},
        {"diagonal, all clear", KIND_GUARD, DIR_SOUTHWEST, -1, 0, 0, false, true, 39, 41, 0x10000},
        {"no heading", KIND_GUARD, DIR_NONE, -1, 0, 0, false, false, 40, 40, 0},
        {"inert through a wall", KIND_INERT, DIR_EAST, 41, 40, 0, false, true, 41, 40, 0x10000},
        {"inert without a heading", KIND_INERT, DIR_NONE, -1, 0, 0, false, true, 40, 40, 0x10000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Walls, doors and actors of the previous case would block this one, so the level starts
        // afresh.
        SetUp();
        // Only the diagonal step to the southwest ends on this tile. Its different area shows that
        // a step also updates the actor's zone.
        Floor(39, 41) = 112;  // area 5
        // Walls and doors have to be in the map before Build, while blocking actors can only be
        // placed after it.
        if (c.blockX >= 0 && c.what == 0)
            Wall(c.blockX, c.blockY, c.blockX, c.blockY, 7);
        if (c.blockX >= 0 && c.what == 1)
            Floor(c.blockX, c.blockY) = 90;
        Build(30, 30, 1);
        // The flag alone decides whether the other actor blocks: a shootable one does, a body
        // without the flag can be walked over.
        if (c.blockX >= 0 && c.what >= 2)
            Actor(c.blockX, c.blockY, &still, 0)->actorFlags = c.what == 2 ? TARGETABLE : 0;
        objrec *a = Actor(40, 40, &still, 0);
        a->kind = c.kind;
        a->heading = c.heading;
        a->stepLeft = 0;
        demoPlaying = c.demo;
        EXPECT_EQ(StepToNextTile(a), c.result);
        EXPECT_EQ(a->cellX, c.cellX);
        EXPECT_EQ(a->cellY, c.cellY);
        EXPECT_EQ(a->stepLeft, c.stepLeft);
        // The dog's refused step is left out, since only a step that succeeds has to set the door
        // moving.
        if (c.what == 1 && c.result) {
            EXPECT_EQ(doorlist[0].doorAction, DOOR_OPENING);
        }
        // Inert actors and those held at a door are left out; for the rest the zone must be that
        // of the tile entered.
        if (c.result && c.stepLeft > 0 && c.kind != KIND_INERT) {
            EXPECT_EQ(a->zone, c.cellY == 41 ? 5 : 1);
        }
    }
    // The actor of the last case is still first in the list and is reused with a heading that does
    // not exist.
    objrec *lost = player->nextActor;
    lost->kind = KIND_GUARD;
    lost->heading = 9;
    EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), StepToNextTile(lost)), testing::ExitedWithCode(1),
                "Walk: Bad dir");
    EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), MoveObj(lost, 1)), testing::ExitedWithCode(1),
                "MoveObj: bad dir!");
    lost->kind = KIND_INERT;
    EXPECT_TRUE(StepToNextTile(lost)) << "an inert actor takes any heading without moving";
}

// MoveObj takes a step back when it brings the actor within a tile of the player, who stands at
// (30, 30), unless outOfSight is set.
TEST_F(ActorLevel, MovesKeepAwayFromThePlayerUnlessOutOfSight)
{
    static staterec still = {0, 9, 0, nullptr, nullptr, &still};
    Build(30, 30, 1);
    struct Case {
        const char *name;
        int32_t kind;
        int16_t outOfSight;
        // Half a step beyond one tile away: a move of 0x1000 to the west would leave 0x10000 +
        // 0x800 - 0x1000 = 0xF800, less than a tile.
        int32_t startX;
        bool moves;
        // A ghost costs 2 points for each tic of the pass, so 6 with the 3 tics set below.
        int16_t healthLost;
    } cases[] = {
        {"far off", KIND_GUARD, 0, Centre(33), true, 0},
        {"comes within a tile", KIND_GUARD, 0, Centre(31) + 0x800, false, 0},
        {"out of sight", KIND_GUARD, 1, Centre(31) + 0x800, true, 0},
        {"a ghost touches", KIND_GHOST, 0, Centre(31) + 0x800, false, 2 * 3},
    };
    frametics = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gamerec.health = 100;
        objrec *a = Actor(45, 30, &still, 0);
        a->kind = c.kind;
        a->outOfSight = c.outOfSight;
        // The actor is put on the player's row and only its x is overwritten; the tile fields do
        // not follow.
        a->posX = c.startX;
        a->heading = DIR_WEST;
        a->stepLeft = 0x10000;
        MoveObj(a, 0x1000);
        EXPECT_EQ(a->posX, c.moves ? c.startX - 0x1000 : c.startX);
        // A refused move must not use up any of the distance left, or the actor would believe it
        // had reached the next tile.
        EXPECT_EQ(a->stepLeft, c.moves ? 0xF000 : 0x10000);
        EXPECT_EQ(100 - gamerec.health, c.healthLost);
        a->heading = DIR_NONE;
        MoveObj(a, 0x1000);
        EXPECT_EQ(a->stepLeft, c.moves ? 0xF000 : 0x10000) << "no heading, no change";
        RemoveObj(a);
    }
}

// The tile walk of a patrolling test actor: it follows the turn markers.
void T_TestWalk(objrec *actor)
{
    int32_t move = actor->pace * frametics;
    if (actor->heading == DIR_NONE)
        return;
    while (move > 0) {
        // A move that exactly uses up the distance falls through, so the next tile is picked in
        // the same pass that reaches the centre.
        if (move < actor->stepLeft) {
            MoveObj(actor, move);
            return;
        }
        // Setting the position to the exact centre keeps errors from adding up over many tiles.
        actor->posX = actor->cellX * 0x10000 + 0x8000;
        actor->posY = actor->cellY * 0x10000 + 0x8000;
        // What is left of the move carries over into the next tile, for which PickPathHeading has
        // to supply a new heading and distance.
        move -= actor->stepLeft;
        PickPathHeading(actor);
        if (actor->heading == DIR_NONE)
            return;
    }
}
staterec walking = {0, 11, 0, T_TestWalk, nullptr, &walking};

TEST_F(ActorLevel, WalksFromTileCentreToTileCentreFollowingTheMarkers)
{
    // East from (40, 40) to the marker at (42, 40) that turns it south, then on to (42, 43) by a
    // wall below it.
    Object(42, 40) = 90 + DIR_SOUTH;
    Wall(42, 44, 42, 44, 7);
    Build(30, 30, 1);
    objrec *a = Actor(40, 40, &walking, 0);
    // At one tic a pass a tile of 0x10000 takes 8 passes.
    a->pace = 0x2000;   // an eighth of a tile per tic
    a->heading = DIR_EAST;
    actorgrid[40][40] = 0;
    // Sets by hand what a step to the east would have left: the next tile claimed and a full tile
    // to walk.
    a->cellX = 41;
    a->stepLeft = 0x10000;
    struct Point {
        int pass;
        int32_t x, y;
        // The tile runs ahead of the position. After 8 passes the actor is at the centre of 41 but
        // already holds 42; after 16 it has turned south at the marker, and 24 more bring it three
        // tiles down to 43.
        int cellX, cellY;
    } path[] = {
        {4, Centre(40) + 0x8000, Centre(40), 41, 40},
        {8, Centre(41), Centre(40), 42, 40},
        {16, Centre(42), Centre(40), 42, 41},
        {20, Centre(42), Centre(40) + 0x8000, 42, 41},
        {40, Centre(42), Centre(43), 42, 43},
        {60, Centre(42), Centre(43), 42, 43},
    };
    // The count carries on from point to point, so each row gives passes since the start of the
    // walk.
    int pass = 0;
    for (const Point &p : path) {
        SCOPED_TRACE(p.pass);
        while (pass < p.pass) {
            Pass();
            pass++;
        }
        EXPECT_EQ(a->posX, p.x);
        EXPECT_EQ(a->posY, p.y);
        EXPECT_EQ(a->cellX, p.cellX);
        EXPECT_EQ(a->cellY, p.cellY);
        EXPECT_EQ(actorgrid[p.cellX][p.cellY], reinterpret_cast<uintptr_t>(a)) << "it holds the tile it enters";
    }
    EXPECT_EQ(a->heading, DIR_NONE) << "stopped by the wall";
}

// Runs each heading chooser once from a known place. The choosers also take the step, so the tile
// claimed is checked along with the heading.
TEST_F(ActorLevel, HeadingChoosers)
{
    static staterec still = {0, 9, 0, nullptr, nullptr, &still};
    struct Case {
        const char *name;
        void (*pick)(objrec *);
        // The heading before the call matters because turning straight back is avoided: an actor
        // going southeast cannot dodge to the northwest and takes west instead.
        int32_t heading;
        uint32_t flags;
        int ax, ay;              // actor tile; the player stands at (30, 30)
        int wallX, wallY;        // a wall, or -1
        int32_t index;           // random index
        int32_t expect;
    } cases[] = {
        {"chase: straight on in the same column", PickChaseHeading, DIR_NONE, 0, 30, 35, -1, 0, 0, DIR_NORTH},
        {"chase: the longer axis first", PickChaseHeading, DIR_NONE, 0, 34, 32, -1, 0, 0, DIR_WEST},
        {"chase: around a wall", PickChaseHeading, DIR_NONE, 0, 34, 30, 33, 30, 0, DIR_NORTH},
        {"chase: never back", PickChaseHeading, DIR_EAST, 0, 34, 30, -1, 0, 0, DIR_EAST},
        {"flee: away on the longer axis", PickFleeHeading, DIR_NONE, 0, 34, 32, -1, 0, 0, DIR_EAST},
        // Dodge: RandomByte 8 < 128 swaps the sideways direction back behind the diagonal.
        {"dodge: diagonal first", PickDodgeHeading, DIR_WEST, FRESHATTACK, 34, 32, -1, 0, 0, DIR_NORTHWEST},
        {"dodge: not straight back", PickDodgeHeading, DIR_SOUTHEAST, 0, 34, 32, -1, 0, 0, DIR_WEST},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.wallX >= 0)
            Wall(c.wallX, c.wallY, c.wallX, c.wallY, 7);
        Build(30, 30, 1);
        objrec *a = Actor(c.ax, c.ay, &still, 0);
        a->heading = c.heading;
        a->actorFlags = c.flags;
        // Fixing the index makes the random choices of a chooser repeatable.
        randomindex = c.index;
        c.pick(a);
        EXPECT_EQ(a->heading, c.expect);
        EXPECT_EQ(a->actorFlags & FRESHATTACK, 0u);
        EXPECT_EQ(a->cellX, c.ax + dirdx[c.expect]);
        EXPECT_EQ(a->cellY, c.ay + dirdy[c.expect]);
    }
}

TEST(Directions, OppositesAndDiagonals)
{
    // DIR_NONE is part of the loop, so the tables need a consistent entry for it too.
    for (int32_t d = 0; d <= DIR_NONE; d++) {
        EXPECT_EQ(opposite[opposite[d]], d);
        EXPECT_EQ(dirdx[opposite[d]], -dirdx[d]);
        EXPECT_EQ(dirdy[opposite[d]], -dirdy[d]);
    }
    EXPECT_EQ(DiagonalOf(DIR_EAST, DIR_NORTH), DIR_NORTHEAST);
    EXPECT_EQ(DiagonalOf(DIR_NORTH, DIR_WEST), DIR_NORTHWEST);
    EXPECT_EQ(DiagonalOf(DIR_SOUTH, DIR_WEST), DIR_SOUTHWEST);
    EXPECT_EQ(DiagonalOf(DIR_SOUTH, DIR_EAST), DIR_SOUTHEAST);
    // Opposite headings, a missing one or one that is already diagonal have no diagonal between
    // them.
    EXPECT_EQ(DiagonalOf(DIR_EAST, DIR_WEST), DIR_NONE);
    EXPECT_EQ(DiagonalOf(DIR_NONE, DIR_NORTH), DIR_NONE);
    EXPECT_EQ(DiagonalOf(DIR_NORTHEAST, DIR_NORTH), DIR_NONE);
}

class Actors : public ::testing::Test {
protected:
    // Leaves the player as the only actor in use and every other record free.
    void SetUp() override { ResetActorList(); }
};

TEST_F(Actors, ResetLeavesThePlayerAlone)
{
    // Dirties the player's record and a link in an unused one, so the reset has something to
    // clear.
    objlist[0].hitsLeft = 77;
    objlist[5].nextActor = &objlist[9];
    ResetActorList();
    EXPECT_EQ(player, &objlist[0]);
    EXPECT_EQ(lastactor, player);
    EXPECT_EQ(actorcount, 1);
    EXPECT_EQ(player->hitsLeft, 0);
    EXPECT_EQ(player->nextActor, nullptr);
    EXPECT_EQ(objlist[5].nextActor, nullptr);
    int free = 0;
    // The free list is chained through prevActor, not nextActor.
    for (objrec *a = actorfree; a; a = a->prevActor) {
        EXPECT_EQ(a, &objlist[1 + free]) << "the free list runs in index order";
        free++;
    }
    EXPECT_EQ(free, MAXACTORS - 1);
}

TEST_F(Actors, AllocationAppendsInOrderAndRunsOut)
{
    for (int32_t i = 1; i < MAXACTORS; i++) {
        // A stale value in the free record shows that it is cleared when handed out, not only by
        // the reset.
        objlist[i].hitsLeft = 9;
        objrec *a = GetNewActor();
        ASSERT_EQ(a, &objlist[i]);
        EXPECT_EQ(a->hitsLeft, 0) << "handed out zeroed";
        EXPECT_EQ(a->prevActor, &objlist[i - 1]);
        EXPECT_EQ(objlist[i - 1].nextActor, a);
        EXPECT_EQ(lastactor, a);
        EXPECT_EQ(newestactor, a);
    }
    // The player counts as one of MAXACTORS, so the loop hands out one fewer and the next request
    // ends the program.
    EXPECT_EQ(actorcount, MAXACTORS);
    EXPECT_EXIT((PrepareDeathTest(), GetNewActor()), ::testing::ExitedWithCode(1),
                "GetNewActor: No free spots in objlist!");
}

TEST_F(Actors, RemovingThePlayerEndsTheProgram)
{
    EXPECT_EXIT((PrepareDeathTest(), RemoveObj(player)), ::testing::ExitedWithCode(1),
                "RemoveObj: Tried to remove the player!");
}

TEST_F(Actors, RemovalRelinksAndReusesTheRecord)
{
    objrec *a = GetNewActor();
    objrec *b = GetNewActor();
    objrec *c = GetNewActor();
    static staterec someState{};
    // Removal must clear the state, since a null state is how other code can tell that a record is
    // no longer in use.
    c->curState = &someState;
    RemoveObj(c);
    EXPECT_EQ(lastactor, b) << "removing the last actor moves lastactor back";
    EXPECT_EQ(b->nextActor, nullptr);
    EXPECT_EQ(c->curState, nullptr);
    EXPECT_EQ(actorfree, c);
    RemoveObj(a);
    EXPECT_EQ(player->nextActor, b);
    EXPECT_EQ(b->prevActor, player);
    EXPECT_EQ(actorcount, 2);
    EXPECT_EQ(actorfree, a);
    // Freed records go on the front of the free list, so the link leads from a to the c freed
    // before it.
    EXPECT_EQ(a->prevActor, c);
    EXPECT_EQ(GetNewActor(), a) << "the latest freed record comes back first";
    EXPECT_EQ(GetNewActor(), c);
    EXPECT_EQ(lastactor, c);
    // The reused record goes to the end of the list even though its index is lower than that of b.
    EXPECT_EQ(b->nextActor, a);
}

// The walk's record of what it advanced, and what the advance routine does to the list.
std::vector<objrec *> visited;
// Actors that are to remove themselves during their own advance; null entries match nothing.
objrec *removeWhenVisited[2];
// The visit, counted from 1 with the player first, during which a new actor is made; -1 for none.
int32_t spawnWhenVisiting = -1;

// Stands in for the usual advance routine, so the walk is tested apart from states and movement.
void RecordingAdvance(objrec *actor)
{
    visited.push_back(actor);
    EXPECT_EQ(actorcursor, actor);
    for (objrec *r : removeWhenVisited)
        if (r == actor)
            RemoveObj(actor);
    if (static_cast<int32_t>(visited.size()) == spawnWhenVisiting)
        GetNewActor();
}

// The walk must hold on to the right successor while the list changes under it. In the last case
// the third visit appends an actor, which the same pass still reaches: 6 + 1 = 7 visits, with the
// removed actor counted because it was advanced first.
TEST_F(Actors, WalkSurvivesRemovalAndSpawningWhileAdvancing)
{
    const struct {
        const char *name;
        int removeA, removeB;  // index into the five allocated actors, -1 none
        int spawnAt;
        int visits;
    } cases[] = {
        {"plain walk", -1, -1, -1, 6},
        {"middle actor removes itself", 2, -1, -1, 6},
        {"last actor removes itself", 4, -1, -1, 6},
        {"two neighbours remove themselves", 1, 2, -1, 6},
        {"a spawn during the walk is advanced the same pass", 2, -1, 3, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ResetActorList();
        objrec *actors[5];
        for (objrec *&a : actors)
            a = GetNewActor();
        visited.clear();
        removeWhenVisited[0] = c.removeA >= 0 ? actors[c.removeA] : nullptr;
        removeWhenVisited[1] = c.removeB >= 0 ? actors[c.removeB] : nullptr;
        spawnWhenVisiting = c.spawnAt;
        AdvanceActors(RecordingAdvance);
        ASSERT_EQ(static_cast<int>(visited.size()), c.visits);
        EXPECT_EQ(visited[0], player);
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(visited[i + 1], actors[i]) << "no successor is skipped";
        int removed = (c.removeA >= 0) + (c.removeB >= 0);
        EXPECT_EQ(actorcount, 6 - removed + (c.spawnAt >= 0));
    }
    // These outlive the test, so they are put back to doing nothing.
    spawnWhenVisiting = -1;
    removeWhenVisited[0] = removeWhenVisited[1] = nullptr;
}

}  // namespace
