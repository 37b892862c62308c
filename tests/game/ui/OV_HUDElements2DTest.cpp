// The 2D head-up display drawn on the recording device (640 x 448): every image is one logged
// rectangle in device pixels (y down), every gauge strip one logged primitive. A test player of the
// meta-game's player 0, creatures of a test list in the creature system's active list, the game's step
// time and paused flag set by the tests.
#include "game/ui/OV_HUDElements2D.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingBody.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"
#include "tests/render/SP_TestConsoleDevice.h"

#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/sound/OV_MusicManager.h"

#include "render/device/SP_Immediate.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr float c_height = 448.0f;
constexpr int c_radarRecordCount = ovHUDElements2D::c_radarRecordCount;
constexpr float c_width = 640.0f;

// One logged RenderRect.
struct Rect
{
    float x0, y0, x1, y1;
    uint32_t colour;
    float u0, v0, u1, v1;
    // The centre in immediate-mode pixels (y up).
    float CentreX() const { return 0.5f * (x0 + x1); }
    float CentreY() const { return c_height - 0.5f * (y0 + y1); }
    float Width() const { return std::fabs(x1 - x0); }
    float Height() const { return std::fabs(y1 - y0); }
};

class ovHUDElements2DTest : public ovTest::MetaGame
{
protected:
    void SetUp() override
    {
        MetaGame::SetUp();
        m_device.Startup();
        spImmediate::SetDevice(&m_device);
        ovGame::SetPaused(false);
        ovGame::SetStepTime(1.0f / 30.0f);
        ovMetaGameTransientData::SetPlayerHealth(0, 100.0f);
        ovMetaGameTransientData::SetPlayerLives(0, 3);
        ovMetaGameTransientData::SetSmartBombAmmo(0, 2);
        ovHUDElements2D::SetRadarBleepTime(0.0f);
        ovHUDElements2D::SetPowerLevelBleepTime(0.0f);
        m_weapons.Start({ovWeaponSystem::WeaponType_QuinBolt, ovWeaponSystem::WeaponType_QuinSpread,
                         ovWeaponSystem::WeaponType_QuinHoming, ovWeaponSystem::WeaponType_QuinAreaEffect,
                         ovWeaponSystem::WeaponType_QuinPlasmaTorch});
        m_player = std::make_unique<ovPlayerCreature>(nullptr);
        m_hud = std::make_unique<ovHUDElements2D>();
        m_hud->SetPlayer(m_player.get());
    }
    void TearDown() override
    {
        for (auto& creature : m_creatures)
            ovCreatureSystem::RemoveFromActiveList(creature.get(), false);
        m_creatures.clear();
        m_hud.reset();
        m_player.reset();
        m_weapons.Stop();
        ovPlayerManager::Shutdown();
        if (ovMusicManager::Instance() != nullptr)
            ovMusicManager::Shutdown();
        ovGame::SetPaused(false);
        spImmediate::SetDevice(nullptr);
        m_device.Shutdown();
        MetaGame::TearDown();
    }

