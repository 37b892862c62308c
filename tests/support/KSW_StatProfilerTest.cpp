/*
 * Tests the sampling profiler from start to result file, using a virtual clock, simulated
 * interrupts and a temporary host folder. StartProfiler opens the file, installs a timer 0 handler
 * and starts the timer; each match lets the handler store the interrupted address in a buffer, and
 * StopProfiler leaves the samples in the file. One running profiler is shared through
 * s_profiler_instance, so a second start is refused until the first is stopped. Some tests let the
 * clock raise the interrupts, while one calls the handler directly to reach its edge cases.
 */
#include "support/KSW_StatProfiler.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/lib/EE_Kernel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Timer 0 ticks every 32 cycles and matches every 937 ticks.
constexpr uint64_t c_samplePeriod = 937 * 32;

// Gives each test its own host folder, because result file names are resolved below hostDir.
class kswStatProfilerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        hostClock::Reset(hostClockKind::Virtual);
        host::ResetIoDevices();
        host::ResetInterrupts();
        m_savedSettings = hostSettings::Current();
        // mkdtemp writes the unique name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char folder[] = "/tmp/kswStatProfilerTest.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        hostSettings settings = m_savedSettings;
        std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s", folder);
        hostSettings::Set(settings);
    }

    void TearDown() override
    {
        // Comes first, while the host folder and the interrupt simulation are still in place. It
        // also ends a profiler that a test left running, and just returns false when there is
        // none.
        kswStatProfiler::StopProfiler();
        hostSettings::Set(m_savedSettings);
        host::ResetInterrupts();
        host::ResetIoDevices();
        std::filesystem::remove_all(m_folder);
    }

    // The file's 32-bit little-endian words.
    std::vector<uint32_t> ReadSamples(const char* name) const
    {
        // A file that cannot be opened reads as empty, so it shows up as a wrong sample count in
        // the caller.
        std::ifstream in(m_folder + "/" + name, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.size() % 4, 0u);
        std::vector<uint32_t> words(bytes.size() / 4);
        // Bytes 50 34 12 00 in hexadecimal give 0x00123450. The top byte is widened to unsigned
        // first, since a value of 128 or more shifted by 24 would not fit a signed int.
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                       static_cast<uint32_t>(bytes[4 * i + 3]) << 24;
        return words;
    }

    hostSettings m_savedSettings;
    std::string m_folder;
};

// Static, so it keeps its count between tests and has to be zeroed before use.
int s_otherHandlerCalls = 0;
int OtherHandler(int, void*, void*)
{
    ++s_otherHandlerCalls;
    return 0;
}

// Kept out of line so that the loop has a single wait call, and every sample taken in it should
// have the same address.
[[gnu::noinline]] void WaitSomewhere(int waits)
{
    for (int i = 0; i < waits; ++i)
        ee::IdleWait();
}

} // namespace

TEST_F(kswStatProfilerTest, SamplesAbout9800TimesASecond)
{
    ASSERT_TRUE(kswStatProfiler::StartProfiler("ovProfileResults.dat"));
    EXPECT_EQ(ee::IoRead32(ee::c_T0_COMP), 937u);
    // Running and stopped modes, 0x1C1 and 0x41, differ by 0x180: stopping clears bits 7 and 8 and
    // leaves the rest of the masked setup alone.
    EXPECT_EQ(ee::IoRead32(ee::c_T0_MODE) & 0x3FF, 0x1C1u);
    EXPECT_TRUE(host::IsInterruptEnabled(INTC_TIM0));

    hostClock::Advance(ee::c_cpuCyclesPerSecond);
    // The division rounds down because a period still in progress at the end of the second has not
    // produced a sample.
    EXPECT_EQ(kswStatProfiler::GetSampleCount(), ee::c_cpuCyclesPerSecond / c_samplePeriod);

    EXPECT_TRUE(kswStatProfiler::StopProfiler());
    EXPECT_EQ(ee::IoRead32(ee::c_T0_MODE) & 0x3FF, 0x41u);
    EXPECT_FALSE(host::IsInterruptEnabled(INTC_TIM0));
    EXPECT_EQ(kswStatProfiler::s_profiler_instance, nullptr);
    EXPECT_EQ(ReadSamples("ovProfileResults.dat").size(), ee::c_cpuCyclesPerSecond / c_samplePeriod);

    // Stopped: the timer no longer interrupts and a second stop reports it was not running.
    hostClock::Advance(ee::c_cpuCyclesPerSecond);
    EXPECT_FALSE(kswStatProfiler::StopProfiler());
}

