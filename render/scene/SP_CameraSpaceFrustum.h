#pragma once
// The view volume of one camera and viewport in view space (x right, y up, z forward): it classifies
// bounding spheres by a clip code. Any of bits 0x3F0000 means the sphere is wholly outside a plane;
// the low bits tell which planes it crosses and the guard-band bits where geometry needs true
// clipping.

#include <cstdint>

class mlMatrix3x4;
class spBoundingVolume;
class spCamera;
class spViewport;

enum : uint32_t
{
    spClipCode_Left = 0x1,
    spClipCode_Right = 0x2,
    spClipCode_Far = 0x4,
    spClipCode_Top = 0x8,
    spClipCode_Bottom = 0x10,
    spClipCode_Near = 0x20,
    spClipCode_OutsideLeft = 0x10000,
    spClipCode_OutsideRight = 0x20000,
    spClipCode_OutsideFar = 0x40000,
    spClipCode_OutsideTop = 0x80000,
    spClipCode_OutsideBottom = 0x100000,
    spClipCode_OutsideNear = 0x200000,
    spClipCode_Outside = 0x3F0000,
    spClipCode_GuardBandLeft = 0x1000000,
    spClipCode_GuardBandRight = 0x2000000,
    spClipCode_GuardBandTop = 0x8000000,
    spClipCode_GuardBandBottom = 0x10000000,
};

// Scales the size-culling threshold: spheres under this many pixels of radius are rejected (1.0 at
// start; the game sets 3.0).
extern float g_currentScreenspaceCullingRatio;

class spCameraSpaceFrustum
{
public:
    spCameraSpaceFrustum(const spCamera& camera, const spViewport& viewport);

    void GetClipRange(float& nearClip, float& farClip) const
    {
        nearClip = m_near;
        farClip = m_far;
    }
    // A nearer far plane clears the cull traversal's all-in-view flag.
    void SetFarClip(float farClip);

    // The clip code of the sphere under the local-to-view matrix (whose first row's length is its
    // uniform scale).
    uint32_t TestBoundingSphere(const spBoundingVolume& sphere, const mlMatrix3x4& matrix) const;
    // The same result; the traversal uses it for subtree spheres.
    uint32_t TestBoundingSphereFullClipping(const spBoundingVolume& sphere, const mlMatrix3x4& matrix) const;

    // The size in view units of one pixel at depth 1.
    float GetScreenSpaceScale() const { return m_screenSpaceScale; }
    float GetHorizontalCosine() const { return m_horizontalCosine; }
    float GetHorizontalSine() const { return m_horizontalSine; }
    float GetVerticalCosine() const { return m_verticalCosine; }
    float GetVerticalSine() const { return m_verticalSine; }
    float GetGuardBandX() const { return m_guardBandX; }
    float GetGuardBandY() const { return m_guardBandY; }

private:
    float m_near;
    float m_far;
    float m_horizontalCosine;
    float m_horizontalSine;
    float m_verticalCosine;
    float m_verticalSine;
    float m_guardBandX;
    float m_guardBandY;
    float m_screenSpaceScale;
};
