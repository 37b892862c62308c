/*
 * Flies a creature round the player and sends it on bomb runs. Update reads the player's position
 * each step and runs one state: approach, settle, circle, travel and charge up, then a run that
 * StartBombRun begins and UpdateBombRun ends. States that start a move pass on to states that wait
 * for the actor to finish it, so a target is chosen once per move. The states share m_timer and
 * m_attempts, which carry over from one state to the next unless a state sets them. The creature
 * hands the charge its placement values at construction and its body and glow in Initialise.
 */
#include "game/creatures/kinds/OV_CreatureKelortian2.h"

#include "game/actors/kinds/OV_ActorKelortian.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemyweapons/OV_KelortianPowerupSequence.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"

#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <algorithm>
#include <cmath>

const kswString ovCreatureKelortian2::s_actorName = "ovActorKelortian";

namespace
{

constexpr float c_degreesToRadians = c_mlPi / 180.0f;
// The path test raises both ends, reaches this far beyond the target and sweeps this radius.
constexpr float c_pathRaise = 0.5f;
constexpr float c_pathOvershoot = 0.5f;
constexpr float c_pathRadius = 0.25f;
// The glow's start when the creature comes into play.
constexpr float c_initialPowerupTime = 0.1f;
constexpr ovSoundList::soundPriority c_bombSoundPriority = 5;

// Uniform in [a, b] from the game's sequence; a while it does not exist.
float Uniform(float a, float b)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(a, b) : a;
}

// Even odds: the next value is 32,768 or more.
bool EvenOdds()
{
    shRandom* random = shRandom::GetInstance();
    // Without the sequence the answer is false, so the callers keep their angle positive.
    return random != nullptr && random->GetIntegerBelow(2) == 1;
}

// Each component uniform in [-s, s], drawn z first.
mlVector3D Jitter(float size)
{
    // Separate statements fix the order of the draws; the arguments of one constructor call may be
    // evaluated in any order.
    mlVector3D v;
    v.z = Uniform(-size, size);
    v.y = Uniform(-size, size);
    v.x = Uniform(-size, size);
    return v;
}

mlVector3D RotatedAboutZ(const mlVector3D& v, float degrees)
{
    return mlQuaternion(mlAxis_Z, degrees * c_degreesToRadians).TransformVector(v);
}

// The unit vector along v; the X axis for a vector too short to have a direction.
mlVector3D SafeUnit(mlVector3D v)
{
    if (!v.NormaliseSafe())
        return mlVector3D(1.0f, 0.0f, 0.0f);
    return v;
}

} // namespace

// The charge.

void ovAiModeKelortianCharge::Reset()
{
    // Only the state machine restarts; the placement values and the body stay as they were set.
    m_state = State_Approach;
    m_timer = 0.0f;
    m_attempts = 0;
}

void ovAiModeKelortianCharge::SetPlacementValues(float hoverHeight, float circleDistance,
                                                 float dropBombDistance)
{
    m_hoverHeight = hoverHeight;
    m_circleDistance = circleDistance;
    m_dropBombDistance = dropBombDistance;
}

// Either pointer may be null: without the actor SetSpeedFactor does nothing, and without the glow
// the charge-up passes straight on to the bomb run.
void ovAiModeKelortianCharge::SetBody(ovActorKelortian* actor, ovKelortianPowerupSequence* powerup)
{
    m_actor = actor;
    m_powerup = powerup;
}

mlVector3D ovAiModeKelortianCharge::FlatOffset(const mlVector3D& player) const
{
    mlVector3D owner = GetOwner()->GetPosition();
    // Levelling the heights makes the offset horizontal, and its length is the circle distance
    // however far off the creature is. With the player at the origin, the creature at (3, 4, 8)
    // and a distance of 10, the result is (6, 8, 0).
    owner.z = player.z;
    return SafeUnit(owner - player) * m_circleDistance;
}

bool ovAiModeKelortianCharge::PathClear(const mlVector3D& target) const
{
    const mlVector3D raise(0.0f, 0.0f, c_pathRaise);
    const mlVector3D a = GetOwner()->GetPosition() + raise;
    const mlVector3D b = target + raise;
    return ovScriptRoutines::LineOfSight(a, b + SafeUnit(b - a) * c_pathOvershoot, c_pathRadius);
}

void ovAiModeKelortianCharge::CollisionStop()
{
    // The waiting states call this before they ask MoveFinished, so a stop made here can count in
    // the same step. The body is not checked for null, because Update has already returned without
    // one.
    if (GetOwner()->DidICollidedWithThisLastFrame(c_collisionStopMask))
        GetOwner()->GetActor()->StopMove();
}

bool ovAiModeKelortianCharge::MoveFinished() const
{
    return !GetOwner()->GetActor()->IsMoveActive();
}

void ovAiModeKelortianCharge::SetSpeedFactor(float factor)
{
    if (m_actor != nullptr)
        m_actor->m_moveSpeedFactor = factor;
}

