#pragma once
// A creature without a body or an update that ties a lift crane of the level ("CraneId") to a
// creature spawner ("SpawnerLink"): the crane restarts that spawner's creatures when it moves.

#include "game/creatures/OV_CreatureBase.h"

#include <cstdint>

class ovCreatureSpawner;

class ovCreatureLiftCrane : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureLiftCrane)

public:
    // Reads the lift id (1 by default) and the spawner link (-1 without one), then registers with
    // the lift cranes.
    explicit ovCreatureLiftCrane(const dkObject* placement);
    // Leaves the lift cranes' table.
    ~ovCreatureLiftCrane() override;

    int32_t GetLiftId() const { return m_liftId; }
    int32_t GetSpawnerLink() const { return m_spawnerLink; }
    // The linked spawner; null without a link, or when the link names no spawner.
    ovCreatureSpawner* GetSpawner() const;

private:
    int32_t m_liftId = 1;
    int32_t m_spawnerLink = -1;
};
