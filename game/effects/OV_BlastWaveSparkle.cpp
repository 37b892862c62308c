/*
 * Draws a ring that widens and fades over a set duration. Occur borrows a sparkle from the manager
 * and fills in its parameters, UpdateSparkle ends it when the time is up, and Render turns clock
 * over duration into a progress value from which BuildStrips computes fresh vertices. Nothing is
 * kept between frames but the parameters and the clock.
 */
#include "game/effects/OV_BlastWaveSparkle.h"

#include "game/effects/OV_SparkleManager.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "support/ML_Scalar.h"

#include <algorithm>

namespace
{

// Each spoke gives two vertices, and the first spoke is repeated to close the ring: 99 segments
// need 2 * 100 = 200.
constexpr int c_maxVertices = 2 * (ovBlastWaveSparkle::c_maxSegments + 1);

// The colour with its alpha byte scaled by the fraction.
uint32_t FadedColour(uint32_t colour, float fraction)
{
    // The product is cut to a whole number, so an alpha of 255 at fraction 0.5 becomes 127. The
    // fraction is expected between 0 and 1.
    const auto alpha = static_cast<uint32_t>(static_cast<float>(colour >> 24) * fraction);
    return (colour & 0x00FFFFFFu) | (alpha & 0xFFu) << 24;
}

} // namespace

ovBlastWaveSparkle::ovBlastWaveSparkle(ovSparkleManager* manager) : ovSparkleBase(manager) {}

ovBlastWaveSparkle* ovBlastWaveSparkle::Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                              ovGenericInterfaceReduced_RenderStateBlock* stateBlock,
                                              spSceneNode* parent, float startRadius, float endRadius,
                                              float startHeight, float endHeight, float duration,
                                              uint32_t innerColour, uint32_t outerColour, int32_t segments)
{
    ovSparkleManager* manager = ovSparkleManager::GetInstance();
    if (manager == nullptr)
        return nullptr;
    auto* sparkle = static_cast<ovBlastWaveSparkle*>(
        manager->RequestSparkle(SparkleType_BlastWaveSparkle, position, orientation, 1.0f, parent));
    if (sparkle == nullptr)
        return nullptr;
    // Every parameter is written on each call, because a lent sparkle may still hold those of an
    // earlier use. The state block is kept as a bare pointer and must stay valid for as long as
    // the ring is drawn.
    sparkle->m_stateBlock = stateBlock;
    sparkle->m_startRadius = startRadius;
    sparkle->m_endRadius = endRadius;
    sparkle->m_startHeight = startHeight;
    sparkle->m_endHeight = endHeight;
    sparkle->m_duration = duration;
    sparkle->m_innerColour = innerColour;
    sparkle->m_outerColour = outerColour;
    sparkle->m_segments = segments;
    sparkle->m_time = 0.0f;
    return sparkle;
}

void ovBlastWaveSparkle::UpdateSparkle(float dt)
{
    ovSparkleBase::UpdateSparkle(dt);
    if (!(m_time < m_duration))
        SetActive(false);
}

int ovBlastWaveSparkle::BuildStrips(float s, spPrimitiveVertex* band, spPrimitiveVertex* upper,
                                    spPrimitiveVertex* lower) const
{
    if (m_segments <= 0)
        return 0;
    // The clamp keeps the local arrays here and the caller's buffers of c_maxVertices from
    // overflowing.
    const int segments = std::min(m_segments, c_maxSegments);
    // The inner edge grows from 0 to the start radius while the outer one goes from the start to
    // the end radius. With radii 2 and 10, halfway gives 1 and 6.
    const float inner = m_startRadius * s;
    const float outer = m_startRadius + s * (m_endRadius - m_startRadius);
    const float height = m_startHeight + s * (m_endHeight - m_startHeight);
    const uint32_t innerColour = FadedColour(m_innerColour, 1.0f - s);
    const uint32_t outerColour = FadedColour(m_outerColour, 1.0f - s);
    const float step = c_mlPi / 180.0f * (360.0f / static_cast<float>(segments));

    float sines[c_maxSegments + 1];
    float cosines[c_maxSegments + 1];
    // The last pass comes back to the angle of the first, which closes the ring.
    for (int j = 0; j <= segments; ++j)
        mlSinCosFast(mlAngleNormalise(static_cast<float>(j) * step), sines[j], cosines[j]);

    const auto vertex = [](float x, float y, float z, uint32_t colour)
    { return spPrimitiveVertex{x, y, z, colour, 0.0f, 0.0f}; };
    for (int j = 0; j <= segments; ++j)
    {
        const float si = sines[j];
        const float co = cosines[j];
        // Inner and outer vertices alternate, as a triangle strip needs. Both walls reuse the
        // band's outer edge in position and colour, so the three strips meet without a seam.
        band[2 * j] = vertex(inner * si, inner * co, 0.0f, innerColour);
        band[2 * j + 1] = vertex(outer * si, outer * co, 0.0f, outerColour);
        upper[2 * j] = vertex(outer * si, outer * co, height, innerColour);
        upper[2 * j + 1] = vertex(outer * si, outer * co, 0.0f, outerColour);
        lower[2 * j] = vertex(outer * si, outer * co, -height, innerColour);
        lower[2 * j + 1] = vertex(outer * si, outer * co, 0.0f, outerColour);
    }
    return 2 * (segments + 1);
}

void ovBlastWaveSparkle::Render()
{
    if (m_updated == 0)
        return;
    // A duration of 0 or less has ended already: drawn as at its end.
    const float s = m_duration > 0.0f ? m_time / m_duration : 1.0f;
    spPrimitiveVertex band[c_maxVertices];
    spPrimitiveVertex upper[c_maxVertices];
    spPrimitiveVertex lower[c_maxVertices];
    const int count = BuildStrips(s, band, upper, lower);
    if (count > 0)
    {
        for (const spPrimitiveVertex* strip : {band, upper, lower})
        {
            const ovPrimitiveRenderer renderer(m_stateBlock);
            renderer(spRenderPrimitive_TriangleStrip, strip, count);
        }
    }
    // Reached even when no strip was built, so the two depth options go back to their regulated
    // values in that case too.
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}
