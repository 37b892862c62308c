#pragma once
// The enemies' and bosses' weapons: thin projectile or melee weapons of their type. Most fire through
// the shared step only; the creature guns then throw out a cartridge, the Ruvazuva laser also a ribbon
// ring, the exploding Zoror an explosion at its firer, the Queen's tentacle re-aims its shot, and the
// Drepp bazooka shows a glow while its owner charges. Weapons whose own class is not built yet are
// plain weapons of their type under their own name.

#include "game/enemyweapons/OV_CartridgeEffectBase.h"
#include "game/enemyweapons/zazadi/OV_LilZazadiMeleeWeapon.h"
#include "game/weapons/OV_MeleeWeaponBase.h"
#include "game/weapons/OV_WeaponBase.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

// How a gun throws its cartridge: a direction drawn in the gun's frame, mostly up (local Z) and a
// little back, or along local Y to either side, at a drawn speed.
struct ovCartridgeEjection
{
    float m_yLow;
    float m_yHigh;
    float m_speedLow;
    float m_speedHigh;
    bool m_sideways;
};

extern const ovCartridgeEffectBase::EffectParameters c_CreamCornCartridge;
extern const ovCartridgeEffectBase::EffectParameters c_DogPoopCartridge;
extern const ovCartridgeEffectBase::EffectParameters c_PlantGuyCartridge;
extern const ovCartridgeEffectBase::EffectParameters c_BlueRiduriCartridge;
extern const ovCartridgeEffectBase::EffectParameters c_DezuzuzCartridge;
extern const ovCartridgeEffectBase::EffectParameters c_riduriCartridge;
extern const ovCartridgeEffectBase::EffectParameters c_ruvazuvaCartridge;

// A value in [low, high] from one draw of the game's random source (low without one).
float ovEnemyWeaponDraw(float low, float high);

// The cartridge of a shot from the request's muzzle: draws z (0.8 to 1), y, x (-0.4 to -0.3), then the
// speed (sideways: y in -0.01 to 0.01, then the speed), and throws it onto the ground plane below the
// muzzle. The draws are made even when no cartridge is free.
void ovEjectCartridge(ovWeaponFireRequestBase* request, const ovCartridgeEjection& ejection,
                      const ovCartridgeEffectBase::EffectParameters& parameters);

// A gun that throws a cartridge after each shot the shared step fired.
class ovCartridgeGunBase : public ovProjectileWeaponBase
{
public:
    static constexpr ovCartridgeEjection c_upwards = {-0.3f, 0.3f, 4.0f, 6.0f, false};

    // The base's fire, then the cartridge; false (and no cartridge) when the base refused.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;

protected:
    ovCartridgeGunBase(ovWeaponSystem::WeaponType type, const ovCartridgeEjection& ejection,
                       const ovCartridgeEffectBase::EffectParameters& parameters)
        : ovProjectileWeaponBase(type), m_ejection(ejection), m_parameters(parameters)
    {
    }

private:
    const ovCartridgeEjection& m_ejection;
    const ovCartridgeEffectBase::EffectParameters& m_parameters;
};

class ovCreamCornGun : public ovCartridgeGunBase
{
public:
    ovCreamCornGun()
        : ovCartridgeGunBase(ovWeaponSystem::WeaponType_CreamCornGun, c_upwards, c_CreamCornCartridge)
    {
    }
};

class ovDogPoopGun : public ovCartridgeGunBase
{
public:
    ovDogPoopGun() : ovCartridgeGunBase(ovWeaponSystem::WeaponType_DogPoopGun, c_upwards, c_DogPoopCartridge) {}
};

class ovPlantGuyGun : public ovCartridgeGunBase
{
public:
    ovPlantGuyGun() : ovCartridgeGunBase(ovWeaponSystem::WeaponType_PlantGuyGun, c_upwards, c_PlantGuyCartridge)
    {
    }
};

class ovBlueRiduriLaser : public ovCartridgeGunBase
{
public:
    ovBlueRiduriLaser()
        : ovCartridgeGunBase(ovWeaponSystem::WeaponType_BlueRiduriLaser, c_upwards, c_BlueRiduriCartridge)
    {
    }
};

class ovRiduriLaser : public ovCartridgeGunBase
{
public:
    ovRiduriLaser() : ovCartridgeGunBase(ovWeaponSystem::WeaponType_RiduriLaser, c_upwards, c_riduriCartridge) {}
};

// Its cartridge leaves along the gun's Y axis, to one side or the other.
class ovDezuzuzLaser : public ovCartridgeGunBase
{
public:
    static constexpr ovCartridgeEjection c_sideways = {-0.01f, 0.01f, 4.0f, 6.0f, true};

    ovDezuzuzLaser() : ovCartridgeGunBase(ovWeaponSystem::WeaponType_DezuzuzGunfire, c_sideways, c_DezuzuzCartridge)
    {
    }
};

// A wider, faster cartridge and a ribbon ring that drifts back from the muzzle.
class ovRuvazuvaLaser : public ovCartridgeGunBase
{
public:
    static constexpr ovCartridgeEjection c_ejection = {-0.9f, 0.9f, 8.0f, 10.0f, false};

