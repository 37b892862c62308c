/*
 * Assembles an enemy actor from command objects, two guns and the data records that configure
 * them, then routes requests to move, attack, side-step and raise the alarm to the right command.
 * The constructor builds the parts once, while Initialise and Uninitialise prepare and release
 * them for a creature. The alert flag picks between walking and scuttling, and the attack number
 * picks one of three bursts that share the two guns. Callers are expected to ask the matching
 * readiness method before starting an attack, since that call also obtains the guns' fire
 * requests. Hits from the player's weapons may also knock off the hat.
 */
#include "game/actors/kinds/OV_ActorDezuzuz.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackLooping.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_MoveRuvazuva.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/effects/OV_CharacterGib.h"
#include "game/effects/OV_CharacterGibSet.h"
#include "game/enemies/OV_EnemyBodyRecords.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/ML_Scalar.h"

namespace
{

// Burst uses this count for both guns, so the three time tables below must keep this length.
constexpr int c_burstTriggerCount = 6;
const float c_handBurstTimes[c_burstTriggerCount] = {0.01f, 0.13f, 0.27f, 0.4f, 0.53f, 0.67f};
// Offset from the right gun's times so that the two hands alternate: right at 0.0, left at 0.07,
// right at 0.13, left at 0.2.
const float c_bothBurstLeftTimes[c_burstTriggerCount] = {0.07f, 0.2f, 0.33f, 0.46f, 0.6f, 0.73f};
const float c_bothBurstRightTimes[c_burstTriggerCount] = {0.0f, 0.13f, 0.26f, 0.39f, 0.52f, 0.65f};
// The records receive this table and the next three as bare pointers with separate counts of 8, 4,
// 8 and 8. Changing the length of a table means changing its count in the constructor.
const float c_scuttleSteps[] = {0.06f, 0.18f, 0.24f, 0.33f, 0.42f, 0.52f, 0.57f, 0.0f};
const float c_walkSteps[] = {0.26f, 0.45f, 0.92f, 1.1f};
const float c_leftStepTimes[] = {0.26f, 0.29f, 0.35f, 0.4f, 0.44f, 0.49f, 0.56f, 0.58f};
const float c_rightStepTimes[] = {0.27f, 0.29f, 0.34f, 0.39f, 0.44f, 0.51f, 0.56f, 0.61f};
constexpr float c_scuttleSpeed = 6.0f;
constexpr float c_scuttleDistance = 20.0f;
constexpr float c_walkSpeed = 2.0f;
// The side-step slides only between these two times. At speed 9 the window of about 0.233 seconds
// covers roughly 2.1 units.
constexpr float c_stepSlideStart = 0.1666667f;
constexpr float c_stepSlideStop = 0.4f;
constexpr float c_stepSpeed = 9.0f;
constexpr float c_surpriseTurnStop = 0.1f;
constexpr float c_deathSlideStop = 0.1f;
// The hat: one hit in five knocks it off, thrown back and up from the body.
constexpr uint32_t c_hatChance = 5;
constexpr float c_hatForce = 5.0f;
const mlVector3D c_hatThrow(-5.0f, 0.0f, 5.0f);
constexpr uint32_t c_visibleFlag = 0x2;
constexpr int c_playerWeaponBit = 0x8;
// Request values that ask for a particular hand; GetAttackNumber turns them into attack numbers 1
// and 0.
constexpr int c_rightGunRequest = 10;
constexpr int c_leftGunRequest = 9;

// Returns a new record that the caller must delete. The time tables are stored as pointers and
// have to outlive it.
ovAttackLoopingGunStaticData* Burst(ovActorBase* actor, const kswString* animation, ovActorWeapon* first,
                                    const float* firstTimes, ovActorWeapon* second, const float* secondTimes,
                                    ovSoundList::soundIDlist loop, ovSoundList::soundIDlist end)
{
    auto* record = new ovAttackLoopingGunStaticData;
    record->m_actor = actor;
    record->m_animationName = animation;
    // A starting value only; Initialise replaces it with the creature's clip size.
    record->m_shotCount = 1;
    record->m_firstTriggerCount = c_burstTriggerCount;
    record->m_firstReleaseTimes = firstTimes;
    // A one-handed burst passes no second gun, and the zero count goes with its null time table.
    record->m_secondTriggerCount = second != nullptr ? c_burstTriggerCount : 0;
    record->m_secondReleaseTimes = secondTimes;
    record->m_firstWeapon = first;
    record->m_secondWeapon = second;
    record->m_loopSound = loop;
    record->m_endSound = end;
    return record;
}

} // namespace

