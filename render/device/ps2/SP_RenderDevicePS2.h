#pragma once
// The console's render device: display modes and video memory, the double-buffered DMA display
// lists of the frame cycle, the vertical-blank and VIF1 interrupt handlers, and the DMA memory
// service of the microcode clients and native textures.

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2GSEnvironment.h"
#include "render/device/ps2/SP_TextureNative_Playstation2_Notify.h"

#include "platform/lib/VIF_Packet.h"

#include <atomic>
#include <cstdint>

class spTexture;
class spTextureChange;
class spTextureNative_Playstation2;
class spVideoMemoryObject;
class spRenderDevice_PlayStation2;
class kswMemoryAlignedBlock;

// What the device needs of the texture, video-memory and surface code above it. That code installs
// the services (spRenderDevice_PlayStation2::SetServices); a missing entry skips its step.
struct spPS2DeviceServices
{
    // Creates the root, user and system partitions (g_videoMemoryRoot, g_videoMemoryUserPartition,
    // g_videoMemorySystemPartition), makes the user partition the device's video partition and gives
    // it the device's layout handler; the second deletes the default texture region and the root.
    void (*initialiseVideoMemory)(spRenderDevice_PlayStation2& device) = nullptr;
    void (*shutdownVideoMemory)(spRenderDevice_PlayStation2& device) = nullptr;
    // Rebuilds the default texture region over the gap between the user and system objects.
    void (*handleVideoMemoryLayoutChange)(spRenderDevice_PlayStation2& device,
                                          spVideoMemoryObject* object) = nullptr;
    // Empties the default texture region.
    void (*flushTextureRegion)(spRenderDevice_PlayStation2& device) = nullptr;
    // Resets the caching statistics of the texture regions (once a frame).
    void (*resetTextureRegionStatistics)() = nullptr;
    spTextureChange* (*createTextureChange)() = nullptr;
    void (*deleteTextureChange)(spTextureChange* change) = nullptr;
    // The empty texture that stands for no texture on a stage.
    spTextureNative_Playstation2* (*createNullTexture)() = nullptr;
    void (*deleteNullTexture)(spTextureNative_Playstation2* texture) = nullptr;
    // The console text of the device (generic large font or the device's own).
    spRenderDeviceExtension* (*createConsoleText)(spRenderDevice_PlayStation2& device,
                                                  bool largeFont) = nullptr;
    // The default render scheme of the display: supersampled when a scale is above 1.
    spRenderScheme* (*createDefaultRenderScheme)(int width, int height, int colourBits,
                                                 int depthBits) = nullptr;
    spRenderScheme* (*createSupersamplingRenderScheme)(int width, int height, int backBits, int frontBits,
                                                       int depthBits, float scaleX, float scaleY) = nullptr;
    // A frame buffer as display target: its display environment and display offset, its device
    // viewport, and its frame bracket.
    void (*getDisplayEnvironment)(spFrameBuffer* frameBuffer, spGSDisplayEnvironment& environment,
                                  float& offsetX, float& offsetY) = nullptr;
    void (*getDeviceViewport)(spFrameBuffer* frameBuffer, spDeviceViewport& viewport) = nullptr;
    void (*frameBufferBeginFrame)(spFrameBuffer* frameBuffer) = nullptr;
    void (*frameBufferEndFrame)(spFrameBuffer* frameBuffer) = nullptr;
    // Saves a frame buffer under the file name (the screen capture).
    void (*saveFrameBuffer)(spFrameBuffer* frameBuffer, const char* fileName) = nullptr;
    // The texture view of a render surface: an empty native texture of the size and depth that lives
    // in GS memory; placed at a GS block with its buffer width and GS format; deleted with its place.
    spTexture* (*createSurfaceTexture)(int width, int height, int bitsPerPixel) = nullptr;
    void (*placeSurfaceTexture)(spTexture* texture, int gsBlock, int bufferWidth, int gsFormat) = nullptr;
    void (*deleteSurfaceTexture)(spTexture* texture) = nullptr;
    // The system texture region at the top of the system partition, holding the null texture (made
    // from the texture groups above the device); the second deletes it. Texture group regions.
    spVideoMemoryObject* (*createSystemTextures)(spRenderDevice_PlayStation2& device) = nullptr;
    void (*deleteSystemTextures)(spRenderDevice_PlayStation2& device, spVideoMemoryObject* region) = nullptr;
    spTextureGroupRegion* (*createTextureGroupRegion)(int size,
                                                      spVideoObjectAllocationContext* context) = nullptr;
    void (*deleteTextureGroupRegion)(spTextureGroupRegion* region) = nullptr;
    // Texture stages. The texture a stage takes for a texture (the null texture for null or an unloaded
    // one); making it the stage's (loaded through the current texture region unless it must not be,
    // then used by the texture change), returning its context flag; its option word.
    const spTexture* (*resolveStageTexture)(spRenderDevice_PlayStation2& device,
                                            const spTexture* texture) = nullptr;
    bool (*applyStageTexture)(spRenderDevice_PlayStation2& device, int stage,
                              const spTexture* texture) = nullptr;
    uint32_t (*textureOptions)(const spTexture* texture) = nullptr;
    // The texture change's texture blend, bilinear filter, palette and context switch of a context.
    void (*setTextureBlend)(spTextureChange* change, int blend, int context) = nullptr;
    void (*setBilinear)(spTextureChange* change, bool on, int context) = nullptr;
    void (*setCLUT)(spTextureChange* change, int palette, int context) = nullptr;
    void (*contextChange)(spTextureChange* change, int context) = nullptr;
    // Clears the texture change's first field (the alpha environment resets TEXA).
    void (*resetAlphaExpansion)(spTextureChange* change) = nullptr;
};

