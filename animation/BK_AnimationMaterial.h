#pragma once
// Animates the look of one mesh surface: the diffuse colour and transparency of its first element,
// and the scrolling and scaling of its texture coordinates. Colour and transparency go into the
// element's device state block, else its surface properties. Texture values go into the node itself
// when it is a blend mesh; otherwise into a render behaviour shared by every material channel on the
// node, which writes them into the device's texture matrix before the node is drawn, while each
// element's shader block gets "TextureTransform" in front so the matrix is used.
//
// Data (versions 1 to 3; written as 3):
//   1: the diffuse colour spline block (three components)
//   2, 3: per spline a flag entry and, when set, the spline's block:
//     "hasDiffuseColorSpline\t" (three components), "hasTransparencySpline\t",
//     "hasTextureOffestUSpline\t", "hasTextureOffestVSpline\t", and from version 3
//     "hasTextureScaleUSpline\t", "hasTextureScaleVSpline\t"

#include "animation/BK_AnimationChannel.h"

#include "render/scene/SP_SceneNodeBehaviour.h"

class spMeshSurface;
class spMeshVertexBlend;
class spShader;

// Writes one node's texture offsets and scales into the device's texture matrix before the node is
// drawn. Holds a reference to the device's "TextureTransform" shader (none without a device).
class bkAnimationMaterial_RenderBehaviour : public spSceneNodeRenderBehaviour
{
    SP_DECLARE_TYPE(bkAnimationMaterial_RenderBehaviour)

public:
    bkAnimationMaterial_RenderBehaviour();
    ~bkAnimationMaterial_RenderBehaviour() override;

    // Scale on the diagonal, the negated offsets in the translation row; the texture source marked
    // changed.
    void PreRender() override;
    void PostRender() override {}

    spShader* GetShader() const { return m_shader; }

    float m_offsetU = 0.0f;
    float m_offsetV = 0.0f;
    float m_scaleU = 1.0f;
    float m_scaleV = 1.0f;

private:
    spShader* m_shader;
};

class bkAnimationMaterial : public bkAnimationChannel
{
    SP_DECLARE_TYPE(bkAnimationMaterial)

public:
    struct MaterialInstanceData : InstanceData
    {
        // Set on the first application that writes texture values, one or the other.
        bkAnimationMaterial_RenderBehaviour* m_renderBehaviour = nullptr;
        spMeshVertexBlend* m_vertexBlend = nullptr;
    };

    ~bkAnimationMaterial() override;
    // The longest present spline.
    float GetLength() const override;
    void ApplyToNode(InstanceData* instance, float time, float weight) override;
    void TransformCoordinates(const mlTransform&) override {}
    int GetMemorySize() const override;
    const kswString& GetChannelType() const override;
    // Mesh surfaces only.
    bool VerifyNode(const bkAnimationActorNodeData* nodeData) const override;
    void CloneData(bkAnimationChannel* target) const override;
    void SerialiseData(hrSerialiser& s, int version) override;
    int GetCodeVersion() const override { return 3; }
    int GetOldestSupportedVersion() const override { return 1; }
    InstanceData* GetInstanceData(bkAnimationActorNodeData* nodeData, InstanceData* existing) override;

    // Binds the record's texture target: the blend mesh itself, or the node's shared render
    // behaviour (made on first need) with "TextureTransform" put in front of each element's shader
    // block. A block already holding four shaders is left as it is.
    void SetupTextureProcess(MaterialInstanceData* record);

    // Each takes ownership, deleting the spline it replaces.
    void SetDiffuseColorSpline(bkAnimationSpline<mlVector3D>* spline);
    void SetTransparencySpline(bkAnimationSpline<float>* spline);
    void SetTextureOffsetUSpline(bkAnimationSpline<float>* spline);
    void SetTextureOffsetVSpline(bkAnimationSpline<float>* spline);
    void SetTextureScaleUSpline(bkAnimationSpline<float>* spline);
    void SetTextureScaleVSpline(bkAnimationSpline<float>* spline);

private:
    bool HasTextureSplines() const;

    bkAnimationSpline<mlVector3D>* m_diffuseColorSpline = nullptr;
    bkAnimationSpline<float>* m_transparencySpline = nullptr;
    bkAnimationSpline<float>* m_textureOffsetUSpline = nullptr;
    bkAnimationSpline<float>* m_textureOffsetVSpline = nullptr;
    bkAnimationSpline<float>* m_textureScaleUSpline = nullptr;
    bkAnimationSpline<float>* m_textureScaleVSpline = nullptr;
};
