#pragma once
// Trails fed the moving object's position every step by their owner, releasing until the owner
// switches their release off: grey smoke pouring from a damaged weapon (graphics event 94), the blue
// glow behind the mech's auto-blaster shots (101), small plasma rings behind the super cannon's ejected
// casing (106) and grey streaks behind the Zivuvod's short-gun shots (110).

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

class spTexture;

// Graphics event 94: the smoke trails behind the part's motion, pulses in speed every 1.5 s and in lift
// every 1.75 s; the owner sets the drift along the part.
class ovParticleEmitterBehaviour_DamagedWeaponSmoke : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // Texture "smoothsmoke"; both waves of angle step 0.0628 at count 0.
    ovParticleEmitterBehaviour_DamagedWeaponSmoke();

    // 300 particles (at least 300) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {300, 300, ovParticleEmitterType_Standard}; }
    // The trail's update, then both waves one count on.
    void Update() override;
    // The base start; velocity scaled by 0.8 to 1.2 (the speed wave), plus a unit-cube jitter and the
    // drift; the position jittered by up to 0.05 on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Rises by 7 to 10 (the lift wave) times each particle's table magnitude, air resistance 0.08.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Grey puffs of radius 0.15 growing by 0.5, 150 a second living 2 s, at the position; trailing at
    // -0.1 of the part's velocity, both waves restarted, drifting 2 along the direction.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);

    spTexture* m_texture = nullptr;
    utCosWave m_speedPulse;
    utCosWave m_liftPulse;
    mlVector3D m_drift{0.0f, 0.0f, 0.0f};
};

// Graphics event 101.
class ovParticleEmitterBehaviour_PlasmaTrail : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "StarOnCloud".
    ovParticleEmitterBehaviour_PlasmaTrail();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Laid along the step's path, the velocity jittered by up to 1 on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Air resistance 0.07.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Blue glows at the position, 20 a second living 1 s, growing by 1.6 a second.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
};

// Graphics event 106.
class ovParticleEmitterBehaviour_SuperCannonEjectionTrail
    : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "plasmaring".
    ovParticleEmitterBehaviour_SuperCannonEjectionTrail();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Laid along the step's path; velocity jittered by up to 0.2, position by up to 0.1 on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Small shrinking plasma rings at the position, 100 a second living 0.5 s, keeping 7% of the
    // casing's velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
};

// Graphics event 110.
class ovParticleEmitterBehaviour_ZivuvodTrail2 : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // Laid along the step's path, jittered a little; a grey of 127 to 178 at alpha 127 in the user word.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Clumping random acceleration of 2.0, air resistance 0.07.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Grey streaks of the texture at the position, 66 a second living 1 s, keeping a quarter of the
    // shot's velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, spTexture* texture);
};
