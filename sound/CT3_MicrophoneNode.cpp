/*
 * Derives a microphone's placement and velocity from a scene node's world transform, once per
 * Update. Velocity is the change in world position since the previous update times the frame rate,
 * so it depends on the position kept at the end of each update.
 */
#include "sound/CT3_MicrophoneNode.h"

#include "sound/CT3_AudioDevice.h"
#include "sound/CT3_Microphone3D.h"
#include "sound/CT3_Utility.h"

#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Transform.h"

namespace
{
constexpr unsigned int c_microphoneAttributes = 60;
}

ctxMicrophoneNode::ctxMicrophoneNode()
{
    if (ctAudioDeviceBase::s_instance != nullptr)
        m_microphone = ctAudioDeviceBase::s_instance->CreateMicrophone3D(c_microphoneAttributes);
}

ctxMicrophoneNode::~ctxMicrophoneNode()
{
    // Without a current device there is nothing to hand the microphone back to, so the pointer is
    // just dropped.
    if (m_microphone != nullptr && ctAudioDeviceBase::s_instance != nullptr)
        ctAudioDeviceBase::s_instance->DeleteMicrophone3D(m_microphone);
    m_microphone = nullptr;
}

void ctxMicrophoneNode::Update()
{
    spSceneNode::Update();

    mlTransform world;
    spSceneUtil::BuildLocalToWorldTransform(world, this);
    // The matrix rows are read directly below, so the matrix has to be current first.
    world.UpdateMatrixIfNecessary();
    mlVector3D position = world.GetTranslation();
    if (m_microphone != nullptr)
    {
        // The second axis row is not used: pan runs along the first and third rows' cross product.
        m_microphone->SetOrientation(world.m_matrix.m_row[0], world.m_matrix.m_row[2]);
        m_microphone->SetPosition(position);
    }

    float frameRate = ctxUtility::GetFrameRate();
    if (frameRate != 0.0f)
    {
        // Set from construction, so the step from the initial (0, 0, 0) to the first real position
        // gives no velocity. At frame rate 0 the flag stays set for a later update.
        if (m_teleported)
            m_teleported = false;
        else
        {
            // A step of 0.5 at 30 frames per second gives 15 units per second. A step of 4 at 60
            // gives 240, whose square, 57600, is over the limit, so the previous velocity stays.
            mlVector3D velocity = (position - m_lastGlobalPosition) * frameRate;
            if (velocity.MagnitudeSquared() < c_maxSpeedSquared && m_microphone != nullptr)
                m_microphone->SetVelocity(velocity);
        }
    }
    m_lastGlobalPosition = position;
}
