/*
 * Turns the camera of a scene display into ready values at construction: matrices in both
 * directions, unit axes, half-angle terms and the screen rectangle. The world-to-screen matrix is
 * built by the first call that needs it and kept behind a dirty flag. Construction publishes the
 * object through a static pointer; destruction clears the pointer and files the camera transform
 * in the persistent history, so the object's lifetime brackets one render. Particle projection
 * goes through the lazily built matrix, while sphere clipping uses the world-to-camera matrix.
 */
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/SP_DeviceRect.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_BoundingVolume.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

#include <cmath>

ovRenderingInfo* ovRenderingInfo::s_instance = nullptr;

namespace
{


// Camera-local (x, y, z) to screen (-y, z, x): the camera looks along its x axis with z up.
constexpr mlMatrix3x4 c_cameraAxes({0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                   {0.0f, 0.0f, 0.0f});

} // namespace

ovRenderingInfo::ovRenderingInfo(spSceneDisplay& display, ovRenderingPersistantInfo* persistent,
                                 int keepHistory)
    : m_display(&display), m_frustum(*display.GetCamera(), *display.GetViewport()), m_persistent(persistent)
{
    s_instance = this;
    if (keepHistory == 0 && m_persistent != nullptr)
        m_persistent->GetHistory().Clear();

    const spCamera& camera = *display.GetCamera();
    spSceneUtil::BuildLocalToWorldTransform(m_cameraToWorld, &camera);
    m_worldToScreenDirty = true;

    m_worldToCamera = m_cameraToWorld;
    m_worldToCamera.Invert();
    // The next step reads m_matrix directly, so the matrix has to be brought up to date after the
    // inversion.
    m_worldToCamera.UpdateMatrixIfNecessary();
    // The right-hand matrix acts first: a point goes into camera-local space and then has its axes
    // swapped. A point 10 units ahead on local x ends with screen z = 10.
    mlMatrixMultiply(m_worldToCameraMatrix, c_cameraAxes, m_worldToCamera.m_matrix);

    // The axis swap only reorders and flips axes, so this row's length is the scale of the
    // world-to-camera transform alone. A camera scaled by 2 gives 0.5.
    m_cameraScale = m_worldToCameraMatrix[0].Magnitude();
    mlMatrixInvert(m_cameraToWorldMatrix, m_worldToCameraMatrix);
    m_worldToScreen = mlMatrix4x4Identity;

    // TransformVector carries the camera's scale into the axes; dividing it out leaves unit
    // vectors. The scale must not be zero.
    const float inverseScale = 1.0f / m_cameraToWorld.GetScale();
    m_up = m_cameraToWorld.TransformVector(mlVectorZ) * inverseScale;
    m_left = m_cameraToWorld.TransformVector(mlVectorY) * inverseScale;
    m_direction = m_cameraToWorld.TransformVector(mlVectorX) * inverseScale;

    m_fieldOfView = camera.GetFieldOfView() * c_mlDegreesToRadians;
    const float half = 0.5f * m_fieldOfView;
    m_tanHalf = std::tan(half);
    m_tanHalfSquared = m_tanHalf * m_tanHalf;
    float sine = 0.0f;
    float cosine = 0.0f;
    mlSinCosFast(mlAngleNormalise(half), sine, cosine);
    m_cosHalf = cosine;
    // Needs a field of view above zero, as does the inverse tangent below. At 90 degrees the half
    // angle is 45, giving a tangent of 1 and an inverse sine of about 1.414.
    m_inverseSinHalf = 1.0f / sine;
    m_inverseTanHalf = 1.0f / m_tanHalf;

    const spDeviceRect rect = display.GetViewport()->GetScreenRect();
    m_screenCentreX = 0.5f * (rect.x0 + rect.x1);
    m_screenCentreY = 0.5f * (rect.y0 + rect.y1);
    m_screenHalfWidth = 0.5f * (rect.x1 - rect.x0);
    m_screenHalfHeight = 0.5f * (rect.y1 - rect.y0);
}

ovRenderingInfo::~ovRenderingInfo()
{
    // Two instances must not overlap, since this writes null and does not bring back an earlier
    // pointer.
    s_instance = nullptr;
    // Added only when the render ends, so during a render the history holds earlier cameras and
    // not the current one.
    if (m_persistent != nullptr)
        m_persistent->GetHistory().Add(m_cameraToWorld);
}

ovRenderingInfo* ovRenderingInfo::GetInstance()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovRenderingInfo::GetInstance() -- no instance of ovRenderingInfo currently available");
    return s_instance;
}

