/*
 * Supplies what all creatures share: start data, a link to an actor, a life status, a tree of
 * parents and children, and a record of what was touched. Initialise attaches the actor and makes
 * the creature active; SetStatus carries it through dying and death, and Reset and the destructor
 * both end it through Uninitialise. Queries go to the actor while there is one and otherwise fall
 * back to start data or fixed values. Collision callbacks pass through the handler to the
 * creature, which gathers type bits until PostUpdate clears them and then calls the Do hooks that
 * subclasses override.
 */
#include "game/creatures/OV_CreatureBase.h"

#include "game/actors/OV_ActorBase.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureBaseCollisionHandler.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/ui/OV_PlayerHUD.h"

#include "physics/PL_CollisionMaterial.h"

void ovCreatureBaseCollisionHandler::HandleCollisionNormalisation_Internal(plxCollisionNode* node,
                                                                            const mlVector3D& direction)
{
    m_owner->HandleCollisionNormalisation(node, direction);
}

void ovCreatureBaseCollisionHandler::HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data)
{
    m_owner->HandleObjectCollision(data);
}

void ovCreatureBaseCollisionHandler::HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data)
{
    m_owner->HandleWorldCollision(data);
}

ovCreatureBase::ovCreatureBase(const dkObject* placement)
    : m_collisionHandler(new ovCreatureBaseCollisionHandler(this))
{
    m_creatureData = ovCreatureDataManager::GetData(placement);
    // Data from the manager is only borrowed. When it has none for a real placement, the creature
    // builds its own and keeps it in m_ownData as well, the one pointer the destructor deletes.
    if (m_creatureData == nullptr && placement != nullptr)
    {
        m_ownData = new ovInitialCreatureData(placement);
        m_creatureData = m_ownData;
    }
}

ovCreatureBase::~ovCreatureBase()
{
    // Virtual calls made from here stop at this class, so a subclass's DoUninitialise does not
    // run. Subclasses must release their own resources in their own destructors.
    Uninitialise();
    // The tree is taken apart first: the creatures of a level are deleted in any order.
    SetParent(nullptr, 0);
    // Children are detached, not deleted. Clearing m_parent matters because a child that dies
    // later calls RemoveChild on its parent, which would by then be freed memory.
    while (ovCreatureBase* child = m_firstChild)
    {
        m_firstChild = child->m_nextSibling;
        child->m_nextSibling = nullptr;
        child->m_parent = nullptr;
    }
    delete m_collisionHandler;
    delete m_ownData;
}

void ovCreatureBase::PostStartup(const dkObject*) {}

const mlMatrix3x4& ovCreatureBase::GetMatrix() const
{
    return mlMatrix3x4Identity;
}

const kswString& ovCreatureBase::GetActorName() const
{
    static const kswString s_none;
    return s_none;
}

// Gives -1 when there is no creature data.
int32_t ovCreatureBase::GetPlacementId() const
{
    return m_creatureData != nullptr ? m_creatureData->GetPlacementId() : -1;
}

bool ovCreatureBase::GetGenerate() const
{
    return m_creatureData != nullptr && m_creatureData->GetGenerate();
}

const mlVector3D& ovCreatureBase::GetStartPosition() const
{
    return m_creatureData != nullptr ? m_creatureData->GetPosition() : mlVector3DZero;
}

const mlQuaternion& ovCreatureBase::GetStartOrientation() const
{
    return m_creatureData != nullptr ? m_creatureData->GetOrientation() : mlQuaternionIdentity;
}

// Hands the actor back to the caller shut down but not deleted. The member is cleared first, so
// anything the actor calls on this creature while shutting down finds no actor. The status is left
// as it was.
ovActorBase* ovCreatureBase::ReleaseActor()
{
    ovActorBase* actor = m_actor;
    m_actor = nullptr;
    if (actor != nullptr)
        actor->Uninitialise();
    return actor;
}

void ovCreatureBase::Update(float) {}

// Code that reads the collision bits must do so before this call; afterwards they start again from
// nothing.
void ovCreatureBase::PostUpdate()
{
    m_collisionBits = 0;
}

// A null actor is allowed: the creature still becomes active and reports its start position. The
// status is set before the actor is initialised, so the actor already meets an active creature.
void ovCreatureBase::Initialise(ovActorBase* actor)
{
    m_status = StatusActive;
    m_actor = actor;
    if (actor != nullptr)
    {
        actor->Initialise(GetStartPosition(), GetStartOrientation(), this);
        actor->SetActive(true);
    }
}

mlVector3D ovCreatureBase::GetPosition() const
{
    return m_actor != nullptr ? m_actor->GetPosition() : GetStartPosition();
}

mlQuaternion ovCreatureBase::GetOrientation() const
{
    ovActorBase* actor = GetActor();
    return actor != nullptr ? actor->GetOrientation() : GetStartOrientation();
}

spSceneNode* ovCreatureBase::GetNode() const
{
    return m_actor != nullptr ? m_actor->GetNode() : nullptr;
}

