/*
 * Turns one brother's table of values into a working body, then runs that body as a set of
 * commands. The constructor fills the records, hands them to guns and commands, and registers each
 * command, so that Update can advance them together and the ready queries can ask whether another
 * one is in the way. Attacks take their aim from a shared target object just before they start,
 * and the weapon they use follows from which kind of record their slot holds. Several start
 * methods check readiness themselves, while the attack, run, ambush and turn starts leave that to
 * the caller. Health drives the rest: it gates the hit reactions through a falling threshold and,
 * once gone, takes the body out of play.
 */
#include "game/bosses/zivuvod/OV_ActorZivuvodBrother.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/bosses/OV_OrientSimpleAnim.h"
#include "game/bosses/zivuvod/OV_MoveZivuvod.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemies/OV_AmbushRoll.h"
#include "game/enemies/OV_AttackSweep.h"
#include "game/enemies/OV_EnemyBodyRecords.h"

#include "animation/BK_AnimationActor.h"

namespace
{

// The gun spray's one shot a loop of its clip, turned about z, the volley centred on the target.
const float c_zivuvodSprayTimes[] = {0.01f};
// Halfway through the sweep: a volley 0.8 radians wide reaches 0.4 to either side of the target.
constexpr float c_zivuvodSprayCentre = 0.5f;
constexpr float c_zivuvodSprayPlayback = 1.3f;
constexpr float c_zivuvodShotGap = 0.3f;
constexpr float c_zivuvodLeapStart = 0.24f;
constexpr float c_zivuvodLeapStop = 0.4f;
constexpr float c_zivuvodTumbleStart = 0.25f;
constexpr float c_zivuvodTumbleStop = 0.6f;
constexpr float c_zivuvodAlertTurnStart = 0.24f;
constexpr float c_zivuvodAlertTurnStop = 0.42f;
constexpr float c_zivuvodHitPlayback = 2.0f;

// Each of these lists has one entry, and the constructor passes that 1 as a separate count, so a
// longer list needs its count raised there too.
const kswString* const c_zivuvodBattleIdles[] = {&ovCreatureDB::c_animName_BATTLEWAIT};
const kswString* const c_zivuvodPatrolIdles[] = {&ovCreatureDB::c_animName_PATROLWAIT};
const kswString c_zivuvodRun("RUN");
const kswString c_zivuvodSkid("SKIDSTOP");

} // namespace

