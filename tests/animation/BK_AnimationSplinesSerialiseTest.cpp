/*
 * Checks how animation splines are written to and read from the binary and text formats, and what
 * a reader does with blocks it cannot accept. The usual pattern is to serialise splines, load them
 * with LoadSpline, and compare the curves at a fixed list of times or the bytes written again.
 * Several tests put a good spline after a bad block in the same stream: the bad block must yield
 * an empty spline and a message, and the reader must then stand exactly at the next block. These
 * tests run one check on both formats, which is why a message is expected twice.
 */
#include "animation/BK_AnimationSplines.h"

#include "BK_SplineTestHelpers.h"
#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <bit>

using namespace bkTest;

namespace
{

// The points at which ExpectSameCurve compares two splines; one is negative and one lies far
// beyond the rest.
const std::vector<float> c_probeTimes = {-1.0f, 0.0f, 0.2f, 0.5f, 1.0f, 1.7f, 2.0f, 4.4f, 4.5f, 30.0f};

class SplineFiles : public hrTest::SerialiserFolder
{
protected:
    // The bytes of the spline's block.
    template <typename T>
    static std::string Bytes(bkAnimationSpline<T>& spline)
    {
        // Serialise serves for reading as well as writing, so the spline has to be taken by
        // non-const reference.
        return WriteBinary([&](hrSerialiser& s) { spline.Serialise(s); });
    }

    // The first spline block of the bytes.
    template <typename T>
    static SplinePtr<T> LoadBinary(const std::string& bytes)
    {
        // LoadSpline returns a new spline, which the smart pointer takes over. The block names the
        // kind of spline but not its value type, so T has to match what was written.
        SplinePtr<T> spline;
        EXPECT_TRUE(
            ReadBinary(bytes, [&](hrSerialiser& s) { spline.reset(bkAnimationSpline<T>::LoadSpline(s)); }));
        return spline;
    }

    // The text may hold several blocks, of which this loads the first; as with LoadBinary, the
    // caller has to know T.
    template <typename T>
    SplinePtr<T> LoadText(const std::string& text)
    {
        SplinePtr<T> spline;
        EXPECT_TRUE(
            ReadText(text, [&](hrSerialiser& s) { spline.reset(bkAnimationSpline<T>::LoadSpline(s)); }));
        return spline;
    }
};

template <typename T>
class bkAnimationSplineRoundTripTest : public SplineFiles
{
};
using ValueTypes = testing::Types<float, mlVector3D, mlVector4D, bkPackedQuaternion>;
// Each test of the suite runs once for each of these value types, so a failure may concern a
// single type.
TYPED_TEST_SUITE(bkAnimationSplineRoundTripTest, ValueTypes);

const Kind c_kinds[] = {Kind::Constant, Kind::Linear,         Kind::Cubic,
                        Kind::CubicC2,  Kind::ScalarOfLinear, Kind::ScalarOfCubic};

} // namespace

TYPED_TEST(bkAnimationSplineRoundTripTest, EveryKindRoundTripsInBinaryAndText)
{
    using T = TypeParam;
    for (Kind kind : c_kinds)
    {
        // No keys, a single key and several: with the first two there is no pair of keys to
        // interpolate between.
        for (int count : {0, 1, 5})
        {
            SCOPED_TRACE(std::string(KindName(kind)) + " with " + std::to_string(count) + " keys");
            SplinePtr<T> original(Build<T>(kind, count));
            const std::string bytes = this->Bytes(*original);

            // The fixture is a dependent base class here, so its members need this-> and its
            // member templates need the word template.
            SplinePtr<T> binary = this->template LoadBinary<T>(bytes);
            ASSERT_NE(binary, nullptr);
            EXPECT_EQ(binary->GetSplineType(), KindName(kind));
            ExpectSameCurve(*original, *binary, c_probeTimes);
            EXPECT_EQ(this->Bytes(*binary), bytes);

            SplinePtr<T> text = this->template LoadText<T>(TextOf(*original));
            ASSERT_NE(text, nullptr);
            // Writing the spline loaded from text as binary must give the same bytes, so the text
            // format may not lose precision in any key.
            EXPECT_EQ(this->Bytes(*text), bytes);
        }
    }
}

