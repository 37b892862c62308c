/*
 * Assembles one alien body from shared command classes and routes the engine's requests to them.
 * The constructor fills a record per part, builds the gun, target and commands from those records
 * and registers them; the destructor frees them in the opposite dependency order. An attack goes
 * from a number, through a clamp to one of three flame throwers, to a gun whose aim is refreshed
 * just before the start. Attacks, leaps and the waiting idle have separate ready, start, stop and
 * active calls, and not every start tests readiness, so callers should ask first.
 */
#include "game/enemies/OV_ActorShnoova.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_DeathDelayedGoop.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_AttackSweep.h"
#include "game/enemies/OV_EnemyBodyRecords.h"
#include "game/enemies/OV_WaitingIdle.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

namespace
{

// Parallel to the durations below: attack i takes entry i of both arrays, so attack 2 plays
// SHOOTLOOPC for 1.25. Animation and duration are the only settings that differ between the three
// attacks.
const kswString* const c_shnoovaAttackAnims[ovActorShnoova::c_attackCount] = {
    &ovCreatureDB::c_animName_SHOOTLOOPA, &ovCreatureDB::c_animName_SHOOTLOOPB, &ovCreatureDB::c_animName_SHOOTLOOPC};
const float c_shnoovaAttackDurations[ovActorShnoova::c_attackCount] = {1.0f, 1.0f, 1.25f};
constexpr int32_t c_shnoovaFlameShots = 5;
// As radians this is 20 degrees. The sweep values and shot count are shared by the three attacks,
// so a change here alters them together.
constexpr float c_shnoovaSweepAngle = 0.349066f;
constexpr float c_shnoovaSweepCentre = 0.5f;
constexpr float c_shnoovaWeightInTime = 0.25f;

const float c_shnoovaRunSteps[] = {0.385f, 0.82f};
const float c_shnoovaPatrolSteps[] = {0.38f, 1.0f};
const float c_shnoovaLeftLeapSteps[] = {0.51f, 0.59f};
const float c_shnoovaRightLeapSteps[] = {0.51f, 0.57f};
constexpr float c_shnoovaLeapStart = 0.1666667f;
constexpr float c_shnoovaLeapStop = 0.4f;
constexpr float c_shnoovaLeapSpeed = 9.0f;

const kswString* const c_shnoovaBattleIdles[] = {&ovCreatureDB::c_animName_BATTLEWAIT};
// Used twice, as the patrol idles of the idle command and as the fidgets of the waiting idle. The
// idle command is given the length by hand, so adding or removing a name means changing the count
// of 3 in the constructor too.
const kswString* const c_shnoovaPatrolIdles[] = {&ovCreatureDB::c_animName_PATROLWAITA,
                                                 &ovCreatureDB::c_animName_PATROLWAITB,
                                                 &ovCreatureDB::c_animName_PATROLWAITC};

} // namespace

