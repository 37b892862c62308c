/*
 * Runs an attack as a chain of mode functions that Update calls through m_mode, one per step.
 * Start enters the charge; from there the modes lead on to the wait for a fire request, the shot
 * and the end of the animation, then back to the charge while shots remain. A mode change takes
 * effect at the next Update, so each stage takes at least one step.
 */
#include "game/enemies/OV_StopAndAttack.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/KSW_Fatal.h"

#include <new>

ovStopAndAttack::ovStopAndAttack(const ovStopAndAttackStaticData* staticData) : m_staticData(staticData)
{
    if (staticData == nullptr)
        KSW_FATAL("ovStopAndAttack: static data is NULL!\n");
    if (staticData->m_actor == nullptr)
        KSW_FATAL("ovStopAndAttack: no actor!\n");
    bkAnimationActor* model = staticData->m_actor->GetActor();
    // A missing model also ends as a null controller, so the check below covers both cases before
    // the model is used again.
    m_pause = model != nullptr ? model->GetController(staticData->m_pauseAnimation) : nullptr;
    if (m_pause == nullptr)
        KSW_FATAL("ovStopAndAttack: cannot find controller to stop!\n");
    m_attack = model->GetController(staticData->m_attackAnimation);
    if (m_attack == nullptr)
        KSW_FATAL("ovStopAndAttack: cannot find attack controller!\n");
    // The nothrow form returns null when memory runs out, which is what the check after it tests.
    m_releaseTrigger = new (std::nothrow) ovAnimationTimeTrigger(m_attack, staticData->m_releaseTime);
    if (m_releaseTrigger == nullptr)
        KSW_FATAL("ovStopAndAttack: cannot get release trigger!\n");
}

ovStopAndAttack::~ovStopAndAttack()
{
    delete m_releaseTrigger;
}

bool ovStopAndAttack::Start()
{
    m_shotsRemaining = m_staticData->m_shotsPerAttack;
    m_chargeRemaining = m_staticData->m_chargeUpTime;
    if (!m_staticData->m_weapon->IsReadyToFire())
        return false;
    m_mode = &ovStopAndAttack::Mode_WeaponChargeUp;
    return true;
}

void ovStopAndAttack::Mode_WeaponChargeUp(float dt)
{
    m_chargeRemaining -= dt;
    // The weapon is given the share of the charge still to go, which falls towards 0: with 2
    // seconds and steps of 0.5 it gets 0.75, 0.5 and 0.25, and the fourth step moves on without a
    // call. A charge time of 0 leaves here at once, so the division never sees it.
    if (m_chargeRemaining > 0.0f)
    {
        m_staticData->m_weapon->Charge(m_chargeRemaining / m_staticData->m_chargeUpTime);
        return;
    }
    m_mode = &ovStopAndAttack::Mode_WeaponWaitReady;
}

void ovStopAndAttack::Mode_WeaponWaitReady(float)
{
    ovActorWeapon* weapon = m_staticData->m_weapon;
    // The request is repeated each step until the weapon reports ready.
    weapon->CacheFireRequest();
    if (!weapon->IsReadyToFire())
        return;
    m_pause->SetPlaying(false);
    m_attack->SetTime(0.0f);
    m_attack->SetPlaybackType(bkAnimationPlaybackType::once);
    m_attack->SetPlaying(true);
    // Prepared anew for each shot, after the animation has been rewound, since one trigger serves
    // the whole attack.
    m_releaseTrigger->Prepare();
    ovCommandSound::PlayOneShot(m_staticData->m_attackSound, m_staticData->m_actor->GetPosition());
    m_mode = &ovStopAndAttack::Mode_WeaponShooting;
}

void ovStopAndAttack::Mode_WeaponShooting(float)
{
    m_releaseTrigger->Update();
    if (!m_releaseTrigger->IsTriggered())
        return;
    const float offset = m_staticData->m_aimOffset;
    // Without a player to aim before, the weapon keeps its aim.
    const ovCreatureBase* player = ovPlayerManager::GetInstance()->GetFirstPlayer();
    if (offset > 0.0f && player != nullptr)
    {
        // The offset lies along the owner's negative X axis, turned into the world: an unrotated
        // owner with an offset of 2 and a player at (10, 0, 0) aims at (8, 0, 0).
        const mlVector3D back =
            m_staticData->m_actor->GetOrientation().TransformVector(mlVector3D(-offset, 0.0f, 0.0f));
        m_staticData->m_weapon->GetAimControl()->SetInterest(player->GetPosition() + back);
    }
    m_staticData->m_weapon->Fire();
    --m_shotsRemaining;
    m_mode = &ovStopAndAttack::Mode_WeaponWaitAnimFinish;
}

void ovStopAndAttack::Mode_WeaponWaitAnimFinish(float)
{
    if (!m_attack->IsFinished())
        return;
    if (m_shotsRemaining >= 1)
    {
        // The looping animation stays stopped through this next charge; it resumes after the last
        // shot.
        m_chargeRemaining = m_staticData->m_chargeUpTime;
        m_mode = &ovStopAndAttack::Mode_WeaponChargeUp;
        return;
    }
    // SnapStop changes nothing but the mode, so the animations are handed back here before it is
    // called.
    m_attack->SetPlaying(false);
    m_attack->SetTime(0.0f);
    m_pause->SetPlaying(true);
    SnapStop();
}
