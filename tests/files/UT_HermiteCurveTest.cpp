/*
 * Tests a curve through points that each carry a position, tangent, orientation and field of view,
 * and a second curve class that adds length tables to it. The first is evaluated by a parameter
 * whose whole part picks the segment and whose fraction runs along it. The second answers requests
 * by length from a polyline, which Initialise, CreatePolyline or a read has to build before such a
 * request can give a position. Expected values come from closed formulas, fine sampling or
 * straight curves whose results can be worked out by hand.
 */
#include "files/UT_HermiteCurve.h"

#include "HR_SerialiserFixture.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Euler.h"
#include "tests/support/ML_TestHelpers.h"
#include "tests/support/SP_WireframeRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using hrTest::Line;

// The cubic Hermite formula, kept apart from the curve's code as a reference. At f = 0.5 the
// positions weigh 0.5 each and the tangents 0.125 and -0.125, so the first segment of FillCurved
// passes through (1.125, 0.375, 0).
mlVector3D Hermite(const utHermiteCurvePoint& a, const utHermiteCurvePoint& b, float f)
{
    const float f2 = f * f, f3 = f2 * f;
    return a.m_position * (2 * f3 - 3 * f2 + 1) + b.m_position * (-2 * f3 + 3 * f2) +
           a.m_tangent * (f3 - 2 * f2 + f) + b.m_tangent * (f3 - f2);
}

// Three points of a curve that bends and climbs.
void FillCurved(utHermiteCurve& curve)
{
    curve.AppendPoint({0, 0, 0}, {2, 0, 0}, mlQuaternionIdentity, 60.0f);
    curve.AppendPoint({2, 1, 0}, {1, 1, 0}, mlQuaternion(mlAxis_Z, 1.0f), 90.0f);
    curve.AppendPoint({3, 3, 1}, {0, 2, 0}, mlQuaternion(mlAxis_X, 0.5f), 45.0f);
}

// Points 1 apart along X with tangents along the line: the position runs linearly in the parameter.
void FillStraight(utHermiteCurve& curve, int points)
{
    // The higher powers cancel: the next position adds 3f² - 2f³, the two unit tangents add 2f³ -
    // 3f² + f, and the sum is f.
    for (int i = 0; i < points; ++i)
        curve.AppendPoint({static_cast<float>(i), 0, 0}, {1, 0, 0});
}

// The arc length up to parameter t by fine sampling.
double FineArcLength(const utHermiteCurve& curve, float to)
{
    double length = 0.0;
    mlVector3D previous = curve.CalculatePoint(0.0f);
    // 20000 steps for each unit of the parameter. A value too small for one step gives 0 steps, so
    // the loop and its division are skipped and the length is 0.
    const int steps = static_cast<int>(to * 20000.0f);
    for (int i = 1; i <= steps; ++i)
    {
        // Computed from i each time instead of adding a step, so rounding errors do not pile up
        // over tens of thousands of samples.
        const float t = to * static_cast<float>(i) / static_cast<float>(steps);
        const mlVector3D p = curve.CalculatePoint(t);
        length += mlDistanceBetween(p, previous);
        previous = p;
    }
    return length;
}

void ExpectSamePoints(const utHermiteCurve& a, const utHermiteCurve& b)
{
    // Ends this helper on a mismatch, before the loop could ask the shorter curve for a point it
    // does not have. The calling test carries on.
    ASSERT_EQ(a.GetPointCount(), b.GetPointCount());
    for (int i = 0; i < a.GetPointCount(); ++i)
    {
        const utHermiteCurvePoint& p = *a.GetPoint(i);
        const utHermiteCurvePoint& q = *b.GetPoint(i);
        // A tolerance of 0 asks for the very same floats, which a binary round trip has to
        // preserve.
        EXPECT_TRUE(Near(p.m_position, q.m_position, 0.0f)) << i;
        EXPECT_TRUE(Near(p.m_tangent, q.m_tangent, 0.0f)) << i;
        EXPECT_EQ(p.m_orientation.w, q.m_orientation.w) << i;
        EXPECT_EQ(p.m_orientation.z, q.m_orientation.z) << i;
        EXPECT_EQ(p.m_fov, q.m_fov) << i;
    }
}

