/*
 * Builds an enemy body that attacks with grenades, dodges sideways and can drop its grenade when
 * hit. An attack runs in stages: GetAttackNumber picks one from the player's distance and the line
 * between them, StartAttack sets the aim and plays the reload, and UpdateCustomAttack, run from
 * Update, begins the throw or the bowl when the reload has ended. m_throwPending and
 * m_pendingAttack carry the attack across that gap, while m_grenadeInHand follows the animations
 * to show or hide the grenade node. Alertness picks between the run and the patrol walk, and an
 * ambush is spread over two calls of StartAmbush.
 */
#include "game/actors/kinds/OV_ActorZevodivivu.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_DeathDelayedGoop.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemies/OV_AmbushRoll.h"
#include "game/enemies/OV_EnemyBodyRecords.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "physics/PL_CollisionManager.h"

namespace
{

// The grenade node's second attribute: drawn.
constexpr uint32_t c_grenadeShownFlag = 0x2;
// With this action option in its creature data the body starts squatted.
constexpr int c_activationSquatStart = 14;
// Options 16 and 17 lead to the attacks that use the grenade's own aim control instead of aiming
// at the player.
constexpr int c_shootStraightOption = 16;
constexpr int c_shootGridWiseOption = 17;
// The line to the player runs this far above both feet; only dynamic background blocks the ray.
constexpr float c_lineRaise = 0.15f;
constexpr int c_lineEntityTypes = 0x800;
constexpr float c_throwPrediction = 8.0f;
constexpr float c_bowlPrediction = 10.0f;
// Used while the attack is still being chosen, when throw or bowl is not yet settled. It lies
// between their 8 and 10, and StartAttack then sets the one that applies.
constexpr float c_choicePrediction = 9.0f;
constexpr float c_throwTurnRate = 120.0f;

const float c_zevodivivuRunSteps[] = {0.0f, 0.4f};
const float c_zevodivivuWalkSteps[] = {0.34f, 0.9f};
const float c_zevodivivuLeapSounds[] = {0.38f, 0.59f};

// The two side leaps share their timing and differ in the animation and in the sign of the speed:
// 7.5 for the left, -7.5 for the right. The trigger times are stored as a pointer, so their array
// has to outlive the record, and the count of 2 has to match its length.
ovAmbushSimpleStaticData* ZevodivivuSideLeap(const kswString* animation, float speed)
{
    auto* record = new ovAmbushSimpleStaticData;
    record->m_controllerName = animation;
    record->m_startTranslationTime = 0.22f;
    record->m_stopTranslationTime = 0.43f;
    record->m_sidewaysSpeed = speed;
    record->m_startSound = 0;
    record->m_triggerSound = ovSoundList::Alien_Shoe_Step;
    record->m_triggerCount = 2;
    record->m_triggerTimes = c_zevodivivuLeapSounds;
    return record;
}

// The left and right rolls mirror each other in the y of the direction, 2 and -2, with the same x
// of 1. The caller owns the record returned.
ovAmbushRollStaticData* ZevodivivuRoll(const kswString* animation, const mlVector3D& direction)
{
    auto* record = new ovAmbushRollStaticData;
    record->m_rollAnimName = animation;
    record->m_turnAnimName = &ovCreatureDB::c_animName_TURN90LR;
    record->m_moveStartTime = 0.25f;
    record->m_moveStopTime = 0.6f;
    record->m_rollDirection = direction;
    record->m_rollSpeed = 8.5f;
    return record;
}

ovAttackSimpleGunStaticData* ZevodivivuGrenadeAttack(ovActorBase* actor, const kswString* animation,
                                                     float releaseTime, ovActorWeapon* grenade,
                                                     ovSoundList::soundIDlist sound)
{
    // Filled by position, so the order has to match the fields of the struct: the release time is
    // the fourth value and the grenade the fifth.
    return new ovAttackSimpleGunStaticData{actor, animation, 1, releaseTime, grenade, 0.0f, 1.0f, sound, 0.0f, 1.0f};
}

// Serves the run and the patrol walk, which share the turn animation and the step sound. The step
// count is fixed at 2, so an array passed in needs at least two entries, and it has to outlive the
// record because just its pointer is kept.
ovMoveBipedStaticData* ZevodivivuMove(ovActorBase* actor, const char* animation, float speed, float turnRate,
                                      float factor, const float* steps)
{
    auto* record = new ovMoveBipedStaticData;
    record->m_actor = actor;
    record->m_walkControllerName = animation;
    record->m_turnControllerName = ovCreatureDB::c_animName_TURN90LR.c_str();
    record->m_walkSpeed = speed;
    record->m_turnRate = turnRate;
    record->m_animationSpeedFactor = factor;
    record->m_walkTweenTime = 0.0f;
    record->m_footstepSound = ovSoundList::Alien_Shoe_Step;
    record->m_footstepCount = 2;
    record->m_footstepTimes = steps;
    return record;
}

} // namespace

