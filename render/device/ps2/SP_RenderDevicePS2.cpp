// The console render device: construction, start-up, shutdown, display modes, video memory and
// the render-state cache. The frame cycle is in SP_RenderDevicePS2Frame.cpp.

#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "render/device/SP_GeometrySetReader.h"
#include "render/device/SP_RenderScheme.h"
#include "render/device/ps2/SP_DisplayModePS2.h"
#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_PS2DeviceTransform.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/device/ps2/SP_PS2MicrocodePrimitive.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/device/ps2/SP_Shader_Lighting.h"

#include "files/HR_File.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Memory.h"

#include "platform/host/EE_Memory.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/hw/vif/VIF_Unit.h"
#include "platform/lib/DMA_Library.h"
#include "platform/lib/EE_Kernel.h"
#include "platform/lib/GS_Library.h"

#include <cstring>

bool g_useLargeConsoleFont = true;
int g_ps2StartupSequenceFrameCount = 4;
uint32_t g_ps2StartupScreenColor = 0xFF334477u;
uint32_t g_ps2ScreenBackgroundColor = 0xFF0000FFu;
bool g_ps2ResetHardwareEachStartup = false;
// Starts true so that the first start-up resets the GS whatever the signal.
bool g_ps2GraphicsHardwareStateUnknown = true;
int g_ps2PreviousDisplaySignal = -1;
// A negative handler ID means that none is installed.
int g_VIF1HandlerID = -1;
int g_VSyncHandlerID = -1;

int g_displayMode = spPS2DisplayMode_Default;
int g_defaultPALDisplayMode = spPS2DisplayMode_640x448_PAL;
// Any value but -1 replaces the mode passed to SetDisplayMode, including the one chosen for PAL.
int g_forceDisplayMode = -1;
// This call runs during static initialisation. The size tables it reads are constexpr, so they are
// ready although they are defined further down.
spDisplayModeInfo g_ps2DisplayModeInfo =
    spRenderDevice_PlayStation2::ConvertDisplayModeIndexToInfo(spPS2DisplayMode_Default);
float g_ps2RefreshRate = 60.0f;
float g_ps2RefreshPeriod = 1.0f / 60.0f;

spVideoMemoryPartition* g_videoMemoryRoot = nullptr;
spVideoMemoryPartition* g_videoMemorySystemPartition = nullptr;

int g_ps2ScreenToDevice_OffsetX = 0;
int g_ps2ScreenToDevice_OffsetY = 0;
float g_renderPrimitiveScaleX = 16.0f;
float g_renderPrimitiveScaleY = 16.0f;
float g_renderPrimitiveOffsetX = 0.0f;
float g_renderPrimitiveOffsetY = 0.0f;
float g_renderPrimitiveOffsetX_snap = 0.0f;
float g_renderPrimitiveOffsetY_snap = 0.0f;
bool g_ps2Internal_screenSpaceTransformEnabled = false;
float g_ps2Internal_screenSpaceScaleX = 0.0f;
float g_ps2Internal_screenSpaceScaleY = 0.0f;
float g_ps2Internal_screenSpaceOffsetX = 0.0f;
float g_ps2Internal_screenSpaceOffsetY = 0.0f;

int32_t g_currentRenderStateArray[spRenderState_Count][2] = {};
uint8_t g_isMultistageRenderStateArray[spRenderState_Count] = {};
uint8_t g_currentRenderStatePersistentArray[spRenderState_Count] = {};
uint8_t g_currentRenderOptionArray[spRenderOption_Count] = {};
float g_currentRenderValueArray[spRenderValue_Count] = {};
int g_stateBlockMode = 0;
int g_ps2CurrentTextureStage = 0;
bool g_ps2Use32BitVertexColour = false;
bool g_ps2AlphaFadeEnabled = true;

