/*
 * Fills the per-ring table of the base class from the shockwave's age, so that radius, tilt,
 * colour, texture offset and band width all follow from one closing factor or the overall
 * progress. The constructor sets up what stays fixed, and Update rewrites the rest on each step.
 */
#include "game/effects/OV_MechBossBeginExplodeShockwave.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"

#include <algorithm>

namespace
{

constexpr float c_degrees = 0.017453292f;

} // namespace

ovMechBossBeginExplodeShockwave::ovMechBossBeginExplodeShockwave()
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture("shockblast"), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true,
                       false);
    m_ownBlock.reset(builder.Build());
    // The base member only borrows the block; m_ownBlock keeps it alive and frees it.
    m_renderStateBlock = m_ownBlock.get();
    m_ringCount = c_rings;
    m_segments = 32;
    m_textureRepeat = mlVector2D(1.0f, 1.0f);
}

ovMechBossBeginExplodeShockwave::~ovMechBossBeginExplodeShockwave() = default;

ovScheduledObject* ovMechBossBeginExplodeShockwave::CreationMethod()
{
    return new ovMechBossBeginExplodeShockwave;
}

void ovMechBossBeginExplodeShockwave::Update()
{
    m_age += ovGame::GetStepTime();
    if (m_age > c_duration)
        End();
    const float s = m_age / c_duration;
    for (int i = 0; i < c_rings; ++i)
    {
        // The rings close in one after the other, the last first.
        const float w = std::clamp(
            (1.0f - s - 0.75f * static_cast<float>(i) / static_cast<float>(c_rings)) / 0.25f, 0.0f, 1.0f);
        // Ring i closes while s runs from 0.75 - 0.125 * i to 1 - 0.125 * i: ring 5 from 0.375 s
        // to 1.125 s, ring 0 from 2.25 s to 3 s. Alpha is zero at w = 1 and w = 0, hiding rings
        // that wait or have finished.
        const float edge = 1.0f - 2.0f * w;
        m_radius[i] = 1.0f + 14.0f * w;
        m_tilt[i] = (5.0f + 75.0f * w) * c_degrees;
        m_colour[i] = (static_cast<uint32_t>(255.0f * (1.0f - edge * edge)) & 0xFFu) << 24 | 0xBF7FFFu;
        m_textureOffset[i] = mlVector2D(w, 0.0f);
        m_bandWidth[i] = 2.0f * (0.5f + 0.5f * s);
    }
}
