/*
 * Runs an AI creature from sleep to death and leaves its behaviour to exchangeable mode objects.
 * Initialise arms the activation and calls the first mode; Update then polls the activation,
 * updates the current mode and the body, and turns the body's state into the dying and dead
 * statuses. A later wake-up goes through Trigger, which releases the command node and calls a
 * trigger mode. FindNextNode rates the links of the current node by the modes that
 * GetModeActionOption returns. The node pointer can outlast the node's allocation, so having a
 * command node does not mean holding it.
 */
#include "game/creatures/OV_CreatureAi2.h"

#include "game/actors/OV_ActorBase.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CommandNode.h"
#include "game/creatures/OV_CommandNodeSystem.h"
#include "game/creatures/OV_CreatureActivation.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/creatures/kinds/OV_CreatureVovudedo.h"
#include "game/enemies/OV_EnemyCreatures.h"
#include "game/incidentals/OV_PickupBase.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <cstdio>

namespace
{

// The collision-type bit of a player's weapon.
constexpr uint32_t c_playerWeaponBit = 8;
// The sub-level in which HoverDroids always drop a pick-up.
constexpr int c_hoverDroidDropSubLevel = 13;

// The next value of the game's random sequence; 0 while it does not exist.
uint32_t NextRandom()
{
    // A result of 0 makes FindNextNode take the first member of its group, so node choice still
    // works without a generator.
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(shRandom::s_maxPlusOne) : 0;
}

// Launches a pooled pick-up from the creature's position.
void Throw(ovPickupBase& pickup, const mlVector3D& from)
{
    // All settings and the position are put in place before SpawnCreature brings the pick-up into
    // play.
    pickup.SetTimeOut(ovPickupBase::c_creatureDroppedTimeoutDuration);
    pickup.SetUntouchableTime(0.0f);
    pickup.SetBounceParameters(ovPickupBase::c_defaultBounceRandomRange, ovPickupBase::c_defaultBounceBias);
    if (ovInitialCreatureData* data = pickup.GetCreatureData())
        data->SetPosition(from);
    ovCreatureSystem::SpawnCreature(&pickup, 0);
}

// A free weapon pick-up of the pool, of that weapon type at level 1, thrown.
void DropWeapon(int placementId, int type, const mlVector3D& from)
{
    // When the pool has nothing free, the drop is silently left out. The type comparison has to
    // come before the cast below, since the pool hands out plain creature pointers.
    ovCreatureBase* free = ovCreatureSystem::GetFreeWeaponPickup(placementId);
    if (free == nullptr || *free->GetTypeInfo() != ovPickupWeapon::c_typeInfo)
        return;
    auto* weapon = static_cast<ovPickupWeapon*>(free);
    weapon->SetTypeAndLevel(type, 1);
    Throw(*weapon, from);
}

} // namespace

ovCreatureAi2::ovCreatureAi2(const dkObject* placement)
    : ovCreatureBase(placement), m_activation(new ovCreatureActivation(placement))
{
    // Without a placement object the defaults stay: no random drop, and -1 for both the weapon
    // type and the health points, which GeneratePickup treats as nothing to drop.
    if (placement == nullptr)
        return;
    if (ovInitialCreatureData* data = GetCreatureData())
    {
        data->SetInteger(ovInitialCreatureData::DataElementActionOption, *placement, ovCreatureDB::c_actionOptionName);
        data->SetInteger(ovInitialCreatureData::DataElementTeleportIn, *placement, ovCreatureDB::c_teleportInName);
        data->SetIntegerViaLinkID(ovInitialCreatureData::DataElementPatrolNode, *placement,
                                  ovCreatureDB::c_patrolNodeName);
    }
    if (ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_randomPickupDropName.c_str(), false))
        m_randomPickupDrop = RandomDrop_Random;
    m_dropWeaponType = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_weaponTypeName.c_str(), -1);
    m_dropHealthPoints = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_healthPointsName.c_str(), -1);
}

ovCreatureAi2::~ovCreatureAi2()
{
    // The base destructor's Uninitialise no longer reaches this class: release what it holds here.
    ReleaseCommandNode();
    // Deleting the activation also ends its event waits, which point back at that object.
    delete m_activation;
    m_activation = nullptr;
}

void ovCreatureAi2::PostStartup(const dkObject* placement)
{
    ovCreatureBase::PostStartup(placement);
    // This replaces the value the constructor read, but it affects only the random drop: health
    // points or a weapon type from the placement still take precedence in GeneratePickup.
    if (ovMetaGameTransientData::GetSubLevel() == c_hoverDroidDropSubLevel &&
        *GetTypeInfo() == ovCreatureHoverDroid::c_typeInfo)
        m_randomPickupDrop = RandomDrop_Always;
}

