/*
 * Assembles an enemy body from commands, most of them built on a data record the body keeps, and
 * turns the overrides into calls on those commands. The constructor hands the body record to the
 * base, makes the gun and the target, then builds the commands and adds them; some are also given
 * to the base for a set role, such as idle, squat or reload. One attack number selects the same
 * command for starting, stopping and querying. Ambushes share two fields that carry a due return
 * from one request to the next.
 */
#include "game/enemies/OV_ActorBlueRiduri.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_AttackLooping.h"
#include "game/actors/commands/OV_DeathDelayedGoop.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_AmbushRoll.h"
#include "game/enemies/OV_EnemyBodyRecords.h"
#include "game/enemies/OV_WaitingIdle.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

namespace
{

// Holds the addresses of the names, not their text, so setting up this table reads no string that
// may not have been constructed yet. The index is the attack number: 0, 1 and 2 pick SHOOTLOOPA,
// SHOOTLOOPB and SHOOTLOOPC.
const kswString* const c_blueRiduriShotAnims[ovActorBlueRiduri::c_shotCount] = {
    &ovCreatureDB::c_animName_SHOOTLOOPA, &ovCreatureDB::c_animName_SHOOTLOOPB, &ovCreatureDB::c_animName_SHOOTLOOPC};
const float c_blueRiduriShotWeightTimes[ovActorBlueRiduri::c_shotCount] = {0.0f, 0.15f, 0.2f};
constexpr float c_blueRiduriReleaseTime = 0.05f;
// This is pi / 12, or 15 degrees.
constexpr float c_blueRiduriFacingLimit = 0.2617994f;
constexpr int32_t c_blueRiduriBurstShots = 3;
// The burst record is given the number of entries separately, as m_firstTriggerCount, so the two
// must change together.
const float c_blueRiduriBurstTimes[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};

const float c_blueRiduriRunSteps[] = {0.385f, 0.82f};
const float c_blueRiduriPatrolSteps[] = {0.38f, 1.0f};
const float c_blueRiduriLeftLeapSteps[] = {0.42f, 0.5f};
const float c_blueRiduriRightLeapSteps[] = {0.45f, 0.57f};
constexpr float c_blueRiduriLeapStart = 0.24f;
constexpr float c_blueRiduriLeapStop = 0.4f;
constexpr float c_blueRiduriLeapSpeed = 8.0f;
constexpr float c_blueRiduriTumbleStart = 0.25f;
constexpr float c_blueRiduriTumbleStop = 0.6f;
constexpr float c_blueRiduriTumbleSpeed = 7.0f;

const kswString* const c_blueRiduriBattleIdles[] = {&ovCreatureDB::c_animName_BATTLEWAIT};
const kswString* const c_blueRiduriPatrolIdles[] = {&ovCreatureDB::c_animName_PATROLWAITA,
                                                    &ovCreatureDB::c_animName_PATROLWAITB,
                                                    &ovCreatureDB::c_animName_PATROLWAITC};

// The two tumbles share their time window, speed and turn animation and differ in the roll
// animation and the sign of the side. A side of 2 gives the direction (1, 2, 0) and -2 gives (1,
// -2, 0), so both have the same part along x and mirror each other along y. The caller owns the
// record.
ovAmbushRollStaticData* BlueRiduriTumble(const kswString* roll, float side)
{
    auto* record = new ovAmbushRollStaticData;
    record->m_rollAnimName = roll;
    record->m_turnAnimName = &ovCreatureDB::c_animName_TURN90LR;
    record->m_moveStartTime = c_blueRiduriTumbleStart;
    record->m_moveStopTime = c_blueRiduriTumbleStop;
    record->m_rollDirection = mlVector3D(1.0f, side, 0.0f);
    record->m_rollSpeed = c_blueRiduriTumbleSpeed;
    return record;
}

} // namespace

