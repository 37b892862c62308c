#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "render/device/ps2/SP_DisplayModePS2.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2GSRegister.h"

#include "platform/host/HOST_Image.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

namespace
{

uint32_t Channel(uint32_t colour, int shift)
{
    return (colour >> shift) & 255;
}

// What a pixel blend mode leaves in a channel: source s and its alpha a as the GS sees them (0x80 is
// 1.0), destination d. False when the alpha test rejects the pixel (the destination stays).
bool BlendChannel(int mode, int s, int a, int d, int& out)
{
    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    switch (mode)
    {
    case spPixelBlendMode_Alpha:
        if (a < 1)
            return false;
        out = clamp((((s - d) * a) >> 7) + d);
        return true;
    case spPixelBlendMode_Add:
        if (a < 1)
            return false;
        out = clamp(s + d);
        return true;
    case spPixelBlendMode_AlphaThreshold:
        if (a < 64)
            return false;
        out = s;
        return true;
    case spPixelBlendMode_MultiplyAlpha2X:
        if (a < 129) // reference 1 + 128: no alpha of a textured pixel reaches it
            return false;
        out = clamp((d * a) >> 7);
        return true;
    case spPixelBlendMode_AddSmoothAlpha2X:
        if (a < 1)
            return false;
        out = clamp((((s - d) * a) >> 7) + d);
        return true;
    case spPixelBlendMode_AddAlpha:
        if (a < 1)
            return false;
        out = clamp(((s * a) >> 7) + d);
        return true;
    case spPixelBlendMode_AlphaMultiplyDestination:
        out = clamp(((d * a) >> 7) + s);
        return true;
    case spPixelBlendMode_Subtract:
        if (a < 1)
            return false;
        out = clamp(d - s);
        return true;
    case spPixelBlendMode_AlphaInverse:
        if (a > 127)
            return false;
        out = clamp((((d - s) * a) >> 7) + s);
        return true;
    default:
        out = s;
        return true;
    }
}

} // namespace

