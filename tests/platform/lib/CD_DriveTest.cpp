/*
 * Exercises the sceCd calls for searching, reading and streaming against a temporary host folder
 * that plays the disc. A search turns a file name into a start sector and a size; reads and
 * streams then name data by sector alone, which is why the tests search first. A read is only
 * begun by sceCdRead and ends in a later sceCdSync, while cdDrive's switches script its delay,
 * refusals and failures. The settings and the drive are shared state, so the fixture resets the
 * drive and restores the settings around each test.
 */
#include "platform/lib/CD_Drive.h"
#include "platform/host/CD_Disc.h"
#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace
{

constexpr uint32_t c_sector = hostCdDisc::c_sectorBytes;

// Bytes of a fixture file: a pattern that differs per file and per position.
uint8_t Pattern(int file, size_t i)
{
    // The i * 7 part repeats every 256 bytes, so i / 251 is what tells such positions apart:
    // Pattern(1, 0) is 31 and Pattern(1, 256) is 32. Without it, data from a wrong sector could
    // pass for the right one.
    return static_cast<uint8_t>(file * 31 + i * 7 + i / 251);
}

class hostCdDriveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/orv-cd-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_top = pattern;
        fs::create_directories(m_top / "disc" / "Data");
        Write("disc/Data/a.bin", 1, 3000);
        Write("disc/Data/empty.bin", 2, 0);
        Write("disc/Data/c.bin", 3, 5000);
        // Lies beside the disc folder, not in it, as the target for the search that climbs out
        // with "..".
        Write("secret.bin", 4, 10);
        m_saved = hostSettings::Current();
        hostSettings settings = m_saved;
        settings.hasDisc = true;
        std::snprintf(settings.discDir, sizeof(settings.discDir), "%s/disc", m_top.c_str());
        hostSettings::Set(settings);
        // The tests compare plain totals, such as Refusals() == 2, so counts left by an earlier
        // test would break them.
        cdDrive::Reset();
    }
    void TearDown() override
    {
        cdDrive::Reset();
        hostSettings::Set(m_saved);
        fs::remove_all(m_top);
    }

    void Write(const char* name, int file, size_t bytes)
    {
        std::ofstream out(m_top / name, std::ios::binary);
        for (size_t i = 0; i < bytes; ++i)
            out.put(static_cast<char>(Pattern(file, i)));
    }

    static sceCdlFILE Search(const char* name)
    {
        sceCdlFILE file{};
        // gtest's ASSERT macros need a function returning void, so a failed search is recorded
        // here and the caller carries on.
        EXPECT_EQ(sceCdSearchFile(&file, name), 1) << name;
        return file;
    }

    fs::path m_top;
    hostSettings m_saved;
    sceCdRMode m_mode{255, 1, 0, 0};
};

} // namespace

TEST_F(hostCdDriveTest, FilesGetSectorsInTheOrderFirstSearched)
{
    sceCdlFILE c = Search("\\DATA\\C.BIN;1");
    sceCdlFILE a = Search("cdrom0:\\DATA\\A.BIN;1");
    sceCdlFILE empty = Search("\\data\\empty.bin;1");
    sceCdlFILE again = Search("\\Data\\c.bin;1");
    EXPECT_EQ(c.lsn, hostCdDisc::c_firstFileSector);
    EXPECT_EQ(c.size, 5000u);
    EXPECT_STREQ(c.name, "c.bin");
    // Sizes round up to whole sectors: the 5,000 bytes of c.bin take three and the 3,000 of a.bin
    // take two, and the next file starts right behind.
    EXPECT_EQ(a.lsn, c.lsn + 3);
    EXPECT_EQ(empty.lsn, a.lsn + 2);
    EXPECT_EQ(empty.size, 0u);
    EXPECT_EQ(again.lsn, c.lsn);
    // The fourth search differs from the first only in letter case, so it finds the same entry and
    // adds none.
    EXPECT_EQ(hostCdDisc::Files(), 3);

    sceCdlFILE none{};
    EXPECT_EQ(sceCdSearchFile(&none, "\\DATA\\NONE.BIN;1"), 0);
    EXPECT_EQ(sceCdSearchFile(&none, "\\DATA"), 0); // a folder is not a file
    // A hook that does nothing is in place for this one search. The file does exist one level
    // above the disc, so the 0 means the path was turned down, not that nothing was there.
    host::SetDebugHook([](const char*, size_t, void*) {}, nullptr);
    EXPECT_EQ(sceCdSearchFile(&none, "\\..\\SECRET.BIN;1"), 0);
    host::SetDebugHook(nullptr, nullptr);

    hostSettings settings = hostSettings::Current();
    settings.hasDisc = false;
    hostSettings::Set(settings);
    // The same name was found earlier in this test; without a disc even a known file is no longer
    // found.
    EXPECT_EQ(sceCdSearchFile(&none, "\\DATA\\A.BIN;1"), 0);
}

