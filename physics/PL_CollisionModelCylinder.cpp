/*
 * Extends the bounding sphere with an axis, a radius and a half length, and finds the cylinder's
 * extreme point in a given direction.
 */
#include "physics/PL_CollisionModelCylinder.h"

plCollisionModelCylinder::plCollisionModelCylinder()
    : m_cylinderRadius(0.0f), m_halfLength(0.0f), m_axis(mlVectorZ)
{
}

plCollisionModelCylinder::plCollisionModelCylinder(const mlVector3D& center, const mlVector3D& axis,
                                                   float cylinderRadius, float halfLength)
    : plCollisionModel(center, mlSqrt(cylinderRadius * cylinderRadius + halfLength * halfLength)),
      m_cylinderRadius(cylinderRadius), m_halfLength(halfLength), m_axis(axis)
{
}

void plCollisionModelCylinder::Initialise(const plCollisionModelInitialiseData& data)
{
    SetCenter(data.m_center);
    SetRadius(data.m_radius);
}

plCollisionModel* plCollisionModelCylinder::CreateCopy() const
{
    return new plCollisionModelCylinder(*this);
}

void plCollisionModelCylinder::CopySize(const plCollisionModel* other, float scale)
{
    m_radius = other->GetRadius() * scale;
    // Another kind has no cylinder sizes to offer, so only the bounding radius changes; centre and
    // axis are kept in either case.
    if (other->GetType() == plCollisionModelType_Cylinder)
    {
        const auto* cylinder = static_cast<const plCollisionModelCylinder*>(other);
        m_cylinderRadius = cylinder->m_cylinderRadius * scale;
        m_halfLength = cylinder->m_halfLength * scale;
    }
}

void plCollisionModelCylinder::TransformFrom(const mlMatrix3x4& matrix, const plCollisionModel& source)
{
    plCollisionModel::TransformFrom(matrix, source);
    if (source.GetType() == plCollisionModelType_Cylinder)
    {
        const auto& cylinder = static_cast<const plCollisionModelCylinder&>(source);
        // Sizes are copied unscaled, so the matrix is expected to turn and move only.
        m_cylinderRadius = cylinder.m_cylinderRadius;
        m_halfLength = cylinder.m_halfLength;
        m_axis = matrix.TransformVector(cylinder.m_axis);
    }
}

// Returns the point farthest along direction, so a downward direction gives the lowest one. With
// centre 0, axis z, radius 2, half length 3 and direction (1, 0, -1), the cap is at z = -3 and the
// result is (2, 0, -3).
mlVector3D plCollisionModelCylinder::GetLowestPoint(const mlVector3D& direction) const
{
    mlVector3D point =
        m_axis * direction >= 0.0f ? m_center + m_axis * m_halfLength : m_center - m_axis * m_halfLength;
    // Along the axis the rim has no direction of its own: the cap's centre is the answer.
    mlVector3D rim = mlVectorCross(m_axis, mlVectorCross(m_axis, direction));
    rim.NormaliseSafe();
    rim *= m_cylinderRadius;
    // The double cross product points against the direction, so the sign is tested to step towards
    // it.
    return rim * direction >= 0.0f ? point + rim : point - rim;
}
