/*
 * Drives the loading bar against a device that draws into memory, then checks pixels, texts and
 * call counts. The fixture supplies a game folder for the expected byte counts, a European region
 * for the refresh rate and a host clock that the tests move by hand. Startup reads the expected
 * count and draws the first frames, file reads then reach Render through the byte count callback,
 * and Shutdown draws the full bar and removes the callback. The bar is static, so each Startup
 * needs its Shutdown, and the device has to stay set until then.
 */
#include "tests/game/support/OV_GameFolder.h"

#include "game/core/OV_Language.h"
#include "game/core/OV_LoadingBar.h"
#include "game/core/OV_LoadingBarDevice.h"

#include "game/shell/UT_DebugText.h"

#include "shell/SH_VersionManager.h"

#include "files/HR_File.h"

#include "support/KSW_Platform.h"

#include "support/UT_RegionAndBroadcast.h"

#include "platform/host/HOST_Clock.h"

#include "tests/render/SP_TestConsoleDevice.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace
{

// A device that keeps the frame in memory: device rectangles (y down) and immediate rectangles
// (y up) fill their pixels; text is recorded with its position.
class CaptureDevice : public ovLoadingBarDevice
{
public:
    static constexpr int c_width = 640;
    static constexpr int c_height = 448;

    struct Text
    {
        std::string text;
        float x;
        float y;
    };

    CaptureDevice() : m_pixels(static_cast<size_t>(c_width * c_height), 0xFF000000) {}

    void GetScreenSize(int& width, int& height) override
    {
        width = c_width;
        height = c_height;
    }
    void SetDisableClear(bool disable) override { m_disableClear = disable; }
    void StartText(const char* fontName) override { m_font = fontName; }
    void StopText() override { m_font.clear(); }
    // A fixed 10 pixels per character makes centred positions easy to work out.
    int GetTextWidth(const char* text) override { return 10 * static_cast<int>(std::string(text).size()); }
    void RenderText(const char* text, float x, float y, uint32_t) override
    {
        m_texts.push_back({text, x, y});
    }
    // Every image is 100 by 40 whatever its name, so the expected logo edges follow from these
    // numbers; the names are kept in the order asked for.
    const Image* AcquireImage(const char* name) override
    {
        m_acquired.push_back(name);
        m_images.push_back(Image{100, 40});
        return &m_images.back();
    }
    // Only counted: the image stays in the list, so releasing it does not make its pointer
    // invalid.
    void ReleaseImage(const Image*) override { ++m_released; }
    void BeginFrame() override
    {
        // Once clearing is disabled the pixels of earlier frames stay, which is how a background
        // drawn once remains visible.
        if (!m_disableClear)
            std::fill(m_pixels.begin(), m_pixels.end(), 0xFF000000);
        // Texts are dropped for each frame even when pixels are kept, so the list describes the
        // latest frame alone.
        m_texts.clear();
        ++m_frames;
    }
    void EndFrame() override {}
    void ApplyBaseState() override { ++m_baseStates; }
    void SetTexture(const Image*) override {}
    void SetRenderState(int, int) override {}
    // The texture and the last four values are ignored, so an image appears as a solid block of
    // its colour.
    void RenderRect(float x0, float y0, float x1, float y1, uint32_t color, float, float, float,
                    float) override
    {
        ++m_deviceRects;
        Fill(x0, y0, x1, y1, color);
    }
    void RenderImmediateRect(float x0, float y0, float x1, float y1, uint32_t color) override
    {
        // Each immediate rectangle overwrites this, so it holds the right edge of the last one
        // drawn.
        m_lastBarRight = x1;
        // Flips y and swaps the edges: a bar from 53 to 67 above the bottom fills from row 448 -
        // 67 = 381 up to, but not including, 395.
        Fill(x0, c_height - y1, x1, c_height - y0, color);
    }

    // Pixel (x, y) counted from the top-left corner.
    uint32_t Pixel(int x, int y) const { return m_pixels[static_cast<size_t>(y * c_width + x)]; }

    std::vector<uint32_t> m_pixels;
    std::vector<Text> m_texts;
    std::vector<std::string> m_acquired;
    // A deque, because appending to it leaves pointers to earlier images valid while the bar still
    // holds them.
    std::deque<Image> m_images;
    std::string m_font;
    bool m_disableClear = false;
    int m_frames = 0;
    int m_released = 0;
    int m_baseStates = 0;
    int m_deviceRects = 0;
    // Starts at a value no bar can have, which tells "nothing drawn" from an empty bar ending at
    // 75.
    float m_lastBarRight = -1.0f;

private:
    // Left and top edges are included, right and bottom are not, and anything off the screen is
    // skipped. Colours overwrite without blending, so a pixel can be compared with the exact
    // colour constant.
    void Fill(float x0, float y0, float x1, float y1, uint32_t color)
    {
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
                if (x >= 0 && y >= 0 && x < c_width && y < c_height)
                    m_pixels[static_cast<size_t>(y * c_width + x)] = color;
    }
};

// Europe: PAL, 50 refreshes a second.
utRegionAndBroadcast::ReadResult EuropeanRegion(const kswString&, int32_t& region)
{
    region = utRegion_Europe;
    return utRegionAndBroadcast::ReadResult_Ok;
}

class ovLoadingBarTest : public ovTest::GameFolder
{
protected:
    void SetUp() override
    {
        ovTest::GameFolder::SetUp();
        // The reader has to be in place before Startup, so that the region is Europe and two
        // refreshes last 40 ms.
        utRegionAndBroadcast::SetCodeFileReader(&EuropeanRegion);
        utRegionAndBroadcast::Startup();
        ovLoadingBar::SetDevice(&m_device);
    }

    void TearDown() override
    {
        // Several tests end with the bar still started. It is shut down before the device is
        // removed, because Shutdown still draws.
        if (ovLoadingBar::IsStarted())
            ovLoadingBar::Shutdown();
        if (ovLanguage::HasBeenStarted())
            ovLanguage::Shutdown();
        ovLoadingBar::SetDevice(nullptr);
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        ovTest::GameFolder::TearDown();
    }

    // A little more than two display refreshes (45 ms).
    static void NextRefreshPair() { hostClock::Advance(ee::c_cpuCyclesPerSecond * 45 / 1000); }

    // Reads the file through the file library, as a level load would.
    void ReadFile(const char* name, int bytes)
    {
        hrFile file(name, "rb");
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.IsOpen());
        std::string buffer(static_cast<size_t>(bytes), '\0');
        EXPECT_EQ(file.Read(buffer.data(), 1, bytes), bytes);
    }

    bool IsBar(int x) const
    {
        // 60 above the bottom lies inside the bar's 53 to 67, and red is used by the bar alone.
        return m_device.Pixel(x, CaptureDevice::c_height - 60) == ovLoadingBar::c_colourRed;
    }

    CaptureDevice m_device;
};

} // namespace

