/*
 * Stores the listener's state and derives the Doppler factor from it. The setters go through the
 * device's framing call first and then only change members; nothing is sent to the driver from
 * here. CalculatePitchCoefficient combines the stored position and velocity with those of a
 * source.
 */
#include "sound/CT3_Microphone3D.h"

namespace
{

// NaN goes to the low end, so no comparison later sees it.
float ClampValue(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

} // namespace

void ctMicrophone3D_PlayStation2::DoSetPosition(const mlVector3D& position)
{
    m_device.RequiresFraming("ctMicrophone3D_PlayStation2::DoSetPosition(const mlVector3D &)");
    m_position = position;
}

void ctMicrophone3D_PlayStation2::DoSetVelocity(const mlVector3D& velocity)
{
    m_device.RequiresFraming("ctMicrophone3D_PlayStation2::DoSetVelocity(const mlVector3D &)");
    m_velocity = velocity;
}

void ctMicrophone3D_PlayStation2::DoSetOrientation(const mlVector3D& first, const mlVector3D& second)
{
    m_device.RequiresFraming(
        "ctMicrophone3D_PlayStation2::DoSetOrientation(const mlVector3D &, const mlVector3D &)");
    m_first = first;
    m_second = second;
}

void ctMicrophone3D_PlayStation2::DoSetMinDistanceCoefficient(float coefficient)
{
    m_device.RequiresFraming("ctMicrophone3D_PlayStation2::DoSetMinDistanceCoefficient(float)");
    m_minDistanceCoefficient = coefficient;
}

// Projects the relative velocity on the line to the source. With the microphone at rest at the
// origin, a source at (10, 0, 0) moving at (-43, 0, 0) and inv 0.1, the approach speed is 43 and
// the factor 343 / 300, about 1.14.
float ctMicrophone3D_PlayStation2::CalculatePitchCoefficient(const mlVector3D& position,
                                                             const mlVector3D& velocity, float inv) const
{
    mlVector3D d = position - m_position;
    mlVector3D dv = velocity - m_velocity;
    // Positive when source and microphone close in.
    float approach = ClampValue(-(d * dv) * inv, -c_maxApproachSpeed, c_maxApproachSpeed);
    // The speed limit keeps this between 3 and 683; at 3 the quotient is about 114 and is cut to
    // 4.
    float denominator = c_speedOfSound - approach;
    if (denominator == 0.0f)
        return 1.0f;
    return ClampValue(c_speedOfSound / denominator, 0.25f, 4.0f);
}
