/*
 * Runs each attack as a chain of mode functions, one per Update. Start only checks its conditions,
 * loads the counters and picks the first mode; the animation is first touched in the next Update.
 * A mode does its step and stores its successor in m_mode, so a change of mode takes effect one
 * Update later. After every shot both chains come back to Mode_ShootLoop, which sends off the next
 * shot or leads to the end. Mode_Null means idle, and SnapStop is the one way back to it, at the
 * natural end too. The static data is read throughout, so it has to outlive the command.
 */
#include "game/actors/commands/OV_AttackGun.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandSound.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/KSW_Fatal.h"

#include <new>

namespace
{

// The attack animation of the actor; the constructor's fatals in their order.
bkAnimationController* FindAnimation(const void* record, ovActorBase* actor, const kswString& name,
                                     const char* command)
{
    // The checks go from record to actor to animation because each needs the one before it. The
    // constructors read the release time from the record only after this call has passed.
    if (record == nullptr)
        KSW_FATAL("%s no static data\n", command);
    if (actor == nullptr)
        KSW_FATAL("%s no actor\n", command);
    bkAnimationActor* model = actor->GetActor();
    bkAnimationController* controller = model != nullptr ? model->GetController(name) : nullptr;
    if (controller == nullptr)
        KSW_FATAL("%s could not find animation\n", command);
    return controller;
}

ovAnimationTimeTrigger* MakeTrigger(bkAnimationController* controller, float time, const char* command)
{
    // A plain new would throw on failure and never reach the check, so the nothrow form is what
    // lets the fatal below report it. The command that receives the trigger owns it and deletes it
    // in its destructor.
    ovAnimationTimeTrigger* trigger = new (std::nothrow) ovAnimationTimeTrigger(controller, time);
    if (trigger == nullptr)
        KSW_FATAL("%s could not get a release trigger\n", command);
    return trigger;
}

// At time 0, paused, playing, with the weight: the first frame blended in or out.
void HoldFirstFrame(bkAnimationController* controller, float speed, float weight)
{
    controller->SetTime(0.0f);
    controller->SetPlaybackSpeed(speed);
    controller->SetPlaying(true);
    // The pause keeps the pose still while only the weight changes; PlayShot has to lift it again
    // before a shot can run.
    controller->SetPaused(true);
    controller->SetWeight(weight);
}

// A shot's animation from its start, held at its end.
void PlayShot(bkAnimationController* controller, float weight, float speed, ovAnimationTimeTrigger* trigger)
{
    controller->SetTime(0.0f);
    controller->SetWeight(weight);
    // Holding at the end keeps the time at the length, which is what Mode_AwaitAnimationFinished
    // compares to see that the shot is over.
    controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    controller->SetPlaybackSpeed(speed);
    controller->SetPaused(false);
    controller->SetPlaying(true);
    trigger->Prepare();
}

} // namespace

ovAttackSimpleGun::ovAttackSimpleGun(const ovAttackSimpleGunStaticData* staticData) : m_staticData(staticData)
{
    static constexpr const char* c_command = "ovAttackSimpleGun::ovAttackSimpleGun";
    static const kswString s_none;
    // The arguments are evaluated before FindAnimation can check the record, so each guards
    // against a null record itself. s_none gives the name reference something to bind to when
    // there is no name.
    m_animation = FindAnimation(staticData, staticData != nullptr ? staticData->m_actor : nullptr,
                                staticData != nullptr && staticData->m_animationName != nullptr
                                    ? *staticData->m_animationName
                                    : s_none,
                                c_command);
    m_releaseTrigger = MakeTrigger(m_animation, staticData->m_releaseTime, c_command);
}

ovAttackSimpleGun::~ovAttackSimpleGun()
{
    delete m_releaseTrigger;
}

float ovAttackSimpleGun::Speed()
{
    // Worked out anew at each call, so a changed speed scale reaches the next fade step or the
    // next shot.
    return m_staticData->m_playbackSpeed * m_staticData->m_actor->GetGlobalSpeedScale();
}

