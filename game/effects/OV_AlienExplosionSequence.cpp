#include "game/effects/OV_AlienExplosionSequence.h"

const spColor ovAlienExplosionSequence::s_defaultBaseColor(1.0f, 1.0f, 1.0f, 1.0f);

ovScheduledObject* ovAlienExplosionSequence::CreationMethod()
{
    return new ovAlienExplosionSequence;
}

void ovAlienExplosionSequence::Begin(ovAlienExplosionType type, spSceneNode*, const mlTransform&,
                                     ovSurfaceParticleTestManager::SurfaceParticleObject,
                                     ovCharacterGibSetType, ovCharacterSurfacePropertiesAnimation*,
                                     const spColor& color)
{
    m_type = type;
    m_color = color;
    ovScheduledObject::Begin();
}

bool ovAlienExplosionSequence::Release(bool)
{
    // Nothing drawn: the work is done at once.
    End();
    return true;
}
