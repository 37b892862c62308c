/*
 * Checks who owns the render behaviour in a scene node's slot and when it is called, and how a
 * per-node display list keeps and draws its nodes. The logging behaviour and node types append
 * strings to one shared log, so a test can compare a whole call sequence at once. The display list
 * tests build on the behaviour fixture and also read back what the test device recorded during
 * Render. The log is emptied before a test body runs, and some bodies empty it again between
 * phases.
 */
#include "SP_SceneTestFixture.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/render/SP_TestRenderDevice.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/scene/SP_DisplayList.h"

#include <string>
#include <vector>

namespace
{

// Destructors write here too, so a local behaviour still logs its deletion after the last check of
// a test body. SlotOwnership ends that way with "shared deleted".
std::vector<std::string> g_calls;

// A render behaviour that logs its calls under its label and counts its deletion.
class LoggingBehaviour : public spSceneNodeRenderBehaviour
{
    SP_DECLARE_TYPE(LoggingBehaviour)

public:
    explicit LoggingBehaviour(const char* label) : m_label(label) {}
    ~LoggingBehaviour() override { g_calls.push_back(m_label + " deleted"); }
    void PreRender() override { g_calls.push_back(m_label + " pre"); }
    void PostRender() override { g_calls.push_back(m_label + " post"); }