float g_renderTimeCPU = 0.0f;
float g_gameTimeCPU = 0.0f;
float g_renderTimeGS = 0.0f;
float g_renderTimeWaitVsync = 0.0f;
float g_renderTotalTime = 0.0f;
float g_renderTimeEndFrame = 0.0f;
float g_textureManagerFrameTime = 0.0f;
float g_textureManagerTotalTime = 0.0f;
float g_textureManagerTime = 0.0f;
float g_DMARenderTime = 0.0f;

sceVif1Packet g_packet = {};

namespace
{

// Every service pointer is tested before it is called, so an unset one leaves out its step.
// SetServices has to come before Startup for the objects made there.
spPS2DeviceServices s_services;
int s_startupCount = 0;

// A mode is a 9-bit index: bits 0-2 pick the width, bits 3-6 the height, bit 7 PAL and bit 8
// non-interlaced. Mode 188 is 4 + 7 x 8 + 128, so 640 by 448, PAL, interlaced. The zero entries
// are indices with no size.
constexpr int c_widths[8] = {256, 320, 384, 512, 640, 0, 0, 0};
constexpr int c_heights[16] = {224, 240, 256, 320, 352, 384, 416, 448, 480, 512, 0, 0, 0, 0, 0, 0};
constexpr int c_modeCount = 512;

// GS memory: 4 MiB, cleared as 1024 x 1024 32-bit pixels in strips of 16 rows.
constexpr int c_clearWidth = 1024;
constexpr int c_clearRows = 16;
constexpr int c_clearHeight = 1024;

// VIF ERR: mask DMA-tag mismatch errors.
constexpr uint32_t c_vifErrMaskTagMismatch = 2;

// Render states kept per stage.
constexpr int c_multistageStates[] = {4, 7, 8, 15, 17, 18, 19, 20, 21};

void WriteVifErrors()
{
    ee::IoWrite32(vifUnit::c_VIF0_ERR, c_vifErrMaskTagMismatch);
    ee::IoWrite32(vifUnit::c_VIF1_ERR, c_vifErrMaskTagMismatch);
}

} // namespace

// Resets the GS only when its state is unknown or the signal differs from the last one, so a
// restart in the same mode skips the reset. The VIF error masks are written on every call, because
// the caller may just have reset both VIFs.
void spPS2Internal_ResetGraphicsIfNeeded(int signal)
{
    if (g_ps2GraphicsHardwareStateUnknown || signal != g_ps2PreviousDisplaySignal)
    {
        sceGsResetGraph(0, SCE_GS_INTERLACE, signal, SCE_GS_FIELD);
        g_ps2GraphicsHardwareStateUnknown = false;
    }
    g_ps2PreviousDisplaySignal = signal;
    WriteVifErrors();
}

// Registers the device as the texture listener and the DMA allocator before anything else, then
// sets the cache defaults. The buffer formats chosen here are read much later, when
// InitialiseDisplay turns them into bit depths.
spRenderDevice_PlayStation2::spRenderDevice_PlayStation2() : spRenderDeviceBase(DerivedDevice{})
{
    g_spPS2TextureNotify = this;
    spMicrocodeClient::ms_DMAMemAllocator = this;
    SetDisplayMode(spPS2DisplayMode_Default);
    std::memset(g_currentRenderValueArray, 0, sizeof(g_currentRenderValueArray));
    std::memset(g_currentRenderOptionArray, 0, sizeof(g_currentRenderOptionArray));
    std::memset(g_currentRenderStatePersistentArray, 0, sizeof(g_currentRenderStatePersistentArray));
    std::memset(g_isMultistageRenderStateArray, 0, sizeof(g_isMultistageRenderStateArray));
    for (int state : c_multistageStates)
        g_isMultistageRenderStateArray[state] = 1;
    SetRenderState(spRenderState_FrontBufferFormat, 3);
    SetRenderState(spRenderState_BackBufferFormat, 3);
    SetRenderState(spRenderState_DepthBufferFormat, 1);
    SetRenderState(spRenderState_AntialiasSampleType, 0);
    SetRenderState(spRenderState_AntialiasFilterType, 1);
    SetRenderState(spRenderState_AntialiasJitterType, 0);
    g_currentRenderValueArray[spRenderValue_SupersampleScaleX] = 1.0f;
    g_currentRenderValueArray[spRenderValue_SupersampleScaleY] = 1.0f;
    // Walks the enum from the first to the last of these states, so a state inserted between them
    // becomes persistent too.
    for (int state = spRenderState_FrontBufferFormat; state <= spRenderState_AntialiasJitterType; ++state)
        g_currentRenderStatePersistentArray[state] = 1;
    m_primitiveRenderer = new spDeviceMicrocodePrimitive(this);
}

