/*
 * Pins down the byte layout of the game state, the sequence of the random table and the timing of
 * MeasureTics. The random and tic tests set the globals randomindex and lasttic themselves, so
 * none depends on what ran before it. The tic tests drive a virtual clock in milliseconds, with
 * tics of 100/7 ms, or 70 a second. Each sets the clock and lasttic before calling MeasureTics,
 * which leaves its result in frametics and lasttic.
 */
#include "world/gamerec.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/clock.h"

namespace {

TEST(GameRecord, PackedLayout)
{
    // Padding would break this table: levelTics takes four bytes at 58, which is not a multiple of
    // four.
    struct { size_t offset, expected; const char *field; } cases[] = {
        {offsetof(gamestate, difficulty), 0, "difficulty"},
        {offsetof(gamestate, levelIndex), 2, "levelIndex"},
        {offsetof(gamestate, levelStartScore), 4, "levelStartScore"},
        {offsetof(gamestate, score), 8, "score"},
        {offsetof(gamestate, nextLifeScore), 12, "nextLifeScore"},
        {offsetof(gamestate, lives), 16, "lives"},
        {offsetof(gamestate, health), 18, "health"},
        {offsetof(gamestate, ammo), 20, "ammo"},
        {offsetof(gamestate, keyMask), 22, "keyMask"},
        {offsetof(gamestate, bestWeapon), 24, "bestWeapon"},
        {offsetof(gamestate, weapon), 28, "weapon"},
        {offsetof(gamestate, selectedWeapon), 32, "selectedWeapon"},
        {offsetof(gamestate, faceIndex), 36, "faceIndex"},
        {offsetof(gamestate, attackPhase), 38, "attackPhase"},
        {offsetof(gamestate, attackTimer), 40, "attackTimer"},
        {offsetof(gamestate, weaponPose), 42, "weaponPose"},
        {offsetof(gamestate, episode), 44, "episode"},
        {offsetof(gamestate, secretsFound), 46, "secretsFound"},
        {offsetof(gamestate, treasureFound), 48, "treasureFound"},
        {offsetof(gamestate, killsMade), 50, "killsMade"},
        {offsetof(gamestate, secretsTotal), 52, "secretsTotal"},
        {offsetof(gamestate, treasureTotal), 54, "treasureTotal"},
        {offsetof(gamestate, killsTotal), 56, "killsTotal"},
        {offsetof(gamestate, levelTics), 58, "levelTics"},
        {offsetof(gamestate, bossKillX), 62, "bossKillX"},
        {offsetof(gamestate, bossKillY), 66, "bossKillY"},
        {offsetof(gamestate, inVictory), 70, "inVictory"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.offset, c.expected) << c.field;
    EXPECT_EQ(sizeof(gamestate), 71u);
}

TEST(Random, WalksTheTableAndWraps)
{
    randomindex = 0;
    const uint8_t first[] = {8, 109, 220, 222, 241};
    for (uint8_t v : first)
        EXPECT_EQ(RandomByte(), v);
    // Two calls from 254 bring the index round to 0, and the third gives 8, where the sequence
    // above began.
    randomindex = 254;
    EXPECT_EQ(RandomByte(), 249);
    EXPECT_EQ(RandomByte(), 0);
    EXPECT_EQ(randomindex, 0);
    EXPECT_EQ(RandomByte(), 8);
}

// The first millisecond of tic t.
uint32_t TicStart(uint32_t t)
{
    // Adding 6 rounds the division up: tic 701 begins at 70100 / 7 = 10014.3 ms, so its first
    // whole millisecond is 10015.
    return (t * 100 + 6) / 7;
}

class Tics : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so the virtual clock does not carry over into the next test.
    void TearDown() override { PF_UseRealTime(); }
};

TEST_F(Tics, ShortPassSleepsToTheNextTic)
{
    const uint32_t start = TicStart(700);
    PF_UseVirtualTime(start);
    lasttic = 700;
    // 10003 ms is still inside tic 700, so MeasureTics has to wait until 10015.
    PF_AdvanceVirtualTime(3);
    MeasureTics();
    EXPECT_EQ(frametics, 1);
    EXPECT_EQ(lasttic, 701);
    EXPECT_EQ(PF_GetTicks(), TicStart(701)) << "woken at the first millisecond of the next tic";
    EXPECT_EQ(TicClock(), 701u);
}

TEST_F(Tics, LongPassIsCutToTenAndTheRestIsLost)
{
    PF_UseVirtualTime(TicStart(700));
    lasttic = 700;
    PF_AdvanceVirtualTime(1000);
    MeasureTics();
    EXPECT_EQ(frametics, 10);
    EXPECT_EQ(lasttic, 770) << "lasttic keeps the whole advance";
    PF_AdvanceVirtualTime(3);
    MeasureTics();
    EXPECT_EQ(frametics, 1) << "the 60 tics beyond the cap are not caught up";
    EXPECT_EQ(lasttic, 771);
}

TEST_F(Tics, ClockBehindLasttic)
{
    PF_UseVirtualTime(TicStart(100));
    lasttic = 5000;
    MeasureTics();
    EXPECT_EQ(frametics, 1);
    EXPECT_EQ(lasttic, 101);
}

TEST_F(Tics, BackToBackPassesKeepTheClockMoving)
{
    // Passes that take no time at all (a virtual clock) still advance one tic each.
    for (uint32_t startMs : {0u, 1u, 13u, 14u, 15u, 99u, 100u}) {
        // The starts lie on both sides of tic edges: 14 is the last millisecond of tic 0 and 15
        // the first of tic 1, while 99 ends tic 6 and 100 starts tic 7.
        SCOPED_TRACE(startMs);
        PF_UseVirtualTime(startMs);
        lasttic = static_cast<int32_t>(TicClock());
        const int32_t first = lasttic;
        for (int pass = 0; pass < 100; pass++) {
            MeasureTics();
            ASSERT_EQ(frametics, 1);
        }
        EXPECT_EQ(lasttic, first + 100);
        EXPECT_EQ(static_cast<int32_t>(TicClock()), first + 100);
    }
}

}  // namespace
