/*
 * Builds and draws fading bands of triangles whose shape is recomputed from the sparkle's clock at
 * each Render. Occur borrows a circle from the manager and fills in its parameters; UpdateSparkle
 * advances the clock and switches the sparkle off at its duration. Render has BuildStrip write
 * vertices into a stack buffer and hands them to the shared DrawStrip. The spawner has no geometry
 * of its own and calls the circle's Occur on a countdown, while the arc follows the same update
 * and draw path as the circle with its own BuildStrip.
 */
#include "game/effects/OV_GeometryCircleSparkle.h"

#include "game/effects/OV_SparkleManager.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <algorithm>

int32_t ovGeometryCircleSparkle::s_requestCount = 0;

namespace
{


// The colour with its alpha byte scaled by the fraction.
uint32_t FadedColour(uint32_t colour, float fraction)
{
    // The conversion drops the fraction: alpha 255 at 0.5 becomes 127. The lower 24 colour bits
    // pass through unchanged.
    const auto alpha = static_cast<uint32_t>(static_cast<float>(colour >> 24) * fraction);
    return (colour & 0x00FFFFFFu) | (alpha & 0xFFu) << 24;
}

// The life fraction; a duration of 0 or less has ended already.
float Progress(float time, float duration)
{
    return duration > 0.0f ? time / duration : 1.0f;
}

// An empty strip skips the draw call, but the renderer is still constructed with the block and
// both depth options are still reset.
void DrawStrip(const ovGenericInterfaceReduced_RenderStateBlock* block, const spPrimitiveVertex* vertices,
               int count)
{
    {
        const ovPrimitiveRenderer renderer(block);
        if (count > 0)
            renderer(spRenderPrimitive_TriangleStrip, vertices, count);
        if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        {
            environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
            environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
        }
    }
}

// Switches a timed kind off once its clock is no longer below its duration.
template <typename T>
void UpdateTimed(T& sparkle, float dt)
{
    // The qualified name bypasses virtual dispatch. A plain call would reach the override that
    // called this function and recurse without end.
    sparkle.ovSparkleBase::UpdateSparkle(dt);
    // Written as a negated "less than" so that a clock or duration that is not a number also ends
    // the sparkle.
    if (!(sparkle.GetTime() < sparkle.m_duration))
        sparkle.SetActive(false);
}

} // namespace

// ovGeometryCircleSparkle

ovGeometryCircleSparkle::ovGeometryCircleSparkle(ovSparkleManager* manager) : ovSparkleBase(manager) {}

ovGeometryCircleSparkle* ovGeometryCircleSparkle::Occur(
    const mlVector3D& position, const mlQuaternion& orientation, ovGenericInterfaceReduced_RenderStateBlock* stateBlock,
    spSceneNode* parent, float firstScaleX, float firstScaleY, float secondScaleX, float secondScaleY,
    float heightStart, float heightEnd, float duration, uint32_t firstColour, uint32_t secondColour, int32_t segments,
    const utCatmullRomSpline1D& profile, float textureRepeat, int32_t flags)
{
    // Counted before the manager is looked up, so a request that fails is included.
    ++s_requestCount;
    ovSparkleManager* manager = ovSparkleManager::GetInstance();
    if (manager == nullptr)
        return nullptr;
    // The cast is unchecked: it relies on the manager lending a ovGeometryCircleSparkle for this
    // type.
    auto* sparkle = static_cast<ovGeometryCircleSparkle*>(
        manager->RequestSparkle(SparkleType_GeometryCircleSparkle, position, orientation, 1.0f, parent));
    if (sparkle == nullptr)
        return nullptr;
    sparkle->m_stateBlock = stateBlock;
    sparkle->m_firstScaleX = firstScaleX;
    sparkle->m_firstScaleY = firstScaleY;
    sparkle->m_secondScaleX = secondScaleX;
    sparkle->m_secondScaleY = secondScaleY;
    sparkle->m_heightStart = heightStart;
    sparkle->m_heightEnd = heightEnd;
    sparkle->m_duration = duration;
    sparkle->m_firstColour = firstColour;
    sparkle->m_secondColour = secondColour;
    sparkle->m_segments = segments;
    sparkle->m_profile = profile;
    sparkle->m_textureRepeat = textureRepeat;
    sparkle->m_flags = flags;
    // Render returns early while this is 0, so setting it lets the circle be drawn before its
    // first update.
    sparkle->m_updated = 1;
    sparkle->m_time = 0.0f;
    return sparkle;
}

