#pragma once
// The update logics that move pieces of broken scenery by their own rigid body: each step forces,
// the body's step and its pose copied into the object's transform, then the checks that end the
// piece's work (its collision dropped, or its slot retired to the pool). Time limits of T seconds are
// counted as trunc(T × step rate) steps of the object's update counter.

#include "game/incidentals/OV_IncidentalLogic.h"

// The body's step and pose copy only; attaching puts the body at the placement with the prototype
// template's mass and centre of mass.
class ovIncidentalUpdateLogic_Physics : public ovIncidentalUpdateLogic
{
public:
    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// Falls with light drag; retired off screen or after 15 s; drops its collision at rest or after 6 s.
class ovIncidentalUpdateLogic_Gib : public ovIncidentalUpdateLogic
{
public:
    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// A Gib trailing smoke and a burning glow, both started when it is attached and ended with it.
class ovIncidentalUpdateLogic_FlamingGib : public ovIncidentalUpdateLogic_Gib
{
public:
    using ovIncidentalUpdateLogic_Gib::ovIncidentalUpdateLogic_Gib;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// Heavy drag; retired only off screen; drops its collision when at rest and older than 6 s.
class ovIncidentalUpdateLogic_GibLongLife : public ovIncidentalUpdateLogic_Gib
{
public:
    using ovIncidentalUpdateLogic_Gib::ovIncidentalUpdateLogic_Gib;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// Heavy drag; retired after 6 s or as soon as it slows below 1.
class ovIncidentalUpdateLogic_TimedGib : public ovIncidentalUpdateLogic_Gib
{
public:
    using ovIncidentalUpdateLogic_Gib::ovIncidentalUpdateLogic_Gib;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// Shows the previous step's pose; retired off screen; drops its collision after 30 s.
class ovIncidentalUpdateLogic_CrumbleGib : public ovIncidentalUpdateLogic
{
public:
    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// Falls showing the previous step's pose; after 40 steps its node is hidden, a dust splash rises where
// it lies and it keeps no logic (it stays active).
class ovIncidentalUpdateLogic_BuildingRubble : public ovIncidentalUpdateLogic
{
public:
    static constexpr int c_fallSteps = 40;

    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// Skids and spins; its upward speed cut to 3; retired off screen.
class ovIncidentalUpdateLogic_Skeeter : public ovIncidentalUpdateLogic
{
public:
    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// Spins under weaker gravity, uncut; retired after 3 s.
class ovIncidentalUpdateLogic_TimedSkeeter : public ovIncidentalUpdateLogic
{
public:
    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// A sheet sinking slowly and swaying along y; over no ground (or ground below 0.1) it lies at 0.01.
class ovIncidentalUpdateLogic_PaperFloat : public ovIncidentalUpdateLogic
{
public:
    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};
