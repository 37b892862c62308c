#pragma once
// Projectiles flown by a physical logic. ovPhysicalProjectileBase collides through a collision entity
// on the logic's own body (a sphere of 0.2 swept along its path) instead of a scene collision node;
// the contacts of a step reach Collide. ovBouncingProjectileCollisionHandler serves projectiles that
// keep the scene node: world contacts bounce the body, or are ordinary impacts, switchable at run time.

#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_ProjectileCollisionHandler.h"

class plCollisionEntity;
class plCollisionEvent;
class plCollisionModelPath;
class plCollisionModelSphere;
class plPhysicsKinematicParticle;

// A new entity for the body on the path, of the named material (made when the library has none of
// that name); null without a collision library or with its entity pool full.
plCollisionEntity* ovCreateBodyCollisionEntity(plPhysicsKinematicParticle* body, plCollisionModelPath* path,
                                               const kswString& materialName);
// Gives the entity back to the collision library (when it still runs) and clears the pointer.
void ovDestroyBodyCollisionEntity(plCollisionEntity*& entity);

class ovPhysicalProjectileBase : public ovProjectileBase
{
public:
    static constexpr float c_collisionRadius = 0.2f;
    static constexpr float c_torqueAttenuation = 0.5f;

    // The physical logic (also the base's logic), the sphere and its path; collision off.
    ovPhysicalProjectileBase();
    // The entity, the path and the sphere, then the base's parts.
    ~ovPhysicalProjectileBase() override;

    // The base's step; then the first contact of the step, if any, goes to Collide.
    bool Update(float dt) override;
    // No scene node and no handler.
    void CreateCollisionData(const kswString& collisionType, ovProjectileCollisionHandler* handler) override;
    // An "AlienWeaponPhysicalProjectile" entity on the body, visible, torque attenuation 0.5; nothing
    // when there is one already.
    void EnableCollision() override;
    // The entity destroyed, if any.
    void DisableCollision() override;
    // A contact of the step; nothing here.
    virtual void Collide(plCollisionEvent& event);

    ovPhysicalProjectileLogic* GetPhysicalLogic() const { return m_physicalLogic; }
    plCollisionEntity* GetCollisionEntity() const { return m_collisionEntity; }

protected:
    ovPhysicalProjectileLogic* m_physicalLogic;
    plCollisionEntity* m_collisionEntity = nullptr;
    plCollisionModelSphere* m_collisionSphere;
    plCollisionModelPath* m_collisionPath;
};

class ovBouncingProjectileCollisionHandler : public ovProjectileCollisionHandler
{
public:
    enum Mode : int32_t
    {
        Bounce = 0,
        Impact = 1,
    };
    enum BounceEffect : int32_t
    {
        None = 0,
        SmokePuff = 1,
    };

    // Ends the projectile on impact; bounces with 0.5 and no effect.
    ovBouncingProjectileCollisionHandler(ovProjectileBase* projectile, ovPhysicalProjectileLogic* logic)
        : ovProjectileCollisionHandler(projectile, true), m_logic(logic)
    {
    }

    // Bounce: the velocity mirrored about the normal and scaled by the coefficient, with a smoke puff
    // (graphics event 20) when asked for; Impact: the ordinary impact; any other mode: nothing.
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;

    void SetMode(Mode mode) { m_mode = mode; }
    void SetBounceCoefficient(float coefficient) { m_bounceCoefficient = coefficient; }
    void SetBounceEffect(BounceEffect effect) { m_bounceEffect = effect; }
    Mode GetMode() const { return m_mode; }
    float GetBounceCoefficient() const { return m_bounceCoefficient; }
    BounceEffect GetBounceEffect() const { return m_bounceEffect; }

private:
    Mode m_mode = Bounce;
    float m_bounceCoefficient = 0.5f;
    BounceEffect m_bounceEffect = None;
    ovPhysicalProjectileLogic* m_logic;
};
