/*
 * Breaks a brother off his run into a short evasive routine and steps him through it. ApplyNow
 * tests the trigger and StartApplyingLogic sets the first state; UpdateLogic then starts one
 * state's action per call and at once asks NextState what follows, while its idle test holds that
 * next state back until the action ends. The steps share m_escapeDestination: it holds the
 * player's position for the turn, then InitialiseEscape overwrites it with the escape point and
 * refills the owner's queue just before the run. The tables at the end place the zones, and the
 * two build functions turn their rows into objects.
 */
#include "game/bosses/zivuvod/OV_ZivuvodLogicZone.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodBase.h"
#include "game/bosses/zivuvod/OV_CreatureZivuvodBase.h"
#include "game/bosses/zivuvod/OV_MoveZivuvod.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemies/OV_BezierCurve.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Quaternion.h"
#include "support/UT_Geometry.h"

#include <cmath>

namespace
{

const mlVector3D c_zoneXAxis(1.0f, 0.0f, 0.0f);

// The brother stands still: no attack, ambush, run or turn running.
bool ZoneBrotherIdle(ovActorBase& actor, ovActorZivuvodBase& zivuvod)
{
    return !zivuvod.AnyAttackActive() && !zivuvod.AnyAmbushActive() && !actor.IsMoveActive() &&
           !actor.IsTurnOnSpotActive();
}

// The ring picks the radius, 18.0 for ring 0 and 22.7 for ring 1, so it must be one of those two.
mlVector3D ZoneUpperPoint(const ovCorePositionData& p)
{
    return ovReactorCore::RingPoint(static_cast<float>(p.m_segment), ovReactorCore::DestRadiusUpper[p.m_ring],
                                    ovReactorCore::DeckHeight[ovReactorCore::Deck_Upper]);
}

mlVector3D ZoneLowerPoint(int32_t segment)
{
    return ovReactorCore::RingPoint(static_cast<float>(segment), ovReactorCore::PlatformRadius[0],
                                    ovReactorCore::DeckHeight[ovReactorCore::Deck_Lower]);
}

// Corrects by one turn only, which covers -8 to 15. A sum s + (s - previous) with both in 0 to 7
// stays within -7 to 14, so one correction is enough.
int32_t ZoneWrapSegment(int32_t s)
{
    if (s < 0)
        return s + ovReactorCore::c_segmentCount;
    if (s >= ovReactorCore::c_segmentCount)
        return s - ovReactorCore::c_segmentCount;
    return s;
}

} // namespace

mlVector3D ovZivuvodLogicZone::PlayerPosition()
{
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    return player != nullptr ? player->GetPosition() : mlVector3D(0.0f, 0.0f, 0.0f);
}

// Uses the brother's actor without a test, so it needs one to exist; UpdateLogic has checked that
// before it calls NextState.
bool ovZivuvodLogicZone::PlayerInSight() const
{
    const mlVector3D up(0.0f, 0.0f, c_sightHeight);
    return ovScriptRoutines::LineOfSight(m_owner->GetActorBase()->GetPosition() + up, PlayerPosition() + up, 0.0f);
}

bool ovZivuvodLogicZone::ApplyNow(ovCreatureBase* creature)
{
    if (!m_enabled || creature == nullptr)
        return false;
    const mlVector3D position = creature->GetPosition();
    // Measured in the ground plane, and a creature exactly on the edge counts as outside.
    if (ovScriptRoutines::DistPointsSquared2D(position, m_centre) >= m_radius * m_radius)
        return false;
    // The build functions give the centre and the direction point one height, so this facing is
    // level. The two points must differ, or there is no direction to normalise.
    mlVector3D facing = m_directionPoint - m_centre;
    facing.Normalise();
    mlVector3D forward = creature->GetOrientation().TransformVector(c_zoneXAxis);
    forward.Normalise();
    // The turn about the vertical between his forward and the zone's facing. The sign is dropped
    // below, so the default limit of 0.5236 lets him be off by just under 30 degrees to either
    // side.
    const float angle = ovScriptRoutines::ExtractSafeAxisZ(mlQuaternionFromVectorRotation(forward, facing));
    if (std::fabs(angle) >= m_maxAngle)
        return false;
    const int32_t player = ovReactorCore::PlayerSegment();
    return player == m_segmentA || player == m_segmentB;
}

