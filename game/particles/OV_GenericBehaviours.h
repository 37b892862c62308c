#pragma once
// The generic particle behaviours most effects derive from: they carry the release patterns and
// motions (bursts with random spread, rings, trails following a moving object, explosion arms,
// orbs, tornado swirls, bouncing and ballistic particles, circle smoke, surface releases) and the
// concrete classes only set constants, fill the request and configure the stem in their Begin.
// Random values r are draws of the game's sequence in [0, 1], taken in the order the code reads.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "physics/PL_PhysicsKinematicParticle.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

// A burst: releases for m_duration seconds with a random velocity and position jitter.
class ovParticleEmitterBehaviour_Simple : public ovParticleEmitterBehaviour
{
public:
    // Counts the time; once past the duration (strictly) release stops.
    void Update() override;
    // The base start plus the velocity jitter (a sphere of m_speedMin to m_speedMax, or a cube of
    // half edge m_speedMax) and the position jitter in the box.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // The base motion, or the air-resistance motion when m_airResistance is not 0.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Binds and shows the stem with the defaults: at the origin, still, radius 1, life 1 s, 100 a
    // second, white, blend 10, fading alpha, balls, m_texture; the elapsed time 0.
    void Begin(ovParticleEmitterStem& stem);

    float m_elapsed = 0.0f;
    float m_duration = 2.0f;
    spTexture* m_texture = nullptr;
    float m_speedMax = 0.0f;
    mlVector3D m_boxMin{0.0f, 0.0f, 0.0f};
    mlVector3D m_boxMax{0.0f, 0.0f, 0.0f};
    float m_airResistance = 0.0f;
    float m_speedMin = 0.0f;
    bool m_sphericalSpread = false;
};

// A Simple burst whose particles leave along a random direction in the plane of the two axes.
class ovParticleEmitterBehaviour_ScreenAlignedRing : public ovParticleEmitterBehaviour_Simple
{
public:
    // The base start, then a speed of m_speedMin to m_speedMax along a random direction of the ring,
    // then the position jitter.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    mlVector3D m_ringAxisA{0.0f, 0.0f, 0.0f};
    mlVector3D m_ringAxisB{0.0f, 0.0f, 0.0f};
};

// A trail behind a moving object: the particles of one step are spread along the path the object
// moved in it, and leave with a share of its velocity.
class ovParticleEmitterBehaviour_GenericSmokeTrail : public ovParticleEmitterBehaviour
{
public:
    // Moves the emitter to the object's latest position, remembering where the step started.
    void Update() override;
    // The base start, placed along this step's path by the release's index among those expected.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // The owner's per-step report of the object's position; while a stem is bound. Sets the release
    // velocity from the move when more than 0.001 s passed and the old position was not the origin.
    void SetAttachedObjectPosition(const mlVector3D& position);

    // Binds and shows the stem at the position, still, releasing; the trail's times and positions reset.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    float m_lastMoveTime = 0.0f;
    float m_time = 0.0f;
    mlVector3D m_objectPosition{0.0f, 0.0f, 0.0f};
    mlVector3D m_previousPosition{0.0f, 0.0f, 0.0f};
    bool m_interpolate = false;
    int32_t m_releaseIndex = 0;
    int32_t m_releaseExpected = 0;
    float m_velocityFactor = 0.0f;

protected:
    // The trail's placement and index count, without the base start.
    void Interpolate(ParticleBase& particle);
};

// A trail with the Simple jitter and air resistance of its own.
class ovParticleEmitterBehaviour_GenericSmokeTrailSimple : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail's Begin, then the Simple defaults of the emitter with m_texture.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    float m_duration = 2.0f; // read by the explosion arm only
    spTexture* m_texture = nullptr;
    float m_speedMax = 0.0f;
    mlVector3D m_boxMin{0.0f, 0.0f, 0.0f};
    mlVector3D m_boxMax{0.0f, 0.0f, 0.0f};
    float m_airResistance = 0.0f;
    float m_speedMin = 0.0f;
    bool m_sphericalSpread = false;
};

// A trail behind a point flying under gravity with damping; release stops after m_duration.
class ovParticleEmitterBehaviour_ExplosionArm : public ovParticleEmitterBehaviour_GenericSmokeTrailSimple
{
public:
    // Moves the body, reports its position to the trail, runs the trail's update and stops the
    // release once the time passes the duration.
    void Update() override;

