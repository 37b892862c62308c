#pragma once
// Street furniture that throws things about when hit: a dustbin bursts into loose pieces, floating
// papers and its body knocked away from the player; a hydrant bursts into flying parts around its
// standing shaft with jets and splashes of water; a garbage object spills rubbish towards the player
// and jumps on every hit; a skip spills once as its hit animation plays and wobbles after that.
// Objects without the prototype scenes they need are left alone.

#include "game/incidentals/OV_IncidentalCollisionLogic_Box.h"

class ovCreatureBase;

// The first player creature, or null.
ovCreatureBase* ovIncidentalFirstPlayer();

class ovIncidentalCollisionLogic_DustbinHit : public ovIncidentalCollisionLogic_Box
{
public:
    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    // Any event bursts it: the pieces named "D_dustbin_00" to "_06" of its first alternative scene
    // (fatal when one is missing), the object retired. The scene is left as it is for the next bin.
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

class ovIncidentalCollisionLogic_HydrantSpray : public ovIncidentalCollisionLogic_Box
{
public:
    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    // Any event bursts it: each direct child of its first alternative scene a piece, the shaft
    // ("D_hydrant_01", fatal when missing) standing under "Physics", the others flying as long-lived
    // gibs; two jets and six splashes; the object retired.
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

class ovIncidentalCollisionLogic_GarbageSpill : public ovIncidentalCollisionLogic_Box
{
public:
    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    // The box with the material "IncidentalGib".
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    // An event with another entity spills garbage towards the player from 0.4 above the contact and
    // kicks the object up; a world contact does neither.
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;

    // The spill and the kick, shared with the skip.
    static void Spill(ovIncidentalObject& object, const plCollisionEvent& event);
};

class ovIncidentalCollisionLogic_SkipHit : public ovIncidentalCollisionLogic_Box
{
public:
    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    // The box, then an actor over the first alternative scene: its hit animation (controller 0) held
    // at its end, its wobble (controller 1) played once, both stopped.
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    // Before 0.04 s of the hit animation: the animation from the start and the garbage's spill;
    // after: the wobble started with a drawn speed and weight unless it is playing.
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};