    // Draws once and returns the rectangles and strips drawn.
    std::vector<Rect> Render()
    {
        m_device.Take();
        m_device.ClearPrimitives();
        m_hud->Render();
        std::vector<Rect> rects;
        for (const std::string& line : m_device.GetLog())
        {
            Rect r{};
            if (std::sscanf(line.c_str(), "RenderRect %f %f %f %f %x %f %f %f %f", &r.x0, &r.y0, &r.x1, &r.y1,
                            &r.colour, &r.u0, &r.v0, &r.u1, &r.v1) == 9)
                rects.push_back(r);
        }
        return rects;
    }
    // Strip lengths drawn by the last Render.
    std::vector<size_t> StripLengths() const
    {
        std::vector<size_t> lengths;
        for (const std::string& line : m_device.GetLog())
        {
            int type = 0;
            int count = 0;
            if (std::sscanf(line.c_str(), "RenderPrimitive %d %d", &type, &count) == 2 && type == 10)
                lengths.push_back(static_cast<size_t>(count));
        }
        return lengths;
    }
    // Rectangles whose texture corner is (u0, v0).
    static std::vector<Rect> WithTexture(const std::vector<Rect>& rects, float u0, float v0)
    {
        std::vector<Rect> out;
        for (const Rect& r : rects)
            if (std::fabs(r.u0 - u0) < 1e-4f && std::fabs(r.v0 - v0) < 1e-4f)
                out.push_back(r);
        return out;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_hud->Update();
    }
    // A creature in the active list at the world point (the reference frame is the identity without a
    // game: its local position is the point).
    ovTest::RecordingCreature& Creature(const mlVector3D& at)
    {
        m_creatures.push_back(std::make_unique<ovTest::RecordingCreature>(nullptr, ""));
        ovTest::RecordingCreature& creature = *m_creatures.back();
        creature.PlaceAt(at);
        creature.SetHealth(10.0f, 10.0f);
        creature.SetTargetable(true, true);
        EXPECT_EQ(ovCreatureSystem::SpawnCreature(&creature, 0), &creature);
        return creature;
    }
    // The player starts a later sub-level of its level holding the weapons the meta-game kept for it
    // (each at level 0, the current one at the level), the current one in hand.
    void Hold(std::initializer_list<int32_t> weapons, int32_t current, int32_t level = 0)
    {
        int32_t later = 1;
        while (ovMetaGameTransientData::IsSubLevelFirstOfLevel(later))
            ++later;
        ovMetaGameTransientData::SetSubLevel(later);
        for (int32_t weapon : weapons)
            ovMetaGameTransientData::SetWeaponLevel(0, weapon, 0);
        ovMetaGameTransientData::SetWeaponLevel(0, current, level);
        ovMetaGameTransientData::SetCurrentWeapon(0, current);
        ovPlayerInventory& inventory = m_player->GetInventory();
        inventory.PreInitialise(0, ovMetaGameTransientData::GetSmartBombAmmo(0), false);
        inventory.Initialise(m_player.get());
        for (int32_t weapon : weapons)
            ASSERT_TRUE(inventory.HasWeapon(weapon)) << weapon;
        ASSERT_NE(inventory.GetCurrentWeapon(), nullptr);
        ASSERT_EQ(inventory.GetCurrentWeapon()->GetWeaponType(), current);
    }

    spTest::ConsoleDevice m_device;
    ovTest::RecordingWeapons m_weapons;
    std::unique_ptr<ovPlayerCreature> m_player;
    std::unique_ptr<ovHUDElements2D> m_hud;
    std::vector<std::unique_ptr<ovTest::RecordingCreature>> m_creatures;
};

// Texture corners that name the images.
constexpr float c_blipU = 0.296f, c_blipV = 0.406f;
constexpr float c_bombU = 0.0f, c_bombV = 0.0f;

} // namespace

