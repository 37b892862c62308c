/*
 * Builds concrete weapon managers from two class templates and one class-making macro, so that a
 * new entry takes a single line. Make creates a manager for a weapon type, Startup prepares it,
 * and the creation overrides hand back newly allocated weapons and projectiles. The base start
 * always runs before a trail store is reserved, and the trail step exists only in managers given a
 * trail type. The macros sort the entries into two lists: those that declare their own weapon
 * creation step and those that use the template's.
 */
#pragma once
// One manager class per enemy and boss weapon type: each decides which weapon fills its pool and
// which projectile its store, gives its weapons their muzzle effect, traits or damage model, and the
// trailing ones reserve a trail per projectile when they start.

#include "game/core/OV_TypeInfo.h"
#include "game/enemyweapons/OV_DreppBazookaProjectile.h"
#include "game/enemyweapons/OV_EnemyProjectiles.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/enemyweapons/OV_FlameBallProjectile.h"
#include "game/enemyweapons/OV_KelortianBomb.h"
#include "game/enemyweapons/OV_MechAutoBlasterProjectile.h"
#include "game/enemyweapons/OV_MechAutoBlasterWeapon.h"
#include "game/enemyweapons/OV_MechSuperCannonProjectile.h"
#include "game/enemyweapons/OV_MechSuperCannonWeapon.h"
#include "game/enemyweapons/OV_VivizoreLaunchCannon.h"
#include "game/enemyweapons/OV_ZevodivivuGrenade.h"
#include "game/enemyweapons/OV_ZororExplosionProjectile.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayProjectile.h"
#include "game/enemyweapons/mutant/OV_MutantSpitEmber.h"
#include "game/enemyweapons/mutant/OV_MutantSpitProjectile.h"
#include "game/enemyweapons/mutant/OV_MutantWeapons.h"
#include "game/enemyweapons/dezev/OV_DezevCaronaProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectile.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectWeapon.h"
#include "game/enemyweapons/zazadi/OV_ZazadiBoltWeapon.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityWeapon.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponTrailManager.h"

#include <cstdint>
#include <type_traits>

// The forward declaration is enough because only a pointer to the type is used here.
class spTexture;

// The texture of the name in the current directory of the texture archive; null without one.
spTexture* ovEnemyWeaponTexture(const char* name);

// A projectile manager making Weapon and Projectile; with a trail type (0 to 5) its start reserves a
// store of that trail, one per projectile.
template <class Weapon, class Projectile, int32_t Trail = -1>
class ovEnemyProjectileWeaponManager : public ovProjectileWeaponManagerBase
{
public:
    // The type is only forwarded to the base. The weapons do not receive it from this class: they
    // are default constructed, and a gun such as ovCreamCornGun names its own type in its
    // constructor. The type registered with a manager therefore has to agree with the weapon class
    // chosen for it.
    explicit ovEnemyProjectileWeaponManager(ovWeaponSystem::WeaponType type) : ovProjectileWeaponManagerBase(type) {}

    // The trail store is sized from the same details that start the pool. With TrailType_Brainoid
    // and a projectile count of 12, the trail manager is asked for 12 trails of that type. Null
    // details are accepted by this step and ask for a store of 0, but the same pointer has already
    // gone to the base.
    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override
    {
        // The base start runs for every instantiation, with or without a trail. An override in a
        // derived manager has to keep this call or the base is never started.
        ovProjectileWeaponManagerBase::Startup(details);
        // The test is made at compile time. With the default of -1 the block is dropped from the
        // instantiation, so a manager without a trail never asks for the trail manager. Type 0 is
        // a real trail, which is why the test is >= 0 and not > 0.
        if constexpr (Trail >= 0)
        {
            // The trail manager may be absent. The reservation is then skipped and the start still
            // completes, so a trail is an optional addition to a working weapon.
            if (ovWeaponTrailManager* trails = ovWeaponTrailManager::Instance())
                trails->InitialiseTrailStore(Trail, details != nullptr ? details->m_projectileCount : 0);
        }
    }
    // Weapon must derive from ovWeaponBase and have a default constructor, or the instantiation
    // does not compile. The caller receives a raw pointer to a new object, and this class keeps no
    // copy of it.
    ovWeaponBase* WeaponCreationMethod() override { return new Weapon; }
    // The same terms hold for Projectile. Some projectile classes count their live objects to
    // decide when shared data is freed, as ovFlameBallProjectile does, so creating one here also
    // extends the life of that data. One projectile class may serve several managers:
    // ovFlameBreathProjectile is made for both howl weapons.
    ovProjectileBase* ProjectileCreationMethod() override { return new Projectile; }
};