TEST_F(kswStatProfilerTest, RecordsTheWaitingCallSite)
{
    ASSERT_TRUE(kswStatProfiler::StartProfiler("sites.dat"));
    WaitSomewhere(20);
    // Read before stopping, since StopProfiler clears the instance the samples belong to.
    uint32_t taken = kswStatProfiler::GetSampleCount();
    // Leaves room for one of the twenty waits to end without a sample.
    EXPECT_GE(taken, 19u);
    ASSERT_TRUE(kswStatProfiler::StopProfiler());

    std::vector<uint32_t> samples = ReadSamples("sites.dat");
    ASSERT_EQ(samples.size(), taken);
    for (uint32_t sample : samples)
    {
        EXPECT_NE(sample, 0u);
        EXPECT_EQ(sample, samples[0]);
    }
}

TEST_F(kswStatProfilerTest, SecondStartIsRefusedAndTheFirstRunsOn)
{
    ASSERT_TRUE(kswStatProfiler::StartProfiler("first.dat"));
    kswStatProfilerRecord* first = kswStatProfiler::s_profiler_instance;
    EXPECT_FALSE(kswStatProfiler::StartProfiler("second.dat"));
    EXPECT_EQ(kswStatProfiler::s_profiler_instance, first);
    // The refusal has to come before the file is opened, or a second start would create or empty a
    // file it never uses.
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/second.dat"));

    hostClock::Advance(10 * c_samplePeriod);
    EXPECT_EQ(kswStatProfiler::GetSampleCount(), 10u);
    EXPECT_TRUE(kswStatProfiler::StopProfiler());
    EXPECT_EQ(ReadSamples("first.dat").size(), 10u);
}

TEST_F(kswStatProfilerTest, FailuresLeaveNoInterruptInstalled)
{
    // In turn: a folder that does not exist, a path leading out of the host folder, an absolute
    // path, an empty name and a name with a line break.
    const char* unopenable[] = {"missing/folder.dat", "../escape.dat", "/tmp/absolute.dat", "", "bad\nname"};
    for (const char* name : unopenable)
    {
        EXPECT_FALSE(kswStatProfiler::StartProfiler(name)) << name;
        EXPECT_EQ(kswStatProfiler::s_profiler_instance, nullptr);
        EXPECT_FALSE(host::IsInterruptEnabled(INTC_TIM0));
        // Still 0 after each refusal, which shows that the file is opened before the timer is
        // programmed.
        EXPECT_EQ(ee::IoRead32(ee::c_T0_MODE), 0u) << "timer untouched";
    }

    // No room for another timer-0 handler.
    int ids[8];
    // Eight handlers use up the places for this interrupt, so the start below fails on installing
    // its handler even though its file name is valid.
    for (int& id : ids)
        id = AddIntcHandler2(INTC_TIM0, &OtherHandler, 0, nullptr);
    EXPECT_FALSE(kswStatProfiler::StartProfiler("full.dat"));
    EXPECT_EQ(kswStatProfiler::s_profiler_instance, nullptr);
    EXPECT_FALSE(host::IsInterruptEnabled(INTC_TIM0));
    for (int id : ids)
        EXPECT_EQ(RemoveIntcHandler(INTC_TIM0, id), id);

    // Nothing was left behind: a later start works.
    EXPECT_TRUE(kswStatProfiler::StartProfiler("later.dat"));
}