TEST_F(ovHUDElements2DTest, TheAnimationPreviewDrawsNothingWhileUpdateRuns)
{
    m_config.m_enableAnimPreview = true;
    EXPECT_TRUE(Render().empty());
    EXPECT_TRUE(StripLengths().empty());
    ovMetaGameTransientData::SetPlayerHealth(0, 40.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(m_hud->GetPlayerHealth(), 0.4f);
    EXPECT_FLOAT_EQ(m_hud->GetPlayerHealthPrevious(), 1.0f);
    m_config.m_enableAnimPreview = false;
    EXPECT_FALSE(Render().empty());
    // Without a player nothing is drawn either.
    m_hud->SetPlayer(nullptr);
    EXPECT_TRUE(Render().empty());
}

TEST_F(ovHUDElements2DTest, SmartBombsShowOutsideModesZeroAndThree)
{
    for (const int mode : {-1, 0, 1, 3})
    {
        SCOPED_TRACE(mode);
        ovMetaGameTransientData::SetMode(mode);
        const std::vector<Rect> bombs = WithTexture(Render(), c_bombU, c_bombV);
        const bool shown = mode != 0 && mode != 3;
        ASSERT_EQ(bombs.size(), shown ? 1u : 0u);
        if (shown)
        {
            // Centred on slot anchor 2 (W - 95, 130), 51.2 wide, 64 high above it.
            EXPECT_NEAR(bombs[0].CentreX(), c_width - 95.0f, 1e-2f);
            EXPECT_NEAR(bombs[0].Width(), 51.2f, 1e-2f);
            EXPECT_NEAR(bombs[0].CentreY(), 162.0f, 1e-2f);
            EXPECT_EQ(bombs[0].colour, 0xFFFFFFFFu);
        }
    }
}

TEST_F(ovHUDElements2DTest, TheLevelTextRunsThreeSecondsOfSteps)
{
    EXPECT_LE(m_hud->GetLevelTextTime(), 0.0f);
    m_hud->RenderNextTrainingLevelMessage();
    Steps(89);
    EXPECT_GT(m_hud->GetLevelTextTime(), 0.0f);
    Steps(2);
    EXPECT_LT(m_hud->GetLevelTextTime(), 0.0f);
}

TEST_F(ovHUDElements2DTest, RadarWithoutCreaturesDrawsItsFrameAndReportsNoThreat)
{
    ovMusicManager::Startup();
    ovMusicManager::Instance()->SetCreatureThreat(5, 5);
    const std::vector<Rect> rects = Render();
    // The four quarters meet at the centre (85, 70), each 51.2 x 47.36.
    int quarters = 0;
    for (const Rect& r : rects)
    {
        if (std::fabs(r.Width() - 51.2f) < 1e-3f && std::fabs(r.Height() - 47.36f) < 1e-3f)
        {
            ++quarters;
            EXPECT_EQ(r.colour, 0xFF0F9BFFu);
            EXPECT_NEAR(std::fabs(r.CentreX() - 85.0f), 25.6f, 1e-3f);
            EXPECT_NEAR(std::fabs(r.CentreY() - 70.0f), 23.68f, 1e-3f);
        }
    }
    EXPECT_EQ(quarters, 4);
    EXPECT_TRUE(WithTexture(rects, c_blipU, c_blipV).empty());
    EXPECT_EQ(ovMusicManager::Instance()->GetCreatureThreatNear(), 0);
    EXPECT_EQ(ovMusicManager::Instance()->GetCreatureThreatFar(), 0);
}

TEST_F(ovHUDElements2DTest, RadarDistancesGiveBlipsIndicatorsAndThreatCounts)
{
    struct Case
    {
        float distance;
        bool blip;
        int close;
        int medium;
    };
    const Case cases[] = {{0.0f, true, 1, 1},   {15.0f, true, 1, 1}, {16.0f, true, 0, 1}, {24.9f, true, 0, 1},
                          {25.0f, false, 0, 1}, {30.0f, false, 0, 1}, {31.0f, false, 0, 0}};
    ovMusicManager::Startup();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        // Ahead along local x, a hair to the left: up on the radar, in the north-west quadrant.
        ovTest::RecordingCreature& creature =
            Creature(mlVector3D(c.distance, c.distance > 0.0f ? 0.001f : 0.0f, 0.0f));
        const std::vector<Rect> rects = Render();
        const std::vector<Rect> blips = WithTexture(rects, c_blipU, c_blipV);
        // The north indicator's image.
        const std::vector<Rect> north = WithTexture(rects, 0.009f, 0.075f);
        EXPECT_EQ(blips.size(), c.blip ? 1u : 0u);
        EXPECT_EQ(north.size(), c.blip ? 0u : 1u);
        if (c.blip)
        {
            // First seen: no blink yet, half size 4, white, 1.1 x the distance above the centre.
            EXPECT_NEAR(blips[0].Width(), 8.0f, 1e-2f);
            EXPECT_EQ(blips[0].colour, 0xFFFFFFFFu);
            EXPECT_NEAR(blips[0].CentreY(), 70.0f + 1.1f * c.distance, 1e-3f);
            EXPECT_NEAR(blips[0].CentreX(), 85.0f, 1e-2f);
            // On the centre the blip has no direction: no skew.
            if (c.distance == 0.0f)
            {
                EXPECT_NEAR(blips[0].x0, 81.0f, 1e-2f);
            }
        }
        else
        {
            // Seen this frame for the first time: red.
            EXPECT_EQ(north[0].colour, 0xFFFF0000u);
        }
        EXPECT_EQ(ovMusicManager::Instance()->GetCreatureThreatNear(), c.close);
        EXPECT_EQ(ovMusicManager::Instance()->GetCreatureThreatFar(), c.medium);
        // Kept alive: a new creature at a freed one's address would be taken for it.
        ovCreatureSystem::RemoveFromActiveList(&creature, false);
    }
}