    plPhysicsKinematicParticle m_body;
    mlVector3D m_gravity{0.0f, 0.0f, -9.8f};
    float m_damping = 0.05f;
};

// A shell of particles churning about a centre: ticking turns each particle's direction a little and
// never ages it, so the particles live until the owner ends the behaviour.
class ovParticleEmitterBehaviour_Orb : public ovParticleEmitterBehaviour
{
public:
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Binds and shows the stem with release off and count particles on the shell about the position,
    // each with its unit direction as velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float orbRadius, int count);

    float m_orbRadius = 0.0f;
    mlVector3D m_orbCentre{0.0f, 0.0f, 0.0f};
};

// Graphics event 95: particles swirling up four columns drawn on the segment between two ends.
class ovParticleEmitterBehaviour_TornadoSwirl : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0.
    ovParticleEmitterBehaviour_TornadoSwirl();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    void Update() override;
    // Starts each particle on a column; new columns after m_regroupAfter releases.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Binds and shows the stem at the position; the first columns stand at the position.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float radius);

    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    float m_swirlRadius = 0.0f;
    spTexture* m_texture = nullptr;
    mlVector3D m_columnStart{0.0f, 0.0f, 0.0f};
    mlVector3D m_columnEnd{0.0f, 0.0f, 0.0f};
    mlVector3D m_columnCentres[4] = {};
    mlVector3D m_columnDirections[4] = {};
    int32_t m_releaseCounter = 0;
    int32_t m_regroupAfter = 0;

protected:
    // Four column centres between the two ends (draw r) and their directions (sin a, cos a, 0), a = 2 pi r.
    void DrawColumns();
};

// Bases of behaviours releasing from the points of a surface-particle set: the start velocity of a
// particle at a point, which may also set its user word and start age. The generic ones give zero.
class ovParticleEmitterBehaviour_Surface : public ovParticleEmitterBehaviour
{
public:
    virtual mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user, float& age);
};

class ovParticleEmitterBehaviour_SurfaceNormal : public ovParticleEmitterBehaviour
{
public:
    virtual mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user,
                                                  const mlVector3D& normal, float& age);
};

class ovParticleEmitterBehaviour_SurfaceVelocityAndNormal : public ovParticleEmitterBehaviour
{
public:
    virtual mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user,
                                                  const mlVector3D& normal, const mlVector3D& velocity,
                                                  float& age);
};

// Particles falling under gravity and bouncing off a plane.
class ovParticleEmitterBehaviour_Bounce : public ovParticleEmitterBehaviour
{
public:
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Unit normal in x, y, z; the plane's distance from the origin along it in w.
    mlVector4D m_plane{0.0f, 0.0f, 0.0f, 0.0f};
    float m_restitution = 0.0f;
    float m_scatter = 0.0f;
    float m_velocityLoss = 0.0f;
    mlVector3D m_gravity{0.0f, 0.0f, -9.8f};
};

// Particles with a random spread at release, under constant acceleration and drag.
class ovParticleEmitterBehaviour_Ballistic : public ovParticleEmitterBehaviour
{
public:
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    float m_spread = 0.0f;
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f};
    float m_drag = 0.0f;
};

// Graphics event 19: a puff of grey-shaded smoke spreading in a plane and drifting up.
class ovParticleEmitterBehaviour_CircleSmoke : public ovParticleEmitterBehaviour
{
public:
    // The texture "smoothsmoke".
    ovParticleEmitterBehaviour_CircleSmoke();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Counts down the steps of release; at 0 or below release stops.
    void Update() override;
    // Leaves in the plane at 3.6 to 3.7 a second, its grey (in the user word) cycling over releases.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Relaxes each velocity towards the drift.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Binds and shows the stem at the position, in the plane of the (unit) normal, for half a second.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& normal);
    // Begins an idle behaviour of graphics event 19 on a stem for its request; nothing when either
    // is missing.
    static void Occur(const mlVector3D& position, const mlVector3D& normal);

    spTexture* m_texture = nullptr;
    int32_t m_stepsLeft = 0;
    float m_shadeStep = 0.06283186f;
    float m_shadePhase = 0.0f;
    mlVector3D m_planeAxisA{0.0f, 0.0f, 0.0f};
    mlVector3D m_planeAxisB{0.0f, 0.0f, 0.0f};
    mlVector3D m_drift{0.0f, 0.0f, 0.0f};
};
