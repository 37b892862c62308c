/*
 * Reads entries of one small archive through hrFile and through hrFileRepZip directly. SetUp()
 * writes the archive to the host folder and opens it, after which plain entry names are enough to
 * open a file. The tests cover text mode, single characters and lines, seeking, empty entries,
 * open modes and look-up behind the current folder. Several results differ from those of files on
 * disc, above all the carriage returns and the offset from the end.
 */
#include "HR_TestFolder.h"

#include "files/HR_FileRepZip.h"

using hrTest::MakeZip;

namespace
{

class hrFileRepZipTest : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        Folder::SetUp();
        // The last value of each entry is the zip compression method, 0 for stored and 8 for
        // deflated. The length given for bytes.bin keeps its bytes exactly as listed.
        Write("host/arc.zip", MakeZip({
                                  {"text.txt", "a\r\nb\rc\r", 0},
                                  {"lines.txt", "one\r\ntwo\rthree\n\nfour", 8},
                                  {"bytes.bin", std::string("\xFF\x01\x80\x34\x12", 5), 0},
                                  {"empty.bin", "", 0},
                                  {"deflated-empty.bin", "", 8},
                                  {"levels/l1/data.bin", "level one", 8},
                              }));
        m_archive = new hrZipArchive("arc.zip", "");
        ASSERT_TRUE(m_archive->IsArchiveOpen());
    }
    void TearDown() override
    {
        // The archive goes before the folder that holds its file. If SetUp() failed before making
        // it, the pointer is null and delete does nothing.
        delete m_archive;
        Folder::TearDown();
    }

    hrZipArchive* m_archive = nullptr;
};

} // namespace

TEST_F(hrFileRepZipTest, TextModeTurnsOnlyCrLfIntoLf)
{
    hrFile text("text.txt", "r");
    char buffer[16] = {};
    // Of seven bytes only the "\r" before "\n" is dropped, which leaves six. The lone ones stay.
    EXPECT_EQ(text.Read(buffer, 1, 16), 6);
    EXPECT_STREQ(buffer, "a\nb\rc\r");
    hrFile binary("text.txt", "rb");
    EXPECT_EQ(binary.Read(buffer, 1, 16), 7);
    EXPECT_EQ(std::string(buffer, 7), "a\r\nb\rc\r");
    binary.Seek(0, hrSeekType_Start);
    // Seven bytes hold three whole elements of two.
    EXPECT_EQ(binary.Read(buffer, 2, 16), 3); // whole elements
}

TEST_F(hrFileRepZipTest, CharactersWordsAndLines)
{
    hrFile bytes("bytes.bin", "rb");
    EXPECT_EQ(bytes.Getc(), -1); // 0xFF reads as -1
    // Words are little-endian and signed: bytes 01 80 give 0x8001, a negative number. As -1 can be
    // both data and the end, Eof() is what tells them apart.
    EXPECT_EQ(bytes.Getwc(), static_cast<int16_t>(0x8001));
    EXPECT_EQ(bytes.Getwc(), 0x1234);
    EXPECT_EQ(bytes.Getwc(), -1);
    EXPECT_TRUE(bytes.Eof());

    hrFile lines("lines.txt", "r");
    // A lone carriage return ends a line for Gets(), so "two" and "three" are separate. An empty
    // string means an empty line or the end of the file.
    const char* const expected[] = {"one", "two", "three", "", "four", "", ""};
    for (const char* line : expected)
        EXPECT_EQ(lines.Gets(), line);
    EXPECT_EQ(lines.Tell(), lines.Size());
    EXPECT_EQ(lines.Getc(), -1);

    hrFile text("text.txt", "rt");
    EXPECT_EQ(text.Getc(), 'a');
    EXPECT_EQ(text.Getc(), '\n');
    // Tell() counts stored bytes: two characters were returned, but "a\r\n" takes three.
    EXPECT_EQ(text.Tell(), 3);
}

TEST_F(hrFileRepZipTest, SeeksClampToTheEntry)
{
    hrFile file("lines.txt", "rb");
    int size = file.Size();
    EXPECT_EQ(size, 20);
    // The offset is counted back from the end, so 10 in a 20-byte entry gives position 10.
    EXPECT_TRUE(file.Seek(10, hrSeekType_End));
    EXPECT_EQ(file.Tell(), size - 10);
    EXPECT_TRUE(file.Seek(-4, hrSeekType_Current));
    EXPECT_EQ(file.Tell(), size - 14);
    // From 6 this would reach -94, so it stops at 0 and still succeeds.
    EXPECT_TRUE(file.Seek(-100, hrSeekType_Current));
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_TRUE(file.Seek(size + 5, hrSeekType_Start));
    EXPECT_EQ(file.Tell(), size);
    EXPECT_TRUE(file.Eof());
    EXPECT_FALSE(file.Seek(0, static_cast<hrSeekType>(7)));
}

TEST_F(hrFileRepZipTest, EmptyEntriesOpenAsEmptyFiles)
{
    // Covers both methods, since an empty entry must open as a file already at its end and not
    // count as missing.
    for (const char* name : {"empty.bin", "deflated-empty.bin"})
    {
        hrFile file(name, "rb");
        ASSERT_TRUE(file.IsOpen()) << name;
        EXPECT_EQ(file.Size(), 0);
        EXPECT_TRUE(file.Eof());
        EXPECT_EQ(file.Getc(), -1);
    }
}

TEST_F(hrFileRepZipTest, ModesAndTheCurrentPath)
{
    // The rep is used directly so that its error can be read. Unknown or streaming modes report an
    // unsupported mode, while "wb" fails without setting an error.
    hrFileRepZip rep;
    EXPECT_FALSE(rep.Open("text.txt", "rbs"));
    EXPECT_EQ(rep.LastError(), hrFileError_ModeNotSupported);
    EXPECT_FALSE(rep.Open("text.txt", "rx"));
    EXPECT_EQ(rep.LastError(), hrFileError_ModeNotSupported);
    EXPECT_FALSE(rep.Open("text.txt", "wb"));
    EXPECT_EQ(rep.LastError(), hrFileError_None);
    // The archive lists this entry as "levels/l1/data.bin", so the bare name isn't found.
    EXPECT_FALSE(rep.Open("data.bin", "rb"));
    EXPECT_EQ(rep.LastError(), hrFileError_NotInArchive);
    EXPECT_FALSE(rep.Close());
    EXPECT_EQ(rep.Write("x", 1, 1), 0);
    EXPECT_EQ(rep.Putc('x'), -1);

    hrDirectory::Push("Levels/L1");
    // Pushing the folder isn't enough by itself; the look-up uses it only after
    // UseCurrentPath(true). The case of "Levels/L1" makes no difference.
    EXPECT_FALSE(rep.Open("data.bin", "rb"));
    hrZipFileDirectory::GetInstance()->UseCurrentPath(true);
    ASSERT_TRUE(rep.Open("data.bin", "rb"));
    char buffer[16] = {};
    EXPECT_EQ(rep.Read(buffer, 1, 16), 9);
    EXPECT_STREQ(buffer, "level one");
    EXPECT_TRUE(rep.Close());
    // A name not held behind the current folder is looked up as given: an archive a loader opens inside a
    // folder lists its entries without the folder.
    ASSERT_TRUE(rep.Open("text.txt", "rb"));
    EXPECT_EQ(rep.Size(), 7);
    EXPECT_TRUE(rep.Close());
}
