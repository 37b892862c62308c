/*
 * Flies two kinds of gloop arm, each a physics body on a ballistic path that draws a smoke trail
 * behind it. Begin sets up the trail on a stem and launches the body; Update then applies gravity,
 * ticks the body and hands its new position to the trail before the base Update runs. Release
 * roughens what the base trail gave a particle, and Tick slows the particles in the air. The time
 * since Begin drives the fade and decides when release stops.
 */
#include "game/particles/behaviours/OV_GloopArmBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/device/SP_ColorPacked.h"

namespace
{

// The body launched from the position: a unit mass given the velocity as an impulse.
void LaunchGloopArm(plPhysicsKinematicParticle& body, const mlVector3D& position, const mlVector3D& velocity)
{
    body.Initialise();
    body.SetPosition(position);
    // With unit mass, a force equal to the velocity, held for the 1.0 passed to Integrate, changes
    // the velocity by exactly that amount. The 1.0 is the impulse's time, not a game step.
    body.ApplyForce(velocity);
    body.Integrate(1.0f);
}

// The byte scaled by k, truncated.
uint32_t ScaledByte(uint32_t packed, int shift, float k)
{
    // 33 at k 0.75 is 24.75 and becomes 24. k has to stay within 0 to 1, since a product above 255
    // would wrap at the mask.
    return (static_cast<uint32_t>(static_cast<float>((packed >> shift) & 0xFFu) * k) & 0xFFu) << shift;
}

} // namespace

// MediumGloopExplosionArm

ovParticleEmitterBehaviour_MediumGloopExplosionArm::ovParticleEmitterBehaviour_MediumGloopExplosionArm()
    : m_texture(ovEffectTexture("mediumgloop"))
{
}

void ovParticleEmitterBehaviour_MediumGloopExplosionArm::Update()
{
    const float dt = ovGame::GetStepTime();
    m_body.ApplyForce(mlVector3D(0.0f, 0.0f, -3.43f) * m_body.GetMass());
    // The loss is per step, not per second: at m_damping 0.125 the body keeps 0.875 of its speed,
    // so after 8 steps about 0.34 of the launch speed is left, gravity aside.
    m_body.SetVelocity(m_body.GetVelocity() * (1.0f - m_damping));
    m_body.Tick(dt);
    m_armElapsed += dt;
    // Body and clock have advanced by now, so an arm without a stem still flies and ages.
    if (m_stem == nullptr)
        return;
    if (m_armElapsed > m_armDuration)
    {
        m_stem->Reset();
        m_stem->EnableRelease(false);
        m_stem->SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
        return;
    }
    SetAttachedObjectPosition(m_body.GetPosition());
    // The test above keeps f at 1 or less. Halfway, f is 0.5, which gives alpha 0.5, radius 0.055
    // and radius delta 0.15.
    const float f = m_armElapsed / m_armDuration;
    m_stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f - f));
    m_stem->SetRadius(0.085f - 0.06f * f);
    m_stem->SetRadiusDelta(0.225f - 0.15f * f);
    ovParticleEmitterBehaviour_GenericSmokeTrail::Update();
}

void ovParticleEmitterBehaviour_MediumGloopExplosionArm::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                                int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(m_velocityJitter));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(m_positionJitter));
    // One k serves all three colour bytes, so only the brightness varies between particles:
    // 0xFF804020 at 0.75 becomes 0xFF603018.
    const float k = 0.75f + 0.25f * ovBehaviourDraw();
    particle.m_user = (m_packedColor & 0xFF000000u) | ScaledByte(m_packedColor, 16, k) |
                      ScaledByte(m_packedColor, 8, k) | ScaledByte(m_packedColor, 0, k);
}

void ovParticleEmitterBehaviour_MediumGloopExplosionArm::Tick(float dt, int first, int last, float lifeRate,
                                                             ParticleBase* particles)
{
    ovParticleTickFunction_AirResistance(m_airResistance, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_MediumGloopExplosionArm::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                              const mlVector3D& launchVelocity, const spColor& colour)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    stem.SetReleaseRate(133.0f);
    stem.SetParticleLife(1.0f);
    stem.SetRadius(0.085f);
    stem.SetRadiusDelta(0.2f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    // White, as the hue comes from the user word that Release writes; the stem's colour supplies
    // the alpha that Update fades.
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_velocityFactor = 0.0f;
    stem.SetPixelBlend(2);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_UsePadEmitterAlpha);
    m_velocityJitter = 0.5f;
    m_positionJitter = 0.01f;
    m_airResistance = 0.05f;
    m_armElapsed = 0.0f;
    m_armDuration = 1.5f;
    m_damping = 0.125f;
    m_packedColor = spColorToPacked(colour);
    LaunchGloopArm(m_body, position, launchVelocity);
}

// MediumGloopExplosionArm2

ovParticleEmitterBehaviour_MediumGloopExplosionArm2::ovParticleEmitterBehaviour_MediumGloopExplosionArm2()
    : m_texture(ovEffectTexture("gloopblot"))
{
}

void ovParticleEmitterBehaviour_MediumGloopExplosionArm2::Update()
{
    const float dt = ovGame::GetStepTime();
    m_body.ApplyForce(mlVector3D(0.0f, 0.0f, -9.8f) * m_body.GetMass());
    m_body.Tick(dt);
    m_armElapsed += dt;
    if (m_stem == nullptr)
        return;
    if (m_armElapsed > m_armDuration)
    {
        // Unlike the first arm there is no Reset, so gloop already out lives on to its end.
        m_stem->EnableRelease(false);
        return;
    }
    SetAttachedObjectPosition(m_body.GetPosition());
    const float f = m_armElapsed / m_armDuration;
    // Rebuilt from m_color at each update, so the alpha runs from 0.5 to 0 whatever m_color.a
    // holds; halfway it is 0.25.
    m_stem->SetColor(spColor(m_color.r, m_color.g, m_color.b, 0.5f * (1.0f - f)));
    ovParticleEmitterBehaviour_GenericSmokeTrail::Update();
}

void ovParticleEmitterBehaviour_MediumGloopExplosionArm2::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                                 int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(m_velocityJitter));
}

void ovParticleEmitterBehaviour_MediumGloopExplosionArm2::Tick(float dt, int first, int last, float lifeRate,
                                                              ParticleBase* particles)
{
    ovParticleTickFunction_AirResistance(m_airResistance, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_MediumGloopExplosionArm2::Begin(ovParticleEmitterStem& stem,
                                                               const mlVector3D& position,
                                                               const mlVector3D& launchVelocity)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    stem.SetTexture(m_texture);
    // Restarts the clock and the body; duration, jitter, resistance and colour keep their values
    // from one start to the next.
    m_armElapsed = 0.0f;
    LaunchGloopArm(m_body, position, launchVelocity);
}
