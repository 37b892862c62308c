#pragma once
// The shake of a big scripted explosion, a pooled scheduled object: an intensity curve given as a
// table of values over a time. Only its start is here yet: it keeps what it was begun with and ends at
// its first update.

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
    // Ends.
    void Update() override;

    float GetTotalTime() const { return m_totalTime; }
    int32_t GetValueCount() const { return m_valueCount; }
    float GetValue(int32_t index) const { return m_table[index]; }
    const ovCameraShakeControlTraits& GetTraits() const { return m_traits; }

private:
    float m_table[c_maxValues] = {};
    int32_t m_valueCount = -1;
    float m_totalTime = 0.0f;
    ovCameraShakeControlTraits m_traits{};
};
