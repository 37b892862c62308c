/*
 * Checks the animation splines against results worked out by hand, starting with the key search
 * that the curve kinds rely on. A time is first turned into a key index and a tween, the fraction
 * of the way to the next key, and values, weighted values and velocities are then computed from
 * that segment. Two pieces of state outlive a call: the key index remembered in the spline, and
 * bkGlobalQuaternion, which receives the unweighted result of packed splines. Tests therefore set
 * the index where the starting point matters, and read the global straight after the call that
 * fills it. Result variables often start with a wrong value, so a call that writes nothing cannot
 * pass.
 */
#include "animation/BK_AnimationSplines.h"

#include "BK_SplineTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace bkTest;

namespace
{

constexpr float c_nan = std::numeric_limits<float>::quiet_NaN();
constexpr float c_infinity = std::numeric_limits<float>::infinity();

// Float Linear spline over the times, each value ten times its time.
bkAnimationSplineLinear<float> Ramp(std::vector<float> times)
{
    // Both vectors die when the function returns, so the returned spline is usable only because
    // its constructor copies the keys out of the arrays.
    std::vector<float> values;
    for (float t : times)
        values.push_back(10.0f * t);
    return bkAnimationSplineLinear<float>(static_cast<int>(times.size()), times.data(), values.data());
}

// Empty fixture that carries the value type: a TYPED_TEST on it runs once for each entry of
// ValueTypes and sees that entry as TypeParam.
template <typename T>
class bkAnimationSplineTypedTest : public testing::Test
{
};
using ValueTypes = testing::Types<float, mlVector3D, mlVector4D, bkPackedQuaternion>;
TYPED_TEST_SUITE(bkAnimationSplineTypedTest, ValueTypes);

} // namespace

// Key search.

TEST(bkAnimationSplineTest, KeySearchFindsTheSameSegmentFromEveryStartIndex)
{
    // The gap from 2 to 4 is twice as long as the others, so a tween that was not divided by the
    // segment length would show: time 3 gives (3 - 2) / (4 - 2) = 0.5.
    bkAnimationSplineLinear<float> spline = Ramp({0.0f, 1.0f, 2.0f, 4.0f, 5.0f});
    struct Case
    {
        float time;
        int key;
        float tween;
    } const cases[] = {
        {-1.0f, 0, 0.0f},       // before the first key
        {-c_infinity, 0, 0.0f}, //
        {0.0f, 0, 0.0f},        // on the first key
        {0.5f, 0, 0.5f},        //
        {1.0f, 1, 0.0f},        // on a key
        {3.0f, 2, 0.5f},        //
        {4.99f, 3, 0.99f},      //
        {5.0f, 4, 0.0f},        // on the last key
        {7.0f, 4, 0.0f},        // after it
        {c_infinity, 4, 0.0f},  //
        {c_nan, 4, 0.0f},       // not a number: the last key
    };
    // In range, and out of range as a stale index from another spline would be.
    const int starts[] = {0, 1, 2, 3, 4, -1, 5, 1000};
    for (const Case& c : cases)
    {
        for (int start : starts)
        {
            // The index is set again before each search because GetKeyAndTween overwrites it with
            // the key it finds. Without this, only the first start of each case would be tried.
            spline.SetKeyIndexCache(start);
            const float tween = spline.GetKeyAndTween(c.time);
            EXPECT_EQ(spline.GetKeyIndexCache(), c.key) << "time " << c.time << " start " << start;
            EXPECT_NEAR(tween, c.tween, 1e-5f) << "time " << c.time << " start " << start;
        }
        // The slow form returns both results through its arguments. Neither -1 is an expected
        // answer, so both have to be written.
        int key = -1;
        float tween = -1.0f;
        spline.GetKeyAndTweenSlow(key, tween, c.time);
        EXPECT_EQ(key, c.key) << "slow, time " << c.time;
        EXPECT_NEAR(tween, c.tween, 1e-5f) << "slow, time " << c.time;
    }
}

TEST(bkAnimationSplineTest, KeySearchPlaysForwardAndWrapsRound)
{
    // The step 0.25 is exact in binary, so t lands exactly on the keys 1 and 2, and with keys one
    // unit apart the cast to int gives the expected index. The loop stops short of 3, where the
    // last key would become current.
    bkAnimationSplineLinear<float> spline = Ramp({0.0f, 1.0f, 2.0f, 3.0f});
    // Forward by frames: the remembered segment, then the next one.
    for (float t = 0.0f; t < 3.0f; t += 0.25f)
    {
        spline.GetKeyAndTween(t);
        EXPECT_EQ(spline.GetKeyIndexCache(), static_cast<int>(t));
        EXPECT_FLOAT_EQ(spline.GetDataSlow(t), 10.0f * t);
    }
    // A loop wrapping round from the last key lands in the first segment.
    spline.SetKeyIndexCache(3);
    // Key 3 lies after time 0.5, so the search has to go back rather than only forward from the
    // remembered key.
    EXPECT_FLOAT_EQ(spline.GetKeyAndTween(0.5f), 0.5f);
    EXPECT_EQ(spline.GetKeyIndexCache(), 0);
}

