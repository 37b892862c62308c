// library: orv_game
// Arbitrary bytes as a sub-level's "LevelDetails.stxt", binary and text. A read must end in details
// holding what was read at worst, never in a crash, a read outside the data, a hang or a heap block
// left behind; no setting without a name survives (it would match every node), the domain is one of
// the nine, and the lookups and name registration the level load makes run on what was read.

#include "fuzz/FUZZ_Harness.h"

#include "game/core/OV_LevelDetails.h"

#include "files/HR_Serialiser.h"
#include "render/device/SP_NameRegistry.h"

#include <cstdint>

namespace
{

void Check(hrStream& stream)
{
    ovLevelDetails details;
    if (stream.Good())
    {
        hrSerialiser serialiser(&stream);
        if (serialiser.Good())
            details.SerialiseData(serialiser);
    }
    for (const ovLevelLODSetting& setting : details.GetLODSettings())
        if (setting.m_name.empty())
            __builtin_trap();
    const int domain = details.GetDynamicLightingDomain();
    if (domain <= 0 || domain > 256 || (domain & (domain - 1)) != 0)
        __builtin_trap();
    for (const char* name : {"L0", "L5", "l3_mesh", "Floor", ""})
    {
        const ovLevelLODSetting* setting = details.GetLODSettingForName(name);
        if (setting != nullptr && setting->m_name.size() > std::char_traits<char>::length(name))
            __builtin_trap();
    }
    details.RegisterSignificantNodeNames();
    spNameRegistry::Shutdown();
}

// Reads a whole file once, so that the pools a first read fills exist before the heap is watched.
void Setup()
{
    fuzz::HostFolder::Make("level-details");
    static const char c_warmUp[] = "Version           3\n~LODSetting\n{\n\t\"L0\" 30\n}\n~SplineNames\n{\n}\n"
                                   "~DynamicLighting\n{\n\tDomain            \"Other\"\n}\n";
    fuzz::ReadBinaryThenText("LevelDetails.stxt", reinterpret_cast<const uint8_t*>(c_warmUp),
                             sizeof(c_warmUp) - 1, Check);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunBinaryThenText(Setup, "LevelDetails.stxt", data, size, Check);
}
