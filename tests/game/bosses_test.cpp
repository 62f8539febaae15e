/*
 * Checks the bosses from their state tables up to whole fights, and with them their projectiles,
 * the replay of a boss's death and the figure that runs at the victory. One table of bosses feeds
 * two suites: one follows the state links without running anything, the other plays each boss
 * placed from the map until it is dead. The remaining tests put a boss on the map, start the
 * level, stand the player somewhere and then run passes or call a single routine. The random byte,
 * frametics and the actor fields are often set by hand to reach one exact situation.
 */
#include "game/bosses.h"

#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

#include "enemy_fixture.h"
#include "game/actors.h"
#include "game/game_loop.h"
#include "menus/intermission.h"
#include "render/compose.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "render/sprites.h"
#include "support/screen.h"
#include "support/test_font.h"
#include "world/gamerec.h"
#include "world/level.h"

namespace {

// What is expected of one boss, shared by the suite that follows its state links and the one that
// plays it through.
struct bosscase {
    const char *name;
    uint16_t code;   // map code; 0: not placed from the map
    int32_t kind;
    int attackStates;    // states from the first attack state back to hunting
    int dieStates;       // states from the first dying state to the body
    bool replay;         // the body starts the death replay
    int attackEffect;    // the effect the attack is heard by
    int32_t projectile;  // the kind it throws; KIND_NONE for guns
};

// The final boss has code 0 because it appears only when the armoured one dies; tests that need a
// map object pass it over.
const bosscase bosscases[] = {
    {"TwinGun", 214, KIND_GUNBOSS, 8, 4, false, 59, KIND_NONE},
    {"SecondTwinGun", 197, KIND_GUNBOSS2, 8, 4, false, 58, KIND_NONE},
    {"Dart", 196, KIND_DARTBOSS, 2, 6, true, 8, KIND_DART},
    {"Rocket", 215, KIND_ROCKETBOSS, 2, 6, true, 85, KIND_ROCKET},
    {"SecondRocket", 179, KIND_ROCKETBOSS2, 6, 6, true, 85, KIND_ROCKET},
    {"Decoy", 160, KIND_DECOY, 9, 6, false, 69, KIND_FLAME},
    {"Armoured", 178, KIND_ARMOURBOSS, 6, 4, false, 59, KIND_NONE},
    {"Final", 0, KIND_FINALBOSS, 6, 10, true, 59, KIND_NONE},
};

// Google Test allows only letters, digits and underscores in such names, hence the names without
// spaces in the table.
std::string CaseName(const testing::TestParamInfo<bosscase> &info)
{
    return info.param.name;
}

// Follows successor links only and calls no routine. It must not be asked to go beyond a state
// without a successor.
staterec *Advance(staterec *s, int n)
{
    for (int i = 0; i < n; i++)
        s = s->nextState;
    return s;
}

class BossTables : public testing::TestWithParam<bosscase> {};

// Follows the links of one boss from standing through hunting and attacking to the body, so a
// wrong successor shows without a fight.
TEST_P(BossTables, EverySequenceLeadsWhereItShould)
{
    const bosscase &c = GetParam();
    const bossrec *boss = BossOf(c.kind);
    ASSERT_NE(boss, nullptr);
    if (c.code) {
        EXPECT_EQ(StandState(c.kind)->tickRoutine, T_Idle);
        EXPECT_EQ(StandState(c.kind)->nextState, StandState(c.kind));
    }
    staterec *s = HuntState(c.kind);
    // Hunting is a loop of six states, and the ones at 1 and 4 do not think.
    for (int i = 0; i < 6; i++, s = s->nextState) {
        EXPECT_EQ(s->viewMode, 0);
        EXPECT_EQ(s->tickRoutine != nullptr, i == 0 || i == 2 || i == 3 || i == 5) << i;
    }
    EXPECT_EQ(s, HuntState(c.kind));
    EXPECT_EQ(Advance(ShootState(c.kind), c.attackStates), HuntState(c.kind));
    EXPECT_EQ(ShootState(c.kind)->duration, c.kind == KIND_DECOY ? 8 : 30) << "the wind-up";

    s = DeathState(c.kind);
    EXPECT_EQ(s->exitRoutine, A_DyingCry);
    if (c.replay) {
        EXPECT_EQ(s->nextState, DeathWaitState(c.kind)) << "the second dying state waits for the cry";
    }
    // The count includes the body itself, hence one step fewer: a boss with 4 dying states reaches
    // its body after 3.
    staterec *body = Advance(s, c.dieStates - 1);
    EXPECT_EQ(body->nextState, body);
    // A body that starts the replay has to run out, because the replay hangs on its exit routine.
    // It lasts 20 tics, while other bodies have duration 0 and stay for good.
    if (c.replay) {
        EXPECT_EQ(body->exitRoutine, A_ReplayKill);
        EXPECT_EQ(body->duration, 20);
        ASSERT_NE(boss->replay, nullptr);
        // The replay state leads back to the first dying state, so the same death is played a
        // second time.
        EXPECT_EQ(boss->replay->nextState, DeathState(c.kind));
    } else {
        EXPECT_EQ(body->duration, 0);
        EXPECT_EQ(boss->replay, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossTables, testing::ValuesIn(bosscases), CaseName);

TEST(BossTables, ProjectilesSmokeAndTheVictoryFigureEndWhereTheyShould)
{
    // The victory figure: two running cycles of three thinking states, then four jump states, the
    // last of which ends the level and repeats.
    staterec *s = VictoryRunState();
    EXPECT_EQ(Advance(s, 6), s);
    // Counts the states that call T_VictoryRun over the loop of six.
    int thinking = 0;
    for (int i = 0; i < 6; i++, s = s->nextState)
        thinking += s->tickRoutine == T_VictoryRun;
    EXPECT_EQ(thinking, 4);
    // With no duration, routine or successor this state holds the player in place until something
    // else ends the level.
    EXPECT_EQ(playerReplayState.nextState, nullptr);
    EXPECT_EQ(playerReplayState.duration, 0);
    EXPECT_EQ(playerReplayState.tickRoutine, nullptr);
    EXPECT_EQ(StateFromCode(StateCode(&playerReplayState, true), true), &playerReplayState);
}

// Saved games store states as numbers, so a state that changes place would make older saves load a
// different one.
TEST(BossTables, SavedGamesKeepTheNumbersOfTheFirstBossStates)
{
    // The states numbered before the bosses had tables of their own keep their places.
    const int32_t first = StateCode(StandState(KIND_GUNBOSS), false);
    // Each place is counted in strides from the standing state of the first boss: the third lies
    // at first + 3 * STATESTRIDE.
    const struct {
        staterec *state;
        int place;
    } kept[] = {
        {StandState(KIND_GUNBOSS2), 1},        {StandState(KIND_DARTBOSS), 2},  {DeathWaitState(KIND_DARTBOSS), 3},
        {StandState(KIND_DECOY), 4},           {StandState(KIND_ARMOURBOSS), 5}, {DeathWaitState(KIND_FINALBOSS), 6},
        {StandState(KIND_ROCKETBOSS), 7},      {DeathWaitState(KIND_ROCKETBOSS), 8},
        {StandState(KIND_ROCKETBOSS2), 9},     {DeathWaitState(KIND_ROCKETBOSS2), 10},
        {VictoryRunState(), 11},               {&playerControlState, 12},
    };
    for (const auto &k : kept)
        EXPECT_EQ(StateCode(k.state, false), first + k.place * STATESTRIDE) << k.place;
    // Every state of the bosses, projectiles and the victory run comes back from its code.
    std::set<int32_t> codes;
    // The round trip shows that every state can be saved and found again, and the size of the set
    // that no two share a code.
    for (int32_t i = 0; i < BOSSSTATECOUNT; i++) {
        const int32_t code = StateCode(&bossstates[i], false);
        // INT32_MIN is what a state without a code would give.
        ASSERT_NE(code, INT32_MIN) << i;
        EXPECT_EQ(StateFromCode(code, false), &bossstates[i]) << i;
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), static_cast<size_t>(BOSSSTATECOUNT));
    // One stride past the last state must give null and not some neighbouring record.
    EXPECT_EQ(StateFromCode(StateCode(&bossstates[BOSSSTATECOUNT - 1], false) + STATESTRIDE, false), nullptr);
}

TEST(ProjectileFacing, PointsAtTheTargetInWholeDegrees)
{
    // The y axis points down, so a target with a smaller y lies at 90 degrees. Fractions are cut
    // off, not rounded: a hair above east gives 0 and a hair below it 359.
    const struct {
        int32_t dx, dy;
        int16_t facing;
    } cases[] = {
        {0x30000, 0, 0},         {0, -0x30000, 90}, {-0x30000, 0, 180}, {0, 0x30000, 270},
        {0x30000, -0x30000, 45}, {0x10000, -1, 0},  {0x7FFFFF, 1, 359},
        // The turn added in single precision falls just short of 315.
        {0x30000, 0x30000, 314},
    };
    for (const auto &c : cases) {
        const int32_t x = Centre(30), y = Centre(30);
        EXPECT_EQ(ProjectileFacing(x, y, x + c.dx, y + c.dy), c.facing) << c.dx << "," << c.dy;
    }
}

// Helpers that put one boss and the player into a chosen situation without waiting for the game to
// bring it about.
class Bosses : public EnemyLevel {
protected:
    objrec *boss = nullptr;

    // A boss from its map code on (x, y) and the player on the same row at px facing west.
    void StartBoss(uint16_t code, int x, int y, int px)
    {
        // The map object has to be written before Start, which builds the level and its actors
        // from the map.
        Object(x, y) = code;
        Start(40, 40, 3);
        // The boss is the only actor placed, so it comes right after the player in the list.
        boss = player->nextActor;
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_NE(boss, nullptr);
        Stand(Centre(px), Centre(y), 180);
    }

    // Makes the boss hunt from the middle of (x, y).
    void Hunting(int x, int y)
    {
        // The old tile is given up before the cell changes, or a stale entry would go on blocking
        // it.
        actorgrid[boss->cellX][boss->cellY] = 0;
        boss->cellX = static_cast<uint16_t>(x);
        boss->cellY = static_cast<uint16_t>(y);
        boss->posX = Centre(x);
        boss->posY = Centre(y);
        actorgrid[x][y] = reinterpret_cast<uintptr_t>(boss);
        // With no heading and nothing left to walk, the boss has to choose its way anew from this
        // tile.
        boss->heading = DIR_NONE;
        boss->stepLeft = 0;
        boss->actorFlags |= ATTACKMODE;
        EnterState(boss, HuntState(boss->kind));
    }

    // Counts the actors of a kind that are in the list, leaving out the player.
    int CountKind(int32_t kind)
    {
        int n = 0;
        for (objrec *a = player->nextActor; a; a = a->nextActor)
            n += a->kind == kind;
        return n;
    }

    // Searches in list order, so among several of a kind it gives the one made first; null if
    // there is none.
    objrec *FirstOfKind(int32_t kind)
    {
        for (objrec *a = player->nextActor; a; a = a->nextActor)
            if (a->kind == kind)
                return a;
        return nullptr;
    }

    // A projectile of `kind` thrown from (x, y) at the player by the first boss.
    objrec *Throw(int32_t kind, int x, int y)
    {
        // Moves the boss without touching actorgrid, which is enough for a throw that starts from
        // its position.
        boss->posX = Centre(x);
        boss->posY = Centre(y);
        boss->cellX = static_cast<uint16_t>(x);
        boss->cellY = static_cast<uint16_t>(y);
        if (kind == KIND_DART)
            A_ThrowDart(boss);
        else if (kind == KIND_ROCKET)
            A_LaunchRocket(boss);
        else
            A_BreatheFire(boss);
        // The projectile is the record allocated last. This holds only if the throw found a free
        // one.
        return newestactor;
    }
};

class BossLife : public Bosses, public testing::WithParamInterface<bosscase> {};

// Plays a boss from standing to its body and records on the way which states, sounds and
// projectiles appeared.
TEST_P(BossLife, StandsNoticesAttacksAndDies)
{
    const bosscase &c = GetParam();
    if (!c.code)
        GTEST_SKIP() << "made by the armoured boss's death";
    StartBoss(c.code, 14, 30, 19);
    // The player has to outlive a long fight without firing back.
    godMode = 1;
    EXPECT_EQ(boss->curState, StandState(c.kind));
    std::set<int> effects;
    std::set<staterec *> visited;
    bool projectileSeen = false;
    // The condition is tested before each pass, so a run stops as soon as it holds. States are
    // sampled once a pass of 4 tics, and a shorter one may go unseen.
    auto run = [&](int passes, auto until) {
        for (int i = 0; i < passes && !until(); i++) {
            Pass(4);
            visited.insert(boss->curState);
            effects.insert(TakeEffect());
            if (c.projectile != KIND_NONE && CountKind(c.projectile))
                projectileSeen = true;
        }
    };
    // Stops at the first sound of the attack, or gives up after 600 passes, which are 2400 tics.
    run(600, [&] { return effects.count(c.attackEffect) > 0; });
    EXPECT_NE(boss->actorFlags & ATTACKMODE, 0u);
    EXPECT_TRUE(visited.count(HuntState(c.kind))) << "hunted";
    EXPECT_TRUE(visited.count(ShootState(c.kind))) << "wound up";
    EXPECT_TRUE(effects.count(c.attackEffect)) << "attacked";
    if (c.projectile != KIND_NONE) {
        EXPECT_TRUE(projectileSeen);
    } else {
        // Guns leave no projectile to look for, so the hit on the player is seen by who is named
        // as the attacker.
        EXPECT_EQ(lastAttacker, boss);
    }

    // Kept from before the death, so that the difference below is the number of items the boss
    // drops.
    statrec *const drops = laststatobj;
    HurtEnemy(boss, 10000);
    EXPECT_EQ(boss->curState, DeathState(c.kind));
    EXPECT_EQ(boss->actorFlags & TARGETABLE, 0u);
    staterec *const body = Advance(DeathState(c.kind), c.dieStates - 1);
    // The replay's body is left before its exit runs, which needs the screen.
    run(200, [&] { return boss->curState == body; });
    EXPECT_EQ(boss->curState, body);
    // Only the two gun bosses leave an item behind.
    EXPECT_EQ(laststatobj - drops, c.kind == KIND_GUNBOSS || c.kind == KIND_GUNBOSS2 ? 1 : 0);
    if (c.replay) {
        // The spot remembered is the player's at the kill, from which the replay later works out
        // its view. The unary plus hands the macro a plain value instead of a reference to the
        // field.
        EXPECT_EQ(+gamerec.bossKillX, player->posX);
        EXPECT_EQ(+gamerec.bossKillY, player->posY);
    }
    if (c.kind == KIND_ARMOURBOSS) {
        objrec *final = FirstOfKind(KIND_FINALBOSS);
        ASSERT_NE(final, nullptr);
        EXPECT_EQ(final->posX, boss->posX);
        EXPECT_NE(final->actorFlags & TARGETABLE, 0u);
        EXPECT_NE(final->actorFlags & ATTACKMODE, 0u) << "already hunting";
        bool hunting = false;
        // How far the new boss has got depends on the passes run, so any of the six hunting states
        // will do.
        for (int i = 0; i < 6; i++)
            hunting = hunting || final->curState == Advance(HuntState(KIND_FINALBOSS), i);
        EXPECT_TRUE(hunting);
    }
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossLife, testing::ValuesIn(bosscases), CaseName);

// Kills the armoured boss once on each difficulty and checks what takes its place.
TEST_F(Bosses, TheArmouredBossLeavesItsArmourAndTheFinalBossByDifficulty)
{
    const int16_t hits[4] = {500, 700, 800, 900};
    for (int16_t difficulty = 0; difficulty < 4; difficulty++) {
        SCOPED_TRACE(difficulty);
        Object(14, 30) = 178;
        Start(40, 40, 3);
        // Set after Start and before the kill, since the final boss gets its hit points when it
        // appears: on difficulty 2 it has 800.
        gamerec.difficulty = difficulty;
        Stand(Centre(19), Centre(30), 180);
        boss = player->nextActor;
        boss->actorFlags |= ATTACKMODE;
        KillEnemy(boss);
        // The final boss is made during the dying states, not at the kill, so some passes have to
        // go by.
        for (int i = 0; i < 20 && CountKind(KIND_FINALBOSS) == 0; i++)
            Pass(4);
        ASSERT_EQ(CountKind(KIND_FINALBOSS), 1);
        EXPECT_EQ(CountKind(KIND_ARMOURBOSS), 1) << "the empty armour stays";
        // The armour has come to rest in a state that repeats itself.
        EXPECT_EQ(boss->curState->nextState, boss->curState);
        EXPECT_EQ(boss->curState->sprite, 341);
        objrec *final = FirstOfKind(KIND_FINALBOSS);
        EXPECT_EQ(final->hitsLeft, hits[difficulty]);
        EXPECT_EQ(final->pace, 2560);
        EXPECT_EQ(final->actorFlags & YIELDGRID, 0u);
        EXPECT_EQ(actorgrid[14][30], reinterpret_cast<uintptr_t>(final)) << "the armour yields its tile";
        Object(14, 30) = 0;
    }
}

// The largest random byte below v and the smallest at least v.
uint8_t Below(int v)
{
    // The table must hold a byte below v; otherwise -1 would turn into 255 in the cast.
    int best = -1;
    for (uint8_t r : randomtable)
        if (r < v && r > best)
            best = r;
    return static_cast<uint8_t>(best);
}
// Together with Below it gives the two bytes of the real table closest to a limit, so an error of
// one at the limit is caught where the table allows. A table without such a byte would give 0.
uint8_t AtLeast(int v)
{
    int best = 256;
    for (uint8_t r : randomtable)
        if (r >= v && r < best)
            best = r;
    return static_cast<uint8_t>(best);
}

struct throwcase {
    uint16_t code;
    uint8_t random;
    bool attacks;
};

// Runs one thinking routine with a chosen random byte and looks whether the boss went over to its
// attack.
TEST_F(Bosses, WithFourTicsAndAClearLineThrowersThrowBelow32AndTheDecoyBelow8)
{
    const throwcase cases[] = {
        {196, Below(32), true}, {196, AtLeast(32), false}, {215, Below(32), true}, {179, Below(32), true},
        {160, Below(8), true},  {160, AtLeast(8), false},  {179, 255, false},
    };
    for (const throwcase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " random " << +c.random);
        StartBoss(c.code, 10, 30, 19);
        Hunting(10, 30);
        boss->stateTics = 1;
        // The limits of 32 and 8 hold for a pass of this length, so the test sets it and does not
        // leave it to Pass.
        frametics = 4;
        NextRandom(c.random);
        // Called directly so that the chosen byte meets the decision to attack, with no other
        // actor drawing before it.
        boss->curState->tickRoutine(boss);
        EXPECT_EQ(boss->curState == ShootState(boss->kind), c.attacks);
        if (c.attacks) {
            // An attack that begins must start with its full wind-up.
            EXPECT_EQ(boss->stateTics, ShootState(boss->kind)->duration);
        }
        // The map keeps its objects, so this one is cleared before the next case places its own.
        Object(10, 30) = 0;
    }
}

TEST_F(Bosses, AThrowerWithinThreeTilesWalksAwayBetweenThrows)
{
    StartBoss(196, 16, 30, 19);
    Hunting(16, 30);
    godMode = 1;
    // At 512 a tic a boss takes 32 passes of four tics for a tile.
    for (int i = 0; i < 160; i++) {
        // A high byte is set before every pass, as one throw would interrupt the walk.
        NextRandom(255);   // never throws
        Pass(4);
    }
    // The 160 passes are enough for five tiles at that speed, so there is room to spare for the
    // turn away.
    EXPECT_GE(TileDistance(boss), 4) << "the boss keeps away from the player";
    EXPECT_LT(boss->cellX, 16);
    EXPECT_EQ(CountKind(KIND_DART), 0);

    // Four tiles away or more, it closes in again.
    Hunting(10, 30);
    // At the same speed 40 passes make one and a quarter tiles, enough to see the boss enter the
    // next one.
    for (int i = 0; i < 40; i++) {
        NextRandom(255);
        Pass(4);
    }
    EXPECT_GT(boss->cellX, 10);
}

TEST_F(Bosses, AThrowIsSkippedWhileEveryActorRecordIsInUse)
{
    StartBoss(160, 10, 30, 19);
    Hunting(10, 30);
    std::vector<objrec *> taken;
    // Takes every free record, so a projectile could not be made.
    while (actorfree)
        taken.push_back(GetNewActor());
    frametics = 4;
    // This byte would otherwise lead to an attack, so only the lack of a record can be what
    // prevents it.
    NextRandom(0);
    T_DecoyHunt(boss);
    EXPECT_NE(boss->curState, ShootState(KIND_DECOY)) << "no fire without a free record";
    // Forces the attack state to test the second guard: the throw itself also finds no record and
    // sends the boss back to hunting.
    EnterState(boss, ShootState(KIND_DECOY));
    A_BreatheFire(boss);
    EXPECT_EQ(boss->curState, HuntState(KIND_DECOY));
    for (objrec *a : taken)
        RemoveObj(a);
}

struct flightcase {
    const char *what;
    int32_t kind;
    int fromX;        // thrown from (fromX, 30) at the player on (playerX, 30)
    int playerX;
    int wallX;        // 0: none
    // Damage is this base plus a random byte shifted right by 3, so a dart takes from 20 to 20 +
    // 31 = 51.
    int damageBase;   // -1: not hit
    int effect;       // on impact
};

// Follows one projectile per case until it meets something, then checks the damage, the place of
// impact and what remains of it.
TEST_F(Bosses, ProjectilesFlyUntilTheyHitTheWallOrThePlayer)
{
    const flightcase cases[] = {
        {"dart hits the player", KIND_DART, 10, 19, 0, 20, 0},
        {"rocket hits the player", KIND_ROCKET, 10, 19, 0, 30, 0},
        {"flame hits the player", KIND_FLAME, 10, 19, 0, 0, 0},
        {"dart vanishes at a wall", KIND_DART, 10, 19, 14, -1, 0},
        {"rocket explodes at a wall", KIND_ROCKET, 10, 19, 14, -1, 86},
        {"the wall is met before the player behind it", KIND_DART, 10, 15, 14, -1, 0},
    };
    for (const flightcase &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wallX)
            Wall(c.wallX, 29, c.wallX, 31);
        // The thrower stands dormant in the east area, drawing no random bytes.
        StartBoss(196, 30, 20, c.playerX);
        // StartBoss put the player on the thrower's row, so the player is moved to the row of the
        // flight.
        Stand(Centre(c.playerX), Centre(30), 180);
        objrec *p = Throw(c.kind, c.fromX, 30);
        ASSERT_EQ(p->kind, c.kind);
        EXPECT_EQ(p->facing, 0);
        EXPECT_EQ(p->actorFlags, NOGRID);
        EXPECT_EQ(p->pace, c.kind == KIND_FLAME ? FLAMEPACE : DARTPACE);
        // Takes the sound of the throw away, so that the one read later belongs to the impact.
        TakeEffect();
        const int16_t health = gamerec.health = 100;
        int passes = 0;
        // Holds the position before the latest pass, which at the end is the last one known to be
        // free.
        int32_t lastX = p->posX;
        bool alive = true;
        while (alive && passes < 200) {
            lastX = p->posX;
            Pass(2);
            passes++;
            // A removed projectile has no state. A rocket keeps its record while it explodes, so
            // for it the flight ends when its state no longer calls T_Fly.
            alive = p->curState && (p->kind != KIND_ROCKET || p->curState->tickRoutine == T_Fly);
            if (alive) {
                EXPECT_EQ(p->cellX, p->posX >> 16);
            }
        }
        ASSERT_LT(passes, 200);
        if (c.damageBase >= 0) {
            const int drop = health - gamerec.health;
            EXPECT_GE(drop, c.damageBase);
            EXPECT_LE(drop, c.damageBase + (255 >> 3));
            EXPECT_EQ(lastAttacker, p);
            EXPECT_LT(std::abs(p->posX - player->posX), 0xC000);
            EXPECT_EQ(CountKind(c.kind), 0) << "removed";
        } else {
            EXPECT_EQ(gamerec.health, health);
            // A projectile reaches 0x2000, an eighth of a tile, ahead of its centre. Before the
            // last pass that edge was short of the wall, and after it the edge touches or passes
            // it.
            EXPECT_LE(lastX + 0x2000, c.wallX * 0x10000) << "the last free point was short of the wall";
            EXPECT_GE(p->posX + 0x2000, c.wallX * 0x10000);
        }
        if (c.kind == KIND_ROCKET && c.wallX) {
            EXPECT_EQ(TakeEffect(), c.effect);
            EXPECT_EQ(p->curState->sprite, 382);
            const int32_t x = p->posX;
            Pass(6);
            EXPECT_EQ(p->posX, x) << "explodes where it hit";
            // With the pass above these make 30 tics, after which the explosion must be gone.
            for (int i = 0; i < 4; i++)
                Pass(6);
            EXPECT_EQ(CountKind(KIND_ROCKET), 0) << "the explosion ends";
        } else if (c.wallX) {
            EXPECT_EQ(CountKind(c.kind), 0) << "vanished";
        }
        // The wall stays in the map from case to case, so it is turned back into floor.
        if (c.wallX)
            Wall(c.wallX, 29, c.wallX, 31, FLOOR);
        Object(30, 20) = 0;
    }
}