void ovAiModeKelortianCharge::Update(float dt)
{
    ovActorBase* actor = GetOwner()->GetActor();
    const ovCreatureBase* playerCreature = ovScriptRoutines::GetPlayerAsCreatureBase();
    // Without a body or a player there is nothing to fly at: the state waits.
    if (actor == nullptr || playerCreature == nullptr)
        return;
    const mlVector3D player = playerCreature->GetPosition();
    const float hover = player.z + m_hoverHeight;

    switch (m_state)
    {
    case State_Approach:
    {
        // Aims at the circle distance, up to 35 degrees to either side of the creature's present
        // bearing from the player. The height is written after the jitter, so only the jitter's x
        // and y count.
        const mlVector3D offset = RotatedAboutZ(FlatOffset(player), Uniform(-35.0f, 35.0f));
        mlVector3D target = player + offset + Jitter(Uniform(0.0f, 5.0f));
        target.z = hover;
        // A blocked path starts no move, yet the state still advances; Circle then looks for
        // another way once the pause is over.
        if (PathClear(target))
            actor->StartMove(target);
        m_state = State_Settle;
        m_timer = Uniform(0.5f, 1.5f);
        return;
    }
    case State_Settle:
        CollisionStop();
        if (MoveFinished())
        {
            // The pause runs only after the move has ended. It leaves the timer just below 0,
            // which is where Circle's search time starts.
            if (m_timer < 0.0f)
                m_state = State_Circle;
            else
                m_timer -= dt;
        }
        return;
    // m_timer starts near 0 here and falls by dt with each blocked step, so its size is the time
    // spent searching: after 3 seconds the jitter reaches 3 units per axis, within limits of 1 and
    // 6.
    case State_Circle:
    {
        // The longer no free way is found, the wider the search.
        const mlVector3D offset = FlatOffset(player) + Jitter(std::clamp(std::fabs(m_timer), 1.0f, 6.0f));
        float angle = Uniform(20.0f, 90.0f);
        if (EvenOdds())
            angle = -angle;
        const mlVector3D r = RotatedAboutZ(offset, angle);
        mlVector3D target = player + r;
        target.z = hover;
        if (PathClear(GetOwner()->GetPosition() + SafeUnit(r)))
        {
            actor->StartMove(target);
            m_state = State_Travel;
            m_timer = 0.0f;
        }
        else
            m_timer -= dt;
        return;
    }
    case State_Travel:
        CollisionStop();
        if (MoveFinished())
        {
            m_state = State_ChargeUp;
            m_timer = Uniform(0.25f, 0.5f);
        }
        return;
    case State_ChargeUp:
        // A glow that has not reached its peak sends the creature on another round of Circle and
        // Travel while it builds up. An active glow is not started again, so these rounds do not
        // restart it.
        if (m_timer < 0.0f)
        {
            if (m_powerup != nullptr && !m_powerup->IsActive())
                m_powerup->StartPowerup(c_chargeUpTime);
            // Without a glow there is nothing to build up.
            m_state = m_powerup == nullptr || m_powerup->IsPeak() ? State_StartBombRun : State_Circle;
        }
        else
            m_timer -= dt;
        return;
    case State_BombRun:
        UpdateBombRun(player);
        return;
    case State_StartBombRun:
        // Each step in this state counts, and going back to Circle does not clear the count.
        // Failed tries therefore add up over several rounds until a bomb is dropped, the mode is
        // reset or a reposition sets the count.
        if (m_attempts++ >= c_attemptsBeforeReposition)
        {
            m_state = State_Reposition;
            return;
        }
        CollisionStop();
        // The second run is tried only when the first could not start. When either starts,
        // StartBombRun has already set the state, so Circle is written only after both have
        // failed.
        if (MoveFinished() && !BombRunOne(player) && !BombRunTwo(player))
            m_state = State_Circle;
        return;
    case State_FinishPass:
        CollisionStop();
        if (MoveFinished())
            m_state = State_Circle;
        return;
    case State_Reposition:
    {
        // Draws a new point each step until one can be reached. The height may end above the hover
        // height but not below it.
        mlVector3D p = GetOwner()->GetPosition() + Jitter(Uniform(1.0f, 10.0f));
        p.z = std::max(p.z, hover);
        if (PathClear(p))
        {
            actor->StartMove(p);
            m_state = State_FinishPass;
            m_timer = 0.0f;
            m_attempts = c_attemptsAfterReposition;
        }
        return;
    }
    default:
        KSW_FATAL("[ovAiModeKelortianCharge::Update] - Entered an unknown state.");
    }
}

