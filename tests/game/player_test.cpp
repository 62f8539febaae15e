/*
 * Puts the player into a small built level and checks movement, collision, aiming, weapon timing,
 * the elevator switch and the victory run by their exact numbers. Walls, floor codes and objects
 * are written before Build, and actors are placed after it. A test then sets controls and runs
 * Pass, or calls FindTarget, FireGun or KnifeStrike directly, and reads back positions, hit
 * counts, gamerec and the effect from TakeEffect. Controls, gamerec and the random index are
 * shared state, so the loops that need independent cases call SetUp again before each Build. The
 * turning test instead lets its state run on from step to step.
 */
#include "game/player.h"

#include "game/bosses.h"

#include "game/sight_damage.h"
#include "render/projection.h"
#include "world/gamerec.h"
#include "world/level.h"
#include "world_fixture.h"

namespace {

// Adds nothing to the fixture; the separate class gives these tests their own suite name, since
// TEST_F takes the suite name from the class.
class PlayerLevel : public SmallLevel {};

// The expected values fix a factor of 150 for forward moves (35 * 150 = 5250) and 100 for backward
// ones (70 * 100 = 7000 over two tics). Strafing covers 3150 per tic, or 6300 when running. One
// move is cut to 0xAFFF, but thrustTotal still receives the full length: five running tics give
// 350 * 150 = 52500.
TEST_F(PlayerLevel, SpeedsByKeyAndRunWithTheCapPerMove)
{
    struct Case {
        const char *name;
        int tics;
        bool run;
        int32_t dy;             // controlDY per tic
        int button;             // a strafe key, or -1
        int32_t expectX, expectY;
        // Expected thrustTotal, which is the length before the cap and has no sign, so moving
        // backward counts as positive too.
        int32_t thrust;
    } cases[] = {
        {"walk", 1, false, -35, -1, 5250, 0, 5250},
        {"walk, 4 tics", 4, false, -35, -1, 21000, 0, 21000},
        {"run", 1, true, -70, -1, 10500, 0, 10500},
        {"run, 5 tics: capped", 5, true, -70, -1, 0xAFFF, 0, 52500},
        {"backward", 2, false, 35, -1, -7000, 0, 7000},
        {"strafe left", 1, false, 0, BUTTON_STRAFELEFT, 0, -3150, 3150},
        {"strafe right, run, 3 tics", 3, true, 0, BUTTON_STRAFERIGHT, 0, 18900, 18900},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already called SetUp once for the whole test; calling it again keeps the
        // position, buttons and thrust of one case out of the next.
        SetUp();
        Build(30, 30, 1);
        buttonsNow[BUTTON_RUN] = c.run;
        if (c.button >= 0)
            buttonsNow[c.button] = 1;
        // The control value covers the whole pass, so it grows with the tics: four walking tics
        // give -140, and 140 * 150 = 21000.
        controlDY = c.dy * c.tics;
        const int32_t x = player->posX, y = player->posY;
        Pass(c.tics);
        EXPECT_EQ(player->posX - x, c.expectX);
        EXPECT_EQ(player->posY - y, c.expectY);
        EXPECT_EQ(thrustTotal, c.thrust);
        // The fine position keeps 8 fraction bits of the 16-bit tile fraction, with the tile
        // column in the upper byte.
        EXPECT_EQ(playerFineX, static_cast<uint16_t>(player->posX >> 8));
    }
}

// Outside a demo, a full table value moves the player the whole 5250. In a demo the product is
// 5250 * 0xFFFF / 0x10000 = 5249.92, cut to 5249. At 180 degrees the result is -5249 and not
// -5250, so the cut applies to the size before the sign. At 45 degrees both ways give 3712,
// because the fraction there is dropped either way.
TEST_F(PlayerLevel, DemoMovesUseTheTruncatingProduct)
{
    struct Case {
        bool demo;
        // Degrees counted anticlockwise from east. As y grows to the south, facing 45 raises x and
        // lowers y.
        int16_t facing;
        int32_t expectX, expectY;
    } cases[] = {
        {false, 0, 5250, 0},
        {true, 0, 5249, 0},      // a full table value counts as 0xFFFF
        {true, 180, -5249, 0},
        {false, 45, 3712, -3712},
        {true, 45, 3712, -3712},
    };
    for (const Case &c : cases) {
        // Puts both fields into one number: 1045 is the demo case facing 45.
        SCOPED_TRACE(c.facing + 1000 * c.demo);
        SetUp();
        Build(30, 30, 1);
        demoPlaying = c.demo;
        player->facing = c.facing;
        controlDY = -35;
        const int32_t x = player->posX, y = player->posY;
        Pass();
        EXPECT_EQ(player->posX - x, c.expectX);
        EXPECT_EQ(player->posY - y, c.expectY);
    }
}

// Twenty units of controlDX make one degree, and what is left over waits for the next pass. A
// positive value turns clockwise, so the angle falls.
TEST_F(PlayerLevel, TurningKeepsTheRemainder)
{
    Build(30, 30, 1);
    // The steps build on each other, so their order matters. From facing 0, 30 gives one degree
    // and leaves 10; the next 30 makes 40, two degrees and nothing left. Then -19 is too little to
    // turn, and -2 brings it to -21: one degree back, leaving -1. With -700 the sum is -701, so 35
    // degrees are added to 358 and the angle wraps to 33. The remainder keeps its sign because the
    // division rounds toward zero.
    struct Step {
        int32_t dx;
        int16_t facing;
        int16_t remainder;
    } steps[] = {
        {30, 359, 10}, {30, 357, 0}, {-19, 357, -19}, {-2, 358, -1}, {-700, 33, -1}, {0, 33, -1},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.dx);
        controlDX = s.dx;
        Pass();
        EXPECT_EQ(player->facing, s.facing);
        EXPECT_EQ(turnRemainder, s.remainder);
    }
    buttonsNow[BUTTON_STRAFE] = 1;
    // A whole degree's worth of input, so a turn would show in the facing if the strafe button did
    // not divert it.
    controlDX = 20;
    const int32_t y = player->posY;
    Pass();
    EXPECT_EQ(player->facing, 33) << "the strafe button moves instead of turning";
    EXPECT_NE(player->posY, y);
}