// One stage of the frame pipeline.
struct spPS2FrameStage
{
    spGSDisplayEnvironment m_displayEnvironment;
    uint8_t m_hasDisplayEnvironment = 0; // false: keep showing what the hardware shows
    spFrameBuffer* m_displayTarget = nullptr;
    int m_displayMode = 0;
};

// Frames of the recent past: refresh count when each began and refreshes it took.
struct spPS2_FrameInfoHistory
{
    static constexpr int c_records = 20;
    uint32_t m_record[c_records][2] = {};
    int32_t m_index = 0; // newest record; moves down, wrapping from -1 to 19
};

// A growing array of DMA memory blocks waiting for release.
class spPS2_PendingDMAMemory
{
public:
    spPS2_PendingDMAMemory() = default;
    ~spPS2_PendingDMAMemory();
    spPS2_PendingDMAMemory(const spPS2_PendingDMAMemory&) = delete;
    spPS2_PendingDMAMemory& operator=(const spPS2_PendingDMAMemory&) = delete;

    void Append(uint32_t* block);
    // Frees every block and empties the list.
    void FreeAll();
    // Empties the list without freeing.
    void Forget() { m_count = 0; }
    int Count() const { return m_count; }

private:
    uint32_t** m_blocks = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};

// The two display-list buffers.
struct spPS2_DMABufferConfiguration
{
    int32_t m_words = 0; // per buffer
    kswMemoryAlignedBlock* m_block[2] = {nullptr, nullptr};
};

class spRenderDevice_PlayStation2 : public spRenderDeviceBase, public spTextureNative_Playstation2_Notify
{
public:
    spRenderDevice_PlayStation2();
    ~spRenderDevice_PlayStation2() override;

    // Makes spRenderDeviceManager::CreateDevice create this device.
    static void InstallDeviceMaker();
    static spRenderDeviceBase* Make();

    static void SetServices(const spPS2DeviceServices& services);
    static const spPS2DeviceServices& GetServices();

    void Startup() override;
    void Shutdown() override;
    void BeginFrame() override;
    void EndFrame() override;

    // DMA memory service.
    uint32_t* AllocDMAMemWords(int words, spPS2_DMAMemAlignType align) override;
    void FreeDMAMem(uint32_t* block, spPS2_DMAMemAlignType align) override;
    void TextureDeleted(spTextureNative_Playstation2* texture) override;
    spTextureNative_Playstation2_Stats* CreateTextureStats() override { return nullptr; }

    // Display modes.
    void SetDisplayMode(int mode) override;
    int GetDisplayModeCount() override { return 512; }
    spDisplayModeInfo GetDisplayModeInfo(int mode) override;
    static spDisplayModeInfo ConvertDisplayModeIndexToInfo(int mode);
    static void DecodeDisplayMode(int mode, int& width, int& height, int& signal, int& nonInterlaced);
    static bool DetectPal();
    void InitialiseDisplay(int width, int height);

