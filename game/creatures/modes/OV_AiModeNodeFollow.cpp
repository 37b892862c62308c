/*
 * Drives a creature along command nodes. The patrol and attack modes each pick a first node and
 * call the follow mode, which runs the node's action as often as the node asks and then calls the
 * walk to the next node. The walk returns once it reaches a node whose action has a mode; an
 * attack that is not yet allowed is bridged by the waste-time mode. The creature's current command
 * node is the shared state: whoever changes it must do so before the follow mode next reads it.
 */
#include "game/creatures/modes/OV_AiModeNodeFollow.h"

#include "game/actors/OV_ActorBase.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CommandNode.h"
#include "game/creatures/OV_CommandNodeSystem.h"
#include "game/creatures/OV_CreatureAi2.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <cstdio>

namespace
{

// The collision-type bit of the player's body.
constexpr int c_agentCollisionBit = 2;
// Squared distances that count as arrived at an action node and at a plain node.
constexpr float c_actionArrivalSquared = 0.25f;
// Compared with squared distances, so the reach is 0.5 for an action node and 1 for a plain one.
constexpr float c_plainArrivalSquared = 1.0f;

// These options must get a yes from CanAttackNow before the follow mode starts them; the others
// start at once.
bool IsAttackOption(int option)
{
    return option == 0 || option == 8 || option == 9 || option == 10;
}

// A trace line formatted on the stack; rare, so the string it becomes may allocate.
template <typename... Args>
void Trace(ovCreatureAi2& owner, const char* format, Args... args)
{
    char line[160];
    std::snprintf(line, sizeof(line), format, args...);
    owner.TraceMessage(kswString(line));
}

} // namespace

// Patrol.

void ovAiModePatrolMain::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = 0;
}

// The start is tried once: each failure leads to state 1, which does nothing from then on. After
// success the state stays 0, but the follow mode is current, so this does not run again.
void ovAiModePatrolMain::Update(float)
{
    ovCreatureAi2& owner = *GetOwner();
    switch (m_state)
    {
    case 0:
    {
        const ovInitialCreatureData* data = owner.GetCreatureData();
        const int id = data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementPatrolNode, -1) : -1;
        if (id < 0)
        {
            m_state = 1;
            return;
        }
        ovCommandNode* node = ovCommandNodeSystem::FindNode(id);
        if (node == nullptr)
        {
            // A patrol link to an object that is no node: the creature stands.
            Trace(owner, "PatrolNode %d is no command node: standing still", id);
            m_state = 1;
            return;
        }
        // A node already held by a creature is not waited for.
        if (node->CurrentlyAllocatedTo() != nullptr)
        {
            m_state = 1;
            return;
        }
        // Allocate is given the node held so far, so it must run before SetCommandNode replaces
        // that node.
        node->Allocate(&owner, owner.GetCommandNode());
        owner.SetCommandNode(node);
        kswTraceOutput("ovAiModePatrolMain -- (Marrow ID: %d) patrols from node %d in step %d\n",
                       static_cast<int>(owner.GetPlacementId()), id, static_cast<int>(ovGame::GetSimulationFrameCounter()));
        owner.GetModeCommandNodeFollow()->Call(this);
        return;
    }
    case 1:
        return;
    default:
        KSW_FATAL("ovAiModePatrolMain::Update - Entered an unknown state.");
    }
}

// The follow mode has no path that calls ReturnToCaller, so arriving here means the chain of
// callers is broken.
void ovAiModePatrolMain::DoReturn(float)
{
    KSW_FATAL("ovAiModePatrolMain::DoReturn. No sub mode should ever return controll to here.");
}

// Attack.

void ovAiModeAttackMain::Update(float)
{
    ovCreatureAi2& owner = *GetOwner();
    ovCommandNode* own = owner.GetOwnNode();
    if (own == nullptr)
    {
        // A placement that is no command node: the creature stands.
        if (!m_reported)
            Trace(owner, "placement %d is no command node: standing still", static_cast<int>(owner.GetPlacementId()));
        // This branch runs on every step, and the flag limits the trace to one.
        m_reported = true;
        return;
    }
    owner.SetCommandNode(own);
    owner.GetModeCommandNodeFollow()->Call(this);
}

