// The in-game view: its scripts and their switching, the fixed camera, a shake through every change
// of camera, the clipping distance of each view, and its drawing with the device viewport's depth
// layer at 4.
#include "game/core/OV_View.h"

#include "game/particles/OV_Immediate.h"
#include "game/player/OV_PlayerCreature.h"

#include "render/device/SP_Immediate.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/game/core/OV_CameraWorld.h"
#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace viewTest
{

// Keeps the depth layer of every viewport set.
class LayerDevice : public spTest::TestRenderDevice
{
public:
    // Forwards first, so the base device still logs the call and keeps the viewport; the drawing
    // test reads both.
    void SetViewport(const spDeviceViewport& viewport) override
    {
        spTest::TestRenderDevice::SetViewport(viewport);
        m_layers.push_back(viewport.depthLayer);
    }

    // In call order, so front and back are the first and last layers set during a drawing.
    std::vector<int> m_layers;
};

// A world with a floor, a scene and a player at the origin. Views are locals of the tests and so
// are gone before TearDown deletes the scene they show.
class ovViewTest : public ovTest::CameraWorld
{
protected:
    void SetUp() override
    {
        CameraWorld::SetUp();
        // The factory has to run before the node types are registered with it.
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_device = std::make_unique<LayerDevice>();
        m_scene = new spScene;
        SetFaces({Floor()});
    }
    void TearDown() override
    {
        // The scene goes while the device and the node factory are still up, the reverse of the
        // order in SetUp.
        delete m_scene;
        m_device.reset();
        spSceneNodeFactory::Shutdown();
        CameraWorld::TearDown();
    }

    std::unique_ptr<LayerDevice> m_device;
    // Owned by the fixture and deleted in TearDown; the views only borrow it.
    spScene* m_scene = nullptr;
    ovPlayerCreature m_player{nullptr};
};

} // namespace viewTest

using viewTest::ovViewTest;

TEST_F(ovViewTest, CameraTypesAndSwitching)
{
    ovView view(m_scene, &m_player);
    EXPECT_EQ(view.GetCamera()->GetScriptCount(), 10);
    const spDeviceRect rect = view.GetViewport()->GetScreenRect();
    EXPECT_EQ(rect.x1, 640.0f);
    EXPECT_EQ(rect.y1, 448.0f);
    EXPECT_EQ(view.GetCameraScriptType(), ovView::CameraScriptType_FirstPerson);
    // The shake script is on from the start, whereas the fixed camera waits with no weight until
    // it is headed to.
    EXPECT_TRUE(view.GetShakeScript()->m_active);
    EXPECT_FALSE(view.GetFixedScript()->m_active);
    EXPECT_EQ(view.GetFixedScript()->GetWeight(), 0.0f);

    view.SetCameraScriptType(ovView::CameraScriptType_ThirdPerson);
    EXPECT_EQ(view.GetCameraScriptType(), ovView::CameraScriptType_ThirdPerson);
    // A value the switch doesn't accept: the third-person camera chosen just before stays in
    // place.
    view.SetCameraScriptType(static_cast<ovView::CameraScriptType>(3));
    EXPECT_EQ(view.GetCameraScriptType(), ovView::CameraScriptType_ThirdPerson);
    EXPECT_FALSE(view.GetFirstPersonScript()->m_active);
    view.SetThirdPersonTestCamera();
    EXPECT_EQ(view.GetCameraScriptType(), ovView::CameraScriptType_ThirdPersonTest);
    view.SetBossCamera();
    EXPECT_EQ(view.GetCameraScriptType(), ovView::CameraScriptType_Boss);

    // The cut-scene camera starts where the camera is.
    view.SetCameraScriptType(ovView::CameraScriptType_FirstPerson);
    // Composes the first-person camera, giving the cut-scene camera a place to start from: 0.2
    // along x and 1.6 up from the player at the origin, with a field of view of 70.
    view.GetCamera()->UpdateScripts(1.0f / 30.0f);
    view.SetCutSceneCamera(ovCutSceneCameraScript::BehaviourType_Hold);
    // The cut-scene camera isn't one of the selectable types, so the type reads None while it is
    // in charge.
    EXPECT_EQ(view.GetCameraScriptType(), ovView::CameraScriptType_None);
    EXPECT_TRUE(view.GetCutSceneScript()->m_active);
    EXPECT_NEAR(view.GetCutSceneScript()->GetPosition().x, 0.2f, 1e-5f);
    EXPECT_NEAR(view.GetCutSceneScript()->GetPosition().z, 1.6f, 1e-5f);
    EXPECT_EQ(view.GetCutSceneScript()->GetFieldOfView(), 70.0f);
    view.SetSlewCamera(ovSlewCameraScript::BehaviourType_Hold);
    EXPECT_TRUE(view.IsSlewScriptActive());
    EXPECT_FALSE(view.GetCutSceneScript()->m_active);

    // The offset reaches the third-person test script even though the slew camera is the one in
    // use.
    view.SetThirdPersonCameraOffset(2);
    EXPECT_FLOAT_EQ(view.GetThirdPersonTestScript()->GetCameraOffset().x, -3.29f);
}

