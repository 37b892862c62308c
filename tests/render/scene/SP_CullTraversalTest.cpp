/*
 * Runs the cull walk over small trees and compares the display list, as node names with clip codes
 * in visiting order, with what is expected. Each test builds nodes under the fixture's root, then
 * Walk sets up the traversal state, culls from the root and reads the list back. The walk finds
 * its state through a global pointer and the scripted behaviours log to a shared list, so the
 * fixture resets both around each test.
 */
#include "SP_SceneTestFixture.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/render/SP_TestRenderDevice.h"

#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"

#include <string>
#include <utility>
#include <vector>

namespace
{

using Entries = std::vector<std::pair<std::string, uint32_t>>;

spBoundingVolume Sphere(float x, float y, float z, float r)
{
    return spBoundingVolume(mlVector3D(x, y, z), r);
}

// One log for all scripted behaviours, so it also shows the order of calls across nodes.
std::vector<std::string> g_calls;

// A cull behaviour with fixed answers that logs what it was asked.
class ScriptedCull : public spSceneNodeCullBehaviour
{
public:
    ScriptedCull(CullResult pre, CullResult post) : m_pre(pre), m_post(post) {}
    CullResult PreCull() override
    {
        g_calls.push_back("pre");
        return m_pre;
    }
    CullResult PostCull(CullResult result) override
    {
        // The argument is the walk's own finding, logged before the fixed answer replaces it.
        g_calls.push_back("post " + std::to_string(result));
        return m_post;
    }

    CullResult m_pre;
    CullResult m_post;
};

// The camera sits at the view origin (the identity camera matrix), so node spheres are given in view
// space: x right, y up, z forward. 90-degree field of view, 640 × 448, near 1, far 10000.
class spSceneNodeCullTest : public spTest::SceneFixture
{
protected:
    void SetUp() override
    {
        spTest::SceneFixture::SetUp();
        g_calls.clear();
        g_sceneTraversalAllInView = false;
        g_currentScreenspaceCullingRatio = 1.0f;
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        m_root.SetName("root");
    }
    void TearDown() override
    {
        // Walk leaves the global pointing at a local of its own that has since ended, so it is
        // cleared before anything else is torn down.
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        g_sceneTraversalAllInView = false;
        spTest::SceneFixture::TearDown();
    }

    // A visible node under the parent.
    static spSceneNode* Node(const char* name, spSceneNode* parent, const spBoundingVolume& node,
                             const spBoundingVolume& tree = spSharedBoundingVolumeInfinite)
    {
        // The tree volume is infinite unless given, so by default a node's subtree is not rejected
        // as a whole and the node's own sphere decides.
        spSceneNode* n = spTest::MakeNode(name, parent);
        n->SetAttribute(spSceneNodeAttribute_Visible, true);
        n->SetBoundingVolume(node);
        n->SetBoundingVolumeTree(tree);
        return n;
    }

    // One walk from the root into the list; returns the entries.
    Entries Walk(int listCount = 1)
    {
        spDisplayList* lists[1] = {&m_list};
        // With 2 and 2 here, a node whose attribute 0x2 is off is left out together with its
        // subtree.
        spSceneTraversalInfo info(lists, listCount, m_viewport, 2, 2, m_camera);
        // The camera's matrix has to be at the bottom of the stack before the walk, as node
        // transforms are composed on top of it.
        info.PushMatrix(mlMatrix3x4Identity);
        spSceneTraversalInfo::SetTraversalInfo(&info);
        m_list.Clear();
        m_root.Cull();
        // One matrix left means that every push during the walk was matched by a pop, also on the
        // paths that end early.
        EXPECT_EQ(info.m_matrixStackTop, info.m_matrixStack + 1);
        m_lastTop = m_list.GetNodeCount();
        Entries entries;
        for (int i = 0; i < m_list.GetNodeCount(); ++i)
            entries.emplace_back(m_list.GetEntry(i).m_node->GetName(), m_list.GetEntry(i).m_clipCode);
        return entries;
    }

