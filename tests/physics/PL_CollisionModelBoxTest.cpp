/*
 * Exercises the box collision model: corners, planes and edges, segment and point queries,
 * placement, resizing, cache matrices, plane tests and the serialised block. Planes 0 to 2 face
 * along the box's own x, y and z axes and planes 3 to 5 face the opposite way, while a set bit n
 * in a corner index means the low side of axis n. ExpectConsistent checks this numbering against
 * the geometry and is called again after boxes are placed, moved or resized, because corners,
 * planes and edge normals have to change together. Placement supplies exact matrices, so that
 * tight tolerances can be used on the results.
 */
#include "physics/PL_CollisionModelBox.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace
{

// Compares component by component. A tolerance of 0 demands exact equality, which the edge table
// test relies on.
void ExpectVector(const mlVector3D& actual, const mlVector3D& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A turn about the axis, then a move.
mlMatrix3x4 Placement(const mlVector3D& axis, float angle, const mlVector3D& position)
{
    mlMatrix3x4 matrix = mlMatrix3x4Identity;
    // Built exactly: the maths library's quaternions use the fast trigonometry.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const mlVector3D u = axis;
    auto row = [&](const mlVector3D& v)
    {
        // v turned about the unit axis (Rodrigues).
        return v * c + mlVectorCross(u, v) * s + u * ((u * v) * (1.0f - c));
    };
    // The rows hold where each local axis ends up, and the last row holds the move. A quarter turn
    // about z gives about (0, 1, 0) for the first row and (-1, 0, 0) for the second.
    matrix.m_row[0] = row(mlVectorX);
    matrix.m_row[1] = row(mlVectorY);
    matrix.m_row[2] = row(mlVectorZ);
    matrix.m_row[3] = position;
    return matrix;
}

// Every corner lies on the three planes of its faces and inside the other three; every edge normal is a
// unit vector at right angles to its edge, pointing inside.
void ExpectConsistent(const plCollisionModelBox& box)
{
    for (int i = 0; i < 8; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            // Corner 5 is binary 101, so it is low in x and z and high in y: it must lie on planes
            // 3, 1 and 5 and behind planes 0, 4 and 2.
            const bool low = (i & (1 << axis)) != 0;
            EXPECT_NEAR(box.GetPlaneDistance(low ? axis + 3 : axis, box.GetPoint(i)), 0.0f, 1e-4f);
            // Distances are negative on the inner side. The comparison is strict, so a box with no
            // thickness along an axis would fail here.
            EXPECT_LT(box.GetPlaneDistance(low ? axis : axis + 3, box.GetPoint(i)), 0.0f);
        }
    }
    for (int e = 0; e < 12; ++e)
    {
        const mlVector3D& a = box.GetPoint(box.GetEdgePointIndexA(e));
        const mlVector3D& b = box.GetPoint(box.GetEdgePointIndexB(e));
        // Taken by value, because GetEdgeNormal answers through shared storage that its next call
        // overwrites.
        const mlVector3D normal = box.GetEdgeNormal(e);
        EXPECT_NEAR(normal * (b - a), 0.0f, 1e-4f);
        EXPECT_NEAR(normal.Magnitude(), 1.0f, 1e-3f);
        // Starting from the middle of the edge, a step of 0.01 goes well past the rounding error
        // of the planes. The box must be thicker than that step for the check to mean anything.
        EXPECT_TRUE(box.IsPointInModel((a + b) * 0.5f + normal * 0.01f));
    }
}

} // namespace

