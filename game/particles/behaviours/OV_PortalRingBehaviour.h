#pragma once
// Graphics event 196: a ring of small bright sparks thrown outwards in the plane of a portal when a
// creature teleports in; the sparks fall and bounce on the ground found under the portal.

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"

class ovParticleEmitterBehaviour_PortalTeleportInRing : public ovParticleEmitterBehaviour_ScreenAlignedRing
{
public:
    // The texture "portalteleportin", 0.25 s of release at 5 to 7 units a second with a jitter of
    // 0.5 on each axis.
    ovParticleEmitterBehaviour_PortalTeleportInRing();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Falls and bounces on m_groundPlane: restitution 0.75, scatter 0.25, losing the air resistance a tick.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The Simple start at the centre, 200 sparks a second living 0.75 s, shrinking from 0.15 (big)
    // or 0.1, white at alpha 0.25, in the plane across the axis; keeps the ground plane under the
    // centre.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& centre, const mlVector3D& axis, bool big);

    mlVector4D m_groundPlane{0.0f, 0.0f, 1.0f, 0.0f};
};
