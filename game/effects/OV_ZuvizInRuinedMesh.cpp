/*
 * Drops a model from a given place onto the ground plane and lets off one ring of smoke where it
 * lands. The constructor builds the tree once, and Begin rearms the pooled object for each use. In
 * Update a kinematic particle owns the motion; its position is then copied to both the lighting
 * sample and the model, so the light stays matched to where the model is.
 */
#include "game/effects/OV_ZuvizInRuinedMesh.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_SetDepthWriteEnableSwitcher.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "animation/BK_AnimationActor.h"

namespace
{

ovDynamicLightingDomainSample Sample(const mlVector3D& position)
{
    return {position, 0};
}

} // namespace

ovZuvizInRuinedMesh::ovZuvizInRuinedMesh()
{
    m_actor = ovAnimationManager::CreateActor(c_prototype, false);
    if (ovDynamicLightingControl* control = ovDynamicLightingControl::s_instance)
        control->RegisterGeometry(*m_actor, ovDynamicLightingDomain_Creatures);
    m_lightingSwitcher = new ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain_Creatures,
                                                             Sample(mlVector3D(0.0f, 0.0f, 0.0f)),
                                                             ovDynamicLightingDomainSwitcher::SamplePointMode_World);
    m_depthWriteSwitcher = new ovSetDepthWriteEnableSwitcher;
    m_lightingSwitcher->SetParent(m_depthWriteSwitcher);
    m_actor->SetParent(m_lightingSwitcher);
    m_smokeStarted = false;
}

ovZuvizInRuinedMesh::~ovZuvizInRuinedMesh()
{
    // The root takes the lighting switcher and the model with it; deleting either of those here as
    // well would free it twice.
    delete m_depthWriteSwitcher;
}

ovScheduledObject* ovZuvizInRuinedMesh::CreationMethod()
{
    return new ovZuvizInRuinedMesh;
}

mlQuaternion ovZuvizInRuinedMesh::GetOrientation() const
{
    return m_actor->GetOrientation();
}

void ovZuvizInRuinedMesh::Begin(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovScheduledObject::Begin();
    // The constructor does not run again on reuse, so the smoke flag and the particle's motion
    // from the last fall are cleared here, before the new position and mass go in.
    m_smokeStarted = false;
    m_particle.Initialise();
    m_particle.SetPosition(position);
    m_particle.SetMass(c_mass);
    m_lightingSwitcher->Setup(ovDynamicLightingDomain_Creatures, Sample(position),
                              ovDynamicLightingDomainSwitcher::SamplePointMode_World);
    m_actor->SetPosition(position);
    m_actor->SetOrientation(orientation);
}

void ovZuvizInRuinedMesh::Update()
{
    m_particle.ApplyForce(mlVector3D(0.0f, 0.0f, c_gravity) * m_particle.GetMass());
    m_particle.Tick(ovGame::GetStepTime());
    mlVector3D position = m_particle.GetPosition();
    // The test is strict, so an object started at exactly 0 smokes once a step has taken it below.
    // The clamped height goes back into the particle, which would otherwise sink further each
    // step.
    if (position.z < 0.0f)
    {
        position.z = 0.0f;
        m_particle.SetPosition(position);
        if (!m_smokeStarted)
        {
            ovStartBehaviour<ovParticleEmitterBehaviour_CircleSmoke>(ovGraphicsEventsManager::EventType_CircleSmoke,
                                                                    position, mlVector3D(0.0f, 0.0f, 1.0f));
            // Set whatever came of the start, so smoke that found nothing free is not tried again.
            m_smokeStarted = true;
        }
    }
    m_lightingSwitcher->Setup(ovDynamicLightingDomain_Creatures, Sample(position),
                              ovDynamicLightingDomainSwitcher::SamplePointMode_World);
    m_actor->SetPosition(position);
}

void ovZuvizInRuinedMesh::Cull()
{
    if (m_depthWriteSwitcher != nullptr)
        m_depthWriteSwitcher->Cull();
}
