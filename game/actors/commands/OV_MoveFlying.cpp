/*
 * Steers two airborne bodies to a point, one along a cubic curve laid out in advance, the other
 * through a velocity corrected step by step. Start plans the trip from the body's present position
 * and points m_mode at MovingMode; Update runs that mode until arrival, when SnapStop restores the
 * idle one. The hover droid's progress is one curve parameter, from which position, heading and
 * bank are read. The saucer carries velocity and phase from step to step. The data records are
 * read again in Start, so they must outlive the moves.
 */
#include "game/actors/commands/OV_MoveFlying.h"

#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "animation/BK_AnimationActor.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// The curve's volume settings and length sampling.
constexpr int c_volumeCount = 10;
constexpr float c_volumeRadius = 0.8f;
constexpr float c_volumeSpare = 0.1f;
constexpr float c_volumeHeight = 1.75f;
constexpr float c_lengthStep = 0.05f;
// The parameter span over which the curve's heading and direction are taken.
constexpr float c_directionSpan = 0.025f;
// The start tangent keeps within this of the body's facing (degrees).
constexpr float c_maxTangentHeading = 110.0f;
constexpr float c_degreesPerRadian = 57.29578f;
constexpr float c_radiansPerDegree = 0.01745329f;
constexpr float c_saucerTurnBlend = 0.2f;
constexpr float c_accelerationTilt = 1.25f;
constexpr float c_brakingTilt = -0.5f;

mlVector3D NodeTranslation(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

mlVector3D RotateAboutZ(const mlVector3D& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return mlVector3D(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
}

float Clamp(float v, float low, float high)
{
    return v < low ? low : (v > high ? high : v);
}

// The heading that faces the player from the node's position, or the node's own without a player.
float HeadingToPlayer(const spSceneNode& node)
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    const mlQuaternion orientation = node.GetOrientation();
    if (player == nullptr)
        return ovScriptRoutines::ExtractSafeAxisZ(orientation);
    const mlVector3D d = player->GetPosition() - NodeTranslation(&node);
    // Straight above or below the player there is no level direction, so the node keeps its
    // heading instead of snapping to 0.
    if (d.x == 0.0f && d.y == 0.0f)
        return ovScriptRoutines::ExtractSafeAxisZ(orientation);
    return std::atan2(d.y, d.x);
}

} // namespace

// ---- ovMoveHoverDroid ----

ovMoveHoverDroid::ovMoveHoverDroid(bkAnimationActor* actor, const ovMoveHoverDroidStaticData* data)
    : ovMoveBase(actor), m_data(data)
{
    if (actor != nullptr && data->m_controllerName != nullptr)
        m_hover = actor->GetController(*data->m_controllerName);
    // One simulation step at scale 1; the speed scale given to Start does not change this radius.
    const float step = data->m_speed * ovGame::GetStepTime();
    m_arrivalDistanceSquared = step * step;
}

float ovMoveHoverDroid::HowCloseAreWeToOurMovePositionSquared()
{
    return (NodeTranslation(m_actor) - m_target).MagnitudeSquared();
}

void ovMoveHoverDroid::GetCurveTangents(int n, mlVector3D& start, mlVector3D& end) const
{
    float k = Clamp(0.4f + 0.1f * static_cast<float>(n), 0.0f, 0.9f);
    if (m_vertical)
        k = 0.0f;
    end = mlVector3D(0.0f, 0.0f, 0.0f);
    const float heading = Clamp(ovScriptRoutines::AngleToWorldPosition(*m_actor, m_target) * c_degreesPerRadian,
                                -c_maxTangentHeading, c_maxTangentHeading);
    const mlVector3D position = NodeTranslation(m_actor);
    mlVector3D flat = m_target - position;
    flat.z = 0.0f;
    // Turning the level way to the target back by the angle between facing and target gives the
    // facing. Facing +X with the target 10 away along +Y, the angle is 90 and the tangent for n =
    // 0 is 4 long along +X. For a target straight behind, the clamp leaves the tangent 70 degrees
    // off the facing.
    mlVector3D along = RotateAboutZ(flat, -heading * c_radiansPerDegree);
    if (!along.NormaliseSafe())
        along = mlVector3D(0.0f, 0.0f, 0.0f);
    start = along * (k * (m_target - position).Magnitude());
    if (n >= 3)
        end = (position + start - m_target) * (-0.5f * k);
}

