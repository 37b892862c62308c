/*
 * Brings a group of linked creatures into play together and notices when the last one that counts
 * has gone. Control runs through a mode pointer that Update calls: waiting or idle, then a single
 * start step, then a mode that does nothing while the children live. From there the work is driven
 * by children leaving, as RemoveChild shrinks the tracked list and CheckForAllDead fires the event
 * once that list is empty. The derived generator adds its own death to that check and a second
 * event that kills it early.
 */
#include "game/creatures/OV_CreatureGenerator.h"

#include "game/creatures/OV_CreatureActivation.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureSectorGenerator.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/creatures/OV_TriggerCreature.h"
#include "game/creatures/kinds/OV_CreatureVovudedo.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupWeapon.h"

#include "support/KSW_Trace.h"

#include <algorithm>

namespace
{

bool IsType(const ovCreatureBase* creature, const ovTypeInfo& type)
{
    return *creature->GetTypeInfo() == type;
}

// Pick-ups and Vovudedos belong to the sector they appear in.
bool BelongsToSector(const ovCreatureBase* child)
{
    return IsType(child, ovPickupHealth::c_typeInfo) || IsType(child, ovPickupWeapon::c_typeInfo) ||
           IsType(child, ovCreatureVovudedo::c_typeInfo);
}

} // namespace

ovCreatureGeneratorBase::ovCreatureGeneratorBase(const dkObject* placement)
    : ovCreatureBase(placement), m_activation(new ovCreatureActivation(placement))
{
    // Without a placement the generator keeps no links and no event name; it can still start, and
    // then counts as all dead at once.
    if (placement == nullptr)
        return;
    m_eventName =
        ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_eventWhenAllDeadName.c_str(), kswEmptyString);
    // An empty name means no event: it is not registered here, and CheckForAllDead tests the same
    // condition before firing.
    if (!m_eventName.empty())
        ovEvent::RegisterEvent(m_eventName.c_str());
    ovScriptRoutines::CreateLinkArray(m_links, *placement, ovCreatureDB::c_linksName.c_str());
}

ovCreatureGeneratorBase::~ovCreatureGeneratorBase()
{
    // The creature base's end may still call back into the generator's overrides: they find no
    // activation.
    Uninitialise();
    delete m_activation;
    m_activation = nullptr;
}

bool ovCreatureGeneratorBase::IsTrackedType(const ovCreatureBase* child)
{
    return !IsType(child, ovCreatureSectorGenerator::c_typeInfo) && !BelongsToSector(child) &&
           !IsType(child, ovTriggerCreature::c_typeInfo) && !IsType(child, ovTriggerCreatureCamera::c_typeInfo);
}

void ovCreatureGeneratorBase::PostStartup(const dkObject* placement)
{
    ovCreatureBase::PostStartup(placement);
    size_t tracked = 0;
    // Counts only links that AddChild would track, so the list need not grow while the links
    // spawn. Five links with one pick-up, one trigger and three enemies reserve room for three; a
    // link that finds no creature adds nothing.
    for (int link : m_links)
        if (const ovCreatureBase* creature = ovCreatureSystem::FindCreature(link))
            tracked += IsTrackedType(creature) ? 1 : 0;
    m_tracked.reserve(tracked);
}

void ovCreatureGeneratorBase::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    // Both flags are cleared so that a generator brought into play again can start and be killed
    // afresh.
    m_started = false;
    m_killing = false;
    const bool waits = m_activation->Initialise(this, false, 0.0f, 0.0f);
    m_mode = waits ? &ovCreatureGeneratorBase::WaitForActivationMode : &ovCreatureGeneratorBase::DoNothingMode;
}

void ovCreatureGeneratorBase::Update(float dt)
{
    if (m_mode != nullptr)
        (this->*m_mode)(dt);
}

void ovCreatureGeneratorBase::WaitForActivationMode(float dt)
{
    m_activation->Update(dt);
}

void ovCreatureGeneratorBase::DoNothingMode(float) {}
void ovCreatureGeneratorBase::SetWaitAllDeadMode(float) {}

void ovCreatureGeneratorBase::Trigger()
{
    // Only the mode changes here, so the spawning waits for the next Update even when the call
    // comes from inside the current one.
    m_mode = &ovCreatureGeneratorBase::SetStartMode;
}

void ovCreatureGeneratorBase::SetStartMode(float)
{
    kswTraceOutput("ovCreatureGenerator -- (Marrow ID: %d) starts its %d links\n", static_cast<int>(GetPlacementId()),
                   static_cast<int>(m_links.size()));
    for (int link : m_links)
    {
        // A link without a creature is passed over, and so is one already alive, which keeps the
        // parent it has.
        ovCreatureBase* creature = ovCreatureSystem::FindCreature(link);
        if (creature == nullptr || creature->IsAlive())
            continue;
        // The child is parented while its spawn is still queued. It therefore counts as tracked
        // straight away, and the check at the end of this method does not take a waiting enemy for
        // a dead one.
        if (ovCreatureBase* spawned = ovCreatureSystem::SpawnCreatureDelayed(creature))
            spawned->SetParent(this, c_lastChild);
    }
    // Set only after the loop, because CheckForAllDead refuses to answer true before it: a child
    // leaving halfway through the links cannot end the group early.
    m_started = true;
    m_mode = &ovCreatureGeneratorBase::SetWaitAllDeadMode;
    // Needed when nothing was tracked, for instance when the links hold only pick-ups: no
    // RemoveChild would follow to fire the event. The mode is set beforehand because this check
    // can kill the generator.
    CheckForAllDead();
}

