// Sparkles and character surfaces drawn through a scene display, the console device and the GS model,
// checked by the pixels at the screen positions of world points: the blast wave's band from above and
// its walls from the side, the impact's glow and streak, a flashed body part beside one keeping its
// colour, and a body fading at one half over what lies behind it.

#include "game/effects/OV_BlastWaveSparkle.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace sparkleDrawingTest
{

namespace
{

constexpr float c_halfPi = 1.5707964f;

uint32_t Red(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t Green(uint32_t pixel)
{
    return pixel >> 8 & 0xFFu;
}
uint32_t Blue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

class ovSparkleDrawingTest : public spTest::PS2DrawingFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_maker = spPS2GetVertexSetMaker();
        m_reader = spPS2GetGeometrySourceReader();
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
        MakeSceneView();
        m_savedContext = ovTransientOptions::GetGameContext();
        ovTransientOptions::SetGameContext(ovGameContext_PreGame);
        ASSERT_TRUE(ovSparkleManager::Startup());
        Manager().PreloadSparkle(ovSparkleBase::SparkleType_BlastWaveSparkle, 1);
        Manager().PreloadSparkle(ovSparkleBase::SparkleType_QuinZidoderImpactSparkle, 1);
    }
    void TearDown() override
    {
        ovSparkleManager::Shutdown();
        DeleteSceneView();
        if (m_device != nullptr)
            StopDevice();
        ovTransientOptions::SetGameContext(m_savedContext);
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
    }

    static ovSparkleManager& Manager() { return *ovSparkleManager::GetInstance(); }

    // The camera 60 above the origin looking down: screen up is +x, screen left +y.
    void LookDown()
    {
        m_camera->SetPosition(mlVector3D(0, 0, 60));
        m_camera->SetOrientation(mlQuaternion(mlVector3D(0, 1, 0), c_halfPi));
    }

    // Two frames of the display under a rendering info (the first leaves the world-to-camera matrix
    // on the device), the second shown.
    std::unique_ptr<gsPicture> Draw()
    {
        if (m_device == nullptr)
            StartWithFormat(4);
        m_device->SetRenderState(spRenderState_BackgroundColor, 0);
        for (int frame = 0; frame < 2; ++frame)
        {
            m_device->BeginFrame();
            {
                const ovRenderingInfo info(*m_display, nullptr, 1);
                m_display->Render();
            }
            if (frame == 0)
                m_device->EndFrame();
        }
        ShowFrame();
        auto picture = Displayed();
        m_device->EndFrame();
        return picture;
    }

    uint32_t At(const gsPicture& picture, const mlVector3D& world) const
    {
        mlVector2D screen;
        EXPECT_TRUE(m_display->TransformPointToScreen(world, screen));
        return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y)) & 0xFFFFFFu;
    }

    // A square in the plane x = depth facing the camera at (-50, 0, 0), from (y0, z0) to (y1, z1),
    // without vertex colours (drawn in its material's colour), its geometry compiled, with a state block
    // when asked.
    static spMeshSurface* Square(float depth, float y0, float z0, float y1, float z1, const spColor& diffuse,
                                 bool stateBlock = false)
    {
        static constexpr uint16_t c_indices[6] = {0, 1, 2, 2, 1, 3};
        spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(
            4, spVertexSet::Position | spVertexSet::TextureCoords);
        set->InitialiseDefaultAttributes();
        {
            spVertexIteratorGroup group(*set, spVertexSet::Write);
            for (int i = 0; i < 4; ++i)
            {
                const float u = static_cast<float>(i & 1);
                const float v = static_cast<float>(i >> 1);
                group.m_position[i] = mlVector3D(depth, y0 + (y1 - y0) * u, z0 + (z1 - z0) * v);
                group.m_textureCoords[i] = mlVector2D(u, v);
            }
        }
        set->Unlock();
        spMaterial material = spMaterialDefault;
        material.m_diffuse = diffuse;
        spTexture* texture = nullptr;
        spFaceSet* faces[1] = {new spFaceSet(spFaceSet::TriangleList, c_indices, 6)};
        auto* mesh = new spMeshSurface(set, faces, &material, &texture, 1);
        mesh->UpdateBoundingVolume();
        // The console makes state blocks only where the game lets it (texture-group captures).
        const bool enabled = g_ps2StateBlocksEnabled;
        g_ps2StateBlocksEnabled = stateBlock;
        spSceneOptimiser::Optimise(mesh, stateBlock ? 0x202 : 0x2);
        g_ps2StateBlocksEnabled = enabled;
        return mesh;
    }

    spPS2VertexSetMaker m_maker;
    spPS2GeometrySourceReader m_reader = nullptr;
    ovGameContext m_savedContext = ovGameContext_None;
};

} // namespace

