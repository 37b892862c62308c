#pragma once
// Meshes whose vertices move without bones.
//
// spMeshVertexTween (class "MeshVertexTween") morphs between key shapes: a shape value picks a key
// pair and a fraction. With the device's animation extension the blend runs on VU1 from one device
// geometry per element and key; otherwise the vertex set is rewritten on the processor each frame.
// Scene-file data (version 3; at most 65,536 keys and 262,144 key vertices): "VertexTween Version\t" int |
// the mesh data | "keyCount" int | "keyArray" { per key from 1: "key" int, then "( x y z )" per vertex for
// positions and normals } | the node record. Versions 1 and 2 hold the mesh-surface data (2: inside a
// "meshSurface" block).
//
// spMeshVertexBlend (class "MeshVertexBlend") adds up to four weighted displacement sets to its rest
// shape and shifts and scales its first texture coordinates, always on the processor.

#include "render/scene/SP_MeshSurface.h"

#include "render/device/SP_GeometrySet.h"

#include "support/ML_Vector.h"

#include <vector>

class spAnimationDeviceExtension;

// Stands in an element's geometry-set slot for the element's key geometries (not owned).
class spGeometrySetTweenProxy : public spGeometrySet
{
public:
    spGeometrySetTweenProxy(const std::vector<spGeometrySet*>& keys);
    ~spGeometrySetTweenProxy() override = default;
    // The first key geometry's description.
    void GetDescription(spGeometryDescription& description) const override;
    void SetShaderBlock(uint32_t block) override;

    int GetKeyCount() const { return static_cast<int>(m_keys.size()); }
    spGeometrySet* GetKey(int k) const { return m_keys[static_cast<size_t>(k)]; }

private:
    std::vector<spGeometrySet*> m_keys;
};

class spMeshVertexTween : public spMeshSurface
{
    SP_DECLARE_TYPE(spMeshVertexTween)

public:
    struct Key
    {
        std::vector<mlVector3D> m_positions;
        std::vector<mlVector3D> m_normals;
    };

    spMeshVertexTween();
    ~spMeshVertexTween() override;

    void Render() override;
    void TransformCoordinates(const mlTransform& transform) override;
    void Optimise(spSceneOptimiserInfo& info) override;
    void SerialiseData(hrSerialiser& s) override;
    void CloneData(spSceneNode* destination) const override;
    void RemapExtendedVertexData(const int* map, int newVertexCount) override;
    bool IsExtendedVertexDataEqual(int a, int b, const spVertexTolerances& tolerances) override;

    // Below 0: key 0, fraction 0; else key trunc(s) with the rest as fraction, the last pair at 1.0
    // from key count - 1 on. With fewer than two keys the index is -1 and nothing is blended.
    void SetShapeValue(float s);
    int GetShapeIndex() const { return m_shapeIndex; }
    float GetShapeFraction() const { return m_shapeFraction; }

    // Replaces the keys; key 0 is copied from the vertex set, the others must have one entry per vertex.
    void SetKeys(const std::vector<Key>& extraKeys);
    int GetKeyCount() const { return static_cast<int>(m_keys.size()); }
    const Key& GetKey(int k) const { return m_keys[static_cast<size_t>(k)]; }
    // The element's device geometry for key k, or null.
    spGeometrySet* GetTweenGeometry(int element, int k) const;

    void CreateTweenGeometrySets();
    void DeleteTweenGeometrySets();

    static int s_instanceCount;
    static bool s_hardwareAccelerationEnabled;

private:
    void CopyKeyZero();
    void ShowKeyZero();

    int m_shapeIndex = 0;
    float m_shapeFraction = 0.0f;
    std::vector<Key> m_keys;
    int m_vertexCount = 0;
    std::vector<std::vector<spGeometrySet*>> m_tweenGeometry;
};

namespace spMeshVertexTweenInternal
{
// The device's animation extension while a tween lives, else null.
extern spAnimationDeviceExtension* animationDeviceExtension;
} // namespace spMeshVertexTweenInternal

class spMeshVertexBlend : public spMeshSurface
{
    SP_DECLARE_TYPE(spMeshVertexBlend)

public:
    static constexpr int c_maxBlends = 4;

    spMeshVertexBlend();
    ~spMeshVertexBlend() override;

    void Render() override;
    void Optimise(spSceneOptimiserInfo& info) override;
    void SerialiseData(hrSerialiser& s) override;
    void CloneData(spSceneNode* destination) const override;

    // Ignored with four blends present or a weight of exactly 0. The set holds displacements and
    // is not owned.
    void AddVertexBlend(spVertexSet* set, float weight);
    void ClearVertexBlends();
    void SetTextureOffsetU(float u) { m_textureOffset[0] = u; }
    void SetTextureOffsetV(float v) { m_textureOffset[1] = v; }
    void SetTextureScaleU(float u) { m_textureScale[0] = u; }
    void SetTextureScaleV(float v) { m_textureScale[1] = v; }
    float GetTextureOffsetU() const { return m_textureOffset[0]; }
    float GetTextureOffsetV() const { return m_textureOffset[1]; }
    float GetTextureScaleU() const { return m_textureScale[0]; }
    float GetTextureScaleV() const { return m_textureScale[1]; }
    int GetBlendCount() const { return m_blendCount; }
    spVertexSet* GetBlendSet(int index) const { return m_blendSets[index]; }
    float GetBlendWeight(int index) const { return m_blendWeights[index]; }
    spVertexSet* GetRestCopy() const { return m_restCopy; }

    // The constructor's settings.
    void Initialise();

private:
    // Drops the rest copy and clones the mesh's vertex set as the new one.
    void TakeRestCopy();

    int m_blendCount = 0;
    spVertexSet* m_blendSets[c_maxBlends] = {};
    float m_blendWeights[c_maxBlends] = {};
    spVertexSet* m_restCopy = nullptr;
    bool m_changed = false;
    float m_textureOffset[2] = {0.0f, 0.0f};
    float m_appliedTextureOffset[2] = {0.0f, 0.0f};
    float m_textureScale[2] = {1.0f, 1.0f};
    float m_appliedTextureScale[2] = {1.0f, 1.0f};
};

class spMeshVertexBlendMaker
{
public:
    static spSceneNode* CreateInstance();
};
