/*
 * Startup loads the models, builds one suspended actor per prototype and wraps it in a
 * reference-counted scene prototype. Pick-ups receive light instances of that prototype, so all of
 * them show the same actor, and its suspended flag, set by the two counting methods, runs or stops
 * the animation for all at once. The rings made from the sprite model differ: each call builds a
 * separate actor that the counts do not touch. The sine table's pointer doubles as the started
 * flag, which is why Startup and Shutdown both test it first.
 */
#include "game/incidentals/OV_PickupManager.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/materials/OV_TextureGroupUtil.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_String.h"
#include "support/ML_Scalar.h"

#include <cstring>

namespace
{

// Flag 0x2 of the scene-node flag word: shown.
constexpr uint32_t c_shownBit = 0x2;
// The model archive's load options: optimised, and managed.
constexpr int c_loadFlags = 144;
constexpr ovManagedNodeType c_nodeType = ovManagedNodeType_Pickup;

spSceneNode* LoadModel(const char* name)
{
    ovModelArchive* archive = ovModelArchive::GetInstance();
    if (archive == nullptr)
        return nullptr;
    return archive->Load(
        ovModelDescription(name, ovPickupManager::c_directory, c_loadFlags, ovManagedNodeType_None));
}

// A model handed out by the archive goes back through it, leaving its cache as well; plain
// deletion is for when the archive no longer exists.
void ReleaseModel(spSceneNode* model)
{
    if (model == nullptr)
        return;
    if (ovModelArchive* archive = ovModelArchive::GetInstance())
        archive->ReleaseAndRemoveFromCache(*model);
    else
        delete model;
}

// Compares the first six characters only, so every effect type that begins with "Sprite" matches.
bool IsSprite(const spxEffectBase& effect)
{
    return std::strncmp(effect.GetEffectType(), "Sprite", 6) == 0;
}

} // namespace

const char* const ovPickupManager::c_directory = "/pickups/";
const char* const ovPickupManager::c_modelNames[Prototype_Count] = {"Orvpickup", "SBpickup", "FHpickup",
                                                                    "HHpickup", "PickupRings"};
const char* const ovPickupManager::c_spriteModelName = "PickupSprites";

ovSinLookupTable* ovPickupManager::s_lookupTable = nullptr;
spSceneNode* ovPickupManager::s_modelSource[Prototype_Count] = {};
spSceneNodePrototype* ovPickupManager::s_prototypeActor[Prototype_Count] = {};
int ovPickupManager::s_activeResourceCounter[Prototype_Count] = {};
spSceneNode* ovPickupManager::s_spriteSource = nullptr;

// With 50 entries the step is about 0.1257 and the half step about 0.0628. Entry i holds the sine
// of i steps, from 0 up to just short of a full turn.
ovSinLookupTable::ovSinLookupTable() : m_step(2.0f * c_mlPi / c_count), m_halfStep(c_mlPi / c_count)
{
    for (int i = 0; i < c_count; ++i)
        m_entries[i] = mlSinFast(mlAngleNormalise(m_step * static_cast<float>(i)));
}

// Adding half a step before truncating rounds to the nearest entry. Sin(1.0) gives a = 1.063, then
// (1.063 + 3.142) / 0.1257 = 33.46, so entry 33, about -0.84: the opposite sign of the true sine
// of 1.
float ovSinLookupTable::Sin(float angle) const
{
    const float a = mlAngleNormalise(angle + m_halfStep);
    int index = static_cast<int>((a + c_mlPi) / m_step);
    // An angle normalised to exactly pi would give index 50, one past the table, so the index is
    // held to 0 to 49.
    index = index < 0 ? 0 : (index >= c_count ? c_count - 1 : index);
    return m_entries[index];
}

// Moves the angle a quarter turn and so inherits the half-turn offset of Sin: Cos(0) is about -1.
float ovSinLookupTable::Cos(float angle) const
{
    return Sin(angle + 0.5f * c_mlPi);
}

bkAnimationActor* ovPickupManager::MakeActor(const char* name)
{
    const kswString prototypeName = kswString("AnimProto_") + name;
    // Looked up before anything is created, so a model without animation yields null and leaves
    // nothing to free.
    if (bkAnimationManager::FindPrototype(prototypeName) == nullptr)
        return nullptr;
    bkAnimationActor* actor = ovAnimationManager::CreateActor(prototypeName, false);
    actor->Scale(c_actorScale);
    actor->m_alwaysApply = true;
    const kswString setName = kswString("AnimSourceSet_") + name;
    // The source set is optional: without it the actor is still returned.
    if (bkAnimationManager::FindSourceSet(setName) != nullptr)
        ovAnimationManager::ApplySourceSet(actor, setName);
    // The controller below is set playing although the actor is suspended, so clearing this one
    // flag later is enough to start the loop.
    actor->m_suspended = true;
    if (bkAnimationController* controller = actor->GetController(0))
    {
        controller->SetPlaying(true);
        controller->SetPlaybackSpeed(1.0f);
        controller->SetPlaybackType(bkAnimationPlaybackType::loop);
    }
    ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToEffectGroups(*actor);
    return actor;
}

