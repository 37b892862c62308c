/*
 * Lays out the ring that the runs follow: eight segments of 45 degrees, numbered by turning
 * StartRay's direction about MidPoint. RingPoint turns a segment number into a place, and
 * PlayerSegmentReal turns the player's place back into a segment number. A run is first spelt out
 * as a queue of neighbouring segments; a curve then leads from wherever the actor stands to one
 * segment's point. Upper-deck queues choose between two rings and do not wrap, while lower-deck
 * queues keep to one ring and may cross between 7 and 0.
 */
#include "game/bosses/zivuvod/OV_ReactorCore.h"

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemies/OV_BezierCurve.h"

#include "support/ML_Quaternion.h"

#include <cmath>
#include <cstdlib>

namespace
{

constexpr float c_corePi = 3.1415927f;
constexpr float c_coreTwoPi = 6.2831855f;
constexpr float c_coreQuarterPi = 0.785398185f;
constexpr float c_coreHalfPi = 1.5707964f;
constexpr float c_coreThreeQuarterPi = 2.3561945f;
constexpr float c_coreThirdPi = 1.04719758f;
constexpr float c_coreFiveSixthsPi = 2.6179938f;
constexpr float c_coreSegmentCount = 8.0f;
constexpr float c_coreSegmentRadians = c_corePi / 4.0f;

// Upper-deck handle lengths: from the inner ring to the outer, along one ring, the rest.
constexpr float c_coreHandleOutward = 5.0f;
constexpr float c_coreHandleAlong = 3.0f;
constexpr float c_coreHandleShort = 1.5f;
// How far the outward and inward curves' middles lean along the run, per segment run.
constexpr float c_coreMiddleLean = 0.2f;

mlVector3D CoreFlat(const mlVector3D& v)
{
    return mlVector3D(v.x, v.y, 0.0f);
}

// The actor's forward vector of the length.
mlVector3D CoreForward(ovActorBase& actor, float length)
{
    return actor.GetOrientation().TransformVector(mlVector3D(length, 0.0f, 0.0f));
}

mlVector3D CoreTurnedAboutZ(const mlVector3D& v, float angle)
{
    return mlQuaternion(mlAxis_Z, angle).TransformVector(v);
}

float CoreAngleFromActor(ovActorBase& actor, const mlVector3D& world)
{
    const spSceneNode* node = actor.GetNode();
    return node != nullptr ? ovScriptRoutines::AngleToWorldPosition(*node, world) : 0.0f;
}

// The second point for a curve whose middle lies at the angle a: straight ahead inside the first band,
// else turned towards the middle. True when the actor must turn first.
bool CoreTurnHandle(float a, float straightBand, float wideBand, float overTurn, const mlVector3D& p0,
                const mlVector3D& forward, mlVector3D& p1)
{
    // The result and the handle change at different angles. With the lower deck's 60 and 150
    // degree bands, 75 degrees already asks for a turn but keeps the point straight ahead, while
    // 100 degrees sets it a full 90 degrees to that side.
    const float size = std::fabs(a);
    p1 = p0 + forward;
    if (size < straightBand)
        return false;
    if (size < c_coreHalfPi)
        return true;
    if (size < wideBand)
        p1 = p0 + CoreTurnedAboutZ(forward, a > 0.0f ? c_coreHalfPi : -c_coreHalfPi);
    else
        p1 = p0 + CoreTurnedAboutZ(forward, a - overTurn);
    return true;
}

} // namespace

const mlVector3D ovReactorCore::MidPoint(0.0f, -8.0f, 0.0f);
// Only its direction from MidPoint counts, as RingPoint and PlayerSegmentReal both normalise the
// difference; that direction is segment 0.
const mlVector3D ovReactorCore::StartRay(-13.0f, 4.89f, 0.0f);

