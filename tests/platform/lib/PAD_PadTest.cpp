/*
 * Tests drive emulated pads from the host side and check what the sce pad calls then report. A
 * script or the padPorts setters change a pad, a wait or a clock advance moves the refresh count,
 * and a read shows what has arrived. The fixture starts from a virtual clock and two open ports,
 * so the refresh numbers in a script match the blanks a test has waited. Tests that loop over
 * several cases or clocks rebuild that state themselves for each pass. The remaining tests cover
 * script errors, pad models and script files.
 */
#include "platform/lib/PAD_Pad.h"

#include "platform/host/HOST_Clock.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace
{

class padPortsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Virtual time makes the refresh count depend on the waits alone, not on how fast the test
        // machine runs.
        hostClock::Reset(hostClockKind::Virtual);
        hostClock::SetVBlankRate(60000, 1001);
        padPorts::Reset();
        // Asserted in this order because the ports can be opened only once the library is
        // initialised; a failure here stops the test before it reads a closed port.
        ASSERT_EQ(scePadInit(0), 1);
        ASSERT_EQ(scePadPortOpen(0, 0, m_dma), 1);
        ASSERT_EQ(scePadPortOpen(1, 0, m_dma), 1);
    }
    void TearDown() override { padPorts::Reset(); }

    static void WaitBlanks(int count)
    {
        // On the virtual clock one idle wait ends at the next blank, so count waits move the
        // refresh number up by count.
        for (int i = 0; i < count; ++i)
            ee::IdleWait();
    }

    // Frame of port 0 with buttons turned to 1 = pressed.
    static std::array<uint8_t, 32> Frame(int port = 0)
    {
        // The pad reports buttons active low, so an idle byte 0xFF becomes 0 and a byte 0xBF
        // becomes 0x40. EXPECT is used because ASSERT cannot return from a function that has a
        // result.
        std::array<uint8_t, 32> data{};
        EXPECT_EQ(scePadRead(port, 0, data.data()), 32);
        data[2] = static_cast<uint8_t>(~data[2]);
        data[3] = static_cast<uint8_t>(~data[3]);
        return data;
    }

    // The pad library wants a 256-byte work area aligned to 64 bytes for a port. The zeroed array
    // also serves as the actuator alignment data.
    alignas(64) unsigned char m_dma[256] = {};
};

} // namespace

TEST_F(padPortsTest, ScriptEventsLatchAtTheirRefresh)
{
    // Events of refresh 0 count without any wait, which is why port 0 is stable at once. The waits
    // below add up 1, 2, 4 and 6, the refreshes with events. The lower-case line shows that case
    // does not matter.
    char error[128] = {};
    ASSERT_TRUE(padPorts::LoadScript("# test\n0 P0 PLUG\n1 P0 ANALOG\n2 P0 +CROSS\n2 P0 LX 255\n4 P0 -CROSS\n"
                                     "4 p1 plug\n6 P0 UNPLUG",
                                     error, sizeof(error)))
        << error;
    EXPECT_EQ(scePadGetState(0, 0), scePadStateStable);
    EXPECT_EQ(scePadGetState(1, 0), scePadStateDiscon);
    EXPECT_EQ(scePadInfoMode(0, 0, 1, 0), 4);
    // The high digit of the ID byte is the mode and the low digit the number of data halfwords:
    // 0x41 is digital with two button bytes, 0x73 analog with six bytes.
    EXPECT_EQ(Frame()[1], 0x41);
    WaitBlanks(1);
    EXPECT_EQ(scePadInfoMode(0, 0, 1, 0), 7);
    EXPECT_EQ(Frame()[3], 0);
    WaitBlanks(1);
    auto frame = Frame();
    EXPECT_EQ(frame[1], 0x73);
    EXPECT_EQ(frame[3], 0x40) << "Cross pressed";
    EXPECT_EQ(frame[6], 255) << "left stick X";
    // The script moves only the left stick, so the right stick stays at its centre, 128.
    EXPECT_EQ(frame[4], 128);
    WaitBlanks(2);
    EXPECT_EQ(Frame()[3], 0);
    EXPECT_EQ(scePadGetState(1, 0), scePadStateStable);
    WaitBlanks(2);
    EXPECT_EQ(scePadGetState(0, 0), scePadStateDiscon);
    unsigned char data[32];
    // A read from an unplugged pad returns length 0 instead of 32.
    EXPECT_EQ(scePadRead(0, 0, data), 0);
}

