#include "platform/lib/MC_Library.h"
#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{

class mcCardLibraryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orv-mc-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_top = pattern;
        m_saved = hostSettings::Current();
        hostSettings settings = m_saved;
        std::snprintf(settings.cardDir, sizeof(settings.cardDir), "%s", m_top.c_str());
        settings.cardPullPort = -1;
        hostSettings::Set(settings);
        host::SetDebugHook(&Capture, this);
        ASSERT_EQ(sceMcInit(), 0);
    }
    void TearDown() override
    {
        sceMcEnd();
        host::McReset();
        host::SetDebugHook(nullptr, nullptr);
        hostSettings::Set(m_saved);
        fs::remove_all(m_top);
    }

    static void Capture(const char* text, size_t length, void* context)
    {
        static_cast<mcCardLibraryTest*>(context)->m_output.append(text, length);
    }

    // Waits for the request's end; its result.
    static int Sync()
    {
        int command = 0;
        int result = 0;
        EXPECT_EQ(sceMcSync(c_mcSyncWait, &command, &result), 1);
        return result;
    }

    void Write(const std::string& path, const std::string& bytes)
    {
        const fs::path full = m_top / path;
        fs::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
    }

    std::string Read(const std::string& path) const
    {
        std::ifstream in(m_top / path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int GetInfo(int port, int* type, int* free, int* format)
    {
        EXPECT_EQ(sceMcGetInfo(port, 0, type, free, format), 0);
        return Sync();
    }

    int Open(const char* path, int mode)
    {
        EXPECT_EQ(sceMcOpen(0, 0, path, mode), 0);
        return Sync();
    }

    int WriteFile(int fd, const std::string& bytes)
    {
        EXPECT_EQ(sceMcWrite(fd, bytes.data(), static_cast<int>(bytes.size())), 0);
        return Sync();
    }

    int Close(int fd)
    {
        EXPECT_EQ(sceMcClose(fd), 0);
        return Sync();
    }

    fs::path m_top;
    hostSettings m_saved;
    std::string m_output;
};

constexpr int c_write = c_mcOpenRead | c_mcOpenWrite | c_mcOpenCreate;

} // namespace

TEST_F(mcCardLibraryTest, InitTracesEachPortAndAMissingFolderIsAnEmptyFormattedCard)
{
    Write("card1/.card", "present 0\n");
    m_output.clear();
    sceMcInit();
    EXPECT_EQ(m_output, "host: memory card port 1: " + (m_top / "card0").string() + ", formatted, 8000 KB free\n" +
                            "host: memory card port 2: " + (m_top / "card1").string() + ", no card\n");
    int type = 0;
    int free = 0;
    int format = 0;
    EXPECT_EQ(GetInfo(0, &type, &free, &format), c_mcNewCard);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(free, 8000);
    EXPECT_EQ(format, 1);
    EXPECT_EQ(GetInfo(0, &type, &free, &format), c_mcOk);
    EXPECT_EQ(GetInfo(1, &type, &free, &format), c_mcNoCard);
    EXPECT_FALSE(fs::exists(m_top / "card0"));
}

TEST_F(mcCardLibraryTest, ASerialChangeIsOneSwapAndAnUnformattedCardHasNoSpace)
{
    int type = 0;
    int free = 0;
    int format = 0;
    EXPECT_EQ(GetInfo(0, &type, &free, &format), c_mcNewCard);
    Write("card0/.card", "serial 7\n");
    EXPECT_EQ(GetInfo(0, &type, &free, &format), c_mcNewCard);
    EXPECT_EQ(GetInfo(0, &type, &free, &format), c_mcOk);
    Write("card0/.card", "serial 8\nformatted 0\ncapacity 100\n");
    EXPECT_EQ(GetInfo(0, &type, &free, &format), c_mcUnformatted);
    EXPECT_EQ(format, 0);
    EXPECT_EQ(free, 0);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(Open("/a", c_write), c_mcUnformatted);
    // The format empties the card and marks it formatted; its other settings stay.
    Write("card0/old", "x");
    ASSERT_EQ(sceMcFormat(0, 0), 0);
    EXPECT_EQ(Sync(), c_mcOk);
    EXPECT_FALSE(fs::exists(m_top / "card0" / "old"));
    EXPECT_EQ(GetInfo(0, &type, &free, &format), c_mcOk);
    EXPECT_EQ(format, 1);
    EXPECT_EQ(free, 100);
}