    // Video memory and texture regions.
    void InitialiseVideoMemory();
    void HandleVideoMemoryLayoutChange(spVideoMemoryObject* object);
    void SetTextureRegion(spTextureRegion* region) override;
    spTextureRegion* GetTextureRegion() override;
    void FlushTextureMemory() override;
    spTextureMemoryStatus GetTextureMemoryStatus() override;
    spTextureRegion* GetDefaultTextureRegion() const { return m_defaultTextureRegion; }
    void SetDefaultTextureRegion(spTextureRegion* region) { m_defaultTextureRegion = region; }
    spTextureChange* GetTextureChange() const { return m_textureChange; }

    // Frame pipeline and display target.
    spFramePipelineStatus GetFramePipelineStatus() override;
    void SetDisplayTarget(spFrameBuffer* target) override;
    void SetRenderScheme(spRenderScheme* scheme) override;
    spRenderScheme* GetRenderScheme() override { return m_currentRenderScheme; }
    spRenderScheme* GetDefaultRenderScheme() const { return m_defaultRenderScheme; }
    const spPS2FrameStage& GetFrameStage(int stage) const { return m_stage[stage]; }

    // Render states, options and values: stored in the device's cache.
    void SetRenderState(spRenderState state, int value) override;
    int GetRenderState(spRenderState state) override;
    void SetRenderOption(spRenderOption option, bool on) override;
    bool GetRenderOption(spRenderOption option) override;
    void SetRenderValue(spRenderValue value, float number) override;
    float GetRenderValue(spRenderValue value) override;
    // Every state not kept across frames becomes unknown, so its next setting takes effect.
    void InitialiseRenderStateArray();

    // Texture stages.
    void SetTexture(int stage, const spTexture* texture) override;
    const spTexture* GetTexture(int stage) override;
    // The material diffuse colour becomes the material shader source's.
    void SetMaterial(const spMaterial& material) override;
    void SetCLUTRedInAlpha() override;
    void SetCLUTGreenInAlpha() override;
    void SetCLUTBlueInAlpha() override;
    spTextureNative_Playstation2* GetNullTexture() const { return m_nullTexture; }
    // Compiled render-state blocks.
    void* CreateStateBlock() override;
    void DeleteStateBlock(void* block) override;
    void GetStateBlock(void* block) override;
    void SetStateBlock(void* block) override;
    void ApplyGeometrySetToStateBlock(void* block, spGeometrySet* set) override;
    bool OptimiseStateBlock(void* previous, void* block) override;
    // The alpha environment packet of each frame start.
    void SetAlphaEnv();

    // Render surfaces and the screen-space drawing.
    spRenderSurface* CreateRenderSurface(int width, int height, int bitsPerPixel, spRenderSurfaceType type,
                                         spVideoObjectAllocationContext* context) override;
    void DeleteRenderSurface(spRenderSurface* surface) override;
    spPlaneEquation GetClipPlane(int index) override;
    void SetRenderTarget(spRenderSurface* surface) override;
    void SetViewport(const spDeviceViewport& viewport) override;
    void GetViewport(spDeviceViewport& out) override;
    void SetDepthLayer(int layer, const spDeviceDepthLayer& depthLayer) override;
    void ClearViewport(unsigned flags, unsigned colour, float depth, int stencil) override;
    void RenderLine2D(const spScreenVertex& a, const spScreenVertex& b) override;
    void RenderTriangle2D(const spScreenVertex& a, const spScreenVertex& b, const spScreenVertex& c) override;
    void RenderRect(const spScreenVertex& corner0, const spScreenVertex& corner1) override;
    spTextureGroupRegion* CreateTextureGroupRegion(int size,
                                                   spVideoObjectAllocationContext* context) override;
    void DeleteTextureGroupRegion(spTextureGroupRegion* region) override;
    // System textures and the palette ring below them (end of start-up), deleted at shutdown.
    void CreateSystemTextures();
    void CreateHigh8PaletteArea();
    void DeleteSystemTextures();
    spVideoMemoryObject* GetSystemTextureRegion() const { return m_systemTextureRegion; }
    spVideoMemoryObject* GetPaletteArea() const { return m_paletteArea; }

    spPrimitiveRenderer* GetPrimitiveRenderer() override { return m_primitiveRenderer; }

    // Vertex sets, geometry sets and immediate primitives (SP_RenderDevicePS2Geometry.cpp).
    spVertexSet* CreateVertexSet(int count, unsigned format) override;
    void DeleteVertexSet(spVertexSet* set) override;
    spGeometrySet* CreateGeometrySet(spVertexSet& vertices, spFaceSet& faces,
                                     const spGeometrySetInfo& info) override;
    void DeleteGeometrySet(spGeometrySet* set) override;
    void RenderGeometrySet(spGeometrySet& set, void* stateBlock) override;
    void RenderPrimitive(spRenderPrimitiveType type, const spPrimitiveVertex* vertices, int count) override;

