#pragma once
// Device extensions by name: the console text and the animation extension, through which skinned
// and morphing meshes make, draw and delete device geometry that the device deforms.

#include "render/device/SP_RenderDevice.h"

#include "support/ML_Matrix.h"
#include "support/ML_Vector.h"

class spFaceSet;
class spGeometrySet;
class spVertexSet;
struct spGeometrySetInfo;

extern const char* const spxConsoleTextExtensionID;    // "ConsoleText"
extern const char* const spAnimationDeviceExtensionID; // "AnimationExtension"

// One bone patch of a skinned mesh, as compiled into device geometry.
struct spMeshEnvelopePatchInfo
{
    static constexpr int c_maxBones = 5;
    static constexpr int c_maxVertices = 256;
    struct Vertex
    {
        float m_weights[8]; // per bone slot
        int m_index;        // vertex index
    };
    int m_boneCount = 0;
    int m_boneIndices[8] = {};
    int m_vertexCount = 0;
    Vertex m_vertices[c_maxVertices] = {};
};

// A key pair of a morphing mesh.
struct spMeshVertexTweenDeviceInfo
{
    const mlVector3D* m_positions0 = nullptr;
    const mlVector3D* m_normals0 = nullptr;
    const mlVector3D* m_positions1 = nullptr;
    const mlVector3D* m_normals1 = nullptr;
    int m_vertexCount = 0;
};

// Set only while the animation extension creates a geometry set; read by the packet writer.
extern const spMeshEnvelopePatchInfo* g_spindleInternal_currentMeshEnvelopeBeingCompiled;
extern const int* g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneMapping;
extern int g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneCount;
extern const spMeshVertexTweenDeviceInfo* g_spindleInternal_currentMeshVertexTweenBeingCompiled;

class spAnimationDeviceExtension : public spRenderDeviceExtension
{
public:
    ~spAnimationDeviceExtension() override = default;
    virtual spGeometrySet* CreateEnvelopeGeometry(spVertexSet& vertices, spFaceSet& faces,
                                                  const spGeometrySetInfo& info,
                                                  const spMeshEnvelopePatchInfo& patch,
                                                  const int* boneMapping, int boneCount) = 0;
    virtual void DeleteEnvelopeGeometry(spGeometrySet* set) = 0;
    virtual void RenderEnvelopeGeometry(spGeometrySet* set) = 0;
    virtual void LoadMatrixArray(const mlMatrix3x4* const* matrices, int count) = 0;
    virtual spGeometrySet* CreateVertexTweenGeometry(spVertexSet& vertices, spFaceSet& faces,
                                                     const spGeometrySetInfo& info,
                                                     const spMeshVertexTweenDeviceInfo& tween) = 0;
    virtual void DeleteVertexTweenGeometry(spGeometrySet* set) = 0;
    virtual void RenderVertexTweenGeometry(spGeometrySet* set, float alpha) = 0;
};
