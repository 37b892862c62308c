/*
 * Moves a point mass through time and works out the impulses that stop bodies approaching or
 * sliding at a contact. Force gathers in m_force until Integrate turns it into velocity and clears
 * it; Tick then moves the position with that new velocity. Integrate, SetVelocity and
 * SetMaximumVelocity end in ProcessVelocity, which holds the speed to the maximum. The friction
 * methods build a tangent and hand it to GetBaseCollisionImpulse as if it were a contact normal,
 * so both kinds of contact share one formula.
 */
#include "physics/PL_PhysicsKinematicParticle.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_SerialiseHelpers.h"
#include "support/KSW_Fatal.h"

mlMatrix3x4 plPhysicsKinematicParticle::s_fakeLocalToWorldNoRotation = mlMatrix3x4Identity;
mlQuaternion plPhysicsKinematicParticle::s_identityQuaternion = mlQuaternionIdentity;

plPhysicsKinematicParticle::plPhysicsKinematicParticle()
{
    // No derived override is reached while the base is under construction, so this sets the fields
    // of this class only.
    plPhysicsKinematicParticle::Initialise();
}

// The fields are listed by hand while assignment is defaulted: a field added to the class must be
// added here too, or copies start with it unset.
plPhysicsKinematicParticle::plPhysicsKinematicParticle(const plPhysicsKinematicParticle& other)
    : m_mass(other.m_mass), m_inverseMass(other.m_inverseMass), m_position(other.m_position),
      m_velocity(other.m_velocity), m_maxVelocity(other.m_maxVelocity), m_force(other.m_force)
{
}

const mlQuaternion& plPhysicsKinematicParticle::GetOrientation() const
{
    return s_identityQuaternion;
}

void plPhysicsKinematicParticle::SetOrientation(const mlQuaternion&) {}

void plPhysicsKinematicParticle::SetPosition(const mlVector3D& position)
{
    m_position = position;
}

const mlVector3D& plPhysicsKinematicParticle::GetPosition() const
{
    return m_position;
}

mlVector3D plPhysicsKinematicParticle::GetPointVelocityAt(const mlVector3D&) const
{
    return m_velocity;
}

void plPhysicsKinematicParticle::SetAngularMomentum(const mlVector3D&) {}

void plPhysicsKinematicParticle::Initialise()
{
    m_mass = 1.0f;
    m_inverseMass = 1.0f;
    m_position.SetZero();
    m_velocity.SetZero();
    m_maxVelocity = c_defaultMaximumVelocity;
    m_force.SetZero();
}

void plPhysicsKinematicParticle::Integrate(float dt)
{
    m_velocity += (m_force * dt) * m_inverseMass;
    m_force.SetZero();
    ProcessVelocity();
}

void plPhysicsKinematicParticle::Tick(float dt)
{
    // Velocity changes before position. From rest with mass 2, force 4 and dt 0.5, the velocity
    // becomes 1 and the position moves 0.5 in the same step.
    Integrate(dt);
    m_position += m_velocity * dt;
}

void plPhysicsKinematicParticle::TraceInternals() {}

const mlMatrix3x4& plPhysicsKinematicParticle::GetMatrix() const
{
    s_fakeLocalToWorldNoRotation.m_row[3] = m_position;
    return s_fakeLocalToWorldNoRotation;
}

void plPhysicsKinematicParticle::ApplyTorque(const mlVector3D&) {}

void plPhysicsKinematicParticle::ApplyForceAt(const mlVector3D& force, const mlVector3D&)
{
    ApplyForce(force);
}

mlVector3D plPhysicsKinematicParticle::GetAngularVelocityFromMomentum(const mlVector3D&) const
{
    return mlVector3DZero;
}

bool plPhysicsKinematicParticle::HasRotation() const
{
    return false;
}

void plPhysicsKinematicParticle::ProcessVelocity()
{
    const float speedSquared = m_velocity.MagnitudeSquared();
    // Comparing squares spares slow bodies the root. With maximum 2.5, (3, 4, 0) gives 25 > 6.25
    // and is scaled by 0.5 to (1.5, 2, 0). The default maximum squared overflows float to
    // infinity, so it clamps nothing.
    if (speedSquared > m_maxVelocity * m_maxVelocity)
    {
        m_velocity *= m_maxVelocity / mlSqrt(speedSquared);
    }
}

void plPhysicsKinematicParticle::SetVelocity(const mlVector3D& velocity)
{
    m_velocity = velocity;
    ProcessVelocity();
}

void plPhysicsKinematicParticle::SetMaximumVelocity(const float& maximum)
{
    m_maxVelocity = maximum;
    ProcessVelocity();
}

void plPhysicsKinematicParticle::SetMass(float mass)
{
    m_mass = mass;
    m_inverseMass = mlInternal::DivideSaturated(1.0f, mass);
}

