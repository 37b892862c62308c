/*
 * Runs the disk file code against a simulated disc drive and a host folder that hold the same
 * bytes, so one expected string serves both. g_kswUseFinalMedia chooses between them when a file
 * is opened, which is why tests set it before they construct an hrFile. The drive is then made
 * slow, failing or refusing, and its counters show how many commands and sectors a file really
 * cost. Streaming and refused paths are covered as well.
 */
#include "HR_TestFolder.h"

#include "files/HR_FileRepDisk.h"

#include "support/KSW_Trace.h"

#include "platform/host/CD_Disc.h"
#include "platform/host/HOST_Clock.h"

#include <random>

using hrTest::FatalToStderr;
using hrTest::Pattern;

namespace
{

// Deliberately no multiple of the 2048-byte sector: 48 whole sectors make 98304 bytes, and the
// 49th holds the last 1696.
constexpr int c_fileBytes = 100000;

class hrFileRepDiskTest : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        Folder::SetUp();
        m_data = Pattern(c_fileBytes, 7);
        // The disc copy has an upper-case name and the host copy a lower-case one, so tests can
        // open either spelling on both.
        Write("disc/DATA/BIG.BIN", m_data);
        Write("host/data/big.bin", m_data);
    }

    // Random seeks and reads of random lengths, each compared with the file.
    void CheckRandomAccess(hrFile& file, unsigned seed)
    {
        // A fixed seed gives the same sequence on each run, so a failing step number can be
        // reproduced.
        std::mt19937 random(seed);
        std::string buffer(50000, '\0');
        for (int step = 0; step < 300; ++step)
        {
            // Kind 0 jumps anywhere, kind 1 goes back by less than 3000 bytes, and 2 and 3 go
            // forward by less than 40000. Kind 3 also allows long reads, up to 49999 bytes, which
            // the buffer just holds.
            int kind = static_cast<int>(random() % 4);
            int position = file.Tell();
            int target = kind == 0   ? static_cast<int>(random() % (c_fileBytes + 100))
                         : kind == 1 ? position - static_cast<int>(random() % 3000)
                                     : position + static_cast<int>(random() % 40000);
            // Keeps the target within the file so that Tell() must match it exactly. The end
            // itself is allowed, and a read there gives 0 bytes.
            target = std::clamp(target, 0, c_fileBytes);
            ASSERT_TRUE(file.Seek(target, hrSeekType_Start));
            ASSERT_EQ(file.Tell(), target);
            int length = static_cast<int>(random() % (kind == 3 ? 50000 : 5000));
            int got = file.Read(buffer.data(), 1, length);
            // Near the end the read is short: at 99000 a request for 5000 bytes must give 1000.
            ASSERT_EQ(got, std::min(length, c_fileBytes - target)) << "step " << step;
            ASSERT_EQ(buffer.compare(0, static_cast<size_t>(got), m_data, static_cast<size_t>(target),
                                     static_cast<size_t>(got)),
                      0)
                << "step " << step << " at " << target;
        }
    }

    std::string m_data;
};

} // namespace

TEST_F(hrFileRepDiskTest, DiscReadsGoThroughTheSectorRing)
{
    g_kswUseFinalMedia = true;
    cdDrive::SetReadLatency(3);
    hrFile file("data/big.bin", "rb");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), c_fileBytes);
    // The first read-ahead is two sectors, started by the open.
    EXPECT_EQ(cdDrive::ReadCommands(), 1);
    // Waits until the drive has finished, as the sectors are counted only once the read is
    // complete.
    EXPECT_EQ(sceCdSync(0), 0);
    EXPECT_EQ(cdDrive::SectorsRead(), 2u);
    EXPECT_EQ(cdDrive::LastReadSector(), hostCdDisc::c_firstFileSector);

    std::string all = hrTest::Folder::ReadAll(file, 3001);
    ASSERT_EQ(all.size(), m_data.size());
    EXPECT_TRUE(all == m_data);
    EXPECT_TRUE(file.Eof());
    // Rounds up to 49 sectors. The exact match means that reading the file in order fetches no
    // sector twice.
    EXPECT_EQ(cdDrive::SectorsRead(), static_cast<uint32_t>((c_fileBytes + 2047) / 2048));
    CheckRandomAccess(file, 1);
}