TEST(bkAnimationSplineTest, RepeatedKeyTimesNeverFormASegment)
{
    // The zero-length interval at time 1 is never current: no division by zero.
    bkAnimationSplineLinear<float> spline = Ramp({0.0f, 1.0f, 1.0f, 2.0f});
    // Keys 1 and 2 share time 1, and the later one wins from every start index. The tween is then
    // 0 within the segment from 1 to 2, not a fraction of an interval of length 0.
    for (int start = 0; start < 4; ++start)
    {
        spline.SetKeyIndexCache(start);
        EXPECT_EQ(spline.GetKeyAndTween(1.0f), 0.0f);
        EXPECT_EQ(spline.GetKeyIndexCache(), 2);
    }
    float velocity = 0.0f;
    // Time 1.5 lies between keys 2 and 3, with values 10 and 20 one unit apart, hence a slope of
    // 10.
    spline.GetVelocity(velocity, 1.5f);
    EXPECT_FLOAT_EQ(velocity, 10.0f);
}

TEST(bkAnimationSplineTest, OneKeyHoldsItsValueEverywhere)
{
    const float time = 2.0f;
    const float value = 3.0f;
    bkAnimationSplineLinear<float> spline(1, &time, &value);
    for (float t : {-1.0f, 2.0f, 9.0f})
    {
        // With a single key there is no next key to move towards, so the tween and the velocity
        // are 0 before, on and after it.
        EXPECT_EQ(spline.GetKeyAndTween(t), 0.0f);
        EXPECT_EQ(spline.GetKeyIndexCache(), 0);
        EXPECT_EQ(spline.GetDataSlow(t), 3.0f);
        float velocity = 1.0f;
        spline.GetVelocity(velocity, t);
        EXPECT_EQ(velocity, 0.0f);
    }
    // The length is the time of the last key, not the span between first and last, which would be
    // 0 here.
    EXPECT_EQ(spline.GetLength(), 2.0f);
}

// Factory and memory.

TYPED_TEST(bkAnimationSplineTypedTest, FactoryMakesEachKindByItsExactName)
{
    using T = TypeParam;
    for (const char* name : {"Linear", "Cubic", "CubicC2", "Constant", "Scalar"})
    {
        // The caller owns what GetNewSpline returns, and SplinePtr releases it at the end of each
        // pass. The check below is an ASSERT because the following lines dereference the pointer.
        SplinePtr<T> spline(bkAnimationSpline<T>::GetNewSpline(name));
        ASSERT_NE(spline, nullptr) << name;
        EXPECT_EQ(spline->GetSplineType(), name);
        EXPECT_EQ(spline->GetKeyCount(), 0);
        EXPECT_EQ(spline->GetCodeVersion(), 1);
    }
    // Names are matched whole and with case: a changed capital, a missing letter or a blank at
    // either end gives null instead of a near match.
    for (const char* name :
         {"Keyframe", "linear", "CUBIC", "Cubicc2", "CubicC3", "Constan", "Scalar ", " Linear", ""})
        EXPECT_EQ(bkAnimationSpline<T>::GetNewSpline(name), nullptr) << '"' << name << '"';
}

