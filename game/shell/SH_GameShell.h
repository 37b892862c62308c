#pragma once
// The game shell: owns the program-wide services that live from the first menu to the end (version
// manager, random numbers, time, ini configuration, data archive, execution profiler), starts and
// stops them in one fixed order, and runs the program's phases one after the other, each phase an
// executor it creates, runs and deletes. Between phases the game context of the transient options
// tells the rest of the program which phase runs. Main thread only.

#include "game/core/OV_Executor.h"

#include "ui/OV_UISystem.h"

#include <cstdint>

class hrZipArchive;
class kswTime;
class shGameConfig;
class shRandom;
class shVersionManager;
class utExecutionProfiler;

class shGameShell
{
public:
    // Nothing started; every service pointer null.
    shGameShell();
    // Fatal when still started.
    virtual ~shGameShell();
    shGameShell(const shGameShell&) = delete;
    shGameShell& operator=(const shGameShell&) = delete;

    virtual void PlatformPreStartup() = 0;
    virtual void PlatformPostStartup() = 0;
    virtual void PlatformPreShutdown() = 0;
    virtual void PlatformPostShutdown() = 0;

    // Each run operation returns true when the program goes on and false when the phase's executor
    // ended in the quit state.
    // Game context 0: the configuration menu, then the configured trace masks and texture switches.
    virtual bool RunConfigurationMenu();
    // Game context 8: one in-game run.
    virtual bool RunInGame();
    // Game context 8 under the sampling profiler; fatal on this base shell.
    virtual bool RunInGameWithStatProfiler();

    // Starts the services in their fixed order. Fatal when already started.
    void Startup();
    // The whole program: start-up, the phases, shutdown. Returns the final continue flag.
    bool ExecuteGame();
    // Stops the services in their fixed order. Fatal when not started.
    void Shutdown();

    // Game context 5: the cut-scene of sub-level 0 played by the in-game executor; the cinematic is
    // marked watched whatever the result.
    bool RunOpeningCinematic();
    // Converts the UI data of every UI system from the source type (0 text, 1 binary) to the other.
    // Fatal for any other type.
    void RunUIDataConverter(OVUISystemDataType sourceType);

    bool IsStarted() const { return m_isStarted; }
    hrZipArchive* GetDataArchive() const { return m_dataArchive; }

protected:
    // The phases' executors. A phase whose executor this build does not hold is a fatal error that
    // names the setting skipping it.
    // A new configuration menu; null runs none and keeps the configuration committed at start-up.
    virtual ovExecutor* CreateConfigurationMenu();
    // A new in-game executor.
    virtual ovExecutor* CreateGame();
    // The start-up films "/fmv/pal/bellweth.pss" and "/fmv/pal/kestrelw.pss".
    virtual void PlayStartupFilms();
    // The user-interface flows: each creates its executor, starts its UI from the default data,
    // executes, shuts down, deletes it and returns the state read after Execute.
    virtual ovExecutor::ExecuteState RunLanguageFlow();
    virtual ovExecutor::ExecuteState RunTitleFlow();
    virtual ovExecutor::ExecuteState RunPreGameFlow();
    virtual ovExecutor::ExecuteState RunBriefingFlow();
    virtual ovExecutor::ExecuteState RunPostGameFlow();
    // The per-system conversion of RunUIDataConverter.
    virtual void ConvertUISystems(OVUISystemDataType sourceType);

    // Runs an executor made by CreateGame; with the sampling profiler around its Execute when
    // statProfiler is set. Returns the state read after Execute.
    ovExecutor::ExecuteState RunGameExecutor(bool statProfiler);

private:
    // After the last play cycle m_exitAfterPlayCycles allows: a new game's pre-game menus, ended once
    // their first screen is in.
    void ShowNextPreGame();
    bool RunBriefing();
    bool RunPostGame();
    // The converters the configuration asks for, each clearing the continue flag (the program then
    // ends); the binary-to-text one runs only while the flag is still set. Returns the flag.
    bool RunConverters(bool goOn);
    // One play cycle: pre-game, briefing, then the sub-level runs or the post-game screens.
    bool RunPlayCycle(bool goOn);

    hrZipArchive* m_dataArchive = nullptr;
    shVersionManager* m_versionManager = nullptr;
    shGameConfig* m_config = nullptr;
    kswTime* m_time = nullptr;
    shRandom* m_random = nullptr;
    utExecutionProfiler* m_executionProfiler = nullptr;
    bool m_isStarted = false;
};

// The console's shell; its platform hooks do nothing.
class shGameShellPS2 : public shGameShell
{
public:
    void PlatformPreStartup() override {}
    void PlatformPostStartup() override {}
    void PlatformPreShutdown() override {}
    void PlatformPostShutdown() override {}

    // Game context 8: the in-game run with the sampling profiler writing "ovProfileResults.dat"
    // around its frame loop.
    bool RunInGameWithStatProfiler() override;
};
