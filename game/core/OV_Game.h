#pragma once
// The executor of an in-game run. Startup brings up, in named construction phases, every system the
// frame loop drives and loads the level; Shutdown takes them down in named destruction phases. The
// loop simulates in fixed steps and renders frames, both paced by the display refresh count the
// render device's vertical blank advances; a pacing mode from the configuration decides how many
// steps run per rendered frame and whether the loop waits. The rest of the game reads the step time,
// the step count and the paused flag through the static accessors.

#include "game/core/OV_Event.h"
#include "game/core/OV_RenderDeviceExecutor.h"

#include <cstdint>

class ovBasicEnvironmentalStateManager;
class ovEffectsManager;
class ovGameDebugTools;
class ovInGameShadowCaster;
class ovLevelManager;
class ovModelArchive;
class ovPlayerHUD;
class ovProceduralTextureArchive;
class ovSceneTreeManager;
class ovShaderUtil;
class ovSubScene;
class ovSurfaceParticleTestManager;
class ovTextureSource;
class ovUIInGame;
class ovView;
class spScene;
class spShaderContextSourceBase;
class utExecutionProfiler;
class utGameMetrics;
class utTweakersManager;

// Bit i set: view i is drawn. All views at start.
extern uint32_t g_ovViewsToRender;

class ovGame : public ovRenderDeviceExecutor
{
public:
    static constexpr int c_subSceneSlots = 4;
    // Pacing modes; any other is refused at start-up.
    static constexpr int32_t c_syncMethodCount = 5;
    // A pass never runs more steps than this.
    static constexpr int32_t c_maxStepsPerPass = 3;

    // The frame loop's systems are made by Startup; the in-game menus exist from here on. Becomes the
    // instance.
    ovGame();
    // Fatal while started.
    ~ovGame() override;

    // Brings every in-game system up and loads the current sub-level; the run is real-time from its
    // end. Fatal when started.
    void Startup() override;
    // Takes them down again, in reverse. Fatal when not started.
    void Shutdown() override;
    // Steps of Startup: the sub-level's environment, and the sparkle pools of the level's budgets and
    // of the sub-level's generic sparkles.
    void Startup_EnvironmentalState();
    void Startup_SparkleManager();
    // One trace line: how many behaviours the graphics-events manager pooled, for how many ids.
    void TraceGraphicsEventPools() const;
    bool IsGameStarted() const { return m_isStarted; }

    // The frame loop: passes of the pacing mode until a step ends the executor. Fatal when there is
    // no execution profiler.
    void Execute() override;
    // One fixed simulation step: the world's systems in a fixed order while the game is live (not
    // paused and active); input, debug tools, cameras and the menus also while it is not. With the
    // simulation block switched off only input, the debug controls and the cameras run.
    void ExecuteSimulations() override;
    // One rendered frame: the device's frame around every active view selected in g_ovViewsToRender.
    // Nothing is drawn with the render block switched off.
    void RenderFrame() override;
    // Waits until two refreshes have passed since the last call (pacing mode 4).
    void SyncFrame() override;
    // Bracket the steps of one pass; seconds is the pass's step count times the step time.
    virtual void PreExecuteSimulationsLongTick(float seconds);
    virtual void PostExecuteSimulationsLongTick(float seconds);
    // Called on every poll while the loop waits for the display.
    virtual void Idle() {}

    // Takes the pacing mode and step time from the configuration; fatal for a mode outside 0 to 4.
    void SetupPacing();
    // Steps per second of a pacing mode under a broadcast standard: 60 for modes 2 and 3, else 25
    // for PAL and 30 otherwise.
    static float SimulationRate(int32_t syncMethod, int32_t broadcastStandard);

    // The first free slot takes the sub-scene; fatal when all four are taken.
    void ActivateSubScene(ovSubScene* subScene);
    // Clears the sub-scene's slot; fatal when it holds none.
    void DeactivateSubScene(ovSubScene* subScene);
    bool IsSubSceneActive(const ovSubScene* subScene) const;
    ovSubScene* GetSubScene(int slot) const { return m_subScenes[slot]; }

    // Whether the world runs this step: not paused and active.
    bool IsLive() const { return !m_isPaused && m_isActive; }
    // A view's place on the screen in pixels.
    struct ViewRect
    {
        int32_t m_left;
        int32_t m_top;
        int32_t m_right;
        int32_t m_bottom;
    };
    // Lays the active views out on a width x height display: one fills it, two are stacked top and
    // bottom, three or four fill the quarters row by row. Inactive views' rectangles are untouched.
    static void LayoutViewRects(const bool* active, int32_t viewCount, int32_t activeCount, int32_t width,
                                int32_t height, ViewRect* rects);
    // Makes the view active and lays the views out anew. Fatal before start-up and for an index
    // outside the views.
    void ActivateView(int32_t index);
    // Sets the active views' rectangles for the current display mode.
    void AdjustViewRects();
    int32_t GetActiveViewCount() const { return m_activeViewCount; }

    int32_t GetViewCount() const { return m_viewCount; }
    ovView* GetView(int32_t index) const { return m_views[index]; }
    bool IsViewActive(int32_t index) const { return m_viewActive[index]; }
    spScene* GetScene() const { return m_scene; }
    ovPlayerHUD* GetHUD() const { return m_hud; }
    ovGameDebugTools* GetDebugTools() const { return m_debugTools; }
    ovLevelManager* GetLevelManager() const { return m_levelManager; }
    ovModelArchive* GetModelArchive() const { return m_modelArchive; }
    ovUIInGame* GetInGameUI() const { return m_inGameUI; }

