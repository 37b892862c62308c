/*
 * Gives the Enthoran its actor name and registers its member modes with the AI base, naming the
 * trigger callback separately.
 */
#include "game/enemies/OV_CreatureEnthoran.h"

const kswString ovCreatureEnthoran::s_actorName = "ovActorEnthoran";

ovCreatureEnthoran::ovCreatureEnthoran(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_alert, &m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback, &m_die,
                &m_shootAtPlayer, &m_actorAttack, &m_wait},
               &m_triggerCallback);
}
