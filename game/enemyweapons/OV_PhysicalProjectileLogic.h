#pragma once
// A trajectory run by a dynamic body: the projectile that owns the logic applies its forces and sets
// its velocity before each step, the logic only integrates and copies the body's place and turn.

#include "game/weapons/OV_ProjectileLogicBase.h"

#include "physics/PL_PhysicsDynamicBody.h"

class ovPhysicalProjectileLogic : public ovProjectileLogicBase
{
public:
    static constexpr float c_maximumSpeed = 100.0f;

    // Active, at the origin.
    ovPhysicalProjectileLogic() { m_active = true; }

    // The place; the body reset there, at rest, turned to the orientation, its speed limited to 100.
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
    // One step of the body (force, speed limit, turn, move); position and orientation follow it.
    // Never ends the flight.
    bool Update(float dt) override;
    // The logic has no record.
    ovProjectileLogicStaticData* GetStaticStruct() override { return nullptr; }

    // Moves both the body and the logic's position.
    void Place(const mlVector3D& position);

    plPhysicsDynamicBody& GetBody() { return m_body; }
    const plPhysicsDynamicBody& GetBody() const { return m_body; }

private:
    plPhysicsDynamicBody m_body;
};
