/*
 * Checks how the level model sorts a loaded chunk into six detail levels, fades its overlay and
 * culls by distance. The tests build small node trees by hand, pass them to ProcessScene and
 * compare the resulting child order by name. PostProcessScene runs after ProcessScene, because it
 * wraps and counts what the sorting left behind. The config and details objects belong to the
 * fixture and outlive the models, while the step time and the current traversal are global and are
 * put back after use.
 */
#include "game/core/OV_LevelModel.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_LevelDetails.h"
#include "game/effects/OV_MultiplyPlaquard.h"

#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"
#include "shell/SH_GameConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Children are appended, so sibling order is the order of the calls, which the expected name lists
// depend on. A node made without a parent is left to the caller to delete.
spSceneNode* Node(const char* name, spSceneNode* parent = nullptr)
{
    auto* node = new spSceneNode;
    node->SetName(name);
    if (parent != nullptr)
        node->SetParent(parent, spSceneNode::c_last);
    return node;
}

// Lists direct children only, first to last. The model's own holders carry no name and show up as
// empty strings.
std::vector<std::string> Names(const spSceneNode& parent)
{
    std::vector<std::string> names;
    for (const spSceneNode* child = parent.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        names.emplace_back(child->GetName());
    return names;
}

class ovLevelModelTest : public ::testing::Test
{
protected:
    // The step time is static, so a test that changes it would otherwise alter the fades of later
    // tests.
    void TearDown() override { ovGame::SetStepTime(1.0f / 30.0f); }
    shGameConfig m_config;
    ovLevelDetails m_details;
};

TEST_F(ovLevelModelTest, ChunkChildrenGoToTheirDetailLevel)
{
    // Anything but an exact level name falls to 5, the last level: L6 and L10 are out of range, l1
    // has the wrong case, and an empty name matches nothing.
    const struct
    {
        const char* name;
        int level;
    } cases[] = {{"L0", 0}, {"L4", 4}, {"L5", 5}, {"L6", 5}, {"Floor", 5}, {"l1", 5}, {"L10", 5}, {"", 5}};
    for (const auto& c : cases)
    {
        spSceneNode node;
        node.SetName(c.name);
        EXPECT_EQ(ovGetLODLevelIndex(node), c.level) << c.name;
    }
}

TEST_F(ovLevelModelTest, DetailLevelsTakeTheirDistancesAndShape)
{
    m_details.GetLODSettings().push_back({"L2", 35.0f});
    m_details.GetLODSettings().push_back({"L", 60.0f});
    ovLevelModel model(&m_details);
    EXPECT_EQ(ovLevelModel::GetInstance(), &model);
    // Level 2 takes 35 from its own entry; the other levels have none and take the 60 of the plain
    // "L" entry.
    const float distances[] = {60.0f, 60.0f, 35.0f, 60.0f, 60.0f, 60.0f};
    for (int i = 0; i < 6; ++i)
    {
        ovLevelLODCullNode* cull = model.GetLodNode(i);
        ASSERT_NE(cull, nullptr);
        EXPECT_EQ(cull->GetDistance(), distances[i]);
        EXPECT_EQ(cull->GetParent(), &model);
        EXPECT_EQ(cull->GetFirstChild(), model.GetStaticGroup(i));
        EXPECT_EQ(cull->GetChild(1), model.GetInstanceTreeHolder(i));
        EXPECT_EQ(model.GetStaticGroup(i)->GetFirstChild(), model.GetTranslucentHolder(i));
        EXPECT_EQ(model.GetStaticGroup(i)->GetNodeCount(), 200);
    }
    // Valid indices run from 0 to 5; either side of that range gives null instead of a node.
    EXPECT_EQ(model.GetLodNode(6), nullptr);
    EXPECT_EQ(model.GetLodNode(-1), nullptr);
    EXPECT_EQ(model.GetChild(6), model.GetMasterEffectGroupsSwitcher());
    EXPECT_EQ(model.GetChild(7), model.GetEmbeddedAnimationGroupHolder());
    // The overlay exists from construction but joins the tree only in PostProcessScene.
    EXPECT_EQ(model.GetMultiplyOverlay()->GetParent(), nullptr);

    ovLevelModel plain(nullptr);
    // Without level details there are no entries to search, and the distance falls back to 100.
    EXPECT_EQ(plain.GetLodNode(3)->GetDistance(), 100.0f);
}

// A chunk as the exporter writes it: information nodes, master groups and per-level trees.
spSceneNode* Chunk()
{
    spSceneNode* chunk = Node("chunk");
    Node("ExporterInfo", chunk);
    Node("DarknessGeneratorInfo", chunk);
    Node("MasterEffectGroup", chunk);
    spSceneNode* l1 = Node("L1", chunk);
    spSceneNode* instances = Node("L1_instancetree", l1);
    Node("inst_a", instances);
    Node("inst_b", instances);
    spSceneNode* wall = Node("wall", l1);
    spSceneNode* translucent = Node("wall_translucent", wall);
    Node("glass", translucent);
    // Placed below a mesh on purpose: sorting has to find actor groups deeper than the level
    // node's direct children.
    Node("MasterActorGroup", wall);
    Node("floor_mesh", l1);
    spSceneNode* floor = Node("Floor", chunk);
    Node("far_a", floor);
    Node("far_b", floor);
    Node("MasterEmbeddedAnimationGroup", chunk);
    return chunk;
}

TEST_F(ovLevelModelTest, ProcessSceneSortsTheChunk)
{
    ovLevelModel model(&m_details);
    spSceneNode* chunk = Chunk();
    model.ProcessScene(*chunk);

    EXPECT_EQ(Names(*model.GetInstanceTreeHolder(1)), (std::vector<std::string>{"inst_a", "inst_b"}));
    EXPECT_EQ(Names(*model.GetTranslucentHolder(1)), (std::vector<std::string>{"glass"}));
    // Remaining children each become the first child of the static group: the last one leads.
    EXPECT_EQ(Names(*model.GetStaticGroup(1)), (std::vector<std::string>{"floor_mesh", "wall", ""}));
    // The two unnamed nodes are the static group and the instance tree holder; the actor group was
    // lifted out from under "wall" and appended behind them.
    EXPECT_EQ(Names(*model.GetLodNode(1)), (std::vector<std::string>{"", "", "MasterActorGroup"}));
    EXPECT_EQ(Names(*model.GetStaticGroup(5)), (std::vector<std::string>{"far_b", "far_a", ""}));
    EXPECT_EQ(Names(*model.GetMasterEffectGroupsSwitcher()), (std::vector<std::string>{"MasterEffectGroup"}));
    EXPECT_EQ(Names(*model.GetEmbeddedAnimationGroupHolder()),
              (std::vector<std::string>{"MasterEmbeddedAnimationGroup"}));
    // Information nodes go in front of the model's existing children and keep their order, so
    // child indices valid after construction no longer hold here.
    EXPECT_STREQ(model.GetChild(0)->GetName(), "ExporterInfo");
    EXPECT_STREQ(model.GetChild(1)->GetName(), "DarknessGeneratorInfo");
    // The level nodes stay under the chunk, emptied, and go with it.
    EXPECT_EQ(Names(*chunk), (std::vector<std::string>{"L1", "Floor"}));
    EXPECT_EQ(chunk->GetFirstChild()->GetFirstChild(), nullptr);
    delete chunk;
}

TEST_F(ovLevelModelTest, WithoutTheStaticTreeGeometryHangsUnderTheCullNodes)
{
    // The model is handed only the details, so it finds this switch through the fixture's live
    // config object.
    m_config.m_enableStaticSceneNodeTree = false;
    ovLevelModel model(&m_details);
    spSceneNode* chunk = Chunk();
    model.ProcessScene(*chunk);
    // The chunk goes before the checks: whatever was sorted out of it now belongs to the model and
    // must survive.
    delete chunk;
    // Each static group holds only its translucent holder, which still gets the translucent trees.
    EXPECT_EQ(Names(*model.GetStaticGroup(1)), (std::vector<std::string>{""}));
    EXPECT_EQ(Names(*model.GetTranslucentHolder(1)), (std::vector<std::string>{"glass"}));
    // Geometry is put in front one node at a time, ahead of both holders, hence the reversed
    // order; the actor group still goes last.
    EXPECT_EQ(Names(*model.GetLodNode(1)),
              (std::vector<std::string>{"floor_mesh", "wall", "", "", "MasterActorGroup"}));
    EXPECT_EQ(Names(*model.GetLodNode(5)), (std::vector<std::string>{"far_b", "far_a", "", ""}));
}

TEST_F(ovLevelModelTest, PostProcessWrapsActorGroupsAndMakesRoom)
{
    ovLevelModel model(&m_details);
    spSceneNode* chunk = Chunk();
    // Level 3 gets more nodes than the 200 a static group starts with, while level 1 stays far
    // below that.
    spSceneNode* big = Node("L3", chunk);
    spSceneNode* group = Node("group", big);
    for (int i = 0; i < 249; ++i)
        Node("piece", group);
    model.ProcessScene(*chunk);
    delete chunk;
    model.PostProcessScene();

    // Index 2 is where the bare actor group stood, behind the static group and the instance tree
    // holder.
    spSceneNode* profile = model.GetLodNode(1)->GetChild(2);
    EXPECT_STREQ(profile->GetName(), "ProfileNode");
    EXPECT_EQ(Names(*profile), (std::vector<std::string>{"MasterActorGroup"}));
    // 249 pieces, the group, the translucent holder and the static group itself.
    EXPECT_EQ(model.GetNodeCapacity(3), 252);
    EXPECT_EQ(model.GetStaticGroup(3)->GetNodeCount(), 252);
    // 200 is also the lower bound: a small level keeps its starting room.
    EXPECT_EQ(model.GetNodeCapacity(1), 200);
    EXPECT_EQ(model.GetMultiplyOverlay()->GetParent(), &model);
    EXPECT_EQ(model.GetMultiplyOverlay()->GetNextSibling(), nullptr);
}

TEST_F(ovLevelModelTest, FadeFollowsTheSimulationSteps)
{
    ovLevelModel model(&m_details);
    // A duration of zero sets the value at once, without waiting for an Update.
    model.FadeTo(0.0f, 0.0f);
    EXPECT_EQ(model.GetFadeValue(), 0.0f);
    model.Update();
    EXPECT_EQ(model.GetMultiplyOverlay()->GetColor().a, 0.0f);
    EXPECT_EQ(model.GetMultiplyOverlay()->GetColor().r, 0.0f);

    // Going from 0 to 1 in 2 seconds at 0.25 a step adds 0.125 per Update, so four of them reach
    // 0.5.
    ovGame::SetStepTime(0.25f);
    model.FadeTo(1.0f, 2.0f);
    for (int i = 0; i < 4; ++i)
        model.Update();
    EXPECT_FLOAT_EQ(model.GetFadeValue(), 0.5f);
    EXPECT_FLOAT_EQ(model.GetMultiplyOverlay()->GetColor().a, 0.5f);
    // A new fade starts where the old one is.
    model.FadeTo(0.0f, 1.0f);
    // From 0.5 to 0 in 1 second, one step of 0.25 takes off 0.125. Three more would finish the
    // fade; the surplus updates must not push it below 0.
    model.Update();
    EXPECT_FLOAT_EQ(model.GetFadeValue(), 0.375f);
    for (int i = 0; i < 10; ++i)
        model.Update();
    EXPECT_EQ(model.GetFadeValue(), 0.0f);
    model.Reset();
    EXPECT_EQ(model.GetFadeValue(), 1.0f);
}

TEST_F(ovLevelModelTest, DebugToggleShowsAndHides)
{
    ovLevelModel model(&m_details);
    // The return value is the new state, so the first toggle of a visible level gives false.
    EXPECT_FALSE(model.DebugToggleLODVisibility(2));
    EXPECT_FALSE(model.GetLodNode(2)->HasAttribute(0x2));
    EXPECT_TRUE(model.DebugToggleLODVisibility(2));
    EXPECT_TRUE(model.GetLodNode(2)->HasAttribute(0x2));
    EXPECT_FALSE(model.DebugToggleLODVisibility(7));
}

// Records the far clip the traversal holds while it is culled.
class ClipProbe : public spSceneNode
{
public:
    // Replaces normal culling and reads the global traversal, so one must be set before the parent
    // node is culled.
    void Cull() override
    {
        float nearClip = 0.0f;
        spSceneTraversalInfo::GetTraversalInfo()->m_frustum.GetClipRange(nearClip, m_far);
    }
    float m_far = 0.0f;
};

TEST_F(ovLevelModelTest, CullNodesNeverClipNearerThanTheNearPlane)
{
    spCamera camera;
    camera.SetClipRange(1.0f, 500.0f);
    spViewport viewport;
    viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    spDisplayListPerNode list(8);
    spDisplayList* lists[1] = {&list};
    spSceneTraversalInfo info(lists, 1, viewport, 0, 0, camera);
    info.PushMatrix(mlMatrix3x4Identity);
    spSceneTraversalInfo::SetTraversalInfo(&info);
    for (float distance : {0.5f, 40.0f})
    {
        ovLevelLODCullNode node(distance);
        auto* probe = new ClipProbe;
        probe->SetParent(&node);
        node.Cull();
        // 0.5 lies in front of the near plane at 1, so the far clip is held just behind it at
        // 1.001; 40 is used as it is.
        EXPECT_FLOAT_EQ(probe->m_far, distance == 0.5f ? 1.001f : 40.0f);
        float nearClip = 0.0f;
        float farClip = 0.0f;
        info.m_frustum.GetClipRange(nearClip, farClip);
        // The shortened range applies only while the children are culled; afterwards the camera's
        // own far clip is back.
        EXPECT_EQ(farClip, 500.0f);
    }
    // The traversal is a local object, so the global pointer must not outlive it.
    spSceneTraversalInfo::SetTraversalInfo(nullptr);
}

} // namespace
