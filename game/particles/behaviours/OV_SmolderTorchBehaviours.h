#pragma once
// Smoulders that release for a while and stop (graphics events 62 and 81 to 84): a burnt-out car's
// pulsing smoke, the plasma torch's two flame puffs and wavering smoke column where it touches the
// world, and its flames flickering over a creature it hit, following the creature.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

#include <cstdint>

class plxCollisionNode;
class spTexture;

// Graphics event 62.
class ovParticleEmitterBehaviour_BurntCarSmolder : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0.
    ovParticleEmitterBehaviour_BurntCarSmolder();

    // 36 particles (at least 36) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {36, 36, ovParticleEmitterType_Standard}; }
    // Counts the time and advances the pulse; release stops once past 4 s.
    void Update() override;
    // Spread along the side vector, the speed scaled by 0.9 to 1.5 with the pulse and kicked by up to 0.7.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Braked along the direction: constant acceleration m_acceleration.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Smoke from the position leaving along the direction (and upwards), spread along the side vector.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction,
               const mlVector3D& side);

    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f};
    mlVector3D m_sideVector{0.0f, 0.0f, 0.0f};
    float m_elapsed = 0.0f;
    utCosWave m_pulse{100.0f, 0.0f};
    spTexture* m_texture = nullptr;
};

// Graphics event 81.
class ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolder : public ovParticleEmitterBehaviour
{
public:
    // The texture "flames4" of the torch's folder.
    ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolder();

    // 10 particles (at least 10) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {10, 10, ovParticleEmitterType_Standard}; }
    // Counts down; release stops below 1.
    void Update() override;
    // The base start moved by up to 0.2 on each axis, with a velocity of up to 0.5 on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // A puff at the position for the first update; the velocity is the stem's and reaches no particle.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 82.
class ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolderTwo : public ovParticleEmitterBehaviour
{
public:
    // The texture "flames4" of the torch's folder.
    ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmolderTwo();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Counts down; release stops below 1.
    void Update() override;
    // The base start with a velocity of up to 0.5 across and 0.5 to 1 upwards.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Streaks at the position for the first update.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 83.
class ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmoke : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0; every wave 2 pi / 100 a count.
    ovParticleEmitterBehaviour_QuinPlasmaTorchWorldSmoke();

    // 40 particles (at least 40) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {40, 40, ovParticleEmitterType_Standard}; }
    // Sways the rising direction, jitters the emitter about the source, sets this update's speed,
    // life (1.25 to 2.55 s with the slow wave) and rate, advances the waves and counts down; release
    // stops below 1.
    void Update() override;
    // The base start with a random grey in the red, green and blue bytes of the user word.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // A column rising from the position along the direction for 50 updates.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);

    mlVector3D m_direction{0.0f, 0.0f, 0.0f};
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_minSpeed = 0.0f;
    float m_maxSpeed = 0.0f;
    int32_t m_framesLeft = 0;
    utCosWave m_lifeWave{100.0f, 0.0f};
    utCosWave m_wobbleWaveX{100.0f, 0.0f};
    utCosWave m_wobbleWaveY{100.0f, 0.0f};
    utCosWave m_swayWave{100.0f, 0.0f};
    spTexture* m_texture = nullptr;
};

// Graphics event 84.
class ovParticleEmitterBehaviour_QuinPlasmaTorchCreatureSmolder : public ovParticleEmitterBehaviour
{
public:
    // The texture "flames4" of the torch's folder.
    ovParticleEmitterBehaviour_QuinPlasmaTorchCreatureSmolder();

    // 200 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 200, ovParticleEmitterType_Standard}; }
    // Counts down; while some count is left and the node is in a scene, moves the emitter to a random
    // point over the body with a random radius, else stops release.
    void Update() override;
    // The base start with a velocity of up to 0.5 on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Living particles rise under an upward acceleration of 2; dead ones stay.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Flames over the creature of the node for 150 updates.
    void Begin(ovParticleEmitterStem& stem, plxCollisionNode* node);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    plxCollisionNode* m_node = nullptr;
    float m_bodyRadius = 0.0f;
};
