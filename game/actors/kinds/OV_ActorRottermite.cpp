/*
 * Builds a biped body out of static records, a weapon, a target holder and commands, then answers
 * start, stop, active and ready calls by passing them to those commands. Construction runs from
 * records to commands to registration with the base class, because later steps take pointers made
 * by earlier ones. Initialise resets the flags that belong to one life. Update handles death
 * first, then advances the listed commands and stores the leap's state for the next update to
 * compare. Hits and leaps clear the way for themselves by stopping what runs before they start.
 */
#include "game/actors/kinds/OV_ActorRottermite.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/enemyweapons/OV_LocalDamage.h"

#include "animation/BK_AnimationActor.h"
#include "support/ML_Scalar.h"

namespace
{

constexpr int32_t c_runFootstepCount = 3;
// The run record is given this array and its count separately, so the two must change together.
// The array needs static lifetime because the record outlives the constructor.
const float c_runFootstepTimes[c_runFootstepCount] = {0.1f, 0.44f, 0.53f};
constexpr float c_howlReleaseTime = 0.6f;
constexpr float c_deathStopSlideTime = 0.1f;

} // namespace

ovActorRottermite::ovActorRottermite()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Rottermite";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Rottermite";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlienBackground.c_str();
    m_bodyRecord->m_followNormalisation = true;
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_targetNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_bodyRecord->m_targetOffset = mlVector3D(0.0f, 0.0f, 0.0f);
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(3);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(10);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    // Hands the body record to the base class, so its fields have to be filled in before this
    // call. The model and the surface animation are asked for only after it.
    PostBaseClassConstructor(m_bodyRecord, true);

    m_weaponRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_RottermiteHowl,
                                                 &ovCreatureDB::c_nodeName_FIRE, c_facingLimit};
    m_weapon = new ovActorWeapon(m_weaponRecord);
    m_target = new ovActorTarget(1);

    // The values are matched by position. The weapon is among them, so it must already exist here.
    m_howlRecord = new ovAttackSimpleGunStaticData{this,     &ovCreatureDB::c_animName_HOWL,
                                                   1,        c_howlReleaseTime,
                                                   m_weapon, 0.0f,
                                                   1.0f,     ovSoundList::Rottermite_FlameBreath,
                                                   0.0f,     1.0f};

    m_hitRecord = new ovHitReactSimpleAnimStaticData;
    m_hitRecord->m_actor = this;
    m_hitRecord->m_animationName = &ovCreatureDB::c_animName_HIT;
    m_hitRecord->m_sound = ovSoundList::Rottermite_Hurt;
    m_hitRecord->m_playbackSpeed = 1.0f;

    m_deathRecord = new ovDeathSimpleAnimStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_animationName = &ovCreatureDB::c_animName_DIE;
    m_deathRecord->m_sound = ovSoundList::Rottermite_Die;
    m_deathRecord->m_slideSpeed = 0.0f;
    m_deathRecord->m_startSlideTime = 0.0f;
    m_deathRecord->m_stopSlideTime = c_deathStopSlideTime;
    m_deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(4);
    m_deathRecord->m_surfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(3);
    m_deathRecord->m_gibSetType = static_cast<ovCharacterGibSetType>(9);
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    m_deathRecord->m_color = ovAlienExplosionSequence::s_defaultBaseColor;

    m_runRecord = new ovMoveBipedStaticData;
    m_runRecord->m_actor = this;
    m_runRecord->m_walkControllerName = "RUN";
    m_runRecord->m_turnControllerName = nullptr;
    m_runRecord->m_walkSpeed = 6.0f;
    m_runRecord->m_turnRate = c_mlPi;
    m_runRecord->m_animationSpeedFactor = 1.5f;
    m_runRecord->m_walkTweenTime = 0.0f;
    m_runRecord->m_footstepSound = ovSoundList::Riduri_Walk;
    m_runRecord->m_footstepCount = c_runFootstepCount;
    m_runRecord->m_footstepTimes = c_runFootstepTimes;

    // The leap makes no sound of its own.
    m_leapRecord = new ovJumpSimpleStaticData;
    m_leapRecord->m_actor = this;
    m_leapRecord->m_controllerName = "LEAP";
    m_leapRecord->m_forwardSpeed = c_leapForwardSpeed;
    m_leapRecord->m_sound = ovSoundList::None;

    m_dropRecord = new ovRottermiteDropStaticData;
    m_dropRecord->m_actor = this;
    m_dropRecord->m_controllerName = "DROP";

    m_turnRecord = new ovOrientNoAnimStaticData{this, c_mlPi, ovSoundList::None};

    m_howl = new ovAttackSimpleGun(m_howlRecord);
    AddCommand(m_howl);
    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);
    m_death = new ovDeathSimpleAnim(m_deathRecord);
    AddCommand(m_death);
    m_run = new ovMoveBiped(GetActor(), m_runRecord);
    AddCommand(m_run);
    // A second pointer to the run, used by StartMove and given to the base as its move command.
    // The destructor deletes the run through m_run alone.
    m_currentMove = m_run;
    m_leap = new ovJumpSimple(m_leapRecord);
    AddCommand(m_leap);
    // The drop plays by itself and is asked directly: it is not listed.
    m_drop = new ovRottermiteDrop(m_dropRecord);
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);

    SetMoveCommand(m_currentMove);
    SetJumpCommand(m_leap);
    SetOrientCommand(m_turn);
    SetAttackCommand(0, m_howl, true);
    SetTarget(m_target);
    AddGun(m_weapon);
}

