/*
 * Times bursts of drips from particles attached to a node and fades their colour with age. Begin
 * has to run before Update, which dereferences the node that Begin stores.
 */
#include "game/effects/OV_DrippingGloopAttachedSurfaceParticles.h"

#include "game/core/OV_Game.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"

ovScheduledObject* ovDrippingGloopAttachedSurfaceParticles::CreationMethod()
{
    return new ovDrippingGloopAttachedSurfaceParticles;
}

void ovDrippingGloopAttachedSurfaceParticles::Begin(
    ovSurfaceParticleTestManager::SurfaceParticleObject object, spSceneNode& node, const spColor& colour)
{
    ovAttachedSurfaceParticles::Begin(object, node);
    m_elapsed = 0.0f;
    m_life = c_life;
    m_lastDrip = 0.0f;
    m_colour = spColor(colour.r, colour.g, colour.b, 1.0f);
    m_object = object;
    m_node = &node;
}

void ovDrippingGloopAttachedSurfaceParticles::Update()
{
    ovAttachedSurfaceParticles::Update();
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed - m_lastDrip >= c_dripInterval)
    {
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_MutantBossDrippingGloop>(
            ovGraphicsEventsManager::EventType_MutantBossDrippingGloop, m_object, *m_node,
            static_cast<const ovAttachedSurfaceParticles*>(this), m_colour);
        // Counting restarts from the current time, so any overshoot is dropped: with 0.1 s steps
        // the bursts come at 0.3 and 0.6 s.
        m_lastDrip = m_elapsed;
    }
    if (m_elapsed < m_life)
    {
        const float t = m_elapsed / m_life;
        // Set after the burst, so a burst uses the alpha of the step before. Halfway through, at
        // 2.75 s, this gives 0.75.
        m_colour.a = 1.0f - t * t;
    }
    else
        End();
}
