/*
 * Turns a camera's field of view and a viewport's rectangle into sines and cosines of the half
 * angles, then tests spheres against the resulting planes. The constructor does the trigonometry
 * once, so each sphere test needs little more than one transform, a square root and comparisons.
 * The test first looks for a reason to reject the sphere and only then collects the planes it
 * crosses.
 */
#include "render/scene/SP_CameraSpaceFrustum.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_BoundingVolume.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_SceneTraversal.h"

#include "support/ML_Scalar.h"

float g_currentScreenspaceCullingRatio = 1.0f;

namespace
{

spDisplayModeInfo CurrentDisplayMode()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    return device != nullptr ? device->GetDisplayModeInfo(-1) : spDisplayModeInfo();
}

} // namespace

spCameraSpaceFrustum::spCameraSpaceFrustum(const spCamera& camera, const spViewport& viewport)
{
    camera.GetClipRange(m_near, m_far);
    // Half the field of view in radians: 90 degrees becomes about 0.7854.
    float h = mlAngleNormalise(camera.GetFieldOfView() * 0.008726646f);
    mlSinCosFast(h, m_horizontalSine, m_horizontalCosine);

    spDeviceRect rect = viewport.GetScreenRect();
    float width = rect.x1 - rect.x0;
    // With 90 degrees and a viewport 640 wide this is 1 / 320 = 0.003125.
    m_screenSpaceScale = (m_horizontalSine / m_horizontalCosine) / (0.5f * width);

    spDisplayModeInfo mode = CurrentDisplayMode();
    float aspect = ((rect.y1 - rect.y0) / width) * mode.m_pixelAspect;
    // Yields a vertical half angle whose tangent is the horizontal tangent times aspect. At 90
    // degrees, 640 by 480 and pixel aspect 1, the cosine becomes 0.8 and the sine 0.6. They are
    // normalised because the sphere test compares them with a radius, which needs unit-length
    // plane normals.
    float x = m_horizontalCosine / aspect;
    float y = m_horizontalSine;
    float scale = mlInvSqrt(x * x + y * y);
    m_verticalCosine = x * scale;
    m_verticalSine = y * scale;

    constexpr float c_guardBand = 1.0f / 2047.0f;
    m_guardBandX = static_cast<float>(mode.m_width) * c_guardBand;
    m_guardBandY = static_cast<float>(mode.m_height) * c_guardBand;
}

void spCameraSpaceFrustum::SetFarClip(float farClip)
{
    // Compared before m_far is overwritten: what lay wholly in view may cross a nearer plane.
    if (farClip < m_far)
        g_sceneTraversalAllInView = false;
    m_far = farClip;
}

uint32_t spCameraSpaceFrustum::TestBoundingSphere(const spBoundingVolume& sphere,
                                                  const mlMatrix3x4& matrix) const
{
    mlVector3D c = matrix.TransformPoint(sphere.GetSphereCentre());
    const mlVector3D& axis = matrix[0];
    float r = sphere.GetSphereRadius() * mlSqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);

    if (c.z + r <= m_near)
        return spClipCode_Near | spClipCode_OutsideNear;
    if (c.z - r >= m_far)
        return spClipCode_Far | spClipCode_OutsideFar;
    // Too small on screen counts as beyond the far plane. With scale 0.003125 and ratio 3, a
    // sphere at depth 1000 needs a radius of at least 9.375.
    if (r < c.z * (g_currentScreenspaceCullingRatio * m_screenSpaceScale))
        return spClipCode_Far | spClipCode_OutsideFar;

    const float ch = m_horizontalCosine;
    const float sh = m_horizontalSine;
    const float cv = m_verticalCosine;
    const float sv = m_verticalSine;
    // The side planes pass through the eye, so sh * z + ch * x is the signed distance to the left
    // plane; a sphere is outside once that distance plus r is not positive.
    const float outerH = sh * c.z + r;
    const float outerV = sv * c.z + r;
    if (outerH <= -ch * c.x)
        return spClipCode_Left | spClipCode_OutsideLeft;
    if (outerH <= ch * c.x)
        return spClipCode_Right | spClipCode_OutsideRight;
    if (outerV <= -cv * c.y)
        return spClipCode_Bottom | spClipCode_OutsideBottom;
    if (outerV <= cv * c.y)
        return spClipCode_Top | spClipCode_OutsideTop;

    // From here the sphere is at least partly inside; a code of 0 means it crosses no plane.
    uint32_t code = 0;
    if (c.z - r < m_near)
        code |= spClipCode_Near;
    if (c.z + r > m_far)
        code |= spClipCode_Far;
    const float innerH = sh * c.z - r;
    const float innerV = sv * c.z - r;
    if (innerH < -ch * c.x)
    {
        code |= spClipCode_Left;
        // For a display 640 wide the factor is about 0.313, so this needs a much deeper crossing
        // than the plain left test. A sphere at x -9, z 10, radius 1 with a 45 degree half angle
        // gets the left bit but not this one.
        if (innerH < -ch * c.x * m_guardBandX)
            code |= spClipCode_GuardBandLeft;
    }
    if (innerH < ch * c.x)
    {
        code |= spClipCode_Right;
        if (innerH < ch * c.x * m_guardBandX)
            code |= spClipCode_GuardBandRight;
    }
    if (innerV < -cv * c.y)
    {
        code |= spClipCode_Bottom;
        if (innerV < -cv * c.y * m_guardBandY)
            code |= spClipCode_GuardBandBottom;
    }
    if (innerV < cv * c.y)
    {
        code |= spClipCode_Top;
        if (innerV < cv * c.y * m_guardBandY)
            code |= spClipCode_GuardBandTop;
    }
    return code;
}

uint32_t spCameraSpaceFrustum::TestBoundingSphereFullClipping(const spBoundingVolume& sphere,
                                                              const mlMatrix3x4& matrix) const
{
    return TestBoundingSphere(sphere, matrix);
}