ovActorZevodivivu::ovActorZevodivivu()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Zevodivivu";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Zevodivivu";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_followNormalisation = false;
    m_bodyRecord->m_nonAlertPoseController = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    m_bodyRecord->m_targetNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_bodyRecord->m_targetOffset = mlVector3D(0.3f, 0.0f, 0.2f);
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(4);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(10);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    PostBaseClassConstructor(m_bodyRecord, true);

    m_grenadeRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_ZevodivivuGrenade,
                                                  &ovCreatureDB::c_nodeName_Grenade_geo, -1.0f};
    // Made before the attack records, since the throw, the bowl and the drop are all given this
    // one weapon.
    m_grenade = new ovActorWeapon(m_grenadeRecord);
    // One target point, addressed as index 0 throughout.
    m_target = new ovActorTarget(1);

    m_throwRecord = ZevodivivuGrenadeAttack(this, &ovCreatureDB::c_animName_THROW, 0.43f, m_grenade,
                                            ovSoundList::Zevodivivu_Throw);
    m_bowlRecord = ZevodivivuGrenadeAttack(this, &ovCreatureDB::c_animName_BOWL, 0.35f, m_grenade,
                                           ovSoundList::Zevodivivu_Bowl);
    // The drop plays the hit animation and releases the grenade at c_grenadeDropTime.
    // UpdateCustomAttack hides the grenade in the hand at that same time of the same animation, so
    // both have to keep using one constant.
    m_dropRecord = ZevodivivuGrenadeAttack(this, &ovCreatureDB::c_animName_HIT, c_grenadeDropTime, m_grenade,
                                           ovSoundList::None);

    m_hitRecord = new ovHitReactSimpleAnimStaticData;
    m_hitRecord->m_actor = this;
    m_hitRecord->m_animationName = &ovCreatureDB::c_animName_HIT;
    m_hitRecord->m_sound = ovSoundList::Zevodivivu_Hurt;
    m_hitRecord->m_playbackSpeed = 1.0f;

    m_deathRecord = new ovDeathDelayedGoopStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_animationName = &ovCreatureDB::c_animName_DIE;
    m_deathRecord->m_firstSound = ovSoundList::Zevodivivu_Die;
    m_deathRecord->m_secondSound = ovSoundList::Zevodivivu_Fall;
    m_deathRecord->m_secondSoundDelay = 0.33f;
    m_deathRecord->m_alwaysPlayFirstSound = false;
    m_deathRecord->m_slideSpeed = 5.0f;
    m_deathRecord->m_startSlideTime = 0.0f;
    m_deathRecord->m_stopSlideTime = 0.35f;
    m_deathRecord->m_startTurnTime = 0.0f;
    m_deathRecord->m_stopTurnTime = 0.2f;
    m_deathRecord->m_spare = 5.0f;
    m_deathRecord->m_immediateBurstChance = 33.0f;
    m_deathRecord->m_shakeBeforeBurst = true;
    m_deathRecord->m_shakeAmplitude = 0.08f;
    m_deathRecord->m_shakeDamping = 0.05f;
    m_deathRecord->m_shakePeriod = 0.083333336f;
    // Holds four shake periods, 0.3333 / 0.0833 = 4, as the period change below is zero.
    m_deathRecord->m_shakeDuration = 0.33333334f;
    m_deathRecord->m_shakePeriodChange = 0.0f;
    m_deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(0);
    m_deathRecord->m_surfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(4);
    m_deathRecord->m_gibSetType = static_cast<ovCharacterGibSetType>(9);
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    m_deathRecord->m_color = spColor(0.43f, 0.38f, 0.19f, 1.0f);

    // Each body runs at its own pace, drawn once.
    m_runRecord = ZevodivivuMove(this, "RUN", 5.0f, 2.0943952f, RandomFloat(1.0f, 1.6f), c_zevodivivuRunSteps);
    m_patrolWalkRecord = ZevodivivuMove(this, "PATROLWALK", 2.5f, 3.1415927f, 1.25f, c_zevodivivuWalkSteps);

    m_idleRecord = new ovIdleAnimsStaticData;
    m_idleRecord->m_actor = this;
    m_idleRecord->m_alertCount = 1;
    // One alert idle and no relaxed ones; the length of this array has to match m_alertCount.
    m_idleRecord->m_alertIdles = new ovIdleAnimStaticData[1];
    m_idleRecord->m_alertIdles[0].m_flag = true;
    m_idleRecord->m_alertIdles[0].m_controllerName = &ovCreatureDB::c_animName_BATTLEWAIT;
    m_idleRecord->m_alertIdles[0].m_sound = 0;
    m_idleRecord->m_relaxedCount = 0;
    m_idleRecord->m_relaxedIdles = nullptr;
    m_idleRecord->m_heldPoseName = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    m_idleRecord->m_transitionName = &ovCreatureDB::c_animName_BATTLETOPATROL;
    m_idleRecord->m_minTimeToNextIdle = ovIdleAnimsStaticData::c_defaultMinTimeToNextIdle;
    m_idleRecord->m_maxTimeToNextIdle = ovIdleAnimsStaticData::c_defaultMaxTimeToNextIdle;
    m_idleRecord->m_speedFactor = 1.0f;

    m_squatRecord = new ovSquatSimpleStaticData;
    m_squatRecord->m_controllerName = &ovCreatureDB::c_animName_POPUP;
    m_squatRecord->m_sound = 0;
    m_standupRecord = new ovStandupSimpleStaticData;
    // The squat and the stand-up name the same POPUP animation, so a change to that animation
    // shows in both.
    m_standupRecord->m_controllerName = &ovCreatureDB::c_animName_POPUP;
    m_standupRecord->m_sound = ovSoundList::Zevodivivu_Alert;

    m_leftLeapRecord = ZevodivivuSideLeap(&ovCreatureDB::c_animName_LSIDELEAP, 7.5f);
    m_rightLeapRecord = ZevodivivuSideLeap(&ovCreatureDB::c_animName_RSIDELEAP, -7.5f);
    m_leftRollRecord = ZevodivivuRoll(&ovCreatureDB::c_animName_TUMBLEL, mlVector3D(1.0f, 2.0f, 0.0f));
    m_rightRollRecord = ZevodivivuRoll(&ovCreatureDB::c_animName_TUMBLER, mlVector3D(1.0f, -2.0f, 0.0f));

    m_turnRecord = new ovOrientNoAnimStaticData{this, 376.99112f, ovSoundList::None};

    m_alertRecord = ovEnemyRecords::Alert(this, &ovCreatureDB::c_animName_SURPRISE,
                                          ovSoundList::Zevodivivu_Alert, 0.0f, 0.1f);

    m_throw = new ovAttackSimpleGun(m_throwRecord);
    AddCommand(m_throw);
    m_bowl = new ovAttackSimpleGun(m_bowlRecord);
    AddCommand(m_bowl);
    m_drop = new ovAttackSimpleGun(m_dropRecord);
    AddCommand(m_drop);
    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);
    m_death = new ovDeathDelayedGoop(m_deathRecord);
    AddCommand(m_death);
    // Both moves are listed at first; SetAlert later takes out the one that does not fit the
    // alertness.
    m_run = new ovMoveBiped(GetActor(), m_runRecord);
    AddCommand(m_run);
    m_patrolWalk = new ovMoveBiped(GetActor(), m_patrolWalkRecord);
    AddCommand(m_patrolWalk);
    m_idle = new ovIdleAnims(m_idleRecord);
    AddCommand(m_idle);
    m_squat = new ovSquatSimple(GetActor(), m_squatRecord);
    AddCommand(m_squat);
    m_standup = new ovStandupSimple(GetActor(), m_standupRecord);
    AddCommand(m_standup);
    m_leftLeap = new ovAmbushSimple(GetActor(), m_leftLeapRecord);
    AddCommand(m_leftLeap);
    m_rightLeap = new ovAmbushSimple(GetActor(), m_rightLeapRecord);
    AddCommand(m_rightLeap);
    m_leftRoll = new ovAmbushRoll(GetActor(), m_leftRollRecord);
    AddCommand(m_leftRoll);
    m_rightRoll = new ovAmbushRoll(GetActor(), m_rightRollRecord);
    AddCommand(m_rightRoll);
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    m_alert = new ovAlertSimple(m_alertRecord);
    AddCommand(m_alert);

    m_grenadeInHand = false;
    m_throwPending = false;
    m_ambushSecondLeg = false;
    // StartAmbush fills this in before it raises m_ambushSecondLeg and reads it only while that
    // flag is up, so the null is never used.
    m_secondAmbush = nullptr;
    // These three controllers and the grenade node are looked up once and kept. The lookups may
    // find nothing, so each use is guarded against null.
    m_reload = GetActor()->GetController(ovCreatureDB::c_animName_RELOAD);
    m_hitAnimation = GetActor()->GetController(ovCreatureDB::c_animName_HIT);
    m_tail = GetActor()->GetController(kswString("TAIL"));
    m_grenadeNode = GetActor()->FindNode(ovCreatureDB::c_nodeName_Grenade_geo.c_str());

    // The groups that follow the usual rules.
    SetIdleCommand(m_idle);
    SetSquatCommand(m_squat);
    SetStandupCommand(m_standup);
    SetOrientCommand(m_turn);
    SetAlertCommand(m_alert);
    SetTarget(m_target);
}

