/*
 * Checks the file calls that map device names such as host0: and cdrom0: onto folders, within a
 * folder tree built afresh for each test. SetUp points the settings at the tree's host and disc
 * folders and leaves one file beside them that no device name may reach. Open descriptors and
 * scripted failures are state shared by the whole process, so they are reset on both sides of a
 * test and the earlier settings are put back.
 */
#include "platform/lib/IOP_File.h"
#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{

class hostIopFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the X characters, so this has to be a
        // writable array.
        char pattern[] = "/tmp/orv-iop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_top = pattern;
        fs::create_directories(m_top / "host" / "data");
        fs::create_directories(m_top / "disc");
        std::ofstream(m_top / "host" / "data" / "l1.zip", std::ios::binary) << "0123456789";
        std::ofstream(m_top / "disc" / "D.BIN", std::ios::binary) << "disc";
        // It exists one level above both device folders, so a path that climbs to it must be
        // refused for leaving, not for finding nothing.
        std::ofstream(m_top / "secret.txt") << "secret";
        m_saved = hostSettings::Current();
        hostSettings settings = m_saved;
        std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s/host", m_top.c_str());
        std::snprintf(settings.discDir, sizeof(settings.discDir), "%s/disc", m_top.c_str());
        settings.hasDisc = true;
        hostSettings::Set(settings);
        iopFile::Reset();
        host::SetDebugHook([](const char*, size_t, void*) {}, nullptr);
    }
    void TearDown() override
    {
        host::SetDebugHook(nullptr, nullptr);
        // Drops descriptors a test left open before the folder under them is removed.
        iopFile::Reset();
        hostSettings::Set(m_saved);
        fs::remove_all(m_top);
    }

    fs::path m_top;
    hostSettings m_saved;
};

} // namespace

TEST_F(hostIopFileTest, ReadsAndSeeksAHostFileFoundIgnoringCase)
{
    // The name differs from data/l1.zip on disk in case, in its backslashes and in the leading dot
    // folder.
    int fd = sceOpen("host0:.\\DATA\\L1.ZIP", SCE_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sceLseek(fd, 0, SCE_SEEK_END), 10);
    EXPECT_EQ(sceLseek(fd, 4, SCE_SEEK_SET), 4);
    char buffer[16] = {};
    // A read stops at the end of the file: from offset 4 of 10 bytes, 6 are left, and the next
    // read gives 0.
    EXPECT_EQ(sceRead(fd, buffer, 16), 6);
    EXPECT_STREQ(buffer, "456789");
    EXPECT_EQ(sceRead(fd, buffer, 16), 0);
    int status = -1;
    EXPECT_EQ(sceIoctl(fd, 1, &status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sceClose(fd), 0);
    EXPECT_EQ(sceClose(fd), -EBADF);
    EXPECT_EQ(sceRead(fd, buffer, 1), -EBADF);

    // The ;1 suffix is not part of the name looked up, and D.BIN matches in any case.
    fd = sceOpen("cdrom0:\\d.bin;1", SCE_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sceRead(fd, buffer, 16), 4);
    EXPECT_EQ(sceClose(fd), 0);
    EXPECT_EQ(iopFile::OpenCount(), 0);
}

TEST_F(hostIopFileTest, RefusesPathsThatLeaveTheFolderOrNameNoDevice)
{
    struct Case
    {
        const char* name;
        int flags;
        int error;
    };
    // Leaving the folder gives -EACCES even for a file that exists, and also when the path first
    // enters data. Flags of 0 ask for neither reading nor writing, hence -EINVAL.
    const Case cases[] = {
        {"host0:/etc/passwd", SCE_RDONLY, -EACCES},
        {"host0:..\\secret.txt", SCE_RDONLY, -EACCES},
        {"host0:data/../../secret.txt", SCE_RDONLY, -EACCES},
        {"host0:data/cdrom0:x", SCE_RDONLY, -EACCES},
        {"host0:data/missing.bin", SCE_RDONLY, -ENOENT},
        {"host0:data", SCE_RDONLY, -EISDIR},
        {"data/l1.zip", SCE_RDONLY, -ENODEV},
        {"mc0:/data", SCE_RDONLY, -ENODEV},
        {"cdrom0:\\D.BIN;1", SCE_WRONLY | SCE_CREAT, -EROFS},
        {"host0:data/l1.zip", 0, -EINVAL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sceOpen(c.name, c.flags), c.error) << c.name;
}

TEST_F(hostIopFileTest, WritesCreateAFileInsideTheFolder)
{
    int fd = sceOpen("host0:data/out.bin", SCE_WRONLY | SCE_CREAT | SCE_TRUNC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sceWrite(fd, "abc", 3), 3);
    EXPECT_EQ(sceClose(fd), 0);
    std::ifstream in(m_top / "host" / "data" / "out.bin");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "abc");
}

TEST_F(hostIopFileTest, ScriptedReadFailuresAndTheDescriptorLimit)
{
    int fd = sceOpen("host0:data/l1.zip", SCE_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[4];
    // The scripted failure is used up by one read; the read after it returns its 4 bytes.
    iopFile::FailReads(1);
    EXPECT_LT(sceRead(fd, buffer, 4), 0);
    EXPECT_EQ(sceRead(fd, buffer, 4), 4);
    // Starts at 1 because fd above is still open, so the loop fills the table exactly and the next
    // open is one too many.
    for (int i = 1; i < iopFile::c_maxOpen; ++i)
        ASSERT_GE(sceOpen("host0:data/l1.zip", SCE_RDONLY), 0);
    EXPECT_EQ(sceOpen("host0:data/l1.zip", SCE_RDONLY), -EMFILE);
    iopFile::Reset();
    EXPECT_EQ(iopFile::OpenCount(), 0);
}
