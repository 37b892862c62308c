/*
 * Checks how edge records are built from small meshes and then changed. Most tests turn literal
 * points and index lists into a mesh, construct an edge effect over it and read the records back
 * through GetEdgeSet. Records stand in the order in which triangles first bring their edges, so
 * the fixed indices and front() used below depend on the order of the index lists. A later
 * triangle on a known edge fills that record's second face instead of adding one. The remaining
 * tests cover merging by hand, set ownership, flat-edge removal and normal smoothing.
 */
#include "game/materials/OV_EdgeEffects.h"

#include "game/materials/OV_MaterialParameters.h"

#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/render/scene/SP_MeshTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using ovTest::EdgeMesh;
using ovTest::List;
using ovTest::Strips;
using Edges = ovEdgeEffect<ovGeometryEdge>;
using TexturedEdges = ovEdgeEffect<ovGeometryEdgeWithTextureCoords>;

// Compares component by component, so a failure names the axis that is off. Failures are reported
// at these lines rather than at the caller's, which is why looping tests add a SCOPED_TRACE.
void ExpectNear(const mlVector3D& actual, const mlVector3D& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const mlVector3D c_zero(0, 0, 0);
const mlVector3D c_up(0, 0, 1);

// EdgeMesh creates its vertex set through the render device singleton, so the tests need the
// device this fixture provides. The corners of Square run counter-clockwise seen from above:
// triangles (0, 1, 2) and (0, 2, 3) both face +z and share the diagonal 0-2.
class ovEdgeEffectTest : public spTest::MeshFixture
{
protected:
    // Two triangles over the unit square at height 1 (well away from the origin).
    static std::vector<mlVector3D> Square() { return {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}; }
};

// One row of the counting table. m_edges is the number of records expected after merging, so two
// triangles with a common edge give 3 + 3 - 1 = 5.
struct CountCase
{
    const char* m_name;
    std::vector<mlVector3D> m_points;
    std::vector<ovTest::EdgeMeshFaces> m_elements;
    int m_edges;
};

TEST_F(ovEdgeEffectTest, CountsEdgesOfTriangleListsAndStrips)
{
    const std::vector<mlVector3D> square = Square();
    // The fifth point lets a second strip touch the first at corner 0 alone, which gives 3 + 3 = 6
    // edges. It also allows a third triangle on the diagonal 0-2. That record already holds two
    // faces, so the third triangle adds all three of its edges: 3 + 2 + 3 = 8.
    const std::vector<mlVector3D> fan = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {-1, 0, 1}};
    const CountCase cases[] = {
        {"one triangle", square, {List({0, 1, 2})}, 3},
        {"shared edge, opposite winding", square, {List({0, 1, 2, 0, 2, 3})}, 5},
        {"shared edge, same direction", square, {List({0, 1, 2, 0, 3, 2})}, 5},
        {"shared edge across elements", square, {List({0, 1, 2}), List({0, 2, 3})}, 5},
        {"repeated index skipped", square, {List({0, 1, 1, 0, 1, 2})}, 3},
        {"index past the vertex count skipped", square, {List({0, 1, 9, 0, 1, 2})}, 3},
        {"zero-area triangle skipped",
         {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 1, 1}},
         {List({0, 1, 2, 0, 1, 3})},
         3},
        {"strip of four: two triangles", square, {Strips({4, 0, 1, 3, 2})}, 5},
        {"two strips", fan, {Strips({3, 0, 1, 2, 3, 0, 3, 4})}, 6},
        {"strip length past the array stops", square, {Strips({3, 0, 1, 2, 9, 0, 1})}, 3},
        {"third triangle on an edge is a new record", fan, {List({0, 1, 2, 0, 2, 3, 2, 0, 4})}, 8},
    };
    for (const CountCase& c : cases)
    {
        // Puts the row's name into any failure message, since all rows share the same
        // expectations.
        SCOPED_TRACE(c.m_name);
        std::unique_ptr<spMeshSurface> mesh(EdgeMesh(c.m_points, c.m_elements));
        Edges edges(*mesh, false, nullptr);
        EXPECT_EQ(edges.EdgeCount(), c.m_edges);
        EXPECT_TRUE(edges.HasAttribute(spSceneNodeAttribute_Visible));
    }
}