// Fractions are allowed and give places between segments: 2.5 turns the ray by 112.5 degrees. The
// height replaces z outright.
mlVector3D ovReactorCore::RingPoint(float segment, float radius, float height)
{
    mlVector3D ray = CoreFlat(StartRay - MidPoint);
    ray.Normalise();
    mlVector3D point = MidPoint + CoreTurnedAboutZ(ray, segment * c_coreSegmentRadians) * radius;
    point.z = height;
    return point;
}

float ovReactorCore::PlayerSegmentReal()
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return 0.0f;
    mlVector3D d = CoreFlat(const_cast<ovCreatureBase*>(player)->GetPosition() - MidPoint);
    if (d.MagnitudeSquared() == 0.0f)
        return 0.0f;
    d.Normalise();
    mlVector3D s = CoreFlat(StartRay - MidPoint);
    s.Normalise();
    // The rotation between opposite directions has no axis and would read as no turn at all.
    const mlVector3D across = mlVectorCross(s, d);
    if (across.MagnitudeSquared() < 1e-7f && s * d < 0.0f)
        return c_coreSegmentCount / 2.0f;
    float angle = ovScriptRoutines::ExtractSafeAxisZ(mlQuaternionFromVectorRotation(s, d));
    // Brings the angle into one full turn from 0: -90 degrees becomes 270, and 270 / 45 is segment
    // 6.
    if (angle < 0.0f)
        angle += c_coreTwoPi;
    return angle * 180.0f / c_corePi / 45.0f;
}

// Rounds to the nearest segment, so 3.6 gives 4 and 7.6 gives 8, not 0; a caller that needs a ring
// index takes it modulo c_segmentCount. The -1 tells no player apart from a player on segment 0.
int32_t ovReactorCore::PlayerSegment()
{
    if (ovScriptRoutines::GetPlayerAsCreatureBase() == nullptr)
        return -1;
    return static_cast<int32_t>(PlayerSegmentReal() + 0.5f);
}

// Leaves out the start, includes the goal and counts straight through the numbers. From 1 to 4 on
// ring 0, with the player on 3 within the outer ring distance, it queues 2 on ring 0, then 3 and 4
// on ring 1.
void ovReactorCore::InitialiseQueueUpper(const ovCorePositionData& from, const ovCorePositionData& to,
                                         ovCorePositionQueue& queue)
{
    queue.clear();
    if (from.m_segment == to.m_segment)
        return;
    const int32_t player = PlayerSegment();
    int32_t ring = from.m_ring;
    const int32_t step = to.m_segment > from.m_segment ? 1 : -1;
    // Has no end condition of its own and relies on the return for equal segments above: the step
    // leads away from the start, so an equal goal would not be met.
    for (int32_t s = from.m_segment + step;; s += step)
    {
        if (s == player)
        {
            // Needs no null check: without a player the segment is -1, which no s between two ring
            // segments equals.
            ovCreatureBase* creature = ovScriptRoutines::GetPlayerAsCreatureBase();
            const float distance = ovScriptRoutines::DistPointsSquared2D(creature->GetPosition(), MidPoint);
            ring = distance <= c_outerRingDistanceSquared ? 1 : 0;
        }
        queue.push_back({s, ring});
        if (s == to.m_segment)
            break;
    }
}

void ovReactorCore::InitialiseQueueLower(const ovCorePositionData& from, const ovCorePositionData& to,
                                         ovCorePositionQueue& queue)
{
    queue.clear();
    const int32_t a = from.m_segment;
    const int32_t b = to.m_segment;
    if (a == b)
        return;
    // Takes the shorter way round: 4 apart is the same either way and goes directly, 5 apart is
    // only 3 across the seam. ovCreatureZivuvodTall::PathPasses uses the same limit, so the two
    // must change together.
    if (std::abs(a - b) < 5)
    {
        const int32_t step = b > a ? 1 : -1;
        for (int32_t s = a + step;; s += step)
        {
            queue.push_back({s, 0});
            if (s == b)
                break;
        }
        return;
    }
    if (b > a)
    {
        for (int32_t s = a - 1; s >= 0; --s)
            queue.push_back({s, 0});
        for (int32_t s = c_segmentCount - 1; s >= b; --s)
            queue.push_back({s, 0});
    }
    else
    {
        for (int32_t s = a + 1; s < c_segmentCount; ++s)
            queue.push_back({s, 0});
        for (int32_t s = 0; s <= b; ++s)
            queue.push_back({s, 0});
    }
}

