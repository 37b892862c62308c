#include "game/effects/OV_TeleportInSequence.h"

ovScheduledObject* ovTeleportInSequence::CreationMethod()
{
    return new ovTeleportInSequence;
}

bool ovTeleportInSequence::WorksWhileAnimating(ovTeleportInType type)
{
    return type == 0 || type == 6;
}

void ovTeleportInSequence::Begin(ovTeleportInType type, spSceneNode*, const mlTransform&,
                                 ovSurfaceParticleTestManager::SurfaceParticleObject, ovCharacterGibSetType,
                                 ovCharacterSurfacePropertiesAnimation*)
{
    m_type = type;
    ovScheduledObject::Begin();
}
