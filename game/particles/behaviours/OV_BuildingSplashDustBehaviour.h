#pragma once
// A flat ring of dust thrown out where a piece of building rubble lands (graphics event 120): a dense
// burst released for 0.3 s whose particles live 6 s.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

class spTexture;

class ovParticleEmitterBehaviour_BuildingSplashDust : public ovParticleEmitterBehaviour
{
public:
    // The effects texture "OpaqueSmoke".
    ovParticleEmitterBehaviour_BuildingSplashDust();

    // 150 particles (at least 150) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {150, 150, ovParticleEmitterType_Standard}; }
    // Counts the step time; release stops once more than 0.3 s have passed.
    void Update() override;

    // 800 a second living 6 s at the position, radius 0.9 growing by 3, not backdated; the phase
    // turns once every 1.5 s of steps.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    float m_elapsed = 0.0f;
    float m_cycleRate = 0.0f;
    float m_phase = 0.0f;
    spTexture* m_texture = nullptr;
};
