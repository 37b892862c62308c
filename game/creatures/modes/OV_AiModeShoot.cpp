/*
 * Turns a creature on the spot and fires its actor's attacks, in state machines that advance as
 * the modes are updated. The aiming modes first set the actor's target and turn controls, then
 * call the owner's actor attack mode, which turns, fires and hands control back. A mode that gives
 * way leaves the state to go on from in m_resumeState, and DoReturn copies it into m_state and
 * updates at once. The suppressing fire mode drives the actor itself, shot by shot, and borrows
 * just the wait mode.
 */
#include "game/creatures/modes/OV_AiModeShoot.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/creatures/OV_CommandNode.h"
#include "game/creatures/OV_CreatureAi2.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "game/core/OV_Game.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <cmath>

namespace
{

// The node's action option; -1 without a node.
int NodeActionOption(const ovCreatureAi2& owner)
{
    const ovCommandNode* node = owner.GetCommandNode();
    return node != nullptr ? node->GetActionOption() : -1;
}

// The node's orientation; the creature's own without a node.
mlQuaternion NodeOrientation(const ovCreatureAi2& owner)
{
    const ovCommandNode* node = owner.GetCommandNode();
    return node != nullptr ? node->GetOrientation() : owner.GetOrientation();
}

} // namespace

// Actor attack.

void ovAiModeActorAttack::Reset()
{
    // State 4 has no case in Step, so an update after a reset without a new call ends in the fatal
    // default.
    m_state = m_resumeState = 4;
    m_attackNumber = -1;
    m_attacksLeft = -1;
}

void ovAiModeActorAttack::Call(ovAiMode* caller, int32_t attackCount, bool tracking)
{
    HaveBeenCalled(caller);
    m_state = 0;
    m_resumeState = 4;
    m_attacksLeft = attackCount;
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase& actor = *owner.GetActor();
    m_attackNumber = actor.GetAttackNumber(NodeActionOption(owner));
    // Either the caller's flag or the actor's own attack can ask for tracking, so a caller that
    // passes false may still get the tracking update. Without tracking the controls are not
    // touched here, and an aim set before the call stands.
    if (!tracking && !actor.IsTrackingAttack(m_attackNumber))
    {
        m_update = &ovAiModeActorAttack::Update_WithoutTracking;
        return;
    }
    m_update = &ovAiModeActorAttack::Update_WithTracking;
    // Both controls follow the player while the attacks last.
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return;
    if (ovActorInterestPointInfo2Wrapper* target = actor.GetTargetControl(0))
        target->SetInterest(player);
    if (ovActorInterestPointInfo2Wrapper* turn = actor.GetTurnOnSpotControl())
        turn->SetInterest(player);
}

void ovAiModeActorAttack::Update_WithTracking(float dt)
{
    Step(dt, true);
}

void ovAiModeActorAttack::Update_WithoutTracking(float dt)
{
    Step(dt, false);
}

// State 0 checks the count, 1 starts the turn, 2 fires once the turn is done, 3 waits for the
// attack to end. With a count of 3, m_attacksLeft drops to 2 and then 1 with a wait after each,
// then to 0, which returns to the caller.
void ovAiModeActorAttack::Step(float dt, bool tracking)
{
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase& actor = *owner.GetActor();
    switch (m_state)
    {
    case 0:
        if (m_attacksLeft > 0)
            m_state = 1;
        else
            ReturnToCaller(dt);
        return;
    case 1:
        if (actor.IsTurnOnSpotReady() && actor.IsAttackReady(m_attackNumber))
        {
            actor.StartTurnOnSpot(tracking);
            m_resumeState = 2;
            Return(dt);
        }
        return;
    case 2:
    {
        bool turned;
        if (tracking)
        {
            // Without a turn control nothing is left to turn.
            ovActorInterestPointInfo2Wrapper* turn = actor.GetTurnOnSpotControl();
            const float yaw = turn != nullptr ? turn->HowCloseToTargetOrientation_AxisZ() : 0.0f;
            const float tolerance = c_radiansPerDegree * c_toleranceInDegrees;
            // Squaring drops the sign, so a yaw to either side can pass. The tolerance squared is
            // about 0.000305: a yaw of -0.01 gives 0.0001 and fires, 0.02 gives 0.0004 and waits.
            turned = yaw * yaw < tolerance * tolerance;
        }
        else
            turned = !actor.IsTurnOnSpotActive();
        if (turned)
        {
            actor.StartAttack(m_attackNumber);
            m_resumeState = 3;
            Return(dt);
        }
        return;
    }
    case 3:
        if (actor.IsAttackActive(m_attackNumber))
            return;
        --m_attacksLeft;
        if (m_attacksLeft > 0)
        {
            m_resumeState = 1;
            owner.GetModeWait()->Call(this, c_waitBetweenAttacks);
            return;
        }
        // A tracking turn is stopped after the last attack, not between two, so it is not ended
        // during the waits.
        if (tracking)
            actor.StopTurnOnSpot();
        ReturnToCaller(dt);
        return;
    default:
        KSW_FATAL("[ovAiModeActorAttack::Update] - Entered an unknown state.");
    }
}

