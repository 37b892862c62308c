/*
 * Turns a particle's age and user word, with the emitter's settings, into a packed colour, a
 * radius or four vertex colours. The functions keep no state per particle; some read file-level
 * globals, which have to hold the drawing emitter's values before its particles are evaluated.
 * Colours are worked out as floats and packed at the end through Byte, which wraps instead of
 * saturating, so inputs must stay within 0 to 1 unless a function clamps them. What the user word
 * means depends on the function: a packed colour, a float's bits or a palette index.
 */
#include "game/particles/OV_ParticleFunctions.h"

#include "render/device/SP_RenderDevice.h"

#include <bit>

spColor g_ovParticleColorFunction_FadeToColor_FinalColor(1.0f, 1.0f, 1.0f, 1.0f);
// These are polynomial terms, not colours at three times: left at one they give t^2 + t + 1, which
// is 1.75 at half life, not a constant white.
spColor g_ovParticleColorFunction_TriColor_Colors[3] = {
    spColor(1.0f, 1.0f, 1.0f, 1.0f),
    spColor(1.0f, 1.0f, 1.0f, 1.0f),
    spColor(1.0f, 1.0f, 1.0f, 1.0f),
};
mlVector3D g_ovParticleColorFunction_PointLightSource_SourcePosition(0.0f, 0.0f, 0.0f);
float g_ovParticleColorFunction_PointLightSource_Falloff = 1.0f;
// With 0.5 here and 0.5 in the complement, a particle at the source gets the emitter's full colour
// and a distant one tends to half of it.
float g_ovParticleColorFunction_PointLightSource_MinBrightness = 0.5f;
float g_ovParticleColorFunction_PointLightSource_ComplementMinBrightness = 0.5f;
uint32_t ovFlameJetHuggerStaticColor = 0x00FFFF00u;

