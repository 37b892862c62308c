/*
 * Runs four kinds of death as small state machines. Start plays the sound, tries to begin a burst
 * and sets a mode pointer; Update then calls the method it points to, until it is back at
 * NullMode, which IsActive reads as the end. The animated deaths wait for the slide to start,
 * slide, then wait for the animation and the burst to finish. Triggers switch modes by animation
 * time, while the slide distance comes from dt. The turning death runs a second pointer for its
 * turn, and the death without animation waits on its burst alone.
 */
#include "game/actors/commands/OV_DeathSimpleAnim.h"

#include "game/actors/commands/OV_CommandSound.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{


// The actor's death controller; fatal (prefixed with the command's name) without record, actor or
// controller.
bkAnimationController* FindDeathController(const char* command, const void* data, ovActorBase* actor,
                                           const kswString* name)
{
    // The record is tested first because the constructors pass a null actor and name along with a
    // null record. They call this from their initialiser lists and then use m_data unchecked, so
    // they rely on KSW_FATAL not returning.
    if (data == nullptr)
        KSW_FATAL("%s no static data\n", command);
    if (actor == nullptr)
        KSW_FATAL("%s no actorBase\n", command);
    bkAnimationActor* animation = actor->GetActor();
    // A missing animation actor, a null name and an unknown name all end in the same fatal message
    // below.
    bkAnimationController* controller =
        animation != nullptr && name != nullptr ? animation->GetController(*name) : nullptr;
    if (controller == nullptr)
        KSW_FATAL("%s could not find a controller\n", command);
    return controller;
}

// The last time a trigger may stand at: one simulation step before the animation's end.
float LatestTime(const bkAnimationController* controller)
{
    // With an animation of 2 s and a step of 0.05 s the latest time is 1.95 s.
    return controller->GetLength() - ovGame::GetStepTime();
}

// Works on the record's own field through the reference, so the raised value stays in the record
// for later readers such as the turn's interpolation.
void ClampStart(float& time)
{
    if (time < 0.0f)
        time = 0.0f;
}

// Lowers the caller's field in place. It sets no lower bound, so an animation shorter than one
// step gives a negative time.
void ClampEnd(float& time, const bkAnimationController* controller)
{
    float latest = LatestTime(controller);
    if (time > latest)
        time = latest;
}

// Once and hold from the first frame.
void PlayDeathAnimation(bkAnimationController* controller)
{
    // The rewind matters for a second death: a finished one can leave the controller holding its
    // last frame.
    controller->SetTime(0.0f);
    controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    controller->SetPlaying(true);
}

void PlayDeathSound(ovSoundList::soundIDlist sound, const mlVector3D& position)
{
    ovCommandSound::PlayOneShot(sound, position);
}

// A free pooled burst begun on the body; null for type 28 or when none is free.
ovAlienExplosionSequence* BeginBurst(ovActorBase* actor, ovAlienExplosionType type,
                                     ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject,
                                     ovCharacterGibSetType gibSet,
                                     ovCharacterSurfacePropertiesAnimation* surface, const spColor& color)
{
    // A null result is a normal outcome: DeathOver and the death without animation both take it as
    // a burst already done.
    if (type == ovAlienExplosionType_None)
        return nullptr;
    // With the pool used up the death still runs, just without gore.
    ovAlienExplosionSequence* burst = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>();
    if (burst != nullptr)
        burst->Begin(type, actor->GetActor(), mlTransformIdentity, surfaceObject, gibSet, surface, color);
    return burst;
}

// The translation is relative to the parent node. A null node or a node without a transform gives
// the zero vector.
mlVector3D LocalTranslation(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

// One step of the slide along the direction, then back onto the ground.
void Slide(ovActorBase* actor, const mlVector3D& direction, float speed, float dt)
{
    spSceneNode* node = actor->GetNode();
    if (node == nullptr)
        return;
    // The step is speed times dt: 3 units per second over 0.02 s moves the body 0.06 units. The
    // height is corrected afterwards, since the direction may lead off the ground.
    node->SetPosition(LocalTranslation(node) + direction * (speed * dt));
    if (ovSceneNodeHeightMapHelper* helper = actor->GetHeightMapHelper())
        helper->NormaliseToGround();
}

// The animation has played to its end and the burst, if any, has done its work (then released).
bool DeathOver(const bkAnimationController* controller, ovAlienExplosionSequence* burst)
{
    // The controller has to count as playing while it holds its last frame. For one that was
    // stopped this stays false, and the death does not end here.
    if (!controller->IsPlaying() || !controller->IsFinished())
        return false;
    // Release is first asked once the animation is over, then again each step until it returns
    // true. The caller must then drop its pointer, because the burst is no longer its own.
    return burst == nullptr || burst->Release(false);
}

// Advances the trigger before reading it, so call it once per step for each trigger, and only in
// the modes that wait for it.
bool TriggerFired(ovAnimationTimeTrigger& trigger)
{
    trigger.Update();
    return trigger.IsTriggered();
}

} // namespace

