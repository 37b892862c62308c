#pragma once
// The Drepp's bazooka beam: an instant ray along the weapon's aim up to its range, ended by the first
// entity or world surface. The beam is strewn with dispersal sparkles, and a small sphere at its end
// holds for two updates: whatever it touches takes the damage and the impact effects.

#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_ProjectileCollisionHandler.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovProjectileLogicFollowNode;

class ovDreppBazookaProjectile : public ovProjectileBase
{
public:
    static constexpr float c_updates = 2.0f;
    static constexpr float c_defaultRange = 100.0f;
    static constexpr float c_sphereRadius = 0.3f;
    static constexpr float c_nodeRadius = 0.1f;
    static constexpr int c_dispersalCount = 200;
    static constexpr int c_entityMask = 0xE006;
    static constexpr int c_sceneMask = 117440512;
    static constexpr int32_t c_soundPriority = 5;

    // The beam's handler and node ("AlienWeaponEntity"), the follow-node logic and constant damage;
    // collision off. The first bazooka builds the class blocks.
    ovDreppBazookaProjectile();
    // The last bazooka alive frees the class blocks.
    ~ovDreppBazookaProjectile() override;

    // Fires the beam: traced to its end, the dispersal along it, the sphere at the end carrying the
    // damage. A wall hit sounds here; an entity hit sounds when the sphere touches it.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The logic follows the weapon node; true for the first of the two updates.
    bool Update(float dt) override;
    // The beam makes no sound of its own in flight or on the world.
    void TriggerSound(const mlVector3D&) override {}
    void UpdateSoundPosition(const mlVector3D&) override {}
    void TriggerWorldImpactSound(const ovImpactEffectBase::ImpactEvent&) override {}
    // "Drepp_Attack_Hit" at the impact; fatal without the one-shot sound player.
    void TriggerCreatureImpactSound(const ovImpactEffectBase::ImpactEvent& event) override;
    // Graphics event 69 along the normal.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // A red circle along the beam, graphics event 69 and an impact sparkle.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;

    const mlVector3D& GetBeamStart() const { return m_beamStart; }
    const mlVector3D& GetBeamEnd() const { return m_beamEnd; }
    float GetBeamLength() const { return m_beamLength; }
    float GetUpdatesLeft() const { return m_updatesLeft; }
    float GetRange() const;

    static ovGenericInterfaceReduced_RenderStateBlock* m_circleStateBlock;
    static ovGenericInterfaceReduced_RenderStateBlock* m_sparkleStateBlock;
    static int32_t GetLiveCount() { return s_liveCount; }

private:
    ovProjectileLogicFollowNode* FollowLogic() const;

    mlVector3D m_beamStart = mlVector3DZero;
    mlVector3D m_beamEnd = mlVector3DZero;
    float m_beamLength = 0.0f;
    float m_updatesLeft = 0.0f;

    static int32_t s_liveCount;
};

// The beam's end: every contact counts (none ends the beam) but the firer's own and incidental ones.
class ovDreppBazookaProjectileCollisionHandler : public ovProjectileCollisionHandler
{
public:
    static constexpr int c_incidentalType = 128;

    explicit ovDreppBazookaProjectileCollisionHandler(ovProjectileBase* projectile)
        : ovProjectileCollisionHandler(projectile, true)
    {
    }
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;
};

// Whether an object contact of the type counts for an enemy beam or ball: the projectile base's filter
// (the ignored types by bit, save the one hit without a node) and never an incidental object.
bool ovEnemyContactCounts(uint32_t type);
// The impact event of an object contact, with the struck creature's nodes when it is one.
ovImpactEffectBase::ImpactEvent ovObjectImpactEvent(const ovProjectileBase& projectile,
                                                    const plxCollisionNode::ObjectCollisionData& data);
