/*
 * Builds small levels in memory and drives doors, pushwalls and dropped items through them,
 * checking the shared globals they change, such as doorlist, dooropening, actorgrid, tilegrid,
 * arealinks and statlist. A test writes walls, floor codes and objects into the map planes first,
 * builds the level from them, then toggles a door, presses use or places an item, and runs passes.
 * A pass without an argument lasts one tic, so counting passes measures time. Tests that loop over
 * cases call SetUp() again for each, because those globals would otherwise carry over from the
 * case before.
 */
#include "game/doors_statics.h"

#include <unistd.h>

#include "world/gamerec.h"
#include "world/level.h"
#include "world_fixture.h"

namespace {

// A wall down column 10 splits the map: area 1 (code 108) to the west, area 3 (code 110) to the
// east, with a vertical door at (10, 10) of the given lock.
class DoorLevel : public SmallLevel {
protected:
    static constexpr int DX = 10, DY = 10;

    // The order matters: the wall goes down first, then the door's floor code replaces it at (10,
    // 10), and the level is built last from the finished plane. A lock of 3 gives the code 90 + 2
    // * 3 = 96. A secondDoorRow of 0 means there is one door only.
    void BuildDoors(int lock = 0, int px = 8, int py = 10, int secondDoorRow = 0)
    {
        Wall(DX, 1, DX, MAPSIZE - 2);
        for (int y = 1; y < MAPSIZE - 1; y++)
            for (int x = DX + 1; x < MAPSIZE - 1; x++)
                Floor(x, y) = 110;
        Floor(DX, DY) = static_cast<uint16_t>(90 + 2 * lock);
        if (secondDoorRow)
            Floor(DX, secondDoorRow) = 90;
        Build(px, py, 1);
    }
    doorrec &Door() { return doorlist[0]; }
    int32_t Action() { return doorlist[0].doorAction; }
};

TEST_F(DoorLevel, FullCycleWithItsTimerJoinsAndPartsTheAreas)
{
    BuildDoors();
    ASSERT_EQ(doorcount, 1);
    EXPECT_EQ(playerareas[3], 0);
    ToggleDoor(0);
    EXPECT_EQ(Action(), DOOR_OPENING);

    // Pass by pass, one tic each: when each change happened.
    int opened = 0, closing = 0, closed = 0, linkedAt = 0, unlinkedAt = 0;
    int openEffect = 0, closeEffect = 0;
    for (int pass = 1; pass <= 500 && !closed; pass++) {
        // The state is sampled before the pass and compared after it, which pins each change to
        // the pass that made it. The effect is taken on each pass for the same reason: a sound
        // left untaken could be credited to a later change.
        int32_t before = Action();
        Pass();
        int effect = TakeEffect();
        if (arealinks[1][3] && !linkedAt) {
            linkedAt = pass;
            openEffect = effect;
            EXPECT_EQ(arealinks[3][1], 1);
            EXPECT_EQ(playerareas[3], 1) << "area 3 joins the player's";
        }
        if (before != DOOR_OPEN && Action() == DOOR_OPEN) {
            opened = pass;
            // 64 steps of 1024 make 65536, one more than 0xFFFF, so the last step is held at the
            // limit instead of wrapping to 0.
            EXPECT_EQ(dooropening[0], 0xFFFF);
            EXPECT_EQ(actorgrid[DX][DY], 0u) << "a fully open door lets walkers through";
        }
        if (before == DOOR_OPEN && Action() == DOOR_CLOSING) {
            closing = pass;
            closeEffect = effect;
            EXPECT_EQ(actorgrid[DX][DY], 0x80u) << "the doorway is solid again at once";
        }
        if (before == DOOR_CLOSING && Action() == DOOR_CLOSED) {
            closed = pass;
            // If the areas were still linked here, this would stay 0 and the comparison with
            // closed after the loop would fail.
            unlinkedAt = arealinks[1][3] == 0 ? pass : 0;
        }
        if (!opened) {
            EXPECT_EQ(dooropening[0], pass * 1024) << pass;
        }
    }
    EXPECT_EQ(linkedAt, 1);
    EXPECT_EQ(openEffect, 18);
    EXPECT_EQ(opened, 64) << "64 tics to open";
    EXPECT_EQ(closing, 64 + 300) << "300 tics standing open";
    EXPECT_EQ(closeEffect, 19);
    EXPECT_EQ(closed, 64 + 300 + 64) << "64 tics to close";
    EXPECT_EQ(unlinkedAt, closed);
    // From 0xFFFF, 63 steps of 1024 leave 1023 and the 64th would give -1, so the position is held
    // at 0 and closing takes as long as opening.
    EXPECT_EQ(dooropening[0], 0);
    EXPECT_EQ(playerareas[3], 0) << "area 3 is cut off again";
}

TEST_F(DoorLevel, LongPassesOvershootToTheEnds)
{
    BuildDoors();
    ToggleDoor(0);
    // Six passes of 10 tics reach 60 * 1024 = 61440; the seventh would reach 71680 and has to stop
    // at the open end.
    for (int i = 0; i < 7; i++)
        Pass(10);
    EXPECT_EQ(Action(), DOOR_OPEN);
    // 295 + 10 jumps over 300 without ever equalling it, so the door must test for 300 or more,
    // not for exactly 300.
    Door().openTimer = 295;
    Pass(10);
    EXPECT_EQ(Action(), DOOR_CLOSING);
    for (int i = 0; i < 7; i++)
        Pass(10);
    EXPECT_EQ(Action(), DOOR_CLOSED);
    EXPECT_EQ(dooropening[0], 0);
}

TEST_F(DoorLevel, SomethingInOrBesideTheDoorwayKeepsItOpen)
{
    // A state with no routines that leads back to itself, so the actor stays exactly where the
    // test puts it.
    static staterec still = {0, 50, 0, nullptr, nullptr, &still};
    // The edge cases rest on a reach of 0x5800 to each side. From the east, 11 * 0x10000 + 0x57FF
    // less 0x5800 falls one unit short of tile 11, so the player still touches the doorway, while
    // 0x5800 lands exactly on tile 11 and is clear. From the west, 10 * 0x10000 - 0x5800 plus the
    // reach is the first unit of tile 10 and blocks; one unit less is clear.
    struct Case {
        const char *name;
        int32_t px, py;        // player position
        int ax, ay;            // actor tile, or -1
        int32_t actorX;        // actor posX
        bool closes;
    } cases[] = {
        {"nothing near", Centre(7), Centre(10), -1, 0, 0, true},
        {"player in the doorway", Centre(10), Centre(10), -1, 0, 0, false},
        {"player reaching in from the east", 11 * 0x10000 + 0x57FF, Centre(10), -1, 0, 0, false},
        {"player just clear on the east", 11 * 0x10000 + 0x5800, Centre(10), -1, 0, 0, true},
        {"player reaching in from the west", 10 * 0x10000 - 0x5800, Centre(10), -1, 0, 0, false},
        {"player beside it in another row", 11 * 0x10000 + 0x5000, Centre(12), -1, 0, 0, true},
        {"actor standing in the doorway", Centre(7), Centre(20), 10, 10, Centre(10), false},
        {"actor west reaching in", Centre(7), Centre(20), 9, 10, 10 * 0x10000 - 0x5800, false},
        {"actor west clear", Centre(7), Centre(20), 9, 10, 10 * 0x10000 - 0x5801, true},
        {"actor east reaching in", Centre(7), Centre(20), 11, 10, 11 * 0x10000 + 0x57FF, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp() once per test, so each case calls it by hand to get a fresh
        // level.
        SetUp();
        BuildDoors();
        ToggleDoor(0);
        for (int i = 0; i < 64; i++)
            Pass();
        ASSERT_EQ(Action(), DOOR_OPEN);
        PutPlayer(c.px, c.py, 0);
        if (c.ax >= 0) {
            objrec *a = PlaceActor(c.ax, c.ay, &still);
            // Only the position moves. The actor stays registered in its own tile beside the door,
            // so the door has to look at the neighbouring tiles and measure how far their
            // occupants reach.
            a->posX = c.actorX;
        }
        // One tic more brings the timer to 300, so the next pass is the first that tries to close.
        Door().openTimer = 299;
        Pass();
        EXPECT_EQ(Action(), c.closes ? DOOR_CLOSING : DOOR_OPEN);
        if (!c.closes) {
            Pass();
            EXPECT_EQ(Action(), DOOR_OPEN) << "it retries on every pass";
            EXPECT_GE(Door().openTimer, 300);
        }
    }
}

TEST_F(DoorLevel, AnActorSteppingIntoAClosingDoorReopensIt)
{
    static staterec still = {0, 50, 0, nullptr, nullptr, &still};
    BuildDoors();
    ToggleDoor(0);
    for (int i = 0; i < 64; i++)
        Pass();
    ToggleDoor(0);
    ASSERT_EQ(Action(), DOOR_CLOSING);
    Pass();
    EXPECT_EQ(dooropening[0], 0xFFFF - 1024);
    // The actor is placed on the tile east of the door and then moved into the doorway by hand:
    // its old grid entry is cleared, its cell changed, and its address written over the door's
    // 0x80 marker. Leaving the old entry would have the actor standing in two tiles at once.
    objrec *a = PlaceActor(11, 10, &still);
    actorgrid[11][10] = 0;
    a->cellX = DX;
    actorgrid[DX][DY] = reinterpret_cast<uintptr_t>(a);
    Pass();
    EXPECT_EQ(Action(), DOOR_OPENING);
}

TEST_F(DoorLevel, LocksNeedTheirKeys)
{
    // Lock n, from 1 to 4, needs bit n - 1 of the key mask, that is 1, 2, 4 or 8. Lock 3 stays
    // shut with mask 3, which holds only the first two keys, and lock 4 with mask 7. Locks 0 and 5
    // open with no key at all.
    struct Case {
        int lock;
        int16_t keys;
        bool opens;
    } cases[] = {
        {0, 0, true}, {1, 0, false}, {1, 1, true}, {2, 1, false}, {2, 2, true},
        {3, 3, false}, {3, 4, true}, {4, 7, false}, {4, 8, true}, {5, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lock * 100 + c.keys);
        SetUp();
        BuildDoors(c.lock, 9, 10);
        ASSERT_EQ(Door().lockType, c.lock);
        gamerec.keyMask = c.keys;
        buttonsNow[BUTTON_USE] = 1;
        Pass();
        EXPECT_EQ(Action(), c.opens ? DOOR_OPENING : DOOR_CLOSED);
        // A refusal sounds at once, but an accepted use is still silent: the door has only changed
        // state in this pass and has not moved yet.
        EXPECT_EQ(TakeEffect(), c.opens ? 0 : 6);
        Pass();
        // After two passes the door has made one step, not two, because the pass that handled the
        // use did not move it.
        EXPECT_EQ(dooropening[0], c.opens ? 1024 : 0);
    }
}

// Use pressed anew on each step: the door's state before it and after it.
TEST_F(DoorLevel, UseLeavesAnOpeningDoorAloneAndShutsAnOpenOne)
{
    BuildDoors(0, 9, 10);
    // Presses use for one pass and releases it, so that each call counts as a new press.
    auto use = [this] {
        buttonsNow[BUTTON_USE] = 1;
        Pass();
        buttonsNow[BUTTON_USE] = 0;
    };
    use();
    EXPECT_EQ(Action(), DOOR_OPENING);
    Pass();
    use();
    EXPECT_EQ(Action(), DOOR_OPENING) << "use on a door still opening does nothing";
    // Three passes have run since the first press, yet the door has moved two steps: the first
    // pass only set it opening. A second press that reversed or restarted it would give another
    // number.
    EXPECT_EQ(dooropening[0], 2 * 1024) << "it goes on opening";
    EXPECT_EQ(actorgrid[DX][DY], 0x80u) << "its marker stays in the doorway";

    while (Action() == DOOR_OPENING)
        Pass();
    ASSERT_EQ(Action(), DOOR_OPEN);
    EXPECT_EQ(actorgrid[DX][DY], 0u) << "the marker is cleared once fully open";
    use();
    EXPECT_EQ(Action(), DOOR_CLOSING) << "a fully open door can be shut";
    EXPECT_EQ(actorgrid[DX][DY], 0x80u);

    Pass();
    use();
    EXPECT_EQ(Action(), DOOR_OPENING) << "a closing door opens again";
}

TEST_F(DoorLevel, TwoDoorsBetweenTheSameAreasKeepThemJoined)
{
    BuildDoors(0, 8, 10, 20);
    ASSERT_EQ(doorcount, 2);
    static staterec still = {0, 50, 0, nullptr, nullptr, &still};
    objrec *dormant = PlaceActor(30, 30, &still);
    // The countdown serves as a probe: it can only drop below 10 if the actor is processed during
    // a pass.
    dormant->stateTics = 10;
    ASSERT_EQ(dormant->zone, 3);

    Pass();
    EXPECT_EQ(dormant->stateTics, 10) << "dormant while area 3 is apart";
    ToggleDoor(0);
    ToggleDoor(1);
    for (int i = 0; i < 64; i++)
        Pass();
    // The link is a count of open doors, not a flag. With a flag, closing either door would cut
    // the areas apart while the other still stood open.
    EXPECT_EQ(arealinks[1][3], 2);
    EXPECT_LT(dormant->stateTics, 10) << "acts once its area is joined";
    // Door 1 gets a full 300 tics ahead of it while door 0 starts closing at once and needs about
    // 64, so door 1 is still open when the loop ends.
    doorlist[1].openTimer = 0;
    doorlist[0].openTimer = 300;
    while (Action() != DOOR_CLOSED)
        Pass();
    EXPECT_EQ(arealinks[1][3], 1);
    EXPECT_EQ(playerareas[3], 1) << "the second door still joins the areas";
}

TEST_F(DoorLevel, FloorCodesOutsideTheAreasAreIgnored)
{
    Wall(DX + 1, DY, DX + 1, DY, 60);
    Floor(DX + 1, DY) = 60;
    BuildDoors();
    // This is written after the build, so the level loads normally and only the opening door meets
    // the odd code. As 108 is area 1, 200 would be area 93; using that as an index would reach
    // outside the link table.
    mapplanes[0][DY * MAPSIZE + DX + 1] = 200;
    ToggleDoor(0);
    Pass();
    EXPECT_EQ(TakeEffect(), 0);
    for (int a = 0; a < NUMAREAS; a++)
        for (int b = 0; b < NUMAREAS; b++)
            EXPECT_EQ(arealinks[a][b], 0);
}

// A pushwall (wall code 5, marker 98) east of the player at (20, 10).
class PushwallLevel : public SmallLevel {
protected:
    void BuildPushwall()
    {
        // The wall code and the marker sit on the same tile in two planes: the code gives the
        // block its look and the marker makes it movable.
        Wall(20, 10, 20, 10, 5);
        Object(20, 10) = 98;
        Build(19, 10, 1);
    }
};

TEST_F(PushwallLevel, MovesTwoTilesOneEvery128Tics)
{
    BuildPushwall();
    buttonsNow[BUTTON_USE] = 1;
    Pass();
    buttonsNow[BUTTON_USE] = 0;
    EXPECT_EQ(TakeEffect(), 46);
    EXPECT_EQ(gamerec.secretsFound, 1);
    EXPECT_EQ(Plane(1, 20, 10), 0) << "the marker is used up";
    EXPECT_EQ(Plane(0, 20, 10), FLOOR);
    EXPECT_EQ(actorgrid[21][10], 5u);

    // The pass that starts the push is tic 0 and leaves the timer at 1. The offset is half the
    // timer, modulo 64: 11 gives 5, 127 gives 63, and 201 gives 100 - 64 = 36. At 128 the block's
    // origin moves on to tile 21 and tile 22 is claimed in actorgrid at once, before the block
    // gets there. At 256 the move ends and the timer returns to 0.
    struct Fields {
        int tic;
        uint16_t timer, offset, x, y;
        uint8_t tile20, tile21, tile22;
        uintptr_t grid20, grid22;
    } expected[] = {
        {0, 1, 0, 20, 10, PUSHMARK, PUSHMARK, 0, 5, 0},
        {10, 11, 5, 20, 10, PUSHMARK, PUSHMARK, 0, 5, 0},
        {126, 127, 63, 20, 10, PUSHMARK, PUSHMARK, 0, 5, 0},
        {127, 128, 0, 21, 10, 0, PUSHMARK, PUSHMARK, 0, 5},
        {200, 201, 36, 21, 10, 0, PUSHMARK, PUSHMARK, 0, 5},
        {255, 0, 0, 21, 10, 0, 0, 5, 0, 5},
    };
    int tic = 0;
    for (const Fields &e : expected) {
        SCOPED_TRACE(e.tic);
        while (tic < e.tic) {
            Pass();
            tic++;
        }
        EXPECT_EQ(pushwallTimer, e.timer);
        // The offset has no meaning once the block is at rest, so it is compared only while the
        // timer runs.
        if (e.timer) {
            EXPECT_EQ(pushwallOffset, e.offset);
        }
        EXPECT_EQ(pushwallX, e.x);
        EXPECT_EQ(pushwallY, e.y);
        EXPECT_EQ(pushwallDir, 1);
        EXPECT_EQ(pushwallTile, 5);
        EXPECT_EQ(tilegrid[20][10], e.tile20);
        EXPECT_EQ(tilegrid[21][10], e.tile21);
        EXPECT_EQ(tilegrid[22][10], e.tile22);
        EXPECT_EQ(actorgrid[20][10], e.grid20);
        EXPECT_EQ(actorgrid[22][10], e.grid22);
    }
    EXPECT_EQ(actorgrid[21][10], 0u);
    EXPECT_EQ(Plane(0, 21, 10), FLOOR) << "the uncovered tiles take the player's area";

    buttonsNow[BUTTON_USE] = 1;
    Pass();
    EXPECT_EQ(pushwallTimer, 0) << "a pushwall moves only once";
    EXPECT_EQ(gamerec.secretsFound, 1);
}

TEST_F(PushwallLevel, StopsShortOfWhatStandsInItsWay)
{
    struct Case {
        const char *name;
        int sx;                 // tile of a blocking static
        uint16_t finalX;        // where the block ends
        bool moves;
        int effect;
    } cases[] = {
        {"second tile blocked", 22, 21, true, 46},
        {"first tile blocked", 21, 20, false, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // 23 + 1 is a blocking static, which shows in actorgrid as 64. It must be in the plane
        // before BuildPushwall() builds the level.
        Object(c.sx, 10) = 23 + 1;
        BuildPushwall();
        buttonsNow[BUTTON_USE] = 1;
        Pass();
        buttonsNow[BUTTON_USE] = 0;
        EXPECT_EQ(TakeEffect(), c.effect);
        EXPECT_EQ(gamerec.secretsFound, c.moves ? 1 : 0);
        // A full move of two tiles takes 256 tics, so 300 passes are enough for the block to come
        // to rest wherever it is going to stop.
        for (int i = 0; i < 300; i++)
            Pass();
        EXPECT_EQ(pushwallTimer, 0);
        EXPECT_EQ(tilegrid[c.finalX][10], 5);
        if (c.moves) {
            EXPECT_EQ(tilegrid[20][10], 0);
            EXPECT_EQ(actorgrid[20][10], 0u);
            EXPECT_EQ(actorgrid[21][10], 5u) << "the block is an ordinary wall again";
        }
        EXPECT_EQ(actorgrid[c.sx][10], 64u);
    }
}

TEST_F(PushwallLevel, ThePlayerCannotWalkIntoTheMovingBlock)
{
    BuildPushwall();
    buttonsNow[BUTTON_USE] = 1;
    Pass();
    buttonsNow[BUTTON_USE] = 0;
    for (int i = 0; i < 64; i++)
        Pass();
    // Half a tile gone; walking on, he follows the block's west face but never passes it.
    controlDY = -35;
    for (int i = 0; i < 20; i++) {
        Pass();
        // A tile has 64 offset steps of 1024 units each, as 64 * 1024 = 0x10000. The fixed 20
        // holds here because the timer ends near 85, short of the 128 at which the block's origin
        // changes tile.
        const int32_t face = (20 * 64 + pushwallOffset) * 1024;
        EXPECT_LT(player->posX + PLAYERSIZE, face) << i;
    }
    EXPECT_GT(player->posX + PLAYERSIZE, 20 * 0x10000 + 0x8000) << "he follows the block as it moves";
}

class StaticLevel : public SmallLevel {};

TEST_F(StaticLevel, DroppedItemsReuseFreeSlotsAndStopWhenTheListIsFull)
{
    Object(5, 5) = 23 + 26;  // a clip
    Object(6, 5) = 23 + 24;  // a meal
    Build(3, 3, 1);
    ASSERT_EQ(laststatobj - statlist, 2);
    // A sprite of -1 marks a record as free; the list keeps its length, so the slot can be used
    // again.
    statlist[0].sprite = -1;  // the clip was taken

    // The key goes into freed slot 0 and the end stays at 2. With no free slot left, the next two
    // items are appended at 2 and 3 and the end moves to 4.
    struct Case {
        int32_t type;
        int16_t sprite;
        ptrdiff_t slot;
        ptrdiff_t last;
    } cases[] = {
        {ITEM_KEY1, 22, 0, 2},
        {ITEM_DROPCLIP, 28, 2, 3},
        {ITEM_MACHINEGUN, 29, 3, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        PlaceItemType(c.type, 6, 5);
        const statrec &s = statlist[c.slot];
        EXPECT_EQ(s.sprite, c.sprite);
        EXPECT_EQ(s.itemType, c.type);
        EXPECT_EQ(s.staticFlags, PICKUP);
        EXPECT_EQ(s.cellX, 6);
        EXPECT_EQ(s.visMark, &visgrid[6][5]);
        EXPECT_EQ(laststatobj - statlist, c.last);
    }

    // A full list drops nothing and leaves every record alone.
    while (laststatobj < statlist + MAXSTATS)
        PlaceItemType(ITEM_CLIP, 7, 7);
    // A copy, not a reference, so a wrongly overwritten record would differ from it.
    statrec last = statlist[MAXSTATS - 1];
    PlaceItemType(ITEM_MEDKIT, 8, 8);
    EXPECT_EQ(laststatobj, statlist + MAXSTATS);
    EXPECT_EQ(statlist[MAXSTATS - 1].itemType, last.itemType);
    EXPECT_EQ(statlist[MAXSTATS - 1].cellX, 7);

    // The death test matches its pattern against standard error only, so the child process first
    // sends standard output there. The list is still full at this point, which shows that the type
    // is looked up before a slot is sought.
    EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), PlaceItemType(STATIC_BLOCKING + 60, 8, 8)),
                testing::ExitedWithCode(1), "PlaceItemType: couldn't find type!");
}

}  // namespace