// A flame thinks only when a state runs out, so it moves in jumps and not in every pass as a dart
// does.
TEST_F(Bosses, AFlameMovesOnlyWhenItsStateEnds)
{
    StartBoss(160, 2, 20, 40);
    Stand(Centre(40), Centre(30), 180);
    objrec *flame = Throw(KIND_FLAME, 10, 30);
    Pass(1);   // the first state lasts one tic
    const int32_t afterFirst = flame->posX;
    EXPECT_EQ(afterFirst, Centre(10) + FLAMEPACE);
    // The second state lasts six tics: five single passes change nothing and the sixth moves the
    // flame.
    for (int i = 0; i < 5; i++) {
        Pass(1);
        EXPECT_EQ(flame->posX, afterFirst) << i;
    }
    Pass(1);
    EXPECT_EQ(flame->posX, afterFirst + FLAMEPACE);
    // The distance is the pace times the tics of the pass that ends the state, so six tics in one
    // pass move it six times as far as the single tic before.
    Pass(6);
    EXPECT_EQ(flame->posX, afterFirst + FLAMEPACE + 6 * FLAMEPACE) << "by the tics of the pass that ends it";
}

TEST_F(Bosses, ARocketLeavesSmokeThatClearsAway)
{
    StartBoss(215, 2, 20, 50);
    Stand(Centre(50), Centre(30), 180);
    objrec *rocket = Throw(KIND_ROCKET, 10, 30);
    EXPECT_EQ(rocket->curState->viewMode, 1);
    Pass(1);
    ASSERT_EQ(CountKind(KIND_INERT), 1);
    objrec *smoke = FirstOfKind(KIND_INERT);
    EXPECT_EQ(smoke->actorFlags, NOGRID);
    EXPECT_EQ(smoke->stateTics, 5) << "six tics, one of them in the pass that left it";
    EXPECT_EQ(smoke->curState->sprite, 378);
    // Three passes of 3 tics add three puffs to the first.
    for (int i = 0; i < 3; i++)
        Pass(3);
    EXPECT_EQ(CountKind(KIND_INERT), 4) << "one puff every three tics";
    // A puff lasts 15 tics: no more than five are ever seen at once.
    for (int i = 0; i < 10; i++) {
        Pass(3);
        EXPECT_LE(CountKind(KIND_INERT), 5);
    }
    const int32_t before = rocket->posX;
    Pass(3);
    // Dropping smoke must not cost the rocket any of its movement.
    EXPECT_EQ(rocket->posX, before + 3 * ROCKETPACE);
}

