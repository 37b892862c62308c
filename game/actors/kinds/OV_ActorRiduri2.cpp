/*
 * Assembles a shooting biped from records and commands, then turns numbered or left/right requests
 * into calls on the right command. The constructor makes each record before the command that takes
 * it, and registers the shared behaviours with the base rules through the Set...Command calls. The
 * three shootings share one weapon and one target. IsAttackReady obtains the fire request, and
 * StartAttack copies the target into the weapon's aim before the shooting begins, so a caller
 * should ask before it starts. Initialise resets the body for each life and writes the creature's
 * shot count into the shooting records.
 */
#include "game/actors/kinds/OV_ActorRiduri2.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_DeathDelayedGoop.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_EnemyBodyRecords.h"
#include "game/enemies/OV_WaitingIdle.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

namespace
{

const kswString* const c_riduriShotAnims[ovActorRiduri2::c_shotCount] = {
    &ovCreatureDB::c_animName_SHOOTLOOPA, &ovCreatureDB::c_animName_SHOOTLOOPB, &ovCreatureDB::c_animName_SHOOTLOOPC};
// Runs parallel to c_riduriShotAnims: entry i of both goes into the same record, so SHOOTLOOPB
// gets 0.15. A new pose needs an entry in each table and a higher c_shotCount.
const float c_riduriShotWeightTimes[ovActorRiduri2::c_shotCount] = {0.0f, 0.15f, 0.2f};
constexpr float c_riduriReleaseTime = 0.05f;
constexpr float c_riduriChargeTime = 0.3f;

const float c_riduriRunSteps[] = {0.385f, 0.82f};
const float c_riduriWalkSteps[] = {0.38f, 1.0f};
// Both leap tables are passed on with a written count of 2, which must change with their length.
const float c_riduriLeftLeapSteps[] = {0.42f, 0.5f};
const float c_riduriRightLeapSteps[] = {0.45f, 0.57f};
constexpr float c_riduriLeapStart = 0.1666667f;
constexpr float c_riduriLeapStop = 0.4f;
constexpr float c_riduriLeapSpeed = 9.0f;

const kswString* const c_riduriBattleIdles[] = {&ovCreatureDB::c_animName_BATTLEWAIT};
// Used twice: as the patrol list of the idle command, with a written count of 3, and as the
// fidgets of the waiting idle.
const kswString* const c_riduriPatrolIdles[] = {&ovCreatureDB::c_animName_PATROLWAITA,
                                                &ovCreatureDB::c_animName_PATROLWAITB,
                                                &ovCreatureDB::c_animName_PATROLWAITC};

} // namespace

