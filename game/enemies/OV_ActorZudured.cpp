/*
 * Assembles a biped gunner from a table of per-kind values and answers for its attacks, side-steps
 * and hit reaction. The constructor binds the kind, then Build makes the body, guns, target and
 * commands in that order, feeding them from heap records the actor mostly keeps. Initialise later
 * writes per-life values into those same records, so it depends on Build having run. Attack number
 * 0 means the single shot throughout and any other number the volley. IsAttackReady belongs before
 * StartAttack, because it also obtains the gun's fire request. The hit threshold carries state
 * through a life: Initialise restores it and StartHit spends it.
 */
#include "game/enemies/OV_ActorZudured.h"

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
#include "game/enemies/OV_AttackSweep.h"
#include "game/enemies/OV_EnemyBodyRecords.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

namespace
{

// ZuduredMove stores the raw c_str() pointer of these names, so they sit at file scope, where they
// outlive the move records that point into them.
const kswString c_zuduredRun("RUN");
const kswString c_zuduredPatrol("PATROL");

constexpr float c_zuduredTargetHeight = 0.3f;
constexpr float c_zuduredBlobShadowRadius = 1.0f;
constexpr float c_zuduredShotReleaseTime = 0.05f;
constexpr float c_zuduredRunSpeed = 5.0f;
constexpr float c_zuduredPatrolSpeed = 2.5f;
// Both side-steps share this translation window; ZuduredStep writes it into their records, and
// only the sign of the speed tells left from right.
constexpr float c_zuduredStepStart = 0.24f;
constexpr float c_zuduredStepStop = 0.78f;
constexpr float c_zuduredStepSpeed = 3.5f;
constexpr float c_zuduredAlertTurnStart = 0.15f;
constexpr float c_zuduredAlertTurnStop = 0.28f;
// The volley turns about the muzzle's y axis: the first shot 9 degrees above the target line, the
// last on it.
constexpr float c_zuduredSweepAngle = -0.1570796f;
constexpr float c_zuduredSweepCentre = 1.0f;
// Both volley time tables below hold three entries to match this count. Raising it without
// lengthening them would let a reader run past their ends.
constexpr int32_t c_zuduredVolleyTriggers = 3;

// Two entries each, because ZuduredMove fixes the footstep count at 2.
const float c_zuduredRunSteps[] = {0.0f, 0.4f};
const float c_zuduredPatrolSteps[] = {0.2f, 0.91f};

const float c_zuduredVolleyTimes[] = {0.01f, 0.14f, 0.27f};
const float c_zuduredLeftSteps[] = {0.38f, 0.61f, 0.79f};
const float c_zuduredRightSteps[] = {0.39f, 0.63f, 0.79f};

// Shared by the CornFace and the DogPoop, whose volleys run on the looping gun.
const float c_kinVolleyTimes[] = {0.01f, 0.2f, 0.4f};
// The DogPoop borrows these step tables with a count of 2, so the last entry is outside its range:
// its left steps fall at 0.38 and 0.6, its right ones at 0.38 and 0.63.
const float c_cornFaceLeftSteps[] = {0.38f, 0.6f, 0.79f};
const float c_cornFaceRightSteps[] = {0.38f, 0.63f, 0.79f};

// Returns a new record that the caller must delete. The animation string and the times are kept by
// pointer, so both must outlive the record, and a temporary string would leave the controller name
// dangling.
ovMoveBipedStaticData* ZuduredMove(ovActorBase* actor, const kswString& animation, float speed, float speedFactor,
                                   ovSoundList::soundIDlist footstep, const float* times)
{
    auto* record = new ovMoveBipedStaticData;
    record->m_actor = actor;
    record->m_walkControllerName = animation.c_str();
    record->m_turnControllerName = nullptr;
    record->m_walkSpeed = speed;
    record->m_turnRate = c_mlPi;
    record->m_animationSpeedFactor = speedFactor;
    record->m_footstepSound = footstep;
    record->m_footstepCount = 2;
    record->m_footstepTimes = times;
    return record;
}

// Returns a new record that the caller must delete. The name and the times are held by pointer,
// and count must not exceed the length of the times table. The sign of speed picks the side.
ovAmbushSimpleStaticData* ZuduredStep(const kswString* animation, float speed, ovSoundList::soundIDlist startSound,
                                      ovSoundList::soundIDlist footstep, int32_t count, const float* times)
{
    auto* record = new ovAmbushSimpleStaticData;
    record->m_controllerName = animation;
    record->m_startTranslationTime = c_zuduredStepStart;
    record->m_stopTranslationTime = c_zuduredStepStop;
    record->m_sidewaysSpeed = speed;
    record->m_startSound = startSound;
    record->m_triggerSound = footstep;
    record->m_triggerCount = count;
    record->m_triggerTimes = times;
    return record;
}

} // namespace

