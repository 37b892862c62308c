/*
 * Tests the sphere and cylinder models, the path that carries a model through successive
 * transforms, and the "CollModel" block that models are stored in. A path keeps a pointer to its
 * source model and two placed copies of it, T0 for the previous transform and T1 for the latest,
 * so the tests declare each source before the path and it outlives the path. The block tests use
 * WriteBlock, which puts a marker value after the block; reading that marker back correctly shows
 * that the reader stopped exactly at the block's end.
 */
#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionModelCylinder.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

void ExpectVector(const mlVector3D& actual, const mlVector3D& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

mlMatrix3x4 Translation(float x, float y, float z)
{
    mlMatrix3x4 matrix = mlMatrix3x4Identity;
    // The last row holds the position; the identity in the other rows leaves directions alone.
    matrix.m_row[3] = mlVector3D(x, y, z);
    return matrix;
}

} // namespace

TEST(plCollisionModelSphereTest, SegmentQueries)
{
    const plCollisionModelSphere sphere(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    // Entry and exit are fractions of the segment and may lie outside 0 to 1 when an end is inside
    // the sphere.
    struct Case
    {
        const char* name;
        mlVector3D start;
        mlVector3D end;
        bool hit;
        float entry;
        float exit;
    };
    // "Through" covers 4 units and meets the sphere at x = -1 after 1 of them, hence 0.25. "Ends
    // just inside" is 1.1 long, enters after 1 unit and would leave after 3. A segment of no
    // length has no direction to divide by, so it is answered as a point: both parameters are 0
    // inside, and outside is a miss.
    const Case cases[] = {
        {"through", mlVector3D(-2.0f, 0.0f, 0.0f), mlVector3D(2.0f, 0.0f, 0.0f), true, 0.25f, 0.75f},
        {"ends just inside", mlVector3D(-2.0f, 0.0f, 0.0f), mlVector3D(-0.9f, 0.0f, 0.0f), true, 1.0f / 1.1f,
         3.0f / 1.1f},
        {"starts inside", mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(2.0f, 0.0f, 0.0f), true, -0.5f, 0.5f},
        {"misses beside", mlVector3D(-2.0f, 1.5f, 0.0f), mlVector3D(2.0f, 1.5f, 0.0f), false, 0.0f, 0.0f},
        {"stops short", mlVector3D(-3.0f, 0.0f, 0.0f), mlVector3D(-2.0f, 0.0f, 0.0f), false, 0.0f, 0.0f},
        {"starts beyond", mlVector3D(2.0f, 0.0f, 0.0f), mlVector3D(3.0f, 0.0f, 0.0f), false, 0.0f, 0.0f},
        {"degenerate inside", mlVector3D(0.5f, 0.0f, 0.0f), mlVector3D(0.5f, 0.0f, 0.0f), true, 0.0f, 0.0f},
        {"degenerate just outside", mlVector3D(1.001f, 0.0f, 0.0f), mlVector3D(1.001f, 0.0f, 0.0f), false,
         0.0f, 0.0f},
        {"very short, just outside", mlVector3D(1.001f, 0.0f, 0.0f), mlVector3D(1.0009f, 0.0f, 0.0f), false,
         0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No row expects a 7, so a field left unwritten by a hit is noticed.
        plLineIntersectionResult result = {7, 7, 7.0f, 7.0f};
        ASSERT_EQ(sphere.GetLineIntersection(result, c.start, c.end), c.hit);
        if (c.hit)
        {
            // A sphere has no planes to name, so the features are -1.
            EXPECT_EQ(result.m_entryFeature, -1);
            EXPECT_EQ(result.m_exitFeature, -1);
            EXPECT_NEAR(result.m_entryParameter, c.entry, 1e-5f);
            EXPECT_NEAR(result.m_exitParameter, c.exit, 1e-5f);
        }
    }
}

TEST(plCollisionModelSphereTest, PointInModelAllowsATenthOfAPercentOnTheSquaredRadius)
{
    const plCollisionModelSphere sphere(mlVector3D(1.0f, 0.0f, 0.0f), 2.0f);
    EXPECT_TRUE(sphere.IsPointInModel(mlVector3D(3.0f, 0.0f, 0.0f)));
    // The margin is on the squared distance: 1.0004 squared is about 1.0008, within the allowed
    // 1.001, while 1.0006 squared is about 1.0012 and falls outside.
    EXPECT_TRUE(sphere.IsPointInModel(mlVector3D(1.0f + 2.0f * 1.0004f, 0.0f, 0.0f)));
    EXPECT_FALSE(sphere.IsPointInModel(mlVector3D(1.0f + 2.0f * 1.0006f, 0.0f, 0.0f)));
}

TEST(plCollisionModelSphereTest, CopiesSizesAndTransforms)
{
    plCollisionModelSphere sphere;
    // The empty braces zero the fields that are not set below; a sphere needs only the centre and
    // radius.
    plCollisionModelInitialiseData data = {};
    data.m_center = mlVector3D(1.0f, 2.0f, 3.0f);
    data.m_radius = 0.5f;
    sphere.Initialise(data);
    EXPECT_EQ(sphere.GetType(), plCollisionModel::plCollisionModelType_Sphere);
    EXPECT_EQ(sphere.GetPointCount(), 1);
    ExpectVector(sphere.GetPoint(0), mlVector3D(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(sphere.GetPlaneCount(), 0);
    EXPECT_EQ(sphere.GetEdgeCount(), 0);

    std::unique_ptr<plCollisionModel> copy(sphere.CreateCopy());
    EXPECT_EQ(copy->GetType(), plCollisionModel::plCollisionModelType_Sphere);
    EXPECT_EQ(copy->GetRadius(), 0.5f);
    copy->CopySize(&sphere, 3.0f);
    EXPECT_EQ(copy->GetRadius(), 1.5f);
    ExpectVector(copy->GetCenter(), mlVector3D(1.0f, 2.0f, 3.0f));

    // A turn by a quarter about z, then a move: the centre follows, the radius does not scale.
    mlMatrix3x4 matrix = Translation(10.0f, 0.0f, 0.0f);
    // SetRotation leaves the position row as it was, so the move by 10 survives. The centre (1, 2,
    // 3) turns to (-2, 1, 3) and then moves to (8, 1, 3).
    matrix.SetRotation(mlQuaternion(mlVectorZ, c_mlHalfPi));
    copy->TransformFrom(matrix, sphere);
    ExpectVector(copy->GetCenter(), mlVector3D(8.0f, 1.0f, 3.0f), 1e-3f);
    // The copy had a radius of 1.5 before; TransformFrom takes the size from the source again.
    EXPECT_EQ(copy->GetRadius(), 0.5f);

    const mlTransform transform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 1.0f), 2.0f);
    // The centre is scaled first and moved afterwards: (8, 1, 3) * 2 + (0, 0, 1) = (16, 2, 7). The
    // error of the earlier turn doubles with it, hence the wider tolerance.
    copy->TransformCoordinates(transform);
    ExpectVector(copy->GetCenter(), mlVector3D(16.0f, 2.0f, 7.0f), 2e-3f);
    EXPECT_EQ(copy->GetRadius(), 0.5f);
}

TEST(plCollisionModelCylinderTest, LowestPoint)
{
    // The last argument is half the height, so the caps lie at z = 0 and z = 2.
    const plCollisionModelCylinder cylinder(mlVector3D(0.0f, 0.0f, 1.0f), mlVectorZ, 0.5f, 1.0f);
    struct Case
    {
        const char* name;
        mlVector3D direction;
        mlVector3D point;
    };
    // The lowest point is the one furthest along the given direction, whose length does not
    // matter. In the last row the direction is at right angles to the axis, so both caps are
    // equally far, and the upper one, at z = 2, is taken.
    const Case cases[] = {
        {"down the axis: the cap's centre", mlVector3D(0.0f, 0.0f, -1.0f), mlVector3D(0.0f, 0.0f, 0.0f)},
        {"up the axis", mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(0.0f, 0.0f, 2.0f)},
        {"down and sideways", mlVector3D(1.0f, 0.0f, -1.0f), mlVector3D(0.5f, 0.0f, 0.0f)},
        {"sideways", mlVector3D(0.0f, -2.0f, 0.0f), mlVector3D(0.0f, -0.5f, 2.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectVector(cylinder.GetLowestPoint(c.direction), c.point);
    }
}

TEST(plCollisionModelCylinderTest, SegmentQueriesUseTheBoundingSphere)
{
    const plCollisionModelCylinder cylinder(mlVector3D(0.0f, 0.0f, 0.0f), mlVectorZ, 0.6f, 0.8f);
    EXPECT_EQ(cylinder.GetType(), plCollisionModel::plCollisionModelType_Cylinder);
    // The bounding sphere passes through the rims: 0.6 squared plus 0.8 squared is 1.
    EXPECT_FLOAT_EQ(cylinder.GetRadius(), 1.0f);
    plLineIntersectionResult result;
    ASSERT_TRUE(
        cylinder.GetLineIntersection(result, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 4.0f)));
    // From the centre, 1 unit of the 4 leads out of the sphere, hence 0.25. Measured to the cap at
    // 0.8 it would be 0.2.
    EXPECT_FLOAT_EQ(result.m_entryParameter, -0.25f);
    EXPECT_FLOAT_EQ(result.m_exitParameter, 0.25f);
    EXPECT_FALSE(
        cylinder.GetLineIntersection(result, mlVector3D(1.01f, 0.0f, 0.0f), mlVector3D(1.01f, 0.0f, 0.0f)));
    // This point lies outside the cylinder's own radius of 0.6 but inside the bounding sphere, and
    // so counts as a hit.
    EXPECT_TRUE(
        cylinder.GetLineIntersection(result, mlVector3D(0.9f, 0.0f, 0.0f), mlVector3D(0.9f, 0.0f, 0.0f)));
}

TEST(plCollisionModelPathTest, RollsItsTwoCopiesWithEachTransform)
{
    const plCollisionModelSphere source(mlVector3D(0.0f, 0.0f, 1.0f), 0.5f);
    plCollisionModelPath path(&source);
    EXPECT_EQ(path.GetSourceModel(), &source);
    EXPECT_EQ(path.GetCacheSet(), nullptr); // no collision scene is started
    ExpectVector(path.GetModelT0()->GetCenter(), mlVector3D(0.0f, 0.0f, 1.0f));

    path.SetCurrentTransform(Translation(1.0f, 0.0f, 0.0f));
    // The first call places only T1, while T0 takes over the earlier position. It takes a second
    // call with the same transform to bring both copies to the same place.
    path.SetCurrentTransform(Translation(1.0f, 0.0f, 0.0f));
    ExpectVector(path.GetModelT0()->GetCenter(), mlVector3D(1.0f, 0.0f, 1.0f));
    ExpectVector(path.GetModelT1()->GetCenter(), mlVector3D(1.0f, 0.0f, 1.0f));

    // The two copies swap roles and the older one is placed anew, so a pointer taken from
    // GetModelT0 refers to T1 after the next SetCurrentTransform.
    const plCollisionModel* recycled = path.GetModelT0();
    path.SetCurrentTransform(Translation(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(path.GetModelT1(), recycled);
    ExpectVector(path.GetModelT0()->GetCenter(), mlVector3D(1.0f, 0.0f, 1.0f));
    ExpectVector(path.GetModelT1()->GetCenter(), mlVector3D(3.0f, 0.0f, 1.0f));

    // Only the latest copy moves; T0 keeps the start of the motion.
    path.TranslateModelT1(mlVector3D(0.0f, 2.0f, 0.0f));
    ExpectVector(path.GetModelT1()->GetCenter(), mlVector3D(3.0f, 2.0f, 1.0f));
    ExpectVector(path.GetModelT0()->GetCenter(), mlVector3D(1.0f, 0.0f, 1.0f));
}

TEST(plCollisionModelPathTest, NewSourceKeepsCopiesOfTheSameKindAndReplacesOthers)
{
    const plCollisionModelSphere first(mlVector3DZero, 0.5f);
    const plCollisionModelSphere second(mlVector3D(0.0f, 1.0f, 0.0f), 2.0f);
    const plCollisionModelCylinder cylinder(mlVector3DZero, mlVectorZ, 1.0f, 1.0f);
    plCollisionModelPath path(&first);
    path.SetCurrentTransform(Translation(5.0f, 0.0f, 0.0f));

    const plCollisionModel* t1 = path.GetModelT1();
    // The kind is the same, so the existing copies are kept and take the new source's size. T0
    // then stands at the new source's own centre.
    path.SetSourceModel(&second);
    EXPECT_EQ(path.GetModelT1(), t1);
    EXPECT_EQ(path.GetModelT1()->GetRadius(), 2.0f);
    ExpectVector(path.GetModelT0()->GetCenter(), mlVector3D(0.0f, 1.0f, 0.0f));

    // A sphere object cannot become a cylinder, so new copies are needed, and t1 no longer refers
    // to one of the path's models.
    path.Initialise(&cylinder);
    EXPECT_EQ(path.GetSourceModel(), &cylinder);
    EXPECT_EQ(path.GetModelT0()->GetType(), plCollisionModel::plCollisionModelType_Cylinder);
    EXPECT_EQ(path.GetModelT1()->GetType(), plCollisionModel::plCollisionModelType_Cylinder);
}

namespace
{

// "CollModel" blocks written by the model, or by hand with a given version.
int WriteBlock(char (&buffer)[512], plCollisionModel* model, int version)
{
    // The buffer is passed as a reference to an array, so sizeof gives its 512 bytes and not the
    // size of a pointer.
    hrBinaryMemoryOutputStream stream(buffer, sizeof(buffer));
    hrSerialiser serialiser(&stream);
    if (model != nullptr)
    {
        // The model writes its own version here; the version argument counts only for the block
        // written by hand.
        model->Serialise(serialiser);
    }
    else
    {
        serialiser.BeginBlock("CollModel");
        serialiser.Serialise(version);
        float values[6] = {9.0f, 9.0f, 9.0f, 9.0f, 0.0f, 0.0f};
        for (float& value : values)
        {
            serialiser.Serialise(value);
        }
        serialiser.EndBlock();
    }
    // This marker follows the block, so a reader that takes too few or too many bytes gets a wrong
    // value for it.
    int after = 1234;
    serialiser.Serialise(after);
    return stream.Tell();
}

} // namespace

TEST(plCollisionModelTest, CollModelBlockRoundTrip)
{
    plCollisionModelSphere written(mlVector3D(1.0f, 2.0f, 3.0f), 4.0f);
    char buffer[512];
    const int size = WriteBlock(buffer, &written, 0);
    char byHand[512];
    // Equal sizes show that a sphere writes just as much as the layout made by hand: a version and
    // six floats.
    EXPECT_EQ(size, WriteBlock(byHand, nullptr, 1));

    hrBinaryMemoryInputStream stream(buffer, size);
    hrSerialiser serialiser(&stream);
    plCollisionModelSphere read;
    read.Serialise(serialiser);
    int after = 0;
    serialiser.Serialise(after);
    EXPECT_TRUE(serialiser.Good());
    EXPECT_EQ(after, 1234);
    ExpectVector(read.GetCenter(), mlVector3D(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(read.GetRadius(), 4.0f);
}

TEST(plCollisionModelTest, CollModelBlockLayout)
{
    // Version, centre x, y, z, radius, then the rebound and friction placeholders.
    char buffer[512];
    const int size = WriteBlock(buffer, nullptr, 1);
    hrBinaryMemoryInputStream stream(buffer, size);
    hrSerialiser serialiser(&stream);
    plCollisionModelSphere read;
    read.Serialise(serialiser);
    EXPECT_TRUE(serialiser.Good());
    // All six floats are 9, so this shows that centre and radius are read from the block, but not
    // the order of the values among themselves.
    ExpectVector(read.GetCenter(), mlVector3D(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(read.GetRadius(), 9.0f);
}

TEST(plCollisionModelTest, CollModelBlockOfAnotherVersionIsPassedOver)
{
    char buffer[512];
    const int size = WriteBlock(buffer, nullptr, 2);
    hrBinaryMemoryInputStream stream(buffer, size);
    hrSerialiser serialiser(&stream);
    plCollisionModelSphere read(mlVector3D(1.0f, 1.0f, 1.0f), 0.5f);
    // For version 2 the sphere keeps the values it was built with, and the rest of the block is
    // skipped without an error, so the marker can still be read.
    read.Serialise(serialiser);
    int after = 0;
    serialiser.Serialise(after);
    EXPECT_TRUE(serialiser.Good());
    EXPECT_EQ(after, 1234);
    ExpectVector(read.GetCenter(), mlVector3D(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(read.GetRadius(), 0.5f);
}
