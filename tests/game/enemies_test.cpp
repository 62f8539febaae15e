/*
 * Checks enemies at three levels: the state tables and their numbering, single routines such as
 * A_GunShot and T_Hunt called directly, and whole lives and fights played out through Pass(). A
 * test puts an enemy's code in the object plane, starts the level, and takes the actor that
 * follows the player in the list. Tests of chance set randomindex to each of its 256 values and
 * work out the expected result from randomtable, so nothing is left to luck. The last test plays a
 * scripted fight twice and compares digests of the state it leaves.
 */
#include "game/bosses.h"
#include "game/enemies.h"

#include <climits>
#include <set>
#include <vector>

#include "enemy_fixture.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// Adds to the level fixture one enemy under test, with helpers to spawn it and to put it in a
// shooting position.
class EnemyPaths : public EnemyLevel {
protected:
    objrec *enemy = nullptr;

    // The code has to be in the plane before Start() spawns the actors. A failed assertion here
    // only returns from this helper, not from the calling test.
    void StartWith(uint16_t code, int x, int y)
    {
        Object(x, y) = code;
        Start(40, 40, 3);
        enemy = player->nextActor;
        ASSERT_NE(enemy, nullptr);
    }

    // Where an enemy at (x, y) shoots from in the tests of its gun: hunting, on the row of the
    // player, with no wall between.
    void Hunter(objrec *a, int x, int y)
    {
        // The old tile is released first, or the grid would go on showing the actor where it no
        // longer is.
        actorgrid[a->cellX][a->cellY] = 0;
        a->cellX = static_cast<uint16_t>(x);
        a->cellY = static_cast<uint16_t>(y);
        a->posX = Centre(x);
        a->posY = Centre(y);
        a->zone = 1;
        a->heading = DIR_NONE;
        a->stepLeft = 0;
        a->actorFlags |= ATTACKMODE;
        EnterState(a, HuntState(a->kind));
    }
};

// The role of each state an actor passes through, in the order first met.
std::vector<std::string> RolesSeen(const std::vector<staterec *> &visited, int32_t kind)
{
    // States with no role of their own, such as the middle frames of a walk, give an empty string
    // and are skipped, and a repeat of the last role is dropped. Hunt, frame, frame, hunt, shoot
    // therefore comes out as hunt, shoot.
    std::vector<std::string> roles;
    auto role = [kind](staterec *s) -> std::string {
        if (s == StandState(kind))
            return "stand";
        if (s == HuntState(kind))
            return "hunt";
        if (s == ShootState(kind))
            return "shoot";
        if (s == PainState(kind, false) || s == PainState(kind, true))
            return "pain";
        if (s == DeathState(kind))
            return "die";
        // A resting corpse is known by its shape, not by a table entry: no duration, no routine,
        // and itself as the next state.
        if (s->duration == 0 && s->nextState == s && !s->tickRoutine)
            return "dead";
        return "";
    };
    for (staterec *s : visited) {
        std::string r = role(s);
        if (!r.empty() && (roles.empty() || roles.back() != r))
            roles.push_back(r);
    }
    return roles;
}

