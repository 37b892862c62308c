#include "game/player/OV_ScreenFlash.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/ML_Scalar.h"
#include "support/UT_Noise.h"

#include <cmath>
#include <cstring>

namespace
{

// Below this alpha a flash draws nothing.
constexpr float c_flashAlphaThreshold = 1.0f / 256.0f;
// The noise map's cell step in noise space.
constexpr float c_flashNoiseStep = 18.0f / 64.0f;
constexpr float c_flashScrollStep = 0.03f;
// Screen pixels to texture coordinates, per display width.
constexpr float c_flashTextureRepeat = 8.0f;

ovGenericInterfaceReduced_RenderStateBlock* FlashBlock(spTexture* texture)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, spPixelBlendMode_Alpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, false, false);
    return builder.Build();
}

uint32_t ColourByte(float component)
{
    return static_cast<uint32_t>(static_cast<int32_t>(component * 255.0f)) & 0xFFu;
}

} // namespace

// The flash.

ovScreenFlash::ovScreenFlash()
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

uint32_t ovScreenFlash::PackColor(const spColor& colour)
{
    return ColourByte(colour.a) << 24 | ColourByte(colour.r) << 16 | ColourByte(colour.g) << 8 | ColourByte(colour.b);
}

void ovScreenFlash::Update()
{
    m_elapsed += ovGame::GetStepTime();
}

void ovScreenFlash::Reset() {}

void ovScreenFlash::StartFlash(const spColor& target, float rise, float fall)
{
    m_startColor = CurrentFlashColor();
    m_targetColor = target;
    m_rise = rise;
    m_fall = fall;
    m_elapsed = 0.0f;
}

spColor ovScreenFlash::CurrentFlashColor() const
{
    if (m_rise != 0.0f && m_elapsed <= m_rise)
    {
        const float t = m_elapsed / m_rise;
        return m_startColor + t * (m_targetColor - m_startColor);
    }
    // A flash of no length has no colour (its fall would divide 0 by 0).
    if (IsRunning() && m_fall > 0.0f)
    {
        const float d = m_elapsed - m_rise;
        const float k = 1.0f - std::pow(1.0f - d / m_fall, 1.5f);
        return spColor(m_targetColor.r, m_targetColor.g, m_targetColor.b, m_targetColor.a * (1.0f - k));
    }
    return spColor(0.0f, 0.0f, 0.0f, 0.0f);
}

void ovScreenFlash::Render()
{
    utRunTimed(utExecution_ScreenFlashRender, [this] {
        spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
        if (!IsRunning() || device == nullptr)
            return;
        const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
        // Without a display mode there is no screen to cover.
        if (mode.m_width <= 0 || mode.m_height <= 0)
            return;
        const spColor colour = CurrentFlashColor();
        if (!(colour.a >= c_flashAlphaThreshold))
            return;
        device->SetRenderState(spRenderState_StateBlockMode, 0);
        device->SetTexture(0, nullptr);
        if (m_currentBlock != nullptr)
            m_currentBlock->Apply();
        RenderScreenFlash(mlVector2D(0.0f, 0.0f),
                          mlVector2D(static_cast<float>(mode.m_width), static_cast<float>(mode.m_height)), colour);
        if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
            environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    });
}

void ovScreenFlash::RenderScreenFlash(const mlVector2D& topLeft, const mlVector2D& bottomRight, const spColor& colour)
{
    spScreenVertex a;
    a.x = topLeft.x;
    a.y = topLeft.y;
    a.colour = PackColor(colour);
    spScreenVertex b = a;
    b.x = bottomRight.x;
    b.y = bottomRight.y;
    spImmediate::RenderRect(a, b);
}

// The pick-up flash.

ovPickupScreenFlash::ovPickupScreenFlash() : m_block(FlashBlock(nullptr))
{
    m_currentBlock = m_block;
}

ovPickupScreenFlash::~ovPickupScreenFlash()
{
    delete m_block;
}

