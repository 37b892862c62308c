#pragma once
// The thin smoke trail of the mech auto-blaster's bouncing shell (graphics event 89): puffs laid evenly
// along the path the shell covered in each step, staying where they were laid while they grow and
// fade. The shell reports its position every step through SetAttachedObjectPosition; when its life
// runs out it switches the stem's release off and forgets the trail, which dies out by itself.

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"

class spTexture;

class ovParticleEmitterBehaviour_AutoBlasterSmokeTrail : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // Common texture 0.
    ovParticleEmitterBehaviour_AutoBlasterSmokeTrail();

    // 28 particles (at least 28) of stem type 0: 0.7 s of puffs at 40 a second.
    ovParticleEmitterRequest Request() const override { return {28, 28, ovParticleEmitterType_Standard}; }
    // The trail's placement along the step, then still, jittered by up to 0.1 on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // The trail's Begin at the shell's position, then puffs of radius 0.05 growing by 0.1, alpha 0.25
    // fading along the complement parabola, 40 a second living 0.7 s.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
};