    // Counted: the last Ruvazuva laser alive frees the shared ribbon block.
    ovRuvazuvaLaser();
    ~ovRuvazuvaLaser() override;

    // The cartridge gun's fire, then the ribbon ring at the muzzle.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;

    // Shared by every Ruvazuva laser; built by the manager when null.
    static ovGenericInterfaceReduced_RenderStateBlock* m_ribbonStateBlock;
    static int32_t GetLiveCount() { return s_liveCount; }

private:
    static int32_t s_liveCount;
};

// The exploding Zoror: an explosion sparkle at its firer after each shot.
class ovZororExplosion : public ovProjectileWeaponBase
{
public:
    static constexpr int32_t c_sparkleType = 15;
    static constexpr float c_sparkleScale = 0.6f;

    ovZororExplosion() : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_OtassiExplosion) {}
    // The base's fire, then the explosion at the firer; no firer, no explosion.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
};

// Re-aims each shot 20 ahead of the muzzle and a little up.
class ovQueenTentacleWeapon : public ovProjectileWeaponBase
{
public:
    // With traits that always allow a shot.
    ovQueenTentacleWeapon();
    // The shared step; then the request's projectile launched towards the aim point and taken off the
    // request. False when the step refused or the request held no projectile.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;

    // The aim point of a shot from the place.
    static mlVector3D AimPoint(const mlVector3D& position, const mlQuaternion& orientation);
};

// A glow at the muzzle while the owner charges, and charge particles at the start of each charge.
class ovDreppBazooka : public ovProjectileWeaponBase
{
public:
    static constexpr float c_notCharging = -1.0f;

    // Counted: the last bazooka alive frees the shared charge block.
    ovDreppBazooka();
    ~ovDreppBazooka() override;

    // A new charge (none running) starts the charge particles at the weapon node; the charge is kept.
    void WeaponCharge(float charge) override;
    // Not charging any more, then the base's fire.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
    // The base's, then while charging a flickering sprite at the weapon node.
    void Render() override;

    // The sprite's size at the charge for a draw r in [0, 1].
    static float ChargeSpriteSize(float charge, float r) { return (0.9f + 0.2f * r) * 0.5f * (1.0f - charge); }
    float GetCharge() const { return m_charge; }

    // Shared by every bazooka; built by the manager when null.
    static ovGenericInterfaceReduced_RenderStateBlock* m_chargeStateBlock;
    static int32_t GetLiveCount() { return s_liveCount; }

private:
    float m_charge = c_notCharging;

    static int32_t s_liveCount;
};

// Guns that fire through the shared step only.
#define OV_PLAIN_ENEMY_GUN(Name, Type)                                                                       \
    class Name : public ovProjectileWeaponBase                                                               \
    {                                                                                                        \
    public:                                                                                                  \
        Name() : ovProjectileWeaponBase(ovWeaponSystem::Type) {}                                             \
    };

OV_PLAIN_ENEMY_GUN(ovEnthoranGun, WeaponType_EnthoranGun)
OV_PLAIN_ENEMY_GUN(ovSharkGuyAreaEffectGun, WeaponType_SharkGuyAreaEffect)
OV_PLAIN_ENEMY_GUN(ovBrainoidGun, WeaponType_BrainoidGun)
OV_PLAIN_ENEMY_GUN(ovSmokeyGrenadeWeapon, WeaponType_SmokeyGrenade)
OV_PLAIN_ENEMY_GUN(ovBlackRottermiteFlame, WeaponType_BlackRottermiteFlame)
OV_PLAIN_ENEMY_GUN(ovZuduredGun, WeaponType_ZuduredGun)
OV_PLAIN_ENEMY_GUN(ovHoverDroidLaser, WeaponType_HoverDroidLaser)
OV_PLAIN_ENEMY_GUN(ovSchnoovaBlaster, WeaponType_SchnoovaBlaster)
OV_PLAIN_ENEMY_GUN(ovMinigunWeapon, WeaponType_Minigun)
OV_PLAIN_ENEMY_GUN(ovRottermiteHowlWeapon, WeaponType_RottermiteHowl)

#undef OV_PLAIN_ENEMY_GUN

// The Queen's howl: traits that always allow a shot.
class ovQueenHowlWeapon : public ovProjectileWeaponBase
{
public:
    ovQueenHowlWeapon();
};

// Melee weapons: the manager gives each its damage model.
#define OV_ENEMY_MELEE_WEAPON(Name, Type)                                                                    \
    class Name : public ovMeleeWeaponBase                                                                    \
    {                                                                                                        \
    public:                                                                                                  \
        Name() : ovMeleeWeaponBase(ovWeaponSystem::Type) {}                                                  \
    };

OV_ENEMY_MELEE_WEAPON(ovBlackRottermiteMeleeWeapon, WeaponType_BlackRottermiteMelee)
OV_ENEMY_MELEE_WEAPON(ovQueenMeleeWeapon, WeaponType_QueenMelee)
OV_ENEMY_MELEE_WEAPON(ovVivizoreMeleeWeapon, WeaponType_Vivizore)
OV_ENEMY_MELEE_WEAPON(ovMulkoranMeleeWeapon, WeaponType_MulkoranClub)

#undef OV_ENEMY_MELEE_WEAPON

