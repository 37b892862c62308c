// The cut-scene system: the level's cut-scene list and scripts, the command groups, the key that lets
// scripts run, the sub-scene, and the events (the listener moves to the first view's camera for a
// cut-scene and back to the player after it, and dialogue is boosted meanwhile).

#include "game/cutscene/system/OV_CutSceneSystem.h"

#include "tests/game/cutscene/OV_CutSceneLevelFixture.h"
#include "tests/game/sound/OV_SoundFixture.h"
#include "tests/game/support/OV_OneViewGame.h"

#include "game/core/OV_Event.h"
#include "game/core/OV_View.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_SubScene.h"
#include "game/sound/OV_SoundZone.h"

#include "shell/SH_GameConfig.h"

#include "sound/CT3_MicrophoneNode.h"

#include <gtest/gtest.h>

namespace
{

// Drives the static ovCutSceneSystem through two fixtures. The first sets it over a one-view game
// with real sound and events, and triggers the start and over events to see the microphone, camera
// and dialogue volume change and return. The second sets it over the test level, where a test
// writes a list and scripts into the sub-level's folder, calls Startup, looks at what was loaded
// or registered, and calls Shutdown. Because the system is static, whatever a test changes in it
// or in the game's settings has to be put back before the next one.
class ovCutSceneSystemTest : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        WriteText({{"Pea_Fire", {"pea"}}});
        ovEvent::Startup();
        Start();
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(1);
        m_game = std::make_unique<ovTest::OneViewGame>();
        // Microphone 0 has to exist before the events fire, as the test follows its parent through
        // the cut-scene. It starts with no parent.
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
    }
    void TearDown() override
    {
        // The system goes down first, while the sound, the game and the events it works with are
        // still up.
        ovCutSceneSystem::Shutdown();
        // The flag is static, so it is cleared for the tests that follow.
        ovCutSceneSystem::SetCutScenesDisabled(false);
        ovSoundSystem3::Shutdown();
        m_game.reset();
        ovTransientOptions::SetGameContext(ovGameContext_None);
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
    // Startup takes two event waits. The same count is read again after Shutdown, which must give
    // both back.
    EXPECT_EQ(ovEvent::FreeWaitCount(), freeWaits - 2);
    ovSoundZoneManager& zones = *ovSoundZoneManager::Instance();
    ovSoundNode::SetMasterDialogueVolume(0.5f);

    ovEvent::TriggerEvent(ovEvent::CutSceneStartEvent, nullptr);
    EXPECT_TRUE(ovCutSceneSystem::CutSceneActive());
    EXPECT_EQ(ovSoundSystem3::GetMicrophone(0)->GetParent(), &m_game->Camera());
    EXPECT_TRUE(ovSoundSystem3::IsMicrophoneFollowingCamera());
    EXPECT_FALSE(zones.IsPlayerPositionUsedAsMicrophone());
    // The boost is a factor of 1.1: 0.5 becomes 0.55.
    EXPECT_FLOAT_EQ(ovSoundNode::GetMasterDialogueVolume(), 0.55f);

    // A camera statement took the view; the end gives it back to the player's camera.
    ovView& view = *m_game->GetView(0);
    // Stands in for a script's camera statement. It leaves the view with no camera script type, so
    // the return to ThirdPerson below can only come from the over event.
    view.SetCutSceneCamera(ovCutSceneCameraScript::BehaviourType_Hold);
    EXPECT_EQ(view.GetCameraScriptType(), ovView::CameraScriptType_None);
    ovEvent::TriggerEvent(ovEvent::CutSceneOverRestartGame, nullptr);
    EXPECT_EQ(view.GetCameraScriptType(), ovView::CameraScriptType_ThirdPerson);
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
    // The end of a cut-scene divides by 1.1 instead of restoring a saved volume. From 0.55 that
    // gives 0.5 again, but 1.0 was clamped on the way up, so it comes back as about 0.909.
    EXPECT_FLOAT_EQ(ovSoundNode::GetMasterDialogueVolume(), 1.0f / 1.1f);

    // Down, it hears nothing more; a restart begins outside a cut-scene.
    ovCutSceneSystem::Shutdown();
    EXPECT_EQ(ovEvent::FreeWaitCount(), freeWaits);
    ovEvent::TriggerEvent(ovEvent::CutSceneStartEvent, nullptr);
    EXPECT_FALSE(ovCutSceneSystem::CutSceneActive());
    // Set by hand while the system is down, so that Startup has a leftover flag to clear.
    ovCutSceneSystem::SetCutSceneActive(true);
    ovCutSceneSystem::Startup();
    EXPECT_FALSE(ovCutSceneSystem::CutSceneActive());
}

