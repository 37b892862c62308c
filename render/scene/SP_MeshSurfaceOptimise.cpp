// Mesh surface optimisation: merging elements, refitting the node volume, recentring texture
// coordinates, welding vertices and compiling each element into a device geometry set and state
// block, then dropping the editable data the compiled form no longer needs.

#include "render/scene/SP_MeshSurface.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_RenderStateManager.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

// Runs the optimisation of a surface as a fixed series of steps, each switched by a bit of the
// option word in the spSceneOptimiserInfo. Steps that change elements, vertices or indices come
// first, then each element compiles itself into a geometry set and state block, and only then is
// the editable data dropped, so one option word can ask for both compiling and dropping. Welding
// and merging renumber vertices or elements, so indices and maps taken before them no longer
// apply. The element being compiled and its index are published in globals for the length of its
// compile.
uint32_t g_attributeMask = 0;

namespace
{

// Bits of info.m_options; they combine freely, and the order of the work is set by
// spMeshSurface::Optimise, not by the values.
enum : uint32_t
{
    c_optionGeometrySets = 0x2,
    c_optionFaceSets = 0x20,
    c_optionWeld = 0x40,
    c_optionDropFaceSets = 0x80,
    c_optionDropVertexSet = 0x100,
    c_optionStateBlocks = 0x200,
    c_optionKeepWinding = 0x2000,
    c_optionReleaseGeometrySets = 0x800,
    c_optionDeleteStateBlocks = 0x1000,
    c_optionNoDegenerates = 0x10000,
    c_optionDropSurfaceProperties = 0x20000,
    c_optionTextureCoords = 0x40000,
    c_optionMergeElements = 0x8000000,
};

// The surface attribute bits a geometry set is told.
constexpr uint32_t c_geometrySetSurfaceBits = 0x1 | 0x4 | 0x8;

// Texture clamp fields that stop recentring horizontally and vertically.
bool ClampedU(int clamp)
{
    return clamp == 2 || clamp == 3;
}
// A clamp of 1 holds back only v, 2 only u, and 3 both; other values leave both free to move.
bool ClampedV(int clamp)
{
    return clamp == 1 || clamp == 3;
}

// Callers compare this with a squared tolerance, which spares a square root per vertex pair.
float Squared(const mlVector3D& a, const mlVector3D& b)
{
    return (a - b).MagnitudeSquared();
}

} // namespace

// Compares the properties by value, not by pointer. Two elements that both lack properties do not
// count as equal.
bool MeshElementsCanBeMerged(const spMeshElement& a, const spMeshElement& b)
{
    return a.GetSurfaceProperties() != nullptr && b.GetSurfaceProperties() != nullptr &&
           *a.GetSurfaceProperties() == *b.GetSurfaceProperties();
}

// spMeshElement

void spMeshElement::DeleteSurfaceProperties()
{
    // The pointer is cleared because the destructor deletes it too, and other code tests it for
    // null.
    delete m_surfaceProperties;
    m_surfaceProperties = nullptr;
}

