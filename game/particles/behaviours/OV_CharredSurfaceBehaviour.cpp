/*
 * Fades a motionless coat of dots in through the stem's alpha, then clears the dots and ends once
 * the duration is reached.
 */
#include "game/particles/behaviours/OV_CharredSurfaceBehaviour.h"

#include "game/core/OV_Game.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"

ovParticleEmitterBehaviour_CharredSurface::ovParticleEmitterBehaviour_CharredSurface()
    : m_texture(ovEffectTexture("dottyparticle2"))
{
}

void ovParticleEmitterBehaviour_CharredSurface::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed < m_duration)
    {
        // A fade time of zero gives full alpha at once instead of a division by zero. With 2 s,
        // 0.5 s gives a quarter.
        float f = m_fadeInTime > 0.0f ? m_elapsed / m_fadeInTime : 1.0f;
        if (f > 1.0f)
            f = 1.0f;
        ovSetStemAlpha(*m_stem, m_maximumAlpha * f);
        return;
    }
    ResetParticles();
    End();
}

mlVector3D ovParticleEmitterBehaviour_CharredSurface::InitialVelocityForParticle(const mlVector3D&, uint32_t&, float&)
{
    return mlVector3DZero;
}
