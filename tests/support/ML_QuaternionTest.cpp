/*
 * Checks quaternion construction, products, conversion to and from matrices, interpolation and
 * normalising. Expected rotations come from ExactRotation, which uses double trigonometry, so the
 * fast constructors are measured against an independent source. Near demands the same components,
 * while SameRotation also accepts the negated quaternion and is used where the sign may differ.
 * Tolerances vary with the operation: 0 for exact results, c_fastTolerance for the fast
 * constructors and wider ones for interpolation. The last test feeds huge and degenerate input and
 * asks merely for finite values.
 */
#include "support/ML_Quaternion.h"

#include "support/ML_Matrix.h"
#include "tests/support/ML_TestHelpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{

// The three axes fix a linear map completely; the two slanted vectors add mixed signs and lengths
// other than 1.
const mlVector3D c_vectors[] = {
    {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.3f, -2.0f, 1.5f}, {-4.0f, 0.5f, 0.25f},
};

TEST(mlQuaternionTest, QuarterTurnsAboutEachAxis)
{
    struct Case
    {
        mlAxis axis;
        mlVector3D in, out;
    };
    const Case cases[] = {
        {mlAxis_X, mlVectorY, mlVectorZ}, {mlAxis_X, mlVectorZ, -mlVectorY},
        {mlAxis_Y, mlVectorZ, mlVectorX}, {mlAxis_Y, mlVectorX, -mlVectorZ},
        {mlAxis_Z, mlVectorX, mlVectorY}, {mlAxis_Z, mlVectorY, -mlVectorX},
    };
    // Indexed by mlAxis below, so the order must follow the enum's values for X, Y and Z.
    const mlVector3D axes[] = {mlVectorX, mlVectorY, mlVectorZ};
    for (const Case& c : cases)
    {
        const mlQuaternion q(c.axis, c_mlHalfPi);
        EXPECT_TRUE(Near(q.TransformVector(c.in), c.out, c_fastTolerance))
            << "axis " << c.axis << " of " << c.in;
        // Near is stricter than SameRotation here: the sign must match too, with w and the turning
        // component both about +0.7071.
        EXPECT_TRUE(Near(q, ExactRotation(axes[c.axis], c_mlHalfPi), c_fastTolerance));
        EXPECT_TRUE(Near(mlQuaternion(axes[c.axis], c_mlHalfPi), q, 1e-6f));
    }
}

