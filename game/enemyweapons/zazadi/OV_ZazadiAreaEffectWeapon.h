#pragma once
// The Zazadi boss's area-effect attack: a ring of 32 glowing projectiles fanned out across the launch
// direction that curve round onto one spot on the ground near the player, where the first to arrive
// sets off one explosion and leaves a burning patch of local damage. Each salvo has a group of its own,
// so a salvo fired while the last is still flying explodes by itself.

#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovBouncingProjectileCollisionHandler;
class ovPhysicalProjectileLogic;
class ovZazadiAreaEffectVisual;

// What the projectiles of one salvo share: the spot they home on, and whether the salvo exploded.
class ovZazadiAreaEffectProjectileGroup
{
public:
    static constexpr float c_damageRadius = 1.5f;
    static constexpr float c_damageTime = 1.0f;
    static constexpr float c_damagePerSecond = 10.0f;

    const mlVector3D& Destination() const { return m_destination; }
    bool TimeToDie() const { return m_timeToDie; }
    // A new salvo's spot; not exploded.
    void Aim(const mlVector3D& destination)
    {
        m_destination = destination;
        m_timeToDie = false;
    }

    // The explosion on the ground below the position: local damage, the explosion sequence when one is
    // free, and the salvo's end. Nothing once exploded.
    void ProjectileRanOutOfTime(const mlVector3D& position);
    // As above at the contact position.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event);

private:
    mlVector3D m_destination{0.0f, 0.0f, 0.0f};
    bool m_timeToDie = false;
};

class ovZazadiAreaEffectWeapon : public ovProjectileWeaponBase
{
public:
    static constexpr int32_t c_projectiles = 32;
    static constexpr int32_t c_groups = 4;
    static constexpr float c_defaultRange = 10.0f;

    // With firing traits for the prototype file's levels.
    ovZazadiAreaEffectWeapon();
    ~ovZazadiAreaEffectWeapon() override = default;

    // The shared step, then the salvo from the request's place; false when the step refused.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
    void UpdateWeapon(float dt) override;
    // The shared step, then the salvo from the place: this weapon, or null when the step refused.
    ovWeaponBase* FireWeaponPrimaryAt(ovWeaponFireRequestBase* request, const mlVector3D& position,
                                      const mlQuaternion& orientation);
    // The salvo on the next group: aimed at the ground where the player is (10 ahead without one), the
    // request's projectile and then free ones of the weapon's level launched round the launch direction,
    // a slot without a free projectile skipped; the request's projectile taken off it.
    void TrueFireWeaponPrimaryAt(ovWeaponFireRequestBase* request, const mlVector3D& position,
                                 const mlQuaternion& orientation);

    const ovZazadiAreaEffectProjectileGroup& GetGroup(int32_t i) const { return m_groups[i]; }
    // The group the last salvo took; -1 before the first.
    int32_t GetCurrentGroup() const { return m_currentGroup; }

private:
    ovZazadiAreaEffectProjectileGroup m_groups[c_groups];
    int32_t m_currentGroup = -1;
};

class ovZazadiAreaEffectProjectile : public ovProjectileBase
{
public:
    static constexpr float c_lifetime = 4.0f;
    static constexpr float c_impactDistance = 1.25f;
    static constexpr float c_damping = 0.925f;
    static constexpr float c_steering = 75.0f;

    // A bouncing point mass (elastic bounces) on an "AlienWeaponEntity" node, the trail visual,
    // constant damage; collision off.
    ovZazadiAreaEffectProjectile();
    ~ovZazadiAreaEffectProjectile() override = default;

    // Launched at 10 to 15 a second along the orientation, bouncing, without a group, its trail cleared.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The step, steered onto its point of the group's spot (impacts within 1.25 of it), the trail
    // recorded; false once the group exploded, or past 4 s in a group (exploding it).
    bool Update(float dt) override;
    // The trail to a dispersal, then the base's clean-up.
    void Cleanup() override;
    // The group's explosion; nothing outside a group.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The creature-impact ring (graphics event 175) at the contact.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;

    void SetGroup(ovZazadiAreaEffectProjectileGroup* group) { m_group = group; }
    void SetDestinationOffset(const mlVector3D& offset) { m_destinationOffset = offset; }
    ovZazadiAreaEffectProjectileGroup* GetGroup() const { return m_group; }
    const mlVector3D& GetDestinationOffset() const { return m_destinationOffset; }
    float GetFlightTime() const { return m_flightTime; }
    ovPhysicalProjectileLogic* GetPhysicalLogic() const { return m_physicalLogic; }
    ovBouncingProjectileCollisionHandler* GetBouncingHandler() const { return m_bouncingHandler; }
    ovZazadiAreaEffectVisual* GetTrailVisual() const { return m_trailVisual; }

private:
    ovPhysicalProjectileLogic* m_physicalLogic = nullptr;
    ovZazadiAreaEffectProjectileGroup* m_group = nullptr;
    ovZazadiAreaEffectVisual* m_trailVisual = nullptr;
    ovBouncingProjectileCollisionHandler* m_bouncingHandler = nullptr;
    mlVector3D m_destinationOffset{0.0f, 0.0f, 0.0f};
    float m_flightTime = 0.0f;
};
