/*
 * Leads a walking body through fixed corner waypoints when its target lies on another level of the
 * arena. Applicable sorts the owner's and the target's positions into zones by height and Y and
 * stores a route; Apply then hands out its waypoints one by one. Both share the waypoint count:
 * while it is above zero the route is pending, and at zero Applicable looks for a new one.
 * Applicable therefore has to run before Apply in an update.
 */
#include "game/enemies/OV_CustomMoveLogic.h"

#include "game/actors/OV_ActorBase.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

namespace
{

// The corner sets by quadrant: 0 (X > 0, Y <= 4), 1 (X <= 0, Y <= 4), 2 (X > 0, Y > 4), 3 (X <= 0, Y > 4).
const mlVector3D c_platformEdge[4] = {mlVector3D(9.0f, -3.5f, 0.0f), mlVector3D(-9.0f, -3.5f, 0.0f),
                                      mlVector3D(9.0f, 12.5f, 0.0f), mlVector3D(-9.0f, 12.5f, 0.0f)};
// The three tables share the quadrant index, so one index names a whole crossing: for 0 it is (9,
// -3.5), (8, -8), then (3, -11).
const mlVector3D c_floorCorner[4] = {mlVector3D(8.0f, -8.0f, 0.0f), mlVector3D(-8.0f, -8.0f, 0.0f),
                                     mlVector3D(8.0f, 17.0f, 0.0f), mlVector3D(-8.0f, 17.0f, 0.0f)};
const mlVector3D c_pitCorner[4] = {mlVector3D(3.0f, -11.0f, -0.5f), mlVector3D(-3.0f, -11.0f, -0.5f),
                                   mlVector3D(3.0f, 18.0f, -0.5f), mlVector3D(-3.0f, 18.0f, -0.5f)};
constexpr float c_quadrantSplitY = 4.0f;
constexpr float c_innerPitMinY = -7.5f;
constexpr float c_innerPitMaxY = 16.0f;
constexpr float c_outerPitMinY = -15.0f;
constexpr float c_outerPitMaxY = 22.0f;

} // namespace

ovCustomMoveLogic* ovCustomMoveLogic::Create(ovActorBase* actor)
{
    const ovMetaGameSubLevel subLevel = ovMetaGameTransientData::GetSubLevel();
    if (subLevel >= 1 && subLevel <= 6)
        return new ovCustomMoveLogic_TrainingLevels(actor);
    return nullptr;
}

bool ovCustomMoveLogic_TrainingLevels::IsRaised(const mlVector3D& point)
{
    return point.z > c_raisedHeight;
}

bool ovCustomMoveLogic_TrainingLevels::IsInInnerPit(const mlVector3D& point, float depth)
{
    return point.z < depth && point.y > c_innerPitMinY && point.y < c_innerPitMaxY;
}

bool ovCustomMoveLogic_TrainingLevels::IsInOuterPit(const mlVector3D& point, float depth)
{
    return point.z < depth && point.y > c_outerPitMinY && point.y < c_outerPitMaxY;
}

// The result indexes the corner tables: (-2, 10) gives 1 + 2 = 3. The borders fall to X <= 0 and Y
// <= 4, so (0, 4) gives 1.
int ovCustomMoveLogic_TrainingLevels::Quadrant(const mlVector3D& point)
{
    return (point.x > 0.0f ? 0 : 1) + (point.y > c_quadrantSplitY ? 2 : 0);
}

// The points are stored in reverse, as a stack: the next waypoint sits at m_waypointCount - 1, and
// arriving merely lowers the count.
void ovCustomMoveLogic_TrainingLevels::SetRoute(RouteKind kind, const mlVector3D& first, const mlVector3D& second)
{
    m_waypoints[0] = second;
    m_waypoints[1] = first;
    m_waypointCount = 2;
    m_routeKind = kind;
    m_blockedCount = 0;
    m_reachedAny = false;
}

