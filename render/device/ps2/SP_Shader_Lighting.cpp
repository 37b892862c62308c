/*
 * Replaces vertex normals by integer colours, in two variants that share one pattern. On the CPU
 * side LoadContext brings the light or the quadric response into model space and uploads it with
 * the material colour folded in or alongside. The matching VU program then evaluates it for each
 * normal in slot 1 of the three-quadword vertex records and writes the colour over the normal.
 * Because the normal is lost, each program can run once per loaded batch. Inputs are globals
 * wrapped in context sources, whose change marks steer the uploads.
 */
#include "render/device/ps2/SP_Shader_Lighting.h"

#include "render/device/ps2/SP_PS2Transform.h"

#include "platform/hw/vu/VU_Math.h"
#include "platform/hw/vu/VU_Unit.h"

#include <cstring>

spPS2Internal_LightState g_lightState = {
    mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(0.0f, 0.0f, 1.0f), spColorWhite, 0.0f, 1.0f, spColorWhite};
spColor g_materialDiffuse = spColorWhite;
spShaderContextSource<spPS2Internal_LightState> g_materialStateSource_lightState("spPS2Internal_LightState",
                                                                                 &g_lightState);
spShaderContextSource<spColor> g_materialStateSource_materialDiffuse("spColor", &g_materialDiffuse);

spLightingResponseQuadric g_lightingResponseQuadric;
spLightingResponseQuadric g_spLightQuadricContext;
spShaderContextSource<spLightingResponseQuadric> g_shaderLightQuadricSource("spLightingResponseQuadric",
                                                                            &g_lightingResponseQuadric);
spShaderContextSource<spLightingResponseQuadric> g_spLightQuadricShaderSource("spLightingResponseQuadric",
                                                                              &g_spLightQuadricContext);

namespace
{

// Component 0 is alpha, so this order differs from the red-first order WriteColour puts in memory.
// Any number outside 0 to 2 selects blue. The reference lets callers write the channel.
float& Channel(spColor& c, int component)
{
    switch (component)
    {
    case 0:
        return c.a;
    case 1:
        return c.r;
    case 2:
        return c.g;
    default:
        return c.b;
    }
}

float Channel(const spColor& c, int component)
{
    // The cast only reuses the switch above; the channel is returned by value, so the const colour
    // is not written.
    return Channel(const_cast<spColor&>(c), component);
}

// (red, green, blue, alpha) of the colour, each times the factor.
void WriteColour(float* out, const spColor& c, float factor)
{
    out[0] = c.r * factor;
    out[1] = c.g * factor;
    out[2] = c.b * factor;
    out[3] = c.a * factor;
}

bool Changed(const spShaderContextSourceBase& source)
{
    return (g_shaderSourceChanges & source.GetChangeMask()) != 0;
}

// Colour channel to an integer, negative intensities as 0.
int32_t ChannelToInteger(float v)
{
    // The limit comes before the conversion because callers store the result as an unsigned word:
    // -3 would otherwise turn into a huge colour value.
    return vuMath::Ftoi0(v < 0.0f ? 0.0f : v);
}

} // namespace

spLightingResponseQuadric spLightingResponseQuadric::operator+(const spLightingResponseQuadric& other) const
{
    spLightingResponseQuadric sum(*this);
    sum += other;
    return sum;
}

spLightingResponseQuadric& spLightingResponseQuadric::operator+=(const spLightingResponseQuadric& other)
{
    // The function is linear in its coefficients, so adding them gives the sum of both responses
    // at every normal. Alpha is added like the colours.
    for (int k = 0; k < c_coefficients; ++k)
        for (int component = 0; component < 4; ++component)
            Channel(m_c[k], component) += Channel(other.m_c[k], component);
    return *this;
}

void spLightingResponseQuadric::Rotate(const mlMatrix3x3& rotation)
{
    for (int component = 0; component < 4; ++component)
        RotateColorComponent(rotation, component);
}

