/*
 * Lists this kind's modes for the shared AI-creature pattern, but resets them in an order of its
 * own. Both trigger callbacks stay out of ResetAllModes and are reset at the start of play
 * instead.
 */
#include "game/creatures/kinds/OV_CreatureDezuzuz2.h"

const kswString ovCreatureDezuzuz2::s_actorName = "ovActorDezuzuz";

ovCreatureDezuzuz2::ovCreatureDezuzuz2(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_alert, &m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback,
                &m_triggerNoActorReset, &m_squatStart, &m_ambushAttack, &m_die, &m_shootAtPlayer,
                &m_squatAttack, &m_shootStraight, &m_actorAttack, &m_ambushJump, &m_squat, &m_standup,
                &m_wait},
               &m_triggerCallback);
}

void ovCreatureDezuzuz2::ResetAllModes()
{
    // Differs from the adopted order: m_squatStart and m_shootStraight come last. The base's loop
    // over the adopted list does not run for this kind, so a mode added to AdoptModes must be
    // added here too or it is not reset.
    ovAiMode* const order[] = {&m_alert,       &m_attackMain,   &m_follow,     &m_gotoNextNode,
                               &m_patrolMain,  &m_ambushAttack, &m_die,        &m_shootAtPlayer,
                               &m_squatAttack, &m_actorAttack,  &m_ambushJump, &m_squat,
                               &m_standup,     &m_wait,         &m_squatStart, &m_shootStraight};
    for (ovAiMode* mode : order)
        mode->Reset();
}

void ovCreatureDezuzuz2::Initialise(ovActorBase* actor)
{
    // The kind pattern's start resets the first trigger callback; the second is this kind's own.
    m_triggerNoActorReset.Reset();
    ovCreatureAiKind::Initialise(actor);
}
