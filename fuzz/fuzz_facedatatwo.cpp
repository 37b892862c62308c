// library: orv_physics orv_files orv_support
// Arbitrary bytes as the two-level face block of a collision scene file, binary in memory and text on
// the host: a read must fail cleanly or give a database that rays, spheres and boxes walk without
// reading outside it; nothing may crash, hang or leave a heap block behind.

#include "fuzz/FUZZ_Harness.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_CollisionSceneFaceDataTwo.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

void Query(plCollisionSceneFaceDataTwo& data)
{
    plCollisionModelSphere sphere(mlVector3DZero, 1.5f);
    plCollisionModelBox box(mlVector3D(-1, -1, -1), mlVector3D(1, 1, 1));
    plCollisionModelPath spherePath(&sphere);
    plCollisionModelPath boxPath(&box);
    plCollisionSceneCache* cache = data.GetCache(&sphere);
    for (int i = 0; i < 16; ++i)
    {
        const mlVector3D p(static_cast<float>(i % 4) * 8.0f - 4.0f, static_cast<float>(i / 4) * 8.0f - 4.0f,
                           20.0f);
        const mlVector3D q = p + mlVector3D(5.0f, -3.0f, -40.0f);
        plSceneIntersectionResult result{};
        result.m_time = 2.0f;
        data.TestRay(result, p, q);
        data.TestCylinder(result, p, q, 0.5f);
        spherePath.SetCurrentTransform(mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, p));
        spherePath.SetCurrentTransform(mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, q));
        boxPath.SetCurrentTransform(mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, p));
        boxPath.SetCurrentTransform(mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, q));
        data.GetFirstCollision(result, spherePath, cache);
        data.GetFirstCollision(result, boxPath, cache);
    }
    delete cache;
}

void ReadAndQuery(hrStream& stream)
{
    plCollisionSceneFaceDataTwo data(nullptr);
    {
        hrSerialiser s(&stream);
        if (data.Serialise(s))
            Query(data);
    }
    plCollisionFace::s_faceThickness = 0.0f;
}

void Setup()
{
    fuzz::HostFolder::Make("facedatatwo");
    hrSerialiser::SetDamageIsFatal(false);
    plCollisionManager::Startup(16, 64, 16, 8);
    static const uint8_t c_warmUp[] = "No. Faces: 0 \n\n0 ";
    fuzz::HostFolder::Write("faces.txt", c_warmUp, sizeof(c_warmUp) - 1);
    hrTextFileInputStream stream("faces.txt");
    ReadAndQuery(stream);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("faces.txt", data, size);
    {
        fuzz::HeapCheck check;
        // A block of exactly the data's size, so any read past its end is caught.
        void* block = std::malloc(size);
        if (size > 0)
            std::memcpy(block, data, size);
        hrBinaryMemoryInputStream binary(block, static_cast<int>(size));
        ReadAndQuery(binary);
        std::free(block);

        hrTextFileInputStream text("faces.txt");
        ReadAndQuery(text);
    }
    return 0;
}
