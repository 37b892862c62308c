/*
 * Checks the 3x3, 3x4 and 4x4 matrix types and the two-vector rotation helper through rules that
 * need no stored results: a product must act like its factors in turn, an inverse must lead back
 * to the identity, a rotation must keep its rows orthonormal. Small builders supply a rigid and an
 * unstructured matrix, and several tests push c_points through them. Near and RowsNear compare
 * within a tolerance; a tolerance of 0 asks for equal values, for instance when an argument is
 * also the result. Other checks feed values up to FLT_MAX, where results must stay finite.
 */
#include "support/ML_Matrix.h"

#include "support/ML_Quaternion.h"
#include "tests/support/ML_TestHelpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{

// A rotation about a slanted axis with a translation: orthonormal rows.
mlMatrix3x4 RigidMatrix()
{
    mlMatrix3x4 m;
    // SetRotation writes rows 0 to 2 and leaves row 3 alone, so the translation needs its own
    // assignment.
    m.SetRotation(ExactRotation(Unit(1.0f, 2.0f, -2.0f), 0.9));
    m[3] = {3.0f, -1.0f, 2.5f};
    return m;
}

// No structure at all: sheared, scaled, not orthogonal.
mlMatrix3x4 GeneralMatrix()
{
    // The determinant is 6 - 0.71875 - 4.75 = 0.53125. It has to stay well away from zero, because
    // the inverse tests multiply this matrix by its inverse and expect the identity within 1e-5.
    return {{2.0f, 0.5f, -1.0f}, {0.25f, 3.0f, 0.75f}, {-1.5f, 1.0f, 1.25f}, {4.0f, -2.0f, 0.5f}};
}

// Drops the translation in row 3, so the 3x3 tests run on the same numbers as the 3x4 ones.
mlMatrix3x3 Part3x3(const mlMatrix3x4& m)
{
    return {m[0], m[1], m[2]};
}

// The last column is not 0, 0, 0, 1, so a product that took the matrix for a widened 3x4 would
// give wrong values.
mlMatrix4x4 General4x4()
{
    return {{1.0f, 2.0f, 0.0f, 0.5f},
            {0.0f, 1.0f, -3.0f, 0.25f},
            {2.0f, 0.0f, 1.0f, -1.0f},
            {1.0f, 1.0f, 1.0f, 2.0f}};
}

// The origin shows the translation on its own, since the other rows contribute nothing to it.
// TransformPointsMatchesTransformPointInPlace sizes its arrays for these five entries by hand, so
// a change in their number must be made there too.
const mlVector3D c_points[] = {
    {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, -2.0f, 0.5f}, {3.0f, 4.0f, -5.0f}, {-0.25f, 7.5f, 1.0f},
};

TEST(mlMatrix3x3Test, QuarterTurnsAboutEachAxis)
{
    // Rows are the images of the axes; right-handed turns.
    struct Case
    {
        mlAxis axis;
        mlVector3D in, out;
    };
    // The third case of each axis is the axis itself, which its own turn must leave in place.
    const Case cases[] = {
        {mlAxis_X, mlVectorY, mlVectorZ}, {mlAxis_X, mlVectorZ, -mlVectorY}, {mlAxis_X, mlVectorX, mlVectorX},
        {mlAxis_Y, mlVectorZ, mlVectorX}, {mlAxis_Y, mlVectorX, -mlVectorZ}, {mlAxis_Y, mlVectorY, mlVectorY},
        {mlAxis_Z, mlVectorX, mlVectorY}, {mlAxis_Z, mlVectorY, -mlVectorX}, {mlAxis_Z, mlVectorZ, mlVectorZ},
    };
    for (const Case& c : cases)
    {
        const mlQuaternion q(c.axis, c_mlHalfPi);
        mlMatrix3x3 m;
        m.SetRotation(q);
        EXPECT_TRUE(Near(m.Transform(c.in), c.out, c_fastTolerance)) << "axis " << c.axis << " of " << c.in;
        // The transpose of a rotation is its inverse, so the case is run backwards: for a turn
        // about X, Z must come back to Y.
        EXPECT_TRUE(Near(m.TransformByTranspose(c.out), c.in, c_fastTolerance))
            << "axis " << c.axis << " of " << c.out;
        mlMatrix3x4 m34 = mlMatrix3x4Identity;
        // Row 3 is filled before SetRotation, so the exact comparison below proves that setting a
        // rotation keeps an existing translation.
        m34[3] = {5.0f, 6.0f, 7.0f};
        m34.SetRotation(q);
        EXPECT_TRUE(Near(m34[3], {5.0f, 6.0f, 7.0f}, 0.0f));
        EXPECT_TRUE(Near(m34.TransformVector(c.in), c.out, c_fastTolerance));
        // A point gets row 3 added after the turn, while the vector in the check before it does
        // not.
        EXPECT_TRUE(Near(m34.TransformPoint(c.in), c.out + m34[3], c_fastTolerance));
    }
}

