/*
 * Checks the life of ovSoundSystem3: Startup brings up the audio device and the language's
 * archive, PostStartup adds the sound list and the players, and Shutdown releases it all. In
 * between, each Loop runs an update that watches the loading batch, raises the effect's return
 * level in steps, moves a queued batch request forward and places the microphones. The host driver
 * traces the commands it gets, and the tests clear that trace before the step they count.
 * Language, game context, event system and the sound switch are read at the start, so they have to
 * be set before it.
 */
#include "tests/game/sound/OV_SoundFixture.h"
#include "tests/game/support/OV_OneViewGame.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_Event.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_MusicManager.h"
#include "game/sound/OV_SoundManager.h"

#include "sound/CT3_MicrophoneNode.h"
#include "sound/CT3_ToneLibrary.h"

#include "render/scene/SP_SceneNode.h"

#include "platform/host/HOST_Clock.h"

#include "support/ML_Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class ovSoundSystem3Test : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        // The system is not started here. Each test does that itself, once language, context or
        // sound switch are as it needs them.
        Fixture::SetUp();
        WriteText({{"Pea_Fire", {"pea"}}});
    }

    ctAudioDevice_PlayStation2& Device()
    {
        // Holds only between Startup and Shutdown with sound on; otherwise GetAudioDevice returns
        // null.
        return *static_cast<ctAudioDevice_PlayStation2*>(ovSoundSystem3::GetAudioDevice());
    }

    static std::vector<float> ReturnLevels()
    {
        // Collects the levels of all frame batches since the last ClearTrace, oldest first.
        std::vector<float> out;
        for (const iopSoundDriver::TraceEntry& entry :
             Entries(ctIopCommand_FrameBatch, ctBatchTag_EffectReturnLevel))
            out.push_back(entry.values[0]);
        return out;
    }
};

bool Near(const mlVector3D& a, const mlVector3D& b)
{
    // The tolerance applies to each axis on its own, not to the distance between the points.
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

} // namespace

TEST_F(ovSoundSystem3Test, SwitchedOffItKeepsOnlyItsBookkeeping)
{
    SetEnabled(false);
    ovSoundSystem3::Startup(60.0f);
    ovSoundSystem3::PostStartup();
    ASSERT_NE(ovSoundSystem3::Instance(), nullptr);
    EXPECT_EQ(ovSoundSystem3::GetAudioDevice(), nullptr);
    EXPECT_EQ(ovSoundSystem3::GetSoundZipArchive(), nullptr);
    EXPECT_EQ(ovSoundSystem3::CreateVoice3D(60), nullptr);
    // With no device to make a microphone the call does nothing, and slot 0 stays empty.
    ovSoundSystem3::CreateMicrophone(nullptr, 0);
    EXPECT_EQ(ovSoundSystem3::GetMicrophone(0), nullptr);
    EXPECT_TRUE(Near(ovSoundSystem3::GetMicrophonePosition(0), mlVector3D(0.0f, 0.0f, 0.0f)));
    mlVector3D where(3.0f, 4.0f, 5.0f);
    // Without a microphone there is no direction to move the sound to, so the position comes back
    // unchanged.
    EXPECT_TRUE(Near(ovSoundSystem3::GetNoPanSoundOffsetPosition(where, 0), where));
    ovSoundSystem3::SetAllDigitalEffectsParameters(0.5f, 0.1f, 0.2f);
    // The wanted level is kept even though no effect exists to receive it.
    EXPECT_EQ(ovSoundSystem3::Instance()->GetTargetReturnLevel(), 0.5f);
    Loop();
    EXPECT_FALSE(ctSystem::GetFastTones());
    // The list is read all the same.
    EXPECT_EQ(ovSoundList::GetToneName(ovSoundList::Pea_Fire), "pea");
    EXPECT_EQ(Sound().TraceCount(), 0);
    ovSoundSystem3::Shutdown();
    EXPECT_EQ(ovSoundSystem3::Instance(), nullptr);
    // Shutdown frees the sound list together with the instance.
    EXPECT_EQ(ovSoundList::s_soundProperties, nullptr);
}

