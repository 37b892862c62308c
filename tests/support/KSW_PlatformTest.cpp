/*
 * Exercises platform startup, shutdown and IOP module loading against the host's simulated IOP,
 * drive and settings. A test sets up faults, a disc or the media flag, calls the ksw functions,
 * then reads back what the simulation recorded: load attempts, reboot image, drive mode. Whether
 * the platform is started is state shared by the whole process, so a test that starts it outside a
 * child process also shuts it down. Fatal errors end the process, so those cases run in
 * EXPECT_EXIT, whose child keeps its changes to itself.
 */
#include "support/KSW_Platform.h"

#include "support/KSW_Fatal.h"

#include "platform/host/HOST_Settings.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/lib/CD_Drive.h"
#include "platform/lib/IOP_Sif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Settings, the media flag and the simulated IOP and drive outlive a test, so they are saved or
// reset around each one. The module path and g_kswReserveDevelopmentIOPMemory are not covered
// here; a test that changes them in this process must clear them itself.
class kswPlatformTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = hostSettings::Current();
        iopProcessor::Reset();
        cdDrive::Reset();
        host::ResetIoDevices();
        m_savedFinalMedia = g_kswUseFinalMedia;
    }

    void TearDown() override
    {
        hostSettings::Set(m_saved);
        iopProcessor::Reset();
        cdDrive::Reset();
        g_kswUseFinalMedia = m_savedFinalMedia;
    }

    static void SetDisc(bool present)
    {
        // Changes one field of a copy and sets the whole record again, so the other settings keep
        // their values.
        hostSettings settings = hostSettings::Current();
        settings.hasDisc = present;
        hostSettings::Set(settings);
    }

    static void TraceToStderr()
    {
        // EXPECT_EXIT matches its pattern against the child's stderr, so the trace has to be sent
        // there before the fatal call.
        hostSettings settings = hostSettings::Current();
        settings.trace = hostTraceTarget::Stderr;
        hostSettings::Set(settings);
    }

    // Distinct paths tried, in order (each is tried up to 8 times).
    static std::vector<std::string> PathsTried()
    {
        std::vector<std::string> paths;
        // Looks back at the last entry alone. Eight attempts on one path and one on the next give
        // two entries, but a path tried again after a different one would be listed twice.
        for (int i = 0; i < iopProcessor::LoadAttempts(); ++i)
            if (paths.empty() || paths.back() != iopProcessor::LoadAttempt(i))
                paths.push_back(iopProcessor::LoadAttempt(i));
        return paths;
    }

    hostSettings m_saved;
    bool m_savedFinalMedia = true;
};

} // namespace

TEST_F(kswPlatformTest, ModulePathsOnFinalMedia)
{
    SetDisc(true);
    g_kswUseFinalMedia = true;
    kswSetFinalMediaIOPPath("\\ORV2\\IOP\\");
    // All eight tries in this folder fail, so the ninth attempt, on the path without a folder, is
    // the one that succeeds.
    iopProcessor::FailModulePath("\\ORV2\\IOP\\");
    kswLoadIrxModule_PlayStation2("padman.irx", nullptr);
    EXPECT_EQ(PathsTried(),
              (std::vector<std::string>{"cdrom0:\\ORV2\\IOP\\PADMAN.IRX;1", "cdrom0:PADMAN.IRX;1"}));
    EXPECT_EQ(iopProcessor::LoadAttempts(), 9);
    // A load that succeeds on a fallback path must not leave an error colour in the border.
    EXPECT_EQ(host::GsPrivilegedRegister(ee::c_GS_BGCOLOR), 0u);
    // Shutdown clears the module path set above; left in place, it would make a later
    // kswSetFinalMediaIOPPath in this process fatal. Startup comes first because shutting down an
    // unstarted platform is fatal too.
    kswStartupPlatformEnvironment();
    kswShutdownPlatformEnvironment();
}

TEST_F(kswPlatformTest, ModulePathsOnTheHost)
{
    g_kswUseFinalMedia = false;
    // With the first two candidates failing, the third is reached. Paths on the host keep the
    // name's lower case and have no version suffix, unlike those on final media.
    iopProcessor::FailModulePath("./IOP/");
    iopProcessor::FailModulePath("host0:padman");
    kswLoadIrxModule_PlayStation2("padman.irx", nullptr);
    EXPECT_EQ(PathsTried(), (std::vector<std::string>{"host0:./IOP/padman.irx", "host0:padman.irx",
                                                      "host0:/usr/local/sce/iop/modules/padman.irx"}));
    EXPECT_STREQ(iopProcessor::LoadedModule(0), "PADMAN.IRX");
}

TEST_F(kswPlatformTest, ModuleLoadRetriesEightTimesPerPath)
{
    g_kswUseFinalMedia = false;
    // Seven failures are the most one path can absorb: the eighth try succeeds, so no second path
    // appears.
    iopProcessor::FailNextLoads(7);
    kswLoadIrxModule_PlayStation2("mcman.irx", "/modules");
    EXPECT_EQ(PathsTried(), (std::vector<std::string>{"host0:./IOP/mcman.irx"}));
    EXPECT_EQ(iopProcessor::LoadAttempts(), 8);
}

