#pragma once
// Two of the Dezev boss's weapons. The carona projectile: a ring thrown from the muzzle (graphics event
// 187), bouncing glow particles where it hits the world (178) and, on a creature, a turning glow cloud
// (179) with flying spark arms (180). The firey projectile: a glow following the gun's muzzle node (189),
// a smoke puff at each shot (190) and, on a creature, an orange burst (182) with flying smoke arms (181).

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spSceneNode;
class spTexture;

// Graphics event 178: 50 glow particles thrown out at once from the impact point, bouncing on the ground.
class ovParticleEmitterBehaviour_DezevCaronaProjectileWorldImpact : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "alphahaloparticle"; no duration, so release stops at the first update.
    ovParticleEmitterBehaviour_DezevCaronaProjectileWorldImpact();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Bounces on m_groundPlane: restitution 0.75, scatter 0.25, no velocity loss.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The Simple start at the position: living 0.75 s, pink; 50 particles at the position each leaving
    // at 2 along the normal plus 3.5 to 4 in a drawn direction; the ground under the position raised
    // 0.25 along the normal.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& normal);

    mlVector4D m_groundPlane{0.0f, 0.0f, 0.0f, 0.0f};
};

// Graphics event 179: a turning glow cloud on a creature for 0.5 s.
class ovParticleEmitterBehaviour_DezevCaronaProjectileCreatureImpact : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "jarracaronaprojectileimpact2": still particles in a box of 0.09.
    ovParticleEmitterBehaviour_DezevCaronaProjectileCreatureImpact();

    // 25 particles (at least 25) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {25, 25, ovParticleEmitterType_Rotate}; }

    // The Simple start at the position: 50 a second living 0.5 s, growing; turning 1.6 turns a second.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 180: a spark trail behind a body flying under 4.9 down for 0.5 s.
class ovParticleEmitterBehaviour_DezevCaronaProjectileImpactArm : public ovParticleEmitterBehaviour_ExplosionArm
{
public:
    // The texture "atom": a box of 0.075.
    ovParticleEmitterBehaviour_DezevCaronaProjectileImpactArm();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }

    // The trail's start at the position: 100 a second living 0.5 s; the body launched with the vector.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& launch);
};

// Graphics event 181: a smoke trail behind a body flying under 9.8 down for 0.35 s.
class ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpactArm : public ovParticleEmitterBehaviour_ExplosionArm
{
public:
    // A box of 0.1; the texture comes with the start.
    ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpactArm();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }

    // The swirling cloud, then the trail's start at the position: 285 a second living 0.5 s, orange; the
    // body launched with the vector.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& launch);
};

// Graphics event 182: an orange swirling-cloud burst on a creature for 0.25 s.
class ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpact : public ovParticleEmitterBehaviour_Simple
{
public:
    // 0.75 to 1 a second in a sphere, a box of 0.05; the texture comes with the start.
    ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpact();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }

    // The swirling cloud, then the Simple start at the position: 400 a second living 0.75 s.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 187: a ring thrown across the muzzle's axis for 0.25 s, about one particle in twenty
// twice as fast, bouncing on the ground.
class ovParticleEmitterBehaviour_DezevCaronaProjectileMuzzleEffect : public ovParticleEmitterBehaviour_ScreenAlignedRing
{
public:
    // The texture "alphahaloparticle": 4 to 6 a second.
    ovParticleEmitterBehaviour_DezevCaronaProjectileMuzzleEffect();

    // 25 particles (at least 25) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {25, 25, ovParticleEmitterType_Standard}; }
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Bounces on m_groundPlane: restitution 0.75, scatter 0.25, velocity loss 0.025.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The Simple start at the position: 200 a second living 0.75 s; the ring across the orientation's
    // x axis; the ground under the position.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlQuaternion& orientation);

    mlVector4D m_groundPlane{0.0f, 0.0f, 0.0f, 0.0f};
};

// Graphics event 189: a rising glow following the gun's muzzle node, its speed cycling over 40
// releases, until the node leaves the scene or the owner ends it.
class ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow : public ovParticleEmitterBehaviour_GenericSmokeTrailSimple
{
public:
    // 0.25 to 0.65 a second in a sphere, a box of 0.05, air resistance 0.05, no end.
    ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow();

    // 100 particles (at least 100) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Rotate}; }
    // Off and still once the node is in no scene; else the trail follows the node.
    void Update() override;
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Rising at 5 a second squared with air resistance 0.05.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The swirling cloud; the trail's start at the node: 80 a second living 1.25 s, rising at 2; one
    // turn a second.
    void Begin(ovParticleEmitterStem& stem, spSceneNode& node);

    spSceneNode* m_node = nullptr;
    float m_phaseStep = 0.06283186f;
    float m_phase = 0.0f;
    uint32_t m_userColour = 0u;
};

// Graphics event 190: 30 smoke particles thrown out at once at a shot, fading to nothing over 0.75 s,
// when the behaviour ends itself.
class ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleSmoke : public ovParticleEmitterBehaviour_Simple
{
public:
    // 0.75 s, air resistance 0.025; the texture comes with the start.
    ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleSmoke();

    // 30 particles (at least 30) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {30, 30, ovParticleEmitterType_Standard}; }
    // Counts the time; the alpha falls as 1 - t; past the duration, release off and the end.
    void Update() override;
    // Rising at 5 a second squared scaled by each particle's table factor, air resistance 0.025.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The swirling cloud, then the Simple start at the position with release off; the 30 particles
    // along the direction.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);

    spColor m_colour{1.0f, 0.7f, 0.5f, 0.4f};
};

// The launch vector of an impact arm: the length, the polar angle -pi/2 + pi r and the azimuth 2 pi r,
// drawn in this order, the length as low + range r.
mlVector3D ovDezevArmLaunch(float low, float range);
