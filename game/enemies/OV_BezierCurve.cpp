#include "game/enemies/OV_BezierCurve.h"

#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr float c_lengthStep = 0.001f;

} // namespace

ovBezierCurve& ovBezierCurve::operator=(const ovBezierCurve& other)
{
    if (this == &other)
        return *this;
    for (int i = 0; i < 4; ++i)
        m_points[i] = other.m_points[i];
    m_lengthKnown = false;
    m_volumeCount = 0;
    m_valid = true;
    return *this;
}

void ovBezierCurve::Initialise(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2,
                               const mlVector3D& p3)
{
    m_points[0] = p0;
    m_points[1] = p1;
    m_points[2] = p2;
    m_points[3] = p3;
    m_lengthKnown = false;
    m_volumeCount = 0;
    m_valid = true;
}

float ovBezierCurve::GetLength() const
{
    if (!m_lengthKnown)
    {
        m_length = GetCurveLength(1.0f, c_lengthStep);
        m_lengthKnown = true;
    }
    return m_length;
}

void ovBezierCurve::InitialiseVolumes(int count, float radius, float spare, float height)
{
    m_volumeCount = count;
    m_volumeRadius = radius;
    m_spareVolumeValue = spare;
    m_volumeHeight = height;
}

mlVector3D ovBezierCurve::GetPosition(float t) const
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float u = 1.0f - t;
    // Weighed from the start point, so that equal control points give exactly that point.
    const mlVector3D& p0 = m_points[0];
    return p0 + (m_points[1] - p0) * (3.0f * t * u * u) + (m_points[2] - p0) * (3.0f * t * t * u) +
           (m_points[3] - p0) * (t * t * t);
}

float ovBezierCurve::GetCurveLength(float tEnd, float step) const
{
    if (!(step < tEnd) || step <= 0.0f)
        return 0.0f;
    float length = 0.0f;
    mlVector3D previous = GetPosition(0.0f);
    // Counted steps, not a running sum, so the last sample does not drift past tEnd.
    for (int i = 1;; ++i)
    {
        const float u = static_cast<float>(i) * step;
        if (!(u < tEnd))
            break;
        const mlVector3D point = GetPosition(u);
        length += (point - previous).Magnitude();
        previous = point;
    }
    return length;
}

mlVector3D ovBezierCurve::GetDirectionVector(float t, float h) const
{
    const float from = t + h > 1.0f ? 1.0f - h : t;
    return GetPosition(from + h) - GetPosition(from);
}

mlQuaternion ovBezierCurve::GetOrientation(float t, float h) const
{
    mlVector3D direction = GetDirectionVector(t, h);
    if (!direction.NormaliseSafe())
        direction = mlVector3D(1.0f, 0.0f, 0.0f);
    return mlQuaternionFromEulerAngles(mlEulerAnglesFromDirection(direction));
}

float ovBezierCurve::GetCurvatureXY(float t, float dt, float h) const
{
    if (!(dt > 0.0f))
        return 0.0f;
    if (t < h)
        t = h;
    if (t > 1.0f - h)
        t = 1.0f - h;
    const mlVector3D p0 = GetPosition(t - h);
    const mlVector3D p1 = GetPosition(t);
    const mlVector3D p2 = GetPosition(t + h);
    const float ax = p1.x - p0.x, ay = p1.y - p0.y;
    const float bx = p2.x - p1.x, by = p2.y - p1.y;
    const float lengths = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
    if (!(lengths > 0.0f))
        return 0.0f;
    float c = (ax * bx + ay * by) / lengths;
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    float angle = mlArcCosFast(c);
    if (ax * by - ay * bx > 0.0f)
        angle = -angle;
    return angle / dt;
}
