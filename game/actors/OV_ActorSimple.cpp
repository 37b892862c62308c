/*
 * Runs a reusable body built around one animated model: its collision node, health, entrance,
 * commands and death. PostBaseClassConstructor builds it once, and CompileStateBlocks must have
 * run before the first Initialise. Each use then goes Initialise, TeleportIn, UpdateAllCommands on
 * every update, and Uninitialise, after which the body can be initialised again. Weapon hits lower
 * the health and start either a hit reaction or the death command. m_initialised guards the start
 * and end of a use, and the teleport sequence pointer decides when collision is enabled and
 * whether commands run.
 */
#include "game/actors/OV_ActorSimple.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_InGameShadowCaster.h"
#include "game/effects/OV_TeleportInSequence.h"
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/sound/OV_PlaySoundDelayed.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>
#include <cmath>

namespace
{

// Scene-node flags: 0x2 shows a body, 0x1 draws a collision node.
constexpr uint32_t c_visibleFlag = 0x2;
constexpr uint32_t c_drawCollisionFlag = 0x1;

bool RenderNonSceneCollision()
{
    return shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
}

} // namespace

ovActorSimple::ovActorSimple() = default;

ovActorSimple::~ovActorSimple()
{
    // The concrete actor normally did this; its commands are gone by now either way.
    PreBaseClassDestructor();
    // The command list was emptied above, so it no longer holds this pointer when the command is
    // deleted.
    delete m_alertSoundCommand;
    m_alertSoundCommand = nullptr;
    // The collision node, surface animation and lighting switcher live in the model's tree.
    delete m_actor;
    m_actor = nullptr;
    delete m_heightMapHelper;
    m_heightMapHelper = nullptr;
}

void ovActorSimple::PostBaseClassConstructor(const ovActorSimpleStaticData* data, bool compileStateBlocks)
{
    // m_staticData doubles as the mark that this has run, so it must be set nowhere else
    // beforehand.
    if (m_staticData != nullptr)
        KSW_FATAL(
            "[ovActorSimple::PostBaseClassConstructor] This startup function should not be called twice.");
    m_staticData = data;
    if (data == nullptr)
        KSW_FATAL("ovActorSimple::ovActorSimple no static data\n");
    m_initialised = false;
    m_stateBlocksCompiled = compileStateBlocks;

    m_actor = ovAnimationManager::CreateActor(data->m_prototypeName, compileStateBlocks);
    ovAnimationManager::ApplySourceSet(m_actor, data->m_sourceSetName);

    // Without a configured name the node stays null and ends in the fatal check below. The type
    // must match exactly before the cast: a node of another type with the right name is refused as
    // well.
    spSceneNode* node =
        data->m_collisionNodeName != nullptr ? m_actor->FindNode(data->m_collisionNodeName) : nullptr;
    if (node != nullptr && node->GetTypeInformation() == plxCollisionNode::GetStaticTypeInformation())
        m_collisionNode = static_cast<plxCollisionNode*>(node);
    // Later code such as Initialise and Uninitialise uses the collision node without a null check,
    // so a body cannot exist without one.
    if (m_collisionNode == nullptr)
        KSW_FATAL("ovActorSimple::Initialise Failed to find collision node for actor %s, collisionbox %s\n",
                  m_actor->GetName(), data->m_collisionNodeName != nullptr ? data->m_collisionNodeName : "");
    m_collisionNode->SetTypeName(data->m_collisionTypeName != nullptr ? data->m_collisionTypeName : "");
    m_collisionNode->SetCollisionHandler(GetCollisionHandler());
    m_collisionNode->SetAttribute(c_drawCollisionFlag, RenderNonSceneCollision());

    m_heightMapHelper = new ovSceneNodeHeightMapHelper(m_actor);
    if (compileStateBlocks)
    {
        // The animation manager compiled them when it made the model.
        CompileStateBlocks();
    }

    // Without a name the target node stays null, and GetTargetPosition falls back to the body's
    // own position.
    if (data->m_targetNodeName != nullptr)
        m_targetNode = m_actor->FindNode(data->m_targetNodeName->c_str());

    if (data->m_alertSound != ovSoundList::None)
    {
        auto* record = new ovPlaySoundDelayedStaticData;
        record->m_owner = this;
        shRandom* random = shRandom::GetInstance();
        // The delay is drawn once, between 0 and 1, when the body is built and not at each start;
        // without a random generator it is 0.
        record->m_delay = random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
        record->m_soundID = data->m_alertSound;
        m_alertSoundCommand = new ovPlaySoundDelayed(record);
        // Being in the list gets the command updated and stopped with the others. The separate
        // pointer is what the destructor deletes, as the list owns nothing.
        AddCommand(m_alertSoundCommand);
    }
}