namespace
{

// The smallest script the tests need: one actor, so an actor count of 1 shows that a file was
// really parsed and not just listed.
constexpr char c_camScript[] = "actor Cam Camera\n";

// Counts its callbacks whatever the event and data. The test that uses it sets the count to 0
// before each pass.
class CountedEvent : public ovEventHandler
{
public:
    void CallBack(const char*, void*) override { ++m_calls; }
    int m_calls = 0;
};

// The system over the test level's game: a sub-level's folder holding a cut-scene list and scripts.
class ovCutSceneSystemLevelTest : public ovTest::CutSceneLevel
{
protected:
    void SetUp() override
    {
        CutSceneLevel::SetUp();
        ovMetaGameTransientData::Startup();
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(1);
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
        // Read after the sub-level is set to 1, so the files a test writes land in the folder that
        // Startup will look in.
        ovMetaGameTransientData::GetSubLevelDirectoryName(m_directory);
    }
    void TearDown() override
    {
        ovCutSceneSystem::Shutdown();
        ovMetaGameTransientData::SetSubLevel(0);
        ovMetaGameTransientData::Shutdown();
        ovTransientOptions::SetGameContext(ovGameContext_None);
        CutSceneLevel::TearDown();
    }
    void WriteLevelFile(const std::string& name, const std::string& text)
    {
        // The folder and the file name are joined with nothing between them, so m_directory must
        // bring its own separator.
        Write("host/" + std::string(m_directory.c_str()) + name, text);
    }
    // The loaded scripts' names, each after the folder.
    std::string Loaded() const
    {
        std::string names;
        for (int i = 0; i < ovCutSceneSystem::GetNumScripts(); ++i)
            names +=
                std::string(ovCutSceneSystem::GetScript(i)->GetName().c_str()).substr(m_directory.size()) +
                " ";
        return names;
    }
    // Compiles the text and stores the result, which gives a test the bytes of a binary script
    // without keeping such a file beside the tests.
    static std::string StoredScript(const char* source)
    {
        ovCutSceneScript script;
        script.LoadSource(source);
        return Store(script, true);
    }

    kswString m_directory;
};

} // namespace

TEST_F(ovCutSceneSystemLevelTest, TheListLoadsTheCommonScriptsAndThoseOfTheCharacter)
{
    struct Case
    {
        const char* list;
        ovMetaGameCharacter character;
        const char* loaded;
    };
    // The common group loads first wherever it stands, then the character's groups in list order:
    // with Quin c.cs, Common a.cs and Quin b.cs the result is a, c, b. A group named for neither
    // is skipped, and a group may be empty or appear twice. Without a version line the list is a
    // count followed by that many names, loaded in order for any character.
    const Case cases[] = {
        {"Version: 2\n~Common\n{\n\ta.cs\n\tb.cs\n}\n~Wyck\n{\n\tc.cs\n}\n", ovMetaGameCharacter_Wyck,
         "a.cs b.cs c.cs "},
        {"Version: 2\n~Common\n{\n\ta.cs\n\tb.cs\n}\n~Wyck\n{\n\tc.cs\n}\n", ovMetaGameCharacter_Quin,
         "a.cs b.cs "},
        {"Version: 2\n~Quin\n{\n\tc.cs\n}\n~Common\n{\n\ta.cs\n}\n~Quin\n{\n\tb.cs\n}\n",
         ovMetaGameCharacter_Quin, "a.cs c.cs b.cs "},
        {"Version: 2\n~Other\n{\n\tc.cs\n}\n~Common\n{\n}\n~Common\n{\n\tb.cs\n}\n", ovMetaGameCharacter_Quin,
         "b.cs "},
        {"Version: 2\n~Common\n{\n\ta.cs\n}\n", ovMetaGameCharacter_None, "a.cs "},
        {"{\n\t0\n}\n", ovMetaGameCharacter_Quin, ""},
        {"{\n\t2\n\tb.cs\n\ta.cs\n}\n", ovMetaGameCharacter_Wyck, "b.cs a.cs "},
        // Two dots: the extension is after the last.
        {"Version: 2\n~Common\n{\n\tscene.v2.cs\n}\n", ovMetaGameCharacter_Quin, "scene.v2.cs "},
        // A name leaving the folder or without an extension adds nothing.
        {"Version: 2\n~Common\n{\n\t../a.cs\n\tscript\n\ta.cs\n}\n", ovMetaGameCharacter_Quin, "a.cs "},
    };
    // The same scripts lie in the folder for all the cases, so what a case loads depends on its
    // list and character alone.
    for (const char* name : {"a.cs", "b.cs", "c.cs", "scene.v2.cs"})
        WriteLevelFile(name, c_camScript);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.list);
        // The list and the character must be in place before Startup, which reads them. The
        // Shutdown at the end of the pass matters too, because Startup on a system already up
        // loads nothing new.
        WriteLevelFile(ovCutSceneSystem::c_textConfigName, c.list);
        ovMetaGameTransientData::SetCharacter(0, c.character);
        // Empties the log so that a failure prints this case's messages alone.
        ClearLog();
        ovCutSceneSystem::Startup();
        EXPECT_EQ(Loaded(), c.loaded);
        EXPECT_FALSE(ovCutSceneSystem::m_compileErrorFound) << Log();
        for (int i = 0; i < ovCutSceneSystem::GetNumScripts(); ++i)
            EXPECT_EQ(ovCutSceneSystem::GetScript(i)->GetNumActors(), 1);
        ovCutSceneSystem::Shutdown();
        EXPECT_EQ(ovCutSceneSystem::GetNumScripts(), 0);
        EXPECT_TRUE(ovCutSceneSystem::m_messages.empty());
    }
}

