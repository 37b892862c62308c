/*
 * Plans a Bezier curve to a goal and moves the body along it by a parameter running from 0 to 1.
 * Start tests a candidate curve, copies it over the flown one only when it is clear, then points
 * m_mode at MovingMode. Update calls through m_mode, so each flying step advances m_t by m_step,
 * places the body and turns it, until SnapStop switches to NullMode. The velocity state decides
 * how the step changes, which way the body pitches and how fast the wings beat.
 */
#include "game/enemies/OV_MoveEnthoran.h"

#include "game/actors/commands/OV_CommandSound.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <cmath>

namespace
{

constexpr const char* c_enthoranMoveCommand = "[ovMoveEnthoran::ovMoveEnthoran]";
constexpr float c_enthoranRadiansToDegrees = 57.295776f;
constexpr float c_enthoranAccelerationPitch = 1.25f;
constexpr float c_enthoranBrakingPitch = -0.5f;
// The parameter span of the chords that measure, orient and bank along the flown curve.
constexpr float c_enthoranLengthStep = 0.05f;
constexpr float c_enthoranChord = 0.025f;

const ovMoveEnthoranStaticData* EnthoranMoveChecked(bkAnimationActor* actor, const ovMoveEnthoranStaticData* data)
{
    if (data == nullptr)
        KSW_FATAL("%s no static data\n", c_enthoranMoveCommand);
    if (actor == nullptr)
        KSW_FATAL("%s no actor\n", c_enthoranMoveCommand);
    return data;
}

bkAnimationController* EnthoranFlyController(bkAnimationActor* actor, const kswString* name)
{
    bkAnimationController* controller = name != nullptr ? actor->GetController(*name) : nullptr;
    if (controller == nullptr)
        KSW_FATAL("%s could not find animation %s\n", c_enthoranMoveCommand, name != nullptr ? name->c_str() : "");
    return controller;
}

// Lower bound first, then the upper one, so that a range with its bounds crossed keeps the upper.
float ClampKeepingUpper(float value, float low, float high)
{
    // With value 0.002, low 0.005 and high 0.003 the result is 0.003, so a minimum step cannot
    // lift the body over its top speed.
    return std::fmin(std::fmax(value, low), high);
}

} // namespace

// The braking distance is v * v / (2 * a): a top speed of 10 and an acceleration of 5 give 10. It
// comes from the unscaled data and is not changed by the speed scale of a start.
ovMoveEnthoran::ovMoveEnthoran(bkAnimationActor* actor, const ovMoveEnthoranStaticData* data)
    : ovMoveBase(actor), m_data(EnthoranMoveChecked(actor, data)),
      m_fly(EnthoranFlyController(actor, data->m_flyAnimation)), m_soundTrigger(m_fly, data->m_soundTime),
      m_brakingDistance(0.5f * data->m_topSpeed * data->m_topSpeed / data->m_acceleration)
{
    const float arrival = data->m_topSpeed / 30.0f;
    m_arrivalDistanceSquared = arrival * arrival;
}

mlVector3D ovMoveEnthoran::NodePosition() const
{
    return m_actor->GetLocalToParentTransformOrIdentity().GetTranslation();
}

float ovMoveEnthoran::HowCloseAreWeToOurMovePositionSquared()
{
    return (NodePosition() - m_goal).MagnitudeSquared();
}

// The orientation, curve, m_t and speed ratio keep their last values. Update goes on with
// NullMode, so the wing beat and the flight sound carry on.
void ovMoveEnthoran::SnapStop()
{
    m_mode = &ovMoveEnthoran::NullMode;
    m_moving = false;
    m_velocity = mlVector3D(0.0f, 0.0f, 0.0f);
    m_velocityState = Velocity_Stopped;
}

