/*
 * Moves two kinds of body over the ground, each through modes that choose their own successor, so
 * a change of mode takes effect on the next step. The first turns on the spot until it faces the
 * target, then glides forwards along its own facing. The second slides straight at the target
 * whatever it faces, with a looping animation and footsteps, and looks at the player or the target
 * on the way. Start stores scales and target before choosing a mode, because the arrival tests
 * read them; SnapStop ends a move and zeroes the speed scale.
 */
#include "game/actors/commands/OV_MoveRuvazuva.h"

#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

#include <cmath>

namespace
{

// A heading within this needs no turn before gliding.
constexpr float c_glideTolerance = 0.01f;
// The turn on the spot ends within this.
constexpr float c_turnTolerance = 0.001f;
// Inside this squared distance (0.7²) the step eases in.
constexpr float c_easeDistanceSquared = 0.49f;
constexpr float c_easeFactor = 0.8f;

mlVector3D NodeTranslation(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

// Works on the actor from the data record; without an actor or a helper the height stays as it is.
void NormaliseToGround(ovActorBase* actor)
{
    if (actor == nullptr)
        return;
    if (ovSceneNodeHeightMapHelper* helper = actor->GetHeightMapHelper())
        helper->NormaliseToGround();
}

} // namespace

// ---- ovMoveRuvazuva ----

ovMoveRuvazuva::ovMoveRuvazuva(bkAnimationActor* actor, const ovMoveRuvazuvaStaticData* data)
    : ovMoveBase(actor), m_data(data), m_stepLength(ovGame::GetStepTime())
{
}

float ovMoveRuvazuva::GetArrivalDistance() const
{
    return m_data->m_speedFactor * m_data->m_speed * m_stepLength * m_speedScale;
}

float ovMoveRuvazuva::HowCloseAreWeToOurMovePositionSquared()
{
    return ovScriptRoutines::DistPointsSquared2D(NodeTranslation(m_actor), m_target);
}

// The two comparisons differ at the edge: with a speed scale of 0, a body exactly on its target
// has arrived for orAt but not for the strict test.
bool ovMoveRuvazuva::Arrived(bool orAt)
{
    const float a = GetArrivalDistance();
    const float d2 = HowCloseAreWeToOurMovePositionSquared();
    return orAt ? d2 <= a * a : d2 < a * a;
}

bool ovMoveRuvazuva::Start(const mlVector3D& target, float speedScale, float turnScale)
{
    m_speedScale = speedScale;
    m_turnScale = turnScale;
    m_target = target;
    // A turn of nothing: the whole heading comes back.
    const float heading = ovScriptRoutines::TurnTowardsWorldPosition2D(*m_actor, 0.0f, 0.0f, m_target, 0);
    // Comes before the arrival test, so even a target within reach is faced first, and a glide
    // under way goes back to turning.
    if (heading <= -c_glideTolerance || heading >= c_glideTolerance)
    {
        m_mode = &ovMoveRuvazuva::TurningMode;
        m_moving = true;
        return true;
    }
    if (Arrived(true))
    {
        if (m_moving)
            m_mode = &ovMoveRuvazuva::StopMovingMode;
    }
    else if (m_moving)
        m_mode = &ovMoveRuvazuva::MovingMode;
    else
    {
        m_mode = &ovMoveRuvazuva::StartMovingMode;
        m_moving = true;
    }
    return true;
}

void ovMoveRuvazuva::TurningMode(float dt)
{
    const float rate = m_turnScale * m_data->m_turnRate * m_data->m_speedFactor;
    const float remaining = ovScriptRoutines::TurnTowardsWorldPosition2D(*m_actor, dt, rate, m_target, 0);
    // Tighter than the tolerance in Start: a heading off by 0.005 glides at once, but a turn
    // already begun continues past it down to 0.001.
    if (remaining > -c_turnTolerance && remaining < c_turnTolerance)
        m_mode = &ovMoveRuvazuva::StartMovingMode;
}

void ovMoveRuvazuva::StartMovingMode(float)
{
    m_mode = Arrived(false) ? &ovMoveRuvazuva::StopMovingMode : &ovMoveRuvazuva::MovingMode;
}

void ovMoveRuvazuva::MovingMode(float dt)
{
    if (Arrived(false))
    {
        m_mode = &ovMoveRuvazuva::StopMovingMode;
        return;
    }
    float step = dt * m_data->m_speedFactor * m_speedScale * m_data->m_speed;
    const float d2 = HowCloseAreWeToOurMovePositionSquared();
    if (d2 < step * step)
        m_actor->SetPosition(m_target);
    else
    {
        // The cap uses the squared distance, so steps shrink quickly near the target: at 0.5 away
        // a step is at most 0.2, at 0.3 at most 0.072. Below 0.7 the cap is less than 0.56 of the
        // distance, so it cannot overshoot.
        if (d2 < c_easeDistanceSquared && step > c_easeFactor * d2)
            step = c_easeFactor * d2;
        // Turning comes first because the offset below follows the body's local X axis; the facing
        // steers the path.
        ovScriptRoutines::TurnTowardsWorldPosition2D(
            *m_actor, dt, m_turnScale * m_data->m_turnRate * m_data->m_speedFactor, m_target, 0);
        ovScriptRoutines::AddLocalOffsetToPosition(*m_actor, mlVector3D(step, 0.0f, 0.0f));
    }
    NormaliseToGround(m_data->m_actor);
}

void ovMoveRuvazuva::StopMovingMode(float)
{
    SnapStop();
}

void ovMoveRuvazuva::SnapStop()
{
    m_mode = &ovMoveRuvazuva::NullMode;
    m_moving = false;
    m_speedScale = 0.0f;
}

// ---- ovMoveMultiDirectional ----

ovMoveMultiDirectional::ovMoveMultiDirectional(bkAnimationActor* actor, const ovMoveMultiDirectionalStaticData* data)
    : ovMoveBase(actor), m_data(data), m_stepLength(ovGame::GetStepTime())
{
    m_move = actor != nullptr ? actor->GetController(data->m_moveControllerName) : nullptr;
    // The triggers watch the move animation, so none are made without its controller. This object
    // owns the array.
    if (m_move != nullptr && data->m_footstepCount > 0 && data->m_footstepTimes != nullptr)
    {
        m_footstepCount = data->m_footstepCount;
        m_footsteps = new ovAnimationTimeTrigger[m_footstepCount];
        for (int i = 0; i < m_footstepCount; ++i)
            m_footsteps[i] = ovAnimationTimeTrigger(m_move, data->m_footstepTimes[i]);
    }
}

ovMoveMultiDirectional::~ovMoveMultiDirectional()
{
    delete[] m_footsteps;
}

float ovMoveMultiDirectional::HowCloseAreWeToOurMovePositionSquared()
{
    return ovScriptRoutines::DistPointsSquared2D(NodeTranslation(m_actor), m_target);
}

bool ovMoveMultiDirectional::Arrived(bool orAt)
{
    const float a = m_data->m_speedFactor * m_data->m_speed * m_stepLength * m_speedScale;
    const float d2 = HowCloseAreWeToOurMovePositionSquared();
    return orAt ? d2 <= a * a : d2 < a * a;
}

bool ovMoveMultiDirectional::PlayerIsFar() const
{
    const float distance = m_data->m_playerDistance;
    return ovScriptRoutines::DistToPlayerSquared(*m_actor) > distance * distance;
}

bool ovMoveMultiDirectional::Start(const mlVector3D& target, float speedScale, float turnScale)
{
    m_speedScale = speedScale;
    m_turnScale = turnScale;
    m_target = target;
    const float far = m_data->m_targetDistance;
    // On a long trip with the player far off, the body swings round to the target at once, not at
    // the turn rate.
    if (ovScriptRoutines::DistPointsSquared(NodeTranslation(m_actor), target) > far * far)
    {
        m_longMove = true;
        if (PlayerIsFar())
        {
            const mlVector3D local = m_actor->GetLocalToParentTransformOrIdentity().TransformPointInverse(target);
            m_actor->Rotate(spSceneNode::RotationType_Local, mlAxis_Z, ovScriptRoutines::AngleToLocalPosition(local));
        }
    }
    // Scaled like the movement, so the animation keeps pace with the ground covered.
    if (m_move != nullptr)
        m_move->SetPlaybackSpeed(speedScale * m_data->m_speedFactor);
    if (Arrived(true))
    {
        if (m_moving)
            m_mode = &ovMoveMultiDirectional::StopMovingMode;
    }
    else if (m_moving)
        m_mode = &ovMoveMultiDirectional::MovingMode;
    else
    {
        m_mode = &ovMoveMultiDirectional::StartMovingMode;
        m_moving = true;
    }
    return true;
}

void ovMoveMultiDirectional::StartMovingMode(float)
{
    if (Arrived(false))
    {
        m_mode = &ovMoveMultiDirectional::StopMovingMode;
        return;
    }
    // The loop is rewound here and not in Start, so a new target given during a move does not
    // restart it.
    if (m_move != nullptr)
    {
        m_move->SetPlaybackType(bkAnimationPlaybackType::loop);
        m_move->SetPlaying(true);
        m_move->SetWeight(1.0f);
        m_move->SetTime(0.0f);
        for (int i = 0; i < m_footstepCount; ++i)
            m_footsteps[i].Prepare();
    }
    m_mode = &ovMoveMultiDirectional::MovingMode;
}

void ovMoveMultiDirectional::MovingMode(float dt)
{
    if (Arrived(false))
    {
        m_mode = &ovMoveMultiDirectional::StopMovingMode;
        return;
    }
    // Moving first makes a footstep sound at the position just reached.
    DoMovementUpdate(dt);
    if (m_data->m_footstepSound == 0)
        return;
    for (int i = 0; i < m_footstepCount; ++i)
    {
        m_footsteps[i].Update();
        if (m_footsteps[i].IsTriggered())
            ovCommandSound::PlayOneShot(static_cast<ovSoundList::soundIDlist>(m_data->m_footstepSound),
                                        NodeTranslation(m_actor));
    }
}

void ovMoveMultiDirectional::StopMovingMode(float)
{
    SnapStop();
}

void ovMoveMultiDirectional::DoMovementUpdate(float dt)
{
    const float step = dt * m_data->m_speedFactor * m_speedScale * m_data->m_speed;
    const float d2 = HowCloseAreWeToOurMovePositionSquared();
    // At distance 0 the blend below would divide 0 by 0.
    if (d2 < step * step || d2 <= 0.0f)
        m_actor->SetPosition(m_target);
    else
    {
        // The share of the remaining way covered now: a step of 0.1 at distance 2 gives 0.05, so
        // the new position is 95 % old and 5 % target. The branch above keeps it from exceeding 1.
        const float f = step / std::sqrt(d2);
        const float rate = m_turnScale * m_data->m_turnRate * m_data->m_speedFactor;
        const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
        // Decided afresh each step, so a body on a long trip turns to the player once near enough.
        // A null player makes this true, which keeps the pointer unread below.
        const bool faceTarget = player == nullptr || (m_longMove && PlayerIsFar());
        ovScriptRoutines::TurnTowardsWorldPosition2D(*m_actor, dt, rate,
                                                     faceTarget ? m_target : player->GetPosition(), 0);
        m_actor->SetPosition(NodeTranslation(m_actor) * (1.0f - f) + m_target * f);
    }
    NormaliseToGround(m_data->m_actor);
}

// Stops the animation without changing its weight or time; StartMovingMode sets both again.
void ovMoveMultiDirectional::SnapStop()
{
    if (m_move != nullptr)
        m_move->SetPlaying(false);
    m_mode = &ovMoveMultiDirectional::NullMode;
    m_moving = false;
    m_speedScale = 0.0f;
}
