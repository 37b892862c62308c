/*
 * Picks between a run and a patrol walk by the alertness at the moment of each call, and swaps the
 * two in the command list when that alertness changes.
 */
#include "game/enemies/OV_ActorPatrolAndAlertRules.h"

#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_MoveBiped.h"

ovMoveBiped* ovActorPatrolAndAlertRules::GetCurrentMove()
{
    return IsAlert() ? m_alertMove : m_patrolMove;
}

void ovActorPatrolAndAlertRules::StartMove(const mlVector3D& target)
{
    if (IsMoveReady())
        GetCurrentMove()->Start(target, GetGlobalSpeedScale(), 1.0f);
}

void ovActorPatrolAndAlertRules::StopMove()
{
    GetCurrentMove()->Stop();
}

bool ovActorPatrolAndAlertRules::IsMoveActive()
{
    return GetCurrentMove()->IsActive();
}

bool ovActorPatrolAndAlertRules::IsMoveReady()
{
    return !AnyCommandActiveOtherThan(GetCurrentMove());
}

float ovActorPatrolAndAlertRules::HowCloseAreWeToOurMoveCommandPositionSquared()
{
    return GetCurrentMove()->HowCloseAreWeToOurMovePositionSquared();
}

void ovActorPatrolAndAlertRules::SetAlert(bool alert, bool flag)
{
    ovActorSimple::SetAlert(alert, flag);
    // One move leaves before the other joins: going alert removes the walk and adds the run, so
    // the listed move matches the one GetCurrentMove picks.
    RemoveCommand(alert ? m_patrolMove : m_alertMove);
    AddCommand(alert ? m_alertMove : m_patrolMove);
}

void ovActorPatrolAndAlertRules::StartAlert()
{
    if (!IsAlertReady())
        return;
    // Readiness is tested before this, as the started alert is itself an active command.
    m_alert->Start();
    SetAlert(true, false);
}
