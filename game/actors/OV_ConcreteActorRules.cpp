/*
 * Routes an actor's move, turn, idle, reload, posture, jump, alert and attack calls to the command
 * objects registered for them, and falls back to ovActorSimple for a group that has none. The
 * ready tests ask the shared command list whether something else is running. Update steps the
 * commands while the body has health or its death command plays, and afterwards ends the body in
 * the way m_deathStep selects. InitialiseRules and UninitialiseRules bring the guns and the melee
 * weapon in and out of play together with the body.
 */
#include "game/actors/OV_ConcreteActorRules.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/core/OV_DifficultyData.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"

#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"

namespace
{

// The collision-type bit of a player weapon ("PlayerWeaponEntity").
constexpr int c_playerWeaponBit = 0x8;

} // namespace

float ovConcreteActorRules::RandomFloat(float min, float max)
{
    shRandom* random = shRandom::GetInstance();
    // Without a generator the result is the lower bound, so callers still get a value in range.
    return random != nullptr ? random->GetFloat(min, max) : min;
}

uint32_t ovConcreteActorRules::RandomBelow(uint32_t k)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(k) : 0u;
}

// Move.

void ovConcreteActorRules::StartMove(const mlVector3D& target)
{
    if (m_move == nullptr)
        ovActorSimple::StartMove(target);
    else if (IsMoveReady())
        m_move->Start(target, GetGlobalSpeedScale(), 1.0f);
}

void ovConcreteActorRules::StopMove()
{
    if (m_move == nullptr)
        ovActorSimple::StopMove();
    else
        m_move->Stop();
}

bool ovConcreteActorRules::IsMoveActive()
{
    return m_move == nullptr ? ovActorSimple::IsMoveActive() : m_move->IsActive();
}

bool ovConcreteActorRules::IsMoveReady()
{
    // The move command itself is left out of the test, so a new StartMove can redirect a move that
    // is already running; any other active command blocks it.
    return m_move == nullptr ? ovActorSimple::IsMoveReady() : !AnyCommandActiveOtherThan(m_move);
}

float ovConcreteActorRules::HowCloseAreWeToOurMoveCommandPositionSquared()
{
    return m_move == nullptr ? ovActorSimple::HowCloseAreWeToOurMoveCommandPositionSquared()
                             : m_move->HowCloseAreWeToOurMovePositionSquared();
}

// Turn on the spot.

void ovConcreteActorRules::StartTurnOnSpot(bool track)
{
    if (m_orient == nullptr)
    {
        ovActorSimple::StartTurnOnSpot(track);
        return;
    }
    // Tracking is set before the start so that the command begins in the right mode. Unlike
    // StartMove, this start makes no ready test, so a caller that cares about other running
    // commands has to ask IsTurnOnSpotReady first.
    m_orient->SetTracking(track);
    m_orient->Start(GetGlobalSpeedScale());
}

void ovConcreteActorRules::StopTurnOnSpot()
{
    if (m_orient == nullptr)
        ovActorSimple::StopTurnOnSpot();
    else
        m_orient->Stop();
}

ovActorInterestPointInfo2Wrapper* ovConcreteActorRules::GetTurnOnSpotControl()
{
    return m_orient == nullptr ? ovActorSimple::GetTurnOnSpotControl() : m_orient->GetOrientationControl();
}

bool ovConcreteActorRules::IsTurnOnSpotActive()
{
    return m_orient == nullptr ? ovActorSimple::IsTurnOnSpotActive() : m_orient->IsActive();
}

bool ovConcreteActorRules::IsTurnOnSpotReady()
{
    return m_orient == nullptr ? ovActorSimple::IsTurnOnSpotReady() : !AnyCommandActiveOtherThan(m_orient);
}

// Idles and reload: no command may be active.

void ovConcreteActorRules::StartIdle(ActorIdleType type)
{
    if (m_idle == nullptr)
        ovActorSimple::StartIdle(type);
    else if (IsIdleReady())
        m_idle->Start(type);
}

void ovConcreteActorRules::StopIdle()
{
    if (m_idle == nullptr)
        ovActorSimple::StopIdle();
    else
        m_idle->Stop();
}

bool ovConcreteActorRules::IsIdleActive()
{
    return m_idle == nullptr ? ovActorSimple::IsIdleActive() : m_idle->IsActive();
}

bool ovConcreteActorRules::IsIdleReady()
{
    // Null excludes no command, so a running idle blocks a second one too. StartIdle during an
    // idle is therefore ignored rather than restarting it.
    return m_idle == nullptr ? ovActorSimple::IsIdleReady() : !AnyCommandActiveOtherThan(nullptr);
}

