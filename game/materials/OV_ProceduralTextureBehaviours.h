#pragma once
// The particle behaviours inside two procedural textures, made by the textures themselves rather than
// the graphics-event pools: a swirling cloud stirred by three circling vortices, and the Dezev fire
// ball's halo particles and orb.

#include "game/particles/OV_GenericBehaviours.h"

#include <cstdint>

class ovParticleEmitterBehaviour_SwirlingCloud : public ovParticleEmitterBehaviour_Simple
{
public:
    static constexpr int c_vortexCount = 3;

    // 250 particles of the standard stem.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // The Simple release, then flat (no z) and scaled by two pulses cycling over 30 and 40 particles,
    // each between 0.5 and 1.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Three vortices (strength 8, radius 1.1) circle the origin on the unit circle at their angular
    // speeds and stir the particles.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // The base, then dither matrix 2.
    void PreRender() override;

    mlVector3D m_vortexCentre{0.0f, 0.0f, 0.0f};
    float m_vortexAngle[c_vortexCount] = {};
    float m_vortexSpeed[c_vortexCount] = {};
    float m_pulseStep[2] = {};
    float m_pulseCounter[2] = {};
};

class ovParticleEmitterBehaviour_DezevFireyProjectileHaloParticles : public ovParticleEmitterBehaviour_Simple
{
public:
    // 200 particles of the standard stem.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Standard}; }
    // The Simple release, then half a second along the velocity.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
};

class ovParticleEmitterBehaviour_DezevFireyProjectileOrb : public ovParticleEmitterBehaviour_Orb
{
public:
    // 100 particles of the standard stem.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
};
