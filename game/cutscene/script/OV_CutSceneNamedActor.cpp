/*
 * Binds a name from a cut-scene script to the thing it stands for and hands out that thing's node,
 * animation actor and command interface. LoadSource or Load fills in the names and a first idea of
 * the kind, and Init then settles the kind and sets it up. A level creature is normally borrowed
 * late: the first call that needs its node, actor or interface runs CreatureBorrow, and
 * CreatureReturn gives it back and clears the cached pointers. ActivateSubscene and
 * DeactivateSubscene share m_mainSceneParent, so the first must run before the second for the main
 * scene to find its old place.
 */
#include "game/cutscene/script/OV_CutSceneNamedActor.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneRoutines.h"
#include "game/cutscene/script/OV_CutSceneToken.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/materials/OV_SubScene.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "game/player/OV_PlayerCreature.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "render/device/SP_NameRegistry.h"
#include "render/device/SP_RenderSurface.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_Visitor.h"
#include "support/KSW_Fatal.h"

#include <cstring>

namespace
{

// The flag-word bit that draws a script's actor.
constexpr uint32_t c_namedActorShownFlag = 0x2;
constexpr const char* c_particleDirectory = "/particles/";
constexpr int c_particleModelFlags = 0x10;

// Accepts null, so callers can pass the result of a lookup straight in.
void ShowNamedActorNode(spSceneNode* node, bool visible)
{
    if (node != nullptr)
        node->SetAttribute(c_namedActorShownFlag, visible);
}

// Without a scene tree manager the node stays where it is.
void AttachUnderManagedNode(spSceneNode& node, ovManagedNodeType type)
{
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(node, type);
}

// Looks the player up afresh at each call instead of keeping a pointer; null when there is no
// player.
ovPlayerAnimationHandler* PlayerBody()
{
    ovPlayerCreature* player = ovScriptRoutines::GetPlayer();
    return player != nullptr ? player->GetAnimationHandler() : nullptr;
}

// Stored kind codes.
int32_t KindCode(ovCutSceneNamedActor::Kind kind)
{
    // Only these two kinds are told apart by the first word of a definition line. The rest share
    // code 0 because Init can work them out again from the source name.
    if (kind == ovCutSceneNamedActor::Kind_Creature)
        return 1;
    return kind == ovCutSceneNamedActor::Kind_Particle ? 2 : 0;
}

} // namespace

ovCutSceneNamedActor::ovCutSceneNamedActor() : m_interface(new ovCutSceneInterface) {}

// What is released depends on m_kind, since the same pointer can be owned or lent: a creature's
// animation actor belongs to the creature, a made one to this object. Changing the kind with
// SetType after Init therefore changes what is freed here.
ovCutSceneNamedActor::~ovCutSceneNamedActor()
{
    if (m_kind == Kind_Creature)
        CreatureReturn();
    if (m_kind == Kind_Particle)
        delete m_effectGroup;
    if (m_kind == Kind_Actor && m_madeActor)
        delete m_animationActor;
    delete m_interface;
}

bool ovCutSceneNamedActor::LoadSource(const kswString& text, size_t position)
{
    kswString line(text);
    ovCutSceneRoutines::GetLine(line, position);
    ovCutSceneWords words;
    // Stops after three words, so "actor Box Crate extra" gives "actor", "Box" and "Crate" and the
    // rest of the line is ignored. Two blanks in a row would yield an empty word in between.
    ovCutSceneRoutines::Split(words, line, 3);
    const bool complete = words.size() >= 3;
    if (complete)
    {
        m_name = *words[1];
        m_sourceName = *words[2];
        // Any other first word leaves the kind undecided, and Init then picks it from the source
        // name.
        if (*words[0] == ovCutSceneToken::c_tokenCreature)
            m_kind = Kind_Creature;
        else if (*words[0] == ovCutSceneToken::c_tokenParticle)
            m_kind = Kind_Particle;
    }
    // The words are heap strings owned here, so they are freed before either return; the members
    // were assigned from them above.
    kswClearContainerOfPointers(words);
    if (!complete)
    {
        ovCutSceneSystem::CompileError(kswFormatString("Error reading actor: \"%s\"", line.c_str()));
        return false;
    }
    return Init();
}

bool ovCutSceneNamedActor::Load(hrSerialiser& s)
{
    Serialise(s);
    return Init();
}

