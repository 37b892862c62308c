#pragma once
// The enemy weapons' projectiles and trails, each in its own class.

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
