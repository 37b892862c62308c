#include "game/core/OV_Game.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/core/OV_LevelManager.h"
#include "game/materials/OV_SubScene.h"

#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/scene/SP_Scene.h"
#include "shell/SH_GameConfig.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/UT_GameMetrics.h"
#include "support/UT_RegionAndBroadcast.h"

#include "platform/host/HOST_Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Each pass's render and each step take the scripted number of display refreshes; every poll of a
// wait is one refresh. Logs R for a render, s for a step, w for a poll, and ends in the first step
// of the last scripted pass.
class PacedGame : public ovGame
{
public:
    struct Pass
    {
        int m_render; // refreshes the render takes
        int m_step;   // refreshes each step takes
    };

    explicit PacedGame(std::vector<Pass> passes) : m_passes(std::move(passes)) {}

    void RenderFrame() override
    {
        m_log += 'R';
        g_displayRefreshCount += static_cast<uint32_t>(m_passes[m_pass++].m_render);
    }
    void ExecuteSimulations() override
    {
        m_log += 's';
        g_displayRefreshCount += static_cast<uint32_t>(m_passes[m_pass - 1].m_step);
        if (m_pass == m_passes.size())
            EndExecution();
    }
    void Idle() override
    {
        m_log += 'w';
        ++g_displayRefreshCount;
    }
    void PreExecuteSimulationsLongTick(float seconds) override { m_pre.push_back(seconds); }
    void PostExecuteSimulationsLongTick(float seconds) override { m_post.push_back(seconds); }

    void SetLastSyncRefreshCount(int32_t count) { m_lastSyncRefreshCount = count; }

    std::string m_log;
    std::vector<float> m_pre;
    std::vector<float> m_post;

private:
    std::vector<Pass> m_passes;
    size_t m_pass = 0;
};

class ovGameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_displayRefreshCount = 100;
        // The pacing follows the broadcast standard: NTSC here, whatever region an earlier test left.
        utRegionAndBroadcast::SetCodeFileReader(
            [](const kswString&, int32_t& region)
            {
                region = utRegion_NorthAmerica;
                return utRegionAndBroadcast::ReadResult_Ok;
            });
        utRegionAndBroadcast::Startup();
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
    }
    void TearDown() override { g_displayRefreshCount = 0; }

    // Runs the passes in the pacing mode; returns the log.
    std::string Run(int32_t syncMethod, std::vector<PacedGame::Pass> passes, bool disableVSync = false)
    {
        m_config.m_syncMethod = syncMethod;
        m_config.m_disablePS2VSync = disableVSync;
        PacedGame game(std::move(passes));
        game.SetupPacing();
        game.Execute();
        EXPECT_EQ(game.GetExecuteState(), ovExecutor::ExecuteState_Ended);
        m_pre = game.m_pre;
        return game.m_log;
    }

    void ExpectSeconds(const std::vector<float>& seconds) const
    {
        ASSERT_EQ(m_pre.size(), seconds.size());
        for (size_t i = 0; i < seconds.size(); ++i)
            EXPECT_FLOAT_EQ(m_pre[i], seconds[i]);
    }

    shGameConfig m_config;
    utExecutionProfiler m_profiler;
    std::vector<float> m_pre;
};

} // namespace