// The order of construction matters. The body record comes first because the base set-up takes it,
// the guns come before the attacks because the attack records point at them, and each record is
// filled before the command that receives it. The order of the AddCommand calls is the update
// order, so moving a block changes how the body behaves within a frame.
ovActorZivuvodBrother::ovActorZivuvodBrother(const ovZivuvodBrotherValues& values) : m_values(values)
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = values.m_prototypeName;
    m_bodyRecord->m_sourceSetName = values.m_sourceSetName;
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_followNormalisation = false;
    m_bodyRecord->m_nonAlertPoseController = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    m_bodyRecord->m_targetNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_bodyRecord->m_targetOffset = values.m_targetOffset;
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject =
        static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(values.m_surfaceObject);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(values.m_gibSet);
    m_bodyRecord->m_alertSound = values.m_attackSound;
    // Takes the finished body record, so a field of it that the base should see has to be set
    // above this call.
    PostBaseClassConstructor(m_bodyRecord, true);

    // Both guns have the same weapon type and node. They differ in class: the second can be aimed
    // explicitly, which is why the sprays use it.
    m_firstGunRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_ZivuvodShortGun,
                                                   &ovCreatureDB::c_nodeName_FIRE, -1.0f};
    m_firstGun = new ovActorWeapon(m_firstGunRecord);
    m_secondGunRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_ZivuvodShortGun,
                                                    &ovCreatureDB::c_nodeName_FIRE, -1.0f};
    m_secondGun = new ovActorWeaponExplicitAim(m_secondGunRecord);
    m_target = new ovActorTarget(1);

    // The count must stay within c_mostAttacks, the length of the command and record arrays. Each
    // pass fills one of the two record arrays at its index and leaves the other null; GetAttackGun
    // and SetClipSize later read that null to tell a spray from a simple-gun attack.
    for (int32_t i = 0; i < values.m_attackCount; ++i)
    {
        const ovZivuvodAttackValues& attack = values.m_attacks[i];
        if (attack.m_spray)
        {
            auto* record = new ovAttackGunSprayStaticData;
            record->m_actor = this;
            record->m_animName = attack.m_animation;
            record->m_shotCount = attack.m_clip;
            // Has to match the length of c_zivuvodSprayTimes, which the record refers to by
            // pointer and which therefore lives at namespace scope.
            record->m_triggerCount = 1;
            record->m_triggerTimes = c_zivuvodSprayTimes;
            record->m_weapon = m_secondGun;
            record->m_sweepAxis = mlAxis_Z;
            record->m_sweepAngle = attack.m_sprayAngle;
            record->m_sweepCentre = c_zivuvodSprayCentre;
            record->m_playbackSpeed = c_zivuvodSprayPlayback;
            record->m_loopSound = ovSoundList::None;
            record->m_endSound = ovSoundList::None;
            m_sprayRecords[i] = record;
            m_attacks[i] = new ovAttackGunSpray(record);
        }
        else
        {
            m_gunRecords[i] = new ovAttackSimpleGunStaticData{this,
                                                             attack.m_animation,
                                                             attack.m_clip,
                                                             attack.m_releaseTime,
                                                             m_firstGun,
                                                             attack.m_weightOutTime,
                                                             1.0f,
                                                             ovSoundList::None,
                                                             c_zivuvodShotGap,
                                                             1.0f};
            m_attacks[i] = new ovAttackSimpleGun(m_gunRecords[i]);
        }
        AddCommand(m_attacks[i]);
    }

    m_hitRecord = new ovHitReactSimpleAnimStaticData;
    m_hitRecord->m_actor = this;
    m_hitRecord->m_animationName = nullptr;
    m_hitRecord->m_sound = values.m_hurtSound;
    m_hitRecord->m_playbackSpeed = c_zivuvodHitPlayback;
    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);

    // Slide and turn both begin at 0; the turn ends at 0.2 while the slide goes on to 0.35, so the
    // last part of the slide has the body already facing its final way.
    m_deathRecord = new ovDeathRotateToFaceReactionDirectionStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_animationName = &ovCreatureDB::c_animName_DIE;
    m_deathRecord->m_sound = values.m_dieSound;
    m_deathRecord->m_slideSpeed = 5.0f;
    m_deathRecord->m_startSlideTime = 0.0f;
    m_deathRecord->m_stopSlideTime = 0.35f;
    m_deathRecord->m_startTurnTime = 0.0f;
    m_deathRecord->m_stopTurnTime = 0.2f;
    m_deathRecord->m_surfaceObject =
        static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(values.m_surfaceObject);
    m_deathRecord->m_gibSetType = static_cast<ovCharacterGibSetType>(values.m_gibSet);
    m_deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(0);
    m_deathRecord->m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    m_death = new ovDeathRotateToFaceReactionDirection(m_deathRecord);
    AddCommand(m_death);

    m_moveRecord = new ovMoveZivuvodStaticData;
    m_moveRecord->m_actor = this;
    m_moveRecord->m_runAnimation = c_zivuvodRun;
    m_moveRecord->m_secondAnimation = ovCreatureDB::c_animName_TURN90LR;
    m_moveRecord->m_skidAnimation = c_zivuvodSkid;
    m_moveRecord->m_speed = values.m_runSpeed;
    m_moveRecord->m_skidFactor = values.m_skidFactor;
    m_moveRecord->m_footstepSound = values.m_footstepSound;
    m_moveRecord->m_footstepTimes.assign(std::begin(values.m_runFootsteps), std::end(values.m_runFootsteps));
    m_move = new ovMoveZivuvod(m_moveRecord);
    AddCommand(m_move);

    // The idle command owns the record made here, so there is no member for it and the destructor
    // must not delete one.
    m_idle = new ovIdleAnims(ovEnemyRecords::Idles(this, c_zivuvodBattleIdles, 1, c_zivuvodPatrolIdles, 1,
                                                   ovSoundList::None, &ovCreatureDB::c_animName_PATROLNEUTRAL,
                                                   &ovCreatureDB::c_animName_BATTLETOPATROL));
    AddCommand(m_idle);

    // Squat and stand-up play the same animation, but each command has its own record.
    m_squatRecord = new ovSquatSimpleStaticData{&ovCreatureDB::c_animName_POPUP, 0};
    m_squat = new ovSquatSimple(GetActor(), m_squatRecord);
    AddCommand(m_squat);
    m_standupRecord = new ovStandupSimpleStaticData{&ovCreatureDB::c_animName_POPUP, 0};
    m_standup = new ovStandupSimple(GetActor(), m_standupRecord);
    AddCommand(m_standup);

    // A positive side speed goes left. The right leap below reuses the same figure negated, so a
    // value of 6 gives 6 and -6, and both share start, stop and footstep times.
    m_leftLeapRecord = ovEnemyRecords::SideSlide(&ovCreatureDB::c_animName_LSIDELEAP, c_zivuvodLeapStart,
                                                 c_zivuvodLeapStop, values.m_leapSide, ovSoundList::None,
                                                 values.m_footstepSound, 2, values.m_leapFootsteps);
    m_leftLeap = new ovAmbushSimple(GetActor(), m_leftLeapRecord);
    AddCommand(m_leftLeap);
    m_rightLeapRecord = ovEnemyRecords::SideSlide(&ovCreatureDB::c_animName_RSIDELEAP, c_zivuvodLeapStart,
                                                  c_zivuvodLeapStop, -values.m_leapSide, ovSoundList::None,
                                                  values.m_footstepSound, 2, values.m_leapFootsteps);
    m_rightLeap = new ovAmbushSimple(GetActor(), m_rightLeapRecord);
    AddCommand(m_rightLeap);

    // The left tumble is built and registered before the right one.
    for (bool left : {true, false})
    {
        auto* record = new ovAmbushRollStaticData;
        record->m_rollAnimName = left ? &ovCreatureDB::c_animName_TUMBLEL : &ovCreatureDB::c_animName_TUMBLER;
        record->m_turnAnimName = &ovCreatureDB::c_animName_TURN90LR;
        record->m_moveStartTime = c_zivuvodTumbleStart;
        record->m_moveStopTime = c_zivuvodTumbleStop;
        // The sideways part is twice the part along x, and its sign follows the leaps: positive
        // for left, negative for right.
        record->m_rollDirection = mlVector3D(1.0f, left ? 2.0f : -2.0f, 0.0f);
        record->m_rollSpeed = values.m_tumbleSpeed;
        auto* tumble = new ovAmbushRoll(GetActor(), record);
        (left ? m_leftTumbleRecord : m_rightTumbleRecord) = record;
        (left ? m_leftTumble : m_rightTumble) = tumble;
        AddCommand(tumble);
    }

    m_turnRecord = new ovOrientSimpleAnimStaticData;
    m_turnRecord->m_actor = this;
    m_turnRecord->m_sound = ovSoundList::None;
    m_turnRecord->m_animationName = ovCreatureDB::c_animName_TURN90LR;
    m_turnRecord->m_deadZoneDegrees = c_turnDeadZoneDegrees;
    m_turnRecord->m_baseRate = 1.0f;
    m_turnRecord->m_behindRate = c_turnBehindRate;
    m_turn = new ovOrientSimpleAnim(m_turnRecord);
    AddCommand(m_turn);

    m_trackingRecord = new ovOrientNoAnimStaticData{this, c_trackingTurnRate, ovSoundList::None};
    m_tracking = new ovOrientNoAnim(m_trackingRecord);
    AddCommand(m_tracking);

    m_alertRecord = ovEnemyRecords::Alert(this, &ovCreatureDB::c_animName_SURPRISE, values.m_attackSound,
                                          c_zivuvodAlertTurnStart, c_zivuvodAlertTurnStop);
    m_alert = new ovAlertSimple(m_alertRecord);
    AddCommand(m_alert);
}