// The run ends in one of two ways: the move finishes without a drop, or the bomb is dropped. Both
// restore the speed factor and release the attack token; a new way out must do the same, or the
// creature keeps both into its next state.
void ovAiModeKelortianCharge::UpdateBombRun(const mlVector3D& player)
{
    ovCreatureAi2* owner = GetOwner();
    ovActorBase* actor = owner->GetActor();
    CollisionStop();
    if (MoveFinished())
    {
        m_state = State_ChargeUp;
        SetSpeedFactor(1.0f);
        ovCreatureSystem::ReleaseAttackToken(owner);
        return;
    }
    const mlVector3D position = owner->GetPosition();
    mlVector3D p = player;
    // Taken at the creature's own height, so the drop distance is measured in x and y only and the
    // hover height does not count against it.
    p.z = position.z;
    if (ovScriptRoutines::DistPointsSquared(p, position) > m_dropBombDistance * m_dropBombDistance)
        return;
    // The wedge is a triangle with its tip at the creature and its two other corners on either
    // side of the remaining way to the target. A player beside or behind the creature sets off no
    // drop, even within the distance, and the wedge shrinks as the target comes nearer.
    const mlVector3D w = m_target - position;
    const mlVector3D p1 = position + RotatedAboutZ(w, c_dropWedgeDegrees);
    const mlVector3D p2 = position + RotatedAboutZ(w, -c_dropWedgeDegrees);
    // An attack that is not ready does not end the run; the test is repeated each step until the
    // move finishes.
    if (!utPointInsideConvexPoly2D(p, 3, &position, &p1, &p2) || !actor->IsAttackReady(0))
        return;
    SetSpeedFactor(1.0f);
    actor->StartAttack(0);
    if (m_powerup != nullptr)
        m_powerup->Stop();
    // The move is not stopped by the drop. After BombRunOne the state is FinishPass, which waits
    // for the flight to end; after BombRunTwo it is Approach, which picks a new place in the next
    // step.
    m_state = m_stateAfterDrop;
    ovCreatureSystem::ReleaseAttackToken(owner);
    m_attempts = 0;
}

bool ovAiModeKelortianCharge::BombRunOne(const mlVector3D& player)
{
    // Beyond the player, 15 to 30 degrees off the line from the Kelortian through it.
    float angle = 195.0f + Uniform(0.0f, 15.0f);
    if (EvenOdds())
        angle = -angle;
    // With the creature along +x from the player, a circle distance of 10 and an angle of 200, the
    // target lies about (-9.4, -3.4) from the player.
    mlVector3D target = player + RotatedAboutZ(FlatOffset(player), angle);
    target.z = player.z + m_hoverHeight;
    return StartBombRun(target, State_FinishPass);
}

bool ovAiModeKelortianCharge::BombRunTwo(const mlVector3D& player)
{
    // One unit from the player on the Kelortian's side.
    mlVector3D owner = GetOwner()->GetPosition();
    owner.z = player.z;
    mlVector3D target = player + SafeUnit(owner - player);
    target.z = player.z + m_hoverHeight;
    return StartBombRun(target, State_Approach);
}

bool ovAiModeKelortianCharge::StartBombRun(const mlVector3D& target, int32_t stateAfterDrop)
{
    ovCreatureAi2* owner = GetOwner();
    // The path is tested first, so CanAttackNow is not asked on behalf of a run that could not be
    // flown.
    if (!PathClear(target) || !ovCreatureSystem::CanAttackNow(owner))
        return false;
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Kelortian_Attack, owner->GetPosition(),
                                                c_bombSoundPriority);
    SetSpeedFactor(c_bombRunSpeedFactor);
    owner->GetActor()->StartMove(target);
    m_state = State_BombRun;
    // Kept for UpdateBombRun, which builds the drop wedge from it each step; the player may move
    // meanwhile, but the run's target does not.
    m_target = target;
    m_stateAfterDrop = stateAfterDrop;
    return true;
}

// The creature.

ovCreatureKelortian2::ovCreatureKelortian2(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_alert, &m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback,
                &m_die, &m_idle, &m_charge},
               &m_triggerCallback);
    // Without a placement there is nothing to read, and m_charge keeps the values it was
    // constructed with.
    if (placement == nullptr)
        return;
    m_charge.SetPlacementValues(
        ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_hoverHeight.c_str(),
                                          ovAiModeKelortianCharge::c_defaultHoverHeight),
        ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_circleDistance.c_str(),
                                          ovAiModeKelortianCharge::c_defaultCircleDistance),
        ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_dropBombDistance.c_str(),
                                          ovAiModeKelortianCharge::c_defaultDropBombDistance));
}

void ovCreatureKelortian2::Initialise(ovActorBase* actor)
{
    ovCreatureAiKind::Initialise(actor);
    // The pool lends this creature Kelortian bodies only.
    auto* kelortian = static_cast<ovActorKelortian*>(actor);
    // A null actor gives a null glow as well, and SetBody then overwrites both pointers, so
    // nothing from an earlier body is kept.
    ovKelortianPowerupSequence* powerup = kelortian != nullptr ? kelortian->GetPowerupSequence() : nullptr;
    m_charge.SetBody(kelortian, powerup);
    // While this first glow is active, the charge-up state does not start one of its own.
    if (powerup != nullptr)
        powerup->StartPowerup(c_initialPowerupTime);
}
