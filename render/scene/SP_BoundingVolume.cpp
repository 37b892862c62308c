/*
 * Treats each volume as one centre and one radius, and reads its kind back from the radius
 * whenever a method needs it. The volume-against-volume containment test settles the infinite and
 * zero cases before it compares spheres, and merging relies on it for the same purpose. The two
 * fitting methods build a sphere from points: the slow one starts from the quick box fit and then
 * moves the centre in ever smaller steps, using the same farthest-point helper to judge each
 * position.
 */
#include "render/scene/SP_BoundingVolume.h"

#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <cmath>

// The header's extern declarations give these const objects external linkage; without that include
// they would be local to this file.
const spBoundingVolume spSharedBoundingVolumeInfinite(spBoundingVolumeType_Infinite);
const spBoundingVolume spSharedBoundingVolumeZero(spBoundingVolumeType_Zero);

namespace
{

float RadiusOf(spBoundingVolumeType type)
{
    switch (type)
    {
    case spBoundingVolumeType_Infinite:
        return spBoundingVolume::c_infiniteRadius;
    case spBoundingVolumeType_Zero:
        return -1.0f;
    default:
        return 0.0f;
    }
}

// The largest squared distance from c to the points, given up once it reaches limit.
float FarthestSquared(const mlVector3D& c, int count, const mlVector3D* points, float limit)
{
    // A result at or above limit may come from only some of the points, so it means "not better
    // than limit" and is no true maximum.
    float largest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        float d = (points[i] - c).MagnitudeSquared();
        if (d > largest)
        {
            largest = d;
            if (largest >= limit)
                break;
        }
    }
    return largest;
}

} // namespace

spBoundingVolume::spBoundingVolume(spBoundingVolumeType type) : m_radius(RadiusOf(type)) {}

spBoundingVolumeType spBoundingVolume::GetType() const
{
    if (m_radius == c_infiniteRadius)
        return spBoundingVolumeType_Infinite;
    if (m_radius < 0.0f)
        return spBoundingVolumeType_Zero;
    return spBoundingVolumeType_Sphere;
}

void spBoundingVolume::SetType(spBoundingVolumeType type)
{
    // Choosing the sphere kind sets the radius to 0, so a sphere's earlier radius is lost while
    // its centre stays.
    m_radius = RadiusOf(type);
}

bool spBoundingVolume::Contains(const spBoundingVolume& other) const
{
    spBoundingVolumeType mine = GetType();
    spBoundingVolumeType theirs = other.GetType();
    if (mine == spBoundingVolumeType_Infinite || theirs == spBoundingVolumeType_Zero)
        return true;
    if (mine == spBoundingVolumeType_Zero || theirs == spBoundingVolumeType_Infinite)
        return false;
    // Must come before the squared comparison, which loses the sign of room: radius 1 against
    // radius 5 with centres 3 apart gives room -4, and 9 <= 16 would wrongly pass.
    if (m_radius < other.m_radius)
        return false;
    float dx = m_x - other.m_x;
    float dy = m_y - other.m_y;
    float dz = m_z - other.m_z;
    float room = m_radius - other.m_radius;
    return dx * dx + dy * dy + dz * dz <= room * room;
}

bool spBoundingVolume::Contains(const mlVector3D& point) const
{
    return (point - GetSphereCentre()).MagnitudeSquared() <= m_radius * m_radius;
}

float spBoundingVolume::GetDistanceTo(const mlVector3D& point) const
{
    float squared = (point - GetSphereCentre()).MagnitudeSquared();
    if (squared < m_radius * m_radius)
        return 0.0f;
    return std::sqrt(squared) - m_radius;
}

