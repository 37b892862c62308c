#pragma once
// The sales region of the disc and the television standard it implies, read once at start-up from
// the region file ("region.trg") beside the game data, so one build serves every region. The file is
// read through the serialiser, which lives above this library: the shell installs the reader.

#include "support/KSW_String.h"

#include <cstdint>

enum utRegion : int32_t
{
    utRegion_None = -1,
    utRegion_NorthAmerica = 0,
    utRegion_Europe = 1,
    utRegion_Japan = 2,
    utRegion_Count = 3,
};

enum utBroadcastStandard : int32_t
{
    utBroadcastStandard_None = -1,
    utBroadcastStandard_NTSC = 0,
    utBroadcastStandard_PAL = 1,
    utBroadcastStandard_Count = 2,
};

class utRegionAndBroadcast
{
public:
    enum ReadResult
    {
        ReadResult_Ok,
        ReadResult_CannotOpen,
        ReadResult_Damaged, // no "RegionCode" block or no readable integer in it
    };

    // Reads the region code from the named region file into region.
    using CodeFileReader = ReadResult (*)(const kswString& fileName, int32_t& region);

    // The base name of the region file; ".trg" follows it.
    static const kswString c_utRegionAndBroadcast_CodeFileName;

    // Installs the reader of the region file (null removes it).
    static void SetCodeFileReader(CodeFileReader reader);

    // Reads the region and sets the standard: PAL for Europe, NTSC for North America and Japan.
    // Fatal for any other region, and as ReadRegionCode.
    static void Startup();
    // Clears the started flag; region and standard keep their values.
    static void Shutdown();
    // Reads the region file into the region. Fatal when it cannot be opened or read, or when no
    // reader is installed.
    static void ReadRegionCode();

    static int32_t GetRegion() { return s_region; }
    static int32_t GetBroadcastStandard() { return s_broadcastStandard; }
    static bool IsStarted() { return s_startupCalled; }
    // 60 for NTSC, 50 for PAL; fatal for any other standard (so before Startup).
    static float GetHertz();
    // The product code of the memory-card saves; fatal for Japan and for no or an invalid region.
    static void GetProductCodeString(kswString& out);

private:
    static int32_t s_region;
    static int32_t s_broadcastStandard;
    static bool s_startupCalled;
    static CodeFileReader s_reader;
};
