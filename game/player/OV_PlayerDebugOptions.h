#pragma once
// Tuning values of the player, embedded in every player creature.

#include <cstdint>

class ovPlayerDebugOptions
{
public:
    // 0 nearest, 1 most central, 2 near then central, 3 layered.
    int32_t m_targetSortMode = 1;
    bool m_flag = true;
    float m_strafeSpeedScale = 1.3f;
    // Scales the turn per step of the turn stick.
    float m_turnRate = 0.5f;
    float m_runSpeedScale = 1.3f;
    float m_value = 1.0f;
    bool m_flags[3] = {true, true, true};
    float m_coneWidth = 0.5f;
    // The player locks on by itself to the nearest creature ahead in range and in sight (also with the
    // configuration's m_playerLocksOn).
    bool m_lockOnNearest = false;

    float GetRunSpeed() const { return m_runSpeedScale; }
    float GetConeWidth() const { return m_coneWidth; }
};
