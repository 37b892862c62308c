#include "game/effects/OV_TeleportInSequence.h"

#include "game/incidentals/OV_PortalTeleportIn.h"

#include "render/scene/SP_SceneUtil.h"

ovScheduledObject* ovTeleportInSequence::CreationMethod()
{
    return new ovTeleportInSequence;
}

bool ovTeleportInSequence::WorksWhileAnimating(ovTeleportInType type)
{
    return type == 0 || type == 6;
}

void ovTeleportInSequence::Begin(ovTeleportInType type, spSceneNode* body, const mlTransform&,
                                 ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject,
                                 ovCharacterGibSetType, ovCharacterSurfacePropertiesAnimation*)
{
    m_type = type;
    ovScheduledObject::Begin();
    if (type == ovTeleportInType_Portal)
        BeginPortal(body, surfaceObject);
}

void ovTeleportInSequence::BeginPortal(spSceneNode* body, ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject)
{
    if (surfaceObject != ovSurfaceParticleTestManager::SurfaceParticleObject_Default)
    {
        if (auto* sparks = ovScheduledObjectArchive_FindFreeObject<ovPortalTeleportIn>())
            sparks->Begin(surfaceObject, body);
    }
    const mlVector3D position = body != nullptr ? spSceneUtil::GetWorldSpacePosition(body) : mlVector3D(0.0f, 0.0f, 0.0f);
    if (auto* bands = ovScheduledObjectArchive_FindFreeObject<ovPortalTeleportInBase>())
        bands->Begin(position);
}
