#pragma once
// The Kelortian's power-up glow, as far as its creature drives it: started for a duration, it builds
// up for that long and then holds its peak until stopped. Nothing is drawn yet; the owner steps it.

class ovKelortianPowerupSequence
{
public:
    // Starts (or restarts) the glow; a duration of 0 or below peaks at once.
    void StartPowerup(float duration);
    // Advances a running glow.
    void Update(float dt);
    // Whether the glow runs.
    bool IsActive() const { return m_active; }
    // Whether a running glow has built up for its whole duration.
    bool IsPeak() const { return m_active && m_elapsed >= m_duration; }
    // Puts the glow out.
    void Stop();

private:
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    bool m_active = false;
};
