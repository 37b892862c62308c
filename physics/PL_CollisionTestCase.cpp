/*
 * Takes two moving models from an early-out test through first contact and push-out to one shared
 * result. Setup binds the pair; CollisionEarlyOut must then run before GetFirstCollision, because
 * it leaves behind the sphere entry time or the box caches that table routines read.
 * IntersectionEarlyOut and GetIntersection follow for the end-of-step models. The table routines
 * take no arguments: they read the bound paths and work on m_result, which GetFirstCollision and
 * GetIntersection reset first. Routines written for one order of the pair serve the other order
 * through RunExchanged.
 */
#include "physics/PL_CollisionTestCase.h"

#include "physics/PL_CollisionModelPath.h"

#include <algorithm>
#include <cmath>

namespace
{

using TC = plCollisionTestCase;
constexpr TC::Routine SS1 = &TC::GetFirstCollisionSphereSphere;
constexpr TC::Routine SP1 = &TC::GetFirstCollisionSpherePolytope;
constexpr TC::Routine PS1 = &TC::GetFirstCollisionPolytopeSphere;
constexpr TC::Routine PP1 = &TC::GetFirstCollisionPolytopePolytope;
constexpr TC::Routine BB1 = &TC::GetFirstCollisionBoxBox;
constexpr TC::Routine SS2 = &TC::GetIntersectionSphereSphere;
constexpr TC::Routine SP2 = &TC::GetIntersectionSpherePolytope;
constexpr TC::Routine PS2 = &TC::GetIntersectionPolytopeSphere;
constexpr TC::Routine PP2 = &TC::GetIntersectionPolytopePolytope;
constexpr TC::Routine SB2 = &TC::GetIntersectionSphereBox;
constexpr TC::Routine BS2 = &TC::GetIntersectionBoxSphere;
constexpr TC::Routine BB2 = &TC::GetIntersectionBoxBox;

// The first-collision routines hold the plane distances of this many planes.
constexpr int c_maxPlanes = 100;
// A plane distance that changes by less than this over the step counts as parallel motion, which
// keeps the division in FirstPlaneCrossing away from zero.
constexpr float c_minCrossing = 1e-5f;
constexpr float c_noPush = 100000.0f;
// Added beyond the plane so that a pushed point no longer tests as inside on the next pass.
constexpr float c_pushSlack = 0.01f;
// Edge pairs overlapping by less than this are left alone, so a pair that was just pushed apart is
// not picked again.
constexpr float c_minEdgeSeparation = 0.001f;

} // namespace

// Rows: kind of A (sphere, polytope, box, cylinder, spare); columns: kind of B. Kinds 3 and 4 fall back
// to the bounding spheres; the polytope routines read only points, planes and edges, so they serve
// boxes as well.
plCollisionTestCase::Routine plCollisionTestCase::s_aCollisionFunctions[c_kindCount * c_kindCount] = {
    SS1, SP1, SP1, SS1, SS1, //
    PS1, PP1, PP1, SS1, SS1, //
    PS1, PP1, BB1, SS1, SS1, //
    SS1, SS1, SS1, SS1, SS1, //
    SS1, SS1, SS1, SS1, SS1, //
};

// The row is A and the column is B: a box against a sphere is 5 × 2 + 0 = 10, which is BS2. Unlike
// the first-collision table, a sphere and a box have their own routines here, because SP2 and PS2
// find nothing.
plCollisionTestCase::Routine plCollisionTestCase::s_aIntersectionFunctions[c_kindCount * c_kindCount] = {
    SS2, SP2, SB2, SS2, SS2, //
    PS2, PP2, PP2, SS2, SS2, //
    BS2, PP2, BB2, SS2, SS2, //
    SS2, SS2, SS2, SS2, SS2, //
    SS2, SS2, SS2, SS2, SS2, //
};

