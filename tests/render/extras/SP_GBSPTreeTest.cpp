#include "tests/render/extras/SP_GBSPTestTrees.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/render/SP_TestVertexSet.h"

#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneTraversal.h"

#include "support/KSW_Fatal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using spTest::Empty;
using spTest::Node;
using spTest::Square;
using spTest::V;
using spTest::Wall;

// Tree tests run with the node factory and the recording device, whose vertex sets live in memory.
class spxGBSPTreeTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        spSceneNodeFactory::Startup();
        spxRegisterGBSPTree();
        RegisterSceneNodeTypes();
        spTest::UseMemoryVertexSets(m_device);
        g_sceneTraversalAllInView = false;
        g_currentScreenspaceCullingRatio = 1.0f;
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    }
    void TearDown() override
    {
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        spSceneNodeFactory::Shutdown();
        hrTest::SerialiserFolder::TearDown();
    }

    // One cull of the tree by a camera at the eye looking along +z; the tree indices collected.
    std::vector<int> CullFrom(spxGBSPTree& tree, const mlVector3D& eye)
    {
        spDisplayList* lists[1] = {&m_list};
        spSceneTraversalInfo info(lists, 1, m_viewport, 2, 2, m_camera);
        info.PushMatrix(mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, V(-eye.x, -eye.y, -eye.z)));
        spSceneTraversalInfo::SetTraversalInfo(&info);
        m_list.Clear();
        float nearClip = 0.0f;
        float farBefore = 0.0f;
        info.m_frustum.GetClipRange(nearClip, farBefore);
        tree.Cull();
        float farAfter = 0.0f;
        info.m_frustum.GetClipRange(nearClip, farAfter);
        EXPECT_EQ(farAfter, farBefore) << "the far clip is put back";
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        std::vector<int> ids;
        for (int i = 0; i < tree.GetVisibleLeafCount(); ++i)
            ids.push_back(tree.FindIDFor(tree.GetVisibleLeaf(i)));
        return ids;
    }

    static std::string WriteTree(spSceneNode& root)
    {
        return WriteBinary([&](hrSerialiser& s) { root.Serialise(s); }, 1 << 20);
    }

    // The tree read from the bytes, or null when the load failed.
    static spSceneNode* ReadTree(const std::string& bytes)
    {
        spSceneNode* root = nullptr;
        const bool good =
            ReadBinary(bytes, [&](hrSerialiser& s) { root = spInternal_CreateSceneNodeFromSerialiser(s); });
        if (!good)
        {
            delete root;
            return nullptr;
        }
        return root;
    }

    static spxGBSPTree* AsTree(spSceneNode* node)
    {
        return node != nullptr && node->GetTypeInformation() == spxGBSPTree::GetStaticTypeInformation()
                   ? static_cast<spxGBSPTree*>(node)
                   : nullptr;
    }

    spTest::TestRenderDevice m_device;
    spCamera m_camera;
    spViewport m_viewport;
    spDisplayListPerNode m_list{16};
};

// Root: the plane x = 0 holding a wall (and through the chain a second piece); inside (x > 0) a
// node on x = 10 with its own wall, a leaf beyond (x > 10) and one between. Outside (x < 0) one
// leaf. All of it 100 ahead of the cameras, in view.
class CorridorTree
{
public:
    CorridorTree()
    {
        const spxGBSPLeaf leaves[] = {
            Wall(-20, -5, 95, 5, 105, 0, 0), // −1: outside the root
            Wall(20, -5, 95, 5, 105, 0, 0),  // −2: beyond x = 10
            Wall(5, -5, 95, 5, 105, 0, 1),   // −3: between
            Wall(0, 5, 95, 15, 105, 0, 1),   // −4: the root wall's second piece
        };
        const spxGBSPNode nodes[] = {
            Node(mlVector4D(1, 0, 0, 0), 2, -1, Wall(0, -5, 95, 5, 105, -4, 0)),
            Node(mlVector4D(1, 0, 0, 10), -2, -3, Wall(10, -5, 95, 5, 105, 0, 1)),
        };
        EXPECT_TRUE(m_tree.Build(nodes, 2, leaves, 4, 1, 2));
        m_tree.SetFarClipScale(1.0f);
    }

    spxGBSPTree m_tree;
};

TEST_F(spxGBSPTreeTest, ConstructionAndAccessors)
{
    spxGBSPTree tree;
    EXPECT_EQ(tree.GetAttributes(), static_cast<uint32_t>(spSceneNodeAttribute_Default | 0x3));
    EXPECT_EQ(tree.GetRootIndex(), 0);
    EXPECT_EQ(tree.GetFarClipScale(), 0.0f);
    EXPECT_EQ(tree.ElementCount(), 0);
    EXPECT_EQ(tree.GetLeavesInReserveCount(), 0);
    spSceneNode* made = spSceneNodeFactory::CreateInstance("GBSPTree");
    ASSERT_NE(AsTree(made), nullptr);
    delete made;

    CorridorTree corridor;
    spxGBSPTree& t = corridor.m_tree;
    EXPECT_EQ(t.GetNode(0), nullptr);
    EXPECT_EQ(t.GetNode(3), nullptr);
    EXPECT_EQ(t.GetNode(2)->m_inside, -2);
    EXPECT_EQ(t.GetConstLeaf(-5), nullptr);
    EXPECT_EQ(t.GetConstLeaf(1), nullptr);
    EXPECT_EQ(t.GetElement(-1), nullptr);
    EXPECT_EQ(t.GetElement(2), nullptr);
    EXPECT_NE(t.GetElement(1), nullptr);
    EXPECT_EQ(t.FindIDFor(t.GetConstLeaf(-3)), -3);
    EXPECT_EQ(t.FindIDFor(&t.GetNode(2)->m_polygons), 2);
    spxGBSPLeaf stray;
    EXPECT_EQ(t.FindIDFor(&stray), 0);
}

