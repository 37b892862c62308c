#pragma once
// The dynamic body: a kinematic body with a local-to-world matrix whose translation row is its
// origin, a centre of mass offset from that origin, the speed and direction of its velocity, and
// linear and angular damping. The particle's position field holds the centre of mass in the world;
// GetPosition and SetPosition address the origin. The body turns about its origin.

#include "physics/PL_PhysicsKinematicBody.h"

class plPhysicsDynamicBody : public plPhysicsKinematicBody
{
public:
    // The defaults of Initialise.
    plPhysicsDynamicBody();
    plPhysicsDynamicBody(const plPhysicsDynamicBody& other) = default;
    plPhysicsDynamicBody& operator=(const plPhysicsDynamicBody& other) = default;

    // Moves the origin, then the centre of mass with it.
    void SetPosition(const mlVector3D& position) override;
    // The origin.
    const mlVector3D& GetPosition() const override;
    void Initialise() override;
    void Integrate(float dt) override;
    void Tick(float dt) override;
    void TraceInternals() override;
    // The body's own local-to-world matrix.
    const mlMatrix3x4& GetMatrix() const override;
    void Serialise(hrSerialiser& serialiser) override;
    mlVector3D GetAngularVelocityFromMomentum(const mlVector3D& momentum) const override;
    // Clamps the speed and keeps speed and direction.
    void ProcessVelocity() override;
    // New axis rows from the orientation; the translation and the centre of mass stay.
    void ProcessOrientation() override;

    void SetCenterOfMassOffset(const mlVector3D& offset);
    // The centre of mass from the offset and the matrix.
    void ProcessPosition();
    // Fractions of the velocity (linear) and of the angular velocity removed per second.
    void SetLinearDamping(float damping) { m_linearDamping = damping; }
    void SetAngularDamping(float damping) { m_angularDamping = damping; }

    const mlVector3D& GetDirection() const { return m_direction; }
    float GetSpeed() const { return m_speed; }
    float GetLinearDamping() const { return m_linearDamping; }
    float GetAngularDamping() const { return m_angularDamping; }
    const mlVector3D& GetCenterOfMassOffset() const { return m_centerOfMassOffset; }
    // The particle's position field: the centre of mass in the world.
    const mlVector3D& GetCenterOfMassPosition() const { return m_position; }

protected:
    // Steps 5 to 9 of a dynamic Tick: velocity, linear damping, clamp, move, centre of mass.
    void TickLinear(float dt);

    mlVector3D m_direction;
    float m_speed;
    float m_linearDamping;
    mlVector3D m_centerOfMassOffset;
    mlMatrix3x4 m_localToWorld;
    float m_angularDamping;
};