spRenderDevice_PlayStation2::~spRenderDevice_PlayStation2()
{
    // Goes first, while the allocator pointer cleared below can still name this device.
    delete m_primitiveRenderer;
    m_primitiveRenderer = nullptr;
    // The comparison leaves the pointer alone if another device has taken it over since; the
    // allocator gets the same test.
    if (g_spPS2TextureNotify == this)
        g_spPS2TextureNotify = nullptr;
    if (spMicrocodeClient::ms_DMAMemAllocator == this)
        spMicrocodeClient::ms_DMAMemAllocator = nullptr;
    if (IsRunning())
    {
        SetPipelineDevice(nullptr);
        spPS2Internal_ShutdownShaderManagement(*this);
    }
    m_pending[0].Forget();
    m_pending[1].Forget();
}

void spRenderDevice_PlayStation2::InstallDeviceMaker()
{
    spRenderDeviceManager::SetDeviceMaker(&spRenderDevice_PlayStation2::Make);
}

spRenderDeviceBase* spRenderDevice_PlayStation2::Make()
{
    return new spRenderDevice_PlayStation2;
}

void spRenderDevice_PlayStation2::SetServices(const spPS2DeviceServices& services)
{
    s_services = services;
}

const spPS2DeviceServices& spRenderDevice_PlayStation2::GetServices()
{
    return s_services;
}

// Uploads one zeroed strip of 1024 x 16 pixels, 65,536 bytes, 64 times down the memory, which
// makes 4 MiB in total.
void spRenderDevice_PlayStation2::ClearGraphicsMemory()
{
    constexpr uint32_t bytes = c_clearWidth * c_clearRows * 4;
    auto* zeros = new u_long128[bytes / 16];
    std::memset(zeros, 0, bytes);
    for (int y = 0; y < c_clearHeight; y += c_clearRows)
    {
        alignas(16) sceGsLoadImage load;
        // The buffer width is given in units of 64 pixels, so 1024 becomes 16.
        sceGsSetDefLoadImage(&load, 0, c_clearWidth / 64, gs::PSMCT32, 0, y, c_clearWidth, c_clearRows);
        // DMA reads main memory, not the data cache, so both the zeros and the load packet must be
        // written back before the transfer starts.
        FlushCache(0);
        sceGsExecLoadImage(&load, zeros);
        // Waits for the transfer, because the next pass builds a new packet on the stack and the
        // strip is deleted after the last one.
        sceGsSyncPath(0, 0);
    }
    delete[] zeros;
}

void spRenderDevice_PlayStation2::InitialiseGraphicsHardware(int signal)
{
    sceDevVif0Reset();
    sceDevVif1Reset();
    sceDevVu0Reset();
    sceDevVu1Reset();
    sceGsResetPath();
    sceDmaReset(1);
    sceDmaChan* dmaVif = sceDmaGetChan(1);
    // With tag transfer on, the upper two words of each DMA tag go to the VIF as well. The context
    // packets depend on it: they keep their CYCLE and ITOP codes there.
    dmaVif->chcr.TTE = 1;
    (void)sceDmaGetChan(2);
    // The packet is built in scratchpad memory, from its start.
    sceVif1PkInit(&g_packet, reinterpret_cast<u_long128*>(ee::ScratchPad()));
    // Forces the GS reset below even if the signal is the same as last time.
    if (g_ps2ResetHardwareEachStartup)
        g_ps2GraphicsHardwareStateUnknown = true;
    spPS2Internal_ResetGraphicsIfNeeded(signal);
}

