#include "game/core/OV_Game.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_LevelManager.h"
#include "game/core/OV_View.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/shell/UT_DebugControlsDisplay.h"
#include "game/sound/OV_SoundSystem3.h"
#include "platform/host/HOST_Clock.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_RenderDevicePS2.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_Scene.h"
#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/UT_Boid.h"
#include "shell/UT_ExecutionProfiler.h"
#include "sound/CT3_AudioDevice.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Processor.h"
#include "support/KSW_Time.h"
#include "support/UT_GameMetrics.h"
#include "support/UT_RegionAndBroadcast.h"

float ovGame::s_stepTime = 1.0f / 30.0f;
int32_t ovGame::s_simulationFrameCounter = 0;
bool ovGame::s_paused = false;
ovGame* ovGame::s_instance = nullptr;
uint32_t g_ovViewsToRender = 0xFF;

namespace
{

int32_t RefreshCount()
{
    return static_cast<int32_t>(g_displayRefreshCount.load());
}

// Opens the block of the key; false (and nothing opened) when the key is switched off.
bool BeginBlock(utExecutionProfiler* profiler, utExecution key, utExecutionProfiler::LogKey& logKey)
{
    logKey = profiler->BeginExecution(key);
    return logKey != utExecutionProfiler::c_logKeyOff;
}

// Runs the work inside the block of the key unless the key is switched off.
template <typename Work>
void Gated(utExecutionProfiler* profiler, utExecution key, Work work)
{
    const utExecutionProfiler::LogKey logKey = profiler->BeginExecution(key);
    if (logKey == utExecutionProfiler::c_logKeyOff)
        return;
    work();
    profiler->EndExecution(logKey);
}

// Runs the work inside the block of the key; a key switched off only goes untimed.
template <typename Work>
void Timed(utExecutionProfiler* profiler, utExecution key, Work work)
{
    const utExecutionProfiler::LogKey logKey = profiler->BeginExecution(key);
    work();
    profiler->EndExecution(logKey);
}

} // namespace

ovGame::ovGame()
{
    s_instance = this;
}

ovGame::~ovGame()
{
    delete m_gameMetrics;
    m_gameMetrics = nullptr;
    s_instance = nullptr;
}

void ovGame::SetGameMetrics(utGameMetrics* metrics)
{
    if (metrics != m_gameMetrics)
        delete m_gameMetrics;
    m_gameMetrics = metrics;
}

float ovGame::SimulationRate(int32_t syncMethod, int32_t broadcastStandard)
{
    if (syncMethod == 2 || syncMethod == 3)
        return 60.0f;
    return broadcastStandard == 1 ? 25.0f : 30.0f;
}

void ovGame::SetupPacing()
{
    const shGameConfigSetting defaults;
    const shGameConfigSetting& settings =
        shGameConfig::s_instance != nullptr ? *shGameConfig::s_instance : defaults;
    m_syncMethod = settings.m_syncMethod;
    if (m_syncMethod < 0 || m_syncMethod >= c_syncMethodCount)
        KSW_FATAL("ovGame::Startup() -- sync method %d is not one of 0 to 4", m_syncMethod);
    m_disableVSync = settings.m_disablePS2VSync;
    m_exitAfterSimulationFrame = settings.m_exitAfterSimulationFrame;
    m_enableQATestAids = settings.m_enableQATestAids;
    m_enableCantor = settings.m_enableCantor;
    m_simulationRate = SimulationRate(m_syncMethod, utRegionAndBroadcast::GetBroadcastStandard());
    m_simulationStepTime = 1.0f / m_simulationRate;
    SetStepTime(m_simulationStepTime);
    m_lastSyncRefreshCount = 0;
}

void ovGame::UpdateCameras(float seconds)
{
    for (int i = 0; i < m_viewCount; ++i)
    {
        if (m_viewActive[i] && m_views[i] != nullptr)
            m_views[i]->GetCamera()->UpdateScripts(seconds);
    }
}

