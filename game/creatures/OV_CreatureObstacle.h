#pragma once
// A creature without a body that stands for an obstacle: a circle of its size about its position,
// or, linked to another creature, the band of that radius about the segment between the two.

#include "game/creatures/OV_CreatureBase.h"

class ovCreatureObstacle : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureObstacle)

public:
    explicit ovCreatureObstacle(const dkObject* placement) : ovCreatureBase(placement) {}

    float GetObstacleSize() const { return m_size; }
    void SetObstacleSize(float size) { m_size = size; }
    // Null when not linked.
    ovCreatureBase* GetLinkedCreature() const { return m_linked; }
    void SetLinkedCreature(ovCreatureBase* creature) { m_linked = creature; }

private:
    float m_size = 1.0f;
    ovCreatureBase* m_linked = nullptr;
};
