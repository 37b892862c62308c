#pragma once
// The mech boss's rotary auto-blaster (weapon type MechAutoBlaster): seven barrels on a ring, one per shot.
// Every shot is dressed with the gun's own effects: three barrel smokes that hang on the barrels while the
// gun keeps firing and die away 0.25 s after it stops, a muzzle effect (two lights, a lens flare and, by
// level, a sparkle or a plasma launch circle with a glow) and, at level 0, a spent shell thrown out of the
// side on about half of the shots. Level 0 fires 50 mm shells, level 1 plasma shots; at any other level the
// gun holds no fire request and cannot fire.

#include "game/enemyweapons/OV_LensFlareSpriteBehaviours.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/weapons/OV_WeaponBase.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

#include <cstdint>

class spTexture;

// Smoke pouring from the barrels: 250 puffs of the common texture "swirl" that keep releasing while shots
// refresh it and stop 0.25 s after the last one. Its speed and its lift pulse with two slow waves.
class ovParticleEmitterBehaviour_MachineGunBarrelSmoke : public ovParticleEmitterBehaviour
{
public:
    static constexpr int32_t c_particleCount = 250;
    // Seconds without a shot after which the release stops.
    static constexpr float c_releaseHold = 0.25f;
    static constexpr float c_beginSpeed = 7.0f;

    // Both waves of step 2 pi / 100 at count 0; age, last-shot time and speed 0.
    ovParticleEmitterBehaviour_MachineGunBarrelSmoke();

    // 250 particles (at least 250) of stem type 0, for all three smokes.
    ovParticleEmitterRequest Request() const override
    {
        return {c_particleCount, c_particleCount, ovParticleEmitterType_Standard};
    }
    // The age takes the step, both waves one count on; release off once the last shot is over 0.25 s old.
    void Update() override;
    // The base start; the velocity times 0.8 to 1.2 by wave 1 plus a jitter of up to 1.5 on each axis, the
    // position jittered by up to 0.05.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Lift along a noise-turned up direction, 4 to 7 by wave 2, air resistance 0.08.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Faint puffs of radius 0.15 growing by 0.3 a second, 125 a second living 2 s, at the position, leaving
    // at 7 along the direction; the age, the last shot and the waves (periods 1.5 s and 1.75 s) restart.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);
    // A shot refreshing the held stem: release on again at the place, leaving at the speed along the
    // velocity's direction.
    void Refresh(const mlVector3D& position, const mlVector3D& direction);

    float m_age = 0.0f;
    float m_lastShotTime = 0.0f;
    spTexture* m_texture = nullptr;
    utCosWave m_wave1;
    utCosWave m_wave2;
    float m_speed = 0.0f;
};

// A tighter, faster smoke just behind the muzzle, refreshed at most every 0.2 s.
class ovParticleEmitterBehaviour_ConcentratedMachineGunBarrelSmoke
    : public ovParticleEmitterBehaviour_MachineGunBarrelSmoke
{
public:
    static constexpr float c_refreshInterval = 0.2f;

    // The base start; (velocity + a jitter of up to 0.9 on each axis) times 0.25 to 1, the position jittered
    // by up to 0.2.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Air resistance 0.12.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The barrel smoke's start, then alpha 0.5, radius 0.1 growing by 0.25, 150 a second living 1 s,
    // speed 15.
    void Start(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);
};

// Heavy smoke rising off the gun's length; it thickens as the gun heats up with each shot and cools every
// step, and releases while the heat stays at or above 0.02.
class ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke
    : public ovParticleEmitterBehaviour_MachineGunBarrelSmoke
{
public:
    static constexpr float c_heatPerShot = 0.025f;
    static constexpr float c_cooling = 0.985f;
    static constexpr float c_coldHeat = 0.02f;
    static constexpr float c_showingHeat = 0.2f;
    static constexpr uint32_t c_white = 0x00FFFFFFu;

    // The age takes the step, wave 1 one count on; then release off below 0.02 of heat, or the heat cools and
    // above 0.2 gives the packed colour an alpha of min(0.1 (heat - 0.2)^4, 0.1).
    void Update() override;
    // The base start; (velocity + a jitter of up to 0.7 on each axis) times 0.25 to 1, placed at a random
    // point of the segment, the packed colour in its user word.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Random acceleration of 1.0, air resistance 0.03.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The barrel smoke's start rising from the segment's end, then alpha 0.5, radius 0.3 growing by 0.15,
    // 150 a second living 1.6 s, the user-word colour, speed 5, heat 0.025.
    void Start(ovParticleEmitterStem& stem, const mlVector3D& start, const mlVector3D& end);
    // The packed colour that heat gives.
    static uint32_t ColourOfHeat(float heat);

    mlVector3D m_segmentStart{0.0f, 0.0f, 0.0f};
    mlVector3D m_segmentEnd{0.0f, 0.0f, 0.0f};
    float m_heat = 0.0f;
    uint32_t m_colour = c_white;
};

