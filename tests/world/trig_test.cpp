/*
 * Checks the sine, cosine and tangent tables against fixed values and symmetries, and FixMul on
 * 16.16 fixed-point numbers. Each table test calls BuildTrigTables first, so it can run alone or
 * in any order. In the tables 65536 stands for 1.0.
 */
#include "world/trig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TrigTables, QuotedEntries)
{
    BuildTrigTables();
    // The tangent entries lie midway between tenths of a degree: entry 449 is tan(44.95) * 65536 =
    // 65421.
    struct { const int32_t *table; int index; int32_t value; } cases[] = {
        {tantab, 0, 57}, {tantab, 449, 65421}, {tantab, 450, 65650}, {tantab, 899, 75098708},
        {sintab, 0, 0}, {sintab, 30, 32767}, {sintab, 45, 46340}, {sintab, 47, 47930},
        {sintab, 90, 65536}, {sintab, 270, -65536}, {sintab, 359, -1143},
        {costab, 0, 65536}, {costab, 90, 0}, {costab, 180, -65536}, {costab, 270, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.table[c.index], c.value) << "entry " << c.index;
}

TEST(TrigTables, SineMatchesTrueSineExceptTheAccumulatedStep)
{
    BuildTrigTables();
    // The loop stops at 89, so the peaks at 90 and 270 are left to the quoted entries.
    for (int i = 0; i < 90; i++) {
        int32_t exact = static_cast<int32_t>(std::sin(i * M_PI / 180) * 65536);
        EXPECT_EQ(sintab[i], i == 47 ? exact + 1 : exact) << "degree " << i;
        EXPECT_EQ(sintab[180 - i], sintab[i]) << "degree " << i;
        EXPECT_EQ(sintab[180 + i], -sintab[i]) << "degree " << i;
        EXPECT_EQ(sintab[360 - i], -sintab[i]) << "degree " << i;
        EXPECT_EQ(sintab[360 + i], sintab[i]) << "degree " << i;
    }
}

TEST(TrigTables, TangentRisesThroughTheQuarterTurn)
{
    BuildTrigTables();
    for (int i = 1; i < 900; i++)
        EXPECT_GT(tantab[i], tantab[i - 1]) << "fine angle " << i;
}

TEST(FixMulTest, RoundsTheProduct)
{
    struct { int32_t a, b, product; } cases[] = {
        {0x10000, 0x10000, 0x10000},
        {0x8000, 1, 1},           // half rounds up
        {0x7FFF, 1, 0},
        {-0x8000, 1, 0},          // -0.5 rounds towards +infinity
        {-0x8001, 1, -1},
        {0x5700, 65536, 0x5700},
        {0x5700, -65536, -0x5700},
        {0x40000000, 0x20000, static_cast<int32_t>(0x80000000u)},   // kept to 32 bits
    };
    for (const auto &c : cases)
        EXPECT_EQ(FixMul(c.a, c.b), c.product) << c.a << " * " << c.b;
}

}  // namespace
