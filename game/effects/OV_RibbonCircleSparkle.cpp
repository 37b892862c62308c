/*
 * Draws a wavering ring that grows, drifts and fades, built from curve segments rendered as
 * textured strips. Occur notes the request and borrows a sparkle, UpdateSparkle moves it and ends
 * it, and Render recomputes the whole ring from the current time. Render must store the camera in
 * local space before it calls DrawSegment, which reads it from the member. RingPoint gives the
 * corners, and consecutive segments share a point and a tangent so that the curve has no kinks
 * between them.
 */
#include "game/effects/OV_RibbonCircleSparkle.h"

#include "game/effects/OV_SparkleManager.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"
#include "support/UT_HermiteSegment.h"
#include "support/UT_Noise.h"

#include <algorithm>
#include <cmath>

int32_t ovRibbonCircleSparkle::s_requestCount = 0;
ovRibbonCircleSparkle::Request ovRibbonCircleSparkle::s_lastRequest;

namespace
{


float ClampNoise(float n)
{
    // Limits the shrinking of the ring to 30%: at radius 2 a point lies between 1.4 and 2 from the
    // axis.
    return std::clamp(n, 0.7f, 1.0f);
}

} // namespace

ovRibbonCircleSparkle::ovRibbonCircleSparkle(ovSparkleManager* manager) : ovSparkleBase(manager) {}

ovRibbonCircleSparkle* ovRibbonCircleSparkle::Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                                    ovGenericInterfaceReduced_RenderStateBlock* stateBlock,
                                                    spSceneNode* parent, float startRadius, float endRadius,
                                                    float duration, float width, uint32_t colour, int32_t count,
                                                    const mlVector3D& velocity)
{
    // Counted and recorded before the manager is looked up, so requests that yield no sparkle are
    // included. The record holds plain pointers, which may outlive the block and the parent they
    // point to.
    ++s_requestCount;
    s_lastRequest = {position, orientation, stateBlock, parent, startRadius, endRadius,
                     duration, width,       colour,     count,  velocity};
    ovSparkleManager* manager = ovSparkleManager::GetInstance();
    if (manager == nullptr)
        return nullptr;
    auto* sparkle = static_cast<ovRibbonCircleSparkle*>(
        manager->RequestSparkle(SparkleType_RibbonCircleSparkle, position, orientation, 1.0f, parent));
    if (sparkle == nullptr)
        return nullptr;
    sparkle->m_startRadius = startRadius;
    sparkle->m_endRadius = endRadius;
    sparkle->m_duration = duration;
    sparkle->m_stateBlock = stateBlock;
    sparkle->m_width = width;
    sparkle->m_segmentCount = 8.0f;
    shRandom* random = shRandom::GetInstance();
    // A random shift of up to 1000 along the time axis of the noise, so that rings started
    // together do not waver alike. Without a random generator the shift is 0.
    sparkle->m_phase = random != nullptr ? 1000.0f * random->GetFloat(0.0f, 1.0f) : 0.0f;
    sparkle->m_velocity = velocity;
    return sparkle;
}

void ovRibbonCircleSparkle::UpdateSparkle(float dt)
{
    ovSparkleBase::UpdateSparkle(dt);
    SetPosition(GetPosition() + m_velocity * dt);
    if (!(m_time < m_duration))
        SetActive(false);
}

float ovRibbonCircleSparkle::Progress() const
{
    // A duration of 0 or less counts as finished, which avoids the division and gives the end
    // radius with alpha 0.
    return m_duration > 0.0f ? m_time / m_duration : 1.0f;
}

float ovRibbonCircleSparkle::Noise(float x, float y) const
{
    const float t = m_time + m_phase;
    // The absolute values make the noise the same for mirrored points, so (0.7, -0.7) and (-0.7,
    // 0.7) waver together. Time as the third coordinate makes the shape change from frame to
    // frame.
    return utNoise::GetNoiseInternalPS2({std::fabs(x), std::fabs(y), std::fabs(t), 0.0f}, utNoise::c_k2,
                                        utNoise::c_k3);
}

float ovRibbonCircleSparkle::RingRadius() const
{
    // A quarter sine wave opens the ring fast and then slows it. Halfway through, the sine is
    // about 0.707, so a ring from 1 to 3 is already at 2.41, and the same curve has brought the
    // alpha in RingColour down to 74.
    const float e = mlSinFast(mlAngleNormalise(c_mlPi / 2.0f * Progress()));
    return m_startRadius + e * (m_endRadius - m_startRadius);
}

