// The player HUD's scene and its renderer on the recording device (640 x 448): the fade and the
// letterbox are logged rectangles over the whole width; the 2D elements draw after them through the
// HUD's own scene display. Then the renderer's lock-on markers.
#include "game/ui/OV_PlayerHUD.h"

#include "tests/game/sound/OV_SoundFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TargetMarkerModel.h"
#include "tests/render/SP_TestConsoleDevice.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/ui/OV_HUDElements2D.h"

#include "animation/BK_AnimationController.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/device/SP_Immediate.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

struct FlatRect
{
    float x0, y0, x1, y1;
    uint32_t colour;
};

class ovPlayerHUDTest : public ovTest::MetaGame
{
protected:
    void SetUp() override
    {
        MetaGame::SetUp();
        m_device.Startup();
        spImmediate::SetDevice(&m_device);
        ovGame::SetStepTime(1.0f / 30.0f);
        ovGame::SetPaused(false);
        m_hud = std::make_unique<ovPlayerHUD>();
    }
    void TearDown() override
    {
        m_hud.reset();
        m_player.reset();
        ovPlayerManager::Shutdown();
        spImmediate::SetDevice(nullptr);
        m_device.Shutdown();
        MetaGame::TearDown();
    }

    ovHUDRenderer& Renderer() { return *m_hud->GetRenderer(); }
    // The rectangles spanning the whole width drawn by one render of the HUD.
    std::vector<FlatRect> Render(size_t* imageCount = nullptr)
    {
        m_device.Take();
        m_hud->Render();
        std::vector<FlatRect> rects;
        size_t images = 0;
        for (const std::string& line : m_device.GetLog())
        {
            FlatRect r{};
            if (std::sscanf(line.c_str(), "RenderRect %f %f %f %f %x", &r.x0, &r.y0, &r.x1, &r.y1, &r.colour) != 5)
                continue;
            if (std::fabs(std::fabs(r.x1 - r.x0) - 640.0f) < 0.01f)
                rects.push_back(r);
            else
                ++images;
        }
        if (imageCount != nullptr)
            *imageCount = images;
        return rects;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_hud->Update(1.0f / 30.0f);
    }

    spTest::ConsoleDevice m_device;
    std::unique_ptr<ovPlayerHUD> m_hud;
    std::unique_ptr<ovPlayerCreature> m_player;
};

} // namespace

TEST_F(ovPlayerHUDTest, EveryRunStartsWithAOneSecondFadeInFromNearBlack)
{
    std::vector<FlatRect> rects = Render();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].colour, 0xFF020202u);
    Steps(15);
    rects = Render();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].colour >> 24, static_cast<uint32_t>(255.0f * (1.0f - 15.0f / 30.0f)));
    Steps(16);
    EXPECT_FALSE(Renderer().IsFading());
    EXPECT_TRUE(Render().empty());
    // The crop, -1 from the start, was clamped to 0 at the fade's end.
    EXPECT_EQ(Renderer().GetCrop(), 0.0f);
}

TEST_F(ovPlayerHUDTest, AFadeOutIsDrawnFromTheNextUpdateAndCoversAllAfterASecond)
{
    Steps(31);
    m_hud->SetFadeColor(spColor(1.0f, 0.0f, 0.0f, 1.0f));
    m_hud->FadeOut();
    EXPECT_TRUE(Render().empty());
    Steps(1);
    ASSERT_EQ(Render().size(), 1u);
    Steps(30);
    std::vector<FlatRect> rects = Render();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].colour, 0xFFFF0000u);
    // It stays until something else sets the fade.
    Steps(60);
    EXPECT_EQ(Render().size(), 1u);
    m_hud->SetFade(0.0f);
    EXPECT_TRUE(Render().empty());
}