// With segment A 2 and escape segment 3, a player still on 2 sends the brother to segment 3 on a
// random ring. Once the player is elsewhere, segment 2 is free and he takes its inner point at
// radius 18.
void ovZivuvodLogicZone::InitialiseEscape()
{
    ovCorePositionData escape{m_escapeSegment, ovCreatureZivuvodBase::Random(2)};
    if (m_segmentA != ovReactorCore::PlayerSegment())
        escape = {m_segmentA, 0};
    m_escapeDestination = ZoneUpperPoint(escape);
    ovCorePositionQueue* queue = m_owner->GetQueue();
    queue->clear();
    queue->push_back(escape);
}

// Does nothing until the previous action is over, so it can be called on each step. An action is
// started at most once per state, because NextState follows it in the same call.
void ovZivuvodLogicZone::UpdateLogic(float)
{
    ovActorBase* actor = m_owner->GetActorBase();
    ovActorZivuvodBase* zivuvod = m_owner->GetZivuvodActor();
    if (actor == nullptr || zivuvod == nullptr || !ZoneBrotherIdle(*actor, *zivuvod))
        return;
    // Indexed by m_state, so the order must follow the State enum from 0 to 6. State_Idle has no
    // name here, and the range test below keeps it out.
    static const char* const c_stateNames[] = {"turns to its escape", "leaps left",   "leaps right",
                                               "tumbles left",        "tumbles right", "attacks",
                                               "runs to its escape"};
    if (m_state >= State_TurnToEscape && m_state < State_Idle)
    {
        const mlVector3D at = actor->GetPosition();
        kswTraceOutput("ovZivuvodLogicZone -- step %d: (Marrow ID: %d) %s at (%.2f, %.2f, %.2f)\n",
                       static_cast<int>(ovGame::GetSimulationFrameCounter()),
                       static_cast<int>(m_owner->GetCreature()->GetPlacementId()), c_stateNames[m_state],
                       at.x, at.y, at.z);
    }
    switch (m_state)
    {
    case State_TurnToEscape:
        // The walks in this code store the player's position here before entering this state, so
        // he turns to the player and not to the escape point. It was taken when the state was set,
        // for instance as the tumble started, and is not refreshed for the turn.
        actor->GetTurnOnSpotControl()->SetInterest(m_escapeDestination);
        actor->StartTurnOnSpot(false);
        NextState();
        break;
    case State_LeapLeft:
    case State_LeapRight:
    case State_TumbleLeft:
    case State_TumbleRight:
        zivuvod->TrackPlayer(false);
        // The first flag is the side and the second tells a tumble from a leap, so
        // State_TumbleRight passes false, true. Both are read from m_state and must be worked out
        // before NextState changes it.
        zivuvod->StartZivuvodAmbush(m_state == State_LeapLeft || m_state == State_TumbleLeft,
                                    m_state == State_TumbleLeft || m_state == State_TumbleRight);
        NextState();
        break;
    case State_Attack:
    {
        const int32_t style = m_owner->ChooseAttackStyle();
        zivuvod->TrackPlayer(true);
        actor->GetTargetControl(0)->SetInterest(ovScriptRoutines::GetPlayerAsCreatureBase());
        // When the chosen style is not ready the state stays as it is, and the next idle update
        // chooses a style again and retries.
        if (actor->IsAttackReady(style))
        {
            actor->StartAttack(style);
            NextState();
        }
        break;
    }
    case State_RunToEscape:
    {
        // Has to come before the curve is built: until now m_escapeDestination may still be the
        // player's position, and both the second handle and the end of the curve use it.
        InitialiseEscape();
        zivuvod->TrackPlayer(false);
        const mlVector3D p0 = actor->GetPosition();
        const mlVector3D c1 = p0 + actor->GetOrientation().TransformVector(mlVector3D(1.5f, 0.0f, 0.0f));
        // Three quarters of the way from the first handle to the destination: with the handle at x
        // = 2 and the destination at x = 10 it lies at x = 8. The first handle, 1.5 units straight
        // ahead, makes him set off the way he faces.
        const mlVector3D c2 = c1 * 0.25f + m_escapeDestination * 0.75f;
        ovBezierCurve* curve = m_owner->GetCurve();
        curve->Initialise(p0, c1, c2, m_escapeDestination);
        zivuvod->StartZivuvodMove(curve, 1.0f);
        m_owner->StartEndRunMode();
        NextState();
        break;
    }
    default:
        // State_Idle ends up here too, so a zone that has reached it must not be updated again
        // until StartApplyingLogic has set a new state.
        KSW_FATAL("[ovZivuvodLogicZone::UpdateLogic] - Entered an unknown state.");
    }
}

