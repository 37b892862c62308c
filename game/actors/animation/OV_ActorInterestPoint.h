#pragma once
// What an actor is interested in, seen from an origin node of the actor, and the small forwarding
// object through which code outside the owner aims it. Only a world position of interest exists
// yet.

#include "support/ML_Vector.h"

#include <cstdint>

class spSceneNode;

class ovActorInterestPointInfo2
{
public:
    enum InterestType : int32_t
    {
        InterestType_None = 0,
        InterestType_WorldPosition = 1,
    };

    virtual ~ovActorInterestPointInfo2() = default;

    virtual void SetOriginNode(const spSceneNode* node) { m_originNode = node; }
    // Interest in a world position.
    virtual void SetInterest(const mlVector3D& position);

    const spSceneNode* GetOriginNode() const { return m_originNode; }
    InterestType GetInterestType() const { return m_interestType; }
    const mlVector3D& GetInterestPositionAbsolute() const { return m_interestPositionAbsolute; }

private:
    const spSceneNode* m_originNode = nullptr;
    mlVector3D m_interestPositionAbsolute{0.0f, 0.0f, 0.0f};
    InterestType m_interestType = InterestType_None;
};

class ovActorInterestPointInfo2Wrapper
{
public:
    // Not owned.
    explicit ovActorInterestPointInfo2Wrapper(ovActorInterestPointInfo2* interest) : m_interest(interest) {}
    virtual ~ovActorInterestPointInfo2Wrapper() = default;

    virtual void SetInterest(const mlVector3D& position) { m_interest->SetInterest(position); }

    ovActorInterestPointInfo2* GetInterest() const { return m_interest; }

private:
    ovActorInterestPointInfo2* m_interest;
};