TEST_F(kswStatProfilerTest, HandlerIgnoresOtherCausesStopFlagAndFullBufferBigHeap)
{
    // The virtual clock stands still during the direct handler calls, so the samples counted come
    // from those calls and not from the timer.
    ASSERT_TRUE(kswStatProfiler::StartProfiler("full.dat"));
    kswStatProfilerRecord* record = kswStatProfiler::s_profiler_instance;
    const uint32_t expected = 0x00123450;
    void* address = reinterpret_cast<void*>(static_cast<uintptr_t>(expected));

    // An interrupt from another cause returns 0 like a normal one but must not store a sample.
    EXPECT_EQ(kswStatProfilerIntHandler(INTC_VIF1, record, address), 0);
    EXPECT_EQ(kswStatProfiler::GetSampleCount(), 0u);

    record->m_stop = true;
    EXPECT_EQ(kswStatProfilerIntHandler(INTC_TIM0, record, address), 0);
    EXPECT_EQ(kswStatProfiler::GetSampleCount(), 0u);
    record->m_stop = false;

    // Program code sits below 4 GiB; anything above is recorded as 0.
    EXPECT_EQ(kswStatProfilerIntHandler(INTC_TIM0, record, reinterpret_cast<void*>(uintptr_t{1} << 40)), 0);
    // The out-of-range address still takes a slot, so the count keeps matching the number of
    // interrupts handled.
    ASSERT_EQ(kswStatProfiler::GetSampleCount(), 1u);
    EXPECT_EQ(record->m_buffer[0], 0u);

    // One slot left: the first sample fills it, the next is dropped.
    record->m_writePosition = record->m_buffer + kswStatProfilerRecord::c_bufferSamples - 1;
    EXPECT_EQ(kswStatProfilerIntHandler(INTC_TIM0, record, address), 0);
    EXPECT_EQ(kswStatProfilerIntHandler(INTC_TIM0, record, address), 0);
    // The count follows from the write position, not from a tally of calls: moving the pointer
    // makes the buffer count as full although just two samples were stored.
    EXPECT_EQ(kswStatProfiler::GetSampleCount(), kswStatProfilerRecord::c_bufferSamples);
    EXPECT_EQ(record->m_buffer[kswStatProfilerRecord::c_bufferSamples - 1], expected);
    // The timer is still running, so ten more matches arrive; with the buffer full they must
    // neither move the write position nor write past the end.
    hostClock::Advance(10 * c_samplePeriod);
    EXPECT_EQ(kswStatProfiler::GetSampleCount(), kswStatProfilerRecord::c_bufferSamples);

    // Zero the unused part so the written file is deterministic.
    std::memset(record->m_buffer, 0, (kswStatProfilerRecord::c_bufferSamples - 1) * sizeof(uint32_t));
    ASSERT_TRUE(kswStatProfiler::StopProfiler());
    std::vector<uint32_t> samples = ReadSamples("full.dat");
    ASSERT_EQ(samples.size(), kswStatProfilerRecord::c_bufferSamples);
    EXPECT_EQ(samples.back(), expected);
}

TEST_F(kswStatProfilerTest, OtherTimerHandlersStillRun)
{
    s_otherHandlerCalls = 0;
    int id = AddIntcHandler2(INTC_TIM0, &OtherHandler, 1, nullptr);
    ASSERT_TRUE(kswStatProfiler::StartProfiler("shared.dat"));
    // The timer raises no interrupts until the profiler starts it, so both handlers see the same
    // five matches. Equal counts show that neither keeps the interrupt from the other.
    hostClock::Advance(5 * c_samplePeriod);
    EXPECT_EQ(kswStatProfiler::GetSampleCount(), 5u);
    EXPECT_EQ(s_otherHandlerCalls, 5);
    ASSERT_TRUE(kswStatProfiler::StopProfiler());
    RemoveIntcHandler(INTC_TIM0, id);
}

TEST_F(kswStatProfilerTest, TheResultFileFollowsNoLinkOutOfTheHostFolder)
{
    char outside[] = "/tmp/kswStatProfilerOutside.XXXXXX";
    ASSERT_NE(mkdtemp(outside), nullptr);
    const std::string target = std::string(outside) + "/victim.dat";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // profiler is tried.
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, m_folder + "/result.dat");
    std::filesystem::create_symlink(outside, m_folder + "/sub");
    std::filesystem::create_directory(m_folder + "/real");
    // Three ways out through a link: the file itself is a link, an existing file lies behind a
    // linked folder, and a new file would be created behind one.
    for (const char* name : {"result.dat", "sub/victim.dat", "sub/new.dat"})
    {
        EXPECT_FALSE(kswStatProfiler::StartProfiler(name)) << name;
        EXPECT_EQ(kswStatProfiler::s_profiler_instance, nullptr);
    }
    // Checking the content, and not just the false result, catches a start that empties the target
    // before refusing it.
    std::ifstream in(target);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep");
    EXPECT_FALSE(std::filesystem::exists(std::string(outside) + "/new.dat"));

    // A real folder below the host folder is fine.
    EXPECT_TRUE(kswStatProfiler::StartProfiler("real/result.dat"));
    kswStatProfiler::StopProfiler();
    EXPECT_TRUE(std::filesystem::exists(m_folder + "/real/result.dat"));
    // TearDown deletes only the host folder, and removing the links in it does not remove what
    // they point to.
    std::filesystem::remove_all(outside);
}