// Finishes the model's setup, and compiles only if the model was not made with compiled blocks.
// When PostBaseClassConstructor got false, the caller must call this before Initialise, which is
// fatal otherwise. Call it once per body: each call creates a new lighting switcher and surface
// animation and overwrites the pointers to the former ones.
void ovActorSimple::CompileStateBlocks()
{
    if (!m_stateBlocksCompiled)
    {
        ovAnimationManager::CompileStateBlocksForExternallyCreatedActor(m_actor);
        m_stateBlocksCompiled = true;
    }
    if (ovDynamicLightingControl::s_instance != nullptr)
        ovDynamicLightingControl::s_instance->RegisterGeometry(*m_actor, ovDynamicLightingDomain_Creatures);

    ovDynamicLightingDomainSample sample{mlVector3D(0.0f, 0.0f, 1.25f), 0};
    m_lightingSwitcher = new ovDynamicLightingDomainSwitcher(
        ovDynamicLightingDomain_Creatures, sample, ovDynamicLightingDomainSwitcher::SamplePointMode_Local);
    // Once inserted, the switcher goes with the model's tree, which is why the destructor deletes
    // the model and not this node.
    ovSceneNodeUtil::InsertAtTopOfTree(*m_lightingSwitcher, *m_actor);

    m_surfaceAnimation = new ovCharacterSurfacePropertiesAnimation;
    ovSceneNodeUtil::InsertAtTopOfTree(*m_surfaceAnimation, *m_actor);
    m_surfaceAnimation->CreateData();
}

void ovActorSimple::PreBaseClassDestructor()
{
    // The list is emptied before Uninitialise so that its StopAllCommands finds nothing to call:
    // the concrete actor's commands may already be destroyed. Running this a second time does
    // nothing, because m_initialised is false by then.
    m_commands.clear();
    if (m_initialised)
        Uninitialise();
}

// Prepares the body for one creature. It ends with the collision node disabled and no blob shadow;
// TeleportIn must follow, since UpdateAllCommands finishes an entrance only when a sequence was
// begun.
void ovActorSimple::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                               ovCreatureBase* creature)
{
    if (m_initialised)
        KSW_FATAL("[ovActorSimple::Initialise] already initialised\n");
    if (creature == nullptr)
        KSW_FATAL("[ovActorSimple::Initialise] no creature\n");
    m_creature = creature;
    if (!m_stateBlocksCompiled)
        KSW_FATAL("[ovActorSimple::Initialise] Actor %s, has not had state blocks compiled.",
                  creature->GetActorName().c_str());

    // A body from the pool may carry the playback state of its last use, so each controller is
    // stopped and its weight and speed go back to 1.
    ovAnimationManager::ApplyActionToAllControllers(m_actor, ovControllerAction_Play, false);
    ovAnimationManager::ApplyActionToAllControllers(m_actor, ovControllerAction_Weight, 1.0f);
    ovAnimationManager::ApplyActionToAllControllers(m_actor, ovControllerAction_PlaybackSpeed, 1.0f);

    m_actor->m_suspended = false;
    m_actor->SetAttribute(c_visibleFlag, true);
    m_actor->SetPosition(position);
    m_actor->SetOrientation(orientation);
    if (ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance())
        trees->AttachNode(*m_actor, ovManagedNodeType_Creature);

    static const kswString actorSimpleCollisionIdentifier("ActorBase");
    // The creature is stored as the node's user data, so it must be set again for each use. The
    // node is registered now but stays disabled until FinishTeleportIn.
    m_collisionNode->SetUserData(creature);
    m_collisionNode->Register(actorSimpleCollisionIdentifier);
    m_collisionNode->Disable();

    const ovInitialCreatureData* creatureData = creature->GetCreatureData();
    float health =
        creatureData != nullptr ? creatureData->GetHealth() : ovInitialCreatureData::c_defaultHealth;
    // Before the first sub-level there is no level and so no multiplier.
    ovMetaGameLevel level = ovMetaGameTransientData::GetWholeLevel();
    float multiplier = level >= 0 && level < c_ovMetaGameLevelCount
                           ? ovMetaGameTransientData::GetLevelDifficultyMultiplier(
                                 level, ovMetaGameDifficultyMultiplierType_CreatureHealth)
                           : 1.0f;
    // A creature health of 100 with a difficulty scale of 1.5 and a level multiplier of 2 gives
    // 300. The result also becomes the maximum, so the maximum already contains the scaling.
    m_health = health * ovDifficultyData::GetHealthScale(creature) * multiplier;
    m_maxHealth = m_health;
    m_globalSpeedScale = 1.0f * ovDifficultyData::GetSpeedScale(creature);

    if (m_surfaceAnimation != nullptr)
        m_surfaceAnimation->Reset();
    ovSceneNodeUtil::SetAttributeTree(*m_actor, c_visibleFlag, true);

    // Commands outlive a single use of the body, so any left running are stopped before the alert
    // and dead flags are reset.
    StopAllCommands();
    SetAlert(false, false);
    SetDead(false);

    m_initialised = true;
    m_teleportHold = false;
    m_teleportInSequence = nullptr;
}

