#pragma once
// A scene node carrying a microphone: at every scene update it feeds the microphone the node's world
// position, orientation and (from its motion) velocity, so the microphone follows whatever node it
// hangs under.

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Vector.h"

class ctMicrophone3D;

class ctxMicrophoneNode : public spSceneNode
{
    SP_DECLARE_TYPE(ctxMicrophoneNode)

public:
    // Motion faster than this (squared, units per second) is a jump: the velocity is kept.
    static constexpr float c_maxSpeedSquared = 47059.6015625f;

    // Creates the microphone through the current device (mask 60); without a device it has none.
    ctxMicrophoneNode();
    // Hands the microphone back to the device.
    ~ctxMicrophoneNode() override;

    // The node's update, then the microphone follows the node's world transform.
    void Update() override;
    // The world position of the last update.
    const mlVector3D& GetGlobalPosition() const { return m_lastGlobalPosition; }
    // The next update moves the microphone without giving it a velocity.
    void SetTeleported() { m_teleported = true; }
    bool IsTeleported() const { return m_teleported; }

    ctMicrophone3D* GetMicrophone() const { return m_microphone; }

private:
    ctMicrophone3D* m_microphone = nullptr;
    mlVector3D m_lastGlobalPosition{0.0f, 0.0f, 0.0f};
    bool m_teleported = true;
};
