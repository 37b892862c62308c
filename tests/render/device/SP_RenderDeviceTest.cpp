/*
 * Tests the life of a render device and what the base class answers by itself. The manager creates
 * and deletes the single instance, starting and stopping reports to connection callbacks, and a
 * frame lasts from BeginFrame to EndFrame and samples the resource counters. Free functions reach
 * the current device through that instance and do nothing without one. Callbacks, device maker and
 * user partition are global, so the fixture clears them after each test.
 */
#include "tests/render/SP_TestRenderDevice.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_ResourceManager.h"

#include <gtest/gtest.h>

namespace
{

using spTest::TestRenderDevice;

// Which device the scene library was told about, in order.
std::vector<std::string> g_connections;

// Both callbacks ignore the device and record only the event, since the tests compare order and
// number.
void Connect(spRenderDeviceBase*)
{
    g_connections.push_back("connect");
}

void Disconnect(spRenderDeviceBase*)
{
    g_connections.push_back("disconnect");
}

class spRenderDeviceBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_connections.clear();
        // Has to be in place before a device starts, or its connection would go unrecorded.
        spRenderDeviceBase::SetConnectionFunctions(Connect, Disconnect);
    }
    void TearDown() override
    {
        // Taken out again so that devices in other tests do not write to g_connections. The user
        // partition below is cleared for a stronger reason: a test points it at a local array that
        // is gone by now.
        spRenderDeviceBase::SetConnectionFunctions(nullptr, nullptr);
        spRenderDeviceManager::SetDeviceMaker(nullptr);
        g_videoMemoryUserPartition = nullptr;
    }
};

// A device that counts its shutdowns after it is gone.
int g_shutdowns = 0;

class CountingDevice : public TestRenderDevice
{
public:
    void Shutdown() override
    {
        // Counts and then passes the call on, so the device still shuts down in the normal way.
        ++g_shutdowns;
        TestRenderDevice::Shutdown();
    }
};

TEST_F(spRenderDeviceBaseTest, ManagerCreatesTheOneInstanceAndDeletesIt)
{
    // Starts from no instance, which holds only if earlier tests have destroyed their devices.
    EXPECT_EQ(spRenderDeviceBase::GetInstance(), nullptr);
    spRenderDeviceBase* device = spRenderDeviceManager::CreateDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(spRenderDeviceBase::GetInstance(), device);
    EXPECT_EQ(spGetRenderDevice(), device);
    // Creating a device does not start it; Startup is a separate step for the caller.
    EXPECT_FALSE(device->IsRunning());
    spRenderDeviceManager::DeleteDevice(device);
    EXPECT_EQ(spRenderDeviceBase::GetInstance(), nullptr);

    // Never started: deleted without a Shutdown. Started: shut down first.
    spRenderDeviceManager::SetDeviceMaker([]() -> spRenderDeviceBase* { return new CountingDevice; });
    g_shutdowns = 0;
    // This device never ran, so deleting it must not call Shutdown and the count stays 0. The next
    // one is started first, and its deletion brings the count to 1.
    spRenderDeviceManager::DeleteDevice(spRenderDeviceManager::CreateDevice());
    EXPECT_EQ(g_shutdowns, 0);
    device = spRenderDeviceManager::CreateDevice();
    device->Startup();
    spRenderDeviceManager::DeleteDevice(device);
    EXPECT_EQ(g_shutdowns, 1);
}

TEST_F(spRenderDeviceBaseTest, PlainDeviceConnectsItselfDerivedDeviceAtTheEndOfItsStartup)
{
    {
        // The inner scope destroys the device before the log is compared. It was already shut
        // down, so the destructor must not report a second disconnect.
        spRenderDeviceBase plain;
        plain.Startup();
        EXPECT_TRUE(plain.IsRunning());
        plain.Shutdown();
        EXPECT_FALSE(plain.IsRunning());
    }
    EXPECT_EQ(g_connections, (std::vector<std::string>{"connect", "disconnect"}));

    g_connections.clear();
    {
        // No Shutdown is called on this device. When the base destructor runs, the derived part is
        // already gone and virtual calls reach only the base versions, so the base has to report
        // the disconnect itself.
        TestRenderDevice derived;
        derived.Startup();
        EXPECT_EQ(derived.GetLog(), std::vector<std::string>{"Startup"});
        // A single entry shows that the base and the derived startup do not both report the
        // connection.
        EXPECT_EQ(g_connections, std::vector<std::string>{"connect"});
        // Still running when deleted: the base destructor disconnects it.
    }
    EXPECT_EQ(g_connections, (std::vector<std::string>{"connect", "disconnect"}));
}