void ovConcreteActorRules::StartWaitingIdle()
{
    // Shares the rule of the plain idle, so the two idles cannot be started on top of each other
    // through these methods.
    if (m_waitingIdle == nullptr)
        ovActorSimple::StartWaitingIdle();
    else if (IsWaitingIdleReady())
        m_waitingIdle->Start(ActorIdle_Alert);
}

void ovConcreteActorRules::StopWaitingIdle(bool snap)
{
    if (m_waitingIdle == nullptr)
        ovActorSimple::StopWaitingIdle(snap);
    else
        m_waitingIdle->Stop();
}

bool ovConcreteActorRules::IsWaitingIdleActive()
{
    return m_waitingIdle == nullptr ? ovActorSimple::IsWaitingIdleActive() : m_waitingIdle->IsActive();
}

bool ovConcreteActorRules::IsWaitingIdleReady()
{
    return m_waitingIdle == nullptr ? ovActorSimple::IsWaitingIdleReady() : !AnyCommandActiveOtherThan(nullptr);
}

void ovConcreteActorRules::StartReload()
{
    if (m_reload == nullptr)
        ovActorSimple::StartReload();
    else if (IsReloadReady())
        m_reload->Start();
}

void ovConcreteActorRules::StopReload()
{
    if (m_reload == nullptr)
        ovActorSimple::StopReload();
    else
        m_reload->SnapStop();
}

bool ovConcreteActorRules::IsReloadActive()
{
    return m_reload == nullptr ? ovActorSimple::IsReloadActive() : m_reload->IsActive();
}

bool ovConcreteActorRules::IsReloadReady()
{
    return m_reload == nullptr ? ovActorSimple::IsReloadReady() : !AnyCommandActiveOtherThan(nullptr);
}

// Squat, stand-up, ambush and jump: no other command active and the command not moving.

void ovConcreteActorRules::StartSquat()
{
    if (m_squat == nullptr)
        ovActorSimple::StartSquat();
    else if (IsSquatReady())
        m_squat->Start(GetGlobalSpeedScale());
}

void ovConcreteActorRules::StopSquat()
{
    if (m_squat == nullptr)
        ovActorSimple::StopSquat();
    else
        m_squat->Stop();
}

bool ovConcreteActorRules::IsSquatActive()
{
    return m_squat == nullptr ? ovActorSimple::IsSquatActive() : m_squat->IsActive();
}

bool ovConcreteActorRules::IsSquatReady()
{
    if (m_squat == nullptr)
        return ovActorSimple::IsSquatReady();
    // The list test skips the squat command itself, so its own state is asked separately: a squat
    // that is active but no longer moving may be started again, one still moving may not.
    // Stand-up, ambush and jump follow the same pattern.
    return !AnyCommandActiveOtherThan(m_squat) && !m_squat->IsMoving();
}

void ovConcreteActorRules::StartStandup()
{
    if (m_standup == nullptr)
        ovActorSimple::StartStandup();
    else if (IsStandupReady())
        m_standup->Start(GetGlobalSpeedScale());
}

void ovConcreteActorRules::StopStandup()
{
    if (m_standup == nullptr)
        ovActorSimple::StopStandup();
    else
        m_standup->Stop();
}

bool ovConcreteActorRules::IsStandupActive()
{
    return m_standup == nullptr ? ovActorSimple::IsStandupActive() : m_standup->IsActive();
}

bool ovConcreteActorRules::IsStandupReady()
{
    if (m_standup == nullptr)
        return ovActorSimple::IsStandupReady();
    return !AnyCommandActiveOtherThan(m_standup) && !m_standup->IsMoving();
}

void ovConcreteActorRules::StartAmbush(bool direction)
{
    // One command serves both directions; the flag matters only to the ovActorSimple fallback.
    if (m_ambush == nullptr)
        ovActorSimple::StartAmbush(direction);
    else if (IsAmbushReady(direction))
        m_ambush->Start(GetGlobalSpeedScale());
}

void ovConcreteActorRules::StopAmbush(bool direction)
{
    if (m_ambush == nullptr)
        ovActorSimple::StopAmbush(direction);
    else
        m_ambush->Stop();
}

bool ovConcreteActorRules::IsAmbushActive(bool direction)
{
    return m_ambush == nullptr ? ovActorSimple::IsAmbushActive(direction) : m_ambush->IsActive();
}

bool ovConcreteActorRules::IsAmbushReady(bool direction)
{
    if (m_ambush == nullptr)
        return ovActorSimple::IsAmbushReady(direction);
    return !AnyCommandActiveOtherThan(m_ambush) && !m_ambush->IsMoving();
}

