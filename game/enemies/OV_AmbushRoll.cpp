/*
 * Drives a dodge roll as a chain of modes, optionally preceded by a turn on the spot. Start plays
 * the roll animation, whose own time opens and closes the movement; StartWithTurn plays a turn
 * first and hands over to Start when that animation ends. Each mode function tests its animation
 * and selects the next, ending in NullMode.
 */
#include "game/enemies/OV_AmbushRoll.h"

#include "game/creatures/OV_ScriptRoutines.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/scene/SP_SceneNode.h"
#include "support/ML_Scalar.h"

#include <cmath>

ovAmbushRoll::ovAmbushRoll(bkAnimationActor* actor, const ovAmbushRollStaticData* data)
    : ovAmbushBase(actor), m_staticData(data)
{
    if (actor != nullptr && data->m_rollAnimName != nullptr)
        m_rollAnim = actor->GetController(*data->m_rollAnimName);
    if (actor != nullptr && data->m_turnAnimName != nullptr)
        m_turnAnim = actor->GetController(*data->m_turnAnimName);
    mlVector3D direction = data->m_rollDirection;
    direction.NormaliseSafe();
    // Kept in the body's local frame, so the facing at the time of movement decides where the roll
    // goes.
    m_rollVelocity = direction * data->m_rollSpeed;
}

void ovAmbushRoll::SnapStop()
{
    if (m_rollAnim != nullptr)
        m_rollAnim->SetPlaying(false);
    m_mode = &ovAmbushRoll::NullMode;
}

bool ovAmbushRoll::Start(float speed)
{
    m_speed = speed;
    if (m_turnFirst)
    {
        // Cleared before the call because StartWithTurn can fall back to Start, and a flag still
        // set would send the two calling each other without end.
        m_turnFirst = false;
        return StartWithTurn(speed);
    }
    if (m_rollAnim == nullptr)
        return false;
    m_rollAnim->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_rollAnim->SetPlaybackSpeed(speed);
    m_rollAnim->SetPlayReverse(false);
    m_rollAnim->SetTime(0.0f);
    m_rollAnim->SetPlaying(true);
    m_mode = &ovAmbushRoll::AmbushAwaitStartTranslationTime;
    return true;
}

bool ovAmbushRoll::StartWithTurn(float speed)
{
    const mlVector3D displacement =
        m_rollVelocity * (m_staticData->m_moveStopTime - m_staticData->m_moveStartTime);
    const float heading = ovScriptRoutines::AngleToLocalPosition(displacement);
    const float quarter = c_mlPi / 2.0f;
    const float room = quarter - std::fabs(heading);
    const float length = m_turnAnim != nullptr ? m_turnAnim->GetLength() : 0.0f;
    // No turn for a roll at or behind the side axis (no turn of pi - 2|a| exists; told by the
    // forward part, which rounding cannot blur) or without a turn animation to time it: the roll
    // starts at once.
    if (m_turnAnim == nullptr || !(displacement.x > 0.0f) || !(room > 0.0f) || !(length > 0.0f))
        return Start(speed);
    m_speed = speed;
    m_turnAnim->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    // Fixes the rate at a quarter turn per animation length. With a heading of 30 degrees, a
    // length of 1 and speed 1, the rate is 90 degrees a second and the turn 120, so playback at 90
    // / 120 = 0.75 lasts 1.33 seconds.
    m_turnRate = speed * quarter / length;
    // The animation lasts as long as the body's turn of pi - 2|a| at the rate.
    m_turnAnim->SetPlaybackSpeed(m_turnRate * length / (2.0f * room));
    if (heading > 0.0f)
    {
        m_turnAnim->SetPlayReverse(false);
        m_turnAnim->SetTime(0.0f);
    }
    else
    {
        // Negated only after the playback speed was derived, which must stay positive. A heading
        // of exactly 0 turns this way too.
        m_turnRate = -m_turnRate;
        m_turnAnim->SetPlayReverse(true);
        m_turnAnim->SetTime(length);
    }
    m_turnAnim->SetPlaying(true);
    m_mode = &ovAmbushRoll::AmbushAwaitTurnFinishedMode;
    return true;
}

void ovAmbushRoll::AmbushAwaitTurnFinishedMode(float dt)
{
    if (!m_turnAnim->IsFinished())
    {
        m_actor->Rotate(spSceneNode::RotationType_Local, mlAxis_Z, m_turnRate * dt);
        return;
    }
    // Start leaves the mode unchanged when there is no roll animation, so the failure has to end
    // the ambush here.
    if (!Start(m_speed))
        m_mode = &ovAmbushRoll::NullMode;
}

void ovAmbushRoll::AmbushAwaitStartTranslationTime(float)
{
    if (m_rollAnim->GetTime() >= m_staticData->m_moveStartTime)
        m_mode = &ovAmbushRoll::AmbushAwaitStopTranslationTime;
}

void ovAmbushRoll::AmbushAwaitStopTranslationTime(float dt)
{
    // Must lie within the animation: a held clip's time stops at its end, and a later stop time
    // would keep the body sliding.
    if (m_rollAnim->GetTime() >= m_staticData->m_moveStopTime)
    {
        m_mode = &ovAmbushRoll::AmbushAwaitFinishedMode;
        return;
    }
    // Scaling by the playback speed keeps the distance constant: at speed 2 the window passes in
    // half the time at twice the pace.
    ovScriptRoutines::AddLocalOffsetToPosition(*m_actor, m_rollVelocity * (m_speed * dt));
}

void ovAmbushRoll::AmbushAwaitFinishedMode(float)
{
    if (m_rollAnim->IsFinished())
        m_mode = &ovAmbushRoll::NullMode;
}
