/*
 * Checks in child processes that a fatal report or a crash still gets out. Each helper copies the
 * current settings, aims the trace at a given file, stores the copy and clears the debug hook
 * before it writes. The parent judges the child by its exit status and standard error, and after
 * the crash it also reads the trace file the child left behind.
 */
#include "platform/host/HOST_Debug.h"

#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{

// Writes a report to the trace file and exits 1, as a fatal error does; runs in a child process.
void ReportTo(const char* traceFile)
{
    hostSettings settings = hostSettings::Current();
    settings.trace = hostTraceTarget::File;
    std::snprintf(settings.traceFile, sizeof(settings.traceFile), "%s", traceFile);
    hostSettings::Set(settings);
    host::SetDebugHook(nullptr, nullptr);
    host::DebugWrite("FATAL ERROR\n");
    host::DebugWrite("the report\n");
    host::ExitProgram(1);
}

} // namespace

TEST(hostDebugTest, AReportWhoseOutputFailsEndsOnStandardErrorWithTheStatusKept)
{
    // /dev/full can be opened but fails writes with ENOSPC, so the trouble shows only once text is
    // written out. Both pieces must still follow the notice, so text written before the failure
    // was noticed may not be lost.
    EXPECT_EXIT(ReportTo("/dev/full"), testing::ExitedWithCode(1),
                "debug output cannot be written \\(No space left on device\\); debug output goes to standard "
                "error\nFATAL ERROR\nthe report\n$");
}

TEST(hostDebugTest, ATraceFileThatCannotBeOpenedIsNamedAndStandardErrorTakesTheOutput)
{
    char pattern[] = "/tmp/orv-debug-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path top = pattern;
    const struct
    {
        fs::path path;
        const char* reason;
    } cases[] = {
        {top, "Is a directory"},
        {top / "missing" / "trace.txt", "No such file or directory"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The path goes into the regular expression unescaped. That works because mkdtemp fills in
        // only letters and digits, and the dot of "trace.txt" matches itself.
        EXPECT_EXIT(ReportTo(c.path.c_str()), testing::ExitedWithCode(1),
                    "host: cannot open ORV_TRACE \"" + c.path.string() + "\" \\(" + c.reason +
                        "\\); debug output goes to standard error\nFATAL ERROR\nthe report\n$");
    }
    fs::remove_all(top);
}

namespace
{

// A bad memory access while the program names what it does; runs in a child process.
[[noreturn]] void CrashWhileLoading(const char* traceFile)
{
    hostSettings settings = hostSettings::Current();
    settings.trace = hostTraceTarget::File;
    std::snprintf(settings.traceFile, sizeof(settings.traceFile), "%s", traceFile);
    hostSettings::Set(settings);
    host::SetDebugHook(nullptr, nullptr);
    host::DebugWrite("before the crash\n");
    host::SetWatchdogActivity("the level's loading");
    host::ReportFatalSignals();
    std::raise(SIGSEGV);
    // Reached only if the raised signal did not end the process. The child then dies of SIGABRT,
    // which fails the check for SIGSEGV.
    std::abort();
}

} // namespace

TEST(hostDebugTest,
     ACrashIsNamedWithItsActivityAndStackOnStandardErrorAndInTheTraceFileAndStillKillsTheProgram)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reports crashes itself";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer reports crashes itself";
#endif
#endif
    char pattern[] = "/tmp/orv-debug-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path trace = fs::path(pattern) / "trace.txt";
    // Any number of lines may stand between the signal line and a stack line that names
    // platform_tests and holds an address.
    EXPECT_EXIT(CrashWhileLoading(trace.c_str()), testing::KilledBySignal(SIGSEGV),
                "HOST FATAL SIGNAL: SIGSEGV \\(bad memory access\\) while in the level's "
                "loading\n(.*\n)*.*platform_tests.*\\[0x");
    std::FILE* file = std::fopen(trace.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char text[4096] = {};
    const size_t length = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    const std::string written(text, length);
    // rfind with position 0 can match only at the start, so this is a prefix test; the stack that
    // follows may vary.
    EXPECT_EQ(
        written.rfind("before the crash\nHOST FATAL SIGNAL: SIGSEGV (bad memory access) while in the level's "
                      "loading\n",
                      0),
        0u)
        << written;
    fs::remove_all(pattern);
}