uint32_t ovRibbonCircleSparkle::RingColour() const
{
    const float e = mlSinFast(mlAngleNormalise(c_mlPi / 2.0f * Progress()));
    const auto alpha = static_cast<uint32_t>(static_cast<int32_t>(255.0f * (1.0f - e))) & 0xFFu;
    return alpha << 24 | 0x00FFFFFFu;
}

mlVector3D ovRibbonCircleSparkle::RingPoint(int i) const
{
    const float radius = RingRadius();
    // Matches the general case at angle 0, with sine 0 and cosine 1.
    if (i == 0)
    {
        const float r0 = radius * ClampNoise(Noise(0.0f, 1.0f));
        return mlVector3D(0.25f * Noise(0.0f, r0), 0.0f, r0);
    }
    // Eight segments give steps of 45°, so i = 2 lies on the Y axis. The last point, i = 8, comes
    // round to angle 0 and closes the ring on point 0.
    const float step = c_mlPi / 180.0f * (360.0f / m_segmentCount);
    const float a = mlAngleNormalise(mlAngleNormalise(static_cast<float>(i) * step));
    float sine = 0.0f;
    float cosine = 0.0f;
    mlSinCosFast(a, sine, cosine);
    const float r = radius * ClampNoise(Noise(sine, cosine));
    const float y = r * sine;
    const float z = r * cosine;
    return mlVector3D(0.25f * Noise(y, z), y, z);
}

void ovRibbonCircleSparkle::Render()
{
    if (m_updated == 0)
        return;
    mlTransform toWorld;
    spSceneUtil::BuildLocalToWorldTransform(toWorld, this);
    m_cameraLocal = toWorld.TransformPointInverse(ovRenderingInfo::GetInstance()->GetCameraPosition());

    const uint32_t colour = RingColour();
    mlVector3D previous = RingPoint(0);
    mlVector3D previousTangent(0.0f, 1.0f, 0.0f);
    for (int i = 1; static_cast<float>(i) <= m_segmentCount; ++i)
    {
        const mlVector3D point = RingPoint(i);
        // The cross product with X drops the wobble along the axis and leaves a tangent as long as
        // the radius, pointing towards the next point: (0, r, 0) gives (0, 0, -r). The first
        // tangent above is set by hand and points the same way as this formula does at point 0.
        const mlVector3D tangent = mlVectorCross(point, mlVector3D(1.0f, 0.0f, 0.0f));
        const utHermiteCurveSegment segment({previous, previousTangent}, {point, tangent});
        DrawSegment(segment, m_width, colour);
        previous = point;
        previousTangent = tangent;
    }
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}

void ovRibbonCircleSparkle::DrawSegment(const utHermiteCurveSegment& segment, float width, uint32_t colour)
{
    (void)ovRenderingInfo::GetInstance();
    spPrimitiveVertex vertices[c_segmentVertices];
    mlVector3D q = segment.PositionAtTime(0.0f);
    // The first sample has no predecessor, so it borrows the direction of the first step and the
    // strip starts straight.
    mlVector3D d = segment.PositionAtTime(0.1f) - q;
    for (int j = 0; j <= 10; ++j)
    {
        if (j > 0)
        {
            const mlVector3D next = segment.PositionAtTime(static_cast<float>(j) / 10.0f);
            // The direction must be taken before q is overwritten with the new sample.
            d = next - q;
            q = next;
        }
        mlVector3D side = mlVectorCross(q - m_cameraLocal, d);
        // The second axis is the part of the view line at right angles to the curve. Adding it to
        // the side axis tilts the strip 45° from facing the camera and puts an edge at 1.41 times
        // the width from the curve: a width of 0.1 gives 0.141.
        mlVector3D up = mlVectorCross(d, side);
        side.NormaliseSafe();
        up.NormaliseSafe();
        side *= width;
        up *= width;
        const mlVector3D a = q - side - up;
        const mlVector3D b = q + side + up;
        // The loop writes 22 vertices, two for each of 11 samples, so c_segmentVertices must
        // match. The first texture coordinate is constant, so the texture varies across the strip
        // but not along it.
        vertices[2 * j] = {a.x, a.y, a.z, colour, 0.5f, 0.0f};
        vertices[2 * j + 1] = {b.x, b.y, b.z, colour, 0.5f, 1.0f};
    }
    const ovPrimitiveRenderer renderer(m_stateBlock);
    renderer(spRenderPrimitive_TriangleStrip, vertices, c_segmentVertices);
}
