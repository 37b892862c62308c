#pragma once
// The collision callback of a projectile's collision node: decides whether a contact counts, builds
// the impact event, lets the projectile play its impact sound and effect and, for a handler made to
// end on impact, ends the projectile. The damage itself travels in the node's user data.

#include "game/core/OV_CollisionManager.h"
#include "game/weapons/OV_ImpactEffectBase.h"

class ovProjectileBase;

class ovProjectileCollisionHandler : public ovCollisionNodeHandler
{
public:
    // World surfaces a projectile flies through.
    static constexpr int c_ignoredSurfaceA = 4;
    static constexpr int c_ignoredSurfaceB = 0x10000;
    static constexpr int c_ignoredSurfaceC = 0x20000;
    // The player's body: missed while the player dodges.
    static constexpr uint32_t c_playerType = 2;
    // A type that swallows the projectile without an impact.
    static constexpr uint32_t c_absorbType = 0x40;
    // Types a projectile never hits, and the one of them that is hit without a hit node.
    static constexpr uint32_t c_ignoredTypes = 0x480438;
    static constexpr uint32_t c_hitWithoutNodeType = 0x400;
    // How far off the surface a world impact's event sits.
    static constexpr float c_surfaceOffset = 0.01f;

    // endOnImpact: an impact ends the projectile.
    ovProjectileCollisionHandler(ovProjectileBase* projectile, bool endOnImpact)
        : m_projectile(projectile), m_endOnImpact(endOnImpact)
    {
    }
    ~ovProjectileCollisionHandler() override = default;
    ovProjectileCollisionHandler(const ovProjectileCollisionHandler&) = delete;
    ovProjectileCollisionHandler& operator=(const ovProjectileCollisionHandler&) = delete;

    // A contact with a creature's or another object's node.
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;
    // A contact with the world or a background object.
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;
    // A launch and a retirement of the projectile; nothing here.
    virtual void Setup() {}
    virtual void Cleanup() {}

    ovProjectileBase* GetProjectile() const { return m_projectile; }
    bool GetEndOnImpact() const { return m_endOnImpact; }

protected:
    // The projectile's forward axis.
    mlVector3D Direction() const;
    // Puts the projectile and its collision node at the contact, as a jump.
    void MoveProjectileTo(const mlVector3D& position);

    ovProjectileBase* m_projectile;
    bool m_endOnImpact;
};

// The mech auto-blaster's shells: every world contact raises an impact at the contact itself, with
// no level; the shell decides itself whether it goes on. endOnImpact ends the shell on a creature hit.
class ovProjectileCollisionHandler_MechAutoBlaster : public ovProjectileCollisionHandler
{
public:
    explicit ovProjectileCollisionHandler_MechAutoBlaster(ovProjectileBase* projectile,
                                                          bool endOnImpact = false)
        : ovProjectileCollisionHandler(projectile, endOnImpact)
    {
    }
    ~ovProjectileCollisionHandler_MechAutoBlaster() override = default;

    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;
};

// The auto-blaster's world impact: the shell sparks of graphics event 90 along the normal and a
// laser burn mark on the surface. A piece with nothing free is skipped.
class ovMechAutoBlasterWorldImpactEffect
{
public:
    static constexpr float c_burnSize = 0.3f;

    ovMechAutoBlasterWorldImpactEffect() = delete;

    static void Occur(const ovImpactEffectBase::ImpactEvent& event);
};
