#pragma once
// The collision logics that break a hit object into flying pieces: one of the prototype's pre-broken
// alternative scenes is picked, each child becomes a launched part run by the "Gib" logics, and the
// hit object is retired. Only weapons break it; three variants play a breaking sound on every event.

#include "game/incidentals/OV_IncidentalCollisionLogic_Box.h"

#include "game/sound/OV_SoundList.h"

class mlTransform;
class spSceneNode;

// Types of the weapon materials: player weapons and the five enemy-weapon kinds.
constexpr int c_ovIncidentalWeaponMask = 0x480438;

// True when the event's other entity is one of the weapon kinds; false for a world contact.
bool ovIncidentalIsWeaponHit(const plCollisionEvent& event);

class ovIncidentalCollisionLogic_Demolish : public ovIncidentalCollisionLogic_Box
{
public:
    // At most this many parts of one demolish collide.
    static constexpr int c_collidingParts = 5;

    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    // A weapon hit: the parts launched, the object retired; anything else leaves it standing.
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;

    // One part from a free slot at the transform, showing the node (null: the hit object's prototype),
    // with the mass, the "Gib" updater, with collides the "Gib" collision logic, launched by the
    // tweakers scaled by the event's impulse (at least 1) and integrated once; null without a free slot.
    ovIncidentalObject* LaunchDestructoPart(ovIncidentalObject& object, ovIncidentalScene& scene,
                                            const plCollisionEvent& event, spSceneNode* partNode,
                                            const mlTransform& transform, float mass, bool collides) const;

protected:
    // The demolish itself, without a sound.
    void Demolish(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const;
};

class ovIncidentalCollisionLogic_DemolishShelf : public ovIncidentalCollisionLogic_Demolish
{
public:
    using ovIncidentalCollisionLogic_Demolish::ovIncidentalCollisionLogic_Demolish;
};

class ovIncidentalCollisionLogic_DemolishShedLight : public ovIncidentalCollisionLogic_Demolish
{
public:
    using ovIncidentalCollisionLogic_Demolish::ovIncidentalCollisionLogic_Demolish;
};

// The demolish after a sound at the object, played on every event; fatal without the one-shot player.
template <ovSoundList::soundIDlist c_sound>
class ovIncidentalCollisionLogic_DemolishSounding : public ovIncidentalCollisionLogic_Demolish
{
public:
    using ovIncidentalCollisionLogic_Demolish::ovIncidentalCollisionLogic_Demolish;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

class ovIncidentalCollisionLogic_DemolishSquareVent
    : public ovIncidentalCollisionLogic_DemolishSounding<ovSoundList::Breaking_Metal>
{
public:
    using ovIncidentalCollisionLogic_DemolishSounding::ovIncidentalCollisionLogic_DemolishSounding;
};

class ovIncidentalCollisionLogic_DemolishWoodBox
    : public ovIncidentalCollisionLogic_DemolishSounding<ovSoundList::Breaking_Wood>
{
public:
    using ovIncidentalCollisionLogic_DemolishSounding::ovIncidentalCollisionLogic_DemolishSounding;
};

class ovIncidentalCollisionLogic_DemolishBoxStack
    : public ovIncidentalCollisionLogic_DemolishSounding<ovSoundList::Boxes_Explode_Cardboard>
{
public:
    using ovIncidentalCollisionLogic_DemolishSounding::ovIncidentalCollisionLogic_DemolishSounding;
};

// A piece's sphere of radius 0.2 that meets the world; its first contact may puff a small smoke
// (a draw below 0.25) and drops the collision logic.
class ovIncidentalCollisionLogic_Gib : public ovIncidentalCollisionLogic
{
public:
    using ovIncidentalCollisionLogic::ovIncidentalCollisionLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void DetachFrom(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};
