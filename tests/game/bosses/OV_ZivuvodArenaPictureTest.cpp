// The reactor core arena of the project's disc started as the game starts it (sub-level 12 of level 8 from
// "LEVELS/ZIVUVOD/", the brothers' bodies pooled) and drawn through the console device into the GS model
// by a fixed camera high over the player's start: the upper deck's blue beside the player's feet, the
// lower deck's orange down in the pit, and nothing through the open segment 7, each at its projected
// point; and a volley of the short gun's rings and trails where a camera looking up projects its shots.

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/core/OV_View.h"
#include "game/frontend/OV_UIScreenList.h"
#include "game/shell/SH_Startup.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/bosses/zivuvod/OV_ReactorCore.h"
#include "game/enemyweapons/zivuvod/OV_ZivuvodShortGun.h"
#include "game/enemyweapons/zivuvod/OV_ZivuvodShortProjectile.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/ui/OV_PlayerHUD.h"
#include "game/ui/OV_UIItemList.h"

#include "tests/game/support/OV_PlatformStartupSwitches.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "files/HR_Directory.h"
#include "platform/host/HOST_Image.h"
#include "platform/host/HOST_Settings.h"
#include "platform/lib/CD_Drive.h"
#include "platform/lib/PAD_Pad.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_VideoMemory.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/scene/SP_SceneDisplay.h"
#include "shell/OV_InputConfig.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "shell/UT_ExecutionProfiler.h"
#include "shell/SH_RegionCodeFile.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"
#include "support/UT_RegionAndBroadcast.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zivuvodArenaPictureTest
{

class ZivuvodArenaPictureTest : public spTest::PS2DrawingFixture
{
protected:
    void SetUp() override
    {
        spTest::PS2DrawingFixture::SetUp();
        // The project's disc, read as the program reads it.
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.discDir, sizeof(settings.discDir), "%s", ORV_SOURCE_DIR "/disc");
        hostSettings::Set(settings);
        cdDrive::Reset();
        g_kswUseFinalMedia = true;
        hrDirectory::SetRoot("\\ORV2\\");
        padPorts::Reset();
        ovInputConfigUtil::InitConfigMaps();
        // The console device and the services the program installs before its first phase.
        shPlatformPreStartup();
        // The in-game menus every level loads, made by the game's factories.
        ovUIScreenList::Install();
        ovUIItemList::Install();
        utRegionAndBroadcast::SetCodeFileReader(&shReadRegionCodeFile);
        utRegionAndBroadcast::Startup();
        m_config.m_sceneDirectory = "levels/zivuvod/";
        m_config.m_defaultScene = "zivuvod";
        m_config.m_level = 8;
        m_config.m_subLevel = 12;
        m_config.m_enableCantor = false;
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetSubLevel(static_cast<ovMetaGameSubLevel>(12));
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
        kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
        m_savedPartition = g_videoMemoryUserPartition;
        m_partition = new spVideoMemoryPartition(nullptr);
        g_videoMemoryUserPartition = m_partition;
    }
    void TearDown() override
    {
        g_videoMemoryUserPartition = m_savedPartition;
        delete m_partition;
        ovUISystem::SetScreenList({});
        ovUISystem::SetItemList({});
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovMetaGameTransientData::Shutdown();
        ovTransientOptions::SetGameContext(ovGameContext_None);
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        padPorts::Reset();
        spTest::PS2DrawingFixture::TearDown();
    }

    ovTest::PlatformStartupSwitches m_switches;
    shGameConfig m_config;
    shRandom m_random;
    utExecutionProfiler m_profiler;
    spVideoMemoryPartition* m_partition = nullptr;
    spVideoMemoryPartition* m_savedPartition = nullptr;
};

