/*
 * Builds a small folder tree on disk, with links that stay inside it and links that leave it, and
 * resolves game-style paths against it. Resolving gives a path, which OpenResolved later checks
 * again while opening, since the tree may have changed in between. Refusals are observed in three
 * ways: by status, by the text sent to the debug hook and by the last refusal kept. Splitting a
 * device prefix from a name is tested separately and needs no files.
 */
#include "platform/host/HOST_Path.h"
#include "platform/host/HOST_Debug.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// The root handed to the resolver is m_top/disc, and m_top/outside is its sibling, so a path that
// leaves the root reaches a real file. A refusal therefore cannot be mistaken for a missing file.
class hostResolvePathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orv-path-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_top = pattern;
        m_root = m_top / "disc";
        fs::create_directories(m_root / "Data");
        fs::create_directories(m_root / "mixed");
        fs::create_directories(m_top / "outside");
        Write(m_root / "Data" / "Level1.bin");
        Write(m_root / "mixed" / "a.txt");
        // Differs from its neighbour only in case, so these tests need a temporary folder on a
        // case-sensitive file system.
        Write(m_root / "mixed" / "A.TXT");
        Write(m_top / "outside" / "secret.txt");
        fs::create_directory_symlink(m_top / "outside", m_root / "link_out");
        // The target is relative to the link's own folder, so this link stays inside the root.
        fs::create_directory_symlink("Data", m_root / "link_in");
        fs::create_symlink(m_top / "outside" / "secret.txt", m_root / "Data" / "escape.bin");
    }
    // remove_all deletes links themselves and does not follow them.
    void TearDown() override { fs::remove_all(m_top); }

    static void Write(const fs::path& path) { std::ofstream(path) << "x"; }

    // Leaves the path relative to the root in m_result, or clears it unless the status is Found,
    // so a result of an earlier call cannot linger.
    hostPathStatus Resolve(const char* path, bool absolute, bool create = false)
    {
        char out[host::c_hostPathBytes];
        hostPathStatus status = host::ResolvePath(m_root.c_str(), path, absolute, create, out, sizeof(out));
        m_result = status == hostPathStatus::Found ? fs::path(out).lexically_relative(m_root).string() : "";
        return status;
    }

    fs::path m_top;
    fs::path m_root;
    std::string m_result;
};

// Collects debug output while it lives. The hook holds this object's address, so the destructor
// must clear it; it sets no hook rather than the one that was there before.
struct Capture
{
    std::string text;
    static void Hook(const char* text, size_t length, void* context)
    {
        static_cast<Capture*>(context)->text.append(text, length);
    }
    Capture() { host::SetDebugHook(&Hook, this); }
    ~Capture() { host::SetDebugHook(nullptr, nullptr); }
};

} // namespace

TEST_F(hostResolvePathTest, FindsComponentsExactlyFirstThenIgnoringCase)
{
    struct Case
    {
        const char* path;
        bool absolute;
        const char* expected; // relative to the folder; null = not found
    };
    // A version suffix such as ";1" or ";12" is dropped, and both kinds of slash separate
    // components. For "MIXED/a.Txt" no name matches exactly, and "A.TXT" wins over "a.txt" because
    // 'A' (0x41) sorts before 'a' (0x61).
    const Case cases[] = {
        {"\\DATA\\LEVEL1.BIN;1", true, "Data/Level1.bin"},
        {".\\DATA\\LEVEL1.BIN", false, "Data/Level1.bin"},
        {"./data//level1.bin", false, "Data/Level1.bin"},
        {"Data/Level1.bin;12", false, "Data/Level1.bin"},
        {"mixed/a.txt", false, "mixed/a.txt"},
        {"mixed/A.TXT", false, "mixed/A.TXT"},
        {"MIXED/a.Txt", false, "mixed/A.TXT"}, // several match: the smallest name
        {"LINK_IN/level1.bin", false, "Data/Level1.bin"},
        {"Data/missing.bin", false, nullptr},
        {"Nothing/Level1.bin", false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        hostPathStatus status = Resolve(c.path, c.absolute);
        if (c.expected == nullptr)
        {
            EXPECT_EQ(status, hostPathStatus::NotFound);
            continue;
        }
        EXPECT_EQ(status, hostPathStatus::Found);
        EXPECT_EQ(m_result, c.expected);
    }
}

TEST_F(hostResolvePathTest, RefusesEveryWayOutOfTheFolder)
{
    // The first entry would end inside the folder and is still refused for naming "..". The
    // leading backslash is refused here because absolute is false; with true, such a path counts
    // from the root.
    const char* const refused[] = {
        "Data/../Data/Level1.bin",
        "..\\outside\\secret.txt",
        "/etc/passwd",
        "\\Data\\Level1.bin",
        "link_out/secret.txt",
        "LINK_OUT",
        "Data/escape.bin",
        "Data/host0:Level1.bin",
        "Data/Level1.bin\n",
        "Data/L\xC3\xA9vel1.bin",
        "Data/\x7F",
    };
    Capture capture;
    for (const char* path : refused)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(Resolve(path, false), hostPathStatus::Refused);
    }
    // The last component does not exist, so the refusal has to come from the folder it would be
    // created in.
    EXPECT_EQ(Resolve("link_out/new.bin", false, true), hostPathStatus::Refused);
    EXPECT_NE(capture.text.find("HOST: path refused (names ..): \"Data/../Data/Level1.bin\"\n"),
              std::string::npos);
    EXPECT_NE(capture.text.find("(outside the folder): \"link_out/secret.txt\""), std::string::npos);
    // The newline is printed as '?', so a refused path cannot break the message into two lines.
    EXPECT_NE(capture.text.find("(control or non-7-bit character): \"Data/Level1.bin?\""), std::string::npos);
    // Expects the create attempt above, as it was the last refusal; another refused path in
    // between would change the text.
    EXPECT_STREQ(host::LastPathRefusal(), "HOST: path refused (outside the folder): \"link_out/new.bin\"\n");
}

