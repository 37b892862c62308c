#include "game/core/OV_LodManager.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/scene/SP_SceneTestFixture.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "render/device/SP_DeviceRect.h"
#include "render/extras/mesh/SP_MeshDetail.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneTraversal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A scene with a camera at the origin and a model node placed along x, and a cull walk of that
// camera made current while a test runs.
class ovLodManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene.SetAttribute(spSceneNodeAttribute_Scene, true);
        m_camera->SetParent(&m_scene);
        m_node->SetParent(&m_scene);
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        spDisplayList* lists[1] = {&m_list};
        m_info = std::make_unique<spSceneTraversalInfo>(lists, 1, m_viewport, 2, 2, *m_camera);
        spSceneTraversalInfo::SetTraversalInfo(m_info.get());
    }
    void TearDown() override { spSceneTraversalInfo::SetTraversalInfo(nullptr); }

    spSceneNodeCullBehaviour::CullResult CullAt(float x)
    {
        m_node->SetPosition(mlVector3D(x, 0.0f, 0.0f));
        return m_node->GetCullBehaviour()->PreCull();
    }

    spSceneNode m_scene;
    spCamera* m_camera = new spCamera;
    spSceneNode* m_node = new spSceneNode;
    spViewport m_viewport;
    spDisplayListPerNode m_list{8};
    std::unique_ptr<spSceneTraversalInfo> m_info;
};

TEST_F(ovLodManagerTest, LevelCountZeroCullsBeyondTheFirstDistance)
{
    const float distances[] = {10.0f};
    m_node->SetAttributes(0);
    ovLodManager manager(m_node, nullptr, distances, 1, 0);
    EXPECT_EQ(manager.GetController(), nullptr);
    EXPECT_EQ(manager.GetReferenceCount(), 3);
    EXPECT_TRUE(m_node->HasAttribute(0x1) && m_node->HasAttribute(0x2));

    using R = spSceneNodeCullBehaviour::CullResult;
    EXPECT_EQ(CullAt(5.0f), R::CullResult_NoOpinion);
    EXPECT_EQ(CullAt(10.0f), R::CullResult_NoOpinion); // on the distance: still in
    EXPECT_EQ(manager.GetVisibleCount(), 2);
    EXPECT_EQ(manager.GetLowestLevel(), 0);
    EXPECT_EQ(CullAt(10.5f), R::CullResult_Drop);
    EXPECT_EQ(manager.GetCurrentLevel(), 1);
    EXPECT_EQ(manager.GetVisibleCount(), 2);
    // A scaled node is judged by its distance in its own units.
    m_node->SetScale(2.0f);
    EXPECT_EQ(CullAt(15.0f), R::CullResult_NoOpinion);
    // The update starts a new count.
    m_node->GetUpdateBehaviour()->Update();
    EXPECT_EQ(manager.GetVisibleCount(), 0);
    EXPECT_EQ(manager.GetLowestLevel(), ovLodManager::c_noLevel);
    // The behaviours go with the node before the manager.
    delete m_node;
    m_node = nullptr;
    EXPECT_EQ(manager.GetReferenceCount(), 0);
}

TEST_F(ovLodManagerTest, LevelsFollowTheDistancesAndDriveTheController)
{
    spSceneNode* details[2] = {new spSceneNode, new spSceneNode};
    const float distances[] = {5.0f, 20.0f, 50.0f};
    auto* manager = new ovLodManager(m_node, details, distances, 3, 2);
    ASSERT_NE(manager->GetController(), nullptr);
    EXPECT_EQ(manager->GetController()->GetLevelCount(), 3);
    const struct
    {
        float d2;
        int level;
    } cases[] = {{0.0f, 0}, {25.0f, 0}, {25.1f, 1}, {400.0f, 1}, {2500.0f, 2}, {2500.5f, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(manager->LevelForSquaredDistance(c.d2), c.level) << c.d2;

    // Drawn through the camera of the display: here none, so the level stays.
    m_node->GetRenderBehaviour()->PreRender();
    EXPECT_EQ(manager->GetController()->GetDetailLevel(), 0);
    m_node->SetAttribute(0x2, false);
    m_node->GetRenderBehaviour()->PostRender();
    EXPECT_TRUE(m_node->HasAttribute(0x2));

    // Clones count as references; deleting the manager under them is fatal.
    std::unique_ptr<spSceneNodeBehaviour> clone(m_node->GetCullBehaviour()->Clone());
    EXPECT_EQ(manager->GetReferenceCount(), 4);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            delete manager;
        },
        "Deleted ovLodManager with non-zero reference count!");
    clone.reset();
    delete m_node;
    m_node = nullptr;
    delete manager;
    delete details[0];
    delete details[1];
}

