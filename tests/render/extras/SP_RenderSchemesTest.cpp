/*
 * Runs render schemes on the fixture's PlayStation 2 device and checks which buffer is shown,
 * which is drawn and where the surfaces lie in video memory. A test starts the device, brackets
 * frames with BeginFrame and EndFrame, reads the scheme's and the device's current buffers in
 * between, and stops the device last. Schemes that a test makes itself live in an inner block, so
 * they are destroyed while the device is still running. The last test also compares the displayed
 * picture pixel by pixel.
 */
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "render/device/ps2/SP_DisplayModePS2.h"

#include <gtest/gtest.h>

namespace
{

class spRenderSchemeTest : public spTest::PS2DrawingFixture
{
};

// A scheme that remembers the name the base gave it.
class NamedScheme : public spRenderScheme
{
public:
    // The base class is constructed before the members, so GetName() already returns the name the
    // base chose.
    NamedScheme() : m_given(GetName()) {}
    kswString m_given;
};

// Frames of a small default scheme of its own, bracketed inside the device's frames.
class OwnScheme
{
public:
    explicit OwnScheme(spRenderDevice_PlayStation2& device) : m_device(device), m_scheme(64, 32, 32, 24) {}

    // The buffers are read after both BeginFrame calls, because the scheme's own BeginFrame makes
    // its buffers the device's current ones. The scheme must end before the device does. The
    // results stay in the members for the test to compare afterwards.
    void Frame()
    {
        m_device.BeginFrame();
        m_scheme.BeginFrame();
        m_shown = m_device.GetDisplayTarget();
        m_drawn = m_device.GetRenderTarget();
        m_frontDuringFrame = m_scheme.GetFrameBuffer(0);
        m_scheme.EndFrame();
        m_device.EndFrame();
    }

    spRenderDevice_PlayStation2& m_device;
    spDefaultRenderScheme m_scheme;
    spFrameBuffer* m_shown = nullptr;
    spRenderSurface* m_drawn = nullptr;
    spFrameBuffer* m_frontDuringFrame = nullptr;
};

} // namespace

TEST_F(spRenderSchemeTest, SchemesAreNumberedAsTheyAreMade)
{
    StartDevice();
    {
        NamedScheme first;
        NamedScheme second;
        // The number is read from the first scheme instead of being fixed, since starting the
        // device makes a scheme too. If the first is #4, the second must be #5.
        int n = 0;
        ASSERT_EQ(std::sscanf(first.m_given.c_str(), "RenderScheme #%d", &n), 1);
        EXPECT_EQ(second.m_given, kswFormatString("RenderScheme #%d", n + 1));
        EXPECT_EQ(first.GetPartition()->GetName(), first.m_given);
        EXPECT_EQ(first.GetPartition()->GetParent(), g_videoMemoryUserPartition);
        EXPECT_EQ(first.GetDisplayMode(), m_device->GetDisplayMode());
        EXPECT_EQ(first.GetFrameBuffer(2), nullptr);
    }
    StopDevice();
}

