/*
 * Builds two perpendicular axes in a plane, projects points onto them and records the range of
 * results. TextureCoordShift reads that range, so it belongs after the points have been mapped.
 */
#include "game/effects/OV_SimplePlanarMap.h"

#include <cmath>

namespace
{

// One tenth of the largest float: the range's start, far outside any coordinate.
constexpr float c_rangeStart = 3.4028235e37f;
// Below this squared length normal × z axis is no direction: the plane is level.
constexpr float c_parallelSquared = 1e-7f;

float Factor(float scale)
{
    return scale != 0.0f ? 1.0f / scale : 0.0f;
}

} // namespace

ovSimplePlanarMap::ovSimplePlanarMap(const mlVector4D& plane, float uScale, float vScale)
    : m_minimumU(c_rangeStart), m_minimumV(c_rangeStart), m_maximumU(-c_rangeStart), m_maximumV(-c_rangeStart),
      m_uFactor(Factor(uScale)), m_vFactor(Factor(vScale))
{
    const mlVector3D normal(plane.x, plane.y, plane.z);
    m_uAxis = mlVectorCross(normal, mlVectorZ);
    // With the normal along z the first product vanishes; normal (0, 0, 1) then gives U along y
    // and V along x.
    if (m_uAxis.MagnitudeSquared() < c_parallelSquared)
        m_uAxis = mlVectorCross(normal, mlVectorX);
    m_vAxis = mlVectorCross(m_uAxis, normal);
    m_uAxis = mlVectorCross(normal, m_vAxis);
    m_uAxis.Normalise();
    m_vAxis.Normalise();
    // This point lies on the plane only for a normal of unit length.
    m_origin = normal * plane.w;
}

mlVector2D ovSimplePlanarMap::operator()(const mlVector3D& point)
{
    const mlVector3D relative = point - m_origin;
    const float u = (relative * m_uAxis) * m_uFactor;
    const float v = (relative * m_vAxis) * m_vFactor;
    // The inverted starting range makes the first point set both minimum and maximum.
    if (!(u > m_minimumU))
        m_minimumU = u;
    if (!(u < m_maximumU))
        m_maximumU = u;
    if (!(v > m_minimumV))
        m_minimumV = v;
    if (!(v < m_maximumV))
        m_maximumV = v;
    return mlVector2D(u, v);
}

mlVector2D ovSimplePlanarMap::TextureCoordShift() const
{
    // A range from 6.8 to 7.8 has its middle at 7.3, so the shift is -7.
    return mlVector2D(-std::floor(m_minimumU + 0.5f * (m_maximumU - m_minimumU)),
                      -std::floor(m_minimumV + 0.5f * (m_maximumV - m_minimumV)));
}

int ovStripIndexToWindingIndex(int stripIndex, int vertexCount)
{
    if (stripIndex == 0)
        return 0;
    // Odd indices climb from vertex 1 and even ones descend from the last: six vertices give 0, 1,
    // 5, 2, 4, 3.
    if (stripIndex % 2 != 0)
        return (stripIndex + 1) / 2;
    return vertexCount - stripIndex / 2;
}
