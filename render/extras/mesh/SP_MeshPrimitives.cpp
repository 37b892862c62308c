/*
 * Builds boxes and cubes from eight shared corner vertices and a fixed index list. CreateBox and
 * CreateCube both go through CreateShape, which has the vertices made by the render device and
 * wraps them with the faces in a named mesh.
 */
#include "render/extras/mesh/SP_MeshPrimitives.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_VertexSet.h"

#include <cstdint>

namespace
{

constexpr unsigned int c_boxFormat = 0x45;

// Two triangles per side.
constexpr uint16_t c_boxIndices[36] = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                       2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 7, 3, 1, 7};

spMeshSurface* CreateShape(float x, float y, float z, unsigned int format, const char* name)
{
    spVertexSet* vertices = CreateBoxVertexSet8(x, y, z, format);
    if (vertices == nullptr)
        return nullptr;
    // The creation's reference goes with the mesh.
    auto* mesh = new spMeshSurface(vertices, new spFaceSet(spFaceSet::TriangleList, c_boxIndices, 36));
    mesh->SetName(name);
    return mesh;
}

} // namespace

spVertexSet* CreateBoxVertexSet8(float x, float y, float z, unsigned int format)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    spVertexSet* set = device != nullptr ? device->CreateVertexSet(8, format) : nullptr;
    if (set == nullptr)
        return nullptr;
    set->InitialiseDefaultAttributes();
    spVertexIterator<mlVector3D> positions;
    spVertexIterator<mlVector3D> normals;
    spVertexIterator<mlVector2D> coords;
    set->LockPosition(spVertexSet::Write, 0, 7, positions);
    set->LockNormal(spVertexSet::Write, 0, 7, normals);
    set->LockTextureCoords(spVertexSet::Write, 0, 7, coords);
    for (int i = 0; i < 8; ++i)
    {
        // Vertex 5 (binary 101) lands at (x, -y, z); c_boxIndices relies on this numbering.
        mlVector3D corner((i & 1) != 0 ? x : -x, (i & 2) != 0 ? y : -y, (i & 4) != 0 ? z : -z);
        if (positions.IsValid())
            positions[i] = corner;
        if (normals.IsValid())
        {
            // Turns the corner itself into a unit vector pointing out from the centre, so the
            // position has to be stored first. The three sides that meet at a corner share this
            // one normal.
            corner.Normalise();
            normals[i] = corner;
        }
        // Only the x and y bits count, so the two sides facing along z show the whole picture,
        // while on the other four one coordinate stays constant.
        if (coords.IsValid())
            coords[i] = mlVector2D((i & 1) != 0 ? 1.0f : 0.0f, (i & 2) != 0 ? 1.0f : 0.0f);
    }
    set->Unlock();
    return set;
}

spMeshSurface* spxMeshPrimitives::CreateBox(float x, float y, float z)
{
    return CreateShape(x, y, z, c_boxFormat, "box");
}

spMeshSurface* spxMeshPrimitives::CreateCube(float size, unsigned int format)
{
    return CreateShape(size, size, size, format, "cube");
}
