#pragma once
// Times the named blocks of every frame and, through the same calls, lets each block be switched
// off. Code brackets a block with BeginExecution (key in, log key out) and EndExecution (log key
// in); a log key of 17 means the block is off and the caller skips it. Each block is charged only
// the time spent in it and not in the blocks nested inside it, against the pair (block, enclosing
// block) of the current frame. Main thread only; nothing is allocated after construction.

#include <cstdint>

// The block keys. Key 0 is the whole frame; utExecution_Count (115) stands for no key.
enum utExecution : int32_t
{
    utExecution_Frame = 0,
    utExecution_CollisionManagerUpdate = 2,
    utExecution_InGameSimulation = 3,
    utExecution_InGameRender = 4,
    utExecution_WaitForDisplayRefresh = 5,
    utExecution_ViewRender = 6,
    utExecution_RenderSurfacesUpdate = 9,
    utExecution_DebugToolsRender = 10,
    utExecution_BeginFrame = 14,
    utExecution_EndFrame = 15,
    utExecution_SoundDeviceBeginFrame = 18,
    utExecution_SoundDeviceEndFrame = 19,
    utExecution_InGameMenusRender = 20,
    utExecution_HUDRender = 21,
    utExecution_ParticleStemRender = 28,
    utExecution_WeaponRender = 29,
    utExecution_WeaponCull = 30,
    utExecution_ShadowCasterRender = 36,
    utExecution_ScheduledObjectsRender = 37,
    utExecution_ScheduledObjectsCull = 38,
    utExecution_LevelModelCull = 42,
    utExecution_LevelModelRender = 43,
    utExecution_DepthFogRender = 47,
    utExecution_DynamicLightingApply = 48,
    utExecution_OrvTapeRender = 49,
    utExecution_DebugToolsSceneUpdate = 52,
    utExecution_AnimationManagerUpdate = 53,
    utExecution_LevelManagerUpdate = 54,
    utExecution_InputManagerUpdate = 55,
    utExecution_SoundSystemUpdate = 56,
    utExecution_WeaponSystemUpdate = 57,
    utExecution_DebugToolsUpdate = 58,
    utExecution_InGameMenusUpdate = 62,
    utExecution_IncidentalSceneUpdate = 63,
    utExecution_WorldSpaceEffectGroupRender = 64,
    utExecution_WorldSpaceEffectGroupCull = 65,
    utExecution_CreatureSystemUpdate = 67,
    utExecution_CutSceneSystemUpdate = 68,
    utExecution_HUDUpdate = 69,
    utExecution_SparkleManagerUpdate = 71,
    utExecution_EffectManagerUpdate = 73,
    utExecution_ScheduledObjectsUpdate = 74,
    utExecution_ScreenFlashRender = 75,
    utExecution_DamageScreenFlashUpdate = 76,
    utExecution_SlimeCurveRender = 77,
    utExecution_EdgeGlowRender = 78,
    utExecution_LaserBeamRender = 79,
    utExecution_TentacleUpdate = 80,
    utExecution_AvoidCreatures = 81,
    utExecution_SubSceneUpdate = 83,
    utExecution_EffectsManagerUpdate = 84,
    utExecution_MasterEffectGroupsCull = 108,
    utExecution_MasterEffectGroupsRender = 109,
    utExecution_MasterEffectGroupsUpdate = 110,
    utExecution_MasterEmbeddedAnimationGroupsCull = 111,
    utExecution_MasterEmbeddedAnimationGroupsRender = 112,
    utExecution_MasterEmbeddedAnimationGroupsUpdate = 113,
    utExecution_Last = 114,
    utExecution_Count = 115,
    utExecution_None = utExecution_Count,
};

// One history record: the frame table of a frame, then the peak table as it stood after it.
struct utExecutionProfilerResult
{
    int32_t m_frame[utExecution_Count][utExecution_Count];
    int32_t m_peak[utExecution_Count][utExecution_Count];
};

class utExecutionProfiler
{
public:
    // 0 to 15: the depth of the opened block; 16: the stack was full and the block is not timed;
    // 17: the key is switched off and nothing was opened.
    using LogKey = int32_t;
    static constexpr LogKey c_logKeyStackFull = 16;
    static constexpr LogKey c_logKeyOff = 17;

