#pragma once
// The burning embers a Mutant spit's shockwaves spray upwards: each a physical projectile thrown along
// its fire direction and pulled down by gravity, trailing sparks, that bursts wherever it hits into a
// sub-explosion: sucked-in specks and a glow of streaks at once, a flash and ten twirls 0.4 s later.

#include "game/effects/OV_SphereStreakyGlow.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/ML_Vector.h"

#include <memory>

class ovParticleEmitterBehaviour_SubProjectileTrail;
class ovPhysicalProjectileLogic;
class spTexture;

// Draws nothing: an ember is seen only by its trail.
class ovMutantSpitEmberVisual : public ovWeaponVisualBase
{
public:
    static constexpr float c_collisionRadius = 0.25f;

    void Render(const mlVector3D&, const mlQuaternion&) const override {}
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    // Offset zero, radius 0.25.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;
};

class ovMutantSpitEmberProjectile : public ovProjectileBase
{
public:
    static constexpr float c_launchForce = 5.0f;
    static constexpr float c_gravity = 9.8f;
    static constexpr float c_explosionLift = 0.1f;

    // An "AlienWeaponEntity" node whose handler ends the ember on impact; a physical logic, the empty
    // visual, constant damage; no trail; collision off.
    ovMutantSpitEmberProjectile();
    // The trail stopped.
    ~ovMutantSpitEmberProjectile() override;

    // The base's set-up, collision on, the trail (graphics event 150) begun at the ember and the throw:
    // a force of 5 along the fire direction for one second, 5 ÷ mass of speed.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // Gravity on the body, the base's step, and the trail's release velocity from the ember's move.
    bool Update(float dt) override;
    // The trail stopped and forgotten.
    void Cleanup() override;
    // Both burst into a sub-explosion 0.1 above the contact, when one is free.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;

    // The logic's record carries the ember's mass ("PhysicsWeaponBlock").
    ovWeaponProjectileStaticData* GetStaticDataStruct() override;
    void ConstructFromStaticData(ovWeaponProjectileStaticData* data) override;

    ovPhysicalProjectileLogic* GetPhysicalLogic() const { return m_physicalLogic; }
    const ovParticleEmitterBehaviour_SubProjectileTrail* GetTrail() const { return m_trail; }
    float GetMass() const { return m_mass; }

private:
    void StopTrail();
    void Burst(const ovImpactEffectBase::ImpactEvent& event);

    ovParticleEmitterBehaviour_SubProjectileTrail* m_trail = nullptr;
    ovPhysicalProjectileLogic* m_physicalLogic = nullptr;
    float m_mass = 1.0f;
};

// The sub-explosion's glow: 128 streaks growing from length 0 over a second while they fade out.
class ovMutantSpitSubExplosionStreakyGlow : public ovSphereStreakyGlow
{
public:
    static constexpr float c_life = 1.0f;

    // Idle, with its block: texture "mutantswirlingenergy", additive alpha, depth test on, depth write
    // off.
    ovMutantSpitSubExplosionStreakyGlow();
    ~ovMutantSpitSubExplosionStreakyGlow() override;

    // One idle glow; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // The sphere glow's Begin, then white, streaks of length 0 and width 0.06, 128 of them, age 0.
    void Begin(const mlVector3D& position);
    // Ages; past a second it ends; else the streaks grow smoothly and the alpha falls as 1 − age.
    void Update() override;

    float GetAge() const { return m_age; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownBlock;
    float m_age = 0.0f;
};

class ovMutantSubEmberProjectileExplosion : public ovScheduledObject
{
public:
    static constexpr float c_delay = 0.4f;
    static constexpr int32_t c_twirlCount = 10;

    // Idle, with its flash and the twirl texture "mutantsubexplosiontwirl".
    ovMutantSubEmberProjectileExplosion();
    ~ovMutantSubEmberProjectileExplosion() override = default;

    // One idle explosion; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // The specks (graphics event 151) and a streaky glow begun at the position; timer 0.
    void Begin(const mlVector3D& position);
    // At the first step past 0.4 s the flash on a free sprite and ten twirling plaques, then ends.
    void Update() override;

    const mlVector3D& GetPosition() const { return m_position; }
    float GetTimer() const { return m_timer; }
    const ovSpriteBehaviour_GenericFlash& GetFlash() const { return m_flash; }

private:
    ovSpriteBehaviour_GenericFlash m_flash;
    float m_timer = 0.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    spTexture* m_twirlTexture = nullptr;
};
