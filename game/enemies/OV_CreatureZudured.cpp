#include "game/enemies/OV_CreatureZudured.h"

ovCreatureZudured::ovCreatureZudured(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_attackMain, &m_follow, &m_gotoNextNode, &m_wait, &m_standStill}, nullptr);
}