ovActorShnoova::ovActorShnoova()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Shnoova";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Shnoova";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_nonAlertPoseController = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    m_bodyRecord->m_targetNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_bodyRecord->m_targetOffset = mlVector3D(0.4f, 0.0f, 0.25f);
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_Shnoova;
    m_bodyRecord->m_teleportGibSet = ovCharacterGibSetType_Default;
    m_bodyRecord->m_alertSound = ovSoundList::Schnoova_Idle;
    // The record is handed over here, so its fields are filled in beforehand. It stays in use by
    // the body and is freed last in the destructor.
    PostBaseClassConstructor(m_bodyRecord, true);

    // The gun comes before the attacks because each attack record stores a pointer to it; building
    // it later would leave those pointers null.
    m_weaponRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_SchnoovaBlaster,
                                                 &ovCreatureDB::c_nodeName_FIRE, -1.0f};
    m_weapon = new ovActorWeaponExplicitAim(m_weaponRecord);
    AddGun(m_weapon);
    m_target = new ovActorTarget(1);
    SetTarget(m_target);

    // Registration order is update order, so these three run ahead of the other commands, in index
    // order. The record and the command are both kept, since both are deleted here by index.
    for (int32_t i = 0; i < c_attackCount; ++i)
    {
        auto* record = new ovAttackFlameThrowerStaticData;
        record->m_actor = this;
        record->m_animName = c_shnoovaAttackAnims[i];
        record->m_shotCount = c_shnoovaFlameShots;
        record->m_duration = c_shnoovaAttackDurations[i];
        record->m_weight = 1.0f;
        record->m_weightInTime = c_shnoovaWeightInTime;
        record->m_weapon = m_weapon;
        record->m_sweepAxis = mlAxis_Z;
        record->m_sweepAngle = c_shnoovaSweepAngle;
        record->m_sweepCentre = c_shnoovaSweepCentre;
        record->m_playbackSpeed = 1.0f;
        m_attackRecords[i] = record;
        m_attacks[i] = new ovAttackFlameThrower(record);
        AddCommand(m_attacks[i]);
    }

    m_hitRecord = new ovHitReactSimpleAnimStaticData;
    m_hitRecord->m_actor = this;
    m_hitRecord->m_animationName = &ovCreatureDB::c_animName_HIT;
    m_hitRecord->m_sound = ovSoundList::Schnoova_Hit;
    m_hitRecord->m_playbackSpeed = 1.0f;
    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);

    // The colour components are 62, 193 and 167 out of 255. The surface particle object is the one
    // the body record also uses for teleporting.
    m_deathRecord = ovEnemyRecords::GoopDeath(this, ovSoundList::Schnoova_Die, 0,
                                              ovSurfaceParticleTestManager::SurfaceParticleObject_Shnoova,
                                              spColor(0.243137f, 0.756863f, 0.654902f, 1.0f));
    m_death = new ovDeathDelayedGoop(m_deathRecord);
    AddCommand(m_death);

    // Each body keeps its own running and walking pace: one draw per move.
    m_alertMoveRecord = ovEnemyRecords::BipedMove(this, "RUN", ovCreatureDB::c_animName_TURN90LR.c_str(), 5.0f,
                                                  1.0f + 0.6f * RandomFloat(0.0f, 1.0f),
                                                  ovSoundList::Alien_Spongey_Step, c_shnoovaRunSteps);
    // With a draw between 0 and 1 the running pace lies between 1.0 and 1.6.
    m_alertMove = new ovMoveBiped(GetActor(), m_alertMoveRecord);
    // The walking pace lies between 0.95 and 1.85; a draw of 0.5 gives 1.4. Both moves are built
    // whatever the alertness, so a body takes two random numbers here, the run's first, and
    // swapping them would change what a seeded sequence produces.
    m_patrolMoveRecord = ovEnemyRecords::BipedMove(this, "PATROLWALK", nullptr, 2.5f,
                                                   0.95f + 0.9f * RandomFloat(0.0f, 1.0f),
                                                   ovSoundList::Alien_Spongey_Step, c_shnoovaPatrolSteps);
    m_patrolMove = new ovMoveBiped(GetActor(), m_patrolMoveRecord);
    // Only the move of the body's alertness is listed.
    AddCommand(IsAlert() ? m_alertMove : m_patrolMove);

    // The 1 and the 3 are the lengths of the two name arrays and must follow them. The record is
    // created inline and not kept because the idle command owns it.
    m_idle = new ovIdleAnims(ovEnemyRecords::Idles(this, c_shnoovaBattleIdles, 1, c_shnoovaPatrolIdles, 3,
                                                   ovSoundList::Schnoova_Idle,
                                                   &ovCreatureDB::c_animName_PATROLNEUTRAL,
                                                   &ovCreatureDB::c_animName_BATTLETOPATROL));
    AddCommand(m_idle);
    SetIdleCommand(m_idle);

    m_waitingIdleRecord = new ovWaitingIdleStaticData;
    m_waitingIdleRecord->m_turnAnimName = &ovCreatureDB::c_animName_TURN90LR;
    m_waitingIdleRecord->m_relaxAnimName = &ovCreatureDB::c_animName_BATTLETOPATROL;
    // Reads one patrol idle per fidget slot, so the patrol array must hold at least c_fidgetCount
    // names.
    for (int i = 0; i < ovWaitingIdleStaticData::c_fidgetCount; ++i)
        m_waitingIdleRecord->m_fidgetAnimNames[i] = c_shnoovaPatrolIdles[i];
    m_waitingIdleRecord->m_actor = this;
    m_waitingIdle = new ovWaitingIdle(m_waitingIdleRecord);
    AddCommand(m_waitingIdle);

    // Squat and stand-up name the same POPUP animation, each through its own record. Besides being
    // registered as commands, they are handed to the base through their setters.
    m_squatRecord = new ovSquatSimpleStaticData{&ovCreatureDB::c_animName_POPUP, 0};
    m_squat = new ovSquatSimple(GetActor(), m_squatRecord);
    AddCommand(m_squat);
    SetSquatCommand(m_squat);
    m_standupRecord = new ovStandupSimpleStaticData{&ovCreatureDB::c_animName_POPUP, 0};
    m_standup = new ovStandupSimple(GetActor(), m_standupRecord);
    AddCommand(m_standup);
    SetStandupCommand(m_standup);

    m_leftLeapRecord = ovEnemyRecords::SideSlide(&ovCreatureDB::c_animName_LSIDELEAP, c_shnoovaLeapStart,
                                                 c_shnoovaLeapStop, c_shnoovaLeapSpeed, ovSoundList::None,
                                                 ovSoundList::Alien_Spongey_Step, 2, c_shnoovaLeftLeapSteps);
    m_leftLeap = new ovAmbushSimple(GetActor(), m_leftLeapRecord);
    AddCommand(m_leftLeap);
    // Mirrors the left leap by negating the speed: 9 for left, -9 for right. Reversing either sign
    // would send the body against its animation.
    m_rightLeapRecord = ovEnemyRecords::SideSlide(&ovCreatureDB::c_animName_RSIDELEAP, c_shnoovaLeapStart,
                                                  c_shnoovaLeapStop, -c_shnoovaLeapSpeed, ovSoundList::None,
                                                  ovSoundList::Alien_Spongey_Step, 2, c_shnoovaRightLeapSteps);
    m_rightLeap = new ovAmbushSimple(GetActor(), m_rightLeapRecord);
    AddCommand(m_rightLeap);

    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    SetOrientCommand(m_turn);

    m_alertRecord = ovEnemyRecords::Alert(this, &ovCreatureDB::c_animName_SURPRISE,
                                          ovSoundList::Schnoova_Idle, 0.24f, 0.42f);
    m_alert = new ovAlertSimple(m_alertRecord);
    AddCommand(m_alert);
    SetAlertCommand(m_alert);

    m_reloadRecord = new ovSimpleAnimStaticData;
    m_reloadRecord->m_actor = this;
    m_reloadRecord->m_controllerName = &ovCreatureDB::c_animName_RELOAD;
    m_reload = new ovSimpleAnim(m_reloadRecord);
    AddCommand(m_reload);
    SetReloadCommand(m_reload);
}

