#pragma once
// The cull most incidental objects carry: the object's node (its actor, else its prototype's shared
// tree, else its own node) is moved to the object's placement, culled with the far clip of the
// object's level of detail and put back; the object is drawn (1) when the cull added to the first
// display list, else not (2).

#include "game/incidentals/OV_IncidentalLogic.h"

class spSceneNode;

class ovIncidentalCullLogic_Normal : public ovIncidentalCullLogic
{
public:
    using ovIncidentalCullLogic::ovIncidentalCullLogic;

    // An object with no node at all is not drawn. A shared node without a transform of its own is
    // left lifted by 1e-5 rather than at the identity, so the next object's cull allocates nothing.
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, float farClip) const override;

    // Lifts a node without a transform of its own by the same 1e-5, so that even its first cull
    // allocates nothing (for trees first drawn in play, as a broken scene's pieces are).
    static void KeepTransform(spSceneNode& node);
};