void ovCustomMoveLogic_TrainingLevels::SetRoute(RouteKind kind, const mlVector3D& first, const mlVector3D& second,
                                                const mlVector3D& third)
{
    // The two-point form puts the third point at 0 and the second at 1, with a count of 2; the
    // first then goes on top and the count is raised to 3.
    SetRoute(kind, second, third);
    m_waypoints[2] = first;
    m_waypointCount = 3;
}

bool ovCustomMoveLogic_TrainingLevels::TargetKeepsRoute(const mlVector3D& target) const
{
    switch (m_routeKind)
    {
    case Route_Platform:
        return IsRaised(target);
    case Route_Floor:
        return !IsRaised(target) && !IsInInnerPit(target) && !IsInOuterPit(target);
    case Route_InnerPit:
        return IsInInnerPit(target);
    case Route_OuterPit:
        // The outer Y range encloses the inner one, so a target at (0, 0, -1) passes too and keeps
        // this route.
        return IsInOuterPit(target);
    }
    return false;
}

bool ovCustomMoveLogic_TrainingLevels::Applicable(const mlVector3D& target)
{
    if (m_waypointCount > 0)
    {
        if (TargetKeepsRoute(target))
            return true;
        // The target has changed zone, so the remaining waypoints are dropped and a route is
        // sought from where the body stands now.
        m_waypointCount = 0;
    }
    const mlVector3D own = m_owner->GetPosition();
    const bool targetRaised = IsRaised(target);
    const bool targetInner = IsInInnerPit(target);
    const bool targetOuter = IsInOuterPit(target);
    const bool targetOnFloor = !targetRaised && !targetInner && !targetOuter;
    if (IsRaised(own))
    {
        // This must be tested before the outer pit, since an inner-pit target passes both tests.
        // The body leaves by its own quadrant: from (5, 2, 1) it heads for (9, -3.5) first.
        if (targetInner)
        {
            const int q = Quadrant(own);
            SetRoute(Route_InnerPit, c_platformEdge[q], c_floorCorner[q], c_pitCorner[q]);
            return true;
        }
        if (targetOnFloor || targetOuter)
        {
            // Here the target picks the side: for a floor target at (-5, 10, 0) the quadrant is 3,
            // giving (-9, 12.5), then (-8, 17).
            const int q = Quadrant(target);
            SetRoute(targetOnFloor ? Route_Floor : Route_OuterPit, c_platformEdge[q], c_floorCorner[q]);
            return true;
        }
        return false;
    }
    // The own-depth limit is looser: a body at height -0.22 counts as in the pit, while a target
    // at that height counts as on the floor.
    if (IsInInnerPit(own, c_ownPitDepth) && targetOnFloor)
    {
        const int q = Quadrant(target);
        SetRoute(Route_Floor, c_pitCorner[q], c_floorCorner[q]);
        return true;
    }
    if (IsInOuterPit(own, c_ownPitDepth) && targetRaised)
    {
        const int q = Quadrant(own);
        SetRoute(Route_Platform, c_pitCorner[q], c_floorCorner[q], c_platformEdge[q]);
        return true;
    }
    return false;
}

mlVector3D ovCustomMoveLogic_TrainingLevels::Apply(float threshold)
{
    const ovCreatureBase* creature = m_owner->GetCreature();
    const mlVector3D own = m_owner->GetPosition();
    // A blocked update never marks a waypoint as reached, however near it is. The count is cleared
    // only by a new route, so the blocked updates add up over the whole route and need not follow
    // one another.
    if (creature != nullptr && creature->DidICollidedWithThisLastFrame(c_blockedMask))
    {
        if (++m_blockedCount >= c_blockedLimit)
            m_waypointCount = 0;
    }
    else if (m_waypointCount > 0 &&
             ovScriptRoutines::DistPointsSquared2D(m_waypoints[m_waypointCount - 1], own) < threshold)
    {
        m_lastReached = m_waypoints[m_waypointCount - 1];
        m_reachedAny = true;
        --m_waypointCount;
    }
    if (m_waypointCount > 0)
        return m_waypoints[m_waypointCount - 1];
    // Steered with for the one update before Applicable gives the route up.
    return m_reachedAny ? m_lastReached : own;
}
