/*
 * Switches the cull, update and reaction logics of incidental objects, retires objects, and builds
 * the actors and collision parts they use. The by-name calls resolve a name to an index through
 * the scene's logic set and go on to the by-index calls, which all end in Switch.
 * DecommissionObject skips Switch and detaches directly, since the closing Reset takes the place
 * of storing new indices. Both actor builders share MakeActor, and CreateCollisionNode leaves the
 * common node setup to InitialiseBackgroundCollisionNode. Nothing is kept here between calls: the
 * results live in the object, the scene or the returned pointer.
 */
#include "game/incidentals/OV_IncidentalUtil.h"

#include "game/core/OV_CollisionManager.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/materials/OV_TextureGroupUtil.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"
#include "render/scene/SP_InformationNode.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Trace.h"

#include <cstring>

namespace
{

// The object's current index of a kind: cull, update or one of the reactions.
enum class Slot
{
    Cull,
    Update,
    // Only this slot looks at the event kind; for the other two the callers pass
    // ovIncidentalEvent_None as a filler.
    Reaction,
};

// A lookup that yields null is skipped, so an object with no logic in the slot passes through
// without a call.
void Detach(const ovIncidentalLogicSet& logics, Slot slot, ovIncidentalEvent kind, int index,
            ovIncidentalObject& object, ovIncidentalScene& scene)
{
    switch (slot)
    {
    case Slot::Cull:
        if (const ovIncidentalCullLogic* logic = logics.CullLogic(index))
            logic->DetachFrom(object, scene);
        break;
    case Slot::Update:
        if (const ovIncidentalUpdateLogic* logic = logics.UpdateLogic(index))
            logic->DetachFrom(object, scene);
        break;
    case Slot::Reaction:
        if (const ovIncidentalReactionLogic* logic = logics.ReactionLogic(kind, index))
            logic->DetachFrom(object, scene);
        break;
    }
}

void Attach(const ovIncidentalLogicSet& logics, Slot slot, ovIncidentalEvent kind, int index,
            ovIncidentalObject& object, ovIncidentalScene& scene)
{
    switch (slot)
    {
    case Slot::Cull:
        if (const ovIncidentalCullLogic* logic = logics.CullLogic(index))
            logic->AttachTo(object, scene);
        break;
    case Slot::Update:
        if (const ovIncidentalUpdateLogic* logic = logics.UpdateLogic(index))
            logic->AttachTo(object, scene);
        break;
    case Slot::Reaction:
        if (const ovIncidentalReactionLogic* logic = logics.ReactionLogic(kind, index))
            logic->AttachTo(object, scene);
        break;
    }
}

// The reference current is the object's own index member, so storing to it changes the object.
// With current 3, index 5 and attach set, logic 3 is detached, 5 is stored and logic 5 is
// attached.
void Switch(ovIncidentalObject& object, ovIncidentalScene& scene, Slot slot, ovIncidentalEvent kind,
            int32_t& current, int index, bool attach)
{
    // The test looks at the index alone. An index stored earlier with attach false is therefore
    // not attached by repeating the call with attach true.
    if (index == current)
        return;
    const ovIncidentalLogicSet& logics = scene.LogicSet();
    Detach(logics, slot, kind, current, object, scene);
    // Stored between the two calls, so DetachFrom runs while the object still holds the old index
    // and AttachTo already finds the new one.
    current = index;
    // Without attach just the index changes hands. A later switch still calls DetachFrom for it,
    // so a logic's DetachFrom can run on an object that got no AttachTo from here.
    if (attach)
        Attach(logics, slot, kind, index, object, scene);
}

// The scene-node flags a collision node shows with when the collision scene view is on.
constexpr uint32_t c_collisionViewFlags = 0x1 | 0x2;

// An actor from the first animation prototype and source set of the tree, compiled for the
// incidental partition; null when either is missing.
bkAnimationActor* MakeActor(spSceneNode& root)
{
    bkAnimationPrototype* animation = ovFindFirstNodeOfType<bkAnimationPrototype>(root);
    bkAnimationSourceSet* sources = ovFindFirstNodeOfType<bkAnimationSourceSet>(root);
    if (animation == nullptr || sources == nullptr)
        return nullptr;
    // Allocated after both parts are known to exist, so the null return leaves nothing to free.
    // The caller takes over the pointer.
    auto* actor = new bkAnimationActor(animation);
    actor->RegisterAnimation(sources);
    ovTextureGroupUtil::CompileStateBlocks(*actor, ovManagedNodeType_IncidentalScene, true);
    ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToEffectGroups(*actor);
    ovSceneNodeUtil::RemoveBoundingVolumeTrees(*actor);
    return actor;
}

// Without a scene tree manager the node stays unattached, and the callers carry on with it all the
// same.
void AttachNonRendering(spSceneNode& node)
{
    if (ovSceneTreeManager* manager = ovSceneTreeManager::GetInstance())
        manager->AttachNode(node, ovManagedNodeType_NonRendering);
}

// Copies at most the limit's characters of [begin, end) into the buffer and ends it.
void CopyCut(char* buffer, const char* begin, size_t length)
{
    // The buffer must hold c_maxValueLength + 1 characters: a length of 200 keeps 127, and the
    // terminator goes to index 127.
    const size_t kept = length < ovIncidentalUtil::c_maxValueLength ? length : ovIncidentalUtil::c_maxValueLength;
    // Copied by count rather than up to a terminator, because a logic name ends at a blank in the
    // middle of the value.
    std::memcpy(buffer, begin, kept);
    buffer[kept] = '\0';
}

} // namespace