TEST_F(ovPlayerHUDTest, SetFadeStopsATimedFadeWhereItWas)
{
    m_hud->FadeIn();
    Steps(10);
    const float left = Renderer().GetEffectTime();
    m_hud->SetFade(0.25f);
    Steps(10);
    EXPECT_FALSE(Renderer().IsFading());
    EXPECT_EQ(Renderer().GetFade(), 0.25f);
    EXPECT_EQ(Renderer().GetEffectTime(), left);
    std::vector<FlatRect> rects = Render();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].colour >> 24, 63u);
}

TEST_F(ovPlayerHUDTest, TheLetterboxBarsAreSixtyFivePixelsTimesTheCrop)
{
    Steps(31);
    for (const float crop : {1.0f, 0.5f})
    {
        SCOPED_TRACE(crop);
        m_hud->SetCrop(crop);
        const std::vector<FlatRect> bars = Render();
        ASSERT_EQ(bars.size(), 2u);
        // Bottom bar and top bar, opaque black, in device pixels (y down).
        EXPECT_NEAR(bars[0].y0, 448.0f, 1e-3f);
        EXPECT_NEAR(bars[0].y1, 448.0f - 65.0f * crop, 1e-3f);
        EXPECT_NEAR(bars[1].y0, 0.0f, 1e-3f);
        EXPECT_NEAR(bars[1].y1, 65.0f * crop, 1e-3f);
        EXPECT_EQ(bars[0].colour, 0xFF000000u);
        EXPECT_EQ(bars[1].colour, 0xFF000000u);
    }
    m_hud->SetCrop(0.0f);
    EXPECT_TRUE(Render().empty());
}

TEST_F(ovPlayerHUDTest, TheElementsDrawForThePlayerAndHideWithTheRenderer)
{
    Steps(31);
    size_t images = 0;
    Render(&images);
    EXPECT_EQ(images, 0u);
    m_player = std::make_unique<ovPlayerCreature>(nullptr);
    m_hud->SetPlayer(m_player.get(), 0);
    EXPECT_EQ(Renderer().GetElements()->GetPlayer(), m_player.get());
    Render(&images);
    EXPECT_GT(images, 6u);
    // Hidden, as the player's free camera does it.
    Renderer().SetVisible(false);
    Render(&images);
    EXPECT_EQ(images, 0u);
    Renderer().SetVisible(true);
    Render(&images);
    EXPECT_GT(images, 6u);
    // No marker model on a test's disc: no markers.
    for (int i = 0; i < ovHUDRenderer::c_markerCount; ++i)
        EXPECT_EQ(Renderer().GetMarker(i), nullptr);
}

TEST_F(ovPlayerHUDTest, APlayerIndexOtherThanZeroOrOneIsFatal)
{
    EXPECT_DEATH((ovTest::FatalToStderr(), m_hud->SetPlayer(nullptr, 2)), "player index 2 is not 0 or 1");
    m_hud->SetPlayer(nullptr, 1);
    EXPECT_EQ(m_hud->GetPlayer(1), nullptr);
}

// The HUD renderer's lock-on markers over a test-made marker model ("lockon" 0.24 s at speed 0.85, so
// finished after nine steps of 1/30 s and seen in the tenth; "locked" 1 s): a player at the origin
// facing +x charging its weapon, target creatures straight ahead, the sound system with the targeting
// loop and the lock sound, and no game view (camera space is world space, so a marker stands on its
// target's point).

namespace
{

class ovHUDMarkersTest : public ovSoundTest::Fixture
{
protected:
    static constexpr float c_step = 1.0f / 30.0f;

    void SetUp() override
    {
        Fixture::SetUp();
        WriteText({{"Zidoder_Targeting", {"targeting"}}, {"Red_LockOn", {"lock"}}});
        Start();
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
        ovMetaGameTransientData::Startup();
        m_device.Startup();
        spImmediate::SetDevice(&m_device);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovGame::SetStepTime(c_step);
        ovGame::SetPaused(false);
        m_model = std::make_unique<ovTest::TargetMarkerModel>();
        m_player = std::make_unique<ovPlayerCreature>(nullptr);
        m_hud = std::make_unique<ovPlayerHUD>();
        Renderer().BuildMarkers(new spSceneNode);
        m_hud->SetPlayer(m_player.get(), 0);
        // Past the opening fade.
        Steps(31);
    }
    void TearDown() override
    {
        for (auto& creature : m_creatures)
            creature->TakeOutOfPlay();
        m_creatures.clear();
        m_hud.reset();
        m_player.reset();
        m_model.reset();
        ovPlayerManager::Shutdown();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        spImmediate::SetDevice(nullptr);
        m_device.Shutdown();
        ovMetaGameTransientData::Shutdown();
        Fixture::TearDown();
    }