TEST(plCollisionModelBoxTest, BuiltFromTwoCorners)
{
    const plCollisionModelBox box(mlVector3D(-1.0f, -2.0f, -3.0f), mlVector3D(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.GetType(), plCollisionModel::plCollisionModelType_Box);
    ExpectVector(box.GetCenter(), mlVector3DZero);
    ExpectVector(box.GetRadii(), mlVector3D(1.0f, 2.0f, 3.0f));
    ExpectVector(box.GetooRadii(), mlVector3D(1.0f, 0.5f, 1.0f / 3.0f));
    // The radius is that of the sphere through the corners: 1 + 4 + 9 = 14 under the root.
    EXPECT_FLOAT_EQ(box.GetRadius(), std::sqrt(14.0f));
    ExpectVector(box.GetPoint(0), mlVector3D(1.0f, 2.0f, 3.0f));
    ExpectVector(box.GetPoint(7), mlVector3D(-1.0f, -2.0f, -3.0f));
    ExpectVector(box.GetPoint(1), mlVector3D(-1.0f, 2.0f, 3.0f));
    ExpectVector(box.GetPoint(6), mlVector3D(1.0f, -2.0f, -3.0f));
    EXPECT_EQ(box.GetPlane(2).m_distance, 3.0f);
    ExpectVector(box.GetPlane(4).m_normal, mlVector3D(0.0f, -1.0f, 0.0f));
    // A plane's distance is its normal times a point on it, so the face at y = -2 with normal (0,
    // -1, 0) has distance +2.
    EXPECT_EQ(box.GetPlane(4).m_distance, 2.0f);
    ExpectConsistent(box);

    mlVector3D minCorner;
    mlVector3D maxCorner;
    box.GetMinMaxCorners(minCorner, maxCorner);
    ExpectVector(minCorner, mlVector3D(-1.0f, -2.0f, -3.0f));
    ExpectVector(maxCorner, mlVector3D(1.0f, 2.0f, 3.0f));

    // A box built without arguments has half extents of 1 while its radius stays 0; the radius is
    // not derived from the extents at that point.
    const plCollisionModelBox unit;
    ExpectVector(unit.GetRadii(), mlVector3D(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(unit.GetRadius(), 0.0f);
}

TEST(plCollisionModelBoxTest, EdgeTables)
{
    const plCollisionModelBox box(mlVector3D(-1.0f, -1.0f, -1.0f), mlVector3D(1.0f, 1.0f, 1.0f));
    // Edge 0 lies where the high y and high z faces meet, so its inward normal points equally
    // towards -y and -z. With zero tolerance the component has to be exactly the float 0.7071,
    // which is why the unit length check in ExpectConsistent allows 1e-3.
    ExpectVector(box.GetEdgeNormal(0), mlVector3D(0.0f, -0.7071f, -0.7071f), 0.0f);
    // The answer is shared: the next call overwrites it.
    const mlVector3D& shared = box.GetEdgeNormal(11);
    ExpectVector(shared, mlVector3D(0.0f, 0.7071f, 0.7071f), 0.0f);
    EXPECT_EQ(box.GetEdgeCount(), 12);
    // The static accessors need no box, since the corner numbering is the same for all boxes.
    // Corners 3 and 7 differ in bit 2, so edge 7 runs along z.
    EXPECT_EQ(plCollisionModelBox::GetStaticEdgePointIndexA(7), 3);
    EXPECT_EQ(plCollisionModelBox::GetStaticEdgePointIndexB(7), 7);
    // Each edge joins corners that differ in one axis.
    for (int e = 0; e < 12; ++e)
    {
        // The exclusive or leaves one bit for each axis in which the two corners differ, so 1, 2
        // or 4 means exactly one axis.
        const int differ = box.GetEdgePointIndexA(e) ^ box.GetEdgePointIndexB(e);
        EXPECT_TRUE(differ == 1 || differ == 2 || differ == 4) << e;
    }
}

TEST(plCollisionModelBoxTest, SegmentQueries)
{
    const plCollisionModelBox box(mlVector3D(-1.0f, -1.0f, -1.0f), mlVector3D(1.0f, 1.0f, 1.0f));
    // Entry and exit are fractions of the segment, 0 at its start and 1 at its end. They are not
    // clamped: a segment that starts inside has a negative entry, and one that ends inside has an
    // exit above 1.
    struct Case
    {
        const char* name;
        mlVector3D start;
        mlVector3D end;
        bool hit;
        int entryPlane;
        int exitPlane;
        float entry;
        float exit;
    };
    // The first row runs from x = -5 to 5 and meets the -x face, plane 3, after 4 of 10 units,
    // hence 0.4. "Ends inside" covers 3 units: it enters at z = -1 after 2 of them, and would
    // leave at z = 1 after 4, giving 2/3 and 4/3. "Misses a corner" reaches the x range only at
    // 2/3, when it has already left the y range at 1/3.
    const Case cases[] = {
        {"through along x", mlVector3D(-5.0f, 0.0f, 0.0f), mlVector3D(5.0f, 0.0f, 0.0f), true, 3, 0, 0.4f,
         0.6f},
        {"through against y", mlVector3D(0.5f, 3.0f, 0.0f), mlVector3D(0.5f, -1.0f, 0.0f), true, 1, 4, 0.5f,
         1.0f},
        {"starts inside", mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 2.0f), true, 5, 2, -0.5f,
         0.5f},
        {"ends inside", mlVector3D(0.0f, 0.0f, -3.0f), mlVector3D(0.0f, 0.0f, 0.0f), true, 5, 2, 2.0f / 3.0f,
         4.0f / 3.0f},
        {"stops short", mlVector3D(-5.0f, 0.0f, 0.0f), mlVector3D(-2.0f, 0.0f, 0.0f), false, 0, 0, 0.0f,
         0.0f},
        {"both beyond one face", mlVector3D(2.0f, -5.0f, 0.0f), mlVector3D(2.0f, 5.0f, 0.0f), false, 0, 0,
         0.0f, 0.0f},
        {"misses a corner", mlVector3D(-3.0f, 0.0f, 0.0f), mlVector3D(0.0f, 3.0f, 0.0f), false, 0, 0, 0.0f,
         0.0f},
        {"in through an edge, out through a face", mlVector3D(-3.0f, 2.0f, 0.0f),
         mlVector3D(3.0f, -1.0f, 0.0f), false, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No row expects a 9, so a field that a hit leaves unwritten is noticed. After a miss the
        // contents are not examined.
        plLineIntersectionResult result = {9, 9, 9.0f, 9.0f};
        ASSERT_EQ(box.GetLineIntersection(result, c.start, c.end), c.hit);
        if (c.hit)
        {
            EXPECT_EQ(result.m_entryFeature, c.entryPlane);
            EXPECT_EQ(result.m_exitFeature, c.exitPlane);
            EXPECT_NEAR(result.m_entryParameter, c.entry, 1e-5f);
            EXPECT_NEAR(result.m_exitParameter, c.exit, 1e-5f);
        }
    }
    // The surface belongs to the box: a point exactly on a corner is inside.
    EXPECT_TRUE(box.IsPointInModel(mlVector3D(1.0f, 1.0f, 1.0f)));
    EXPECT_FALSE(box.IsPointInModel(mlVector3D(1.0f, 1.001f, 1.0f)));
}

TEST(plCollisionModelBoxTest, PlacedTurnedAndMoved)
{
    const plCollisionModelBox source(mlVector3D(-1.0f, -2.0f, -3.0f), mlVector3D(1.0f, 2.0f, 3.0f));
    // CreateCopy hands the new model to the caller, so the unique_ptr deletes it, through the base
    // class.
    std::unique_ptr<plCollisionModel> copy(source.CreateCopy());
    EXPECT_EQ(copy->GetType(), plCollisionModel::plCollisionModelType_Box);
    EXPECT_FLOAT_EQ(copy->GetRadius(), std::sqrt(14.0f));

    // A quarter turn about z: the box's x axis becomes world y.
    plCollisionModelBox& box = static_cast<plCollisionModelBox&>(*copy);
    box.TransformFrom(Placement(mlVectorZ, c_mlHalfPi, mlVector3D(10.0f, 0.0f, 0.0f)), source);
    ExpectVector(box.GetCenter(), mlVector3D(10.0f, 0.0f, 0.0f));
    ExpectVector(box.GetPlane(0).m_normal, mlVector3D(0.0f, 1.0f, 0.0f), 1e-5f);
    // Corner (1, 2, 3) turns to (-2, 1, 3) and then moves by 10 along x.
    ExpectVector(box.GetPoint(0), mlVector3D(8.0f, 1.0f, 3.0f), 1e-4f);
    EXPECT_NEAR(box.GetPlane(3).m_distance, 1.0f, 1e-4f); // the −y face lies at y = −1
    EXPECT_FLOAT_EQ(box.GetRadius(), std::sqrt(14.0f));
    ExpectVector(box.GetRadii(), mlVector3D(1.0f, 2.0f, 3.0f));
    ExpectConsistent(box);

    // Turned by 30° about x, then moved: corners and planes move together.
    box.TransformFrom(Placement(mlVectorX, c_mlPi / 6.0f, mlVector3D(1.0f, 2.0f, 3.0f)), source);
    ExpectConsistent(box);
    box.Translate(mlVector3D(0.0f, -4.0f, 0.5f));
    ExpectConsistent(box);
    // The source is centred on the origin, so the centre is the sum of the two moves, (1, 2, 3) +
    // (0, -4, 0.5). Nothing remains of the earlier placement at x = 10, because TransformFrom
    // starts from the source each time, whereas Translate adds to the present position.
    ExpectVector(box.GetCenter(), mlVector3D(1.0f, -2.0f, 3.5f), 1e-5f);
    EXPECT_TRUE(box.IsPointInModel(box.GetCenter()));

    // The four lowest corners of the turned box.
    float highestOfLow = -1e9f;
    float lowestOfHigh = 1e9f;
    for (int i = 0; i < 4; ++i)
    {
        // Index i stands for the pair of opposite corners i and 7 - i, and the lower of the two in
        // z is returned. The pairs 0/7, 1/6, 2/5 and 3/4 cover all eight corners.
        const mlVector3D& low = box.GetLowestFourPoints(i);
        highestOfLow = std::max(highestOfLow, low.z);
        // The result refers to one of the box's own corners, so comparing addresses tells which of
        // the pair was chosen and leaves the other for comparison.
        const mlVector3D& other = &low == &box.GetPoint(i) ? box.GetPoint(7 - i) : box.GetPoint(i);
        lowestOfHigh = std::min(lowestOfHigh, other.z);
        EXPECT_LE(low.z, other.z);
    }
    // Opposite corners lie equally far above and below the centre, so the lower ones of all pairs
    // are together the lowest four. The small margin is for rounding.
    EXPECT_LE(highestOfLow, lowestOfHigh + 1e-5f);
    // On equal height the opposite corner is taken.
    const plCollisionModelBox flat(mlVector3D(-1.0f, -1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(&flat.GetLowestFourPoints(1), &flat.GetPoint(6));
}

TEST(plCollisionModelBoxTest, SizesCentresAndCoordinates)
{
    plCollisionModelBox box(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(2.0f, 2.0f, 2.0f));
    // Resizing keeps the centre at (1, 1, 1), so corner 0 goes to (2, 3, 3) and the radius becomes
    // the root of 1 + 4 + 4.
    box.SetRadii(mlVector3D(1.0f, 2.0f, 2.0f));
    EXPECT_FLOAT_EQ(box.GetRadius(), 3.0f);
    ExpectVector(box.GetPoint(0), mlVector3D(2.0f, 3.0f, 3.0f));
    ExpectVector(box.GetPoint(7), mlVector3D(0.0f, -1.0f, -1.0f));
    // For a box this sets all three half extents to the value, which makes it a cube.
    box.SetRadius(0.5f);
    ExpectVector(box.GetRadii(), mlVector3D(0.5f, 0.5f, 0.5f));
    box.SetCenter(mlVector3D(5.0f, 0.0f, 0.0f));
    ExpectVector(box.GetPoint(7), mlVector3D(4.5f, -0.5f, -0.5f));
    EXPECT_FLOAT_EQ(box.GetPlane(0).m_distance, 5.5f);
    ExpectConsistent(box);

    // An eighth of a turn about z: the bounding box along the present axes grows by √2 in x and y (to the
    // precision of the maths library's fast trigonometry).
    const mlTransform turn(mlQuaternion(mlVectorZ, c_mlPi / 4.0f), mlVector3DZero, 1.0f);
    // The box does not turn with the coordinates; it is refitted around the turned shape. Each of
    // x and y gets 0.5 * 0.7071 from both old axes, which makes 0.7071, while z keeps 0.5. The
    // centre's 5 along x splits into 3.5355 along x and y.
    box.TransformCoordinates(turn);
    ExpectVector(box.GetRadii(), mlVector3D(0.7071068f, 0.7071068f, 0.5f), 1e-3f);
    ExpectVector(box.GetCenter(), mlVector3D(3.5355339f, 3.5355339f, 0.0f), 1e-3f);

    plCollisionModelBox sized;
    // The scale is applied to the other box's corners, so its centre is scaled as well: 3.5355
    // becomes about 7.071.
    sized.CopySize(&box, 2.0f);
    mlVector3D minCorner;
    mlVector3D maxCorner;
    box.GetMinMaxCorners(minCorner, maxCorner);
    ExpectVector(sized.GetPoint(0), maxCorner * 2.0f, 1e-4f);
    ExpectVector(sized.GetPoint(7), minCorner * 2.0f, 1e-4f);
    const plCollisionModelBox other(mlVector3D(-1.0f, -1.0f, -1.0f), mlVector3D(1.0f, 1.0f, 1.0f));
    sized.CopySize(&other, 0.5f);
    ExpectVector(sized.GetRadii(), mlVector3D(0.5f, 0.5f, 0.5f));
}

TEST(plCollisionModelBoxTest, CacheMatricesSeeTheOtherBoxInUnitCoordinates)
{
    const plCollisionModelBox viewer(mlVector3D(-1.0f, -2.0f, -4.0f), mlVector3D(1.0f, 2.0f, 4.0f));
    const plCollisionModelBox source(mlVector3D(-0.5f, -0.5f, -0.5f), mlVector3D(0.5f, 0.5f, 0.5f));
    plCollisionModelBox seen;
    seen.TransformFrom(Placement(mlVectorZ, c_mlHalfPi, mlVector3D(1.0f, -2.0f, 2.0f)), source);

    mlMatrix3x4 matrix = mlMatrix3x4Identity;
    // The seen centre (1, -2, 2) is divided by the viewer's half extents (1, 2, 4), giving (1, -1,
    // 0.5). In these units the viewer reaches from -1 to 1 on each axis.
    viewer.GetCacheMatrixTonly(matrix, seen);
    ExpectVector(matrix.m_row[3], mlVector3D(1.0f, -1.0f, 0.5f));
    ExpectVector(matrix.m_row[0], mlVectorX); // untouched
    viewer.GetCacheMatrix(matrix, seen);
    ExpectVector(matrix.m_row[3], mlVector3D(1.0f, -1.0f, 0.5f));
    // The seen box's x axis is world y: half extent 0.5 over the viewer's 2.
    ExpectVector(matrix.m_row[0], mlVector3D(0.0f, 0.25f, 0.0f), 1e-5f);
    // The seen box's y axis is world -x, so its half extent of 0.5 is divided by the viewer's 1
    // and comes out negative. Along z it is 0.5 over 4.
    ExpectVector(matrix.m_row[1], mlVector3D(-0.5f, 0.0f, 0.0f), 1e-5f);
    ExpectVector(matrix.m_row[2], mlVector3D(0.0f, 0.0f, 0.125f), 1e-5f);
}

TEST(plCollisionModelBoxTest, PlanesAgainstBoxes)
{
    const plCollisionModelBox near(mlVector3D(1.5f, -1.0f, -1.0f), mlVector3D(2.5f, 1.0f, 1.0f));
    const plCollisionModelBox touching(mlVector3D(1.0f, -1.0f, -1.0f), mlVector3D(2.0f, 1.0f, 1.0f));
    const plCollisionModelBox across(mlVector3D(0.5f, -1.0f, -1.0f), mlVector3D(2.0f, 1.0f, 1.0f));
    // The plane x = 1 facing +x: the first box starts half a unit clear of it, the second starts
    // on it and the third straddles it. The same plane is passed twice, so in the calls below only
    // the order of the boxes changes the answer.
    const plCollisionPlane face = {1.0f, mlVectorX};
    EXPECT_TRUE(plCollisionModelBox::CheckPlanesAgainstBoxes(face, face, near, near));
    // Touching the first plane counts as outside; touching the second does not.
    EXPECT_FALSE(plCollisionModelBox::CheckPlanesAgainstBoxes(face, face, near, touching));
    EXPECT_TRUE(plCollisionModelBox::CheckPlanesAgainstBoxes(face, face, touching, near));
    EXPECT_FALSE(plCollisionModelBox::CheckPlanesAgainstBoxes(face, face, across, near));
}

TEST(plCollisionModelBoxTest, BoxBlockIsReadAxisAligned)
{
    // Version 1, centre, radius, the two placeholders, then the half extents.
    char buffer[256];
    int size = 0;
    {
        hrBinaryMemoryOutputStream stream(buffer, sizeof(buffer));
        hrSerialiser serialiser(&stream);
        serialiser.BeginBlock("CollModel");
        int version = 1;
        serialiser.Serialise(version);
        // The stored radius of 9 does not fit half extents of 1. The box read back must report the
        // root of 3, so its radius comes from the extents and not from the block.
        float values[9] = {0.0f, 0.0f, 5.0f, 9.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
        for (float& value : values)
        {
            serialiser.Serialise(value);
        }
        // The block is closed before Tell, so that size covers all of it.
        serialiser.EndBlock();
        size = stream.Tell();
    }
    hrBinaryMemoryInputStream stream(buffer, size);
    hrSerialiser serialiser(&stream);
    plCollisionModelBox read;
    read.Serialise(serialiser);
    EXPECT_TRUE(serialiser.Good());
    ExpectVector(read.GetPoint(7), mlVector3D(-1.0f, -1.0f, 4.0f));
    ExpectVector(read.GetPoint(0), mlVector3D(1.0f, 1.0f, 6.0f));
    EXPECT_FLOAT_EQ(read.GetRadius(), std::sqrt(3.0f));

    // Written back, the same bytes.
    char again[256];
    hrBinaryMemoryOutputStream out(again, sizeof(again));
    hrSerialiser writer(&out);
    read.Serialise(writer);
    ASSERT_EQ(out.Tell(), size);
    // The radius written is the box's own.
    float radius = 0.0f;
    // Two placeholders and three half extents follow the radius, so it is the sixth four-byte
    // value from the end. It is copied out because the char buffer gives no alignment for a float.
    std::memcpy(&radius, again + size - 6 * 4, 4);
    EXPECT_FLOAT_EQ(radius, std::sqrt(3.0f));
}