// A melee manager making Weapon, each with a new Damage model (none for void).
template <class Weapon, class Damage>
class ovEnemyMeleeWeaponManager : public ovMeleeWeaponManagerBase
{
public:
    // Melee weapons launch nothing, so this template has no projectile argument, no trail and no
    // Startup of its own.
    explicit ovEnemyMeleeWeaponManager(ovWeaponSystem::WeaponType type) : ovMeleeWeaponManagerBase(type) {}

    // The damage model is attached here and not in the weapon's constructor, so the same weapon
    // class can be paired with another model by changing one template argument.
    // ovWeaponMulkoranManager, for example, takes ovConstantDamage where ovWeaponQueenMeleeManager
    // takes ovMeleeWeaponDamage.
    ovWeaponBase* WeaponCreationMethod() override
    {
        // The pointer keeps the concrete type, so SetDamage is looked up on Weapon itself and not
        // on the returned base type.
        auto* weapon = new Weapon;
        // This has to be if constexpr: new void is ill-formed, so with an ordinary if the void
        // case would not compile even though the branch never ran. ovWeaponLilZazadiMeleeManager
        // is the entry that passes void, and its weapon leaves here exactly as its constructor
        // made it.
        if constexpr (!std::is_void_v<Damage>)
            weapon->SetDamage(new Damage);
        // Each weapon gets a model of its own, so no two weapons made here share one.
        return weapon;
    }
};

// The base class comes last, as the variadic part, because its template arguments contain commas
// that the preprocessor would otherwise take as separate macro arguments. It is pasted twice, as
// the base and as the constructor's initialiser, so it must name a class constructible from a
// weapon type. Extra lands in the public section and must carry its own semicolon. Make gives
// every class the same plain function signature, which lets makers of different classes be held in
// one kind of function pointer; its caller receives a newly allocated manager.
#define OV_ENEMY_WEAPON_MANAGER_CLASS(Name, Extra, ...)                                                     \
    class Name : public __VA_ARGS__                                                                          \
    {                                                                                                        \
        SP_DECLARE_TYPE(Name)                                                                                \
                                                                                                             \
    public:                                                                                                  \
        OV_TYPE_RECORD(Name)                                                                                 \
        explicit Name(ovWeaponSystem::WeaponType type) : __VA_ARGS__(type) {}                                \
        static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new Name(type); }         \
        Extra                                                                                                \
    };

// The managers whose weapons get more than their class gives them: a muzzle effect or a shared block.
#define OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(Name, ...)                                                       \
    OV_ENEMY_WEAPON_MANAGER_CLASS(Name, ovWeaponBase* WeaponCreationMethod() override;, __VA_ARGS__)
// The empty second argument leaves Extra blank, so the class adds no members of its own and uses
// the template's creation methods unchanged.
#define OV_ENEMY_WEAPON_MANAGER(Name, ...) OV_ENEMY_WEAPON_MANAGER_CLASS(Name, , __VA_ARGS__)

// From here down to ovRuvazuvaLaserManager, each entry declares its own WeaponCreationMethod and
// needs a definition outside the class. The method is virtual, so leaving the definition out
// normally shows up as a link error. That definition replaces the template's version, so it has to
// create the weapon itself or call the template's method before adding anything. Moving an entry
// to the plain list below means removing its definition too. An entry with no third template
// argument has no trail.
OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(ovCreamCornWeaponManager,
                        ovEnemyProjectileWeaponManager<ovCreamCornGun, ovCreamCornGuyGunProjectile,
                                                        ovWeaponTrailManager::TrailType_CreamCorn>)
OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(ovDogPoopWeaponManager, ovEnemyProjectileWeaponManager<ovDogPoopGun, ovDogPoopGuyGunProjectile>)
OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(ovPlantGuyGunManager, ovEnemyProjectileWeaponManager<ovPlantGuyGun, ovPlantGuyGunProjectile>)
OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(ovZuduredGunManager, ovEnemyProjectileWeaponManager<ovZuduredGun, ovZuduredProjectile>)
OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(ovHoverDroidLaserManager,
                        ovEnemyProjectileWeaponManager<ovHoverDroidLaser, ovHoverDroidLaserProjectile>)
OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(ovDreppBazookaManager, ovEnemyProjectileWeaponManager<ovDreppBazooka, ovDreppBazookaProjectile>)
OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(ovBlueRiduriLaserManager,
                        ovEnemyProjectileWeaponManager<ovBlueRiduriLaser, ovBlueRiduriProjectile>)
OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(ovQueenHowlWeaponManager,
                        ovEnemyProjectileWeaponManager<ovQueenHowlWeapon, ovFlameBreathProjectile>)
OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(ovDezuzuzLaserManager, ovEnemyProjectileWeaponManager<ovDezuzuzLaser, ovDezuzuzBoltProjectile>)
OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(ovQueenTentacleWeaponManager,
                        ovEnemyProjectileWeaponManager<ovQueenTentacleWeapon, ovQueenTentacleProjectile>)
OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(ovRiduriLaserManager, ovEnemyProjectileWeaponManager<ovRiduriLaser, ovLaserBoltTwoProjectile>)
OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS(ovRuvazuvaLaserManager,
                        ovEnemyProjectileWeaponManager<ovRuvazuvaLaser, ovRuvazuvaLaserProjectile,
                                                        ovWeaponTrailManager::TrailType_RuvazuvaBolt>)

OV_ENEMY_WEAPON_MANAGER(ovEnthoranWeaponManager, ovEnemyProjectileWeaponManager<ovEnthoranGun, ovEnthoranProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovSharkGuyAreaEffectGunManager,
                        ovEnemyProjectileWeaponManager<ovSharkGuyAreaEffectGun, ovSharkGuyAreaEffectProjectile,
                                                        ovWeaponTrailManager::TrailType_SharkGuyAreaEffect>)
OV_ENEMY_WEAPON_MANAGER(ovBrainoidWeaponManager,
                        ovEnemyProjectileWeaponManager<ovBrainoidGun, ovBrainoidProjectile,
                                                        ovWeaponTrailManager::TrailType_Brainoid>)
OV_ENEMY_WEAPON_MANAGER(ovSmokeyGrenadeWeaponManager,
                        ovEnemyProjectileWeaponManager<ovSmokeyGrenadeWeapon, ovSmokeyGrenadeProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovBlackRottermiteFlameManager,
                        ovEnemyProjectileWeaponManager<ovBlackRottermiteFlame, ovFlameBallProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovSchnoovaBlasterManager,
                        ovEnemyProjectileWeaponManager<ovSchnoovaBlaster, ovShnoovaFlameProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovZevodivivuGrenadeManager,
                        ovEnemyProjectileWeaponManager<ovZevodivivuGrenade, ovGrenadeProjectile,
                                                        ovWeaponTrailManager::TrailType_ZevodivivuGrenade>)