// Takes things down against the direction in which they refer to each other: commands first, as
// they were given the records, then the records, which point at the guns and at the body, then
// target and guns, and the body record last. A new command or record has to join its own group
// here.
ovActorZivuvodBrother::~ovActorZivuvodBrother()
{
    // Comes first, while the commands and the body record that the base was given still exist.
    PreBaseClassDestructor();
    delete m_alert;
    delete m_tracking;
    delete m_turn;
    delete m_rightTumble;
    delete m_leftTumble;
    delete m_rightLeap;
    delete m_leftLeap;
    delete m_standup;
    delete m_squat;
    delete m_idle;
    delete m_move;
    delete m_death;
    delete m_hit;
    // Goes over all four slots, not just the brother's attacks; the unused ones are null, and
    // deleting null does nothing.
    for (ovAttackBase* attack : m_attacks)
        delete attack;
    delete m_alertRecord;
    delete m_trackingRecord;
    delete m_turnRecord;
    delete m_rightTumbleRecord;
    delete m_leftTumbleRecord;
    delete m_rightLeapRecord;
    delete m_leftLeapRecord;
    delete m_standupRecord;
    delete m_squatRecord;
    delete m_moveRecord;
    delete m_deathRecord;
    delete m_hitRecord;
    // At most one of the two records exists at an index, so at least one of these deletes is
    // always on null.
    for (int32_t i = 0; i < ovZivuvodBrotherValues::c_mostAttacks; ++i)
    {
        delete m_gunRecords[i];
        delete m_sprayRecords[i];
    }
    delete m_target;
    delete m_secondGun;
    delete m_secondGunRecord;
    delete m_firstGun;
    delete m_firstGunRecord;
    delete m_bodyRecord;
}