void ovCreatureGeneratorBase::AddChild(ovCreatureBase* child, int index)
{
    // The base links the child first; the branches below may then hand it to another parent or to
    // none.
    ovCreatureBase::AddChild(child, index);
    if (IsType(child, ovCreatureSectorGenerator::c_typeInfo))
    {
        // A sector generator answers to no generator.
        child->SetParent(nullptr, 0);
        return;
    }
    if (BelongsToSector(child))
    {
        // The active sector generator may be this very object. The child then stays here,
        // untracked, and so never holds back the event.
        ovCreatureSectorGenerator* active = ovCreatureSystem::GetActiveSectorGenerator();
        if (active == nullptr)
            child->SetParent(nullptr, 0);
        else if (active != this)
            child->SetParent(active, c_lastChild);
        return;
    }
    // Triggers fail this test: they remain children, and die with the generator, but are not
    // waited for.
    if (IsTrackedType(child))
        m_tracked.push_back(child);
}

void ovCreatureGeneratorBase::RemoveChild(ovCreatureBase* child)
{
    ovCreatureBase::RemoveChild(child);
    const auto it = std::find(m_tracked.begin(), m_tracked.end(), child);
    // Only a tracked child's leaving can make the generator all dead: the others would fire the
    // event again.
    if (it == m_tracked.end())
        return;
    m_tracked.erase(it);
    CheckForAllDead();
}

bool ovCreatureGeneratorBase::CheckForAllDead()
{
    // With two enemies tracked, the first to leave reduces the list to one and this returns false;
    // the second empties it and the event fires.
    if (!m_tracked.empty() || !m_started)
        return false;
    if (!m_eventName.empty())
        ovEvent::TriggerEvent(m_eventName.c_str(), nullptr);
    return true;
}

void ovCreatureGeneratorBase::SetStatus(Status status, bool causedByPlayer)
{
    if (status != StatusDead)
    {
        ovCreatureBase::SetStatus(status, false);
        return;
    }
    // The flag stops re-entry. When the last tracked child leaves during the loop below,
    // RemoveChild runs CheckForAllDead, and the derived generator asks for its own death again;
    // that nested call must return so the outer one can finish the remaining children and pass on
    // causedByPlayer.
    if (!IsAlive() || m_killing)
        return;
    m_killing = true;
    while (!m_tracked.empty())
    {
        ovCreatureBase* child = m_tracked.front();
        // A child still waiting for its spawn does not die: its spawn is cancelled instead.
        if (!child->IsAlive())
            ovCreatureSystem::CancelDelayedSpawn(child);
        else
            child->SetStatus(StatusDead, false);
        // A child still at the front has not removed itself, so it is detached by hand; otherwise
        // the loop would take the same child for ever.
        if (!m_tracked.empty() && m_tracked.front() == child)
            child->SetParent(nullptr, 0);
    }
    // What is left are the untracked children, ended in the same way and with the same guarantee
    // of progress.
    while (ovCreatureBase* child = GetChild(0))
    {
        if (!child->IsAlive())
            ovCreatureSystem::CancelDelayedSpawn(child);
        else
            child->SetStatus(StatusDead, false);
        if (GetChild(0) == child)
            child->SetParent(nullptr, 0);
    }
    ovCreatureBase::SetStatus(StatusDead, causedByPlayer);
    m_killing = false;
}

void ovCreatureGeneratorBase::Reset()
{
    m_activation->Uninitialise();
    // Emptied before the status changes, so a child that leaves later is not found in RemoveChild
    // and fires no event.
    m_tracked.clear();
    SetStatus(StatusInactive, false);
}

void ovCreatureGeneratorBase::DoUninitialise()
{
    if (m_activation != nullptr)
        m_activation->Uninitialise();
    m_tracked.clear();
    ovCreatureBase::DoUninitialise();
}

ovCreatureGenerator::ovCreatureGenerator(const dkObject* placement) : ovCreatureGeneratorBase(placement)
{
    if (placement != nullptr)
        m_suicideEventName =
            ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_suicideEventName.c_str(), kswEmptyString);
}

ovCreatureGenerator::~ovCreatureGenerator()
{
    // Called while the object is still of this class, since a virtual call made from a base
    // destructor no longer reaches the overrides here.
    Uninitialise();
    if (ovEvent::IsStarted())
        m_suicideCallBack.UnInitialise();
}

void ovCreatureGenerator::Initialise(ovActorBase* actor)
{
    ovCreatureGeneratorBase::Initialise(actor);
    if (!m_suicideEventName.empty())
        m_suicideCallBack.Initialise(m_suicideEventName.c_str(), this, &ovCreatureGenerator::SuicideEventCallBack);
}

void ovCreatureGenerator::SuicideEventCallBack(const char*, void*)
{
    // Takes the same path as any other death, so the children go first, and nothing happens if the
    // generator is not alive.
    SetStatus(StatusDead, false);
}

bool ovCreatureGenerator::CheckForAllDead()
{
    if (!ovCreatureGeneratorBase::CheckForAllDead())
        return false;
    // The base has fired the event by now, so listeners hear of it before the generator itself
    // dies.
    SetStatus(StatusDead, false);
    return true;
}

void ovCreatureGenerator::Reset()
{
    // Matches the condition in Initialise, and frees the callback so that the next Initialise does
    // not set it up a second time.
    if (!m_suicideEventName.empty())
        m_suicideCallBack.UnInitialise();
    ovCreatureGeneratorBase::Reset();
}

void ovCreatureGenerator::DoUninitialise()
{
    if (ovEvent::IsStarted())
        m_suicideCallBack.UnInitialise();
    ovCreatureGeneratorBase::DoUninitialise();
}
