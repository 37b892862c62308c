/*
 * Treats angular momentum as the primary rotational state and derives ω from it through the
 * inverse inertia. Torque and damping act on the momentum, ω is derived and limited, then Tick
 * turns the body, rebuilds the inverse inertia and runs the inherited linear step. ω set without
 * ProcessAngularVelocity would be overwritten at the next step.
 */
#include "physics/PL_Physics.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_SerialiseHelpers.h"

plPhysics::plPhysics()
{
    plPhysics::Initialise();
}

void plPhysics::SetAngularMomentum(const mlVector3D& momentum)
{
    m_angularMomentum = momentum;
    m_angularVelocity = m_inverseInertia.Transform(momentum);
    Clamp();
}

void plPhysics::Initialise()
{
    plPhysicsDynamicBody::Initialise();
    m_inverseInertia = mlMatrix3x3Identity;
    m_angularMomentum = mlVector3DZero;
}

void plPhysics::Integrate(float dt)
{
    m_angularMomentum += m_torque * dt;
    m_torque = mlVector3DZero;
    m_angularVelocity = m_inverseInertia.Transform(m_angularMomentum);
    Clamp();
    m_velocity += m_force * (dt * m_inverseMass);
    m_force = mlVector3DZero;
    ProcessVelocity();
}

void plPhysics::Tick(float dt)
{
    m_angularMomentum += m_torque * dt;
    if (m_angularDamping > 0.0f)
    {
        m_angularMomentum *= DampingFactor(m_angularDamping, dt);
    }
    // Uses the inertia of the orientation before this step's turn. ω is not derived again after
    // the turn, so with unequal angular masses it can change at the next step even without torque.
    m_angularVelocity = m_inverseInertia.Transform(m_angularMomentum);
    Clamp();
    m_torque = mlVector3DZero;
    Rotate(dt);
    // Rounding in the products drifts the length; the inverse inertia needs a true rotation.
    m_orientation.Normalise();
    ProcessOrientation();
    // Comes last because the centre of mass is placed with the turned axes.
    TickLinear(dt);
}

void plPhysics::TraceInternals()
{
    plPhysicsDynamicBody::TraceInternals();
}

// After the dynamic body's items: the three rows of the inverse inertia, the angular momentum.
void plPhysics::Serialise(hrSerialiser& serialiser)
{
    plPhysicsDynamicBody::Serialise(serialiser);
    for (mlVector3D& row : m_inverseInertia.m_row)
    {
        plSerialise(serialiser, row);
    }
    plSerialise(serialiser, m_angularMomentum);
}

mlVector3D plPhysics::GetAngularVelocityFromMomentum(const mlVector3D& momentum) const
{
    return m_inverseInertia.Transform(momentum);
}

mlVector3D plPhysics::GetAngularMomentum() const
{
    return m_angularMomentum;
}

void plPhysics::ProcessAngularVelocity()
{
    // The angular mass is diagonal only in body space, so ω goes there and the product comes back.
    // With unturned axes, masses (2, 4, 5) turn ω (1, 1, 0) into momentum (2, 4, 0).
    const mlVector3D bodyRate = m_localToWorld.TransformVectorByTranspose(m_angularVelocity);
    const mlVector3D bodyMomentum(m_angularMass.x * bodyRate.x, m_angularMass.y * bodyRate.y,
                                  m_angularMass.z * bodyRate.z);
    m_angularMomentum = m_localToWorld.TransformVector(bodyMomentum);
    m_angularVelocity = m_inverseInertia.Transform(m_angularMomentum);
    Clamp();
}

void plPhysics::ProcessOrientation()
{
    m_localToWorld.SetRotation(m_orientation);
    // T = Rᵀ·D⁻¹ (T[i][j] = R[j][i] × I⁻¹[j]), then T·R.
    const mlVector3D* r = m_localToWorld.m_row;
    const mlVector3D& d = m_inverseAngularMass;
    const mlMatrix3x3 t(mlVector3D(r[0].x * d.x, r[1].x * d.y, r[2].x * d.z),
                        mlVector3D(r[0].y * d.x, r[1].y * d.y, r[2].y * d.z),
                        mlVector3D(r[0].z * d.x, r[1].z * d.y, r[2].z * d.z));
    mlMatrixMultiply(m_inverseInertia, m_localToWorld, t);
}

void plPhysics::SetAngularMass(const mlVector3D& angularMass)
{
    m_angularMass = mlVector3D(angularMass.x, angularMass.y, angularMass.z);
    m_inverseAngularMass = mlVector3D(mlInternal::DivideSaturated(1.0f, angularMass.x),
                                      mlInternal::DivideSaturated(1.0f, angularMass.y),
                                      mlInternal::DivideSaturated(1.0f, angularMass.z));
    // The inverse inertia contains the reciprocals, so it is rebuilt at once. The momentum stays,
    // and ω follows at the next step.
    ProcessOrientation();
}

void plPhysics::Clamp()
{
    const float squared = m_angularVelocity.MagnitudeSquared();
    if (squared > m_maxAngularVelocity * m_maxAngularVelocity)
    {
        // One factor for both keeps ω equal to the transformed momentum: |ω| 20 with maximum 10
        // halves the two.
        const float scale = m_maxAngularVelocity / mlSqrt(squared);
        m_angularVelocity *= scale;
        m_angularMomentum *= scale;
    }
}
