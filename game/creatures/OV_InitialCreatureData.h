#pragma once
// A creature's placement record: its start health and numbered data elements (integers, booleans as
// 1 and 0). Bodies read it through their creature; a creature without one reads the defaults.

#include <cstdint>
#include <map>

class ovInitialCreatureData
{
public:
    enum DataElement : int32_t
    {
        DataElementClipSize = 0,
        DataElementActionOption = 1,
        DataElementScorePoints = 2,
        DataElementTeleportIn = 3,
        DataElementMirrorFloor = 4,
        DataElementPatrolNode = 5,
        DataElementSpawnerLink = 6,
    };

    static constexpr float c_defaultHealth = 50.0f;

    // The placement's "Health".
    float GetHealth() const { return m_health; }
    void SetHealth(float health) { m_health = health; }

    // Whether the element holds 1; the default when it is absent.
    bool GetBool(DataElement element, bool defaultValue) const;
    void SetBool(DataElement element, bool value) { m_elements[element] = value ? 1 : 0; }
    // The element, or the default when it is absent.
    int GetInteger(DataElement element, int defaultValue) const;
    void SetInteger(DataElement element, int value) { m_elements[element] = value; }

private:
    float m_health = c_defaultHealth;
    std::map<DataElement, int32_t> m_elements;
};