TEST_F(hostCdDriveTest, DataArrivesWhenAPollFindsTheReadFinished)
{
    sceCdlFILE a = Search("\\DATA\\A.BIN;1");
    // Searched straight after a.bin, so its sectors follow directly and one read can span both
    // files.
    sceCdlFILE c = Search("\\DATA\\C.BIN;1");
    cdDrive::SetReadLatency(3);
    // Two sectors of a.bin (the second padded with zeros), then the first of c.bin.
    std::vector<uint8_t> buffer(3 * c_sector, 0xEE);
    ASSERT_EQ(sceCdRead(a.lsn, 3, buffer.data(), &m_mode), 1);
    EXPECT_EQ(sceCdRead(a.lsn, 1, buffer.data(), &m_mode), 0); // one command at a time
    // With a latency of 3, polls one to three answer busy and leave the buffer alone; the fourth
    // delivers all the data.
    for (int poll = 0; poll < 3; ++poll)
    {
        EXPECT_EQ(sceCdSync(1), 1);
        EXPECT_EQ(buffer[0], 0xEE);
    }
    EXPECT_EQ(sceCdSync(1), 0);
    EXPECT_EQ(sceCdGetError(), cdDrive::c_errorNone);
    for (size_t i = 0; i < 3 * c_sector; ++i)
    {
        uint8_t expected = i < 3000 ? Pattern(1, i) : i < 2 * c_sector ? 0 : Pattern(3, i - 2 * c_sector);
        ASSERT_EQ(buffer[i], expected) << i;
    }
    EXPECT_EQ(c.lsn, a.lsn + 2);
    EXPECT_EQ(cdDrive::SectorsRead(), 3u);
}

TEST_F(hostCdDriveTest, RefusesAndFailsReadsAsScripted)
{
    sceCdlFILE a = Search("\\DATA\\A.BIN;1");
    std::vector<uint8_t> buffer(c_sector, 0xEE);
    cdDrive::RefuseReads(2);
    EXPECT_EQ(sceCdRead(a.lsn, 1, buffer.data(), &m_mode), 0);
    EXPECT_EQ(sceCdRead(a.lsn, 1, buffer.data(), &m_mode), 0);
    // A refused read is never accepted (0), while a failed one is accepted (1) and shows its error
    // only after the sync. Hence the totals below: two refusals, and two commands made up of the
    // failed read and the good one.
    cdDrive::FailReads(1);
    ASSERT_EQ(sceCdRead(a.lsn, 1, buffer.data(), &m_mode), 1);
    EXPECT_EQ(sceCdSync(0), 0);
    EXPECT_EQ(sceCdGetError(), cdDrive::c_errorRead);
    EXPECT_EQ(buffer[0], 0xEE);
    ASSERT_EQ(sceCdRead(a.lsn, 1, buffer.data(), &m_mode), 1);
    EXPECT_EQ(sceCdSync(0), 0);
    EXPECT_EQ(sceCdGetError(), cdDrive::c_errorNone);
    EXPECT_EQ(buffer[1], Pattern(1, 1));
    EXPECT_EQ(cdDrive::Refusals(), 2);
    EXPECT_EQ(cdDrive::ReadCommands(), 2);
}

