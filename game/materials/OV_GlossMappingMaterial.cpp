/*
 * Fills the contexts of the shiny-surface shaders and carries out their vertex programs. Each
 * LoadContext writes quadwords into a transfer packet; the programs read such a context at the
 * address in vi[11] and rewrite vi[10] vertices in place from vi[1]. A vertex is three quadwords:
 * texture coordinates, normal (later colour) and position. Writers and programs agree only through
 * the order of the quadwords, so a change to one side has to be made in the other too.
 */
#include "game/materials/OV_GlossMappingMaterial.h"

#include "game/materials/OV_PointLightSourceMaterial.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_Shader_Lighting.h"

#include "platform/hw/vu/VU_Math.h"
#include "platform/hw/vu/VU_Unit.h"

#include "support/UT_Geometry.h"

namespace
{

// The packet size is in bytes, 16 to a quadword, while the result is indexed in floats, so
// quadword q starts at out[4 * q].
float* OpenContext(const spShader& shader, int32_t quadwords)
{
    return reinterpret_cast<float*>(spPS2Internal_SetupContextTransferPacket(
        static_cast<uint32_t>(16 * quadwords), static_cast<uint32_t>(shader.m_contextAddress)));
}

// Texture-coordinate matrix and camera position: quadwords 0 to 4.
void WriteTexGen(float* out)
{
    const mlMatrix4x4 m = utCalculateSpecularMappingTexGenMatrix(ovSpecularLightDirectionInModelSpace());
    for (int i = 0; i < 4; ++i)
    {
        out[4 * i + 0] = m[i].x;
        out[4 * i + 1] = m[i].y;
        out[4 * i + 2] = m[i].z;
        out[4 * i + 3] = m[i].w;
    }
    // Row 3 of the frustum-to-model matrix is its translation, which is the camera position in
    // model space.
    const mlVector3D camera = ovCameraFrustumToModel()[3];
    out[16] = camera.x;
    out[17] = camera.y;
    out[18] = camera.z;
    out[19] = 1.0f;
}

// A component of 1.0 becomes 128, the value that leaves a texel unchanged in the PS2's modulate
// mode; 0.5 becomes 64.
void WriteColour(float* out, float r, float g, float b, float a)
{
    out[0] = r * 128.0f;
    out[1] = g * 128.0f;
    out[2] = b * 128.0f;
    out[3] = a * 128.0f;
}

// R = normalise(2 (N·V) N - V) with V = E - P.
vuVector Reflect(const vuVector& eye, const vuVector& p, const vuVector& normal)
{
    using namespace vuMath;
    vuVector v = {Sub(eye.x, p.x), Sub(eye.y, p.y), Sub(eye.z, p.z), 0.0f};
    const float dot = Madd(Madd(Mul(normal.x, v.x), normal.y, v.y), normal.z, v.z);
    const float twice = Mul(2.0f, dot);
    vuVector r = {Sub(Mul(twice, normal.x), v.x), Sub(Mul(twice, normal.y), v.y), Sub(Mul(twice, normal.z), v.z),
                  0.0f};
    // This is the squared length, and Rsqrt turns it into 1 / length. With N = (0, 0, 1) and V =
    // (1, 0, 1), twice is 2, R is (-1, 0, 1), the sum is 2 and the scale about 0.707. The
    // reflection formula expects N at unit length.
    const float length = Madd(Madd(Mul(r.x, r.x), r.y, r.y), r.z, r.z);
    const float scale = Rsqrt(1.0f, length);
    return {Mul(r.x, scale), Mul(r.y, scale), Mul(r.z, scale), 0.0f};
}

// The colour is stored as four integers with the fraction dropped, so 38.4 is written as 38.
void SetColour(vuUnit& vu, uint32_t slot, const vuVector& colour)
{
    vu.Word(slot, 0) = static_cast<uint32_t>(vuMath::Ftoi0(colour.x));
    vu.Word(slot, 1) = static_cast<uint32_t>(vuMath::Ftoi0(colour.y));
    vu.Word(slot, 2) = static_cast<uint32_t>(vuMath::Ftoi0(colour.z));
    vu.Word(slot, 3) = static_cast<uint32_t>(vuMath::Ftoi0(colour.w));
}

void SphericalReflection(vuUnit& vu, bool lit)
{
    using namespace vuMath;
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    // Quadword 1 of the context, the scaled light vector, is not read by this program.
    const vuVector eye = vu.Load(context);
    const vuVector colour = vu.Load(context + 2);
    const vuVector half = vu.Load(context + 3);
    const vuVector one = vu.Load(context + 4);
    for (uint32_t v = 0; v < n; ++v)
    {
        const uint32_t record = first + 3 * v;
        // The normal has to be loaded before SetColour below, which overwrites the same quadword.
        const vuVector r = Reflect(eye, vu.Load(record + 2), vu.Load(record + 1));
        // Sphere mapping: R = (0, 0, 1) gives z = 2, m = 2 and the texture centre (0.5, 0.5); R =
        // (1, 0, 0) gives m of about 1.414 and s of about 0.854. The third texture component keeps
        // its old value.
        const float z = Add(r.z, one.z);
        const float m = Sqrt(Madd(Madd(Mul(r.x, r.x), r.y, r.y), z, z));
        const float inverse = Div(1.0f, m);
        vu.SetFloat(record, 0, Madd(half.x, Mul(r.x, inverse), half.x));
        vu.SetFloat(record, 1, Madd(half.y, Mul(r.y, inverse), half.y));
        if (lit)
            SetColour(vu, record + 1, colour);
    }
}

void ReflectionTexGen(vuUnit& vu, bool lit)
{
    using namespace vuMath;
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    vuVector m[4];
    for (uint32_t i = 0; i < 4; ++i)
        m[i] = vu.Load(context + i);
    const vuVector eye = vu.Load(context + 4);
    // Only the lit context has a sixth quadword; the NoL layout ends after the camera position, so
    // it must not be read there.
    const vuVector colour = lit ? vu.Load(context + 5) : vuVector{};
    for (uint32_t v = 0; v < n; ++v)
    {
        const uint32_t record = first + 3 * v;
        vuVector r = Reflect(eye, vu.Load(record + 2), vu.Load(record + 1));
        // Reflect returns w as 0; setting it to 1 lets the matrix's last row add its translation.
        r.w = 1.0f;
        const vuVector st = Transform(r, m);
        vu.SetFloat(record, 0, st.x);
        vu.SetFloat(record, 1, st.y);
        vu.SetFloat(record, 2, st.z);
        if (lit)
            SetColour(vu, record + 1, colour);
    }
}

} // namespace

