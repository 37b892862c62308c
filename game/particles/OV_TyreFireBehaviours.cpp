/*
 * Starts the three emitters of a burning tyre stack and computes the colours of their particles.
 * Each Begin goes through BeginStem for the base start and the shared stem settings, then sets its
 * own rate, size, velocity and colour and resets the timers and waves its behaviour carries. The
 * colour and the colour function given to the stem work as a pair: the function scales that colour
 * by the particle's age and packs the result. Begin hands on m_texture as it stands, so the
 * texture has to be in place first.
 */
#include "game/particles/OV_TyreFireBehaviours.h"

#include "game/core/OV_Game.h"

#include "render/device/SP_ColorPacked.h"

#include "support/ML_Scalar.h"

#include <cstring>

namespace
{

// Red 136, green 155 and blue 180. The alpha byte is not read here; each smoke's Begin gives its
// own alpha.
constexpr uint32_t c_smokeColour = 0xFF889BB4u;
constexpr int c_pixelBlend = 2;

// The low eight bits of 255 v truncated toward zero.
uint32_t Byte(float v)
{
    // Nothing is clamped, so v has to stay within 0 to 1: 1.0 gives 255, but 1.01 gives 257, which
    // wraps to 1, and -0.01 gives -2, which wraps to 254. The signed cast comes first because
    // converting a negative float straight to unsigned is undefined.
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * v)) & 0xFFu;
}

uint32_t Pack(float a, float r, float g, float b)
{
    return Byte(a) << 24 | Byte(r) << 16 | Byte(g) << 8 | Byte(b);
}

// 0 at release and at the end of life, about 0.985 near t = 0.4.
float FlamePolynomial(float t)
{
    // Equals t (t - 1)(3.5t - 5.5), so for t from 0 to 1 it neither drops below 0 nor reaches 1,
    // which keeps the alpha within what Byte can take.
    return ((3.5f * t - 9.0f) * t + 5.5f) * t;
}

// Steps per second of the simulation.
float StepRate()
{
    return 1.0f / ovGame::GetStepTime();
}

// What all three set on their stem after the base Begin.
void BeginStem(ovParticleEmitterStem& stem, ovParticleEmitterBehaviour& behaviour, const mlVector3D& position,
               spTexture* texture, spxParticleEmitterBase::ColorFunction colour)
{
    // The qualified name picks the base version, and it runs first so that the settings below are
    // applied on top of it.
    behaviour.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetDisabled(false);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPixelBlend(c_pixelBlend);
    stem.SetTexture(texture);
    stem.SetColorFunction(colour);
    stem.SetVertexFunction(spxParticleEmitterBase::VertexFunction_Default);
    stem.SetPosition(position);
}

} // namespace

uint32_t ovParticleColorFunction_TyreFire(const spxParticleEmitterBase& emitter,
                                          const spxParticleEmitterBase::ParticleBase& particle)
{
    const spColor& c = emitter.GetColor();
    const float t = particle.m_age;
    // Green and blue lose up to half while red holds: the flames' 1, 1, 0.4 becomes 1, 0.8, 0.32
    // at t = 0.4, so yellow shifts towards orange.
    const float fade = 1.0f - 0.5f * t;
    return Pack(c.a * FlamePolynomial(t), c.r, c.g * fade, c.b * fade);
}

uint32_t ovParticleColorFunction_TyreFireSmokeBase(const spxParticleEmitterBase& emitter,
                                                   const spxParticleEmitterBase::ParticleBase& particle)
{
    const spColor& c = emitter.GetColor();
    const float t = particle.m_age;
    const float fade = 1.0f - t;
    return Pack(c.a * FlamePolynomial(t), c.r * fade, c.g * fade, c.b * fade);
}

uint32_t ovParticleColorFunction_TyreFireSmoke(const spxParticleEmitterBase& emitter,
                                               const spxParticleEmitterBase::ParticleBase& particle)
{
    const spColor& c = emitter.GetColor();
    const float t = particle.m_age;
    // For an emitter alpha of 0.5, t = 0.04 gives 0.25 and t = 0.08 gives 0.46, because the
    // falling branch already starts at 0.92 of the full alpha.
    const float alpha = t < 0.08f ? c.a * t / 0.08f : c.a * (1.0f - t);
    return Pack(alpha, c.r, c.g, c.b);
}

