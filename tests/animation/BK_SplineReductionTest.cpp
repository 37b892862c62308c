/*
 * Checks how splines are cut down to fewer keys, from the copies into other spline kinds up to the
 * channel drivers that pick the form to keep. ReduceSpline and ReduceToLinear get the address of a
 * pointer and may put another spline there, so a test keeps a raw pointer through the call and
 * takes ownership of what it holds afterwards. An unchanged pointer is the sign that nothing was
 * replaced, while kind and key count show which form won. The random tests draw from a small
 * generator with fixed seeds, so a failure can be repeated.
 */
#include "animation/BK_SplineReduction.h"

#include "BK_AnimationTestHelpers.h"
#include "BK_SplineTestHelpers.h"

#include "animation/BK_AnimationChannel.h"
#include "animation/BK_AnimationEffect.h"
#include "animation/BK_AnimationRotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using bkTest::SplinePtr;

template <typename T>
SplinePtr<T> Own(bkAnimationSpline<T>* spline)
{
    return SplinePtr<T>(spline);
}

// A float spline of keys at times i × dt with values f(t).
template <class Spline, typename F>
Spline* Sampled(int count, float dt, F f)
{
    std::vector<float> times, values;
    for (int i = 0; i < count; ++i)
    {
        times.push_back(static_cast<float>(i) * dt);
        values.push_back(f(times.back()));
    }
    return new Spline(count, times.data(), values.data());
}

// t³ as a Cubic spline of the keys with exact slopes.
bkAnimationSplineCubic<float>* CubeCurve(int count)
{
    // Both slopes of a segment are stored under the index of its left key: the start array holds
    // the slope at its left end, the end array the slope at its right end. As t³ is itself a cubic
    // and the slopes 3t² are exact, a run of segments can be merged into one with no error beyond
    // rounding.
    std::vector<float> times, values, starts, ends;
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const float next = static_cast<float>(i + 1) / static_cast<float>(count - 1);
        times.push_back(t);
        values.push_back(t * t * t);
        // The last key has no segment to its right, so both its slopes are 0. With two keys, key 0
        // gets 0 and 3 · 1² = 3, and key 1 gets 0 and 0. The count must be at least 2, since count
        // − 1 is the divisor above.
        starts.push_back(i + 1 < count ? 3.0f * t * t : 0.0f);
        ends.push_back(i + 1 < count ? 3.0f * next * next : 0.0f);
    }
    return new bkAnimationSplineCubic<float>(count, times.data(), values.data(), starts.data(), ends.data());
}

float KeyTime(const bkAnimationSpline<float>& s, int i)
{
    return s.GetKeyTime(i);
}

class bkSplineReductionTest : public ::testing::Test
{
};

TEST_F(bkSplineReductionTest, CopyAsCubicCopiesCubicSplinesExactlyAndEndsOthersAtRest)
{
    auto cubic = Own<float>(bkTest::Build<float>(bkTest::Kind::Cubic, 4));
    auto copy = Own<float>(CopyAsCubic(cubic.get()));
    auto& original = static_cast<bkAnimationSplineCubic<float>&>(*cubic);
    auto& same = static_cast<bkAnimationSplineCubic<float>&>(*copy);
    // The last key counts too: Build gives it the slopes 0.25 · 4 = 1 and −0.75 · 3 = −2.25 though
    // no segment starts there, and the copy of a Cubic keeps them. The copy of a Linear spline
    // below has zeros in that place.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(same.GetKeyVelocityStart(i), original.GetKeyVelocityStart(i));
        EXPECT_EQ(same.GetKeyVelocityEnd(i), original.GetKeyVelocityEnd(i));
    }
    auto linear = Own<mlVector3D>(bkTest::Build<mlVector3D>(bkTest::Kind::Linear, 4));
    auto fitted = Own<mlVector3D>(CopyAsCubic(linear.get()));
    // Keys 0 and 1 lie at 0 and 0.5 and hold Make(−1.5) and Make(0.5), so the first segment
    // changes by (2, 4, −2) in half a second and its slope is (4, 8, −4).
    auto& keys = static_cast<bkAnimationSplineCubic<mlVector3D>&>(*fitted);
    EXPECT_EQ(keys.GetKeyVelocityStart(3) * keys.GetKeyVelocityStart(3), 0.0f);
    EXPECT_EQ(keys.GetKeyVelocityEnd(3) * keys.GetKeyVelocityEnd(3), 0.0f);
    // On a straight segment the slopes are the segment's.
    bkTest::ExpectNear(keys.GetKeyVelocityStart(0),
                       (linear->GetDataSlow(0.5f) - linear->GetDataSlow(0.0f)) * 2.0f, 1e-3f);
}

