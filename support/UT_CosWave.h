#pragma once
// A cosine sampled at whole counts: cos(phase x step). The owner advances the phase itself (by one per
// particle or per update) and wraps it at 2 pi / step, so the wave repeats every period counts.

#include "support/ML_Scalar.h"

#include <cmath>

class utCosWave
{
public:
    utCosWave() = default;
    // A wave of the period (in counts); the phase is the start reduced modulo the step.
    utCosWave(float period, float start)
    {
        m_step = c_mlTwoPi / period;
        m_phase = start - m_step * std::floor(start / m_step);
    }

    // cos(phase x step), the angle normalised first.
    float operator()() const { return std::cos(mlAngleNormalise(m_phase * m_step)); }
    // One count on, wrapped at 2 pi / step; a wave of no step stays still.
    void Advance()
    {
        if (!(m_step > 0.0f))
            return;
        m_phase += 1.0f;
        const float turn = c_mlTwoPi / m_step;
        if (m_phase > turn)
            m_phase -= turn;
    }

    float m_step = 0.0f;
    float m_phase = 0.0f;
};
