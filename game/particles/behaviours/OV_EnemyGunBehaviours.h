#pragma once
// Particle effects the enemy guns start: the Riduri guns' muzzle flame (graphics event 18) and the
// Drepp bazooka's charge (graphics event 70). Their classes are not built yet: the ids get no pool,
// so a gun finds no behaviour and shows no flame or charge.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class spSceneNode;

class ovParticleEmitterBehaviour_RiduriFire : public ovParticleEmitterBehaviour
{
public:
    ovParticleEmitterRequest Request() const override { return {1, 1, ovParticleEmitterType_Standard}; }
    // A flame from the position at the release velocity in the colour.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity,
               const spColor& colour);
};

class ovParticleEmitterBehaviour_DreppWeaponCharge : public ovParticleEmitterBehaviour
{
public:
    ovParticleEmitterRequest Request() const override { return {1, 1, ovParticleEmitterType_Standard}; }
    // Particles closing in on the node for a second.
    void Begin(ovParticleEmitterStem& stem, spSceneNode* node);
};
