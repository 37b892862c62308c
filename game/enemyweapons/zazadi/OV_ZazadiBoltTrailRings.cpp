/*
 * Animates a nest of cones that follows a moving owner. Begin places them and restarts the clock,
 * the owner then reports its position and direction as it flies, and Update derives the scrolling
 * and the fade from the time since Begin. Objects are reused, so Begin has to reset the clock and
 * scale of the previous use.
 */
#include "game/enemyweapons/zazadi/OV_ZazadiBoltTrailRings.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/zazadi/OV_ZazadiImpactEffects.h"

namespace
{

constexpr float c_innerRadius = 0.1f;
constexpr float c_flare[ovZazadiBoltTrailRings::c_rings] = {
    1.0471976f, 0.87266463f, 0.6981317f, 0.5235988f, 0.43633232f, 0.34906584f, 0.2617994f, 0.17453292f};
constexpr float c_scroll[ovZazadiBoltTrailRings::c_rings] = {1.5f, 1.4f, 1.3f,  1.6f,
                                                             1.5f, 1.7f, 1.55f, 1.45f};
constexpr float c_fadeIn = 0.5f;
constexpr float c_alpha = 76.5f;

} // namespace

ovZazadiBoltTrailRings::ovZazadiBoltTrailRings() : m_ownBlock(ovZazadiSpriteBlock("zazadiboltimpactrings"))
{
    // The inherited pointer only borrows the block; m_ownBlock owns it.
    m_renderStateBlock = m_ownBlock.get();
    m_ringCount = c_rings;
    m_segments = 12;
    for (float& radius : m_radius)
        radius = c_innerRadius;
}

ovZazadiBoltTrailRings::~ovZazadiBoltTrailRings() = default;

ovScheduledObject* ovZazadiBoltTrailRings::CreationMethod()
{
    return new ovZazadiBoltTrailRings;
}

void ovZazadiBoltTrailRings::Begin(const mlVector3D& position, const mlVector3D& direction, float scale)
{
    ovConcentricRings::Begin(position, -direction);
    m_time = 0.0f;
    m_scale = scale;
    m_textureRepeat.x = 1.0f;
    for (int k = 0; k < m_ringCount; ++k)
        m_radius[k] = c_innerRadius * scale;
}

void ovZazadiBoltTrailRings::SetAttachedObjectPosition(const mlVector3D& position,
                                                       const mlVector3D& direction)
{
    m_centre = position;
    // Negated as in Begin; if the two differed, the cones would flip at the first report.
    m_normal = -direction;
}

void ovZazadiBoltTrailRings::Update()
{
    m_time += ovGame::GetStepTime();
    // At 0.25 s the alpha is 38.25, cut to 38; from 0.5 s on it stays at 76.
    const uint32_t alpha = m_time < c_fadeIn ? static_cast<uint32_t>(c_alpha * (m_time / c_fadeIn))
                                             : static_cast<uint32_t>(c_alpha);
    for (int k = 0; k < c_rings; ++k)
    {
        m_tilt[k] = c_flare[k];
        // Bands widen as the flare narrows: at scale 0.3 they run from 0.3 to 2.4.
        m_bandWidth[k] = static_cast<float>(k + 1) * m_scale;
        m_textureOffset[k].x = m_time * c_scroll[k];
        m_colour[k] = (alpha & 0xFFu) << 24 | 0x00FFFFFFu;
    }
}
