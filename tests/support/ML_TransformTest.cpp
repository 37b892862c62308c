/*
 * Compares mlTransform, a rotation, translation and uniform scale with a cached matrix, against
 * results worked out by hand or by another of its own methods. Two general placements and a fixed
 * set of points feed the tests. Batches go through the matrix, so m_matrixValid matters
 * throughout: the setters clear it, and the next TransformPoints call rebuilds the matrix and sets
 * it again. Later tests cover inversion, composition, recovery from a matrix, and input at the
 * ends of the float range.
 */
#include "support/ML_Transform.h"

#include "tests/support/ML_TestHelpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <iterator>

namespace
{

// Axis, translation and scale are all general, so a dropped part or a swapped order changes the
// result.
mlTransform Placement()
{
    return {ExactRotation(Unit(1.0f, -2.0f, 0.5f), 1.3), {2.0f, -1.0f, 0.5f}, 1.5f};
}

mlTransform OtherPlacement()
{
    return {ExactRotation(Unit(0.0f, 1.0f, 3.0f), -0.4), {-3.0f, 0.25f, 4.0f}, 0.5f};
}

// The origin isolates the translation, since rotation and scale leave it alone. Points 0 and 3 are
// also picked by index, and the batch test has the count 5 written out.
const mlVector3D c_points[] = {
    {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, -2.0f, 0.5f}, {3.0f, 4.0f, -5.0f}, {-0.25f, 7.5f, 1.0f},
};

TEST(mlTransformTest, ScaleTwoTranslatedOne)
{
    mlTransform t(mlQuaternionIdentity, {1.0f, 0.0f, 0.0f}, 2.0f);
    // Scale comes before translation: 1 * 2 + 1 = 3 along x. Vectors skip the translation and give
    // 2. The numbers are exact in binary, so the tolerance is zero.
    EXPECT_TRUE(Near(t.TransformPoint({1.0f, 1.0f, 1.0f}), {3.0f, 2.0f, 2.0f}, 0.0f));
    EXPECT_TRUE(Near(t.TransformVector({1.0f, 1.0f, 1.0f}), {2.0f, 2.0f, 2.0f}, 0.0f));
    EXPECT_TRUE(Near(t.TransformPointInverse({3.0f, 2.0f, 2.0f}), {1.0f, 1.0f, 1.0f}, 0.0f));
    EXPECT_TRUE(Near(t.TransformVectorInverse({2.0f, 2.0f, 2.0f}), {1.0f, 1.0f, 1.0f}, 0.0f));
    // Inverting in place turns the scale into 1 / 2 and must agree with TransformPointInverse: (3
    // - 1) / 2 = 1.
    t.Invert();
    EXPECT_TRUE(Near(t.TransformPoint({3.0f, 2.0f, 2.0f}), {1.0f, 1.0f, 1.0f}, 0.0f));
    EXPECT_EQ(t.GetScale(), 0.5f);
}

TEST(mlTransformTest, IdentityHasAValidMatrix)
{
    const mlTransform t;
    EXPECT_TRUE(t.m_matrixValid);
    EXPECT_TRUE(RowsNear(t.m_matrix, mlMatrix3x4Identity, 4, 0.0f));
    EXPECT_TRUE(mlTransformIdentity.m_matrixValid);
    EXPECT_TRUE(Near(mlTransformIdentity.GetRotation(), mlQuaternionIdentity, 0.0f));
    EXPECT_TRUE(Near(mlTransformIdentity.GetTranslation(), mlVector3DZero, 0.0f));
    EXPECT_EQ(mlTransformIdentity.GetScale(), 1.0f);
    for (const mlVector3D& p : c_points)
    {
        EXPECT_TRUE(Near(mlTransformIdentity.TransformPoint(p), p, 0.0f));
    }
}

TEST(mlTransformTest, MatrixMatchesTheDirectTransforms)
{
    const mlTransform t = Placement();
    mlVector3D out[5];
    // The batch goes first because it brings m_matrix up to date, even on a const transform; the
    // checks below read that matrix directly.
    t.TransformPoints(out, c_points, 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(Near(out[i], t.TransformPoint(c_points[i]), 1e-5f)) << c_points[i];
        EXPECT_TRUE(Near(t.m_matrix.TransformVector(c_points[i]), t.TransformVector(c_points[i]), 1e-5f));
    }
    EXPECT_EQ(t.m_matrix[0].w, 0.0f);
    EXPECT_EQ(t.m_matrix[3].w, 1.0f);
}

TEST(mlTransformTest, SettersMarkTheMatrixOutOfDate)
{
    // Each entry changes the transform by a different route, including assignment and combining
    // into itself. A route that left the old matrix marked valid would make later batches use a
    // stale placement.
    const std::function<void(mlTransform&)> setters[] = {
        [](mlTransform& t) { t.SetRotation(ExactRotation(mlVectorZ, 0.5)); },
        [](mlTransform& t) {
            t.SetTranslation({1.0f, 2.0f, 3.0f});
        },
        [](mlTransform& t) { t.SetScale(3.0f); },
        [](mlTransform& t) {
            t.ApplyTranslation({1.0f, 0.0f, 0.0f});
        },
        [](mlTransform& t) { t.ApplyScale(0.5f); },
        [](mlTransform& t) { t.SetMatrix(mlMatrix3x4Identity); },
        [](mlTransform& t) { t.Invert(); },
        [](mlTransform& t) { t.TransformSelf(OtherPlacement()); },
        [](mlTransform& t) { t = OtherPlacement(); },
        [](mlTransform& t) { mlCombineTransform(t, t, OtherPlacement()); },
        [](mlTransform& t) { mlCombineTransformInverse(t, t, OtherPlacement()); },
    };
    for (size_t i = 0; i < std::size(setters); ++i)
    {
        mlTransform t = Placement();
        // The flag is raised first, so finding it down afterwards is the work of the setter.
        t.UpdateMatrixAlways();
        setters[i](t);
        EXPECT_FALSE(t.m_matrixValid) << "setter " << i;

        mlVector3D out;
        t.TransformPoints(&out, &c_points[3], 1);
        EXPECT_TRUE(t.m_matrixValid) << "setter " << i;
        EXPECT_TRUE(Near(out, t.TransformPoint(c_points[3]), 1e-5f)) << "setter " << i;

        // A valid matrix is used as it stands.
        t.m_matrix[3] = {100.0f, 100.0f, 100.0f};
        // The origin picks out row 3 alone, so a rebuild from rotation, translation and scale
        // would show as something other than 100.
        t.TransformPoints(&out, &c_points[0], 1);
        EXPECT_TRUE(Near(out, {100.0f, 100.0f, 100.0f}, 0.0f)) << "setter " << i;
    }

    mlTransform t = Placement();
    t.UpdateMatrixAlways();
    // Normalise is the exception: it leaves the flag up.
    t.Normalise();
    EXPECT_TRUE(t.m_matrixValid);
}

TEST(mlTransformTest, CopiesAndAssignment)
{
    mlTransform source = Placement();
    source.UpdateMatrixAlways();
    // Copy construction takes over matrix and flag. Assignment, below, takes rotation, translation
    // and scale but leaves the flag down, so the matrix is rebuilt at the next batch.
    const mlTransform copy = source;
    EXPECT_TRUE(copy.m_matrixValid);
    EXPECT_TRUE(RowsNear(copy.m_matrix, source.m_matrix, 4, 0.0f));

    mlTransform assigned;
    assigned = source;
    EXPECT_FALSE(assigned.m_matrixValid);
    EXPECT_TRUE(Near(assigned.GetRotation(), source.GetRotation(), 0.0f));
    EXPECT_TRUE(Near(assigned.GetTranslation(), source.GetTranslation(), 0.0f));
    EXPECT_EQ(assigned.GetScale(), source.GetScale());
}

TEST(mlTransformTest, InverseTransformsUndoForAnyPositiveScale)
{
    for (float scale : {1.0f, 2.0f, 0.25f, 1e-3f, 37.0f})
    {
        mlTransform t = Placement();
        t.SetScale(scale);
        for (const mlVector3D& p : c_points)
        {
            // Undoing divides by the scale, which magnifies the rounding left by the translation.
            // The allowance grows to match: 6e-5 at scale 1, about 0.02 at 1e-3.
            const float tolerance = 2e-5f * (1.0f + scale + 1.0f / scale);
            EXPECT_TRUE(Near(t.TransformPointInverse(t.TransformPoint(p)), p, tolerance))
                << scale << " " << p;
            EXPECT_TRUE(Near(t.TransformVectorInverse(t.TransformVector(p)), p, tolerance))
                << scale << " " << p;
            mlTransform inverse = t;
            inverse.Invert();
            EXPECT_TRUE(Near(inverse.TransformPoint(t.TransformPoint(p)), p, tolerance)) << scale << " " << p;
        }
    }
}

TEST(mlTransformTest, CompositionAppliesFirstThenSecond)
{
    const mlTransform first = Placement();
    const mlTransform second = OtherPlacement();
    mlTransform combined;
    mlCombineTransform(combined, first, second);
    // Three ways of writing over an input follow; each must read what it needs before storing, or
    // the result would mix old and new parts.
    mlTransform self = first;
    self.TransformSelf(second);
    mlTransform intoFirst = first;
    mlCombineTransform(intoFirst, intoFirst, second);
    mlTransform intoSecond = second;
    mlCombineTransform(intoSecond, first, intoSecond);
    mlTransform withInverse;
    mlCombineTransformInverse(withInverse, first, second);

    EXPECT_FLOAT_EQ(combined.GetScale(), 0.75f);
    for (const mlVector3D& p : c_points)
    {
        const mlVector3D expected = second.TransformPoint(first.TransformPoint(p));
        EXPECT_TRUE(Near(combined.TransformPoint(p), expected, 1e-5f)) << p;
        EXPECT_TRUE(Near(self.TransformPoint(p), expected, 1e-5f)) << p;
        EXPECT_TRUE(Near(intoFirst.TransformPoint(p), expected, 1e-5f)) << p;
        EXPECT_TRUE(Near(intoSecond.TransformPoint(p), expected, 1e-5f)) << p;
        EXPECT_TRUE(
            Near(withInverse.TransformPoint(p), second.TransformPointInverse(first.TransformPoint(p)), 1e-4f))
            << p;
    }
    // The other order is a different placement.
    mlTransform reversed;
    mlCombineTransform(reversed, second, first);
    EXPECT_FALSE(Near(reversed.TransformPoint(c_points[3]), combined.TransformPoint(c_points[3]), 0.1f));
}

TEST(mlTransformTest, SetMatrixRecoversThePlacement)
{
    mlTransform t = Placement();
    t.UpdateMatrixAlways();
    mlTransform recovered;
    // The rows are 1.5 long, so SetMatrix has to divide the scale out to find the rotation. The
    // translation is row 3 as it stands, hence its zero tolerance.
    recovered.SetMatrix(t.m_matrix);
    EXPECT_FALSE(recovered.m_matrixValid);
    EXPECT_TRUE(SameRotation(recovered.GetRotation(), t.GetRotation(), 1e-5f));
    EXPECT_TRUE(Near(recovered.GetTranslation(), t.GetTranslation(), 0.0f));
    EXPECT_FLOAT_EQ(recovered.GetScale(), t.GetScale());
}

TEST(mlTransformTest, NoNaNOrInfinityFromFiniteInput)
{
    // A zero scale has no inverse; the results need only be finite, and no particular value is
    // promised.
    mlTransform flat(mlQuaternion(mlAxis_X, 0.5f), {1.0f, 2.0f, 3.0f}, 0.0f);
    EXPECT_TRUE(AllFinite(flat.TransformPointInverse({4.0f, 5.0f, 6.0f})));
    EXPECT_TRUE(AllFinite(flat.TransformVectorInverse({4.0f, 5.0f, 6.0f})));
    flat.Invert();
    EXPECT_TRUE(std::isfinite(flat.GetScale()));
    EXPECT_TRUE(AllFinite(flat.TransformPoint({4.0f, 5.0f, 6.0f})));

    mlTransform huge(mlQuaternion(mlAxis_Y, 1.0f), {FLT_MAX, -FLT_MAX, FLT_MAX}, FLT_MAX);
    const mlVector3D edge(FLT_MAX, FLT_MAX, -FLT_MAX);
    EXPECT_TRUE(AllFinite(huge.TransformPoint(edge)));
    mlVector3D out;
    huge.TransformPoints(&out, &edge, 1);
    EXPECT_TRUE(AllFinite(out));
    EXPECT_TRUE(AllFinite(huge.TransformPointInverse(edge)));
    huge.TransformSelf(huge);
    EXPECT_TRUE(AllFinite(huge.GetTranslation()));
    EXPECT_TRUE(std::isfinite(huge.GetScale()));
    // Overflow of the scale stops at FLT_MAX instead of becoming infinity.
    huge.ApplyScale(FLT_MAX);
    EXPECT_EQ(huge.GetScale(), FLT_MAX);
}

} // namespace
