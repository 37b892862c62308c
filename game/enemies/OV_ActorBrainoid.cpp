/*
 * Sets up and drives a walking body with two guns as a set of commands, each configured by a data
 * record filled in the constructor. Update advances the commands, while the move, attack and
 * ambush calls forward to one of them. Move calls go to whichever of two moves fits the current
 * alertness, and SetAlert exchanges the same two in the command list. Initialise arms the guns,
 * starts the looping mutter and writes the creature's shot count into the attack record.
 * IsAttackReady has to be asked before StartAttack, because asking is what makes the guns cache
 * their fire requests.
 */
#include "game/enemies/OV_ActorBrainoid.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackLooping.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_MoveRuvazuva.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_EnemyBodyRecords.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/ML_Scalar.h"

const kswString ovActorBrainoid::c_animName_LSHOOT = "LSHOOT";
const kswString ovActorBrainoid::c_animName_BOTHSHOOT = "BOTHSHOOT";
const kswString ovActorBrainoid::c_animName_RSHOOT = "RSHOOT";
const kswString ovActorBrainoid::c_animName_PATROL = "PATROL";

namespace
{

// One count sizes both tables and is also given to the attack record for all three animations, so
// the tables must keep the same length. Raising it without adding times would still compile, and
// the new entries would silently be 0.0f.
constexpr int c_brainoidTriggerCount = 7;
const float c_brainoidHandTriggers[c_brainoidTriggerCount] = {0.1f, 0.23f, 0.37f, 0.5f, 0.63f, 0.77f, 0.9f};
const float c_brainoidBothTriggers[c_brainoidTriggerCount] = {0.07f, 0.2f, 0.34f, 0.47f, 0.6f, 0.74f, 0.87f};
constexpr int c_brainoidPasses = 3;
constexpr float c_brainoidPassPause = 0.5f;
// The closing 0.0f is a counted entry, not an end marker: the alert move's footstep count is 8,
// which is the full length of this table. The count is written out by hand there, as is the 4 for
// the patrol table, so a change of length must be made in both places.
const float c_brainoidAlertSteps[] = {0.06f, 0.18f, 0.24f, 0.33f, 0.42f, 0.52f, 0.57f, 0.0f};
const float c_brainoidPatrolSteps[] = {0.26f, 0.45f, 0.92f, 1.1f};
constexpr float c_brainoidAlertSpeed = 6.0f;
constexpr float c_brainoidAlertDistance = 20.0f;
constexpr float c_brainoidPatrolSpeed = 2.0f;
const float c_brainoidStepTriggers[] = {0.38f, 0.7f};
constexpr float c_brainoidStepSlideStart = 0.1666667f;
constexpr float c_brainoidStepSlideStop = 0.4f;
constexpr float c_brainoidStepSpeed = 9.0f;
constexpr float c_brainoidAlertTurnStart = 0.23f;
constexpr float c_brainoidAlertTurnStop = 0.48f;
constexpr float c_brainoidDeathSlideStop = 0.1f;
constexpr float c_brainoidBlobShadowRadius = 1.0f;

// Fills the record for one side-step. Both sides share the slide window and the trigger table, so
// only the animation and the sign of the speed tell left from right. The caller owns the result,
// and the animation string must outlive it because only its address is kept.
ovAmbushSimpleStaticData* BrainoidSideStep(const kswString* animation, float speed)
{
    auto* record = new ovAmbushSimpleStaticData;
    record->m_controllerName = animation;
    record->m_startTranslationTime = c_brainoidStepSlideStart;
    record->m_stopTranslationTime = c_brainoidStepSlideStop;
    record->m_sidewaysSpeed = speed;
    record->m_triggerCount = 2;
    // The record keeps a pointer to the table, which works because the table has static storage.
    // The trigger count above must match its two entries.
    record->m_triggerTimes = c_brainoidStepTriggers;
    return record;
}

} // namespace

