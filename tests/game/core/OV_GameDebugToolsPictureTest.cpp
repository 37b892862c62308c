// The version line of the debug tools as the console draws it: the debug scene's version display puts
// "V1782 (2.1.17.63)" on the cells a direct print at (10, 28) fills, and nothing else on screen.
#include "game/core/OV_GameDebugTools.h"

#include "game/shell/UT_DebugText.h"

#include "shell/SH_GameConfig.h"
#include "shell/SH_VersionManager.h"
#include "shell/UT_DebugInputManager.h"

#include "support/KSW_Trace.h"

#include "render/extras/fonts/SP_PS2ConsoleTextServices.h"
#include "render/scene/SP_Scene.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Starts the PlayStation 2 drawing device with the console text services installed and reads
// finished frames back as pixels, so that two ways of drawing can be compared. The font flag and
// the performance mode are globals that outlive the test object, so SetUp saves them and TearDown
// puts them back.
class ovGameDebugToolsPictureTest : public spTest::PS2DrawingFixture
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        m_savedLargeFont = g_useLargeConsoleFont;
        // The pixel bounds in the test count cells of 8 by 8, so the large font is switched off
        // whatever an earlier test left.
        g_useLargeConsoleFont = false;
        // The current services are copied, given the text entries and set again, so entries the
        // install does not touch keep their values.
        spPS2DeviceServices services = spRenderDevice_PlayStation2::GetServices();
        spPS2InstallConsoleTextServices(services);
        spRenderDevice_PlayStation2::SetServices(services);
        m_config.m_showBuildNumber = true;
        // Outside a real-time period the device draws no frame-rate indicator; the host pointer is
        // off screen.
        m_savedMode = kswPerformanceManagerGetMode();
        kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
        utDebugInputManager::ResetHostState();
    }
    void TearDown() override
    {
        // The test body starts the device, not SetUp, so there may be none to stop.
        if (m_device != nullptr)
            StopDevice();
        g_useLargeConsoleFont = m_savedLargeFont;
        kswPerformanceManagerSetMode(m_savedMode);
        PS2DrawingFixture::TearDown();
    }

    // The frame buffer drawn by the work, as 32-bit pixels.
    template <typename Work>
    std::vector<uint32_t> Draw(Work work)
    {
        // With a black background, a pixel that is not zero was drawn by the work.
        m_device->SetRenderState(spRenderState_BackgroundColor, 0);
        m_device->BeginFrame();
        work();
        m_device->EndFrame();
        Frame();
        const int fbp =
            static_cast<spFrameBuffer_PlayStation2*>(m_device->GetRenderScheme()->GetFrameBuffer(0))
                ->GetSurfaceInfo()
                .fbp;
        std::vector<uint32_t> pixels;
        // Rows follow one another, so pixel (x, y) lands at index y * 640 + x, which the test
        // relies on. The mask drops the top byte and keeps 24 bits of colour.
        for (int y = 0; y < 448; ++y)
            for (int x = 0; x < 640; ++x)
                pixels.push_back(Pixel(gs::PSMCT32, fbp, 640, x, y) & 0xFFFFFFu);
        m_device->BeginFrame();
        m_device->EndFrame();
        Frame();
        return pixels;
    }

    bool m_savedLargeFont = true;
    kswPerformanceMode m_savedMode = kswPerformanceMode_NonRealTime;
    shGameConfig m_config;
    shVersionManager m_versions;
};

} // namespace

TEST_F(ovGameDebugToolsPictureTest, TheVersionLineFillsCellsTenToTwentySixOfRowTwentyEight)
{
    StartWithFormat(4);
    spScene game;
    std::vector<uint32_t> byTools;
    std::vector<uint32_t> byPrint;
    {
        // The debug text instance lives only as long as the tools, so the direct print has to stay
        // inside this block as well.
        ovGameDebugTools tools(game);
        byTools = Draw([&tools] { tools.Render(); });
        byPrint = Draw([] { utDebugText::GetInstance()->Print(10, 28, "V1782 (2.1.17.63)"); });
    }
    size_t lit = 0;
    size_t litOutside = 0;
    size_t different = 0;
    for (int y = 0; y < 448; ++y)
        for (int x = 0; x < 640; ++x)
        {
            const size_t i = static_cast<size_t>(y) * 640 + static_cast<size_t>(x);
            // Column 10 starts at 10 * 8 = 80 and row 28 at 28 * 8 = 224. The text has 17
            // characters, so it covers x from 80 to 215 and y from 224 to 231.
            const bool inLine = y >= 224 && y < 232 && x >= 80 && x < 80 + 17 * 8;
            if (byTools[i] != 0)
                ++(inLine ? lit : litOutside);
            different += byTools[i] != byPrint[i] ? 1 : 0;
        }
    // Two blank pictures would agree everywhere, so a minimum of lit pixels is asked for as well.
    EXPECT_GT(lit, 100u);
    EXPECT_EQ(litOutside, 0u);
    EXPECT_EQ(different, 0u);
}