TEST_F(ovViewTest, FixedCameraAndAShakeThroughEveryChange)
{
    ovView view(m_scene, &m_player);
    ovCamera& camera = *view.GetCamera();

    // Release without a head-to: from 0 to 0, and the script stays off.
    view.ReleaseFixedCamera(0.5f);
    camera.UpdateScripts(0.1f);
    EXPECT_EQ(view.GetFixedScript()->GetWeight(), 0.0f);
    EXPECT_FALSE(view.GetFixedScript()->m_active);

    // With a time of 0 the fixed camera takes over fully at the next update, so x is 5 after a
    // single step.
    view.HeadToFixedCamera(mlVector3D(5, 6, 7), mlQuaternionIdentity, 45.0f, 0.0f);
    camera.UpdateScripts(0.1f);
    EXPECT_NEAR(camera.GetComposedPosition().x, 5.0f, 1e-5f);
    EXPECT_EQ(camera.GetComposedFieldOfView(), 45.0f);
    // Released in no time, the position is back at the first person's 0.2 after one update. The
    // script stays active, and the composed field of view keeps the fixed camera's 45.
    view.ReleaseFixedCamera(0.0f);
    camera.UpdateScripts(0.1f);
    EXPECT_TRUE(view.GetFixedScript()->m_active);
    EXPECT_NEAR(camera.GetComposedPosition().x, 0.2f, 1e-5f);
    EXPECT_EQ(camera.GetComposedFieldOfView(), 45.0f);
    // Switched off by hand because the release leaves it active, so it takes no part in the shake
    // steps.
    view.GetFixedScript()->m_active = false;

    // The shake runs on under the first person, slew and third-person cameras alike.
    view.GetShakeScript()->AddShake(mlVector3D(0.1f, 0.1f, 0.1f),
                                    ovCameraShakeParameters_HighFrequencyPositionShake);
    // Step 0 keeps the first person, step 1 goes to the slew camera and step 2 to the third
    // person. The single shake added above must still move the camera after 3 * 0.05 = 0.15
    // seconds.
    for (int step = 0; step < 3; ++step)
    {
        if (step == 1)
            view.SetSlewCamera(ovSlewCameraScript::BehaviourType_Hold);
        if (step == 2)
            view.SetCameraScriptType(ovView::CameraScriptType_ThirdPerson);
        camera.UpdateScripts(0.05f);
        EXPECT_TRUE(view.GetShakeScript()->m_active);
        const mlVector3D shaken = view.GetShakeScript()->GetPosition();
        EXPECT_GT(shaken.MagnitudeSquared(), 0.0f) << step;
    }
}

// Without a target the position stays at 0 rather than the 0.2 a player at the origin gives, and
// the field of view is still 70.
TEST_F(ovViewTest, NoTargetFirstPersonContributesNothing)
{
    ovView view(m_scene, nullptr);
    view.GetCamera()->UpdateScripts(0.1f);
    EXPECT_EQ(view.GetCamera()->GetComposedPosition().x, 0.0f);
    EXPECT_EQ(view.GetCamera()->GetComposedFieldOfView(), 70.0f);
}