// Does nothing on a body that is not initialised, so both the pool and PreBaseClassDestructor may
// call it without checking first.
void ovActorSimple::Uninitialise()
{
    if (!m_initialised)
        return;
    StopAllCommands();
    ovAnimationManager::ApplyActionToAllControllers(m_actor, ovControllerAction_Play, false);
    // Zero health makes ValidTarget false and makes ProcessWeaponHit ignore later contacts.
    SetHealth(0.0f);
    SetDead(true);

    m_collisionNode->Deregister();
    m_collisionNode->Disable();
    m_collisionNode->SetAttribute(c_visibleFlag, false);

    m_actor->m_suspended = true;
    m_actor->SetAttribute(c_visibleFlag, false);
    // The model leaves the scene tree here; Initialise attaches it again for the next creature.
    m_actor->SetParent(nullptr, 0);

    // This is the same radius test under which FinishTeleportIn requests the shadow, so a body
    // without a radius never reaches the shadow caster.
    if (m_staticData->m_blobShadowRadius > 0.0f)
        if (ovInGameShadowCaster* caster = ovInGameShadowCaster::GetInstance())
            caster->ReleaseBlobShadow(m_actor);
    if (m_teleportInSequence != nullptr && m_teleportInSequence->IsActive())
        m_teleportInSequence->End();
    m_initialised = false;
}

void ovActorSimple::SetHealth(float health)
{
    // Only the lower end is limited: 5 health less 8 damage stores 0, not -3, while a value above
    // m_maxHealth is stored as it is.
    m_health = health < 0.0f ? 0.0f : health;
}

