#include "game/effects/OV_MechBossRisingCylinder.h"

ovScheduledObject* ovMechBossRisingCylinder::CreationMethod()
{
    return new ovMechBossRisingCylinder;
}

void ovMechBossRisingCylinder::Begin(const mlVector3D& position, float scale)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_scale = scale;
}

void ovMechBossRisingCylinder::Update()
{
    End();
}