// Adds a reach test to the base conditions: the square root of 150 is about 12.2 units. An actor
// without a node makes the zone not apply.
bool ovZivuvodLogicZone_TumbleEvade::ApplyNow(ovCreatureBase* creature)
{
    if (!ovZivuvodLogicZone::ApplyNow(creature))
        return false;
    ovActorBase* actor = m_owner->GetActorBase();
    return actor != nullptr && actor->GetNode() != nullptr &&
           ovScriptRoutines::DistToPlayerSquared(*actor->GetNode()) < c_tumbleReachSquared;
}

namespace
{

// Only chooses the tumble and brakes the run. The tumble itself starts in UpdateLogic once the
// braked move has ended and he is idle.
void StartZoneTumble(ovZivuvodLogicZone& zone, bool right)
{
    zone.m_state = right ? ovZivuvodLogicZone::State_TumbleRight : ovZivuvodLogicZone::State_TumbleLeft;
    ovActorZivuvodBase* zivuvod = zone.m_owner->GetZivuvodActor();
    if (zivuvod != nullptr && zivuvod->GetMoveCommand() != nullptr)
        zivuvod->GetMoveCommand()->SmoothStop();
}

} // namespace

void ovZivuvodLogicZone_TumbleEvade::StartApplyingLogic()
{
    StartZoneTumble(*this, m_tumbleRight);
}

void ovZivuvodLogicZone_TumbleEvade::NextState()
{
    TumbleNextState("[ovZivuvodLogicZone_TumbleEvade::NextState] - Entered an illegal state.");
}

// With m_leapLeftFirst set and the player in sight the walk is tumble, turn, leap left, attack,
// leap right, run, idle. Without sight he runs straight after the first leap, and neither the
// attack nor the leap back takes place.
void ovZivuvodLogicZone_TumbleEvadeAndJump::NextState()
{
    switch (m_state)
    {
    case State_TumbleLeft:
    case State_TumbleRight:
        m_state = State_TurnToEscape;
        m_escapeDestination = PlayerPosition();
        break;
    case State_TurnToEscape:
        m_state = m_leapLeftFirst ? State_LeapLeft : State_LeapRight;
        break;
    case State_LeapLeft:
    case State_LeapRight:
    {
        // The first leap attacks when the player is in sight; the leap back runs off.
        const bool first = (m_state == State_LeapLeft) == m_leapLeftFirst;
        // Sight is tested as the leap is started, not when he lands.
        m_state = first && PlayerInSight() ? State_Attack : State_RunToEscape;
        break;
    }
    case State_Attack:
        m_state = m_leapLeftFirst ? State_LeapRight : State_LeapLeft;
        break;
    case State_RunToEscape:
        m_state = State_Idle;
        break;
    default:
        KSW_FATAL("[ovZivuvodLogicZone_TumbleEvade::NextState] - Entered an illegal state.");
    }
}

// Continues the direction he was already going. From segment 7 with 0 as the escape, d is -7, so
// s2 wraps to 1, s3 becomes 2 and s4 becomes 3: the jump across the wrap turns back into single
// steps.
void ovZivuvodLogicZone_TumbleEvade2::InitialiseEscape()
{
    const mlVector3D player = PlayerPosition();
    const mlVector3D a = ZoneLowerPoint(m_segmentA);
    const mlVector3D b = ZoneLowerPoint(m_segmentB);
    // The farther of the two points wins, and A wins a tie. With segments 4 and 6 and the player
    // near the point of 4, he escapes to 6.
    const int32_t s1 = ovScriptRoutines::DistPointsSquared2D(b, player) >
                               ovScriptRoutines::DistPointsSquared2D(a, player)
                           ? m_segmentB
                           : m_segmentA;
    m_escapeDestination = ZoneLowerPoint(s1);
    ovCorePositionQueue* queue = m_owner->GetQueue();
    // An empty queue (no run under way) runs on from the escape segment itself.
    const int32_t cur = queue->empty() ? s1 : queue->front().m_segment;
    const int32_t d = s1 - cur;
    const int32_t s2 = ZoneWrapSegment(s1 + d);
    const int32_t s3 = ZoneWrapSegment(s2 + (s2 - s1));
    const int32_t s4 = ZoneWrapSegment(s3 + (s3 - s2));
    // Cleared only now, because the old front entry was needed above to find the direction.
    queue->clear();
    queue->push_back({s1, 0});
    queue->push_back({s2, 0});
    queue->push_back({s3, 0});
    if (ovCreatureZivuvodBase::Random(2) == 0)
        queue->push_back({s4, 0});
}

