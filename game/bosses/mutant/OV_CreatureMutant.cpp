/*
 * Ties the Mutant's creature record to its body. The constructor reads position, orientation and
 * spawner link from the placement, and SetActor later hands the first two to the body. Updates and
 * target queries are then passed on to the body, and without one they do nothing or report no
 * targets.
 */
#include "game/bosses/mutant/OV_CreatureMutant.h"

#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "support/KSW_Trace.h"

const kswString ovCreatureMutant::s_actorName = "ovActorMutant";

ovCreatureMutant::ovCreatureMutant(const dkObject* placement) : ovCreatureHeldBody(placement)
{
    // Without a placement, position, orientation and spawner link are not read.
    if (placement == nullptr)
        return;
    m_position = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_positionName.c_str(), mlVector3DZero);
    m_orientation =
        ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_orientationName.c_str(), mlQuaternionIdentity);
    if (GetCreatureData() != nullptr)
        GetCreatureData()->SetIntegerViaFirstLinkID(ovInitialCreatureData::DataElementSpawnerLink, *placement,
                                                    ovCreatureDB::c_spawnerLinksName);
}

ovCreatureMutant::~ovCreatureMutant()
{
    // The actor pool owns the body.
    if (m_actor != nullptr)
        ovCreatureMutant::ReleaseActor();
}

void ovCreatureMutant::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    // The type is checked before the static_cast below, which checks nothing itself. A body of
    // another type leaves m_actor null.
    const bool mutant = actor != nullptr && actor->GetTypeInfo() == &ovActorMutant::c_typeInfo;
    if (actor != nullptr && !mutant)
        kswTraceOutput("ovCreatureMutant -- a body that is no ovActorMutant is not taken\n");
    m_actor = mutant ? static_cast<ovActorMutant*>(actor) : nullptr;
    ShowBossHealthBar(this);
}

void ovCreatureMutant::Update(float dt)
{
    if (m_actor != nullptr)
        m_actor->Update(dt);
}

void ovCreatureMutant::SetActor(ovActorMutant* actor)
{
    // Stored before the body's Initialise receives this creature, so a call back from there
    // already finds the body.
    m_actor = actor;
    if (actor == nullptr)
        return;
    actor->Initialise(m_position, m_orientation, this);
    ShowBossHealthBar(this);
}

ovActorMutant* ovCreatureMutant::CreateActor()
{
    return new ovActorMutant;
}

bool ovCreatureMutant::GetTargetPosition(int index, mlVector3D& out) const
{
    return m_actor != nullptr && m_actor->GetTargetPosition(index, out);
}

int ovCreatureMutant::GetTargetPositionCount() const
{
    return m_actor != nullptr ? m_actor->GetTargetPositionCount() : 0;
}
