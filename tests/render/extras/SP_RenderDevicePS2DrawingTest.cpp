#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "render/device/SP_DisplayModePS2.h"

#include <gtest/gtest.h>

namespace
{

class spRenderDevice_PlayStation2DrawingTest : public spTest::PS2DrawingFixture
{
};

// Pixels of the picture that differ from the colour (opaque, red in the low byte).
size_t CountOther(const gsPicture& picture, uint32_t colour, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
{
    x1 = x1 < 0 ? picture.width : x1;
    y1 = y1 < 0 ? picture.height : y1;
    size_t other = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            other += picture.At(x, y) != colour ? 1 : 0;
    return other;
}

} // namespace

TEST_F(spRenderDevice_PlayStation2DrawingTest, AFrameIsClearedToTheBackgroundColour)
{
    StartWithFormat(4);
    ASSERT_NE(m_device->GetRenderScheme(), nullptr);
    m_device->SetRenderState(spRenderState_BackgroundColor, 0x00336699);
    m_device->BeginFrame();
    ShowFrame();
    auto picture = Displayed();
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 448);
    const uint32_t expected = Drawn(0xFF336699u);
    EXPECT_EQ(expected, 0xFF996531u);
    EXPECT_EQ(picture->At(320, 200), expected);
    // Both read circuits blend their lines; the last line has only the first, over the black
    // background, at ALP 0x80.
    EXPECT_EQ(CountOther(*picture, expected, 0, 0, 640, 447), 0u);
    auto half = [](uint32_t c) { return (c * 128 + 127) / 255; };
    EXPECT_EQ(picture->At(5, 447), half(0x31) | half(0x65) << 8 | half(0x99) << 16 | 0xFF000000u);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    m_device->EndFrame();
    StopDevice();
}
