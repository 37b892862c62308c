/*
 * Sets up a stationary damaging sphere and, at each collision update, fits its node to the place,
 * orientation and range held by the logic.
 */
#include "game/enemyweapons/OV_ZororExplosionProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "physics/nodes/PL_CollisionNode.h"

ovZororExplosionProjectile::ovZororExplosionProjectile()
{
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon, new ovZororExplosionCollisionHandler(this));
    m_logic = new ovProjectileLogicStatic;
    m_damage = new ovLinearFalloffDamage;
    DisableCollision();
}

void ovZororExplosionProjectile::UpdateCollisionPositionAndOrientation()
{
    if (m_collisionNode == nullptr || m_logic == nullptr)
        return;
    const auto* record = static_cast<const ovProjectileLogicStaticStaticData*>(m_logic->GetStaticData());
    const float range = record != nullptr ? record->m_range : ovProjectileLogicStaticStaticData().m_range;
    // The scale is relative to the radius the node was made with: a range of 2.5 gives 2.5 / 0.1 =
    // 25. Setting the range itself as the scale would make the sphere ten times too small.
    m_collisionNode->SetScale(range / c_nodeRadius);
    const mlQuaternion& orientation = m_logic->GetOrientation();
    m_collisionNode->SetPosition(m_logic->GetPosition() + orientation.TransformVector(m_collisionOffset));
    m_collisionNode->SetOrientation(orientation);
}
