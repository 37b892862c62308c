/*
 * Tracks how much slime a foot carries. Update samples the splats under the foot and ages the
 * store; FootDown changes nothing in it, but reads the store and the last sample to decide on a
 * footprint and smoke.
 */
#include "game/effects/OV_ShoeSole.h"

#include "game/core/OV_CollisionManager.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"

#include "support/ML_Quaternion.h"

#include <algorithm>

void ovShoeSole::Update(const mlVector3D& footPosition)
{
    const auto* splats = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_SlimeSplatterSet>();
    // Seeded with the present colour and kept only when something is underfoot, so a drying sole
    // goes on printing in the last slime's colour.
    uint32_t colour = m_colour;
    m_underfoot = splats != nullptr ? splats->AmountOfSplatterUnderfoot(footPosition, colour) : 0.0f;
    if (m_underfoot != 0.0f)
    {
        m_gloopAmount = std::min(m_gloopAmount + m_underfoot, c_maxGloop);
        m_colour = colour;
    }
    // Decay follows the cap, so at most 19.5 remains; away from slime that takes 209 updates to
    // fall below the footprint limit of 0.1.
    m_gloopAmount *= c_decay;
}

float ovShoeSole::FootDown(const mlVector3D& footPosition, const mlQuaternion& footOrientation)
{
    if (m_gloopAmount <= 0.1f)
        return m_underfoot;
    mlVector3D ground;
    mlVector4D plane;
    ovCollisionManager::CalculateGroundPlaneAndPosition(footPosition, ground, plane);
    const mlVector3D normal(plane.x, plane.y, plane.z);
    if (auto* footprints = ovMaterialAttachmentArchive_FindSet<ovGloopFootstepAttachment>())
    {
        mlVector3D forward = footOrientation.TransformVector(mlVectorX);
        forward.Normalise();
        footprints->AddFootstep(ground + normal * 0.025f, forward, normal, m_colour);
    }
    if (m_underfoot > 0.75f)
    {
        ovParticleEmitterStem* stem = nullptr;
        if (auto* smoke = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_GloopySmallCircleSmoke>(
                ovGraphicsEventsManager::EventType_GloopySmallCircleSmoke, stem))
            smoke->BeginFootstep(*stem, ground, normal, m_colour);
    }
    return m_underfoot;
}
