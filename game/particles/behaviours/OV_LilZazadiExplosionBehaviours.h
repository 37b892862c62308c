#pragma once
// The little Zazadi's melee hit: where it strikes the world, an orb of glow particles fading over 1.5 s
// (graphics event 166) and a blue ring burst in the screen's plane (167); where it strikes a creature,
// flying smoke arms (168), orange halo particles (169) and streaking sparks (170).

#include "game/particles/OV_GenericBehaviours.h"

#include "physics/PL_PhysicsKinematicParticle.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class spTexture;

// Graphics event 166: the orb base's shell, its alpha falling as 1 - t^2 over the duration; it then
// ends itself with its particles.
class ovParticleEmitterBehaviour_LilZazadiExplosion2Orb : public ovParticleEmitterBehaviour_Orb
{
public:
    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Counts the time; the fade while within the duration, the end once past it.
    void Update() override;

    // The orb start (50 particles on a shell of 0.35 about the position), then the swirling-cloud
    // texture, radius 0.25, m_colour, 1.5 s.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    float m_elapsed = 0.0f;
    float m_duration = 1.5f;
    spColor m_colour{0.3f, 0.8f, 1.0f, 0.55f};
};

// Graphics event 167: a blue ring burst in the screen's plane for 0.25 s.
class ovParticleEmitterBehaviour_LilZazadiExplosion2Ring : public ovParticleEmitterBehaviour_ScreenAlignedRing
{
public:
    // The texture "haloparticle": 2.25 to 3.75 a second, a box of 0.125.
    ovParticleEmitterBehaviour_LilZazadiExplosion2Ring();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }

    // The Simple start at the position: 1000 a second living 0.75 s, shrinking; the ring in the
    // screen's plane.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 168: a smoke trail behind a body launched from the hit, pulled down at 4.9 and losing
// 5 % of its speed a step; it follows the body for 0.5 s, from a bright white to its orange.
class ovParticleEmitterBehaviour_LilZazadiExplosionArm : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Moves the body; past the duration stops the release; otherwise the colour, the body's position
    // reported to the trail and the trail's update.
    void Update() override;
    // The trail's release, then the velocity and the position jitters (cubes drawn z, y, x).
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Air resistance m_airResistance.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail's start at the position with the texture: 100 a second living 1 s; the body launched
    // with the launch vector as its velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& launch, spTexture* texture);

    float m_positionJitter = 0.0f;
    float m_velocityJitter = 0.0f;
    float m_airResistance = 0.0f;
    float m_elapsed = 0.0f;
    plPhysicsKinematicParticle m_body;
    float m_duration = 0.0f;
    spColor m_colour{1.0f, 0.35f, 0.15f, 0.25f};
    float m_damping = 0.05f;
};

// Graphics event 169: orange halo particles spreading for 0.5 s, from a bright white to their orange.
class ovParticleEmitterBehaviour_LilZazadiExplosionHaloParticles : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "haloparticle": 1.5 to 3.5 a second in a sphere, a box of 0.125.
    ovParticleEmitterBehaviour_LilZazadiExplosionHaloParticles();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // The Simple update, then the colour from white at twice the alpha to m_colour over 0.15 s.
    void Update() override;
    // The spread (speed, then a GetFloat direction x, y, z), then the box (x first).
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // The Simple start at the position: 500 a second living 0.5 s, shrinking.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spColor m_colour{1.0f, 0.55f, 0.4f, 0.5f};
};

// Graphics event 170: sparks drawn as streaks, starting a ninth of a second along their path, falling.
class ovParticleEmitterBehaviour_LilZazadiExplosionSparks : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "zazadistreakspark": 0.25 s at 3 to 4.5 a second in a sphere.
    ovParticleEmitterBehaviour_LilZazadiExplosionSparks();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // As the halo particles' release, then a ninth of a second along the velocity.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Gravity 9.8 down with air resistance 0.025.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The Simple start at the position: 400 a second living 0.5 s, drawn as streaks, fading.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// The arm's and the halo particles' colour at the elapsed time: (2A - A t, 1 + (R - 1) t, ...) with
// t = elapsed / 0.15 while below 0.15 s, the colour itself after.
spColor ovLilZazadiFlashColour(const spColor& colour, float elapsed);