TEST_F(bkSplineReductionTest, VelocitiesOfAnEmptyIntervalAreZero)
{
    // Keys 1 and 2 share the time 1, a jump from 1 to 5 with no duration. A slope taken as
    // difference over duration would divide 4 by 0 there.
    const float times[] = {0.0f, 1.0f, 1.0f, 2.0f};
    const float values[] = {0.0f, 1.0f, 5.0f, 2.0f};
    bkAnimationSplineLinear<float> spline(4, times, values);
    float start = 7.0f, end = 7.0f;
    GetVelocityStartAndEnd(start, end, static_cast<bkAnimationSpline<float>*>(&spline), 1.0f, 1.0f);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 0.0f);
    // A patch over the empty interval passes without a sample.
    auto cubic = Own<float>(CopyAsCubic(static_cast<bkAnimationSpline<float>*>(&spline)));
    float a, b, c, d;
    EXPECT_TRUE(
        static_cast<bkAnimationSplineCubic<float>&>(*cubic).CreateAndTestPatch(1, 2, 0.0f, a, b, c, d));
}

TEST_F(bkSplineReductionTest, PatchReductionMergesOneCubicIntoTwoKeys)
{
    SplinePtr<float> cube(CubeCurve(7));
    auto& keys = static_cast<bkAnimationSplineCubic<float>&>(*cube);
    keys.Reduce(1e-4f);
    ASSERT_EQ(cube->GetKeyCount(), 2);
    EXPECT_EQ(cube->GetKeyTime(0), 0.0f);
    EXPECT_EQ(cube->GetKeyTime(1), 1.0f);
    EXPECT_EQ(keys.GetKeyVelocityStart(1), 0.0f);
    EXPECT_EQ(keys.GetKeyVelocityEnd(1), 0.0f);
    // Time 0.5 was key 3 of the seven and is gone, so this reads the merged segment where a key
    // used to be: 0.5³ = 0.125.
    EXPECT_NEAR(cube->GetDataSlow(0.5f), 0.125f, 1e-4f);

    // Fewer than three keys stay as they are.
    SplinePtr<float> two(CubeCurve(2));
    static_cast<bkAnimationSplineCubic<float>&>(*two).Reduce(10.0f);
    EXPECT_EQ(two->GetKeyCount(), 2);
    EXPECT_EQ(static_cast<bkAnimationSplineCubic<float>&>(*two).GetKeyVelocityStart(0), 0.0f);
}

TEST_F(bkSplineReductionTest, CubicC2CopiesTakeTheNeighbouringSlopes)
{
    SplinePtr<float> two(CubeCurve(2));
    auto c2 = Own<float>(CopyAsCubicC2(two.get()));
    auto& keys = static_cast<bkAnimationSplineCubicC2<float>&>(*c2);
    EXPECT_NEAR(keys.GetKeyVelocity(0), 0.0f, 1e-4f);
    // A CubicC2 key has one slope for both sides. The last key takes the end slope of the segment
    // on its left, 3 · 1² = 3, and not its own stored start slope, which is 0.
    EXPECT_NEAR(keys.GetKeyVelocity(1), 3.0f, 1e-3f);

    // One key: no interval, slope zero.
    const float time = 0.5f, value = 2.0f;
    bkAnimationSplineLinear<float> one(1, &time, &value);
    auto single = Own<float>(CopyAsCubicC2(static_cast<bkAnimationSpline<float>*>(&one)));
    EXPECT_EQ(static_cast<bkAnimationSplineCubicC2<float>&>(*single).GetKeyVelocity(0), 0.0f);
    EXPECT_EQ(single->GetDataSlow(0.5f), 2.0f);
}