ovActorBlueRiduri::ovActorBlueRiduri()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_BlueRiduri";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_BlueRiduri";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_nonAlertPoseController = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    m_bodyRecord->m_targetNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_bodyRecord->m_targetOffset = mlVector3D(0.4f, 0.0f, 0.2f);
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_BlueRiduri;
    m_bodyRecord->m_teleportGibSet = ovCharacterGibSetType_Default;
    m_bodyRecord->m_alertSound = ovSoundList::Blue_Riduri_Surprise;
    // The record is filled in before the base gets it and is freed last in the destructor. The
    // moves, squat, stand-up, leaps and tumbles below are built on GetActor(), so this call has to
    // stay ahead of them.
    PostBaseClassConstructor(m_bodyRecord, true);

    // The gun comes before the attacks because their records store the value of m_weapon at that
    // moment; a record made any earlier would hold null.
    m_weaponRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_BlueRiduriLaser,
                                                 &ovCreatureDB::c_nodeName_FIRE, c_blueRiduriFacingLimit};
    m_weapon = new ovActorWeapon(m_weaponRecord);
    AddGun(m_weapon);
    m_target = new ovActorTarget(1);
    SetTarget(m_target);

    // Three commands share the one gun and differ only in animation and weight time. Initialise
    // sets the shot count of these records anew for each creature.
    for (int32_t i = 0; i < c_shotCount; ++i)
    {
        m_shotRecords[i] = new ovAttackSimpleGunStaticData{this,
                                                           c_blueRiduriShotAnims[i],
                                                           1,
                                                           c_blueRiduriReleaseTime,
                                                           m_weapon,
                                                           c_blueRiduriShotWeightTimes[i],
                                                           1.0f,
                                                           ovSoundList::None,
                                                           0.0f,
                                                           1.0f};
        m_shots[i] = new ovAttackSimpleGun(m_shotRecords[i]);
        AddCommand(m_shots[i]);
    }

    // Initialise changes the single-shot records only, so the burst keeps its own count of 3
    // whatever clip size the creature has.
    m_burstRecord = new ovAttackLoopingGunStaticData;
    m_burstRecord->m_actor = this;
    m_burstRecord->m_animationName = &ovCreatureDB::c_animName_MACHGUN;
    m_burstRecord->m_shotCount = c_blueRiduriBurstShots;
    m_burstRecord->m_firstTriggerCount = 6;
    m_burstRecord->m_firstReleaseTimes = c_blueRiduriBurstTimes;
    m_burstRecord->m_firstWeapon = m_weapon;
    m_burst = new ovAttackLoopingGun(m_burstRecord);
    AddCommand(m_burst);

    m_hitRecord = new ovHitReactSimpleAnimStaticData;
    m_hitRecord->m_actor = this;
    m_hitRecord->m_animationName = &ovCreatureDB::c_animName_HIT;
    m_hitRecord->m_sound = ovSoundList::Blue_Riduri_Hit;
    m_hitRecord->m_playbackSpeed = 1.0f;
    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);

    m_deathRecord = ovEnemyRecords::GoopDeath(this, ovSoundList::Blue_Riduri_Hit, 11,
                                              ovSurfaceParticleTestManager::SurfaceParticleObject_BlueRiduri,
                                              spColor(0.1f, 0.9f, 0.83f, 1.0f));
    m_death = new ovDeathDelayedGoop(m_deathRecord);
    AddCommand(m_death);

    // Each body keeps its own running and walking pace: one draw per move.
    m_alertMoveRecord = ovEnemyRecords::BipedMove(this, "RUN", ovCreatureDB::c_animName_TURN90LR.c_str(), 5.0f,
                                                  1.0f + 0.6f * RandomFloat(0.0f, 1.0f), ovSoundList::Riduri_Walk,
                                                  c_blueRiduriRunSteps);
    m_alertMove = new ovMoveBiped(GetActor(), m_alertMoveRecord);
    // The draw spreads the walking pace over 0.95 to 1.85 and the running pace above over 1.0 to
    // 1.6; a draw of 0.5 gives 1.4 and 1.3. The null stands where the run names its turn
    // animation.
    m_patrolMoveRecord = ovEnemyRecords::BipedMove(this, "PATROLWALK", nullptr, 2.5f,
                                                   0.95f + 0.9f * RandomFloat(0.0f, 1.0f), ovSoundList::Riduri_Walk,
                                                   c_blueRiduriPatrolSteps);
    // Both moves are built whichever one is added below, so the destructor has to delete both.
    m_patrolMove = new ovMoveBiped(GetActor(), m_patrolMoveRecord);
    // Only the move of the body's alertness is listed.
    AddCommand(IsAlert() ? m_alertMove : m_patrolMove);

    // No member keeps this record because the idle command frees it; the other commands' records
    // are freed by the destructor. The 1 and the 3 are the lengths of the two tables and must
    // follow them.
    m_idle = new ovIdleAnims(ovEnemyRecords::Idles(this, c_blueRiduriBattleIdles, 1, c_blueRiduriPatrolIdles, 3,
                                                   ovSoundList::Blue_Riduri_Idle,
                                                   &ovCreatureDB::c_animName_PATROLNEUTRAL,
                                                   &ovCreatureDB::c_animName_BATTLETOPATROL));
    AddCommand(m_idle);
    SetIdleCommand(m_idle);

    m_waitingIdleRecord = new ovWaitingIdleStaticData;
    m_waitingIdleRecord->m_turnAnimName = &ovCreatureDB::c_animName_TURN90LR;
    m_waitingIdleRecord->m_relaxAnimName = &ovCreatureDB::c_animName_BATTLETOPATROL;
    // Copies the first c_fidgetCount patrol idles, so that table must keep at least as many
    // entries or this reads past its end.
    for (int i = 0; i < ovWaitingIdleStaticData::c_fidgetCount; ++i)
        m_waitingIdleRecord->m_fidgetAnimNames[i] = c_blueRiduriPatrolIdles[i];
    m_waitingIdleRecord->m_actor = this;
    m_waitingIdle = new ovWaitingIdle(m_waitingIdleRecord);
    AddCommand(m_waitingIdle);

    m_squatRecord = new ovSquatSimpleStaticData{&ovCreatureDB::c_animName_POPUP, 0};
    m_squat = new ovSquatSimple(GetActor(), m_squatRecord);
    AddCommand(m_squat);
    SetSquatCommand(m_squat);
    m_standupRecord = new ovStandupSimpleStaticData{&ovCreatureDB::c_animName_POPUP, 0};
    m_standup = new ovStandupSimple(GetActor(), m_standupRecord);
    AddCommand(m_standup);
    SetStandupCommand(m_standup);

    // Both leaps use the same time window, 0.24 to 0.4. The right one mirrors the left by its
    // negated speed, -8 against 8. The 2 is the length of each step table.
    m_leftLeapRecord = ovEnemyRecords::SideSlide(&ovCreatureDB::c_animName_LSIDELEAP, c_blueRiduriLeapStart,
                                                 c_blueRiduriLeapStop, c_blueRiduriLeapSpeed,
                                                 ovSoundList::Blue_Riduri_Surprise, ovSoundList::Riduri_Walk, 2,
                                                 c_blueRiduriLeftLeapSteps);
    m_leftLeap = new ovAmbushSimple(GetActor(), m_leftLeapRecord);
    AddCommand(m_leftLeap);
    m_rightLeapRecord = ovEnemyRecords::SideSlide(&ovCreatureDB::c_animName_RSIDELEAP, c_blueRiduriLeapStart,
                                                  c_blueRiduriLeapStop, -c_blueRiduriLeapSpeed,
                                                  ovSoundList::Blue_Riduri_Surprise, ovSoundList::Riduri_Walk, 2,
                                                  c_blueRiduriRightLeapSteps);
    m_rightLeap = new ovAmbushSimple(GetActor(), m_rightLeapRecord);
    AddCommand(m_rightLeap);

    m_leftTumbleRecord = BlueRiduriTumble(&ovCreatureDB::c_animName_TUMBLEL, 2.0f);
    m_leftTumble = new ovAmbushRoll(GetActor(), m_leftTumbleRecord);
    AddCommand(m_leftTumble);
    m_rightTumbleRecord = BlueRiduriTumble(&ovCreatureDB::c_animName_TUMBLER, -2.0f);
    m_rightTumble = new ovAmbushRoll(GetActor(), m_rightTumbleRecord);
    AddCommand(m_rightTumble);

    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    SetOrientCommand(m_turn);

    m_alertRecord = ovEnemyRecords::Alert(this, &ovCreatureDB::c_animName_SURPRISE,
                                          ovSoundList::Blue_Riduri_Surprise, 0.24f, 0.42f);
    m_alert = new ovAlertSimple(m_alertRecord);
    AddCommand(m_alert);
    SetAlertCommand(m_alert);

    m_reloadRecord = new ovSimpleAnimStaticData;
    m_reloadRecord->m_actor = this;
    m_reloadRecord->m_controllerName = &ovCreatureDB::c_animName_RELOAD;
    m_reload = new ovSimpleAnim(m_reloadRecord);
    AddCommand(m_reload);
    SetReloadCommand(m_reload);

    SetHitFlashColour(0.2f, 0.2f, 1.8f, 1.0f);
    // No ambush has gone out yet, so there is no return to run and the first request picks freely.
    m_pendingAmbush = nullptr;
}