bool ovMoveHoverDroid::Start(const mlVector3D& target, float speedScale, float)
{
    m_speed = speedScale * m_data->m_speed;
    m_target = target;
    const mlVector3D position = NodeTranslation(m_actor);
    const mlVector3D d = position - target;
    // Height is compared with X and Y separately: an offset of (3, 3, 4) is vertical although its
    // level part is about 4.24. GetCurveTangents reads this flag and m_target, so both are set
    // first.
    m_vertical = std::fabs(d.z) > std::fabs(d.x) && std::fabs(d.z) > std::fabs(d.y);
    mlVector3D startTangent, endTangent;
    GetCurveTangents(m_curveCounter, startTangent, endTangent);
    m_scratchCurve.Initialise(position, position + startTangent, target, target + endTangent);
    m_scratchCurve.InitialiseVolumes(c_volumeCount, c_volumeRadius, c_volumeSpare, c_volumeHeight);
    m_curve = m_scratchCurve;
    // The length turns speed into parameter per second: at speed 5 a curve 20 long advances by
    // 0.25 per second and takes 4 seconds.
    m_curveLength = m_curve.GetCurveLength(1.0f, c_lengthStep);
    m_t = 0.0f;
    // A curve of no length has no pace along it: the move is over.
    m_parameterRate = m_curveLength > 0.0f ? m_speed / m_curveLength : 0.0f;
    m_parameterStep = m_parameterRate;
    if (!(m_curveLength > 0.0f) || HowCloseAreWeToOurMovePositionSquared() <= m_arrivalDistanceSquared)
        SnapStop();
    else
    {
        m_mode = &ovMoveHoverDroid::MovingMode;
        m_moving = true;
    }
    m_curveCounter = 0;
    return true;
}

void ovMoveHoverDroid::MovingMode(float dt)
{
    // The end is judged by the parameter, not by distance, and before stepping, so the stop comes
    // one Update after 1 is passed.
    if (m_t > 1.0f)
    {
        SnapStop();
        return;
    }
    // A member because DoOrientationUpdate needs it for the curvature; it and m_t must be current
    // before that call.
    m_parameterStep = m_parameterRate * dt;
    m_t += m_parameterStep;
    m_actor->SetPosition(m_curve.GetPosition(m_t));
    DoOrientationUpdate(dt);
}

void ovMoveHoverDroid::DoOrientationUpdate(float dt)
{
    const mlQuaternion old = m_actor->GetOrientation();
    mlQuaternion wanted;
    if (m_vertical)
    {
        const float turn = ovScriptRoutines::GetPlayerAsCreatureBase() != nullptr
                               ? ovScriptRoutines::AngleToWorldPosition(
                                     *m_actor, ovScriptRoutines::GetPlayerAsCreatureBase()->GetPosition())
                               : 0.0f;
        wanted = mlQuaternion(mlAxis_Z, turn) * old;
    }
    else
    {
        const float heading = ovScriptRoutines::ExtractSafeAxisZ(m_curve.GetOrientation(m_t, c_directionSpan));
        const float bank = Clamp(m_curve.GetCurvatureXY(m_t, dt, m_parameterStep), -c_maxBank, c_maxBank);
        wanted = mlQuaternion(mlAxis_Z, heading);
        mlVector3D axis = m_curve.GetDirectionVector(m_t, c_directionSpan);
        if (axis.NormaliseSafe())
            wanted = mlQuaternion(axis, bank) * wanted;
    }
    // A fixed share per call, whatever dt is: towards a steady goal about 28 % of the difference
    // remains after ten calls.
    m_actor->SetOrientation(mlQuaternionInterpolate(c_turnBlend, old, wanted, 0));
}

void ovMoveHoverDroid::SnapStop()
{
    m_mode = &ovMoveHoverDroid::NullMode;
    m_actor->SetOrientation(mlQuaternion(mlAxis_Z, ovScriptRoutines::ExtractSafeAxisZ(m_actor->GetOrientation())));
    m_moving = false;
}

// ---- ovMoveSaucer ----

ovMoveSaucer::ovMoveSaucer(bkAnimationActor* actor, const ovMoveSaucerStaticData* data)
    : ovMoveBase(actor), m_data(data)
{
    if (actor != nullptr && data->m_controllerName != nullptr)
        m_controller = actor->GetController(kswString(data->m_controllerName));
    const float step = data->m_maxSpeed * ovGame::GetStepTime();
    m_arrivalDistanceSquared = step * step;
}

float ovMoveSaucer::HowCloseAreWeToOurMovePositionSquared()
{
    return (NodeTranslation(m_actor) - m_target).MagnitudeSquared();
}

