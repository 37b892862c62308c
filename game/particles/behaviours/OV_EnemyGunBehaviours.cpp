/*
 * Starting this charge has no effect, as both arguments go unused.
 */
#include "game/particles/behaviours/OV_EnemyGunBehaviours.h"

void ovParticleEmitterBehaviour_DreppWeaponCharge::Begin(ovParticleEmitterStem&, spSceneNode*)
{
}