// The position is relative to the parent node, so it equals the world position only while the
// parent adds no transform. Without a model or transform the result is zero.
mlVector3D ovActorSimple::GetPosition()
{
    const mlTransform* transform = m_actor != nullptr ? m_actor->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

mlQuaternion ovActorSimple::GetOrientation()
{
    const mlTransform* transform = m_actor != nullptr ? m_actor->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}

mlTransform ovActorSimple::GetTransform()
{
    const mlTransform* transform = m_actor != nullptr ? m_actor->GetLocalToParentTransform() : nullptr;
    // The copy's matrix is out of date.
    return transform != nullptr ? mlTransform(*transform) : mlTransform();
}

spSceneNode* ovActorSimple::GetNode()
{
    return m_actor;
}

bool ovActorSimple::ValidTarget() const
{
    return !IsTeleporting() && m_health > 0.0f;
}

// The index is ignored and the result is always true, even for the fallback. The offset is turned
// by the target node's world orientation and then added to its world position: offset (1, 0, 0) on
// a node at (10, 5, 0) turned half round z gives (9, 5, 0).
bool ovActorSimple::GetTargetPosition(int, mlVector3D& out)
{
    if (m_targetNode == nullptr)
    {
        out = GetPosition();
        return true;
    }
    mlQuaternion orientation = spSceneUtil::GetWorldSpaceOrientation(m_targetNode);
    out = orientation.TransformVector(m_staticData->m_targetOffset) +
          spSceneUtil::GetWorldSpacePosition(m_targetNode);
    return true;
}

void ovActorSimple::TeleportIn(ovTeleportInType type)
{
    const ovInitialCreatureData* creatureData =
        m_creature != nullptr ? m_creature->GetCreatureData() : nullptr;
    // Without creature data the teleport counts as wanted. The static data must still name both a
    // surface object and a gib set, or no sequence is looked for.
    bool wanted =
        creatureData == nullptr || creatureData->GetBool(ovInitialCreatureData::DataElementTeleportIn, true);
    if (wanted &&
        m_staticData->m_teleportSurfaceObject != ovSurfaceParticleTestManager::SurfaceParticleObject_None &&
        m_staticData->m_teleportGibSet != ovCharacterGibSetType_None)
    {
        ovTeleportInSequence* sequence = nullptr;
        if (type != ovTeleportInType_None)
        {
            // No sequence may be free; the body then appears at once, without the effect.
            sequence = ovScheduledObjectArchive_FindFreeObject<ovTeleportInSequence>();
            if (sequence != nullptr)
            {
                sequence->Begin(type, m_actor, mlTransformIdentity, m_staticData->m_teleportSurfaceObject,
                                m_staticData->m_teleportGibSet, m_surfaceAnimation);
                m_teleportInSequence = sequence;
            }
        }
        // The hold keeps commands from updating during sequence types that cannot run while the
        // body animates.
        if (sequence != nullptr && !ovTeleportInSequence::WorksWhileAnimating(type))
            m_teleportHold = true;
    }
    // A running sequence finishes the entrance when it ends.
    if (m_teleportInSequence != nullptr && m_teleportInSequence->IsActive())
        return;
    // Reached when no sequence is running: teleport not wanted or not configured, type none, or no
    // free sequence.
    FinishTeleportIn();
}

// The single end of an entrance, called directly by TeleportIn or by UpdateAllCommands once the
// sequence has stopped. Before it the body has no shadow and no enabled collision.
void ovActorSimple::FinishTeleportIn()
{
    m_teleportHold = false;
    m_teleportInSequence = nullptr;
    if (m_staticData->m_blobShadowRadius > 0.0f)
        if (ovInGameShadowCaster* caster = ovInGameShadowCaster::GetInstance())
            caster->RequestBlobShadow(m_actor, m_staticData->m_blobShadowRadius, ovBlobShadowType_Default);
    m_collisionNode->Enable();
    // Initialise showed the whole model tree, so the node is hidden again here unless the setting
    // draws it.
    m_collisionNode->SetAttribute(c_visibleFlag, RenderNonSceneCollision());
    // An alert raised during the entrance gets its sound now, unless the sound command has already
    // started.
    if (IsAlert() && m_alertSoundCommand != nullptr && !m_alertSoundCommand->IsStarted())
        m_alertSoundCommand->Start();
}

bool ovActorSimple::IsTeleporting() const
{
    // The pointer alone is not enough: it stays set after the sequence ends until the next
    // UpdateAllCommands clears it.
    return m_teleportInSequence != nullptr && m_teleportInSequence->IsActive();
}

void ovActorSimple::UpdateAllCommands(float elapsed)
{
    // Noted first because FinishTeleportIn clears the pointer. It also clears the hold, so
    // commands run in the same update in which the sequence is found ended; while a held sequence
    // is active, the update stops before them.
    const bool hadSequence = m_teleportInSequence != nullptr;
    if (hadSequence && !m_teleportInSequence->IsActive())
        FinishTeleportIn();
    if (hadSequence && m_teleportHold)
        return;
    // The size is read again on each pass, so a command added during an Update does not break the
    // loop and is itself updated in this round.
    for (size_t i = 0; i < m_commands.size(); ++i)
        m_commands[i]->Update(elapsed);
    // Cleared after the commands, so each of them can still see a hit taken since the last update.
    SetHurt(false);
}

void ovActorSimple::StopAllCommands()
{
    for (size_t i = 0; i < m_commands.size(); ++i)
        m_commands[i]->SnapStop();
}

// Passing null excludes nothing and asks whether any command is active.
bool ovActorSimple::AnyCommandActiveOtherThan(ovCommandBase* command)
{
    for (ovCommandBase* listed : m_commands)
        if (listed != command && listed->IsActive())
            return true;
    return false;
}

bool ovActorSimple::AnyCommandMoving()
{
    for (ovCommandBase* listed : m_commands)
        if (listed->IsMoving())
            return true;
    return false;
}

// The second argument is ignored. Without static data or a pose controller only the flag changes.
void ovActorSimple::SetAlert(bool alert, bool)
{
    m_alert = alert;
    if (m_staticData == nullptr || m_staticData->m_nonAlertPoseController == nullptr)
        return;
    bkAnimationController* pose = m_actor->GetController(*m_staticData->m_nonAlertPoseController);
    if (pose == nullptr)
        return;
    if (alert)
    {
        pose->SetPlaying(false);
        return;
    }
    // At time 0 and speed 0 the pose plays without advancing, which holds its first frame until
    // the alert stops it.
    pose->SetTime(0.0f);
    pose->SetPlaybackSpeed(0.0f);
    pose->SetPriority(0.0f);
    pose->SetPlaying(true);
}

bool ovActorSimple::IsAlertReady()
{
    return !IsAnyCommandActive() && !IsAlert();
}

bool ovActorSimple::IsAttackReady(int)
{
    return !IsTeleporting();
}

void ovActorSimple::DecrementHealth(float damage)
{
    // Going through SetHealth keeps the result from falling below 0.
    SetHealth(GetHealth() - damage);
    SetHurt(true);
}

// Without a death command the body is marked dead at once; with one, this method only starts it
// and leaves the flag alone.
void ovActorSimple::StartDeath()
{
    if (ovDeathBase* death = GetDeathCommand())
        death->Start();
    else
        SetDead(true);
}

bool ovActorSimple::IsDeathActive()
{
    ovDeathBase* death = GetDeathCommand();
    return death != nullptr && death->IsActive();
}

void ovActorSimple::AddCommand(ovCommandBase* command)
{
    // A repeated add is ignored, so a command is updated once per round. The order of adding is
    // the order of updating.
    if (std::find(m_commands.begin(), m_commands.end(), command) == m_commands.end())
        m_commands.push_back(command);
}

void ovActorSimple::RemoveCommand(ovCommandBase* command)
{
    auto found = std::find(m_commands.begin(), m_commands.end(), command);
    // Removing a command that is not in the list does nothing.
    if (found != m_commands.end())
        m_commands.erase(found);
}

void ovActorSimple::ProcessWeaponHit(plxCollisionNode::ObjectCollisionData* contact)
{
    // The cast is unchecked: callers may pass only contacts whose other user data is null or
    // points to an ovWeaponDamageBase.
    auto* damage = static_cast<ovWeaponDamageBase*>(contact->m_otherUserData);
    if (damage == nullptr)
        return;
    ovWeaponBase* weapon = damage->GetOwnerWeapon();
    // A body at zero health takes no further hits, so the later hits of a burst cannot start the
    // death again. A body still teleporting in cannot be hurt either.
    if (!(GetHealth() > 0.0f) || IsTeleporting())
        return;
    const float points = damage->GetDamage(ovWeaponDamageQuery{GetPosition(), m_creature});
    // With 30 health, a hit of 12 leaves 18 and may start a hit reaction; a next hit of 25 stores
    // 0 and goes on to the death below.
    DecrementHealth(points);
    kswTraceOutput("ovActorSimple -- (Marrow ID: %d) is hit for %.1f points in step %d, %.1f left\n",
                   m_creature != nullptr ? static_cast<int>(m_creature->GetPlacementId()) : -1, points,
                   static_cast<int>(ovGame::GetSimulationFrameCounter()), GetHealth());
    if (m_surfaceAnimation != nullptr)
        m_surfaceAnimation->FlashNow(0);
    if (GetHealth() > 0.0f)
    {
        if (IsHitReady())
            StartHit();
        return;
    }
    if (IsDeathActive())
        return;
    if (DisableCollisionNodeOnDeath())
        m_collisionNode->Deregister();
    // This must come before the death starts: a death command that is in the list would otherwise
    // be stopped again at once.
    StopAllCommands();
    if (ovDeathBase* death = GetDeathCommand())
    {
        ovCreatureBase* attacker = weapon != nullptr ? weapon->GetOwnerCreature() : nullptr;
        if (attacker != nullptr)
        {
            // An attacker standing on the body gives no direction: the last one stays.
            mlVector3D direction = GetPosition() - attacker->GetPosition();
            // The direction points from the attacker to the body: attacker at (0, 0, 0) and body
            // at (3, 4, 0) give (0.6, 0.8, 0).
            if (direction.NormaliseSafe())
                death->SetNormalisedReactionDirection(direction);
        }
        // Direction and points are set before StartDeath so that the command has them when it
        // begins.
        death->SetDamagePoints(points);
    }
    StartDeath(contact);
}

void ovActorSimple::CollisionNodeSetStationary(bool stationary)
{
    m_collisionNode->SetStationary(stationary);
}

void ovActorSimple::DoHandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& position)
{
    if (m_staticData != nullptr && m_staticData->m_followNormalisation && node == m_collisionNode)
    {
        mlVector3D current = GetPosition();
        // Only x and y follow the collision result; the body keeps its own z. From (2, 3, 5), a
        // result of (2.5, 3, 9) moves it to (2.5, 3, 5), while (2.0005, 3, 9) is within 0.001 and
        // moves nothing.
        if (std::fabs(current.x - position.x) > 0.001f || std::fabs(current.y - position.y) > 0.001f)
            m_actor->SetPosition(mlVector3D(position.x, position.y, current.z));
    }
    // The base handling runs in every case, also for other nodes and for bodies that do not
    // follow.
    ovActorBase::DoHandleCollisionNormalisation(node, position);
}
