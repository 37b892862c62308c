/*
 * Throws bursts of sparks that fall, slow down and fade. The first class holds the whole motion:
 * Begin sets up the stem and restarts the clock, Update ends the release, Release scatters a spark
 * and Tick moves it. The other two set their release time and jitter in the constructor, then call
 * the first class's Begin and write their own numbers over it; the last also starts a flash
 * sprite.
 */
#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

namespace
{

constexpr float c_gravity = -9.8f;

} // namespace

// Projectile50mmSparks

ovParticleEmitterBehaviour_Projectile50mmSparks::ovParticleEmitterBehaviour_Projectile50mmSparks()
    : m_texture(ovEffectTexture("atom"))
{
}

void ovParticleEmitterBehaviour_Projectile50mmSparks::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > m_releaseTime)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_Projectile50mmSparks::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                              int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(m_velocityJitter));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(m_positionJitter));
}

void ovParticleEmitterBehaviour_Projectile50mmSparks::Tick(float dt, int first, int last, float lifeRate,
                                                           ParticleBase* particles)
{
    const float age = lifeRate * dt;
    // Gravity acts along z; this is its share of one step's movement, half g dt squared.
    const float drop = 0.5f * c_gravity * dt * dt;
    const float fall = c_gravity * dt;
    // Applied once a tick: a loss of 0.05 leaves 0.95^10, about 0.6, of the sideways speed after
    // ten ticks, so a higher tick rate slows the sparks sooner.
    const float keep = 1.0f - m_velocityLoss;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += age;
        p.m_position.x += p.m_velocity.x * dt;
        p.m_position.y += p.m_velocity.y * dt;
        p.m_position.z += p.m_velocity.z * dt + drop;
        p.m_velocity.x *= keep;
        p.m_velocity.y *= keep;
        // The loss takes from the old speed, before this tick's gravity is added. The fall
        // therefore levels off at fall / m_velocityLoss: about -3.3 with a loss of 0.05 and a step
        // of 1/60 s.
        p.m_velocity.z = p.m_velocity.z * keep + fall;
    }
}

void ovParticleEmitterBehaviour_Projectile50mmSparks::PreRender()
{
    // The end colour is one global for the fade function, so it is set before rendering; set in
    // Begin, it could be overwritten by another behaviour using the same fade.
    g_ovParticleColorFunction_FadeToColor_FinalColor = spColor(0.2f, 0.2f, 1.0f, 0.0f);
}

void ovParticleEmitterBehaviour_Projectile50mmSparks::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                            const mlVector3D& direction)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetParticleLife(0.4f);
    stem.SetReleaseVelocity(direction * 3.0f);
    stem.SetRadius(0.02f);
    stem.SetRadiusDelta(0.0f);
    stem.SetReleaseRate(150.0f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Streaks);
    stem.SetPosition(position);
    stem.SetColor(spColor(1.0f, 1.0f, 0.55f, 1.0f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeToColor);
    stem.SetTexture(m_texture);
    stem.Backdate(0.1f);
    stem.SetDisabled(false);
    m_elapsed = 0.0f;
    // Set on each Begin, so a derived class has to write its own loss after this call.
    m_velocityLoss = 0.05f;
}

// SmallPlasmaExplosionSparks

ovParticleEmitterBehaviour_SmallPlasmaExplosionSparks::ovParticleEmitterBehaviour_SmallPlasmaExplosionSparks()
{
    // The base Begin leaves these two fields alone, so setting them once here is enough.
    m_releaseTime = 0.3f;
    m_velocityJitter = 7.0f;
}

void ovParticleEmitterBehaviour_SmallPlasmaExplosionSparks::Begin(ovParticleEmitterStem& stem,
                                                                  const mlVector3D& position,
                                                                  const mlVector3D& direction)
{
    ovParticleEmitterBehaviour_Projectile50mmSparks::Begin(stem, position, direction);
    stem.SetParticleLife(1.0f);
    stem.SetReleaseVelocity(direction * 5.0f);
    stem.SetRadius(0.03f);
    stem.SetRadiusDelta(-0.01f);
    stem.SetReleaseRate(750.0f);
    stem.SetColor(spColor(1.0f, 0.7f, 0.55f, 1.0f));
    m_velocityLoss = 0.025f;
}

// VerySmallPlasmaExplosionSparks

ovParticleEmitterBehaviour_VerySmallPlasmaExplosionSparks::ovParticleEmitterBehaviour_VerySmallPlasmaExplosionSparks()
    : m_flash(ovEffectTexture("sparkscentre"), spColor(1.0f, 1.0f, 1.0f, 1.0f), spColor(1.0f, 1.0f, 1.0f, 0.0f), 0.15f,
              0.4f, 0.25f, ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f)
{
    m_releaseTime = 0.15f;
    m_velocityJitter = 3.5f;
    m_positionJitter = 0.05f;
}

void ovParticleEmitterBehaviour_VerySmallPlasmaExplosionSparks::Begin(ovParticleEmitterStem& stem,
                                                                      const mlVector3D& position,
                                                                      const mlVector3D& direction)
{
    ovParticleEmitterBehaviour_Projectile50mmSparks::Begin(stem, position, direction);
    stem.SetParticleLife(0.5f);
    stem.SetReleaseVelocity(direction * 2.5f);
    // The radius stays at the 0.02 that the first class's Begin set; only its change differs.
    stem.SetRadiusDelta(-0.01f);
    stem.SetReleaseRate(500.0f);
    stem.SetColor(spColor(1.0f, 0.7f, 0.55f, 1.0f));
    stem.Backdate(0.05f);
    m_velocityLoss = 0.025f;
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    // With no archive or no free sprite the flash is left out and the sparks go on alone.
    if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
        m_flash.Begin(*sprite, position, 1.0f);
}