TEST(mlMatrix3x3Test, TransformsKeepTheFourthFloat)
{
    // Also where a float overflow sends the transform down its exact path.
    const mlMatrix3x4 general = GeneralMatrix();
    // With v = (3, 2, 1) the x sum is 3 * FLT_MAX + 2 * FLT_MAX, beyond float range. The transpose
    // overflows as well, as row 0 alone gives 3 * FLT_MAX + 2.
    const mlMatrix3x4 huge({FLT_MAX, 1.0f, 0.0f}, {FLT_MAX, 0.0f, 1.0f}, mlVectorZ, {1.0f, 2.0f, 3.0f});
    for (const mlMatrix3x4& m : {general, huge})
    {
        mlVector3D v(3.0f, 2.0f, 1.0f);
        // The value 9 is neither 0 nor 1, so a transform that resets w to a usual default is
        // caught.
        v.w = 9.0f;
        const mlMatrix3x3 m33(m[0], m[1], m[2]);
        EXPECT_EQ(m33.Transform(v).w, 9.0f);
        EXPECT_EQ(m33.TransformByTranspose(v).w, 9.0f);
        EXPECT_EQ(m.TransformVector(v).w, 9.0f);
        EXPECT_EQ(m.TransformPoint(v).w, 9.0f);
        EXPECT_EQ(m.TransformVectorByTranspose(v).w, 9.0f);
        EXPECT_EQ(m.TransformPointByTranspose(v).w, 9.0f);
        mlVector3D out;
        m.TransformPoints(&out, &v, 1);
        EXPECT_EQ(out.w, 9.0f);
        EXPECT_EQ(mlQuaternion(FLT_MAX, 1.0f, 0.0f, 0.0f).TransformVector(v).w, 9.0f);
    }
    // The exact x is 2 * FLT_MAX + 1; it must be clamped to FLT_MAX rather than become infinity.
    EXPECT_EQ(huge.TransformPoint({1.0f, 1.0f, 0.0f}).x, FLT_MAX);
}

TEST(mlMatrix3x3Test, MultiplyAppliesTheSecondArgumentFirst)
{
    const mlMatrix3x3 a = Part3x3(RigidMatrix());
    const mlMatrix3x3 b = Part3x3(GeneralMatrix());
    mlMatrix3x3 out;
    // As rows are the images of the axes, row i of the result is row i of b transformed by a.
    mlMatrixMultiply(out, a, b);
    for (const mlVector3D& p : c_points)
    {
        EXPECT_TRUE(Near(out.Transform(p), a.Transform(b.Transform(p)), 1e-4f)) << p;
    }
    // Either argument may be the result.
    mlMatrix3x3 first = a;
    // The tolerance of 0 matters: if the multiply wrote a row before it had finished reading its
    // arguments, the aliased result would differ from out.
    mlMatrixMultiply(first, first, b);
    EXPECT_TRUE(RowsNear(first, out, 3, 0.0f));
    mlMatrix3x3 second = b;
    mlMatrixMultiply(second, a, second);
    EXPECT_TRUE(RowsNear(second, out, 3, 0.0f));

    mlMatrix3x3 mixed;
    // The first argument is a 3x4 matrix here. Its translation must have no effect on the 3x3
    // result.
    mlMatrixMultiply(mixed, RigidMatrix(), b);
    EXPECT_TRUE(RowsNear(mixed, out, 3, 0.0f));
}