TEST_F(ovSoundSystem3Test, StartsTheLibraryAndOpensTheLanguagesArchive)
{
    // The two English settings, 0 and 1, share one archive; the other four have their own.
    const struct
    {
        int language;
        const char* archive;
    } cases[] = {{0, "sounde.zip"}, {1, "sounde.zip"}, {2, "soundf.zip"},
                 {3, "soundg.zip"}, {4, "soundi.zip"}, {5, "sounds.zip"}};
    for (const auto& c : cases)
    {
        ovTransientOptions::SetLanguage(static_cast<ovLanguageName>(c.language));
        // Each round counts its own messages: one after the start, two after the shutdown.
        Sound().ClearTrace();
        ovSoundSystem3::Startup(50.0f);
        ovSoundSystem3::PostStartup();
        ASSERT_NE(ovSoundSystem3::GetAudioDevice(), nullptr);
        EXPECT_TRUE(ovSoundSystem3::GetAudioDevice()->IsStarted());
        EXPECT_TRUE(ctSystem::IsRunning());
        EXPECT_EQ(ctxUtility::GetFrameRate(), 50.0f);
        std::vector<iopSoundDriver::TraceEntry> proxy = Entries(ctIopCommand_FileProxyString);
        ASSERT_EQ(proxy.size(), 1u) << c.language;
        EXPECT_STREQ(proxy[0].text, c.archive);
        EXPECT_STREQ(Sound().ArchiveName(), c.archive);
        EXPECT_EQ(*ovSoundSystem3::GetSoundZipArchive(), c.archive);
        ovSoundSystem3::Shutdown();
        EXPECT_FALSE(ctSystem::IsRunning());
        EXPECT_EQ(ovSoundSystem3::GetAudioDevice(), nullptr);
        // Shutting down closes the archive by its name.
        proxy = Entries(ctIopCommand_FileProxyString);
        // The trace was not cleared since the start, so the opening message is still the first of
        // the two.
        ASSERT_EQ(proxy.size(), 2u) << c.language;
        EXPECT_STREQ(proxy[1].text, c.archive);
        EXPECT_EQ(proxy[1].integers[0], 1);
    }
    // A language without an archive.
    ovTransientOptions::SetLanguage(static_cast<ovLanguageName>(7));
    Sound().ClearTrace();
    ovSoundSystem3::Startup(60.0f);
    EXPECT_NE(ovSoundSystem3::GetAudioDevice(), nullptr);
    // Language 7 is accepted and simply runs without an archive, whereas 6 is refused further
    // down.
    EXPECT_EQ(ovSoundSystem3::GetSoundZipArchive(), nullptr);
    EXPECT_TRUE(Entries(ctIopCommand_FileProxyString).empty());
    // The players a shutdown expects (the sound list has no folder for this language).
    ovTransientOptions::SetLanguage(ovLanguageName_EnglishUK);
    ovSoundSystem3::PostStartup();
    ovSoundSystem3::Shutdown();

    // gtest tells a null string from an empty one, so this demands a real null.
    EXPECT_STREQ(ovSoundSystem3::ArchiveNameOfLanguage(7), nullptr);
    for (int language : {-1, 6})
        EXPECT_DEATH((hrTest::FatalToStderr(), ovSoundSystem3::ArchiveNameOfLanguage(language)),
                     "ovSoundSystem3::Startup\\(\\) -- Invalid language");
    ovTransientOptions::SetLanguage(static_cast<ovLanguageName>(6));
    EXPECT_DEATH((hrTest::FatalToStderr(), ovSoundSystem3::Startup(60.0f)),
                 "ovSoundSystem3::Startup\\(\\) -- Invalid language");
}

TEST_F(ovSoundSystem3Test, ASecondStartIsFatal)
{
    Start();
    EXPECT_TRUE(ctSystem::GetFastTones());
    // The archive of the first start still exists, and Startup refuses to replace it.
    EXPECT_DEATH((hrTest::FatalToStderr(), ovSoundSystem3::Startup(60.0f)), "sound zip archive not deleted!");
}

