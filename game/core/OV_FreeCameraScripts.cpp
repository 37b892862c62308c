/*
 * Drives three camera scripts that keep position, orientation and field of view from one update to
 * the next. The cut-scene camera blends or turns from values captured by a Start call, while
 * SetBehaviourType chooses separately which motion runs, and its shake is added last. The slew
 * camera and the orbit read stick axes through replaceable controls, falling back on one shared
 * object that asks the input manager. Their steering constants apply per update and not per
 * second, so how fast they move depends on how often Update is called.
 */
#include "game/core/OV_FreeCameraScripts.h"

#include "game/core/OV_Game.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/OV_InputManager.h"
#include "shell/SH_Random.h"
#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <cmath>

// Distance per update at a thrust of 1 without boost; a full boost adds 100 to it.
float g_ovSlewCameraSpeed = 2.2f;
float g_ovSlewCameraRotationSpeed = 0.75f;
// Compared with the stick value after halving and cubing, not with the raw axis. At 0.005 a raw
// 0.3 counts as zero (0.15³ = 0.0034), while 0.4 passes (0.2³ = 0.008).
float g_ovSlewCameraDeadZone = 0.005f;

namespace
{

constexpr float c_halfPi = 1.57079633f;
constexpr float c_degrees = 0.017453292f;

// Controller commands of the default command table.
constexpr int c_cmdLeftUpDown = 45;
constexpr int c_cmdLeftLeftRight = 46;
constexpr int c_cmdRight2 = 50;
constexpr int c_cmdLeft2 = 51;
constexpr int c_cmdLeft1 = 52;
constexpr int c_cmdRight1 = 53;
constexpr int c_cmdRightUpDown = 56;
constexpr int c_cmdRightLeftRight = 57;
constexpr int c_cmdDpadUp = 58;
constexpr int c_cmdDpadDown = 59;
constexpr int c_cmdDpadLeft = 60;
constexpr int c_cmdDpadRight = 61;
constexpr int c_cmdThrustUp = 62;
constexpr int c_cmdThrustDown = 63;

// (value / 2)³, 0 under the dead zone.
float CubedStick(float value)
{
    const float half = value * 0.5f;
    // Cubing keeps the sign and softens small deflections. An axis of 1 comes out as 0.125, so the
    // turn rates of the callers are scaled from that and not from 1.
    const float cubed = half * half * half;
    return std::fabs(cubed) < g_ovSlewCameraDeadZone ? 0.0f : cubed;
}

// The direction of heading h and pitch p.
mlVector3D Forward(float heading, float pitch)
{
    float sh, ch, sp, cp;
    mlSinCosFast(mlAngleNormalise(heading), sh, ch);
    mlSinCosFast(mlAngleNormalise(pitch), sp, cp);
    // Heading 0 points along +y, heading π/2 along +x, and pitch π/2 straight up. The Euler z
    // angle is turned into this convention by the callers as π/2 - z.
    return mlVector3D(sh * cp, ch * cp, sp);
}

// Holds no state and looks up the input manager on each read, so it may be constructed before the
// manager exists.
const ovCameraControls c_inputManagerControls;

} // namespace

float ovCameraControls::GetAxis(int command) const
{
    const ovInputManager* input = ovInputManager::GetInstance();
    return input != nullptr ? input->GetAxis(-1, command) : 0.0f;
}

bool ovCameraControls::IsDown(int command) const
{
    const ovInputManager* input = ovInputManager::GetInstance();
    return input != nullptr && input->IsDown(-1, command);
}

// ---- Cut-scene camera ----

void ovCutSceneCameraScript::SetBehaviourType(BehaviourType type)
{
    // Resume and Pause are commands rather than plain types: Resume is never stored in m_type. A
    // resume without an earlier pause gives the initial saved type, Hold. Setting one of the other
    // types while paused ends the pause directly and leaves the saved type as it was.
    if (type == BehaviourType_Resume)
    {
        m_type = m_savedType;
        return;
    }
    if (type == BehaviourType_Pause)
    {
        if (m_type != BehaviourType_Pause)
        {
            m_savedType = m_type;
            m_type = BehaviourType_Pause;
        }
        return;
    }
    m_type = type;
}

// Captures the present view as the start of the blend but does not switch the type, so the caller
// also has to select BehaviourType_Keyframe. The mode timer is shared with the interest mode, and
// starting one restarts the timing of the other. A time of 0 makes the next keyframe update jump
// to the target.
void ovCutSceneCameraScript::StartKeyframeMode(const mlVector3D& position, const mlQuaternion& orientation,
                                               float fov, float time)
{
    m_targetPosition = position;
    m_targetOrientation = orientation;
    m_targetOrientation.Normalise();
    m_targetFieldOfView = fov;
    m_modeTime = time;
    m_modeElapsed = 0.0f;
    m_startPosition = m_position;
    m_startOrientation = m_orientation;
    m_startFieldOfView = m_fieldOfView;
}