// Follow.

void ovAiModeCommandNodeFollowMode::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = 0;
    m_repeatCounter = 0;
}

void ovAiModeCommandNodeFollowMode::Reset()
{
    // No case handles state 3, so an Update without a fresh Call ends in the fatal error.
    m_state = 3;
    m_resumeState = 3;
    m_repeatCounter = 0;
}

void ovAiModeCommandNodeFollowMode::DoReturn(float dt)
{
    // Each call out of this mode sets the resume state, which runs at once so that the return
    // costs no extra step.
    m_state = m_resumeState;
    Update(dt);
}

void ovAiModeCommandNodeFollowMode::Update(float)
{
    ovCreatureAi2& owner = *GetOwner();
    ovCommandNode* node = owner.GetCommandNode();
    switch (m_state)
    {
    case 0:
    {
        // A count of 2 runs the action twice and then walks on; -1 repeats without end, and 0 or
        // no node walks on directly.
        const int32_t repeat = node != nullptr ? node->GetRepeatCount() : 0;
        if (repeat == -1 || m_repeatCounter < repeat)
        {
            m_state = 1;
            ++m_repeatCounter;
        }
        else
            m_state = 2;
        return;
    }
    case 1:
    {
        const int option = node != nullptr ? node->GetActionOption() : 1;
        ovAiModeActionOptionBase* mode = owner.GetModeActionOption(option);
        if (mode == nullptr)
        {
            // An option without a mode also drops the repeats that are left.
            m_state = 2;
            return;
        }
        if (IsAttackOption(option))
        {
            if (ovCreatureSystem::CanAttackNow(&owner))
            {
                m_resumeState = 0;
                mode->Call(this);
            }
            else if (ovAiModeNoParams* waste = owner.GetModeWasteTime())
            {
                // Resuming in state 1 asks for permission again without counting another repeat.
                // With no waste-time mode the state remains 1 and the question is put again next
                // step.
                m_resumeState = 1;
                waste->Call(this);
            }
            return;
        }
        m_resumeState = 0;
        mode->Call(this);
        return;
    }
    case 2:
        // Given up before the walk, so the creature does not hold its attack token on the way.
        ovCreatureSystem::ReleaseAttackToken(&owner);
        owner.GetModeGotoNextNode()->Call(this);
        // Call only makes the walk current without running it, so the resume state can still be
        // set afterwards. The zeroed counter gives the next node its full repeats.
        m_resumeState = 0;
        m_repeatCounter = 0;
        return;
    default:
        KSW_FATAL("ovAiModeCommandNodeFollowMode::Update - Entered an unknown state.");
    }
}

// Walk.

void ovAiModeGotoNextNode::Call(ovAiMode* caller)
{
    m_state = 0;
    HaveBeenCalled(caller);
}

void ovAiModeGotoNextNode::Reset()
{
    m_state = 4;
    m_nodeLeft = nullptr;
    m_nodeAimedAt = nullptr;
}

// Called when a move has ended short of the node. It starts the same move again and counts a
// failure, but only if the actor is ready, so waiting steps do not count. At the limit the next
// step chooses a node afresh.
void ovAiModeGotoNextNode::Retry()
{
    ovActorBase* actor = GetOwner()->GetActor();
    if (!actor->IsMoveReady())
        return;
    actor->StartMove(m_targetPosition);
    ++m_consecutiveFailures;
    if (m_consecutiveFailures >= c_failuresToChooseAgain)
        m_state = 0;
    if (m_consecutiveFailures % c_failuresToReport == 0 && m_nodeLeft != nullptr && m_nodeAimedAt != nullptr)
        Trace(*GetOwner(), "Cannot find path to from node %d to node %d (%d consecutive failures)",
              static_cast<int>(m_nodeLeft->GetID()), static_cast<int>(m_nodeAimedAt->GetID()),
              static_cast<int>(m_consecutiveFailures));
}

