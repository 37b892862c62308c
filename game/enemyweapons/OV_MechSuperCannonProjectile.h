#pragma once
// The mech super cannon's shell, flown by a physical logic (forces, a speed limit of 100) and drawn as a
// pulsing cluster of glow sprites. Level 0 is a rocket that accelerates along its orientation with two
// low smoke plumes. Level 1 is a mortar bomb: for two seconds it wobbles forward in a large and a bright
// smoke, then stops in the air, picks a point near its target and dives at it with a glow trail,
// exploding where it crosses the ground height z = 0. A world or creature hit explodes either form.

#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/SP_Color.h"
#include "support/KSW_String.h"

class ovCreatureBase;
class ovParticleEmitterBehaviour_BrightLargeRocketSmoke;
class ovParticleEmitterBehaviour_GenericSmokeTrail;
class ovParticleEmitterBehaviour_GlowBallTrail;
class ovParticleEmitterBehaviour_HorizontalLargeRocketSmoke;
class ovParticleEmitterBehaviour_LargeRocketSmoke;
class ovPhysicalProjectileLogic;
class spTexture;

// "MechSuperCannonProjectileBlock": "CollideWithWorld:" (false); the projectile records follow.
class ovMechSuperCannonProjectileStaticData : public ovWeaponProjectileStaticData
{
public:
    static const kswString c_mechSuperCannonProjectileBlockString;
    static const kswString c_collideWithWorld;

    // Its own block (the default on a failure), then the base's records.
    bool Serialise(hrSerialiser& s) override;

    bool m_collideWithWorld = false;
};

// Five additive glow sprites at the shell, of radius 10, 8, 4.5, 2 and 1 times the size, each of a
// random faintness scaled by the intensity.
class ovMechSuperCannonVisual : public ovWeaponVisualBase
{
public:
    static constexpr int c_spriteCount = 5;
    static constexpr float c_spriteRadii[c_spriteCount] = {10.0f, 8.0f, 4.5f, 2.0f, 1.0f};

    // Intensity and size 1, white, the texture "lensflare".
    ovMechSuperCannonVisual();

    // Nothing at an intensity of 0 or less.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    // No offset, radius 0.5.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // The native colour of one sprite for a draw u in [0, 1): white at alpha 255 x intensity x
    // (0.2 + 0.1 u), every channel halved, red and blue swapped.
    uint32_t SpriteColour(float u) const;

    float m_intensity = 1.0f;
    float m_size = 1.0f;
    spColor m_colour;
    spTexture* m_texture = nullptr;
};

class ovMechSuperCannonProjectile : public ovProjectileBase
{
public:
    static constexpr float c_drift = 2.0f;
    static constexpr float c_trailDelay = 0.1f;
    static constexpr float c_fadeIn = 0.5f;
    static constexpr float c_thrust = 60.0f;
    static constexpr float c_maximumSpeed = 100.0f;
    static constexpr float c_smokeSize = 0.6f;

    // The physical logic, the glow visual, constant damage and the five smokes; no collision node until a
    // record asks for one.
    ovMechSuperCannonProjectile();
    // Deletes the smokes, then the base's parts.
    ~ovMechSuperCannonProjectile() override;

    // Both run the impact effect for the event's level.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The base's launch; intensity 0, size by level (0.25 or 0.5), phase 0 aiming at (10, 0, 0), no target,
    // speed limit 100.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The base's; no target; every smoke holding a stem stops releasing.
    void Cleanup() override;
    // Explodes when the flag is set; otherwise the forces of the level and phase, the base's step, the
    // smokes fed, the phase-0 trails begun after 0.1 s, the stop and dive after 2 s, and in the dive the
    // crossing of z = 0. False once exploded.
    bool Update(float dt) override;
    // A record of the shell's own kind with the parts' records.
    ovWeaponProjectileStaticData* GetStaticDataStruct() override;
    // The collision node of the record's kind ("AlienWeaponEntity" colliding with the world, else
    // "AlienWeaponNoWorldCollision"), made anew only when missing or of another type; then the base's.
    void ConstructFromStaticData(ovWeaponProjectileStaticData* data) override;

    void SetTarget(ovCreatureBase* target) { m_target = target; }

    ovPhysicalProjectileLogic* GetPhysicalLogic() const { return m_physical; }
    ovMechSuperCannonVisual* GetGlowVisual() const { return m_glow; }
    ovCreatureBase* GetTarget() const { return m_target; }
    ovParticleEmitterBehaviour_HorizontalLargeRocketSmoke* GetHorizontalSmoke(int i) const
    {
        return m_horizontalSmokes[i];
    }
    ovParticleEmitterBehaviour_LargeRocketSmoke* GetLargeSmoke() const { return m_largeSmoke; }
    ovParticleEmitterBehaviour_BrightLargeRocketSmoke* GetBrightSmoke() const { return m_brightSmoke; }
    ovParticleEmitterBehaviour_GlowBallTrail* GetGlowTrail() const { return m_glowTrail; }
    float GetAge() const { return m_age; }
    const mlVector3D& GetTargetPoint() const { return m_targetPoint; }
    int32_t GetPhase() const { return m_phase; }
    bool GetExplode() const { return m_explode; }
    bool GetTrailsStarted() const { return m_trailsStarted; }

private:
    // The five smokes in the order horizontal 1, horizontal 2, large, bright, glow.
    void Smokes(ovParticleEmitterBehaviour_GenericSmokeTrail* (&smokes)[5]) const;
    void BeginTrails(const mlVector3D& position);
    void BeginDive(const mlVector3D& position);

    ovPhysicalProjectileLogic* m_physical;
    ovMechSuperCannonVisual* m_glow;
    ovCreatureBase* m_target = nullptr;
    ovParticleEmitterBehaviour_HorizontalLargeRocketSmoke* m_horizontalSmokes[2];
    ovParticleEmitterBehaviour_LargeRocketSmoke* m_largeSmoke;
    ovParticleEmitterBehaviour_BrightLargeRocketSmoke* m_brightSmoke;
    ovParticleEmitterBehaviour_GlowBallTrail* m_glowTrail;
    float m_age = 0.0f;
    mlVector3D m_targetPoint{5.0f, 0.0f, 0.0f};
    int32_t m_phase = 0;
    bool m_explode = false;
    bool m_trailsStarted = false;
};