ovCommandNode* ovCreatureAi2::GetOwnNode() const
{
    return ovCommandNodeSystem::FindNode(GetPlacementId());
}

// The -1 keeps "no own node" apart from 0, which is a real option. It must not be passed on to
// GetModeActionOption, which is fatal for it.
int ovCreatureAi2::GetOwnActionOption() const
{
    const ovCommandNode* own = GetOwnNode();
    return own != nullptr ? own->GetActionOption() : -1;
}

void ovCreatureAi2::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    m_body = actor;
    m_currentMode = nullptr;
    m_commandNode = nullptr;
    m_triggered = false;
    // Option 15 (spawned by a boss): no activation test runs; only an event, a hit or a trigger wakes it.
    m_activationTests = GetOwnActionOption() != 15;
    if (!m_activationTests)
        m_activation->Initialise(this, false, 0.0f, 0.0f);
    else
        m_activation->Initialise(this, UseLOSActivation(), c_LosAngle, c_LosRange);
    // Only an always-on activation sets the flag during its Initialise. Trigger has not run in
    // that case, so m_triggered is still false and a later Trigger call still takes effect.
    if (m_activation->HasBeenActivated())
    {
        if (actor != nullptr)
            actor->SetAlert(true, true);
        GetModeInitialAttack()->Call(nullptr);
        return;
    }
    m_currentMode = GetModeInitialPatrol();
    GetModeInitialPatrol()->Call(nullptr);
}

void ovCreatureAi2::Update(float dt)
{
    // Polled before the mode is updated, so a mode made current by waking up here gets its first
    // update in the same step.
    if (m_activationTests && !m_activation->HasBeenActivated())
        m_activation->Update(dt);
    // A creature without a body has no health to watch, so its mode simply runs on and none of the
    // dying or dead handling below applies.
    if (m_body == nullptr)
    {
        if (m_currentMode != nullptr)
            m_currentMode->Update(dt);
        return;
    }
    if (m_body->GetHealth() > 0.0f && !m_body->IsDead())
    {
        if (m_currentMode != nullptr)
            m_currentMode->Update(dt);
        // Both conditions are tested again because the mode's update may have ended the creature's
        // life or led to DoUninitialise, which clears m_body.
        if (IsAlive() && m_body != nullptr)
            m_body->Update(dt);
        return;
    }
    if (m_body->IsDead())
    {
        // The status test limits the trace to the step in which the creature becomes dead; later
        // steps come through here too.
        if (GetStatus() != StatusDead)
            kswTraceOutput("ovCreatureAi2 -- (Marrow ID: %d) dies in step %d\n", static_cast<int>(GetPlacementId()),
                           static_cast<int>(ovGame::GetSimulationFrameCounter()));
        SetStatus(StatusDead, true);
        return;
    }
    // Health gone, death still playing: the mode rests.
    if (GetStatus() == StatusActive)
        SetStatus(StatusDying, true);
    // The body goes on being updated after its health is gone, so that its death can play on until
    // IsDead holds and the branch above takes over in a later step.
    if (m_body != nullptr)
        m_body->Update(dt);
}

void ovCreatureAi2::SetStatus(Status status, bool causedByPlayer)
{
    // IsAlive has to be asked before the base class handles the change. The test also keeps a
    // repeated StatusDead, which Update sends in each step once the body is dead, from dropping
    // again after the creature has stopped being alive.
    if (causedByPlayer && status == StatusDead && IsAlive())
        GeneratePickup();
    ovCreatureBase::SetStatus(status, causedByPlayer);
}

