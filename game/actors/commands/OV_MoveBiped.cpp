/*
 * Walks a body to a point: first a turn on the spot if the point is too close beside it, then
 * steps along the body's own X axis while it turns towards the point, until it is near enough.
 * Start picks the first mode, and the function in m_mode does the work of one update and sets its
 * successor. m_destination is where the walk ends and m_steeringPoint is where the body heads; the
 * avoiding variant shifts only the second, using a point that AvoidCreatures has swung away from
 * nearby creatures. m_speedScale feeds both step length and arrival distance, so it must be set
 * before either is used.
 */
#include "game/actors/commands/OV_MoveBiped.h"

#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureObstacle.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemies/OV_CustomMoveLogic.h"
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// Within this heading the turn on the spot is over.
constexpr float c_facingTolerance = c_mlPi / 100.0f;
// Creatures this far or farther are not avoided.
constexpr float c_maxAvoidDistance = 5.0f;
// Creatures this far above or below are not avoided.
constexpr float c_maxAvoidHeight = 0.75f;
// Closer than this (squared) the push is left out: it would be too strong to steer by.
constexpr float c_minAvoidDistanceSquared = 0.01f;

// Gives null without a body or a name; the mover then walks or turns without that animation.
bkAnimationController* FindController(bkAnimationActor* actor, const char* name)
{
    return actor != nullptr && name != nullptr ? actor->GetController(kswString(name)) : nullptr;
}

