#pragma once
// A damped oscillator for wobbling and pulsing effects: amplitude × envelope × wave (ω t), stepped by
// the caller's frame time. The period may drift at a fixed rate, so a pulse can speed up or slow down.

#include <cstdint>

class utSimpleHarmonicMotion
{
public:
    enum Mode : int32_t
    {
        Mode_Undamped = 0,
        Mode_Damped = 1,
        Mode_ReverseDamped = 2,
    };

    using WaveFunction = float (*)(float);

    // Inactive: Update returns 0 until one of the Do... calls starts it.
    utSimpleHarmonicMotion();

    // amplitude × wave (ω t), t running forward from 0.
    void DoUndampedMotion(float amplitude, float period, float periodChangeRate);
    // amplitude × e^(-damping t) × wave (ω t), t running forward from the start time.
    void DoDampedMotion(float amplitude, float damping, float period, float startTime,
                        float periodChangeRate);
    // As damped, but t runs back from the start time towards 0 and beyond, so the swing grows.
    void DoReverseDampedMotion(float amplitude, float damping, float period, float startTime,
                               float periodChangeRate);
    // Update returns 0 from here on.
    void Stop() { m_active = false; }

    // The displacement at the current time, then advances the time by dt and the period by its
    // change rate × dt; 0 when not active. A period of 0 counts as the shortest one.
    float Update(float dt);

    bool IsActive() const { return m_active; }
    float GetTime() const { return m_time; }
    float GetAngularFrequency() const { return m_angularFrequency; }
    Mode GetMode() const { return m_mode; }
    void SetWaveFunction(WaveFunction wave) { m_waveFunction = wave; }

private:
    void Start(Mode mode, float amplitude, float damping, float period, float startTime,
               float periodChangeRate);

    float m_amplitude;
    float m_damping;
    float m_angularFrequency; // radians per second
    float m_periodChangeRate; // seconds of period per second
    float m_time;
    Mode m_mode;
    bool m_active;
    WaveFunction m_waveFunction;
};
