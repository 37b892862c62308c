/*
 * Runs the whole program from the start of its services to their end. ExecuteGame starts the
 * services, passes through the configuration menu, converters, films, language, title and opening
 * cinematic, then repeats play cycles until something asks to quit. A single flag, goOn, travels
 * through these phases: an executor that ends in the quit state clears it, later phases are
 * skipped, and the closing steps still run. A phase normally lives inside a shPhaseContext, which
 * tells the options and the watchdog what is running. Within a cycle, the sub-level, the finish
 * reason and the statistics in the transient data decide what is played next.
 */
#include "game/shell/SH_GameShell.h"

#include "shell/OV_InputConfig.h"
#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "shell/SH_RegionCodeFile.h"
#include "shell/SH_TraceMask.h"
#include "shell/SH_VersionManager.h"
#include "shell/UT_ExecutionProfiler.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_Language.h"
#include "game/core/OV_MetaGamePersistentData.h"
#include "game/core/OV_MetaGameStatistics.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_DifficultyChangerGlobal.h"
#include "game/cutscene/movie/OV_FMV.h"
#include "game/frontend/OV_UIScreenList.h"
#include "game/frontend/flows/OV_UIFlowExecutor.h"
#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/shell/UT_ConfigMenu.h"
#include "game/ui/OV_UIItemList.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/extras/textures/SP_BellwetherTextureFormatPS2.h"
#include "render/extras/textures/SP_TextureFormats.h"

#include "files/HR_Directory.h"
#include "files/HR_ZipArchive.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Platform.h"
#include "support/KSW_StatProfiler.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"
#include "support/UT_RegionAndBroadcast.h"

#include "platform/host/HOST_Debug.h"

namespace
{

constexpr const char* c_dataArchiveName = "orvData.zip";
// The start-up films, in the order they play.
constexpr const char* c_startupFilms[2] = {"/fmv/pal/bellweth.pss", "/fmv/pal/kestrelw.pss"};
constexpr const char* c_statProfilerFileName = "ovProfileResults.dat";

// Handed to the input manager as a function pointer in Startup, so the option is read at the time
// of the call and not copied.
bool VibrationOption()
{
    return ovOptions::GetOptionBool(OptionVibration);
}

// The phase a watchdog message names.
const char* PhaseName(ovGameContext context)
{
    switch (context)
    {
    case ovGameContext_ConfigMenu:
        return "the configuration menu";
    case ovGameContext_StartupFilms:
        return "the start-up films";
    case ovGameContext_UIDataConverter:
        return "the user-interface data converter";
    case ovGameContext_Title:
        return "the title flow";
    case ovGameContext_OpeningCinematic:
        return "the opening cinematic";
    case ovGameContext_PreGame:
        return "the pre-game flow";
    case ovGameContext_Briefing:
        return "the briefing";
    case ovGameContext_InGame:
        return "the game";
    case ovGameContext_PostGame:
        return "the post-game flow";
    // The context None, which is set between two phases, ends up here.
    default:
        return "the shell";
    }
}

// The game context around one phase: set before it starts, -1 after its executor is gone.
class shPhaseContext
{
public:
    // The optional name changes the trace line alone; the watchdog still gets the name that
    // belongs to the context.
    explicit shPhaseContext(ovGameContext context, const char* name = nullptr)
    {
        ovTransientOptions::SetGameContext(context);
        host::SetWatchdogActivity(PhaseName(context));
        kswTraceOutput("shGameShell -- enters %s\n", name != nullptr ? name : PhaseName(context));
    }
    ~shPhaseContext()
    {
        ovTransientOptions::SetGameContext(ovGameContext_None);
        host::SetWatchdogActivity(PhaseName(ovGameContext_None));
    }
    // The destructor of a copy would set the context to None while the phase is still running.
    shPhaseContext(const shPhaseContext&) = delete;
    shPhaseContext& operator=(const shPhaseContext&) = delete;
};

// Every end state other than quit lets the program go on.
bool GoesOn(ovExecutor::ExecuteState state)
{
    return state != ovExecutor::ExecuteState_Quit;
}

void ResetStatistics(ovMetaGameStatisticsType type)
{
    for (ovMetaGamePlayer player = 0; player < ovMetaGameTransientData::GetNumPlayers(); ++player)
        ovMetaGameTransientData::GetStatisticsInstance(type, player).Reset();
}

} // namespace

