#pragma once
// The collision volume most incidental objects carry: a box the size of the prototype's bounding box
// that weapons can hit. A hit does nothing here; the collision logics that react reuse its attach and
// detach.

#include "game/incidentals/OV_IncidentalLogic.h"

class ovIncidentalCollisionLogic_Box : public ovIncidentalCollisionLogic
{
public:
    using ovIncidentalCollisionLogic::ovIncidentalCollisionLogic;

    // A box over the prototype's bounding box ((-1, -1, -1) to (1, 1, 1) without a prototype; ±0.01
    // when flat on all three axes), its path and a stationary "IncidentalBox" entity for the body,
    // torque attenuation 0.3. Each attach must be paired with a detach.
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    // Destroys the entity, deletes model and path.
    void DetachFrom(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject&, ovIncidentalScene&, plCollisionEvent&) const override {}

protected:
    // The attach with another material.
    static void AttachBox(ovIncidentalObject& object, ovIncidentalScene& scene, const kswString& material);
};
