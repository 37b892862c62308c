/*
 * Deforms a mesh by a skeleton: vertices carry weighted bone indices, and each frame's bone
 * placements become skin matrices relative to the bind pose. Render either hands prebuilt patches
 * and those matrices to the device extension or blends positions and normals on the CPU into the
 * vertex set and draws the ordinary mesh. FindBones must have run in the bind pose before bones
 * can move anything, and Optimise does this before it builds patches. The rest pose is kept apart
 * because CPU deformation overwrites the vertex set. All instances share one device extension.
 */
#include "render/scene/SP_MeshEnvelope.h"

#include "render/device/SP_DeviceExtension.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_GenTriStrip.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Trace.h"
#include "support/ML_Transform.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

// Counts living envelopes; the step from 0 to 1 creates the shared extension and the step back to
// 0 deletes it.
int spMeshEnvelope::s_instanceCount = 0;
bool spMeshEnvelope::s_hardwareAccelerationEnabled = true;
bool g_spMeshEnvelopeTraceDuringCompilation = false;
kswProfiler envelopeProfiler(4);

namespace spMeshEnvelopeInternal
{
spAnimationDeviceExtension* animationDeviceExtension = nullptr;
} // namespace spMeshEnvelopeInternal

namespace
{

constexpr int c_version = 1;
// Bytes a bone name and a vertex weight set take at least in binary data.
constexpr int c_minBoneBytes = 4;
constexpr int c_minWeightSetBytes = 4;
// Face sets index vertices with 16 bits, so 65,536 vertices is the most they can address. The bone
// count is held to the same limit.
constexpr int c_maxVertices = 1 << 16;

const mlMatrix3x4 c_identity(mlVectorX, mlVectorY, mlVectorZ, {0.0f, 0.0f, 0.0f});

// Whether the stream can hold count records of at least size bytes each.
bool CountFits(hrSerialiser& s, int count, int size, int limit)
{
    // The limit bounds the count even when the stream gives a negative size and the byte test is
    // passed over. The product is formed in 64 bits so that it cannot overflow. For example, 1,000
    // bones at 4 bytes need 4,000 bytes after the current position.
    if (count < 0 || count > limit)
        return false;
    int total = s.GetStream()->Size();
    return total < 0 || static_cast<int64_t>(count) * size <= static_cast<int64_t>(total) - s.Tell();
}

mlMatrix3x4 MatrixOf(const mlTransform& transform)
{
    // The matrix is brought up to date first, since m_matrix may lag behind the transform's other
    // data.
    transform.UpdateMatrixIfNecessary();
    mlMatrix3x4 m = transform.m_matrix;
    return m;
}

uint32_t BoneMask(const spMeshEnvelope::VertexWeightSet& set)
{
    // Bit i stands for bone i, so bones 0 and 3 give 1 + 8 = 9 in whichever order they are listed.
    // Indices must lie below 32; SortByBoneSet turns away skeletons of c_maxGroupedBones bones or
    // more before calling this.
    uint32_t mask = 0;
    for (int k = 0; k < set.m_count; ++k)
        mask |= 1u << set.m_boneIndices[k];
    return mask;
}

mlVector3D Scaled(const mlVector3D& v, float w)
{
    return mlVector3D(v.x * w, v.y * w, v.z * w);
}

// A vertex set's positions and normals locked for writing, over the vertices that have weights and
// a rest position; normals only when the set has them and every such vertex has a rest normal.
struct DeformTarget
{
    spVertexSet* set = nullptr;
    int count = 0;
    spVertexIterator<mlVector3D> positions;
    spVertexIterator<mlVector3D> normals;
    bool withNormals = false;

    bool Lock(spVertexSet* vertexSet, size_t weightSets, size_t restPositions, size_t restNormals)
    {
        set = vertexSet;
        if (set == nullptr)
            return false;
        // The smallest of the three counts keeps the deform loops inside all the arrays. With 100
        // vertices, 100 weight sets and 80 rest positions, 80 vertices are deformed.
        count =
            std::min({set->GetVertexCount(), static_cast<int>(weightSets), static_cast<int>(restPositions)});
        set->LockPosition(spVertexSet::Write, 0, set->GetVertexCount() - 1, positions);
        set->LockNormal(spVertexSet::Write, 0, set->GetVertexCount() - 1, normals);
        // With fewer rest normals than vertices to deform, normals are left alone altogether;
        // Write then ignores its normal argument, and callers may pass anything there.
        withNormals = normals.IsValid() && restNormals >= static_cast<size_t>(count);
        return true;
    }

