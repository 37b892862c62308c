/*
 * Drives a flying body with one weapon and two attacks, one for the ground and one for the hover.
 * GetAttackNumber picks between them by height, and that number is then passed to IsAttackReady,
 * which obtains the fire request, and to StartAttack, which aims and starts the command. The
 * flight, the turn and the target are handed to the base, while attacks and side-steps are handled
 * here. When health is gone and no death is running, Update itself takes the body out of play. The
 * dead flag also marks a body that is out of play, so Initialise has to clear it.
 */
#include "game/enemies/OV_ActorDrepp.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_DeathCreatures.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/enemies/OV_MoveTakeOffLand.h"
#include "game/enemies/OV_StopAndAttack.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "physics/PL_CollisionScene.h"

const kswString ovActorDrepp::c_animName_FLY = "FLY";
const kswString ovActorDrepp::c_animName_LAUNCH = "LAUNCH";
const kswString ovActorDrepp::c_animName_LAND = "LAND";
const kswString ovActorDrepp::c_animName_SHOOT2 = "SHOOT2";

namespace
{

constexpr float c_dreppTakeOffTime = 1.17f;
constexpr float c_dreppLandingTime = 1.43f;
constexpr float c_dreppTopSpeed = 3.0f;
constexpr float c_dreppAcceleration = 2.0f;
constexpr float c_dreppLandSoundTime = 0.72f;
constexpr float c_dreppHoverReleaseTime = 0.27f;
constexpr float c_dreppChargeUpTime = 1.2f;
constexpr float c_dreppAimOffset = 2.0f;
constexpr float c_dreppGroundReleaseTime = 0.66f;
constexpr float c_dreppGroundChargeTime = 0.5f;
constexpr float c_dreppSideStepStart = 0.25f;
constexpr float c_dreppSideStepStop = 0.97f;
constexpr float c_dreppBlobShadowRadius = 0.25f;
// This number and the next are cast straight to enum types in the constructor, so the compiler
// will not notice if either enum is renumbered.
constexpr int c_dreppTeleportSurfaceObject = 19;
constexpr int c_dreppTeleportGibSet = 10;

// Builds the record for one side-step, which the caller owns. The two sides differ only in
// animation and in the sign of the speed.
ovAmbushSimpleStaticData* DreppSideStep(const kswString* animation, float speed)
{
    auto* record = new ovAmbushSimpleStaticData;
    record->m_controllerName = animation;
    record->m_startTranslationTime = c_dreppSideStepStart;
    record->m_stopTranslationTime = c_dreppSideStepStop;
    record->m_sidewaysSpeed = speed;
    return record;
}

} // namespace