TEST_F(Bosses, AFastPassMovesAProjectileAtMostOneTilePerAxis)
{
    StartBoss(196, 2, 20, 50);
    Stand(Centre(50), Centre(30), 180);
    objrec *dart = Throw(KIND_DART, 10, 30);
    // The state must outlast the call, so that only the limit on the distance is tested.
    dart->stateTics = 20;
    frametics = 10;
    const int32_t x = dart->posX;
    dart->pace = 0x4000;
    T_Fly(dart);
    // Ten tics at 0x4000 would be 0x28000, two and a half tiles, but the step is cut to one tile.
    // A longer one could jump over a wall.
    EXPECT_EQ(dart->posX, x + 0x10000);
}

// Adds what the replay needs to the boss helpers: a screen, a view size and the routine that shows
// the caption.
class DeathReplay : public Bosses {
protected:
    void SetUp() override
    {
        Bosses::SetUp();
        OpenTestScreen(320, 200, 8);
        PF_UseVirtualTime(0);
        ApplyViewSize(19);
        // Off the usual border the caption is printed in the font; the big letters of the usual
        // one are met on the forged set.
        bordercolor = 29;
        gamescreens.replayCaption = ShowReplayCaption;
    }
    void TearDown() override
    {
        // The hook and the border colour are globals, so later tests would inherit them.
        gamescreens.replayCaption = nullptr;
        bordercolor = 127;
        Bosses::TearDown();
    }
    // The level set-up drops the graphics chunks; the caption's font comes after it.
    void StartReplayBoss(int x, int y, int px)
    {
        StartBoss(196, x, y, px);
        // The order matters: a font installed before StartBoss would be dropped with the other
        // graphics.
        InstallTestFont(1);
    }
};

