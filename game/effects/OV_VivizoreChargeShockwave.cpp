/*
 * Animates four nested rings purely as a function of age: each Update advances the age and
 * recomputes tilt, band width, radius, texture offset and colour from the constant table, so no
 * ring state accumulates between steps. The constructor only fixes the layout that the inherited
 * ring code uses.
 */
#include "game/effects/OV_VivizoreChargeShockwave.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateBlockArchive.h"

namespace
{

// Degrees to radians, pi / 180.
constexpr float c_ringDegrees = 0.017453292f;

// Per ring: tilt at the start and its growth (degrees), band factor, radius growth, texture scroll.
struct RingRow
{
    float tilt;
    float tiltGrowth;
    float band;
    float radiusGrowth;
    float scroll;
};
constexpr RingRow c_rings[4] = {
    {5.0f, 35.0f, 15.0f, 0.9f, 1.5f},
    {30.0f, 40.0f, 12.5f, 0.9f, -0.75f},
    {50.0f, 30.0f, 10.0f, 1.9f, 0.75f},
    {70.0f, 15.0f, 7.5f, 5.9f, -1.5f},
};

} // namespace

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovVivizoreChargeShockwave, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("standingshockwave"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)

ovVivizoreChargeShockwave::ovVivizoreChargeShockwave()
{
    m_ringCount = 4;
    m_segments = 20;
    m_textureRepeat = mlVector2D(3.0f, 1.0f);
    m_renderStateBlock = s_stateBlock;
}

ovScheduledObject* ovVivizoreChargeShockwave::CreationMethod()
{
    return new ovVivizoreChargeShockwave;
}

void ovVivizoreChargeShockwave::Update()
{
    m_age += ovGame::GetStepTime();
    if (m_age > c_life)
        End();
    const float e = m_age;
    const float f = e / c_life;
    // Alpha falls from 102 to 0; at age 0.375 it is 51, giving the word 0x332FFF2F. The code below
    // End still runs on the final step, where the fade is negative, and converting a negative
    // float to unsigned would be undefined, hence the clamp.
    const float fade = 255.0f * 0.4f * (1.0f - e / c_life);
    const uint32_t colour = static_cast<uint32_t>(fade > 0.0f ? fade : 0.0f) << 24 | 0x002FFF2Fu;
    for (int i = 0; i < 4; ++i)
    {
        const RingRow& row = c_rings[i];
        m_tilt[i] = (row.tilt + row.tiltGrowth * f) * c_ringDegrees;
        m_bandWidth[i] = 0.15f * row.band * f;
        // Radius and scroll use the age in seconds, while tilt and band use the fraction of life:
        // the last ring reaches 0.1 + 5.9 * 0.75 = 4.525.
        m_radius[i] = 0.1f + row.radiusGrowth * e;
        m_textureOffset[i] = mlVector2D(row.scroll * e, 0.0f);
        m_colour[i] = colour;
    }
}
