/*
 * Keeps a camera's projection settings in a separately allocated record that lives as long as the
 * node. The setters check a value before storing it, and loading goes through the same setters, so
 * bad file data cannot replace a usable clip range or field of view.
 */
#include "render/scene/SP_Camera.h"

#include "files/HR_Serialiser.h"

#include <cmath>

spCamera::spCamera() : m_camera(new Record)
{
    SetName("(unnamed camera)");
}

spCamera::~spCamera()
{
    delete m_camera;
}

bool spCamera::IsValidClipRange(float nearClip, float farClip)
{
    // Only equal ends are refused, so 10 to 5 passes and 5 to 5 does not.
    return std::isfinite(nearClip) && std::isfinite(farClip) && nearClip != farClip;
}

bool spCamera::IsValidFieldOfView(float degrees)
{
    // NaN fails both comparisons and is refused too.
    return degrees > 0.0f && degrees < 180.0f;
}

void spCamera::GetClipRange(float& nearClip, float& farClip) const
{
    nearClip = m_camera->m_near;
    farClip = m_camera->m_far;
}

bool spCamera::SetClipRange(float nearClip, float farClip)
{
    if (!IsValidClipRange(nearClip, farClip))
        return false;
    m_camera->m_near = nearClip;
    m_camera->m_far = farClip;
    return true;
}

float spCamera::GetFieldOfView() const
{
    return m_camera->m_fieldOfView;
}

bool spCamera::SetFieldOfView(float degrees)
{
    if (!IsValidFieldOfView(degrees))
        return false;
    m_camera->m_fieldOfView = degrees;
    return true;
}

float spCamera::GetParallelFrustumWidth() const
{
    return m_camera->m_parallelWidth;
}

bool spCamera::SetParallelFrustumWidth(float width)
{
    if (!(width > 0.0f) || !std::isfinite(width))
        return false;
    m_camera->m_parallelWidth = width;
    return true;
}

spProjectionType spCamera::GetProjectionType() const
{
    return m_camera->m_projectionType;
}

void spCamera::SetProjectionType(spProjectionType type)
{
    m_camera->m_projectionType = type;
}

void spCamera::SerialiseData(hrSerialiser& s)
{
    float nearClip = m_camera->m_near;
    float farClip = m_camera->m_far;
    float fieldOfView = m_camera->m_fieldOfView;
    // The same three calls write or read the locals, so their order is the file format. Parallel
    // width and projection kind are not stored.
    s.Serialise(nearClip);
    s.Serialise(farClip);
    s.Serialise(fieldOfView);
    s.TextNewLine();
    if (s.Input())
    {
        SetClipRange(nearClip, farClip);
        SetFieldOfView(fieldOfView);
    }
    spSceneNode::SerialiseData(s);
}

void spCamera::CloneData(spSceneNode* destination) const
{
    // The destination must be an spCamera. The record's contents are copied, not its pointer, so
    // each camera still deletes its own.
    spSceneNode::CloneData(destination);
    *static_cast<spCamera*>(destination)->m_camera = *m_camera;
}

float spCameraUtil::ConvertSoftImageFieldOfView(float degrees, float aspect)
{
    // With 90 degrees and aspect 4/3, tan(45°) / 1.3333 is 0.75, which gives about 73.74 degrees.
    return 2.0f * std::atan(std::tan(degrees * 0.017453292f * 0.5f) / aspect) * 57.29578f;
}
