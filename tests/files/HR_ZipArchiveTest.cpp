/*
 * Builds zip archives in memory, writes them to the temporary folder and checks what the file
 * library makes of them. A test constructs an hrZipArchive on the file and then reads entries
 * through plain hrFile opens, so each lookup goes through the shared hrZipFileDirectory and not
 * through the archive object. Destroying an archive takes its records out of that directory, which
 * is why scopes and unique_ptr resets matter here. Damage ends the process unless a test turns
 * that off: tests that expect error codes do so first, the others run the damaged open inside a
 * death test.
 */
#include "HR_TestFolder.h"

#include "files/HR_FileRepDisk.h"

#include <algorithm>
#include <functional>
#include <memory>

using hrTest::FatalToStderr;
using hrTest::MakeZip;
using hrTest::Put16;
using hrTest::Put32;
using hrTest::Words;
using hrTest::ZipEntry;

namespace
{

// The folder fixture's SetUp selects the host, so archives under "host/" are the ones opened until
// a test sets g_kswUseFinalMedia.
class hrZipArchiveTest : public hrTest::Folder
{
protected:
    // Goes through the ordinary file open, so a match covers lookup, decompression and reading
    // together. A failed open is reported with the name, and the test carries on.
    std::string Entry(const char* name)
    {
        hrFile file(name, "rb");
        EXPECT_TRUE(file.IsOpen()) << name;
        return ReadAll(file);
    }

    // The lambda captures nothing, so the vector travels through the context pointer. Sorting
    // keeps the expected lists independent of the order in which Walk visits the records.
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        hrZipFileDirectory::GetInstance()->Walk(
            [](const char* name, hrZipArchive*, int, void* context)
            { static_cast<std::vector<std::string>*>(context)->push_back(name); },
            &names);
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The header offsets of the one entry of a small archive.
struct Layout
{
    size_t local;
    // Counted from the start of the whole file: MakeZip adds the length of the local part to each
    // central offset.
    size_t central;
    // First byte of the entry's contents, past the 30-byte local header and the name. For the
    // 14-character name of the damage test this is 0 + 30 + 14 = 44.
    size_t data;
};

} // namespace

TEST_F(hrZipArchiveTest, StoredAndDeflatedEntriesAreFoundByAnyCaseAndSlash)
{
    std::string text = Words(200000);
    std::string binary = hrTest::Pattern(70000);
    // "Data/" is a folder entry with no contents. It must not turn up among the names below, while
    // the folder itself still has to lead to the files inside it.
    Write("host/arc.zip", MakeZip({{"Data/", "", 0},
                                   {"Data/Level1.bin", binary, 0},
                                   {"Data/Sub/Words.txt", text, 8},
                                   {"top.txt", "top", 8}}));
    hrZipArchive archive("arc.zip", "");
    ASSERT_TRUE(archive.IsArchiveOpen());
    EXPECT_EQ(archive.LastError(), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"DATA/LEVEL1.BIN", "DATA/SUB/WORDS.TXT", "TOP.TXT"}));
    // Backslashes, a leading slash and a doubled slash must all reach the same record as the plain
    // upper-case path.
    for (const char* name : {"data\\level1.BIN", "/data/level1.bin", "DATA//LEVEL1.BIN"})
        EXPECT_EQ(Entry(name), binary) << name;
    EXPECT_EQ(Entry("data/sub/words.txt"), text);
    EXPECT_EQ(Entry("Top.txt"), "top");

    hrFile folder;
    // A folder is no file, and a file cannot serve as a folder on the way to something else: both
    // opens fail.
    EXPECT_FALSE(folder.Open("data", "rb"));
    EXPECT_FALSE(folder.Open("data/level1.bin/x", "rb"));
    EXPECT_EQ(folder.LastError(), 0); // the disc-and-host repository had the last word

    // The same through the disc's sector reads.
    g_kswUseFinalMedia = true;
    Write("disc/ARC2.ZIP", MakeZip({{"disc.txt", text, 8}}));
    hrZipArchive disc("arc2.zip", "");
    ASSERT_TRUE(disc.IsArchiveOpen());
    // The first archive is still open here, but it has no such entry, so these bytes can only come
    // from the disc's archive.
    EXPECT_EQ(Entry("DISC.TXT"), text);
}