// The values fill ovZuduredKind by position, so a field moved or added there has to be matched in
// all three tables. With the sweeping volley set, Build makes a second gun and the spray command.
// The threshold of 0.65 means that a body at 60 of 100 health reacts (0.6), while one at 70 does
// not.
const ovZuduredKind ovActorZudured::c_kind = {
    "ovActorZudured",
    "AnimProto_Zudured",
    "AnimSourceSet_Zudured",
    ovSurfaceParticleTestManager::SurfaceParticleObject_Zudured,
    ovSoundList::None,
    1.0f,
    ovWeaponSystem::WeaponType_ZuduredGun,
    -1.0f,
    true,
    ovSoundList::Zudured_Harpoon,
    c_zuduredVolleyTimes,
    nullptr,
    ovSoundList::None,
    ovSoundList::Zudured_Die,
    spColor(0.5803922f, 0.3215686f, 0.2549020f, 1.0f),
    ovSoundList::Alien_Clump_Step,
    ovSoundList::Zudured_Idle,
    ovSoundList::Zudured_Attack,
    3,
    c_zuduredLeftSteps,
    3,
    c_zuduredRightSteps,
    ovSoundList::Zudured_Attack,
    0.65f,
};

// The facing limit of 0.2617994 radians is 15 degrees. The null after the volley times is the hit
// animation: the reaction command is still built, with a sound alone. Having no sweeping volley,
// this kind fires both attacks from one gun.
const ovZuduredKind ovActorCornFace::c_kind = {
    "ovActorCornFace",
    "AnimProto_Creamcorn",
    "AnimSourceSet_Creamcorn",
    ovSurfaceParticleTestManager::SurfaceParticleObject_Creamcorn,
    ovSoundList::Corn_Attack,
    1.1f,
    ovWeaponSystem::WeaponType_CreamCornGun,
    0.2617994f,
    false,
    ovSoundList::None,
    c_kinVolleyTimes,
    nullptr,
    ovSoundList::Corn_Hurt,
    ovSoundList::Corn_Hurt,
    spColor(0.5f, 0.31f, 0.17f, 1.0f),
    ovSoundList::Alien_Shoe_Step,
    ovSoundList::Corn_Idle,
    ovSoundList::None,
    3,
    c_cornFaceLeftSteps,
    3,
    c_cornFaceRightSteps,
    ovSoundList::Corn_Attack,
    0.7f,
};

// Differs from the CornFace in having a hit animation and in taking only two footsteps from each
// shared step table.
const ovZuduredKind ovActorDogPoop::c_kind = {
    "ovActorDogPoop",
    "AnimProto_Poopdog",
    "AnimSourceSet_Poopdog",
    ovSurfaceParticleTestManager::SurfaceParticleObject_Poopdog,
    ovSoundList::DogPoo_Attack,
    1.1f,
    ovWeaponSystem::WeaponType_DogPoopGun,
    0.2617994f,
    false,
    ovSoundList::None,
    c_kinVolleyTimes,
    &ovCreatureDB::c_animName_HIT,
    ovSoundList::DogPoo_Hurt,
    ovSoundList::DogPoo_Hurt,
    spColor(0.66f, 0.36f, 0.1f, 1.0f),
    ovSoundList::Alien_Shoe_Step,
    ovSoundList::DogPoo_Idle,
    ovSoundList::None,
    2,
    c_cornFaceLeftSteps,
    2,
    c_cornFaceRightSteps,
    ovSoundList::DogPoo_Surprise,
    // Never asked: the DogPoop's hits are the simple actor's.
    0.0f,
};