    ovHUDRenderer& Renderer() { return *m_hud->GetRenderer(); }
    // Steps of the HUD and the animation library.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_hud->Update(c_step);
            bkAnimationManager::Update(c_step);
        }
    }
    // Targets straight ahead at the distances, in the player's power-up list; the weapon charged.
    void Target(std::initializer_list<float> distances)
    {
        for (const float x : distances)
        {
            m_creatures.push_back(std::make_unique<ovTest::RecordingCreature>(nullptr, ""));
            m_creatures.back()->MakeTarget(50.0f, static_cast<int32_t>(m_creatures.size()));
            m_creatures.back()->SetTargetPoints({mlVector3D(x, 0.0f, 0.0f)});
            ovCreatureSystem::SpawnCreature(m_creatures.back().get(), 0);
        }
        Charge(true);
        m_player->UpdatePowerUpModePotentialTargets();
    }
    void Charge(bool on)
    {
        m_player->SetCharging(on);
        m_player->SetChargeTime(on ? 2.0f : 0.0f);
    }
    bool Shown(int marker) { return (Renderer().GetMarker(marker)->GetAttributes() & 0x2) != 0; }
    // The marker of the creature's power-up target; -1 for none.
    int MarkerOf(const ovCreatureBase* creature) const
    {
        for (int i = 0; i < ovHUDRenderer::c_markerCount; ++i)
            if (const ovPlayerCreature::TargetInfo* info = m_player->GetPowerUpTargetInfoAtIndex(i);
                info != nullptr && info->m_creature == creature)
                return i;
        return -1;
    }
    mlVector3D MarkerAt(int marker)
    {
        const mlTransform* transform = Renderer().GetMarker(marker)->GetLocalToParentTransform();
        return transform != nullptr ? transform->GetTranslation() : mlVector3D(0, 0, 0);
    }
    bkAnimationController& Clip(int marker, const char* name)
    {
        return *Renderer().GetMarker(marker)->GetController(kswString(name));
    }
    // The lock sounds started so far.
    static int LockSounds()
    {
        int count = 0;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            count += ovOneShotSoundPlayer::Node(i).GetSoundID() == ovSoundList::Red_LockOn ? 1 : 0;
        return count;
    }
    // Whether a looping slot plays the targeting loop.
    static bool LoopPlays()
    {
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
            if (ovLoopingSoundPlayer::Slot(i).inUse &&
                ovLoopingSoundPlayer::Slot(i).node->GetSoundID() == ovSoundList::Zidoder_Targeting)
                return true;
        return false;
    }

    spTest::ConsoleDevice m_device;
    std::unique_ptr<ovTest::TargetMarkerModel> m_model;
    std::unique_ptr<ovPlayerCreature> m_player;
    std::unique_ptr<ovPlayerHUD> m_hud;
    std::vector<std::unique_ptr<ovTest::RecordingCreature>> m_creatures;
};

} // namespace

