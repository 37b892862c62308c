#pragma once
// Where the mutant boss's eye ray strikes: a fountain of sparks that swells and ebbs (graphics event
// 139) and rings sent off the impact point (140). The ray keeps both bound while it lasts and moves them
// with the trail's attached position; their particles leave from the emitter itself, not along the
// trail's path.

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

class spTexture;

// Graphics event 139: sparks thrown up and along the direction under gravity, with streaks.
class ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks
    : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The textures "atom" and "mutanteyeraystreak"; both waves of 100 particles.
    ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks();

    // 500 particles (at least 500) of stem type 10.
    ovParticleEmitterRequest Request() const override
    {
        return {500, 500, ovParticleEmitterType_GeminiTrail};
    }
    // At the emitter, launched at (m_sparkVelocity + a cube of 4 + the release velocity) times the two
    // waves' pulse factors (each a half to the whole); both waves then advance.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Gravity 9.8 down with air resistance 0.05.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // The sparks fade to transparent red.
    void PreRender() override;

    // Binds and shows the stem at the position, 250 a second living 2 s; launched 5 a second up plus
    // 5 times the direction; the waves restart with periods of 1000 and 2500 particles.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);

    spTexture* m_texture = nullptr;
    spTexture* m_streakTexture = nullptr;
    mlVector3D m_sparkVelocity{0.0f, 0.0f, 0.0f};
    utCosWave m_speedWaveA;
    utCosWave m_speedWaveB;
};

// Graphics event 140: growing rings leaving the impact point at the ring velocity.
class ovParticleEmitterBehaviour_MutantEyeBeamImpactRings
    : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "mutanteyerayring".
    ovParticleEmitterBehaviour_MutantEyeBeamImpactRings();

    // 30 particles (at least 30) of stem type 3.
    ovParticleEmitterRequest Request() const override { return {30, 30, ovParticleEmitterType_Fixed2}; }
    // At the emitter with m_ringVelocity.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // The rings fade to transparent red.
    void PreRender() override;

    // Binds and shows the stem at the position, 30 rings a second living 1 s.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& ringVelocity);

    spTexture* m_texture = nullptr;
    mlVector3D m_ringVelocity{0.0f, 0.0f, 0.0f};
};