// Releasing a geometry set works without a device; everything after that needs one. An element
// marked FixedGeometrySet keeps its set through both release and rebuild, yet its state block is
// still handled.
void spMeshElement::Optimise(spVertexSet* vertexSet, spSceneOptimiserInfo& info, spMeshSurface& surface)
{
    // Points into the surface's element vector, so it goes stale once elements are added or
    // removed.
    g_spindleInternal_currentOptimisationMeshElement = this;
    uint32_t options = info.m_options;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    bool fixed = (m_attributes & spMeshElementAttribute_FixedGeometrySet) != 0;

    if ((options & c_optionReleaseGeometrySets) != 0 && !fixed && m_geometrySet != nullptr)
        SetGeometrySet(nullptr);
    if (device == nullptr)
        return;

    // Done before the creation step below, so an option word with both bits replaces the old block
    // with a fresh one.
    if ((options & c_optionDeleteStateBlocks) != 0 && m_stateBlock != nullptr)
    {
        device->DeleteStateBlock(m_stateBlock);
        m_stateBlock = nullptr;
    }

    if ((options & c_optionGeometrySets) != 0 && !fixed && vertexSet != nullptr && m_faceSet != nullptr)
    {
        spGeometrySetInfo setInfo;
        setInfo.m_attributeMask = g_attributeMask;
        if (m_surfaceProperties != nullptr)
        {
            setInfo.m_flags = m_surfaceProperties->GetAttributes() & c_geometrySetSurfaceBits;
            device->SetMaterial(m_surfaceProperties->GetMaterial());
        }
        // The old set goes before the new one is made, so a creation that returns null leaves the
        // element without a set instead of with an outdated one.
        SetGeometrySet(nullptr);
        spGeometrySet* set = device->CreateGeometrySet(*vertexSet, *m_faceSet, setInfo);
        // The creation's reference stays beside the element's.
        SetGeometrySet(set);
    }

    if ((options & c_optionStateBlocks) == 0 || m_surfaceProperties == nullptr)
        return;
    if (m_stateBlock == nullptr)
        m_stateBlock = device->CreateStateBlock();
    if (m_stateBlock == nullptr)
        return;
    // From here to the capture the device itself is put into the element's state; the block then
    // records what the device holds. This leaves the device changed for whoever draws next.
    device->SetTexture(0, m_surfaceProperties->GetTexture(0));
    device->SetRenderState(spRenderState_TextureStage, 1);
    device->SetTexture(1, m_surfaceProperties->GetTexture(1));
    device->SetRenderState(spRenderState_PixelBlendMode, 2);
    device->SetRenderState(spRenderState_TextureBlendMode, 2);
    // Stage 0 is selected again before the state group is applied, so that the group does not act
    // with stage 1 still selected.
    device->SetRenderState(spRenderState_TextureStage, 0);
    spRenderStateManager::ApplyStateGroup(m_surfaceProperties->GetRenderStateGroup());
    device->SetMaterial(m_surfaceProperties->GetMaterial());
    spMeshElementBehaviour* behaviour = spMeshElementBehaviour::s_defaultBehaviour;
    // Asked after the state is set and before it is captured, so adjustments the hook makes on the
    // device end up in the block. Without a hook the block is kept.
    bool keep = behaviour == nullptr || behaviour->Optimise(&surface, this, info);
    if (keep)
    {
        device->GetStateBlock(m_stateBlock);
        if (m_geometrySet != nullptr)
            device->ApplyGeometrySetToStateBlock(m_stateBlock, m_geometrySet);
    }
    else
    {
        device->DeleteStateBlock(m_stateBlock);
        m_stateBlock = nullptr;
    }
}

// spMeshSurface

void spMeshSurface::Optimise(spSceneOptimiserInfo& info)
{
    uint32_t options = info.m_options;
    spGeometryDescription local;
    spGeometryDescriptionReset(local);

    // Walking both indices downwards means a removal at j shifts only elements already compared
    // with i. Elements A, B, A, B first become A, B, A when i is 1, then A, B when i is 0.
    if ((options & c_optionMergeElements) != 0)
        for (int i = m_elementCount - 2; i >= 0; --i)
            for (int j = m_elementCount - 1; j > i; --j)
                if (MeshElementsCanBeMerged(m_elements[static_cast<size_t>(i)],
                                            m_elements[static_cast<size_t>(j)]))
                    MergeElements(i, j);

    if (m_vertexSet != nullptr && info.WantsNodeVolume(GetBoundingVolume()))
        UpdateBoundingVolume();

    spSceneNode::Optimise(info);

    if ((options & c_optionTextureCoords) != 0)
        OptimiseTextureCoords();
    if ((options & c_optionWeld) != 0)
        ReduceVertexSet(nullptr);

    // Comes after the weld, because the position map must number the vertices of the set the
    // indices now refer to.
    if ((options & c_optionFaceSets) != 0)
    {
        std::vector<int> map;
        if (m_vertexSet != nullptr && m_vertexSet->GetVertexCount() > 0)
        {
            map.resize(static_cast<size_t>(m_vertexSet->GetVertexCount()));
            BuildVertexPositionMap(map.data());
        }
        for (int i = 0; i < m_elementCount;)
        {
            spMeshElement& element = m_elements[static_cast<size_t>(i)];
            spFaceSet* faces = element.GetFaceSet();
            if ((element.GetAttributes() & spMeshElementAttribute_KeepFaceSet) != 0 || faces == nullptr)
            {
                ++i;
                continue;
            }
            // The second argument is the inverse of its option bit: true is passed when the bit is
            // clear.
            faces->Optimise((options & c_optionKeepWinding) != 0, (options & c_optionNoDegenerates) == 0,
                            map.empty() ? nullptr : map.data());
            // Deleting moves the next element into slot i, so i stays put; advancing would skip
            // that element.
            if (faces->GetIndexCount() == 0)
                DeleteElement(i);
            else
                ++i;
        }
    }

    if ((options & (c_optionStateBlocks | c_optionGeometrySets | c_optionReleaseGeometrySets |
                    c_optionDeleteStateBlocks)) != 0)
    {
        for (int i = 0; i < m_elementCount; ++i)
        {
            g_spindleInternal_currentOptimisationMeshElementIndex = i;
            spMeshElement& element = m_elements[static_cast<size_t>(i)];
            element.Optimise(m_vertexSet, info, *this);
            // Read after the compile, so it describes the new geometry set, or a reset description
            // when the element ends up with none.
            spGeometryDescriptionAccumulate(local, element.GetDescription());
        }
        spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
        // Runs from the back so each block serves as first before it can be dropped as second.
        // With blocks 0, 1, 2 the pairs are (1, 2), then (0, 1); going forwards, dropping block 1
        // would skip the pair (1, 2).
        if ((options & c_optionStateBlocks) != 0 && device != nullptr)
            for (int i = m_elementCount - 2; i >= 0; --i)
            {
                spMeshElement& first = m_elements[static_cast<size_t>(i)];
                spMeshElement& second = m_elements[static_cast<size_t>(i) + 1];
                if (first.GetStateBlock() != nullptr && second.GetStateBlock() != nullptr &&
                    !device->OptimiseStateBlock(first.GetStateBlock(), second.GetStateBlock()))
                    second.SetStateBlock(nullptr);
            }
    }

    // SetFaceSet does not delete the old set, so it is deleted here by hand. KeepFaceSet protects
    // an element from this step as well as from the face set optimisation.
    if ((options & c_optionDropFaceSets) != 0)
        for (spMeshElement& element : m_elements)
            if ((element.GetAttributes() & spMeshElementAttribute_KeepFaceSet) == 0)
            {
                delete element.GetFaceSet();
                element.SetFaceSet(nullptr);
            }
    // An element without a state block draws through its surface properties, so it must keep them.
    // That includes elements whose block was dropped in the pairwise step above.
    if ((options & c_optionDropSurfaceProperties) != 0)
        for (spMeshElement& element : m_elements)
            if ((element.GetAttributes() & spMeshElementAttribute_KeepSurfaceProperties) == 0 &&
                element.GetStateBlock() != nullptr)
                element.DeleteSurfaceProperties();
    if ((options & c_optionDropVertexSet) != 0 &&
        (m_meshAttributes & spMeshSurfaceAttribute_KeepVertexSet) == 0)
        SetVertexSet(nullptr);

    // Adds nothing beyond a reset description when no compile option was set.
    spGeometryDescriptionAccumulate(info.m_description, local);
}