shGameShell::shGameShell() = default;

shGameShell::~shGameShell()
{
    // The object does not stop its services by itself, so Shutdown has to come before its
    // destruction.
    if (m_isStarted)
        KSW_FATAL("shGameShell::~shGameShell() - Startup/Shutdown mismatch");
}

void shGameShell::Startup()
{
    if (m_isStarted)
        KSW_FATAL("shGameShell::Startup() - Startup/Shutdown mismatch");
    m_versionManager = new shVersionManager;
    m_versionManager->Trace();
    m_random = new shRandom;
    m_time = new kswTime;
    m_config = new shGameConfig;
    // The root is set before the services below start, so the files they open are looked up under
    // it.
    if (g_kswUseFinalMedia)
        hrDirectory::SetRoot("\\ORV2\\");

    // What the libraries below leave open for the program.
    utRegionAndBroadcast::SetCodeFileReader(&shReadRegionCodeFile);
    ovInputManager::SetVibrationOption(&VibrationOption);
    ovUIScreenList::Install();
    ovUIItemList::Install();

    // The hooks above are installed first, so a service can use them from its own start on.
    // Shutdown stops the region, meta-game, high scores and memory cards in the opposite order.
    utRegionAndBroadcast::Startup();
    ovMetaGame::Startup();
    ovMetaGameHighScores::Startup();
    ovMemoryCardManager::Startup();
    m_config->Startup();
    ovInputConfigUtil::InitConfigMaps();
    // The masks come from the configuration and so have to wait for its Startup.
    // RunConfigurationMenu applies them again, since the menu can select other values.
    shSetupTraceMask(m_config->m_traceMaskORV, m_config->m_traceMaskKSW);
    // The clock is set before the profiler is created, so the profiler has its time source from
    // the beginning.
    utExecutionProfiler::SetClockSource(spPerformanceManager::GetCounterFunction(),
                                        &spPerformanceManager::GetProcessorCounter);
    m_executionProfiler = new utExecutionProfiler;
    m_isStarted = true;

    // Page 0 is asked for its name only when there is at least one page; otherwise both text
    // arguments are empty.
    kswTraceOutput(
        "shGameShell::Startup() -- version manager, random numbers, time, configuration, region, meta-game, "
        "high scores, memory cards, ini pages, input maps, trace mask, execution profiler started: build %d, region %d, broadcast "
        "standard %d, %d ini page(s)%s%s\n",
        m_versionManager->GetSourceVersionNumber(), utRegionAndBroadcast::GetRegion(),
        utRegionAndBroadcast::GetBroadcastStandard(), m_config->GetPageCount(),
        m_config->GetPageCount() > 0 ? ", \"Common\" of " : "",
        m_config->GetPageCount() > 0 ? m_config->GetPageName(0) : "");
}

// Calls the platform hook before the check, then takes Startup apart. The services stop before the
// objects the shell owns are deleted, and clearing m_isStarted is what lets the destructor pass
// and a new Startup begin.
void shGameShell::Shutdown()
{
    PlatformPreShutdown();
    if (!m_isStarted)
        KSW_FATAL("shGameShell::Shutdown() - Startup/Shutdown mismatch");
    delete m_executionProfiler;
    m_executionProfiler = nullptr;
    ovMemoryCardManager::Shutdown();
    ovMetaGameHighScores::Shutdown();
    ovMetaGame::Shutdown();
    utRegionAndBroadcast::Shutdown();
    delete m_time;
    m_time = nullptr;
    delete m_random;
    m_random = nullptr;
    m_config->Shutdown();
    delete m_config;
    m_config = nullptr;
    delete m_versionManager;
    m_versionManager = nullptr;
    m_isStarted = false;
    kswTraceOutput("shGameShell::Shutdown() -- execution profiler, memory cards, high scores, meta-game, region, "
                   "time, random numbers, configuration and version manager stopped\n");
    PlatformPostShutdown();
}

