#include "physics/PL_CollisionTestCase.h"

#include "physics/PL_CollisionModelPath.h"
#include "support/KSW_Fatal.h"

namespace
{

using TC = plCollisionTestCase;
constexpr TC::Routine SS1 = &TC::GetFirstCollisionSphereSphere;
constexpr TC::Routine NO1 = &TC::GetFirstCollisionUnsupported;
constexpr TC::Routine SS2 = &TC::GetIntersectionSphereSphere;
constexpr TC::Routine SP2 = &TC::GetIntersectionSpherePolytope;
constexpr TC::Routine PS2 = &TC::GetIntersectionPolytopeSphere;
constexpr TC::Routine NO2 = &TC::GetIntersectionUnsupported;

} // namespace

// Rows: kind of A (sphere, polytope, box, cylinder, spare); columns: kind of B. Kinds 3 and 4 fall back
// to the bounding spheres.
plCollisionTestCase::Routine plCollisionTestCase::s_aCollisionFunctions[c_kindCount * c_kindCount] = {
    SS1, NO1, NO1, SS1, SS1, //
    NO1, NO1, NO1, SS1, SS1, //
    NO1, NO1, NO1, SS1, SS1, //
    SS1, SS1, SS1, SS1, SS1, //
    SS1, SS1, SS1, SS1, SS1, //
};

plCollisionTestCase::Routine plCollisionTestCase::s_aIntersectionFunctions[c_kindCount * c_kindCount] = {
    SS2, SP2, NO2, SS2, SS2, //
    PS2, NO2, NO2, SS2, SS2, //
    NO2, NO2, NO2, SS2, SS2, //
    SS2, SS2, SS2, SS2, SS2, //
    SS2, SS2, SS2, SS2, SS2, //
};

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

void plCollisionTestResult::Flip()
{
    m_contactNormal = -m_contactNormal;
    m_separationDirection = -m_separationDirection;
}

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

void plCollisionTestCase::Setup(plCollisionModelPath& a, plCollisionModelPath& b)
{
    m_pathA = &a;
    m_pathB = &b;
}

int plCollisionTestCase::CollisionEarlyOut(int&)
{
    if (Kind(m_pathA) == plCollisionModel::plCollisionModelType_Box &&
        Kind(m_pathB) == plCollisionModel::plCollisionModelType_Box)
    {
        GetFirstCollisionUnsupported();
    }
    return CollisionEarlyOutSphereSphere();
}

bool plCollisionTestCase::GetFirstCollision()
{
    m_result.m_depth = 0.0f;
    m_result.m_time = 2.0f;
    (this->*s_aCollisionFunctions[c_kindCount * Kind(m_pathA) + Kind(m_pathB)])();
    return m_result.m_time < 1.01f;
}

int plCollisionTestCase::IntersectionEarlyOut()
{
    if (Kind(m_pathA) == plCollisionModel::plCollisionModelType_Box &&
        Kind(m_pathB) == plCollisionModel::plCollisionModelType_Box)
    {
        GetIntersectionUnsupported();
    }
    return CollisionEarlyOutSphereSphere();
}

bool plCollisionTestCase::GetIntersection(const mlVector3D& direction)
{
    m_intersectionDirection = direction;
    m_result.m_depth = 0.0f;
    m_result.m_time = 2.0f;
    (this->*s_aIntersectionFunctions[c_kindCount * Kind(m_pathA) + Kind(m_pathB)])();
    return m_result.m_depth > 0.0f;
}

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
        return 1;
    }
    m_entryTime = t1;
    return 0;
}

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
        normal = mlVectorZ;
    }
    normal.Normalise();
    const mlVector3D closing = (b1.GetCenter() - a1.GetCenter()) - (b0.GetCenter() - a0.GetCenter());
    const float depth = closing.Magnitude() * (1.0f - te);
    m_result.SetCollisionResults((a + b) * 0.5f, normal, depth, te);
}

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

void plCollisionTestCase::GetIntersectionSpherePolytope() {}

void plCollisionTestCase::GetIntersectionPolytopeSphere() {}

void plCollisionTestCase::GetFirstCollisionUnsupported()
{
    KSW_FATAL("plCollisionTestCase::GetFirstCollision() -- no test for model kinds %d and %d", Kind(m_pathA),
              Kind(m_pathB));
}

void plCollisionTestCase::GetIntersectionUnsupported()
{
    KSW_FATAL("plCollisionTestCase::GetIntersection() -- no test for model kinds %d and %d", Kind(m_pathA),
              Kind(m_pathB));
}