void spRenderDevice_PlayStation2::InstallInterruptHandlers()
{
    struct Handler
    {
        int cause;
        IntcHandler function;
        int* id;
    };
    const Handler handlers[2] = {{INTC_VIF1, &spPS2Internal_VIF1InterruptHandler, &g_VIF1HandlerID},
                                 {INTC_VBLANK_S, &spPS2Internal_VSyncCallback, &g_VSyncHandlerID}};
    for (const Handler& h : handlers)
    {
        // Installing twice without RemoveInterruptHandlers in between is fatal, since the first ID
        // would be overwritten and its handler could not be removed.
        if (*h.id >= 0)
            KSW_FATAL("ERROR: Interrupt handler %d already installed!", h.cause);
        *h.id = AddIntcHandler(h.cause, h.function, -1);
        if (*h.id < 0)
            KSW_FATAL("ERROR: Failed to add interrupt handler %d", h.cause);
        // Enabled only once the handler is in place and its ID is stored.
        EnableIntc(h.cause);
    }
}

void spRenderDevice_PlayStation2::RemoveInterruptHandlers()
{
    if (g_VIF1HandlerID >= 0)
    {
        RemoveIntcHandler(INTC_VIF1, g_VIF1HandlerID);
        // Back to -1, so that the next start-up passes the check for an installed handler.
        g_VIF1HandlerID = -1;
    }
    DisableIntc(INTC_VIF1);
    if (g_VSyncHandlerID >= 0)
    {
        RemoveIntcHandler(INTC_VBLANK_S, g_VSyncHandlerID);
        g_VSyncHandlerID = -1;
    }
    DisableIntc(INTC_VBLANK_S);
}

