/*
 * Runs a creature spawner that can be shot to pieces. The constructor builds the model, collision
 * box and lighting in a closed state, and Initialise switches them on, with the effect nodes
 * following after a delay counted in Update. Weapon contacts arrive through the base's collision
 * handler and lower m_health; once it falls below zero, DestroyMsg starts the burst and takes
 * creatures still teleporting in with it. DeathMode then waits for the burst, hides the model,
 * fires the spawner's event and hands over to the wait for the remaining children. m_effectTimer
 * is shared by opening and spawning, and c_idleTimer marks it as not running.
 */
#include "game/creatures/OV_CreatureDestructiblePortal.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureBaseCollisionHandler.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_WeaponDamage.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "files/DK_Object.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Trace.h"

// Nodes switched on and off as one group. A name the model lacks is skipped by the lookups, but
// the list must fill c_effectNodeCount entries, since a shorter one would leave null names for
// FindNode.
const char* const ovCreatureDestructiblePortal::c_effectNodeNames[c_effectNodeCount] = {
    "cyl1", "cyl3", "cyl4", "cyl5", "cyl6", "grid2", "grid3", "polyflare", "EffectGroup_portal"};

namespace
{

const kswString c_portalPrototype("AnimProto_portal");
const kswString c_portalSourceSet("AnimSourceSet_portal");
const kswString c_portalActiveController("active");
const char* const c_portalBaseNode = "portalbase";
// Half the side of the square box: from -1.2 to 1.2 it is 2.4 wide in x and y, and it rises from
// the node's origin to 0.25.
constexpr float c_portalBoxHalf = 1.2f;
constexpr float c_portalBoxHeight = 0.25f;
// Height of the aim point above the portal's position, kept inside the 0.25 high box.
constexpr float c_portalTargetHeight = 0.14f;
// Scene-node flags: 1 drawn, 2 shown.
constexpr uint32_t c_portalDrawnFlag = 0x1;
// Cleared on the model to hide the portal as a whole, while the effect group is switched by the
// drawn flag alone.
constexpr uint32_t c_portalShownFlag = 0x2;
constexpr int c_portalEffectBlend = 10;
// A bit to test in m_otherType, not a value to compare with, as a contact may carry other type
// bits too.
constexpr int c_portalWeaponHit = 8;
// The burst: a creature explosion of type 1, the default surface object and no gibs of its own.
constexpr int c_portalExplosionType = 1;
constexpr int c_portalLightingDomain = 4;

bool PortalRendersCollision()
{
    return shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
}

// The creature-health multiplier of the whole level; 1 before the first sub-level.
float PortalHealthMultiplier()
{
    // The level is checked against both ends of the range before it is used for the lookup;
    // outside it the health stays unscaled.
    const ovMetaGameLevel level = ovMetaGameTransientData::GetWholeLevel();
    return level >= 0 && level < c_ovMetaGameLevelCount
               ? ovMetaGameTransientData::GetLevelDifficultyMultiplier(level,
                                                                      ovMetaGameDifficultyMultiplierType_CreatureHealth)
               : 1.0f;
}

} // namespace