void ovGame::ExecuteSimulations()
{
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    const float t = m_simulationStepTime;
    const bool live = IsLive();
    if (live)
    {
        SetSimulationFrameCounter(++m_simulationFrameCounter);
        if (m_exitAfterSimulationFrame >= 0 && m_exitAfterSimulationFrame < m_simulationFrameCounter)
        {
            ExitExecution();
            return;
        }
    }
    if (m_gameMetrics != nullptr)
        m_gameMetrics->IncrementSimulationsCount();
    const utExecutionProfiler::LogKey simulation = profiler->BeginExecution(utExecution_InGameSimulation);
    if (simulation == utExecutionProfiler::c_logKeyOff)
    {
        // The world stands still; input, the debug controls and the cameras go on.
        if (m_inputManager != nullptr)
            m_inputManager->Update(t);
        if (m_enableQATestAids && utDebugControlsDisplay::GetInstance() != nullptr)
            utDebugControlsDisplay::GetInstance()->Update();
        UpdateCameras(t);
        return;
    }
    Timed(profiler, utExecution_InputManagerUpdate,
          [&]
          {
              if (m_inputManager != nullptr)
                  m_inputManager->Update(t);
          });
    if (live && m_levelManager != nullptr)
        Gated(profiler, utExecution_LevelManagerUpdate, [&] { m_levelManager->Update(t); });
    if (live)
    {
        if (m_scene != nullptr)
            m_scene->Update();
        if (ovCollisionManager::IsStarted())
            Gated(profiler, utExecution_CollisionManagerUpdate, [&] { ovCollisionManager::Update(t); });
        utBoidManager::Update(t);
        Gated(profiler, utExecution_EffectManagerUpdate, [&] { spxEffectManager::Update(t); });
    }
    UpdateCameras(t);
    profiler->EndExecution(simulation);
}

void ovGame::RenderFrame()
{
    if (m_gameMetrics != nullptr)
    {
        m_gameMetrics->m_previousFrame = m_gameMetrics->m_currentFrame;
        m_gameMetrics->m_currentFrame = utGameFrameMetrics();
        m_gameMetrics->IncrementRendersCount();
    }
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    if (m_renderDevice == nullptr)
        return;
    Gated(profiler, utExecution_InGameRender,
          [&]
          {
              Timed(profiler, utExecution_BeginFrame, [&] { m_renderDevice->BeginFrame(); });
              if (m_renderStateManager != nullptr)
                  Timed(profiler, utExecution_BeginFrame, [&] { m_renderStateManager->BeginFrame(); });
              for (int32_t i = 0; i < m_viewCount; ++i)
              {
                  Timed(profiler, utExecution_ViewRender,
                        [&]
                        {
                            if (m_viewActive[i] && m_views[i] != nullptr &&
                                (g_ovViewsToRender & (1u << i)) != 0)
                                m_views[i]->Render();
                        });
              }
              if (m_renderStateManager != nullptr)
                  Timed(profiler, utExecution_EndFrame, [&] { m_renderStateManager->EndFrame(); });
              Timed(profiler, utExecution_EndFrame, [&] { m_renderDevice->EndFrame(); });
          });
}

void ovGame::PreExecuteSimulationsLongTick(float /*seconds*/)
{
    ctAudioDeviceBase* device = ovSoundSystem3::GetAudioDevice();
    if (m_enableCantor && device != nullptr)
        Timed(utExecutionProfiler::GetInstance(), utExecution_SoundDeviceBeginFrame,
              [device] { device->BeginFrame(); });
}

void ovGame::PostExecuteSimulationsLongTick(float seconds)
{
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    Gated(profiler, utExecution_InGameSimulation,
          [&]
          {
              if (ovSoundSystem3* sound = ovSoundSystem3::Instance())
                  Gated(profiler, utExecution_SoundSystemUpdate, [&] { sound->Update(seconds); });
          });
    ctAudioDeviceBase* device = ovSoundSystem3::GetAudioDevice();
    if (m_enableCantor && device != nullptr)
        Timed(profiler, utExecution_SoundDeviceEndFrame, [device] { device->EndFrame(); });
}

