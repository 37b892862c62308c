/*
 * Supplies the plain render device, whose drawing calls do nothing, and the code that makes, finds
 * and deletes the current device. A device makes itself the instance when constructed; Startup
 * marks it running, BeginFrame and EndFrame bracket a frame, and DeleteDevice shuts it down and
 * frees it. The free functions look the instance up on every call, so they follow a replacement
 * device. Other parts of the program plug in through function pointers held here, and an
 * uninstalled pointer means a null result, a plain device or no action.
 */
#include "render/device/SP_RenderDevice.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_ResourceManager.h"

#include "support/KSW_Time.h"

#include <cstring>

spRenderDeviceBase* spRenderDeviceBase::s_instance = nullptr;
// SetVideoPartition falls back on this, so it must be filled before a null partition is passed if
// the fallback is to be a real one.
spVideoMemoryPartition* g_videoMemoryUserPartition = nullptr;

namespace
{

// These pointers are shared by all devices and outlive them, so a new device uses the functions
// installed earlier.
spRenderDeviceBase::ConnectionFunction s_connect = nullptr;
spRenderDeviceBase::ConnectionFunction s_disconnect = nullptr;
spRenderDeviceBase::ShaderGroupQuery s_shaderGroupQuery = nullptr;
spRenderDeviceManager::DeviceMaker s_deviceMaker = nullptr;
void (*s_fatalErrorScreen)(const char* message) = nullptr;

} // namespace

// Defined here so that the header holds just a pointer and the fields can change without touching
// its users.
struct spRenderDeviceBase::InternalData
{
    // One slot per texture stage, so valid stages are 0 and 1. The pointers are borrowed; the
    // device does not delete the textures.
    const spTexture* texture[2] = {nullptr, nullptr};
    bool running = false;
    bool rendering = false;
    spRenderSurface* renderTarget = nullptr;
    spFrameBuffer* displayTarget = nullptr;
    int displayMode = 0;
    spVideoMemoryPartition* videoPartition = nullptr;
    // Not part of the console's record: whether Startup and Shutdown connect the device (a plain
    // device) or the derived device does it itself.
    bool plain = true;
};

bool spRenderDeviceExtension::CompareExtensionID(const char* a, const char* b)
{
    // The comparison is case-sensitive, and both names must be non-null, terminated strings.
    return std::strcmp(a, b) == 0;
}

// The device is the sole owner of this record: copying is deleted and the destructor frees it.
spRenderDeviceBase::spRenderDeviceBase() : m_data(new InternalData)
{
    // The newest device wins, even while an older one still exists.
    s_instance = this;
}

spRenderDeviceBase::spRenderDeviceBase(DerivedDevice) : spRenderDeviceBase()
{
    // The delegated constructor has already set plain to true. Clearing it now is early enough,
    // since the flag is first read in Startup.
    m_data->plain = false;
}

spRenderDeviceBase::~spRenderDeviceBase()
{
    // Covers a device deleted without Shutdown, whether plain or derived. After the base Shutdown
    // the flag is clear, so the disconnect function is not called a second time.
    if (m_data->running)
    {
        DisconnectDevice();
        m_data->running = false;
    }
    // Freed after the disconnect call, because the function called there receives this device and
    // may ask IsRunning, which reads the record.
    delete m_data;
    // If device B was made while A existed, B is the instance, and deleting A must leave it in
    // place.
    if (s_instance == this)
        s_instance = nullptr;
}

void spRenderDeviceBase::Startup()
{
    // Set before connecting, so the connection function sees a running device.
    m_data->running = true;
    if (m_data->plain)
        ConnectDevice();
}

void spRenderDeviceBase::Shutdown()
{
    // Disconnects while the running flag is still set, the reverse of the order in Startup.
    if (m_data->plain)
        DisconnectDevice();
    m_data->running = false;
}

void spRenderDeviceBase::BeginFrame()
{
    // An override that does not call this version leaves IsRendering false and the three sampling
    // periods unopened.
    m_data->rendering = true;
    spResourceManager::BeginSamplingPeriod(spResourceCounter_Cull);
    spResourceManager::BeginSamplingPeriod(spResourceCounter_Render);
    spResourceManager::BeginSamplingPeriod(spResourceCounter_Unknown);
}

void spRenderDeviceBase::EndFrame()
{
    m_data->rendering = false;
    // The profiler's period turns over here and not in BeginFrame, so work done between two frames
    // counts towards the new period.
    spPerformanceManager::GetProfiler().StartSamplingPeriod();
}

