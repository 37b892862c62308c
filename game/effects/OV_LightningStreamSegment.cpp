/*
 * Cuts a bolt into stretches, samples each stretch's curves once into a pooled object, and
 * afterwards only blends the stored points by age. ovBuildLightning drives a BoltWalk, which
 * yields the end points and tangent of each stretch, and hands the resulting pair of Hermite
 * curves to a segment's Begin. Begin fills m_points and resets the age, so it has to run before a
 * reused object is updated or drawn. Update moves the age on and ends the object; Render turns
 * points and age into triangle strips. The simple segment follows the same path from Begin to
 * Render but takes no part in the bolt builder.
 */
#include "game/effects/OV_LightningStreamSegment.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_Material.h"
#include "shell/SH_Random.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/UT_HermiteSegment.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float c_wavePeriod = 0.41887903f; // 2 pi / 15

// The caller owns the returned block; both segment classes delete theirs in the destructor.
// Without a texture source the block is still built, with a null texture.
ovGenericInterfaceReduced_RenderStateBlock* BuildAdditiveBlock(const char* textureName)
{
    spTexture* texture = nullptr;
    if (ovTextureSource* source = ovTextureSource::GetInstance())
        texture = source->GetTexture(textureName);
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    return builder.Build();
}

uint32_t Byte(float channel)
{
    // Truncates and keeps the low eight bits, so 0.5 gives 127 and 1.0 gives 255. Nothing is
    // clamped here: the mask only stops a channel from spilling into its neighbours when ColourAt
    // packs them.
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * channel)) & 0xFFu;
}

float UnitDraw()
{
    // Draws from the shared generator, not from a bolt's own, so whatever uses it differs from run
    // to run even when the bolt's seed is the same.
    return shRandom::GetInstance()->GetFloat(0.0f, 1.0f);
}

// Three draws of the bolt's own generator: z, y, then x, each in [-h, h].
mlVector3D Jitter(shRandomGenerator& generator, float h)
{
    // Separate statements fix the order of the draws, which the evaluation order of constructor
    // arguments would not. BoltWalk also counts on exactly three draws per call when it skips
    // ahead.
    const float z = -h + 2.0f * h * (static_cast<float>(generator.Get()) * shRandom::s_reciprocalMax);
    const float y = -h + 2.0f * h * (static_cast<float>(generator.Get()) * shRandom::s_reciprocalMax);
    const float x = -h + 2.0f * h * (static_cast<float>(generator.Get()) * shRandom::s_reciprocalMax);
    return mlVector3D(x, y, z);
}

// One wave component; the phase runs on by 1 and wraps at 15.
float Wave(float& phase, float amplitude)
{
    // One phase step is a fifteenth of a turn, 24 degrees. Wrapping at 15 keeps the phase small
    // without a jump in the cosine, since 15 steps make a full turn.
    const float value = amplitude * mlCosFast(mlAngleNormalise(phase * c_wavePeriod));
    phase += 1.0f;
    if (phase > 15.0f)
        phase -= 15.0f;
    return value;
}

} // namespace

// ovIndependentLightningStreamSegment

ovIndependentLightningStreamSegment::ovIndependentLightningStreamSegment()
    : m_stateBlock(BuildAdditiveBlock("lightning")), m_flashStateBlock(BuildAdditiveBlock("lightning"))
{
}

ovIndependentLightningStreamSegment::~ovIndependentLightningStreamSegment()
{
    delete m_stateBlock;
    delete m_flashStateBlock;
}

ovScheduledObject* ovIndependentLightningStreamSegment::CreationMethod()
{
    return new ovIndependentLightningStreamSegment;
}

