#pragma once
// A burning tyre stack placed in a level (graphics events 46 to 48): the flames, the tall smoke column
// drawn on the two-layer stem and the thick smoke at its foot, burning for as long as the level runs.
// Flames and column drift in gusts: every one to three seconds a new sideways acceleration moves all
// their live particles at once. The light fire's smoke (event 49) is the column with a smaller request.

#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_TyreFireColours.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

class spTexture;

// Graphics event 46.
class ovParticleEmitterBehaviour_TyreFire : public ovParticleEmitterBehaviour
{
public:
    // The texture "blastedfireparticle".
    ovParticleEmitterBehaviour_TyreFire();

    // 90 particles (at least 90) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {90, 90, ovParticleEmitterType_Standard}; }
    // Life 1.0 to 1.5 s with the slow wave, a new gust every one to three seconds; release never stops.
    void Update() override;
    // Jittered by up to 1, at 0.6 to 2 times the launch with the fast wave.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Every live particle under the current gust.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Flames rising from the position; the float is kept for the caller and unused.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float unused);

    float m_nextGust = 0.0f;
    float m_time = 0.0f;
    mlVector3D m_launch{0.0f, 0.0f, 0.0f};
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f};
    utCosWave m_wave1{100.0f, 0.0f};
    utCosWave m_wave2{100.0f, 0.0f};
    spTexture* m_texture = nullptr;
};

// Graphics event 47.
class ovParticleEmitterBehaviour_TyreFireSmoke : public ovParticleEmitterBehaviour
{
public:
    // The texture "OpaqueSmoke"; the first gust after one second.
    ovParticleEmitterBehaviour_TyreFireSmoke();

    // 120 particles (at least 120) of stem type 7, which draws a second set of particles.
    ovParticleEmitterRequest Request() const override { return {120, 120, ovParticleEmitterType_Gemini}; }
    // A new gust of up to 0.4 every one to three seconds.
    void Update() override;
    // Jittered by up to 0.7, at 0.9 to 1.5 times the launch with the wave.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Every live particle under the current gust.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The column rising from the position; also sets the stem's four parameters. The float is unused.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float unused);

    float m_nextGust = 1.0f;
    float m_time = 0.0f;
    utCosWave m_wave{100.0f, 0.0f};
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f};
    spTexture* m_texture = nullptr;

protected:
    // The column with the effects texture of that name.
    explicit ovParticleEmitterBehaviour_TyreFireSmoke(const char* texture);
};

// Graphics event 48.
class ovParticleEmitterBehaviour_TyreFireSmokeBase : public ovParticleEmitterBehaviour
{
public:
    // The texture "OpaqueSmoke".
    ovParticleEmitterBehaviour_TyreFireSmokeBase();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Advances the wave.
    void Update() override;
    // Jittered by up to 1, at 0.9 to 1.5 times the launch with the wave.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // The thick smoke at the position; the float is unused.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float unused);

    utCosWave m_wave{100.0f, 0.0f};
    spTexture* m_texture = nullptr;
};

// Graphics event 49: never started by the game; its pool is built.
class ovParticleEmitterBehaviour_LightFireSmoke : public ovParticleEmitterBehaviour_TyreFireSmoke
{
public:
    // The texture "smoothsmoke".
    ovParticleEmitterBehaviour_LightFireSmoke();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
};