TEST_F(ovHUDElements2DTest, ANewcomerBlinksFromTheNextFrameUntilPausedOrTwoSecondsOld)
{
    Creature(mlVector3D(0.0f, 10.0f, 0.0f)); // left: the blip lies left of the centre
    ASSERT_EQ(WithTexture(Render(), c_blipU, c_blipV)[0].colour, 0xFFFFFFFFu);
    ASSERT_TRUE(m_hud->GetRadarRecord(c_radarRecordCount - 1).m_used);
    const float bleep = ovHUDElements2D::GetRadarBleepTime();
    const Rect second = WithTexture(Render(), c_blipU, c_blipV)[0];
    // Half size 8; the blink value (1.0 after two frames) takes green and blue to 0: red.
    EXPECT_NEAR(second.Height(), 16.0f, 1e-2f);
    EXPECT_EQ(second.colour, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(ovHUDElements2D::GetRadarBleepTime(), bleep + 0.5f);
    // Left of the centre the blip moves further left by the skew: x0 = (p.x - 8)(1 + k), k < 0.
    const float px = 85.0f - 11.0f;
    EXPECT_NEAR(second.x0, (px - 8.0f) * (1.0f - 0.19896103f), 0.3f);

    ovGame::SetPaused(true);
    const float time = m_hud->GetRadarRecord(c_radarRecordCount - 1).m_time;
    Render();
    EXPECT_FLOAT_EQ(ovHUDElements2D::GetRadarBleepTime(), bleep + 0.5f);
    EXPECT_FLOAT_EQ(m_hud->GetRadarRecord(c_radarRecordCount - 1).m_time, time);
    ovGame::SetPaused(false);
    // 0.0333 a frame: after 60 more frames the record is older than 2 s and the blip plain again.
    for (int i = 0; i < 60; ++i)
        Render();
    const Rect old = WithTexture(Render(), c_blipU, c_blipV)[0];
    EXPECT_NEAR(old.Height(), 8.0f, 1e-2f);
    EXPECT_EQ(old.colour, 0xFFFFFFFFu);
}

TEST_F(ovHUDElements2DTest, FarCreaturesShareOneIndicatorPerDirection)
{
    // Two ahead (north), one behind (south), one to the right (local -y: east), one ahead-left (NW).
    for (const mlVector3D& at : {mlVector3D(40, 0.5f, 0), mlVector3D(50, 1, 0), mlVector3D(-40, 0.5f, 0),
                                 mlVector3D(0, -40, 0), mlVector3D(40, 40, 0)})
        Creature(at);
    const std::vector<Rect> rects = Render();
    EXPECT_EQ(WithTexture(rects, 0.009f, 0.075f).size(), 1u); // N
    EXPECT_EQ(WithTexture(rects, 0.009f, 0.016f).size(), 1u); // S
    EXPECT_EQ(WithTexture(rects, 0.325f, 0.311f).size(), 1u); // E
    EXPECT_EQ(WithTexture(rects, 0.25f, 0.225f).size(), 1u);  // NW
    EXPECT_EQ(WithTexture(rects, 0.442f, 0.311f).size(), 0u); // W
}

TEST_F(ovHUDElements2DTest, TheFiftyFirstCreatureIsDrawnButNeverBlinks)
{
    for (int i = 0; i < 51; ++i)
        Creature(mlVector3D(1.0f + 0.3f * static_cast<float>(i), 0.0f, 0.0f));
    Render();
    const std::vector<Rect> blips = WithTexture(Render(), c_blipU, c_blipV);
    ASSERT_EQ(blips.size(), 51u);
    int blinking = 0;
    for (const Rect& blip : blips)
        blinking += std::fabs(blip.Height() - 16.0f) < 1e-2f ? 1 : 0;
    EXPECT_EQ(blinking, 50);
    // The last in the list found no record.
    EXPECT_NEAR(blips.back().Height(), 8.0f, 1e-2f);
}

TEST_F(ovHUDElements2DTest, ARecordOfACreatureThatLeftTheActiveListIsCleared)
{
    ovTest::RecordingCreature& gone = Creature(mlVector3D(5.0f, 0.0f, 0.0f));
    Creature(mlVector3D(6.0f, 0.0f, 0.0f));
    Render();
    Render();
    ovCreatureSystem::RemoveFromActiveList(&gone, false);
    gone.SetHealth(-1.0f, 10.0f);
    Render();
    int held = 0;
    for (int i = 0; i < c_radarRecordCount; ++i)
    {
        EXPECT_NE(m_hud->GetRadarRecord(i).m_creature, &gone);
        held += m_hud->GetRadarRecord(i).m_used ? 1 : 0;
    }
    EXPECT_EQ(held, 1);
    // Restart clears every record.
    m_hud->Restart();
    for (int i = 0; i < c_radarRecordCount; ++i)
        EXPECT_FALSE(m_hud->GetRadarRecord(i).m_used);
}

TEST_F(ovHUDElements2DTest, ACreatureTeleportingInIsShownThoughNothingElseWouldShowIt)
{
    // Off the radar, no target and without health: left out, unless its body teleports in.
    struct TeleportingBody : ovTest::RecordingBody
    {
        using ovTest::RecordingBody::RecordingBody;
        bool IsTeleporting() const override { return m_teleporting; }
        bool m_teleporting = false;
    };
    ovTest::EventLog log;
    TeleportingBody body(&log);
    ovTest::RecordingCreature& creature = Creature(mlVector3D(10.0f, 0.001f, 0.0f));
    creature.SetTargetable(false, false);
    creature.SetHealth(0.0f, 10.0f);
    creature.UseBody(&body);
    EXPECT_TRUE(WithTexture(Render(), c_blipU, c_blipV).empty());
    body.m_teleporting = true;
    const std::vector<Rect> blips = WithTexture(Render(), c_blipU, c_blipV);
    ASSERT_EQ(blips.size(), 1u);
    EXPECT_NEAR(blips[0].CentreY(), 70.0f + 1.1f * 10.0f, 1e-3f);
    creature.UseBody(nullptr);
}

namespace
{

// The weapons' icon rectangles' first corners, by player weapon.
constexpr float c_iconU[5] = {0.017f, 0.0f, 0.02f, 0.01f, 0.71f};
constexpr float c_iconV[5] = {0.49f, 0.703f, 0.258f, 0.995f, 0.26f};

} // namespace

TEST_F(ovHUDElements2DTest, OneWeaponIsOneLargeIconWithItsGlowAndNoColumn)
{
    Hold({}, 0);
    const std::vector<Rect> rects = Render();
    EXPECT_EQ(m_hud->GetWeaponSlot(0).m_slot, 5);
    EXPECT_EQ(m_hud->GetCurrentWeaponType(), 0);
    for (int w = 1; w < 5; ++w)
        EXPECT_EQ(m_hud->GetWeaponSlot(w).m_slot, -1);
    const std::vector<Rect> icons = WithTexture(rects, c_iconU[0], c_iconV[0]);
    ASSERT_EQ(icons.size(), 1u);
    // At the front anchor (W - 95, 60); the first weapon is 1.2 times larger, here in its flash pulse's
    // first frame (sin 0 = 0).
    EXPECT_NEAR(icons[0].CentreX(), c_width - 95.0f, 1e-2f);
    EXPECT_NEAR(icons[0].CentreY(), 60.0f, 1e-2f);
    EXPECT_NEAR(icons[0].Width(), 1.2f * 0.8f * 128.0f * 0.514f, 1e-3f);
    EXPECT_EQ(WithTexture(rects, 0.035f, 0.48f).size(), 1u); // its glow
}

TEST_F(ovHUDElements2DTest, AChangeOfWeaponRotatesTheRingAndAChangeMidwayStepsAndRestarts)
{
    Hold({0, 1, 2}, 0);
    for (int i = 0; i < 40; ++i)
    {
        Render();
        Steps(1);
    }
    // The column below the front in cyclic order: 0 front, then 1 and 2.
    EXPECT_EQ(m_hud->GetWeaponSlot(0).m_slot, 5);
    EXPECT_EQ(m_hud->GetWeaponSlot(1).m_slot, 4);
    EXPECT_EQ(m_hud->GetWeaponSlot(2).m_slot, 3);
    EXPECT_EQ(m_hud->GetFreeSlot(), 3);

    m_player->GetInventory().SetCurrentWeapon(1, 0);
    Render();
    EXPECT_TRUE(m_hud->IsRotating());
    Steps(6);
    Render();
    EXPECT_NEAR(m_hud->GetRotateTime(), 0.2f, 1e-5f);
    // Changed again mid-rotation: the ring steps at once and the 0.35 s start again.
    m_player->GetInventory().SetCurrentWeapon(2, 0);
    Render();
    EXPECT_TRUE(m_hud->IsRotating());
    EXPECT_EQ(m_hud->GetRotateTime(), 0.0f);
    EXPECT_EQ(m_hud->GetWeaponSlot(1).m_slot, 5);
    EXPECT_EQ(m_hud->GetWeaponSlot(0).m_slot, 3);
    // Two steps were needed: after 0.35 s the ring jumps the rest at the end.
    Steps(11);
    Render();
    EXPECT_FALSE(m_hud->IsRotating());
    EXPECT_EQ(m_hud->GetWeaponSlot(2).m_slot, 5);
    EXPECT_EQ(m_hud->GetWeaponSlot(0).m_slot, 4);
    EXPECT_EQ(m_hud->GetWeaponSlot(1).m_slot, 3);
}

TEST_F(ovHUDElements2DTest, WithFiveWeaponsTheLeavingIconsGhostStartsAboveTheColumn)
{
    Hold({0, 1, 2, 3, 4}, 0);
    for (int i = 0; i < 40; ++i)
    {
        Render();
        Steps(1);
    }
    EXPECT_EQ(m_hud->GetFreeSlot(), 1);
    m_player->GetInventory().SetCurrentWeapon(1, 0);
    Render();
    Steps(3); // 0.1 s
    const std::vector<Rect> icons = WithTexture(Render(), c_iconU[0], c_iconV[0]);
    // The leaving icon and its ghost: centred on anchor 0 (y 170) lowered by 60 x 0.1.
    ASSERT_EQ(icons.size(), 2u);
    const Rect& ghost = icons[1];
    EXPECT_NEAR(ghost.CentreX(), c_width - 95.0f, 1e-2f);
    EXPECT_NEAR(ghost.CentreY(), 170.0f - 6.0f, 1e-3f);
    EXPECT_NEAR(ghost.Width(), 0.4f * 0.8f * 128.0f * 0.514f * 0.1f / 0.35f, 1e-3f);
    EXPECT_EQ(ghost.colour >> 24, 102u);
}

TEST_F(ovHUDElements2DTest, AHeldPickupFlashesForEightTenthsOfASecond)
{
    Hold({}, 1);
    for (int i = 0; i < 30; ++i)
    {
        Render();
        Steps(1);
    }
    EXPECT_FALSE(m_hud->GetWeaponSlot(1).m_flashPulse);
    m_hud->WeaponPickupAccepted(1);
    Render();
    EXPECT_TRUE(m_hud->GetWeaponSlot(1).m_flashPulse);
    // The glow alternates between the two pulse colours frame by frame.
    const uint32_t first = WithTexture(Render(), 0.042f, 0.697f)[0].colour;
    const uint32_t second = WithTexture(Render(), 0.042f, 0.697f)[0].colour;
    EXPECT_NE(first, second);
    EXPECT_TRUE((first == 0xFFFFFF00u && second == 0xFFFF0000u) || (first == 0xFFFF0000u && second == 0xFFFFFF00u));
    Steps(23);
    Render();
    EXPECT_TRUE(m_hud->GetWeaponSlot(1).m_flashPulse);
    Steps(2);
    Render();
    EXPECT_FALSE(m_hud->GetWeaponSlot(1).m_flashPulse);
    EXPECT_EQ(WithTexture(Render(), 0.042f, 0.697f)[0].colour, 0xFFFFCC66u);
}

TEST_F(ovHUDElements2DTest, WhilePausedTheGlowNeitherJittersNorAlternates)
{
    shRandom random;
    Hold({}, 1);
    Render();
    ovGame::SetPaused(true);
    const uint32_t state = random.GetGenerator().GetState();
    const std::vector<Rect> rects = Render();
    const Rect glow = WithTexture(rects, 0.042f, 0.697f)[0];
    const Rect icon = WithTexture(rects, c_iconU[1], c_iconV[1])[0];
    EXPECT_EQ(random.GetGenerator().GetState(), state);
    EXPECT_NEAR(glow.x0, icon.x0 * 0.998f, 1e-2f);
    EXPECT_NEAR(glow.x1, icon.x1 * 1.002f, 1e-2f);
    EXPECT_EQ(glow.colour, 0xFFFFCC66u);
    EXPECT_EQ(WithTexture(Render(), 0.042f, 0.697f)[0].colour, 0xFFFFCC66u);
}

TEST_F(ovHUDElements2DTest, GaugeArcsRunFromBelowTheirCentresAroundTheirSides)
{
    struct Case
    {
        const ovHUDGaugeArc* arc;
        mlVector2D centre;
        float start;
        float step;
    };
    const Case cases[] = {{&m_hud->GetChargeArc(), mlVector2D(c_width - 120.0f, c_height - 60.5f), 110.5f, 2.0f},
                          {&m_hud->GetPlayerHealthArc(), mlVector2D(71.5f, 60.0f), 110.5f, 2.0f},
                          {&m_hud->GetBossHealthArc(), mlVector2D(c_width - 79.5f, 60.0f), 70.5f, -2.0f}};
    for (const Case& c : cases)
        for (const int pair : {0, 69})
        {
            const float theta = (c.start + c.step * static_cast<float>(pair)) * 0.0174533f;
            for (const int outer : {0, 1})
            {
                const float a = outer != 0 ? 34.56f : 24.32f;
                const float b = outer != 0 ? 40.448f : 35.968f;
                const float r = a * b / std::sqrt(std::pow(a * std::cos(theta), 2.0f) + std::pow(b * std::sin(theta), 2.0f));
                const spPrimitiveVertex& v = c.arc->m_vertices[2 * pair + outer];
                EXPECT_NEAR(v.x, c.centre.x + 0.8f * r * std::cos(theta), 1e-3f) << pair;
                EXPECT_NEAR(v.y, c.centre.y + r * std::sin(theta), 1e-3f) << pair;
                EXPECT_EQ(v.colour >> 24, 127u);
            }
        }
    // The charge arc turns from yellow to red; the health arcs stay yellow.
    EXPECT_EQ(m_hud->GetChargeArc().m_vertices[0].colour, 0x7FFFFF00u);
    EXPECT_EQ(m_hud->GetChargeArc().m_vertices[139].colour & 0xFF00u, 0x0300u);
    EXPECT_EQ(m_hud->GetPlayerHealthArc().m_vertices[139].colour, 0x7FFFFF00u);
}

TEST_F(ovHUDElements2DTest, TheHealthStripIsAsLongAsTheHealthAsksAboveThreeVertices)
{
    struct Case
    {
        float health;
        float maximum;
        size_t vertices; // 0: no strip
    };
    const Case cases[] = {{100.0f, 100.0f, 140}, {50.0f, 100.0f, 70}, {3.0f, 100.0f, 4},
                          {2.0f, 100.0f, 0}, {0.0f, 100.0f, 0},     {150.0f, 100.0f, 140}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.health);
        ovMetaGameTransientData::SetPlayerHealth(0, c.health);
        Render();
        // No weapon power and no boss: the player's strip is the only one.
        const std::vector<size_t> strips = StripLengths();
        EXPECT_EQ(strips.size(), c.vertices != 0 ? 1u : 0u);
        if (!strips.empty())
        {
            EXPECT_EQ(strips[0], c.vertices);
        }
    }
}