ovActorDrepp::ovActorDrepp()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Drepp";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Drepp";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_blobShadowRadius = c_dreppBlobShadowRadius;
    m_bodyRecord->m_teleportSurfaceObject =
        static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(c_dreppTeleportSurfaceObject);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(c_dreppTeleportGibSet);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    // The base finishes its set-up from the filled record here. GetActor(), GetNode() and
    // GetSurfacePropertiesAnimation() are used only after this point.
    PostBaseClassConstructor(m_bodyRecord, true);

    m_flightRecord = new ovMoveTakeOffLandStaticData;
    m_flightRecord->m_flyAnimation = &c_animName_FLY;
    m_flightRecord->m_launchAnimation = &c_animName_LAUNCH;
    m_flightRecord->m_landAnimation = &c_animName_LAND;
    m_flightRecord->m_takeOffTime = c_dreppTakeOffTime;
    m_flightRecord->m_landingTime = c_dreppLandingTime;
    // GetAttackNumber reads the same field as its limit between ground and hover attack, so
    // changing it moves that boundary as well as the landing.
    m_flightRecord->m_landingHeight = c_landingHeight;
    m_flightRecord->m_topSpeed = c_dreppTopSpeed;
    m_flightRecord->m_acceleration = c_dreppAcceleration;
    m_flightRecord->m_flyWeightBlending = false;
    m_flightRecord->m_actor = this;
    // Each body flies at its own pace, from 0.5 to 1.5 times the record's.
    m_flightRecord->m_speedVariation = 1.0f + (RandomFloat(0.0f, 1.0f) - 0.5f);
    m_flightRecord->m_landSoundTime = c_dreppLandSoundTime;
    m_flightRecord->m_flightSound = ovSoundList::Drepp_Fly;
    m_move = new ovMoveTakeOffLand(GetActor(), m_flightRecord);
    AddCommand(m_move);

    m_weaponRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_DreppBazooka,
                                                 &ovCreatureDB::c_nodeName_FIRE, -1.0f};
    // Both attack records point at this one weapon, so it is created before them. A request cached
    // by IsAttackReady serves whichever attack is started next.
    m_weapon = new ovActorWeapon(m_weaponRecord);

    m_hoverAttackRecord = new ovStopAndAttackStaticData;
    m_hoverAttackRecord->m_actor = this;
    m_hoverAttackRecord->m_pauseAnimation = c_animName_FLY;
    m_hoverAttackRecord->m_attackAnimation = c_animName_SHOOT2;
    // A starting value only, like the shot count of the ground attack below: Initialise replaces
    // both with the creature's clip size.
    m_hoverAttackRecord->m_shotsPerAttack = 1;
    m_hoverAttackRecord->m_releaseTime = c_dreppHoverReleaseTime;
    m_hoverAttackRecord->m_weapon = m_weapon;
    m_hoverAttackRecord->m_chargeUpTime = c_dreppChargeUpTime;
    m_hoverAttackRecord->m_attackSound = ovSoundList::Drepp_Attack;
    m_hoverAttackRecord->m_aimOffset = c_dreppAimOffset;
    m_hoverAttack = new ovStopAndAttack(m_hoverAttackRecord);
    AddCommand(m_hoverAttack);

    // The values are matched to the fields by position alone, so reordering the struct's fields
    // would silently shift those whose types still convert.
    m_groundAttackRecord = new ovAttackSimpleGunStaticData{this,
                                                           &ovCreatureDB::c_animName_SHOOT,
                                                           1,
                                                           c_dreppGroundReleaseTime,
                                                           m_weapon,
                                                           0.0f,
                                                           1.0f,
                                                           ovSoundList::Drepp_Attack,
                                                           c_dreppGroundChargeTime,
                                                           1.0f};
    m_groundAttack = new ovAttackSimpleGun(m_groundAttackRecord);
    AddCommand(m_groundAttack);

    // StartAttack reads index 0 of this target when it aims the weapon.
    m_target = new ovActorTarget(1);

    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);

    // As the signs show, positive speed goes with the left step and negative with the right, both
    // at the same size.
    m_leftStepRecord = DreppSideStep(&ovCreatureDB::c_animName_LSIDESTEP, c_sideStepSpeed);
    m_leftStep = new ovAmbushSimple(GetActor(), m_leftStepRecord);
    AddCommand(m_leftStep);
    m_rightStepRecord = DreppSideStep(&ovCreatureDB::c_animName_RSIDESTEP, -c_sideStepSpeed);
    m_rightStep = new ovAmbushSimple(GetActor(), m_rightStepRecord);
    AddCommand(m_rightStep);

    m_hitRecord = new ovHitReactSimpleAnimStaticData;
    m_hitRecord->m_actor = this;
    m_hitRecord->m_animationName = &ovCreatureDB::c_animName_HIT;
    m_hitRecord->m_sound = ovSoundList::Drepp_Hit;
    m_hitRecord->m_playbackSpeed = 1.0f;
    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);

    auto* deathRecord = new ovDeathDreppStaticData;
    deathRecord->m_actorBase = this;
    deathRecord->m_animationName = &ovCreatureDB::c_animName_DIE;
    deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(0);
    deathRecord->m_surfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_Drepp;
    deathRecord->m_gibSetType = ovCharacterGibSetType_Default;
    deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    deathRecord->m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    deathRecord->m_burstOffset = mlVector3D(0.0f, 0.0f, 0.0f);
    deathRecord->m_thrownNodeName = &ovCreatureDB::c_nodeName_Drepp;
    deathRecord->m_spunNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    deathRecord->m_sound = ovSoundList::Drepp_Die;
    m_death = new ovDeathDrepp(deathRecord);
    AddCommand(m_death);

    // Looked up once and kept. GetAttackNumber uses the pointer without a null test, so the
    // animation prototype must contain a FLY controller.
    m_fly = GetActor()->GetController(c_animName_FLY);
    // The scale is applied once per body, here and not in Initialise, so coming back into play
    // does not apply it again.
    GetNode()->Scale(c_nodeScale);

    // The groups this class does not take over itself.
    SetMoveCommand(m_move);
    SetOrientCommand(m_turn);
    SetTarget(m_target);
}

// The commands are deleted before the weapon, the target and the records, since the records they
// were built from point at the weapon and at this actor.
ovActorDrepp::~ovActorDrepp()
{
    PreBaseClassDestructor();
    delete m_move;
    delete m_hoverAttack;
    delete m_groundAttack;
    delete m_turn;
    delete m_leftStep;
    delete m_rightStep;
    delete m_hit;
    delete m_death;
    delete m_weapon;
    delete m_target;
    delete m_flightRecord;
    delete m_weaponRecord;
    delete m_hoverAttackRecord;
    delete m_groundAttackRecord;
    delete m_turnRecord;
    delete m_leftStepRecord;
    delete m_rightStepRecord;
    delete m_hitRecord;
    delete m_bodyRecord;
}

