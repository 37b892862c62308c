/*
 * Flies a body straight at a target through three working modes: take-off, moving and landing.
 * Start picks the mode from the present state and the height above the ground, and Update calls it
 * through m_mode until SnapStop puts NullMode back. Take-off and landing last as long as their
 * animations, while moving ends on arrival. The scaled speeds have to be set before the braking
 * distance is worked out, and both before MovingMode runs. The handle m_flightSound outlives the
 * single modes, so one loop can sound from the start to the landing.
 */
#include "game/enemies/OV_MoveTakeOffLand.h"

#include "game/actors/commands/OV_CommandSound.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "physics/PL_CollisionScene.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr const char* c_takeOffLandCommand = "[ovMoveTakeOffLand::ovMoveTakeOffLand]";
constexpr float c_takeOffLandAccelerationLean = 1.25f;
constexpr float c_takeOffLandBrakingLean = -0.5f;

// Two actors are needed: the one passed in is moved and animated, while the one in the data is
// asked for the speed scale, the creature, the sound position and whether it is dead.
const ovMoveTakeOffLandStaticData* TakeOffLandChecked(bkAnimationActor* actor,
                                                      const ovMoveTakeOffLandStaticData* data)
{
    if (data == nullptr)
        KSW_FATAL("%s no static data\n", c_takeOffLandCommand);
    if (actor == nullptr || data->m_actor == nullptr)
        KSW_FATAL("%s no actor\n", c_takeOffLandCommand);
    return data;
}

bkAnimationController* FindStoppedController(bkAnimationActor* actor, const kswString* name)
{
    bkAnimationController* controller = name != nullptr ? actor->GetController(*name) : nullptr;
    if (controller == nullptr)
        KSW_FATAL("%s could not find animation %s\n", c_takeOffLandCommand,
                  name != nullptr ? name->c_str() : "");
    controller->SetPlaying(false);
    return controller;
}

// From time 0, once, at the speed.
void PlayFromStartOnce(bkAnimationController* controller, float speed)
{
    controller->SetPlaybackSpeed(speed);
    controller->SetPlaybackType(bkAnimationPlaybackType::once);
    controller->SetTime(0.0f);
    controller->SetPlaying(true);
}

} // namespace

// m_land is declared before m_landSoundTrigger, so the controller has been found by the time the
// trigger is built on it.
ovMoveTakeOffLand::ovMoveTakeOffLand(bkAnimationActor* actor, const ovMoveTakeOffLandStaticData* data)
    : ovMoveBase(actor), m_data(TakeOffLandChecked(actor, data)),
      m_fly(FindStoppedController(actor, data->m_flyAnimation)),
      m_launch(FindStoppedController(actor, data->m_launchAnimation)),
      m_land(FindStoppedController(actor, data->m_landAnimation)),
      m_landSoundTrigger(m_land, data->m_landSoundTime)
{
    // One step at the unscaled top speed.
    const float step = data->m_topSpeed * ovGame::GetStepTime();
    m_arrivalDistanceSquared = step * step;
}

float ovMoveTakeOffLand::Speed() const
{
    return m_data->m_speedVariation * m_data->m_actor->GetGlobalSpeedScale();
}

mlVector3D ovMoveTakeOffLand::NodePosition() const
{
    return m_actor->GetLocalToParentTransformOrIdentity().GetTranslation();
}

float ovMoveTakeOffLand::HowCloseAreWeToOurMovePositionSquared()
{
    return (NodePosition() - m_target).MagnitudeSquared();
}

// height is left untouched when no ground answers, so callers test the result before they read it.
bool ovMoveTakeOffLand::HeightAboveGround(const mlVector3D& position, float& height)
{
    plHeightMapResult result{};
    if (!plCollisionScene::GetHeightMapData(result, position, 0))
        return false;
    height = result.m_height;
    return true;
}

