/*
 * Sets ORV_ environment variables, reads the settings from them and compares the fields and the
 * messages printed. The fixture keeps the run's settings and puts them back, because one test
 * makes its own settings current to see how the disc drive reacts. Most tests walk a table of
 * values, and a value that is refused is expected to leave the default in place, not a clamped or
 * shortened one. The environment, the core affinity and the current settings belong to the whole
 * process, so each test has to put back what it changes.
 */
#include "platform/host/HOST_Settings.h"

#include "platform/lib/CD_Drive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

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
        // Covers only the variables listed in c_variables. A test that sets another one, such as
        // ORV_CAPTURE or ORV_GS_THREADS, unsets it itself.
        for (const char* name : c_variables)
            unsetenv(name);
        hostSettings::Set(m_saved);
        fs::remove_all(m_top);
    }

    // The settings from the environment, and what reading them printed.
    static hostSettings Read(std::string& printed)
    {
        // gtest allows one capture of standard error at a time, so Read must not be called while
        // another capture is running.
        testing::internal::CaptureStderr();
        const hostSettings settings = hostSettings::FromEnvironment();
        printed = testing::internal::GetCapturedStderr();
        return settings;
    }

    // The same with the variable set to the value first.
    static hostSettings Read(const char* name, const char* value, std::string& printed)
    {
        // Replaces an earlier value and leaves the new one set after the call, so later readings
        // see it until the caller unsets it.
        setenv(name, value, 1);
        return Read(printed);
    }

    // Besides the clean-up, the test of overlong paths runs over this list: each name added here
    // must also refuse 1024 characters with the "longer than 1023 bytes" message.
    static constexpr const char* c_variables[] = {"ORV_DISC_DIR", "ORV_HOST_DIR", "ORV_CARD_DIR", "ORV_PAD0",
                                                  "ORV_TRACE"};

    fs::path m_top;
    hostSettings m_saved;
};

TEST_F(hostSettingsTest, GsThreadsDefaultToTheCoresAtMostEightAndTakeOneToSixtyFour)
{
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
    // The default counts the cores this process may use, not those of the machine: with 12
    // allowed, 8 threads are expected, with 4 allowed, 4.
    const uint32_t cores = static_cast<uint32_t>(std::min(CPU_COUNT(&saved), 8));
    struct Case
    {
        const char* value; // null: unset
        uint32_t threads;
    };
    // Out of range means the default, not the nearest limit: "65" gives the core count, not 64.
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

// A process held to a few of the machine's cores (taskset, a container's share) draws on that many
// threads by default: more would only spin on the cores the others need.
TEST_F(hostSettingsTest, GsThreadsDefaultToTheCoresTheProcessMayRunOn)
{
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
    // The first one and the first two of the cores the process has.
    std::vector<int> allowed;
    // Core numbers need not start at 0 or be adjacent, so the first two set bits are looked up.
    // With a single allowed core the list has one entry.
    for (int cpu = 0; cpu < CPU_SETSIZE && allowed.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &saved))
            allowed.push_back(cpu);
    struct Case
    {
        size_t cores;      // of the allowed ones, from the first
        const char* value; // ORV_GS_THREADS; null: unset
        uint32_t threads;
    };
    // A valid number wins over the affinity, so one core with "4" still gives 4 threads. "0" is
    // out of range and falls back to the two cores held.
    const Case cases[] = {{1, nullptr, 1}, {2, nullptr, 2}, {1, "4", 4}, {2, "0", 2}};
    for (const Case& c : cases)
    {
        // Cases that need two cores are left out where the process has just one.
        if (c.cores > allowed.size())
            continue;
        cpu_set_t held;
        CPU_ZERO(&held);
        for (size_t i = 0; i < c.cores; ++i)
            CPU_SET(allowed[i], &held);
        // Process id 0 means the calling thread, which is also the one that reads the settings
        // below.
        ASSERT_EQ(sched_setaffinity(0, sizeof(held), &held), 0);
        if (c.value == nullptr)
            unsetenv("ORV_GS_THREADS");
        else
            setenv("ORV_GS_THREADS", c.value, 1);
        std::string printed;
        const uint32_t threads = Read(printed).gsThreads;
        // Put back before the result is judged, so that the next case and later tests run with all
        // their cores again.
        ASSERT_EQ(sched_setaffinity(0, sizeof(saved), &saved), 0);
        EXPECT_EQ(threads, c.threads) << c.cores << " cores, " << (c.value != nullptr ? c.value : "unset");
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
    // Only "1" turns the option on; "2" and "yes" are no truth values here and leave it off.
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
    // Numbers are taken from the end. In "a:b/menu:7:2" the 7 and the 2 are numbers and "b/menu"
    // is not, so the file keeps its colon. In "dir:x/menu.gsrec" no number follows the colon, so
    // the whole value is the file. A frame count of 0 drops the entire request, including its
    // first blank of 100.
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
        std::string printed;
        const hostSettings settings = Read(printed);
        EXPECT_EQ(settings.hasDisc, c.disc);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        // The disk type follows the current settings, not the ones just read, so they have to be
        // made current first.
        hostSettings::Set(settings);
        EXPECT_EQ(sceCdGetDiskType(), c.disc ? cdDrive::c_dvd : cdDrive::c_noDisc);
    }
}