    // Transforms (SP_RenderDevicePS2Transform.cpp).
    void SetTransform(spRenderTransformState state, const mlMatrix4x4& matrix) override;
    void GetTransform(spRenderTransformState state, mlMatrix4x4* out) override;
    // A listed node's matrix and clip code: clipping on for the near, far and guard-band bits; the
    // matrix loaded unless it is the current one.
    void SetTransformModelToCamera(const mlMatrix3x4& matrix, unsigned clipFlags) override;
    // The light's colour and direction become the light state's; the index is ignored.
    void SetLight(int index, const spDeviceLight& light) override;

    // Shader operations: forwarded to the shader manager (SP_RenderDevicePS2Shaders.cpp).
    spShader* CreateShader(const char* name) override;
    void DeleteShader(spShader* shader) override;
    void SetShader(int slot, spShader* shader) override;
    spShader* GetShader(int slot) override;
    void SetShaderBlock(unsigned block) override;
    unsigned GetShaderBlock() override;
    void LoadShaderGroup(spShaderGroup& group) override;

    // "ConsoleText": the device's own console text; "AnimationExtension": a new animation extension.
    spRenderDeviceExtension* CreateExtension(const char* name) override;
    // The console text stays with the device.
    void DeleteExtension(spRenderDeviceExtension* extension) override;
    spRenderDeviceExtension* GetConsoleText() const { return m_consoleText; }

    void SetupScreenToDeviceCoordinateOffsets();

    // The TEST register parts of a stage (alpha test, depth test).
    uint64_t GetAlphaTestBits(int stage) const { return m_alphaTestBits[stage]; }
    uint64_t GetDepthTestBits(int stage) const { return m_depthTestBits[stage]; }

    int GetPendingDMAMemoryCount(int list) const { return m_pending[list].Count(); }

    // Stage 3 to 4 of the pipeline when the list in it has finished (the waits call it).
    void AdvanceFinishedList();
    // The device whose pipeline the list waits advance (the running one; null for none).
    static void SetPipelineDevice(spRenderDevice_PlayStation2* device);

private:
    void InitialiseGraphicsHardware(int signal);
    void ClearGraphicsMemory();
    void InstallInterruptHandlers();
    void RemoveInterruptHandlers();

    spTextureChange* m_textureChange = nullptr;
    spTextureRegion* m_defaultTextureRegion = nullptr;
    spTextureRegion* m_currentTextureRegion = nullptr;
    spTextureNative_Playstation2* m_nullTexture = nullptr;
    spRenderScheme* m_defaultRenderScheme = nullptr;
    spRenderScheme* m_currentRenderScheme = nullptr;
    uint64_t m_depthTestBits[2] = {0, 0};
    uint64_t m_alphaTestBits[2] = {0, 0};
    spRenderDeviceExtension* m_consoleText = nullptr;
    spPrimitiveRenderer* m_primitiveRenderer = nullptr;
    spPS2_PendingDMAMemory m_pending[2];
    spPS2_PendingDMAMemory* m_currentPending = &m_pending[0];
    spVideoMemoryObject* m_systemTextureRegion = nullptr;
    spVideoMemoryObject* m_paletteArea = nullptr;
    const spTexture* m_stageTexture[2] = {nullptr, nullptr};
    uint8_t m_stageContextFlag[2] = {0, 0};
    int m_contextStage = 0;
    spPS2FrameStage m_stage[spFramePipelineStatus::c_stageCount];
    uint32_t m_stageFrame[spFramePipelineStatus::c_stageCount] = {};
};

// Interrupt handlers: the vertical blank counts refreshes and notes the field; VIF1 marks the list
// finished on its end tag and cancels the stall of every interrupt bit.
int spPS2Internal_VSyncCallback(int cause);
int spPS2Internal_VIF1InterruptHandler(int cause);

// Free functions of the frame cycle (called from BeginFrame and Shutdown).
void BeginDisplayListDmaTransfer(bool kick);
void WaitForDisplayListDmaToFinish();
void InitialiseDMABuffers();
void ReleaseDMABuffers();
// Resets the GS when its state is unknown or the video signal changed; masks the VIF tag errors.
void spPS2Internal_ResetGraphicsIfNeeded(int signal);