TEST(mlQuaternionTest, AxisAngleConstructors)
{
    // A zero angle must give exactly the identity whatever the axis, hence the comparisons without
    // a tolerance.
    const mlQuaternion zero(Unit(1.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(zero.w, 1.0f);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    // An angle beyond a half turn is the same rotation the other way round.
    const mlVector3D axis = Unit(1.0f, -1.0f, 2.0f);
    // The half angles are 0.75 pi and -0.25 pi, so w is about -0.707 on one side and +0.707 on the
    // other. The quaternions are negatives of each other, and Near would reject them.
    EXPECT_TRUE(
        SameRotation(mlQuaternion(axis, 1.5f * c_mlPi), ExactRotation(axis, -0.5 * c_mlPi), c_fastTolerance));
    EXPECT_TRUE(SameRotation(mlQuaternion(mlAxis_Z, 5.0f), ExactRotation(mlVectorZ, 5.0), c_fastTolerance));
    mlQuaternion q;
    q.SetRotationAxisAndAngle(axis, 0.7f);
    EXPECT_TRUE(Near(q, ExactRotation(axis, 0.7), c_fastTolerance));
    // An axis value out of range gives the identity rather than undefined values.
    EXPECT_TRUE(Near(mlQuaternion(static_cast<mlAxis>(3), 1.0f), mlQuaternionIdentity, 0.0f));
}

TEST(mlQuaternionTest, ProductRotatesByTheRightOperandFirst)
{
    // i j = k.
    EXPECT_TRUE(Near(mlQuaternion(0, 1, 0, 0) * mlQuaternion(0, 0, 1, 0), {0, 0, 0, 1}, 0.0f));
    // Swapping the factors flips the sign, so this pair of checks fails if the product takes its
    // operands in the wrong order.
    EXPECT_TRUE(Near(mlQuaternion(0, 0, 1, 0) * mlQuaternion(0, 1, 0, 0), {0, 0, 0, -1}, 0.0f));
    // The axes differ on purpose: turns about a common axis commute and would hide a wrong order.
    const mlQuaternion p(Unit(0.0f, 1.0f, 1.0f), 1.1f);
    const mlQuaternion q(Unit(2.0f, -1.0f, 0.5f), -0.6f);
    for (const mlVector3D& v : c_vectors)
    {
        EXPECT_TRUE(Near((p * q).TransformVector(v), p.TransformVector(q.TransformVector(v)), 1e-5f)) << v;
    }
    // Quarter turns about X then Z: Y goes to Z and stays there; X goes to Y.
    const mlQuaternion xThenZ = mlQuaternion(mlAxis_Z, c_mlHalfPi) * mlQuaternion(mlAxis_X, c_mlHalfPi);
    // The X turn comes first and takes Y to Z, which the Z turn leaves alone. In the other order Y
    // would go to -X.
    EXPECT_TRUE(Near(xThenZ.TransformVector(mlVectorY), mlVectorZ, c_fastTolerance));
    EXPECT_TRUE(Near(xThenZ.TransformVector(mlVectorX), mlVectorY, c_fastTolerance));
    EXPECT_TRUE(Near(p * mlQuaternionIdentity, p, 0.0f));
}

TEST(mlQuaternionTest, MatrixRoundTrip)
{
    // Angles near a half turn reach each branch of the matrix-to-quaternion algorithm.
    const mlQuaternion cases[] = {
        mlQuaternionIdentity,
        ExactRotation(Unit(1.0f, 2.0f, 3.0f), 0.8),
        ExactRotation(Unit(1.0f, 0.1f, -0.2f), 3.0),
        ExactRotation(Unit(0.1f, 1.0f, 0.2f), 3.1),
        ExactRotation(Unit(-0.2f, 0.1f, 1.0f), 3.05),
        ExactRotation(mlVectorX, c_mlPi),
        ExactRotation(mlVectorY, c_mlPi),
        ExactRotation(mlVectorZ, c_mlPi),
        ExactRotation(Unit(-3.0f, 1.0f, 1.0f), -2.0),
    };
    // The trace of a rotation matrix is 1 + 2 cos(angle): 3 for the identity, but about -0.98 at
    // 3.0 radians. With a negative trace w is small, so the conversion has to start from the
    // largest diagonal element, and the slanted axes near X, Y and Z make that a different one
    // each time.
    for (const mlQuaternion& q : cases)
    {
        mlMatrix3x3 m;
        m.SetRotation(q);
        for (const mlVector3D& v : c_vectors)
        {
            // Confirms the matrix itself first, so that two matching mistakes in the conversions
            // there and back cannot cancel out.
            EXPECT_TRUE(Near(m.Transform(v), q.TransformVector(v), 1e-5f)) << q << " of " << v;
        }
        // A matrix does not record the quaternion's sign, so the way back may yield q or -q.
        EXPECT_TRUE(SameRotation(mlQuaternionFromRotationMatrix(m), q, 1e-5f)) << q;
        mlMatrix3x4 m34;
        // This test puts nothing in row 3, so the conversion must not depend on it.
        m34.SetRotation(q);
        EXPECT_TRUE(SameRotation(mlQuaternionFromRotationMatrix(m34), q, 1e-5f)) << q;
    }
    // A zero matrix is no rotation, but still gives finite values.
    EXPECT_TRUE(AllFinite(
        mlQuaternionFromRotationMatrix(mlMatrix3x3(mlVector3DZero, mlVector3DZero, mlVector3DZero))));
}

TEST(mlQuaternionTest, FromVectorRotationTurnsFromIntoTo)
{
    struct Case
    {
        mlVector3D from, to;
    };
    // The last pair is about 169 degrees apart, close to the opposite case where the axis is lost.
    const Case cases[] = {
        {mlVectorX, mlVectorY},
        {mlVectorZ, Unit(1.0f, 1.0f, 0.0f)},
        {Unit(1.0f, -2.0f, 0.5f), Unit(-0.5f, 0.5f, 3.0f)},
        {Unit(1.0f, 0.0f, 0.0f), Unit(-1.0f, 0.2f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        const mlQuaternion q = mlQuaternionFromVectorRotation(c.from, c.to);
        // The tolerance is twelve times c_fastTolerance: this route is much coarser than
        // MatrixFromVectorRotation, which its own test holds to 1e-5.
        EXPECT_TRUE(Near(q.TransformVector(c.from), c.to, 0.012f)) << c.from << " to " << c.to;
        EXPECT_NEAR(q.MagnitudeSquared(), 1.0f, 1e-3f);
    }
    const mlVector3D v = Unit(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(Near(mlQuaternionFromVectorRotation(v, v), mlQuaternionIdentity, 0.0f));
    // The dot product is about 2 here, which is no valid cosine. Parallel vectors of unequal
    // length must still give the exact identity.
    EXPECT_TRUE(Near(mlQuaternionFromVectorRotation(v, v * 2.0f), mlQuaternionIdentity, 0.0f));
    // Opposite vectors have no axis: no turn.
    EXPECT_TRUE(Near(mlQuaternionFromVectorRotation(mlVectorY, -mlVectorY), mlQuaternionIdentity, 0.0f));
}

TEST(mlQuaternionTest, InterpolateEndsAndMiddle)
{
    const mlVector3D axis = Unit(1.0f, 1.0f, -0.5f);
    const mlQuaternion a = ExactRotation(axis, 0.2);
    const mlQuaternion b = ExactRotation(axis, 1.4);
    EXPECT_TRUE(Near(mlQuaternionInterpolate(0.0f, a, b, 0), a, 1e-5f));
    EXPECT_TRUE(Near(mlQuaternionInterpolate(1.0f, a, b, 0), b, 1e-5f));
    // Equal steps of t must give equal steps of angle: 0.2 + 0.5 * 1.2 = 0.8, and 0.2 + 0.25 * 1.2
    // = 0.5 in the next check.
    EXPECT_TRUE(SameRotation(mlQuaternionInterpolate(0.5f, a, b, 0), ExactRotation(axis, 0.8), 2e-3f));
    EXPECT_TRUE(SameRotation(mlQuaternionInterpolate(0.25f, a, b, 0), ExactRotation(axis, 0.5), 2e-3f));

    // b's negative is the same rotation: the short way is still taken.
    const mlQuaternion negative(-b.w, -b.x, -b.y, -b.z);
    // The dot product of a and negative is -cos(0.6), about -0.83. The interpolation has to notice
    // the sign and turn one end round, or it would take the long way.
    EXPECT_TRUE(SameRotation(mlQuaternionInterpolate(0.5f, a, negative, 0), ExactRotation(axis, 0.8), 2e-3f));

    // One spin adds a half turn of the quaternion's arc: a full turn of the rotation.
    EXPECT_TRUE(SameRotation(mlQuaternionInterpolate(1.0f, a, b, 1), b, 1e-3f));
    // Halfway, half of the extra full turn has been made, which adds pi to the 0.8 reached without
    // spins.
    EXPECT_TRUE(
        SameRotation(mlQuaternionInterpolate(0.5f, a, b, 1), ExactRotation(axis, 0.8 + c_mlPi), 2e-3f));

    // The shortcut must give the same values as the general function starting at the identity.
    EXPECT_TRUE(Near(mlQuaternionInterpolateFromIdentity(0.3f, b),
                     mlQuaternionInterpolate(0.3f, mlQuaternionIdentity, b, 0), 0.0f));
    EXPECT_TRUE(SameRotation(mlQuaternionInterpolateFromIdentity(0.5f, b), ExactRotation(axis, 0.7), 2e-3f));
}

TEST(mlQuaternionTest, InterpolateBetweenAQuaternionAndItsNegativeReturnsIt)
{
    const mlQuaternion q = ExactRotation(Unit(0.5f, -1.0f, 2.0f), 2.2);
    const mlQuaternion negative(-q.w, -q.x, -q.y, -q.z);
    for (float t : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f})
    {
        // The dot product is -1, and after the sign change the arc between the ends is zero, so
        // dividing by its sine would fail. Near rather than SameRotation means the sign of the
        // first argument must be kept.
        EXPECT_TRUE(Near(mlQuaternionInterpolate(t, q, negative, 0), q, 1e-6f)) << t;
    }
}

TEST(mlQuaternionTest, InterpolateNearlyEqualRotationsLinearly)
{
    const mlQuaternion a(mlAxis_Z, 0.1f);
    const mlQuaternion b(mlAxis_Z, 0.2f); // 1 - a · b is about 0.00125
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f})
    {
        // The tolerance below tells the two methods apart: at t = 0.3 a normalised linear blend
        // and a true arc differ by about 2e-6, well above 1e-7.
        mlQuaternion expected((1 - t) * a.w + t * b.w, (1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y,
                              (1 - t) * a.z + t * b.z);
        // A straight blend of two unit quaternions cuts inside the unit sphere and comes out
        // slightly short.
        expected.Normalise();
        EXPECT_TRUE(Near(mlQuaternionInterpolate(t, a, b, 0), expected, 1e-7f)) << t;
    }
}

TEST(mlQuaternionTest, NormaliseAndMagnitude)
{
    mlQuaternion q(2.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(q.MagnitudeSquared(), 4.0f);
    q.Normalise();
    EXPECT_TRUE(Near(q, mlQuaternionIdentity, 0.0f));

    // A zero quaternion has no direction to keep, so Normalise must leave it as it is instead of
    // dividing by zero.
    mlQuaternion zero(0.0f, 0.0f, 0.0f, 0.0f);
    zero.Normalise();
    EXPECT_TRUE(Near(zero, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f));

    // Squaring these components overflows a float in the first case and gives 1e-60, which rounds
    // to zero, in the second. Both still have a well defined direction.
    for (const mlQuaternion& c :
         {mlQuaternion(FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX), mlQuaternion(1e-30f, 0, 0, 1e-30f)})
    {
        mlQuaternion n = c;
        n.Normalise();
        // Four components of equal size are each 1/2 after normalising, and two are each
        // 1/sqrt(2).
        const float half = c.w > 1.0f ? 0.5f : 0.70710678f;
        EXPECT_NEAR(std::fabs(n.w), half, 1e-6f) << c;
        // The squares are summed in double so that rounding in the check does not use up the
        // tolerance.
        EXPECT_NEAR(double(n.w) * n.w + double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z, 1.0, 1e-6)
            << c;
    }
    EXPECT_EQ(mlQuaternion(FLT_MAX, 0, 0, 0).MagnitudeSquared(), FLT_MAX);
}

TEST(mlQuaternionTest, NoNaNOrInfinityFromFiniteInput)
{
    const mlQuaternion big(FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX);
    const mlVector3D edge(FLT_MAX, -FLT_MAX, FLT_MAX);
    EXPECT_TRUE(AllFinite(big * big));
    EXPECT_TRUE(AllFinite(big.TransformVector(edge)));
    EXPECT_TRUE(AllFinite(mlQuaternion(mlAxis_Y, 1.0f).TransformVector(edge)));
    // The axis is far from unit length and the angle has no meaningful fraction of a turn left.
    EXPECT_TRUE(AllFinite(mlQuaternion(edge, FLT_MAX)));
    // Far outside the usual 0 to 1 range, t multiplies an arc already lengthened by a million
    // spins, and big is not of unit length either.
    EXPECT_TRUE(AllFinite(mlQuaternionInterpolate(FLT_MAX, mlQuaternion(mlAxis_X, 2.0f), big, 1000000)));
    EXPECT_TRUE(
        AllFinite(mlQuaternionInterpolate(-FLT_MAX, mlQuaternionIdentity, mlQuaternion(mlAxis_X, 2.0f), 0)));
    EXPECT_TRUE(AllFinite(mlQuaternionFromVectorRotation(edge, -edge)));
    // A zero vector has no direction, so both the dot and the cross product vanish.
    EXPECT_TRUE(AllFinite(mlQuaternionFromVectorRotation(mlVector3DZero, mlVectorX)));
    // The first two diagonal elements alone add up to 2 * FLT_MAX, so a trace summed in float
    // would overflow.
    mlMatrix3x3 m({FLT_MAX, -FLT_MAX, 1.0f}, {FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, 0.0f, -FLT_MAX});
    EXPECT_TRUE(AllFinite(mlQuaternionFromRotationMatrix(m)));
}

} // namespace
