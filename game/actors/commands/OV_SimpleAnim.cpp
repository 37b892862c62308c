/*
 * Starts, watches and ends a single animation controller for each command. The one-off action, the
 * drop and the jump insist on a controller and read their active state straight from it, so they
 * end without help from Update. Standing up and squatting tolerate a missing controller and track
 * their progress in a mode pointer; they become inactive only when Update runs the mode and sees
 * the animation finished, or when they are snapped. Squatting plays a stand-up animation in
 * reverse and leaves it paused at time 0 until Stop plays it forwards.
 */
#include "game/actors/commands/OV_SimpleAnim.h"

#include "game/actors/commands/OV_CommandSound.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

#include "support/KSW_Fatal.h"

namespace
{

// The owner's controller of the name; fatal (prefixed with the command) without record, owner or
// controller.
bkAnimationController* FindController(const char* command, const void* data, ovActorBase* actor,
                                      const kswString* name, const char* noActor, const char* noController)
{
    // The record is tested first because constructors pass a null owner and name when it is null;
    // otherwise the message would blame the owner.
    if (data == nullptr)
        KSW_FATAL("%s no static data\n", command);
    if (actor == nullptr)
        KSW_FATAL("%s %s\n", command, noActor);
    bkAnimationActor* animation = actor->GetActor();
    // An owner without a body and a null name both end in the same fatal message as an unknown
    // controller name.
    bkAnimationController* controller =
        animation != nullptr && name != nullptr ? animation->GetController(*name) : nullptr;
    if (controller == nullptr)
        KSW_FATAL("%s %s\n", command, noController);
    return controller;
}

bkAnimationController* FindOptional(bkAnimationActor* actor, const kswString* name)
{
    return actor != nullptr && name != nullptr ? actor->GetController(*name) : nullptr;
}

// Sets every playback property before playing, because a controller keeps what its last use left
// behind, such as reverse play or a pause.
void PlayOnce(bkAnimationController* controller, float speed)
{
    controller->SetTime(0.0f);
    controller->SetPlaybackType(bkAnimationPlaybackType::once);
    controller->SetPlayReverse(false);
    controller->SetPaused(false);
    controller->SetPlaybackSpeed(speed);
    controller->SetPlaying(true);
}

void Rewind(bkAnimationController* controller)
{
    // A controller that is not playing is left alone, so its time stays where it was.
    if (!controller->IsPlaying())
        return;
    controller->SetTime(0.0f);
    controller->SetPlaying(false);
}

// Gives the zero vector when there is no node or the node has no transform, so a sound can still
// be given a position.
mlVector3D NodeTranslation(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

ovSoundList::soundIDlist Sound(int32_t id)
{
    return static_cast<ovSoundList::soundIDlist>(id);
}

} // namespace

// ---- ovSimpleAnim ----

ovSimpleAnim::ovSimpleAnim(const ovSimpleAnimStaticData* data)
    : m_data(data),
      m_controller(FindController("ovSimpleAnim::ovSimpleAnim", data, data != nullptr ? data->m_actor : nullptr,
                                  data != nullptr ? data->m_controllerName : nullptr, "no actorBase",
                                  "could not find a controller"))
{
}

bool ovSimpleAnim::Start()
{
    // Refusing here keeps a repeated call from restarting the animation halfway or playing the
    // sound twice.
    if (IsActive())
        return false;
    // The speed scale is read once per start; a later change of it takes effect at the next start.
    PlayOnce(m_controller, m_data->m_actor->GetGlobalSpeedScale());
    ovCommandSound::PlayOneShot(Sound(m_data->m_sound), m_data->m_actor->GetPosition());
    return true;
}

bool ovSimpleAnim::IsActive()
{
    return m_controller->IsPlaying();
}

void ovSimpleAnim::SnapStop()
{
    Rewind(m_controller);
}

// ---- ovRottermiteDrop ----

ovRottermiteDrop::ovRottermiteDrop(const ovRottermiteDropStaticData* data)
    : m_data(data),
      m_controller(FindController("ovRottermiteDrop::ovRottermiteDrop", data,
                                  data != nullptr ? data->m_actor : nullptr,
                                  data != nullptr ? &data->m_controllerName : nullptr, "no actorBase",
                                  "could not find a controller"))
{
}

bool ovRottermiteDrop::Start()
{
    if (IsActive())
        return false;
    // The controller's own speed is passed back in, so the drop runs at whatever speed was set on
    // it earlier.
    PlayOnce(m_controller, m_controller->GetPlaybackSpeed());
    return true;
}

bool ovRottermiteDrop::IsActive()
{
    return m_controller->IsPlaying();
}

void ovRottermiteDrop::SnapStop()
{
    Rewind(m_controller);
}

// ---- ovJumpSimple ----

ovJumpSimple::ovJumpSimple(const ovJumpSimpleStaticData* data)
    : m_data(data),
      m_controller(FindController("ovJumpSimple::ovJumpSimple", data, data != nullptr ? data->m_actor : nullptr,
                                  data != nullptr ? &data->m_controllerName : nullptr, "no actor",
                                  "could not find animation"))
{
}

bool ovJumpSimple::Start(float speed)
{
    if (IsActive())
        return false;
    // Update needs the same speed as the playback, so that the body travels faster when the jump
    // plays faster.
    m_speed = speed;
    PlayOnce(m_controller, speed);
    ovCommandSound::PlayOneShot(Sound(m_data->m_sound), m_data->m_actor->GetPosition());
    return true;
}

void ovJumpSimple::Update(float dt)
{
    if (!IsActive())
        return;
    // With a forward speed of 4, a playback speed of 1.5 and a dt of 0.1, the body moves 0.6 along
    // its own X axis.
    if (bkAnimationActor* body = m_data->m_actor->GetActor())
        ovScriptRoutines::AddLocalOffsetToPosition(*body,
                                                   mlVector3D(m_data->m_forwardSpeed * m_speed * dt, 0.0f, 0.0f));
}

bool ovJumpSimple::IsActive()
{
    return m_controller->IsPlaying();
}

void ovJumpSimple::SnapStop()
{
    Rewind(m_controller);
}

mlVector3D ovJumpSimple::GetLandingDisplacementLocal(float speed) const
{
    return mlVector3D(speed * m_data->m_forwardSpeed * m_controller->GetLength(), 0.0f, 0.0f);
}

// ---- ovStandupSimple ----

ovStandupSimple::ovStandupSimple(bkAnimationActor* actor, const ovStandupSimpleStaticData* data)
    : ovStandupBase(actor), m_data(data), m_controller(FindOptional(actor, data->m_controllerName))
{
}

// Unlike the one-off commands, this does not refuse while active: a second call begins the
// stand-up again from time 0 and repeats the sound.
bool ovStandupSimple::Start(float speed)
{
    if (m_controller == nullptr)
        return false;
    // The end is detected through IsFinished while the last pose is held, not through IsPlaying as
    // for the commands that play once.
    m_controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_controller->SetPlaybackSpeed(speed);
    m_controller->SetPlayReverse(false);
    m_controller->SetPaused(false);
    m_controller->SetTime(0.0f);
    m_controller->SetPlaying(true);
    m_mode = &ovStandupSimple::WaitUntilStandingMode;
    ovCommandSound::PlayOneShot(Sound(m_data->m_sound), NodeTranslation(m_actor));
    return true;
}

void ovStandupSimple::WaitUntilStandingMode(float)
{
    // SnapStop both stops the controller and restores NullMode, which is what makes IsActive
    // false.
    if (m_controller->IsFinished())
        SnapStop();
}

void ovStandupSimple::SnapStop()
{
    // SnapStop may be called on a command that has no controller; the waiting mode needs no such
    // test because Start refuses first.
    if (m_controller != nullptr)
        m_controller->SetPlaying(false);
    m_mode = &ovStandupSimple::NullMode;
}

// ---- ovSquatSimple ----

ovSquatSimple::ovSquatSimple(bkAnimationActor* actor, const ovSquatSimpleStaticData* data)
    : ovSquatBase(actor), m_data(data), m_controller(FindOptional(actor, data->m_controllerName))
{
}

bool ovSquatSimple::Start(float speed)
{
    if (m_controller == nullptr)
        return false;
    m_controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_controller->SetPlaybackSpeed(speed);
    m_controller->SetPlayReverse(true);
    m_controller->SetPaused(false);
    // Reverse play has to begin at the end: a stand-up of 2 seconds runs from 2 down to 0, the
    // crouch.
    m_controller->SetTime(m_controller->GetLength());
    m_controller->SetPlaying(true);
    ovCommandSound::PlayOneShot(Sound(m_data->m_sound), NodeTranslation(m_actor));
    m_mode = &ovSquatSimple::WaitUntilSquattingMode;
    return true;
}

void ovSquatSimple::WaitUntilSquattingMode(float)
{
    // Ends in SnapToSquat rather than SnapStop, which would stop the controller instead of holding
    // the crouch.
    if (m_controller->IsFinished())
        SnapToSquat();
}

void ovSquatSimple::SnapToSquat()
{
    if (m_controller != nullptr)
    {
        // Time 0 is the crouched end of the stand-up. The controller stays playing but paused, so
        // it is still in use although the command now reports inactive.
        m_controller->SetTime(0.0f);
        m_controller->SetPlaying(true);
        m_controller->SetPaused(true);
    }
    m_mode = &ovSquatSimple::NullMode;
}

void ovSquatSimple::Stop()
{
    if (m_controller == nullptr)
        return;
    // The held crouch is paused: standing up must run the animation again.
    m_controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_controller->SetPlayReverse(false);
    m_controller->SetPaused(false);
    m_controller->SetPlaying(true);
    m_mode = &ovSquatSimple::WaitUntilStandingMode;
}

void ovSquatSimple::WaitUntilStandingMode(float)
{
    if (m_controller->IsFinished())
        SnapStop();
}

// Also releases a held crouch at once, without playing the way up.
void ovSquatSimple::SnapStop()
{
    if (m_controller != nullptr)
        m_controller->SetPlaying(false);
    m_mode = &ovSquatSimple::NullMode;
}
