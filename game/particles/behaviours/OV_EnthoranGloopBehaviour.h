#pragma once
// The splash of gloop where an Enthoran bolt hits a creature or the world (graphics event 118): one
// burst released over two updates, thrown out of the hit surface in a wide cone and pulled down by one
// and a half times gravity.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

class ovParticleEmitterBehaviour_EnthoranImpactGloopOne : public ovParticleEmitterBehaviour
{
public:
    // The texture "Enthoran_gloop" of the Enthoran gun's folder.
    ovParticleEmitterBehaviour_EnthoranImpactGloopOne();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Counts down the updates of release; release stops at 0 or below.
    void Update() override;
    // The base start, then 2.5 to 5 out of the surface and up to 5 either way along each of its axes.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Gravity of 14.7.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // Depth writes off, 32-bit vertex colour and the dither matrix 1 for the gloop.
    void PreRender() override;
    // Those back to their defaults.
    void PostRender() override;

    // The burst at the position out of the surface of the normal (of any length; a zero normal faces
    // up), for two updates.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& normal);

    spTexture* m_texture = nullptr;
    int32_t m_framesLeft = 0;
    mlVector3D m_normal{0.0f, 0.0f, 1.0f};
    mlVector3D m_axisU{1.0f, 0.0f, 0.0f};
    mlVector3D m_axisV{0.0f, 1.0f, 0.0f};
};
