// The Kelortian bomb's kin drawn through a whole console device and the GS model, seen by a camera at
// (-50, 0, 0) looking along +x with z up: the bomb's sprite, the power-up glow at the body's "FIRE" node,
// the Shnoova flame's sprites along its ray, the smokey grenade's cluster, and the SharkGuy's fin and its
// tail copies (their models from the disc), each at its projected point and nothing far off it.
#include "game/enemyweapons/OV_KelortianBombVisuals.h"
#include "game/enemyweapons/OV_KelortianPowerupSequence.h"
#include "game/enemyweapons/OV_SharkGuyAreaEffect.h"
#include "game/enemyweapons/OV_ShnoovaFlameProjectile.h"
#include "game/enemyweapons/OV_SmokeyGrenadeProjectile.h"

#include "tests/game/support/OV_ConsoleGeometrySets.h"
#include "tests/game/support/OV_ScenePictureFixture.h"
#include "tests/support/UT_NoiseTableGuard.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "physics/PL_CollisionManager.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureGroup.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace kelortianrunnerdrawingtest
{

uint32_t Brightness(uint32_t pixel)
{
    return (pixel & 0xFFu) + (pixel >> 8 & 0xFFu) + (pixel >> 16 & 0xFFu);
}

std::string DiscFile(const char* name)
{
    std::ifstream file(std::filesystem::absolute(std::filesystem::path(ORV_SOURCE_DIR) / "disc" / "ORV2" / "WEAPONS" /
                                                 "SHARKGUYAREAEFFECT" / name),
                       std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class ovKelortianRunnerDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        Write("host/weapons/sharkguyareaeffect/sharkprojectile.zip", DiscFile("SHARKPROJECTILE.ZIP"));
        Write("host/weapons/sharkguyareaeffect/sharktail.zip", DiscFile("SHARKTAIL.ZIP"));
        m_geometrySets.emplace();
        StartWithFormat(4);
        m_textures = std::make_unique<spTextureArchiveSimple>();
        m_config = std::make_unique<shGameConfig>();
        m_renderStates = std::make_unique<ovRenderStateManager>();
        m_renderStates->InitialiseDevice();
        m_manager = std::make_unique<ovSceneTreeManager>(*m_scene, false, false);
        m_archive = std::make_unique<ovModelArchive>();
        utNoise::Startup([] { return 0u; });
        ovGame::SetStepTime(1.0f / 30.0f);
    }
    void TearDown() override
    {
        if (plCollisionManager::IsStarted())
            plCollisionManager::Shutdown();
        utNoise::Shutdown();
        m_archive.reset();
        m_manager.reset();
        m_renderStates.reset();
        m_config.reset();
        m_textures.reset();
        StopDevice();
        ScenePictureFixture::TearDown();
        m_geometrySets.reset();
    }

    // The noise it starts with no draws fills the table with -1, which a fog layer's density would take.
    utTest::NoiseTableGuard m_noiseTable;
    std::unique_ptr<spTextureArchiveSimple> m_textures;
    std::unique_ptr<shGameConfig> m_config;
    std::unique_ptr<ovRenderStateManager> m_renderStates;
    std::unique_ptr<ovSceneTreeManager> m_manager;
    std::unique_ptr<ovModelArchive> m_archive;
    std::optional<ovTest::ConsoleGeometrySets> m_geometrySets;
};

TEST_F(ovKelortianRunnerDrawingTest, TheBombSpriteAndTheGlowAtTheFireNode)
{
    ovKelortianBombProjectileStaticData record;
    record.m_traits.m_bombRadius = 1.0f;
    ovKelortianBombProjectileVisual bomb;
    bomb.SetStaticData(&record);
    spSceneNode world;
    spSceneNode body;
    spSceneNode fire;
    body.SetParent(&world);
    body.SetPosition(mlVector3D(0.0f, -5.0f, 0.0f));
    fire.SetName("FIRE");
    fire.SetParent(&body);
    fire.SetPosition(mlVector3D(0.0f, 0.0f, -3.0f));
    ovKelortianPowerupSequence glow(body);
    glow.StartPowerup(1.0f);
    for (int i = 0; i < 27; ++i)
        glow.UpdateSimulation(0.0f);
    ASSERT_GT(glow.GetSize(), 0.35f);
    const mlVector3D at(0.0f, 5.0f, 3.0f);
    const mlVector3D fireAt(0.0f, -5.0f, -3.0f);
    auto picture = Draw([&] {
        bomb.Render(at, mlQuaternionIdentity);
        glow.Render();
    });
    EXPECT_GT(Brightness(At(*picture, at)), 0u);
    EXPECT_EQ(At(*picture, at + mlVector3D(0.0f, 2.0f, 0.0f)), 0u);
    EXPECT_GT(Brightness(At(*picture, fireAt)), 0u);
    EXPECT_EQ(At(*picture, fireAt + mlVector3D(0.0f, 0.0f, 1.5f)), 0u);
    // Stopped, the glow draws nothing.
    glow.Stop();
    auto stopped = Draw([&] { glow.Render(); });
    EXPECT_EQ(At(*stopped, fireAt), 0u);
    fire.SetParent(nullptr);
    body.SetParent(nullptr);
}

TEST_F(ovKelortianRunnerDrawingTest, TheFlameSpraysAlongItsRayAndTheGrenadeIsACluster)
{
    shRandom random;
    plCollisionManager::Startup(16, 64, 16, 8);
    spSceneNode world;
    spSceneNode nozzle;
    nozzle.SetParent(&world);
    nozzle.SetPosition(mlVector3D(0.0f, -6.0f, 4.0f));
    // The nozzle points along +y, across the view.
    nozzle.SetOrientation(mlQuaternion(0.70710678f, 0.0f, 0.0f, 0.70710678f));
    ovProjectileLogicFollowNodeStaticData range;
    range.m_range = 6.0f;
    {
        ovShnoovaFlameProjectile flame;
        flame.GetLogic()->SetStaticData(&range);
        flame.Setup(nullptr, spSceneUtil::GetWorldSpacePosition(&nozzle), mlQuaternionIdentity);
        static_cast<ovProjectileLogicFollowNode*>(flame.GetLogic())->SetNode(&nozzle);
        for (int i = 0; i < 6; ++i)
            flame.Update(1.0f / 30.0f);
        ovSmokeyGrenadeProjectile grenade;
        const mlVector3D at(0.0f, 5.0f, -4.0f);
        auto picture = Draw([&] {
            flame.Render();
            grenade.GetSmokeVisual()->Render(at, mlQuaternionIdentity);
        });
        // Sprites along the flame from the nozzle out; none well beyond its reach or beside it.
        EXPECT_GT(Brightness(At(*picture, mlVector3D(0.0f, -4.0f, 4.0f))), 0u);
        EXPECT_GT(Brightness(At(*picture, mlVector3D(0.0f, -2.0f, 4.0f))), 0u);
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, 8.0f, 4.0f)), 0u);
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, -2.0f, 0.5f)), 0u);
        // The cluster's faint puffs over the grenade, nothing a unit and a half off.
        EXPECT_GT(Brightness(At(*picture, at)), 0u);
        EXPECT_EQ(At(*picture, at + mlVector3D(0.0f, 1.5f, 0.0f)), 0u);
        flame.Cleanup();
    }
    nozzle.SetParent(nullptr);
    plCollisionManager::Shutdown();
}