void ovCutSceneNamedActor::Serialise(hrSerialiser& s)
{
    int32_t code = KindCode(m_kind);
    ovCutSceneRoutines::SerialiseInt(s, code, nullptr);
    // Only reading may change m_kind: on writing, a player has code 0 and would turn into an
    // undecided actor. When read back, code 0 becomes undecided, which makes the Init in Load go
    // through the source names again.
    if (s.Input())
        m_kind = code == 1 ? Kind_Creature : code == 2 ? Kind_Particle : Kind_Undecided;
    ovCutSceneRoutines::SerialiseWord(s, m_name, "Actor sbin");
    ovCutSceneRoutines::SerialiseWord(s, m_sourceName, "Actor name");
}

bool ovCutSceneNamedActor::Init()
{
    if (m_kind == Kind_Particle)
    {
        ovModelArchive* archive = ovModelArchive::GetInstance();
        spSceneNode* model =
            archive != nullptr ? archive->Load(ovModelDescription(m_sourceName, c_particleDirectory,
                                                                  c_particleModelFlags, ovManagedNodeType_None))
                               : nullptr;
        // The static_cast below does no check of its own, so the type is compared first.
        if (model == nullptr || !(model->GetTypeInformation() == spxEffectGroup::GetStaticTypeInformation()))
        {
            // A model of the wrong type goes back to the archive, and m_effectGroup stays null, so
            // the destructor has nothing to delete.
            if (model != nullptr)
                archive->ReleaseModel(*model);
            ovCutSceneSystem::CompileError(
                kswFormatString("Particle effect %s is no effect group: \"%s\"", m_name.c_str(), m_sourceName.c_str()));
            return false;
        }
        m_effectGroup = static_cast<spxEffectGroup*>(model);
        // The effect starts out hidden; Hide(false) sets its drawn bit.
        ShowNamedActorNode(m_effectGroup, false);
        AttachUnderManagedNode(*m_effectGroup, ovManagedNodeType_CutSceneActor);
        return true;
    }
    if (m_kind == Kind_Creature)
    {
        // Outside debug mode the creature's name is not checked here; the borrow waits for the
        // first call that needs it. In debug mode the borrow happens now, so a name that matches
        // no creature shows up while the script loads.
        if (!ovCutSceneSystem::CutSceneDebug())
            return true;
        CreatureBorrow();
        return m_creature != nullptr;
    }
    // A kind that is already settled skips the name tests, so a second Init does not add the
    // secondary camera's functions again or make another actor.
    if (m_kind != Kind_Undecided)
        return true;
    // The reserved names are tested before the global actors, so a global actor carrying one of
    // them cannot be reached from a script.
    if (m_sourceName == ovCutSceneToken::c_PlayerActorName)
    {
        m_kind = Kind_Player;
        // The player is not borrowed: m_borrowed stays false, and so Update and CreatureReturn
        // leave this creature alone.
        m_creature = ovScriptRoutines::GetPlayerAsCreatureBase();
    }
    else if (m_sourceName == ovCutSceneToken::c_CameraActorName)
        m_kind = Kind_Camera;
    else if (m_sourceName == ovCutSceneToken::c_SecondaryCameraActorName)
    {
        m_kind = Kind_SecondaryCamera;
        using Self = ovCutSceneNamedActor;
        // The entries call back into this object, which is why the interface is owned by it and
        // deleted with it.
        m_interface->Add(ovMakeFunctionInterface("Activate", this, &Self::ActivateSubscene), true);
        m_interface->Add(ovMakeFunctionInterface("Attach", this, &Self::AttachToSubscene), true);
        m_interface->Add(ovMakeFunctionInterface("Deactivate", this, &Self::DeactivateSubscene), true);
    }
    else if (m_sourceName == ovCutSceneToken::c_SceneNodeActorName)
    {
        // Nothing is bound yet. The actor's own name is registered, not its source name, and
        // GetSceneNode returns null until SetNode supplies the node.
        m_kind = Kind_SceneNode;
        spNameRegistry::RegisterName(spNameRegistry::Category_SceneNode, m_name.c_str());
    }
    else
    {
        m_kind = Kind_Actor;
        // A global actor takes precedence over making one. If neither works, Init still returns
        // true and m_animationActor stays null, so users of the actor must expect null.
        m_animationActor = ovCutSceneInterfaceManager::GetGlobalActor(m_sourceName.c_str());
        if (m_animationActor == nullptr)
            CreateActor();
    }
    return true;
}