OV_ENEMY_WEAPON_MANAGER(ovDezevGreenProjectileWeaponManager,
                        ovEnemyProjectileWeaponManager<ovDezevGreenProjectileWeapon, ovDezevGreenProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovDezevCaronaProjectileWeaponManager,
                        ovEnemyProjectileWeaponManager<ovDezevCaronaProjectileWeapon, ovDezevCaronaProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovDezevFireyProjectileWeaponManager,
                        ovEnemyProjectileWeaponManager<ovDezevFireyProjectileWeapon, ovDezevFireyProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovZazadiAreaEffectWeaponManager,
                        ovEnemyProjectileWeaponManager<ovZazadiAreaEffectWeapon, ovZazadiAreaEffectProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovZazadiElectricityWeaponManager,
                        ovEnemyProjectileWeaponManager<ovZazadiElectricityWeapon, ovZazadiElectricityProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovZazadiBoltWeaponManager,
                        ovEnemyProjectileWeaponManager<ovZazadiBoltWeapon, ovZazadiBoltProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovMutantSpitEmberWeaponManager,
                        ovEnemyProjectileWeaponManager<ovMutantSpitEmberWeapon, ovMutantSpitEmberProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovMutantSpitWeaponManager,
                        ovEnemyProjectileWeaponManager<ovMutantSpitWeapon, ovMutantSpitProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovMutantEyeRayWeaponManager,
                        ovEnemyProjectileWeaponManager<ovMutantEyeRayWeapon, ovMutantEyeRayProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovMinigunWeaponManager, ovEnemyProjectileWeaponManager<ovMinigunWeapon, ovMinigunProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovRottermiteHowlWeaponManager,
                        ovEnemyProjectileWeaponManager<ovRottermiteHowlWeapon, ovFlameBreathProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovVivizoreLaunchCannonManager,
                        ovEnemyProjectileWeaponManager<ovVivizoreLaunchCannonWeapon, ovVivizoreLaunchCannonProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovMechSuperCannonManager,
                        ovEnemyProjectileWeaponManager<ovMechSuperCannonWeapon, ovMechSuperCannonProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovMechAutoBlasterManager,
                        ovEnemyProjectileWeaponManager<ovMechAutoBlasterWeapon, ovMechAutoBlasterProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovKelortianBombManager, ovEnemyProjectileWeaponManager<ovKelortianBomb, ovKelortianBombProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovZororExplosionManager,
                        ovEnemyProjectileWeaponManager<ovZororExplosion, ovZororExplosionProjectile>)
OV_ENEMY_WEAPON_MANAGER(ovBlackRottermiteMeleeWeaponManager,
                        ovEnemyMeleeWeaponManager<ovBlackRottermiteMeleeWeapon, ovMeleeWeaponDamage>)
OV_ENEMY_WEAPON_MANAGER(ovWeaponLilZazadiMeleeManager, ovEnemyMeleeWeaponManager<ovLilZazadiMeleeWeapon, void>)
OV_ENEMY_WEAPON_MANAGER(ovWeaponQueenMeleeManager, ovEnemyMeleeWeaponManager<ovQueenMeleeWeapon, ovMeleeWeaponDamage>)
OV_ENEMY_WEAPON_MANAGER(ovWeaponVivizoreManager, ovEnemyMeleeWeaponManager<ovVivizoreMeleeWeapon, ovMeleeWeaponDamage>)
OV_ENEMY_WEAPON_MANAGER(ovWeaponMulkoranManager, ovEnemyMeleeWeaponManager<ovMulkoranMeleeWeapon, ovConstantDamage>)

#undef OV_ENEMY_WEAPON_MANAGER
#undef OV_ENEMY_WEAPON_MANAGER_WITH_EXTRAS
#undef OV_ENEMY_WEAPON_MANAGER_CLASS

class ovEnemyWeaponManagers
{
public:
    // The class is only a scope for a static function and holds no state, so creating an object of
    // it is ruled out at compile time.
    ovEnemyWeaponManagers() = delete;

    // Gives every enemy manager class of the weapon types its maker, and every enemy trail class its
    // maker; those registered already keep theirs. The weapon system's start-up calls it.
    static void RegisterClasses();
};
