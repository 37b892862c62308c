#pragma once
// A rigid figure of up to eight corner points that falls under gravity and air resistance, bounces off
// one plane (or the level's collision scene) with rebound and friction, and comes to rest on the plane.
// The owner sets corners and parameters, calls Initialise, then Update once a frame and reads the body.

#include "physics/PL_Physics.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovDynamicFigureSimulation
{
public:
    static constexpr int c_maxCorners = 8;
    // Contacts resolved in one sub-step before it ends where it is.
    static constexpr int c_maxContactsPerSubStep = 8;
    static constexpr float c_minimumContactTime = 0.0001f;
    static constexpr float c_contactSeparation = 0.002f;
    static constexpr float c_restDistanceSquared = 0.000625f;
    static constexpr float c_restPlaneTolerance = 0.005f;
    static constexpr float c_minimumBoxSize = 0.03f;
    static constexpr int c_sceneTypes = 0x07000000;

    ovDynamicFigureSimulation();

    // A body-space corner; the ninth and later are ignored.
    void AddCorner(const mlVector3D& corner);
    void SetPosition(const mlVector3D& position) { m_body.SetPosition(position); }
    void SetOrientation(const mlQuaternion& orientation) { m_body.SetOrientation(orientation); }
    void SetAccelerationDueToGravity(float gravity) { m_gravity = gravity; }
    void SetAirResistance(float resistance) { m_airResistance = resistance; }
    void SetAngularAirResistance(float resistance) { m_angularAirResistance = resistance; }
    void SetRebound(float rebound) { m_rebound = rebound; }
    void SetCoefficientOfFriction(float friction) { m_friction = friction; }
    void SetFullCollisions(bool full) { m_fullCollisions = full; }
    // Also switches full collisions off.
    void SetCollisionPlane(const mlVector4D& plane);
    void SetSubSteps(int32_t steps) { m_subSteps = steps; }

    // Resets the body's motion and flags and gives it the angular mass of the corners' box.
    void Initialise();
    // One frame of the game step; nothing while at rest.
    void Update();

    mlVector3D CalculateCornerPositionInWorldSpace(int corner) const;

    plPhysics& GetBody() { return m_body; }
    const plPhysics& GetBody() const { return m_body; }
    const mlVector4D& GetCollisionPlane() const { return m_plane; }
    bool GetFullCollisions() const { return m_fullCollisions; }
    bool HasCollidedThisFrame() const { return m_collidedThisFrame; }
    bool IsAtRest() const { return m_atRest; }
    void SetAtRest(bool atRest) { m_atRest = atRest; }
    int32_t GetCornerCount() const { return m_cornerCount; }
    float GetAccelerationDueToGravity() const { return m_gravity; }
    float GetAirResistance() const { return m_airResistance; }
    float GetAngularAirResistance() const { return m_angularAirResistance; }
    float GetRebound() const { return m_rebound; }
    float GetCoefficientOfFriction() const { return m_friction; }
    // Contacts resolved in the last Update.
    int32_t GetContactsLastUpdate() const { return m_contactsLastUpdate; }

private:
    void ApplyForces(plPhysics& body) const;
    // The earliest corner contact of the move from (q0, p0) to the body's pose, or false.
    bool Sweep(const mlQuaternion& q0, const mlVector3D& p0, float& best, mlVector3D& point,
               mlVector3D& normal) const;

    int32_t m_subSteps = 1;
    plPhysics m_body;
    mlVector4D m_plane{0.0f, 0.0f, 1.0f, 0.0f};
    float m_airResistance = 0.0f;
    float m_angularAirResistance = 0.0f;
    float m_gravity = -9.8f;
    bool m_fullCollisions = false;
    bool m_collidedThisFrame = false;
    float m_rebound = 0.25f;
    float m_friction = 0.4f;
    int32_t m_cornerCount = 0;
    mlVector3D m_corners[c_maxCorners];
    bool m_atRest = false;
    int32_t m_contactsLastUpdate = 0;
};