void ovCutSceneCameraScript::StartInterestMode(spSceneNode* node, float time)
{
    m_interestNode = node;
    m_modeTime = time;
    m_modeElapsed = 0.0f;
    m_startOrientation = m_orientation;
    // Chosen so that speeding up for half the time and slowing down for the other half covers a
    // progress of 1. For a time of 2 the acceleration is 1, the speed peaks at 1 after one second,
    // and the area under it is 2 * 1 / 2 = 1.
    m_interestAcceleration = time != 0.0f ? 4.0f / (time * time) : 0.0f;
    m_interestSpeed = 0.0f;
    m_interestProgress = 0.0f;
}

void ovCutSceneCameraScript::StartShakeMode(float time, float period, mlVector3D& amplitude, float randomness)
{
    if (!(period > 0.0f))
        return;
    m_shakeTime = time;
    m_shakePeriod = period;
    m_shakeAmplitude = amplitude;
    m_shakeRandomness = randomness;
    m_shakeElapsed = 0.0f;
    m_lastShakeOffset = mlVector3DZero;
}

void ovCutSceneCameraScript::Update(float dt, const mlVector3D&, const mlQuaternion&, float)
{
    // A pause also holds the shake, since the return comes before ShakeUpdate. Hold, in contrast,
    // matches neither branch below and still shakes.
    if (m_type == BehaviourType_Pause || ovGame::IsPaused())
        return;
    if (m_type == BehaviourType_Keyframe)
    {
        if (m_modeElapsed < m_modeTime)
        {
            // The fraction is taken before the timer advances, so the first update shows the exact
            // start view. The exact target is written by the first update that finds the time used
            // up.
            const float f = m_modeElapsed / m_modeTime;
            m_modeElapsed += dt;
            m_position = m_startPosition * (1.0f - f) + m_targetPosition * f;
            m_orientation = mlQuaternionInterpolate(f, m_startOrientation, m_targetOrientation, 0);
            m_fieldOfView = m_startFieldOfView * (1.0f - f) + m_targetFieldOfView * f;
        }
        else
        {
            m_position = m_targetPosition;
            m_orientation = m_targetOrientation;
            m_fieldOfView = m_targetFieldOfView;
        }
    }
    else if (m_type == BehaviourType_Interest)
    {
        InterestUpdate(dt);
    }
    ShakeUpdate(dt);
}

void ovCutSceneCameraScript::InterestUpdate(float dt)
{
    if (m_interestNode == nullptr)
        return;
    mlTransform toWorld;
    spSceneUtil::BuildLocalToWorldTransform(toWorld, m_interestNode);
    const mlTransform* local = m_interestNode->GetLocalToParentTransform();
    const mlVector3D own = local != nullptr ? local->GetTranslation() : mlVector3DZero;
    const mlVector3D look = toWorld.TransformPoint(own);
    mlVector3D d = look - m_position;
    // A node exactly at the camera gives no direction to normalise, so the x axis stands in.
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f)
        d = mlVectorX;
    d.Normalise();
    const mlQuaternion lookOrientation = mlQuaternionFromEulerAngles(mlEulerAnglesFromDirection(d));
    m_orientation = lookOrientation;
    // The orientation already faces the node here, which is the whole result for a turn without
    // duration and for one whose time has run out. The look direction is recomputed per update, so
    // a moving node stays in view.
    if (m_modeTime == 0.0f)
        return;
    m_modeElapsed += dt;
    if (m_modeElapsed < m_modeTime)
    {
        if (m_modeElapsed < m_modeTime * 0.5f)
            m_interestSpeed += m_interestAcceleration * dt;
        else
            m_interestSpeed -= m_interestAcceleration * dt;
        m_interestProgress += m_interestSpeed * dt;
        // The blend runs from the look direction back to the start, hence 1 - progress: progress 0
        // gives the start orientation and progress 1 the look direction.
        m_orientation =
            mlQuaternionInterpolate(1.0f - m_interestProgress, lookOrientation, m_startOrientation, 0);
    }
}

