/*
 * Lists the red Zoror's modes and puts its own tuning on the shared kamikaze mode, once at
 * construction and again after every ResetAllModes.
 */
#include "game/creatures/kinds/OV_CreatureRedZoror.h"

const kswString ovCreatureRedZoror::s_actorName = "ovActorRedZoror";

ovCreatureRedZoror::ovCreatureRedZoror(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback, &m_kamikaze, &m_die},
               &m_triggerCallback);
    // The member is already constructed here, so these values replace its own.
    TuneKamikaze();
}

void ovCreatureRedZoror::TuneKamikaze()
{
    m_kamikaze.SetZororStoppingDist(c_kamikazeStoppingDist);
    m_kamikaze.SetZororPauseTime(c_kamikazePauseTime);
}

void ovCreatureRedZoror::ResetAllModes()
{
    // The kamikaze's reset brings back the blue Zoror's tuning.
    ovCreatureAiKind::ResetAllModes();
    TuneKamikaze();
}
