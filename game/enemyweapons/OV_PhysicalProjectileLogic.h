#pragma once
// A trajectory run by a kinematic particle: the projectile that owns the logic applies its forces and
// sets its velocity before each step, the logic only integrates. The particle does not turn, so the
// orientation stays the one of the launch.

#include "game/weapons/OV_ProjectileLogicBase.h"

#include "physics/PL_PhysicsKinematicParticle.h"

class ovPhysicalProjectileLogic : public ovProjectileLogicBase
{
public:
    static constexpr float c_maximumSpeed = 100.0f;

    // Active, at the origin.
    ovPhysicalProjectileLogic() { m_active = true; }

    // The place; the particle reset there, at rest, its speed limited to 100.
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
    // One step of the particle (force, speed limit, move); the position follows it. Never ends the flight.
    bool Update(float dt) override;
    // The logic has no record.
    ovProjectileLogicStaticData* GetStaticStruct() override { return nullptr; }

    // Moves both the particle and the logic's position.
    void Place(const mlVector3D& position);

    plPhysicsKinematicParticle& GetParticle() { return m_particle; }
    const plPhysicsKinematicParticle& GetParticle() const { return m_particle; }

private:
    plPhysicsKinematicParticle m_particle;
};