TEST_F(spxGBSPTreeTest, CullsBackToFrontForCamerasInDifferentLeaves)
{
    CorridorTree corridor;
    struct Case
    {
        float eyeX;
        std::vector<int> order;
    } cases[] = {
        // Outside the root: its inside subtree is the far side.
        {-5.0f, {-2, 2, -3, 1, -4, -1}},
        // Between the walls: outside, the root's polygons (with their chain), then the inside.
        {5.0f, {-1, 1, -4, -2, 2, -3}},
        // Beyond x = 10: the second node's outside leaf before its polygons and its inside leaf.
        {15.0f, {-1, 1, -4, -3, 2, -2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CullFrom(corridor.m_tree, V(c.eyeX, 0, 0)), c.order) << c.eyeX;
    // The tree itself joins the display list.
    EXPECT_EQ(m_list.GetNodeCount(), 1);
}

TEST_F(spxGBSPTreeTest, CullDropsWhatIsOutOfViewAndFillsAtMost3999)
{
    CorridorTree corridor;
    // Behind the camera nothing of the tree is in view.
    EXPECT_TRUE(CullFrom(corridor.m_tree, V(0, 0, 200)).empty());
    // Far clip scale: the visible depth shrinks to near + 0.001 at scale 0.
    corridor.m_tree.SetFarClipScale(0.0f);
    EXPECT_TRUE(CullFrom(corridor.m_tree, V(5, 0, 0)).empty());

    // A node whose outside leaf lies far left of the view and whose own polygons are an empty strip
    // (its volume empty at the origin, behind the near plane): only the inside leaf is collected.
    const spxGBSPLeaf sides[] = {Square(-1, -1, 1, 1, 100, 0, 0), Square(-501, -1, -499, 1, 100, 0, 0)};
    const spxGBSPNode split[] = {
        Node(mlVector4D(1, 0, 0, -250), -1, -2, spxGBSPLeaf(), spBoundingVolume(V(-250, 0, 100), 260))};
    spxGBSPTree sideways;
    ASSERT_TRUE(sideways.Build(split, 1, sides, 2, 1, 1));
    sideways.SetFarClipScale(1.0f);
    EXPECT_EQ(CullFrom(sideways, V(0, 0, 0)), std::vector<int>{-1});
    // The node's sphere wholly out of view: nothing below it is looked at.
    EXPECT_TRUE(CullFrom(sideways, V(2000, 0, 0)).empty());

    // A root leaf whose chain runs through 4,100 leaves.
    std::vector<spxGBSPLeaf> leaves;
    for (int i = 0; i < 4100; ++i)
        leaves.push_back(Square(-1, -1, 1, 1, 50, i + 1 < 4100 ? -(i + 2) : 0, 0));
    spxGBSPTree tree;
    ASSERT_TRUE(tree.Build(nullptr, 0, leaves.data(), 4100, -1, 1));
    tree.SetFarClipScale(1.0f);
    std::vector<int> ids = CullFrom(tree, V(0, 0, 0));
    ASSERT_EQ(ids.size(), 3999u);
    EXPECT_EQ(ids.front(), -1);
    EXPECT_EQ(ids.back(), -3999);

    // Root 0: nothing collected, the far clip untouched (checked by CullFrom).
    spxGBSPTree empty;
    EXPECT_TRUE(CullFrom(empty, V(0, 0, 0)).empty());
}

// Counts the leaves it was asked to draw.
class CountingBehaviour : public spxGBSPRenderBehaviour
{
public:
    explicit CountingBehaviour(int* calls) : m_calls(calls) {}
    void Render(spxGBSPLeaf& leaf, spSurfaceProperties& surface, spxGBSPCurrentState& state,
                spxGBSPPrimitiveStream& stream) override
    {
        ++*m_calls;
        state.Apply(surface, stream);
        stream.AddStrip(leaf.m_vertices, leaf.m_vertexCount);
    }
    int* m_calls;
};

TEST_F(spxGBSPTreeTest, RenderCompilesOnceAppliesChangedSurfacesAndSkipsShortStrips)
{
    CorridorTree corridor;
    spxGBSPTree& tree = corridor.m_tree;
    // Reading compiles; a built tree compiles at its first draw.
    tree.GetLeaf(-3)->m_vertexCount = 2;
    EXPECT_EQ(CullFrom(tree, V(5, 0, 0)), (std::vector<int>{-1, 1, -4, -2, 2, -3}));
    m_device.Take();
    tree.Render();
    std::vector<std::string> log = m_device.Take();
    const auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
    // Five strips: −3 has two vertices left. Elements 0, 0, 1, 0, 1 in drawing order: four changes.
    EXPECT_EQ(count("CreateVertexSet 5 00000049"), 0);
    EXPECT_EQ(count("CreateVertexSet 4 00000049"), 5);
    EXPECT_EQ(count("CreateGeometrySet"), 5);
    EXPECT_EQ(count("RenderGeometrySet 0 -"), 5);
    EXPECT_EQ(count("SetTexture 0 null"), 4);
    EXPECT_EQ(count("SetMaterial"), 4);
    EXPECT_EQ(count("SetRenderOption 15 1"), 5) << "32-bit vertex colour while a set is made";
    EXPECT_EQ(count("SetRenderOption 15 0"), 5);
    EXPECT_EQ(spTest::MemoryVertexSet::s_live, 0) << "vertex sets are released once compiled";

    // The second draw compiles nothing.
    tree.Render();
    log = m_device.Take();
    EXPECT_EQ(count("CreateGeometrySet"), 0);
    EXPECT_EQ(count("RenderGeometrySet 0 -"), 5);

    // GetLeaf drops the geometry; the next draw compiles that strip again.
    spxGBSPLeaf* edited = tree.GetLeaf(-2);
    EXPECT_EQ(edited->m_geometry, nullptr);
    EXPECT_NE(tree.GetConstLeaf(-1)->m_geometry, nullptr);
    edited->m_vertices[0].z = 90.0f;
    tree.Render();
    log = m_device.Take();
    EXPECT_EQ(count("CreateGeometrySet"), 1);
    EXPECT_NE(edited->m_geometry, nullptr);

    // A behaviour draws its element's leaves instead.
    int calls = 0;
    tree.SetRenderBehaviour(1, new CountingBehaviour(&calls));
    tree.SetRenderBehaviour(7, nullptr); // ignored
    tree.Render();
    log = m_device.Take();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(count("RenderGeometrySet 0 -"), 3);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line)
                            { return line.rfind("RenderPrimitive 4 4", 0) == 0; }),
              2);
    // Replacing deletes the old behaviour (a leak would show under the sanitizer).
    tree.SetRenderBehaviour(1, nullptr);
    tree.Render();
    EXPECT_EQ(calls, 2);
}

