#include "game/creatures/OV_CreatureActivation.h"

#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/player/OV_PlayerManager.h"

#include "files/DK_Object.h"

namespace
{

constexpr float c_heightTolerance = 0.75f;

} // namespace

ovCreatureActivation::ovCreatureActivation(const dkObject& placement)
{
    m_always = ovScriptRoutines::ovGetMarrowData(placement, "ActivationAlways", false);
    m_activationEvent = ovScriptRoutines::ovGetMarrowData(placement, "ActivationEvent", kswEmptyString);
    float proximity = ovScriptRoutines::ovGetMarrowData(placement, "ActivationProximity", 0.0f);
    if (proximity > 0.0f)
    {
        m_proximityEnabled = true;
        m_proximitySquared = proximity * proximity;
    }
}

ovCreatureActivation::~ovCreatureActivation()
{
    if (ovEvent::IsStarted())
        m_eventCallBack.UnInitialise();
}

bool ovCreatureActivation::Initialise(ovCreatureBase* creature, bool useSight, float viewAngle,
                                      float viewRange)
{
    m_initialised = true;
    m_creature = creature;
    if (m_always)
    {
        m_activated = true;
        return false;
    }
    if (!m_activationEvent.empty())
        m_eventCallBack.Initialise(m_activationEvent.c_str(), this,
                                   &ovCreatureActivation::TriggerEventCallBack);
    if (useSight)
    {
        m_sightEnabled = true;
        m_viewAngle = viewAngle;
        m_viewRange = viewRange;
    }
    return m_always || m_sightEnabled || m_proximityEnabled;
}

void ovCreatureActivation::Uninitialise()
{
    m_initialised = false;
    m_activated = false;
    m_sightEnabled = false;
    m_eventCallBack.UnInitialise();
}

void ovCreatureActivation::SetHasBeenActivated(bool activated)
{
    bool was = m_activated;
    m_activated = activated;
    if (activated && !was && m_creature != nullptr)
        m_creature->Trigger();
}

void ovCreatureActivation::Wake()
{
    if (m_activated)
        return;
    m_activated = true;
    if (m_creature != nullptr)
        m_creature->Trigger();
}

void ovCreatureActivation::TriggerEventCallBack(const char*, void*)
{
    Wake();
}

void ovCreatureActivation::Update(float)
{
    if (m_activated || m_creature == nullptr)
        return;
    if (m_creature->WasAttackedLastFrame())
    {
        Wake();
        return;
    }
    if (!m_proximityEnabled)
        return;
    ovPlayerManager* players = ovPlayerManager::GetInstance();
    ovCreatureBase* player = players != nullptr ? players->GetFirstPlayer() : nullptr;
    if (player == nullptr)
        return;
    mlVector3D c = m_creature->GetPosition();
    mlVector3D p = player->GetPosition();
    if (ovScriptRoutines::DistPointsSquared2D(c, p) < m_proximitySquared && p.z <= c.z + c_heightTolerance &&
        p.z >= c.z - c_heightTolerance)
        Wake();
}