TEST_F(spRenderDevice_PlayStation2DrawingTest, EachPixelBlendModeGivesItsComputedColour)
{
    StartWithFormat(4);
    const uint32_t background = 0x00406080u;
    m_device->SetRenderState(spRenderState_BackgroundColor, static_cast<int>(background));
    m_device->BeginFrame();
    struct Cell
    {
        int mode;
        uint32_t colour;
    };
    const uint32_t colours[3] = {0x60C08040u, 0xFFFFFFFFu, 0xC0204080u};
    for (int row = 0; row < 3; ++row)
        for (int mode = 0; mode < 14; ++mode)
        {
            m_device->SetRenderState(spRenderState_PixelBlendMode, mode);
            const auto x = static_cast<float>(20 + mode * 40);
            const auto y = static_cast<float>(60 + row * 60);
            spRenderDeviceUtility::RenderRect(spDeviceRect(x, y, x + 32.0f, y + 32.0f), colours[row]);
        }
    ShowFrame();
    auto picture = Displayed();
    const uint32_t cleared = Drawn(background | 0xFF000000u);
    for (int row = 0; row < 3; ++row)
        for (int mode = 0; mode < 14; ++mode)
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " colour " << std::hex << colours[row]);
            const uint32_t c = colours[row];
            const int a = static_cast<int>((c >> 25) + (c >> 31));
            uint32_t expected = 0xFF000000u;
            for (int i = 0; i < 3; ++i)
            {
                const int s = static_cast<int>(Modulated(Channel(c, 16 - 8 * i)));
                const int d = static_cast<int>(Channel(cleared, 8 * i));
                int out = 0;
                if (!BlendChannel(mode, s, a, d, out))
                    out = d;
                expected |= static_cast<uint32_t>(out) << (8 * i);
            }
            const int x = 20 + mode * 40 + 16;
            const int y = 60 + row * 60 + 16;
            EXPECT_EQ(picture->At(x, y), expected);
            // The whole cell is one colour, its outside the background.
            EXPECT_EQ(picture->At(x - 15, y - 15), expected);
            // (The last line of the cell blends with the line below it on display.)
            EXPECT_EQ(picture->At(x + 15, y + 14), expected);
            EXPECT_EQ(picture->At(x + 17, y), cleared);
        }
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2DrawingTest, LinesAndTrianglesDrawTheirPixels)
{
    StartWithFormat(4);
    m_device->SetRenderState(spRenderState_BackgroundColor, 0);
    m_device->BeginFrame();
    m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
    // A horizontal and a vertical line; lines keep their colour (only alpha is halved).
    const spScreenVertex a{100.0f, 50.0f, 0xFF20C040u, 0.0f, 0.0f};
    const spScreenVertex b{300.0f, 50.0f, 0xFF20C040u, 0.0f, 0.0f};
    m_device->RenderLine2D(a, b);
    const spScreenVertex c{400.0f, 100.0f, 0xFFFF8000u, 0.0f, 0.0f};
    const spScreenVertex d{400.0f, 200.0f, 0xFFFF8000u, 0.0f, 0.0f};
    m_device->RenderLine2D(c, d);
    // A right triangle with its right angle at (100, 300): textured over white, so modulated.
    const spScreenVertex t0{100.0f, 300.0f, 0xFF8040FFu, 0.0f, 0.0f};
    const spScreenVertex t1{300.0f, 300.0f, 0xFF8040FFu, 1.0f, 0.0f};
    const spScreenVertex t2{100.0f, 400.0f, 0xFF8040FFu, 0.0f, 1.0f};
    m_device->RenderTriangle2D(t0, t1, t2);
    ShowFrame();
    auto picture = Displayed();
    // One-pixel lines are checked in the frame buffer on display (the display blends each line with
    // the next); the list that clears it again has not run yet.
    const int fbp = static_cast<spFrameBuffer_PlayStation2*>(m_device->GetRenderScheme()->GetFrameBuffer(1))
                        ->GetSurfaceInfo()
                        .fbp;
    auto at = [fbp](int x, int y) { return Pixel(gs::PSMCT32, fbp, 640, x, y) & 0xFFFFFFu; };
    const uint32_t green = 0x40C020u;
    const uint32_t orange = 0x0080FFu;
    int lineRow = -1;
    for (int y = 45; y < 55; ++y)
        if (at(200, y) == green)
            lineRow = lineRow < 0 ? y : 1000;
    ASSERT_GE(lineRow, 0);
    ASSERT_LT(lineRow, 1000) << "one row";
    EXPECT_EQ(at(110, lineRow), green);
    EXPECT_EQ(at(290, lineRow), green);
    EXPECT_EQ(at(90, lineRow), 0u);
    EXPECT_EQ(at(310, lineRow), 0u);
    int lineColumn = -1;
    for (int x = 395; x < 405; ++x)
        if (at(x, 150) == orange)
            lineColumn = lineColumn < 0 ? x : 1000;
    ASSERT_GE(lineColumn, 0);
    ASSERT_LT(lineColumn, 1000) << "one column";
    EXPECT_EQ(at(lineColumn, 110), orange);
    EXPECT_EQ(at(lineColumn, 190), orange);
    EXPECT_EQ(at(lineColumn, 90), 0u);
    EXPECT_EQ(at(lineColumn, 210), 0u);

    const uint32_t black = 0xFF000000u;
    const uint32_t violet = Drawn(0xFF8040FFu);
    EXPECT_EQ(picture->At(120, 320), violet);
    EXPECT_EQ(picture->At(180, 340), violet);
    EXPECT_EQ(picture->At(120, 380), violet);
    // Beyond the hypotenuse (x / 200 + y / 100 > 1 from the right angle) and outside the legs.
    EXPECT_EQ(picture->At(250, 380), black);
    EXPECT_EQ(picture->At(90, 350), black);
    EXPECT_EQ(picture->At(150, 290), black);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2DrawingTest, ScreenPrimitivesWriteTheirPacketsAtTheWritePointer)
{
    StartDevice();
    m_device->BeginFrame();
    const uint8_t* start = spPS2_GetCurrentVU1Task();
    const uint32_t vertices = g_PS2StripVertCount;
    const uint32_t triangles = g_PS2TriangleCount;
    const spScreenVertex a{10.0f, 20.0f, 0xFFFFFFFFu, 0.25f, 0.5f};
    const spScreenVertex b{30.0f, 40.0f, 0x80402010u, 0.75f, 1.0f};
    m_device->RenderRect(a, b);
    // cnt tag, NOP + DIRECT, the register-list tag (PRIM, ST, RGBAQ, XYZ2 twice), seven values padded.
    ASSERT_EQ(spPS2_GetCurrentVU1Task() - start, 96);
    uint64_t q[12];
    std::memcpy(q, start, sizeof(q));
    EXPECT_EQ(q[0] & 0xFFFF, 5u);
    EXPECT_EQ(q[0] >> 28 & 7, 1u);
    EXPECT_EQ(q[1] >> 32, 0x50000005u);
    EXPECT_EQ(q[2] & 0x7FFF, 1u);  // NLOOP
    EXPECT_EQ(q[2] >> 58 & 3, 1u); // REGLIST
    EXPECT_EQ(q[2] >> 60, 7u);     // NREG
    EXPECT_EQ(q[3], 0x5125120u);   // PRIM, ST, RGBAQ, XYZ2, ST, RGBAQ, XYZ2
    EXPECT_EQ(q[4], 0x5Eu);
    // The second corner first; its colour halved into GS order.
    float st[2];
    std::memcpy(st, &q[5], sizeof(st));
    EXPECT_EQ(st[0], 0.75f);
    EXPECT_EQ(st[1], 1.0f);
    EXPECT_EQ(static_cast<uint32_t>(q[6]), 0x41081020u);
    EXPECT_EQ(static_cast<uint32_t>(q[9]), 0x80808080u);
    const auto x = static_cast<uint64_t>(
        static_cast<int32_t>(30.0f * g_renderPrimitiveScaleX + g_renderPrimitiveOffsetX));
    EXPECT_EQ(q[7] & 0xFFFF, x & 0xFFFF);
    EXPECT_EQ(g_PS2StripVertCount - vertices, 4u);
    EXPECT_EQ(g_PS2TriangleCount - triangles, 2u);

    // A line is untextured: the colour keeps its channels and only alpha is halved.
    start = spPS2_GetCurrentVU1Task();
    m_device->RenderLine2D(a, b);
    ASSERT_EQ(spPS2_GetCurrentVU1Task() - start, 80);
    std::memcpy(q, start, 80);
    EXPECT_EQ(q[2] >> 60, 5u);
    EXPECT_EQ(q[3], 0x51510u);
    EXPECT_EQ(q[4], 0x49u);
    EXPECT_EQ(static_cast<uint32_t>(q[5]), 0x80FFFFFFu);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2DrawingTest, ADepthOnlyClearKeepsTheColourAndWritesDepth)
{
    StartWithFormat(4);
    m_device->SetRenderState(spRenderState_BackgroundColor, 0x00FFFFFF);
    m_device->BeginFrame();
    auto* scheme = m_device->GetRenderScheme();
    const spGSSurfaceInfo info =
        static_cast<spFrameBuffer_PlayStation2*>(scheme->GetFrameBuffer(1))->GetSurfaceInfo();
    ASSERT_EQ(info.hasDepth, 1);
    // Depth everywhere before the clear.
    for (int y = 0; y < 448; y += 7)
        for (int x = 0; x < 640; x += 7)
            Hw().Memory().WritePixel(gs::PSMZ24, x, y, info.zbp * 32, 10, 0x123456);
    m_device->ClearViewport(spClearFlag_Depth, 0xFF102030u, 1.0f, 0);
    ShowFrame();
    auto at = [](uint32_t psm, int page, int x, int y) { return Pixel(psm, page, 640, x, y); };
    for (int y = 0; y < 448; y += 7)
        for (int x = 0; x < 640; x += 7)
        {
            ASSERT_EQ(at(gs::PSMCT32, info.fbp, x, y) & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
            ASSERT_EQ(at(gs::PSMZ24, info.zbp, x, y), 0u) << x << "," << y;
        }
    m_device->EndFrame();
    StopDevice();
}

// The dithered 16-bit frame against its golden image. After a change that moves pixels on purpose,
// run this test with ORV_GOLDEN_OUT=tests/data/dithered16.png, look at the image, and keep it only if
// it looks right.
TEST_F(spRenderDevice_PlayStation2DrawingTest, ADithered16BitFrameMatchesItsGoldenImage)
{
    StartDevice();
    m_device->SetRenderState(spRenderState_BackgroundColor, 0);
    m_device->BeginFrame();
    m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
    // Grey steps that fall between the 16-bit levels, and red, green and blue ramps.
    for (int i = 0; i < 32; ++i)
    {
        const uint32_t v = static_cast<uint32_t>(i * 8 + 4);
        const auto x = static_cast<float>(i * 20);
        spRenderDeviceUtility::RenderRect(spDeviceRect(x, 0.0f, x + 20.0f, 112.0f),
                                          0xFF000000u | v << 16 | v << 8 | v);
    }
    for (int channel = 0; channel < 3; ++channel)
        for (int i = 0; i < 64; ++i)
        {
            const uint32_t v = static_cast<uint32_t>(i * 4 + 2);
            const auto x = static_cast<float>(i * 10);
            const auto y = static_cast<float>(112 + channel * 80);
            spRenderDeviceUtility::RenderRect(spDeviceRect(x, y, x + 10.0f, y + 80.0f),
                                              0xFF000000u | v << (16 - 8 * channel));
        }
    // A half-transparent white band over everything.
    m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    spRenderDeviceUtility::RenderRect(spDeviceRect(0.0f, 372.0f, 640.0f, 448.0f), 0x80FFFFFFu);
    spRenderDeviceUtility::RenderRect(spDeviceRect(200.0f, 40.0f, 440.0f, 400.0f), 0x40FFFFFFu);
    ShowFrame();
    auto picture = Displayed();
    ASSERT_EQ(picture->width, 640);
    ASSERT_EQ(picture->height, 448);
    if (const char* out = std::getenv("ORV_GOLDEN_OUT"))
    {
        ASSERT_TRUE(host::WritePng(out, picture->width, picture->height, picture->pixels));
        GTEST_SKIP() << "golden image written to " << out;
    }
    const std::string path = std::string(ORV_SOURCE_DIR "/tests/data/dithered16.png");
    std::vector<uint32_t> golden(640 * 448);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(host::ReadPng(path.c_str(), golden.data(), golden.size(), width, height)) << path;
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 448);
    size_t different = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            different += picture->At(x, y) != golden[static_cast<size_t>(y) * width + x] ? 1 : 0;
    EXPECT_EQ(different, 0u);
    // Dithering: a grey between two 16-bit levels comes out as both.
    const uint32_t a = picture->At(20 * 3 + 4, 50);
    bool mixed = false;
    for (int x = 20 * 3 + 1; x < 20 * 3 + 19; ++x)
        mixed = mixed || picture->At(x, 50) != a;
    EXPECT_TRUE(mixed);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2DrawingTest, AViewportClearsAndClipsItsRectangleOnly)
{
    StartWithFormat(4);
    m_device->SetRenderState(spRenderState_BackgroundColor, 0);
    m_device->BeginFrame();
    spDeviceViewport viewport;
    viewport.x = 100;
    viewport.y = 50;
    viewport.width = 200;
    viewport.height = 100;
    m_device->SetViewport(viewport);
    spDeviceViewport stored;
    m_device->GetViewport(stored);
    EXPECT_EQ(stored.width, 200);
    m_device->ClearViewport(spClearFlag_Colour, 0xFFFF0000u, 1.0f, 0);
    // A rectangle over the whole screen shows only inside the viewport.
    m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
    spRenderDeviceUtility::RenderRect(spDeviceRect(0.0f, 120.0f, 640.0f, 448.0f), 0xFF0000FFu);
    ShowFrame();
    auto picture = Displayed();
    const uint32_t red = Drawn(0xFFFF0000u);
    const uint32_t blue = Drawn(0xFF0000FFu);
    EXPECT_EQ(CountOther(*picture, red, 100, 50, 300, 119), 0u);
    EXPECT_EQ(CountOther(*picture, blue, 100, 120, 300, 149), 0u);
    EXPECT_EQ(CountOther(*picture, 0xFF000000u, 0, 0, 640, 49), 0u);
    EXPECT_EQ(CountOther(*picture, 0xFF000000u, 0, 151, 640, 447), 0u);
    EXPECT_EQ(CountOther(*picture, 0xFF000000u, 0, 50, 99, 150), 0u);
    EXPECT_EQ(CountOther(*picture, 0xFF000000u, 301, 50, 640, 150), 0u);
    m_device->EndFrame();
    StopDevice();
}