// Leaves the portal built but closed: animation stopped, collision off, effect nodes hidden and
// timer idle. Without a placement it stands at the origin, unrotated, with the member's initial
// health.
ovCreatureDestructiblePortal::ovCreatureDestructiblePortal(const dkObject* placement) : ovCreatureSpawner(placement)
{
    m_model = ovAnimationManager::CreateActor(c_portalPrototype, true);
    ovAnimationManager::ApplySourceSet(m_model, c_portalSourceSet);
    m_model->m_suspended = false;
    m_model->SetAttribute(c_portalDrawnFlag | c_portalShownFlag, true);

    mlVector3D position = mlVector3DZero;
    mlQuaternion orientation = mlQuaternionIdentity;
    if (placement != nullptr)
    {
        position = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_positionName.c_str(), mlVector3DZero);
        orientation = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_orientationName.c_str(),
                                                        mlQuaternionIdentity);
        m_health = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_healthName.c_str(), c_defaultHealth);
    }
    // Applied once, here, so a placement health of 200 with a multiplier of 1.5 starts at 300, and
    // a later change of difficulty doesn't rescale it.
    m_health *= PortalHealthMultiplier();
    m_model->SetPosition(position);
    m_model->SetOrientation(orientation);
    ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance();
    if (tree != nullptr)
        tree->AttachNode(*m_model, ovManagedNodeType_Creature);

    // May be null when the model has no such controller; each later use tests for that, and the
    // portal then works without the animation.
    m_activeController = m_model->GetController(c_portalActiveController);
    if (m_activeController != nullptr)
    {
        m_activeController->SetTime(0.0f);
        m_activeController->SetPlaybackType(bkAnimationPlaybackType::loop);
        m_activeController->SetPlaying(false);
    }

    m_collisionNode = new plxCollisionNode(ovCollisionEntity::c_strAlien,
                                           mlVector3D(-c_portalBoxHalf, -c_portalBoxHalf, 0.0f),
                                           mlVector3D(c_portalBoxHalf, c_portalBoxHalf, c_portalBoxHeight));
    if (tree != nullptr)
        tree->AttachNode(*m_collisionNode, ovManagedNodeType_NonRendering);
    // The handler passes contacts to the creature's HandleObjectCollision, which ends in
    // DoHandleObjectCollision below; without it no hit would reach m_health.
    m_collisionNode->SetCollisionHandler(GetCollisionHandler());
    m_collisionNode->SetUserData(this);
    m_collisionNode->SetPosition(position);
    // Outside a scene the node does not place its body: the body starts where the node stands.
    m_collisionNode->GetPhysics()->SetPosition(position);
    m_collisionNode->Register(ovCollisionEntity::c_strAlien);
    // Registered but off, so nothing can damage the portal before Initialise enables the node.
    m_collisionNode->Disable();
    m_collisionNode->SetStationary(true);
    if (PortalRendersCollision() && tree != nullptr)
    {
        // For debug drawing the box is attached again under the debugging type and given both
        // visibility flags.
        tree->AttachNode(*m_collisionNode, ovManagedNodeType_Debugging);
        m_collisionNode->SetAttribute(c_portalDrawnFlag | c_portalShownFlag, true);
    }

    ShowEffectNodes(false);
    for (const char* name : c_effectNodeNames)
        if (spSceneNode* node = m_model->FindNode(name))
        {
            ovSceneNodeUtil::SetPixelBlendTree(*node, c_portalEffectBlend);
            ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*node);
        }
    // Keeps Update from showing the effect nodes until Initialise or a spawn starts the timer.
    m_effectTimer = c_idleTimer;

    spSceneNode* base = m_model->FindNode(c_portalBaseNode);
    if (base != nullptr)
    {
        if (ovDynamicLightingControl::s_instance != nullptr)
            ovDynamicLightingControl::s_instance->RegisterGeometry(
                *base, static_cast<ovDynamicLightingDomain>(c_portalLightingDomain));
        spSceneNode* parent = base->GetParent();
        // The switcher is inserted only when the base's parent has a parent itself; otherwise the
        // base keeps just its registration. The portal holds no pointer to the switcher
        // afterwards.
        if (parent != nullptr && parent->GetParent() != nullptr)
        {
            const ovDynamicLightingDomainSample sample{mlVector3D(0.0f, 0.0f, 0.0f), 0};
            auto* switcher =
                new ovDynamicLightingDomainSwitcher(static_cast<ovDynamicLightingDomain>(c_portalLightingDomain),
                                                    sample, ovDynamicLightingDomainSwitcher::SamplePointMode_Local);
            ovSceneNodeUtil::InsertAtNodeInTree(*switcher, *parent);
        }
    }
}

// The model and collision node belong to the portal. While the base destructors run, virtual calls
// no longer reach this class, so its DoUninitialise isn't entered after these deletes.
ovCreatureDestructiblePortal::~ovCreatureDestructiblePortal()
{
    delete m_model;
    m_model = nullptr;
    delete m_collisionNode;
    m_collisionNode = nullptr;
}