ovActorRiduri2::ovActorRiduri2()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Riduri";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Riduri";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_followNormalisation = false;
    m_bodyRecord->m_nonAlertPoseController = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    m_bodyRecord->m_targetNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_bodyRecord->m_targetOffset = mlVector3D(0.4f, 0.0f, 0.3f);
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(1);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(0);
    m_bodyRecord->m_alertSound = ovSoundList::Riduri_Attack;
    PostBaseClassConstructor(m_bodyRecord, true);

    // The weapon comes before the shootings because each of their records stores its pointer.
    m_weaponRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_RiduriLaser,
                                                 &ovCreatureDB::c_nodeName_FIRE, c_facingLimit};
    m_weapon = new ovActorWeapon(m_weaponRecord);
    AddGun(m_weapon);
    // Made with 1, and StartAttack reads entry 0.
    m_target = new ovActorTarget(1);
    SetTarget(m_target);

    for (int32_t i = 0; i < c_shotCount; ++i)
    {
        // The three records differ in clip and weight time alone. Initialise later overwrites
        // m_shotCount in each, so a shot count set here does not outlast the first Initialise.
        m_shotRecords[i] = new ovAttackSimpleGunStaticData{this,
                                                           c_riduriShotAnims[i],
                                                           1,
                                                           c_riduriReleaseTime,
                                                           m_weapon,
                                                           c_riduriShotWeightTimes[i],
                                                           1.0f,
                                                           ovSoundList::None,
                                                           c_riduriChargeTime,
                                                           1.0f};
        m_shots[i] = new ovAttackSimpleGun(m_shotRecords[i]);
        AddCommand(m_shots[i]);
    }

    // The helper returns a filled record; the assignments below replace or add to its values, and
    // must come before the command is made from it.
    m_deathRecord = ovEnemyRecords::GoopDeath(this, ovSoundList::Riduri_Die, 11, 1, spColor(0.74f, 0.5f, 0.4f, 1.0f));
    m_deathRecord->m_secondSound = ovSoundList::Riduri_Fall;
    m_deathRecord->m_secondSoundDelay = 0.4f;
    m_deathRecord->m_alwaysPlayFirstSound = false;
    // A period of 1/12 within a duration of 1/3 gives four shakes.
    m_deathRecord->m_shakePeriod = 1.0f / 12.0f;
    m_deathRecord->m_shakeDuration = 1.0f / 3.0f;
    m_deathRecord->m_gibSetType = static_cast<ovCharacterGibSetType>(0);
    m_death = new ovDeathDelayedGoop(m_deathRecord);
    AddCommand(m_death);

    // Each body keeps its own running and walking pace: the run's is drawn first.
    m_runRecord = ovEnemyRecords::BipedMove(this, "RUN", ovCreatureDB::c_animName_TURN90LR.c_str(), 5.0f,
                                            1.0f + RandomFloat(0.0f, 0.6f), ovSoundList::Riduri_Walk,
                                            c_riduriRunSteps);
    m_alertMove = new ovMoveBiped(GetActor(), m_runRecord);
    AddCommand(m_alertMove);
    // The walk's pace lies between 1.25 - 0.3 = 0.95 and 1.25 + 0.6 = 1.85, the run's above
    // between 1.0 and 1.6. Both are drawn in the constructor, so a body keeps them through later
    // calls of Initialise. The walk names no turn clip, where the run gives TURN90LR.
    m_walkRecord = ovEnemyRecords::BipedMove(this, "PATROLWALK", nullptr, 2.5f, 1.25f + RandomFloat(-0.3f, 0.6f),
                                             ovSoundList::Riduri_Walk, c_riduriWalkSteps);
    m_patrolMove = new ovMoveBiped(GetActor(), m_walkRecord);
    // Both moves are listed until the first SetAlert keeps the one of the alertness.
    AddCommand(m_patrolMove);

    m_idle = new ovIdleAnims(ovEnemyRecords::Idles(this, c_riduriBattleIdles, 1, c_riduriPatrolIdles, 3,
                                                   ovSoundList::Riduri_Idle, &ovCreatureDB::c_animName_PATROLNEUTRAL,
                                                   &ovCreatureDB::c_animName_BATTLETOPATROL));
    AddCommand(m_idle);
    SetIdleCommand(m_idle);

    m_waitingIdleRecord = new ovWaitingIdleStaticData;
    m_waitingIdleRecord->m_turnAnimName = &ovCreatureDB::c_animName_TURN90LR;
    m_waitingIdleRecord->m_relaxAnimName = &ovCreatureDB::c_animName_BATTLETOPATROL;
    // Reads c_riduriPatrolIdles by index, so c_fidgetCount must not exceed the three names in that
    // table.
    for (int i = 0; i < ovWaitingIdleStaticData::c_fidgetCount; ++i)
        m_waitingIdleRecord->m_fidgetAnimNames[i] = c_riduriPatrolIdles[i];
    m_waitingIdleRecord->m_actor = this;
    m_waitingIdleRecord->m_turnSpeed = 1.0f;
    m_waitingIdleRecord->m_maxTurnSpeed = 3.0f;
    m_waitingIdleRecord->m_fidgetDelay = 2.0f;
    // Unlike the idle command, this one is not registered through a Set...Command call; the
    // waiting idle methods below drive it.
    m_waitingIdle = new ovWaitingIdle(m_waitingIdleRecord);
    AddCommand(m_waitingIdle);

    // Crouching and standing up both name the POPUP clip, so a change to that clip touches both
    // commands.
    m_squatRecord = new ovSquatSimpleStaticData{&ovCreatureDB::c_animName_POPUP, 0};
    m_squat = new ovSquatSimple(GetActor(), m_squatRecord);
    AddCommand(m_squat);
    SetSquatCommand(m_squat);
    m_standupRecord = new ovStandupSimpleStaticData{&ovCreatureDB::c_animName_POPUP, 0};
    m_standup = new ovStandupSimple(GetActor(), m_standupRecord);
    AddCommand(m_standup);
    SetStandupCommand(m_standup);

    m_leftLeapRecord = ovEnemyRecords::SideSlide(&ovCreatureDB::c_animName_LSIDELEAP, c_riduriLeapStart,
                                                 c_riduriLeapStop, c_riduriLeapSpeed, ovSoundList::Riduri_Idle,
                                                 ovSoundList::Riduri_Walk, 2, c_riduriLeftLeapSteps);
    m_leftLeap = new ovAmbushSimple(GetActor(), m_leftLeapRecord);
    AddCommand(m_leftLeap);
    // Same window and speed as the left leap, but the speed is negated: 9.0 goes left, -9.0 goes
    // right.
    m_rightLeapRecord = ovEnemyRecords::SideSlide(&ovCreatureDB::c_animName_RSIDELEAP, c_riduriLeapStart,
                                                  c_riduriLeapStop, -c_riduriLeapSpeed, ovSoundList::Riduri_Idle,
                                                  ovSoundList::Riduri_Walk, 2, c_riduriRightLeapSteps);
    m_rightLeap = new ovAmbushSimple(GetActor(), m_rightLeapRecord);
    AddCommand(m_rightLeap);

    // c_turnRate is 120 pi, which in radians is 60 full turns.
    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    SetOrientCommand(m_turn);

    m_alertRecord = ovEnemyRecords::Alert(this, &ovCreatureDB::c_animName_SURPRISE,
                                          ovSoundList::Riduri_Attack, 0.24f, 0.42f);
    m_alert = new ovAlertSimple(m_alertRecord);
    AddCommand(m_alert);
    SetAlertCommand(m_alert);

    m_reloadRecord = new ovSimpleAnimStaticData;
    m_reloadRecord->m_actor = this;
    m_reloadRecord->m_controllerName = &ovCreatureDB::c_animName_RELOAD;
    m_reload = new ovSimpleAnim(m_reloadRecord);
    AddCommand(m_reload);
    SetReloadCommand(m_reload);

    SetUpdateRules(DeathStep_Usual, Stationary_Never);
    SetHitFlashColour(1.8f, 0.2f, 0.2f, 1.0f);
}

