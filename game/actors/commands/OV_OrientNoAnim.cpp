/*
 * Turns an actor's body about the Z axis in small steps until the orientation control reports
 * almost no angle left. Each active Update first asks how much turn remains, then applies a step
 * if there is some or if tracking is on. The size of that step, smoothed over updates, also sets
 * the volume and pitch of the looping sound. A handle of 0 means that no sound is held.
 */
#include "game/actors/commands/OV_OrientNoAnim.h"

#include "game/actors/commands/OV_CommandSound.h"

#include "animation/BK_AnimationActor.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <algorithm>
#include <cmath>

ovOrientNoAnim::ovOrientNoAnim(const ovOrientNoAnimStaticData* staticData)
    : ovOrientBase(staticData->m_actor), m_staticData(staticData)
{
}

ovOrientNoAnim::~ovOrientNoAnim()
{
    StopSound();
}

void ovOrientNoAnim::StopSound()
{
    if (m_turningSound != 0)
        ovCommandSound::StopLooping(m_turningSound);
    m_turningSound = 0;
}

bool ovOrientNoAnim::Start(float speedScale)
{
    m_speedScale = speedScale;
    // A sound of an earlier start would otherwise lose its handle and play on.
    StopSound();
    if (m_staticData->m_turningSound != ovSoundList::None)
        m_turningSound = ovCommandSound::PlayLooping(m_staticData->m_turningSound, GetActorBase()->GetPosition());
    m_active = true;
    return true;
}

void ovOrientNoAnim::Stop()
{
    StopSound();
    m_active = false;
}

void ovOrientNoAnim::Update(float elapsed)
{
    if (!m_active)
        return;
    const bool more = DoWeStillHaveMoreToMove();
    const bool tracking = IsTracking();
    m_active = more || tracking;
    if (m_active)
        DoMotionUpdate(elapsed);
}

// DoMotionUpdate does not refresh the interest itself, so Update has to call this first, even
// while tracking.
bool ovOrientNoAnim::DoWeStillHaveMoreToMove()
{
    GetInterest()->Update();
    const float remaining = GetOrientationControl()->HowCloseToTargetOrientation_AxisZ();
    // Squaring drops the sign, so both turning directions share one test: -0.0005 gives 2.5e-7 and
    // counts as reached, 0.002 gives 4e-6 and does not.
    return remaining * remaining >= c_reachedSquared;
}

float ovOrientNoAnim::VolumeOfStep(float smoothedStep)
{
    // Full volume is reached at a smoothed step of pi / 70, about 0.045 radians; 0.0224 gives
    // roughly half.
    return std::clamp(100.0f * 0.7f * smoothedStep / c_mlPi, 0.0f, 1.0f);
}

void ovOrientNoAnim::DoMotionUpdate(float elapsed)
{
    const float remaining = GetOrientationControl()->HowCloseToTargetOrientation_AxisZ();
    const float most = m_speedScale * elapsed * m_staticData->m_turnRate;
    // The step keeps the sign of the remaining turn: with a limit of 0.05 and -0.02 remaining it
    // is -0.02, which lands on the target.
    const float step = remaining >= 0.0f ? std::min(most, remaining) : std::max(-most, remaining);
    // Averaging with the previous value avoids jumps in the sound: from 0, steps of 0.04 give
    // 0.02, 0.03, 0.035.
    m_smoothedStep = std::clamp(0.5f * m_smoothedStep + 0.5f * std::fabs(step), 0.0f, c_mlPi);
    if (m_turningSound != 0)
    {
        const float volume = VolumeOfStep(m_smoothedStep);
        ovCommandSound::SetLoopingVolume(m_turningSound, volume);
        ovCommandSound::SetLoopingPitch(m_turningSound, 1.1f + 0.3f * volume);
    }
    bkAnimationActor* body = GetActorBase()->GetActor();
    if (body == nullptr)
        return;
    const mlQuaternion current = body->GetLocalToParentTransformOrIdentity().GetRotation();
    body->SetOrientation(mlQuaternion(mlAxis_Z, step) * current);
}