// Brings the device up in dependent steps: DMA buffers, display mode, hardware, video memory,
// interrupt handlers, a few plain frames, then shaders, render state, textures and display. Most
// steps use what an earlier one set, so keep the order when adding to it. Shutdown undoes the
// work.
void spRenderDevice_PlayStation2::Startup()
{
    ++s_startupCount;
    spRenderDeviceBase::Startup();
    SetPipelineDevice(this);

    ClearGraphicsMemory();

    g_newFrameCount = 0;
    InitialiseDMABuffers();

    g_renderTimeCPU = 0.0f;
    g_gameTimeCPU = 0.0f;
    g_renderTimeGS = 0.0f;
    g_renderTimeWaitVsync = 0.0f;
    g_renderTotalTime = 0.0f;
    g_renderTimeEndFrame = 0.0f;
    g_textureManagerFrameTime = 0.0f;
    g_textureManagerTotalTime = 0.0f;
    g_textureManagerTime = 0.0f;
    g_DMARenderTime = 0.0f;
    // Restarts the count but keeps its lowest bit, so an odd count becomes 1 and an even one 0.
    FrameCount &= 1;

    // Must precede the decode below, which reads the mode back through GetDisplayMode and so also
    // picks up a forced mode.
    if (DetectPal())
        SetDisplayMode(g_defaultPALDisplayMode);
    int width = 0;
    int height = 0;
    int signal = 0;
    int nonInterlaced = 0;
    DecodeDisplayMode(GetDisplayMode(), width, height, signal, nonInterlaced);

    InitialiseGraphicsHardware(signal);

    InitialiseVideoMemory();
    m_currentRenderScheme = nullptr;
    SetupScreenToDeviceCoordinateOffsets();

    m_defaultTextureRegion = nullptr;
    m_currentTextureRegion = nullptr;
    if (s_services.createTextureChange != nullptr)
        m_textureChange = s_services.createTextureChange();
    m_nullTexture = nullptr;
    SetupScreenToDeviceCoordinateOffsets();

    spDeviceDepthLayer layer;
    layer.enabled = 0;
    layer.size = 30000.0f;
    // All eight layers get the same size and are switched off; then layer 0 alone is switched on.
    for (int i = 0; i < 8; ++i)
        SetDepthLayer(i, layer);
    layer.enabled = 1;
    SetDepthLayer(0, layer);

    g_displayRefreshCount = 0;
    g_displayFieldType = 2;
    g_ps2VerticalBlankLost = false;

    InstallInterruptHandlers();

    FlushCache(0);
    // A busy host can sleep through several blanks in one wait, so a field's parity is then chance: a display
    // that never turns odd is told apart from bad luck after a second's worth of fields.
    constexpr int c_fieldWaits = 60;
    int waits = 0;
    // Leaves at the first odd field, so the frames below start from a known parity. Each even
    // field adds one to the count, and the sixtieth is fatal.
    while (sceGsSyncV(0) == 0)
        if (++waits == c_fieldWaits)
            KSW_FATAL("spRenderDevice_PlayStation2::Startup() -- the display shows no odd field");

    SetRenderState(spRenderState_BackgroundColor, static_cast<int>(g_ps2StartupScreenColor));

    m_currentPending = &m_pending[0];

    if (s_services.createConsoleText != nullptr)
        m_consoleText = s_services.createConsoleText(*this, g_useLargeConsoleFont);

    if (s_services.createNullTexture != nullptr)
        m_nullTexture = s_services.createNullTexture();

    for (int i = 0; i < spFramePipelineStatus::c_stageCount; ++i)
    {
        m_stageFrame[i] = 0;
        m_stage[i] = spPS2FrameStage{};
        m_stage[i].m_displayMode = GetDisplayMode();
    }
    m_stageFrame[0] = g_newFrameCount;

    // These frames run before the shader management exists, so nothing drawn in them may rely on
    // the standard shaders. They use the start-up background colour set above; a count of 0 skips
    // them.
    for (int i = 0; i < g_ps2StartupSequenceFrameCount; ++i)
    {
        BeginFrame();
        EndFrame();
    }

    spPS2Internal_InitialiseShaderManagement(*this);
    spSetGeometrySetReader(spPS2Internal_CreateGeometrySetFromSerialiser);

    // The light state: half bias and scale (the stored render values stay 0), no direction, grey.
    g_lightState.m_constant = 0.5f;
    g_lightState.m_directionalScale = 0.5f;
    g_lightState.m_direction = mlVector3D(0.0f, 0.0f, 0.0f);
    g_lightState.m_modelDirection = mlVector3D(0.0f, 0.0f, 0.0f);
    g_ps2LightDirection = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
    g_lightState.m_ambient = spColorGrey;
    g_lightState.m_colour = spColorGrey;
    // Marked once, after the last field is written, so that users of the source see the whole new
    // state.
    g_materialStateSource_lightState.MarkChanged();

    InitialiseRenderStateArray();
    for (int stage = 0; stage < 2; ++stage)
    {
        m_alphaTestBits[stage] = 3;
        m_depthTestBits[stage] = 0x50000;
    }

    SetRenderState(spRenderState_StateBlockMode, 0);
    // Turns GS dithering on, which suits the 16-bit colour buffers that the constructor's format 3
    // selects.
    SetGSRegister(gs::DTHE, 1);

    // White at a quarter: each channel 255 x 0.25, truncated.
    SetRenderState(spRenderState_BackgroundColor, static_cast<int>(0x3F3F3F3Fu));
    SetRenderState(spRenderState_TextureFilterMode, 1);
    SetRenderState(spRenderState_TextureBlendMode, 0);

    CreateSystemTextures();
    CreateHigh8PaletteArea();
    InitialiseDisplay(width, height);

    ConnectDevice();
}

