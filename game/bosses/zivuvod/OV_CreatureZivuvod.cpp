/*
 * Runs the creatures of the short and the fat brother and keeps the record through which the
 * brothers find each other. The short one waits in the null mode until "Fight" sets him going,
 * then circles through choosing a segment, running there, turning to the player and attacking.
 * During a run a logic zone may take over. His death step triggers the tall brother through the
 * record. The fat one has no modes: his creature just steps the body and follows it into death.
 */
#include "game/bosses/zivuvod/OV_CreatureZivuvod.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/OV_ActorFactory.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodBase.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodShort.h"
#include "game/bosses/zivuvod/OV_MoveZivuvod.h"
#include "game/bosses/zivuvod/OV_ZivuvodLogicZone.h"
#include "game/core/OV_Game.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/enemyweapons/zivuvod/OV_ZivuvodShortGun.h"

#include "render/scene/SP_SceneNode.h"

#include "support/KSW_Trace.h"

#include <algorithm>
#include <cstdlib>

ovCreatureZivuvodBrothers::Team* ovCreatureZivuvodBrothers::s_team = nullptr;

// The first to join is stored twice, in the creator slot and in his own. Only his own slot counts
// when Leave decides whether the record is still needed.
void ovCreatureZivuvodBrothers::Join(Slot slot, ovCreatureBase* creature)
{
    if (s_team == nullptr)
    {
        s_team = new Team;
        s_team->m_members[Slot_Creator] = creature;
    }
    s_team->m_members[slot] = creature;
}

void ovCreatureZivuvodBrothers::Leave(Slot slot, ovCreatureBase* creature)
{
    if (s_team == nullptr)
        return;
    // The comparison keeps a departing creature from clearing a slot that another has since taken.
    if (s_team->m_members[slot] == creature)
        s_team->m_members[slot] = nullptr;
    if (s_team->m_members[Slot_Short] == nullptr && s_team->m_members[Slot_Tall] == nullptr &&
        s_team->m_members[Slot_Fat] == nullptr)
    {
        delete s_team;
        s_team = nullptr;
    }
}

ovCreatureBase* ovCreatureZivuvodBrothers::Get(Slot slot)
{
    return s_team != nullptr ? s_team->m_members[slot] : nullptr;
}

const mlVector3D ovCreatureZivuvodShort::c_tallStart(-6.3f, -14.3f, -9.18f);

ovCreatureZivuvodShort::ovCreatureZivuvodShort(const dkObject* placement)
    : ovCreatureBase(placement), ovCreatureZivuvodBase(c_startSegment)
{
    ovCreatureZivuvodBrothers::Join(ovCreatureZivuvodBrothers::Slot_Short, this);
    ReadTeleportIn(*this, placement);
    ovZivuvodBuildShortZones(this, m_zones);
}

ovCreatureZivuvodShort::~ovCreatureZivuvodShort()
{
    ovCreatureZivuvodBrothers::Leave(ovCreatureZivuvodBrothers::Slot_Short, this);
}

void ovCreatureZivuvodShort::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    // If the body is of another class the Zivuvod pointer stays null, and UpdateBody then steps
    // the body without running any mode.
    TakeBody(actor, OV_TYPEID(ovActorZivuvodShort));
}

const kswString& ovCreatureZivuvodShort::GetActorName() const
{
    return ovActorFactory::c_NameZivuvodShort;
}

void ovCreatureZivuvodShort::Update(float dt)
{
    // This comes before the body is looked at, so the zone timer advances even when there is no
    // body or it is dying.
    SwitchZones(dt, c_zoneChance);
    if (!UpdateBody(dt, "ovCreatureZivuvodShort", "CoreDownLiftEvent"))
        return;
    ovZivuvodShortGunManager::UseSpreadLogic();
    if (ovCreatureBase* tall = ovCreatureZivuvodBrothers::Get(ovCreatureZivuvodBrothers::Slot_Tall))
        tall->Trigger();
}

void ovCreatureZivuvodShort::PrepareInterface(ovCutSceneInterface* cutSceneInterface)
{
    if (cutSceneInterface == nullptr)
        return;
    cutSceneInterface->Add(
        ovMakeFunctionInterface("Fight", this, &ovCreatureZivuvodShort::EndCutSceneStartFight), true);
}

void ovCreatureZivuvodShort::EndCutSceneStartFight()
{
    kswTraceOutput("ovCreatureZivuvodShort -- step %d: \"Fight\"\n", static_cast<int>(ovGame::GetSimulationFrameCounter()));
    // Mode_EndAttack is the entry to the cycle: with no attack or move active it picks a segment
    // at once, so the fight opens with a run when one can be planned.
    m_mode = &ovCreatureZivuvodBase::Mode_EndAttack;
    ovCreatureBase* tall = ovCreatureZivuvodBrothers::Get(ovCreatureZivuvodBrothers::Slot_Tall);
    if (tall != nullptr && tall->GetActor() != nullptr && tall->GetActor()->GetNode() != nullptr)
        tall->GetActor()->GetNode()->SetPosition(c_tallStart);
}

int32_t ovCreatureZivuvodShort::ChooseAttackStyle()
{
    int32_t style = Random(4);
    if (style <= 1 && m_healthRatio < 0.4f)
    {
        style = Random(4);
        if (style <= 1 && m_healthRatio < 0.2f)
            style = Random(4);
    }
    return style;
}

