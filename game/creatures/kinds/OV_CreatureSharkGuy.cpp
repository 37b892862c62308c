/*
 * Both street fights run on one state machine, with a constant Variant record choosing thresholds,
 * attacks and speed-ups. Call starts it in Attack_PartA; when health falls below the first
 * threshold, a member function pointer switches to Attack_PartB, and only a new Call leads back.
 * Each handler deals with its own states and passes the rest to CommonState, giving the cycle 0
 * choose, 1 start, 2 attack, 3 pick a cell, 4 start the move, 5 run, then 0 again. The creature
 * picks the fight by sub-level.
 */
#include "game/creatures/kinds/OV_CreatureSharkGuy.h"

#include "game/actors/OV_ActorBase.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Quaternion.h"

const kswString ovCreatureSharkGuy::s_actorName = "ovActorSharkGuy";

namespace
{

constexpr ovMetaGameSubLevel c_streetsASubLevel = 19;
constexpr ovMetaGameSubLevel c_streetsBSubLevel = 20;

// One of n from one raw draw of the game's sequence; the first without it.
uint32_t StreetDraw(uint32_t n)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(n) : 0u;
}

} // namespace

// The shared fight.

ovAiModeSharkGuyStreets::ovAiModeSharkGuyStreets(const Variant& variant, ovCreatureCombatGrid* grid)
    : m_variant(variant), m_state(variant.m_noneState), m_returnState(variant.m_noneState), m_grid(grid)
{
}

// The mode owns the grid that its variant's constructor allocated. Call, Reset and PickCell use it
// untested, so it must exist for the mode's whole life.
ovAiModeSharkGuyStreets::~ovAiModeSharkGuyStreets()
{
    delete m_grid;
    m_grid = nullptr;
}

void ovAiModeSharkGuyStreets::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = 0;
    m_returnState = m_variant.m_noneState;
    m_attackNumber = -1;
    m_destination = mlVector3D(0.0f, 0.0f, 0.0f);
    ovActorBase* actor = GetOwner()->GetActor();
    const float maxHealth = actor != nullptr ? actor->GetMaxHealth() : 0.0f;
    // With a maximum health of 200, mode A gets 150 and 100, and mode B gets 100 for both, though
    // B never tests the second. Without a body both are 0.
    m_firstThreshold = m_variant.m_leavesAtHalf ? 0.75f * maxHealth : 0.5f * maxHealth;
    m_secondThreshold = 0.5f * maxHealth;
    // Every speed-up is computed from this saved scale and not from the current one, so repeated
    // fast moves do not multiply up.
    m_savedSpeedScale = actor != nullptr ? actor->GetGlobalSpeedScale() : 1.0f;
    m_handler = &ovAiModeSharkGuyStreets::Attack_PartA;
    m_grid->m_creature = GetOwner();
    m_grid->m_target = ovScriptRoutines::GetPlayerAsCreatureBase();
}

void ovAiModeSharkGuyStreets::Reset()
{
    m_state = m_returnState = m_variant.m_noneState;
    m_attackNumber = -1;
    m_destination = mlVector3D(0.0f, 0.0f, 0.0f);
    m_firstThreshold = m_secondThreshold = m_savedSpeedScale = 0.0f;
    // Without a handler the next Update is fatal, so a Call has to come first.
    m_handler = nullptr;
    m_grid->m_creature = nullptr;
    m_grid->m_target = ovScriptRoutines::GetPlayerAsCreatureBase();
}

void ovAiModeSharkGuyStreets::Update(float dt)
{
    if (m_handler == nullptr)
        KSW_FATAL("%s", m_variant.m_unknownA);
    (this->*m_handler)(dt);
}

// The limits are squares of 5 and 7.5 units on the ground. A player 6 units away gives 36: mode A
// answers 6, while mode B draws from 2, 4 and 5. Attack 3 can come up only from 7.5 units
// outwards.
int32_t ovAiModeSharkGuyStreets::ChooseAttack() const
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    const float d2 = player != nullptr ? ovScriptRoutines::DistPointsSquared2D(GetOwner()->GetPosition(),
                                                                               player->GetPosition())
                                       : ovScriptRoutines::c_noPlayerDistanceSquared;
    if (m_variant.m_leavesAtHalf)
        return d2 < c_closeSquared ? 2 : 6;
    if (d2 < c_closeSquared)
        return 2;
    if (d2 < c_middleSquared)
    {
        static constexpr int32_t c_middle[3] = {2, 4, 5};
        return c_middle[StreetDraw(3)];
    }
    static constexpr int32_t c_far[4] = {2, 3, 4, 5};
    return c_far[StreetDraw(4)];
}

