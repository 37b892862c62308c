#include "game/shell/SH_GameShell.h"

#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/UT_ExecutionProfiler.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGamePersistentData.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/flows/OV_UIFlowExecutor.h"
#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"

#include "render/extras/textures/SP_BellwetherTextureFormatPS2.h"
#include "render/extras/textures/SP_TextureFormats.h"

#include "support/KSW_Trace.h"
#include "support/UT_RegionAndBroadcast.h"

#include "tests/files/HR_TestFolder.h"

#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// What a scripted in-game run does before it ends.
struct GameRun
{
    ovExecutor::ExecuteState state = ovExecutor::ExecuteState_Ended;
    ovSubLevelFinishReason reason = ovSubLevelFinishReason_Completed;
    // A section of the active page committed before the run ends (as the restart menu does), or null.
    const char* commit = nullptr;
};

// What the meta-game data held when an in-game run was made.
struct GameStart
{
    int32_t players;
    std::vector<int32_t> lives;
    std::string levelDirectory;
};

void CommitSection(const char* name)
{
    shGameConfig& config = *shGameConfig::s_instance;
    shGameConfigPage* page = config.GetPage(config.GetActivePageIndex());
    for (int32_t i = 0; i < page->GetNumberOfSections(); ++i)
    {
        if (std::string(page->GetSectionName(page->GetActiveSectionIndex())) == name)
            break;
        page->NextSection();
    }
    config.CommitToSection();
}

// Logs "<phase>@<game context>" for every phase it runs; each phase ends as its script says, and
// with the ended state once its script is used up.
class RecordingShell : public shGameShellPS2
{
public:
    std::vector<std::string> m_log;
    std::deque<ovExecutor::ExecuteState> m_menu, m_title, m_preGame, m_briefing, m_postGame;
    std::deque<GameRun> m_games;
    ovMetaGameMode m_preGameMode = 1;
    ovMetaGameSubLevel m_preGameSubLevel = 1;
    bool m_archiveOpenDuringPhases = false;
    ovMetaGameSubLevel m_gameSubLevel = ovMetaGameSubLevel_None;
    ovMetaGameCharacter m_gameCharacter = ovMetaGameCharacter_None;
    std::vector<GameStart> m_gameStarts;

protected:
    // An executor that logs its phase and ends in its first frame with the given state.
    class Phase : public ovExecutor
    {
    public:
        Phase(RecordingShell& shell, const char* name, ovExecutor::ExecuteState state, GameRun* run = nullptr)
            : m_shell(shell), m_name(name), m_state(state), m_run(run ? *run : GameRun())
        {
        }
        void Startup() override { m_shell.Log(m_name); }
        void ExecuteSimulations() override
        {
            if (m_state == ExecuteState_Quit)
                ExitExecution();
            else
                EndExecution();
            if (std::string(m_name) == "game")
            {
                if (m_run.commit != nullptr)
                    CommitSection(m_run.commit);
                ovTransientOptions::SetSubLevelFinishReason(m_run.reason);
            }
        }

    private:
        RecordingShell& m_shell;
        const char* m_name;
        ovExecutor::ExecuteState m_state;
        GameRun m_run;
    };

    void Log(const char* name)
    {
        m_log.push_back(std::string(name) + "@" + std::to_string(ovTransientOptions::GetGameContext()));
        if (GetDataArchive() != nullptr && GetDataArchive()->IsArchiveOpen())
            m_archiveOpenDuringPhases = true;
    }

    static ovExecutor::ExecuteState Next(std::deque<ovExecutor::ExecuteState>& script)
    {
        if (script.empty())
            return ovExecutor::ExecuteState_Ended;
        ovExecutor::ExecuteState state = script.front();
        script.pop_front();
        return state;
    }

