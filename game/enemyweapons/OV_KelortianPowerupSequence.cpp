#include "game/enemyweapons/OV_KelortianPowerupSequence.h"

void ovKelortianPowerupSequence::StartPowerup(float duration)
{
    m_duration = duration;
    m_elapsed = 0.0f;
    m_active = true;
}

void ovKelortianPowerupSequence::Update(float dt)
{
    if (m_active)
        m_elapsed += dt;
}

void ovKelortianPowerupSequence::Stop()
{
    m_active = false;
    m_elapsed = 0.0f;
}