ovGeometryCircleSparkle* ovGeometryCircleSparkle::Occur(
    const mlVector3D& position, const mlQuaternion& orientation, ovGenericInterfaceReduced_RenderStateBlock* stateBlock,
    spSceneNode* parent, float firstScale, float secondScale, float heightStart, float heightEnd, float duration,
    uint32_t firstColour, uint32_t secondColour, int32_t segments, const utCatmullRomSpline1D& profile,
    float textureRepeat, int32_t flags)
{
    return Occur(position, orientation, stateBlock, parent, firstScale, firstScale, secondScale, secondScale,
                 heightStart, heightEnd, duration, firstColour, secondColour, segments, profile, textureRepeat, flags);
}

void ovGeometryCircleSparkle::UpdateSparkle(float dt)
{
    UpdateTimed(*this, dt);
}

// Even vertices lie on the second ring at height 0 and odd ones on the first ring at the current
// height, so neighbouring pairs span the band. With 4 segments the step is 90 degrees and 10
// vertices are written; 100 segments are cut to 49 and fill the 100-vertex buffer exactly. The
// caller must supply room for c_maxVertices.
int ovGeometryCircleSparkle::BuildStrip(spPrimitiveVertex* vertices) const
{
    if (m_segments <= 0)
        return 0;
    const int segments = std::min(m_segments, c_maxSegments);
    const float s = Progress(m_time, m_duration);
    // Running backwards affects only the radius; fade and height still follow s. A quarter of the
    // way through, the profile is read at 0.75.
    const float k = (m_flags & c_flagBackwards) != 0 ? 1.0f - s : s;
    const float radius = m_profile(k);
    const uint32_t first = FadedColour(m_firstColour, 1.0f - s);
    const uint32_t second = FadedColour(m_secondColour, 1.0f - s);
    const float height = m_heightStart + s * (m_heightEnd - m_heightStart);
    const float step = c_mlPi / 180.0f * (360.0f / static_cast<float>(segments));
    // The last pass repeats the first angle to close the ring. It needs its own vertices because u
    // has reached the full texture repeat there, not 0.
    for (int j = 0; j <= segments; ++j)
    {
        const float a = mlAngleNormalise(static_cast<float>(j) * step);
        const float si = mlSinFast(a);
        const float co = mlCosFast(a);
        const float u = m_textureRepeat * static_cast<float>(j) / static_cast<float>(segments);
        vertices[2 * j] = spPrimitiveVertex{radius * si * m_secondScaleX, radius * co * m_secondScaleY, 0.0f, second,
                                            u, 0.0f};
        vertices[2 * j + 1] =
            spPrimitiveVertex{radius * si * m_firstScaleX, radius * co * m_firstScaleY, height, first, u, 1.0f};
    }
    return 2 * (segments + 1);
}

void ovGeometryCircleSparkle::Render()
{
    if (m_updated == 0)
        return;
    spPrimitiveVertex vertices[c_maxVertices];
    DrawStrip(m_stateBlock, vertices, BuildStrip(vertices));
}

// ovRandomMultipleGeometryCircleSparkle

ovRandomMultipleGeometryCircleSparkle::ovRandomMultipleGeometryCircleSparkle(ovSparkleManager* manager)
    : ovSparkleBase(manager)
{
}

