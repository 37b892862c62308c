#include "game/creatures/OV_CreatureBase.h"

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "physics/PL_CollisionMaterial.h"

#include "files/DK_Object.h"

ovCreatureBase::ovCreatureBase(const dkObject* placement)
{
    m_startPosition.SetZero();
    if (placement != nullptr)
    {
        m_startPosition = ovScriptRoutines::ovGetMarrowData(*placement, "Position", m_startPosition);
        m_startOrientation =
            ovScriptRoutines::ovGetMarrowData(*placement, "Orientation", mlQuaternionIdentity);
        m_placementId = placement->GetId();
        m_generate = ovScriptRoutines::ovGetMarrowData(*placement, "Generate", false);
    }
}

ovCreatureBase::~ovCreatureBase()
{
    Uninitialise();
}

void ovCreatureBase::PostStartup(const dkObject*) {}

const mlMatrix3x4& ovCreatureBase::GetMatrix() const
{
    m_matrix.SetRotation(GetOrientation());
    m_matrix[3] = GetPosition();
    return m_matrix;
}

const kswString& ovCreatureBase::GetActorName() const
{
    static const kswString s_none;
    return s_none;
}

ovActorBase* ovCreatureBase::ReleaseActor()
{
    ovActorBase* actor = m_actor;
    m_actor = nullptr;
    if (actor != nullptr)
        actor->Uninitialise();
    return actor;
}

void ovCreatureBase::Update(float) {}

void ovCreatureBase::PostUpdate()
{
    m_collisionBits = 0;
}

void ovCreatureBase::Initialise(ovActorBase* actor)
{
    m_status = StatusActive;
    m_actor = actor;
    if (actor != nullptr)
    {
        actor->Initialise(m_startPosition, m_startOrientation, this);
        actor->SetActive(true);
    }
}

mlVector3D ovCreatureBase::GetPosition() const
{
    return m_actor != nullptr ? m_actor->GetPosition() : m_startPosition;
}

mlQuaternion ovCreatureBase::GetOrientation() const
{
    ovActorBase* actor = GetActor();
    return actor != nullptr ? actor->GetOrientation() : m_startOrientation;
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

void ovCreatureBase::HandleWorldCollision(plxCollisionNode::WorldCollisionData* data)
{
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
    if (IsAlive())
        SetStatus(StatusDead, false);
    if (m_status != StatusInactive)
    {
        DoUninitialise();
        m_status = StatusInactive;
    }
}

void ovCreatureBase::DoUninitialise()
{
    if (m_actor != nullptr)
    {
        m_actor->SetActive(false);
        m_actor->Uninitialise();
    }
    m_actor = nullptr;
}

void ovCreatureBase::SetStatus(Status status, bool)
{
    if (status == StatusDead && IsAlive())
    {
        m_status = StatusDead;
        // Only a creature in play is in the list; a lent one is not.
        if (m_uid != ovCreatureSystem::c_invalidUID && ovCreatureSystem::IsUp())
            ovCreatureSystem::RemoveFromActiveList(this, true);
        if (IsAlive())
            SetStatus(StatusDead, false);
        if (m_status != StatusInactive)
            DoUninitialise();
        m_status = StatusInactive;
        return;
    }
    if (status == StatusDying && m_status == StatusActive)
    {
        m_status = StatusDying;
        return;
    }
    m_status = status;
}
