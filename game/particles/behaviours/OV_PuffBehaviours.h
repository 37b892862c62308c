#pragma once
// Short smoke effects (graphics events 6 to 9): the small grey puff where a bolt hits the world, a
// larger faster puff, a jet of steam growing over a given time and a one-second column of grey smoke
// drawn with shadows. The three puffs throw every particle at one fixed speed in a random direction
// tilted by the release velocity.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

// Graphics event 6.
class ovParticleEmitterBehaviour_SmokePuff : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0.
    ovParticleEmitterBehaviour_SmokePuff();

    // 10 particles (at least 10) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {10, 10, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // Speed 3 along the release velocity tilted by a random point of the unit cube.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // A puff at the position: 20 a second for seven updates, balls growing from 0.2.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
    // Begin on an idle behaviour of the pool and a free stem; nothing without either.
    static void Occur(const mlVector3D& position);

    float m_releaseRate = 0.0f;
    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 7.
class ovParticleEmitterBehaviour_MediumSmokePuff : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0.
    ovParticleEmitterBehaviour_MediumSmokePuff();

    // 10 particles (at least 10) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {10, 10, ovParticleEmitterType_Standard}; }
    void Update() override;
    // Speed 5 along the release velocity tilted by a random point of a cube of half-width 2.5.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // A bigger puff on an idle behaviour and a free stem: one release backdated, eleven updates.
    static void Occur(const mlVector3D& position);

    float m_releaseRate = 0.0f;
    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 8.
class ovParticleEmitterBehaviour_SteamPuff : public ovParticleEmitterBehaviour
{
public:
    // The texture "smallglow"; no time left.
    ovParticleEmitterBehaviour_SteamPuff();

    // 10 particles (at least 10) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {10, 10, ovParticleEmitterType_Standard}; }
    // The growth rises from 0 to 1 over the duration; release stops once the time left is below 0. A
    // duration of 0 or less grows at once (radius delta 1) and stops.
    void Update() override;
    // Speed 3, almost straight up.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // The base motion; every call takes its own dt off the time left.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // A jet of steam for the duration (seconds) on an idle behaviour and a free stem.
    static void Occur(const mlVector3D& position, float duration);

    float m_timeLeft = -1.0f;
    float m_duration = 0.0f;
    spTexture* m_texture = nullptr;
    ovParticleEmitterStem* m_emitter = nullptr;
};

// Graphics event 9.
class ovParticleEmitterBehaviour_PyramidSmoke : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0.
    ovParticleEmitterBehaviour_PyramidSmoke();

    // 40 particles (at least 40) of stem type 1, which also draws shadows.
    ovParticleEmitterRequest Request() const override { return {40, 40, ovParticleEmitterType_SimpleShadow}; }
    // The launch slows by 7% a step, the drift grows; release stops after one second.
    void Update() override;
    // The base start plus a random point of the unit cube.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Each velocity 0.9 of itself plus the drift over dt, then the base motion.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // A column of random grey launched at 20 x direction; the shadow parameter goes to the stem.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction,
               const mlVector4D& shadow);

    int32_t m_framesLeft = 0;
    mlVector3D m_driftStep{0.0f, 0.0f, 0.0f};
    mlVector3D m_drift{0.0f, 0.0f, 0.0f};
    mlVector3D m_launch{0.0f, 0.0f, 0.0f};
    spTexture* m_texture = nullptr;
};