// Works on locals and m_candidate until the collision test has passed, because a refusal must
// leave the speeds, goal and curve of the present flight untouched.
bool ovMoveEnthoran::Start(const mlVector3D& goal, float speedScale, float)
{
    float topSpeed = speedScale * m_data->m_topSpeed;
    float acceleration = speedScale * m_data->m_acceleration;
    const mlVector3D node = NodePosition();
    CurveMode mode = Curve_Swoop;
    if ((goal - node).MagnitudeSquared() < m_data->m_nearDistance * m_data->m_nearDistance)
    {
        mode = Curve_ShortHop;
        acceleration *= c_shortHopAcceleration;
        topSpeed *= c_shortHopSpeed;
    }

    // The start tangent leaves the way the body faces (a short hop leaves straight for the goal).
    const float angle = ovScriptRoutines::AngleToWorldPosition(*m_actor, goal) * c_enthoranRadiansToDegrees;
    mlVector3D direction = goal - node;
    // For a goal straight above or below nothing is left after this, and the body's own forward
    // axis is used instead.
    direction.z = 0.0f;
    if (mode == Curve_Swoop)
        direction = mlQuaternion(mlAxis_Z, -angle * c_mlDegreesToRadians).TransformVector(direction);
    if (direction.Magnitude() < 0.01f)
        direction = m_actor->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    direction.NormaliseSafe();
    const mlVector3D startTangent = direction * (0.5f * (goal - node).Magnitude());
    mlVector3D endTangent(0.0f, 0.0f, 0.0f);
    if (mode == Curve_Swoop)
    {
        // Points from the goal back to the end of the start tangent. Its length grows with the
        // turn: a goal dead ahead gives 0, one 90 degrees to the side gives 0.5, swung round by a
        // further 22.5 degrees.
        endTangent = node + startTangent - goal;
        endTangent.NormaliseSafe();
        endTangent = endTangent * (std::fabs(angle) / 180.0f);
        endTangent = mlQuaternion(mlAxis_Z, 0.25f * angle * c_mlDegreesToRadians).TransformVector(endTangent);
    }
    m_candidate.Initialise(node, node + startTangent, goal, goal + endTangent);
    m_candidate.InitialiseVolumes(c_curveVolumes, ovBezierCurve::c_collisionRadius, c_curveVolumeSpare, 0.0f);
    if (m_candidate.CollisionDetected(c_sceneTypes))
    {
        // The flight in hand, if any, goes on as it was.
        ovScriptRoutines::TurnTowardsWorldPosition2D(*m_actor, c_refusedTurnStep, c_refusedTurnRate, goal, 0);
        return false;
    }

    m_topSpeed = topSpeed;
    m_acceleration = acceleration;
    m_curveMode = mode;
    m_goal = goal;
    m_curve = m_candidate;
    m_curveLength = m_curve.GetCurveLength(1.0f, c_enthoranLengthStep);
    m_t = 0.0f;
    m_step = c_minStep;
    // A curve of no length, or no speed, has no rate to fly at: the body stays.
    if (!(m_curveLength > 0.0f) || !(m_topSpeed > 0.0f))
    {
        SnapStop();
        return true;
    }
    // Curve parameter per second: a speed of 10 on a curve 40 long gives 0.25, or 4 seconds at
    // full speed.
    m_rate = m_topSpeed / m_curveLength;
    m_velocityState = Velocity_Accelerating;
    if (HowCloseAreWeToOurMovePositionSquared() > m_arrivalDistanceSquared)
    {
        m_mode = &ovMoveEnthoran::MovingMode;
        m_moving = true;
    }
    else
        SnapStop();
    return true;
}

void ovMoveEnthoran::Update(float dt)
{
    (this->*m_mode)(dt);
    if (m_animationSpeedControl)
        UpdateWingBeat();
    if (m_data->m_flightSound != ovSoundList::None)
    {
        m_soundTrigger.Update();
        if (m_soundTrigger.IsTriggered())
            ovCommandSound::PlayOneShot(m_data->m_flightSound, NodePosition());
    }
}

// The steps are per update and not scaled by dt: rising from 1.2 to 2.0 takes 16 updates, falling
// back takes 80.
void ovMoveEnthoran::UpdateWingBeat()
{
    float target = c_beatStopped;
    float step = c_beatRamp;
    switch (m_velocityState)
    {
    case Velocity_Accelerating:
        target = c_beatAccelerating;
        step = c_beatRampUp;
        break;
    case Velocity_Braking:
        target = c_beatBraking;
        break;
    case Velocity_Cruising:
        target = c_beatCruising;
        break;
    case Velocity_Stopped:
        break;
    }
    const float speed = utRampValueTo(m_fly->GetPlaybackSpeed(), target, step);
    m_fly->SetPlaybackSpeed(mlClamp(speed, c_beatMin, c_beatMax));
}

