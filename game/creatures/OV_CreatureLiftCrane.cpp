/*
 * Holds a crane id and a spawner link, and stays registered with the lift cranes from constructor
 * to destructor. The spawner is kept as a placement ID and looked up at each request, so no
 * pointer to it is stored here.
 */
#include "game/creatures/OV_CreatureLiftCrane.h"

#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureSpawner.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined_LiftCrane.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"

ovCreatureLiftCrane::ovCreatureLiftCrane(const dkObject* placement) : ovCreatureBase(placement)
{
    if (placement != nullptr)
    {
        m_liftId = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_liftCraneId.c_str(), 1);
        // A field that is missing, of another type or linked to nothing leaves the ID at -1, which
        // GetSpawner answers with null.
        if (dkData* link = placement->GetData(ovCreatureDB::c_liftCraneLink))
            if (link->GetTypeCode() == dkData::Type_Link)
                if (const dkObject* linked = link->GetDataLink())
                    m_spawnerLink = linked->GetId();
    }
    // Comes after the fields are read, so the object is registered with its final values.
    ovIncidentalObjectStreamlined_LiftCrane::RegisterSpawner(this);
}

ovCreatureLiftCrane::~ovCreatureLiftCrane()
{
    ovIncidentalObjectStreamlined_LiftCrane::DeregisterSpawner(this);
}

ovCreatureSpawner* ovCreatureLiftCrane::GetSpawner() const
{
    if (m_spawnerLink < 0)
        return nullptr;
    ovCreatureBase* creature = ovCreatureSystem::FindCreature(m_spawnerLink);
    // Only a spawner's class answers: another creature linked by mistake is none.
    if (creature == nullptr || !(*creature->GetTypeInfo() == ovCreatureSpawner::c_typeInfo))
        return nullptr;
    return static_cast<ovCreatureSpawner*>(creature);
}