// Callers of the creation functions must be ready for null, which is what a plain device returns.
spVertexSet* spRenderDeviceBase::CreateVertexSet(int, unsigned)
{
    return nullptr;
}
void spRenderDeviceBase::DeleteVertexSet(spVertexSet*) {}
spGeometrySet* spRenderDeviceBase::CreateGeometrySet(spVertexSet&, spFaceSet&, const spGeometrySetInfo&)
{
    return nullptr;
}
void spRenderDeviceBase::DeleteGeometrySet(spGeometrySet*) {}
void* spRenderDeviceBase::CreateStateBlock()
{
    return nullptr;
}
void spRenderDeviceBase::DeleteStateBlock(void*) {}
spShader* spRenderDeviceBase::CreateShader(const char*)
{
    return nullptr;
}
void spRenderDeviceBase::DeleteShader(spShader*) {}
spRenderDeviceExtension* spRenderDeviceBase::CreateExtension(const char*)
{
    return nullptr;
}
void spRenderDeviceBase::DeleteExtension(spRenderDeviceExtension* extension)
{
    // The virtual destructor lets a derived extension be deleted through this base pointer.
    delete extension;
}
spRenderSurface* spRenderDeviceBase::CreateRenderSurface(int, int, int, spRenderSurfaceType,
                                                         spVideoObjectAllocationContext*)
{
    return nullptr;
}
void spRenderDeviceBase::DeleteRenderSurface(spRenderSurface*) {}
spTextureGroupRegion* spRenderDeviceBase::CreateTextureGroupRegion(int, spVideoObjectAllocationContext*)
{
    return nullptr;
}
void spRenderDeviceBase::DeleteTextureGroupRegion(spTextureGroupRegion*) {}

void spRenderDeviceBase::Render(spVertexSet&, spFaceSet&) {}
void spRenderDeviceBase::ProcessVertexSet(spVertexSet&) {}
void spRenderDeviceBase::RenderGeometrySet(spGeometrySet&, void*) {}
void spRenderDeviceBase::RenderLine2D(const spScreenVertex&, const spScreenVertex&) {}
void spRenderDeviceBase::RenderTriangle2D(const spScreenVertex&, const spScreenVertex&, const spScreenVertex&)
{
}
void spRenderDeviceBase::RenderRect(const spScreenVertex&, const spScreenVertex&) {}
void spRenderDeviceBase::RenderPrimitive(spRenderPrimitiveType, const spPrimitiveVertex*, int) {}
spPrimitiveRenderer* spRenderDeviceBase::GetPrimitiveRenderer()
{
    return nullptr;
}
void spRenderDeviceBase::RenderPrimitiveIndexed(spRenderPrimitiveType, const spPrimitiveVertex*, int,
                                                const unsigned short*, int)
{
}