void ovPickupManager::Startup(dkDatabase*)
{
    if (s_lookupTable != nullptr)
        return;
    for (int& count : s_activeResourceCounter)
        count = 0;
    // Set before any model loads, so a start-up that ends early still counts as started and
    // Shutdown frees whatever was made.
    s_lookupTable = new ovSinLookupTable;

    ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance();
    for (int p = 0; p < Prototype_Count; ++p)
    {
        spSceneNode* loaded = LoadModel(c_modelNames[p]);
        if (loaded == nullptr)
            return;
        // A clone is kept and the loaded model goes straight back to the archive. The clones
        // therefore belong to the manager, and Shutdown deletes them directly, while the sprite
        // model, kept as loaded, is returned through ReleaseModel.
        s_modelSource[p] = loaded->Clone();
        ReleaseModel(loaded);
        s_modelSource[p]->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        s_modelSource[p]->SetAttribute(c_shownBit, false);
        if (trees != nullptr)
            ovTextureGroupUtil::AddTexturesToTextureGroup(*s_modelSource[p], c_nodeType, false);
    }
    for (int p = 0; p < Prototype_Count; ++p)
    {
        // A prototype without animation has no actor: its pick-ups show no model of it.
        bkAnimationActor* actor = MakeActor(c_modelNames[p]);
        if (actor == nullptr)
            continue;
        // The actor's textures are drawn from the pick-ups' group too.
        if (trees != nullptr)
            ovTextureGroupUtil::AddTexturesToTextureGroup(*actor, c_nodeType, false);
        s_prototypeActor[p] = new spSceneNodePrototype(actor);
        // This reference is the manager's own hold on the prototype; Shutdown gives it up with
        // spReleasePrototype.
        s_prototypeActor[p]->AddReference();
    }

    s_spriteSource = LoadModel(c_spriteModelName);
    if (s_spriteSource == nullptr)
        return;
    // Walks the whole sprite tree and shrinks only the sprite effects: a radius of 2 becomes 0.6.
    for (spSceneNode* node = s_spriteSource; node != nullptr;
         node = spSceneUtil::GetNextInTreeTraversal(s_spriteSource, node))
        if (spxEffectGroup* group = ovSceneNodeUtil::CastToEffectGroup(*node))
            for (int i = 0; i < group->GetEffectCount(); ++i)
                if (spxEffectBase* effect = group->GetEffect(i); effect != nullptr && IsSprite(*effect))
                    effect->SetRadius(effect->GetRadius() * c_actorScale);

    if (trees == nullptr)
        return;
    // The ring actors are made later: their prototype's textures join the group now.
    kswString ringsName = "AnimProto_";
    // Has to spell the same name MakeActor builds, "AnimProto_PickupSprites", or the ring textures
    // are not found here.
    ringsName += c_spriteModelName;
    if (bkAnimationPrototype* rings = bkAnimationManager::FindPrototype(ringsName))
        ovTextureGroupUtil::AddTexturesToTextureGroup(*rings, c_nodeType, false);
    // The order counts: the textures of models, actors and rings join the group first, then the
    // group is resolved, and only then are state blocks compiled against it.
    if (!trees->IsTextureGroupResolved(c_nodeType))
        trees->ResolveTextureGroup(c_nodeType);
    for (spSceneNodePrototype* prototype : s_prototypeActor)
        if (prototype != nullptr)
            ovTextureGroupUtil::CompileStateBlocks(*prototype->GetRoot(), c_nodeType, true);
}

void ovPickupManager::Shutdown()
{
    if (s_lookupTable == nullptr)
        return;
    delete s_lookupTable;
    s_lookupTable = nullptr;
    // Each pointer is cleared once released, so the getters return null and a later Startup begins
    // from an empty state.
    ReleaseModel(s_spriteSource);
    s_spriteSource = nullptr;
    for (spSceneNodePrototype*& prototype : s_prototypeActor)
    {
        if (prototype != nullptr)
            spReleasePrototype(prototype);
        prototype = nullptr;
    }
    for (spSceneNode*& model : s_modelSource)
    {
        delete model;
        model = nullptr;
    }
}

spSceneNode* ovPickupManager::GetPrototypeModel(Prototype prototype)
{
    if (prototype < 0 || prototype >= Prototype_Count || s_prototypeActor[prototype] == nullptr)
        return nullptr;
    return new spSceneNodeInstance(s_prototypeActor[prototype], 0);
}

bkAnimationActor* ovPickupManager::GetPickupRings()
{
    // The loaded sprite model acts as a gate: if start-up ended before it, no rings are made even
    // when their animation prototype exists.
    if (s_spriteSource == nullptr)
        return nullptr;
    bkAnimationActor* actor = MakeActor(c_spriteModelName);
    // Startup compiles only the five shared prototypes, so each new ring actor needs its own state
    // blocks compiled here.
    if (actor != nullptr)
        ovTextureGroupUtil::CompileStateBlocks(*actor, c_nodeType, true);
    return actor;
}

bkAnimationActor* ovPickupManager::GetPrototypeActor(Prototype prototype)
{
    if (prototype < 0 || prototype >= Prototype_Count || s_prototypeActor[prototype] == nullptr)
        return nullptr;
    return static_cast<bkAnimationActor*>(s_prototypeActor[prototype]->GetRoot());
}

// The index is not checked, so callers pass a real prototype, 0 to 4. The count moves even when
// the prototype has no actor, which keeps the pairs balanced without models.
int ovPickupManager::IncrementActiveResource(Prototype prototype)
{
    const int count = ++s_activeResourceCounter[prototype];
    if (bkAnimationActor* actor = GetPrototypeActor(prototype))
        actor->m_suspended = false;
    return count;
}

int ovPickupManager::DecrementActiveResource(Prototype prototype)
{
    const int count = --s_activeResourceCounter[prototype];
    // Only a count of exactly zero suspends, so each decrement must answer one increment: with two
    // pick-ups shown the count goes 2, 1, 0 and the animation runs until the second leaves.
    if (bkAnimationActor* actor = GetPrototypeActor(prototype))
        actor->m_suspended = count == 0;
    return count;
}
