/*
 * A bouncing body carries a trail emitter, and each bounce starts a separate splash emitter at the
 * point of contact. Streamer steps the body first and then reads its bounce, velocity and
 * position, so the splash and the trail both use this update's state. The splash takes its own
 * behaviour and stem, and when none can be had the streamer carries on without it.
 */
#include "game/particles/behaviours/OV_StreamerBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

// StreamerSplash

ovParticleEmitterBehaviour_StreamerSplash::ovParticleEmitterBehaviour_StreamerSplash() : m_texture(ovCommonTexture(0))
{
}

void ovParticleEmitterBehaviour_StreamerSplash::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_StreamerSplash::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float up = ovBehaviourDraw();
    const float y = -0.55f + 1.1f * ovBehaviourDraw();
    const float x = -0.55f + 1.1f * ovBehaviourDraw();
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + mlVector3D(x, y, up));
}

void ovParticleEmitterBehaviour_StreamerSplash::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                      const mlVector3D& velocity)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(600.0f);
    stem.SetParticleLife(0.3f);
    stem.SetReleaseVelocity(velocity);
    stem.SetRadius(0.03f);
    stem.SetRadiusDelta(0.05f);
    stem.EnableRelease(true);
    stem.SetPosition(position);
    stem.SetColor(spColor(0.4f, 0.25f, 0.05f, 1.0f));
    stem.SetPixelBlend(4);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_FadeToBlack);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetDisabled(false);
    // Turns 0.3 s into a count of updates, rounded down: 60 steps a second give 18.
    m_framesLeft = static_cast<int32_t>(ovSimulationStepsPerSecond() * 0.3f);
}

// Streamer

void ovParticleEmitterBehaviour_Streamer::Update()
{
    m_bounce.Tick(ovGame::GetStepTime());
    if (m_bounce.HasBounced())
    {
        const mlVector4D& plane = m_bounce.GetBouncePlane();
        const mlVector3D n(plane.x, plane.y, plane.z);
        const mlVector3D& v = m_bounce.GetVelocity();
        // Takes away the part of the velocity along the plane's normal and speeds up the rest by
        // half. This relies on a normal of length 1: with n = (0, 0, 1), a velocity of (2, 0, -4)
        // becomes (3, 0, 0).
        const mlVector3D along = (v - n * (v * n)) * 1.5f;
        ovParticleEmitterStem* stem = nullptr;
        if (auto* splash = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_StreamerSplash>(
                ovGraphicsEventsManager::EventType_StreamerSplash, stem))
            splash->Begin(*stem, m_bounce.GetPosition(), along);
    }
    m_stem->SetPosition(m_bounce.GetPosition());
    // Grows per update, not per second: from 0 it takes 20 updates to reach full colour. It starts
    // at 1, so the fade shows only when the owner lowers it.
    m_fade = mlClamp(m_fade + 0.05f, 0.0f, 1.0f);
    m_stem->SetColor(m_fade * spColor(0.75f, 0.45f, 0.45f, 1.0f));
    ovCountDownRelease(*m_stem, m_framesLeft);
}