TEST_F(ovHUDElements2DTest, TheBossGaugeShowsWhileABossIsSet)
{
    ovTest::RecordingCreature boss(nullptr, "");
    boss.SetHealth(0.0f, 500.0f);
    auto bossFrames = [&](const std::vector<Rect>& rects)
    {
        size_t count = 0;
        for (const Rect& r : rects)
            count += r.colour == 0xFF4CBFFFu ? 1 : 0;
        return count;
    };
    EXPECT_EQ(bossFrames(Render()), 0u);
    m_hud->SetBoss(&boss);
    // At zero health the frame shows, no strip.
    EXPECT_EQ(bossFrames(Render()), 2u);
    EXPECT_EQ(StripLengths().size(), 1u);
    boss.SetHealth(250.0f, 500.0f);
    Render();
    ASSERT_EQ(StripLengths().size(), 2u);
    EXPECT_EQ(StripLengths()[1], 70u);
    // A maximum of 0 gives no strip.
    boss.SetHealth(250.0f, 0.0f);
    Render();
    EXPECT_EQ(StripLengths().size(), 1u);
    m_hud->SetBoss(nullptr);
    EXPECT_EQ(bossFrames(Render()), 0u);
}

TEST_F(ovHUDElements2DTest, ThePortraitIsRedAfterAStepThatLoweredHealth)
{
    auto portrait = [&] { return WithTexture(Render(), 0.0f, 1.0f)[0].colour; };
    Steps(1);
    EXPECT_EQ(portrait(), 0x7F1C48A8u);
    ovMetaGameTransientData::SetPlayerHealth(0, 60.0f);
    Steps(1);
    EXPECT_EQ(portrait(), 0xFFFF0000u);
    Steps(1);
    EXPECT_EQ(portrait(), 0x7F1C48A8u);
}

