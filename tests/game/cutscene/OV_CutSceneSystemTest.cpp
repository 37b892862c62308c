// The cut-scene system's events: the listener moves to the first view's camera for a cut-scene and
// back to the player after it, and dialogue is boosted meanwhile.

#include "game/cutscene/OV_CutSceneSystem.h"

#include "tests/game/sound/OV_SoundFixture.h"
#include "tests/game/support/OV_OneViewGame.h"

#include "game/core/OV_Event.h"
#include "game/sound/OV_SoundZone.h"

#include "sound/CT3_MicrophoneNode.h"

#include <gtest/gtest.h>

namespace
{

class ovCutSceneSystemTest : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        WriteText({{"Pea_Fire", {"pea"}}});
        ovEvent::Startup();
        Start();
        m_game = std::make_unique<ovTest::OneViewGame>();
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
    }
    void TearDown() override
    {
        ovCutSceneSystem::Shutdown();
        ovSoundSystem3::Shutdown();
        m_game.reset();
        ovEvent::Shutdown();
        Fixture::TearDown();
    }

    std::unique_ptr<ovTest::OneViewGame> m_game;
};

} // namespace

TEST_F(ovCutSceneSystemTest, ACutSceneListensFromTheCameraAndThenFromThePlayerAgain)
{
    const int freeWaits = ovEvent::FreeWaitCount();
    ovCutSceneSystem::Startup();
    EXPECT_EQ(ovEvent::FreeWaitCount(), freeWaits - 2);
    ovSoundZoneManager& zones = *ovSoundZoneManager::Instance();
    ovSoundNode::SetMasterDialogueVolume(0.5f);

    ovEvent::TriggerEvent(ovEvent::CutSceneStartEvent, nullptr);
    EXPECT_TRUE(ovCutSceneSystem::CutSceneActive());
    EXPECT_EQ(ovSoundSystem3::GetMicrophone(0)->GetParent(), &m_game->Camera());
    EXPECT_TRUE(ovSoundSystem3::IsMicrophoneFollowingCamera());
    EXPECT_FALSE(zones.IsPlayerPositionUsedAsMicrophone());
    EXPECT_FLOAT_EQ(ovSoundNode::GetMasterDialogueVolume(), 0.55f);

    ovEvent::TriggerEvent(ovEvent::CutSceneOverRestartGame, nullptr);
    EXPECT_FALSE(ovCutSceneSystem::CutSceneActive());
    EXPECT_EQ(ovSoundSystem3::GetMicrophone(0)->GetParent(), &m_game->Camera());
    EXPECT_FALSE(ovSoundSystem3::IsMicrophoneFollowingCamera());
    EXPECT_TRUE(zones.IsPlayerPositionUsedAsMicrophone());
    EXPECT_FLOAT_EQ(ovSoundNode::GetMasterDialogueVolume(), 0.5f);

    // A boost past full is clamped, so the way back ends below where it started.
    ovSoundNode::SetMasterDialogueVolume(1.0f);
    ovEvent::TriggerEvent(ovEvent::CutSceneStartEvent, nullptr);
    EXPECT_FLOAT_EQ(ovSoundNode::GetMasterDialogueVolume(), 1.0f);
    ovEvent::TriggerEvent(ovEvent::CutSceneOverRestartGame, nullptr);
    EXPECT_FLOAT_EQ(ovSoundNode::GetMasterDialogueVolume(), 1.0f / 1.1f);

    // Down, it hears nothing more; a restart begins outside a cut-scene.
    ovCutSceneSystem::Shutdown();
    EXPECT_EQ(ovEvent::FreeWaitCount(), freeWaits);
    ovEvent::TriggerEvent(ovEvent::CutSceneStartEvent, nullptr);
    EXPECT_FALSE(ovCutSceneSystem::CutSceneActive());
    ovCutSceneSystem::SetCutSceneActive(true);
    ovCutSceneSystem::Startup();
    EXPECT_FALSE(ovCutSceneSystem::CutSceneActive());
}