TEST_F(bkSplineReductionTest, ScalarCopiesTakeTheKeysDirection)
{
    const float times[] = {0.0f, 1.0f, 2.0f};
    const float negative[] = {-1.0f, -3.0f, -2.0f};
    bkAnimationSplineLinear<float> down(3, times, negative);
    // A Scalar spline is one fixed value times a float spline. Keys of −1, −3 and −2 give the
    // value −1 and the factors 1, 3 and 2; halfway between the last two the factor is 2.5, hence
    // −2.5.
    auto scalar = Own<float>(CopyAsScalar(static_cast<bkAnimationSpline<float>*>(&down)));
    auto& s = static_cast<bkAnimationSplineScalar<float>&>(*scalar);
    EXPECT_EQ(s.GetValue(), -1.0f);
    EXPECT_FLOAT_EQ(s.GetScalarSpline()->GetDataSlow(1.0f), 3.0f);
    EXPECT_NEAR(scalar->GetDataSlow(1.5f), -2.5f, 1e-5f);

    const mlVector3D cancel[] = {{1, 0, 0}, {-2, 0, 0}, {1, 0, 0}};
    bkAnimationSplineLinear<mlVector3D> zero(3, times, cancel);
    // The three vectors add up to zero, so there is no direction to take: the stored value is the
    // zero vector and the copy is flat, although the source passes through x = −0.5 at time 0.5.
    auto flat = Own<mlVector3D>(CopyAsScalar(static_cast<bkAnimationSpline<mlVector3D>*>(&zero)));
    const mlVector3D v = flat->GetDataSlow(0.5f);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(static_cast<bkAnimationSplineScalar<mlVector3D>&>(*flat).GetValue() *
                  static_cast<bkAnimationSplineScalar<mlVector3D>&>(*flat).GetValue(),
              0.0f);
}

TEST_F(bkSplineReductionTest, LinearScansCloseOnTheLength)
{
    struct Case
    {
        const char* what;
        bkAnimationSpline<float>* spline;
        std::vector<float> times;
    };
    // A single key at 0.25 is both the start and the end of its spline, so the scan is expected to
    // yield two keys at the same time.
    const float t0 = 0.25f, v0 = 4.0f;
    Case cases[] = {
        {"constant",
         Sampled<bkAnimationSplineLinear<float>>(30, 0.1f, [](float) { return 2.0f; }),
         {0.0f, 2.9f}},
        {"straight",
         Sampled<bkAnimationSplineLinear<float>>(21, 0.05f, [](float t) { return 3.0f * t - 1.0f; }),
         {0.0f, 1.0f}},
        {"one key", new bkAnimationSplineLinear<float>(1, &t0, &v0), {0.25f, 0.25f}},
    };
    for (Case& c : cases)
    {
        bkAnimationSpline<float>* spline = c.spline;
        // The call works on the local pointer, so c.spline may name a spline that has been
        // replaced. Ownership is taken from the local one, and not before the call.
        ReduceToLinear(&spline, 1e-3f, c_bkReductionStep);
        SplinePtr<float> owned(spline);
        EXPECT_EQ(spline->GetSplineType(), "Linear") << c.what;
        ASSERT_EQ(spline->GetKeyCount(), static_cast<int>(c.times.size())) << c.what;
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_FLOAT_EQ(KeyTime(*spline, static_cast<int>(i)), c.times[i]) << c.what;
    }

    // A spline without keys stays as it is.
    bkAnimationSpline<float>* empty = new bkAnimationSplineLinear<float>;
    bkAnimationSpline<float>* before = empty;
    ReduceToLinear(&empty, 1e-3f, c_bkReductionStep);
    EXPECT_EQ(empty, before);
    delete empty;
}