using DrawnLevels = std::vector<std::pair<std::string, int>>;

// When drawn, notes its name and the level the controller shows.
class LevelNode : public spSceneNode
{
public:
    LevelNode(const spxMeshDetailController& controller, DrawnLevels& drawn)
        : m_controller(controller), m_drawn(drawn)
    {
    }
    void Render() override { m_drawn.emplace_back(GetName(), m_controller.GetDetailLevel()); }

private:
    const spxMeshDetailController& m_controller;
    DrawnLevels& m_drawn;
};

// The model's node as the animation manager keeps it (at the origin, in no scene) and a display
// whose camera stands 50 from the origin.
class ovLodManagerCopiesTest : public spTest::SceneFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        spTest::SceneFixture::SetUp();
        MakeSceneView();
    }
    void TearDown() override
    {
        DeleteSceneView();
        delete m_model;
        spTest::SceneFixture::TearDown();
    }

    // A copy of the model in the scene at the world position, with a drawn child named after it.
    spSceneNode* PlaceCopy(const char* name, float x, const spxMeshDetailController& controller)
    {
        spSceneNode* copy = m_model->Clone();
        copy->SetParent(m_scene);
        copy->SetPosition(mlVector3D(x, 0.0f, 0.0f));
        copy->SetBoundingVolume(spBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f));
        auto* child = new LevelNode(controller, m_drawn);
        child->SetName(name);
        child->SetParent(copy);
        child->SetAttribute(spSceneNodeAttribute_Visible, true);
        child->SetBoundingVolume(spBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f));
        return copy;
    }

    spSceneNode* m_model = new spSceneNode;
    DrawnLevels m_drawn;
    spTest::TestRenderDevice m_device;
};

// Each copy is culled and shows its detail by its own distance to the camera, not the model's.
TEST_F(ovLodManagerCopiesTest, EachCopyIsJudgedByItsOwnDistance)
{
    spSceneNode* details[2] = {new spSceneNode, new spSceneNode};
    const float distances[] = {5.0f, 20.0f, 40.0f};
    {
        ovLodManager manager(m_model, details, distances, 3, 2);
        // The camera stands at x = -50: distances 3, 15, 30 and 70.
        spSceneNode* copies[] = {PlaceCopy("near", -47.0f, *manager.GetController()),
                                 PlaceCopy("middle", -35.0f, *manager.GetController()),
                                 PlaceCopy("far", -20.0f, *manager.GetController()),
                                 PlaceCopy("beyond", 20.0f, *manager.GetController())};
        EXPECT_EQ(manager.GetReferenceCount(), 15);

        m_display->Render();
        EXPECT_EQ(m_drawn, (DrawnLevels{{"near", 0}, {"middle", 1}, {"far", 2}}));
        EXPECT_EQ(manager.GetVisibleCount(), 3);
        EXPECT_EQ(manager.GetLowestLevel(), 0);

        // The copy beyond comes nearer and the near one goes away: the next frame follows them.
        copies[3]->SetPosition(mlVector3D(-45.0f, 0.0f, 0.0f));
        copies[0]->SetPosition(mlVector3D(40.0f, 0.0f, 0.0f));
        m_drawn.clear();
        m_display->Render();
        EXPECT_EQ(m_drawn, (DrawnLevels{{"middle", 1}, {"far", 2}, {"beyond", 0}}));

        DeleteSceneView();
        EXPECT_EQ(manager.GetReferenceCount(), 3);
        delete m_model;
        m_model = nullptr;
    }
    delete details[0];
    delete details[1];
}

TEST_F(ovLodManagerTest, TooFewDistancesAreRefused)
{
    const float distances[] = {5.0f, 20.0f};
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovLodManager manager(m_node, nullptr, distances, 2, 2);
        },
        "ovLodManager\\(\\) -- 2 levels need 3 distances, 2 given");
}

} // namespace
