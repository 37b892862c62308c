#pragma once
// The Vivizore launch-cannon rocket's effects (graphics events 85 to 88: the clumping smoke and the
// growing green rings behind it, the blast of smoke out of the launcher, the green ring explosion with
// its lens-flare flash) and two more short explosions: plasma rings (93) and a growing shell of halo
// particles flung outwards (97).

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

class spTexture;

// Graphics event 85.
class ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail
    : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "smoothsmoke".
    ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail();

    // 300 particles (at least 300) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {300, 300, ovParticleEmitterType_Standard}; }
    // Laid along the step's path, still, jittered by up to 0.08 x the scale on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Clumping random acceleration of 2.8, air resistance 0.2.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail at the position at scale 0.64: 187 puffs a second living 1.6 s, inheriting nothing.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    float m_scale = 1.0f;
    spTexture* m_texture = nullptr;
};

// Graphics event 86.
class ovParticleEmitterBehaviour_VivizoreRocketLaunchSmoke : public ovParticleEmitterBehaviour
{
public:
    // The texture "smoothsmoke".
    ovParticleEmitterBehaviour_VivizoreRocketLaunchSmoke();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Release stops once the time passes the duration.
    void Update() override;
    // From a narrow jet at full speed to a slow wide puff over the duration.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Random acceleration of 0.8, air resistance 0.08.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // 0.3 s of smoke at 7 along the direction, 250 a second, 0.1 s backdated.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);

    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    spTexture* m_texture = nullptr;
};

// Graphics event 87: the base trail's placement and motion.
class ovParticleEmitterBehaviour_VivizoreRocketFireyRingTrail
    : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "fireyring".
    ovParticleEmitterBehaviour_VivizoreRocketFireyRingTrail();

    // 30 particles (at least 30) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {30, 30, ovParticleEmitterType_Standard}; }

    // Green rings at the position, 20 a second growing by 1 a second, drifting with a tenth of the
    // rocket's velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
};

// Graphics event 88.
class ovParticleEmitterBehaviour_VivizoreRocketExplosion : public ovParticleEmitterBehaviour
{
public:
    // The texture "fireyring"; the flash with "lensflare", white to a faded green, radius 3 to 6 over 0.35 s.
    ovParticleEmitterBehaviour_VivizoreRocketExplosion();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Release stops once the time passes the duration.
    void Update() override;
    // A ring size of 0.25 to 1 in the user word, the position jittered by up to 0.55.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Green rings at the position for 0.4 s, and the flash on a free sprite (none free: no flash).
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    spTexture* m_texture = nullptr;
    ovSpriteBehaviour_GenericFlash m_flash;
};

// Graphics event 93.
class ovParticleEmitterBehaviour_SmallPlasmaExplosionRings : public ovParticleEmitterBehaviour
{
public:
    // The texture "plasmaring".
    ovParticleEmitterBehaviour_SmallPlasmaExplosionRings();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Release stops once the time passes the duration.
    void Update() override;
    // A ring size of 0.25 to 1 in the user word, the position jittered by up to 0.35.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Pink plasma rings at the position for 0.5 s.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    spTexture* m_texture = nullptr;
};

// Graphics event 97.
class ovParticleEmitterBehaviour_HaloParticleExplosion : public ovParticleEmitterBehaviour
{
public:
    // The texture "haloparticle".
    ovParticleEmitterBehaviour_HaloParticleExplosion();

    // 150 particles (at least 150) of stem type 10.
    ovParticleEmitterRequest Request() const override
    {
        return {150, 150, ovParticleEmitterType_GeminiTrail};
    }
    // The shell grows by 7.5 a second; release stops after 1 s.
    void Update() override;
    // On the shell (times the scale) in a random direction, flung out at 50 x the scale.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Air resistance 0.05.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // 300 halo particles a second at the position for 1 s; the stem's streak parameters 0 to 5 zeroed,
    // so it draws no streaks.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float scale);

    spTexture* m_texture = nullptr;
    float m_elapsed = 0.0f;
    float m_scale = 1.0f;
    float m_shellRadius = 0.0f;
};
