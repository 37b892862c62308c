/*
 * Moves an actor node directly while its animations play, through two commands. The evasive move
 * is a state machine: Start stores the target and begins the turn, then Update runs the member
 * function held in m_mode, refreshes the cue triggers and decides whether the run gives way to a
 * side-step or the leap. The second command is a single leap whose height follows elapsed time and
 * whose end comes from a cue in its animation. Both leaps limit their fall through
 * KeepAboveGround, and neither command moves the actor until Start has been called.
 */
#include "game/actors/commands/OV_ZororMoves.h"

#include "game/actors/commands/OV_CommandSound.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// The turn-away animation turns the body between these times.
constexpr float c_turnAwayStart = 0.23f;
constexpr float c_turnAwayEnd = 0.6f;
// ChooseTurnAway divides the whole angle by this 0.37, and StartMovingMode applies the resulting
// rate only inside the same window, so the two must keep using the same pair of times.
constexpr float c_turnAwayTime = c_turnAwayEnd - c_turnAwayStart;
// The trial yaw that tells which way turns the back to the player.
constexpr float c_trialTurn = 0.033f;
// Squared, so easing begins 0.7 units from the target.
constexpr float c_easeDistanceSquared = 0.49f;
constexpr float c_easeFactor = 0.8f;
// The evasive leap's rise and fall per second.
constexpr float c_leapVerticalSpeed = 2.0f;

// A null node, or one without a transform, reads as the zero vector, so callers need no check of
// their own. The position is relative to the node's parent.
mlVector3D NodeTranslation(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

bkAnimationController* RequireController(bkAnimationActor* actor, const char* name)
{
    bkAnimationController* controller =
        actor != nullptr && name != nullptr ? actor->GetController(kswString(name)) : nullptr;
    if (controller == nullptr)
        KSW_FATAL("ovZororMoveEvasive: animation %s not found!\n", name != nullptr ? name : "(none)");
    return controller;
}

// Leaves the weight alone, so a caller that needs full weight sets it first. A time above zero
// starts the animation part way in, which SideStep and the leap use to make up for a cue noticed
// late.
void PlayFrom(bkAnimationController* controller, bkAnimationPlaybackType type, float time)
{
    controller->SetPlaybackType(type);
    controller->SetPlayReverse(false);
    controller->SetPlaying(true);
    controller->SetTime(time);
}

// The vertical step, raised so that the node does not end the step below the ground.
float KeepAboveGround(const spSceneNode& node, float vertical, ovScriptRoutines::ovHeightMapResultHelper* ground)
{
    // With height 0.05 and a step of -0.2 the sum is negative, so -0.05 is returned and the node
    // lands exactly on the ground. A node already 0.1 below it gets +0.1 and is lifted back up.
    const float height = ovScriptRoutines::GetHeightAboveGround(NodeTranslation(&node), ground);
    return height + vertical < 0.0f ? -height : vertical;
}

// Without a random generator the middle value 0.5 is returned, which makes DrawSideStepTime give
// 2.25 seconds.
float Uniform()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.5f;
}

} // namespace

// ---- ovZororMoveEvasive ----

ovZororMoveEvasive::ovZororMoveEvasive(bkAnimationActor* actor, const ovZororMoveEvasiveStaticData* data)
    : ovMoveBase(actor), m_data(data), m_run(RequireController(actor, data->m_runControllerName)),
      m_leftStep(RequireController(actor, data->m_leftStepControllerName)),
      m_rightStep(RequireController(actor, data->m_rightStepControllerName)),
      m_turnAway(RequireController(actor, data->m_turnAwayControllerName)),
      m_leap(RequireController(actor, data->m_leapControllerName)), m_footstep1(m_run, data->m_footstepTime1),
      m_footstep2(m_run, data->m_footstepTime2), m_leftCue(m_run, data->m_leftCueTime),
      m_rightCue(m_run, data->m_rightCueTime), m_leapEnd(m_leap, data->m_leapTime),
      m_stepLength(ovGame::GetStepTime()), m_sideStepTimer(DrawSideStepTime())
{
}

float ovZororMoveEvasive::DrawSideStepTime() const
{
    return 1.5f + 1.5f * Uniform();
}