// The order matters: the body record is complete before the base class receives it, the guns exist
// before the burst records point to them, and each record is filled before its command is built.
// The actor keeps ownership of the records, guns and commands created here and deletes them in its
// destructor.
ovActorDezuzuz::ovActorDezuzuz()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Dezuzuz";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Dezuzuz";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_followNormalisation = false;
    m_bodyRecord->m_nonAlertPoseController = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    m_bodyRecord->m_targetNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_bodyRecord->m_targetOffset = mlVector3D(0.0f, 0.0f, 0.4f);
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject =
        static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(8);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(4);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    PostBaseClassConstructor(m_bodyRecord, true);

    // The two guns differ only in the node they fire from; weapon type and facing limit are the
    // same.
    m_leftGunRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_DezuzuzGunfire,
                                                  &ovCreatureDB::c_nodeName_LFIRE, c_facingLimit};
    m_leftGun = new ovActorWeapon(m_leftGunRecord);
    m_rightGunRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_DezuzuzGunfire,
                                                   &ovCreatureDB::c_nodeName_RFIRE, c_facingLimit};
    m_rightGun = new ovActorWeapon(m_rightGunRecord);
    m_target = new ovActorTarget(2);

    m_leftBurstRecord = Burst(this, &ovCreatureDB::c_animName_LSHOOTLOOP, m_leftGun, c_handBurstTimes,
                              nullptr, nullptr, ovSoundList::Dezuzuz_Attack, ovSoundList::Dezuzuz_AttackEnd);
    m_leftBurst = new ovAttackLoopingGun(m_leftBurstRecord);
    AddCommand(m_leftBurst);
    m_rightBurstRecord = Burst(this, &ovCreatureDB::c_animName_RSHOOTLOOP, m_rightGun, c_handBurstTimes,
                               nullptr, nullptr, ovSoundList::Dezuzuz_Attack, ovSoundList::Dezuzuz_AttackEnd);
    m_rightBurst = new ovAttackLoopingGun(m_rightBurstRecord);
    AddCommand(m_rightBurst);
    // Uses the same two gun objects as the one-handed bursts, not a second pair, so a shot from
    // either hand goes through the same weapon state whichever burst is running.
    m_bothBurstRecord =
        Burst(this, &ovCreatureDB::c_animName_BOTHSHOOTLOOP, m_leftGun, c_bothBurstLeftTimes, m_rightGun,
              c_bothBurstRightTimes, ovSoundList::Dezuzuz_AttackBoth, ovSoundList::Dezuzuz_AttackEndBoth);
    m_bothBurst = new ovAttackLoopingGun(m_bothBurstRecord);
    AddCommand(m_bothBurst);

    m_deathRecord = new ovDeathSimpleAnimStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_animationName = &ovCreatureDB::c_animName_DIE;
    m_deathRecord->m_sound = ovSoundList::Dezuzuz_Die;
    // With a speed of zero the body stays where it dies, whatever the slide window says.
    m_deathRecord->m_slideSpeed = 0.0f;
    m_deathRecord->m_startSlideTime = 0.0f;
    m_deathRecord->m_stopSlideTime = c_deathSlideStop;
    m_deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(5);
    m_deathRecord->m_surfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(8);
    m_deathRecord->m_gibSetType = ovCharacterGibSetType_DezuzuzDeath;
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    m_deathRecord->m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    m_death = new ovDeathSimpleAnim(m_deathRecord);
    AddCommand(m_death);

    // Each body keeps its own pace for life: one draw per move, the scuttle first.
    m_scuttleRecord = new ovMoveMultiDirectionalStaticData;
    m_scuttleRecord->m_actor = this;
    m_scuttleRecord->m_moveControllerName = "SCUTTLE";
    m_scuttleRecord->m_speed = c_scuttleSpeed;
    // Half the turn rate of the walk below, so the actor turns more slowly when it scuttles on
    // alert.
    m_scuttleRecord->m_turnRate = 0.5f * c_mlPi;
    m_scuttleRecord->m_playerDistance = c_scuttleDistance;
    m_scuttleRecord->m_targetDistance = c_scuttleDistance;
    m_scuttleRecord->m_speedFactor = 1.0f + RandomFloat(-0.3f, 0.6f);
    m_scuttleRecord->m_footstepSound = ovSoundList::Dezuzuz_Walk;
    m_scuttleRecord->m_footstepCount = 8;
    m_scuttleRecord->m_footstepTimes = c_scuttleSteps;
    m_scuttle = new ovMoveMultiDirectional(GetActor(), m_scuttleRecord);
    AddCommand(m_scuttle);

    m_walkRecord = new ovMoveBipedStaticData;
    m_walkRecord->m_actor = this;
    m_walkRecord->m_walkControllerName = "PATROL";
    // No turning animation is given for the walk.
    m_walkRecord->m_turnControllerName = nullptr;
    m_walkRecord->m_walkSpeed = c_walkSpeed;
    m_walkRecord->m_turnRate = c_mlPi;
    m_walkRecord->m_animationSpeedFactor = 1.75f + RandomFloat(-0.3f, 0.6f);
    m_walkRecord->m_walkTweenTime = 0.0f;
    m_walkRecord->m_footstepSound = ovSoundList::Dezuzuz_Walk;
    m_walkRecord->m_footstepCount = 4;
    m_walkRecord->m_footstepTimes = c_walkSteps;
    m_walk = new ovMoveBiped(GetActor(), m_walkRecord);
    AddCommand(m_walk);

    // The squat plays the stand-up's animation backwards.
    m_squatRecord = new ovSquatSimpleStaticData;
    m_squatRecord->m_controllerName = &ovCreatureDB::c_animName_AMBUSH;
    // The squat is silent, while standing up from the same animation plays the alert sound.
    m_squatRecord->m_sound = 0;
    m_squat = new ovSquatSimple(GetActor(), m_squatRecord);
    AddCommand(m_squat);
    m_standupRecord = new ovStandupSimpleStaticData;
    m_standupRecord->m_controllerName = &ovCreatureDB::c_animName_AMBUSH;
    m_standupRecord->m_sound = ovSoundList::Dezuzuz_Alert;
    m_standup = new ovStandupSimple(GetActor(), m_standupRecord);
    AddCommand(m_standup);

    m_leftStepRecord = ovEnemyRecords::SideSlide(&ovCreatureDB::c_animName_LSIDESTEP, c_stepSlideStart,
                                                 c_stepSlideStop, c_stepSpeed, ovSoundList::None,
                                                 ovSoundList::Dezuzuz_Walk, 8, c_leftStepTimes);
    m_leftStep = new ovAmbushSimple(GetActor(), m_leftStepRecord);
    AddCommand(m_leftStep);
    // Same slide as the left step with the speed negated, which sends the body the other way.
    m_rightStepRecord = ovEnemyRecords::SideSlide(&ovCreatureDB::c_animName_RSIDESTEP, c_stepSlideStart,
                                                  c_stepSlideStop, -c_stepSpeed, ovSoundList::None,
                                                  ovSoundList::Dezuzuz_Walk, 8, c_rightStepTimes);
    m_rightStep = new ovAmbushSimple(GetActor(), m_rightStepRecord);
    AddCommand(m_rightStep);

    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    m_alertRecord =
        ovEnemyRecords::Alert(this, &ovCreatureDB::c_animName_SURPRISE, 0, 0.0f, c_surpriseTurnStop);
    m_alertCommand = new ovAlertSimple(m_alertRecord);
    AddCommand(m_alertCommand);

    bkAnimationActor* model = GetActor();
    model->SetScale(c_scale);
    // The eye animation and the hat node are looked up once and kept. Either may be null, and
    // later code has to allow for that; neither is deleted by this class.
    m_eyes = model->GetController(kswString("EYESOUT"));
    m_hat = model->FindNode("HatCXN");

    // The base class is told which of the commands fill these roles, so they must already exist
    // here.
    SetSquatCommand(m_squat);
    SetStandupCommand(m_standup);
    SetOrientCommand(m_turn);
    SetAlertCommand(m_alertCommand);
    SetTarget(m_target);
    SetUpdateRules(DeathStep_SetDeadOnly, Stationary_NoCommandMoving);
}

