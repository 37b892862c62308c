// library: orv_files orv_support
// Arbitrary bytes as a string table (".stb" binary from memory, ".stt" text from the host folder):
// a damaged table ends in a bad stream with the lines before it kept, never in a crash, a read
// outside the data or a heap block left behind.

#include "fuzz/FUZZ_Harness.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "support/TS_StringTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

void Read(hrStream& stream)
{
    tessel::stringtable::StringTable table;
    hrSerialiser serialiser(&stream);
    table.Serialise(serialiser);
    // Every entry read is looked up once.
    for (const auto& entry : table.Entries())
        (void)tessel::stringtable::StringTable_String(entry.first, table);
}

void Setup()
{
    fuzz::HostFolder::Make("string-table");
    // Everything made once on first use (the string pools, the file repositories) exists from here on.
    static const uint8_t c_warmUp[] = "~StringTable\n{\n\t\"STR_Loading\" \"Loading\" \"\"\n}\n";
    fuzz::HostFolder::Write("fuzz.stt", c_warmUp, sizeof(c_warmUp) - 1);
    hrTextFileInputStream stream("fuzz.stt");
    Read(stream);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("fuzz.stt", data, size);
    {
        fuzz::HeapCheck check;
        // A block of exactly the data's size, so any read past its end is caught.
        void* block = std::malloc(size);
        if (size > 0)
            std::memcpy(block, data, size);
        hrBinaryMemoryInputStream binary(block, static_cast<int>(size));
        Read(binary);
        std::free(block);

        hrTextFileInputStream text("fuzz.stt");
        Read(text);
    }
    return 0;
}