void spBoundingVolume::Merge(const spBoundingVolume& other)
{
    // These two tests also deal with infinite and zero volumes, so the arithmetic below sees only
    // two spheres, neither inside the other.
    if (Contains(other))
        return;
    if (other.Contains(*this))
    {
        *this = other;
        return;
    }
    mlVector3D a = GetSphereCentre();
    mlVector3D b = other.GetSphereCentre();
    float d = (a - b).Magnitude();
    if (d == 0.0f)
        d = 1e-6f;
    // The new sphere spans both far ends on the line through the centres. With radii 2 and 4 and
    // centres 10 apart, t is 0.5 * (10 + 4 - 2) / 10 = 0.6 and the radius 8, stored as 8.008; the
    // small excess absorbs rounding.
    float t = 0.5f * (d + other.m_radius - m_radius) / d;
    SetSphereCentre(a * (1.0f - t) + b * t);
    m_radius = 0.5f * (d + m_radius + other.m_radius) * 1.001f;
}

void spBoundingVolume::Transform(const mlTransform& transform)
{
    // Scaling the infinite radius would break the exact comparison in GetType, so only spheres go
    // further.
    if (GetType() != spBoundingVolumeType_Sphere)
        return;
    SetSphereCentre(transform.TransformPoint(GetSphereCentre()));
    m_radius *= std::fabs(transform.m_scale);
}

float spBoundingVolume::Scale(float factor)
{
    float scaled = factor * m_radius;
    if (GetType() == spBoundingVolumeType_Sphere)
        m_radius = scaled;
    return scaled;
}

void spBoundingVolume::GenerateVolume(int count, const mlVector3D* points)
{
    if (count <= 0)
    {
        *this = spBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), -1.0f);
        return;
    }
    mlVector3D low(c_infiniteRadius, c_infiniteRadius, c_infiniteRadius);
    mlVector3D high(-c_infiniteRadius, -c_infiniteRadius, -c_infiniteRadius);
    for (int i = 0; i < count; ++i)
    {
        low.Set(std::fmin(low.x, points[i].x), std::fmin(low.y, points[i].y), std::fmin(low.z, points[i].z));
        high.Set(std::fmax(high.x, points[i].x), std::fmax(high.y, points[i].y),
                 std::fmax(high.z, points[i].z));
    }
    // For the points (0,0,0), (4,0,0) and (0,2,0) the box centre is (2,1,0), the largest squared
    // distance 5 and the stored radius about 2.236 * 1.01 = 2.258. A single point gives radius 0,
    // which is still a sphere.
    mlVector3D centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
    float largest = FarthestSquared(centre, count, points, INFINITY);
    SetSphereCentre(centre);
    m_radius = std::sqrt(largest) * 1.01f;
}

void spBoundingVolume::GenerateVolumeSlow(int count, const mlVector3D* points)
{
    GenerateVolume(count, points);
    if (count < 2)
        return;
    mlVector3D c = GetSphereCentre();
    float r = m_radius;
    float best = r * r;
    float step = r / 2.0f;
    // An unbounded fit (points at infinity) would never shrink its step below the end.
    if (!(step > 0.0f) || !std::isfinite(step))
        step = 50.0f;
    int moves = 0;
    for (;;)
    {
        // All 26 neighbours are laid out around this fixed start, while c follows the best one
        // found so far.
        mlVector3D start = c;
        bool chosen = false;
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                for (int k = -1; k <= 1; ++k)
                {
                    if (i == 0 && j == 0 && k == 0)
                        continue;
                    mlVector3D candidate(start.x + static_cast<float>(i) * step,
                                         start.y + static_cast<float>(j) * step,
                                         start.z + static_cast<float>(k) * step);
                    // Passing best as the limit lets a candidate be dropped at its first point
                    // that is too far away.
                    float farthest = FarthestSquared(candidate, count, points, best);
                    if (farthest < best)
                    {
                        best = farthest;
                        c = candidate;
                        chosen = true;
                    }
                }
        if (chosen)
        {
            r = std::sqrt(best);
            // Repeats with the same step while the centre keeps improving, for 51 moves at most;
            // then the step shrinks to two thirds, which guarantees that the search ends.
            if (++moves < 51)
                continue;
        }
        step = 2.0f * step / 3.0f;
        moves = 0;
        if (step <= 0.01f)
            break;
    }
    SetSphereCentre(c);
    m_radius = r + 0.001f;
}
