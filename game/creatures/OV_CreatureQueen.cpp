/*
 * Ties a boss creature to a body that does the real work. The constructor copies the start place
 * out of the placement, since SetActor needs it later, when the placement data may be gone. Update
 * and the target queries pass through to m_actor and do nothing without one.
 */
#include "game/creatures/OV_CreatureQueen.h"

#include "game/actors/kinds/OV_ActorQueen.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "render/scene/SP_SceneNode.h"
#include "support/ML_Transform.h"

// The creature system uses this name as the key both to take the body from the actor pool and to
// give it back.
const kswString ovCreatureQueen::s_actorName = "ovActorQueen";

ovCreatureQueen::ovCreatureQueen(const dkObject* placement) : ovCreatureHeldBody(placement)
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

// Lets go of a body still held, without deleting it.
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
        // The kill is credited to the player, and the return keeps the dead body from being
        // updated.
        SetStatus(StatusDead, true);
        return;
    }
    m_actor->Update(dt);
}

void ovCreatureQueen::SetActor(ovActorBase* actor)
{
    // Null is allowed and just detaches the body.
    m_actor = actor;
    if (actor == nullptr)
        return;
    actor->Initialise(m_position, m_orientation, this);
    ShowBossHealthBar(this);
}

ovActorBase* ovCreatureQueen::CreateActor()
{
    return new ovActorQueen;
}

bool ovCreatureQueen::GetTargetPosition(int index, mlVector3D& out) const
{
    // Without a body the result is false and out is left as it was, in step with a target count of
    // 0.
    return m_actor != nullptr && m_actor->GetTargetPosition(index, out);
}

int ovCreatureQueen::GetTargetPositionCount() const
{
    return m_actor != nullptr ? m_actor->GetTargetPositionCount() : 0;
}
