/*
 * Checks the cubic curve segment against the Hermite formula written out separately, and its
 * length against a very fine sampling. It then checks the walkers, which step along a curve by
 * reading ready-made powers of t from a shared table. Measuring with n pieces visits n + 1 points,
 * and a walk may have 1 to 39 points, so 38 pieces is the most that works. The static nesting flag
 * sends a measurement down a slower path, so a test that sets it must clear it again.
 */
#include "support/UT_HermiteSegment.h"

#include "ML_TestHelpers.h"

#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

const utHermiteBase::Point c_start{{0, 0, 0}, {0, 4, 0}};
const utHermiteBase::Point c_end{{3, 1, 2}, {2, 0, -1}};

// The four weights at t = 0 are 1 for the start position and 0 for the rest, and at t = 1 only the
// end position counts. Working from the points directly keeps this independent of the segment's
// stored coefficients.
mlVector3D Basis(const utHermiteBase::Point& a, const utHermiteBase::Point& b, float t)
{
    const float t2 = t * t, t3 = t2 * t;
    return a.position * (2 * t3 - 3 * t2 + 1) + b.position * (-2 * t3 + 3 * t2) +
           a.tangent * (t3 - 2 * t2 + t) + b.tangent * (t3 - t2);
}

// The arc length by many small pieces.
float FineLength(const utHermiteCurveSegment& segment)
{
    // The sum is kept in double because adding 20000 tiny lengths in float would pile up rounding
    // error.
    double length = 0.0;
    mlVector3D previous = segment.PositionAtTime(0.0f);
    for (int i = 1; i <= 20000; ++i)
    {
        const mlVector3D p = segment.PositionAtTime(static_cast<float>(i) / 20000.0f);
        length += mlDistanceBetween(p, previous);
        previous = p;
    }
    return static_cast<float>(length);
}

// A segment whose PositionAtTime measures its own length while a walk runs.
class NestingSegment : public utHermiteCurveSegment
{
public:
    using utHermiteCurveSegment::utHermiteCurveSegment;
    // Notes whether the nesting flag was set during a call, then gives the normal position. It
    // sees only calls that reach the virtual method, which is how the slow path can be told apart.
    mlVector3D PositionAtTime(float t) const override
    {
        m_sawBusyWalk = m_sawBusyWalk || utHermiteCurveSegmentWalk::s_nestingCheck;
        return utHermiteCurveSegment::PositionAtTime(t);
    }
    // Mutable because the override is const. Once true it stays true, so one call under the flag
    // is enough.
    mutable bool m_sawBusyWalk = false;
};

} // namespace

TEST(utHermiteCurveSegmentTest, EndsMiddleAndVelocity)
{
    const utHermiteCurveSegment segment(c_start, c_end);
    const utHermiteBase::Point at0 = segment(0.0f);
    const utHermiteBase::Point at1 = segment(1.0f);
    EXPECT_TRUE(Near(at0.position, c_start.position, 1e-6f));
    EXPECT_TRUE(Near(at0.tangent, c_start.tangent, 1e-6f));
    EXPECT_TRUE(Near(at1.position, c_end.position, 1e-5f));
    EXPECT_TRUE(Near(at1.tangent, c_end.tangent, 1e-5f));
    for (float t : {0.1f, 0.5f, 0.77f})
    {
        EXPECT_TRUE(Near(segment(t).position, Basis(c_start, c_end, t), 1e-5f)) << t;
        // Zero tolerance: the position on its own and the position inside a full point must agree
        // exactly.
        EXPECT_TRUE(Near(segment.PositionAtTime(t), segment(t).position, 0.0f)) << t;
        const float e = 1e-3f;
        // A central difference of the formula stands in for the derivative. Dividing by the small
        // 2e also magnifies float rounding 500 times, hence the looser tolerance below.
        const mlVector3D slope = (Basis(c_start, c_end, t + e) - Basis(c_start, c_end, t - e)) * (0.5f / e);
        EXPECT_TRUE(Near(segment(t).tangent, slope, 2e-3f)) << t;
    }
    // The default segment is the identity: position (t³, t², t).
    const utHermiteCurveSegment identity;
    EXPECT_TRUE(Near(identity(0.5f).position, {0.125f, 0.25f, 0.5f}, 1e-7f));
}

TEST(utHermiteCurveSegmentTest, DistanceByTheWalkTable)
{
    // A straight segment with tangents along it is 1 long whatever the step count.
    const utHermiteCurveSegment straight({{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 0, 0}});
    for (int n : {1, 2, 7, 20, 38})
        EXPECT_NEAR(straight.Distance(n), 1.0f, 1e-5f) << n;
    // No pieces means a single point, so there is nothing to add up.
    EXPECT_EQ(straight.Distance(0), 0.0f);

    const utHermiteCurveSegment curved(c_start, c_end);
    const float exact = FineLength(curved);
    float previous = 0.0f;
    for (int n : {1, 4, 10, 38})
    {
        const float walked = curved.Distance(n);
        // The qualified name skips virtual dispatch and runs the base class's own measurement.
        EXPECT_NEAR(walked, curved.utHermiteBase::Distance(n), 1e-5f) << n; // same samples either way
        // Straight chords between points of a curve cannot be longer than the curve; the small
        // allowance is for rounding.
        EXPECT_LE(walked, exact + 1e-4f) << n;
        EXPECT_GE(walked, previous) << n; // more pieces, never shorter
        previous = walked;
    }
    EXPECT_NEAR(previous, exact, exact * 2e-3f);
    EXPECT_FALSE(utHermiteCurveSegmentWalk::s_nestingCheck);
}