// A code is the state's distance from an origin times STATESTRIDE, and the flag picks the origin:
// the guard's stand or the player's control. The guard has 22 states, 0 to 21, so the officer
// starts at 22. Inserting or moving a state shifts all the codes after it and breaks these
// numbers.
TEST(StateNumbering, CountsFromTheGuardsStandAndThePlayersControl)
{
    EXPECT_EQ(StateCode(StandState(KIND_GUARD), false), 0);
    EXPECT_EQ(StateCode(DeadGuardState(), false), 21 * STATESTRIDE);
    EXPECT_EQ(StateCode(StandState(KIND_OFFICER), false), 22 * STATESTRIDE);
    EXPECT_EQ(StateCode(StandState(KIND_ELITE), false), 45 * STATESTRIDE);
    EXPECT_EQ(StateCode(PatrolState(KIND_DOG), false), 73 * STATESTRIDE);
    EXPECT_EQ(StateCode(StandState(KIND_MUTANT), false), 94 * STATESTRIDE);
    EXPECT_EQ(StateCode(GhostStartState(0), false), 118 * STATESTRIDE);
    EXPECT_EQ(StateCode(&playerControlState, true), 0);
    EXPECT_EQ(StateCode(&playerAttackState, true), STATESTRIDE);

    // A state outside the table has no code and gets INT32_MIN, which the lookup below in turn
    // rejects.
    static staterec stranger = {0, 1, 0, nullptr, nullptr, &stranger};
    EXPECT_EQ(StateCode(&stranger, false), INT32_MIN);
    // One value between two strides, one before the first state, one far past the end, and the two
    // extremes, where careless arithmetic would overflow.
    for (int32_t bad : {7, -STATESTRIDE, 100000 * STATESTRIDE, INT32_MIN, INT32_MAX})
        EXPECT_EQ(StateFromCode(bad, false), nullptr) << bad;
}

TEST(StateNumbering, EveryStateComesBackFromItsCode)
{
    std::set<staterec *> all;
    // Walks a chain until it meets a null or a state already in the set. Since sequences loop back
    // on themselves, the failed insert is what ends the walk. Null starts, such as the dog's
    // missing stand, are simply skipped.
    auto follow = [&all](staterec *s) {
        while (s && all.insert(s).second)
            s = s->nextState;
    };
    for (int32_t kind = 0; kind < KIND_COUNT; kind++) {
        for (staterec *s : {StandState(kind), PatrolState(kind), HuntState(kind), ShootState(kind),
                            PainState(kind, false), PainState(kind, true), DeathState(kind), DeathWaitState(kind)})
            follow(s);
    }
    for (int g = 0; g < 4; g++)
        follow(GhostStartState(g));
    follow(VictoryRunState());
    follow(&playerControlState);
    follow(&playerAttackState);
    std::set<int32_t> codes;
    for (staterec *s : all) {
        // Each state must survive the round trip from both origins, whether or not it belongs to
        // the player.
        for (bool forPlayer : {false, true}) {
            const int32_t code = StateCode(s, forPlayer);
            ASSERT_NE(code, INT32_MIN);
            EXPECT_EQ(code % STATESTRIDE, 0);
            EXPECT_EQ(StateFromCode(code, forPlayer), s);
        }
        codes.insert(StateCode(s, false));
    }
    EXPECT_EQ(codes.size(), all.size());
}

// The expected shape of one kind's sequences. shootStates is the number of steps from the first
// shooting state back to hunting; dieStates counts the states of the death, the first and the
// final one included.
struct tablecase {
    int32_t kind;
    int shootStates;   // the dog's leap for the dog
    int dieStates;
    bool pain;
};

