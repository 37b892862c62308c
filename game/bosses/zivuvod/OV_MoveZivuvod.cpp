/*
 * Moves a body along a curve by distance covered, with Update handing each step to the current
 * mode through a member pointer. Start measures the curve and, from rest, enters MovingMode, which
 * adds up the distance, turns it into a curve time and places the node there. MovingMode also
 * leaves two flags for the owner to poll, so that it can chain another curve or ask for a skid
 * before the run ends. m_running stays set through a skid and is what lets a new Start keep the
 * run clip.
 */
#include "game/bosses/zivuvod/OV_MoveZivuvod.h"

#include "game/actors/commands/OV_CommandSound.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemies/OV_BezierCurve.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/KSW_Trace.h"
#include "support/ML_Transform.h"

ovMoveZivuvod::ovMoveZivuvod(const ovMoveZivuvodStaticData* staticData) : m_staticData(staticData)
{
    // The record's actor must be set before construction. Without an animation actor the three
    // controllers stay null and the footstep list stays empty.
    m_animationActor = staticData->m_actor->GetActor();
    if (m_animationActor != nullptr)
    {
        m_runController = m_animationActor->GetController(staticData->m_runAnimation);
        m_secondController = m_animationActor->GetController(staticData->m_secondAnimation);
        m_skidController = m_animationActor->GetController(staticData->m_skidAnimation);
    }
    if (m_runController != nullptr)
    {
        m_footsteps.reserve(staticData->m_footstepTimes.size());
        for (float time : staticData->m_footstepTimes)
            m_footsteps.emplace_back(m_runController, time);
    }
}

void ovMoveZivuvod::ClearFlags()
{
    m_running = false;
    m_nextStepEnds = false;
    m_inSkidWindow = false;
}

bool ovMoveZivuvod::Start(ovBezierCurve* curve, float speedScale)
{
    m_curve = curve;
    m_curveLength = curve->GetCurveLength(1.0f, c_lengthStep);
    m_curveTime = 0.0f;
    m_distance = 0.0f;
    const float global = m_staticData->m_actor->GetGlobalSpeedScale();
    m_speed = m_staticData->m_speed * speedScale * global;
    // A chained start must not fade the clip in again: the step scales with the weight squared, so
    // a weight back at 0 would halt the body at each join.
    if (!m_running)
    {
        if (m_runController != nullptr)
        {
            m_runController->SetPlaybackType(bkAnimationPlaybackType::loop);
            m_runController->SetPlaybackSpeed(speedScale * global);
            m_runController->SetPlayReverse(false);
            m_runController->SetTime(0.0f);
            m_runController->SetWeight(0.0f);
            m_runController->StartTween(bkAnimationTweenType::eased, 1.0f, c_runTween);
            m_runController->SetPlaying(true);
            for (ovAnimationTimeTrigger& footstep : m_footsteps)
                footstep.Prepare();
        }
        m_mode = &ovMoveZivuvod::MovingMode;
        m_running = true;
    }
    m_nextStepEnds = false;
    m_inSkidWindow = false;
    // SkidMode slows evenly from full to half speed over the skid factor's seconds, 0.75 on
    // average: at speed 8 and factor 0.5, with both scales 1, that is 0.75 * 8 * 0.5 = 3 units.
    m_skidDistance = c_skidDistanceShare * m_speed * m_staticData->m_skidFactor;
    return true;
}

void ovMoveZivuvod::SnapStop()
{
    for (bkAnimationController* controller : {m_runController, m_secondController, m_skidController})
    {
        if (controller != nullptr)
            controller->SetPlaying(false);
    }
    m_mode = &ovMoveZivuvod::NullMode;
    ClearFlags();
}

// The body stands still at once, since NullMode places nothing; only the clip's weight trails off.
void ovMoveZivuvod::SmoothStop()
{
    if (m_runController != nullptr)
        m_runController->StartTween(bkAnimationTweenType::eased, 0.0f, c_stopTween);
    ClearFlags();
    m_mode = &ovMoveZivuvod::NullMode;
}

