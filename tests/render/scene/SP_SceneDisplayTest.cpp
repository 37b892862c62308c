/*
 * Renders a small scene through a scene display onto a test device that logs its calls, then
 * compares the log and the names of the nodes drawn. The fixture makes the scene, camera, viewport
 * and display before a test adds nodes, since nodes are parented to that scene. Each drawn node
 * appends its name to a shared list, while taking the device's log also empties it, so both can be
 * checked frame by frame. Further tests cover clearing, unusable views, display list slots and the
 * projection of points.
 */
#include "SP_SceneTestFixture.h"
#include "SP_SceneViewTestSetUp.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/render/SP_TestRenderDevice.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneTraversal.h"

#include "support/KSW_Memory.h"

#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

// Names in the order drawn, kept across frames: a test that renders again has to clear it first or
// it sees both frames.
std::vector<std::string> g_drawn;

class DrawingNode : public spSceneNode
{
public:
    void Render() override
    {
        // No device call is made here, so the device's log holds just what the display sends
        // around the nodes.
        g_drawn.push_back(GetName());
        // The current display and scene are set only while rendering runs; the draw-order test
        // finds both null once Render has returned.
        EXPECT_EQ(spGetSceneDisplay(), g_currentSceneDisplay);
        EXPECT_NE(spGetScene(), nullptr);
    }
};

// The environment's state as Cull and Render apply it: white light from (0, 0, -1), ambient half.
const Log c_environment = {
    "SetRenderState 9 2139062143",     "SetRenderValue 5 0.5", "SetRenderValue 6 0.5",
    "SetLight 0 2 (0 0 -1) (1 1 1 1)", "SetLightEnabled 0 1",
};

// Flattens the parts into one log, which lets the environment's five entries stand in it twice.
Log Join(std::initializer_list<Log> parts)
{
    Log all;
    for (const Log& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A scene with a camera at (-50, 0, 0) looking along +x, a full-screen viewport and a display.
class spSceneDisplayTest : public spTest::SceneFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        spTest::SceneFixture::SetUp();
        g_drawn.clear();
        MakeSceneView();
    }
    void TearDown() override
    {
        DeleteSceneView();
        spPerformanceManager::Startup();
        spTest::SceneFixture::TearDown();
    }

    // A visible drawing node with a unit sphere at the world position.
    DrawingNode* Add(const char* name, const mlVector3D& position)
    {
        auto* node = new DrawingNode;
        node->SetName(name);
        // The scene takes the node over; tests use the returned pointer for settings and do not
        // delete it.
        node->SetParent(m_scene);
        node->SetPosition(position);
        node->SetAttribute(spSceneNodeAttribute_Visible, true);
        node->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1));
        return node;
    }

    spTest::TestRenderDevice m_device;
};