void ovConcreteActorRules::StartJump()
{
    if (m_jump == nullptr)
        ovActorSimple::StartJump();
    else if (IsJumpReady())
        m_jump->Start(GetGlobalSpeedScale());
}

void ovConcreteActorRules::StopJump()
{
    if (m_jump == nullptr)
        ovActorSimple::StopJump();
    else
        m_jump->Stop();
}

bool ovConcreteActorRules::IsJumpActive()
{
    return m_jump == nullptr ? ovActorSimple::IsJumpActive() : m_jump->IsActive();
}

bool ovConcreteActorRules::IsJumpReady()
{
    if (m_jump == nullptr)
        return ovActorSimple::IsJumpReady();
    return !AnyCommandActiveOtherThan(m_jump) && !m_jump->IsMoving();
}

// Alert.

void ovConcreteActorRules::StartAlert()
{
    // In this class m_alert is the command pointer; the alert flag of ovActorSimple is a private
    // bool with the same name. The ready test comes from ovActorSimple unless a concrete actor
    // overrides it, and refuses a body that is already alert or has an active command.
    if (m_alert == nullptr)
        ovActorSimple::StartAlert();
    else if (IsAlertReady())
        m_alert->Start();
}

void ovConcreteActorRules::StopAlert()
{
    if (m_alert == nullptr)
        ovActorSimple::StopAlert();
    else
        m_alert->Stop();
}

bool ovConcreteActorRules::IsAlertActive()
{
    return m_alert == nullptr ? ovActorSimple::IsAlertActive() : m_alert->IsActive();
}

ovAlertBase* ovConcreteActorRules::GetAlertControl()
{
    return m_alert == nullptr ? ovActorSimple::GetAlertControl() : m_alert;
}

// Attacks.

void ovConcreteActorRules::SetAttackCommand(int attack, ovAttackBase* command, bool gunAttack)
{
    if (attack < 0 || attack >= c_maxAttacks)
        KSW_FATAL("[ovConcreteActorRules::SetAttackCommand] attack %d out of range\n", attack);
    // A later call for the same number replaces the entry, and a null command empties the slot,
    // which FindAttack then reports as not registered.
    m_attacks[attack].m_command = command;
    m_attacks[attack].m_gun = gunAttack;
}

void ovConcreteActorRules::AddGun(ovActorWeapon* gun)
{
    if (m_gunCount >= c_maxGuns)
        KSW_FATAL("[ovConcreteActorRules::AddGun] more than %d guns\n", c_maxGuns);
    // Duplicates are not filtered, so a gun should be added once: InitialiseRules calls Initialise
    // for each entry of the list.
    m_guns[m_gunCount++] = gun;
}

const ovConcreteActorRules::Attack* ovConcreteActorRules::FindAttack(int attack) const
{
    // Null covers both a number out of range and an empty slot. The callers use it as the sign to
    // fall back to ovActorSimple, so an odd number is not fatal here as it is in SetAttackCommand.
    if (attack < 0 || attack >= c_maxAttacks || m_attacks[attack].m_command == nullptr)
        return nullptr;
    return &m_attacks[attack];
}

void ovConcreteActorRules::StartAttack(int attack)
{
    const Attack* found = FindAttack(attack);
    if (found == nullptr)
    {
        ovActorSimple::StartAttack(attack);
        return;
    }
    // This is more than a query: for a gun attack it also obtains the fire requests, so it must
    // succeed before the command starts.
    if (!IsAttackReady(attack))
        return;
    if (found->m_gun && m_target != nullptr)
        for (int i = 0; i < m_gunCount; ++i)
            m_target->CopyTargetInto(0, m_guns[i]->GetAimControl());
    found->m_command->Start();
}

ovActorInterestPointInfo2Wrapper* ovConcreteActorRules::GetTargetControl(int attack)
{
    return m_target == nullptr ? ovActorSimple::GetTargetControl(attack) : m_target->GetTargetControl(attack);
}

void ovConcreteActorRules::StopAttack(int attack)
{
    if (const Attack* found = FindAttack(attack))
        found->m_command->Stop();
    else
        ovActorSimple::StopAttack(attack);
}

bool ovConcreteActorRules::IsAttackActive(int attack)
{
    const Attack* found = FindAttack(attack);
    return found == nullptr ? ovActorSimple::IsAttackActive(attack) : found->m_command->IsActive();
}