// Builds its asset names from the source name: "Crate" asks for the prototype "AnimProto_Crate"
// and the source set "AnimSourceSet_Crate". The prototype is required, while a missing source set
// is simply skipped.
void ovCutSceneNamedActor::CreateActor()
{
    // Script files are outside data: a prototype they name may not exist.
    const kswString prototype = "AnimProto_" + m_sourceName;
    if (bkAnimationManager::FindPrototype(prototype) == nullptr)
    {
        ovCutSceneSystem::CompileError(kswFormatString("Unknown actor prototype \"%s\"", prototype.c_str()));
        return;
    }
    m_animationActor = ovAnimationManager::CreateActor(prototype, true);
    if (m_animationActor == nullptr)
        return;
    // Set only once an actor exists; the destructor deletes m_animationActor on the strength of
    // this flag.
    m_madeActor = true;
    const kswString sourceSet = "AnimSourceSet_" + m_sourceName;
    if (ovAnimationManager::FindSourceSet(sourceSet) != nullptr)
        ovAnimationManager::ApplySourceSet(m_animationActor, sourceSet);
    if (ovDynamicLightingControl::s_instance != nullptr)
        ovDynamicLightingControl::s_instance->RegisterGeometry(*m_animationActor, ovDynamicLightingDomain_Creatures);
    // The sample's unset fourth value is 0.
    ovDynamicLightingDomainSample sample{mlVector3D(0.0f, 0.0f, 1.25f), 0};
    auto* switcher = new ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain_Creatures, sample,
                                                         ovDynamicLightingDomainSwitcher::SamplePointMode_Local);
    ovSceneNodeUtil::InsertAtTopOfTree(*switcher, *m_animationActor);
    ShowNamedActorNode(m_animationActor, false);
    m_animationActor->m_suspended = false;
    m_animationActor->m_alwaysApply = true;
    AttachUnderManagedNode(*m_animationActor, ovManagedNodeType_Creature);
}

bkAnimationActor* ovCutSceneNamedActor::GetActor()
{
    // The player's body is asked each time, because Init does not fill m_animationActor for this
    // kind.
    if (m_kind == Kind_Player)
    {
        ovPlayerAnimationHandler* body = PlayerBody();
        return body != nullptr ? body->GetActor() : nullptr;
    }
    if (m_kind == Kind_Creature && !m_borrowed)
        CreatureBorrow();
    return m_animationActor;
}

bkAnimationActor* ovCutSceneNamedActor::GetActorSafe() const
{
    if (m_kind == Kind_Actor)
        return m_animationActor;
    // A creature that is not borrowed at the moment has a null m_creature and ends here, so this
    // can be called without taking it from the level. The player passes through the same chain,
    // using the creature Init stored.
    if (m_creature == nullptr || m_creature->GetActor() == nullptr)
        return nullptr;
    return m_creature->GetActor()->GetActor();
}

spSceneNode* ovCutSceneNamedActor::GetSceneNode()
{
    switch (m_kind)
    {
    case Kind_Actor:
        return m_animationActor;
    case Kind_Player:
    {
        ovPlayerAnimationHandler* body = PlayerBody();
        return body != nullptr ? body->GetNode() : nullptr;
    }
    case Kind_Camera:
    {
        const ovGame* game = ovGame::s_instance;
        // The view count is checked before view 0 is fetched, so a game without views gives null
        // rather than an out-of-range request.
        const ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
        return view != nullptr ? view->GetCamera() : nullptr;
    }
    case Kind_SecondaryCamera:
        if (ovSubScene* subScene = ovCutSceneSystem::GetSubScene())
            return &subScene->Camera();
        // Reached without a sub-scene; Init leaves this pointer null for the secondary camera.
        return m_animationActor;
    case Kind_Creature:
        if (!m_borrowed)
            CreatureBorrow();
        return m_animationActor;
    case Kind_SceneNode:
    // An undecided actor also answers with the bound node, so SetNode is enough to make it
    // movable.
    case Kind_Undecided:
        return m_sceneNode;
    case Kind_Particle:
        return m_effectGroup;
    }
    return nullptr;
}

