#pragma once
// A skinned mesh (class name "MeshEnvelope"): a mesh surface whose vertices follow up to four bones
// each, the bones being scene nodes found by name in the same tree. Each frame one skin matrix per
// bone carries a bind-pose vertex into the bone's space and out by the bone's current placement; the
// mesh is then either drawn as bone patches by the VU1 skinning program through the device's
// animation extension, or deformed on the processor and drawn as a plain mesh surface.
//
// Scene-file data (before the mesh data):
//   "Version\t" int (1) | "skeleton root:\t" string | "boneCount:\t" int | "boneArray:\n" names |
//   "vertexCount:\t" int | "vertexWeightSetArray:\n" per vertex: pair count, (bone int, weight float)...
// An unknown version skips the rest of the node block. Pair counts above 4, bone indices outside the
// bone array, counts the data cannot hold and a vertex count other than the vertex set's fail the
// read (bad stream, no skin data).

#include "render/scene/SP_MeshSurface.h"

#include "support/KSW_String.h"
#include "support/KSW_Time.h"
#include "support/ML_Matrix.h"

#include <cstdint>
#include <vector>

class spAnimationDeviceExtension;
struct spMeshEnvelopePatchInfo;

// Build-time record of one patch: its strip indices and the patch info.
struct spMeshEnvelopePatchCreationInfo
{
    uint16_t* m_stripIndices = nullptr;
    int m_stripIndexCount = 0;
    spMeshEnvelopePatchInfo* m_patchInfo = nullptr;
};

class spMeshEnvelope : public spMeshSurface
{
    SP_DECLARE_TYPE(spMeshEnvelope)

public:
    static constexpr int c_maxPairs = 4;
    // Bone masks of the grouping have one bit per bone.
    static constexpr int c_maxGroupedBones = 32;
    static constexpr int c_maxElementBones = 12;
    static constexpr int c_maxPatchBones = 5;

    struct Bone
    {
        kswString m_name;
        spSceneNode* m_node = nullptr;
        mlMatrix3x4 m_skinMatrix{};
        mlMatrix3x4 m_inverseBindMatrix{};
    };
    struct VertexWeightSet
    {
        int m_count = 0;
        int m_boneIndices[c_maxPairs] = {};
        float m_weights[c_maxPairs] = {};
    };
    struct BoneSet
    {
        int m_boneCount = 0;
        int m_vertexCount = 0;
        int m_boneIndices[c_maxPairs] = {};
    };
    struct GeometryPatch
    {
        int m_boneCount = 0;
        int m_vertexCount = 0;
        spGeometrySet* m_geometrySet = nullptr;
    };
    struct ElementPatchArray
    {
        std::vector<GeometryPatch> m_patches;
        int m_boneCount = 0;
        int m_boneIndices[c_maxElementBones] = {};
    };

    spMeshEnvelope();
    ~spMeshEnvelope() override;

    void Render() override;
    void TransformCoordinates(const mlTransform& transform) override;
    void Optimise(spSceneOptimiserInfo& info) override;
    void SerialiseData(hrSerialiser& s) override;
    void CloneData(spSceneNode* destination) const override;
    void RemapExtendedVertexData(const int* map, int newVertexCount) override;
    bool IsExtendedVertexDataEqual(int a, int b, const spVertexTolerances& tolerances) override;

    // Passes the word to every patch's geometry set.
    void SetShaderBlock(uint32_t block);

    // Looks up every missing bone node by name below the topmost ancestor and fixes the bind pose of
    // every bone that has its node.
    void FindBones();
    // Groups the vertices by the set of bones they use (masks ascending as signed words); skipped
    // with 32 or more bones.
    void SortByBoneSet();
    void CreateGeometryPatchArrayForElement(int element);
    void DeleteGeometryPatchArray();
    void RenderGeometryPatchArray();
    void DeformByVertex();
    void DeformByBoneSet();
    // The skin matrix of every bone from its node's current placement; a bone without a node keeps
    // the identity.
    void UpdateSkinMatrices();

    // Replaces the bones (names, no nodes) and the weight sets; copies the rest pose from the vertex set.
    void SetSkin(const std::vector<kswString>& boneNames, const std::vector<VertexWeightSet>& weights);

    const kswString& GetSkeletonRootName() const { return m_skeletonRootName; }
    const std::vector<Bone>& GetBones() const { return m_bones; }
    const std::vector<VertexWeightSet>& GetWeightSets() const { return m_weightSets; }
    const std::vector<BoneSet>& GetBoneSets() const { return m_boneSets; }
    const std::vector<float>& GetWeights() const { return m_weights; }
    const std::vector<ElementPatchArray>& GetPatchArrays() const { return m_patchArrays; }

    static int s_instanceCount;
    static bool s_hardwareAccelerationEnabled;

private:
    void Initialise();
    void ClearSkin();
    void CopyRestPose();
    void NormaliseWeights();

    kswString m_skeletonRootName;
    std::vector<Bone> m_bones;
    std::vector<VertexWeightSet> m_weightSets;
    std::vector<mlVector3D> m_restPositions;
    std::vector<mlVector3D> m_restNormals;
    std::vector<BoneSet> m_boneSets;
    std::vector<float> m_weights;
    std::vector<ElementPatchArray> m_patchArrays;
    int m_patchArrayCount = 0;
};

namespace spMeshEnvelopeInternal
{
// The device's animation extension while an envelope lives, else null.
extern spAnimationDeviceExtension* animationDeviceExtension;
} // namespace spMeshEnvelopeInternal

extern bool g_spMeshEnvelopeTraceDuringCompilation;
extern kswProfiler envelopeProfiler;