// Returns false when a phase asked to quit, a converter ran or the set number of cycles was
// reached. Whichever it is, the function has one exit, so the data, the archive and the services
// are closed on every normal way out.
bool shGameShell::ExecuteGame()
{
    PlatformPreStartup();
    Startup();
    PlatformPostStartup();

    bool goOn = RunConfigurationMenu();

    // The archive object is kept even when the file could not be opened, and it is deleted at the
    // end in both cases.
    m_dataArchive = new hrZipArchive(c_dataArchiveName, "");
    if (m_dataArchive->IsArchiveOpen())
    {
        hrZipFileDirectory::GetInstance()->UseCurrentPath(true);
        kswTraceOutput("shGameShell::ExecuteGame() -- data archive \"%s\" open\n", c_dataArchiveName);
    }
    else
    {
        kswTraceOutput("shGameShell::ExecuteGame() -- no data archive \"%s\": files come from the media\n",
                       c_dataArchiveName);
    }

    ovMetaGamePersistentData::Startup();
    // The loader is registered before the transient data starts, so it is available to that start.
    ovMetaGameTransientData::SetMultiplierLoader(ovDifficultyChangerGlobal::Load);
    ovMetaGameTransientData::Startup();
    ovOptions::Startup();
    kswTraceOutput(
        "shGameShell::ExecuteGame() -- persistent and transient meta-game data and options started\n");

    // A conversion is a run of its own: it clears goOn, and with it the films, menus and play
    // cycles are passed over.
    goOn = RunConverters(goOn);

    const shGameConfig& config = *m_config;
    if (goOn && !config.m_skipFMV)
    {
        shPhaseContext context(ovGameContext_StartupFilms);
        PlayStartupFilms();
        // The films have no say in whether the program continues.
        goOn = true;
    }

    if (goOn && !config.m_skipUI && config.m_chooseLanguage)
    {
        // The language screen borrows the converter's context, so it passes its own name for the
        // trace.
        shPhaseContext context(ovGameContext_UIDataConverter, "the language screen");
        goOn = GoesOn(RunLanguageFlow());
    }

    if (goOn && !config.m_skipUI && !config.m_skipTitleScreen)
    {
        shPhaseContext context(ovGameContext_Title);
        goOn = GoesOn(RunTitleFlow());
    }
    else
    {
        // Without a title flow the cinematic counts as watched, so the test below does not start
        // it.
        ovMetaGamePersistentData::SetOpeningCinematicWatched(true);
    }

    if (goOn && !config.m_skipOpeningCinematic && !ovMetaGamePersistentData::GetOpeningCinematicWatched())
        goOn = RunOpeningCinematic();

    // With menus, game and post-game skipped, a cycle would have no such phase left that could ask
    // to quit, and the loop might go on for ever.
    const bool cyclesAllowed = !(config.m_skipUI && config.m_skipGame && config.m_skipPostGame);
    if (!cyclesAllowed)
        kswTraceOutput(
            "shGameShell::ExecuteGame() -- no play cycle: m_skipUI, m_skipGame and m_skipPostGame\n");
    for (int32_t cycles = 0; goOn && cyclesAllowed; ++cycles)
    {
        // A negative limit means no limit, and 0 plays nothing. With 2, cycles 0 and 1 are played;
        // at 2 the next pre-game menus are shown, unless the menus are skipped, and the program
        // quits.
        if (config.m_exitAfterPlayCycles >= 0 && cycles >= config.m_exitAfterPlayCycles)
        {
            if (cycles > 0 && !config.m_skipUI)
                ShowNextPreGame();
            kswTraceOutput("shGameShell::ExecuteGame() -- %d play cycles played: quit\n", cycles);
            goOn = false;
            break;
        }
        goOn = RunPlayCycle(goOn);
    }

    // The three data services stop in the opposite order of their start, and before Shutdown takes
    // away the services under them.
    ovOptions::Shutdown();
    ovMetaGameTransientData::Shutdown();
    ovMetaGamePersistentData::Shutdown();
    delete m_dataArchive;
    m_dataArchive = nullptr;
    kswTraceOutput("shGameShell::ExecuteGame() -- options, meta-game data and data archive closed\n");
    // The reference config points to the object this call deletes, so it must not be read
    // afterwards.
    Shutdown();
    return goOn;
}

