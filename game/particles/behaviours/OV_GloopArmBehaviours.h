#pragma once
// Arms of gloop thrown out of an alien creature's burst: a body flying a ballistic path that trails
// gloop behind it, thinning and fading as it flies (graphics event 133), and a lighter variant that
// only stops releasing at the end (134).

#include "game/particles/OV_GenericBehaviours.h"

#include "physics/PL_PhysicsKinematicParticle.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spTexture;

// Graphics event 133: an arm under a third of gravity, losing an eighth of its speed every step; its
// gloop shows each particle's own shade of the colour with the emitter's alpha.
class ovParticleEmitterBehaviour_MediumGloopExplosionArm : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "mediumgloop"; white, no jitter or damping until Begin.
    ovParticleEmitterBehaviour_MediumGloopExplosionArm();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Damps and flies the body a step. While the arm lasts the trail follows it, fading from alpha 1
    // and shrinking from radius 0.085; past the duration every particle goes at once and release stops.
    void Update() override;
    // The trail's placement, the jitter of velocity and position (drawn z, y, x), then the colour
    // scaled by 0.75 to 1 into the user word, its alpha kept.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Air resistance m_airResistance.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The arm at the position, its body launched with the velocity, its gloop of the colour.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& launchVelocity,
               const spColor& colour);

    float m_velocityJitter = 0.0f;
    float m_positionJitter = 0.0f;
    float m_airResistance = 0.0f;
    spTexture* m_texture = nullptr;
    float m_armElapsed = 0.0f;
    plPhysicsKinematicParticle m_body;
    float m_damping = 0.0f;
    float m_armDuration = 0.0f;
    uint32_t m_packedColor = 0xFFFFFFFFu;
};

// Graphics event 134: an arm under full gravity, undamped, at half the alpha of its colour. No code
// starts it: its jitter, resistance, duration and colour are the fields as its owner leaves them.
class ovParticleEmitterBehaviour_MediumGloopExplosionArm2 : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "gloopblot"; every field 0.
    ovParticleEmitterBehaviour_MediumGloopExplosionArm2();

    // 125 particles (at least 125) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {125, 125, ovParticleEmitterType_Standard}; }
    // Flies the body a step; while the arm lasts the trail follows it, fading; then release stops.
    void Update() override;
    // The trail's placement and the velocity jitter (drawn z, y, x).
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail at the position with m_texture, the body launched with the velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& launchVelocity);

    float m_velocityJitter = 0.0f;
    float m_airResistance = 0.0f;
    spTexture* m_texture = nullptr;
    float m_armElapsed = 0.0f;
    plPhysicsKinematicParticle m_body;
    float m_armDuration = 0.0f;
    spColor m_color{0.0f, 0.0f, 0.0f, 0.0f};
};
