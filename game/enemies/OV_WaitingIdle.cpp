/*
 * Moves an idle body through turning, relaxing, resting and fidgeting, one mode function per
 * Update. Start measures the angle to the player once and picks the turn or the relaxed pose;
 * resting then alternates between waiting for a fidget to finish and counting the delay before the
 * next. SmoothStop leaves the rest through a reversed relax animation, and SnapStop ends from any
 * mode. The relax controller carries its speed, direction and pause state from mode to mode, so
 * each user sets what it needs before playing it.
 */
#include "game/enemies/OV_WaitingIdle.h"

#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// A missing model or name gives null, which the users of the turn and fidget clips treat as a clip
// to skip.
bkAnimationController* WaitingIdleClip(bkAnimationActor* actor, const kswString* name)
{
    return actor != nullptr && name != nullptr ? actor->GetController(*name) : nullptr;
}

} // namespace

ovWaitingIdle::ovWaitingIdle(const ovWaitingIdleStaticData* data) : m_staticData(data)
{
    if (data == nullptr)
        KSW_FATAL("ovWaitingIdle::ovWaitingIdle no static data\n");
    if (data->m_actor == nullptr)
        KSW_FATAL("ovWaitingIdle::ovWaitingIdle no actorBase\n");
    bkAnimationActor* actor = data->m_actor->GetActor();
    m_turnAnim = WaitingIdleClip(actor, data->m_turnAnimName);
    m_relaxAnim = WaitingIdleClip(actor, data->m_relaxAnimName);
    for (int i = 0; i < ovWaitingIdleStaticData::c_fidgetCount; ++i)
        m_fidgetAnims[i] = WaitingIdleClip(actor, data->m_fidgetAnimNames[i]);
}

void ovWaitingIdle::Update(float dt)
{
    // At zero health the mode is kept, so the command still counts as active and goes on from
    // there if health returns.
    if (m_staticData->m_actor->GetHealth() > 0.0f)
        (this->*m_mode)(dt);
}

void ovWaitingIdle::SnapStop()
{
    if (!IsActive())
        return;
    if (m_turnAnim != nullptr)
        m_turnAnim->SetPlaying(false);
    if (m_relaxAnim != nullptr)
    {
        // Mode_Relax leaves the speed at 0 to hold the pose; the next user of the animation would
        // otherwise find it frozen.
        m_relaxAnim->SetPlaybackSpeed(1.0f);
        m_relaxAnim->SetPaused(false);
        m_relaxAnim->SetPlaying(false);
    }
    m_mode = &ovWaitingIdle::Mode_Null;
}

mlVector3D ovWaitingIdle::PlayerPosition() const
{
    if (const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase())
        return player->GetPosition();
    return m_staticData->m_actor->GetPosition();
}

bool ovWaitingIdle::Start()
{
    ovActorBase* actor = m_staticData->m_actor;
    m_turnSpeed = m_staticData->m_turnSpeed * actor->GetGlobalSpeedScale();
    const float angle = ovScriptRoutines::AngleToWorldPosition(*actor->GetActor(), PlayerPosition());
    const float quarter = c_mlPi / 2.0f;
    // The sign gives the direction of the turn and the size its speed. With speeds of 1 and 3, a
    // turn of three quarters of pi is halfway between a quarter turn and a half turn, so the speed
    // becomes 1 + 0.5 * 2 = 2.
    const float size = std::fabs(angle);
    // Past the side the turn speeds up, reaching the record's maximum for a turn of pi.
    if (size > quarter)
        m_turnSpeed += ((size - quarter) / quarter) * (m_staticData->m_maxTurnSpeed - m_turnSpeed);
    // The tolerance, about 0.79 degrees, also keeps a zero angle out of StartTurn, which divides
    // by it.
    if (size > c_facingTolerance)
    {
        StartTurn(angle);
        m_mode = &ovWaitingIdle::Mode_Turning;
    }
    else
    {
        StartRelax();
        m_mode = &ovWaitingIdle::Mode_Relax;
    }
    return true;
}

void ovWaitingIdle::StartTurn(float angle)
{
    if (m_turnAnim == nullptr)
        return;
    m_turnAnim->SetPlaybackType(bkAnimationPlaybackType::once);
    m_turnAnim->SetWeight(1.0f);
    const float length = m_turnAnim->GetLength();
    // A turn speed of 1 means a quarter turn in the clip's natural length. For a clip of 1 second
    // that is pi/2 radians per second, so a turn of pi/4 plays the clip at speed 2 and takes half
    // a second.
    m_turnRate = length > 0.0f ? m_turnSpeed * (c_mlPi / 2.0f) / length : 0.0f;
    // The animation lasts as long as the body's turn of |a| at the rate.
    m_turnAnim->SetPlaybackSpeed(m_turnRate * length / std::fabs(angle));
    if (angle > 0.0f)
    {
        m_turnAnim->SetPlayReverse(false);
        m_turnAnim->SetTime(0.0f);
    }
    else
    {
        // One clip serves both directions: a negative angle plays it backwards from its end.
        m_turnAnim->SetPlayReverse(true);
        m_turnAnim->SetTime(length);
    }
    m_turnAnim->SetPlaying(true);
}