void ovMoveTakeOffLand::EnterMode(Mode mode, State state)
{
    m_mode = mode;
    // Only a change into a state other than idle is traced. The names are indexed by the State
    // value, so the table and the enum must keep the same order.
    if (state != m_state && state != State_Idle)
    {
        static const char* const c_stateNames[] = {"", "flies", "takes off", "lands"};
        const ovCreatureBase* creature = m_data->m_actor->GetCreature();
        const mlVector3D at = NodePosition();
        kswTraceOutput("ovMoveTakeOffLand -- step %d: (Marrow ID: %d) %s at (%.2f, %.2f, %.2f)\n",
                       static_cast<int>(ovGame::GetSimulationFrameCounter()),
                       creature != nullptr ? static_cast<int>(creature->GetPlacementId()) : -1,
                       c_stateNames[state], at.x, at.y, at.z);
    }
    m_state = state;
}

// Must succeed before SetUpSpeeds, which divides by the acceleration, and before MovingMode, which
// divides by the top speed. Both members are overwritten even when the result is false.
bool ovMoveTakeOffLand::ScaleSpeeds()
{
    const float scale = m_data->m_actor->GetGlobalSpeedScale();
    m_topSpeed = m_data->m_speedVariation * (scale * m_data->m_topSpeed);
    m_acceleration = m_data->m_speedVariation * (scale * m_data->m_acceleration);
    return m_topSpeed > 0.0f && m_acceleration > 0.0f;
}

void ovMoveTakeOffLand::SetUpSpeeds(const mlVector3D& target)
{
    m_target = target;
    const float distanceSquared = HowCloseAreWeToOurMovePositionSquared();
    // Reaching top speed and coming to rest again takes v * v / a in all, half of it each way. A
    // speed of 10 and an acceleration of 5 give 20: a trip of 30 then brakes over its last 10, a
    // trip of 12 over its last 6.
    const float toFull = m_topSpeed / m_acceleration;
    const float reach = toFull * m_topSpeed;
    // Too short a trip to reach full speed and stop: braking from half-way.
    m_brakingDistance = reach * reach < distanceSquared ? 0.5f * m_acceleration * toFull * toFull
                                                        : 0.5f * std::sqrt(distanceSquared);
    m_velocityState = Velocity_Accelerating;
}

// A fly animation that is already playing keeps its time and playback speed, so a new target in
// mid-air does not restart it.
void ovMoveTakeOffLand::StartFlightAnimation()
{
    if (m_fly->IsPlaying())
        return;
    m_fly->SetPlaybackSpeed(Speed());
    m_fly->SetPlaybackType(bkAnimationPlaybackType::loop);
    m_fly->SetPlaying(true);
}

void ovMoveTakeOffLand::PrepareLanding()
{
    m_fly->SetPlaying(false);
    PlayFromStartOnce(m_land, Speed());
    const mlVector3D position = NodePosition();
    float height = 0.0f;
    // Measured once for the whole descent. Where no ground answers, z itself is the height, as if
    // the ground lay at 0.
    m_heightToDescend = HeightAboveGround(position, height) ? height : position.z;
    m_landSoundTrigger.Prepare();
}

