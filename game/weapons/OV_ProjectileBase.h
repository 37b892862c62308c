#pragma once
// A projectile is anything a projectile weapon launches. The base assembles a trajectory logic, a
// visual and a damage model with a collision node and its handler, and drives them through a fixed
// life: free in its manager's store, reserved by a fire request, in flight, and cleaned up back into
// the store. Each level's record configures a projectile when it is taken from the store.

#include "game/weapons/OV_ImpactEffectBase.h"

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class hrSerialiser;
class ovProjectileCollisionHandler;
class ovProjectileLogicBase;
class ovProjectileLogicStaticData;
class ovProjectileWeaponManagerBase;
class ovWeaponBase;
class ovWeaponDamageBase;
class ovWeaponDamageStaticData;
class ovWeaponVisualBase;
class ovWeaponVisualStaticData;
class plxCollisionNode;

enum ovProjectileState : int32_t
{
    ovProjectileState_Free = 0,
    ovProjectileState_Reserved = 1,
    ovProjectileState_InFlight = 2,
};

// One projectile level's records: logic, visual and damage (each may be null), owned.
class ovWeaponProjectileStaticData
{
public:
    ovWeaponProjectileStaticData() = default;
    virtual ~ovWeaponProjectileStaticData();
    ovWeaponProjectileStaticData(const ovWeaponProjectileStaticData&) = delete;
    ovWeaponProjectileStaticData& operator=(const ovWeaponProjectileStaticData&) = delete;

    // The logic, visual and damage records in that order, each only when present; a record whose
    // own Serialise fails takes its defaults. False when any failed.
    virtual bool Serialise(hrSerialiser& s);

    ovWeaponVisualStaticData* m_visual = nullptr;
    ovProjectileLogicStaticData* m_logic = nullptr;
    ovWeaponDamageStaticData* m_damage = nullptr;
};

class ovProjectileBase
{
public:
    // The collision node's scene attribute that draws its volume.
    static constexpr uint32_t c_drawVolumeAttribute = 0x1;

    // Free, invisible, level 0, without parts.
    ovProjectileBase() = default;
    // Deletes the parts, the collision node and its handler.
    virtual ~ovProjectileBase();
    ovProjectileBase(const ovProjectileBase&) = delete;
    ovProjectileBase& operator=(const ovProjectileBase&) = delete;