TEST(StateTables, EverySequenceLeadsWhereItShould)
{
    const tablecase cases[] = {
        {KIND_GUARD, 3, 4, true}, {KIND_OFFICER, 3, 5, true}, {KIND_ELITE, 9, 4, true},
        {KIND_DOG, 5, 4, false},  {KIND_MUTANT, 4, 5, true},
    };
    for (const tablecase &c : cases) {
        SCOPED_TRACE(c.kind);
        // Walking cycles: six states, thinking in the first, third, fourth and sixth.
        for (staterec *first : {PatrolState(c.kind), HuntState(c.kind)}) {
            // The loop takes six steps and must end where it began, so a cycle that is longer or
            // shorter than six fails.
            staterec *s = first;
            for (int i = 0; i < 6; i++, s = s->nextState) {
                EXPECT_EQ(s->viewMode, 1);
                EXPECT_EQ(s->tickRoutine != nullptr, i == 0 || i == 2 || i == 3 || i == 5) << i;
            }
            EXPECT_EQ(s, first);
        }
        staterec *s = ShootState(c.kind);
        for (int i = 0; i < c.shootStates; i++)
            s = s->nextState;
        EXPECT_EQ(s, HuntState(c.kind));
        s = DeathState(c.kind);
        EXPECT_EQ(s->exitRoutine, A_DyingCry);
        // Starts at 1 because the first death state is already in hand; four states take three
        // steps.
        for (int i = 1; i < c.dieStates; i++)
            s = s->nextState;
        EXPECT_EQ(s->nextState, s);
        // The dog's last state also repeats for ever but has a duration of 15, so RolesSeen would
        // not call it dead.
        EXPECT_EQ(s->duration, c.kind == KIND_DOG ? 15 : 0);
        if (c.pain) {
            EXPECT_EQ(PainState(c.kind, false)->nextState, HuntState(c.kind));
            EXPECT_EQ(PainState(c.kind, true)->nextState, HuntState(c.kind));
            EXPECT_EQ(PainState(c.kind, true)->viewMode, 2);
        } else {
            // The dog has neither a pain state nor a standing one, and the lookups say so with
            // null.
            EXPECT_EQ(PainState(c.kind, false), nullptr);
            EXPECT_EQ(StandState(c.kind), nullptr);
        }
    }
    for (int g = 0; g < 4; g++) {
        staterec *s = GhostStartState(g);
        EXPECT_EQ(s->nextState->nextState, s);
        EXPECT_EQ(s->nextState->sprite, s->sprite + 1);
        EXPECT_EQ(s->tickRoutine, T_Haunt);
    }
}

// One kind's expected life: its map code, the effects of its alert and its shot, and the item it
// drops.
struct lifecase {
    const char *name;
    uint16_t code;
    int32_t kind;
    int alert;   // 0: none
    int shot;
    int drop;
};

const lifecase lifecases[] = {
    {"Guard", EnemyLevel::GUARD_STANDING, KIND_GUARD, 21, 58, ITEM_DROPCLIP},
    {"Officer", EnemyLevel::OFFICER_STANDING, KIND_OFFICER, 66, 58, ITEM_DROPCLIP},
    {"Elite", EnemyLevel::ELITE_STANDING, KIND_ELITE, 51, 60, ITEM_MACHINEGUN},
    {"Mutant", EnemyLevel::MUTANT_STANDING, KIND_MUTANT, 0, 58, ITEM_DROPCLIP},
};

class EnemyLife : public EnemyPaths, public testing::WithParamInterface<lifecase> {};

