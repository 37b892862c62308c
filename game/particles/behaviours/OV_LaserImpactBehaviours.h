#pragma once
// Hits of laser bolts (graphics events 3, 4 and 5): sparks thrown up from a world impact, sparks
// thrown every way from a creature hit and a slowly turning smoulder. No game code starts them; their
// pools exist and a starter binds them with the base Begin and sets their countdown and emitter.
// Also the falling-spark motion that the impact sparks of the agent's weapons share.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

// Ages and moves first to last under gravity (0, 0, -9.8); the gravity term of the position takes the
// age step k = lifeRate x dt in place of dt: position += velocity dt + g k^2 / 2, velocity += g dt.
void ovParticleTickFunction_FallingSparks(float dt, int first, int last, float lifeRate,
                                          spxParticleEmitterBase::ParticleBase* particles);

// Graphics event 3.
class ovParticleEmitterBehaviour_LaserImpact : public ovParticleEmitterBehaviour
{
public:
    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // The base start plus up to 3 sideways and 0 to 10 upwards.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // The falling sparks.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Updates of release left.
    int32_t m_framesLeft = 0;
};

// Graphics event 5.
class ovParticleEmitterBehaviour_CreatureLaserImpact : public ovParticleEmitterBehaviour
{
public:
    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    void Update() override;
    // The base start, then the release speed along a random point of the unit cube (not normalised).
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    int32_t m_framesLeft = 0;
};

// Graphics event 4.
class ovParticleEmitterBehaviour_LaserSmolder : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0.
    ovParticleEmitterBehaviour_LaserSmolder();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Turns the spin offset by the spin, then counts down; release stops at 0 or below.
    void Update() override;
    // The base start plus the spin offset and a jitter of half-width m_jitter.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // The drift added to every velocity (once a call), then the base motion.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    int32_t m_framesLeft = 0;
    mlVector3D m_spinOffset{0.0f, 0.0f, 0.0f};
    mlQuaternion m_spin{1.0f, 0.0f, 0.0f, 0.0f};
    spTexture* m_texture = nullptr;
    mlVector3D m_drift{0.0f, 0.0f, 0.0f};
    float m_jitter = 0.0f;
};