// Ignores height. The result is squared, so compare it only with squared limits: the near limit of
// 30 is about 5.5 units.
float ovZororMoveEvasive::HowCloseAreWeToOurMovePositionSquared()
{
    return ovScriptRoutines::DistPointsSquared2D(NodeTranslation(m_actor), m_target);
}

void ovZororMoveEvasive::BeginTurnAway()
{
    m_startSound = ovCommandSound::PlayOneShot(static_cast<ovSoundList::soundIDlist>(c_startSound),
                                               NodeTranslation(m_actor));
    PlayFrom(m_turnAway, bkAnimationPlaybackType::onceAndHold, 0.0f);
    m_mode = &ovZororMoveEvasive::StartMovingMode;
    m_state = State_TurningAway;
}

// The result has no sign, so it tells how far to turn but not which way; ChooseTurnAway finds the
// side. Zero means that no turn is needed or that none can be worked out, as when there is no
// player.
float ovZororMoveEvasive::BackToPlayerAngle() const
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return 0.0f;
    const mlTransform& body = m_actor->GetLocalToParentTransformOrIdentity();
    // The body faces along its local x axis, the same axis the run advances on, so the negated
    // axis is its back. Dropping z afterwards keeps slopes and height differences out of the
    // angle.
    mlVector3D back = -body.GetRotation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    back.z = 0.0f;
    mlVector3D toPlayer = player->GetPosition() - body.GetTranslation();
    toPlayer.z = 0.0f;
    // A player on the body (or a body facing straight up) gives no way to turn.
    if (!back.NormaliseSafe() || !toPlayer.NormaliseSafe())
        return 0.0f;
    float c = back * toPlayer;
    // Rounding can push the dot product of two unit vectors just past 1, for which acos would
    // return NaN and spoil the orientation.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    float angle = std::acos(c);
    if (angle > c_mlPi)
        angle -= c_mlPi;
    return angle;
}

// Spreads the turn evenly over the window: an angle of 1.85 radians gives 5 radians per second,
// and the trial yaw is then 0.165 radians.
void ovZororMoveEvasive::ChooseTurnAway()
{
    const float angle = BackToPlayerAngle();
    m_turnAwayRate = angle / c_turnAwayTime;
    // Which way the back comes round to the player: try a small yaw to the left and measure again.
    const mlQuaternion saved = m_actor->GetOrientation();
    mlEulerAngles euler = mlEulerAnglesFromQuaternion(saved);
    euler.z += c_trialTurn * m_turnAwayRate;
    m_actor->SetOrientation(mlQuaternionFromEulerAngles(euler));
    const float tried = BackToPlayerAngle();
    // The trial was only a measurement, so the orientation is put back before anything else sees
    // it. An unchanged angle counts as left, which does no harm when the angle and so the rate are
    // zero.
    m_actor->SetOrientation(saved);
    m_turnLeft = !(tried > angle);
}

// May be called again while the move is under way. The new target and scales are stored at once,
// but a turn, side-step or leap in progress is not interrupted; the run picks the target up when
// it next steps.
bool ovZororMoveEvasive::Start(const mlVector3D& target, float speedScale, float turnScale)
{
    m_speedScale = speedScale;
    m_turnScale = turnScale;
    m_target = target;
    m_run->SetPlaybackSpeed(speedScale * m_data->m_speedFactor);
    // Measured against the target stored just above, so that assignment has to come first.
    if (HowCloseAreWeToOurMovePositionSquared() < m_nearDistanceSquared)
    {
        m_longMove = false;
        // A move already under way only loses its long-move flag. Once it is running again, the
        // next right cue starts the leap.
        if (m_state != State_Idle)
            return true;
        BeginTurnAway();
        return true;
    }
    if (m_state == State_Running)
    {
        m_mode = &ovZororMoveEvasive::MovingMode;
        m_longMove = true;
        return true;
    }
    if (m_state != State_Idle)
        return true;
    BeginTurnAway();
    // Set after the turn has begun, so a far start from idle runs with side-steps until MovingMode
    // finds the target near.
    m_longMove = true;
    ChooseTurnAway();
    return true;
}

void ovZororMoveEvasive::RestartRun(float time)
{
    m_run->SetPlaybackType(bkAnimationPlaybackType::loop);
    m_run->SetPlayReverse(false);
    m_run->SetWeight(1.0f);
    m_run->SetPlaying(true);
    m_run->SetTime(time);
}

