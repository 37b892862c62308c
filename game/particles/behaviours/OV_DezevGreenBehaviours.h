#pragma once
// The Dezev boss's green projectile: the mist left where its trail burns up (graphics event 183), green
// halo sparks where it hits (184), a widening green swirl (185) and a fizzing mist with a late flash
// (186) where it hits the world, and the green ring at the muzzle (188).

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

// Graphics event 183: turning mist rising strongly from a trail's burn-up until its owner ends it.
class ovParticleEmitterBehaviour_DezevGreenProjectileTrailBurnUp
    : public ovParticleEmitterBehaviour_GenericSmokeTrailSimple
{
public:
    // The texture "jarraboltmist": 0.125 to 0.5 a second in a sphere, a box of 0.05, no end.
    ovParticleEmitterBehaviour_DezevGreenProjectileTrailBurnUp();

    // 200 particles (at least 200) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Rotate}; }
    // Rising at 10 a second squared scaled by each particle's table factor, air resistance 0.05.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail's start at the position: 266 a second living 0.75 s, rising at 2; one turn a second.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 184: green halo sparks for 0.25 s, at 6 to 9 times the speed scale about the direction.
class ovParticleEmitterBehaviour_DezevGreenProjectileImpactHaloParticles : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "haloparticle".
    ovParticleEmitterBehaviour_DezevGreenProjectileImpactHaloParticles();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }

    // The Simple start at the position: 400 a second living 0.5 s, of radius 0.25 x size, leaving at 2.5
    // along the direction.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction, float size,
               float speedScale);
};

// Graphics event 185: particles circling the impact point in the surface's plane, the circle widening
// by 3 a second from 0.25; releases for 0.5 s.
class ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpact : public ovParticleEmitterBehaviour_TornadoSwirl
{
public:
    // The texture comes with the start.
    ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpact();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // Counts the time; release stops past the duration; the swirl radius 0.25 + 3 x the time.
    void Update() override;
    // The spiral about m_spiralCentre in the plane of the two axes, 0.3 turns a second.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The swirling cloud, then the tornado swirl's start at the position (its first columns between
    // the ends the previous run left), 500 a second living 0.5 s; the swirl in the normal's plane.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& normal);

    mlVector3D m_spiralAxisU{0.0f, 0.0f, 0.0f};
    mlVector3D m_spiralAxisV{0.0f, 0.0f, 0.0f};
    mlVector3D m_spiralAxis{0.0f, 0.0f, 0.0f};
    mlVector3D m_spiralCentre{0.0f, 0.0f, 0.0f};
};

// Graphics event 186: a turning mist fizzing out along the normal for 2 s, slowing until its flash
// time (0.5 to 1 s), when its particles turn white and a green flash starts on a free sprite.
class ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpactFizzer : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "jarraboltmist": 0.5 to 1.5 a second in a sphere, a box of 0.05; the flash's "haloparticle".
    ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpactFizzer();

    // 100 particles (at least 100) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Rotate}; }
    // Counts the time; before the flash time the release slows along the normal; at it, once, the
    // particles turn white and the flash starts (without a free sprite it is never tried again).
    void Update() override;
    // The spread (speed, then a GetFloat direction x, y, z), the box, the speed cycling over 40 releases,
    // the user colour.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Rising at 8 a second squared scaled by each particle's table factor, air resistance 0.05.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The Simple start at the position: 66 a second living 1.5 s, leaving at 10 along the normal, grey;
    // the phase and the flash time drawn; one turn a second.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& normal);

    mlVector3D m_normal{0.0f, 0.0f, 0.0f};
    float m_phaseStep = 0.06283186f;
    float m_phase = 0.0f;
    float m_flashTime = 0.0f;
    bool m_flashed = false;
    uint32_t m_userColour = 0x7F7F7F7Fu;
    ovSpriteBehaviour_GenericFlash m_flash;
};

// Graphics event 188: a green ring across the firing direction at the muzzle for 0.25 s, fading in.
class ovParticleEmitterBehaviour_DezevGreenProjectileMuzzleRing : public ovParticleEmitterBehaviour_ScreenAlignedRing
{
public:
    // The texture "alphahaloparticle": 2.85 to 3 a second.
    ovParticleEmitterBehaviour_DezevGreenProjectileMuzzleRing();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }

    // The Simple start at the position: 400 a second living 0.5 s; the ring across the direction.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);
};
