/*
 * Builds a box mesh in one call: corner positions and colours go into a device vertex set, a
 * triangle list indexes them, and the surface made from both is bounded, optimised and returned.
 */
#pragma once
// A box of one colour for drawing tests and benchmarks: eight coloured corners, every face's two
// triangles in both windings so it shows from any side. Made on the running device's vertex sets.

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_VertexSet.h"

#include <cstdint>
#include <vector>

namespace ovTest
{

// Needs a render device instance already, since it is dereferenced unchecked; half holds
// half-extents, so a half.x of 1 gives a box 2 wide.
inline spMeshSurface* SolidBox(const mlVector3D& centre, const mlVector3D& half, const spColor& colour)
{
    spVertexSet* set =
        spRenderDeviceBase::GetInstance()->CreateVertexSet(8, spVertexSet::Position | spVertexSet::Color);
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < 8; ++i)
        {
            // Bits 0, 1 and 2 of the index pick the x, y and z side: corner 5 (binary 101) lies at
            // +x, -y, +z.
            group.m_position[i] = centre + mlVector3D((i & 1) != 0 ? half.x : -half.x,
                                                      (i & 2) != 0 ? half.y : -half.y,
                                                      (i & 4) != 0 ? half.z : -half.z);
            group.m_color[i] = colour;
        }
    }
    set->Unlock();
    // Row pairs cover -z, +z, -y, +y, -x, +x, and depend on the corner bit numbering above.
    static const uint16_t c_faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                            {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    std::vector<uint16_t> indices;
    for (const auto& face : c_faces)
    {
        indices.insert(indices.end(), {face[0], face[1], face[2]});
        // Swapping the last two indices reverses the winding, giving 12 * 2 * 3 = 72 indices in
        // all.
        indices.insert(indices.end(), {face[0], face[2], face[1]});
    }
    spMaterial material = spMaterialDefault;
    spTexture* texture = nullptr;
    spFaceSet* faces[1] = {
        new spFaceSet(spFaceSet::TriangleList, indices.data(), static_cast<int>(indices.size()))};
    auto* mesh = new spMeshSurface(set, faces, &material, &texture, 1);
    mesh->UpdateBoundingVolume();
    spSceneOptimiser::Optimise(mesh, 0x2);
    return mesh;
}

} // namespace ovTest