// Joins the two index arrays end to end, a's entries first. No index needs changing, since all
// elements share one vertex set. Indices out of range or not in the order i < j leave the surface
// as it is.
void spMeshSurface::MergeElements(int i, int j)
{
    if (i < 0 || j <= i || j >= m_elementCount)
        return;
    spMeshElement& into = m_elements[static_cast<size_t>(i)];
    const spMeshElement& from = m_elements[static_cast<size_t>(j)];
    spFaceSet* a = into.GetFaceSet();
    const spFaceSet* b = from.GetFaceSet();
    if (a != nullptr && b != nullptr)
    {
        std::vector<uint16_t> entries(static_cast<size_t>(a->GetIndexCount() + b->GetIndexCount()));
        if (a->GetIndexCount() > 0)
            std::memcpy(entries.data(), a->GetIndexArray(),
                        sizeof(uint16_t) * static_cast<size_t>(a->GetIndexCount()));
        if (b->GetIndexCount() > 0)
            std::memcpy(entries.data() + a->GetIndexCount(), b->GetIndexArray(),
                        sizeof(uint16_t) * static_cast<size_t>(b->GetIndexCount()));
        auto* joined = new spFaceSet(a->GetPrimitiveType(), entries.data(), static_cast<int>(entries.size()));
        into.SetFaceSet(joined);
        // Deleted only after its entries were copied and the joined set installed, as SetFaceSet
        // leaves the old one alone.
        delete a;
    }
    DeleteElement(j);
}

// Copies the positions out through the iterator into one plain array, which the volume generator
// takes, and unlocks the set before the fitting starts.
void spMeshSurface::UpdateBoundingVolume()
{
    if (m_vertexSet == nullptr)
        return;
    int n = m_vertexSet->GetVertexCount();
    std::vector<mlVector3D> positions(static_cast<size_t>(n > 0 ? n : 0));
    spVertexIterator<mlVector3D> it;
    m_vertexSet->LockPosition(spVertexSet::Read, 0, n - 1, it);
    for (int i = 0; i < n && it.IsValid(); ++i)
        positions[static_cast<size_t>(i)] = it[i];
    m_vertexSet->Unlock();
    spBoundingVolume volume;
    volume.GenerateVolumeSlow(n, positions.data());
    SetBoundingVolume(volume);
}

