/*
 * Reads saved captures back and compares them with GS memory and with what the display would show.
 * ReadTarga takes a file apart, DisplayedFromFile mimics the display's mixing of neighbouring
 * lines, and ShowPattern puts a frame worth comparing on screen. Files store the lowest row first,
 * so row y of the screen is row 447 - y of a 448-line file. Captures whose pixels are compared are
 * saved after ShowFrame while the frame is still open, and they land in the host folder below
 * m_top.
 */
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "render/device/SP_Immediate.h"
#include "render/device/ps2/SP_ScreenCapture.h"

#include "support/SP_Wireframe.h"

#include "platform/host/HOST_Image.h"

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;

// A Targa file as read back: header fields and packed ARGB pixels, lowest row first.
struct Targa
{
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Targa ReadTarga(const fs::path& path)
{
    Targa t;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
    // The length test comes first, as it keeps byte() inside the 18-byte header; a file that could
    // not be opened reads as empty and stops here. What passes is an uncompressed 32-bit image
    // with 8 alpha bits, stored from the lower left, without an ID or a colour map.
    if (bytes.size() < 18 || byte(2) != 2 || byte(16) != 32 || byte(17) != 8 || byte(0) != 0 || byte(1) != 0)
        return t;
    t.width = static_cast<int>(byte(12) | byte(13) << 8);
    t.height = static_cast<int>(byte(14) | byte(15) << 8);
    const size_t count = static_cast<size_t>(t.width) * static_cast<size_t>(t.height);
    // The size must match exactly, so a cut-off file or one with a trailer is turned away with ok
    // still false, though width and height are already set.
    if (bytes.size() != 18 + 4 * count)
        return t;
    t.pixels.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const size_t at = 18 + 4 * i;
        // Targa stores blue, green, red, alpha, which packs into 0xAARRGGBB.
        t.pixels[i] = byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24;
    }
    t.ok = true;
    return t;
}

// What the display shows of a captured frame: each line mixed half and half with the next (the last
// with the black background), as its two read circuits do.
uint32_t DisplayedFromFile(const Targa& t, int x, int y)
{
    const uint32_t top = t.At(x, t.height - 1 - y);
    const uint32_t below = y + 1 < t.height ? t.At(x, t.height - 2 - y) : 0;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const uint32_t a = top >> shift & 0xFF;
        const uint32_t b = below >> shift & 0xFF;
        // The weights 128 and 127 add up to 255, and the added 127 rounds to nearest: equal lines
        // of 200 stay 200, while 255 above black gives 32767 / 255 = 128.
        out |= ((a * 128 + b * 127 + 127) / 255) << shift;
    }
    // Packed ARGB to the picture's red-low order.
    return (out & 0xFF00FF00u) | (out >> 16 & 0xFF) | (out & 0xFF) << 16;
}

class spPS2ScreenCaptureTest : public spTest::PS2DrawingFixture
{
protected:
    fs::path Host(const char* name) const { return m_top / "host" / name; }

    // A frame of coloured rectangles on display; returns the frame buffer that shows it.
    spFrameBuffer_PlayStation2* ShowPattern()
    {
        m_device->SetRenderState(spRenderState_BackgroundColor, 0x00204060);
        m_device->BeginFrame();
        m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
        const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFF0C080u, 0xFF102030u};
        // Positions step by 21 and 14 while the rectangles are 40 by 30, so neighbours overlap;
        // the last one starts at 609 and runs past the right edge at 640.
        for (int i = 0; i < 30; ++i)
        {
            const auto x = static_cast<float>(i * 21);
            const auto y = static_cast<float>(i * 14);
            m_device->RenderRect(spScreenVertex{x, y, colours[i % 5], 0.0f, 0.0f},
                                 spScreenVertex{x + 40.0f, y + 30.0f, colours[i % 5], 1.0f, 1.0f});
        }
        // The frame stays open here; the calling test ends it after saving and comparing.
        ShowFrame();
        return static_cast<spFrameBuffer_PlayStation2*>(m_device->GetRenderScheme()->GetFrameBuffer(1));
    }
};

} // namespace