namespace
{

// Gumballs clamps its index to 5 by hand, so a change in the number of entries must be made there
// too.
constexpr uint32_t c_gumballPalette[6] = {
    0xFFFFAEEEu, 0xFF7BD273u, 0xFF73BAD5u, 0xFFDE2029u, 0xFF6289ACu, 0xFF6A9931u,
};

// The nearest floats to 125.5/255, 84.5/255 and 28.5/255.
constexpr float c_sparkRed = 0.49215686f;
constexpr float c_sparkGreen = 0.33137256f;
constexpr float c_sparkBlue = 0.11176471f;

// The low eight bits of 255 v truncated toward zero (kept within the int range first).
uint32_t Byte(float v)
{
    float scaled = 255.0f * v;
    // Converting a float outside the int range is undefined, hence the limits. Values beyond 0 to
    // 1 still wrap: 1.5 gives 382, whose low byte is 126.
    scaled = scaled < -2.0e9f ? -2.0e9f : scaled > 2.0e9f ? 2.0e9f : scaled;
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

uint32_t Pack(float a, float r, float g, float b)
{
    return Byte(a) << 24 | Byte(r) << 16 | Byte(g) << 8 | Byte(b);
}

// The emitter's colour with the alpha given.
uint32_t WithAlpha(const spColor& e, float alpha)
{
    return Pack(alpha, e.r, e.g, e.b);
}

// The pad's red, green and blue bytes with the alpha given.
uint32_t PadWithAlpha(uint32_t pad, float alpha)
{
    return Byte(alpha) << 24 | (pad & 0x00FFFFFFu);
}

// A channel of a packed word over 255.
float Channel(uint32_t packed, int shift)
{
    return static_cast<float>(packed >> shift & 0xFFu) * (1.0f / 255.0f);
}

float Lerp(float from, float to, float t)
{
    // t is not limited, so an age above 1 runs past the end value.
    return from + t * (to - from);
}

} // namespace

uint32_t ovParticleColorFunction_Gumballs(const spxParticleEmitterBase&,
                                          const spxParticleEmitterBase::ParticleBase& particle)
{
    // The word is read as signed, so one with its top bit set is negative and takes entry 0, while
    // 7 takes entry 5.
    const int32_t index = static_cast<int32_t>(particle.m_user);
    return c_gumballPalette[index < 0 ? 0 : index > 5 ? 5 : index];
}

uint32_t ovParticleColorFunction_MatrixSparks(const spxParticleEmitterBase& emitter,
                                              const spxParticleEmitterBase::ParticleBase& particle)
{
    const spColor& c = emitter.GetColor();
    const float f = particle.m_age;
    return Byte(1.0f - f * f) << 24 | Byte(c.r + f * (c_sparkRed - c.r)) << 16 |
           Byte(c.g + f * (c_sparkGreen - c.g)) << 8 | Byte(c.b + f * (c_sparkBlue - c.b));
}

void ovParticleVertexFunction_Smolder(spPrimitiveVertex* vertices, const spxParticleEmitterBase& emitter,
                                      const spxParticleEmitterBase::ParticleBase& particle)
{
    // x runs from -1 at birth to 1 at death, making w a parabola that is 0 at both ends and 1 at
    // half life.
    const float x = 2.0f * (particle.m_age - 0.5f);
    const float w = 1.0f - x * x;
    // The cap flattens the top of the parabola from about age 0.15 to 0.85. At age 0.1, w is 0.36,
    // so an emitter alpha of 1 gives byte 91.
    const uint32_t alpha = Byte((w < 0.5f ? w : 0.5f) * emitter.GetColor().a);
    const uint32_t colour = alpha << 24 | (particle.m_user & 0x00FFFFFFu);
    for (int i = 0; i < 4; ++i)
        vertices[i].colour = colour;
}

float ovParticleRadiusFunction_UsePadAlpha(const ovParticleEmitter& emitter, const ovParticleRecord& particle)
{
    return (emitter.GetRadius() + particle.m_age * emitter.GetRadiusDelta()) * Channel(particle.m_user, 24);
}

float ovParticleRadiusFunction_StupidRings(const ovParticleEmitter& emitter, const ovParticleRecord& particle)
{
    // The user word holds the bits of a float here, so a colour function that reads it as a packed
    // colour does not go with this one.
    const float u = std::bit_cast<float>(particle.m_user);
    const float radius = emitter.GetRadius();
    // With radius 2, delta 4, u 0.5 and age 0.5 the result is 2 + 0.5 x 2 = 3.
    return radius + particle.m_age * ((radius + u * emitter.GetRadiusDelta()) - radius);
}

uint32_t ovParticleColorFunction_FadeAlpha(const ovParticleEmitter& emitter, const ovParticleRecord& particle)
{
    const spColor& e = emitter.GetColor();
    return WithAlpha(e, e.a * (1.0f - particle.m_age));
}

uint32_t ovParticleColorFunction_FadeAlphaIn(const ovParticleEmitter& emitter, const ovParticleRecord& particle)
{
    const spColor& e = emitter.GetColor();
    return WithAlpha(e, e.a * particle.m_age);
}

uint32_t ovParticleColorFunction_FadeParabola(const ovParticleEmitter& emitter, const ovParticleRecord& particle)
{
    const spColor& e = emitter.GetColor();
    // Squaring drops the alpha early: at half life an emitter alpha of 1 gives byte 63, where the
    // linear fade gives 127.
    const float k = 1.0f - particle.m_age;
    return WithAlpha(e, e.a * k * k);
}

uint32_t ovParticleColorFunction_FadeComplementParabola(const ovParticleEmitter& emitter,
                                                        const ovParticleRecord& particle)
{
    const spColor& e = emitter.GetColor();
    const float t = particle.m_age;
    return WithAlpha(e, e.a * (1.0f - t * t));
}

uint32_t ovParticleColorFunction_FadeToBlackUpsideDownParabola(const ovParticleEmitter& emitter,
                                                               const ovParticleRecord& particle)
{
    const spColor& e = emitter.GetColor();
    const float t = particle.m_age;
    const float k = 1.0f - t * t;
    // Alpha heads for 1 while the colour heads for 0, so the particle darkens instead of
    // vanishing. At t = 0.5, k is 0.75: an alpha of 0.5 becomes 0.625 and a red of 1 becomes 0.75.
    return Pack(1.0f + k * (e.a - 1.0f), k * e.r, k * e.g, k * e.b);
}

uint32_t ovParticleColorFunction_FadeFromEmber(const ovParticleEmitter& emitter, const ovParticleRecord& particle)
{
    const spColor& e = emitter.GetColor();
    const float t = particle.m_age;
    return Pack(Lerp(0.85f, e.a, t), Lerp(1.0f, e.r, t), Lerp(1.0f, e.g, t), Lerp(0.5f, e.b, t));
}

uint32_t ovParticleColorFunction_FadeToColor(const ovParticleEmitter& emitter, const ovParticleRecord& particle)
{
    const spColor& e = emitter.GetColor();
    // The global is read at each call, so FadeInAndFadeToColor and this function share one final
    // colour.
    const spColor& f = g_ovParticleColorFunction_FadeToColor_FinalColor;
    const float t = particle.m_age;
    return Pack(Lerp(e.a, f.a, t), Lerp(e.r, f.r, t), Lerp(e.g, f.g, t), Lerp(e.b, f.b, t));
}

uint32_t ovParticleColorFunction_FadeInAndFadeToColor(const ovParticleEmitter& emitter,
                                                      const ovParticleRecord& particle)
{
    const spColor& e = emitter.GetColor();
    const spColor& f = g_ovParticleColorFunction_FadeToColor_FinalColor;
    const float t = particle.m_age;
    // The extra t makes the particle start invisible. From alpha 1 to a final alpha of 0 the
    // product is t(1 - t), which peaks at a quarter at half life.
    return Pack(Lerp(e.a, f.a, t) * t, Lerp(e.r, f.r, t), Lerp(e.g, f.g, t), Lerp(e.b, f.b, t));
}

uint32_t ovParticleColorFunction_UsePadEmitterAlpha(const ovParticleEmitter& emitter,
                                                    const ovParticleRecord& particle)
{
    return PadWithAlpha(particle.m_user, emitter.GetColor().a);
}

uint32_t ovParticleColorFunction_UsePadFadeAlpha(const ovParticleEmitter& emitter, const ovParticleRecord& particle)
{
    return PadWithAlpha(particle.m_user, emitter.GetColor().a * (1.0f - particle.m_age));
}

uint32_t ovParticleColorFunction_UsePadFadeAlpha2(const ovParticleEmitter&, const ovParticleRecord& particle)
{
    // The emitter plays no part: a pad alpha byte of 201 at half life becomes 100.
    return PadWithAlpha(particle.m_user, Channel(particle.m_user, 24) * (1.0f - particle.m_age));
}

uint32_t ovParticleColorFunction_UsePadFadeParabola(const ovParticleEmitter& emitter,
                                                    const ovParticleRecord& particle)
{
    // k is zero or negative during the life, but it is multiplied in twice, so its sign cancels.
    const float k = particle.m_age - 1.0f;
    return PadWithAlpha(particle.m_user, emitter.GetColor().a * k * k);
}

uint32_t ovParticleColorFunction_UsePadFadeToEmitter(const ovParticleEmitter& emitter,
                                                     const ovParticleRecord& particle)
{
    const spColor& e = emitter.GetColor();
    const uint32_t pad = particle.m_user;
    const float t = particle.m_age;
    return Pack(Lerp(Channel(pad, 24), e.a, t), Lerp(Channel(pad, 16), e.r, t), Lerp(Channel(pad, 8), e.g, t),
                Lerp(Channel(pad, 0), e.b, t));
}

uint32_t ovParticleColorFunction_FlameJetHugger(const ovParticleEmitter& emitter, const ovParticleRecord& particle)
{
    const spColor& e = emitter.GetColor();
    const float k = 1.0f - particle.m_age;
    // OR equals addition only while the static colour's blue byte is 0; other bits there would
    // merge with the fading blue. At half life with alpha and blue 1 the default gives 0x7FFFFF7F.
    return Byte(e.a * k) << 24 | (ovFlameJetHuggerStaticColor & 0x00FFFFFFu) | Byte(e.b * k);
}

uint32_t ovParticleColorFunction_PointLightSource(const ovParticleEmitter& emitter,
                                                  const ovParticleRecord& particle)
{
    const spColor& e = emitter.GetColor();
    const float t = particle.m_age;
    const mlVector3D d = mlVector3D(particle.m_position) - g_ovParticleColorFunction_PointLightSource_SourcePosition;
    // With the default values and a squared distance of 3 this is 0.5 + 0.5 / 4 = 0.625.
    const float brightness =
        g_ovParticleColorFunction_PointLightSource_MinBrightness +
        g_ovParticleColorFunction_PointLightSource_ComplementMinBrightness /
            (1.0f + g_ovParticleColorFunction_PointLightSource_Falloff * d.MagnitudeSquared());
    // Nothing is clamped here, so minimum plus complement must not exceed 1 for an emitter channel
    // of 1, or its byte wraps.
    return Pack(e.a * (1.0f - t * t), brightness * e.r, brightness * e.g, brightness * e.b);
}

uint32_t ovParticleColorFunction_TriColorClampScale(const ovParticleEmitter& emitter,
                                                    const ovParticleRecord& particle)
{
    const spColor* k = g_ovParticleColorFunction_TriColor_Colors;
    const spColor& e = emitter.GetColor();
    const float t = particle.m_age;
    const spColor c = t * (t * k[0] + k[1]) + k[2];
    // A curve through three valid colours can still overshoot between them: 0, 1, 1 reaches 1.125
    // at t = 0.75, which would wrap to byte 30 without the clamp.
    auto clamp = [](float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; };
    return Pack(clamp(c.a * e.a), clamp(c.r * e.r), clamp(c.g * e.g), clamp(c.b * e.b));
}

void ovParticleColorFunction_TriColor_Initialise(const spColor& start, const spColor& middle, const spColor& end)
{
    // The terms come from solving the quadratic at t = 0, 0.5 and 1. For one channel going 0, 1, 0
    // they are -4, 4 and 0, which gives 0.75 at t = 0.25 and 1 at t = 0.5. The order stored here
    // is the one TriColorClampScale reads.
    g_ovParticleColorFunction_TriColor_Colors[0] = 2.0f * ((start - 2.0f * middle) + end);
    g_ovParticleColorFunction_TriColor_Colors[1] = (4.0f * middle - 3.0f * start) - end;
    g_ovParticleColorFunction_TriColor_Colors[2] = start;
}
