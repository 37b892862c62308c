#pragma once
// Three fires (graphics events 37, 42 and 44): flames spread along a burning wire between two of its
// points, pulsing with a cosine wave; a tenth of a second of glow between two flame particles of a
// flame breath; and a burning patch puffing flames upwards for a while, drifting in random gusts.

#include "game/enemyweapons/OV_EnemyProjectiles.h"
#include "game/materials/OV_FogLayer.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

class spTexture;

// Graphics event 37.
class ovParticleEmitterBehaviour_FlameJetHuggerOld : public ovParticleEmitterBehaviour
{
public:
    // The texture "blastedfireparticle".
    ovParticleEmitterBehaviour_FlameJetHuggerOld();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Advances the wave; over the first 0.2333 s the flame shrinks from 1.2 times its radius and its
    // alpha falls from 1 to 0.5. Release never stops: the owner ends the flame.
    void Update() override;
    // Along the segment between the two points, at a speed pulsing with the wave, kicked down and aside.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // The emitter's red and green into the shared flame colour.
    void PreRender() override;

    // Flames between the two points; a period factor of 0 or less leaves the wave still.
    void Begin(ovParticleEmitterStem& stem, const ovFireWire::Particle& a, const ovFireWire::Particle& b,
               float intensity, float scale, float periodFactor);

    spTexture* m_texture = nullptr;
    const ovFireWire::Particle* m_pointA = nullptr;
    const ovFireWire::Particle* m_pointB = nullptr;
    float m_intensity = 0.0f;
    utCosWave m_wave{100.0f, 0.0f};
    float m_scale = 1.0f;
    float m_time = 0.0f;
    float m_baseRadius = 1.0f;
};

// Graphics event 42.
class ovParticleEmitterBehaviour_FlameJetBoost : public ovParticleEmitterBehaviour
{
public:
    // The texture "smallglow".
    ovParticleEmitterBehaviour_FlameJetBoost();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Release stops after 0.1 s.
    void Update() override;
    // At a random point of the segment between the two flame particles.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Orange glow between the two flame particles, its alpha 0.02 at intensity 0 and 0.1 at 1.
    void Begin(ovParticleEmitterStem& stem, const ovFlameBreathProjectile::Particle& a,
               const ovFlameBreathProjectile::Particle& b, float intensity, float scale);

    spTexture* m_texture = nullptr;
    const ovFlameBreathProjectile::Particle* m_pointA = nullptr;
    const ovFlameBreathProjectile::Particle* m_pointB = nullptr;
    float m_intensity = 0.0f;
    float m_scale = 1.0f;
    float m_time = 0.0f;
};

// Graphics event 44.
class ovParticleEmitterBehaviour_FlamePuff : public ovParticleEmitterBehaviour
{
public:
    // The texture "blastedfireparticle".
    ovParticleEmitterBehaviour_FlamePuff();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Life pulsing with the slow wave, a new gust every one to three seconds; release stops after the
    // duration.
    void Update() override;
    // Jittered, at a speed pulsing with the fast wave.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Every live particle under the current gust.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Flames at the position for the duration (seconds).
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float duration);

    float m_nextGust = 0.0f;
    float m_time = 0.0f;
    float m_duration = 0.0f;
    mlVector3D m_launch{0.0f, 0.0f, 0.0f};
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f};
    utCosWave m_wave1{100.0f, 0.0f};
    utCosWave m_wave2{100.0f, 0.0f};
    spTexture* m_texture = nullptr;
};
