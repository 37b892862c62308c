#include "platform/host/HOST_Settings.h"

#include "platform/lib/CD_Drive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Runs with a temporary folder and restores the variables it sets and the settings of the run.
class hostSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orv-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_top = pattern;
        m_saved = hostSettings::Current();
    }

    void TearDown() override
    {
        for (const char* name : c_variables)
            unsetenv(name);
        hostSettings::Set(m_saved);
        fs::remove_all(m_top);
    }

    static constexpr const char* c_variables[] = {"ORV_DISC_DIR", "ORV_HOST_DIR", "ORV_PAD0", "ORV_TRACE"};

    fs::path m_top;
    hostSettings m_saved;
};

TEST_F(hostSettingsTest, GsThreadsDefaultToTheCoresAtMostEightAndTakeOneToSixtyFour)
{
    const uint32_t cores = static_cast<uint32_t>(std::clamp<long>(sysconf(_SC_NPROCESSORS_ONLN), 1, 8));
    struct Case
    {
        const char* value; // null: unset
        uint32_t threads;
    };
    const Case cases[] = {
        {nullptr, cores}, {"1", 1},      {"3", 3},        {"64", 64},
        {"0", cores},     {"65", cores}, {"four", cores}, {"", cores},
    };
    for (const Case& c : cases)
    {
        if (c.value == nullptr)
            unsetenv("ORV_GS_THREADS");
        else
            setenv("ORV_GS_THREADS", c.value, 1);
        EXPECT_EQ(hostSettings::FromEnvironment().gsThreads, c.threads)
            << (c.value != nullptr ? c.value : "unset");
    }
    unsetenv("ORV_GS_THREADS");
}

TEST_F(hostSettingsTest, GsSse2OnlyTakesZeroOrOne)
{
    struct Case
    {
        const char* value; // null: unset
        bool sse2Only;
    };
    const Case cases[] = {{nullptr, false}, {"0", false},   {"1", true},
                          {"2", false},     {"yes", false}, {"", false}};
    for (const Case& c : cases)
    {
        if (c.value == nullptr)
            unsetenv("ORV_GS_SSE2");
        else
            setenv("ORV_GS_SSE2", c.value, 1);
        EXPECT_EQ(hostSettings::FromEnvironment().gsSse2Only, c.sse2Only)
            << (c.value != nullptr ? c.value : "unset");
    }
    unsetenv("ORV_GS_SSE2");
}

TEST_F(hostSettingsTest, GsRecordTakesAFileAndOptionallyTheFirstBlankAndTheFrames)
{
    struct Case
    {
        const char* value;
        const char* file;
        uint64_t from;
        uint32_t frames;
    };
    const Case cases[] = {
        {"menu.gsrec", "menu.gsrec", 0, 1},
        {"menu.gsrec:100", "menu.gsrec", 100, 1},
        {"menu.gsrec:100:3", "menu.gsrec", 100, 3},
        {"a:b/menu:7:2", "a:b/menu", 7, 2},
        {"dir:x/menu.gsrec", "dir:x/menu.gsrec", 0, 1},
        {"menu.gsrec:100:0", "", 0, 1}, // no frames: refused
        {"", "", 0, 1},
    };
    for (const Case& c : cases)
    {
        setenv("ORV_GS_RECORD", c.value, 1);
        const hostSettings s = hostSettings::FromEnvironment();
        EXPECT_STREQ(s.gsRecord, c.file) << c.value;
        EXPECT_EQ(s.gsRecordFrom, c.from) << c.value;
        EXPECT_EQ(s.gsRecordFrames, c.frames) << c.value;
    }
    unsetenv("ORV_GS_RECORD");
}

TEST_F(hostSettingsTest, ADiscFolderThatIsMissingOrAFileMeansNoDisc)
{
    fs::create_directories(m_top / "disc");
    std::ofstream(m_top / "file") << "x";
    const struct
    {
        const char* what;
        fs::path path;
        bool disc;
        const char* message;
    } cases[] = {
        {"folder", m_top / "disc", true, ""},
        {"missing", m_top / "missing", false, "does not exist; no disc"},
        {"file", m_top / "file", false, "is not a folder; no disc"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        setenv("ORV_DISC_DIR", c.path.c_str(), 1);
        testing::internal::CaptureStderr();
        const hostSettings settings = hostSettings::FromEnvironment();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.hasDisc, c.disc);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        hostSettings::Set(settings);
        EXPECT_EQ(sceCdGetDiskType(), c.disc ? cdDrive::c_dvd : cdDrive::c_noDisc);
    }
}

TEST_F(hostSettingsTest, PathsLongerThanTheBufferAreRefusedWithAMessage)
{
    const std::string tooLong(hostSettings::c_pathBytes, 'a');
    const std::string longest(hostSettings::c_pathBytes - 1, 'b');
    for (const char* name : c_variables)
        setenv(name, tooLong.c_str(), 1);
    testing::internal::CaptureStderr();
    hostSettings settings = hostSettings::FromEnvironment();
    const std::string printed = testing::internal::GetCapturedStderr();
    for (const char* name : c_variables)
        EXPECT_NE(printed.find(std::string("host: ignoring ") + name + ": longer than 1023 bytes"),
                  std::string::npos)
            << name;
    EXPECT_FALSE(settings.hasDisc);
    EXPECT_NE(std::string(settings.hostDir), tooLong.substr(0, hostSettings::c_pathBytes - 1));
    EXPECT_STREQ(settings.pad[0], "none");
    EXPECT_EQ(settings.trace, hostTraceTarget::Stdout);

    // One byte less fits.
    setenv("ORV_PAD0", longest.c_str(), 1);
    setenv("ORV_TRACE", longest.c_str(), 1);
    testing::internal::CaptureStderr();
    settings = hostSettings::FromEnvironment();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(settings.pad[0]), longest);
    EXPECT_EQ(settings.trace, hostTraceTarget::File);
    EXPECT_EQ(std::string(settings.traceFile), longest);
}

} // namespace
