/*
 * Steers the Rottermite round the player with a state machine driven by distance band, move
 * progress and one countdown timer. Each Start method refreshes the stored player position, orders
 * a move or an attack if the path is free, and sets the state; Update then waits for the move,
 * attack or timer to end and picks the next Start method. Weapon hits enter the same machine from
 * outside, through StartRetreat.
 */
#include "game/creatures/kinds/OV_CreatureRottermite2.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/creatures/kinds/OV_VivizoreFlock.h"

#include "animation/BK_AnimationActor.h"
#include "physics/PL_CollisionManager.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"

const kswString ovCreatureRottermite2::s_actorName = "ovActorRottermite";

namespace
{

// A player-weapon contact carries this bit in its type.
constexpr int c_weaponHitBit = 8;

mlVector3D TurnedAboutZ(const mlVector3D& v, float angle)
{
    mlVector3D turned = mlQuaternion(mlAxis_Z, angle).TransformVector(v);
    // Clears the fourth component, so adding the result to a position leaves that position's w as
    // it was.
    turned.w = 0.0f;
    return turned;
}

// A draw in [-1, 1]; 0 without the game's random sequence.
float SignedDraw()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(-1.0f, 1.0f) : 0.0f;
}

} // namespace

ovAiModeRottermiteCircle::Band ovAiModeRottermiteCircle::GetBand() const
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    // No player counts as far.
    if (player == nullptr)
        return Band_Far;
    const float d2 = ovScriptRoutines::DistPointsSquared(player->GetPosition(), GetOwner()->GetPosition());
    if (d2 > c_farSquared)
        return Band_Far;
    if (d2 < c_nearSquared)
        return Band_Near;
    return Band_Middle;
}

// With the player at the origin facing along X, the front point is (5.5, 0) and the side points
// are about (5.17, 1.88) and (5.17, -1.88). All lie 5.5 units out, inside the middle band, so
// reaching one leads on to closing in. Without a player the old points stay.
void ovAiModeRottermiteCircle::UpdateTargetInfo()
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return;
    m_playerPosition = player->GetPosition();
    const mlVector3D front = ovSafeUnit(player->GetOrientation().TransformVector(mlVectorX)) * c_frontDistance;
    m_frontPoint = m_playerPosition + front;
    m_leftPoint = m_playerPosition + TurnedAboutZ(front, c_sideAngle);
    m_rightPoint = m_playerPosition + TurnedAboutZ(front, -c_sideAngle);
}

bool ovAiModeRottermiteCircle::CanMoveToPosition(const mlVector3D& from, const mlVector3D& to)
{
    const mlVector3D raise(0.0f, 0.0f, c_pathRaise);
    const mlVector3D a = from + raise;
    mlVector3D b = to + raise;
    // Running on past the end also rejects a target with an obstacle right behind it.
    b = b + ovSafeUnit(b - a) * c_pathOvershoot;
    // Before the collision manager has started, only the line of sight decides.
    if (plCollisionManager::IsStarted())
    {
        plCollisionEntity* hit = nullptr;
        mlVector3D at;
        plCollisionManager::TestRay(hit, at, a, b, c_pathEntityTypes, nullptr);
        if (hit != nullptr)
            return false;
    }
    return ovScriptRoutines::LineOfSight(a, b, c_pathOvershoot);
}

// A refused move leaves any earlier one running; Update decides again once that ends or the timer
// runs out.
void ovAiModeRottermiteCircle::MoveTo(const mlVector3D& target)
{
    ovActorBase* actor = GetOwner()->GetActor();
    if (actor != nullptr && CanMoveToPosition(GetOwner()->GetPosition(), target))
        actor->StartMove(target);
}

mlVector3D ovAiModeRottermiteCircle::ChooseSidePoint() const
{
    shRandom* random = shRandom::GetInstance();
    // Without the random sequence the left point is taken.
    const bool right = random != nullptr && random->GetIntegerBelow(2) == 1;
    return right ? m_rightPoint : m_leftPoint;
}

