/*
 * Sums up statistics and turns the performance fraction into a rating.
 */
#include "game/core/OV_MetaGameStatistics.h"

void ovMetaGameStatistics::Add(const ovMetaGameStatistics& other)
{
    m_timesPlayerFiredWeapon += other.m_timesPlayerFiredWeapon;
    m_projectilesFired += other.m_projectilesFired;
    m_projectilesAccurate += other.m_projectilesAccurate;
    m_enemiesKilled += other.m_enemiesKilled;
    m_vovudedoSpawned += other.m_vovudedoSpawned;
    m_vovudedoCollected += other.m_vovudedoCollected;
    m_vovudedoKilled += other.m_vovudedoKilled;
    m_secondsTakenToComplete += other.m_secondsTakenToComplete;
    // Each call halves the weight of what was there, so order counts: 0.8, then 0.6, then 0.5
    // gives 0.7 and then 0.6.
    m_performancePercentage = (m_performancePercentage + other.m_performancePercentage) / 2.0f;
}

int32_t ovMetaGameStatistics::GetPerformanceRating() const
{
    // Float thresholds: a percentage stored as 0.11f must rate as 0.11.
    static const float c_thresholds[] = {0.91f, 0.81f, 0.71f, 0.61f, 0.51f, 0.41f, 0.31f, 0.21f, 0.11f};
    int32_t rating = 0;
    // The thresholds fall, so the first one reached decides: 0.75 misses 0.91 and 0.81, reaches
    // 0.71 and rates 2.
    for (float threshold : c_thresholds)
    {
        if (m_performancePercentage >= threshold)
            return rating;
        ++rating;
    }
    return rating;
}