uint32_t ovParticleColorFunction_TurnToDustPhaseThree(const spxParticleEmitterBase& emitter,
                                                      const spxParticleEmitterBase::ParticleBase& particle)
{
    const spColor& c = emitter.GetColor();
    const float t = particle.m_age;
    const float w = 1.0f - t * t;
    const uint32_t own = particle.m_user;
    const float r = static_cast<float>(spColorPackedGetRed(own)) / 255.0f;
    const float g = static_cast<float>(spColorPackedGetGreen(own)) / 255.0f;
    const float b = static_cast<float>(spColorPackedGetBlue(own)) / 255.0f;
    return Pack(c.a * w, c.r + w * (r - c.r), c.g + w * (g - c.g), c.b + w * (b - c.b));
}

mlVector3D ovTyreFireSmokeColour()
{
    return mlVector3D(spColorPackedGetRed(c_smokeColour) / 255.0f,
                      spColorPackedGetGreen(c_smokeColour) / 255.0f,
                      spColorPackedGetBlue(c_smokeColour) / 255.0f);
}

void ovParticleEmitterBehaviour_TyreFire::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                float duration)
{
    BeginStem(stem, *this, position, m_texture, ovParticleColorFunction_TyreFire);
    stem.SetReleaseRate(60.0f);
    m_launch = mlVector3D(0.0f, 0.0f, 1.0f);
    stem.SetReleaseVelocity(m_launch);
    stem.SetRadius(0.2f);
    stem.SetRadiusDelta(1.35f);
    stem.SetColor(spColor(1.0f, 1.0f, 0.4f, 1.0f));
    const float rate = StepRate();
    // The angle per step is 2 pi over the steps in one cycle, so the periods hold at any step
    // time: at 60 steps a second the first wave takes 300 steps (5 seconds) and the second 60 (1
    // second).
    m_waves[0] = {2.0f * c_mlPi / (5.0f * rate), 0};
    m_waves[1] = {2.0f * c_mlPi / rate, 0};
    m_nextChange = 1.0f;
    m_elapsed = 0.0f;
    m_duration = duration;
    m_acceleration.SetZero();
}

void ovParticleEmitterBehaviour_TyreFireSmokeBase::Begin(ovParticleEmitterStem& stem,
                                                         const mlVector3D& position, float duration)
{
    BeginStem(stem, *this, position, m_texture, ovParticleColorFunction_TyreFireSmokeBase);
    stem.SetReleaseRate(30.0f);
    stem.SetParticleLife(1.0f);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 4.0f));
    stem.SetRadius(0.75f);
    stem.SetRadiusDelta(0.2f);
    const mlVector3D c = ovTyreFireSmokeColour();
    stem.SetColor(spColor(0.6f * c.x, 0.6f * c.y, 0.6f * c.z, 1.0f));
    m_wave = {2.0f * c_mlPi / (1.5f * StepRate()), 0};
    m_nextChange = 0.0f;
    m_duration = duration;
}

void ovParticleEmitterBehaviour_TyreFireSmoke::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                     float duration)
{
    BeginStem(stem, *this, position, m_texture, ovParticleColorFunction_TyreFireSmoke);
    // 40 a second living 3 seconds keeps 120 particles alive, exactly what Request asks for, so
    // raising the rate or the life calls for a larger request.
    stem.SetReleaseRate(40.0f);
    stem.SetParticleLife(3.0f);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 6.0f));
    stem.SetRadius(0.6f);
    stem.SetRadiusDelta(2.15f);
    const mlVector3D c = ovTyreFireSmokeColour();
    stem.SetColor(spColor(c.x, c.y, c.z, 0.5f));
    m_wave = {2.0f * c_mlPi / StepRate(), 0};
    m_nextChange = 1.0f;
    m_elapsed = 0.0f;
    m_duration = duration;
    m_acceleration.SetZero();
    stem.SetParameter(0, mlVector4D(0.85f, 0.0f, 0.0f, 0.0f));
    // The integer 2 travels as the bit pattern of the first component.
    const int32_t two = 2;
    // Assigning the integer would convert it to 2.0, whose bits are 0x40000000; copying the bytes
    // keeps 0x00000002.
    float bits = 0.0f;
    std::memcpy(&bits, &two, sizeof(bits));
    stem.SetParameter(1, mlVector4D(bits, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(2, mlVector4D(0.3f * c.x, 0.3f * c.y, 0.3f * c.z, 0.8f));
    stem.SetParameter(3, mlVector4D(-0.1f, -0.1f, -0.5f, 1.0f));
}