TEST_F(ovLoadingBarTest, Colours)
{
    EXPECT_EQ(ovLoadingBar::c_colourRed, 0xFF360917u);
    EXPECT_EQ(ovLoadingBar::c_colourBlueDark, 0xFF061642u);
    EXPECT_EQ(ovLoadingBar::c_colourGreenDark, 0xFF003300u);
}

TEST_F(ovLoadingBarTest, ExpectedCountOfEachSection)
{
    Write("host/userinterface/uidata/title/loadstats.bin", "123456789012345");
    // Leading blanks and trailing text are ignored, leaving 4096.
    Write("host/userinterface/uidata/pregame/demo/loadstats.bin", "  4096 bytes");
    Write("host/userinterface/uidata/briefings/01nuclear/loadstats.bin", "777\n");
    Write("host/levels/demo/loadstats.bin", "2500000");

    ovLoadingBar::Startup(ovLoadingBarSection_Title);
    // Only the first ten characters count.
    EXPECT_EQ(ovLoadingBar::GetMaxByteCount(), 1234567890);
    ovLoadingBar::Shutdown();

    ovLoadingBar::Startup(ovLoadingBarSection_PreGame);
    EXPECT_EQ(ovLoadingBar::GetMaxByteCount(), 4096);
    ovLoadingBar::Shutdown();

    // The sub-level picks the briefing folder, so it must be set before Startup reads the count.
    ovMetaGameTransientData::SetSubLevel(10); // in the nuclear level
    ovLoadingBar::Startup(ovLoadingBarSection_Briefing);
    EXPECT_EQ(ovLoadingBar::GetMaxByteCount(), 777);
    ovLoadingBar::Shutdown();

    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    // Sub-level 7 leads to the "demo" level folder, whose count was written above.
    ovMetaGameTransientData::SetSubLevel(7);
    ovLoadingBar::Startup(ovLoadingBarSection_InGame);
    EXPECT_EQ(ovLoadingBar::GetMaxByteCount(), 2500000);
    ovLoadingBar::Shutdown();

    // No file: 32 MiB.
    ovMetaGameTransientData::SetSubLevel(8);
    ovLoadingBar::Startup(ovLoadingBarSection_InGame);
    EXPECT_EQ(ovLoadingBar::GetMaxByteCount(), ovLoadingBar::c_defaultByteCount);
}

