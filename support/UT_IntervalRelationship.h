#pragma once
// A function from an integer key to a float given by points, linear between them.

#include <cstdint>

class utIntervalRelationship
{
public:
    // count points, all zero until set.
    explicit utIntervalRelationship(int32_t count);
    ~utIntervalRelationship();
    utIntervalRelationship(const utIntervalRelationship&) = delete;
    utIntervalRelationship& operator=(const utIntervalRelationship&) = delete;

    // Sets point index (keys ascending).
    void SetPoint(int32_t index, int32_t key, float value);
    int32_t GetCount() const { return m_count; }

    // The value at the key: the first interval [key i, key i+1] holding it, linear within. False
    // (value untouched) when no interval holds it.
    bool Evaluate(int32_t key, float& value) const;

private:
    int32_t* m_keys;
    float* m_values;
    int32_t m_count;
};