ovActorZevodivivu::~ovActorZevodivivu()
{
    // After this call the deletes run in the reverse of the building order: each command before
    // its record, the grenade after the three attacks that were given it, and the body record
    // last.
    PreBaseClassDestructor();
    delete m_alert;
    delete m_alertRecord;
    delete m_turn;
    delete m_turnRecord;
    delete m_rightRoll;
    delete m_rightRollRecord;
    delete m_leftRoll;
    delete m_leftRollRecord;
    delete m_rightLeap;
    delete m_rightLeapRecord;
    delete m_leftLeap;
    delete m_leftLeapRecord;
    delete m_standup;
    delete m_standupRecord;
    delete m_squat;
    delete m_squatRecord;
    // The idle command deletes its record.
    delete m_idle;
    delete m_patrolWalk;
    delete m_patrolWalkRecord;
    delete m_run;
    delete m_runRecord;
    delete m_death;
    delete m_deathRecord;
    delete m_hit;
    delete m_hitRecord;
    delete m_drop;
    delete m_dropRecord;
    delete m_bowl;
    delete m_bowlRecord;
    delete m_throw;
    delete m_throwRecord;
    delete m_target;
    delete m_grenade;
    delete m_grenadeRecord;
    delete m_bodyRecord;
}

void ovActorZevodivivu::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                   ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    m_grenade->Initialise(creature);
    // Clears what an earlier spell of play may have left, so that no throw starts by itself and
    // the next ambush begins with a first leg.
    m_grenadeInHand = false;
    m_throwPending = false;
    m_ambushSecondLeg = false;
    if (m_tail != nullptr)
    {
        // The tail is driven from here and not by a command: it loops from its beginning at full
        // weight, at the global speed scale read at this moment.
        m_tail->SetPlaybackType(bkAnimationPlaybackType::loop);
        m_tail->SetPlayReverse(false);
        m_tail->SetTime(0.0f);
        m_tail->SetWeight(1.0f);
        m_tail->SetPlaybackSpeed(GetGlobalSpeedScale());
        m_tail->SetPlaying(true);
    }
    // The creature must not be null here. Its data may be, and an option that is not set reads as
    // 0; in both cases the body starts standing.
    const ovInitialCreatureData* data = creature->GetCreatureData();
    if (data != nullptr && data->GetInteger(ovInitialCreatureData::DataElementActionOption, 0) == c_activationSquatStart)
    {
        m_squat->SnapToSquat();
        // The non-alert pose is stopped so that it does not play alongside the squat.
        if (bkAnimationController* neutral = GetActor()->GetController(*m_bodyRecord->m_nonAlertPoseController))
            neutral->SetPlaying(false);
    }
    // The aim point starts from this body, offset by mlVectorZ. What it points at, the player, is
    // set when an attack is chosen or started.
    m_aimPoint.SetOriginNode(GetActor());
    m_aimPoint.SetOffsetFromOrigin(mlVectorZ);
}

