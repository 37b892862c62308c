// The game scene's partitions: their order and switcher chains, attaching, drawing and updating
// through a scene display on the recording device, and the texture groups in the shared region.

#include "tests/files/HR_TestFolder.h"
#include "tests/platform/hw/gs/GS_TestHelpers.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/scene/SP_SceneTestFixture.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_SceneTreeManager.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_VideoMemory.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/textures/SP_TextureGroup.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"

#include "shell/UT_ExecutionProfiler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// One log shared by all nodes, so that it records the order of drawing between them. It outlives a
// test, hence the clear in SetUp.
std::vector<std::string> g_events;

// A visible node that logs its drawing, and counts its scene updates.
class LoggingNode : public spSceneNode
{
public:
    explicit LoggingNode(const char* name)
    {
        SetName(name);
        // Drawing goes through the culling, so the node needs the visible flag, a bounding volume
        // and a position in view before Render is called on it.
        SetAttribute(spSceneNodeAttribute_Visible, true);
        SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1));
        SetPosition(mlVector3D(50, 0, 0));
    }
    void Render() override { g_events.push_back(std::string("draw ") + GetName()); }
    void Update() override
    {
        // Counts the updates that reach this node, which shows whether something above it in the
        // tree has stopped them. The base update still runs afterwards.
        ++m_updates;
        spSceneNode::Update();
    }
    int m_updates = 0;
};

// A scene on the recording device with a video partition for the texture region.
class ovSceneTreeManagerTest : public spTest::SceneFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        spTest::SceneFixture::SetUp();
        g_events.clear();
        // The user partition is a global that other code shares, so the old value is kept here and
        // put back in TearDown.
        m_savedPartition = g_videoMemoryUserPartition;
        m_partition = new spVideoMemoryPartition(nullptr);
        g_videoMemoryUserPartition = m_partition;
        m_device.SetVideoPartition(m_partition);
        MakeSceneView();
    }
    void TearDown() override
    {
        // The order matters: the manager goes first because its texture region belongs to the
        // video partition, and the partition is deleted only when the manager and the scene view
        // are gone. The base fixture comes down last, as it came up first.
        m_manager.reset();
        DeleteSceneView();
        delete m_partition;
        g_videoMemoryUserPartition = m_savedPartition;
        spPerformanceManager::Startup();
        spTest::SceneFixture::TearDown();
    }

    // Call it once per test. make_unique builds the new manager before the assignment destroys the
    // old one, so a second call would have two managers alive at once on the same scene.
    ovSceneTreeManager& Make(bool dynamicLighting = false, bool noTextureGroups = false)
    {
        m_manager = std::make_unique<ovSceneTreeManager>(*m_scene, dynamicLighting, noTextureGroups);
        return *m_manager;
    }

    // The class names from the partition node down to its attach node.
    static std::vector<std::string> Chain(const ovSceneTreeManager& manager, ovManagedNodeType type)
    {
        std::vector<std::string> chain;
        // The walk follows first children and stops at the attach node, so nodes attached below it
        // are not listed. Where the partition node is itself the attach node the chain has one
        // name, "spSceneNode".
        const spSceneNode* attach = manager.GetAttachNode(type);
        for (const spSceneNode* node = manager.GetPartitionNode(type); node != nullptr;
             node = node->GetFirstChild())
        {
            chain.emplace_back(node->GetTypeInformation().m_name);
            if (node == attach)
                break;
        }
        return chain;
    }

    spTest::TestRenderDevice m_device;
    std::unique_ptr<ovSceneTreeManager> m_manager;
    spVideoMemoryPartition* m_partition = nullptr;
    spVideoMemoryPartition* m_savedPartition = nullptr;
};

} // namespace