TEST_F(kswPlatformTest, MissingModuleIsFatalWithYellowBorder)
{
    EXPECT_EXIT(
        {
            TraceToStderr();
            g_kswUseFinalMedia = false;
            kswDisplayFatalErrorSetCallback(
                [](const char*)
                {
                    // The callback ends the process itself only when the border is already yellow,
                    // which ties the colour to the moment before the callback runs.
                    if (host::GsPrivilegedRegister(ee::c_GS_BGCOLOR) == 0xFF00FFFFu)
                        kswInternal_ExitApplication();
                });
            kswLoadIrxModule_PlayStation2("nothere.irx", "/x");
        },
        testing::ExitedWithCode(1),
        "IRX loader: Couldn't load \"nothere.irx\" - refer to above trace "
        "messages\n\n=+\nkswInternal_ExitApplication");
}

TEST_F(kswPlatformTest, IopPathChecks)
{
    const struct
    {
        const char* path;
        // This is a regular expression, so one backslash in the expected text takes four in the
        // source: two for the literal, doubled again for the pattern.
        const char* message;
    } cases[] = {
        {"", "Empty path not valid: did you mean \"\\\\\"\\?"},
        {"ORV2\\", "Absolute path must begin with \"\\\\\""},
        {"\\ORV2", "Path must end with \"\\\\\""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EXIT(
            {
                TraceToStderr();
                kswSetFinalMediaIOPPath(c.path);
            },
            testing::ExitedWithCode(1), std::string("kswSetFinalMediaIOPPath\\(\\) -- ") + c.message)
            << c.path;
    }
    // Both paths are well formed, so the error can come only from setting a path a second time.
    EXPECT_EXIT(
        {
            TraceToStderr();
            kswSetFinalMediaIOPPath("\\A\\");
            kswSetFinalMediaIOPPath("\\B\\");
        },
        testing::ExitedWithCode(1), "Path has already been set");
}

TEST_F(kswPlatformTest, StartupChoosesMediaFromTheDrive)
{
    const struct
    {
        bool disc;
        int type;
        bool finalMedia;
        int mediaMode;
    } cases[] = {
        {false, -1, false, 1},
        {true, cdDrive::c_dvd, true, 2},
        {true, 0x12, true, 1},
    };
    for (const auto& c : cases)
    {
        SetDisc(c.disc);
        cdDrive::SetDiskType(c.type);
        iopProcessor::Reset();
        // Set to true for each case, so the row without a disc shows that startup itself turns the
        // flag off.
        g_kswUseFinalMedia = true;
        ASSERT_TRUE(kswStartupPlatformEnvironment());
        EXPECT_EQ(g_kswUseFinalMedia, c.finalMedia);
        // Mode 2 is expected for c_dvd alone; no disc and the other disc type both give 1.
        EXPECT_EQ(cdDrive::MediaMode(), c.mediaMode);
        EXPECT_EQ(iopProcessor::Reboots(), 1);
        // The reboot image comes from the media chosen before the drive was asked.
        EXPECT_STREQ(iopProcessor::RebootImage(), "cdrom0:\\IOP\\IOPRP243.IMG;1");
        EXPECT_STREQ(iopProcessor::LoadedModule(0), "SIO2MAN.IRX");
        kswShutdownPlatformEnvironment();
        EXPECT_EQ(g_kswFinalMediaIOPPath, nullptr);
    }
}

TEST_F(kswPlatformTest, StartupWaitsForARefusedAndSlowReboot)
{
    g_kswUseFinalMedia = false;
    // Startup has to repeat the refused reboot request and then poll until the sync completes,
    // rather than fail at the first refusal.
    iopProcessor::SetRebootRefusals(3);
    iopProcessor::SetSyncDelay(5);
    ASSERT_TRUE(kswStartupPlatformEnvironment());
    EXPECT_STREQ(iopProcessor::RebootImage(), "host0:./IOP/IOPRP243.IMG");
    kswShutdownPlatformEnvironment();
}

TEST_F(kswPlatformTest, RebootThatNeverFinishesIsFatal)
{
    // The flag is not set here, so the cdrom0 path in the message relies on final media being
    // selected on entry.
    EXPECT_EXIT(
        {
            TraceToStderr();
            iopProcessor::SetSyncDelay(-1);
            kswStartupPlatformEnvironment();
        },
        testing::ExitedWithCode(1), "IOP reboot with \"cdrom0:\\\\IOP\\\\IOPRP243.IMG;1\" did not finish");
}

TEST_F(kswPlatformTest, PairingFaultsAreFatal)
{
    // Each half needs a platform that is not started on entry, and the child processes keep the
    // second half's startup out of this one.
    EXPECT_EXIT(
        {
            TraceToStderr();
            kswShutdownPlatformEnvironment();
        },
        testing::ExitedWithCode(1), "kswShutdownPlatformEnvironment\\(\\) called, but platform NOT started");
    EXPECT_EXIT(
        {
            TraceToStderr();
            kswStartupPlatformEnvironment();
            kswStartupPlatformEnvironment();
        },
        testing::ExitedWithCode(1),
        "kswStartupPlatformEnvironment\\(\\) called, but platform already started");
}

TEST_F(kswPlatformTest, DevelopmentUnitReservesAndReleasesIopMemory)
{
    g_kswReserveDevelopmentIOPMemory = true;
    kswStartupPlatformEnvironment();
    kswShutdownPlatformEnvironment();
    g_kswReserveDevelopmentIOPMemory = false;
    // Whatever startup took from the IOP heap must be given back by shutdown.
    EXPECT_EQ(iopProcessor::HeapUsed(), 0u);
}