TYPED_TEST(bkAnimationSplineRoundTripTest, SplinesFollowOneAnotherInAStream)
{
    using T = TypeParam;
    std::vector<SplinePtr<T>> originals;
    for (Kind kind : c_kinds)
        originals.emplace_back(Build<T>(kind, 4));
    // The splines stand in one stream with nothing between them. Each LoadSpline has to consume
    // exactly its own block, or the next one would start at the wrong place.
    const std::string bytes = this->WriteBinary(
        [&](hrSerialiser& s)
        {
            for (auto& spline : originals)
                spline->Serialise(s);
        });
    std::string text;
    for (auto& spline : originals)
        text += TextOf(*spline);
    auto check = [&](hrSerialiser& s)
    {
        for (auto& original : originals)
        {
            SplinePtr<T> loaded(bkAnimationSpline<T>::LoadSpline(s));
            ExpectSameCurve(*original, *loaded, c_probeTimes);
        }
        // After the last spline nothing may be left over.
        EXPECT_TRUE(s.BlockEnded());
    };
    EXPECT_TRUE(this->ReadBinary(bytes, check));
    EXPECT_TRUE(this->ReadText(text, check));
}

TEST_F(SplineFiles, BinaryLayoutOfALinearSpline)
{
    const float times[] = {0.0f, 2.0f};
    const float values[] = {1.0f, -1.0f};
    bkAnimationSplineLinear<float> spline(2, times, values);
    using hrTest::Int32;
    // Floats are expected as their 32-bit pattern, not converted to an integer value.
    auto f = [](float v) { return Int32(std::bit_cast<int32_t>(v)); };
    auto block = [](const std::string& type, const std::string& body)
    {
        // A block is a tilde, the type, two zero bytes, a size and the body. The size counts its
        // own four bytes, so the 8 bytes of two key times give 12.
        return "~" + type + std::string(1, '\0') + std::string(1, '\0') +
               Int32(static_cast<int32_t>(4 + body.size())) + body;
    };
    // The outer body is the version 1, the key count 2 and the two arrays, 4 + 4 + 27 + 28 = 63
    // bytes, so its size field holds 67. The colon is part of the second array's name and takes up
    // a byte in the stream.
    const std::string expected =
        "KELP" + block("Linear", Int32(1) + Int32(2) + block("keyTimeArray", f(0.0f) + f(2.0f)) +
                                     block("keyDataArray:", f(1.0f) + f(-1.0f)));
    EXPECT_EQ(Bytes(spline), expected);
}

TEST_F(SplineFiles, UnknownKindsLoadAsEmptyCubicC2AndAreSkipped)
{
    ErrorCapture errors;
    SplinePtr<float> next(Build<float>(Kind::Linear, 3));
    // Kind names are matched exactly: "linear" with a small letter is as unknown as "Bezier".
    for (const char* name : {"Bezier", "linear", "Keyframe", "CubicC3"})
    {
        SCOPED_TRACE(name);
        // Cleared for each name, so that the two messages expected below belong to this one.
        errors.messages.clear();
        auto check = [&](hrSerialiser& s)
        {
            SplinePtr<mlVector3D> unknown(bkAnimationSpline<mlVector3D>::LoadSpline(s));
            // A failing ASSERT_NE returns from the lambda only, not from the test. The substitute
            // spline has no keys and evaluates to zero.
            ASSERT_NE(unknown, nullptr);
            EXPECT_EQ(unknown->GetSplineType(), "CubicC2");
            EXPECT_EQ(unknown->GetKeyCount(), 0);
            ExpectNear(unknown->GetDataSlow(1.0f), mlVector3D(0, 0, 0), 0.0f);
            SplinePtr<float> after(bkAnimationSpline<float>::LoadSpline(s));
            ExpectSameCurve(*next, *after, c_probeTimes);
        };
        const std::string bytes = WriteBinary(
            [&](hrSerialiser& s)
            {
                s.BeginBlock(name);
                // The contents of an unknown block must not be interpreted. A known kind has its
                // version in this place, yet the 7 causes no version message, and the nested block
                // is passed over as well.
                int junk = 7;
                s.Serialise(junk);
                s.BeginBlock("keyTimeArray").EndBlock();
                s.EndBlock();
                next->Serialise(s);
            });
        EXPECT_TRUE(ReadBinary(bytes, check));
        const std::string text =
            Block(0, name, {"\tVersion\t1\n", Block(1, "keyTimeArray", {"\t\t3\n"})}) + TextOf(*next);
        EXPECT_TRUE(ReadText(text, check));
        const std::string message = std::string("Unrecognised splineType: ") + name;
        EXPECT_EQ(errors.messages, std::vector<std::string>({message, message}));
    }
}