mlVector3D NodeTranslation(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

// A positive angle turns from X towards Y: (1, 0) turned by a quarter becomes (0, 1). The height
// is kept.
mlVector3D RotateAboutZ(const mlVector3D& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return mlVector3D(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
}

// The point of the segment a-b nearest to p.
mlVector3D NearestOnSegment(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p)
{
    const mlVector3D ab = b - a;
    const float length2 = ab * ab;
    // Both ends at the same place would make the division below one by zero.
    if (length2 <= 0.0f)
        return a;
    float t = ((p - a) * ab) / length2;
    // Keeps the point between the ends: a t of 1.4 lies past b and becomes 1, which gives b.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + ab * t;
}

} // namespace

// ---- ovMoveBiped ----

ovMoveBiped::ovMoveBiped(bkAnimationActor* actor, ovMoveBipedStaticData* data)
    : ovMoveBase(actor), m_data(data), m_arrivalStep(1.25f * ovGame::GetStepTime())
{
    m_walk = FindController(actor, data->m_walkControllerName);
    m_turn = FindController(actor, data->m_turnControllerName);
    if (m_walk != nullptr && data->m_footstepCount > 0 && data->m_footstepTimes != nullptr)
    {
        m_footstepCount = data->m_footstepCount;
        m_footsteps = new ovAnimationTimeTrigger[m_footstepCount];
        for (int i = 0; i < m_footstepCount; ++i)
            m_footsteps[i] = ovAnimationTimeTrigger(m_walk, data->m_footstepTimes[i]);
    }
    // Overwrites the rate in the record, so a value put there before construction has no effect.
    // Start divides by it.
    data->m_turnRate = c_turnRate;
}

ovMoveBiped::~ovMoveBiped()
{
    delete[] m_footsteps;
}

float ovMoveBiped::GetArrivalDistance() const
{
    // The way walked in 1.25 game steps. At 2 units a second and a step time of 0.02 seconds this
    // is 0.05, while one step covers 0.04, so a walker cannot step over its destination unnoticed.
    return m_data->m_animationSpeedFactor * m_data->m_walkSpeed * m_speedScale * m_arrivalStep;
}

float ovMoveBiped::HowCloseAreWeToOurMovePositionSquared()
{
    // Height is ignored, so a destination above or below the body still counts as reached.
    return ovScriptRoutines::DistPointsSquared2D(NodeTranslation(m_actor), m_destination);
}

bool ovMoveBiped::Arrived() const
{
    const float a = GetArrivalDistance();
    // After SnapStop the speed scale is 0 and so is this distance; the strict test then fails even
    // on the spot, whereas ArrivedOrAt still accepts an exact match.
    return const_cast<ovMoveBiped*>(this)->HowCloseAreWeToOurMovePositionSquared() < a * a;
}

bool ovMoveBiped::ArrivedOrAt() const
{
    const float a = GetArrivalDistance();
    return const_cast<ovMoveBiped*>(this)->HowCloseAreWeToOurMovePositionSquared() <= a * a;
}

bool ovMoveBiped::HasTurnAnimation() const
{
    // StartInitialTurningMode divides by the length, so an animation of length 0 counts as none.
    return m_turn != nullptr && m_turn->GetLength() > 0.0f;
}

bool ovMoveBiped::Start(const mlVector3D& target, float speedScale, float turnScale)
{
    // A target inside either turning circle cannot be walked to: face it first.
    const float radius = (m_data->m_walkSpeed * speedScale) / (m_data->m_turnRate * turnScale);
    // The circles have the radius of the tightest curve the walk can take and touch the body on
    // its left and right. At walk speed 2, turn rate 4 and scales of 1 the radius is 0.5 and the
    // centres lie 0.5 to each side.
    const mlTransform& body = m_actor->GetLocalToParentTransformOrIdentity();
    const mlVector3D left = body.TransformPoint(mlVector3D(0.0f, radius, 0.0f));
    const mlVector3D right = body.TransformPoint(mlVector3D(0.0f, -radius, 0.0f));
    const float radius2 = radius * radius;
    // With radius 0.5, a target at (0.1, 0.3) in body space is 0.05 squared from the left centre,
    // below 0.25, so the body turns first. A target at (-1, 0) gives 1.25 for both centres and is
    // reached by walking a curve.
    const bool needsTurn = (target - left).MagnitudeSquared() < radius2 ||
                           (target - right).MagnitudeSquared() < radius2;
    if (needsTurn && m_moving && m_turning)
        return false;

    m_speedScale = speedScale;
    m_turnScale = turnScale;
    m_steeringPoint = target;
    m_destination = target;

    if (needsTurn)
    {
        if (m_moving)
            SnapStop();
        m_turning = true;
        // SnapStop has set the scale to 0, so it is stored again for the walk after the turn.
        m_speedScale = speedScale;
        m_mode = &ovMoveBiped::StartInitialTurningMode;
        return true;
    }

    if (m_walk != nullptr)
        m_walk->SetPlaybackSpeed(speedScale * m_data->m_animationSpeedFactor);
    if (ArrivedOrAt())
    {
        // A body that stands at the target already keeps its mode, and Start still reports
        // success.
        if (m_moving)
            m_mode = &ovMoveBiped::StopMovingMode;
    }
    else
        m_mode = m_moving ? &ovMoveBiped::MovingMode : &ovMoveBiped::StartMovingMode;
    return true;
}

void ovMoveBiped::StartInitialTurningMode(float)
{
    const float heading = ovScriptRoutines::AngleToWorldPosition(*m_actor, m_steeringPoint);
    if (HasTurnAnimation())
    {
        // The animation shows a quarter turn; it plays as long as the turn lasts.
        const float length = m_turn->GetLength();
        // With factor 1, a length of 0.5 seconds and a heading of pi, the rate is pi a second and
        // the turn takes 1 second. The playback speed below becomes 0.5, which stretches the
        // animation to the same second.
        m_onSpotTurnRate = m_data->m_animationSpeedFactor * (c_mlPi * 0.5f) / length;
        // A heading of 0 would divide by zero in the playback speed.
        if (heading != 0.0f)
        {
            m_turn->SetPlaybackType(bkAnimationPlaybackType::once);
            m_turn->SetWeight(1.0f);
            m_turn->SetPlaybackSpeed(m_onSpotTurnRate * length / std::fabs(heading));
            const bool toLeft = heading > 0.0f;
            // One animation serves both directions: a turn to the right plays it in reverse from
            // its last frame.
            m_turn->SetPlayReverse(!toLeft);
            m_turn->SetTime(toLeft ? 0.0f : length);
            m_turn->SetPlaying(true);
        }
    }
    else
        m_onSpotTurnRate = m_turnScale * m_data->m_turnRate * m_data->m_animationSpeedFactor;
    m_mode = &ovMoveBiped::InitialTurnToDestinationMode;
}

void ovMoveBiped::InitialTurnToDestinationMode(float dt)
{
    const float remaining =
        ovScriptRoutines::TurnTowardsWorldPosition2D(*m_actor, dt, m_onSpotTurnRate, m_steeringPoint, 0);
    if (std::fabs(remaining) >= c_facingTolerance)
        return;
    m_turning = false;
    if (m_turn != nullptr)
        m_turn->SetPlaying(false);
    if (m_walk != nullptr)
    {
        // Start returns before it sets the walk's speed when a turn comes first, so this is done
        // here.
        m_walk->SetPlaybackSpeed(m_speedScale * m_data->m_animationSpeedFactor);
        m_walk->SetPlaying(true);
    }
    if (ArrivedOrAt())
    {
        if (m_moving)
            m_mode = &ovMoveBiped::StopMovingMode;
    }
    else
        m_mode = m_moving ? &ovMoveBiped::MovingMode : &ovMoveBiped::StartMovingMode;
}

void ovMoveBiped::StartMovingMode(float dt)
{
    if (Arrived())
    {
        m_mode = &ovMoveBiped::StopMovingMode;
        return;
    }
    if (m_walk != nullptr)
    {
        m_walk->SetPlaybackType(bkAnimationPlaybackType::loop);
        m_walk->SetPlaying(true);
        m_walk->SetTime(0.0f);
        // The walk starts at no weight and is blended in, which avoids a jump from the standing
        // pose.
        m_walk->SetWeight(0.0f);
        m_walk->StartTween(bkAnimationTweenType::eased, 1.0f, m_data->m_walkTweenTime);
        for (int i = 0; i < m_footstepCount; ++i)
            m_footsteps[i].Prepare();
    }
    DoMovementUpdate(dt);
    UpdateSounds();
    // Set only now, so a Start during the turn on the spot still finds the body not moving.
    m_moving = true;
    m_mode = &ovMoveBiped::MovingMode;
}

void ovMoveBiped::MovingMode(float dt)
{
    // Tested before the step, so the body stops within the arrival distance and is not necessarily
    // exactly at the destination.
    if (Arrived())
    {
        m_mode = &ovMoveBiped::StopMovingMode;
        return;
    }
    DoMovementUpdate(dt);
    UpdateSounds();
}

void ovMoveBiped::StopMovingMode(float)
{
    SnapStop();
}

void ovMoveBiped::DoMovementUpdate(float dt)
{
    const float step = dt * m_data->m_animationSpeedFactor * m_speedScale * m_data->m_walkSpeed;
    // The modes test for arrival first, so this branch is reached only when dt is longer than 1.25
    // game steps. It sets the position directly instead of overshooting.
    if (HowCloseAreWeToOurMovePositionSquared() < step * step)
        m_actor->SetPosition(m_steeringPoint);
    else
    {
        // Turning before stepping bends the path into a curve. The animation speed factor is in
        // both the rate and the step and cancels out, so the curve has the radius that Start tests
        // with.
        ovScriptRoutines::TurnTowardsWorldPosition2D(
            *m_actor, dt, m_turnScale * m_data->m_turnRate * m_data->m_animationSpeedFactor, m_steeringPoint, 0);
        ovScriptRoutines::AddLocalOffsetToPosition(*m_actor, mlVector3D(step, 0.0f, 0.0f));
    }
    // The step leaves the height alone, so the body is put on the ground after each move.
    if (ovSceneNodeHeightMapHelper* helper = m_data->m_actor->GetHeightMapHelper())
        helper->NormaliseToGround();
}

void ovMoveBiped::UpdateSounds()
{
    if (m_walk == nullptr || m_data->m_footstepSound == ovSoundList::None)
        return;
    for (int i = 0; i < m_footstepCount; ++i)
    {
        m_footsteps[i].Update();
        if (m_footsteps[i].IsTriggered())
            ovCommandSound::PlayOneShot(static_cast<ovSoundList::soundIDlist>(m_data->m_footstepSound),
                                        NodeTranslation(m_actor));
    }
}

void ovMoveBiped::SnapStop()
{
    if (m_walk != nullptr)
        m_walk->SetPlaying(false);
    if (m_turn != nullptr)
        m_turn->SetPlaying(false);
    m_mode = &ovMoveBiped::NullMode;
    m_moving = false;
    m_turning = false;
    // Also brings the arrival distance to 0 until the next Start.
    m_speedScale = 0.0f;
}

// ---- ovMoveBipedWithCreatureAvoidance ----

bool ovMoveBipedWithCreatureAvoidance::Start(const mlVector3D& target, float speedScale, float turnScale)
{
    // Both remembered points begin at the body, so points from an earlier walk do not pull on this
    // one.
    m_latestAvoidance = m_data->m_actor->GetPosition();
    m_olderAvoidance = m_latestAvoidance;
    return ovMoveBiped::Start(target, speedScale, turnScale);
}

void ovMoveBipedWithCreatureAvoidance::Update(float dt)
{
    if (IsMoving())
    {
        ovCustomMoveLogic* custom = m_data->m_customMoveLogic;
        // A point from the custom logic is used unblended, and the remembered points stay as they
        // are.
        if (custom != nullptr && custom->Applicable(m_steeringPoint))
            m_steeringPoint = custom->Apply(GetArrivalDistance());
        else
        {
            // Worked out from the destination and not from the steering point, so one detour does
            // not build on another.
            const mlVector3D avoid = AvoidCreatures(m_data->m_actor->GetCreature(), m_destination);
            // The weights add up to 1, so a constant input settles on itself. With the body at x 0
            // and the avoidance point steady at x 10, the first three results are 9, 8.6 and 9.44.
            m_steeringPoint = m_olderAvoidance * 0.1f + m_steeringPoint * 0.4f + avoid * 0.5f;
            m_olderAvoidance = m_latestAvoidance;
            m_latestAvoidance = avoid;
        }
    }
    (this->*m_mode)(dt);
}

// ---- AvoidCreatures ----

namespace
{

mlVector3D AvoidCreaturesTimed(ovCreatureBase* creature, const mlVector3D& target)
{
    if (creature == nullptr || creature->GetActor() == nullptr)
        return target;
    const mlVector3D position = creature->GetPosition();
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    mlVector3D push = mlVector3DZero;
    for (ovCreatureBase* other = ovCreatureSystem::GetFirstActiveCreature(); other != nullptr;
         other = other->GetNextActive())
    {
        if (other == creature)
            continue;
        const bool isPlayer = other == player;
        // The cast is made only on an exact type match.
        const ovCreatureObstacle* obstacle = *other->GetTypeInfo() == ovCreatureObstacle::c_typeInfo
                                                 ? static_cast<const ovCreatureObstacle*>(other)
                                                 : nullptr;
        // Creatures without a body are ignored, except for the player and obstacles.
        if (other->GetActor() == nullptr && !isPlayer && obstacle == nullptr)
            continue;

        mlVector3D near = other->GetPosition();
        if (obstacle != nullptr)
        {
            // The obstacle's edge nearest the walker; one standing on the walker pushes along X.
            mlVector3D away = position - near;
            if (!away.NormaliseSafe())
                away = mlVector3D(1.0f, 0.0f, 0.0f);
            if (const ovCreatureBase* linked = obstacle->GetLinkedCreature())
                near = NearestOnSegment(near, linked->GetPosition(), position);
            // An obstacle of size 1 at (4, 0) counts as being at (3, 0) for a walker at the
            // origin.
            near += away * obstacle->GetObstacleSize();
        }
        // A creature walking to the player does not shy away from it.
        if (isPlayer && near.x == target.x && near.y == target.y && near.z == target.z)
            continue;

        mlVector3D d = near - position;
        if (d.z < -c_maxAvoidHeight || d.z > c_maxAvoidHeight)
            continue;
        d.z = 0.0f;
        const float m = d * d;
        // Also keeps the division below away from zero.
        if (m <= c_minAvoidDistanceSquared)
            continue;
        if (m < c_maxAvoidDistance * c_maxAvoidDistance)
            push -= d * (1.0f / m);
    }
    // Without a push there is no direction to turn to, so the target is returned unchanged.
    if (push.x == 0.0f && push.y == 0.0f && push.z == 0.0f)
        return target;

    const mlVector3D toTarget = target - position;
    float delta = std::atan2(push.y, push.x) - std::atan2(toTarget.y, toTarget.x);
    // The difference of two angles can exceed half a turn, so it is wrapped before it is halved.
    // The values here are radians.
    ovScriptRoutines::ClampDegrees(delta);
    // A push straight against the target turns to the right.
    if (std::fabs(delta) >= 3.141575f)
        delta = -c_mlPi;
    const float strength = push.Magnitude();
    // The turn is at most half the angle to the push. With the target at (10, 0) and a creature at
    // (2, 0), the push is 0.5 long and straight back, so the turn is -pi / 4 and the result is
    // about (7.1, -7.1).
    const float turn = 0.5f * delta * (strength < 1.0f ? strength : 1.0f);
    return position + RotateAboutZ(toTarget, turn);
}

} // namespace

mlVector3D AvoidCreatures(ovCreatureBase* creature, mlVector3D target)
{
    // Timed, but never skipped: a walker must steer whatever the profiler's keys say.
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    // Without a profiler the same calculation runs untimed.
    if (profiler == nullptr)
        return AvoidCreaturesTimed(creature, target);
    const utExecutionProfiler::LogKey key = profiler->BeginExecution(utExecution_AvoidCreatures);
    // The result is kept so that the timing can be closed before returning.
    const mlVector3D result = AvoidCreaturesTimed(creature, target);
    profiler->EndExecution(key);
    return result;
}