// Stops users of the device before freeing what they use: the waits for display list DMA come
// before the frees, the handlers go before the shaders, and the DMA buffers go near the end, after
// another wait.
void spRenderDevice_PlayStation2::Shutdown()
{
    SetRenderState(spRenderState_BackgroundColor, static_cast<int>(0xFF000000u));

    spRenderDeviceBase::DeleteExtension(m_consoleText); // past the device's own guard
    m_consoleText = nullptr;
    g_consoleText = nullptr;

    WaitForDisplayListDmaToFinish();
    WaitForDisplayListDmaToFinish();

    // Setting null returns the reader that was installed. If other code has replaced this device's
    // reader, that one is put back.
    const spGeometrySetReader reader = spSetGeometrySetReader(nullptr);
    if (reader != spPS2Internal_CreateGeometrySetFromSerialiser)
        spSetGeometrySetReader(reader);
    // m_nullTexture is cleared only after the deletion, so a TextureDeleted call made meanwhile
    // still recognises the null texture and empties its stages.
    if (m_nullTexture != nullptr && s_services.deleteNullTexture != nullptr)
        s_services.deleteNullTexture(m_nullTexture);
    m_nullTexture = nullptr;
    DisconnectDevice();

    if (m_textureChange != nullptr && s_services.deleteTextureChange != nullptr)
        s_services.deleteTextureChange(m_textureChange);
    m_textureChange = nullptr;
    // The current scheme is cleared only if it is the default one about to be deleted; a scheme
    // set by other code is left in place.
    if (m_currentRenderScheme == m_defaultRenderScheme)
        m_currentRenderScheme = nullptr;
    delete m_defaultRenderScheme;
    m_defaultRenderScheme = nullptr;
    DeleteSystemTextures();
    if (s_services.shutdownVideoMemory != nullptr)
        s_services.shutdownVideoMemory(*this);
    m_defaultTextureRegion = nullptr;
    m_currentTextureRegion = nullptr;

    m_pending[0].FreeAll();
    m_pending[1].FreeAll();

    RemoveInterruptHandlers();

    spPS2Internal_ShutdownShaderManagement(*this);

    WaitForDisplayListDmaToFinish();
    ReleaseDMABuffers();
    SetPipelineDevice(nullptr);

    spRenderDeviceBase::Shutdown();
}

// Recomputes the pixel to GS coordinate mapping, which puts the middle of the screen at 2048. It
// reads the display mode and the screen-space render values, so it has to run again after either
// changes.
void spRenderDevice_PlayStation2::SetupScreenToDeviceCoordinateOffsets()
{
    const spDisplayModeInfo info = GetDisplayModeInfo(-1);
    const int halfWidth = info.m_width / 2;
    const int halfHeight = info.m_height / 2;
    float sx = 1.0f;
    float sy = 1.0f;
    float ox = 0.0f;
    float oy = 0.0f;
    if (g_currentRenderOptionArray[spRenderOption_ScreenSpaceTransform] != 0)
    {
        sx = g_currentRenderValueArray[spRenderValue_ScreenScaleX];
        sy = g_currentRenderValueArray[spRenderValue_ScreenScaleY];
        ox = g_currentRenderValueArray[spRenderValue_ScreenOffsetX];
        oy = g_currentRenderValueArray[spRenderValue_ScreenOffsetY];
    }
    g_ps2ScreenToDevice_OffsetX = 2048 - halfWidth;
    g_ps2ScreenToDevice_OffsetY = 2048 - halfHeight;
    g_renderPrimitiveScaleX = 16.0f * sx;
    g_renderPrimitiveScaleY = 16.0f * sy;
    // These offsets are in sixteenths of a pixel, and so is ox. 32759 is 2047.4375 x 16, so a 640
    // wide mode gives 32759 - 5120 = 27639 before ox is added.
    g_renderPrimitiveOffsetX = ox + static_cast<float>(32759 - 16 * halfWidth);
    g_renderPrimitiveOffsetY = oy + static_cast<float>(32759 - 16 * halfHeight);
    // Floats between 524,288 and 1,048,576 are 1/16 apart, so adding 786,432 rounds a pixel
    // position to the GS's sixteenths and leaves the fixed-point value in the low mantissa bits.
    // For a half width of 320 the low 16 bits hold 27639, the same as the plain offset. The
    // screen-space offset is not included.
    g_renderPrimitiveOffsetX_snap = 786432.0f + 2047.4375f - static_cast<float>(halfWidth);
    g_renderPrimitiveOffsetY_snap = 786432.0f + 2047.4375f - static_cast<float>(halfHeight);
}