TEST_F(spPS2ScreenCaptureTest, ThirtyTwoBitFramesMatchTheDisplayReadOut)
{
    StartWithFormat(4);
    spFrameBuffer_PlayStation2* frame = ShowPattern();
    auto picture = Displayed();
    frame->SaveToFile("frame32.tga");
    const Targa t = ReadTarga(Host("frame32.tga"));
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(t.width, 640);
    ASSERT_EQ(t.height, 448);
    const int fbp = frame->GetSurfaceInfo().fbp;
    for (int y = 0; y < 448; ++y)
        for (int x = 0; x < 640; ++x)
        {
            ASSERT_EQ(DisplayedFromFile(t, x, y), picture->At(x, y)) << x << "," << y;
            // The file holds alpha, red, green, blue; the GS keeps red in its low byte.
            const uint32_t file = t.At(x, 447 - y);
            // Alpha and green stay put while red and blue trade places, so the comparison with
            // memory covers alpha as well.
            const uint32_t gsOrder = (file & 0xFF00FF00u) | (file >> 16 & 0xFF) | (file & 0xFF) << 16;
            ASSERT_EQ(gsOrder, Pixel(gs::PSMCT32, fbp, 640, x, y)) << x << "," << y;
        }
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spPS2ScreenCaptureTest, SixteenBitFramesWidenTheirChannels)
{
    StartWithFormat(3);
    spFrameBuffer_PlayStation2* frame = ShowPattern();
    ASSERT_EQ(frame->GetBitsPerPixel(), 16);
    auto picture = Displayed();
    frame->SaveToFile("frame16.tga");
    const Targa t = ReadTarga(Host("frame16.tga"));
    ASSERT_TRUE(t.ok);
    const int fbp = frame->GetSurfaceInfo().fbp;
    const uint32_t psm = static_cast<uint32_t>(frame->GetSurfaceInfo().psm);
    for (int y = 0; y < 448; ++y)
        for (int x = 0; x < 640; ++x)
        {
            const uint32_t half = Pixel(psm, fbp, 640, x, y);
            // Five-bit channels move to the top of their bytes and the low three bits stay 0, so
            // 31 becomes 248 and not 255. The single alpha bit becomes 0 or 0xFF: 0x801F turns
            // into 0xFFF80000.
            const uint32_t expected = ((half & 0x8000) != 0 ? 0xFF000000u : 0u) | (half & 31) << 19 |
                                      (half >> 5 & 31) << 11 | (half >> 10 & 31) << 3;
            ASSERT_EQ(t.At(x, 447 - y), expected) << x << "," << y;
            ASSERT_EQ(DisplayedFromFile(t, x, y), picture->At(x, y)) << x << "," << y;
        }
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spPS2ScreenCaptureTest, DepthBuffersAreReadWithTheirBlocksPutBack)
{
    struct Case
    {
        int depthFormat, bits;
    };
    // A depth format of 1 gives 24 bits, 2 gives 32 and 0 gives 16. The format is set before
    // Startup, so each one gets a device of its own.
    for (const Case c : {Case{1, 24}, Case{2, 32}, Case{0, 16}})
    {
        SCOPED_TRACE(c.bits);
        m_device = new spRenderDevice_PlayStation2;
        m_device->SetRenderState(spRenderState_FrontBufferFormat, 4);
        m_device->SetRenderState(spRenderState_DepthBufferFormat, c.depthFormat);
        m_device->Startup();
        m_device->BeginFrame();
        spDepthBuffer* depth = m_device->GetRenderScheme()->GetDepthBuffer();
        ASSERT_EQ(depth->GetBitsPerPixel(), c.bits);
        ShowFrame();
        const auto bp = static_cast<uint32_t>(depth->GetMemoryRange().m_start / 256);
        // The depth layouts keep their blocks in another order than the colour layouts, so a
        // capture that skipped the reordering would show shuffled blocks.
        const uint32_t zpsm = c.bits == 16 ? gs::PSMZ16S : c.bits == 24 ? gs::PSMZ24 : gs::PSMZ32;
        auto value = [&](int x, int y)
        {
            // Mixes x and y so that a displaced block shows up as wrong values. The 32-bit case
            // sets bits in the top byte, to prove that it is kept; the 24-bit case has none there.
            const uint32_t v = static_cast<uint32_t>(x * 0x10001 + y * 0x1003) ^ 0x5A0000u;
            return c.bits == 16 ? v & 0xFFFF : c.bits == 24 ? v & 0xFFFFFF : v | 0x81000000u;
        };
        // Written after ShowFrame, so the frame's own drawing can't land on top of the values.
        for (int y = 0; y < 448; ++y)
            for (int x = 0; x < 640; ++x)
                Hw().Memory().WritePixel(zpsm, x, y, bp, 10, value(x, y));
        depth->SaveToFile("depth.tga");
        const Targa t = ReadTarga(Host("depth.tga"));
        ASSERT_TRUE(t.ok);
        for (int y = 0; y < 448; ++y)
            for (int x = 0; x < 640; ++x)
            {
                // A 16-bit depth of 0x1234 is expected as 0x00341200 and a 32-bit one of
                // 0x81020304 as 0x81040302; a 24-bit one leaves alpha at 0.
                const uint32_t z = value(x, y);
                // 32-bit words: alpha the top byte, red the lowest; 16-bit: red low, green high.
                const uint32_t expected =
                    c.bits == 16 ? (z & 0xFF) << 16 | (z >> 8) << 8
                                 : (z & 0xFF000000u) | (z & 0xFF) << 16 | (z & 0xFF00) | (z >> 16 & 0xFF);
                ASSERT_EQ(t.At(x, 447 - y), expected) << x << "," << y;
            }
        m_device->EndFrame();
        StopDevice();
    }
}