void ovAiModeGotoNextNode::Update(float dt)
{
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase* actor = owner.GetActor();
    switch (m_state)
    {
    case 0:
    {
        ovCommandNode* next = owner.FindNextNode();
        if (next == nullptr)
        {
            m_state = 3;
            return;
        }
        // Choosing the same node again keeps the count, so failures add up across choices. Reset
        // clears the aimed node, so the first choice after it starts from 0.
        if (next != m_nodeAimedAt)
            m_consecutiveFailures = 0;
        m_nodeLeft = owner.GetCommandNode();
        m_nodeAimedAt = next;
        kswTraceOutput("ovAiModeGotoNextNode -- (Marrow ID: %d) walks from node %d to node %d in step %d\n",
                       static_cast<int>(owner.GetPlacementId()),
                       m_nodeLeft != nullptr ? static_cast<int>(m_nodeLeft->GetID()) : -1, static_cast<int>(next->GetID()),
                       static_cast<int>(ovGame::GetSimulationFrameCounter()));
        next->Allocate(&owner, m_nodeLeft);
        // The node becomes current at departure, so the follow mode finds it in place when the
        // walk returns.
        owner.SetCommandNode(next);
        m_targetPosition = next->GetPosition();
        actor->StartMove(m_targetPosition);
        // State 1 ends the walk on arrival; state 2 passes through, since the node has no action
        // to run.
        m_state = owner.GetModeActionOption(next->GetActionOption()) != nullptr ? 1 : 2;
        break;
    }
    case 1:
        // Touching the player breaks off the walk in favour of shooting; without a shoot mode,
        // control goes on to the move check below.
        if (owner.DidICollidedWithThisLastFrame(c_agentCollisionBit))
        {
            actor->StopMove();
            if (ovAiModeActionOptionBase* shoot = owner.GetModeShootAtPlayer())
            {
                shoot->Call(this);
                return;
            }
        }
        if (actor->IsMoveActive())
            break;
        // A finished move does not tell whether it succeeded, so the remaining distance decides.
        if (actor->HowCloseAreWeToOurMoveCommandPositionSquared() < c_actionArrivalSquared)
            ReturnToCaller(dt);
        else
            Retry();
        break;
    case 2:
        if (actor->IsMoveActive())
            break;
        if (actor->HowCloseAreWeToOurMoveCommandPositionSquared() < c_plainArrivalSquared)
            m_state = 0;
        else
            Retry();
        break;
    case 3:
        // Polls until a node can be had; state 0 then searches again and claims it.
        if (owner.FindNextNode() != nullptr)
            m_state = 0;
        break;
    default:
        KSW_FATAL("ovAiModeGotoNextNode::Update - Entered an unknown state.");
    }
    // Also runs on the step in which ReturnToCaller has already reset this mode; the early returns
    // above skip it.
    DoUpdateBehaviour(dt);
}

// Waste time.

void ovAiModeWasteTime::Call(ovAiMode* caller)
{
    m_state = 0;
    HaveBeenCalled(caller);
    m_tokenCounter = 0;
}

void ovAiModeWasteTime::Update(float dt)
{
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase* actor = owner.GetActor();
    switch (m_state)
    {
    case 0:
        if (actor->IsIdleReady())
        {
            actor->StartIdle(ActorIdle_Both);
            m_idleTimer = c_idleTime;
            m_state = 1;
        }
        return;
    case 1:
        // Grants add up over the steps and a refusal does not clear them, so they need not be
        // consecutive.
        if (ovCreatureSystem::CanAttackNow(&owner))
            ++m_tokenCounter;
        if (m_tokenCounter >= c_grantsNeeded)
        {
            actor->StopIdle();
            m_state = 2;
            return;
        }
        if (!actor->IsIdleActive())
        {
            // The pause starts only after the idle has ended; then state 0 starts another.
            m_idleTimer -= dt;
            if (m_idleTimer < 0.0f)
                m_state = 0;
        }
        return;
    case 2:
        // Waits for the stopped idle to finish, so the caller does not start its action during it.
        if (!actor->IsIdleActive())
            ReturnToCaller(dt);
        return;
    default:
        KSW_FATAL("ovAiModeWasteTime::Update - Entered an unknown state.");
    }
}