void ovIndependentLightningStreamSegment::Begin(const utHermiteCurveSegment& curveA,
                                                const utHermiteCurveSegment& curveB, float halfWidth,
                                                uint32_t colour, float boltStart, float boltEnd, bool flash,
                                                float duration)
{
    ovScheduledObject::Begin();
    const mlVector3D a0 = curveA.PositionAtTime(0.0f);
    const mlVector3D a1 = curveA.PositionAtTime(1.0f);
    const mlVector3D chord = a1 - a0;
    const float c = chord.Magnitude();
    // A chord of no length has no direction to jitter across.
    mlVector3D u = mlVector3DZero;
    mlVector3D v = mlVector3DZero;
    if (c > 0.0f)
    {
        // Builds two unit vectors at right angles to the chord. A chord along x gives across = (0,
        // -1, 0), v = (0, 0, 1) and u = (0, -1, 0). A chord almost parallel to z makes the first
        // cross product vanish, so x takes its place.
        const mlVector3D d = chord * (1.0f / c);
        mlVector3D across = mlVectorCross(d, mlVectorZ);
        if (across.MagnitudeSquared() < 1e-12f)
            across = mlVectorCross(d, mlVectorX);
        v = mlVectorCross(across, d);
        u = mlVectorCross(d, v);
        v.Normalise();
        u.Normalise();
    }
    // The jitter reaches 2% of the chord length each way along u and v: a chord of 10 allows 0.2.
    const float j = 0.4f * c / 20.0f;

    // The two end points carry no offset, so that neighbouring stretches, which share their end
    // positions, still meet when the jitter grows.
    m_points[0] = {0.0f, boltStart, a0, curveB.PositionAtTime(0.0f), mlVector3DZero};
    for (int k = 1; k < c_pointCount - 1; ++k)
    {
        // The inner points lie at 0.125 to 0.75 in steps of 0.125; the last point is set apart at
        // 1, which leaves a final gap of 0.25.
        const float t = static_cast<float>(k) / 8.0f;
        Point& point = m_points[k];
        point.m_localParameter = t;
        point.m_boltParameter = boltStart + t * (boltEnd - boltStart);
        point.m_curveA = curveA.PositionAtTime(t);
        point.m_curveB = curveB.PositionAtTime(t);
        const float r1 = UnitDraw();
        const float r2 = UnitDraw();
        point.m_offset = u * (-j + 2.0f * j * r2) + v * (-j + 2.0f * j * r1);
    }
    m_points[c_pointCount - 1] = {1.0f, boltEnd, a1, curveB.PositionAtTime(1.0f), mlVector3DZero};

    m_halfWidth = halfWidth;
    m_colour = colour;
    m_flash = flash;
    m_duration = duration;
    m_jitterScale = 1.0f;
    m_progress = 0.0f;
    m_age = 0.0f;
}

void ovIndependentLightningStreamSegment::Update()
{
    m_age += ovGame::GetStepTime();
    // A duration of zero or less counts as fully run, which also avoids the division. The jitter
    // scale follows progress, so the offsets double from 1 to 2 over the life.
    m_progress = m_duration > 0.0f ? std::min(m_age / m_duration, 1.0f) : 1.0f;
    m_jitterScale = 1.0f + m_progress;
    if (m_age > m_duration)
        End();
}

bool ovIndependentLightningStreamSegment::IsFlashing() const
{
    return m_flash && m_age <= c_flashTime;
}

const ovGenericInterfaceReduced_RenderStateBlock* ovIndependentLightningStreamSegment::GetCurrentBlock() const
{
    return IsFlashing() ? m_flashStateBlock : m_stateBlock;
}

