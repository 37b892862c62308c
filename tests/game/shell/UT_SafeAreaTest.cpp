// The safe-area frames as the console draws them, read back from the frame buffer on display.
#include "game/shell/UT_SafeArea.h"

#include "support/KSW_Trace.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include <gtest/gtest.h>

namespace
{

class utSafeAreaTest : public spTest::PS2DrawingFixture
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        // Outside a real-time period the device draws no frame-rate indicator.
        m_savedMode = kswPerformanceManagerGetMode();
        kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    }
    void TearDown() override
    {
        if (m_device != nullptr)
            StopDevice();
        kswPerformanceManagerSetMode(m_savedMode);
        PS2DrawingFixture::TearDown();
    }

    kswPerformanceMode m_savedMode = kswPerformanceMode_NonRealTime;
};

constexpr uint32_t c_green = 0x00FF00u;
constexpr uint32_t c_blue = 0xFF0000u;

} // namespace

TEST_F(utSafeAreaTest, TheFramesSitAtTheirShareOfA640By448Display)
{
    StartWithFormat(4);
    ASSERT_EQ(m_device->GetDisplayModeInfo(-1).m_width, 640);
    ASSERT_EQ(m_device->GetDisplayModeInfo(-1).m_height, 448);
    m_device->SetRenderState(spRenderState_BackgroundColor, 0);
    m_device->BeginFrame();
    utSafeArea::RenderSafeArea();
    m_device->EndFrame();
    Frame();
    // One-pixel lines are read from the frame buffer (the display blends each line with the next).
    const int fbp = static_cast<spFrameBuffer_PlayStation2*>(m_device->GetRenderScheme()->GetFrameBuffer(0))
                        ->GetSurfaceInfo()
                        .fbp;
    const auto at = [fbp](int x, int y) { return Pixel(gs::PSMCT32, fbp, 640, x, y) & 0xFFFFFFu; };
    // The console draws a 2D line on the pixels whose centres lie within half a pixel below its
    // coordinate: green (16, 30.016)-(624, 417.984) on columns 15 and 623, rows 29 and 417; blue
    // (40, 28)-(600, 420) on columns 39 and 599, rows 27 and 419.
    struct Edge
    {
        int x0, y0, x1, y1;
        uint32_t colour;
    };
    const Edge edges[] = {
        {15, 29, 623, 29, c_green},   {15, 417, 623, 417, c_green}, {15, 29, 15, 417, c_green},
        {623, 29, 623, 417, c_green}, {39, 27, 599, 27, c_blue},    {39, 419, 599, 419, c_blue},
        {39, 27, 39, 419, c_blue},    {599, 27, 599, 419, c_blue},
    };
    for (const Edge& e : edges)
    {
        SCOPED_TRACE(testing::Message() << e.x0 << "," << e.y0 << " - " << e.x1 << "," << e.y1);
        // Both ends and the middle, away from where the other frame crosses.
        EXPECT_EQ(at(e.x0 + (e.x1 - e.x0) / 2, e.y0 + (e.y1 - e.y0) / 2), e.colour);
        EXPECT_EQ(at(e.x0 + (e.x1 - e.x0) / 8, e.y0 + (e.y1 - e.y0) / 8), e.colour);
        EXPECT_EQ(at(e.x1 - (e.x1 - e.x0) / 8, e.y1 - (e.y1 - e.y0) / 8), e.colour);
    }
    // Nothing beside the lines.
    for (const auto& [x, y] : {std::pair{14, 200},
                               {16, 200},
                               {320, 28},
                               {320, 30},
                               {320, 416},
                               {320, 418},
                               {320, 420},
                               {320, 224},
                               {624, 200},
                               {600, 200},
                               {38, 200}})
        EXPECT_EQ(at(x, y), 0u) << x << "," << y;
}
