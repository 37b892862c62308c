/*
 * Builds small scene trees from nodes with hand-placed spheres, culls them from m_root and
 * compares what lands in the display lists, in which order and with which clip codes. Walk does
 * the culling and returns list 0 as pairs of name and code; rendering that list afterwards makes
 * nodes and switchers append to g_drawn, so culling and drawing are checked apart. Rendering draws
 * what the last Walk left, so Walk must come first. The validation and optimiser tests call their
 * passes directly, without a walk. The traversal pointer, the performance switches and g_drawn are
 * global, so the fixture resets them around each test.
 */
#include "SP_SceneTestFixture.h"

#include "tests/render/SP_TestRenderDevice.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_Validation.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_ScenePartition.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SceneValidationInfo.h"

#include "support/ML_Transform.h"

#include <string>
#include <utility>
#include <vector>

namespace
{

using Entries = std::vector<std::pair<std::string, uint32_t>>;

// One log for node draws and switcher hooks together, so that a comparison also shows how the two
// interleave.
std::vector<std::string> g_drawn;

spBoundingVolume Sphere(float x, float y, float z, float r)
{
    return spBoundingVolume(mlVector3D(x, y, z), r);
}

// A visible node that notes its drawing.
class DrawNode : public spSceneNode
{
public:
    // Culling lists a node only if it has this attribute. A plain spSceneNode such as m_root stays
    // out of the lists, though its children are still visited.
    DrawNode() { SetAttribute(spSceneNodeAttribute_Visible, true); }
    void Render() override { g_drawn.push_back(GetName()); }
};

class NoteBehaviour : public spSceneNodeRenderBehaviour
{
public:
    void PreRender() override { g_drawn.push_back("pre"); }
    void PostRender() override { g_drawn.push_back("post"); }
};

// Which hook a Render call reaches depends on counts that the switcher keeps, so the log shows the
// choice it made.
class LoggingSwitcher : public spSceneStateSwitcher
{
public:
    void PreRenderTree() override { g_drawn.push_back(std::string("enter ") + GetName()); }
    void PostRenderTree() override { g_drawn.push_back(std::string("leave ") + GetName()); }
};

// Installs itself as the error handler for its lifetime and puts the previous one back at the end.
// Two of them must therefore end in the reverse order of their creation, which block scope gives.
class Recorder : public spValidationErrorHandler
{
public:
    Recorder() { m_previous = spValidationManager::SetErrorHandler(this); }
    ~Recorder() override { spValidationManager::SetErrorHandler(m_previous); }
    void HandleSceneError(const kswString& message) override { m_reports.emplace_back(message.c_str()); }

    std::vector<std::string> m_reports;

private:
    spValidationErrorHandler* m_previous;
};

// A node of the class under the parent with the volumes.
template <class T = DrawNode>
T* Node(const char* name, spSceneNode* parent, const spBoundingVolume& node,
        const spBoundingVolume& tree = spSharedBoundingVolumeInfinite)
{
    T* n = new T;
    n->SetName(name);
    // Appending keeps siblings in the order of creation. The expected lists rely on it, since the
    // entries come out in tree order.
    n->SetParent(parent, spSceneNode::c_last);
    n->SetBoundingVolume(node);
    // The default infinite volume never rejects a subtree, so such a node is judged by its own
    // sphere alone and its children are still reached.
    n->SetBoundingVolumeTree(tree);
    return n;
}

// The camera sits at the view origin (identity camera matrix), so spheres are given in view space:
// x right, y up, z forward; 90-degree field of view, 640 × 448.
class spScenePartitionTest : public spTest::SceneFixture
{
protected:
    // The base set-up goes first. The globals set after it outlast a test, so a value left by an
    // earlier one could change which nodes are culled.
    void SetUp() override
    {
        spTest::SceneFixture::SetUp();
        spPerformanceManager::Startup();
        g_drawn.clear();
        g_sceneTraversalAllInView = false;
        g_currentScreenspaceCullingRatio = 1.0f;
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        m_root.SetName("root");
    }
    void TearDown() override
    {
        // Walk installs its own info as the current one, so the pointer is cleared before the next
        // test. Startup runs again because a test may have turned a switch off.
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        spPerformanceManager::Startup();
        spTest::SceneFixture::TearDown();
    }

    // One walk from the root into the lists; returns the entries of list 0.
    Entries Walk()
    {
        // The display list index of a node picks from this array. Only list 0 is returned, so a
        // node sent to list 1 is missing from the result.
        spDisplayList* lists[2] = {&m_list, &m_second};
        spSceneTraversalInfo info(lists, 2, m_viewport, 0, 0, m_camera);
        // Base matrix for the walk. As it is the identity, a sphere under parents that have not
        // been moved is in view space just as written.
        info.PushMatrix(mlMatrix3x4Identity);
        spSceneTraversalInfo::SetTraversalInfo(&info);
        // A test may walk more than once, so entries of the earlier walk have to go first.
        m_list.Clear();
        m_second.Clear();
        m_root.Cull();
        // Only the identity pushed above may remain: a node that pushed its matrix without popping
        // it would shift the matrices of the nodes after it.
        EXPECT_EQ(info.m_matrixStackTop, info.m_matrixStack + 1);
        return Read(m_list);
    }

