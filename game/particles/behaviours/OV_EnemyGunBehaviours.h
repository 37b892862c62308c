#pragma once
// Particle effects the enemy guns start: the Drepp bazooka's charge (graphics event 70). Its class is
// not built yet: the id gets no pool, so the bazooka finds no behaviour and shows no charge. (The
// Riduri guns' muzzle fire is in OV_RiduriFireBehaviour.h.)

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

class spSceneNode;

class ovParticleEmitterBehaviour_DreppWeaponCharge : public ovParticleEmitterBehaviour
{
public:
    ovParticleEmitterRequest Request() const override { return {1, 1, ovParticleEmitterType_Standard}; }
    // Particles closing in on the node for a second.
    void Begin(ovParticleEmitterStem& stem, spSceneNode* node);
};
