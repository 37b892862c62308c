#pragma once
// The shake of a big scripted explosion, a pooled scheduled object: an intensity curve given as a
// table of values over a time. Each step it turns the intensity into low- and high-frequency camera
// impulses for the first view's shake script and one frame-combine effect for the after-image
// archive's frame-combine control.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include <cstdint>

struct ovCameraShakeControlTraits
{
    float m_lowFrequencyInterval;
    float m_lowFrequencyScale;
    float m_highFrequencyInterval;
    float m_highFrequencyScale;
    float m_frameCombineScale;
};

extern ovCameraShakeControlTraits g_ovCameraShakeControlTraits_Default;

class ovCameraShakeControl : public ovScheduledObject
{
public:
    static constexpr int32_t c_maxValues = 32;

    // One idle shake; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts a shake of the time (seconds) along the count values of the table; a table of more than
    // 32 values keeps the first 32, a negative count none.
    void Begin(float time, const float* values, int32_t count, const ovCameraShakeControlTraits& traits);
    // Ages by the game's step; the step that passes the total time ends it and does nothing else.
    // Otherwise an impulse of each kind whose interval has passed, and one frame-combine effect.
    void Update() override;

    // The intensity at the fraction t (clamped to 0..1) of the shake's time; 0 for three values or fewer.
    float IntensityAt(float t) const { return CurveValue(m_table, m_valueCount, t); }

    // The uniform Catmull-Rom curve through values 1 to count - 2 of the table at t (clamped to 0..1):
    // the second value at 0, the second-to-last at 1 (no value past the last is read); 0 for three
    // values or fewer.
    static float CurveValue(const float* values, int32_t count, float t);

    float GetTotalTime() const { return m_totalTime; }
    float GetElapsedTime() const { return m_elapsedTime; }
    int32_t GetValueCount() const { return m_valueCount; }
    float GetValue(int32_t index) const { return m_table[index]; }
    const ovCameraShakeControlTraits& GetTraits() const { return m_traits; }

private:
    float m_table[c_maxValues] = {};
    int32_t m_valueCount = -1;
    const float* m_values = nullptr;
    float m_elapsedTime = 0.0f;
    float m_totalTime = 0.0f;
    float m_lowFrequencyTimer = 0.0f;
    float m_highFrequencyTimer = 0.0f;
    ovCameraShakeControlTraits m_traits{};
};