ovCutSceneInterface* ovCutSceneNamedActor::GetInterface()
{
    if (m_kind == Kind_Creature && !m_borrowed)
        CreatureBorrow();
    // A borrowed creature was already prepared by CreatureBorrow. This serves the player, whose
    // creature Init sets without a borrow; the flag keeps later calls from adding the functions
    // twice.
    if (m_creature != nullptr && !m_interfacePrepared)
    {
        m_creature->PrepareInterface(m_interface);
        if (ovActorBase* actor = m_creature->GetActor())
            actor->PrepareInterface(m_interface);
        m_interfacePrepared = true;
    }
    return m_interface;
}

int ovCutSceneNamedActor::TryCommand(ovCutSceneCommand& command)
{
    if (m_kind == Kind_Creature && !m_borrowed)
        CreatureBorrow();
    return m_interface->Execute(command);
}

void ovCutSceneNamedActor::Hide(bool hide)
{
    // Going through GetSceneNode means that hiding a creature that is not borrowed yet borrows it
    // first.
    if (m_kind != Kind_Camera)
        ShowNamedActorNode(GetSceneNode(), !hide);
}

void ovCutSceneNamedActor::Update(float dt)
{
    // The m_borrowed test keeps the player out, whose m_creature is set although it is not lent.
    if (!m_paused && m_kind == Kind_Creature && m_borrowed && m_creature != nullptr)
        m_creature->Update(dt);
}

void ovCutSceneNamedActor::CreatureBorrow()
{
    // One borrow must pair with one return, because m_savedStatus is passed to BorrowCreature here
    // and handed to ReturnCreature later. A repeated call must not disturb it.
    if (m_borrowed)
        return;
    m_creature = ovCreatureSystem::BorrowCreature(m_sourceName.c_str(), m_savedStatus);
    if (m_creature == nullptr)
        KSW_FATAL("ovCutSceneNamedActor: Couldn't borrow creature %s (%s)", m_name.c_str(), m_sourceName.c_str());
    if (!m_interfacePrepared)
    {
        m_creature->PrepareInterface(m_interface);
        if (ovActorBase* actor = m_creature->GetActor())
            actor->PrepareInterface(m_interface);
        m_interfacePrepared = true;
    }
    // One entry serves every borrow.
    if (!m_returnRegistered)
    {
        m_interface->Add(ovMakeFunctionInterface("Return", this, &ovCutSceneNamedActor::CreatureReturn), true);
        m_returnRegistered = true;
    }
    m_borrowed = true;
    m_creature->SetStatus(ovCreatureBase::StatusActive, false);
    m_actor = m_creature->GetActor();
    // A creature without a body is still borrowed, but then there is no animation actor and
    // GetActor and GetSceneNode return null.
    m_animationActor = m_actor != nullptr ? m_actor->GetActor() : nullptr;
    if (m_animationActor != nullptr)
        m_animationActor->m_alwaysApply = true;
}

// Runs from the script's "Return" command as well as from the destructor, so a call with nothing
// borrowed does nothing. Afterwards the next access borrows the creature again.
void ovCutSceneNamedActor::CreatureReturn()
{
    if (!m_borrowed || m_creature == nullptr)
        return;
    ovActorBase* actor = m_creature->GetActor();
    if (bkAnimationActor* animation = actor != nullptr ? actor->GetActor() : nullptr)
    {
        // The script may have hidden the creature; without this it would go back to the level
        // invisible.
        ShowNamedActorNode(animation, true);
        animation->m_alwaysApply = false;
        // Stops the controllers, rewinds them to time 0 and restores speed 1, so that no pose or
        // playback speed from the scene carries over, unless the actor asks to keep its animation.
        if (!actor->KeepsAnimationAfterCutScene())
        {
            ovAnimationManager::ApplyActionToAllControllers(animation, ovControllerAction_Play, false);
            ovAnimationManager::ApplyActionToAllControllers(animation, ovControllerAction_Time, 0.0f);
            ovAnimationManager::ApplyActionToAllControllers(animation, ovControllerAction_PlaybackSpeed, 1.0f);
        }
    }
    ovCreatureSystem::ReturnCreature(m_creature, m_savedStatus);
    // Clearing the flag together with the pointers makes the getters borrow again instead of
    // handing out a creature that is no longer held.
    m_borrowed = false;
    m_creature = nullptr;
    m_actor = nullptr;
    m_animationActor = nullptr;
}