TEST_F(spRenderSchemeTest, TheDefaultSchemeShowsOneFrameBufferAndDrawsTheOther)
{
    StartDevice();
    // The cast does not check the type, so the name compared below is what tells that the device
    // made the default scheme.
    auto* scheme = static_cast<spDefaultRenderScheme*>(m_device->GetRenderScheme());
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->GetName(), "DefaultScheme");
    spVideoMemoryPartition* partition = scheme->GetPartition();
    // An assertion that stops the test, because the lines below index the first three children
    // directly.
    ASSERT_EQ(partition->GetChildren().size(), 3u);
    auto* frame0 = static_cast<spFrameBuffer*>(partition->GetChildren()[0]);
    auto* frame1 = static_cast<spFrameBuffer*>(partition->GetChildren()[1]);
    EXPECT_EQ(frame0->GetName(), "FrameBuffer0");
    EXPECT_EQ(frame1->GetName(), "FrameBuffer1");
    EXPECT_EQ(partition->GetChildren()[2]->GetName(), "DepthBuffer");
    EXPECT_EQ(scheme->GetDepthBuffer(), frame0->GetDepthBuffer());
    // The partition holds exactly its surfaces.
    EXPECT_EQ(partition->GetMemoryRange().m_end, partition->GetChildren()[2]->GetMemoryRange().m_end);

    // In a default scheme's frame, index 0 is the buffer on display and index 1 the one being
    // drawn; any index past those, such as 2, gives null.
    m_device->BeginFrame();
    EXPECT_EQ(scheme->GetFrameBuffer(0), frame1);
    EXPECT_EQ(scheme->GetFrameBuffer(1), frame0);
    EXPECT_EQ(m_device->GetRenderTarget(), frame0);
    EXPECT_EQ(scheme->GetFrameBuffer(2), nullptr);
    m_device->EndFrame();
    // The frame drawn is the one the next frames show.
    EXPECT_EQ(m_device->GetDisplayTarget(), frame0);
    EXPECT_EQ(frame0->GetDepthBuffer(), scheme->GetDepthBuffer());
    m_device->BeginFrame();
    EXPECT_EQ(m_device->GetRenderTarget(), frame1);
    EXPECT_EQ(scheme->GetFrameBuffer(0), frame0);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderSchemeTest, JitterOffsetsFollowTheFieldAndTheJitterType)
{
    StartDevice();
    {
        OwnScheme own(*m_device);
        struct Case
        {
            int jitter, field;
            float x, y;
            bool transform;
        };
        // Only field 1 is shifted, and by a quarter: type 2 moves y alone, type 1 moves x and y,
        // and type 0 moves neither.
        const Case cases[] = {{2, 1, 0.0f, 0.25f, true},
                              {1, 1, 0.25f, 0.25f, true},
                              {1, 0, 0.0f, 0.0f, true},
                              {0, 1, 0.0f, 0.0f, false}};
        for (const Case& c : cases)
        {
            // Labels a failure with both values in one number: type 2 in field 1 is traced as 21.
            SCOPED_TRACE(c.jitter * 10 + c.field);
            m_device->SetRenderState(spRenderState_AntialiasJitterType, c.jitter);
            m_device->BeginFrame();
            // Set between the two BeginFrame calls, so that the test's own scheme starts its frame
            // with this field whatever the device's frame began with.
            g_displayFieldType = c.field;
            own.m_scheme.BeginFrame();
            EXPECT_EQ(own.m_scheme.GetDisplayField(), c.field);
            EXPECT_EQ(m_device->GetRenderValue(spRenderValue_ScreenOffsetX), c.x);
            EXPECT_EQ(m_device->GetRenderValue(spRenderValue_ScreenOffsetY), c.y);
            EXPECT_EQ(g_ps2Internal_screenSpaceOffsetY, c.y);
            own.m_scheme.EndFrame();
            m_device->EndFrame();
        }
        // The device outlives this block, so the jitter is turned off again before it is stopped.
        m_device->SetRenderState(spRenderState_AntialiasJitterType, 0);
    }
    StopDevice();
}

TEST_F(spRenderSchemeTest, OwnSchemeFramesAlternateTheirBuffers)
{
    StartDevice();
    {
        OwnScheme own(*m_device);
        // Taken before any frame has begun. The first BeginFrame swaps the indices: buffer 1 moves
        // to index 0 as the one shown, and buffer 0 becomes the target.
        spFrameBuffer* frame1 = own.m_scheme.GetFrameBuffer(1);
        spFrameBuffer* frame0 = own.m_scheme.GetFrameBuffer(0);
        own.Frame();
        // Frame 1 shows frame buffer 1 and draws frame buffer 0.
        EXPECT_EQ(own.m_shown, frame1);
        EXPECT_EQ(own.m_drawn, frame0);
        EXPECT_EQ(own.m_frontDuringFrame, frame1);
        own.Frame();
        EXPECT_EQ(own.m_shown, frame0);
        EXPECT_EQ(own.m_drawn, frame1);
        EXPECT_EQ(own.m_scheme.GetFrameCount(), 2);
    }
    StopDevice();
}

