/*
 * Drives the region start-up through a fake code file reader, so no real file is needed. StartWith
 * stores the result and code that the reader will hand out, installs it and calls Startup, after
 * which the region, broadcast standard, refresh rate and product code can be asked for. Faults end
 * the process, so they are provoked inside death tests, whose child processes leave this one's
 * state alone.
 */
#include "support/UT_RegionAndBroadcast.h"

#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

namespace
{

// What the fake reader will answer, and the file name it was last asked for.
utRegionAndBroadcast::ReadResult s_result = utRegionAndBroadcast::ReadResult_Ok;
int32_t s_code = 0;
kswString s_fileName;

utRegionAndBroadcast::ReadResult FakeReader(const kswString& fileName, int32_t& region)
{
    s_fileName = fileName;
    // The region is written only on success, so a failing read gives the caller no code to use.
    if (s_result == utRegionAndBroadcast::ReadResult_Ok)
        region = s_code;
    return s_result;
}

// In a death test: the fatal report goes to stderr, where the matcher looks.
void FatalToStderr()
{
    hostSettings settings = hostSettings::Current();
    settings.trace = hostTraceTarget::Stderr;
    hostSettings::Set(settings);
}

// The answer and the reader must be in place before Startup, because Startup does the reading.
void StartWith(utRegionAndBroadcast::ReadResult result, int32_t code)
{
    FatalToStderr();
    s_result = result;
    s_code = code;
    utRegionAndBroadcast::SetCodeFileReader(FakeReader);
    utRegionAndBroadcast::Startup();
}

class utRegionAndBroadcastTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Also runs after tests that have already shut down, or that started only in a child
        // process, so Shutdown must accept being called when nothing is started.
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
    }
};

} // namespace

TEST_F(utRegionAndBroadcastTest, RegionGivesStandardRateAndProductCode)
{
    struct Case
    {
        int32_t region;
        int32_t standard;
        float hertz;
        const char* product;
    };
    // The null product marks the region whose code is not asked for: that request is fatal and has
    // its own check in the next test.
    const Case cases[] = {
        {utRegion_NorthAmerica, utBroadcastStandard_NTSC, 60.0f, "BASLUS-99901"},
        {utRegion_Europe, utBroadcastStandard_PAL, 50.0f, "BESLES-99902"},
        {utRegion_Japan, utBroadcastStandard_NTSC, 60.0f, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.region);
        StartWith(utRegionAndBroadcast::ReadResult_Ok, c.region);
        EXPECT_EQ(s_fileName, "region.trg");
        EXPECT_TRUE(utRegionAndBroadcast::IsStarted());
        EXPECT_EQ(utRegionAndBroadcast::GetRegion(), c.region);
        EXPECT_EQ(utRegionAndBroadcast::GetBroadcastStandard(), c.standard);
        EXPECT_EQ(utRegionAndBroadcast::GetHertz(), c.hertz);
        if (c.product != nullptr)
        {
            // Starts with other text to show that the call replaces the string and does not append
            // to it.
            kswString product = "old";
            utRegionAndBroadcast::GetProductCodeString(product);
            EXPECT_EQ(product, c.product);
        }
        // Ends each round so that the next region goes through a complete start-up.
        utRegionAndBroadcast::Shutdown();
        // The values outlive the shutdown.
        EXPECT_FALSE(utRegionAndBroadcast::IsStarted());
        EXPECT_EQ(utRegionAndBroadcast::GetRegion(), c.region);
        EXPECT_EQ(utRegionAndBroadcast::GetHertz(), c.hertz);
    }
}

TEST_F(utRegionAndBroadcastTest, FaultsAreFatal)
{
    // The count is 3, the first value past the last region, and none is -1, so both edges of the
    // valid range are tried before the far-off 77.
    EXPECT_DEATH(StartWith(utRegionAndBroadcast::ReadResult_Ok, utRegion_Count),
                 "utRegionAndBroadcast::Startup\\(\\) -- Invalid region: 3");
    EXPECT_DEATH(StartWith(utRegionAndBroadcast::ReadResult_Ok, utRegion_None),
                 "utRegionAndBroadcast::Startup\\(\\) -- Invalid region: -1");
    EXPECT_DEATH(StartWith(utRegionAndBroadcast::ReadResult_Ok, 77),
                 "utRegionAndBroadcast::Startup\\(\\) -- Invalid region: 77");
    // The code is 0 here and below, but the failed read is reported before any code is judged.
    EXPECT_DEATH(StartWith(utRegionAndBroadcast::ReadResult_CannotOpen, 0),
                 "utRegionAndBroadcast::ReadRegionCode\\(\\) -- Problem opening region code file");
    EXPECT_DEATH(StartWith(utRegionAndBroadcast::ReadResult_Damaged, 0),
                 "utRegionAndBroadcast::ReadRegionCode\\(\\) -- Problem serialising region code file");
    // Start-up itself accepts this region; only the request for its product code is fatal.
    EXPECT_DEATH(
        {
            StartWith(utRegionAndBroadcast::ReadResult_Ok, utRegion_Japan);
            kswString product;
            utRegionAndBroadcast::GetProductCodeString(product);
        },
        "utRegionAndBroadcast::GetProductCodeString\\(\\) -- Japanese region not handled yet");
    // StartWith cannot be used for this case because it would install the fake reader.
    EXPECT_DEATH(
        {
            FatalToStderr();
            utRegionAndBroadcast::SetCodeFileReader(nullptr);
            utRegionAndBroadcast::Startup();
        },
        "utRegionAndBroadcast::ReadRegionCode\\(\\) -- No region code file reader installed");
}

// In a fresh process nothing has been read yet.
TEST_F(utRegionAndBroadcastTest, NothingIsKnownBeforeStartup)
{
    // This style starts the test program again for the child instead of only forking. A forked
    // copy would inherit the region and rate that outlive an earlier test's shutdown, and the
    // calls below might then succeed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            FatalToStderr();
            utRegionAndBroadcast::GetHertz();
        },
        "utRegionAndBroadcast::GetHertz\\(\\) -- Unhandled broadcast standard");
    EXPECT_DEATH(
        {
            FatalToStderr();
            kswString product;
            utRegionAndBroadcast::GetProductCodeString(product);
        },
        "utRegionAndBroadcast::GetProductCodeString\\(\\) -- Invalid region");
}
