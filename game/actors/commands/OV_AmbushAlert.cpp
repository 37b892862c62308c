/*
 * Runs two animation-driven actions as small state machines: m_mode points to the member function
 * for the current stage, and each stage hands over to the next when the controller's time, a
 * trigger or the end of the animation says so. The ambush slides its actor sideways during a
 * window of the animation, while the alert turns its owner by the angle to a point of interest.
 * Start rewinds the controller and sets the first stage, and both actions end in NullMode.
 */
#include "game/actors/commands/OV_AmbushAlert.h"

#include "game/actors/commands/OV_CommandSound.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Euler.h"

#include <cmath>

namespace
{

// Once and hold from the first frame.
void PlayAndHold(bkAnimationController* controller, float speed)
{
    controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    controller->SetPlaybackSpeed(speed);
    controller->SetPlayReverse(false);
    controller->SetTime(0.0f);
    controller->SetPlaying(true);
}

} // namespace

// ---- ovAmbushSimple ----

ovAmbushSimple::ovAmbushSimple(bkAnimationActor* actor, const ovAmbushSimpleStaticData* data)
    : ovAmbushBase(actor), m_data(data)
{
    if (actor != nullptr && data != nullptr && data->m_controllerName != nullptr)
        m_controller = actor->GetController(*data->m_controllerName);
    // m_triggers stays null unless both the data and the controller exist, so code that has found
    // it set can use m_data without a further test.
    if (m_controller == nullptr || data->m_triggerCount <= 0)
        return;
    m_triggers = new ovAnimationTimeTrigger*[data->m_triggerCount];
    for (int32_t i = 0; i < data->m_triggerCount; ++i)
        m_triggers[i] = new ovAnimationTimeTrigger(m_controller, data->m_triggerTimes[i]);
}

ovAmbushSimple::~ovAmbushSimple()
{
    if (m_triggers == nullptr)
        return;
    for (int32_t i = 0; i < m_data->m_triggerCount; ++i)
        delete m_triggers[i];
    delete[] m_triggers;
}

