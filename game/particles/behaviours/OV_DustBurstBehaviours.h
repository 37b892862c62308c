#pragma once
// Short, dense bursts of scenery dust: a cloud dropping from a ceiling (graphics event 119, started by
// the destructible bridge) and a flat ring thrown out sideways where a piece of building rubble lands
// (120). Both release for 0.3 s and then let their particles live out their life; they share one
// layout and one update and differ in their release and in the sign of their vertical acceleration.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

class spTexture;

// What both bursts hold and do each step.
class ovParticleEmitterBehaviour_DustBurst : public ovParticleEmitterBehaviour
{
public:
    // The effects texture "OpaqueSmoke"; the wave's step 2 pi / 100 at phase 0.
    ovParticleEmitterBehaviour_DustBurst();

    // Counts the step time and one count of the wave; release stops once more than 0.3 s have passed.
    void Update() override;

    float m_elapsed = 0.0f;
    spTexture* m_texture = nullptr;
    utCosWave m_fallWave{100.0f, 0.0f};

protected:
    // The base start and the settings both share: released at the position, not backdated, shown,
    // colour white at 0.25, blend 2, balls, the complement parabola; the time 0 and the wave one turn
    // every 1.5 s of steps.
    void BeginBurst(ovParticleEmitterStem& stem, const mlVector3D& position, float rate, float life,
                    const mlVector3D& releaseVelocity, float radius, float radiusDelta);
    // Age, then position and velocity under the constant vertical acceleration.
    static void TickBurst(float acceleration, float dt, int first, int last, float lifeRate, ParticleBase* particles);
};

// Graphics event 119: 8000 a second living 4 s, launched down at up to 5.5 with a swell of the wave,
// pulled down at 3.
class ovParticleEmitterBehaviour_DustFromCeiling2 : public ovParticleEmitterBehaviour_DustBurst
{
public:
    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // The base start jittered by up to 0.7 on each axis, with speeds of up to 2 across, and
    // -3.5 to 3.5 plus the wave's fall of 3 to 5.5 down.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 120: 800 a second living 6 s, leaving flat at up to 40 across and rising at 2.2.
class ovParticleEmitterBehaviour_BuildingSplashDust : public ovParticleEmitterBehaviour_DustBurst
{
public:
    // 150 particles (at least 150) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {150, 150, ovParticleEmitterType_Standard}; }
    // The base start jittered by up to 0.35 on each axis; the velocity replaced by a flat one.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};