// Tries the sources in a fixed order, health points, then weapon type, then the random drop, and
// yields one pick-up at most. A creature with 25 health points and weapon type 2 drops only
// health. The first source that is set decides, even when its pool is empty: there is no fallback
// to the next one.
void ovCreatureAi2::GeneratePickup()
{
    const mlVector3D from = GetPosition();
    if (m_dropHealthPoints >= 1)
    {
        ovCreatureBase* free = ovCreatureSystem::GetFreeHealthPickup(GetPlacementId());
        if (free != nullptr && *free->GetTypeInfo() == ovPickupHealth::c_typeInfo)
        {
            auto* health = static_cast<ovPickupHealth*>(free);
            health->SetPoints(m_dropHealthPoints);
            Throw(*health, from);
        }
        return;
    }
    // Weapon type 0 is a valid type, so the test is for 0 and above, whereas health needs at least
    // 1 point.
    if (m_dropWeaponType >= 0)
    {
        DropWeapon(GetPlacementId(), m_dropWeaponType, from);
        return;
    }
    if (m_randomPickupDrop == RandomDrop_None)
        return;
    shRandom* random = shRandom::GetInstance();
    // The number is drawn even for RandomDrop_Always, so both kinds of random drop advance the
    // random sequence alike up to this point.
    const float r = random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
    const bool started = ovMetaGameTransientData::IsStarted();
    const float probability = started ? ovMetaGameTransientData::GetProbabilityOfPickupDropping(0) : 0.0f;
    // A drop needs r below the probability: with 0.3, a draw of 0.25 drops and 0.3 does not.
    // Before the transient data are started the probability is 0, which no draw can undercut, so
    // only RandomDrop_Always gets past this line.
    if (r >= probability && m_randomPickupDrop != RandomDrop_Always)
        return;
    // A Vovudedo never drops a random pick-up.
    if (*GetTypeInfo() == ovCreatureVovudedo::c_typeInfo)
        return;
    const int character = started ? static_cast<int>(ovMetaGameTransientData::GetCharacter(0)) : 0;
    // Picks one of the slots 0 to 2 of the first player's character; without a generator it is
    // slot 0.
    const int slot = static_cast<int>(random != nullptr ? random->GetIntegerBelow(3) : 0);
    DropWeapon(GetPlacementId(), ovWeaponSystem::GetCharacterWeaponType(character, slot), from);
}

void ovCreatureAi2::Trigger()
{
    if (m_triggered)
        return;
    // Set before anything else because SetHasBeenActivated below calls Trigger again when the flag
    // changes; that inner call must return at the guard above. Initialise and DoUninitialise clear
    // it.
    m_triggered = true;
    if (!m_activation->HasBeenActivated())
        m_activation->SetHasBeenActivated(true);
    // Only the allocation is given up. The pointer stays, so FindNextNode can still continue from
    // this place in the graph.
    if (m_commandNode != nullptr)
        m_commandNode->Release(this);
    const int option = GetOwnActionOption();
    ovAiModeNoParams* mode =
        option == 14 || option == 15 ? GetModeTriggerCallbackNoActorReset() : GetModeTriggerCallback();
    // A kind without the matching trigger mode is woken all the same and just keeps its current
    // mode.
    if (mode != nullptr)
        mode->Call(nullptr);
}

bool ovCreatureAi2::WasAttackedLastFrame() const
{
    return m_body != nullptr && m_body->WasHurtLastFrame();
}

void ovCreatureAi2::TraceMessage(const kswString& text)
{
    kswTraceOutput("[ovCreatureAi2] %d: %s\n", static_cast<int>(GetPlacementId()), text.c_str());
}

void ovCreatureAi2::Reset()
{
    // This also withdraws the event waits, so the creature cannot be woken by an event until
    // Initialise has armed the activation again.
    m_activation->Uninitialise();
    ReleaseCommandNode();
    SetStatus(StatusInactive, false);
}

void ovCreatureAi2::DoUninitialise()
{
    // Must come before m_commandNode is cleared: otherwise the node would stay allocated to this
    // creature, and FindNextNode would pass it over for all others.
    ReleaseCommandNode();
    m_activation->Uninitialise();
    m_currentMode = nullptr;
    m_commandNode = nullptr;
    m_triggered = false;
    m_body = nullptr;
    ovCreatureBase::DoUninitialise();
}

void ovCreatureAi2::ReleaseCommandNode()
{
    if (m_commandNode != nullptr)
        m_commandNode->Release(this);
}

void ovCreatureAi2::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    // The type is a set of bits, so other bits may be set as well: 12 contains the bit 8 and
    // counts as a player's weapon, 4 does not.
    if (data != nullptr && (static_cast<uint32_t>(data->m_otherType) & c_playerWeaponBit) != 0)
    {
        // The change of the flag calls Trigger, so a hit on a sleeping creature starts its trigger
        // mode from inside the collision handling.
        if (!m_activation->HasBeenActivated())
            m_activation->SetHasBeenActivated(true);
        if (ovMetaGameTransientData::IsStarted())
            for (int32_t p = 0; p < ovMetaGameTransientData::GetPlayerRecordCount(); ++p)
            {
                ovMetaGameStatistics& statistics =
                    ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, p);
                statistics.SetProjectilesAccurate(statistics.GetProjectilesAccurate() + 1);
            }
    }
    ovCreatureBase::DoHandleObjectCollision(data);
}

