#pragma once
// The plasma ball's trail (graphics event 12), left behind a ball whose owner moves the emitter every
// step, and the burst where such a ball hits (event 13). Both move their particles under a constant
// acceleration and drag and may kick each new particle by a random spread; their emitter settings are
// the stem's until an owner sets them.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

// What the trail and the burst share.
class ovParticleEmitterBehaviour_PlasmaBallBase : public ovParticleEmitterBehaviour
{
public:
    // The texture "schnoovablastertrail" of the texture archive.
    ovParticleEmitterBehaviour_PlasmaBallBase();

    // Ages, moves, then accelerates and drags each particle; a drag times dt above 1 turns the
    // velocity round, so owners keep it below the step rate.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    spTexture* m_texture = nullptr;
    int32_t m_framesLeft = 0;
    float m_spread = 0.0f;
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f};
    float m_drag = 0.0f;

protected:
    // Adds the spread times -1 + 2r to each of x, y and z in turn; nothing while the spread is 0 or less.
    void Kick(ParticleBase& particle) const;
};

// Graphics event 12.
class ovParticleEmitterBehaviour_PlasmaBall : public ovParticleEmitterBehaviour_PlasmaBallBase
{
public:
    // 100 particles of stem type 0, at least 200: a stem of 100 or more serves it whole.
    ovParticleEmitterRequest Request() const override { return {200, 100, ovParticleEmitterType_Standard}; }
    // Ends at once when the stem has no particle enabled.
    void Update() override;
    // The base start jittered by up to 0.05, the spread kick and, from the second move on, a random
    // share of the last move ahead.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // The owner's move: with a stem, remembers the emitter's position and the direction and moves the
    // emitter; counts the move in any case.
    void SetPositionAndDirection(const mlVector3D& position, const mlVector3D& direction);
    // Release stops; the stem ends the trail when its last particle dies.
    void EndRelease();

    mlVector3D m_previousPosition{0.0f, 0.0f, 0.0f};
    mlVector3D m_direction{0.0f, 0.0f, 0.0f};
    int32_t m_moves = 0;
};

// Graphics event 13.
class ovParticleEmitterBehaviour_PlasmaBallImpact : public ovParticleEmitterBehaviour_PlasmaBallBase
{
public:
    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // The base start and the spread kick.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
};