TEST_F(bkSplineReductionTest, KeysStayAscendingWhenTheLastStepFails)
{
    // A jump inside the last step before the length, and a spline shorter than one step.
    const float times[] = {0.0f, 1.0f, 1.005f, 1.01f};
    const float values[] = {0.0f, 0.0f, 5.0f, -5.0f};
    for (int count : {4, 2})
    {
        // With count 4 the whole table is used. With count 2 both tables start two entries later,
        // which leaves the times 1.005 and 1.01 with the values 5 and −5.
        const float* from = count == 4 ? times : times + 2;
        bkAnimationSpline<float>* spline =
            new bkAnimationSplineLinear<float>(count, from, values + 4 - count);
        ReduceToLinear(&spline, 1e-3f, c_bkReductionStep);
        SplinePtr<float> owned(spline);
        for (int i = 1; i < spline->GetKeyCount(); ++i)
            EXPECT_LE(spline->GetKeyTime(i - 1), spline->GetKeyTime(i));
        EXPECT_EQ(spline->GetKeyTime(spline->GetKeyCount() - 1), from[count - 1]);
        auto c2 = Own<float>(ReduceToCubicC2(spline, 1e-3f, c_bkReductionStep));
        EXPECT_EQ(c2->GetKeyTime(c2->GetKeyCount() - 1), from[count - 1]);
    }
}

TEST_F(bkSplineReductionTest, CandidatesMustBeStrictlyBetter)
{
    // Every candidate of a flat spline has error 0: a tolerance of 0 takes none.
    bkAnimationSpline<float>* flat =
        Sampled<bkAnimationSplineLinear<float>>(30, 0.1f, [](float) { return 1.0f; });
    bkAnimationSpline<float>* before = flat;
    // A candidate needs an error below the tolerance, and 0 < 0 is false, so the pointer stays.
    // With 1e-3 the same error of 0 passes and the 30 keys shrink to two.
    ReduceSpline(&flat, 0.0f, c_bkReductionStep);
    EXPECT_EQ(flat, before);
    ReduceSpline(&flat, 1e-3f, c_bkReductionStep);
    EXPECT_NE(flat, before);
    EXPECT_EQ(flat->GetKeyCount(), 2);
    // Two keys of a line: no candidate is smaller.
    before = flat;
    ReduceSpline(&flat, 1e-3f, c_bkReductionStep);
    EXPECT_EQ(flat, before);
    delete flat;

    // One cubic: the reduced Cubic and the scanned CubicC2 both need two keys; the Cubic comes first.
    bkAnimationSpline<float>* cube = CubeCurve(9);
    ReduceSpline(&cube, 1e-3f, c_bkReductionStep);
    EXPECT_EQ(cube->GetSplineType(), "Cubic");
    EXPECT_EQ(cube->GetKeyCount(), 2);
    delete cube;
}