// Overwrites whatever was there; comparing with the earlier time or depth is up to the caller.
void plCollisionTestResult::SetCollisionResults(const mlVector3D& point, const mlVector3D& normal,
                                                float depth, float time)
{
    m_contactPosition = point;
    m_contactNormal = normal;
    m_separationDirection = normal;
    m_depth = depth;
    m_time = time;
}

void plCollisionTestResult::SetCollisionResults(const mlVector3D& point, const mlVector3D& normal,
                                                const mlVector3D& separationDirection, float depth,
                                                float time)
{
    m_contactPosition = point;
    m_contactNormal = normal;
    m_separationDirection = separationDirection;
    m_depth = depth;
    m_time = time;
}

// Position, depth and time do not depend on which model is called A, so they stay.
void plCollisionTestResult::Flip()
{
    m_contactNormal = -m_contactNormal;
    m_separationDirection = -m_separationDirection;
}

// The cache pointers refer to this object's own array and may be permuted, but they always name
// its four entries. Time 2 lies outside the step and means no contact.
plCollisionTestCase::plCollisionTestCase()
    : m_pathA(nullptr), m_pathB(nullptr), m_c0(&m_caches[0]), m_c1(&m_caches[1]), m_c2(&m_caches[2]),
      m_c3(&m_caches[3]), m_result{mlVector3DZero, mlVector3DZero, mlVector3DZero, 0.0f, 2.0f},
      m_entryTime(0.0f), m_intersectionDirection(mlVector3DZero)
{
}

int plCollisionTestCase::Kind(const plCollisionModelPath* path)
{
    return path->GetSourceModel()->GetType();
}

// Keeps the addresses only, so both paths must outlive the questions. The result, entry time and
// caches still belong to the previous pair until the early out runs.
void plCollisionTestCase::Setup(plCollisionModelPath& a, plCollisionModelPath& b)
{
    m_pathA = &a;
    m_pathB = &b;
}

// Two boxes get the outcode test, which also fills the caches; every other pairing is judged by
// its bounding spheres and leaves the hint untouched.
int plCollisionTestCase::CollisionEarlyOut(int& hint)
{
    if (Kind(m_pathA) == plCollisionModel::plCollisionModelType_Box &&
        Kind(m_pathB) == plCollisionModel::plCollisionModelType_Box)
    {
        return CollisionEarlyOutBoxBox(hint);
    }
    return CollisionEarlyOutSphereSphere();
}

bool plCollisionTestCase::GetFirstCollision()
{
    m_result.m_depth = 0.0f;
    m_result.m_time = 2.0f;
    (this->*s_aCollisionFunctions[c_kindCount * Kind(m_pathA) + Kind(m_pathB)])();
    // A contact up to a hundredth past the end of the step still counts, while the starting value
    // 2 does not.
    return m_result.m_time < 1.01f;
}

int plCollisionTestCase::IntersectionEarlyOut()
{
    if (Kind(m_pathA) == plCollisionModel::plCollisionModelType_Box &&
        Kind(m_pathB) == plCollisionModel::plCollisionModelType_Box)
    {
        return IntersectionEarlyOutBoxBox();
    }
    // Sweeps the spheres again with the models as they are now. Spheres that do not meet during
    // the sweep do not overlap at its end either. The entry time is overwritten.
    return CollisionEarlyOutSphereSphere();
}

bool plCollisionTestCase::GetIntersection(const mlVector3D& direction)
{
    m_intersectionDirection = direction;
    // With depth 0 the polytope routines start from a zero push, whatever separation direction an
    // earlier question left behind.
    m_result.m_depth = 0.0f;
    m_result.m_time = 2.0f;
    (this->*s_aIntersectionFunctions[c_kindCount * Kind(m_pathA) + Kind(m_pathB)])();
    return m_result.m_depth > 0.0f;
}