TEST_F(ovLoadingBarTest, FractionIsClamped)
{
    Write("host/userinterface/uidata/title/loadstats.bin", "0");
    ovLoadingBar::Startup(ovLoadingBarSection_Title);
    // A count of 0 cannot be divided by.
    EXPECT_EQ(ovLoadingBar::Fraction(0), 0.0f);
    // With an expected count of 0, the first bytes already count as complete.
    EXPECT_EQ(ovLoadingBar::Fraction(10), 1.0f);
    ovLoadingBar::Shutdown();

    // There is no file for this section, so the default of 33554432 applies and 16777216 is
    // exactly half.
    ovLoadingBar::Startup(ovLoadingBarSection_PreGame);
    EXPECT_EQ(ovLoadingBar::Fraction(16777216), 0.5f);
    EXPECT_EQ(ovLoadingBar::Fraction(ovLoadingBar::c_defaultByteCount * 2), 1.0f);
    EXPECT_EQ(ovLoadingBar::Fraction(-5), 0.0f);
}

TEST_F(ovLoadingBarTest, BackgroundIsDrawnThreeTimesAndKept)
{
    ovLoadingBar::Startup(ovLoadingBarSection_Title);
    EXPECT_EQ(m_device.m_font, "bankgothic");
    EXPECT_TRUE(m_device.m_disableClear);
    EXPECT_EQ(m_device.m_frames, 3);
    EXPECT_EQ(m_device.m_acquired, (std::vector<std::string>{"userinterface/loadscreen/orvleft",
                                                             "userinterface/loadscreen/orvright",
                                                             "userinterface/menus/brack_sml"}));
    // All images are given back by the end of Startup; the later frames do without them.
    EXPECT_EQ(m_device.m_released, 3);
    // Two logos and three bracket pieces per frame.
    EXPECT_EQ(m_device.m_deviceRects, 15);
    // The logos meet at the screen's centre, 50 below its top.
    EXPECT_EQ(m_device.Pixel(320 - 100, 50), 0xFFFFFFFFu);
    // The right logo covers x 320 to 419 and y 50 to 89, so this is its last pixel.
    EXPECT_EQ(m_device.Pixel(320 + 99, 89), 0xFFFFFFFFu);
    EXPECT_NE(m_device.Pixel(320 - 101, 50), 0xFFFFFFFFu);
    // The bracket frames the bar's line.
    EXPECT_EQ(m_device.Pixel(70, CaptureDevice::c_height - 60 - 19), ovLoadingBar::c_colourBlueDark);

    // Without moving the clock, Render would skip this frame.
    NextRefreshPair();
    ovLoadingBar::Render(1000);
    EXPECT_EQ(m_device.m_frames, 4);
    // The count has not grown: Render adds the bar only and relies on the background kept in the
    // pixels.
    EXPECT_EQ(m_device.m_deviceRects, 15);

    ovLoadingBar::Shutdown();
    // Shutdown draws three more frames on top of the four so far, without waiting for the clock.
    EXPECT_EQ(m_device.m_frames, 7);
    EXPECT_FALSE(m_device.m_disableClear);
    EXPECT_EQ(m_device.m_baseStates, 1);
    EXPECT_TRUE(m_device.m_font.empty());
    // A full bar at the end.
    EXPECT_EQ(m_device.m_lastBarRight, 640.0f - 75.0f);
    // Later file reads must not reach a bar that has been shut down.
    EXPECT_EQ(g_byteCountCallback, nullptr);
}