void ovGame::RunStepBatch(int32_t steps)
{
    const float seconds = static_cast<float>(steps) * m_simulationStepTime;
    PreExecuteSimulationsLongTick(seconds);
    for (int32_t i = 0; i < steps && !IsExecutionFinished(); ++i)
    {
        if (m_gameMetrics != nullptr)
            m_gameMetrics->GetFrameDisplay().StartSimulation(i);
        ExecuteSimulations();
        if (m_gameMetrics != nullptr)
            m_gameMetrics->GetFrameDisplay().EndSimulation(i);
    }
    PostExecuteSimulationsLongTick(seconds);
}

void ovGame::RenderPassFrame()
{
    if (m_gameMetrics != nullptr)
        m_gameMetrics->GetFrameDisplay().StartRender(0);
    RenderFrame();
    if (m_gameMetrics != nullptr)
        m_gameMetrics->GetFrameDisplay().EndRender(0);
}

void ovGame::WaitForRefresh(int32_t target)
{
    while (RefreshCount() - target < 0)
    {
        Idle();
        ee::IdleWait();
    }
}

int32_t ovGame::WaitForTarget(utExecutionProfiler* profiler, int32_t target)
{
    // With the frame-sync block switched off the pass only skips its wait.
    utExecutionProfiler::LogKey logKey = 0;
    const bool waits = BeginBlock(profiler, utExecution_WaitForDisplayRefresh, logKey);
    const int32_t now = RefreshCount();
    int32_t last = target;
    if (target - now < 0)
        last = now + 1; // late: count from the refresh after this one
    else if (waits && !m_disableVSync)
    {
        if (m_gameMetrics != nullptr)
        {
            m_gameMetrics->GetFrameDisplay().StartWait();
            const kswTimeMark waitMark;
            WaitForRefresh(target);
            const float seconds = waitMark.SecondsPast();
            m_gameMetrics->AddWait(seconds);
            m_gameMetrics->m_currentFrame.m_waitSeconds = seconds;
            m_gameMetrics->GetFrameDisplay().EndWait();
        }
        else
            WaitForRefresh(target);
    }
    if (waits)
        profiler->EndExecution(logKey);
    return last;
}

void ovGame::Execute()
{
    SetExecuteState(ExecuteState_Running);
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    if (profiler == nullptr)
        KSW_FATAL("ovGame::Execute() -- no execution profiler");
    int32_t last = RefreshCount();
    float carry = 0.0f;
    while (!IsExecutionFinished())
    {
        kswProcessor::ResetCounters();
        profiler->BeginFrame();
        switch (m_syncMethod)
        {
        case 0:
        case 2:
        {
            // Mode 0 steps once per two refreshes, keeping the fraction; mode 2 once per refresh.
            const int32_t interval = m_syncMethod == 0 ? 2 : 1;
            RenderPassFrame();
            const int32_t n = RefreshCount();
            const int32_t target = (last + interval) - (n + 1) > 0 ? last + interval : n + 1;
            int32_t steps = target - last;
            if (interval == 2)
            {
                const float a = carry + static_cast<float>(target - last) / 2.0f;
                steps = static_cast<int32_t>(a);
                carry = a - static_cast<float>(steps);
            }
            if (steps > c_maxStepsPerPass)
                steps = c_maxStepsPerPass;
            RunStepBatch(steps);
            if (IsExecutionFinished())
                return;
            last = WaitForTarget(profiler, target);
            break;
        }
        case 1:
        {
            RenderPassFrame();
            int32_t target = RefreshCount() + 1;
            if ((target & 1) != 0)
                ++target;
            RunStepBatch((target - last) / 2);
            if (IsExecutionFinished())
                return;
            last = target;
            carry = 0.0f;
            break;
        }
        case 3:
        case 4:
        {
            RenderPassFrame();
            const int32_t n = RefreshCount();
            RunStepBatch(1);
            if (IsExecutionFinished())
                return;
            if (m_syncMethod == 4)
            {
                if (m_gameMetrics != nullptr)
                    m_gameMetrics->GetFrameDisplay().StartWait();
                SyncFrame();
                if (m_gameMetrics != nullptr)
                    m_gameMetrics->GetFrameDisplay().EndWait();
            }
            last = n;
            carry = 0.0f;
            break;
        }
        default:
            break;
        }
        profiler->EndFrame();
    }
}