// The name resolves here to this class's own table even though the derived classes declare a
// c_kind too, which is why they pass theirs through the other constructor.
ovActorZudured::ovActorZudured() : ovActorZudured(c_kind) {}

// Keeps a reference, not a copy, so the kind must outlive the body; the static tables do. Build
// runs while the object is still only an ovActorZudured, so an override in a derived class would
// not be reached from it. Differences between kinds therefore travel in the table.
ovActorZudured::ovActorZudured(const ovZuduredKind& kind) : m_kind(kind)
{
    Build();
}

// Runs once, from the constructor. Guns and target come before the attack commands because the
// attack records take the gun pointers, and each record is filled before the command that receives
// it is constructed.
void ovActorZudured::Build()
{
    const ovZuduredKind& kind = m_kind;
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = kind.m_prototypeName;
    m_bodyRecord->m_sourceSetName = kind.m_sourceSetName;
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_nonAlertPoseController = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    m_bodyRecord->m_targetNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_bodyRecord->m_targetOffset = mlVector3D(0.0f, 0.0f, c_zuduredTargetHeight);
    m_bodyRecord->m_blobShadowRadius = c_zuduredBlobShadowRadius;
    m_bodyRecord->m_teleportSurfaceObject = kind.m_surfaceObject;
    m_bodyRecord->m_teleportGibSet = ovCharacterGibSetType_Default;
    m_bodyRecord->m_alertSound = kind.m_comingInSound;
    // The body record must be complete by this call. The steps below that use GetActor() come
    // after it.
    PostBaseClassConstructor(m_bodyRecord, true);

    // Multiplies the model's own scale instead of replacing it: a kind of 1.1 on a model scaled
    // 0.5 gives 0.55. An actor without a local transform counts as 1. A kind of exactly 1 leaves
    // the model untouched.
    if (kind.m_scale != 1.0f)
    {
        const mlTransform* own = GetActor()->GetLocalToParentTransform();
        GetActor()->SetScale(kind.m_scale * (own != nullptr ? own->GetScale() : 1.0f));
    }

    m_shotWeaponRecord =
        new ovActorWeaponStaticData{this, kind.m_weaponType, &ovCreatureDB::c_nodeName_FIRE, kind.m_facingLimit};
    m_shotWeapon = new ovActorWeapon(m_shotWeaponRecord);
    AddGun(m_shotWeapon);
    if (kind.m_sweepingVolley)
    {
        // The second gun fires from the same node with the same type and facing limit; it differs
        // in taking an explicit aim, which the spray needs for its sweep. Without a sweep,
        // m_volleyWeapon is merely another name for the shot's gun, and the destructor has to
        // allow for that.
        m_volleyWeaponRecord =
            new ovActorWeaponStaticData{this, kind.m_weaponType, &ovCreatureDB::c_nodeName_FIRE, kind.m_facingLimit};
        m_volleyWeapon = new ovActorWeaponExplicitAim(m_volleyWeaponRecord);
        AddGun(m_volleyWeapon);
    }
    else
        m_volleyWeapon = m_shotWeapon;

    m_target = new ovActorTarget(1);
    SetTarget(m_target);

    // Filled by position, so the order of the values has to follow the struct's fields.
    m_shotRecord = new ovAttackSimpleGunStaticData{this,
                                                   &ovCreatureDB::c_animName_SHOOT,
                                                   1,
                                                   c_zuduredShotReleaseTime,
                                                   m_shotWeapon,
                                                   0.0f,
                                                   1.0f,
                                                   kind.m_shotSound,
                                                   0.0f,
                                                   1.0f};
    m_shot = new ovAttackSimpleGun(m_shotRecord);
    AddCommand(m_shot);

    // Exactly one of the two volley commands is built; the other command and its record stay null.
    // GetVolleyShotCount and Initialise rely on this to tell which record holds the shot count,
    // while m_volley lets the attack methods ignore the difference.
    if (kind.m_sweepingVolley)
    {
        m_gunSprayRecord = new ovAttackGunSprayStaticData;
        m_gunSprayRecord->m_actor = this;
        m_gunSprayRecord->m_animName = &ovCreatureDB::c_animName_MACHINEGUN;
        m_gunSprayRecord->m_shotCount = c_defaultVolleyShots;
        m_gunSprayRecord->m_triggerCount = c_zuduredVolleyTriggers;
        m_gunSprayRecord->m_triggerTimes = kind.m_volleyTimes;
        // The downcast holds because this branch runs under the same flag that created the gun as
        // an ovActorWeaponExplicitAim.
        m_gunSprayRecord->m_weapon = static_cast<ovActorWeaponExplicitAim*>(m_volleyWeapon);
        m_gunSprayRecord->m_sweepAxis = mlAxis_Y;
        m_gunSprayRecord->m_sweepAngle = c_zuduredSweepAngle;
        m_gunSprayRecord->m_sweepCentre = c_zuduredSweepCentre;
        m_gunSprayRecord->m_playbackSpeed = 1.0f;
        m_gunSprayRecord->m_loopSound = ovSoundList::Zudured_Harpoon_Volley;
        m_gunSprayRecord->m_endSound = ovSoundList::Zudured_Harpoon_Volley_End;
        m_gunSpray = new ovAttackGunSpray(m_gunSprayRecord);
        m_volley = m_gunSpray;
    }
    else
    {
        m_loopingGunRecord = new ovAttackLoopingGunStaticData;
        m_loopingGunRecord->m_actor = this;
        m_loopingGunRecord->m_animationName = &ovCreatureDB::c_animName_MACHINEGUN;
        // Only a starting value: Initialise overwrites it for each creature, as it does for the
        // spray.
        m_loopingGunRecord->m_shotCount = c_defaultVolleyShots;
        m_loopingGunRecord->m_firstTriggerCount = c_zuduredVolleyTriggers;
        m_loopingGunRecord->m_firstReleaseTimes = kind.m_volleyTimes;
        m_loopingGunRecord->m_firstWeapon = m_shotWeapon;
        m_loopingGun = new ovAttackLoopingGun(m_loopingGunRecord);
        m_volley = m_loopingGun;
    }
    AddCommand(m_volley);

    m_hitRecord = new ovHitReactSimpleAnimStaticData;
    m_hitRecord->m_actor = this;
    // May be null, as it is for the Zudured and the CornFace.
    m_hitRecord->m_animationName = kind.m_hitAnimation;
    m_hitRecord->m_sound = kind.m_hitSound;
    m_hitRecord->m_playbackSpeed = 1.0f;
    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);

    m_deathRecord = new ovDeathDelayedGoopStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_animationName = &ovCreatureDB::c_animName_DIE;
    m_deathRecord->m_firstSound = kind.m_deathSound;
    m_deathRecord->m_slideSpeed = 5.0f;
    // The slide and the turn both start at 0, and the turn window closes first, at 0.2 against
    // 0.35.
    m_deathRecord->m_startSlideTime = 0.0f;
    m_deathRecord->m_stopSlideTime = 0.35f;
    m_deathRecord->m_startTurnTime = 0.0f;
    m_deathRecord->m_stopTurnTime = 0.2f;
    m_deathRecord->m_spare = 5.0f;
    m_deathRecord->m_immediateBurstChance = 33.0f;
    m_deathRecord->m_shakeBeforeBurst = true;
    m_deathRecord->m_shakeAmplitude = 0.08f;
    m_deathRecord->m_shakeDamping = 0.05f;
    // The shake duration is four of these periods: 0.333333 / 0.0833333 = 4. Changing one without
    // the other changes the number of shakes.
    m_deathRecord->m_shakePeriod = 0.0833333f;
    m_deathRecord->m_shakeDuration = 0.333333f;
    m_deathRecord->m_shakePeriodChange = 0.0f;
    m_deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(0);
    m_deathRecord->m_surfaceObject = kind.m_surfaceObject;
    m_deathRecord->m_gibSetType = ovCharacterGibSetType_Default;
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    m_deathRecord->m_color = kind.m_goopColour;
    m_death = new ovDeathDelayedGoop(m_deathRecord);
    AddCommand(m_death);

    // Each body keeps its own running and walking pace: one draw per move.
    m_alertMoveRecord = ZuduredMove(this, c_zuduredRun, c_zuduredRunSpeed, 1.0f + 0.6f * RandomFloat(0.0f, 1.0f),
                                    kind.m_footstepSound, c_zuduredRunSteps);
    m_alertMove = new ovMoveBiped(GetActor(), m_alertMoveRecord);
    AddCommand(m_alertMove);
    // This second draw is independent of the run's. The run's factor spans 1.0 to 1.6 and the
    // patrol's 0.95 to 1.85, so a draw of 0.5 gives 1.3 and 1.4 respectively.
    m_patrolMoveRecord = ZuduredMove(this, c_zuduredPatrol, c_zuduredPatrolSpeed,
                                     0.95f + 0.9f * RandomFloat(0.0f, 1.0f), kind.m_footstepSound,
                                     c_zuduredPatrolSteps);
    m_patrolMove = new ovMoveBiped(GetActor(), m_patrolMoveRecord);
    AddCommand(m_patrolMove);

    // Held in a local because the idle command owns this record. It is the one record here that
    // the destructor must not delete.
    auto* idleRecord = new ovIdleAnimsStaticData;
    idleRecord->m_actor = this;
    idleRecord->m_alertCount = 0;
    idleRecord->m_relaxedCount = 2;
    idleRecord->m_relaxedIdles = new ovIdleAnimStaticData[2];
    idleRecord->m_relaxedIdles[0].m_controllerName = &ovCreatureDB::c_animName_WAIT;
    // The second idle is given a sound and no controller name, the first a controller name and no
    // sound.
    idleRecord->m_relaxedIdles[1].m_sound = kind.m_idleSound;
    idleRecord->m_heldPoseName = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    idleRecord->m_transitionName = nullptr;
    idleRecord->m_speedFactor = 1.0f;
    m_idle = new ovIdleAnims(idleRecord);
    AddCommand(m_idle);
    SetIdleCommand(m_idle);

    // Crouching and standing up use the same AMBUSH animation, each through its own record and
    // command.
    m_squatRecord = new ovSquatSimpleStaticData{&ovCreatureDB::c_animName_AMBUSH, 0};
    m_squat = new ovSquatSimple(GetActor(), m_squatRecord);
    AddCommand(m_squat);
    SetSquatCommand(m_squat);
    m_standupRecord = new ovStandupSimpleStaticData{&ovCreatureDB::c_animName_AMBUSH, 0};
    m_standup = new ovStandupSimple(GetActor(), m_standupRecord);
    AddCommand(m_standup);
    SetStandupCommand(m_standup);

    m_leftStepRecord = ZuduredStep(&ovCreatureDB::c_animName_LSIDESTEP, c_zuduredStepSpeed, kind.m_leftStepSound,
                                   kind.m_footstepSound, kind.m_leftStepCount, kind.m_leftStepTimes);
    m_leftStep = new ovAmbushSimple(GetActor(), m_leftStepRecord);
    AddCommand(m_leftStep);
    // The negated speed sends this step the opposite way from the left one. It has no start sound,
    // whereas the left step takes one from the kind.
    m_rightStepRecord = ZuduredStep(&ovCreatureDB::c_animName_RSIDESTEP, -c_zuduredStepSpeed, ovSoundList::None,
                                    kind.m_footstepSound, kind.m_rightStepCount, kind.m_rightStepTimes);
    m_rightStep = new ovAmbushSimple(GetActor(), m_rightStepRecord);
    AddCommand(m_rightStep);

    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    SetOrientCommand(m_turn);

    // The record comes from a shared helper, but this class owns it and deletes it with the
    // others.
    m_alertRecord = ovEnemyRecords::Alert(this, &ovCreatureDB::c_animName_SURPRISE, kind.m_alertSound,
                                          c_zuduredAlertTurnStart, c_zuduredAlertTurnStop);
    m_alert = new ovAlertSimple(m_alertRecord);
    AddCommand(m_alert);
    SetAlertCommand(m_alert);

    m_reloadRecord = new ovSimpleAnimStaticData;
    m_reloadRecord->m_actor = this;
    m_reloadRecord->m_controllerName = &ovCreatureDB::c_animName_RELOAD;
    m_reload = new ovSimpleAnim(m_reloadRecord);
    AddCommand(m_reload);
    SetReloadCommand(m_reload);

    // Gives the threshold a value before the first Initialise, which sets it again for every life.
    m_hitThreshold = kind.m_hitThreshold;
}