ovActorBlueRiduri::~ovActorBlueRiduri()
{
    // Called while the commands, the gun, the target and the records all still exist, since the
    // base was given pointers to them.
    PreBaseClassDestructor();
    // Commands go before the gun and the records they were built on; in the other order a live
    // command could be left pointing at freed memory. Each new command or record made in the
    // constructor needs its place in this sequence.
    for (int32_t i = 0; i < c_shotCount; ++i)
    {
        delete m_shots[i];
        delete m_shotRecords[i];
    }
    delete m_burst;
    delete m_hit;
    delete m_death;
    delete m_alertMove;
    delete m_patrolMove;
    delete m_idle;
    delete m_waitingIdle;
    delete m_squat;
    delete m_standup;
    delete m_leftLeap;
    delete m_rightLeap;
    delete m_leftTumble;
    delete m_rightTumble;
    delete m_turn;
    delete m_alert;
    delete m_reload;
    delete m_weapon;
    delete m_target;
    delete m_burstRecord;
    delete m_hitRecord;
    delete m_deathRecord;
    delete m_alertMoveRecord;
    delete m_patrolMoveRecord;
    delete m_waitingIdleRecord;
    delete m_squatRecord;
    delete m_standupRecord;
    delete m_leftLeapRecord;
    delete m_rightLeapRecord;
    delete m_leftTumbleRecord;
    delete m_rightTumbleRecord;
    delete m_turnRecord;
    delete m_alertRecord;
    delete m_reloadRecord;
    delete m_weaponRecord;
    delete m_bodyRecord;
}

