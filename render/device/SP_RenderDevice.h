#pragma once
// The rendering library's one interface to the graphics hardware. Everything that draws calls the
// virtual operations of the single device instance; the base class gives every operation a harmless
// default (creation returns null, getters return zero values), so a device overrides only what it
// supports. The game reaches the device through GetInstance and the free functions below.

#include "render/device/SP_DeviceRect.h"

#include <cstdint>

class mlMatrix3x4;
class mlMatrix4x4;
class spFaceSet;
class spFrameBuffer;
class spGeometrySet;
class spMaterial;
class spRenderScheme;
class spRenderSurface;
class spShader;
class spShaderGroup;
class spTexture;
class spTextureGroupRegion;
class spTextureRegion;
class spVertexSet;
class spVideoMemoryPartition;
class spVideoObjectAllocationContext;
struct spDeviceLight;
struct spGeometrySetInfo;
class spPrimitiveRenderer;

// Device render states. A state marked per stage keeps one value for each of the two texture
// stages and reads or writes that of the current stage (TextureStage).
enum spRenderState : int
{
    spRenderState_ClipStatus = 0,
    spRenderState_CullMode = 1,
    spRenderState_FogColor = 2,
    spRenderState_VertexBlendMode = 3,
    spRenderState_TextureBlendMode = 4, // per stage
    spRenderState_TextureFlipMode = 5,
    spRenderState_TextureClampMode = 6,
    spRenderState_TextureFilterMode = 7, // per stage
    spRenderState_PixelBlendMode = 8,    // per stage; a spPixelBlendMode
    spRenderState_AmbientLight = 9,
    spRenderState_SpecularMode = 10,
    spRenderState_SpecularConstant = 11,
    spRenderState_PrimitiveStateBlock = 12,
    spRenderState_PrimitiveShaderBlock = 13,
    spRenderState_BackgroundColor = 14,
    spRenderState_FrameBufferWriteMask = 15, // per stage
    spRenderState_TextureStage = 16,
    spRenderState_PixelBlend_StraightAlphaMin = 17,            // per stage
    spRenderState_PixelBlend_AddMin = 18,                      // per stage
    spRenderState_PixelBlend_MultiplyAlpha2XMin = 19,          // per stage
    spRenderState_PixelBlend_AddSmoothAlpha2XMin = 20,         // per stage
    spRenderState_PixelBlend_AlphaMultiplyDestinationMin = 21, // per stage
    spRenderState_PixelBlend_OtherMin = 22,
    spRenderState_DitherMatrixType = 23,
    spRenderState_StateBlockMode = 24,
    spRenderState_FrontBufferFormat = 25,
    spRenderState_BackBufferFormat = 26,
    spRenderState_DepthBufferFormat = 27,
    spRenderState_AntialiasSampleType = 28,
    spRenderState_AntialiasFilterType = 29,
    spRenderState_AntialiasJitterType = 30,
    spRenderState_Count = 31,
};

enum spPixelBlendMode : int
{
    spPixelBlendMode_Opaque = 0,
    spPixelBlendMode_AlphaPremultiplied = 1,
    spPixelBlendMode_Alpha = 2,
    spPixelBlendMode_Multiply = 3,
    spPixelBlendMode_Add = 4,
    spPixelBlendMode_AddSmooth = 5,
    spPixelBlendMode_AlphaThreshold = 6,
    spPixelBlendMode_Multiply2X = 7,
    spPixelBlendMode_MultiplyAlpha2X = 8,
    spPixelBlendMode_AddSmoothAlpha2X = 9,
    spPixelBlendMode_AddAlpha = 10,
    spPixelBlendMode_AlphaMultiplyDestination = 11,
    spPixelBlendMode_Subtract = 12,
    spPixelBlendMode_AlphaInverse = 13,
};

// Texture blend modes as render state 4 takes them: 2 modulates the texture by the vertex colour.
enum spTextureBlendMode : int
{
    spTextureBlendMode_Modulate = 2,
};

// Texture filter modes as render state 7 takes them.
enum spTextureFilterMode : int
{
    spTextureFilterMode_Point = 0,
    spTextureFilterMode_Bilinear = 1,
};

// Boolean device options, all false after construction.
enum spRenderOption : int
{
    spRenderOption_Fog = 3,
    spRenderOption_DepthTest = 6,
    spRenderOption_DepthWrite = 7,
    spRenderOption_DistanceAlphaFade = 13,
    spRenderOption_ScreenSpaceTransform = 14,
    spRenderOption_VertexColor32 = 15,
    spRenderOption_Count = 16,
};

