#pragma once
// Gloop bursts: strands thrown along a direction when the mutant spit explodes (graphics event 129),
// and the layers of an alien creature's burst: its skin bursting off every eighth point of its
// surface-particle set (130), blots, bright streaks and a soft cloud from the burst's centre (131,
// 132, 135).

#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class mlTransform;
class spSceneNode;
class spTexture;

// Graphics event 129: 2000 strands a second for 0.25 s in 32 fixed streaks about a direction.
class ovParticleEmitterBehaviour_GloopImpactExplosion : public ovParticleEmitterBehaviour
{
public:
    static constexpr int c_directionCount = 32;

    // The texture "gloopstrand".
    ovParticleEmitterBehaviour_GloopImpactExplosion();

    // 500 particles (at least 500) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {500, 500, ovParticleEmitterType_Standard}; }
    // Release stops once past 0.25 s.
    void Update() override;
    // The base start, then along the next streak (slightly blurred) at 2.5 to 10.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Gravity 9.8 down with air resistance 0.05.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The strands at the position about the direction.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);

    spTexture* m_texture = nullptr;
    float m_elapsed = 0.0f;
    spColor m_color{0.6f, 0.7f, 1.0f, 0.6f};
    mlVector3D m_directions[c_directionCount] = {};
    int32_t m_nextDirection = 0;
};

// Graphics event 130: the creature's skin bursting, one particle on every eighth point, coloured like
// the point and blown out along its normal; ends itself after one second.
class ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion : public ovParticleEmitterBehaviour_SurfaceNormal
{
public:
    // The texture "mediumgloop".
    ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion();

    // 150 particles (at least 150) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {150, 150, ovParticleEmitterType_Rotate}; }
    // The radius grows from 0.2 to 0.45; past the duration the particles go and it ends itself.
    void Update() override;
    // Gravity 4 down with air resistance 0.08.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // The word's alpha 0x8F; along the normal at 0.5 to 3.
    mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user, const mlVector3D& normal,
                                          float& age) override;
    float ElapsedTime() const { return m_elapsed; }

    // The burst on the kind's set on the node (or, without a node, through the transform).
    void Begin(ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
               spSceneNode* node, const mlTransform* transform, const spColor& colour);

    spTexture* m_texture = nullptr;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
};

// Graphics event 131: blots at 133 a second for 1.1 s.
class ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion2 : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "gloopblot" and its burst settings.
    ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion2();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // The spread release, started a twelfth of a second along its path.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Gravity 8 down with air resistance 0.01.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const spColor& colour);
};

// Graphics event 132: bright streaks at 400 a second for 0.25 s.
class ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion3 : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "haloparticle" and its burst settings.
    ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion3();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }

    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 135: a soft cloud at 200 a second for 0.5 s.
class ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion4 : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "mediumgloop" and its burst settings.
    ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion4();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // As MediumGloopSurfaceExplosion2's.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Air resistance 0.03.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const spColor& colour);
};

// The release of MediumGloopSurfaceExplosion2 and 4: the base start, the Simple speed (a sphere, or a
// cube), the box, then (with lead) a twelfth of a second along the velocity.
void ovReleaseGloopBurstParticle(ovParticleEmitterBehaviour_Simple& behaviour,
                                 ovParticleEmitterBehaviour::ParticleBase& particle, const mlTransform* toWorld,
                                 int index, bool lead = true);
