#pragma once
// The camera of the display being drawn, worked out once per display render: its axes, the
// world-to-camera and world-to-screen matrices, the field-of-view values, the screen rectangle and
// the frustum. The caller that renders a display makes one on its stack; while it exists, effects
// deep in the traversal reach it through GetInstance.

#include "render/scene/SP_CameraSpaceFrustum.h"

#include "support/ML_Matrix.h"
#include "support/ML_Transform.h"
#include "support/UT_CircularArray.h"

#include <cstdint>

class spBoundingVolume;
class spSceneDisplay;

// A short history of a display's camera transforms across frames (the last four).
class ovRenderingPersistantInfo
{
public:
    static constexpr int32_t c_historyCapacity = 5;

    ovRenderingPersistantInfo() : m_history(c_historyCapacity) {}

    utCircularArray<mlTransform>& GetHistory() { return m_history; }
    const utCircularArray<mlTransform>& GetHistory() const { return m_history; }

private:
    utCircularArray<mlTransform> m_history;
};

class ovRenderingInfo
{
public:
    // Works out the camera of the display and becomes the current instance. With keepHistory 0 the
    // persistent history is cleared first.
    ovRenderingInfo(spSceneDisplay& display, ovRenderingPersistantInfo* persistent, int keepHistory);
    // Stops being the current instance; the camera-to-world transform joins the persistent history.
    ~ovRenderingInfo();

    ovRenderingInfo(const ovRenderingInfo&) = delete;
    ovRenderingInfo& operator=(const ovRenderingInfo&) = delete;

    // The current instance; fatal without one.
    static ovRenderingInfo* GetInstance();
    // The current instance or null.
    static ovRenderingInfo* FindInstance() { return s_instance; }

    // The projection after the world-to-camera matrix, worked out once per render.
    const mlMatrix4x4& GetWorldToScreen();
    // The screen position and radius of a world sphere; false, outputs untouched, at or behind the
    // camera plane.
    bool TransformParticleToScreenSpace(const mlVector3D& position, float radius, mlVector2D& screen,
                                        float& screenRadius);
    // The frustum's clip code of a world sphere.
    uint32_t ClipStatusForWorldSpaceSphere(const spBoundingVolume& sphere) const;
    // The device's world-to-camera transform followed by the inverse of its model-to-camera one.
    static mlMatrix4x4 CalculateCurrentWorldToModel();

    spSceneDisplay& GetDisplay() const { return *m_display; }
    const mlTransform& GetCameraToWorldTransform() const { return m_cameraToWorld; }
    const mlTransform& GetWorldToCameraTransform() const { return m_worldToCamera; }
    const mlMatrix3x4& GetWorldToCameraMatrix() const { return m_worldToCameraMatrix; }
    const mlMatrix3x4& GetCameraToWorldMatrix() const { return m_cameraToWorldMatrix; }
    float GetCameraScale() const { return m_cameraScale; }
    mlVector3D GetCameraPosition() const { return m_cameraToWorld.GetTranslation(); }
    // Unit axes in world space: screen up (local z), screen left (local y), view direction (local x).
    const mlVector3D& GetCameraUp() const { return m_up; }
    const mlVector3D& GetCameraLeft() const { return m_left; }
    const mlVector3D& GetCameraDirection() const { return m_direction; }
    float GetFieldOfView() const { return m_fieldOfView; }
    float GetTanHalfFieldOfView() const { return m_tanHalf; }
    float GetTanHalfFieldOfViewSquared() const { return m_tanHalfSquared; }
    float GetCosHalfFieldOfView() const { return m_cosHalf; }
    float GetInverseSinHalfFieldOfView() const { return m_inverseSinHalf; }
    float GetInverseTanHalfFieldOfView() const { return m_inverseTanHalf; }
    float GetScreenCentreX() const { return m_screenCentreX; }
    float GetScreenCentreY() const { return m_screenCentreY; }
    float GetScreenHalfWidth() const { return m_screenHalfWidth; }
    float GetScreenHalfHeight() const { return m_screenHalfHeight; }
    const spCameraSpaceFrustum& GetFrustum() const { return m_frustum; }
    ovRenderingPersistantInfo* GetPersistantInfo() const { return m_persistent; }

private:
    spSceneDisplay* m_display;
    mlTransform m_cameraToWorld;
    mlTransform m_worldToCamera;
    mlMatrix3x4 m_worldToCameraMatrix;
    mlMatrix3x4 m_cameraToWorldMatrix;
    mlMatrix4x4 m_worldToScreen;
    float m_cameraScale = 1.0f;
    bool m_worldToScreenDirty = true;
    mlVector3D m_up;
    mlVector3D m_left;
    mlVector3D m_direction;
    float m_fieldOfView = 0.0f;
    float m_tanHalf = 0.0f;
    float m_tanHalfSquared = 0.0f;
    float m_cosHalf = 0.0f;
    float m_inverseSinHalf = 0.0f;
    float m_inverseTanHalf = 0.0f;
    float m_screenCentreX = 0.0f;
    float m_screenCentreY = 0.0f;
    float m_screenHalfWidth = 0.0f;
    float m_screenHalfHeight = 0.0f;
    spCameraSpaceFrustum m_frustum;
    ovRenderingPersistantInfo* m_persistent;

    static ovRenderingInfo* s_instance;
};