TEST_F(spRenderDeviceBaseTest, BaseDefaultsAreHarmless)
{
    // A bare base device answers most queries with null, zero or false, so a derived class can
    // leave out what it does not support. The exceptions below are values that still have to make
    // sense to a caller.
    spRenderDeviceBase device;
    EXPECT_EQ(device.CreateStateBlock(), nullptr);
    EXPECT_EQ(device.CreateShader("x"), nullptr);
    EXPECT_EQ(device.CreateExtension("ConsoleText"), nullptr);
    device.DeleteExtension(nullptr);
    // The extension is handed over to the device, as nothing else here frees it; the null passed
    // just before is accepted too.
    device.DeleteExtension(new spRenderDeviceExtension);
    EXPECT_EQ(device.CreateRenderSurface(64, 64, 32, spRenderSurfaceType_Texture, nullptr), nullptr);
    EXPECT_EQ(device.GetPrimitiveRenderer(), nullptr);
    EXPECT_FALSE(device.OptimiseStateBlock(nullptr, nullptr));
    EXPECT_EQ(device.GetRenderState(spRenderState_PixelBlendMode), 0);
    EXPECT_FALSE(device.GetRenderOption(spRenderOption_Fog));
    EXPECT_EQ(device.GetRenderValue(spRenderValue_FogEnd), 0.0f);
    // The default plane is not all zeros: c = 1 gives it a usable normal, and d = 0 puts it
    // through the origin.
    spPlaneEquation plane = device.GetClipPlane(3);
    EXPECT_EQ(plane.a, 0.0f);
    EXPECT_EQ(plane.c, 1.0f);
    EXPECT_EQ(plane.d, 0.0f);
    EXPECT_EQ(device.GetShaderGroup(), nullptr);
    EXPECT_EQ(device.GetShaderBlock(), 0u);
    EXPECT_EQ(device.GetDisplayModeCount(), 0);
    spDisplayModeInfo info = device.GetDisplayModeInfo(0);
    EXPECT_EQ(info.m_width, 0);
    // The aspect is 1 and not 0, so scaling by it changes nothing even though no mode exists.
    EXPECT_EQ(info.m_pixelAspect, 1.0f);
    EXPECT_EQ(info.m_refreshRate, 0.0f);
    spFramePipelineStatus status = device.GetFramePipelineStatus();
    // The status says outright that it is unavailable, which tells its zero frame numbers apart
    // from real ones.
    EXPECT_EQ(status.m_unavailable, 1);
    EXPECT_EQ(status.m_frameNumber[5], 0u);
    spTextureMemoryStatus memory = device.GetTextureMemoryStatus();
    for (const auto& entry : memory.m_entry)
    {
        // Adds up the other four fields to check them in one go; field 1 is the one with a value
        // and is compared below.
        EXPECT_EQ(entry[0] + entry[2] + entry[3] + entry[4], 0u);
        EXPECT_EQ(entry[1], 536870912u);
    }
    EXPECT_FALSE(device.IsCapabilitySupported(spDeviceCapability_None, 0));
    EXPECT_EQ(device.GetEventCallback(spRenderDeviceEvent_None), nullptr);

    // What the base stores.
    const spTexture* texture = reinterpret_cast<const spTexture*>(&device);
    // The device's own address serves as a distinct pointer, here and for the two targets below,
    // because the base stores these pointers without reading through them. Setting stage 1 must
    // leave stage 0 null.
    device.SetTexture(1, texture);
    EXPECT_EQ(device.GetTexture(1), texture);
    EXPECT_EQ(device.GetTexture(0), nullptr);
    device.SetDisplayMode(188);
    EXPECT_EQ(device.GetDisplayMode(), 188);
    spRenderSurface* target = reinterpret_cast<spRenderSurface*>(&device);
    device.SetRenderTarget(target);
    EXPECT_EQ(device.GetRenderTarget(), target);
    spFrameBuffer* display = reinterpret_cast<spFrameBuffer*>(&device);
    device.SetDisplayTarget(display);
    EXPECT_EQ(device.GetDisplayTarget(), display);
}