// Holds A still and moves B by the relative motion v, so the centres are reach apart where a·t² +
// b·t + c = 0. With radii 1 and 1, d0 = (4, 0, 0) and v = (-4, 0, 0), this is 16t² - 32t + 12 = 0
// with roots 0.5 and 1.5: the spheres first touch at 0.5. The radii come from the start models.
int plCollisionTestCase::CollisionEarlyOutSphereSphere()
{
    const plCollisionModel& a0 = *m_pathA->GetModelT0();
    const plCollisionModel& a1 = *m_pathA->GetModelT1();
    const plCollisionModel& b0 = *m_pathB->GetModelT0();
    const plCollisionModel& b1 = *m_pathB->GetModelT1();
    const float reach = a0.GetRadius() + b0.GetRadius();
    const mlVector3D d0 = b0.GetCenter() - a0.GetCenter();
    const mlVector3D v = (b1.GetCenter() - a1.GetCenter()) - d0;
    const float a = v * v;
    const float b = 2.0f * (v * d0);
    const float c = d0 * d0 - reach * reach;
    float t1;
    float t2;
    if (!plSphereSweepParameters(a, b, c, t1, t2))
    {
        // The entry time keeps its old value here, so GetFirstCollision must not follow an answer
        // of 1.
        return 1;
    }
    m_entryTime = t1;
    return 0;
}

// Uses the entry time from the early out instead of solving again. A negative time means the
// contact began before the step, and nothing is reported.
void plCollisionTestCase::GetFirstCollisionSphereSphere()
{
    const float te = m_entryTime;
    if (te < 0.0f || te > m_result.m_time)
    {
        return;
    }
    const plCollisionModel& a0 = *m_pathA->GetModelT0();
    const plCollisionModel& a1 = *m_pathA->GetModelT1();
    const plCollisionModel& b0 = *m_pathB->GetModelT0();
    const plCollisionModel& b1 = *m_pathB->GetModelT1();
    const mlVector3D a = a0.GetCenter() + (a1.GetCenter() - a0.GetCenter()) * te;
    const mlVector3D b = b0.GetCenter() + (b1.GetCenter() - b0.GetCenter()) * te;
    mlVector3D normal = a - b;
    if (normal.MagnitudeSquared() == 0.0f)
    {
        // Coincident centres give no direction, and a zero vector cannot be normalised.
        normal = mlVectorZ;
    }
    normal.Normalise();
    const mlVector3D closing = (b1.GetCenter() - a1.GetCenter()) - (b0.GetCenter() - a0.GetCenter());
    // The depth is the relative motion left after the contact: a relative path of 4 with contact
    // at 0.5 gives 2.
    const float depth = closing.Magnitude() * (1.0f - te);
    m_result.SetCollisionResults((a + b) * 0.5f, normal, depth, te);
}

// Pushes along the line of centres and ignores the requested direction. Radii of 1 and 1 with
// centres 1.5 apart give depth 0.5; spheres that just touch give 0, which GetIntersection reports
// as no overlap.
void plCollisionTestCase::GetIntersectionSphereSphere()
{
    const plCollisionModel& a1 = *m_pathA->GetModelT1();
    const plCollisionModel& b1 = *m_pathB->GetModelT1();
    const mlVector3D d = a1.GetCenter() - b1.GetCenter();
    const float reach = a1.GetRadius() + b1.GetRadius();
    const float distanceSquared = d * d;
    if (distanceSquared > reach * reach)
    {
        return;
    }
    const float distance = mlSqrt(distanceSquared);
    const mlVector3D normal = distance < 0.001f ? mlVectorZ : d * (1.0f / distance);
    m_result.SetCollisionResults((a1.GetCenter() + b1.GetCenter()) * 0.5f, normal, reach - distance, 0.0f);
}

// Its own inverse, provided the second call gets the same flag. Intersection routines read only
// the end-of-step caches c1 and c3, so c0 and c2 can stay in place for them.
void plCollisionTestCase::ExchangeRoles(bool firstCollision)
{
    plCollisionModelPath* path = m_pathA;
    m_pathA = m_pathB;
    m_pathB = path;
    plCollisionBoxCache* cache = m_c1;
    m_c1 = m_c3;
    m_c3 = cache;
    if (firstCollision)
    {
        cache = m_c0;
        m_c0 = m_c2;
        m_c2 = cache;
    }
}