TEST_P(EnemyLife, StandsNoticesHuntsShootsFeelsPainAndDies)
{
    const lifecase &c = GetParam();
    StartWith(c.code, 16, 30);
    Stand(Centre(19), Centre(30), 180);
    // Keeps the player alive through the shooting, while lastAttacker still records who hit him.
    godMode = 1;
    std::vector<staterec *> visited;
    std::set<int> effects;
    bool noticedBeforeHunting = false;
    // Runs up to the given number of passes of 4 tics. The condition is tested before each pass,
    // so a run whose goal is already met does nothing.
    auto run = [&](int passes, auto until) {
        for (int i = 0; i < passes && !until(); i++) {
            Pass(4);
            visited.push_back(enemy->curState);
            effects.insert(TakeEffect());
            // A running reaction timer without ATTACKMODE means the enemy has noticed the player
            // but has not yet set off. This has to be caught in passing, as it is over once the
            // hunt begins.
            if (enemy->reactTimer && !(enemy->actorFlags & ATTACKMODE))
                noticedBeforeHunting = true;
        }
    };
    // Every kind has fired once it reaches its third shooting state.
    run(300, [&] { return enemy->curState == ShootState(c.kind)->nextState->nextState; });
    EXPECT_TRUE(noticedBeforeHunting);
    if (c.alert) {
        EXPECT_TRUE(effects.count(c.alert)) << "alert";
    }
    EXPECT_TRUE(effects.count(c.shot)) << "shot";
    EXPECT_NE(lastAttacker, nullptr);

    run(30, [&] { return enemy->curState == HuntState(c.kind); });
    HurtEnemy(enemy, 3);
    // HurtEnemy changes the state outside a pass, so the new state is recorded here; the next pass
    // could already have moved on from it.
    visited.push_back(enemy->curState);
    run(10, [&] { return enemy->curState == HuntState(c.kind); });
    HurtEnemy(enemy, 1000);
    visited.push_back(enemy->curState);
    // The condition is never true, so all 40 passes run, 160 tics, giving the death time to reach
    // its last state.
    run(40, [] { return false; });
    // Out of pain it hunts again, and may fire in the same pass.
    std::vector<std::string> roles = RolesSeen(visited, c.kind);
    // An assertion rather than an expectation, because roles[5] is read next.
    ASSERT_EQ(roles.size(), 8u);
    EXPECT_TRUE(roles[5] == "hunt" || roles[5] == "shoot") << roles[5];
    roles[5] = "hunt";
    const std::vector<std::string> expected = {"stand", "hunt", "shoot", "hunt", "pain", "hunt", "die", "dead"};
    EXPECT_EQ(roles, expected);
    EXPECT_EQ(enemy->curState->duration, 0);
    EXPECT_EQ(enemy->curState->nextState, enemy->curState);
    // laststatobj points one past the last record, so index -1 is the item placed most recently.
    EXPECT_EQ(laststatobj[-1].itemType, c.drop);
    EXPECT_EQ(laststatobj[-1].cellX, enemy->cellX);
    EXPECT_EQ(enemy->actorFlags & TARGETABLE, 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyLife, testing::ValuesIn(lifecases),
                         [](const testing::TestParamInfo<lifecase> &info) { return std::string(info.param.name); });

TEST_F(EnemyPaths, APatrolTurnsAtTheMarkers)
{
    // A square from (7, 5): south at (9, 5), west at (9, 9), north at (5, 9), east at (5, 5).
    Object(9, 5) = 96;
    // The markers count from 90 for east in steps of two, which leaves room for the diagonals: 92
    // is north, 94 west and 96 south.
    Object(9, 9) = 94;
    Object(5, 9) = 92;
    Object(5, 5) = 90;
    Object(7, 5) = GUARD_PATROL;
    Start(40, 40, 3);
    enemy = player->nextActor;
    std::vector<std::pair<int, int>> tiles;
    for (int i = 0; i < 700; i++) {
        Pass(4);
        std::pair<int, int> t{enemy->cellX, enemy->cellY};
        // A tile is added only when it differs from the last, which turns hundreds of passes into
        // a path.
        if (tiles.empty() || tiles.back() != t)
            tiles.push_back(t);
    }
    const std::vector<std::pair<int, int>> loop = {
        {8, 5}, {9, 5}, {9, 6}, {9, 7}, {9, 8}, {9, 9}, {8, 9}, {7, 9}, {6, 9}, {5, 9},
        {5, 8}, {5, 7}, {5, 6}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5},
    };
    // Must stop the test when the path is too short, since the copy below would otherwise read
    // past its end.
    ASSERT_GE(tiles.size(), loop.size());
    const std::vector<std::pair<int, int>> walked(tiles.begin(), tiles.begin() + static_cast<long>(loop.size()));
    EXPECT_EQ(walked, loop);
    EXPECT_EQ(enemy->actorFlags & ATTACKMODE, 0u);
}

TEST_F(EnemyPaths, APatrolWaitsAtADoorUntilItIsOpen)
{
    Object(17, 30) = GUARD_PATROL;
    Start(40, 10, 3);
    enemy = player->nextActor;
    int waited = 0;
    for (int i = 0; i < 200 && enemy->cellX <= DOORX; i++) {
        Pass(4);
        // A negative stepLeft marks an actor waiting for a door. Meanwhile it must stay on the
        // tile before the door, and the door must already have been set opening.
        if (enemy->stepLeft < 0) {
            waited++;
            EXPECT_EQ(enemy->cellX, DOORX - 1);
            EXPECT_NE(doorlist[0].doorAction, DOOR_CLOSED);
        }
    }
    EXPECT_GT(waited, 0);
    EXPECT_GT(enemy->cellX, DOORX);
}

