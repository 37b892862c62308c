#pragma once
// Smoke trails behind enemy shots, fed the shot's position every step by the projectile: the shark
// guy's area-effect shot (graphics event 114), the brainoid's gloop bolt (115, which nothing starts) and
// the enthoran's gloop bolt (116). Each scatters its particles at release and moves them its own way.

#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

class spTexture;

// Graphics event 114.
class ovParticleEmitterBehaviour_SharkGuyAreaEffectTrail : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "StarOnCloud".
    ovParticleEmitterBehaviour_SharkGuyAreaEffectTrail();

    // 200 particles (at least 200) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Standard}; }
    // Laid along the step's path, the velocity jittered by up to 1 on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Air resistance 0.07.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Blue-grey stars at the position, 100 a second living 1.5 s, keeping a tenth of the shot's velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
};

// Graphics event 115: gloop falling under gravity; its emitter keeps the settings the stem has.
class ovParticleEmitterBehaviour_BrainoidTrail : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "Brainoid_gloop" of the brainoid gun's folder.
    ovParticleEmitterBehaviour_BrainoidTrail();

    // 50 particles (at least 50) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Rotate}; }
    // Laid along the step's path, scattered by up to 0.1, up to 0.0001 of its life old, the velocity
    // jittered by up to 1 on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Gravity of 9.8.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    spTexture* m_texture = nullptr;
};

// Graphics event 116.
class ovParticleEmitterBehaviour_EnthoranTrail : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "Enthoran_gloop" of the enthoran gun's folder.
    ovParticleEmitterBehaviour_EnthoranTrail();

    // 150 particles (at least 150) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {150, 150, ovParticleEmitterType_Rotate}; }
    // As the brainoid's.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Half gravity.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Spinning gloop at the position, 150 a second living 1.4 s, trailing against the shot at a fifth of
    // its velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
};