TEST_F(ovGameTest, PacingModesRenderStepAndWaitAsTheRefreshesPass)
{
    struct Case
    {
        const char* m_name;
        int32_t m_syncMethod;
        std::vector<PacedGame::Pass> m_passes;
        const char* m_log;
    };
    const Case cases[] = {
        // Keeping up: one step per pass, a wait of two refreshes.
        {"mode 0 keeping up", 0, {{0, 0}, {0, 0}, {0, 0}}, "RswwRswwRs"},
        // A pass of 5 refreshes runs 2 steps and carries half a step: the next pass of 3 runs 2.
        {"mode 0 slow pass", 0, {{4, 0}, {2, 0}, {0, 0}}, "RsswRsswRs"},
        // 9 refreshes: 4.5 steps, capped at 3.
        {"mode 0 capped", 0, {{8, 0}, {0, 0}}, "RssswRs"},
        // Steps ending after the target: no wait; the next target counts from the refresh after.
        {"mode 0 late", 0, {{0, 3}, {0, 0}, {0, 0}}, "RsRswwwRs"},
        // One 1/60 s step per refresh, up to 3.
        {"mode 2 keeping up", 2, {{0, 0}, {0, 0}}, "RswRs"},
        {"mode 2 capped", 2, {{5, 0}, {0, 0}}, "RssswRs"},
        // Never waits; steps for the even refreshes passed.
        {"mode 1", 1, {{2, 0}, {2, 0}, {2, 0}}, "RssRsRs"},
        {"mode 3", 3, {{0, 0}, {0, 0}, {0, 0}}, "RsRsRs"},
        // Mode 4 waits in SyncFrame for two refreshes since the last.
        {"mode 4", 4, {{0, 0}, {0, 0}, {0, 0}}, "RsRswwRs"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        g_displayRefreshCount = 100;
        EXPECT_EQ(Run(c.m_syncMethod, c.m_passes), c.m_log);
    }
}

TEST_F(ovGameTest, AStepBatchIsBracketedWithItsStepsTimesTheStepTime)
{
    EXPECT_EQ(Run(0, {{4, 0}, {0, 0}}), "RsswRs");
    ExpectSeconds({2.0f / 30.0f, 1.0f / 30.0f});
    EXPECT_EQ(Run(2, {{5, 0}, {0, 0}}), "RssswRs");
    ExpectSeconds({3.0f / 60.0f, 1.0f / 60.0f});
}

TEST_F(ovGameTest, WithoutTheDisplayWaitThePassesRunOnWithoutPolling)
{
    EXPECT_EQ(Run(0, {{0, 0}, {0, 0}, {0, 0}}, true), "RsRsRs");
    // The frame-sync block switched off skips only the wait: the run still ends through its steps.
    m_profiler.SetKeyState(utExecution_WaitForDisplayRefresh, utExecutionProfiler::KeyState_Off);
    EXPECT_EQ(Run(0, {{0, 0}, {0, 0}, {0, 0}}), "RsRsRs");
    EXPECT_EQ(Run(4, {{0, 0}, {0, 0}, {0, 0}}), "RsRsRs");
}

TEST_F(ovGameTest, SyncFrameWaitsTwoRefreshesAndFollowsARestartedCount)
{
    PacedGame game({});
    game.SetupPacing();
    game.SetLastSyncRefreshCount(150);
    game.SyncFrame();
    EXPECT_EQ(game.m_log, std::string(52, 'w'));
    EXPECT_EQ(game.GetLastSyncRefreshCount(), 152);

    // More than 1800 below the last: the count was restarted, so two refreshes from now.
    game.m_log.clear();
    g_displayRefreshCount = 100;
    game.SetLastSyncRefreshCount(2000);
    game.SyncFrame();
    EXPECT_EQ(game.m_log, "ww");
    EXPECT_EQ(game.GetLastSyncRefreshCount(), 102);
}

TEST_F(ovGameTest, StepRateFollowsTheModeAndTheBroadcastStandard)
{
    struct Case
    {
        int32_t m_syncMethod;
        int32_t m_standard;
        float m_rate;
    };
    const Case cases[] = {{0, 0, 30.0f}, {0, 1, 25.0f}, {0, 7, 30.0f}, {1, 1, 25.0f},
                          {4, 0, 30.0f}, {2, 1, 60.0f}, {3, 0, 60.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.m_syncMethod << " standard " << c.m_standard);
        EXPECT_EQ(ovGame::SimulationRate(c.m_syncMethod, c.m_standard), c.m_rate);
    }
    m_config.m_syncMethod = 2;
    PacedGame game({});
    game.SetupPacing();
    EXPECT_EQ(ovGame::GetStepTime(), 1.0f / 60.0f);
    EXPECT_EQ(ovGame::s_instance, &game);
}

TEST_F(ovGameTest, UnknownSyncMethodIsRefused)
{
    ovTest::FatalToStderr();
    m_config.m_syncMethod = 5;
    EXPECT_DEATH(
        {
            PacedGame game({});
            game.SetupPacing();
        },
        "sync method 5 is not one of 0 to 4");
}

TEST_F(ovGameTest, SubScenesTakeTheFourSlots)
{
    ovTest::FatalToStderr();
    PacedGame game({});
    int scenes[5] = {};
    auto subScene = [&scenes](int i) { return reinterpret_cast<ovSubScene*>(&scenes[i]); };
    for (int i = 0; i < 4; ++i)
        game.ActivateSubScene(subScene(i));
    EXPECT_TRUE(game.IsSubSceneActive(subScene(3)));
    EXPECT_DEATH(game.ActivateSubScene(subScene(4)),
                 "ovGame::ActivateSubScene\\(\\) -- Trying to activate too many subscenes");
    game.DeactivateSubScene(subScene(1));
    EXPECT_FALSE(game.IsSubSceneActive(subScene(1)));
    game.ActivateSubScene(subScene(4));
    EXPECT_EQ(game.GetSubScene(1), subScene(4));
    EXPECT_DEATH(game.DeactivateSubScene(subScene(1)),
                 "ovGame::DeActivateSubScene\\(\\) -- subscene was not in the active list");
}

TEST_F(ovGameTest, TheLoopAllocatesNothing)
{
    std::vector<PacedGame::Pass> passes(100, PacedGame::Pass{1, 0});
    m_config.m_syncMethod = 0;
    PacedGame game(std::move(passes));
    game.SetupPacing();
    game.m_log.reserve(1000);
    game.m_pre.reserve(200);
    game.m_post.reserve(200);
    const kswTest::AllocationCounter counter;
    game.Execute();
    EXPECT_EQ(counter.GetHeapCount(), 0);
    EXPECT_EQ(counter.GetStringCount(), 0u);
    EXPECT_EQ(game.m_log.size(), 100u * 3u - 1u);
}

namespace
{

// The virtual clock at 60 refreshes a second while it lives: each poll of a wait is one refresh.
struct SixtyHertz
{
    SixtyHertz()
    {
        hostClock::Reset(hostClockKind::Virtual);
        hostClock::SetVBlankRate(60, 1);
    }
    ~SixtyHertz() { hostClock::SetVBlankRate(60000, 1001); }
};

uint32_t Blue(const utFrameDisplay::Sample& sample)
{
    return (sample.m_colour >> 16) & 0xFF;
}

} // namespace

TEST_F(ovGameTest, AnAttachedRecorderTimesRendersStepsAndWaits)
{
    const SixtyHertz clock;
    m_config.m_syncMethod = 0;
    m_config.m_disablePS2VSync = false;
    // A capped batch of three steps, then passes that keep up and wait two refreshes each.
    std::vector<PacedGame::Pass> passes = {{8, 0}};
    passes.resize(320, PacedGame::Pass{0, 0});
    PacedGame game(std::move(passes));
    game.SetupPacing();
    auto* metrics = new utGameMetrics;
    game.SetGameMetrics(metrics);
    game.Execute();

    // The window restarted at the first wait to end more than ten seconds in (the 301st of 1/30 s);
    // since then: render, step, wait ...
    const std::vector<utFrameDisplay::Sample>& samples = metrics->GetFrameDisplay().GetSamples();
    EXPECT_LT(samples.size(), 70u);
    EXPECT_FALSE(samples.empty());
    const auto red = [](const utFrameDisplay::Sample& s)
    { return s.m_colour == utFrameDisplay::c_waitColour; };
    for (size_t i = 0; i + 2 < samples.size(); i += 3)
    {
        EXPECT_EQ(samples[i].m_colour, utFrameDisplay::c_renderColour) << i;
        EXPECT_EQ(Blue(samples[i + 1]), 63u) << i;
        EXPECT_TRUE(red(samples[i + 2])) << i;
    }
    EXPECT_NEAR(metrics->m_currentFrame.m_waitSeconds, 2.0f / 60.0f, 1e-3f);
}

TEST_F(ovGameTest, AModeThatNeverWaitsStopsTheTimelineAtSeventy)
{
    struct Case
    {
        const char* m_name;
        int32_t m_syncMethod;
        bool m_disableVSync;
    };
    for (const Case& c : {Case{"mode 1", 1, false}, Case{"mode 0 without the wait", 0, true}})
    {
        SCOPED_TRACE(c.m_name);
        const SixtyHertz clock;
        g_displayRefreshCount = 100;
        m_config.m_syncMethod = c.m_syncMethod;
        m_config.m_disablePS2VSync = c.m_disableVSync;
        PacedGame game(std::vector<PacedGame::Pass>(60, PacedGame::Pass{4, 0}));
        game.SetupPacing();
        auto* metrics = new utGameMetrics;
        game.SetGameMetrics(metrics);
        game.Execute();
        const std::vector<utFrameDisplay::Sample>& samples = metrics->GetFrameDisplay().GetSamples();
        ASSERT_EQ(samples.size(), 70u);
        for (const utFrameDisplay::Sample& sample : samples)
            EXPECT_NE(sample.m_colour, utFrameDisplay::c_waitColour);
        EXPECT_EQ(samples[0].m_colour, utFrameDisplay::c_renderColour);
        EXPECT_EQ(Blue(samples[1]), 63u);
        EXPECT_EQ(Blue(samples[2]), 127u);
    }
}

TEST_F(ovGameTest, TheGameCountsItsFramesAndStepsIntoTheRecorder)
{
    hostClock::Reset(hostClockKind::Virtual);
    ovGame game;
    game.SetupPacing();
    auto* metrics = new utGameMetrics;
    game.SetGameMetrics(metrics);
    metrics->m_currentFrame.m_waitSeconds = 0.5f;
    game.RenderFrame();
    EXPECT_FLOAT_EQ(metrics->m_previousFrame.m_waitSeconds, 0.5f);
    EXPECT_FLOAT_EQ(metrics->m_currentFrame.m_waitSeconds, 0.0f);
    game.RenderFrame();
    game.ExecuteSimulations();
    EXPECT_EQ(metrics->GetRendersThisSecond(), 2);
    EXPECT_EQ(metrics->GetSimulationsThisSecond(), 1);
}

namespace
{

// Runs its own steps; the fields the in-game menus and the configuration write are set directly.
class SteppedGame : public ovGame
{
public:
    void SetLive(bool paused, bool active)
    {
        m_isPaused = paused;
        m_isActive = active;
    }
    int32_t Counter() const { return m_simulationFrameCounter; }
};

} // namespace

TEST_F(ovGameTest, TheStepLimitEndsTheRunOnTheFirstLiveStepBeyondIt)
{
    struct Case
    {
        int32_t m_limit;
        int m_stepsBeforeExit; // -1: never
    };
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{-1, -1}})
    {
        SCOPED_TRACE(testing::Message() << "limit " << c.m_limit);
        m_config.m_exitAfterSimulationFrame = c.m_limit;
        SteppedGame game;
        game.SetupPacing();
        int steps = 0;
        while (steps < 10 && !game.IsExecutionFinished())
        {
            game.ExecuteSimulations();
            if (!game.IsExecutionFinished())
                ++steps;
        }
        EXPECT_EQ(game.GetExecuteState(),
                  c.m_stepsBeforeExit < 0 ? ovExecutor::ExecuteState_Running : ovExecutor::ExecuteState_Quit);
        EXPECT_EQ(steps, c.m_stepsBeforeExit < 0 ? 10 : c.m_stepsBeforeExit);
    }
}

