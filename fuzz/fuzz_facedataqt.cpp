// library: orv_physics orv_files orv_support
// Arbitrary bytes as the quad-tree face block of a collision scene file.

#include "fuzz/FUZZ_FaceData.h"

#include "physics/PL_CollisionSceneFaceDataQT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunFaceData<plCollisionSceneFaceDataQT>("facedataqt", data, size);
}