void spRenderDeviceBase::SetLight(int, const spDeviceLight&) {}
void spRenderDeviceBase::SetLightEnabled(int, bool) {}
void spRenderDeviceBase::SetViewport(const spDeviceViewport&) {}
void spRenderDeviceBase::ClearViewport(unsigned, unsigned, float, int) {}
void spRenderDeviceBase::SetMaterial(const spMaterial&) {}
void spRenderDeviceBase::SetTexture(int stage, const spTexture* texture)
{
    m_data->texture[stage] = texture;
}
void spRenderDeviceBase::GetStateBlock(void*) {}
void spRenderDeviceBase::SetStateBlock(void*) {}
void spRenderDeviceBase::ApplyGeometrySetToStateBlock(void*, spGeometrySet*) {}
bool spRenderDeviceBase::OptimiseStateBlock(void*, void*)
{
    return false;
}
void spRenderDeviceBase::SetClipPlane(int, const spPlaneEquation&) {}
void spRenderDeviceBase::SetDisplayMode(int mode)
{
    m_data->displayMode = mode;
}
// The value is dropped, so setting a state to 2 and then calling GetRenderState still gives 0 on a
// plain device.
void spRenderDeviceBase::SetRenderState(spRenderState, int) {}
void spRenderDeviceBase::SetRenderOption(spRenderOption, bool) {}
void spRenderDeviceBase::SetRenderValue(spRenderValue, float) {}
int spRenderDeviceBase::GetRenderState(spRenderState)
{
    return 0;
}
bool spRenderDeviceBase::GetRenderOption(spRenderOption)
{
    return false;
}
float spRenderDeviceBase::GetRenderValue(spRenderValue)
{
    return 0.0f;
}
void spRenderDeviceBase::SetDepthLayer(int, const spDeviceDepthLayer&) {}
void spRenderDeviceBase::SetTransform(spRenderTransformState, const mlMatrix4x4&) {}
void spRenderDeviceBase::SetTransformModelToCamera(const mlMatrix3x4&, unsigned) {}
spPlaneEquation spRenderDeviceBase::GetClipPlane(int)
{
    return spPlaneEquation{0.0f, 0.0f, 1.0f, 0.0f};
}
// The caller's matrix is left as it was, so it must hold a usable value before the call.
void spRenderDeviceBase::GetTransform(spRenderTransformState, mlMatrix4x4*) {}
// Like GetTransform, this writes nothing to the caller's object.
void spRenderDeviceBase::GetViewport(spDeviceViewport&) {}
const spTexture* spRenderDeviceBase::GetTexture(int stage)
{
    return m_data->texture[stage];
}
const spMaterial* spRenderDeviceBase::GetMaterial()
{
    return nullptr;
}
void spRenderDeviceBase::SetShader(int, spShader*) {}
spShader* spRenderDeviceBase::GetShader(int)
{
    return nullptr;
}
void spRenderDeviceBase::SetShaderBlock(unsigned) {}
unsigned spRenderDeviceBase::GetShaderBlock()
{
    return 0;
}
void spRenderDeviceBase::LoadShaderGroup(spShaderGroup&) {}
spShaderGroup* spRenderDeviceBase::GetShaderGroup()
{
    // Asks the installed query on every call and caches nothing, so a change of group shows at
    // once.
    return s_shaderGroupQuery != nullptr ? s_shaderGroupQuery() : nullptr;
}
void spRenderDeviceBase::SetTextureRegion(spTextureRegion*) {}
void spRenderDeviceBase::FlushTextureMemory() {}
spTextureRegion* spRenderDeviceBase::GetTextureRegion()
{
    return nullptr;
}
spTextureMemoryStatus spRenderDeviceBase::GetTextureMemoryStatus()
{
    spTextureMemoryStatus status;
    // Each entry is a row of five numbers; the write changes the second, and the other four keep
    // their initial 0.
    for (auto& entry : status.m_entry)
        entry[1] = 536870912u;
    return status;
}
void spRenderDeviceBase::SetRenderScheme(spRenderScheme*) {}
spRenderScheme* spRenderDeviceBase::GetRenderScheme()
{
    return nullptr;
}
void spRenderDeviceBase::SetVideoPartition(spVideoMemoryPartition* partition)
{
    // Null is resolved now, not when the partition is read. If the user partition is made later,
    // the stored pointer stays null until this is called again.
    m_data->videoPartition = partition != nullptr ? partition : g_videoMemoryUserPartition;
}
spVideoMemoryPartition* spRenderDeviceBase::GetVideoPartition()
{
    return m_data->videoPartition;
}
void spRenderDeviceBase::SetRenderTarget(spRenderSurface* surface)
{
    m_data->renderTarget = surface;
}
spRenderSurface* spRenderDeviceBase::GetRenderTarget()
{
    return m_data->renderTarget;
}
void spRenderDeviceBase::SetDisplayTarget(spFrameBuffer* target)
{
    m_data->displayTarget = target;
}
spFrameBuffer* spRenderDeviceBase::GetDisplayTarget()
{
    return m_data->displayTarget;
}
int spRenderDeviceBase::GetDisplayMode()
{
    return m_data->displayMode;
}
int spRenderDeviceBase::GetDisplayModeCount()
{
    return 0;
}
spDisplayModeInfo spRenderDeviceBase::GetDisplayModeInfo(int)
{
    // The member defaults apply here, which is why the pixel aspect is 1.0 and not 0.
    return spDisplayModeInfo{};
}
spFramePipelineStatus spRenderDeviceBase::GetFramePipelineStatus()
{
    return spFramePipelineStatus{};
}
bool spRenderDeviceBase::IsCapabilitySupported(spDeviceCapability, int)
{
    return false;
}
void spRenderDeviceBase::SetEventCallback(spRenderDeviceEvent, spRenderDeviceEventCallback) {}
spRenderDeviceEventCallback spRenderDeviceBase::GetEventCallback(spRenderDeviceEvent)
{
    return nullptr;
}

