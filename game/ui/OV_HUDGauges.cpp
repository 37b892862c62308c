// The gauges of the 2D HUD: the player's health with portrait and lives, the boss's health, the
// weapon charge and the weapon level pips. Each is a framed strip of which as many vertices are drawn
// as the value asks for.
#include "game/ui/OV_HUDElements2D.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/player/OV_PlayerCreature.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Immediate.h"

#include <cmath>

namespace
{

// The factor 0.341 is the texture span 0.841 - 0.5 that RenderFrame uses, and 0.318 in the height
// is 1.0 - 0.682. Changing those texture coordinates without these sizes stretches the frame.
constexpr float c_frameWidth = 34.918f;  // 0.8 x 128 x 0.341
constexpr float c_frameHeight = 40.704f; // 128 x 0.318
constexpr uint32_t c_frameColour = 0xFF0F99FFu;
constexpr uint32_t c_bossFrameColour = 0xFF4CBFFFu;
constexpr float c_pipFrameWidth = 34.304f;  // 0.8 x 128 x 0.335
constexpr float c_pipFrameHeight = 40.064f; // 128 x 0.313

// current / maximum held to 0..1; a maximum of 0 or less gives 0.
float Fraction(float current, float maximum)
{
    // Written as a negated comparison so that a maximum that is not a number also gives 0.
    if (!(maximum > 0.0f))
        return 0.0f;
    const float value = current / maximum;
    // For example 150 of 100 gives 1.5 and is held to 1, and -20 of 100 is held to 0.
    return value > 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f);
}

// One counter for the whole program, not one per HUD object. RenderWeaponPowerLevel advances it,
// and the two accessors below read and replace it.
float s_powerLevelBleepTime = 0.0f;

} // namespace

float ovHUDElements2D::GetPowerLevelBleepTime()
{
    return s_powerLevelBleepTime;
}

void ovHUDElements2D::SetPowerLevelBleepTime(float value)
{
    s_powerLevelBleepTime = value;
}

// Lays out a triangle strip as pairs of one inner and one outer vertex, one pair per angle step.
// Since RenderStrip draws a leading part of the array, the gauge fills from startDegrees in the
// direction of stepDegrees. The anchor is stored and does not affect the vertices.
void ovHUDGaugeArc::Build(const mlVector2D& centre, const mlVector2D& anchor, float startDegrees, float stepDegrees,
                          const spColor& colour, bool fadeGreen)
{
    m_anchor = anchor;
    m_colour = colour;
    spColor working = colour;
    for (int k = 0; k < c_vertexCount / 2; ++k)
    {
        const float theta = (startDegrees + stepDegrees * static_cast<float>(k)) * 0.0174533f;
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        for (int outer = 0; outer < 2; ++outer)
        {
            const float a = outer != 0 ? 34.56f : 24.32f;
            const float b = outer != 0 ? 40.448f : 35.968f;
            // Polar form of an ellipse with b as the horizontal and a as the vertical radius: at 0
            // degrees the outer edge gives r = 40.448, at 90 degrees 34.56. The inner edge gives
            // 35.968 and 24.32, so the band is 4.48 thick at the side and 10.24 at the top.
            const float r = a * b / std::sqrt((a * c) * (a * c) + (b * s) * (b * s));
            spPrimitiveVertex& v = m_vertices[2 * k + outer];
            v.x = centre.x + 0.8f * r * c;
            v.y = centre.y + r * s;
            v.z = 0.0f;
            v.colour = spColorToPacked(working);
            v.u = 0.0f;
            v.v = 0.0f;
            // The step comes after the outer vertex is stored, so both vertices of a pair share
            // one colour. Pair k has lost k/70 of green, held at 0.
            if (outer != 0 && fadeGreen)
            {
                working.g -= 1.0f / 70.0f;
                if (working.g < 0.0f)
                    working.g = 0.0f;
            }
        }
    }
}

// Draws one stored half twice, on either side of y, with t reversed so that both halves meet at t
// = 1. Mirroring swaps only the s coordinates.
void ovHUDElements2D::RenderFrame(float x, float y, const uint32_t& colour, bool mirrored) const
{
    const float left = mirrored ? 0.5f : 0.841f;
    const float right = mirrored ? 0.841f : 0.5f;
    RenderImageWithColor(x, y, x + c_frameWidth, y + c_frameHeight, colour, left, 1.0f, right, 0.682f);
    RenderImageWithColor(x, y - c_frameHeight, x + c_frameWidth, y, colour, left, 0.682f, right, 1.0f);
}

void ovHUDElements2D::RenderStrip(const ovHUDGaugeArc& arc, float value) const
{
    value = value > 1.0f ? 1.0f : value;
    // Truncates, so the last vertex appears only at a full value. The count may be odd, as each
    // further vertex of a strip adds one triangle.
    const int n = static_cast<int>(static_cast<float>(ovHUDGaugeArc::c_vertexCount) * value);
    // Fewer than three vertices make no triangle, so a very small positive value draws nothing.
    if (!(value > 0.0f) || n < 3)
        return;
    const ovPrimitiveRenderer renderer(m_gaugeBlock);
    renderer(spRenderPrimitive_PretransformedStrip, arc.m_vertices, n);
}