TEST_F(hostResolvePathTest, CreateAllowsOnlyAMissingLastComponent)
{
    // The existing folder takes its spelling from the disk, while the new file keeps the one asked
    // for.
    EXPECT_EQ(Resolve("data/New.bin", false, true), hostPathStatus::Found);
    EXPECT_EQ(m_result, "Data/New.bin");
    EXPECT_EQ(Resolve("data/level1.BIN", false, true), hostPathStatus::Found);
    EXPECT_EQ(m_result, "Data/Level1.bin");
    EXPECT_EQ(Resolve("nofolder/New.bin", false, true), hostPathStatus::NotFound);
}

TEST_F(hostResolvePathTest, AResolvedPathOpensOnlyWhileNoFolderOnTheWayBecameALink)
{
    char path[host::c_hostPathBytes];
    ASSERT_EQ(host::ResolvePath(m_root.c_str(), "data/level1.bin", false, false, path, sizeof(path)),
              hostPathStatus::Found);
    int fd = host::OpenResolved(m_root.c_str(), path, O_RDONLY, 0);
    EXPECT_GE(fd, 0);
    close(fd);

    // The folder swapped for a link to one outside holding a file of the same name.
    fs::rename(m_root / "Data", m_root / "Moved");
    fs::create_directories(m_top / "outside" / "Data");
    // Gives the swapped link a file to lead to, so the open below fails because of the link and
    // not because nothing is there.
    Write(m_top / "outside" / "Level1.bin");
    fs::create_directory_symlink(m_top / "outside", m_root / "Data");
    errno = 0;
    EXPECT_EQ(host::OpenResolved(m_root.c_str(), path, O_RDONLY, 0), -1);
    EXPECT_EQ(errno, ENOTDIR);

    // The file itself swapped for a link.
    fs::remove(m_root / "Data");
    // Removing "Data" took away only the link, so the real folder can have its name back.
    fs::rename(m_root / "Moved", m_root / "Data");
    fs::remove(m_root / "Data" / "Level1.bin");
    fs::create_symlink(m_top / "outside" / "secret.txt", m_root / "Data" / "Level1.bin");
    errno = 0;
    EXPECT_EQ(host::OpenResolved(m_root.c_str(), path, O_RDONLY, 0), -1);
    EXPECT_EQ(errno, ELOOP);

    // A path of another folder is not opened.
    EXPECT_EQ(host::OpenResolved((m_root / "mixed").c_str(), path, O_RDONLY, 0), -1);
    // The path lies below disc/Data, not below disc/mixed. ELOOP from the call before differs from
    // EACCES, so a stale errno would be noticed.
    EXPECT_EQ(errno, EACCES);
}

TEST(hostSplitDeviceTest, NamesTheDeviceAndTheRest)
{
    struct Case
    {
        const char* name;
        hostDevice device;
        const char* rest;
    };
    // The digit after the device name is optional. An unknown device still has its prefix split
    // off, while a colon after a slash, as in "a/b:c", belongs to the file name.
    const Case cases[] = {
        {"cdrom0:\\A.BIN;1", hostDevice::Disc, "\\A.BIN;1"},
        {"cdrom:\\A.BIN", hostDevice::Disc, "\\A.BIN"},
        {"host0:.\\A.BIN", hostDevice::Host, ".\\A.BIN"},
        {"host:a", hostDevice::Host, "a"},
        {"mc0:/A", hostDevice::Unknown, "/A"},
        {"data/a.bin", hostDevice::None, "data/a.bin"},
        {"a/b:c", hostDevice::None, "a/b:c"},
    };
    for (const Case& c : cases)
    {
        // Starts as null so that a split which leaves it unset fails the comparison, also for
        // names without a device.
        const char* rest = nullptr;
        EXPECT_EQ(host::SplitDevice(c.name, &rest), c.device) << c.name;
        EXPECT_STREQ(rest, c.rest);
    }
}