TEST_F(spRenderDeviceBaseTest, NullVideoPartitionSelectsTheUserPartition)
{
    spRenderDeviceBase device;
    EXPECT_EQ(device.GetVideoPartition(), nullptr);
    // Two bytes are enough, since the test needs only two different addresses and compares them as
    // pointers.
    char partitions[2] = {};
    spVideoMemoryPartition* user = reinterpret_cast<spVideoMemoryPartition*>(&partitions[0]);
    spVideoMemoryPartition* other = reinterpret_cast<spVideoMemoryPartition*>(&partitions[1]);
    g_videoMemoryUserPartition = user;
    device.SetVideoPartition(other);
    EXPECT_EQ(device.GetVideoPartition(), other);
    // Null does not clear the selection; it falls back to the user partition, so the device goes
    // from other to user.
    device.SetVideoPartition(nullptr);
    EXPECT_EQ(device.GetVideoPartition(), user);
}

TEST_F(spRenderDeviceBaseTest, RenderingExactlyBetweenBeginAndEndFrameWhichSampleTheCounters)
{
    // Starts the counters from zero, so the 7 and 3 added below are the whole count.
    spResourceManager::Startup();
    TestRenderDevice device;
    spResourceManager::AddToResourceCount(spResourceType_SceneNode, spResourceCounter_Cull, 7);
    spResourceManager::AddToResourceCount(spResourceType_SceneNode, spResourceCounter_Instance, 3);
    EXPECT_FALSE(device.IsRendering());
    // The rendering flag holds from here until EndFrame returns.
    device.BeginFrame();
    EXPECT_TRUE(device.IsRendering());
    device.EndFrame();
    EXPECT_FALSE(device.IsRendering());
    spResourceStatus culls =
        spResourceManager::GetResourceStatus(spResourceType_SceneNode, spResourceCounter_Cull);
    EXPECT_EQ(culls.m_current, 0);
    // The 7 would be gone if both BeginFrame and EndFrame sampled this counter, since the second
    // pass would move a zero over it. Finding it here shows one sample per frame.
    EXPECT_EQ(culls.m_previous, 7);
    // Instance counts are not per frame.
    EXPECT_EQ(
        spResourceManager::GetResourceStatus(spResourceType_SceneNode, spResourceCounter_Instance).m_current,
        3);
}

TEST_F(spRenderDeviceBaseTest, FreeFunctionsForwardToTheDevice)
{
    // No device: nothing happens.
    spSetRenderOption(spRenderOption_Fog, true);
    EXPECT_FALSE(spGetRenderOption(spRenderOption_Fog));
    EXPECT_EQ(spGetRenderValue(spRenderValue_FogEnd), 0.0f);

    // Constructing the device is enough to make it the current instance: the free functions below
    // reach it without a Startup or any registration.
    TestRenderDevice device;
    spSetRenderOption(spRenderOption_Fog, true);
    spSetRenderValue(spRenderValue_FogEnd, 250.0f);
    EXPECT_TRUE(spGetRenderOption(spRenderOption_Fog));
    EXPECT_EQ(spGetRenderValue(spRenderValue_FogEnd), 250.0f);

    // Empties the log of the option and value calls above, so that only the utility calls are
    // compared.
    device.Take();
    // Turning transparency on or off always sets both blend states, state 8 before state 4: 2 and
    // 2 for on, 0 and 0 for off.
    spRenderDeviceUtility::SetTransparencyEnabled(true);
    spRenderDeviceUtility::SetTransparencyEnabled(false);
    // No texture coordinates are passed, so the logged rectangle ends with the full range 0 0 1 1.
    spRenderDeviceUtility::RenderRect(spDeviceRect(10, 20, 110, 70), 0x80FF0000u);
    EXPECT_EQ(device.Take(), (std::vector<std::string>{
                                 "SetRenderState 8 2",
                                 "SetRenderState 4 2",
                                 "SetRenderState 8 0",
                                 "SetRenderState 4 0",
                                 "RenderRect 10 20 110 70 80ff0000 0 0 1 1",
                             }));
    // The getters reflect the last values set, so after switching off both blend modes read 0
    // again.
    EXPECT_EQ(device.GetRenderState(spRenderState_PixelBlendMode), 0);
    EXPECT_EQ(device.GetRenderState(spRenderState_TextureBlendMode), 0);
}

TEST_F(spRenderDeviceBaseTest, ExtensionNamesCompareByteForByte)
{
    EXPECT_TRUE(spRenderDeviceExtension::CompareExtensionID("ConsoleText", "ConsoleText"));
    EXPECT_FALSE(spRenderDeviceExtension::CompareExtensionID("ConsoleText", "consoletext"));
    // A name that is merely the start of the other does not match; the comparison covers the full
    // length.
    EXPECT_FALSE(spRenderDeviceExtension::CompareExtensionID("ConsoleText", "ConsoleTex"));
}

} // namespace