void ovCutSceneCameraScript::ShakeUpdate(float dt)
{
    if (!(m_shakeElapsed < m_shakeTime))
        return;
    // Equals 0.1 raised to elapsed / time: the swing is at full strength at first, about 0.32 of
    // it halfway through, and a tenth at the end.
    const float decay = std::exp(-(-std::log(0.1f) / m_shakeTime) * m_shakeElapsed);
    const float s = decay * mlSinFast(mlAngleNormalise((c_mlTwoPi / m_shakePeriod) * m_shakeElapsed));
    mlVector3D offset = m_shakeAmplitude * s;
    if (m_shakeRandomness > 0.0f)
    {
        shRandom* random = shRandom::GetInstance();
        if (random != nullptr)
        {
            const float r = m_shakeRandomness;
            // The jitter is added after the decay and keeps its size throughout the shake. A
            // randomness of 2 moves each axis by up to 0.2.
            offset.x += 0.1f * random->GetFloat(-r, r);
            offset.y += 0.1f * random->GetFloat(-r, r);
            offset.z += 0.1f * random->GetFloat(-r, r);
        }
    }
    // Takes the previous offset off as the new one goes on, so a position carried over from the
    // last update holds one offset and not a running sum.
    m_position = m_position + offset - m_lastShakeOffset;
    m_lastShakeOffset = offset;
    m_shakeElapsed += dt;
}

// ---- Slew camera ----

float ovSlewCameraScript::Axis(int command) const
{
    return (m_controls != nullptr ? m_controls : &c_inputManagerControls)->GetAxis(command);
}

void ovSlewCameraScript::SetBehaviourType(BehaviourType type)
{
    m_type = type;
    // Drift left from an earlier stay in this mode would otherwise push the camera again on
    // return.
    if (type == BehaviourType_Normal)
        m_drift = mlVector2D(0.0f, 0.0f);
}

void ovSlewCameraScript::Update(float dt, const mlVector3D&, const mlQuaternion&, float)
{
    switch (m_type)
    {
    case BehaviourType_Normal:
        NormalModeUpdate(dt);
        break;
    case BehaviourType_FlightSimulator:
        FlightSimModeUpdate(dt);
        break;
    case BehaviourType_Blimp:
        BlimpModeUpdate(dt);
        break;
    default:
        break;
    }
}

void ovSlewCameraScript::UpdateBoost(float thrust, float dt)
{
    if (thrust >= 0.75f)
    {
        m_boostHoldTime += dt;
        // Boost starts after 1.5 seconds of thrust at 0.75 or more and then grows by 0.005 per
        // call, reaching 1 after 200 calls. Dropping below 0.75 loses both the boost and the time
        // held.
        if (m_boostHoldTime >= 1.5f)
            m_boost = mlClamp(m_boost + 0.005f, 0.0f, 1.0f);
        return;
    }
    m_boost = 0.0f;
    m_boostHoldTime = 0.0f;
}

void ovSlewCameraScript::NormalModeUpdate(float dt)
{
    const ovCameraControls& controls = m_controls != nullptr ? *m_controls : c_inputManagerControls;
    const float a = CubedStick(Axis(c_cmdRightLeftRight));
    const float b = CubedStick(Axis(c_cmdRightUpDown));
    const float t = Axis(c_cmdThrustUp) - Axis(c_cmdThrustDown);
    UpdateBoost(t, dt);
    const mlEulerAngles e = mlEulerAnglesFromQuaternion(m_orientation);
    float heading = c_halfPi - e.z;
    float pitch = -e.y;
    const float bank = e.x;
    // The cube keeps the sign of the thrust, so a negative one flies backwards. Half thrust gives
    // an eighth of the speed.
    const float speed = t * t * t * (g_ovSlewCameraSpeed + 100.0f * m_boost);
    m_position += Forward(heading, pitch) * speed;
    const float dh = a * g_ovSlewCameraRotationSpeed;
    const float dp = b * g_ovSlewCameraRotationSpeed;
    pitch = mlClamp(pitch + dp, -c_halfPi, c_halfPi);
    heading += dh;
    // With the stick at rest the orientation is left untouched instead of being rebuilt from its
    // Euler angles.
    if (std::fabs(dh) >= 0.0001f || std::fabs(dp) >= 0.0001f)
        m_orientation = mlQuaternionFromHeadingPitchBank(heading, pitch, bank);

    // Drift fades by a quarter per update and is cut to 0 below 0.05. Holding the pad at 1 gives
    // 0.4, then 0.7, and settles at 0.4 / 0.25 = 1.6. The x part slides along the camera's own
    // left, the y part along world z.
    m_drift.x *= 0.75f;
    m_drift.y *= 0.75f;
    if (std::fabs(m_drift.x) < 0.05f)
        m_drift.x = 0.0f;
    if (std::fabs(m_drift.y) < 0.05f)
        m_drift.y = 0.0f;
    m_drift.x = mlClamp(m_drift.x + 0.4f * (Axis(c_cmdDpadLeft) - Axis(c_cmdDpadRight)), -200.0f, 200.0f);
    m_position += m_orientation.TransformVector(mlVectorY) * m_drift.x;
    m_drift.y = mlClamp(m_drift.y + 0.4f * (Axis(c_cmdDpadUp) - Axis(c_cmdDpadDown)), -200.0f, 200.0f);
    m_position.z += m_drift.y;

    // The field of view stays inside (0, 180) degrees.
    if (controls.IsDown(c_cmdLeft1) && m_fieldOfView + 0.25f < 180.0f)
        m_fieldOfView += 0.25f;
    if (controls.IsDown(c_cmdRight1) && m_fieldOfView - 0.25f > 0.0f)
        m_fieldOfView -= 0.25f;
}