    void Write(int vertex, const mlVector3D& position, const mlVector3D& normal)
    {
        positions[vertex] = position;
        if (withNormals)
            normals[vertex] = normal;
    }
};

} // namespace

spMeshEnvelope::spMeshEnvelope()
{
    Initialise();
}

void spMeshEnvelope::Initialise()
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
    // CopyRestPose reads the vertex set and the CPU deformers write to it, so it has to outlive
    // optimisation.
    SetMeshAttribute(spMeshSurfaceAttribute_KeepVertexSet, true);
    // The test comes before the increment, so the first instance creates the extension. If there
    // is no device at that moment the pointer stays null, and later instances do not try again
    // while any envelope lives.
    if (s_instanceCount == 0)
        if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
            spMeshEnvelopeInternal::animationDeviceExtension = static_cast<spAnimationDeviceExtension*>(
                device->CreateExtension(spAnimationDeviceExtensionID));
    ++s_instanceCount;
    ClearSkin();
}

spMeshEnvelope::~spMeshEnvelope()
{
    // Patches go first, because releasing them may still need the extension that the last instance
    // deletes below.
    DeleteGeometryPatchArray();
    ClearSkin();
    if (--s_instanceCount == 0 && spMeshEnvelopeInternal::animationDeviceExtension != nullptr)
    {
        if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
            device->DeleteExtension(spMeshEnvelopeInternal::animationDeviceExtension);
        spMeshEnvelopeInternal::animationDeviceExtension = nullptr;
    }
}

void spMeshEnvelope::ClearSkin()
{
    // The skeleton root name and the patch arrays are not touched; callers that replace the skin
    // release the patches separately.
    m_bones.clear();
    m_weightSets.clear();
    m_restPositions.clear();
    m_restNormals.clear();
    m_boneSets.clear();
    m_weights.clear();
}

void spMeshEnvelope::CopyRestPose()
{
    // Whatever the vertex set holds at this moment becomes the rest pose, so it must not be in a
    // deformed state. Without a vertex set both arrays end up empty; without normals only the
    // positions are filled.
    m_restPositions.clear();
    m_restNormals.clear();
    spVertexSet* set = GetVertexSet();
    if (set == nullptr)
        return;
    spVertexAttributeArrayGroup arrays(*set);
    m_restPositions.assign(arrays.m_positions, arrays.m_positions + arrays.m_count);
    if (arrays.m_normals != nullptr)
        m_restNormals.assign(arrays.m_normals, arrays.m_normals + arrays.m_count);
}

void spMeshEnvelope::NormaliseWeights()
{
    for (VertexWeightSet& set : m_weightSets)
    {
        // Scales the weights to a sum of 1, so that blending neither shrinks nor enlarges the
        // mesh: 2 and 6 become 0.25 and 0.75.
        float sum = 0.0f;
        for (int k = 0; k < set.m_count; ++k)
            sum += set.m_weights[k];
        // Weights summing to nothing are kept as they are.
        if (sum == 0.0f)
            continue;
        for (int k = 0; k < set.m_count; ++k)
            set.m_weights[k] /= sum;
    }
}

void spMeshEnvelope::SetSkin(const std::vector<kswString>& boneNames,
                             const std::vector<VertexWeightSet>& weights)
{
    // Old patches refer to the old bones and weights and are released before these change.
    DeleteGeometryPatchArray();
    ClearSkin();
    for (const kswString& name : boneNames)
        m_bones.push_back(Bone{name, nullptr, c_identity, c_identity});
    // Weights are taken as given, without normalising, and their bone indices must lie below the
    // number of names. The bone sets stay empty, so Render deforms vertex by vertex.
    m_weightSets = weights;
    CopyRestPose();
}

void spMeshEnvelope::SetShaderBlock(uint32_t block)
{
    // Clones share geometry sets with their source, so the change reaches them too.
    for (ElementPatchArray& element : m_patchArrays)
        for (GeometryPatch& patch : element.m_patches)
            if (patch.m_geometrySet != nullptr)
                patch.m_geometrySet->SetShaderBlock(block);
}

