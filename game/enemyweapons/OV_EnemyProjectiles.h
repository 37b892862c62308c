#pragma once
// The enemy weapons' projectiles and trails. Until its own class is built, each enemy projectile is
// a simple alien bolt under its own name (straight flight, a sprite, constant damage, an
// "AlienWeaponEntity" collision node), and each enemy trail kind a plain sprite trail under its own
// name; the classes' own work replaces them one by one.

#include "game/enemyweapons/OV_EnemyBoltsAndLasers.h"
#include "game/enemyweapons/OV_EnemyGunBolts.h"
#include "game/enemyweapons/OV_EnemyLaserBolts.h"
#include "game/enemyweapons/OV_EnemySpriteTrails.h"
#include "game/enemyweapons/OV_FlameBreathProjectile.h"
#include "game/enemyweapons/OV_QueenTentacleProjectile.h"
#include "game/enemyweapons/OV_RuvazuvaLaserProjectile.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponTrailManager.h"

class ovSimpleAlienProjectile : public ovProjectileBase
{
public:
    // Straight logic, sprite visual, constant damage; its collision node made, collision off.
    ovSimpleAlienProjectile();
    ~ovSimpleAlienProjectile() override = default;
};

#define OV_SIMPLE_ALIEN_PROJECTILE(Name)                                                                    \
    class Name : public ovSimpleAlienProjectile                                                              \
    {                                                                                                        \
    };

OV_SIMPLE_ALIEN_PROJECTILE(ovSharkGuyAreaEffectProjectile)
OV_SIMPLE_ALIEN_PROJECTILE(ovSmokeyGrenadeProjectile)
OV_SIMPLE_ALIEN_PROJECTILE(ovFlameBallProjectile)
OV_SIMPLE_ALIEN_PROJECTILE(ovDreppBazookaProjectile)
OV_SIMPLE_ALIEN_PROJECTILE(ovShnoovaFlameProjectile)
OV_SIMPLE_ALIEN_PROJECTILE(ovGrenadeProjectile)
OV_SIMPLE_ALIEN_PROJECTILE(ovDezevGreenProjectile)
OV_SIMPLE_ALIEN_PROJECTILE(ovDezevCaronaProjectile)
OV_SIMPLE_ALIEN_PROJECTILE(ovDezevFireyProjectile)
OV_SIMPLE_ALIEN_PROJECTILE(ovZazadiAreaEffectProjectile)
OV_SIMPLE_ALIEN_PROJECTILE(ovZazadiElectricityProjectile)
OV_SIMPLE_ALIEN_PROJECTILE(ovZazadiBoltProjectile)
OV_SIMPLE_ALIEN_PROJECTILE(ovVivizoreLaunchCannonProjectile)

#undef OV_SIMPLE_ALIEN_PROJECTILE

// A sprite trail of 20 points that age out in half a second.
class ovSimpleEnemyTrail : public ovSpriteTrail
{
public:
    static constexpr int32_t c_capacity = 20;
    static constexpr float c_maximumAge = 0.5f;

    ovSimpleEnemyTrail() : ovSpriteTrail(c_capacity, c_maximumAge) {}
};

#define OV_SIMPLE_ENEMY_TRAIL(Name)                                                                          \
    class Name : public ovSimpleEnemyTrail                                                                   \
    {                                                                                                        \
    public:                                                                                                  \
        OV_TYPE_RECORD(Name)                                                                                 \
        static ovWeaponProjectileTrailBase* Make() { return new Name; }                                      \
    };

OV_SIMPLE_ENEMY_TRAIL(ovSharkGuyAreaEffectTrail)

#undef OV_SIMPLE_ENEMY_TRAIL