TEST_F(ovHUDElements2DTest, LevelPipsCountTheLevelAndFreezeWhilePaused)
{
    struct Case
    {
        int32_t level;
        size_t pips;
    };
    const Case cases[] = {{0, 1}, {2, 3}, {5, 6}, {6, 0}};
    auto pips = [](const std::vector<Rect>& rects)
    {
        size_t count = 0;
        for (const Rect& r : rects)
            count += r.u0 > 0.87f && r.u0 < 0.97f && r.v0 > 0.38f && r.v0 < 0.68f ? 1 : 0;
        return count;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        Hold({}, 0, c.level);
        EXPECT_EQ(pips(Render()), c.pips);
    }
    Hold({}, 0, 2);
    Render();
    ovGame::SetPaused(true);
    const float bleep = ovHUDElements2D::GetPowerLevelBleepTime();
    const std::vector<Rect> first = Render();
    EXPECT_EQ(ovHUDElements2D::GetPowerLevelBleepTime(), bleep);
    EXPECT_EQ(pips(first), 3u);
    // Past 1e8 the blink value starts again at 0.
    ovGame::SetPaused(false);
    ovHUDElements2D::SetPowerLevelBleepTime(1.00000008e8f);
    Render();
    EXPECT_EQ(ovHUDElements2D::GetPowerLevelBleepTime(), 0.0f);
}