bool ovAttackSimpleGun::Start()
{
    // Nothing here calls CacheFireRequest, so the weapon's request must have been placed before
    // Start; the later ones are placed by Mode_AwaitWeaponReadyToFire.
    if (m_animation == nullptr || m_animation->IsPlaying() || IsActive() || !m_staticData->m_weapon->IsReadyToFire())
        return false;
    // A shot count of 0 is accepted: the attack becomes active, runs its fades if it has them and
    // ends without firing.
    m_shotsLeft = m_staticData->m_shotCount;
    m_chargeTimer = m_staticData->m_chargeTime;
    m_mode = m_staticData->m_weightTime > 0.0f ? &ovAttackSimpleGun::Mode_StartWeightIn
                                               : &ovAttackSimpleGun::Mode_ShootLoop;
    return true;
}

void ovAttackSimpleGun::SnapStop()
{
    // An idle command must not touch the controller, since the animation may be playing for
    // someone else; Start allows for that case as well.
    if (!IsActive())
        return;
    m_animation->SetTime(0.0f);
    m_animation->SetPlaying(false);
    m_mode = &ovAttackSimpleGun::Mode_Null;
}

void ovAttackSimpleGun::Mode_StartWeightIn(float)
{
    HoldFirstFrame(m_animation, Speed(), 0.0f);
    m_fadeTime = 0.0f;
    m_mode = &ovAttackSimpleGun::Mode_AwaitWeightInFinished;
}

void ovAttackSimpleGun::Mode_AwaitWeightInFinished(float elapsed)
{
    m_fadeTime += elapsed;
    // The speed shortens the fade-in. With a weight of 0.8, a weight time of 0.5 and a speed of 2,
    // 0.1 s gives 0.8 * 0.2 * 2 = 0.32, and the full 0.8 is reached after 0.25 s. The divisor is
    // above 0 because Start enters the fade only then.
    const float weight = m_staticData->m_weight * (m_fadeTime / m_staticData->m_weightTime) * Speed();
    if (weight < m_staticData->m_weight)
    {
        m_animation->SetWeight(weight);
        return;
    }
    m_animation->SetWeight(m_staticData->m_weight);
    m_mode = &ovAttackSimpleGun::Mode_ShootLoop;
}

void ovAttackSimpleGun::Mode_ShootLoop(float)
{
    if (m_shotsLeft < 1)
    {
        m_mode = m_staticData->m_weightTime > 0.0f ? &ovAttackSimpleGun::Mode_StartWeightOut
                                                   : &ovAttackSimpleGun::Mode_End;
        return;
    }
    // Reloaded for every shot, as the previous charge-up has run it down to 0 or below.
    m_chargeTimer = m_staticData->m_chargeTime;
    m_mode = &ovAttackSimpleGun::Mode_AwaitWeaponReadyToFire;
}

void ovAttackSimpleGun::Mode_AwaitWeaponReadyToFire(float)
{
    // The request is repeated in each Update until the weapon is ready; the charge-up begins in
    // the Update after that.
    m_staticData->m_weapon->CacheFireRequest();
    if (m_staticData->m_weapon->IsReadyToFire())
        m_mode = &ovAttackSimpleGun::Mode_ChargingUp;
}

void ovAttackSimpleGun::Mode_ChargingUp(float elapsed)
{
    m_chargeTimer -= elapsed;
    if (m_chargeTimer > 0.0f)
    {
        // The weapon gets the share of the charge time still to go, falling from near 1 towards 0:
        // 1.5 s left of 2 s gives 0.75. A charge time of 0 never gets here, so it is never the
        // divisor.
        m_staticData->m_weapon->Charge(m_chargeTimer / m_staticData->m_chargeTime);
        return;
    }
    PlayShot(m_animation, m_staticData->m_weight, Speed(), m_releaseTrigger);
    ovCommandSound::PlayOneShot(m_staticData->m_chargeSound, m_staticData->m_actor->GetPosition());
    m_mode = &ovAttackSimpleGun::Mode_AwaitReleaseTrigger;
}

