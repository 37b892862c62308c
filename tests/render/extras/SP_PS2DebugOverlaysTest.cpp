/*
 * Checks what the device lays over a finished frame: the frame rate triangle, the resolution test
 * pattern, and the timing and resource text. The pixel tests plant a frame length or flip a global
 * switch, let ShowOverlays end the open frame, and read GS memory through At. The text tests point
 * g_consoleText at a recorder and compare the lines it kept. A frame stays open between steps, so
 * a test that called StartDrawing finishes with EndFrame and then StopDevice.
 */
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "render/device/SP_ConsoleText.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_ResourceManager.h"
#include "render/device/ps2/SP_PS2DebugOverlays.h"

#include "support/KSW_Trace.h"

#include "platform/host/HOST_Clock.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

// Console text that records what is printed: "colour" lines and "column row text" lines.
class RecordingConsoleText : public spxConsoleText
{
public:
    void SetColor(uint32_t packedColour) override
    {
        char line[32];
        std::snprintf(line, sizeof(line), "colour %08x", packedColour);
        m_lines.emplace_back(line);
    }
    void Print(int column, int row, const char* format, ...) override
    {
        char text[256];
        va_list arguments;
        va_start(arguments, format);
        // A row longer than 255 characters is cut here instead of overrunning the buffer. The
        // position goes in front of the text, so a print at column 1, row 3 is kept as a line
        // starting "1 3 ".
        std::vsnprintf(text, sizeof(text), format, arguments);
        va_end(arguments);
        m_lines.push_back(std::to_string(column) + " " + std::to_string(row) + " " + text);
    }
    void PrintAtPixel(int, int, const char*, ...) override {}
    void GetFontInfo(int32_t& glyphWidth, int32_t& glyphHeight) override { glyphWidth = glyphHeight = 8; }

    std::vector<std::string> m_lines;
};

class spPS2DebugOverlaysTest : public spTest::PS2DrawingFixture
{
protected:
    void SetUp() override
    {
        spTest::PS2DrawingFixture::SetUp();
        // The indicator shows in the normal (real-time) performance mode.
        m_savedMode = kswPerformanceManagerGetMode();
        kswPerformanceManagerSetMode(kswPerformanceMode_RealTime);
    }
    void TearDown() override
    {
        // These globals outlive a test, so they go back to fixed values for the next one.
        // g_consoleText may still hold the address of a recorder local to the test body, which is
        // gone by now, so it is cleared before the base teardown runs.
        kswPerformanceManagerSetMode(m_savedMode);
        g_showFrameRateIndicator = true;
        g_forceFrameRateIndicator = false;
        g_spPS2_showResolutionTestPattern = false;
        g_showResourceManagerInfo = false;
        g_consoleText = nullptr;
        spTest::PS2DrawingFixture::TearDown();
    }

    // A started 32-bit device past its start-up frames, drawing a frame on black.
    void StartDrawing()
    {
        // At reads the buffer as 32-bit pixels, which is why the format has to be 4. The black
        // background lets tests take 0 to mean that nothing was drawn. On return a frame is open,
        // as ShowOverlays needs.
        StartWithFormat(4);
        m_device->SetRenderState(spRenderState_BackgroundColor, 0);
        for (int i = 0; i < 5; ++i)
            Frame();
        m_device->BeginFrame();
    }
    // The previous frame took this many refreshes.
    static void SetLastFrame(uint32_t refreshes)
    {
        spPS2_FrameInfoHistory& history = g_ps2FrameInfoHistory;
        // Overwrites the slot one past m_index, wrapping round at the end of the ring.
        // ShowOverlays runs further frames, so callers plant the value again before each call.
        history.m_record[(history.m_index + 1) % spPS2_FrameInfoHistory::c_records][1] = refreshes;
    }
    // Ends the frame (drawing the overlays) and shows it; the frame buffer it went to.
    int ShowOverlays()
    {
        // Needs an open frame and leaves a new one open, so calls can follow one another directly.
        // The returned page belongs to the frame just shown; callers take it afresh from each
        // call.
        m_device->EndFrame();
        Frame();
        m_device->BeginFrame();
        return static_cast<spFrameBuffer_PlayStation2*>(m_device->GetRenderScheme()->GetFrameBuffer(1))
            ->GetSurfaceInfo()
            .fbp;
    }
    static uint32_t At(int fbp, int x, int y) { return Pixel(gs::PSMCT32, fbp, 640, x, y) & 0xFFFFFFu; }

