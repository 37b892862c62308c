#pragma once
// A steering override for a walking move: the move asks whether it takes over for the point it
// steers to, and if so steers to the point the logic hands out instead.

#include "support/ML_Vector.h"

#include <cstdint>

class ovActorBase;

class ovCustomMoveLogic
{
public:
    virtual ~ovCustomMoveLogic() = default;
    // Whether the override takes over for the current steering point.
    virtual bool Applicable(const mlVector3D& steeringPoint) = 0;
    // The new steering point; a waypoint counts as reached below the threshold as a squared
    // distance in the ground plane.
    virtual mlVector3D Apply(float threshold) = 0;

    // A new route logic for the actor where the level being played has one (the training arena of
    // sub-levels 1 to 6); null elsewhere. The caller owns it.
    static ovCustomMoveLogic* Create(ovActorBase* actor);
};

// The training arena: a raised platform, the floor around it and a sunken pit, centred on the origin.
// A body crossing between them is routed through fixed corner points of the quarter it is in (or its
// target is in).
class ovCustomMoveLogic_TrainingLevels : public ovCustomMoveLogic
{
public:
    enum RouteKind : int32_t
    {
        Route_Platform = 0,
        Route_Floor = 1,
        Route_InnerPit = 2,
        Route_OuterPit = 3,
    };
    static constexpr int c_maxWaypoints = 3;
    // Collisions with world-like entities that count as being blocked.
    static constexpr int c_blockedMask = 0x05101800;
    static constexpr int c_blockedLimit = 10;

    explicit ovCustomMoveLogic_TrainingLevels(ovActorBase* owner) : m_owner(owner) {}

    // A pending route stays while the target stays in its zone; otherwise a new route is sought from
    // the body's and the target's zones. False when no route is needed.
    bool Applicable(const mlVector3D& target) override;
    // The waypoint to steer to: the tenth blocked update drops the route; a waypoint within the
    // threshold is done. With no waypoint left: the last one reached, or the owner's position before
    // any.
    mlVector3D Apply(float threshold) override;

    // The point tests of the arena; the body's own pit tests reach 0.05 higher.
    static bool IsRaised(const mlVector3D& point);
    static bool IsInInnerPit(const mlVector3D& point, float depth = c_pitDepth);
    static bool IsInOuterPit(const mlVector3D& point, float depth = c_pitDepth);
    static int Quadrant(const mlVector3D& point);

    int GetWaypointCount() const { return m_waypointCount; }
    const mlVector3D& GetWaypoint(int index) const { return m_waypoints[index]; }
    int GetBlockedCount() const { return m_blockedCount; }
    RouteKind GetRouteKind() const { return m_routeKind; }

    static constexpr float c_raisedHeight = 0.15f;
    static constexpr float c_pitDepth = -0.25f;
    static constexpr float c_ownPitDepth = -0.2f;

private:
    // Stores the route, used from the last point given to the first.
    void SetRoute(RouteKind kind, const mlVector3D& first, const mlVector3D& second);
    void SetRoute(RouteKind kind, const mlVector3D& first, const mlVector3D& second, const mlVector3D& third);
    bool TargetKeepsRoute(const mlVector3D& target) const;

    ovActorBase* m_owner;
    int m_waypointCount = 0;
    mlVector3D m_waypoints[c_maxWaypoints] = {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f),
                                              mlVector3D(0.0f, 0.0f, 0.0f)};
    int m_blockedCount = 0;
    RouteKind m_routeKind = Route_Platform;
    bool m_reachedAny = false;
    mlVector3D m_lastReached{0.0f, 0.0f, 0.0f};
};
