/*
 * Shifts an emitter and its enabled particles by one offset, so particles already released travel
 * with it instead of staying behind in the world.
 */
#include "game/particles/OV_EmitterTranslation.h"

mlVector3D g_ovMutantBossTunnelTranslation(0.0f, 0.0f, 0.0f);

void ovTranslateEmitter(spxParticleEmitterBase& emitter, const mlVector3D& offset)
{
    emitter.SetPosition(emitter.GetPosition() + offset);
    spxParticleEmitterBase::ParticleBase* particles = emitter.GetParticleArray();
    for (int i = 0; i < emitter.GetEnabledParticleCount(); ++i)
        particles[i].m_position = mlVector3DPacked(mlVector3D(particles[i].m_position) + offset);
}
