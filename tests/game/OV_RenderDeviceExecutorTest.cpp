/*
 * Tests the executor that chooses a display mode and brings up the render device, the input
 * manager and the texture archive. The fixture prepares what Startup depends on: a folder with an
 * input map and a region file, a maker for test devices and a game config. The region decides the
 * broadcast standard, and this together with the requested state decides the mode. Startup and
 * Shutdown have to come in pairs before an executor is destroyed, and the death tests check each
 * way of breaking that.
 */
#include "game/core/OV_RenderDeviceExecutor.h"

#include "shell/OV_InputConfig.h"
#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_RegionCodeFile.h"

#include "render/device/SP_DisplayModePS2.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "support/UT_RegionAndBroadcast.h"

#include "platform/lib/PAD_Pad.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/render/SP_TestConsoleDevice.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace
{

class ovRenderDeviceExecutorTest : public hrTest::Folder
{
protected:
    // The folder comes first because the files below are written into it. SetRegion comes last:
    // starting the region code reads its file through the reader set just before.
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        padPorts::Reset();
        ovInputConfigUtil::InitConfigMaps();
        m_config = std::make_unique<shGameConfig>();
        std::ifstream disc(std::string(ORV_SOURCE_DIR) + "/disc/ORV2/INPUTMAP/PS2.TSM", std::ios::binary);
        // A missing map ends SetUp here. The test body is then skipped, but TearDown still runs.
        ASSERT_TRUE(disc.good());
        std::stringstream map;
        map << disc.rdbuf();
        Write("host/inputmap/ps2.tsm", map.str());
        spRenderDeviceManager::SetDeviceMaker(&spTest::ConsoleDevice::Make);
        utRegionAndBroadcast::SetCodeFileReader(&shReadRegionCodeFile);
        SetRegion(utRegion_Europe);
    }

    // Undoes the set-up: the region code shuts down while its reader is still in place, and the
    // folder goes last. The maker and the reader are static settings and would otherwise reach
    // into later tests.
    void TearDown() override
    {
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        spRenderDeviceManager::SetDeviceMaker(nullptr);
        m_config.reset();
        padPorts::Reset();
        hrTest::Folder::TearDown();
    }

    // Changes the region by a restart, as the file is read at Startup. Shutdown therefore also
    // runs when nothing has been started yet, as in SetUp.
    void SetRegion(utRegion region)
    {
        utRegionAndBroadcast::Shutdown();
        Write("host/region.trg", "~RegionCode\n{\n\t" + std::to_string(region) + "\n}\n");
        utRegionAndBroadcast::Startup();
    }

    // The tests never pass this to an executor, yet its flags take effect, so they have to be set
    // before Startup.
    std::unique_ptr<shGameConfig> m_config;
};

} // namespace

TEST_F(ovRenderDeviceExecutorTest, TheDisplayFollowsTheBroadcastStandardAndDeviceState)
{
    struct Case
    {
        int32_t standard;
        ovRenderDeviceExecutor::RenderDeviceState state;
        int32_t mode, width, height, depth;
        float offsetY;
    };
    // Standard 0 is NTSC and 1 is PAL. High colour gives up width for depth: 640 x 448 at 16 bits
    // takes 573440 bytes, 512 x 448 at 32 bits 917504. The vertical offset belongs to the 448-line
    // picture on PAL; the 512-line one has none.
    const Case cases[] = {
        {0, ovRenderDeviceExecutor::RenderDeviceState_Default, spPS2DisplayMode_640x448_NTSC, 640, 448, 16,
         0.0f},
        {0, ovRenderDeviceExecutor::RenderDeviceState_HighColour, spPS2DisplayMode_512x448_NTSC, 512, 448, 32,
         0.0f},
        {1, ovRenderDeviceExecutor::RenderDeviceState_Default, spPS2DisplayMode_640x448_PAL, 640, 448, 16,
         40.0f},
        {1, ovRenderDeviceExecutor::RenderDeviceState_HighColour, spPS2DisplayMode_512x512_PAL, 512, 512, 32,
         0.0f},
    };
    for (const Case& c : cases)
    {
        const ovRenderDeviceExecutor::DisplaySetup display =
            ovRenderDeviceExecutor::GetDisplaySetup(c.standard, c.state);
        EXPECT_EQ(display.m_mode, c.mode);
        EXPECT_EQ(display.m_width, c.width);
        EXPECT_EQ(display.m_height, c.height);
        EXPECT_EQ(display.m_colourDepth, c.depth);
        EXPECT_EQ(display.m_offsetX, 0.0f);
        EXPECT_EQ(display.m_offsetY, c.offsetY);
    }
}