void ovCutSceneNamedActor::ActivateSubscene(const kswString& actorName)
{
    ovSubScene* subScene = ovCutSceneSystem::GetSubScene();
    ovGame* game = ovGame::s_instance;
    if (subScene == nullptr || game == nullptr)
        return;
    // Only the first activation moves the main scene. Were this repeated while active, the
    // recorded parent would be the sub-scene itself and the way back would be lost. Later calls
    // just put the picture on another actor.
    if (!game->IsSubSceneActive(subScene))
    {
        game->ActivateSubScene(subScene);
        if (spScene* main = game->GetScene())
        {
            // Must be read before SetParent replaces it.
            m_mainSceneParent = main->GetParent();
            main->SetParent(subScene);
        }
    }
    ovCutSceneNamedActor* actor = ovCutSceneSystem::GetActor(actorName.c_str());
    spRenderSurface* surface = subScene->FindRenderSurface();
    spTexture* texture = surface != nullptr ? surface->GetTexture() : nullptr;
    spSceneNode* node = actor != nullptr ? actor->GetSceneNode() : nullptr;
    // The sub-scene is already running at this point; an unknown actor name or a missing texture
    // only means that no model shows it.
    if (texture == nullptr || node == nullptr)
        return;
    // The named model shows what the sub-scene's camera sees.
    const spVisitor_ApplyTexture apply(texture, 0);
    // Each visitor wraps the one before it, so the work runs from the bottom up: every node in the
    // tree, its mesh surfaces, their elements, their surface properties, and finally the texture.
    const spVisitor_ForEachSurfaceProperties properties(apply);
    const spVisitor_ForEachElement elements(properties);
    const spVisitor_ForEachMeshSurface surfaces(elements);
    spVisitor_ForEachNodeInTree(surfaces).Visit(node);
}

void ovCutSceneNamedActor::AttachToSubscene(const kswString& actorName)
{
    ovSubScene* subScene = ovCutSceneSystem::GetSubScene();
    ovCutSceneNamedActor* actor = ovCutSceneSystem::GetActor(actorName.c_str());
    spSceneNode* node = actor != nullptr ? actor->GetSceneNode() : nullptr;
    // The test against subScene prevents a node from becoming its own parent. The old parent is
    // not recorded; DeactivateSubscene later puts attached nodes under the cut-scene actor node.
    if (subScene != nullptr && node != nullptr && node != subScene)
        node->SetParent(subScene);
}

void ovCutSceneNamedActor::DeactivateSubscene()
{
    ovSubScene* subScene = ovCutSceneSystem::GetSubScene();
    ovGame* game = ovGame::s_instance;
    if (subScene == nullptr)
        return;
    if (game != nullptr && game->IsSubSceneActive(subScene))
        game->DeactivateSubScene(subScene);
    spScene* main = game != nullptr ? game->GetScene() : nullptr;
    // The sub-scene keeps its own camera.
    spSceneNode* camera = &subScene->Camera();
    spSceneNode* next = nullptr;
    for (spSceneNode* child = subScene->GetFirstChild(); child != nullptr; child = next)
    {
        // Fetched before the child is moved, since its sibling link afterwards belongs to another
        // parent's list.
        next = child->GetNextSibling();
        if (child == camera)
            continue;
        if (child == main)
        {
            // Back where ActivateSubscene took it from.
            child->SetParent(m_mainSceneParent);
            m_mainSceneParent = nullptr;
        }
        else if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
            tree->AttachNode(*child, ovManagedNodeType_CutSceneActor);
        else
            child->SetParent(nullptr);
    }
}

// Keeps no record of earlier visibility, so showing also reveals creatures that were hidden one by
// one. The player is handled apart from the list, through its own body node.
void ovCutSceneNamedActor::AllCreaturesVisible(bool visible)
{
    for (ovCreatureBase* creature = ovCreatureSystem::GetFirstActiveCreature(); creature != nullptr;
         creature = creature->GetNextActive())
        if (ovActorBase* actor = creature->GetActor())
            ShowNamedActorNode(actor->GetActor(), visible);
    if (ovPlayerAnimationHandler* body = PlayerBody())
        ShowNamedActorNode(body->GetNode(), visible);
    ovCreatureSystem::EnableUpdates(visible);
}