TEST_F(ovSceneTreeManagerTest, SeventeenPartitionsHangInTypeOrderUnderTheTopProfileNode)
{
    ovSceneTreeManager& manager = Make();
    EXPECT_EQ(ovSceneTreeManager::GetInstance(), &manager);
    // The top profile node is the root's first child, before the camera.
    spSceneNode* top = m_scene->GetFirstChild();
    // An ASSERT, since the lines below read through this pointer and cast it.
    ASSERT_EQ(top, manager.GetTopNode());
    ASSERT_EQ(top->GetTypeInformation(), ovPartitionProfileNode::GetStaticTypeInformation());
    const auto* profile = static_cast<const ovPartitionProfileNode*>(top);
    EXPECT_STREQ(top->GetName(), "ProfileNode");
    EXPECT_EQ(profile->GetCullKey(), 7);
    EXPECT_EQ(profile->GetRenderKey(), 8);
    EXPECT_EQ(profile->GetUpdateKey(), 51);

    // Counts along the siblings and uses the count as the type, so a partition that is missing,
    // extra or out of order fails at the first place where it differs.
    int type = 0;
    for (spSceneNode* node = top->GetFirstChild(); node != nullptr; node = node->GetNextSibling(), ++type)
    {
        const auto managed = static_cast<ovManagedNodeType>(type);
        EXPECT_EQ(node, manager.GetPartitionNode(managed));
        EXPECT_EQ(std::string(node->GetName()),
                  std::string("Partition[") + ovManagedNodeTypeName(managed) + "]");
    }
    // The loop ends with the number of partitions, which is also the value of
    // ovManagedNodeType_Count, one past the last type.
    EXPECT_EQ(type, 17);
    EXPECT_STREQ(ovManagedNodeTypeName(ovManagedNodeType_PreSortedStaticSceneEffects),
                 "PreSortedStaticSceneEffects");
    EXPECT_STREQ(ovManagedNodeTypeName(ovManagedNodeType_Debugging), "Debugging");

    m_manager.reset();
    EXPECT_EQ(ovSceneTreeManager::GetInstance(), nullptr);
}

