/*
 * Runs the render device executor through startup, a frame and shutdown on a test device, and
 * checks the display mode, buffers, scene and render state it leaves. The region, configuration
 * flags and device state are set before Startup, which acts on them. The executor, device, input
 * manager and render-state manager are reached through process-wide instances, so a test shuts its
 * executor down before the next one starts. The last test covers broken call orders, which end the
 * process.
 */
#include "game/core/OV_RenderDeviceExecutor.h"
#include "game/materials/OV_RenderStateManager.h"

#include "shell/OV_InputConfig.h"
#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_RegionCodeFile.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_RenderSchemes.h"
#include "render/device/SP_RenderSurface.h"
#include "render/device/ps2/SP_DisplayModePS2.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureGroup.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_System.h"

#include "support/UT_RegionAndBroadcast.h"

#include "platform/lib/PAD_Pad.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_RenderStateDefaults.h"
#include "tests/game/support/OV_TestExecutorDevice.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{

// Builds the surroundings an executor needs: a scratch folder with the input map and region file,
// a configuration, and a maker that yields the test device.
class ovRenderDeviceExecutorTest : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        // Comes first because the Write calls below put their files in this folder.
        hrTest::Folder::SetUp();
        padPorts::Reset();
        ovInputConfigUtil::InitConfigMaps();
        m_config = std::make_unique<shGameConfig>();
        // Opened as binary so the map is copied byte for byte. If it can't be opened, the
        // assertion leaves SetUp and googletest skips the test body but still runs TearDown.
        std::ifstream disc(std::string(ORV_SOURCE_DIR "/disc/ORV2/INPUTMAP/PS2.TSM"), std::ios::binary);
        ASSERT_TRUE(disc.good());
        std::stringstream map;
        map << disc.rdbuf();
        Write("host/inputmap/ps2.tsm", map.str());
        // Must be in place before an executor starts, since Startup creates the device through the
        // manager.
        spRenderDeviceManager::SetDeviceMaker(&ovTest::ExecutorDevice::Make);
        utRegionAndBroadcast::SetCodeFileReader(&shReadRegionCodeFile);
        // Tests that set no region of their own therefore run as PAL.
        SetRegion(utRegion_Europe);
    }

    // Clears the static hooks as well as the objects, so that a later test in the same process
    // doesn't inherit this fixture's reader or device maker.
    void TearDown() override
    {
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        spRenderDeviceManager::SetDeviceMaker(nullptr);
        m_config.reset();
        padPorts::Reset();
        hrTest::Folder::TearDown();
    }

    // Writes the region's number into the code file and restarts the region support so that it
    // takes effect. Shutting down first lets a test call this again after SetUp has already chosen
    // Europe. Call it before the executor starts, as the display mode is chosen there.
    void SetRegion(utRegion region)
    {
        utRegionAndBroadcast::Shutdown();
        Write("host/region.trg", "~RegionCode\n{\n\t" + std::to_string(region) + "\n}\n");
        utRegionAndBroadcast::Startup();
    }

    // The executor's render-state manager takes its defaults from the configuration, which tests change.
    ovTest::RenderStateDefaults m_renderStateDefaults;
    // The executor isn't handed this object, yet its flags steer Startup. A new one for each test
    // keeps changed flags from carrying over.
    std::unique_ptr<shGameConfig> m_config;
};

} // namespace