// Holds the actor in place while the turn-away animation plays, yawing it only inside the turning
// window, then hands over to the run.
void ovZororMoveEvasive::StartMovingMode(float dt)
{
    if (m_turnAway->IsFinished())
    {
        m_turnAway->SetPlaying(false);
        RestartRun(0.0f);
        // The run was just set to time 0 by hand, so its triggers are prepared again before they
        // next read it.
        m_leftCue.Prepare();
        m_rightCue.Prepare();
        m_leapEnd.Prepare();
        m_footstep1.Prepare();
        m_footstep2.Prepare();
        m_mode = &ovZororMoveEvasive::MovingMode;
        m_state = State_Running;
        return;
    }
    const float time = m_turnAway->GetTime();
    if (time > c_turnAwayStart && time < c_turnAwayEnd)
    {
        mlEulerAngles euler = mlEulerAnglesFromQuaternion(m_actor->GetOrientation());
        // The rate is per second, so the yaw does not depend on the step length: 5 radians per
        // second over the 0.37 second window adds up to about 1.85 radians.
        euler.z += (m_turnLeft ? 1.0f : -1.0f) * m_turnAwayRate * dt;
        m_actor->SetOrientation(mlQuaternionFromEulerAngles(euler));
    }
}

void ovZororMoveEvasive::MovingMode(float dt)
{
    // The distance covered in one nominal game step. With a factor and scale of 1, a speed of 3
    // and a step of 0.1 seconds, the move counts as arrived within 0.3 units.
    const float arrival = m_data->m_speedFactor * m_data->m_runSpeed * m_stepLength * m_speedScale;
    // Arrived: stopped, but this step still turns without advancing.
    if (HowCloseAreWeToOurMovePositionSquared() < arrival * arrival)
        SnapStop();
    const float d2 = HowCloseAreWeToOurMovePositionSquared();
    if (d2 < m_nearDistanceSquared)
        m_longMove = false;
    // Worked out after the arrival test on purpose: SnapStop has set the speed scale to 0, so the
    // step comes out as 0 and the actor does not advance.
    float step = dt * m_data->m_speedFactor * m_speedScale * m_data->m_runSpeed;
    // Reached when dt is longer than the nominal step used for the arrival test. Placing the actor
    // on the target stops it from running past.
    if (d2 < step * step)
        m_actor->SetPosition(m_target);
    else
    {
        // The limit is a share of the squared distance, so it tightens quickly: 0.5 units away the
        // step is at most 0.8 * 0.25 = 0.2. Below 0.7 units it is always shorter than the way
        // left.
        if (d2 < c_easeDistanceSquared && step > c_easeFactor * d2)
            step = c_easeFactor * d2;
        ovScriptRoutines::TurnTowardsWorldPosition2D(
            *m_actor, dt, m_turnScale * m_data->m_turnRate * m_data->m_speedFactor, m_target, 0);
        ovScriptRoutines::AddLocalOffsetToPosition(*m_actor, mlVector3D(step, 0.0f, 0.0f));
    }
    if (ovSceneNodeHeightMapHelper* helper = m_data->m_actor->GetHeightMapHelper())
        helper->NormaliseToGround();
    if (m_data->m_footstepSound == 0)
        return;
    for (ovAnimationTimeTrigger* footstep : {&m_footstep1, &m_footstep2})
    {
        footstep->Update();
        if (footstep->IsTriggered())
            ovCommandSound::PlayOneShot(static_cast<ovSoundList::soundIDlist>(m_data->m_footstepSound),
                                        NodeTranslation(m_actor));
    }
}

// Does nothing until the run reaches the cue for the wanted side. The timer then stays at or below
// zero, so Update asks again on its next call.
void ovZororMoveEvasive::SideStep(bool left)
{
    ovAnimationTimeTrigger& cue = left ? m_leftCue : m_rightCue;
    if (!cue.IsTriggered())
        return;
    // Carries over the time by which the cue was passed. With a cue at 0.30 noticed at 0.32, the
    // step animation starts at 0.02.
    const float overshoot = cue.GetTimeTriggered() - cue.GetTriggerTime();
    m_run->SetPlaying(false);
    // The stopped run is parked at the same time that EndSideStep will later resume it from.
    m_run->SetTime(left ? m_data->m_rightCueTime : m_data->m_leftCueTime);
    bkAnimationController* step = left ? m_leftStep : m_rightStep;
    step->SetWeight(1.0f);
    PlayFrom(step, bkAnimationPlaybackType::onceAndHold, overshoot);
    // Left steps minus right steps. Update forces the opposite side at 2 or -2, so the count stays
    // within that range and the actor does not drift far to one side.
    m_sideBalance += left ? 1 : -1;
    m_lastSideLeft = left;
    m_state = left ? State_LeftStep : State_RightStep;
    m_mode = left ? &ovZororMoveEvasive::LeftSideStepMode : &ovZororMoveEvasive::RightSideStepMode;
    m_sideStepTimer = DrawSideStepTime();
}