void ovCreatureBase::TeleportCollisionNode()
{
    if (m_actor != nullptr)
        m_actor->TeleportCollisionNode();
    if (spSceneNode* node = GetNode())
        plxCollisionNode::TeleportAll(node);
    if (spSceneNode* node = GetCollisionNode())
        plxCollisionNode::TeleportAll(node);
}

float ovCreatureBase::GetMaxHealth() const
{
    return m_actor != nullptr ? m_actor->GetMaxHealth() : 12345.678f;
}

float ovCreatureBase::GetCurrentHealth() const
{
    return m_actor != nullptr ? m_actor->GetHealth() : -1.0f;
}

float ovCreatureBase::GetMaxVelocity() const
{
    return m_actor != nullptr ? m_actor->GetMaxVelocity() : 0.0f;
}

bool ovCreatureBase::ValidTarget() const
{
    return m_actor != nullptr && m_actor->ValidTarget();
}

// Leaves the output untouched when it returns false, so callers must check the result before using
// it.
bool ovCreatureBase::GetTargetPosition(int index, mlVector3D& out) const
{
    if (m_actor == nullptr)
        return false;
    m_actor->GetTargetPosition(index, out);
    return true;
}

int ovCreatureBase::GetTargetPositionCount() const
{
    return m_actor != nullptr ? m_actor->GetTargetPositionCount() : 0;
}

void ovCreatureBase::MsgChildDied(const ovCreatureBase*) {}
void ovCreatureBase::TraceMessage(const kswString&) {}
void ovCreatureBase::PrepareInterface(ovCutSceneInterface*) {}

void ovCreatureBase::HandleWorldCollision(plxCollisionNode::WorldCollisionData* data)
{
    // A hit without a material adds no bits but still reaches the hook. Bits add up across hits:
    // types 1 and 4 in the same update leave 5. They are stored before the hook runs, so the hook
    // can already see them.
    if (data->m_material != nullptr)
        m_collisionBits |= static_cast<uint32_t>(data->m_material->m_type);
    DoHandleWorldCollision(data);
}

void ovCreatureBase::HandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    m_collisionBits |= static_cast<uint32_t>(data->m_otherType);
    DoHandleObjectCollision(data);
}

void ovCreatureBase::HandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& normal)
{
    DoHandleCollisionNormalisation(node, normal);
}

void ovCreatureBase::DoHandleCollisionNormalisation(plxCollisionNode*, const mlVector3D&) {}
void ovCreatureBase::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData*) {}
void ovCreatureBase::DoHandleWorldCollision(plxCollisionNode::WorldCollisionData*) {}

void ovCreatureBase::Reset()
{
    Uninitialise();
}

void ovCreatureBase::Uninitialise()
{
    // For a living creature SetStatus does the whole teardown and ends in StatusInactive, so the
    // block below is skipped and DoUninitialise does not run twice. The block serves creatures
    // that are no longer alive but not yet inactive.
    if (IsAlive())
        SetStatus(StatusDead, false);
    if (m_status != StatusInactive)
    {
        DoUninitialise();
        m_status = StatusInactive;
    }
}

// Switches the actor off and lets go of it without deleting it. Overrides should call this version
// too, as the barrier does, or the actor stays attached.
void ovCreatureBase::DoUninitialise()
{
    if (m_actor != nullptr)
    {
        m_actor->SetActive(false);
        m_actor->Uninitialise();
    }
    m_actor = nullptr;
}

// For subclasses that keep their own pointer to the actor. If the base still had it, ReleaseActor
// has already shut it down; a null result means it had not, so it is shut down here. The argument
// must not be null in that case.
ovActorBase* ovCreatureBase::ReleaseHeldActor(ovActorBase* actor)
{
    if (ovCreatureBase::ReleaseActor() == nullptr)
        actor->Uninitialise();
    ShowBossHealthBar(nullptr);
    return actor;
}

void ovCreatureBase::UninitialiseHeldActor(ovActorBase* actor)
{
    // Read before DoUninitialise, which clears m_actor. It decides whether the actor was already
    // shut down there or still needs it below. Unlike in ReleaseHeldActor, a null actor is
    // accepted.
    const bool held = m_actor != nullptr;
    ovCreatureBase::DoUninitialise();
    if (actor != nullptr && !held)
    {
        actor->SetActive(false);
        actor->Uninitialise();
    }
}

void ovCreatureBase::ShowBossHealthBar(ovCreatureBase* boss)
{
    if (ovGame::s_instance != nullptr && ovGame::s_instance->GetHUD() != nullptr)
        ovGame::s_instance->GetHUD()->ShowBossHealthBar(boss);
}

// The result is squared, so compare it with a squared range: a range of 5 means 25. Without a
// player it is a fixed constant from ovScriptRoutines.
float ovCreatureBase::GetDistanceToPlayerSquared() const
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return ovScriptRoutines::c_noPlayerDistanceSquared;
    return ovScriptRoutines::DistPointsSquared2D(player->GetPosition(), GetPosition());
}

