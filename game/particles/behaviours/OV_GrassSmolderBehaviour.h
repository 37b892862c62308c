#pragma once
// An eight-second smoulder over a patch of ground (graphics event 45): particles appear on a 4 x 4
// square around the emitter, drift back towards its centre and rise, each slot of the particle array
// rising a little faster or slower than its neighbours. The game starts none; its pool is built.

#include "game/particles/OV_ParticleEmitterStem.h"

class ovParticleEmitterBehaviour_GrassSmolder : public ovParticleEmitterBehaviour
{
public:
    static constexpr int c_scaleCount = 200;

    // Fills the slots' lift table the first time.
    ovParticleEmitterBehaviour_GrassSmolder();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Release stops after 8 s.
    void Update() override;
    // On the square around the emitter, heading back to the centre at two to four times the offset.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Lift 4.8 scaled by the slot's entry, against a drag of 1 per second; dead particles stay.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    float m_time = 0.0f;

    // Entry i: 0.9 + 0.6 (1 + cos(2 pi i / 75)) / 2, between 0.9 and 1.5 with a period of 75 slots.
    static float s_accelerationScale[c_scaleCount];
    static bool s_accelerationScaleInitialised;
};
