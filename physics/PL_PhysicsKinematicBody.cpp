/*
 * Adds rotation to the point mass: torques and off-centre forces accumulate, and a step turns them
 * into angular and linear velocity, limits both and clears the accumulators. Integrate stops
 * there, while Tick also turns and moves the body. ProcessAngularVelocity and ProcessOrientation
 * are the virtual hooks through which derived classes keep their momentum, matrix or inertia in
 * line with a changed ω or orientation.
 */
#include "physics/PL_PhysicsKinematicBody.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_SerialiseHelpers.h"

mlMatrix3x4 plPhysicsKinematicBody::s_fakeLocalToWorld = mlMatrix3x4Identity;

void plSerialise(hrSerialiser& serialiser, mlQuaternion& quaternion)
{
    serialiser.TextFormatting("( ");
    serialiser.Serialise(quaternion.x);
    serialiser.Serialise(quaternion.y);
    serialiser.Serialise(quaternion.z);
    serialiser.Serialise(quaternion.w);
    serialiser.TextFormatting(")");
    serialiser.TextNewLine();
}

plPhysicsKinematicBody::plPhysicsKinematicBody()
{
    plPhysicsKinematicBody::Initialise();
}

const mlQuaternion& plPhysicsKinematicBody::GetOrientation() const
{
    return m_orientation;
}

void plPhysicsKinematicBody::SetOrientation(const mlQuaternion& orientation)
{
    m_orientation = orientation;
    ProcessOrientation();
}

mlVector3D plPhysicsKinematicBody::GetPointVelocityAt(const mlVector3D& point) const
{
    // The lever arm starts at m_position: at rest linearly, ω (0, 0, 2) and a point 3 units along
    // x give (0, 6, 0).
    return m_velocity + mlVectorCross(m_angularVelocity, point - m_position);
}

void plPhysicsKinematicBody::SetAngularMomentum(const mlVector3D& momentum)
{
    m_angularVelocity = GetAngularVelocityFromMomentum(momentum);
    ProcessAngularVelocity();
}

void plPhysicsKinematicBody::Initialise()
{
    plPhysicsKinematicParticle::Initialise();
    m_orientation = mlQuaternionIdentity;
    m_angularVelocity = mlVector3DZero;
    // Acts as no limit: in single precision its square overflows to infinity, and the strict
    // comparison in ProcessAngularVelocity is then never true.
    m_maxAngularVelocity = c_defaultMaximumAngularVelocity;
    m_torque = mlVector3DZero;
    m_angularMass = mlVector3DOne;
    m_inverseAngularMass = mlVector3DOne;
}

void plPhysicsKinematicBody::Integrate(float dt)
{
    m_angularVelocity += m_torque * (dt * m_inverseAngularMass.x);
    ProcessAngularVelocity();
    m_torque = mlVector3DZero;
    m_velocity += m_force * (dt * m_inverseMass);
    ProcessVelocity();
    m_force = mlVector3DZero;
}

void plPhysicsKinematicBody::Tick(float dt)
{
    m_angularVelocity += m_torque * (dt * m_inverseAngularMass.x);
    ProcessAngularVelocity();
    m_torque = mlVector3DZero;
    if (m_angularVelocity.MagnitudeSquared() > 0.0f)
    {
        // Rotate changes only the quaternion, so ProcessOrientation has to follow for anything
        // derived from it.
        Rotate(dt);
        ProcessOrientation();
    }
    m_velocity += m_force * (dt * m_inverseMass);
    ProcessVelocity();
    m_force = mlVector3DZero;
    m_position += m_velocity * dt;
}

void plPhysicsKinematicBody::TraceInternals()
{
    plPhysicsKinematicParticle::TraceInternals();
}

const mlMatrix3x4& plPhysicsKinematicBody::GetMatrix() const
{
    // Rebuilt at each call, because this class stores no matrix of its own.
    s_fakeLocalToWorld.SetRotation(m_orientation);
    s_fakeLocalToWorld.m_row[3] = mlVector3D(m_position.x, m_position.y, m_position.z);
    return s_fakeLocalToWorld;
}

void plPhysicsKinematicBody::ApplyTorque(const mlVector3D& torque)
{
    m_torque += torque;
}

