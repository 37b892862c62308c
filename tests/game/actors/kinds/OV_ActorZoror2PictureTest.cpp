// The Zoror's countdown glow through the console device and the graphics model: the camera at the
// origin looks along +x with z up, so a point (x, y, z) lands at pixel (160 - 320 y / x,
// 112 - 224 z / x) of the 320 x 224 picture. The Zoror stands at (10, 0, -1), so its bomb (a cube 2
// wide, one unit up in the model) is centred 10 ahead: its front face spans x = 9, y and z from -1 to
// 1, seen as pixels 124 to 196 across and 87 to 137 down.

#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_ZororModel.h"
#include "tests/render/device/ps2/SP_VU1DeviceFixture.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/actors/kinds/OV_ActorZoror2.h"
#include "game/core/OV_DifficultyData.h"
#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_EdgeGlow.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{

class ovActorZoror2PictureTest : public spTest::VU1DeviceFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        VU1DeviceFixture::SetUp();
        m_previousMaker = spPS2GetVertexSetMaker();
        spPS2InstallVertexSetMaker();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        // The countdown's beeps go to the one-shot player; with no sound list loaded they stay silent.
        m_config = std::make_unique<shGameConfig>();
        m_random = std::make_unique<shRandom>();
        ovOneShotSoundPlayer::Startup();
        MakeSceneView();
        m_camera->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 320, 224));
        m_info = std::make_unique<ovRenderingInfo>(*m_display, nullptr, 1);
        m_worldToCamera = mlMatrix4x4(m_info->GetWorldToCameraMatrix());
        m_device->SetTransform(spRenderTransform_WorldToCamera, m_worldToCamera);
        m_device->SetTransform(spRenderTransform_ModelToCamera, m_worldToCamera);
        sceGsZbuf zbuf = {};
        zbuf.ZBP = spTest::c_depthBlock / 32;
        zbuf.PSM = gs::PSMZ24 & 15;
        const std::pair<int, uint64_t> environment[] = {
            {gs::ZBUF_1, gsRegisterValue(zbuf)},
            {gs::TEST_1, gsScene::Test(0, 0, 0, 2, false)},
            {gs::ALPHA_1, gsScene::Alpha(0, 1, 0, 1)},
            {gs::TEX0_1, gsScene::Tex0(spTest::c_textureBlock, 1, gs::PSMCT32, 4, 4, 0)}};
        for (const auto& [address, value] : environment)
        {
            m_savedRegisters.emplace_back(address, GetGSRegister(address));
            ReportGSRegisterChange(address, value);
        }
        ClearFrame();

        // The level's deferred control exists before any body makes its glow.
        m_control = std::make_unique<ovDeferredRenderControl>();
        // The bomb's edge set kept by the model archive, as the animation manager makes it at load.
        m_archive = std::make_unique<ovModelArchive>();
        spMeshSurface* bomb = ovTest::Cube(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
        m_archive->CreateEdgeSet(*bomb, ovModelDescription("Bomb_geo", "blueotasi", ovModelDescription::Flag_Optimised,
                                                           ovManagedNodeType_None),
                                 false);
        m_model = std::make_unique<ovTest::ZororModel>(bomb);
        m_body = std::make_unique<ovActorZoror2>();
        m_creature.PlaceAt(mlVector3D(10.0f, 0.0f, -1.0f));
    }
    void TearDown() override
    {
        m_body.reset();
        m_model.reset();
        m_archive.reset();
        m_control.reset();
        m_info.reset();
        DeleteSceneView();
        ovOneShotSoundPlayer::Shutdown();
        m_random.reset();
        m_config.reset();
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        spPS2SetVertexSetMaker(m_previousMaker);
        for (const auto& [address, value] : m_savedRegisters)
            ReportGSRegisterChange(address, value);
        VU1DeviceFixture::TearDown();
    }

    // Black, at the farthest depth.
    static void ClearFrame()
    {
        for (uint32_t y = 0; y < spTest::c_height; ++y)
            for (uint32_t x = 0; x < spTest::c_width; ++x)
            {
                Hw().Memory().WritePixel(gs::PSMZ24, x, y, spTest::c_depthBlock, spTest::c_width / 64, 0);
                Hw().Memory().WritePixel(gs::PSMCT32, x, y, 0, spTest::c_width / 64, 0);
            }
    }

    // The Zoror's model culled (the glow is kept for the control), then the control's draw.
    void Draw()
    {
        spSceneTraversalInfo info(nullptr, 0, m_viewport, 0, 0, *m_camera);
        info.m_matrixStack[0] = m_info->GetWorldToCameraMatrix();
        info.m_matrixStackTop = info.m_matrixStack + 1;
        spSceneTraversalInfo::SetTraversalInfo(&info);
        m_body->GetActor()->Cull();
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        m_device->SetTransform(spRenderTransform_ModelToCamera, mlMatrix4x4Identity);
        m_control->Render();
        Send();
    }

    static uint32_t Red(uint32_t pixel) { return pixel & 0xFFu; }
    static uint32_t Green(uint32_t pixel) { return pixel >> 8 & 0xFFu; }
    static uint32_t Blue(uint32_t pixel) { return pixel >> 16 & 0xFFu; }

    std::unique_ptr<shGameConfig> m_config;
    std::unique_ptr<shRandom> m_random;
    std::unique_ptr<ovRenderingInfo> m_info;
    mlMatrix4x4 m_worldToCamera;
    spPS2VertexSetMaker m_previousMaker;
    std::vector<std::pair<int, uint64_t>> m_savedRegisters;
    std::unique_ptr<ovDeferredRenderControl> m_control;
    std::unique_ptr<ovModelArchive> m_archive;
    std::unique_ptr<ovTest::ZororModel> m_model;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorZoror"};
    std::unique_ptr<ovActorZoror2> m_body;
};