void ovGame::SyncFrame()
{
    if (m_disableVSync)
        return;
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    utExecutionProfiler::LogKey logKey = 0;
    if (profiler != nullptr && !BeginBlock(profiler, utExecution_WaitForDisplayRefresh, logKey))
        return;
    int32_t n = RefreshCount();
    while (n - (m_lastSyncRefreshCount + 2) < 0)
    {
        if (m_lastSyncRefreshCount - n > 1800)
            m_lastSyncRefreshCount = n;
        else
        {
            Idle();
            ee::IdleWait();
        }
        n = RefreshCount();
    }
    m_lastSyncRefreshCount = n;
    if (profiler != nullptr)
        profiler->EndExecution(logKey);
}

void ovGame::ActivateSubScene(ovSubScene* subScene)
{
    if (subScene == nullptr)
        return;
    for (ovSubScene*& slot : m_subScenes)
    {
        if (slot == nullptr)
        {
            slot = subScene;
            return;
        }
    }
    KSW_FATAL("ovGame::ActivateSubScene() -- Trying to activate too many subscenes");
}

void ovGame::DeactivateSubScene(ovSubScene* subScene)
{
    for (ovSubScene*& slot : m_subScenes)
    {
        if (subScene != nullptr && slot == subScene)
        {
            slot = nullptr;
            return;
        }
    }
    KSW_FATAL("ovGame::DeActivateSubScene() -- subscene was not in the active list");
}

bool ovGame::IsSubSceneActive(const ovSubScene* subScene) const
{
    for (const ovSubScene* slot : m_subScenes)
    {
        if (subScene != nullptr && slot == subScene)
            return true;
    }
    return false;
}

void ovGame::LayoutViewRects(const bool* active, int32_t viewCount, int32_t activeCount, int32_t width,
                             int32_t height, ViewRect* rects)
{
    int32_t w = 0;
    int32_t h = 0;
    if (activeCount == 1)
    {
        w = width;
        h = height;
    }
    else if (activeCount == 2)
    {
        w = width;
        h = height / 2;
    }
    else if (activeCount == 3 || activeCount == 4)
    {
        w = width / 2;
        h = height / 2;
    }
    int32_t x = 0;
    int32_t y = 0;
    for (int32_t i = 0; i < viewCount; ++i)
    {
        if (!active[i])
            continue;
        rects[i] = ViewRect{x, y, x + w, y + h};
        x += w;
        if (x >= width)
        {
            x = 0;
            y += h;
        }
    }
}

void ovGame::ActivateView(int32_t index)
{
    if (!IsStarted())
        KSW_FATAL("[ovGame::ActivateView]: Must call Startup() before this function.");
    if (index < 0 || index >= m_viewCount)
        KSW_FATAL("Tried to activate view outside valid view range %d max is %d\n", index, m_viewCount);
    if (m_viewActive[index])
        return;
    m_viewActive[index] = true;
    ++m_activeViewCount;
    AdjustViewRects();
}

void ovGame::AdjustViewRects()
{
    const spDisplayModeInfo mode = m_renderDevice->GetDisplayModeInfo(-1);
    ViewRect rects[c_maxViews] = {};
    LayoutViewRects(m_viewActive, m_viewCount, m_activeViewCount, mode.m_width, mode.m_height, rects);
    for (int32_t i = 0; i < m_viewCount; ++i)
    {
        if (m_viewActive[i] && m_views[i] != nullptr)
            m_views[i]->SetRect(static_cast<float>(rects[i].m_left), static_cast<float>(rects[i].m_top),
                                static_cast<float>(rects[i].m_right), static_cast<float>(rects[i].m_bottom));
    }
}