void spLightingResponseQuadric::RotateColorComponent(const mlMatrix3x3& r, int component)
{
    // All ten old values are copied first, since the rotated terms mix them and the results go
    // back into the same array.
    float c[c_coefficients];
    for (int k = 0; k < c_coefficients; ++k)
        c[k] = Channel(m_c[k], component);
    const float linear[3] = {c[1], c[2], c[3]};
    // Each cross term is split evenly over two mirrored cells to make the matrix symmetric: c7 = 6
    // gives 3 at (0,1) and 3 at (1,0), and 3xy + 3yx is 6xy again.
    const float q[3][3] = {
        {c[4], c[7] * 0.5f, c[8] * 0.5f}, {c[7] * 0.5f, c[5], c[9] * 0.5f}, {c[8] * 0.5f, c[9] * 0.5f, c[6]}};
    auto R = [&r](int i, int j)
    {
        const mlVector3D& row = r[i];
        return j == 0 ? row.x : j == 1 ? row.y : row.z;
    };
    // Linear terms: l × R; quadratic terms: Rᵀ Q R.
    float rotatedLinear[3];
    float rotated[3][3];
    // With n' = n × R and orthonormal R, l' = l × R keeps l'·n' equal to l·n. If R turns x into y,
    // a linear part (1, 0, 0) becomes (0, 1, 0). Rows that are not perpendicular unit vectors
    // would change the values as well as the frame.
    for (int j = 0; j < 3; ++j)
    {
        rotatedLinear[j] = 0.0f;
        for (int i = 0; i < 3; ++i)
            rotatedLinear[j] += linear[i] * R(i, j);
    }
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
        {
            float sum = 0.0f;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    sum += R(i, a) * q[i][j] * R(j, b);
            rotated[a][b] = sum;
        }
    // The constant does not depend on direction and stays. Adding the mirrored cells undoes the
    // halving above.
    const float out[c_coefficients] = {c[0],
                                       rotatedLinear[0],
                                       rotatedLinear[1],
                                       rotatedLinear[2],
                                       rotated[0][0],
                                       rotated[1][1],
                                       rotated[2][2],
                                       rotated[0][1] + rotated[1][0],
                                       rotated[0][2] + rotated[2][0],
                                       rotated[1][2] + rotated[2][1]};
    for (int k = 0; k < c_coefficients; ++k)
        Channel(m_c[k], component) = out[k];
}

float spLightingResponseQuadric::Evaluate(int component, const mlVector3D& n) const
{
    float c[c_coefficients];
    for (int k = 0; k < c_coefficients; ++k)
        c[k] = Channel(m_c[k], component);
    // The raw polynomial, without the factor 128, the material colour or the limits of the VU
    // path. With c0 = 0.5, c3 = 0.25 and c6 = 0.25 the normal (0, 0, 1) gives 1.0.
    return c[0] + c[1] * n.x + c[2] * n.y + c[3] * n.z + c[4] * n.x * n.x + c[5] * n.y * n.y +
           c[6] * n.z * n.z + c[7] * n.x * n.y + c[8] * n.x * n.z + c[9] * n.y * n.z;
}

void spInterpolate(spLightingResponseQuadric& result, const spLightingResponseQuadric& a,
                   const spLightingResponseQuadric& b, float t)
{
    for (int k = 0; k < spLightingResponseQuadric::c_coefficients; ++k)
        for (int component = 0; component < 4; ++component)
        {
            // Both inputs of a float are read before it is written, so result may be the same
            // object as a or b. t is not limited; values outside 0 to 1 extrapolate.
            const float from = Channel(a.m_c[k], component);
            Channel(result.m_c[k], component) = from + t * (Channel(b.m_c[k], component) - from);
        }
}

spShader_Light::spShader_Light()
{
    SetName("Light");
    m_contextSize = c_contextSize;
    AddContextSource(&g_materialStateSource_lightState);
    AddContextSource(&g_transformStateSource_modelToCamera);
    AddContextSource(&g_materialStateSource_materialDiffuse);
}