TEST_F(ovSceneTreeManagerTest, PartitionsCarryTheirSwitcherChains)
{
    const ovSceneTreeManager& manager = Make();
    const std::string profile = "ovPartitionProfileNode";
    const std::string groups = "ovTextureGroupSwitcher";
    struct Case
    {
        ovManagedNodeType type;
        std::vector<std::string> below; // after the partition node
    };
    // The names run from the top down. An empty list means that nodes attach directly to the
    // partition node. Sparkle has a node that blocks scene updates above its regulations switcher;
    // Effects has the switcher without it.
    const Case cases[] = {
        {ovManagedNodeType_Sparkle, {profile, "ovBlockSceneUpdate", "ovRenderStateRegulationsSwitcher"}},
        {ovManagedNodeType_Effects, {profile, "ovRenderStateRegulationsSwitcher"}},
        {ovManagedNodeType_StaticScene, {profile, groups}},
        {ovManagedNodeType_IncidentalScene, {profile, groups}},
        {ovManagedNodeType_Creature, {profile, groups}},
        {ovManagedNodeType_Pickup, {profile, groups}},
        {ovManagedNodeType_HUD, {profile, groups}},
        {ovManagedNodeType_Weapons, {profile}},
        {ovManagedNodeType_CharacterGibs, {}},
        {ovManagedNodeType_Debugging, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> expected = {"spSceneNode"};
        expected.insert(expected.end(), c.below.begin(), c.below.end());
        EXPECT_EQ(Chain(manager, c.type), expected) << ovManagedNodeTypeName(c.type);
    }

    // Keys (cull, render, update) of a few types; 115 leaves a traversal untimed.
    struct Keys
    {
        ovManagedNodeType type;
        int cull, render, update;
    };
    const Keys keys[] = {
        {ovManagedNodeType_Weapons, 115, 115, 57},       {ovManagedNodeType_Shadow, 94, 36, 95},
        {ovManagedNodeType_NonRendering, 115, 115, 114}, {ovManagedNodeType_HUD, 102, 21, 103},
        {ovManagedNodeType_StaticScene, 11, 12, 13},
    };
    for (const Keys& k : keys)
    {
        // The cast is not checked, so a type listed in the table must have a profile node as the
        // first child of its partition node. CharacterGibs and Debugging have none and could not
        // be added.
        const auto* node =
            static_cast<const ovPartitionProfileNode*>(manager.GetPartitionNode(k.type)->GetFirstChild());
        EXPECT_EQ(node->GetCullKey(), k.cull) << ovManagedNodeTypeName(k.type);
        EXPECT_EQ(node->GetRenderKey(), k.render);
        EXPECT_EQ(node->GetUpdateKey(), k.update);
    }

    // Effects and Sparkle regulate: depth test on, no preference for depth write.
    const auto* regulations = static_cast<const ovRenderStateRegulationsSwitcher*>(
        manager.GetAttachNode(ovManagedNodeType_Sparkle));
    // Preference 0 is the depth test and preference 1 the depth write. The values are read from
    // the Sparkle switcher, the last node of its chain.
    EXPECT_EQ(regulations->GetRegulations().m_mode, ovRenderStateRegulations::Mode_Regulated);
    EXPECT_EQ(regulations->GetRegulations().m_preference[0], ovRenderStateRegulations::Preference_On);
    EXPECT_EQ(regulations->GetRegulations().m_preference[1], ovRenderStateRegulations::Preference_None);
}

TEST_F(ovSceneTreeManagerTest, DynamicLightingPutsTheNullDomainSwitcherAboveThePartitions)
{
    const ovSceneTreeManager& manager = Make(true);
    spSceneNode* top = m_scene->GetFirstChild();
    ASSERT_EQ(top->GetTypeInformation(), ovPartitionProfileNode::GetStaticTypeInformation());
    spSceneNode* switcher = top->GetFirstChild();
    // With dynamic lighting GetTopNode answers the switcher and no longer the profile node, which
    // stays the first child of the scene root. The partitions hang one level deeper, as the parent
    // check below confirms.
    EXPECT_EQ(switcher, manager.GetTopNode());
    EXPECT_EQ(switcher->GetTypeInformation(), ovDynamicLightingDomainSwitcher::GetStaticTypeInformation());
    EXPECT_EQ(switcher->GetNextSibling(), nullptr);
    EXPECT_EQ(switcher->GetChildCount(), 17);
    EXPECT_EQ(manager.GetPartitionNode(ovManagedNodeType_StaticScene)->GetParent(), switcher);
}

TEST_F(ovSceneTreeManagerTest, TextureGroupsAndTheSharedRegion)
{
    const ovSceneTreeManager& manager = Make();
    struct Case
    {
        ovManagedNodeType type;
        const char* group; // null: none
        bool region;
    };
    // A group and a region are separate things: HUD has a group but no region, so it cannot be
    // resolved, while Effects and Weapons have neither. CharacterGibs has both although its chain
    // holds no texture-group switcher.
    const Case cases[] = {
        {ovManagedNodeType_StaticScene, "Static Scene Texture Group", true},
        {ovManagedNodeType_IncidentalScene, "Incidental Texture Group", true},
        {ovManagedNodeType_Creature, "Creature Texture Group", true},
        {ovManagedNodeType_Pickup, "Pickup Texture Group", true},
        {ovManagedNodeType_HUD, "HUD Texture Group", false},
        {ovManagedNodeType_CharacterGibs, "Character Gibs Group", true},
        {ovManagedNodeType_Effects, nullptr, false},
        {ovManagedNodeType_Weapons, nullptr, false},
    };
    for (const Case& c : cases)
    {
        const spTextureGroup* group = manager.GetTextureGroup(c.type);
        if (c.group == nullptr)
            EXPECT_EQ(group, nullptr) << ovManagedNodeTypeName(c.type);
        else
            EXPECT_TRUE(group != nullptr && group->GetName() == c.group) << ovManagedNodeTypeName(c.type);
        EXPECT_EQ(manager.GetTextureRegion(c.type) != nullptr, c.region) << ovManagedNodeTypeName(c.type);
        // Building the manager resolves nothing; that takes a call to ResolveTextureGroup for the
        // type.
        EXPECT_FALSE(manager.IsTextureGroupResolved(c.type));
    }
    EXPECT_EQ(manager.GetTextureRegion(ovManagedNodeType_Creature)->GetName(), "ORV texture region");
    // The Creature switcher works with the Creature group.
    const auto* switcher =
        static_cast<const ovTextureGroupSwitcher*>(manager.GetAttachNode(ovManagedNodeType_Creature));
    // Compares addresses: the switcher must refer to the manager's own group, not to a copy, or
    // textures added through the manager would never be loaded by it.
    EXPECT_EQ(&switcher->GetTextureGroup(), manager.GetTextureGroup(ovManagedNodeType_Creature));
}

TEST_F(ovSceneTreeManagerTest, WithoutTextureGroupsNoGroupExistsAndResolvingDoesNothing)
{
    ovSceneTreeManager& manager = Make(false, true);
    for (int type = 0; type < ovManagedNodeType_Count; ++type)
    {
        const auto managed = static_cast<ovManagedNodeType>(type);
        EXPECT_EQ(manager.GetTextureGroup(managed), nullptr);
        // Called for each type on purpose: without a group it must return quietly and leave the
        // type unresolved.
        manager.ResolveTextureGroup(managed);
        EXPECT_FALSE(manager.IsTextureGroupResolved(managed));
    }
    // The switcher is left out of the chain too, so nodes attach directly below the profile node.
    EXPECT_EQ(Chain(manager, ovManagedNodeType_Creature),
              (std::vector<std::string>{"spSceneNode", "ovPartitionProfileNode"}));
}

TEST_F(ovSceneTreeManagerTest, TypesOutsideThePartitionsAnswerNothing)
{
    const ovSceneTreeManager& manager = Make();
    // ovManagedNodeType_Count is the first value past the partitions and 1000 lies far outside.
    // These queries answer null or false for such a type, where AttachNode treats it as fatal.
    for (auto type : {ovManagedNodeType_None, ovManagedNodeType_Count, static_cast<ovManagedNodeType>(1000)})
    {
        EXPECT_EQ(manager.GetTextureGroup(type), nullptr);
        EXPECT_EQ(manager.GetTextureRegion(type), nullptr);
        EXPECT_FALSE(manager.IsTextureGroupResolved(type));
        EXPECT_EQ(manager.GetAttachNode(type), nullptr);
        EXPECT_STREQ(ovManagedNodeTypeName(type), "");
    }
}

TEST_F(ovSceneTreeManagerTest, NodesDrawInPartitionOrderAndTheLastAttachedFirst)
{
    ovSceneTreeManager& manager = Make();
    // Attached first but drawn last: the order between partitions comes from their types, not from
    // the order of the calls.
    manager.AttachNode(*new LoggingNode("effect"), ovManagedNodeType_Effects);
    manager.AttachNode(*new LoggingNode("first"), ovManagedNodeType_Creature);
    manager.AttachNode(*new LoggingNode("second"), ovManagedNodeType_Creature);
    manager.AttachNode(*new LoggingNode("level"), ovManagedNodeType_StaticScene);
    // A new node goes in front of its siblings, so the last one attached becomes the first child
    // and is drawn first within its partition.
    EXPECT_EQ(manager.GetAttachNode(ovManagedNodeType_Creature)->GetFirstChild()->GetName(),
              std::string("second"));

    m_display->Render();
    EXPECT_EQ(g_events, (std::vector<std::string>{"draw level", "draw second", "draw first", "draw effect"}));
    const std::vector<std::string> log = m_device.Take();
    std::vector<std::string> modes;
    // rfind with position 0 can match only at the start of the line, so this keeps the lines that
    // begin with the prefix.
    for (const std::string& line : log)
        if (line.rfind("SetRenderState 24 ", 0) == 0)
            modes.push_back(line);
    // Each of the five texture-group switchers, whether its partition holds anything or not: on, off.
    std::vector<std::string> expected;
    // The five are StaticScene, IncidentalScene, Creature, Pickup and HUD. Just two of them hold a
    // node here, yet ten lines are expected, and each "on" must be followed by its "off" before
    // the next switcher starts.
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.end(), {"SetRenderState 24 1", "SetRenderState 24 0"});
    EXPECT_EQ(modes, expected);
}

