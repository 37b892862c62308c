#pragma once
// The small collision volumes that objects take while the level plays (a flying piece's ball, a
// crumbled piece's or a rubble stone's box): made when the scene's object room is reserved and
// lent out and back in place, so that breaking scenery takes nothing from the heap. A volume is a
// model and the path the object's collision entity moves it along.

#include "support/ML_Vector.h"

#include <memory>
#include <vector>

class ovIncidentalObject;
class plCollisionModel;

class ovIncidentalCollisionVolumes
{
public:
    enum Shape
    {
        Shape_Sphere,
        Shape_Box,
        c_shapeCount,
    };

    ovIncidentalCollisionVolumes();
    // Every volume goes; none may still be lent (objects are decommissioned first).
    ~ovIncidentalCollisionVolumes();
    ovIncidentalCollisionVolumes(const ovIncidentalCollisionVolumes&) = delete;
    ovIncidentalCollisionVolumes& operator=(const ovIncidentalCollisionVolumes&) = delete;

    // Makes volumes until there are count of each shape (never fewer than are held).
    void Reserve(int count);

    // Lends the object a ball or a box in its model and path fields, reshaped and at the identity; when
    // every volume of the shape is out, a new one from the heap that Release deletes.
    void LendSphere(ovIncidentalObject& object, const mlVector3D& centre, float radius);
    void LendBox(ovIncidentalObject& object, const mlVector3D& minimum, const mlVector3D& maximum);

    // Destroys the object's collision entity, takes back its model and path (deleting those not lent
    // from here) and clears the three fields.
    void Release(ovIncidentalObject& object);

    int GetCount(Shape shape) const { return static_cast<int>(m_volumes[shape].size()); }
    int GetFreeCount(Shape shape) const { return static_cast<int>(m_free[shape].size()); }

private:
    struct Volume;

    void Lend(ovIncidentalObject& object, Shape shape, const mlVector3D& centre, float radius,
              const mlVector3D& minimum, const mlVector3D& maximum);

    std::vector<std::unique_ptr<Volume>> m_volumes[c_shapeCount];
    std::vector<Volume*> m_free[c_shapeCount];
};
