/*
 * Adds the rule of a single active sector to the generator base. Trigger claims the active slot in
 * the creature system, which kills the generator holding it, and SetStatus gives the slot up again
 * on death. The slot and the list behind it belong to ovCreatureSystem; this class keeps just its
 * sector number and a flag against re-entry.
 */
#include "game/creatures/OV_CreatureSectorGenerator.h"

#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "support/KSW_Trace.h"

// A sector number of -1 marks a missing ID; the creature system stops with a fatal error when it
// compares such a generator while sorting.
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
    kswTraceOutput("ovCreatureSectorGenerator -- (Marrow ID: %d) makes sector %d the active one in step %d\n",
                   static_cast<int>(GetPlacementId()), static_cast<int>(m_sectorId),
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
    // The slot is claimed before the start mode is set, so the former sector has been ended by the
    // time this one begins to run.
    ovCreatureSystem::SetActiveSectorGenerator(this);
    SetMode(&ovCreatureSectorGenerator::SetStartMode);
}

void ovCreatureSectorGenerator::SetStatus(Status status, bool causedByPlayer)
{
    // m_clearing lets a second death request, made while the first is being handled, go straight
    // to the base without clearing the slot again.
    if (status == StatusDead && IsAlive() && !m_clearing)
    {
        m_clearing = true;
        kswTraceOutput("ovCreatureSectorGenerator -- (Marrow ID: %d) of sector %d ends in step %d\n",
                       static_cast<int>(GetPlacementId()), static_cast<int>(m_sectorId),
                       static_cast<int>(ovGame::GetSimulationFrameCounter()));
        // Done before the base's death handling: a generator triggered from there finds the slot
        // empty and doesn't try to kill this one once more.
        ovCreatureSystem::ClearActiveSectorGenerator(this);
        ovCreatureGeneratorBase::SetStatus(StatusDead, causedByPlayer);
        m_clearing = false;
        return;
    }
    ovCreatureGeneratorBase::SetStatus(status, causedByPlayer);
}

bool ovCreatureSectorGenerator::CheckForAllDead()
{
    // Traced before the base raises the event, which may start the next sector and end this one.
    if (HasStarted() && GetTrackedChildren().empty())
        kswTraceOutput("ovCreatureSectorGenerator -- (Marrow ID: %d) finds sector %d clear in step %d\n",
                       static_cast<int>(GetPlacementId()), static_cast<int>(m_sectorId),
                       static_cast<int>(ovGame::GetSimulationFrameCounter()));
    return ovCreatureGeneratorBase::CheckForAllDead();
}