// Needs a fresh m_playerPosition. For a player at the origin, an owner at (2, 0) and a draw of
// 0.5, the point is 4 units further out and 2.5 aside: (6, -2.5), 6.5 units from the player and so
// in the far band. A draw of 0 backs straight off.
mlVector3D ovAiModeRottermiteCircle::RetreatPoint() const
{
    const float r = SignedDraw();
    const mlVector3D own = GetOwner()->GetPosition();
    const mlVector3D fromPlayer = own - m_playerPosition;
    const mlVector3D away = ovSafeUnit(fromPlayer) * c_swerveAway;
    const mlVector3D side = ovSafeUnit(mlVectorCross(fromPlayer, mlVectorZ)) * (c_swerveAside * r);
    return own + side + away;
}

void ovAiModeRottermiteCircle::StartApproachFrom(bool refresh)
{
    if (refresh)
        UpdateTargetInfo();
    MoveTo(ChooseSidePoint());
    m_state = State_Approach;
}

void ovAiModeRottermiteCircle::StartApproach()
{
    StartApproachFrom(true);
}

void ovAiModeRottermiteCircle::StartRetreat()
{
    UpdateTargetInfo();
    MoveTo(RetreatPoint());
    m_state = State_Retreat;
}

void ovAiModeRottermiteCircle::StartTarget()
{
    UpdateTargetInfo();
    const mlVector3D own = GetOwner()->GetPosition();
    // From 5 units away this aims at a point 3.5 units from the player.
    MoveTo(own - ovSafeUnit(own - m_playerPosition) * c_closeInStep);
    m_state = State_CloseIn;
}

void ovAiModeRottermiteCircle::StartSideStep()
{
    UpdateTargetInfo();
    const mlVector3D own = GetOwner()->GetPosition();
    m_sideStepStart = own;
    // Turning the owner's offset about the player keeps the distance: 4 units before the dash, 4
    // units at its end.
    m_sideStepEnd = m_playerPosition + TurnedAboutZ(own - m_playerPosition, c_sideStepAngle);
    m_sideStepTime = 0.0f;
    ovActorBase* actor = GetOwner()->GetActor();
    if (actor != nullptr && CanMoveToPosition(own, m_sideStepEnd))
    {
        actor->StartSpecific(c_sideStepSpecific);
        m_state = State_SideStep;
        return;
    }
    // With the dash blocked it waits a quarter second, and Update then attacks from where it
    // stands.
    m_timer = c_waitTime;
    m_state = State_Wait;
}

void ovAiModeRottermiteCircle::StartAttack()
{
    UpdateTargetInfo();
    // Set before the checks: if no attack starts, the next Update finds none active and chooses
    // again by band.
    m_state = State_Attack;
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    ovActorBase* actor = GetOwner()->GetActor();
    if (player == nullptr || actor == nullptr)
        return;
    // The plain position is the starting value for the target handed to the next call.
    mlVector3D target = player->GetPosition();
    player->GetTargetPosition(0, target);
    if (CanMoveToPosition(GetOwner()->GetPosition(), target))
    {
        if (actor->IsAttackReady(0))
        {
            if (ovActorInterestPointInfo2Wrapper* turn = actor->GetTurnOnSpotControl())
                turn->SetInterest(target);
            actor->StartTurnOnSpot(false);
            if (ovActorInterestPointInfo2Wrapper* aim = actor->GetTargetControl(0))
                aim->SetInterest(target);
            actor->StartAttack(0);
        }
        return;
    }
    StartApproachFrom(true);
}

void ovAiModeRottermiteCircle::UpdateTarget(float)
{
    ovActorBase* actor = GetOwner()->GetActor();
    // Keeps closing in while the move runs and time is left.
    if (actor->IsMoveActive() && m_timer >= 0.0f)
        return;
    m_timer = c_decideTime;
    switch (GetBand())
    {
    case Band_Far:
        StartApproachFrom(true);
        return;
    case Band_Middle:
        // The short wait replaces the one-second limit set above.
        m_timer = c_waitTime;
        m_state = State_Wait;
        if (ovActorInterestPointInfo2Wrapper* turn = actor->GetTurnOnSpotControl())
            turn->SetInterest(m_playerPosition);
        actor->StartTurnOnSpot(false);
        return;
    case Band_Near:
        StartRetreat();
        return;
    }
}