TEST_F(ovLoadingBarTest, RendersAtMostOncePerTwoRefreshes)
{
    ovLoadingBar::Startup(ovLoadingBarSection_Title);
    EXPECT_EQ(m_device.m_frames, 3);
    // No time has passed since the start-up frames, so nothing is drawn.
    ovLoadingBar::Render(100);
    EXPECT_EQ(m_device.m_frames, 3);
    // 20 ms is one refresh at 50 Hz, still short of the 40 ms needed.
    hostClock::Advance(ee::c_cpuCyclesPerSecond / 50);
    ovLoadingBar::Render(200);
    EXPECT_EQ(m_device.m_frames, 3);
    // Another 25 ms makes 45 ms since the last drawn frame, enough for one more.
    hostClock::Advance(ee::c_cpuCyclesPerSecond / 40);
    ovLoadingBar::Render(300);
    EXPECT_EQ(m_device.m_frames, 4);
    // Drawing restarted the wait, so an immediate second call is skipped.
    ovLoadingBar::Render(400);
    EXPECT_EQ(m_device.m_frames, 4);
}

TEST_F(ovLoadingBarTest, ByteCounterDrivesTheBarCaptureAtHalf)
{
    // Without "loadstats.bin" the expected count is 32 MiB.
    Write("host/level/chunk.bin", std::string(16777216, 'x'));
    ovLoadingBar::Startup(ovLoadingBarSection_Title);
    // An empty bar ends where it begins, at its left edge of 75.
    EXPECT_EQ(m_device.m_lastBarRight, 75.0f);

    NextRefreshPair();
    ReadFile("level/chunk.bin", 16777216);
    // However often the read reports progress, the clock stands still, so just one frame is added.
    EXPECT_EQ(m_device.m_frames, 4);
    // Half of the bar's 490 pixels.
    EXPECT_EQ(m_device.m_lastBarRight, 75.0f + 245.0f);

    // The capture at 50 %: red from x 75 to 319 on rows 381 to 394 (53 to 67 above the bottom).
    for (int x : {75, 200, 319})
        EXPECT_TRUE(IsBar(x)) << x;
    // 74 is just left of the bar, 320 the first pixel past its filled half, and 500 well inside
    // the unfilled part.
    for (int x : {74, 320, 500})
        EXPECT_FALSE(IsBar(x)) << x;
    EXPECT_EQ(m_device.Pixel(200, CaptureDevice::c_height - 67), ovLoadingBar::c_colourRed);
    EXPECT_NE(m_device.Pixel(200, CaptureDevice::c_height - 68), ovLoadingBar::c_colourRed);
    EXPECT_EQ(m_device.Pixel(200, CaptureDevice::c_height - 54), ovLoadingBar::c_colourRed);
    EXPECT_NE(m_device.Pixel(200, CaptureDevice::c_height - 53), ovLoadingBar::c_colourRed);

    // Reading more than expected fills the bar and never more.
    NextRefreshPair();
    // This read brings the total to the expected 32 MiB; the next one goes 16 MiB beyond it.
    ReadFile("level/chunk.bin", 16777216);
    NextRefreshPair();
    ReadFile("level/chunk.bin", 16777216);
    EXPECT_EQ(m_device.m_lastBarRight, 640.0f - 75.0f);
}

TEST_F(ovLoadingBarTest, LoadingTextInTheCurrentLanguage)
{
    // No language started: the bar without text.
    ovLoadingBar::Startup(ovLoadingBarSection_Title);
    EXPECT_TRUE(m_device.m_texts.empty());
    ovLoadingBar::Shutdown();

    Write("host/strings/french.stt", "~StringTable\n{\n\t\"STR_Loading\" \"Chargement\" \"\"\n}\n");
    // The language is started before the bar, whose start-up frames already show the text.
    ovLanguage::Startup(ovLanguageName_French);
    ovLoadingBar::Startup(ovLoadingBarSection_Title);
    // Three frames were drawn, but each clears the list, so one text remains.
    ASSERT_EQ(m_device.m_texts.size(), 1u);
    EXPECT_EQ(m_device.m_texts[0].text, "Chargement");
    // Centred: 320 - 100 / 2.
    EXPECT_EQ(m_device.m_texts[0].x, 270.0f);
    EXPECT_EQ(m_device.m_texts[0].y, 100.0f);
}

TEST_F(ovLoadingBarTest, WithoutDeviceNothingIsDrawn)
{
    ovLoadingBar::SetDevice(nullptr);
    ovLoadingBar::Startup(ovLoadingBarSection_Title);
    // The callback is installed even without a device, so file reads still call Render and it has
    // to cope with that.
    EXPECT_EQ(g_byteCountCallback, &ovLoadingBar::Render);
    ovLoadingBar::Shutdown();
    EXPECT_EQ(m_device.m_frames, 0);
}

