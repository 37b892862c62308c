/*
 * Ties a projectile's physics body to an entity in the collision manager and answers world hits by
 * bouncing. The projectile owns its sphere and path for life, while the entity exists only between
 * EnableCollision and DisableCollision. Update moves the projectile first, then passes on a
 * pending collision event.
 */
#include "game/enemyweapons/OV_PhysicalProjectileBase.h"

#include "game/core/OV_CollisionManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"

// Reuses the named material or creates it on first use; returns null when the manager is not
// started or no material can be had.
plCollisionEntity* ovCreateBodyCollisionEntity(plPhysicsKinematicParticle* body, plCollisionModelPath* path,
                                               const kswString& materialName)
{
    if (!plCollisionManager::IsStarted())
        return nullptr;
    plCollisionMaterial* material = plCollisionManager::GetMaterial(materialName);
    if (material == nullptr)
        material = plCollisionManager::CreateMaterial(materialName);
    if (material == nullptr)
        return nullptr;
    return plCollisionManager::CreateCollisionEntity(body, path, material);
}

// Takes the pointer by reference and nulls it even when the manager has stopped, so a second call
// does nothing.
void ovDestroyBodyCollisionEntity(plCollisionEntity*& entity)
{
    if (entity != nullptr && plCollisionManager::IsStarted())
        plCollisionManager::DestroyCollisionEntity(entity);
    entity = nullptr;
}

// Projectile.

ovPhysicalProjectileBase::ovPhysicalProjectileBase()
    : m_physicalLogic(new ovPhysicalProjectileLogic),
      m_collisionSphere(new plCollisionModelSphere(mlVector3DZero, c_collisionRadius)),
      m_collisionPath(new plCollisionModelPath(m_collisionSphere))
{
    // Both pointers name one object: the base works through m_logic, this class through the typed
    // pointer.
    m_logic = m_physicalLogic;
    m_physicalLogic->Place(GetPosition());
}

ovPhysicalProjectileBase::~ovPhysicalProjectileBase()
{
    // The entity goes first because it was created on the path, and the path on the sphere.
    ovDestroyBodyCollisionEntity(m_collisionEntity);
    delete m_collisionPath;
    delete m_collisionSphere;
}

bool ovPhysicalProjectileBase::Update(float dt)
{
    const bool flying = ovProjectileBase::Update(dt);
    if (m_collisionEntity != nullptr)
    {
        // Handles at most one event per update, and the result returned stays the base's.
        if (plCollisionEvent* event = m_collisionEntity->GetFirstEvent(-1))
            Collide(*event);
    }
    return flying;
}

void ovPhysicalProjectileBase::CreateCollisionData(const kswString&, ovProjectileCollisionHandler*) {}

void ovPhysicalProjectileBase::EnableCollision()
{
    // A second call keeps the existing entity; after a failed creation the pointer is null, so a
    // later call tries again.
    if (m_collisionEntity != nullptr)
        return;
    m_collisionEntity = ovCreateBodyCollisionEntity(&m_physicalLogic->GetBody(), m_collisionPath,
                                                    ovCollisionEntity::c_strAlienWeaponPhysicalProjectile);
    if (m_collisionEntity == nullptr)
        return;
    m_collisionEntity->SetTorqueAttenuation(c_torqueAttenuation);
    m_collisionEntity->SetVisible(true);
}

void ovPhysicalProjectileBase::DisableCollision()
{
    ovDestroyBodyCollisionEntity(m_collisionEntity);
}

void ovPhysicalProjectileBase::Collide(plCollisionEvent&) {}

// Bouncing handler.

void ovBouncingProjectileCollisionHandler::HandleWorldCollision_Internal(
    plxCollisionNode::WorldCollisionData* data)
{
    if (m_mode == Impact)
    {
        ovProjectileCollisionHandler::HandleWorldCollision_Internal(data);
        return;
    }
    if (m_mode != Bounce)
        return;
    if (m_logic != nullptr)
    {
        plPhysicsDynamicBody& body = m_logic->GetBody();
        const mlVector3D v = body.GetVelocity();
        const mlVector3D& n = data->m_normal;
        // Mirrors the velocity about a unit normal, then scales it: v = (3, 0, -4) on n = (0, 0,
        // 1) with coefficient 0.5 gives (1.5, 0, 2).
        body.SetVelocity((v - n * (2.0f * (n * v))) * m_bounceCoefficient);
    }
    if (m_bounceEffect == SmokePuff)
        ovStartBehaviour<ovParticleEmitterBehaviour_SmallCircleSmoke>(
            ovGraphicsEventsManager::EventType_SmallCircleSmoke, data->m_position, data->m_normal);
}
