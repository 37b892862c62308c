/*
 * Holds plain counters, a time and a performance fraction that callers fill through the setters.
 * Add merges another record into this one, and GetPerformanceRating reads the performance fraction
 * alone, so the counters have no influence on the rating. Nothing here derives the fraction from
 * the shots or kills: whoever fills the record sets it.
 */
#pragma once
// One player's statistics of a sub-level or of a whole level.

#include <cstdint>

class ovMetaGameStatistics
{
public:
    // All zero.
    void Reset() { *this = ovMetaGameStatistics(); }
    // Adds the counts and the seconds; the performance becomes the mean of both.
    void Add(const ovMetaGameStatistics& other);
    // 0 (best, 91 % or more) to 9 (below 11 %), in steps of ten points.
    int32_t GetPerformanceRating() const;

    // The setters replace the stored value without a range check; accumulating is left to Add.
    void SetTimesPlayerFiredWeapon(uint32_t value) { m_timesPlayerFiredWeapon = value; }
    void SetProjectilesFired(uint32_t value) { m_projectilesFired = value; }
    void SetProjectilesAccurate(uint32_t value) { m_projectilesAccurate = value; }
    void SetEnemiesKilled(uint32_t value) { m_enemiesKilled = value; }
    void SetVovudedoSpawned(uint32_t value) { m_vovudedoSpawned = value; }
    void SetVovudedoCollected(uint32_t value) { m_vovudedoCollected = value; }
    void SetVovudedoKilled(uint32_t value) { m_vovudedoKilled = value; }
    void SetSecondsTakenToComplete(float value) { m_secondsTakenToComplete = value; }
    // A fraction: 1.0 is 100 %.
    void SetPerformancePercentage(float value) { m_performancePercentage = value; }

    uint32_t GetTimesPlayerFiredWeapon() const { return m_timesPlayerFiredWeapon; }
    uint32_t GetProjectilesFired() const { return m_projectilesFired; }
    uint32_t GetProjectilesAccurate() const { return m_projectilesAccurate; }
    uint32_t GetEnemiesKilled() const { return m_enemiesKilled; }
    uint32_t GetVovudedoSpawned() const { return m_vovudedoSpawned; }
    uint32_t GetVovudedoCollected() const { return m_vovudedoCollected; }
    uint32_t GetVovudedoKilled() const { return m_vovudedoKilled; }
    float GetSecondsTakenToComplete() const { return m_secondsTakenToComplete; }
    float GetPerformancePercentage() const { return m_performancePercentage; }

private:
    // The counts are unsigned and would wrap past 4294967295. The initialisers here are also what
    // Reset restores, since it assigns a freshly constructed object.
    uint32_t m_timesPlayerFiredWeapon = 0;
    uint32_t m_projectilesFired = 0;
    uint32_t m_projectilesAccurate = 0;
    uint32_t m_enemiesKilled = 0;
    uint32_t m_vovudedoSpawned = 0;
    uint32_t m_vovudedoCollected = 0;
    uint32_t m_vovudedoKilled = 0;
    float m_secondsTakenToComplete = 0.0f;
    // Kept as a fraction despite the name: 0.75 stands for 75 %, the scale GetPerformanceRating
    // compares against.
    float m_performancePercentage = 0.0f;
};
