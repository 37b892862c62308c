#pragma once
// The collision handler a creature owns for collision nodes of its own (not its body's): every
// contact goes to the creature's own handling.

#include "game/core/OV_CollisionManager.h"

class ovCreatureBase;

class ovCreatureBaseCollisionHandler : public ovCollisionNodeHandler
{
public:
    explicit ovCreatureBaseCollisionHandler(ovCreatureBase* owner) : m_owner(owner) {}
    ~ovCreatureBaseCollisionHandler() override = default;

    void HandleCollisionNormalisation_Internal(plxCollisionNode* node, const mlVector3D& direction) override;
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;

    ovCreatureBase* GetOwner() const { return m_owner; }

private:
    ovCreatureBase* m_owner;
};