    kswPerformanceMode m_savedMode = kswPerformanceMode_NonRealTime;
};

} // namespace

TEST_F(spPS2DebugOverlaysTest, TheIndicatorColourFollowsTheFrameLengthAroundTheTarget)
{
    struct Rate
    {
        float refreshRate, target;
        int expected;
    };
    // 59.94 / 30 is 1.998 and must give 2, and 59.94 / 60 is 0.999 and must give 1, so plain
    // truncation would come out one short. 50 / 20 is 2.5 and goes up to 3. A target of 0 gives
    // one refresh.
    for (const Rate r : {Rate{59.94f, 30.0f, 2}, Rate{50.0f, 30.0f, 2}, Rate{59.94f, 0.0f, 1},
                         Rate{59.94f, 60.0f, 1}, Rate{50.0f, 20.0f, 3}})
        EXPECT_EQ(spPS2_ExpectedRefreshesPerFrame(r.refreshRate, r.target), r.expected)
            << r.refreshRate << " Hz, " << r.target;
    struct Colour
    {
        int refreshes;
        uint32_t colour;
    };
    // With 2 refreshes expected, shorter frames are green and a frame on time gets 0, meaning no
    // triangle. One, two and three refreshes late step through yellow, orange and red; 40 shows
    // that red holds from there on.
    for (const Colour c :
         {Colour{0, 0xFF20A020u}, Colour{1, 0xFF20A020u}, Colour{2, 0u}, Colour{3, 0x80B0B000u},
          Colour{4, 0xFFF08000u}, Colour{5, 0xFFFF0000u}, Colour{40, 0xFFFF0000u}})
        EXPECT_EQ(spPS2_FrameRateIndicatorColour(c.refreshes, 2), c.colour) << c.refreshes;
}