// Reduce on a channel returns whether the channel stays at its neutral value and may replace the
// spline on the way. The return value and the stored spline are therefore checked separately.
TEST_F(bkSplineReductionTest, DriversHonourTheirTolerancesAndNeutralValues)
{
    bkAnimationStream_ReductionParameters parameters;
    parameters.m_linearOnly = true;
    parameters.m_translationTolerance = 1e-3f;
    parameters.m_scaleTolerance = 1e-3f;

    // Linear only: the translation goes linear, the scale still takes the best candidate.
    bkAnimationTranslation translation;
    const float times[] = {0.0f, 0.5f, 1.0f};
    const mlVector3D moves[] = {{0, 0, 0}, {1, 2, 3}, {2, 0, 1}};
    translation.SetSpline(new bkAnimationSplineCubicC2<mlVector3D>(3, times, moves, moves));
    EXPECT_FALSE(translation.Reduce(parameters));
    EXPECT_EQ(translation.GetSpline()->GetSplineType(), "Linear");
    bkAnimationScale scale;
    scale.SetSpline(CubeCurve(9));
    EXPECT_FALSE(scale.Reduce(parameters));
    EXPECT_EQ(scale.GetSpline()->GetSplineType(), "Cubic");

    // A translation that is zero everywhere is neutral and left alone, whatever the tolerance.
    const mlVector3D still[] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (float tolerance : {0.0f, -1.0f, 0.5f})
    {
        parameters.m_translationTolerance = tolerance;
        bkAnimationTranslation zero;
        zero.SetSpline(new bkAnimationSplineLinear<mlVector3D>(3, times, still));
        bkAnimationSpline<mlVector3D>* kept = zero.GetSpline();
        EXPECT_TRUE(zero.Reduce(parameters)) << tolerance;
        EXPECT_EQ(zero.GetSpline(), kept);
    }
    // A negative tolerance tests by its size but reduces nothing.
    const mlVector3D small[] = {{0, 0, 0}, {0.25f, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    const float four[] = {0.0f, 0.5f, 1.0f, 1.5f};
    for (float tolerance : {-0.5f, -0.1f})
    {
        parameters.m_translationTolerance = tolerance;
        bkAnimationTranslation near;
        near.SetSpline(new bkAnimationSplineLinear<mlVector3D>(4, four, small));
        bkAnimationSpline<mlVector3D>* kept = near.GetSpline();
        // The largest offset is 0.25: within the size 0.5 of the first tolerance, so the channel
        // counts as neutral, and beyond the 0.1 of the second, so it does not. The negative sign
        // keeps the spline in place in both rounds.
        EXPECT_EQ(near.Reduce(parameters), tolerance == -0.5f);
        EXPECT_EQ(near.GetSpline(), kept);
    }

    // All tolerances 0: the effect still reduces its visibility within 0.1, nothing else.
    bkAnimationStream_ReductionParameters none;
    bkAnimationEffect effect;
    effect.SetVisibilitySpline(
        Sampled<bkAnimationSplineLinear<float>>(40, 0.05f, [](float) { return 1.0f; }));
    effect.SetPositionSpline(new bkAnimationSplineLinear<mlVector3D>(3, times, moves));
    bkAnimationSpline<mlVector3D>* position = effect.GetPositionSpline();
    EXPECT_FALSE(effect.Reduce(none));
    EXPECT_EQ(effect.GetVisibilitySpline()->GetKeyCount(), 2);
    EXPECT_EQ(effect.GetPositionSpline(), position);
}

// Quaternions of a steady turn of angle radians per second about the axis (0.6, 0.8, 0), stored in
// a vector with w first. They have length 1, since 0.36 + 0.64 = 1, and hold half the angle: at 1
// radian per second, a is 1 after 2 s.
bkAnimationSpline<mlVector4D>* Turn(int count, float dt, float angle)
{
    std::vector<float> times;
    std::vector<mlVector4D> values;
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) * dt;
        const float a = angle * t * 0.5f;
        times.push_back(t);
        values.emplace_back(-std::cos(a), std::sin(a) * 0.6f, std::sin(a) * 0.8f, 0.0f);
    }
    return new bkAnimationSplineLinear<mlVector4D>(count, times.data(), values.data());
}