class utHermiteCurveTest : public hrTest::SerialiserFolder
{
protected:
    // Takes the curve as non-const because Serialise is the same method that fills a curve when
    // reading.
    static std::string Write(utHermiteCurve& curve)
    {
        return WriteBinary([&](hrSerialiser& s) { curve.Serialise(s); });
    }
};

using utHermiteCurveNormalisedTest = utHermiteCurveTest;

} // namespace

TEST_F(utHermiteCurveTest, ParametersMapOntoSegmentsAndWrap)
{
    utHermiteCurve curve;
    FillCurved(curve);
    const utHermiteCurvePoint &p0 = *curve.GetPoint(0), &p1 = *curve.GetPoint(1), &p2 = *curve.GetPoint(2);
    struct Case
    {
        float t;
        mlVector3D expected;
    };
    // Three points make two segments, so parameters repeat after 2: 5.75 becomes 1.75, three
    // quarters along the second segment. A negative parameter counts by its size, so -0.5 gives
    // the point at 0.5, not the one at 1.5. Exactly 2 is the start again.
    const Case cases[] = {
        {0.0f, p0.m_position},          {1.0f, p1.m_position},           {0.5f, Hermite(p0, p1, 0.5f)},
        {-0.5f, Hermite(p0, p1, 0.5f)}, {1.25f, Hermite(p1, p2, 0.25f)}, {-1.25f, Hermite(p1, p2, 0.25f)},
        {2.0f, p0.m_position},          {2.5f, Hermite(p0, p1, 0.5f)},   {5.75f, Hermite(p1, p2, 0.75f)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(curve.CalculatePoint(c.t), c.expected, 1e-5f)) << "t " << c.t;
    EXPECT_TRUE(Near(curve.GetStartPoint(), p0.m_position, 0.0f));
    // The end is taken at 1.999, because 2 would wrap to the start. With a last tangent of length
    // 2 that leaves it about 0.002 short of the last point, within the 0.01 allowed below.
    EXPECT_TRUE(Near(curve.GetEndPoint(), Hermite(p1, p2, 0.999f), 1e-4f));
    EXPECT_LT(mlDistanceBetween(curve.GetEndPoint(), p2.m_position), 0.01f);
    // Non-finite parameters count as 0 rather than indexing with garbage.
    EXPECT_TRUE(Near(curve.CalculatePoint(std::numeric_limits<float>::quiet_NaN()), p0.m_position, 0.0f));
    EXPECT_TRUE(Near(curve.CalculatePoint(std::numeric_limits<float>::infinity()), p0.m_position, 0.0f));
}

TEST_F(utHermiteCurveTest, StraightSegmentIsLinearAndItsDistanceFractionIsTheParameter)
{
    utHermiteCurve curve;
    // Both tangents equal the gap of 3, which makes the position 3f.
    curve.AppendPoint({0, 0, 0}, {3, 0, 0});
    curve.AppendPoint({3, 0, 0}, {3, 0, 0});
    for (float f : {0.0f, 0.1f, 0.37f, 0.5f, 0.9f, 0.99f})
    {
        EXPECT_TRUE(Near(curve.CalculatePoint(f), {3 * f, 0, 0}, 1e-5f)) << f;
        // The fraction is built from sampled pieces and may be one piece out, hence the 1/150 in
        // the tolerance.
        EXPECT_NEAR(curve.CalculateDistanceFraction(curve.GetPoint(0), curve.GetPoint(1), f), f,
                    1.0f / 150 + 1e-5f)
            << f;
    }
    // At or past the last sample the fraction stays inside [0, 1].
    EXPECT_EQ(curve.CalculateDistanceFraction(curve.GetPoint(0), curve.GetPoint(1), 1.0f), 1.0f);
    EXPECT_EQ(curve.CalculateDistanceFraction(curve.GetPoint(0), curve.GetPoint(1), 7.0f), 1.0f);
    // Below the start the result is one piece, not 0, since the first piece is counted at once.
    EXPECT_NEAR(curve.CalculateDistanceFraction(curve.GetPoint(0), curve.GetPoint(1), -1.0f), 1.0f / 150,
                1e-6f);
    // A segment of no length divides nothing: the parameter itself.
    utHermiteCurve still;
    // Equal positions and zero tangents give a total length of 0, by which no fraction can be
    // divided. Falling back on the parameter still blends the field of view: 60 + 0.5 * 30 = 75.
    still.AppendPoint({1, 1, 1}, {0, 0, 0}, mlQuaternionIdentity, 60.0f);
    still.AppendPoint({1, 1, 1}, {0, 0, 0}, mlQuaternionIdentity, 90.0f);
    EXPECT_EQ(still.CalculateDistanceFraction(still.GetPoint(0), still.GetPoint(1), 0.25f), 0.25f);
    EXPECT_NEAR(still.CalculateFOV(0.5f), 75.0f, 1e-5f);
}

TEST_F(utHermiteCurveTest, FieldOfViewFollowsTheLengthNotTheParameter)
{
    // x (f) = 0.5 f³ + 0.5 f: half the length lies at f³ + f = 1.
    utHermiteCurve curve;
    curve.AppendPoint({0, 0, 0}, {0.5f, 0, 0}, mlQuaternionIdentity, 60.0f);
    curve.AppendPoint({1, 0, 0}, {2.0f, 0, 0}, mlQuaternionIdentity, 90.0f);
    // Solves f³ + f = 1: 0.3177 + 0.6823. Half the length is covered here, so the field of view is
    // halfway between 60 and 90, although the parameter is well past the middle.
    const float half = 0.6823278f;
    EXPECT_NEAR(curve.CalculatePoint(half).x, 0.5f, 1e-5f);
    EXPECT_NEAR(curve.CalculateFOV(half), 75.0f, 0.3f);
    // x (0.5) = 0.0625 + 0.25 = 0.3125, so 31.25% of the 30 degrees has been added: 69.375.
    // Blending by the parameter would give 75.
    EXPECT_NEAR(curve.CalculateFOV(0.5f), 60.0f + 30.0f * 0.3125f, 0.3f);
    // The fraction counts the first sample's piece as soon as it starts.
    EXPECT_NEAR(curve.CalculateFOV(0.0f), 60.0f, 0.3f);
}

TEST_F(utHermiteCurveTest, OrientationIsKeyedOrFacesTheTravel)
{
    utHermiteCurve keyed;
    keyed.AppendPoint({0, 0, 0}, {1, 0, 0}, mlQuaternionIdentity);
    keyed.AppendPoint({1, 0, 0}, {1, 0, 0}, ExactRotation(mlVectorZ, c_mlHalfPi));
    // Needed for the keys to count: the travel curve below leaves the flag alone and faces along
    // its path.
    keyed.SetKeyedOrientation(true);
    // Halfway between no turn and a quarter turn about Z the X axis points 45 degrees between X
    // and Y. The tolerance leaves room for one sampled piece, 1/150 of the quarter turn or about
    // 0.0105 radians.
    const mlVector3D turned = keyed.CalculateOrientation(0.5f).TransformVector(mlVectorX);
    EXPECT_TRUE(Near(turned, Unit(1, 1, 0), 0.02f)) << turned;

    // When facing the travel, the local X axis is the forward one. The first segment runs straight
    // up Y, and the last tangent bends the path towards Z.
    utHermiteCurve travel;
    travel.AppendPoint({0, 0, 0}, {0, 2, 0});
    travel.AppendPoint({0, 2, 0}, {0, 2, 0});
    travel.AppendPoint({0, 4, 2}, {0, 0, 2});
    EXPECT_TRUE(
        Near(travel.CalculateOrientation(0.5f).TransformVector(mlVectorX), mlVectorY, c_fastTolerance));
    // At the very end the curve still faces along its last stretch, never back to the start.
    const mlVector3D atEnd = travel.CalculateOrientation(2.0f - 0.001f).TransformVector(mlVectorX);
    EXPECT_TRUE(Near(atEnd, mlVectorZ, 0.05f)) << atEnd;
}

TEST_F(utHermiteCurveTest, VelocityStaysInsideTheCurve)
{
    utHermiteCurve curve;
    // The parameter runs from 0 to 2 here. At 1e6 neighbouring floats are 0.0625 apart, so a step
    // of 0.001 added there would vanish: the parameter has to be wrapped before the step is
    // applied.
    FillStraight(curve, 3);
    // Ahead of the end the step would wrap to the start: it is taken from behind instead.
    for (float t : {2.0f, 1.9995f, 1.999f, 7.3f, 1e6f})
        EXPECT_TRUE(Near(curve.CalculateVelocity(t, 0.001f), {0.001f, 0, 0}, 1e-4f)) << t;
    // The result is the way covered during the step, not a speed: on a line with speed 1 a step of
    // 0.25 gives 0.25.
    EXPECT_TRUE(Near(curve.CalculateVelocity(0.5f, 0.25f), {0.25f, 0, 0}, 1e-6f));
    EXPECT_TRUE(Near(curve.CalculateVelocity(5.0f, 0.0f), mlVector3DZero, 0.0f));
    // A backward step is not moved: 4.5 and 5 wrap to 0.5 and 1.
    EXPECT_TRUE(Near(curve.CalculateVelocity(5.0f, -0.5f), {-0.5f, 0, 0}, 1e-6f));
}

TEST_F(utHermiteCurveNormalisedTest, CurvesWithFewPointsEvaluateSafely)
{
    // With fewer than two points there is no segment to evaluate. One point answers with its own
    // values, none with zero, the identity and a field of view of 90.
    for (int points : {0, 1})
    {
        utHermiteCurveNormalised curve;
        if (points == 1)
            curve.AppendPoint({1, 2, 3}, {1, 0, 0}, ExactRotation(mlVectorZ, 1.0f), 50.0f);
        const mlVector3D expected = points == 1 ? mlVector3D(1, 2, 3) : mlVector3DZero;
        EXPECT_TRUE(Near(curve.CalculatePoint(0.7f), expected, 0.0f)) << points;
        EXPECT_TRUE(Near(curve.GetEndPoint(), expected, 0.0f)) << points;
        EXPECT_TRUE(Near(curve.CalculateVelocity(0.5f, 0.1f), mlVector3DZero, 0.0f)) << points;
        EXPECT_EQ(curve.CalculateFOV(0.3f), points == 1 ? 50.0f : 90.0f);
        EXPECT_EQ(curve.CalculateOrientation(0.3f).w,
                  points == 1 ? curve.GetPoint(0)->m_orientation.w : 1.0f);
        // Building the tables must cope with having no segment too: they stay empty, and the
        // requests by length below return 0 instead of indexing into them.
        curve.Initialise();
        curve.CreatePolyline(20);
        EXPECT_TRUE(curve.GetSegmentLengths().empty());
        EXPECT_TRUE(curve.GetPolylineVertices().empty());
        EXPECT_EQ(curve.CalculateSubSegmentLength(0, 1.0f), 0.0f);
        EXPECT_TRUE(Near(curve.CalculatePositionOnPolyline(2.0f), mlVector3DZero, 0.0f));
        // Starts at -1 so that the check for 0 proves the call writes its output even when there
        // is no piece to find.
        float end = -1.0f, start = -1.0f;
        EXPECT_EQ(curve.GetPolylineSegmentAtLength(1.0f, end, start), 0u);
        EXPECT_EQ(end, 0.0f);
        // Has to exist before Render, whose lines it collects.
        spTest::WireframeRecorder recorder;
        curve.Render();
        EXPECT_TRUE(recorder.m_lines.empty());
    }
}

TEST_F(utHermiteCurveNormalisedTest, SegmentLengthsAndPolylineOfAStraightCurve)
{
    utHermiteCurveNormalised curve;
    FillStraight(curve, 3);
    // Builds the segment lengths and also a polyline of 20 pieces, without a separate call to
    // CreatePolyline.
    curve.Initialise();
    // 100 samples 0.01 apart below the segment's end: 99 pieces.
    ASSERT_EQ(curve.GetSegmentLengths().size(), 2u);
    EXPECT_NEAR(curve.GetSegmentLengths()[0], 0.99f, 1e-5f);
    EXPECT_NEAR(curve.GetSegmentLengths()[1], 0.99f, 1e-5f);
    // A running sum includes its own segment: 0.99 + 0.99.
    EXPECT_NEAR(curve.GetSegmentRunningSums()[1], 1.98f, 1e-5f);
    EXPECT_NEAR(curve.GetSegmentLengthSum(), 1.98f, 1e-5f);
    // Samples 0.01 apart below 0.5 make 50 points, and 50 points have 49 pieces between them.
    EXPECT_NEAR(curve.CalculateSubSegmentLength(0, 0.5f), 0.49f, 1e-5f);
    EXPECT_NEAR(curve.CalculateSubSegmentLength(1, 100.0f), 0.99f, 1e-5f); // capped at the curve's end
    // Index 2 is past the two segments and has length 0.
    EXPECT_EQ(curve.CalculateSubSegmentLength(2, 1.0f), 0.0f);

    // 20 pieces need 21 vertices. The last one lies at 1.999, as a parameter of 2 would put it
    // back at the start and add a piece across the whole curve.
    ASSERT_EQ(curve.GetPolylineVertices().size(), 21u);
    ASSERT_EQ(curve.GetPolylinePieceLengths().size(), 20u);
    EXPECT_TRUE(Near(curve.GetPolylineVertices().back(), {1.999f, 0, 0}, 1e-5f));
    EXPECT_NEAR(curve.GetPolylinePhysicalLength(), 1.999f, 1e-5f);
    // Lengths outside the polyline are not clamped: 2.5 carries on along the last piece and -0.5
    // runs backwards from the first.
    for (float length : {0.0f, 0.35f, 1.0f, 1.5f, 1.999f, 2.5f, -0.5f})
        EXPECT_TRUE(Near(curve.CalculatePositionOnPolyline(length), {length, 0, 0}, 1e-5f)) << length;

    // No pieces at all: 0 is taken as 1.
    curve.CreatePolyline(0);
    // The single piece spans 0 to 1.999, so a length of 1 still lands at x = 1.
    EXPECT_EQ(curve.GetPolylinePieceLengths().size(), 1u);
    EXPECT_TRUE(Near(curve.CalculatePositionOnPolyline(1.0f), {1.0f, 0, 0}, 1e-5f));
}

TEST_F(utHermiteCurveNormalisedTest, PositionByLengthFollowsTheArcLength)
{
    utHermiteCurveNormalised curve;
    FillCurved(curve);
    curve.Initialise();
    // Measured up to 1.999, where the polyline ends too. The polyline cuts corners with its
    // chords, and 0.5% is the error allowed for that.
    const double total = FineArcLength(curve, 1.999f);
    EXPECT_NEAR(curve.GetPolylinePhysicalLength(), total, total * 0.005);
    // The parameter whose fine arc length is the requested length, against the polyline's point.
    for (float fraction : {0.1f, 0.33f, 0.5f, 0.8f, 0.97f})
    {
        const double wanted = total * fraction;
        // Arc length never shrinks as the parameter grows, so the wanted length can be found by
        // halving the range.
        float low = 0.0f, high = 1.999f;
        for (int i = 0; i < 40; ++i)
        {
            // The middle replaces low when its arc is still too short and high otherwise. From
            // 1.999 it takes 15 halvings to get below 1e-4, so the limit of 40 is not reached.
            const float middle = 0.5f * (low + high);
            (FineArcLength(curve, middle) < wanted ? low : high) = middle;
            if (high - low < 1e-4f)
                break;
        }
        const mlVector3D onCurve = curve.CalculatePoint(0.5f * (low + high));
        // The polyline's point lies on a chord and not on the curve itself, so some distance
        // between the two is expected.
        EXPECT_LT(mlDistanceBetween(curve.CalculatePositionOnPolyline(static_cast<float>(wanted)), onCurve),
                  0.03f)
            << fraction;
    }
}

TEST_F(utHermiteCurveNormalisedTest, SegmentSearchEndsOnEveryLength)
{
    utHermiteCurveNormalised curve;
    FillCurved(curve);
    curve.Initialise();
    // Entry i is the length at the end of piece i. The reference stays usable because no new
    // polyline is built during the test.
    const std::vector<float>& sums = curve.GetPolylineRunningSums();
    const unsigned last = static_cast<unsigned>(sums.size() - 1);
    float end = 0.0f, start = 0.0f;
    for (unsigned piece = 0; piece <= last; ++piece)
    {
        // The first piece has no sum before it and starts at length 0.
        const float before = piece > 0 ? sums[piece - 1] : 0.0f;
        const float middle = 0.5f * (before + sums[piece]);
        EXPECT_EQ(curve.GetPolylineSegmentAtLength(middle, end, start), piece);
        EXPECT_LT(start, middle);
        EXPECT_GT(end, middle);
        // A length equal to a sum could belong to either neighbour, and the search settles on the
        // piece that ends there.
        EXPECT_EQ(curve.GetPolylineSegmentAtLength(sums[piece], end, start),
                  piece); // a joint: the lower piece
        EXPECT_EQ(end, sums[piece]);
    }
    // Nothing below the first piece exists, so these all end on piece 0. NaN is the hard case for
    // a search: each ordering comparison with it is false, so no bound may depend on one being
    // true.
    for (float length :
         {0.0f, -3.0f, -std::numeric_limits<float>::max(), std::numeric_limits<float>::quiet_NaN()})
    {
        EXPECT_EQ(curve.GetPolylineSegmentAtLength(length, end, start), 0u) << length;
        EXPECT_EQ(start, 0.0f);
    }
    // Past the end the last piece is returned, the one along which positions are extended.
    for (float length : {sums.back(), sums.back() + 1.0f, std::numeric_limits<float>::max()})
        EXPECT_EQ(curve.GetPolylineSegmentAtLength(length, end, start), last) << length;
}

TEST_F(utHermiteCurveNormalisedTest, RepeatedRequestsComeFromTheCache)
{
    utHermiteCurveNormalised curve;
    FillCurved(curve);
    curve.Initialise();
    // Negative lengths are valid requests, so -1 alone could not mark an empty cache; the flag
    // tells the two apart.
    EXPECT_FALSE(curve.GetRequestCache().m_filled);
    EXPECT_EQ(curve.GetRequestCache().m_length, -1.0f);
    const mlVector3D first = curve.CalculatePositionOnPolyline(1.7f);
    // A copy, not a reference, so that the state after the second request can be compared with it.
    const utHermiteCurveNormalised::PolylineRequestCache cache = curve.GetRequestCache();
    EXPECT_EQ(cache.m_length, 1.7f);
    // The cached segment, direction and fraction are enough to rebuild the position without a new
    // search.
    EXPECT_TRUE(Near(
        first, curve.GetPolylineVertices()[cache.m_segment] + cache.m_direction * cache.m_fraction, 0.0f));
    EXPECT_TRUE(Near(curve.CalculatePositionOnPolyline(1.7f), first, 0.0f));
    EXPECT_EQ(curve.GetRequestCache().m_segment, cache.m_segment);
    // A new polyline empties the cache.
    curve.CreatePolyline(10);
    // Left filled, the cache would answer 1.7 with a segment number from the polyline of 20
    // pieces, which need not exist among the 10 new ones.
    EXPECT_FALSE(curve.GetRequestCache().m_filled);
    EXPECT_EQ(curve.GetRequestCache().m_length, -1.0f);
    EXPECT_TRUE(Near(curve.GetRequestCache().m_direction, mlVectorX, 0.0f));
}

TEST_F(utHermiteCurveNormalisedTest, RoundTripsThroughTheSerialiser)
{
    utHermiteCurve source(kswString("CameraSweep"));
    FillCurved(source);
    source.SetKeyedOrientation(true);
    // Written by the plain curve and read by the one with tables: both share one stream format.
    const std::string bytes = Write(source);

    utHermiteCurveNormalised loaded;
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { loaded.Serialise(s); }));
    EXPECT_EQ(loaded.GetName(), "CameraSweep");
    EXPECT_TRUE(loaded.GetKeyedOrientation());
    ExpectSamePoints(loaded, source);
    EXPECT_EQ(loaded.GetSegmentLengths().size(), 2u); // tables built by the read
    EXPECT_EQ(loaded.GetPolylineVertices().size(), 21u);
    // Identical bytes although the loaded curve has tables: they are not written but rebuilt on
    // reading.
    EXPECT_EQ(Write(loaded), bytes);

    // Read into a curve that holds points already: the read ones come after them.
    utHermiteCurve holding;
    holding.AppendPoint({9, 9, 9}, {0, 0, 0});
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { holding.Serialise(s); }));
    ASSERT_EQ(holding.GetPointCount(), 4);
    // The existing point keeps index 0 and the three read ones take 1 to 3.
    EXPECT_EQ(holding.GetPoint(0)->m_position.x, 9.0f);
    EXPECT_EQ(holding.GetPoint(3)->m_fov, 45.0f);
}