void ovActorZevodivivu::Uninitialise()
{
    ovActorSimple::Uninitialise();
    m_grenade->Uninitialise();
}

void ovActorZevodivivu::Update(float elapsed)
{
    // With the health spent and no death command running, the body is marked dead and leaves play.
    // The return keeps the commands and the grenade from being updated after that.
    if (!(GetHealth() > 0.0f) && !m_death->IsActive())
    {
        SetDead(true);
        Uninitialise();
        return;
    }
    UpdateAllCommands(elapsed);
    // Asked again because the commands have just run and may have changed the answer. A dying body
    // must not start a pending throw.
    if (GetHealth() > 0.0f && !m_death->IsActive())
        UpdateCustomAttack(elapsed);
    CollisionNodeSetStationary(!AnyCommandMoving());
}

bool ovActorZevodivivu::IsReloading() const
{
    // Without a reload animation the answer is always false, so a pending throw starts at the next
    // update.
    return m_reload != nullptr && m_reload->IsPlaying();
}

void ovActorZevodivivu::StopReloadAnimation()
{
    if (m_reload != nullptr)
        m_reload->SetPlaying(false);
}

// Starts the pending throw first and then works out whether the grenade shows. The order matters:
// the reload has ended by then, and if no throw or bowl were active yet, the later test would
// clear m_grenadeInHand, and the throw would play with an empty hand because the flag is raised
// only during a reload or a drop.
void ovActorZevodivivu::UpdateCustomAttack(float elapsed)
{
    if (m_throwPending && !IsReloading())
    {
        m_aimPoint.Update();
        // This point only turns the body; the grenade's own aim was filled in by StartAttack.
        mlVector3D target = *m_aimPoint.GetInterestPositionAbsolute();
        const bool ownAim = m_pendingAttack == Attack_ThrowAtOwnAim || m_pendingAttack == Attack_BowlAtOwnAim;
        if (ownAim)
            target = *m_grenade->GetAimControl()->GetInterestPositionAbsolute();
        // The version aimed at the player and the own-aim version share one command and differ in
        // the aim alone.
        if (m_pendingAttack == Attack_Throw || m_pendingAttack == Attack_ThrowAtOwnAim)
            m_throw->Start();
        else
            m_bowl->Start();
        m_throwPending = false;
        // The body gets one such turn per attack, as the cleared m_throwPending keeps this block
        // from being entered again.
        ovScriptRoutines::TurnTowardsWorldPosition2D(*GetActor(), elapsed, c_throwTurnRate, target, 0);
    }
    const bool reloading = IsReloading();
    // The hand stays empty for the first part of the reload, up to c_grenadeShowTime.
    if (reloading && m_reload->GetTime() > c_grenadeShowTime)
        m_grenadeInHand = true;
    if (!m_throw->IsActive() && !m_bowl->IsActive() && !reloading)
        m_grenadeInHand = false;
    // Comes last so that it overrides the test above, which would hide the grenade at once: a drop
    // runs without a throw, a bowl or a reload.
    if (m_drop->IsActive())
        m_grenadeInHand = m_hitAnimation != nullptr && m_hitAnimation->GetTime() < c_grenadeDropTime;
    if (m_grenadeNode != nullptr)
        m_grenadeNode->SetAttribute(c_grenadeShownFlag, m_grenadeInHand);
}