// The mode runs before the triggers are refreshed, so it sees the cues found by the previous call.
// A side-step or leap chosen below makes its first movement on the next call.
void ovZororMoveEvasive::Update(float dt)
{
    (this->*m_mode)(dt);
    m_leftCue.Update();
    m_rightCue.Update();
    m_leapEnd.Update();

    if (m_state == State_Running)
    {
        m_sideStepTimer -= dt;
        if (m_plainRun)
        {
            // An ordinary run: neither side-steps nor the leap.
        }
        else if (m_longMove)
        {
            // The side is chosen again on each step until its cue comes round.
            if (m_sideStepTimer <= 0.0f)
            {
                bool left;
                // After two lefts from a balance of 0 the count is 2 and the next step must be a
                // right, which brings it back to 1 and allows a free choice again.
                if (m_sideBalance >= 2 || m_sideBalance <= -2)
                    left = !m_lastSideLeft;
                else
                {
                    shRandom* random = shRandom::GetInstance();
                    left = random != nullptr ? random->GetIntegerBelow(2) == 1 : !m_lastSideLeft;
                }
                SideStep(left);
            }
        }
        else if (m_rightCue.IsTriggered())
        {
            const float overshoot = m_rightCue.GetTimeTriggered() - m_rightCue.GetTriggerTime();
            m_run->SetPlaying(false);
            m_run->SetTime(m_data->m_rightCueTime);
            m_leap->SetWeight(1.0f);
            PlayFrom(m_leap, bkAnimationPlaybackType::onceAndHold, overshoot);
            // Clears what the trigger holds from an earlier leap, since LeapMode ends as soon as
            // it finds it triggered.
            m_leapEnd.Prepare();
            m_state = State_Leaping;
            m_mode = &ovZororMoveEvasive::LeapMode;
            m_leapTimeElapsed = 0.0f;
        }
    }

    // The simple actor's health stops at 0, so 0 counts as dead.
    if (m_startSound != 0 && m_data->m_actor->GetHealth() <= 0.0f)
    {
        ovCommandSound::StopOneShot(m_startSound);
        m_startSound = 0;
    }
}

void ovZororMoveEvasive::EndSideStep(bkAnimationController* step, float resumeTime)
{
    step->SetPlaying(false);
    RestartRun(resumeTime);
    m_leftCue.Prepare();
    m_rightCue.Prepare();
    m_footstep1.Prepare();
    m_footstep2.Prepare();
    m_mode = &ovZororMoveEvasive::MovingMode;
    m_state = State_Running;
}

// Positive y is the actor's left, so the right step negates the sideways speed. The call in which
// the animation would finish only hands back to the run and adds no offset.
void ovZororMoveEvasive::LeftSideStepMode(float dt)
{
    if (m_leftStep->FinishesWithinTime(dt))
    {
        EndSideStep(m_leftStep, m_data->m_rightCueTime);
        return;
    }
    ovScriptRoutines::AddLocalOffsetToPosition(
        *m_actor, mlVector3D(m_data->m_sideStepForwardSpeed * dt, m_data->m_sideStepSidewaysSpeed * dt, 0.0f));
}

void ovZororMoveEvasive::RightSideStepMode(float dt)
{
    if (m_rightStep->FinishesWithinTime(dt))
    {
        EndSideStep(m_rightStep, m_data->m_leftCueTime);
        return;
    }
    ovScriptRoutines::AddLocalOffsetToPosition(
        *m_actor, mlVector3D(m_data->m_sideStepForwardSpeed * dt, -m_data->m_sideStepSidewaysSpeed * dt, 0.0f));
}