spSceneNode* ovCreatureDestructiblePortal::GetModel() const
{
    return m_model;
}

// Replaces the base's null, which lets TeleportCollisionNode find and move this node.
spSceneNode* ovCreatureDestructiblePortal::GetCollisionNode() const
{
    return m_collisionNode;
}

void ovCreatureDestructiblePortal::ShowEffectNodes(bool show)
{
    for (const char* name : c_effectNodeNames)
        if (spSceneNode* node = m_model->FindNode(name))
            node->SetAttribute(c_portalDrawnFlag, show);
}

// Nodes missing from the model don't count against it, so a model with none of them reports true.
bool ovCreatureDestructiblePortal::AreEffectNodesShown() const
{
    for (const char* name : c_effectNodeNames)
        if (const spSceneNode* node = m_model->FindNode(name))
            if (!node->HasAttribute(c_portalDrawnFlag))
                return false;
    return true;
}

// Compares with the same member pointer DestroyMsg sets. It turns false again once DeathMode hands
// over to the final wait, so it covers only the time of the burst.
bool ovCreatureDestructiblePortal::IsInDeathMode() const
{
    return GetMode() == &ovCreatureSpawner::DeathMode;
}

void ovCreatureDestructiblePortal::Initialise(ovActorBase* actor)
{
    ovCreatureSpawner::Initialise(actor);
    m_collisionNode->Enable();
    // Set after the base's Initialise, and the value BeginSpawnEffect later compares with to
    // recognise this portal's own kind of arrival.
    SetTeleportInType(c_teleportInType);
    if (m_activeController != nullptr)
    {
        m_activeController->SetTime(0.0f);
        m_activeController->SetPlaybackType(bkAnimationPlaybackType::loop);
        m_activeController->SetPlaying(true);
        m_activeController->SetPlayReverse(false);
    }
    // The effect nodes stay hidden until Update has counted this delay down.
    m_effectTimer = c_openDelay;
    const mlVector3D at = GetPosition();
    kswTraceOutput("ovCreatureDestructiblePortal -- (Marrow ID: %d) opens at (%.3f, %.3f, %.3f) with health %.1f in "
                   "step %d\n",
                   static_cast<int>(GetPlacementId()), at.x, at.y, at.z, m_health,
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
}

void ovCreatureDestructiblePortal::Update(float dt)
{
    ovCreatureSpawner::Update(dt);
    // An exact float comparison works here because the idle value is assigned from the same
    // constant and never reached by counting: a timer below zero is reset in the same step.
    if (m_effectTimer == c_idleTimer)
        return;
    m_effectTimer -= dt;
    // With 0.05 left and steps of 0.03 the timer goes to 0.02 and then to -0.01, which shows the
    // nodes; exactly 0 waits one more step.
    if (m_effectTimer < 0.0f)
    {
        ShowEffectNodes(true);
        m_effectTimer = c_idleTimer;
    }
}

void ovCreatureDestructiblePortal::BeginSpawnEffect(int teleportInType)
{
    if (teleportInType != c_teleportInType)
        return;
    ShowEffectNodes(false);
    // Overwrites a running countdown, so a second arrival while the nodes are hidden restarts the
    // time instead of adding to it.
    m_effectTimer = c_spawnHideTime;
}

void ovCreatureDestructiblePortal::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    if (data != nullptr && (data->m_otherType & c_portalWeaponHit) != 0 && data->m_otherUserData != nullptr)
    {
        // The cast isn't checked at run time: it relies on a node with the weapon bit carrying an
        // ovWeaponDamageBase as its user data.
        auto* damage = static_cast<ovWeaponDamageBase*>(data->m_otherUserData);
        const float taken = damage->GetDamage(ovWeaponDamageQuery{GetPosition(), this});
        m_health -= taken;
        kswTraceOutput("ovCreatureDestructiblePortal -- (Marrow ID: %d) is hit for %.1f, health %.1f left, in step "
                       "%d\n",
                       static_cast<int>(GetPlacementId()), taken, m_health,
                       static_cast<int>(ovGame::GetSimulationFrameCounter()));
        // Only a value below zero destroys the portal: 50 health less 50 damage leaves 0 and it
        // stays open, and the next damaging hit ends it.
        if (m_health < 0.0f)
            DestroyMsg();
    }
    ovCreatureSpawner::DoHandleObjectCollision(data);
}

