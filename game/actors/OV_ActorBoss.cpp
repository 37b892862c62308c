/*
 * Builds a boss's animated body from a record of names, moves it in and out of the scene, and
 * relays the contacts of its collision box to virtual operations. The life cycle runs
 * PostBaseClassConstructor once, then pairs of Initialise and Uninitialise, then
 * PreBaseClassDestructor before the destructor. m_staticData doubles as the mark that the build
 * has run, and m_initialised as the mark that the body is in play. A contact travels from the box
 * to the handler, and from there to the boss's own virtual method.
 */
#include "game/actors/OV_ActorBoss.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Fatal.h"

namespace
{

// Scene-node flags: 0x2 shows a body, 0x1 draws a collision box.
constexpr uint32_t c_bossShownFlag = 0x2;
// Separate bits, so they can be set together: 0x2 | 0x1 gives 0x3.
constexpr uint32_t c_bossDrawBoxFlag = 0x1;

} // namespace

void ovActorBossCollisionHandler::HandleCollisionNormalisation_Internal(plxCollisionNode* node,
                                                                        const mlVector3D& normal)
{
    // A virtual call, so an override in the concrete body receives the contact.
    m_boss->HandleCollisionNormalisation(node, normal);
}

void ovActorBossCollisionHandler::HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data)
{
    m_boss->HandleObjectCollision(data->m_node, data);
}

void ovActorBossCollisionHandler::HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data)
{
    m_boss->HandleWorldCollision(data->m_node, data);
}

ovActorBoss::ovActorBoss() = default;

// The actor's tree goes before the handler because the box in that tree was given a raw pointer to
// it. An archive model is not released here; PreBaseClassDestructor does that.
ovActorBoss::~ovActorBoss()
{
    // The collision box and the surface animation go with the actor's tree.
    delete m_animationActor;
    m_animationActor = nullptr;
    delete m_bossCollisionHandler;
    m_bossCollisionHandler = nullptr;
}

bool ovActorBoss::RenderNonSceneCollision()
{
    // Without a configuration instance the answer is false, so boxes stay undrawn.
    return shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
}

void ovActorBoss::PostBaseClassConstructor(const ovActorBossStaticData* data, bool useAnimationManager,
                                           bool findCollisionBox)
{
    if (m_staticData != nullptr)
        KSW_FATAL("[ovActorBoss::PostBaseClassConstructor] This startup function should not be called twice.");
    m_staticData = data;
    if (data == nullptr)
        KSW_FATAL("ovActorBoss::ovActorBoss no static data\n");
    m_initialised = false;

    const kswString prototype(data->m_prototypeName != nullptr ? data->m_prototypeName : "");
    if (useAnimationManager)
    {
        m_animationActor = ovAnimationManager::CreateActor(prototype, m_compileStateBlocks);
    }
    else
    {
        // The first attempt succeeds when the library already has the prototype. Only a null
        // result leads to the archive load and a second attempt, so m_model stays null in the
        // other cases.
        m_animationActor = bkAnimationManager::CreateActor(prototype);
        ovModelArchive* archive = ovModelArchive::GetInstance();
        if (m_animationActor == nullptr && archive != nullptr && data->m_modelDescription != nullptr)
        {
            m_model = archive->Load(*data->m_modelDescription);
            m_animationActor = bkAnimationManager::CreateActor(prototype);
        }
    }
    ovAnimationManager::ApplySourceSet(m_animationActor,
                                       kswString(data->m_sourceSetName != nullptr ? data->m_sourceSetName : ""));

    if (findCollisionBox)
    {
        spSceneNode* box =
            data->m_collisionBoxName != nullptr ? m_animationActor->FindNode(data->m_collisionBoxName) : nullptr;
        // The type must match exactly before the cast; a node with other type information is
        // treated as not found.
        if (box != nullptr && box->GetTypeInformation() == plxCollisionNode::GetStaticTypeInformation())
            m_collisionNode = static_cast<plxCollisionNode*>(box);
        // Null here covers three cases: no box name in the record, no node of that name, or a node
        // of another type.
        if (m_collisionNode == nullptr)
            KSW_FATAL("ovActorBoss::Initialise Failed to find collision node for actor %s, collisionbox %s\n",
                      m_animationActor->GetName(), data->m_collisionBoxName != nullptr ? data->m_collisionBoxName : "");
        m_collisionNode->SetTypeName(data->m_collisionTypeName != nullptr ? data->m_collisionTypeName : "");
        m_collisionNode->SetAttribute(c_bossDrawBoxFlag, RenderNonSceneCollision());
    }

    // Once inserted, the animation belongs to the actor's tree, so the destructor does not delete
    // it separately.
    m_surfaceAnimation = new ovBossCharacterSurfacePropertiesAnimation;
    ovSceneNodeUtil::InsertAtTopOfTree(*m_surfaceAnimation, *m_animationActor);
    m_surfaceAnimation->CreateData();
}