TEST_F(utHermiteCurveNormalisedTest, ReadsTheTextForm)
{
    // The name and the keyed flag come first without labels, followed by one labelled block for
    // each point.
    const std::string text = "~HermiteCurve\n{\n\t\"Dock camera\"\n\ttrue \n"
                             "\t~CurvePoint\n\t{\n" +
                             Line(2, "Point", "1 2 3") + Line(2, "Tangent", "0 1 0") +
                             Line(2, "Orientation", "1 0 0 0") + Line(2, "FOV", "60") +
                             "\t}\n"
                             "\t~CurvePoint\n\t{\n" +
                             Line(2, "Point", "1 4 3.5") + Line(2, "Tangent", "0 1 0.5") +
                             Line(2, "Orientation", "0.8 0 0 0.6") + Line(2, "FOV", "75.5") + "\t}\n}\n";
    utHermiteCurveNormalised curve;
    ASSERT_TRUE(ReadText(text, [&](hrSerialiser& s) { curve.Serialise(s); }));
    EXPECT_EQ(curve.GetName(), "Dock camera");
    EXPECT_TRUE(curve.GetKeyedOrientation());
    ASSERT_EQ(curve.GetPointCount(), 2);
    EXPECT_TRUE(Near(curve.GetPoint(1)->m_position, {1, 4, 3.5f}, 0.0f));
    EXPECT_TRUE(Near(curve.GetPoint(1)->m_tangent, {0, 1, 0.5f}, 0.0f));
    EXPECT_EQ(curve.GetPoint(1)->m_orientation.w, 0.8f); // scalar first
    EXPECT_EQ(curve.GetPoint(1)->m_orientation.z, 0.6f);
    EXPECT_EQ(curve.GetPoint(1)->m_fov, 75.5f);
    // The two points are about 2.06 apart, so a length above 2 shows that reading text builds the
    // polyline as well.
    EXPECT_GT(curve.GetPolylinePhysicalLength(), 2.0f);
}

