/*
 * Sets the PlantGuy up with its member modes and copies the mirror floor setting from its
 * placement into the creature's data.
 */
#include "game/enemies/OV_CreaturePlantGuy.h"

#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"

const kswString ovCreaturePlantGuy::s_actorName = "ovActorPlantGuy";

ovCreaturePlantGuy::ovCreaturePlantGuy(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback, &m_shootAtPlayer,
                &m_actorAttack, &m_wait},
               &m_triggerCallback);
    // The modes are adopted before this return, so a plant without a placement still has its AI.
    if (placement == nullptr)
        return;
    if (ovInitialCreatureData* data = GetCreatureData())
        data->SetBool(ovInitialCreatureData::DataElementMirrorFloor, *placement, ovCreatureDB::c_plantGuyMirrorFloor);
}