TEST(mlMatrix3x3Test, InverseAndTranspose)
{
    // The last case has a zero diagonal but a determinant of -4, so an inverse that divides by
    // diagonal elements without swapping rows would fail on it.
    const mlMatrix3x3 cases[] = {Part3x3(RigidMatrix()),
                                 Part3x3(GeneralMatrix()),
                                 mlMatrix3x3Identity,
                                 {{0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.5f}, {-4.0f, 0.0f, 0.0f}}};
    for (const mlMatrix3x3& m : cases)
    {
        mlMatrix3x3 inverse;
        mlMatrixInvert(inverse, m);
        mlMatrix3x3 product;
        // The product is checked in both orders, so the inverse has to work from either side.
        mlMatrixMultiply(product, m, inverse);
        EXPECT_TRUE(RowsNear(product, mlMatrix3x3Identity, 3, 1e-5f));
        mlMatrixMultiply(product, inverse, m);
        EXPECT_TRUE(RowsNear(product, mlMatrix3x3Identity, 3, 1e-5f));
    }

    const mlMatrix3x3 rotation = Part3x3(RigidMatrix());
    mlMatrix3x3 transposed = rotation;
    // Source and result are the same object. Each mirrored pair must be swapped, not copied one
    // way, or one of its two values is lost.
    mlMatrixTranspose(transposed, transposed);
    EXPECT_EQ(transposed[0].y, rotation[1].x);
    EXPECT_EQ(transposed[2].x, rotation[0].z);
    mlMatrix3x3 inverse;
    mlMatrixInvert(inverse, rotation);
    EXPECT_TRUE(RowsNear(transposed, inverse, 3, 1e-6f));
    for (const mlVector3D& p : c_points)
    {
        EXPECT_TRUE(Near(rotation.TransformByTranspose(p), transposed.Transform(p), 1e-5f));
    }
}

TEST(mlMatrix3x3Test, SingularInverseStaysFinite)
{
    // The first matrix has row 1 equal to twice row 0 and the second is all zeros, so neither has
    // an inverse. The other two do, but their determinants do not fit a float: about -2 * FLT_MAX
    // cubed, and 1e-90, which would round to zero.
    const mlMatrix3x3 cases[] = {
        {{1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f}, {0.0f, 1.0f, 0.0f}},
        {mlVector3DZero, mlVector3DZero, mlVector3DZero},
        {{FLT_MAX, FLT_MAX, 0.0f}, {FLT_MAX, -FLT_MAX, 0.0f}, {0.0f, 0.0f, FLT_MAX}},
        {{1e-30f, 0.0f, 0.0f}, {0.0f, 1e-30f, 0.0f}, {0.0f, 0.0f, 1e-30f}},
    };
    for (const mlMatrix3x3& m : cases)
    {
        mlMatrix3x3 inverse;
        mlMatrixInvert(inverse, m);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(AllFinite(inverse[i])) << inverse[i];
        }
        // The inverse also has to carry the translation through the inverted rows, so extreme
        // values in row 3 test a second place where an overflow can arise.
        mlMatrix3x4 m34(m[0], m[1], m[2], {FLT_MAX, -FLT_MAX, 1.0f});
        mlMatrix3x4 inverse34;
        mlMatrixInvert(inverse34, m34);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE(AllFinite(inverse34[i])) << inverse34[i];
        }
    }
    // A tiny but regular matrix has a huge, exact inverse.
    mlMatrix3x3 inverse;
    // A determinant of 1e-90 must not be mistaken for a singular matrix: each diagonal element
    // becomes 1 / 1e-30 = 1e30.
    mlMatrixInvert(inverse, cases[3]);
    EXPECT_FLOAT_EQ(inverse[1].y, 1e30f);
}