TEST_F(SplineFiles, OtherVersionsAreReportedAndSkipped)
{
    ErrorCapture errors;
    SplinePtr<float> next(Build<float>(Kind::Constant, 2));
    // Versions on both sides of the known 1. The block is otherwise well formed and has one key,
    // so the empty result is due to the version alone.
    for (int version : {0, 2, -1})
    {
        errors.messages.clear();
        const std::string bytes = WriteBinary(
            [&](hrSerialiser& s)
            {
                s.BeginBlock("Linear");
                int stored = version;
                int count = 1;
                float time = 4.0f;
                s.Serialise(stored).Serialise(count);
                s.BeginBlock("keyTimeArray").Serialise(time).EndBlock();
                s.BeginBlock("keyDataArray:").Serialise(time).EndBlock();
                s.EndBlock();
                next->Serialise(s);
            });
        auto check = [&](hrSerialiser& s)
        {
            SplinePtr<float> skipped(bkAnimationSpline<float>::LoadSpline(s));
            // Unlike an unknown kind, a wrong version keeps the kind that the block names.
            EXPECT_EQ(skipped->GetSplineType(), "Linear");
            EXPECT_EQ(skipped->GetKeyCount(), 0);
            SplinePtr<float> after(bkAnimationSpline<float>::LoadSpline(s));
            ExpectSameCurve(*next, *after, c_probeTimes);
        };
        EXPECT_TRUE(ReadBinary(bytes, check));
        const std::string text =
            Block(0, "Linear",
                  {"\tVersion\t" + std::to_string(version) + "\n", "\tkeyFrameCount:\t1\n",
                   Block(1, "keyTimeArray", {"\t\t4\n"}), Block(1, "keyDataArray:", {"\t\t4\n"})}) +
            TextOf(*next);
        EXPECT_TRUE(ReadText(text, check));
        const std::string message =
            "Version mismatch in bkAnimationSpline (data == " + std::to_string(version) + ", code == 1)";
        EXPECT_EQ(errors.messages, std::vector<std::string>({message, message}));
    }
}

