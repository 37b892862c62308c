#pragma once
// The colours of a burning tyre stack's flames and smokes, and of the third phase of a body turning to
// dust, as colour functions of the particle system.

#include "render/extras/effects/SP_ParticleEmitter.h"

#include "support/ML_Vector.h"

#include <cstdint>

// The colours of the three, from the emitter's colour over each particle's age t: the flames and the
// base smoke fade in and out along 3.5t^3 - 9t^2 + 5.5t (the flames' red stays, the base smoke darkens
// to black), the column fades in over its first 0.08 then out.
uint32_t ovParticleColorFunction_TyreFire(const spxParticleEmitterBase& emitter,
                                          const spxParticleEmitterBase::ParticleBase& particle);
uint32_t ovParticleColorFunction_TyreFireSmokeBase(const spxParticleEmitterBase& emitter,
                                                   const spxParticleEmitterBase::ParticleBase& particle);
uint32_t ovParticleColorFunction_TyreFireSmoke(const spxParticleEmitterBase& emitter,
                                               const spxParticleEmitterBase::ParticleBase& particle);

// The third phase of a body turning to dust: from the particle's own colour (its user word,
// 0xAARRGGBB) to the emitter's, the alpha falling from the emitter's to 0.
uint32_t ovParticleColorFunction_TurnToDustPhaseThree(const spxParticleEmitterBase& emitter,
                                                      const spxParticleEmitterBase::ParticleBase& particle);

// The smoke colour 0xFF889BB4 unpacked: red, green and blue over 255.
mlVector3D ovTyreFireSmokeColour();