void ovActorZivuvodBrother::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                       ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    m_firstGun->Initialise(creature);
    m_secondGun->Initialise(creature);
    SetDead(false);
    SetAlert(true, false);
    // The reactions of an earlier life have lowered the threshold, so a body put back into play
    // needs it raised again to react to its first wounds.
    m_hitThreshold = c_firstHitThreshold;
}

void ovActorZivuvodBrother::Uninitialise()
{
    ovActorSimple::Uninitialise();
    m_firstGun->Uninitialise();
    m_secondGun->Uninitialise();
}

void ovActorZivuvodBrother::Update(float elapsed)
{
    // While the death command is active the body keeps updating, which is what lets the death play
    // out. The command therefore has to be running by the first update that finds the health gone;
    // otherwise the body leaves play at once, without it.
    if (!(GetHealth() > 0.0f) && !m_death->IsActive())
    {
        SetDead(true);
        Uninitialise();
        // The body is already uninitialised here, so neither the commands nor the collision node
        // may be touched after it.
        return;
    }
    UpdateAllCommands(elapsed);
    // Asked after the commands have updated, so that the answer reflects what they did in this
    // frame.
    CollisionNodeSetStationary(!AnyCommandMoving());
}

// Alert.

void ovActorZivuvodBrother::StartAlert()
{
    if (!IsAlertReady())
        return;
    m_alert->Start();
    SetAlert(true, false);
}

ovAlertBase* ovActorZivuvodBrother::GetAlertControl()
{
    return m_alert;
}

void ovActorZivuvodBrother::StopAlert()
{
    // Ends the surprise only; the alert state that StartAlert set stays on.
    m_alert->Stop();
}

bool ovActorZivuvodBrother::IsAlertActive()
{
    return m_alert->IsActive();
}

// Run.

void ovActorZivuvodBrother::StopMove()
{
    m_move->Stop();
}

bool ovActorZivuvodBrother::IsMoveActive()
{
    return m_move->IsActive();
}

bool ovActorZivuvodBrother::IsMoveReady()
{
    // The run itself is left out of the question, so this can be true during a run, and a new
    // curve may follow the current one.
    return !AnyCommandActiveOtherThan(m_move);
}

float ovActorZivuvodBrother::HowCloseAreWeToOurMoveCommandPositionSquared()
{
    return m_move->HowCloseAreWeToOurMovePositionSquared();
}

void ovActorZivuvodBrother::StartZivuvodMove(ovBezierCurve* curve, float speedScale)
{
    // Does not ask IsMoveReady; the caller has to do so if other commands must not be cut across.
    m_move->Start(curve, speedScale);
}

// Attacks.

ovAttackBase* ovActorZivuvodBrother::GetAttack(int attack) const
{
    // With three attacks, 0 to 2 give a command, while -1 and 3 give null. The record getters and
    // the start, stop and query methods below rely on this one range check.
    return attack >= 0 && attack < m_values.m_attackCount ? m_attacks[attack] : nullptr;
}

ovAttackSimpleGunStaticData* ovActorZivuvodBrother::GetGunRecord(int attack) const
{
    return GetAttack(attack) != nullptr ? m_gunRecords[attack] : nullptr;
}

ovAttackGunSprayStaticData* ovActorZivuvodBrother::GetSprayRecord(int attack) const
{
    return GetAttack(attack) != nullptr ? m_sprayRecords[attack] : nullptr;
}

ovActorWeapon* ovActorZivuvodBrother::GetGun(bool second) const
{
    return second ? static_cast<ovActorWeapon*>(m_secondGun) : m_firstGun;
}

ovActorWeapon* ovActorZivuvodBrother::GetAttackGun(int attack) const
{
    // A number outside the brother's attacks has no spray record and so yields the first gun;
    // callers that care check GetAttack beforehand, as StartAttack and IsAttackReady do.
    return GetGun(GetSprayRecord(attack) != nullptr);
}