TEST_F(ovEdgeEffectTest, ASharedEdgeCarriesBothTrianglesAndMidpointNormals)
{
    // The normals differ from corner to corner, so an end that took its normal from the wrong
    // vertex would show. Corners 2 and 0, the ends of the shared edge, have (0, 1, 0) and (0, 0,
    // 1).
    const std::vector<mlVector3D> normals = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed ? "same direction" : "opposite winding");
        std::unique_ptr<spMeshSurface> mesh(
            EdgeMesh(Square(),
                     {List(reversed ? std::vector<uint16_t>{0, 1, 2, 0, 3, 2}
                                    : std::vector<uint16_t>{0, 1, 2, 0, 2, 3})},
                     normals));
        // Passing true makes the effect use the mesh's vertex normals. In the reversed case (0, 3,
        // 2) runs clockwise seen from above, yet its face normal must still be up, so index order
        // alone does not decide the side.
        Edges edges(*mesh, true, nullptr);
        ASSERT_EQ(edges.EdgeCount(), 5);
        // The first triangle's edge (2, 0) takes the second triangle's (0, 2) or (2, 0).
        const ovGeometryEdge& shared = (*edges.GetEdgeSet())[2];
        ExpectNear(shared.m_vertex0, mlVector3D(1, 1, 1));
        ExpectNear(shared.m_vertex1, mlVector3D(0, 0, 1));
        ExpectNear(shared.m_faceNormal0, c_up);
        ExpectNear(shared.m_faceNormal1, c_up);
        ExpectNear(shared.m_oppositeVertex0, mlVector3D(1, 0, 1));
        ExpectNear(shared.m_oppositeVertex1, mlVector3D(0, 1, 1));
        // Both triangles bring the same normals to these ends: the midpoints are those normals.
        ExpectNear(shared.m_vertexNormal0, mlVector3D(0, 1, 0));
        ExpectNear(shared.m_vertexNormal1, c_up);
        // Edge (0, 1) belongs to one triangle. A zero second face normal and a zero second
        // opposite vertex mark the missing face.
        const ovGeometryEdge& single = (*edges.GetEdgeSet())[0];
        ExpectNear(single.m_faceNormal1, c_zero);
        ExpectNear(single.m_oppositeVertex1, c_zero);
    }
}

TEST_F(ovEdgeEffectTest, MergedEndNormalsAreNormalisedMidpoints)
{
    // The mesh is a temporary that is destroyed at the end of this declaration. The test needs
    // just the effect's own set, which it empties and refills by hand.
    Edges edges(*std::unique_ptr<spMeshSurface>(EdgeMesh(Square(), {List({0, 1, 2})})), false, nullptr);
    edges.GetEdgeSet()->clear();
    const mlVector2D t(0, 0);
    edges.AddEdge(mlVector3D(0, 0, 0), mlVector3D(1, 0, 0), mlVector3D(1, 0, 0), mlVector3D(0, 0, 1), c_up,
                  mlVector3D(0, 1, 0), t, t);
    // The same edge from the other side, with its ends swapped, so the normals must be paired by
    // position and not by argument order. The end at the origin gets (1, 0, 0) + (0, 1, 0),
    // normalised to (h, h, 0); the other gets (0, 0, 1) + (0, 1, 0), giving (0, h, h).
    edges.AddEdge(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 0), mlVector3D(0, 1, 0), -c_up,
                  mlVector3D(0, -1, 0), t, t);
    ASSERT_EQ(edges.EdgeCount(), 1);
    const ovGeometryEdge& edge = edges.GetEdgeSet()->front();
    const float h = 0.70710678f;
    ExpectNear(edge.m_vertexNormal0, mlVector3D(h, h, 0));
    ExpectNear(edge.m_vertexNormal1, mlVector3D(0, h, h));
    // Opposite end normals cancel: the midpoint stays zero.
    edges.GetEdgeSet()->clear();
    edges.AddEdge(mlVector3D(0, 0, 0), c_up, mlVector3D(1, 0, 0), c_up, c_up, mlVector3D(0, 1, 0), t, t);
    // The normals at the origin end are up and down and sum to zero. Normalising that sum would
    // divide by zero, so the zero vector has to be kept.
    edges.AddEdge(mlVector3D(1, 0, 0), c_up, mlVector3D(0, 0, 0), -c_up, -c_up, mlVector3D(0, -1, 0), t, t);
    ExpectNear(edges.GetEdgeSet()->front().m_vertexNormal0, c_zero);
    // Ends 0.001 apart are different ends.
    edges.GetEdgeSet()->clear();
    edges.AddEdge(mlVector3D(0, 0, 0), c_up, mlVector3D(1, 0, 0), c_up, c_up, mlVector3D(0, 1, 0), t, t);
    edges.AddEdge(mlVector3D(0.001f, 0, 0), c_up, mlVector3D(1, 0, 0), c_up, c_up, mlVector3D(0, 1, 0), t, t);
    EXPECT_EQ(edges.EdgeCount(), 2);
    // This end lies 0.0009 from the first record's end and 0.0001 from the second's, both under
    // 0.001, so the edge joins an existing record and the count stays at 2.
    edges.AddEdge(mlVector3D(0.0009f, 0, 0), c_up, mlVector3D(1, 0, 0), c_up, c_up, mlVector3D(0, 1, 0), t,
                  t);
    EXPECT_EQ(edges.EdgeCount(), 2);
}