// Float device values, 0 after construction.
enum spRenderValue : int
{
    spRenderValue_FogStart = 1,
    spRenderValue_FogEnd = 2,
    spRenderValue_FogNearOpacity = 3,
    spRenderValue_FogFarOpacity = 4,
    spRenderValue_LightingBias = 5,
    spRenderValue_LightingScale = 6,
    spRenderValue_AlphaFadeStart = 11,
    spRenderValue_AlphaFadeEnd = 12,
    spRenderValue_ScreenScaleX = 13,
    spRenderValue_ScreenScaleY = 14,
    spRenderValue_ScreenOffsetX = 15,
    spRenderValue_ScreenOffsetY = 16,
    spRenderValue_SupersampleScaleX = 17,
    spRenderValue_SupersampleScaleY = 18,
    spRenderValue_Count = 20,
};

enum spRenderPrimitiveType : int
{
    spRenderPrimitive_PointList = 0,
    spRenderPrimitive_LineList = 1,
    spRenderPrimitive_LineStrip = 2,
    spRenderPrimitive_TriangleList = 3,
    spRenderPrimitive_TriangleStrip = 4,
    spRenderPrimitive_None = 5,
    spRenderPrimitive_TriangleFan = 6,
    spRenderPrimitive_ScreenRectList = 7,
    spRenderPrimitive_SpriteList = 8,
    spRenderPrimitive_QuadList = 9,
    spRenderPrimitive_PretransformedStrip = 10,
};

enum spRenderTransformState : int
{
    spRenderTransform_ModelToWorld = 0,
    spRenderTransform_WorldToCamera = 1,
    spRenderTransform_CameraToProjection = 2,
    spRenderTransform_ProjectionToScreen = 3,
    spRenderTransform_CameraToScreen = 4,
    spRenderTransform_ModelToCamera = 5,
};

enum spRenderSurfaceType : int
{
    spRenderSurfaceType_Texture = 0,
    spRenderSurfaceType_FrameBuffer = 1,
    spRenderSurfaceType_DepthBuffer = 2,
};

// Queries and events no device answers; any value serves.
enum spDeviceCapability : int
{
    spDeviceCapability_None = 0,
};
enum spRenderDeviceEvent : int
{
    spRenderDeviceEvent_None = 0,
};
using spRenderDeviceEventCallback = void (*)(const void*);

// ClearViewport flags.
enum : unsigned
{
    spClearFlag_Colour = 1,
    spClearFlag_Depth = 2,
};

struct spFramePipelineStatus
{
    static constexpr int c_stageCount = 6;

    uint8_t m_unavailable = 1;                 // the device keeps no frame pipeline
    uint32_t m_frameNumber[c_stageCount] = {}; // one per pipeline stage; 0 is the null frame number
    uint32_t m_displayRefreshCount = 0;
    uint32_t m_displayFieldType = 0;
};

struct spDisplayModeInfo
{
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_colourDepth = 0; // bits
    uint8_t m_interlaced = 0;
    uint8_t m_alwaysTrue = 0;
    uint8_t m_fieldRendered = 0;
    float m_pixelAspect = 1.0f;
    float m_refreshRate = 0.0f; // hertz
};

struct spTextureMemoryStatus
{
    uint32_t m_entry[2][5] = {};
};

struct spPlaneEquation
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

// A vertex of screen-space drawing: packed colour, alpha in the top byte.
struct spScreenVertex
{
    float x = 0.0f;
    float y = 0.0f;
    uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
};

// A vertex of immediate primitives.
struct spPrimitiveVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
};

struct spDeviceViewport
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t clearColour = 0;
    int32_t depthLayer = 0;
    float depthMin = 0.0f;
    float depthMax = 0.0f;
};

// One layer of the depth range: layers share the range by their sizes.
struct spDeviceDepthLayer
{
    uint8_t enabled = 0;
    float size = 0.0f;
};

// An optional device service handed out by name.
class spRenderDeviceExtension
{
public:
    virtual ~spRenderDeviceExtension() = default;

    // True when the two names are equal byte for byte.
    static bool CompareExtensionID(const char* a, const char* b);
};

class spRenderDeviceBase
{
public:
    // A plain device: it connects itself to the scene library in Startup. Becomes the instance.
    spRenderDeviceBase();
    // Disconnects the device when it is still running, then clears the instance.
    virtual ~spRenderDeviceBase();

    spRenderDeviceBase(const spRenderDeviceBase&) = delete;
    spRenderDeviceBase& operator=(const spRenderDeviceBase&) = delete;

    // Sets running; a plain device connects itself to the scene library.
    virtual void Startup();
    // A plain device disconnects itself; clears running.
    virtual void Shutdown();
    // Sets rendering and begins the resource manager's sampling periods of the cull, render and
    // second counters.
    virtual void BeginFrame();
    // Clears rendering and starts a new sampling period of the library profiler.
    virtual void EndFrame();

