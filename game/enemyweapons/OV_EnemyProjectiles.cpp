/*
 * Assembles a simple alien projectile from straight flight logic, a sprite bolt visual and
 * constant damage, created with its collision switched off.
 */
#include "game/enemyweapons/OV_EnemyProjectiles.h"

#include "game/core/OV_CollisionManager.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_ProjectileVisuals.h"

ovSimpleAlienProjectile::ovSimpleAlienProjectile()
{
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    m_logic = new ovProjectileLogicStraight;
    m_visual = new ovSpriteBoltVisual;
    m_damage = new ovConstantDamage;
    DisableCollision();
}