// Just outside the rim of the bomb's front face, left, right, top and bottom.
const std::pair<uint32_t, uint32_t> c_rim[] = {{120u, 112u}, {200u, 112u}, {160u, 83u}, {160u, 141u}};

} // namespace

TEST_F(ovActorZoror2PictureTest, TheCountdownGlowsYellowAndGreenAlongTheBombsEdges)
{
    m_body->Initialise(mlVector3D(10.0f, 0.0f, -1.0f), mlQuaternionIdentity, &m_creature);
    ASSERT_NE(m_body->GetGlow(), nullptr);
    m_body->StartSpecific(0);
    m_body->Update(1.0f / 30.0f);
    EXPECT_EQ(m_body->GetGlow()->GetInteriorColor() & 0x00FFFFFFu, 0x00FFFF00u);
    EXPECT_EQ(m_body->GetGlow()->GetExteriorColor() & 0x00FFFFFFu, 0x0000FF00u);
    Draw();
    WritePicture("zoror_countdown_glow");
    for (const auto& [x, y] : c_rim)
    {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        const uint32_t p = Pixel(x, y);
        // Yellow fading to green: green at least as strong as red, no blue.
        EXPECT_GT(Green(p), 0x30u);
        EXPECT_GE(Green(p) + 2, Red(p));
        EXPECT_GT(Red(p), 0u);
        EXPECT_LT(Blue(p), 0x08u);
    }
    // Far outside the bomb nothing is drawn.
    EXPECT_EQ(Pixel(60, 112), 0u);
    EXPECT_EQ(Pixel(260, 112), 0u);
    EXPECT_EQ(Pixel(160, 30), 0u);

    // Stopped, the glow stays shown.
    m_body->StopSpecific(0);
    ClearFrame();
    Draw();
    EXPECT_GT(Green(Pixel(120, 112)), 0x30u);
}

TEST_F(ovActorZoror2PictureTest, AfterInitialiseNoGlowShows)
{
    m_body->Initialise(mlVector3D(10.0f, 0.0f, -1.0f), mlQuaternionIdentity, &m_creature);
    m_body->StartSpecific(0);
    m_body->Update(1.0f / 30.0f);
    m_body->Uninitialise();
    m_body->Initialise(mlVector3D(10.0f, 0.0f, -1.0f), mlQuaternionIdentity, &m_creature);
    Draw();
    for (const auto& [x, y] : c_rim)
        EXPECT_EQ(Pixel(x, y), 0u) << x << ", " << y;
}
