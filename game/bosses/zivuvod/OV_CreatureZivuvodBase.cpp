/*
 * Holds the shared steps of a mode machine that two brothers complete with their own overrides.
 * UpdateBody is the heart of it: it reads the body's health, runs the current mode, then steps the
 * body. The usual circle is EndAttack, an optional OrientBeforeMove, EndRun, StartAttack, DoAttack
 * and back to EndAttack, with StartFirstZone able to divert it into ApplyZoneLogic. The modes hand
 * over through the queue, the curve and the attack style, and they use the Zivuvod body without a
 * null test, so TakeBody must have found one before they run.
 */
#include "game/bosses/zivuvod/OV_CreatureZivuvodBase.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodBase.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/bosses/zivuvod/OV_ZivuvodLogicZone.h"
#include "game/cutscene/script/OV_CutSceneRoutines.h"
#include "game/enemies/OV_BezierCurve.h"

#include "shell/SH_Random.h"

#include "support/KSW_Trace.h"

ovCreatureZivuvodBase::ovCreatureZivuvodBase(int32_t segment)
    : m_queue(&m_positionQueue), m_curve(new ovBezierCurve)
{
    m_position.m_segment = segment;
}

ovCreatureZivuvodBase::~ovCreatureZivuvodBase()
{
    delete m_curve;
    kswClearContainerOfPointers(m_zones);
}

// n must be above zero: a negative value would become a huge unsigned limit, and callers drawing
// from a list check for an empty one first.
int32_t ovCreatureZivuvodBase::Random(int32_t n)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? static_cast<int32_t>(random->GetIntegerBelow(static_cast<uint32_t>(n))) : 0;
}

void ovCreatureZivuvodBase::SwitchZones(float dt, int32_t percentage)
{
    m_zoneTimer += dt;
    if (m_zoneTimer <= c_zoneSwitchTime)
        return;
    // With a percentage of 80, draws 0 to 79 enable a zone and 80 to 99 disable it. Each zone gets
    // its own draw, whatever its state was before.
    for (ovZivuvodLogicZone* zone : m_zones)
        zone->m_enabled = Random(100) < percentage;
    // The timer restarts from zero and the overshoot is dropped, so a mark reached at 5.02 does
    // not bring the next one forward.
    m_zoneTimer = 0.0f;
}

void ovCreatureZivuvodBase::UpdateZones(float dt)
{
    for (ovZivuvodLogicZone* zone : m_zones)
    {
        if (zone->m_state != ovZivuvodLogicZone::State_Idle)
            zone->UpdateLogic(dt);
    }
}

bool ovCreatureZivuvodBase::StartFirstZone()
{
    // The order of the list is the priority, since the search stops at the first zone that
    // applies. The loop variable is a reference to the element so that the trace can work out the
    // zone's index from its address.
    for (ovZivuvodLogicZone*& zone : m_zones)
    {
        if (zone->ApplyNow(GetCreature()))
        {
            const mlVector3D at = GetCreature()->GetPosition();
            kswTraceOutput("ovZivuvodLogicZone -- step %d: zone %d at (%.2f, %.2f) applies to "
                           "(Marrow ID: %d) at (%.2f, %.2f, %.2f), the player in segment %d\n",
                           static_cast<int>(ovGame::GetSimulationFrameCounter()),
                           static_cast<int>(&zone - m_zones.data()), zone->m_centre.x, zone->m_centre.y,
                           static_cast<int>(GetCreature()->GetPlacementId()), at.x, at.y, at.z,
                           static_cast<int>(ovReactorCore::PlayerSegment()));
            zone->StartApplyingLogic();
            m_mode = &ovCreatureZivuvodBase::Mode_ApplyZoneLogic;
            return true;
        }
    }
    return false;
}

void ovCreatureZivuvodBase::UpdateHealth(ovActorBase& actor, float health)
{
    // With 50 left of 200 the ratio is 0.25 and the speed scale about 1.225. An initial health of
    // zero gives a ratio of 1 instead of a division by zero.
    m_healthRatio = m_initialHealth > 0.0f ? health / m_initialHealth : 1.0f;
    actor.SetGlobalSpeedScale(SpeedScale(m_healthRatio));
}

bool ovCreatureZivuvodBase::AttackOrRunActive()
{
    ovActorBase* actor = GetActorBase();
    // This asks about the stored style, so m_attackStyle must not change between the start of an
    // attack and its end.
    return actor->IsAttackActive(m_attackStyle) || actor->IsMoveActive();
}

