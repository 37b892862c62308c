/*
 * Builds a biped body with two weapons, a flame fired by a gun command and a melee claw, and
 * forwards the actor's start, stop, active and ready calls to its commands. The constructor fills
 * the records, makes the weapons from them, then makes and lists the commands and registers them
 * with the base class. There is no update of its own: two rules chosen at the end of construction
 * steer the inherited one. The drop flag is the one piece of state kept here, set by Initialise
 * and cleared when the drop starts.
 */
#include "game/actors/kinds/OV_ActorRottermiteBlack.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureDB.h"

#include "animation/BK_AnimationActor.h"

namespace
{

// Footsteps of the run: the sound and its times into the run animation.
constexpr int32_t c_runFootstepSound = 48;
// Sizes the array of footstep times in the constructor and is also stored in the run record, so a
// changed count needs a matching list of times.
constexpr int32_t c_runFootstepCount = 3;
// The flame turns at most this far (ten degrees) from the body's facing.
constexpr float c_flameFacingLimit = 0.17453292f;
constexpr float c_flameReleaseTime = 0.6f;
constexpr float c_deathStopSlideTime = 0.1f;
constexpr float c_deathGrey = 0.29f;

} // namespace

ovActorRottermiteBlack::ovActorRottermiteBlack()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_BlackRottermite";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_BlackRottermite";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlienBackground.c_str();
    m_bodyRecord->m_followNormalisation = true;
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_targetNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_bodyRecord->m_targetOffset = mlVector3D(0.0f, 0.0f, 0.0f);
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject =
        static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(9);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(10);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    // The body record must be complete before this call. The model is fetched and searched for
    // nodes only after it.
    PostBaseClassConstructor(m_bodyRecord, true);

    // The claw strikes with a copy of the body's box.
    bkAnimationActor* model = GetActor();
    // A model without the body node gets no claw node, but the melee weapon below is still built
    // and still carries the claw node's name.
    if (spSceneNode* body = model->FindNode(m_bodyRecord->m_collisionNodeName))
    {
        spSceneNode* claw = body->Clone();
        // A clone starts out as a copy of the body node, so it is renamed to the name the melee
        // record carries.
        claw->SetName(ovCreatureDB::c_nodeName_CollGeo_MeleeWeapon.c_str());
        // Placed beside the body node, so both hang from the same parent and the copied local
        // placement puts the claw's box over the body's. A body node with no parent falls back to
        // the model itself.
        claw->SetParent(body->GetParent() != nullptr ? body->GetParent() : model);
    }
    m_meleeRecord = new ovActorMeleeWeaponStaticData{this, ovWeaponSystem::WeaponType_BlackRottermiteMelee,
                                                     &ovCreatureDB::c_nodeName_CollGeo_MeleeWeapon};
    m_melee = new ovActorMeleeWeapon(m_meleeRecord);
    m_flameRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_BlackRottermiteFlame,
                                                &ovCreatureDB::c_nodeName_FIRE, c_flameFacingLimit};
    m_flame = new ovActorWeapon(m_flameRecord);
    m_target = new ovActorTarget(1);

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
    m_deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(11);
    m_deathRecord->m_surfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(9);
    m_deathRecord->m_gibSetType = static_cast<ovCharacterGibSetType>(9);
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    // Equal red, green and blue give a neutral grey at full alpha.
    m_deathRecord->m_color = spColor(c_deathGrey, c_deathGrey, c_deathGrey, 1.0f);

    // Static because the record keeps using the array after the constructor has returned.
    static const float c_footstepTimes[c_runFootstepCount] = {0.1f, 0.44f, 0.53f};
    m_runRecord = new ovMoveBipedStaticData;
    m_runRecord->m_actor = this;
    m_runRecord->m_walkControllerName = "RUN";
    m_runRecord->m_turnControllerName = nullptr;
    m_runRecord->m_walkSpeed = c_runSpeed;
    m_runRecord->m_turnRate = 3.1415927f;
    m_runRecord->m_animationSpeedFactor = 1.4f;
    m_runRecord->m_walkTweenTime = 0.0f;
    m_runRecord->m_footstepSound = c_runFootstepSound;
    m_runRecord->m_footstepCount = c_runFootstepCount;
    m_runRecord->m_footstepTimes = c_footstepTimes;

    m_jumpRecord = new ovJumpSimpleStaticData;
    m_jumpRecord->m_actor = this;
    m_jumpRecord->m_controllerName = "LEAP";
    m_jumpRecord->m_forwardSpeed = c_leapForwardSpeed;
    m_jumpRecord->m_sound = ovSoundList::Rottermite_Leap;

    m_dropRecord = new ovRottermiteDropStaticData;
    m_dropRecord->m_actor = this;
    m_dropRecord->m_controllerName = "DROP";

    m_turnRecord = new ovOrientNoAnimStaticData{this, 3.1415927f, ovSoundList::None};

    m_gunRecord = new ovAttackSimpleGunStaticData{this,    &ovCreatureDB::c_animName_HOWL,
                                                  1,       c_flameReleaseTime,
                                                  m_flame, 0.0f,
                                                  1.0f,    ovSoundList::Rottermite_FlameBreath,
                                                  0.0f,    1.0f};

    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);
    m_death = new ovDeathSimpleAnim(m_deathRecord);
    AddCommand(m_death);
    m_run = new ovMoveBiped(GetActor(), m_runRecord);
    AddCommand(m_run);
    m_jump = new ovJumpSimple(m_jumpRecord);
    AddCommand(m_jump);
    m_drop = new ovRottermiteDrop(m_dropRecord);
    // The drop is in the command list here, so while it plays it counts as another active command
    // and IsJumpReady refuses a leap.
    AddCommand(m_drop);
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    m_gun = new ovAttackSimpleGun(m_gunRecord);
    AddCommand(m_gun);

    SetMoveCommand(m_run);
    SetJumpCommand(m_jump);
    SetOrientCommand(m_turn);
    SetAttackCommand(0, m_gun, true);
    SetTarget(m_target);
    AddGun(m_flame);
    SetMelee(m_melee);
    // This class does not override Update; these two choices tell the inherited one how to treat a
    // death and when the body counts as stationary.
    SetUpdateRules(DeathStep_Usual, Stationary_NoCommandMoving);
}

