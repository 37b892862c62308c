#pragma once
// The stem of type 10: its particles drawn as usual, then behind every live one a camera-facing streak
// along its motion. Slots: 0 x the streak's width factor, 1 first word its pixel blend mode, 2 its colour
// (x red, y green, z blue, w alpha), 4 x its length factor, 5 its texture.

#include "game/particles/OV_ParticleEmitterStem.h"

class ovParticleEmitterStem_GeminiTrail : public ovParticleEmitterStem
{
public:
    explicit ovParticleEmitterStem_GeminiTrail(int capacity);
    ~ovParticleEmitterStem_GeminiTrail() override = default;

    // Inside profiler block 28: the owner's PreRender, the particles, their trails, the owner's PostRender.
    void Render(const mlMatrix3x4& camera) override;
    // 0 unless type 10 is asked for; then 2 when the capacity holds the wanted count, 1 the minimum.
    int Matches(const ovParticleEmitterRequest& request) const override;
    // One quad per live particle through a quad stream, in the slots' colour (the stem's own colour is
    // put back afterwards). A trail shorter across the view than twice the start radius fades with its
    // length; a particle moving along the line of sight gets a streak along the camera's left axis at no
    // alpha, and one standing on the camera none.
    virtual void RenderTrails(const mlMatrix3x4& camera);
};
