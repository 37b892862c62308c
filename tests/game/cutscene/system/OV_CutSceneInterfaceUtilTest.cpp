// The game services script commands call, over the test level: voices by sub-level and character,
// ending the level and a screen flash that ends before it starts.

#include "game/cutscene/system/OV_CutSceneInterfaceUtil.h"

#include "tests/game/cutscene/OV_CutSceneLevelFixture.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/player/OV_AfterImageArchive.h"
#include "game/player/OV_ScreenFlash.h"
#include "support/UT_Noise.h"
#include "tests/support/UT_NoiseTableGuard.h"

#include <gtest/gtest.h>

namespace
{

// Calls the wrappers of ovCutSceneInterfaceUtil directly, with no script between, and reads what
// they did from shared state: the one-shot sound nodes, the finish reason, the game's execute
// state and the flash effect. SetUp starts the transient data once the level is up, and TearDown
// resets and stops it before the level goes. The voice tests silence the nodes, choose a sub-level
// or character, call a wrapper and compare the ids then playing. The flash test brings up its own
// noise table and after-image archive, and takes them down in reverse order.
class ovCutSceneInterfaceUtilTest : public ovTest::CutSceneLevel
{
protected:
    std::vector<ovSoundTest::ListedSound> ExtraSounds() const override
    {
        std::vector<ovSoundTest::ListedSound> sounds;
        for (const char* name : {"Quin_Train_Success", "Wyck_Train_Success", "Vos_Train_SectorA", "Vos_Train_SectorB",
                                 "Vos_Train_SectorC", "Vos_Train_SectorD", "Vos_Train_SectorE", "Vos_Train_SectorF",
                                 "Vos_Weapon_Upgrade", "Vos_Weapon_UpgradeMax"})
            sounds.push_back({name, {"voice"}});
        return sounds;
    }
    void SetUp() override
    {
        CutSceneLevel::SetUp();
        ovMetaGameTransientData::Startup();
    }
    void TearDown() override
    {
        ovMetaGameTransientData::SetSubLevel(0);
        ovMetaGameTransientData::Shutdown();
        // The finish reason is static state that EndLevelWrapper leaves at Ended, so without this
        // a later test would start with it.
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        CutSceneLevel::TearDown();
    }
    // The sound id of every one-shot node playing, in node order.
    static std::vector<int> Voices()
    {
        std::vector<int> ids;
        // A state of 0 counts as not playing. The tests compare the whole list, so a second,
        // unwanted voice fails them as well as a missing one.
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            if (ovOneShotSoundPlayer::Node(i).GetState() != 0)
                ids.push_back(static_cast<int>(ovOneShotSoundPlayer::Node(i).GetSoundID()));
        return ids;
    }
    // Called at the top of each loop pass, since a voice still playing from the pass before would
    // be listed along with the new one.
    static void Silence()
    {
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            ovOneShotSoundPlayer::Node(i).Stop();
    }
};

TEST_F(ovCutSceneInterfaceUtilTest, StartTrainingPlaysTheVoiceOfSubLevelsOneToSix)
{
    // Indexed by sub-level: sub-level 3 expects id 314, while 0 and 7, just outside the range,
    // expect silence.
    const std::vector<std::vector<int>> expected = {{}, {312}, {313}, {314}, {315}, {316}, {317}, {}};
    for (int subLevel = 0; subLevel < 8; ++subLevel)
    {
        Silence();
        ovMetaGameTransientData::SetSubLevel(subLevel);
        ovCutSceneInterfaceUtil::StartTrainingWrapper();
        EXPECT_EQ(Voices(), expected[static_cast<size_t>(subLevel)]) << subLevel;
    }
}

TEST_F(ovCutSceneInterfaceUtilTest, TrainingSuccessPlaysTheVoiceOfTheCharacter)
{
    for (int character : {0, 1})
    {
        Silence();
        ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(character));
        ovCutSceneInterfaceUtil::TrainingSuccessWrapper();
        EXPECT_EQ(Voices(), std::vector<int>{character == 1 ? 310 : 309}) << character;
    }
}

TEST_F(ovCutSceneInterfaceUtilTest, EndLevelRecordsReasonTwoAndEndsTheGame)
{
    ovCutSceneInterfaceUtil::EndLevelWrapper();
    EXPECT_EQ(ovTransientOptions::GetSubLevelFinishReason(), ovSubLevelFinishReason_Ended);
    EXPECT_EQ(m_game->GetExecuteState(), ovExecutor::ExecuteState_Ended);
}

TEST_F(ovCutSceneInterfaceUtilTest, WeaponCommandsWithoutAPlayerDoNothing)
{
    ovCutSceneInterfaceUtil::WeaponUpgradeWrapper();
    ovCutSceneInterfaceUtil::LockWeaponWrapper();
    // Nothing has played before this in the test, so an empty list shows that neither wrapper
    // started a voice.
    EXPECT_TRUE(Voices().empty());
}

TEST_F(ovCutSceneInterfaceUtilTest, AScreenFlashEndingBeforeItsStartHasNoFall)
{
    // Without the archive nothing happens.
    ovCutSceneInterfaceUtil::ScreenFlashWrapper(mlVector4D(1.0f, 0.0f, 0.0f, 1.0f), 0.5f, 1.5f);
    // Declared ahead of Startup, so it is destroyed after the Shutdown at the end of the test.
    utTest::NoiseTableGuard noise;
    utNoise::Startup([] { return 0u; });
    {
        // The inner scope destroys the archive before the noise is shut down. The flash pointer
        // belongs to the archive and must not be used beyond this block.
        ovAfterImageArchive archive;
        ovPickupScreenFlash* flash = ovAfterImageArchive_FindEffect<ovPickupScreenFlash>();
        ASSERT_NE(flash, nullptr);
        const struct
        {
            // The rise is the start time and the fall is end minus start, held at 0: 0.5 to 1.5
            // gives 1, and 1.5 to 0.5 would give -1 but gives 0.
            float start, end, fall;
        } cases[] = {{0.5f, 1.5f, 1.0f}, {1.0f, 1.0f, 0.0f}, {1.5f, 0.5f, 0.0f}};
        for (const auto& c : cases)
        {
            ovCutSceneInterfaceUtil::ScreenFlashWrapper(mlVector4D(1.0f, 0.0f, 0.0f, 1.0f), c.start, c.end);
            EXPECT_EQ(flash->GetRise(), c.start);
            EXPECT_EQ(flash->GetFall(), c.fall) << c.start << " to " << c.end;
        }
    }
    utNoise::Shutdown();
}

} // namespace