void ovActorDrepp::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                              ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    // One count feeds both attacks, so the creature fires the same number of shots from the ground
    // as in the air. Without a value the count is 1.
    const int shots =
        ovCreatureDataManager::GetInteger(creature, ovInitialCreatureData::DataElementClipSize, 1);
    m_hoverAttackRecord->m_shotsPerAttack = shots;
    m_groundAttackRecord->m_shotCount = shots;
    m_weapon->Initialise(creature);
    // Uninitialise leaves the dead flag set, so a body used again would enter play as dead without
    // this.
    SetDead(false);
}

// The flag is set even when the body leaves play alive. The order matters: SnapStop has to follow
// the base call and SetDead, because the ordinary stop made while the body lives leaves the flight
// sound on.
void ovActorDrepp::Uninitialise()
{
    ovActorSimple::Uninitialise();
    m_weapon->Uninitialise();
    SetDead(true);
    // The commands were stopped while the body still lived, which keeps the flight sound: a body
    // out of play makes none.
    m_move->SnapStop();
}

void ovActorDrepp::Update(float dt)
{
    // The death runs to its end before the body leaves play.
    if (!(GetHealth() > 0.0f) && !m_death->IsActive())
    {
        // Setting the flag first means the base part of Uninitialise already sees a dead body on
        // this path. The return then keeps the commands from being updated on a body that has just
        // left play. Callers must expect Update to end with the body uninitialised.
        SetDead(true);
        Uninitialise();
        return;
    }
    UpdateAllCommands(dt);
}

// The index is ignored: there is one aim point, straight up the z axis from the position. The
// offset is not turned with the body, so it does not tilt when the body does.
bool ovActorDrepp::GetTargetPosition(int, mlVector3D& out)
{
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

// Gives 1 for the hover attack and 0 for the ground attack; any option other than 0 gets the
// ground attack at once. The comparison is strict, so a height exactly equal to the landing height
// still counts as ground.
int ovActorDrepp::GetAttackNumber(int option)
{
    if (option != 0)
        return 0;
    plHeightMapResult ground{};
    if (plCollisionScene::GetHeightMapData(ground, GetPosition(), 0))
        return ground.m_height > m_flightRecord->m_landingHeight ? 1 : 0;
    // Without height data the flight animation decides instead: if it is playing, the body is
    // taken to be in the air. The zeroed result is not read in this case.
    return m_fly->IsPlaying() ? 1 : 0;
}

// The aim is refreshed before the test, so a refused start still moves it to the current target. A
// hit reaction does not block an attack, but any other active command does, including an attack
// already running. Numbers other than 0 and 1 start nothing.
void ovActorDrepp::StartAttack(int attack)
{
    m_target->CopyTargetInto(0, m_weapon->GetAimControl());
    if (AnyCommandActiveOtherThan(m_hit))
        return;
    if (attack == 0)
        m_groundAttack->Start();
    else if (attack == 1)
        m_hoverAttack->Start();
}

void ovActorDrepp::StopAttack(int attack)
{
    if (attack == 0)
        m_groundAttack->Stop();
    else if (attack == 1)
        m_hoverAttack->Stop();
}

bool ovActorDrepp::IsAttackActive(int attack)
{
    if (attack == 0)
        return m_groundAttack->IsActive();
    if (attack == 1)
        return m_hoverAttack->IsActive();
    return false;
}

// The number is not checked against the height here, so it should come fresh from GetAttackNumber;
// a body that has since taken off or landed would otherwise use the wrong attack. The base test
// comes first, which avoids caching a request for an attack it refuses.
bool ovActorDrepp::IsAttackReady(int attack)
{
    if (!ovActorSimple::IsAttackReady(attack))
        return false;
    // Asking is what obtains the request the attack will fire.
    m_weapon->CacheFireRequest();
    if (attack == 0)
        return !m_groundAttack->IsActive() && m_weapon->IsReadyToFire();
    if (attack == 1)
        return !m_hoverAttack->IsActive() && m_weapon->IsReadyToFire();
    return false;
}

// Starts without any test of its own, so the caller has to ask IsAmbushReady first.
void ovActorDrepp::StartAmbush(bool left)
{
    GetStep(left)->Start(GetGlobalSpeedScale());
}

void ovActorDrepp::StopAmbush(bool left)
{
    GetStep(left)->Stop();
}

bool ovActorDrepp::IsAmbushActive(bool left)
{
    return GetStep(left)->IsActive();
}

bool ovActorDrepp::IsAmbushReady(bool left)
{
    ovAmbushSimple* step = GetStep(left);
    // Taken together the two tests mean that no command at all may be active. A running step is
    // not ready again until it has ended, even if its slide is already over.
    return !AnyCommandActiveOtherThan(step) && !step->IsActive();
}

ovDeathBase* ovActorDrepp::GetDeathCommand()
{
    return m_death;
}
