#include "support/UT_CircularArray.h"

#include <gtest/gtest.h>

TEST(utCircularArrayTest, ARingBelowTwoHoldsNothingAndAFullRingDropsItsOldest)
{
    utCircularArray<int> none(1);
    none.Add(3);
    EXPECT_EQ(none.GetCount(), 0);
    utCircularArray<int> ring(3);
    for (int i = 1; i <= 4; ++i)
        ring.Add(i);
    ASSERT_EQ(ring.GetCount(), 2);
    EXPECT_EQ(ring[0], 3);
    EXPECT_EQ(ring[1], 4);
    ring.Clear();
    EXPECT_EQ(ring.GetCount(), 0);
}