// The aiming modes.

bool ovAiModeAimedShot::ShootAtPlayer(ovAiMode& caller)
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return false;
    // Target point 0 is preferred and the player's position is the fallback. The controls get this
    // point, not the player, so the aim stays where it was taken.
    mlVector3D p;
    if (!player->GetTargetPosition(0, p))
        p = player->GetPosition();
    ovCreatureAi2& owner = *caller.GetOwner();
    ovActorBase& actor = *owner.GetActor();
    if (ovActorInterestPointInfo2Wrapper* target = actor.GetTargetControl(0))
        target->SetInterest(p);
    if (ovActorInterestPointInfo2Wrapper* turn = actor.GetTurnOnSpotControl())
        turn->SetInterest(p);
    // The controls must be set before this call, because a tracking attack replaces their interest
    // with the player inside it. Passing the caller on makes the attack return to that mode, so
    // other modes can share this function.
    owner.GetModeActorAttack()->Call(&caller, 1, false);
    return true;
}

bool ovAiModeAimedShot::ReloadByChance(ovAiMode& caller)
{
    shRandom* random = shRandom::GetInstance();
    // The draw comes before the test for a reload mode, so a creature without one still uses up a
    // number of the sequence. Testing first would shift the draws that follow. Without a generator
    // there is no reload.
    const bool drawn = random != nullptr && random->GetIntegerBelow(c_reloadChance) == 0;
    ovAiModeReload* reload = caller.GetOwner()->GetModeReload();
    if (!drawn || reload == nullptr)
        return false;
    reload->Call(&caller);
    return true;
}

void ovAiModeAimedShot::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = 0;
    m_resumeState = 3;
}

void ovAiModeAimedShot::Update(float dt)
{
    switch (m_state)
    {
    case 0:
        if (Aim())
            m_resumeState = 1;
        return;
    case 1:
        // Both the reload and the wait come back to state 2, so a reload takes the place of the
        // pause after the shot.
        m_resumeState = 2;
        if (!ReloadByChance(*this))
            GetOwner()->GetModeWait()->Call(this, c_waitAfterShot);
        return;
    case 2:
        ReturnToCaller(dt);
        return;
    default:
        KSW_FATAL("%s", m_unknownState);
    }
}

