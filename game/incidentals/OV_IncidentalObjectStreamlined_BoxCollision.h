#pragma once
// A streamlined object with a stationary box collision entity sized from its prototype's bounds: it
// meets projectiles and other entities but is never tested against the world. Only a base (the car
// and the turret build on it).

#include "game/incidentals/OV_IncidentalObjectStreamlined.h"

class plCollisionModelBox;
class plCollisionModelPath;

class ovIncidentalObjectStreamlined_BoxCollision : public ovIncidentalObjectStreamlined
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_BoxCollision)

    static constexpr float c_torqueAttenuation = 0.3f;

    // The box from the prototype's bounds ((-1, -1, 0) to (1, 1, 1) without a prototype; a box under
    // 0.001 on every axis becomes 0.02 wide), its path and an entity of the material "IncidentalBox":
    // stationary, hidden from the world, torque attenuation 0.3.
    ovIncidentalObjectStreamlined_BoxCollision(const dkObject& record, ovIncidentalScene& scene);
    // The entity destroyed, the path and the box deleted.
    ~ovIncidentalObjectStreamlined_BoxCollision() override;

    // Owned.
    plCollisionModelBox* m_collisionModel = nullptr;
    plCollisionModelPath* m_modelPath = nullptr;
};