TEST_F(ovEdgeEffectTest, StripsAlternateTheirWinding)
{
    // Strip 0 1 3 2: triangles (0, 1, 3) and (3, 1, 2).
    std::unique_ptr<spMeshSurface> mesh(EdgeMesh(Square(), {Strips({4, 0, 1, 3, 2})}));
    Edges edges(*mesh, false, nullptr);
    // The first triangle stores (0, 1), (1, 3) and (3, 0) as records 0 to 2. The second merges its
    // (3, 1) into record 1 and appends (1, 2) and (2, 3) as records 3 and 4.
    ASSERT_EQ(edges.EdgeCount(), 5);
    const std::vector<ovGeometryEdge>& set = *edges.GetEdgeSet();
    ExpectNear(set[3].m_vertex0, mlVector3D(1, 0, 1)); // second triangle starts at index 1's position
    ExpectNear(set[3].m_vertex1, mlVector3D(1, 1, 1));
    ExpectNear(set[1].m_faceNormal1, c_up); // the diagonal (1, 3) took the second triangle
}

TEST_F(ovEdgeEffectTest, WithoutVertexNormalsNormalsPointAwayFromTheCentre)
{
    // The mesh's sphere centre lies at the square's middle; the end normals run from it to the ends.
    std::unique_ptr<spMeshSurface> mesh(
        EdgeMesh(Square(), {List({0, 2, 1})}, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}));
    // Puts the centre one unit below the square. A centre in the square's own plane would give the
    // face no side to point away from. Corner 0 then gets (0, 0, 1) - (0.5, 0.5, 0) = (-0.5, -0.5,
    // 1) before normalising, and the face points up although the list (0, 2, 1) and the vertex
    // normals both say down.
    mesh->SetBoundingVolume(spBoundingVolume(mlVector3D(0.5f, 0.5f, 0), 2.0f));
    Edges edges(*mesh, false, nullptr);
    const ovGeometryEdge& edge = edges.GetEdgeSet()->front();
    ExpectNear(edge.m_faceNormal0, c_up);
    mlVector3D expected(-0.5f, -0.5f, 1.0f);
    expected.Normalise();
    ExpectNear(edge.m_vertexNormal0, expected);
    // With them the face follows the vertex normals.
    Edges withNormals(*mesh, true, nullptr);
    ExpectNear(withNormals.GetEdgeSet()->front().m_faceNormal0, -c_up);
    ExpectNear(withNormals.GetEdgeSet()->front().m_vertexNormal0, -c_up);
}

// Picks by the element's index in the mesh, so an effect built with it sees the second face set
// alone.
class SecondElementOnly : public ovMeshElementSelection
{
public:
    bool operator()(const spMeshElement&, int index) const override { return index == 1; }
};