ovActorBrainoid::ovActorBrainoid()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Brainoid";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Brainoid";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_nonAlertPoseController = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    m_bodyRecord->m_targetNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_bodyRecord->m_targetOffset = mlVector3D(0.0f, 0.0f, 0.5f);
    m_bodyRecord->m_blobShadowRadius = c_brainoidBlobShadowRadius;
    m_bodyRecord->m_teleportSurfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    m_bodyRecord->m_teleportGibSet = ovCharacterGibSetType_Default;
    m_bodyRecord->m_alertSound = ovSoundList::None;
    // The base completes its part of the body from this record, so every field has to be set
    // before the call. The code below that uses GetActor() or GetSurfacePropertiesAnimation()
    // comes after it for the same reason.
    PostBaseClassConstructor(m_bodyRecord, true);

    // The guns are not commands and are never added to the list. They are created before the
    // attack because its record stores pointers to both.
    m_leftGunRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_BrainoidGun,
                                                  &ovCreatureDB::c_nodeName_FIRE_L, -1.0f};
    m_leftGun = new ovActorWeapon(m_leftGunRecord);
    m_rightGunRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_BrainoidGun,
                                                   &ovCreatureDB::c_nodeName_FIRE_R, -1.0f};
    m_rightGun = new ovActorWeapon(m_rightGunRecord);
    m_target = new ovActorTarget(2);

    m_attackRecord = new ovAttackBrainoidStaticData;
    m_attackRecord->m_actor = this;
    m_attackRecord->m_firstAnimationName = c_animName_LSHOOT;
    m_attackRecord->m_secondAnimationName = c_animName_BOTHSHOOT;
    m_attackRecord->m_thirdAnimationName = c_animName_RSHOOT;
    m_attackRecord->m_playbackSpeed = 1.0f;
    // Only a starting value: Initialise overwrites it with the creature's own count each time the
    // body enters play.
    m_attackRecord->m_shotCount = 1;
    m_attackRecord->m_firstTriggerCount = c_brainoidTriggerCount;
    m_attackRecord->m_firstReleaseTimes = c_brainoidHandTriggers;
    m_attackRecord->m_secondTriggerCount = c_brainoidTriggerCount;
    m_attackRecord->m_secondReleaseTimes = c_brainoidHandTriggers;
    m_attackRecord->m_thirdTriggerCount = c_brainoidTriggerCount;
    m_attackRecord->m_thirdReleaseTimes = c_brainoidBothTriggers;
    m_attackRecord->m_firstWeapon = m_leftGun;
    m_attackRecord->m_secondWeapon = m_rightGun;
    m_attackRecord->m_loopCount = c_brainoidPasses;
    m_attackRecord->m_pauseTime = c_brainoidPassPause;
    m_attackRecord->m_loopSound = ovSoundList::Dezuzuz_Attack;
    m_attackRecord->m_endSound = ovSoundList::Dezuzuz_AttackEnd;
    m_attack = new ovAttackBrainoid(m_attackRecord);
    AddCommand(m_attack);

    m_hitRecord = new ovHitReactSimpleAnimStaticData;
    m_hitRecord->m_actor = this;
    m_hitRecord->m_animationName = &ovCreatureDB::c_animName_HIT;
    m_hitRecord->m_sound = ovSoundList::Brainoid_Hit;
    m_hitRecord->m_playbackSpeed = 1.0f;
    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);

    m_deathRecord = new ovDeathSimpleAnimStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_animationName = &ovCreatureDB::c_animName_DIE;
    m_deathRecord->m_sound = ovSoundList::Brainoid_Die;
    m_deathRecord->m_slideSpeed = 0.0f;
    m_deathRecord->m_startSlideTime = 0.0f;
    m_deathRecord->m_stopSlideTime = c_brainoidDeathSlideStop;
    m_deathRecord->m_explosionType = ovAlienExplosionType_None;
    m_deathRecord->m_surfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    m_deathRecord->m_gibSetType = ovCharacterGibSetType_Default;
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    m_deathRecord->m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    m_death = new ovDeathSimpleAnim(m_deathRecord);
    AddCommand(m_death);

    // Each body walks at its own pace: one draw per move.
    m_alertMoveRecord = new ovMoveMultiDirectionalStaticData;
    m_alertMoveRecord->m_actor = this;
    m_alertMoveRecord->m_moveControllerName = ovCreatureDB::c_animName_WALK;
    m_alertMoveRecord->m_speed = c_brainoidAlertSpeed;
    m_alertMoveRecord->m_turnRate = 0.5f * c_mlPi;
    m_alertMoveRecord->m_playerDistance = c_brainoidAlertDistance;
    m_alertMoveRecord->m_targetDistance = c_brainoidAlertDistance;
    // The factor runs from 1.1 to 2.0; a draw of 0.5 gives 1.1 + 0.45 = 1.55. It is drawn once per
    // body here and not again in Initialise, so a body put back into play keeps its pace.
    m_alertMoveRecord->m_speedFactor = 1.1f + 0.9f * RandomFloat(0.0f, 1.0f);
    m_alertMoveRecord->m_footstepSound = ovSoundList::Brainoid_Step;
    m_alertMoveRecord->m_footstepCount = 8;
    m_alertMoveRecord->m_footstepTimes = c_brainoidAlertSteps;
    m_alertMove = new ovMoveMultiDirectional(GetActor(), m_alertMoveRecord);
    AddCommand(m_alertMove);

    m_patrolMoveRecord = new ovMoveBipedStaticData;
    m_patrolMoveRecord->m_actor = this;
    // This is a raw pointer into the static string, so the string must stay alive and unchanged as
    // long as the record is used.
    m_patrolMoveRecord->m_walkControllerName = c_animName_PATROL.c_str();
    m_patrolMoveRecord->m_turnControllerName = nullptr;
    m_patrolMoveRecord->m_walkSpeed = c_brainoidPatrolSpeed;
    m_patrolMoveRecord->m_turnRate = c_mlPi;
    // Here the range is 1.45 to 2.35, and a draw of 0.5 gives 1.9. The draw is separate from the
    // one for the alert move, so a body that is quick when alert may be slow on patrol.
    m_patrolMoveRecord->m_animationSpeedFactor = 1.45f + 0.9f * RandomFloat(0.0f, 1.0f);
    m_patrolMoveRecord->m_walkTweenTime = 0.0f;
    m_patrolMoveRecord->m_footstepSound = ovSoundList::Brainoid_Step;
    m_patrolMoveRecord->m_footstepCount = 4;
    m_patrolMoveRecord->m_footstepTimes = c_brainoidPatrolSteps;
    m_patrolMove = new ovMoveBiped(GetActor(), m_patrolMoveRecord);
    AddCommand(m_patrolMove);

    // Held in a local and not in a member because the idle command owns this record, which is why
    // the destructor has no delete for it.
    auto* idleRecord = new ovIdleAnimsStaticData;
    idleRecord->m_actor = this;
    idleRecord->m_alertCount = 1;
    idleRecord->m_alertIdles = new ovIdleAnimStaticData[1];
    idleRecord->m_alertIdles[0].m_controllerName = &ovCreatureDB::c_animName_WAIT;
    idleRecord->m_relaxedCount = 0;
    idleRecord->m_relaxedIdles = nullptr;
    idleRecord->m_heldPoseName = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    idleRecord->m_transitionName = nullptr;
    idleRecord->m_speedFactor = 1.0f;
    m_idle = new ovIdleAnims(idleRecord);
    AddCommand(m_idle);

    m_squatRecord = new ovSquatSimpleStaticData;
    // Squat and stand-up name the same AMBUSH controller, so a change to that animation affects
    // both.
    m_squatRecord->m_controllerName = &ovCreatureDB::c_animName_AMBUSH;
    m_squat = new ovSquatSimple(GetActor(), m_squatRecord);
    AddCommand(m_squat);
    m_standupRecord = new ovStandupSimpleStaticData;
    m_standupRecord->m_controllerName = &ovCreatureDB::c_animName_AMBUSH;
    m_standupRecord->m_sound = ovSoundList::Dezuzuz_Alert;
    m_standup = new ovStandupSimple(GetActor(), m_standupRecord);
    AddCommand(m_standup);

    // The sign sets the side: positive speed slides left and negative slides right, at equal size.
    // Swapping the signs would make each animation slide against its own direction.
    m_leftStepRecord = BrainoidSideStep(&ovCreatureDB::c_animName_LSIDESTEP, c_brainoidStepSpeed);
    m_leftStep = new ovAmbushSimple(GetActor(), m_leftStepRecord);
    AddCommand(m_leftStep);
    m_rightStepRecord = BrainoidSideStep(&ovCreatureDB::c_animName_RSIDESTEP, -c_brainoidStepSpeed);
    m_rightStep = new ovAmbushSimple(GetActor(), m_rightStepRecord);
    AddCommand(m_rightStep);

    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);

    // The helper returns a record that this class owns, and the destructor deletes it with the
    // others.
    m_alertRecord = ovEnemyRecords::Alert(this, &ovCreatureDB::c_animName_ALERT, 0, c_brainoidAlertTurnStart,
                                          c_brainoidAlertTurnStop);
    m_alertCommand = new ovAlertSimple(m_alertRecord);
    AddCommand(m_alertCommand);

    // The groups this class does not take over itself.
    SetIdleCommand(m_idle);
    SetSquatCommand(m_squat);
    SetStandupCommand(m_standup);
    SetOrientCommand(m_turn);
    SetAlertCommand(m_alertCommand);
    SetTarget(m_target);
}