void ovActorZivuvodBrother::StartAttack(int attack)
{
    ovAttackBase* command = GetAttack(attack);
    if (command == nullptr)
        return;
    // Slot 0 is the source whichever attack is started. The copy goes into the gun this attack
    // fires, and comes before the start so that the attack begins with the current aim.
    m_target->CopyTargetInto(0, GetAttackGun(attack)->GetAimControl());
    command->Start();
}

ovActorInterestPointInfo2Wrapper* ovActorZivuvodBrother::GetTargetControl(int attack)
{
    // The number goes to the target object as a target index, not through the attack table.
    return m_target->GetTargetControl(attack);
}

void ovActorZivuvodBrother::StopAttack(int attack)
{
    if (ovAttackBase* command = GetAttack(attack))
        command->Stop();
}

bool ovActorZivuvodBrother::IsAttackActive(int attack)
{
    ovAttackBase* command = GetAttack(attack);
    return command != nullptr && command->IsActive();
}

// Not a pure query: it makes the gun cache a fire request. Only the run and this same attack are
// looked at among the commands, so a turn, the player tracking or another attack does not by
// itself make the answer false.
bool ovActorZivuvodBrother::IsAttackReady(int attack)
{
    // Leaves before the gun is asked, so no request is cached during a run or for a number without
    // an attack.
    if (m_move->IsActive() || GetAttack(attack) == nullptr)
        return false;
    ovActorWeapon* gun = GetAttackGun(attack);
    // Asking is what obtains the request the attack will fire.
    gun->CacheFireRequest();
    return gun->IsReadyToFire() && !IsAttackActive(attack);
}

bool ovActorZivuvodBrother::AnyAttackActive()
{
    for (int32_t i = 0; i < m_values.m_attackCount; ++i)
    {
        if (m_attacks[i]->IsActive())
            return true;
    }
    return false;
}

// Writes into the record the attack was built with, so the size lasts until the next call;
// Initialise does not bring back the clip from the brother's values.
void ovActorZivuvodBrother::SetClipSize(int32_t size, int32_t attack)
{
    const int32_t last = m_values.m_attackCount - 1;
    // With three attacks, 0 and 1 stand for themselves, while 2, -1 and 7 all end at 2. The
    // brother needs at least one attack, as the index would otherwise be -1.
    const int32_t index = attack >= 0 && attack < last ? attack : last;
    if (m_sprayRecords[index] != nullptr)
        m_sprayRecords[index]->m_shotCount = size;
    else
        m_gunRecords[index]->m_shotCount = size;
}

// Squat and stand-up.

void ovActorZivuvodBrother::StartSquat()
{
    if (IsSquatReady())
        m_squat->Start(GetGlobalSpeedScale());
}

void ovActorZivuvodBrother::StopSquat()
{
    m_squat->Stop();
}

bool ovActorZivuvodBrother::IsSquatActive()
{
    return m_squat->IsActive();
}

bool ovActorZivuvodBrother::IsSquatReady()
{
    // The squat's own activity does not count against it, but its movement does: one that is
    // active yet no longer moving may be started again.
    return !AnyCommandActiveOtherThan(m_squat) && !m_squat->IsMoving();
}

void ovActorZivuvodBrother::StartStandup()
{
    if (IsStandupReady())
        m_standup->Start(GetGlobalSpeedScale());
}

void ovActorZivuvodBrother::StopStandup()
{
    m_standup->Stop();
}

bool ovActorZivuvodBrother::IsStandupActive()
{
    return m_standup->IsActive();
}

bool ovActorZivuvodBrother::IsStandupReady()
{
    return !AnyCommandActiveOtherThan(m_standup) && !m_standup->IsMoving();
}

// Ambushes.

bool ovActorZivuvodBrother::AnyCommandActiveOtherThanBoth(ovCommandBase* first, ovCommandBase* second)
{
    // Looks through the registered commands for itself because an ambush has two commands to leave
    // out, the leap and the tumble of one side.
    for (ovCommandBase* command : GetCommands())
    {
        if (command != first && command != second && command->IsActive())
            return true;
    }
    return false;
}

void ovActorZivuvodBrother::StopAmbush(bool left)
{
    // Stops both without asking which of them was started.
    GetLeap(left)->Stop();
    GetTumble(left)->Stop();
}

bool ovActorZivuvodBrother::IsAmbushActive(bool left)
{
    return GetLeap(left)->IsActive() || GetTumble(left)->IsActive();
}