TEST_F(bkSplineReductionTest, PackedSplinesCountTenthsOfASecond)
{
    const float times[] = {0.0f, 0.5f, 1.2f};
    const mlVector4D values[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0.6f, 0, 0.8f, 0}};
    bkAnimationSplineCubicC2<mlVector4D> quaternions(3, times, values, values);
    auto packed = std::unique_ptr<bkAnimationSpline<bkPackedQuaternion>>(packSpline(&quaternions));
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->GetSplineType(), "CubicC2");
    EXPECT_EQ(packed->GetKeyTime(0), 0.0f);
    EXPECT_EQ(packed->GetKeyTime(1), 5.0f);
    EXPECT_EQ(packed->GetKeyTime(2), 12.0f);
    bkAnimationSplineScalar<mlVector4D> scalar(new bkAnimationSplineLinear<float>(3, times, times),
                                               values[1]);
    EXPECT_EQ(packSpline(&scalar), nullptr);
}

TEST_F(bkSplineReductionTest, RotationsArePackedWhenThePackedFormStaysClose)
{
    bkAnimationStream_ReductionParameters parameters;
    parameters.m_rotationTolerance = 0.5f;

    bkAnimationRotation turning;
    turning.SetSpline4D(Turn(61, 1.0f / 30.0f, 1.0f));
    // The 61 keys cover 2 s and a turn of 2 radians. The packed spline takes the place of the
    // quaternion spline, so one getter returns null afterwards and the other does not.
    EXPECT_FALSE(turning.Reduce(parameters));
    EXPECT_EQ(turning.GetSpline4D(), nullptr);
    ASSERT_NE(turning.GetPackedSpline(), nullptr);
    // Packed already: left alone, even when neutral.
    bkAnimationSpline<bkPackedQuaternion>* packed = turning.GetPackedSpline();
    EXPECT_FALSE(turning.Reduce(parameters));
    EXPECT_EQ(turning.GetPackedSpline(), packed);

    // The identity is neutral.
    bkAnimationRotation still;
    // An angle of 0 makes every key (−1, 0, 0, 0), which is the identity rotation with its sign
    // flipped, so the neutral test has to accept a w of −1.
    still.SetSpline4D(Turn(10, 0.1f, 0.0f));
    EXPECT_TRUE(still.Reduce(parameters));

    // Values beyond the packed range: the packed forms are too far off, and the unreduced one is
    // larger than the reduced spline; only the reduced quaternion spline stays.
    bkAnimationRotation outside;
    std::vector<float> times;
    std::vector<mlVector4D> values;
    for (int i = 0; i < 61; ++i)
    {
        times.push_back(static_cast<float>(i) / 30.0f);
        values.emplace_back(-2.0f, 0.0f, 1.5f, 0.0f);
    }
    outside.SetSpline4D(new bkAnimationSplineLinear<mlVector4D>(61, times.data(), values.data()));
    EXPECT_FALSE(outside.Reduce(parameters));
    EXPECT_EQ(outside.GetPackedSpline(), nullptr);
    ASSERT_NE(outside.GetSpline4D(), nullptr);
    EXPECT_LT(outside.GetSpline4D()->GetKeyCount(), 61);
}

