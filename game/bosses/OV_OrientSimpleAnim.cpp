/*
 * Start fixes the turning speed and the clip's rate from the angle at that moment; after that,
 * Update measures the angle again on each call and turns the node until little enough is left. The
 * clip runs on its own controller, so body and clip finish together only because both rates come
 * from the same turning speed. Update calls DoWeStillHaveMoreToMove before the motion step, and
 * that call also refreshes the interest, so the step turns towards the current target position.
 */
#include "game/bosses/OV_OrientSimpleAnim.h"

#include "game/actors/commands/OV_CommandSound.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

#include <cmath>

namespace
{

constexpr float c_orientHalfPi = 1.5707964f;
constexpr float c_orientDegreesToRadians = 0.0174533f;

} // namespace

ovOrientSimpleAnim::ovOrientSimpleAnim(const ovOrientSimpleAnimStaticData* staticData)
    : ovOrientBase(staticData->m_actor), m_staticData(staticData)
{
    if (bkAnimationActor* actor = staticData->m_actor->GetActor())
        m_controller = actor->GetController(staticData->m_animationName);
}

float ovOrientSimpleAnim::AngleToTarget()
{
    // The animation actor is preferred and the plain node is the fallback. With neither, the angle
    // counts as 0, so a command that is not tracking ends at its next update.
    spSceneNode* node = GetActorBase()->GetActor();
    if (node == nullptr)
        node = GetActorBase()->GetNode();
    if (node == nullptr)
        return 0.0f;
    return ovScriptRoutines::AngleToWorldPosition(*node, *GetOrientationControl()->GetInterestPositionAbsolute());
}

bool ovOrientSimpleAnim::Start(float speedScale)
{
    m_turnRateScale = speedScale * m_staticData->m_baseRate;
    if (m_staticData->m_sound != ovSoundList::None)
    {
        // A sound of an earlier start would otherwise lose its handle and play on.
        if (m_voice != 0)
            ovCommandSound::StopLooping(m_voice);
        m_voice = ovCommandSound::PlayLooping(m_staticData->m_sound, GetActorBase()->GetPosition());
    }
    const float length = m_controller != nullptr ? m_controller->GetLength() : 0.0f;
    m_turnSpeed = m_controller != nullptr && length > 0.0f ? m_turnRateScale * c_orientHalfPi / length
                                                           : c_turnSpeedWithoutClip;
    m_active = true;

    const float angle = AngleToTarget();
    const float size = std::fabs(angle);
    if (size > c_orientHalfPi)
    {
        // At 135 degrees this is 0.5, which puts the rate halfway to the behind rate; at 180
        // degrees it is 1 and the behind rate applies in full.
        const float behind = (size - c_orientHalfPi) / c_orientHalfPi;
        m_turnRateScale += behind * (m_staticData->m_behindRate - m_turnRateScale);
    }
    if (IsTracking() || size <= m_staticData->m_deadZoneDegrees * c_orientDegreesToRadians || m_controller == nullptr ||
        !(length > 0.0f))
        return true;

    m_controller->SetPlaybackType(bkAnimationPlaybackType::once);
    m_controller->SetWeight(1.0f);
    m_turnSpeed = m_turnRateScale * c_orientHalfPi / length;
    // A clip of 1 second at rate 1 turns 1.57 radians per second. For a 45-degree turn the
    // playback speed is then 1.57 / 0.785 = 2, so the clip ends after half a second, just as the
    // body arrives.
    m_controller->SetPlaybackSpeed(m_turnSpeed * length / size);
    // An angle of exactly 0 never gets here past the dead zone, but counts as the reverse turn.
    if (angle <= 0.0f)
    {
        m_controller->SetPlayReverse(true);
        m_controller->SetTime(length);
    }
    else
    {
        m_controller->SetPlayReverse(false);
        m_controller->SetTime(0.0f);
    }
    m_controller->SetPlaying(true);
    return true;
}

void ovOrientSimpleAnim::Stop()
{
    if (m_voice != 0)
        ovCommandSound::StopLooping(m_voice);
    m_voice = 0;
    m_active = false;
}

void ovOrientSimpleAnim::Update(float elapsed)
{
    if (!m_active)
        return;
    const bool more = DoWeStillHaveMoreToMove();
    m_active = more || IsTracking();
    if (m_active)
        DoMotionUpdate(elapsed);
}

bool ovOrientSimpleAnim::DoWeStillHaveMoreToMove()
{
    GetInterest()->Update();
    // Written as a negated comparison, so an angle that is not a number counts as still turning.
    return !(std::fabs(AngleToTarget()) < c_reachedAngle);
}

void ovOrientSimpleAnim::DoMotionUpdate(float elapsed)
{
    bkAnimationActor* node = GetActorBase()->GetActor();
    if (node == nullptr)
        return;
    ovScriptRoutines::TurnTowardsWorldPosition2D(*node, elapsed, m_turnSpeed,
                                                 *GetOrientationControl()->GetInterestPositionAbsolute(), 0);
}
