#pragma once
// The queen boss's tentacle striking the ground: streaking sparks thrown up from the strike (graphics
// event 199), a white glow burst at its centre (200), the plainer sparks of the fake sparks that fly off
// later (201) and a blue-grey puff expelled at the moment of impact (202).

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"

class spTexture;

// Graphics event 199: sparks keeping a random share of the release velocity plus a small spherical
// speed, bouncing on the ground found at the start, drawn with white streaks; 0.25 s of release.
class ovParticleEmitterBehaviour_QueenTentacleImpactSparks : public ovParticleEmitterBehaviour_Simple
{
public:
    // The textures "queensparkhaloparticle" and "queensparkhaloparticlestreak": 0.2 to 0.7 a second in
    // a sphere, a box of 0.1.
    ovParticleEmitterBehaviour_QueenTentacleImpactSparks();

    // 125 particles (at least 125) of stem type 10.
    ovParticleEmitterRequest Request() const override { return {125, 125, ovParticleEmitterType_GeminiTrail}; }
    // A share k (the first draw) of the release velocity, then the speed, the direction (z, y, x) and the
    // box (z, y, x).
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Bounces on m_groundPlane: restitution 0.5, scatter 0.15, no velocity loss.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The Simple start at the position: 500 a second living 1.5 s, white, leaving at 9 along the
    // direction; the ground under the position; the streaks' settings.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);

    mlVector4D m_groundPlane{0.0f, 0.0f, 0.0f, 0.0f};
    spTexture* m_streakTexture = nullptr;
};

// Graphics event 200: a white glow burst at the strike's centre for 0.5 s.
class ovParticleEmitterBehaviour_QueenTentacleImpactSparksCentre : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "queensparkhaloparticle": 0.5 to 2 a second in a sphere, a box of 0.1.
    ovParticleEmitterBehaviour_QueenTentacleImpactSparksCentre();

    // 64 particles (at least 64) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {64, 64, ovParticleEmitterType_Standard}; }

    // The starter's settings after the Simple start: 128 a second living 0.5 s, white, shrinking from 0.3.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 201: the sparks on a plain stem, without streaks.
class ovParticleEmitterBehaviour_QueenTentacleImpactSparks2 : public ovParticleEmitterBehaviour_QueenTentacleImpactSparks
{
public:
    // 64 particles (at least 64) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {64, 64, ovParticleEmitterType_Standard}; }
};

// Graphics event 202: blue-grey puffs expelled at 4.5 to 5 a second for 0.25 s.
class ovParticleEmitterBehaviour_QueenTentacleImpactInitialExpel : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "smallglow": a box of 0.2.
    ovParticleEmitterBehaviour_QueenTentacleImpactInitialExpel();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }

    // The starter's settings after the Simple start: 400 a second living 0.7 s, shrinking from 0.6.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};
