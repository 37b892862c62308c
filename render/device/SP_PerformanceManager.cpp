/*
 * Holds the rendering library's diagnostic state in file-level arrays and gives range-checked
 * access to it by index. A static object calls Startup during static initialisation, so the
 * defaults are in place before main; calling Startup again discards whatever was set since. The
 * mode, the clock and the profiler come from the support library instead, and Startup does not
 * touch them.
 */
#include "render/device/SP_PerformanceManager.h"

#include "support/KSW_Processor.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"

namespace
{

// Entries must stay in the order of spPerformanceSwitch, because GetSwitchName indexes by switch
// number. A missing entry would leave a null pointer at the end.
const char* const c_switchNames[spPerformanceSwitch_Count] = {
    "SceneDisplayRender",
    "DisplayListRender",
    "SceneNodeClippedRender",
    "SceneNodeUnclippedRender",
    "TriangleClippedRender",
    "TriangleUnclippedRender",
    "OptimisedUnclippedPipeline",
    "VertexPipelineExecute",
    "PushBufferExecute",
    "WaitForVerticalBlank",
    "TextureTransfer",
    "TextureGroupTransfer",
    "TextureRender",
    "StaticSceneNodeGroupEnable",
    "TimingTextRender",
    "TimingGraphRender",
    "WireframeSceneNodeAxes",
    "WireframeSceneNodeTree",
    "WireframeBoundingVolume",
    "WireframeBoundingVolumeTree",
};

bool s_switches[spPerformanceSwitch_Count];
float s_counters[spPerformanceManager::c_counterCount];
float s_targets[spPerformanceManager::c_targetCount];
int32_t s_processorCounter = 1;

bool DefaultSwitch(int index)
{
    // Index 15 gives true because it is below 16, while 16 fails both tests in the brackets.
    return index != 14 && (index < 16 || index > 19);
}

struct InitialState
{
    // Until this runs the switches are zeroed and so read as off, which a static constructor in
    // another file could see.
    InitialState() { spPerformanceManager::Startup(); }
} s_initialState;

} // namespace

void spPerformanceManager::Startup()
{
    for (int i = 0; i < spPerformanceSwitch_Count; ++i)
        s_switches[i] = DefaultSwitch(i);
    for (float& counter : s_counters)
        counter = 0.0f;
    s_targets[0] = 30.0f;
    s_targets[1] = 0.0f;
    s_processorCounter = 1;
}

void spPerformanceManager::SetSwitch(int index, bool on)
{
    if (index >= 0 && index < spPerformanceSwitch_Count)
        s_switches[index] = on;
}

bool spPerformanceManager::GetSwitch(int index)
{
    // The range tests come first, so a bad index stops before the array is read.
    return index >= 0 && index < spPerformanceSwitch_Count && s_switches[index];
}

const char* spPerformanceManager::GetSwitchName(int index)
{
    return index >= 0 && index < spPerformanceSwitch_Count ? c_switchNames[index] : "<unknown>";
}

float spPerformanceManager::GetTarget(int index)
{
    return index >= 0 && index < c_targetCount ? s_targets[index] : 0.0f;
}

void spPerformanceManager::SetTarget(int index, float value)
{
    if (index >= 0 && index < c_targetCount)
        s_targets[index] = value;
}

void spPerformanceManager::SetCounter(int index, float value)
{
    if (index >= 0 && index < c_counterCount)
        s_counters[index] = value;
}

float spPerformanceManager::GetCounter(int index)
{
    return index >= 0 && index < c_counterCount ? s_counters[index] : 0.0f;
}

int32_t spPerformanceManager::GetProcessorCounter()
{
    return s_processorCounter;
}

int spPerformanceManager::GetMode()
{
    return kswPerformanceManagerGetMode();
}

spPerformanceManager::CounterFunction spPerformanceManager::GetCounterFunction()
{
    // Hands out the function, not a reading, so the clock is sampled when the caller calls it.
    return &kswProcessor::GetClock;
}

kswProfiler& spPerformanceManager::GetProfiler()
{
    // Made on first use, which is before any frame: the profiler starts the program timer.
    static kswProfiler s_profiler(c_profilerTasks);
    return s_profiler;
}