void ovAiModeSharkGuyStreets::PickCell()
{
    // Call and Reset may have stored a null target if there was no player then, so the lookup is
    // repeated before the grid computes.
    if (m_grid->m_target == nullptr)
        m_grid->m_target = ovScriptRoutines::GetPlayerAsCreatureBase();
    m_grid->CalculateNewMove();
    m_destination = m_grid->WorldCentre(m_grid->GetChosenCell());
    kswTraceOutput("%s -- (Marrow ID: %d) in cell %d picks cell %d round the player's cell %d, to run to "
                   "(%.3f, %.3f, %.3f) in step %d\n",
                   m_variant.m_leavesAtHalf ? "ovAiModeSharkGuyStreetsA" : "ovAiModeSharkGuyStreetsB",
                   static_cast<int>(GetOwner()->GetPlacementId()), m_grid->GetCreatureCell(),
                   m_grid->GetChosenCell(), m_grid->GetTargetCell(), m_destination.x, m_destination.y,
                   m_destination.z, static_cast<int>(ovGame::GetSimulationFrameCounter()));
}

// The body is used untested here, because both handlers return early without one before they can
// reach a call.
void ovAiModeSharkGuyStreets::SetSpeedScale(float scale)
{
    GetOwner()->GetActor()->SetGlobalSpeedScale(scale);
}

// True means the state was known, even if the pass only waited; false lets the handler raise its
// own fatal message. The speed is restored on arrival except in mode A's first part, which never
// raises it.
bool ovAiModeSharkGuyStreets::CommonState(float, bool restoreOnArrival)
{
    ovActorBase* actor = GetOwner()->GetActor();
    switch (m_state)
    {
    case 1:
        if (actor->IsAttackReady(m_attackNumber))
        {
            actor->StartAttack(m_attackNumber);
            m_state = 2;
        }
        return true;
    case 2:
        if (actor->IsAttackActive(m_attackNumber))
            return true;
        // m_state stays 2 during the one-second wait; DoReturn then loads 3, so the next step
        // picks a cell.
        GetOwner()->GetModeWait()->Call(this, c_waitAfterAttack);
        m_returnState = 3;
        return true;
    case 4:
        if (actor->IsMoveReady())
        {
            actor->StartMove(m_destination);
            m_state = 5;
        }
        return true;
    case 5:
        if (actor->IsMoveActive())
        {
            if (actor->IsMoveReady())
            {
                // The run keeps the cell PickCell chose and only asks the grid for its centre
                // again.
                m_destination = m_grid->WorldCentre(m_grid->GetChosenCell());
                actor->StartMove(m_destination);
            }
            return true;
        }
        // The move can end short of its goal. Within 0.5 units it counts as arrived; at 0.6 units
        // (0.36 squared) state 4 starts it again, still at the raised speed.
        if (actor->HowCloseAreWeToOurMoveCommandPositionSquared() < c_arrivedSquared)
        {
            if (restoreOnArrival)
                SetSpeedScale(m_savedSpeedScale);
            m_state = 0;
        }
        else
            m_state = 4;
        return true;
    default:
        return false;
    }
}

void ovAiModeSharkGuyStreets::Attack_PartA(float dt)
{
    ovActorBase* actor = GetOwner()->GetActor();
    // Without a body or a player there is nothing to fight: the state waits.
    if (actor == nullptr || ovScriptRoutines::GetPlayerAsCreatureBase() == nullptr)
        return;
    // Tested before the switch, so it interrupts any state of this part. Health exactly at the
    // threshold does not count, and Attack_PartB takes over on the next update.
    if (actor->GetHealth() < m_firstThreshold)
    {
        m_state = 6;
        m_handler = &ovAiModeSharkGuyStreets::Attack_PartB;
        return;
    }
    switch (m_state)
    {
    case 0:
        m_attackNumber = m_variant.m_leavesAtHalf ? 2 : ChooseAttack();
        m_state = 1;
        break;
    case 3:
        PickCell();
        m_state = 4;
        // Mode A stops at the first test and uses up no random draw. For mode B a draw of 0 out of
        // 2 makes this run 1.5 times as fast.
        if (!m_variant.m_leavesAtHalf && StreetDraw(2) == 0)
            SetSpeedScale(c_fastScale * m_savedSpeedScale);
        break;
    default:
        break;
    }
    // States 0 and 3 have already moved on to 1 and 4, so the attack or the run can start in this
    // same pass.
    if (!CommonState(dt, !m_variant.m_leavesAtHalf))
        KSW_FATAL("%s", m_variant.m_unknownA);
}