// The base class is told first, while the commands still exist. After that each command is deleted
// before the record it was built from, and the guns go after the bursts whose records point to
// them.
ovActorDezuzuz::~ovActorDezuzuz()
{
    PreBaseClassDestructor();
    delete m_target;
    delete m_leftBurst;
    delete m_leftBurstRecord;
    delete m_rightBurst;
    delete m_rightBurstRecord;
    delete m_bothBurst;
    delete m_bothBurstRecord;
    delete m_death;
    delete m_deathRecord;
    delete m_scuttle;
    delete m_scuttleRecord;
    delete m_walk;
    delete m_walkRecord;
    delete m_squat;
    delete m_squatRecord;
    delete m_standup;
    delete m_standupRecord;
    delete m_leftStep;
    delete m_leftStepRecord;
    delete m_rightStep;
    delete m_rightStepRecord;
    delete m_turn;
    delete m_turnRecord;
    delete m_alertCommand;
    delete m_alertRecord;
    delete m_rightGun;
    delete m_rightGunRecord;
    delete m_leftGun;
    delete m_leftGunRecord;
    delete m_bodyRecord;
}

// Prepares the actor for a creature and undoes what an earlier use may have left behind, such as a
// lost hat. The base class goes first, and the guns are initialised with the same creature.
void ovActorDezuzuz::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    for (ovAttackLoopingGunStaticData* record : {m_leftBurstRecord, m_rightBurstRecord, m_bothBurstRecord})
        record->m_shotCount =
            ovCreatureDataManager::GetInteger(creature, ovInitialCreatureData::DataElementClipSize, 1);
    m_rightGun->Initialise(creature);
    m_leftGun->Initialise(creature);
    const ovInitialCreatureData* data = creature != nullptr ? creature->GetCreatureData() : nullptr;
    // A missing creature or missing data counts as option 0.
    const int option =
        data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementActionOption, 0) : 0;
    if (option == c_squattedActionOption)
    {
        // Puts the actor straight into the squat. The patrol pose is then stopped so that it does
        // not go on playing over the squat.
        m_squat->SnapToSquat();
        if (m_bodyRecord->m_nonAlertPoseController != nullptr)
            if (bkAnimationController* pose =
                    GetActor()->GetController(*m_bodyRecord->m_nonAlertPoseController))
                pose->SetPlaying(false);
    }
    // A model without a hat has none to lose.
    m_hatOff = m_hat == nullptr;
    // Reverses KnockHatOff: the eye animation is stopped and the hat is shown again.
    if (m_eyes != nullptr)
        m_eyes->SetPlaying(false);
    if (m_hat != nullptr)
        m_hat->SetAttribute(c_visibleFlag, true);
}

