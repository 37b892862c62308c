/*
 * Draws the PS2 debug overlays over a frame and turns the profiler's task times into the figures
 * they show. UpdatePerformanceCounters publishes the times as globals and as performance counters
 * 0 and 1, which the timing text reads back later. RenderDeviceInformation is the drawing entry:
 * it first sets the visible rectangle and the depth constant, then draws whichever overlays their
 * switches allow. The overlays change texture and transparency state without restoring it, so each
 * sets what it needs before drawing.
 */
#include "render/device/ps2/SP_PS2DebugOverlays.h"

#include "render/device/SP_ConsoleText.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_RenderSurface.h"
#include "render/device/SP_ResourceManager.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "support/KSW_Time.h"

#include <algorithm>

kswProfiler g_profiler(spPS2ProfileTask_Count);
bool g_showFrameRateIndicator = true;
// Shows the indicator whatever the performance mode and g_showFrameRateIndicator say.
bool g_forceFrameRateIndicator = false;
bool g_spPS2_showResolutionTestPattern = false;
// Has an effect only while the timing text is on, since the table is drawn inside that branch.
bool g_showResourceManagerInfo = false;
spDeviceRect g_ps2DeviceInfoRect;

extern uint32_t g_PS2StripVertCount;
extern uint32_t g_PS2TriangleCount;