void ovCreatureZivuvodBase::StartRun(bool turnFirst)
{
    ovActorBase* actor = GetActorBase();
    if (turnFirst)
    {
        actor->StopMove();
        // A Bezier curve leaves its first point in the direction of its second, so facing that
        // point lines the body up with the start of the run.
        actor->GetTurnOnSpotControl()->SetInterest(m_curve->GetControlPoint(1));
        actor->StartTurnOnSpot(false);
        m_mode = &ovCreatureZivuvodBase::Mode_OrientBeforeMove;
        return;
    }
    m_zivuvodActor->StartZivuvodMove(m_curve, 1.0f);
    m_mode = &ovCreatureZivuvodBase::Mode_EndRun;
}

void ovCreatureZivuvodBase::RunAfterTurn()
{
    if (GetActorBase()->IsTurnOnSpotActive())
        return;
    m_zivuvodActor->StartZivuvodMove(m_curve, 1.0f);
    m_mode = &ovCreatureZivuvodBase::Mode_EndRun;
}

void ovCreatureZivuvodBase::TurnToPlayer()
{
    ovActorBase* actor = GetActorBase();
    if (!actor->IsTurnOnSpotReady())
        return;
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    actor->GetTargetControl(0)->SetInterest(player);
    // The body's own position stands in as the target when there is no player.
    mlVector3D target = actor->GetPosition();
    if (player != nullptr)
        player->GetTargetPosition(0, target);
    actor->GetTurnOnSpotControl()->SetInterest(target);
    actor->StartTurnOnSpot(false);
    m_mode = &ovCreatureZivuvodBase::Mode_DoAttack;
}

void ovCreatureZivuvodBase::AttackWhenReady()
{
    ovActorBase* actor = GetActorBase();
    // The turn must be finished before readiness is asked; until both hold, the mode stays and the
    // question is repeated on the next step.
    if (actor->IsTurnOnSpotActive() || !actor->IsAttackReady(m_attackStyle))
        return;
    m_zivuvodActor->TrackPlayer(true);
    actor->StartAttack(m_attackStyle);
    m_mode = &ovCreatureZivuvodBase::Mode_EndAttack;
}

void ovCreatureZivuvodBase::TraceHealth(const char* name, float health)
{
    // The starting value of -1 lets the first call through, so the full health is traced once
    // before any loss.
    if (m_tracedHealth >= 0.0f && !(health < m_tracedHealth))
        return;
    m_tracedHealth = health;
    kswTraceOutput("%s -- step %d: health %.1f of %.1f\n", name, static_cast<int>(ovGame::GetSimulationFrameCounter()),
                   health, m_initialHealth);
}

bool ovCreatureZivuvodBase::UpdateBody(float dt, const char* name, const char* deathEvent)
{
    ovCreatureBase& creature = *GetCreature();
    ovActorBase* actor = GetActorBase();
    if (actor == nullptr)
        return false;
    const float health = actor->GetHealth();
    TraceHealth(name, health);
    if (health > 0.0f)
    {
        UpdateHealth(*actor, health);
        // The mode runs before the body's update, so a move or attack it starts is already there
        // when the body is stepped.
        if (m_zivuvodActor != nullptr)
            RunMode(dt);
        actor->Update(dt);
        return false;
    }
    if (actor->IsDead())
    {
        kswTraceOutput("%s -- step %d: dead, \"%s\"\n", name, static_cast<int>(ovGame::GetSimulationFrameCounter()),
                       deathEvent);
        // The status is set before the event is raised, so whatever the event sets off already
        // finds the creature dead.
        creature.SetStatus(ovCreatureBase::StatusDead, true);
        ovEvent::TriggerEvent(deathEvent, nullptr);
        return true;
    }
    // Only an active creature becomes dying, so the status is not set again on each step of the
    // death.
    if (creature.GetStatus() == ovCreatureBase::StatusActive)
        creature.SetStatus(ovCreatureBase::StatusDying, false);
    actor->Update(dt);
    return false;
}

void ovCreatureZivuvodBase::ReadTeleportIn(ovCreatureBase& creature, const dkObject* placement)
{
    if (placement != nullptr && creature.GetCreatureData() != nullptr)
        creature.GetCreatureData()->SetBool(ovInitialCreatureData::DataElementTeleportIn, *placement,
                                            ovCreatureDB::c_teleportInName);
}

void ovCreatureZivuvodBase::TakeBody(ovActorBase* actor, const ovTypeInfo* bodyType)
{
    // The type must match exactly; a class derived from the expected one would be refused too. The
    // test comes first so that FromActor is never called on another kind of body.
    m_zivuvodActor =
        actor != nullptr && actor->GetTypeInfo() == bodyType ? ovActorZivuvodBase::FromActor(actor) : nullptr;
    m_initialHealth = actor != nullptr ? actor->GetHealth() : 0.0f;
}
