/*
 * Checks how two sets of game statistics are combined and how a performance value becomes a rating
 * from 0, the best, to 9.
 */
#include "game/core/OV_MetaGameStatistics.h"

#include <gtest/gtest.h>

TEST(ovMetaGameStatisticsTest, AddSumsCountsAndAveragesThePerformance)
{
    ovMetaGameStatistics total;
    ovMetaGameStatistics part;
    total.SetEnemiesKilled(3);
    total.SetSecondsTakenToComplete(10.5f);
    total.SetPerformancePercentage(1.0f);
    part.SetEnemiesKilled(4);
    part.SetProjectilesFired(7);
    part.SetVovudedoCollected(2);
    part.SetSecondsTakenToComplete(2.0f);
    part.SetPerformancePercentage(0.5f);
    // Performance becomes the mean of the two, (1.0 + 0.5) / 2 = 0.75, while the other values are
    // summed.
    total.Add(part);
    EXPECT_EQ(total.GetEnemiesKilled(), 7u);
    EXPECT_EQ(total.GetProjectilesFired(), 7u);
    EXPECT_EQ(total.GetVovudedoCollected(), 2u);
    EXPECT_EQ(total.GetSecondsTakenToComplete(), 12.5f);
    EXPECT_EQ(total.GetPerformancePercentage(), 0.75f);

    total.Reset();
    EXPECT_EQ(total.GetEnemiesKilled(), 0u);
    EXPECT_EQ(total.GetPerformancePercentage(), 0.0f);
}

TEST(ovMetaGameStatisticsTest, RatingInStepsOfTenPoints)
{
    // The rating behaves as if fractions of a percent were dropped: 0.905 rates 1 like 90 percent,
    // 0.91 rates 0. A full ten belongs to the worse band, so 0.8 gives 2 and 0.81 gives 1.
    const struct
    {
        float percentage;
        int32_t rating;
    } cases[] = {{1.0f, 0},  {0.91f, 0}, {0.905f, 1}, {0.81f, 1}, {0.8f, 2}, {0.61f, 3}, {0.51f, 4},
                 {0.45f, 5}, {0.31f, 6}, {0.21f, 7},  {0.11f, 8}, {0.1f, 9}, {0.0f, 9}};
    for (const auto& c : cases)
    {
        ovMetaGameStatistics statistics;
        statistics.SetPerformancePercentage(c.percentage);
        EXPECT_EQ(statistics.GetPerformanceRating(), c.rating) << c.percentage;
    }
}
