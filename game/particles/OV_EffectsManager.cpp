#include "game/particles/OV_EffectsManager.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_Sprite.h"
#include "game/incidentals/OV_StaticSceneReaction.h"
#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/materials/OV_VolumeQueryControl.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/player/OV_AfterImageArchive.h"

#include "render/extras/effects/SP_ParticleEmitter.h"
#include "shell/UT_ExecutionProfiler.h"

ovWorldSpaceEffectGroup* ovWorldSpaceEffectGroup::s_instance = nullptr;

namespace
{

void AttachToEffects(spSceneNode& node)
{
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(node, ovManagedNodeType_Effects);
}

} // namespace

ovWorldSpaceEffectGroup::ovWorldSpaceEffectGroup()
{
    s_instance = this;
}

ovWorldSpaceEffectGroup::~ovWorldSpaceEffectGroup()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void ovWorldSpaceEffectGroup::Cull()
{
    utRunTimed(utExecution_WorldSpaceEffectGroupCull, [this] { spxEffectGroup::Cull(); });
}

void ovWorldSpaceEffectGroup::Render()
{
    utRunTimed(utExecution_WorldSpaceEffectGroupRender, [this] { spxEffectGroup::Render(); });
}

void ovEffectsManager::StartupPhaseOne()
{
    spxParticleEmitterBase::SetTimeStep(ovGame::GetStepTime());
    m_worldSpaceEffectGroup = new ovWorldSpaceEffectGroup;
    m_worldSpaceEffectGroup->SetRenderBehaviour(new ovPreciseColorBlendAndDepthWriteClearBehaviour,
                                                spSceneNodeBehaviourUsage_Owned);
    AttachToEffects(*m_worldSpaceEffectGroup);
    m_deferredRenderControl = new ovDeferredRenderControl;
    AttachToEffects(*m_deferredRenderControl);
    m_dynamicLightingControl = new ovDynamicLightingControl;
    ovInitialiseDynamicLighting_PhaseOne();
    m_renderStateBlockArchive = new ovRenderStateBlockArchive;
    m_spriteArchive = new ovSpriteArchive(ovSpriteArchive::c_gameSpriteCount);
    m_staticSceneReaction = new ovStaticSceneReaction;
    AttachToEffects(*m_staticSceneReaction);
    m_afterImageArchive = new ovAfterImageArchive;
    m_volumeQueryControl = new ovVolumeQueryControl;
}

void ovEffectsManager::StartupPhaseTwo()
{
    m_scheduledObjectArchive = new ovScheduledObjectArchive;
    AttachToEffects(*m_scheduledObjectArchive);
    m_materialAttachmentArchive = new ovMaterialAttachmentArchive;
}

void ovEffectsManager::Update()
{
    utRunTimed(utExecution_EffectsManagerUpdate,
               [this]
               {
                   if (m_dynamicLightingControl != nullptr)
                       m_dynamicLightingControl->Update();
                   ovGraphicsEventsManager::Update();
               });
}

void ovEffectsManager::Shutdown()
{
    delete m_dynamicLightingControl;
    m_dynamicLightingControl = nullptr;
    delete m_afterImageArchive;
    m_afterImageArchive = nullptr;
    delete m_renderStateBlockArchive;
    m_renderStateBlockArchive = nullptr;
    delete m_staticSceneReaction;
    m_staticSceneReaction = nullptr;
    delete m_materialAttachmentArchive;
    m_materialAttachmentArchive = nullptr;
    delete m_scheduledObjectArchive;
    m_scheduledObjectArchive = nullptr;
    // The sprites and stems go before the group that draws them.
    delete m_spriteArchive;
    m_spriteArchive = nullptr;
    ovParticleGroupArchive::Shutdown();
    delete m_worldSpaceEffectGroup;
    m_worldSpaceEffectGroup = nullptr;
    delete m_volumeQueryControl;
    m_volumeQueryControl = nullptr;
    delete m_deferredRenderControl;
    m_deferredRenderControl = nullptr;
}
