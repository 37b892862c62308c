// library: orv_shell orv_files orv_support
// Arbitrary bytes as a symbol-map file ("PeripheralSymbolMaps" of configuration blocks), read in
// binary from memory and as text from the host folder: a damaged map ends in a bad stream, never in
// a crash, a read outside the data or a heap block left behind.

#include "fuzz/FUZZ_Harness.h"

#include "shell/IL_PeripheralConfig.h"
#include "shell/OV_InputManager.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// The input manager holds at most this many maps.
constexpr int c_maxMaps = 8;

void Read(hrStream& stream)
{
    hrSerialiser serialiser(&stream);
    serialiser.BeginBlock("PeripheralSymbolMaps", nullptr);
    for (int count = 0; count < c_maxMaps && serialiser.Good() && !serialiser.BlockEnded(); ++count)
    {
        ilPeripheralConfig config;
        config.Serialise(serialiser, &g_inputSymbols);
        if (!serialiser.Good() || config.Type() == ilPeripheralType_None)
            break;
    }
}

void Setup()
{
    fuzz::HostFolder::Make("symbol-map");
    // Everything made once on first use (the string pools, the file repositories) exists from here on.
    static const uint8_t c_warmUp[] = "~PeripheralSymbolMaps\n{\n}\n";
    fuzz::ReadBinaryThenText("fuzz.tsm", c_warmUp, sizeof(c_warmUp) - 1, Read);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunBinaryThenText(Setup, "fuzz.tsm", data, size, Read);
}