TEST_F(ovSoundSystem3Test, ReturnLevelRisesOnceTheBatchHasLoaded)
{
    Start();
    // Without an effect the return level goes nowhere.
    ovSoundSystem3::SetDigitalEffectsReturnLevel(0.75f);
    Loop();
    EXPECT_TRUE(ReturnLevels().empty());
    EXPECT_FALSE(ovSoundSystem3::IsDigitalEffectsCreated());

    ovSoundSystem3::CreateDigitalEffects("hall");
    ASSERT_TRUE(ovSoundSystem3::IsDigitalEffectsCreated());
    // Drops the messages of the start and of the effect's creation, so the counts below cover one
    // call.
    Sound().ClearTrace();
    ovSoundSystem3::SetAllDigitalEffectsParameters(0.5f, 0.25f, 0.4f);
    // Level 0 flushed at once with the delay and the feedback.
    EXPECT_EQ(ReturnLevels(), std::vector<float>{0.0f});
    ASSERT_EQ(Entries(ctIopCommand_SetEffectParameter).size(), 2u);
    EXPECT_EQ(Entries(ctIopCommand_SetEffectParameter)[0].values[0], 0.25f);
    EXPECT_EQ(Entries(ctIopCommand_SetEffectParameter)[1].values[0], 0.4f);

    // A batch of one library, settled.
    ctToneLibrary* library = Device().CreateToneLibrary(0);
    // The library is put on the stack by hand, which gives the update something to wait for
    // without a level file.
    ovSoundList::s_toneLibraryStack[0].library = library;
    ovSoundList::s_numLoadedToneLibs = 1;
    hostClock::Advance(static_cast<uint64_t>(5.0 * ee::c_cpuCyclesPerSecond));
    ovSoundSystem3::WaitForToneLibs();
    // WaitForToneLibs clears the flag even though the clock has already moved far enough; the next
    // update does the check.
    EXPECT_FALSE(ovSoundSystem3::IsToneLibBatchLoaded());
    Sound().ClearTrace();
    // This update finds the library loaded and starts the ramp. Its levels come with the updates
    // that follow.
    Loop();
    EXPECT_TRUE(ovSoundSystem3::IsToneLibBatchLoaded());
    EXPECT_TRUE(ovSoundSystem3::Instance()->IsRamping());
    // From 0 to 0.5 in steps of 0.02 takes 25 updates.
    for (int i = 0; i < 25; ++i)
        Loop();
    Loop(); // the last level leaves with this frame's batch
    std::vector<float> levels = ReturnLevels();
    ASSERT_EQ(levels.size(), 25u);
    // The first level is one step, 0.02; after 24 steps it is about 0.48, still below the target.
    EXPECT_NEAR(levels[0], 0.02f, 1e-6f);
    EXPECT_LT(levels[23], 0.5f);
    // Compared exactly: the last step lands on the target itself and not on a sum with rounding
    // errors.
    EXPECT_EQ(levels[24], 0.5f);
    EXPECT_FALSE(ovSoundSystem3::Instance()->IsRamping());
    // The count was raised by hand, so it is put back by hand before the shutdown.
    ovSoundList::s_numLoadedToneLibs = 0;
}

TEST_F(ovSoundSystem3Test, AQueuedBatchIsLoadedOneUpdateAfterTheCurrentOne)
{
    Start();
    ovSoundSystem3::WaitForToneLibs();
    // The batch is still marked as loading, so the request stays in the queue.
    ovSoundSystem3::QueueLoadNextBatch();
    EXPECT_TRUE(ovSoundSystem3::Instance()->IsNextBatchQueued());
    // With no library on the stack the batch counts as loaded at once.
    Loop();
    EXPECT_TRUE(ovSoundSystem3::IsToneLibBatchLoaded());
    EXPECT_FALSE(ovSoundSystem3::Instance()->IsNextBatchQueued());
    EXPECT_TRUE(ovSoundSystem3::Instance()->IsLoadNextBatchNow());
    // No effect and no return level were set up, so a finished batch has nothing to raise.
    EXPECT_FALSE(ovSoundSystem3::Instance()->IsRamping());
    Loop();
    // The second update uses the request up, so it cannot fire again in a later frame.
    EXPECT_FALSE(ovSoundSystem3::Instance()->IsLoadNextBatchNow());
}

