#pragma once
// The cylinder data: a round body about a unit axis through the centre. The library builds none of its
// own; the ground query and the debug drawing read cylinders through these fields and GetLowestPoint.
// Its bounding sphere (the base fields) answers every other query.

#include "physics/PL_CollisionModel.h"

class plCollisionModelCylinder : public plCollisionModel
{
public:
    // Zero sizes about the z axis.
    plCollisionModelCylinder();
    plCollisionModelCylinder(const mlVector3D& center, const mlVector3D& axis, float cylinderRadius,
                             float halfLength);

    // Takes the centre and the bounding radius of the data.
    void Initialise(const plCollisionModelInitialiseData& data) override;
    plCollisionModelType GetType() const override { return plCollisionModelType_Cylinder; }
    plCollisionModel* CreateCopy() const override;
    // Scales the bounding radius, the cylinder radius and the half length of other.
    void CopySize(const plCollisionModel* other, float scale) override;
    // Places the source's centre and turns its axis by the matrix.
    void TransformFrom(const mlMatrix3x4& matrix, const plCollisionModel& source) override;

    // The point of the cylinder farthest along the direction.
    mlVector3D GetLowestPoint(const mlVector3D& direction) const;

    float m_cylinderRadius;
    float m_halfLength;
    mlVector3D m_axis;
};
