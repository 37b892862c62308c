#include "support/ML_Euler.h"

#include "support/ML_Matrix.h"
#include "tests/support/ML_TestHelpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{

// The exact matrix of rotations about X by x, then Y by y, then Z by z (row vectors: Mx My Mz).
mlMatrix3x3 ExactMatrix(double x, double y, double z)
{
    const double cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z),
                 sz = std::sin(z);
    const auto row = [&](double a, double b, double c)
    {
        // (a, b, c) × My × Mz
        const double u = a * cy + c * sy, v = b, w = -a * sy + c * cy;
        return mlVector3D(float(u * cz - v * sz), float(u * sz + v * cz), float(w));
    };
    return {row(1, 0, 0), row(0, cx, sx), row(0, -sx, cx)};
}

TEST(mlEulerAnglesTest, KnownRotations)
{
    EXPECT_TRUE(Near(mlQuaternionFromEulerAngles({0.0f, 0.0f, c_mlHalfPi}).TransformVector(mlVectorX),
                     mlVectorY, c_fastTolerance));
    EXPECT_TRUE(Near(mlQuaternionFromHeadingPitchBank(0.0f, 0.0f, 0.0f).TransformVector(mlVectorX), mlVectorY,
                     c_fastTolerance));
    // Heading grows clockwise seen from above: a quarter turn faces +X.
    EXPECT_TRUE(Near(mlQuaternionFromHeadingPitchBank(c_mlHalfPi, 0.0f, 0.0f).TransformVector(mlVectorX),
                     mlVectorX, c_fastTolerance));
    EXPECT_TRUE(Near(mlQuaternionFromHeadingPitchBank(c_mlPi, 0.0f, 0.0f).TransformVector(mlVectorX),
                     -mlVectorY, c_fastTolerance));
    // A positive pitch raises the nose.
    const mlVector3D nose = mlQuaternionFromHeadingPitchBank(0.3f, 0.4f, 0.0f).TransformVector(mlVectorX);
    EXPECT_NEAR(nose.z, std::sin(0.4f), 1e-3f);
    // X first, then Y: Y goes to Z about X, then Z goes to X about Y.
    const mlQuaternion xy = mlQuaternionFromEulerAngles({c_mlHalfPi, c_mlHalfPi, 0.0f});
    EXPECT_TRUE(Near(xy.TransformVector(mlVectorY), mlVectorX, c_fastTolerance));
    EXPECT_TRUE(SameRotation(mlQuaternionFromEulerAngles(mlEulerAnglesZero), mlQuaternionIdentity, 1e-6f));
}

TEST(mlEulerAnglesTest, EulerToQuaternionMatchesTheMatrixOfTheOrder)
{
    const mlEulerAngles cases[] = {{0.3f, -0.5f, 1.2f}, {-2.0f, 1.0f, -3.0f}, {3.0f, 0.2f, 0.1f}};
    for (const mlEulerAngles& e : cases)
    {
        const mlMatrix3x3 m = ExactMatrix(e.x, e.y, e.z);
        const mlQuaternion q = mlQuaternionFromEulerAngles(e);
        for (const mlVector3D& v : {mlVectorX, mlVectorY, mlVectorZ})
        {
            EXPECT_TRUE(Near(q.TransformVector(v), m.Transform(v), 2e-3f)) << v;
        }
    }
}

TEST(mlEulerAnglesTest, QuaternionRoundTrip)
{
    const mlEulerAngles cases[] = {
        {0.0f, 0.0f, 0.0f},  {0.3f, -0.5f, 1.2f}, {-2.0f, 1.0f, -3.0f}, {c_mlPi, 0.2f, c_mlPi},
        {-0.7f, 1.5f, 0.4f}, {1.0f, -1.5f, 2.5f}, {2.9f, 0.0f, -2.9f},  {0.01f, 0.01f, 0.01f},
    };
    for (const mlEulerAngles& e : cases)
    {
        const mlEulerAngles back = mlEulerAnglesFromQuaternion(mlQuaternionFromEulerAngles(e));
        // The fast arc sine bounds the error; near a quarter pitch X and Z magnify that of the fast
        // half angles.
        EXPECT_NEAR(back.y, e.y, 0.0081f) << e.x << ", " << e.y << ", " << e.z;
        EXPECT_NEAR(mlAngleNormalise(back.x - e.x), 0.0f, 0.0081f) << e.x << ", " << e.y << ", " << e.z;
        EXPECT_NEAR(mlAngleNormalise(back.z - e.z), 0.0f, 0.0081f) << e.x << ", " << e.y << ", " << e.z;
    }
}

TEST(mlEulerAnglesTest, MatrixAtAQuarterPitchPutsTheTurnInZ)
{
    mlMatrix3x3 m = ExactMatrix(0.3, c_mlHalfPi, 0.7);
    m[0] = {0.0f, 0.0f, -1.0f};
    const mlEulerAngles e = mlEulerAnglesFromMatrix(m);
    EXPECT_EQ(e.x, 0.0f);
    EXPECT_FLOAT_EQ(e.y, c_mlHalfPi);
    EXPECT_NEAR(e.z, 0.4f, 1e-5f);
    const mlMatrix3x3 back = ExactMatrix(e.x, e.y, e.z);
    EXPECT_TRUE(RowsNear(back, m, 3, 1e-5f));

    for (const mlEulerAngles& known : {mlEulerAngles(0.3f, -0.5f, 1.2f), mlEulerAngles(-2.0f, 1.0f, -3.0f)})
    {
        const mlEulerAngles found = mlEulerAnglesFromMatrix(ExactMatrix(known.x, known.y, known.z));
        EXPECT_NEAR(found.x, known.x, 1e-5f);
        EXPECT_NEAR(found.y, known.y, 0.0081f);
        EXPECT_NEAR(found.z, known.z, 1e-5f);
    }
}

TEST(mlEulerAnglesTest, FromDirection)
{
    const mlEulerAngles forward = mlEulerAnglesFromDirection(mlVectorX);
    EXPECT_EQ(forward.x, 0.0f);
    EXPECT_EQ(forward.y, 0.0f);
    EXPECT_EQ(forward.z, 0.0f);

    const mlEulerAngles left = mlEulerAnglesFromDirection(mlVectorY);
    EXPECT_FLOAT_EQ(left.z, c_mlHalfPi);

    mlVector3D rising(1.0f, 1.0f, 1.0f);
    rising.Normalise();
    const mlEulerAngles e = mlEulerAnglesFromDirection(rising);
    EXPECT_LT(e.y, 0.0f);
    EXPECT_TRUE(Near(mlQuaternionFromEulerAngles(e).TransformVector(mlVectorX), rising, 0.01f));

    // Off the unit sphere and at the origin the angles stay finite.
    for (const mlVector3D& d :
         {mlVector3DZero, mlVector3D(0.0f, 0.0f, 5.0f), mlVector3D(FLT_MAX, 0.0f, -FLT_MAX)})
    {
        const mlEulerAngles a = mlEulerAnglesFromDirection(d);
        EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z)) << d;
    }
}

} // namespace