TEST_F(hostCdDriveTest, BlockingSyncGivesUpOnADriveThatNeverAnswers)
{
    sceCdlFILE a = Search("\\DATA\\A.BIN;1");
    std::vector<uint8_t> buffer(c_sector);
    cdDrive::SetReadLatency(-1);
    ASSERT_EQ(sceCdRead(a.lsn, 1, buffer.data(), &m_mode), 1);
    // IdleWaits is a running total, so only its growth across the blocking call is compared.
    uint64_t waits = hostClock::IdleWaits();
    EXPECT_EQ(sceCdSync(0), 1);
    EXPECT_EQ(hostClock::IdleWaits() - waits, static_cast<uint64_t>(cdDrive::c_blockingPolls));
    // Giving up does not cancel the read: the drive still reports busy.
    EXPECT_EQ(sceCdSync(1), 1);
}

TEST_F(hostCdDriveTest, StreamsWholeSectorsFromTheStartSector)
{
    sceCdlFILE c = Search("\\DATA\\C.BIN;1");
    std::vector<uint32_t> buffer(2 * c_sector / 4);
    uint32_t error = 0;
    cdDrive::FailStreamInit(true);
    EXPECT_EQ(sceCdStInit(80, 5, 0x100000), 0);
    cdDrive::FailStreamInit(false);
    EXPECT_EQ(sceCdStRead(1, buffer.data(), 1, &error), 0);
    EXPECT_EQ(error, static_cast<uint32_t>(cdDrive::c_errorNotReady));

    ASSERT_EQ(sceCdStInit(80, 5, 0x100000), 1);
    ASSERT_EQ(sceCdStStart(c.lsn, &m_mode), 1);
    EXPECT_TRUE(cdDrive::Streaming());
    EXPECT_EQ(sceCdStRead(1, buffer.data(), 1, &error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(buffer.data())[5], Pattern(3, 5));
    cdDrive::FailReads(1);
    EXPECT_EQ(sceCdStRead(1, buffer.data(), 1, &error), 0);
    EXPECT_EQ(error, static_cast<uint32_t>(cdDrive::c_errorRead));
    // The failed read did not move the stream on, so these are the second and third sectors of
    // c.bin. Index c_sector + 1000 in the buffer is therefore offset 2 * c_sector + 1000 in the
    // file.
    EXPECT_EQ(sceCdStRead(2, buffer.data(), 1, &error), 2);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    EXPECT_EQ(bytes[7], Pattern(3, c_sector + 7));
    EXPECT_EQ(bytes[c_sector + 1000], 0); // beyond c.bin's 5,000 bytes
    EXPECT_EQ(sceCdStStop(), 1);
    EXPECT_FALSE(cdDrive::Streaming());
}

TEST_F(hostCdDriveTest, AFolderTurnedIntoALinkAfterTheSearchIsNotReadThrough)
{
    const sceCdlFILE a = Search("\\DATA\\A.BIN;1");
    // The disc's folder swapped for a link to one outside with a file of the same name.
    fs::rename(m_top / "disc" / "Data", m_top / "moved");
    fs::create_directories(m_top / "outside");
    // Name and size match the real a.bin and only the pattern differs, so nothing but the link
    // itself can give the swap away.
    Write("outside/a.bin", 4, 3000);
    fs::create_directory_symlink(m_top / "outside", m_top / "disc" / "Data");
    std::vector<uint8_t> sector(hostCdDisc::c_sectorBytes, 0xEE);
    EXPECT_FALSE(hostCdDisc::ReadSectors(a.lsn, 1, sector.data()));
    EXPECT_NE(sector[1], Pattern(4, 1));
}
