/*
 * Drives two attacks from a state number that Update switches on. The salvo's Start only marks the
 * beginning; Update then plays the clips in turn, and each gun cycles through ready, release and
 * finish while m_shotsLeft counts its shots down. The swing is the reverse: its Start does all the
 * work and Update only waits for the clip to end. Both look their animations up once in the
 * constructor and keep the pointers.
 */
#include "game/actors/commands/OV_AttackSalvoSwing.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/sound/OV_SoundList.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/KSW_Fatal.h"

namespace
{

// The named animation of the actor's model; fatal, naming animation and model, when it has none.
bkAnimationController* FindClip(ovActorBase* actor, const kswString& name, const char* command)
{
    // An actor without a model ends in the same fatal message as a missing animation, with an
    // empty model name.
    bkAnimationActor* model = actor->GetActor();
    bkAnimationController* controller = model != nullptr ? model->GetController(name) : nullptr;
    if (controller == nullptr)
    {
        const char* prototype =
            model != nullptr && model->GetPrototype() != nullptr ? model->GetPrototype()->GetName() : "";
        KSW_FATAL("%s no animation %s in %s\n", command, name.c_str(), prototype);
    }
    return controller;
}

} // namespace

ovAttackRuvazuvaOne::ovAttackRuvazuvaOne(const ovAttackRuvazuvaOneStaticData* staticData) : m_staticData(staticData)
{
    static constexpr const char* c_command = "ovAttackRuvazuvaOne::ovAttackRuvazuvaOne";
    if (staticData == nullptr)
        KSW_FATAL("%s no static data\n", c_command);
    if (staticData->m_actor == nullptr)
        KSW_FATAL("%s no actor\n", c_command);
    // All four clips are found before a trigger is made, since each trigger is built on its
    // controller.
    m_windUp = FindClip(staticData->m_actor, staticData->m_windUpAnimName, c_command);
    m_firstGun = FindClip(staticData->m_actor, staticData->m_firstGunAnimName, c_command);
    m_secondGun = FindClip(staticData->m_actor, staticData->m_secondGunAnimName, c_command);
    m_closing = FindClip(staticData->m_actor, staticData->m_closingAnimName, c_command);
    m_firstGunTrigger = new ovAnimationTimeTrigger(m_firstGun, staticData->m_firstGunReleaseTime);
    m_secondGunTrigger = new ovAnimationTimeTrigger(m_secondGun, staticData->m_secondGunReleaseTime);
    m_closingTrigger = new ovAnimationTimeTrigger(m_closing, staticData->m_closingReleaseTime);
}

// Only the triggers are owned. The record is kept by pointer and not deleted, so it must outlive
// the attack.
ovAttackRuvazuvaOne::~ovAttackRuvazuvaOne()
{
    delete m_firstGunTrigger;
    delete m_secondGunTrigger;
    delete m_closingTrigger;
}

bool ovAttackRuvazuvaOne::Start()
{
    // Both guns need a request up front, though the second fires only after the first gun's whole
    // run. Each gun asks again before every shot.
    if (IsActive() || !m_staticData->m_firstWeapon->IsReadyToFire() || !m_staticData->m_secondWeapon->IsReadyToFire())
        return false;
    m_state = State_Begin;
    return true;
}

// Stops all four clips whatever the state, so it works in the middle of any phase and also as the
// normal end of the fade.
void ovAttackRuvazuvaOne::SnapStop()
{
    m_state = State_Idle;
    m_windUp->SetPlaying(false);
    m_firstGun->SetPlaying(false);
    m_secondGun->SetPlaying(false);
    m_closing->SetPlaying(false);
}

void ovAttackRuvazuvaOne::Play(bkAnimationController* controller)
{
    controller->SetTime(0.0f);
    // Needed for the second gun's clip above all: the fade at the end of a salvo leaves its weight
    // at 0, and the next salvo would not show it.
    controller->SetWeight(1.0f);
    controller->SetPlaybackSpeed(m_playbackSpeed * m_staticData->m_actor->GetGlobalSpeedScale());
    controller->SetPlaybackType(bkAnimationPlaybackType::once);
    controller->SetPlaying(true);
}

