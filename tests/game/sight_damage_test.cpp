/*
 * Tests how an enemy comes to notice the player and what damage does to either of them. Control
 * goes from the line of sight to SightPlayer, which first arms reactTimer and, on a later call
 * when that has run out, sends the enemy hunting; damage and kills are driven by direct calls. The
 * tests share the simulation's globals, such as gamerec, randomindex and dooropening, so those
 * that need a fresh level for each table row call SetUp again. Walls and map codes have to be in
 * the planes before StartWithGuard starts the level.
 */
#include "game/sight_damage.h"

#include "enemy_fixture.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

class SightLevel : public EnemyLevel {
protected:
    // Points into the level's actor list, so it is stale after another SetUp until StartWithGuard
    // has looked it up again.
    objrec *guard = nullptr;

    // A guard standing at (16, 30) facing east, the player somewhere in area 1.
    void StartWithGuard(uint16_t code = GUARD_STANDING)
    {
        Object(16, 30) = code;
        Start(10, 10, 1);
        // The lookup relies on the guard being the actor right after the player, so a test that
        // adds map codes for more actors has to check that this still holds.
        guard = player->nextActor;
        ASSERT_NE(guard, nullptr);
    }
};

TEST_F(SightLevel, DoorsBlockTheLineUntilOpenPastTheCrossing)
{
    StartWithGuard();
    // The line along row 30 crosses the door's tile at 30.5 tiles: 30 * 256 + 128.
    struct doorcase {
        uint16_t opening;
        bool clear;
    };
    // The opening is compared with the crossing point itself: 7807 still blocks and 7808, exactly
    // equal, lets the line through.
    const doorcase cases[] = {{0, false}, {7807, false}, {7808, true}, {0xFFFF, true}};
    Stand(Centre(24), Centre(30));
    for (const doorcase &c : cases) {
        SCOPED_TRACE(c.opening);
        // Set by hand so that the door's width is tested without running its movement.
        dooropening[0] = c.opening;
        EXPECT_EQ(ClearShotToPlayer(guard), c.clear);
    }
    // On a slant to 30.875 the line meets the door's middle at 7904 - (7904 - 7808) * 7 / 16,
    // counted in steps of 12 per tile: 7856.
    Stand(Centre(24), Centre(30) + 0x6000);
    // One below the crossing blocks and the crossing itself clears, the same boundary as on the
    // straight line.
    dooropening[0] = 7855;
    EXPECT_FALSE(ClearShotToPlayer(guard));
    dooropening[0] = 7856;
    EXPECT_TRUE(ClearShotToPlayer(guard));
}

TEST_F(SightLevel, WallsBlockTheLineAndTheSameTileIsAlwaysClear)
{
    // Three wall tiles, x 16 to 18 on row 33, between the guard and the first position below.
    Wall(16, 33, 18, 33);
    StartWithGuard();
    // From (16.5, 30.5) to (17.5, 36.5) the line is near x = 17 at row 33, inside the wall.
    Stand(Centre(17), Centre(36));
    EXPECT_FALSE(ClearShotToPlayer(guard));
    // This line has moved west to between x = 14 and 15 by row 33, so it passes the wall's end.
    // The spot lies behind the east-facing guard, which shows that heading plays no part in a
    // clear shot.
    Stand(Centre(12), Centre(36));
    EXPECT_TRUE(ClearShotToPlayer(guard));
    // 0x3000 is 3/16 of a tile, so from the centre the player is still inside the guard's own
    // tile.
    Stand(Centre(16) + 0x3000, Centre(30) - 0x3000);
    EXPECT_TRUE(ClearShotToPlayer(guard));
    Stand(Centre(12), Centre(26));
    EXPECT_TRUE(ClearShotToPlayer(guard));
}

// One situation for a fresh, unalerted guard: shot is copied to shotHeard, lurking sets the
// LURKING flag and doorOpen opens the door before the player is placed.
struct noticecase {
    const char *name;
    int32_t x, y;          // the player, 16.16
    bool shot;
    bool lurking;
    bool doorOpen;
    bool noticed;
};