    virtual spVertexSet* CreateVertexSet(int count, unsigned format);
    virtual void DeleteVertexSet(spVertexSet* set);
    // Creates the device's set with one reference (the creator's).
    virtual spGeometrySet* CreateGeometrySet(spVertexSet& vertices, spFaceSet& faces,
                                             const spGeometrySetInfo& info);
    // Drops one reference and deletes the set at 0.
    virtual void DeleteGeometrySet(spGeometrySet* set);
    virtual void* CreateStateBlock();
    virtual void DeleteStateBlock(void* block);
    virtual spShader* CreateShader(const char* name);
    virtual void DeleteShader(spShader* shader);
    virtual spRenderDeviceExtension* CreateExtension(const char* name);
    // Deletes a non-null extension.
    virtual void DeleteExtension(spRenderDeviceExtension* extension);
    virtual spRenderSurface* CreateRenderSurface(int width, int height, int bitsPerPixel,
                                                 spRenderSurfaceType type,
                                                 spVideoObjectAllocationContext* context);
    virtual void DeleteRenderSurface(spRenderSurface* surface);
    virtual spTextureGroupRegion* CreateTextureGroupRegion(int size, spVideoObjectAllocationContext* context);
    virtual void DeleteTextureGroupRegion(spTextureGroupRegion* region);

    virtual void Render(spVertexSet& vertices, spFaceSet& faces);
    virtual void ProcessVertexSet(spVertexSet& vertices);
    virtual void RenderGeometrySet(spGeometrySet& set, void* stateBlock);
    virtual void RenderLine2D(const spScreenVertex& a, const spScreenVertex& b);
    virtual void RenderTriangle2D(const spScreenVertex& a, const spScreenVertex& b, const spScreenVertex& c);
    virtual void RenderRect(const spScreenVertex& corner0, const spScreenVertex& corner1);
    virtual void RenderPrimitive(spRenderPrimitiveType type, const spPrimitiveVertex* vertices, int count);
    virtual spPrimitiveRenderer* GetPrimitiveRenderer();
    virtual void RenderPrimitiveIndexed(spRenderPrimitiveType type, const spPrimitiveVertex* vertices,
                                        int count, const unsigned short* indices, int indexCount);

    virtual void SetLight(int index, const spDeviceLight& light);
    virtual void SetLightEnabled(int index, bool enabled);
    virtual void SetViewport(const spDeviceViewport& viewport);
    virtual void ClearViewport(unsigned flags, unsigned colour, float depth, int stencil);
    virtual void SetMaterial(const spMaterial& material);
    // Stores the stage's texture.
    virtual void SetTexture(int stage, const spTexture* texture);
    virtual void GetStateBlock(void* block);
    virtual void SetStateBlock(void* block);
    virtual void ApplyGeometrySetToStateBlock(void* block, spGeometrySet* set);
    virtual bool OptimiseStateBlock(void* previous, void* block);
    virtual void SetClipPlane(int index, const spPlaneEquation& plane);
    // Stores the mode.
    virtual void SetDisplayMode(int mode);
    virtual void SetRenderState(spRenderState state, int value);
    virtual void SetRenderOption(spRenderOption option, bool on);
    virtual void SetRenderValue(spRenderValue value, float number);
    virtual int GetRenderState(spRenderState state);
    virtual bool GetRenderOption(spRenderOption option);
    virtual float GetRenderValue(spRenderValue value);
    virtual void SetDepthLayer(int layer, const spDeviceDepthLayer& depthLayer);
    virtual void SetTransform(spRenderTransformState state, const mlMatrix4x4& matrix);
    virtual void SetTransformModelToCamera(const mlMatrix3x4& matrix, unsigned clipFlags);
    // The plane (0, 0, 1, 0).
    virtual spPlaneEquation GetClipPlane(int index);
    virtual void GetTransform(spRenderTransformState state, mlMatrix4x4* out);
    virtual void GetViewport(spDeviceViewport& out);
    // The stored texture of the stage.
    virtual const spTexture* GetTexture(int stage);
    // Make one palette of the stage's palettised texture (0 red, 1 green, 2 blue of the source colours)
    // supply the source alpha; devices without such palettes do nothing.
    virtual void SetCLUTRedInAlpha() {}
    virtual void SetCLUTGreenInAlpha() {}
    virtual void SetCLUTBlueInAlpha() {}
    virtual const spMaterial* GetMaterial();
    virtual void SetShader(int slot, spShader* shader);
    virtual spShader* GetShader(int slot);
    virtual void SetShaderBlock(unsigned block);
    virtual unsigned GetShaderBlock();
    virtual void LoadShaderGroup(spShaderGroup& group);
    // The shader manager's current group (null until a shader manager installs its query).
    virtual spShaderGroup* GetShaderGroup();
    virtual void SetTextureRegion(spTextureRegion* region);
    virtual void FlushTextureMemory();
    virtual spTextureRegion* GetTextureRegion();
    // Two entries of (0, 536870912, 0, 0, 0).
    virtual spTextureMemoryStatus GetTextureMemoryStatus();
    virtual void SetRenderScheme(spRenderScheme* scheme);
    virtual spRenderScheme* GetRenderScheme();
    // Stores the partition; null stores the user partition of video memory.
    virtual void SetVideoPartition(spVideoMemoryPartition* partition);
    virtual spVideoMemoryPartition* GetVideoPartition();
    virtual void SetRenderTarget(spRenderSurface* surface);
    virtual spRenderSurface* GetRenderTarget();
    virtual void SetDisplayTarget(spFrameBuffer* target);
    virtual spFrameBuffer* GetDisplayTarget();
    virtual int GetDisplayMode();
    virtual int GetDisplayModeCount();
    // Width, height and depth 0, flags clear, aspect 1.0, refresh rate 0.
    virtual spDisplayModeInfo GetDisplayModeInfo(int mode);
    // Unavailable, null frame numbers, refresh count and field type 0.
    virtual spFramePipelineStatus GetFramePipelineStatus();
    virtual bool IsCapabilitySupported(spDeviceCapability capability, int value);
    virtual void SetEventCallback(spRenderDeviceEvent event, spRenderDeviceEventCallback callback);
    virtual spRenderDeviceEventCallback GetEventCallback(spRenderDeviceEvent event);

