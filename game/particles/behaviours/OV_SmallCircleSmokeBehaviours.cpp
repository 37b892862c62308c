/*
 * Puffs a brief ring of smoke outwards over a surface. Begin sets up the stem, a countdown in
 * updates, a tint wave and two axes lying in the surface; Release combines those axes into a
 * random direction and stores a tint in the particle, and Tick applies drag and lift. The footstep
 * variant runs the same Begin and then replaces colour and texture on the stem, which also changes
 * the tint, as Release reads the stem's colour each time.
 */
#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

namespace
{

// The low 8 bits of trunc(255 x value).
uint32_t Byte(float value)
{
    // The mask wraps instead of clamping, so the value should lie in 0 to 1: 0.5 gives 127 and 1
    // gives 255. Going through a signed integer keeps a negative float from an undefined
    // conversion to unsigned.
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * value)) & 0xFFu;
}

} // namespace

// SmallCircleSmoke

ovParticleEmitterBehaviour_SmallCircleSmoke::ovParticleEmitterBehaviour_SmallCircleSmoke()
    : m_texture(ovCommonTexture(0)), m_wave(100.0f, 0.0f)
{
}

void ovParticleEmitterBehaviour_SmallCircleSmoke::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_SmallCircleSmoke::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                         int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float a = -1.0f + 2.0f * ovBehaviourDraw();
    const float b = -1.0f + 2.0f * ovBehaviourDraw();
    // The two draws pick a point in a square on the surface; normalising then makes the speed
    // independent of how far out that point fell.
    mlVector3D direction = mlVector3D(particle.m_velocity) + m_axisU * b + m_axisV * a;
    direction.Normalise();
    particle.m_velocity = mlVector3DPacked(direction * (2.5f + 0.1f * ovBehaviourDraw()));
    // The wave's -1 to 1 becomes a brightness of 0.5 to 1. At a wave of 0 it is 0.75, which turns
    // white into 0xFFBFBFBF; the top byte is fixed and ignores the emitter's alpha.
    const float f = 0.5f + 0.5f * (1.0f + m_wave()) * 0.5f;
    const spColor& colour = m_stem->GetColor();
    particle.m_user = 0xFF000000u | Byte(colour.r * f) << 16 | Byte(colour.g * f) << 8 | Byte(colour.b * f);
    m_wave.m_phase += 1.0f;
    // One full wave measured in releases, 50 after Begin. Taking it off keeps the phase small
    // without a jump in the tint.
    const float turn = c_mlTwoPi / m_wave.m_step;
    if (m_wave.m_phase > turn)
        m_wave.m_phase -= turn;
}

void ovParticleEmitterBehaviour_SmallCircleSmoke::Tick(float dt, int first, int last, float lifeRate,
                                                      ParticleBase* particles)
{
    const float age = lifeRate * dt;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += age;
        const mlVector3D v(p.m_velocity);
        // Drag and lift balance at a rise of 0.8 / 3, about 0.27 a second, while sideways motion
        // dies away. Both the position and velocity updates use the old velocity in v.
        const mlVector3D a = mlVector3D(0.0f, 0.0f, 0.8f) - v * 3.0f;
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt + a * (0.5f * dt * dt));
        p.m_velocity = mlVector3DPacked(v + a * dt);
    }
}

void ovParticleEmitterBehaviour_SmallCircleSmoke::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                       const mlVector3D& normal)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(90.0f);
    stem.SetParticleLife(1.0f);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.SetRadius(0.125f);
    stem.SetRadiusDelta(0.375f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPosition(position);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.75f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_UsePadFadeParabola);
    stem.SetTexture(m_texture);
    stem.Backdate(0.1f);
    stem.SetDisabled(false);
    // Counted in updates, with the fraction dropped: at 60 steps a second this is 15.
    m_framesLeft = static_cast<int32_t>(0.25f * ovSimulationStepsPerSecond());
    m_wave = utCosWave(50.0f, 0.0f);
    // Release spreads particles along these axes, so they must match the current surface before
    // any leave.
    utCalculateBasisAxesOnPlane(normal, m_axisU, m_axisV);
}

// GloopySmallCircleSmoke

ovParticleEmitterBehaviour_GloopySmallCircleSmoke::ovParticleEmitterBehaviour_GloopySmallCircleSmoke()
    : m_gloopTexture(ovEffectTexture("dottyparticle2"))
{
}

void ovParticleEmitterBehaviour_GloopySmallCircleSmoke::BeginFootstep(ovParticleEmitterStem& stem,
                                                                     const mlVector3D& position,
                                                                     const mlVector3D& normal, uint32_t colour)
{
    // Begin sets a white colour and the common texture, so the footstep's own must follow it.
    Begin(stem, position, normal);
    // Alpha is the top byte, then red, green and blue: 0x80FF0000 gives red 1 and alpha of about
    // 0.5.
    const auto channel = [colour](int shift) { return static_cast<float>(colour >> shift & 0xFFu) / 255.0f; };
    stem.SetColor(spColor(channel(16), channel(8), channel(0), channel(24)));
    stem.SetTexture(m_gloopTexture);
}
