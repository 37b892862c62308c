/*
 * Supplies point lights to vertex programs that work in model space. An environment holds the
 * light layers and caches each light's position in camera space; the materials carry that position
 * on into model space and write it with the colour and a reciprocal of the radius into the shader
 * context. The two programs at the end read such a context and change the vertices in place, one
 * adding light to the vertex colours, the other producing texture coordinates and a colour for an
 * attenuation map. The context layout is therefore shared between the loads and the programs and
 * must change on both sides together.
 */
#include "game/materials/OV_PointLightSourceMaterial.h"

#include "game/materials/OV_RenderingInfo.h"

#include "render/device/ps2/SP_PS2Transform.h"
#include "render/scene/SP_MeshSurface.h"

#include "platform/hw/vu/VU_Math.h"
#include "platform/hw/vu/VU_Unit.h"

template <>
ovShaderEnvironmentContextSource<ovPointLightSourceEnvironment>
    ovShaderEnvironmentContextSource<ovPointLightSourceEnvironment>::s_instance(
        "ovPointLightSourceEnvironment *");

namespace
{

// The current environment's layer, or null without one or for an index it does not have.
ovPointLightSourceEnvironment::Layer* CurrentLayer(int index)
{
    ovPointLightSourceEnvironment* environment =
        ovShaderEnvironmentContextSource<ovPointLightSourceEnvironment>::s_instance.GetValue();
    if (environment == nullptr || index < 0 || index >= environment->GetLayerCount())
        return nullptr;
    return &environment->GetLayer(index);
}

// 1/v, and 0 for a layer of radius 0 (or less), which lights nothing.
float Reciprocal(float v)
{
    return v > 0.0f ? 1.0f / v : 0.0f;
}

// Sizes are given in quadwords of 16 bytes, so the caller gets four floats for each.
float* OpenContext(const spShader& shader, int32_t quadwords)
{
    return reinterpret_cast<float*>(spPS2Internal_SetupContextTransferPacket(
        static_cast<uint32_t>(16 * quadwords), static_cast<uint32_t>(shader.m_contextAddress)));
}

void Zero(float* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = 0.0f;
}

// The colour channels are held as integers in the vector memory, so the word is read as a signed
// integer and not as a float.
int32_t ChannelOf(vuUnit& vu, uint32_t slot, int field)
{
    return static_cast<int32_t>(vu.Word(slot, field));
}

} // namespace

ovPointLightSourceEnvironment::Layer ovPointLightSourceEnvironment_UnusedLayer()
{
    ovPointLightSourceEnvironment::Layer layer;
    layer.m_worldPosition = mlVector3DZero;
    layer.m_colour = spColorBlack;
    layer.m_radius = 0.0f;
    layer.m_enabled = false;
    layer.m_cameraPosition = mlVector3DZero;
    layer.m_cameraPositionValid = false;
    return layer;
}

// A negative count becomes 0. The empty array is still a valid allocation, and CurrentLayer then
// finds no layer for any index.
ovPointLightSourceEnvironment::ovPointLightSourceEnvironment(int layerCount)
    : m_layers(new Layer[layerCount > 0 ? layerCount : 0]), m_layerCount(layerCount > 0 ? layerCount : 0)
{
    for (int i = 0; i < m_layerCount; ++i)
        m_layers[i] = ovPointLightSourceEnvironment_UnusedLayer();
}

ovPointLightSourceEnvironment::~ovPointLightSourceEnvironment()
{
    delete[] m_layers;
}

// Only marks the cached positions as stale; each is worked out again when first asked for. The
// cache holds only while camera and light stay where they are.
void ovPointLightSourceEnvironment::Update()
{
    for (int i = 0; i < m_layerCount; ++i)
        m_layers[i].m_cameraPositionValid = false;
}

const mlVector3D& ovPointLightSourceEnvironment::CameraPosition(Layer& layer)
{
    if (!layer.m_cameraPositionValid)
    {
        layer.m_cameraPosition =
            ovRenderingInfo::GetInstance()->GetWorldToCameraMatrix().TransformPoint(layer.m_worldPosition);
        layer.m_cameraPositionValid = true;
    }
    return layer.m_cameraPosition;
}