TEST_F(SplineFiles, NegativeOrImplausibleKeyCountsAreRefused)
{
    ErrorCapture errors;
    SplinePtr<mlVector4D> next(Build<mlVector4D>(Kind::Cubic, 2));
    // One below zero, the smallest int, one past the limit of 65536, and the largest int. The
    // smallest is written as a subtraction because 2147483648 itself does not fit in an int.
    for (int count : {-1, -2147483647 - 1, 65537, 2147483647})
    {
        SCOPED_TRACE(count);
        errors.messages.clear();
        const std::string bytes = WriteBinary(
            [&](hrSerialiser& s)
            {
                s.BeginBlock("CubicC2");
                int version = 1;
                int stored = count;
                float time = 0.0f;
                s.Serialise(version).Serialise(stored);
                s.BeginBlock("keyTimeArray").Serialise(time).EndBlock();
                s.EndBlock();
                next->Serialise(s);
            });
        auto check = [&](hrSerialiser& s)
        {
            SplinePtr<mlVector4D> refused(bkAnimationSpline<mlVector4D>::LoadSpline(s));
            EXPECT_EQ(refused->GetSplineType(), "CubicC2");
            EXPECT_EQ(refused->GetKeyCount(), 0);
            // The refused count must not show up in the memory size: the spline has no keys and
            // reports 16 bytes even when the stream asked for 2147483647.
            EXPECT_EQ(refused->GetMemorySize(), 16);
            SplinePtr<mlVector4D> after(bkAnimationSpline<mlVector4D>::LoadSpline(s));
            ExpectSameCurve(*next, *after, c_probeTimes);
        };
        EXPECT_TRUE(ReadBinary(bytes, check));
        const std::string text = Block(0, "CubicC2",
                                       {"\tVersion\t1\n", "\tkeyFrameCount:\t" + std::to_string(count) + "\n",
                                        Block(1, "keyTimeArray", {"\t\t0\n"})}) +
                                 TextOf(*next);
        EXPECT_TRUE(ReadText(text, check));
        const std::string message =
            "Bad key count in bkAnimationSpline (data == " + std::to_string(count) + ", limit == 65536)";
        EXPECT_EQ(errors.messages, std::vector<std::string>({message, message}));
    }
}

TEST_F(SplineFiles, ACountLargerThanTheDataLeavesABadStreamAndNoOverrun)
{
    const std::string bytes = WriteBinary(
        [&](hrSerialiser& s)
        {
            s.BeginBlock("Linear");
            int version = 1;
            // Exactly the limit, so the count itself is accepted, but only one key time follows
            // it.
            int count = 65536;
            float time = 1.0f;
            s.Serialise(version).Serialise(count);
            s.BeginBlock("keyTimeArray").Serialise(time).EndBlock();
            s.EndBlock();
        });
    SplinePtr<float> spline;
    // Reading runs out of data, so the stream is reported as bad, while LoadSpline still returns a
    // spline with the full key count.
    EXPECT_FALSE(
        ReadBinary(bytes, [&](hrSerialiser& s) { spline.reset(bkAnimationSpline<float>::LoadSpline(s)); }));
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->GetKeyCount(), 65536);
    EXPECT_EQ(spline->GetKeyTime(0), 1.0f);
    // The last key can be queried because there is room for all 65536 of them; a time the stream
    // did not supply is 0.
    EXPECT_EQ(spline->GetKeyTime(65535), 0.0f);
}

TEST_F(SplineFiles, ScalarNestingHasADepthBound)
{
    ErrorCapture errors;
    // A chain of Scalar splines around a Linear one.
    auto chain = [](int scalars)
    {
        // Each Scalar spline wraps the one built before it, and the caller holds only the
        // outermost: chain(2) is a Scalar around a Scalar around a Linear spline.
        bkAnimationSpline<float>* spline = Build<float>(Kind::Linear, 3);
        for (int i = 0; i < scalars; ++i)
            spline = new bkAnimationSplineScalar<float>(spline, 2.0f);
        return SplinePtr<float>(spline);
    };
    SplinePtr<float> next(Build<float>(Kind::CubicC2, 2));
    const int bound = bkAnimationSpline<float>::c_maxScalarDepth;
    // The bound itself is the deepest chain accepted and bound + 1 the first one refused. With
    // bound + 5, the further levels must not add messages of their own.
    for (int scalars : {bound, bound + 1, bound + 5})
    {
        SCOPED_TRACE(scalars);
        errors.messages.clear();
        SplinePtr<float> original = chain(scalars);
        const std::string bytes = WriteBinary(
            [&](hrSerialiser& s)
            {
                original->Serialise(s);
                next->Serialise(s);
            });
        auto check = [&](hrSerialiser& s)
        {
            SplinePtr<float> loaded(bkAnimationSpline<float>::LoadSpline(s));
            if (scalars <= bound)
                ExpectSameCurve(*original, *loaded, c_probeTimes);
            else
            {
                // A chain that is too deep is not cut down to its first levels: the result has no
                // keys and evaluates to 0, and the spline after it still loads.
                EXPECT_EQ(loaded->GetKeyCount(), 0);
                EXPECT_EQ(loaded->GetDataSlow(1.0f), 0.0f);
            }
            SplinePtr<float> after(bkAnimationSpline<float>::LoadSpline(s));
            ExpectSameCurve(*next, *after, c_probeTimes);
        };
        EXPECT_TRUE(ReadBinary(bytes, check));
        EXPECT_TRUE(ReadText(TextOf(*original) + TextOf(*next), check));
        if (scalars <= bound)
            EXPECT_TRUE(errors.messages.empty());
        else
            EXPECT_EQ(errors.messages, std::vector<std::string>(2, "Scalar splines nested deeper than " +
                                                                       std::to_string(bound)));
    }
}

