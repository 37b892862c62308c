#pragma once
// A generator standing for one numbered sector of a level ("SectorID", -1 when absent). Only one
// sector generator is active at a time: triggering one makes it the creature system's active sector
// generator, which ends the one before, and starts it. It stays alive when its children are all
// dead; dying takes it out of the active slot for good.

#include "game/creatures/OV_CreatureGenerator.h"

class ovCreatureSectorGenerator : public ovCreatureGeneratorBase
{
    OV_CREATURE_TYPE(ovCreatureSectorGenerator)

public:
    explicit ovCreatureSectorGenerator(const dkObject* placement);
    ~ovCreatureSectorGenerator() override;

    void Update(float dt) override;
    void Initialise(ovActorBase* actor) override;
    // Becomes the active sector generator and starts.
    void Trigger() override;
    // Dead while alive: leaves the active slot first.
    void SetStatus(Status status, bool causedByPlayer) override;
    // The base's test and event, the sector traced clear first.
    bool CheckForAllDead() override;

    int32_t GetSectorID() const { return m_sectorId; }

private:
    bool m_clearing = false;
    int32_t m_sectorId;
};