// ---- ovDeathSimpleAnim ----

ovDeathSimpleAnim::ovDeathSimpleAnim(ovDeathSimpleAnimStaticData* data)
    : m_data(data), m_controller(FindDeathController("ovDeathSimpleAnim::ovDeathSimpleAnim", data,
                                                     data != nullptr ? data->m_actor : nullptr,
                                                     data != nullptr ? data->m_animationName : nullptr))
{
    // The clamps come before the triggers are built, because the triggers take their times from
    // the record.
    ClampStart(m_data->m_startSlideTime);
    ClampEnd(m_data->m_stopSlideTime, m_controller);
    m_startSlide = ovAnimationTimeTrigger(m_controller, m_data->m_startSlideTime);
    m_stopSlide = ovAnimationTimeTrigger(m_controller, m_data->m_stopSlideTime);
}

// The triggers are prepared again on each start, so one command object can serve several deaths.
// The burst begins here, together with the animation, and not at its end.
bool ovDeathSimpleAnim::Start()
{
    if (IsActive())
        return false;
    PlayDeathAnimation(m_controller);
    PlayDeathSound(m_data->m_sound, m_data->m_actor->GetPosition());
    m_startSlide.Prepare();
    m_stopSlide.Prepare();
    m_mode = &ovDeathSimpleAnim::WaitForStartTranslation;
    m_burst = BeginBurst(m_data->m_actor, m_data->m_explosionType, m_data->m_surfaceObject,
                         m_data->m_gibSetType, m_data->m_surfaceAnimation, m_data->m_color);
    return true;
}

void ovDeathSimpleAnim::WaitForStartTranslation(float)
{
    // The step in which the trigger fires only changes the mode; the body first moves in the next
    // Update.
    if (TriggerFired(m_startSlide))
        m_mode = &ovDeathSimpleAnim::WaitForStopTranslation;
}

void ovDeathSimpleAnim::WaitForStopTranslation(float dt)
{
    // Tested before the slide, so the body does not move in the step in which the stop time is
    // reached.
    if (TriggerFired(m_stopSlide))
    {
        m_mode = &ovDeathSimpleAnim::WaitForEndOfAnimation;
        return;
    }
    Slide(m_data->m_actor, GetNormalisedReactionDirection(), m_data->m_slideSpeed, dt);
}

void ovDeathSimpleAnim::WaitForEndOfAnimation(float)
{
    if (!DeathOver(m_controller, m_burst))
        return;
    // Leaves the animation holding its last frame, so the body stays in its final pose; only the
    // mode shows that the death is over.
    m_mode = &ovDeathSimpleAnim::NullMode;
    m_burst = nullptr;
}

void ovDeathSimpleAnim::SnapStop()
{
    m_controller->SetTime(0.0f);
    m_controller->SetPlaying(false);
    m_mode = &ovDeathSimpleAnim::NullMode;
}

// ---- ovDeathRuvazuvaStyle ----

ovDeathRuvazuvaStyle::ovDeathRuvazuvaStyle(ovDeathRuvazuvaStyleStaticData* data)
    : m_data(data), m_controller(FindDeathController("ovDeathRuvazuvaStyle::ovDeathRuvazuvaStyle", data,
                                                     data != nullptr ? data->m_actor : nullptr,
                                                     data != nullptr ? &data->m_animationName : nullptr))
{
    // Just the upper limit is applied to the sound's time, whereas the slide's start gets the
    // lower one.
    ClampEnd(m_data->m_timedSoundTime, m_controller);
    ClampStart(m_data->m_startSlideTime);
    ClampEnd(m_data->m_stopSlideTime, m_controller);
    m_startSlide = ovAnimationTimeTrigger(m_controller, m_data->m_startSlideTime);
    m_stopSlide = ovAnimationTimeTrigger(m_controller, m_data->m_stopSlideTime);
    m_timedSound = ovAnimationTimeTrigger(m_controller, m_data->m_timedSoundTime);
}

bool ovDeathRuvazuvaStyle::Start()
{
    if (IsActive())
        return false;
    PlayDeathAnimation(m_controller);
    PlayDeathSound(m_data->m_startSound, m_data->m_actor->GetPosition());
    m_startSlide.Prepare();
    m_stopSlide.Prepare();
    m_timedSound.Prepare();
    m_mode = &ovDeathRuvazuvaStyle::WaitForStartTranslation;
    m_burst = BeginBurst(m_data->m_actor, m_data->m_explosionType, m_data->m_surfaceObject,
                         m_data->m_gibSetType, m_data->m_surfaceAnimation, m_data->m_color);
    return true;
}