bool shGameShell::RunConverters(bool goOn)
{
    const shGameConfig& config = *m_config;
    // The two symbol map conversions do not look at goOn, so both run when both are set.
    if (config.m_inputSymbolMapsTextToBinary)
    {
        // This input manager exists for the conversion alone; Startup is told the direction and
        // Shutdown follows directly.
        ovInputManager inputManager;
        inputManager.Startup(ovInputManagerSymbolMapConversion_TextToBinary);
        inputManager.Shutdown();
        goOn = false;
    }
    if (config.m_inputSymbolMapsBinaryToText)
    {
        ovInputManager inputManager;
        inputManager.Startup(ovInputManagerSymbolMapConversion_BinaryToText);
        inputManager.Shutdown();
        goOn = false;
    }
    if (config.m_UIDataTextToBinary)
    {
        RunUIDataConverter(OVUISystemDataType_Text);
        goOn = false;
    }
    // Needs goOn, so an earlier conversion suppresses it. With both interface flags set, text to
    // binary is the one that runs.
    if (goOn && config.m_UIDataBinaryToText)
    {
        RunUIDataConverter(OVUISystemDataType_Binary);
        goOn = false;
    }
    return goOn;
}

// Plays one cycle: the pre-game menus, a briefing where one is due, then sub-levels until the run
// ends. The transient data is reset first, so a cycle does not inherit the sub-level or the lives
// of the one before. With the game skipped, the post-game flow may follow directly instead.
bool shGameShell::RunPlayCycle(bool goOn)
{
    const shGameConfig& config = *m_config;
    ovMetaGameTransientData::ResetAll();

    if (goOn && !config.m_skipUI)
    {
        shPhaseContext context(ovGameContext_PreGame);
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
        goOn = GoesOn(RunPreGameFlow());
    }

    // A briefing belongs to the start of a level, so a cycle that begins at a later sub-level goes
    // straight to the game.
    if (goOn && !config.m_skipMissionBriefings && ovMetaGameTransientData::GetMode() == 1 &&
        ovMetaGameTransientData::IsSubLevelFirstOfLevel(ovMetaGameTransientData::GetSubLevel()))
        goOn = RunBriefing();

    if (config.m_skipGame)
    {
        if (goOn && !config.m_skipPostGame)
        {
            // The results need a finish reason although nothing was played, and the configuration
            // can supply one. A negative value leaves the present reason as it is.
            if (config.m_resultsFinishReason >= 0)
            {
                ovTransientOptions::SetSubLevelFinishReason(
                    static_cast<ovSubLevelFinishReason>(config.m_resultsFinishReason));
                kswTraceOutput("shGameShell -- post-game without a game: finish reason %d, sub-level %d\n",
                               static_cast<int>(config.m_resultsFinishReason),
                               static_cast<int>(ovMetaGameTransientData::GetSubLevel()));
            }
            goOn = RunPostGame();
        }
        return goOn;
    }

    // Level statistics are cleared once per cycle and collect the completed sub-levels; those of a
    // sub-level are cleared before each attempt.
    ResetStatistics(ovMetaGameStatisticsType_Level);
    // A reason left from an earlier cycle, such as a death, would end the loop before its first
    // sub-level.
    ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
    bool done = false;
    for (;;)
    {
        const ovSubLevelFinishReason reason = ovTransientOptions::GetSubLevelFinishReason();
        // Tested before each sub-level, the first included, so a cycle that starts on the empty
        // sub-level plays nothing. A completed sub-level passes the test and the next one follows;
        // the lives looked at are those of player 0.
        if (!goOn || done || reason == ovSubLevelFinishReason_PlayerDied ||
            reason == ovSubLevelFinishReason_Ended || ovMetaGameTransientData::GetPlayerLives(0) < 0 ||
            ovMetaGameTransientData::GetSubLevel() == ovMetaGameSubLevel_Empty)
            break;

        ResetStatistics(ovMetaGameStatisticsType_SubLevel);
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        goOn = config.m_statProfiler ? RunInGameWithStatProfiler() : RunInGame();

        const ovSubLevelFinishReason finish = ovTransientOptions::GetSubLevelFinishReason();
        // Without a reason the loop would have nothing to end it and would start the same
        // sub-level again. A quit is exempt, as goOn already ends the loop.
        if (goOn && finish == ovSubLevelFinishReason_None)
            KSW_FATAL("shGameShell::ExecuteGame() -- SubLevelFinishReason not set in-game");
        // Read before the increment below, since the trace and the disc test need the sub-level
        // just played.
        const ovMetaGameSubLevel played = ovMetaGameTransientData::GetSubLevel();
        if (finish == ovSubLevelFinishReason_Completed)
        {
            // Only a completed sub-level is added to the level's totals, so the figures of a
            // failed attempt do not count.
            for (ovMetaGamePlayer player = 0; player < ovMetaGameTransientData::GetNumPlayers(); ++player)
            {
                ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_Level, player)
                    .Add(ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel,
                                                                        player));
            }
            // A sub-level the disc does not hold is never played: the game ends as after its last one.
            const ovMetaGameSubLevel following = played + 1;
            // The first comparison keeps numbers past the end away from the disc test. Setting the
            // final sub-level lets the increment below step on exactly as it does after the real
            // last one.
            if (following < ovMetaGameSubLevel_Empty && !ovMetaGameTransientData::IsSubLevelOnDisc(following))
            {
                kswTraceOutput("shGameShell -- the disc holds no sub-level %d: sub-level %d ends the game as the "
                               "last level does\n",
                               static_cast<int>(following), static_cast<int>(played));
                ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_Final);
            }
            ovMetaGameTransientData::IncrementSubLevel();
        }
        // In this mode a cycle ends after one sub-level. The death left out here ends the loop as
        // well, through the finish reason tested at its top.
        if (ovMetaGameTransientData::GetMode() == 3 &&
            !(finish == ovSubLevelFinishReason_PlayerDied && ovMetaGameTransientData::GetPlayerLives(0) < 0))
            done = true;

        const ovMetaGameSubLevel next = ovMetaGameTransientData::GetSubLevel();
        kswTraceOutput("shGameShell -- sub-level %d ended with finish reason %d; next sub-level %d\n",
                       static_cast<int>(played), static_cast<int>(finish), static_cast<int>(next));
        // Briefs the next level after a completed sub-level, when that sub-level opens a level and
        // lies before the final one. A quit during the briefing is caught at the top of the loop.
        if (goOn && !config.m_skipMissionBriefings && finish == ovSubLevelFinishReason_Completed &&
            ovMetaGameTransientData::GetMode() == 1 && next < ovMetaGameSubLevel_Final &&
            ovMetaGameTransientData::IsSubLevelFirstOfLevel(next))
            goOn = RunBriefing();
    }
    return goOn;
}