ovActorShnoova::~ovActorShnoova()
{
    // Runs while the commands and records still exist, before anything they refer to is freed.
    PreBaseClassDestructor();
    for (int32_t i = 0; i < c_attackCount; ++i)
    {
        // A command goes before the record it was built from, here and for the members below, so
        // no command outlives its settings.
        delete m_attacks[i];
        delete m_attackRecords[i];
    }
    delete m_hit;
    delete m_death;
    // Both moves are deleted by hand, although only one was registered by the constructor.
    delete m_alertMove;
    delete m_patrolMove;
    delete m_idle;
    delete m_waitingIdle;
    delete m_squat;
    delete m_standup;
    delete m_leftLeap;
    delete m_rightLeap;
    delete m_turn;
    delete m_alert;
    delete m_reload;
    // Follows the attacks, whose records point at the gun, and precedes its own record.
    delete m_weapon;
    delete m_target;
    delete m_hitRecord;
    delete m_deathRecord;
    delete m_alertMoveRecord;
    delete m_patrolMoveRecord;
    delete m_waitingIdleRecord;
    delete m_squatRecord;
    delete m_standupRecord;
    delete m_leftLeapRecord;
    delete m_rightLeapRecord;
    delete m_turnRecord;
    delete m_alertRecord;
    delete m_reloadRecord;
    delete m_weaponRecord;
    delete m_bodyRecord;
}