TEST(bkAnimationSplineTest, MemorySizesFollowTheTable)
{
    // Takes over the spline it is given: the size is read first, then the object is deleted, so
    // the calls below can pass a new object directly.
    auto size = [](auto* spline)
    {
        const int bytes = spline->GetMemorySize();
        delete spline;
        return bytes;
    };
    // With no keys only the fixed part remains, 12 + 4 = 16. Ten float Linear keys at 8 bytes give
    // 12 + 40 + 4 + 80 = 136, and ten mlVector4D Cubic keys at 48 bytes give 12 + 40 + 4 + 480 =
    // 536.
    EXPECT_EQ(size(new bkAnimationSplineLinear<float>()), 16);
    EXPECT_EQ(size(Build<float>(Kind::Linear, 10)), 136);
    EXPECT_EQ(size(Build<mlVector4D>(Kind::Cubic, 10)), 536);
    // 12 + 4n for the base, 4 + nK for a keyed kind.
    EXPECT_EQ(size(Build<float>(Kind::Constant, 2)), 12 + 8 + 4 + 2 * 8);
    EXPECT_EQ(size(Build<mlVector3D>(Kind::Linear, 2)), 12 + 8 + 4 + 2 * 32);
    EXPECT_EQ(size(Build<bkPackedQuaternion>(Kind::Linear, 2)), 12 + 8 + 4 + 2 * 12);
    EXPECT_EQ(size(Build<float>(Kind::Cubic, 2)), 12 + 8 + 4 + 2 * 12);
    EXPECT_EQ(size(Build<bkPackedQuaternion>(Kind::Cubic, 2)), 12 + 8 + 4 + 2 * 24);
    EXPECT_EQ(size(Build<mlVector3D>(Kind::CubicC2, 2)), 12 + 8 + 4 + 2 * 48);
    EXPECT_EQ(size(Build<bkPackedQuaternion>(Kind::CubicC2, 2)), 12 + 8 + 4 + 2 * 20);
    // Scalar: its base, a fixed S and the float spline's own count.
    const int floatLinear2 = 12 + 8 + 4 + 2 * 8;
    EXPECT_EQ(size(Build<float>(Kind::ScalarOfLinear, 2)), 12 + 8 + 12 + floatLinear2);
    EXPECT_EQ(size(Build<mlVector3D>(Kind::ScalarOfLinear, 2)), 12 + 8 + 36 + floatLinear2);
    EXPECT_EQ(size(Build<bkPackedQuaternion>(Kind::ScalarOfLinear, 2)), 12 + 8 + 20 + floatLinear2);
    // Without a float spline the key part and the nested count both drop out, leaving the base and
    // S.
    EXPECT_EQ(size(new bkAnimationSplineScalar<mlVector4D>()), 12 + 36);
}

// Empty splines.

TYPED_TEST(bkAnimationSplineTypedTest, EmptySplinesGiveZeroAndReadNoKey)
{
    using T = TypeParam;
    for (const char* name : {"Linear", "Cubic", "CubicC2", "Constant", "Scalar"})
    {
        SplinePtr<T> spline(bkAnimationSpline<T>::GetNewSpline(name));
        // There is no key 3, nor any other, so evaluation must notice the empty spline before it
        // uses the remembered index.
        spline->SetKeyIndexCache(3);
        for (float t : {-1.0f, 0.0f, 2.0f})
        {
            // Packed splines leave their unweighted result here. Filling it with ones keeps a zero
            // left by an earlier pass from being taken for a fresh result.
            bkGlobalQuaternion = mlQuaternion(1.0f, 1.0f, 1.0f, 1.0f);
            EXPECT_EQ(Evaluate(*spline, t), std::vector<float>(Components(Make<T>(0.0f)).size(), 0.0f))
                << name;
            T out = Make<T>(1.0f);
            spline->GetData(out, t, 0.5f);
            ExpectNear(out, Make<T>(0.0f), 0.0f);
            out = Make<T>(1.0f);
            spline->GetVelocity(out, t);
            ExpectNear(out, Make<T>(0.0f), 0.0f);
        }
        int key = -1;
        float tween = -1.0f;
        spline->GetKeyAndTweenSlow(key, tween, 1.0f);
        EXPECT_EQ(key, 0);
        EXPECT_EQ(tween, 0.0f);
        EXPECT_EQ(spline->GetLength(), 0.0f);
        // The value 5 with tolerance 0 is far from the zero the spline yields, yet the answer is
        // true: at length 0 there is no sample that could disagree.
        EXPECT_TRUE(spline->IsIdentity(Make<T>(5.0f), 0.0f)) << name;
    }
}

// Identity test.

TEST(bkAnimationSplineTest, IdentityCountsOnlyTheSamples)
{
    // Keys at 0 and 1/300 apart after the first sample: the spike at 0.001 falls between samples.
    const float times[] = {0.0f, 0.001f, 0.002f, 1.0f};
    // The first samples are at 0 and about 0.0033. The second is already past the key at 0.002,
    // where the curve is flat at 1, so the value 2 is never seen.
    const float values[] = {1.0f, 2.0f, 1.0f, 1.0f};
    bkAnimationSplineLinear<float> spiky(4, times, values);
    EXPECT_TRUE(spiky.IsIdentity(1.0f, 0.01f));
    EXPECT_FALSE(spiky.IsIdentity(0.0f, 0.5f));

    bkAnimationSplineLinear<float> ramp = Ramp({0.0f, 1.0f});
    EXPECT_FALSE(ramp.IsIdentity(0.0f, 9.0f)); // the samples before 1 reach 9.97
    // The limit is inclusive: the sample at 0 differs from 5 by exactly 5 and still passes.
    EXPECT_TRUE(ramp.IsIdentity(5.0f, 5.0f));

    const float second[] = {0.0f, 1.0f};
    const mlVector3D points[] = {{1, 2, 3}, {1, 2, 3.5f}};
    bkAnimationSplineLinear<mlVector3D> moving(2, second, points);
    // Components are compared too: the third one drifts from 3 towards 3.5, and the last sample
    // before time 1 differs by a little under 0.5. With a tolerance of 0.1 the test fails once
    // time passes 0.2.
    EXPECT_TRUE(moving.IsIdentity({1, 2, 3}, 0.5f));
    EXPECT_FALSE(moving.IsIdentity({1, 2, 3}, 0.1f));
}