ovActorRottermite::~ovActorRottermite()
{
    // Runs first, while the commands, weapon and target the base was given still exist. After it,
    // an object built from a record is deleted before that record, and the body record goes last.
    PreBaseClassDestructor();
    delete m_target;
    delete m_weapon;
    delete m_weaponRecord;
    delete m_howl;
    delete m_howlRecord;
    delete m_hit;
    delete m_hitRecord;
    delete m_death;
    delete m_deathRecord;
    delete m_run;
    delete m_runRecord;
    delete m_leap;
    delete m_leapRecord;
    delete m_drop;
    delete m_dropRecord;
    delete m_turn;
    delete m_turnRecord;
    delete m_bodyRecord;
}

void ovActorRottermite::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                   ovCreatureBase* creature)
{
    InitialiseRules(position, orientation, creature);
    // A value left over from an earlier life would make a death on the first update look like one
    // that followed a leap.
    m_wasLeaping = false;
    m_dropAvailable = true;
    m_specialOneActive = false;
    GetActor()->SetScale(c_scale);
}

void ovActorRottermite::Uninitialise()
{
    UninitialiseRules();
}

void ovActorRottermite::Update(float elapsed)
{
    // Written as a negated test so that exactly zero counts as dying, and so would a health that
    // is not a number.
    const bool dying = !(GetHealth() > 0.0f);
    if (dying && !IsDeathActive())
    {
        // Health is gone and no death is playing, so the body leaves play. The return keeps the
        // commands from being advanced after Uninitialise.
        SetDead(true);
        Uninitialise();
        return;
    }
    // Killed in mid-leap: the leap has landed, so the death plays from its start, out of reach.
    if (dying && !m_leap->IsActive() && m_wasLeaping)
    {
        // The death is itself a listed command, so everything is stopped before it is started
        // again; the other order would stop the new death too.
        StopAllCommands();
        GetCollisionNode()->Deregister();
        m_death->Start();
    }
    UpdateAllCommands(elapsed);
    // Stored after the commands have advanced. The mid-leap branch above therefore needs a leap
    // that was active at the end of one update and idle at the start of the next.
    m_wasLeaping = m_leap->IsActive();
    CollisionNodeSetStationary(!AnyCommandMoving() && !m_specialOneActive);
}

// Special actions: 0 the drop, any other a flag.

void ovActorRottermite::StartSpecific(int specific)
{
    if (specific == 0 && IsSpecificReady(0))
    {
        m_drop->Start();
        // Stopping the drop does not give it back; Initialise is what makes it available again.
        m_dropAvailable = false;
        return;
    }
    // Reached by any number but 0, and by 0 once the drop is spent: a second StartSpecific(0) in
    // one life sets this flag and plays no drop.
    m_specialOneActive = true;
}

void ovActorRottermite::StopSpecific(int specific)
{
    if (specific == 0)
        m_drop->Stop();
    else
        m_specialOneActive = false;
}

bool ovActorRottermite::IsSpecificActive(int specific)
{
    if (specific == 0)
        return m_drop->IsActive();
    // Only 1 reports the flag, although other non-zero numbers can set it. After StartSpecific(2),
    // asking about 2 gives false and asking about 1 gives true.
    return specific == 1 && m_specialOneActive;
}

bool ovActorRottermite::IsSpecificReady(int specific)
{
    return specific != 0 || m_dropAvailable;
}

// The run.

void ovActorRottermite::StartMove(const mlVector3D& target)
{
    if (IsMoveReady())
        m_currentMove->Start(target, GetGlobalSpeedScale(), GetGlobalSpeedScale());
}

// The howl.

void ovActorRottermite::StartAttack(int)
{
    // The weapon's aim is filled before the howl starts, so the attack does not begin with the aim
    // of an earlier one.
    m_target->CopyTargetInto(0, m_weapon->GetAimControl());
    m_howl->Start();
}

void ovActorRottermite::StopAttack(int)
{
    m_howl->Stop();
}

bool ovActorRottermite::IsAttackActive(int)
{
    return m_howl->IsActive();
}

bool ovActorRottermite::IsAttackReady(int attack)
{
    // The constructor registers a command for attack 0 alone, so other numbers skip the rules
    // layer and go straight to the simpler base test.
    if (attack != 0)
        return ovActorSimple::IsAttackReady(attack);
    return ovConcreteActorRules::IsAttackReady(0);
}

// The leap.

void ovActorRottermite::StartJump()
{
    if (!IsJumpReady())
        return;
    // The readiness test lets an active run through, so the run has to be ended here or it would
    // go on beside the leap.
    m_run->SnapStop();
    m_leap->Start(GetGlobalSpeedScale());
}

bool ovActorRottermite::IsJumpReady()
{
    // The leap is a listed command too, so a second leap is refused until the first has ended.
    return !AnyCommandActiveOtherThan(m_run);
}

// Death and hits.

ovDeathBase* ovActorRottermite::GetDeathCommand()
{
    return m_death;
}

void ovActorRottermite::StartDeath(plxCollisionNode::ObjectCollisionData* data)
{
    // Placed where the body is when the death begins. The restart in Update calls the death
    // command directly, so it adds no second damage sphere.
    ovLocalDamage::Occur(GetPosition(), c_damageRadius, c_damageLifetime, 1.0f);
    ovActorSimple::StartDeath(data);
}

void ovActorRottermite::StartHit()
{
    if (!IsHitReady())
        return;
    // The reaction is in the command list as well, so the stop must come before its start.
    StopAllCommands();
    m_hit->Start();
}

void ovActorRottermite::StopHit()
{
    m_hit->Stop();
}

bool ovActorRottermite::IsHitActive()
{
    return m_hit->IsActive();
}

bool ovActorRottermite::IsHitReady()
{
    // A hit that arrives during a reaction is ignored; it does not restart the animation.
    return !m_hit->IsActive() && !m_leap->IsActive();
}
