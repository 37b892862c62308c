/*
 * Two one-shot bursts of sparks share the helpers at the top. Occur takes an idle behaviour and a
 * stem, and hands them to Begin, which sets the stem up through StartSpray and then puts the whole
 * burst in with a loop. The countdown that Begin leaves at 1 makes the first Update switch release
 * off, so the stem's own release rate hardly matters. LaunchVelocity supplies the random velocity
 * both for the sparks of the loop and for the Release overrides.
 */
#include "game/particles/behaviours/OV_SparkySprayBehaviours.h"

#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

namespace
{

// A speed of base to base + spread along a random horizontal direction, plus the kick cube.
mlVector3D LaunchVelocity(float base, float spread, float kick)
{
    // With base 35 and spread 5, a draw of 0.5 gives a speed of 37.5.
    const float speed = base + spread * ovBehaviourDraw();
    float sine = 0.0f, cosine = 0.0f;
    mlSinCosFast(mlAngleNormalise(c_mlTwoPi * ovBehaviourDraw()), sine, cosine);
    // The ring itself has no z part, so rising and falling come from the kick alone. A kick of 30
    // against a speed of 35 makes a thick cloud, a kick of 2 against 3 a flatter one.
    return mlVector3D(cosine, sine, 0.0f) * speed + ovBehaviourDrawCube(kick);
}

// The settings both sprays share; every spark put in at once, release to stop at the first update.
void StartSpray(ovParticleEmitterStem& stem, const mlVector3D& position, const spColor& colour, spTexture* texture,
                float rate, float life, float radius)
{
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    // The stem adds no velocity of its own; a spark's speed comes from LaunchVelocity.
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.SetRadius(radius);
    stem.SetRadiusDelta(-radius);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Streaks);
    stem.SetColor(colour);
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeComplementParabola);
    stem.SetTexture(texture);
    stem.EnableRelease(true);
    stem.SetPosition(position);
    stem.Backdate(0.0f);
    stem.SetDisabled(false);
}

// A missing archive and an archive with no sprite to give both come back as null, so callers need
// just one test.
ovSprite* FreeSprite()
{
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    return sprites != nullptr ? sprites->CaptureSprite() : nullptr;
}

} // namespace

// InitialSparkySpray

ovParticleEmitterBehaviour_InitialSparkySpray::ovParticleEmitterBehaviour_InitialSparkySpray()
    : m_texture(ovEffectTexture("spark"))
{
    m_glow.m_texture = ovCommonTexture(1);
    m_bigGlow.m_texture = ovCommonTexture(1);
}

void ovParticleEmitterBehaviour_InitialSparkySpray::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_InitialSparkySpray::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                            int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Replaces the velocity that the base start has just written, so it has to come after that
    // call.
    particle.m_velocity = mlVector3DPacked(InitialParticleVelocity());
}

void ovParticleEmitterBehaviour_InitialSparkySpray::Tick(float dt, int first, int last, float lifeRate,
                                                         ParticleBase* particles)
{
    const float age = lifeRate * dt;
    const float travel = 0.3f * dt;
    // The range includes last; with last below first nothing moves.
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += age;
        // Moves before the damping, so the first tick uses the full launch velocity.
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + mlVector3D(p.m_velocity) * travel);
        // The factor applies per call and is not scaled by dt. The steps form a series with the
        // sum 0.3 / (1 - 0.8) = 1.5, so a spark launched at 35 with a dt of 1/60 covers at most 35
        // * 1.5 / 60 = 0.875 units.
        p.m_velocity = mlVector3DPacked(mlVector3D(p.m_velocity) * 0.8f);
    }
}

mlVector3D ovParticleEmitterBehaviour_InitialSparkySpray::InitialParticleVelocity() const
{
    return LaunchVelocity(35.0f, 5.0f, 30.0f);
}

void ovParticleEmitterBehaviour_InitialSparkySpray::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                          const spColor& colour)
{
    ovParticleEmitterBehaviour::Begin(stem);
    StartSpray(stem, position, colour, m_texture, 240.0f, 0.4f, 0.12f);
    m_framesLeft = 1;
    // The count equals the 50 particles that Request asks for; change the two together.
    for (int i = 0; i < 50; ++i)
        stem.ReleaseParticle(position, InitialParticleVelocity(), 0, 0.0f);
    // The glows ask for their sprites separately. If just one can be had, the small glow gets it
    // and the big one is left out.
    if (ovSprite* sprite = FreeSprite())
        m_glow.Begin(*sprite, position);
    if (ovSprite* sprite = FreeSprite())
    {
        m_bigGlow.Begin(*sprite, position);
        // Set after the glow's Begin, so that this size and the colour below are the last ones
        // written to the sprite.
        sprite->SetRadius(2.5f);
        sprite->SetColor(spColor(0.0625f, 0.0625f, 0.125f, 1.0f));
    }
}

void ovParticleEmitterBehaviour_InitialSparkySpray::Occur(const mlVector3D& position, const spColor& colour)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* spray = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_InitialSparkySpray>(
        ovGraphicsEventsManager::EventType_InitialSparkySpray, stem);
    // Only the behaviour is tested: a non-null one is taken to mean that the stem was filled in
    // too.
    if (spray != nullptr)
        spray->Begin(*stem, position, colour);
}

// BigSparkySpray

ovParticleEmitterBehaviour_BigSparkySpray::ovParticleEmitterBehaviour_BigSparkySpray()
    : m_texture(ovEffectTexture("spark"))
{
}

void ovParticleEmitterBehaviour_BigSparkySpray::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_BigSparkySpray::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // This class has no Tick of its own, so the velocity drawn here is not damped by 0.8 a tick as
    // the initial spray's is.
    particle.m_velocity = mlVector3DPacked(InitialParticleVelocity());
}

mlVector3D ovParticleEmitterBehaviour_BigSparkySpray::InitialParticleVelocity() const
{
    return LaunchVelocity(3.0f, 2.0f, 2.0f);
}

void ovParticleEmitterBehaviour_BigSparkySpray::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                      const spColor& colour)
{
    ovParticleEmitterBehaviour::Begin(stem);
    StartSpray(stem, position, colour, m_texture, 60.0f, 1.0f, 0.02f);
    m_framesLeft = 1;
    // Matches the 200 particles of Request, as in the initial spray.
    for (int i = 0; i < 200; ++i)
        stem.ReleaseParticle(position, InitialParticleVelocity(), 0, 0.0f);
}

void ovParticleEmitterBehaviour_BigSparkySpray::Occur(const mlVector3D& position, const spColor& colour)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* spray = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_BigSparkySpray>(
        ovGraphicsEventsManager::EventType_BigSparkySpray, stem);
    if (spray != nullptr)
        spray->Begin(*stem, position, colour);
}
