/*
 * Feeds one spot light to a VU1 shader and carries out that shader's work on each vertex.
 * LoadContext takes a layer of the current environment, turns its light into model space and
 * writes eight quadwords; ovShaderAssembly_ProjectiveSpotlightMaterial reads them back at the same
 * offsets, so the two must change together. Camera-space light data is cached in the layer and
 * reused until Update marks it stale.
 */
#include "game/materials/OV_SpotLightSourceMaterial.h"

#include "game/materials/OV_RenderingInfo.h"

#include "render/device/ps2/SP_PS2Transform.h"

#include "platform/hw/vu/VU_Math.h"
#include "platform/hw/vu/VU_Unit.h"

template <>
ovShaderEnvironmentContextSource<ovSpotLightSourceEnvironment>
    ovShaderEnvironmentContextSource<ovSpotLightSourceEnvironment>::s_instance("ovSpotLightSourceEnvironment *");

ovSpotLightSourceEnvironment::ovSpotLightSourceEnvironment(int layerCount)
    : m_layers(new Layer[layerCount > 0 ? layerCount : 0]), m_layerCount(layerCount > 0 ? layerCount : 0)
{
    // A range of 0 gives no falloff rather than no light, so it is the black colour that keeps an
    // unset layer from adding anything.
    for (int i = 0; i < m_layerCount; ++i)
        m_layers[i] = Layer{mlVector3DZero, mlVector3DZero, spColorBlack, 0.0f, false, mlVector3DZero,
                            mlVector3DZero, ovProjector{1.0f, 1.0f, 1.0f, 100.0f, mlMatrix4x4Identity}};
}

ovSpotLightSourceEnvironment::~ovSpotLightSourceEnvironment()
{
    delete[] m_layers;
}

// Has to run after the camera or a layer's world position or direction changes; otherwise
// LoadContext goes on using the cached camera-space values.
void ovSpotLightSourceEnvironment::Update()
{
    for (int i = 0; i < m_layerCount; ++i)
        m_layers[i].m_cameraDataValid = false;
}

ovSpotLightSourceMaterial::ovSpotLightSourceMaterial(int layer) : m_layer(layer)
{
    m_contextSize = c_contextSize;
    AddContextSource(&ovShaderEnvironmentContextSource<ovSpotLightSourceEnvironment>::s_instance);
}

void ovSpotLightSourceMaterial::LoadContext()
{
    ovSpotLightSourceEnvironment* environment =
        ovShaderEnvironmentContextSource<ovSpotLightSourceEnvironment>::s_instance.GetValue();
    // This comes before the transfer packet is set up, so an early return leaves no half-filled
    // packet.
    if (environment == nullptr || m_layer < 0 || m_layer >= environment->GetLayerCount())
        return;
    ovSpotLightSourceEnvironment::Layer& layer = environment->GetLayer(m_layer);
    auto* out = reinterpret_cast<float*>(
        spPS2Internal_SetupContextTransferPacket(16 * c_contextSize, static_cast<uint32_t>(m_contextAddress)));
    ovProjectiveTextureMaterialConstants constants;
    LoadContextFromProjector(layer.m_projector, constants);
    ovWriteContextMatrix(out, constants.m_modelToTexture);
    const float inverseRange = layer.m_range > 0.0f ? 1.0f / layer.m_range : 0.0f;
    for (int i = 16; i < 20; ++i)
        out[i] = inverseRange;
    if (!layer.m_cameraDataValid)
    {
        const mlMatrix3x4& worldToCamera = ovRenderingInfo::GetInstance()->GetWorldToCameraMatrix();
        layer.m_cameraPosition = worldToCamera.TransformPoint(layer.m_worldPosition);
        layer.m_cameraDirection = worldToCamera.TransformVector(layer.m_worldDirection);
        layer.m_cameraDataValid = true;
    }
    const mlMatrix3x4 cameraToModel = ovCameraFrustumToModel();
    mlVector3D direction = cameraToModel.TransformVector(layer.m_cameraDirection);
    direction.NormaliseSafe();
    const mlVector3D position = cameraToModel.TransformPoint(layer.m_cameraPosition);
    // Floats 20 to 31 are quadwords 5, 6 and 7, which the shader loads as d, l and colour. A
    // colour channel of 1 becomes 128.
    const float tail[12] = {direction.x,          direction.y,          direction.z,          0.0f,
                            position.x,           position.y,           position.z,           1.0f,
                            layer.m_colour.r * 128.0f, layer.m_colour.g * 128.0f, layer.m_colour.b * 128.0f,
                            layer.m_colour.a * 128.0f};
    for (int i = 0; i < 12; ++i)
        out[20 + i] = tail[i];
}

void ovShaderAssembly_ProjectiveSpotlightMaterial(vuUnit& vu, uint32_t)
{
    using namespace vuMath;
    const int32_t* vi = vu.Regs().vi;
    const uint32_t first = static_cast<uint32_t>(vi[1]);
    const uint32_t n = static_cast<uint32_t>(vi[10]);
    const uint32_t context = static_cast<uint32_t>(vi[11]);
    vuVector m[4];
    for (uint32_t i = 0; i < 4; ++i)
        m[i] = vu.Load(context + i);
    const float k = vu.Float(context + 4, 0);
    const vuVector d = vu.Load(context + 5);
    const vuVector l = vu.Load(context + 6);
    const vuVector colour = vu.Load(context + 7);
    for (uint32_t v = 0; v < n; ++v)
    {
        // A vertex record is 3 quadwords: the position is read from the third, texture coordinates
        // go to the first and the colour to the second.
        const uint32_t record = first + 3 * v;
        vuVector p = vu.Load(record + 2);
        p.w = 1.0f;
        vu.Store(record, Transform(p, m));
        const float s = Madd(Madd(Mul(Sub(p.x, l.x), d.x), Sub(p.y, l.y), d.y), Sub(p.z, l.z), d.z);
        // With range 50, k is 0.02: a vertex 25 along the direction gets f = 0.5, so a channel of
        // 128 becomes 64. The clamp keeps points behind the light at 1 and stops negative values
        // reaching the unsigned colour words.
        float f = Sub(1.0f, Mul(k, s));
        f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
        vu.Word(record + 1, 0) = static_cast<uint32_t>(Ftoi0(Mul(colour.x, f)));
        vu.Word(record + 1, 1) = static_cast<uint32_t>(Ftoi0(Mul(colour.y, f)));
        vu.Word(record + 1, 2) = static_cast<uint32_t>(Ftoi0(Mul(colour.z, f)));
        vu.Word(record + 1, 3) = static_cast<uint32_t>(Ftoi0(colour.w));
    }
}
