/*
 * Turns raw controller readings into floats: SetRange derives a scale and offset from the raw
 * limits, and the Value methods apply them on each call, the dead-zone version also rescaling
 * about a centre it learns from recent readings.
 */
#include "shell/IL_Input.h"

#include <cmath>

float ilAxisInput::Value()
{
    return m_offset + m_scale * static_cast<float>(RawValue());
}

void ilAxisInput::SetRange(float min, float max)
{
    const float rawMin = static_cast<float>(RawMinValue());
    // The raw limits must differ. Limits 0 and 255 mapped onto -1 to 1 give scale 2/255 and offset
    // -1.
    m_scale = (max - min) / (static_cast<float>(RawMaxValue()) - rawMin);
    m_offset = min - m_scale * rawMin;
}

void ilAxisWithDeadZoneInput::SetRangeWithDeadZone(float min, float max, float deadZone)
{
    SetRange(min, max);
    m_min = min;
    m_max = max;
    m_centre = (min + max) / 2.0f;
    m_deadZone = deadZone;
}

float ilAxisWithDeadZoneInput::Value()
{
    const float v = m_offset + m_scale * static_cast<float>(RawValue());
    float result;
    // Resting means any two of the last three readings are equal.
    const bool resting = v == m_lastValue || v == m_valueBeforeLast || m_lastValue == m_valueBeforeLast;
    if (std::fabs(v) < m_deadZone && resting)
    {
        m_centre = v;
        result = (m_min + m_max) / 2.0f;
    }
    else if (v <= m_centre)
    {
        // A centre learnt at an end leaves no span on that side: the reading is at that end.
        const float span = m_centre - m_min;
        // With m_min -1 and centre 0.1, a reading of -0.45 gives -1 x 0.55 / 1.1 = -0.5.
        result = span != 0.0f ? m_min * (m_centre - v) / span : m_min;
    }
    else
    {
        const float span = m_max - m_centre;
        result = span != 0.0f ? m_max * (v - m_centre) / span : m_max;
    }
    m_valueBeforeLast = m_lastValue;
    m_lastValue = v;
    return result;
}
