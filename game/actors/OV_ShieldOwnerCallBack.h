#pragma once
// What a shield tells the actor that wears it: every player-shot impact, with the contact. The
// template calls a member function of its owner on each impact.

#include "physics/nodes/PL_CollisionNode.h"

class ovShieldOwnerCallBackBase
{
public:
    virtual ~ovShieldOwnerCallBackBase() = default;
    // A player shot struck the shield.
    virtual void ShieldHit(plxCollisionNode::ObjectCollisionData* data) = 0;
};

template <class Owner>
class ovShieldOwnerCallBack : public ovShieldOwnerCallBackBase
{
public:
    using CallBack = void (Owner::*)();

    void SetOwner(Owner* owner) { m_owner = owner; }
    void SetCollisionCallBack(CallBack callBack) { m_callBack = callBack; }
    // The owner's member function, when both are set.
    virtual void CollisionCallBack()
    {
        if (m_owner != nullptr && m_callBack != nullptr)
            (m_owner->*m_callBack)();
    }
    void ShieldHit(plxCollisionNode::ObjectCollisionData*) override { CollisionCallBack(); }

    Owner* GetOwner() const { return m_owner; }

private:
    Owner* m_owner = nullptr;
    CallBack m_callBack = nullptr;
};