// Each of the three active modes calls this first, so the sound can come before, during or after
// the slide. Nothing here remembers that it was played: playing once rests on the trigger.
void ovDeathRuvazuvaStyle::UpdateTimedSound()
{
    // The trigger stands first in the condition so that it is advanced even when no sound is set.
    if (TriggerFired(m_timedSound) && m_data->m_timedSound != ovSoundList::None)
        PlayDeathSound(m_data->m_timedSound, LocalTranslation(m_data->m_actor->GetActor()));
}

void ovDeathRuvazuvaStyle::WaitForStartTranslation(float)
{
    UpdateTimedSound();
    if (TriggerFired(m_startSlide))
        m_mode = &ovDeathRuvazuvaStyle::WaitForStopTranslation;
}

void ovDeathRuvazuvaStyle::WaitForStopTranslation(float dt)
{
    UpdateTimedSound();
    if (TriggerFired(m_stopSlide))
    {
        m_mode = &ovDeathRuvazuvaStyle::WaitForEndOfAnimation;
        return;
    }
    Slide(m_data->m_actor, GetNormalisedReactionDirection(), m_data->m_slideSpeed, dt);
}

void ovDeathRuvazuvaStyle::WaitForEndOfAnimation(float)
{
    UpdateTimedSound();
    if (!DeathOver(m_controller, m_burst))
        return;
    // SnapStop does not touch m_burst, so the released burst has to be dropped here. SnapStop then
    // rewinds the animation and sets NullMode, which ends the death.
    m_burst = nullptr;
    SnapStop();
}

void ovDeathRuvazuvaStyle::SnapStop()
{
    m_controller->SetTime(0.0f);
    m_controller->SetPlaying(false);
    m_mode = &ovDeathRuvazuvaStyle::NullMode;
}

// ---- ovDeathRotateToFaceReactionDirection ----

ovDeathRotateToFaceReactionDirection::ovDeathRotateToFaceReactionDirection(
    ovDeathRotateToFaceReactionDirectionStaticData* data)
    : m_data(data),
      m_controller(FindDeathController(
          "ovDeathRotateToFaceReactionDirection::ovDeathRotateToFaceReactionDirection", data,
          data != nullptr ? data->m_actor : nullptr, data != nullptr ? data->m_animationName : nullptr))
{
    ClampStart(m_data->m_startSlideTime);
    ClampEnd(m_data->m_stopSlideTime, m_controller);
    ClampStart(m_data->m_startTurnTime);
    ClampEnd(m_data->m_stopTurnTime, m_controller);
    m_startSlide = ovAnimationTimeTrigger(m_controller, m_data->m_startSlideTime);
    m_stopSlide = ovAnimationTimeTrigger(m_controller, m_data->m_stopSlideTime);
    m_startTurn = ovAnimationTimeTrigger(m_controller, m_data->m_startTurnTime);
    m_stopTurn = ovAnimationTimeTrigger(m_controller, m_data->m_stopTurnTime);
    // Taken from the clamped times: a turn from 0.5 s to 3 s, with the stop lowered to 1.95 s,
    // lasts 1.45 s. The result can be zero or negative, which WaitForStopRotation handles.
    m_turnDuration = m_data->m_stopTurnTime - m_data->m_startTurnTime;
}

bool ovDeathRotateToFaceReactionDirection::Start()
{
    if (IsActive())
        return false;
    PlayDeathAnimation(m_controller);
    ovActorBase* actor = m_data->m_actor;
    PlayDeathSound(m_data->m_sound, actor->GetPosition());
    m_startSlide.Prepare();
    m_stopSlide.Prepare();
    m_startTurn.Prepare();
    m_stopTurn.Prepare();

    // Face back along the direction the hit pushed: the short way round.
    const mlVector3D& direction = GetNormalisedReactionDirection();
    // Adding pi reverses the push: a body pushed along +X has angle 0 and gets the target pi,
    // facing -X. Angles here are in radians.
    float target = std::atan2(direction.y, direction.x) + c_mlPi;
    ovScriptRoutines::ClampDegrees(target);
    // The yaw is stored once as the base of the whole turn; later steps interpolate from it.
    m_startYaw = mlEulerAnglesFromQuaternion(actor->GetOrientation()).z;
    // The plain difference can exceed half a turn: from -3/4 pi to 3/4 pi it is 3/2 pi, though
    // -1/2 pi reaches the same heading. Hence the second clamp.
    m_yawChange = target - m_startYaw;
    ovScriptRoutines::ClampDegrees(m_yawChange);

    m_slideMode = &ovDeathRotateToFaceReactionDirection::WaitForStartTranslation;
    m_turnMode = &ovDeathRotateToFaceReactionDirection::WaitForStartRotation;
    m_burst = BeginBurst(actor, m_data->m_explosionType, m_data->m_surfaceObject, m_data->m_gibSetType,
                         m_data->m_surfaceAnimation, m_data->m_color);
    // Done before the first slide step, which calls NormaliseToGround on the same helper.
    if (ovSceneNodeHeightMapHelper* helper = actor->GetHeightMapHelper())
        helper->Calibrate();
    return true;
}