TEST_F(spPS2ScreenCaptureTest, ReadsGoInStripsOfAboutAMegabyte)
{
    StartWithFormat(4);
    m_device->BeginFrame();
    ShowFrame();
    auto* frame = static_cast<spFrameBuffer_PlayStation2*>(m_device->GetRenderScheme()->GetFrameBuffer(1));
    // 640 x 448 x 4 bytes: two strips of 256 and 192 rows, the second 2,560 blocks on; each row of the
    // read-back is the row of the buffer.
    const int fbp = frame->GetSurfaceInfo().fbp;
    // Each row gets a marker at x = y, so a row read from the wrong place is caught, including row
    // 256, the first of the second strip. A frame address counts 8,192 bytes, which is 32 blocks.
    for (int y = 0; y < 448; ++y)
        Hw().Memory().WritePixel(gs::PSMCT32, static_cast<uint32_t>(y % 640), static_cast<uint32_t>(y),
                                 static_cast<uint32_t>(fbp) * 32, 10, 0x01000000u + static_cast<uint32_t>(y));
    std::vector<uint32_t> buffer(640 * 448 + 4);
    // Moves up to the next 16-byte boundary. The start is at least 4-byte aligned, so this skips
    // at most three words, which the four extra ones cover.
    auto* aligned =
        reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(buffer.data()) + 15) & ~uintptr_t{15});
    EXPECT_EQ(spPS2Internal_GetRenderSurfacePixelArray(&frame->GetRenderEnvironment(), aligned, 640, 448),
              gs::PSMCT32);
    for (int y = 0; y < 448; ++y)
        ASSERT_EQ(aligned[y * 640 + y % 640], 0x01000000u + static_cast<uint32_t>(y)) << y;
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spPS2ScreenCaptureTest, TheSwitchSavesTheSchemesFrameUnderANumberedName)
{
    StartWithFormat(4);
    m_device->BeginFrame();
    ShowFrame();
    // The switch works once: the next ShowFrame saves and clears it. The one file counted below
    // also shows that the ShowFrame before it saved nothing.
    g_ps2SaveScreenCaptureToFile = true;
    ShowFrame();
    EXPECT_FALSE(g_ps2SaveScreenCaptureToFile);
    int captures = 0;
    for (const auto& entry : fs::directory_iterator(m_top / "host"))
    {
        const std::string name = entry.path().filename().string();
        ASSERT_EQ(name.size(), std::string("SpindleCapture00.tga").size()) << name;
        EXPECT_EQ(name.rfind("SpindleCapture", 0), 0u) << name;
        EXPECT_TRUE(ReadTarga(entry.path()).ok);
        ++captures;
    }
    EXPECT_EQ(captures, 1);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spPS2ScreenCaptureTest, NamesThatCannotBeCreatedWriteNothing)
{
    StartWithFormat(4);
    m_device->BeginFrame();
    spFrameBuffer* frame = m_device->GetRenderScheme()->GetFrameBuffer(1);
    // A missing folder makes the first name fail. The other two climb out of the host folder, one
    // plainly and one behind the device prefix, and would land in m_top as escape.tga.
    frame->SaveToFile("no/such/folder.tga");
    frame->SaveToFile("../escape.tga");
    frame->SaveToFile("host0:../escape.tga");
    EXPECT_FALSE(fs::exists(m_top / "escape.tga"));
    EXPECT_TRUE(fs::is_empty(m_top / "host"));
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spPS2ScreenCaptureTest, WireframeLinesAppearInACapture)
{
    StartWithFormat(4);
    m_device->SetRenderState(spRenderState_BackgroundColor, 0);
    m_device->BeginFrame();
    // The wireframe calls draw through this static device, so it is cleared again before
    // StopDevice.
    spImmediate::SetDevice(m_device);
    m_device->SetTransform(spRenderTransform_CameraToProjection, mlMatrix4x4Identity);
    m_device->SetTransform(spRenderTransform_ModelToCamera, mlMatrix4x4Identity);
    m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
    spWireframe::SetColor(spColorRed);
    spWireframe::RenderBox({0.0f, 0.0f, 10.0f}, {3.0f, 2.0f, 1.0f});
    spWireframe::SetColor(spColorGreen);
    spWireframe::RenderCircle({0.0f, 0.0f, 10.0f}, mlVectorX, mlVectorY, 4.0f, 24);
    ShowFrame();
    auto* frame = static_cast<spFrameBuffer_PlayStation2*>(m_device->GetRenderScheme()->GetFrameBuffer(1));
    frame->SaveToFile("wireframe.tga");
    const Targa t = ReadTarga(Host("wireframe.tga"));
    ASSERT_TRUE(t.ok);
    // Writes the picture as a PNG when the variable names a folder; the checks below run either
    // way. Rows are turned top first and alpha is forced opaque.
    if (const char* folder = std::getenv("ORV_WRITE_GOLDEN"))
    {
        std::vector<uint32_t> rgba(640 * 448);
        for (int y = 0; y < 448; ++y)
            for (int x = 0; x < 640; ++x)
            {
                const uint32_t p = t.At(x, 447 - y);
                rgba[static_cast<size_t>(y * 640 + x)] =
                    0xFF000000u | (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
            }
        host::WritePng((std::string(folder) + "/wireframe.png").c_str(), 640, 448, rgba.data());
    }
    int red = 0;
    int green = 0;
    for (uint32_t p : t.pixels)
    {
        // Counts pure hues brighter than 0x40. The black background adds nothing, and more than
        // 100 pixels of a hue show that its shape was drawn, without fixing where.
        red += (p & 0xFFFFFF) != 0 && (p >> 16 & 0xFF) > 0x40 && (p & 0xFFFF) == 0 ? 1 : 0;
        green += (p & 0xFFFFFF) != 0 && (p >> 8 & 0xFF) > 0x40 && (p & 0xFF00FF) == 0 ? 1 : 0;
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(green, 100);
    spImmediate::SetDevice(nullptr);
    m_device->EndFrame();
    StopDevice();
}
