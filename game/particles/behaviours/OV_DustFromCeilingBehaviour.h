#pragma once
// Dust falling from the ceiling (graphics event 17): large soft particles launched downwards whose
// fall slows while they billow out sideways. Started by the cut-scene command "DustFall".

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

class ovParticleEmitterBehaviour_DustFromCeiling : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0.
    ovParticleEmitterBehaviour_DustFromCeiling();

    // 60 particles (at least 60) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {60, 60, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below, so the first 24 updates release.
    void Update() override;
    // The base start jittered by up to 0.45 on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Sideways speed grows by 65% a second, the fall slows by 55% a second; it never turns upwards.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // A cloud at the position: 10 a second living 6 s, launched down at 4 to 5 with a little drift
    // drawn once, 0.2 s backdated, 25 updates of countdown.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
    // Begin on an idle behaviour of the pool and a free stem; nothing without either.
    static void Occur(const mlVector3D& position);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};