void ovIndependentLightningStreamSegment::BuildRibbons(spPrimitiveVertex (&first)[2 * c_pointCount],
                                                       spPrimitiveVertex (&second)[2 * c_pointCount]) const
{
    const float s = m_duration > 0.0f ? m_age / m_duration : 1.0f;
    const auto greatest = static_cast<float>(m_colour >> 24);
    // The ribbon thins to nothing as the age nears the duration; this is what fades the segment,
    // as the vertex alpha does not depend on age. During the flash the width is tripled.
    float w = m_halfWidth * (1.0f - s);
    if (IsFlashing())
        w *= 3.0f;
    // Two fixed world-space offsets: the segment is two crossed ribbons.
    const mlVector3D d1 = mlVector3D(1.0f, 1.0f, 1.0f) * (0.7071f * w);
    // The offsets do not depend on the camera, and because the two directions differ, at least one
    // ribbon shows some width from any side.
    const mlVector3D d2 = mlVector3D(-1.0f, -1.0f, 1.0f) * (0.7071f * w);
    for (int k = 0; k < c_pointCount; ++k)
    {
        const Point& point = m_points[k];
        // Alpha rises along the bolt from its start to its end: with a greatest alpha of 255, a
        // point half way along gets 127. The colour bits are kept as given.
        const auto alpha =
            static_cast<uint32_t>(static_cast<int32_t>(greatest * point.m_boltParameter)) & 0xFFu;
        const uint32_t colour = alpha << 24 | (m_colour & 0x00FFFFFFu);
        // The point slides from curve A to curve B with age, and its stored offset is stretched by
        // the jitter scale on top. No new random draws are made, so repeated calls at one age give
        // the same ribbons.
        const mlVector3D p =
            point.m_curveA + (point.m_curveB - point.m_curveA) * s + point.m_offset * m_jitterScale;
        const float v = point.m_localParameter;
        first[2 * k] = ovPrimitiveVertex(p + d1, colour, 0.0f, v);
        first[2 * k + 1] = ovPrimitiveVertex(p - d1, colour, 1.0f, v);
        second[2 * k] = ovPrimitiveVertex(p + d2, colour, 0.0f, v);
        second[2 * k + 1] = ovPrimitiveVertex(p - d2, colour, 1.0f, v);
    }
}

