/*
 * Plays a one-shot model animation as a sparkle. The model class loads a prototype through the
 * archive, sets its blending, and makes an actor and controller from the names found in its tree.
 * Each sparkle owns its actor, attached beneath its node, and is timed by the controller instead
 * of the base clock. SetActive rewinds and starts the animation, and UpdateSparkle switches the
 * sparkle off once it has finished.
 */
#include "game/effects/OV_SparkleGeneric.h"

#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "render/scene/SP_SceneUtil.h"

#include <strings.h>

namespace
{

constexpr const char* c_prototypePrefix = "AnimProto_";
// Counts the underscore too; it must change along with the prefix.
constexpr size_t c_prototypePrefixLength = 10;
constexpr uint32_t c_modelOptions = 16;

} // namespace

// Takes the first node in traversal order whose name has the prefix, ignoring case.
// "AnimProto_Spark" gives the source set "AnimSourceSet_Spark", since the tail is cut from the
// first underscore on. Both strings are left untouched when it returns false.
bool ovFindPrototypeAndSourceSetName(spSceneNode& root, kswString& prototypeName, kswString& sourceSetName)
{
    for (spSceneNode* node = &root; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&root, node))
    {
        const char* name = node->GetName();
        if (strncasecmp(name, c_prototypePrefix, c_prototypePrefixLength) != 0)
            continue;
        prototypeName = name;
        const size_t underscore = prototypeName.find('_');
        sourceSetName = kswString("AnimSourceSet") + prototypeName.substr(underscore);
        return true;
    }
    return false;
}

// ovSparkleGenericModel

ovSparkleGenericModel::ovSparkleGenericModel(const ovSparkleIdentifier& identifier) : m_identifier(identifier)
{
    ovModelArchive* archive = ovModelArchive::GetInstance();
    if (archive == nullptr)
        return;
    const ovModelDescription description(m_identifier.m_name, m_identifier.m_directory, c_modelOptions,
                                         ovManagedNodeType_None);
    m_prototype = archive->Load(description);
    if (m_prototype != nullptr)
    {
        ovSceneNodeUtil::SetTextureBlendTree(*m_prototype, 2);
        ovSceneNodeUtil::SetPixelBlendTree(*m_prototype, spPixelBlendMode_AddAlpha);
    }
}

ovSparkleGenericModel::~ovSparkleGenericModel()
{
    ovModelArchive* archive = ovModelArchive::GetInstance();
    if (m_prototype != nullptr && archive != nullptr)
        archive->ReleaseAndRemoveFromCache(*m_prototype);
    m_prototype = nullptr;
}

void ovSparkleGenericModel::KillPrototypeEffects()
{
    if (m_prototype != nullptr)
        ovSceneNodeUtil::RemoveEffectsFromUpdateList(*m_prototype);
}

void ovSparkleGenericModel::CreateActorAndController(bkAnimationActor*& actor,
                                                     bkAnimationController*& controller) const
{
    // Cleared first, so an early return leaves nulls. The caller may also get an actor with a null
    // controller.
    actor = nullptr;
    controller = nullptr;
    kswString prototypeName;
    kswString sourceSetName;
    if (m_prototype == nullptr || !ovFindPrototypeAndSourceSetName(*m_prototype, prototypeName, sourceSetName))
        return;
    actor = bkAnimationManager::CreateActor(prototypeName);
    if (actor == nullptr)
        return;
    actor->RegisterAnimation(bkAnimationManager::FindSourceSet(sourceSetName));
    controller = actor->GetController(m_identifier.m_name);
    // Falls back to the first controller when none carries the identifier's name.
    if (controller == nullptr && actor->GetControllerCount() > 0)
        controller = actor->GetController(0);
}

// ovSparkleGeneric

ovSparkleGeneric::ovSparkleGeneric(ovSparkleManager* manager, ovSparkleGenericModel& model) : ovSparkleBase(manager)
{
    model.CreateActorAndController(m_actor, m_controller);
    if (m_actor != nullptr)
    {
        m_actor->SetParent(this, 0);
        // Stays suspended until SetActive(true), matching the parked state of the base.
        m_actor->m_suspended = true;
    }
    if (m_controller != nullptr)
        m_controller->SetPlaybackType(bkAnimationPlaybackType::once);
    if (m_actor != nullptr)
        ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*m_actor);
    m_identifier = model.GetIdentifier();
    // Must follow the actor's attachment, or the enabler would be built over a tree without the
    // actor's effects.
    FindUpdateListEffects();
}

ovSparkleGeneric::~ovSparkleGeneric()
{
    // Runs before the base destructor, while the node that is the actor's parent still exists.
    delete m_actor;
    m_actor = nullptr;
}

void ovSparkleGeneric::UpdateSparkle(float)
{
    // A sparkle without an animation would keep its slot for good.
    if (m_controller == nullptr || m_controller->IsFinished())
        SetActive(false);
}

void ovSparkleGeneric::SetActive(bool on)
{
    ovSparkleBase::SetActive(on);
    if (m_controller != nullptr)
    {
        // Rewinding lets a controller that has played to its end run again on the next activation.
        m_controller->SetTime(0.0f);
        m_controller->SetPlaying(on);
    }
    if (m_actor != nullptr)
        m_actor->m_suspended = !on;
}
