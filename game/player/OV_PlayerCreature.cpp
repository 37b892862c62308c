#include "game/player/OV_PlayerCreature.h"

ovPlayerCreature::ovPlayerCreature(const dkObject* placement) : ovCreatureBase(placement)
{
    m_position = ovCreatureBase::GetPosition();
    m_aimPoint = m_position;
}

mlQuaternion ovPlayerCreature::GetFacingOrientation() const
{
    return mlQuaternion(mlAxis_Z, m_facingAngle);
}

ovCreatureBase* ovPlayerCreature::GetTarget() const
{
    if (m_target == nullptr || !m_target->IsAlive())
        return nullptr;
    return m_target;
}

ovCreatureBase* ovPlayerCreature::GetPotentialTargetAtIndex(int index) const
{
    if (index < 0 || index >= m_potentialTargetCount)
        return nullptr;
    return m_potentialTargets[index];
}

void ovPlayerCreature::AddPotentialTarget(ovCreatureBase* creature)
{
    if (m_potentialTargetCount < c_maxPotentialTargets)
        m_potentialTargets[m_potentialTargetCount++] = creature;
}

void ovPlayerCreature::SetTransparency(bool transparent)
{
    m_transparent = transparent;
}

void ovPlayerCreature::Update(float dt)
{
    const float target = m_transparent ? 0.0f : 1.0f;
    const float step = dt / c_transparencyFadeTime;
    if (m_transparency < target)
        m_transparency = m_transparency + step < target ? m_transparency + step : target;
    else if (m_transparency > target)
        m_transparency = m_transparency - step > target ? m_transparency - step : target;
}