TEST(mlMatrix3x4Test, MultiplyAppliesTheSecondArgumentFirst)
{
    const mlMatrix3x4 a = RigidMatrix();
    const mlMatrix3x4 b = GeneralMatrix();
    mlMatrix3x4 out;
    mlMatrixMultiply(out, a, b);
    for (const mlVector3D& p : c_points)
    {
        // Points and vectors are checked apart, because the vector check says nothing about row 3.
        // For the origin the point check reduces to row 3 of the product being b's translation
        // transformed by a.
        EXPECT_TRUE(Near(out.TransformPoint(p), a.TransformPoint(b.TransformPoint(p)), 1e-4f)) << p;
        EXPECT_TRUE(Near(out.TransformVector(p), a.TransformVector(b.TransformVector(p)), 1e-4f)) << p;
    }
    mlMatrix3x4 first = a;
    mlMatrixMultiply(first, first, b);
    EXPECT_TRUE(RowsNear(first, out, 4, 0.0f));
    mlMatrix3x4 second = b;
    mlMatrixMultiply(second, a, second);
    EXPECT_TRUE(RowsNear(second, out, 4, 0.0f));
}

TEST(mlMatrix3x4Test, MultiplyByItselfAppliesTwice)
{
    mlMatrix3x4 m = RigidMatrix();
    const mlMatrix3x4 once = m;
    // Both arguments and the result are one object, so the check below needs the copy taken
    // beforehand.
    mlMatrixMultiply(m, m, m);
    for (const mlVector3D& p : c_points)
    {
        EXPECT_TRUE(Near(m.TransformPoint(p), once.TransformPoint(once.TransformPoint(p)), 1e-4f)) << p;
    }
}

TEST(mlMatrix3x4Test, InverseUndoesTheMatrix)
{
    for (const mlMatrix3x4& m : {RigidMatrix(), GeneralMatrix(), mlMatrix3x4Identity})
    {
        mlMatrix3x4 inverse;
        mlMatrixInvert(inverse, m);
        mlMatrix3x4 product;
        mlMatrixMultiply(product, m, inverse);
        // Comparing four rows includes the translation, which must cancel to zero.
        EXPECT_TRUE(RowsNear(product, mlMatrix3x4Identity, 4, 1e-5f));
        for (const mlVector3D& p : c_points)
        {
            EXPECT_TRUE(Near(inverse.TransformPoint(m.TransformPoint(p)), p, 1e-5f)) << p;
        }
        mlMatrix3x4 self = m;
        mlMatrixInvert(self, self);
        EXPECT_TRUE(RowsNear(self, inverse, 4, 0.0f));
    }
}

TEST(mlMatrix3x4Test, TransposeTransformsUndoAnOrthonormalMatrix)
{
    // This holds for RigidMatrix but not for GeneralMatrix, whose transpose is not its inverse.
    // For points the translation has to be taken off before the transposed rows are applied.
    const mlMatrix3x4 m = RigidMatrix();
    for (const mlVector3D& p : c_points)
    {
        EXPECT_TRUE(Near(m.TransformPointByTranspose(m.TransformPoint(p)), p, 1e-5f)) << p;
        EXPECT_TRUE(Near(m.TransformVectorByTranspose(m.TransformVector(p)), p, 1e-5f)) << p;
    }
}

