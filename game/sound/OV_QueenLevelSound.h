#pragma once
// The rain of the queen level: every glass shatter heard there makes the plain rain louder and the
// rain on the panes quieter, until twenty shatters have been heard. The level manager starts it for
// the queen's sub-level; the one-shot player counts the shatters and the sound system steps it.

#include <cstdint>

class ovQueenLevelSound
{
public:
    static constexpr float c_fullShatterCount = 20.0f;

    // Fatal when already started.
    static void Startup();
    // Fatal when not started.
    static void Shutdown();
    static ovQueenLevelSound* Instance() { return s_queenLevelSoundInstance; }
    static bool IsActive() { return s_isActive; }
    // The instance of an active sound; fatal when the flag is set without one.
    static ovQueenLevelSound& Active();

    // Count 0, the two points looked up again at the next update.
    void Restart();
    void IncrementGlassShatter() { m_shatterCount += 1.0f; }
    float GetShatterCount() const { return m_shatterCount; }
    // Looks the two rain points up once, then sets their volumes from the count.
    void Update(float dt);

private:
    ovQueenLevelSound() = default;

    float m_shatterCount = 0.0f;
    uint32_t m_rainID = 0;
    uint32_t m_rainOnGlassID = 0;
    bool m_lookUp = true;

    static ovQueenLevelSound* s_queenLevelSoundInstance;
    static bool s_isActive;
};
