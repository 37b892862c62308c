#include "game/effects/OV_MechBossStreakyGlow.h"

ovScheduledObject* ovMechBossStreakyGlow::CreationMethod()
{
    return new ovMechBossStreakyGlow;
}

void ovMechBossStreakyGlow::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_position = position;
}

void ovMechBossStreakyGlow::Update()
{
    End();
}