bool ovCreatureZivuvodShort::ChooseNextPosition(ovCorePositionData& next)
{
    const int32_t p = ovReactorCore::PlayerSegment();
    const int32_t cur = m_position.m_segment;
    // Distances are plain differences of index, so the first and last segments do not count as
    // neighbours.
    const auto valid = [p, cur](int32_t c) {
        return c != cur && c != p && std::abs(c - cur) < 4 && std::abs(c - p) < 3;
    };
    // With the player in the last segment the clamp gives that same segment, which is not valid,
    // so the list below decides. Likewise, with the player in 2 and the brother in 3, a draw of 3
    // is his own segment; on a deck of at least five segments the choice is then 0, 1 or 4.
    int32_t c = std::clamp(p + 1 + Random(2), 0, ovReactorCore::c_upperSegmentCount - 1);
    if (!valid(c))
    {
        int32_t candidates[ovReactorCore::c_upperSegmentCount];
        int32_t count = 0;
        for (int32_t s = 0; s < ovReactorCore::c_upperSegmentCount; ++s)
        {
            if (valid(s))
                candidates[count++] = s;
        }
        if (count == 0)
            return false;
        c = candidates[Random(count)];
    }
    next = {c, Random(2)};
    return true;
}

void ovCreatureZivuvodShort::Mode_EndAttack(float)
{
    if (AttackOrRunActive())
        return;
    m_zivuvodActor->TrackPlayer(false);
    ovCorePositionData next;
    // With nowhere to go he attacks again from where he stands; an empty queue below ends the same
    // way.
    if (!ChooseNextPosition(next))
    {
        m_mode = &ovCreatureZivuvodBase::Mode_StartAttack;
        return;
    }
    if (next.m_segment == m_position.m_segment)
        return;
    ovReactorCore::InitialiseQueueUpper(m_position, next, *m_queue);
    if (m_queue->empty())
    {
        m_mode = &ovCreatureZivuvodBase::Mode_StartAttack;
        return;
    }
    StartRun(ovReactorCore::CreateCurveUpper(*GetActor(), *m_curve, m_position, m_queue->front()));
}

void ovCreatureZivuvodShort::Mode_OrientBeforeMove(float)
{
    RunAfterTurn();
}

void ovCreatureZivuvodShort::Mode_StartAttack(float)
{
    TurnToPlayer();
}

void ovCreatureZivuvodShort::Mode_DoAttack(float)
{
    // The style is drawn anew on each step spent waiting, so one that is not ready does not hold
    // him up. The last draw is the style that starts, and it stays in m_attackStyle for
    // Mode_EndAttack to wait on.
    m_attackStyle = ChooseAttackStyle();
    AttackWhenReady();
}

void ovCreatureZivuvodShort::Mode_EndRun(float)
{
    // Zones are tried before the run is examined, so one that applies cuts in on any step of the
    // run.
    if (StartFirstZone())
        return;
    ovActorBase* actor = GetActor();
    ovMoveZivuvod* move = m_zivuvodActor->GetMoveCommand();
    if (move->IsNextStepEnding())
    {
        // More than one position left means the front one is a waypoint. With 4 and 5 queued, 4
        // becomes the current position, the queue is planned again from 4 to 5, and the run goes
        // on along a new curve without stopping to turn.
        if (m_queue->size() >= 2)
        {
            m_position = m_queue->front();
            m_queue->pop_front();
            // A copy is needed because the next call refills the queue that holds this element.
            const ovCorePositionData last = m_queue->back();
            ovReactorCore::InitialiseQueueUpper(m_position, last, *m_queue);
            if (!m_queue->empty())
                ovReactorCore::CreateCurveUpper(*actor, *m_curve, m_position, m_queue->front());
            m_zivuvodActor->StartZivuvodMove(m_curve, 1.0f);
        }
        return;
    }
    if (move->IsInSkidWindow() && m_queue->size() == 1)
    {
        // Only the last leg may end in a skid, and only below half health; otherwise the run plays
        // to its end.
        if (m_healthRatio < c_skidHealth)
            move->SkidStop();
        return;
    }
    if (actor->IsMoveActive())
        return;
    // The run is over, so the remaining front position is where he now stands. It must be stored
    // before the queue is cleared, because the next plan starts from it.
    if (!m_queue->empty())
        m_position = m_queue->front();
    m_queue->clear();
    m_mode = &ovCreatureZivuvodBase::Mode_StartAttack;
}

ovCreatureZivuvodFat::ovCreatureZivuvodFat(const dkObject* placement) : ovCreatureBase(placement)
{
    ovCreatureZivuvodBrothers::Join(ovCreatureZivuvodBrothers::Slot_Fat, this);
}

ovCreatureZivuvodFat::~ovCreatureZivuvodFat()
{
    ovCreatureZivuvodBrothers::Leave(ovCreatureZivuvodBrothers::Slot_Fat, this);
}

void ovCreatureZivuvodFat::Update(float dt)
{
    ovActorBase* actor = GetActor();
    if (actor == nullptr)
        return;
    // A dead body is not stepped again; the creature only takes over its state.
    if (actor->IsDead())
    {
        SetStatus(StatusDead, true);
        return;
    }
    actor->Update(dt);
}

const kswString& ovCreatureZivuvodFat::GetActorName() const
{
    return ovActorFactory::c_NameZivuvodFat;
}
