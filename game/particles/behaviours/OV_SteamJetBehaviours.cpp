/*
 * Blows pulsing steam from a vent and, for the boiler steams, flashes there and follows the moving
 * tunnel. The constructors choose the speed ranges and pulse periods, which BeginJet turns into
 * three waves and a side direction; each Begin then adds its own life, size, colour and rate.
 * Release reads the waves and moves them on by one particle, so the pulsing follows the release
 * count and not the clock. Update keeps the separate clock that ends the release.
 */
#include "game/particles/behaviours/OV_SteamJetBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_EmitterTranslation.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// 0 to 1 along the wave: 0.5 (1 + its value).
float SteamPulse(const utCosWave& wave)
{
    return 0.5f * (1.0f + wave());
}

// A pulse of the period (in releases) started at a random count.
void StartSteamPulse(utCosWave& wave, float period)
{
    // The wave advances once per release, so the period in seconds depends on the rate: 200
    // releases last 1.6 s at 125 a second but 0.8 s at 250.
    wave.m_step = c_mlTwoPi / period;
    const float x = 50.0f * ovBehaviourDraw();
    wave.m_phase = x - wave.m_step * std::floor(x / wave.m_step);
}

} // namespace

// SteamJet

ovParticleEmitterBehaviour_SteamJet::ovParticleEmitterBehaviour_SteamJet()
    : m_texture(ovEffectTexture("unlitsmoothsmoke"))
{
}

// Life, radius, colour and release rate are left to the caller, which sets them afterwards.
void ovParticleEmitterBehaviour_SteamJet::BeginJet(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                   const mlVector3D& direction)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.EnableRelease(true);
    stem.SetDisabled(false);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_FadeToColor);
    stem.SetTexture(m_texture);
    // Release multiplies this by the along speed, so the direction's length scales the jet; with a
    // unit vector the speeds are in units a second.
    stem.SetReleaseVelocity(direction);
    stem.SetPosition(position);
    // The periods are read only here; changing one later has no effect until the next BeginJet.
    StartSteamPulse(m_pulseAlong, m_periodAlong);
    StartSteamPulse(m_pulseUp, m_periodUp);
    StartSteamPulse(m_pulseSide, m_periodSide);
    // A jet along z has no side: the cross product is zero and stays zero when normalised.
    m_sideDirection = mlVector3D(direction.y, -direction.x, 0.0f);
    // Unit length keeps the side speed independent of the jet's slope. A direction of (0, 1, 0)
    // gives the side (1, 0, 0).
    m_sideDirection.Normalise();
}

void ovParticleEmitterBehaviour_SteamJet::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const mlVector3D jitter = ovBehaviourDrawCube(m_velocityJitter);
    const float a = m_sideMin + (m_sideMax - m_sideMin) * SteamPulse(m_pulseSide);
    const float b = m_upMin + (m_upMax - m_upMin) * SteamPulse(m_pulseUp);
    const float c = m_alongMin + (m_alongMax - m_alongMin) * SteamPulse(m_pulseAlong);
    // The along speed scales the velocity the base Release gave, while up and side are added to
    // it. For a jet along (0, 1, 0) with speeds 12 along, 3 up and 3 across, the result is (3, 12,
    // 3) before the jitter.
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) * c + mlVector3D(0.0f, 0.0f, b) +
                                           m_sideDirection * a + jitter);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(m_positionJitter));
    m_pulseAlong.Advance();
    m_pulseUp.Advance();
    m_pulseSide.Advance();
}

void ovParticleEmitterBehaviour_SteamJet::Tick(float dt, int first, int last, float lifeRate,
                                               ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, 4.0f), 0.03f, dt, first,
                                                                last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_SteamJet::PreRender()
{
    // The final colour is a global and not a stem setting, so it is written again before each
    // render; set once at the start, it could be replaced by another emitter's.
    g_ovParticleColorFunction_FadeToColor_FinalColor = spColor(0.7f, 0.7f, 0.7f, 0.0f);
    ovParticleEmitterBehaviour::PreRender();
}

// BoilerSteam

ovParticleEmitterBehaviour_BoilerSteam::ovParticleEmitterBehaviour_BoilerSteam()
    : m_flash(ovEffectTexture("lensflare"), spColor(0.7411765f, 1.0f, 0.9529412f, 1.0f),
              spColor(0.7411765f, 1.0f, 0.9529412f, 0.0f), 2.0f, 0.25f, 1.0f,
              ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f)
{
}

void ovParticleEmitterBehaviour_BoilerSteam::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // The time counts even without a stem, but everything below needs one.
    if (m_stem == nullptr)
        return;
    if (m_elapsed > m_steamTime)
        m_stem->EnableRelease(false);
    // Still runs after release has stopped, so steam already in the air keeps moving with the
    // tunnel.
    ovTranslateEmitter(*m_stem, g_ovMutantBossTunnelTranslation);
}

void ovParticleEmitterBehaviour_BoilerSteam::BeginFlash(const mlVector3D& position)
{
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr;
    if (sprite != nullptr)
        m_flash.Begin(*sprite, position, 1.0f);
}

// BoilerExplosionSteam

ovParticleEmitterBehaviour_BoilerExplosionSteam::ovParticleEmitterBehaviour_BoilerExplosionSteam()
{
    // A narrower range than the default 5 to 10, so this jet pulses less along its length; the up
    // and side ranges stay at the defaults.
    m_alongMin = 10.0f;
    m_alongMax = 12.0f;
    m_steamTime = 8.0f;
}

void ovParticleEmitterBehaviour_BoilerExplosionSteam::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                            const mlVector3D& direction)
{
    BeginJet(stem, position, direction);
    stem.SetParticleLife(2.0f);
    stem.SetRadius(0.4f);
    stem.SetRadiusDelta(1.5f);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.3f));
    // 125 a second living 2 s fills the 250 particles of Request; the small steam reaches the same
    // number with 250 a second living 1 s.
    stem.SetReleaseRate(125.0f);
    // The settings of its type-9 stem.
    stem.SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(1, mlVector4D(15.707964f, 0.0f, 0.0f, 0.0f));
    // Restarts the clock Update compares with m_steamTime, so a behaviour used again steams for
    // its full time.
    m_elapsed = 0.0f;
    BeginFlash(position);
}

// BoilerExplosionSmallSteam

ovParticleEmitterBehaviour_BoilerExplosionSmallSteam::ovParticleEmitterBehaviour_BoilerExplosionSmallSteam()
{
    m_alongMin = 15.0f;
    m_alongMax = 20.0f;
    // Less than half the default spread and jitter, with a higher speed along the jet, makes a
    // tighter plume.
    m_upMin = -1.2f;
    m_upMax = 1.2f;
    m_sideMin = -1.2f;
    m_sideMax = 1.2f;
    m_periodUp = 80.0f;
    m_periodSide = 100.0f;
    m_velocityJitter = 0.7f;
}

void ovParticleEmitterBehaviour_BoilerExplosionSmallSteam::Begin(ovParticleEmitterStem& stem,
                                                                 const mlVector3D& position,
                                                                 const mlVector3D& direction)
{
    BeginJet(stem, position, direction);
    stem.SetParticleLife(1.0f);
    stem.SetRadius(0.2f);
    stem.SetRadiusDelta(0.4f);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.23f));
    stem.SetReleaseRate(250.0f);
    m_elapsed = 0.0f;
    // Drawn again on each Begin, so jets started together can stop at different times; a draw of
    // 0.25 gives 6.5 s.
    m_steamTime = 6.0f + 2.0f * ovBehaviourDraw();
    BeginFlash(position);
}