TEST_F(EnemyPaths, APatrolOffTheMapEndsTheProgram)
{
    StartWith(GUARD_PATROL, 30, 30);
    enemy->cellX = MAPSIZE;
    // With one unit left the step ends within this call, and the actor has to choose its next one
    // from a tile that is off the map. frametics is set by hand because no Pass() runs here.
    enemy->stepLeft = 1;
    frametics = 4;
    EXPECT_EXIT(T_Path(enemy), testing::ExitedWithCode(1), "");
}

TEST_F(EnemyPaths, ADogLeapsAndBites)
{
    StartWith(DOG_PATROL, 10, 30);
    Stand(Centre(16), Centre(30), 180);
    std::vector<staterec *> visited;
    std::set<int> effects;
    for (int i = 0; i < 400 && gamerec.health == 100; i++) {
        Pass(4);
        visited.push_back(enemy->curState);
        effects.insert(TakeEffect());
    }
    // God mode is not switched on in this test, so the loop can use the first loss of health as
    // its end.
    EXPECT_LT(gamerec.health, 100);
    EXPECT_EQ(lastAttacker, enemy);
    EXPECT_TRUE(effects.count(41)) << "bark";
    EXPECT_TRUE(effects.count(68)) << "bite";
    // Patrolling has no role in RolesSeen, so the first one listed is the hunt, followed by the
    // leap, which takes the place of shooting.
    const std::vector<std::string> roles = RolesSeen(visited, KIND_DOG);
    ASSERT_GE(roles.size(), 2u);
    EXPECT_EQ(roles[0], "hunt");
    EXPECT_EQ(roles[1], "shoot");
}

TEST_F(EnemyPaths, AGhostDriftsToThePlayerAndHurtsByTouch)
{
    StartWith(224, 10, 30);
    Stand(Centre(16), Centre(30), 180);
    EXPECT_EQ(enemy->actorFlags & TARGETABLE, 0u);
    int passes = 0;
    for (; passes < 500 && gamerec.health == 100; passes++)
        Pass(4);
    EXPECT_LT(passes, 500);
    EXPECT_EQ(lastAttacker, enemy);
    // Pressing against him: two points a tic, every pass.
    const int16_t health = gamerec.health;
    Pass(4);
    // The loss is tied to time and not to passes: a pass of 4 tics costs 8 points.
    EXPECT_EQ(gamerec.health, health - 2 * 4);
    EXPECT_TRUE(enemy->curState == GhostStartState(0) || enemy->curState == GhostStartState(0)->nextState);
}

TEST_F(EnemyPaths, TheBiteReachesTwoTilesAndNeedsItsRoll)
{
    StartWith(DOG_PATROL, 10, 40);
    // The reach is two tiles inclusive: 0x20000 bites and one unit more does not. At that limit
    // the player is also one tile off in y, more than two tiles away in a straight line, and is
    // still bitten, so the axes are not combined into a true distance.
    for (int32_t dx : {0x10000, 0x20000, 0x20001}) {
        for (int index = 0; index < 256; index++) {
            SCOPED_TRACE(testing::Message() << dx << " at " << index);
            Stand(enemy->posX + dx, enemy->posY - dx / 2);
            gamerec.health = 100;
            lastAttacker = nullptr;
            randomindex = index;
            A_DogBite(enemy);
            // The index is advanced before the table is read, so the roll comes from index + 1,
            // wrapping from 255 to 0, and the damage from the entry after it.
            const uint8_t roll = randomtable[(index + 1) & 0xFF];
            const bool bites = dx <= 0x20000 && roll < 180;
            // The attacker is checked and not the health, because a roll below 16 shifted right by
            // 4 is a bite that costs nothing.
            ASSERT_EQ(lastAttacker == enemy, bites);
            if (bites) {
                ASSERT_EQ(gamerec.health, 100 - (randomtable[(index + 2) & 0xFF] >> 4));
            }
        }
    }
}

