#pragma once
// A creature's start data, made from its placement object: start position and orientation, the
// placement ID, the "Generate" flag, start health and numbered data elements (integers, booleans as
// 1 and 0). The creature data manager owns every record; creatures keep a pointer for their life.

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <map>

class dkObject;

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

    // "Position" (zero), "Orientation" (identity) and the object's ID; "Generate" (false) and
    // "Health" (50) unless the object is a "CommandNode". Without an object: the defaults, ID -1.
    explicit ovInitialCreatureData(const dkObject* object = nullptr);

    const mlQuaternion& GetOrientation() const { return m_orientation; }
    const mlVector3D& GetPosition() const { return m_position; }
    int32_t GetPlacementId() const { return m_placementId; }
    bool GetGenerate() const { return m_generate; }
    float GetHealth() const { return m_health; }
    // A pooled creature is placed and numbered by whoever brings it into play.
    void SetOrientation(const mlQuaternion& orientation) { m_orientation = orientation; }
    void SetPosition(const mlVector3D& position) { m_position = position; }
    void SetPlacementId(int32_t id) { m_placementId = id; }
    void SetHealth(float health) { m_health = health; }

    // 1 or 0 from the object's boolean field; unset when the object lacks it.
    void SetBool(DataElement element, const dkObject& object, const kswString& field);
    void SetBool(DataElement element, bool value) { m_elements[element] = value ? 1 : 0; }
    // Whether the element holds 1; the default when it is absent.
    bool GetBool(DataElement element, bool defaultValue) const;
    void SetInteger(DataElement element, int value) { m_elements[element] = value; }
    // The object's integer field; unset when the object lacks it.
    void SetInteger(DataElement element, const dkObject& object, const kswString& field);
    // The placement ID of the object the field links to; unset without the field or its target.
    void SetIntegerViaLinkID(DataElement element, const dkObject& object, const kswString& field);
    // The placement ID of the first object of the list field; unset without the field or an entry.
    void SetIntegerViaFirstLinkID(DataElement element, const dkObject& object, const kswString& field);
    // The element, or the default when it is absent.
    int GetInteger(DataElement element, int defaultValue) const;
    bool HasElement(DataElement element) const { return m_elements.count(element) != 0; }

private:
    mlQuaternion m_orientation = mlQuaternionIdentity;
    mlVector3D m_position = mlVector3DZero;
    int32_t m_placementId = -1;
    bool m_generate = false;
    float m_health = c_defaultHealth;
    std::map<DataElement, int32_t> m_elements;
};
