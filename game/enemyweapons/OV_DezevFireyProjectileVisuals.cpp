/*
 * Starts scheduled objects at a position and forwards a scene's update and render to one. The kick
 * node is made visible once, yet forwards only while its object is active, and that object must
 * outlive it.
 */
#include "game/enemyweapons/OV_DezevFireyProjectileVisuals.h"

#include "game/core/OV_Game.h"

#include "shell/SH_Random.h"

void ovDezevFireyProjectileSphericalParticles::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_position = position;
}

void ovDezevFireyProjectileCentre::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_position = position;
}

ovKickScheduledObject::ovKickScheduledObject(ovScheduledObject& object) : m_object(object)
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

void ovKickScheduledObject::Update()
{
    if (m_object.IsActive())
        m_object.Update();
}

void ovKickScheduledObject::Render()
{
    if (m_object.IsActive())
        m_object.Render();
}