    ovExecutor* CreateConfigurationMenu() override { return new Phase(*this, "menu", Next(m_menu)); }
    ovExecutor* CreateGame() override
    {
        m_gameSubLevel = ovMetaGameTransientData::GetSubLevel();
        m_gameCharacter = ovMetaGameTransientData::GetCharacter(0);
        GameStart start{ovMetaGameTransientData::GetNumPlayers(), {}, {}};
        for (ovMetaGamePlayer player = 0; player < start.players; ++player)
            start.lives.push_back(ovMetaGameTransientData::GetPlayerLives(player));
        kswString directory;
        ovMetaGameTransientData::GetSubLevelDirectoryName(directory);
        start.levelDirectory = directory.c_str();
        m_gameStarts.push_back(start);
        GameRun run;
        if (!m_games.empty())
        {
            run = m_games.front();
            m_games.pop_front();
        }
        return new Phase(*this, "game", run.state, &run);
    }
    void PlayStartupFilms() override { Log("films"); }
    ovExecutor::ExecuteState RunLanguageFlow() override
    {
        return ovRunExecutor(new Phase(*this, "language", ovExecutor::ExecuteState_Ended));
    }
    ovExecutor::ExecuteState RunTitleFlow() override
    {
        return ovRunExecutor(new Phase(*this, "title", Next(m_title)));
    }
    ovExecutor::ExecuteState RunPreGameFlow() override
    {
        ovMetaGameTransientData::SetMode(m_preGameMode);
        ovMetaGameTransientData::SetSubLevel(m_preGameSubLevel);
        const char* name = ovUIFlowExecutor::GetEndOnceShown() ? "pregame-shown" : "pregame";
        return ovRunExecutor(new Phase(*this, name, Next(m_preGame)));
    }
    ovExecutor::ExecuteState RunBriefingFlow() override
    {
        return ovRunExecutor(new Phase(*this, "briefing", Next(m_briefing)));
    }
    ovExecutor::ExecuteState RunPostGameFlow() override
    {
        return ovRunExecutor(new Phase(*this, "postgame", Next(m_postGame)));
    }
    void ConvertUISystems(OVUISystemDataType sourceType) override
    {
        Log(sourceType == OVUISystemDataType_Text ? "ui-text" : "ui-binary");
    }
};

using Phases = std::vector<std::string>;

class shGameShellTest : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.cardDir, sizeof(settings.cardDir), "%s/cards", m_top.c_str());
        hostSettings::Set(settings);
        m_traceMask = kswGetTraceMask();
        Write("host/region.trg", "~RegionCode\n{\n\t1\n}\n");
        // The game's whole disc: every sub-level's level there.
        for (ovMetaGameSubLevel subLevel = 0; subLevel <= ovMetaGameSubLevel_Final; ++subLevel)
            Write(LevelScene(subLevel), "collision");
        ResetProgramState();
    }

    // The file that makes a sub-level's level present on the disc.
    static std::string LevelScene(ovMetaGameSubLevel subLevel)
    {
        const auto& name = ovMetaGameTransientData::c_ovMetaGameTransientData_LevelName[subLevel];
        return std::string("host/") + name.directory + name.file + ".collisionScene";
    }

    void TearDown() override
    {
        ResetProgramState();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        ovInputManager::SetVibrationOption(nullptr);
        kswSetTraceMask(m_traceMask);
        g_disableBTFNonNativeTextureFormats = false;
        g_enablePSDTextureLoading = g_enableBMPTextureLoading = g_enablePVRTextureLoading = true;
        hrTest::Folder::TearDown();
    }

    static void ResetProgramState()
    {
        ovMetaGamePersistentData::ResetToInitialValues();
        ovOptions::ResetToInitialValues();
        ovTransientOptions::SetGameContext(ovGameContext_None);
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        ovMetaGameTransientData::SetMode(-1);
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
    }

    // The "Common" section of "orv.ini" holding the given lines.
    void Configure(const std::string& lines) { Write("host/orv.ini", "[Common]\n" + lines); }

    // Runs the whole program on the shell; the shell ends stopped and outside every phase.
    bool Run(RecordingShell& shell)
    {
        const bool goOn = shell.ExecuteGame();
        EXPECT_FALSE(shell.IsStarted());
        EXPECT_EQ(ovTransientOptions::GetGameContext(), ovGameContext_None);
        EXPECT_EQ(utExecutionProfiler::GetInstance(), nullptr);
        EXPECT_FALSE(ovMemoryCardManager::IsStarted());
        EXPECT_FALSE(ovMetaGameHighScores::IsStarted());
        EXPECT_FALSE(ovMetaGame::IsStarted());
        return goOn;
    }

    uint32_t m_traceMask = 0;
};

constexpr const char* c_skipAll = "m_skipFMV 1\nm_skipUI 1\nm_skipGame 1\nm_skipPostGame 1\n";

} // namespace

