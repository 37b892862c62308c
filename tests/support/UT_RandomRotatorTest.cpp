// The random rotator: its tables drawn once (x, then y, then z, within 2.5 degrees), the turn it
// applies about x, then y, then z, and its indices wrapping at the tables' lengths.

#include "support/UT_RandomRotator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{

uint32_t g_draws = 0;

// 0, 65535, 0, 65535, ...: the least and the largest angle in turn.
uint32_t Alternate()
{
    return g_draws++ % 2 == 0 ? 0u : 65535u;
}

// Sets count entries of a table pair to the angle's sine and cosine.
void SetAngles(float* sines, float* cosines, int count, float angle)
{
    for (int i = 0; i < count; ++i)
    {
        sines[i] = std::sin(angle);
        cosines[i] = std::cos(angle);
    }
}

// Sets every table entry to the angle.
void SetAllAngles(float angle)
{
    using R = utRandomRotator;
    SetAngles(R::s_rotationAroundXSin, R::s_rotationAroundXCos, R::c_xCount, angle);
    SetAngles(R::s_rotationAroundYSin, R::s_rotationAroundYCos, R::c_yCount, angle);
    SetAngles(R::s_rotationAroundZSin, R::s_rotationAroundZCos, R::c_zCount, angle);
}

} // namespace

TEST(utRandomRotatorTest, TheTablesAreDrawnOnceXThenYThenZWithinTwoAndAHalfDegrees)
{
    utRandomRotator::s_rotationTablesInitialised = false;
    g_draws = 0;
    utRandomRotator::InitialiseTables(&Alternate);
    EXPECT_TRUE(utRandomRotator::AreTablesInitialised());
    EXPECT_EQ(g_draws, 32u + 40u + 16u);
    const float a = utRandomRotator::c_largestAngle;
    EXPECT_FLOAT_EQ(utRandomRotator::s_rotationAroundXSin[0], std::sin(-a));
    EXPECT_FLOAT_EQ(utRandomRotator::s_rotationAroundXSin[1], std::sin(a));
    EXPECT_FLOAT_EQ(utRandomRotator::s_rotationAroundXCos[1], std::cos(a));
    // y starts on the 33rd draw, z on the 73rd: both on an even draw, the least angle.
    EXPECT_FLOAT_EQ(utRandomRotator::s_rotationAroundYSin[0], std::sin(-a));
    EXPECT_FLOAT_EQ(utRandomRotator::s_rotationAroundZSin[0], std::sin(-a));
    EXPECT_FLOAT_EQ(utRandomRotator::s_rotationAroundZSin[15], std::sin(a));
    EXPECT_NEAR(a, 2.5f * 3.14159265f / 180.0f, 1e-7f);
    // Once only.
    utRandomRotator::InitialiseTables(&Alternate);
    EXPECT_EQ(g_draws, 88u);
}

TEST(utRandomRotatorTest, RotateVectorTurnsAboutXThenYThenZ)
{
    const mlVector3D v(0.3f, -1.7f, 2.5f);
    // Zero angles: the vector comes back unchanged, to the bit.
    SetAllAngles(0.0f);
    const mlVector3D same = utRandomRotator(5, 17, 9).RotateVector(v);
    EXPECT_EQ(same.x, v.x);
    EXPECT_EQ(same.y, v.y);
    EXPECT_EQ(same.z, v.z);

    // Quarter turns about one axis at a time: y to z about x, z to x about y, x to y about z.
    const struct
    {
        int axis;
        mlVector3D from, to;
    } rows[] = {{0, mlVector3D(0, 1, 0), mlVector3D(0, 0, 1)},
                {1, mlVector3D(0, 0, 1), mlVector3D(1, 0, 0)},
                {2, mlVector3D(1, 0, 0), mlVector3D(0, 1, 0)}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.axis);
        SetAllAngles(0.0f);
        float* sines[] = {utRandomRotator::s_rotationAroundXSin, utRandomRotator::s_rotationAroundYSin,
                          utRandomRotator::s_rotationAroundZSin};
        float* cosines[] = {utRandomRotator::s_rotationAroundXCos, utRandomRotator::s_rotationAroundYCos,
                            utRandomRotator::s_rotationAroundZCos};
        sines[row.axis][3] = 1.0f;
        cosines[row.axis][3] = 0.0f;
        const mlVector3D turned = utRandomRotator(3, 3, 3).RotateVector(row.from);
        EXPECT_FLOAT_EQ(turned.x, row.to.x);
        EXPECT_FLOAT_EQ(turned.y, row.to.y);
        EXPECT_FLOAT_EQ(turned.z, row.to.z);
        // Another entry of the table turns nothing.
        const mlVector3D still = utRandomRotator(4, 4, 4).RotateVector(row.from);
        EXPECT_FLOAT_EQ(still.x, row.from.x);
        EXPECT_FLOAT_EQ(still.z, row.from.z);
    }
    // x first, then y: a vector along y goes to z about x, then to x about y (the other order leaves it on
    // z).
    SetAllAngles(0.0f);
    utRandomRotator::s_rotationAroundXSin[0] = 1.0f, utRandomRotator::s_rotationAroundXCos[0] = 0.0f;
    utRandomRotator::s_rotationAroundYSin[0] = 1.0f, utRandomRotator::s_rotationAroundYCos[0] = 0.0f;
    const mlVector3D both = utRandomRotator(0, 0, 0).RotateVector(mlVector3D(0, 1, 0));
    EXPECT_FLOAT_EQ(both.x, 1.0f);
    EXPECT_NEAR(both.z, 0.0f, 1e-7f);
}

TEST(utRandomRotatorTest, IndicesWrapAtTheTablesLengths)
{
    const struct
    {
        int32_t x, y, z;
        int32_t wantX, wantY, wantZ;
    } rows[] = {
        {0, 0, 0, 0, 0, 0}, {33, 41, 17, 1, 1, 1}, {31, 39, 15, 31, 39, 15}, {-1, -1, -1, 31, 39, 15}};
    for (const auto& row : rows)
    {
        const utRandomRotator r(row.x, row.y, row.z);
        EXPECT_EQ(r.m_x, row.wantX) << row.x;
        EXPECT_EQ(r.m_y, row.wantY) << row.y;
        EXPECT_EQ(r.m_z, row.wantZ) << row.z;
    }
    utRandomRotator r(31, 39, 15);
    r.Advance();
    EXPECT_EQ(r.m_x, 0);
    EXPECT_EQ(r.m_y, 0);
    EXPECT_EQ(r.m_z, 0);
}