// Alert and moves.

void ovActorZevodivivu::SetAlert(bool alert, bool flag)
{
    ovActorSimple::SetAlert(alert, flag);
    // The base class has been told of the alertness first. The list then gains the move that
    // CurrentMove returns for it and loses the other.
    RemoveCommand(alert ? m_patrolWalk : m_run);
    AddCommand(alert ? m_run : m_patrolWalk);
}

void ovActorZevodivivu::StartAlert()
{
    if (!IsAlertReady())
        return;
    m_alert->Start();
    // Becoming alert also exchanges the patrol walk for the run.
    SetAlert(true, false);
}

// The choice is made afresh at each call and stored nowhere, so the move methods below follow the
// alertness of the moment.
ovMoveBiped* ovActorZevodivivu::CurrentMove()
{
    return IsAlert() ? m_run : m_patrolWalk;
}

void ovActorZevodivivu::StartMove(const mlVector3D& target)
{
    if (IsMoveReady())
        CurrentMove()->Start(target, GetGlobalSpeedScale(), 1.0f);
}

void ovActorZevodivivu::StopMove()
{
    CurrentMove()->Stop();
}

bool ovActorZevodivivu::IsMoveActive()
{
    return CurrentMove()->IsActive();
}

bool ovActorZevodivivu::IsMoveReady()
{
    // The current move is left out of the test, so StartMove can give a move that is already
    // running a new target.
    return !AnyCommandActiveOtherThan(CurrentMove());
}