const mlMatrix4x4& ovRenderingInfo::GetWorldToScreen()
{
    // Only the constructor sets the flag, so a camera or viewport changed after the first call
    // shows up in the next instance, not in this one.
    if (!m_worldToScreenDirty)
        return m_worldToScreen;
    const spDeviceRect rect = m_display->GetViewport()->GetScreenRect();
    // Height over width: a rectangle of 640 by 448 gives 0.7 before the device's pixel aspect is
    // multiplied in. The width must not be zero.
    float aspect = (rect.y1 - rect.y0) / (rect.x1 - rect.x0);
    if (spRenderDeviceBase* device = spGetRenderDevice(); device != nullptr)
        aspect *= device->GetDisplayModeInfo(-1).m_pixelAspect;
    const spCamera& camera = *m_display->GetCamera();
    float nearClip = 0.0f;
    float farClip = 0.0f;
    camera.GetClipRange(nearClip, farClip);
    mlMatrix4x4 projection;
    if (camera.GetProjectionType() == spProjectionType_Parallel)
        spMatrixUtil::SetProjectionMatrixParallel(projection, nearClip, farClip, aspect,
                                                  camera.GetParallelFrustumWidth());
    else
        spMatrixUtil::SetProjectionMatrixPerspective(projection, nearClip, farClip, aspect,
                                                     camera.GetFieldOfView() * c_mlDegreesToRadians);
    mlMatrixMultiply(m_worldToScreen, projection, mlMatrix4x4(m_worldToCameraMatrix));
    m_worldToScreenDirty = false;
    return m_worldToScreen;
}

bool ovRenderingInfo::TransformParticleToScreenSpace(const mlVector3D& position, float radius,
                                                     mlVector2D& screen, float& screenRadius)
{
    const mlVector4D p =
        GetWorldToScreen().TransformVector(mlVector4D(position.x, position.y, position.z, 1.0f));
    // At w = 0 the point lies in the camera plane and has no screen position.
    if (!(p.w > 0.0f))
        return false;
    const float inverseW = 1.0f / p.w;
    // Maps -1 to 1 onto the rectangle. With centre and half width both 320, x / w = 0.5 gives 320
    // + 160 = 480.
    screen.x = m_screenCentreX + m_screenHalfWidth * p.x * inverseW;
    screen.y = m_screenCentreY + m_screenHalfHeight * p.y * inverseW;
    screenRadius = m_screenHalfWidth * radius * inverseW;
    return true;
}

uint32_t ovRenderingInfo::ClipStatusForWorldSpaceSphere(const spBoundingVolume& sphere) const
{
    return m_frustum.TestBoundingSphere(sphere, m_worldToCameraMatrix);
}

mlMatrix4x4 ovRenderingInfo::CalculateCurrentWorldToModel()
{
    spRenderDeviceBase* device = spGetRenderDevice();
    // Both start as identity, so without a device the result is the identity too.
    mlMatrix4x4 worldToCamera = mlMatrix4x4Identity;
    mlMatrix4x4 modelToCamera = mlMatrix4x4Identity;
    if (device != nullptr)
    {
        device->GetTransform(spRenderTransform_WorldToCamera, &worldToCamera);
        device->GetTransform(spRenderTransform_ModelToCamera, &modelToCamera);
    }
    // Drops the fourth column, which the 3x4 inverse and product do not use; this suits transforms
    // whose last column is 0, 0, 0, 1.
    const auto reduce = [](const mlMatrix4x4& m)
    {
        return mlMatrix3x4({m[0].x, m[0].y, m[0].z}, {m[1].x, m[1].y, m[1].z}, {m[2].x, m[2].y, m[2].z},
                           {m[3].x, m[3].y, m[3].z});
    };
    mlMatrix3x4 cameraToModel;
    mlMatrixInvert(cameraToModel, reduce(modelToCamera));
    mlMatrix3x4 worldToModel;
    mlMatrixMultiply(worldToModel, cameraToModel, reduce(worldToCamera));
    return mlMatrix4x4(worldToModel);
}