TEST_F(hrZipArchiveTest, AnEmptyArchiveOpensWithNoEntries)
{
    // With no entries MakeZip returns just the 22-byte end record, the smallest archive that must
    // still open.
    Write("host/empty.zip", MakeZip({}));
    hrZipArchive archive("empty.zip", "");
    EXPECT_TRUE(archive.IsArchiveOpen());
    EXPECT_EQ(hrZipFileDirectory::GetInstance()->CountRecords(), 0);

    // A missing archive stays closed but leaves the error at 0, unlike a damaged one, which
    // reports hrFileError_BadArchive.
    hrZipArchive missing("missing.zip", "");
    EXPECT_FALSE(missing.IsArchiveOpen());
    EXPECT_EQ(missing.LastError(), 0);
    // Starts at -1 so that the 0 checked below must have been written by Open.
    int size = -1;
    EXPECT_EQ(missing.Open(0, size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(hrZipArchiveTest, TheArchiveOpenedLastServesAName)
{
    // Both archives hold the same path in different case, so the later one takes over the name.
    Write("host/first.zip", MakeZip({{"a/same.txt", "first"}, {"a/only1.txt", "one"}}));
    Write("host/second.zip", MakeZip({{"A/Same.txt", "second"}}));
    auto first = std::make_unique<hrZipArchive>("first.zip", "");
    auto second = std::make_unique<hrZipArchive>("second.zip", "");
    EXPECT_EQ(Entry("a/same.txt"), "second");
    second.reset();
    hrFile gone;
    // Closing the second archive does not bring the first one's entry back: the name is gone
    // although first.zip is still open and contains it. Entries that were never replaced stay
    // reachable.
    EXPECT_FALSE(gone.Open("a/same.txt", "rb"));
    EXPECT_EQ(Entry("a/only1.txt"), "one");
    first.reset();
    EXPECT_EQ(hrZipFileDirectory::GetInstance()->CountRecords(), 0);
}

TEST_F(hrZipArchiveTest, AnEntryAndAFolderMayShareAName)
{
    // "x" has to exist as a file and as the folder of "x/y" at once, so neither record may
    // displace the other.
    Write("host/arc.zip", MakeZip({{"x", "file x"}, {"x/y", "file y"}}));
    hrZipArchive archive("arc.zip", "");
    EXPECT_EQ(Entry("x"), "file x");
    EXPECT_EQ(Entry("x/y"), "file y");
}

TEST_F(hrZipArchiveTest, TheBackupCopySuppliesWhatTheMainFileCannot)
{
    std::string text = Words(100000, 3);
    std::vector<size_t> locals;
    std::string zip = MakeZip({{"words.txt", text, 8}}, &locals);
    Write("host/backup.zip", zip);
    std::string broken = zip;
    // Skips the 30-byte header and the 9 characters of "words.txt", then goes half the compressed
    // size (header field 18) further. The flipped bits lie in the middle of the deflated data, so
    // the headers stay whole, the archive opens, and the damage shows up when the entry is read.
    // The file length is unchanged, which the size comparison with the backup needs.
    broken[locals[0] + 30 + 9 + hrTest::Get32(zip, locals[0] + 18) / 2] ^= 0x55;
    Write("host/main.zip", broken);
    {
        hrZipArchive archive("main.zip", "backup.zip");
        ASSERT_TRUE(archive.IsArchiveOpen());
        EXPECT_EQ(Entry("words.txt"), text);
    }

    // One extra byte is enough to make the backup's size differ, and the archive is then refused
    // at open.
    Write("host/short.zip", zip + "x");
    hrZipArchive differs("main.zip", "short.zip");
    EXPECT_FALSE(differs.IsArchiveOpen());
    EXPECT_EQ(differs.LastError(), hrFileError_BackupSizeDiffers);

    // Naming a backup that does not exist also keeps the archive closed, even though the main file
    // is there.
    hrZipArchive noBackup("main.zip", "none.zip");
    EXPECT_FALSE(noBackup.IsArchiveOpen());

    // The broken file serves as its own backup: the sizes agree, so the archive opens, and then
    // both copies fail on the same entry.
    EXPECT_DEATH(
        {
            FatalToStderr();
            hrZipArchive archive("main.zip", "main.zip");
            hrFile file("words.txt", "rb");
        },
        "GDROM error: main and backup files corrupt");
}

TEST_F(hrZipArchiveTest, TheBackupCopyCoversDiscReadErrors)
{
    g_kswUseFinalMedia = true;
    std::string text = Words(100000, 4);
    std::string zip = MakeZip({{"words.txt", text, 8}});
    Write("disc/MAIN.ZIP", zip);
    Write("disc/BACKUP.ZIP", zip);
    // Opened before the read failures are set up, so that they strike the entry's data and not the
    // reading of the archive's directory. Their number covers the first attempt and every retry.
    hrZipArchive archive("main.zip", "backup.zip");
    ASSERT_TRUE(archive.IsArchiveOpen());
    // The main file's next read fails however often it is asked; the backup's reads work.
    cdDrive::FailReads(hrFileRepDisk::c_readRetries + 1);
    EXPECT_EQ(Entry("words.txt"), text);
}

TEST_F(hrZipArchiveTest, DamagedArchivesAreErrorsNeverCrashes)
{
    // Without this the first damaged case would end the process instead of setting an error code.
    // TearDown turns it on again.
    kswSetDamageIsFatal(false);
    const std::string name = "Data/Entry.bin";
    const std::string text = Words(20000, 5);
    using Mutation = std::function<void(std::string&, const Layout&)>;
    struct Case
    {
        const char* what;
        uint16_t method;
        Mutation mutate;
        // Whether the archive gets past its constructor. Damage found there must leave no records
        // at all; damage found later costs just the entry.
        bool archiveOpens;
        bool entryOpens;
    };
    // The two intact cases show that the builder itself is sound, so a failure further down comes
    // from the mutation. Sizes of 19999 and 20001 sit one byte either side of the real 20000.
    const Case cases[] = {
        {"intact stored", 0, [](std::string&, const Layout&) {}, true, true},
        {"intact deflated", 8, [](std::string&, const Layout&) {}, true, true},
        {"not a zip", 8, [](std::string& z, const Layout&) { z = "this is not a zip archive at all"; }, false,
         false},
        {"empty file", 8, [](std::string& z, const Layout&) { z.clear(); }, false, false},
        {"cut in the central header", 8, [](std::string& z, const Layout& l) { z.resize(l.central + 20); },
         false, false},
        {"cut in the entry data", 8, [](std::string& z, const Layout& l) { z.resize(l.data + 10); }, false,
         false},
        {"cut before the end record", 8, [](std::string& z, const Layout&) { z.resize(z.size() - 22); },
         false, false},
        {"local offset beyond the file", 8,
         [](std::string& z, const Layout& l) { Put32(z, l.central + 42, 1u << 30); }, false, false},
        {"name length beyond the file", 8,
         [](std::string& z, const Layout& l) { Put16(z, l.central + 28, 60000); }, false, false},
        {"huge skip in a local header", 8,
         [](std::string& z, const Layout& l) { Put32(z, l.local + 18, 0xFFFFFFF0); }, false, false},
        {"huge size", 8,
         [](std::string& z, const Layout& l)
         {
             // Both headers get the same size, so the refusal cannot come from a mismatch between
             // them.
             Put32(z, l.local + 22, 0xFFFFFFF0);
             Put32(z, l.central + 24, 0xFFFFFFF0);
         },
         true, false},
        {"size above what deflate can give", 8,
         [](std::string& z, const Layout& l) { Put32(z, l.local + 22, 1u << 26); }, true, false},
        {"size too large", 8, [](std::string& z, const Layout& l) { Put32(z, l.local + 22, 20001); }, true,
         false},
        {"size too small", 8, [](std::string& z, const Layout& l) { Put32(z, l.local + 22, 19999); }, true,
         false},
        {"stored sizes differ", 0, [](std::string& z, const Layout& l) { Put32(z, l.local + 22, 19999); },
         true, false},
        {"bad deflate data", 8,
         [](std::string& z, const Layout& l)
         {
             // The low three bits of 0xFF mark a final block of type 3, which deflate reserves, so
             // decompression fails at the first byte.
             for (size_t i = 0; i < 64; ++i)
                 z[l.data + i] = static_cast<char>(0xFF);
         },
         true, false},
        {"wrong CRC", 0, [](std::string& z, const Layout& l) { z[l.data + 100] ^= 1; }, true, false},
        {"local offset to the middle", 8,
         [](std::string& z, const Layout& l) { Put32(z, l.central + 42, 7); }, true, false},
        {"unknown method", 8, [](std::string& z, const Layout& l) { Put16(z, l.local + 8, 12); }, true,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<size_t> locals;
        std::vector<size_t> centrals;
        std::string zip = MakeZip({{name, text, c.method}}, &locals, &centrals);
        // Taken before the mutation, which may shorten or even empty the archive.
        Layout layout{locals[0], centrals[0], locals[0] + 30 + name.size()};
        c.mutate(zip, layout);
        Write("host/damaged.zip", zip);
        // Lives for one round, so its records are gone before the next round writes the same file
        // name again.
        hrZipArchive archive("damaged.zip", "");
        EXPECT_EQ(archive.IsArchiveOpen(), c.archiveOpens);
        if (!c.archiveOpens)
        {
            EXPECT_EQ(archive.LastError(), hrFileError_BadArchive);
            EXPECT_EQ(hrZipFileDirectory::GetInstance()->CountRecords(), 0);
            continue;
        }
        hrFile file;
        // Damage to an entry must already make the open fail, before a caller has seen any bytes;
        // the error is then read from the archive.
        EXPECT_EQ(file.Open(name.c_str(), "rb"), c.entryOpens);
        if (c.entryOpens)
            EXPECT_EQ(ReadAll(file), text);
        else
            EXPECT_EQ(archive.LastError(), hrFileError_BadArchive);
    }
}

TEST_F(hrZipArchiveTest, LongEntryNamesAreRejected)
{
    kswSetDamageIsFatal(false);
    // 255 characters is the longest name accepted, and it is still matched without regard to case;
    // 256 makes the whole archive bad.
    Write("host/fits.zip", MakeZip({{std::string(255, 'n'), "fits"}}));
    hrZipArchive fits("fits.zip", "");
    EXPECT_TRUE(fits.IsArchiveOpen());
    EXPECT_EQ(Entry(std::string(255, 'N').c_str()), "fits");
    Write("host/long.zip", MakeZip({{std::string(256, 'n'), "long"}}));
    hrZipArchive tooLong("long.zip", "");
    EXPECT_FALSE(tooLong.IsArchiveOpen());
    EXPECT_EQ(tooLong.LastError(), hrFileError_BadArchive);
}

TEST_F(hrZipArchiveTest, StructuralDamageIsFatal)
{
    // The end record starts with "PK", 5, 6. Here the last byte is 5, so the search for the
    // signature finds nothing.
    Write("host/bad.zip", "PK\x05\x05 no signature here");
    EXPECT_DEATH((FatalToStderr(), hrZipArchive("bad.zip", "")),
                 "Failed to find header signature for /bad.zip");
    Write("host/long.zip", MakeZip({{std::string(300, 'n'), "long"}}));
    EXPECT_DEATH((FatalToStderr(), hrZipArchive("long.zip", "")),
                 "Corrupt zip archive /long.zip: entry name longer than 255 characters");

    std::vector<size_t> locals;
    std::string zip = MakeZip({{"e.bin", Words(5000), 8}}, &locals);
    std::string badData = zip;
    // The data starts at 30 + 5, after the header and "e.bin".
    for (size_t i = 0; i < 32; ++i)
        badData[locals[0] + 35 + i] = static_cast<char>(0xFF);
    Write("host/data.zip", badData);
    EXPECT_DEATH(
        {
            FatalToStderr();
            hrZipArchive archive("data.zip", "");
            hrFile file("e.bin", "rb");
        },
        "GDROM error: file corrupt, no backup");
    // Changes the copy whose data is intact, so the compression method is the one thing wrong with
    // it.
    Put16(zip, locals[0] + 8, 12);
    Write("host/method.zip", zip);
    EXPECT_DEATH(
        {
            FatalToStderr();
            hrZipArchive archive("method.zip", "");
            hrFile file("e.bin", "rb");
        },
        "Unknown compression method");
}

TEST_F(hrZipArchiveTest, AFolderOfSixtyFiveThousandEntriesOpensAndEveryEntryIsFoundBigHeap)
{
    // The highest count that the 16-bit fields of the end record can hold.
    constexpr int c_count = 65535;
    std::vector<ZipEntry> entries;
    entries.reserve(c_count);
    // Each entry contains its own index, so a lookup that lands on a neighbour gives the wrong
    // text.
    for (int i = 0; i < c_count; ++i)
        entries.push_back({"many/e" + std::to_string(i) + ".txt", std::to_string(i), 0});
    Write("host/many.zip", MakeZip(entries));
    // Shares the folder "many" with the large archive and has an "e7.txt" at the top, which must
    // not be confused with "many/e7.txt".
    Write("host/other.zip", MakeZip({{"many/other.txt", "other"}, {"e7.txt", "top"}}));
    auto other = std::make_unique<hrZipArchive>("other.zip", "");
    auto many = std::make_unique<hrZipArchive>("many.zip", "");
    ASSERT_TRUE(many->IsArchiveOpen());
    // The three extra records are the two files of other.zip and the folder "many", counted once
    // for both archives.
    EXPECT_EQ(hrZipFileDirectory::GetInstance()->CountRecords(), c_count + 3);
    for (int i : {0, 1, 7, 4096, c_count - 1})
        EXPECT_EQ(Entry(("MANY/E" + std::to_string(i) + ".TXT").c_str()), std::to_string(i));
    EXPECT_EQ(Entry("many/other.txt"), "other");
    EXPECT_EQ(Entry("e7.txt"), "top");
    // Indexes end at 65534, so this name is one past the last entry.
    hrFile missing;
    EXPECT_FALSE(missing.Open("many/e65535.txt", "rb"));

    // Closing the large archive leaves the other's entries, in the folder they shared too.
    many.reset();
    EXPECT_EQ(hrZipFileDirectory::GetInstance()->CountRecords(), 3);
    EXPECT_EQ(Entry("many/other.txt"), "other");
    EXPECT_FALSE(missing.Open("many/e1.txt", "rb"));
    other.reset();
    EXPECT_EQ(hrZipFileDirectory::GetInstance()->CountRecords(), 0);
}