TEST(bkAnimationSplineTest, IdentitySamplesReachLargeTimes)
{
    // Adding 1/300 to a float stops moving at 65536: the samples are i / 300 instead, so the
    // stray value just before the last key is found and the test ends.
    const float times[] = {0.0f, 65599.0f, 65600.0f};
    const float values[] = {0.0f, 0.0f, 1.0f};
    bkAnimationSplineConstant<float> late(3, times, values);
    EXPECT_TRUE(late.IsIdentity(0.0f, 0.0f)); // the step to 1 lies at the length, never sampled
    bkAnimationSplineLinear<float> ramp(3, times, values);
    // The same keys now rise from 0 to 1 over the last unit of time, so samples after about
    // 65599.1 exceed the tolerance.
    EXPECT_FALSE(ramp.IsIdentity(0.0f, 0.1f));
}

TEST(bkAnimationSplineTest, IdentityOfUnsampleableLengthIsFalse)
{
    // Samples could never reach an infinite length, so the answer is a plain false, although both
    // values equal the tested one.
    const float times[] = {0.0f, c_infinity};
    const float values[] = {0.0f, 0.0f};
    bkAnimationSplineConstant<float> endless(2, times, values);
    EXPECT_FALSE(endless.IsIdentity(0.0f, 1.0f));
}

// Constant.

TEST(bkAnimationSplineConstantTest, HoldsEachValueUntilTheNextKey)
{
    const float times[] = {0.0f, 1.0f};
    const float values[] = {5.0f, 7.0f};
    bkAnimationSplineConstant<float> spline(2, times, values);
    const struct
    {
        float time, value;
    } cases[] = {{-1.0f, 5.0f}, {0.5f, 5.0f}, {1.0f, 7.0f}, {9.0f, 7.0f}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(spline.GetDataSlow(c.time), c.value) << c.time;
        float velocity = 1.0f;
        spline.GetVelocity(velocity, c.time);
        EXPECT_EQ(velocity, 0.0f);
    }
    // The three-argument form multiplies the held value by the weight: 5 * 0.5 = 2.5.
    float weighted = 0.0f;
    spline.GetData(weighted, 0.5f, 0.5f);
    EXPECT_EQ(weighted, 2.5f);
}

TEST(bkAnimationSplineConstantTest, CloneCopiesKeysWithAFreshIndex)
{
    SplinePtr<mlVector3D> spline(Build<mlVector3D>(Kind::Constant, 5));
    // An index other than 0 in the source makes it visible if the clone took it over along with
    // the keys.
    spline->SetKeyIndexCache(3);
    SplinePtr<mlVector3D> clone(spline->Clone());
    EXPECT_EQ(clone->GetKeyIndexCache(), 0);
    ExpectSameCurve(*spline, *clone, {-1.0f, 0.0f, 0.7f, 2.0f, 4.5f, 20.0f});
}

// Linear.

