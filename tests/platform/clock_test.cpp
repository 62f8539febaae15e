/*
 * Checks that virtual time stands still between reads and moves by exactly what is delayed or
 * advanced.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

TEST(Clock, VirtualTimeMovesOnlyWhenWaitedOn)
{
    PF_UseVirtualTime(1000);
    EXPECT_TRUE(PF_IsVirtualTime());
    EXPECT_EQ(PF_GetTicks(), 1000u);
    EXPECT_EQ(PF_GetTicks(), 1000u);
    PF_Delay(5);
    EXPECT_EQ(PF_GetTicks(), 1005u);
    PF_AdvanceVirtualTime(995);
    EXPECT_EQ(PF_GetTicks(), 2000u);
    PF_UseRealTime();
    EXPECT_FALSE(PF_IsVirtualTime());
}
