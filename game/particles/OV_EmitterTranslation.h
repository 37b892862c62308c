#pragma once
// Effects carried along by a moving part of a level: the offset is added to an emitter and to every
// particle of its enabled range.

#include "render/extras/effects/SP_ParticleEmitter.h"

#include "support/ML_Vector.h"

// Adds the offset to the emitter's position and to the position of every enabled particle.
void ovTranslateEmitter(spxParticleEmitterBase& emitter, const mlVector3D& offset);

// The mutant boss tunnel's movement of the current step; zero until the boss sets it.
extern mlVector3D g_ovMutantBossTunnelTranslation;
