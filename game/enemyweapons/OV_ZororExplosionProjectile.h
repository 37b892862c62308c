#pragma once
// The exploding Zoror's blast (type OtassiExplosion): a motionless sphere whose radius is its static
// logic's range, carrying a linear-falloff damage model to whatever touches it until the logic's age
// runs out. Contacts neither end it nor raise impact effects. The falloff's centre and radius are
// never set, so every hit takes the record's outside damage.

#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_ProjectileCollisionHandler.h"

class ovZororExplosionCollisionHandler : public ovProjectileCollisionHandler
{
public:
    explicit ovZororExplosionCollisionHandler(ovProjectileBase* projectile)
        : ovProjectileCollisionHandler(projectile, true)
    {
    }
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData*) override {}
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData*) override {}
};

class ovZororExplosionProjectile : public ovProjectileBase
{
public:
    // The radius the collision node is made with.
    static constexpr float c_nodeRadius = 0.1f;

    // An "AlienWeaponEntity" node with the ignoring handler, the static logic, linear-falloff damage,
    // no visual; collision off.
    ovZororExplosionProjectile();
    ~ovZororExplosionProjectile() override = default;

    // The sphere at the logic's place (plus the turned collision offset) with the logic record's range
    // as its radius (100 without a record); nothing without a node or a logic.
    void UpdateCollisionPositionAndOrientation() override;
};
