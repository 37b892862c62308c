#pragma once
// Graphics event 94: grey smoke pouring from a moving part, such as a destroyed weapon. The owner
// reports the part's position every step (SetAttachedObjectPosition) and sets the drift along the part;
// the smoke trails behind the part's motion, pulses in speed every 1.5 s and in lift every 1.75 s, and
// dies out once the owner switches its release off.

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

class spTexture;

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
