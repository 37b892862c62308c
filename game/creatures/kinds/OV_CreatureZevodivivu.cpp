/*
 * Gives a creature its set of generic modes, resets them at the start of play and picks its next
 * command node. Far from the player, or without one, the base class picks the node; near the
 * player the links of the current node are compared by distance. The constructor's mode list and
 * the reset list are separate and have to be kept in step by hand.
 */
#include "game/creatures/kinds/OV_CreatureZevodivivu.h"

#include "game/creatures/OV_CommandNode.h"
#include "game/creatures/OV_ScriptRoutines.h"

const kswString ovCreatureZevodivivu::s_actorName = "ovActorZevodivivu";

ovCreatureZevodivivu::ovCreatureZevodivivu(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_alert,        &m_attackMain,    &m_follow,        &m_gotoNextNode, &m_patrolMain,
                &m_triggerCallback, &m_triggerNoActorReset, &m_squatStart, &m_ambushAttack, &m_die,
                &m_idle,         &m_shootAtPlayer, &m_squatAttack,   &m_shootStraight, &m_shootGridWise,
                &m_actorAttack,  &m_ambushJump,    &m_squat,         &m_standup,      &m_wait},
               &m_triggerCallback);
}

void ovCreatureZevodivivu::ResetAllModes()
{
    // The two trigger callbacks are left out, so a caller that needs them cleared resets them
    // itself, as Initialise does.
    ovAiMode* const modes[] = {&m_alert,       &m_attackMain,    &m_follow,        &m_gotoNextNode,
                               &m_patrolMain,  &m_squatStart,    &m_ambushAttack,  &m_die,
                               &m_idle,        &m_shootAtPlayer, &m_squatAttack,   &m_shootStraight,
                               &m_shootGridWise, &m_actorAttack, &m_ambushJump,    &m_squat,
                               &m_standup,     &m_wait};
    for (ovAiMode* mode : modes)
        mode->Reset();
}

void ovCreatureZevodivivu::Initialise(ovActorBase* actor)
{
    ResetAllModes();
    m_triggerCallback.Reset();
    m_triggerNoActorReset.Reset();
    ovCreatureAi2::Initialise(actor);
}

ovCommandNode* ovCreatureZevodivivu::FindNextNode()
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr ||
        ovScriptRoutines::CreatureToCreatureDistSquared2D(*this, *player) > c_keepAwayDistanceSquared)
        return ovCreatureAi2::FindNextNode();
    ovCommandNode* node = GetCommandNode();
    if (node == nullptr)
        return nullptr;
    // A free forced node wins at once, with neither its mode nor its distance looked at.
    ovCommandNode* forced = node->GetForcedCommand();
    if (forced != nullptr && forced->CurrentlyAllocatedTo() == nullptr)
        return forced;
    const mlVector3D playerAt = player->GetPosition();
    ovCommandNode* farthest = nullptr;
    // Strictly farther replaces: the first of equals stays, and the player's own place never wins.
    float farthestDistance = 0.0f;
    for (int i = 0; i < node->GetNumLinks(); ++i)
    {
        ovCommandNode* link = node->GetLinkN(i);
        if (link == nullptr || link->CurrentlyAllocatedTo() != nullptr)
            continue;
        // A link whose option has no mode stays a candidate; a mode in fatal error rules it out.
        ovAiModeActionOptionBase* mode = GetModeActionOption(link->GetActionOption());
        if (mode != nullptr && mode->IsFatalError())
            continue;
        // Squared distances of 16, 25 and 25 pick the second link.
        const float distance = ovScriptRoutines::DistPointsSquared2D(link->GetPosition(), playerAt);
        if (distance > farthestDistance)
        {
            farthest = link;
            farthestDistance = distance;
        }
    }
    // Null when no link qualified: near the player there is no fallback to the generic choice.
    return farthest;
}
