/*
 * Runs the tall brother as a loop of modes on the lower ring: pick a segment and queue the way
 * there, run it curve by curve, turn to the player, attack. m_position holds the segment last
 * reached and the front of m_queue the one being run to, so the two must be advanced together.
 * Paths come from ovReactorCore, and where no run is possible the loop goes straight on to an
 * attack. The body's modes are held back until Trigger has been called.
 */
#include "game/bosses/zivuvod/OV_CreatureZivuvodTall.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/OV_ActorFactory.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodBase.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodTall.h"
#include "game/bosses/zivuvod/OV_CreatureZivuvod.h"
#include "game/bosses/zivuvod/OV_MoveZivuvod.h"
#include "game/bosses/zivuvod/OV_ZivuvodLogicZone.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "support/KSW_Trace.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// The player's squared ground distance from the core's axis; 0 without a player.
float TallPlayerAxisDistanceSquared()
{
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    return player != nullptr ? ovScriptRoutines::DistPointsSquared2D(player->GetPosition(), ovReactorCore::MidPoint)
                             : 0.0f;
}

} // namespace

ovCreatureZivuvodTall::ovCreatureZivuvodTall(const dkObject* placement)
    : ovCreatureBase(placement), ovCreatureZivuvodBase(c_startSegment)
{
    // Pairs with Leave in the destructor, which must name the same slot and object.
    ovCreatureZivuvodBrothers::Join(ovCreatureZivuvodBrothers::Slot_Tall, this);
    ReadTeleportIn(*this, placement);
    ovZivuvodBuildTallZones(this, m_zones);
}

ovCreatureZivuvodTall::~ovCreatureZivuvodTall()
{
    ovCreatureZivuvodBrothers::Leave(ovCreatureZivuvodBrothers::Slot_Tall, this);
}

void ovCreatureZivuvodTall::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    TakeBody(actor, OV_TYPEID(ovActorZivuvodTall));
    // The pointer names a virtual of the base, so a call through it reaches this class's override.
    m_mode = &ovCreatureZivuvodBase::Mode_EndAttack;
}

const kswString& ovCreatureZivuvodTall::GetActorName() const
{
    return ovActorFactory::c_NameZivuvodTall;
}

void ovCreatureZivuvodTall::Trigger()
{
    if (!m_triggered)
        kswTraceOutput("ovCreatureZivuvodTall -- step %d: wakes\n", static_cast<int>(ovGame::GetSimulationFrameCounter()));
    m_triggered = true;
    // A repeated call also restarts from Mode_EndAttack; only the trace is kept to the first one.
    m_mode = &ovCreatureZivuvodBase::Mode_EndAttack;
}

void ovCreatureZivuvodTall::Update(float dt)
{
    SwitchZones(dt, c_zoneChance);
    if (m_triggered)
        (void)UpdateBody(dt, "ovCreatureZivuvodTall", "StartMutationEvent");
}

int32_t ovCreatureZivuvodTall::ChooseAttackStyle()
{
    int32_t style = Random(3);
    // Each redraw keeps a 2 and gives a 0 or 1 another chance to become one: with even draws style
    // 2 comes up 1 time in 3, 5 in 9 below 0.4 health and 19 in 27 below 0.2.
    if (style != 2 && m_healthRatio < 0.4f)
    {
        style = Random(3);
        if (style != 2 && m_healthRatio < 0.2f)
            style = Random(3);
    }
    return style;
}

// Must agree with InitialiseQueueLower: under 5 apart the run goes straight through the numbers,
// otherwise across the seam between 7 and 0. From 1 to 6 it goes 0, 7, 6, so angles below 1 or
// above 6 are on it.
bool ovCreatureZivuvodTall::PathPasses(int32_t from, int32_t to, float angle)
{
    const float low = static_cast<float>(std::min(from, to));
    const float high = static_cast<float>(std::max(from, to));
    if (std::abs(from - to) < 5)
        return angle > low && angle < high;
    return angle < low || angle > high;
}