// The chance starts at 256, or 160 when the player runs, and loses 8 for each tile, or 16 if the
// enemy is on screen. A guard 5 tiles off and on screen gets 256 - 80 = 176; off screen at 3 with
// a running player, 160 - 24 = 136. Elites count two thirds of the distance, rounded down, so 6
// becomes 4. Damage shifts by 2 below two tiles, by 3 below four, and by 4 beyond.
struct gunshotcase {
    uint16_t code;
    int d;
    bool onscreen;
    bool running;
    int hitBelow;   // the hit chance in 256
    int shift;      // damage is a random byte >> shift
};

TEST_F(EnemyPaths, HitChanceFallsWithDistanceSightAndRunning)
{
    const gunshotcase cases[] = {
        {GUARD_STANDING, 1, false, false, 248, 2},
        {GUARD_STANDING, 2, true, false, 224, 3},
        {GUARD_STANDING, 5, true, false, 176, 4},
        {GUARD_STANDING, 3, false, true, 136, 3},
        {ELITE_STANDING, 6, true, false, 192, 4},   // counts as 4
        {ELITE_STANDING, 2, false, false, 248, 2},  // counts as 1
        {GUARD_STANDING, 17, true, true, 0, 4},
    };
    for (const gunshotcase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " at " << c.d);
        SetUp();
        StartWith(c.code, 30, 30);
        Hunter(enemy, 2, 40);
        if (c.onscreen)
            enemy->actorFlags |= ONSCREEN;
        // 6000 is the lowest thrust that counts as running, so 5999 tests the other side of the
        // limit.
        thrustTotal = c.running ? 6000 : 5999;
        Stand(Centre(2 + c.d), Centre(40));
        int hits = 0;
        for (int index = 0; index < 256; index++) {
            gamerec.health = 100;
            lastAttacker = nullptr;
            randomindex = index;
            A_GunShot(enemy);
            const bool hit = randomtable[(index + 1) & 0xFF] < c.hitBelow;
            ASSERT_EQ(lastAttacker == enemy, hit) << index;
            if (hit) {
                ASSERT_EQ(gamerec.health, 100 - (randomtable[(index + 2) & 0xFF] >> c.shift)) << index;
            }
            ASSERT_EQ(TakeEffect(), c.code == ELITE_STANDING ? 60 : 58);
            hits += hit;
        }
        // At 17 tiles the formula gives 160 - 272, below zero, and no roll may hit. For the other
        // rows this makes sure that hits really occurred.
        EXPECT_EQ(hits > 0, c.hitBelow > 0);
    }
}

TEST_F(EnemyPaths, NoShotIsFiredOrHeardFromOutsideThePlayersAreas)
{
    Wall(6, 38, 6, 42);
    StartWith(GUARD_STANDING, 30, 30);
    Hunter(enemy, 2, 40);
    Stand(Centre(4), Centre(40));
    // Nothing stands between them at this point, so only the area can hold the shot back. The
    // untouched randomindex shows that the routine leaves before drawing a number.
    enemy->zone = 2;
    A_GunShot(enemy);
    EXPECT_EQ(TakeEffect(), 0);
    EXPECT_EQ(randomindex, 0);

    // From inside them a blocked line still makes the noise but never hits.
    enemy->zone = 1;
    Stand(Centre(8), Centre(40));
    A_GunShot(enemy);
    EXPECT_EQ(TakeEffect(), 58);
    EXPECT_EQ(lastAttacker, nullptr);
}

// Above point-blank range the chance is tics * 16 divided by the distance in tiles, rounded down:
// 4 tics at five tiles give 64 / 5 = 12, one tic gives 16 / 5 = 3. A value of 300 is more than any
// byte, so the shot is certain. In a demo the whole next tile counts as point-blank.
struct huntcase {
    const char *name;
    int32_t playerX;     // 16.16 on row 40, the hunter at (2, 40)
    int tics;
    bool demo;
    uint32_t chance;
};