void plCollisionTestCase::RunExchanged(Routine routine, bool firstCollision)
{
    // The polytope push-out starts from the separation direction times the depth, so an earlier
    // finding must be turned to the exchanged roles before the run. If the routine finds nothing,
    // the two flips cancel.
    m_result.Flip();
    ExchangeRoles(firstCollision);
    if (!firstCollision)
    {
        // Pushing A one way is the same as pushing B the opposite way.
        m_intersectionDirection = -m_intersectionDirection;
    }
    (this->*routine)();
    if (!firstCollision)
    {
        m_intersectionDirection = -m_intersectionDirection;
    }
    ExchangeRoles(firstCollision);
    m_result.Flip();
}

// Positive distances are outside, and a radius moves the planes outwards by that much. Planes of
// the start and end models are paired by index, so a turning B is covered too. After false the
// arrays are only partly filled and must not be read.
bool plCollisionTestCase::PlaneDistances(const mlVector3D& p0, const mlVector3D& p1, float radius0,
                                         float radius1, float* d0, float* d1, int planeCount) const
{
    const plCollisionModel& b0 = *m_pathB->GetModelT0();
    const plCollisionModel& b1 = *m_pathB->GetModelT1();
    for (int i = 0; i < planeCount; ++i)
    {
        const plCollisionPlane& plane0 = b0.GetPlane(i);
        const plCollisionPlane& plane1 = b1.GetPlane(i);
        d0[i] = p0 * plane0.m_normal - plane0.m_distance - radius0;
        d1[i] = p1 * plane1.m_normal - plane1.m_distance - radius1;
        if (d0[i] > 0.0f && d1[i] > 0.0f)
        {
            return false;
        }
    }
    return true;
}

// Treats the distances as changing linearly over the step. Going from d0 = 3 to d1 = -1 crosses at
// t = 3 / 4 = 0.75 with depth 1, the distance behind the end-of-step plane.
void plCollisionTestCase::FirstPlaneCrossing(const mlVector3D& p0, const mlVector3D& p1, const float* d0,
                                             const float* d1, int planeCount)
{
    const plCollisionModel& b1 = *m_pathB->GetModelT1();
    for (int i = 0; i < planeCount; ++i)
    {
        // A point that ends outside this plane has not entered through it. It may still have
        // entered through another plane and passed on, which that plane's own turn finds.
        if (d1[i] > 0.0f || std::fabs(d0[i] - d1[i]) < c_minCrossing)
        {
            continue;
        }
        const float t = d0[i] / (d0[i] - d1[i]);
        // The crossing counts only where every other plane holds the point inside.
        bool valid = true;
        for (int j = 0; j < planeCount && valid; ++j)
        {
            valid = j == i || d0[j] + t * (d1[j] - d0[j]) <= 0.0f;
        }
        // A point touching at the start gets a contact at a time before it.
        if (valid && t < 1.0f && t < m_result.m_time && t > -1.0f)
        {
            m_result.SetCollisionResults(mlInterpolate(t, p0, p1), b1.GetPlane(i).m_normal, -d1[i], t);
        }
    }
}

// The sphere becomes a point moving against planes shifted outwards by its radius, so the reported
// contact position is the sphere's centre at that time, not a point on its surface.
void plCollisionTestCase::GetFirstCollisionSpherePolytope()
{
    const plCollisionModel& a0 = *m_pathA->GetModelT0();
    const plCollisionModel& a1 = *m_pathA->GetModelT1();
    const int planeCount = std::min(m_pathB->GetModelT0()->GetPlaneCount(), c_maxPlanes);
    float d0[c_maxPlanes];
    float d1[c_maxPlanes];
    if (PlaneDistances(a0.GetCenter(), a1.GetCenter(), a0.GetRadius(), a1.GetRadius(), d0, d1, planeCount))
    {
        FirstPlaneCrossing(a0.GetCenter(), a1.GetCenter(), d0, d1, planeCount);
    }
}