TEST_F(ovSceneTreeManagerTest, ASwitchedOffUpdateKeyStopsUpdatesButNotDrawing)
{
    // The manager's profile nodes look up their key states here, so the profiler has to exist
    // while the scene is updated and drawn.
    utExecutionProfiler profiler;
    ovSceneTreeManager& manager = Make();
    auto* actor = new LoggingNode("actor");
    auto* sparkle = new LoggingNode("sparkle");
    auto* weapon = new LoggingNode("weapon");
    manager.AttachNode(*actor, ovManagedNodeType_Creature);
    manager.AttachNode(*sparkle, ovManagedNodeType_Sparkle);
    manager.AttachNode(*weapon, ovManagedNodeType_Weapons);

    m_scene->Update();
    EXPECT_EQ(actor->m_updates, 1);
    EXPECT_EQ(weapon->m_updates, 1);
    // Nothing under Sparkle is ever updated by the scene.
    EXPECT_EQ(sparkle->m_updates, 0);

    // Key 41 times the updates of the Creature partition. The weapon sits in another partition and
    // goes on to a second update while the actor stays at one.
    profiler.SetKeyState(static_cast<utExecution>(41), utExecutionProfiler::KeyState_Off);
    m_scene->Update();
    EXPECT_EQ(actor->m_updates, 1);
    EXPECT_EQ(weapon->m_updates, 2);
    m_display->Render();
    // Drawing does not depend on updates: the actor is drawn with its updates off, and the sparkle
    // without ever having had one.
    EXPECT_EQ(g_events, (std::vector<std::string>{"draw actor", "draw sparkle", "draw weapon"}));

    // A switched-off cull key leaves the partition out of the frame; a switched-off render key does not.
    g_events.clear();
    // Key 40 times the drawing of the Creature partition and key 39 below its culling. The states
    // add up, since no key is switched on again, but it takes the cull key to make the actor
    // disappear.
    profiler.SetKeyState(static_cast<utExecution>(40), utExecutionProfiler::KeyState_Off);
    m_display->Render();
    EXPECT_EQ(g_events, (std::vector<std::string>{"draw actor", "draw sparkle", "draw weapon"}));
    g_events.clear();
    profiler.SetKeyState(static_cast<utExecution>(39), utExecutionProfiler::KeyState_Off);
    m_display->Render();
    EXPECT_EQ(g_events, (std::vector<std::string>{"draw sparkle", "draw weapon"}));
}