float plPhysicsKinematicParticle::GetBaseCollisionImpulse(const mlVector3D& point, const mlVector3D& normal,
                                                          const plPhysicsKinematicParticle& other) const
{
    const mlVector3D v = GetPointVelocityAt(point) - other.GetPointVelocityAt(point);
    const float approach = v * normal;
    if (approach >= 0.0f)
    {
        return 0.0f;
    }
    // k * normal is the change in closing speed per unit of impulse. Closing at 3 with both
    // inverse masses 1, the denominator is 2 and the impulse 1.5.
    mlVector3D k = normal * (m_inverseMass + other.m_inverseMass);
    if (HasRotation())
    {
        // The impulse at arm r also spins the body; the outer cross product turns that spin back
        // into velocity at the point.
        const mlVector3D r = point - GetPosition();
        k += mlVectorCross(GetAngularVelocityFromMomentum(mlVectorCross(r, normal)), r);
    }
    if (other.HasRotation())
    {
        const mlVector3D r = point - other.GetPosition();
        k += mlVectorCross(other.GetAngularVelocityFromMomentum(mlVectorCross(r, normal)), r);
    }
    // A zero normal (or an infinite mass on both sides) has nothing to push along.
    const float denominator = k * normal;
    if (denominator == 0.0f)
    {
        return 0.0f;
    }
    return -approach / denominator;
}

float plPhysicsKinematicParticle::GetBaseCollisionImpulse(const mlVector3D& point,
                                                          const mlVector3D& normal) const
{
    const float approach = GetPointVelocityAt(point) * normal;
    // Written as a negation so that a NaN approach also returns 0.
    if (!(approach < 0.0f))
    {
        return 0.0f;
    }
    mlVector3D k = normal * m_inverseMass;
    if (HasRotation())
    {
        const mlVector3D r = point - GetPosition();
        k += mlVectorCross(GetAngularVelocityFromMomentum(mlVectorCross(r, normal)), r);
    }
    const float denominator = k * normal;
    if (denominator == 0.0f)
    {
        return 0.0f;
    }
    return -approach / denominator;
}

namespace
{

float FrictionMagnitude(float normalImpulse, float friction, float stopping)
{
    // With normal impulse 10 and friction 0.5 the cap is 5: a stopping impulse of 3 is used whole,
    // one of 8 is cut to 5.
    const float cap = normalImpulse * friction;
    return cap <= stopping ? cap : stopping;
}

} // namespace

mlVector3D plPhysicsKinematicParticle::GetFrictionForce(const mlVector3D& point, const mlVector3D& normal,
                                                        const plPhysicsKinematicParticle& other,
                                                        float normalImpulse, float friction) const
{
    const mlVector3D v = GetPointVelocityAt(point) - other.GetPointVelocityAt(point);
    if (v.MagnitudeSquared() == 0.0f)
    {
        return mlVector3DZero;
    }
    // The double cross product drops the part of v along the normal and reverses the rest. Normal
    // (0, 0, 1) and v (3, 0, -2) give (-3, 0, 0), against the sliding.
    mlVector3D t = mlVectorCross(normal, mlVectorCross(normal, v));
    // Motion straight along the normal leaves t zero, with no length to divide by; the stopping
    // impulse and the result are then zero too.
    if (t.MagnitudeSquared() != 0.0f)
    {
        t.Normalise();
    }
    const float stopping = GetBaseCollisionImpulse(point, t, other);
    return t * FrictionMagnitude(normalImpulse, friction, stopping);
}

mlVector3D plPhysicsKinematicParticle::GetFrictionForce(const mlVector3D& point, const mlVector3D& normal,
                                                        float normalImpulse, float friction) const
{
    const mlVector3D v = GetPointVelocityAt(point);
    if (v.MagnitudeSquared() == 0.0f)
    {
        return mlVector3DZero;
    }
    mlVector3D t = mlVectorCross(normal, mlVectorCross(normal, v));
    t.NormaliseSafe();
    const float stopping = GetBaseCollisionImpulse(point, t);
    return t * FrictionMagnitude(normalImpulse, friction, stopping);
}

// Inside the caller's block: version entry, mass, inverse mass, position, velocity, maximum velocity,
// force. The inverse mass is stored, not recomputed.
void plPhysicsKinematicParticle::Serialise(hrSerialiser& serialiser)
{
    const int version = plSerialiseVersion(serialiser, c_codeVersion, plSerialiseVersionRule_NotNewer);
    // The rule above lets older versions through, so this check is what turns them away.
    if (version != c_codeVersion)
    {
        KSW_FATAL("Cannot serialise plPhysics.  Incorrect plSerialiseVersion.");
    }
    serialiser.Serialise(m_mass);
    serialiser.Serialise(m_inverseMass);
    plSerialise(serialiser, m_position);
    plSerialise(serialiser, m_velocity);
    serialiser.Serialise(m_maxVelocity);
    plSerialise(serialiser, m_force);
}