void plCollisionTestCase::GetFirstCollisionPolytopeSphere()
{
    RunExchanged(&plCollisionTestCase::GetFirstCollisionSpherePolytope, true);
}

// Each point is treated as a sphere of radius 0 and paired with the point of the same index in the
// end model. The shared result time makes the earliest contact over all points win.
void plCollisionTestCase::GetFirstCollisionPointPlane()
{
    const plCollisionModel& a0 = *m_pathA->GetModelT0();
    const plCollisionModel& a1 = *m_pathA->GetModelT1();
    const int planeCount = std::min(m_pathB->GetModelT0()->GetPlaneCount(), c_maxPlanes);
    float d0[c_maxPlanes];
    float d1[c_maxPlanes];
    const int pointCount = a0.GetPointCount();
    for (int k = 0; k < pointCount; ++k)
    {
        const mlVector3D& p0 = a0.GetPoint(k);
        const mlVector3D& p1 = a1.GetPoint(k);
        if (PlaneDistances(p0, p1, 0.0f, 0.0f, d0, d1, planeCount))
        {
            FirstPlaneCrossing(p0, p1, d0, d1, planeCount);
        }
    }
}

// The second run tests the points of B against the planes of A and can only replace the first
// contact with an earlier one.
void plCollisionTestCase::GetFirstCollisionPolytopePolytope()
{
    GetFirstCollisionPointPlane();
    RunExchanged(&plCollisionTestCase::GetFirstCollisionPointPlane, true);
}

// Gathers one push that takes the points of A1 out of B1, starting from the push already in the
// result. Later points in a pass see the push grown by earlier ones, so more passes are made until
// a whole pass moves nothing.
void plCollisionTestCase::GetIntersectionPointPlane()
{
    const plCollisionModel& a1 = *m_pathA->GetModelT1();
    const plCollisionModel& b1 = *m_pathB->GetModelT1();
    const mlVector3D& direction = m_intersectionDirection;
    mlVector3D push = m_result.m_separationDirection * m_result.m_depth;
    const int pointCount = a1.GetPointCount();
    const int planeCount = b1.GetPlaneCount();
    int pushedPoint = -1;
    // A pass that pushes nothing would repeat itself: it ends the work like a pass that found no point
    // inside.
    for (int pass = 0; pass < c_maxPushPasses; ++pass)
    {
        bool pushed = false;
        for (int k = 0; k < pointCount; ++k)
        {
            const mlVector3D q = a1.GetPoint(k) + push;
            if (!b1.IsPointInModel(q))
            {
                continue;
            }
            float best = c_noPush;
            int bestPlane = -1;
            for (int j = 0; j < planeCount; ++j)
            {
                const plCollisionPlane& plane = b1.GetPlane(j);
                const float s = direction * plane.m_normal;
                // A plane facing sideways or against the direction cannot be the way out, and s =
                // 0 would divide by zero.
                if (s <= 0.0f)
                {
                    continue;
                }
                // The distance to the plane measured along the direction: a point 0.4 behind the
                // plane with s = 0.5 has to travel 0.8.
                const float along = (plane.m_distance - q * plane.m_normal) / s;
                if (along < best)
                {
                    best = along;
                    bestPlane = j;
                }
            }
            if (bestPlane >= 0)
            {
                const plCollisionPlane& plane = b1.GetPlane(bestPlane);
                // The direction only chooses the plane; the push itself runs along that plane's
                // normal, the shortest way through it.
                push += plane.m_normal * (c_pushSlack + plane.m_distance - q * plane.m_normal);
                pushedPoint = k;
                pushed = true;
            }
        }
        if (!pushed)
        {
            break;
        }
    }
    const float depth = push.Magnitude();
    // When this run pushed no point the earlier result stays, even though push still holds its
    // depth.
    if (pushedPoint < 0 || depth <= 0.0f)
    {
        return;
    }
    m_result.SetCollisionResults(a1.GetPoint(pushedPoint), push * (1.0f / depth), depth, 0.0f);
}

