/*
 * Exercises hrFile through small files that each test writes into a temporary folder and then
 * opens by a relative name. The tests pin which place answers first when an archive and a loose
 * file share a name, what a closed or failed file returns, and how reads are measured. The byte
 * counter is global, so the last test resets it and s_calls between its two halves.
 */
#include "HR_TestFolder.h"

using hrTest::MakeZip;

namespace
{

class hrFileTest : public hrTest::Folder
{
};

// Global because the callback is a plain function that receives a byte count and nothing else.
std::vector<int> s_calls;

void RecordCall(int bytes)
{
    s_calls.push_back(bytes);
}

} // namespace

TEST_F(hrFileTest, ModesAndRepositoryOrder)
{
    Write("host/data/both.bin", "loose");
    Write("host/data/loose.bin", "only loose");
    Write("host/arc.zip", MakeZip({{"data/both.bin", "from archive"}}));
    hrZipArchive archive("arc.zip", "");
    ASSERT_TRUE(archive.IsArchiveOpen());

    struct Case
    {
        const char* name;
        const char* mode;
        bool opens;
        const char* text;
        int error;
    };
    const Case cases[] = {
        {"data/both.bin", "r", true, "from archive", 0},
        {"DATA\\BOTH.BIN", "rb", true, "from archive", 0},
        {"data/both.bin", "rt", true, "from archive", 0},
        {"data/loose.bin", "rb", true, "only loose", 0},
        {"data/both.bin", "wb", false, nullptr, hrFileError_ModeNotSupported},
        {"data/both.bin", "", false, nullptr, hrFileError_ModeNotSupported},
        {"data/none.bin", "rb", false, nullptr, hrFileError_None},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.mode);
        hrFile file;
        EXPECT_EQ(file.Open(c.name, c.mode), c.opens);
        // A refused mode sets an error, but a missing file leaves hrFileError_None, so Open's
        // result is the one sign of it.
        EXPECT_EQ(file.LastError(), c.error);
        if (c.opens)
        {
            EXPECT_EQ(ReadAll(file), c.text);
            EXPECT_EQ(file.Name(), c.name);
        }
    }

    // "rbs" skips the archives: on final media it streams the disc's loose file.
    g_kswUseFinalMedia = true;
    Write("disc/DATA/BOTH.BIN", std::string(2048, 'd'));
    hrFile streamed("data/both.bin", "rbs");
    ASSERT_TRUE(streamed.IsOpen());
    std::string buffer(2048, '\0');
    EXPECT_EQ(streamed.Read(buffer.data(), 1, 2048), 2048);
    EXPECT_EQ(buffer, std::string(2048, 'd'));
}

TEST_F(hrFileTest, ClosedFileAnswersWithoutARepository)
{
    hrFile file;
    char buffer[4];
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(buffer, 1, 4), 0);
    // Closed gives 0 here, while an open file at its end gives -1.
    EXPECT_EQ(file.Getc(), 0);
    EXPECT_EQ(file.Getwc(), 0);
    EXPECT_EQ(file.Gets(), "");
    EXPECT_EQ(file.Size(), 0);
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_FALSE(file.Seek(0, hrSeekType_Start));
    EXPECT_FALSE(file.ReadReq(buffer, 1, 4));
    EXPECT_TRUE(file.ReadReqComplete());
    EXPECT_TRUE(file.Eof());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.Printf("%d", 1), 0);
}

TEST_F(hrFileTest, ReadSizesAreCheckedBeforeTheyReachTheRepository)
{
    Write("host/a.bin", "abcdefgh");
    hrFile file("a.bin", "rb");
    ASSERT_TRUE(file.IsOpen());
    char buffer[8];
    // An element size of 0 returns the count and moves nothing.
    EXPECT_EQ(file.Read(buffer, 0, 5), 5);
    EXPECT_EQ(file.Read(buffer, 1, -1), 0);
    EXPECT_EQ(file.Read(buffer, 65536, 65536), 0); // 4 GiB would overflow
    EXPECT_EQ(file.Read(buffer, 3, 3), 2);         // whole elements only
    // The read before asked for 9 bytes and got 8: two whole elements are reported, yet the two
    // odd bytes are consumed too.
    EXPECT_EQ(file.Tell(), 8);
}

TEST_F(hrFileTest, SwapExchangesRepositoryErrorAndName)
{
    Write("host/a.bin", "a");
    hrFile open("a.bin", "rb");
    // The mode is refused, but the name is still kept, which gives Swap an error and a name to
    // carry over.
    hrFile failed("missing.bin", "wb");
    open.Swap(failed);
    EXPECT_FALSE(open.IsOpen());
    EXPECT_EQ(open.LastError(), hrFileError_ModeNotSupported);
    EXPECT_EQ(open.Name(), "missing.bin");
    EXPECT_TRUE(failed.IsOpen());
    EXPECT_EQ(failed.Getc(), 'a');
    EXPECT_TRUE(failed.Close());
    EXPECT_EQ(failed.Name(), "");
}

TEST_F(hrFileTest, ByteCounterCallsBackEveryGivenNumberOfBytes)
{
    Write("host/big.bin", std::string(10000, 'x'));
    Write("host/arc.zip", MakeZip({{"entry.bin", std::string(3000, 'z')}}));
    s_calls.clear();
    hrByteCountSetCallback(RecordCall, 1000);
    EXPECT_EQ(bytesfornextcallback, 1000);
    hrFile file("big.bin", "rb");
    std::string buffer(3500, '\0');
    ASSERT_EQ(file.Read(buffer.data(), 3500, 1), 1);
    // One read of 3500 bytes passes 1000, 2000 and 3000 but makes a single call, with the total.
    // The next threshold becomes 4000, the first multiple above it.
    EXPECT_EQ(s_calls, std::vector<int>{3500});
    EXPECT_EQ(bytesfornextcallback, 4000);
    file.Seek(0, hrSeekType_End);
    EXPECT_EQ(file.Getc(), -1);
    // The Getc at the end still counts one byte: 3500 + 1.
    EXPECT_EQ(bytesread, 3501);

    // An archive entry counts the bytes its reader gets, not the compressed ones.
    hrByteCountReset();
    s_calls.clear();
    {
        hrZipArchive archive("arc.zip", "");
        // Drops whatever opening the archive has counted.
        hrByteCountReset();
        hrFile entry("entry.bin", "rb");
        EXPECT_EQ(bytesread, 30); // the local header only
        EXPECT_EQ(ReadAll(entry).size(), 3000u);
    }
    EXPECT_EQ(bytesread, 3030);
    // 30 header bytes and 3000 entry bytes, reported in one call.
    EXPECT_EQ(s_calls, std::vector<int>{3030});
}
