/*
 * Pins down the packed 32-bit colour layout, the conversions between it and float colours, and the
 * corner arithmetic of spDeviceRect. Packing keeps the low byte of each scaled channel and does
 * not clamp, so clamping is a separate step tested on its own. The rectangle tests fix that an
 * empty overlap is left as an inverted rectangle, and that a viewport stores its own copy.
 */
#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_DeviceRect.h"

#include <gtest/gtest.h>

namespace
{

TEST(spColorPackedTest, ChannelsAndPacking)
{
    // Alpha is passed last but lands in the top byte, followed by red, green and blue.
    EXPECT_EQ(spColorPackedRGBA(0x11, 0x22, 0x33, 0x44), 0x44112233u);
    EXPECT_EQ(spColorPackedGetAlpha(0x44112233u), 0x44);
    EXPECT_EQ(spColorPackedGetRed(0x44112233u), 0x11);
    EXPECT_EQ(spColorPackedGetGreen(0x44112233u), 0x22);
    EXPECT_EQ(spColorPackedGetBlue(0x44112233u), 0x33);
    EXPECT_EQ(spColorPackedWhite, 0xFFFFFFFFu);
}

TEST(spColorPackedTest, ColourToPackedTruncatesAndWrapsWithoutClamping)
{
    struct Case
    {
        spColor colour;
        uint32_t packed;
    };
    // Each channel is multiplied by 255, cut to an integer and reduced to its low byte. So 1.5
    // gives 382, which wraps to 126 or 0x7E, and -0.5 gives -127, which wraps to 129 or 0x81.
    const Case cases[] = {
        {spColor(1.0f, 0.5f, 0.0f, 1.0f), 0xFFFF7F00u},  // 127.5 truncates to 127
        {spColor(1.5f, 0.0f, 0.0f, 1.0f), 0xFF7E0000u},  // 382 & 255
        {spColor(-0.5f, 0.0f, 0.0f, 1.0f), 0xFF810000u}, // -127 & 255
        {spColorWhite, 0xFFFFFFFFu},
        {spColorTransparent, 0x00000000u},
        {spColorBlueRGB, 0x000000FFu},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(spColorToPacked(c.colour), c.packed) << std::hex << c.packed;
        EXPECT_EQ(spConvertColorToPacked(c.colour), c.packed);
    }
}

// Packing truncates, so a scaled byte that came out just under its whole number would lose one on
// the way back. The loop over all 256 values guards the scale factor against that.
TEST(spColorPackedTest, PackedToColourScalesEachByte)
{
    spColor colour = spColorFromPacked(0x80FF0000u);
    EXPECT_FLOAT_EQ(colour.a, 128.0f / 255.0f);
    EXPECT_EQ(colour.r, 255 * 0.003921569f);
    EXPECT_EQ(colour.g, 0.0f);
    EXPECT_EQ(colour.b, 0.0f);
    EXPECT_EQ(spConvertPackedToColor(0x80FF0000u).a, colour.a);
    // Every byte comes back through the round trip.
    for (uint32_t byte = 0; byte < 256; ++byte)
        EXPECT_EQ(spColorToPacked(spColorFromPacked(byte * 0x01010101u)), byte * 0x01010101u) << byte;
}

TEST(spColorPackedTest, ClampToValidRange)
{
    spColor colour(1.5f, -0.25f, 0.5f, 2.0f);
    // Without this step 1.5 would wrap to a mid-range byte when packed instead of staying at full
    // intensity.
    spColorClampToValidRange(colour);
    EXPECT_EQ(colour.r, 1.0f);
    EXPECT_EQ(colour.g, 0.0f);
    EXPECT_EQ(colour.b, 0.5f);
    EXPECT_EQ(colour.a, 1.0f);
}

TEST(spDeviceRectTest, IntersectKeepsTheOverlapEvenWhenInverted)
{
    spDeviceRect a(0, 0, 640, 448);
    a.Intersect(spDeviceRect(600, 400, 700, 500));
    EXPECT_EQ(a.x0, 600);
    EXPECT_EQ(a.y0, 400);
    EXPECT_EQ(a.x1, 640);
    EXPECT_EQ(a.y1, 448);

    // With no overlap the larger left edge and the smaller right edge are still taken, giving x0 =
    // 700 beyond x1 = 640. Code that needs to know about emptiness has to compare the corners.
    spDeviceRect b(0, 0, 640, 448);
    b.Intersect(spDeviceRect(700, 500, 800, 600));
    EXPECT_EQ(b.x0, 700);
    EXPECT_EQ(b.y0, 500);
    EXPECT_EQ(b.x1, 640);
    EXPECT_EQ(b.y1, 448);

    // Both corners move by the same amount, so the inverted rectangle stays inverted: 700 becomes
    // 600 and 640 becomes 540.
    b.Translate(-100, 2);
    EXPECT_EQ(b.x0, 600);
    EXPECT_EQ(b.x1, 540);
    EXPECT_EQ(b.y0, 502);
    EXPECT_EQ(b.y1, 450);
}

TEST(spDeviceRectTest, ViewportHoldsACopyOfItsScreenRect)
{
    spViewport viewport;
    spDeviceRect empty = viewport.GetScreenRect();
    EXPECT_EQ(empty.x0 + empty.y0 + empty.x1 + empty.y1, 0.0f);
    spDeviceRect rect(1, 2, 3, 4);
    viewport.SetScreenRect(rect);
    // Changing the caller's rectangle after the call must not reach the viewport.
    rect.x0 = 9;
    EXPECT_EQ(viewport.GetScreenRect().x0, 1);
    EXPECT_EQ(viewport.GetScreenRect().y1, 4);
    EXPECT_EQ(spTextureRectAll.x1, 1.0f);
}

} // namespace
