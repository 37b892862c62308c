#pragma once
// The collision logics that destroy scenery with fire and smoke: the explosions blow the object into
// burning pieces with a fireball and a ring of smoke on the ground, the anti-matter makes it vanish in
// ten plumes, and the speaker keeps standing but smokes, smoulders and sparks from then on.

#include "game/incidentals/OV_IncidentalCollisionLogic_Demolish.h"

// A weapon hit: the pieces of a random alternative scene, the object's mass split
// evenly, thrown (one in four at the camera) and burning under "FlamingGib" without collision; the
// sparkle and the circle smoke; the object retired. No alternative scene: only retired. An object
// without a prototype is left alone.
class ovIncidentalCollisionLogic_DemolishExplosion : public ovIncidentalCollisionLogic_Demolish
{
public:
    using ovIncidentalCollisionLogic_Demolish::ovIncidentalCollisionLogic_Demolish;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;

protected:
    // The explosion itself, without a sound.
    void Explode(ovIncidentalObject& object, ovIncidentalScene& scene, const plCollisionEvent& event) const;
};

// The explosion after "BarrelExplodeSmall" at the object, played on every event.
class ovIncidentalCollisionLogic_DemolishExplosionBarrel : public ovIncidentalCollisionLogic_DemolishExplosion
{
public:
    using ovIncidentalCollisionLogic_DemolishExplosion::ovIncidentalCollisionLogic_DemolishExplosion;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

// The explosion after "BarrelExplodeBig" at the object, played on every event.
class ovIncidentalCollisionLogic_DemolishExplosionFilter : public ovIncidentalCollisionLogic_DemolishExplosion
{
public:
    using ovIncidentalCollisionLogic_DemolishExplosion::ovIncidentalCollisionLogic_DemolishExplosion;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

// "Explosion_Misc" on every event; a weapon hit raises ten plumes from the ground below the contact
// (their thirty draws made even when no plume can start) and retires the object.
class ovIncidentalCollisionLogic_AntiMatterCombust : public ovIncidentalCollisionLogic_Demolish
{
public:
    using ovIncidentalCollisionLogic_Demolish::ovIncidentalCollisionLogic_Demolish;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};

// Any event: a smoulder and ten plumes at the middle of the prototype's box (the object's position
// without one), the "OccasionalSparks" updater and "SpeakerExplode"; the speaker stays.
class ovIncidentalCollisionLogic_SpeakerExplosion : public ovIncidentalCollisionLogic_Box
{
public:
    using ovIncidentalCollisionLogic_Box::ovIncidentalCollisionLogic_Box;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene, plCollisionEvent& event) const override;
};