TEST(mlMatrix3x4Test, TransformPointsMatchesTransformPointInPlace)
{
    const mlMatrix3x4 m = GeneralMatrix();
    mlVector3D points[5];
    mlVector3D out[5];
    for (int i = 0; i < 5; ++i)
    {
        points[i] = c_points[i];
    }
    // This call must come first, as the next one overwrites points with its own results.
    m.TransformPoints(out, points, 5);
    m.TransformPoints(points, points, 5);
    for (int i = 0; i < 5; ++i)
    {
        // The expected value is computed from c_points, since points no longer holds the input.
        EXPECT_TRUE(Near(out[i], m.TransformPoint(c_points[i]), 0.0f));
        EXPECT_TRUE(Near(points[i], out[i], 0.0f));
    }
}

TEST(mlMatrix3x4Test, NoNaNOrInfinityFromFiniteInput)
{
    const mlMatrix3x4 big({FLT_MAX, FLT_MAX, -FLT_MAX}, {FLT_MAX, -FLT_MAX, FLT_MAX},
                          {-FLT_MAX, 1.0f, FLT_MAX}, {FLT_MAX, -FLT_MAX, FLT_MAX});
    // In plain float arithmetic the y of big times edge would be FLT_MAX² - FLT_MAX² - FLT_MAX,
    // that is infinity minus infinity, which is NaN.
    const mlVector3D edge(FLT_MAX, FLT_MAX, -FLT_MAX);
    EXPECT_TRUE(AllFinite(big.TransformPoint(edge)));
    EXPECT_TRUE(AllFinite(big.TransformVector(edge)));
    EXPECT_TRUE(AllFinite(big.TransformPointByTranspose(-edge)));
    EXPECT_TRUE(AllFinite(big.TransformVectorByTranspose(edge)));
    // (1, 1, 0) × rows 0 and 1: FLT_MAX + FLT_MAX overflows, FLT_MAX - FLT_MAX cancels exactly.
    EXPECT_TRUE(Near(big.TransformVector({1.0f, 1.0f, 0.0f}), {FLT_MAX, 0.0f, 0.0f}, 0.0f));
    // Here each product is already 2 * FLT_MAX, so y and z cancel to 0 only if the terms are not
    // rounded to infinity before they are added.
    EXPECT_TRUE(Near(big.TransformVector({2.0f, 2.0f, 0.0f}), {FLT_MAX, 0.0f, 0.0f}, 0.0f));

    mlMatrix3x4 product;
    mlMatrixMultiply(product, big, big);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(AllFinite(product[i])) << i;
    }
    // For the second point rows 0, 1 and 3 add up: x is 3 * FLT_MAX and clamps, y is FLT_MAX -
    // FLT_MAX - FLT_MAX = -FLT_MAX, and z is FLT_MAX.
    mlVector3D points[2] = {edge, {1.0f, 1.0f, 0.0f}};
    big.TransformPoints(points, points, 2);
    EXPECT_TRUE(AllFinite(points[0]));
    EXPECT_TRUE(Near(points[1], {FLT_MAX, -FLT_MAX, FLT_MAX}, 0.0f));

    mlMatrix3x3 rotation;
    // The quaternion is far from unit length, so products of its components overflow a float.
    rotation.SetRotation(mlQuaternion(FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(AllFinite(rotation[i])) << i;
    }
}