void ovActorBlueRiduri::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                   ovCreatureBase* creature)
{
    InitialiseRules(position, orientation, creature);
    const int32_t shots =
        ovCreatureDataManager::GetInteger(creature, ovInitialCreatureData::DataElementClipSize, 1);
    // The count is written into the records and not the commands: each shot was built on its
    // record, so nothing has to be rebuilt when the body is used for another creature. A clip size
    // of 5 sets all three poses to 5.
    for (ovAttackSimpleGunStaticData* record : m_shotRecords)
        record->m_shotCount = shots;
    // The creature may be null and so may its data; either way the option is 0 and the body starts
    // standing.
    const ovInitialCreatureData* data = creature != nullptr ? creature->GetCreatureData() : nullptr;
    const int32_t option = data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementActionOption, 0) : 0;
    if (option == c_crouchedActionOption)
    {
        // The body starts already crouched, without playing its way down. The neutral pose is then
        // stopped so that it does not play against the crouch; the lookup by name can come back
        // null, hence the test.
        m_squat->SnapToSquat();
        if (bkAnimationController* neutral = GetActor()->GetController(ovCreatureDB::c_animName_PATROLNEUTRAL))
            neutral->SetPlaying(false);
    }
}

void ovActorBlueRiduri::Uninitialise()
{
    UninitialiseRules();
}

// RandomBelow(4) gives 0 to 3: 0, 1 and 2 are the single-shot poses and 3 is the burst. The other
// options get pose 0 and use up no random draw.
int ovActorBlueRiduri::GetAttackNumber(int option)
{
    if (option == 0 || option == 9 || option == 10)
        return static_cast<int>(RandomBelow(c_shotCount + 1));
    return 0;
}

// Any number outside 0 to 2 falls through to the burst, so callers can use the result without a
// null test: 1 gives m_shots[1], while 3 and -1 both give m_burst.
ovAttackBase* ovActorBlueRiduri::PickAttack(int attack) const
{
    if (attack >= 0 && attack < c_shotCount)
        return m_shots[attack];
    return m_burst;
}

void ovActorBlueRiduri::StartAttack(int attack)
{
    // The aim is filled from the body's target before the attack starts, so the first shot does
    // not go by the aim left from an earlier attack.
    m_target->CopyTargetInto(0, m_weapon->GetAimControl());
    PickAttack(attack)->Start();
}