ovActorRottermiteBlack::~ovActorRottermiteBlack()
{
    // Detaches the base while everything it was given still exists. Below, the gun command goes
    // before the flame it fires, and an object goes before the record it was built from.
    PreBaseClassDestructor();
    delete m_target;
    delete m_melee;
    delete m_meleeRecord;
    delete m_gun;
    delete m_flame;
    delete m_flameRecord;
    delete m_turn;
    delete m_turnRecord;
    delete m_drop;
    delete m_dropRecord;
    delete m_jump;
    delete m_jumpRecord;
    delete m_run;
    delete m_runRecord;
    delete m_death;
    delete m_deathRecord;
    delete m_hit;
    delete m_hitRecord;
    delete m_gunRecord;
    delete m_bodyRecord;
}

void ovActorRottermiteBlack::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                        ovCreatureBase* creature)
{
    InitialiseRules(position, orientation, creature);
    // The only place that gives the drop back, so a body that is used again starts its new life
    // with one drop.
    m_dropReady = true;
    GetActor()->SetScale(c_scale);
}

void ovActorRottermiteBlack::Uninitialise()
{
    UninitialiseRules();
}

// The drop.

void ovActorRottermiteBlack::StartSpecific(int specific)
{
    if (!IsSpecificReady(specific))
        return;
    m_drop->Start();
    // Spent as soon as the drop starts. StopSpecific leaves the flag alone, so a drop cut short
    // cannot be played again in the same life.
    m_dropReady = false;
}

void ovActorRottermiteBlack::StopSpecific(int)
{
    m_drop->Stop();
}

bool ovActorRottermiteBlack::IsSpecificActive(int)
{
    return m_drop->IsActive();
}

bool ovActorRottermiteBlack::IsSpecificReady(int)
{
    return m_dropReady;
}

// The run.

void ovActorRottermiteBlack::StartMove(const mlVector3D& target)
{
    // A move that is not ready is ignored without notice, and the commands already running are
    // left as they are.
    if (IsMoveReady())
        m_run->Start(target, GetGlobalSpeedScale(), GetGlobalSpeedScale());
}

void ovActorRottermiteBlack::StopMove()
{
    // Ends the run in the same abrupt way as StartJump does.
    m_run->SnapStop();
}

// The flame breath.

void ovActorRottermiteBlack::StartAttack(int)
{
    // The aim is written before the gun command starts, so the flame does not begin with an
    // earlier target.
    m_target->CopyTargetInto(0, m_flame->GetAimControl());
    m_gun->Start();
}

void ovActorRottermiteBlack::StopAttack(int)
{
    m_gun->Stop();
}

bool ovActorRottermiteBlack::IsAttackActive(int)
{
    return m_gun->IsActive();
}

// The leap.

void ovActorRottermiteBlack::StartJump()
{
    // There is no readiness test here, so callers ask IsJumpReady first. The run may be active
    // even when that answers true, which is why it is stopped before the leap.
    m_run->SnapStop();
    // The two factors multiply: a global scale of 1.0 gives 1.25, and a scale of 0.8 gives 1.0.
    m_jump->Start(c_jumpSpeed * GetGlobalSpeedScale());
}

bool ovActorRottermiteBlack::IsJumpReady()
{
    // The run is left out so that a leap can begin from it. An active leap counts, so leaps cannot
    // overlap.
    return !AnyCommandActiveOtherThan(m_run);
}

mlVector3D ovActorRottermiteBlack::GetJumpLocalDisplacement() const
{
    // Asks with a factor of 1.0, not with the 1.25 that StartJump applies.
    return m_jump->GetLandingDisplacementLocal(1.0f);
}

// The turn on the spot.

void ovActorRottermiteBlack::StartTurnOnSpot(bool tracking)
{
    if (!IsTurnOnSpotReady())
        return;
    // The class name in front is needed: without it this function would call itself.
    ovConcreteActorRules::StartTurnOnSpot(tracking);
}

// Death and hits.

ovDeathBase* ovActorRottermiteBlack::GetDeathCommand()
{
    return m_death;
}

void ovActorRottermiteBlack::StartHit()
{
    if (!IsHitReady())
        return;
    // Stops the listed commands first. The reaction is one of them, so starting it earlier would
    // stop it at once.
    StopAllCommands();
    m_hit->Start();
}

void ovActorRottermiteBlack::StopHit()
{
    m_hit->Stop();
}

bool ovActorRottermiteBlack::IsHitActive()
{
    return m_hit->IsActive();
}

bool ovActorRottermiteBlack::IsHitReady()
{
    // A leap runs to its end even when the body is hit, and a reaction already playing is not
    // restarted by further hits.
    return !m_hit->IsActive() && !m_jump->IsActive();
}