TEST_F(ovSceneTreeManagerTest, ResolvingLaysEveryGroupOutFromTheRegionBase)
{
    // The list is counted in units of 16 bytes, so opening it takes 16384 * 16 = 262144 bytes. The
    // buffer is declared first and so outlives the display list that writes into it.
    gsTest::ListBuffer list(16384);
    spPS2Internal_OpenDisplayList(reinterpret_cast<uint8_t*>(list.Words()), 16384 * 16);
    spPerformanceManager::Startup();
    ovSceneTreeManager& manager = Make();
    spTextureGroupRegion& region = *manager.GetTextureRegion(ovManagedNodeType_Creature);
    spTextureNative_Playstation2 skin(64, 64, 32);
    spTextureNative_Playstation2 wall(128, 64, 32);
    manager.GetTextureGroup(ovManagedNodeType_Creature)->AddTexture(&skin);
    manager.GetTextureGroup(ovManagedNodeType_StaticScene)->AddTexture(&wall);

    // Moves the capture pointer off the base on purpose. Both groups must still start at the base,
    // which shows that resolving rewinds the pointer and does not carry on from where it stands.
    region.SetCapturePointer(region.GetBaseAddress() + 0x40);
    manager.ResolveTextureGroup(ovManagedNodeType_Creature);
    EXPECT_TRUE(manager.IsTextureGroupResolved(ovManagedNodeType_Creature));
    manager.ResolveTextureGroup(ovManagedNodeType_StaticScene);
    // HUD has a group but no region: nothing happens.
    manager.ResolveTextureGroup(ovManagedNodeType_HUD);
    EXPECT_FALSE(manager.IsTextureGroupResolved(ovManagedNodeType_HUD));
    EXPECT_EQ(manager.GetTextureGroup(ovManagedNodeType_HUD)->GetCapture(), nullptr);

    spTextureGroup& creature = *manager.GetTextureGroup(ovManagedNodeType_Creature);
    spTextureGroup& scene = *manager.GetTextureGroup(ovManagedNodeType_StaticScene);
    ASSERT_NE(creature.GetCapture(), nullptr);
    ASSERT_NE(scene.GetCapture(), nullptr);
    EXPECT_EQ(creature.GetCapture()->GetCaptureStart(), region.GetBaseAddress());
    EXPECT_EQ(scene.GetCapture()->GetCaptureStart(), region.GetBaseAddress());
    // The Creature and StaticScene groups count; the call for HUD has added nothing to the region.
    EXPECT_EQ(region.GetTextureGroupCount(), 2);

    // The switcher: the group's Load, Lock and state-block mode on; then off and Unlock.
    auto& switcher = static_cast<ovTextureGroupSwitcher&>(*manager.GetAttachNode(ovManagedNodeType_Creature));
    // Empties the device log, so that the next comparison sees just what the switcher sends.
    m_device.Take();
    switcher.PreRenderTree();
    EXPECT_TRUE(creature.IsLoaded());
    EXPECT_TRUE(creature.IsLocked());
    EXPECT_EQ(m_device.Take(), (std::vector<std::string>{"SetRenderState 24 1"}));
    // Unlocking is not unloading: the group gives up its lock here but stays loaded until another
    // group needs the memory.
    switcher.PostRenderTree();
    EXPECT_FALSE(creature.IsLocked());
    EXPECT_EQ(m_device.Take(), (std::vector<std::string>{"SetRenderState 24 0"}));
    // Loading the other group, laid out over the same memory, unloads the first.
    static_cast<ovTextureGroupSwitcher&>(*manager.GetAttachNode(ovManagedNodeType_StaticScene))
        .PreRenderTree();
    EXPECT_TRUE(scene.IsLoaded());
    EXPECT_FALSE(creature.IsLoaded());
    // Completes the pair for this switcher, so that the group is unlocked and the mode off before
    // the manager is destroyed.
    static_cast<ovTextureGroupSwitcher&>(*manager.GetAttachNode(ovManagedNodeType_StaticScene))
        .PostRenderTree();
    // The groups were given pointers to skin and wall, which are local to this test and are gone
    // before TearDown runs. The manager is therefore destroyed here, while the textures and the
    // display list still exist.
    m_manager.reset();
    spPS2Internal_CloseDisplayList();
}

TEST(ovSceneTreeManagerDeathTest, AttachingUnderATypeOutsideThePartitionsIsFatal)
{
    // The statement runs in a child process, so the globals it sets and the objects it never frees
    // do not reach the other tests. That is also why it does its own start-up and uses no fixture.
    // Texture groups are switched off, as the failure under test does not need them. The 17 in the
    // message is the value of ovManagedNodeType_Count.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            spSceneNodeFactory::Startup();
            auto* partition = new spVideoMemoryPartition(nullptr);
            g_videoMemoryUserPartition = partition;
            spSceneNode root;
            ovSceneTreeManager manager(root, false, true);
            spSceneNode node;
            manager.AttachNode(node, ovManagedNodeType_Count);
        },
        "managed node type 17");
}
