// The console device's transforms and its directional light.

#include "render/device/ps2/SP_PS2DeviceTransform.h"

#include "render/device/SP_DeviceLight.h"
#include "render/device/ps2/SP_PS2FogState.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_Shader_Lighting.h"

#include <cstring>

mlMatrix4x4 g_cameraToProjection = mlMatrix4x4Identity;
mlMatrix4x4 g_cameraToScreen = mlMatrix4x4Identity;
// The direction is kept in world space, and its w of 0 keeps the camera's translation from
// affecting it.
mlVector4D g_ps2LightDirection(0.0f, 0.0f, -1.0f, 0.0f);

// Has to run after a change to g_cameraToProjection or g_projectionToScreen, because
// g_cameraToScreen and its copy g_cameraToDevice are built from both.
void spPS2Internal_UpdateCameraToScreen()
{
    mlMatrixMultiply(g_cameraToScreen, g_projectionToScreen, g_cameraToProjection);
    // The sprite shader sizes sprites by the camera-to-device scale.
    g_cameraToDevice = g_cameraToScreen;
    g_transformStateSource_cameraToDevice.MarkChanged();
    g_fogState.CameraToScreenChanged();
}

// Turns the world-space light into camera space and negates it: with an identity camera the
// default (0, 0, -1) becomes (0, 0, 1). A new camera and a new light both need this call.
void spPS2Internal_UpdateCameraLightVector()
{
    const mlVector4D d = g_worldToCamera.TransformVector(g_ps2LightDirection);
    g_lightState.m_direction = mlVector3D(-d.x, -d.y, -d.z);
    g_materialStateSource_lightState.MarkChanged();
}

void spRenderDevice_PlayStation2::SetTransform(spRenderTransformState state, const mlMatrix4x4& matrix)
{
    switch (state)
    {
    case spRenderTransform_WorldToCamera:
        g_worldToCamera = matrix;
        // Reads g_worldToCamera, so the new matrix has to be stored first.
        spPS2Internal_UpdateCameraLightVector();
        SetupSonyCameraContext();
        break;
    case spRenderTransform_CameraToProjection:
    {
        // Depth n maps to the largest hardware depth and f to the smallest: nearer is greater.
        const float n = g_ps2CurrentNearClip, f = g_ps2CurrentFarClip;
        const float zmin = c_hardwareDepthMin, zmax = c_hardwareDepthMax;
        g_cameraToProjection = matrix;
        // The depth terms come from the current clip distances, not from the caller's matrix, so
        // those must be set beforehand and must differ. With n = 1, f = 101, zmin = 0 and zmax =
        // 1000 the terms are -10 and 1010: depth 1 gives 1000 and depth 101 gives 0.
        g_cameraToProjection.m_row[2].z = (zmin * f - zmax * n) / (f - n);
        g_cameraToProjection.m_row[3].z = n * f * (zmax - zmin) / (f - n);
        g_transformStateSource_cameraToDevice.MarkChanged();
        spPS2Internal_UpdateCameraToScreen();
        SetupSonyCameraContext();
        break;
    }
    case spRenderTransform_ModelToCamera:
        // An identical matrix skips the microcode reload. The comparison is bytewise, so 0.0 and
        // -0.0 count as different.
        if (std::memcmp(&matrix, &g_modelToCamera, sizeof(matrix)) == 0)
            return;
        g_modelToCamera = matrix;
        break;
    default:
        return;
    }
    g_transformStateSource_modelToCamera.MarkChanged();
    LoadMicrocodeContext();
}

void spRenderDevice_PlayStation2::SetTransformModelToCamera(const mlMatrix3x4& matrix, unsigned clipFlags)
{
    // The clip flags may change while the matrix stays the same, so they are applied before the
    // early return below.
    spPS2_SetClipStatusFromFlags(clipFlags);
    g_currentRenderStateArray[spRenderState_ClipStatus][0] = static_cast<int32_t>(clipFlags);
    const mlMatrix4x4 m(matrix);
    bool same = true;
    for (int row = 0; row < 4 && same; ++row)
        same = m[row].x == g_modelToCamera[row].x && m[row].y == g_modelToCamera[row].y &&
               m[row].z == g_modelToCamera[row].z;
    if (same)
        return;
    g_modelToCamera = m;
    g_transformStateSource_modelToCamera.MarkChanged();
    LoadMicrocodeContext();
}

// For the projection state the caller gets the combined camera-to-screen matrix, not the one
// passed to SetTransform. An unknown state leaves the output untouched.
void spRenderDevice_PlayStation2::GetTransform(spRenderTransformState state, mlMatrix4x4* out)
{
    if (out == nullptr)
        return;
    if (state == spRenderTransform_WorldToCamera)
        *out = g_worldToCamera;
    else if (state == spRenderTransform_CameraToProjection)
        *out = g_cameraToScreen;
    else if (state == spRenderTransform_ModelToCamera)
        *out = g_modelToCamera;
}

// The index is ignored: there is one light, and each call replaces it.
void spRenderDevice_PlayStation2::SetLight(int, const spDeviceLight& light)
{
    g_lightState.m_colour = light.m_colour;
    g_ps2LightDirection = mlVector4D(light.m_direction.x, light.m_direction.y, light.m_direction.z, 0.0f);
    // A light set after the camera lights with the camera already set.
    spPS2Internal_UpdateCameraLightVector();
}