    // The device, or null before it is created and after it is deleted.
    static spRenderDeviceBase* GetInstance() { return s_instance; }

    bool IsRunning() const;
    bool IsRendering() const;
    // Tells the scene library that the device is ready, or no longer.
    void ConnectDevice();
    void DisconnectDevice();
    void FlushState() {}

    // The scene library's connection functions, installed by the library when it starts (null:
    // nothing is told).
    using ConnectionFunction = void (*)(spRenderDeviceBase* device);
    static void SetConnectionFunctions(ConnectionFunction connect, ConnectionFunction disconnect);
    // The shader manager's current-group query, installed by the shader manager.
    using ShaderGroupQuery = spShaderGroup* (*)();
    static void SetShaderGroupQuery(ShaderGroupQuery query);

protected:
    // A derived device: it connects itself at the end of its own Startup and disconnects itself
    // early in its own Shutdown, so the scene library only sees a fully started device.
    struct DerivedDevice
    {
    };
    explicit spRenderDeviceBase(DerivedDevice);

private:
    struct InternalData;

    InternalData* m_data;

    static spRenderDeviceBase* s_instance;
};

// Drops one reference to a device resource. An unheld resource is deleted; when only its maker's
// reference is left it goes back to the running device (deleted when none runs).
template <typename T>
void spReleaseDeviceResource(T* resource, void (spRenderDeviceBase::*deleteResource)(T*))
{
    int32_t left = resource->RemoveReference();
    if (left <= 0)
    {
        delete resource;
        return;
    }
    if (left != 1)
        return;
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance(); device != nullptr)
        (device->*deleteResource)(resource);
    else
        delete resource;
}

// The device the game creates; the console device replaces the plain one once it exists.
class spRenderDeviceManager
{
public:
    // A new device, constructed but not started.
    static spRenderDeviceBase* CreateDevice();
    // Shuts a running device down, then deletes it.
    static void DeleteDevice(spRenderDeviceBase* device);

    // What CreateDevice makes (null: a plain spRenderDeviceBase); the console device installs its maker.
    using DeviceMaker = spRenderDeviceBase* (*)();
    static void SetDeviceMaker(DeviceMaker maker);
};

spRenderDeviceBase* spGetRenderDevice();

// Forward to the current device; without a device the setters do nothing and the getters give
// false and 0.
void spSetRenderOption(spRenderOption option, bool on);
bool spGetRenderOption(spRenderOption option);
void spSetRenderValue(spRenderValue value, float number);
float spGetRenderValue(spRenderValue value);

class spRenderDeviceUtility
{
public:
    // Pixel blend and texture blend 2 when on, both 0 when off.
    static void SetTransparencyEnabled(bool on);
    // The rectangle in one colour, u and v from 0 at the left top to 1 at the right bottom.
    static void RenderRect(const spDeviceRect& rect, unsigned colour);
};

// Shows a fatal-error message on screen through the console device's screen (installed with
// spSetFatalErrorScreenFunction; nothing is drawn before that).
void spInternal_RenderFatalErrorScreen(const char* message);
void spSetFatalErrorScreenFunction(void (*function)(const char* message));

// The user partition of video memory (made by the console device's video-memory set-up).
extern spVideoMemoryPartition* g_videoMemoryUserPartition;