// Each pass picks the edge pair that needs the shortest way along the direction, adds its
// separation to the push and searches again, until no pair is left.
void plCollisionTestCase::GetIntersectionEdgeEdge()
{
    const plCollisionModel& a1 = *m_pathA->GetModelT1();
    const plCollisionModel& b1 = *m_pathB->GetModelT1();
    const mlVector3D& direction = m_intersectionDirection;
    mlVector3D push = m_result.m_separationDirection * m_result.m_depth;
    const int edgeCountA = a1.GetEdgeCount();
    const int edgeCountB = b1.GetEdgeCount();
    bool moved = false;
    mlVector3D point = mlVector3DZero;
    for (int pass = 0; pass < c_maxPushPasses; ++pass)
    {
        float best = c_noPush;
        float bestSeparation = 0.0f;
        mlVector3D bestNormal = mlVector3DZero;
        for (int e = 0; e < edgeCountA; ++e)
        {
            const mlVector3D a = a1.GetPoint(a1.GetEdgePointIndexA(e)) + push;
            const mlVector3D b = a1.GetPoint(a1.GetEdgePointIndexB(e)) + push;
            plLineIntersectionResult through;
            if (!b1.GetLineIntersection(through, a, b))
            {
                continue;
            }
            for (int f = 0; f < edgeCountB; ++f)
            {
                const mlVector3D& c = b1.GetPoint(b1.GetEdgePointIndexA(f));
                const mlVector3D& d = b1.GetPoint(b1.GetEdgePointIndexB(f));
                plLineIntersectionResult across;
                if (!a1.GetLineIntersection(across, c, d))
                {
                    continue;
                }
                mlVector3D n = mlVectorCross(b - a, d - c);
                // Parallel edges have no common perpendicular to push along.
                if (n.MagnitudeSquared() == 0.0f)
                {
                    continue;
                }
                n.Normalise();
                if (n * b1.GetEdgeNormal(f) > 0.0f)
                {
                    n = -n;
                }
                // The gap between the two edge lines along n; moving A by n times this value makes
                // the lines meet.
                const float separation = (c - a) * n;
                if (separation < c_minEdgeSeparation)
                {
                    continue;
                }
                const float s = direction * n;
                if (s <= 0.0f)
                {
                    continue;
                }
                // Compares travel along the direction, not the gap itself: a gap of 0.2 at s = 0.5
                // needs 0.4 and loses to a gap of 0.3 at s = 1.
                if (separation / s < best)
                {
                    best = separation / s;
                    bestSeparation = separation;
                    bestNormal = n;
                    // The contact point is the middle of the stretch of B's edge between its entry
                    // and exit.
                    const float u = 0.5f * (across.m_entryParameter + across.m_exitParameter);
                    point = mlInterpolate(u, c, d);
                }
            }
        }
        if (bestSeparation <= 0.0f)
        {
            break;
        }
        push += bestNormal * bestSeparation;
        moved = true;
    }
    const float depth = push.Magnitude();
    if (!moved || depth <= 0.0f)
    {
        return;
    }
    m_result.SetCollisionResults(point, push * (1.0f / depth), depth, 0.0f);
}

// The order matters, as each step starts from the push the previous one stored: corners of A, then
// corners of B, then the edges for what the corners left.
void plCollisionTestCase::GetIntersectionPolytopePolytope()
{
    GetIntersectionPointPlane();
    RunExchanged(&plCollisionTestCase::GetIntersectionPointPlane, false);
    GetIntersectionEdgeEdge();
}

// The depth stays at the 0 set by GetIntersection, which then answers false.
void plCollisionTestCase::GetIntersectionSpherePolytope() {}

void plCollisionTestCase::GetIntersectionPolytopeSphere() {}
