#pragma once
// The rotating bodies built on the point mass: the kinematic body adds an orientation, an angular
// velocity with a maximum and an accumulated torque, and treats its angular mass as one scalar (the
// x component) in its own integration. Users accumulate forces and torques during a step, then one
// Tick integrates, clamps, turns, moves and clears the accumulators.

#include "physics/PL_PhysicsKinematicParticle.h"

class plPhysicsKinematicBody : public plPhysicsKinematicParticle
{
public:
    static constexpr float c_defaultMaximumAngularVelocity = 3.4028235e37f;

    // The defaults of Initialise.
    plPhysicsKinematicBody();
    plPhysicsKinematicBody(const plPhysicsKinematicBody& other) = default;
    plPhysicsKinematicBody& operator=(const plPhysicsKinematicBody& other) = default;

    const mlQuaternion& GetOrientation() const override;
    // Stores the quaternion as given (not normalised), then ProcessOrientation.
    void SetOrientation(const mlQuaternion& orientation) override;
    // v + ω × (p − x).
    mlVector3D GetPointVelocityAt(const mlVector3D& point) const override;
    // ω from the momentum, then clamped.
    void SetAngularMomentum(const mlVector3D& momentum) override;
    void Initialise() override;
    void Integrate(float dt) override;
    void Tick(float dt) override;
    void TraceInternals() override;
    // One shared matrix from the orientation and x, valid until the next GetMatrix of any body.
    const mlMatrix3x4& GetMatrix() const override;
    void ApplyTorque(const mlVector3D& torque) override;
    // Adds (point − x) × force to the torque and force to the force.
    void ApplyForceAt(const mlVector3D& force, const mlVector3D& point) override;
    void Serialise(hrSerialiser& serialiser) override;
    // The momentum scaled by the x component of the inverse angular mass.
    mlVector3D GetAngularVelocityFromMomentum(const mlVector3D& momentum) const override;
    bool HasRotation() const override;
    // ω scaled by the x component of the angular mass.
    virtual mlVector3D GetAngularMomentum() const;
    // Limits |ω| to the maximum; equality does not clamp.
    virtual void ProcessAngularVelocity();
    // Called after every change of orientation; the kinematic body keeps nothing derived from it.
    virtual void ProcessOrientation();

    void SetAngularVelocity(const mlVector3D& angularVelocity);
    void SetMaximumAngularVelocity(float maximum);
    // All three angular masses a, their inverses 1/a.
    void SetAngularMass(float angularMass);
    // The mass of a solid sphere of the density (in thousands of mass units per cubic unit) and the
    // angular mass 0.4 m r² on every axis.
    void SetInertiaAsSphere(float density, float radius);

    const mlVector3D& GetAngularVelocity() const { return m_angularVelocity; }
    float GetMaximumAngularVelocity() const { return m_maxAngularVelocity; }
    const mlVector3D& GetTorque() const { return m_torque; }
    const mlVector3D& GetAngularMass() const { return m_angularMass; }
    const mlVector3D& GetInverseAngularMass() const { return m_inverseAngularMass; }

    static mlMatrix3x4 s_fakeLocalToWorld;

protected:
    // The orientation turned by ω over dt (increment on the left); nothing when ω is zero.
    void Rotate(float dt);
    // The damping factor 1 − c·dt, never below 0: a long step stops a motion, it does not reverse it.
    static float DampingFactor(float coefficient, float dt);

    mlQuaternion m_orientation;
    mlVector3D m_angularVelocity;
    float m_maxAngularVelocity;
    mlVector3D m_torque;
    mlVector3D m_angularMass;
    mlVector3D m_inverseAngularMass;
};

// Serialises a quaternion as "( " x y z w ")" and a line break; binary: the four floats in that order.
void plSerialise(hrSerialiser& serialiser, mlQuaternion& quaternion);