// Random splines of every kind and value type: the reduced spline stays within the tolerance of the
// original and is never larger.
template <typename T>
void CheckRandomReductions(uint32_t seed)
{
    // The state wraps at 32 bits, which is well defined for unsigned integers. Its upper 24 bits,
    // divided by 2 to the power 24, give a value from 0 up to but not including 1 that a float
    // holds exactly.
    uint32_t state = seed;
    auto next = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    const bkTest::Kind kinds[] = {bkTest::Kind::Constant,       bkTest::Kind::Linear,
                                  bkTest::Kind::Cubic,          bkTest::Kind::CubicC2,
                                  bkTest::Kind::ScalarOfLinear, bkTest::Kind::ScalarOfCubic};
    for (bkTest::Kind kind : kinds)
        for (int round = 0; round < 2; ++round)
        {
            // Key times grow as i² / 2: six keys span 12.5 s.
            SplinePtr<T> original(bkTest::Build<T>(kind, 3 + static_cast<int>(next() * 4.0f)));
            // The draw above gives 3 to 6 keys, as the cast cuts off the fraction: 0.9 makes 3 + 3
            // = 6. A clone is reduced, so the original stays as the reference.
            bkAnimationSpline<T>* reduced = original->Clone();
            const float tolerance = 0.01f + next();
            ReduceSpline(&reduced, tolerance, c_bkReductionStep);
            SplinePtr<T> owned(reduced);
            EXPECT_LT(GetMaximumDifference(reduced, original.get(), c_bkReductionStep), tolerance)
                << bkTest::KindName(kind);
            EXPECT_LE(reduced->GetMemorySize(), original->GetMemorySize()) << bkTest::KindName(kind);
            bkAnimationSpline<T>* linear = original->Clone();
            ReduceToLinear(&linear, tolerance, c_bkReductionStep);
            SplinePtr<T> line(linear);
            // A Constant spline jumps at its keys, and a line between two different times can do
            // no better than ramp across a jump, so no bound is asked of it here.
            if (kind != bkTest::Kind::Constant)
            {
                EXPECT_LT(GetMaximumDifference(linear, original.get(), c_bkReductionStep), 1.5f * tolerance);
            }
        }
}

TEST_F(bkSplineReductionTest, RandomSplinesStayWithinTheirTolerance)
{
    CheckRandomReductions<float>(1u);
    CheckRandomReductions<mlVector3D>(2u);
    CheckRandomReductions<mlVector4D>(3u);
}

TEST_F(bkSplineReductionTest, RandomRotationsStayWithinTheirToleranceWhenPacked)
{
    uint32_t state = 7u;
    auto next = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int round = 0; round < 8; ++round)
    {
        bkAnimationStream_ReductionParameters parameters;
        parameters.m_rotationTolerance = 0.2f + 2.0f * next();
        parameters.m_linearOnly = round % 2 == 1;
        SplinePtr<mlVector4D> original(Turn(31 + round * 7, 1.0f / 30.0f, 0.5f + 3.0f * next()));
        bkAnimationRotation rotation;
        rotation.SetSpline4D(original->Clone());
        rotation.Reduce(parameters);
        // Half the tolerance, turned from degrees into radians, because a quaternion moves by half
        // the angle of its rotation. q is the straight distance between two unit quaternions that
        // far apart: for 2 degrees both a and q are about 0.01745.
        const float a = parameters.m_rotationTolerance / 2.0f * 0.017453292f;
        const float q = std::sqrt(std::sin(a) * std::sin(a) + (1.0f - std::cos(a)) * (1.0f - std::cos(a)));
        // Three hundred samples a second put ten into each key interval of 1/30 s, so the curve
        // between the keys is tested and not just the keys.
        for (int i = 0; static_cast<float>(i) / 300.0f < original->GetLength(); ++i)
        {
            const float t = static_cast<float>(i) / 300.0f;
            const mlVector4D expected = original->GetDataSlow(t);
            mlVector4D got(0, 0, 0, 0);
            if (rotation.GetPackedSpline() != nullptr)
            {
                bkPackedQuaternion scratch;
                // Evaluating a packed spline leaves the result in bkGlobalQuaternion rather than
                // in the argument, hence the scratch value. The factor 10 turns seconds into the
                // tenths that packed key times use.
                rotation.GetPackedSpline()->GetData(scratch, 10.0f * t);
                got = mlVector4D(bkGlobalQuaternion.w, bkGlobalQuaternion.x, bkGlobalQuaternion.y,
                                 bkGlobalQuaternion.z);
            }
            else
            {
                got = rotation.GetSpline4D()->GetDataSlow(t);
            }
            // The difference is taken component by component, so a quaternion with its sign
            // flipped would be off by about 2 though it means the same rotation. The reduction
            // must keep the sign.
            const mlVector4D d = got - expected;
            ASSERT_LT(std::sqrt(d * d), q * 1.01f + 1e-4f) << round << " at " << t;
        }
    }
}

} // namespace
