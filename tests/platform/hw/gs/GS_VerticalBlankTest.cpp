/*
 * Checks how vertical blanks follow the host clock: when handlers run, which field they see, and
 * how blanks turn into displayed frames. Most tests use the virtual clock, which advances when a
 * test waits or moves it, so blank counts and cycle numbers are exact. The clock, the frame count,
 * the frame observer and the counting mode are shared by the whole process. Tests therefore
 * compare frame counts with a starting value and put back the settings they change.
 */
#include "platform/hw/gs/GS_VerticalBlank.h"

#include "platform/hw/gs/GS_Display.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"
#include "platform/lib/GS_Library.h"

#include "tests/platform/hw/gs/GS_TestHelpers.h"

#include <vector>

namespace
{

// Filled by the interrupt handler, a plain function that cannot reach the fixture. One entry per
// handler run gives both the number of blanks delivered and their fields.
std::vector<uint32_t> s_fields;

int VBlankHandler(int)
{
    // As the render device does: read CSR, take the field from bit 13.
    uint64_t csr = ee::IoRead64(ee::c_GS_CSR);
    s_fields.push_back((csr >> 13) & 1);
    return 0;
}

class gsVerticalBlankTest : public gsTest::HardwareFixture
{
protected:
    void SetUp() override
    {
        hostClock::Reset(hostClockKind::Virtual);
        HardwareFixture::SetUp();
        s_fields.clear();
    }
    void TearDown() override
    {
        // Frame counting is global, so a test that turned it off would otherwise change the counts
        // of the next one.
        gsSetFramesCountedAtVerticalBlank(true);
        HardwareFixture::TearDown();
    }
};

TEST_F(gsVerticalBlankTest, HandlersRunAtWaitPointsWithAlternatingFields)
{
    AddIntcHandler(INTC_VBLANK_S, &VBlankHandler, 0);
    EnableIntc(INTC_VBLANK_S);
    for (int i = 0; i < 3; ++i)
        ee::IdleWait();
    // The field flips before the handler reads it: it starts at 0, so the first blank reports 1.
    EXPECT_EQ(s_fields, (std::vector<uint32_t>{1, 0, 1}));
    EXPECT_EQ(hostClock::Cycles(), hostClock::VBlankCycle(3));
    EXPECT_NE(ee::IoRead64(ee::c_GS_CSR) & gsPrivileged::c_csrVSync, 0u);
    // The VSync flag stays set until a one is written to it.
    ee::IoWrite64(ee::c_GS_CSR, gsPrivileged::c_csrVSync);
    EXPECT_EQ(ee::IoRead64(ee::c_GS_CSR) & gsPrivileged::c_csrVSync, 0u);
}

TEST_F(gsVerticalBlankTest, BlanksThatPassedSinceTheLastWaitAreEachDelivered)
{
    AddIntcHandler(INTC_VBLANK_S, &VBlankHandler, 0);
    EnableIntc(INTC_VBLANK_S);
    uint64_t before = Hw().VerticalBlank().Count();
    hostClock::Advance(hostClock::VBlankCycle(5)); // as a real clock would after a long frame
    EXPECT_EQ(Hw().VerticalBlank().Count() - before, 5u);
    EXPECT_EQ(s_fields.size(), 5u);
    // A clock reset (tests) starts the numbering again instead of waiting for the old count.
    hostClock::Reset(hostClockKind::Virtual);
    ee::IdleWait();
    // The clock is back at zero, so the next blank is number 1, below the five already counted.
    // One wait must still deliver exactly one more.
    EXPECT_EQ(s_fields.size(), 6u);
}

TEST_F(gsVerticalBlankTest, OnTheRealClockOnlyTheLatestOfTheLateBlanksIsReadOut)
{
    // Reading out a picture per late blank would make each wait of a slow host longer than the last.
    static std::vector<uint64_t> s_readOut;
    // The list is static because the observer is a lambda without captures, so it outlives a run
    // and needs clearing.
    s_readOut.clear();
    gsSetFrameObserver([](const gsPicture&, uint64_t frame, void*) { s_readOut.push_back(frame); }, nullptr);
    AddIntcHandler(INTC_VBLANK_S, &VBlankHandler, 0);
    EnableIntc(INTC_VBLANK_S);
    const uint64_t before = gsDisplayedFrames();
    for (hostClockKind kind : {hostClockKind::Virtual, hostClockKind::Real})
    {
        hostClock::Reset(kind);
        // Each clock kind starts from blank 0, so running to blank 5 makes five blanks late in
        // both passes.
        Hw().VerticalBlank().Reset();
        s_fields.clear();
        Hw().VerticalBlank().RunUntil(hostClock::VBlankCycle(5), 0);
        EXPECT_EQ(s_fields.size(), 5u);
    }
    gsSetFrameObserver(nullptr, nullptr);
    hostClock::Reset(hostClockKind::Virtual);
    // Both passes count all their blanks, 5 + 5. The virtual pass reads out frames 1 to 5, the
    // real one just frame 10: frames 6 to 9 are counted without a picture.
    EXPECT_EQ(gsDisplayedFrames(), before + 10);
    EXPECT_EQ(s_readOut, (std::vector<uint64_t>{before + 1, before + 2, before + 3, before + 4, before + 5,
                                                before + 10}));
}

TEST_F(gsVerticalBlankTest, SyncVWaitsOneBlankAndReportsTheField)
{
    int first = sceGsSyncV(0);
    uint64_t at = hostClock::VBlanksAt(hostClock::Cycles());
    int second = sceGsSyncV(0);
    EXPECT_EQ(hostClock::VBlanksAt(hostClock::Cycles()), at + 1);
    EXPECT_NE(first, second);
    // Start-up waits until the odd field.
    while (sceGsSyncV(0) == 0)
    {
    }
    // The field alternates with each wait, so the loop above ends after at most two calls.
    EXPECT_EQ(Hw().Privileged().Field(), 1u);
}

TEST_F(gsVerticalBlankTest, PalResetChangesTheRate)
{
    sceGsResetGraph(0, SCE_GS_INTERLACE, SCE_GS_PAL, SCE_GS_FIELD);
    EXPECT_EQ(hostClock::VBlankCycle(1), ee::c_cpuCyclesPerSecond / 50);
    uint64_t before = Hw().VerticalBlank().Count();
    hostClock::Advance(ee::c_cpuCyclesPerSecond);
    EXPECT_EQ(Hw().VerticalBlank().Count() - before, 50u);
    sceGsResetGraph(0, SCE_GS_INTERLACE, SCE_GS_NTSC, SCE_GS_FIELD);
    // NTSC runs at 60000 / 1001 blanks a second, about 59.94, so 60 blanks take 1.001 seconds of
    // cycles. The call also returns the shared clock to the NTSC rate.
    EXPECT_EQ(hostClock::VBlankCycle(60), ee::c_cpuCyclesPerSecond * 1001 / 1000);
}

TEST_F(gsVerticalBlankTest, FramesAreCountedAtBlanksUnlessTheDisplayCounts)
{
    uint64_t before = gsDisplayedFrames();
    ee::IdleWait();
    EXPECT_EQ(gsDisplayedFrames(), before + 1);
    gsSetFramesCountedAtVerticalBlank(false);
    ee::IdleWait();
    EXPECT_EQ(gsDisplayedFrames(), before + 1);
    // With counting at blanks turned off, the count moves through this call instead of the wait.
    gsCountDisplayedFrame();
    EXPECT_EQ(gsDisplayedFrames(), before + 2);
}

TEST_F(gsVerticalBlankTest, MaxFramesEndsTheRunWithTheWatchdog)
{
    // The block runs in a child process, so neither the exit nor the changed settings reach the
    // other tests. The limit is relative to frames already counted, and ten waits are more than
    // the three needed.
    EXPECT_EXIT(
        {
            hostSettings settings = hostSettings::Current();
            settings.maxFrames = static_cast<uint32_t>(gsDisplayedFrames() + 3);
            hostSettings::Set(settings);
            for (int i = 0; i < 10; ++i)
                ee::IdleWait();
        },
        ::testing::ExitedWithCode(3), "HOST WATCHDOG");
}

TEST(gsPrivilegedTest, RegistersReadBackAndCsrReportsItsStatus)
{
    host::ResetIoDevices();
    ee::IoWrite64(ee::c_GS_BGCOLOR, 0x112233);
    EXPECT_EQ(host::GsPrivilegedRegister(ee::c_GS_BGCOLOR), 0x112233u);
    ee::IoWrite64(gsPrivileged::c_DISPFB2, 0xABCD);
    EXPECT_EQ(host::GsPrivilegedRegister(gsPrivileged::c_DISPFB2), 0xABCDu);
    uint64_t csr = host::GsPrivilegedRegister(ee::c_GS_CSR);
    // Bits 14 and 15 hold the FIFO state, where 1 means empty.
    EXPECT_EQ((csr >> 14) & 3, 1u); // FIFO empty
    EXPECT_NE(csr >> 24 & 0xFF, 0u);
    host::ResetIoDevices();
    EXPECT_EQ(host::GsPrivilegedRegister(ee::c_GS_BGCOLOR), 0u);
}

} // namespace