TEST(bkAnimationSplineLinearTest, InterpolatesAndGivesSegmentSlopes)
{
    const float times[] = {0.0f, 2.0f};
    const float values[] = {0.0f, 4.0f};
    bkAnimationSplineLinear<float> spline(2, times, values);
    // The two ends differ. Before the first key, key 0 is current with tween 0, so the value is
    // held while the slope is still that of its segment, (4 - 0) / 2 = 2. After the last key there
    // is no segment and the slope is 0.
    const struct
    {
        float time, value, velocity;
    } cases[] = {
        {0.5f, 1.0f, 2.0f}, {3.0f, 4.0f, 0.0f}, {-1.0f, 0.0f, 2.0f}, {2.0f, 4.0f, 0.0f}, {1.0f, 2.0f, 2.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(spline.GetDataSlow(c.time), c.value) << c.time;
        float velocity = -9.0f;
        spline.GetVelocity(velocity, c.time);
        EXPECT_FLOAT_EQ(velocity, c.velocity) << c.time;
    }
    float weighted = 0.0f;
    spline.GetData(weighted, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(weighted, 1.0f);
    // The result replaces what the variable held: it was 1 from the call before and becomes 0, so
    // weighted results are not summed here.
    spline.GetData(weighted, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(weighted, 0.0f);
}

TEST(bkAnimationSplineLinearTest, InterpolatesVectorsComponentwise)
{
    const float times[] = {0.0f, 1.0f};
    const mlVector4D values[] = {{0, 2, 4, -8}, {4, 2, 0, 8}};
    bkAnimationSplineLinear<mlVector4D> spline(2, times, values);
    // At tween 0.25 the components are 0 + 4 * 0.25 = 1, 2, 4 - 4 * 0.25 = 3 and -8 + 16 * 0.25 =
    // -4. The weighted call doubles them, and the velocity is the plain difference, as the segment
    // is one unit long.
    ExpectNear(spline.GetDataSlow(0.25f), mlVector4D(1, 2, 3, -4));
    mlVector4D out;
    spline.GetData(out, 0.25f, 2.0f);
    ExpectNear(out, mlVector4D(2, 4, 6, -8));
    spline.GetVelocity(out, 0.5f);
    ExpectNear(out, mlVector4D(4, 0, -4, 16));
}

TEST(bkAnimationSplineLinearTest, PackedSplinesDecodeIntoTheGlobalQuaternion)
{
    const float times[] = {0.0f, 10.0f};
    // A packed component of 30000 decodes to 1. Halfway, at time 5, the packed values are 15000,
    // 15000, -15000 and 7500, hence 0.5, 0.5, -0.5 and 0.25.
    const bkPackedQuaternion values[] = {{30000, 0, 0, 0}, {0, 30000, -30000, 15000}};
    bkAnimationSplineLinear<bkPackedQuaternion> spline(2, times, values);
    bkPackedQuaternion untouched(1, 2, 3, 4);
    spline.GetData(untouched, 5.0f);
    EXPECT_EQ(untouched, bkPackedQuaternion(1, 2, 3, 4));
    ExpectNear(bkGlobalQuaternion, mlQuaternion(0.5f, 0.5f, -0.5f, 0.25f));
    spline.GetData(untouched, 0.0f);
    ExpectNear(bkGlobalQuaternion, mlQuaternion(1, 0, 0, 0));

    // The weighted and slope forms compute in packed units.
    bkPackedQuaternion out;
    // These forms write to the argument instead: 15000 * 0.5 = 7500, and the slope of the first
    // component is (0 - 30000) / 10 = -3000.
    spline.GetData(out, 5.0f, 0.5f);
    EXPECT_EQ(out, bkPackedQuaternion(7500, 7500, -7500, 3750));
    spline.GetVelocity(out, 5.0f);
    EXPECT_EQ(out, bkPackedQuaternion(-3000, 3000, -3000, 1500));
}

TEST(bkAnimationSplineLinearTest, CloneIsIndependent)
{
    bkAnimationSplineLinear<float> spline = Ramp({0.0f, 1.0f, 2.0f, 3.0f, 4.0f});
    spline.SetKeyIndexCache(3);
    SplinePtr<float> clone(spline.Clone());
    EXPECT_EQ(clone->GetKeyIndexCache(), 0);
    // SplinePtr<float> holds the clone by its general type, so the cast is needed to reach the
    // Linear key setter. Key 1 changes from 10 to 99 in the clone alone.
    static_cast<bkAnimationSplineLinear<float>&>(*clone).SetKeyData(1, 99.0f);
    EXPECT_EQ(clone->GetDataSlow(1.0f), 99.0f);
    EXPECT_EQ(spline.GetDataSlow(1.0f), 10.0f);
}

// Cubic.

TEST(bkAnimationSplineCubicTest, ValuesAndSlopesAtKnownPoints)
{
    const float times[] = {0.0f, 1.0f};
    const float values[] = {0.0f, 1.0f};
    const struct
    {
        float slope;    // both slopes of key 0
        float time;     //
        float value;    //
        float velocity; //
    } cases[] = {
        {0.0f, 0.5f, 0.5f, 1.5f},   {0.0f, 0.0f, 0.0f, 0.0f}, // on a key: its start slope
        {0.0f, 2.0f, 1.0f, 7.0f},                             // after the last key: its start slope
        {0.0f, -1.0f, 0.0f, 0.0f},                            //
        {1.0f, 0.5f, 0.5f, 1.0f},                             // both slopes 1: the straight line
        {1.0f, 0.25f, 0.25f, 1.0f},
    };
    for (const auto& c : cases)
    {
        // Key 1 gets slopes 7 and -3, unlike those of key 0. The 7 appears only from the last key
        // on, where its start slope is returned, and the -3 appears nowhere.
        const float starts[] = {c.slope, 7.0f};
        const float ends[] = {c.slope, -3.0f};
        bkAnimationSplineCubic<float> spline(2, times, values, starts, ends);
        EXPECT_FLOAT_EQ(spline.GetDataSlow(c.time), c.value) << c.time;
        float velocity = -9.0f;
        spline.GetVelocity(velocity, c.time);
        EXPECT_NEAR(velocity, c.velocity, 1e-5f) << c.time;
        float weighted = 0.0f;
        spline.GetData(weighted, c.time, 3.0f);
        EXPECT_FLOAT_EQ(weighted, 3.0f * c.value);
    }
}

TEST(bkAnimationSplineCubicTest, SegmentUsesOnlyItsFirstKeysSlopes)
{
    // Key 1's slopes shape nothing before it; key 0's end slope shapes the arrival at key 1.
    const float times[] = {0.0f, 2.0f, 3.0f};
    const mlVector3D values[] = {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}};
    const mlVector3D starts[] = {{1, 0, 0}, {50, 50, 50}, {0, 0, 0}};
    const mlVector3D ends[] = {{1, 3, 0}, {-50, -50, -50}, {0, 0, 0}};
    bkAnimationSplineCubic<mlVector3D> spline(3, times, values, starts, ends);
    mlVector3D velocity;
    // Just short of time 2 the slope is near key 0's end slope. At 2 itself key 1 would be current
    // and its start slope of 50 would apply.
    spline.GetVelocity(velocity, 1.999f);
    ExpectNear(velocity, mlVector3D(1, 3, 0), 1e-2f);
    // In the second component only the end slope 3 contributes. Halfway its weight is -1/8, scaled
    // by the segment length 2: -1/8 * 2 * 3 = -0.75.
    ExpectNear(spline.GetDataSlow(1.0f), mlVector3D(1, -0.75f, 0));
}

TEST(bkAnimationSplineCubicTest, SampleConstructorFitsFourSamplesPerSegment)
{
    const float times[] = {0.0f, 3.0f};
    // Samples come three per key: the key's value, then those at one and two thirds of its
    // segment. The fourth sample of a segment is the next key's value, here 3. The last key has no
    // segment, so its extra samples, the two 99s, are not used and its slopes are 0.
    const float samples[] = {0.0f, 1.0f, 2.0f, 3.0f, 99.0f, 99.0f};
    bkAnimationSplineCubic<float> line(2, times, samples);
    EXPECT_FLOAT_EQ(line.GetKeyVelocityStart(0), 1.0f);
    EXPECT_FLOAT_EQ(line.GetKeyVelocityEnd(0), 1.0f);
    EXPECT_EQ(line.GetKeyVelocityStart(1), 0.0f);
    EXPECT_EQ(line.GetKeyVelocityEnd(1), 0.0f);
    EXPECT_EQ(line.GetKeyData(1), 3.0f);
    EXPECT_FLOAT_EQ(line.GetDataSlow(1.0f), 1.0f);

    // A curved segment passes through its inner samples.
    const float bent[] = {0.0f, 2.0f, -1.0f, 4.0f, 0.0f, 0.0f};
    bkAnimationSplineCubic<float> curve(2, times, bent);
    EXPECT_NEAR(curve.GetDataSlow(1.0f), 2.0f, 1e-4f);
    EXPECT_NEAR(curve.GetDataSlow(2.0f), -1.0f, 1e-4f);
    // The curve climbs at about 13.3 per unit of time here, so 0.001 before the key it is still
    // about 0.013 below 4, which is why the tolerance is wider.
    EXPECT_NEAR(curve.GetDataSlow(2.999f), 4.0f, 2e-2f);

    // Both keys lie at time 1, so there is no length to divide the fitted slopes by, and they
    // become 0.
    const float same[] = {1.0f, 1.0f};
    bkAnimationSplineCubic<float> zero(2, same, bent);
    EXPECT_EQ(zero.GetKeyVelocityStart(0), 0.0f);
    EXPECT_EQ(zero.GetKeyVelocityEnd(0), 0.0f);

    const mlVector4D quaternions[] = {{0, 0, 0, 0}, {1, 2, 3, 4}, {2, 4, 6, 8}, {3, 6, 9, 12}, {}, {}};
    bkAnimationSplineCubic<mlVector4D> vectors(2, times, quaternions);
    ExpectNear(vectors.GetKeyVelocityStart(0), mlVector4D(1, 2, 3, 4));
    ExpectNear(vectors.GetDataSlow(2.0f), mlVector4D(2, 4, 6, 8));
}

TEST(bkAnimationSplineCubicTest, PackedSplinesInterpolateRawUnits)
{
    const float times[] = {0.0f, 1.0f};
    const bkPackedQuaternion values[] = {{0, 0, 0, 0}, {30000, -30000, 3000, 0}};
    // With flat slopes the middle of the curve is the mean of the two values, 15000 for the first
    // component, and the slope there is 1.5 times their difference: 1.5 * 30000 = 45000 and 1.5 *
    // 3000 = 4500.
    const bkPackedQuaternion slopes[] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    bkAnimationSplineCubic<bkPackedQuaternion> spline(2, times, values, slopes, slopes);
    bkPackedQuaternion out(1, 1, 1, 1);
    spline.GetData(out, 0.5f);
    EXPECT_EQ(out, bkPackedQuaternion(1, 1, 1, 1));
    ExpectNear(bkGlobalQuaternion, mlQuaternion(0.5f, -0.5f, 0.05f, 0.0f));
    spline.GetData(out, 0.5f, 0.5f);
    EXPECT_EQ(out, bkPackedQuaternion(7500, -7500, 750, 0));
    spline.GetVelocity(out, 0.5f);
    EXPECT_EQ(out, bkPackedQuaternion(32700, -32700, 4500, 0)); // 45000 limited
}

// CubicC2.

TEST(bkAnimationSplineCubicC2Test, ValuesAndSlopesAtKnownPoints)
{
    const float times[] = {0.0f, 1.0f};
    const float values[] = {0.0f, 1.0f};
    const float flat[] = {0.0f, 0.0f};
    // This kind takes one slope per key, used on both sides of it. Flat slopes give the same eased
    // curve as Cubic, with slope 1.5 in the middle, and slopes equal to the rise give a straight
    // line.
    bkAnimationSplineCubicC2<float> eased(2, times, values, flat);
    EXPECT_FLOAT_EQ(eased.GetDataSlow(0.5f), 0.5f);
    float velocity = 0.0f;
    eased.GetVelocity(velocity, 0.5f);
    EXPECT_FLOAT_EQ(velocity, 1.5f);

    const float ones[] = {1.0f, 1.0f};
    bkAnimationSplineCubicC2<float> line(2, times, values, ones);
    for (float t : {0.1f, 0.5f, 0.9f})
    {
        EXPECT_FLOAT_EQ(line.GetDataSlow(t), t);
        line.GetVelocity(velocity, t);
        EXPECT_NEAR(velocity, 1.0f, 1e-5f);
    }
    float weighted = 0.0f;
    line.GetData(weighted, 0.5f, -2.0f);
    EXPECT_FLOAT_EQ(weighted, -1.0f);
}

TEST(bkAnimationSplineCubicC2Test, NeighbouringSegmentsShareTheSlopeAtAKey)
{
    const float times[] = {0.0f, 1.0f, 2.0f};
    const float values[] = {0.0f, 1.0f, 0.0f};
    const float slopes[] = {0.0f, 2.0f, 0.5f};
    bkAnimationSplineCubicC2<float> spline(3, times, values, slopes);
    float velocity = 0.0f;
    // The times lie just before, on and just after key 1, so both segments must yield its slope of
    // 2.
    for (float t : {0.9999f, 1.0f, 1.0001f})
    {
        spline.GetVelocity(velocity, t);
        EXPECT_NEAR(velocity, 2.0f, 1e-2f) << t;
    }
    // Past the end the last key's slope is returned, unlike Linear, which gives 0 there. Before
    // the start it is the first key's slope.
    for (float t : {2.0f, 5.0f})
    {
        spline.GetVelocity(velocity, t);
        EXPECT_EQ(velocity, 0.5f) << "after the last key: its slope";
    }
    spline.GetVelocity(velocity, -1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(bkAnimationSplineCubicC2Test, PackedSplinesDecodeIntoTheGlobalQuaternion)
{
    const float times[] = {0.0f, 1.0f};
    const bkPackedQuaternion values[] = {{30000, 0, 0, 0}, {0, 30000, 0, 0}};
    // The slopes equal the change over the segment, so the curve is a straight line: at 0.25 it
    // holds 22500 and 7500, or 0.75 and 0.25.
    const bkPackedQuaternion slopes[] = {{-30000, 30000, 0, 0}, {-30000, 30000, 0, 0}};
    bkAnimationSplineCubicC2<bkPackedQuaternion> spline(2, times, values, slopes);
    bkPackedQuaternion out(0, 0, 0, 0);
    spline.GetData(out, 0.25f);
    ExpectNear(bkGlobalQuaternion, mlQuaternion(0.75f, 0.25f, 0, 0));
    EXPECT_EQ(out, bkPackedQuaternion(0, 0, 0, 0));
    spline.GetData(out, 0.25f, 2.0f);
    // Doubling gives 45000 and 15000, and the first is held at the packed limit of 32700.
    EXPECT_EQ(out, bkPackedQuaternion(32700, 15000, 0, 0));
    // The exact slope is (-30000, 30000): the packed intermediates limit at every step.
    spline.GetVelocity(out, 0.25f);
    // The value terms give -33750, the slope terms -5625 and 9375, which sum to -30000 exactly. A
    // running total held at -32700 before 9375 is added ends at -23325.
    EXPECT_EQ(out, bkPackedQuaternion(-23325, 23325, 0, 0));
}

// Scalar.

TEST(bkAnimationSplineScalarTest, ScalesItsValueByTheFloatSpline)
{
    // The new float spline is handed over and not deleted here. Its value at 0.5 is 5, which
    // scales the vector to (1, 0, 2), and its slope of 10 gives the velocity (2, 0, 4). Length,
    // key times and key count also come from it.
    bkAnimationSplineScalar<mlVector3D> spline(new bkAnimationSplineLinear<float>(Ramp({0.0f, 1.0f})),
                                               mlVector3D(0.2f, 0.0f, 0.4f));
    ExpectNear(spline.GetDataSlow(0.5f), mlVector3D(1, 0, 2));
    mlVector3D out;
    spline.GetVelocity(out, 0.5f);
    ExpectNear(out, mlVector3D(2, 0, 4));
    spline.GetData(out, 1.0f, 0.5f);
    ExpectNear(out, mlVector3D(1, 0, 2));
    EXPECT_EQ(spline.GetLength(), 1.0f);
    EXPECT_EQ(spline.GetKeyTime(1), 1.0f);
    EXPECT_EQ(spline.GetKeyCount(), 2);
}

TEST(bkAnimationSplineScalarTest, KeyIndexTravelsThroughTheFloatSpline)
{
    bkAnimationSplineScalar<float> spline(new bkAnimationSplineLinear<float>(Ramp({0.0f, 1.0f, 2.0f, 3.0f})),
                                          2.0f);
    spline.SetKeyIndexCache(0);
    // The float spline gives 25 and the scale 2 makes it 50. The search moves the index from 0 to
    // 2, and the outer and inner spline both report it.
    EXPECT_FLOAT_EQ(spline.GetDataSlow(2.5f), 50.0f);
    EXPECT_EQ(spline.GetKeyIndexCache(), 2);
    EXPECT_EQ(spline.GetScalarSpline()->GetKeyIndexCache(), 2);
    // A controller's own index goes in and comes back.
    spline.SetKeyIndexCache(1);
    EXPECT_FLOAT_EQ(spline.GetDataSlow(1.5f), 30.0f);
    EXPECT_EQ(spline.GetKeyIndexCache(), 1);
}

TEST(bkAnimationSplineScalarTest, CloneOwnsItsFloatSpline)
{
    SplinePtr<mlVector4D> spline(Build<mlVector4D>(Kind::ScalarOfCubic, 4));
    spline->SetKeyIndexCache(2);
    SplinePtr<mlVector4D> clone(spline->Clone());
    EXPECT_EQ(clone->GetKeyIndexCache(), 0);
    ExpectSameCurve(*spline, *clone, {-1.0f, 0.25f, 1.0f, 3.0f, 9.0f});
    auto& scalar = static_cast<bkAnimationSplineScalar<mlVector4D>&>(*clone);
    EXPECT_NE(scalar.GetScalarSpline(),
              static_cast<bkAnimationSplineScalar<mlVector4D>&>(*spline).GetScalarSpline());
    // Replacing the clone's float spline changes its key count to 2, while the source keeps its 4
    // keys and its length of 4.5, so the two do not share one.
    scalar.SetScalarSpline(new bkAnimationSplineLinear<float>(Ramp({0.0f, 1.0f})));
    EXPECT_EQ(clone->GetKeyCount(), 2);
    EXPECT_EQ(spline->GetKeyCount(), 4);
    EXPECT_EQ(spline->GetLength(), 4.5f);
}

TEST(bkAnimationSplineScalarTest, PackedScalarFillsBothResults)
{
    bkAnimationSplineScalar<bkPackedQuaternion> spline(new bkAnimationSplineLinear<float>(Ramp({0.0f, 1.0f})),
                                                       bkPackedQuaternion(3000, -3000, 0, 30000));
    bkPackedQuaternion out;
    spline.GetData(out, 0.5f);
    // Unlike the keyed packed kinds, the unweighted call also writes its argument. The float value
    // 5 gives 15000, and 150000 limited to 32700. The global is decoded from the limited value,
    // 32700 / 30000 = 1.09, not 5.
    EXPECT_EQ(out, bkPackedQuaternion(15000, -15000, 0, 32700));
    ExpectNear(bkGlobalQuaternion, mlQuaternion(0.5f, -0.5f, 0.0f, 1.09f));
}
