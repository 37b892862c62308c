#pragma once
// Smoke poured from one point for a fixed time: the jet out of the dying mech (graphics event 98), the
// smoke it sweeps round along the ground (99) and the circle smoke of the super cannon's and the
// Vivizore rocket's blasts fading in over its first 0.75 s (100).

#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

class spTexture;

// Graphics event 98.
class ovParticleEmitterBehaviour_PointSourceStreamSmoke : public ovParticleEmitterBehaviour
{
public:
    // The texture "SmoothSmoke".
    ovParticleEmitterBehaviour_PointSourceStreamSmoke();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Release stops once the time passes the duration.
    void Update() override;
    // The velocity jittered by up to 1.5 on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Random acceleration of 1.3, air resistance 0.09.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // 2 s of grey smoke at 11 along the direction, 66 a second living 0.75 s; release as the stem has it.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);

    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    spTexture* m_texture = nullptr;
};

// Graphics event 99: begun as the stream smoke; its starter then sets the wave and the sweep.
class ovParticleEmitterBehaviour_PointSourceStreamGroundSmoke
    : public ovParticleEmitterBehaviour_PointSourceStreamSmoke
{
public:
    // A wave of 100 releases at count 0, sweeping from +x.
    ovParticleEmitterBehaviour_PointSourceStreamGroundSmoke();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Along the sweep at 3 to 8 by the wave, jittered by up to 0.15; then the wave one count on and the
    // sweep turned one radian about the vertical.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    utCosWave m_speedWave;
    mlVector3D m_sweepDirection{1.0f, 0.0f, 0.0f};
    float m_sweepSin = 0.0f;
    float m_sweepCos = 1.0f;
};

// Graphics event 100: started through the circle smoke's Begin, after which its starter sets the stem's
// alpha and the elapsed time to 0.
class ovParticleEmitterBehaviour_CircleSmokeFadeIn : public ovParticleEmitterBehaviour_CircleSmoke
{
public:
    // The alpha rises as 0.4 f² over f = 0 to 1 in the first 0.75 s, then the circle smoke's countdown.
    void Update() override;

    float m_elapsed = 0.0f;
};
