/*
 * Gives an object a hittable box taken from its prototype's bounds. AttachTo picks the material
 * and AttachBox does the work, so a derived logic can keep the box and change only the material.
 * The volume is lent by the scene and wrapped in a collision entity stored on the object;
 * DetachFrom hands it back.
 */
#include "game/incidentals/OV_IncidentalCollisionLogic_Box.h"

#include "game/core/OV_CollisionManager.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"

namespace
{

constexpr float c_flat = 0.001f;
constexpr float c_pointHalfSize = 0.01f;
constexpr float c_torqueAttenuation = 0.3f;

} // namespace

void ovIncidentalCollisionLogic_Box::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    AttachBox(object, scene, ovCollisionEntity::c_strIncidentalBox);
}

void ovIncidentalCollisionLogic_Box::AttachBox(ovIncidentalObject& object, ovIncidentalScene& scene,
                                               const kswString& material)
{
    mlVector3D minimum(-1.0f, -1.0f, -1.0f);
    mlVector3D maximum(1.0f, 1.0f, 1.0f);
    if (const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex))
    {
        minimum = prototype->m_boundingBox.m_min;
        maximum = prototype->m_boundingBox.m_max;
    }
    const mlVector3D size = maximum - minimum;
    // All three sizes must be below 0.001, so a pane of 2 by 2 by 0 keeps its bounds. Bounds
    // shrunk to the point (5, 5, 5) give ±0.01 round the origin, not round that point.
    if (size.x < c_flat && size.y < c_flat && size.z < c_flat)
    {
        minimum = mlVector3D(-c_pointHalfSize, -c_pointHalfSize, -c_pointHalfSize);
        maximum = mlVector3D(c_pointHalfSize, c_pointHalfSize, c_pointHalfSize);
    }
    // The loan comes first, since creating the entity dereferences the object's model path.
    scene.CollisionVolumes().LendBox(object, minimum, maximum);
    object.m_collisionEntity = ovIncidentalUtil::CreateCollisionEntity(
        object.m_body, *object.m_collisionModelPath, scene, plCollisionManager::GetMaterial(material));
    if (object.m_collisionEntity != nullptr)
        object.m_collisionEntity->SetTorqueAttenuation(c_torqueAttenuation);
}

void ovIncidentalCollisionLogic_Box::DetachFrom(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    scene.CollisionVolumes().Release(object);
}