void ovZororMoveEvasive::LeapMode(float dt)
{
    if (m_leapEnd.IsTriggered())
    {
        // The move still counts as active in this state, and Start will not begin a new one from
        // it; SnapStop is what returns it to idle.
        m_state = State_LeapFinished;
        m_leap->SetPlaying(false);
        return;
    }
    m_leapTimeElapsed += dt;
    // Rises for the first half of the leap time and falls for the rest: a leap of 0.6 seconds goes
    // up 0.6 units and comes down by the same amount.
    float vertical = m_leapTimeElapsed < 0.5f * m_data->m_leapTime ? c_leapVerticalSpeed * dt
                                                                   : -c_leapVerticalSpeed * dt;
    vertical = KeepAboveGround(*m_actor, vertical, &m_ground);
    ovScriptRoutines::AddLocalOffsetToPosition(*m_actor, mlVector3D(m_data->m_leapForwardSpeed * dt, 0.0f, vertical));
}

// Also the way out of a finished leap. The zero speed scale lasts until the next Start, and the
// start sound is not stopped here.
void ovZororMoveEvasive::SnapStop()
{
    for (bkAnimationController* controller : {m_run, m_leftStep, m_rightStep, m_turnAway, m_leap})
        controller->SetPlaying(false);
    m_mode = &ovZororMoveEvasive::NullMode;
    m_state = State_Idle;
    m_speedScale = 0.0f;
}

// ---- ovZororLeap ----

namespace
{

// Runs inside the constructor's initialiser list, before the landing trigger is built on the
// controller it returns, so m_leap must stay declared ahead of m_landing.
bkAnimationController* FindLeap(const ovZororLeapStaticData* data)
{
    if (data == nullptr || data->m_actor == nullptr)
        KSW_FATAL("ovZororLeap: actor not specified in ctor!\n");
    bkAnimationController* leap =
        data->m_leapControllerName != nullptr ? data->m_actor->GetController(kswString(data->m_leapControllerName))
                                              : nullptr;
    if (leap == nullptr)
        KSW_FATAL("ovZororLeap: leap controller not found!\n");
    return leap;
}

} // namespace

ovZororLeap::ovZororLeap(const ovZororLeapStaticData* data)
    : m_data(data), m_leap(FindLeap(data)), m_landing(m_leap, data->m_leapTime)
{
}

bool ovZororLeap::IsActive()
{
    return m_leap->IsPlaying();
}

// Leaves the bomb flag as it is. A caller has to use Reset after a landing, or the flag from that
// leap is still set during the next one.
bool ovZororLeap::Start(float)
{
    if (m_leap->IsPlaying())
        return true;
    m_leapTimeElapsed = 0.0f;
    m_fallTime = 0.0f;
    m_fallHeight = 0.0f;
    m_leap->SetTime(0.0f);
    m_leap->SetPlaybackSpeed(m_data->m_playbackSpeed);
    m_leap->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_leap->SetPlayReverse(false);
    m_leap->SetPlaying(true);
    m_landing.Prepare();
    return true;
}

void ovZororLeap::Update(float dt)
{
    m_landing.Update();
    if (!m_leap->IsPlaying())
        return;
    if (m_landing.IsTriggered())
    {
        m_leap->SetPlaying(false);
        m_bomb = true;
        return;
    }
    m_leapTimeElapsed += dt;
    const float forward = m_data->m_forwardSpeed * dt;
    float vertical;
    if (m_leapTimeElapsed < 0.5f * m_data->m_leapTime)
        vertical = m_data->m_risingSpeed * dt;
    else
    {
        m_fallTime += dt;
        const float drop = m_data->m_forwardSpeed / 6.0f * m_fallTime;
        // Gives the total fall since the top, not the fall of this step, so the previous total is
        // subtracted below. At forward speed 6, fall times of 0.1 and 0.2 give -0.001 and -0.004,
        // and the second step moves by -0.003.
        const float fallHeight = -0.1f * drop * drop;
        vertical = fallHeight - m_fallHeight;
        m_fallHeight = fallHeight;
    }
    vertical = KeepAboveGround(*m_data->m_actor, vertical, &m_ground);
    ovScriptRoutines::AddLocalOffsetToPosition(*m_data->m_actor, mlVector3D(forward, 0.0f, vertical));
}

// Stopping early does not set the bomb flag; only reaching the landing cue does.
void ovZororLeap::SnapStop()
{
    m_leap->SetPlaying(false);
}
