#include "game/particles/behaviours/OV_EnemyGunBehaviours.h"

void ovParticleEmitterBehaviour_RiduriFire::Begin(ovParticleEmitterStem&, const mlVector3D&, const mlVector3D&,
                                                  const spColor&)
{
}

void ovParticleEmitterBehaviour_DreppWeaponCharge::Begin(ovParticleEmitterStem&, spSceneNode*)
{
}
