/*
 * Checks the fatal error screen: how a message is split into rows, what it does without a device,
 * without fonts or without a window, and that a fatal error in a running device ends the process
 * with status 1. Row tests swap in a recording console text before the device starts and read it
 * through g_text. The others look at pixels, either on the display or in PNG frames captured by a
 * child process.
 */
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "render/device/SP_ConsoleText.h"

#include "support/KSW_Fatal.h"

#include "platform/host/HOST_Image.h"
#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// A console text that records what it is asked to print.
class RecordingText : public spxConsoleText
{
public:
    void SetColor(uint32_t packedColour) override { m_colours.push_back(packedColour); }
    void Print(int column, int row, const char* format, ...) override
    {
        char text[128];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof(text), format, arguments);
        va_end(arguments);
        m_lines.push_back(std::to_string(column) + ":" + std::to_string(row) + ":" + text);
    }
    void PrintAtPixel(int, int, const char*, ...) override {}
    void GetFontInfo(int32_t& glyphWidth, int32_t& glyphHeight) override { glyphWidth = glyphHeight = 8; }

    std::vector<uint32_t> m_colours;
    std::vector<std::string> m_lines;
};

// Points at the recorder made by the latest device start. Tests set it back to null after
// StopDevice, so it does not outlast the device it was made for.
RecordingText* g_text = nullptr;

class spPS2FatalScreenTest : public spTest::PS2DrawingFixture
{
protected:
    void UseRecordingText()
    {
        // Starts from the services SetUp installed and replaces one entry, so textures and render
        // schemes keep working. Call it before StartWithFormat, since the device makes its console
        // text from the services in place.
        spPS2DeviceServices services = spRenderDevice_PlayStation2::GetServices();
        services.createConsoleText = [](spRenderDevice_PlayStation2&, bool) -> spRenderDeviceExtension*
        {
            g_text = new RecordingText;
            return g_text;
        };
        spRenderDevice_PlayStation2::SetServices(services);
    }
};

} // namespace

