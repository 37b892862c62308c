/*
 * Fakes a glowing ball with a stack of flat heptagons that face the camera, each a slice of the
 * sphere, whose light adds up towards the middle. Render works from the centre, radius and
 * intensity alone; the flash subclass only changes the intensity over time and inherits the
 * drawing. The class state block has to exist before Render hands it to the primitive renderer.
 */
#include "game/effects/OV_GlowingSphere.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderingInfo.h"

#include "support/ML_Scalar.h"

#include <algorithm>
#include <cmath>

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovGlowingSphere, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("glowingsphere"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)

namespace
{

constexpr float c_flashIntensity = 0.85f;

// The heptagon's rim points in strip order.
constexpr int c_stripOrder[ovGlowingSphere::c_rimPointCount] = {0, 1, 6, 2, 5, 3, 4};

// Runs from 1/8 to 7/8 of the radius and so never reaches 1, where the slice would shrink to a
// point.
float LayerT(int layer)
{
    return static_cast<float>(layer + 1) / 8.0f;
}

} // namespace

// The cross-section of a unit sphere at distance t from its centre: 0.992 for layer 0, 0.484 for
// layer 6.
float ovGlowingSphere::LayerRadius(int layer)
{
    const float t = LayerT(layer);
    return std::sqrt(1.0f - t * t);
}

// Falls from 0.824 at layer 0 to 0.262 at layer 6.
float ovGlowingSphere::LayerBrightness(int layer)
{
    const float t = LayerT(layer);
    return std::max(0.0f, 0.25f + 0.75f * (t - 1.0f) * (t - 1.0f));
}

void ovGlowingSphere::Render()
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlVector3D& view = info->GetCameraDirection();
    const mlVector3D& left = info->GetCameraLeft();
    const mlVector3D& up = info->GetCameraUp();
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    const ovPrimitiveRenderer draw(s_stateBlock);
    // The rim directions are the same for every sphere, so the first call works them out once for
    // all instances.
    static float s_cosine[c_rimPointCount];
    static float s_sine[c_rimPointCount];
    static bool s_tableBuilt = false;
    if (!s_tableBuilt)
    {
        for (int j = 0; j < c_rimPointCount; ++j)
        {
            const float angle = c_mlTwoPi * static_cast<float>(j) / static_cast<float>(c_rimPointCount);
            s_cosine[j] = std::cos(angle);
            s_sine[j] = std::sin(angle);
        }
        s_tableBuilt = true;
    }
    spPrimitiveVertex vertices[c_rimPointCount];
    for (int k = 0; k < c_layerCount; ++k)
    {
        const float t = LayerT(k);
        const float radius = m_radius * LayerRadius(k);
        // At the flash's starting intensity of 0.85, layer 0 gives 178.6, cut to 178. The mask
        // keeps only the low eight bits, so intensity times brightness should not exceed 1.
        const auto grey =
            static_cast<uint32_t>(static_cast<int32_t>(255.0f * m_intensity * LayerBrightness(k))) & 0xFFu;
        const uint32_t colour = 0xFF000000u | grey << 16 | grey << 8 | grey;
        // The camera direction points away from the viewer, so subtracting it brings the slice
        // nearer.
        const mlVector3D centre = m_centre - view * (t * m_radius);
        for (int i = 0; i < c_rimPointCount; ++i)
        {
            // The order zigzags across the rim, so that five strip triangles fill the heptagon
            // without a centre vertex.
            const int j = c_stripOrder[i];
            const mlVector3D rim = centre + (left * s_cosine[j] + up * s_sine[j]) * radius;
            vertices[i] = ovPrimitiveVertex(rim, colour, 0.5f + 0.5f * s_cosine[j], 0.5f + 0.5f * s_sine[j]);
        }
        draw(spRenderPrimitive_TriangleStrip, vertices, c_rimPointCount);
    }
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

ovScheduledObject* ovGlowingSphereFlash::CreationMethod()
{
    return new ovGlowingSphereFlash;
}

void ovGlowingSphereFlash::Begin(const mlVector3D& position, float radius, float duration)
{
    ovScheduledObject::Begin();
    m_centre = position;
    m_radius = radius;
    m_intensity = c_flashIntensity;
    m_age = 0.0f;
    m_duration = duration;
}

void ovGlowingSphereFlash::Update()
{
    // The age is tested before it grows, so a duration of 0 ends here and never reaches the
    // division below. The step that passes the duration still leaves one frame at intensity 0.
    if (m_age >= m_duration)
    {
        End();
        return;
    }
    m_age += ovGame::GetStepTime();
    const float f = m_age / m_duration;
    m_intensity = std::max(0.0f, c_flashIntensity * (1.0f - f * f));
}