// A sphere against sphere test in camera space, comparing squares to avoid a root. A light of
// radius 3 and a surface of radius 2 give a reach of 5: a squared distance of 24 passes, 25 does
// not. g_modelToCamera must already be the surface's own matrix, and its scale is not applied to
// the sphere's radius.
bool ovPointLightSourceEnvironment::QueryEffectedByLayer(spMeshSurface& surface, int index)
{
    ovPointLightSourceEnvironment::Layer* layer = CurrentLayer(index);
    if (layer == nullptr || !layer->m_enabled)
        return false;
    const mlVector3D& light = CameraPosition(*layer);
    const spBoundingVolume& volume = surface.GetBoundingVolume();
    const mlVector3D c = volume.GetSphereCentre();
    const mlVector4D centre = g_modelToCamera.TransformVector(mlVector4D(c.x, c.y, c.z, 1.0f));
    const mlVector3D d(centre.x - light.x, centre.y - light.y, centre.z - light.z);
    const float reach = layer->m_radius + volume.GetSphereRadius();
    return d * d < reach * reach;
}

// The inverse of the current model-to-camera matrix. The w components are left out, so it holds
// for affine matrices only.
mlMatrix3x4 ovCameraFrustumToModel()
{
    const mlMatrix4x4& m = g_modelToCamera;
    const mlMatrix3x4 modelToCamera(mlVector3D(m[0].x, m[0].y, m[0].z), mlVector3D(m[1].x, m[1].y, m[1].z),
                                    mlVector3D(m[2].x, m[2].y, m[2].z), mlVector3D(m[3].x, m[3].y, m[3].z));
    mlMatrix3x4 inverse;
    mlMatrixInvert(inverse, modelToCamera);
    return inverse;
}

// ovPointLightSourceMaterial

ovPointLightSourceMaterial::ovPointLightSourceMaterial()
{
    m_contextSize = c_contextSize;
    AddContextSource(&g_transformStateSource_modelToCamera);
    AddContextSource(&ovShaderEnvironmentContextSource<ovPointLightSourceEnvironment>::s_instance);
}

void ovPointLightSourceMaterial::LoadContext()
{
    float* out = OpenContext(*this, c_contextSize);
    // The upper limits of the four colour channels, written before the layer test so that they are
    // there without a layer too.
    for (int i = 8; i < 12; ++i)
        out[i] = 255.0f;
    ovPointLightSourceEnvironment::Layer* layer = CurrentLayer(0);
    if (layer == nullptr)
    {
        // This also zeroes the factor for the existing vertex colour, so without a layer the
        // program turns red, green and blue to 0.
        Zero(out, 8);
        return;
    }
    const mlVector3D model = ovCameraFrustumToModel().TransformPoint(
        ovPointLightSourceEnvironment::CameraPosition(*layer));
    out[0] = model.x;
    out[1] = model.y;
    out[2] = model.z;
    // The squared radius, because the program works with the squared distance and so needs no
    // root.
    out[3] = Reciprocal(layer->m_radius * layer->m_radius);
    out[4] = layer->m_colour.r * 128.0f;
    out[5] = layer->m_colour.g * 128.0f;
    out[6] = layer->m_colour.b * 128.0f;
    // Not scaled by 128 like the others: the program multiplies the existing vertex colour by it,
    // and 1 keeps that colour whole.
    out[7] = layer->m_colour.a;
}

// ovAttenuationMapPassOne

ovAttenuationMapPassOne::ovAttenuationMapPassOne(int layer) : m_layer(layer)
{
    m_contextSize = c_contextSize;
    AddContextSource(&g_transformStateSource_modelToCamera);
    AddContextSource(&ovShaderEnvironmentContextSource<ovPointLightSourceEnvironment>::s_instance);
}

