/*
 * Checks shReadRegionCodeFile alone and as the reader installed in utRegionAndBroadcast. The
 * reader extracts a whole number from a RegionCode block and tells a file it cannot open from a
 * damaged one; Startup of utRegionAndBroadcast then accepts or rejects the number and sets the
 * broadcast standard and rate. The installed reader and the region are shared by the whole
 * program, so the fixture sets and clears them around each test. The last test reads the
 * repository's own disc files.
 */
#include "shell/SH_RegionCodeFile.h"

#include "shell/SH_GameConfig.h"

#include "tests/files/HR_TestFolder.h"

#include <string>

namespace
{

class shRegionCodeFileTest : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        // The base class prepares the folder first, and the reader has to be installed before a
        // test calls Startup, which reads the region through it.
        hrTest::Folder::SetUp();
        utRegionAndBroadcast::SetCodeFileReader(shReadRegionCodeFile);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order, so neither a region nor a reader is left over for tests
        // that run later in the same process.
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        hrTest::Folder::TearDown();
    }
};

} // namespace

TEST_F(shRegionCodeFileTest, ReadsTheCodeOfTheRegionBlock)
{
    struct Case
    {
        const char* name;
        const char* text; // null: no file
        utRegionAndBroadcast::ReadResult result;
        // The expected number after the call. The variable starts at -1, so -1 in a failing case
        // means that the reader left it alone.
        int32_t region;
    };
    // The reader judges only the form, so -7 is accepted here although Startup would refuse it as
    // a region. A quoted name after the block's keyword, comment lines and a missing last line
    // feed are allowed, but text after the number is not, nor is a number too large for 32 bits.
    const Case cases[] = {
        {"Europe", "~RegionCode\n{\n\t1\n}\n", utRegionAndBroadcast::ReadResult_Ok, 1},
        {"North America", "~RegionCode\n{\n\t0\n}\n", utRegionAndBroadcast::ReadResult_Ok, 0},
        {"comments and a name", "// region\n~RegionCode \"disc\"\n{\n\t2\n// end\n}\n// end\n",
         utRegionAndBroadcast::ReadResult_Ok, 2},
        {"any whole number", "~RegionCode\n{\n\t-7\n}", utRegionAndBroadcast::ReadResult_Ok, -7},
        {"missing file", nullptr, utRegionAndBroadcast::ReadResult_CannotOpen, -1},
        {"empty file", "", utRegionAndBroadcast::ReadResult_Damaged, -1},
        {"another block", "~Region\n{\n\t1\n}\n", utRegionAndBroadcast::ReadResult_Damaged, -1},
        {"empty block", "~RegionCode\n{\n}\n", utRegionAndBroadcast::ReadResult_Damaged, -1},
        {"not a number", "~RegionCode\n{\n\tEurope\n}\n", utRegionAndBroadcast::ReadResult_Damaged, -1},
        {"number with text", "~RegionCode\n{\n\t1x\n}\n", utRegionAndBroadcast::ReadResult_Damaged, -1},
        {"too big", "~RegionCode\n{\n\t99999999999\n}\n", utRegionAndBroadcast::ReadResult_Damaged, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The file of the previous case would otherwise remain and the missing-file case would
        // read it. Removing a file that does not exist is no error for std::filesystem::remove.
        std::filesystem::remove(m_top / "host/region.trg");
        if (c.text != nullptr)
            Write("host/region.trg", c.text);
        int32_t region = -1;
        EXPECT_EQ(shReadRegionCodeFile("region.trg", region), c.result);
        EXPECT_EQ(region, c.region);
    }
}

TEST_F(shRegionCodeFileTest, RegionFileDecidesStandardAndRate)
{
    Write("host/region.trg", "~RegionCode\n{\n\t1\n}\n");
    utRegionAndBroadcast::Startup();
    EXPECT_EQ(utRegionAndBroadcast::GetBroadcastStandard(), utBroadcastStandard_PAL);
    EXPECT_EQ(utRegionAndBroadcast::GetHertz(), 50.0f);

    Write("host/region.trg", "~RegionCode\n{\n\t0\n}\n");
    // Startup may be called again without Shutdown: it reads the file anew, and the standard
    // changes from PAL at 50 to NTSC at 60.
    utRegionAndBroadcast::Startup();
    EXPECT_EQ(utRegionAndBroadcast::GetBroadcastStandard(), utBroadcastStandard_NTSC);
    EXPECT_EQ(utRegionAndBroadcast::GetHertz(), 60.0f);

    Write("host/region.trg", "~RegionCode\n{\n\t2\n}\n");
    utRegionAndBroadcast::Startup();
    // Region 2 shares the NTSC standard with region 0 but has no product code, so the block below
    // depends on this Startup and stops only when the code is asked for.
    EXPECT_EQ(utRegionAndBroadcast::GetBroadcastStandard(), utBroadcastStandard_NTSC);
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            kswString product;
            utRegionAndBroadcast::GetProductCodeString(product);
        },
        "utRegionAndBroadcast::GetProductCodeString\\(\\) -- Japanese region not handled yet");
}

TEST_F(shRegionCodeFileTest, MissingOrDamagedFilesStopTheProgram)
{
    // No file has been written yet, so this block must come first. A missing file and a damaged
    // one end in different messages, one for each failing result of the reader.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            utRegionAndBroadcast::Startup();
        },
        "utRegionAndBroadcast::ReadRegionCode\\(\\) -- Problem opening region code file");
    Write("host/region.trg", "~RegionCode\n{\n}\n");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            utRegionAndBroadcast::Startup();
        },
        "utRegionAndBroadcast::ReadRegionCode\\(\\) -- Problem serialising region code file");
    // 3 and -1 lie just outside the accepted regions 0 to 2. Both are read without error, so it is
    // the range check in Startup that stops the program.
    Write("host/region.trg", "~RegionCode\n{\n\t3\n}\n");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            utRegionAndBroadcast::Startup();
        },
        "utRegionAndBroadcast::Startup\\(\\) -- Invalid region: 3");
    Write("host/region.trg", "~RegionCode\n{\n\t-1\n}\n");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            utRegionAndBroadcast::Startup();
        },
        "utRegionAndBroadcast::Startup\\(\\) -- Invalid region: -1");
}

// The disc of the repository starts: its region file and its ini page read cleanly.
TEST_F(shRegionCodeFileTest, RepositoryDiscFilesRead)
{
    hrTest::UseRepositoryDisc();
    utRegionAndBroadcast::Startup();
    EXPECT_EQ(utRegionAndBroadcast::GetRegion(), utRegion_Europe);

    // Created after the region is read and before the config starts, so the final check concerns
    // the messages of shGameConfig alone.
    hrTest::DebugCapture capture;
    shGameConfig config;
    config.Startup();
    EXPECT_EQ(config.GetPageCount(), 1);
    EXPECT_FALSE(config.m_skipFMV); // the whole game plays its films
    EXPECT_STREQ(config.m_languageName, "English");
    config.Shutdown();
    // Checked after Shutdown to include its output too. An empty text also rules out skipped long
    // lines and keys without a value, which are reported the same way.
    EXPECT_EQ(capture.text, ""); // no unknown keys
}