// A diagonal move that is blocked must still carry the player along the axis that is free. Only in
// the corner, where both axes are blocked, does he stay put.
TEST_F(PlayerLevel, SlidesAlongWallsAndBumps)
{
    // A room's north wall is row 0; the player stands a little south of it.
    struct Case {
        const char *name;
        int16_t facing;
        int32_t startX, startY;
        // True where the coordinate must stay exactly as it started, meaning that axis was
        // blocked; false where the player must have slid along it.
        bool keepsX, keepsY;
    } cases[] = {
        {"north-east into the north wall", 45, Centre(30), 0x10000 + 0x5900, false, true},
        {"north-west into the north wall", 135, Centre(30), 0x10000 + 0x5900, false, true},
        {"north-east into the east wall", 45, 63 * 0x10000 - 0x5900, Centre(30), true, false},
        {"into the corner", 45, 63 * 0x10000 - 0x5900, 0x10000 + 0x5900, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Build(30, 30, 1);
        PutPlayer(c.startX, c.startY, c.facing);
        // Four tics give a move of 21000, about 14849 on each axis at 45 degrees, which is far
        // more than the gap left before the wall.
        controlDY = -35 * 4;
        Pass(4);
        EXPECT_EQ(TakeEffect(), 0) << "the bump";
        EXPECT_EQ(player->posX == c.startX, c.keepsX);
        EXPECT_EQ(player->posY == c.startY, c.keepsY);
        EXPECT_TRUE(PlayerFits(player));
    }
}

// Walks the player east at one gap in a wall and checks whether he stops in front of it or gets
// through, depending on what stands in the gap.
TEST_F(PlayerLevel, WhatBlocksTheWay)
{
    // The state names itself as its successor and its other pointers are null, so the actor stays
    // where it is placed.
    static staterec still = {0, 50, 0, nullptr, nullptr, &still};
    struct Case {
        const char *name;
        uint16_t floorCode, objectCode;   // at (32, 30)
        bool actor, targetable, openDoor;
        int32_t stopX;                    // the player's x at the end, or 0 when he walks past
    } cases[] = {
        {"closed door", 90, 0, false, false, false, 32 * 0x10000 - PLAYERSIZE - 1},
        {"open door", 90, 0, false, false, true, 0},
        {"blocking static", FLOOR, 23 + 1, false, false, false, 32 * 0x10000 - PLAYERSIZE - 1},
        {"plain static", FLOOR, 23, false, false, false, 0},
        {"shootable actor", FLOOR, 0, true, true, false, Centre(32) - MINACTORDIST - 1},
        {"dead body", FLOOR, 0, true, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Column 32 is walled from row 1 to row 62 except at row 30, so the player cannot slide
        // around whatever is put into the gap.
        Wall(32, 1, 32, 29);
        Wall(32, 31, 32, 62);
        Floor(32, 30) = c.floorCode;
        Object(32, 30) = c.objectCode;
        Build(30, 30, 1);
        if (c.actor) {
            objrec *a = PlaceActor(32, 30, &still);
            a->actorFlags = c.targetable ? TARGETABLE : 0;
        }
        if (c.openDoor) {
            StartDoorOpening(0);
            // Gives the door time to open fully before the player starts walking.
            for (int i = 0; i < 64; i++)
                Pass();
        }
        controlDY = -35;
        int32_t lastX = 0;
        // At 5250 per pass, 80 passes would cover more than six tiles, while Centre(33) is three
        // tiles away, or 38 passes. A player who has not passed it by then was blocked.
        for (int i = 0; i < 80; i++) {
            Pass();
            // Asks for the door again as soon as it leaves the open state, so that its closing
            // cannot stop the walk.
            if (c.openDoor && doorlist[0].doorAction != DOOR_OPEN)
                StartDoorOpening(0);
            lastX = player->posX;
        }
        if (c.stopX) {
            // A refused step is not shortened to touch the obstacle, so the player ends anywhere
            // up to one 5250 step short of the limit. The two checks together allow just that
            // range.
            EXPECT_LE(lastX, c.stopX);
            EXPECT_GT(lastX, c.stopX - 5250);
        } else {
            EXPECT_GT(lastX, Centre(33));
        }
    }
}

// Test target: a shootable actor in the list with the given screen place and depth.
objrec *Target(int x, int y, int16_t screenX, int32_t depth, uint32_t flags = TARGETABLE | ONSCREEN)
{
    // Static because the actor keeps using this state after the function has returned.
    static staterec still = {0, 50, 0, nullptr, nullptr, &still};
    objrec *a = PlaceActor(x, y, &still);
    a->actorFlags = flags;
    a->screenX = screenX;
    a->viewDepth = depth;
    // More than any single hit in these tests takes away, so the target survives and the drop from
    // 200 is the damage.
    a->hitsLeft = 200;
    return a;
}

// A target needs both TARGETABLE and ONSCREEN, must lie less than aimwindow from viewmidx, and
// must be nearer than the given limit. Both comparisons are strict: 20 columns off is outside and
// 19 is inside, and depth 0x30000 is not found with limit 0x30000 but is with 0x30001.
TEST_F(PlayerLevel, AimingTakesTheNearestMarkedActorInTheWindow)
{
    Build(30, 30, 1);
    viewmidx = 160;
    aimwindow = 20;
    objrec *outside = Target(40, 30, 160 + 20, 0x10000);
    objrec *outsideLeft = Target(41, 30, 160 - 20, 0x10000);
    objrec *unmarked = Target(42, 30, 160, 0x10000, TARGETABLE);
    objrec *dead = Target(43, 30, 160, 0x10000, ONSCREEN);
    objrec *far = Target(44, 30, 160 + 19, 0x50000);
    objrec *near1 = Target(45, 30, 160 - 19, 0x30000);
    objrec *near2 = Target(46, 30, 161, 0x30000);
    (void)outside, (void)outsideLeft, (void)unmarked, (void)dead;
    EXPECT_EQ(FindTarget(0x7FFFFFFF), near1) << "the first of two at the same depth";
    EXPECT_EQ(FindTarget(0x30000), nullptr) << "only depths below the limit";
    EXPECT_EQ(FindTarget(0x30001), near1);
    // Taking the marks off one actor after another uncovers the next choice: first the other one
    // at the same depth, then the far one.
    near1->actorFlags &= ~ONSCREEN;
    EXPECT_EQ(FindTarget(0x7FFFFFFF), near2);
    near2->actorFlags = 0;
    EXPECT_EQ(FindTarget(0x7FFFFFFF), far);
}

// Damage is a random byte divided by 4 at one tile and by 6 from two tiles on. From four tiles on,
// a first byte divided by 12 must reach the distance or the shot misses, and a second byte then
// gives the damage. At four tiles, 222 / 12 = 18 hits, and 241 / 6 = 40 is taken off.
TEST_F(PlayerLevel, GunDamageByDistance)
{
    struct Case {
        int tx;              // target column; the player stands at 30
        // The index moves on before the table is read, so 0 here makes the shot use byte 1.
        int32_t index;       // random index before the shot
        int damage;          // -1: missed
    } cases[] = {
        {31, 0, 8 / 4},                       // d 1: randomtable[1] / 4
        {29, 2, 220 / 4},
        {32, 0, 8 / 6},                       // d 2
        {33, 3, 222 / 6},                     // d 3
        {34, 0, -1},                          // d 4: 8 / 12 = 0 < 4, missed
        {34, 3, 241 / 6},                     // d 4: 222 / 12 = 18, hit by the next byte
        {50, 9, 140 / 6},                     // d 20: 254 / 12 = 21 is not below 20
        {50, 0, -1},
    };
    // Screen place and depth are written by hand and are the same for each case. The target at
    // column 29 is therefore hit although it stands behind the player, and the damage follows the
    // tile distance, not viewDepth.
    viewmidx = 160;
    aimwindow = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tx * 100 + c.index);
        SetUp();
        Build(30, 30, 1);
        // A hunting target takes the damage as dealt; an unaware one would take it twice.
        objrec *t = Target(c.tx, 30, 160, 0x20000, TARGETABLE | ONSCREEN | ATTACKMODE);
        gamerec.weapon = WEAPON_PISTOL;
        randomindex = c.index;
        FireGun(player);
        // The shot is heard and its effect played whether it hits or misses.
        EXPECT_TRUE(shotHeard);
        EXPECT_EQ(TakeEffect(), 24);
        if (c.damage < 0) {
            EXPECT_EQ(t->hitsLeft, 200);
        } else {
            EXPECT_EQ(t->hitsLeft, 200 - c.damage);
        }
    }
}

