/*
 * Burns a line of fire along the ground, in a large-flame layer and a layer of small sparks
 * derived from it. Begin stores the line and the burn time and configures the stem; UpdateFire
 * then advances the time, rewrites the flame settings, widens the burning part and finally stops
 * the release. Release picks a point on the burning part and a speed from two pulses whose phases
 * it advances itself. The spark layer runs the same update first and then overwrites the look,
 * jitter and speeds, while the spread, pulses and burn time stay shared.
 */
#include "game/particles/behaviours/OV_QueenCarpetFireBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr float c_carpetScale = 1.6f;
const spColor c_carpetFlame(1.0f, 0.77f, 0.5f, 0.8f);

// 100 r reduced modulo the step.
float DrawnCarpetPhase(float step)
{
    const float p = 100.0f * ovBehaviourDraw();
    return p - step * std::floor(p / step);
}

// Maps a phase counted in releases to 0 to 1: phase 0 gives 1, and with the step 0.12566371 phase
// 25 is half a turn and gives 0.
float CarpetPulse(float phase, float step)
{
    return 0.5f * (1.0f + std::cos(mlAngleNormalise(phase * step)));
}

// Wraps after one full turn, 2 pi / step releases: 50 for step A and 70 for step B. Taking off a
// whole turn leaves the pulse unbroken and the phase small. The step must not be 0.
void AdvanceCarpetPhase(float& phase, float step)
{
    phase += 1.0f;
    const float turn = c_mlTwoPi / step;
    if (phase > turn)
        phase -= turn;
}

} // namespace

// FlameJetHuggerQueenCarpetFire2

ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2::ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2()
    : m_texture(ovProceduralTextureArchive_FindTexture<ovProceduralTexture_QueenFirePlasma>())
{
}

void ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2::UpdateFire()
{
    m_elapsed += ovGame::GetStepTime();
    // Whatever the start was given.
    m_scale = c_carpetScale;
    // Without a stem the time, spread and speeds still advance.
    if (m_stem != nullptr)
    {
        m_stem->SetReleaseRate(50.0f);
        m_stem->SetParticleLife(1.0f);
        m_stem->SetRadius(0.9f * m_scale);
        m_stem->SetRadiusDelta(0.0f);
        m_stem->SetColor(c_carpetFlame);
    }
    m_sideJitter = m_scale;
    m_speedLow = 2.2f * m_scale;
    m_speedHigh = 3.5f * m_scale;
    // The fire reaches the far end after 0.5 s; at 0.25 s the spread is 0.5 and flames start on
    // the first half of the line.
    m_spread = mlClamp(m_elapsed / 0.5f, 0.0f, 1.0f);
    if (m_elapsed > m_duration && m_stem != nullptr)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2::Update()
{
    UpdateFire();
}

void ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2::Release(ParticleBase& particle,
                                                                        const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    mlVector3D position = m_lineStart + (m_lineEnd - m_lineStart) * (m_spread * ovBehaviourDraw());
    const float j = m_sideJitter;
    // The jitter is applied to x and y only, so the height stays that of the line.
    position.x += -j + 2.0f * j * ovBehaviourDraw();
    position.y += -j + 2.0f * j * ovBehaviourDraw();
    // The product is high only when both pulses are high, and the pattern repeats after 350
    // releases, the first common multiple of 50 and 70. At scale 1.6 the large flames then rise at
    // between 3.52 and 5.6.
    const float f = CarpetPulse(m_pulsePhaseB, m_pulseStepB) * CarpetPulse(m_pulsePhaseA, m_pulseStepA);
    mlVector3D velocity = mlVector3D(particle.m_velocity) * (m_speedLow + f * (m_speedHigh - m_speedLow));
    // The lean is up to 0.8 either way in x and y at scale 1.6, but only upwards in z. Separate
    // statements fix the order of the draws, which C++ leaves open between the arguments of one
    // call.
    const float s = 0.5f * m_scale;
    const float z = s * ovBehaviourDraw();
    const float y = s - 2.0f * s * ovBehaviourDraw();
    const float x = s - 2.0f * s * ovBehaviourDraw();
    velocity += mlVector3D(x, y, z);
    particle.m_position = mlVector3DPacked(position);
    particle.m_velocity = mlVector3DPacked(velocity);
    // Phases count releases, not time: a 50-release pulse lasts 1 s at 50 a second but 0.25 s at
    // the 200 a second of the spark layer.
    AdvanceCarpetPhase(m_pulsePhaseA, m_pulseStepA);
    AdvanceCarpetPhase(m_pulsePhaseB, m_pulseStepB);
}

void ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2::Begin(ovParticleEmitterStem& stem,
                                                                      const mlVector3D& start, const mlVector3D& end,
                                                                      float duration, float scale)
{
    ovParticleEmitterBehaviour::Begin(stem);
    m_lineStart = start;
    m_lineEnd = end;
    m_elapsed = 0.0f;
    m_duration = duration;
    // The given scale counts until the first update, which puts 1.6 in its place and moves the
    // radius factor from 0.85 to 0.9.
    m_scale = scale;
    m_spread = 0.0f;
    m_pulseStepA = 0.12566371f;
    m_pulsePhaseA = DrawnCarpetPhase(m_pulseStepA);
    m_pulseStepB = 0.08975979f;
    m_pulsePhaseB = DrawnCarpetPhase(m_pulseStepB);
    stem.SetReleaseRate(50.0f);
    stem.SetParticleLife(1.0f);
    stem.SetRadius(0.85f * scale);
    stem.SetRadiusDelta(0.0f);
    stem.SetColor(c_carpetFlame);
    // A unit vector, because Release multiplies it by the pulsing speed.
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 1.0f));
    // The release places every flame itself.
    stem.SetPosition(mlVector3DZero);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPixelBlend(10);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetDisabled(false);
    m_sideJitter = m_scale;
    m_speedLow = 2.2f * m_scale;
    m_speedHigh = 3.5f * m_scale;
}

// FlameJetHuggerQueenCarpetFire3

void ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire3::Update()
{
    // Must run first, since it writes the same stem settings and speeds as the lines below. The
    // end of the release that it sets also stands, as nothing here turns it back on.
    UpdateFire();
    if (m_stem == nullptr)
        return;
    m_stem->SetReleaseRate(200.0f);
    m_stem->SetParticleLife(0.5f);
    m_stem->SetRadius(0.35f * m_scale);
    m_stem->SetRadiusDelta(0.0f);
    m_stem->SetColor(spColorWhite);
    m_sideJitter = 0.4f * m_scale;
    m_speedLow = 1.0f * m_scale;
    m_speedHigh = 1.5f * m_scale;
}