TEST_F(DeathReplay, TheCameraBacksAwayFromTheBossAndTheSecondDeathEndsTheLevel)
{
    StartReplayBoss(14, 30, 17);
    // Standing a quarter tile off the boss's row gives the camera an angle that is not a multiple
    // of 90.
    Stand(Centre(17), Centre(30) - 0x4000, 180);
    godMode = 1;
    Hunting(14, 30);
    KillEnemy(boss);
    // Copied now because the replay moves the player, while the angle is checked against the spot
    // of the kill.
    const int32_t killX = gamerec.bossKillX, killY = gamerec.bossKillY;
    EXPECT_EQ(killX, player->posX);
    int passes = 0;
    for (; passes < 200 && !gamerec.inVictory; passes++)
        Pass(4);
    ASSERT_EQ(gamerec.inVictory, 1);
    // The first death only starts the replay; the level ends after the second.
    EXPECT_EQ(levelend, LEVEL_PLAYING);
    EXPECT_EQ(player->curState, &playerReplayState);
    EXPECT_EQ(replayCaptionState, &playerReplayState);
    EXPECT_TRUE(dissolvenext);
    EXPECT_TRUE(ReplaySpotFree(player));
    const int32_t dx = player->posX - boss->posX, dy = player->posY - boss->posY;
    // The camera stands at least 1.25 tiles away. The squares would overflow 32 bits and are taken
    // as doubles, with a small allowance for rounding.
    EXPECT_GE(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy, 1.25 * 1.25 * 65536.0 * 65536.0 - 1e6);
    EXPECT_EQ(player->facing, ProjectileFacing(killX, killY, boss->posX, boss->posY))
        << "the camera looks at the boss from the side the player fired from";
    // Fields derived from the position must follow when the player is moved.
    EXPECT_EQ(playerFineX, player->posX >> 8);
    EXPECT_EQ(player->cellX, player->posX >> 16);
    EXPECT_EQ(boss->curState, DeathState(KIND_DARTBOSS)) << "the death plays again";

    const int32_t camX = player->posX;
    for (passes = 0; passes < 200 && levelend == LEVEL_PLAYING; passes++)
        Pass(4);
    EXPECT_EQ(levelend, LEVEL_VICTORIOUS);
    EXPECT_EQ(player->posX, camX) << "the player stands still during the replay";
}