TEST_F(ovSparkleDrawingTest, TheBlastWavesBandRunsFromItsInnerToItsOuterColourBetweenItsRadii)
{
    StartWithFormat(4);
    LookDown();
    // Half-way: band from radius 5 to 15, walls 3 high.
    ASSERT_NE(ovBlastWaveSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), nullptr, m_scene, 10.0f,
                                        20.0f, 2.0f, 4.0f, 1.0f, 0xFFFF0000u, 0xFF0000FFu, 32),
              nullptr);
    Manager().Update(0.5f);
    auto picture = Draw();
    for (const mlVector3D& direction : {mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(-0.6f, -0.8f, 0)})
    {
        SCOPED_TRACE(testing::Message() << direction.x << "," << direction.y);
        const uint32_t inner = At(*picture, direction * 6.0f);
        const uint32_t middle = At(*picture, direction * 10.0f);
        const uint32_t outer = At(*picture, direction * 14.0f);
        EXPECT_GT(Red(inner), 0xA0u);
        EXPECT_LT(Blue(inner), 0x40u);
        EXPECT_GT(Red(middle), 0x40u);
        EXPECT_GT(Blue(middle), 0x40u);
        EXPECT_GT(Blue(outer), 0xA0u);
        EXPECT_LT(Red(outer), 0x40u);
        EXPECT_EQ(At(*picture, direction * 3.0f), 0u);
        EXPECT_EQ(At(*picture, direction * 17.0f), 0u);
    }
}

TEST_F(ovSparkleDrawingTest, TheBlastWavesWallsStandAboveAndHangBelowItsOuterEdge)
{
    // Seen from the side: the walls at radius 15 from height -3 to 3, inner colour at their free
    // edges, outer colour at their foot.
    ASSERT_NE(ovBlastWaveSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), nullptr, m_scene, 10.0f,
                                        20.0f, 2.0f, 4.0f, 1.0f, 0xFFFF0000u, 0xFF0000FFu, 32),
              nullptr);
    Manager().Update(0.5f);
    auto picture = Draw();
    // Points on the near side of the walls, where the cylinder of radius 15 faces the camera.
    for (float y : {-12.0f, 0.0f, 12.0f})
    {
        SCOPED_TRACE(y);
        const float x = -std::sqrt(15.0f * 15.0f - y * y);
        for (float z : {2.7f, -2.7f})
        {
            const uint32_t edge = At(*picture, mlVector3D(x, y, z));
            EXPECT_GT(Red(edge), 0xC0u) << z;
            EXPECT_LT(Blue(edge), 0x40u) << z;
            EXPECT_EQ(At(*picture, mlVector3D(x, y, z * 1.25f)), 0u) << z;
        }
        const uint32_t foot = At(*picture, mlVector3D(x, y, 0.3f));
        EXPECT_GT(Blue(foot), 0xC0u);
        EXPECT_LT(Red(foot), 0x40u);
    }
    EXPECT_EQ(At(*picture, mlVector3D(0, 16.5f, 0)), 0u);
}

TEST_F(ovSparkleDrawingTest, TheImpactsGlowShrinksUnderAStreakTurnedByItsSpin)
{
    struct Case
    {
        float spin;
        mlVector3D along; // the streak's long axis on the screen
        mlVector3D across;
    };
    const Case cases[] = {{0.0f, mlVector3D(0, 1, 0), mlVector3D(0, 0, 1)},
                          {c_halfPi, mlVector3D(0, 0, 1), mlVector3D(0, -1, 0)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.spin);
        // Size 4 half-way: glow 2, streak 8 long and 1 wide.
        ovQuinZidoderImpactSparkle* impact = ovQuinZidoderImpactSparkle::Occur(
            mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), m_scene, nullptr, 1.0f, 4.0f, c.spin);
        ASSERT_NE(impact, nullptr);
        Manager().Update(0.5f);
        auto picture = Draw();
        const auto lit = [&](const mlVector3D& p)
        {
            const uint32_t pixel = At(*picture, p);
            return Red(pixel) > 0x60u && Green(pixel) > 0x60u && Blue(pixel) > 0x60u;
        };
        EXPECT_TRUE(lit(c.along * 6.5f));
        EXPECT_TRUE(lit(-c.along * 6.5f));
        EXPECT_FALSE(lit(c.along * 6.5f + c.across * 1.5f));
        EXPECT_EQ(At(*picture, c.along * 9.0f), 0u);
        // The glow across the streak.
        EXPECT_TRUE(lit(c.across * 1.6f));
        EXPECT_EQ(At(*picture, c.across * 2.5f), 0u);

        // Its shape at the start and the end for this camera.
        const ovRenderingInfo info(*m_display, nullptr, 1);
        mlVector3D a;
        mlVector3D b;
        impact->StreakAxes(0.0f, info, a, b);
        EXPECT_NEAR((a * c.along), 6.0f, 0.01f);
        EXPECT_NEAR((b * c.across), 2.0f, 0.01f);
        EXPECT_FLOAT_EQ(impact->GlowSize(0.0f), 4.0f);
        impact->StreakAxes(1.0f, info, a, b);
        EXPECT_NEAR((a * c.along), 10.0f, 0.01f);
        EXPECT_NEAR(b.Magnitude(), 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(impact->GlowSize(1.0f), 0.0f);
        impact->SetActive(false);
    }
}

