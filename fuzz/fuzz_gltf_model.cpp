// library: orv_tools_model
// Arbitrary bytes as a glTF model (text or binary), with no files beside it: the converter ends in a
// model file or in a message, never in a crash or a read outside the bytes; a model made is a zip.

#include "fuzz/FUZZ_Harness.h"

#include "tools/BK_GltfModel.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string zip;
    kswString error;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bkGltfModel::Convert(bytes, "", "Fuzz", zip, error))
    {
        if (error.empty() || !zip.empty())
            __builtin_trap();
        return 0;
    }
    if (zip.size() < 22 || zip.compare(0, 4, "PK\x03\x04") != 0)
        __builtin_trap();
    return 0;
}