void ovCreatureDestructiblePortal::DestroyMsg()
{
    // May find no free sequence; m_explosion is then null and DeathMode closes the portal on its
    // first call.
    m_explosion = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>();
    if (m_explosion != nullptr)
        m_explosion->Begin(static_cast<ovAlienExplosionType>(c_portalExplosionType), m_model, mlTransformIdentity,
                           ovSurfaceParticleTestManager::SurfaceParticleObject_Default, ovCharacterGibSetType_None,
                           nullptr, ovAlienExplosionSequence::s_defaultBaseColor);
    SetMode(&ovCreatureSpawner::DeathMode);
    m_collisionNode->Disable();
    int taken = 0;
    for (const SpawnEntry* entry : GetSpawnList())
    {
        ovCreatureBase* creature = entry->m_creature;
        if (creature == nullptr)
            continue;
        // Fetched before the status change, because SetStatus with StatusDead makes the creature
        // let go of its body and GetActor would no longer return it.
        ovActorBase* actor = creature->GetActor();
        if (actor == nullptr || !actor->IsTeleporting())
            continue;
        // False means no kill credit for the player. Creatures that have finished teleporting are
        // skipped above and live on; the final wait is for them.
        creature->SetStatus(StatusDead, false);
        actor->Uninitialise();
        ++taken;
    }
    kswTraceOutput("ovCreatureDestructiblePortal -- (Marrow ID: %d) is destroyed in step %d, %s, %d teleporting in "
                   "with it\n",
                   static_cast<int>(GetPlacementId()), static_cast<int>(ovGame::GetSimulationFrameCounter()),
                   m_explosion != nullptr ? "bursting" : "without a burst", taken);
}

void ovCreatureDestructiblePortal::DeathMode(float)
{
    if (m_explosion != nullptr)
    {
        // Release(false) returning false keeps the portal in this mode, to ask again on the next
        // call. After success the pointer is dropped, not deleted, since the sequence came from
        // the archive.
        if (!m_explosion->Release(false))
            return;
        m_explosion = nullptr;
    }
    m_model->SetAttribute(c_portalShownFlag, false);
    kswTraceOutput("ovCreatureDestructiblePortal -- (Marrow ID: %d) closes after its burst in step %d\n",
                   static_cast<int>(GetPlacementId()), static_cast<int>(ovGame::GetSimulationFrameCounter()));
    // An empty name means the spawner has no event to fire.
    if (!GetEventName().empty())
        ovEvent::TriggerEvent(GetEventName().c_str(), nullptr);
    SetMode(&ovCreatureDestructiblePortal::FinalWaitForAllChildrenDeadMode);
}

void ovCreatureDestructiblePortal::OutOfCreatures()
{
    if (!GetEventName().empty())
        ovEvent::TriggerEvent(GetEventName().c_str(), nullptr);
}

// Ignores the index and needs no body, unlike the base: a portal at height 2.0 gives an aim point
// at 2.14.
bool ovCreatureDestructiblePortal::GetTargetPosition(int, mlVector3D& out) const
{
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_portalTargetHeight);
    return true;
}

void ovCreatureDestructiblePortal::Reset()
{
    m_collisionNode->Disable();
}

// Switches off what Initialise switched on, then lets the spawner finish. The nodes themselves
// stay allocated until the destructor.
void ovCreatureDestructiblePortal::DoUninitialise()
{
    m_collisionNode->Disable();
    if (m_activeController != nullptr)
        m_activeController->SetPlaying(false);
    ShowEffectNodes(false);
    ovCreatureSpawner::DoUninitialise();
}