TEST_F(SplineFiles, ScalarWithUnknownNestedKindHoldsAnEmptyFloatSpline)
{
    ErrorCapture errors;
    // The nested block is named Spline, which is no known kind, so it becomes an empty CubicC2
    // just as it would at the top level. The value (1, 2, 3) stands before it and is kept.
    const std::string text = Block(0, "Scalar", {"\tVersion\t1\n", "\t( 1 2 3 )\n", Block(1, "Spline", {})});
    SplinePtr<mlVector3D> spline = LoadText<mlVector3D>(text);
    // LoadSpline returns the base type; the cast holds because the block names Scalar.
    auto& scalar = static_cast<bkAnimationSplineScalar<mlVector3D>&>(*spline);
    ASSERT_NE(scalar.GetScalarSpline(), nullptr);
    EXPECT_EQ(scalar.GetScalarSpline()->GetSplineType(), "CubicC2");
    EXPECT_EQ(scalar.GetKeyCount(), 0);
    ExpectNear(scalar.GetValue(), mlVector3D(1, 2, 3), 0.0f);
    EXPECT_EQ(errors.messages, std::vector<std::string>({"Unrecognised splineType: Spline"}));
}

TEST_F(SplineFiles, EmptyScalarIsWrittenWithAnEmptyFloatSpline)
{
    // No float spline is given here, yet loading finds one, so code that uses a loaded Scalar
    // spline gets a nested spline even from an empty one.
    bkAnimationSplineScalar<mlVector4D> empty;
    SplinePtr<mlVector4D> loaded = LoadBinary<mlVector4D>(Bytes(empty));
    auto& scalar = static_cast<bkAnimationSplineScalar<mlVector4D>&>(*loaded);
    ASSERT_NE(scalar.GetScalarSpline(), nullptr);
    EXPECT_EQ(scalar.GetScalarSpline()->GetSplineType(), "CubicC2");
    EXPECT_EQ(loaded->GetKeyCount(), 0);
}

TEST_F(SplineFiles, PackedValuesSaturateWhenRead)
{
    const std::string text =
        Block(0, "Constant",
              {"\tVersion\t1\n", "\tkeyFrameCount:\t1\n", Block(1, "keyTimeArray", {"\t\t0\n"}),
               Block(1, "keyDataArray:", {"\t\t40000 -40000 32700 -32768\n"})});
    SplinePtr<bkPackedQuaternion> spline = LoadText<bkPackedQuaternion>(text);
    // Components are limited to 32700 either way, a tighter range than 16 bits allow: 40000
    // becomes 32700, and -32768 becomes -32700 although it would fit.
    EXPECT_EQ(static_cast<bkAnimationSplineConstant<bkPackedQuaternion>&>(*spline).GetKeyData(0),
              bkPackedQuaternion(32700, -32700, 32700, -32700));
}
