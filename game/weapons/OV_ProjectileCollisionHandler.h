#pragma once
// The collision callback of a projectile's collision node. Contacts are not acted on yet.

#include "game/core/OV_CollisionManager.h"

class ovProjectileBase;

class ovProjectileCollisionHandler : public ovCollisionNodeHandler
{
public:
    // endOnImpact: an impact ends the projectile.
    ovProjectileCollisionHandler(ovProjectileBase* projectile, bool endOnImpact)
        : m_projectile(projectile), m_endOnImpact(endOnImpact)
    {
    }
    ~ovProjectileCollisionHandler() override = default;
    ovProjectileCollisionHandler(const ovProjectileCollisionHandler&) = delete;
    ovProjectileCollisionHandler& operator=(const ovProjectileCollisionHandler&) = delete;

    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData*) override {}
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData*) override {}
    // A launch and a retirement of the projectile; nothing here.
    virtual void Setup() {}
    virtual void Cleanup() {}

    ovProjectileBase* GetProjectile() const { return m_projectile; }
    bool GetEndOnImpact() const { return m_endOnImpact; }

protected:
    ovProjectileBase* m_projectile;
    bool m_endOnImpact;
};