TEST_F(spPS2DebugOverlaysTest, LateFramesDrawTheWarningTriangle)
{
    StartDrawing();
    // At 30 frames a second a frame takes two refreshes: nothing is drawn.
    SetLastFrame(2);
    int fbp = ShowOverlays();
    // The triangle sits 40 pixels from the left and 64 above the bottom of a 448-line picture, so
    // y is 384. Samples at x - 3 and x + 3 hit the fill on either side of the exclamation mark.
    const int x = 40;
    const int y = 448 - 64;
    EXPECT_EQ(At(fbp, x, y + 3), 0u);

    struct Case
    {
        uint32_t refreshes, fill;
    };
    for (const Case c : {Case{1, 0xFF20A020u}, Case{3, 0x80B0B000u}, Case{5, 0xFFFF0000u}})
    {
        SCOPED_TRACE(c.refreshes);
        SetLastFrame(c.refreshes);
        // Five refreshes (late by three) blink the outline white every 32 refreshes.
        const bool white = c.refreshes >= 4 && (g_displayRefreshCount.load() & 32) != 0;
        // The blink state has to be read before this call, because the overlay is drawn by the
        // EndFrame at its start and the count can move on during the frames that follow. Counts 0
        // to 31 leave the outline black, 32 to 63 turn it white.
        fbp = ShowOverlays();
        // Drawn maps the green 0xFF20A020 to red 31, green 161, blue 31. The yellow's alpha of
        // 0x80 does not dim it: the fill is expected at full strength.
        EXPECT_EQ(At(fbp, x - 3, y + 3), Drawn(c.fill) & 0xFFFFFFu);
        EXPECT_EQ(At(fbp, x + 3, y + 3), Drawn(c.fill) & 0xFFFFFFu);
        // Between the fill's base and the outline's: the outline.
        EXPECT_EQ(At(fbp, x, y + 6), white ? Drawn(0xFFFFFFFFu) & 0xFFFFFFu : 0u);
        EXPECT_NE(At(fbp, x, y + 5), At(fbp, x, y + 6));
        // The exclamation mark, drawn opaque.
        EXPECT_EQ(At(fbp, x, y), 0u);
        EXPECT_EQ(At(fbp, x, y + 3), 0u);
        EXPECT_EQ(At(fbp, x, y + 10), 0u); // below the triangle
    }

    // Switched off or in the other performance mode, nothing; forced, it shows whatever they say.
    g_showFrameRateIndicator = false;
    // One refresh is early and would draw green, so a black pixel at x - 3 shows that the switch
    // held the triangle back.
    SetLastFrame(1);
    fbp = ShowOverlays();
    EXPECT_EQ(At(fbp, x - 3, y + 3), 0u);
    g_showFrameRateIndicator = true;
    kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    SetLastFrame(1);
    fbp = ShowOverlays();
    EXPECT_EQ(At(fbp, x - 3, y + 3), 0u);
    // The mode is still non-real-time from the step before, so the green that returns is due to
    // this flag alone.
    g_forceFrameRateIndicator = true;
    SetLastFrame(1);
    fbp = ShowOverlays();
    EXPECT_EQ(At(fbp, x - 3, y + 3), Drawn(0xFF20A020u) & 0xFFFFFFu);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spPS2DebugOverlaysTest, TheTestPatternDrawsGreyLinesEvery64PixelsInAWhiteBorder)
{
    StartDrawing();
    g_showFrameRateIndicator = false;
    g_spPS2_showResolutionTestPattern = true;
    const int fbp = ShowOverlays();
    // The colours do not come back unchanged: 0x80 is drawn as (64 + 1) * 255 >> 7 = 129, while
    // 255 stays 255.
    const uint32_t grey = Drawn(0xFF808080u) & 0xFFFFFFu;
    const uint32_t white = Drawn(0xFFFFFFFFu) & 0xFFFFFFu;
    // One letter per pixel makes a failed check print the whole scan line as readable text; '?'
    // marks a colour that is none of the three.
    auto kind = [&](uint32_t p) { return p == grey ? 'g' : p == white ? 'w' : p == 0 ? '.' : '?'; };
    // Along a row between the horizontal lines: the border, then a grey column every 64 pixels.
    std::string row;
    std::string column;
    // Row 100 and column 100 both lie between the lines at 64 and 128, so each scan crosses the
    // lines of one direction only.
    for (int x = 0; x < 640; ++x)
        row += kind(At(fbp, x, 100));
    for (int y = 0; y < 448; ++y)
        column += kind(At(fbp, 100, y));
    int greyColumns = 0;
    int greyRows = 0;
    for (int x = 0; x < 640; ++x)
    {
        // The border test comes first because 0 is also a multiple of 64 and must read white. The
        // last grey column is at 576, and the last grey row in the loop below at 384.
        const char expected = x == 0 || x == 639 ? 'w' : x % 64 == 0 ? 'g' : '.';
        ASSERT_EQ(row[static_cast<size_t>(x)], expected) << "x " << x << ": " << row;
        greyColumns += x % 64 == 0 ? 1 : 0;
    }
    for (int y = 0; y < 448; ++y)
    {
        const char expected = y == 0 || y == 447 ? 'w' : y % 64 == 0 ? 'g' : '.';
        ASSERT_EQ(column[static_cast<size_t>(y)], expected) << "y " << y << ": " << column;
        greyRows += y % 64 == 0 ? 1 : 0;
    }
    // Ten vertical and seven horizontal lines, the first of each under the border.
    EXPECT_EQ(greyColumns, 10);
    EXPECT_EQ(greyRows, 7);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spPS2DebugOverlaysTest, TimingTextAndTheResourceTableNeedTheirSwitch)
{
    StartDrawing();
    g_showFrameRateIndicator = false;
    RecordingConsoleText text;
    g_consoleText = &text;
    g_showResourceManagerInfo = true;
    // The resource table flag by itself must print nothing, not even a colour change.
    RenderDeviceInformation(*m_device);
    EXPECT_TRUE(text.m_lines.empty());

    spPerformanceManager::SetSwitch(spPerformanceSwitch_TimingTextRender, true);
    spResourceManager::Startup();
    // The render counts go in before BeginSamplingPeriod, which closes their period so that the
    // text can report them. The instance and memory counts added after it show up without a new
    // period.
    spResourceManager::AddToResourceCount(spResourceType_Vertex, spResourceCounter_Render, 12000);
    spResourceManager::AddToResourceCount(spResourceType_GeometrySet, spResourceCounter_Render, 7);
    spResourceManager::BeginSamplingPeriod(spResourceCounter_Render);
    spResourceManager::AddToResourceCount(spResourceType_Texture, spResourceCounter_Instance, 3);
    spResourceManager::AddToResourceCount(spResourceType_Texture, spResourceCounter_Memory, 5000);
    // The time is in seconds: 0.004 prints as 4.00 milliseconds, and 12000 vertices in that time
    // make the 3.00M/s checked below.
    UpdatePerformanceCounters(0.004f);
    RenderDeviceInformation(*m_device);
    // Two lines for the timing text, then a colour line and a text line for each of 16 resource
    // types.
    ASSERT_EQ(text.m_lines.size(), 2u + 2u * 16u);
    EXPECT_EQ(text.m_lines[0], "colour ffffffff");
    EXPECT_EQ(text.m_lines[1].substr(0, 4), "0 0 ");
    EXPECT_NE(text.m_lines[1].find("GFX  4.00"), std::string::npos) << text.m_lines[1];
    EXPECT_NE(text.m_lines[1].find("V=12.0K VR= 3.00M/s GEO=7"), std::string::npos) << text.m_lines[1];
    EXPECT_EQ(text.m_lines[2], "colour ff0000ff");
    EXPECT_EQ(text.m_lines[3], "1 3 Vertex                         0      0K      0  12000      0K");
    // Type 11 has its colour at index 24 and its text at 25, on screen row 3 + 11 = 14. Its 5000
    // bytes show as 4K because 5000 / 1024 is cut down to whole units.
    EXPECT_EQ(text.m_lines[2 + 2 * 11 + 1],
              "1 14 Texture                        3      4K      0      0      0K");
    EXPECT_EQ(text.m_lines.back().substr(0, 25), "1 18 StaticSceneNodeGroup");
    spResourceManager::Startup();
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spPS2DebugOverlaysTest, AFrameThatDrawsShowsItsTaskTimes)
{
    StartDrawing();
    g_showFrameRateIndicator = false;
    // The corners come out as (0,0), (0,1), (1,0), (1,1): a unit square in strip order, enough to
    // make this a frame that draws.
    spPrimitiveVertex strip[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        strip[i].x = static_cast<float>(i / 2);
        strip[i].y = static_cast<float>(i % 2);
        strip[i].z = 10.0f;
    }
    // One millisecond of drawing, then two of game code before the next frame starts.
    constexpr uint64_t c_millisecond = ee::c_cpuCyclesPerSecond / 1000;
    m_device->RenderPrimitive(spRenderPrimitive_TriangleStrip, strip, 4);
    // Time passed between the draw and EndFrame counts as render CPU time; time passed between
    // EndFrame and the next BeginFrame counts as game time.
    hostClock::Advance(c_millisecond);
    m_device->EndFrame();
    hostClock::Advance(2 * c_millisecond);
    // The frame start closes the period; the next one shows it.
    m_device->BeginFrame();
    m_device->EndFrame();
    m_device->BeginFrame();
    // Render CPU, end of frame and game code make counter 0.
    EXPECT_GE(g_renderTimeCPU, 0.00099f);
    EXPECT_GE(g_gameTimeCPU, 0.00199f);
    EXPECT_FLOAT_EQ(spPerformanceManager::GetCounter(0),
                    g_renderTimeEndFrame + g_gameTimeCPU + g_renderTimeCPU);

    RecordingConsoleText text;
    g_consoleText = &text;
    spPerformanceManager::SetSwitch(spPerformanceSwitch_TimingTextRender, true);
    RenderDeviceInformation(*m_device);
    ASSERT_EQ(text.m_lines.size(), 2u);
    float cpu = 0.0f, gfx = 0.0f, total = 0.0f;
    // The leading "0 0" is the column and row the recorder puts in front. A result of 3 means that
    // all three times were read.
    ASSERT_EQ(std::sscanf(text.m_lines[1].c_str(), "0 0 CPU %f GFX %f TOT %f", &cpu, &gfx, &total), 3)
        << text.m_lines[1];
    EXPECT_GE(cpu, 0.99f) << text.m_lines[1];
    EXPECT_GE(total, 2.99f) << text.m_lines[1];
    // With a real clock the host's own running time is added, so only lower bounds hold. A virtual
    // clock moves just as told, which allows the tight check on both sides.
    if (hostClock::Kind() == hostClockKind::Virtual)
    {
        EXPECT_NEAR(cpu, 1.0f, 0.011f) << text.m_lines[1];
        EXPECT_NEAR(total, 3.0f, 0.011f) << text.m_lines[1];
    }
    m_device->EndFrame();
    StopDevice();
}
