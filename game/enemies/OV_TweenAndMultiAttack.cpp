/*
 * Fires a volley from several time triggers on one animation while a second controller blends a
 * turn towards the player in and out. Start arms the command, the waiting mode starts both
 * controllers once the weapon is ready, the shoot loop spends the shots, and the end mode blends
 * the turn out before SnapStop makes the command idle. Update runs one mode per step through
 * m_mode, and the triggers are owned here while both controllers belong elsewhere.
 */
#include "game/enemies/OV_TweenAndMultiAttack.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationProcedural.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"

ovTweenAndMultiAttack::ovTweenAndMultiAttack(const ovTweenAndMultiAttackStaticData* staticData)
    : m_staticData(staticData)
{
    if (staticData == nullptr)
        KSW_FATAL("ovTweenAndMultiAttack: no static data\n");
    if (staticData->m_actor == nullptr)
        KSW_FATAL("ovTweenAndMultiAttack: no actor\n");
    bkAnimationActor* model = staticData->m_actor->GetActor();
    // A missing model or name leaves the controller null, which the next check reports.
    if (model != nullptr && staticData->m_animName != nullptr)
        m_anim = model->GetController(*staticData->m_animName);
    if (m_anim == nullptr)
        KSW_FATAL("ovTweenAndMultiAttack: could not find attack controller\n");
    m_tweenController = staticData->m_tweenController;
    if (m_tweenController == nullptr)
        KSW_FATAL("ovTweenAndMultiAttack: tween controller not specified!\n");
    // Without fire times the count stays 0 and the trigger loops do nothing, so a volley with
    // shots to fire ends with its animation.
    if (staticData->m_triggerCount > 0 && staticData->m_triggerTimes != nullptr)
    {
        m_triggerCount = staticData->m_triggerCount;
        m_triggers = new ovAnimationTimeTrigger*[m_triggerCount];
        for (int32_t i = 0; i < m_triggerCount; ++i)
            m_triggers[i] = new ovAnimationTimeTrigger(m_anim, staticData->m_triggerTimes[i]);
    }
}

ovTweenAndMultiAttack::~ovTweenAndMultiAttack()
{
    for (int32_t i = 0; i < m_triggerCount; ++i)
        delete m_triggers[i];
    delete[] m_triggers;
}

bool ovTweenAndMultiAttack::Start()
{
    // The test on the animation itself also refuses a start while something other than this
    // command is playing it.
    if (m_anim->IsPlaying() || IsActive() || !m_staticData->m_weapon->IsReadyToFire())
        return false;
    m_shotsLeft = m_staticData->m_shotCount;
    m_endSoundDone = false;
    m_tweenOutStarted = false;
    m_mode = &ovTweenAndMultiAttack::Mode_AwaitWeaponReadyToFire;
    return true;
}

void ovTweenAndMultiAttack::SnapStop()
{
    // An idle command leaves both controllers alone, so a stray stop cannot rewind an animation
    // that it did not start.
    if (!IsActive())
        return;
    m_anim->SetTime(0.0f);
    m_anim->SetPlaying(false);
    m_tweenController->SetTime(0.0f);
    m_tweenController->SetPlaying(false);
    m_mode = &ovTweenAndMultiAttack::Mode_Null;
}

void ovTweenAndMultiAttack::Mode_AwaitWeaponReadyToFire(float)
{
    ovActorWeapon* weapon = m_staticData->m_weapon;
    // Start saw a request, but it may be gone by now, so the weapon is asked each step until it is
    // ready. Nothing visible or audible begins before that.
    weapon->CacheFireRequest();
    if (!weapon->IsReadyToFire())
        return;
    m_anim->SetTime(0.0f);
    m_anim->SetWeight(1.0f);
    m_anim->SetPlaybackType(bkAnimationPlaybackType::once);
    m_anim->SetPlaying(true);
    // Taken once: the turn does not follow a player who moves during the volley. Without a player
    // or a creature the body part stays straight.
    const ovCreatureBase* creature = m_staticData->m_actor->GetCreature();
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    m_angleToPlayer =
        creature != nullptr && player != nullptr ? ovScriptRoutines::AngleToCreature(*creature, *player) : 0.0f;
    // The whole angle goes into the controller's rotation about Z at once; the gradual turn comes
    // from blending its weight.
    m_tweenController->SetRotation(mlQuaternion(mlAxis_Z, m_angleToPlayer));
    m_tweenController->SetTime(0.0f);
    m_tweenController->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_tweenController->StartTween(bkAnimationTweenType::eased, m_staticData->m_tweenWeight,
                                  m_staticData->m_tweenInTime);
    // The triggers are prepared after the animation has been rewound, so that they watch this play
    // from its start.
    for (int32_t i = 0; i < m_triggerCount; ++i)
        m_triggers[i]->Prepare();
    m_mode = &ovTweenAndMultiAttack::Mode_ShootLoop;
    ovCommandSound::PlayOneShot(m_staticData->m_startSound, m_staticData->m_actor->GetPosition());
}

void ovTweenAndMultiAttack::Mode_ShootLoop(float)
{
    // The last shot is noticed one step later, as this test comes before the loop. A shot count of
    // 0 or less leaves here without firing.
    if (m_shotsLeft <= 0)
    {
        m_mode = &ovTweenAndMultiAttack::Mode_End;
        return;
    }
    ovActorWeapon* weapon = m_staticData->m_weapon;
    // Several triggers can go off in one step, each costing a shot. The second condition stops the
    // loop when the shots run out: with 2 shots and 3 fire times the third time is ignored.
    for (int32_t i = 0; i < m_triggerCount && m_shotsLeft > 0; ++i)
    {
        m_triggers[i]->Update();
        if (!m_triggers[i]->IsTriggered())
            continue;
        if (weapon->IsReadyToFire())
            weapon->Fire();
        // Asked for straight after the shot, so that a request can be ready by the next fire time.
        weapon->CacheFireRequest();
        --m_shotsLeft;
    }
    // The fire times are armed once a volley: past the animation's end no more shots can come.
    if (m_shotsLeft > 0 && m_anim->IsFinished())
        m_mode = &ovTweenAndMultiAttack::Mode_End;
}

void ovTweenAndMultiAttack::Mode_End(float)
{
    // This mode runs for many steps, so the flag keeps the sound to one play per volley.
    if (!m_endSoundDone)
    {
        m_endSoundDone = true;
        ovCommandSound::PlayOneShot(m_staticData->m_endSound, m_staticData->m_actor->GetPosition());
    }
    // A blend-in still running is let finish before the blend-out.
    const bool tweening = m_tweenController->GetTweenType() != bkAnimationTweenType::none;
    if (!m_tweenOutStarted && !tweening)
    {
        m_tweenOutStarted = true;
        m_tweenController->StartTween(bkAnimationTweenType::eased, 0.0f, m_staticData->m_tweenOutTime);
        // The tweening flag was read before the blend-out began and is now out of date; falling
        // through could take the new blend for a finished one.
        return;
    }
    // The procedural controller has no time of its own: it has finished when its blend has.
    if (m_tweenOutStarted && !tweening && m_anim->IsFinished() && m_tweenController->IsFinished())
        SnapStop();
}
