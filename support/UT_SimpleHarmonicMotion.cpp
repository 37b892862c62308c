/*
 * Computes a sine-like displacement with an optional exponential envelope, one frame at a time.
 * The three Do... calls all go through Start, which stores the period as an angular frequency.
 * Update takes the displacement from the stored time and frequency, and only then moves both on
 * for the next call.
 */
#include "support/UT_SimpleHarmonicMotion.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// e^x, at most the largest float, so that an overflowing envelope times a zero wave stays 0.
double Envelope(float x)
{
    // With x = 100 the result, about 2.7e43, fits a double but not a float, so the largest float
    // is returned. An infinity or a NaN fails the comparison below and ends there too.
    const double e = std::exp(static_cast<double>(x));
    return e < c_mlLargestFloat ? e : c_mlLargestFloat;
}

// The product of the three in double, so only the final narrowing can overflow.
float Product(float a, double b, float c)
{
    return mlInternal::Saturate(static_cast<double>(a) * b * static_cast<double>(c));
}

} // namespace

utSimpleHarmonicMotion::utSimpleHarmonicMotion()
    : m_amplitude(0.0f), m_damping(0.0f), m_angularFrequency(0.0f), m_periodChangeRate(0.0f), m_time(0.0f),
      m_mode(Mode_Undamped), m_active(false), m_waveFunction(mlSin)
{
}

void utSimpleHarmonicMotion::Start(Mode mode, float amplitude, float damping, float period, float startTime,
                                   float periodChangeRate)
{
    m_amplitude = amplitude;
    m_damping = damping;
    m_angularFrequency = mlInternal::DivideSaturated(c_mlTwoPi, period);
    m_periodChangeRate = periodChangeRate;
    m_time = startTime;
    m_mode = mode;
    // Each start puts the sine back, so another wave has to be set after the Do... call, not
    // before it.
    m_waveFunction = mlSin;
    m_active = true;
}

void utSimpleHarmonicMotion::DoUndampedMotion(float amplitude, float period, float periodChangeRate)
{
    Start(Mode_Undamped, amplitude, 0.0f, period, 0.0f, periodChangeRate);
}

void utSimpleHarmonicMotion::DoDampedMotion(float amplitude, float damping, float period, float startTime,
                                            float periodChangeRate)
{
    Start(Mode_Damped, amplitude, damping, period, startTime, periodChangeRate);
}

void utSimpleHarmonicMotion::DoReverseDampedMotion(float amplitude, float damping, float period,
                                                   float startTime, float periodChangeRate)
{
    Start(Mode_ReverseDamped, amplitude, damping, period, startTime, periodChangeRate);
}

float utSimpleHarmonicMotion::Update(float dt)
{
    using mlInternal::Saturate;
    if (!m_active)
        return 0.0f;
    // The time is still the one before this step, so the first call after a start gives the
    // displacement at the start time.
    const float phase = Saturate(m_angularFrequency * m_time);
    float value = 0.0f;
    switch (m_mode)
    {
    case Mode_Undamped:
        value = Product(m_amplitude, 1.0, m_waveFunction(phase));
        m_time = Saturate(m_time + dt);
        break;
    case Mode_Damped:
        value = Product(m_amplitude, Envelope(-m_damping * m_time), m_waveFunction(phase));
        m_time = Saturate(m_time + dt);
        break;
    case Mode_ReverseDamped:
        // With damping 1 and a start time of 2 the envelope is about 0.14; after 1 s of steps it
        // is about 0.37, and once the time is below 0 it exceeds 1.
        value = Product(m_waveFunction(phase), Envelope(-m_damping * m_time), m_amplitude);
        m_time = Saturate(m_time - dt);
        break;
    default:
        break;
    }
    // The drift applies to the period, so the frequency is turned back into one first: period 2,
    // rate 0.5 and dt 0.1 give 2.05. The phase is frequency times total time, not a running sum,
    // so a new frequency also rescales the time already elapsed.
    const float period =
        Saturate(mlInternal::DivideSaturated(c_mlTwoPi, m_angularFrequency) + m_periodChangeRate * dt);
    m_angularFrequency = mlInternal::DivideSaturated(c_mlTwoPi, period);
    return value;
}
