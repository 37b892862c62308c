#pragma once
// What an actor is interested in, seen from an origin node of the actor: a world position, an
// orientation, a pair of angle triples, a scene node or a creature. Each update turns the interest
// into a world position and into angles, absolute and relative to the origin node's rotation (y is
// pitch, z yaw, radians in [-pi, pi)). A creature interest can lead a moving player by the flight time
// of a shot. The wrapper is the small forwarding object through which code outside the owner aims it.

#include "support/ML_Euler.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovCreatureBase;
class spSceneNode;

class ovActorInterestPointInfo2
{
public:
    enum InterestType : int32_t
    {
        InterestType_None = 0,
        InterestType_WorldPosition = 1,
        InterestType_RelativeOrientation = 2,
        InterestType_AbsoluteOrientation = 3,
        InterestType_RelativeAngles = 4,
        InterestType_AbsoluteAngles = 5,
        InterestType_SceneNode = 6,
        InterestType_Creature = 7,
    };

    static constexpr float c_defaultPredictionSpeed = 10.0f;
    static constexpr float c_defaultPredictionAcceleration = 10.0f;

    ovActorInterestPointInfo2() = default;
    virtual ~ovActorInterestPointInfo2() = default;

    // UpdatePrimaryAngle, then UpdateSecondaryAngle.
    virtual void Update();
    virtual void SetOriginNode(const spSceneNode* node) { m_originNode = node; }
    // Added in world axes to the origin node's world position.
    virtual void SetOffsetFromOrigin(mlVector3D offset) { m_offsetFromOrigin = offset; }
    // Kind 3 when absolute, else 2; its angles are fixed now.
    virtual void SetInterest(const mlQuaternion& orientation, bool absolute);
    // Kind 5 when absolute, else 4; the angles are fixed now.
    virtual void SetInterest(const mlEulerAngles& angles, bool absolute);
    // Kind 1.
    virtual void SetInterest(const mlVector3D& position);
    // Kind 6.
    virtual void SetInterest(const spSceneNode* node);
    // Kind 7.
    virtual void SetInterest(const ovCreatureBase* creature);
    // The other's interest, by its kind; an empty one leaves this point unchanged.
    virtual void SetInterest(const ovActorInterestPointInfo2& other);
    // No node, no creature, kind 0.
    virtual void ClearInterest();
    virtual void EnablePrediction(bool on) { m_predictionOn = on; }
    virtual void SetPredictionVelocity(float speed) { SetPredictionVelocityAcceleration(speed, 0.0f); }
    virtual void SetPredictionVelocityAcceleration(float speed, float acceleration);
    // The stored values; none of these updates.
    virtual mlEulerAngles* GetInterestAngleAbsolute() { return &m_interestAnglesAbsolute; }
    virtual mlEulerAngles* GetInterestAngleRelative() { return &m_interestAnglesRelative; }
    virtual mlVector3D* GetInterestPositionAbsolute() { return &m_interestPositionAbsolute; }
    virtual mlVector3D* GetInterestPositionRelative() { return &m_interestPositionRelative; }
    // The interest's position and absolute angles, for the kinds that have a position.
    virtual void UpdatePrimaryAngle();
    // Relative angles from absolute ones, or the other way for kinds 2 and 4.
    virtual void UpdateSecondaryAngle();
    virtual void UpdateViaPosition();
    virtual void UpdateViaSceneNode();
    virtual void UpdateViaCreature();

    const spSceneNode* GetOriginNode() const { return m_originNode; }
    const mlVector3D& GetOffsetFromOrigin() const { return m_offsetFromOrigin; }
    InterestType GetInterestType() const { return m_interestType; }
    const mlQuaternion& GetInterestOrientation() const { return m_interestOrientation; }
    const mlEulerAngles& GetInterestAngles() const { return m_interestAngles; }
    const spSceneNode* GetInterestNode() const { return m_interestNode; }
    const ovCreatureBase* GetInterestCreature() const { return m_interestCreature; }
    bool IsPredictionOn() const { return m_predictionOn; }
    float GetPredictionSpeed() const { return m_predictionSpeed; }
    float GetPredictionAcceleration() const { return m_predictionAcceleration; }

    // Seconds a shot at the speed and acceleration takes over the distance; 0 when neither is above 0.
    static float PredictionTime(float distance, float speed, float acceleration);

private:
    const spSceneNode* m_originNode = nullptr;
    mlVector3D m_offsetFromOrigin{0.0f, 0.0f, 0.0f};
    mlVector3D m_interestPositionAbsolute{0.0f, 0.0f, 0.0f};
    mlVector3D m_interestPositionRelative{0.0f, 0.0f, 0.0f};
    mlQuaternion m_interestOrientation = mlQuaternionIdentity;
    mlEulerAngles m_interestAngles = mlEulerAnglesZero;
    const spSceneNode* m_interestNode = nullptr;
    const ovCreatureBase* m_interestCreature = nullptr;
    InterestType m_interestType = InterestType_None;
    bool m_predictionOn = false;
    float m_predictionSpeed = c_defaultPredictionSpeed;
    float m_predictionAcceleration = c_defaultPredictionAcceleration;
    mlEulerAngles m_interestAnglesAbsolute = mlEulerAnglesZero;
    mlEulerAngles m_interestAnglesRelative = mlEulerAnglesZero;
};

class ovActorInterestPointInfo2Wrapper
{
public:
    // Not owned.
    explicit ovActorInterestPointInfo2Wrapper(ovActorInterestPointInfo2* interest) : m_interest(interest) {}
    virtual ~ovActorInterestPointInfo2Wrapper() = default;
    ovActorInterestPointInfo2Wrapper(const ovActorInterestPointInfo2Wrapper&) = delete;
    ovActorInterestPointInfo2Wrapper& operator=(const ovActorInterestPointInfo2Wrapper&) = delete;

    virtual void SetInterest(const mlQuaternion& orientation, bool absolute)
    {
        m_interest->SetInterest(orientation, absolute);
    }
    virtual void SetInterest(const mlEulerAngles& angles, bool absolute) { m_interest->SetInterest(angles, absolute); }
    virtual void SetInterest(const mlVector3D& position) { m_interest->SetInterest(position); }
    virtual void SetInterest(const spSceneNode* node) { m_interest->SetInterest(node); }
    virtual void SetInterest(const ovCreatureBase* creature) { m_interest->SetInterest(creature); }
    virtual void SetInterest(const ovActorInterestPointInfo2& other) { m_interest->SetInterest(other); }
    // The remaining turn: the wrapped point's relative angles, not updated here.
    virtual mlEulerAngles* HowCloseAreWeToOurTargetOrientation() { return m_interest->GetInterestAngleRelative(); }
    virtual float HowCloseToTargetOrientation_AxisX() { return m_interest->GetInterestAngleRelative()->x; }
    virtual float HowCloseToTargetOrientation_AxisY() { return m_interest->GetInterestAngleRelative()->y; }
    virtual float HowCloseToTargetOrientation_AxisZ() { return m_interest->GetInterestAngleRelative()->z; }
    // Updates the wrapped point first.
    virtual mlVector3D* GetInterestPositionAbsolute()
    {
        m_interest->Update();
        return m_interest->GetInterestPositionAbsolute();
    }

    ovActorInterestPointInfo2* GetInterest() const { return m_interest; }

private:
    ovActorInterestPointInfo2* m_interest;
};