TEST_F(ovEdgeEffectTest, SelectionAndTextureCoordinates)
{
    std::unique_ptr<spMeshSurface> mesh(EdgeMesh(Square(), {List({0, 1, 2}), List({0, 2, 3})}));
    SecondElementOnly selection;
    TexturedEdges edges(*mesh, true, &selection);
    // Without the selection the two triangles would give 5 edges. The chosen triangle (0, 2, 3)
    // gives 3, starting with (0, 2). EdgeMesh gives vertex i the texture coordinates (i, 0), hence
    // 0 and 2 at its ends.
    ASSERT_EQ(edges.EdgeCount(), 3);
    const ovGeometryEdgeWithTextureCoords& edge = edges.GetEdgeSet()->front();
    ExpectNear(edge.m_vertex0, mlVector3D(0, 0, 1));
    EXPECT_EQ(edge.m_textureCoords0.x, 0.0f);
    EXPECT_EQ(edge.m_textureCoords1.x, 2.0f);
}

TEST_F(ovEdgeEffectTest, BoundingSphereOwnershipAndClones)
{
    std::unique_ptr<spMeshSurface> mesh(EdgeMesh(Square(), {List({0, 1, 2, 0, 2, 3})}));
    // Held by a raw pointer because the test deletes it halfway, after taking the edge set away
    // from it.
    auto* edges = new Edges(*mesh, false, nullptr);
    const spBoundingVolume& sphere = edges->GetEdgeBoundingVolume();
    // The centre is the middle of the square at its height of 1, and the radius is half the
    // diagonal, √2 / 2.
    ExpectNear(sphere.GetSphereCentre(), mlVector3D(0.5f, 0.5f, 1.0f));
    EXPECT_NEAR(sphere.GetSphereRadius(), 0.70710678f, 1e-5f);

    spSceneNode parent;
    edges->SetParent(&parent);
    spSceneNode* clone = edges->Clone();
    ASSERT_NE(clone, nullptr);
    // Must stop the test on failure: the casts below would be undefined behaviour if Clone
    // returned some other node type.
    ASSERT_EQ(clone->GetTypeInformation(), Edges::GetStaticTypeInformation());
    EXPECT_EQ(static_cast<Edges*>(clone)->GetEdgeSet(), edges->GetEdgeSet());
    EXPECT_FALSE(static_cast<Edges*>(clone)->OwnsEdgeSet());
    delete clone;
    EXPECT_EQ(edges->EdgeCount(), 5); // the clone left the shared set alone

    // Detaching hands the set to the caller, who must now delete it. Reading its size after the
    // effect is gone shows that the effect's destructor left it alone.
    std::unique_ptr<Edges::EdgeSet> detached(edges->DetachEdgeSet());
    delete edges; // no longer the owner
    EXPECT_EQ(detached->size(), 5u);

    Edges empty;
    EXPECT_EQ(empty.EdgeCount(), 0);
    Edges::EdgeSet none;
    // An effect over a set from outside borrows it, so the set is declared first and outlives the
    // effect. With no edges, the sphere falls back to zero radius at the origin.
    Edges over(none);
    EXPECT_EQ(over.GetEdgeBoundingVolume().GetSphereRadius(), 0.0f);
    ExpectNear(over.GetEdgeBoundingVolume().GetSphereCentre(), c_zero);
    EXPECT_FALSE(over.OwnsEdgeSet());
}

TEST_F(ovEdgeEffectTest, TexturedClonesShareToo)
{
    std::unique_ptr<spMeshSurface> mesh(EdgeMesh(Square(), {List({0, 1, 2})}));
    TexturedEdges edges(*mesh, true, nullptr);
    std::unique_ptr<spSceneNode> clone(edges.Clone());
    ASSERT_NE(clone, nullptr);
    // The clone has to keep the textured type, because the two edge types have different set types
    // and the cast below relies on it.
    ASSERT_EQ(clone->GetTypeInformation(), TexturedEdges::GetStaticTypeInformation());
    EXPECT_EQ(static_cast<TexturedEdges*>(clone.get())->GetEdgeSet(), edges.GetEdgeSet());
}

