#pragma once
// The point mass at the root of the physics bodies. The two contact responses (the impulse that stops
// the approach along a normal, and the friction impulse against sliding) are written once here on the
// virtual accessors, so they serve particles and rotating bodies alike. Main thread only.

#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class hrSerialiser;

class plPhysicsKinematicParticle
{
public:
    static constexpr int c_codeVersion = 2;
    static constexpr float c_defaultMaximumVelocity = 3.4028235e37f;

    // Mass 1, at rest at the origin, no force.
    plPhysicsKinematicParticle();
    // Copies mass, inverse mass, position, velocity, maximum velocity and force.
    plPhysicsKinematicParticle(const plPhysicsKinematicParticle& other);
    plPhysicsKinematicParticle& operator=(const plPhysicsKinematicParticle& other) = default;
    // Not virtual: owners delete a body through its own type.
    ~plPhysicsKinematicParticle() = default;

    // The identity: a particle does not turn.
    virtual const mlQuaternion& GetOrientation() const;
    virtual void SetOrientation(const mlQuaternion& orientation);
    virtual void SetPosition(const mlVector3D& position);
    virtual const mlVector3D& GetPosition() const;
    // The velocity of the body at a world point; a particle moves as one.
    virtual mlVector3D GetPointVelocityAt(const mlVector3D& point) const;
    virtual void SetAngularMomentum(const mlVector3D& momentum);
    // Restores the defaults and clears the force.
    virtual void Initialise();
    // Applies the accumulated force for dt seconds without moving; dt 1 applies it as an impulse.
    virtual void Integrate(float dt);
    // One semi-implicit Euler step of dt seconds.
    virtual void Tick(float dt);
    virtual void TraceInternals();
    // The local-to-world matrix. A particle answers with one shared matrix whose translation row is
    // its position, valid until the next GetMatrix of any particle.
    virtual const mlMatrix3x4& GetMatrix() const;
    virtual void ApplyTorque(const mlVector3D& torque);
    virtual void ApplyForceAt(const mlVector3D& force, const mlVector3D& point);
    // Reads or writes the body inside the caller's open block; a stored version other than 2 is fatal.
    virtual void Serialise(hrSerialiser& serialiser);
    virtual mlVector3D GetAngularVelocityFromMomentum(const mlVector3D& momentum) const;
    virtual bool HasRotation() const;
    // Limits the speed to the maximum velocity; equality does not clamp.
    virtual void ProcessVelocity();

    // Adds to the force of this step.
    void ApplyForce(const mlVector3D& force) { m_force += force; }
    void SetVelocity(const mlVector3D& velocity);
    void SetMaximumVelocity(const float& maximum);
    // Sets the mass and its inverse; a zero mass gives the largest float as inverse.
    void SetMass(float mass);

    float GetMass() const { return m_mass; }
    float GetInverseMass() const { return m_inverseMass; }
    const mlVector3D& GetVelocity() const { return m_velocity; }
    float GetMaximumVelocity() const { return m_maxVelocity; }
    const mlVector3D& GetForce() const { return m_force; }

    // The impulse magnitude along the unit normal (pointing from other towards this body) that stops
    // the two bodies approaching at the point; 0 when they separate or the normal is zero.
    float GetBaseCollisionImpulse(const mlVector3D& point, const mlVector3D& normal,
                                  const plPhysicsKinematicParticle& other) const;
    // The same against the immovable world.
    float GetBaseCollisionImpulse(const mlVector3D& point, const mlVector3D& normal) const;
    // The friction impulse on this body against the sliding at the point, at most normalImpulse ×
    // friction; zero when nothing slides.
    mlVector3D GetFrictionForce(const mlVector3D& point, const mlVector3D& normal,
                                const plPhysicsKinematicParticle& other, float normalImpulse,
                                float friction) const;
    // The same against the immovable world.
    mlVector3D GetFrictionForce(const mlVector3D& point, const mlVector3D& normal, float normalImpulse,
                                float friction) const;

    static mlMatrix3x4 s_fakeLocalToWorldNoRotation;
    static mlQuaternion s_identityQuaternion;

protected:
    float m_mass;
    float m_inverseMass;
    mlVector3D m_position;
    mlVector3D m_velocity;
    float m_maxVelocity;
    mlVector3D m_force;
};