float ovActorZevodivivu::HowCloseAreWeToOurMoveCommandPositionSquared()
{
    return CurrentMove()->HowCloseAreWeToOurMovePositionSquared();
}

// Attacks.

int ovActorZevodivivu::GetAttackNumber(int actionOption)
{
    // Nothing to aim at: no attack.
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return Attack_None;
    const mlVector3D playerAt = player->GetPosition();
    const mlVector3D own = GetPosition();
    const float distance = mlDistanceBetween(playerAt, own);
    const mlVector3D from = own + mlVector3D(0.0f, 0.0f, c_lineRaise);
    const mlVector3D to = playerAt + mlVector3D(0.0f, 0.0f, c_lineRaise);
    plCollisionEntity* hit = nullptr;
    mlVector3D hitPoint;
    plCollisionManager::TestRay(hit, hitPoint, from, to, c_lineEntityTypes, nullptr);
    // Either test is enough: the ray meeting dynamic background, or the script routine finding no
    // line of sight.
    const bool blocked = hit != nullptr || !ovScriptRoutines::LineOfSight(from, to, 0.0f);
    const bool ownAim = actionOption == c_shootStraightOption || actionOption == c_shootGridWiseOption;
    const int throwAttack = ownAim ? Attack_ThrowAtOwnAim : Attack_Throw;
    const int bowlAttack = ownAim ? Attack_BowlAtOwnAim : Attack_Bowl;
    if (!ownAim)
    {
        // Choosing an attack also puts the aim point on the player, so this method is more than a
        // query.
        m_aimPoint.SetInterest(player);
        m_aimPoint.SetPredictionVelocity(c_choicePrediction);
        m_aimPoint.Update();
    }
    // The ranges are tested from the nearest outwards, each with a strict comparison. On a clear
    // line the answer goes from a bowl, through a random pick, to a throw and then to none. On a
    // blocked line it is a throw at any distance under c_attackRange, even where a clear line
    // would give a bowl.
    if (blocked && distance < c_attackRange)
        return throwAttack;
    if (distance < c_bowlRange)
        return bowlAttack;
    // The draw of 0 or 1 is added to the number of the throw, so each bowl's number has to be one
    // above that of its throw.
    if (distance < c_randomRange)
        return throwAttack + static_cast<int>(RandomBelow(2));
    if (distance < c_attackRange)
        return throwAttack;
    return Attack_None;
}