TEST_F(ovKelortianRunnerDrawingTest, TheFinAndItsTailCopies)
{
    ovSharkGuyAreaEffectVisualStaticData record;
    record.Construct();
    ASSERT_NE(record.m_model, nullptr);
    ovSharkGuyAreaEffectVisual fin;
    fin.SetStaticData(&record);
    // The fin's side towards the camera: along y; the tail keeps the heading of its projectile.
    const mlQuaternion alongY(0.70710678f, 0.0f, 0.0f, 0.70710678f);
    plCollisionManager::Startup(16, 64, 16, 8);
    ovSharkGuyAreaEffectProjectile runner;
    runner.SetOrientation(alongY);
    ovSharkGuyAreaEffectTrail tail;
    ASSERT_NE(tail.GetTailNode(), nullptr);
    tail.Setup(&runner);
    // Three points along y, below the fin's row, the newest at y = 4.
    for (int i = 0; i < 3; ++i)
    {
        tail.AddPoint(mlVector3D(0.0f, -4.0f + 4.0f * static_cast<float>(i), -4.0f));
        if (i < 2)
            (void)tail.Update(0.1f);
    }
    const mlVector3D at(0.0f, 0.0f, 3.0f);
    auto picture = Draw([&] {
        fin.Render(at, alongY);
        tail.Render();
    });
    EXPECT_GT(Brightness(At(*picture, at + mlVector3D(0.0f, 0.0f, 0.3f))), 0u);
    EXPECT_EQ(At(*picture, at + mlVector3D(0.0f, 0.0f, 2.0f)), 0u);
    // Copies at the older points and half-way between them; nothing above the row.
    EXPECT_GT(Brightness(At(*picture, mlVector3D(0.0f, -4.0f, -3.7f))), 0u);
    EXPECT_GT(Brightness(At(*picture, mlVector3D(0.0f, 2.0f, -3.7f))), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -1.5f)), 0u);
    // One point draws nothing.
    ovSharkGuyAreaEffectTrail lone;
    lone.Setup(nullptr);
    lone.AddPoint(mlVector3D(0.0f, 0.0f, -4.0f));
    auto alone = Draw([&] { lone.Render(); });
    EXPECT_EQ(At(*alone, mlVector3D(0.0f, 0.0f, -3.7f)), 0u);
    tail.Cleanup();
}

} // namespace kelortianrunnerdrawingtest
