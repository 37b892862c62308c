/*
 * Builds screen-facing triangle strips from a centre, an angle and the camera's two axes, and
 * draws a burst with them: random streaks first, then a disc over their shared centre. The two
 * strip builders only fill the caller's array, so the caller must size it (4 and 34 vertices) and
 * issue the draw itself. Nothing is kept between calls; each streak takes three new random
 * numbers.
 */
#include "game/enemyweapons/zazadi/OV_DrawRandomFlare.h"

#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/SP_ColorPacked.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int c_flareStreakCount = 64;
constexpr float c_flareTwoPi = 6.2831853f;
// Radians, about 5.4 degrees to either side; 64 streaks of 10.8 degrees add up to nearly two full
// turns, so they overlap.
constexpr float c_flareStreakHalfAngle = 0.0942478f;
constexpr float c_flareCoreFraction = 0.025f;
constexpr int c_flareDiscSegments = 16;

mlVector3D FlareScreenDirection(float angle, const mlVector3D& right, const mlVector3D& up)
{
    return right * std::cos(angle) + up * std::sin(angle);
}

} // namespace

void ovScreenStreakStrip(spPrimitiveVertex* strip, const mlVector3D& centre, float angle, float halfWidth,
                         float outer, float inner, uint32_t colour, const mlVector3D& right,
                         const mlVector3D& up)
{
    const mlVector3D o1 = centre + FlareScreenDirection(angle - halfWidth, right, up) * outer;
    const mlVector3D o2 = centre + FlareScreenDirection(angle + halfWidth, right, up) * outer;
    // Both outer corners move inwards by this one vector, so the strip keeps its width of 2 ×
    // outer × sin(halfWidth) over its whole length. With inner equal to outer it ends astride the
    // centre.
    const mlVector3D inward = FlareScreenDirection(angle, right, up) * inner;
    strip[0] = ovPrimitiveVertex(o1 - inward, colour, 0.0f, 1.0f);
    strip[1] = ovPrimitiveVertex(o1, colour, 0.0f, 0.0f);
    strip[2] = ovPrimitiveVertex(o2 - inward, colour, 1.0f, 1.0f);
    strip[3] = ovPrimitiveVertex(o2, colour, 1.0f, 0.0f);
}

void ovScreenDiscStrip(spPrimitiveVertex* strip, const mlVector3D& centre, float radius, uint32_t colour,
                       const mlVector3D& right, const mlVector3D& up)
{
    for (int i = 0; i <= c_flareDiscSegments; ++i)
    {
        // The modulo turns the last step, 16, back into angle 0, so the closing pair equals the
        // first exactly and rounding opens no gap in the rim.
        const float angle = c_flareTwoPi * static_cast<float>(i % c_flareDiscSegments) /
                            static_cast<float>(c_flareDiscSegments);
        strip[2 * i] = ovPrimitiveVertex(centre + FlareScreenDirection(angle, right, up) * radius, colour);
        strip[2 * i + 1] = ovPrimitiveVertex(centre, colour);
    }
}

void ovDrawRandomFlare(const mlVector3D& position, float size, const spColor& colour,
                       const ovGenericInterfaceReduced_RenderStateBlock* block)
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlVector3D& right = info->GetCameraLeft();
    const mlVector3D& up = info->GetCameraUp();
    const uint32_t packed = spColorToPacked(colour);
    const float alpha = static_cast<float>(packed >> 24);
    {
        const ovPrimitiveRenderer renderer(block);
        for (int i = 0; i < c_flareStreakCount; ++i)
        {
            const float angle = c_flareTwoPi * ovZazadiRandomUnit();
            const float length = 0.75f + 0.25f * ovZazadiRandomUnit();
            const float fade = 0.25f + 0.75f * ovZazadiRandomUnit();
            // Size 7.5 with length 0.75 gives 0.1875 + 0.75 × 7.3125, about 5.67; length 1 gives
            // the full 7.5.
            const float outer = c_flareCoreFraction * size + length * (size - c_flareCoreFraction * size);
            // Fades the alpha byte alone: 255 at fade 0.25 truncates to 63.
            const uint32_t streakColour =
                (packed & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha * fade) & 0xFFu) << 24;
            spPrimitiveVertex strip[4];
            ovScreenStreakStrip(strip, position, angle, c_flareStreakHalfAngle, outer, outer, streakColour,
                                right, up);
            renderer(spRenderPrimitive_TriangleStrip, strip, 4);
        }
    }
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetTexture(0, nullptr);
    const ovPrimitiveRenderer renderer;
    // 0.25 becomes 0.375; from two thirds upwards the cap holds it at 1.
    const float coreAlpha = std::min(1.5f * colour.a, 1.0f);
    const uint32_t coreColour = spColorToPacked(spColor(colour.r, colour.g, colour.b, coreAlpha));
    spPrimitiveVertex disc[2 * c_flareDiscSegments + 2];
    ovScreenDiscStrip(disc, position, 1.05f * c_flareCoreFraction * size, coreColour, right, up);
    renderer(spRenderPrimitive_TriangleStrip, disc, 2 * c_flareDiscSegments + 2);
}