ovActorRiduri2::~ovActorRiduri2()
{
    // Comes first, while everything the constructor registered with the base is still alive.
    // Below, each command goes before the record it was built from.
    PreBaseClassDestructor();
    delete m_target;
    delete m_weapon;
    delete m_weaponRecord;
    for (int32_t i = 0; i < c_shotCount; ++i)
    {
        delete m_shots[i];
        delete m_shotRecords[i];
    }
    delete m_death;
    delete m_deathRecord;
    // The two moves sit in members inherited from the base but are made by this class, so they are
    // deleted here.
    delete m_alertMove;
    delete m_runRecord;
    delete m_patrolMove;
    delete m_walkRecord;
    delete m_idle;
    delete m_waitingIdle;
    delete m_waitingIdleRecord;
    delete m_squat;
    delete m_squatRecord;
    delete m_standup;
    delete m_standupRecord;
    delete m_leftLeap;
    delete m_leftLeapRecord;
    delete m_rightLeap;
    delete m_rightLeapRecord;
    delete m_turn;
    delete m_turnRecord;
    delete m_alert;
    delete m_alertRecord;
    delete m_reload;
    delete m_reloadRecord;
    delete m_bodyRecord;
}

// The base rules go first, as the crouch and the shot count are applied on top of the state they
// set up. A null creature, or one without data, gives option 0 and so a standing start.
void ovActorRiduri2::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                ovCreatureBase* creature)
{
    InitialiseRules(position, orientation, creature);
    const ovInitialCreatureData* data = creature != nullptr ? creature->GetCreatureData() : nullptr;
    const int32_t option = data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementActionOption, 0) : 0;
    if (option == c_crouchedActionOption)
        m_squat->SnapToSquat();
    const int32_t shots = ShotCountFromCreature(true);
    // The records live as long as the body, so the count is written again for each life; otherwise
    // a reused body would keep the count of its previous creature.
    for (ovAttackSimpleGunStaticData* record : m_shotRecords)
        record->m_shotCount = shots;
    // Repeats the crouch test because the pose is stopped after the snap to the squat. A missing
    // pose name or controller is passed over, and the body still crouches.
    if (option == c_crouchedActionOption && m_bodyRecord->m_nonAlertPoseController != nullptr)
        if (bkAnimationController* pose = GetActor()->GetController(*m_bodyRecord->m_nonAlertPoseController))
            pose->SetPlaying(false);
}