// A slow reader still sees every change of the script once, in order; pad calls other than a read
// deliver nothing. Steps: "<refresh>r<1|0>" reads at that refresh and expects Cross pressed or not,
// "<refresh>g" asks the pad state there.
TEST_F(padPortsTest, EveryScriptedChangeReachesAReadInOrder)
{
    // The third case shows the queueing: changes at 10, 11 and 12 all lie before the read at 20,
    // yet the reads at 20, 21 and 22 give pressed, released, pressed, one change a read. The read
    // at 23 finds nothing new and repeats the last state.
    const struct
    {
        const char* what;
        const char* script;
        const char* steps;
    } cases[] = {
        {"read before and long after a press", "10 P0 +CROSS\n18 P0 -CROSS", "9r0 30r1 31r0 32r0"},
        {"reads every refresh", "10 P0 +CROSS\n18 P0 -CROSS", "9r0 10r1 11r1 17r1 18r0 19r0"},
        {"press, release and press between two reads", "10 P0 +CROSS\n11 P0 -CROSS\n12 P0 +CROSS",
         "9r0 20r1 21r0 22r1 23r1"},
        {"state asked between reads", "10 P0 +CROSS\n18 P0 -CROSS", "9r0 15g 25g 30r1 30g 31r0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Refresh numbers in the steps count from 0, so every case needs a fresh clock and freshly
        // opened ports.
        hostClock::Reset(hostClockKind::Virtual);
        padPorts::Reset();
        ASSERT_EQ(scePadInit(0), 1);
        ASSERT_EQ(scePadPortOpen(0, 0, m_dma), 1);
        char error[128] = {};
        ASSERT_TRUE(
            padPorts::LoadScript((std::string("0 P0 PLUG\n") + c.script).c_str(), error, sizeof(error)))
            << error;
        std::istringstream steps(c.steps);
        for (std::string step; steps >> step;)
        {
            SCOPED_TRACE(step);
            size_t end = 0;
            // stoull stops at the letter and leaves its index in end: "30r1" gives refresh 30 and
            // end 2, so step[2] is the kind and step[3] the expected state.
            const uint64_t refresh = std::stoull(step, &end);
            const uint64_t at = hostClock::VBlankCycle(refresh);
            // The clock moves only forwards. Two steps may name the same refresh, as "30r1 30g"
            // do, and the unsigned difference must not wrap.
            if (at > hostClock::Cycles())
                hostClock::Advance(at - hostClock::Cycles());
            // A state query must leave the queued press alone: after 15g and 25g the read at 30
            // still has to see it.
            if (step[end] == 'g')
                EXPECT_EQ(scePadGetState(0, 0), scePadStateStable);
            else
                EXPECT_EQ((Frame()[3] & 0x40) != 0, step[end + 1] == '1');
        }
    }
}

// A reader slower than real time, busy for up to four fields between its waits for the blank, still
// reads each press and release of a script at the refresh the script gives it on the real clock, as on
// the virtual one: its waits reach one blank after the other, later than the wall clock.
TEST_F(padPortsTest, OnTheRealClockASlowReaderSeesEachPressInTheFrameTheScriptMeant)
{
    const char* const c_script =
        "0 P0 PLUG\n3 P0 +CROSS\n5 P0 -CROSS\n8 P0 +CROSS\n9 P0 -CROSS\n11 P0 +CROSS\n"
        "14 P0 -CROSS\n";
    // Each entry is the blank count and the Cross state read there. The press at 3 and release at
    // 5 give 3:1 4:1 5:0.
    const char* const c_meant = "1:0 2:0 3:1 4:1 5:0 6:0 7:0 8:1 9:0 10:0 11:1 12:1 13:1 14:0 15:0 16:0 ";
    const long c_busyMs[] = {45, 0, 25, 70}; // 2.7, 0, 1.5 and 4.2 fields of NTSC
    for (hostClockKind kind : {hostClockKind::Virtual, hostClockKind::Real})
    {
        SCOPED_TRACE(kind == hostClockKind::Real ? "real clock" : "virtual clock");
        hostClock::Reset(kind);
        padPorts::Reset();
        ASSERT_EQ(scePadInit(0), 1);
        ASSERT_EQ(scePadPortOpen(0, 0, m_dma), 1);
        char error[128] = {};
        ASSERT_TRUE(padPorts::LoadScript(c_script, error, sizeof(error))) << error;
        timespec start;
        clock_gettime(CLOCK_MONOTONIC, &start);
        std::string seen;
        for (int frame = 0; frame < 16; ++frame)
        {
            // The frame's wait for the next blank, as sceGsSyncV's.
            const uint64_t blank = hostClock::VBlanksAt(hostClock::Cycles());
            // The loop leaves only when the blank count has moved, so a wait that returns early
            // does not pass for a frame.
            while (hostClock::VBlanksAt(hostClock::Cycles()) == blank)
                ee::IdleWait();
            seen += std::to_string(hostClock::VBlanksAt(hostClock::Cycles())) + ":" +
                    ((Frame()[3] & 0x40) != 0 ? "1 " : "0 ");
            if (kind == hostClockKind::Real)
            {
                // All the delays are below one second, as tv_nsec must be.
                const timespec busy{0, c_busyMs[frame % 4] * 1000 * 1000};
                nanosleep(&busy, nullptr);
            }
        }
        EXPECT_EQ(seen, c_meant);
        if (kind == hostClockKind::Real)
        {
            // The reader was slower than real time: its 16 frames took more than twice their display time.
            timespec end;
            clock_gettime(CLOCK_MONOTONIC, &end);
            // The nanosecond difference may be negative, and the sum still comes out right: from
            // 1.9 s to 2.1 s it is 1 - 0.8 = 0.2 s.
            const double elapsed = static_cast<double>(end.tv_sec - start.tv_sec) +
                                   static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
            // The four delays add up to 140 ms, so 16 frames sleep at least 560 ms. Sixteen NTSC
            // fields last about 267 ms, and twice that is 534 ms, which leaves a small margin when
            // the delays are changed.
            EXPECT_GT(elapsed,
                      2.0 * static_cast<double>(hostClock::VBlankCycle(16)) / ee::c_cpuCyclesPerSecond);
        }
    }
    // TearDown resets the pads but not the clock, so real time would otherwise stay in force after
    // this test.
    hostClock::Reset(hostClockKind::Virtual);
}

TEST_F(padPortsTest, BadScriptLinesAreNamed)
{
    // The cases cover a port other than P0 and P1, a refresh that is no number, an unknown button,
    // a stick value above 255, a missing value and a value given to a button. The message names
    // the action word without its value.
    const struct
    {
        const char* script;
        const char* error;
    } cases[] = {
        {"1 P2 PLUG", "line 1: expected"},
        {"0 P0 PLUG\nx P0 PLUG", "line 2: expected"},
        {"5 P0 +JUMP", "line 1: bad action \"+JUMP\""},
        {"5 P0 LX 256", "line 1: bad action \"LX\""},
        {"5 P0 LX", "line 1: bad action \"LX\""},
        {"5 P0 -CROSS 10", "line 1: bad action \"-CROSS\""},
    };
    for (const auto& c : cases)
    {
        char error[128] = {};
        EXPECT_FALSE(padPorts::LoadScript(c.script, error, sizeof(error))) << c.script;
        EXPECT_NE(std::strstr(error, c.error), nullptr) << error;
    }
}

TEST_F(padPortsTest, PressureModeAndActuators)
{
    padPorts::SetConnected(0, true);
    padPorts::SetButton(0, host::PadCircle, true, 90);
    WaitBlanks(1);
    EXPECT_EQ(scePadInfoAct(0, 0, -1, 0), 2);
    EXPECT_EQ(scePadInfoPressMode(0, 0), 1);
    EXPECT_EQ(scePadEnterPressMode(0, 0), 0) << "pressure mode needs analog mode";
    EXPECT_EQ(scePadSetMainMode(0, 0, 1, 3), 1);
    EXPECT_TRUE(padPorts::IsModeLocked(0));
    // With a delay of 2 the next request answers busy to two polls and complete to the third. No
    // blank passes between the polls, so it is the polls that count down.
    padPorts::SetRequestDelay(2);
    EXPECT_NE(scePadSetActAlign(0, 0, m_dma), 0);
    EXPECT_EQ(scePadGetReqState(0, 0), scePadReqStateBusy);
    EXPECT_EQ(scePadGetReqState(0, 0), scePadReqStateBusy);
    EXPECT_EQ(scePadGetReqState(0, 0), scePadReqStateComplete);
    EXPECT_EQ(scePadEnterPressMode(0, 0), 1);
    auto frame = Frame();
    // 0x79 stands for analog mode with nine halfwords: two button bytes, four stick bytes and
    // twelve pressures, which start at byte 8.
    EXPECT_EQ(frame[1], 0x79);
    EXPECT_EQ(frame[8 + 5], 90) << "circle pressure is byte 13";
    const unsigned char direct[6] = {1, 200, 0, 0, 0, 0};
    scePadSetActDirect(0, 0, direct);
    EXPECT_EQ(padPorts::ActuatorSends(0), 1);
    EXPECT_EQ(padPorts::Actuators(0)[1], 200);
}

TEST_F(padPortsTest, ModelsOfferWhatTheirKindHas)
{
    padPorts::SetConnected(0, true);
    padPorts::SetConnected(1, true);
    padPorts::SetModel(0, padModel::DualShock);
    padPorts::SetModel(1, padModel::Digital);
    // The digital model ignores this request, as the mode 4 read below shows.
    padPorts::SetAnalog(1, true);
    WaitBlanks(1);
    EXPECT_EQ(scePadInfoAct(0, 0, -1, 0), 2);
    EXPECT_EQ(scePadInfoPressMode(0, 0), 0);
    EXPECT_EQ(scePadSetMainMode(0, 0, 1, 3), 1);
    EXPECT_EQ(scePadEnterPressMode(0, 0), 0) << "no pressures on a DualShock";
    EXPECT_EQ(scePadInfoMode(1, 0, 1, 0), 4);
    EXPECT_EQ(scePadInfoAct(1, 0, -1, 0), 0);
    EXPECT_EQ(scePadSetMainMode(1, 0, 1, 3), 0);
    EXPECT_EQ(scePadInfoMode(1, 0, 1, 0), 4) << "a digital pad has no analog mode";
    padPorts::SetConnected(1, false);
    padPorts::SetConnected(1, true);
    WaitBlanks(2);
    EXPECT_EQ(scePadInfoAct(1, 0, -1, 0), 0) << "the model stays across unplugging";
}

TEST_F(padPortsTest, ScriptFilesUpToTheSizeLimitLoadAndOthersAreNamed)
{
    const std::string folder = testing::TempDir() + "padScriptTest";
    std::filesystem::create_directories(folder);
    // Comment lines of 64 bytes: 16,384 of them make exactly 1 MiB.
    const std::string line = "# " + std::string(61, '-') + "\n";
    std::string mebibyte;
    for (int i = 0; i < 16384; ++i)
        mebibyte += line;
    const struct
    {
        const char* what;
        // A std::string with an explicit length, because the last case holds a NUL byte at which a
        // C string would end after 21 of its 31 bytes.
        std::string bytes;
        const char* error; // null: loads
    } cases[] = {
        {"one byte under 1 MiB", mebibyte.substr(0, mebibyte.size() - 1), nullptr},
        {"exactly 1 MiB", mebibyte, nullptr},
        {"one byte over 1 MiB", mebibyte + "#", "is larger than 1 MiB"},
        {"NUL byte", std::string("0 P0 PLUG\n5 P0 +CROSS\0 garbage\n", 31), "line 2: NUL byte in"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = folder + "/script.txt";
        // The temporary stream closes at the end of the statement, so the file is fully written
        // before it is loaded. Binary mode keeps the byte counts exact.
        std::ofstream(path, std::ios::binary) << c.bytes;
        char error[256] = {};
        EXPECT_EQ(padPorts::LoadScriptFile(path.c_str(), error, sizeof(error)), c.error == nullptr) << error;
        if (c.error != nullptr)
        {
            EXPECT_NE(std::strstr(error, c.error), nullptr) << error;
        }
    }
    char error[256] = {};
    EXPECT_FALSE(padPorts::LoadScriptFile(folder.c_str(), error, sizeof(error)));
    EXPECT_NE(std::strstr(error, "is a folder, not a script"), nullptr) << error;
    // A FIFO with no writer is refused at once instead of blocking the start.
    const std::string fifo = folder + "/fifo.pad";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(padPorts::LoadScriptFile(fifo.c_str(), error, sizeof(error)));
    EXPECT_NE(std::strstr(error, "is not a regular file, not a script"), nullptr) << error;
    // mkfifo fails on a name that exists, so the folder has to go for the next run to pass.
    std::filesystem::remove_all(folder);
}
