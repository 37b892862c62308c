#pragma once
// Shaders that deform a batch on VU1 before it is lit and transformed: the mesh envelope (skinning by
// up to five bones per batch from a palette of at most 12 matrices) and the vertex tween (key plus
// fraction times the delta to the next key).
//
// Normals keep the packet writer's transposed layout (rows x, y, z and 1.0 of four vertices in slot 1
// of those four) through both programs, so the directional light that follows reads them as usual.

#include "render/device/ps2/SP_Shader.h"

#include "support/ML_Matrix.h"

#include <cstdint>

class vuUnit;

struct spShader_MeshEnvelope_Context
{
    static constexpr int c_maxMatrices = 13;
    mlMatrix4x4 m_matrices[c_maxMatrices];
};

struct spShader_MeshVertexTween_Context
{
    float m_fraction = 0.0f;
};

extern spShader_MeshEnvelope_Context g_meshEnvelopeContext;
extern int32_t g_meshEnvelopeMatrixCount;
extern spShader_MeshVertexTween_Context g_meshVertexTweenContext;
extern spShaderContextSource<spShader_MeshEnvelope_Context> g_meshEnvelopeShaderSource;
extern spShaderContextSource<spShader_MeshVertexTween_Context> g_meshVertexTweenShaderSource;

class spShader_MeshEnvelope : public spShader
{
public:
    static constexpr int32_t c_contextSize = 52;
    // The program keeps the model-to-screen registers in the last four context quadwords.
    static constexpr int32_t c_maxPaletteMatrices = 12;
    static constexpr int32_t c_saveArea = 48;
    static constexpr int32_t c_maxBones = 5;

    spShader_MeshEnvelope();
    // The bone matrices of the next draws (fourth column 0, 0, 0, 1). More than 12 (or a negative
    // count) is refused: false, nothing changes.
    static bool LoadMatrixArray(const mlMatrix3x4* const* matrices, int count);
    void LoadContext() override;
    const char* GetClassName() const override { return "spShader_MeshEnvelope"; }
};

class spShader_MeshVertexTween : public spShader
{
public:
    static constexpr int32_t c_contextSize = 1;
    // Vertices per batch; the deltas follow from vertex 20.
    static constexpr uint32_t c_deltaVertex = 20;

    spShader_MeshVertexTween();
    static void SetTweenAlpha(float fraction);
    void LoadContext() override;
    const char* GetClassName() const override { return "spShader_MeshVertexTween"; }
};

void spShaderAssembly_MeshEnvelope(vuUnit& vu, uint32_t entry);
void spShaderAssembly_MeshVertexTween(vuUnit& vu, uint32_t entry);