    // Impacts; nothing here.
    virtual void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent&) {}
    virtual void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent&) {}
    // Launches the projectile for the weapon from the place: in flight, collision on, sound started.
    virtual void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation);
    // Back into the store: sound and collision off, free, no owner.
    virtual void Cleanup();
    // The visual at the logic's place, when there are both.
    virtual void Render();
    // Whether the projectile is seen; always here.
    virtual bool Cull() { return true; }
    // One step of the logic, the collision node and the sound; false when the flight is over.
    virtual bool Update(float dt);
    // The logic's Go, Stop and IsActive; the projectile must have a logic.
    virtual void StartLogic();
    virtual void StopLogic();
    virtual bool IsLogicActive();
    // Sounds; nothing here.
    virtual void TriggerSound(const mlVector3D&) {}
    virtual void UpdateSoundPosition(const mlVector3D&) {}
    virtual void ReleaseSound() {}
    virtual void TriggerWorldImpactSound(const ovImpactEffectBase::ImpactEvent&) {}
    virtual void TriggerCreatureImpactSound(const ovImpactEffectBase::ImpactEvent&) {}
    // Makes the collision node of the class with centre zero and radius 0.1, with the handler (a
    // new one that ends the projectile on impact when null, owned either way), under the weapons
    // partition, registered as "ProjectileBase". A node made before is removed first.
    virtual void CreateCollisionData(const kswString& collisionType,
                                     ovProjectileCollisionHandler* handler = nullptr);
    virtual void EnableCollision();
    virtual void DisableCollision();
    // Refits a sphere to the visual (never a box, nor a node whose radius is 0) and places the node
    // at the logic's place; nothing without a node or a logic.
    virtual void UpdateCollisionPositionAndOrientation();
    // A new record set of this projectile's parts (a missing part leaves its record null); the
    // caller owns it.
    virtual ovWeaponProjectileStaticData* GetStaticDataStruct();
    // Points the parts at one level's records (records that are null leave their part as it was) and
    // fits a sphere node to the visual.
    virtual void ConstructFromStaticData(ovWeaponProjectileStaticData* data);

    ovProjectileState GetState() const { return m_state; }
    void SetState(ovProjectileState state) { m_state = state; }
    // Reserved for a shot of the weapon, which it remembers.
    void Reserve(ovWeaponBase* weapon)
    {
        m_state = ovProjectileState_Reserved;
        m_reservingWeapon = weapon;
    }
    // A reserved projectile goes free again.
    void Release()
    {
        m_state = ovProjectileState_Free;
        m_reservingWeapon = nullptr;
    }
    // The weapon whose fire request holds the projectile reserved, or null.
    ovWeaponBase* GetReservingWeapon() const { return m_reservingWeapon; }
    bool GetVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    ovWeaponBase* GetOwnerWeapon() const { return m_ownerWeapon; }
    ovWeaponDamageBase* GetWeaponDamage() const { return m_damage; }
    int32_t GetProjectileLevel() const { return m_projectileLevel; }
    void SetProjectileLevel(int32_t level) { m_projectileLevel = level; }
    // The logic's place; the origin and identity without a logic.
    mlVector3D GetPosition() const;
    mlQuaternion GetOrientation() const;
    // Into the logic when there is one; the collision node follows either way.
    void SetPosition(const mlVector3D& position);
    void SetOrientation(const mlQuaternion& orientation);
    // Moves the collision node to its place as a jump, not a sweep (only when it is in the scene).
    void Teleport();
    void TriggerWorldImpactEffect(const ovImpactEffectBase::ImpactEvent& event);
    void TriggerCreatureImpactEffect(const ovImpactEffectBase::ImpactEvent& event);

    plxCollisionNode* GetCollisionNode() const { return m_collisionNode; }
    ovProjectileCollisionHandler* GetCollisionHandler() const { return m_collisionHandler; }
    const mlVector3D& GetCollisionOffset() const { return m_collisionOffset; }
    ovProjectileLogicBase* GetLogic() const { return m_logic; }
    ovWeaponVisualBase* GetVisual() const { return m_visual; }

protected:
    // A sphere node refitted to the visual: the offset and the scale from the visual's radius.
    void FitCollisionSphere();
    // Attribute bit 0 of the node from the configuration's m_renderNonSceneCollision.
    void ApplyDrawVolumeAttribute();

    int32_t m_projectileLevel = 0;
    ovWeaponBase* m_ownerWeapon = nullptr;
    bool m_visible = false;
    ovProjectileState m_state = ovProjectileState_Free;
    plxCollisionNode* m_collisionNode = nullptr;
    ovProjectileCollisionHandler* m_collisionHandler = nullptr;
    mlVector3D m_collisionOffset = mlVector3DZero;
    ovWeaponDamageBase* m_damage = nullptr;
    ovProjectileLogicBase* m_logic = nullptr;
    ovWeaponVisualBase* m_visual = nullptr;
    ovWeaponBase* m_reservingWeapon = nullptr;
};

// A manager's fixed pool of projectiles, made at level start.
class ovWeaponProjectileStore
{
public:
    // count projectiles from the manager's ProjectileCreationMethod (none below 1).
    ovWeaponProjectileStore(int32_t count, ovProjectileWeaponManagerBase* manager);
    ~ovWeaponProjectileStore();
    ovWeaponProjectileStore(const ovWeaponProjectileStore&) = delete;
    ovWeaponProjectileStore& operator=(const ovWeaponProjectileStore&) = delete;

    // The first free projectile in array order, or null.
    ovProjectileBase* GetProjectile() const;
    // The first in flight, or null.
    ovProjectileBase* GetFirstActiveProjectile() const;
    // The first in flight after p in array order (p found by identity, so a projectile cleaned up
    // during a walk still leads on), or null.
    ovProjectileBase* GetNextActiveProjectile(const ovProjectileBase* p) const;
    // Reserved and in flight.
    int32_t GetActiveCount() const;
    int32_t GetProjectileCount() const { return m_count; }
    ovProjectileBase* GetProjectileAtIndex(int32_t i) const { return m_projectiles[i]; }

private:
    int32_t m_count;
    ovProjectileBase** m_projectiles;
};
