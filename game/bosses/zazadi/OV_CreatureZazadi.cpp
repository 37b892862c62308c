/*
 * Takes the start place from the placement and keeps it until SetActor passes it to the body's own
 * Initialise. Initialise here only takes hold of a body and does not place it. From then on Update
 * drives the body, and with none held it does nothing and the target count is 0.
 */
#include "game/bosses/zazadi/OV_CreatureZazadi.h"

#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "support/KSW_Trace.h"

const kswString ovCreatureZazadi::s_actorName = "ovActorZazadi";

ovCreatureZazadi::ovCreatureZazadi(const dkObject* placement) : ovCreatureHeldBody(placement)
{
    if (placement == nullptr)
        return;
    m_position = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_positionName.c_str(), mlVector3DZero);
    m_orientation =
        ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_orientationName.c_str(), mlQuaternionIdentity);
}

ovCreatureZazadi::~ovCreatureZazadi()
{
    // The actor pool owns the body.
    if (m_actor != nullptr)
        ovCreatureZazadi::ReleaseActor();
}

void ovCreatureZazadi::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    // The type records must be identical, so a derived class with its own record is refused too
    // and m_actor ends up null.
    const bool zazadi = actor != nullptr && actor->GetTypeInfo() == &ovActorZazadi::c_typeInfo;
    if (actor != nullptr && !zazadi)
        kswTraceOutput("ovCreatureZazadi -- a body that is no ovActorZazadi is not taken\n");
    m_actor = zazadi ? static_cast<ovActorZazadi*>(actor) : nullptr;
    ShowBossHealthBar(this);
}

void ovCreatureZazadi::Update(float dt)
{
    if (m_actor == nullptr)
        return;
    // At health 0 or less the body gets no more updates, so its stage timers stop.
    if (m_actor->IsDead())
        SetStatus(StatusDead, true);
    else
        m_actor->Update(dt);
}

void ovCreatureZazadi::SetActor(ovActorZazadi* actor)
{
    // Null clears the held body and skips the health bar call.
    m_actor = actor;
    if (actor == nullptr)
        return;
    actor->Initialise(m_position, m_orientation, this);
    ShowBossHealthBar(this);
}

ovActorZazadi* ovCreatureZazadi::CreateActor()
{
    return new ovActorZazadi;
}

bool ovCreatureZazadi::GetTargetPosition(int index, mlVector3D& out) const
{
    return m_actor != nullptr && m_actor->GetTargetPosition(index, out);
}

int ovCreatureZazadi::GetTargetPositionCount() const
{
    return m_actor != nullptr ? m_actor->GetTargetPositionCount() : 0;
}
