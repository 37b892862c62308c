#pragma once
// Small reactions of scenery to a hit: a drawer that slides out, a chair that spins, flat objects
// that skid away (one trailing sparks), objects that make way, a computer that blows up, a gumball
// machine that spills, and the volumes of rubble and crumbled pieces that do nothing when hit.

#include "game/incidentals/OV_IncidentalCollisionLogic_Box.h"

// The other entity's facing: the x axis of its body; zero for a world contact or a bodiless entity.
mlVector3D ovIncidentalOtherFacing(const plCollisionEvent& event);

// Any event: the drawer slides out, the collision goes, "FilingCabinetHit" plays.
class ovIncidentalCollisionLogic_FileCabDrawer : public ovIncidentalCollisionLogic_Box
{
public:
    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

// A lamp's box, its body hung from the bottom middle of the prototype box; a hit by a bodied entity
// turns it about the contact and starts its swing, "LampHit" playing.
class ovIncidentalCollisionLogic_LampSwing : public ovIncidentalCollisionLogic_Box
{
public:
    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

// Any event restarts the chair's spin.
class ovIncidentalCollisionLogic_ChairSpin : public ovIncidentalCollisionLogic_Box
{
public:
    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

// A flat box ("Incidental") that a weapon pushes along the contact normal and up; every event stops
// its spin.
class ovIncidentalCollisionLogic_Skeeter : public ovIncidentalCollisionLogic
{
public:
    using ovIncidentalCollisionLogic::ovIncidentalCollisionLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void DetachFrom(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;

protected:
    // The weapon's push, without touching the spin.
    static void Push(ovIncidentalObject& object, ovIncidentalScene& scene, const plCollisionEvent& event);
};

// A skeeter whose spin a hit leaves alone.
class ovIncidentalCollisionLogic_FastSkeeter : public ovIncidentalCollisionLogic_Skeeter
{
public:
    using ovIncidentalCollisionLogic_Skeeter::ovIncidentalCollisionLogic_Skeeter;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

// A skeeter trailing scrape sparks from the moment it is attached.
class ovIncidentalCollisionLogic_SkeeterSparks : public ovIncidentalCollisionLogic_Skeeter
{
public:
    using ovIncidentalCollisionLogic_Skeeter::ovIncidentalCollisionLogic_Skeeter;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// A weapon sends it flying along the weapon's facing as a gib.
class ovIncidentalCollisionLogic_MakeWay : public ovIncidentalCollisionLogic_Box
{
public:
    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

// Any event blows it up at the middle of its box: its first broken scene shown from then on (when the
// prototype has one), smoke, four bursts of sparks, a flash, "ComputerExplode"; its updater and
// collision go.
class ovIncidentalCollisionLogic_ComputerSizzle : public ovIncidentalCollisionLogic_Box
{
public:
    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

// Every hit by an entity spills gumballs 0.8 above the middle along the hitter's facing onto the ground
// below, "GumballsBouncing" playing.
class ovIncidentalCollisionLogic_GumballMachine : public ovIncidentalCollisionLogic_Box
{
public:
    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

// A weapon breaks it into the pieces of a random alternative scene (the whole model without one),
// each a crumbled piece of the object's mass pushed at the contact point; the object is retired.
class ovIncidentalCollisionLogic_Crumble : public ovIncidentalCollisionLogic_Box
{
public:
    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

// A small moving box over a rubble piece; a hit does nothing.
class ovIncidentalCollisionLogic_BuildingRubble : public ovIncidentalCollisionLogic
{
public:
    using ovIncidentalCollisionLogic::ovIncidentalCollisionLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void DetachFrom(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject&, ovIncidentalScene&, plCollisionEvent&) const override {}
};

// A crumbled piece's stationary box; a hit does nothing.
class ovIncidentalCollisionLogic_CrumbleGib : public ovIncidentalCollisionLogic
{
public:
    using ovIncidentalCollisionLogic::ovIncidentalCollisionLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void DetachFrom(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject&, ovIncidentalScene&, plCollisionEvent&) const override {}
};
