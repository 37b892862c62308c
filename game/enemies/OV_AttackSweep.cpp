/*
 * Runs two volley attacks as small state machines. Start arms the shot count and a mode pointer,
 * and each Update calls the current mode, which waits, fires or hands over to the next one until
 * Mode_End returns the command to idle through SnapStop. The helpers at the top are shared by
 * both: they find the animation, work out the sweep from the shots left, fire, and stop the loop
 * sound. A fire request has to be cached before the weapon is asked whether it is ready, so
 * requests are put in ahead of the shots that need them.
 */
#include "game/enemies/OV_AttackSweep.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Fatal.h"

namespace
{

// The attack animation on the actor of the record; the constructor's fatals in their order.
bkAnimationController* SweepFindAnimation(const void* record, ovActorBase* actor, const kswString* name,
                                          const char* command)
{
    // A null record arrives together with a null actor and name, so it is tested first and the
    // message names the real cause.
    if (record == nullptr)
        KSW_FATAL("%s no static data\n", command);
    if (actor == nullptr)
        KSW_FATAL("%s no actor\n", command);
    bkAnimationActor* model = actor->GetActor();
    // A missing model or name ends in the same fatal as an animation the model does not have.
    bkAnimationController* controller =
        model != nullptr && name != nullptr ? model->GetController(*name) : nullptr;
    if (controller == nullptr)
        KSW_FATAL("%s could not find animation\n", command);
    return controller;
}

// The turn of the next shot: the volley's fraction so far against the centre, over the sweep.
mlQuaternion SweepRotation(mlAxis axis, float angle, float centre, int32_t shotCount, int32_t shotsLeft)
{
    // Expects the count before the shot is taken off. For 5 shots the fraction is 0 with 5 left,
    // 0.5 with 3 left and 1 with 1 left; with centre 0.5 the turns run from minus half the angle
    // to plus half. A single shot would divide by 0, hence the fixed 0.
    const float fraction =
        shotCount > 1 ? static_cast<float>(shotCount - shotsLeft) / static_cast<float>(shotCount - 1) : 0.0f;
    return mlQuaternion(axis, angle * (fraction - centre));
}

// The weapon's target point, refreshed from its aim interest.
mlVector3D SweepTargetPoint(ovActorWeaponExplicitAim* weapon)
{
    ovActorInterestPointInfo2& interest = weapon->GetAimInterest();
    interest.Update();
    return *interest.GetInterestPositionAbsolute();
}

// Aimed at the point, turned by the sweep, fired along the muzzle; the next request asked for.
void SweepFire(ovActorWeaponExplicitAim* weapon, const mlVector3D& target, const mlQuaternion& sweep)
{
    weapon->Aim(target);
    weapon->Rotate(sweep);
    weapon->Fire();
    // Asked for right after the shot, so that the request can be granted before the next trigger
    // or interval needs it.
    weapon->CacheFireRequest();
}

// Takes the voice by reference and clears it. 0 means no loop is held, so SnapStop, the destructor
// and the end of a volley can each call this without stopping a voice twice.
void SweepStopLoop(uint32_t& voice)
{
    if (voice == 0)
        return;
    ovCommandSound::StopLooping(voice);
    voice = 0;
}

// The end of a volley: the end sound only after a loop sound that ran.
void SweepEndSounds(uint32_t& voice, ovSoundList::soundIDlist endSound, const mlVector3D& at)
{
    if (voice == 0)
        return;
    SweepStopLoop(voice);
    ovCommandSound::PlayOneShot(endSound, at);
}

} // namespace

// ---- ovAttackGunSpray ----

ovAttackGunSpray::ovAttackGunSpray(const ovAttackGunSprayStaticData* staticData) : m_staticData(staticData)
{
    // The conditionals keep a null record from being read here, which leaves the report to the
    // helper.
    m_anim = SweepFindAnimation(staticData, staticData != nullptr ? staticData->m_actor : nullptr,
                                staticData != nullptr ? staticData->m_animName : nullptr,
                                "ovAttackGunSpray::ovAttackGunSpray");
    // Count and array are set together: without trigger times the count stays 0 and the array
    // null, which the loops and the destructor accept.
    if (staticData->m_triggerCount > 0 && staticData->m_triggerTimes != nullptr)
    {
        m_triggerCount = staticData->m_triggerCount;
        m_triggers = new ovAnimationTimeTrigger*[m_triggerCount];
        for (int32_t i = 0; i < m_triggerCount; ++i)
            m_triggers[i] = new ovAnimationTimeTrigger(m_anim, staticData->m_triggerTimes[i]);
    }
}

