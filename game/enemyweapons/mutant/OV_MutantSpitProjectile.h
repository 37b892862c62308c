#pragma once
// The Mutant boss's spit: a blob of glowing gloop lobbed along a Hermite curve, seen only by its orb,
// halo and three trails. At the end of its flight, or when it touches the world, it explodes on the
// ground below: a splash at once, a fire column with a flash frame and two lights past 0.75 s, and past
// 1.0 s shockwaves running out along the ground in the directions the Mutant set, each hurting what it
// touches and spraying embers. A blob touching a creature in flight splashes and vanishes.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovMutantSpitEmberWeapon;
class ovParticleEmitterBehaviour_GloopySpitOrb;
class ovParticleEmitterBehaviour_GloopySpitOrbGlow;
class ovParticleEmitterBehaviour_GloopySpitTrail;

// One shockwave setup: the direction a shockwave runs along the ground.
class ovMutantSpitShockwave
{
public:
    ovMutantSpitShockwave() {}
    explicit ovMutantSpitShockwave(const mlVector3D& direction) : m_direction(direction) {}

    // The eight compass directions, normalised, in the ground plane.
    static const ovMutantSpitShockwave s_N;
    static const ovMutantSpitShockwave s_NE;
    static const ovMutantSpitShockwave s_E;
    static const ovMutantSpitShockwave s_SE;
    static const ovMutantSpitShockwave s_S;
    static const ovMutantSpitShockwave s_SW;
    static const ovMutantSpitShockwave s_W;
    static const ovMutantSpitShockwave s_NW;

    mlVector3D m_direction{0.0f, 0.0f, 0.0f};
};

// Draws nothing: the blob is seen only by its particles.
class ovMutantSpitVisual : public ovWeaponVisualBase
{
public:
    static constexpr float c_collisionRadius = 0.2f;

    void Render(const mlVector3D&, const mlQuaternion&) const override {}
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    // Offset zero, radius 0.2.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;
};

class ovMutantSpitProjectile : public ovProjectileBase
{
public:
    static constexpr int32_t c_maximumShockwaves = 8;
    static constexpr int32_t c_trailCount = 3;
    static constexpr float c_shockwaveSpeed = 10.0f;
    static constexpr float c_frontRadius = 1.25f;
    static constexpr float c_fireTime = 0.75f;
    static constexpr float c_shockwaveTime = 1.0f;
    static constexpr float c_explosionLife = 1.5f;
    static constexpr float c_emberChance = 0.25f;
    static constexpr int32_t c_soundPriority = 5;

    enum State : int32_t
    {
        State_Flying = 0,
        State_Exploded = 1,
    };

    // A running shockwave; its position is start + age × velocity.
    struct ShockwaveFront
    {
        mlVector3D m_start{0.0f, 0.0f, 0.0f};
        mlVector3D m_velocity{0.0f, 0.0f, 0.0f};
        float m_age = 0.0f;
        plxCollisionNode* m_node = nullptr;                // owned
        ovProjectileCollisionHandler* m_handler = nullptr; // owned

        mlVector3D Position() const { return m_start + m_velocity * m_age; }
    };

    // Copies the first count setups (at most 8; none for a negative count) for the blobs set up from
    // now on.
    static void SetShockwaves(const ovMutantSpitShockwave* setups, int32_t count);
    static int32_t GetShockwaveCount() { return s_currentShockwaveSetupCount; }
    // The setup i of those blobs set up from now on take (i below the count).
    static const ovMutantSpitShockwave& GetShockwave(int32_t i) { return s_currentShockwaveSetup[i]; }

    // The flash built, an "AlienWeaponEntity" node with a handler that keeps the blob on impact, the
    // eight fronts' nodes, a Hermite logic, the empty visual, constant damage; collision off.
    ovMutantSpitProjectile();
    // The fronts' nodes and handlers deleted; the ember weapon given back.
    ~ovMutantSpitProjectile() override;
    ovMutantSpitProjectile(const ovMutantSpitProjectile&) = delete;
    ovMutantSpitProjectile& operator=(const ovMutantSpitProjectile&) = delete;

