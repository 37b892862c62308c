/*
 * Keeps keys and values in two parallel arrays filled one point at a time, and evaluates by
 * scanning for the first pair of neighbouring keys around the input.
 */
#include "support/UT_IntervalRelationship.h"

utIntervalRelationship::utIntervalRelationship(int32_t count)
    : m_keys(new int32_t[count]()), m_values(new float[count]()), m_count(count)
{
}

utIntervalRelationship::~utIntervalRelationship()
{
    delete[] m_keys;
    delete[] m_values;
}

void utIntervalRelationship::SetPoint(int32_t index, int32_t key, float value)
{
    m_keys[index] = key;
    m_values[index] = value;
}

bool utIntervalRelationship::Evaluate(int32_t key, float& value) const
{
    float s = static_cast<float>(key);
    for (int32_t i = 0; i + 1 < m_count; ++i)
    {
        float low = static_cast<float>(m_keys[i]);
        float high = static_cast<float>(m_keys[i + 1]);
        if (low <= s && s <= high)
        {
            // Equal keys take t = 0, which avoids dividing by zero. Points (10, 1) and (20, 3) at
            // key 15 give t = 0.5 and the value 2.
            float t = high > low ? (s - low) / (high - low) : 0.0f;
            value = m_values[i] + t * (m_values[i + 1] - m_values[i]);
            return true;
        }
    }
    return false;
}