TEST_F(spSceneDisplayTest, RenderCullsClearsAndDrawsInOrder)
{
    // The camera is at x = -50 with a 90 degree view, so 100 ahead the view reaches 100 to each
    // side. "aside" lies 500 out and "behind" 50 behind the camera. The centre of "edge" is right
    // on the side plane, and its unit sphere reaches inside, so it is drawn.
    Add("ahead", mlVector3D(50, 0, 0));
    Add("behind", mlVector3D(-100, 0, 0));
    Add("aside", mlVector3D(50, 0, 500));
    Add("edge", mlVector3D(50, 100, 0));

    m_display->Render();
    const Log expected = Join({
        c_environment,
        {"SetTransform 2", "SetTransform 1", "SetViewport 0 0 640 448", "ClearViewport 3 00000000 1"},
        c_environment,
        {"SetTransformModelToCamera 00000000", "SetTransformModelToCamera 00000001", "SetTransform 0",
         "SetTransform 5"},
    });
    EXPECT_EQ(m_device.Take(), expected);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"ahead", "edge"}));
    EXPECT_EQ(m_display->GetCurrentFrame(), 1);
    EXPECT_EQ(spGetSceneDisplay(), nullptr);
    EXPECT_EQ(spGetScene(), nullptr);
    EXPECT_FALSE(g_sceneTraversalAllInView);

    // The last node's local-to-view matrix: 100 ahead, 100 to the left.
    EXPECT_FLOAT_EQ(m_device.GetModelToCamera()[3].z, 100.0f);
    EXPECT_FLOAT_EQ(m_device.GetModelToCamera()[3].x, -100.0f);
    mlMatrix4x4 projection;
    m_device.GetTransform(spRenderTransform_CameraToProjection, &projection);
    // The tangent of the half angle is 1, so the full angle is 90 degrees or 1.5707964 radians and
    // x is scaled by 1. The aspect ratio is height over width, 448 / 640 = 0.7, and y is scaled by
    // its inverse.
    EXPECT_FLOAT_EQ(projection[0].x, 1.0f);
    EXPECT_FLOAT_EQ(projection[1].y, 640.0f / 448.0f);
    EXPECT_FLOAT_EQ(projection[2].w, 1.0f);
    mlMatrix4x4 worldToCamera;
    m_device.GetTransform(spRenderTransform_WorldToCamera, &worldToCamera);
    // The world's origin lies 50 ahead of a camera at x = -50 that looks along +x.
    EXPECT_FLOAT_EQ(worldToCamera[3].z, 50.0f);
    EXPECT_FLOAT_EQ(g_worldToCameraSpace[3].z, 50.0f);
    EXPECT_FLOAT_EQ(g_ps2CurrentTanHalfFOV, 1.0f);
    EXPECT_FLOAT_EQ(g_ps2CurrentFieldOfView, 1.5707964f);
    EXPECT_FLOAT_EQ(g_ps2CurrentAspectRatio, 0.7f);
    EXPECT_EQ(g_ps2CurrentNearClip, 1.0f);
    EXPECT_EQ(g_ps2CurrentFarClip, 10000.0f);

    // The next frame starts from empty lists.
    g_drawn.clear();
    m_display->Render();
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"ahead", "edge"}));
    EXPECT_EQ(m_display->GetCurrentFrame(), 2);
}

// The traversal record's scratchpad block is taken once and held: later frames ask no heap for
// anything.
TEST_F(spSceneDisplayTest, FramesAfterTheFirstAllocateNothing)
{
    Add("ahead", mlVector3D(50, 0, 0));
    m_display->Render();
    const uint64_t requests = kswMemoryAllocator::GetRequestCount();
    const uint32_t scratchFree = kswScratchPad::s_alloc->GetPoolTotalFree();
    for (int frame = 0; frame < 3; ++frame)
    {
        g_drawn.clear();
        m_display->Render();
        // Checked in each frame because a frame that drew nothing could also pass the allocation
        // test.
        EXPECT_EQ(g_drawn, (std::vector<std::string>{"ahead"}));
    }
    EXPECT_EQ(kswMemoryAllocator::GetRequestCount(), requests);
    EXPECT_EQ(kswScratchPad::s_alloc->GetPoolTotalFree(), scratchFree);
}

TEST_F(spSceneDisplayTest, ClearModesAndBackground)
{
    m_display->SetBackgroundColor(spColor(1.0f, 0.0f, 0.5f, 1.0f));
    m_display->SetDepthClearMode(false, false);
    m_display->Render();
    Log log = m_device.Take();
    // Entries 0 to 4 are the environment and 5 to 7 the two transforms and the viewport, so the
    // clear is entry 8. The colour reads alpha, red, green, blue; 0.5 becomes 127, or 7f. With the
    // first flag off the clear mask is 1 instead of 3, leaving depth alone.
    EXPECT_EQ(log[8], "ClearViewport 1 ffff007f 1");

    m_display->SetDepthClearMode(true, true);
    m_display->Render();
    log = m_device.Take();
    EXPECT_EQ(log[8], "ClearViewport 3 ffff007f 1");
    // The second flag adds a clear of depth alone, mask 2, after the nodes and just before the two
    // closing transforms.
    const Log end(log.end() - 4, log.end());
    EXPECT_EQ(end, (Log{"SetViewport 0 0 640 448", "ClearViewport 2 00000000 0", "SetTransform 0",
                        "SetTransform 5"}));
}