TEST_F(hrFileRepDiskTest, NearSeeksStayInTheRingAndFarSeeksRestartIt)
{
    g_kswUseFinalMedia = true;
    hrFile file("DATA/BIG.BIN", "rb");
    ASSERT_TRUE(file.IsOpen());
    std::string buffer(10000, '\0');
    // The size and count are swapped here, so the result is 1 whole element and not 10000 bytes.
    ASSERT_EQ(file.Read(buffer.data(), 10000, 1), 1);
    int commands = cdDrive::ReadCommands();
    // One whole sector stays behind the read index.
    ASSERT_TRUE(file.Seek(-2048, hrSeekType_Current));
    // From 10000 the two seeks go to 7952 and then 12048, that is from sector 4 back to 3 and on
    // to 5. All of these are still held, so the command count must not change.
    ASSERT_TRUE(file.Seek(4096, hrSeekType_Current));
    EXPECT_EQ(cdDrive::ReadCommands(), commands);
    // The offset from the end is negative here. Position 99990 lies far outside the ring, which
    // costs exactly one new command.
    ASSERT_TRUE(file.Seek(-10, hrSeekType_End));
    EXPECT_EQ(file.Tell(), c_fileBytes - 10);
    EXPECT_EQ(cdDrive::ReadCommands(), commands + 1);
    ASSERT_EQ(file.Read(buffer.data(), 1, 100), 10);
    EXPECT_EQ(buffer.compare(0, 10, m_data, c_fileBytes - 10, 10), 0);
    EXPECT_TRUE(file.Seek(-50, hrSeekType_End));
    EXPECT_EQ(file.Tell(), c_fileBytes - 50);
    // A target past the end is cut to the end and still succeeds; only an unknown seek type fails.
    EXPECT_TRUE(file.Seek(c_fileBytes + 5, hrSeekType_Start));
    EXPECT_EQ(file.Tell(), c_fileBytes);
    EXPECT_TRUE(file.Eof());
    EXPECT_FALSE(file.Seek(0, static_cast<hrSeekType>(3)));
}

TEST_F(hrFileRepDiskTest, HostReadsFindLowerCaseFilesAndSeek)
{
    // The final-media flag isn't set, so this opens the host copy, and the drive's command count
    // has to stay at 0.
    hrFile file("DATA/BIG.BIN", "rb");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(cdDrive::ReadCommands(), 0);
    std::string all = hrTest::Folder::ReadAll(file, 40000);
    ASSERT_EQ(all.size(), m_data.size());
    EXPECT_TRUE(all == m_data);
    CheckRandomAccess(file, 2);
}

TEST_F(hrFileRepDiskTest, TextReadsDropEveryCarriageReturn)
{
    // Ten bytes with four carriage returns, so six are left. Here a lone one vanishes and "b\rc"
    // is read as "bc", which differs from text mode in an archive.
    Write("disc/T.TXT", "a\r\nb\rc\r\r\nd");
    Write("host/t.txt", "a\r\nb\rc\r\r\nd");
    for (bool disc : {true, false})
    {
        g_kswUseFinalMedia = disc;
        hrFile file("t.txt", "r");
        ASSERT_TRUE(file.IsOpen());
        char buffer[16] = {};
        EXPECT_EQ(file.Read(buffer, 1, 16), 6);
        EXPECT_STREQ(buffer, "a\nbc\nd");
        file.Seek(0, hrSeekType_Start);
        EXPECT_EQ(file.Gets(), "a");
        EXPECT_EQ(file.Gets(), "bc");
        EXPECT_EQ(file.Getc(), 'd');
        EXPECT_EQ(file.Getc(), -1);
        EXPECT_EQ(file.Getwc(), -1);
    }
}

TEST_F(hrFileRepDiskTest, DiscErrorsAreRetriedThenEndTheReadShort)
{
    g_kswUseFinalMedia = true;
    // As many failures as there are retries must still be survived, and the read comes back whole.
    cdDrive::FailReads(hrFileRepDisk::c_readRetries);
    hrFile file("DATA/BIG.BIN", "rb");
    ASSERT_TRUE(file.IsOpen());
    std::string buffer(5000, '\0');
    ASSERT_EQ(file.Read(buffer.data(), 5000, 1), 1);
    EXPECT_EQ(buffer, m_data.substr(0, 5000));

    hrTest::DebugCapture capture;
    // The error message goes through the trace output, so the mask has to be on while the capture
    // is listening.
    kswSetTraceMask(1);
    cdDrive::FailReads(-1);
    // What the ring already holds is handed out; then the read ends short.
    std::string rest = hrTest::Folder::ReadAll(file);
    // How much the ring held isn't fixed, so the test checks only that the read ended early and
    // that what came is a correct beginning.
    EXPECT_LT(rest.size(), m_data.size() - 5000);
    EXPECT_TRUE(rest == m_data.substr(5000, rest.size()));
    EXPECT_EQ(file.Read(buffer.data(), 1, 5000), 0);
    kswSetTraceMask(0);
    EXPECT_NE(capture.text.find("hrFileRepDisk: disc error 0x30 reading sector"), std::string::npos);
    // A far seek asks the disc afresh.
    cdDrive::FailReads(0);
    ASSERT_TRUE(file.Seek(90000, hrSeekType_Start));
    ASSERT_EQ(file.Read(buffer.data(), 100, 1), 1);
    EXPECT_EQ(buffer.substr(0, 100), m_data.substr(90000, 100));
}