void ovActorZevodivivu::StartAttack(int attack)
{
    m_target->CopyTargetInto(0, m_grenade->GetAimControl());
    m_pendingAttack = attack;
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    const bool ownAim = attack == Attack_ThrowAtOwnAim || attack == Attack_BowlAtOwnAim;
    // Without a player to aim at, a throw at the player is no attack.
    if (attack == Attack_None || (!ownAim && player == nullptr))
    {
        // No attack is handled as the idle: it starts here, IsAttackActive reports Attack_None
        // while the idle runs, and StopAttack stops it.
        m_pendingAttack = Attack_None;
        m_idle->Start(ActorIdle_MatchAlertness);
        return;
    }
    if (!ownAim)
    {
        m_aimPoint.SetInterest(player);
        // Own-aim attacks skip this block, so whatever is not Attack_Throw here is taken as a
        // bowl.
        m_aimPoint.SetPredictionVelocity(attack == Attack_Throw ? c_throwPrediction : c_bowlPrediction);
        // Prediction is switched off on a single sub-level and on everywhere else, so it is set
        // again for each attack.
        m_aimPoint.EnablePrediction(ovMetaGameTransientData::GetSubLevel() != c_noPredictionSubLevel);
    }
    m_target->CopyTargetInto(0, m_grenade->GetAimControl());
    if (m_reload != nullptr)
    {
        // The reload plays once, forwards and from its beginning. Its end is what lets
        // UpdateCustomAttack begin the throw.
        m_reload->SetPlaybackType(bkAnimationPlaybackType::once);
        m_reload->SetPlayReverse(false);
        m_reload->SetTime(0.0f);
        m_reload->SetPlaying(true);
    }
    // No attack command runs yet, but from here on IsAttackActive reports the pending number, so
    // the reload already counts as part of the attack.
    m_throwPending = true;
}

ovActorInterestPointInfo2Wrapper* ovActorZevodivivu::GetTargetControl(int)
{
    // The index passed in is ignored, as there is one target point.
    return m_target->GetTargetControl(0);
}

void ovActorZevodivivu::StopAttack(int attack)
{
    switch (attack)
    {
    case Attack_Throw:
        m_throw->Stop();
        StopReloadAnimation();
        return;
    case Attack_Bowl:
        m_bowl->Stop();
        StopReloadAnimation();
        return;
    case Attack_None:
        m_idle->Stop();
        return;
    default:
        return;
    }
}

bool ovActorZevodivivu::IsAttackActive(int attack)
{
    if (m_throwPending && m_pendingAttack == attack)
        return true;
    // A running command does not tell its versions apart: while m_throw runs, both throw numbers
    // are active. While an attack is pending, the number has to match exactly.
    switch (attack)
    {
    case Attack_Throw:
    case Attack_ThrowAtOwnAim:
        return m_throw->IsActive();
    case Attack_Bowl:
    case Attack_BowlAtOwnAim:
        return m_bowl->IsActive();
    case Attack_None:
        return m_idle->IsActive();
    default:
        return false;
    }
}