void plPhysicsKinematicBody::ApplyForceAt(const mlVector3D& force, const mlVector3D& point)
{
    // A force through m_position adds no torque. An arm of (1, 0, 0) with force (0, 2, 0) adds (0,
    // 0, 2).
    m_torque += mlVectorCross(point - m_position, force);
    m_force += force;
}

// After the particle's items: orientation, angular velocity, maximum angular velocity, torque,
// angular mass, inverse angular mass.
void plPhysicsKinematicBody::Serialise(hrSerialiser& serialiser)
{
    // The base items come first, and the order of the calls fixes the layout of the stream.
    plPhysicsKinematicParticle::Serialise(serialiser);
    plSerialise(serialiser, m_orientation);
    plSerialise(serialiser, m_angularVelocity);
    serialiser.Serialise(m_maxAngularVelocity);
    plSerialise(serialiser, m_torque);
    plSerialise(serialiser, m_angularMass);
    plSerialise(serialiser, m_inverseAngularMass);
}

mlVector3D plPhysicsKinematicBody::GetAngularVelocityFromMomentum(const mlVector3D& momentum) const
{
    return momentum * m_inverseAngularMass.x;
}

bool plPhysicsKinematicBody::HasRotation() const
{
    return true;
}

mlVector3D plPhysicsKinematicBody::GetAngularMomentum() const
{
    return m_angularVelocity * m_angularMass.x;
}

void plPhysicsKinematicBody::ProcessAngularVelocity()
{
    const float squared = m_angularVelocity.MagnitudeSquared();
    if (squared > m_maxAngularVelocity * m_maxAngularVelocity)
    {
        // Shortens ω and keeps its axis: (0, 0, 8) with maximum 2 becomes (0, 0, 2).
        m_angularVelocity *= m_maxAngularVelocity / mlSqrt(squared);
    }
}

void plPhysicsKinematicBody::ProcessOrientation() {}

void plPhysicsKinematicBody::SetAngularVelocity(const mlVector3D& angularVelocity)
{
    m_angularVelocity = angularVelocity;
    ProcessAngularVelocity();
}

void plPhysicsKinematicBody::SetMaximumAngularVelocity(float maximum)
{
    m_maxAngularVelocity = maximum;
    // A lower limit takes effect at once; raising it later does not bring back the speed already
    // cut.
    ProcessAngularVelocity();
}

void plPhysicsKinematicBody::SetAngularMass(float angularMass)
{
    // ω stays as it is, so this class's momentum changes with the mass: at ω 3, going from mass 2
    // to 4 takes it from 6 to 12.
    m_angularMass = mlVector3D(angularMass, angularMass, angularMass);
    const float inverse = mlInternal::DivideSaturated(1.0f, angularMass);
    m_inverseAngularMass = mlVector3D(inverse, inverse, inverse);
}

void plPhysicsKinematicBody::SetInertiaAsSphere(float density, float radius)
{
    // Must come first, because the next line reads m_mass. Density 1 and radius 0.5 give a mass of
    // about 523.6 and from it an angular mass of about 52.36.
    SetMass(1000.0f * density * 4.1887903f * radius * radius * radius);
    const float angularMass = 0.4f * m_mass * radius * radius;
    m_angularMass = mlVector3D(angularMass, angularMass, angularMass);
    const float inverse = mlInternal::DivideSaturated(1.0f, angularMass);
    m_inverseAngularMass = mlVector3D(inverse, inverse, inverse);
}

void plPhysicsKinematicBody::Rotate(float dt)
{
    const float angle = m_angularVelocity.Magnitude();
    // Also returns for NaN, and keeps the reciprocal below from dividing by zero.
    if (!(angle > 0.0f))
    {
        return;
    }
    // The angle variable is a rate until multiplied by dt: ω (0, 0, 2) over 0.5 turns by 1 about
    // z.
    const mlQuaternion increment(m_angularVelocity * (1.0f / angle), angle * dt);
    m_orientation = increment * m_orientation;
}

float plPhysicsKinematicBody::DampingFactor(float coefficient, float dt)
{
    // Coefficient 2 gives 0.8 for dt 0.1; for dt 1 it gives −1, which becomes 0.
    const float factor = 1.0f - coefficient * dt;
    return factor > 0.0f ? factor : 0.0f;
}
