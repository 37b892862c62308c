/*
 * Gives the Drepp its actor name and registers its member modes with the AI base, naming the
 * trigger callback separately.
 */
#include "game/enemies/OV_CreatureDrepp.h"

const kswString ovCreatureDrepp::s_actorName = "ovActorDrepp";

ovCreatureDrepp::ovCreatureDrepp(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback,
                &m_shootAtPlayer, &m_ambushAttack, &m_actorAttack, &m_wait, &m_ambushJump},
               &m_triggerCallback);
}
