/*
 * Keeps the logic's position and orientation as copies of the dynamic body's, so a change of place
 * has to reach both.
 */
#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"

void ovPhysicalProjectileLogic::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileLogicBase::Setup(position, orientation);
    // Resets the body, so place, turn and speed limit must follow it.
    m_body.Initialise();
    m_body.SetPosition(position);
    m_body.SetOrientation(orientation);
    m_body.SetMaximumVelocity(c_maximumSpeed);
}

bool ovPhysicalProjectileLogic::Update(float dt)
{
    m_body.Tick(dt);
    m_position = m_body.GetPosition();
    m_orientation = m_body.GetOrientation();
    return true;
}

void ovPhysicalProjectileLogic::Place(const mlVector3D& position)
{
    m_body.SetPosition(position);
    m_position = position;
}