    // The blob's own node as the base makes it; then for each front a new "AlienWeaponNoWorldCollision"
    // sphere of 1.25 with its own handler that ends the blob on impact, idle until its shockwave runs.
    void CreateCollisionData(const kswString& collisionType, ovProjectileCollisionHandler* handler) override;
    // Launches the blob: its orb, halo and trails begun at the start, the current shockwave setups
    // copied, an ember weapon borrowed.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // Flying: the curve's step, the particles carried along, the explosion at the curve's end. Exploded:
    // the timeline of fire, shockwaves and embers; false past 1.5 s.
    bool Update(float dt) override;
    // The base's clean-up, trails let go, fronts idle, the ember weapon given back.
    void Cleanup() override;
    // Explodes.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // While flying: the two splashes and the flash at the contact, then clean-up without exploding.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // "Spit_Fall" at the contact; fatal without a one-shot sound player.
    void TriggerWorldImpactSound(const ovImpactEffectBase::ImpactEvent& event) override;
    // The blob's node, then each running front's.
    void UpdateCollisionPositionAndOrientation() override;
    // No sound of its own in flight.
    void TriggerSound(const mlVector3D&) override {}
    void UpdateSoundPosition(const mlVector3D&) override {}
    void ReleaseSound() override {}

    // The splash, the fire tornado and the state change; the fire and shockwaves follow in Update.
    void Explode();
    // The orb's particles gone, the halo ended, the trails let go to live out their particles.
    void KillAllTrails();

    int32_t GetSpitState() const { return m_spitState; }
    float GetExplosionTime() const { return m_explosionTime; }
    bool GetFireStarted() const { return m_fireStarted; }
    int32_t GetActiveFrontCount() const { return m_activeFrontCount; }
    int32_t GetSetupCount() const { return m_setupCount; }
    const ShockwaveFront& GetFront(int32_t i) const { return m_fronts[i]; }
    const ovMutantSpitShockwave& GetSetup(int32_t i) const { return m_setups[i]; }
    ovMutantSpitEmberWeapon* GetEmberWeapon() const { return m_emberWeapon; }
    const ovParticleEmitterBehaviour_GloopySpitOrb* GetOrb() const { return m_orb; }
    const ovParticleEmitterBehaviour_GloopySpitOrbGlow* GetOrbGlow() const { return m_orbGlow; }
    const ovParticleEmitterBehaviour_GloopySpitTrail* GetTrail(int32_t i) const { return m_trails[i]; }
    const ovSpriteBehaviour_GenericFlash& GetFlash() const { return m_flash; }

private:
    void ReleaseEmberWeapon();
    void StopFront(ShockwaveFront& front);
    void SprayEmber(const ShockwaveFront& front);
    void StartFire();
    void StartShockwaves();

    static ovMutantSpitShockwave s_currentShockwaveSetup[c_maximumShockwaves];
    static int32_t s_currentShockwaveSetupCount;

    ovParticleEmitterBehaviour_GloopySpitOrb* m_orb = nullptr;
    ovParticleEmitterBehaviour_GloopySpitOrbGlow* m_orbGlow = nullptr;
    ovParticleEmitterBehaviour_GloopySpitTrail* m_trails[c_trailCount] = {};
    ShockwaveFront m_fronts[c_maximumShockwaves];
    int32_t m_activeFrontCount = 0;
    ovMutantSpitShockwave m_setups[c_maximumShockwaves];
    int32_t m_setupCount = 0;
    int32_t m_spitState = State_Flying;
    float m_explosionTime = 0.0f;
    bool m_fireStarted = false;
    ovMutantSpitEmberWeapon* m_emberWeapon = nullptr;
    ovSpriteBehaviour_GenericFlash m_flash;
};
