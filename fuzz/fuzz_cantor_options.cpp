// library: orv_sound orv_files orv_support orv_platform
// Arbitrary bytes as the sound library's options file "CANTOR3.INI": reading it and querying every
// key the library knows must never crash or leave a heap block behind.

#include "fuzz/FUZZ_Harness.h"

#include "sound/CT3_Debug.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (fuzz::HostFolder::Make("cantor"), ctDebugOptions::Load(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("CANTOR3.INI", data, size);
    {
        fuzz::HeapCheck check;
        ctDebugOptions::Load();
        bool midi = ctDebugOptions::QueryBoolOption("UseModMidi", false);
        bool synth = ctDebugOptions::QueryBoolOption("UseModHSyn", false);
        kswString name = ctDebugOptions::QueryStringOption("IrxFilename", "Cantor3.irx");
        kswString path = ctDebugOptions::QueryStringOption("IrxPath", name);
        for (const auto& [key, value] : ctDebugOptionsInternal::g_optionMap)
            if (key.empty() || value.empty() || (midi && synth && name.empty() && path.empty()))
                __builtin_trap();
        ctDebugOptionsInternal::g_optionMap.clear();
    }
    return 0;
}