ovActorZudured::~ovActorZudured()
{
    // Comes first, while the commands, guns and records still exist. After it the commands go,
    // then the guns and target, and the records last, so nothing is deleted while an object built
    // on it remains.
    PreBaseClassDestructor();
    delete m_shot;
    // Of this pair one is null, and deleting null does nothing. m_volley is not deleted itself,
    // since it points at whichever of the two exists.
    delete m_gunSpray;
    delete m_loopingGun;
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
    delete m_alert;
    delete m_reload;
    // With a single gun both pointers are equal, and deleting each would free it twice.
    if (m_volleyWeapon != m_shotWeapon)
        delete m_volleyWeapon;
    delete m_shotWeapon;
    delete m_target;
    delete m_shotRecord;
    delete m_gunSprayRecord;
    delete m_loopingGunRecord;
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
    delete m_reloadRecord;
    delete m_volleyWeaponRecord;
    delete m_shotWeaponRecord;
    delete m_bodyRecord;
}

int32_t ovActorZudured::GetVolleyShotCount() const
{
    // A null spray record means that Build took the looping branch, so the other record is there
    // to read.
    return m_gunSprayRecord != nullptr ? m_gunSprayRecord->m_shotCount : m_loopingGunRecord->m_shotCount;
}

void ovActorZudured::Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature)
{
    // The guns armed and the body alive: a body left dead would never run its creature's modes.
    InitialiseRules(position, orientation, creature);
    // Falls back to 6 when the creature has no clip size. The count is written on every call, so a
    // reused body does not keep the count of its previous creature.
    const int32_t shots =
        ovCreatureDataManager::GetInteger(creature, ovInitialCreatureData::DataElementClipSize, c_defaultVolleyShots);
    if (m_gunSprayRecord != nullptr)
        m_gunSprayRecord->m_shotCount = shots;
    else
        m_loopingGunRecord->m_shotCount = shots;
    // A missing creature or missing data leaves the option at 0, which starts the body standing.
    const ovInitialCreatureData* data = creature != nullptr ? creature->GetCreatureData() : nullptr;
    const int32_t option = data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementActionOption, 0) : 0;
    if (option == c_crouchedActionOption)
    {
        // Puts the body straight into the crouch. The neutral patrol pose is then stopped so that
        // it does not go on playing alongside it.
        m_squat->SnapToSquat();
        if (bkAnimationController* neutral = GetActor()->GetController(ovCreatureDB::c_animName_PATROLNEUTRAL))
            neutral->SetPlaying(false);
    }
    // StartHit lowers the threshold below any health fraction, so without this a body used again
    // would never react.
    m_hitThreshold = m_kind.m_hitThreshold;
}