void spMeshEnvelope::FindBones()
{
    // The search starts at the top of the tree, since the skeleton need not lie below the
    // envelope.
    spSceneNode* root = this;
    while (root->GetParent() != nullptr)
        root = root->GetParent();
    for (Bone& bone : m_bones)
    {
        // Nodes already found are kept, but the inverse bind matrix is taken anew on each call
        // from the bone's present placement. A call while the skeleton is posed would therefore
        // make that pose the new bind pose. Bones not found stay null.
        if (bone.m_node == nullptr)
            bone.m_node = root->FindNode(bone.m_name.c_str());
        if (bone.m_node == nullptr)
            continue;
        mlTransform bind;
        spSceneUtil::BuildTransform(bind, bone.m_node, this);
        mlMatrixInvert(bone.m_inverseBindMatrix, MatrixOf(bind));
    }
}

void spMeshEnvelope::UpdateSkinMatrices()
{
    for (Bone& bone : m_bones)
    {
        if (bone.m_node == nullptr)
        {
            // The identity leaves vertices of an unresolved bone at their rest place.
            bone.m_skinMatrix = c_identity;
            continue;
        }
        // The product is the bone's movement since binding. A bone bound at x = 5 and now at x =
        // 7, without rotation, first takes 5 off a vertex and then adds 7, moving it by 2; in the
        // bind pose the product is the identity.
        mlTransform current;
        spSceneUtil::BuildTransform(current, bone.m_node, this);
        // The inverse bind matrix first, then the current placement.
        mlMatrixMultiply(bone.m_skinMatrix, MatrixOf(current), bone.m_inverseBindMatrix);
    }
}

