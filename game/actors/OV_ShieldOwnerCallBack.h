#pragma once
// What a shield tells the actor that wears it: every player-shot impact, with the contact.

#include "physics/nodes/PL_CollisionNode.h"

class ovShieldOwnerCallBackBase
{
public:
    virtual ~ovShieldOwnerCallBackBase() = default;
    // A player shot struck the shield.
    virtual void ShieldHit(plxCollisionNode::ObjectCollisionData* data) = 0;
};
