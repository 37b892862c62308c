#include "game/creatures/OV_CreatureSectorGenerator.h"

#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"

ovCreatureSectorGenerator::ovCreatureSectorGenerator(const dkObject* placement)
    : ovCreatureBase(placement),
      m_sectorId(placement != nullptr
                     ? ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_sectorGeneratorID.c_str(), -1)
                     : -1)
{
}

void ovCreatureSectorGenerator::Trigger()
{
    ovCreatureSystem::SetActiveSectorGenerator(this);
}

void ovCreatureSectorGenerator::SetStatus(Status status, bool causedByPlayer)
{
    if (status == StatusDead && IsAlive() && !m_clearing)
    {
        m_clearing = true;
        ovCreatureSystem::ClearActiveSectorGenerator(this);
        ovCreatureBase::SetStatus(StatusDead, causedByPlayer);
        m_clearing = false;
        return;
    }
    ovCreatureBase::SetStatus(status, causedByPlayer);
}