TEST_F(DeathReplay, TheCameraStepsBackUntilThePlayerFits)
{
    // A wall across the line between the boss and the player: the first spots behind the boss
    // touch it, and the camera backs away beyond it.
    Wall(16, 29, 16, 31);
    StartReplayBoss(14, 30, 18);
    godMode = 1;
    KillEnemy(boss);
    for (int passes = 0; passes < 200 && !gamerec.inVictory; passes++)
        Pass(4);
    ASSERT_EQ(gamerec.inVictory, 1);
    EXPECT_EQ(player->facing, 180);
    EXPECT_TRUE(ReplaySpotFree(player));
    EXPECT_EQ(player->posY, boss->posY);
    EXPECT_GE(player->posX - PLAYERSIZE, 17 * 0x10000) << "beyond the wall";
    // One step of 0x1000 closer the player's edge would reach back into the wall's column, so the
    // camera stopped at the first spot that fits.
    EXPECT_LT(player->posX - PLAYERSIZE - 0x1000, 17 * 0x10000) << "the first free spot";
    // The search begins 0x14000 from the boss, which is 1.25 tiles, and goes outward from there.
    EXPECT_EQ((player->posX - boss->posX - 0x14000) % 0x1000, 0) << "in 1/16 tile steps";
}

TEST_F(Bosses, TheVictoryFigureRunsSixTilesJumpsShoutsAndEndsTheLevel)
{
    Start(30, 50, 0);
    Stand(Centre(30), Centre(50), 90);
    objrec *figure = PlaceActor(30, 40, VictoryRunState());
    figure->kind = KIND_VICTOR;
    figure->heading = DIR_NORTH;
    // The number of tiles the figure runs before it jumps.
    figure->aux = 6;
    gamerec.inVictory = 1;
    std::set<int> effects;
    int tics = 0;
    int32_t jumpedAtY = 0;
    // The limit on tics keeps the test from hanging if the level does not end.
    while (levelend == LEVEL_PLAYING && tics < 2000) {
        Pass(2);
        tics += 2;
        effects.insert(TakeEffect());
        // Notes the row only once, in the first pass that finds the figure jumping.
        if (!jumpedAtY && figure->curState->tickRoutine == T_VictoryJump)
            jumpedAtY = figure->posY;
    }
    EXPECT_EQ(levelend, LEVEL_VICTORIOUS);
    EXPECT_TRUE(effects.count(72)) << "the shout";
    // The tile the figure starts on counts as the first, so the sixth centre lies five rows on, at
    // 35.
    EXPECT_EQ(jumpedAtY >> 16, 40 - 5) << "the jump starts at the sixth tile centre";
    EXPECT_LT(figure->posY, jumpedAtY) << "it jumps on forward";
    EXPECT_GT(tics, 300) << "the last jump state is held";
    // The upper bound allows 300 tics for the held state, 14 for each of three jump states, 64 for
    // each of six tiles and 100 to spare: 826 in all.
    EXPECT_LT(tics, 300 + 3 * 14 + 6 * 64 + 100);
}

}  // namespace