    std::string m_label;
};

class OtherBehaviour : public spSceneNodeRenderBehaviour
{
    SP_DECLARE_TYPE(OtherBehaviour)
};

// A node that logs its drawing.
class DrawingNode : public spSceneNode
{
public:
    explicit DrawingNode(const char* name) { SetName(name); }
    void Render() override { g_calls.push_back(std::string("draw ") + GetName()); }
};

class spSceneNodeBehaviourTest : public spTest::SceneFixture
{
protected:
    void SetUp() override
    {
        spTest::SceneFixture::SetUp();
        g_calls.clear();
    }
};

TEST_F(spSceneNodeBehaviourTest, SlotOwnership)
{
    spSceneNode node;
    auto* owned = new LoggingBehaviour("owned");
    node.SetRenderBehaviour(owned, spSceneNodeBehaviourUsage_Owned);
    EXPECT_EQ(owned->GetOwner(), &node);
    // The same behaviour again as shared only detaches it.
    node.SetRenderBehaviour(owned, spSceneNodeBehaviourUsage_Shared);
    EXPECT_EQ(owned->GetOwner(), nullptr);
    EXPECT_TRUE(g_calls.empty());
    // Hands ownership back before the slot is refilled; as a shared behaviour it would not be
    // deleted by the next call and would leak.
    node.SetRenderBehaviour(owned, spSceneNodeBehaviourUsage_Owned);

    LoggingBehaviour shared("shared");
    node.SetRenderBehaviour(&shared, spSceneNodeBehaviourUsage_Shared);
    EXPECT_EQ(g_calls, std::vector<std::string>{"owned deleted"});
    EXPECT_EQ(shared.GetOwner(), nullptr);
    // Empties the slot while the shared object still lives. That object is declared after the node
    // and so is destroyed first, which would leave the node holding a dead pointer.
    node.SetRenderBehaviour(nullptr, spSceneNodeBehaviourUsage_Owned);
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(spSceneNodeBehaviourTest, SecondRenderBehaviourMakesAGroup)
{
    LoggingBehaviour shared("first");
    {
        spSceneNode node;
        node.SetRenderBehaviour(&shared, spSceneNodeBehaviourUsage_Shared);
        auto* second = new LoggingBehaviour("second");
        spSceneNodeBehaviourUtility::AddRenderBehaviour(&node, second);

        spSceneNodeRenderBehaviour* slot = node.GetRenderBehaviour();
        ASSERT_TRUE(slot->GetTypeInformation() ==
                    spSceneNodeRenderBehaviourGroup::GetStaticTypeInformation());
        auto* group = static_cast<spSceneNodeRenderBehaviourGroup*>(slot);
        ASSERT_EQ(group->GetCount(), 2);
        EXPECT_EQ(group->GetMember(0), &shared);
        EXPECT_EQ(group->GetMember(1), second);
        EXPECT_EQ(group->GetOwner(), &node);
        EXPECT_EQ(shared.GetOwner(), nullptr);
        EXPECT_EQ(second->GetOwner(), &node);

        // Members run in the order added in both passes; the post calls are not reversed.
        group->PreRender();
        group->PostRender();
        EXPECT_EQ(g_calls,
                  (std::vector<std::string>{"first pre", "second pre", "first post", "second post"}));

        // Two members have this type, and the one added first is returned.
        EXPECT_EQ(spSceneNodeBehaviourUtility::FindRenderBehaviourOfType(
                      &node, LoggingBehaviour::GetStaticTypeInformation()),
                  &shared);
        EXPECT_EQ(spSceneNodeBehaviourUtility::FindRenderBehaviourOfType(
                      &node, OtherBehaviour::GetStaticTypeInformation()),
                  nullptr);
        g_calls.clear();
    }
    // The node's owned member went with the group; the shared one stays.
    EXPECT_EQ(g_calls, std::vector<std::string>{"second deleted"});
    g_calls.clear();
}

TEST_F(spSceneNodeBehaviourTest, FindLooksOneLevelDeepOnly)
{
    spSceneNode node;
    EXPECT_EQ(spSceneNodeBehaviourUtility::FindRenderBehaviourOfType(
                  &node, LoggingBehaviour::GetStaticTypeInformation()),
              nullptr);
    auto* only = new OtherBehaviour;
    spSceneNodeBehaviourUtility::AddRenderBehaviour(&node, only);
    EXPECT_EQ(node.GetRenderBehaviour(), only);
    EXPECT_EQ(only->GetOwner(), &node);
    EXPECT_EQ(spSceneNodeBehaviourUtility::FindRenderBehaviourOfType(
                  &node, OtherBehaviour::GetStaticTypeInformation()),
              only);

    // A group inside the group is not searched.
    auto* inner = new spSceneNodeRenderBehaviourGroup;
    auto* member = new LoggingBehaviour("inner");
    inner->Append(member);
    member->Attach(&node);
    // The slot already holds one behaviour, so this builds an outer group of that one and the
    // inner group. The logging member then sits two levels below the slot.
    spSceneNodeBehaviourUtility::AddRenderBehaviour(&node, inner);
    EXPECT_EQ(spSceneNodeBehaviourUtility::FindRenderBehaviourOfType(
                  &node, LoggingBehaviour::GetStaticTypeInformation()),
              nullptr);
}

TEST_F(spSceneNodeBehaviourTest, FifthGroupMemberIsFatal)
{
    spSceneNode node;
    // The first pass fills the slot, the second turns it into a group of two, and the last two
    // bring the group to its limit of 4.
    for (int i = 0; i < 4; ++i)
        spSceneNodeBehaviourUtility::AddRenderBehaviour(&node, new OtherBehaviour);
    auto* fifth = new OtherBehaviour;
    // The statement runs in a child process, so the redirection and the add have no effect on this
    // process. That is why the fifth behaviour is still unowned here and has to be deleted by
    // hand.
    EXPECT_DEATH((hrTest::FatalToStderr(), spSceneNodeBehaviourUtility::AddRenderBehaviour(&node, fifth)),
                 "at most 4 behaviours");
    delete fifth;
}

// Display lists.

class spDisplayListTest : public spSceneNodeBehaviourTest
{
protected:
    void TearDown() override
    {
        // Switches are set through static calls, so one turned off could outlast its test.
        // googletest runs TearDown even after a failed assertion.
        spPerformanceManager::Startup();
        spSceneNodeBehaviourTest::TearDown();
    }

    static mlMatrix3x4 Offset(float x)
    {
        mlMatrix3x4 m = mlMatrix3x4Identity;
        m[3].x = x;
        return m;
    }

    spTest::TestRenderDevice m_device;
};

TEST_F(spDisplayListTest, DrawsEntriesInTheOrderAdded)
{
    spDisplayListPerNode list(8);
    EXPECT_EQ(list.GetCapacity(), 8);
    EXPECT_EQ(list.GetNodeCount(), 0);
    LoggingBehaviour shared("look");
    DrawingNode a("a"), b("b"), c("c");
    b.SetRenderBehaviour(&shared, spSceneNodeBehaviourUsage_Shared);
    // Neither the names, the offsets nor the third arguments rise in the order added, so a list
    // sorted by one of them would fail the checks below.
    list.Add(&c, Offset(3), 0x20);
    list.Add(&a, Offset(1), 0);
    list.Add(&b, Offset(2), 0x1000001);
    EXPECT_EQ(list.GetNodeCount(), 3);
    EXPECT_EQ(list.GetEntry(2).m_matrix[3].x, 2.0f);

    list.Render();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"draw c", "draw a", "look pre", "draw b", "look post"}));
    EXPECT_EQ(m_device.Take(), (std::vector<std::string>{"SetTransformModelToCamera 00000020",
                                                         "SetTransformModelToCamera 00000000",
                                                         "SetTransformModelToCamera 01000001"}));

    list.Clear();
    EXPECT_EQ(list.GetNodeCount(), 0);
    g_calls.clear();
    list.Render();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(spDisplayListTest, SwitchOneOffDrawsNothingButKeepsTheEntries)
{
    spDisplayListPerNode list(4);
    DrawingNode a("a");
    list.Add(&a, mlMatrix3x4Identity, 0);
    spPerformanceManager::SetSwitch(spPerformanceSwitch_DisplayListRender, false);
    list.Render();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(m_device.Take().empty());
    EXPECT_EQ(list.GetNodeCount(), 1);
    spPerformanceManager::SetSwitch(spPerformanceSwitch_DisplayListRender, true);
    list.Render();
    EXPECT_EQ(g_calls, std::vector<std::string>{"draw a"});
}

TEST_F(spDisplayListTest, FullListDropsAndCounts)
{
    spDisplayListPerNode list(2);
    DrawingNode a("a"), b("b"), c("c");
    list.Add(&a, mlMatrix3x4Identity, 0);
    list.Add(&b, mlMatrix3x4Identity, 0);
    list.Add(&c, mlMatrix3x4Identity, 0);
    EXPECT_EQ(list.GetNodeCount(), 2);
    EXPECT_EQ(list.GetDroppedCount(), 1u);
    list.Render();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"draw a", "draw b"}));

    // Reserve changes the capacity and also empties the list: the two nodes are gone.
    list.Reserve(5);
    EXPECT_EQ(list.GetCapacity(), 5);
    EXPECT_EQ(list.GetNodeCount(), 0);
    list.Release();
    EXPECT_EQ(list.GetCapacity(), 0);
    // With capacity 0 this add is dropped as well. The count goes from 1 to 2, so neither Reserve
    // nor Release resets it.
    list.Add(&a, mlMatrix3x4Identity, 0);
    EXPECT_EQ(list.GetNodeCount(), 0);
    EXPECT_EQ(list.GetDroppedCount(), 2u);
}

} // namespace