TEST_F(EnemyPaths, HuntersFireMoreOftenAsTheyCloseIn)
{
    const huntcase cases[] = {
        {"same tile", Centre(2) + 0x2000, 4, false, 300},
        {"next tile close", Centre(3), 4, false, 300},
        {"next tile far side", Centre(3) + 0x7000, 4, false, 64},
        {"five tiles", Centre(7), 4, false, 12},
        {"five tiles one tic", Centre(7), 1, false, 3},
        {"next tile in a demo", Centre(3) + 0x7000, 4, true, 300},
    };
    for (const huntcase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        StartWith(GUARD_STANDING, 30, 30);
        demoPlaying = c.demo;
        Stand(c.playerX, Centre(40));
        for (int index = 0; index < 256; index++) {
            // Repeated for every roll, since T_Hunt may have left the enemy in its shooting state
            // or on its way to another tile.
            Hunter(enemy, 2, 40);
            frametics = c.tics;
            randomindex = index;
            T_Hunt(enemy);
            const bool shoots = randomtable[(index + 1) & 0xFF] < c.chance;
            ASSERT_EQ(enemy->curState == ShootState(KIND_GUARD), shoots) << index;
            ASSERT_EQ(enemy->outOfSight, 0);
        }
    }
}

TEST_F(EnemyPaths, AHunterOutOfSightChasesWithoutShooting)
{
    Wall(4, 38, 4, 42);
    StartWith(GUARD_STANDING, 30, 30);
    Stand(Centre(8), Centre(40));
    Hunter(enemy, 2, 40);
    bool seen = false;
    for (int i = 0; i < 400 && !seen; i++) {
        Pass(4);
        // Sight is tested after the pass, and the flag is checked only while there is none: on the
        // pass that brings the player into view, outOfSight may still tell of the moment before.
        seen = ClearShotToPlayer(enemy);
        if (!seen) {
            ASSERT_NE(enemy->curState, ShootState(KIND_GUARD)) << i;
            ASSERT_EQ(enemy->outOfSight, 1) << i;
        }
    }
    EXPECT_TRUE(seen) << "found its way round the wall";
}

TEST_F(EnemyPaths, DyingCriesByKindAndTheRareOneOnTheTenthLevel)
{
    // level counts from 0, so 9 is the tenth level. draws is the number of random bytes used; one
    // too many would shift every later roll in the game.
    struct crycase {
        uint16_t code;
        int16_t level;
        int effect;   // -1: the guard's cry chosen by the second random byte
        int draws;
    };
    const crycase cases[] = {
        {GUARD_STANDING, 0, -1, 1},     {OFFICER_STANDING, 0, 67, 0}, {ELITE_STANDING, 0, 56, 0},
        {DOG_PATROL, 0, 10, 0},         {MUTANT_STANDING, 0, 52, 0},  {MUTANT_STANDING, 9, 75, 1},
        {GUARD_STANDING, 9, 75, 1},
    };
    static const int guardCries[8] = {29, 22, 25, 73, 74, 76, 77, 78};
    for (const crycase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " level " << c.level);
        SetUp();
        gamerec.levelIndex = c.level;
        StartWith(c.code, 30, 30);
        // Throws away any sound made while the level started, so that the next one taken is the
        // cry.
        TakeEffect();
        NextRandom(0);
        const int32_t before = randomindex;
        A_DyingCry(enemy);
        const int effect = c.effect >= 0 ? c.effect : guardCries[randomtable[(before + 1) & 0xFF] & 7];
        EXPECT_EQ(TakeEffect(), effect);
        // The mask keeps the count right when the index wraps from 255 to 0 between the two
        // readings.
        EXPECT_EQ((randomindex - before) & 0xFF, c.draws);
    }
}

// Folds one value into the digest. The multiplication after the xor makes the order of the values
// matter, and unsigned overflow simply wraps.
uint64_t Mix(uint64_t h, int64_t v)
{
    return (h ^ static_cast<uint64_t>(v)) * 0x100000001B3ull;
}

