/*
 * Starts and runs small fires whose sprites are sent out at a pulsing speed, and moves their
 * emitter by gravity or with a scene node. A subclass's Begin calls BeginFire for the stem
 * settings and a fresh clock, then stores what its own motion needs. Its Update runs the common
 * fade first and then moves the stem, while Release reads the ranges that BeginFire left in the
 * members.
 */
#include "game/particles/behaviours/OV_FlameBaseBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Scalar.h"

// FlameBase

ovParticleEmitterBehaviour_FlameBase::ovParticleEmitterBehaviour_FlameBase()
    : m_texture(ovEffectTexture("blastedfireparticle"))
{
}

// Replaces the class's default speeds, spread, drop and jitter, so editing those defaults does not
// change a fire started here. m_scale is read but not set: change it beforehand.
void ovParticleEmitterBehaviour_FlameBase::BeginFire(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                     float burnTime)
{
    ovParticleEmitterBehaviour::Begin(stem);
    m_pulse.m_step = c_mlTwoPi / (1.5f * ovSimulationStepsPerSecond());
    m_pulse.m_phase = 0.0f;
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 1.0f));
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPixelBlend(10);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetDisabled(false);
    m_elapsed = 0.0f;
    stem.SetPosition(position);
    stem.SetReleaseRate(140.0f);
    stem.SetParticleLife(0.7f);
    stem.SetRadius(0.1f * m_scale);
    stem.SetRadiusDelta(0.2f * m_scale);
    stem.SetColor(spColor(1.0f, 0.85f, 0.7f, 1.0f));
    m_burnTime = burnTime;
    m_speedMin = 2.0f;
    m_speedMax = 3.0f;
    m_spreadXY = 0.3f;
    m_dropZ = 2.0f;
    m_jitterXY = 0.2f;
    m_alphaStart = 1.0f;
}

void ovParticleEmitterBehaviour_FlameBase::Update()
{
    m_pulse.Advance();
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed <= m_burnTime)
    {
        // Halfway through the burn f is 0.5 and the alpha 0.75 of its start; at nine tenths it is
        // 0.19, so the fade gathers pace.
        const float f = m_elapsed / m_burnTime;
        spColor colour = m_stem->GetColor();
        colour.a = m_alphaStart * (1.0f - f * f);
        m_stem->SetColor(colour);
    }
    else
    {
        m_stem->EnableRelease(false);
    }
}

void ovParticleEmitterBehaviour_FlameBase::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float j = m_jitterXY;
    const float r1 = ovBehaviourDraw();
    const float r2 = ovBehaviourDraw();
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) +
                                           mlVector3D(-j + 2.0f * j * r2, -j + 2.0f * j * r1, 0.0f) * m_scale);
    const float speed = m_speedMin + (m_speedMax - m_speedMin) * 0.5f * (1.0f + m_pulse());
    mlVector3D velocity = mlVector3D(particle.m_velocity) * (m_scale * speed);
    const float s = m_spreadXY;
    // Drawing into locals fixes which random number goes to which axis; as constructor arguments,
    // their order of evaluation would be unspecified.
    const float d1 = ovBehaviourDraw();
    const float d2 = ovBehaviourDraw();
    const float d3 = ovBehaviourDraw();
    velocity += mlVector3D(s - 2.0f * s * d3, s - 2.0f * s * d2, -m_dropZ * d1) * m_scale;
    particle.m_velocity = mlVector3DPacked(velocity);
}

// FlameDrop

void ovParticleEmitterBehaviour_FlameDrop::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                 const mlVector3D& velocity, const mlVector4D& groundPlane,
                                                 float burnTime)
{
    BeginFire(stem, position, burnTime);
    m_dropVelocity = velocity;
    m_groundPlane = groundPlane;
    // Cleared for a reused behaviour, which would otherwise hang at its start.
    m_landed = false;
}

void ovParticleEmitterBehaviour_FlameDrop::Update()
{
    ovParticleEmitterBehaviour_FlameBase::Update();
    if (m_landed)
        return;
    const float t = ovGame::GetStepTime();
    const utLinearAttribute_VariableFrameRate<mlVector3D> now(m_stem->GetPosition(), m_dropVelocity,
                                                              mlVector3D(0.0f, 0.0f, -9.8f));
    const utLinearAttribute_VariableFrameRate<mlVector3D> next = now.StateAt(t);
    const mlVector3D normal(m_groundPlane.x, m_groundPlane.y, m_groundPlane.z);
    const float d0 = normal * now.m_value - m_groundPlane.w;
    const float d1 = normal * next.m_value - m_groundPlane.w;
    // A landing needs a step from strictly above the plane to strictly below it, which also keeps
    // the divisor d0 - d1 above zero. With d0 = 0.3 and d1 = -0.1, f is 0.75, and the drop stops
    // three quarters along the step, on the plane.
    if (d0 > 0.0f && d1 < 0.0f)
    {
        const float f = d0 / (d0 - d1);
        m_stem->SetPosition(now.m_value * (1.0f - f) + next.m_value * f);
        m_dropVelocity = mlVector3D(0.0f, 0.0f, 0.0f);
        m_landed = true;
        return;
    }
    m_stem->SetPosition(next.m_value);
    m_dropVelocity = next.m_rate;
}

// AttachedFire

void ovParticleEmitterBehaviour_AttachedFire::Begin(ovParticleEmitterStem& stem, spSceneNode* node, float burnTime)
{
    // Without a node the fire burns where the stem stands.
    const mlVector3D position = node != nullptr ? spSceneUtil::GetWorldSpacePosition(node) : stem.GetPosition();
    BeginFire(stem, position, burnTime);
    // The node is not owned and is read again at each update, so it must outlive the fire or
    // m_node must be cleared.
    m_node = node;
}

void ovParticleEmitterBehaviour_AttachedFire::Update()
{
    ovParticleEmitterBehaviour_FlameBase::Update();
    if (m_node != nullptr)
        m_stem->SetPosition(spSceneUtil::GetWorldSpacePosition(m_node));
}
