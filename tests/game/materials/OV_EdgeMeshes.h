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

// A box of the half size around the centre: eight corners, twelve triangles in one list.
inline spMeshSurface* Cube(const mlVector3D& centre, float half)
{
    std::vector<mlVector3D> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(centre + mlVector3D((i & 1) != 0 ? half : -half, (i & 2) != 0 ? half : -half,
                                              (i & 4) != 0 ? half : -half));
    return EdgeMesh(corners, {List({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5})});
}

// A surface of n separate triangles in a row along x, 3n edges.
inline spMeshSurface* Triangles(int n, float z = 1.0f)
{
    std::vector<mlVector3D> points;
    std::vector<uint16_t> indices;
    for (int i = 0; i < n; ++i)
    {
        const float x = 2.0f * static_cast<float>(i);
        for (const mlVector3D& p : {mlVector3D(x, 0, z), mlVector3D(x + 1, 0, z), mlVector3D(x, 1, z)})
        {
            indices.push_back(static_cast<uint16_t>(points.size()));
            points.push_back(p);
        }
    }
    return EdgeMesh(points, {List(indices)});
}

} // namespace ovTest
