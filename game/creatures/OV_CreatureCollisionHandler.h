#pragma once
// The collision handler of collision nodes a creature owns itself (not through a body): every
// contact goes to the creature's own handling.

#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBase.h"

class ovCreatureCollisionHandler : public ovCollisionNodeHandler
{
public:
    explicit ovCreatureCollisionHandler(ovCreatureBase& owner) : m_owner(owner) {}

    void HandleCollisionNormalisation_Internal(plxCollisionNode* node, const mlVector3D& direction) override
    {
        m_owner.HandleCollisionNormalisation(node, direction);
    }
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override
    {
        m_owner.HandleObjectCollision(data);
    }
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override
    {
        m_owner.HandleWorldCollision(data);
    }

private:
    ovCreatureBase& m_owner;
};