TEST_F(ovHUDMarkersTest, EachTargetGetsAMarkerThatLocksOnWithOneLockSound)
{
    Target({10.0f, 14.0f, 18.0f});
    ASSERT_EQ(m_player->GetPowerUpTargetListCount(), 3);
    Steps(1);
    for (int i = 0; i < ovHUDRenderer::c_markerCount; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Shown(i), i < 3);
        EXPECT_EQ(Renderer().GetMarker(i)->m_suspended, i >= 3);
    }
    EXPECT_NEAR((MarkerAt(MarkerOf(m_creatures[1].get())) - mlVector3D(14.0f, 0.0f, 0.0f)).Magnitude(), 0.0f, 1e-5f);
    // Locking on: the targeting loop plays, no lock yet.
    EXPECT_TRUE(Clip(0, "lockon").IsPlaying());
    EXPECT_NE(Renderer().GetTargetingVoice(), 0u);
    EXPECT_TRUE(LoopPlays());
    EXPECT_EQ(LockSounds(), 0);
    Steps(8);
    EXPECT_EQ(LockSounds(), 0);
    // The lock-on clip ends: each marker's locked clip loops, one lock sound each, the loop stops.
    Steps(2);
    EXPECT_EQ(LockSounds(), 3);
    EXPECT_TRUE(Clip(2, "locked").IsPlaying());
    EXPECT_EQ(Renderer().GetTargetingVoice(), 0u);
    EXPECT_FALSE(LoopPlays());
    Steps(60);
    EXPECT_EQ(LockSounds(), 3);
    EXPECT_TRUE(Shown(0));

    // A target that dies loses its marker; the others keep theirs and lock no more.
    m_creatures[1]->SetHealth(0.0f);
    Steps(1);
    EXPECT_TRUE(Shown(MarkerOf(m_creatures[0].get())));
    EXPECT_FALSE(Shown(MarkerOf(m_creatures[1].get())));
    EXPECT_EQ(LockSounds(), 3);
}

TEST_F(ovHUDMarkersTest, WhileAFadeRunsTheMarkersKeepTheirLastState)
{
    Target({10.0f, 12.0f});
    const int moving = MarkerOf(m_creatures[0].get());
    const int dying = MarkerOf(m_creatures[1].get());
    ASSERT_GE(moving, 0);
    ASSERT_GE(dying, 0);
    Steps(1);
    ASSERT_TRUE(Shown(dying));
    m_hud->FadeOut();
    // The target moves and the other dies: nothing of it reaches the markers while the fade runs.
    m_creatures[0]->SetTargetPoints({mlVector3D(20.0f, 0.0f, 0.0f)});
    m_creatures[1]->SetHealth(0.0f);
    Steps(20);
    EXPECT_TRUE(Renderer().IsFading());
    EXPECT_NEAR(MarkerAt(moving).x, 10.0f, 1e-5f);
    EXPECT_TRUE(Shown(dying));
    EXPECT_EQ(LockSounds(), 0);
    // The fade stopped, the next update catches up.
    m_hud->SetFade(0.0f);
    Steps(1);
    EXPECT_NEAR(MarkerAt(moving).x, 20.0f, 1e-5f);
    EXPECT_FALSE(Shown(dying));
}

TEST_F(ovHUDMarkersTest, NoPowerHidesEveryMarkerStopsTheLoopAndLetsTheLocksSoundAgain)
{
    Target({10.0f, 14.0f});
    Steps(11);
    ASSERT_EQ(LockSounds(), 2);
    // A new target starts the loop again while the first two stay locked.
    Target({16.0f});
    ASSERT_EQ(m_player->GetPowerUpTargetListCount(), 3);
    Steps(1);
    ASSERT_TRUE(LoopPlays());
    Charge(false);
    Steps(1);
    for (int i = 0; i < ovHUDRenderer::c_markerCount; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Shown(i));
        EXPECT_TRUE(Renderer().GetMarker(i)->m_suspended);
        EXPECT_FALSE(Clip(i, "lockon").IsPlaying());
        EXPECT_FALSE(Clip(i, "locked").IsPlaying());
        EXPECT_EQ(Clip(i, "lockon").GetTime(), 0.0f);
    }
    EXPECT_EQ(Renderer().GetTargetingVoice(), 0u);
    EXPECT_FALSE(LoopPlays());
    // Charged again, every marker locks on afresh with its own sound.
    Charge(true);
    m_player->UpdatePowerUpModePotentialTargets();
    Steps(11);
    EXPECT_EQ(LockSounds(), 2 + 3);
}
