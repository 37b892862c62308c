/*
 * Moves a body by its origin, the matrix's translation row, and derives the centre of mass, speed
 * and direction from the result. Tick turns the axes first, then TickLinear moves the origin and
 * ProcessPosition places the centre of mass with the new axes.
 */
#include "physics/PL_PhysicsDynamicBody.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_SerialiseHelpers.h"

plPhysicsDynamicBody::plPhysicsDynamicBody()
{
    plPhysicsDynamicBody::Initialise();
}

void plPhysicsDynamicBody::SetPosition(const mlVector3D& position)
{
    m_localToWorld.m_row[3] = mlVector3D(position.x, position.y, position.z);
    ProcessPosition();
}

const mlVector3D& plPhysicsDynamicBody::GetPosition() const
{
    return m_localToWorld.m_row[3];
}

void plPhysicsDynamicBody::Initialise()
{
    plPhysicsKinematicBody::Initialise();
    m_direction = mlVector3DZero;
    m_speed = 0.0f;
    m_linearDamping = 0.0f;
    m_centerOfMassOffset = mlVector3DZero;
    m_localToWorld = mlMatrix3x4Identity;
    m_angularDamping = 0.0f;
}

// Changes the velocities without turning or moving the body. Both accumulators end at zero, so a
// Tick right after it does not apply the same forces twice.
void plPhysicsDynamicBody::Integrate(float dt)
{
    m_angularVelocity += m_torque * (dt * m_inverseAngularMass.x);
    ProcessAngularVelocity();
    m_torque = mlVector3DZero;
    m_velocity += m_force * (dt * m_inverseMass);
    m_force = mlVector3DZero;
    ProcessVelocity();
}

void plPhysicsDynamicBody::Tick(float dt)
{
    m_angularVelocity += m_torque * (dt * m_inverseAngularMass.x);
    if (m_angularDamping > 0.0f)
    {
        m_angularVelocity *= DampingFactor(m_angularDamping, dt);
    }
    ProcessAngularVelocity();
    m_torque = mlVector3DZero;
    if (m_angularVelocity.MagnitudeSquared() > 0.0f)
    {
        Rotate(dt);
        ProcessOrientation();
    }
    TickLinear(dt);
}

void plPhysicsDynamicBody::TickLinear(float dt)
{
    m_velocity += m_force * (m_inverseMass * dt);
    if (m_linearDamping != 0.0f)
    {
        m_velocity *= DampingFactor(m_linearDamping, dt);
    }
    ProcessVelocity();
    m_force = mlVector3DZero;
    // The move uses the velocity just updated: from rest and undamped, force 10, inverse mass 0.5
    // and dt 0.1 give speed 0.5 and a move of 0.05.
    m_localToWorld.m_row[3] += m_velocity * dt;
    ProcessPosition();
}

void plPhysicsDynamicBody::TraceInternals()
{
    plPhysicsKinematicBody::TraceInternals();
}

const mlMatrix3x4& plPhysicsDynamicBody::GetMatrix() const
{
    return m_localToWorld;
}

// After the kinematic body's items: direction, speed, linear damping, centre-of-mass offset, the
// four matrix rows, angular damping.
void plPhysicsDynamicBody::Serialise(hrSerialiser& serialiser)
{
    plPhysicsKinematicBody::Serialise(serialiser);
    plSerialise(serialiser, m_direction);
    serialiser.Serialise(m_speed);
    serialiser.Serialise(m_linearDamping);
    plSerialise(serialiser, m_centerOfMassOffset);
    for (mlVector3D& row : m_localToWorld.m_row)
    {
        plSerialise(serialiser, row);
    }
    serialiser.Serialise(m_angularDamping);
}

mlVector3D plPhysicsDynamicBody::GetAngularVelocityFromMomentum(const mlVector3D& momentum) const
{
    return momentum * m_inverseAngularMass.x;
}

void plPhysicsDynamicBody::ProcessVelocity()
{
    m_speed = m_velocity.Magnitude();
    if (m_speed > m_maxVelocity)
    {
        // Velocity (6, 8, 0) with maximum 5 has speed 10, becomes (3, 4, 0) and gets direction
        // (0.6, 0.8, 0).
        m_velocity *= m_maxVelocity / m_speed;
        m_speed = m_maxVelocity;
    }
    if (m_speed > 0.0f)
    {
        m_direction = m_velocity * (1.0f / m_speed);
    }
    else
    {
        // A zero speed has no direction, and its reciprocal must not be taken.
        m_direction = mlVector3DZero;
    }
}

// The centre of mass is not placed again here; with a nonzero offset it follows at the next
// SetPosition, SetCenterOfMassOffset or Tick.
void plPhysicsDynamicBody::ProcessOrientation()
{
    m_localToWorld.SetRotation(m_orientation);
}

void plPhysicsDynamicBody::SetCenterOfMassOffset(const mlVector3D& offset)
{
    m_centerOfMassOffset = offset;
    ProcessPosition();
}

void plPhysicsDynamicBody::ProcessPosition()
{
    // Origin (10, 0, 0), unturned axes and offset (0, 1, 0) give (10, 1, 0).
    m_position = m_localToWorld.TransformPoint(m_centerOfMassOffset);
}