// Tears down in order of dependence. The commands go before the guns, the target and the records,
// because the records they were built from point at those guns and at this actor. A command added
// to the constructor needs its delete in the first group and its record in the last.
ovActorBrainoid::~ovActorBrainoid()
{
    PreBaseClassDestructor();
    delete m_attack;
    delete m_hit;
    delete m_death;
    delete m_alertMove;
    delete m_patrolMove;
    delete m_idle;
    delete m_squat;
    delete m_standup;
    delete m_leftStep;
    delete m_rightStep;
    delete m_turn;
    delete m_alertCommand;
    delete m_leftGun;
    delete m_rightGun;
    delete m_target;
    delete m_attackRecord;
    delete m_hitRecord;
    delete m_deathRecord;
    delete m_alertMoveRecord;
    delete m_patrolMoveRecord;
    delete m_squatRecord;
    delete m_standupRecord;
    delete m_leftStepRecord;
    delete m_rightStepRecord;
    delete m_turnRecord;
    delete m_alertRecord;
    delete m_leftGunRecord;
    delete m_rightGunRecord;
    delete m_bodyRecord;
}

void ovActorBrainoid::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                 ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    // Written to the record the attack was built with, not to the command. It is set on every
    // entry into play, with 1 as the default, so a body used again does not keep the count of the
    // creature before.
    m_attackRecord->m_shotCount =
        ovCreatureDataManager::GetInteger(creature, ovInitialCreatureData::DataElementClipSize, 1);
    m_rightGun->Initialise(creature);
    m_leftGun->Initialise(creature);
    // The returned handle is the only means StopMutter has of ending the loop, so it must not be
    // overwritten while a voice is still playing.
    m_mutterVoice = ovCommandSound::PlayLooping(ovSoundList::Brainoid_Mutter, GetPosition());
    // Both the creature and its data may be null. Either case gives option 0, which is not the
    // crouched option, so the body starts upright.
    const ovInitialCreatureData* data = creature != nullptr ? creature->GetCreatureData() : nullptr;
    const int option = data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementActionOption, 0) : 0;
    if (option == c_crouchedActionOption)
    {
        m_squat->SnapToSquat();
        // The neutral controller is the non-alert pose named in the body record; it is stopped so
        // that it does not play alongside the crouch. The lookup can return null, hence the test.
        if (bkAnimationController* neutral = GetActor()->GetController(ovCreatureDB::c_animName_PATROLNEUTRAL))
            neutral->SetPlaying(false);
    }
}