TEST_F(hostSettingsTest, PathsLongerThanTheBufferAreRefusedWithAMessage)
{
    // The buffer size counts the terminating zero. 1023 characters are therefore the longest value
    // that fits, and this one is a single character over.
    const std::string tooLong(hostSettings::c_pathBytes, 'a');
    const std::string longest(hostSettings::c_pathBytes - 1, 'b');
    for (const char* name : c_variables)
        setenv(name, tooLong.c_str(), 1);
    std::string printed;
    hostSettings settings = Read(printed);
    for (const char* name : c_variables)
        EXPECT_NE(printed.find(std::string("host: ignoring ") + name + ": longer than 1023 bytes"),
                  std::string::npos)
            << name;
    EXPECT_FALSE(settings.hasDisc);
    // The host folder must not be the first 1023 characters of the value: cutting it to fit would
    // name a different folder.
    EXPECT_NE(std::string(settings.hostDir), tooLong.substr(0, hostSettings::c_pathBytes - 1));
    EXPECT_STREQ(settings.pad[0], "none");
    EXPECT_EQ(settings.trace, hostTraceTarget::Stdout);

    // One byte less fits.
    setenv("ORV_PAD0", longest.c_str(), 1);
    // A plain name in ORV_TRACE selects the file target and is itself the file's name.
    setenv("ORV_TRACE", longest.c_str(), 1);
    // The other variables still hold the overlong value, so this reading prints messages again;
    // only the two that fit are checked.
    settings = Read(printed);
    EXPECT_EQ(std::string(settings.pad[0]), longest);
    EXPECT_EQ(settings.trace, hostTraceTarget::File);
    EXPECT_EQ(std::string(settings.traceFile), longest);
}

