#include "physics/PL_CollisionSceneFaceDataQT.h"

#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "tests/physics/PL_FaceDatabaseFixtures.h"
#include "tests/physics/PL_SceneFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using namespace plFaceTest;
using Cache = plCollisionSceneFaceDataQT::TraversalCache;

mlMatrix3x4 At(const mlVector3D& p)
{
    return mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, p);
}

// A floor of 2 × 16² triangles over [0, 64]² under a tree of depth 3 (leaves 8 units wide), and a
// wall at y = 40 from x = 44 to 52 facing −y.
struct World
{
    World()
    {
        for (const plCollisionStruct::Triangle& t : Terrain(16, 64.0f, [](float, float) { return 0.0f; }))
            faces.push_back(QTFace(t));
        wall = static_cast<int>(faces.size());
        faces.push_back(QTFace(Tri(V(44, 40, 0), V(52, 40, 0), V(44, 40, 8))));
    }
    std::vector<plCollisionFaceQT> faces;
    int wall;
};

class plCollisionSceneFaceDataQTTest : public plSceneTest::SceneFixture
{
protected:
    void SetUp() override
    {
        plSceneTest::SceneFixture::SetUp();
        QuadTreeBuilder builder(m_world.faces, 0, 0, 64, 0, 3);
        ASSERT_TRUE(builder.Build(m_data));
    }

    // The node whose rectangle is centred at (x, y) with the half size.
    const QuadTreeNode* NodeAt(float x, float y, float half) const
    {
        for (int i = 0; i < m_data.GetNodeCount(); ++i)
        {
            const QuadTreeNode& n = m_data.GetNodes()[i];
            if (n.m_centre.x == x && n.m_centre.y == y && n.m_halfSize.x == half)
                return &n;
        }
        return nullptr;
    }

    World m_world;
    plCollisionSceneFaceDataQT m_data{nullptr};
};

