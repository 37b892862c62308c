/*
 * Throws a burst of particles off a surface in jets of pulsing strength, and shoots a short stream
 * of fine droplets along a direction. The jets' Begin releases its whole burst at once: it walks
 * the surface points and asks InitialVelocityForParticle for a velocity at the released ones, then
 * turns the stem's own release off. From there Update fades the shared emitter colour and ends the
 * effect, while Tick pulls the live particles down. The second variant changes only constants; the
 * third is fed by the stem's release rate instead.
 */
#include "game/particles/behaviours/OV_WateryGloopExplosionBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"

#include "support/ML_Scalar.h"

#include <cmath>

// WateryMediumGloopSurfaceExplosion

ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion::ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion()
    : m_texture(ovEffectTexture("mediumgloop2"))
{
}

void ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // The end point itself still counts as running, so the factor below reaches 0 at the lowest
    // and never turns negative.
    if (m_elapsed <= m_duration)
    {
        // With m_alpha 62 and 0.7 of 1.4 seconds gone this is 62 / 255 * 0.5, about 0.12.
        const float alpha = static_cast<float>(m_alpha) / 255.0f * (1.0f - m_elapsed / m_duration);
        m_stem->SetColor(spColor(m_color.r, m_color.g, m_color.b, alpha));
        return;
    }
    ResetParticles();
    End();
}

void ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion::Tick(float dt, int first, int last,
                                                                       float lifeRate, ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, -9.8f), 0.01f, dt, first,
                                                                last, lifeRate, particles);
}

mlVector3D ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion::InitialVelocityForParticle(const mlVector3D&,
                                                                                                  uint32_t& user,
                                                                                                  float&)
{
    // Only the top byte is replaced: with m_alpha 62 a word of 0xFF102030 becomes 0x3E102030.
    user = (user & 0x00FFFFFFu) | ((static_cast<uint32_t>(m_alpha) & 0xFFu) << 24);
    // The phase counts released particles, not time, so neighbouring releases differ slightly in
    // strength. A step of 0.0628 makes one pulse 100 particles long. One subtraction is enough to
    // wrap, because the phase grows by 1 and a pulse is far longer than that.
    m_phase += 1.0f;
    const float period = c_mlTwoPi / m_phaseStep;
    if (m_phase > period)
        m_phase -= period;
    const mlVector3D j = ovBehaviourDrawCube(m_jitter);
    // Maps the cosine from -1..1 onto the two scales: with 0.3 and 1.0, a cosine of 1 gives 1.0, 0
    // gives 0.65 and -1 gives 0.3.
    const float s = m_minimumScale + (m_maximumScale - m_minimumScale) * 0.5f *
                                         (1.0f + mlCosFast(mlAngleNormalise(m_phase * m_phaseStep)));
    return m_jetDirection * s + j;
}

void ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion::Begin(
    ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object, spSceneNode* node,
    const mlTransform* transform, const spColor& colour, const mlVector3D& direction)
{
    m_elapsed = 0.0f;
    m_color = colour;
    // Has to be set before the points are walked, since the velocity callback reads it. A
    // direction of (1, 0, 0) gives (4, 0, 8) with the default speeds.
    m_jetDirection = direction * m_directionSpeed + mlVector3D(0.0f, 0.0f, 1.0f) * m_upSpeed;
    ovParticleEmitterBehaviour::Begin(stem);
    // Without an iterator nothing is released, but the stem is still set up and Update still ends
    // the effect on time.
    if (ovSurfaceParticleIterator* iterator = ovCaptureSurfaceIterator(object, node))
    {
        iterator->Begin();
        iterator->BuildLocalToWorldTransform(false);
        // The member counts skipped points, hence the + 1: 3 releases every fourth point. The
        // transform is passed on only when there is no node.
        ovReleaseOnSurfacePoints(stem, *iterator, m_pointStep + 1, node == nullptr ? transform : nullptr, false,
                                 [this](ovSurfacePoint& point, float& age) {
                                     return InitialVelocityForParticle(point.m_position, point.m_word, age);
                                 });
        // A captured iterator must be given back, so an early return added above would have to do
        // this too.
        ovReleaseSurfaceIterator(iterator);
    }
    stem.EnableRelease(false);
    stem.SetReleaseRate(0.001f);
    // Particles live exactly as long as the fade in Update lasts.
    stem.SetParticleLife(m_duration);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetRadius(0.25f);
    stem.SetRadiusDelta(0.45f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPosition(mlVector3DZero);
    // The full alpha holds only until the first Update, which replaces it with the share from
    // m_alpha.
    stem.SetColor(spColor(colour.r, colour.g, colour.b, 1.0f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    stem.SetTexture(m_texture);
    stem.SetDisabled(false);
    stem.SetParameter(0, mlVector4D(3.1415927f, 0.0f, 0.0f, 0.0f));
    // A new pulse: its start reduced below one particle's step, so it starts near full strength.
    const float p = 60.0f * ovBehaviourDraw();
    m_phaseStep = c_mlTwoPi / (60.0f * (0.75f + 0.25f * ovBehaviourDraw()));
    // The phase is in particles. Draws of 0.5 give a step of about 0.1197 and p = 30, which leaves
    // about 0.08, an angle close to 0 where the cosine is almost 1.
    m_phase = p - m_phaseStep * std::floor(p / m_phaseStep);
}

// WateryMediumGloopSurfaceExplosion2

ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion2::ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion2()
{
    // The base constructor has already run, so these assignments replace its texture and defaults.
    // For a level direction the upward speed now pulses between 2.5 and 5 instead of 2.4 and 8,
    // before jitter.
    m_texture = ovEffectTexture("mediumgloop");
    m_duration = 0.8f;
    m_upSpeed = 5.0f;
    m_directionSpeed = 3.0f;
    m_minimumScale = 0.5f;
    m_maximumScale = 1.0f;
    m_jitter = 0.7f;
    m_alpha = 155;
    m_pointStep = 4;
}

// WateryMediumGloopSurfaceExplosion3

ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion3::ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion3()
{
    m_texture = ovEffectTexture("gloopblot");
    // At the 400 particles a second set in Begin this makes 100, the number Request asks for.
    // Their life of 0.5 seconds outlasts the burst, so all of them can be alive together; raise
    // one value and the others need checking.
    m_duration = 0.25f;
    m_boxMin = mlVector3D(-0.2f, -0.2f, -0.2f);
    m_boxMax = mlVector3D(0.2f, 0.2f, 0.2f);
    m_speedMin = 3.0f;
    m_speedMax = 8.0f;
    m_sphericalSpread = true;
    m_airResistance = 0.01f;
}

void ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion3::Tick(float dt, int first, int last,
                                                                        float lifeRate, ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, -9.8f), m_airResistance, dt,
                                                                first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion3::Begin(ovParticleEmitterStem& stem,
                                                                         const mlVector3D& position,
                                                                         const spColor& colour,
                                                                         const mlVector3D& direction)
{
    // The base goes first so that the stem values set below are the ones that remain.
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    stem.SetParticleLife(0.5f);
    stem.SetReleaseRate(400.0f);
    stem.SetRadius(0.017f);
    stem.SetRadiusDelta(0.01f);
    stem.SetPosition(position);
    stem.SetReleaseVelocity(direction * 6.0f);
    stem.SetColor(spColor(colour.r, colour.g, colour.b, 1.0f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
}