bool ovMoveTakeOffLand::Start(const mlVector3D& target, float, float)
{
    // The request is dropped although the result is true: the new target is not stored.
    if (m_state == State_TakingOff || m_state == State_Landing)
        return true;
    float height = 0.0f;
    if (HeightAboveGround(NodePosition(), height) && height <= m_data->m_landingHeight)
    {
        if (m_state == State_Moving)
        {
            // Only the target changes here; the speeds, velocity state and braking distance of the
            // present flight are kept.
            m_target = target;
            if (HowCloseAreWeToOurMovePositionSquared() <= m_arrivalDistanceSquared)
            {
                PrepareLanding();
                EnterMode(&ovMoveTakeOffLand::LandingMode, State_Landing);
            }
            else
                EnterMode(&ovMoveTakeOffLand::MovingMode, State_Moving);
        }
        else
        {
            // Without speed the braking distance would divide by 0: the body stays where it is.
            if (!ScaleSpeeds())
            {
                SnapStop();
                return true;
            }
            PlayFromStartOnce(m_launch, Speed());
            SetUpSpeeds(target);
            EnterMode(&ovMoveTakeOffLand::TakeOffMode, State_TakingOff);
        }
    }
    else
    {
        // Too high to be standing, or no ground answers, so the flight begins or is planned afresh
        // without a take-off.
        if (!ScaleSpeeds())
        {
            SnapStop();
            return true;
        }
        StartFlightAnimation();
        SetUpSpeeds(target);
        if (HowCloseAreWeToOurMovePositionSquared() <= m_arrivalDistanceSquared)
        {
            PrepareLanding();
            EnterMode(&ovMoveTakeOffLand::LandingMode, State_Landing);
        }
        else
            EnterMode(&ovMoveTakeOffLand::MovingMode, State_Moving);
    }
    m_moving = true;
    // A handle of 0 means that no loop is held, so a new target in flight does not start a second
    // one.
    if (m_data->m_flightSound != ovSoundList::None && m_flightSound == 0)
        m_flightSound = ovCommandSound::PlayLooping(m_data->m_flightSound, m_data->m_actor->GetPosition());
    return true;
}

void ovMoveTakeOffLand::Update(float dt)
{
    (this->*m_mode)(dt);
    if (m_flightSound != 0)
        ovCommandSound::SetLoopingPosition(m_flightSound, m_data->m_actor->GetPosition());
}

void ovMoveTakeOffLand::SnapStop()
{
    EnterMode(&ovMoveTakeOffLand::NullMode, State_Idle);
    m_moving = false;
    m_velocity = mlVector3D(0.0f, 0.0f, 0.0f);
    // With the owner alive the loop goes on, as the body may only be hovering; LandingMode ends it
    // at the land animation's sound time.
    if (m_flightSound != 0 && m_data->m_actor->IsDead())
    {
        ovCommandSound::StopLooping(m_flightSound);
        m_flightSound = 0;
    }
}

void ovMoveTakeOffLand::TakeOffMode(float dt)
{
    // A take-off time of 2 and a dt of 0.05 give 0.01 per update. The mode ends with the launch
    // animation, so the rise adds up to 0.4 only when that animation lasts the take-off time,
    // which must not be 0.
    const float rise = c_takeOffRise / m_data->m_takeOffTime * dt;
    m_actor->SetPosition(NodePosition() + mlVector3D(0.0f, 0.0f, rise));
    if (!m_launch->IsFinished())
        return;
    m_launch->SetPlaying(false);
    StartFlightAnimation();
    EnterMode(&ovMoveTakeOffLand::MovingMode, State_Moving);
    m_moving = true;
}

void ovMoveTakeOffLand::UpdateVelocity(float dt)
{
    mlVector3D direction = m_target - NodePosition();
    direction.NormaliseSafe();
    mlVector3D heading = m_velocity;
    if (heading.NormaliseSafe())
    {
        // The sum of two unit vectors points half-way between them, so each update halves the
        // angle to the target: 90 degrees off becomes 45, then 22.5.
        mlVector3D blended = direction + heading;
        // Straight against the flight the sum has no direction: the way to the target stays.
        if (blended.NormaliseSafe())
            direction = blended;
    }
    const float speed = m_velocity.Magnitude();
    if (m_velocityState == Velocity_Cruising)
        m_velocity = direction * m_topSpeed;
    else if (m_velocityState == Velocity_Braking)
    {
        const float slower = speed - m_acceleration * dt;
        // A step that would take the speed to 0 or below is skipped, so the body keeps its last
        // slow velocity and does not stop short of the target.
        if (slower > 0.0f)
            m_velocity = direction * slower;
    }
    else
    {
        const float faster = speed + m_acceleration * dt;
        m_velocity = direction * faster;
        if (faster > m_topSpeed)
            m_velocityState = Velocity_Cruising;
    }
    // Tested last, so that braking wins over a change to cruising made just above; it slows the
    // body from the next update on.
    if (HowCloseAreWeToOurMovePositionSquared() < m_brakingDistance * m_brakingDistance)
        m_velocityState = Velocity_Braking;
}