TEST_F(ovSoundSystem3Test, MicrophonesAreMadeMovedAndDestroyed)
{
    Start();
    spSceneNode root;
    spSceneNode carrier;
    carrier.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    // The carrier hangs below the root, so one update of the root brings the carrier and its
    // microphone to their world positions.
    carrier.SetParent(&root);
    ovSoundSystem3::CreateMicrophone(&carrier, 0);
    ctxMicrophoneNode* microphone = ovSoundSystem3::GetMicrophone(0);
    ASSERT_NE(microphone, nullptr);
    EXPECT_EQ(microphone->GetParent(), &carrier);
    EXPECT_EQ(microphone->GetAttributes() & 0x3u, 0u);
    EXPECT_EQ(Device().GetMicrophoneCount(), 1);
    root.Update();
    // The microphone has no offset of its own yet, so it stands where its carrier is.
    EXPECT_TRUE(Near(ovSoundSystem3::GetMicrophonePosition(0), mlVector3D(1.0f, 2.0f, 3.0f)));

    spSceneNode other;
    other.SetPosition(mlVector3D(-4.0f, 0.0f, 0.0f));
    other.SetParent(&root);
    ovSoundSystem3::PositionMicrophone(&other, mlVector3D(0.0f, 0.0f, 5.0f), false, 0);
    EXPECT_EQ(microphone->GetParent(), &other);
    root.Update();
    // PositionMicrophone moved it to the new parent with a local offset: (-4, 0, 0) + (0, 0, 5) =
    // (-4, 0, 5).
    EXPECT_TRUE(Near(ovSoundSystem3::GetMicrophonePosition(0), mlVector3D(-4.0f, 0.0f, 5.0f)));

    // A microphone without a parent sits at the origin.
    ovSoundSystem3::CreateMicrophone(nullptr, 1);
    // Outside the scene tree the root's update does not reach it, so it is updated directly.
    ovSoundSystem3::GetMicrophone(1)->Update();
    EXPECT_TRUE(Near(ovSoundSystem3::GetMicrophonePosition(1), mlVector3D(0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Device().GetMicrophoneCount(), 2);

    ovSoundSystem3::DestroyMicrophone(0);
    EXPECT_EQ(ovSoundSystem3::GetMicrophone(0), nullptr);
    // Destroying a microphone also takes it out of its parent's list of children.
    EXPECT_EQ(other.GetFirstChild(), nullptr);
    EXPECT_EQ(Device().GetMicrophoneCount(), 1);
    // Slot 0 is already empty; destroying it again changes nothing. An index past the two slots is
    // fatal instead.
    ovSoundSystem3::DestroyMicrophone(0);
    ovSoundSystem3::DestroyMicrophone(1);
    EXPECT_EQ(Device().GetMicrophoneCount(), 0);
    EXPECT_DEATH((hrTest::FatalToStderr(), ovSoundSystem3::DestroyMicrophone(2)), "microphone index 2");
}

TEST_F(ovSoundSystem3Test, NoPanPointLiesAheadOfTheMicrophone)
{
    Start();
    spSceneNode carrier;
    carrier.SetPosition(mlVector3D(10.0f, 0.0f, 0.0f));
    // A quarter turn around z points the carrier's x axis along the world's y. Unturned, the
    // expected point would be (15, 0, 0) and not (10, 5, 0).
    carrier.SetOrientation(mlQuaternion(mlAxis_Z, 0.5f * 3.14159265f));
    ovSoundSystem3::CreateMicrophone(&carrier, 0);
    // 5 units from the microphone, ahead of it on its x axis (the world's y axis).
    mlVector3D point = ovSoundSystem3::GetNoPanSoundOffsetPosition(mlVector3D(10.0f, 0.0f, 5.0f), 0);
    // (The rotation is built with the fast sine and cosine.)
    EXPECT_NEAR(point.x, 10.0f, 0.01f);
    EXPECT_NEAR(point.y, 5.0f, 0.01f);
    EXPECT_NEAR(point.z, 0.0f, 0.01f);
    // An empty slot answers with the position.
    mlVector3D where(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(Near(ovSoundSystem3::GetNoPanSoundOffsetPosition(where, 1), where));
    // The carrier is a local of this test and is gone before the fixture's teardown, so its
    // microphone is removed first.
    ovSoundSystem3::DestroyMicrophone(0);
}

TEST_F(ovSoundSystem3Test, StereoAndVoicesGoToTheDevice)
{
    Start();
    ovSoundSystem3::SetStereo(false);
    EXPECT_TRUE(Sound().IsMono());
    ovSoundSystem3::SetStereo(true);
    EXPECT_FALSE(Sound().IsMono());
    // Counted after the start and compared as a difference, so voices the system made for itself
    // do not matter.
    int voices = Device().GetVoiceCount();
    ctVoice3D* voice = ovSoundSystem3::CreateVoice3D(60);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(Device().GetVoiceCount(), voices + 1);
    ovSoundSystem3::DeleteVoice3D(voice);
    EXPECT_EQ(Device().GetVoiceCount(), voices);
}

TEST_F(ovSoundSystem3Test, AppliedOptionsSetStereoAndTheThreeMasterVolumes)
{
    Start();
    ovOptions::ResetToInitialValues();
    // Set after the reset and before ovOptions::Startup, so that the mono setting is in the
    // options when they are applied.
    m_config->m_monoSounds = true;
    ovOptions::Startup();
    ovOptions::ApplyAllOptions();
    EXPECT_TRUE(Sound().IsMono());
    // The three expected volumes differ, so a value sent to the wrong master would show.
    EXPECT_FLOAT_EQ(ovSoundNode::GetMasterSfxVolume(), 0.7f);
    EXPECT_FLOAT_EQ(ovSoundNode::GetMasterDialogueVolume(), 0.9f);
    EXPECT_FLOAT_EQ(ovMusicManager::GetMusicVolume(), 0.3f);
    // Options read from a save say stereo: applying them switches it back.
    ovOptions::ResetToInitialValues();
    ovOptions::ApplyAllOptions();
    EXPECT_FALSE(Sound().IsMono());
    ovOptions::ResetToInitialValues();
    // The music volume is static and would otherwise stay at 0.3 for the tests that follow.
    ovMusicManager::SetMusicVolume(0.0f);
}

TEST_F(ovSoundSystem3Test, InGameItWaitsOnTheBatchEvents)
{
    // The handlers register their waits during the start, so the event system has to run before
    // it.
    ovEvent::Startup();
    int freeWaits = ovEvent::FreeWaitCount();
    // The context is looked at during the start as well; out of the game the cue handler is not
    // made.
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    Start();
    // The batch events and the one-shot player's door and lift cues.
    EXPECT_EQ(ovEvent::FreeWaitCount(),
              freeWaits - ovSoundSystem3::c_batchEventCount - ovSoundCueEventHandler::c_eventCount);
    ovEvent::TriggerEvent("MechDeadEvent", nullptr);
    ovSoundSystem3::Shutdown();
    // Shutdown gives back each wait it took. It comes before ovEvent::Shutdown, while the pool
    // still exists.
    EXPECT_EQ(ovEvent::FreeWaitCount(), freeWaits);
    ovEvent::Shutdown();
}

TEST_F(ovSoundSystem3Test, ShutdownReleasesWhatTheDeviceMade)
{
    Start();
    ovSoundSystem3::CreateDigitalEffects("hall");
    spSceneNode carrier;
    ovSoundSystem3::CreateMicrophone(&carrier, 0);
    ovSoundSystem3::CreateMicrophone(nullptr, 1);
    // Neither the effect nor the microphones are destroyed by hand, so releasing them is left to
    // Shutdown.
    ovSoundSystem3::Shutdown();
    EXPECT_EQ(carrier.GetFirstChild(), nullptr);
    // The next run starts with neither.
    Start();
    EXPECT_FALSE(ovSoundSystem3::IsDigitalEffectsCreated());
    EXPECT_EQ(ovSoundSystem3::GetMicrophone(0), nullptr);
    EXPECT_EQ(ovSoundSystem3::GetMicrophone(1), nullptr);
    ovSoundSystem3::CreateDigitalEffects("room");
    EXPECT_TRUE(ovSoundSystem3::IsDigitalEffectsCreated());
    // The trace still holds the selection of hall from the first run, so the newest entry is the
    // one to look at.
    EXPECT_STREQ(Entries(ctIopCommand_SelectEffect).back().text, "room");
}

TEST_F(ovSoundSystem3Test, InGameTheMicrophonesSitAsFarAlongTheirParentsAxisAsThePlayerIsFromTheCamera)
{
    // Started once around all cases, because each in-game start below registers waits with it.
    ovEvent::Startup();
    const float quarterTurn = 0.5f * 3.14159265f;
    const mlVector3D offset(0.0f, 0.0f, 0.5f);
    const mlVector3D nowhere(0.0f, 0.0f, 0.0f);
    // The player's distance is used only in game, not following the camera, with both a game and a
    // player present; the other cases each drop one condition and keep the plain offset. The
    // player's height is raised by 2 first: (18, 24, 0) is 30 from the origin. In the turned case
    // (4, 6, 3) - (1, 2, 3) = (3, 4, 0) has length 5, which leads to (1, 2 + 5, 3).
    const struct Case
    {
        const char* name;
        bool inGame;
        bool followCamera;
        bool game;
        bool player;
        mlVector3D cameraAt;
        float cameraYaw;
        mlVector3D playerAt;
        mlVector3D microphone0; // world positions after the update
        mlVector3D microphone1;
    } cases[] = {
        // 30 units from the camera once raised, off its axis: the microphone goes 30 along the axis.
        {"ahead", true, false, true, true, {0.0f, 0.0f, 0.0f}, 0.0f, {18.0f, 24.0f, -2.0f}, {30.0f, 0.0f, 0.0f},
         {30.0f, 0.0f, 0.0f}},
        // A turned camera: its x axis is the world's y; the parentless microphone takes the same offset.
        {"turned camera", true, false, true, true, {1.0f, 2.0f, 3.0f}, quarterTurn, {4.0f, 6.0f, 1.0f},
         {1.0f, 7.0f, 3.0f}, {5.0f, 0.0f, 0.0f}},
        {"following the camera", true, true, true, true, {1.0f, 2.0f, 3.0f}, 0.0f, {4.0f, 6.0f, 1.0f},
         {1.0f, 2.0f, 3.5f}, nowhere},
        {"front end", false, false, true, true, {1.0f, 2.0f, 3.0f}, 0.0f, {4.0f, 6.0f, 1.0f}, {1.0f, 2.0f, 3.5f},
         nowhere},
        {"no player", true, false, true, false, {1.0f, 2.0f, 3.0f}, 0.0f, {4.0f, 6.0f, 1.0f}, {1.0f, 2.0f, 3.5f},
         nowhere},
        {"no game", true, false, false, true, {1.0f, 2.0f, 3.0f}, 0.0f, {4.0f, 6.0f, 1.0f}, offset, nowhere},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The context changes from case to case, so each case has a start and a shutdown of its
        // own.
        ovTransientOptions::SetGameContext(c.inGame ? ovGameContext_InGame : ovGameContext_None);
        Start();
        std::unique_ptr<ovTest::OneViewGame> game;
        spSceneNode stand; // the microphone's parent when there is no game
        spSceneNode* parent = &stand;
        if (c.game)
        {
            game = std::make_unique<ovTest::OneViewGame>();
            game->Camera().SetPosition(c.cameraAt);
            game->Camera().SetOrientation(mlQuaternion(mlAxis_Z, c.cameraYaw));
            parent = &game->Camera();
        }
        ovTest::RecordingCreature player;
        player.PlaceAt(c.playerAt);
        // The creature exists in every case; only its registration makes it a player for the sound
        // system.
        if (c.player)
            ovPlayerManager::GetInstance()->RegisterPlayer(player);
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
        // Made without a parent, the microphone gets its parent, its offset and the follow flag
        // here.
        ovSoundSystem3::PositionMicrophone(parent, offset, c.followCamera, 0);
        ovSoundSystem3::CreateMicrophone(nullptr, 1);
        // A single update is enough to place both microphones.
        Loop();
        for (int index = 0; index < 2; ++index)
        {
            // Each one is updated directly, as no scene root is updated in this test.
            ovSoundSystem3::GetMicrophone(index)->Update();
            const mlVector3D at = ovSoundSystem3::GetMicrophonePosition(index);
            const mlVector3D& expected = index == 0 ? c.microphone0 : c.microphone1;
            // (Rotations are built with the fast sine and cosine.)
            EXPECT_NEAR(at.x, expected.x, 0.01f) << index;
            EXPECT_NEAR(at.y, expected.y, 0.01f) << index;
            EXPECT_NEAR(at.z, expected.z, 0.01f) << index;
        }
        // Placed or not, the microphone is turned as its parent is.
        EXPECT_NEAR(ovSoundSystem3::GetMicrophone(0)->GetOrientation().w, 1.0f, 1e-6f);
        // The sound system goes first, while the parent of the microphone and the registered
        // player are still alive.
        ovSoundSystem3::Shutdown();
        ovPlayerManager::Shutdown();
    }
    ovEvent::Shutdown();
}