void ovIncidentalUtil::ApplyCullLogic(ovIncidentalObject& object, ovIncidentalScene& scene, int index, bool attach)
{
    Switch(object, scene, Slot::Cull, ovIncidentalEvent_None, object.m_cullerIndex, index, attach);
}

void ovIncidentalUtil::ApplyUpdateLogic(ovIncidentalObject& object, ovIncidentalScene& scene, int index,
                                        bool attach)
{
    Switch(object, scene, Slot::Update, ovIncidentalEvent_None, object.m_updaterIndex, index, attach);
}

void ovIncidentalUtil::ApplyReactionLogic(ovIncidentalObject& object, ovIncidentalScene& scene,
                                          ovIncidentalEvent kind, int index, bool attach)
{
    // The kind becomes a subscript of m_reactorIndex below, so a kind outside the array is dropped
    // here without any change.
    if (kind < 0 || kind >= c_ovIncidentalReactionKinds)
        return;
    Switch(object, scene, Slot::Reaction, kind, object.m_reactorIndex[kind], index, attach);
}

void ovIncidentalUtil::ApplyCullLogic(ovIncidentalObject& object, ovIncidentalScene& scene, const char* name,
                                      bool attach)
{
    // A null name is looked up as an empty string, so the finder gets a valid pointer. Whatever
    // index it returns goes through the normal switch.
    ApplyCullLogic(object, scene, scene.LogicSet().FindCuller(name != nullptr ? name : ""), attach);
}

void ovIncidentalUtil::ApplyUpdateLogic(ovIncidentalObject& object, ovIncidentalScene& scene, const char* name,
                                        bool attach)
{
    ApplyUpdateLogic(object, scene, scene.LogicSet().FindUpdater(name != nullptr ? name : ""), attach);
}

void ovIncidentalUtil::ApplyReactionLogic(ovIncidentalObject& object, ovIncidentalScene& scene,
                                          ovIncidentalEvent kind, const char* name, bool attach)
{
    const char* value = name != nullptr ? name : "";
    // Other kinds take the whole value as the logic's name, blanks included; only the message
    // handler's value is split.
    if (kind != ovIncidentalEvent_MessageHandler)
    {
        ApplyReactionLogic(object, scene, kind, scene.LogicSet().FindReactor(kind, value), attach);
        return;
    }
    // "<logic> <type>": the logic's name, then after the first run of blanks the message type.
    char logicName[c_maxValueLength + 1];
    char type[c_maxValueLength + 1];
    // For "Explode  BigHit" the first blank is at index 7, so the logic name is "Explode", and
    // skipping both blanks leaves "BigHit" as the type. Later blanks stay in the type, and tabs do
    // not count as separators.
    const char* blank = std::strchr(value, ' ');
    CopyCut(logicName, value, blank != nullptr ? static_cast<size_t>(blank - value) : std::strlen(value));
    // With no blank in the value the type stays empty, and it is still passed to the scene below.
    const char* typeBegin = "";
    if (blank != nullptr)
    {
        typeBegin = blank;
        // Stops at the terminator as well, so a value that ends in blanks gives an empty type.
        while (*typeBegin == ' ')
            ++typeBegin;
    }
    CopyCut(type, typeBegin, std::strlen(typeBegin));
    // The logic is switched before the message type is stored, so the DetachFrom and AttachTo
    // called here still see the object's previous m_messageType.
    ApplyReactionLogic(object, scene, kind, scene.LogicSet().FindReactor(kind, logicName), attach);
    object.m_messageType = scene.ReactToMessageType(type);
}