// Zero means that no voice is held. Clearing the handle after the stop makes repeated calls
// harmless, which matters because both Uninitialise and StopAllCommands come through here.
void ovActorBrainoid::StopMutter()
{
    if (m_mutterVoice == 0)
        return;
    ovCommandSound::StopLooping(m_mutterVoice);
    m_mutterVoice = 0;
}

void ovActorBrainoid::Uninitialise()
{
    ovActorSimple::Uninitialise();
    m_rightGun->Uninitialise();
    m_leftGun->Uninitialise();
    StopMutter();
}

// Nothing here starts the mutter again, so after this call the body stays silent until the next
// Initialise.
void ovActorBrainoid::StopAllCommands()
{
    StopMutter();
    ovActorSimple::StopAllCommands();
}

void ovActorBrainoid::Update(float dt)
{
    // A death under way keeps the commands updating, so its animation can play out with health at
    // zero. The death must therefore already be active by the first Update that finds no health,
    // or the body is marked dead without it.
    if (!(GetHealth() > 0.0f) && !m_death->IsActive())
    {
        SetDead(true);
        return;
    }
    UpdateAllCommands(dt);
    // Asked after the commands have been updated, so the collision node reflects this step's
    // movement and not that of the step before.
    CollisionNodeSetStationary(!AnyCommandMoving());
}

