#pragma once
// The camera node: it looks along its local +x axis with +z up and carries the clip range, the
// horizontal field of view and the projection kind the scene display projects with.

#include "render/scene/SP_SceneNode.h"

enum spProjectionType : int32_t
{
    spProjectionType_Perspective = 0,
    spProjectionType_Parallel = 1,
};

class spCamera : public spSceneNode
{
    SP_DECLARE_TYPE(spCamera)

public:
    // Near 1, far 10000, field of view 90 degrees, parallel width 100, perspective; named
    // "(unnamed camera)".
    spCamera();
    ~spCamera() override;

    void GetClipRange(float& nearClip, float& farClip) const;
    // Refuses (keeps the old range and returns false) a range whose ends are equal or not finite.
    bool SetClipRange(float nearClip, float farClip);
    // Degrees.
    float GetFieldOfView() const;
    // Refuses (keeps the old value and returns false) a field of view outside (0, 180) degrees.
    bool SetFieldOfView(float degrees);
    float GetParallelFrustumWidth() const;
    // Refuses (keeps the old value and returns false) a width that is not positive and finite.
    bool SetParallelFrustumWidth(float width);
    spProjectionType GetProjectionType() const;
    // Any kind is kept; the display projects a kind it does not know as perspective.
    void SetProjectionType(spProjectionType type);

    // Near, far and field of view, a line break, then the node's data. A refused range or field of
    // view read from a file keeps the camera's values.
    void SerialiseData(hrSerialiser& s) override;
    void CloneData(spSceneNode* destination) const override;

    static bool IsValidClipRange(float nearClip, float farClip);
    static bool IsValidFieldOfView(float degrees);

private:
    struct Record
    {
        float m_near = 1.0f;
        float m_far = 10000.0f;
        float m_fieldOfView = 90.0f;
        float m_parallelWidth = 100.0f;
        spProjectionType m_projectionType = spProjectionType_Perspective;
    };

    Record* m_camera;
};

class spCameraUtil
{
public:
    // The field of view of the other image axis: 2·atan(tan(fov/2) / aspect), in degrees.
    static float ConvertSoftImageFieldOfView(float degrees, float aspect);
};