TEST_F(hostSettingsTest, NumbersAreDigitsOnlyInRangeAndABadOneIsReportedAndIgnored)
{
    struct Case
    {
        const char* value;
        uint32_t frames; // 0: the default, no limit
        bool reported;
    };
    // The long values catch wrapping. 4294967296 is 2^32 and would become 0 in 32 bits;
    // 18446744073709551617 is 2^64 + 1 and would become 1 in 64 bits, as would
    // -18446744073709551615 if its sign were accepted. Leading zeros are allowed and do not mean
    // octal, so "007" is 7.
    const Case cases[] = {
        {"12", 12, false},
        {"0", 0, false},
        {"4294967295", 4294967295u, false},
        {"007", 7, false},
        {" 12", 0, true},
        {"12 ", 0, true},
        {"+12", 0, true},
        {"-1", 0, true},
        {"-18446744073709551615", 0, true},
        {"4294967296", 0, true},
        {"18446744073709551617", 0, true},
        {"99999999999999999999999", 0, true},
        {"1e3", 0, true},
        {"0x10", 0, true},
        {"", 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        std::string printed;
        const hostSettings settings = Read("ORV_MAX_FRAMES", c.value, printed);
        EXPECT_EQ(settings.maxFrames, c.frames);
        const std::string message = std::string("host: ignoring ORV_MAX_FRAMES=\"") + c.value +
                                    "\": not a number from 0 to 4294967295";
        // A refused value and a valid "0" both give 0 frames, so only the message tells them
        // apart; it must appear for the one and not for the other.
        EXPECT_EQ(printed.find(message) != std::string::npos, c.reported) << printed;
    }
    unsetenv("ORV_MAX_FRAMES");

    // The same rule for the other numbers, each with its own range.
    const struct
    {
        const char* name;
        const char* value;
        const char* message;
    } others[] = {
        {"ORV_WATCHDOG_S", "-5", "not a number from 0 to 4294967295"},
        {"ORV_HEAP_BYTES", " 134217728", "not a number from 1048576 to 1073741824"},
        {"ORV_HEAP_BYTES", "1048575", "not a number from 1048576 to 1073741824"},
        {"ORV_GS_THREADS", "+2", "not a number from 1 to 64"},
        {"ORV_GS_SSE2", "01x", "not a number from 0 to 1"},
    };
    for (const auto& c : others)
    {
        SCOPED_TRACE(c.name);
        std::string printed;
        const hostSettings settings = Read(c.name, c.value, printed);
        // Has to go before the next reading, which supplies the defaults to compare with.
        unsetenv(c.name);
        const hostSettings defaults = hostSettings::FromEnvironment();
        EXPECT_NE(printed.find(std::string(c.name) + "=\"" + c.value + "\": " + c.message), std::string::npos)
            << printed;
        // The four fields are compared whichever variable was bad, so a refused value may not
        // disturb a neighbouring setting either.
        EXPECT_EQ(settings.watchdogSeconds, defaults.watchdogSeconds);
        EXPECT_EQ(settings.heapBytes, defaults.heapBytes);
        EXPECT_EQ(settings.gsThreads, defaults.gsThreads);
        EXPECT_EQ(settings.gsSse2Only, defaults.gsSse2Only);
    }
}

TEST_F(hostSettingsTest, CaptureTakesAFolderAndACountOfOneOrMoreAfterItsLastColon)
{
    struct Case
    {
        const char* value;
        bool capture;
        const char* folder;
        uint32_t every;
    };
    // What follows the last colon must be a count, so "a:b" is refused and not taken as a folder
    // with a colon in its name; ORV_GS_RECORD differs in this. "a:b:4294967295" works because only
    // its last part is read as the count, at the largest 32-bit value.
    const Case cases[] = {
        {"frames", true, "frames", 1},
        {"frames:5", true, "frames", 5},
        {"a:b:4294967295", true, "a:b", 4294967295u},
        {"frames:0", false, "", 1},
        {"frames:-1", false, "", 1},
        {"frames:", false, "", 1},
        {"frames:huge", false, "", 1},
        {"frames: 5", false, "", 1},
        {"frames:4294967296", false, "", 1},
        {":5", false, "", 1},
        {"a:b", false, "", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        std::string printed;
        const hostSettings settings = Read("ORV_CAPTURE", c.value, printed);
        EXPECT_EQ(settings.hasCapture, c.capture);
        EXPECT_STREQ(settings.captureDir, c.folder);
        EXPECT_EQ(settings.captureEvery, c.every);
        // The message and the capture exclude each other: exactly the refused values are reported.
        EXPECT_EQ(printed.find(std::string("host: ignoring ORV_CAPTURE=\"") + c.value +
                               "\": not DIR or DIR:EVERY") != std::string::npos,
                  !c.capture)
            << printed;
    }
    unsetenv("ORV_CAPTURE");
}

TEST_F(hostSettingsTest, HostAndCardFoldersMustBeFoldersAndAnyBadOneGivesTheDefault)
{
    fs::create_directories(m_top / "host");
    fs::create_directories(m_top / "cards");
    std::ofstream(m_top / "file") << "x";
    // The working folder is the expected default for the host folder.
    char cwd[hostSettings::c_pathBytes];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    const char* home = std::getenv("HOME");
    // Copied into a string at once, as the pointer from getenv may no longer be valid after the
    // setenv calls below.
    const std::string savedHome = home != nullptr ? home : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = xdg != nullptr ? xdg : "";
    // Places the default card folder inside the temporary tree, so the expected path does not
    // depend on the user's own data folder.
    setenv("XDG_DATA_HOME", (m_top / "data").c_str(), 1);
    const std::string cardDefault = (m_top / "data/orv/cards").string();
    const std::string tooLong(hostSettings::c_pathBytes, 'a');

    // The two folders differ when they are missing: a missing host folder is reported and replaced
    // by the working folder, while a missing card folder is kept without a message. An existing
    // file is refused for both.
    const struct
    {
        const char* what;
        std::string host;
        std::string cards;
        std::string hostDir;
        std::string cardDir;
        std::vector<std::string> messages;
    } cases[] = {
        {"folders",
         (m_top / "host").string(),
         (m_top / "cards").string(),
         (m_top / "host").string(),
         (m_top / "cards").string(),
         {}},
        // A card folder not made yet is made when a card is first written.
        {"missing",
         (m_top / "missing").string(),
         (m_top / "new").string(),
         cwd,
         (m_top / "new").string(),
         {"host: ignoring ORV_HOST_DIR=\"" + (m_top / "missing").string() + "\": does not exist"}},
        {"files",
         (m_top / "file").string(),
         (m_top / "file").string(),
         cwd,
         cardDefault,
         {"host: ignoring ORV_HOST_DIR=\"" + (m_top / "file").string() + "\": not a folder",
          "host: ignoring ORV_CARD_DIR=\"" + (m_top / "file").string() + "\": not a folder"}},
        {"too long",
         tooLong,
         tooLong,
         cwd,
         cardDefault,
         {"host: ignoring ORV_HOST_DIR: longer than 1023 bytes",
          "host: ignoring ORV_CARD_DIR: longer than 1023 bytes"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        setenv("ORV_HOST_DIR", c.host.c_str(), 1);
        // Both variables are set in each case, so nothing carries over from the case before.
        setenv("ORV_CARD_DIR", c.cards.c_str(), 1);
        std::string printed;
        const hostSettings settings = Read(printed);
        EXPECT_EQ(settings.hostDir, c.hostDir);
        EXPECT_EQ(settings.cardDir, c.cardDir);
        for (const std::string& message : c.messages)
            EXPECT_NE(printed.find(message), std::string::npos) << printed;
        if (c.messages.empty())
        {
            EXPECT_EQ(printed, "");
        }
    }

    // Without a data folder (or with a relative one) the default lies under the home folder; a
    // home too long for it leaves "cards".
    unsetenv("ORV_HOST_DIR");
    unsetenv("ORV_CARD_DIR");
    // A relative data folder is passed over and the path is built from HOME, as
    // .local/share/orv/cards below it.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", m_top.c_str(), 1);
    EXPECT_EQ(std::string(hostSettings::FromEnvironment().cardDir),
              (m_top / ".local/share/orv/cards").string());
    unsetenv("XDG_DATA_HOME");
    // HOME alone already fills more than the path buffer, so no default below it can fit, and the
    // relative name "cards" remains.
    setenv("HOME", tooLong.c_str(), 1);
    EXPECT_STREQ(hostSettings::FromEnvironment().cardDir, "cards");

    if (savedHome.empty())
        unsetenv("HOME");
    else
        setenv("HOME", savedHome.c_str(), 1);
    if (savedXdg.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

TEST_F(hostSettingsTest, HeadlessTakesZeroOrOne)
{
    const struct
    {
        const char* value;
        bool headless;
        bool reported;
    } cases[] = {
        {"0", false, false}, {"1", true, false}, {"no", true, true}, {" 0", true, true}, {"", true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        std::string printed;
        EXPECT_EQ(Read("ORV_HEADLESS", c.value, printed).headless, c.headless);
        EXPECT_EQ(printed.find("host: ignoring ORV_HEADLESS") != std::string::npos, c.reported) << printed;
    }
    unsetenv("ORV_HEADLESS");
}

} // namespace

TEST_F(hostSettingsTest, HostLinkIsNoneLoopbackOrALocalPort)
{
    struct Case
    {
        const char* value; // null: unset
        hostLinkKind kind;
        uint16_t port;
        bool reported;
    };
    // A bare number selects TCP and is the port, from 1 to 65535; the word "tcp" names no port and
    // is refused. Refused values give the same kind and port as "none", so the reported column
    // tells them apart.
    const Case cases[] = {
        {nullptr, hostLinkKind::None, 0, false},        {"none", hostLinkKind::None, 0, false},
        {"loopback", hostLinkKind::Loopback, 0, false}, {"7000", hostLinkKind::Tcp, 7000, false},
        {"65535", hostLinkKind::Tcp, 65535, false},     {"0", hostLinkKind::None, 0, true},
        {"65536", hostLinkKind::None, 0, true},         {"+80", hostLinkKind::None, 0, true},
        {"tcp", hostLinkKind::None, 0, true},
    };
    for (const Case& c : cases)
    {
        std::string printed;
        // Clears a value the test program may have inherited, so that this case sees the variable
        // unset.
        if (c.value == nullptr)
            unsetenv("ORV_HOST_LINK");
        hostSettings s = c.value == nullptr ? Read(printed) : Read("ORV_HOST_LINK", c.value, printed);
        const char* name = c.value != nullptr ? c.value : "unset";
        EXPECT_EQ(s.hostLink, c.kind) << name;
        EXPECT_EQ(s.hostLinkPort, c.port) << name;
        // Looks only for the variable's name, so the accepted values must not cause a message that
        // mentions it at all.
        EXPECT_EQ(printed.find("ORV_HOST_LINK") != std::string::npos, c.reported) << name << printed;
    }
    unsetenv("ORV_HOST_LINK");
}