// A digest of what the fight leaves: the game record, every actor, the grids, doors and statics.
uint64_t StateDigest()
{
    uint64_t h = 0xCBF29CE484222325ull;
    const uint8_t *g = reinterpret_cast<const uint8_t *>(&gamerec);
    for (size_t i = 0; i < sizeof gamerec; i++)
        h = Mix(h, g[i]);
    for (objrec *a = player; a; a = a->nextActor) {
        // Only values that repeat from run to run go in. The state is entered as its code, with
        // the player's origin for the first actor in the list, and pointers are left out.
        for (int64_t v : {int64_t{a->awake}, int64_t{a->stateTics}, int64_t{a->kind},
                          int64_t{StateCode(a->curState, a == player)}, int64_t{a->actorFlags}, int64_t{a->stepLeft},
                          int64_t{a->heading}, int64_t{a->posX}, int64_t{a->posY}, int64_t{a->cellX}, int64_t{a->cellY},
                          int64_t{a->hitsLeft}, int64_t{a->pace}, int64_t{a->reactTimer}, int64_t{a->outOfSight}})
            h = Mix(h, v);
    }
    for (int x = 0; x < MAPSIZE; x++)
        for (int y = 0; y < MAPSIZE; y++)
            h = Mix(Mix(h, tilegrid[x][y]), GridHoldsActor(actorgrid[x][y]) ? -1 : int64_t(actorgrid[x][y]));
    for (int d = 0; d < doorcount; d++)
        h = Mix(Mix(h, doorlist[d].doorAction), dooropening[d]);
    for (statrec *s = statlist; s < laststatobj; s++)
        h = Mix(Mix(Mix(h, s->cellX), s->cellY), s->sprite);
    // The random index comes last and catches runs that used a different number of random bytes
    // yet ended up alike.
    return Mix(h, randomindex);
}

class ScriptedFight : public EnemyPaths {
protected:
    struct outcome {
        uint64_t digest;
        int kills;
        int16_t health;
    };

    // Every kind round the player, who stands still and wounds the nearest living enemy every
    // 25th pass.
    outcome Fight()
    {
        // Needed because one test calls Fight() twice, and the second fight must begin from the
        // same state as the first.
        SetUp();
        Object(12, 26) = GUARD_STANDING + 3;
        Object(8, 30) = OFFICER_STANDING;
        Object(6, 34) = ELITE_STANDING + 1;
        Object(4, 20) = DOG_PATROL;
        Object(14, 36) = MUTANT_STANDING + 2;
        Object(10, 10) = GUARD_PATROL + 3;
        Object(9, 24) = 224;
        Start(12, 30, 3);
        for (int pass = 1; pass <= 600; pass++) {
            Pass(4);
            if (pass % 25 == 0) {
                objrec *nearest = nullptr;
                // TARGETABLE rules out the dead and the ghost. Distance is the sum of both axes,
                // and on a tie the earlier actor in the list is kept, which makes the choice
                // repeatable.
                for (objrec *a = player->nextActor; a; a = a->nextActor)
                    if ((a->actorFlags & TARGETABLE)
                        && (!nearest || std::abs(a->posX - player->posX) + std::abs(a->posY - player->posY)
                                            < std::abs(nearest->posX - player->posX) + std::abs(nearest->posY - player->posY)))
                        nearest = a;
                if (nearest)
                    HurtEnemy(nearest, 1 + RandomByte() / 8);
            }
            TakeEffect();
        }
        return {StateDigest(), gamerec.killsMade, gamerec.health};
    }
};

TEST_F(ScriptedFight, GivesTheSameDigestTwice)
{
    // Equal digests alone would prove little if nothing had happened, hence the checks on kills
    // and health that follow.
    const outcome first = Fight();
    const outcome second = Fight();
    EXPECT_EQ(first.digest, second.digest);
    EXPECT_EQ(first.kills, second.kills);
    // The fight really happened: the ghost counts from the start, others fell, the player bled.
    EXPECT_GT(first.kills, 2);
    EXPECT_LT(first.health, 100);
}

}  // namespace