void ovIncidentalUtil::DecommissionObject(ovIncidentalObject& object, ovIncidentalScene& scene)
{
    // The detaches read the indices held in the object, so they must all come before Reset.
    const ovIncidentalLogicSet& logics = scene.LogicSet();
    for (int kind = 0; kind < c_ovIncidentalReactionKinds; ++kind)
        Detach(logics, Slot::Reaction, static_cast<ovIncidentalEvent>(kind), object.m_reactorIndex[kind], object,
               scene);
    Detach(logics, Slot::Cull, ovIncidentalEvent_None, object.m_cullerIndex, object, scene);
    Detach(logics, Slot::Update, ovIncidentalEvent_None, object.m_updaterIndex, object, scene);
    // Deleted after the detaches, so a logic's DetachFrom can still reach the actor. The pointer
    // is cleared before Reset so that no stale address is left in the object.
    delete object.m_animationActor;
    object.m_animationActor = nullptr;
    object.Reset();
}

void ovIncidentalUtil::CreateAnimationActor(ovIncidentalObject& object, const ovIncidentalScene& scene,
                                            int alternative)
{
    // An existing actor is kept even when another alternative is asked for; to change trees, the
    // old actor must be deleted and its pointer cleared first.
    if (object.m_animationActor != nullptr)
        return;
    const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex);
    if (prototype == nullptr)
        return;
    spSceneNode* root = nullptr;
    // Any number other than -1 that lies outside the alternative array leaves root null, and the
    // call ends without an actor.
    if (alternative == -1)
        root = prototype->m_scene;
    else if (alternative >= 0 && alternative < ovIncidentalPrototype::c_maxAlternativeScenes)
        root = prototype->m_alternativeScenes[alternative];
    if (root == nullptr)
        return;
    // This may store null when the tree lacks a part; the object then counts as having no actor
    // and a later call tries again.
    object.m_animationActor = MakeActor(*root);
}

void ovIncidentalUtil::CreateAnimationActor(ovIncidentalObjectStreamlined& object, const ovIncidentalScene&)
{
    if (object.m_animationActor != nullptr || object.m_sceneNode == nullptr)
        return;
    object.m_animationActor = MakeActor(*object.m_sceneNode);
    if (object.m_animationActor == nullptr)
        return;
    // A holder left from an earlier actor is reused as it is, so the placement below happens just
    // for a new one.
    if (object.m_actorNode == nullptr)
    {
        object.m_actorNode = new spSceneNode;
        object.m_actorNode->SetAttribute(0x2, false);
        // Placed at once: the transform is made here, at load, not by the first step.
        object.m_actorNode->SetLocalToParentTransform(object.m_transform);
        AttachNonRendering(*object.m_actorNode);
    }
    object.m_animationActor->SetParent(object.m_actorNode, spSceneNode::c_first);
}

plxCollisionNode* ovIncidentalUtil::CreateCollisionNode(ovIncidentalObjectStreamlined& object,
                                                        plxCollisionNode::CollisionHandler* handler,
                                                        const ovIncidentalScene& scene)
{
    mlVector3D minimum(0.0f, 0.0f, 0.0f);
    mlVector3D maximum(0.0f, 0.0f, 0.0f);
    if (const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex))
    {
        minimum = prototype->m_boundingBox.m_min;
        maximum = prototype->m_boundingBox.m_max;
    }
    auto* node = new plxCollisionNode(ovCollisionEntity::c_strIncidentalBackground, minimum, maximum);
    AttachNonRendering(*node);
    // The placement must be set before the initialising call, which ends by teleporting the node
    // to it.
    node->SetLocalToParentTransform(object.m_transform);
    InitialiseBackgroundCollisionNode(object, *node, handler);
    node->SetStationary(true);
    return node;
}