// The update that spawns does not count down. With an interval of 0.5 and steps of 0.25, the
// countdown goes 0.5, 0.25, 0 and the next circle starts on the third update after the last. A
// countdown of 0 spawns in the first update.
void ovRandomMultipleGeometryCircleSparkle::UpdateSparkle(float dt)
{
    ovSparkleBase::UpdateSparkle(dt);
    if (m_countdown <= 0.0f)
    {
        float u[3] = {0.0f, 0.0f, 0.0f};
        if (shRandom* random = shRandom::GetInstance())
            for (float& value : u)
                value = random->GetFloat(0.0f, 1.0f);
        // Maps the draws from 0..1 to -1..1, with the first draw going to z and the last to x.
        // Without a random source the draws stay 0 and the axis is the (-1, -1, -1) diagonal.
        mlVector3D axis(-1.0f + 2.0f * u[2], -1.0f + 2.0f * u[1], -1.0f + 2.0f * u[0]);
        // A zero axis stays zero: no turn.
        if (!axis.NormaliseSafe())
            axis = mlVectorZ;
        const mlQuaternion orientation(axis, 10.0f);
        const mlTransform* local = GetLocalToParentTransform();
        const mlVector3D position = local != nullptr ? local->GetTranslation() : mlVector3DZero;
        // The circle gets the spawner's own parent, so the local translation read above is in the
        // right space and the circle is a sibling, not a child. Passing the segment count as
        // texture repeat advances u by 1 per segment.
        ovGeometryCircleSparkle::Occur(position, orientation, m_stateBlock, GetParent(), m_firstScale, m_firstScale,
                                       m_secondScale, m_secondScale, 0.0f, 0.0f, m_duration, m_firstColour,
                                       m_secondColour, m_segments, m_profile, static_cast<float>(m_segments), 0);
        m_countdown = m_interval;
    }
    else
    {
        m_countdown -= dt;
    }
    // Tested after spawning, so the last update can still start a circle.
    if (!(m_time < m_duration))
        SetActive(false);
}

// ovGeometryCircleSegmentSparkle

ovGeometryCircleSegmentSparkle::ovGeometryCircleSegmentSparkle(ovSparkleManager* manager) : ovSparkleBase(manager) {}

void ovGeometryCircleSegmentSparkle::UpdateSparkle(float dt)
{
    UpdateTimed(*this, dt);
}

// Both radii grow linearly from 0, so at time 0 the arc is collapsed onto its centre. Angles step
// in degrees and are converted per vertex: 0 to 90 in 3 segments gives 0, 30, 60 and 90, hence 8
// vertices. An end angle below the start gives a negative step and runs the other way. Texture
// coordinates are all zero, so the band has no texture variation along it.
int ovGeometryCircleSegmentSparkle::BuildStrip(spPrimitiveVertex* vertices) const
{
    if (m_segments <= 0)
        return 0;
    const int segments = std::min(m_segments, ovGeometryCircleSparkle::c_maxSegments);
    const float s = Progress(m_time, m_duration);
    const uint32_t first = FadedColour(m_firstColour, 1.0f - s);
    const uint32_t second = FadedColour(m_secondColour, 1.0f - s);
    const float step = (m_endAngle - m_startAngle) / static_cast<float>(segments);
    for (int j = 0; j <= segments; ++j)
    {
        const float a = mlAngleNormalise(c_mlPi / 180.0f * (m_startAngle + static_cast<float>(j) * step));
        const float si = mlSinFast(a);
        const float co = mlCosFast(a);
        vertices[2 * j] =
            spPrimitiveVertex{s * si * m_secondRadius, s * co * m_secondRadius, 0.0f, second, 0.0f, 0.0f};
        vertices[2 * j + 1] = spPrimitiveVertex{s * si * m_firstRadius, s * co * m_firstRadius, 0.0f, first, 0.0f, 0.0f};
    }
    return 2 * (segments + 1);
}

void ovGeometryCircleSegmentSparkle::Render()
{
    if (m_updated == 0)
        return;
    // Sized by the circle's limit, which BuildStrip also clamps to; the two must change together.
    spPrimitiveVertex vertices[ovGeometryCircleSparkle::c_maxVertices];
    DrawStrip(m_stateBlock, vertices, BuildStrip(vertices));
}