void ovZivuvodLogicZone_TumbleEvade2::StartApplyingLogic()
{
    StartZoneTumble(*this, m_tumbleRight);
}

void ovZivuvodLogicZone_TumbleEvade2::NextState()
{
    TumbleNextState("[ovZivuvodLogicZone_TumbleEvade2::NextState] - Entered an illegal state.");
}

// The sight test runs when the turn is started, so it decides on the attack from where the player
// stood at that moment.
void ovZivuvodLogicZone::TumbleNextState(const char* illegal)
{
    switch (m_state)
    {
    case State_TumbleLeft:
    case State_TumbleRight:
        m_state = State_TurnToEscape;
        m_escapeDestination = PlayerPosition();
        break;
    case State_TurnToEscape:
        m_state = PlayerInSight() ? State_Attack : State_RunToEscape;
        break;
    case State_Attack:
        m_state = State_RunToEscape;
        break;
    case State_RunToEscape:
        m_state = State_Idle;
        break;
    default:
        KSW_FATAL("%s", illegal);
    }
}

// Relies on m_placeIndex from the last NextState call. UpdateLogic calls this before the NextState
// that resets the index.
void ovZivuvodLogicZone_JumpLeftRight::InitialiseEscape()
{
    const ovCorePositionData& p = m_escapePositions[m_placeIndex];
    m_escapeDestination = ZoneUpperPoint(p);
    ovCorePositionQueue* queue = m_owner->GetQueue();
    queue->clear();
    queue->push_back(p);
}

// The turn is already set as the state, but the run to the jump point started here holds it back
// until he arrives.
void ovZivuvodLogicZone_JumpLeftRight::StartApplyingLogic()
{
    m_state = State_TurnToEscape;
    m_escapeDestination = PlayerPosition();
    ovActorBase* actor = m_owner->GetActorBase();
    ovActorZivuvodBase* zivuvod = m_owner->GetZivuvodActor();
    if (actor != nullptr && zivuvod != nullptr)
    {
        const mlVector3D p0 = actor->GetPosition();
        const mlVector3D forward = actor->GetOrientation().TransformVector(mlVector3D(1.5f, 0.0f, 0.0f));
        ovBezierCurve* curve = m_owner->GetCurve();
        // The second handle sits on the end point itself, so the jump point alone shapes the last
        // part of the curve.
        curve->Initialise(p0, p0 + forward, m_jumpPoint, m_jumpPoint);
        zivuvod->StartZivuvodMove(curve, 1.0f);
    }
    m_jumpCount = 1 + ovCreatureZivuvodBase::Random(2);
}

// Each round is a turn, a leap out, an attack and a leap back. m_playerInside, set at the turn,
// fixes the side for the whole round: inside goes left, attacks at place 0 and leaps back right;
// outside is the mirror image through place 2.
void ovZivuvodLogicZone_JumpLeftRight::NextState()
{
    m_placeIndex = 1;
    // The side chosen at the last turn. The turn case replaces the member, while the other cases
    // need the value that began the round.
    const bool inside = m_playerInside;
    switch (m_state)
    {
    case State_TurnToEscape:
    {
        const mlVector3D player = PlayerPosition();
        m_playerInside = utPointInsideConvexPoly2D(player, 4, &m_polygon[0], &m_polygon[1], &m_polygon[2],
                                                   &m_polygon[3]);
        m_state = m_playerInside ? State_LeapLeft : State_LeapRight;
        m_placeIndex = 1;
        --m_jumpCount;
        break;
    }
    case State_LeapLeft:
        // The same leap is the way out or the way back depending on the side: when inside, the
        // left leap leads out to the attack, otherwise it returns him to the middle for the next
        // turn.
        m_state = inside ? State_Attack : State_TurnToEscape;
        m_placeIndex = inside ? 0 : 1;
        break;
    case State_LeapRight:
        m_state = inside ? State_TurnToEscape : State_Attack;
        m_placeIndex = inside ? 1 : 2;
        break;
    case State_Attack:
        m_state = inside ? State_LeapRight : State_LeapLeft;
        m_placeIndex = inside ? 0 : 2;
        break;
    case State_RunToEscape:
        m_state = State_Idle;
        // Returns rather than breaks, since the checks below could otherwise turn the finished
        // routine back into a run.
        return;
    default:
        KSW_FATAL("[ovZivuvodLogicZone_JumpLeftRight::NextState] - Entered an illegal state.");
    }
    const int32_t player = ovReactorCore::PlayerSegment();
    // The count starts at 1 or 2 and drops at each turn, so a start of 1 goes to 0, then to -1 at
    // the second turn. From there on each step may end the routine by chance.
    const bool bail = m_jumpCount < 0 && ovCreatureZivuvodBase::Random(3) == 0;
    // He leaves when the player is off segment A or the chance above came up, but never towards
    // the player's own segment. In the first jump zone, places 0 and 2 are on segment 5 and place
    // 1 is on 6, so with the player on 5 he can run off only from the middle.
    if ((m_segmentA != player || bail) && m_escapePositions[m_placeIndex].m_segment != player)
        m_state = State_RunToEscape;
    if (m_state == State_TurnToEscape)
        m_escapeDestination = PlayerPosition();
}

