// library: orv_physics orv_files orv_support
// Arbitrary bytes as the height-map block of a collision scene file, binary in memory and text on the
// host: a read must fail cleanly or give a database that ground, ray and overlap queries walk
// without reading outside it; nothing may crash, hang or leave a heap block behind.

#include "fuzz/FUZZ_FaceData.h"
#include "fuzz/FUZZ_Harness.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneHeightMapData.h"

#include <cstdint>

namespace
{

void ReadAndQuery(hrStream& stream)
{
    plCollisionSceneHeightMapData data(nullptr);
    {
        hrSerialiser s(&stream);
        if (!data.Serialise(s))
            return;
    }
    plCollisionModelSphere sphere(mlVector3DZero, 1.5f);
    plCollisionModelPath spherePath(&sphere);
    plCollisionSceneCache* cache = data.GetCache(&sphere);
    long hint = 0;
    for (int i = 0; i < fuzz::c_gridProbes; ++i)
    {
        const mlVector3D p = fuzz::GridProbe(data.GetGrid(), i);
        const mlVector3D q = fuzz::GridProbe(data.GetGrid(), fuzz::c_gridProbes - 1 - i);
        plHeightMapResult ground{};
        data.GetHeightAboveGround(ground, p, hint);
        hint = ground.m_area;
        plSceneIntersectionResult result{};
        result.m_time = 2.0f;
        data.TestRay(result, p + mlVector3D(0, 0, 50), q - mlVector3D(0, 0, 50));
        spherePath.SetCurrentTransform(mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, p));
        data.GetIntersection(result, *spherePath.GetModelT1(), cache);
    }
    delete cache;
}

void Setup()
{
    fuzz::HostFolder::Make("heightmapdata");
    plCollisionManager::Startup(16, 64, 16, 8);
    // Everything made once on first use (string pools, file repositories) exists from here on.
    static const uint8_t c_warmUp[] = "No. Areas: 0 \nNo. Surfaces: 0 \nNo. Normals: 0 \n";
    fuzz::ReadBinaryThenText("heights.txt", c_warmUp, sizeof(c_warmUp) - 1, ReadAndQuery);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunBinaryThenText(Setup, "heights.txt", data, size, ReadAndQuery);
}