TEST_F(ovEdgeEffectTest, AFlatQuadLosesItsDiagonalAfterTheFaceNormalsAreFixed)
{
    // One face normal slightly off: the fix gives every edge of the plane one common normal, close
    // enough to the plane's for the diagonal to count as flat.
    std::unique_ptr<spMeshSurface> mesh(EdgeMesh(Square(), {List({0, 1, 2, 0, 2, 3})}));
    TexturedEdges edges(*mesh, true, nullptr);
    (*edges.GetEdgeSet())[3].m_faceNormal0 = mlVector3D(0.0f, 0.02f, 0.9998f);
    // Has to run before RemoveFlatEdges, which compares the two face normals of an edge.
    edges.FixBadFaceNormals();
    const mlVector3D common = edges.GetEdgeSet()->front().m_faceNormal0;
    // The tilted normal is the one input with a y component, so a positive y shows that it went
    // into the common normal.
    EXPECT_GT(common.y, 0.0f);
    for (const ovGeometryEdgeWithTextureCoords& edge : *edges.GetEdgeSet())
    {
        ExpectNear(edge.m_faceNormal0, common);
        if (edge.HasSecondFace())
            ExpectNear(edge.m_faceNormal1, common);
    }
    // The diagonal goes because its two faces agree. The four rim edges have one face each, in a
    // plane 1 away from the origin, and stay.
    edges.RemoveFlatEdges(0.01f);
    ASSERT_EQ(edges.EdgeCount(), 4);
    for (const ovGeometryEdgeWithTextureCoords& edge : *edges.GetEdgeSet())
        ExpectNear(edge.m_faceNormal1, c_zero);

    // A one-triangle edge goes when its plane passes near the local origin.
    std::unique_ptr<spMeshSurface> low(
        EdgeMesh({{0, 0, 0.005f}, {1, 0, 0.005f}, {1, 1, 0.005f}}, {List({0, 1, 2})}));
    TexturedEdges lowEdges(*low, true, nullptr);
    // Here the plane is 0.005 from the origin, within the 0.01 passed in, so all three edges go.
    lowEdges.RemoveFlatEdges(0.01f);
    EXPECT_EQ(lowEdges.EdgeCount(), 0);
}

TEST_F(ovEdgeEffectTest, SmoothedNormalsAreTheNormalisedSumOfTouchingFaces)
{
    // A roof: two faces meeting at the ridge (0, y, 1).
    const std::vector<mlVector3D> roof = {{-1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {-1, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    std::unique_ptr<spMeshSurface> mesh(EdgeMesh(roof, {List({0, 1, 2, 0, 2, 3, 1, 4, 5, 1, 5, 2})}));
    // The centre is far below the roof, so both slopes get normals that point up and outwards,
    // whatever their winding.
    mesh->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0.5f, -5), 10.0f));
    TexturedEdges edges(*mesh, false, nullptr);
    // A point that no edge touches gives a zero sum, not an arbitrary direction.
    EXPECT_EQ(edges.FindFaceNormalsTouchingVertex(mlVector3D(5, 5, 5)).MagnitudeSquared(), 0.0f);
    edges.SmoothVertexNormals();
    // The ridge's ends touch two left faces L and four right faces R, or the other way round.
    const float a = 0.31622777f, b = 0.94868330f;
    // Faces are counted once for each edge record that touches the point. At the ridge end y = 0
    // this gives 2 L + 4 R, with L along (-1, 0, 1) and R along (1, 0, 1): the sum runs along (2,
    // 0, 6), normalised to (1, 0, 3) / √10 = (a, 0, b). At y = 1 the counts swap and x changes
    // sign.
    int ridgeEnds = 0;
    for (const ovGeometryEdgeWithTextureCoords& edge : *edges.GetEdgeSet())
        if (std::fabs(edge.m_vertex0.z - 1.0f) < 1e-6f)
        {
            ExpectNear(edge.m_vertexNormal0, mlVector3D(edge.m_vertex0.y == 0.0f ? a : -a, 0, b));
            ++ridgeEnds;
        }
    // Keeps the test from passing without a check when no record starts on the ridge.
    EXPECT_GT(ridgeEnds, 0);
}

} // namespace
