/*
 * Projects a world point to a pixel in a display's viewport. The point passes through the inverse
 * camera transform, a swap of axes and the camera's projection, and is then scaled to the viewport
 * rectangle. Only depth is tested, so the result may lie outside the viewport.
 */
#include "game/particles/OV_PickUtil.h"

#include "render/device/SP_DeviceRect.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Matrix.h"
#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

bool ovPickUtil::WorldToScreenCoord(const spSceneDisplay& display, const mlVector3D& world, mlVector2D& screen)
{
    const spCamera* camera = display.GetCamera();
    const spViewport* viewport = display.GetViewport();
    if (camera == nullptr || viewport == nullptr)
        return false;
    const spDeviceRect rect = viewport->GetScreenRect();
    // Written as a negated comparison so that a NaN size is refused as well as a zero or negative
    // one.
    const float width = rect.x1 - rect.x0;
    const float height = rect.y1 - rect.y0;
    if (!(width > 0.0f) || !(height > 0.0f))
        return false;

    mlTransform cameraToWorld;
    spSceneUtil::BuildLocalToWorldTransform(cameraToWorld, camera);
    // From here on the transform maps world to camera, despite its name. The matrix is brought up
    // to date before it is read below.
    cameraToWorld.Invert();
    cameraToWorld.UpdateMatrixIfNecessary();
    // The camera looks along its x axis with y to its left and z up: camera (x, y, z) is view (-y, z, x).
    const mlMatrix3x4 axes(mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(-1.0f, 0.0f, 0.0f),
                           mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    mlMatrix3x4 view;
    mlMatrixMultiply(view, axes, cameraToWorld.m_matrix);

    float aspect = height / width;
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        aspect *= device->GetDisplayModeInfo(-1).m_pixelAspect;

    float nearClip = 0.0f;
    float farClip = 0.0f;
    camera->GetClipRange(nearClip, farClip);
    mlMatrix4x4 projection;
    switch (camera->GetProjectionType())
    {
    case spProjectionType_Perspective:
        spMatrixUtil::SetProjectionMatrixPerspective(projection, nearClip, farClip, aspect,
                                                     camera->GetFieldOfView() * 0.017453292f);
        break;
    case spProjectionType_Parallel:
        spMatrixUtil::SetProjectionMatrixParallel(projection, nearClip, farClip, aspect,
                                                  camera->GetParallelFrustumWidth());
        break;
    default:
        return false;
    }

    mlMatrix4x4 viewToScreen;
    mlMatrixMultiply(viewToScreen, projection, mlMatrix4x4(view));
    const mlVector4D p = viewToScreen.TransformVector(mlVector4D(world.x, world.y, world.z, 1.0f));
    if (p.w < nearClip)
        return false;
    // Maps -1 to 1 onto the rectangle, with y flipped because pixels count downwards. At a width
    // of 640, x / w = 0.5 lands 480 pixels from the left edge.
    screen.x = rect.x0 + (0.5f + 0.5f * p.x / p.w) * width;
    screen.y = rect.y0 + (0.5f - 0.5f * p.y / p.w) * height;
    return true;
}