void ovWaitingIdle::StartRelax()
{
    if (m_relaxAnim == nullptr)
        return;
    // Pause, direction and speed are all set again because an earlier run may have left the
    // animation held or reversed.
    m_relaxAnim->SetPaused(false);
    m_relaxAnim->SetPlayReverse(false);
    m_relaxAnim->SetPlaybackSpeed(1.0f);
    m_relaxAnim->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_relaxAnim->SetTime(0.0f);
    m_relaxAnim->SetWeight(0.0f);
    m_relaxAnim->StartTween(bkAnimationTweenType::eased, 1.0f, c_relaxTweenTime);
    m_relaxAnim->SetPlaying(true);
}

void ovWaitingIdle::Mode_Turning(float dt)
{
    // The clip's end finishes the turn, not the angle reached. The rate was fixed at the start,
    // but the target follows the player's present position.
    if (m_turnAnim != nullptr && !m_turnAnim->IsFinished())
    {
        ovScriptRoutines::TurnTowardsWorldPosition2D(*m_staticData->m_actor->GetActor(), dt, m_turnRate,
                                                     PlayerPosition(), 0);
        return;
    }
    if (m_relaxAnim == nullptr)
        return;
    StartRelax();
    m_mode = &ovWaitingIdle::Mode_Relax;
}

void ovWaitingIdle::Mode_Relax(float dt)
{
    // Looks one step ahead, so the pose is caught before the animation runs out: at 0.95 of a 1
    // second clip, a step of 0.1 settles it now.
    if (!(m_relaxAnim->GetTime() + dt > m_relaxAnim->GetLength()))
        return;
    // Held as the resting pose.
    m_relaxAnim->SetTime(m_relaxAnim->GetLength());
    m_relaxAnim->SetPlaybackSpeed(0.0f);
    m_relaxAnim->SetPriority(0.0f);
    m_mode = &ovWaitingIdle::Mode_Idle;
}

void ovWaitingIdle::Mode_Idle(float)
{
    // The delay starts after the last fidget has ended, so a fidget's own length does not eat into
    // the quiet time.
    for (bkAnimationController* fidget : m_fidgetAnims)
        if (fidget != nullptr && fidget->IsPlaying())
            return;
    m_delayTimer = 0.0f;
    m_mode = &ovWaitingIdle::Mode_IdleDelay;
}

void ovWaitingIdle::Mode_IdleDelay(float dt)
{
    m_delayTimer += dt;
    if (!(m_delayTimer > m_staticData->m_fidgetDelay))
        return;
    bool any = false;
    for (bkAnimationController* fidget : m_fidgetAnims)
        any = any || fidget != nullptr;
    // Without a fidget the body rests in its relaxed pose.
    if (!any)
        return;
    shRandom* random = shRandom::GetInstance();
    bkAnimationController* chosen = nullptr;
    // A draw that lands on an empty slot is repeated. The check above keeps a set with no fidgets
    // at all out of this loop.
    while (chosen == nullptr)
        chosen = m_fidgetAnims[random != nullptr ? random->GetIntegerBelow(ovWaitingIdleStaticData::c_fidgetCount) : 0u];
    chosen->SetTime(0.0f);
    chosen->SetPlaying(true);
    // SmoothStop fades the fidgets to weight 0, so a later run must restore the weight for them to
    // show.
    chosen->SetWeight(1.0f);
    m_mode = &ovWaitingIdle::Mode_Idle;
}

void ovWaitingIdle::SmoothStop()
{
    const bool resting = m_mode == &ovWaitingIdle::Mode_Idle || m_mode == &ovWaitingIdle::Mode_IdleDelay;
    // Before the relaxed pose is reached there is nothing to play backwards, and a second call
    // during the reversed animation cuts it short.
    if (!resting || m_relaxAnim == nullptr)
    {
        SnapStop();
        return;
    }
    for (bkAnimationController* fidget : m_fidgetAnims)
        if (fidget != nullptr)
            fidget->StartTween(bkAnimationTweenType::eased, 0.0f, c_fidgetFadeTime);
    m_relaxAnim->SetPaused(false);
    m_relaxAnim->SetPlayReverse(true);
    m_relaxAnim->SetTime(m_relaxAnim->GetLength());
    // The pose was being held at speed 0, so without this the reversed animation would not move
    // and Mode_Alert would not end.
    m_relaxAnim->SetPlaybackSpeed(1.0f);
    m_relaxAnim->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_relaxAnim->SetPlaying(true);
    m_mode = &ovWaitingIdle::Mode_Alert;
}

void ovWaitingIdle::Mode_Alert(float dt)
{
    // The mirror of the test in Mode_Relax: less than one step from the start counts as arrived.
    if (!(m_relaxAnim->GetTime() < dt))
        return;
    m_relaxAnim->SetPlaying(false);
    SnapStop();
}