TEST_F(plCollisionSceneFaceDataQTTest, HeadOnFallsRaysAndCylinders)
{
    plCollisionModelSphere sphere(V(0, 0, 0), 1.0f);
    plCollisionModelPath path(&sphere);
    path.SetCurrentTransform(At(V(3, 5, 5)));
    path.SetCurrentTransform(At(V(3, 5, -1)));
    plSceneIntersectionResult result = Fresh();
    m_data.GetFirstCollision(result, path, nullptr);
    EXPECT_FLOAT_EQ(result.m_time, 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(result.m_position.z, 0.0f);
    EXPECT_FLOAT_EQ(result.m_depth, 2.0f); // what is left of the sweep
    EXPECT_FLOAT_EQ(result.m_pushOut.z, 2.0f);

    plCollisionModelBox box(V(-1, -1, -1), V(1, 1, 1));
    plCollisionModelPath boxPath(&box);
    boxPath.SetCurrentTransform(At(V(3, 5, 5)));
    boxPath.SetCurrentTransform(At(V(3, 5, -1)));
    result = Fresh();
    m_data.GetFirstCollision(result, boxPath, nullptr);
    EXPECT_NEAR(result.m_time, 4.0f / 6.0f - 0.01f, 1e-5f);
    EXPECT_NEAR(result.m_position.z, 5.0f - 6.0f * result.m_time, 1e-5f);

    // A ray along the border of two leaves belongs to both.
    result = Fresh();
    m_data.TestRay(result, V(8, 5, 5), V(8, 5, -5));
    EXPECT_FLOAT_EQ(result.m_time, 0.5f);
    EXPECT_FLOAT_EQ(result.m_depth, 5.0f);

    // A zero sweep is ignored.
    result = Fresh();
    m_data.TestCylinder(result, V(3, 5, 0.5f), V(3, 5, 0.5f), 1.0f);
    EXPECT_EQ(result.m_time, 2.0f);
}

TEST_F(plCollisionSceneFaceDataQTTest, CacheKeepsTheGrandparentAndLimitsTheSearch)
{
    Cache cache;
    // A fall inside the leaf at (36, 12) (depth 3): its grandparent is the node (48, 16) at depth 1.
    plSceneIntersectionResult result = Fresh();
    m_data.TestSweptSphere(result, V(37, 13, 3), 0.5f, V(0, 0, -3), &cache);
    EXPECT_LT(result.m_time, 1.0f);
    EXPECT_EQ(cache.m_node, NodeAt(48, 16, 16));
    EXPECT_EQ(cache.m_depth, 1);
    EXPECT_TRUE(NodeAt(36, 12, 4)->m_visited);
    EXPECT_FALSE(NodeAt(40, 8, 8)->m_visited);

    // A sweep starting in the cached node searches only below it, even as it crosses into the
    // neighbour that holds the wall; without the cache the wall is found.
    const mlVector3D start = V(47, 30, 2);
    const mlVector3D across = V(0, 12, 0);
    result = Fresh();
    m_data.TestSweptSphere(result, start, 0.5f, across, &cache);
    EXPECT_EQ(result.m_time, 2.0f);
    result = Fresh();
    m_data.TestSweptSphere(result, start, 0.5f, across, nullptr);
    ASSERT_LT(result.m_time, 1.0f);
    EXPECT_FLOAT_EQ(result.m_normal.y, -1.0f);

    // A sweep wholly outside the cached node empties the cache and starts at the root; afterwards
    // the cache holds the grandparent of the first shallowest leaf reached, (44, 28) below (48, 16).
    cache.m_node = const_cast<QuadTreeNode*>(NodeAt(16, 16, 16));
    cache.m_depth = 1;
    result = Fresh();
    m_data.TestSweptSphere(result, start, 0.5f, across, &cache);
    EXPECT_LT(result.m_time, 1.0f);
    EXPECT_EQ(cache.m_node, NodeAt(48, 16, 16));
    EXPECT_EQ(cache.m_depth, 1);
}

// Long rays across a bumpy terrain find the hit that testing every face finds, and mark only
// leaves their ground trace crosses.
TEST(plCollisionSceneFaceDataQTRayTest, LongRaysMatchEveryFaceAndVisitOnlyCrossedLeaves)
{
    const auto height = [](float x, float y) { return 2.0f * std::sin(x * 0.3f) * std::cos(y * 0.2f); };
    const std::vector<plCollisionStruct::Triangle> triangles = Terrain(24, 64.0f, height);
    std::vector<plCollisionFaceQT> faces;
    for (const plCollisionStruct::Triangle& t : triangles)
        faces.push_back(QTFace(t));
    plCollisionSceneFaceDataQT data(nullptr);
    ASSERT_TRUE(QuadTreeBuilder(faces, 0, 0, 64, 4, 6).Build(data));

    Random random(77);
    int hits = 0;
    for (int i = 0; i < 300; ++i)
    {
        // From above one side of the terrain to below or beyond another, in every direction.
        const mlVector3D start(random.Next(-4, 68), random.Next(-4, 68), random.Next(-1, 6));
        const mlVector3D end(random.Next(-4, 68), random.Next(-4, 68), random.Next(-6, 3));
        for (int n = 0; n < data.GetNodeCount(); ++n)
            const_cast<QuadTreeNode&>(data.GetNodes()[n]).m_visited = false;
        plSceneIntersectionResult result = Fresh();
        data.TestRay(result, start, end);
        const float expected = BruteRay(triangles, start, end);
        ASSERT_EQ(result.m_time, expected) << "ray " << i;
        hits += expected < 1.0f ? 1 : 0;

        // A marked leaf lies on the segment's ground trace (a hair of slack).
        for (int n = 0; n < data.GetNodeCount(); ++n)
        {
            const QuadTreeNode& node = data.GetNodes()[n];
            if (!node.IsLeaf() || !node.m_visited)
                continue;
            float nearest = 2.0f;
            for (int k = 0; k <= 400; ++k)
            {
                const float t = static_cast<float>(k) / 400.0f;
                const float x = start.x + (end.x - start.x) * t;
                const float y = start.y + (end.y - start.y) * t;
                const float dx = std::max(0.0f, std::fabs(x - node.m_centre.x) - node.m_halfSize.x);
                const float dy = std::max(0.0f, std::fabs(y - node.m_centre.y) - node.m_halfSize.y);
                nearest = std::min(nearest, std::max(dx, dy));
            }
            EXPECT_LT(nearest, 0.3f) << "ray " << i << " marked the leaf at " << node.m_centre.x << ", "
                                     << node.m_centre.y;
        }
    }
    EXPECT_GT(hits, 100);
}

TEST_F(plCollisionSceneFaceDataQTTest, CacheFromTheSceneFollowsTheModel)
{
    ASSERT_NE(m_data.GetCache(nullptr), nullptr);
    plCollisionSceneCache* made = m_data.GetCache(nullptr);
    EXPECT_EQ(static_cast<Cache*>(made)->m_node, nullptr);
    EXPECT_EQ(static_cast<Cache*>(made)->m_depth, 65535);
    delete made;
    EXPECT_TRUE(m_data.HasCacheData());
    EXPECT_EQ(m_data.GetMemorySize(), -1);
}

TEST(plCollisionSceneFaceDataQTKindsTest, FaceKindsAndTies)
{
    // One leaf holding a parallelogram, a face of no kind and two triangles hit at the same time.
    std::vector<plCollisionFaceQT> faces = {
        QTQuad(V(0, 0, 1), V(4, 0, 0), V(0, 4, 0)),
        QTFace(Tri(V(0, 0, 2), V(4, 0, 2), V(0, 4, 2)), 0x00000004u),
        QTFace(Tri(V(0, 0, 0), V(4, 0, 0), V(0, 4, 0)), 0x01000010u),
        QTFace(Tri(V(0, 0, 0), V(4, 0, 0), V(0, 4, 0)), 0x01000020u),
    };
    plCollisionSceneFaceDataQT data(nullptr);
    ASSERT_TRUE(QuadTreeBuilder(faces, 0, 0, 4, 8, 0).Build(data));
    plSceneIntersectionResult result = Fresh();
    data.TestRay(result, V(1, 1, 3), V(1, 1, -1));
    EXPECT_FLOAT_EQ(result.m_time, 0.5f) << "the parallelogram at z = 1; the face of no kind is skipped";
    EXPECT_EQ(result.m_surfaceType, 0x08000000);

    // A box passes the parallelogram and stops on the first of the two equal triangles.
    result = Fresh();
    data.TestSweptOrientedBox(result, V(1, 1, 3), V(0.5f, 0.5f, 0.5f),
                              plCollisionStruct::Basis{{mlVectorX, mlVectorY, mlVectorZ}}, V(0, 0, -4),
                              nullptr);
    EXPECT_NEAR(result.m_time, 2.5f / 4.0f - 0.01f, 1e-5f);
    EXPECT_EQ(result.m_surfaceType, 0x01000010);
    // A sphere stops on the parallelogram.
    result = Fresh();
    data.TestCylinder(result, V(1, 1, 3), V(1, 1, -1), 0.5f);
    EXPECT_FLOAT_EQ(result.m_time, 0.375f);
}

// The version-109 face block, written by the layout alone.
struct FileNode
{
    int parent;
    int children[4];
    std::vector<int> faces;
};

std::string QuadTreeFile(const std::vector<plCollisionFaceQT>& faces, const std::vector<FileNode>& nodes)
{
    plSceneTest::SceneFile empty;
    const std::string base = plSceneTest::WriteSceneFile(empty, false);
    const size_t faceStart = 4 + 4 + 4 + 44;
    plSceneTest::FileWriter w(false);
    w.Int(static_cast<int>(faces.size()));
    w.Float(0.0f);
    for (const plCollisionFaceQT& face : faces)
    {
        w.UInt(face.m_flags);
        const bool quad = (face.m_flags & 0x08000000u) != 0;
        const mlVector3D v[4] = {quad ? face.m_quad.O : face.m_triangle.T0,
                                 quad ? face.m_quad.e1 : face.m_triangle.T1,
                                 quad ? face.m_quad.e2 : face.m_triangle.T2, face.m_triangle.plane.n};
        for (const mlVector3D& p : v)
        {
            w.Float(p.x);
            w.Float(p.y);
            w.Float(p.z);
        }
        w.Float(face.m_triangle.plane.d);
    }
    w.Int(static_cast<int>(nodes.size()));
    for (const FileNode& node : nodes)
    {
        w.Int(node.parent);
        for (int child : node.children)
            w.Int(child);
        w.Int(static_cast<int>(node.faces.size()));
        for (int f : node.faces)
            w.Int(f);
        for (float value : {-3.0e8f, 3.0e8f, 2.0f, 2.0f, 2.0f, 2.0f})
            w.Float(value);
    }
    std::string bytes = base.substr(0, faceStart) + w.Bytes().substr(4) + base.substr(faceStart + 52);
    bytes.replace(4, 4, std::string("\x6d\0\0\0", 4));
    return bytes;
}

class plCollisionSceneFaceDataQTFileTest : public plSceneTest::SceneFixture
{
};

TEST_F(plCollisionSceneFaceDataQTFileTest, ReadsValidTreesAndRefusesBrokenLinks)
{
    const std::vector<plCollisionFaceQT> faces = {QTFace(Tri(V(0, 0, 0), V(4, 0, 0), V(0, 4, 0))),
                                                  QTQuad(V(0, 0, 1), V(4, 0, 0), V(0, 4, 0))};
    ASSERT_TRUE(ReadScene(QuadTreeFile(faces, {{-1, {-1, -1, -1, -1}, {1, 0}}}), false));
    plCollisionSceneFaces* read = plCollisionScene::s_data->m_faceData;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFileVersion(), 109);
    const auto& qt = *static_cast<plCollisionSceneFaceDataQT*>(read);
    ASSERT_EQ(qt.GetNodeCount(), 1);
    EXPECT_EQ(qt.GetNodes()[0].m_parent, nullptr);
    EXPECT_TRUE(qt.GetNodes()[0].IsLeaf());
    EXPECT_EQ(qt.GetNodes()[0].m_range[1], 3.0e8f);
    plSceneIntersectionResult result;
    ASSERT_TRUE(
        plCollisionScene::GetIntersection(result, V(1, 1, 3), V(1, 1, -1), plCollisionScene::c_sceneFace));
    EXPECT_FLOAT_EQ(result.m_time, 0.5f);

    // The scene keeps a traversal cache per model for the new database.
    plCollisionModelSphere sphere(V(0, 0, 0), 0.5f);
    plCollisionModelPath path(&sphere);
    ASSERT_NE(path.GetCacheSet(), nullptr);
    EXPECT_NE(path.GetCacheSet()->GetCache(read->GetCacheIndex()), nullptr);

    const struct
    {
        const char* name;
        std::vector<FileNode> nodes;
    } broken[] = {
        {"face index past the array", {{-1, {-1, -1, -1, -1}, {2}}}},
        {"negative face index", {{-1, {-1, -1, -1, -1}, {-2}}}},
        {"child index past the array", {{-1, {1, -1, -1, -1}, {}}}},
        {"parent index past the array", {{3, {-1, -1, -1, -1}, {}}}},
        {"root is its own child", {{-1, {0, -1, -1, -1}, {}}}},
        {"two parents for one child", {{-1, {1, 1, -1, -1}, {}}, {0, {-1, -1, -1, -1}, {}}}},
        {"a loop beside the tree",
         {{-1, {-1, -1, -1, -1}, {}}, {2, {2, -1, -1, -1}, {}}, {1, {1, -1, -1, -1}, {}}}},
    };
    for (const auto& c : broken)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadScene(QuadTreeFile(faces, c.nodes), false));
        EXPECT_EQ(plCollisionScene::s_data->m_faceData, read);
    }
    // A chain deeper than the recursion allows.
    std::vector<FileNode> deep;
    for (int i = 0; i <= plCollisionSceneFaceDataQT::c_maxDepth + 1; ++i)
        deep.push_back(
            {i - 1, {i + 1 <= plCollisionSceneFaceDataQT::c_maxDepth + 1 ? i + 1 : -1, -1, -1, -1}, {}});
    EXPECT_FALSE(ReadScene(QuadTreeFile(faces, deep), false));
}

TEST_F(plCollisionSceneFaceDataQTFileTest, SerialiseRoundTrips)
{
    World world;
    plCollisionSceneFaceDataQT data(nullptr);
    ASSERT_TRUE(QuadTreeBuilder(world.faces, 0, 0, 64, 0, 3).Build(data));
    const std::string bytes = WriteBinary([&](hrSerialiser& s) { EXPECT_TRUE(data.Serialise(s)); }, 1 << 20);
    plCollisionSceneFaceDataQT copy(nullptr);
    bool read = false;
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { read = copy.Serialise(s); }));
    ASSERT_TRUE(read);
    EXPECT_EQ(copy.GetNodeCount(), data.GetNodeCount());
    EXPECT_EQ(copy.GetFaceCount(), data.GetFaceCount());
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { copy.Serialise(s); }, 1 << 20), bytes);
}

} // namespace
