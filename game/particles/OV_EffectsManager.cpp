/*
 * Creates the shared effect objects in two startup phases, updates the lighting and the graphics
 * events each step, and deletes everything in one ordered shutdown. The default stem table also
 * stands here, with the world rules its rows point to. The two members that are updated or deleted
 * outside Shutdown are handled so that a null pointer does no harm. Nodes that belong in the scene
 * tree are attached right after they are built.
 */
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

// Points at the group constructed last, and is null once that group is destroyed.
ovWorldSpaceEffectGroup* ovWorldSpaceEffectGroup::s_instance = nullptr;

namespace
{

// The stem table stores the addresses of these rules, so they are constants that live as long as
// the program. The numbers are the worlds a rule names; a rule here takes one to three of them.
const ovEffectsObjectCreationRule_IsWorld c_onStreetsOrOffice(19, 20, 16);
const ovEffectsObjectCreationRule_IsWorld c_onMech(9);
const ovEffectsObjectCreationRule_IsWorld c_onStreets(19, 20);
const ovEffectsObjectCreationRule_IsWorld c_onTunnel(13);
const ovEffectsObjectCreationRule_IsWorld c_onQueen(18);
const ovEffectsObjectCreationRule_IsWorld c_onZazadi(27);
const ovEffectsObjectCreationRule_IsWorld c_onMechTunnelOrZazadi(9, 13, 27);

} // namespace

// Capacity, count, type, rule.
const ovEmitterStemDistribution s_ovDefaultEmitterStemDistribution[] = {
    {50, 50, ovParticleEmitterType_Standard, &c_onStreetsOrOffice},
    {50, 5, ovParticleEmitterType_Standard, nullptr},
    {100, 20, ovParticleEmitterType_Standard, nullptr},
    {300, 30, ovParticleEmitterType_Standard, nullptr},
    {1000, 5, ovParticleEmitterType_Standard, nullptr},
    {2000, 2, ovParticleEmitterType_Standard, &c_onMech},
    {100, 1, ovParticleEmitterType_SimplePath, nullptr},
    {50, 5, ovParticleEmitterType_Geometry, nullptr},
    {50, 10, ovParticleEmitterType_Gemini, nullptr},
    {120, 15, ovParticleEmitterType_Gemini, &c_onStreets},
    {250, 9, ovParticleEmitterType_Gemini, &c_onTunnel},
    {100, 15, ovParticleEmitterType_Gemini, &c_onQueen},
    {40, 15, ovParticleEmitterType_Distortion, &c_onStreets},
    {250, 20, ovParticleEmitterType_Rotate, nullptr},
    {250, 5, ovParticleEmitterType_Rotate, &c_onZazadi},
    {500, 1, ovParticleEmitterType_SimpleShadow, &c_onMech},
    {500, 4, ovParticleEmitterType_GeminiTrail, &c_onMechTunnelOrZazadi},
    {20, 5, ovParticleEmitterType_Fixed2, nullptr},
    {100, 5, ovParticleEmitterType_Fixed2, nullptr},
    {25, 10, ovParticleEmitterType_MultipleGeometry, nullptr},
    {125, 20, ovParticleEmitterType_GeminiTrail, &c_onQueen},
};
// Taken from the array itself, so a row added to or removed from the table needs no second edit.
// The 21 rows above give 21.
const int32_t s_ovDefaultEmitterStemDistributionCount =
    static_cast<int32_t>(sizeof(s_ovDefaultEmitterStemDistribution) / sizeof(s_ovDefaultEmitterStemDistribution[0]));

namespace
{

// Without a scene tree manager the node is simply left unattached, and startup carries on.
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
    // The test matters when a second group was built before this one died: the pointer then
    // belongs to the newer group and must stay.
    if (s_instance == this)
        s_instance = nullptr;
}

void ovWorldSpaceEffectGroup::Cull()
{
    // The base class name in the call is needed. A plain Cull() inside the lambda would be
    // dispatched back to this override and recurse without end.
    utRunTimed(utExecution_WorldSpaceEffectGroupCull, [this] { spxEffectGroup::Cull(); });
}

void ovWorldSpaceEffectGroup::Render()
{
    utRunTimed(utExecution_WorldSpaceEffectGroupRender, [this] { spxEffectGroup::Render(); });
}

// Expects the member pointers to be null, as they are after construction or after Shutdown,
// because each is assigned without deleting what it held.
void ovEffectsManager::StartupPhaseOne()
{
    // The step is a static setting of the emitter class, so it is in place before the archive
    // below builds the first stem.
    spxParticleEmitterBase::SetTimeStep(ovGame::GetStepTime());
    m_worldSpaceEffectGroup = new ovWorldSpaceEffectGroup;
    // The behaviour is handed over as owned by the node, which is why no member keeps it and
    // Shutdown does not delete it.
    m_worldSpaceEffectGroup->SetRenderBehaviour(new ovPreciseColorBlendAndDepthWriteClearBehaviour,
                                                spSceneNodeBehaviourUsage_Owned);
    AttachToEffects(*m_worldSpaceEffectGroup);
    m_particleGroupArchive = new ovParticleGroupArchive(m_stemTable, m_stemTableCount);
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
                   // The control is null before the first startup phase and after Shutdown; the
                   // graphics events are updated in either case.
                   if (m_dynamicLightingControl != nullptr)
                       m_dynamicLightingControl->Update();
                   ovGraphicsEventsManager::Update();
               });
}

void ovEffectsManager::DeleteScheduledObjects()
{
    delete m_scheduledObjectArchive;
    // Clearing the pointer lets Shutdown call this again after an early call: deleting null does
    // nothing.
    m_scheduledObjectArchive = nullptr;
}

// Every pointer is cleared after its delete, so the getters return null from then on and a second
// Shutdown finds nothing to free.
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
    DeleteScheduledObjects();
    // The sprites and stems go before the group that draws them.
    delete m_spriteArchive;
    m_spriteArchive = nullptr;
    delete m_particleGroupArchive;
    m_particleGroupArchive = nullptr;
    // The group's destructor also clears s_instance, so code that finds the group through it must
    // be finished by now.
    delete m_worldSpaceEffectGroup;
    m_worldSpaceEffectGroup = nullptr;
    delete m_volumeQueryControl;
    m_volumeQueryControl = nullptr;
    delete m_deferredRenderControl;
    m_deferredRenderControl = nullptr;
}