// Credits every player in full, not just the one who made the kill. With two recorded players the
// event fires twice, and each gets one kill and the whole points value.
void ovCreatureBase::GiveKillCredit()
{
    // The player count is read again for every player.
    for (int32_t p = 0; p < ovMetaGameTransientData::GetNumPlayers(); ++p)
    {
        // Asked again on each pass, because a listener to the event may have released the actor.
        // The event comes before the record check, so it also fires for players who cannot score.
        if (GetActor() != nullptr)
            ovEvent::TriggerEvent(ovCreatureDB::c_eventName_CKBP.c_str(), this);
        // Players without a meta-game record (none started, or one beyond the records) score nothing.
        if (!ovMetaGameTransientData::IsStarted() || p >= ovMetaGameTransientData::GetPlayerRecordCount())
            continue;
        ovMetaGameStatistics& statistics =
            ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, p);
        statistics.SetEnemiesKilled(statistics.GetEnemiesKilled() + 1);
        const int points =
            ovCreatureDataManager::GetInteger(this, ovInitialCreatureData::DataElementScorePoints, 10);
        ovMetaGameTransientData::SetScore(p, ovMetaGameTransientData::GetScore(p) + static_cast<uint64_t>(points));
    }
}

// Setting StatusDead on a living creature runs the full teardown and leaves it in StatusInactive,
// so callers should not expect to read StatusDead afterwards.
void ovCreatureBase::SetStatus(Status status, bool causedByPlayer)
{
    if (status == StatusDead && IsAlive())
    {
        // Credit needs the creature to be still active. One that passed through StatusDying was
        // credited there if a player caused it, and is not credited again at death.
        if (m_status == StatusActive && causedByPlayer)
            GiveKillCredit();
        // Set before the parent is told, so a call back into SetStatus from there cannot give
        // credit a second time.
        m_status = StatusDead;
        if (ovCreatureBase* parent = m_parent)
        {
            // The parent hears of the death while the child is still in its list. RemoveChild
            // unlinks only the sibling chain, so the child's own parent pointer is cleared
            // separately.
            parent->MsgChildDied(this);
            parent->RemoveChild(this);
            m_parent = nullptr;
        }
        // Only a creature in play is in the list; a lent one is not.
        if (m_uid != ovCreatureSystem::c_invalidUID && ovCreatureSystem::IsUp())
            ovCreatureSystem::RemoveFromActiveList(this, true);
        // The parent's message and the active list run code outside this method, so the status is
        // read again: a creature made alive meanwhile goes through death once more, and one
        // already inactive skips the teardown.
        if (IsAlive())
            SetStatus(StatusDead, false);
        if (m_status != StatusInactive)
            DoUninitialise();
        m_status = StatusInactive;
        return;
    }
    // Dying only changes the status and may give credit; the actor and the place in the tree are
    // kept until death.
    if (status == StatusDying && m_status == StatusActive)
    {
        if (causedByPlayer)
            GiveKillCredit();
        m_status = StatusDying;
        return;
    }
    // All other changes are simply stored, with no credit and no teardown.
    m_status = status;
}

// Links the child into the list but does not set its m_parent; SetParent does both. The child must
// not be in another list, since its sibling pointer is overwritten.
void ovCreatureBase::AddChild(ovCreatureBase* child, int index)
{
    if (index == 0 || m_firstChild == nullptr)
    {
        child->m_nextSibling = m_firstChild;
        m_firstChild = child;
        return;
    }
    // c_lastChild, and any index past the count, appends.
    ovCreatureBase* before = m_firstChild;
    // Stops at the child that will come before the new one. In A, B, C with index 2 it takes one
    // step to B, and the new child lands between B and C.
    for (int i = 1; i < index && before->m_nextSibling != nullptr; ++i)
        before = before->m_nextSibling;
    child->m_nextSibling = before->m_nextSibling;
    before->m_nextSibling = child;
}

void ovCreatureBase::RemoveChild(ovCreatureBase* child)
{
    // Walks the links rather than the children, so removing the first child needs no special case.
    // A child that is not in the list changes nothing.
    for (ovCreatureBase** link = &m_firstChild; *link != nullptr; link = &(*link)->m_nextSibling)
    {
        if (*link == child)
        {
            *link = child->m_nextSibling;
            child->m_nextSibling = nullptr;
            return;
        }
    }
}

// Leaves the old list before joining the new one, because a creature has a single sibling pointer.
// With the same parent this moves the child, and the index counts after the removal: in A, B, C,
// moving A to 2 gives B, C, A.
void ovCreatureBase::SetParent(ovCreatureBase* parent, int index)
{
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    m_parent = parent;
    if (parent != nullptr)
        parent->AddChild(this, index);
}

// Gives null for an index past the end. Each call walks from the first child, so visiting all
// children this way takes quadratic time.
ovCreatureBase* ovCreatureBase::GetChild(int index) const
{
    ovCreatureBase* child = m_firstChild;
    for (int i = 0; i < index && child != nullptr; ++i)
        child = child->m_nextSibling;
    return child;
}

int ovCreatureBase::GetChildCount() const
{
    int count = 0;
    for (const ovCreatureBase* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        ++count;
    return count;
}