TEST_F(ovGameTest, OnlyLiveStepsCount)
{
    SteppedGame game;
    game.SetupPacing();
    game.ExecuteSimulations();
    game.SetLive(true, true);
    game.ExecuteSimulations();
    game.SetLive(false, false);
    game.ExecuteSimulations();
    game.SetLive(false, true);
    // The simulation block switched off still counts the step.
    m_profiler.SetKeyState(utExecution_InGameSimulation, utExecutionProfiler::KeyState_Off);
    game.ExecuteSimulations();
    EXPECT_EQ(game.Counter(), 2);
    EXPECT_EQ(ovGame::GetSimulationFrameCounter(), 2);
}

TEST_F(ovGameTest, ActiveViewsShareTheDisplay)
{
    using Rect = ovGame::ViewRect;
    const auto same = [](const Rect& a, const Rect& b) {
        return a.m_left == b.m_left && a.m_top == b.m_top && a.m_right == b.m_right &&
               a.m_bottom == b.m_bottom;
    };
    Rect rects[4] = {};
    const bool one[2] = {false, true};
    ovGame::LayoutViewRects(one, 2, 1, 512, 448, rects);
    EXPECT_TRUE(same(rects[1], Rect{0, 0, 512, 448}));
    const bool two[2] = {true, true};
    ovGame::LayoutViewRects(two, 2, 2, 512, 448, rects);
    EXPECT_TRUE(same(rects[0], Rect{0, 0, 512, 224}));
    EXPECT_TRUE(same(rects[1], Rect{0, 224, 512, 448}));
    const bool three[4] = {true, false, true, true};
    ovGame::LayoutViewRects(three, 4, 3, 512, 448, rects);
    EXPECT_TRUE(same(rects[0], Rect{0, 0, 256, 224}));
    EXPECT_TRUE(same(rects[2], Rect{256, 0, 512, 224}));
    EXPECT_TRUE(same(rects[3], Rect{0, 224, 256, 448}));
}

