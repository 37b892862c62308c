// library: orv_physics orv_files orv_support
// Arbitrary bytes as the edge block of a collision scene file, binary in memory and text on the host:
// a read must fail cleanly or give a database that spheres and boxes are tested against without
// reading outside it; nothing may crash, hang or leave a heap block behind.

#include "fuzz/FUZZ_FaceData.h"
#include "fuzz/FUZZ_Harness.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneEdgeData.h"

#include <cstdint>

namespace
{

void ReadAndQuery(hrStream& stream)
{
    plCollisionSceneEdgeData data(nullptr);
    {
        hrSerialiser s(&stream);
        if (!data.Serialise(s))
            return;
    }
    plCollisionModelSphere sphere(mlVector3DZero, 1.5f);
    plCollisionModelBox box(mlVector3D(-1, -1, -1), mlVector3D(1, 1, 1));
    plCollisionModelPath spherePath(&sphere);
    plCollisionModelPath boxPath(&box);
    for (int i = 0; i < fuzz::c_gridProbes; ++i)
    {
        const mlMatrix3x4 at(mlVectorX, mlVectorY, mlVectorZ, fuzz::GridProbe(data.GetGrid(), i));
        spherePath.SetCurrentTransform(at);
        boxPath.SetCurrentTransform(at);
        plSceneIntersectionResult result{};
        result.m_time = 2.0f;
        data.GetIntersection(result, *spherePath.GetModelT1(), nullptr);
        data.GetIntersection(result, *boxPath.GetModelT1(), nullptr);
    }
}

void Setup()
{
    fuzz::HostFolder::Make("edgedata");
    plCollisionManager::Startup(16, 64, 16, 8);
    // Everything made once on first use (string pools, file repositories) exists from here on.
    static const uint8_t c_warmUp[] = "No. Edges: 0 \n\n";
    fuzz::ReadBinaryThenText("edges.txt", c_warmUp, sizeof(c_warmUp) - 1, ReadAndQuery);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunBinaryThenText(Setup, "edges.txt", data, size, ReadAndQuery);
}