TEST_F(spRenderSchemeTest, TheSupersamplingSchemeCopiesItsBackBufferIntoAFrontBuffer)
{
    // The device is made by hand because the mode, format and scale must be set before Startup,
    // which creates the scheme from them. The 224 display lines times a scale of 2 give the 448
    // lines of the back buffer checked below.
    m_device = new spRenderDevice_PlayStation2;
    m_device->SetDisplayMode(spPS2DisplayMode_640x224_NTSC);
    m_device->SetRenderState(spRenderState_BackBufferFormat, 4);
    m_device->SetRenderValue(spRenderValue_SupersampleScaleY, 2.0f);
    m_device->Startup();
    auto* scheme = static_cast<spSupersamplingRenderScheme*>(m_device->GetRenderScheme());
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->GetName(), "SupersamplingScheme");
    const auto& children = scheme->GetPartition()->GetChildren();
    ASSERT_EQ(children.size(), 5u);
    const char* names[5] = {"HiResBackBuffer", "FrontBuffer0", "HiResDepthBuffer0", "HiResDepthBuffer1",
                            "FrontBuffer1"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(children[i]->GetName(), names[i]);
    auto* back = static_cast<spFrameBuffer*>(children[0]);
    auto* front0 = static_cast<spFrameBuffer*>(children[1]);
    auto* depth0 = static_cast<spDepthBuffer*>(children[2]);
    auto* depth1 = static_cast<spDepthBuffer*>(children[3]);
    auto* front1 = static_cast<spFrameBuffer*>(children[4]);
    EXPECT_EQ(back->GetWidth(), 640);
    EXPECT_EQ(back->GetHeight(), 448);
    EXPECT_EQ(back->GetBitsPerPixel(), 32);
    EXPECT_EQ(front0->GetHeight(), 224);
    // The second large depth buffer starts where front buffer 0 starts.
    EXPECT_EQ(depth1->GetMemoryRange().m_start, front0->GetMemoryRange().m_start);
    EXPECT_EQ(scheme->GetFrameBuffer(2), nullptr);

    // Frame 1: depth buffer 1; the top half red, the bottom half green in display units.
    m_device->BeginFrame();
    EXPECT_EQ(scheme->GetDepthBuffer(), depth1);
    EXPECT_EQ(scheme->GetFrameBuffer(1), back);
    EXPECT_EQ(m_device->GetRenderTarget(), back);
    m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
    spRenderDeviceUtility::RenderRect(spDeviceRect(0.0f, 0.0f, 640.0f, 112.0f), 0xFFFF0000u);
    spRenderDeviceUtility::RenderRect(spDeviceRect(0.0f, 112.0f, 640.0f, 224.0f), 0xFF00FF00u);
    spRenderDeviceUtility::RenderRect(spDeviceRect(320.0f, 56.0f, 640.0f, 168.0f), 0xFF0000FFu);
    m_device->EndFrame();
    EXPECT_EQ(m_device->GetDisplayTarget(), front0);

    // Frame 2: depth buffer 0 and front buffer 1.
    m_device->BeginFrame();
    EXPECT_EQ(scheme->GetDepthBuffer(), depth0);
    EXPECT_EQ(scheme->GetFrameBuffer(0), front1);
    m_device->EndFrame();
    m_device->BeginFrame();
    auto picture = Displayed();
    ASSERT_EQ(picture->width, 640);
    ASSERT_EQ(picture->height, 448);
    // Front buffer 0 (16 bits: 0xFF reads back as 0xF8) in frame mode shows each row twice.
    const uint32_t red = 0xFF0000F8u;
    const uint32_t green = 0xFF00F800u;
    const uint32_t blue = 0xFFF80000u;
    // Mismatches are counted and checked once, so a wrong picture gives one failure instead of
    // thousands.
    size_t wrong = 0;
    for (int y = 0; y < 448; ++y)
        for (int x = 0; x < 640; x += 3)
        {
            // Rows 223 and 224 of the picture give front rows 111 and 112, the last red and the
            // first green one. The upper bounds are exclusive: picture row 335 is still blue at
            // the right, row 336 is green.
            const int row = y / 2; // front row, display units
            uint32_t expected = row < 112 ? red : green;
            if (x >= 320 && row >= 56 && row < 168)
                expected = blue;
            wrong += picture->At(x, y) != expected ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    m_device->EndFrame();
    StopDevice();
}
