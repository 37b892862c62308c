#pragma once
// A generator standing for one numbered sector of a level ("SectorID", -1 when absent). Only one
// sector generator is active at a time: triggering one makes it the creature system's active sector
// generator, which ends the one before; dying takes it out of that slot for good. What it generates
// is not built yet.

#include "game/creatures/OV_CreatureBase.h"

class ovCreatureSectorGenerator : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureSectorGenerator)

public:
    explicit ovCreatureSectorGenerator(const dkObject* placement);

    // Becomes the active sector generator.
    void Trigger() override;
    // Dead while alive: leaves the active slot first.
    void SetStatus(Status status, bool causedByPlayer) override;

    int32_t GetSectorID() const { return m_sectorId; }

private:
    bool m_clearing = false;
    int32_t m_sectorId;
};
