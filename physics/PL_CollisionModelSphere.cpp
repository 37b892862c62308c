/*
 * Fills in the sphere model with the base class's centre and radius alone, so copying, sizing and
 * point queries need no further data.
 */
#include "physics/PL_CollisionModelSphere.h"

plCollisionModelSphere::plCollisionModelSphere(const mlVector3D& center, float radius)
    : plCollisionModel(center, radius)
{
}

void plCollisionModelSphere::Initialise(const plCollisionModelInitialiseData& data)
{
    SetCenter(data.m_center);
    SetRadius(data.m_radius);
}

plCollisionModel* plCollisionModelSphere::CreateCopy() const
{
    return new plCollisionModelSphere(m_center, m_radius);
}

void plCollisionModelSphere::CopySize(const plCollisionModel* other, float scale)
{
    // Only the radius changes: 2 scaled by 1.5 gives 3, and the centre stays.
    m_radius = other->GetRadius() * scale;
}

const mlVector3D& plCollisionModelSphere::GetPoint(int) const
{
    return m_center;
}