TEST_F(ovCutSceneSystemLevelTest, ExtensionsChooseTheFormAndBadNamesAreLogged)
{
    // "CS" is no source extension: the file is read as a binary script.
    WriteLevelFile("bin.CS", StoredScript(c_camScript));
    WriteLevelFile("text.cs", c_camScript);
    WriteLevelFile(ovCutSceneSystem::c_textConfigName,
                   "Version: 2\n~Common\n{\n\tbin.CS\n\tnodot\n\t/etc/passwd.cs\n\ttext.cs\n}\n");
    ClearLog();
    ovCutSceneSystem::Startup();
    // A bad name is passed over and does not end the list: text.cs stands after both of them and
    // still loads.
    EXPECT_EQ(Loaded(), "bin.CS text.cs ");
    // One actor here means the stored bytes were read back as a script, not parsed as text.
    EXPECT_EQ(ovCutSceneSystem::GetScript(0)->GetNumActors(), 1) << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("Invalid script extension for filename:\n\"nodot\"\n"), std::string::npos) << log;
    EXPECT_NE(log.find("leaves the level's folder:\n\"/etc/passwd.cs\"\n"), std::string::npos) << log;

    // A shared actor name finds the first script's actor.
    EXPECT_EQ(ovCutSceneSystem::GetActor("Cam"), ovCutSceneSystem::GetScript(0)->GetNamedActor("Cam"));
    // Actor names are matched by case, so "cam" does not find "Cam".
    EXPECT_EQ(ovCutSceneSystem::GetActor("cam"), nullptr);
    EXPECT_FALSE(ovCutSceneSystem::HasCreature(nullptr));
}

TEST_F(ovCutSceneSystemLevelTest, NoListLoadsNothingAndEveryStartupRegistersTheNineGroups)
{
    ovCutSceneSystem::Startup();
    EXPECT_EQ(ovCutSceneSystem::GetNumScripts(), 0);
    EXPECT_TRUE(ovCutSceneSystem::m_messages.empty());
    EXPECT_TRUE(ovCutSceneSystem::CutScenesDisabled());
    // Startup points the statements' static camera script at the one owned by the view, so that
    // pointer is good only while this view lives.
    EXPECT_EQ(ovCutSceneStatementBase::m_cameraScript, m_game->View().GetCutSceneScript());

    const char* const groups[] = {"SmokeEffect",    "SuckEffect",   "SparkEffect",
                                  "GloopEffect",    "Explosions",   "CreatureSystem",
                                  "DifficultyData", "PlayerWeapon", "Misc"};
    // Runs parallel to the groups above: 6 for SmokeEffect, 4 for Misc. A function added to a
    // group changes its number here and the total of 27 below.
    const int counts[] = {6, 2, 6, 1, 4, 1, 1, 2, 4};
    std::vector<ovCutSceneInterface*> first;
    int functions = 0;
    for (size_t i = 0; i < std::size(groups); ++i)
    {
        ovCutSceneInterface* group = ovCutSceneInterfaceManager::GetInterface(groups[i]);
        ASSERT_NE(group, nullptr) << groups[i];
        EXPECT_EQ(group->GetCount(), counts[i]) << groups[i];
        for (int j = 0; j < group->GetCount(); ++j)
        {
            EXPECT_TRUE(group->GetPausable(j));
            // ScreenFlash is the one function with a duration among its arguments, at index 2; the
            // others report -1.
            EXPECT_EQ(group->GetEntry(j)->GetDurationIndex(),
                      group->GetEntry(j)->GetName() == "ScreenFlash" ? 2 : -1);
        }
        functions += group->GetCount();
        first.push_back(group);
    }
    EXPECT_EQ(functions, 27);
    // Each group takes one interface from a fixed pool, nine for each Startup.
    EXPECT_EQ(ovCutSceneInterfaceManager::GetFreeCount(), ovCutSceneInterfaceManager::c_poolSize - 9);

    // Up already: nothing reloads, the groups come again and lookups find the first.
    ovCutSceneSystem::Startup();
    EXPECT_EQ(ovCutSceneInterfaceManager::GetFreeCount(), ovCutSceneInterfaceManager::c_poolSize - 18);
    for (size_t i = 0; i < std::size(groups); ++i)
        EXPECT_EQ(ovCutSceneInterfaceManager::GetInterface(groups[i]), first[i]);

    // A spent pool skips the groups left, logged.
    for (int i = 0; i < 5; ++i)
        ovCutSceneSystem::Startup();
    EXPECT_EQ(ovCutSceneInterfaceManager::GetFreeCount(), 0);
    EXPECT_NE(Log().find("No interface left for the command group \"Misc\""), std::string::npos) << Log();

    ovCutSceneSystem::Shutdown();
    EXPECT_EQ(ovCutSceneSystem::GetSubScene(), nullptr);
    EXPECT_FALSE(ovCutSceneInterfaceManager::IsStarted());
}