    static constexpr int c_stackDepth = 16;
    static constexpr int c_historyCapacity = 3;

    enum KeyState : uint32_t
    {
        KeyState_Off = 0,
        KeyState_On = 1,
        KeyState_OffThenOnForOneFrame = 2, // off for the rest of this frame, on for the next, then off
        KeyState_OnThenOff = 3,            // on for this frame, then off
    };

    // The clock every reading goes through: a free-running 32-bit count, differences modulo 2^32.
    using ClockFunction = uint32_t (*)();
    // The render library's processor-counter number; a change between frames resets the peaks.
    using ProcessorCounterFunction = int32_t (*)();

    // Frame and peak tables 0, an empty history of 3 records, every key on; records the processor
    // counter and becomes the singleton.
    utExecutionProfiler();
    // Frees the history and clears the singleton.
    ~utExecutionProfiler();
    utExecutionProfiler(const utExecutionProfiler&) = delete;
    utExecutionProfiler& operator=(const utExecutionProfiler&) = delete;

    static utExecutionProfiler* GetInstance() { return s_instance; }

    // Starts a new frame (RestartProfile) and opens the frame block at depth 0.
    void BeginFrame();
    // Closes the frame block, files the frame as history record 0 and advances the key states.
    void EndFrame();
    // Opens a block of the key; 17 when the key or the frame key is off, 16 when the stack is full.
    // A key outside 0 to 114 is fatal.
    LogKey BeginExecution(utExecution key);
    // Closes the block opened at that depth and charges its own time; 16, 17 and a free record do
    // nothing.
    void EndExecution(LogKey logKey);
    // Clears the frame table (and the peak table when the processor counter changed) and frees the
    // block stack.
    void RestartProfile();

    // Sets a key's state (debug tools and tests). A key outside 0 to 114 is fatal.
    void SetKeyState(utExecution key, KeyState state);
    KeyState GetKeyState(utExecution key) const;

    // The current frame's cell (-1: the pair did not run this frame) and the peak cell.
    int32_t GetFrameTime(utExecution key, utExecution enclosing) const { return m_frame[key][enclosing]; }
    int32_t GetPeakTime(utExecution key, utExecution enclosing) const { return m_peak[key][enclosing]; }
    // The filed frames, newest first; index below GetHistoryCount.
    int32_t GetHistoryCount() const { return m_historyCount; }
    const utExecutionProfilerResult& GetHistory(int32_t index) const { return m_history[index]; }

    // Where the clock and the processor counter are read (installed from above by the render
    // library's performance manager). Null restores the defaults: the processor's cycle counter and
    // a processor counter of 0.
    static void SetClockSource(ClockFunction clock, ProcessorCounterFunction processorCounter);

private:
    struct StackRecord
    {
        uint32_t m_start;
        uint32_t m_nested;
        utExecution m_key;
    };

    void FreeStack();

    StackRecord m_stack[c_stackDepth];
    int32_t m_frame[utExecution_Count][utExecution_Count];
    int32_t m_peak[utExecution_Count][utExecution_Count];
    utExecutionProfilerResult* m_history = nullptr; // c_historyCapacity records, newest first
    int32_t m_historyCount = 0;
    int32_t m_historyCapacity = c_historyCapacity;
    int32_t m_processorCounter = 0;
    KeyState m_keyState[utExecution_Count];

    static utExecutionProfiler* s_instance;
    static ClockFunction s_clock;
    static ProcessorCounterFunction s_processorCounter;
};

// Runs the work inside a block of the key; a key switched off skips the work. Without a profiler, or
// for key 115, the work runs untimed.
template <typename Work>
void utRunTimed(utExecution key, Work&& work)
{
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    if (key == utExecution_None || profiler == nullptr)
    {
        work();
        return;
    }
    const utExecutionProfiler::LogKey logKey = profiler->BeginExecution(key);
    if (logKey == utExecutionProfiler::c_logKeyOff)
        return;
    work();
    profiler->EndExecution(logKey);
}
