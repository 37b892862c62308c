#include "game/particles/OV_ParticleFunctions.h"

#include "render/device/SP_RenderDevice.h"

spColor g_ovParticleColorFunction_FadeToColor_FinalColor(1.0f, 1.0f, 1.0f, 1.0f);
spColor g_ovParticleColorFunction_TriColor_Colors[3] = {
    spColor(1.0f, 1.0f, 1.0f, 1.0f),
    spColor(1.0f, 1.0f, 1.0f, 1.0f),
    spColor(1.0f, 1.0f, 1.0f, 1.0f),
};
mlVector3D g_ovParticleColorFunction_PointLightSource_SourcePosition(0.0f, 0.0f, 0.0f);

namespace
{

constexpr uint32_t c_gumballPalette[6] = {
    0xFFFFAEEEu, 0xFF7BD273u, 0xFF73BAD5u, 0xFFDE2029u, 0xFF6289ACu, 0xFF6A9931u,
};

// The nearest floats to 125.5/255, 84.5/255 and 28.5/255.
constexpr float c_sparkRed = 0.49215686f;
constexpr float c_sparkGreen = 0.33137256f;
constexpr float c_sparkBlue = 0.11176471f;

// The low eight bits of 255 v truncated toward zero.
uint32_t Byte(float v)
{
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * v)) & 0xFFu;
}

} // namespace

uint32_t ovParticleColorFunction_Gumballs(const spxParticleEmitterBase&,
                                          const spxParticleEmitterBase::ParticleBase& particle)
{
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
    const float x = 2.0f * (particle.m_age - 0.5f);
    const float w = 1.0f - x * x;
    const uint32_t alpha = Byte((w < 0.5f ? w : 0.5f) * emitter.GetColor().a);
    const uint32_t colour = alpha << 24 | (particle.m_user & 0x00FFFFFFu);
    for (int i = 0; i < 4; ++i)
        vertices[i].colour = colour;
}
