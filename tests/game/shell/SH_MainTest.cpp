// The program as ./run starts it: the disc, the pad script of tools/ and the configuration menu, on
// the virtual clock so the script meets the same frames on any machine.

#include "platform/host/HOST_Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

class shMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orv-main-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_top = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_top, ignored);
    }

    // Runs the program with the pad source; returns its exit status and fills the trace.
    int RunProgram(const std::string& pad, std::string& trace)
    {
        const fs::path source = ORV_SOURCE_DIR;
        std::ostringstream command;
        command << "env ORV_CLOCK=virtual ORV_HEADLESS=1 ORV_WATCHDOG_S=300 ORV_HEAP_BYTES=134217728"
                << " ORV_DISC_DIR='" << (source / "disc").string() << "'"
                << " ORV_HOST_DIR='" << m_top.string() << "'"
                << " ORV_CARD_DIR='" << (m_top / "cards").string() << "'"
                << " ORV_PAD0='" << pad << "'"
                << " ORV_CAPTURE='" << (m_top / "capture").string() << ":10'"
                << " ORV_TRACE='" << (m_top / "trace.txt").string() << "'"
                << " '" << ORV_PROGRAM << "' >'" << (m_top / "output.txt").string() << "' 2>&1";
        const int status = std::system(command.str().c_str());
        std::ifstream in(m_top / "trace.txt");
        std::stringstream text;
        text << in.rdbuf();
        std::ifstream output(m_top / "output.txt");
        text << output.rdbuf();
        trace = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<fs::path> Captures() const
    {
        std::vector<fs::path> frames;
        if (fs::is_directory(m_top / "capture"))
            for (const auto& entry : fs::directory_iterator(m_top / "capture"))
                frames.push_back(entry.path());
        std::sort(frames.begin(), frames.end());
        return frames;
    }

    fs::path m_top;
};

} // namespace

TEST_F(shMainTest, TheRunScriptPicksTheSecondSectionAndTheMenuFramesAreCapturedCleared)
{
    std::string trace;
    const std::string script = "script:" + (fs::path(ORV_SOURCE_DIR) / "tools/run.pad").string();
    ASSERT_EQ(RunProgram(script, trace), 0) << trace;
    EXPECT_NE(trace.find("page \"orv.ini\", section \"Developer\""), std::string::npos) << trace;
    EXPECT_NE(trace.find("main() -- platform shut down"), std::string::npos) << trace;

    // The menu ran past the script's last event at refresh 200: every tenth displayed frame is written.
    const std::vector<fs::path> frames = Captures();
    ASSERT_GE(frames.size(), 15u);
    EXPECT_EQ(frames.front().filename(), "frame000010.png");
    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(host::ReadPng(frames.back().c_str(), pixels.data(), pixels.size(), width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 448);
    // Cleared to the device's dark grey out to the edges, where the menu prints nothing.
    const uint32_t grey = 0xFF383838u;
    EXPECT_EQ(pixels[0], grey);
    EXPECT_EQ(pixels[static_cast<size_t>((height - 2) * width + width / 2)], grey);
    EXPECT_EQ(pixels[static_cast<size_t>((height - 2) * width + width - 1)], grey);
}