void ovActorZudured::Uninitialise()
{
    UninitialiseRules();
}

// The result is the attack number the other attack methods take. The random number is drawn for
// the four listed options alone, so other options leave the random sequence where it was.
int ovActorZudured::GetAttackNumber(int option)
{
    if (option == 0 || option == 8 || option == 9 || option == 10)
        return static_cast<int>(RandomBelow(2));
    return 0;
}

void ovActorZudured::StartAttack(int attack)
{
    ovActorWeapon* weapon = attack != 0 ? m_volleyWeapon : m_shotWeapon;
    // Aims the gun before the command starts, so the attack begins with the current target. Where
    // both attacks share one gun, this is the same aim control for either number.
    m_target->CopyTargetInto(0, weapon->GetAimControl());
    ovAttackBase* command = attack != 0 ? m_volley : m_shot;
    // A refused start leaves no trace line, though the aim has already been updated.
    if (!command->Start())
        return;
    const mlVector3D at = GetPosition();
    kswTraceOutput("%s -- %s from (%.3f, %.3f, %.3f)\n", m_kind.m_actorName,
                   attack != 0 ? "fires a volley" : "fires a shot", at.x, at.y, at.z);
}

void ovActorZudured::StopAttack(int attack)
{
    if (attack != 0)
        m_volley->Stop();
    else
        m_shot->Stop();
}