void ovIncidentalUtil::InitialiseBackgroundCollisionNode(ovIncidentalObjectStreamlined& object,
                                                         plxCollisionNode& node,
                                                         plxCollisionNode::CollisionHandler* handler)
{
    // Set here too, although CreateCollisionNode already builds its node with this type, so that a
    // node built under another type ends up the same.
    node.SetTypeName(ovCollisionEntity::c_strIncidentalBackground);
    node.SetCollisionHandler(handler);
    // The node holds a plain pointer to the object, so the object must not be deleted or moved
    // while the node can still report collisions.
    node.SetUserData(&object);
    node.Register(ovCollisionEntity::c_strIncidentalBackground);
    // Without a game configuration the node stays hidden.
    const bool shown =
        shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_loadCollisionSceneView;
    node.SetAttribute(c_collisionViewFlags, shown);
    node.Enable();
    node.Teleport();
}

plCollisionEntity* ovIncidentalUtil::CreateCollisionEntity(ovIncidentalObject& object, ovIncidentalScene&,
                                                           plCollisionMaterial* material)
{
    // The manager is given the address of the object's own body, not a copy made here.
    plCollisionEntity* entity =
        plCollisionManager::CreateCollisionEntity(&object.m_body, object.m_collisionModel, material);
    if (entity != nullptr)
        entity->SetStationary(true);
    return entity;
}

// The same for a particle and model path held outside an ovIncidentalObject; a null entity is
// passed on to the caller here too.
plCollisionEntity* ovIncidentalUtil::CreateCollisionEntity(plPhysicsKinematicParticle& particle,
                                                           plCollisionModelPath& path, ovIncidentalScene&,
                                                           plCollisionMaterial* material)
{
    plCollisionEntity* entity = plCollisionManager::CreateCollisionEntity(&particle, &path, material);
    if (entity != nullptr)
        entity->SetStationary(true);
    return entity;
}

spInformationNode* ovIncidentalUtil::FindInformationNode(spSceneNode& node)
{
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // The name is tested before the type, so such a child is passed over even when it is an
        // information node.
        if (std::strcmp(child->GetName(), "ExporterInfo") == 0)
            continue;
        // The type must match exactly: a node of a class derived from spInformationNode is not
        // accepted. The match is what makes the cast valid.
        if (child->GetTypeInformation() == spInformationNode::GetStaticTypeInformation())
            return static_cast<spInformationNode*>(child);
    }
    return nullptr;
}

spSceneNode* ovIncidentalUtil::FindStreamlinedInformationNode(ovIncidentalObjectStreamlined& object,
                                                              const ovIncidentalScene& scene)
{
    const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex);
    if (prototype == nullptr || prototype->m_scene == nullptr)
        return nullptr;
    // The search runs in the prototype's tree, not the object's own, so objects with the same
    // prototype and identifier get the same node; changing it affects them all.
    return prototype->m_scene->FindNode(object.m_prototypeIdentifier.c_str());
}

// The header declares this instantiation extern, so other units rely on the definition generated
// here; without it their calls would not link.
template ovGlowingSphereFlash* ovScheduledObjectArchive_FindFreeObject<ovGlowingSphereFlash>();

void ovIncidentalUtil::TraceObject(const char* who, const ovIncidentalObject& object, const ovIncidentalScene& scene,
                                   const char* what)
{
    // An object without a prototype is still traced, with an empty name. A full line reads: Scene
    // -- "Barrel" at (1.000, 2.500, 0.000) removed.
    const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex);
    const mlVector3D at = object.m_transform.GetTranslation();
    kswTraceOutput("%s -- \"%s\" at (%.3f, %.3f, %.3f) %s\n", who, prototype != nullptr ? prototype->GetName() : "",
                   at.x, at.y, at.z, what);
}