    int32_t GetSyncMethod() const { return m_syncMethod; }
    float GetSimulationRate() const { return m_simulationRate; }
    float GetSimulationStepTime() const { return m_simulationStepTime; }
    int32_t GetLastSyncRefreshCount() const { return m_lastSyncRefreshCount; }

    // Attaches a frame-metrics recorder, which the game owns from then on (null: none); Shutdown
    // deletes it. Nothing in the game attaches one; a developer's build does.
    void SetGameMetrics(utGameMetrics* metrics);
    utGameMetrics* GetGameMetrics() const { return m_gameMetrics; }

    // The one game executor while it exists.
    static ovGame* s_instance;

    // The game event that completes the running sub-level (a level's end trigger, the last sector's
    // warp): finish reason 0 and the run ends after this step. A run that already has its finish
    // reason (quit, death) keeps it.
    static constexpr char c_advanceSubLevelEvent[] = "AdvanceSubLevel";
    void CompleteSubLevel();

    // Seconds of the current simulation step (1/30 at start).
    static float GetStepTime() { return s_stepTime; }
    static void SetStepTime(float seconds) { s_stepTime = seconds; }
    // Simulation steps run in this in-game run.
    static int32_t GetSimulationFrameCounter() { return s_simulationFrameCounter; }
    static void SetSimulationFrameCounter(int32_t count) { s_simulationFrameCounter = count; }
    // Whether the game is paused; false while no in-game run sets it.
    static bool IsPaused() { return s_paused; }
    static void SetPaused(bool paused) { s_paused = paused; }

protected:
    // Runs PreExecuteSimulationsLongTick, up to k steps (fewer when one ends the executor) and
    // PostExecuteSimulationsLongTick, each with k times the step time.
    void RunStepBatch(int32_t steps);
    // RenderFrame, bracketed for the frame metrics.
    void RenderPassFrame();
    // Calls Idle and the program's wait hook until the display refresh count reaches the target.
    void WaitForRefresh(int32_t target);
    // The end of a mode 0 or 2 pass: waits for the target inside the frame-sync block unless the
    // pass is late; returns the refresh count the next pass counts from.
    int32_t WaitForTarget(utExecutionProfiler* profiler, int32_t target);
    // UpdateScripts of every active view's camera.
    void UpdateCameras(float seconds);
    // The live part of a step: the world's systems in their order.
    void ExecuteLiveSystems(utExecutionProfiler* profiler, float seconds);
    // At the start of live step `step`: counts what the heaps are asked for over steps 61 to 160 (the
    // frames drawn between them included), which a trace line reports; a step allocates nothing.
    void WatchAllocations(int32_t step);

    static constexpr int c_maxViews = 2;

    ovView* m_views[c_maxViews] = {};
    bool m_viewActive[c_maxViews] = {};
    int32_t m_viewCount = 1;
    int32_t m_activeViewCount = 0;
    ovSubScene* m_subScenes[c_subSceneSlots] = {};
    spScene* m_scene = nullptr;
    ovLevelManager* m_levelManager = nullptr;
    utGameMetrics* m_gameMetrics = nullptr;
    ovGameDebugTools* m_debugTools = nullptr;
    ovBasicEnvironmentalStateManager* m_environmentalStateManager = nullptr;
    ovEffectsManager* m_effectsManager = nullptr;
    ovPlayerHUD* m_hud = nullptr;
    ovUIInGame* m_inGameUI = nullptr;
    ovTextureSource* m_textureSource = nullptr;
    ovProceduralTextureArchive* m_proceduralTextureArchive = nullptr;
    ovSceneTreeManager* m_sceneTreeManager = nullptr;
    utTweakersManager* m_tweakersManager = nullptr;
    ovModelArchive* m_modelArchive = nullptr;
    ovShaderUtil* m_shaderUtil = nullptr;
    ovSurfaceParticleTestManager* m_surfaceParticleTestManager = nullptr;
    ovInGameShadowCaster* m_shadowCaster = nullptr;
    spShaderContextSourceBase* m_frameCounterContextSource = nullptr;
    bool m_isStarted = false;
    int32_t m_startMemoryID = 0;
    int32_t m_simulationFrameCounter = 0;
    int32_t m_exitAfterSimulationFrame = -1;
    uint64_t m_watchedGameHeap = 0; // the heaps' request counts when the watched steps began
    uint64_t m_watchedSystemHeap = 0;
    bool m_enableQATestAids = false;
    bool m_enableCantor = true;
    float m_simulationStepTime = 1.0f / 30.0f;
    float m_simulationRate = 30.0f;
    int32_t m_lastSyncRefreshCount = 0;
    int32_t m_syncMethod = 0;
    bool m_disableVSync = false;
    bool m_isPaused = false;
    bool m_isActive = true;

    // Microsecond clock at the start of the last Startup.
    static uint32_t m_startTime;

private:
    // Waits on c_advanceSubLevelEvent for the game.
    class SubLevelEnd : public ovEventHandler
    {
    public:
        explicit SubLevelEnd(ovGame& game) : m_game(game) {}
        void CallBack(const char* eventName, void* data) override;

    private:
        ovGame& m_game;
    };
    SubLevelEnd m_subLevelEnd{*this};

    static float s_stepTime;
    static int32_t s_simulationFrameCounter;
    static bool s_paused;
};
