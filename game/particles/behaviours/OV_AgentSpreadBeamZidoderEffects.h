#pragma once
// The first agent's spread gun, beam gun and Zidoder (graphics events 28 to 31 and 50 to 54): muzzle
// sparks, world and creature impacts, dust behind the Zidoder shot, and the beam's muzzle, impact
// and dispersal, which nothing starts. Each releases for a short countdown and fades out with its
// particles, as the bolt effects do.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spSceneNode;
class spTexture;

// Graphics event 28.
class ovParticleEmitterBehaviour_QuinSpreadMuzzle : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinSpread/q_spread_streak".
    ovParticleEmitterBehaviour_QuinSpreadMuzzle();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // The base start plus 0 to 3 along +x and -3 to 3 in y and z.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Streaks at 540 a second for one update.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 29; nothing starts it.
class ovParticleEmitterBehaviour_QuinBeamMuzzle : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinBeam/streak_particle".
    ovParticleEmitterBehaviour_QuinBeamMuzzle();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    void Update() override;
    // At the node's world position (the base start's without a node), plus a kick in a cube of
    // half-width m_spread.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    const spSceneNode* m_node = nullptr;
    float m_spread = 0.0f;
};

// Graphics event 30; nothing starts it.
class ovParticleEmitterBehaviour_QuinBeamWorldImpact : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinBeam/beam_sprite".
    ovParticleEmitterBehaviour_QuinBeamWorldImpact();

    // 100 particles (at least 60) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {60, 100, ovParticleEmitterType_Standard}; }
    void Update() override;
    // The base start plus a kick in a cube of half-width 6.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 31; nothing starts it.
class ovParticleEmitterBehaviour_QuinBeamDispersal : public ovParticleEmitterBehaviour
{
public:
    // 200 particles (at least 200) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Standard}; }
    void Update() override;
    // At a random point of the beam, drifting slowly.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    int32_t m_framesLeft = 0;
    mlVector3D m_beamStart{0.0f, 0.0f, 0.0f};
    mlVector3D m_beamEnd{0.0f, 0.0f, 0.0f};
};

// Graphics event 50.
class ovParticleEmitterBehaviour_QuinSpreadWorldImpact : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinSpread/q_spread_streak".
    ovParticleEmitterBehaviour_QuinSpreadWorldImpact();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    void Update() override;
    // The base start plus a kick in a cube of half-width m_spread.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // The falling sparks.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Streaks at 60 a second for 14 updates.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity, float spread);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    float m_spread = 0.0f;
};

// Graphics event 51.
class ovParticleEmitterBehaviour_QuinSpreadCreatureImpact : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinSpread/q_spread_streak".
    ovParticleEmitterBehaviour_QuinSpreadCreatureImpact();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    void Update() override;
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Streaks at 600 a second for one update, still.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float spread);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    float m_spread = 0.0f;
};

// Graphics event 52.
class ovParticleEmitterBehaviour_QuinZidoderWorldImpact : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinZidoder/q_zidoder_streak".
    ovParticleEmitterBehaviour_QuinZidoderWorldImpact();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    void Update() override;
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Streaks at 600 a second for one update.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity, float spread);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    float m_spread = 0.0f;
};

// Graphics event 53.
class ovParticleEmitterBehaviour_QuinZidoderCreatureImpact : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinZidoder/q_zidoder_creature_streak".
    ovParticleEmitterBehaviour_QuinZidoderCreatureImpact();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    void Update() override;
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Streaks at 1500 a second for one update, still.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float spread);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    float m_spread = 0.0f;
};

// Graphics event 54.
class ovParticleEmitterBehaviour_QuinZidoderDust : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/QuinZidoder/zidoder_part_sprite".
    ovParticleEmitterBehaviour_QuinZidoderDust();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    void Update() override;
    // Up to 2 ahead along the shot, kicked -3 to 3 along each axis across it.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Balls at 1200 a second for one update; the shot's direction and the axes across it from the
    // velocity. A zero velocity gives no push ahead and the axes x and y.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    mlVector3D m_direction{0.0f, 0.0f, 0.0f};
    mlVector3D m_axisU{0.0f, 0.0f, 0.0f};
    mlVector3D m_axisV{0.0f, 0.0f, 0.0f};
};
