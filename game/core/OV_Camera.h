#pragma once
// The in-game camera: a camera node whose position, orientation and field of view come from an
// ordered list of camera scripts, composed once per simulation step. Scripts that place the camera
// by themselves come first (one of them active); the fixed-camera and shake scripts after them
// modify what the earlier ones made. World up is +Z; a camera looks along its local +X axis.

#include "render/scene/SP_Camera.h"

#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovCameraScript
{
public:
    ovCameraScript() = default;
    virtual ~ovCameraScript() = default;
    ovCameraScript(const ovCameraScript&) = delete;
    ovCameraScript& operator=(const ovCameraScript&) = delete;

    // position, orientation and fov are composed from the active scripts before this one. Here: the
    // weight tween.
    virtual void Update(float dt, const mlVector3D& position, const mlQuaternion& orientation, float fov);

    void SetWeight(float weight) { m_weight = weight; }
    float GetWeight() const { return m_weight; }
    // Fades the weight to the target over the duration (smoothstep); a duration of 0 ends at the
    // next update.
    void Tween(float targetWeight, float duration);
    bool IsTweening() const { return m_tweening; }

    const mlVector3D& GetPosition() const { return m_position; }
    const mlQuaternion& GetOrientation() const { return m_orientation; }
    float GetFieldOfView() const { return m_fieldOfView; }
    void SetPosition(const mlVector3D& position) { m_position = position; }
    void SetOrientation(const mlQuaternion& orientation) { m_orientation = orientation; }
    void SetFieldOfView(float fov) { m_fieldOfView = fov; }

    bool m_active = true;

protected:
    mlVector3D m_position = mlVector3DZero;
    mlQuaternion m_orientation = mlQuaternionIdentity;
    float m_fieldOfView = 90.0f;
    float m_weight = 1.0f;
    float m_tweenDuration = 0.0f;
    float m_tweenElapsed = 0.0f;
    float m_tweenStart = 1.0f;
    float m_tweenTarget = 1.0f;
    bool m_tweening = false;
};

// Brings the camera to a fixed position, orientation and field of view by its weight.
class ovFixedCameraScript : public ovCameraScript
{
public:
    void Update(float dt, const mlVector3D& position, const mlQuaternion& orientation, float fov) override;
    void SetFixedCamera(const mlVector3D& position, const mlQuaternion& orientation, float fov);

private:
    mlVector3D m_fixedPosition = mlVector3DZero;
    mlQuaternion m_fixedOrientation = mlQuaternionIdentity;
    float m_fixedFieldOfView = 90.0f;
};

// One kind of shake.
class ovCameraShakeParameters
{
public:
    ovCameraShakeParameters() = default;
    ovCameraShakeParameters(const mlVector3D& period, float decay, float positionScale, float rotationScale,
                            float rotationReference, float amplitudeLimit);

    // Same kind: every value but the amplitude limit equal.
    bool SameKind(const ovCameraShakeParameters& other) const;

    mlVector3D m_period = mlVector3DOne; // seconds per component
    float m_decay = 1.0f;                // amplitude factor per update
    float m_positionScale = 0.0f;
    float m_rotationScale = 0.0f; // no turning unless above 0
    float m_rotationReference = 0.0f;
    float m_amplitudeLimit = 0.0f;
};

extern const ovCameraShakeParameters ovCameraShakeParameters_HighFrequencyPositionShake;
extern const ovCameraShakeParameters ovCameraShakeParameters_HighFrequencyShake;
extern const ovCameraShakeParameters ovCameraShakeParameters_LowFrequencyShake;

// Decaying oscillations added to the camera, up to eight kinds at once. It never changes the field
// of view.
class ovShakeScript : public ovCameraScript
{
public:
    static constexpr int c_maxShakes = 8;

    ovShakeScript();
    void Update(float dt, const mlVector3D& position, const mlQuaternion& orientation, float fov) override;
    // Adds to the shake of that kind (a new entry for a new kind), the amplitude clamped per component
    // to the entry's limit. A ninth kind, or a period component not above 0, is ignored.
    void AddShake(const mlVector3D& amplitude, const ovCameraShakeParameters& parameters);

    int GetShakeCount() const { return m_shakeCount; }
    const mlVector3D& GetAmplitude(int index) const { return m_shakes[index].m_amplitude; }

private:
    struct Shake
    {
        ovCameraShakeParameters m_parameters;
        mlVector3D m_timer;
        mlVector3D m_amplitude;
    };

    Shake m_shakes[c_maxShakes];
    int m_shakeCount = 0;
};

class ovCamera : public spCamera
{
public:
    static constexpr int c_maxScripts = 16;

    // Field of view 90, clip range 0.2 to 20000, no scripts.
    ovCamera();
    // Deletes the registered scripts.
    ~ovCamera() override;

    // Appends the script; the camera owns it from then on. A seventeenth is ignored (and not owned).
    void RegisterScript(ovCameraScript* script);
    // Runs the active scripts in registration order and composes their contributions into the node.
    virtual void UpdateScripts(float dt);
    // No camera effect exists.
    virtual int Effect(int effect);

    int GetScriptCount() const { return m_scriptCount; }
    // The values of the last composition (the node refuses a field of view outside (0, 180)).
    const mlVector3D& GetComposedPosition() const { return m_composedPosition; }
    const mlQuaternion& GetComposedOrientation() const { return m_composedOrientation; }
    float GetComposedFieldOfView() const { return m_composedFieldOfView; }

protected:
    // Called with the composed values before they reach the node; nothing here.
    virtual void ManageImageQuality(mlVector3D& position, mlQuaternion& orientation, float fov);

private:
    ovCameraScript* m_scripts[c_maxScripts] = {};
    int m_scriptCount = 0;
    mlVector3D m_composedPosition = mlVector3DZero;
    mlQuaternion m_composedOrientation = mlQuaternionIdentity;
    float m_composedFieldOfView = 0.0f;
};

// The orientation of a camera looking along direction with up as near its up axis as it can be. A
// zero direction, or one along up, gives previous.
mlQuaternion CalcCameraOrientation(const mlVector3D& direction, const mlVector3D& up,
                                   const mlQuaternion& previous = mlQuaternionIdentity);
// The heading of in only: its forward axis made horizontal, its up axis the world's; the translation
// kept. A forward axis along Z keeps in's rotation.
void GetTransformAlignZAxis(mlMatrix3x4& out, const mlMatrix3x4& in);
