/*
 * Three small per-vertex programs with the CPU code that fills their contexts: one writes a
 * constant colour, one moves texture coordinates, one scales vertex alpha by a fog factor.
 * LoadContext does the costly work once per upload, so the VU loops are left with a few
 * multiply-adds. The programs edit the three-quadword records in place, with texture coordinates
 * in slot 0, colour in slot 1 and position in slot 2. Fog multiplies the alpha already in slot 1,
 * so integer colours must be there before it runs.
 */
#include "render/device/ps2/SP_Shader_Material.h"

#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_Shader_Lighting.h"

#include "platform/hw/vu/VU_Math.h"
#include "platform/hw/vu/VU_Unit.h"

#include <cmath>

float g_alphaShaderFogNear = 0.0f;
float g_alphaShaderFogFar = 0.0f;
int32_t g_fogTypeLinear = 0;

namespace
{

constexpr float c_oneBits = 1065353216.0f; // the bits of 1.0 as a number

} // namespace

spShader_ConstantMaterial::spShader_ConstantMaterial()
{
    m_contextSize = c_contextSize;
    AddContextSource(&g_materialStateSource_materialDiffuse);
}

void spShader_ConstantMaterial::LoadContext()
{
    auto* out = reinterpret_cast<float*>(
        spPS2Internal_SetupContextTransferPacket(16, static_cast<uint32_t>(m_contextAddress)));
    out[0] = 128.0f * g_materialDiffuse.r;
    out[1] = 128.0f * g_materialDiffuse.g;
    out[2] = 128.0f * g_materialDiffuse.b;
    out[3] = 128.0f * g_materialDiffuse.a;
}

spShader_TextureTransform::spShader_TextureTransform()
{
    m_contextSize = c_contextSize;
    AddContextSource(&g_transformStateSource_texture);
}

