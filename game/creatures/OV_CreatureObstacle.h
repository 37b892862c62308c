#pragma once
// A creature without a body that stands for an obstacle moving creatures steer around: a circle of
// its size ("Size", 1.0 by default) about its position, or, linked by "RayLink" to another creature,
// the band of that radius about the segment between the two.

#include "game/creatures/OV_CreatureBase.h"

#include <cstdint>

class ovCreatureObstacle : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureObstacle)

public:
    // The factory's maker of the class: reads "Size" and the placement ID "RayLink" names (-1 when
    // the field is missing or links nothing).
    explicit ovCreatureObstacle(const dkObject* placement);
    ~ovCreatureObstacle() override;

    // Finds its partner among the creatures of the level, then comes into play.
    void Initialise(ovActorBase* actor) override;

    float GetObstacleSize() const { return m_size; }
    void SetObstacleSize(float size) { m_size = size; }
    int32_t GetRayLink() const { return m_rayLink; }
    // The partner; null when not linked or no creature has the linked ID.
    ovCreatureBase* GetLinkedCreature() const { return m_linked; }
    void SetLinkedCreature(ovCreatureBase* creature) { m_linked = creature; }

private:
    float m_size = 1.0f;
    int32_t m_rayLink = -1;
    ovCreatureBase* m_linked = nullptr;
};