// Display modes.

spDisplayModeInfo spRenderDevice_PlayStation2::ConvertDisplayModeIndexToInfo(int mode)
{
    spDisplayModeInfo info;
    // A mode outside 0-511 returns the default-constructed info, whereas DecodeDisplayMode falls
    // back to mode 0.
    if (mode < 0 || mode >= c_modeCount)
        return info;
    const bool pal = (mode & 0x80) != 0;
    const bool interlaced = (mode & 0x100) == 0;
    info.m_width = c_widths[mode & 7];
    info.m_height = c_heights[(mode >> 3) & 15];
    info.m_colourDepth = 16;
    info.m_interlaced = interlaced ? 1 : 0;
    info.m_alwaysTrue = 1;
    info.m_fieldRendered = interlaced ? 1 : 0;
    // The width relative to 640, corrected by the signal's own factor: 640 gives about 1.075 for
    // NTSC and 0.910 for PAL.
    info.m_pixelAspect = static_cast<float>(info.m_width) / (640.0f * (pal ? 1.099f : 0.93f));
    info.m_refreshRate = pal ? 50.0f : 59.94f;
    return info;
}

void spRenderDevice_PlayStation2::DecodeDisplayMode(int mode, int& width, int& height, int& signal,
                                                    int& nonInterlaced)
{
    // Mode 0, used for any index out of range, is 256 by 224, NTSC, interlaced.
    const int index = mode >= 0 && mode < c_modeCount ? mode : 0;
    width = c_widths[index & 7];
    height = c_heights[(index >> 3) & 15];
    signal = (index & 0x80) != 0 ? SCE_GS_PAL : SCE_GS_NTSC;
    nonInterlaced = (index >> 8) & 1;
}

// The file's presence alone selects PAL; its contents are not read.
bool spRenderDevice_PlayStation2::DetectPal()
{
    hrFile file;
    const bool opened = file.Open("PAL.TXT", "rb");
    file.Close();
    return opened;
}

void spRenderDevice_PlayStation2::SetDisplayMode(int mode)
{
    const int chosen = g_forceDisplayMode != -1 ? g_forceDisplayMode : mode;
    g_displayMode = chosen;
    g_ps2DisplayModeInfo = ConvertDisplayModeIndexToInfo(chosen);
    g_ps2RefreshRate = g_ps2DisplayModeInfo.m_refreshRate;
    // A rate of 0 or less gives a period of 0 instead of a division by zero.
    g_ps2RefreshPeriod = g_ps2RefreshRate > 0.0f ? 1.0f / g_ps2RefreshRate : 0.0f;
    spRenderDeviceBase::SetDisplayMode(chosen);
}

spDisplayModeInfo spRenderDevice_PlayStation2::GetDisplayModeInfo(int mode)
{
    // The current mode, asked for as -1 or by its index, is answered from the cached info.
    if (mode == -1 || mode == GetDisplayMode())
        return g_ps2DisplayModeInfo;
    return ConvertDisplayModeIndexToInfo(mode);
}

