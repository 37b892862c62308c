#pragma once
// The device's geometry sets as the game installs them at start-up (meshes and trees compile to them),
// put back as they were when this goes; and a mesh of one triangle list compiled to them.

#include "render/device/SP_Material.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"

#include <cstdint>

namespace ovTest
{

class ConsoleGeometrySets
{
public:
    ConsoleGeometrySets() : m_maker(spPS2GetVertexSetMaker()), m_reader(spPS2GetGeometrySourceReader())
    {
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
    }
    ~ConsoleGeometrySets()
    {
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
    }
    ConsoleGeometrySets(const ConsoleGeometrySets&) = delete;
    ConsoleGeometrySets& operator=(const ConsoleGeometrySets&) = delete;

private:
    spPS2VertexSetMaker m_maker;
    spPS2GeometrySourceReader m_reader;
};

// One untextured element of the set's triangles in the material, bounded and compiled; the set's
// creation reference goes with the mesh.
inline spMeshSurface* TriangleListMesh(spVertexSet* set, const uint16_t* indices, int count,
                                       const spMaterial& material = spMaterialDefault)
{
    spTexture* texture = nullptr;
    spFaceSet* faces[1] = {new spFaceSet(spFaceSet::TriangleList, indices, count)};
    auto* mesh = new spMeshSurface(set, faces, &material, &texture, 1);
    mesh->UpdateBoundingVolume();
    spSceneOptimiser::Optimise(mesh, 0x2);
    return mesh;
}

} // namespace ovTest