// The nearness limit is 0x18000, one and a half tiles, and is exclusive: 0x17FFF behind the guard
// is noticed, 0x18000 is not. It applies to each axis separately, as the near row is almost that
// far off on both at once. A shot gives the player away from behind, but not to a lurker and not
// through a closed door.
const noticecase noticecases[] = {
    {"behind its back in plain view", Centre(14), Centre(30), false, false, false, false},
    {"within a tile and a half behind it", Centre(16) - 0x17FFF, Centre(30) + 0x17FFF, false, false, false, true},
    {"just beyond that", Centre(16) - 0x18000, Centre(30), false, false, false, false},
    {"ahead of it", Centre(19), Centre(24), false, false, false, true},
    {"behind it firing", Centre(14), Centre(30), true, false, false, true},
    {"behind a lurker firing", Centre(14), Centre(30), true, true, false, false},
    {"ahead of a lurker", Centre(19), Centre(30), false, true, false, true},
    {"beyond the closed door in view", Centre(24), Centre(30), false, false, false, false},
    {"beyond the closed door firing", Centre(24), Centre(40), true, false, false, false},
    {"beyond the open door in view", Centre(24), Centre(30), false, false, true, true},
    {"beyond the open door out of view firing", Centre(24), Centre(40), true, false, true, true},
};

class Noticing : public SightLevel, public testing::WithParamInterface<noticecase> {};

TEST_P(Noticing, DependsOnFieldOfViewNoiseAndAreas)
{
    const noticecase &c = GetParam();
    StartWithGuard();
    if (c.doorOpen)
        OpenDoor();
    if (c.lurking)
        guard->actorFlags |= LURKING;
    Stand(c.x, c.y);
    shotHeard = c.shot;
    // Starting from a known index turns the number of random bytes drawn into something the test
    // can read back.
    randomindex = 0;
    // False even when the player is noticed, because that call merely arms the timer; the change
    // to attack mode comes on a later one.
    EXPECT_FALSE(SightPlayer(guard));
    EXPECT_EQ(guard->reactTimer != 0, c.noticed);
    // Noticing costs a guard exactly one random byte and failing to notice costs none. An extra
    // draw would shift each later random result.
    EXPECT_EQ(randomindex, c.noticed ? 1 : 0);
    if (c.lurking) {
        // A lurker that notices the player stops being one; otherwise the flag stays.
        EXPECT_EQ((guard->actorFlags & LURKING) == 0, c.noticed);
    }
    EXPECT_EQ(guard->actorFlags & ATTACKMODE, 0u);
}