// The last vertex set made, kept alive by two references of its own (a release that leaves one
// hands that one to the device as well).
spVertexSet* g_lastSet = nullptr;

spVertexSet* KeepLastSet(int count, unsigned attributes)
{
    g_lastSet = spTest::MakeMemoryVertexSet(count, attributes);
    g_lastSet->AddReference();
    g_lastSet->AddReference();
    return g_lastSet;
}

TEST_F(spxGBSPTreeTest, CompiledStripCarriesPositionsColoursAndCoordinates)
{
    m_device.SetVertexSetMaker(&KeepLastSet, &spTest::DropMemoryVertexSet);
    spxGBSPLeaf leaf = Square(0, 0, 2, 4, 1);
    leaf.m_vertices[3].colour = 0x80FF0033u;
    leaf.CompileGeometry();
    ASSERT_NE(leaf.m_geometry, nullptr);
    ASSERT_NE(g_lastSet, nullptr);
    EXPECT_EQ(g_lastSet->GetReferenceCount(), 2) << "the leaf released its vertex set";
    spVertexIteratorGroup vertices(*g_lastSet, spVertexSet::Read);
    EXPECT_EQ(vertices.m_position[3].x, 2.0f);
    EXPECT_EQ(vertices.m_position[3].y, 4.0f);
    EXPECT_EQ(vertices.m_position[3].z, 1.0f);
    EXPECT_EQ(vertices.m_position[3].w, 0.0f);
    EXPECT_FLOAT_EQ(vertices.m_color[3].a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(vertices.m_color[3].r, 1.0f);
    EXPECT_FLOAT_EQ(vertices.m_color[3].g, 0.0f);
    EXPECT_FLOAT_EQ(vertices.m_color[3].b, 0.2f);
    EXPECT_EQ(vertices.m_textureCoords[3].x, 1.0f);
    EXPECT_EQ(vertices.m_textureCoords[3].y, 1.0f);
    g_lastSet->Unlock();
    g_lastSet->RemoveReference();
    spTest::DropMemoryVertexSet(g_lastSet);
    g_lastSet = nullptr;

    // Copies share the geometry; emptying one drops its share, the last share goes to the device.
    spxGBSPLeaf copy = leaf;
    EXPECT_EQ(copy.m_geometry, leaf.m_geometry);
    EXPECT_EQ(leaf.m_geometry->GetReferenceCount(), 2);
    copy.EmptyLeaf();
    EXPECT_EQ(copy.m_vertexCount, 0);
    EXPECT_EQ(copy.m_chain, 0);
    EXPECT_EQ(copy.m_elementIndex, -1);
    EXPECT_EQ(copy.m_geometry, nullptr);
    EXPECT_EQ(leaf.m_geometry->GetReferenceCount(), 1);
    m_device.Take();
    leaf.InvalidateGeometry();
    EXPECT_EQ(leaf.m_geometry, nullptr);
    EXPECT_EQ(m_device.Take(), std::vector<std::string>{"DeleteGeometrySet"});
    // Fewer than three vertices compile nothing.
    leaf.m_vertexCount = 2;
    leaf.CompileGeometry();
    EXPECT_EQ(leaf.m_geometry, nullptr);
}

TEST_F(spxGBSPTreeTest, ReserveArithmetic)
{
    CorridorTree corridor;
    spxGBSPTree& tree = corridor.m_tree;
    tree.GetLeaf(-1)->CompileGeometry();
    const spGeometrySet* compiled = tree.GetConstLeaf(-1)->m_geometry;
    int index = 7;
    EXPECT_EQ(tree.CreateNewLeaf(index), nullptr);
    EXPECT_EQ(index, 0);

    tree.ReserveExtraLeaves(10);
    EXPECT_EQ(tree.GetLeafCount(), 14);
    EXPECT_EQ(tree.GetLeavesInReserveCount(), 10);
    EXPECT_EQ(tree.GetConstLeaf(-1)->m_geometry, compiled) << "copied leaves keep their geometry";
    EXPECT_EQ(compiled->GetReferenceCount(), 1);
    tree.ReserveExtraLeaves(10);
    EXPECT_EQ(tree.GetLeafCount(), 14) << "ten in all";
    tree.ReserveExtraLeaves(3);
    EXPECT_EQ(tree.GetLeafCount(), 14);

    for (int i = 0; i < 4; ++i)
    {
        spxGBSPLeaf* leaf = tree.CreateNewLeaf(index);
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(index, -(5 + i));
        EXPECT_EQ(tree.GetConstLeaf(index), leaf);
        EXPECT_EQ(leaf->m_vertexCount, 0);
        EXPECT_EQ(leaf->m_elementIndex, -1);
    }
    EXPECT_EQ(tree.GetLeavesInReserveCount(), 6);
    tree.ReserveExtraLeaves(10);
    EXPECT_EQ(tree.GetLeafCount(), 18) << "four more";
    EXPECT_EQ(tree.GetLeavesInReserveCount(), 10);
    EXPECT_NE(tree.CreateNewLeaf(index), nullptr);
    EXPECT_EQ(index, -9) << "the reserve goes on where it stood";
    for (int i = 0; i < 9; ++i)
        tree.CreateNewLeaf(index);
    EXPECT_EQ(index, -18);
    EXPECT_EQ(tree.CreateNewLeaf(index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(tree.GetLeavesInReserveCount(), 0);
}

TEST_F(spxGBSPTreeTest, ChainsAndElements)
{
    // Leaves −1 → −3 → −2, and the root node's polygons → −4 → −5.
    const spxGBSPLeaf leaves[] = {Square(0, 0, 1, 1, 0, -3), Square(0, 0, 1, 1, 0), Square(0, 0, 1, 1, 0, -2),
                                  Square(0, 0, 1, 1, 0, -5), Square(0, 0, 1, 1, 0)};
    const spxGBSPNode nodes[] = {Node(mlVector4D(0, 0, 1, 0), -1, 0, Square(0, 0, 1, 1, 0, -4))};
    spxGBSPTree tree;
    ASSERT_TRUE(tree.Build(nodes, 1, leaves, 5, 1));
    EXPECT_EQ(tree.FindStartOfChain(tree.GetLeaf(-2)), tree.GetLeaf(-1));
    EXPECT_EQ(tree.FindStartOfChain(tree.GetLeaf(-3)), tree.GetLeaf(-1));
    EXPECT_EQ(tree.FindStartOfChain(tree.GetLeaf(-1)), tree.GetLeaf(-1));
    EXPECT_EQ(tree.FindStartOfChain(tree.GetLeaf(-5)), &tree.GetNode(1)->m_polygons);
    spxGBSPLeaf* polygons = &tree.GetNode(1)->m_polygons;
    EXPECT_EQ(tree.FindStartOfChain(polygons), polygons);
    // A loop edited in afterwards ends the search.
    tree.GetLeaf(-2)->m_chain = -1;
    EXPECT_NE(tree.FindStartOfChain(tree.GetLeaf(-2)), nullptr);

    spSurfaceProperties surface;
    surface.GetRenderStateGroup().SetPixelBlend(4);
    int calls = 0;
    EXPECT_EQ(tree.AddElement(surface), 0);
    tree.SetRenderBehaviour(0, new CountingBehaviour(&calls));
    EXPECT_EQ(tree.AddElement(spSurfaceProperties()), 1);
    ASSERT_EQ(tree.ElementCount(), 2);
    EXPECT_EQ(tree.GetElement(0)->GetRenderStateGroup().GetPixelBlend(), 4);
    EXPECT_NE(tree.GetElement(0)->m_renderBehaviour, nullptr) << "behaviours move with the table";
    EXPECT_EQ(tree.GetElement(1)->m_renderBehaviour, nullptr);
}

TEST_F(spxGBSPTreeTest, BuildRefusesBrokenLinks)
{
    struct Case
    {
        const char* what;
        int root;
        std::vector<spxGBSPNode> nodes;
        std::vector<spxGBSPLeaf> leaves;
        int elements;
    } cases[] = {
        {"root out of range", 3, {}, {Square(0, 0, 1, 1, 0)}, 0},
        {"root leaf out of range", -2, {}, {Square(0, 0, 1, 1, 0)}, 0},
        {"child is its own node", 1, {Node(mlVector4D(0, 0, 1, 0), 1, 0)}, {}, 0},
        {"children loop", 1, {Node(mlVector4D(0, 0, 1, 0), 2, 0), Node(mlVector4D(0, 0, 1, 0), 0, 1)}, {}, 0},
        {"shared node", 1, {Node(mlVector4D(0, 0, 1, 0), 2, 2), Node(mlVector4D(0, 0, 1, 0), 0, 0)}, {}, 0},
        {"child out of range", 1, {Node(mlVector4D(0, 0, 1, 0), -3, 0)}, {Square(0, 0, 1, 1, 0)}, 0},
        {"chain loops", -1, {}, {Square(0, 0, 1, 1, 0, -2), Square(0, 0, 1, 1, 0, -1)}, 0},
        {"chain on itself", -1, {}, {Square(0, 0, 1, 1, 0, -1)}, 0},
        {"chain names a node", -1, {Node(mlVector4D(0, 0, 1, 0), 0, 0)}, {Square(0, 0, 1, 1, 0, 1)}, 0},
        {"node polygons chain out of range", 1, {Node(mlVector4D(0, 0, 1, 0), 0, 0, Empty(-4))}, {}, 0},
        {"element out of range", -1, {}, {Square(0, 0, 1, 1, 0, 0, 1)}, 1},
        {"element below −1", -1, {}, {Square(0, 0, 1, 1, 0, 0, -2)}, 1},
    };
    for (const Case& c : cases)
    {
        spxGBSPTree tree;
        EXPECT_FALSE(tree.Build(c.nodes.data(), static_cast<int>(c.nodes.size()), c.leaves.data(),
                                static_cast<int>(c.leaves.size()), c.root, c.elements))
            << c.what;
        EXPECT_EQ(tree.GetRootIndex(), 0) << c.what;
        EXPECT_EQ(tree.GetLeafCount(), 0) << c.what;
    }
    spxGBSPLeaf tooMany = Square(0, 0, 1, 1, 0);
    tooMany.m_vertexCount = 8;
    spxGBSPTree tree;
    EXPECT_FALSE(tree.Build(nullptr, 0, &tooMany, 1, -1));

    // A chain of nodes one deeper than allowed, and one at the limit.
    for (int depth : {spxGBSPTree::c_maxDepth, spxGBSPTree::c_maxDepth + 1})
    {
        std::vector<spxGBSPNode> nodes;
        for (int i = 0; i <= depth; ++i)
            nodes.push_back(Node(mlVector4D(0, 0, 1, static_cast<float>(i)), i < depth ? i + 2 : 0, 0));
        EXPECT_EQ(tree.Build(nodes.data(), static_cast<int>(nodes.size()), nullptr, 0, 1),
                  depth == spxGBSPTree::c_maxDepth)
            << depth;
    }
}

TEST_F(spxGBSPTreeTest, LinksEditedIntoLoopsEndTheWalks)
{
    CorridorTree corridor;
    spxGBSPTree& tree = corridor.m_tree;
    tree.GetNode(2)->m_inside = 1;
    tree.GetNode(2)->m_outside = 2;
    tree.GetLeaf(-4)->m_chain = -4;
    // Both walks end; what they find along the way does not matter.
    (void)tree.FindIntersection(V(30, 0, 100), V(-30, 0, 100), 0.0f);
    EXPECT_LT(CullFrom(tree, V(5, 0, 0)).size(), 3999u);
}

// Segment query.

TEST_F(spxGBSPTreeTest, EmptyTreeMisses)
{
    spxGBSPTree tree;
    const spxGBSPIntersection miss = tree.FindIntersection(V(0, 0, 1), V(0, 0, -1), 0.1f);
    EXPECT_FALSE(miss.m_isHit);
    EXPECT_EQ(miss.m_leafIndex, 0);
    EXPECT_EQ(miss.m_point.z, 0.0f);
}

TEST_F(spxGBSPTreeTest, LeafRootFindsBothStripTrianglesAndTheSharedEdge)
{
    spxGBSPTree tree;
    const spxGBSPLeaf leaves[] = {Square(0, 0, 10, 10, 0)};
    ASSERT_TRUE(tree.Build(nullptr, 0, leaves, 1, -1));

    struct Case
    {
        mlVector3D at;
        bool hit;
        mlVector3D firstCorner;
    } cases[] = {
        {V(2, 2, 0), true, V(0, 0, 0)},   // first triangle
        {V(8, 8, 0), true, V(10, 0, 0)},  // second triangle, the other winding
        {V(5, 5, 0), true, V(0, 0, 0)},   // on the shared edge: the first
        {V(0, 0, 0), true, V(0, 0, 0)},   // a corner
        {V(11, 5, 0), false, V(0, 0, 0)}, // beside
    };
    for (const Case& c : cases)
        for (float tol : {0.001f, 0.0f})
        {
            const spxGBSPIntersection found =
                tree.FindIntersection(c.at + V(0, 0, 3), c.at - V(0, 0, 1), tol);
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
    // A segment lying in the plane is taken at its start, never at an undefined point.
    const spxGBSPIntersection lying = tree.FindIntersection(V(2, 2, 0), V(4, 2, 0), 0.1f);
    EXPECT_TRUE(lying.m_isHit);
    EXPECT_EQ(lying.m_point.x, 2.0f);
}

TEST_F(spxGBSPTreeTest, SegmentsAtTheToleranceBand)
{
    // Root plane z = 0 holding a floor piece; a leaf floor at z = −5 outside.
    const spxGBSPLeaf leaves[] = {Square(0, 0, 10, 10, -5)};
    const spxGBSPNode nodes[] = {Node(mlVector4D(0, 0, 1, 0), 0, -1, Square(0, 0, 10, 10, 0))};
    spxGBSPTree tree;
    ASSERT_TRUE(tree.Build(nodes, 1, leaves, 1, 1));
    struct Case
    {
        const char* what;
        mlVector3D start;
        mlVector3D end;
        float tol;
        bool hit;
        float z;
    } cases[] = {
        {"ends within tol above the node plane", V(2, 2, 3), V(2, 2, 0.05f), 0.1f, true, 0.0f},
        {"ends just outside tol", V(2, 2, 3), V(2, 2, 0.15f), 0.1f, false, 0.0f},
        {"starts within tol below", V(2, 2, -0.05f), V(2, 2, -3), 0.1f, true, 0.0f},
        {"grazes beside the edge within tol", V(10.05f, 5, 1), V(10.05f, 5, -1), 0.1f, true, 0.0f},
        {"beside the edge beyond tol", V(10.2f, 5, 1), V(10.2f, 5, -1), 0.1f, false, 0.0f},
        {"ends within tol of the leaf plane", V(2, 2, -3), V(2, 2, -4.95f), 0.1f, true, -5.0f},
        {"stops short of the leaf plane", V(2, 2, -3), V(2, 2, -4.8f), 0.1f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        const spxGBSPIntersection found = tree.FindIntersection(c.start, c.end, c.tol);
        EXPECT_EQ(found.m_isHit, c.hit) << c.what;
        if (c.hit && found.m_isHit)
        {
            EXPECT_NEAR(found.m_point.z, c.z, 1e-5f) << c.what << ": the line's crossing with the plane";
        }
    }
}

TEST_F(spxGBSPTreeTest, NodeSearchOrderAndChains)
{
    // Root plane z = 0 holding the floor; inside (above) a shelf at z = 5; outside (below) a pit
    // floor at z = −5. The floor's chain runs through an empty leaf to a second piece.
    const spxGBSPLeaf leaves[] = {
        Square(0, 0, 10, 10, 5),  // leaf −1: shelf
        Square(0, 0, 10, 10, -5), // leaf −2: pit
        Empty(-4),                // leaf −3: empty, chained on
        Square(20, 0, 30, 10, 0), // leaf −4: second floor piece
    };
    const spxGBSPNode nodes[] = {Node(mlVector4D(0, 0, 1, 0), -1, -2, Square(0, 0, 10, 10, 0, -3))};
    spxGBSPTree tree;
    ASSERT_TRUE(tree.Build(nodes, 1, leaves, 4, 1));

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
    // A leaf child whose first strip is empty takes the chain's plane from the next strip.
    EXPECT_TRUE(tree.FindIntersection(*tree.GetConstLeaf(-3), V(23, 2, 3), V(23, 2, -1), 0.0f).m_isHit);
}

TEST_F(spxGBSPTreeTest, SegmentWhollyInFrontNeverVisitsTheOutside)
{
    // The outside leaf lies (wrongly) above the plane: only a visit could find it.
    const spxGBSPLeaf leaves[] = {Square(0, 0, 10, 10, 5)};
    const spxGBSPNode nodes[] = {Node(mlVector4D(0, 0, 1, 0), 0, -1)};
    spxGBSPTree tree;
    ASSERT_TRUE(tree.Build(nodes, 1, leaves, 1, 1));
    EXPECT_FALSE(tree.FindIntersection(V(3, 3, 8), V(3, 3, 2), 0.5f).m_isHit);
    // Reaching the band, the near side is the outside: it is searched.
    EXPECT_TRUE(tree.FindIntersection(V(3, 3, 8), V(3, 3, 0.2f), 0.5f).m_isHit);
}

// Scene file.

TEST_F(spxGBSPTreeTest, SceneFileRoundTripCompilesEveryStrip)
{
    CorridorTree corridor;
    spxGBSPTree& tree = corridor.m_tree;
    tree.SetName("world");
    tree.SetFarClipScale(0.75f);
    tree.GetElement(1)->GetRenderStateGroup().SetPixelBlend(2);
    tree.GetLeaf(-2)->m_vertices[1].colour = 0x11223344u;
    tree.SetRenderBehaviour(0, new CountingBehaviour(nullptr));
    const std::string bytes = WriteTree(tree);

    m_device.Take();
    spxGBSPTree* read = AsTree(ReadTree(bytes));
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetName(), "world");
    EXPECT_EQ(read->GetFarClipScale(), 0.75f);
    EXPECT_EQ(read->GetRootIndex(), 1);
    EXPECT_EQ(read->GetNodeCount(), 2);
    EXPECT_EQ(read->GetLeafCount(), 4);
    ASSERT_EQ(read->ElementCount(), 2);
    EXPECT_EQ(read->GetElement(1)->GetRenderStateGroup().GetPixelBlend(), 2);
    EXPECT_EQ(read->GetElement(0)->m_renderBehaviour, nullptr) << "behaviours are not stored";
    EXPECT_EQ(read->GetConstLeaf(-2)->m_vertices[1].colour, 0x11223344u);
    EXPECT_EQ(read->GetConstLeaf(-2)->m_vertices[2].u, tree.GetConstLeaf(-2)->m_vertices[2].u);
    EXPECT_EQ(read->GetNode(2)->m_plane.w, 10.0f);
    EXPECT_EQ(read->GetNode(1)->m_polygons.m_chain, -4);
    EXPECT_EQ(read->GetConstLeaf(-1)->m_boundingVolume, tree.GetConstLeaf(-1)->m_boundingVolume);
    for (int i = 1; i <= 4; ++i)
        EXPECT_NE(read->GetConstLeaf(-i)->m_geometry, nullptr) << i;
    EXPECT_NE(read->GetNode(1)->m_polygons.m_geometry, nullptr);
    const std::vector<std::string> log = m_device.Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "CreateGeometrySet"), 6);
    EXPECT_EQ(WriteTree(*read), bytes);
    delete read;
}

// A floor strip under a root leaf, written by hand.
std::string FloorText(int vertexCount)
{
    using hrTest::Line;
    std::string text = "~GBSPTree \"floor\"\n{\n\tVersion\t1\n" + Line(1, "StorePrimitiveVertices", "true") +
                       Line(1, "FarClipScale", "0.5") + Line(1, "RootNodeIndex", "-1") +
                       Line(1, "NodeCount", "0") + Line(1, "LeafCount", "1") +
                       Line(1, "VertexCount", std::to_string(vertexCount));
    const char* const vertices[] = {"\t( 0 0 0 ) 4278190335 ( 0 0 )\n", "\t( 0 10 0 ) 4278190335 ( 0 1 )\n",
                                    "\t( 10 0 0 ) 4278190335 ( 1 0 )\n",
                                    "\t( 10 10 0 ) 4278190335 ( 1 1 )\n"};
    for (int i = 0; i < vertexCount; ++i)
        text += vertices[i % 4];
    text += Line(1, "Chain", "0") + Line(1, "ElementIndex", "0") + "\t( 5 5 0 ) 7.1\n" +
            Line(1, "ElementCount", "1") +
            "\t~SurfaceProperties\n\t{\n\t\tVersion\t1\n\t\tTexture\t\"\"\n\t\t~Material\n\t\t{\n" +
            Line(3, "diffuse", "( 1 1 1 1 )") + Line(3, "specular", "( 0 0 0 1 )") +
            Line(3, "ambient", "( 0 0 0 1 )") + Line(3, "specularPower", "0") +
            "\t\t}\n\t\t~RenderStateGroup\n\t\t{\n\t\t\tVersion\t2\n" + Line(3, "PixelBlend", "4") +
            Line(3, "TextureBlend", "0") + Line(3, "TextureClamp", "0") + Line(3, "TextureFlip", "0") +
            Line(3, "TextureFilter", "0") + Line(3, "CullMode", "0") + "\t\t}\n\t}\n" + "\tVersion\t3\n" +
            Line(1, "position", "( 0 0 0 )") + Line(1, "rotation", "( 0 0 0 1 )") + Line(1, "scale", "1") +
            Line(1, "attributes", "0");
    for (const char* radius : {"-1", "3.4028235e37"})
        text += std::string(
                    "\t~BoundingVolume\n\t{\n\t\tVersion\t1\n\t\tHasBoundingVolume\ttrue\n\t\tType\t1\n") +
                "\t\tSphere Centre\t( 0 0 0 )\n\t\t\n\t\tSphere Radius\t" + radius + "\n\t}\n";
    return text + "}\n";
    return text;
}

TEST_F(spxGBSPTreeTest, HandWrittenTextTree)
{
    spSceneNode* node = nullptr;
    EXPECT_TRUE(
        ReadText(FloorText(4), [&](hrSerialiser& s) { node = spInternal_CreateSceneNodeFromSerialiser(s); }));
    spxGBSPTree* tree = AsTree(node);
    ASSERT_NE(tree, nullptr);
    EXPECT_STREQ(tree->GetName(), "floor");
    EXPECT_EQ(tree->GetFarClipScale(), 0.5f);
    ASSERT_EQ(tree->GetLeafCount(), 1);
    const spxGBSPLeaf& leaf = *tree->GetConstLeaf(-1);
    EXPECT_EQ(leaf.m_vertexCount, 4);
    EXPECT_EQ(leaf.m_vertices[3].x, 10.0f);
    EXPECT_EQ(leaf.m_vertices[1].v, 1.0f);
    EXPECT_EQ(leaf.m_vertices[2].colour, 0xFF0000FFu);
    EXPECT_EQ(leaf.m_boundingVolume.GetSphereRadius(), 7.1f);
    EXPECT_NE(leaf.m_geometry, nullptr);
    EXPECT_EQ(tree->GetElement(0)->GetRenderStateGroup().GetPixelBlend(), 4);
    const spxGBSPIntersection hit = tree->FindIntersection(V(3, 6, 5), V(3, 6, -5), 0.0f);
    EXPECT_TRUE(hit.m_isHit);
    EXPECT_EQ(hit.m_leafIndex, -1);
    delete node;

    kswSetDamageIsFatal(false);
    node = nullptr;
    EXPECT_FALSE(
        ReadText(FloorText(8), [&](hrSerialiser& s) { node = spInternal_CreateSceneNodeFromSerialiser(s); }))
        << "eight vertices do not fit a strip";
    delete node;
}

// The offset of the first occurrence of the 32-bit value followed by the float.
size_t Find(const std::string& bytes, int32_t value, float next)
{
    std::string pattern(8, '\0');
    std::memcpy(&pattern[0], &value, 4);
    std::memcpy(&pattern[4], &next, 4);
    return bytes.find(pattern);
}

TEST_F(spxGBSPTreeTest, DamagedFilesFailTheLoad)
{
    kswSetDamageIsFatal(false);
    CorridorTree corridor;
    const std::string good = WriteTree(corridor.m_tree);
    ASSERT_NE(ReadTree(good), nullptr);
    delete ReadTree(good);

    struct Edit
    {
        const char* what;
        void (*apply)(spxGBSPTree& tree);
    } edits[] = {
        {"node loop", [](spxGBSPTree& t) { t.GetNode(2)->m_outside = 1; }},
        {"child out of range", [](spxGBSPTree& t) { t.GetNode(2)->m_outside = -9; }},
        {"chain loop", [](spxGBSPTree& t) { t.GetLeaf(-4)->m_chain = -4; }},
        {"chain names a node", [](spxGBSPTree& t) { t.GetLeaf(-4)->m_chain = 2; }},
        {"element out of range", [](spxGBSPTree& t) { t.GetLeaf(-1)->m_elementIndex = 2; }},
    };
    for (const Edit& edit : edits)
    {
        CorridorTree broken;
        edit.apply(broken.m_tree);
        EXPECT_EQ(ReadTree(WriteTree(broken.m_tree)), nullptr) << edit.what;
    }

    // Vertex count 8 in place of the first leaf's 4 (its first vertex x is −20).
    std::string bytes = good;
    const size_t at = Find(bytes, 4, -20.0f);
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 8;
    EXPECT_EQ(ReadTree(bytes), nullptr);
    // Leaf counts no file of this size can hold: beyond any tree, and within the limit but far more
    // than the test heap (read from memory, whose size the stream does not tell).
    const size_t leafCount = Find(good, 4, -20.0f) - 4;
    for (int32_t huge : {0x7FFFFFF, (1 << 20) - 1})
    {
        bytes = good;
        std::memcpy(&bytes[leafCount], &huge, 4);
        EXPECT_EQ(ReadTree(bytes), nullptr) << huge;
    }
    // Every truncation fails.
    for (size_t cut = 4; cut < good.size(); cut += 13)
        EXPECT_EQ(ReadTree(good.substr(0, cut)), nullptr) << cut;
}

// The offset of the StorePrimitiveVertices flag of the tree named "world".
size_t StoreFlag(const std::string& bytes)
{
    const size_t block = bytes.find("~GBSPTree");
    return block + std::strlen("~GBSPTree") + 1 + 1 + 4 + std::strlen("world") + 4 + 4;
}

TEST_F(spxGBSPTreeTest, TreeStoredWithoutPrimitiveVertices)
{
    CorridorTree corridor;
    corridor.m_tree.SetName("world");
    std::string bytes = WriteTree(corridor.m_tree);
    ASSERT_EQ(bytes[StoreFlag(bytes)], 1);
    bytes[StoreFlag(bytes)] = 0;
    kswSetDamageIsFatal(false);
    EXPECT_EQ(ReadTree(bytes), nullptr);
    kswSetDamageIsFatal(true);
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            delete ReadTree(bytes);
        },
        "GBSP tree was serialised out in incompatiable mode. Current mode: Store Primitive Vertices");
}

} // namespace
