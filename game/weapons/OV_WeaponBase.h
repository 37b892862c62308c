#pragma once
// A weapon is a pooled object a creature borrows from its type's manager for as long as it carries
// the gun. Firing takes two steps: the owner asks for the weapon's fire request (granted when the
// firing traits allow a shot and, for projectile weapons, a free projectile could be reserved), then
// fills it in and calls primary fire, whose shared step consumes the request, charges the clip and
// starts the muzzle effect before a projectile weapon launches its reserved projectile.

#include "game/weapons/OV_WeaponSystem.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovCreatureBase;
class ovMuzzleEffectBase;
class ovProjectileBase;
class ovWeaponBase;
class ovWeaponFireRequestBase;
class ovWeaponFiringTraitsBase;
class spSceneNode;

class ovWeaponFireRequestBase
{
public:
    // No firer, no target, target offset index -1, no projectile, all flags clear, identity
    // transform.
    explicit ovWeaponFireRequestBase(ovWeaponBase* owner) : m_owner(owner) {}
    virtual ~ovWeaponFireRequestBase() = default;
    ovWeaponFireRequestBase(const ovWeaponFireRequestBase&) = delete;
    ovWeaponFireRequestBase& operator=(const ovWeaponFireRequestBase&) = delete;

    virtual void SetFirer(ovCreatureBase* firer) { m_firer = firer; }
    virtual void SetTarget(ovCreatureBase* target) { m_target = target; }
    virtual void SetTargetOffsetIndex(int32_t index) { m_targetOffsetIndex = index; }
    virtual void SetActive(bool active) { m_active = active; }
    virtual void SetButtonUpFire(bool buttonUpFire) { m_buttonUpFire = buttonUpFire; }
    virtual ovCreatureBase* GetFirer() const { return m_firer; }
    virtual ovCreatureBase* GetTarget() const { return m_target; }
    virtual int32_t GetTargetOffsetIndex() const { return m_targetOffsetIndex; }
    virtual bool GetActive() const { return m_active; }
    virtual ovWeaponBase* GetOwner() const { return m_owner; }
    virtual bool GetButtonUpFire() const { return m_buttonUpFire; }
    // Nothing here.
    virtual void AdvanceToNextBarrel() {}
    // Inactive, no firer, no target, target offset index 0, button-up fire clear; a reserved
    // projectile goes free again and is forgotten (one in flight is only forgotten). The explicit
    // transform stays.
    virtual void Reset();
    virtual void SetProjectile(ovProjectileBase* projectile) { m_projectile = projectile; }
    virtual ovProjectileBase* GetProjectile() const { return m_projectile; }
    // Where a shot leaves: the explicit transform once one was given, otherwise the world place of
    // the owner weapon's node (the origin and identity without a node).
    virtual void GetPositionAndOrientation(mlVector3D& position, mlQuaternion& orientation);
    // Keeps the transform's rotation and translation and launches from them from now on.
    virtual void SetLocalToWorldTransform(const mlTransform& transform);

    bool HasExplicitTransform() const { return m_hasExplicitTransform; }

protected:
    ovWeaponBase* m_owner;
    ovCreatureBase* m_firer = nullptr;
    ovCreatureBase* m_target = nullptr;
    int32_t m_targetOffsetIndex = -1;
    ovProjectileBase* m_projectile = nullptr;
    bool m_buttonUpFire = false;
    bool m_active = false;
    bool m_hasExplicitTransform = false;
    mlTransform m_localToWorld;
};

// A barrel of a multi-barrel weapon, relative to the weapon node.
struct ovWeaponBarrel
{
    mlVector3D m_offset = mlVector3DZero;
    mlQuaternion m_orientation = mlQuaternionIdentity;
};

// A request that fires from its barrels in turn; the barrel advances before each shot, so a first
// shot of several barrels leaves barrel 1.
class ovWeaponFireRequestMultiBarrel : public ovWeaponFireRequestBase
{
public:
    // At least one barrel.
    ovWeaponFireRequestMultiBarrel(ovWeaponBase* owner, int32_t barrelCount);
    ~ovWeaponFireRequestMultiBarrel() override;

    void AdvanceToNextBarrel() override;
    // The current barrel placed in the weapon node's frame (the explicit transform is not used).
    void GetPositionAndOrientation(mlVector3D& position, mlQuaternion& orientation) override;

    // Barrel i (below the count) for the owner to fill in.
    ovWeaponBarrel& Barrel(int32_t i) { return m_barrels[i]; }
    int32_t GetBarrelCount() const { return m_barrelCount; }
    int32_t GetCurrentBarrel() const { return m_currentBarrel; }

private:
    int32_t m_barrelCount;
    ovWeaponBarrel* m_barrels;
    int32_t m_currentBarrel = 0;
};

// A weapon's flash at the muzzle: active for its duration from each shot.
class ovMuzzleEffectBase
{
public:
    ovMuzzleEffectBase(ovWeaponBase* owner, float duration)
        : m_duration(duration), m_elapsed(duration), m_owner(owner)
    {
    }
    virtual ~ovMuzzleEffectBase() = default;
    ovMuzzleEffectBase(const ovMuzzleEffectBase&) = delete;
    ovMuzzleEffectBase& operator=(const ovMuzzleEffectBase&) = delete;

