#pragma once
// Converging weapon charges (graphics events 70 and 80): particles born in a box around a weapon's
// muzzle node fly inwards so that each reaches the point it was released from as its life ends,
// while the emitter follows the node and fades by 1 % an update.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spSceneNode;
class spTexture;

// Graphics event 70: the Drepp bazooka's charge.
class ovParticleEmitterBehaviour_DreppWeaponCharge : public ovParticleEmitterBehaviour
{
public:
    // "dispersal_sprite".
    ovParticleEmitterBehaviour_DreppWeaponCharge();

    // 200 particles (at least 200) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Standard}; }
    // Fades by 1 %, counts down (release stops below 1) and moves the emitter to the node.
    void Update() override;
    // At the emitter plus a box of half-width m_spreadSpeed about m_targetOffset, with the velocity
    // that brings the particle back to its release point as its life ends.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Constant acceleration m_acceleration.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Particles closing in on the node for a second of updates.
    void Begin(ovParticleEmitterStem& stem, spSceneNode& node);

    spSceneNode* m_node = nullptr;
    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f};
    mlVector3D m_targetOffset{0.0f, 0.0f, 0.0f};
    float m_spreadSpeed = 0.0f;
};

// Graphics event 80: the same motion; nothing starts it, so its user sets the stem, node, texture and
// spread.
class ovParticleEmitterBehaviour_QuinZidoderWeaponCharge : public ovParticleEmitterBehaviour
{
public:
    // 200 particles (at least 200) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Standard}; }
    // As the Drepp charge's; without a node the emitter stays where it is.
    void Update() override;
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Switches the held stem's release off; nothing while idle.
    void EndRelease();

    spSceneNode* m_node = nullptr;
    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f};
    mlVector3D m_targetOffset{0.0f, 0.0f, 0.0f};
    float m_spreadSpeed = 0.0f;
};
