#pragma once
// The actor side of a creature's gun or claw: an actor weapon binds a pooled weapon of the weapon
// system to the muzzle node of the actor's model, aims that node, caches the weapon's fire request
// and fires; a melee weapon binds a melee weapon to a node; an actor target holds the target controls
// through which the creature's AI tells the actor what each attack aims at. The actor builds them from
// its records, takes the weapons when it is attached to its creature and gives them back when
// released.

#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovActorBase;
class ovCreatureBase;
class ovWeaponBase;
class ovWeaponFireRequestBase;
class spSceneNode;

struct ovActorWeaponStaticData
{
    ovActorBase* m_actor;
    ovWeaponSystem::WeaponType m_weaponType;
    const kswString* m_muzzleName;
    // Above 0: the muzzle points at most this far (radians) from the actor's facing.
    float m_facingLimit;
};

struct ovActorMeleeWeaponStaticData
{
    ovActorBase* m_actor;
    ovWeaponSystem::WeaponType m_weaponType;
    const kswString* m_nodeName;
};

class ovActorWeapon
{
public:
    // An aim point equal to this in x, y and z shoots straight: the muzzle keeps its rest rotation.
    static const mlVector3D c_ShootStraight;

    // Finds the muzzle in the actor's animation actor; a missing one is fatal, naming the node and
    // the prototype.
    explicit ovActorWeapon(const ovActorWeaponStaticData* staticData);
    // Releases the weapon as Uninitialise does.
    virtual ~ovActorWeapon();
    ovActorWeapon(const ovActorWeapon&) = delete;
    ovActorWeapon& operator=(const ovActorWeapon&) = delete;

    // Turns the muzzle to the aim point (or back to rest), keeps it within the facing limit, fires
    // and forgets the request. True.
    virtual bool Fire();
    // The weapon's charge-up at the fraction; nothing without a weapon.
    virtual void Charge(float fraction);

    // Borrows a weapon of the record's type for the owner; none when the type has no manager. Fatal
    // when the manager has no free weapon.
    void Initialise(ovCreatureBase* owner);
    // Gives the weapon back; nothing when not initialised.
    void Uninitialise();
    // Obtains the weapon's fire request when none is cached, refreshing the aim point from the aim
    // control; a refusal is counted and logged.
    void CacheFireRequest();
    bool IsReadyToFire() const { return m_fireRequest != nullptr; }
    spSceneNode* GetMuzzle() const { return m_muzzle; }
    ovActorInterestPointInfo2Wrapper* GetAimControl() const { return m_aimControl; }
    ovActorInterestPointInfo2& GetAimInterest() { return m_aimInterest; }

    bool IsInitialised() const { return m_initialised; }
    ovWeaponBase* GetWeapon() const { return m_weapon; }
    ovWeaponFireRequestBase* GetCachedFireRequest() const { return m_fireRequest; }
    const mlVector3D& GetAimPoint() const { return m_aimPoint; }
    const mlQuaternion& GetRestOrientation() const { return m_restOrientation; }
    int32_t GetFireRequestFailures() const { return m_fireRequestFailures; }
    const ovActorWeaponStaticData* GetStaticData() const { return m_staticData; }

protected:
    // The muzzle turned to the aim point, or back to rest for a straight shot.
    void AimMuzzle();
    // The facing limit, then the shot.
    void ConstrainAndShoot();

private:
    const ovActorWeaponStaticData* m_staticData;
    bool m_initialised = false;
    ovWeaponBase* m_weapon = nullptr;
    ovWeaponFireRequestBase* m_fireRequest = nullptr;
    mlVector3D m_aimPoint{0.0f, 0.0f, 0.0f};
    spSceneNode* m_muzzle = nullptr;
    mlQuaternion m_restOrientation = mlQuaternionIdentity;
    ovActorInterestPointInfo2 m_aimInterest;
    ovActorInterestPointInfo2Wrapper* m_aimControl = nullptr;
    int32_t m_fireRequestFailures = 0;
};

// Fires along the muzzle as it is (the facing limit still applies).
class ovActorWeaponNoReAim : public ovActorWeapon
{
public:
    using ovActorWeapon::ovActorWeapon;
    bool Fire() override;
};

// The attack turns the muzzle itself.
class ovActorWeaponExplicitAim : public ovActorWeaponNoReAim
{
public:
    using ovActorWeaponNoReAim::ovActorWeaponNoReAim;
    // The muzzle faces the point, up along +Z.
    void Aim(const mlVector3D& point);
    // The muzzle turned further about its own axes.
    void Rotate(const mlQuaternion& rotation);
};

// Fire starts a burst that Update fires frame by frame while its hold time lasts.
class ovActorWeaponHoldTrigger : public ovActorWeapon
{
public:
    static constexpr float c_defaultHoldTime = 0.1f;

    using ovActorWeapon::ovActorWeapon;
    // With a hold time of 0 one shot now; otherwise the burst starts.
    bool Fire() override;
    void SetHoldTriggerTime(float seconds) { m_holdTime = seconds; }
    // Every frame: while time is left, one shot each frame a fire request can be had.
    void Update(float dt);

    float GetHoldTime() const { return m_holdTime; }
    float GetTimeLeft() const { return m_timeLeft; }

private:
    float m_holdTime = c_defaultHoldTime;
    float m_timeLeft = 0.0f;
};

class ovActorMeleeWeapon
{
public:
    // Finds the node like the actor weapon; a missing one is fatal.
    explicit ovActorMeleeWeapon(const ovActorMeleeWeaponStaticData* staticData);
    virtual ~ovActorMeleeWeapon();
    ovActorMeleeWeapon(const ovActorMeleeWeapon&) = delete;
    ovActorMeleeWeapon& operator=(const ovActorMeleeWeapon&) = delete;

    void Initialise(ovCreatureBase* owner);
    void Uninitialise();

    const ovActorMeleeWeaponStaticData* m_staticData;
    bool m_initialised = false;
    ovWeaponBase* m_weapon = nullptr;
    spSceneNode* m_node = nullptr;
};

// The target controls of an actor's attacks: control i aims attack i.
class ovActorTarget
{
public:
    // Fatal for a count below 1.
    explicit ovActorTarget(int count);
    ~ovActorTarget();
    ovActorTarget(const ovActorTarget&) = delete;
    ovActorTarget& operator=(const ovActorTarget&) = delete;

    // Control 0 for an index outside the count.
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int index);
    // The destination takes the interest of target i.
    void CopyTargetInto(int index, ovActorInterestPointInfo2Wrapper* destination);
    int GetCount() const { return m_count; }
    ovActorInterestPointInfo2& GetTarget(int index) { return m_targets[Index(index)]; }

private:
    int Index(int index) const { return index >= 0 && index < m_count ? index : 0; }

    int32_t m_count;
    ovActorInterestPointInfo2* m_targets;
    ovActorInterestPointInfo2Wrapper** m_controls;
};
