// The command-node graph: built from a test-made sub-level and from the demo level of the
// repository's disc, its lookups, links and allocation.

#include "game/creatures/OV_CommandNodeSystem.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/creatures/OV_CommandNode.h"
#include "game/incidentals/OV_PickupManager.h"
#include "game/core/OV_CollisionManager.h"

#include "files/DK_Database.h"

#include <gtest/gtest.h>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace commandNodeTest
{

using ovTest::CommandNodePlacement;

class ovCommandNodeSystemTest : public ovTest::CommandNodeLevel
{
};

TEST_F(ovCommandNodeSystemTest, NodesAreFoundByIdAndTheirLinksResolved)
{
    // 1 links to 2, to nothing and to 3; 3 has no "ActionOption" and forces the way back to 1.
    StartLevel({{1, 1.0f, 2.0f, 12, -1, {2, 0, 3}},
                {2, 3.0f, 0.0f, 0, 2, {1}},
                {3, 0.0f, 5.0f, CommandNodePlacement::c_noOption, 0, {}, 1}});
    ASSERT_EQ(ovCommandNodeSystem::GetNodeCount(), 3);
    ovCommandNode* one = Node(1);
    ovCommandNode* two = Node(2);
    ovCommandNode* three = Node(3);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(Node(4), nullptr);
    EXPECT_EQ(Node(-1), nullptr);
    EXPECT_EQ(ovCommandNodeSystem::GetNode(0), one);

    EXPECT_EQ(one->GetID(), 1);
    EXPECT_EQ(one->GetPosition().x, 1.0f);
    EXPECT_EQ(one->GetPosition().y, 2.0f);
    EXPECT_EQ(one->GetActionOption(), 12);
    EXPECT_EQ(one->GetRepeatCount(), -1);
    EXPECT_EQ(two->GetRepeatCount(), 2);
    EXPECT_EQ(two->GetActionOption(), 0);
    EXPECT_EQ(three->GetActionOption(), 0) << "no option reads 0";
    EXPECT_EQ(one->GetNumPathfindingFlags(), 3);

    ASSERT_EQ(one->GetNumLinks(), 3);
    EXPECT_EQ(one->GetLinkN(0), two);
    EXPECT_EQ(one->GetLinkN(1), nullptr) << "a link to no node";
    EXPECT_EQ(one->GetLinkN(2), three);
    EXPECT_EQ(one->GetLinkN(-1), nullptr);
    EXPECT_EQ(one->GetLinkN(3), nullptr);
    EXPECT_EQ(three->GetNumLinks(), 0);
    EXPECT_EQ(three->GetLinkN(0), nullptr);
    EXPECT_EQ(three->GetForcedCommand(), one);
    EXPECT_EQ(one->GetForcedCommand(), nullptr);
}

TEST_F(ovCommandNodeSystemTest, ANodeIsHeldByOneCreatureAndReleasedOnlyByIt)
{
    StartLevel({{1, 0.0f, 0.0f, 1, 1, {2}}, {2, 1.0f, 0.0f, 1, 1, {1}}, {3, 2.0f, 0.0f, 1, 1, {}}});
    ovTest::RecordingCreature a;
    ovTest::RecordingCreature b;
    ovCommandNode* one = Node(1);
    ovCommandNode* two = Node(2);
    ovCommandNode* three = Node(3);

    EXPECT_TRUE(one->Allocate(&a, nullptr));
    EXPECT_EQ(one->CurrentlyAllocatedTo(), &a);
    EXPECT_FALSE(one->Allocate(&a, nullptr)) << "held by the same creature";
    EXPECT_FALSE(one->Allocate(&b, nullptr));
    EXPECT_EQ(one->CurrentlyAllocatedTo(), &a);

    // The node left is released only when the creature holds it.
    EXPECT_TRUE(two->Allocate(&b, one));
    EXPECT_EQ(one->CurrentlyAllocatedTo(), &a);
    EXPECT_TRUE(three->Allocate(&a, one));
    EXPECT_EQ(one->CurrentlyAllocatedTo(), nullptr);

    two->Release(&a);
    EXPECT_EQ(two->CurrentlyAllocatedTo(), &b);
    two->Release(&b);
    EXPECT_EQ(two->CurrentlyAllocatedTo(), nullptr);
}

TEST_F(ovCommandNodeSystemTest, ASecondStartupKeepsTheGraph)
{
    StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
    dkDatabase empty;
    ovCommandNodeSystem::Startup(empty);
    EXPECT_EQ(ovCommandNodeSystem::GetNodeCount(), 1);
}

// A node object without a field the graph needs stops the program naming it.
TEST_F(ovCommandNodeSystemTest, ANodeWithoutRepeatCountOrLinksIsFatal)
{
    for (const char* missing : {"RepeatCount", "Links"})
    {
        dkObject node;
        node.SetId(42);
        node.AddData("AutoLinkOut", 1);
        if (std::string(missing) != "RepeatCount")
            node.AddData("RepeatCount", 1);
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                ovCommandNode made(node);
            }, std::string("command node 42 has no \"") + missing + "\" field")
            << missing;
    }
}

// The demo level of the disc walks a loop of four nodes; its Zoror and its two Skrags are nodes of
// their own, each with the charge (action option 5), and so are its Zudured, with the shot (0), and its
// Vovudedo, with no action (0).
TEST_F(ovCommandNodeSystemTest, TheDemoLevelBuildsItsLoopOfFourNodes)
{
    hrTest::UseRepositoryDisc();
    ovCollisionManager::Startup();
    ovPickupManager::Startup(nullptr);
    ovCreatureSystem::Startup("LEVELS/DEMO/creature_Demo");
    ASSERT_EQ(ovCommandNodeSystem::GetNodeCount(), 9);
    for (int still : {41, 50})
    {
        SCOPED_TRACE(still);
        ASSERT_NE(Node(still), nullptr);
        EXPECT_EQ(Node(still)->GetNumLinks(), 0);
        EXPECT_EQ(Node(still)->GetActionOption(), 0);
    }
    for (int alone : {12, 13, 14})
    {
        SCOPED_TRACE(alone);
        ASSERT_NE(Node(alone), nullptr);
        EXPECT_EQ(Node(alone)->GetNumLinks(), 0);
        EXPECT_EQ(Node(alone)->GetActionOption(), 5);
    }
    const struct
    {
        int id;
        int option;
        int repeat;
        std::vector<int> links;
        int forced;
    } nodes[] = {{5, 1, 1, {6}, 0}, {6, 0, 2, {7}, 0}, {7, 12, 1, {8}, 0}, {8, 5, 0, {5, 6}, 5}};
    for (const auto& n : nodes)
    {
        SCOPED_TRACE(n.id);
        ovCommandNode* node = Node(n.id);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetActionOption(), n.option);
        EXPECT_EQ(node->GetRepeatCount(), n.repeat);
        ASSERT_EQ(node->GetNumLinks(), static_cast<int>(n.links.size()));
        for (size_t i = 0; i < n.links.size(); ++i)
            EXPECT_EQ(node->GetLinkN(static_cast<int>(i)), Node(n.links[i]));
        EXPECT_EQ(node->GetForcedCommand(), n.forced != 0 ? Node(n.forced) : nullptr);
        EXPECT_EQ(node->GetNumPathfindingFlags(), static_cast<int>(n.links.size()));
    }
    EXPECT_NE(Node(5)->GetPosition().x, Node(6)->GetPosition().x);
    ovCreatureSystem::Shutdown();
    ovPickupManager::Shutdown();
    ovCollisionManager::Shutdown();
}

} // namespace commandNodeTest
