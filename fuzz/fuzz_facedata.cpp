// library: orv_physics orv_files orv_support
// Arbitrary bytes as the grid face block (version 107) of a collision scene file.

#include "fuzz/FUZZ_FaceData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunFaceData<plCollisionSceneFaceData>("facedata", data, size);
}
