/*
 * Implements the bounding sphere shared by the kinds of model: moving it, testing a point or a
 * segment against it, and storing it. The feature queries answer with zero counts and zero
 * placeholders, so a kind without points, planes or edges can leave them as they are. Serialise
 * frames the block and checks the version, then passes the values to the virtual SerialiseData,
 * which a derived kind can extend.
 */
#include "physics/PL_CollisionModel.h"

#include "files/HR_Serialiser.h"
#include "support/ML_Transform.h"

namespace
{

// GetPlane returns a reference, so even the empty answer needs an object that outlives the call.
const plCollisionPlane dummyPlane = {0.0f, mlVector3DZero};

} // namespace

// Solves a·t² + b·t + c = 0 and writes t1 and t2 only when it returns true. For a unit sphere at
// the origin and a way from x = -3 to x = 1, a = 16, b = -24 and c = 8; the discriminant is 64,
// low is 16 and high is 32, so t1 = 0.5 and t2 = 1.
bool plSphereSweepParameters(float a, float b, float c, float& t1, float& t2)
{
    if (a <= 0.0f)
    {
        // No movement along the way: touching at the start or never.
        if (c > 0.0f)
        {
            return false;
        }
        t1 = 0.0f;
        t2 = 0.0f;
        return true;
    }
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f)
    {
        return false;
    }
    const float q = mlSqrt(discriminant);
    const float low = -b - q;
    const float high = -b + q;
    // The range is decided before dividing, so a very short way keeps exact parameters.
    if (high < 0.0f || low > 2.0f * a)
    {
        return false;
    }
    t1 = mlInternal::DivideSaturated(low, 2.0f * a);
    t2 = mlInternal::DivideSaturated(high, 2.0f * a);
    return true;
}

plCollisionModel::plCollisionModel() : m_center(mlVector3DZero), m_radius(0.0f) {}

plCollisionModel::plCollisionModel(const mlVector3D& center, float radius)
    : m_center(center), m_radius(radius)
{
}

plCollisionModel::~plCollisionModel() = default;

void plCollisionModel::SetRadius(float radius)
{
    m_radius = radius;
}

void plCollisionModel::SetCenter(const mlVector3D& center)
{
    m_center = center;
}

void plCollisionModel::TransformCoordinates(const mlTransform& transform)
{
    m_center = transform.TransformPoint(m_center);
}

bool plCollisionModel::GetLineIntersection(plLineIntersectionResult& result, const mlVector3D& start,
                                           const mlVector3D& end) const
{
    const mlVector3D m = start - m_center;
    const mlVector3D d = end - start;
    const float a = d * d;
    const float b = 2.0f * (d * m);
    // Negative when the start lies inside the sphere; the two roots then have opposite signs,
    // which is how the entry parameter comes out below 0.
    const float c = m * m - m_radius * m_radius;
    float t1;
    float t2;
    if (!plSphereSweepParameters(a, b, c, t1, t2))
    {
        return false;
    }
    result.m_entryFeature = -1;
    result.m_exitFeature = -1;
    result.m_entryParameter = t1;
    result.m_exitParameter = t2;
    return true;
}

bool plCollisionModel::IsPointInModel(const mlVector3D& point) const
{
    const mlVector3D d = point - m_center;
    // Comparing squares saves the root. The slack is relative, so a model of radius 0 still
    // accepts no point but its centre.
    return d * d <= 1.001f * m_radius * m_radius;
}

void plCollisionModel::TransformFrom(const mlMatrix3x4& matrix, const plCollisionModel& source)
{
    // The radius is copied without scaling, so the sphere fits the placed shape only under a
    // matrix that does not enlarge it.
    m_radius = source.m_radius;
    m_center = matrix.TransformPoint(source.m_center);
}

void plCollisionModel::Translate(const mlVector3D& offset)
{
    m_center += offset;
}

int plCollisionModel::GetPointCount() const
{
    return 0;
}

const mlVector3D& plCollisionModel::GetPoint(int) const
{
    return mlVector3DZero;
}

int plCollisionModel::GetPlaneCount() const
{
    return 0;
}

const plCollisionPlane& plCollisionModel::GetPlane(int) const
{
    return dummyPlane;
}

int plCollisionModel::GetEdgeCount() const
{
    return 0;
}

const mlVector3D& plCollisionModel::GetEdgeNormal(int) const
{
    return mlVector3DZero;
}

int plCollisionModel::GetEdgePointIndexA(int) const
{
    return 0;
}

int plCollisionModel::GetEdgePointIndexB(int) const
{
    return 0;
}

int plCollisionModel::GetCodeVersion() const
{
    return c_codeVersion;
}

// "CollModel" block: int32 version (1); float centre x, y, z; float radius; float rebound and friction
// placeholders (read and dropped: they belong to materials); a box adds its three half extents.
void plCollisionModel::Serialise(hrSerialiser& serialiser)
{
    serialiser.BeginBlock("CollModel");
    int version = GetCodeVersion();
    serialiser.TextFormatting("Version\t");
    serialiser.Serialise(version);
    serialiser.TextNewLine();
    // Writing leaves the version as it was set above, so the other branch is taken only when a
    // block of a different version is read.
    if (version == GetCodeVersion())
    {
        SerialiseData(serialiser);
    }
    else
    {
        serialiser.SeekBlockEnd();
    }
    serialiser.EndBlock(hrSerialiser::c_defaultComment);
}

void plCollisionModel::SerialiseData(hrSerialiser& serialiser)
{
    serialiser.TextFormatting("center: (");
    serialiser.Serialise(m_center.x);
    serialiser.Serialise(m_center.y);
    serialiser.Serialise(m_center.z);
    serialiser.TextFormatting(")");
    serialiser.TextNewLine();
    serialiser.TextFormatting("Radius: ");
    serialiser.Serialise(m_radius);
    serialiser.TextNewLine();
    float placeholder = 0.0f;
    serialiser.TextFormatting("Rebound: ");
    serialiser.Serialise(placeholder);
    serialiser.TextNewLine();
    // Reading has put the stored rebound into the variable; the reset keeps the two placeholders
    // independent.
    placeholder = 0.0f;
    serialiser.TextFormatting("Friction: ");
    serialiser.Serialise(placeholder);
    serialiser.TextNewLine();
}