TEST_F(ovGameTest, ActivatingAViewBeforeStartupIsFatal)
{
    ovTest::FatalToStderr();
    SteppedGame game;
    EXPECT_DEATH(game.ActivateView(0),
                 "\\[ovGame::ActivateView\\]: Must call Startup\\(\\) before this function.");
}

namespace
{

// A step's neighbours that log when they run: the level manager, the main scene and a sub-scene,
// each writing its letter, in a game whose paused and active flags the test sets.
std::string g_neighbourLog;

class LoggingLevelManager : public ovLevelManager
{
public:
    void Update(float) override { g_neighbourLog += 'L'; }
};

class LoggingScene : public spScene
{
public:
    void Update() override { g_neighbourLog += 'S'; }
};

class LoggingSubScene : public ovSubScene
{
public:
    void Update() override { g_neighbourLog += 'U'; }
    void UpdateRenderSurface() override { g_neighbourLog += 'R'; }
};

class NeighbourGame : public SteppedGame
{
public:
    NeighbourGame()
    {
        m_levelManager = new LoggingLevelManager;
        m_scene = new LoggingScene;
        ActivateSubScene(&m_subScene);
    }
    ~NeighbourGame() override
    {
        DeactivateSubScene(&m_subScene);
        delete m_scene;
        m_scene = nullptr;
        delete m_levelManager;
        m_levelManager = nullptr;
    }

private:
    LoggingSubScene m_subScene;
};

// Which profiler blocks a step opened (in any enclosing block): the keys a step may run.
class StepBlocks
{
public:
    explicit StepBlocks(utExecutionProfiler& profiler) : m_profiler(profiler) {}