INSTANTIATE_TEST_SUITE_P(Guard, Noticing, testing::ValuesIn(noticecases),
                         [](const testing::TestParamInfo<noticecase> &info) {
                             std::string n;
                             // GoogleTest accepts just letters, digits and underscores in these
                             // names, so "ahead of it" becomes "ahead_of_it". The names must also
                             // stay distinct after this replacement.
                             for (const char *p = info.param.name; *p; p++)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST_F(SightLevel, DiagonalHeadingsSeeEverywhereInDemos)
{
    StartWithGuard();
    guard->heading = DIR_NORTHEAST;
    // Southwest of a guard that faces northeast, so straight behind it.
    Stand(Centre(12), Centre(34));
    EXPECT_FALSE(CanSeePlayer(guard));
    // With a demo playing the same position counts as seen, so the result depends on this flag and
    // not on geometry alone.
    demoPlaying = true;
    EXPECT_TRUE(CanSeePlayer(guard));
}

TEST_F(SightLevel, EachKindReactsAfterItsOwnDelay)
{
    struct delaycase {
        uint16_t code;
        int divisor;   // 0: a fixed delay of 2, no random byte drawn
    };
    // A random byte goes up to 255, so the delay is 1 to 64 for the divisor 4, 1 to 43 for 6 and 1
    // to 32 for 8.
    const delaycase cases[] = {
        {GUARD_STANDING, 4}, {OFFICER_STANDING, 0}, {ELITE_STANDING, 6}, {DOG_PATROL, 8}, {MUTANT_STANDING, 6},
    };
    for (const delaycase &c : cases) {
        for (int32_t index : {3, 77, 200}) {
            SCOPED_TRACE(testing::Message() << c.code << " at " << index);
            // GoogleTest runs SetUp once per test, so it is called again here to give each kind
            // and index a clean map and actor list.
            SetUp();
            StartWithGuard(c.code);
            Stand(Centre(18), Centre(30));
            // Set last, so that nothing drawn while the level was being built can shift the
            // expected byte.
            randomindex = index;
            SightPlayer(guard);
            // The index moves on before the table is read, hence index + 1, and it wraps at 256.
            const uint8_t roll = randomtable[(index + 1) & 0xFF];
            // A roll of 100 gives 1 + 100 / 4 = 26 for the guard and 1 + 100 / 8 = 13 for the dog,
            // by integer division.
            EXPECT_EQ(guard->reactTimer, c.divisor ? 1 + roll / c.divisor : 2);
            EXPECT_EQ(randomindex, c.divisor ? (index + 1) & 0xFF : index);
        }
    }
}

TEST_F(SightLevel, ANoticedGuardStartsHuntingWhenItsTimerRunsOut)
{
    StartWithGuard();
    Stand(Centre(18), Centre(30));
    guard->reactTimer = 30;
    // A negative value that has to be back at 0 once the hunt starts.
    guard->stepLeft = -1;
    // The player leaves at once; the guard reacts all the same.
    Stand(Centre(5), Centre(5));
    // With frametics at 1 these 29 calls take the timer from 30 down to 1, and the thirtieth call,
    // below, ends it.
    for (int t = 1; t < 30; t++)
        ASSERT_FALSE(SightPlayer(guard)) << t;
    EXPECT_EQ(guard->curState, StandState(KIND_GUARD));
    // Drops any effect still noted, so that the one read at the end can only come from the call
    // that starts the hunt.
    TakeEffect();
    EXPECT_TRUE(SightPlayer(guard));
    EXPECT_EQ(guard->curState, HuntState(KIND_GUARD));
    EXPECT_EQ(guard->stateTics, HuntState(KIND_GUARD)->duration);
    EXPECT_EQ(guard->actorFlags & (ATTACKMODE | FRESHATTACK), ATTACKMODE | FRESHATTACK);
    // Three times the walking pace of 512.
    EXPECT_EQ(guard->pace, 512 * 3);
    EXPECT_EQ(guard->stepLeft, 0);
    EXPECT_EQ(guard->reactTimer, 0);
    EXPECT_EQ(TakeEffect(), 21);
}

TEST_F(SightLevel, EveryKindRaisesItsPaceAndCriesOut)
{
    struct alertcase {
        uint16_t code;
        int32_t kind;
        int effect;
        int32_t factor;
    };
    // Effect 0 for the mutant means silence: TakeEffect gives 0 when nothing was asked for.
    const alertcase cases[] = {
        {GUARD_STANDING, KIND_GUARD, 21, 3},     {OFFICER_STANDING, KIND_OFFICER, 66, 5},
        {ELITE_STANDING, KIND_ELITE, 51, 4},     {DOG_PATROL, KIND_DOG, 41, 2},
        {MUTANT_STANDING, KIND_MUTANT, 0, 3},
    };
    for (const alertcase &c : cases) {
        SCOPED_TRACE(c.code);
        SetUp();
        StartWithGuard(c.code);
        // Read before the alert, since the factor multiplies whatever pace the kind was placed
        // with.
        const int32_t pace = guard->pace;
        TakeEffect();
        StartAttacking(guard);
        EXPECT_EQ(TakeEffect(), c.effect);
        EXPECT_EQ(guard->pace, pace * c.factor);
        EXPECT_EQ(guard->curState, HuntState(c.kind));
    }
}

TEST_F(SightLevel, SightingWhileHuntingEndsTheProgram)
{
    StartWithGuard();
    guard->actorFlags |= ATTACKMODE;
    // SightPlayer must not be called for an enemy already in attack mode. GoogleTest runs the
    // statement in a child process, so the exit with status 1 leaves this test running.
    EXPECT_EXIT(SightPlayer(guard), testing::ExitedWithCode(1), "");
}

struct hurtcase {
    uint16_t code;
    bool aware;
    int16_t hits;
    int32_t damage;
    int16_t hitsAfter;
    const char *role;   // "pain1", "pain2", "die", "hunt"
};

TEST_F(SightLevel, HurtEnemiesFeelPainByTheParityOfWhatIsLeftOrDie)
{
    // An unaware enemy takes double damage: 25 - 2 * 13 = -1 dies, 25 - 2 * 12 = 1 lives. An odd
    // remainder picks the first pain state and an even one the second, exactly 0 is death, and the
    // dog goes straight to hunting without a pain state.
    const hurtcase cases[] = {
        {GUARD_STANDING, false, 25, 13, -1, "die"},
        {GUARD_STANDING, false, 25, 12, 1, "pain1"},
        {GUARD_STANDING, true, 25, 5, 20, "pain2"},
        {MUTANT_STANDING, true, 45, 4, 41, "pain1"},
        {OFFICER_STANDING, true, 50, 50, 0, "die"},
        {DOG_PATROL, false, 10, 2, 6, "hunt"},
    };
    for (const hurtcase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.hits << " " << c.damage);
        SetUp();
        StartWithGuard(c.code);
        const int32_t kind = guard->kind;
        if (c.aware)
            StartAttacking(guard);
        // Set after the alert so that the row's own figure is what the damage is taken from.
        guard->hitsLeft = c.hits;
        HurtEnemy(guard, c.damage);
        EXPECT_TRUE(shotHeard);
        const std::string role = c.role;
        // Killed before it noticed anything, it never hunted.
        EXPECT_EQ((guard->actorFlags & ATTACKMODE) != 0, role != "die" || c.aware);
        staterec *expected = role == "pain1" ? PainState(kind, false)
                             : role == "pain2" ? PainState(kind, true)
                             : role == "die"   ? DeathState(kind)
                                               : HuntState(kind);
        EXPECT_EQ(guard->curState, expected);
        EXPECT_EQ(guard->stateTics, expected->duration);
        // For deaths the remainder is not compared, so the -1 and 0 in those rows merely show the
        // sum.
        if (role != "die") {
            EXPECT_EQ(guard->hitsLeft, c.hitsAfter);
        }
    }
}

TEST_F(SightLevel, KillsScoreDropAndLeaveABodyThatBlocksNothing)
{
    struct killcase {
        uint16_t code;
        int32_t bestWeapon;
        int32_t points;
        int drop;   // -1 none
    };
    // The elite leaves a machine gun while the player's best weapon is below 2, and a clip from 2
    // upwards.
    const killcase cases[] = {
        {GUARD_STANDING, 1, 100, ITEM_DROPCLIP},
        {OFFICER_STANDING, 1, 400, ITEM_DROPCLIP},
        {ELITE_STANDING, 1, 500, ITEM_MACHINEGUN},
        {ELITE_STANDING, 2, 500, ITEM_DROPCLIP},
        {ELITE_STANDING, 3, 500, ITEM_DROPCLIP},
        {DOG_PATROL, 1, 200, -1},
        {MUTANT_STANDING, 1, 700, ITEM_DROPCLIP},
    };
    for (const killcase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " best " << c.bestWeapon);
        SetUp();
        StartWithGuard(c.code);
        gamerec.bestWeapon = c.bestWeapon;
        // Halfway into a step west: the body falls where it really stands.
        actorgrid[guard->cellX][guard->cellY] = 0;
        guard->cellX = 15;
        // 0x100 short of x = 16, so the position lies in tile 15 although the step has barely
        // begun. Cell, position and grid entry are changed together to keep them consistent.
        guard->posX = 15 * 0x10000 + 0x10000 - 0x100;
        actorgrid[15][30] = reinterpret_cast<uintptr_t>(guard);
        const int32_t score = gamerec.score;
        const int16_t kills = gamerec.killsMade;
        // Points at the next free static, so a drop lands in this very slot and moves laststatobj
        // on by one.
        statrec *const before = laststatobj;
        KillEnemy(guard);
        EXPECT_EQ(gamerec.score - score, c.points);
        EXPECT_EQ(gamerec.killsMade, kills + 1);
        EXPECT_EQ(guard->cellX, 15);
        EXPECT_EQ(guard->curState, DeathState(guard->kind));
        // The body can no longer be shot and gives up its grid cell, which is empty from here on.
        EXPECT_EQ(guard->actorFlags & (TARGETABLE | YIELDGRID), YIELDGRID);
        EXPECT_EQ(actorgrid[15][30], 0u);
        if (c.drop < 0) {
            EXPECT_EQ(laststatobj, before);
        } else {
            // Fatal on purpose: without a drop the slot read below would hold no item.
            ASSERT_EQ(laststatobj, before + 1);
            EXPECT_EQ(before->itemType, c.drop);
            EXPECT_EQ(before->cellX, 15);
            EXPECT_EQ(before->cellY, 30);
        }
    }
}