// The auto-blaster's flash at each shot, for 0.1 s.
class ovMechAutoBlasterMuzzleEffect : public ovMuzzleEffectBase
{
public:
    static constexpr float c_duration = 0.1f;
    static constexpr float c_sparkleScale = 0.55f;
    static constexpr float c_flareRadius = 1.5f;
    static constexpr float c_glowRadius = 2.5f;

    // The flare on texture "lensflare", the glow on the common texture "particle".
    explicit ovMechAutoBlasterMuzzleEffect(ovWeaponBase* owner);

    // Active from now. With a request, at its barrel: level 0 a sparkle; two point lights (ids 16 and 6) of a
    // random strength; a lens flare along the barrel; level 1 a plasma launch circle and a big glow. A piece
    // with nothing free is skipped.
    void Initialise(ovWeaponFireRequestBase* request) override;

    ovSpriteBehaviour_LensFlareFlash& GetFlare() { return m_flare; }
    ovSpriteBehaviour_BigFlashGlow& GetGlow() { return m_glow; }

private:
    ovSpriteBehaviour_LensFlareFlash m_flare;
    ovSpriteBehaviour_BigFlashGlow m_glow;
};

class ovMechAutoBlasterWeapon : public ovProjectileWeaponBase
{
public:
    static constexpr int32_t c_barrelCount = 7;
    static constexpr int32_t c_levelCount = 2;
    // The chance of a spent shell on a level-0 shot.
    static constexpr float c_shellChance = 0.5f;

    // Default projectile-weapon traits, its muzzle effect and the fire requests of both levels; level 0.
    ovMechAutoBlasterWeapon();
    // Stops and deletes the smokes and both requests.
    ~ovMechAutoBlasterWeapon() override;

    // The base's level; level 0 makes the smokes that do not exist yet. The current request is reset (its
    // reserved projectile goes free) and the level's request, or none, takes its place.
    void SetWeaponLevel(int32_t level) override;
    // The shared step, the projectile launched from the request's barrel, then the smokes refreshed or
    // started and at level 0 maybe a spent shell. False when the step refused or no projectile was reserved.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
    // The auto-blaster has no fire sound of its own.
    void PlayFireSound(const mlVector3D&) override {}

    // A new request of the level's seven barrels (the caller owns it), or null for a level but 0 and 1.
    ovWeaponFireRequestMultiBarrel* CreateFireRequest(int32_t level);
    // Barrel i's place in the weapon's frame at the level (0 or 1).
    static mlVector3D BarrelPosition(int32_t level, int32_t i);

    ovParticleEmitterBehaviour_MachineGunBarrelSmoke* GetBarrelSmoke() const { return m_barrelSmoke; }
    ovParticleEmitterBehaviour_ConcentratedMachineGunBarrelSmoke* GetConcentratedSmoke() const
    {
        return m_concentratedSmoke;
    }
    ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke* GetThickSmoke() const { return m_thickSmoke; }
    ovWeaponFireRequestMultiBarrel* GetLevelRequest(int32_t level) const { return m_requests[level]; }

private:
    void RefreshSmokes(const mlVector3D& position, const mlVector3D& direction);
    void ThrowShell(const mlVector3D& position, const mlQuaternion& orientation);

    ovParticleEmitterBehaviour_MachineGunBarrelSmoke* m_barrelSmoke = nullptr;
    ovParticleEmitterBehaviour_ConcentratedMachineGunBarrelSmoke* m_concentratedSmoke = nullptr;
    ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke* m_thickSmoke = nullptr;
    ovWeaponFireRequestMultiBarrel* m_requests[c_levelCount] = {nullptr, nullptr};
};
