#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/extras/gbsp/SP_GBSPCollisionWorld.h"

#include "physics/PL_CollisionScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

mlVector3D V(float x, float y, float z)
{
    return mlVector3D(x, y, z);
}

// A strip of the points, its bounding sphere around their mean.
spxGBSPLeaf Strip(std::initializer_list<mlVector3D> points, int chain = 0)
{
    spxGBSPLeaf leaf{};
    mlVector3D centre = mlVector3DZero;
    for (const mlVector3D& p : points)
    {
        leaf.m_vertices[leaf.m_vertexCount++] = spPrimitiveVertex{p.x, p.y, p.z, 0xFFFFFFFFu, 0, 0};
        centre += p;
    }
    centre *= 1.0f / static_cast<float>(leaf.m_vertexCount);
    float radius = 0.0f;
    for (const mlVector3D& p : points)
    {
        radius = std::max(radius, (p - centre).Magnitude());
    }
    leaf.m_boundingVolume = spxGBSPSphere{centre, radius};
    leaf.m_chain = chain;
    leaf.m_elementIndex = -1;
    return leaf;
}

// The square [x0, x1] × [y0, y1] at height z as a strip of two triangles.
spxGBSPLeaf Square(float x0, float y0, float x1, float y1, float z, int chain = 0)
{
    return Strip({V(x0, y0, z), V(x1, y0, z), V(x0, y1, z), V(x1, y1, z)}, chain);
}

spxGBSPNode Node(const mlVector4D& plane, int inside, int outside, const spxGBSPLeaf& polygons)
{
    spxGBSPNode node{};
    node.m_plane = plane;
    node.m_inside = inside;
    node.m_outside = outside;
    node.m_boundingVolume = spxGBSPSphere{mlVector3DZero, 1000.0f};
    node.m_polygons = polygons;
    return node;
}

TEST(spxGBSPTreeTest, EmptyTreeMisses)
{
    spxGBSPTree tree;
    const spxGBSPIntersection miss = tree.FindIntersection(V(0, 0, 1), V(0, 0, -1), 0.1f);
    EXPECT_FALSE(miss.m_isHit);
    EXPECT_EQ(miss.m_leafIndex, 0);
    EXPECT_EQ(miss.m_point.z, 0.0f);
}

TEST(spxGBSPTreeTest, LeafRootFindsBothStripTrianglesAndTheSharedEdge)
{
    spxGBSPTree tree;
    const spxGBSPLeaf leaves[] = {Square(0, 0, 10, 10, 0)};
    tree.Build(nullptr, 0, leaves, 1, -1);

    struct Case
    {
        mlVector3D at;
        bool hit;
        mlVector3D firstCorner;
    } cases[] = {
        {V(2, 2, 0), true, V(0, 0, 0)},   // first triangle
        {V(8, 8, 0), true, V(10, 0, 0)},  // second triangle, the other winding
        {V(5, 5, 0), true, V(0, 0, 0)},   // on the shared edge: the first
        {V(11, 5, 0), false, V(0, 0, 0)}, // beside
    };
    for (const Case& c : cases)
    {
        const spxGBSPIntersection found = tree.FindIntersection(c.at + V(0, 0, 3), c.at - V(0, 0, 1), 0.001f);
        EXPECT_EQ(found.m_isHit, c.hit);
        if (c.hit)
        {
            EXPECT_EQ(found.m_point.x, c.at.x);
            EXPECT_EQ(found.m_point.z, 0.0f);
            EXPECT_EQ(found.m_triangle[0].x, c.firstCorner.x);
            EXPECT_EQ(found.m_leafIndex, -1);
            EXPECT_FLOAT_EQ(found.m_normal.z * found.m_normal.z, 1.0f);
        }
    }
    // Ending within tol of the plane reaches it; the point is the segment's crossing.
    EXPECT_TRUE(tree.FindIntersection(V(2, 2, 3), V(2, 2, 0.05f), 0.1f).m_isHit);
    EXPECT_FALSE(tree.FindIntersection(V(2, 2, 3), V(2, 2, 0.05f), 0.0f).m_isHit);
    // Grazing beside the edge within tol counts.
    EXPECT_TRUE(tree.FindIntersection(V(10.05f, 5, 1), V(10.05f, 5, -1), 0.1f).m_isHit);
    // A segment lying in the plane is taken at its start, never at an undefined point.
    const spxGBSPIntersection lying = tree.FindIntersection(V(2, 2, 0), V(4, 2, 0), 0.1f);
    EXPECT_TRUE(lying.m_isHit);
    EXPECT_EQ(lying.m_point.x, 2.0f);
}

