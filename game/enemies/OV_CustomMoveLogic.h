#pragma once
// A steering override for a walking move: the move asks whether it takes over for the point it
// steers to, and if so steers to the point the logic hands out instead.

#include "support/ML_Vector.h"

class ovCustomMoveLogic
{
public:
    virtual ~ovCustomMoveLogic() = default;
    // Whether the override takes over for the current steering point.
    virtual bool Applicable(const mlVector3D& steeringPoint) = 0;
    // The new steering point; the distance is the move's arrival distance.
    virtual mlVector3D Apply(float distance) = 0;
};