TEST_F(shGameShellTest, WithDefaultsTheMenuFilmsTitleAndPlayCyclesRunInContext)
{
    Configure("");
    RecordingShell shell;
    shell.m_games = {{ovExecutor::ExecuteState_Ended, ovSubLevelFinishReason_Completed},
                     {ovExecutor::ExecuteState_Quit, ovSubLevelFinishReason_None}};
    EXPECT_FALSE(Run(shell));
    // Sub-level 1 opens level 1 and sub-level 2 level 2, so each run is briefed; the opening cinematic
    // is skipped by default.
    EXPECT_EQ(shell.m_log, (Phases{"menu@0", "films@1", "title@4", "pregame@6", "briefing@7", "game@8",
                                   "briefing@7", "game@8"}));
    EXPECT_FALSE(ovMetaGamePersistentData::GetOpeningCinematicWatched());
    EXPECT_EQ(ovMetaGameTransientData::GetSubLevel(), 2);
}

TEST_F(shGameShellTest, ChoosingTheLanguageRunsItsFlowBeforeTheTitleInContextThree)
{
    Configure("m_chooseLanguage 1\nm_skipGame 1\nm_skipPostGame 1\n");
    RecordingShell shell;
    shell.m_preGame = {ovExecutor::ExecuteState_Quit};
    EXPECT_FALSE(Run(shell));
    EXPECT_EQ(shell.m_log, (Phases{"menu@0", "films@1", "language@3", "title@4", "pregame@6"}));
    Configure("m_chooseLanguage 1\nm_skipUI 1\n" + std::string(c_skipAll));
    RecordingShell skipped;
    Run(skipped);
    EXPECT_EQ(skipped.m_log, (Phases{"menu@0"}));
}

