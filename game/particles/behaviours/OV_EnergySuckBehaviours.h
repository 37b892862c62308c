#pragma once
// Energy sucks (graphics events 55 and 57): glowing particles born in a box around a source and drawn
// into a target point, each arriving as it dies. The attached suck's target follows a scene node; the
// Queen tentacle's suck chases its node with every particle and fades out over its run.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spSceneNode;
class spTexture;

// Graphics event 55.
class ovParticleEmitterBehaviour_EnergySuck : public ovParticleEmitterBehaviour
{
public:
    // The texture "smallglow".
    ovParticleEmitterBehaviour_EnergySuck();

    // 160 particles (at least 160) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {160, 160, ovParticleEmitterType_Standard}; }
    // Fades the emitter by 1 % and counts down; release stops at 0 or below.
    void Update() override;
    // At the target plus the offset and a cube of half-width m_spread, with the velocity that lands the
    // particle on the target at the end of its life.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Constant acceleration m_acceleration.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Particles from around the source into the target for two thirds of a second.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& source, const mlVector3D& target);
    // Begin on an idle behaviour of event 55 and a free stem; nothing without either.
    static void Occur(const mlVector3D& source, const mlVector3D& target);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f};
    // The source relative to the target.
    mlVector3D m_offset{0.0f, 0.0f, 0.0f};
    float m_spread = 0.0f;
};

// An energy suck whose target is the world position of a node.
class ovParticleEmitterBehaviour_AttachedEnergySuck : public ovParticleEmitterBehaviour_EnergySuck
{
public:
    // The suck's update, then the target moved to the node (kept where it is without one).
    void Update() override;

    spSceneNode* m_node = nullptr;
};

// Graphics event 57: started by the tentacle power-up on every mesh of a Queen tentacle.
class ovParticleEmitterBehaviour_QueenTentacleEnergySuck : public ovParticleEmitterBehaviour_AttachedEnergySuck
{
public:
    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Counts down, follows the node and fades: alpha 1 - f^2 with f the share of the countdown spent;
    // black once it has run out (or when it had no length).
    void Update() override;
    // Each particle closes on the emitter's current position by dt / age of the distance left.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    int32_t m_totalFrames = 0;
};
