// library: orv_render_device orv_files orv_support
// Arbitrary bytes as a stored console geometry set, binary in memory and text through a host file. A
// read must end in a failed load at worst, never in a crash, a read outside the data or a heap block
// left behind; a set that was read holds a sound packet and writes back to bytes that read again to
// the same bytes.

#include "fuzz/FUZZ_Harness.h"

#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

class HeapDMAMemory final : public spPS2_DMAMemAllocator
{
public:
    uint32_t* AllocDMAMemWords(int words, spPS2_DMAMemAlignType) override
    {
        return new uint32_t[static_cast<size_t>(words)];
    }
    void FreeDMAMem(uint32_t* block, spPS2_DMAMemAlignType) override { delete[] block; }
};

HeapDMAMemory g_memory;

std::vector<char> Write(spPS2GeometrySet& set)
{
    std::vector<char> buffer(static_cast<size_t>(set.GetPacketSize()) + 4096);
    hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    hrSerialiser s(&stream);
    set.Serialise(s);
    if (!s.Good())
        std::abort();
    buffer.resize(static_cast<size_t>(stream.Tell()));
    return buffer;
}

spGeometrySet* ReadFrom(hrStream& stream)
{
    hrSerialiser s(&stream);
    if (!s.Good())
        return nullptr;
    return spPS2Internal_CreateGeometrySetFromSerialiser(s);
}

void Read(hrStream& stream)
{
    spGeometrySet* read = ReadFrom(stream);
    if (read == nullptr)
        return;
    auto* set = static_cast<spPS2GeometrySet*>(read);
    if (set->GetPacketSize() > 0 && !spPS2IsGeometryPacketSound(set->GetDataPacket(), set->GetPacketSize()))
        std::abort();
    std::vector<char> first = Write(*set);
    hrBinaryMemoryInputStream again(first.data(), static_cast<int>(first.size()));
    spGeometrySet* second = ReadFrom(again);
    if (second == nullptr || Write(*static_cast<spPS2GeometrySet*>(second)) != first)
        std::abort();
    delete second;
    delete set;
}

void Setup()
{
    fuzz::HostFolder::Make("ps2_geometry_set");
    spMicrocodeClient::ms_DMAMemAllocator = &g_memory;
    static const uint8_t c_warmUp[] = "GeometrySet\n{\n}\n";
    fuzz::ReadBinaryThenText("fuzz.txt", c_warmUp, sizeof(c_warmUp) - 1, Read);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunBinaryThenText(Setup, "fuzz.txt", data, size, Read);
}