TEST_F(ovCutSceneSystemLevelTest, OnlyTheGameKeyLetsTheScriptsRun)
{
    WriteLevelFile("run.cs", "event Ran\nthread Go\n{\ntriggerEvent Ran\n}\n");
    WriteLevelFile(ovCutSceneSystem::c_textConfigName, "Version: 2\n~Common\n{\n\trun.cs\n}\n");
    ASSERT_NE(shGameConfig::s_instance, nullptr);
    ovEvent::RegisterEvent("Ran");
    CountedEvent ran;
    ovEvent::WaitEvent("Ran", &ran);
    for (const bool key : {false, true})
    {
        SCOPED_TRACE(key);
        ran.m_calls = 0;
        // Set ahead of Startup, which turns the key into the disabled flag.
        shGameConfig::s_instance->m_playCutScenes = key;
        ovCutSceneSystem::Startup();
        EXPECT_EQ(ovCutSceneSystem::CutScenesDisabled(), !key);
        // Three updates but one expected call: the thread runs to its end once and does not start
        // over.
        for (int i = 0; i < 3; ++i)
            ovCutSceneSystem::Update(0.5f);
        EXPECT_EQ(ran.m_calls, key ? 1 : 0);
        ovCutSceneSystem::Shutdown();
    }
    // The configuration is shared by the tests, so the key is turned off again.
    shGameConfig::s_instance->m_playCutScenes = false;
    // The event system holds a pointer to the local handler, which has to be withdrawn before the
    // handler goes out of scope.
    ovEvent::UnwaitEvent(&ran);
}

TEST_F(ovCutSceneSystemLevelTest, TheSubSceneIsMadeOnSubLevelZeroOnlyAndDroppedByShutdown)
{
    // SetUp chose sub-level 1, so this first call must make nothing.
    ovCutSceneSystem::InitialiseSubScene();
    EXPECT_EQ(ovCutSceneSystem::GetSubScene(), nullptr);
    ovMetaGameTransientData::SetSubLevel(0);
    ovCutSceneSystem::InitialiseSubScene();
    ovSubScene* subScene = ovCutSceneSystem::GetSubScene();
    ASSERT_NE(subScene, nullptr);
    EXPECT_EQ(subScene->GetWidth(), ovCutSceneSystem::c_subSceneSize);
    EXPECT_EQ(subScene->GetHeight(), ovCutSceneSystem::c_subSceneSize);
    // The three channels add up to 3 when each is 1, which is white.
    EXPECT_EQ(subScene->BackgroundColor().r + subScene->BackgroundColor().g + subScene->BackgroundColor().b,
              3.0f);
    ovCutSceneSystem::Startup();
    // Shutdown drops the sub-scene even though InitialiseSubScene made it, not Startup.
    ovCutSceneSystem::Shutdown();
    EXPECT_EQ(ovCutSceneSystem::GetSubScene(), nullptr);
    // Called with nothing left to delete, which must do no harm.
    ovCutSceneSystem::DeleteSubScene();
}
