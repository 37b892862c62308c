// Edge glows through the console device and the graphics model: a camera at the origin looking
// along +x with z up, so a point (x, y, z) lands at pixel (160 - 320 y / x, 112 - 224 z / x) of
// the 320 × 224 picture.
#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_EdgeGlow.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"

#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/render/device/ps2/SP_VU1DeviceFixture.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{

class ovEdgeGlowPictureTest : public spTest::VU1DeviceFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        VU1DeviceFixture::SetUp();
        m_previousMaker = spPS2GetVertexSetMaker();
        spPS2InstallVertexSetMaker();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        MakeSceneView();
        m_camera->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 320, 224));
        m_info = std::make_unique<ovRenderingInfo>(*m_display, nullptr, 1);
        m_worldToCamera = mlMatrix4x4(m_info->GetWorldToCameraMatrix());
        m_device->SetTransform(spRenderTransform_WorldToCamera, m_worldToCamera);
        m_device->SetTransform(spRenderTransform_ModelToCamera, m_worldToCamera);
        // The device's register copies learn the picture's environment, so that what it re-sends or
        // changes bit by bit (depth write, state-block mode) keeps the picture's buffers.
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
        // The glows test depth: start from the farthest depth everywhere.
        for (uint32_t y = 0; y < spTest::c_height; ++y)
            for (uint32_t x = 0; x < spTest::c_width; ++x)
                Hw().Memory().WritePixel(gs::PSMZ24, x, y, spTest::c_depthBlock, spTest::c_width / 64, 0);
    }
    void TearDown() override
    {
        m_info.reset();
        DeleteSceneView();
        spSceneNodeFactory::Shutdown();
        spPS2SetVertexSetMaker(m_previousMaker);
        for (const auto& [address, value] : m_savedRegisters)
            ReportGSRegisterChange(address, value);
        VU1DeviceFixture::TearDown();
    }

    static uint32_t Red(uint32_t pixel) { return pixel & 0xFFu; }
    static uint32_t Green(uint32_t pixel) { return pixel >> 8 & 0xFFu; }
    static uint32_t Blue(uint32_t pixel) { return pixel >> 16 & 0xFFu; }

    std::unique_ptr<ovRenderingInfo> m_info;
    mlMatrix4x4 m_worldToCamera;
    spPS2VertexSetMaker m_previousMaker;
    std::vector<std::pair<int, uint64_t>> m_savedRegisters;
};

} // namespace

TEST_F(ovEdgeGlowPictureTest, TheDamageGlowFramesTheCubeWhenTheControlDraws)
{
    ovDeferredRenderControl control;
    // A cube 2 wide centred 10 ahead: its front face spans x = 9, y and z from -1 to 1, seen as
    // pixels 124 to 196 across and 87 to 137 down. The silhouette is that face's rim.
    std::unique_ptr<spMeshSurface> cube(ovTest::Cube(mlVector3D(10, 0, 0), 1.0f));
    spSceneNode holder;
    auto* glow = new ovGeometricDamageGlow(*cube);
    glow->SetParent(&holder);
    glow->SetGlowOpacity(1.0f);

    // The cull keeps the glow for the control and draws nothing itself.
    spSceneTraversalInfo info(nullptr, 0, m_viewport, 0, 0, *m_camera);
    info.m_matrixStack[0] = m_info->GetWorldToCameraMatrix();
    info.m_matrixStackTop = info.m_matrixStack + 1;
    spSceneTraversalInfo::SetTraversalInfo(&info);
    holder.Cull();
    spSceneTraversalInfo::SetTraversalInfo(nullptr);
    Send();
    EXPECT_EQ(Pixel(120, 112), 0u);

    m_device->SetTransform(spRenderTransform_ModelToCamera, mlMatrix4x4Identity);
    control.Render();
    Send();
    WritePicture("damage_glow_cube");
    // Just outside the rim, in the glow's orange-red; the face itself and far outside stay black.
    for (const auto& [x, y] :
         {std::pair{120u, 112u}, std::pair{200u, 112u}, std::pair{160u, 83u}, std::pair{160u, 141u}})
    {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        const uint32_t p = Pixel(x, y);
        EXPECT_GT(Red(p), 0x40u);
        EXPECT_GT(Red(p), Green(p));
        EXPECT_GT(Green(p), Blue(p));
    }
    EXPECT_EQ(Pixel(160, 112), 0u);
    EXPECT_EQ(Pixel(130, 112), 0u);
    EXPECT_EQ(Pixel(60, 112), 0u);
    EXPECT_EQ(Pixel(260, 112), 0u);
    EXPECT_EQ(Pixel(160, 30), 0u);
}

TEST_F(ovEdgeGlowPictureTest, TeleportInBandsLieWhereTheProjectionPutsThem)
{
    // One edge 10 ahead from y = -1 to 1 (pixels 192 to 128 across), its end normals pointing up.
    ovEdgeEffect<ovGeometryEdge>::EdgeSet edges = {
        ovGeometryEdge(mlVector3D(10, -1, 0), mlVector3D(0, 0, 1), mlVector3D(10, 1, 0), mlVector3D(0, 0, 1),
                       mlVector3D(-1, 0, 0), mlVector3D(0, 0, 0), mlVector3D(10, 0, -1), mlVector3D(0, 0, 0),
                       mlVector2D(0, 0), mlVector2D(0, 0))};
    ovEdgeConvergeTeleportIn teleport(edges);
    teleport.SetEffectTime(0.0f); // alpha 0: nothing
    teleport.Render();
    Send();
    EXPECT_EQ(Pixel(160, 90), 0u);

    // At 0.9 with scale 4 the band runs from 0.5 up (pixel row 100.8) to 2 up (row 67.2), blue-white
    // at the edge side fading to a transparent red outside.
    teleport.SetEffectScale(4.0f);
    teleport.SetEffectTime(0.9f);
    teleport.Render();
    Send();
    WritePicture("teleport_in_band");
    for (uint32_t y : {99u, 94u, 90u})
        for (uint32_t x : {132u, 160u, 188u})
        {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const uint32_t p = Pixel(x, y);
            EXPECT_GT(Blue(p), Red(p));
            EXPECT_GT(Red(p), 0u);
        }
    EXPECT_GT(Red(Pixel(160, 70)), Blue(Pixel(160, 70)));
    for (const auto& [x, y] :
         {std::pair{160u, 103u}, std::pair{160u, 64u}, std::pair{124u, 96u}, std::pair{196u, 96u}})
    {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_EQ(Pixel(x, y), 0u);
    }
}