TEST_F(utHermiteCurveNormalisedTest, DamagedDataKeepsOnlyWholePoints)
{
    utHermiteCurve source(kswString("Cut"));
    FillCurved(source);
    const std::string bytes = Write(source);
    // Lets the reads below report damage by returning false, which the test then checks.
    kswSetDamageIsFatal(false);
    // Starts just behind the four-byte mark at the head of the stream. Steps of 7 fall at every
    // offset within a four-byte value, so cuts land inside values as well as between them.
    for (size_t cut = 4; cut < bytes.size(); cut += 7)
    {
        utHermiteCurveNormalised curve;
        EXPECT_FALSE(ReadBinary(bytes.substr(0, cut), [&](hrSerialiser& s) { curve.Serialise(s); })) << cut;
        // Each cut loses at least the last byte, so the third point is never complete.
        EXPECT_LT(curve.GetPointCount(), 3) << cut;
        // The points kept must match the source, not be half filled. The request after this loop
        // also has to work on curves of 0, 1 or 2 points.
        for (int i = 0; i < curve.GetPointCount(); ++i)
            EXPECT_EQ(curve.GetPoint(i)->m_fov, source.GetPoint(i)->m_fov) << cut;
        (void)curve.CalculatePositionOnPolyline(1.0f);
    }
    // A value that is not a number spoils its point.
    utHermiteCurve poisoned(kswString("Nan"));
    FillCurved(poisoned);
    // Only the third point is spoiled: the two before it stay, and the read still reports failure.
    poisoned.GetPoint(2)->m_tangent.y = std::numeric_limits<float>::quiet_NaN();
    const std::string nan = Write(poisoned);
    utHermiteCurveNormalised curve;
    EXPECT_FALSE(ReadBinary(nan, [&](hrSerialiser& s) { curve.Serialise(s); }));
    EXPECT_EQ(curve.GetPointCount(), 2);
}