void ovAttackSimpleGun::Mode_AwaitReleaseTrigger(float)
{
    m_releaseTrigger->Update();
    if (!m_releaseTrigger->IsTriggered())
        return;
    // Fired without another readiness test, because the weapon was ready before the charge-up
    // began. The count drops here, before the animation has ended, so Mode_ShootLoop already sees
    // the shots that remain.
    m_staticData->m_weapon->Fire();
    --m_shotsLeft;
    m_mode = &ovAttackSimpleGun::Mode_AwaitAnimationFinished;
}

void ovAttackSimpleGun::Mode_AwaitAnimationFinished(float)
{
    if (m_animation->GetTime() >= m_animation->GetLength())
        m_mode = &ovAttackSimpleGun::Mode_ShootLoop;
}

void ovAttackSimpleGun::Mode_StartWeightOut(float)
{
    HoldFirstFrame(m_animation, Speed(), m_staticData->m_weight);
    // The timer starts full and runs down to 0, the reverse of the fade-in.
    m_fadeTime = m_staticData->m_weightTime;
    m_mode = &ovAttackSimpleGun::Mode_AwaitWeightOutFinished;
}

void ovAttackSimpleGun::Mode_AwaitWeightOutFinished(float elapsed)
{
    m_fadeTime -= elapsed;
    const float weight = m_staticData->m_weight * (m_fadeTime / m_staticData->m_weightTime) * Speed();
    if (weight > 0.0f)
    {
        m_animation->SetWeight(weight);
        return;
    }
    m_animation->SetWeight(0.0f);
    m_mode = &ovAttackSimpleGun::Mode_End;
}

void ovAttackSimpleGun::Mode_End(float)
{
    // m_mode is still Mode_End here, so SnapStop sees an active attack and does its work. Setting
    // Mode_Null first would make it return early and leave the animation playing.
    SnapStop();
}

ovAttackDoubleGun::ovAttackDoubleGun(const ovAttackDoubleGunStaticData* staticData) : m_staticData(staticData)
{
    static constexpr const char* c_command = "ovAttackDoubleGun::ovAttackDoubleGun";
    static const kswString s_none;
    m_animation = FindAnimation(staticData, staticData != nullptr ? staticData->m_actor : nullptr,
                                staticData != nullptr ? staticData->m_animationName : s_none, c_command);
    m_releaseTrigger = MakeTrigger(m_animation, staticData->m_releaseTime, c_command);
}

ovAttackDoubleGun::~ovAttackDoubleGun()
{
    delete m_releaseTrigger;
}

bool ovAttackDoubleGun::Start()
{
    // Both weapons must be ready before the attack is accepted; one alone is refused.
    if (m_animation == nullptr || m_animation->IsPlaying() || IsActive() ||
        !m_staticData->m_firstWeapon->IsReadyToFire() || !m_staticData->m_secondWeapon->IsReadyToFire())
        return false;
    m_shotsLeft = m_staticData->m_shotCount;
    m_mode = m_staticData->m_weightTime > 0.0f ? &ovAttackDoubleGun::Mode_StartWeightIn
                                               : &ovAttackDoubleGun::Mode_ShootLoop;
    return true;
}

void ovAttackDoubleGun::SnapStop()
{
    if (!IsActive())
        return;
    m_animation->SetTime(0.0f);
    m_animation->SetPlaying(false);
    m_mode = &ovAttackDoubleGun::Mode_Null;
}

void ovAttackDoubleGun::Mode_StartWeightIn(float)
{
    // Unlike HoldFirstFrame, this leaves the playback speed alone: the double gun plays at
    // whatever speed the controller already has.
    m_animation->SetTime(0.0f);
    m_animation->SetPlaying(true);
    m_animation->SetPaused(true);
    m_animation->SetWeight(0.0f);
    m_fadeTime = 0.0f;
    m_mode = &ovAttackDoubleGun::Mode_AwaitWeightInFinished;
}