bool ovActorZudured::IsAttackActive(int attack)
{
    return attack != 0 ? m_volley->IsActive() : m_shot->IsActive();
}

// Not a pure query: past the first test it makes the gun cache a fire request, so calling it has
// an effect even when the answer is no.
bool ovActorZudured::IsAttackReady(int attack)
{
    // Tested first so that a moving body, or one the base class holds back, does not take a
    // request.
    if (!ovActorSimple::IsAttackReady(attack) || IsMoveActive())
        return false;
    ovActorWeapon* weapon = attack != 0 ? m_volleyWeapon : m_shotWeapon;
    // Asking is what obtains the request the attack will fire.
    weapon->CacheFireRequest();
    // The activity test covers only the command of the attack asked about, and it comes after the
    // request has been cached.
    return weapon->IsReadyToFire() && !IsAttackActive(attack);
}

void ovActorZudured::StartAmbush(bool left)
{
    // An unready step is dropped silently, not queued; a caller that needs to know must ask
    // IsAmbushActive afterwards.
    if (IsAmbushReady(left))
        GetStep(left)->Start(GetGlobalSpeedScale());
}

void ovActorZudured::StopAmbush(bool left)
{
    GetStep(left)->Stop();
}

bool ovActorZudured::IsAmbushActive(bool left)
{
    return GetStep(left)->IsActive();
}

