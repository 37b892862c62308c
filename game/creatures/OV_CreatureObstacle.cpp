/*
 * Reads an obstacle's size and the placement ID of an optional partner, then resolves that ID to a
 * creature on entering play. The constructor stores only the number; Initialise searches the
 * creature system for its owner.
 */
#include "game/creatures/OV_CreatureObstacle.h"

#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"
#include "support/KSW_Trace.h"

ovCreatureObstacle::ovCreatureObstacle(const dkObject* placement) : ovCreatureBase(placement)
{
    if (placement == nullptr)
        return;
    m_size = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_obstacleSize.c_str(), 1.0f);
    if (dkData* link = placement->GetData(ovCreatureDB::c_obstacleRayLink))
        if (link->GetTypeCode() == dkData::Type_Link)
            if (const dkObject* linked = link->GetDataLink())
                m_rayLink = linked->GetId();
}

ovCreatureObstacle::~ovCreatureObstacle() = default;

void ovCreatureObstacle::Initialise(ovActorBase* actor)
{
    // Cleared first, so each Initialise searches anew and a partner from an earlier one is not
    // kept.
    m_linked = nullptr;
    // The default of -1 skips the search; otherwise it ends at the first match, and creatures
    // without data are passed over.
    if (m_rayLink >= 0)
        for (int i = 0; i < ovCreatureSystem::GetTotalCreatures() && m_linked == nullptr; ++i)
        {
            ovCreatureBase* creature = ovCreatureSystem::GetCreature(i);
            const ovInitialCreatureData* data = creature->GetCreatureData();
            if (data != nullptr && data->GetPlacementId() == m_rayLink)
                m_linked = creature;
        }
    ovCreatureBase::Initialise(actor);
    const mlVector3D at = GetPosition();
    // The trace prints -1 when there is no partner.
    kswTraceOutput("ovCreatureObstacle -- (Marrow ID: %d) at (%.3f, %.3f, %.3f) keeps walkers %.2f off, linked to %d\n",
                   static_cast<int>(GetPlacementId()), at.x, at.y, at.z, m_size,
                   m_linked != nullptr ? static_cast<int>(m_linked->GetPlacementId()) : -1);
}
