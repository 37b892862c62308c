#pragma once
// Impact sparks (graphics events 90 to 92): a short burst of streaks thrown along a direction, falling
// under gravity, losing a share of their speed every tick and fading from yellowish white to
// transparent blue. The auto-blaster's 50 mm shells throw the first; two plasma explosions reuse its
// motion with their own rates, speeds and lengths, the very small one with a flash at its centre.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

class spTexture;

// Graphics event 90.
class ovParticleEmitterBehaviour_Projectile50mmSparks : public ovParticleEmitterBehaviour
{
public:
    // The texture "atom".
    ovParticleEmitterBehaviour_Projectile50mmSparks();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Counts the time; release stops at the first update past the release time (not at it).
    void Update() override;
    // The base start plus the velocity and position jitter.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Under gravity, losing m_velocityLoss of the velocity a tick whatever the step.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // The sparks fade to transparent blue.
    void PreRender() override;

    // Streaks at 150 a second along direction x 3 for 0.1 s, 0.1 s backdated, at the position.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);

    float m_elapsed = 0.0f;
    spTexture* m_texture = nullptr;
    float m_velocityLoss = 0.0f;

protected:
    // The seconds of release and the half-widths of the velocity and position jitter.
    float m_releaseTime = 0.1f;
    float m_velocityJitter = 3.0f;
    float m_positionJitter = 0.1f;
};

// Graphics event 92.
class ovParticleEmitterBehaviour_SmallPlasmaExplosionSparks : public ovParticleEmitterBehaviour_Projectile50mmSparks
{
public:
    ovParticleEmitterBehaviour_SmallPlasmaExplosionSparks();

    // 300 particles (at least 300) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {300, 300, ovParticleEmitterType_Standard}; }
    // Streaks at 750 a second along direction x 5 for 0.3 s, living 1 s.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);
};

// Graphics event 91.
class ovParticleEmitterBehaviour_VerySmallPlasmaExplosionSparks
    : public ovParticleEmitterBehaviour_Projectile50mmSparks
{
public:
    // The flash with the texture "sparkscentre": white, 0.15 to 0.4 over 0.25 s.
    ovParticleEmitterBehaviour_VerySmallPlasmaExplosionSparks();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Streaks at 500 a second along direction x 2.5 for 0.15 s, living 0.5 s; with a free sprite the
    // flash at the position.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);

    ovSpriteBehaviour_GenericFlash m_flash;
};
