/*
 * Runs the Shnoova's charge and wires up the modes of the Riduri family. The charge steps between
 * running and after-attack; the attack and wait modes come back through DoReturn, which loads the
 * stored return state and updates at once. The creatures' constructors give each mode its owner,
 * and Initialise resets modes and callbacks before play starts.
 */
#include "game/creatures/kinds/OV_CreatureRiduri2.h"

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

const kswString ovCreatureRiduri2::s_actorName = "ovActorRiduri2";
const kswString ovCreatureBlueRiduri::s_actorName = "ovActorBlueRiduri";
const kswString ovCreatureShnoova::s_actorName = "ovActorShnoova";

// The charge.

void ovAiModeShnoovaCharge::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = State_Charging;
    m_returnState = State_None;
}

void ovAiModeShnoovaCharge::Update(float)
{
    ovCreatureAi2* owner = GetOwner();
    ovActorBase* actor = owner->GetActor();
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (m_state != State_Charging && m_state != State_AfterAttack)
        KSW_FATAL("[ovAiModeShnoovaCharge::Update] - Entered an unknown state.");
    // Without a body or a player there is nothing to run at: the state waits.
    if (actor == nullptr || player == nullptr)
        return;
    const float d2 = ovScriptRoutines::CreatureToCreatureDistSquared2D(*owner, *player);

    if (m_state == State_AfterAttack)
    {
        // At 4 units (16 < 25) it pauses; at exactly 5 it charges again.
        if (d2 >= c_chargeDistanceSquared)
        {
            m_state = State_Charging;
            return;
        }
        owner->GetModeWait()->Call(this, c_pause);
        m_returnState = State_Charging;
        return;
    }

    if (d2 >= c_chargeDistanceSquared)
    {
        // Aimed in 3D; the stop test above is over the ground only.
        const mlVector3D p = player->GetPosition();
        const mlVector3D a = owner->GetPosition();
        mlVector3D u = p - a;
        u.NormaliseSafe();
        // With the player 10 units off the goal lies 7.5 units ahead. It is inside the 5-unit stop
        // distance, so the stop test ends the run before the goal is reached.
        actor->StartMove(a + u * (mlDistanceBetween(a, p) - c_stopShort));
        return;
    }
    actor->StopMove();
    // The attack waits for the run to end; if the player gets away meanwhile, the next step
    // charges again.
    if (actor->IsMoveActive())
        return;
    owner->GetModeActorAttack()->Call(this, 1, true);
    m_returnState = State_AfterAttack;
}

// The creatures.

ovCreatureRiduri2::ovCreatureRiduri2(const dkObject* placement) : ovCreatureAiKind(placement)
{
    // The trigger callback without actor reset stays off the list: ResetAllModes leaves both
    // callbacks alone.
    AdoptModes({&m_alert,
                &m_attackMain,
                &m_follow,
                &m_gotoNextNode,
                &m_patrolMain,
                &m_wasteTime,
                &m_triggerCallback,
                &m_activationSquatStart,
                &m_ambushAttack,
                &m_die,
                &m_idle,
                &m_shootAtPlayer,
                &m_squatAttack,
                &m_suppressingFire,
                &m_shootStraight,
                &m_actorAttack,
                &m_ambushJump,
                &m_squat,
                &m_standup,
                &m_wait,
                &m_reload},
               &m_triggerCallback);
    // Being off the list, it needs its owner set by hand.
    m_triggerCallbackNoActorReset.SetOwner(this);
}

void ovCreatureRiduri2::Initialise(ovActorBase* actor)
{
    // Virtual: on a Shnoova this resets only the charge.
    ResetAllModes();
    m_triggerCallback.Reset();
    m_triggerCallbackNoActorReset.Reset();
    ovCreatureAi2::Initialise(actor);
}

ovCreatureShnoova::ovCreatureShnoova(const dkObject* placement) : ovCreatureRiduri2(placement)
{
    // The charge does not exist yet while the Riduri2 constructor adopts its list, so its owner is
    // set here.
    m_charge.SetOwner(this);
}
