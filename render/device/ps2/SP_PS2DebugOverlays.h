#pragma once
// The console device's diagnostic overlays over the finished frame (frame-rate warning triangle,
// timing text, resource table, resolution test pattern) and the timing counters of the performance
// manager, taken from the device profiler at every frame start.

#include "render/device/SP_DeviceRect.h"

#include <cstdint>

class kswProfiler;
class spRenderDevice_PlayStation2;

// The device profiler's tasks.
enum spPS2ProfileTask : int
{
    spPS2ProfileTask_GameCPU = 0,
    spPS2ProfileTask_RenderCPU = 2,
    spPS2ProfileTask_WaitForDMA = 3,
    spPS2ProfileTask_EndFrame = 4,
    spPS2ProfileTask_WaitForVerticalBlank = 6,
    spPS2ProfileTask_Count = 10,
};

// Called by the frame start: the profiler's task times become the timing globals and counters 0 and
// 1; the strip-vertex and triangle counts start again.
void UpdatePerformanceCounters(float dmaRenderTime);
// Called by the frame end with the display target rendering: every overlay that is switched on.
void RenderDeviceInformation(spRenderDevice_PlayStation2& device);

// Expected display refreshes per frame at the frame-rate target (1 for a target of 0).
int spPS2_ExpectedRefreshesPerFrame(float refreshRate, float frameRateTarget);
// Fill colour of the frame-rate indicator for a frame of refreshes (0: nothing is drawn).
uint32_t spPS2_FrameRateIndicatorColour(int refreshes, int expected);

extern kswProfiler g_profiler;
extern bool g_showFrameRateIndicator;
extern bool g_forceFrameRateIndicator;
extern bool g_spPS2_showResolutionTestPattern;
extern bool g_showResourceManagerInfo;
extern spDeviceRect g_ps2DeviceInfoRect;