bool ovAiModeShootStraight::Aim()
{
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase& actor = *owner.GetActor();
    const mlQuaternion q = NodeOrientation(owner);
    if (ovActorInterestPointInfo2Wrapper* turn = actor.GetTurnOnSpotControl())
        turn->SetInterest(q, true);
    if (ovActorInterestPointInfo2Wrapper* target = actor.GetTargetControl(0))
        target->SetInterest(actor.GetPosition() + q.TransformVector(mlVector3D(c_aimDistance, 0.0f, 0.0f)));
    kswTraceOutput("ovAiModeShootStraight -- (Marrow ID: %d) shoots straight along its node's facing %.3f in step %d\n",
                   static_cast<int>(owner.GetPlacementId()), static_cast<double>(ovScriptRoutines::ExtractSafeAxisZ(q)),
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
    owner.GetModeActorAttack()->Call(this, 1, false);
    return true;
}

bool ovAiModeShootGridWise::Aim()
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return false;
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase& actor = *owner.GetActor();
    const mlVector3D a = actor.GetPosition();
    // Just the yaw of the node is kept, so the four candidate directions stay level even when the
    // node is tilted.
    mlQuaternion q(mlAxis_Z, ovScriptRoutines::ExtractSafeAxisZ(NodeOrientation(owner)));
    const mlQuaternion quarter(mlAxis_Z, c_mlPi * 0.5f);
    const mlVector3D p = player->GetPosition();
    float best = c_mlPi;
    mlQuaternion bestQ = q;
    for (int i = 0; i < 4; ++i)
    {
        // In the frame of the candidate direction, the player's angle is the yaw still left to
        // turn. With the node facing 0 and the player at 100 degrees, the four yaws are 100, 10,
        // 80 and 170, so the second direction, +90, wins.
        const mlVector3D local = mlTransform(q, a, 1.0f).TransformPointInverse(p);
        const float yaw = std::fabs(ovScriptRoutines::AngleToLocalPosition(local));
        // A later direction has to be better by more than c_equalYaw. With the player at 45
        // degrees the first two yaws are both 45, and the facing is kept whatever the rounding.
        if (yaw < best - c_equalYaw)
        {
            best = yaw;
            bestQ = q;
        }
        q = q * quarter;
    }
    if (ovActorInterestPointInfo2Wrapper* turn = actor.GetTurnOnSpotControl())
        turn->SetInterest(bestQ, true);
    if (ovActorInterestPointInfo2Wrapper* target = actor.GetTargetControl(0))
        target->SetInterest(a + bestQ.TransformVector(mlVector3D(c_aimDistance, 0.0f, 0.0f)));
    kswTraceOutput("ovAiModeShootGridWise -- (Marrow ID: %d) shoots along the quarter %.3f nearest the player in step %d\n",
                   static_cast<int>(owner.GetPlacementId()), static_cast<double>(ovScriptRoutines::ExtractSafeAxisZ(bestQ)),
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
    owner.GetModeActorAttack()->Call(this, 1, false);
    return true;
}

// Suppressing fire.

void ovAiModeSuppressingFire::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = 0;
    m_resumeState = 4;
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase& actor = *owner.GetActor();
    m_attackNumber = actor.GetAttackNumber(NodeActionOption(owner));
    m_nextAngleIndex = 0;
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    // Without a player there is no bearing: no shots, the mode waits in state 0.
    m_angleCount = player != nullptr ? c_angleCount : 0;
    if (player == nullptr)
        return;
    // The creature's own yaw plus the player's angle relative to it gives a world bearing. It is
    // taken once, so the fan does not shift as the creature turns or the player moves.
    const float aim = ovScriptRoutines::ExtractSafeAxisZ(actor.GetOrientation()) +
                      ovScriptRoutines::AngleToCreature(owner, *player);
    // Two steps lie on each side of the middle, so a step is 0.3926991 / 2, about 0.196. An aim of
    // 1.0 gives about 0.607, 0.804, 1.0, 1.196 and 1.393.
    const float step = c_halfSpread / static_cast<float>(c_angleCount / 2);
    m_angles[0] = aim - c_halfSpread;
    for (int32_t i = 1; i < c_angleCount; ++i)
        m_angles[i] = m_angles[i - 1] + step;
}

void ovAiModeSuppressingFire::Update(float dt)
{
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase& actor = *owner.GetActor();
    switch (m_state)
    {
    case 0:
        if (m_angleCount == 0)
            return;
        if (m_nextAngleIndex >= m_angleCount)
        {
            m_resumeState = 3;
            owner.GetModeWait()->Call(this, 0.0f);
            return;
        }
        if (actor.IsTurnOnSpotReady())
        {
            if (ovActorInterestPointInfo2Wrapper* turn = actor.GetTurnOnSpotControl())
                turn->SetInterest(mlEulerAngles(0.0f, 0.0f, m_angles[m_nextAngleIndex]), true);
            actor.StartTurnOnSpot(false);
            // The index moves on as the turn starts, so in state 1 it is the shot's number counted
            // from one, and the bearing in use is at m_nextAngleIndex - 1.
            ++m_nextAngleIndex;
            m_state = 1;
        }
        return;
    case 1:
        if (!actor.IsTurnOnSpotActive() && actor.IsAttackReady(m_attackNumber))
        {
            // The target is laid along the facing the turn has reached, not along the bearing in
            // the table, so the shot goes straight ahead.
            if (ovActorInterestPointInfo2Wrapper* target = actor.GetTargetControl(0))
                target->SetInterest(actor.GetPosition() + actor.GetOrientation().TransformVector(
                                                              mlVector3D(c_aimDistance, 0.0f, 0.0f)));
            actor.StartAttack(m_attackNumber);
            kswTraceOutput("ovAiModeSuppressingFire -- (Marrow ID: %d) fires shot %d of %d at bearing %.3f in step %d\n",
                           static_cast<int>(owner.GetPlacementId()), static_cast<int>(m_nextAngleIndex),
                           static_cast<int>(m_angleCount), static_cast<double>(m_angles[m_nextAngleIndex - 1]),
                           static_cast<int>(ovGame::GetSimulationFrameCounter()));
            m_state = 2;
        }
        return;
    case 2:
        if (!actor.IsAttackActive(m_attackNumber))
        {
            m_resumeState = 0;
            owner.GetModeWait()->Call(this, 0.0f);
        }
        return;
    case 3:
        ReturnToCaller(dt);
        return;
    default:
        KSW_FATAL("[ovAiModeSuppressingFire::Update] - Entered an unknown state.");
    }
}
