/*
 * Turns an emitter's colour and a particle's age into a packed 0xAARRGGBB colour, one function per
 * effect. The functions keep no state, so a result depends only on the emitter's colour, the
 * particle's age and, for the dust, the particle's user word.
 */
#include "game/particles/OV_TyreFireColours.h"

#include "render/device/SP_ColorPacked.h"

namespace
{

constexpr uint32_t c_smokeColour = 0xFF889BB4u;

// The low eight bits of 255 v truncated toward zero.
uint32_t Byte(float v)
{
    // Keeps the low byte instead of clamping, so each channel must arrive within 0 to 1.
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * v)) & 0xFFu;
}

uint32_t Pack(float a, float r, float g, float b)
{
    return Byte(a) << 24 | Byte(r) << 16 | Byte(g) << 8 | Byte(b);
}

// 0 at release and at the end of life, about 0.985 near t = 0.4.
float FlamePolynomial(float t)
{
    return ((3.5f * t - 9.0f) * t + 5.5f) * t;
}

} // namespace

uint32_t ovParticleColorFunction_TyreFire(const spxParticleEmitterBase& emitter,
                                          const spxParticleEmitterBase::ParticleBase& particle)
{
    const spColor& c = emitter.GetColor();
    const float t = particle.m_age;
    const float fade = 1.0f - 0.5f * t;
    return Pack(c.a * FlamePolynomial(t), c.r, c.g * fade, c.b * fade);
}

uint32_t ovParticleColorFunction_TyreFireSmokeBase(const spxParticleEmitterBase& emitter,
                                                   const spxParticleEmitterBase::ParticleBase& particle)
{
    const spColor& c = emitter.GetColor();
    const float t = particle.m_age;
    // Colour and alpha both reach 0 at t = 1; at t = 0.5 the colour is halved while the alpha
    // factor is still about 0.94.
    const float fade = 1.0f - t;
    return Pack(c.a * FlamePolynomial(t), c.r * fade, c.g * fade, c.b * fade);
}

uint32_t ovParticleColorFunction_TyreFireSmoke(const spxParticleEmitterBase& emitter,
                                               const spxParticleEmitterBase::ParticleBase& particle)
{
    const spColor& c = emitter.GetColor();
    const float t = particle.m_age;
    // Both branches are 0 at the ends of life, so a particle neither pops in nor vanishes
    // abruptly.
    const float alpha = t < 0.08f ? c.a * t / 0.08f : c.a * (1.0f - t);
    return Pack(alpha, c.r, c.g, c.b);
}

uint32_t ovParticleColorFunction_TurnToDustPhaseThree(const spxParticleEmitterBase& emitter,
                                                      const spxParticleEmitterBase::ParticleBase& particle)
{
    const spColor& c = emitter.GetColor();
    const float t = particle.m_age;
    // The weight of the particle's own colour, which falls slowly at first: 0.75 at t = 0.5 and
    // 0.19 at t = 0.9. It scales the alpha too, so the emitter's colour takes over just as the
    // particle disappears.
    const float w = 1.0f - t * t;
    // Only the red, green and blue bytes are used; the alpha comes from the emitter.
    const uint32_t own = particle.m_user;
    const float r = static_cast<float>(spColorPackedGetRed(own)) / 255.0f;
    const float g = static_cast<float>(spColorPackedGetGreen(own)) / 255.0f;
    const float b = static_cast<float>(spColorPackedGetBlue(own)) / 255.0f;
    return Pack(c.a * w, c.r + w * (r - c.r), c.g + w * (g - c.g), c.b + w * (b - c.b));
}

mlVector3D ovTyreFireSmokeColour()
{
    // Dividing by a float keeps the fractions, about 0.533, 0.608 and 0.706.
    return mlVector3D(spColorPackedGetRed(c_smokeColour) / 255.0f,
                      spColorPackedGetGreen(c_smokeColour) / 255.0f,
                      spColorPackedGetBlue(c_smokeColour) / 255.0f);
}