TEST_F(SightLevel, HurtPlayerCountsDifficultyGodModeAndDeath)
{
    struct playercase {
        int16_t difficulty;
        int32_t god;
        int16_t health;
        int32_t points;
        int16_t healthAfter;
        int32_t flash;
        bool died;
    };
    // The easiest difficulty quarters the points and rounds down: 3 becomes 0, 30 becomes 7. God
    // mode 1 spares health but still flashes, 2 drops the flash as well. Health stops at 0, and
    // reaching 0 exactly is death.
    const playercase cases[] = {
        {DIFF_NORMAL, 0, 100, 30, 70, 30, false},
        {DIFF_BABY, 0, 100, 3, 100, 0, false},
        {DIFF_BABY, 0, 100, 30, 93, 7, false},
        {DIFF_NORMAL, 1, 100, 30, 100, 30, false},
        {DIFF_NORMAL, 2, 100, 30, 100, 0, false},
        {DIFF_HARD, 0, 20, 30, 0, 30, true},
        {DIFF_HARD, 0, 30, 30, 0, 30, true},
    };
    for (const playercase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " god " << c.god << " " << c.points);
        SetUp();
        StartWithGuard();
        gamerec.difficulty = c.difficulty;
        gamerec.health = c.health;
        godMode = c.god;
        // Cleared per row, because the flash and the killer would otherwise carry over from the
        // row before.
        damageflash = 0;
        killer = nullptr;
        HurtPlayer(c.points, guard);
        EXPECT_EQ(gamerec.health, c.healthAfter);
        EXPECT_EQ(damageflash, c.flash);
        EXPECT_EQ(lastAttacker, guard);
        EXPECT_EQ(levelend, c.died ? LEVEL_DIED : LEVEL_PLAYING);
        EXPECT_EQ(killer, c.died ? guard : nullptr);
    }

    // The last row left god mode at 0, so it is inVictory that keeps the health at 50. The
    // attacker is recorded even so.
    gamerec.inVictory = 1;
    gamerec.health = 50;
    lastAttacker = nullptr;
    HurtPlayer(40, guard);
    EXPECT_EQ(gamerec.health, 50);
    EXPECT_EQ(lastAttacker, guard);
}

}  // namespace
