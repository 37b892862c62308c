#pragma once
// The first agent's bolt and homing guns (graphics events 24 to 27 and 34 to 36): dust streaming from
// a flying bolt, streak sparks where a bolt or homing shot hits the world and splashes where they hit
// a creature. Each is started by its projectile through its Begin, releases for a short countdown and
// fades out with its particles. Textures come from the texture archive when the pool is built.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

// What every agent weapon effect sets after the base Begin: release on, the position, opaque white,
// blend 10, fading to black along the upside-down parabola, the texture, the stem shown; then its own
// rate, life, release velocity, radius and radius delta and render style.
void ovBeginAgentWeaponEffect(ovParticleEmitterBehaviour& behaviour, ovParticleEmitterStem& stem,
                              const mlVector3D& position, spTexture* texture, float rate, float life,
                              const mlVector3D& velocity, float radius, float radiusDelta,
                              spxParticleEmitterBase::RenderStyle style);

// Graphics event 24.
class ovParticleEmitterBehaviour_QuinBoltDust : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinBolt/dust_sprite".
    ovParticleEmitterBehaviour_QuinBoltDust();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // Placed up to 1.8 ahead along the bolt, drifting back along x and spreading in y and z.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // 120 a second for the given life (seconds) and updates, balls of radius 0.1.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity, float life,
               int32_t count);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    mlVector3D m_direction{0.0f, 0.0f, 0.0f};
};

// Graphics event 25; nothing starts it.
class ovParticleEmitterBehaviour_QuinHomingDust : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinHoming/q_homing_streak".
    ovParticleEmitterBehaviour_QuinHomingDust();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    void Update() override;
    // The base start plus -2 to 2 along each axis (both zero: the release velocity alone).
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    mlVector3D m_axisU{0.0f, 0.0f, 0.0f};
    mlVector3D m_axisV{0.0f, 0.0f, 0.0f};
};

// Graphics event 26.
class ovParticleEmitterBehaviour_QuinHomingWorldImpact : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinHoming/homing_world_impact_sprite".
    ovParticleEmitterBehaviour_QuinHomingWorldImpact();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    void Update() override;
    // The base start plus a kick in a cube of half-width 2.5.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Streaks at 600 a second for nine updates.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 27.
class ovParticleEmitterBehaviour_QuinHomingCreatureImpact : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinHoming/homing_world_impact_sprite".
    ovParticleEmitterBehaviour_QuinHomingCreatureImpact();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    void Update() override;
    // The base start plus a kick in a cube of half-width m_spread.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Balls at 1500 a second for one update, still.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float spread);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    float m_spread = 0.0f;
};

// Graphics event 34.
class ovParticleEmitterBehaviour_QuinBoltWorldImpact : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinBolt/bolt_streak".
    ovParticleEmitterBehaviour_QuinBoltWorldImpact();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    void Update() override;
    // The base start plus a kick in a cube of half-width 3.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // The falling sparks.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Streaks at 600 a second for one update.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 35.
class ovParticleEmitterBehaviour_QuinBoltCreatureImpact : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinBolt/bolt_streak".
    ovParticleEmitterBehaviour_QuinBoltCreatureImpact();

    // 30 particles (at least 30) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {30, 30, ovParticleEmitterType_Standard}; }
    void Update() override;
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Streaks at 900 a second for one update, still.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float spread);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    float m_spread = 0.0f;
};

// Graphics event 36.
class ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinBolt/dust_sprite".
    ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    void Update() override;
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Balls at 600 a second for one update, still.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float spread);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    float m_spread = 0.0f;
};