// Two views are updated in turn with different offsets; a clipping distance shared between them
// would pull one camera to the other's distance.
TEST_F(ovViewTest, EachViewKeepsItsOwnClippingDistance)
{
    ovPlayerCreature second(nullptr);
    second.SetPosition(mlVector3D(10, 10, 0));
    ovView near(m_scene, &m_player);
    ovView far(m_scene, &second);
    near.SetTarget(&m_player);
    far.SetTarget(&second);
    near.SetThirdPersonTestCamera();
    far.SetThirdPersonTestCamera();
    // Half the offset the other view keeps: (-1.5, 0, 0.35) against (-3, 0, 0.7).
    near.SetThirdPersonCameraOffset(ovThirdPersonTestCameraScript::OffsetMode_Close);
    // 300 steps of 1/30 second give both cameras ten seconds to settle.
    for (int i = 0; i < 300; ++i)
    {
        near.GetCamera()->UpdateScripts(1.0f / 30.0f);
        far.GetCamera()->UpdateScripts(1.0f / 30.0f);
    }
    const mlVector3D nearEye(0, 0, 1.7f);
    const mlVector3D farEye(10, 10, 1.7f);
    // Compares distances from a point 1.7 above the player, not positions, so the camera's
    // direction doesn't matter: about 1.54 here and 3.08 for the far view.
    EXPECT_NEAR((near.GetCamera()->GetComposedPosition() - nearEye).Magnitude(),
                mlVector3D(-1.5f, 0, 0.35f).Magnitude(), 1e-3f);
    EXPECT_NEAR((far.GetCamera()->GetComposedPosition() - farEye).Magnitude(),
                mlVector3D(-3, 0, 0.7f).Magnitude(), 1e-3f);
}

TEST_F(ovViewTest, DrawsWithDepthLayerFourAndPutsItBack)
{
    ovImmediate::Startup();
    ovView view(m_scene, &m_player);
    view.SetRect(0, 0, 640, 224);
    view.GetCamera()->UpdateScripts(1.0f / 30.0f);
    spDeviceViewport before;
    m_device->GetViewport(before);
    // Differs from the 4 used while drawing, so the last layer recorded shows whether the old one
    // was put back.
    before.depthLayer = 2;
    m_device->SetViewport(before);
    // The call just above was recorded too and would otherwise be the first entry.
    m_device->m_layers.clear();
    spImmediate::SetDevice(m_device.get());
    // Centre (100, 50) and size 10 make a square from 90 to 110 across and 40 to 60 down.
    ovImmediate::AddScreenMarker(100, 50, 10, 0xFFFF0000u);

    m_device->Take();
    view.Render();
    // The record goes to the device with layer 4 first and with the kept layer last, the scene and the
    // screen marker's four lines in between (the display sets its own viewport while it draws).
    ASSERT_GE(m_device->m_layers.size(), 2u);
    EXPECT_EQ(m_device->m_layers.front(), 4);
    EXPECT_EQ(m_device->m_layers.back(), 2);
    const std::vector<std::string> log = m_device->Take();
    // At least the opening viewport, the marker's four lines and the closing viewport.
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log.front().rfind("SetViewport", 0), 0u);
    EXPECT_EQ(log.back().rfind("SetViewport", 0), 0u);
    // Counted from the end: the last entry is the viewport, so the four lines sit at size - 5 to
    // size - 2. The first is the top edge and the last runs up the left edge to close the square.
    EXPECT_EQ(log[log.size() - 5].rfind("RenderLine2D 90 40 110 40 ffff0000", 0), 0u);
    EXPECT_EQ(log[log.size() - 2].rfind("RenderLine2D 90 60 90 40 ffff0000", 0), 0u);
    // Cleared before TearDown destroys the device, so that no pointer to it is left behind.
    spImmediate::SetDevice(nullptr);
    ovImmediate::Shutdown();
}