bool ovActorZivuvodBrother::IsAmbushReady(bool left)
{
    ovAmbushSimple* leap = GetLeap(left);
    ovAmbushRoll* tumble = GetTumble(left);
    // The other side's leap and tumble count as other commands, so a left ambush is not ready
    // while a right one is active.
    return !AnyCommandActiveOtherThanBoth(leap, tumble) && !leap->IsMoving() && !tumble->IsMoving();
}

// Starts at once without a ready check; the caller asks IsAmbushReady for that side first.
void ovActorZivuvodBrother::StartZivuvodAmbush(bool left, bool tumble)
{
    if (tumble)
        GetTumble(left)->Start(GetGlobalSpeedScale());
    else
        GetLeap(left)->Start(GetGlobalSpeedScale());
}

bool ovActorZivuvodBrother::AnyAmbushActive()
{
    return IsAmbushActive(true) || IsAmbushActive(false);
}

void ovActorZivuvodBrother::StopZivuvodAmbush()
{
    StopAmbush(true);
    StopAmbush(false);
}

// Turning.

void ovActorZivuvodBrother::StartTurnOnSpot(bool tracking)
{
    // Set before the start, so that the turn begins in the right mode rather than in the one left
    // from its previous use.
    m_turn->SetTracking(tracking);
    m_turn->Start(GetGlobalSpeedScale());
}

void ovActorZivuvodBrother::StopTurnOnSpot()
{
    m_turn->Stop();
}

ovActorInterestPointInfo2Wrapper* ovActorZivuvodBrother::GetTurnOnSpotControl()
{
    return m_turn->GetOrientationControl();
}

bool ovActorZivuvodBrother::IsTurnOnSpotActive()
{
    return m_turn->IsActive();
}

bool ovActorZivuvodBrother::IsTurnOnSpotReady()
{
    // Stays true during the turn itself, so a turn may be started anew while one is under way.
    return !AnyCommandActiveOtherThan(m_turn);
}

void ovActorZivuvodBrother::TrackPlayer(bool on)
{
    // The player is looked up again at each call, also when tracking is switched off, so the
    // command does not start with a player from an earlier call.
    m_tracking->GetOrientationControl()->SetInterest(ovScriptRoutines::GetPlayerAsCreatureBase());
    m_tracking->SetTracking(on);
    if (on)
        m_tracking->Start(GetGlobalSpeedScale());
    else
        m_tracking->Stop();
}

// Idle.

void ovActorZivuvodBrother::StartIdle(ActorIdleType type)
{
    if (IsIdleReady())
        m_idle->Start(type);
}

void ovActorZivuvodBrother::StopIdle()
{
    m_idle->Stop();
}

bool ovActorZivuvodBrother::IsIdleActive()
{
    return m_idle->IsActive();
}

bool ovActorZivuvodBrother::IsIdleReady()
{
    // Null leaves out no command, so the idle counts as well: StartIdle during an idle does
    // nothing, and a change of idle type needs StopIdle first.
    return !AnyCommandActiveOtherThan(nullptr);
}

// Hits and death.

void ovActorZivuvodBrother::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    // The other type is tested as a set of bits: 0x18 contains 0x8 and counts as a weapon, 0x10
    // does not.
    if ((static_cast<uint32_t>(data->m_otherType) & c_weaponHitFlag) != 0)
        ProcessWeaponHit(data);
    ovActorSimple::DoHandleObjectCollision(data);
}

ovDeathBase* ovActorZivuvodBrother::GetDeathCommand()
{
    return m_death;
}

bool ovActorZivuvodBrother::IsHitReady()
{
    // The fraction has to be strictly below the threshold: with a maximum of 100 and a threshold
    // of 0.9, health 85 qualifies and 95 does not. Other commands are not asked, so a reaction can
    // begin during a run or an attack.
    return GetHealth() > 0.0f && !m_hit->IsActive() && GetHealth() / GetMaxHealth() < m_hitThreshold;
}

void ovActorZivuvodBrother::StartHit()
{
    if (!IsHitReady())
        return;
    m_hit->Start();
    // The thresholds run 0.9, 0.65, 0.4 and 0.15, then fall below zero, so a life has at most four
    // reactions. One heavy hit lowers it by a single step: from full health down to 0.3, the body
    // is ready again after the first and second reactions, and rests after the third at 0.15.
    m_hitThreshold -= c_hitThresholdStep;
}

void ovActorZivuvodBrother::StopHit()
{
    // The threshold stays lowered, so a reaction cut short still counts as one used.
    m_hit->Stop();
}

bool ovActorZivuvodBrother::IsHitActive()
{
    return m_hit->IsActive();
}