void ovActorBlueRiduri::StopAttack(int attack)
{
    PickAttack(attack)->Stop();
}

bool ovActorBlueRiduri::IsAttackActive(int attack)
{
    return PickAttack(attack)->IsActive();
}

// More than a plain query: once past the first test it makes the gun take a fire request, even if
// the answer then turns out false because the attack is already running. A body that is moving is
// refused before that and asks for nothing.
bool ovActorBlueRiduri::IsAttackReady(int attack)
{
    if (!ovActorSimple::IsAttackReady(attack) || IsMoveActive())
        return false;
    // Asking is what obtains the request the attack will fire.
    m_weapon->CacheFireRequest();
    return m_weapon->IsReadyToFire() && !IsAttackActive(attack);
}

bool ovActorBlueRiduri::IsTrackingAttack(int attack)
{
    // The burst's number is c_shotCount, 3, one past the last pose; for the poses the base
    // decides.
    return attack == c_shotCount || ovActorSimple::IsTrackingAttack(attack);
}

void ovActorBlueRiduri::StartIdle(ActorIdleType type)
{
    m_idle->Start(type);
}

void ovActorBlueRiduri::StartWaitingIdle()
{
    m_waitingIdle->Start();
}

void ovActorBlueRiduri::StopWaitingIdle(bool snap)
{
    if (snap)
        m_waitingIdle->SnapStop();
    else
        m_waitingIdle->SmoothStop();
}

bool ovActorBlueRiduri::IsWaitingIdleActive()
{
    return m_waitingIdle->IsActive();
}

bool ovActorBlueRiduri::IsWaitingIdleReady()
{
    // Null exempts no command, so the waiting idle itself, when running, also makes this false.
    return !AnyCommandActiveOtherThan(nullptr);
}

// A pair takes two requests. If the first asks for the left and the draw picks the tumble, the
// left tumble starts and the right one is stored; the second starts the right tumble whichever
// side it names and clears the flag, so a third draws afresh.
void ovActorBlueRiduri::StartAmbush(bool left)
{
    // A refused request changes nothing, so a return that is due stays due.
    if (!IsAmbushReady(left))
        return;
    if (m_ambushReturnPending)
    {
        // Cleared even when no ambush is stored, so the next request begins a new pair.
        m_ambushReturnPending = false;
        if (m_pendingAmbush != nullptr)
            m_pendingAmbush->Start(GetGlobalSpeedScale());
        return;
    }
    const bool tumble = RandomBelow(2) == 0;
    if (tumble)
    {
        GetTumble(left)->Start(GetGlobalSpeedScale());
        // The return turns first, so that it rolls back along the line of this one.
        GetTumble(!left)->SetTurnFirst(true);
        m_pendingAmbush = GetTumble(!left);
    }
    else
    {
        // The leap back needs no turn: it is the same slide with the sign of its speed reversed.
        GetLeap(left)->Start(GetGlobalSpeedScale());
        m_pendingAmbush = GetLeap(!left);
    }
    m_ambushReturnPending = true;
}

void ovActorBlueRiduri::StopAmbush(bool left)
{
    // Both kinds are stopped because the side alone does not tell which one was drawn. The stored
    // return is left as it is.
    GetTumble(left)->Stop();
    GetLeap(left)->Stop();
}

bool ovActorBlueRiduri::IsAmbushActive(bool left)
{
    // Goes by the side of the command that is running, not the side that was asked for: while a
    // return to the right answers a request for the left, the right is active and the left is not.
    return GetTumble(left)->IsActive() || GetLeap(left)->IsActive();
}

bool ovActorBlueRiduri::IsAmbushReady(bool left)
{
    ovAmbushRoll* tumble = GetTumble(left);
    ovAmbushSimple* leap = GetLeap(left);
    // A running ambush does not block its own side. With only the left tumble running, no other
    // command is active, so the left still counts as ready; the right does not, because the left
    // tumble is a foreign command to both the right tumble and the right leap.
    const bool alone = !AnyCommandActiveOtherThan(tumble) || !AnyCommandActiveOtherThan(leap);
    return alone && !(tumble->IsActive() && leap->IsActive());
}

ovDeathBase* ovActorBlueRiduri::GetDeathCommand()
{
    return m_death;
}