void ovAttackDoubleGun::Mode_AwaitWeightInFinished(float elapsed)
{
    m_fadeTime += elapsed;
    // The speed plays no part in this fade: 0.2 s into a weight time of 0.5 gives a weight of 0.4,
    // and 1 is reached after 0.5 s.
    const float weight = m_fadeTime / m_staticData->m_weightTime;
    if (weight < 1.0f)
    {
        m_animation->SetWeight(weight);
        return;
    }
    m_animation->SetWeight(1.0f);
    m_mode = &ovAttackDoubleGun::Mode_ShootLoop;
}

void ovAttackDoubleGun::Mode_ShootLoop(float)
{
    if (m_shotsLeft < 1)
    {
        m_mode = m_staticData->m_weightTime > 0.0f ? &ovAttackDoubleGun::Mode_StartWeightOut
                                                   : &ovAttackDoubleGun::Mode_End;
        return;
    }
    // Played here because this mode runs once per volley. The waiting mode runs in each Update
    // until both weapons are ready and would repeat the sound.
    ovCommandSound::PlayOneShot(m_staticData->m_volleySound, m_staticData->m_actor->GetPosition());
    m_mode = &ovAttackDoubleGun::Mode_AwaitWeaponReadyToFire;
}

void ovAttackDoubleGun::Mode_AwaitWeaponReadyToFire(float)
{
    m_staticData->m_firstWeapon->CacheFireRequest();
    m_staticData->m_secondWeapon->CacheFireRequest();
    if (!m_staticData->m_firstWeapon->IsReadyToFire() || !m_staticData->m_secondWeapon->IsReadyToFire())
        return;
    // Hands the controller its own speed back, so the shared helper changes nothing about it.
    PlayShot(m_animation, 1.0f, m_animation->GetPlaybackSpeed(), m_releaseTrigger);
    m_mode = &ovAttackDoubleGun::Mode_AwaitReleaseTrigger;
}

void ovAttackDoubleGun::Mode_AwaitReleaseTrigger(float)
{
    m_releaseTrigger->Update();
    if (!m_releaseTrigger->IsTriggered())
        return;
    m_staticData->m_firstWeapon->Fire();
    m_staticData->m_secondWeapon->Fire();
    --m_shotsLeft;
    m_mode = &ovAttackDoubleGun::Mode_AwaitAnimationFinished;
}

void ovAttackDoubleGun::Mode_AwaitAnimationFinished(float)
{
    if (m_animation->GetTime() >= m_animation->GetLength())
        m_mode = &ovAttackDoubleGun::Mode_ShootLoop;
}

void ovAttackDoubleGun::Mode_StartWeightOut(float)
{
    m_animation->SetTime(0.0f);
    m_animation->SetPlaying(true);
    m_animation->SetPaused(true);
    m_animation->SetWeight(1.0f);
    m_fadeTime = m_staticData->m_weightTime;
    m_mode = &ovAttackDoubleGun::Mode_AwaitWeightOutFinished;
}

void ovAttackDoubleGun::Mode_AwaitWeightOutFinished(float elapsed)
{
    m_fadeTime -= elapsed;
    // With 0.1 s left of a weight time of 0.5 the weight is 0.2. At 0 or below the weight is set
    // to exactly 0, so an overshooting step leaves no negative weight.
    const float weight = m_fadeTime / m_staticData->m_weightTime;
    if (weight > 0.0f)
    {
        m_animation->SetWeight(weight);
        return;
    }
    m_animation->SetWeight(0.0f);
    m_mode = &ovAttackDoubleGun::Mode_End;
}

void ovAttackDoubleGun::Mode_End(float)
{
    SnapStop();
}
