#pragma once
// The Zivuvod brothers' short gun (weapon type 31): volleys of three projectiles that fly as one group.
// At first the two outer ones twirl about the middle one's line; once the gun is switched to its
// spread pattern they fan out sideways into a flat formation. The projectiles have no motion of their
// own: each step the group's logic computes the three places and writes them into the projectiles.

#include "game/core/OV_TypeInfo.h"
#include "game/enemyweapons/OV_EnemyMuzzleFlares.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovProjectileBase;

// Index 0 the middle projectile, 1 and 2 the outer ones.
class ovProjectileGroupLogicBase
{
public:
    static constexpr int32_t c_count = 3;

    ovProjectileGroupLogicBase() = default;
    virtual ~ovProjectileGroupLogicBase() = default;
    ovProjectileGroupLogicBase(const ovProjectileGroupLogicBase&) = delete;
    ovProjectileGroupLogicBase& operator=(const ovProjectileGroupLogicBase&) = delete;

    // The places of the projectiles held in the first three slots; the time back to 0.
    virtual void Initialise(ovProjectileBase* const* projectiles);
    virtual void Update(float dt) = 0;
    // The places into the projectiles of the first three slots that are still in flight.
    virtual void Apply(ovProjectileBase* const* projectiles);

    mlVector3D m_positions[c_count] = {};
    mlQuaternion m_orientations[c_count] = {mlQuaternionIdentity, mlQuaternionIdentity, mlQuaternionIdentity};
    float m_elapsed = 0.0f;
};

// The outer ones fan out sideways to 1.8 by 0.8 s, falling back by up to 0.5, at 12 units a second.
class ovProjectileGroupLogic_LimitedSpread : public ovProjectileGroupLogicBase
{
public:
    static constexpr float c_speed = 12.0f;
    static constexpr float c_widest = 1.8f;
    static constexpr float c_spreadTime = 0.8f;
    static constexpr float c_fallBack = 0.5f;

    void Update(float dt) override;
    // The sideways spread at the elapsed time.
    static float Spread(float elapsed);
};

// The outer ones circle the middle one's line at radius 0.2, 500 degrees a second, half a unit behind
// it, at 14 units a second.
class ovProjectileGroupLogic_Twirl : public ovProjectileGroupLogicBase
{
public:
    static constexpr float c_speed = 14.0f;
    static constexpr float c_radius = 0.2f;
    static constexpr float c_degreesPerSecond = 500.0f;
    static constexpr float c_behind = 0.5f;

    void Update(float dt) override;
};

class ovProjectileGroup
{
public:
    static constexpr int32_t c_slotCount = 5;

    enum State : int32_t
    {
        State_Free = 0,
        State_Taken = 1,
        State_Flying = 2,
    };

    // Both logics, the twirl current; free and empty.
    ovProjectileGroup();
    ~ovProjectileGroup();
    ovProjectileGroup(const ovProjectileGroup&) = delete;
    ovProjectileGroup& operator=(const ovProjectileGroup&) = delete;

    // While flying: the logic's step and places, then every projectile no longer in flight leaves its
    // slot; with none left the group is free.
    void Update(float dt);
    // Into the first empty slot; false when all are full.
    bool Add(ovProjectileBase* projectile);
    // Empty and free, the logic kept.
    void Clear();

    ovProjectileGroupLogic_LimitedSpread* m_spreadLogic;
    ovProjectileGroupLogic_Twirl* m_twirlLogic;
    ovProjectileBase* m_projectiles[c_slotCount] = {};
    int32_t m_state = State_Free;
    ovProjectileGroupLogicBase* m_logic;
};

// A request carrying the three projectiles a volley reserved.
class ovWeaponFireRequestMultiProjectile : public ovWeaponFireRequestBase
{
public:
    static constexpr int32_t c_count = 3;

    explicit ovWeaponFireRequestMultiProjectile(ovWeaponBase* owner) : ovWeaponFireRequestBase(owner) {}

    // Also frees the projectiles the request still holds reserved.
    void Reset() override;
    void ClearProjectiles();
    // Those of its projectiles still reserved for the owner go free; the slots are cleared.
    void ReleaseProjectiles();

    ovProjectileBase* m_projectiles[c_count] = {};
};

// The second flare is placed ahead of the muzzle.
class ovZivuvodShortGunFlare : public ovDogPoopLaserMuzzleFlare
{
public:
    using ovDogPoopLaserMuzzleFlare::ovDogPoopLaserMuzzleFlare;
    void PlaceAt(const mlVector3D& position) { m_position = position; }
};

class ovZivuvodShortGunManager;

class ovZivuvodShortGun : public ovWeaponBase
{
public:
    // The second flare owned; the first is the base's muzzle effect. Its projectiles and groups come
    // from the manager (none: it never fires).
    explicit ovZivuvodShortGun(ovZivuvodShortGunManager* manager = nullptr);
    ~ovZivuvodShortGun() override;

    // The request with three projectiles reserved (fewer when fewer are free), active, fired by the
    // owner; projectiles an unfired request held go free first. Null without a request or when the
    // traits forbid a shot.
    ovWeaponFireRequestBase* GetFireRequest() override;
    // A volley from the muzzle in the first free group; with an empty slot or no free group nothing
    // flies and the request's projectiles go free (false).
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
    void UpdateWeapon(float dt) override;
    void Render() override;
    void Cull() override;

    ovWeaponFireRequestMultiProjectile* GetMultiRequest() const
    {
        return static_cast<ovWeaponFireRequestMultiProjectile*>(m_fireRequest);
    }
    void SetSecondFlare(ovZivuvodShortGunFlare* flare);
    ovZivuvodShortGunFlare* GetSecondFlare() const { return m_secondFlare; }

private:
    ovZivuvodShortGunManager* m_manager;
    ovZivuvodShortGunFlare* m_secondFlare = nullptr;
};

class ovZivuvodShortGunManager : public ovProjectileWeaponManagerBase
{
    SP_DECLARE_TYPE(ovZivuvodShortGunManager)

public:
    OV_TYPE_RECORD(ovZivuvodShortGunManager)
    static constexpr int32_t c_groupCount = 12;

    explicit ovZivuvodShortGunManager(ovWeaponSystem::WeaponType type) : ovProjectileWeaponManagerBase(type) {}
    ~ovZivuvodShortGunManager() override = default;
    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new ovZivuvodShortGunManager(type); }

    // The base's start, then the trails' textures taken from the gun's folder (a volley asks for them by
    // name while the game runs).
    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override;
    // A short gun with its multi-projectile request and both flares.
    ovWeaponBase* WeaponCreationMethod() override;
    ovProjectileBase* ProjectileCreationMethod() override;
    // The weapons and projectiles, then each group.
    void UpdateWeapons(float dt) override;

    // Every group of the started manager emptied, freed and spreading from now on; nothing without one.
    static void UseSpreadLogic();
    // The first free group, or null.
    ovProjectileGroup* FindFreeGroup();
    ovProjectileGroup& GetGroup(int32_t i) { return m_groups[i]; }
    // The started manager of type 31, or null.
    static ovZivuvodShortGunManager* Instance();

private:
    ovProjectileGroup m_groups[c_groupCount];
};