void ovActorShnoova::Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature)
{
    InitialiseRules(position, orientation, creature);
    const ovInitialCreatureData* data = creature != nullptr ? creature->GetCreatureData() : nullptr;
    // A null creature, null data or an absent option all end up as 0, which leaves the body
    // standing.
    const int32_t option = data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementActionOption, 0) : 0;
    if (option == c_crouchedActionOption)
    {
        // Comes after the base initialisation and snaps straight into the squat, so the body
        // starts already crouched. The neutral pose is then stopped, if the actor has that
        // controller, so that it does not go on playing under the crouch.
        m_squat->SnapToSquat();
        if (bkAnimationController* neutral = GetActor()->GetController(ovCreatureDB::c_animName_PATROLNEUTRAL))
            neutral->SetPlaying(false);
    }
}

void ovActorShnoova::Uninitialise()
{
    UninitialiseRules();
}

int ovActorShnoova::GetAttackNumber(int option)
{
    // A random number is drawn only for these four options; the rest return 0 without touching the
    // random sequence.
    if (option == 0 || option == 5 || option == 9 || option == 10)
        return static_cast<int>(RandomBelow(c_attackCount));
    return 0;
}

ovAttackFlameThrower* ovActorShnoova::PickAttack(int attack) const
{
    // Maps any number onto a valid slot: 0 and 1 pick themselves, while 2, 7 and -1 all pick the
    // third. Start, stop and active queries share this mapping, so the same number reaches the
    // same flame thrower in each.
    return attack == 0 ? m_attacks[0] : attack == 1 ? m_attacks[1] : m_attacks[2];
}

void ovActorShnoova::StartAttack(int attack)
{
    // The aim is copied before the start so the attack begins with the current target and not one
    // left from an earlier attack.
    m_target->CopyTargetInto(0, m_weapon->GetAimControl());
    PickAttack(attack)->Start();
}

void ovActorShnoova::StopAttack(int attack)
{
    PickAttack(attack)->Stop();
}

bool ovActorShnoova::IsAttackActive(int attack)
{
    return PickAttack(attack)->IsActive();
}

bool ovActorShnoova::IsAttackReady(int attack)
{
    // These refusals come first because the test below has a side effect: a body that is moving or
    // refused by the base never asks for a fire request.
    if (!ovActorSimple::IsAttackReady(attack) || IsMoveActive())
        return false;
    // Asking is what obtains the request the attack will fire.
    m_weapon->CacheFireRequest();
    return m_weapon->IsReadyToFire() && !IsAttackActive(attack);
}

void ovActorShnoova::StartWaitingIdle()
{
    m_waitingIdle->Start();
}

void ovActorShnoova::StopWaitingIdle(bool snap)
{
    if (snap)
        m_waitingIdle->SnapStop();
    else
        m_waitingIdle->SmoothStop();
}

bool ovActorShnoova::IsWaitingIdleActive()
{
    return m_waitingIdle->IsActive();
}

bool ovActorShnoova::IsWaitingIdleReady()
{
    // Null exempts no command, so the waiting idle counts against itself and is not ready while it
    // runs.
    return !AnyCommandActiveOtherThan(nullptr);
}

void ovActorShnoova::StartAmbush(bool left)
{
    // A request made while something else runs is dropped, not queued. The global speed scale is
    // read at the moment the leap starts.
    if (IsAmbushReady(left))
        GetLeap(left)->Start(GetGlobalSpeedScale());
}

void ovActorShnoova::StopAmbush(bool left)
{
    GetLeap(left)->Stop();
}

bool ovActorShnoova::IsAmbushActive(bool left)
{
    return GetLeap(left)->IsActive();
}

bool ovActorShnoova::IsAmbushReady(bool left)
{
    ovAmbushSimple* leap = GetLeap(left);
    // The first test leaves out the requested leap, so the second is needed to refuse restarting
    // it. The opposite leap counts as another command, so a running right leap blocks the left
    // one.
    return !AnyCommandActiveOtherThan(leap) && !leap->IsActive();
}

ovDeathBase* ovActorShnoova::GetDeathCommand()
{
    return m_death;
}
