/*
 * Starts a dense, translucent burst of dust at a point and closes its release after a fixed time.
 * Begin configures the stem and restarts the clock that Update advances.
 */
#include "game/particles/behaviours/OV_BuildingSplashDustBehaviour.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

ovParticleEmitterBehaviour_BuildingSplashDust::ovParticleEmitterBehaviour_BuildingSplashDust()
    : m_texture(ovEffectTexture("OpaqueSmoke"))
{
}

void ovParticleEmitterBehaviour_BuildingSplashDust::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // Closing release leaves the particles already out to live their 6 s. The clock keeps running,
    // so the call repeats harmlessly on later updates.
    if (m_elapsed > 0.3f)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_BuildingSplashDust::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(800.0f);
    stem.SetParticleLife(6.0f);
    stem.SetReleaseVelocity(mlVector3D(1.0f, 0.0f, 0.0f));
    stem.SetRadius(0.9f);
    stem.SetRadiusDelta(3.0f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPosition(position);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.25f));
    stem.SetPixelBlend(2);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_FadeComplementParabola);
    stem.Backdate(0.0f);
    stem.SetDisabled(false);
    // A behaviour started again would otherwise keep its old time and stop releasing at the first
    // update.
    m_elapsed = 0.0f;
    m_cycleRate = c_mlTwoPi / (1.5f * ovSimulationStepsPerSecond());
    m_phase = 0.0f;
}