bool spRenderDeviceBase::IsRunning() const
{
    return m_data->running;
}

bool spRenderDeviceBase::IsRendering() const
{
    return m_data->rendering;
}

void spRenderDeviceBase::ConnectDevice()
{
    // Not virtual and does not look at the plain flag, so a derived device can call it when its
    // own start-up is done.
    if (s_connect != nullptr)
        s_connect(this);
}

void spRenderDeviceBase::DisconnectDevice()
{
    if (s_disconnect != nullptr)
        s_disconnect(this);
}

void spRenderDeviceBase::SetConnectionFunctions(ConnectionFunction connect, ConnectionFunction disconnect)
{
    // Replaces both functions at once. A device that has already started is not connected by this;
    // the new pair takes effect at the next connect or disconnect.
    s_connect = connect;
    s_disconnect = disconnect;
}

void spRenderDeviceBase::SetShaderGroupQuery(ShaderGroupQuery query)
{
    s_shaderGroupQuery = query;
}

spRenderDeviceBase* spRenderDeviceManager::CreateDevice()
{
    // The caller owns the new device and gives it back through DeleteDevice.
    return s_deviceMaker != nullptr ? s_deviceMaker() : new spRenderDeviceBase;
}

void spRenderDeviceManager::DeleteDevice(spRenderDeviceBase* device)
{
    if (device == nullptr)
        return;
    // Shutdown must run before the delete: here the virtual call still reaches a derived override,
    // whereas in the base destructor the derived part is already gone.
    if (device->IsRunning())
        device->Shutdown();
    delete device;
}

void spRenderDeviceManager::SetDeviceMaker(DeviceMaker maker)
{
    // Affects later CreateDevice calls; an existing device stays as it is.
    s_deviceMaker = maker;
}

spRenderDeviceBase* spGetRenderDevice()
{
    // The pointer is borrowed and goes stale when the device is deleted, so look it up again
    // instead of keeping it.
    return spRenderDeviceBase::GetInstance();
}

void spSetRenderOption(spRenderOption option, bool on)
{
    if (spRenderDeviceBase* device = spGetRenderDevice())
        device->SetRenderOption(option, on);
}

bool spGetRenderOption(spRenderOption option)
{
    spRenderDeviceBase* device = spGetRenderDevice();
    // The null test comes first and short-circuits, so a missing device reads as an option that is
    // off.
    return device != nullptr && device->GetRenderOption(option);
}

void spSetRenderValue(spRenderValue value, float number)
{
    if (spRenderDeviceBase* device = spGetRenderDevice())
        device->SetRenderValue(value, number);
}

float spGetRenderValue(spRenderValue value)
{
    spRenderDeviceBase* device = spGetRenderDevice();
    return device != nullptr ? device->GetRenderValue(value) : 0.0f;
}

void spRenderDeviceUtility::SetTransparencyEnabled(bool on)
{
    spRenderDeviceBase* device = spGetRenderDevice();
    if (device == nullptr)
        return;
    // The same number suits both states: 2 is spPixelBlendMode_Alpha and also
    // spTextureBlendMode_Modulate. Both states are kept per stage, so a device that stores them
    // changes just the current texture stage.
    int value = on ? 2 : 0;
    device->SetRenderState(spRenderState_PixelBlendMode, value);
    device->SetRenderState(spRenderState_TextureBlendMode, value);
}

void spRenderDeviceUtility::RenderRect(const spDeviceRect& rect, unsigned colour)
{
    spRenderDeviceBase* device = spGetRenderDevice();
    if (device == nullptr)
        return;
    // Two opposite corners describe the rectangle. One from (10, 20) to (110, 70) gives corner0 at
    // (10, 20) with u and v 0, and corner1 at (110, 70) with u and v 1, both in the same colour.
    spScreenVertex corner0{rect.x0, rect.y0, colour, 0.0f, 0.0f};
    spScreenVertex corner1{rect.x1, rect.y1, colour, 1.0f, 1.0f};
    device->RenderRect(corner0, corner1);
}

void spInternal_RenderFatalErrorScreen(const char* message)
{
    // Without an installed function the message is dropped silently, so a caller cannot assume it
    // was shown.
    if (s_fatalErrorScreen != nullptr)
        s_fatalErrorScreen(message);
}

void spSetFatalErrorScreenFunction(void (*function)(const char* message))
{
    // Replaces the earlier function; passing null turns the screen off again.
    s_fatalErrorScreen = function;
}