ovAttackGunSpray::~ovAttackGunSpray()
{
    SweepStopLoop(m_loopVoice);
    for (int32_t i = 0; i < m_triggerCount; ++i)
        delete m_triggers[i];
    delete[] m_triggers;
}

// Only arms the volley; the animation and sound begin in a later Update. The request stays cached
// when the start is refused, so a repeated call can succeed once it is granted.
bool ovAttackGunSpray::Start()
{
    m_staticData->m_weapon->CacheFireRequest();
    if (m_anim->IsPlaying() || IsActive() || !m_staticData->m_weapon->IsReadyToFire())
        return false;
    m_shotsLeft = m_staticData->m_shotCount;
    m_mode = &ovAttackGunSpray::Mode_AwaitWeaponReadyToFire;
    return true;
}

// The idle check keeps this from rewinding the animation while something else plays it.
void ovAttackGunSpray::SnapStop()
{
    if (!IsActive())
        return;
    m_anim->SetTime(0.0f);
    m_anim->SetPlaying(false);
    SweepStopLoop(m_loopVoice);
    m_mode = &ovAttackGunSpray::Mode_Null;
}

void ovAttackGunSpray::Mode_AwaitWeaponReadyToFire(float)
{
    m_staticData->m_weapon->CacheFireRequest();
    if (!m_staticData->m_weapon->IsReadyToFire())
        return;
    m_anim->SetTime(0.0f);
    m_anim->SetWeight(1.0f);
    // Read once per volley: a change of the global speed scale during the volley does not reach
    // the animation.
    m_anim->SetPlaybackSpeed(m_staticData->m_playbackSpeed * m_staticData->m_actor->GetGlobalSpeedScale());
    m_anim->SetPlaybackType(bkAnimationPlaybackType::loop);
    m_anim->SetPlaying(true);
    // Prepared after the rewind, so that the triggers begin their watch from time 0.
    for (int32_t i = 0; i < m_triggerCount; ++i)
        m_triggers[i]->Prepare();
    m_mode = &ovAttackGunSpray::Mode_ShootLoop;
    m_loopVoice = ovCommandSound::PlayLooping(m_staticData->m_loopSound, m_staticData->m_actor->GetPosition());
}

// The count is tested on entry, so the volley ends in the Update after the last shot. Several
// triggers can fire in one Update, each with its own sweep.
void ovAttackGunSpray::Mode_ShootLoop(float)
{
    if (m_shotsLeft <= 0)
    {
        m_mode = &ovAttackGunSpray::Mode_End;
        return;
    }
    ovActorWeaponExplicitAim* weapon = m_staticData->m_weapon;
    for (int32_t i = 0; i < m_triggerCount; ++i)
    {
        // Updated even when no shot can follow, so that a trigger's view of the animation time
        // does not fall behind.
        m_triggers[i]->Update();
        if (!m_triggers[i]->IsTriggered())
            continue;
        // A trigger without a request loses its shot; one past the count fires nothing.
        if (!weapon->IsReadyToFire() || m_shotsLeft <= 0)
        {
            weapon->CacheFireRequest();
            continue;
        }
        SweepFire(weapon, SweepTargetPoint(weapon),
                  SweepRotation(m_staticData->m_sweepAxis, m_staticData->m_sweepAngle, m_staticData->m_sweepCentre,
                                m_staticData->m_shotCount, m_shotsLeft));
        // Only a fired shot counts. A trigger lost for want of a request lengthens the volley but
        // leaves no gap in the fan.
        --m_shotsLeft;
    }
}

void ovAttackGunSpray::Mode_End(float)
{
    // Has to come before SnapStop, which clears the voice that decides whether the end sound
    // plays.
    SweepEndSounds(m_loopVoice, m_staticData->m_endSound, m_staticData->m_actor->GetPosition());
    SnapStop();
}

// ---- ovAttackFlameThrower ----

ovAttackFlameThrower::ovAttackFlameThrower(const ovAttackFlameThrowerStaticData* staticData)
    : m_staticData(staticData)
{
    m_anim = SweepFindAnimation(staticData, staticData != nullptr ? staticData->m_actor : nullptr,
                                staticData != nullptr ? staticData->m_animName : nullptr,
                                "ovAttackFlameThrower::ovAttackFlameThrower");
    // Needs a shot count above 0. A duration of 2 seconds with 8 shots gives one every 0.25
    // seconds.
    m_shotInterval = staticData->m_duration / static_cast<float>(staticData->m_shotCount);
}

ovAttackFlameThrower::~ovAttackFlameThrower()
{
    SweepStopLoop(m_loopVoice);
}

float ovAttackFlameThrower::Speed()
{
    return m_staticData->m_playbackSpeed * m_staticData->m_actor->GetGlobalSpeedScale();
}

