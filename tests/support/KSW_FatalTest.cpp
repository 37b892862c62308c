/*
 * Checks the fatal-error report and the trace output by the text they print. The fatal tests run
 * as gtest death tests: a child process sends its trace to stderr, raises the error and has to
 * exit with status 1, and the parent matches the child's stderr against a regular expression. The
 * trace tests run in the test process and read output through a debug hook. The trace mask,
 * performance mode and category names are global, so those tests set them back before they end.
 */
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"
#include "platform/hw/ee/EE_Io.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

void TraceToStderr()
{
    // Starts from a copy of the current settings, so only the trace target changes. The callers
    // run inside EXPECT_EXIT, so the change ends with the child process.
    hostSettings settings = hostSettings::Current();
    settings.trace = hostTraceTarget::Stderr;
    hostSettings::Set(settings);
}

const char c_rule[] = "=======================================================================\n";

void ExitWithBorderCheck(const char* message)
{
    TraceToStderr();
    // The border register is read back by the display callback, which runs after it was set.
    kswDisplayFatalErrorSetCallback(
        [](const char*)
        {
            if (host::GsPrivilegedRegister(ee::c_GS_BGCOLOR) == 0xFF0000FFu)
                host::DebugWrite("border red\n");
        });
    // The message is passed as an argument, so a percent sign in it is not read as a format.
    KSW_FATAL("%s", message);
}

// Collects debug output in a fixed buffer (the tests' capture of the console).
struct Capture
{
    std::string text;
    static void Hook(const char* text, size_t length, void* context)
    {
        static_cast<Capture*>(context)->text.append(text, length);
    }
    // The hook keeps a pointer to this object until the destructor clears it. The destructor sets
    // null, not an earlier hook, so two captures cannot be nested.
    Capture() { host::SetDebugHook(&Hook, this); }
    ~Capture() { host::SetDebugHook(nullptr, nullptr); }
};

} // namespace

TEST(kswFatalErrorTest, PrintsFramedReportAndExitsWithStatusOne)
{
    EXPECT_EXIT(
        ExitWithBorderCheck("ovGame::Startup() -- Startup/Shutdown mismatch"), testing::ExitedWithCode(1),
        std::string("\n") + c_rule + "FATAL ERROR\novGame::Startup\\(\\) -- Startup/Shutdown mismatch\n" +
            c_rule + "border red\nkswInternal_ExitApplication\\(\\)\n$");
}

TEST(kswFatalErrorTest, EmptyMessageLeavesAnEmptyLine)
{
    EXPECT_EXIT(ExitWithBorderCheck(""), testing::ExitedWithCode(1), std::string("FATAL ERROR\n\n") + c_rule);
}

// The second error is raised while the callback for the first still runs. It must print the
// warning and its own report, then exit without a second "callback" line. The ".*" covers the rule
// that closes the first report.
TEST(kswFatalErrorTest, ErrorInsideTheDisplayCallbackWarnsAndDoesNotReenterIt)
{
    EXPECT_EXIT(
        {
            TraceToStderr();
            kswDisplayFatalErrorSetCallback(
                [](const char*)
                {
                    host::DebugWrite("callback\n");
                    KSW_FATAL("second");
                });
            KSW_FATAL("first");
        },
        testing::ExitedWithCode(1),
        "FATAL ERROR\nfirst\n.*callback\nkswFatalError\\(\\) -- WARNING: already handling another fatal "
        "error!\n\n=+\nFATAL ERROR\nsecond\n=+\nkswInternal_ExitApplication");
}

TEST(kswFatalErrorTest, LongMessagesAreCutAt4095Characters)
{
    // The newline before the run of x and the "\n=" after it pin the length to exactly 4095 on the
    // stream path too.
    std::string longText(5000, 'x');
    const char* formatted = kswInternal::FormatDebugString("%s", longText.c_str());
    EXPECT_EQ(std::string(formatted).size(), 4095u);
    EXPECT_EXIT(
        {
            TraceToStderr();
            kswInternal::FatalErrorStream::s_instance << longText.c_str();
        },
        testing::ExitedWithCode(1), std::string("\n") + std::string(4095, 'x') + "\n=");
}

TEST(kswTraceTest, PlainTraceFollowsBitZero)
{
    uint32_t saved = kswGetTraceMask();
    Capture capture;
    kswSetTraceMask(0);
    kswTraceOutput("hidden %d\n", 1);
    kswSetTraceMask(1);
    kswTraceOutput("shown %d\n", 2);
    kswSetTraceMask(saved);
    EXPECT_EQ(capture.text, "shown 2\n");
}

TEST(kswTraceTest, PerformanceWarningsPrintOnlyInRealTimePeriods)
{
    uint32_t saved = kswGetTraceMask();
    Capture capture;
    kswSetTraceMask(0);
    kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    kswPerformanceManagerWarning("loading %d\n", 1);
    kswPerformanceManagerSetMode(kswPerformanceMode_RealTime);
    kswPerformanceManagerWarning("slow %d\n", 2);
    // An empty message prints nothing, not even the "[Perform] " prefix.
    kswPerformanceManagerWarning("%s", "");
    kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    kswSetTraceMask(saved);
    EXPECT_EQ(capture.text, "[Perform] slow 2\n");
}

TEST(kswTraceTest, CategoryIndexIsTheLowestSetBit)
{
    const struct
    {
        // A mask with several bits takes the lowest: 0x30000 has bits 16 and 17 and gives 16. A
        // mask of 0 gives 0, the same index as bit 0.
        uint32_t mask;
        int index;
    } cases[] = {{0, 0}, {1, 0}, {0x2000, 13}, {0x30000, 16}, {0x80000000u, 31}, {0xFFFFFFFFu, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetMaskCategoryIndex(c.mask), c.index) << std::hex << c.mask;
}

TEST(kswTraceTest, RenamingTouchesOnlyGameChannels)
{
    // Names are held at ten characters: "UI" is padded with eight spaces and "TwelveLetter" loses
    // its last two.
    kswSetTraceMaskName(0x10000, "UI");
    EXPECT_STREQ(g_kswTraceCategoryStringTable[16], "UI        ");
    kswSetTraceMaskName(0x20000, "TwelveLetter");
    EXPECT_STREQ(g_kswTraceCategoryStringTable[17], "TwelveLett");
    kswSetTraceMaskName(0x2000, "Nope");
    EXPECT_STREQ(g_kswTraceCategoryStringTable[13], "[Perform] ");
    kswSetTraceMaskName(0x10000, "[User-01] ");
    kswSetTraceMaskName(0x20000, "[User-02] ");
}
