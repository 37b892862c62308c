/*
 * Sets the Brainoid up around modes held as members: the constructor hands their addresses to the
 * AI base, and Initialise puts them back to rest before the base class starts play with the actor.
 */
#include "game/enemies/OV_CreatureBrainoid.h"

const kswString ovCreatureBrainoid::s_actorName = "ovActorBrainoid";

ovCreatureBrainoid::ovCreatureBrainoid(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_alert, &m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback,
                &m_triggerNoActorReset, &m_squatStart, &m_ambushAttack, &m_die, &m_idle, &m_shootAtPlayer,
                &m_squatAttack, &m_shootStraight, &m_actorAttack, &m_ambushJump, &m_squat, &m_standup, &m_wait},
               &m_triggerCallback);
}

void ovCreatureBrainoid::ResetAllModes()
{
    ovAiMode* const order[] = {&m_alert,         &m_attackMain,  &m_follow,      &m_gotoNextNode, &m_patrolMain,
                               &m_ambushAttack,  &m_die,         &m_idle,        &m_shootAtPlayer, &m_squatAttack,
                               &m_actorAttack,   &m_ambushJump,  &m_squat,       &m_standup,      &m_wait,
                               &m_squatStart,    &m_shootStraight};
    for (ovAiMode* mode : order)
        mode->Reset();
}

void ovCreatureBrainoid::Initialise(ovActorBase* actor)
{
    ResetAllModes();
    // ResetAllModes passes over both trigger callbacks, so without these two calls they would
    // enter play with whatever state they last held.
    m_triggerCallback.Reset();
    m_triggerNoActorReset.Reset();
    ovCreatureAi2::Initialise(actor);
}