void ovIndependentLightningStreamSegment::Render()
{
    ovRenderingInfo::GetInstance();
    spPrimitiveVertex first[2 * c_pointCount];
    spPrimitiveVertex second[2 * c_pointCount];
    BuildRibbons(first, second);
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    {
        // The inner scope destroys the renderer before the depth write option is reset below.
        const ovPrimitiveRenderer draw(GetCurrentBlock());
        draw(spRenderPrimitive_TriangleStrip, first, 2 * c_pointCount);
        draw(spRenderPrimitive_TriangleStrip, second, 2 * c_pointCount);
    }
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

// ovSimpleIndependentLightingStreamSegment

ovSimpleIndependentLightingStreamSegment::ovSimpleIndependentLightingStreamSegment()
    : m_defaultStateBlock(BuildAdditiveBlock("mechbossenergydistortion"))
{
}

ovSimpleIndependentLightingStreamSegment::~ovSimpleIndependentLightingStreamSegment()
{
    delete m_defaultStateBlock;
}

ovScheduledObject* ovSimpleIndependentLightingStreamSegment::CreationMethod()
{
    return new ovSimpleIndependentLightingStreamSegment;
}

void ovSimpleIndependentLightingStreamSegment::Begin(const utHermiteCurveSegment& spine,
                                                     const utHermiteCurveSegment& edge,
                                                     const mlVector3D& origin, float halfWidth,
                                                     const spColor& startColour, const spColor& middleColour,
                                                     const spColor& endColour, float duration,
                                                     ovGenericInterfaceReduced_RenderStateBlock* block)
{
    ovScheduledObject::Begin();
    m_halfWidth = halfWidth;
    m_duration = duration;
    m_age = 0.0f;
    // Only the default block is owned and deleted here. A block passed in stays the caller's and
    // has to outlive its use by this segment.
    m_stateBlock = block != nullptr ? block : m_defaultStateBlock;

    const float z = 2.0f * UnitDraw() - 1.0f;
    const float y = 2.0f * UnitDraw() - 1.0f;
    const float x = 2.0f * UnitDraw() - 1.0f;
    mlVector3D axis(x, y, z);
    axis.Normalise();

    constexpr float c_turn = 30.0f * c_mlPi / 180.0f;
    for (int i = 0; i < c_pointCount; ++i)
    {
        const float t = static_cast<float>(i) / 11.0f;
        const float bend = 2.0f * t - 1.0f;
        // The turn follows a parabola that is zero at both ends. With twelve points none falls
        // exactly on the middle: i = 5 gives bend = -0.09 and a turn of about 29.75 degrees.
        const mlQuaternion turn(axis, c_turn * (1.0f - bend * bend));
        m_points[i].m_spine = spine.PositionAtTime(t) + origin;
        // The turn comes before the origin is added, so the edge swings about the curves' own
        // origin and not about the world's.
        m_points[i].m_edge = turn.TransformVector(edge.PositionAtTime(t)) + origin;
    }
    mlVector3D tangent = spine.PositionAtTime(1.0f) - spine.PositionAtTime(0.0f);
    tangent.Normalise();
    m_points[0].m_tangent = tangent;
    // Each tangent averages the step from the previous point with the previous tangent, which
    // smooths bends; the weight of the initial chord direction halves at each point, to 1/8 by the
    // third. The loop must run upwards, and the results are not unit vectors.
    for (int i = 1; i < c_pointCount; ++i)
        m_points[i].m_tangent =
            (m_points[i].m_spine - m_points[i - 1].m_spine) * 0.5f + m_points[i - 1].m_tangent * 0.5f;

    m_constant = startColour;
    // Coefficients of the parabola through the three colours. For a channel running 0, 1, 0 they
    // are 0, 4 and -4, so that s = 0.5 gives 0 + 0.5 * (4 - 2) = 1.
    m_linear = 4.0f * middleColour - 3.0f * startColour - endColour;
    m_quadratic = 2.0f * startColour - 4.0f * middleColour + 2.0f * endColour;
}

void ovSimpleIndependentLightingStreamSegment::Update()
{
    m_age += ovGame::GetStepTime();
    if (m_age > m_duration)
        End();
}

uint32_t ovSimpleIndependentLightingStreamSegment::ColourAt(float s) const
{
    const spColor c = m_constant + s * (m_linear + s * m_quadratic);
    return Byte(c.a) << 24 | Byte(c.r) << 16 | Byte(c.g) << 8 | Byte(c.b);
}

void ovSimpleIndependentLightingStreamSegment::BuildStrip(spPrimitiveVertex (&strip)[2 * c_pointCount]) const
{
    const mlVector3D& view = ovRenderingInfo::GetInstance()->GetCameraDirection();
    const float s = m_duration > 0.0f ? m_age / m_duration : 1.0f;
    const uint32_t colour = ColourAt(s);
    for (int i = 0; i < c_pointCount; ++i)
    {
        const Point& point = m_points[i];
        const mlVector3D p = point.m_spine + (point.m_edge - point.m_spine) * s;
        // The side is at right angles to both the path and the view, which turns the strip to the
        // camera, so it is rebuilt for each draw. Normalising makes the width independent of the
        // tangent's length.
        mlVector3D side = mlVectorCross(point.m_tangent, view);
        side.Normalise();
        side *= m_halfWidth;
        // Here u runs along the strip and v across it, the other way round from the crossed
        // ribbons.
        const float u = static_cast<float>(i) / 11.0f;
        strip[2 * i] = ovPrimitiveVertex(p - side, colour, u, 0.0f);
        strip[2 * i + 1] = ovPrimitiveVertex(p + side, colour, u, 1.0f);
    }
}

void ovSimpleIndependentLightingStreamSegment::Render()
{
    spPrimitiveVertex strip[2 * c_pointCount];
    BuildStrip(strip);
    const ovPrimitiveRenderer draw(m_stateBlock);
    draw(spRenderPrimitive_TriangleStrip, strip, 2 * c_pointCount);
}

// The builder

namespace
{

// Lays a bolt's stretches out one by one. The bolt's generator gives the main points' draws first and
// then the alternative points' and tangents', so the second walk starts from a copy moved past the first.
class BoltWalk
{
public:
    // The count must be above zero, as the step divides by it; both users check this first. The
    // amplitude grows with bolt length: length 50, width 1 and jaggedness 0.5 give 1. The
    // generator's seed is 60 * seed truncated, so 2.5 gives 150.
    BoltWalk(const mlVector3D& start, const mlVector3D& end, const mlVector3D& alternativeEnd, float seed,
             int count, float width, float jaggedness)
        : m_start(start), m_end(end), m_alternativeEnd(alternativeEnd), m_count(count),
          m_step((end - start) * (1.0f / static_cast<float>(count))),
          m_amplitude((end - start).Magnitude() / 25.0f * width * jaggedness),
          m_phase(std::fmod(0.3f * seed, c_wavePeriod)),
          m_main(static_cast<uint32_t>(static_cast<int32_t>(60.0f * seed))), m_second(m_main)
    {
        // Skips the main points' draws: three for each stretch but the last, which takes none. A
        // count of 4 skips 9. A change to the draws in Jitter or to the main points has to be
        // matched here.
        for (int i = 0; i < 3 * (count - 1); ++i)
            m_second.Get();
    }

    const mlVector3D& GetStep() const { return m_step; }

    // Stretch i, in order from 0.
    void Next(int i, mlVector3D& main, mlVector3D& alternative, mlVector3D& tangent)
    {
        const float f = static_cast<float>(i + 1) / static_cast<float>(m_count);
        // The last stretch lands exactly on the two ends, without jitter or wave; only its tangent
        // is still jittered.
        if (i == m_count - 1)
        {
            main = m_end;
            alternative = m_alternativeEnd;
        }
        else
        {
            main = m_start + (m_end - m_start) * f + Jitter(m_main, 0.625f * m_amplitude);
            // Three calls move the phase on by 3 per stretch, a fifth of a turn, so the wave
            // repeats after five stretches. Jitter and wave together shift a main point by at most
            // about 1.875 amplitudes on an axis.
            const float wx = Wave(m_phase, 1.25f * m_amplitude);
            const float wy = Wave(m_phase, 1.25f * m_amplitude);
            const float wz = Wave(m_phase, 1.25f * m_amplitude);
            main += mlVector3D(wx, wy, wz);
            alternative = m_start + (m_alternativeEnd - m_start) * f + Jitter(m_second, m_amplitude);
        }
        tangent = m_step + Jitter(m_second, 0.5f * m_amplitude);
    }

private:
    mlVector3D m_start;
    mlVector3D m_end;
    mlVector3D m_alternativeEnd;
    int m_count;
    mlVector3D m_step;
    float m_amplitude;
    float m_phase;
    shRandomGenerator m_main;
    // Has to stay declared after m_main, because members are initialised in declaration order and
    // this one is copied from it.
    shRandomGenerator m_second;
};

} // namespace

void ovLightningBoltPoints(const mlVector3D& start, const mlVector3D& end, const mlVector3D& alternativeEnd,
                           float seed, int count, float width, float jaggedness, mlVector3D* mainPoints,
                           mlVector3D* alternativePoints, mlVector3D* tangents)
{
    if (count <= 0)
        return;
    BoltWalk walk(start, end, alternativeEnd, seed, count, width, jaggedness);
    for (int i = 0; i < count; ++i)
        walk.Next(i, mainPoints[i], alternativePoints[i], tangents[i]);
}

void ovBuildLightning(const mlVector3D& start, const mlVector3D& end, const mlVector3D& alternativeEnd,
                      float seed, int count, float width, float jaggedness, bool flash, float duration)
{
    if (count <= 0)
        return;
    BoltWalk walk(start, end, alternativeEnd, seed, count, width, jaggedness);
    // Both paths begin at the same start, so that end of the bolt stays put while the rest slides
    // away. The first tangent is the plain step, without jitter.
    mlVector3D previousMain = start;
    mlVector3D previousAlternative = start;
    mlVector3D previousTangent = walk.GetStep();
    for (int i = 0; i < count; ++i)
    {
        mlVector3D main;
        mlVector3D alternative;
        mlVector3D tangent;
        walk.Next(i, main, alternative, tangent);
        const utHermiteCurveSegment curveA({previousMain, previousTangent}, {main, tangent});
        // The second curve passes through its points with tangents four times as long, so it
        // swings out more widely than the first.
        const utHermiteCurveSegment curveB({previousAlternative, previousTangent * 4.0f},
                                           {alternative, tangent * 4.0f});
        // The walk has already moved on by now and the previous points are updated either way, so
        // a skipped stretch leaves a gap without shifting later ones. Bolt parameters match at the
        // joints: with a count of 4, stretch 1 covers 0.25 to 0.5.
        if (auto* segment = ovScheduledObjectArchive_FindFreeObject<ovIndependentLightningStreamSegment>())
            segment->Begin(curveA, curveB, 0.25f * width, 0xFFFFFFFFu,
                           static_cast<float>(i) / static_cast<float>(count),
                           static_cast<float>(i + 1) / static_cast<float>(count), flash, duration);
        previousMain = main;
        previousAlternative = alternative;
        previousTangent = tangent;
    }
}