TEST_F(spSceneDisplayTest, NothingIsDrawnWithoutAUsableView)
{
    Add("ahead", mlVector3D(50, 0, 0));
    spCamera loose;
    spSceneDisplay display;
    display.SetViewport(&m_viewport);
    display.SetCamera(&loose);
    // A camera that is in no scene is refused, so the display has nothing to render from and its
    // frame count stays at 0.
    EXPECT_EQ(display.GetCamera(), nullptr);
    display.Render();
    EXPECT_TRUE(m_device.Take().empty());
    EXPECT_EQ(display.GetCurrentFrame(), 0);

    // A viewport without width or height is refused; one that loses its width later draws nothing.
    spViewport flat;
    // The rectangle is given by two corners: from x 10 to x 10 there is no width.
    flat.SetScreenRect(spDeviceRect(10, 10, 10, 100));
    m_display->SetViewport(&flat);
    EXPECT_EQ(m_display->GetViewport(), &m_viewport);
    // The display keeps a pointer to the viewport, so this later change, to no height, is met by
    // Render itself.
    m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 0));
    m_display->Render();
    EXPECT_TRUE(m_device.Take().empty());
    EXPECT_EQ(m_display->GetCurrentFrame(), 0);

    m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    spPerformanceManager::SetSwitch(spPerformanceSwitch_SceneDisplayRender, false);
    m_display->Render();
    EXPECT_TRUE(m_device.Take().empty());
    EXPECT_TRUE(g_drawn.empty());
    spPerformanceManager::SetSwitch(spPerformanceSwitch_SceneDisplayRender, true);
    // The same view with the switch back on draws again, which shows that the switch alone had
    // held the last frame back.
    m_display->Render();
    EXPECT_EQ(g_drawn, std::vector<std::string>{"ahead"});
}

TEST_F(spSceneDisplayTest, DisplaysShareOneDefaultList)
{
    spDisplayList* shared = spSceneDisplay::GetDefaultDisplayList();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(m_display->GetDisplayList(0), shared);
    EXPECT_EQ(m_display->GetDisplayList(1), nullptr);
    auto* second = new spSceneDisplay;
    EXPECT_EQ(second->GetDisplayList(0), shared);
    delete m_display;
    // Cleared so that the view's tear-down does not delete the display a second time.
    m_display = nullptr;
    EXPECT_EQ(spSceneDisplay::GetDefaultDisplayList(), shared);
    delete second;
    // The shared list outlives the first display and goes with the last one.
    EXPECT_EQ(spSceneDisplay::GetDefaultDisplayList(), nullptr);
    EXPECT_DEATH((hrTest::FatalToStderr(), spSceneDisplay().SetDisplayList(8, nullptr)),
                 "display list 8 out of range");
}

TEST_F(spSceneDisplayTest, NodesChooseTheirListAndListsDrawInSlotOrder)
{
    spDisplayListPerNode second(16);
    m_display->SetDisplayList(3, &second);
    // Added first but drawn last: slot 3 comes after the default list in slot 0. The list still
    // holds its node after Render.
    Add("late", mlVector3D(50, 0, 0))->SetDisplayListIndex(3);
    Add("early", mlVector3D(60, 0, 0));
    m_display->Render();
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(second.GetNodeCount(), 1);
}

TEST_F(spSceneDisplayTest, PointsToScreen)
{
    mlVector2D screen(-1, -1);
    EXPECT_FALSE(m_display->TransformPointToScreen(mlVector3D(-100, 0, 0), screen));
    // A point behind the camera leaves the output as it was, here the -1 put in beforehand.
    EXPECT_EQ(screen.x, -1.0f);
    for (float x : {0.0f, 50.0f, 5000.0f})
    {
        ASSERT_TRUE(m_display->TransformPointToScreen(mlVector3D(x, 0, 0), screen));
        EXPECT_FLOAT_EQ(screen.x, 320.0f);
        EXPECT_FLOAT_EQ(screen.y, 224.0f);
    }
    // 100 ahead, 50 to the right and 35 up: half-way to the right edge, half-way to the top.
    ASSERT_TRUE(m_display->TransformPointToScreen(mlVector3D(50, -50, 35), screen));
    // Half the width is 320, and 50 / 100 of it gives 320 + 160 = 480. Upwards, 35 / 100 times 640
    // / 448 is 0.5, and 224 - 112 = 112.
    EXPECT_FLOAT_EQ(screen.x, 480.0f);
    EXPECT_FLOAT_EQ(screen.y, 112.0f);
    // Projecting a point needs no frame before it and sends the device nothing.
    EXPECT_TRUE(m_device.Take().empty());
}

} // namespace
