#pragma once
// The smokey grenade's smoke: the white trail rising behind the grenade in flight (graphics event 191)
// and the arms of smoke flying out of its explosion and falling under gravity (192).

#include "game/particles/OV_GenericBehaviours.h"

#include "physics/PL_PhysicsKinematicParticle.h"

#include "support/ML_Vector.h"

class spTexture;

// Graphics event 191: the grenade moves the trail's attached position and switches its release off.
class ovParticleEmitterBehaviour_SmokeyGrenadeTrail : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // 200 particles (at least 200) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Standard}; }
    // The trail's placement, the velocity jittered by 0.5 and the position by 0.1 (each drawn z, y, x).
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Rising at up to 3 a second squared (by each particle's factor) against an air resistance of 0.07.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail at the position in the texture, inheriting a quarter of the grenade's velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, spTexture* texture);
};

// Graphics event 192: smoke following a falling body for half a second, keeping none of its motion.
class ovParticleEmitterBehaviour_SmokeyExplosionArm : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Damps and flies the body a step; while the arm lasts the trail follows it, then release stops.
    void Update() override;
    // The trail's placement, then the velocity and position jitter (each drawn z, y, x).
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Clumping random acceleration of m_clumpMagnitude against m_airResistance.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The arm at the position in the texture, its body launched with the velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& launchVelocity,
               spTexture* texture);

    float m_positionJitter = 0.0f;
    float m_velocityJitter = 0.0f;
    float m_airResistance = 0.0f;
    float m_clumpMagnitude = 0.0f;
    float m_elapsed = 0.0f;
    plPhysicsKinematicParticle m_body;
    float m_damping = 0.0f;
    float m_duration = 0.0f;
};
