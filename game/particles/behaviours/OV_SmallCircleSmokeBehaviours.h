#pragma once
// Small circle smoke (graphics event 20): a ring of smoke puffed outwards over a surface. Particles
// leave in random directions in the plane of the surface, slow down quickly and rise a little, tinted
// by a pulse of the emitter colour kept in their user word. The gloopy one (event 21) differs only by
// the second texture its starter puts on the stem.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

#include <cstdint>

class spTexture;

class ovParticleEmitterBehaviour_SmallCircleSmoke : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0; the tint wave 2 pi / 100 a release.
    ovParticleEmitterBehaviour_SmallCircleSmoke();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // Leaves at 2.5 to 2.6 a second along a random direction of the plane (tilted by the release
    // velocity), its tint of the emitter colour in the user word; the tint wave advances a release.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Drag of 3 a second and a lift of 0.8 upwards.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // A ring at the position in the plane of the (unit) normal: 90 a second for a quarter second of
    // updates, 0.1 s backdated, balls of 0.125 growing by 0.375 for 1 s.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& normal);

    spTexture* m_texture = nullptr;
    int32_t m_framesLeft = 0;
    utCosWave m_wave;
    mlVector3D m_axisU{0.0f, 0.0f, 0.0f};
    mlVector3D m_axisV{0.0f, 0.0f, 0.0f};
};

// Graphics event 21: a gloopy footstep's ring, in the footstep's colour with the second texture.
class ovParticleEmitterBehaviour_GloopySmallCircleSmoke : public ovParticleEmitterBehaviour_SmallCircleSmoke
{
public:
    // The texture "dottyparticle2" of the effects folder.
    ovParticleEmitterBehaviour_GloopySmallCircleSmoke();

    // The small circle smoke's Begin, then the footstep's colour (a packed colour word, each byte over
    // 255) and m_gloopTexture on the stem, as the foot that lands starts it.
    void BeginFootstep(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& normal,
                       uint32_t colour);

    spTexture* m_gloopTexture = nullptr;
};