// The constructor adds both moves to the list, and the first call here takes one of them out. The
// list and CurrentMove must agree: a move that CurrentMove picks but that is not in the list would
// be started and never updated.
void ovActorBrainoid::SetAlert(bool alert, bool flag)
{
    ovActorSimple::SetAlert(alert, flag);
    if (alert)
    {
        RemoveCommand(m_patrolMove);
        AddCommand(m_alertMove);
    }
    else
    {
        RemoveCommand(m_alertMove);
        AddCommand(m_patrolMove);
    }
}

void ovActorBrainoid::StartAlert()
{
    if (!IsAlertReady())
        return;
    m_alertCommand->Start();
    // The flag changes at once and does not wait for the animation to end, so CurrentMove already
    // returns the alert move while the alert command is running.
    SetAlert(true, false);
}

// The move calls are overridden here, and no single move is given to the base, because the right
// one depends on the alert flag at the moment of the call. After a change of alertness, StopMove
// and IsMoveActive address the new move and no longer the one started before.
ovMoveBase* ovActorBrainoid::CurrentMove()
{
    return IsAlert() ? static_cast<ovMoveBase*>(m_alertMove) : static_cast<ovMoveBase*>(m_patrolMove);
}

void ovActorBrainoid::StartMove(const mlVector3D& target)
{
    if (IsMoveReady())
        CurrentMove()->Start(target, GetGlobalSpeedScale(), 1.0f);
}

void ovActorBrainoid::StopMove()
{
    CurrentMove()->Stop();
}

bool ovActorBrainoid::IsMoveActive()
{
    return CurrentMove()->IsActive();
}

// The current move is left out of the test, so a move already under way can be given a new target
// through StartMove. Any other active command makes StartMove do nothing, without telling the
// caller.
bool ovActorBrainoid::IsMoveReady()
{
    return !AnyCommandActiveOtherThan(CurrentMove());
}

float ovActorBrainoid::HowCloseAreWeToOurMoveCommandPositionSquared()
{
    return CurrentMove()->HowCloseAreWeToOurMovePositionSquared();
}

void ovActorBrainoid::StartAttack(int)
{
    m_leftGun->GetAimControl()->SetInterest(ovActorWeapon::c_ShootStraight);
    m_rightGun->GetAimControl()->SetInterest(ovActorWeapon::c_ShootStraight);
    m_attack->Start();
}

void ovActorBrainoid::StopAttack(int)
{
    m_attack->Stop();
}

bool ovActorBrainoid::IsAttackActive(int)
{
    return m_attack->IsActive();
}

bool ovActorBrainoid::IsAttackReady(int attack)
{
    // These refusals come first so that no fire request is cached for an attack that could not
    // start anyway.
    if (!ovActorSimple::IsAttackReady(attack) || IsMoveActive())
        return false;
    // Both guns are asked before either answer is read. Folding the calls into the condition below
    // would skip the right gun whenever the left was not ready.
    m_leftGun->CacheFireRequest();
    m_rightGun->CacheFireRequest();
    return m_leftGun->IsReadyToFire() && m_rightGun->IsReadyToFire() && !m_attack->IsActive();
}

void ovActorBrainoid::StartAmbush(bool left)
{
    if (IsAmbushReady(left))
        GetStep(left)->Start(GetGlobalSpeedScale());
}

void ovActorBrainoid::StopAmbush(bool left)
{
    GetStep(left)->Stop();
}

bool ovActorBrainoid::IsAmbushActive(bool left)
{
    return GetStep(left)->IsActive();
}

bool ovActorBrainoid::IsAmbushReady(bool left)
{
    ovAmbushSimple* step = GetStep(left);
    // The test is IsMoving and not IsActive, so a step that is still active but no longer moving
    // counts as ready and can be started again.
    return !AnyCommandActiveOtherThan(step) && !step->IsMoving();
}

// Update only watches this command; no method of this class starts it.
ovDeathBase* ovActorBrainoid::GetDeathCommand()
{
    return m_death;
}