void ovActorDezuzuz::Uninitialise()
{
    ovActorSimple::Uninitialise();
    m_rightGun->Uninitialise();
    m_leftGun->Uninitialise();
}

// Does nothing unless the base class reports that an alert can start. Setting the alert flag also
// makes CurrentMove switch from the walk to the scuttle.
void ovActorDezuzuz::StartAlert()
{
    if (!IsAlertReady())
        return;
    m_alertCommand->Start();
    SetAlert(true, false);
}

// The move methods below go through this choice, so starting, stopping and asking refer to the
// same command as long as the alert flag does not change. The casts give the two different pointer
// types a common one for the conditional.
ovMoveBase* ovActorDezuzuz::CurrentMove()
{
    return IsAlert() ? static_cast<ovMoveBase*>(m_scuttle) : static_cast<ovMoveBase*>(m_walk);
}

// A request made while another command is active is dropped, not queued. The current move does not
// block itself, so calling this again during a move gives it a new target.
void ovActorDezuzuz::StartMove(const mlVector3D& target)
{
    if (IsMoveReady())
        CurrentMove()->Start(target, GetGlobalSpeedScale(), 1.0f);
}

void ovActorDezuzuz::StopMove()
{
    CurrentMove()->Stop();
}

bool ovActorDezuzuz::IsMoveActive()
{
    return CurrentMove()->IsActive();
}

bool ovActorDezuzuz::IsMoveReady()
{
    return !AnyCommandActiveOtherThan(CurrentMove());
}

float ovActorDezuzuz::HowCloseAreWeToOurMoveCommandPositionSquared()
{
    return CurrentMove()->HowCloseAreWeToOurMovePositionSquared();
}

// 0 is the left hand, 1 the right, and any other number means both. GetBurstRecord must keep the
// same mapping, or a burst and its record would no longer match.
ovAttackLoopingGun* ovActorDezuzuz::GetBurst(int attack) const
{
    return attack == 0 ? m_leftBurst : attack == 1 ? m_rightBurst : m_bothBurst;
}

const ovAttackLoopingGunStaticData* ovActorDezuzuz::GetBurstRecord(int attack) const
{
    return attack == 0 ? m_leftBurstRecord : attack == 1 ? m_rightBurstRecord : m_bothBurstRecord;
}

// Makes no readiness check of its own. IsAttackReady should have returned true for the same attack
// number first, because it asks the guns for the requests this burst fires.
void ovActorDezuzuz::StartAttack(int attack)
{
    m_target->CopyTargetInto(0, m_leftGun->GetAimControl());
    m_target->CopyTargetInto(0, m_rightGun->GetAimControl());
    // The burst aims where target 0 stands now, both guns at the one point.
    const mlVector3D point = *m_leftGun->GetAimControl()->GetInterestPositionAbsolute();
    // The point is held as a copy because it was read through a pointer obtained from the left
    // gun's aim control, which this call changes before the right gun is given the same point.
    m_leftGun->GetAimControl()->SetInterest(point);
    m_rightGun->GetAimControl()->SetInterest(point);
    GetBurst(attack)->Start();
}