// Shifting by a whole number leaves a repeating texture unchanged, and an even one leaves a
// mirrored texture unchanged too. The vertices are shared by all elements, so a single clamped
// element stops the shift in its direction for the whole surface.
void spMeshSurface::OptimiseTextureCoords()
{
    bool shiftU = true;
    bool shiftV = true;
    for (const spMeshElement& element : m_elements)
        if (const spSurfaceProperties* properties = element.GetSurfaceProperties())
        {
            int clamp = properties->GetRenderStateGroup().GetTextureClamp();
            if (ClampedU(clamp))
                shiftU = false;
            if (ClampedV(clamp))
                shiftV = false;
        }
    if ((!shiftU && !shiftV) || m_vertexSet == nullptr ||
        !m_vertexSet->IsAttributeSupported(spVertexSet::TextureCoords))
        return;

    int n = m_vertexSet->GetVertexCount();
    spVertexIterator<mlVector2D> uv;
    m_vertexSet->LockTextureCoords(spVertexSet::ReadWrite, 0, n - 1, uv);
    // The minimum starts huge and the maximum at its negative, so the first ordinary coordinate
    // replaces both.
    const float start = std::bit_cast<float>(0x7DCCCCCCu);
    float minU = start, minV = start;
    float maxU = -start, maxV = -start;
    if (n <= 0 || !uv.IsValid())
    {
        m_vertexSet->Unlock();
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        const mlVector2D& c = uv[i];
        minU = c.x < minU ? c.x : minU;
        maxU = c.x > maxU ? c.x : maxU;
        minV = c.y < minV ? c.y : minV;
        maxV = c.y > maxV ? c.y : maxV;
    }
    // The centre of the range, cut toward zero to an even integer.
    float du = 2.0f * std::trunc(0.5f * (0.5f * (minU + maxU)));
    // A v range of 4.2 to 7.0 has its centre at 5.6; half of that, 2.8, is cut to 2, so dv is 4
    // and the range becomes 0.2 to 3.0. A centre strictly between -2 and 2 gives no shift.
    float dv = 2.0f * std::trunc(0.5f * (0.5f * (minV + maxV)));
    for (int i = 0; i < n; ++i)
    {
        if (shiftU)
            uv[i].x -= du;
        if (shiftV)
            uv[i].y -= dv;
    }
    m_vertexSet->Unlock();
}

// The map needs room for one entry per vertex. Normals, colours and texture coordinates are not
// compared, so vertices split only by those still map together. The search compares every pair, so
// its time grows with the square of the vertex count.
void spMeshSurface::BuildVertexPositionMap(int* map)
{
    if (map == nullptr || m_vertexSet == nullptr)
        return;
    int n = m_vertexSet->GetVertexCount();
    if (n <= 0)
        return;
    std::vector<mlVector3D> positions(static_cast<size_t>(n));
    spVertexIterator<mlVector3D> it;
    m_vertexSet->LockPosition(spVertexSet::ReadWrite, 0, n - 1, it);
    for (int i = 0; i < n && it.IsValid(); ++i)
        positions[static_cast<size_t>(i)] = it[i];
    m_vertexSet->Unlock();

    spVertexTolerances tolerances;
    // Only the position tolerance is then narrowed, so the extended data is compared at its
    // loosest.
    tolerances.SetAllToMaximum();
    tolerances.m_position = 0.0001f;
    float limit = tolerances.m_position * tolerances.m_position;
    for (int i = 0; i < n; ++i)
    {
        map[i] = i;
        for (int j = 0; j < i; ++j)
            if (Squared(positions[static_cast<size_t>(i)], positions[static_cast<size_t>(j)]) <= limit &&
                IsExtendedVertexDataEqual(i, j, tolerances))
            {
                // Names the nearest earlier match by order, not the end of a chain. Vertices at 0,
                // 0.00008 and 0.00016 on a line give 0, 0, 1: the third is too far from the first
                // but close to the second.
                map[i] = j;
                break;
            }
    }
}

