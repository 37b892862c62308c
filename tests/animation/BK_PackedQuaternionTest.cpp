/*
 * Checks packing, arithmetic, decoding, transformation and storage of a quaternion held as four
 * 16-bit integers, where 30000 stands for 1. Values out of range must stop at 32700 or -32700
 * instead of wrapping, whether they come from packing, arithmetic, a transform or a file.
 */
#include "animation/BK_PackedQuaternion.h"

#include "animation/BK_SerialiseHelpers.h"
#include "support/ML_Transform.h"
#include "support/ML_Vector.h"
#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

constexpr float c_infinity = std::numeric_limits<float>::infinity();
constexpr float c_nan = std::numeric_limits<float>::quiet_NaN();

} // namespace

// 0.99999 gives 29999.7, which is cut to 29999, while 1.2 gives 36000, which is limited to 32700.
TEST(bkPackedQuaternionTest, PackingTruncatesAndSaturates)
{
    const struct
    {
        float value;
        int component;
    } cases[] = {
        {1.0f, 30000},   {-1.0f, -30000}, {0.99999f, 29999},    {-0.99999f, -29999}, {1.2f, 32700},
        {-1.2f, -32700}, {1e10f, 32700},  {-1e10f, -32700},     {c_infinity, 32700}, {-c_infinity, -32700},
        {c_nan, 0},      {0.0f, 0},       {1.0f / 30000.0f, 1}, {-1e-9f, 0},
    };
    for (const auto& c : cases)
    {
        const bkPackedQuaternion packed(mlVector4D(c.value, 0.5f, -c.value, 0.0f));
        EXPECT_EQ(packed[0], c.component) << c.value;
        EXPECT_EQ(packed[1], 15000);
        // The third component was given the negated value. NaN is the one value unequal to itself,
        // so the comparison picks out that row, where 0 is expected.
        EXPECT_EQ(packed[2], c.value == c.value ? -c.component : 0) << c.value;
    }
    EXPECT_EQ(bkPackedQuaternion::Limit(32700.0f), 32700);
    EXPECT_EQ(bkPackedQuaternion::Limit(-32700.0f), -32700);
    EXPECT_EQ(bkPackedQuaternion::Limit(32700.9f), 32700);
    // The integer constructor limits too: -32768 fits 16 bits but still becomes -32700.
    EXPECT_EQ(bkPackedQuaternion(40000, -40000, 32700, -32768),
              bkPackedQuaternion(32700, -32700, 32700, -32700));
}

TEST(bkPackedQuaternionTest, ArithmeticSaturatesInsteadOfWrapping)
{
    const bkPackedQuaternion a(20000, -20000, 3, -3);
    const bkPackedQuaternion b(20000, 20000, 7, 10);
    EXPECT_EQ(a + b, bkPackedQuaternion(32700, 0, 10, 7));
    EXPECT_EQ(a - b, bkPackedQuaternion(0, -32700, -4, -13));
    EXPECT_EQ(a * 2.0f, bkPackedQuaternion(32700, -32700, 6, -6));
    EXPECT_EQ(0.5f * a, bkPackedQuaternion(10000, -10000, 1, -1)); // toward zero
    EXPECT_EQ(a * c_nan, bkPackedQuaternion(0, 0, 0, 0));
    bkPackedQuaternion scaled = a;
    scaled *= 2.0f; // 40000 would wrap to -25536 in 16 bits
    EXPECT_EQ(scaled, bkPackedQuaternion(32700, -32700, 6, -6));
    scaled *= -1e30f;
    EXPECT_EQ(scaled, bkPackedQuaternion(-32700, 32700, -32700, 32700));
}

TEST(bkPackedQuaternionTest, DecodesToQuaternionUnits)
{
    // Component 0 is w, and x, y and z follow. The limit decodes to 32700 / 30000 = 1.09, so
    // values slightly above 1 survive packing.
    const mlQuaternion q = bkPackedQuaternion(30000, -15000, 3, 32700).Decode();
    EXPECT_FLOAT_EQ(q.w, 1.0f);
    EXPECT_FLOAT_EQ(q.x, -0.5f);
    EXPECT_FLOAT_EQ(q.y, 3.0f * bkPackedQuaternionRes);
    EXPECT_FLOAT_EQ(q.z, 1.09f);
    EXPECT_EQ(bkPackedQuaternionRes, 3.3333334e-05f);
}

TEST(bkPackedQuaternionTest, TransformTurnsTheVectorPartAndKeepsTheScalar)
{
    mlTransform turn;
    turn.SetRotation(mlQuaternion(mlVectorZ, 1.5707964f));
    // A quarter turn about z takes the x part to y. 21213 is about 0.7071 * 30000.
    const bkPackedQuaternion turned = bkPackedQuaternion(21213, 21213, 0, 0).GetTransformed(turn);
    EXPECT_EQ(turned[0], 21213);
    EXPECT_NEAR(turned[1], 0, 10); // the maths library's fast sine
    EXPECT_NEAR(turned[2], 21213, 10);
    EXPECT_EQ(turned[3], 0);

    mlTransform doubled;
    doubled.SetScale(2.0f);
    // The scale doubles the vector part only: 20000 becomes 40000 and is limited, 100 becomes 200,
    // and the scalar keeps its 20000.
    EXPECT_EQ(bkPackedQuaternion(20000, 20000, -20000, 100).GetTransformed(doubled),
              bkPackedQuaternion(20000, 32700, -32700, 200));
}

class bkPackedQuaternionFileTest : public hrTest::SerialiserFolder
{
};

TEST_F(bkPackedQuaternionFileTest, ComponentsAreStoredAsSixteenBitIntegers)
{
    bkPackedQuaternion value(30000, -2, 32700, -32700);
    const std::string bytes = WriteBinary([&](hrSerialiser& s) { bkSerialise(s, value); });
    EXPECT_EQ(bytes, "KELP" + hrTest::Raw({0x30, 0x75, 0xFE, 0xFF, 0xBC, 0x7F, 0x44, 0x80}));
    bkPackedQuaternion read(0, 0, 0, 0);
    EXPECT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { bkSerialise(s, read); }));
    EXPECT_EQ(read, value);

    // Stored values beyond the packed range are limited, in binary and text alike.
    EXPECT_TRUE(ReadBinary("KELP" + hrTest::Raw({0x00, 0x80, 0xFF, 0x7F, 0, 0, 1, 0}),
                           [&](hrSerialiser& s) { bkSerialise(s, read); }));
    // 0x8000 is -32768 and 0x7FFF is 32767, so both are valid 16-bit values that still need
    // limiting.
    EXPECT_EQ(read, bkPackedQuaternion(-32700, 32700, 0, 1));
    // 40000 and -99999 do not fit 16 bits, so they have to be limited before they are narrowed.
    // Hexadecimal 0x10 reads as 16.
    EXPECT_TRUE(ReadText("40000 -99999 -7 0x10\n", [&](hrSerialiser& s) { bkSerialise(s, read); }));
    EXPECT_EQ(read, bkPackedQuaternion(32700, -32700, -7, 16));
}