// The palette ring below the system textures, in GS blocks: first, just past the end, next free.
extern int g_high8PaletteAreaBase;
extern int g_high8PaletteAreaTop;
extern int g_high8PaletteAreaPtr;

// Settings read at start-up.
extern bool g_useLargeConsoleFont;
extern int g_ps2StartupSequenceFrameCount;
extern uint32_t g_ps2StartupScreenColor;
extern uint32_t g_ps2ScreenBackgroundColor;
extern bool g_ps2ResetHardwareEachStartup;
extern bool g_ps2GraphicsHardwareStateUnknown;
extern int g_ps2PreviousDisplaySignal;
extern int g_VIF1HandlerID;
extern int g_VSyncHandlerID;

// Display modes.
extern int g_displayMode;
extern int g_defaultPALDisplayMode;
extern int g_forceDisplayMode;
extern spDisplayModeInfo g_ps2DisplayModeInfo;
extern float g_ps2RefreshRate;
extern float g_ps2RefreshPeriod;

// Video memory (the user partition is declared with the device interface).
extern spVideoMemoryPartition* g_videoMemoryRoot;
extern spVideoMemoryPartition* g_videoMemorySystemPartition;

// Screen-to-device coordinate constants.
extern int g_ps2ScreenToDevice_OffsetX;
extern int g_ps2ScreenToDevice_OffsetY;
extern float g_renderPrimitiveScaleX;
extern float g_renderPrimitiveScaleY;
extern float g_renderPrimitiveOffsetX;
extern float g_renderPrimitiveOffsetY;
extern float g_renderPrimitiveOffsetX_snap;
extern float g_renderPrimitiveOffsetY_snap;
extern bool g_ps2Internal_screenSpaceTransformEnabled;
extern float g_ps2Internal_screenSpaceScaleX;
extern float g_ps2Internal_screenSpaceScaleY;
extern float g_ps2Internal_screenSpaceOffsetX;
extern float g_ps2Internal_screenSpaceOffsetY;

// Render-state cache.
extern int32_t g_currentRenderStateArray[spRenderState_Count][2];
extern uint8_t g_isMultistageRenderStateArray[spRenderState_Count];
extern uint8_t g_currentRenderStatePersistentArray[spRenderState_Count];
extern uint8_t g_currentRenderOptionArray[spRenderOption_Count];
extern float g_currentRenderValueArray[spRenderValue_Count];
extern int g_stateBlockMode;
extern int g_ps2CurrentTextureStage;
extern bool g_ps2Use32BitVertexColour;
extern bool g_ps2AlphaFadeEnabled;

// Frame cycle: shared with the interrupt handlers.
extern std::atomic<uint32_t> g_displayRefreshCount;
extern std::atomic<int32_t> g_displayFieldType;
// Set when a frame waited two seconds for a vertical blank in vain; cleared at start-up.
extern bool g_ps2VerticalBlankLost;
extern std::atomic<bool> g_VIF1Finished;
extern std::atomic<uint64_t> g_dmaEndTime;
extern uint64_t g_dmaStartTime;
extern bool g_isDMAInProgress;
extern uint32_t FrameCount;
extern uint32_t g_newFrameCount;
extern uint8_t* drawList0;
extern uint8_t* drawList1;
extern spPS2_DMABufferConfiguration g_ps2DMABufferConfiguration;
extern spPS2_FrameInfoHistory g_ps2FrameInfoHistory;
extern sceVif1Packet g_packet;
extern float g_ps2DMATime;

// Screen capture switch (the capture itself belongs to the surfaces).
extern bool g_ps2SaveScreenCaptureToFile;
// Global alpha fade and fog, applied at every frame start when their switches are on.
extern bool g_ps2UseAlphaGlobals;
extern float g_ps2GlobalAlphaFadeStart;
extern float g_ps2GlobalAlphaFadeEnd;
extern bool g_ps2UseFogGlobals;
extern float g_ps2GlobalFogNear;
extern float g_ps2GlobalFogFar;
extern uint32_t g_ps2GlobalFogColor;

// Timing globals the performance counters read.
extern float g_renderTimeCPU;
extern float g_gameTimeCPU;
extern float g_renderTimeGS;
extern float g_renderTimeWaitVsync;
extern float g_renderTotalTime;
extern float g_renderTimeEndFrame;
extern float g_textureManagerFrameTime;
extern float g_textureManagerTotalTime;
extern float g_textureManagerTime;
extern float g_DMARenderTime;
