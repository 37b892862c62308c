/*
 * Animates four concentric texture bands for a short-lived impact, recomputing their widths,
 * texture slides and shared fading colour from the age at each update. The constructor sets what
 * stays fixed, and the effect ends itself once its duration has passed.
 */
#include "game/effects/OV_PlasmaImpact.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"

#include <cmath>

namespace
{

constexpr int c_rings = 4;
constexpr float c_ringRadius = 0.35f;
constexpr float c_tilts[c_rings] = {0.08726646f, 0.5235988f, 0.8726646f, 1.2217305f};
constexpr float c_bands[c_rings] = {15.0f, 12.5f, 10.0f, 7.5f};
// Neighbouring rings have opposite signs, so their textures slide in opposite directions.
constexpr float c_slides[c_rings] = {0.5f, -0.25f, 0.25f, -0.5f};

} // namespace

ovPlasmaImpact::ovPlasmaImpact()
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture("plasmaimpact"), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true,
                       false);
    m_ownBlock.reset(builder.Build());
    // The drawing pointer borrows the block that m_ownBlock owns.
    m_renderStateBlock = m_ownBlock.get();
    m_ringCount = c_rings;
    m_segments = 10;
    m_textureRepeat = mlVector2D(1.0f, 1.0f);
    for (int r = 0; r < c_rings; ++r)
        m_radius[r] = c_ringRadius;
}

ovPlasmaImpact::~ovPlasmaImpact() = default;

ovScheduledObject* ovPlasmaImpact::CreationMethod()
{
    return new ovPlasmaImpact;
}

void ovPlasmaImpact::Update()
{
    m_age += ovGame::GetStepTime();
    if (m_age > c_duration)
        End();
    // The fourth root makes the bands widen quickly and then level off: after a sixteenth of the
    // duration g is already 0.5, and ring 0's band is 0.15 x 0.5 x 15 = 1.125.
    const float g = std::sqrt(std::sqrt(m_age / c_duration));
    // Starts at 102 and falls linearly, reaching 51 at half the duration.
    const uint32_t alpha =
        static_cast<uint32_t>(static_cast<int32_t>(255.0f * 0.4f * (1.0f - m_age / c_duration))) & 0xFFu;
    for (int r = 0; r < c_rings; ++r)
    {
        m_tilt[r] = c_tilts[r];
        m_bandWidth[r] = 0.15f * g * c_bands[r];
        m_textureOffset[r] = mlVector2D(c_slides[r] * m_age, 0.0f);
        m_colour[r] = alpha << 24 | 0xFFFFFFu;
    }
}
