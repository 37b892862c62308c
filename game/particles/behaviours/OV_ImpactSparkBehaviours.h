#pragma once
// Impact sparks. Here the shell sparks of graphics event 90 as far as their start.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

class ovParticleEmitterBehaviour_Projectile50mmSparks : public ovParticleEmitterBehaviour
{
public:
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Holds the stem at the position, releasing along the normal.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& normal);
};