void ovMoveTakeOffLand::UpdateOrientation()
{
    const mlQuaternion old = m_actor->GetOrientation();
    // Cleared so that the angle to the player is a heading of its own and not relative to the
    // present facing. Without a player the old heading is kept.
    m_actor->SetOrientation(mlQuaternionIdentity);
    mlQuaternion wanted = mlQuaternionIdentity;
    if (const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase())
        wanted =
            mlQuaternion(mlAxis_Z, ovScriptRoutines::AngleToWorldPosition(*m_actor, player->GetPosition()));
    else
        wanted = mlQuaternion(mlAxis_Z, ovScriptRoutines::ExtractSafeAxisZ(old));
    const mlVector3D toTarget = m_target - NodePosition();
    if (toTarget.x != 0.0f || toTarget.y != 0.0f || toTarget.z != 0.0f)
    {
        mlVector3D axis = mlVectorCross(toTarget, mlVector3D(0.0f, 0.0f, 1.0f));
        if (axis.NormaliseSafe())
            wanted = mlQuaternion(axis, c_leanDegrees * m_speedRatio * c_mlDegreesToRadians) * wanted;
    }
    m_actor->SetOrientation(mlQuaternionInterpolate(c_turnBlend, old, wanted, 0));
}

void ovMoveTakeOffLand::MovingMode(float dt)
{
    if (HowCloseAreWeToOurMovePositionSquared() < m_arrivalDistanceSquared)
    {
        float height = 0.0f;
        if (HeightAboveGround(NodePosition(), height) && height <= m_data->m_landingHeight)
        {
            PrepareLanding();
            EnterMode(&ovMoveTakeOffLand::LandingMode, State_Landing);
            return;
        }
        // Away from the ground it hovers at the point, flying and sounding.
        StartFlightAnimation();
        SnapStop();
        return;
    }
    UpdateVelocity(dt);
    const float reach = m_topSpeed * dt;
    // Within one step at top speed the body is put exactly on the target and cannot fly past it;
    // the next update then finds it arrived.
    if (HowCloseAreWeToOurMovePositionSquared() < reach * reach)
        m_actor->SetPosition(m_target);
    else
        m_actor->SetPosition(NodePosition() + m_velocity * dt);

    m_speedRatio = m_velocity.Magnitude() / m_topSpeed;
    if (m_velocityState == Velocity_Accelerating)
        m_speedRatio *= c_takeOffLandAccelerationLean;
    else if (m_velocityState == Velocity_Braking)
        m_speedRatio *= c_takeOffLandBrakingLean;
    // Cruising at a ratio of 1 gives a weight of 0.5; braking from full speed gives a ratio of
    // -0.5 and so 1.25, clamped to 1.
    if (m_data->m_flyWeightBlending)
        m_fly->SetWeight(mlClamp(1.0f - 0.5f * m_speedRatio, 0.0f, 1.0f));
    UpdateOrientation();
}

void ovMoveTakeOffLand::LandingMode(float dt)
{
    m_landSoundTrigger.Update();
    // A body at or below the ground is not lifted. Otherwise a height of 3, a landing time of 1.5
    // and a dt of 0.05 lower it by 0.1 per update until the land animation has finished.
    const float height = m_heightToDescend > 0.0f ? m_heightToDescend : 0.0f;
    m_actor->SetPosition(NodePosition() - mlVector3D(0.0f, 0.0f, height / m_data->m_landingTime * dt));
    if (m_land->IsFinished())
    {
        m_fly->SetPlaying(false);
        m_launch->SetPlaying(false);
        m_land->SetPlaying(false);
        SnapStop();
    }
    if (m_landSoundTrigger.IsTriggered() && m_flightSound != 0)
    {
        ovCommandSound::StopLooping(m_flightSound);
        // Back to 0, so that Update stops moving the ended loop and the next Start can play a new
        // one.
        m_flightSound = 0;
    }
}
