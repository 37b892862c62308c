#pragma once
// The Zazadi boss's electric attacks: blue mist falling from a big battery as its charge runs out
// (graphics event 157), the five layers of the area-effect shot's impact (sparks 158, halo particles
// 159, mist 160, a second mist 161 that nothing starts, impact halo particles 162) and the small burst
// on a creature it hits (175).

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"

class spTexture;

// The axes of a ring in the screen's plane: the first view's camera orientation in the world applied
// to y and to z; the world's y and z without a view.
void ovScreenRingAxes(mlVector3D& axisA, mlVector3D& axisB);

// Graphics event 157: the circle smoke with the swirling cloud, drifting up at 0.4, for 2.5 s of steps.
class ovParticleEmitterBehaviour_ZazadiBatteryMistFallBase : public ovParticleEmitterBehaviour_CircleSmoke
{
public:
    // 135 particles (at least 135) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {135, 135, ovParticleEmitterType_Standard}; }
    // Counts the time, then the countdown: release off at 0 or below.
    void Update() override;

    // The circle smoke's start at the origin across +z, then blue at 0.25 with the swirling cloud,
    // fading, for the whole part of 2.5 x the steps a second.
    void Begin(ovParticleEmitterStem& stem);

    float m_elapsed = 0.0f;
};

// Graphics event 158: sparks thrown round a ring in the screen's plane, never downwards, starting a
// twentieth of a second along their path, bouncing on the ground found at the start, with streaks.
class ovParticleEmitterBehaviour_ZazadiAreaEffectImpactSparks : public ovParticleEmitterBehaviour_ScreenAlignedRing
{
public:
    // The textures "haloparticle" and "zazadistreakspark": 0.25 s at 5 to 10 a second.
    ovParticleEmitterBehaviour_ZazadiAreaEffectImpactSparks();

    // 100 particles (at least 100) of stem type 10.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_GeminiTrail}; }
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Bounces on m_groundPlane: restitution 0.5, scatter 0.1, velocity loss 0.01.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The Simple start at the position: 400 a second living 2 s, pale blue; the ring in the screen's
    // plane, the ground plane under the position, the streaks' settings.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_streakTexture = nullptr;
    mlVector4D m_groundPlane{0.0f, 0.0f, 0.0f, 0.0f};
};

// Graphics event 159: halo particles round the same ring, starting a fifth of a second along, fading in.
class ovParticleEmitterBehaviour_ZazadiAreaEffectHaloParticles : public ovParticleEmitterBehaviour_ScreenAlignedRing
{
public:
    // The texture "haloparticle": 0.25 s at 4.5 to 6 a second.
    ovParticleEmitterBehaviour_ZazadiAreaEffectHaloParticles();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // The Simple start at the position: 400 a second living 0.75 s; the ring in the screen's plane.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 160: turning mist spreading at 2 to 4 x the scale for 1.25 s.
class ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "zazadiboltmist".
    ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist();

    // 25 particles (at least 25) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {25, 25, ovParticleEmitterType_Rotate}; }

    // The Simple start at the position: 50 a second living 0.5 s, of radius s growing by 0.7 s; the
    // box and the speeds scaled by s; turning 72 degrees a second.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float scale);
};

// Graphics event 161: mist on a horizontal ring of 1.5 to 2.25 x the scale, rising. Nothing starts it.
class ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist2 : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "zazadimist".
    ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist2();

    // 250 particles (at least 250) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Rotate}; }
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    float m_scale = 1.0f;
};

// Graphics event 162: particles on a horizontal ring of 2 to 2.5 x the scale, thrown outwards and up.
class ovParticleEmitterBehaviour_ZazadiAreaEffectImpactHaloParticles : public ovParticleEmitterBehaviour_Simple
{
public:
    // The textures "zazadimist" and "streakspark" (the second unread).
    ovParticleEmitterBehaviour_ZazadiAreaEffectImpactHaloParticles();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // The velocity is replaced, not added to.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // The Simple start at the position: 250 a second living 0.75 s, of radius 0.35 s shrinking.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float scale);

    spTexture* m_streakTexture = nullptr;
    float m_scale = 1.0f;
};

// Graphics event 175: a small grey burst round a ring in the screen's plane where the shot hits a creature.
class ovParticleEmitterBehaviour_ZazadiAreaEffectCreatureImpact : public ovParticleEmitterBehaviour_ScreenAlignedRing
{
public:
    // The texture "atom": 0.25 s at 2 to 2.5 a second, a box of 0.2.
    ovParticleEmitterBehaviour_ZazadiAreaEffectCreatureImpact();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }

    // The Simple start at the position: 400 a second living 0.5 s; the ring in the screen's plane.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};
