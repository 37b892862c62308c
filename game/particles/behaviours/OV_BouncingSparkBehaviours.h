#pragma once
// Bouncing sparks (graphics events 58, 59 and 105): a dense burst thrown out with a velocity, slowed
// by a drag that fades over each spark's life, falling under gravity and bouncing off one plane, each
// bounce taking a random share of the speed and scattering the spark. Cut-scene scripts play the
// matrix sparks; the super cannon's impacts throw a bigger bluish burst with longer streaks.

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

// Graphics event 58.
class ovParticleEmitterBehaviour_MatrixSparks : public ovParticleEmitterBehaviour_Bounce
{
public:
    // The drag of each particle slot, by its index modulo the table's length.
    static constexpr int c_dragCount = 8;
    static const float c_drag[c_dragCount];

    // Common texture 1.
    ovParticleEmitterBehaviour_MatrixSparks();

    // 400 particles (at least 200) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {200, 400, ovParticleEmitterType_Standard}; }
    // Counts the updates of release down; at 0 or below release stops.
    void Update() override;
    // The base start plus the velocity jitter, a speed factor of 0.5625 to 1.5625 and a position jitter.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Drag fading with age, gravity and the bounce off m_plane with a fresh restitution each time; a
    // spark past its life keeps its place.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // 500 a second for a quarter second (plus 0.1 s backdated) at the position with the velocity,
    // bouncing 0.05 above the plane; living 5 s.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity,
               const mlVector4D& plane);
    // Begin on an idle behaviour of the pool and a free stem; nothing without either.
    static void Occur(const mlVector3D& position, const mlVector3D& velocity, const mlVector4D& plane);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    float m_bounceBase = 0.0f;
    float m_velocityJitter = 0.0f;
};

// Graphics event 59.
class ovParticleEmitterBehaviour_SmallMatrixSparks : public ovParticleEmitterBehaviour_MatrixSparks
{
public:
    // 200 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 200, ovParticleEmitterType_Standard}; }
    // The matrix sparks' Begin, then a life of 1 s and a jitter of 2.5.
    static void Occur(const mlVector3D& position, const mlVector3D& velocity, const mlVector4D& plane);
};

// Graphics event 105.
class ovParticleEmitterBehaviour_MechSuperCannonSparks : public ovParticleEmitterBehaviour_MatrixSparks
{
public:
    // The texture "haloparticle".
    ovParticleEmitterBehaviour_MechSuperCannonSparks();

    // 500 particles (at least 500) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {500, 500, ovParticleEmitterType_Standard}; }
    // Streaks at 2000 a second for a quarter second along direction x 8, no backdate, living 1 s and
    // bouncing 0.1 above the plane.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction,
               const mlVector4D& plane);

    spTexture* m_haloTexture = nullptr;
};