TEST(utHermiteCurveSegmentTest, NestedMeasurementTakesTheSlowPath)
{
    const NestingSegment segment(c_start, c_end);
    // Setting the flag by hand imitates a measurement that starts while another is running. It is
    // cleared before the second call, so that the two paths can be compared and later tests are
    // not affected.
    utHermiteCurveSegmentWalk::s_nestingCheck = true;
    const float slow = segment.Distance(12);
    utHermiteCurveSegmentWalk::s_nestingCheck = false;
    EXPECT_TRUE(segment.m_sawBusyWalk);
    EXPECT_NEAR(slow, segment.Distance(12), 1e-5f);
}

TEST(utHermiteCurveSegmentTest, WalkRowsHoldPowersOfEvenSteps)
{
    utHermiteCurveSegmentWalk::BuildInputVectors();
    ASSERT_TRUE(utHermiteCurveSegmentWalk::s_inputVectorsBuilt);
    // The row number is the count of points and the column is the step, so t = 3 / (5 - 1). An
    // entry holds t³, t², t and 1, ready to be multiplied by the coefficients.
    const mlVector4D& entry = utHermiteCurveSegmentWalk::s_inputVectors[5][3]; // t = 3/4
    EXPECT_TRUE(Near(entry, {27.0f / 64.0f, 9.0f / 16.0f, 0.75f, 1.0f}, 1e-7f));
    // A row of one point has no spacing, and 0 / (1 - 1) would be undefined; it must hold t = 0.
    EXPECT_TRUE(Near(utHermiteCurveSegmentWalk::s_inputVectors[1][0], {0, 0, 0, 1}, 0.0f));
    // Stepping past the row's end repeats its last entry instead of reading beyond it.
    const utHermiteCurveSegment identity;
    utHermiteCurveSegmentWalk walk(identity.GetCoefficients(), 39);
    mlVector3D last = mlVector3DZero;
    // The walk has 39 points, so 45 steps run six past its end.
    for (int i = 0; i < 45; ++i)
        last = walk.StepForward();
    EXPECT_TRUE(Near(last, walk.StepForward(), 0.0f));
}

TEST(utHermiteCurveSegmentDeathTest, BadStepCountsAreFatal)
{
    const utHermiteCurveSegment segment(c_start, c_end);
    // The message reports points, not pieces: 39 pieces ask for 40 points, and -1 asks for 0.
    for (int n : {39, -1, -5})
    {
        // The statement runs in a child process, so the changed trace setting does not leak into
        // the other tests.
        EXPECT_DEATH(
            {
                hostSettings settings = hostSettings::Current();
                settings.trace = hostTraceTarget::Stderr;
                hostSettings::Set(settings);
                segment.Distance(n);
            },
            "utHermiteCurveSegmentWalk -- ERROR -- bad step count \\(" + std::to_string(n + 1) + "\\)");
    }
}

TEST(utHermiteCurveSegmentDeathTest, WalksOutsideOneToThirtyNineAreFatalForBothWalkers)
{
    const utHermiteCurveSegment segment(c_start, c_end);
    // These values go straight to the constructors, without the extra point that Distance adds: 0
    // and 40 are the first bad values on either side.
    for (int row : {0, 40, -3})
    {
        const std::string message = "utHermiteCurveSegmentWalk -- ERROR -- bad step count \\(" + std::to_string(row) + "\\)";
        const auto fatalToStderr = []
        {
            hostSettings settings = hostSettings::Current();
            settings.trace = hostTraceTarget::Stderr;
            hostSettings::Set(settings);
        };
        EXPECT_DEATH(
            {
                fatalToStderr();
                utHermiteCurveSegmentWalk walk(segment.GetCoefficients(), row);
            },
            message);
        EXPECT_DEATH(
            {
                fatalToStderr();
                utHermiteCurveSegmentWalk2 walk(segment.GetCoefficients(), row);
            },
            message);
    }
}

TEST(utHermiteCurveSegmentTest, TheTwoWalkersStepTwoCurvesSideBySide)
{
    const utHermiteCurveSegment a(c_start, c_end);
    // Swapping the ends without negating the tangents gives a different curve, not the first one
    // backwards, so a mix-up between the walkers would show.
    const utHermiteCurveSegment b(c_end, c_start);
    // One point of a walk of 1 is the start; walks of 11 visit t = i/10.
    utHermiteCurveSegmentWalk single(a.GetCoefficients(), 1);
    EXPECT_TRUE(Near(single.StepForward(), c_start.position, 1e-6f));
    utHermiteCurveSegmentWalk first(a.GetCoefficients(), 11);
    utHermiteCurveSegmentWalk2 second(b.GetCoefficients(), 11);
    // The walkers take turns, so a step of one must not move the other's place or replace its
    // coefficients.
    for (int i = 0; i <= 10; ++i)
    {
        const float t = static_cast<float>(i) / 10.0f;
        EXPECT_TRUE(Near(first.StepForward(), a.PositionAtTime(t), 1e-5f)) << i;
        EXPECT_TRUE(Near(second.StepForward(), b.PositionAtTime(t), 1e-5f)) << i;
    }
}