TEST_F(utHermiteCurveTest, RendersTheCurveAndItsTangents)
{
    utHermiteCurve curve;
    FillCurved(curve);
    {
        spTest::WireframeRecorder recorder;
        curve.Render();
        // Two segments with s_segments lines each, plus one tangent line for each of the three
        // points.
        EXPECT_EQ(recorder.Count(utHermiteCurve::s_curveColour), 2 * utHermiteCurve::s_segments);
        EXPECT_EQ(recorder.Count(utHermiteCurve::s_tangentColour), 3);
        const spTest::Line& first = recorder.m_lines.front();
        // Everything is drawn 0.05 higher in Z than the curve itself.
        EXPECT_TRUE(Near(first.from, {0, 0, 0.05f}, 1e-6f));
        // The last sample is the end, not the wrap to the start.
        const spTest::Line& last = recorder.m_lines[static_cast<size_t>(2 * utHermiteCurve::s_segments - 1)];
        EXPECT_TRUE(Near(last.to, curve.GetEndPoint() + mlVector3D(0, 0, 0.05f), 1e-5f));
        const spTest::Line& tangent = recorder.m_lines.back();
        EXPECT_TRUE(Near(tangent.from, {3, 3, 1.05f}, 1e-6f));
        // A tangent is drawn at full length from its point: (3, 3, 1) plus (0, 2, 0), raised by
        // 0.05.
        EXPECT_TRUE(Near(tangent.to, {3, 5, 1.05f}, 1e-6f));
    }
    {
        // A fresh recorder in its own scope, so the lines drawn above are not counted again.
        spTest::WireframeRecorder recorder;
        curve.SetDrawAsDots(true);
        curve.SetDrawTangents(false);
        curve.Render();
        // Dots mark the samples, one more than the pieces between them, and each dot takes 5
        // lines.
        EXPECT_EQ(recorder.m_lines.size(), static_cast<size_t>((2 * utHermiteCurve::s_segments + 1) * 5));
    }
    // s_segments is shared by every curve, so the value is saved and put back for other tests.
    const int segments = utHermiteCurve::s_segments;
    utHermiteCurve::s_segments = 0;
    curve.Render();
    // Render does not just tolerate the 0, it stores 10 in the shared setting.
    EXPECT_EQ(utHermiteCurve::s_segments, 10);
    utHermiteCurve::s_segments = segments;
}