void ovSlewCameraScript::FlightSimModeUpdate(float dt)
{
    const float a = Axis(c_cmdLeftLeftRight) * 0.5f;
    const float b = Axis(c_cmdLeftUpDown) * 0.5f;
    const float t = Axis(c_cmdRight2) - Axis(c_cmdLeft2);
    UpdateBoost(t, dt);
    const mlEulerAngles e = mlEulerAnglesFromQuaternion(m_orientation);
    float heading = c_halfPi - e.z;
    float pitch = -e.y;
    float bank = e.x;
    m_position += Forward(heading, pitch) * (2.1f * t);
    pitch = mlClamp(pitch + 0.05f * b, -c_halfPi, c_halfPi);
    // The factor 0.95 levels the camera once the stick is released and limits the bank while it is
    // held: an axis of 1 settles near 0.475 radians, well inside the clamp.
    bank = mlClamp((bank + 0.05f * a) * 0.95f, -c_mlPi, c_mlPi);
    heading += 0.05f * a;
    m_orientation = mlQuaternionFromHeadingPitchBank(heading, pitch, bank);
    m_fieldOfView = 70.0f;
}

void ovSlewCameraScript::BlimpModeUpdate(float dt)
{
    const float a = Axis(c_cmdLeftLeftRight) * 0.5f;
    const float b = Axis(c_cmdLeftUpDown) * 0.5f;
    const float t = Axis(c_cmdRight2) - Axis(c_cmdLeft2);
    UpdateBoost(t, dt);
    // Sideways speed grows with height, so the view below scrolls at a similar rate on screen. At
    // a height of 100 and an axis of 1 the step is 5; at height 0 the stick moves nothing.
    m_position.x += a * 0.1f * m_position.z;
    m_position.y -= b * 0.1f * m_position.z;
    m_position.z += t;
    m_orientation = mlQuaternionFromHeadingPitchBank(0.0f, -c_halfPi, 0.0f);
    m_fieldOfView = 70.0f;
}

// ---- Orbit ----

ovOrbitScript::ovOrbitScript(spSceneNode* node, int, float) : m_node(node)
{
    // Starts off the centre so that there is a direction to look along and a radius to scale. The
    // node pointer is kept but not deleted here, so the node has to outlive the script.
    m_position = mlVector3D(1.0f, 0.0f, 0.0f);
    m_fieldOfView = 70.0f;
}

float ovOrbitScript::Axis(int command) const
{
    return (m_controls != nullptr ? m_controls : &c_inputManagerControls)->GetAxis(command);
}

void ovOrbitScript::Update(float dt, const mlVector3D& position, const mlQuaternion& orientation, float fov)
{
    ovCameraScript::Update(dt, position, orientation, fov);
    if (m_node == nullptr)
        return;
    const mlVector3D centre = spSceneUtil::GetWorldSpacePosition(m_node) + m_centreOffset;
    const float a = CubedStick(Axis(c_cmdLeftLeftRight));
    const float b = CubedStick(Axis(c_cmdLeftUpDown));
    const float c = Axis(c_cmdThrustUp) * 0.5f;
    const float e = Axis(c_cmdThrustDown) * 0.5f;
    // Zoom moves by a share of the remaining distance: thrust up at 1 closes an eighth of it per
    // update, so the camera nears the centre without passing it.
    m_position += (centre - m_position) * (0.25f * (c - e));
    m_position = centre + mlQuaternion(mlVectorZ, 45.0f * c_degrees * a).TransformVector(m_position - centre);
    // The left axis comes from the previous update's orientation. The new orientation has to be
    // computed last, from the position after zoom and both rotations, or the camera would look
    // past the centre.
    const mlVector3D left = m_orientation.TransformVector(mlVectorY);
    m_position = centre + mlQuaternion(left, -45.0f * c_degrees * b).TransformVector(m_position - centre);
    m_orientation = CalcCameraOrientation(centre - m_position, mlVectorZ, m_orientation);
}