TEST_F(ZivuvodArenaPictureTest, TheUpperDeckAndThePitShowTheirTexturesWhereTheCameraProjectsThem)
{
    ovGame game;
    game.Startup();
    ovView& view = *game.GetView(0);
    // Thirty units above the deck's ring at segment 5, looking straight down, +x up the screen.
    view.HeadToFixedCamera(mlVector3D(12.0f, -8.0f, 36.0f),
                           CalcCameraOrientation(mlVector3D(0.0f, 0.0f, -1.0f), mlVector3D(1.0f, 0.0f, 0.0f)), 90.0f,
                           0.0f);
    view.GetCamera()->UpdateScripts(game.GetSimulationStepTime());
    ASSERT_NE(game.GetHUD(), nullptr);
    game.GetHUD()->SetFade(0.0f);
    for (int frame = 0; frame < 3; ++frame)
        game.RenderFrame();
    game.GetRenderDevice()->BeginFrame();
    auto picture = Displayed();
    game.GetRenderDevice()->EndFrame();
    // With ORV_WRITE_GOLDEN set (a folder), the picture is written there for a person to see.
    if (const char* folder = std::getenv("ORV_WRITE_GOLDEN"))
    {
        EXPECT_TRUE(host::WritePng((std::string(folder) + "/ZivuvodArena.png").c_str(), picture->width,
                                   picture->height, picture->pixels));
    }

    const auto at = [&](const mlVector3D& world)
    {
        mlVector2D screen;
        EXPECT_TRUE(view.GetSceneDisplay()->TransformPointToScreen(world, screen));
        return picture->At(static_cast<int>(screen.x), static_cast<int>(screen.y)) & 0xFFFFFFu;
    };
    const auto red = [](uint32_t p) { return static_cast<int>(p & 0xFF); };
    const auto blue = [](uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); };
    using R = ovReactorCore;
    const float upper = R::DeckHeight[R::Deck_Upper];
    const float lower = R::DeckHeight[R::Deck_Lower];
    // The deck beside the player's feet at (20, -8, 6.1), out of its figure's way.
    for (const mlVector3D& deck : {mlVector3D(20.0f, -11.0f, upper), mlVector3D(24.0f, -8.0f, upper),
                                   R::RingPoint(4.5f, 20.0f, upper)})
    {
        SCOPED_TRACE(deck.y);
        const uint32_t p = at(deck);
        EXPECT_GT(blue(p), red(p) + 20) << std::hex << p;
    }
    // The lower deck in the pit, seen past the upper deck's inner edge.
    for (const mlVector3D& pit : {R::RingPoint(5.0f, 9.0f, lower), R::RingPoint(4.5f, 10.5f, lower)})
    {
        SCOPED_TRACE(pit.y);
        const uint32_t p = at(pit);
        EXPECT_GT(red(p), blue(p) + 20) << std::hex << p;
    }
    // Between the decks' rims nothing is drawn: the background.
    const uint32_t background = picture->At(2, 2) & 0xFFFFFFu;
    EXPECT_EQ(at(R::RingPoint(5.0f, 14.0f, lower)), background);
    game.Shutdown();
}