TEST_F(mcCardLibraryTest, TheCardFileKeepsItsDefaultsForWhatItCannotRead)
{
    const struct
    {
        const char* text;
        bool present;
        bool formatted;
        uint32_t capacity;
        uint64_t serial;
    } cases[] = {
        {"", true, true, 8000, 0},
        {"present 0\nformatted 0\ncapacity 12\nserial 99\n", false, false, 12, 99},
        {"present 2\nformatted x\ncapacity -1\nserial\n", true, true, 8000, 0},
        {"capacity 5 6\nPRESENT 0\n\x01\xff garbage", true, true, 8000, 0},
        {"  formatted   0  \r\n", true, false, 8000, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const host::McCardState state = host::McParseCardFile(c.text, static_cast<int>(std::strlen(c.text)));
        EXPECT_EQ(state.present, c.present);
        EXPECT_EQ(state.formatted, c.formatted);
        EXPECT_EQ(state.capacityKB, c.capacity);
        EXPECT_EQ(state.serial, c.serial);
    }
}

TEST_F(mcCardLibraryTest, UsedSpaceCountsClustersAndFoldersAndAFullCardRefusesTheWrite)
{
    Write("card0/.card", "capacity 4\n");
    Write("card0/SAVE/a", std::string(1025, 'a'));
    int free = 0;
    GetInfo(0, nullptr, &free, nullptr);
    EXPECT_EQ(free, 1); // one for the folder, two for the file
    const int fd = Open("/SAVE/a", c_write);
    ASSERT_GE(fd, 0);
    // The old file's two clusters come free with its replacement: three fit, four do not.
    EXPECT_EQ(WriteFile(fd, std::string(3 * 1024, 'b')), 3 * 1024);
    EXPECT_EQ(WriteFile(fd, "c"), c_mcFull);
    // A failed write leaves the file as it was.
    EXPECT_EQ(Close(fd), c_mcOk);
    EXPECT_EQ(Read("card0/SAVE/a"), std::string(1025, 'a'));
    EXPECT_FALSE(fs::exists(m_top / "card0" / "SAVE" / ".a.staging"));
    ASSERT_EQ(sceMcMkdir(0, 0, "/MORE"), 0);
    EXPECT_EQ(Sync(), c_mcOk);
    ASSERT_EQ(sceMcMkdir(0, 0, "/LAST"), 0);
    EXPECT_EQ(Sync(), c_mcFull);
}

TEST_F(mcCardLibraryTest, AWriteReplacesItsFileOnlyAtTheClose)
{
    Write("card0/D/f", "old");
    int fd = Open("/D/f", c_write);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(WriteFile(fd, "new content"), 11);
    EXPECT_EQ(Read("card0/D/f"), "old");
    host::McPullCard(0);
    EXPECT_EQ(Close(fd), c_mcNoCard);
    host::McInsertCard(0);
    EXPECT_EQ(Read("card0/D/f"), "old");
    EXPECT_FALSE(fs::exists(m_top / "card0" / "D" / ".f.staging"));

    fd = Open("/D/f", c_write);
    EXPECT_EQ(WriteFile(fd, "new content"), 11);
    EXPECT_EQ(Close(fd), c_mcOk);
    EXPECT_EQ(Read("card0/D/f"), "new content");
    fd = Open("/D/f", c_mcOpenRead);
    char buffer[32] = {};
    ASSERT_EQ(sceMcRead(fd, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(Sync(), 11);
    EXPECT_STREQ(buffer, "new content");
    EXPECT_EQ(Close(fd), c_mcOk);

    // A staging file a crash left goes at the next start; the file stays.
    Write("card0/D/.f.staging", "half");
    sceMcInit();
    EXPECT_FALSE(fs::exists(m_top / "card0" / "D" / ".f.staging"));
    EXPECT_EQ(Read("card0/D/f"), "new content");
}

TEST_F(mcCardLibraryTest, TheCardIsPulledAtTheRequestItsSettingNames)
{
    host::McPullAtRequest(0, host::McRequestCount(0) + 2);
    int type = 0;
    EXPECT_EQ(GetInfo(0, &type, nullptr, nullptr), c_mcNewCard);
    EXPECT_EQ(GetInfo(0, &type, nullptr, nullptr), c_mcNoCard);
    EXPECT_EQ(GetInfo(0, &type, nullptr, nullptr), c_mcNoCard);
    host::McInsertCard(0);
    // Put back, it is another card to the library.
    EXPECT_EQ(GetInfo(0, &type, nullptr, nullptr), c_mcNewCard);

    const struct
    {
        const char* value;
        int port;
        uint32_t request;
    } cases[] = {{"1:3", 0, 3}, {"2:12", 1, 12}, {"0:3", -1, 0}, {"3:1", -1, 0}, {"1:0", -1, 0}, {"1:x", -1, 0}, {"1", -1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        setenv("ORV_CARD_PULL", c.value, 1);
        const hostSettings settings = hostSettings::FromEnvironment();
        EXPECT_EQ(settings.cardPullPort, c.port);
        EXPECT_EQ(settings.cardPullRequest, c.request);
    }
    unsetenv("ORV_CARD_PULL");
}

TEST_F(mcCardLibraryTest, RefusedPathsNameNoEntry)
{
    Write("card0/D/f", "x");
    const char* refused[] = {"", "/", "/D/../D/f", "/./D", "//D", "/D/", "/D\\f", "/.card", "/D/.f.staging",
                             "/ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", "/*/f", "/D/f*"};
    for (const char* path : refused)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(Open(path, c_mcOpenRead), c_mcNoEntry);
        ASSERT_EQ(sceMcMkdir(0, 0, path), 0);
        EXPECT_EQ(Sync(), c_mcNoEntry);
    }
    // 31 bytes is a name; a parent that is missing or a file is no folder.
    ASSERT_EQ(sceMcMkdir(0, 0, "/ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"), 0);
    EXPECT_EQ(Sync(), c_mcOk);
    EXPECT_EQ(Open("/NONE/f", c_write), c_mcNoEntry);
    EXPECT_EQ(Open("/D/f/g", c_write), c_mcNoEntry);
    EXPECT_EQ(Open("/D", c_mcOpenRead), c_mcNoEntry);
}

TEST_F(mcCardLibraryTest, DirectoryEntriesMatchTheLastPartInNameOrder)
{
    Write("card0/SAVE-B/f", "12345");
    Write("card0/SAVE-A", "file");
    Write("card0/.card", "");
    sceMcTblGetDir table[4] = {};
    ASSERT_EQ(sceMcGetDir(0, 0, "/SAVE-*", 0, 4, table), 0);
    ASSERT_EQ(Sync(), 2);
    EXPECT_STREQ(table[0].entryName, "SAVE-A");
    EXPECT_EQ(table[0].attrFile, c_mcAttrFile);
    EXPECT_EQ(table[0].fileSizeByte, 4u);
    EXPECT_STREQ(table[1].entryName, "SAVE-B");
    EXPECT_EQ(table[1].attrFile, c_mcAttrDirectory);
    ASSERT_EQ(sceMcGetDir(0, 0, "/SAVE-B/?", 0, 1, table), 0);
    ASSERT_EQ(Sync(), 1);
    EXPECT_EQ(table[0].fileSizeByte, 5u);
    ASSERT_EQ(sceMcGetDir(0, 0, "/*", 0, 4, table), 0);
    EXPECT_EQ(Sync(), 2); // the state file is hidden
    ASSERT_EQ(sceMcGetDir(0, 0, "/NONE/*", 0, 1, table), 0);
    EXPECT_EQ(Sync(), c_mcNoEntry);
    ASSERT_EQ(sceMcGetDir(0, 0, "/SAVE-C", 0, 1, table), 0);
    EXPECT_EQ(Sync(), 0);

    ASSERT_EQ(sceMcDelete(0, 0, "/SAVE-B"), 0);
    EXPECT_EQ(Sync(), c_mcNotEmpty);
    ASSERT_EQ(sceMcDelete(0, 0, "/SAVE-B/f"), 0);
    EXPECT_EQ(Sync(), c_mcOk);
    ASSERT_EQ(sceMcDelete(0, 0, "/SAVE-B/f"), 0);
    EXPECT_EQ(Sync(), c_mcNoEntry);
    ASSERT_EQ(sceMcDelete(0, 0, "/SAVE-B"), 0);
    EXPECT_EQ(Sync(), c_mcOk);
    EXPECT_FALSE(fs::exists(m_top / "card0" / "SAVE-B"));
}

TEST_F(mcCardLibraryTest, ARequestEndsAfterItsBusyPollsAndOneRunsAtATime)
{
    for (int polls : {0, 3})
    {
        SCOPED_TRACE(polls);
        host::McSetBusyPolls(polls);
        ASSERT_EQ(sceMcGetInfo(0, 0, nullptr, nullptr, nullptr), 0);
        EXPECT_NE(sceMcMkdir(0, 0, "/D"), 0);
        int command = 0;
        int result = 99;
        for (int i = 0; i < polls; ++i)
            EXPECT_EQ(sceMcSync(c_mcSyncPoll, &command, &result), 0);
        EXPECT_EQ(result, 99);
        EXPECT_EQ(sceMcSync(c_mcSyncPoll, &command, &result), 1);
        EXPECT_EQ(command, c_mcFuncGetInfo);
    }
    int command = 0;
    int result = 0;
    EXPECT_EQ(sceMcSync(c_mcSyncPoll, &command, &result), -1);
    EXPECT_NE(sceMcGetInfo(2, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_NE(sceMcGetInfo(0, 1, nullptr, nullptr, nullptr), 0);
}

TEST_F(mcCardLibraryTest, OpenFilesAreLimitedAndInjectedResultsDoNothing)
{
    Write("card0/f", "x");
    int fds[3];
    for (int& fd : fds)
    {
        fd = Open("/f", c_mcOpenRead);
        ASSERT_GE(fd, 0);
    }
    EXPECT_EQ(Open("/f", c_mcOpenRead), c_mcTooManyFiles);
    EXPECT_EQ(Close(fds[0]), c_mcOk);
    EXPECT_EQ(Close(fds[0]), c_mcNoEntry);
    host::McInjectResult(c_mcDenied);
    ASSERT_EQ(sceMcDelete(0, 0, "/f"), 0);
    EXPECT_EQ(Sync(), c_mcDenied);
    EXPECT_TRUE(fs::exists(m_top / "card0" / "f"));
}