bool ovCreatureZivuvodTall::ChooseNextPosition(ovCorePositionData& next)
{
    const int32_t p = ovReactorCore::PlayerSegment();
    if (TallPlayerAxisDistanceSquared() > c_upperDeckDistanceSquared)
    {
        // Just below a full turn counts as segment 0 of the ring.
        next.m_segment = p % ovReactorCore::c_segmentCount;
        return true;
    }
    const float angle = ovReactorCore::PlayerSegmentReal();
    const int32_t cur = m_position.m_segment;
    const int32_t n = ovReactorCore::c_segmentCount;
    int32_t candidates[ovReactorCore::c_segmentCount];
    int32_t count = 0;
    for (int32_t c = 0; c < n; ++c)
    {
        // With him on 2 and the player at 4.0, segments 2 to 5 drop out, and so does 6, whose run
        // of 3, 4, 5, 6 crosses 4; 0, 1 and 7 remain.
        if (c == cur || c == p % n || c == (p + n - 1) % n || c == (p + 1) % n || PathPasses(cur, c, angle))
            continue;
        candidates[count++] = c;
    }
    if (count == 0)
        return false;
    next.m_segment = candidates[Random(count)];
    return true;
}

void ovCreatureZivuvodTall::Mode_EndAttack(float)
{
    if (AttackOrRunActive())
        return;
    m_zivuvodActor->TrackPlayer(false);
    const int32_t player = ovReactorCore::PlayerSegment();
    ovCorePositionData next;
    if ((TallPlayerAxisDistanceSquared() > c_upperDeckDistanceSquared &&
         m_position.m_segment == player % ovReactorCore::c_segmentCount) ||
        !ChooseNextPosition(next))
    {
        m_mode = &ovCreatureZivuvodBase::Mode_StartAttack;
        return;
    }
    ovReactorCore::InitialiseQueueLower(m_position, next, *m_queue);
    if (m_queue->empty())
    {
        m_mode = &ovCreatureZivuvodBase::Mode_StartAttack;
        return;
    }
    StartRun(ovReactorCore::CreateCurveLower(*GetActor(), *m_curve, m_position, m_queue->front()));
}

void ovCreatureZivuvodTall::Mode_OrientBeforeMove(float)
{
    RunAfterTurn();
}

void ovCreatureZivuvodTall::Mode_StartAttack(float)
{
    TurnToPlayer();
}

void ovCreatureZivuvodTall::Mode_DoAttack(float)
{
    m_attackStyle = Random(3);
    const int32_t d = std::abs(ovReactorCore::PlayerSegment() - m_position.m_segment);
    // Style 1 is kept for a player at most one segment away, counted across the seam too: 0 and 7
    // differ by 7, and 8 - 7 is 1.
    const bool near = d < 2 || (d >= 5 && ovReactorCore::c_segmentCount - d < 2);
    while (!near && m_attackStyle == 1)
        m_attackStyle = Random(3);
    AttackWhenReady();
}

void ovCreatureZivuvodTall::Mode_EndRun(float)
{
    if (StartFirstZone())
        return;
    ovActorBase* actor = GetActor();
    ovMoveZivuvod* move = m_zivuvodActor->GetMoveCommand();
    // Taken one step before the curve ends: at the end the move would snap to a stop, while a
    // Start during the run keeps the run clip going into the next curve.
    if (move->IsNextStepEnding() && m_queue->size() >= 2)
    {
        m_position = m_queue->front();
        m_queue->pop_front();
        if (ovReactorCore::PlayerSegment() != m_queue->front().m_segment)
        {
            ovReactorCore::CreateCurveLower(*actor, *m_curve, m_position, m_queue->front());
            m_zivuvodActor->StartZivuvodMove(m_curve, 1.0f);
        }
        else
        {
            actor->StopMove();
            m_queue->clear();
            m_mode = &ovCreatureZivuvodBase::Mode_StartAttack;
        }
        return;
    }
    if (move->IsInSkidWindow() && m_queue->size() == 1)
    {
        if (ovScriptRoutines::FindClosestVisiblePlayer_Directional(*this, c_skidSightRange, c_skidSightCone, 0.0f,
                                                                   0.0f) != nullptr)
            move->SkidStop();
        return;
    }
    if (actor->IsMoveActive())
        return;
    // Reached after a skid too: the last segment counts as his position even though the body got
    // there by sliding.
    if (!m_queue->empty())
    {
        m_position = m_queue->front();
        m_queue->pop_front();
    }
    m_mode = &ovCreatureZivuvodBase::Mode_StartAttack;
}