    spTest::TestRenderDevice m_device;
    spCamera m_camera;
    spViewport m_viewport;
    spDisplayListPerNode m_list{256};
    spSceneNode m_root;
    int m_lastTop = 0;
};

TEST_F(spSceneNodeCullTest, SubtreesInOutAndPartlyInView)
{
    spSceneNode* in = Node("in", &m_root, spSharedBoundingVolumeZero, Sphere(0, 0, 100, 20));
    Node("in.1", in, Sphere(0, 0, 100, 1));
    Node("in.2", in, Sphere(5, 5, 100, 1));
    spSceneNode* out = Node("out", &m_root, spSharedBoundingVolumeZero, Sphere(-500, 0, 100, 20));
    Node("out.1", out, Sphere(-500, 0, 100, 1));
    // The centre lies on the left plane, so the tree straddles it and each child is tested in
    // turn. At depth 100 the view reaches x = -100: the child at -40 is about 42 units inside,
    // against a radius of 5, while the one at -200 is well outside. The group's own tree volume is
    // wholly inside again, so its child needs no more tests.
    spSceneNode* partly = Node("partly", &m_root, spSharedBoundingVolumeZero, Sphere(-100, 0, 100, 40));
    Node("partly.inside", partly, Sphere(-40, 0, 100, 5));
    Node("partly.outside", partly, Sphere(-200, 0, 100, 5));
    Node("partly.crossing", partly, Sphere(-100, 0, 100, 5));
    spSceneNode* grandparent =
        Node("partly.group", partly, spSharedBoundingVolumeZero, Sphere(-50, 0, 100, 10));
    Node("partly.group.1", grandparent, Sphere(-50, 0, 100, 2));

    // The root has no volumes and is not visible; the wholly inside subtree draws untested (clip 0),
    // the partly inside one tests each child, the outside one is never visited.
    const Entries expected = {
        {"in", 0},           {"in.1", 0},           {"in.2", 0},
        {"partly", 0x1},     {"partly.inside", 0},  {"partly.crossing", 0x1},
        {"partly.group", 0}, {"partly.group.1", 0},
    };
    EXPECT_EQ(Walk(), expected);
}

TEST_F(spSceneNodeCullTest, AttributeMaskVisibilityAndEmptyVolumes)
{
    m_root.SetAttribute(spSceneNodeAttribute_Visible, true);
    spSceneNode* masked = Node("masked", &m_root, Sphere(0, 0, 100, 1));
    masked->SetAttribute(0x2, false);
    masked->SetCullBehaviour(new ScriptedCull(spSceneNodeCullBehaviour::CullResult_Draw,
                                              spSceneNodeCullBehaviour::CullResult_Draw),
                             spSceneNodeBehaviourUsage_Owned);
    Node("masked.child", masked, Sphere(0, 0, 100, 1));
    spSceneNode* hidden = Node("hidden", &m_root, Sphere(0, 0, 100, 1));
    hidden->SetAttribute(spSceneNodeAttribute_Visible, false);
    Node("hidden.child", hidden, Sphere(0, 0, 100, 1));
    // An empty node volume is never tested: the node draws with the planes still to test.
    Node("empty", &m_root, spSharedBoundingVolumeZero);

    // 63 is all six plane bits, meaning no plane has been ruled out yet. Hiding a node does not
    // hide its children, whereas a failed attribute mask removes the whole subtree.
    const Entries expected = {{"root", 63}, {"hidden.child", 0}, {"empty", 63}};
    EXPECT_EQ(Walk(), expected);
    // The mask is checked before the behaviour is asked, so a masked node's PreCull never runs.
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(spSceneNodeCullTest, CullBehavioursOverrideTheTests)
{
    using R = spSceneNodeCullBehaviour;
    spSceneNode* stopBefore = Node("stop-before", &m_root, Sphere(0, 0, 100, 1));
    stopBefore->SetCullBehaviour(new ScriptedCull(R::CullResult_Drop, R::CullResult_Draw),
                                 spSceneNodeBehaviourUsage_Owned);
    Node("stop-before.child", stopBefore, Sphere(0, 0, 100, 1));
    spSceneNode* stopAfter = Node("stop-after", &m_root, Sphere(0, 0, 100, 1));
    stopAfter->SetCullBehaviour(new ScriptedCull(R::CullResult_NoOpinion, R::CullResult_Drop),
                                spSceneNodeBehaviourUsage_Owned);
    Node("stop-after.child", stopAfter, Sphere(0, 0, 100, 1));
    // The sphere is far outside on the left, yet the answer from PostCull wins: the node is drawn
    // and keeps its outside code 0x10001.
    spSceneNode* forced = Node("forced", &m_root, Sphere(-500, 0, 100, 1));
    forced->SetCullBehaviour(new ScriptedCull(R::CullResult_NoOpinion, R::CullResult_Draw),
                             spSceneNodeBehaviourUsage_Owned);
    spSceneNode* reported = Node("reported", &m_root, Sphere(-500, 0, 100, 1));
    reported->SetAttribute(spSceneNodeAttribute_ReportOutside, true);
    reported->SetCullBehaviour(new ScriptedCull(R::CullResult_NoOpinion, R::CullResult_NoOpinion),
                               spSceneNodeBehaviourUsage_Owned);
    // Skipping leaves out the node alone and goes on to its children, unlike dropping, which ends
    // the subtree. The Draw answer set for PostCull is never asked for.
    spSceneNode* skipped = Node("skipped", &m_root, Sphere(0, 0, 100, 1));
    skipped->SetCullBehaviour(new ScriptedCull(R::CullResult_Skip, R::CullResult_Draw),
                              spSceneNodeBehaviourUsage_Owned);
    Node("skipped.child", skipped, Sphere(0, 0, 100, 1));

    const Entries expected = {{"forced", 0x10001}, {"skipped.child", 0}};
    EXPECT_EQ(Walk(), expected);
    // PreCull of each; PostCull after the tests except where PreCull dropped or skipped the node.
    const std::vector<std::string> calls = {"pre", "pre", "post 1", "pre", "post 2", "pre", "post 3", "pre"};
    EXPECT_EQ(g_calls, calls);
}

TEST_F(spSceneNodeCullTest, SmallNodesUnderAnAllInViewParentAreNotDrawnButTheirChildrenAre)
{
    spSceneNode* parent = Node("parent", &m_root, spSharedBoundingVolumeZero, Sphere(0, 0, 100, 50));
    // 0.1 units at depth 100 is under a third of a pixel.
    spSceneNode* small = Node("small", parent, Sphere(0, 0, 100, 0.1f));
    // This sphere covers about 3.2 pixels and is kept. An all-in-view parent spares its children
    // the plane tests but not the size test, and failing that test drops the small node without
    // its subtree.
    Node("small.child", small, Sphere(0, 0, 100, 1));
    const Entries expected = {{"parent", 0}, {"small.child", 0}};
    EXPECT_EQ(Walk(), expected);
}

TEST_F(spSceneNodeCullTest, TransformsComposeOnTheMatrixStack)
{
    spSceneNode* moved = Node("moved", &m_root, Sphere(0, 0, 0, 1));
    moved->SetPosition(mlVector3D(0, 0, 100));
    spSceneNode* inner = Node("inner", moved, Sphere(0, 0, 0, 1));
    inner->SetPosition(mlVector3D(10, 0, 0));
    spSceneNode* plain = Node("plain", inner, Sphere(0, 0, 0, 1));
    (void)plain;
    Node("behind", &m_root, Sphere(0, 0, 0, 1))->SetPosition(mlVector3D(0, 0, -100));

    Entries entries = Walk();
    const Entries expected = {{"moved", 0}, {"inner", 0}, {"plain", 0}};
    ASSERT_EQ(entries, expected);
    // Row 3 of the matrix is the translation. The inner node takes x = 10 from its own position
    // and z = 100 from its parent, and the plain node, having no transform, uses the inner node's
    // matrix unchanged.
    EXPECT_EQ(m_list.GetEntry(0).m_matrix[3].z, 100.0f);
    EXPECT_EQ(m_list.GetEntry(1).m_matrix[3].x, 10.0f);
    EXPECT_EQ(m_list.GetEntry(1).m_matrix[3].z, 100.0f);
    EXPECT_EQ(m_list.GetEntry(2).m_matrix[3].x, 10.0f);
}

TEST_F(spSceneNodeCullTest, LimitsAreChecked)
{
    // 70 transformed nodes on one path: the stack holds the camera and 63 more.
    spSceneNode* at = &m_root;
    for (int i = 0; i < 70; ++i)
    {
        at = Node(std::to_string(i).c_str(), at, spSharedBoundingVolumeZero);
        // The tiny offset gives each node a transform of its own and so a place on the stack; a
        // node without one would use none. The empty volumes keep sphere tests out of the result.
        at->SetPosition(mlVector3D(0, 0, 0.001f));
    }
    // A display-list index the walk has no list for.
    Node("elsewhere", &m_root, spSharedBoundingVolumeZero)->SetDisplayListIndex(5);

    // The counter runs on across walks, so the test compares the difference.
    uint32_t dropped = spSceneTraversalInfo::GetDroppedNodeCount();
    Entries entries = Walk();
    // Nodes 0 to 62 fit above the camera's matrix. Node 63 is dropped with everything below it and
    // counted once; the node with the unknown list index is the second drop.
    EXPECT_EQ(entries.size(), 63u);
    EXPECT_EQ(entries.back().first, "62");
    EXPECT_EQ(spSceneTraversalInfo::GetDroppedNodeCount(), dropped + 2);
}

TEST_F(spSceneNodeCullTest, MoreThanEightListsIsFatal)
{
    spDisplayList* lists[9] = {};
    // The death test matches the child process's error output, so fatal messages are directed
    // there first, within the same expression. Null lists will do, since the count alone must stop
    // the constructor.
    EXPECT_DEATH((hrTest::FatalToStderr(), spSceneTraversalInfo(lists, 9, m_viewport, 2, 2, m_camera)),
                 "9 display lists");
}

} // namespace
