/*
 * Filters an entity's chained contact events and guards the union, letting the material type
 * decide which member may be read.
 */
#include "physics/PL_CollisionEvent.h"

#include "physics/PL_CollisionMaterial.h"

plCollisionEvent::plCollisionEvent()
    : m_material(nullptr), m_otherEntity(nullptr), m_position(mlVector3DZero), m_normal(mlVector3DZero),
      m_impulse(0.0f), m_next(nullptr)
{
}

plCollisionEvent* plCollisionEvent::GetNext(int typeMask) const
{
    // The search starts past this event; a zero mask matches nothing and yields null.
    plCollisionEvent* event = m_next;
    while (event != nullptr && (event->m_material == nullptr || (event->m_material->m_type & typeMask) == 0))
    {
        event = event->m_next;
    }
    return event;
}

plCollisionEntity* plCollisionEvent::GetOtherEntity() const
{
    // Compared unsigned, so a type with its top bit set does not pass as a small negative number.
    if (m_material == nullptr || static_cast<uint32_t>(m_material->m_type) > 0xFFFFFFu)
    {
        return nullptr;
    }
    return m_otherEntity;
}

uint32_t plCollisionEvent::GetSurfaceType() const
{
    if (m_material == nullptr ||
        static_cast<uint32_t>(m_material->m_type) < plCollisionMaterial::c_firstWorldType)
    {
        return 0;
    }
    return m_surfaceType;
}