TEST(mlMatrix4x4Test, WideningMultiplyAndTransform)
{
    const mlMatrix3x4 m34 = GeneralMatrix();
    // Widening adds a fourth column of 0, 0, 0, 1, which the two row checks below confirm.
    const mlMatrix4x4 m(m34);
    EXPECT_TRUE(Near(m[0], {2.0f, 0.5f, -1.0f, 0.0f}, 0.0f));
    EXPECT_TRUE(Near(m[3], {4.0f, -2.0f, 0.5f, 1.0f}, 0.0f));
    for (const mlVector3D& p : c_points)
    {
        // A w of 1 brings in row 3, so the result must match TransformPoint and keep w at 1.
        const mlVector4D r = m.TransformVector({p.x, p.y, p.z, 1.0f});
        const mlVector3D expected = m34.TransformPoint(p);
        EXPECT_TRUE(Near(r, {expected.x, expected.y, expected.z, 1.0f}, 1e-5f)) << p;
    }

    const mlMatrix4x4 a(RigidMatrix());
    const mlMatrix4x4 b = General4x4();
    mlMatrix4x4 out;
    mlMatrixMultiply(out, a, b);
    const mlVector4D v(1.0f, -2.0f, 0.5f, 3.0f);
    EXPECT_TRUE(Near(out.TransformVector(v), a.TransformVector(b.TransformVector(v)), 1e-4f));
    // As in the smaller types, either argument may be the result, checked first for the second
    // argument and then for the first.
    mlMatrix4x4 alias = b;
    mlMatrixMultiply(alias, a, alias);
    EXPECT_TRUE(RowsNear(alias, out, 4, 0.0f));
    alias = a;
    mlMatrixMultiply(alias, alias, b);
    EXPECT_TRUE(RowsNear(alias, out, 4, 0.0f));
    mlMatrixMultiply(alias, mlMatrix4x4Identity, b);
    EXPECT_TRUE(RowsNear(alias, b, 4, 0.0f));

    // In big times big, the x of row 0 is FLT_MAX² - FLT_MAX², which is NaN if the squares become
    // infinite first.
    const mlMatrix4x4 big({FLT_MAX, -FLT_MAX, 1.0f, 0.0f}, {FLT_MAX, FLT_MAX, 0.0f, 1.0f},
                          {0.0f, 0.0f, 1.0f, 0.0f}, {FLT_MAX, 0.0f, 0.0f, FLT_MAX});
    mlMatrixMultiply(out, big, big);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(std::isfinite(out[i].x) && std::isfinite(out[i].y) && std::isfinite(out[i].z) &&
                    std::isfinite(out[i].w))
            << out[i];
    }
    EXPECT_TRUE(Near(big.TransformVector({1.0f, 1.0f, 0.0f, 0.0f}), {FLT_MAX, 0.0f, 1.0f, 1.0f}, 0.0f));
}

TEST(mlMatrixUtilityTest, MatrixFromVectorRotationTurnsFromIntoTo)
{
    mlVector3D slanted(1.0f, -2.0f, 0.5f);
    // A rotation keeps lengths, so from and to must both be of unit length for the image to equal
    // the target.
    slanted.Normalise();
    struct Case
    {
        mlVector3D from, to;
    };
    const Case cases[] = {
        {mlVectorX, mlVectorY},
        {mlVectorZ, mlVectorX},
        {mlVectorX, slanted},
        {slanted, -mlVectorZ},
    };
    for (const Case& c : cases)
    {
        mlMatrix3x3 m;
        mlMatrixUtility::MatrixFromVectorRotation(m, c.from, c.to);
        EXPECT_TRUE(Near(m.Transform(c.from), c.to, 1e-5f)) << c.from << " to " << c.to;
        mlMatrix3x3 check;
        mlMatrixTranspose(check, m);
        // The transpose times the matrix is the identity just when the rows are orthonormal.
        mlMatrixMultiply(check, check, m);
        EXPECT_TRUE(RowsNear(check, mlMatrix3x3Identity, 3, 1e-5f)) << c.from << " to " << c.to;
        // A reflection is orthonormal too and passes the check before. The triple product of the
        // rows is the determinant: +1 for a rotation, -1 for a reflection.
        EXPECT_NEAR(m[0] * mlVectorCross(m[1], m[2]), 1.0f, 1e-5f) << "a reflection";
    }

    mlMatrix3x3 m;
    mlMatrixUtility::MatrixFromVectorRotation(m, slanted, slanted);
    EXPECT_TRUE(RowsNear(m, mlMatrix3x3Identity, 3, 0.0f));
    // Opposite vectors have no axis: no turn.
    mlMatrixUtility::MatrixFromVectorRotation(m, mlVectorX, -mlVectorX);
    EXPECT_TRUE(RowsNear(m, mlMatrix3x3Identity, 3, 0.0f));
}

} // namespace