// Prepares the menus as RunPlayCycle does, with a reset and the configuration sub-level, so they
// look as they would in a further cycle. The result of the flow is dropped because the caller
// quits anyway.
void shGameShell::ShowNextPreGame()
{
    ovMetaGameTransientData::ResetAll();
    shPhaseContext context(ovGameContext_PreGame, "the next play cycle's pre-game menus, shown");
    ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
    // The setting lives in the executor class and not in this flow, so it is taken back
    // afterwards; otherwise later flows would end as soon as they were shown.
    ovUIFlowExecutor::SetEndOnceShown(true);
    RunPreGameFlow();
    ovUIFlowExecutor::SetEndOnceShown(false);
}

bool shGameShell::RunBriefing()
{
    // The result is worked out before the context object is destroyed, so the context lasts until
    // the flow has fully ended. The other phase functions rely on the same order.
    shPhaseContext context(ovGameContext_Briefing);
    return GoesOn(RunBriefingFlow());
}

bool shGameShell::RunPostGame()
{
    shPhaseContext context(ovGameContext_PostGame);
    return GoesOn(RunPostGameFlow());
}

bool shGameShell::RunConfigurationMenu()
{
    shPhaseContext context(ovGameContext_ConfigMenu);
    bool goOn = true;
    // A null menu is allowed: the program then goes on with the configuration from the start.
    if (ovExecutor* menu = CreateConfigurationMenu())
        goOn = GoesOn(ovRunExecutor(menu));
    else
        kswTraceOutput("shGameShell::RunConfigurationMenu() -- no configuration menu in this build: the "
                       "start-up configuration stays\n");
    // The menu may have committed another section.
    const shGameConfig& config = *m_config;
    kswTraceOutput("shGameShell::RunConfigurationMenu() -- page \"%s\", section \"%s\"\n",
                   config.GetActivePageName(), config.GetActiveSectionName());
    // Startup applied the masks of the section active at that time, and another section may hold
    // different ones.
    shSetupTraceMask(config.m_traceMaskORV, config.m_traceMaskKSW);
    // The texture settings are copied into global switches, so a later change in the configuration
    // would not reach them without another copy.
    g_disableBTFNonNativeTextureFormats = config.m_disableBTFNonNativeTexFormats;
    g_enablePSDTextureLoading = config.m_enablePSDTextureLoading;
    g_enableBMPTextureLoading = config.m_enableBMPTextureLoading;
    g_enablePVRTextureLoading = config.m_enablePVRTextureLoading;
    return goOn;
}