void spShader_Light::LoadContext()
{
    const uint32_t address = static_cast<uint32_t>(m_contextAddress);
    // The short path relies on the first two quadwords still being in VU memory from an earlier
    // full upload. It tests only the transform and the light, and takes every other reason for the
    // call as a change of material.
    if (!Changed(g_transformStateSource_modelToCamera) && !Changed(g_materialStateSource_lightState))
    {
        // The material colour is the third quadword of the context, hence address + 2.
        auto* out = reinterpret_cast<float*>(spPS2Internal_SetupContextTransferPacket(16, address + 2));
        WriteColour(out, g_materialDiffuse, 1.0f);
        return;
    }
    // Camera into model space: the transpose of the model-to-camera rotation.
    const mlMatrix4x4& m = g_modelToCamera;
    const mlVector3D& d = g_lightState.m_direction;
    mlVector3D model(m[0].x * d.x + m[0].y * d.y + m[0].z * d.z, m[1].x * d.x + m[1].y * d.y + m[1].z * d.z,
                     m[2].x * d.x + m[2].y * d.y + m[2].z * d.z);
    // Takes out the scale the matrix rows bring in: under a uniform scale of 2 the direction (0,
    // 0, 1) arrives here as (0, 0, 2).
    model.NormaliseSafe();
    g_lightState.m_modelDirection = model;
    auto* out = reinterpret_cast<float*>(spPS2Internal_SetupContextTransferPacket(48, address));
    const float scale = g_lightState.m_directionalScale;
    // Packing scaled direction and constant into one vector lets the VU form scale × (n·d) +
    // constant as a single four-part dot product. With scale 0.75 and constant 0.25, a normal
    // along the direction gives 1.0, a perpendicular one 0.25, and an opposite one -0.5, which
    // ends as black.
    out[0] = model.x * scale;
    out[1] = model.y * scale;
    out[2] = model.z * scale;
    out[3] = g_lightState.m_constant;
    // The factor 128 goes on the light colour alone, because the VU multiplies this quadword by
    // the material one. Light 1.0 and material 0.5 give 64; a second 128 would count it twice.
    WriteColour(out + 4, g_lightState.m_colour, 128.0f);
    WriteColour(out + 8, g_materialDiffuse, 1.0f);
}

spShader_LightQuadric::spShader_LightQuadric()
{
    SetName("LightQuadric");
    m_contextSize = c_contextSize;
    AddContextSource(&g_shaderLightQuadricSource);
    AddContextSource(&g_transformStateSource_modelToCamera);
    AddContextSource(&g_spLightQuadricShaderSource);
    AddContextSource(&g_materialStateSource_materialDiffuse);
}

void spShader_LightQuadric::SetResponse(const spLightingResponseQuadric& response)
{
    // The response is stored in world space; the rotation waits for LoadContext, where the model
    // matrix of the draw is known.
    g_spLightQuadricContext = response;
    g_spLightQuadricShaderSource.MarkChanged();
}

void spShader_LightQuadric::LoadContext()
{
    // World directions into model directions: world-to-camera, then camera-to-model.
    const mlMatrix4x4& w = g_worldToCamera;
    const mlMatrix4x4& m = g_modelToCamera;
    mlMatrix3x3 r;
    for (int i = 0; i < 3; ++i)
    {
        // Entry (i, j) is row i of world-to-camera dotted with row j of model-to-camera, which
        // multiplies the first by the transpose of the second. If both hold the same rotation, the
        // result is the identity.
        r[i] = mlVector3D(w[i].x * m[0].x + w[i].y * m[0].y + w[i].z * m[0].z,
                          w[i].x * m[1].x + w[i].y * m[1].y + w[i].z * m[1].z,
                          w[i].x * m[2].x + w[i].y * m[2].y + w[i].z * m[2].z);
        // Rotate expects unit rows, so scale from either matrix is removed row by row.
        r[i].NormaliseSafe();
    }
    // Rotating a copy leaves the shared response in world space, so the next draw with another
    // model matrix starts from the same values.
    spLightingResponseQuadric response(g_spLightQuadricContext);
    response.Rotate(r);
    auto* out = reinterpret_cast<float*>(spPS2Internal_SetupContextTransferPacket(
        16 * c_contextSize, static_cast<uint32_t>(m_contextAddress)));
    for (int k = 0; k < spLightingResponseQuadric::c_coefficients; ++k)
    {
        const spColor& c = response.m_c[k];
        // Scaling all ten coefficients scales the final value, which saves the VU a multiplication
        // per vertex: a red c0 of 1.0 with material 0.5 becomes 64. Alpha takes the 128 but not
        // the material alpha.
        out[4 * k + 0] = 128.0f * c.r * g_materialDiffuse.r;
        out[4 * k + 1] = 128.0f * c.g * g_materialDiffuse.g;
        out[4 * k + 2] = 128.0f * c.b * g_materialDiffuse.b;
        out[4 * k + 3] = 128.0f * c.a;
    }
}

