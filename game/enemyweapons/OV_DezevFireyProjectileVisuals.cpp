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

ovScheduledObject* ovGenericStreakyCarona::CreationMethod()
{
    return new ovGenericStreakyCarona;
}

void ovGenericStreakyCarona::Begin(const mlVector3D& position, const spColor& startColor, const spColor& endColor,
                                   float duration, float startSize, float endSize, float streakA, float streakB,
                                   const mlVector3D& offset, float last)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_startColor = startColor;
    m_endColor = endColor;
    m_duration = duration;
    m_startSize = startSize;
    m_endSize = endSize;
    m_streakA = streakA;
    m_streakB = streakB;
    m_offset = offset;
    m_last = last;
    m_age = 0.0f;
    if (shRandom* random = shRandom::GetInstance())
        m_seed = random->GetIntegerBelow(shRandom::s_maxPlusOne);
}

void ovGenericStreakyCarona::Update()
{
    m_age += ovGame::GetStepTime();
    if (!(m_age <= m_duration))
        End();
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