namespace
{

constexpr float c_zoneUpperZ = 6.1f;
// Used just for the centre and the direction point, where it cancels out of the facing and the
// ground distance ignores it. Run targets take their height from DeckHeight.
constexpr float c_zoneLowerZ = -9.0f;

// The places are in the order m_placeIndex counts them: left, middle, right. The polygon's corners
// follow one another round a convex outline.
struct JumpZoneRow
{
    float cx, cy, dx, dy, radius;
    int32_t segmentA;
    ovCorePositionData places[3];
    float jx, jy;
    float polygon[4][2];
};

// Has no radius, so these zones keep the default of 0.75. leapLeftFirst is read only when andJump
// is set.
struct TumbleZoneRow
{
    bool andJump;
    float cx, cy, dx, dy;
    int32_t segmentA, escapeSegment;
    bool tumbleRight, leapLeftFirst;
};

// The two segments serve twice: the player must be on one of them for the zone to apply, and the
// brother then escapes to one of them.
struct LowerZoneRow
{
    float cx, cy, dx, dy, radius;
    int32_t segmentA, segmentB;
    bool tumbleRight;
};

const JumpZoneRow c_shortJumpZones[] = {
    {14.2f, 4.2f, 16.0f, 2.9f, 3.0f, 5, {{5, 1}, {6, 0}, {5, 0}}, 19.4f, 1.85f,
     {{20.9f, 0.5f}, {23.7f, 2.1f}, {23.3f, -12.3f}, {20.8f, -12.8f}}},
    {18.5f, -20.4f, 20.0f, -18.5f, 1.0f, 5, {{5, 0}, {4, 0}, {5, 1}}, 19.5f, -17.7f,
     {{19.0f, -0.5f}, {14.0f, -2.1f}, {14.3f, -13.3f}, {20.8f, -12.8f}}},
    {-14.0f, -20.7f, -16.0f, -19.5f, 2.25f, 1, {{2, 1}, {2, 0}, {1, 0}}, -19.6f, -18.1f,
     {{-20.0f, -16.0f}, {-23.0f, -17.1f}, {-24.3f, -2.3f}, {-20.8f, -2.8f}}},
    {0.0f, -26.6f, -2.5f, -26.3f, 2.25f, 2, {{3, 1}, {3, 0}, {2, 0}}, -6.7f, -28.7f,
     {{-9.0f, -29.0f}, {-10.0f, -31.1f}, {-22.3f, -20.3f}, {-18.0f, -19.0f}}},
};

const TumbleZoneRow c_shortTumbleZones[] = {
    {false, -6.0f, -25.4f, -3.0f, -25.8f, 2, 3, true, false},
    {false, 8.16f, -24.4f, 9.3f, -23.4f, 3, 4, true, false},
    {false, 17.4f, -14.2f, 17.6f, -13.0f, 4, 5, true, false},
    {true, -9.5f, -28.5f, -10.2f, -27.8f, 3, 2, true, true},
    {true, 20.7f, -17.6f, 20.3f, -18.3f, 5, 4, true, true},
    {true, 7.5f, -29.8f, 5.9f, -30.3f, 4, 3, true, true},
    {true, 17.2f, -0.4f, 16.8f, 0.4f, 5, 6, true, false},
    {true, 9.3f, -28.7f, 10.6f, -27.7f, 3, 4, false, false},
    {true, 21.1f, 1.1f, 20.1f, 2.4f, 5, 6, false, false},
};

// The first four rows tumble right and the last four left, over the same four segment pairs.
const LowerZoneRow c_tallZones[] = {
    {9.3f, -9.3f, 9.3f, -7.0f, 0.75f, 4, 6, true},    {1.5f, 1.2f, -1.0f, 1.0f, 0.75f, 6, 0, true},
    {-1.6f, -17.3f, 0.4f, -17.3f, 0.75f, 4, 2, true}, {-8.9f, -4.2f, -9.1f, -5.5f, 1.3f, 2, 0, true},
    {9.2f, -7.0f, 9.2f, -8.4f, 0.75f, 4, 6, false},   {-1.0f, 1.2f, -0.2f, 1.2f, 0.75f, 6, 0, false},
    {1.0f, -17.0f, 0.0f, -17.1f, 0.75f, 4, 2, false}, {-9.0f, -11.3f, -9.0f, -10.2f, 1.3f, 2, 0, false},
};

// Leaves m_escapeSegment unset, because this kind picks its escape from the three places instead.
ovZivuvodLogicZone* MakeJumpZone(ovCreatureZivuvodBase* owner, const JumpZoneRow& row)
{
    auto* zone = new ovZivuvodLogicZone_JumpLeftRight(owner);
    zone->m_centre = mlVector3D(row.cx, row.cy, c_zoneUpperZ);
    zone->m_directionPoint = mlVector3D(row.dx, row.dy, c_zoneUpperZ);
    zone->m_radius = row.radius;
    zone->m_segmentA = row.segmentA;
    for (int i = 0; i < 3; ++i)
        zone->m_escapePositions[i] = row.places[i];
    zone->m_jumpPoint = mlVector3D(row.jx, row.jy, c_zoneUpperZ);
    for (int i = 0; i < 4; ++i)
        zone->m_polygon[i] = mlVector3D(row.polygon[i][0], row.polygon[i][1], c_zoneUpperZ);
    return zone;
}

ovZivuvodLogicZone* MakeTumbleZone(ovCreatureZivuvodBase* owner, const TumbleZoneRow& row)
{
    ovZivuvodLogicZone_TumbleEvade* zone;
    if (row.andJump)
    {
        auto* jump = new ovZivuvodLogicZone_TumbleEvadeAndJump(owner);
        jump->m_leapLeftFirst = row.leapLeftFirst;
        zone = jump;
    }
    else
    {
        zone = new ovZivuvodLogicZone_TumbleEvade(owner);
    }
    zone->m_centre = mlVector3D(row.cx, row.cy, c_zoneUpperZ);
    zone->m_directionPoint = mlVector3D(row.dx, row.dy, c_zoneUpperZ);
    zone->m_segmentA = row.segmentA;
    zone->m_escapeSegment = row.escapeSegment;
    zone->m_tumbleRight = row.tumbleRight;
    return zone;
}

} // namespace

