/*
 * Runs three attacks that fire at set times of an animation, each as a chain of mode functions
 * held in m_mode. Start places the fire requests, loads the counters and enters a mode that waits
 * for the weapons; that mode sets up the animation and prepares the triggers. The looping gun and
 * the hover droid end when their shots are used up, the brainoid after a number of passes of its
 * animation. SnapStop is the one way back to Mode_Null, and the natural ends go through it too.
 * The triggers belong to the command, while the static data is only pointed to and must outlive
 * it.
 */
#include "game/actors/commands/OV_AttackLooping.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandSound.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/KSW_Fatal.h"

namespace
{

// The triggers of the release times on the controller; null for none.
ovAnimationTimeTrigger** MakeTriggers(bkAnimationController* controller, int32_t count, const float* times)
{
    // A count without times also gives null, so the callers must take their own count from the
    // result and not from the record.
    if (count <= 0 || times == nullptr)
        return nullptr;
    ovAnimationTimeTrigger** triggers = new ovAnimationTimeTrigger*[count];
    for (int32_t i = 0; i < count; ++i)
        triggers[i] = new ovAnimationTimeTrigger(controller, times[i]);
    return triggers;
}

void DeleteTriggers(ovAnimationTimeTrigger** triggers, int32_t count)
{
    if (triggers == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        delete triggers[i];
    delete[] triggers;
}

void PrepareTriggers(ovAnimationTimeTrigger** triggers, int32_t count)
{
    // A null array is fine here as long as its count is 0, which the constructors see to.
    for (int32_t i = 0; i < count; ++i)
        triggers[i]->Prepare();
}

// Fires the weapon when it has a request and asks for the next; a trigger without a request loses
// its shot and asks at once. True when it fired.
bool FireOrAsk(ovActorWeapon* weapon)
{
    if (!weapon->IsReadyToFire())
    {
        weapon->CacheFireRequest();
        return false;
    }
    weapon->Fire();
    // Asked for straight after the shot, so the weapon has the time up to the next trigger to
    // become ready.
    weapon->CacheFireRequest();
    return true;
}

void StopLoopSound(uint32_t& handle)
{
    if (handle == 0)
        return;
    ovCommandSound::StopLooping(handle);
    // The handle is taken by reference and cleared, so a second call, such as from SnapStop after
    // Mode_End or from the destructor, does nothing.
    handle = 0;
}

bkAnimationController* FindAnimation(ovActorBase* actor, const kswString* name)
{
    bkAnimationActor* model = actor->GetActor();
    return model != nullptr && name != nullptr ? model->GetController(*name) : nullptr;
}

} // namespace

// ---- ovAttackLoopingGun ----

ovAttackLoopingGun::ovAttackLoopingGun(const ovAttackLoopingGunStaticData* staticData) : m_staticData(staticData)
{
    // Both fatals come before the first use of the record and the actor in the lookup below.
    if (staticData == nullptr)
        KSW_FATAL("ovAttackLoopingGun::ovAttackLoopingGun no static data\n");
    if (staticData->m_actor == nullptr)
        KSW_FATAL("ovAttackLoopingGun::ovAttackLoopingGun no actor\n");
    m_animation = FindAnimation(staticData->m_actor, staticData->m_animationName);
    if (m_animation == nullptr)
        KSW_FATAL("ovAttackLoopingGun::ovAttackLoopingGun could not find animation\n");
    m_firstTriggers = MakeTriggers(m_animation, staticData->m_firstTriggerCount, staticData->m_firstReleaseTimes);
    // The count follows the array: a record with 3 triggers but no times gives null and 0, so the
    // loops in Mode_ShootLoop never index a null array.
    m_firstCount = m_firstTriggers != nullptr ? staticData->m_firstTriggerCount : 0;
    m_secondTriggers = MakeTriggers(m_animation, staticData->m_secondTriggerCount, staticData->m_secondReleaseTimes);
    m_secondCount = m_secondTriggers != nullptr ? staticData->m_secondTriggerCount : 0;
}

ovAttackLoopingGun::~ovAttackLoopingGun()
{
    StopLoopSound(m_loopSound);
    DeleteTriggers(m_firstTriggers, m_firstCount);
    DeleteTriggers(m_secondTriggers, m_secondCount);
}

bool ovAttackLoopingGun::WeaponsReady()
{
    // Both weapons are asked before either is tested, so they get ready side by side. With the
    // requests inside the condition, a first weapon that isn't ready would keep the second from
    // being asked. A null second weapon counts as ready; the first must exist.
    m_staticData->m_firstWeapon->CacheFireRequest();
    if (m_staticData->m_secondWeapon != nullptr)
        m_staticData->m_secondWeapon->CacheFireRequest();
    return m_staticData->m_firstWeapon->IsReadyToFire() &&
           (m_staticData->m_secondWeapon == nullptr || m_staticData->m_secondWeapon->IsReadyToFire());
}

bool ovAttackLoopingGun::Start()
{
    // Called ahead of the other tests, so even a refused Start has placed the requests and a later
    // try can succeed.
    const bool ready = WeaponsReady();
    if (m_animation->IsPlaying() || IsActive() || !ready)
        return false;
    m_shotsLeft = m_staticData->m_shotCount;
    m_mode = &ovAttackLoopingGun::Mode_AwaitWeaponReadyToFire;
    return true;
}

void ovAttackLoopingGun::Mode_AwaitWeaponReadyToFire(float)
{
    if (!WeaponsReady())
        return;
    m_animation->SetTime(0.0f);
    m_animation->SetWeight(1.0f);
    m_animation->SetPlaybackType(bkAnimationPlaybackType::loop);
    m_animation->SetPlayReverse(false);
    m_animation->SetPlaying(true);
    // Prepared after the rewind to time 0, so both lists begin together with the first pass of the
    // loop.
    PrepareTriggers(m_firstTriggers, m_firstCount);
    PrepareTriggers(m_secondTriggers, m_secondCount);
    m_mode = &ovAttackLoopingGun::Mode_ShootLoop;
    m_loopSound = ovCommandSound::PlayLooping(m_staticData->m_loopSound, m_staticData->m_actor->GetPosition());
}

void ovAttackLoopingGun::Mode_ShootLoop(float)
{
    // Tested as 0 or less because several triggers can fire in one step: with 1 shot left and two
    // first triggers due, the count goes to -1. The end comes in the step after the last shot.
    if (m_shotsLeft <= 0)
    {
        m_mode = &ovAttackLoopingGun::Mode_End;
        return;
    }
    for (int32_t i = 0; i < m_firstCount; ++i)
    {
        m_firstTriggers[i]->Update();
        // The order of the condition matters: FireOrAsk really fires, so it may run only once the
        // trigger is known to be due. A trigger that finds no request doesn't lower the count, and
        // the animation loops on until the shots are made up.
        if (m_firstTriggers[i]->IsTriggered() && FireOrAsk(m_staticData->m_firstWeapon))
            --m_shotsLeft;
    }
    for (int32_t i = 0; i < m_secondCount; ++i)
    {
        m_secondTriggers[i]->Update();
        // The second weapon's shots aren't counted; the first weapon's alone decide when the
        // attack ends.
        if (m_secondTriggers[i]->IsTriggered() && m_staticData->m_secondWeapon != nullptr)
            FireOrAsk(m_staticData->m_secondWeapon);
    }
}

void ovAttackLoopingGun::Mode_End(float)
{
    // The end sound belongs to this natural end and needs a running loop sound. A direct SnapStop
    // silences the loop without it.
    if (m_loopSound != 0)
    {
        StopLoopSound(m_loopSound);
        ovCommandSound::PlayOneShot(m_staticData->m_endSound, m_staticData->m_actor->GetPosition());
    }
    SnapStop();
}

void ovAttackLoopingGun::SnapStop()
{
    if (!IsActive())
        return;
    m_animation->SetTime(0.0f);
    m_animation->SetPlaying(false);
    StopLoopSound(m_loopSound);
    m_mode = &ovAttackLoopingGun::Mode_Null;
}

// ---- ovAttackHoverDroid ----

ovAttackHoverDroid::ovAttackHoverDroid(const ovAttackHoverDroidStaticData* staticData) : m_staticData(staticData)
{
    if (staticData == nullptr)
        KSW_FATAL("ovAttackHoverDroid::ovAttackHoverDroid no static data\n");
    if (staticData->m_actor == nullptr)
        KSW_FATAL("ovAttackHoverDroid::ovAttackHoverDroid no actor\n");
    m_attack = FindAnimation(staticData->m_actor, staticData->m_attackAnimationName);
    if (m_attack == nullptr)
        KSW_FATAL("ovAttackHoverDroid::ovAttackHoverDroid could not find animation\n");
    m_hover = FindAnimation(staticData->m_actor, staticData->m_hoverAnimationName);
    if (m_hover == nullptr)
        KSW_FATAL("ovAttackHoverDroid::ovAttackHoverDroid could not find hover animation\n");
    // The release time lies on the attack animation; the hover animation is only faded out and in
    // around it.
    m_releaseTrigger = new ovAnimationTimeTrigger(m_attack, staticData->m_releaseTime);
}

ovAttackHoverDroid::~ovAttackHoverDroid()
{
    StopLoopSound(m_loopSound);
    delete m_releaseTrigger;
}

float ovAttackHoverDroid::Speed()
{
    return m_staticData->m_playbackSpeed * m_staticData->m_actor->GetGlobalSpeedScale();
}

bool ovAttackHoverDroid::Start()
{
    // The request goes out before the tests, so a refused Start still prepares the next try.
    m_staticData->m_weapon->CacheFireRequest();
    if (m_attack->IsPlaying() || IsActive() || !m_staticData->m_weapon->IsReadyToFire())
        return false;
    m_shotsLeft = m_staticData->m_shotCount;
    m_mode = &ovAttackHoverDroid::Mode_AwaitWeaponReadyToFire;
    return true;
}

void ovAttackHoverDroid::Mode_AwaitWeaponReadyToFire(float)
{
    m_staticData->m_weapon->CacheFireRequest();
    if (!m_staticData->m_weapon->IsReadyToFire())
        return;
    m_fadeTimer = m_staticData->m_fadeTime;
    m_attack->SetPlaybackSpeed(Speed());
    m_attack->SetPlaybackType(bkAnimationPlaybackType::loop);
    m_attack->SetPlayReverse(false);
    // Begins one fade time before the loop point, so at speed 1 the attack wraps to its start just
    // as the fade ends: a length of 2 and a fade of 0.5 begin at 1.5.
    m_attack->SetTime(m_attack->GetLength() - m_staticData->m_fadeTime);
    m_attack->SetWeight(0.0f);
    m_attack->SetPlaying(true);
    m_releaseTrigger->Prepare();
    m_mode = &ovAttackHoverDroid::Mode_AwaitWeightAtStartFinished;
}

void ovAttackHoverDroid::Mode_AwaitWeightAtStartFinished(float elapsed)
{
    m_fadeTimer -= elapsed;
    if (m_fadeTimer < 0.0f)
    {
        m_attack->SetWeight(1.0f);
        // Puts the attack on its first frame whatever the playback speed, since at a speed other
        // than 1 the loop point and the end of the fade don't meet.
        m_attack->SetTime(0.0f);
        m_hover->SetWeight(0.0f);
        m_mode = &ovAttackHoverDroid::Mode_ShootLoop;
    }
    else
        m_hover->SetWeight(m_fadeTimer / m_staticData->m_fadeTime);
    // Has to come after the mode is chosen: when no shots are left, Shoot sets the closing fade,
    // and that must win over Mode_ShootLoop.
    Shoot();
}

void ovAttackHoverDroid::Mode_ShootLoop(float)
{
    Shoot();
}

void ovAttackHoverDroid::Shoot()
{
    if (m_shotsLeft > 0)
    {
        m_releaseTrigger->Update();
        if (m_releaseTrigger->IsTriggered())
        {
            // Asked and tested in the same step, unlike FireOrAsk. If the weapon isn't ready the
            // trigger passes without a shot and the count stays, so the loop gives it another
            // chance on a later pass.
            m_staticData->m_weapon->CacheFireRequest();
            if (m_staticData->m_weapon->IsReadyToFire())
            {
                m_staticData->m_weapon->Fire();
                ovCommandSound::PlayOneShot(m_staticData->m_shotSound, m_staticData->m_actor->GetPosition());
                --m_shotsLeft;
            }
        }
    }
    // Stands outside the trigger test so that the last shot starts the closing fade in the same
    // step, and a shot count of 0 does so at the first call.
    if (m_shotsLeft <= 0)
    {
        m_fadeTimer = m_staticData->m_fadeTime;
        m_mode = &ovAttackHoverDroid::Mode_AwaitWeightAtEndFinished;
    }
}

void ovAttackHoverDroid::Mode_AwaitWeightAtEndFinished(float elapsed)
{
    m_fadeTimer -= elapsed;
    if (m_fadeTimer < 0.0f)
    {
        SnapStop();
        return;
    }
    // The two weights always add up to 1: with 0.2 s left of a 0.5 s fade the attack has 0.4 and
    // the hover 0.6.
    const float left = m_fadeTimer / m_staticData->m_fadeTime;
    m_hover->SetWeight(1.0f - left);
    m_attack->SetWeight(left);
}

void ovAttackHoverDroid::SnapStop()
{
    if (!IsActive())
        return;
    m_attack->SetTime(0.0f);
    m_attack->SetPlaying(false);
    StopLoopSound(m_loopSound);
    // A snap during a fade or between shots finds the hover weight lowered, so it is given back in
    // full here; without this the body would stay without its hover pose.
    m_hover->SetWeight(1.0f);
    m_mode = &ovAttackHoverDroid::Mode_Null;
}

// ---- ovAttackBrainoid ----

ovAttackBrainoid::ovAttackBrainoid(const ovAttackBrainoidStaticData* staticData) : m_staticData(staticData)
{
    if (staticData == nullptr)
        KSW_FATAL("[ovAttackBrainoid::ovAttackBrainoid] no static data\n");
    if (staticData->m_actor == nullptr)
        KSW_FATAL("[ovAttackBrainoid::ovAttackBrainoid] no actor\n");
    const kswString* names[3] = {&staticData->m_firstAnimationName, &staticData->m_secondAnimationName,
                                 &staticData->m_thirdAnimationName};
    bkAnimationActor* model = staticData->m_actor->GetActor();
    for (int i = 0; i < 3; ++i)
    {
        m_controllers[i] = FindAnimation(staticData->m_actor, names[i]);
        if (m_controllers[i] == nullptr)
            KSW_FATAL("[ovAttackBrainoid::ovAttackBrainoid] could not find animation %s in bkAnimationActor %s\n",
                      names[i]->c_str(), model != nullptr ? model->GetName() : "");
    }
    // The lists sit on the first, third and second animation: the third list fires.
    const int32_t counts[3] = {staticData->m_firstTriggerCount, staticData->m_secondTriggerCount,
                               staticData->m_thirdTriggerCount};
    const float* times[3] = {staticData->m_firstReleaseTimes, staticData->m_secondReleaseTimes,
                             staticData->m_thirdReleaseTimes};
    const int on[3] = {0, 2, 1};
    for (int i = 0; i < 3; ++i)
    {
        // List i sits on animation on[i], so list 1 is tied to the third animation and list 2 to
        // the second. Code that picks an animation to play must pick its list by the same pairing.
        m_triggers[i] = MakeTriggers(m_controllers[on[i]], counts[i], times[i]);
        m_triggerCounts[i] = m_triggers[i] != nullptr ? counts[i] : 0;
    }
}

ovAttackBrainoid::~ovAttackBrainoid()
{
    StopLoopSound(m_loopSound);
    for (int i = 0; i < 3; ++i)
        DeleteTriggers(m_triggers[i], m_triggerCounts[i]);
}

float ovAttackBrainoid::Speed()
{
    return m_staticData->m_playbackSpeed * m_staticData->m_actor->GetGlobalSpeedScale();
}

bool ovAttackBrainoid::Start()
{
    m_staticData->m_firstWeapon->CacheFireRequest();
    m_staticData->m_secondWeapon->CacheFireRequest();
    // The animation itself isn't tested, unlike in the other two attacks: one that is already
    // playing doesn't refuse the start but is rewound once the weapons are ready.
    if (IsActive() || !m_staticData->m_firstWeapon->IsReadyToFire() || !m_staticData->m_secondWeapon->IsReadyToFire())
        return false;
    m_shotsLeft = m_staticData->m_shotCount;
    m_passesDone = 0;
    m_mode = &ovAttackBrainoid::Mode_AwaitWeaponReadyToFire;
    return true;
}

void ovAttackBrainoid::Mode_AwaitWeaponReadyToFire(float)
{
    m_staticData->m_firstWeapon->CacheFireRequest();
    m_staticData->m_secondWeapon->CacheFireRequest();
    if (!m_staticData->m_firstWeapon->IsReadyToFire() || !m_staticData->m_secondWeapon->IsReadyToFire())
        return;
    // Starting a second loop over a live handle would lose the first one, and nothing could stop
    // it any more.
    if (m_loopSound == 0)
        m_loopSound = ovCommandSound::PlayLooping(m_staticData->m_loopSound, m_staticData->m_actor->GetPosition());
    // Animation 1 and list 2 belong together by the constructor's pairing. The three m_current
    // members must be set before PrepareShootMode, which works on them.
    m_current = m_controllers[1];
    m_currentCount = m_triggerCounts[2];
    m_currentTriggers = m_triggers[2];
    PrepareShootMode();
    m_mode = &ovAttackBrainoid::Mode_ShootLoopForward;
}

void ovAttackBrainoid::PrepareShootMode()
{
    m_current->SetTime(0.0f);
    m_current->SetWeight(1.0f);
    m_current->SetPlaybackType(bkAnimationPlaybackType::once);
    m_current->SetPlayReverse(false);
    m_current->SetPlaying(true);
    // Set for each pass, so a change of the actor's speed scale takes hold at the next pass.
    m_current->SetPlaybackSpeed(Speed());
    PrepareTriggers(m_currentTriggers, m_currentCount);
}

void ovAttackBrainoid::Mode_ShootLoopForward(float elapsed)
{
    // Looks ahead by this step, because an animation played once doesn't wrap. The branch returns
    // before the triggers, so a release time within the finishing step isn't looked at.
    if (m_current->FinishesWithinTime(elapsed))
    {
        ++m_passesDone;
        // With a loop count of 3, passes 1 and 2 lead to a pause and pass 3 to the end. Only
        // equality ends the attack: a count of 0 is already behind after the first pass, and the
        // passes then go on until SnapStop.
        if (m_passesDone != m_staticData->m_loopCount)
        {
            m_pauseTimer = m_staticData->m_pauseTime;
            m_mode = &ovAttackBrainoid::Mode_Pause;
        }
        else
            m_mode = &ovAttackBrainoid::Mode_End;
        return;
    }
    for (int32_t i = 0; i < m_currentCount; ++i)
    {
        m_currentTriggers[i]->Update();
        if (!m_currentTriggers[i]->IsTriggered())
            continue;
        // Only the first weapon lowers the count, and here the count doesn't end the attack; the
        // passes do.
        if (FireOrAsk(m_staticData->m_firstWeapon))
            --m_shotsLeft;
        FireOrAsk(m_staticData->m_secondWeapon);
    }
}

void ovAttackBrainoid::Mode_Pause(float elapsed)
{
    m_pauseTimer -= elapsed;
    if (m_pauseTimer >= 0.0f)
        return;
    // The weapons aren't waited for again after a pause: a trigger without a request just asks for
    // one. The loop sound runs on through the pause.
    PrepareShootMode();
    m_mode = &ovAttackBrainoid::Mode_ShootLoopForward;
}

void ovAttackBrainoid::Mode_End(float)
{
    if (m_loopSound != 0)
    {
        StopLoopSound(m_loopSound);
        ovCommandSound::PlayOneShot(m_staticData->m_endSound, m_staticData->m_actor->GetPosition());
    }
    // Reached with m_mode still at Mode_End, so SnapStop doesn't take the attack for idle; the
    // loop handle is 0 by now and isn't stopped twice.
    SnapStop();
}

void ovAttackBrainoid::SnapStop()
{
    if (!IsActive())
        return;
    // m_current is chosen only when the weapons are ready, so a snap during the first wait can
    // find none.
    if (m_current != nullptr)
    {
        m_current->SetTime(0.0f);
        m_current->SetPlaying(false);
    }
    StopLoopSound(m_loopSound);
    m_mode = &ovAttackBrainoid::Mode_Null;
}