TEST(spxGBSPTreeTest, NodeSearchOrderAndChains)
{
    // Root plane z = 0 holding the floor; inside (above) a shelf at z = 5; outside (below) a pit
    // floor at z = −5. The floor's chain runs through an empty leaf to a second piece.
    const spxGBSPLeaf leaves[] = {
        Square(0, 0, 10, 10, 5),                         // leaf −1: shelf
        Square(0, 0, 10, 10, -5),                        // leaf −2: pit
        spxGBSPLeaf{{}, 0, -4, -1, {mlVector3DZero, 0}}, // leaf −3: empty, chained on
        Square(20, 0, 30, 10, 0),                        // leaf −4: second floor piece
    };
    const spxGBSPNode nodes[] = {Node(mlVector4D(0, 0, 1, 0), -1, -2, Square(0, 0, 10, 10, 0, -3))};
    spxGBSPTree tree;
    tree.Build(nodes, 1, leaves, 4, 1);

    // From above: the shelf (near side) first.
    spxGBSPIntersection found = tree.FindIntersection(V(3, 2, 10), V(3, 2, -10), 0.0f);
    ASSERT_TRUE(found.m_isHit);
    EXPECT_EQ(found.m_point.z, 5.0f);
    EXPECT_EQ(found.m_leafIndex, -1);
    // From below: the pit first.
    found = tree.FindIntersection(V(3, 2, -10), V(3, 2, 10), 0.0f);
    EXPECT_EQ(found.m_point.z, -5.0f);
    // Between shelf and floor, going down: the node's own polygons before the far side.
    found = tree.FindIntersection(V(3, 2, 3), V(3, 2, -10), 0.0f);
    EXPECT_EQ(found.m_point.z, 0.0f);
    EXPECT_EQ(found.m_leafIndex, 0) << "a node's own strip names no leaf";
    // Past the empty leaf along the chain.
    found = tree.FindIntersection(V(23, 2, 3), V(23, 2, -1), 0.0f);
    ASSERT_TRUE(found.m_isHit);
    EXPECT_EQ(found.m_leafIndex, -4);
    // Wholly above the root band: the pit is never looked at.
    EXPECT_FALSE(tree.FindIntersection(V(23, 2, 8), V(23, 2, 6), 0.0f).m_isHit);
}

TEST(spxGBSPTreeTest, LoopingLinksEndTheWalk)
{
    spxGBSPLeaf leaves[] = {Square(0, 0, 10, 10, 0, -1)}; // chained to itself
    leaves[0].m_vertexCount = 0;
    const spxGBSPNode nodes[] = {Node(mlVector4D(0, 0, 1, 0), 1, 1, leaves[0])}; // children are itself
    spxGBSPTree tree;
    tree.Build(nodes, 1, leaves, 1, 1);
    EXPECT_FALSE(tree.FindIntersection(V(5, 5, 3), V(5, 5, -3), 0.0f).m_isHit);
    EXPECT_FALSE(tree.FindIntersection(V(5, 5, 3), V(5, 5, 2), 0.0f).m_isHit);
}

TEST(spxGBSPTreeTest, CollisionDatabaseAsksTheTreeThroughTheSeam)
{
    const spxGBSPLeaf leaves[] = {Square(-10, -10, 10, 10, 0)};
    spxGBSPTree tree;
    tree.Build(nullptr, 0, leaves, 1, -1);
    spxGBSPCollisionWorld world(tree);
    EXPECT_EQ(&world.GetTree(), &tree);
    plxCollisionSceneGBSP database(world, nullptr);

    plSceneIntersectionResult result{};
    result.m_time = 2.0f;
    database.TestRay(result, V(1, -3, 10), V(1, -3, -10));
    EXPECT_FLOAT_EQ(result.m_time, 0.5f);
    EXPECT_FLOAT_EQ(result.m_depth, 10.0f);
    EXPECT_EQ(result.m_normal.z, 1.0f); // the strip's plane faces down; the contact faces the mover
    EXPECT_EQ(result.m_surfaceType, 0x01000000);
}

} // namespace