// Null has two sources: the options listed as plain path nodes, and an accessor the kind has not
// overridden. A link with option 12 is therefore a plain link for a kind without an idle mode. The
// call is no pure query, since some options change the creature's state before the mode is
// returned.
ovAiModeActionOptionBase* ovCreatureAi2::GetModeActionOption(int option)
{
    switch (option)
    {
    case 0:
        return GetModeShootAtPlayer();
    case 1:
    case 2:
    case 3:
    case 7:
    case 11:
        return nullptr;
    case 4:
        ReleaseCommandNode();
        return GetModeDie();
    case 5:
        ReleaseCommandNode();
        return GetModeCharge();
    case 6:
        return GetModeJumpForwards();
    case 8:
        return GetModeSquatAttack();
    case 9:
        m_ambushDirection = true;
        return GetModeAmbushAttack();
    case 10:
        m_ambushDirection = false;
        return GetModeAmbushAttack();
    case 12:
        return GetModeIdle();
    case 13:
        return GetModeSuppressingGunFire();
    case 14:
        return GetModeActivationSquatStart();
    case 15:
        return GetModeSpawnedByBoss();
    case 16:
        return GetModeShootStraight();
    case 17:
        return GetModeShootGridWise();
    default:
        KSW_FATAL("[ovCreatureAi2::GetModeActionOption] - Request for unknown ActionOption. %d\n", option);
    }
}

ovCommandNode* ovCreatureAi2::FindNextNode()
{
    ovCommandNode* node = m_commandNode;
    if (node == nullptr)
        return nullptr;
    // A forced node that is taken does not block the creature; the choice falls through to the
    // ordinary links.
    ovCommandNode* forced = node->GetForcedCommand();
    if (forced != nullptr && forced->CurrentlyAllocatedTo() == nullptr)
        return forced;
    const int links = node->GetNumLinks();
    if (links == 0)
        return nullptr;
    // Group A: free links whose option selects a usable mode; group B: free plain links. Counted
    // first, then walked again to the chosen member, so nothing is kept between the passes.
    int groupA = 0;
    int groupB = 0;
    for (int i = 0; i < links; ++i)
    {
        ovCommandNode* link = node->GetLinkN(i);
        if (link == nullptr || link->CurrentlyAllocatedTo() != nullptr)
            continue;
        // A link whose mode exists but reports a fatal error joins neither group and so can never
        // be chosen.
        ovAiModeActionOptionBase* mode = GetModeActionOption(link->GetActionOption());
        if (mode == nullptr)
            ++groupB;
        else if (!mode->IsFatalError())
            ++groupA;
    }
    // Group B counts only when group A is empty: with one usable mode link and five plain ones,
    // the mode link is taken for certain.
    const bool useA = groupA > 0;
    const int size = useA ? groupA : groupB;
    if (size == 0)
        return nullptr;
    // Scales the random value to an index from 0 to size - 1; the product has to fit in 32 bits.
    // With three members, a value at half of s_maxPlusOne gives index 1, the second member.
    const int chosen = static_cast<int>((static_cast<uint32_t>(size) * NextRandom()) / shRandom::s_maxPlusOne);
    int seen = 0;
    for (int i = 0; i < links; ++i)
    {
        ovCommandNode* link = node->GetLinkN(i);
        if (link == nullptr || link->CurrentlyAllocatedTo() != nullptr)
            continue;
        ovAiModeActionOptionBase* mode = GetModeActionOption(link->GetActionOption());
        // Has to match the grouping of the first walk exactly, or the index would count different
        // links.
        const bool member = useA ? mode != nullptr && !mode->IsFatalError() : mode == nullptr;
        // The counter advances only for members, because && skips seen++ for other links. The walk
        // ends at the chosen link, so when that link has an ambush option, it is the last one to
        // have set m_ambushDirection.
        if (member && seen++ == chosen)
            return link;
    }
    return nullptr;
}

// Never returns, which is why the accessors below have no return statement. A kind must override
// each of them that its modes use.
void ovCreatureAi2::FatalNoMode(const char* mode) const
{
    KSW_FATAL("[ovCreatureAi2] Creature%s does not have a Mode %s", GetActorName().c_str(), mode);
}

ovAiModeNoParams* ovCreatureAi2::GetModeCommandNodeFollow()
{
    FatalNoMode("GetModeCommandNodeFollow");
}

ovAiModeNoParams* ovCreatureAi2::GetModeGotoNextNode()
{
    FatalNoMode("GetModeGotoNextNode");
}

ovAiModeActorAttack* ovCreatureAi2::GetModeActorAttack()
{
    FatalNoMode("ovAiModeActorAttack");
}

ovAiModeAmbushJump* ovCreatureAi2::GetModeAmbushJump()
{
    FatalNoMode("ovAiModeAmbushJump");
}

ovAiModeSquat* ovCreatureAi2::GetModeSquat()
{
    FatalNoMode("ovAiModeSquat");
}

ovAiModeStandup* ovCreatureAi2::GetModeStandup()
{
    FatalNoMode("ovAiModeStandup");
}

ovAiModeWait* ovCreatureAi2::GetModeWait()
{
    FatalNoMode("ovAiModeWait");
}
