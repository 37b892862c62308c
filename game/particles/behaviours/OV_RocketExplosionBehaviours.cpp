/*
 * Runs short particle bursts and trails, with one emitter stem per behaviour. Begin puts rate,
 * life, look and position on the stem and, for the timed bursts, resets a clock; Update then
 * advances that clock and ends the release, while Release adjusts a new particle after the base
 * class has filled it in and Tick moves the live ones. The launch smoke and the halo shell also
 * shape particles by how late in the burst they leave. The two ring explosions share set-up,
 * jitter and timing through the helpers at the top. Begin has to come first, since Update works on
 * the stem and clock it prepares.
 */
#include "game/particles/behaviours/OV_RocketExplosionBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include <cstring>

namespace
{

// The float's bits as a particle's user word.
uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    // Copying the bytes keeps the exact bit pattern without breaking the aliasing rules, and a
    // plain cast would round the number instead: 0.25 has to arrive as 0x3E800000, not as 0.
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The ring explosions' particle: a ring size of 0.25 to 1 for the ring radius function, then the
// position jittered by up to the half-edge on each axis.
void ReleaseRing(ovParticleEmitterBehaviour::ParticleBase& particle, float half)
{
    // A draw of 0.5 gives a size of 0.625. This has to run after the base Release, because it
    // replaces the user word and adds to the position already in the particle.
    particle.m_user = FloatBits(0.25f + 0.75f * ovBehaviourDraw());
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(half));
}

// The ring explosions' stem: growing rings rising at 1 a second from the position, fading, no backdate.
void BeginRings(ovParticleEmitterStem& stem, const mlVector3D& position, float rate, float radiusDelta,
                const spColor& colour, spTexture* texture)
{
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(0.5f);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 1.0f));
    stem.SetRadius(0.3f);
    stem.SetRadiusDelta(radiusDelta);
    // This function takes each ring's size from the user word, so a behaviour started through here
    // needs ReleaseRing in its Release.
    stem.SetRadiusFunction(ovParticleRadiusFunction_StupidRings);
    stem.SetColor(colour);
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetTexture(texture);
    stem.SetPosition(position);
    stem.EnableRelease(true);
    stem.SetDisabled(false);
    stem.Backdate(0.0f);
}

// Release off once the time passes the duration.
void CountTime(ovParticleEmitterStem& stem, float& elapsed, float duration)
{
    elapsed += ovGame::GetStepTime();
    // The test is strict, so a step that lands exactly on the duration still leaves release on.
    // Particles already out are not touched and live to their own end.
    if (elapsed > duration)
        stem.EnableRelease(false);
}

} // namespace

// VivizoreRocketSmokeTrail

ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail::ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail()
    : m_texture(ovEffectTexture("smoothsmoke"))
{
}

void ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail::Release(ParticleBase& particle,
                                                                  const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The base emitter's Release is called instead of the smoke trail's, so the placement along
    // the path is asked for here. It comes before the velocity is cleared and the jitter added, so
    // the jitter spreads around the interpolated point.
    Interpolate(particle);
    particle.m_velocity = mlVector3DPacked(mlVector3DZero);
    particle.m_position =
        mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.08f * m_scale));
}

void ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail::Tick(float dt, int first, int last, float lifeRate,
                                                               ParticleBase* particles)
{
    // Release leaves the puffs with no velocity, so their motion comes from this acceleration
    // alone.
    ovParticleTickFunction_ClumpingRandomAcceleration(2.8f, 0.2f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail::Begin(ovParticleEmitterStem& stem,
                                                                const mlVector3D& position)
{
    // The trail's own Begin goes first so that the settings below override whatever it put on the
    // stem.
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    // Set before the radius lines that read it: the radius becomes 0.16 x 0.64 = 0.1024 and its
    // growth 0.1088. Release uses the same scale for its jitter, 0.0512 on each axis.
    m_scale = 0.64f;
    // 187 a second living 1.6 s makes about 299 puffs alive at once, just within the 300 of
    // Request; raising the rate or the life means raising that too.
    stem.SetReleaseRate(187.0f);
    stem.SetParticleLife(1.6f);
    stem.SetRadius(0.16f * m_scale);
    stem.SetRadiusDelta(0.17f * m_scale);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.5f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_FadeComplementParabola);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetTexture(m_texture);
    m_velocityFactor = 0.0f;
}

// VivizoreRocketLaunchSmoke

ovParticleEmitterBehaviour_VivizoreRocketLaunchSmoke::ovParticleEmitterBehaviour_VivizoreRocketLaunchSmoke()
    : m_texture(ovEffectTexture("smoothsmoke"))
{
}

void ovParticleEmitterBehaviour_VivizoreRocketLaunchSmoke::Update()
{
    CountTime(*m_stem, m_elapsed, m_duration);
}

void ovParticleEmitterBehaviour_VivizoreRocketLaunchSmoke::Release(ParticleBase& particle,
                                                                   const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // f is the fraction of the burst gone by. With a zero duration it is taken as 1, the end of
    // the burst, which also avoids dividing by zero.
    const float f = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
    // Spread rises as speed falls. At f = 0 the jitter is 0.3125 on each axis and the full release
    // speed of 7 is kept; at f = 0.5 they are about 1.41 and 3.94; at f = 1 they are 2.5 and
    // 0.875.
    const mlVector3D jitter = ovBehaviourDrawCube(2.5f * (0.125f + 0.875f * f));
    particle.m_velocity =
        mlVector3DPacked(mlVector3D(particle.m_velocity) * (0.125f + 0.875f * (1.0f - f)) + jitter);
}

void ovParticleEmitterBehaviour_VivizoreRocketLaunchSmoke::Tick(float dt, int first, int last, float lifeRate,
                                                                ParticleBase* particles)
{
    ovParticleTickFunction_RandomAcceleration(0.8f, 0.08f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_VivizoreRocketLaunchSmoke::Begin(ovParticleEmitterStem& stem,
                                                                 const mlVector3D& position,
                                                                 const mlVector3D& direction)
{
    ovParticleEmitterBehaviour::Begin(stem);
    // 250 a second over 0.3 s plus the 0.1 s backdate comes to 100, the count in Request. The life
    // of 2 s outlasts the burst, so no early puff frees its place for a late one.
    stem.SetReleaseRate(250.0f);
    stem.SetParticleLife(2.0f);
    stem.SetReleaseVelocity(direction * 7.0f);
    stem.SetRadius(0.25f);
    stem.SetRadiusDelta(0.2f);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.3f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetTexture(m_texture);
    stem.SetPosition(position);
    stem.EnableRelease(true);
    stem.SetDisabled(false);
    stem.Backdate(0.1f);
    m_elapsed = 0.0f;
    // Release divides by this as well as Update testing it, so changing it also stretches the
    // change from jet to puff.
    m_duration = 0.3f;
}

// VivizoreRocketFireyRingTrail

ovParticleEmitterBehaviour_VivizoreRocketFireyRingTrail::
    ovParticleEmitterBehaviour_VivizoreRocketFireyRingTrail()
    : m_texture(ovEffectTexture("fireyring"))
{
}

// Only the look and the rate differ from the generic trail, whose Update, Release and Tick are
// used as they are. 20 rings a second living 1.5 s fill the 30 particles of Request.
void ovParticleEmitterBehaviour_VivizoreRocketFireyRingTrail::Begin(ovParticleEmitterStem& stem,
                                                                    const mlVector3D& position)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    stem.SetReleaseRate(20.0f);
    stem.SetParticleLife(1.5f);
    stem.SetRadius(0.3f);
    stem.SetRadiusDelta(1.0f);
    stem.SetColor(spColor(0.0f, 1.0f, 0.0f, 0.1f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetTexture(m_texture);
    // Set after the trail's Begin, so that nothing done there can replace it.
    m_velocityFactor = 0.1f;
}

// VivizoreRocketExplosion

ovParticleEmitterBehaviour_VivizoreRocketExplosion::ovParticleEmitterBehaviour_VivizoreRocketExplosion()
    : m_texture(ovEffectTexture("fireyring")),
      m_flash(ovEffectTexture("lensflare"), spColor(1.0f, 1.0f, 1.0f, 1.0f), spColor(0.5f, 1.0f, 0.5f, 0.0f),
              3.0f, 6.0f, 0.35f, ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f)
{
}

void ovParticleEmitterBehaviour_VivizoreRocketExplosion::Update()
{
    // This times the rings only; the flash has its own 0.35 s, given in the constructor.
    CountTime(*m_stem, m_elapsed, m_duration);
}

void ovParticleEmitterBehaviour_VivizoreRocketExplosion::Release(ParticleBase& particle,
                                                                 const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    ReleaseRing(particle, 0.55f);
}

void ovParticleEmitterBehaviour_VivizoreRocketExplosion::Begin(ovParticleEmitterStem& stem,
                                                               const mlVector3D& position)
{
    ovParticleEmitterBehaviour::Begin(stem);
    // 50 a second for the 0.4 s set below is 20 rings, the whole of Request, and with a life of
    // 0.5 s the first is still alive when the last leaves.
    BeginRings(stem, position, 50.0f, 3.0f, spColor(0.2f, 1.0f, 0.2f, 0.2f), m_texture);
    m_elapsed = 0.0f;
    m_duration = 0.4f;
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    // A missing archive and a failed capture both end in a null sprite, and the rings then play
    // without the flash.
    if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
        m_flash.Begin(*sprite, position, 1.0f);
}

// SmallPlasmaExplosionRings

ovParticleEmitterBehaviour_SmallPlasmaExplosionRings::ovParticleEmitterBehaviour_SmallPlasmaExplosionRings()
    : m_texture(ovEffectTexture("plasmaring"))
{
}

void ovParticleEmitterBehaviour_SmallPlasmaExplosionRings::Update()
{
    CountTime(*m_stem, m_elapsed, m_duration);
}

void ovParticleEmitterBehaviour_SmallPlasmaExplosionRings::Release(ParticleBase& particle,
                                                                   const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    ReleaseRing(particle, 0.35f);
}

void ovParticleEmitterBehaviour_SmallPlasmaExplosionRings::Begin(ovParticleEmitterStem& stem,
                                                                 const mlVector3D& position)
{
    ovParticleEmitterBehaviour::Begin(stem);
    // 40 a second for 0.5 s again gives the 20 rings of Request.
    BeginRings(stem, position, 40.0f, 6.0f, spColor(1.0f, 0.5f, 1.0f, 0.5f), m_texture);
    m_elapsed = 0.0f;
    m_duration = 0.5f;
}

// HaloParticleExplosion

ovParticleEmitterBehaviour_HaloParticleExplosion::ovParticleEmitterBehaviour_HaloParticleExplosion()
    : m_texture(ovEffectTexture("haloparticle"))
{
}

void ovParticleEmitterBehaviour_HaloParticleExplosion::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // Kept without the scale, which Release multiplies in. After 0.5 s the radius is 3.75, and a
    // particle released then at scale 2 starts 7.5 from the centre.
    m_shellRadius = 7.5f * m_elapsed;
    if (m_elapsed > 1.0f)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_HaloParticleExplosion::Release(ParticleBase& particle,
                                                               const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The direction is a point in a cube brought to unit length, so it leans somewhat towards the
    // cube's corners. If the draw cannot be normalised, zero is used and the particle stays at the
    // centre with no added speed.
    mlVector3D d = ovBehaviourDrawCube(1.0f);
    if (!d.NormaliseSafe())
        d = mlVector3DZero;
    // Velocity and offset use the same d, so a particle leaves the shell straight outwards instead
    // of crossing it.
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + d * (50.0f * m_scale));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + d * (m_scale * m_shellRadius));
}

void ovParticleEmitterBehaviour_HaloParticleExplosion::Tick(float dt, int first, int last, float lifeRate,
                                                            ParticleBase* particles)
{
    ovParticleTickFunction_AirResistance(0.05f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_HaloParticleExplosion::Begin(ovParticleEmitterStem& stem,
                                                             const mlVector3D& position, float scale)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(300.0f);
    stem.SetParticleLife(0.5f);
    // With no release velocity, the outward push added in Release is what moves the particles.
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetRadius(0.75f * scale);
    // Negative, so the particles shrink: at scale 1 from 0.75 to 0.5 over their life of 0.5 s.
    stem.SetRadiusDelta(-0.5f * scale);
    stem.SetColor(spColor(0.5f, 0.5f, 1.0f, 0.5f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetTexture(m_texture);
    stem.SetPosition(position);
    stem.EnableRelease(true);
    stem.SetDisabled(false);
    stem.Backdate(0.0f);
    // Whatever an earlier user of the stem left in its streak parameters, this one draws none.
    for (int slot = 0; slot <= 5; ++slot)
        stem.SetParameter(slot, mlVector4DZero);
    // Release needs the scale for both speed and shell radius, so it is kept past this call. The
    // shell starts at radius 0 and opens with the first Update.
    m_scale = scale;
    m_elapsed = 0.0f;
    m_shellRadius = 0.0f;
}