// A volley of the short gun fired through the arena's own gun manager along +x, 8 above a camera on the
// upper deck looking straight up into the dark: half a second on, the camera projects the three shots
// together, and just behind them the middle one's blue rings and the outer ones' violet rings and trails
// show, with nothing far from them; before the volley that place is dark.
TEST_F(ZivuvodArenaPictureTest, AVolleysRingsShowAtTheShotsProjectedPoints)
{
    ovGame game;
    game.Startup();
    ovView& view = *game.GetView(0);
    view.HeadToFixedCamera(mlVector3D(20.0f, -8.0f, 8.0f),
                           CalcCameraOrientation(mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(1.0f, 0.0f, 0.0f)), 90.0f,
                           0.0f);
    view.GetCamera()->UpdateScripts(game.GetSimulationStepTime());
    ASSERT_NE(game.GetHUD(), nullptr);
    game.GetHUD()->SetFade(0.0f);
    game.GetHUD()->GetRenderer()->SetVisible(false);
    const auto draw = [&]
    {
        for (int frame = 0; frame < 3; ++frame)
            game.RenderFrame();
        game.GetRenderDevice()->BeginFrame();
        auto picture = Displayed();
        game.GetRenderDevice()->EndFrame();
        return picture;
    };
    // Violet: red and blue well over green; blue: blue well over red.
    const auto violet = [](uint32_t p)
    {
        const int r = static_cast<int>(p & 0xFF);
        const int g = static_cast<int>((p >> 8) & 0xFF);
        const int b = static_cast<int>((p >> 16) & 0xFF);
        return r > g + 15 && b > g + 30;
    };
    const auto blue = [](uint32_t p)
    {
        const int r = static_cast<int>(p & 0xFF);
        const int b = static_cast<int>((p >> 16) & 0xFF);
        return b > r + 40;
    };
    // The pixels of the kind within the box of the half-side round the point.
    const auto around = [](const gsPicture& picture, const mlVector2D& at, int half, auto kind)
    {
        int count = 0;
        for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y)
            for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x)
                if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
                    count += kind(picture.At(x, y)) ? 1 : 0;
        return count;
    };
    const auto screen = [&](const mlVector3D& world)
    {
        mlVector2D at;
        EXPECT_TRUE(view.GetSceneDisplay()->TransformPointToScreen(world, at));
        return at;
    };

    ovZivuvodShortGunManager* manager = ovZivuvodShortGunManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(ovScheduledObjectArchive::GetInstance(), nullptr);
    // The brothers hold every gun of the arena's pool: the first is borrowed and fired from the test's place,
    // so that the middle shot is 2 past the camera after 15 steps at 14 a second.
    ASSERT_GT(manager->GetWeaponCount(), 0);
    auto* gun = static_cast<ovZivuvodShortGun*>(manager->GetWeaponAtIndex(0));
    const float step = game.GetSimulationStepTime();
    const mlVector3D end(22.0f, -8.0f, 16.0f);
    const mlVector3D start = end - mlVector3D(14.0f * 15.0f * step, 0.0f, 0.0f);
    const mlVector2D expected = screen(end);
    const auto before = draw();
    EXPECT_EQ(around(*before, expected, 48, violet), 0);
    EXPECT_EQ(around(*before, expected, 48, blue), 0);

    ovWeaponFireRequestBase* request = gun->GetFireRequest();
    ASSERT_NE(request, nullptr);
    request->SetLocalToWorldTransform(mlTransform(mlQuaternionIdentity, start, 1.0f));
    ASSERT_TRUE(gun->FireWeaponPrimary(request));
    for (int i = 0; i < 15; ++i)
    {
        manager->UpdateWeapons(step);
        ovScheduledObjectArchive::GetInstance()->Update();
    }
    const ovProjectileGroup& group = manager->GetGroup(0);
    ASSERT_EQ(group.m_state, ovProjectileGroup::State_Flying);
    const auto after = draw();
    if (const char* folder = std::getenv("ORV_WRITE_GOLDEN"))
    {
        EXPECT_TRUE(host::WritePng((std::string(folder) + "/ZivuvodVolley.png").c_str(), after->width, after->height,
                                   after->pixels));
    }
    const mlVector2D middle = screen(group.m_projectiles[0]->GetPosition());
    EXPECT_LT((middle - expected).Magnitude(), 8.0f);
    for (int i = 1; i < 3; ++i)
        EXPECT_LT((screen(group.m_projectiles[i]->GetPosition()) - middle).Magnitude(), 24.0f) << i;
    // The rings open backwards from the shots: their cones lie within a unit and a half behind them.
    const mlVector2D cones = screen(group.m_projectiles[0]->GetPosition() - mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_GT(around(*after, cones, 48, blue), 10);
    EXPECT_GT(around(*after, cones, 48, violet), 20);
    // Far from the shots, the dark of the picture.
    const mlVector2D elsewhere(cones.x < after->width / 2 ? after->width - 60.0f : 60.0f, cones.y);
    EXPECT_EQ(around(*after, elsewhere, 48, violet), 0);
    EXPECT_EQ(around(*after, elsewhere, 48, blue), 0);
    gun->ResetFireRequest();
    game.Shutdown();
}

} // namespace zivuvodArenaPictureTest
