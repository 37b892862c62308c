#pragma once
// One contact reported to an entity's handler: with another entity, or with the world, told apart by
// the other party's material type (world materials use the top eight bits). Events live in the
// collision manager's pool and are valid until the next step begins.

#include "support/ML_Vector.h"

#include <cstdint>

class plCollisionEntity;
class plCollisionMaterial;

class plCollisionEvent
{
public:
    // Every field zero.
    plCollisionEvent();

    plCollisionMaterial* GetMaterial() const { return m_material; }
    float GetImpulse() const { return m_impulse; }
    const mlVector3D& GetNormal() const { return m_normal; }
    const mlVector3D& GetPosition() const { return m_position; }
    // The next event of the same entity whose material type shares a bit with the mask, or null.
    plCollisionEvent* GetNext(int typeMask) const;
    // The other entity; null for a world contact.
    plCollisionEntity* GetOtherEntity() const;
    // The surface type; 0 for an entity contact.
    uint32_t GetSurfaceType() const;

    plCollisionMaterial* m_material; // of the other party
    union
    {
        plCollisionEntity* m_otherEntity; // entity contacts
        uint32_t m_surfaceType;           // world contacts
    };
    mlVector3D m_position;
    mlVector3D m_normal;
    float m_impulse; // 0 when no response was applied
    plCollisionEvent* m_next;
};
