#pragma once
// One fuzz target body for every face-database kind of the collision scene: arbitrary bytes as its
// face block, binary in memory and text on the host. A read must fail cleanly or give a database
// that rays, spheres and boxes walk without reading outside it; nothing may crash, hang or leave a
// heap block behind. Also the probe points of every grid database's fuzz target.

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

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fuzz
{

constexpr int c_gridProbes = 25;

// Probe i of c_gridProbes: a 5 x 5 lattice over the grid's area (a fixed square when the grid has no
// cells), at heights from -3 to 3.
inline mlVector3D GridProbe(const plCollisionSceneGrid& grid, int i)
{
    const bool empty = grid.m_cellCountX <= 0 || grid.m_cellCountY <= 0;
    const mlVector3D corner = empty ? mlVector3D(-100.0f, -100.0f, 0.0f) : grid.m_minCorner;
    const float wide = empty ? 200.0f : static_cast<float>(grid.m_cellCountX) * grid.m_cellSize.x;
    const float deep = empty ? 200.0f : static_cast<float>(grid.m_cellCountY) * grid.m_cellSize.y;
    const float fx = static_cast<float>(i % 5) / 4.0f;
    const float fy = static_cast<float>(i / 5 % 5) / 4.0f;
    return mlVector3D(corner.x + fx * wide, corner.y + fy * deep, static_cast<float>(i % 7) - 3.0f);
}

template <class Faces>
void QueryFaces(Faces& data)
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

template <class Faces>
void ReadAndQueryFaces(hrStream& stream)
{
    Faces data(nullptr);
    {
        hrSerialiser s(&stream);
        if (data.Serialise(s))
            QueryFaces(data);
    }
    plCollisionFace::s_faceThickness = 0.0f;
}

// The whole run of one input; the tag names the temporary host folder.
template <class Faces>
int RunFaceData(const char* tag, const uint8_t* data, size_t size)
{
    static bool s_ready = [tag]
    {
        HostFolder::Make(tag);
        plCollisionManager::Startup(16, 64, 16, 8);
        static const uint8_t c_warmUp[] = "No. Faces: 0 \n\n0 ";
        ReadBinaryThenText("faces.txt", c_warmUp, sizeof(c_warmUp) - 1, ReadAndQueryFaces<Faces>);
        return true;
    }();
    (void)s_ready;
    HeapCheck check;
    ReadBinaryThenText("faces.txt", data, size, ReadAndQueryFaces<Faces>);
    return 0;
}

} // namespace fuzz
