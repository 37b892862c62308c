/*
 * Runs a smoke plume whose heading, life and rate are set afresh on every update. Occur takes a
 * behaviour with a stem and calls Begin, which sets up the stem, the four waves and the countdown.
 * Update reads the waves, steers the stem and then advances them, while Release gives each new
 * particle a random grey for the colour function to draw.
 */
#include "game/particles/behaviours/OV_SmolderBehaviour.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/device/SP_RenderDevice.h"

#include "support/ML_Scalar.h"

namespace
{

// Seconds of each wave's period: the life's, the sway along x and along y, the sway's size.
constexpr float c_periods[4] = {7.0f, 2.6f, 2.1f, 5.0f};

// Moves the wave one count on and takes off a whole turn once past it, keeping the remainder. A
// wave of period 100 has a step of 2 pi / 100, so its turn is 100 counts.
void Advance(utCosWave& wave)
{
    wave.m_phase += 1.0f;
    const float turn = c_mlTwoPi / wave.m_step;
    if (wave.m_phase > turn)
        wave.m_phase -= turn;
}

} // namespace

uint32_t ovParticleColorFunction_Smolder(const spxParticleEmitterBase& emitter,
                                         const spxParticleEmitterBase::ParticleBase& particle)
{
    // The vertex function fills four scratch corners and the first one's colour is returned, so
    // the two functions cannot disagree.
    spPrimitiveVertex corners[4] = {};
    ovParticleVertexFunction_Smolder(corners, emitter, particle);
    return corners[0].colour;
}

ovParticleEmitterBehaviour_Smolder::ovParticleEmitterBehaviour_Smolder() : m_texture(ovCommonTexture(0))
{
    for (utCosWave& wave : m_waves)
        wave = utCosWave(100.0f, 0.0f);
}

void ovParticleEmitterBehaviour_Smolder::Update()
{
    // The waves are read before they advance, so the first update sees them at 1: x and y are 0.2
    // and the life is 2.55 s.
    const float w1 = m_waves[0]();
    const float w2 = m_waves[1]();
    const float w3 = m_waves[2]();
    const float w4 = m_waves[3]();
    const float z = 0.75f + 0.75f * ovBehaviourDraw();
    const float x = (-0.2f + 0.4f * (1.0f + w2) * 0.5f) * w4;
    const float y = (-0.2f + 0.4f * (1.0f + w3) * 0.5f) * w4;
    mlVector3D up = m_direction + mlVector3D(x, y, z);
    up.Normalise();
    const float speed = m_minimumSpeed + (m_maximumSpeed - m_minimumSpeed) * ovBehaviourDraw();
    // Jittered about the fixed origin and not the last position, so the offsets do not add up over
    // time.
    m_stem->SetPosition(m_origin + ovBehaviourDrawCube(0.3f));
    m_stem->SetReleaseVelocity(up * speed);
    m_stem->SetParticleLife(1.25f + (2.55f - 1.25f) * (1.0f + w1) * 0.5f);
    m_stem->SetReleaseRate(17.0f + 5.0f * ovBehaviourDraw());
    Advance(m_waves[1]);
    Advance(m_waves[2]);
    Advance(m_waves[3]);
    Advance(m_waves[0]);
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_Smolder::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const auto grey = static_cast<uint32_t>(static_cast<int32_t>(255.0f * ovBehaviourDraw()));
    // A grey of 100 gives 100 + 25600 + 6553600, which is 0x646464; the top byte stays 0.
    particle.m_user = grey + 256u * grey + 65536u * grey;
}

void ovBeginSmolderStem(ovParticleEmitterStem& stem, const mlVector3D& position, spTexture* texture,
                        spxParticleEmitterBase::ColorFunction colorFunction)
{
    stem.SetReleaseRate(30.0f);
    stem.SetParticleLife(0.1f);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.SetRadius(0.3f);
    stem.SetRadiusDelta(0.25f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.35f));
    stem.SetPixelBlend(2);
    stem.SetTexture(texture);
    stem.SetColorFunction(colorFunction);
    stem.SetVertexFunction(ovParticleVertexFunction_Smolder);
    stem.SetPosition(position);
    stem.Backdate(0.05f);
    stem.SetDisabled(false);
}

void ovParticleEmitterBehaviour_Smolder::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                               const mlVector3D& direction)
{
    ovParticleEmitterBehaviour::Begin(stem);
    // The grey of each particle, whatever the style draws (balls ask the colour function only).
    ovBeginSmolderStem(stem, position, m_texture, ovParticleColorFunction_Smolder);
    m_origin = position;
    m_direction = direction;
    const float steps = ovSimulationStepsPerSecond();
    // Seconds times steps give counts: at 60 steps a second the 7 s wave takes 420 updates and the
    // countdown below starts at 480.
    for (int k = 0; k < 4; ++k)
        m_waves[k] = utCosWave(c_periods[k] * steps, 0.0f);
    m_framesLeft = static_cast<int32_t>(8.0f * steps);
    m_minimumSpeed = 1.0f;
    m_maximumSpeed = 1.5f;
}

void ovParticleEmitterBehaviour_Smolder::Occur(const mlVector3D& position, const mlVector3D& direction)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* smolder =
        ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_Smolder>(ovGraphicsEventsManager::EventType_Smolder, stem);
    if (smolder != nullptr)
        smolder->Begin(*stem, position, direction);
}
