#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"

void ovParticleEmitterBehaviour_Projectile50mmSparks::Begin(ovParticleEmitterStem& stem,
                                                             const mlVector3D& position, const mlVector3D& normal)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseVelocity(normal * 3.0f);
    stem.SetPosition(position);
}