void ovAttenuationMapPassOne::LoadContext()
{
    float* out = OpenContext(*this, c_contextSize);
    ovPointLightSourceEnvironment::Layer* layer = CurrentLayer(m_layer);
    if (layer == nullptr)
    {
        Zero(out, 8);
        return;
    }
    const mlVector3D model = ovCameraFrustumToModel().TransformPoint(
        ovPointLightSourceEnvironment::CameraPosition(*layer));
    out[0] = model.x;
    out[1] = model.y;
    out[2] = model.z;
    // The plain reciprocal here, unlike the squared one in ovPointLightSourceMaterial, since this
    // goes into texture coordinates.
    out[3] = Reciprocal(layer->m_radius);
    out[4] = layer->m_colour.r * 128.0f;
    out[5] = layer->m_colour.g * 128.0f;
    out[6] = layer->m_colour.b * 128.0f;
    // Alpha is an output colour channel here and is scaled like the rest.
    out[7] = layer->m_colour.a * 128.0f;
}

// Programs.

void ovShaderAssembly_PointLightSourceMaterial(vuUnit& vu, uint32_t)
{
    using namespace vuMath;
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    const vuVector light = vu.Load(context);
    const vuVector colour = vu.Load(context + 1);
    const vuVector limit = vu.Load(context + 2);
    // Converted once before the loop, as the channels are compared as integers.
    const int32_t limits[4] = {Ftoi0(limit.x), Ftoi0(limit.y), Ftoi0(limit.z), Ftoi0(limit.w)};
    const float k[3] = {colour.x, colour.y, colour.z};
    for (uint32_t v = 0; v < n; ++v)
    {
        // A vertex takes three quadwords: texture coordinates, colour, position.
        const uint32_t record = first + 3 * v;
        const vuVector p = vu.Load(record + 2);
        const float dx = Sub(light.x, p.x), dy = Sub(light.y, p.y), dz = Sub(light.z, p.z);
        const float squared = Madd(Madd(Mul(dx, dx), dy, dy), dz, dz);
        // Falls from 1 at the light to 0 at its radius. With radius 4, a vertex 2 away gets 1 -
        // 4/16 = 0.75. Farther out it would turn negative and darken the vertex, hence the clamp.
        float t = Sub(1.0f, Mul(squared, light.w));
        t = t < 0.0f ? 0.0f : t;
        const uint32_t slot = record + 1;
        for (int f = 0; f < 4; ++f)
        {
            int32_t value = ChannelOf(vu, slot, f);
            // The old colour times its factor plus the light. With factor 1, an old red of 100 and
            // a light of 128 at t = 0.75 give 196; an old 200 gives 296 and is cut to 255. Alpha
            // skips this and is only limited.
            if (f < 3)
                value = Ftoi0(Madd(Mul(Itof0(value), colour.w), k[f], t));
            vu.Word(slot, f) = static_cast<uint32_t>(value < limits[f] ? value : limits[f]);
        }
    }
}

void ovShaderAssembly_AttenuationMapSinglePass(vuUnit& vu, uint32_t)
{
    using namespace vuMath;
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    const vuVector light = vu.Load(context);
    const vuVector colour = vu.Load(context + 1);
    // Maps the light's diameter to a texture width of 1, with the light at 0.5. For radius 4 this
    // is 0.125, so a vertex at x + 4 gets 0 and one at x - 4 gets 1.
    const float half = Mul(0.5f, light.w);
    const float k[4] = {colour.x, colour.y, colour.z, colour.w};
    for (uint32_t v = 0; v < n; ++v)
    {
        const uint32_t record = first + 3 * v;
        const vuVector p = vu.Load(record + 2);
        vu.SetFloat(record, 0, Madd(0.5f, Sub(light.x, p.x), half));
        vu.SetFloat(record, 1, Madd(0.5f, Sub(light.y, p.y), half));
        const float h = Mul(Sub(light.z, p.z), half);
        // The map covers x and y only, so depth is handled by this factor. At one radius in z, h
        // is 0.5 and the fade 0.75; it reaches 0 at two radii and is clamped below.
        const float fade = Sub(1.0f, Mul(h, h));
        for (int f = 0; f < 4; ++f)
        {
            const float value = Mul(k[f], fade);
            // Replaces the vertex colour, alpha included, where the program above adds to it.
            vu.Word(record + 1, f) = static_cast<uint32_t>(Ftoi0(value < 0.0f ? 0.0f : value));
        }
    }
}
