#pragma once
// The mech auto-blaster's shot. It flies by the slightly random straight logic and has two forms by its
// level: level 0, a 50 mm shell that throws sparks, burns a mark and may ricochet as a bouncing spent
// shell where it hits the world; level 1, a plasma shot that drags a plasma trail and leaves a plasma
// impact. Both play "Mech_BlasterHit" where they hit the world; hits on creatures are the base's.

#include "game/weapons/OV_ProjectileBase.h"

class ovMechAutoBlasterPrototypeVisual;
class ovParticleEmitterBehaviour_PlasmaTrail;

class ovMechAutoBlasterProjectile : public ovProjectileBase
{
public:
    static constexpr float c_nodeRadius = 0.5f;
    // A stopped logic ends the flight only after this age.
    static constexpr float c_shortestFlight = 0.25f;
    static constexpr float c_ricochetSpeed = 5.0f;
    static constexpr float c_ricochetJitter = 4.0f;
    static constexpr float c_ricochetChance = 0.5f;
    static constexpr float c_bouncePlaneLift = 0.025f;

    // An "AlienWeaponEntity" node of radius 0.5 registered as "MechAutoBlasterProjectile", whose handler
    // ends the shot on a creature hit and leaves world hits to the shot; the slightly random straight
    // logic, the auto-blaster visual, constant damage; collision off.
    ovMechAutoBlasterProjectile();
    ~ovMechAutoBlasterProjectile() override;

    // The world impact effect.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The base's launch; the visual takes the level; level 1 starts a plasma trail at the position when a
    // trail behaviour and a stem are free.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The base's; a held trail stops releasing and is let go.
    void Cleanup() override;
    // The logic's step; a stopped logic ends the flight once the shot is over 0.25 s old. Then the base's
    // step, the trail fed the new position and the visual's spin.
    bool Update(float dt) override;

    // Level 1: a plasma impact at the hit. Level 0: sparks and a burn mark. Both: the hit sound (fatal
    // without the one-shot player). Level 0 then ricochets with even odds as a bouncing shell. Last, the
    // shot is cleaned up.
    virtual void TriggerWorldImpactEffect(const ovImpactEffectBase::ImpactEvent& event);

    // The ricochet's velocity before its random part: 5 along the shot, the part along the normal reversed
    // at half its size.
    static mlVector3D RicochetBase(const mlVector3D& forward, const mlVector3D& normal);

    float GetAge() const { return m_age; }
    ovMechAutoBlasterPrototypeVisual* GetAutoBlasterVisual() const { return m_autoBlasterVisual; }
    ovParticleEmitterBehaviour_PlasmaTrail* GetPlasmaTrail() const { return m_plasmaTrail; }

private:
    float m_age = 0.0f;
    // The base's visual, seen as what it is.
    ovMechAutoBlasterPrototypeVisual* m_autoBlasterVisual = nullptr;
    ovParticleEmitterBehaviour_PlasmaTrail* m_plasmaTrail = nullptr;
};
