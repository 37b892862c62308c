// A circle smoke and a generic flash drawn by the world-space group through a scene display, the
// console device and the GS model, checked by the pixels at the screen positions their particles and
// sprite project to.

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_GenericBehaviours.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace genericBehavioursDrawingTest
{

// Notes whether depth writes were off while its sprite drew.
class NotingFlash : public ovSpriteBehaviour_GenericFlash
{
public:
    using ovSpriteBehaviour_GenericFlash::ovSpriteBehaviour_GenericFlash;
    void PostRender(const mlMatrix3x4& camera) override
    {
        m_depthWriteWhileDrawn.push_back(spRenderDeviceBase::GetInstance()->GetRenderOption(spRenderOption_DepthWrite));
        ovSpriteBehaviour_GenericFlash::PostRender(camera);
    }
    std::vector<bool> m_depthWriteWhileDrawn;
};

// A camera 50 units back along -x looking at the origin, the world-space group at the scene root with
// the stems and sprites of the game's pools; steps of a tenth of a second.
class ovGenericBehavioursDrawingTest : public spTest::PS2DrawingFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxEffectManager::Startup();
        MakeSceneView();
        ovGame::SetStepTime(0.1f);
        spxParticleEmitterBase::SetTimeStep(0.1f);
        m_random.Seed(9);
        m_group = new ovWorldSpaceEffectGroup;
        m_group->SetParent(m_scene);
        m_group->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 100));
        static const ovEmitterStemDistribution c_table[] = {{50, 2, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_table, 1);
        m_sprites = std::make_unique<ovSpriteArchive>(2);
        spxEffectBase::s_isRootLevel = true;
    }
    void TearDown() override
    {
        m_smoke.End();
        m_flash.End();
        m_sprites.reset();
        m_stems.reset();
        if (m_device != nullptr)
            StopDevice();
        DeleteSceneView();
        spxEffectManager::Startup();
        spSceneNodeFactory::Shutdown();
        ovGame::SetStepTime(1.0f / 30.0f);
        spxParticleEmitterBase::SetTimeStep(1.0f / 30.0f);
        PS2DrawingFixture::TearDown();
    }

    std::unique_ptr<gsPicture> Draw()
    {
        ovRenderingInfo info(*m_display, nullptr, 0);
        return DrawDisplayTwice(*m_display, [this] { m_device->FlushTextureMemory(); });
    }
    bool Screen(const mlVector3D& world, int& x, int& y) const
    {
        mlVector2D screen;
        if (!m_display->TransformPointToScreen(world, screen))
            return false;
        x = static_cast<int>(screen.x);
        y = static_cast<int>(screen.y);
        return true;
    }
    uint32_t At(const gsPicture& picture, const mlVector3D& world) const
    {
        int x = 0, y = 0;
        EXPECT_TRUE(Screen(world, x, y));
        return picture.At(x, y) & 0xFFFFFFu;
    }
    static bool IsGrey(uint32_t pixel)
    {
        const int r = pixel & 255, g = pixel >> 8 & 255, b = pixel >> 16 & 255;
        return r > 8 && std::abs(r - g) <= 2 && std::abs(r - b) <= 2;
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
    ovWorldSpaceEffectGroup* m_group = nullptr;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovSpriteArchive> m_sprites;
    ovParticleEmitterBehaviour_CircleSmoke m_smoke;
    NotingFlash m_flash{nullptr, spColor(1.0f, 0.0f, 0.0f, 1.0f), spColor(1.0f, 0.0f, 0.0f, 1.0f), 4.0f, 4.0f,
                        1.0f, ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 10.0f};
};

} // namespace genericBehavioursDrawingTest

using namespace genericBehavioursDrawingTest;

TEST_F(ovGenericBehavioursDrawingTest, ACircleSmokeDrawsItsBallsWhereTheyProjectInTheirGreys)
{
    // Facing the camera: the smoke spreads in the screen's plane.
    ovParticleEmitterStem* stem = m_stems->FindStem(m_smoke.Request());
    ASSERT_NE(stem, nullptr);
    m_smoke.Begin(*stem, mlVector3D(0, 0, 0), mlVector3D(1, 0, 0));
    for (int step = 0; step < 3; ++step) // 0.3 s
        stem->Update();
    auto picture = Draw();
    int live = 0;
    const spxParticleEmitterBase::ParticleBase* particles = stem->GetParticleArray();
    for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
    {
        if (particles[i].m_age >= 1.0f)
            continue;
        ++live;
        const uint32_t pixel = At(*picture, mlVector3D(particles[i].m_position));
        EXPECT_TRUE(IsGrey(pixel)) << i << " " << std::hex << pixel;
    }
    // Released for 0.3 s plus the 0.2 s backdated, at 90 a second.
    EXPECT_GE(live, 30);
    EXPECT_LE(live, 50);
    // Nothing far from the smoke.
    EXPECT_EQ(At(*picture, mlVector3D(0, 15, 15)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0, -15, -15)), 0u);
}

TEST_F(ovGenericBehavioursDrawingTest, AGenericFlashDrawsAtItsPlaceAndRadiusNearerTheCameraWithDepthWritesOff)
{
    ovSprite* sprite = m_sprites->CaptureSprite();
    ASSERT_NE(sprite, nullptr);
    m_flash.Begin(*sprite, mlVector3D(0, 0, 0), 1.0f);
    auto picture = Draw();
    // Radius 4 drawn 10 nearer (40 from the camera) covers 5 at the flash's own depth.
    for (const mlVector3D& inside : {mlVector3D(0, 0, 0), mlVector3D(0, 4.6f, 0), mlVector3D(0, 0, -4.6f)})
    {
        const uint32_t pixel = At(*picture, inside);
        EXPECT_TRUE((pixel & 255) > 0xC0 && (pixel >> 8 & 255) < 0x40) << std::hex << pixel << " " << inside.y;
    }
    for (const mlVector3D& outside : {mlVector3D(0, 5.4f, 0), mlVector3D(0, 0, 5.4f)})
        EXPECT_EQ(At(*picture, outside), 0u) << outside.y << " " << outside.z;
    // Off while drawn (both drawings), back on after.
    EXPECT_EQ(m_flash.m_depthWriteWhileDrawn, (std::vector<bool>{false, false}));
    EXPECT_TRUE(spRenderDeviceBase::GetInstance()->GetRenderOption(spRenderOption_DepthWrite));
}