void ovActorBoss::PreBaseClassDestructor()
{
    if (m_model == nullptr)
        return;
    if (ovModelArchive* archive = ovModelArchive::GetInstance())
        archive->ReleaseModel(*m_model);
    // Cleared even when the archive is already gone, so a second call returns early.
    m_model = nullptr;
}

void ovActorBoss::Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature)
{
    // A body already in play must go through Uninitialise before it can be placed again.
    if (m_initialised)
        KSW_FATAL("ovActorBoss::Initialise already initialised\n");
    if (creature == nullptr)
        KSW_FATAL("ovActorBoss::Initialise no creature\n");
    m_creature = creature;

    m_animationActor->m_suspended = false;
    m_animationActor->SetAttribute(c_bossShownFlag, true);
    m_animationActor->SetPosition(position);
    m_animationActor->SetOrientation(orientation);
    if (ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance())
        trees->AttachNode(*m_animationActor, ovManagedNodeType_Creature);

    ovAnimationManager::ApplyActionToAllControllers(m_animationActor, ovControllerAction_Play, false);
    ovAnimationManager::ApplyActionToAllControllers(m_animationActor, ovControllerAction_Weight, 1.0f);
    ovAnimationManager::ApplyActionToAllControllers(m_animationActor, ovControllerAction_PlaybackSpeed, 1.0f);

    if (m_collisionNode != nullptr)
    {
        // One identifier shared by all bosses, constructed on the first call that reaches it.
        static const kswString bossCollisionIdentifier("ActorBoss");
        // Kept across Uninitialise, so a later Initialise reuses the same handler, as it does one
        // that the body made beforehand.
        if (m_bossCollisionHandler == nullptr)
            m_bossCollisionHandler = new ovActorBossCollisionHandler(this);
        // Ties the box to its creature, so code that holds only the node can get back to it.
        m_collisionNode->SetUserData(creature);
        m_collisionNode->Register(bossCollisionIdentifier);
        m_collisionNode->Enable();
        m_collisionNode->SetAttribute(c_bossShownFlag, RenderNonSceneCollision());
        m_collisionNode->SetCollisionHandler(m_bossCollisionHandler);
    }

    if (m_surfaceAnimation != nullptr)
        m_surfaceAnimation->Reset();
    m_initialised = true;
}

void ovActorBoss::Uninitialise()
{
    // Makes a repeated call, or one before the first Initialise, harmless to the actor and box.
    if (!m_initialised)
        return;
    ovAnimationManager::ApplyActionToAllControllers(m_animationActor, ovControllerAction_Play, false);
    if (m_collisionNode != nullptr)
    {
        m_collisionNode->Deregister();
        m_collisionNode->Disable();
        m_collisionNode->SetAttribute(c_bossShownFlag, false);
    }
    m_animationActor->m_suspended = true;
    m_animationActor->SetAttribute(c_bossShownFlag, false);
    // Detaching does not delete the actor: m_animationActor still owns it, and the next Initialise
    // attaches it again.
    m_animationActor->SetParent(nullptr, 0);
    m_initialised = false;
}

// Independent of m_initialised: the actor keeps its place in the scene tree, the box its
// registration, and no controller action is applied. It needs an actor, so call it only after the
// build.
void ovActorBoss::SetActive(bool active)
{
    m_animationActor->m_suspended = !active;
    m_animationActor->SetAttribute(c_bossShownFlag | c_bossDrawBoxFlag, active);
    if (m_collisionNode == nullptr)
        return;
    if (active)
        m_collisionNode->Enable();
    else
        m_collisionNode->Disable();
}

mlTransform ovActorBoss::GetTransform()
{
    // The transform is relative to the parent node, not necessarily to the world. The actor is
    // null until PostBaseClassConstructor has run.
    const mlTransform* transform =
        m_animationActor != nullptr ? m_animationActor->GetLocalToParentTransform() : nullptr;
    // The copy's matrix is out of date.
    return transform != nullptr ? mlTransform(*transform) : mlTransform();
}

// These three defaults ignore the contact, so a concrete body overrides only the kinds it reacts
// to.
void ovActorBoss::HandleCollisionNormalisation(plxCollisionNode*, const mlVector3D&) {}

void ovActorBoss::HandleObjectCollision(plxCollisionNode*, plxCollisionNode::ObjectCollisionData*) {}

void ovActorBoss::HandleWorldCollision(plxCollisionNode*, plxCollisionNode::WorldCollisionData*) {}