bool ovReactorCore::CreateCurveUpper(ovActorBase& actor, ovBezierCurve& curve, const ovCorePositionData& from,
                                     const ovCorePositionData& to)
{
    const float run = static_cast<float>(to.m_segment - from.m_segment);
    float m1 = static_cast<float>(from.m_segment + to.m_segment) / 2.0f;
    float m2 = m1;
    float handle = c_coreHandleAlong;
    if (from.m_ring == 1 && to.m_ring == 1)
    {
        handle = c_coreHandleShort;
    }
    else if (from.m_ring == 0 && to.m_ring == 1)
    {
        handle = c_coreHandleOutward;
        // From segment 2 to 3 the first middle moves back from 2.5 to 2.3 and the second stays; on
        // the way from ring 1 to ring 0 the second moves on to 2.7 instead.
        m1 -= c_coreMiddleLean * run;
    }
    else if (from.m_ring == 1 && to.m_ring == 0)
    {
        handle = c_coreHandleShort;
        m2 += c_coreMiddleLean * run;
    }
    const float height = DeckHeight[Deck_Upper];
    const mlVector3D forward = CoreForward(actor, handle);
    // The body's real place, not the ring point of from, so a curve made during a run joins on
    // without a jump.
    const mlVector3D p0 = actor.GetPosition();
    const mlVector3D p2 = RingPoint(m2, Tangent2RadiusUpper[from.m_ring][to.m_ring], height);
    const mlVector3D p3 = RingPoint(static_cast<float>(to.m_segment), DestRadiusUpper[to.m_ring], height);
    const mlVector3D middle =
        from.m_ring == to.m_ring ? p2 : RingPoint(m1, Tangent1RadiusUpper[from.m_ring][to.m_ring], height);
    const float a = CoreAngleFromActor(actor, middle);
    mlVector3D p1;
    const bool turn = CoreTurnHandle(a, c_coreQuarterPi, c_coreThreeQuarterPi, c_coreQuarterPi, p0, forward, p1);
    // Between a quarter and half a turn the curve runs through the middle at once.
    if (turn && std::fabs(a) < c_coreHalfPi)
        p1 = middle;
    curve.Initialise(p0, p1, p2, p3);
    return turn;
}

bool ovReactorCore::CreateCurveLower(ovActorBase& actor, ovBezierCurve& curve, const ovCorePositionData& from,
                                     const ovCorePositionData& to)
{
    const float height = DeckHeight[Deck_Lower];
    const mlVector3D forward = CoreForward(actor, c_coreHandleShort);
    const mlVector3D p0 = actor.GetPosition();
    float middle = static_cast<float>(from.m_segment + to.m_segment) / 2.0f;
    // Averaging 7 and 0 would give 3.5, on the far side of the core; the middle of the seam is
    // 7.5.
    if (std::abs(from.m_segment - to.m_segment) == c_segmentCount - 1)
        middle = c_segmentCount - 0.5f;
    const mlVector3D p2 = RingPoint(middle, PlatformRadius2[0], height);
    const mlVector3D p3 = RingPoint(static_cast<float>(to.m_segment), PlatformRadius[0], height);
    const float a = CoreAngleFromActor(actor, p2);
    mlVector3D p1;
    const bool turn = CoreTurnHandle(a, c_coreThirdPi, c_coreFiveSixthsPi, c_coreThirdPi, p0, forward, p1);
    curve.Initialise(p0, p1, p2, p3);
    return turn;
}
