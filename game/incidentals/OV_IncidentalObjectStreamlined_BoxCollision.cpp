/*
 * Gives a scenery object a box that other entities can hit. The box, the path around it and the
 * collision entity are made in that order and torn down in reverse, since each is built on the one
 * before. The entity is created from m_body, so the body is placed first.
 */
#include "game/incidentals/OV_IncidentalObjectStreamlined_BoxCollision.h"

#include "game/core/OV_CollisionManager.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"

namespace
{

constexpr float c_flat = 0.001f;
constexpr float c_pointHalfSize = 0.01f;

} // namespace

ovIncidentalObjectStreamlined_BoxCollision::ovIncidentalObjectStreamlined_BoxCollision(const dkObject& record,
                                                                                       ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_body.Initialise();
    // Placed again because Initialise runs after the base class has set the body up.
    m_body.SetPosition(m_transform.GetTranslation());
    m_body.SetOrientation(m_transform.GetRotation());
    mlVector3D minimum(-1.0f, -1.0f, 0.0f);
    mlVector3D maximum(1.0f, 1.0f, 1.0f);
    if (const ovIncidentalPrototype* prototype = scene.Prototype(m_prototypeIndex))
    {
        minimum = prototype->m_boundingBox.m_min;
        maximum = prototype->m_boundingBox.m_max;
    }
    const mlVector3D size = maximum - minimum;
    // All three axes have to be tiny: a panel of 2 by 2 by 0.0005 keeps its bounds, while a box of
    // size 0 becomes a cube from -0.01 to 0.01.
    if (size.x < c_flat && size.y < c_flat && size.z < c_flat)
    {
        minimum = mlVector3D(-c_pointHalfSize, -c_pointHalfSize, -c_pointHalfSize);
        maximum = mlVector3D(c_pointHalfSize, c_pointHalfSize, c_pointHalfSize);
    }
    m_collisionModel = new plCollisionModelBox(minimum, maximum);
    m_modelPath = new plCollisionModelPath(m_collisionModel);
    plCollisionMaterial* material = plCollisionManager::GetMaterial(ovCollisionEntity::c_strIncidentalBox);
    m_collisionEntity = ovIncidentalUtil::CreateCollisionEntity(m_body, *m_modelPath, scene, material);
    if (m_collisionEntity != nullptr)
    {
        m_collisionEntity->SetStationary(true);
        m_collisionEntity->SetFlag(plCollisionEntity::Flag_Invisible);
        m_collisionEntity->SetTorqueAttenuation(c_torqueAttenuation);
    }
}

ovIncidentalObjectStreamlined_BoxCollision::~ovIncidentalObjectStreamlined_BoxCollision()
{
    // The entity goes first, while its path and box still exist. The pointer is nulled because the
    // base destructor runs next and destroys any entity it still finds.
    if (m_collisionEntity != nullptr)
        plCollisionManager::DestroyCollisionEntity(m_collisionEntity);
    m_collisionEntity = nullptr;
    delete m_modelPath;
    m_modelPath = nullptr;
    delete m_collisionModel;
    m_collisionModel = nullptr;
}