void ovMoveZivuvod::SkidStop()
{
    // Keeps the owner from asking again on the next step; MovingMode, which would set the flag, no
    // longer runs.
    m_inSkidWindow = false;
    if (m_skidController == nullptr)
    {
        SnapStop();
        return;
    }
    m_mode = &ovMoveZivuvod::SkidMode;
    m_skidController->SetPlaybackType(bkAnimationPlaybackType::once);
    m_skidController->SetPlayReverse(false);
    m_skidController->SetTime(0.0f);
    m_skidController->SetWeight(0.0f);
    m_skidController->StartTween(bkAnimationTweenType::eased, 1.0f, c_stopTween);
    m_skidController->SetPlaying(true);
    if (m_runController != nullptr)
        m_runController->StartTween(bkAnimationTweenType::eased, 0.0f, c_stopTween);
    if (m_secondController != nullptr)
        m_secondController->SetPlaying(false);
}

void ovMoveZivuvod::Resume()
{
    if (m_runController == nullptr)
        return;
    m_runController->SetPlaybackType(bkAnimationPlaybackType::loop);
    m_runController->SetTime(0.0f);
    m_runController->SetWeight(0.0f);
    m_runController->StartTween(bkAnimationTweenType::eased, 1.0f, c_runTween);
    m_runController->SetPlaying(true);
}

float ovMoveZivuvod::HowCloseAreWeToOurMovePositionSquared()
{
    if (m_curve == nullptr)
        return 0.0f;
    const mlTransform* transform =
        m_animationActor != nullptr ? m_animationActor->GetLocalToParentTransform() : nullptr;
    const mlVector3D at = transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
    return ovScriptRoutines::DistPointsSquared2D(m_curve->GetControlPoint(3), at);
}

void ovMoveZivuvod::MovingMode(float elapsed)
{
    // Measured before this step's move: on a curve of 10 with a skid distance of 3, a distance of
    // 6.9 leaves 0.1, inside the window.
    const float rest = m_curveLength - m_distance - m_skidDistance;
    m_inSkidWindow = -c_skidWindow < rest && rest < c_skidWindow;
    if (m_curveTime > 1.0f)
    {
        SnapStop();
        return;
    }
    const float weight = m_runController != nullptr ? m_runController->GetWeight() : 1.0f;
    // At half weight the body goes at a quarter of its speed, so it gathers pace with the fade.
    const float step = weight * weight * elapsed * m_speed;
    m_distance += step;
    if (m_distance > m_curveLength)
    {
        // The clips stop first, but the code goes on, so the node is still put on the curve's end
        // below.
        SnapStop();
        m_distance = m_curveLength;
        m_curveTime = 1.0f;
    }
    else
    {
        m_curveTime = m_curve->GetTime(m_distance);
        // Assumes the next step is as long as this one: at 9.6 of 10 after a step of 0.5, 10.1 is
        // past the end and the flag is set.
        m_nextStepEnds = m_distance + step > m_curveLength;
    }
    if (m_animationActor != nullptr)
    {
        m_animationActor->SetPosition(m_curve->GetPosition(m_curveTime));
        m_animationActor->SetOrientation(m_curve->GetOrientation(m_curveTime, c_orientationStep));
    }
    if (m_runController == nullptr || m_staticData->m_footstepSound == ovSoundList::None)
        return;
    for (ovAnimationTimeTrigger& footstep : m_footsteps)
    {
        footstep.Update();
        if (!footstep.IsTriggered())
            continue;
        const mlVector3D at = m_staticData->m_actor->GetPosition();
        ovCommandSound::PlayOneShot(m_staticData->m_footstepSound, at);
        kswTraceOutput("ovMoveZivuvod -- step %d: footstep sound %d at (%.2f, %.2f, %.2f)\n",
                       static_cast<int>(ovGame::GetSimulationFrameCounter()),
                       static_cast<int>(m_staticData->m_footstepSound), at.x, at.y, at.z);
    }
}

void ovMoveZivuvod::SkidMode(float elapsed)
{
    // m_running is still set during the skid, so the move counts as active until the clip runs out
    // and SnapStop clears it.
    if (m_skidController == nullptr || !m_skidController->IsPlaying())
    {
        SnapStop();
        return;
    }
    const float time = m_skidController->GetTime();
    const float factor = m_staticData->m_skidFactor;
    // A factor of 0 leaves here as well, before the division by it.
    if (!(time < factor) || m_animationActor == nullptr)
        return;
    const float share = 0.5f + 0.5f * (factor - time) / factor;
    ovScriptRoutines::AddLocalOffsetToPosition(*m_animationActor,
                                               mlVector3D(share * m_staticData->m_speed * elapsed, 0.0f, 0.0f));
}