mlVector3D ovSpecularLightDirectionInModelSpace()
{
    mlVector3D world(0.0f, -1.0f, -1.0f);
    world.Normalise();
    const mlVector3D camera = ovRenderingInfo::GetInstance()->GetWorldToCameraMatrix().TransformVector(world);
    mlVector3D model = ovCameraFrustumToModel().TransformVector(camera);
    // A scaled model changes the vector's length on the way from camera to model space, so it is
    // brought back to unit length.
    model.NormaliseSafe();
    return model;
}

ovSpecularMappingMaterial::ovSpecularMappingMaterial()
{
    m_contextSize = c_contextSize;
    AddContextSource(&g_transformStateSource_modelToCamera);
}

void ovSpecularMappingMaterial::LoadContext()
{
    float* out = OpenContext(*this, c_contextSize);
    WriteTexGen(out);
    // Float 20 is the start of quadword 5, directly after the matrix and the camera position.
    WriteColour(out + 20, g_materialDiffuse.r, g_materialDiffuse.g, g_materialDiffuse.b, g_materialDiffuse.a);
}

ovSpecularMappingNoLMaterial::ovSpecularMappingNoLMaterial()
{
    m_contextSize = c_contextSize;
    AddContextSource(&g_transformStateSource_modelToCamera);
}

void ovSpecularMappingNoLMaterial::LoadContext()
{
    WriteTexGen(OpenContext(*this, c_contextSize));
}

ovSphericalReflectionMaterial::ovSphericalReflectionMaterial()
{
    // The sources below match the state LoadContext reads: the transform for the camera position,
    // the diffuse colour and the light.
    m_contextSize = c_contextSize;
    AddContextSource(&g_transformStateSource_modelToCamera);
    AddContextSource(&g_materialStateSource_materialDiffuse);
    AddContextSource(&g_materialStateSource_lightState);
}

void ovSphericalReflectionMaterial::LoadContext()
{
    float* out = OpenContext(*this, c_contextSize);
    const mlVector3D camera = ovCameraFrustumToModel()[3];
    out[0] = camera.x;
    out[1] = camera.y;
    out[2] = camera.z;
    out[3] = 1.0f;
    const spPS2Internal_LightState& light = g_lightState;
    out[4] = light.m_modelDirection.x * light.m_directionalScale;
    out[5] = light.m_modelDirection.y * light.m_directionalScale;
    out[6] = light.m_modelDirection.z * light.m_directionalScale;
    out[7] = light.m_constant;
    // Quadword 2 is the finished colour, so the program only copies it: diffuse 0.5 under a light
    // of 0.5 is stored as 32.
    WriteColour(out + 8, g_materialDiffuse.r * light.m_colour.r, g_materialDiffuse.g * light.m_colour.g,
                g_materialDiffuse.b * light.m_colour.b, g_materialDiffuse.a * light.m_colour.a);
    // Quadwords 3 and 4 are the program's constants: 0.5 serves as both scale and offset of s and
    // t, and the 1.0 in z is added to R.z.
    const float tail[8] = {0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1.0f, 1.0f, 0.5f};
    for (int i = 0; i < 8; ++i)
        out[12 + i] = tail[i];
}

// The four entry points differ only in the body they choose and in whether the colour is written;
// the entry argument is not used.
void ovShaderAssembly_SphericalReflectionMaterial(vuUnit& vu, uint32_t)
{
    SphericalReflection(vu, true);
}

void ovShaderAssembly_SphericalReflectionNoLMaterial(vuUnit& vu, uint32_t)
{
    SphericalReflection(vu, false);
}

void ovShaderAssembly_ReflectionTexGenMaterial(vuUnit& vu, uint32_t)
{
    ReflectionTexGen(vu, true);
}

void ovShaderAssembly_ReflectionTexGenNoLMaterial(vuUnit& vu, uint32_t)
{
    ReflectionTexGen(vu, false);
}