bool ovAttackFlameThrower::Start()
{
    m_staticData->m_weapon->CacheFireRequest();
    if (m_anim->IsPlaying() || IsActive() || !m_staticData->m_weapon->IsReadyToFire())
        return false;
    m_shotsLeft = m_staticData->m_shotCount;
    // Starts full, so the first step of the shoot mode with time in it passes the interval and
    // fires.
    m_shotTimer = m_shotInterval;
    m_mode = &ovAttackFlameThrower::Mode_StartWeightIn;
    return true;
}

void ovAttackFlameThrower::SnapStop()
{
    if (!IsActive())
        return;
    m_anim->SetTime(0.0f);
    m_anim->SetPlaying(false);
    SweepStopLoop(m_loopVoice);
    m_mode = &ovAttackFlameThrower::Mode_Null;
}

// Playing but paused at time 0, the animation serves as a still pose, and only its weight changes
// from here on.
void ovAttackFlameThrower::Mode_StartWeightIn(float)
{
    m_anim->SetTime(0.0f);
    m_anim->SetPlaybackSpeed(Speed());
    m_anim->SetPlaying(true);
    m_anim->SetPaused(true);
    m_anim->SetWeight(0.0f);
    m_weightTimer = 0.0f;
    m_mode = &ovAttackFlameThrower::Mode_AwaitWeightInFinished;
}

void ovAttackFlameThrower::Mode_AwaitWeightInFinished(float dt)
{
    m_weightTimer += dt;
    // With a full weight of 1, a blend time of 0.25 and speed 1, 0.1 seconds give 0.4; at speed 2
    // the pose is in after 0.125 seconds. A blend time of 0 yields infinity or NaN, neither of
    // which compares below the full weight, so the pose is in at once.
    const float weight = m_staticData->m_weight * (m_weightTimer / m_staticData->m_weightInTime) * Speed();
    if (weight < m_staticData->m_weight)
    {
        m_anim->SetWeight(weight);
        return;
    }
    m_anim->SetWeight(m_staticData->m_weight);
    m_mode = &ovAttackFlameThrower::Mode_AwaitWeaponReadyToFire;
}

void ovAttackFlameThrower::Mode_AwaitWeaponReadyToFire(float)
{
    m_staticData->m_weapon->CacheFireRequest();
    if (!m_staticData->m_weapon->IsReadyToFire())
        return;
    m_mode = &ovAttackFlameThrower::Mode_ShootLoop;
    m_loopVoice = ovCommandSound::PlayLooping(m_staticData->m_loopSound, m_staticData->m_actor->GetPosition());
}

void ovAttackFlameThrower::Mode_ShootLoop(float dt)
{
    m_shotTimer += dt;
    if (m_shotTimer <= m_shotInterval)
        return;
    // Tested after the interval, so the last shot gets its full time before the loop sound stops:
    // 8 shots at 0.25 seconds end about 2 seconds after the first.
    if (m_shotsLeft <= 0)
    {
        m_mode = &ovAttackFlameThrower::Mode_End;
        return;
    }
    ovActorWeaponExplicitAim* weapon = m_staticData->m_weapon;
    if (!weapon->IsReadyToFire())
    {
        // The timer runs on: the shot follows as soon as a request is granted.
        weapon->CacheFireRequest();
        return;
    }
    m_shotTimer = 0.0f;
    // A copy, so levelling its height below leaves the aim interest unchanged.
    mlVector3D target = SweepTargetPoint(weapon);
    // The flame travels level from the muzzle.
    target.z = spSceneUtil::GetWorldSpacePosition(weapon->GetMuzzle()).z;
    const mlQuaternion sweep = SweepRotation(m_staticData->m_sweepAxis, m_staticData->m_sweepAngle,
                                             m_staticData->m_sweepCentre, m_staticData->m_shotCount, m_shotsLeft);
    if (bkAnimationActor* body = m_staticData->m_actor->GetActor())
    {
        // Turning to the target first keeps the sweeps of successive shots from adding up, as far
        // as the turn limit allows. This runs only in an Update that fires; with a dt of 1/60 the
        // limit is 2 radians. Without a body the weapon still fires with the same sweep.
        ovScriptRoutines::TurnTowardsWorldPosition2D(*body, dt, c_turnRate, target, 0);
        body->SetOrientation(body->GetOrientation() * sweep);
    }
    SweepFire(weapon, target, sweep);
    --m_shotsLeft;
}

void ovAttackFlameThrower::Mode_End(float)
{
    SweepEndSounds(m_loopVoice, m_staticData->m_endSound, m_staticData->m_actor->GetPosition());
    SnapStop();
}
