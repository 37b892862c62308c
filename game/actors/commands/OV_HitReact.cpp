/*
 * Plays a creature's reaction to a hit, in a form with one animation and in a form with two
 * animations and an optional turn between them. The simple form has no state machine: whether it
 * is busy follows from its controller and its sound handle. The two-step form keeps its current
 * step as a function in m_mode, which Update calls; each waiting mode polls for the end of its
 * step and then sets the next. Both forms look up their controllers once, in the constructor, and
 * refuse a plain Start while active.
 */
#include "game/actors/commands/OV_HitReact.h"

#include "game/actors/commands/OV_CommandSound.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

#include "support/KSW_Fatal.h"

namespace
{

// The named controller of the owner's model; fatal (prefixed with the command's name) without it.
bkAnimationController* FindController(const char* command, ovActorBase* actor, const kswString& name)
{
    bkAnimationActor* animation = actor->GetActor();
    // A body without an animation actor ends in the same fatal message as a name that finds no
    // controller.
    bkAnimationController* controller = animation != nullptr ? animation->GetController(name) : nullptr;
    if (controller == nullptr)
        KSW_FATAL("%s could not find a controller\n", command);
    return controller;
}

// Once from the first frame: at its end the controller rewinds and stops.
void PlayOnce(bkAnimationController* controller, float speed)
{
    controller->SetTime(0.0f);
    controller->SetPlaybackType(bkAnimationPlaybackType::once);
    controller->SetPlaybackSpeed(speed);
    controller->SetPlaying(true);
}

void Rewind(bkAnimationController* controller)
{
    controller->SetTime(0.0f);
    controller->SetPlaying(false);
}

} // namespace

// ---- ovHitReactSimpleAnim ----

ovHitReactSimpleAnim::ovHitReactSimpleAnim(const ovHitReactSimpleAnimStaticData* data) : m_data(data)
{
    static const char* const c_name = "ovHitReactSimpleAnim::ovHitReactSimpleAnim";
    if (data == nullptr)
        KSW_FATAL("%s no static data\n", c_name);
    if (data->m_actor == nullptr)
        KSW_FATAL("%s no actorBase\n", c_name);
    // A null name is allowed and leaves m_controller null, so Start, IsActive and SnapStop test it
    // before use.
    if (data->m_animationName != nullptr)
        m_controller = FindController(c_name, data->m_actor, *data->m_animationName);
}

bool ovHitReactSimpleAnim::Start()
{
    if (IsActive())
        return false;
    if (m_controller != nullptr)
        PlayOnce(m_controller, m_data->m_playbackSpeed);
    if (m_data->m_sound != ovSoundList::None)
        m_voice = ovCommandSound::PlayOneShot(m_data->m_sound, m_data->m_actor->GetPosition());
    return true;
}

bool ovHitReactSimpleAnim::IsActive()
{
    if (m_controller != nullptr && m_controller->IsPlaying())
        return true;
    // The handle is not cleared when the sound ends by itself, so a nonzero value alone does not
    // mean busy.
    return m_voice != 0 && ovCommandSound::IsOneShotPlaying(m_voice);
}

void ovHitReactSimpleAnim::SnapStop()
{
    if (!IsActive())
        return;
    if (m_controller != nullptr)
        Rewind(m_controller);
    if (m_voice != 0)
    {
        ovCommandSound::StopOneShot(m_voice);
        m_voice = 0;
    }
}

// ---- ovHitReactVovudedoAnim ----

ovHitReactVovudedoAnim::ovHitReactVovudedoAnim(const ovHitReactVovudedoAnimStaticData* data) : m_data(data)
{
    static const char* const c_name = "ovHitReactVovudedoAnim::ovHitReactVovudedoAnim";
    if (data == nullptr)
        KSW_FATAL("%s no static data\n", c_name);
    if (data->m_actor == nullptr)
        KSW_FATAL("%s no actorBase\n", c_name);
    // Both animations are required, so the modes use m_first and m_second without null tests.
    if (data->m_firstAnimationName == nullptr || data->m_secondAnimationName == nullptr)
        KSW_FATAL("%s could not find a controller\n", c_name);
    m_first = FindController(c_name, data->m_actor, *data->m_firstAnimationName);
    m_second = FindController(c_name, data->m_actor, *data->m_secondAnimationName);
}

bool ovHitReactVovudedoAnim::Start()
{
    if (IsActive())
        return false;
    // Drops a turn left over from the previous run.
    m_turnWanted = false;
    PlayOnce(m_first, m_data->m_playbackSpeed);
    if (m_data->m_sound != ovSoundList::None)
        ovCommandSound::PlayOneShot(m_data->m_sound, m_data->m_actor->GetPosition());
    m_mode = &ovHitReactVovudedoAnim::WaitAnimOneMode;
    return true;
}

bool ovHitReactVovudedoAnim::Start(const mlVector3D& target)
{
    // Start clears m_turnWanted, so it has to run before the flag is set below.
    if (!IsActive())
        Start();
    // A later hit only changes the turn that follows the first animation.
    m_turnTarget = target;
    // The point is read once, when WaitAnimOneMode sees that the first animation has ended.
    m_turnWanted = true;
    return true;
}

void ovHitReactVovudedoAnim::StartSecond()
{
    PlayOnce(m_second, m_data->m_playbackSpeed);
    m_mode = &ovHitReactVovudedoAnim::WaitAnimTwoMode;
}

void ovHitReactVovudedoAnim::WaitAnimOneMode(float)
{
    if (m_first->IsPlaying())
        return;
    if (!m_turnWanted)
    {
        StartSecond();
        return;
    }
    ovActorBase* actor = m_data->m_actor;
    // The point is handed over before the turn starts.
    if (ovActorInterestPointInfo2Wrapper* control = actor->GetTurnOnSpotControl())
        control->SetInterest(m_turnTarget);
    actor->StartTurnOnSpot(false);
    m_mode = &ovHitReactVovudedoAnim::WaitForTurnMode;
}

void ovHitReactVovudedoAnim::WaitForTurnMode(float)
{
    if (!m_data->m_actor->IsTurnOnSpotActive())
        StartSecond();
}

void ovHitReactVovudedoAnim::WaitAnimTwoMode(float)
{
    // SnapStop returns early in NullMode, so it is called while this mode is still set. It leaves
    // both animations stopped at their first frame, ready for the next run.
    if (!m_second->IsPlaying())
        SnapStop();
}

void ovHitReactVovudedoAnim::SnapStop()
{
    if (!IsActive())
        return;
    Rewind(m_first);
    Rewind(m_second);
    m_mode = &ovHitReactVovudedoAnim::NullMode;
}