void spShader_TextureTransform::LoadContext()
{
    auto* out = reinterpret_cast<float*>(
        spPS2Internal_SetupContextTransferPacket(48, static_cast<uint32_t>(m_contextAddress)));
    const mlMatrix4x4& m = g_textureMatrix;
    // Row 2 is skipped because the coordinates are just s and t; row 3 carries the translation.
    const int rows[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
    {
        out[4 * i + 0] = m[rows[i]].x;
        out[4 * i + 1] = m[rows[i]].y;
        out[4 * i + 2] = m[rows[i]].z;
        out[4 * i + 3] = i == 2 ? 1.0f : 0.0f;
    }
}

spShader_AlphaFog::spShader_AlphaFog()
{
    m_contextSize = c_contextSize;
    AddContextSource(&g_transformStateSource_modelToCamera);
}

void spShader_AlphaFog::SetFog(float nearDistance, float farDistance, bool linear)
{
    g_alphaShaderFogNear = nearDistance;
    g_alphaShaderFogFar = farDistance;
    g_fogTypeLinear = linear ? 1 : 0;
    // The context depends on the distances: upload it again with the next draw.
    g_transformStateSource_modelToCamera.MarkChanged();
}

void spShader_AlphaFog::LoadContext()
{
    auto* out = reinterpret_cast<float*>(
        spPS2Internal_SetupContextTransferPacket(32, static_cast<uint32_t>(m_contextAddress)));
    const float nearDistance = g_alphaShaderFogNear;
    const float farDistance = g_alphaShaderFogFar;
    const bool linear = g_fogTypeLinear != 0;
    // The negated comparisons also catch NaN distances. Equal distances in the linear case would
    // divide by zero below.
    if ((linear && !(farDistance > nearDistance)) || (!linear && !(farDistance > 0.0f)))
    {
        // No usable distances: a factor of 1 everywhere.
        out[3] = 1.0f;
        // Selects the linear path, which uses the factor as it is instead of reading it as a bit
        // pattern.
        out[4] = 1.0f;
        return;
    }
    // The camera's depth axis and the translation in model space, from the inverse model-to-camera.
    const mlMatrix4x4& m = g_modelToCamera;
    const mlMatrix3x4 forward(mlVector3D(m[0].x, m[0].y, m[0].z), mlVector3D(m[1].x, m[1].y, m[1].z),
                              mlVector3D(m[2].x, m[2].y, m[2].z), mlVector3D(m[3].x, m[3].y, m[3].z));
    mlMatrix3x4 inverse;
    mlMatrixInvert(inverse, forward);
    // For a matrix of rotation and translation, a is the camera's depth axis and t the camera
    // position, both in model space, so the depth of a point p is (p - t)·a.
    const mlVector3D& a = inverse[2];
    const mlVector3D& t = inverse[3];
    float s = 0.0f, o = 0.0f;
    if (linear)
    {
        // The factor is s × depth + o. Near 10 and far 110 give s = -0.01 and o = 1.1, hence 1.0
        // at depth 10, 0.5 at 60 and 0 at 110.
        s = 1.0f / (nearDistance - farDistance);
        o = farDistance / (farDistance - nearDistance);
    }
    else
    {
        // Lowering a float's bits by 2^23 halves it, so a line through the bit pattern
        // approximates an exponential. Seven halvings are spread over the far distance: 1/4 at two
        // sevenths of it, 1/128 at its end.
        s = 8388608.0f * std::log2(1.0f / 128.0f) / farDistance;
        o = c_oneBits;
    }
    out[0] = a.x * s;
    out[1] = a.y * s;
    out[2] = a.z * s;
    // Folds the camera position into the offset, so the VU needs one dot product with the
    // model-space position.
    out[3] = o - s * (t * a);
    out[4] = linear ? 1.0f : 0.0f;
}

void spShaderAssembly_ConstantMaterial(vuUnit& vu, uint32_t)
{
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    uint32_t colour[4];
    // Converted once, ahead of the loop, as each vertex receives the same four words.
    for (int f = 0; f < 4; ++f)
        colour[f] = static_cast<uint32_t>(vuMath::Ftoi0(vu.Float(context, f)));
    for (uint32_t v = 0; v < n; ++v)
        for (int f = 0; f < 4; ++f)
            vu.Word(first + 3 * v + 1, f) = colour[f];
}

void spShaderAssembly_TextureTransform(vuUnit& vu, uint32_t)
{
    using namespace vuMath;
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    const vuVector r0 = vu.Load(context), r1 = vu.Load(context + 1), r3 = vu.Load(context + 2);
    for (uint32_t v = 0; v < n; ++v)
    {
        const uint32_t slot = first + 3 * v;
        // Both coordinates are read before either is stored, since the new t still needs the old
        // s. The other two words of the slot stay untouched.
        const float s = vu.Float(slot, 0), t = vu.Float(slot, 1);
        vu.SetFloat(slot, 0, Add(Add(Mul(s, r0.x), Mul(t, r1.x)), r3.x));
        vu.SetFloat(slot, 1, Add(Add(Mul(s, r0.y), Mul(t, r1.y)), r3.y));
    }
}

void spShaderAssembly_AlphaFog(vuUnit& vu, uint32_t)
{
    using namespace vuMath;
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    const vuVector plane = vu.Load(context);
    const bool linear = vu.Float(context + 1, 0) != 0.0f;
    for (uint32_t v = 0; v < n; ++v)
    {
        const uint32_t record = first + 3 * v;
        const vuVector p = vu.Load(record + 2);
        float f = Add(Add(Add(Mul(p.x, plane.x), Mul(p.y, plane.y)), Mul(p.z, plane.z)), plane.w);
        // The number becomes an integer whose bits are then read as a float: 1065353216 turns into
        // 1.0. Far beyond the far distance the integer drops below 0, and its bits form a negative
        // float or a NaN.
        if (!linear)
            f = __builtin_bit_cast(float, Ftoi0(f));
        float alpha = Mul(Itof0(static_cast<int32_t>(vu.Word(record + 1, 3))), f);
        // The lower limit and the NaN test turn those far vertices fully transparent. In front of
        // the near distance the factor exceeds 1: 1.1 × 128 = 140.8 is held at 128.
        alpha = alpha < 0.0f || std::isnan(alpha) ? 0.0f : alpha > 128.0f ? 128.0f : alpha;
        vu.Word(record + 1, 3) = static_cast<uint32_t>(Ftoi0(alpha));
    }
}
