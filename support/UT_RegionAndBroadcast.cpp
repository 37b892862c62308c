/*
 * Turns the region code delivered by an installed reader into a broadcast standard, and answers
 * later queries from that static state. The reader has to be installed before Startup, which reads
 * the code first and then picks the standard from it. The refresh rate depends on the standard,
 * the product code on the region alone.
 */
#include "support/UT_RegionAndBroadcast.h"

#include "support/KSW_Fatal.h"

const kswString utRegionAndBroadcast::c_utRegionAndBroadcast_CodeFileName = "region";

int32_t utRegionAndBroadcast::s_region = utRegion_None;
int32_t utRegionAndBroadcast::s_broadcastStandard = utBroadcastStandard_None;
bool utRegionAndBroadcast::s_startupCalled = false;
utRegionAndBroadcast::CodeFileReader utRegionAndBroadcast::s_reader = nullptr;

void utRegionAndBroadcast::SetCodeFileReader(CodeFileReader reader)
{
    s_reader = reader;
}

void utRegionAndBroadcast::ReadRegionCode()
{
    if (s_reader == nullptr)
        KSW_FATAL("utRegionAndBroadcast::ReadRegionCode() -- No region code file reader installed");
    // This equals utRegion_None, so a reader that reports Ok without storing a code ends in the
    // invalid region branch of Startup.
    int32_t region = -1;
    switch (s_reader(c_utRegionAndBroadcast_CodeFileName + ".trg", region))
    {
    case ReadResult_Ok:
        break;
    case ReadResult_CannotOpen:
        KSW_FATAL("utRegionAndBroadcast::ReadRegionCode() -- Problem opening region code file");
    case ReadResult_Damaged:
        KSW_FATAL("utRegionAndBroadcast::ReadRegionCode() -- Problem serialising region code file");
    }
    // The range is not checked here but in Startup. Calling this method alone can change the
    // region while the standard stays as it was.
    s_region = region;
}

void utRegionAndBroadcast::Startup()
{
    ReadRegionCode();
    switch (s_region)
    {
    case utRegion_Europe:
        s_broadcastStandard = utBroadcastStandard_PAL;
        break;
    case utRegion_NorthAmerica:
    case utRegion_Japan:
        s_broadcastStandard = utBroadcastStandard_NTSC;
        break;
    default:
        KSW_FATAL("utRegionAndBroadcast::Startup() -- Invalid region: %d", s_region);
    }
    s_startupCalled = true;
}

void utRegionAndBroadcast::Shutdown()
{
    // GetHertz still answers after this, because it looks at the standard and not at this flag.
    s_startupCalled = false;
}

float utRegionAndBroadcast::GetHertz()
{
    switch (s_broadcastStandard)
    {
    case utBroadcastStandard_NTSC:
        return 60.0f;
    case utBroadcastStandard_PAL:
        return 50.0f;
    default:
        KSW_FATAL("utRegionAndBroadcast::GetHertz() -- Unhandled broadcast standard");
    }
}

void utRegionAndBroadcast::GetProductCodeString(kswString& out)
{
    switch (s_region)
    {
    case utRegion_NorthAmerica:
        out = "BASLUS-99901";
        break;
    case utRegion_Europe:
        out = "BESLES-99902";
        break;
    case utRegion_Japan:
        KSW_FATAL("utRegionAndBroadcast::GetProductCodeString() -- Japanese region not handled yet");
    default:
        KSW_FATAL("utRegionAndBroadcast::GetProductCodeString() -- Invalid region");
    }
}