ovExecutor::ExecuteState shGameShell::RunGameExecutor(bool statProfiler)
{
    ovExecutor* game = CreateGame();
    // The ordinary path leaves the executor's whole life to ovRunExecutor. The profiled path takes
    // the steps by hand, because the profiler has to sit between them.
    if (!statProfiler)
        return ovRunExecutor(game);
    game->Startup();
    // The profiler covers Execute alone, so loading in Startup and clearing up in Shutdown do not
    // enter the results.
    kswStatProfiler::StartProfiler(c_statProfilerFileName);
    game->Execute();
    kswStatProfiler::StopProfiler();
    // The state has to be read while the executor still exists and before its Shutdown.
    const ovExecutor::ExecuteState state = game->GetExecuteState();
    game->Shutdown();
    delete game;
    return state;
}

bool shGameShell::RunInGame()
{
    shPhaseContext context(ovGameContext_InGame);
    return GoesOn(RunGameExecutor(false));
}

bool shGameShell::RunInGameWithStatProfiler()
{
    shPhaseContext context(ovGameContext_InGame);
    // No value is returned after this line, so KSW_FATAL must not come back.
    KSW_FATAL("shGameShell::RunInGameWithStatProfiler() -- stat profiler not supported on this platform");
}

// The PS2 shell has a profiler to use, so its version plays the sub-level for real, in the same
// context as an ordinary game.
bool shGameShellPS2::RunInGameWithStatProfiler()
{
    shPhaseContext context(ovGameContext_InGame);
    return GoesOn(RunGameExecutor(true));
}

// The cinematic is an ordinary game run on sub-level 0 with Quin as player 0. RunPlayCycle resets
// the transient data afterwards, so these choices do not reach the first cycle.
bool shGameShell::RunOpeningCinematic()
{
    shPhaseContext context(ovGameContext_OpeningCinematic);
    ovMetaGameTransientData::SetSubLevel(0);
    ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
    const bool goOn = GoesOn(RunGameExecutor(false));
    // Set after a quit as well, so the cinematic counts as watched however it ended.
    ovMetaGamePersistentData::SetOpeningCinematicWatched(true);
    return goOn;
}