TEST_F(spPS2FatalScreenTest, TheMessageIsCutIntoRowsFromRowTwo)
{
    UseRecordingText();
    StartWithFormat(4);
    struct Case
    {
        const char* message;
        std::vector<std::string> rows;
    };
    const std::string fifty(50, 'x');
    const std::string longMessage = fifty + "0123456789";
    // Rows start at column 1, row 2 and hold up to 50 characters, so the 60-character message
    // breaks after the last 'x'. A newline also ends a row and stays in the printed text.
    const Case cases[] = {
        {"abc", {"1:2:abc"}},
        {"abc\ndef", {"1:2:abc\n", "1:3:def"}},
        {longMessage.c_str(), {"1:2:" + fifty, "1:3:0123456789"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // One device serves all the cases, so what the previous message recorded has to go before
        // counting.
        g_text->m_lines.clear();
        g_text->m_colours.clear();
        // A headless run draws its frames and comes back.
        spPS2_RenderFatalErrorScreen(c.message);
        const size_t frames = c_ps2FatalScreenHeadlessFrames;
        // The whole message is printed again in every frame, with one colour set per frame. The
        // first c.rows.size() lines are therefore the first frame's.
        ASSERT_EQ(g_text->m_lines.size(), frames * c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(g_text->m_lines[i], c.rows[i]);
        // Red for the first 64 frames.
        ASSERT_EQ(g_text->m_colours.size(), frames);
        EXPECT_EQ(g_text->m_colours[0], 0xFFFF0000u);
        EXPECT_EQ(g_ps2ScreenBackgroundColor, 0xFF000000u);
    }
    StopDevice();
    g_text = nullptr;
}

TEST_F(spPS2FatalScreenTest, WithoutADeviceTheScreenReturnsAtOnce)
{
    // Nothing is drawn and no frame passes: the display refreshes and the list stay where they were.
    const uint8_t* list = spPS2_GetCurrentVU1Task();
    const uint32_t frames = g_newFrameCount;
    spPS2_RenderFatalErrorScreen("nothing runs");
    EXPECT_EQ(spPS2_GetCurrentVU1Task(), list);
    EXPECT_EQ(g_newFrameCount, frames);
    StartWithFormat(4);
    StopDevice();
    // Both values are taken again, since running a device in between may have moved them. This
    // half covers a device that has been stopped, the first half one that was never started.
    list = spPS2_GetCurrentVU1Task();
    const uint32_t stopped = g_newFrameCount;
    spPS2_RenderFatalErrorScreen("nothing runs");
    EXPECT_EQ(spPS2_GetCurrentVU1Task(), list);
    EXPECT_EQ(g_newFrameCount, stopped);
}

TEST_F(spPS2FatalScreenTest, WithoutFontsTheRowsShowAsColouredCells)
{
    StartWithFormat(4);
    // The screen is called with a frame already open, as when an error strikes in the middle of
    // drawing.
    m_device->BeginFrame();
    spPS2_RenderFatalErrorScreen("ab c\nd");
    auto picture = Displayed();
    const uint32_t red = Drawn(0xFFFF0000u);
    const uint32_t black = 0xFF000000u;
    // Cells of 8 pixels from column 1 and row 2: "ab c" on row 2, "d" on row 3, spaces left out.
    EXPECT_EQ(picture->At(8 + 3, 16 + 3), red);
    EXPECT_EQ(picture->At(16 + 3, 16 + 3), red);
    // The space is the third character, in column 3 at x 24, and stays black; the 'c' after it
    // still keeps its own column at x 32. The offset of 3 samples inside a cell, away from its
    // edges.
    EXPECT_EQ(picture->At(24 + 3, 16 + 3), black);
    EXPECT_EQ(picture->At(32 + 3, 16 + 3), red);
    EXPECT_EQ(picture->At(8 + 3, 24 + 3), red);
    EXPECT_EQ(picture->At(16 + 3, 24 + 3), black);
    EXPECT_EQ(picture->At(3, 3), black);
    EXPECT_EQ(picture->At(320, 200), black);
    StopDevice();
}

TEST_F(spPS2FatalScreenTest, AFatalErrorInARunningDeviceShowsTheScreenAndEndsWithStatusOne)
{
    // The drawing threads of the graphics model do not survive a fork: the child starts afresh, in
    // the same base folder as this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path capture =
        std::filesystem::path(std::getenv(c_baseVariable)) / "fatal-capture";
    // The statement runs only in the child, so its settings and device never exist in this
    // process. What comes back is the exit status, the stderr text matched against "the reactor",
    // and the captured files.
    EXPECT_EXIT(
        {
            hrTest::FatalToStderr();
            hostSettings settings = hostSettings::Current();
            settings.hasCapture = true;
            settings.captureEvery = 1;
            std::snprintf(settings.captureDir, sizeof(settings.captureDir), "%s", capture.c_str());
            hostSettings::Set(settings);
            spPS2InstallFatalErrorScreen();
            StartWithFormat(4);
            m_device->BeginFrame();
            KSW_FATAL("the reactor\nhas gone");
        },
        testing::ExitedWithCode(1), "the reactor");
    // The last frame captured shows the screen: cells on rows 2 and 3 on black.
    std::vector<std::filesystem::path> frames;
    for (const auto& entry : std::filesystem::directory_iterator(capture))
        frames.push_back(entry.path());
    ASSERT_FALSE(frames.empty());
    // A directory is listed in no particular order. Sorting by name puts the latest capture at the
    // back, provided the names rise with the frames.
    std::sort(frames.begin(), frames.end());
    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(host::ReadPng(frames.back().c_str(), pixels.data(), pixels.size(), width, height));
    ASSERT_EQ(width, 640);
    const uint32_t red = Drawn(0xFFFF0000u);
    EXPECT_EQ(pixels[(16 + 3) * width + 8 + 3], red);
    EXPECT_EQ(pixels[(24 + 3) * width + 8 + 3], red);
    // "the reactor" has 11 characters and fills columns 1 to 11, so column 13 lies past its end
    // and must be black.
    EXPECT_EQ(pixels[(16 + 3) * width + 8 * 13 + 3], 0xFF000000u);
    EXPECT_EQ(pixels[200 * width + 320], 0xFF000000u);
    spSetFatalErrorScreenFunction(nullptr);
    kswDisplayFatalErrorSetCallback(nullptr);
}

TEST_F(spPS2FatalScreenTest, WithNoWindowTheScreenEndsAlsoWhenNotHeadless)
{
    hostSettings settings = hostSettings::Current();
    const hostSettings saved = settings;
    settings.headless = false;
    hostSettings::Set(settings);
    UseRecordingText();
    StartWithFormat(4);
    // Headless is off here, yet the call must still return. The colour count shows that it stops
    // after the same number of frames as a headless run.
    spPS2_RenderFatalErrorScreen("no window");
    EXPECT_EQ(g_text->m_colours.size(), static_cast<size_t>(c_ps2FatalScreenHeadlessFrames));
    StopDevice();
    g_text = nullptr;
    hostSettings::Set(saved);
}