TEST_F(ovSparkleDrawingTest, AFlashedPartitionDrawsInTheWeightedColourWhileTheOtherKeepsItsOwn)
{
    StartWithFormat(4);
    auto* body = new spSceneNode;
    body->SetParent(m_scene);
    spMeshSurface* arm = Square(0.0f, -15.0f, -5.0f, -5.0f, 5.0f, spColorWhite);
    spMeshSurface* torso = Square(0.0f, 5.0f, -5.0f, 15.0f, 5.0f, spColor(0.0f, 1.0f, 0.0f, 1.0f));
    arm->SetParent(body);
    torso->SetParent(body);
    auto* animation = new ovCharacterSurfacePropertiesAnimation;
    ovSceneNodeUtil::InsertAtTopOfTree(*animation, *body);
    animation->CreateData();
    ASSERT_EQ(animation->RegisterPartition(*arm), 1);
    animation->SetFlashColor(spColor(0.0f, 0.0f, 1.0f, 1.0f));
    animation->FlashNow(1);
    // Three steps of 1/60 s: weight one half.
    for (int i = 0; i < 3; ++i)
        animation->Update();
    auto picture = Draw();
    const uint32_t flashed = At(*picture, mlVector3D(0, -10, 0));
    EXPECT_GT(Blue(flashed), 0xE0u);
    EXPECT_NEAR(static_cast<int>(Red(flashed)), 0x80, 0x10);
    EXPECT_NEAR(static_cast<int>(Green(flashed)), 0x80, 0x10);
    EXPECT_EQ(At(*picture, mlVector3D(0, 10, 0)), 0x00FF00u);
}

TEST_F(ovSparkleDrawingTest, ABodyFadingAtOneHalfIsBlendedOverWhatLiesBehindIt)
{
    StartWithFormat(4);
    Square(20.0f, -15.0f, -15.0f, 15.0f, 15.0f, spColor(1.0f, 0.0f, 0.0f, 1.0f))->SetParent(m_scene);
    auto* body = new spSceneNode;
    body->SetParent(m_scene);
    Square(0.0f, -5.0f, -5.0f, 5.0f, 5.0f, spColor(0.0f, 0.0f, 1.0f, 1.0f))->SetParent(body);
    auto* animation = new ovCharacterSurfacePropertiesAnimation;
    ovSceneNodeUtil::InsertAtTopOfTree(*animation, *body);
    animation->CreateData();
    // Already opaque: the start changes nothing.
    EXPECT_FALSE(animation->StartFade(1.0f, 0.0f, 0.5f, ovCharacterSurfacePropertiesAnimation::FadeTo_StraightAlpha, 0));
    for (int i = 0; i < 15; ++i)
        animation->Update();
    EXPECT_NEAR(animation->GetPartition(0).m_opacity, 0.5f, 0.01f);
    EXPECT_TRUE(animation->IsWholeBodyTranslucent());
    auto picture = Draw();
    const uint32_t blended = At(*picture, mlVector3D(0, 0, 0));
    EXPECT_NEAR(static_cast<int>(Red(blended)), 0x80, 0x14);
    EXPECT_NEAR(static_cast<int>(Blue(blended)), 0x80, 0x14);
    EXPECT_EQ(Green(blended), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0, 10, 10)), 0x0000FFu);
}

TEST_F(ovSparkleDrawingTest, WithStateBlocksFlashColoursAreClampedToTheBlocksRange)
{
    StartWithFormat(4);
    auto* body = new spSceneNode;
    body->SetParent(m_scene);
    spMeshSurface* arm = Square(0.0f, -5.0f, -5.0f, 5.0f, 5.0f, spColor(0.5f, 0.5f, 0.5f, 0.75f), true);
    arm->SetParent(body);
    auto* animation = new ovCharacterSurfacePropertiesAnimation;
    ovSceneNodeUtil::InsertAtTopOfTree(*animation, *body);
    animation->CreateData();
    ASSERT_TRUE(animation->UsesStateBlocks());
    ASSERT_EQ(animation->RegisterPartition(*arm), 1);
    animation->SetFlashColor(spColor(3.0f, 1.5f, -1.0f, 1.0f));
    animation->FlashNow(1);
    animation->Update();
    const spColor diffuse = ovRenderStateBlock_GetMaterialDiffuseAndOpacity(arm->GetElement(0).GetStateBlock());
    EXPECT_FLOAT_EQ(diffuse.r, 1.9921875f);
    EXPECT_FLOAT_EQ(diffuse.g, 1.5f);
    EXPECT_FLOAT_EQ(diffuse.b, 0.0f);
    EXPECT_FLOAT_EQ(diffuse.a, 0.75f);
    // The flash's end writes the saved colour back into the block.
    for (int i = 0; i < 16; ++i)
        animation->Update();
    const spColor restored = ovRenderStateBlock_GetMaterialDiffuseAndOpacity(arm->GetElement(0).GetStateBlock());
    EXPECT_FLOAT_EQ(restored.r, 0.5f);
    EXPECT_FLOAT_EQ(restored.a, 0.75f);
}

} // namespace sparkleDrawingTest
