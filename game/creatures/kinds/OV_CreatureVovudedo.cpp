/*
 * Puts a creature together from generic modes and, at construction, adds one to the spawned count
 * kept for each counted player.
 */
#include "game/creatures/kinds/OV_CreatureVovudedo.h"

#include "game/core/OV_MetaGameTransientData.h"

const kswString ovCreatureVovudedo::s_actorName = "ovActorVovudedo";

ovCreatureVovudedo::ovCreatureVovudedo(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback, &m_die, &m_idle,
                &m_wait},
               &m_triggerCallback);
    // Without started meta-game data the creature is still complete, only uncounted.
    if (!ovMetaGameTransientData::IsStarted())
        return;
    // Only the players that have a record are counted.
    int32_t players = ovMetaGameTransientData::GetNumPlayers();
    // With 4 players but 2 records, players 0 and 1 are counted.
    if (players > ovMetaGameTransientData::GetPlayerRecordCount())
        players = ovMetaGameTransientData::GetPlayerRecordCount();
    for (ovMetaGamePlayer player = 0; player < players; ++player)
    {
        ovMetaGameStatistics& record =
            ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, player);
        record.SetVovudedoSpawned(record.GetVovudedoSpawned() + 1);
    }
}
