#include "game/creatures/OV_CreatureBase.h"

#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "files/DK_Object.h"

#include <cstring>

bool ovTypeInfo::operator==(const ovTypeInfo& other) const
{
    return this == &other || std::strcmp(m_name, other.m_name) == 0;
}

ovCreatureBase::ovCreatureBase(const dkObject* placement)
{
    m_startPosition.SetZero();
    if (placement != nullptr)
    {
        m_startPosition = ovScriptRoutines::ovGetMarrowData(*placement, "Position", m_startPosition);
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

void ovCreatureBase::GetTargetPosition(int, mlVector3D& out) const
{
    out = GetPosition();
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
    return actor;
}

void ovCreatureBase::Update(float) {}

void ovCreatureBase::PostUpdate() {}

void ovCreatureBase::Initialise(ovActorBase* actor)
{
    m_status = StatusActive;
    m_actor = actor;
}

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