// When the nearest target has no clear line, its depth becomes the limit for the next search. With
// the hidden one at 0x60000, an open target at 0x70000 is no longer considered and the shot is
// lost, while one at 0x20000 or 0x30000 is hit.
TEST_F(PlayerLevel, AShotHiddenByAWallSearchesOnlyNearerTargets)
{
    viewmidx = 160;
    aimwindow = 20;
    const uint32_t hunting = TARGETABLE | ONSCREEN | ATTACKMODE;
    struct Case {
        const char *name;
        int hiddenX;           // a target behind the wall at column 34, or 0
        int32_t hiddenDepth;
        int clearX;            // a target in the open, or 0
        int32_t clearDepth;
        bool clearHit;
    } cases[] = {
        {"the nearest is hidden: a farther one in the open is missed", 36, 0x60000, 32, 0x70000, false},
        {"a nearer one in the open is hit", 36, 0x60000, 32, 0x20000, true},
        {"the hidden one is found first in the list but is farther", 36, 0x60000, 33, 0x30000, true},
        {"in the open alone", 0, 0, 33, 0x30000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Wall(34, 28, 34, 28);
        Build(30, 30, 1);
        // Runs before the targets exist, so it cannot change the screen place and depth they are
        // given below.
        Pass();
        objrec *hidden = nullptr;
        if (c.hiddenX) {
            hidden = Target(c.hiddenX, 28, 160, c.hiddenDepth, hunting);
        }
        objrec *open = Target(c.clearX, 30, 160, c.clearDepth, hunting);
        // Confirms the layout first: without a clear line here and a blocked one to the hidden
        // target, the hit counts below would prove nothing.
        ASSERT_TRUE(ClearShotToPlayer(open));
        if (hidden) {
            ASSERT_FALSE(ClearShotToPlayer(hidden));
        }
        gamerec.weapon = WEAPON_PISTOL;
        randomindex = 2;   // 220: a hit at any of these distances
        FireGun(player);
        EXPECT_EQ(open->hitsLeft < 200, c.clearHit);
        if (hidden) {
            EXPECT_EQ(hidden->hitsLeft, 200);
        }
    }
}

// The reach of 0x18000 is one and a half tiles in 16.16 fixed point, and the limit itself still
// hits. The damage is the byte divided by 16, here 241 / 16 = 15. The effect is the same for a hit
// and a miss.
TEST_F(PlayerLevel, TheKnifeReachesOneAndAHalfTiles)
{
    viewmidx = 160;
    aimwindow = 20;
    struct Case {
        int32_t depth;
        bool hit;
    } cases[] = {{0x10000, true}, {0x18000, true}, {0x18001, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.depth);
        SetUp();
        Build(30, 30, 1);
        objrec *t = Target(31, 30, 160, c.depth, TARGETABLE | ONSCREEN | ATTACKMODE);
        randomindex = 4;  // the next byte is 241
        KnifeStrike(player);
        EXPECT_EQ(TakeEffect(), 23);
        EXPECT_EQ(t->hitsLeft, c.hit ? 200 - 241 / 16 : 200);
    }
}

// One attack from the press of the button to the return to the control state. The pass counts
// assume passes of one tic and steps of six, so four steps take 24 passes.
struct AttackCase {
    const char *name;
    int32_t weapon;
    int16_t ammo;
    int holdPasses;          // passes the fire button is held, the first one pressing it
    int shots;
    int passes;              // passes until the player is back in his control state
    int32_t weaponAfter;
    // The effect number counted as a shot; for the empty pistol it is the one that must not be
    // heard.
    int lastEffect;
};

class WeaponFrames : public PlayerLevel, public testing::WithParamInterface<AttackCase> {};

// Follows a whole attack pass by pass. When the ammunition runs out, the weapon in hand becomes
// the knife, but selectedWeapon keeps the player's choice.
TEST_P(WeaponFrames, ShotsAmmunitionAndTheEnd)
{
    const AttackCase &c = GetParam();
    Build(30, 30, 1);
    viewmidx = 160;
    aimwindow = 20;
    gamerec.bestWeapon = WEAPON_CHAINGUN;
    gamerec.weapon = gamerec.selectedWeapon = c.weapon;
    gamerec.ammo = c.ammo;
    std::vector<int16_t> poses;
    int passes = 0, effects = 0;
    // The limit makes an attack that never ends fail on the pass count instead of looping forever.
    for (; passes < 200; passes++) {
        buttonsNow[BUTTON_FIRE] = passes < c.holdPasses;
        Pass();
        // The effect is taken after each pass and adds at most one, so repeated shots of one burst
        // are counted separately.
        effects += TakeEffect() == c.lastEffect;
        if (passes > 0 && player->curState == &playerControlState)
            break;
        poses.push_back(gamerec.weaponPose);
    }
    EXPECT_EQ(passes, c.passes);
    EXPECT_EQ(c.ammo - gamerec.ammo, c.weapon == WEAPON_KNIFE ? 0 : c.shots);
    EXPECT_EQ(effects, c.shots);
    EXPECT_EQ(gamerec.weapon, c.weaponAfter);
    EXPECT_EQ(gamerec.selectedWeapon, c.weapon) << "the choice is kept";
    EXPECT_EQ(gamerec.weaponPose, 0);
    EXPECT_EQ(gamerec.attackPhase, 0);
    // Stops the test here if the attack was too short, as reading poses[6] would then go past the
    // end.
    ASSERT_GE(poses.size(), 7u);
    EXPECT_EQ(poses[0], 1);
    EXPECT_EQ(poses[6], 2) << "each step lasts 6 tics";
}

// With one-tic passes the attack starts on the first pass and each step ends 6 passes later.
const AttackCase attackCases[] = {
    {"knife", WEAPON_KNIFE, 0, 1, 1, 24, WEAPON_KNIFE, 23},
    {"pistol", WEAPON_PISTOL, 5, 1, 1, 24, WEAPON_PISTOL, 24},
    {"pistol held", WEAPON_PISTOL, 5, 100, 1, 24, WEAPON_PISTOL, 24},
    {"pistol, last round", WEAPON_PISTOL, 1, 1, 1, 24, WEAPON_KNIFE, 24},
    {"pistol, empty", WEAPON_PISTOL, 0, 1, 0, 18, WEAPON_KNIFE, 24},
    {"machine gun, once", WEAPON_MACHINEGUN, 10, 1, 1, 24, WEAPON_MACHINEGUN, 26},
    // Held through pass 60: shots on passes 12, 24, 36, 48 and 60 of the attack.
    {"machine gun held", WEAPON_MACHINEGUN, 10, 61, 5, 72, WEAPON_MACHINEGUN, 26},
    {"machine gun runs dry", WEAPON_MACHINEGUN, 2, 100, 2, 36, WEAPON_KNIFE, 26},
    // Twice per 12 tics: 12, 18, ... 60, and the step that ends the burst fires once more.
    {"chain gun held", WEAPON_CHAINGUN, 20, 61, 10, 72, WEAPON_CHAINGUN, 11},
    {"chain gun, once", WEAPON_CHAINGUN, 20, 1, 2, 24, WEAPON_CHAINGUN, 11},
    {"chain gun, last round", WEAPON_CHAINGUN, 1, 100, 1, 24, WEAPON_KNIFE, 11},
};
// GoogleTest allows only letters, digits and underscores in these names and needs them to be
// unique. "pistol, last round" becomes pistol__last_round, so two case names must not differ in
// punctuation alone.
INSTANTIATE_TEST_SUITE_P(Weapons, WeaponFrames, testing::ValuesIn(attackCases),
                         [](const testing::TestParamInfo<AttackCase> &info) {
                             std::string name = info.param.name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char may hold.
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Starts in the middle of an attack with a weapon, best weapon or phase outside its range. The
// next pass must drop back to the control state, and the weapon keys and the fire button must work
// again afterwards.
TEST_F(PlayerLevel, DamagedWeaponFieldsEndTheAttackQuietly)
{
    struct Case {
        int32_t weapon, best;
        int16_t phase;
        // An out-of-range weapon leads to 0, and weapon 1 moves on to 2. A best weapon of 70 does
        // not let the choice run past 3: from weapon 3 the key wraps to 0.
        int32_t next;       // the weapon the next-weapon key chooses afterwards
    } cases[] = {{-1, 3, 0, 0}, {4, 3, 0, 0}, {1, 3, 9, 2}, {1, 3, -2, 2}, {3, 70, 9, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.weapon * 100 + c.phase);
        SetUp();
        Build(30, 30, 1);
        // Ammunition is needed for the weapon key to choose anything but the knife.
        gamerec.ammo = 9;
        gamerec.weapon = c.weapon;
        gamerec.bestWeapon = c.best;
        player->curState = &playerAttackState;
        gamerec.attackPhase = c.phase;
        // With one tic left, the single pass below ends the step and has to deal with the damaged
        // phase.
        gamerec.attackTimer = 1;
        Pass();
        EXPECT_EQ(player->curState, &playerControlState);
        EXPECT_EQ(gamerec.attackPhase, 0);
        buttonsNow[BUTTON_NEXTWEAPON] = 1;
        Pass();
        // The key acts on being pressed, not on being held, so it is let go before the next press.
        buttonsNow[BUTTON_NEXTWEAPON] = 0;
        EXPECT_EQ(gamerec.weapon, c.next);
        buttonsNow[BUTTON_FIRE] = 1;
        Pass();
        EXPECT_EQ(player->curState, &playerAttackState) << "the weapon in hand works again";
    }
}

// The next and previous keys go round between the knife and the best weapon found. A key for a
// weapon beyond the best, or for a gun without ammunition, changes nothing.
TEST_F(PlayerLevel, WeaponKeys)
{
    struct Case {
        const char *name;
        int16_t ammo;
        int32_t best, weapon;
        int button;
        int32_t chosen;
    } cases[] = {
        {"next", 5, WEAPON_MACHINEGUN, WEAPON_PISTOL, BUTTON_NEXTWEAPON, WEAPON_MACHINEGUN},
        {"next wraps to the knife", 5, WEAPON_MACHINEGUN, WEAPON_MACHINEGUN, BUTTON_NEXTWEAPON, WEAPON_KNIFE},
        {"previous wraps to the best", 5, WEAPON_MACHINEGUN, WEAPON_KNIFE, BUTTON_PREVWEAPON, WEAPON_MACHINEGUN},
        {"a weapon key", 5, WEAPON_CHAINGUN, WEAPON_PISTOL, BUTTON_CHAINGUN, WEAPON_CHAINGUN},
        {"a weapon not yet found", 5, WEAPON_PISTOL, WEAPON_PISTOL, BUTTON_MACHINEGUN, WEAPON_PISTOL},
        {"no ammunition", 0, WEAPON_CHAINGUN, WEAPON_KNIFE, BUTTON_CHAINGUN, WEAPON_KNIFE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Build(30, 30, 1);
        gamerec.ammo = c.ammo;
        gamerec.bestWeapon = c.best;
        gamerec.weapon = gamerec.selectedWeapon = c.weapon;
        buttonsNow[c.button] = 1;
        Pass();
        EXPECT_EQ(gamerec.weapon, c.chosen);
        EXPECT_EQ(gamerec.selectedWeapon, c.chosen);
        // If a held key acted again, the first case would go on from the machine gun to the knife.
        Pass();
        EXPECT_EQ(gamerec.weapon, c.chosen) << "a held key chooses once";
    }
}

// The switch works only when the player faces east or west. From north or south it gives effect
// 20, the same as a blank wall, and the level goes on. The floor code under the player, not the
// one at the switch, decides between the normal and the secret exit.
TEST_F(PlayerLevel, TheElevatorSwitchEndsTheLevel)
{
    struct Case {
        const char *name;
        int sx, sy;                // the switch
        // Counts clockwise from north: 0 north, 1 east, 2 south, 3 west.
        int facingCode;
        uint16_t floorUnder;
        int32_t levelend;
        int effect;
    } cases[] = {
        {"facing east", 31, 30, 1, FLOOR, LEVEL_COMPLETED, 40},
        {"facing west", 29, 30, 3, FLOOR, LEVEL_COMPLETED, 40},
        {"on the secret floor", 31, 30, 1, 107, LEVEL_SECRET, 40},
        {"facing north", 30, 29, 0, FLOOR, LEVEL_PLAYING, 20},
        {"facing south", 30, 31, 2, FLOOR, LEVEL_PLAYING, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Wall(c.sx, c.sy, c.sx, c.sy, 21);
        Floor(30, 30) = c.floorUnder;
        Build(30, 30, c.facingCode);
        buttonsNow[BUTTON_USE] = 1;
        Pass();
        EXPECT_EQ(levelend, c.levelend);
        EXPECT_EQ(TakeEffect(), c.effect);
        // A switch that worked changes its wall from 21 to 22. The test on levelend relies on
        // LEVEL_PLAYING being zero.
        EXPECT_EQ(tilegrid[c.sx][c.sy], c.levelend ? 22 : 21);
    }
}

TEST_F(PlayerLevel, UsingABlankWallDoesNothing)
{
    Wall(31, 30, 31, 30, 3);
    Build(30, 30, 1);
    buttonsNow[BUTTON_USE] = 1;
    Pass();
    EXPECT_EQ(TakeEffect(), 20);
    EXPECT_EQ(levelend, LEVEL_PLAYING);
}

// Stepping onto the tile must set inVictory and place exactly one running figure, even though the
// player makes two moves in that pass.
TEST_F(PlayerLevel, TheEndOfGameTileStartsTheVictoryRun)
{
    Object(31, 30) = 99;
    Build(30, 30, 1);
    // Only 0x100 short of column 31, so a single step of 5250 crosses onto the trigger tile.
    player->posX = 31 * 0x10000 - 0x100;
    controlDY = -35;
    controlDX = 0;
    // Strafing together with walking gives the second move in the same pass; inVictory must keep
    // it from starting another run.
    buttonsNow[BUTTON_STRAFELEFT] = 1;
    Pass();
    ASSERT_EQ(gamerec.inVictory, 1);
    int figures = 0;
    for (objrec *a = player->nextActor; a; a = a->nextActor) {
        figures++;
        // Placed on the tile south of the trigger, the figure runs in the same pass: it takes the
        // centre of that tile and starts the first of its six steps north.
        EXPECT_EQ(a->kind, KIND_VICTOR);
        EXPECT_EQ(a->curState, VictoryRunState());
        EXPECT_EQ(a->cellX, 31);
        // The figure's tile is already the one it is heading for, while its position is still just
        // north of the centre of row 31.
        EXPECT_EQ(a->cellY, 30);
        EXPECT_EQ(a->posX, 31 * 0x10000 + 0x8000);
        EXPECT_LT(a->posY, 31 * 0x10000 + 0x8000);
        EXPECT_EQ(a->heading, DIR_NORTH);
        EXPECT_EQ(a->aux, 5);
    }
    EXPECT_EQ(figures, 1) << "two moves in one pass start one run";

    // The view turns to face south and backs away north, its tile unchanged.
    const int32_t target = 30 * 0x10000 - 0x53000;
    // Compared with the target below to make sure the view really had to move north, towards
    // smaller y.
    const int32_t startY = player->posY;
    // The forward and strafe controls are still set during these 160 tics, yet the view must end
    // exactly at the target.
    for (int i = 0; i < 40; i++)
        Pass(4);
    EXPECT_EQ(player->facing, 270);
    EXPECT_EQ(player->posY, target);
    EXPECT_LT(target, startY);
    // The target lies in row 24 (30 - 5.1875 = 24.8125), so this shows that the tile is not
    // updated from the position during the run.
    EXPECT_EQ(player->cellY, 30);
}

}  // namespace