TEST_F(shGameShellTest, SkipSwitchesChooseThePhases)
{
    struct Case
    {
        const char* name;
        const char* lines;
        std::deque<ovExecutor::ExecuteState> postGame;
        Phases log;
        bool goOn;
    };
    const Case cases[] = {
        {"everything skipped: no play cycle", c_skipAll, {}, {"menu@0"}, true},
        {"game skipped: every cycle shows the post-game screens",
         "m_skipFMV 1\nm_skipUI 1\nm_skipGame 1\n",
         {ovExecutor::ExecuteState_Ended, ovExecutor::ExecuteState_Quit},
         {"menu@0", "postgame@9", "postgame@9"},
         false},
        {"title skipped alone",
         "m_skipFMV 1\nm_skipTitleScreen 1\nm_skipGame 1\n",
         {ovExecutor::ExecuteState_Quit},
         {"menu@0", "pregame@6", "briefing@7", "postgame@9"},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetProgramState();
        Configure(c.lines);
        RecordingShell shell;
        shell.m_postGame = c.postGame;
        EXPECT_EQ(Run(shell), c.goOn);
        EXPECT_EQ(shell.m_log, c.log);
        // Without the title the opening cinematic counts as watched.
        EXPECT_TRUE(ovMetaGamePersistentData::GetOpeningCinematicWatched());
    }
}

TEST_F(shGameShellTest, SkippingTheUserInterfacePlaysTheConfiguredLevelAtOnce)
{
    Configure("m_skipFMV 1\nm_skipUI 1\n");
    RecordingShell shell;
    shell.m_games = {{ovExecutor::ExecuteState_Ended, ovSubLevelFinishReason_PlayerDied},
                     {ovExecutor::ExecuteState_Ended, ovSubLevelFinishReason_Ended},
                     {ovExecutor::ExecuteState_Quit, ovSubLevelFinishReason_None}};
    EXPECT_FALSE(Run(shell));
    // Finish reasons 1 and 2 end the play cycle; the next cycle starts at once.
    EXPECT_EQ(shell.m_log, (Phases{"menu@0", "game@8", "game@8", "game@8"}));
    EXPECT_EQ(ovMetaGameTransientData::GetSubLevel(), ovMetaGameSubLevel_GameConfig);
}

TEST_F(shGameShellTest, ARestartUnderAnotherSectionPlaysTheNextCycleWithItsPlayersAndLevel)
{
    Write("host/orv.ini", "[Common]\nm_skipFMV 1\nm_skipUI 1\nm_numLives 3\n"
                          "[Two]\nm_multiplayer 1\nm_sceneDirectory levels/two/\nm_defaultScene two\n");
    RecordingShell shell;
    shell.m_games = {{ovExecutor::ExecuteState_Ended, ovSubLevelFinishReason_Ended, "Two"},
                     {ovExecutor::ExecuteState_Quit, ovSubLevelFinishReason_None}};
    EXPECT_FALSE(Run(shell));
    EXPECT_EQ(shell.m_log, (Phases{"menu@0", "game@8", "game@8"}));
    ASSERT_EQ(shell.m_gameStarts.size(), 2u);
    EXPECT_EQ(shell.m_gameStarts[0].players, 1);
    EXPECT_EQ(shell.m_gameStarts[0].levelDirectory, "levels/default");
    EXPECT_EQ(shell.m_gameStarts[1].players, 2);
    EXPECT_EQ(shell.m_gameStarts[1].lives, (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(shell.m_gameStarts[1].levelDirectory, "levels/two/");
}

TEST_F(shGameShellTest, AQuitFromAnyPhaseEndsTheProgramAfterShutdown)
{
    struct Case
    {
        const char* name;
        const char* lines;
        void (*script)(RecordingShell&);
        Phases log;
    };
    const ovExecutor::ExecuteState quit = ovExecutor::ExecuteState_Quit;
    static const Case cases[] = {
        {"menu", "", [](RecordingShell& s) { s.m_menu = {quit}; }, {"menu@0"}},
        {"title", "", [](RecordingShell& s) { s.m_title = {quit}; }, {"menu@0", "films@1", "title@4"}},
        {"opening cinematic",
         "m_skipFMV 1\nm_skipOpeningCinematic 0\n",
         [](RecordingShell& s) {
             s.m_games = {{quit, ovSubLevelFinishReason_None}};
         },
         {"menu@0", "title@4", "game@5"}},
        {"pre-game",
         "m_skipFMV 1\n",
         [](RecordingShell& s) { s.m_preGame = {quit}; },
         {"menu@0", "title@4", "pregame@6"}},
        {"briefing",
         "m_skipFMV 1\n",
         [](RecordingShell& s) { s.m_briefing = {quit}; },
         {"menu@0", "title@4", "pregame@6", "briefing@7"}},
        {"in-game",
         "m_skipFMV 1\nm_skipMissionBriefings 1\n",
         [](RecordingShell& s) {
             s.m_games = {{quit, ovSubLevelFinishReason_None}};
         },
         {"menu@0", "title@4", "pregame@6", "game@8"}},
        {"post-game",
         "m_skipFMV 1\nm_skipGame 1\n",
         [](RecordingShell& s) { s.m_postGame = {quit}; },
         {"menu@0", "title@4", "pregame@6", "briefing@7", "postgame@9"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetProgramState();
        Configure(c.lines);
        RecordingShell shell;
        c.script(shell);
        EXPECT_FALSE(Run(shell));
        EXPECT_EQ(shell.m_log, c.log);
    }
}

TEST_F(shGameShellTest, TheOpeningCinematicIsSubLevelZeroAndIsMarkedWatched)
{
    Configure("m_skipFMV 1\nm_skipUI 1\nm_skipGame 1\nm_skipPostGame 1\nm_skipOpeningCinematic 0\n");
    RecordingShell shell;
    ovMetaGamePersistentData::SetOpeningCinematicWatched(false);
    // The title is skipped, which marks the cinematic watched before it could run.
    EXPECT_TRUE(Run(shell));
    EXPECT_EQ(shell.m_log, (Phases{"menu@0"}));

    ResetProgramState();
    Configure("m_skipFMV 1\nm_skipGame 1\nm_skipOpeningCinematic 0\n");
    RecordingShell watching;
    watching.m_preGame = {ovExecutor::ExecuteState_Quit};
    EXPECT_FALSE(Run(watching));
    EXPECT_EQ(watching.m_log, (Phases{"menu@0", "title@4", "game@5", "pregame@6"}));
    EXPECT_TRUE(ovMetaGamePersistentData::GetOpeningCinematicWatched());
    EXPECT_EQ(watching.m_gameSubLevel, 0);
    EXPECT_EQ(watching.m_gameCharacter, ovMetaGameCharacter_Quin);
}

TEST_F(shGameShellTest, CompletedSubLevelsAddStatisticsAndTheLastOneEndsTheLoop)
{
    Configure("m_skipFMV 1\n");
    RecordingShell shell;
    shell.m_preGameSubLevel = 27;
    shell.m_preGame = {ovExecutor::ExecuteState_Ended, ovExecutor::ExecuteState_Quit};
    shell.m_games = {{ovExecutor::ExecuteState_Ended, ovSubLevelFinishReason_Completed},
                     {ovExecutor::ExecuteState_Ended, ovSubLevelFinishReason_Completed}};
    EXPECT_FALSE(Run(shell));
    // 28 opens level 12 but is not below 28, so it is not briefed; after 28 comes 29, which ends the
    // loop, and the next cycle's pre-game quits.
    EXPECT_EQ(shell.m_log, (Phases{"menu@0", "title@4", "pregame@6", "game@8", "game@8", "pregame@6"}));
    EXPECT_TRUE(ovMetaGamePersistentData::IsSubLevelAvailable(ovMetaGameSubLevel_Empty));
}

TEST_F(shGameShellTest, CompletingASubLevelWhoseNextIsNotOnTheDiscEndsTheGameAsTheLastLevelDoes)
{
    // Sub-level 10 (briefed, the first of level 8) completed with 11 missing: on to 29, as after 28,
    // and the next cycle's pre-game quits. With 11 there the game goes on to it.
    struct Case
    {
        bool nextOnDisc;
        Phases log;
    };
    const Case cases[] = {
        {false, {"menu@0", "title@4", "pregame@6", "briefing@7", "game@8", "pregame@6"}},
        {true, {"menu@0", "title@4", "pregame@6", "briefing@7", "game@8", "game@8"}},
    };
    for (const Case& c : cases)
    {
        ResetProgramState();
        if (!c.nextOnDisc)
            std::filesystem::remove(m_top / LevelScene(11));
        Configure("m_skipFMV 1\n");
        RecordingShell shell;
        shell.m_preGameSubLevel = 10;
        shell.m_preGame = {ovExecutor::ExecuteState_Ended, ovExecutor::ExecuteState_Quit};
        shell.m_games = {{ovExecutor::ExecuteState_Ended, ovSubLevelFinishReason_Completed},
                         {ovExecutor::ExecuteState_Quit, ovSubLevelFinishReason_None}};
        EXPECT_FALSE(Run(shell));
        EXPECT_EQ(shell.m_log, c.log) << c.nextOnDisc;
        // The empty sub-level is opened as after the last level, only when the next is missing.
        EXPECT_EQ(ovMetaGamePersistentData::IsSubLevelAvailable(ovMetaGameSubLevel_Empty), !c.nextOnDisc);
        Write(LevelScene(11), "collision");
    }
}

TEST_F(shGameShellTest, AfterItsLastPlayCycleTheProgramShowsTheNextPreGameMenusAndEndsThere)
{
    // The look at the next cycle's menus comes only after a cycle was played, with the menus on.
    struct Case
    {
        const char* lines;
        Phases log;
    };
    const Case cases[] = {
        {"m_skipFMV 1\nm_skipGame 1\nm_skipPostGame 1\nm_exitAfterPlayCycles 1\n",
         {"menu@0", "title@4", "pregame@6", "pregame-shown@6"}},
        {"m_skipFMV 1\nm_skipGame 1\nm_skipPostGame 1\nm_exitAfterPlayCycles 2\n",
         {"menu@0", "title@4", "pregame@6", "pregame@6", "pregame-shown@6"}},
        {"m_skipFMV 1\nm_exitAfterPlayCycles 0\n", {"menu@0", "title@4"}},
        {"m_skipFMV 1\nm_skipUI 1\nm_skipMissionBriefings 1\nm_exitAfterPlayCycles 1\n", {"menu@0", "game@8"}},
    };
    for (const Case& c : cases)
    {
        ResetProgramState();
        Configure(c.lines);
        RecordingShell shell;
        shell.m_preGameMode = 0;
        shell.m_games = {{ovExecutor::ExecuteState_Ended, ovSubLevelFinishReason_Ended}};
        EXPECT_FALSE(Run(shell)) << c.lines;
        EXPECT_EQ(shell.m_log, c.log) << c.lines;
        EXPECT_FALSE(ovUIFlowExecutor::GetEndOnceShown());
    }
}

TEST_F(shGameShellTest, ModeThreeEndsTheCycleAfterOneRun)
{
    Configure("m_skipFMV 1\nm_skipMissionBriefings 1\n");
    RecordingShell shell;
    shell.m_preGameMode = 3;
    shell.m_preGame = {ovExecutor::ExecuteState_Ended, ovExecutor::ExecuteState_Quit};
    EXPECT_FALSE(Run(shell));
    EXPECT_EQ(shell.m_log, (Phases{"menu@0", "title@4", "pregame@6", "game@8", "pregame@6"}));
}

TEST_F(shGameShellTest, AConverterEndsTheProgramAndBinaryToTextRunsOnlyAlone)
{
    struct Case
    {
        const char* lines;
        Phases log;
    };
    const Case cases[] = {
        {"m_UIDataTextToBinary 1\nm_UIDataBinaryToText 1\n", {"menu@0", "ui-text@-1"}},
        {"m_UIDataBinaryToText 1\n", {"menu@0", "ui-binary@-1"}},
    };
    for (const Case& c : cases)
    {
        ResetProgramState();
        Configure(c.lines);
        RecordingShell shell;
        EXPECT_FALSE(Run(shell));
        EXPECT_EQ(shell.m_log, c.log);
    }
    // A quit from the menu runs no binary-to-text conversion.
    ResetProgramState();
    Configure("m_UIDataBinaryToText 1\n");
    RecordingShell shell;
    shell.m_menu = {ovExecutor::ExecuteState_Quit};
    EXPECT_FALSE(Run(shell));
    EXPECT_EQ(shell.m_log, (Phases{"menu@0"}));
}

TEST_F(shGameShellTest, StartupReadsTheConfigurationAndAppliesItsSwitches)
{
    Configure(std::string(c_skipAll) +
              "m_traceMaskORV Shell\nm_traceMaskKSW TRACE\nm_enablePSDTextureLoading 1\nm_vibration 0\n"
              "m_disableBTFNonNativeTexFormats 0\n");
    RecordingShell shell;
    hrTest::DebugCapture capture;
    EXPECT_TRUE(Run(shell));
    EXPECT_EQ(kswGetTraceMask(), 0x00080001u);
    EXPECT_TRUE(g_enablePSDTextureLoading);
    EXPECT_FALSE(g_enableBMPTextureLoading);
    EXPECT_FALSE(g_disableBTFNonNativeTextureFormats);
    EXPECT_EQ(utRegionAndBroadcast::GetBroadcastStandard(), utBroadcastStandard_PAL);
    // The options took the configuration's vibration switch; the input manager reads it through them.
    EXPECT_FALSE(ovOptions::GetOptionBool(OptionVibration));
    EXPECT_NE(capture.text.find("shGameShell::Startup()"), std::string::npos);
    EXPECT_NE(capture.text.find("no data archive \"orvData.zip\""), std::string::npos);
    EXPECT_NE(capture.text.find("shGameShell::Shutdown()"), std::string::npos);
}

TEST_F(shGameShellTest, TheDataArchiveIsOpenFromTheMenuToTheEnd)
{
    Configure("m_skipFMV 1\nm_skipUI 1\nm_skipPostGame 1\n");
    Write("host/orvData.zip", hrTest::MakeZip({{"LEVELS/README.TXT", "level data", 8}}));
    RecordingShell shell;
    shell.m_games = {{ovExecutor::ExecuteState_Quit, ovSubLevelFinishReason_None}};
    EXPECT_FALSE(Run(shell));
    EXPECT_TRUE(shell.m_archiveOpenDuringPhases);
    EXPECT_EQ(shell.GetDataArchive(), nullptr);
}

TEST_F(shGameShellTest, TheStatProfilerWrapsTheInGameRun)
{
    Configure("m_skipFMV 1\nm_skipUI 1\nm_skipPostGame 1\nm_statProfiler 1\n");
    RecordingShell shell;
    shell.m_games = {{ovExecutor::ExecuteState_Quit, ovSubLevelFinishReason_None}};
    EXPECT_FALSE(Run(shell));
    EXPECT_EQ(shell.m_log, (Phases{"menu@0", "game@8"}));
    EXPECT_TRUE(std::filesystem::exists(m_top / "host" / "ovProfileResults.dat"));
}

TEST_F(shGameShellTest, TheSavesServicesLiveFromStartUpToShutdown)
{
    Configure(c_skipAll);
    hrTest::DebugCapture capture;
    RecordingShell shell;
    shell.Startup();
    // They start after the region, whose product code names the saves, and before the configuration.
    EXPECT_TRUE(ovMetaGame::IsStarted());
    EXPECT_EQ(ovMetaGame::GetInstance()->GetProductCode(), kswString("BESLES-99902"));
    EXPECT_TRUE(ovMetaGameHighScores::IsStarted());
    EXPECT_TRUE(ovMemoryCardManager::IsStarted());
    const size_t port1 = capture.text.find("host: memory card port 1: " + (m_top / "cards" / "card0").string() +
                                           ", formatted, 8000 KB free\n");
    const size_t port2 = capture.text.find("host: memory card port 2: ");
    const size_t started = capture.text.find("shGameShell::Startup() -- version manager, random numbers, time, "
                                             "configuration, region, meta-game, high scores, memory cards, ini pages");
    EXPECT_LT(port1, port2);
    EXPECT_LT(port2, started);
    EXPECT_NE(started, std::string::npos) << capture.text;
    shell.Shutdown();
    EXPECT_FALSE(ovMemoryCardManager::IsStarted());
    EXPECT_FALSE(ovMetaGameHighScores::IsStarted());
    EXPECT_FALSE(ovMetaGame::IsStarted());
    EXPECT_NE(capture.text.find("execution profiler, memory cards, high scores, meta-game, region"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_top / "cards"));
}

using shGameShellDeathTest = shGameShellTest;

TEST_F(shGameShellDeathTest, PairingFaultsAndMissingFinishReasonsAreFatal)
{
    hrTest::FatalToStderr();
    Configure(c_skipAll);
    EXPECT_DEATH(
        {
            RecordingShell shell;
            shell.Startup();
            shell.Startup();
        },
        "shGameShell::Startup\\(\\) - Startup/Shutdown mismatch");
    EXPECT_DEATH(
        {
            RecordingShell shell;
            shell.Shutdown();
        },
        "shGameShell::Shutdown\\(\\) - Startup/Shutdown mismatch");
    EXPECT_DEATH(
        {
            RecordingShell shell;
            shell.Startup();
        },
        "shGameShell::~shGameShell\\(\\) - Startup/Shutdown mismatch");
    EXPECT_DEATH(
        {
            RecordingShell shell;
            shell.shGameShell::RunInGameWithStatProfiler();
        },
        "shGameShell::RunInGameWithStatProfiler\\(\\) -- stat profiler not supported on this platform");
    EXPECT_DEATH(
        {
            RecordingShell shell;
            shell.RunUIDataConverter(OVUISystemDataType_Default);
        },
        "shGameShell::RunUIDataConverter\\(\\) -- Type is not text or binary");

    Configure("m_skipFMV 1\nm_skipUI 1\n");
    EXPECT_DEATH(
        {
            RecordingShell shell;
            shell.m_games.push_back(GameRun{ovExecutor::ExecuteState_Ended, ovSubLevelFinishReason_None});
            shell.ExecuteGame();
        },
        "shGameShell::ExecuteGame\\(\\) -- SubLevelFinishReason not set in-game");
}

// The console shell without the configuration menu, which needs the pads and input maps.
class NoMenuShell : public shGameShellPS2
{
protected:
    ovExecutor* CreateConfigurationMenu() override { return nullptr; }
};

TEST_F(shGameShellTest, TheFilmPhasePlaysBothStartUpFilmsAndGoesOnWhenTheDiscHasNeither)
{
    Configure("m_skipUI 1\nm_skipGame 1\nm_skipPostGame 1\n");
    // The film player's skip command reads the pad's input map.
    std::ifstream map(ORV_SOURCE_DIR "/disc/ORV2/INPUTMAP/PS2.TSM", std::ios::binary);
    Write("host/inputmap/ps2.tsm", std::string(std::istreambuf_iterator<char>(map), {}));
    hrTest::TraceToStdout();
    testing::internal::CaptureStdout();
    {
        NoMenuShell shell;
        shell.ExecuteGame();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const size_t first = out.find("\"/fmv/pal/bellweth.pss\" cannot be opened");
    const size_t second = out.find("\"/fmv/pal/kestrelw.pss\" cannot be opened");
    ASSERT_NE(first, std::string::npos) << out;
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_LT(first, second);
    EXPECT_NE(out.find("no play cycle", second), std::string::npos) << out;
}

namespace
{

class GameMakingShell : public NoMenuShell
{
public:
    ovExecutor* MakeGame() { return CreateGame(); }
};

} // namespace

TEST_F(shGameShellTest, TheInGamePhaseRunsTheGameExecutor)
{
    GameMakingShell shell;
    ovExecutor* game = shell.MakeGame();
    EXPECT_EQ(static_cast<ovExecutor*>(ovGame::s_instance), game);
    delete game;
    EXPECT_EQ(ovGame::s_instance, nullptr);
}
