/*
 * Flattens a vertex set and a face set into the plain arrays that the console's geometry compiler
 * takes. The reader locks the attributes the set has, copies them through Copy into one static
 * group of vectors, unlocks, and hands out pointers to the copies. Because those vectors are
 * shared by all calls, a second call overwrites what the first returned, so a source must be used
 * up before the next read.
 */
#include "render/scene/ps2/SP_PS2GeometrySource.h"

#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"

#include <vector>

namespace
{

struct Arrays
{
    std::vector<mlVector3D> positions;
    std::vector<mlVector3D> normals;
    std::vector<spColor> colours;
    std::vector<mlVector2D> coords;
    std::vector<float> intensities;
};

// Gathers strided elements into a packed array. The iterator steps whole vertices while k steps
// inside one, so 3 vertices with 2 stages give 6 entries: v0s0, v0s1, v1s0 and so on. An invalid
// iterator gives null.
template <typename T>
const T* Copy(std::vector<T>& out, const spVertexIterator<T>& it, int count, int perVertex = 1)
{
    out.clear();
    if (!it.IsValid())
        return nullptr;
    out.reserve(static_cast<size_t>(count) * static_cast<size_t>(perVertex));
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < perVertex; ++k)
            out.push_back((&it[i])[k]);
    return out.data();
}

} // namespace

bool spPS2ReadGeometrySource(spVertexSet& vertices, spFaceSet& faces, const spGeometrySetInfo& info,
                             spPS2GeometrySource& source)
{
    static Arrays s_arrays;
    const int count = vertices.GetVertexCount();
    const uint32_t attributes = vertices.GetAttributes();
    source.m_attributes = attributes;
    // With no vertices the last index would be -1, so nothing is locked. Pointers not assigned in
    // this block keep what the caller put in the source.
    if (count > 0)
    {
        const int last = count - 1;
        spVertexIterator<mlVector3D> positions, normals;
        spVertexIterator<spColor> colours;
        spVertexIterator<mlVector2D> coords;
        spVertexIterator<float> intensities;
        vertices.LockPosition(spVertexSet::Read, 0, last, positions);
        source.m_positions = Copy(s_arrays.positions, positions, count);
        if ((attributes & spVertexSet::Normal) != 0)
        {
            vertices.LockNormal(spVertexSet::Read, 0, last, normals);
            source.m_normals = Copy(s_arrays.normals, normals, count);
        }
        if ((attributes & spVertexSet::Color) != 0)
        {
            vertices.LockColor(spVertexSet::Read, 0, last, colours);
            source.m_colours = Copy(s_arrays.colours, colours, count);
        }
        if ((attributes & spVertexSet::TextureCoords) != 0)
        {
            vertices.LockTextureCoords(spVertexSet::Read, 0, last, coords);
            source.m_textureCoords = Copy(s_arrays.coords, coords, count, vertices.GetTextureStageCount());
        }
        if ((attributes & spVertexSet::Intensity) != 0)
        {
            vertices.LockIntensity(spVertexSet::Read, 0, last, intensities);
            source.m_intensities = Copy(s_arrays.intensities, intensities, count);
        }
        // The source points at the copies, not at the set's storage, so the locks can end here.
        vertices.Unlock();
    }
    source.m_faceKind = faces.GetPrimitiveType();
    source.m_indices = faces.GetIndexArray();
    source.m_indexCount = faces.GetIndexCount();
    source.m_faceVertexCount = faces.GetReferencedVertexCount();
    source.m_infoFlags = info.m_flags;
    // -1 means no mesh element is being optimised; an element without surface properties gives 0.
    source.m_textureClampMode = -1;
    if (const spMeshElement* element = g_spindleInternal_currentOptimisationMeshElement)
    {
        const spSurfaceProperties* properties = element->GetSurfaceProperties();
        source.m_textureClampMode =
            properties != nullptr ? properties->GetRenderStateGroup().GetTextureClamp() : 0;
    }
    return source.m_positions != nullptr;
}

void spPS2InstallGeometrySourceReader()
{
    spPS2SetGeometrySourceReader(spPS2ReadGeometrySource);
}