namespace
{

// Colours are packed with alpha in the top byte, then red, green and blue. None of the indicator's
// fill colours may be 0, because 0 means "draw nothing" there.
constexpr uint32_t c_green = 0xFF20A020u;
constexpr uint32_t c_yellow = 0x80B0B000u;
constexpr uint32_t c_orange = 0xFFF08000u;
constexpr uint32_t c_red = 0xFFFF0000u;
constexpr uint32_t c_black = 0xFF000000u;
constexpr uint32_t c_white = 0xFFFFFFFFu;
constexpr uint32_t c_grey = 0xFF808080u;
constexpr uint32_t c_mark = 0x7F000000u;
constexpr uint32_t c_tableColour = 0xFF0000FFu;

// The resource table's rows: type and name.
constexpr spResourceType c_tableTypes[] = {
    spResourceType_Vertex,
    spResourceType_VertexGeneric,
    spResourceType_VertexSet,
    spResourceType_StateBlock,
    spResourceType_SurfaceProperties,
    spResourceType_GeometrySet,
    spResourceType_MeshElement,
    spResourceType_SceneNode,
    spResourceType_MeshSurface,
    spResourceType_SceneNodeInstance,
    spResourceType_SceneNodePrototype,
    spResourceType_Texture,
    spResourceType_TextureGroup,
    spResourceType_SceneNodeBoundingVolume,
    spResourceType_SceneNodeTransform,
    spResourceType_StaticSceneNodeGroup,
};

// Screen y grows downwards, so the apex lies at y - size. The base is 2 * size wide, and (x, y) is
// the middle of the height, not the centroid.
void Triangle(spRenderDevice_PlayStation2& device, float x, float y, float size, uint32_t colour)
{
    const spScreenVertex apex{x, y - size, colour, 0.0f, 0.0f};
    const spScreenVertex left{x - size, y + size, colour, 0.0f, 0.0f};
    const spScreenVertex right{x + size, y + size, colour, 0.0f, 0.0f};
    device.RenderTriangle2D(apex, left, right);
}

void NoTextureNoTransparency(spRenderDevice_PlayStation2& device)
{
    device.SetTexture(0, nullptr);
    spRenderDeviceUtility::SetTransparencyEnabled(false);
}

void RenderFrameRateIndicator(spRenderDevice_PlayStation2& device)
{
    NoTextureNoTransparency(device);
    // A refresh rate of 0 means no mode value is available. Without the fallback the expected
    // count would come out as 0 and every normal frame would look late.
    const float refreshRate =
        g_ps2DisplayModeInfo.m_refreshRate != 0.0f ? g_ps2DisplayModeInfo.m_refreshRate : 59.94f;
    const int expected = spPS2_ExpectedRefreshesPerFrame(refreshRate, spPerformanceManager::GetTarget(0));
    const spPS2_FrameInfoHistory& history = g_ps2FrameInfoHistory;
    // Reads the slot after m_index, wrapping from the last record to slot 0.
    const int refreshes =
        static_cast<int>(history.m_record[(history.m_index + 1) % spPS2_FrameInfoHistory::c_records][1]);
    // A frame that took exactly the expected number of refreshes gives 0, so the indicator appears
    // only when the rate is off target.
    const uint32_t fill = spPS2_FrameRateIndicatorColour(refreshes, expected);
    if (fill == 0)
        return;
    // Two or more refreshes late, the outline blinks every 32 refreshes.
    const uint32_t outline =
        refreshes >= expected + 2 && (g_displayRefreshCount.load() & 32) != 0 ? c_white : c_black;
    const float x = 40.0f;
    const float y = g_ps2DeviceInfoRect.y1 - 64.0f;
    // The larger triangle must go first: the fill then covers its middle and leaves a thin border
    // in the outline colour.
    Triangle(device, x, y, 7.2f, outline);
    Triangle(device, x, y, 5.8f, fill);
    // This bar and the smaller rectangle below it form an exclamation mark, with a one-unit gap
    // between them.
    spRenderDeviceUtility::RenderRect(spDeviceRect(x - 1.0f, y - 2.0f, x + 1.0f, y + 2.0f), c_mark);
    spRenderDeviceUtility::RenderRect(spDeviceRect(x - 1.0f, y + 3.0f, x + 1.0f, y + 4.0f), c_mark);
}

void RenderResolutionTestPattern(spRenderDevice_PlayStation2& device)
{
    NoTextureNoTransparency(device);
    spRenderSurface* target = device.GetRenderTarget();
    if (target == nullptr)
        return;
    const auto w = static_cast<float>(target->GetWidth());
    const auto h = static_cast<float>(target->GetHeight());
    for (int x = 0; static_cast<float>(x) < w; x += 64)
        spRenderDeviceUtility::RenderRect(
            spDeviceRect(static_cast<float>(x), 0.0f, static_cast<float>(x + 1), h), c_grey);
    for (int y = 0; static_cast<float>(y) < h; y += 64)
        spRenderDeviceUtility::RenderRect(
            spDeviceRect(0.0f, static_cast<float>(y), w, static_cast<float>(y + 1)), c_grey);
    // The white border comes after the grey grid so that it replaces the grid lines at x = 0 and y
    // = 0. The right and bottom edges sit one pixel inside the target, at 639 for a width of 640.
    spRenderDeviceUtility::RenderRect(spDeviceRect(0.0f, 0.0f, 1.0f, h), c_white);
    spRenderDeviceUtility::RenderRect(spDeviceRect(0.0f, 0.0f, w, 1.0f), c_white);
    spRenderDeviceUtility::RenderRect(spDeviceRect(w - 1.0f, 0.0f, w, h), c_white);
    spRenderDeviceUtility::RenderRect(spDeviceRect(0.0f, h - 1.0f, w, h), c_white);
}

void RenderResourceTable(spxConsoleText& text)
{
    spRenderDeviceUtility::SetTransparencyEnabled(true);
    // Starts below the timing line on row 0; the 16 types fill rows 3 to 18.
    int row = 3;
    for (spResourceType type : c_tableTypes)
    {
        text.SetColor(c_tableColour);
        text.Print(1, row++, "%-25s %6d %6dK %6d %6d %6dK", spResourceManager::GetResourceName(type),
                   spResourceManager::GetResourceStatus(type, spResourceCounter_Instance).m_current,
                   spResourceManager::GetResourceStatus(type, spResourceCounter_Memory).m_current / 1024,
                   spResourceManager::GetResourceStatus(type, spResourceCounter_Cull).m_previous,
                   spResourceManager::GetResourceStatus(type, spResourceCounter_Render).m_previous,
                   spResourceManager::GetResourceStatus(type, spResourceCounter_Unknown).m_previous / 1024);
    }
}

void RenderTimingText(spxConsoleText& text)
{
    spRenderDeviceUtility::SetTransparencyEnabled(true);
    text.SetColor(c_white);
    const float renderTime = spPerformanceManager::GetCounter(1);
    const int vertices =
        spResourceManager::GetResourceStatus(spResourceType_Vertex, spResourceCounter_Render).m_previous;
    const int geometrySets =
        spResourceManager::GetResourceStatus(spResourceType_GeometrySet, spResourceCounter_Render).m_previous;
    const float v = static_cast<float>(vertices);
    // Times are in seconds and print as milliseconds. TOT is counter 0, the CPU work including
    // game and end of frame, not CPU plus GFX. VR is millions of vertices per second of render
    // time: 50000 vertices in 0.01 s print as 5.00M/s.
    text.Print(0, 0, "CPU %5.2f GFX %5.2f TOT %5.2f V=%4.1fK VR=%5.2fM/s GEO=%d", 1000.0f * g_renderTimeCPU,
               1000.0f * renderTime, 1000.0f * spPerformanceManager::GetCounter(0), v / 1000.0f,
               0.000001f * v / renderTime, geometrySets);
}

} // namespace

