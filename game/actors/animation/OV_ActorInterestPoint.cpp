/*
 * Resolves an actor's interest into a world position and two angle triples, in two steps for each
 * Update. The SetInterest overloads just record a target and its kind; the orientation and angle
 * kinds also fill one of the two triples at once. The primary step refreshes the position of the
 * position, node and creature kinds, which all end in UpdateViaPosition, where the absolute angles
 * are derived. The secondary step then works out the other triple from the origin node's rotation,
 * so it has to run second. Results are as old as the last update.
 */
#include "game/actors/animation/OV_ActorInterestPoint.h"

#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/player/OV_PlayerCreature.h"

#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/ML_Transform.h"

#include <cmath>

namespace
{

// The origin node's local-to-world transform; the identity without a node.
mlTransform OriginTransform(const spSceneNode* origin)
{
    mlTransform transform;
    if (origin != nullptr)
        spSceneUtil::BuildLocalToWorldTransform(transform, origin);
    return transform;
}

void Wrap(mlEulerAngles& angles)
{
    ovScriptRoutines::ClampDegrees(angles.x);
    ovScriptRoutines::ClampDegrees(angles.y);
    ovScriptRoutines::ClampDegrees(angles.z);
}

} // namespace

void ovActorInterestPointInfo2::Update()
{
    UpdatePrimaryAngle();
    UpdateSecondaryAngle();
}

void ovActorInterestPointInfo2::SetInterest(const mlQuaternion& orientation, bool absolute)
{
    // Kept so that the overload taking another point can pass it on; the updates work from the
    // angle triple instead.
    m_interestOrientation = orientation;
    if (absolute)
    {
        m_interestType = InterestType_AbsoluteOrientation;
        m_interestAnglesAbsolute = mlEulerAnglesFromQuaternion(orientation);
    }
    else
    {
        m_interestType = InterestType_RelativeOrientation;
        m_interestAnglesRelative = mlEulerAnglesFromQuaternion(orientation);
    }
}

void ovActorInterestPointInfo2::SetInterest(const mlEulerAngles& angles, bool absolute)
{
    m_interestAngles = angles;
    if (absolute)
    {
        m_interestType = InterestType_AbsoluteAngles;
        m_interestAnglesAbsolute = angles;
    }
    else
    {
        m_interestType = InterestType_RelativeAngles;
        m_interestAnglesRelative = angles;
    }
}

void ovActorInterestPointInfo2::SetInterest(const mlVector3D& position)
{
    // The relative position and both angle triples keep their earlier values until the next
    // update.
    m_interestPositionAbsolute = position;
    m_interestType = InterestType_WorldPosition;
}

void ovActorInterestPointInfo2::SetInterest(const spSceneNode* node)
{
    // The pointer is followed on each update, so the node must stay alive until another interest
    // is set or this one is cleared.
    m_interestNode = node;
    m_interestType = InterestType_SceneNode;
}

void ovActorInterestPointInfo2::SetInterest(const ovCreatureBase* creature)
{
    m_interestCreature = creature;
    m_interestType = InterestType_Creature;
}

void ovActorInterestPointInfo2::SetInterest(const ovActorInterestPointInfo2& other)
{
    // Just the target is taken over; origin node, offset and prediction settings stay this point's
    // own.
    switch (other.m_interestType)
    {
    case InterestType_WorldPosition:
        SetInterest(other.m_interestPositionAbsolute);
        break;
    case InterestType_RelativeOrientation:
    case InterestType_AbsoluteOrientation:
        SetInterest(other.m_interestOrientation, other.m_interestType == InterestType_AbsoluteOrientation);
        break;
    case InterestType_RelativeAngles:
    case InterestType_AbsoluteAngles:
        SetInterest(other.m_interestAngles, other.m_interestType == InterestType_AbsoluteAngles);
        break;
    case InterestType_SceneNode:
        SetInterest(other.m_interestNode);
        break;
    case InterestType_Creature:
        SetInterest(other.m_interestCreature);
        break;
    default:
        break;
    }
}

void ovActorInterestPointInfo2::ClearInterest()
{
    // Positions and angles are left alone, and both update steps skip kind 0, so the getters go on
    // returning the last results.
    m_interestNode = nullptr;
    m_interestCreature = nullptr;
    m_interestType = InterestType_None;
}

void ovActorInterestPointInfo2::SetPredictionVelocityAcceleration(float speed, float acceleration)
{
    m_predictionSpeed = speed;
    m_predictionAcceleration = acceleration;
}

void ovActorInterestPointInfo2::UpdatePrimaryAngle()
{
    switch (m_interestType)
    {
    case InterestType_WorldPosition:
        UpdateViaPosition();
        break;
    case InterestType_SceneNode:
        UpdateViaSceneNode();
        break;
    case InterestType_Creature:
        UpdateViaCreature();
        break;
    default:
        break;
    }
}