TEST_F(ovLoadingBarTest, PairingIsChecked)
{
    // The statement runs in a child process, so the failing Shutdown does not end the test run.
    // The fatal message is sent to stderr, where the pattern is matched; its brackets are escaped
    // because it is a regular expression.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovLoadingBar::Shutdown();
        },
        "ovLoadingBar::Shutdown\\(\\) -- Startup/Shutdown mismatch");
}

TEST_F(ovLoadingBarTest, OffFinalMediaTheTimingsMemoryVersionAndSafeAreaFollowTheSettings)
{
    spTest::ConsoleDevice console;
    utDebugText text;
    shVersionManager versions;
    // A global setting that outlives the test, so its value is kept here and put back at the end.
    const bool savedFinalMedia = g_kswUseFinalMedia;
    struct Case
    {
        const char* name;
        bool finalMedia;
        bool safeArea;
        bool buildNumber;
    };
    for (const Case& c : {Case{"final media, nothing asked", true, false, false},
                          Case{"development, both asked", false, true, true}})
    {
        SCOPED_TRACE(c.name);
        g_kswUseFinalMedia = c.finalMedia;
        m_config.m_showSafeArea = c.safeArea;
        m_config.m_showBuildNumber = c.buildNumber;
        // Empties the call log and the text list, so that both hold only what the next Startup
        // produces.
        console.Take();
        console.m_text.clear();
        ovLoadingBar::Startup(ovLoadingBarSection_Title);
        // The last of the three start-up frames.
        const size_t frameStart = console.m_text.size() - (c.finalMedia ? 0 : 5) - (c.buildNumber ? 1 : 0);
        // In the development case the last frame has five debug lines and the build number, so the
        // slice starts six entries from the end.
        const std::vector<std::string> frame(console.m_text.begin() + static_cast<long>(frameStart),
                                             console.m_text.end());
        // Taken before Shutdown, whose own three frames would otherwise add to the line count.
        const std::vector<std::string> log = console.Take();
        ovLoadingBar::Shutdown();
        const auto lines2D =
            std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.rfind("RenderLine2D", 0) == 0; });
        if (c.finalMedia)
        {
            EXPECT_TRUE(frame.empty());
            EXPECT_EQ(lines2D, 0);
            EXPECT_NE(m_device.Pixel(320, 50), ovLoadingBar::c_colourGreenDark);
            continue;
        }
        ASSERT_EQ(frame.size(), 6u);
        // The timings, the panel, the timings again and the heap: red with the shortfall when nothing is
        // free, else white.
        EXPECT_EQ(frame[0].rfind("60,1 ffffff7f [ ", 0), 0u) << frame[0];
        EXPECT_EQ(frame[1].rfind("60,2 ffffff7f [ ", 0), 0u) << frame[1];
        EXPECT_EQ(frame[2], frame[0]);
        EXPECT_EQ(frame[3], frame[1]);
        // The free memory depends on the machine running the test, so either form is accepted, but
        // its colour has to agree with it.
        const bool nothingFree = frame[4].find("MB  (") != std::string::npos;
        EXPECT_EQ(frame[4].rfind(nothingFree ? "1,1 ffff0000 SYS FREE " : "1,1 ffffffff SYS FREE ", 0), 0u)
            << frame[4];
        // The same spot shows a white logo in the plain background, so green proves that the panel
        // is drawn over it.
        EXPECT_EQ(m_device.Pixel(320, 50), ovLoadingBar::c_colourGreenDark);
        EXPECT_NE(m_device.Pixel(320, 20), ovLoadingBar::c_colourGreenDark);
        EXPECT_EQ(frame[5], "10,28 ffffff7f V1782 (2.1.17.63)");
        // Each frame draws the two safe-area frames: eight lines, the first the green top edge.
        EXPECT_EQ(lines2D, 3 * 8);
        EXPECT_NE(std::find(log.begin(), log.end(), "RenderLine2D 16 30.016 624 30.016 ff00ff00"), log.end());
        // The second, blue frame is set further in at the sides: 40 from each edge of the 640
        // pixels, against 16 for the green one.
        EXPECT_NE(std::find(log.begin(), log.end(), "RenderLine2D 40 28 600 28 ff0000ff"), log.end());
    }
    g_kswUseFinalMedia = savedFinalMedia;
}
