/*
 * Draws fog as a stack of translucent layers facing the camera, spread from a start to an end
 * distance, each with its own scrolling texture. SetFogState stores the settings and rebuilds the
 * state block, Update advances the time that drives the scrolling, and Render uses both. Render
 * builds one grid of view directions and scales it to the distance of each layer. Without a state
 * block it sets the device states itself before drawing.
 */
#include "game/materials/OV_PlaquardDepthFog.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_EnvironmentalStateManager.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_Material.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/ML_Scalar.h"

#include <algorithm>
#include <cmath>

namespace
{

// Scroll is in texture repeats per unit of m_time, negative values running the other way. Repeat U
// counts repeats over an angle of one field of view, and repeat V counts them over the layer's
// height.
struct LayerTable
{
    float m_scrollU;
    float m_scrollV;
    float m_repeatU;
    float m_repeatV;
};

const LayerTable c_layers[ovPlaquardDepthFog::c_maxPlaquards] = {
    {0.04f, 0.05f, 2.0f, 2.0f},     {0.075f, 0.055f, 3.0f, 3.0f},  {0.115f, 0.125f, 4.0f, 4.0f},
    {0.21f, -0.31f, 5.0f, 5.0f},    {-0.145f, 0.375f, 6.0f, 6.0f}, {0.325f, 0.105f, 7.0f, 7.0f},
    {0.09f, 0.1f, 7.1f, 7.1f},      {0.125f, 0.155f, 7.2f, 7.2f},  {0.165f, 0.075f, 7.3f, 7.3f},
    {0.26f, -0.36f, 7.4f, 7.4f},    {-0.195f, 0.325f, 7.5f, 7.5f}, {0.275f, 0.205f, 7.6f, 7.6f},
};

// A channel in 0 to 1 as a byte (held there first: a value past 1 wrapped).
uint32_t ChannelByte(float value)
{
    // The cast truncates, so 0.5 becomes 127 and 1.0 becomes 255.
    return static_cast<uint32_t>(static_cast<int32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f)) & 0xFFu;
}

uint32_t Pack(float a, float r, float g, float b)
{
    // Alpha takes the top byte: a 1, r 0.5, g 0, b 0 gives 0xFF7F0000.
    return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}

} // namespace

mlVector2D ovTexForOffset(const mlVector3D& offset, float uScale, float vScale)
{
    // Dropping z leaves the heading around the vertical axis, which gives u; the height alone
    // gives v.
    mlVector3D n(offset.x, offset.y, 0.0f);
    n.NormaliseSafe();
    float theta = mlArcCosFast(n.x);
    // The arc cosine covers only half a turn, so the sign of y picks the half. Heading +y gives a
    // quarter of uScale and heading -y three quarters.
    if (n.y < 0.0f)
        theta = c_mlTwoPi - theta;
    return mlVector2D(uScale * theta / c_mlTwoPi, vScale * offset.z);
}