// A given map needs one entry per old vertex and ends up holding new indices from 0 to kept - 1.
// Without a vertex set it is left untouched.
void spMeshSurface::ReduceVertexSet(int* map)
{
    if (m_vertexSet == nullptr)
        return;
    int n = m_vertexSet->GetVertexCount();
    std::vector<int> own;
    if (map == nullptr)
    {
        own.resize(static_cast<size_t>(n > 0 ? n : 0));
        map = own.data();
    }
    for (int i = 0; i < n; ++i)
        map[i] = i;

    spVertexTolerances tolerances;
    int kept = 0;
    {
        spVertexIteratorGroup group(*m_vertexSet, spVertexSet::ReadWrite);
        float position = tolerances.m_position * tolerances.m_position;
        float normal = tolerances.m_normal * tolerances.m_normal;
        float coordinate = tolerances.m_textureCoordinate * tolerances.m_textureCoordinate;
        float colour = tolerances.m_color * tolerances.m_color;
        auto matches = [&](int i, int j)
        {
            // Without positions nothing matches, and every vertex is kept.
            if (!group.m_position.IsValid() || Squared(group.m_position[i], group.m_position[j]) > position)
                return false;
            if (group.m_normal.IsValid() && Squared(group.m_normal[i], group.m_normal[j]) > normal)
                return false;
            if (group.m_textureCoords.IsValid())
            {
                float du = group.m_textureCoords[i].x - group.m_textureCoords[j].x;
                float dv = group.m_textureCoords[i].y - group.m_textureCoords[j].y;
                if (du * du + dv * dv > coordinate)
                    return false;
            }
            if (group.m_color.IsValid())
            {
                const spColor& a = group.m_color[i];
                const spColor& b = group.m_color[j];
                float d[4] = {a.a - b.a, a.r - b.r, a.g - b.g, a.b - b.b};
                if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3] > colour)
                    return false;
            }
            // Derived meshes answer here while the vertex set is still locked by the group above.
            return IsExtendedVertexDataEqual(i, j, tolerances);
        };
        for (int i = 0; i < n; ++i)
        {
            int match = -1;
            // Only kept vertices (map[j] not negative) are candidates, so each welded vertex lies
            // within tolerance of the one it joins and chains of near neighbours cannot drift. For
            // vertices A, B, A, C the map becomes 0, 1, -1, 2 with three kept, and the pass below
            // turns it into 0, 1, 0, 2.
            for (int j = 0; j < i && match < 0; ++j)
                if (map[j] >= 0 && matches(i, j))
                    match = j;
            // A welded vertex holds the complement of the index of the vertex it joins.
            map[i] = match >= 0 ? ~map[match] : kept++;
        }
        m_vertexSet->Unlock();
    }
    for (int i = 0; i < n; ++i)
        if (map[i] < 0)
            map[i] = ~map[i];

    RemapGeometry(map, kept);
    // Runs after the vertex set was replaced, with the same table, so an override must not expect
    // the old vertices to be in place.
    RemapExtendedVertexData(map, kept);
}

void spMeshSurface::RemapGeometry(const int* map, int newVertexCount)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (m_vertexSet == nullptr || device == nullptr)
        return;
    // Building a new set instead of packing the old one in place leaves other holders of the old
    // set with vertices that still fit their indices.
    spVertexSet* remapped = device->CreateVertexSet(newVertexCount, m_vertexSet->GetAttributes());
    if (remapped == nullptr)
        return;
    {
        spVertexIteratorGroup from(*m_vertexSet, spVertexSet::ReadWrite);
        spVertexIteratorGroup to(*remapped, spVertexSet::ReadWrite);
        int n = m_vertexSet->GetVertexCount();
        // When several old vertices share a slot, the last one copied stays: with the map 0, 1, 0,
        // 2 slot 0 ends up with the data of vertex 2.
        for (int i = 0; i < n; ++i)
        {
            int k = map[i];
            if (k < 0 || k >= newVertexCount)
                continue;
            // Copies four floats, one more than x, y and z, so each stored position must be at
            // least that wide.
            if (to.m_position.IsValid() && from.m_position.IsValid())
                std::memcpy(&to.m_position[k], &from.m_position[i], sizeof(float) * 4);
            if (to.m_normal.IsValid() && from.m_normal.IsValid())
                std::memcpy(&to.m_normal[k], &from.m_normal[i], sizeof(float) * 4);
            if (to.m_color.IsValid() && from.m_color.IsValid())
                to.m_color[k] = from.m_color[i];
            if (to.m_textureCoords.IsValid() && from.m_textureCoords.IsValid())
                to.m_textureCoords[k] = from.m_textureCoords[i];
        }
        // Both sets are unlocked before the surface lets go of the old one.
        m_vertexSet->Unlock();
        remapped->Unlock();
    }
    // The creation's reference stays beside the surface's, as for a set read from a file.
    SetVertexSet(remapped);
    // Until this loop ends the indices still use the old numbering against the new vertices. Each
    // face set must pass through the table exactly once.
    for (spMeshElement& element : m_elements)
        if (element.GetFaceSet() != nullptr)
            element.GetFaceSet()->RemapIndexArray(map);
}