spColor ovPickupScreenFlash::WeaponColor(int32_t type)
{
    switch (type)
    {
    case 0:
        return spColor(0.216f, 0.137f, 1.0f, 0.5f);
    case 1:
        return spColor(0.843f, 0.137f, 1.0f, 0.5f);
    case 2:
    case 4:
        return spColor(1.0f, 1.0f, 1.0f, 0.5f);
    case 3:
        return spColor(1.0f, 0.059f, 0.627f, 0.5f);
    case 5:
        return spColor(1.0f, 0.51f, 0.059f, 0.5f);
    default:
        return spColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

spColor ovPickupScreenFlash::PickupColor(const ovCreatureBase* pickup)
{
    if (pickup != nullptr && *pickup->GetTypeInfo() == ovPickupHealth::c_typeInfo)
        return spColor(0.0f, 1.0f, 0.0f, 0.5f);
    if (pickup != nullptr && *pickup->GetTypeInfo() == ovPickupWeapon::c_typeInfo)
        return WeaponColor(static_cast<const ovPickupWeapon*>(pickup)->GetType());
    return spColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void ovPickupScreenFlash::FlashNow(const ovCreatureBase* pickup)
{
    StartFlash(PickupColor(pickup), c_riseTime, c_fallTime);
}

// The damage flash.

ovPlayerDamageScreenFlash::ovPlayerDamageScreenFlash()
    : m_noiseOrigin(0.0f, 0.0f, 0.0f), m_textureScroll(0.0f, 0.0f), m_strip(new spPrimitiveVertex[c_stripVertexCount])
{
    spTexture* clouds = nullptr;
    if (const ovTextureSource* source = ovTextureSource::GetInstance())
        clouds = source->GetTexture(ovTexture_SubtleClouds);
    m_texturedBlock = FlashBlock(clouds);
    m_plainBlock = FlashBlock(nullptr);
    m_currentBlock = m_texturedBlock;
    Reset();
}

ovPlayerDamageScreenFlash::~ovPlayerDamageScreenFlash()
{
    delete m_texturedBlock;
    delete m_plainBlock;
    delete[] m_strip;
}

void ovPlayerDamageScreenFlash::FlashNow(float strength)
{
    const bool wasRunning = IsRunning();
    m_startColor = CurrentFlashColor();
    m_targetColor = spColor(1.0f, 0.0f, 0.0f, 0.15f + 0.25f * strength);
    m_rise = 0.0f;
    m_fall = 0.4f + 0.2f * strength;
    m_elapsed = 0.0f;
    m_strength = strength;
    if (!wasRunning)
        m_currentBlock = strength > c_plainBlockStrength ? m_plainBlock : m_texturedBlock;
}

void ovPlayerDamageScreenFlash::Reset()
{
    for (int r = 0; r < c_fieldSize; ++r)
        for (int c = 0; c < c_fieldSize; ++c)
        {
            const bool border = r == 0 || c == 0 || r == c_fieldSize - 1 || c == c_fieldSize - 1;
            m_field[r][c] = border ? c_fieldBorder : 0.0f;
        }
    std::memset(m_noiseMap, 0, sizeof m_noiseMap);
    m_noiseOrigin = mlVector3D(0.0f, 0.0f, 0.0f);
    m_textureScroll = mlVector2D(0.0f, 0.0f);
    m_strength = 0.0f;
}

void ovPlayerDamageScreenFlash::ScrollNoise()
{
    for (int r = 1; r < c_noiseSize; ++r)
        for (int c = 1; c < c_noiseSize; ++c)
            m_noiseMap[r - 1][c - 1] = m_noiseMap[r][c];

    const mlVector3D origin = m_noiseOrigin;
    m_noiseOrigin = mlVector3D(origin.x + c_flashNoiseStep, origin.y + c_flashNoiseStep, origin.z);
    const float gain = 1.65f + 0.55f * m_strength;
    const auto sample = [gain](float x, float y) {
        const float n = utNoise::GetNoiseInternalPS2({std::fabs(x), std::fabs(y), 0.0f, 0.0f}, utNoise::c_k2,
                                                     utNoise::c_k3);
        return 0.25f + (0.5f + 0.5f * n) * (gain - 0.25f);
    };
    constexpr int last = c_noiseSize - 1;
    const float lastStep = static_cast<float>(last) * c_flashNoiseStep;
    for (int r = 0; r < c_noiseSize; ++r)
        m_noiseMap[r][last] = sample(origin.x + lastStep, origin.y + static_cast<float>(r) * c_flashNoiseStep);
    for (int c = 0; c < c_noiseSize; ++c)
        m_noiseMap[last][c] = sample(origin.x + static_cast<float>(c) * c_flashNoiseStep, origin.y + lastStep);
}

void ovPlayerDamageScreenFlash::GrowField()
{
    float grown[c_fieldSize][c_fieldSize];
    for (int r = 1; r < c_fieldSize - 1; ++r)
        for (int c = 1; c < c_fieldSize - 1; ++c)
        {
            const float diagonals =
                m_field[r - 1][c - 1] + m_field[r - 1][c + 1] + m_field[r + 1][c - 1] + m_field[r + 1][c + 1];
            const float value = 0.2f * m_noiseMap[2 * r][2 * c] * (diagonals + 0.5f * m_field[r][c]);
            // Left alone the field grows without bound; from 7.5 on it draws at full alpha anyway.
            grown[r][c] = value < c_fieldBorder ? value : c_fieldBorder;
        }
    for (int r = 1; r < c_fieldSize - 1; ++r)
        for (int c = 1; c < c_fieldSize - 1; ++c)
            m_field[r][c] = grown[r][c];
}

void ovPlayerDamageScreenFlash::Update()
{
    utRunTimed(utExecution_DamageScreenFlashUpdate, [this] {
        m_elapsed += ovGame::GetStepTime();
        if (!IsRunning())
            return;
        ScrollNoise();
        GrowField();
        m_textureScroll.x += c_flashScrollStep;
        m_textureScroll.y += c_flashScrollStep;
        m_textureScroll.x -= std::floor(m_textureScroll.x);
        m_textureScroll.y -= std::floor(m_textureScroll.y);
    });
}

void ovPlayerDamageScreenFlash::RenderScreenFlash(const mlVector2D& topLeft, const mlVector2D& bottomRight,
                                                  const spColor& colour)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    const float width = static_cast<float>(device->GetDisplayModeInfo(-1).m_width);
    if (!(width > 0.0f))
        return;
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthTest, false);
    const uint32_t rgb = PackColor(spColor(colour.r, colour.g, colour.b, 0.0f));
    const float textureScale = c_flashTextureRepeat / width;
    const float cells = static_cast<float>(c_fieldSize - 1);
    const ovPrimitiveRenderer draw;
    for (int row = 0; row < c_fieldSize - 1; ++row)
    {
        int k = 0;
        for (int column = 0; column < c_fieldSize; ++column)
            for (int r = row; r <= row + 1; ++r)
            {
                spPrimitiveVertex& v = m_strip[k++];
                v.x = topLeft.x + (bottomRight.x - topLeft.x) * static_cast<float>(column) / cells;
                v.y = topLeft.y + (bottomRight.y - topLeft.y) * static_cast<float>(r) / cells;
                v.z = 0.0f;
                const float weight = mlClamp(m_field[r][column] * (2.0f / 15.0f), 0.25f, 1.0f);
                v.colour = rgb | ColourByte(colour.a * weight) << 24;
                v.u = v.x * textureScale + m_textureScroll.x;
                v.v = v.y * textureScale + m_textureScroll.y;
            }
        draw(spRenderPrimitive_PretransformedStrip, m_strip, k);
    }
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
}