ovPlaquardDepthFog::ovPlaquardDepthFog()
{
    SetName("PlaquardDepthFog");
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovPlaquardDepthFog::~ovPlaquardDepthFog()
{
    delete m_stateBlock;
}

void ovPlaquardDepthFog::Update()
{
    m_time += ovGame::GetStepTime();
}

void ovPlaquardDepthFog::SetFogState(const ovFogState& state)
{
    m_startDistance = state.m_startDistance;
    m_endDistance = state.m_endDistance;
    // The opacity travels as the fog colour's alpha, which Render spreads over the layers.
    m_fogColor = spColor(state.m_color.r, state.m_color.g, state.m_color.b, state.m_opacity);
    m_litColor = spColor(state.m_litColor.r, state.m_litColor.g, state.m_litColor.b, 1.0f);
    m_plaquardCount = state.m_plaquardCount;
    SetAttribute(spSceneNodeAttribute_Visible, state.m_enabled);
    // The old block goes before the texture name is tested, so an empty name leaves a null
    // pointer, and Render takes that as the cue to set the states itself.
    delete m_stateBlock;
    m_stateBlock = nullptr;
    if (state.m_texture.empty())
        return;
    spTexture* texture = nullptr;
    if (spTextureArchive* archive = spTextureArchive::GetInstance())
        texture = archive->GetTexture(state.m_texture.c_str());
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, spPixelBlendMode_Alpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    m_stateBlock = builder.Build();
}

void ovPlaquardDepthFog::Render()
{
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    utExecutionProfiler::LogKey logKey = utExecutionProfiler::c_logKeyOff;
    if (profiler != nullptr)
    {
        logKey = profiler->BeginExecution(utExecution_DepthFogRender);
        // An off key skips the drawing before any state has been changed, and EndExecution is not
        // called for it. Without a profiler the fog is drawn.
        if (logKey == utExecutionProfiler::c_logKeyOff)
            return;
    }
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (m_stateBlock == nullptr && device != nullptr)
    {
        const ovTextureSource* source = ovTextureSource::GetInstance();
        device->SetTexture(0, source != nullptr ? source->GetTexture(ovTexture_SubtleClouds) : nullptr);
        device->SetMaterial(spMaterialDefault);
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
        device->SetRenderState(spRenderState_TextureBlendMode, spTextureBlendMode_Modulate);
        device->SetRenderState(spRenderState_TextureFilterMode, spTextureFilterMode_Bilinear);
        if (environment != nullptr)
            environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    }

    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlVector3D& up = info->GetCameraUp();
    const mlVector3D& left = info->GetCameraLeft();
    const mlVector3D& view = info->GetCameraDirection();
    const float fieldOfView = info->GetFieldOfView();
    // Half the width of the view at distance 1: a field of view of 90 degrees gives 1.
    const float t = std::tan(0.5f * fieldOfView);
    mlVector3D directions[c_gridSize][c_gridSize];
    mlVector3D units[c_gridSize][c_gridSize];
    for (int r = 0; r < c_gridSize; ++r)
        for (int c = 0; c < c_gridSize; ++c)
        {
            // Column 0 maps to -t and column 5 to +t; column 2 lies at -0.2t.
            const float sc = (2.0f * static_cast<float>(c) / 5.0f - 1.0f) * t;
            const float sr = (2.0f * static_cast<float>(r) / 5.0f - 1.0f) * t;
            // With unit, perpendicular camera axes, these directions reach exactly 1 along the
            // view, so multiplying by d puts all points on one flat plane at distance d. The
            // normalised copies serve only the angle to the sun.
            directions[r][c] = view + sc * left + sr * up;
            units[r][c] = directions[r][c];
            units[r][c].NormaliseSafe();
        }

    {
        const ovPrimitiveRenderer renderer(m_stateBlock);
        // The clamp keeps the index inside c_layers; a count of 0 or less draws nothing.
        const int count = std::min(m_plaquardCount, static_cast<int32_t>(c_maxPlaquards));
        const mlVector3D camera = info->GetCameraPosition();
        for (int i = 0; i < count; ++i)
        {
            // Three layers from 10 to 50 stand at 10, 30 and 50. A single layer stands at the
            // start distance, and the test avoids dividing by zero.
            const float step = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
            const float d = m_startDistance + step * (m_endDistance - m_startDistance);
            const float h = d * t;
            // Alpha rises in equal steps up to the full opacity: 0.6 over three layers gives 0.2,
            // 0.4 and 0.6.
            const float a = m_fogColor.a * static_cast<float>(i + 1) / static_cast<float>(count);
            const uint32_t base = Pack(a, m_fogColor.r, m_fogColor.g, m_fogColor.b);
            const float litAlpha = m_litColor.a * a;
            mlVector3D sun = m_sunState.m_position - camera;
            sun.NormaliseSafe();

            // Corners 0 and 1 differ only along left, 0 and 2 only along up. The wrap test and the
            // du and dv steps below depend on this order.
            const mlVector3D corners[4] = {d * view - h * left - h * up, d * view + h * left - h * up,
                                           d * view - h * left + h * up, d * view + h * left + h * up};
            const LayerTable& layer = c_layers[i];
            const float uScale = layer.m_repeatU * c_mlTwoPi / fieldOfView;
            const float vScale = layer.m_repeatV / (2.0f * h);
            mlVector2D uv[4];
            for (int k = 0; k < 4; ++k)
                uv[k] = ovTexForOffset(corners[k], uScale, vScale);
            // Where the quad crosses +x the angle wraps: the corner short of a turn takes one more.
            for (int k = 0; k < 4; k += 2)
                if (std::fabs(uv[k + 1].x - uv[k].x) > 0.5f * uScale)
                {
                    mlVector2D& smaller = uv[k].x < uv[k + 1].x ? uv[k] : uv[k + 1];
                    // With uScale 8, corners at 0.4 and 7.6 lie 7.2 apart, more than 4, so 0.4
                    // becomes 8.4 and the texture runs the short way.
                    smaller.x += uScale;
                }
            float meanU = 0.0f;
            float meanV = 0.0f;
            for (mlVector2D& corner : uv)
            {
                corner.x += m_time * layer.m_scrollU;
                corner.y += m_time * layer.m_scrollV;
                meanU += 0.25f * corner.x;
                meanV += 0.25f * corner.y;
            }
            // All corners lose the same whole number of repeats, which leaves a repeating texture
            // looking the same while the coordinates stay small as m_time grows. A mean of 37.6
            // takes off 37.
            const float floorU = std::floor(meanU);
            const float floorV = std::floor(meanV);
            for (mlVector2D& corner : uv)
            {
                corner.x -= floorU;
                corner.y -= floorV;
            }
            const mlVector2D du(uv[1].x - uv[0].x, uv[1].y - uv[0].y);
            const mlVector2D dv(uv[2].x - uv[0].x, uv[2].y - uv[0].y);

            auto colour = [&](const mlVector3D& unit)
            {
                if (!m_sunState.m_enabled)
                    return base;
                // The dot product is the cosine of the angle to the sun, held at 0 for directions
                // facing away. The eighth power keeps the glow narrow: 0.9 gives about 0.43, 0.5
                // about 0.004.
                const float k = std::pow(std::max(0.0f, unit * sun), 8.0f);
                return Pack(a + k * (litAlpha - a), m_fogColor.r + k * (m_litColor.r - m_fogColor.r),
                            m_fogColor.g + k * (m_litColor.g - m_fogColor.g),
                            m_fogColor.b + k * (m_litColor.b - m_fogColor.b));
            };
            auto vertex = [&](int r, int c)
            {
                const float fc = static_cast<float>(c) / 5.0f;
                const float fr = static_cast<float>(r) / 5.0f;
                // The fractions reach 1 where the grid reaches +t, so the texture steps and the
                // positions meet at the same corners.
                return ovPrimitiveVertex(camera + d * directions[r][c], colour(units[r][c]),
                                         uv[0].x + fc * du.x + fr * dv.x, uv[0].y + fc * du.y + fr * dv.y);
            };
            for (int r = 0; r < c_gridSize - 1; ++r)
            {
                spPrimitiveVertex strip[c_stripVertices];
                for (int c = 0; c < c_gridSize; ++c)
                {
                    // Two vertices per column, alternating between rows r and r + 1, so the strip
                    // needs twice c_gridSize entries. Neighbouring strips compute their shared row
                    // identically and leave no gap.
                    strip[2 * c] = vertex(r, c);
                    strip[2 * c + 1] = vertex(r + 1, c);
                }
                renderer(spRenderPrimitive_TriangleStrip, strip, c_stripVertices);
            }
        }
    }
    // The renderer's scope has closed by now, so depth writing is reset only after the last layer
    // is drawn.
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    if (profiler != nullptr)
        profiler->EndExecution(logKey);
}
