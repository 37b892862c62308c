#include "game/creatures/OV_CreatureQueen.h"

#include "game/actors/kinds/OV_ActorQueen.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "render/scene/SP_SceneNode.h"
#include "support/ML_Transform.h"

const kswString ovCreatureQueen::s_actorName = "ovActorQueen";

ovCreatureQueen::ovCreatureQueen(const dkObject* placement) : ovCreatureBase(placement)
{
    if (placement == nullptr)
        return;
    m_position = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_positionName.c_str(), mlVector3DZero);
    m_orientation =
        ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_orientationName.c_str(), mlQuaternionIdentity);
    if (GetCreatureData() != nullptr)
        GetCreatureData()->SetIntegerViaFirstLinkID(ovInitialCreatureData::DataElementSpawnerLink, *placement,
                                                    ovCreatureDB::c_spawnerLinksName);
}

ovCreatureQueen::~ovCreatureQueen()
{
    // The actor pool owns the body.
    if (m_actor != nullptr)
        ovCreatureQueen::ReleaseActor();
}

void ovCreatureQueen::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    m_actor = actor;
    ShowBossHealthBar(this);
}

void ovCreatureQueen::Update(float dt)
{
    if (m_actor == nullptr)
        return;
    if (m_actor->IsDead())
    {
        SetStatus(StatusDead, true);
        return;
    }
    m_actor->Update(dt);
}

void ovCreatureQueen::SetActor(ovActorBase* actor)
{
    m_actor = actor;
    if (actor == nullptr)
        return;
    actor->Initialise(m_position, m_orientation, this);
    ShowBossHealthBar(this);
}

ovActorBase* ovCreatureQueen::ReleaseActor()
{
    ovActorBase* actor = m_actor;
    if (actor == nullptr)
        return ovCreatureBase::ReleaseActor();
    m_position = actor->GetPosition();
    m_orientation = actor->GetOrientation();
    m_actor = nullptr;
    return ReleaseHeldActor(actor);
}

ovActorBase* ovCreatureQueen::CreateActor()
{
    return new ovActorQueen;
}

void ovCreatureQueen::DoUninitialise()
{
    ovActorBase* actor = m_actor;
    m_actor = nullptr;
    UninitialiseHeldActor(actor);
}

mlVector3D ovCreatureQueen::GetPosition() const
{
    return m_actor != nullptr ? m_actor->GetPosition() : m_position;
}

mlQuaternion ovCreatureQueen::GetOrientation() const
{
    return m_actor != nullptr ? m_actor->GetOrientation() : m_orientation;
}

const mlMatrix3x4& ovCreatureQueen::GetMatrix() const
{
    const spSceneNode* node = GetNode();
    if (node == nullptr)
        return ovCreatureBase::GetMatrix();
    const mlTransform& transform = node->GetLocalToParentTransformOrIdentity();
    transform.UpdateMatrixIfNecessary();
    return transform.m_matrix;
}

spSceneNode* ovCreatureQueen::GetNode() const
{
    return m_actor != nullptr ? m_actor->GetNode() : nullptr;
}

float ovCreatureQueen::GetMaxHealth() const
{
    return m_actor != nullptr ? m_actor->GetMaxHealth() : ovCreatureBase::GetMaxHealth();
}

float ovCreatureQueen::GetCurrentHealth() const
{
    return m_actor != nullptr ? m_actor->GetHealth() : ovCreatureBase::GetCurrentHealth();
}

bool ovCreatureQueen::GetTargetPosition(int index, mlVector3D& out) const
{
    return m_actor != nullptr && m_actor->GetTargetPosition(index, out);
}

int ovCreatureQueen::GetTargetPositionCount() const
{
    return m_actor != nullptr ? m_actor->GetTargetPositionCount() : 0;
}
