#pragma once
// The enemy weapons' projectiles and trails. Until its own class is built, each enemy projectile is
// a simple alien bolt under its own name (straight flight, a sprite, constant damage, an
// "AlienWeaponEntity" collision node); the classes' own work replaces them one by one.

#include "game/enemyweapons/OV_EnemyBoltsAndLasers.h"
#include "game/enemyweapons/OV_EnemyGunBolts.h"
#include "game/enemyweapons/OV_EnemyLaserBolts.h"
#include "game/enemyweapons/OV_EnemySpriteTrails.h"
#include "game/enemyweapons/OV_FlameBreathProjectile.h"
#include "game/enemyweapons/OV_QueenTentacleProjectile.h"
#include "game/enemyweapons/OV_RuvazuvaLaserProjectile.h"
#include "game/enemyweapons/OV_SharkGuyAreaEffect.h"
#include "game/enemyweapons/OV_ShnoovaFlameProjectile.h"
#include "game/enemyweapons/OV_SmokeyGrenadeProjectile.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponTrailManager.h"

class ovSimpleAlienProjectile : public ovProjectileBase
{
public:
    // Straight logic, sprite visual, constant damage; its collision node made, collision off.
    ovSimpleAlienProjectile();
    ~ovSimpleAlienProjectile() override = default;
};
