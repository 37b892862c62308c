// library: orv_physics orv_files orv_support
// Arbitrary bytes as a collision scene file, binary in memory and text on the host, read into a
// started scene: a read must fail cleanly or give databases that every query walks without reading
// outside them; nothing may crash, hang or leave a heap block behind.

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
#include "physics/PL_CollisionSceneGrid.h"
#include "physics/PL_CollisionSceneHeightMapData.h"

#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// The area the probes cover: the grid's when the faces are the grid kind, else a fixed square.
struct Area
{
    mlVector3D corner;
    float wide;
    float deep;
};

Area ProbeArea()
{
    const plCollisionSceneFaces* data = plCollisionScene::s_data->m_faceData;
    if (data == nullptr || data->GetFileVersion() != 107)
        return {mlVector3D(-100.0f, -100.0f, 0.0f), 200.0f, 200.0f};
    const plCollisionSceneGrid& grid = static_cast<const plCollisionSceneFaceData*>(data)->GetGrid();
    return {grid.m_minCorner, static_cast<float>(grid.m_cellCountX) * grid.m_cellSize.x,
            static_cast<float>(grid.m_cellCountY) * grid.m_cellSize.y};
}

// Points over the area, and a few far outside it.
mlVector3D Probe(const Area& area, int i)
{
    const float fx = static_cast<float>(i % 5) / 4.0f;
    const float fy = static_cast<float>(i / 5 % 5) / 4.0f;
    return mlVector3D(area.corner.x + fx * area.wide, area.corner.y + fy * area.deep,
                      static_cast<float>(i % 7) - 3.0f);
}

void Query()
{
    const Area grid = ProbeArea();
    plCollisionModelSphere sphere(mlVector3DZero, 1.5f);
    plCollisionModelBox box(mlVector3D(-1, -1, -1), mlVector3D(1, 1, 1));
    plCollisionModelPath spherePath(&sphere);
    plCollisionModelPath boxPath(&box);
    long hint = 0;
    for (int i = 0; i < 25; ++i)
    {
        const mlVector3D p = Probe(grid, i);
        const mlVector3D q = Probe(grid, 24 - i) + mlVector3D(0.0f, 0.0f, -2.0f);
        plSceneIntersectionResult result;
        plCollisionScene::GetIntersection(result, p + mlVector3D(0, 0, 50), q, -1);
        plCollisionScene::GetIntersection(result, p, p - mlVector3D(0, 0, 100), 0.5f, -1);
        plHeightMapResult ground;
        plCollisionScene::GetHeightMapData(ground, p, hint);
        hint = ground.m_area;
        const mlMatrix3x4 at(mlVectorX, mlVectorY, mlVectorZ, p);
        const mlMatrix3x4 next(mlVectorX, mlVectorY, mlVectorZ, q);
        spherePath.SetCurrentTransform(at);
        spherePath.SetCurrentTransform(next);
        boxPath.SetCurrentTransform(at);
        boxPath.SetCurrentTransform(next);
        plCollisionScene::GetFirstCollision(result, spherePath, -1);
        plCollisionScene::GetFirstCollision(result, boxPath, -1);
        plCollisionScene::GetIntersection(result, *spherePath.GetModelT1(), spherePath.GetCacheSet(), -1);
        plCollisionScene::GetIntersection(result, *boxPath.GetModelT1(), boxPath.GetCacheSet(), -1);
    }
    plSceneIntersectionResult result;
    plCollisionScene::GetIntersection(result, mlVector3D(-3e38f, -3e38f, 1e30f),
                                      mlVector3D(3e38f, 3e38f, -1e30f), -1);
}

void ReadAndQuery(hrStream& stream)
{
    plCollisionScene::Startup();
    {
        hrSerialiser s(&stream);
        if (plCollisionScene::Serialise(s))
            Query();
    }
    plCollisionScene::Shutdown();
    plCollisionFace::s_faceThickness = 0.0f;
}

void Setup()
{
    fuzz::HostFolder::Make("collision-scene");
    plCollisionManager::Startup(16, 64, 16, 8);
    // Everything made once on first use (materials, string pools, file repositories) exists from here on.
    static const uint8_t c_warmUp[] = "Physics Collision Scene \nVersion: 107 \n";
    fuzz::ReadBinaryThenText("scene.txt", c_warmUp, sizeof(c_warmUp) - 1, ReadAndQuery);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunBinaryThenText(Setup, "scene.txt", data, size, ReadAndQuery);
}