// Cruising can begin only in the first half and braking only in the second. With a braking
// distance of 10, a curve 40 long cruises once m_t passes 0.25 and brakes once it passes 0.75; one
// 16 long never cruises and brakes from 0.5.
void ovMoveEnthoran::UpdateVelocityState()
{
    if (m_t < 0.5f)
    {
        if (m_velocityState == Velocity_Accelerating && m_t * m_curveLength > m_brakingDistance)
            m_velocityState = Velocity_Cruising;
    }
    else if (m_velocityState != Velocity_Braking && (1.0f - m_t) * m_curveLength < m_brakingDistance)
        m_velocityState = Velocity_Braking;
}

void ovMoveEnthoran::MovingMode(float dt)
{
    // Tested before the step, so the update that carries m_t past 1 still places the body and the
    // next one stops it.
    if (m_t > 1.0f)
    {
        SnapStop();
        return;
    }
    UpdateVelocityState();
    // Acceleration over one update covers a * dt * dt, and dividing by the length turns that into
    // curve parameter. m_step is thus parameter per update, and most is its value at top speed.
    const float k = m_acceleration * dt * dt / m_curveLength;
    const float most = m_rate * dt;
    if (m_velocityState == Velocity_Accelerating)
        m_step += k;
    else if (m_velocityState == Velocity_Braking)
        m_step = ClampKeepingUpper(m_step - k, c_minBrakingStep, most);
    m_step = ClampKeepingUpper(m_step, c_minStep, most);

    m_t += m_step;
    m_actor->SetPosition(m_curve.GetPosition(m_t));

    // At full speed a swoop pitches by 37.5 degrees while accelerating, 30 while cruising and 15
    // the other way while braking. A dt of 0 makes most 0, hence the test.
    m_speedRatio = most > 0.0f ? m_step / most : 0.0f;
    if (m_velocityState == Velocity_Accelerating)
        m_speedRatio *= c_enthoranAccelerationPitch;
    else if (m_velocityState == Velocity_Braking)
        m_speedRatio *= c_enthoranBrakingPitch;
    UpdateOrientation(dt);
}

void ovMoveEnthoran::UpdateOrientation(float dt)
{
    const mlQuaternion old = m_actor->GetOrientation();
    // With the orientation cleared, the angle to the player is measured from a fixed heading and
    // not from the present facing, which old keeps for the blend at the end.
    m_actor->SetOrientation(mlQuaternionIdentity);
    mlQuaternion wanted = mlQuaternionIdentity;
    mlVector3D travel(0.0f, 0.0f, 0.0f);
    if (m_curveMode == Curve_ShortHop)
    {
        m_pitchDegrees = c_hopPitchDegrees;
        if (const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase())
            wanted = mlQuaternion(mlAxis_Z, ovScriptRoutines::AngleToWorldPosition(*m_actor, player->GetPosition()));
        else
            wanted = mlQuaternion(mlAxis_Z, ovScriptRoutines::ExtractSafeAxisZ(old));
        travel = m_goal - NodePosition();
    }
    else
    {
        m_pitchDegrees = c_swoopPitchDegrees;
        wanted = m_curve.GetOrientation(m_t, c_enthoranChord);
        travel = old.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    }
    if (travel.x != 0.0f || travel.y != 0.0f || travel.z != 0.0f)
    {
        // A level axis across the travel. For travel straight up or down it has no length, and the
        // pitch is left out.
        mlVector3D axis = mlVectorCross(travel, mlVector3D(0.0f, 0.0f, 1.0f));
        if (axis.NormaliseSafe())
            wanted = mlQuaternion(axis, -m_pitchDegrees * m_speedRatio * c_mlDegreesToRadians) * wanted;
    }
    if (m_curveMode == Curve_Swoop)
    {
        const float bank = mlClamp(m_curve.GetCurvatureXY(m_t, dt, m_step), -c_maxBank, c_maxBank);
        mlVector3D along = m_curve.GetDirectionVector(m_t, c_enthoranChord);
        if (along.NormaliseSafe())
            wanted = mlQuaternion(along, bank) * wanted;
    }
    // Covers a tenth of the way per update, which smooths the jumps in pitch when the velocity
    // state changes.
    m_actor->SetOrientation(mlQuaternionInterpolate(c_turnBlend, old, wanted, 0));
}