bool ovActorZudured::IsAmbushReady(bool left)
{
    ovAmbushSimple* step = GetStep(left);
    // The step itself is left out of the command test, so the second condition is what stops it
    // from restarting in mid-move.
    return !AnyCommandActiveOtherThan(step) && !step->IsMoving();
}

bool ovActorZudured::IsHitReady()
{
    // Written as a negated comparison, so zero, negative and NaN health all count as not ready.
    // The division below is then reached only with health above zero.
    if (!(GetHealth() > 0.0f) || m_hit->IsActive())
        return false;
    // At 64 of 100 health the fraction 0.64 is below the Zudured's 0.65 and the body reacts; at
    // exactly 65 it does not, as the comparison is strict.
    return GetHealth() / GetMaxHealth() < m_hitThreshold;
}

void ovActorZudured::StartHit()
{
    if (!IsHitReady())
        return;
    m_hit->Start();
    // Spends the reaction: with health above zero the fraction is positive and cannot fall below
    // -0.5. Initialise is what makes it available again.
    m_hitThreshold = c_reactedThreshold;
}

void ovActorZudured::StopHit()
{
    // The threshold stays lowered, so a reaction cut short still counts as the one for this life.
    m_hit->Stop();
}

bool ovActorZudured::IsHitActive()
{
    return m_hit->IsActive();
}

ovDeathBase* ovActorZudured::GetDeathCommand()
{
    return m_death;
}
