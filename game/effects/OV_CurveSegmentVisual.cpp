/*
 * Turns a Hermite curve into a row of sprites whose number depends on the view and whose sizes
 * ripple along the strand. SetCurve supplies the shape and wobble range, then Render asks
 * SpriteCount how many sprites to lay and spaces them evenly in the curve parameter. The random
 * factor drawn at construction dims the colour and leaves the size alone.
 */
#include "game/effects/OV_CurveSegmentVisual.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include <algorithm>

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovCurveSegmentVisual, s_stateBlock,
                              ovRenderStateBlockArchive::GetCommonTexture(ovTexture_GloopStrand),
                              spPixelBlendMode_Alpha, true, false, spTextureBlendMode_Modulate)

int g_ovTotalGloopSpritesDrawn = 0;

namespace
{

constexpr float c_spriteSize = 0.35f;
constexpr float c_wobbleRate = 75.0f;
// Beyond 5 units the wanted count falls, to nothing at √925.
constexpr float c_nearDistanceSquared = 25.0f;
constexpr float c_fadeDistanceSquared = 900.0f;

// Truncates and masks without clamping, so channels are expected within 0 to 1: 0.5 gives 127,
// while 1.5 gives 382, which wraps to 126.
uint32_t Channel(float value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * value)) & 0xFFu;
}

} // namespace

// Brightness leaves alpha alone: opaque white at 0.75 packs to 0xF2BFBFBF.
uint32_t ovGloopSpriteColour(const spColor& colour, float brightness)
{
    return Channel(0.95f * colour.a) << 24 | Channel(brightness * colour.r) << 16 |
           Channel(brightness * colour.g) << 8 | Channel(brightness * colour.b);
}

ovCurveSegmentVisual::ovCurveSegmentVisual()
{
    // Pools made before the game's random sequence exists draw 0.
    shRandom* random = shRandom::GetInstance();
    // Squaring the draw favours the bright end: 0 gives 1, 0.5 gives 0.9375 and 1 gives 0.75.
    const float u = random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
    m_thickness = 0.75f + 0.25f * (1.0f - u * u);
}

void ovCurveSegmentVisual::SetCurve(const utHermiteCurveSegment& curve, float curveLength, int generation,
                                    float wobbleStart, float wobbleEnd)
{
    m_curve = curve;
    m_curveLength = curveLength;
    m_generation = generation;
    m_wobbleStart = wobbleStart;
    m_wobbleEnd = wobbleEnd;
}

void ovCurveSegmentVisual::Update()
{
    m_clock += ovGame::GetStepTime();
}

// Generations count from 0, as the divisor is generation + 1. With scale 1, generation 0 and a
// chord of 1, the base is 30, the minimum 6 and the maximum 15. Seen side on and near, 30 is cut
// to 15; pointing straight away from the camera, it gets 6.
int ovCurveSegmentVisual::SpriteCount(const mlVector3D& cameraPosition, const mlVector3D& viewDirection) const
{
    const int base = static_cast<int>(30.0f * m_spriteCountScale / static_cast<float>(m_generation + 1));
    const mlVector3D p0 = m_curve.PositionAtTime(0.0f);
    const mlVector3D chord = m_curve.PositionAtTime(1.0f) - p0;
    const float chordLength = chord.Magnitude();
    // Ends that meet have no direction: no alignment.
    const float alignment = chordLength > 0.0f ? (chord * (1.0f / chordLength)) * viewDirection : 0.0f;
    // Distance is taken from the start of the curve only. At a squared distance of 475 the wanted
    // count halves; past 925 it turns negative and the minimum takes over.
    const float distanceSquared = (p0 - cameraPosition).MagnitudeSquared();
    const int minimum = std::clamp(static_cast<int>(6.0f * chordLength), 4, 20);
    const int maximum = static_cast<int>(15.0f * m_spriteCountScale);
    int wanted = static_cast<int>(static_cast<float>(base) + alignment * static_cast<float>(minimum - base));
    if (distanceSquared > c_nearDistanceSquared)
        wanted = static_cast<int>(static_cast<float>(wanted) *
                                  (1.0f - (distanceSquared - c_nearDistanceSquared) / c_fadeDistanceSquared));
    const int count = wanted < minimum ? minimum : std::min(wanted, maximum);
    // A walk of fewer than two points has no step between its ends.
    return std::max(count, 2);
}

void ovCurveSegmentVisual::Render()
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const int count = SpriteCount(info->GetCameraPosition(), info->GetCameraDirection());
    const float size = c_spriteSize * m_radiusScale;
    const uint32_t colour = ovGloopSpriteColour(m_baseColour, m_thickness);
    const uint32_t deviceColour = ovNativeColour(colour);
    // The range shifted by whole turns so that its phases stay small.
    const float middle = c_wobbleRate * 0.5f * (m_wobbleStart + m_wobbleEnd);
    // Taking the same whole turns off both ends leaves every cosine unchanged. For a wobble from
    // 10 to 10.2 the middle is 757.5, so 120 turns come off and the phases run from about -3.98 to
    // 11.02.
    const float turns = c_mlTwoPi * static_cast<float>(static_cast<int>(middle / c_mlTwoPi));
    const float a0 = c_wobbleRate * m_wobbleStart - turns;
    const float a1 = c_wobbleRate * m_wobbleEnd - turns;
    // Relies on SpriteCount returning at least 2; 5 sprites give a step of 0.25, with the last
    // exactly at the curve's end.
    const float step = 1.0f / static_cast<float>(count - 1);
    {
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(s_stateBlock, 1.0f, 0.0f);
        const auto add = [&](int i, const mlVector3D& position)
        {
            const float t = static_cast<float>(i) * step;
            const float phase = mlAngleNormalise(a0 + t * (a1 - a0));
            // The cosine keeps each sprite between 0.6 and 1 times the full size.
            stream.AddNativeColor(position, size * (0.8f + 0.2f * mlCosFast(phase)), deviceColour, colour);
        };
        // Longer rows evaluate the curve directly at each parameter. That needs a sprite count
        // scale of about 2.67 or more, since the maximum is 15 times the scale and the minimum
        // stops at 20.
        if (count <= c_maximumWalkCount)
        {
            // The flag is static, shared by all walks, so it is raised just for this loop.
            utHermiteCurveSegmentWalk::s_nestingCheck = true;
            utHermiteCurveSegmentWalk walk(m_curve.GetCoefficients(), count);
            for (int i = 0; i < count; ++i)
                add(i, walk.StepForward());
            utHermiteCurveSegmentWalk::s_nestingCheck = false;
        }
        else
        {
            for (int i = 0; i < count; ++i)
                add(i, m_curve.PositionAtTime(static_cast<float>(i) * step));
        }
    }
    g_ovTotalGloopSpritesDrawn += count;
    // Comes after the stream's scope has closed, so the batch is finished before depth write
    // changes.
    ovResetDepthWrite();
}