TEST_F(hrFileRepDiskTest, RefusedReadsAreAskedAgain)
{
    g_kswUseFinalMedia = true;
    cdDrive::RefuseReads(5);
    hrFile file("DATA/BIG.BIN", "rb");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(hrTest::Folder::ReadAll(file) == m_data);
    // Matching the five refusals set above shows that each refused request was met and asked
    // again.
    EXPECT_EQ(cdDrive::Refusals(), 5);
}

TEST_F(hrFileRepDiskTest, ADiscThatNeverAnswersIsFatalNotAHang)
{
    g_kswUseFinalMedia = true;
    // The drive settings are made inside the child process, so they don't reach the second check
    // or later tests. With no answer the open still succeeds and the read gives up. A drive that
    // refuses commands already fails in the open, which starts the first read-ahead.
    EXPECT_DEATH(
        {
            FatalToStderr();
            cdDrive::SetReadLatency(-1);
            hrFile file("DATA/BIG.BIN", "rb");
            char buffer[16];
            file.Read(buffer, 1, 16);
        },
        "hrFileRepDisk::Read\\(\\) -- disc not answering \\(cdrom0:\\\\DATA\\\\BIG.BIN;1\\)");
    EXPECT_DEATH(
        {
            FatalToStderr();
            cdDrive::RefuseReads(-1);
            hrFile file("DATA/BIG.BIN", "rb");
        },
        "hrFileRepDisk::PreRead\\(\\) -- disc refuses to read");
}

TEST_F(hrFileRepDiskTest, StreamsWholeSectorsOnFinalMediaOnly)
{
    // Without final media there is no drive to stream from, so the "s" mode doesn't open.
    EXPECT_FALSE(hrFile("DATA/BIG.BIN", "rbs").IsOpen());

    g_kswUseFinalMedia = true;
    hrFile file("DATA/BIG.BIN", "rbs");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(cdDrive::Streaming());
    // Streaming takes a large buffer from the IOP heap. It must be given back by Close(), and also
    // when the stream can't be started, as the checks below show.
    EXPECT_GT(iopProcessor::HeapUsed(), 163855u);
    EXPECT_EQ(file.Size(), c_fileBytes);
    std::string buffer(3 * 2048, '\0');
    // The request is cut down to whole sectors, 4096 of 4196 bytes. The next read goes on at 4096,
    // so nothing is skipped.
    EXPECT_EQ(file.Read(buffer.data(), 1, 2 * 2048 + 100), 2 * 2048);
    EXPECT_EQ(buffer.substr(0, 4096), m_data.substr(0, 4096));
    EXPECT_EQ(file.Read(buffer.data(), 1, 2048), 2048);
    EXPECT_EQ(buffer.substr(0, 2048), m_data.substr(4096, 2048));
    // The drive's error code is the result (the movie player tests for the tray-open code).
    cdDrive::FailReads(1, cdDrive::c_errorTrayOpen);
    // Read() returns 0x31, or 49. That can't be mistaken for a byte count, since those are
    // multiples of 2048 here.
    EXPECT_EQ(file.Read(buffer.data(), 1, 2048), 0x31);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(cdDrive::Streaming());
    EXPECT_EQ(iopProcessor::HeapUsed(), 0u);

    cdDrive::FailStreamInit(true);
    EXPECT_FALSE(file.Open("DATA/BIG.BIN", "rbs"));
    EXPECT_EQ(iopProcessor::HeapUsed(), 0u);
}

TEST_F(hrFileRepDiskTest, PathsLeavingTheFoldersAreRefused)
{
    // The file lies beside the host and disc folders, not in them. The link "up" leads back to the
    // top folder, so "up/secret.bin" leaves the host folder without any ".." in its name.
    Write("secret.bin", "secret");
    hrTest::fs::create_directory_symlink(m_top, m_top / "host" / "up");
    hrTest::DebugCapture capture;
    const char* const names[] = {"../secret.bin", "host0:../secret.bin", "host0:/etc/passwd",
                                 "host0:up/secret.bin", "cdrom0:\\..\\SECRET.BIN;1"};
    for (const char* name : names)
    {
        hrFile file;
        EXPECT_FALSE(file.Open(name, "rb")) << name;
        EXPECT_EQ(file.LastError(), 0);
    }
    EXPECT_NE(capture.text.find("HOST: path refused (names ..): \".\\..\\SECRET.BIN\""), std::string::npos);
    EXPECT_NE(capture.text.find("(outside the folder): \"up/secret.bin\""), std::string::npos);
}

TEST_F(hrFileRepDiskTest, AsynchronousRequestsNeedTheNoWaitState)
{
    // An ordinary open doesn't allow requests that return before the data is there, so ReadReq()
    // stops with a fatal error.
    hrFile file("DATA/BIG.BIN", "rb");
    ASSERT_TRUE(file.IsOpen());
    char buffer[4];
    EXPECT_DEATH((FatalToStderr(), file.ReadReq(buffer, 1, 4)), "File not opened in NOWAIT state");
}
