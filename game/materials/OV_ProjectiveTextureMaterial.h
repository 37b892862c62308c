#pragma once
// The VU1 shader base that projects a texture from a projector onto the mesh being drawn: its
// context is the matrix from the mesh's model space to the projector's texture coordinates (0 to 1,
// v flipped, depth 0 to 1).

#include "game/materials/OV_PointLightSourceMaterial.h"

#include "render/device/ps2/SP_Shader.h"

#include "support/ML_Matrix.h"

#include <cstdint>

struct ovProjector
{
    float m_fieldOfView; // radians, the full angle
    float m_aspectRatio;
    float m_nearDistance;
    float m_farDistance;
    mlMatrix4x4 m_worldToProjector;
};

// The environment whose projector a plain projective-texture shader uses.
struct ovProjectiveTextureEnvironment
{
    ovProjector m_projector;
};

// The four quadwords of the projection.
struct ovProjectiveTextureMaterialConstants
{
    mlMatrix4x4 m_modelToTexture;
};

template <>
ovShaderEnvironmentContextSource<ovProjectiveTextureEnvironment>
    ovShaderEnvironmentContextSource<ovProjectiveTextureEnvironment>::s_instance;

class ovProjectiveTextureMaterial : public spShader
{
public:
    static constexpr int32_t c_contextSize = 4;

    ovProjectiveTextureMaterial();
    // The projector's model-to-texture matrix for the mesh being drawn (fatal without a current
    // rendering info). The device's tangent of half the field of view is kept.
    static void LoadContextFromProjector(const ovProjector& projector, ovProjectiveTextureMaterialConstants& constants);
    // The matrix of the current environment's projector; nothing without a current environment.
    void LoadContext() override;
    const char* GetClassName() const override { return "ovProjectiveTextureMaterial"; }
};

// The matrix's four rows into four context quadwords.
void ovWriteContextMatrix(float* out, const mlMatrix4x4& m);
