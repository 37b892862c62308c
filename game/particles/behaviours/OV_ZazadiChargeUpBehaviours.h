#pragma once
// The Zazadi boss's batteries charging and blasting: a swirling tornado of light (graphics event 152),
// bouncing sparks (153), a ring of smoke at the small battery's blast (154), an expanding halo (155)
// and blue mist falling from a big battery or the Zazadi as it changes mode (156).

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"
#include "support/UT_CosWave.h"

class spTexture;

// Graphics event 152: a tornado of light for 2 s, fading over the two seconds after.
class ovParticleEmitterBehaviour_ZazadiChargeTornado : public ovParticleEmitterBehaviour_TornadoSwirl
{
public:
    // The texture "haloparticle".
    ovParticleEmitterBehaviour_ZazadiChargeTornado();

    // 1000 particles (at least 1000) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {1000, 1000, ovParticleEmitterType_Standard}; }
    // Counts the time; release stops once past the duration; the alpha of m_color falls with the share
    // of the duration plus two seconds gone.
    void Update() override;
    // The spiral about each column: two turns a second, sinking 5 a second.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Binds and shows the stem at the position with the swirl radius: 333 a second living 2 s, pale
    // blue. The first columns are drawn between the ends the previous run left (at the position on the
    // first run); then both ends become the position.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float swirlRadius);

    spColor m_color{0.5f, 0.8f, 1.0f, 0.5f};
    // Whether a run has set the ends.
    bool m_endsSet = false;
};

// Graphics event 153: sparks thrown out at 15 to 25 a second for 0.25 s, bouncing on the ground found
// at the start and drawn with white streaks.
class ovParticleEmitterBehaviour_ZazadiChargeUpSparks : public ovParticleEmitterBehaviour_Simple
{
public:
    // The textures "haloparticle" and "streakspark".
    ovParticleEmitterBehaviour_ZazadiChargeUpSparks();

    // 500 particles (at least 500) of stem type 10.
    ovParticleEmitterRequest Request() const override { return {500, 500, ovParticleEmitterType_GeminiTrail}; }
    // Falls and bounces on m_groundPlane with the bounce settings, losing the air resistance a step.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The Simple start at the position: 2000 a second living 2 s, of radius 0.05 size shrinking to
    // nothing; the streaks' settings; the ground plane under the position.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float size);

    spTexture* m_streakTexture = nullptr;
    mlVector4D m_groundPlane{0.0f, 0.0f, 0.0f, 0.0f};
    float m_bounceSettings[2] = {0.75f, 0.0f}; // restitution, scatter
    mlVector3D m_gravity{0.0f, 0.0f, -9.8f};
};

// Graphics event 154: the circle smoke, its elapsed time counted.
class ovParticleEmitterBehaviour_ZazadiChargeUpCircleSmoke : public ovParticleEmitterBehaviour_CircleSmoke
{
public:
    // 135 particles (at least 135) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {135, 135, ovParticleEmitterType_Standard}; }
    // Counts the time, then the circle smoke's countdown (release off at 0 or below).
    void Update() override;

    // The circle smoke's start; the elapsed time 0.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& normal);

    float m_elapsed = 0.0f;
};

// Graphics event 155: halo particles starting on a sphere of 1.5 and flying out at 5 a second for 3.5 s.
class ovParticleEmitterBehaviour_ZazadiHaloParticlesGlow : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "haloparticle".
    ovParticleEmitterBehaviour_ZazadiHaloParticlesGlow();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // The spread (speed, then a GetFloat direction x, y, z), then 1.5 out along the velocity.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // The Simple start at the position: 500 a second living 0.5 s, blue.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 156: blue mist falling at 4 a second from a box of 0.75 about the emitter for the
// duration, its speed scaled once per fall by two cosine waves.
class ovParticleEmitterBehaviour_ZazadiBatteryMistFall : public ovParticleEmitterBehaviour_Simple
{
public:
    // No texture (the start gives the swirling cloud).
    ovParticleEmitterBehaviour_ZazadiBatteryMistFall();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // The box place, then the velocity times the waves' factor.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Falls at 4 a second squared more, with air resistance 0.02.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The Simple start at the position with the swirling-cloud texture: 83 a second living 3 s, falling
    // at 4 a second, for the duration; the waves' phases drawn.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float duration);

    // The speed factor of this fall's releases, (0.25 + 0.75 (1 + a) / 2) (0.25 + 0.75 (1 + b) / 2).
    float SpeedFactor() const;

    utCosWave m_speedWaveA{100.0f, 0.0f};
    utCosWave m_speedWaveB{100.0f, 0.0f};
};