    // A shot: elapsed 0, active.
    virtual void Initialise(ovWeaponFireRequestBase* request);
    virtual void Deinitialise() { m_active = false; }
    // Adds dt; past the duration it deinitialises.
    virtual void Update(float dt);
    virtual void Render() {}
    virtual void Cull() {}
    virtual void PreRender() {}
    virtual void PostRender() {}

    bool IsActive() const { return m_active; }
    float GetElapsed() const { return m_elapsed; }
    float GetDuration() const { return m_duration; }
    ovWeaponBase* GetOwner() const { return m_owner; }

protected:
    float m_duration;
    float m_elapsed;
    bool m_active = false;
    ovWeaponBase* m_owner;
};

class ovWeaponBase
{
public:
    // Level 0, not in use, without traits, muzzle effect, request or node.
    explicit ovWeaponBase(ovWeaponSystem::WeaponType type = ovWeaponSystem::c_noWeaponType)
        : m_weaponType(type)
    {
    }
    // Deletes the traits, the muzzle effect and the request.
    virtual ~ovWeaponBase();
    ovWeaponBase(const ovWeaponBase&) = delete;
    ovWeaponBase& operator=(const ovWeaponBase&) = delete;

    // Stores the level; any level but -1 points the traits at that level's record of the type's
    // manager (none for a level outside the manager's records, or without a manager).
    virtual void SetWeaponLevel(int32_t level);
    virtual void SetOwnerCreature(ovCreatureBase* creature) { m_ownerCreature = creature; }
    // Whether the weapon is lent out.
    virtual bool GetActive() const { return m_activeTime != -1.0f; }
    // Lent out (active time 0) or back in the pool (-1).
    virtual void SetActive(bool active) { m_activeTime = active ? 0.0f : -1.0f; }
    virtual void ResetFireRequest();
    // The request, active and with the owner as firer, or null when the traits forbid a shot.
    virtual ovWeaponFireRequestBase* GetFireRequest();
    // False here: a weapon that does not fire.
    virtual bool FireWeaponPrimary(ovWeaponFireRequestBase*) { return false; }
    virtual bool FireWeaponSecondary(ovWeaponFireRequestBase*) { return false; }
    // The muzzle effect, then the traits, then the active time.
    virtual void UpdateWeapon(float dt);
    // The muzzle effect's PreRender, Render and PostRender.
    virtual void Render();
    virtual void Cull();
    virtual void SetWeaponNode(spSceneNode* node) { m_weaponNode = node; }
    virtual void PlayFireSound(const mlVector3D&) {}
    virtual void WeaponCharge(float) {}
    // The shared step of every shot: null for an inactive request; otherwise consumes it, moves to
    // the next barrel, restarts the active time, charges the clip when the request fires on button
    // up, starts the muzzle effect and answers the weapon.
    virtual ovWeaponBase* BaseFireWeaponInternal(ovWeaponFireRequestBase* request);

    ovWeaponSystem::WeaponType GetWeaponType() const { return m_weaponType; }
    int32_t GetWeaponLevel() const { return m_weaponLevel; }
    ovCreatureBase* GetOwnerCreature() const { return m_ownerCreature; }
    float GetActiveTime() const { return m_activeTime; }
    spSceneNode* GetWeaponNode() const { return m_weaponNode; }
    ovWeaponFiringTraitsBase* GetFiringTraits() const { return m_firingTraits; }
    ovMuzzleEffectBase* GetMuzzleEffect() const { return m_muzzleEffect; }
    ovWeaponFireRequestBase* GetFireRequestObject() const { return m_fireRequest; }
    // Owned from now on; one set before is deleted.
    void SetMuzzleEffect(ovMuzzleEffectBase* effect);
    void SetFiringTraits(ovWeaponFiringTraitsBase* traits);

protected:
    ovCreatureBase* m_ownerCreature = nullptr;
    ovWeaponSystem::WeaponType m_weaponType;
    int32_t m_weaponLevel = 0;
    float m_activeTime = -1.0f;
    ovWeaponFiringTraitsBase* m_firingTraits = nullptr;
    ovMuzzleEffectBase* m_muzzleEffect = nullptr;
    ovWeaponFireRequestBase* m_fireRequest = nullptr;
    spSceneNode* m_weaponNode = nullptr;
};

// A weapon that launches projectiles from its manager's store.
class ovProjectileWeaponBase : public ovWeaponBase
{
public:
    // With a plain fire request of its own.
    explicit ovProjectileWeaponBase(ovWeaponSystem::WeaponType type);
    ~ovProjectileWeaponBase() override = default;

    // Also reserves a free projectile of the weapon's level (one the request held from an earlier
    // ask goes free); null (and the projectile left free) when none is free or the traits forbid a
    // shot.
    ovWeaponFireRequestBase* GetFireRequest() override;
    // The shared step, then launches the reserved projectile from the request's place; false for an
    // inactive request or one without a projectile.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
};