    // The keys of the list that ran during the step, as a string of their numbers.
    std::string Ran(NeighbourGame& game, const std::vector<utExecution>& keys)
    {
        g_neighbourLog.clear();
        m_profiler.BeginFrame();
        game.PreExecuteSimulationsLongTick(game.GetSimulationStepTime());
        game.ExecuteSimulations();
        game.PostExecuteSimulationsLongTick(game.GetSimulationStepTime());
        std::string ran;
        for (utExecution key : keys)
        {
            for (int enclosing = 0; enclosing < utExecution_Count; ++enclosing)
            {
                if (m_profiler.GetFrameTime(key, static_cast<utExecution>(enclosing)) >= 0)
                {
                    ran += std::to_string(key) + " ";
                    break;
                }
            }
        }
        m_profiler.EndFrame();
        return ran;
    }

private:
    utExecutionProfiler& m_profiler;
};

const std::vector<utExecution> c_stepKeys = {
    utExecution_InGameSimulation,    utExecution_InputManagerUpdate,   utExecution_LevelManagerUpdate,
    utExecution_WeaponSystemUpdate,  utExecution_SubSceneUpdate,       utExecution_CollisionManagerUpdate,
    utExecution_EffectManagerUpdate, utExecution_SparkleManagerUpdate, utExecution_AnimationManagerUpdate,
    utExecution_InGameMenusUpdate,   utExecution_SoundSystemUpdate,
};

} // namespace

TEST_F(ovGameTest, ALiveStepRunsTheWorldInOrderAPausedOneOnlyInputCamerasAndMenus)
{
    NeighbourGame game;
    game.SetupPacing();
    StepBlocks blocks(m_profiler);

    EXPECT_EQ(blocks.Ran(game, c_stepKeys), "3 55 54 57 83 73 71 53 62 ");
    // The level manager first, then the main scene, then the sub-scenes.
    EXPECT_EQ(g_neighbourLog, "LSU");

    for (const auto& [paused, active] : {std::pair{true, true}, std::pair{false, false}})
    {
        SCOPED_TRACE(testing::Message() << "paused " << paused << " active " << active);
        game.SetLive(paused, active);
        EXPECT_EQ(blocks.Ran(game, c_stepKeys), "3 55 62 ");
        EXPECT_EQ(g_neighbourLog, "");
    }

    // The simulation block switched off: nothing of the world, the menus or the sound.
    game.SetLive(false, true);
    m_profiler.SetKeyState(utExecution_InGameSimulation, utExecutionProfiler::KeyState_Off);
    EXPECT_EQ(blocks.Ran(game, c_stepKeys), "");
    EXPECT_EQ(g_neighbourLog, "");
}