// The velocity is not cleared when a flight begins, so a new target given in mid-flight bends the
// present course, while the phase returns to accelerating.
bool ovMoveSaucer::Start(const mlVector3D& target, float speedScale, float)
{
    m_maxSpeed = speedScale * m_data->m_maxSpeed;
    m_acceleration = speedScale * m_data->m_acceleration;
    m_target = target;
    m_phase = Phase_Accelerating;
    // No speed or no acceleration: nothing to fly with (and v / a below would divide by 0).
    if (!(m_maxSpeed > 0.0f) || !(m_acceleration > 0.0f))
    {
        SnapStop();
        return true;
    }
    const float d2 = HowCloseAreWeToOurMovePositionSquared();
    // Speeding up and stopping take v² / 2a each, together v² / a. With v = 10 and a = 5 that is
    // 20: a trip of 30 brakes over its last 10, a trip of 12 over its last 6.
    const float reach = m_maxSpeed * m_maxSpeed / m_acceleration;
    const float toFull = m_maxSpeed / m_acceleration;
    m_brakingDistance = reach * reach < d2 ? 0.5f * m_acceleration * toFull * toFull : 0.5f * std::sqrt(d2);
    if (d2 < m_arrivalDistanceSquared)
        SnapStop();
    else
    {
        m_mode = &ovMoveSaucer::MovingMode;
        m_moving = true;
    }
    return true;
}

void ovMoveSaucer::DoVelocityUpdate(float dt)
{
    mlVector3D direction = m_target - NodeTranslation(m_actor);
    direction.NormaliseSafe();
    mlVector3D heading = m_velocity;
    // The sum of two unit vectors points midway between them: flying along +X with the target
    // along +Y gives a course at 45 degrees. From rest the course is straight at the target;
    // exactly opposite vectors cancel, and the old heading stays.
    if (heading.NormaliseSafe())
    {
        direction += heading;
        if (!direction.NormaliseSafe())
            direction = heading;
    }
    const float speed = m_velocity.Magnitude();
    if (m_phase == Phase_Cruising)
        m_velocity = direction * m_maxSpeed;
    else if (m_phase == Phase_Accelerating)
    {
        const float faster = speed + m_acceleration * dt;
        m_velocity = direction * faster;
        if (faster > m_maxSpeed)
            m_phase = Phase_Cruising;
    }
    else
    {
        // Out of speed the velocity stays: the body creeps on until it arrives.
        const float slower = speed - m_acceleration * dt;
        if (slower > 0.0f)
            m_velocity = direction * slower;
    }
    // Tested after the velocity is set, so braking slows the body from the next step. It overrides
    // a switch to cruising made just above.
    if (HowCloseAreWeToOurMovePositionSquared() < m_brakingDistance * m_brakingDistance)
        m_phase = Phase_Braking;
}

void ovMoveSaucer::MovingMode(float dt)
{
    if (HowCloseAreWeToOurMovePositionSquared() < m_arrivalDistanceSquared)
    {
        SnapStop();
        return;
    }
    DoVelocityUpdate(dt);
    // Uses full speed, not the present one, so a body that has braked to a crawl is still put on
    // the target once this near; the next Update then stops it.
    const float reach = m_maxSpeed * dt;
    if (HowCloseAreWeToOurMovePositionSquared() < reach * reach)
        m_actor->SetPosition(m_target);
    else
        m_actor->SetPosition(NodeTranslation(m_actor) + m_velocity * dt);

    // At half speed the factor becomes 0.625 while accelerating and -0.25 while braking, which
    // leans the body the other way.
    m_tiltFactor = m_velocity.Magnitude() / m_maxSpeed;
    if (m_phase == Phase_Accelerating)
        m_tiltFactor *= c_accelerationTilt;
    else if (m_phase == Phase_Braking)
        m_tiltFactor *= c_brakingTilt;

    const mlQuaternion old = m_actor->GetOrientation();
    mlQuaternion wanted(mlAxis_Z, HeadingToPlayer(*m_actor));
    const mlVector3D position = NodeTranslation(m_actor);
    if (m_target.x != position.x || m_target.y != position.y || m_target.z != position.z)
    {
        // A level axis square to the way. It vanishes for a target straight above or below,
        // leaving the heading without tilt.
        mlVector3D axis = mlVectorCross(m_target - position, mlVector3D(0.0f, 0.0f, 1.0f));
        if (axis.NormaliseSafe())
            wanted = mlQuaternion(axis, -(m_data->m_tiltAngle * m_tiltFactor) * c_radiansPerDegree) * wanted;
    }
    m_actor->SetOrientation(mlQuaternionInterpolate(c_saucerTurnBlend, old, wanted, 0));
}

void ovMoveSaucer::SnapStop()
{
    m_mode = &ovMoveSaucer::NullMode;
    m_moving = false;
    m_velocity = mlVector3D(0.0f, 0.0f, 0.0f);
}