    static Entries Read(const spDisplayListPerNode& list)
    {
        Entries entries;
        for (int i = 0; i < list.GetNodeCount(); ++i)
            entries.emplace_back(list.GetEntry(i).m_node->GetName(), list.GetEntry(i).m_clipCode);
        return entries;
    }

    static Entries GroupEntries(const spStaticSceneNodeGroup& group)
    {
        Entries entries;
        for (int i = 0; i < group.GetEntryCount(); ++i)
            entries.emplace_back(group.GetEntry(i).m_node->GetName(), group.GetEntry(i).m_clipFlags);
        return entries;
    }

    // Members are destroyed in reverse order, so m_root goes first and the device last.
    spTest::TestRenderDevice m_device;
    spCamera m_camera;
    spViewport m_viewport;
    spDisplayListPerNode m_list{64};
    spDisplayListPerNode m_second{64};
    spSceneNode m_root;
};

// A group of in-view, partly-in-view and outside nodes, with a hidden node and a tiny one.
spStaticSceneNodeGroup* BuildGroup(spSceneNode* root)
{
    // Room for 16 entries, well above the four that pass the culling, so nothing is dropped for
    // lack of space.
    auto* group = new spStaticSceneNodeGroup(16);
    group->SetName("group");
    group->SetParent(root, spSceneNode::c_last);
    // The side planes lie at 45 degrees, so a centre at depth 100 is 100 / √2, about 70.7, away
    // from them. The tree radius of 20 fits wholly inside.
    spSceneNode* inside = Node("inside", group, Sphere(0, 0, 100, 5), Sphere(0, 0, 100, 20));
    // Same place as its sibling but a tenth of the radius, so only the size test can tell the two
    // apart.
    Node("inside.tiny", inside, Sphere(0, 0, 100, 0.1f));
    Node("inside.child", inside, Sphere(0, 0, 100, 1));
    // With x = -100 and z = 100 the centre lies exactly on the left plane, so the sphere straddles
    // it whatever its radius.
    Node("crossing", group, Sphere(-100, 0, 100, 5));
    // The centre is (500 - 100) / √2, about 283, beyond the left plane, far more than the radius
    // of 5.
    Node("outside", group, Sphere(-500, 0, 100, 5));
    spSceneNode* hidden = Node("hidden", group, Sphere(0, 0, 100, 1));
    // Hides this node only. Its child keeps its own attribute and is still expected in the
    // results.
    hidden->SetAttribute(spSceneNodeAttribute_Visible, false);
    Node("hidden.child", hidden, Sphere(0, 0, 100, 1));
    // The sphere of the child below is in view, so only the test of this tree sphere can keep the
    // child out.
    spSceneNode* away = Node("away", group, spSharedBoundingVolumeZero, Sphere(500, 0, 100, 5));
    Node("away.child", away, Sphere(0, 0, 100, 1));
    return group;
}

TEST_F(spScenePartitionTest, StaticGroupCullsItsTreeInOnePassAndDrawsAsOneEntry)
{
    spStaticSceneNodeGroup* group = BuildGroup(&m_root);
    // Checked first because with the switch off the group is culled as a plain node and the lists
    // below would not apply.
    ASSERT_TRUE(spPerformanceManager::GetSwitch(spPerformanceSwitch_StaticSceneNodeGroupEnable));

    const Entries list = {{"group", 63}};
    EXPECT_EQ(Walk(), list);
    // Wholly inside subtrees are not tested (clip 0) but tiny nodes there are size-culled; a node
    // behind an outside tree sphere is never reached.
    const Entries entries = {{"inside", 0}, {"inside.child", 0}, {"crossing", 0x1}, {"hidden.child", 0}};
    EXPECT_EQ(GroupEntries(*group), entries);
    EXPECT_NE(group->GetFrustum(), nullptr);

    // Throws away calls logged so far, so that the next Take returns those of the rendering alone.
    m_device.Take();
    m_list.Render();
    // One model-to-camera transform serves all four nodes, since they share the matrix of the
    // group. Its 0000003f is the 63 of the list entry. DrawNode makes no device calls, so these
    // all come from drawing the list entry.
    const std::vector<std::string> calls = {
        "SetTransformModelToCamera 0000003f",
        "SetTransform 5",
        "SetTexture 0 null",
        "SetTexture 1 null",
        "SetRenderState 0 0",
        "SetRenderState 0 0",
        "SetRenderState 0 1",
        "SetRenderState 0 0",
    };
    EXPECT_EQ(m_device.Take(), calls);
    const std::vector<std::string> drawn = {"inside", "inside.child", "crossing", "hidden.child"};
    EXPECT_EQ(g_drawn, drawn);
}

TEST_F(spScenePartitionTest, StaticGroupSwitchedOffCullsLikeAPlainNode)
{
    spStaticSceneNodeGroup* group = BuildGroup(&m_root);
    spPerformanceManager::SetSwitch(spPerformanceSwitch_StaticSceneNodeGroupEnable, false);
    // The same nodes and codes as in the group's own entries when it is enabled, but now placed in
    // the display list one by one. The group is not visible and so has no entry.
    const Entries list = {{"inside", 0}, {"inside.child", 0}, {"crossing", 0x1}, {"hidden.child", 0}};
    EXPECT_EQ(Walk(), list);
    EXPECT_EQ(group->GetEntryCount(), 0);
}

TEST_F(spScenePartitionTest, StaticGroupOutOfViewInsertsItselfEmptyAndDrawsNothing)
{
    auto* group = new spStaticSceneNodeGroup(4);
    group->SetName("group");
    group->SetParent(&m_root);
    // Behind the camera, as z is negative. Even so the group is listed, and it is the empty entry
    // count that makes its drawing do nothing.
    group->SetBoundingVolumeTree(Sphere(0, 0, -500, 10));
    Node("child", group, Sphere(0, 0, -500, 1));

    const Entries list = {{"group", 63}};
    EXPECT_EQ(Walk(), list);
    EXPECT_EQ(group->GetEntryCount(), 0);
    m_list.Render();
    EXPECT_TRUE(g_drawn.empty());
}

TEST_F(spScenePartitionTest, StaticGroupUsesItsTransformForTheWholeTreeAndDropsWhatDoesNotFit)
{
    // Capacity for a single entry, so that the second child in view has no place.
    auto* group = new spStaticSceneNodeGroup(1);
    group->SetName("group");
    group->SetParent(&m_root);
    // Moves both children to z = 100, in front of the camera. With its own offset applied, the
    // second would be at 100 - 1000 = -900, behind the camera, and could not count as dropped.
    group->SetPosition(mlVector3D(0, 0, 100));
    Node("first", group, Sphere(0, 0, 0, 1));
    // Its own transform is ignored by the fast cull: it shares the group's matrix.
    Node("second", group, Sphere(0, 0, 0, 1))->SetPosition(mlVector3D(0, 0, -1000));
    // The counter is static and shared by all groups, so the test compares the increase and not
    // the value.
    uint32_t dropped = spStaticSceneNodeGroup::GetDroppedEntryCount();

    Walk();
    EXPECT_EQ(group->GetGroupMatrix()[3].z, 100.0f);
    EXPECT_EQ(m_list.GetEntry(0).m_matrix[3].z, 100.0f);
    const Entries entries = {{"first", 0}};
    EXPECT_EQ(GroupEntries(*group), entries);
    EXPECT_EQ(spStaticSceneNodeGroup::GetDroppedEntryCount(), dropped + 1);

    // With room for two, the same tree now yields both children, which shows that the second was
    // left out for space and not for its position.
    group->SetNodeCount(2);
    Walk();
    EXPECT_EQ(group->GetEntryCount(), 2);
}

TEST_F(spScenePartitionTest, StaticGroupValidationReportsVisibilityTransformsAndInstances)
{
    Recorder recorder;
    spStaticSceneNodeGroup* group = BuildGroup(&m_root);
    spSceneValidationInfo info;
    group->Validate(info);
    // A baseline: the tree passes as built, hidden and out-of-view nodes included, so the reports
    // below stem from the three changes made next.
    EXPECT_TRUE(recorder.m_reports.empty());

    group->SetAttribute(spSceneNodeAttribute_Visible, true);
    group->FindNode("inside.child")->SetPosition(mlVector3D(1, 0, 0));
    // An instance of a class derived from the instance class counts as an instance.
    class DerivedInstance : public spSceneNodeInstance
    {
        SP_DECLARE_TYPE(DerivedInstance)
    };
    auto* instance = new DerivedInstance;
    // Shares its name with a node already in the group. That one is no instance, so the name still
    // appears in just one report.
    instance->SetName("crossing");
    instance->SetParent(group);
    group->Validate(info);

    // One report for each change, with the group's own first and those for its descendants after
    // it.
    ASSERT_EQ(recorder.m_reports.size(), 3u);
    EXPECT_EQ(recorder.m_reports[0],
              "spStaticSceneNodeGroup instance has attribute spSceneNodeAttribute_Visible.\n");
    EXPECT_NE(recorder.m_reports[1].find("Static scene node group descendent has non-identity transform.\n"),
              std::string::npos);
    EXPECT_NE(recorder.m_reports[1].find("(\"inside.child\")"), std::string::npos);
    EXPECT_NE(recorder.m_reports[2].find(
                  "Static scene node group descendent is of type spSceneNodeInstance (or derived).\n"),
              std::string::npos);
    EXPECT_NE(recorder.m_reports[2].find("(\"crossing\")"), std::string::npos);
}

TEST_F(spScenePartitionTest, SwitcherIsDrawnBeforeAndAfterItsSubtree)
{
    auto* switcher = Node<LoggingSwitcher>("switch", &m_root, Sphere(0, 0, 100, 1));
    Node("a", switcher, Sphere(0, 0, 100, 1));
    Node("b", switcher, Sphere(0, 0, 100, 1))->SetDisplayListIndex(1);
    Node("c", switcher, Sphere(0, 0, 100, 1));
    Node("after", &m_root, Sphere(0, 0, 100, 1));

    // The switcher has two entries around its subtree, the closing one with code 63. Node b goes
    // to list 1 and so is absent here.
    const Entries list = {{"switch", 0}, {"a", 0}, {"c", 0}, {"switch", 63}, {"after", 0}};
    EXPECT_EQ(Walk(), list);
    // Counts a and c, the entries between the two of the switcher. The count for list 1 stays at
    // -1 although b was sent there.
    EXPECT_EQ(switcher->GetSubtreeCount(0), 2);
    EXPECT_EQ(switcher->GetSubtreeCount(1), -1);
    EXPECT_EQ(switcher->GetRenderCount(), 0);

    m_list.Render();
    const std::vector<std::string> drawn = {"enter switch", "a", "c", "leave switch", "after"};
    EXPECT_EQ(g_drawn, drawn);
    // Both draws are counted: the first ran the entering hook, the second the leaving one.
    EXPECT_EQ(switcher->GetRenderCount(), 2);
}

TEST_F(spScenePartitionTest, SwitcherOutOfViewIsDrawnOnceEntering)
{
    auto* switcher = Node<LoggingSwitcher>("switch", &m_root, Sphere(0, 0, -100, 1), Sphere(0, 0, -100, 1));
    // The offset makes the two matrices differ: x would be 5 with the switcher's own matrix and is
    // 0 with that of its parent.
    switcher->SetPosition(mlVector3D(5, 0, 0));
    const Entries list = {{"switch", 63}};
    Entries entries = Walk();
    EXPECT_EQ(entries, list);
    // The second entry carries the parent's matrix, not the switcher's own.
    EXPECT_EQ(m_list.GetEntry(0).m_matrix[3].x, 0.0f);
    m_list.Render();
    const std::vector<std::string> drawn = {"enter switch"};
    EXPECT_EQ(g_drawn, drawn);
    // A fresh switcher starts at -1, which also enters.
    LoggingSwitcher fresh;
    fresh.Render();
    EXPECT_EQ(g_drawn.back(), "enter ");
    // Entering from a count of -1 leaves the render count at 0, unlike the counted draws of a
    // switcher that was in view.
    EXPECT_EQ(fresh.GetRenderCount(), 0);
}

TEST_F(spScenePartitionTest, PartitionIsNotOptimised)
{
    auto* partition = new spScenePartition;
    partition->SetParent(&m_root);
    partition->SetBoundingVolume(Sphere(1, 2, 3, 4));
    spSceneNode* below = spTest::MakeNode("below", partition);
    // An identity transform that a pass reaching the node would free.
    below->SetPosition(mlVector3D(1, 0, 0));
    below->SetPosition(mlVector3D(0, 0, 0));
    // The control case: prepared just like the node below the partition but outside it, so its
    // freed transform proves that the pass ran.
    spSceneNode* beside = spTest::MakeNode("beside", &m_root);
    beside->SetPosition(mlVector3D(1, 0, 0));
    beside->SetPosition(mlVector3D(0, 0, 0));

    spSceneOptimiser::Optimise(&m_root, spSceneOptimiserInfo::c_optionRecurse | 0x4000);
    EXPECT_NE(below->GetLocalToParentTransform(), nullptr);
    EXPECT_EQ(beside->GetLocalToParentTransform(), nullptr);
    // The sphere set above is untouched too, so the optimiser leaves the volume of the partition
    // itself alone.
    EXPECT_EQ(partition->GetBoundingVolume().GetSphereRadius(), 4.0f);
    // The partition classes are not registered: a clone is a plain node.
    spSceneNode* clone = partition->Clone();
    EXPECT_EQ(std::string(clone->GetTypeInformation().m_name), "spSceneNode");
    delete clone;
}

} // namespace