// States 6 to 8 play the stagger: stop everything, wait for an idle body, then run specific action
// 0 to its end. No state leads back to 6, so it happens once per Call, and the fight goes on with
// a move.
void ovAiModeSharkGuyStreets::Attack_PartB(float dt)
{
    ovActorBase* actor = GetOwner()->GetActor();
    if (actor == nullptr || ovScriptRoutines::GetPlayerAsCreatureBase() == nullptr)
        return;
    switch (m_state)
    {
    case 6:
        actor->StopAllCommands();
        m_state = 7;
        [[fallthrough]];
    case 7:
        if (!actor->IsAnyCommandActive() && actor->IsSpecificReady(0))
        {
            actor->StartSpecific(0);
            m_state = 8;
        }
        return;
    case 8:
        if (!actor->IsSpecificActive(0))
            m_state = 3;
        return;
    case 0:
        m_attackNumber = ChooseAttack();
        m_state = 1;
        break;
    case 3:
        // Mode A's exit is tested only here, between an attack and the next move. If its health
        // drops below half during an attack, that attack and the wait after it still run to their
        // end.
        if (m_variant.m_leavesAtHalf && actor->GetHealth() < m_secondThreshold)
        {
            m_state = 9;
            return;
        }
        PickCell();
        // With a saved scale of 1 the run goes at 1.5, and arrival brings it back to 1 before the
        // next attack.
        SetSpeedScale(c_fastScale * m_savedSpeedScale);
        m_state = 4;
        break;
    case 9:
        if (m_variant.m_leavesAtHalf)
        {
            // Out of the fight without kill credit, again on every pass while this mode stays current.
            GetOwner()->SetStatus(ovCreatureBase::StatusDead, false);
            return;
        }
        break;
    default:
        break;
    }
    if (!CommonState(dt, true))
        KSW_FATAL("%s", m_variant.m_unknownB);
}

// The two variants.

const ovAiModeSharkGuyStreets::Variant ovAiModeSharkGuyStreetsA::c_variant{
    true, 10, "[ovAiModeSharkGuyStreetsA::Attack_PartA] - Entered an unknown state.",
    "[ovAiModeSharkGuyStreetsA::Attack_PartB] - Entered an unknown state."};
// The state of none must be one that no handler accepts, so that a stray return is fatal. Mode B
// can use 9 because only mode A enters state 9; mode A therefore needs 10.
const ovAiModeSharkGuyStreets::Variant ovAiModeSharkGuyStreetsB::c_variant{
    false, 9, "[ovAiModeSharkGuyStreetsB::Attack_PartA] - Entered an unknown state.",
    "[ovAiModeSharkGuyStreetsB::Attack_PartB] - Entered an unknown state."};

// The base keeps a reference to the variant, which works because c_variant is a static member and
// not a temporary.
ovAiModeSharkGuyStreetsA::ovAiModeSharkGuyStreetsA()
    : ovAiModeSharkGuyStreets(
          c_variant,
          new ovCreatureCombatGrid(mlTransform(mlQuaternionIdentity, mlVector3D(78.5f, 5.0f, 0.0f), 1.0f),
                                   mlVector3D(20.0f, 30.0f, 0.0f), 8, 12, 4))
{
}

ovAiModeSharkGuyStreetsB::ovAiModeSharkGuyStreetsB()
    : ovAiModeSharkGuyStreets(
          c_variant,
          new ovCreatureCombatGrid(mlTransform(mlQuaternionIdentity, mlVector3D(-320.0f, 290.0f, 0.0f), 1.0f),
                                   mlVector3D(20.0f, 100.0f, 0.0f), 8, 40, 5))
{
}

// The creature.

ovCreatureSharkGuy::ovCreatureSharkGuy(const dkObject* placement) : ovCreatureZudured(placement)
{
    // Call and the handlers dereference GetOwner untested, so both modes need their owner before
    // either can be called.
    m_streetsA.SetOwner(this);
    m_streetsB.SetOwner(this);
}

void ovCreatureSharkGuy::ResetAllModes()
{
    m_streetsA.Reset();
    m_streetsB.Reset();
    ovCreatureZudured::ResetAllModes();
}

ovAiModeNoParams* ovCreatureSharkGuy::GetModeInitialAttack()
{
    // The sub-level is read on each request and not stored, so the answer follows the current one.
    const ovMetaGameSubLevel subLevel = ovMetaGameTransientData::GetSubLevel();
    if (subLevel == c_streetsBSubLevel)
        return &m_streetsB;
    if (subLevel == c_streetsASubLevel)
        return &m_streetsA;
    return ovCreatureZudured::GetModeInitialAttack();
}
