/*
 * Draws a short-lived column of light as upright quads that share one axis. Begin starts the
 * pooled object, Update ages it by the game's step time and ends it, and Render rebuilds the
 * vertices from the current age in a local array, so only the age changes from frame to frame. The
 * static BuildBlades and DrawBlades read no object state, so the same shape can be drawn without a
 * running flash.
 */
#include "game/effects/OV_GlowingCylinderFlash.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateManager.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// The colour with its alpha byte scaled by f, truncated.
uint32_t ScaleAlpha(uint32_t colour, float f)
{
    // At half the duration f is 0.75, so the default axis alpha 0x59 (89) becomes 66.75 and is cut
    // to 66.
    const auto alpha =
        static_cast<uint32_t>(static_cast<int32_t>(f * static_cast<float>(colour >> 24))) & 0xFFu;
    return alpha << 24 | (colour & 0x00FFFFFFu);
}

} // namespace

ovScheduledObject* ovGlowingCylinderFlash::CreationMethod()
{
    return new ovGlowingCylinderFlash;
}

void ovGlowingCylinderFlash::Begin(const mlVector3D& position, float radius, float duration,
                                   uint32_t axisColour, uint32_t rimColour)
{
    ovScheduledObject::Begin();
    m_centre = position;
    m_age = 0.0f;
    m_radius = radius;
    m_duration = duration;
    m_axisColour = axisColour;
    m_rimColour = rimColour;
}

void ovGlowingCylinderFlash::Update()
{
    m_age += ovGame::GetStepTime();
    // Without a duration there is nothing to fade: over at once, even on a step of no time.
    if (m_age > m_duration || !(m_duration > 0.0f))
        End();
}

float ovGlowingCylinderFlash::Fade() const
{
    // The negated comparison also catches a NaN duration, and it keeps the division below from a
    // zero divisor.
    if (!(m_duration > 0.0f))
        return 0.0f;
    // Squaring the share of time holds the light early and drops it late: 0.94 is left at a
    // quarter of the duration, 0.44 at three quarters.
    const float x = m_age / m_duration;
    const float f = 1.0f - x * x;
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

void ovGlowingCylinderFlash::BuildBlades(spPrimitiveVertex* vertices) const
{
    const float f = Fade();
    BuildBlades(vertices, m_centre, m_radius, ScaleAlpha(m_axisColour, f), ScaleAlpha(m_rimColour, f));
}

void ovGlowingCylinderFlash::BuildBlades(spPrimitiveVertex* vertices, const mlVector3D& centre, float radius,
                                         uint32_t axis, uint32_t rim)
{
    const mlVector3D up(0.0f, 0.0f, c_height);
    for (int i = 0; i < c_bladeCount; ++i)
    {
        // The blades stand 24 degrees apart, starting with blade 0 along +x; the full turn is
        // never reached, as it would double blade 0.
        const float angle = c_mlTwoPi * static_cast<float>(i) / static_cast<float>(c_bladeCount);
        const mlVector3D rimOffset(radius * std::cos(angle), radius * std::sin(angle), 0.0f);
        spPrimitiveVertex* blade = vertices + 4 * i;
        blade[0] = ovPrimitiveVertex(centre + rimOffset, rim);
        blade[1] = ovPrimitiveVertex(centre, axis);
        blade[2] = ovPrimitiveVertex(centre + rimOffset + up, rim);
        blade[3] = ovPrimitiveVertex(centre + up, axis);
    }
}

void ovGlowingCylinderFlash::Render()
{
    spPrimitiveVertex vertices[c_vertexCount];
    BuildBlades(vertices);
    DrawBlades(vertices);
}

void ovGlowingCylinderFlash::DrawBlades(const spPrimitiveVertex* vertices)
{
    // The base state goes first, so that the blend mode and the depth write option set after it
    // stand.
    ovRenderStateManager::ApplyBaseState();
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AddAlpha);
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    {
        const ovPrimitiveRenderer draw;
        draw(spRenderPrimitive_QuadList, vertices, c_vertexCount);
        if (environment != nullptr)
            environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    }
}
