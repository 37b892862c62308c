#pragma once
// Small meshes for edge-set tests: positions (with normals when given), one element per face set.
// Built under a spTest::MeshFixture (or anything that gives memory vertex sets).

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_VertexSet.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ovTest
{

struct EdgeMeshFaces
{
    spFaceSet::PrimitiveType m_type;
    std::vector<uint16_t> m_indices;
};

// Face entries as given: strips carry their own length entries.
inline spFaceSet* Faces(const EdgeMeshFaces& faces)
{
    return new spFaceSet(faces.m_type, faces.m_indices.data(), static_cast<int>(faces.m_indices.size()));
}

// A mesh over the points (at least one element); normals (when not empty) go with them, and texture
// coordinates (i, 0).
inline spMeshSurface* EdgeMesh(const std::vector<mlVector3D>& points,
                               const std::vector<EdgeMeshFaces>& elements,
                               const std::vector<mlVector3D>& normals = {})
{
    const int count = static_cast<int>(points.size());
    uint32_t attributes = spVertexSet::Position | spVertexSet::TextureCoords;
    if (!normals.empty())
        attributes |= spVertexSet::Normal;
    spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(count, attributes);
    set->InitialiseDefaultAttributes();
    spVertexIteratorGroup group(*set, spVertexSet::Write);
    for (int i = 0; i < count; ++i)
    {
        group.m_position[i] = points[static_cast<size_t>(i)];
        group.m_textureCoords[i] = mlVector2D(static_cast<float>(i), 0.0f);
        if (!normals.empty())
            group.m_normal[i] = normals[static_cast<size_t>(i)];
    }
    set->Unlock();
    // The creation's reference goes with the mesh.
    auto* mesh = new spMeshSurface(set, Faces(elements.front()));
    for (size_t e = 1; e < elements.size(); ++e)
        mesh->CreateElement(Faces(elements[e]), spMaterial(), nullptr);
    mesh->UpdateBoundingVolume();
    return mesh;
}

inline EdgeMeshFaces List(std::vector<uint16_t> indices)
{
    return {spFaceSet::TriangleList, std::move(indices)};
}
// Strip entries: each strip's length, then its indices.
inline EdgeMeshFaces Strips(std::vector<uint16_t> entries)
{
    return {spFaceSet::TriangleStrip, std::move(entries)};
}

} // namespace ovTest