int spPS2_ExpectedRefreshesPerFrame(float refreshRate, float frameRateTarget)
{
    // No target means one refresh per frame, and also avoids dividing by zero.
    if (frameRateTarget == 0.0f)
        return 1;
    // Adding 0.5 rounds to nearest: 59.94 / 30 is 1.998, which becomes 2, where plain truncation
    // would give 1.
    return static_cast<int>(0.5f + refreshRate / frameRateTarget);
}

// With 2 refreshes expected, 1 gives green, 2 gives 0, 3 yellow, 4 orange, and 5 or more red.
uint32_t spPS2_FrameRateIndicatorColour(int refreshes, int expected)
{
    if (refreshes == expected)
        return 0;
    if (refreshes < expected)
        return c_green;
    if (refreshes == expected + 1)
        return c_yellow;
    if (refreshes == expected + 2)
        return c_orange;
    return c_red;
}

void UpdatePerformanceCounters(float dmaRenderTime)
{
    auto taskTime = [](int task)
    { return g_profiler.GetTaskProfile(task, kswProfiler::ProfileType_Current); };
    g_renderTimeCPU = taskTime(spPS2ProfileTask_RenderCPU);
    g_gameTimeCPU = taskTime(spPS2ProfileTask_GameCPU);
    g_renderTimeEndFrame = taskTime(spPS2ProfileTask_EndFrame);
    g_renderTimeGS = taskTime(spPS2ProfileTask_WaitForDMA);
    g_renderTimeWaitVsync = taskTime(spPS2ProfileTask_WaitForVerticalBlank);
    // This total includes the DMA and vertical blank waits; counter 0 below leaves both out.
    g_renderTotalTime =
        g_renderTimeWaitVsync + g_renderTimeEndFrame + g_renderTimeGS + g_renderTimeCPU + g_gameTimeCPU;
    // Copy and add before clearing: g_textureManagerTime collects time between calls, so clearing
    // it first would lose that time from both figures.
    g_textureManagerFrameTime = g_textureManagerTime;
    g_textureManagerTotalTime += g_textureManagerTime;
    g_textureManagerTime = 0.0f;
    g_DMARenderTime = dmaRenderTime;
    spPerformanceManager::SetCounter(0, g_renderTimeEndFrame + g_gameTimeCPU + g_renderTimeCPU);
    spPerformanceManager::SetCounter(1, dmaRenderTime);
    g_PS2StripVertCount = 0;
    g_PS2TriangleCount = 0;
}

void RenderDeviceInformation(spRenderDevice_PlayStation2& device)
{
    if (g_newFrameCount < static_cast<uint32_t>(g_ps2StartupSequenceFrameCount))
        return;
    spRenderSurface* target = device.GetRenderTarget();
    const int targetWidth = target != nullptr ? target->GetWidth() : 0;
    const int targetHeight = target != nullptr ? target->GetHeight() : 0;
    // Takes the smaller of target and display mode on each axis, so a 512-line target on a
    // 448-line mode ends at 448. The indicator is placed up from this bottom edge, so the
    // rectangle must be set before it draws.
    g_ps2DeviceInfoRect =
        spDeviceRect(0.0f, 0.0f, static_cast<float>(std::min(targetWidth, g_ps2DisplayModeInfo.m_width)),
                     static_cast<float>(std::min(targetHeight, g_ps2DisplayModeInfo.m_height)));
    // A depth layer outside 0 to 7 falls back to layer 0, keeping the array index in range.
    const int layer = g_currentViewport.depthLayer >= 0 && g_currentViewport.depthLayer < 8
                          ? g_currentViewport.depthLayer
                          : 0;
    g_depthConstant = static_cast<uint32_t>(g_depthLayerArray[layer].farDepth);
    if ((spPerformanceManager::GetMode() == 0 && g_showFrameRateIndicator) || g_forceFrameRateIndicator)
        RenderFrameRateIndicator(device);
    if (g_spPS2_showResolutionTestPattern)
        RenderResolutionTestPattern(device);
    if (spPerformanceManager::GetSwitch(spPerformanceSwitch_TimingTextRender) && g_consoleText != nullptr)
    {
        RenderTimingText(*g_consoleText);
        if (g_showResourceManagerInfo)
            RenderResourceTable(*g_consoleText);
    }
}
