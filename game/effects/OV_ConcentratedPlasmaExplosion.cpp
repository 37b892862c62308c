#include "game/effects/OV_ConcentratedPlasmaExplosion.h"

ovScheduledObject* ovConcentratedPlasmaExplosion::CreationMethod()
{
    return new ovConcentratedPlasmaExplosion;
}

void ovConcentratedPlasmaExplosion::Begin(const mlVector3D& position, float scale)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_scale = scale;
}

void ovConcentratedPlasmaExplosion::Update()
{
    End();
}
