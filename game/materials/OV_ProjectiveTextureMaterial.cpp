/*
 * Builds the matrix that carries a mesh's vertices into a projector's texture space and writes it
 * into the shader's context. LoadContext takes the projector from the current environment,
 * LoadContextFromProjector chains the transforms, and ovWriteContextMatrix lays out the result as
 * floats. The chain starts from the global model-to-camera matrix, so that must already belong to
 * the mesh being drawn.
 */
#include "game/materials/OV_ProjectiveTextureMaterial.h"

#include "game/materials/OV_RenderingInfo.h"

#include "render/device/ps2/SP_PS2Transform.h"
#include "render/scene/SP_SceneDisplay.h"

// The one instance that the constructor registers and LoadContext asks for the current
// environment.
template <>
ovShaderEnvironmentContextSource<ovProjectiveTextureEnvironment>
    ovShaderEnvironmentContextSource<ovProjectiveTextureEnvironment>::s_instance(
        "ovProjectiveTextureEnvironment *");

namespace
{

// The projector's clip cube onto texture coordinates 0 to 1, v flipped, depth 0 to 1.
constexpr mlMatrix4x4 c_bias = {{0.5f, 0.0f, 0.0f, 0.0f},
                                {0.0f, -0.5f, 0.0f, 0.0f},
                                {0.0f, 0.0f, 0.5f, 0.0f},
                                {0.5f, 0.5f, 0.5f, 1.0f}};

} // namespace

// Row i starts at out[4 * i], so m[3].x lands in out[12]; out needs room for 16 floats.
void ovWriteContextMatrix(float* out, const mlMatrix4x4& m)
{
    for (int i = 0; i < 4; ++i)
    {
        out[4 * i + 0] = m[i].x;
        out[4 * i + 1] = m[i].y;
        out[4 * i + 2] = m[i].z;
        out[4 * i + 3] = m[i].w;
    }
}

ovProjectiveTextureMaterial::ovProjectiveTextureMaterial()
{
    m_contextSize = c_contextSize;
    // These are the inputs LoadContext depends on: the mesh's matrix and the environment holding
    // the projector.
    AddContextSource(&g_transformStateSource_modelToCamera);
    AddContextSource(&ovShaderEnvironmentContextSource<ovProjectiveTextureEnvironment>::s_instance);
}

void ovProjectiveTextureMaterial::LoadContextFromProjector(const ovProjector& projector,
                                                           ovProjectiveTextureMaterialConstants& constants)
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    mlMatrix4x4 modelToWorld;
    // The right-hand matrix applies first: model to camera, then camera to world. The products
    // below follow the same order.
    mlMatrixMultiply(modelToWorld, mlMatrix4x4(info->GetCameraToWorldMatrix()), g_modelToCamera);
    const float savedTanHalf = g_ps2CurrentTanHalfFOV;
    mlMatrix4x4 projection;
    spMatrixUtil::SetProjectionMatrixPerspective(projection, projector.m_nearDistance, projector.m_farDistance,
                                                 projector.m_aspectRatio, projector.m_fieldOfView);
    // The device's own camera still needs its tangent, so the value from before the projector's
    // projection was built goes back.
    g_ps2CurrentTanHalfFOV = savedTanHalf;
    mlMatrix4x4 projectorClip;
    mlMatrixMultiply(projectorClip, projection, projector.m_worldToProjector);
    mlMatrix4x4 modelToProjector;
    mlMatrixMultiply(modelToProjector, projectorClip, modelToWorld);
    // The bias offsets are multiplied by w, so they hold after the perspective divide: x/w = 1,
    // y/w = 1 becomes u = 1, v = 0.
    mlMatrixMultiply(constants.m_modelToTexture, c_bias, modelToProjector);
}

void ovProjectiveTextureMaterial::LoadContext()
{
    const ovProjectiveTextureEnvironment* environment =
        ovShaderEnvironmentContextSource<ovProjectiveTextureEnvironment>::s_instance.GetValue();
    // Leaves before a transfer packet is set up, so the context is not touched.
    if (environment == nullptr)
        return;
    // The size is in bytes: four quadwords of 16 make 64, exactly the 16 floats written below.
    auto* out = reinterpret_cast<float*>(
        spPS2Internal_SetupContextTransferPacket(16 * c_contextSize, static_cast<uint32_t>(m_contextAddress)));
    ovProjectiveTextureMaterialConstants constants;
    LoadContextFromProjector(environment->m_projector, constants);
    ovWriteContextMatrix(out, constants.m_modelToTexture);
}
