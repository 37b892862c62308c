#pragma once
// The full rigid body: it integrates angular momentum and turns it into angular velocity through the
// world-space inverse inertia Rᵀ·D⁻¹·R, built from a diagonal body-space angular mass D and refreshed
// whenever the orientation changes. The orientation is normalised at every Tick.

#include "physics/PL_PhysicsDynamicBody.h"

class plPhysics : public plPhysicsDynamicBody
{
public:
    // The defaults of Initialise.
    plPhysics();
    plPhysics(const plPhysics& other) = default;
    plPhysics& operator=(const plPhysics& other) = default;

    // Stores L, ω = L × the inverse inertia, then clamps both.
    void SetAngularMomentum(const mlVector3D& momentum) override;
    void Initialise() override;
    void Integrate(float dt) override;
    void Tick(float dt) override;
    void TraceInternals() override;
    void Serialise(hrSerialiser& serialiser) override;
    // The momentum times the inverse inertia.
    mlVector3D GetAngularVelocityFromMomentum(const mlVector3D& momentum) const override;
    mlVector3D GetAngularMomentum() const override;
    // The momentum from ω through the body-space angular mass, ω again from it, both clamped.
    void ProcessAngularVelocity() override;
    // New axis rows and a new inverse inertia.
    void ProcessOrientation() override;

    // The body-space angular mass and its reciprocals, then ProcessOrientation.
    void SetAngularMass(const mlVector3D& angularMass);

    const mlMatrix3x3& GetInverseInertia() const { return m_inverseInertia; }

private:
    // When |ω| exceeds the maximum, scales ω and L by the same factor.
    void Clamp();

    mlMatrix3x3 m_inverseInertia;
    mlVector3D m_angularMomentum;
};
