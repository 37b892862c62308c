#pragma once
// The stem of type 9: every live particle a camera-facing sprite that spins at a constant rate over
// its life. Slot 0 x: the spin in radians per second of particle life.

#include "game/particles/OV_ParticleEmitterStem.h"

class ovParticleEmitterStem_Rotate : public ovParticleEmitterStem
{
public:
    explicit ovParticleEmitterStem_Rotate(int capacity);
    ~ovParticleEmitterStem_Rotate() override = default;

    // Inside profiler block 28: the owner's PreRender, a turned sprite per particle of the whole
    // array not past its life (angle age x spin x life seconds), the owner's PostRender. The texture
    // and blend mode are the ones the effect group set.
    void Render(const mlMatrix3x4& camera) override;
    // 0 unless type 9 is asked for; then 2 when the capacity holds the wanted count, 1 the minimum.
    int Matches(const ovParticleEmitterRequest& request) const override;
};