TEST_F(ovRenderDeviceExecutorTest, TheDisplayAndFrameBuffersFollowTheBroadcastStandardAndDeviceState)
{
    struct Case
    {
        utRegion region;
        // Must agree with region: GetDisplaySetup is given this number directly, while the started
        // executor works from the region file.
        int32_t standard;
        ovRenderDeviceExecutor::RenderDeviceState state;
        int32_t mode, width, height, depth;
        float offsetY;
    };
    // High colour doubles the depth and gives up width. One frame buffer takes 640 * 448 * 2 =
    // 573440 bytes by default, 512 * 448 * 4 = 917504 in NTSC high colour and 512 * 512 * 4 =
    // 1048576 in PAL.
    const Case cases[] = {
        {utRegion_NorthAmerica, 0, ovRenderDeviceExecutor::RenderDeviceState_Default,
         spPS2DisplayMode_640x448_NTSC, 640, 448, 16, 0.0f},
        {utRegion_NorthAmerica, 0, ovRenderDeviceExecutor::RenderDeviceState_HighColour,
         spPS2DisplayMode_512x448_NTSC, 512, 448, 32, 0.0f},
        {utRegion_Europe, 1, ovRenderDeviceExecutor::RenderDeviceState_Default, spPS2DisplayMode_640x448_PAL,
         640, 448, 16, 40.0f},
        {utRegion_Europe, 1, ovRenderDeviceExecutor::RenderDeviceState_HighColour,
         spPS2DisplayMode_512x512_PAL, 512, 512, 32, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // A static call that needs no running device, so the table is checked before anything is
        // started.
        const ovRenderDeviceExecutor::DisplaySetup display =
            ovRenderDeviceExecutor::GetDisplaySetup(c.standard, c.state);
        EXPECT_EQ(display.m_mode, c.mode);
        EXPECT_EQ(display.m_width, c.width);
        EXPECT_EQ(display.m_height, c.height);
        EXPECT_EQ(display.m_colourDepth, c.depth);
        EXPECT_EQ(display.m_offsetX, 0.0f);
        EXPECT_EQ(display.m_offsetY, c.offsetY);

        // Started, the device shows that mode through the executor's scheme of two frame buffers
        // sharing a 24-bit depth buffer, both at the display offset.
        SetRegion(c.region);
        ovRenderDeviceExecutor executor;
        // Set ahead of Startup, which picks the mode from it. The high-colour rows also rely on
        // the configuration's default allowing the 512-wide surface.
        executor.SetRenderDeviceState(c.state);
        executor.Startup();
        spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
        EXPECT_EQ(device->GetDisplayMode(), c.mode);
        spDefaultRenderScheme* scheme = executor.GetRenderScheme();
        ASSERT_NE(scheme, nullptr);
        EXPECT_EQ(device->GetRenderScheme(), scheme);
        for (int status = 0; status < 2; ++status)
        {
            spFrameBuffer* frameBuffer = scheme->GetFrameBuffer(status);
            ASSERT_NE(frameBuffer, nullptr);
            EXPECT_EQ(frameBuffer->GetWidth(), c.width);
            EXPECT_EQ(frameBuffer->GetHeight(), c.height);
            EXPECT_EQ(frameBuffer->GetBitsPerPixel(), c.depth);
            // Starts at -1 because 0 is an expected result: a call that left the values alone
            // would otherwise pass for x.
            float x = -1.0f;
            float y = -1.0f;
            frameBuffer->GetDisplayOffset(x, y);
            EXPECT_EQ(x, 0.0f);
            EXPECT_EQ(y, c.offsetY);
            EXPECT_EQ(frameBuffer->GetDepthBuffer(), scheme->GetDepthBuffer());
        }
        // The comparisons in the loop would also hold if the scheme and both buffers had no depth
        // buffer, so its presence is checked separately.
        ASSERT_NE(scheme->GetDepthBuffer(), nullptr);
        EXPECT_EQ(scheme->GetDepthBuffer()->GetBitsPerPixel(), 24);
        // Needed on every pass, since destroying a started executor is fatal.
        executor.Shutdown();
    }
}

TEST_F(ovRenderDeviceExecutorTest, StartupBringsTheDeviceAndInputUpAndShutdownTakesThemDown)
{
    // The flags surface below as performance switches: this one turns off the wait for vertical
    // blank, the next turns on the timing text. The timing graph isn't requested and stays off.
    m_config->m_disablePS2VSync = true;
    m_config->m_spTimingTextRender = true;
    // Any colour but opaque black will do, so that the black found after Startup must have been
    // set by it.
    g_ps2StartupScreenColor = 0xFF334477u;
    ovRenderDeviceExecutorSingleDisplay executor;
    executor.Startup();
    EXPECT_TRUE(spSystem::IsRunning());
    EXPECT_EQ(g_ps2StartupScreenColor, 0xFF000000u);
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(executor.GetRenderDevice(), device);
    EXPECT_TRUE(device->IsRunning());
    EXPECT_EQ(device->GetDisplayMode(), spPS2DisplayMode_640x448_PAL);
    // As a 32-bit colour, -1 is 0xFFFFFFFF, with all channels full.
    EXPECT_EQ(device->GetRenderState(spRenderState_FogColor), -1);
    ASSERT_NE(executor.GetInputManager(), nullptr);
    EXPECT_TRUE(executor.GetInputManager()->IsStarted());
    EXPECT_EQ(ovInputManager::GetInstance(), executor.GetInputManager());
    EXPECT_NE(executor.GetTextureArchive(), nullptr);
    EXPECT_EQ(spImmediate::GetDevice(), device);
    EXPECT_TRUE(spPerformanceManager::GetSwitch(spPerformanceSwitch_TimingTextRender));
    EXPECT_FALSE(spPerformanceManager::GetSwitch(spPerformanceSwitch_TimingGraphRender));
    EXPECT_FALSE(spPerformanceManager::GetSwitch(spPerformanceSwitch_WaitForVerticalBlank));

    // One scene seen through its camera (the scene's first child) over the whole display.
    spScene* scene = executor.GetScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(executor.GetCamera(), nullptr);
    EXPECT_EQ(scene->GetFirstChild(), executor.GetCamera());
    EXPECT_EQ(executor.GetSceneDisplay()->GetCamera(), executor.GetCamera());
    EXPECT_EQ(executor.GetSceneDisplay()->GetViewport(), executor.GetViewport());
    const spDeviceRect rect = executor.GetViewport()->GetScreenRect();
    // The expected size is asked of the device, so the check isn't tied to one region's mode.
    const spDisplayModeInfo info = device->GetDisplayModeInfo(-1);
    EXPECT_EQ(rect.x0, 0.0f);
    EXPECT_EQ(rect.y0, 0.0f);
    EXPECT_EQ(rect.x1, static_cast<float>(info.m_width));
    EXPECT_EQ(rect.y1, static_cast<float>(info.m_height));
    EXPECT_EQ(spSceneManager::GetScenes().size(), 1u);

    // A frame is the device's bracket around the display's view, which clears the viewport.
    spTest::ConsoleDevice* console = spTest::ConsoleDevice::s_current;
    // Take empties the log, which drops the startup calls and makes BeginFrame the first line of
    // the next one.
    console->Take();
    executor.RenderFrame();
    const std::vector<std::string> frame = console->Take();
    // Two lines for the bracket and at least one inside it; this also guards front and back, which
    // need a non-empty vector.
    ASSERT_GE(frame.size(), 3u);
    EXPECT_EQ(frame.front(), "BeginFrame");
    EXPECT_EQ(frame.back(), "EndFrame");
    // Searching backwards from position 0 can match only at the start of the line, so the call's
    // arguments don't matter.
    EXPECT_NE(std::find_if(frame.begin(), frame.end(),
                           [](const std::string& line) { return line.rfind("ClearViewport", 0) == 0; }),
              frame.end());

    executor.Shutdown();
    // The executor object still exists here, so its getters can be asked what Shutdown released.
    EXPECT_FALSE(spSystem::IsRunning());
    EXPECT_EQ(executor.GetScene(), nullptr);
    EXPECT_EQ(spRenderDeviceBase::GetInstance(), nullptr);
    EXPECT_EQ(spImmediate::GetDevice(), nullptr);
    EXPECT_EQ(ovInputManager::GetInstance(), nullptr);
    EXPECT_FALSE(executor.IsStarted());
    // The performance switches are static and were altered through the flags above, so the manager
    // is started afresh for the tests that follow.
    spPerformanceManager::Startup();
}

TEST_F(ovRenderDeviceExecutorTest, StartupLeavesTheDeviceInTheGamesDefaultRenderState)
{
    // Shows up below as the 32-bit vertex colour option being off.
    m_config->m_preciseVertexColor = false;
    // Set to true so that finding it false afterwards proves Startup cleared it.
    g_textureGroupAlphaFadeEnable = true;
    ovRenderDeviceExecutor executor;
    executor.Startup();
    ASSERT_NE(executor.GetRenderStateManager(), nullptr);
    EXPECT_EQ(ovRenderStateManager::GetInstance(), executor.GetRenderStateManager());
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    EXPECT_EQ(device->GetRenderState(spRenderState_DitherMatrixType), 0);
    EXPECT_FALSE(device->GetRenderOption(spRenderOption_VertexColor32));
    EXPECT_FALSE(device->GetRenderOption(spRenderOption_DistanceAlphaFade));
    EXPECT_FALSE(g_textureGroupAlphaFadeEnable);
    EXPECT_EQ(device->GetRenderState(spRenderState_TextureFilterMode), 1);
    EXPECT_EQ(device->GetRenderState(spRenderState_PixelBlendMode), spPixelBlendMode_Opaque);
    EXPECT_EQ(device->GetRenderState(spRenderState_PixelBlend_StraightAlphaMin), 1);
    EXPECT_EQ(device->GetRenderState(spRenderState_PixelBlend_AlphaMultiplyDestinationMin), 132);
    executor.Shutdown();
    EXPECT_EQ(executor.GetRenderStateManager(), nullptr);
    EXPECT_EQ(ovRenderStateManager::GetInstance(), nullptr);
}

TEST_F(ovRenderDeviceExecutorTest, TheHighColourStateNeedsTheLargeSurfaceAllowed)
{
    SetRegion(utRegion_NorthAmerica);
    // With the surface allowed the request gives 512x448; with it disabled the same request falls
    // back to 640x448, the default state's NTSC mode, instead of failing.
    for (bool disable : {false, true})
    {
        m_config->m_disable512RenderSurface = disable;
        ovRenderDeviceExecutor executor;
        executor.SetRenderDeviceState(ovRenderDeviceExecutor::RenderDeviceState_HighColour);
        executor.Startup();
        EXPECT_EQ(spRenderDeviceBase::GetInstance()->GetDisplayMode(),
                  disable ? spPS2DisplayMode_640x448_NTSC : spPS2DisplayMode_512x448_NTSC);
        executor.Shutdown();
    }
}

using ovRenderDeviceExecutorDeathTest = ovRenderDeviceExecutorTest;

// Each statement runs in a child process, so the executors it leaves half started don't touch this
// one. The patterns are regular expressions, hence the escaped parentheses.
TEST_F(ovRenderDeviceExecutorDeathTest, UnpairedCallsAndUnknownStandardsAreFatal)
{
    // EXPECT_DEATH matches against the child's standard error, so the fatal message has to go
    // there.
    hrTest::FatalToStderr();
    // The known standards are 0 and 1, which makes 2 the first invalid one. The message names
    // Startup even though the static function is called directly.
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
    // The derived class reports under the base class's name, so the pairing check is the base's.
    EXPECT_DEATH(
        {
            ovRenderDeviceExecutorSingleDisplay executor;
            executor.Shutdown();
        },
        "ovRenderDeviceExecutor::Shutdown\\(\\) -- Startup/Shutdown mismatch");
    // Leaving the block destroys the executor while it is still started, and the destructor is
    // what fails.
    EXPECT_DEATH(
        {
            ovRenderDeviceExecutorSingleDisplay executor;
            executor.Startup();
        },
        "ovRenderDeviceExecutor::~ovRenderDeviceExecutor\\(\\) -- Startup/Shutdown mismatch");
}