ovActorInterestPointInfo2Wrapper* ovActorDezuzuz::GetTargetControl(int attack)
{
    // Two controls; a larger number aims through control 0, as the both-guns burst does.
    return m_target->GetTargetControl(attack);
}

// Request 9 gives 0 and request 10 gives 1. Any other value draws one of 0, 1 and 2, so the
// both-guns burst comes up only by chance.
int ovActorDezuzuz::GetAttackNumber(int request)
{
    if (request == c_rightGunRequest)
        return 1;
    if (request == c_leftGunRequest)
        return 0;
    return static_cast<int>(RandomBelow(3));
}

void ovActorDezuzuz::StopAttack(int attack)
{
    GetBurst(attack)->Stop();
}

bool ovActorDezuzuz::IsAttackActive(int attack)
{
    return GetBurst(attack)->IsActive();
}

// More than a query: it asks the guns involved to cache a fire request. The actor must also be
// standing still, and that is tested first so that no request is made while it moves.
bool ovActorDezuzuz::IsAttackReady(int attack)
{
    if (!ovActorSimple::IsAttackReady(attack) || IsMoveActive())
        return false;
    // Asking is what obtains the requests the burst will fire.
    bool ready = true;
    // Attack 0 skips the right gun and attack 1 skips the left; attack 2 passes both tests and
    // needs both guns ready.
    if (attack != 1)
    {
        m_leftGun->CacheFireRequest();
        ready = m_leftGun->IsReadyToFire();
    }
    if (attack != 0)
    {
        // Asked for even when the left gun is not ready, so both requests are under way and a
        // later call can find both guns ready.
        m_rightGun->CacheFireRequest();
        ready = ready && m_rightGun->IsReadyToFire();
    }
    return ready && !IsAttackActive(attack);
}

// The request is ignored when the side-step is not ready. Movement speed follows the global speed
// scale, as it does for the walk and scuttle.
void ovActorDezuzuz::StartAmbush(bool left)
{
    if (IsAmbushReady(left))
        GetStep(left)->Start(GetGlobalSpeedScale());
}

void ovActorDezuzuz::StopAmbush(bool left)
{
    GetStep(left)->Stop();
}

bool ovActorDezuzuz::IsAmbushActive(bool left)
{
    return GetStep(left)->IsActive();
}

bool ovActorDezuzuz::IsAmbushReady(bool left)
{
    ovAmbushSimple* step = GetStep(left);
    // The step is left out of the first test, so its own movement is checked separately; otherwise
    // a side-step could be restarted halfway through.
    return !AnyCommandActiveOtherThan(step) && !step->IsMoving();
}

// Needs a model with a hat, since the hat node is used without a check. Initialise guarantees this
// by marking a hatless model as having lost its hat, which keeps the caller from getting here.
void ovActorDezuzuz::KnockHatOff()
{
    m_hatOff = true;
    if (m_eyes != nullptr)
    {
        // Plays once and holds the last frame, so the eyes stay in their end pose until Initialise
        // stops the animation.
        m_eyes->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        m_eyes->SetPlaying(true);
    }
    // The hat node is only hidden, not removed, so Initialise can show it again. The gibs thrown
    // below take its place on screen.
    m_hat->SetAttribute(c_visibleFlag, false);
    // The throw is given in the body's own axes and turned into the world's: for a body yawed by
    // half a turn, (-5, 0, 5) becomes (5, 0, 5), which is still backwards and up.
    ovCharacterGibSet::Occur(ovCharacterGibSetType_Dezuzuz, ovCharacterGibOccurance_Burst, GetActor(),
                             GetPosition(), c_hatForce, GetOrientation().TransformVector(c_hatThrow),
                             mlVector3DZero);
}

void ovActorDezuzuz::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    if ((data->m_otherType & c_playerWeaponBit) != 0)
    {
        // Once the hat is off no random number is drawn, so later hits do not use up values here.
        if (!m_hatOff && RandomBelow(c_hatChance) == 0)
            KnockHatOff();
        // The hit counts in full whether or not the hat came off; the hat does not absorb it.
        ProcessWeaponHit(data);
    }
    // Passed on for collisions of every kind, including the weapon hits already handled above.
    ovActorSimple::DoHandleObjectCollision(data);
}

ovDeathBase* ovActorDezuzuz::GetDeathCommand()
{
    return m_death;
}