void ovHUDElements2D::RenderHealthBarPlayer()
{
    const float y0 = m_screenHeight - 60.0f;
    spImmediate::SetTexture(m_texHud);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    RenderFrame(36.3f, y0, c_frameColour, false);
    RenderStrip(m_playerHealthArc, Fraction(m_player->GetCurrentHealth(), m_player->GetMaxHealth()));

    spRenderDeviceBase* device = spImmediate::GetDevice();
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    device->SetTexture(0, m_texHud);
    // The backing turns opaque red while the current health is below the previous one, and is a
    // half transparent blue otherwise.
    const uint32_t damage = m_playerHealth < m_playerHealthPrevious ? 0xFFFF0000u : 0x7F1C48A8u;
    // The backing goes first and the white-tinted portrait over it in the same rectangle. Its size
    // follows from the texture span: 0.8 x 128 x 0.25 = 25.6 wide and 128 x 0.38 = 48.64 high.
    RenderImageWithColor(76.3f, y0 - 26.0f, 101.9f, y0 + 22.64f, damage, 0.0f, 1.0f, 0.25f, 0.62f);
    const uint32_t white = 0xFFFFFFFFu;
    RenderImageWithColor(76.3f, y0 - 26.0f, 101.9f, y0 + 22.64f, white, 0.25f, 1.0f, 0.5f, 0.62f);

    const int32_t player = m_player->GetRegistration().m_metaGamePlayer;
    // The player index is checked against the record count before the lives are read; in all other
    // cases the text is X0.
    const bool counted = ovMetaGameTransientData::GetMode() != 0 && ovMetaGameTransientData::IsStarted() &&
                         player >= 0 && player < ovMetaGameTransientData::GetPlayerRecordCount();
    Print(50.0f, m_screenHeight - 66.0f, 0.55f, "X%d", counted ? ovMetaGameTransientData::GetPlayerLives(player) : 0);
}

void ovHUDElements2D::RenderHealthBarBoss()
{
    if (m_boss == nullptr)
        return;
    spImmediate::SetTexture(m_texHud);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    // The frame takes its x from the anchor given to Build, so m_bossHealthArc must be built
    // before this is drawn.
    const float x = m_bossHealthArc.m_anchor.x;
    RenderFrame(x, 60.0f + 328.1f, c_bossFrameColour, true);
    RenderStrip(m_bossHealthArc, Fraction(m_boss->GetCurrentHealth(), m_boss->GetMaxHealth()));
}

void ovHUDElements2D::RenderZidoderChargeLevel()
{
    const mlVector2D& anchor = m_slotPositions[5];
    spImmediate::SetTexture(m_texHud);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    RenderFrame(anchor.x - 25.0f - c_frameWidth, anchor.y, c_frameColour, false);
    // Only the lower end is held here, since RenderStrip holds the upper end to 1.
    RenderStrip(m_chargeArc, m_powerLevel < 0.0f ? 0.0f : m_powerLevel);
}

void ovHUDElements2D::RenderWeaponPowerLevel()
{
    const float x = m_slotPositions[5].x;
    const float y = m_slotPositions[5].y;
    spImmediate::SetTexture(m_texHud);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    RenderImageWithColor(x + 25.0f, y, x + 25.0f + c_pipFrameWidth, y + c_pipFrameHeight, c_frameColour, 0.835f, 0.68f,
                         0.5f, 0.367f);
    RenderImageWithColor(x + 25.0f, y - c_pipFrameHeight, x + 25.0f + c_pipFrameWidth, y, c_frameColour, 0.835f,
                         0.367f, 0.5f, 0.68f);
    // The frame is already drawn at this point. Without a weapon the pips are left out and the
    // blink counter stands still.
    if (m_currentWeaponType == -1)
        return;
    if (!ovGame::IsPaused())
    {
        // A fixed step per unpaused call, not per second, so the blink depends on the frame rate.
        s_powerLevelBleepTime += 0.5f;
        if (s_powerLevelBleepTime > 1e8f)
            s_powerLevelBleepTime = 0.0f;
    }
    const spColor base(1.0f, 1.0f, 0.0f, 0.5f);
    // A counter of 0 gives base and 1 gives spColorRed; higher values run on past red along the
    // same line.
    const uint32_t colour = spColorToPacked(base + s_powerLevelBleepTime * (spColorRed - base));

    struct Pip
    {
        float dx, dy, s0, t0, s1, t1;
    };
    // Offsets from slot position 5, then texture corners. Pips 3, 4 and 5 reuse the images of 2, 1
    // and 0 with t reversed.
    static const Pip c_pips[6] = {
        {31.4f, -34.1f, 0.953f, 0.39f, 0.835f, 0.478f}, {39.9f, -27.1f, 0.963f, 0.486f, 0.835f, 0.578f},
        {49.1f, -14.4f, 0.966f, 0.58f, 0.882f, 0.674f}, {49.5f, 1.9f, 0.966f, 0.674f, 0.882f, 0.58f},
        {40.4f, 15.5f, 0.963f, 0.578f, 0.835f, 0.486f}, {31.7f, 22.9f, 0.953f, 0.478f, 0.835f, 0.39f},
    };
    const int32_t level = m_player->GetInventory().GetWeaponTraits().m_level;
    // Keeps the index inside c_pips.
    if (level < 0 || level > 5)
        return;
    // The level is zero-based: level 2 draws pips 2, 1 and 0.
    for (int32_t pip = level; pip >= 0; --pip)
    {
        const Pip& p = c_pips[pip];
        // Pip 0 spans 0.118 by 0.088 of the texture, which gives about 12.1 by 11.3 units.
        const float w = 0.8f * 128.0f * std::fabs(p.s1 - p.s0);
        const float h = 128.0f * std::fabs(p.t1 - p.t0);
        RenderImageWithColor(x + p.dx, y + p.dy, x + p.dx + w, y + p.dy + h, colour, p.s0, p.t0, p.s1, p.t1);
    }
}