void spRenderDevice_PlayStation2::InitialiseDisplay(int width, int height)
{
    // The constructor's formats 3, 3 and 1 give 16-bit front and back buffers and 24-bit depth.
    auto bitsOfColour = [](int format) { return format == 2 ? 24 : (format == 4 || format == 5) ? 32 : 16; };
    const int frontBits = bitsOfColour(GetRenderState(spRenderState_FrontBufferFormat));
    const int backBits = bitsOfColour(GetRenderState(spRenderState_BackBufferFormat));
    const int depthFormat = GetRenderState(spRenderState_DepthBufferFormat);
    const int depthBits = depthFormat == 0 ? 16 : depthFormat == 2 ? 32 : 24;
    const float scaleX = GetRenderValue(spRenderValue_SupersampleScaleX);
    const float scaleY = GetRenderValue(spRenderValue_SupersampleScaleY);
    spRenderScheme* scheme = nullptr;
    // One scale above 1 is enough for supersampling. If the service for the chosen kind is not
    // set, the scheme stays null and no viewport is set.
    if (scaleX > 1.0f || scaleY > 1.0f)
    {
        if (s_services.createSupersamplingRenderScheme != nullptr)
            scheme = s_services.createSupersamplingRenderScheme(width, height, backBits, frontBits, depthBits,
                                                                scaleX, scaleY);
    }
    else if (s_services.createDefaultRenderScheme != nullptr)
    {
        scheme = s_services.createDefaultRenderScheme(width, height, frontBits, depthBits);
    }
    // The device owns this scheme and deletes it in Shutdown.
    m_defaultRenderScheme = scheme;
    m_currentRenderScheme = scheme;
    if (scheme == nullptr)
        return;
    spFrameBuffer* frameBuffer = scheme->GetFrameBuffer(1);
    if (frameBuffer != nullptr && s_services.getDeviceViewport != nullptr)
    {
        spDeviceViewport viewport;
        s_services.getDeviceViewport(frameBuffer, viewport);
        SetViewport(viewport);
    }
}

// Video memory and texture regions.

void spRenderDevice_PlayStation2::InitialiseVideoMemory()
{
    if (s_services.initialiseVideoMemory != nullptr)
        s_services.initialiseVideoMemory(*this);
}

void spRenderDevice_PlayStation2::HandleVideoMemoryLayoutChange(spVideoMemoryObject* object)
{
    if (s_services.handleVideoMemoryLayoutChange != nullptr)
        s_services.handleVideoMemoryLayoutChange(*this, object);
}

void spRenderDevice_PlayStation2::SetTextureRegion(spTextureRegion* region)
{
    m_currentTextureRegion = region != nullptr ? region : m_defaultTextureRegion;
}

spTextureRegion* spRenderDevice_PlayStation2::GetTextureRegion()
{
    // The default region is reported as null, so the result can be handed back to SetTextureRegion
    // to restore the same state.
    return m_currentTextureRegion == m_defaultTextureRegion ? nullptr : m_currentTextureRegion;
}

void spRenderDevice_PlayStation2::FlushTextureMemory()
{
    // Both stages let go of their textures before the region is flushed. The render state cache is
    // set up again last, after the layout change has been handled.
    SetTexture(0, nullptr);
    SetTexture(1, nullptr);
    if (s_services.flushTextureRegion != nullptr)
        s_services.flushTextureRegion(*this);
    HandleVideoMemoryLayoutChange(nullptr);
    InitialiseRenderStateArray();
}

spTextureMemoryStatus spRenderDevice_PlayStation2::GetTextureMemoryStatus()
{
    spTextureMemoryStatus status;
    // Nothing is measured: the second value of every entry is the constant 2 to the power 30.
    for (auto& entry : status.m_entry)
        entry[1] = 1073741824u;
    return status;
}

void spRenderDevice_PlayStation2::TextureDeleted(spTextureNative_Playstation2* texture)
{
    // A stage that held the texture takes the null texture, so the texture change lets go of it too
    // (the texture is its own first and only base, so the addresses compare). The null texture
    // itself going (at shutdown) empties its stages.
    const void* going = texture;
    for (int stage = 0; stage < 2; ++stage)
    {
        if (static_cast<const void*>(m_stageTexture[stage]) != going)
            continue;
        if (texture != m_nullTexture)
            SetTexture(stage, nullptr);
        // Reached with the stage still holding the texture when it is the null texture, or when
        // SetTexture left it there. The pointer is then cleared directly and the base class is
        // told.
        if (static_cast<const void*>(m_stageTexture[stage]) == going)
        {
            m_stageTexture[stage] = nullptr;
            spRenderDeviceBase::SetTexture(stage, nullptr);
        }
    }
    // Cleared after the loop, because the loop compares against m_nullTexture for both stages.
    if (texture == m_nullTexture)
        m_nullTexture = nullptr;
}