bool ovActorZevodivivu::IsAttackReady(int attack)
{
    // A moving body is refused before the grenade is asked, so no fire request is cached while it
    // moves.
    if (!ovActorSimple::IsAttackReady(attack) || IsMoveActive())
        return false;
    m_grenade->CacheFireRequest();
    return m_grenade->IsReadyToFire() && !IsAttackActive(attack) && !m_death->IsActive();
}

// Ambushes.

void ovActorZevodivivu::StartAmbush(bool left)
{
    if (!IsAmbushReady(left))
        return;
    const float speed = GetGlobalSpeedScale();
    // Two calls make a pair. If StartAmbush(true) draws 1, the left leap starts and the right leap
    // is kept; the next call starts that right leap, whichever side it names, provided the named
    // side is ready. A draw of 0 does the same with the rolls.
    if (m_ambushSecondLeg)
        m_secondAmbush->Start(speed);
    else
    {
        const bool leap = RandomBelow(2) == 1;
        ovAmbushSimple* sideLeap = left ? m_leftLeap : m_rightLeap;
        ovAmbushRoll* roll = left ? m_leftRoll : m_rightRoll;
        ovAmbushRoll* otherRoll = left ? m_rightRoll : m_leftRoll;
        if (leap)
        {
            sideLeap->Start(speed);
            m_secondAmbush = left ? m_rightLeap : m_leftLeap;
        }
        else
        {
            roll->Start(speed);
            otherRoll->SetTurnFirst(true);
            m_secondAmbush = otherRoll;
        }
    }
    // Goes up after the first leg and down after the second. StartHit lowers it as well, so the
    // ambush after a hit begins with a new draw.
    m_ambushSecondLeg = !m_ambushSecondLeg;
}

// The draw between roll and leap is not stored, so both kinds of this side are stopped.
void ovActorZevodivivu::StopAmbush(bool left)
{
    (left ? m_leftRoll : m_rightRoll)->Stop();
    (left ? m_leftLeap : m_rightLeap)->Stop();
}

bool ovActorZevodivivu::IsAmbushActive(bool left)
{
    return (left ? m_leftRoll : m_rightRoll)->IsActive() || (left ? m_leftLeap : m_rightLeap)->IsActive();
}

bool ovActorZevodivivu::IsAmbushReady(bool left)
{
    ovAmbushRoll* roll = left ? m_leftRoll : m_rightRoll;
    ovAmbushSimple* sideLeap = left ? m_leftLeap : m_rightLeap;
    // A running throw, for example, fails both halves of the first test and refuses the ambush,
    // while this side's own roll or leap fails just one of them. The second test refuses when both
    // are moving.
    return (!AnyCommandActiveOtherThan(roll) || !AnyCommandActiveOtherThan(sideLeap)) &&
           (!roll->IsMoving() || !sideLeap->IsMoving());
}

// Death and hits.

ovDeathBase* ovActorZevodivivu::GetDeathCommand()
{
    return m_death;
}

void ovActorZevodivivu::StartHit()
{
    if (!IsHitReady())
        return;
    // Both flags go down before IsAttackReady is asked. With a throw still pending it would find
    // Attack_Throw active and answer false, and the grenade would not be dropped.
    m_ambushSecondLeg = false;
    m_throwPending = false;
    // A hit that comes before the grenade shows drops nothing and lets the reload play on, with no
    // throw at its end.
    if (m_grenadeInHand && IsAttackReady(Attack_Throw))
    {
        m_drop->Start();
        // Left playing, a reload that outlasts the drop would put the grenade back into the hand.
        StopReloadAnimation();
    }
}

void ovActorZevodivivu::StopHit()
{
    m_hit->Stop();
}

bool ovActorZevodivivu::IsHitActive()
{
    return m_hit->IsActive();
}

bool ovActorZevodivivu::IsHitReady()
{
    return !m_hit->IsActive();
}