void ovActorInterestPointInfo2::UpdateSecondaryAngle()
{
    if (m_interestType == InterestType_None)
        return;
    // Angles are combined axis by axis, not by composing rotations. With an origin yaw of 3.0, a
    // relative yaw of 1.0 gives 4.0, wrapped to about -2.28.
    const mlEulerAngles origin = mlEulerAnglesFromQuaternion(OriginTransform(m_originNode).GetRotation());
    if (m_interestType == InterestType_RelativeOrientation || m_interestType == InterestType_RelativeAngles)
    {
        m_interestAnglesAbsolute = mlEulerAngles(m_interestAnglesRelative.x + origin.x,
                                                 m_interestAnglesRelative.y + origin.y,
                                                 m_interestAnglesRelative.z + origin.z);
        Wrap(m_interestAnglesAbsolute);
    }
    else
    {
        // Wrapping makes this the short way round: absolute yaw -3.0 less origin yaw 3.0 is -6.0,
        // which becomes about 0.28.
        m_interestAnglesRelative = mlEulerAngles(m_interestAnglesAbsolute.x - origin.x,
                                                 m_interestAnglesAbsolute.y - origin.y,
                                                 m_interestAnglesAbsolute.z - origin.z);
        Wrap(m_interestAnglesRelative);
    }
}

void ovActorInterestPointInfo2::UpdateViaPosition()
{
    const mlVector3D originPoint = OriginTransform(m_originNode).GetTranslation() + m_offsetFromOrigin;
    m_interestPositionRelative = m_interestPositionAbsolute - originPoint;
    // Straight above or at the origin there is no direction: the angles stay as they were.
    mlVector3D direction = m_interestPositionRelative;
    if (direction.MagnitudeSquared() > 0.0f && direction.NormaliseSafe())
        m_interestAnglesAbsolute = mlEulerAnglesFromDirection(direction);
}

void ovActorInterestPointInfo2::UpdateViaSceneNode()
{
    // A null node keeps the last position, but the angles are still worked out again, since the
    // origin may have moved.
    if (m_interestNode != nullptr)
    {
        const spSceneNode* root = ovGame::s_instance != nullptr ? ovGame::s_instance->GetScene() : nullptr;
        spSceneUtil::BuildTranslation(m_interestPositionAbsolute, m_interestNode, root);
    }
    UpdateViaPosition();
}

float ovActorInterestPointInfo2::PredictionTime(float distance, float speed, float acceleration)
{
    if (acceleration > 0.0f)
    {
        // Takes the positive root of acceleration * t * t + speed * t = distance. For 10, 10 and a
        // distance of 20 the discriminant is 900, so t = (-10 + 30) / 20 = 1.
        const float discriminant = speed * speed + 4.0f * acceleration * distance;
        if (discriminant >= 0.0f)
            return (-speed + std::sqrt(discriminant)) / (2.0f * acceleration);
    }
    // Constant speed: 20 units at 10 take 2 seconds. The test also prevents a division by zero.
    if (speed > 0.0f)
        return distance / speed;
    return 0.0f;
}

void ovActorInterestPointInfo2::UpdateViaCreature()
{
    const ovCreatureBase* creature = m_interestCreature;
    const int count = creature != nullptr ? creature->GetTargetPositionCount() : 0;
    // A creature without target points leaves the interest where it was.
    if (count > 0)
    {
        // The point is drawn anew on each update, so the aim can move between a creature's target
        // points.
        shRandom* random = shRandom::GetInstance();
        const int index =
            random != nullptr ? static_cast<int>(random->GetIntegerBelow(static_cast<uint32_t>(count))) : 0;
        // The lead is added only onto a freshly read position; otherwise leads could pile up from
        // update to update. The type test makes the cast below valid.
        if (creature->GetTargetPosition(index, m_interestPositionAbsolute) && m_predictionOn &&
            creature->GetTypeInfo() == OV_TYPEID(ovPlayerCreature))
        {
            const ovPlayerCreature* player = static_cast<const ovPlayerCreature*>(creature);
            const mlVector3D from = m_originNode != nullptr ? spSceneUtil::GetWorldSpacePosition(m_originNode)
                                                            : mlVector3D(0.0f, 0.0f, 0.0f);
            // Measured to the player's position, not to the chosen target point, and without the
            // offset from the origin.
            const float distance = (player->GetPosition() - from).Magnitude();
            const float t = PredictionTime(distance, m_predictionSpeed, m_predictionAcceleration);
            m_interestPositionAbsolute += player->GetVelocity() * t;
        }
    }
    UpdateViaPosition();
}