// The order in the list matters, since the first zone that applies takes the brother over. The 13
// reserved places are the four jump zones and nine tumble zones; a new row in the jump table also
// needs its own push here.
void ovZivuvodBuildShortZones(ovCreatureZivuvodBase* owner, std::vector<ovZivuvodLogicZone*>& zones)
{
    zones.reserve(13);
    zones.push_back(MakeJumpZone(owner, c_shortJumpZones[0]));
    zones.push_back(MakeJumpZone(owner, c_shortJumpZones[1]));
    for (const TumbleZoneRow& row : c_shortTumbleZones)
        zones.push_back(MakeTumbleZone(owner, row));
    zones.push_back(MakeJumpZone(owner, c_shortJumpZones[2]));
    zones.push_back(MakeJumpZone(owner, c_shortJumpZones[3]));
}

// Reserves one place for each row of the table. The zones are created with new and handed over
// through the list, and each keeps a plain pointer to its owner, who must outlive it.
void ovZivuvodBuildTallZones(ovCreatureZivuvodBase* owner, std::vector<ovZivuvodLogicZone*>& zones)
{
    zones.reserve(8);
    for (const LowerZoneRow& row : c_tallZones)
    {
        auto* zone = new ovZivuvodLogicZone_TumbleEvade2(owner);
        zone->m_centre = mlVector3D(row.cx, row.cy, c_zoneLowerZ);
        zone->m_directionPoint = mlVector3D(row.dx, row.dy, c_zoneLowerZ);
        zone->m_radius = row.radius;
        zone->m_segmentA = row.segmentA;
        zone->m_segmentB = row.segmentB;
        zone->m_tumbleRight = row.tumbleRight;
        zones.push_back(zone);
    }
}
