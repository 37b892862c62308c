#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"

void ovPhysicalProjectileLogic::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileLogicBase::Setup(position, orientation);
    m_particle.Initialise();
    m_particle.SetPosition(position);
    m_particle.SetMaximumVelocity(c_maximumSpeed);
}

bool ovPhysicalProjectileLogic::Update(float dt)
{
    m_particle.Tick(dt);
    m_position = m_particle.GetPosition();
    return true;
}

void ovPhysicalProjectileLogic::Place(const mlVector3D& position)
{
    m_particle.SetPosition(position);
    m_position = position;
}