void spShaderAssembly_LightDiffuse(vuUnit& vu, uint32_t)
{
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    const vuVector light = vu.Load(context);
    // Light colour times material colour is the same for the whole batch and is formed once.
    const vuVector k = vuMath::Mul(vu.Load(context + 1), vu.Load(context + 2));
    for (uint32_t g = 0; g < n; g += 4)
    {
        // Rows x, y, z and 1.0 of four normals: four dot products in four multiply-adds.
        vuVector row[4];
        // Quadword j holds one component of four normals, not one normal. All four rows must be
        // read before the loop below overwrites the same slots. With n = 6 the second group still
        // reads the slots of vertices 4 to 7, so the last group must be complete in memory.
        for (uint32_t j = 0; j < 4; ++j)
            row[j] = vu.Load(first + 3 * (g + j) + 1);
        vuVector d = vuMath::Mul(row[0], light.x);
        d = vuMath::Add(d, vuMath::Mul(row[1], light.y));
        d = vuMath::Add(d, vuMath::Mul(row[2], light.z));
        d = vuMath::Add(d, vuMath::Mul(row[3], light.w));
        const float dots[4] = {d.x, d.y, d.z, d.w};
        // Only real vertices are written: n = 6 stores colours for 4 and 5 and leaves slots 6 and
        // 7 alone.
        for (uint32_t j = 0; j < 4 && g + j < n; ++j)
        {
            const uint32_t slot = first + 3 * (g + j) + 1;
            vu.Word(slot, 0) = static_cast<uint32_t>(ChannelToInteger(vuMath::Mul(k.x, dots[j])));
            vu.Word(slot, 1) = static_cast<uint32_t>(ChannelToInteger(vuMath::Mul(k.y, dots[j])));
            vu.Word(slot, 2) = static_cast<uint32_t>(ChannelToInteger(vuMath::Mul(k.z, dots[j])));
            // Alpha skips the dot product, so a vertex facing away from the light turns black but
            // keeps its opacity.
            vu.Word(slot, 3) = static_cast<uint32_t>(ChannelToInteger(k.w));
        }
    }
}

void spShaderAssembly_LightQuadric(vuUnit& vu, uint32_t)
{
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    vuVector c[spLightingResponseQuadric::c_coefficients];
    for (uint32_t k = 0; k < spLightingResponseQuadric::c_coefficients; ++k)
        c[k] = vu.Load(context + k);
    using namespace vuMath;
    for (uint32_t v = 0; v < n; ++v)
    {
        const uint32_t slot = first + 3 * v + 1;
        // The normal is taken whole before its slot receives the colour.
        const vuVector normal = vu.Load(slot);
        const float x = normal.x, y = normal.y, z = normal.z;
        // c0 + x(c1 + c4 x + c7 y + c8 z) + y(c2 + c5 y + c9 z) + z(c3 + c6 z), four channels at once.
        const vuVector xTerm = Add(Add(Add(c[1], Mul(c[4], x)), Mul(c[7], y)), Mul(c[8], z));
        const vuVector yTerm = Add(Add(c[2], Mul(c[5], y)), Mul(c[9], z));
        const vuVector zTerm = Add(c[3], Mul(c[6], z));
        const vuVector value = Add(Add(Add(c[0], Mul(xTerm, x)), Mul(yTerm, y)), Mul(zTerm, z));
        const float channels[4] = {value.x, value.y, value.z, value.w};
        // 300 is stored as 255 and -5 as 0. Alpha passes through the same polynomial and the same
        // limits.
        for (int f = 0; f < 4; ++f)
            vu.Word(slot, f) =
                static_cast<uint32_t>(ChannelToInteger(channels[f] > 255.0f ? 255.0f : channels[f]));
    }
}
