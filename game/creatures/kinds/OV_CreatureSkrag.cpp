/*
 * The charge loops through run, face and attack, with a follow-through when the player is still
 * near, and never hands control back by itself. Each Update finds the player and the distance
 * anew, then gives the body at most one step of commands and waits for it to be ready. The
 * creature adds this mode beside those it inherits, so it sets its owner and resets it separately.
 */
#include "game/creatures/kinds/OV_CreatureSkrag.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Transform.h"

const kswString ovCreatureSkrag::s_skragActorName = "ovActorSkrag";

void ovAiModeVivizoreCharge::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = State_Run;
    m_resumeState = State_Reset;
    m_player = nullptr;
    ovCreatureAi2& owner = *GetOwner();
    const mlVector3D at = owner.GetPosition();
    kswTraceOutput("ovCreatureSkrag -- (Marrow ID: %d) charges from (%.3f, %.3f, %.3f) at step %d\n",
                   static_cast<int>(owner.GetPlacementId()), at.x, at.y, at.z,
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
}

void ovAiModeVivizoreCharge::Reset()
{
    m_state = State_Reset;
    m_resumeState = State_Reset;
    m_player = nullptr;
}

void ovAiModeVivizoreCharge::DoReturn(float dt)
{
    m_state = m_resumeState;
    Update(dt);
}

void ovAiModeVivizoreCharge::Update(float)
{
    m_player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (m_state < State_Run || m_state >= State_Reset)
        KSW_FATAL("[ovAiModeVivizoreCharge::Update] - Entered an unknown state.");
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase* actor = owner.GetActor();
    if (actor == nullptr)
        return;
    // The distance is flat and strict: 2.9 units give 8.41 and count as near, exactly 3 do not.
    // Without a player this is false.
    const bool near = m_player != nullptr &&
                      ovScriptRoutines::CreatureToCreatureDistSquared2D(owner, *m_player) < c_nearSquared;
    switch (m_state)
    {
    case State_Run:
        if (!actor->IsMoveReady() || m_player == nullptr)
            return;
        if (!near)
        {
            // The goal is renewed whenever the body can take a move, so the run follows a moving
            // player.
            actor->StartMove(m_player->GetPosition());
            return;
        }
        actor->StopMove();
        // If the turn cannot start yet, the state stays State_Run and the next pass measures the
        // distance again.
        if (actor->IsTurnOnSpotReady())
        {
            if (ovActorInterestPointInfo2Wrapper* control = actor->GetTurnOnSpotControl())
                control->SetInterest(m_player->GetPosition());
            actor->StartTurnOnSpot(false);
            m_state = State_Face;
        }
        return;
    case State_Face:
        // Distance is not tested again, so the leap happens even if the player has moved off
        // during the turn.
        if (!actor->IsTurnOnSpotActive() && actor->IsAttackReady(0))
        {
            actor->StartAttack(0);
            m_state = State_Attack;
            const mlVector3D at = owner.GetPosition();
            kswTraceOutput("ovCreatureSkrag -- (Marrow ID: %d) leaps from (%.3f, %.3f, %.3f) at step %d\n",
                           static_cast<int>(owner.GetPlacementId()), at.x, at.y, at.z,
                           static_cast<int>(ovGame::GetSimulationFrameCounter()));
        }
        return;
    case State_Attack:
        if (actor->IsAttackActive(0) || m_player == nullptr)
            return;
        if (!near)
        {
            m_state = State_Run;
            return;
        }
        if (actor->IsMoveReady())
        {
            // The point lies on the body's own x axis: from (10, 0, 0) facing along world y, with
            // unit scale, it is (10, 3.5, 0).
            const mlVector3D ahead = actor->GetTransform().TransformPoint(mlVector3D(c_followThrough, 0.0f, 0.0f));
            actor->StartMove(ahead);
            m_state = State_FollowThrough;
        }
        return;
    case State_FollowThrough:
        if (actor->HowCloseAreWeToOurMoveCommandPositionSquared() < c_followThroughReachedSquared)
            m_state = State_Run;
        return;
    default:
        return;
    }
}

ovCreatureSkrag::ovCreatureSkrag(const dkObject* placement) : ovCreatureVivizore2(placement)
{
    m_skragCharge.SetOwner(this);
}

// The Vivizore's Initialise also arrives here through the virtual call. Its own ResetAllModes
// resets only the inherited charge, not this one.
void ovCreatureSkrag::ResetAllModes()
{
    m_skragCharge.Reset();
    ovCreatureVivizore2::ResetAllModes();
}
