/*
 * Fills utCircularArray beyond its size and checks order, count and reuse of storage. One slot
 * stays spare, so n slots hold at most n - 1 elements, and adding to a full ring drops the oldest.
 */
#include "support/UT_CircularArray.h"

#include "support/ML_Vector.h"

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

TEST(utCircularArrayTest, ARingOfNSlotsHoldsTheLastNMinusOnePointsOldestFirst)
{
    // In each row first is additions - count + 1, for example 20 - 15 + 1 = 6.
    const struct
    {
        int slots;
        int additions;
        int count;
        int first; // the addition (1 on) at index 0
    } cases[] = {{16, 20, 15, 6}, {16, 15, 15, 1}, {16, 16, 15, 2}, {4, 3, 3, 1}, {4, 4, 3, 2}, {2, 5, 1, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slots);
        SCOPED_TRACE(c.additions);
        utCircularArray<mlVector3D> ring(c.slots);
        for (int i = 1; i <= c.additions; ++i)
            ring.Add(mlVector3D(static_cast<float>(i), 0.0f, -static_cast<float>(i)));
        ASSERT_EQ(ring.GetCount(), c.count);
        for (int i = 0; i < c.count; ++i)
        {
            EXPECT_EQ(ring[i].x, static_cast<float>(c.first + i)) << i;
            EXPECT_EQ(ring[i].z, -static_cast<float>(c.first + i)) << i;
        }
        // Reads through a const reference as well; the newest element is at count - 1.
        const utCircularArray<mlVector3D>& constant = ring;
        EXPECT_EQ(constant[c.count - 1].x, static_cast<float>(c.additions));
    }
}

TEST(utCircularArrayTest, AfterClearTheNextPointGoesIntoTheFirstSlot)
{
    utCircularArray<mlVector3D> ring(16);
    ring.Add(mlVector3D(1.0f, 0.0f, 0.0f));
    const mlVector3D* first = &ring[0];
    // With the first Add this makes 21 additions to 16 slots, which leaves the write position away
    // from the first slot, so Clear has to bring it back.
    for (int i = 0; i < 20; ++i)
        ring.Add(mlVector3D(2.0f, 0.0f, 0.0f));
    ring.Clear();
    EXPECT_EQ(ring.GetCount(), 0);
    ring.Add(mlVector3D(3.0f, 0.0f, 0.0f));
    ASSERT_EQ(ring.GetCount(), 1);
    EXPECT_EQ(&ring[0], first);
    EXPECT_EQ(ring[0].x, 3.0f);
}
