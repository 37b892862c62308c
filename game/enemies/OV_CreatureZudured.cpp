/*
 * Gathers the creature's mode members into one list for the AI base class and puts them back to
 * their starting state when play begins. The modes are members handed over by address, so they
 * last exactly as long as the creature.
 */
#include "game/enemies/OV_CreatureZudured.h"

const kswString ovCreatureZudured::s_actorName = "ovActorZudured";
const kswString ovCreatureZudured::s_cornFaceActorName = "ovActorCornFace";
const kswString ovCreatureZudured::s_dogpoopActorName = "ovActorDogPoop";

ovCreatureZudured::ovCreatureZudured(const dkObject* placement) : ovCreatureAiKind(placement)
{
    // The trigger callback goes in twice: once in the list and once as the separate last argument.
    AdoptModes({&m_alert,         &m_attackMain,         &m_follow,
                &m_gotoNextNode,  &m_patrolMain,         &m_triggerCallback,
                &m_triggerNoActorReset, &m_activationSquatStart, &m_ambushAttack,
                &m_die,           &m_idle,               &m_shootAtPlayer,
                &m_squatAttack,   &m_shootStraight,      &m_actorAttack,
                &m_ambushJump,    &m_squat,              &m_standup,
                &m_wait,          &m_reload},
               &m_triggerCallback);
}

void ovCreatureZudured::Initialise(ovActorBase* actor)
{
    ResetAllModes();
    // ResetAllModes skips these two, so a reset requested at another time leaves them as they are;
    // only a start of play clears them here.
    m_triggerCallback.Reset();
    m_triggerNoActorReset.Reset();
    ovCreatureAi2::Initialise(actor);
}

void ovCreatureZudured::ResetAllModes()
{
    ovAiMode* const modes[] = {&m_alert,      &m_attackMain,   &m_follow,     &m_gotoNextNode,
                               &m_patrolMain, &m_ambushAttack, &m_die,        &m_idle,
                               &m_shootAtPlayer, &m_squatAttack, &m_ambushJump, &m_squat,
                               &m_standup,    &m_wait,         &m_reload,     &m_activationSquatStart,
                               &m_shootStraight};
    for (ovAiMode* mode : modes)
        mode->Reset();
}