void spMeshEnvelope::SortByBoneSet()
{
    m_boneSets.clear();
    m_weights.clear();
    int count = static_cast<int>(m_weightSets.size());
    // Returning here leaves the bone sets empty, which sends Render to DeformByVertex.
    if (static_cast<int>(m_bones.size()) >= c_maxGroupedBones || count == 0 || GetVertexSet() == nullptr)
        return;
    struct VertexBoneInfo
    {
        int32_t m_mask;
        int m_vertex;
    };
    std::vector<VertexBoneInfo> info(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        info[static_cast<size_t>(i)] = {static_cast<int32_t>(BoneMask(m_weightSets[static_cast<size_t>(i)])),
                                        i};
    auto BoneFieldLessThan = [](const VertexBoneInfo& a, const VertexBoneInfo& b)
    { return a.m_mask < b.m_mask; };
    // Equal masks end up side by side, which is all the grouping needs; the order of the masks
    // themselves has no meaning. The stable sort keeps vertices of one mask in their former order.
    std::stable_sort(info.begin(), info.end(), BoneFieldLessThan);

    // Inverts the sorted list into a map from old to new vertex index. Masks 6, 1, 6 sort the
    // vertices as 1, 0, 2, so vertex 0 goes to 1, vertex 1 to 0 and vertex 2 stays.
    std::vector<int> remap(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        remap[static_cast<size_t>(info[static_cast<size_t>(k)].m_vertex)] = k;
    // The geometry moves before the weights, because RemapExtendedVertexData copies the rest pose
    // from the vertex set and must find it in the new order.
    RemapGeometry(remap.data(), count);
    RemapExtendedVertexData(remap.data(), count);

    // Each pass takes one run of equal masks. The masks 1, 6, 6 give a set of one vertex and a set
    // of two.
    for (int k = 0; k < count;)
    {
        int run = k;
        while (run < count && info[static_cast<size_t>(run)].m_mask == info[static_cast<size_t>(k)].m_mask)
            ++run;
        const VertexWeightSet& first = m_weightSets[static_cast<size_t>(k)];
        BoneSet set;
        set.m_boneCount = first.m_count;
        std::copy(first.m_boneIndices, first.m_boneIndices + c_maxPairs, set.m_boneIndices);
        set.m_vertexCount = run - k;
        m_boneSets.push_back(set);
        k = run;
    }
    // Weights are packed without gaps, m_count per vertex, in the new vertex order;
    // DeformByBoneSet walks them with a running index.
    for (const VertexWeightSet& set : m_weightSets)
        m_weights.insert(m_weights.end(), set.m_weights, set.m_weights + set.m_count);
}

void spMeshEnvelope::RemapExtendedVertexData(const int* map, int newVertexCount)
{
    std::vector<VertexWeightSet> moved(static_cast<size_t>(std::max(newVertexCount, 0)));
    // A target outside the new range drops the vertex's weights. When several old vertices map to
    // one new vertex, the last one's weights stay.
    for (size_t i = 0; i < m_weightSets.size(); ++i)
        if (map[i] >= 0 && map[i] < newVertexCount)
            moved[static_cast<size_t>(map[i])] = m_weightSets[i];
    m_weightSets = std::move(moved);
    CopyRestPose();
}

bool spMeshEnvelope::IsExtendedVertexDataEqual(int a, int b, const spVertexTolerances& tolerances)
{
    const VertexWeightSet& x = m_weightSets[static_cast<size_t>(a)];
    const VertexWeightSet& y = m_weightSets[static_cast<size_t>(b)];
    if (x.m_count != y.m_count)
        return false;
    // Pairs are compared slot by slot, so the same bones listed in another order count as
    // different. Indices must match exactly, while weights may differ by the tolerance.
    for (int k = 0; k < x.m_count; ++k)
        if (x.m_boneIndices[k] != y.m_boneIndices[k] ||
            std::fabs(x.m_weights[k] - y.m_weights[k]) > tolerances.m_boneWeight)
            return false;
    return true;
}

void spMeshEnvelope::DeformByVertex()
{
    DeformTarget target;
    if (!target.Lock(GetVertexSet(), m_weightSets.size(), m_restPositions.size(), m_restNormals.size()))
        return;
    const int count = target.count;
    const bool withNormals = target.withNormals;
    for (int i = 0; i < count; ++i)
    {
        const VertexWeightSet& weights = m_weightSets[static_cast<size_t>(i)];
        const mlVector3D& rest = m_restPositions[static_cast<size_t>(i)];
        // A vertex without pairs goes back to its rest place; the sum below would otherwise put it
        // at the origin.
        if (weights.m_count <= 0)
        {
            target.Write(i, rest, withNormals ? m_restNormals[static_cast<size_t>(i)] : rest);
            continue;
        }
        mlVector3D p = mlVector3DZero;
        mlVector3D n = mlVector3DZero;
        // Each bone moves the rest position on its own and the results are averaged by weight. If
        // two bones carry a vertex to x = 4 and x = 8 with weights 0.25 and 0.75, it lands at 1 +
        // 6 = 7.
        for (int k = 0; k < weights.m_count; ++k)
        {
            const mlMatrix3x4& m = m_bones[static_cast<size_t>(weights.m_boneIndices[k])].m_skinMatrix;
            p += Scaled(m.TransformPoint(rest), weights.m_weights[k]);
            if (withNormals)
                n += Scaled(m.TransformVector(m_restNormals[static_cast<size_t>(i)]), weights.m_weights[k]);
        }
        // The sum has also altered w, so the rest value is put back.
        p.w = rest.w;
        target.Write(i, p, n);
    }
    target.set->Unlock();
}

void spMeshEnvelope::DeformByBoneSet()
{
    DeformTarget target;
    if (!target.Lock(GetVertexSet(), m_weightSets.size(), m_restPositions.size(), m_restNormals.size()))
        return;
    const int count = target.count;
    const bool withNormals = target.withNormals;
    int vertex = 0;
    // Index of the current vertex's first entry in m_weights; it must advance by the pair count of
    // each vertex passed, or all later vertices read the wrong weights.
    size_t weight = 0;
    for (const BoneSet& boneSet : m_boneSets)
    {
        // Matrix addresses are looked up once for the whole run instead of once for each vertex.
        const mlMatrix3x4* matrices[c_maxPairs] = {};
        for (int k = 0; k < boneSet.m_boneCount; ++k)
            matrices[k] = &m_bones[static_cast<size_t>(boneSet.m_boneIndices[k])].m_skinMatrix;
        for (int v = 0; v < boneSet.m_vertexCount && vertex < count; ++v, ++vertex)
        {
            const mlVector3D& rest = m_restPositions[static_cast<size_t>(vertex)];
            int pairs = m_weightSets[static_cast<size_t>(vertex)].m_count;
            if (pairs <= 0 || boneSet.m_boneCount <= 0)
            {
                target.Write(vertex, rest, withNormals ? m_restNormals[static_cast<size_t>(vertex)] : rest);
                weight += static_cast<size_t>(std::max(pairs, 0));
                continue;
            }
            mlVector3D p = mlVector3DZero;
            mlVector3D n = mlVector3DZero;
            for (int k = 0; k < pairs && k < boneSet.m_boneCount; ++k)
            {
                float w = m_weights[weight + static_cast<size_t>(k)];
                p += Scaled(matrices[k]->TransformPoint(rest), w);
                if (withNormals)
                    n += Scaled(matrices[k]->TransformVector(m_restNormals[static_cast<size_t>(vertex)]), w);
            }
            weight += static_cast<size_t>(pairs);
            p.w = rest.w;
            target.Write(vertex, p, n);
        }
    }
    target.set->Unlock();
}

void spMeshEnvelope::Render()
{
    envelopeProfiler.SwitchToTask(0);
    UpdateSkinMatrices();
    // Patches are deformed by the device extension from the skin matrices, so this path leaves the
    // vertex set as it is.
    if (s_hardwareAccelerationEnabled && !m_patchArrays.empty())
    {
        envelopeProfiler.SwitchToTask(1);
        RenderGeometryPatchArray();
        envelopeProfiler.SwitchToTask(-1);
        return;
    }
    envelopeProfiler.SwitchToTask(2);
    // Bone sets exist after a skin was read and sorted; otherwise the weights are looked up per
    // vertex. Either way the deformed vertices must be in the set before the base class draws it.
    if (!m_boneSets.empty())
        DeformByBoneSet();
    else
        DeformByVertex();
    envelopeProfiler.SwitchToTask(3);
    spMeshSurface::Render();
    envelopeProfiler.SwitchToTask(-1);
}

void spMeshEnvelope::RenderGeometryPatchArray()
{
    spAnimationDeviceExtension* extension = spMeshEnvelopeInternal::animationDeviceExtension;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (extension == nullptr || device == nullptr)
        return;
    for (int e = 0; e < GetElementCount() && e < static_cast<int>(m_patchArrays.size()); ++e)
    {
        const ElementPatchArray& element = m_patchArrays[static_cast<size_t>(e)];
        spInternal_ApplyMeshElementRenderState(*device, GetElement(e));
        // The matrices are loaded in the order of m_boneIndices, the same order
        // CreateEnvelopeGeometry was given when the patches were built. The pointers lead into
        // m_bones, which UpdateSkinMatrices has just refreshed.
        const mlMatrix3x4* matrices[c_maxElementBones];
        for (int k = 0; k < element.m_boneCount; ++k)
            matrices[k] = &m_bones[static_cast<size_t>(element.m_boneIndices[k])].m_skinMatrix;
        extension->LoadMatrixArray(matrices, element.m_boneCount);
        for (const GeometryPatch& patch : element.m_patches)
            extension->RenderEnvelopeGeometry(patch.m_geometrySet);
    }
}

void spMeshEnvelope::DeleteGeometryPatchArray()
{
    for (ElementPatchArray& element : m_patchArrays)
        for (GeometryPatch& patch : element.m_patches)
        {
            spGeometrySet* set = patch.m_geometrySet;
            if (set == nullptr)
                continue;
            int left = set->RemoveReference();
            // Two envelopes sharing a set hold a reference each. At zero the set is deleted here;
            // when a single reference remains, the extension is told to delete its geometry; with
            // more left, other holders still use the set and nothing else happens.
            if (left <= 0)
                delete set;
            else if (left == 1 && spMeshEnvelopeInternal::animationDeviceExtension != nullptr)
                spMeshEnvelopeInternal::animationDeviceExtension->DeleteEnvelopeGeometry(set);
            patch.m_geometrySet = nullptr;
        }
    m_patchArrays.clear();
    m_patchArrayCount = 0;
}

void spMeshEnvelope::CreateGeometryPatchArrayForElement(int elementIndex)
{
    spMeshElement& element = GetElement(elementIndex);
    ElementPatchArray& record = m_patchArrays[static_cast<size_t>(elementIndex)];
    spFaceSet* faces = element.GetFaceSet();
    spVertexSet* vertices = GetVertexSet();
    spAnimationDeviceExtension* extension = spMeshEnvelopeInternal::animationDeviceExtension;
    if (faces == nullptr || vertices == nullptr || extension == nullptr)
        return;
    const int vertexCount = static_cast<int>(m_weightSets.size());

    // Triangles grouped by the set of bones their vertices use.
    std::map<std::vector<int>, std::vector<uint16_t>> combinations;
    std::set<int> elementBones;
    auto addTriangle = [&](uint16_t a, uint16_t b, uint16_t c)
    {
        // Vertices without weight sets have no place in a patch.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            return;
        // The sorted, duplicate-free set serves as the group key, so triangles using bones 2, 5
        // and 5, 2 fall into one group.
        std::set<int> bones;
        for (uint16_t v : {a, b, c})
        {
            const VertexWeightSet& w = m_weightSets[v];
            bones.insert(w.m_boneIndices, w.m_boneIndices + w.m_count);
        }
        elementBones.insert(bones.begin(), bones.end());
        std::vector<uint16_t>& list = combinations[std::vector<int>(bones.begin(), bones.end())];
        if (a == b || b == c || a == c)
            return;
        // Sorting the corners discards the winding, which is why the strip generator is called
        // below with keepWinding false.
        uint16_t sorted[3] = {a, b, c};
        std::sort(sorted, sorted + 3);
        list.insert(list.end(), sorted, sorted + 3);
    };
    const uint16_t* entries = faces->GetIndexArray();
    const int entryCount = faces->GetIndexCount();
    if (faces->GetPrimitiveType() == spFaceSet::TriangleList)
        for (int j = 0; j + 2 < entryCount; j += 3)
            addTriangle(entries[j], entries[j + 1], entries[j + 2]);
    else
        for (int at = 0; at < entryCount;)
        {
            // A strip is its length followed by that many indices: 4, 0, 1, 2, 3 yields the
            // triangles 0, 1, 2 and 1, 2, 3, and the next strip starts five entries on. The length
            // is cut to what the array still holds.
            int length = std::min<int>(entries[at], entryCount - at - 1);
            const uint16_t* strip = entries + at + 1;
            for (int j = 0; j + 2 < length; ++j)
                addTriangle(strip[j], strip[j + 1], strip[j + 2]);
            at += length + 1;
        }

    // The palette holds at most 12 matrices.
    record.m_boneCount = 0;
    // Bones arrive in ascending order, so the lowest indices are taken first.
    for (int bone : elementBones)
        if (record.m_boneCount < c_maxElementBones)
            record.m_boneIndices[record.m_boneCount++] = bone;

    // One record serves all patches and is reset before each, as vertex counts and weights would
    // otherwise carry over.
    auto info = std::make_unique<spMeshEnvelopePatchInfo>();
    for (const auto& [bones, list] : combinations)
    {
        // A bone combination met only in triangles with repeated corners has an entry but no
        // indices.
        if (list.empty())
            continue;
        spFaceSet::PrimitiveType type = spFaceSet::TriangleList;
        int count = static_cast<int>(list.size());
        std::unique_ptr<uint16_t[]> strips(
            GenTriStrip_Optimise(&type, &count, list.data(), false, false, nullptr));
        if (count == 0)
            continue;

        // A patch takes whole strips up to 256 strip vertices; longer arrays give further patches.
        for (int at = 0; at < count;)
        {
            // Three strips of 100 vertices give two patches: the first two make 200, the third
            // would make 300 and starts the next patch at entry 202. The generator's strips stay
            // within 110 vertices, so at least one fits and the loop advances.
            int end = at;
            int stripVertices = 0;
            while (end < count && stripVertices + strips[end] <= spMeshEnvelopePatchInfo::c_maxVertices)
            {
                stripVertices += strips[end];
                end += strips[end] + 1;
            }
            *info = spMeshEnvelopePatchInfo{};
            info->m_boneCount = std::min(static_cast<int>(bones.size()), c_maxPatchBones);
            for (int k = 0; k < c_maxPatchBones; ++k)
                info->m_boneIndices[k] = k < info->m_boneCount ? bones[static_cast<size_t>(k)] : -1;
            for (int e = at; e < end;)
            {
                int length = strips[e++];
                for (int j = 0; j < length; ++j, ++e)
                {
                    spMeshEnvelopePatchInfo::Vertex& v = info->m_vertices[info->m_vertexCount++];
                    v.m_index = strips[e];
                    const VertexWeightSet& w = m_weightSets[strips[e]];
                    // A vertex may use only some of the patch's bones, in its own order, so
                    // weights are matched by bone index. For patch bones 1, 4, 6, a vertex with
                    // 0.7 on bone 6 and 0.3 on bone 1 fills slots 2 and 0; slot 1 keeps its
                    // initial value.
                    for (int slot = 0; slot < info->m_boneCount; ++slot)
                        for (int k = 0; k < w.m_count; ++k)
                            if (w.m_boneIndices[k] == info->m_boneIndices[slot])
                                v.m_weights[slot] = w.m_weights[k];
                }
            }
            spFaceSet patchFaces(spFaceSet::TriangleStrip, strips.get() + at, end - at);
            spGeometrySetInfo geometryInfo;
            spGeometrySet* set = extension->CreateEnvelopeGeometry(*vertices, patchFaces, geometryInfo, *info,
                                                                   record.m_boneIndices, record.m_boneCount);
            if (set != nullptr)
            {
                // This reference belongs to the patch record and is given back in
                // DeleteGeometryPatchArray.
                set->AddReference();
                record.m_patches.push_back(GeometryPatch{info->m_boneCount, info->m_vertexCount, set});
            }
            if (g_spMeshEnvelopeTraceDuringCompilation)
                kswTraceOutput("spMeshEnvelope: element %d patch of %d bones, %d strip vertices\n",
                               elementIndex, info->m_boneCount, info->m_vertexCount);
            at = end;
        }
    }
}

void spMeshEnvelope::Optimise(spSceneOptimiserInfo& info)
{
    // Fixes the bind pose from the present placement of the bones, so the scene must be in its
    // bind pose when it is optimised.
    FindBones();
    if ((info.m_options & 0x2) != 0 && spMeshEnvelopeInternal::animationDeviceExtension != nullptr)
    {
        DeleteGeometryPatchArray();
        // Sized before the loop, since CreateGeometryPatchArrayForElement writes to the record at
        // its element's index.
        m_patchArrays.resize(static_cast<size_t>(GetElementCount()));
        m_patchArrayCount = GetElementCount();
        for (int e = 0; e < GetElementCount(); ++e)
        {
            // The global names the element being worked on while its patches are created, and is
            // cleared afterwards so that no stale pointer remains.
            g_spindleInternal_currentOptimisationMeshElement = &GetElement(e);
            CreateGeometryPatchArrayForElement(e);
        }
        g_spindleInternal_currentOptimisationMeshElement = nullptr;
        if (s_hardwareAccelerationEnabled)
            for (int e = 0; e < GetElementCount(); ++e)
                GetElement(e).SetAttribute(spMeshElementAttribute_FixedGeometrySet, true);
    }
    // Set before the base class optimises, so that it finds the attributes in place; this applies
    // whether or not patches were built.
    for (int e = 0; e < GetElementCount(); ++e)
    {
        if (spSurfaceProperties* properties = GetElement(e).GetSurfaceProperties())
            properties->SetAttribute(1, true);
        GetElement(e).SetAttribute(spMeshElementAttribute_KeepFaceSet, true);
    }
    spMeshSurface::Optimise(info);
}

void spMeshEnvelope::TransformCoordinates(const mlTransform& transform)
{
    spMeshSurface::TransformCoordinates(transform);
    // The base class has changed the coordinates, so the rest pose and the inverse bind matrices
    // must follow, or the next Render would deform the old shape. Bones without a node keep their
    // matrix.
    CopyRestPose();
    for (Bone& bone : m_bones)
    {
        if (bone.m_node == nullptr)
            continue;
        mlTransform bind;
        spSceneUtil::BuildTransform(bind, bone.m_node, this);
        mlMatrixInvert(bone.m_inverseBindMatrix, MatrixOf(bind));
    }
}

void spMeshEnvelope::SerialiseData(hrSerialiser& s)
{
    bool reading = s.Input();
    int version = c_version;
    s.TextFormatting("Version\t");
    s.Serialise(version);
    s.TextNewLine();
    if (reading && (!s.Good() || version != c_version))
    {
        // Data of another version is passed over to the end of the block, and the present skin
        // stays untouched.
        if (s.Good())
            s.SeekBlockEnd();
        return;
    }

    // Marks the stream as failed and empties the skin, so a half-read one is never drawn.
    auto fail = [&](const char* why)
    {
        kswTraceOutput("spMeshEnvelope::SerialiseData() -- %s: the skin is not read\n", why);
        s.SetGood(false);
        ClearSkin();
    };

    s.TextFormatting("skeleton root:\t");
    s.StringData(m_skeletonRootName);
    s.TextNewLine();

    // When writing, this is the count to store; when reading, it is overwritten by the stream's
    // value.
    int boneCount = static_cast<int>(m_bones.size());
    s.TextFormatting("boneCount:\t");
    s.Serialise(boneCount);
    s.TextNewLine();
    if (reading)
    {
        DeleteGeometryPatchArray();
        ClearSkin();
        if (!s.Good())
            return;
        // Checked before the resize, so that a damaged count cannot ask for a huge allocation.
        if (!CountFits(s, boneCount, c_minBoneBytes, c_maxVertices))
            return fail("bone count out of range");
        m_bones.resize(static_cast<size_t>(boneCount));
        for (Bone& bone : m_bones)
            bone.m_skinMatrix = bone.m_inverseBindMatrix = c_identity;
    }
    s.TextFormatting("boneArray:\n");
    s.TextNewLine();
    for (Bone& bone : m_bones)
    {
        s.StringData(bone.m_name);
        s.TextNewLine();
    }

    int vertexCount = static_cast<int>(m_weightSets.size());
    s.TextFormatting("vertexCount:\t");
    s.Serialise(vertexCount);
    s.TextNewLine();
    if (reading)
    {
        if (!s.Good())
            return fail("damaged bone array");
        if (!CountFits(s, vertexCount, c_minWeightSetBytes, c_maxVertices))
            return fail("vertex count out of range");
        m_weightSets.resize(static_cast<size_t>(vertexCount));
    }
    s.TextFormatting("vertexWeightSetArray:\n");
    for (VertexWeightSet& set : m_weightSets)
    {
        s.Serialise(set.m_count);
        // The pair arrays have c_maxPairs slots, so the count must be checked before the loop
        // below fills them.
        if (reading && (!s.Good() || set.m_count < 0 || set.m_count > c_maxPairs))
            return fail("bad pair count");
        for (int k = 0; k < set.m_count; ++k)
        {
            s.Serialise(set.m_boneIndices[k]);
            s.Serialise(set.m_weights[k]);
            // The deformers index m_bones with these values unchecked, so they are rejected here.
            if (reading && (set.m_boneIndices[k] < 0 || set.m_boneIndices[k] >= boneCount))
                return fail("bone index out of range");
        }
        s.TextNewLine();
    }
    if (reading)
    {
        if (!s.Good())
            return fail("damaged weights");
        NormaliseWeights();
    }

    spMeshSurface::SerialiseData(s);
    if (!reading)
        return;
    if (!s.Good())
        return ClearSkin();
    // Weights belong to vertices by position, so the counts must agree; the vertex set is known
    // only after the base class has read it. A missing set counts as 0 vertices.
    if ((GetVertexSet() != nullptr ? GetVertexSet()->GetVertexCount() : 0) != vertexCount)
        return fail("vertex count differs from the vertex set");
    SortByBoneSet();
    // Needed even after the sort, which returns early for large skeletons without copying the rest
    // pose.
    CopyRestPose();
}

void spMeshEnvelope::CloneData(spSceneNode* destination) const
{
    spMeshSurface::CloneData(destination);
    auto* copy = static_cast<spMeshEnvelope*>(destination);
    // The destination's own patches are released before the assignment overwrites the pointers to
    // them, or their references would be lost.
    copy->DeleteGeometryPatchArray();
    copy->m_skeletonRootName = m_skeletonRootName;
    copy->m_bones = m_bones;
    copy->m_weightSets = m_weightSets;
    copy->m_boneSets = m_boneSets;
    copy->m_weights = m_weights;
    copy->m_restPositions = m_restPositions;
    copy->m_restNormals = m_restNormals;
    copy->m_patchArrays = m_patchArrays;
    copy->m_patchArrayCount = m_patchArrayCount;
    // The copied pointers share the geometry sets, so each gets a reference of its own; source and
    // copy can then release their patches in either order.
    for (ElementPatchArray& element : copy->m_patchArrays)
        for (GeometryPatch& patch : element.m_patches)
            if (patch.m_geometrySet != nullptr)
                patch.m_geometrySet->AddReference();
}