// The slide goes first. When it ends the death it also clears the turn mode, so the second call in
// that same step does nothing.
void ovDeathRotateToFaceReactionDirection::Update(float dt)
{
    (this->*m_slideMode)(dt);
    (this->*m_turnMode)(dt);
}

void ovDeathRotateToFaceReactionDirection::WaitForStartTranslation(float)
{
    if (TriggerFired(m_startSlide))
        m_slideMode = &ovDeathRotateToFaceReactionDirection::WaitForStopTranslation;
}

void ovDeathRotateToFaceReactionDirection::WaitForStopTranslation(float dt)
{
    // The body also moves in the step in which the slide ends.
    Slide(m_data->m_actor, GetNormalisedReactionDirection(), m_data->m_slideSpeed, dt);
    if (TriggerFired(m_stopSlide))
        m_slideMode = &ovDeathRotateToFaceReactionDirection::WaitForEndOfAnimation;
}

void ovDeathRotateToFaceReactionDirection::WaitForEndOfAnimation(float)
{
    if (!DeathOver(m_controller, m_burst))
        return;
    m_slideMode = &ovDeathRotateToFaceReactionDirection::NullMode;
    // IsActive looks at the slide mode alone, so a turn still under way must be ended together
    // with it.
    m_turnMode = &ovDeathRotateToFaceReactionDirection::NullMode;
    m_burst = nullptr;
}

void ovDeathRotateToFaceReactionDirection::WaitForStartRotation(float)
{
    if (TriggerFired(m_startTurn))
        m_turnMode = &ovDeathRotateToFaceReactionDirection::WaitForStopRotation;
}

void ovDeathRotateToFaceReactionDirection::WaitForStopRotation(float)
{
    // A turn of no length is done at once.
    float t = 1.0f;
    // Progress follows the animation's time, not dt: with a start at 0.5 s and a duration of 1 s,
    // time 0.75 s gives t = 0.25. The cap at 1 keeps a late step from turning past the target.
    if (m_turnDuration > 0.0f)
        t = std::fmin((m_controller->GetTime() - m_data->m_startTurnTime) / m_turnDuration, 1.0f);
    // Computed afresh from the stored start yaw, so rounding errors do not add up over the steps.
    float yaw = m_startYaw + m_yawChange * t;
    ovScriptRoutines::ClampDegrees(yaw);
    if (spSceneNode* node = m_data->m_actor->GetNode())
    {
        // Read from the node each step so that its current X and Y angles are kept and only the
        // yaw is replaced.
        mlEulerAngles angles = mlEulerAnglesFromQuaternion(node->GetOrientation());
        node->SetOrientation(mlQuaternionFromEulerAngles(mlEulerAngles(angles.x, angles.y, yaw)));
    }
    // Tested after the orientation is set, so the step that ends the turn still applies its yaw.
    if (TriggerFired(m_stopTurn))
        m_turnMode = &ovDeathRotateToFaceReactionDirection::NullMode;
}

void ovDeathRotateToFaceReactionDirection::SnapStop()
{
    m_controller->SetTime(0.0f);
    m_controller->SetPlaying(false);
    m_slideMode = &ovDeathRotateToFaceReactionDirection::NullMode;
    m_turnMode = &ovDeathRotateToFaceReactionDirection::NullMode;
}

// ---- ovDeathNoAnim ----

bool ovDeathNoAnim::Start()
{
    if (IsActive())
        return false;
    PlayDeathSound(m_data->m_sound, m_data->m_actor->GetPosition());
    m_burst = BeginBurst(m_data->m_actor, m_data->m_explosionType, m_data->m_surfaceObject,
                         m_data->m_gibSetType, m_data->m_surfaceAnimation, m_data->m_color);
    // Set even when no burst was begun; the death is then active until the first Update, which
    // ends it.
    m_mode = &ovDeathNoAnim::WaitForEndOfSequence;
    return true;
}

void ovDeathNoAnim::WaitForEndOfSequence(float)
{
    // Asks the burst each step whether it can be released; a null burst skips the wait.
    if (m_burst != nullptr && !m_burst->Release(false))
        return;
    m_burst = nullptr;
    m_mode = &ovDeathNoAnim::NullMode;
}

void ovDeathNoAnim::SnapStop()
{
    if (m_burst != nullptr)
    {
        // Passing true ends the burst without waiting, so the result is not checked. The pointer
        // is cleared at once, and a second call finds nothing to release.
        m_burst->Release(true);
        m_burst = nullptr;
    }
    m_mode = &ovDeathNoAnim::NullMode;
}
