#pragma once
// The rendering library's diagnostic switches: twenty named on/off switches that turn parts of the
// pipeline off or debug drawing on, nine timing counters, two performance targets and the library's
// profiler. All state is static and set back by Startup.

#include <cstdint>

class kswProfiler;

enum spPerformanceSwitch : int
{
    spPerformanceSwitch_SceneDisplayRender = 0,
    spPerformanceSwitch_DisplayListRender = 1,
    spPerformanceSwitch_SceneNodeClippedRender = 2,
    spPerformanceSwitch_SceneNodeUnclippedRender = 3,
    spPerformanceSwitch_TriangleClippedRender = 4,
    spPerformanceSwitch_TriangleUnclippedRender = 5,
    spPerformanceSwitch_OptimisedUnclippedPipeline = 6,
    spPerformanceSwitch_VertexPipelineExecute = 7,
    spPerformanceSwitch_PushBufferExecute = 8,
    spPerformanceSwitch_WaitForVerticalBlank = 9,
    spPerformanceSwitch_TextureTransfer = 10,
    spPerformanceSwitch_TextureGroupTransfer = 11,
    spPerformanceSwitch_TextureRender = 12,
    spPerformanceSwitch_StaticSceneNodeGroupEnable = 13,
    spPerformanceSwitch_TimingTextRender = 14,
    spPerformanceSwitch_TimingGraphRender = 15,
    spPerformanceSwitch_WireframeSceneNodeAxes = 16,
    spPerformanceSwitch_WireframeSceneNodeTree = 17,
    spPerformanceSwitch_WireframeBoundingVolume = 18,
    spPerformanceSwitch_WireframeBoundingVolumeTree = 19,
    spPerformanceSwitch_Count = 20,
};

class spPerformanceManager
{
public:
    static constexpr int c_counterCount = 9;
    static constexpr int c_targetCount = 2;
    static constexpr int c_profilerTasks = 3;

    // Counter 0: the frame's total processor time; counter 1: the DMA render time.
    enum Counter : int
    {
        Counter_FrameTime = 0,
        Counter_RenderTime = 1,
    };

    // Switches 14 and 16 to 19 off, the others on; counters 0; target 0 (frame rate) 30, target 1 0;
    // processor counter 1.
    static void Startup();
    // Leaves everything as it is.
    static void Shutdown() {}

    // Switch indices outside 0 to 19 are ignored (set) or read as off (get).
    static void SetSwitch(int index, bool on);
    static bool GetSwitch(int index);
    // The switch's name, "<unknown>" outside the table.
    static const char* GetSwitchName(int index);

    // Target and counter indices outside their tables are ignored (set) or read as 0 (get).
    static float GetTarget(int index);
    static void SetTarget(int index, float value);
    static void SetCounter(int index, float value);
    static float GetCounter(int index);
    static int32_t GetProcessorCounter();
    // The support library's performance mode (0 normal).
    static int GetMode();

    // The clock the game's execution profiler reads: the processor's cycle counter.
    using CounterFunction = uint32_t (*)();
    static CounterFunction GetCounterFunction();

    // The library profiler of three tasks; the scene display times itself in task 2.
    static kswProfiler& GetProfiler();
};