void shGameShell::RunUIDataConverter(OVUISystemDataType sourceType)
{
    // Other data types are refused before a system is started, since the type decides what is
    // read.
    if (sourceType != OVUISystemDataType_Text && sourceType != OVUISystemDataType_Binary)
        KSW_FATAL("shGameShell::RunUIDataConverter() -- Type is not text or binary");
    ConvertUISystems(sourceType);
    // ConvertUISystems sets the context directly and not through a shPhaseContext, so it has to be
    // put back by hand.
    ovTransientOptions::SetGameContext(ovGameContext_None);
}

// The caller takes over the new object. A null result is understood by RunConfigurationMenu as a
// build without the menu.
ovExecutor* shGameShell::CreateConfigurationMenu()
{
    return new utConfigMenu;
}

// A new game object is made for each sub-level and for the cinematic, so nothing held in the
// object carries over from one to the next.
ovExecutor* shGameShell::CreateGame()
{
    return new ovGame;
}

void shGameShell::PlayStartupFilms()
{
    // The film player is up for these two films only and is stopped before the next phase starts.
    ovFMV::Startup();
    ovFMV::Play(c_startupFilms[0]);
    ovFMV::Play(c_startupFilms[1]);
    ovFMV::Shutdown();
}

namespace
{

// A phase run as the flows run, its end state traced.
template <typename Flow, void (Flow::*Start)(OVUISystemDataType, bool), void (Flow::*Stop)(bool)>
ovExecutor::ExecuteState RunFlow()
{
    // The start and stop functions are template arguments because their names differ from one flow
    // class to the next. The state is returned unchanged, and the callers turn it into go on or
    // quit.
    const ovExecutor::ExecuteState state = ovRunUIFlow<Flow, Start, Stop>();
    kswTraceOutput("shGameShell -- %s ended with state %d\n", Flow::c_phase.m_class, static_cast<int>(state));
    return state;
}

} // namespace

ovExecutor::ExecuteState shGameShell::RunLanguageFlow()
{
    const ovExecutor::ExecuteState state =
        RunFlow<ovUILanguage, &ovUILanguage::StartupUILanguage, &ovUILanguage::ShutdownUILanguage>();
    const int language = static_cast<int>(ovTransientOptions::GetLanguage());
    // The range test guards the table lookup: a language outside 0 to 5 is traced as "none"
    // instead of indexing past the six names.
    kswTraceOutput("shGameShell -- language %d (\"%s\") chosen\n", language,
                   language >= 0 && language < 6 ? g_langFileName[language].c_str() : "none");
    return state;
}

// Like the flows after it, this one adds nothing but the class and its pair of functions. The
// context is set by the caller, so calling it alone would run the menus under whatever context is
// current.
ovExecutor::ExecuteState shGameShell::RunTitleFlow()
{
    return RunFlow<ovUITitle, &ovUITitle::StartupUITitle, &ovUITitle::ShutdownUITitle>();
}

ovExecutor::ExecuteState shGameShell::RunPreGameFlow()
{
    return RunFlow<ovUIPreGame, &ovUIPreGame::StartupUIPreGame, &ovUIPreGame::ShutdownUIPreGame>();
}

ovExecutor::ExecuteState shGameShell::RunBriefingFlow()
{
    return RunFlow<ovUIBriefing, &ovUIBriefing::StartupUIBriefing, &ovUIBriefing::ShutdownUIBriefing>();
}

ovExecutor::ExecuteState shGameShell::RunPostGameFlow()
{
    return RunFlow<ovUIPostGame, &ovUIPostGame::StartupUIPostGame, &ovUIPostGame::ShutdownUIPostGame>();
}

void shGameShell::ConvertUISystems(OVUISystemDataType type)
{
    // The systems convert in turn, the language first; this build writes no UI data, so the first
    // save ends the program.
    ovTransientOptions::SetGameContext(ovGameContext_UIDataConverter);
    // A local object is enough, as it is needed for one start, save and stop. The start has to
    // come first, because it loads the data that the save writes.
    ovUILanguage language;
    language.StartupUILanguage(type, true);
    language.SaveUIData(type);
    language.ShutdownUILanguage(true);
}