void ovAiModeRottermiteCircle::UpdateSideStep(float dt)
{
    ovActorBase* actor = GetOwner()->GetActor();
    // Renewed on each step, so the state that follows starts with a full second; only the wait
    // shortens it.
    m_timer = c_decideTime;
    m_sideStepTime += dt;
    const float t = m_sideStepTime / c_sideStepTime;
    if (t <= 1.0f)
    {
        if (bkAnimationActor* body = actor->GetActor())
        {
            // The body is placed directly along a straight line instead of by a move order. At 0.1
            // s a step, t is 0.4, then 0.8; the third step gives 1.2 and picks the next state.
            body->SetPosition(m_sideStepStart * (1.0f - t) + m_sideStepEnd * t);
            ovScriptRoutines::TurnTowardsWorldPosition2D(*body, dt, c_sideStepTurnRate, m_playerPosition, 0);
        }
        return;
    }
    switch (GetBand())
    {
    case Band_Far:
        StartApproachFrom(true);
        break;
    case Band_Near:
        StartRetreat();
        break;
    case Band_Middle:
        m_timer = c_waitTime;
        m_state = State_Wait;
        break;
    }
    // Ends the flag raised by StartSideStep, whichever band was chosen.
    actor->StopSpecific(c_sideStepSpecific);
}

void ovAiModeRottermiteCircle::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    // The cast is unchecked: this mode may only be owned by a Rottermite.
    m_rottermite = static_cast<ovCreatureRottermite2*>(GetOwner());
    if (ovScriptRoutines::GetPlayerAsCreatureBase() == nullptr || GetOwner()->GetActor() == nullptr)
        return;
    // Starting in the middle band also backs off first, so the approach begins from beyond 6
    // units.
    if (GetBand() == Band_Far)
        StartApproach();
    else
        StartRetreat();
}

void ovAiModeRottermiteCircle::Update(float dt)
{
    if (m_state < State_Retreat || m_state > State_SideStep)
        KSW_FATAL("[ovAiModeRottermiteCircle::Update] - Entered an unknown state.");
    ovActorBase* actor = GetOwner()->GetActor();
    if (actor == nullptr || ovScriptRoutines::GetPlayerAsCreatureBase() == nullptr)
        return;
    switch (m_state)
    {
    case State_Retreat:
        if (!actor->IsMoveActive() || m_timer < 0.0f)
        {
            m_timer = c_decideTime;
            // Only the far band ends a retreat; in the middle band it swerves away again.
            if (GetBand() == Band_Far)
                StartApproach();
            else
                StartRetreat();
        }
        break;
    case State_Wait:
        if (m_timer < 0.0f)
            StartAttack();
        break;
    case State_Attack:
        if (actor->IsAttackActive(0))
            break;
        m_timer = c_decideTime;
        switch (GetBand())
        {
        case Band_Far:
            StartApproach();
            break;
        case Band_Middle:
            StartSideStep();
            break;
        case Band_Near:
            StartRetreat();
            break;
        }
        break;
    case State_Approach:
    {
        const Band band = GetBand();
        // Closes in as soon as the middle band is reached, even with the run still active.
        if (band == Band_Middle)
            StartTarget();
        else if (!actor->IsMoveActive() || m_timer < 0.0f)
        {
            m_timer = c_decideTime;
            if (band == Band_Far)
                StartApproach();
            else
                StartRetreat();
        }
        break;
    }
    case State_CloseIn:
        UpdateTarget(dt);
        break;
    case State_SideStep:
        UpdateSideStep(dt);
        break;
    default:
        break;
    }
    // Counts down after the state's work, so a fresh time loses this step at once. At 0.1 s a
    // step, a 0.25 s wait set here reads 0.15, 0.05 and -0.05, and the attack starts on the third
    // step after.
    m_timer -= dt;
}

// The creature.

ovCreatureRottermite2::ovCreatureRottermite2(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback, &m_die,
                &m_shootAtPlayer, &m_circle, &m_actorAttack, &m_wait},
               &m_triggerCallback);
}

void ovCreatureRottermite2::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    // The bit is masked, so other bits in the type do not matter. Every contact, null data
    // included, still goes on to the base handling.
    if (data != nullptr && (data->m_otherType & c_weaponHitBit) != 0 && GetActor() != nullptr &&
        ovScriptRoutines::GetPlayerAsCreatureBase() != nullptr)
        m_circle.StartRetreat();
    ovCreatureAi2::DoHandleObjectCollision(data);
}
