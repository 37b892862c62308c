#pragma once
// The sphere model: the bounding sphere is the whole shape, and its one point is the centre.

#include "physics/PL_CollisionModel.h"

class plCollisionModelSphere : public plCollisionModel
{
public:
    // Zero centre and radius.
    plCollisionModelSphere() = default;
    plCollisionModelSphere(const mlVector3D& center, float radius);

    // Takes the centre and radius of the data.
    void Initialise(const plCollisionModelInitialiseData& data) override;
    plCollisionModelType GetType() const override { return plCollisionModelType_Sphere; }
    plCollisionModel* CreateCopy() const override;
    // The radius becomes other's radius times the scale.
    void CopySize(const plCollisionModel* other, float scale) override;
    int GetPointCount() const override { return 1; }
    const mlVector3D& GetPoint(int index) const override;
};