bool ovConcreteActorRules::IsAttackReady(int attack)
{
    // The base test comes first so that no fire request is taken while the body is still
    // teleporting in.
    if (!ovActorSimple::IsAttackReady(attack))
        return false;
    const Attack* found = FindAttack(attack);
    // An attack without a command counts as ready here; StartAttack then passes it to
    // ovActorSimple.
    if (found == nullptr)
        return true;
    if (found->m_gun)
    {
        // Asking is what obtains the request the attack will fire.
        bool ready = m_gunCount > 0;
        for (int i = 0; i < m_gunCount; ++i)
        {
            // Each gun is asked even after another was refused, and a request once obtained stays
            // cached. If gun 0 gets one and gun 1 does not, the attack is not ready, and the next
            // call only has to obtain gun 1's. A gun attack with no guns added is not ready at
            // all.
            m_guns[i]->CacheFireRequest();
            ready = ready && m_guns[i]->IsReadyToFire();
        }
        if (!ready)
            return false;
    }
    // Only the attack's own command is checked, so other active commands do not hold an attack
    // back.
    return !found->m_command->IsActive();
}

// Collision and update.

void ovConcreteActorRules::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    // The type is a bit mask, so other bits may be set as well: 0x18 counts as a player weapon,
    // 0x10 does not. The base handling follows in both cases.
    if ((data->m_otherType & c_playerWeaponBit) != 0)
        ProcessWeaponHit(data);
    ovActorSimple::DoHandleObjectCollision(data);
}

void ovConcreteActorRules::Update(float elapsed)
{
    // While the death command is active the body is updated as usual with health 0, so the death
    // can play out. With DeathStep_IgnoreDeathCommand it is not waited for, and the body ends at
    // the first update without health.
    const bool deathRuns = m_deathStep != DeathStep_IgnoreDeathCommand && IsDeathActive();
    // Written as a negated comparison, so a health that is not a number also counts as none.
    if (!(GetHealth() > 0.0f) && !deathRuns)
    {
        switch (m_deathStep)
        {
        case DeathStep_UninitialiseOnly:
            Uninitialise();
            break;
        case DeathStep_SetDeadOnly:
            // The body is not taken out of play here, so this branch runs again on each later
            // update until something else does that or restores health.
            SetDead(true);
            break;
        default:
            StopKindRunning();
            SetDead(true);
            // An unqualified virtual call, so a concrete actor's own Uninitialise runs. It comes
            // last, after the kind has stopped what it runs.
            Uninitialise();
            break;
        }
        return;
    }
    UpdateAllCommands(elapsed);
    // Asked after the commands were updated, so the collision node follows this step's movement
    // and not the previous one. Values of m_stationary other than the two tested leave the node
    // alone.
    if (m_stationary == Stationary_NoCommandMoving)
        CollisionNodeSetStationary(!AnyCommandMoving());
    else if (m_stationary == Stationary_Never)
        CollisionNodeSetStationary(false);
    UpdateKind(elapsed);
}

// Start and end of play, data.

void ovConcreteActorRules::InitialiseRules(const mlVector3D& position, const mlQuaternion& orientation,
                                           ovCreatureBase* creature)
{
    // The base version is named explicitly, so an override of Initialise can call this method
    // without calling itself.
    ovActorSimple::Initialise(position, orientation, creature);
    for (int i = 0; i < m_gunCount; ++i)
        m_guns[i]->Initialise(creature);
    if (m_melee != nullptr)
        m_melee->Initialise(creature);
    // A body is dead from construction and again after Uninitialise, so it has to be marked alive
    // each time it enters play.
    SetDead(false);
}

void ovConcreteActorRules::UninitialiseRules()
{
    // The body goes first, so its commands are stopped while the guns still hold their weapons. A
    // repeated call does nothing, because the base, the guns and the melee weapon each ignore it
    // when not in play.
    ovActorSimple::Uninitialise();
    for (int i = 0; i < m_gunCount; ++i)
        m_guns[i]->Uninitialise();
    if (m_melee != nullptr)
        m_melee->Uninitialise();
}

int ovConcreteActorRules::ShotCountFromCreature(bool scaleByClipSize)
{
    ovCreatureBase* creature = GetCreature();
    int shots = ovCreatureDataManager::GetInteger(creature, ovInitialCreatureData::DataElementClipSize, 1);
    return scaleByClipSize ? ovDifficultyData::GetClipSize(creature, shots) : shots;
}

void ovConcreteActorRules::SetHitFlashColour(float red, float green, float blue, float alpha)
{
    // Without a surface animation the colour is dropped and not kept for later, so set it after
    // CompileStateBlocks.
    if (ovCharacterSurfacePropertiesAnimation* surface = GetSurfacePropertiesAnimation())
        surface->SetFlashColor(spColor(red, green, blue, alpha));
}
