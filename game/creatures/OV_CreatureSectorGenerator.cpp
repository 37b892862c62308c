#include "game/creatures/OV_CreatureSectorGenerator.h"

#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"

ovCreatureSectorGenerator::ovCreatureSectorGenerator(const dkObject* placement)
    : ovCreatureGeneratorBase(placement),
      m_sectorId(placement != nullptr
                     ? ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_sectorGeneratorID.c_str(), -1)
                     : -1)
{
}

ovCreatureSectorGenerator::~ovCreatureSectorGenerator()
{
    Uninitialise();
}

void ovCreatureSectorGenerator::Update(float dt)
{
    ovCreatureGeneratorBase::Update(dt);
}

void ovCreatureSectorGenerator::Initialise(ovActorBase* actor)
{
    ovCreatureGeneratorBase::Initialise(actor);
    m_clearing = false;
}

void ovCreatureSectorGenerator::Trigger()
{
    ovCreatureSystem::SetActiveSectorGenerator(this);
    SetMode(&ovCreatureSectorGenerator::SetStartMode);
}

void ovCreatureSectorGenerator::SetStatus(Status status, bool causedByPlayer)
{
    if (status == StatusDead && IsAlive() && !m_clearing)
    {
        m_clearing = true;
        ovCreatureSystem::ClearActiveSectorGenerator(this);
        ovCreatureGeneratorBase::SetStatus(StatusDead, causedByPlayer);
        m_clearing = false;
        return;
    }
    ovCreatureGeneratorBase::SetStatus(status, causedByPlayer);
}