// The position is relative to the actor's parent; without an actor or a transform it is the zero
// vector.
mlVector3D ovAmbushSimple::SoundPosition() const
{
    const mlTransform* transform = m_actor != nullptr ? m_actor->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

bool ovAmbushSimple::Start(float speed)
{
    // Nothing to play: refused rather than left running for ever.
    if (m_controller == nullptr)
        return false;
    m_playbackSpeed = speed;
    PlayAndHold(m_controller, speed);
    // Preparing comes after PlayAndHold so that each trigger starts from the rewound time and not
    // from where an earlier run left the controller.
    for (int32_t i = 0; m_triggers != nullptr && i < m_data->m_triggerCount; ++i)
        m_triggers[i]->Prepare();
    m_mode = &ovAmbushSimple::AmbushAwaitStartTranslationTime;
    if (m_data->m_startSound != 0)
        ovCommandSound::PlayOneShot(static_cast<ovSoundList::soundIDlist>(m_data->m_startSound), SoundPosition());
    return true;
}

// Only the mode changes here, so the slide begins with the following update.
void ovAmbushSimple::AmbushAwaitStartTranslationTime(float)
{
    if (m_controller->GetTime() >= m_data->m_startTranslationTime)
        m_mode = &ovAmbushSimple::AmbushAwaitStopTranslationTime;
}

// With m_sidewaysSpeed 100 and a window of 0.5 s of animation, playback speed 1 moves 100 * 1 *
// 0.5 = 50 units; speed 2 crosses the window in 0.25 s and moves 100 * 2 * 0.25 = 50.
void ovAmbushSimple::AmbushAwaitStopTranslationTime(float dt)
{
    if (m_controller->GetTime() >= m_data->m_stopTranslationTime)
    {
        m_mode = &ovAmbushSimple::AmbushAwaitFinishedMode;
        return;
    }
    // Per second of play: the same ground at any playback speed.
    ovScriptRoutines::AddLocalOffsetToPosition(
        *m_actor, mlVector3D(0.0f, m_data->m_sidewaysSpeed * m_playbackSpeed * dt, 0.0f));
}

void ovAmbushSimple::AmbushAwaitFinishedMode(float)
{
    if (m_controller->IsFinished())
        m_mode = &ovAmbushSimple::NullMode;
}

void ovAmbushSimple::Update(float dt)
{
    (this->*m_mode)(dt);
    // The mode function has already run, so this test sees the stage it left behind.
    if (!IsActive() || m_controller == nullptr || m_data->m_triggerSound == 0 || m_triggers == nullptr)
        return;
    for (int32_t i = 0; i < m_data->m_triggerCount; ++i)
    {
        m_triggers[i]->Update();
        if (m_triggers[i]->IsTriggered())
            ovCommandSound::PlayOneShot(static_cast<ovSoundList::soundIDlist>(m_data->m_triggerSound),
                                        SoundPosition());
    }
}

// The controller stops at its current time; the rewind is left to the next Start.
void ovAmbushSimple::SnapStop()
{
    if (m_controller != nullptr)
        m_controller->SetPlaying(false);
    m_mode = &ovAmbushSimple::NullMode;
}

// ---- ovAlertSimple ----

ovAlertSimple::ovAlertSimple(ovAlertSimpleStaticData* data) : m_data(data)
{
    static const char* const c_name = "ovAlertSimple::ovAlertSimple";
    if (data == nullptr)
        KSW_FATAL("%s no static data\n", c_name);
    ovActorBase* owner = data->m_actor;
    if (owner == nullptr)
        KSW_FATAL("%s no actorBase\n", c_name);
    bkAnimationActor* animation = owner->GetActor();
    if (animation != nullptr && data->m_controllerName != nullptr)
        m_controller = animation->GetController(*data->m_controllerName);
    if (m_controller == nullptr)
        KSW_FATAL("%s could not find a controller\n", c_name);
    // The limited times are written back into the caller's data, so the duration, the triggers and
    // WaitForStopRotation all start from the same figures.
    if (data->m_startRotationTime < 0.0f)
        data->m_startRotationTime = 0.0f;
    // Keeps the stop at least one game step before the end: with length 2.0 and a step of 0.05, a
    // stop time of 2.0 becomes 1.95.
    const float latest = m_controller->GetLength() - ovGame::GetStepTime();
    if (data->m_stopRotationTime > latest)
        data->m_stopRotationTime = latest;
    m_rotationDuration = data->m_stopRotationTime - data->m_startRotationTime;
    m_startRotation = ovAnimationTimeTrigger(m_controller, data->m_startRotationTime);
    m_stopRotation = ovAnimationTimeTrigger(m_controller, data->m_stopRotationTime);
    m_interest.SetOriginNode(owner->GetNode());
    m_alertControl = new ovActorInterestPointInfo2Wrapper(&m_interest);
}

ovAlertSimple::~ovAlertSimple()
{
    // The wrapper was given the address of m_interest; deleting it here means it goes before that
    // member is destroyed.
    delete m_alertControl;
}

bool ovAlertSimple::Start()
{
    // Refusing a second start keeps the heading and turn of a running alert intact.
    if (IsActive())
        return false;
    ovActorBase* owner = m_data->m_actor;
    PlayAndHold(m_controller, 1.5f * owner->GetGlobalSpeedScale());
    if (m_data->m_sound != 0)
        ovCommandSound::PlayOneShot(static_cast<ovSoundList::soundIDlist>(m_data->m_sound), owner->GetPosition());
    m_startRotation.Prepare();
    m_stopRotation.Prepare();
    m_mode = &ovAlertSimple::WaitForStartRotation;
    return true;
}

void ovAlertSimple::WaitForStartRotation(float)
{
    m_startRotation.Update();
    if (!m_startRotation.IsTriggered())
        return;
    // Heading and turn are captured once, so the interpolation has fixed ends and does not follow
    // a point that moves during the turn.
    m_startHeading = mlEulerAnglesFromQuaternion(m_data->m_actor->GetOrientation()).z;
    m_interest.Update();
    m_relativeTurn = m_interest.GetInterestAngleRelative()->z;
    m_mode = &ovAlertSimple::WaitForStopRotation;
}

void ovAlertSimple::WaitForStopRotation(float)
{
    // A stretch of no length turns at once.
    float f = 1.0f;
    // Turning from 0.5 to 1.5, a controller time of 1.0 gives f = 0.5; a start heading of 30 and a
    // turn of 90 then give 30 + 90 * 0.5 = 75 degrees.
    if (m_rotationDuration > 0.0f)
        f = std::fmin((m_controller->GetTime() - m_data->m_startRotationTime) / m_rotationDuration, 1.0f);
    float heading = m_startHeading + m_relativeTurn * f;
    ovScriptRoutines::ClampDegrees(heading);
    ovActorBase* owner = m_data->m_actor;
    const bkAnimationActor* animation = owner->GetActor();
    const mlTransform* transform = animation != nullptr ? animation->GetLocalToParentTransform() : nullptr;
    // Only the heading is replaced: x and y come from the actor's current transform, or are zero
    // without one.
    const mlEulerAngles angles =
        transform != nullptr ? mlEulerAnglesFromQuaternion(transform->GetRotation()) : mlEulerAnglesZero;
    if (spSceneNode* node = owner->GetNode())
        node->SetOrientation(mlQuaternionFromEulerAngles(mlEulerAngles(angles.x, angles.y, heading)));
    // Checked after the orientation is written, so the update that ends the turn still applies its
    // heading. This trigger has not been updated since Prepare when the stage begins, so a stop
    // time passed while waiting for the start is caught on the first call.
    m_stopRotation.Update();
    if (m_stopRotation.IsTriggered())
        m_mode = &ovAlertSimple::WaitForEndOfAnimation;
}

void ovAlertSimple::WaitForEndOfAnimation(float)
{
    if (m_controller->IsPlaying() && m_controller->IsFinished())
        SnapStop();
}

// Also the normal end of an alert, through WaitForEndOfAnimation. It rewinds to the first frame,
// and needs no null test because the constructor treats a missing controller as fatal.
void ovAlertSimple::SnapStop()
{
    m_controller->SetTime(0.0f);
    m_controller->SetPlaying(false);
    m_mode = &ovAlertSimple::NullMode;
}
