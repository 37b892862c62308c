#pragma once
// The camera scripts that do not follow the player: the cut-scene camera (keyframe moves, turns
// towards a scene node and a decaying shake, or values written by the cut-scene statements), the
// free-flying debug camera steered with the primary controller in three styles, and an orbit around
// a scene node.

#include "game/core/OV_Camera.h"

class spSceneNode;

// Slew and orbit read the primary controller through this; tests replace it.
class ovCameraControls
{
public:
    virtual ~ovCameraControls() = default;
    // The command's axis of player -1; 0 without an input manager.
    virtual float GetAxis(int command) const;
    virtual bool IsDown(int command) const;
};

class ovCutSceneCameraScript : public ovCameraScript
{
public:
    enum BehaviourType : int
    {
        BehaviourType_Hold = 0,
        BehaviourType_Interest = 1,
        BehaviourType_Keyframe = 2,
        BehaviourType_Pause = 3,
        BehaviourType_Resume = 4,
    };

    // Nothing while paused (type 3) or while the game is paused.
    void Update(float dt, const mlVector3D& position, const mlQuaternion& orientation, float fov) override;
    // 4 restores the type saved by 3; a second 3 keeps the first saved type.
    void SetBehaviourType(BehaviourType type);
    BehaviourType GetBehaviourType() const { return m_type; }

    void StartKeyframeMode(const mlVector3D& position, const mlQuaternion& orientation, float fov,
                           float time);
    void StartInterestMode(spSceneNode* node, float time);
    // A period not above 0 is refused (the shake would be a division by it).
    void StartShakeMode(float time, float period, mlVector3D& amplitude, float randomness);

private:
    void InterestUpdate(float dt);
    void ShakeUpdate(float dt);

    BehaviourType m_type = BehaviourType_Hold;
    BehaviourType m_savedType = BehaviourType_Hold;
    float m_modeTime = 0.0f;
    float m_modeElapsed = 0.0f;
    spSceneNode* m_interestNode = nullptr;
    float m_interestAcceleration = 0.0f;
    float m_interestSpeed = 0.0f;
    float m_interestProgress = 0.0f;
    mlVector3D m_targetPosition = mlVector3DZero;
    mlQuaternion m_targetOrientation = mlQuaternionIdentity;
    float m_targetFieldOfView = 90.0f;
    mlVector3D m_startPosition = mlVector3DZero;
    mlQuaternion m_startOrientation = mlQuaternionIdentity;
    float m_startFieldOfView = 90.0f;
    float m_shakeTime = 0.0f;
    float m_shakeElapsed = 0.0f;
    mlVector3D m_shakeAmplitude = mlVector3DZero;
    float m_shakePeriod = 0.0f;
    float m_shakeRandomness = 0.0f;
    mlVector3D m_lastShakeOffset = mlVector3DZero;
};

extern float g_ovSlewCameraSpeed;
extern float g_ovSlewCameraRotationSpeed;
extern float g_ovSlewCameraDeadZone;

class ovSlewCameraScript : public ovCameraScript
{
public:
    enum BehaviourType : int
    {
        BehaviourType_Normal = 0,
        BehaviourType_FlightSimulator = 1,
        BehaviourType_Hold = 2,
        BehaviourType_Blimp = 3,
    };

    void Update(float dt, const mlVector3D& position, const mlQuaternion& orientation, float fov) override;
    // Normal also stops the drift.
    void SetBehaviourType(BehaviourType type);
    BehaviourType GetBehaviourType() const { return m_type; }
    float GetBoost() const { return m_boost; }
    // Null: the input manager's primary controller.
    void SetControls(const ovCameraControls* controls) { m_controls = controls; }

private:
    void NormalModeUpdate(float dt);
    void FlightSimModeUpdate(float dt);
    void BlimpModeUpdate(float dt);
    void UpdateBoost(float thrust, float dt);
    float Axis(int command) const;

    BehaviourType m_type = BehaviourType_Normal;
    float m_boost = 0.0f;
    float m_boostHoldTime = 0.0f;
    mlVector2D m_drift{0.0f, 0.0f};
    const ovCameraControls* m_controls = nullptr;
};

class ovOrbitScript : public ovCameraScript
{
public:
    // Only the node is used.
    ovOrbitScript(spSceneNode* node, int axis, float distance);
    void Update(float dt, const mlVector3D& position, const mlQuaternion& orientation, float fov) override;
    void SetControls(const ovCameraControls* controls) { m_controls = controls; }

private:
    float Axis(int command) const;

    spSceneNode* m_node;
    mlVector3D m_centreOffset{0.0f, 0.0f, 1.25f};
    const ovCameraControls* m_controls = nullptr;
};