TEST_F(ovRenderDeviceExecutorTest, StartupBringsTheDeviceAndInputUpAndShutdownTakesThemDown)
{
    // The first flag works in reverse: disabling the wait turns its switch off below. The graph
    // flag is left alone and its switch stays off.
    m_config->m_disablePS2VSync = true;
    m_config->m_spTimingTextRender = true;
    ovRenderDeviceExecutorSingleDisplay executor;
    executor.Startup();
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(executor.GetRenderDevice(), device);
    EXPECT_TRUE(device->IsRunning());
    // PAL follows from the European region set in SetUp, and 640x448 from the default state.
    EXPECT_EQ(device->GetDisplayMode(), spPS2DisplayMode_640x448_PAL);
    EXPECT_EQ(device->GetRenderState(spRenderState_FogColor), -1);
    ASSERT_NE(executor.GetInputManager(), nullptr);
    EXPECT_TRUE(executor.GetInputManager()->IsStarted());
    EXPECT_EQ(ovInputManager::GetInstance(), executor.GetInputManager());
    EXPECT_NE(executor.GetTextureArchive(), nullptr);
    EXPECT_TRUE(spPerformanceManager::GetSwitch(spPerformanceSwitch_TimingTextRender));
    EXPECT_FALSE(spPerformanceManager::GetSwitch(spPerformanceSwitch_TimingGraphRender));
    EXPECT_FALSE(spPerformanceManager::GetSwitch(spPerformanceSwitch_WaitForVerticalBlank));

    spTest::ConsoleDevice* console = spTest::ConsoleDevice::s_current;
    // Throws away the calls logged during Startup, so that the next Take holds those of the one
    // frame.
    console->Take();
    executor.RenderFrame();
    EXPECT_EQ(console->Take(), (std::vector<std::string>{"BeginFrame", "EndFrame"}));

    // Must be called by hand: the destructor does not shut down but treats a started executor as
    // an error.
    executor.Shutdown();
    EXPECT_EQ(spRenderDeviceBase::GetInstance(), nullptr);
    EXPECT_EQ(ovInputManager::GetInstance(), nullptr);
    EXPECT_FALSE(executor.IsStarted());
    spPerformanceManager::Startup();
}

TEST_F(ovRenderDeviceExecutorTest, TheHighColourStateNeedsTheLargeSurfaceAllowed)
{
    SetRegion(utRegion_NorthAmerica);
    for (bool disable : {false, true})
    {
        // With the flag set, the request for high colour is not an error; Startup falls back to
        // the default 640x448 mode.
        m_config->m_disable512RenderSurface = disable;
        ovRenderDeviceExecutor executor;
        // The state has to be chosen before Startup, which picks the mode from it.
        executor.SetRenderDeviceState(ovRenderDeviceExecutor::RenderDeviceState_HighColour);
        executor.Startup();
        EXPECT_EQ(spRenderDeviceBase::GetInstance()->GetDisplayMode(),
                  disable ? spPS2DisplayMode_640x448_NTSC : spPS2DisplayMode_512x448_NTSC);
        // Closes the pair before the executor goes out of scope at the end of each round.
        executor.Shutdown();
    }
}

using ovRenderDeviceExecutorDeathTest = ovRenderDeviceExecutorTest;

// Each statement runs in a child process, so the executors started there leave no device behind in
// this one.
TEST_F(ovRenderDeviceExecutorDeathTest, UnpairedCallsAndUnknownStandardsAreFatal)
{
    hrTest::FatalToStderr();
    // 2 is the first value past the two known standards. The message names Startup although the
    // static method is called directly.
    EXPECT_DEATH(
        ovRenderDeviceExecutor::GetDisplaySetup(2, ovRenderDeviceExecutor::RenderDeviceState_Default),
        "ovRenderDeviceExecutor::Startup\\(\\) -- Invalid broadcast mode");
    EXPECT_DEATH(
        {
            ovRenderDeviceExecutor executor;
            executor.Startup();
            executor.Startup();
        },
        "ovRenderDeviceExecutor::Startup\\(\\) -- Startup/Shutdown mismatch");
    EXPECT_DEATH(
        {
            ovRenderDeviceExecutorSingleDisplay executor;
            executor.Shutdown();
        },
        "ovRenderDeviceExecutor::Shutdown\\(\\) -- Startup/Shutdown mismatch");
    // There is no call to Shutdown, so the failure comes from the destructor at the closing brace.
    EXPECT_DEATH(
        {
            ovRenderDeviceExecutorSingleDisplay executor;
            executor.Startup();
        },
        "ovRenderDeviceExecutor::~ovRenderDeviceExecutor\\(\\) -- Startup/Shutdown mismatch");
}