void ovAttackRuvazuvaOne::Update(float elapsed)
{
    ovActorWeapon* first = m_staticData->m_firstWeapon;
    ovActorWeapon* second = m_staticData->m_secondWeapon;
    switch (m_state)
    {
    case State_Idle:
        break;
    case State_Begin:
        // One shot is held back for the closing animation. With a shot count of 4 the first gun
        // fires 3 in its own clip and 1 in the closing one, then the second gun fires 4.
        m_shotsLeft = m_staticData->m_shotCount - 1;
        Play(m_windUp);
        m_state = State_WindUp;
        break;
    case State_WindUp:
        // Asks whether the clip ends within this step, not whether it has ended, so the next clip
        // can start without a gap.
        if (!m_windUp->FinishesWithinTime(elapsed))
            break;
        m_windUp->SetPlaying(false);
        m_state = State_FirstGunReady;
        [[fallthrough]];
    case State_FirstGunReady:
        // The request is renewed before every shot; until the weapon has one the salvo stays in
        // this state and tries again in the next step.
        first->CacheFireRequest();
        if (!first->IsReadyToFire())
            break;
        if (m_shotsLeft > 0)
        {
            Play(m_firstGun);
            // Prepared for each shot after Play has set the clip back to time 0, as the same
            // trigger serves the whole run.
            m_firstGunTrigger->Prepare();
            m_state = State_FirstGunRelease;
        }
        else
        {
            Play(m_closing);
            m_closingTrigger->Prepare();
            m_state = State_ClosingRelease;
        }
        break;
    case State_FirstGunRelease:
        m_firstGunTrigger->Update();
        if (!m_firstGunTrigger->IsTriggered())
            break;
        first->Fire();
        --m_shotsLeft;
        m_state = State_FirstGunFinish;
        break;
    case State_FirstGunFinish:
        // The shot is already out; this only lets the clip play to its end before the next shot or
        // the closing one is chosen.
        if (m_firstGun->FinishesWithinTime(elapsed))
            m_state = State_FirstGunReady;
        break;
    case State_ClosingRelease:
        m_closingTrigger->Update();
        if (!m_closingTrigger->IsTriggered())
            break;
        // Not counted down: m_shotsLeft is already 0 here and is set afresh for the second gun
        // once the closing clip ends.
        first->Fire();
        m_state = State_ClosingFinish;
        break;
    case State_ClosingFinish:
        if (!m_closing->FinishesWithinTime(elapsed))
            break;
        // The second gun gets the full count, as it has no closing shot. Falling through lets it
        // start in the same step if its request is there.
        m_shotsLeft = m_staticData->m_shotCount;
        m_state = State_SecondGunReady;
        [[fallthrough]];
    case State_SecondGunReady:
        second->CacheFireRequest();
        if (!second->IsReadyToFire())
            break;
        if (m_shotsLeft > 0)
        {
            Play(m_secondGun);
            m_secondGunTrigger->Prepare();
            m_state = State_SecondGunRelease;
        }
        else
        {
            // Held on its last frame, fading out.
            m_secondGun->SetTime(m_secondGun->GetLength());
            // At speed 0 the clip keeps its last pose while the tween takes the weight to 0 over
            // c_fadeTime, 0.2 seconds.
            m_secondGun->SetPlaybackSpeed(0.0f);
            m_secondGun->StartTween(bkAnimationTweenType::eased, 0.0f, c_fadeTime);
            m_state = State_FadeOut;
        }
        break;
    case State_SecondGunRelease:
        m_secondGunTrigger->Update();
        if (!m_secondGunTrigger->IsTriggered())
            break;
        second->Fire();
        --m_shotsLeft;
        m_state = State_SecondGunFinish;
        break;
    case State_SecondGunFinish:
        if (m_secondGun->FinishesWithinTime(elapsed))
            m_state = State_SecondGunReady;
        break;
    case State_FadeOut:
        // Written as a negation so that a weight that is not a number ends the salvo too, where a
        // test for 0 or less would leave it fading.
        if (!(m_secondGun->GetWeight() > 0.0f))
            SnapStop();
        break;
    // The transitions here use only the named states, so another number can come only from
    // SetState.
    default:
        KSW_FATAL("[ovAttackRuvazuvaOne::Update] - Entered an unknown state.");
    }
}

ovAttackMulkoran::ovAttackMulkoran(const ovAttackMulkoranStaticData* staticData) : m_staticData(staticData)
{
    static constexpr const char* c_command = "ovAttackMulkoran::ovAttackMulkoran";
    if (staticData == nullptr)
        KSW_FATAL("%s no static data\n", c_command);
    if (staticData->m_actor == nullptr)
        KSW_FATAL("%s no actor\n", c_command);
    m_controller = FindClip(staticData->m_actor, staticData->m_animationName, c_command);
}

// Has no check for a running swing: a second call sets the clip back to time 0 and plays the sound
// again. Direction, weight and type are set each time, so the swing does not depend on how the
// controller was left.
bool ovAttackMulkoran::Start()
{
    m_state = State_Swinging;
    m_controller->SetPlaybackSpeed(m_staticData->m_playbackSpeed * m_staticData->m_actor->GetGlobalSpeedScale());
    m_controller->SetPlaybackType(bkAnimationPlaybackType::once);
    m_controller->SetTime(0.0f);
    m_controller->SetWeight(1.0f);
    m_controller->SetPlayReverse(false);
    m_controller->SetPlaying(true);
    ovCommandSound::PlayOneShot(ovSoundList::Mulkoran_Bat, m_staticData->m_actor->GetPosition());
    return true;
}

void ovAttackMulkoran::Update(float elapsed)
{
    switch (m_state)
    {
    case State_Idle:
        break;
    case State_Swinging:
        // Only the state changes here; the clip was started to play once and comes to its end by
        // itself.
        if (m_controller->FinishesWithinTime(elapsed))
            m_state = State_Idle;
        break;
    default:
        KSW_FATAL("[ovAttackMulkoran::Update] - Entered an unknown state.");
    }
}

// Cuts the clip short, but the swish is a one-shot sound with no handle kept, so it is not stopped
// here.
void ovAttackMulkoran::SnapStop()
{
    m_controller->SetPlaying(false);
    m_state = State_Idle;
}
