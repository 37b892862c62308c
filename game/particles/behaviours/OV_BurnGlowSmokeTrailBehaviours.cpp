/*
 * Keeps two emitters, a pulsing glow and a smoke trail, on a moving object while it stays active.
 * Begin runs the base start, applies the shared settings and stores the object; Update then copies
 * the object's position to the stem. When the object leaves its active state, Update closes
 * release and clears the pointer, after which further updates do nothing.
 */
#include "game/particles/behaviours/OV_BurnGlowSmokeTrailBehaviours.h"

#include "game/incidentals/OV_IncidentalObject.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

namespace
{

// What both set after the base Begin; the emitter waits at the origin until the first update.
void BeginFollowing(ovParticleEmitterStem& stem, spTexture* texture, float rate, float life, float radius,
                    float radiusDelta, const spColor& colour, int32_t blend,
                    spxParticleEmitterBase::ColorFunction function)
{
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.01f));
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.SetColor(colour);
    stem.SetPixelBlend(blend);
    stem.SetColorFunction(function);
    stem.SetTexture(texture);
    stem.SetDisabled(false);
}

// False, with release off, once the object has left state 2.
bool StillBurning(ovParticleEmitterStem& stem, const ovIncidentalObject& object)
{
    if (object.m_state == ovIncidentalObject::State_Active)
        return true;
    stem.EnableRelease(false);
    return false;
}

} // namespace

// BurnGlow

ovParticleEmitterBehaviour_BurnGlow::ovParticleEmitterBehaviour_BurnGlow()
    : m_wave(100.0f, 0.0f), m_texture(ovCommonTexture(0))
{
}

void ovParticleEmitterBehaviour_BurnGlow::Update()
{
    // Null once the object has been let go or the stem lost.
    if (m_object == nullptr)
        return;
    m_stem->SetPosition(m_object->m_transform.GetTranslation());
    // The wave's -1 to 1 is mapped to 0 to 1 first, so a base of 0.35 swings between 0.2625 and
    // 0.4375.
    m_stem->SetRadius(m_baseRadius * (0.75f + 0.5f * (1.0f + m_wave()) * 0.5f));
    m_wave.m_phase += 1.0f;
    // The phase counts updates, and a turn is 2 pi over the angle step, here 8 updates. Taking off
    // a whole turn leaves the wave unchanged and keeps the count small.
    const float turn = c_mlTwoPi / m_wave.m_step;
    if (m_wave.m_phase > turn)
        m_wave.m_phase -= turn;
    // Checked after the move, so the emitter still gets the object's position on the last update.
    // Clearing the pointer ensures that later updates don't touch an object that may be reused or
    // gone.
    if (!StillBurning(*m_stem, *m_object))
        m_object = nullptr;
}

void ovParticleEmitterBehaviour_BurnGlow::Begin(ovParticleEmitterStem& stem, ovIncidentalObject& object)
{
    ovParticleEmitterBehaviour::Begin(stem);
    m_baseRadius = 0.35f;
    BeginFollowing(stem, m_texture, 60.0f, 0.3f, m_baseRadius, -0.15f, spColor(0.8f, 0.05f, 0.05f, 0.0f), 10,
                   ovParticleColorFunction_FadeFromEmber);
    // Replaces the constructor's slow wave and restarts the pulse at its peak.
    m_wave = utCosWave(8.0f, 0.0f);
    m_object = &object;
}

// SmokeTrail

ovParticleEmitterBehaviour_SmokeTrail::ovParticleEmitterBehaviour_SmokeTrail() : m_texture(ovCommonTexture(0)) {}

void ovParticleEmitterBehaviour_SmokeTrail::Update()
{
    if (m_object == nullptr)
        return;
    m_stem->SetPosition(m_object->m_transform.GetTranslation());
    if (!StillBurning(*m_stem, *m_object))
        m_object = nullptr;
}

void ovParticleEmitterBehaviour_SmokeTrail::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    // The base start comes first because the drift is added to the velocity it leaves in the
    // particle.
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(0.8f));
}

void ovParticleEmitterBehaviour_SmokeTrail::Begin(ovParticleEmitterStem& stem, ovIncidentalObject& object)
{
    ovParticleEmitterBehaviour::Begin(stem);
    BeginFollowing(stem, m_texture, 30.0f, 1.75f, 0.4f, 1.1f, spColor(0.6f, 0.6f, 0.6f, 0.7f), 2,
                   ovParticleColorFunction_FadeParabola);
    m_object = &object;
}