void ovActorRiduri2::Uninitialise()
{
    UninitialiseRules();
}

int ovActorRiduri2::GetAttackNumber(int option)
{
    // RandomBelow(3) yields 0, 1 or 2, each a valid shooting. Other options make no draw.
    if (option == 0 || option == 9 || option == 10)
        return static_cast<int>(RandomBelow(c_shotCount));
    return 0;
}

ovAttackSimpleGun* ovActorRiduri2::PickShot(int attack) const
{
    // Maps every number to an existing shooting: 0 and 1 to themselves, and 2, 7 or -1 to the
    // third, so the array is never read out of range. Start, stop and the active test all go
    // through here and so agree on which shooting a number means.
    return attack == 0 || attack == 1 ? m_shots[attack] : m_shots[2];
}

void ovActorRiduri2::StartAttack(int attack)
{
    // The aim belongs to the weapon that all three shootings share, so it is set before Start, and
    // the shooting begins with the present target.
    m_target->CopyTargetInto(0, m_weapon->GetAimControl());
    PickShot(attack)->Start();
}

void ovActorRiduri2::StopAttack(int attack)
{
    PickShot(attack)->Stop();
}

bool ovActorRiduri2::IsAttackActive(int attack)
{
    return PickShot(attack)->IsActive();
}

bool ovActorRiduri2::IsAttackReady(int attack)
{
    // These tests come before the request below, so a moving body does not take a fire request it
    // could not use.
    if (IsMoveActive() || !ovActorSimple::IsAttackReady(attack))
        return false;
    // Asking is what obtains the request the shooting will fire.
    m_weapon->CacheFireRequest();
    return m_weapon->IsReadyToFire() && !IsAttackActive(attack);
}

void ovActorRiduri2::StartWaitingIdle()
{
    m_waitingIdle->Start();
}

void ovActorRiduri2::StopWaitingIdle(bool snap)
{
    if (snap)
        m_waitingIdle->SnapStop();
    else
        m_waitingIdle->SmoothStop();
}

bool ovActorRiduri2::IsWaitingIdleActive()
{
    return m_waitingIdle->IsActive();
}

bool ovActorRiduri2::IsWaitingIdleReady()
{
    // Nothing is exempted, so a waiting idle that is already running also makes this false.
    return !AnyCommandActiveOtherThan(nullptr);
}

void ovActorRiduri2::StartAmbush(bool left)
{
    // A leap asked for at the wrong moment is dropped without notice. The body's global speed
    // scale goes along, so the leap is started at the body's own pace.
    if (IsAmbushReady(left))
        GetLeap(left)->Start(GetGlobalSpeedScale());
}

void ovActorRiduri2::StopAmbush(bool left)
{
    GetLeap(left)->Stop();
}

bool ovActorRiduri2::IsAmbushActive(bool left)
{
    return GetLeap(left)->IsActive();
}

bool ovActorRiduri2::IsAmbushReady(bool left)
{
    ovAmbushSimple* leap = GetLeap(left);
    // The leap is exempt from the first test, so the second is what refuses a restart while it is
    // still carrying the body. A leap that is active but no longer moving can be started again.
    return !AnyCommandActiveOtherThan(leap) && !leap->IsMoving();
}

ovDeathBase* ovActorRiduri2::GetDeathCommand()
{
    // Gives the base class access to the death made here; this class has no StartDeath of its own.
    return m_death;
}
