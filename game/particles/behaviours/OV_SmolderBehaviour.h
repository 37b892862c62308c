#pragma once
// The smoulder (graphics event 10): an eight-second plume of smoke rising from a damaged object. Four
// slow cosine waves sway the release direction and breathe the particle life between 1.25 and 2.55 s;
// every particle carries its own random grey in its user word, drawn by the smoulder vertex and colour
// functions.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "render/extras/effects/SP_ParticleEmitter.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

#include <cstdint>

class spTexture;

// The colour the smoulder vertex function gives a particle's corners (its grey, the alpha rising and
// falling over its life up to half the emitter's): balls take their colour from the colour function
// alone, so the plume keeps its per-particle greys in every render style.
uint32_t ovParticleColorFunction_Smolder(const spxParticleEmitterBase& emitter,
                                         const spxParticleEmitterBase::ParticleBase& particle);

// The smoulders' stem: white balls of 0.35 alpha, radius 0.3 growing by 0.25, 30 a second living 0.1 s,
// drawn through the smoulder vertex function and the colour function given, released at the position
// and backdated 0.05 s.
void ovBeginSmolderStem(ovParticleEmitterStem& stem, const mlVector3D& position, spTexture* texture,
                        spxParticleEmitterBase::ColorFunction colorFunction);

class ovParticleEmitterBehaviour_Smolder : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0; every wave 2 pi / 100 a count.
    ovParticleEmitterBehaviour_Smolder();

    // 40 particles (at least 40) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {40, 40, ovParticleEmitterType_Standard}; }
    // Sways the release direction and speed, moves the emitter about the origin, sets this step's life
    // and rate, advances the waves and counts down; release stops at 0 or below.
    void Update() override;
    // The base start with a random grey (the same byte in red, green and blue) in the user word.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // A plume at the position rising along the direction, for eight seconds of updates.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);
    // Begin on an idle behaviour of the pool and a free stem; nothing without either.
    static void Occur(const mlVector3D& position, const mlVector3D& direction);

    mlVector3D m_direction{0.0f, 0.0f, 0.0f};
    mlVector3D m_origin{0.0f, 0.0f, 0.0f};
    float m_minimumSpeed = 0.0f;
    float m_maximumSpeed = 0.0f;
    int32_t m_framesLeft = 0;
    // Periods of 7, 2.6, 2.1 and 5 seconds once begun: the life, the sway across x and y, its size.
    utCosWave m_waves[4];
    spTexture* m_texture = nullptr;
};
