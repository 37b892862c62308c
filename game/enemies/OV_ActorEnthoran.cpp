/*
 * Builds the Enthoran's flying body and runs it from entering play to its death. The constructor
 * fills one data record per command, joins weapon, target and commands through them, and hands the
 * move, the turn and the target to the base class. An attack takes two calls in order:
 * IsAttackReady obtains the fire request, then StartAttack copies the target into the aim and
 * starts the gun. Update drives the commands, ends the special state and takes the body out of
 * play once its death is over. The m_special flag ties these together, since it blocks attack 0
 * and counts as a running attack.
 */
#include "game/enemies/OV_ActorEnthoran.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_DeathCreatures.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/enemies/OV_MoveEnthoran.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "physics/nodes/PL_CollisionNode.h"

// The records hold the addresses of these names, so the strings must outlive every Enthoran.
const kswString ovActorEnthoran::c_animName_FLY = "FLY";
const kswString ovActorEnthoran::c_animName_HIT_DIE = "HIT-DIE";

namespace
{

constexpr float c_enthoranReleaseTime = 0.01f;
constexpr float c_enthoranBlobShadowRadius = 0.25f;
constexpr float c_enthoranTopSpeed = 21.0f;
constexpr float c_enthoranAcceleration = 28.0f;
constexpr float c_enthoranNearDistance = 10.0f;
constexpr float c_enthoranFlySoundTime = 0.01f;

} // namespace

ovActorEnthoran::ovActorEnthoran()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Enthoran";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Enthoran";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlienBackground.c_str();
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_blobShadowRadius = c_enthoranBlobShadowRadius;
    m_bodyRecord->m_teleportSurfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    m_bodyRecord->m_teleportGibSet = ovCharacterGibSetType_None;
    m_bodyRecord->m_alertSound = ovSoundList::None;
    // The body record must be complete before it is handed over here. The model is asked for
    // through GetActor() only after this call.
    PostBaseClassConstructor(m_bodyRecord, true);

    m_weaponRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_EnthoranGun,
                                                 &ovCreatureDB::c_nodeName_FIRE, -1.0f};
    // The weapon is made before the gun record, which takes the pointer as it stands at that
    // moment.
    m_weapon = new ovActorWeapon(m_weaponRecord);
    // One target slot, so index 0 is the one StartAttack copies from.
    m_target = new ovActorTarget(1);

    m_gunRecord = new ovAttackSimpleGunStaticData{this,
                                                  &ovCreatureDB::c_animName_SHOOT,
                                                  1,
                                                  c_enthoranReleaseTime,
                                                  m_weapon,
                                                  0.0f,
                                                  1.0f,
                                                  ovSoundList::None,
                                                  0.0f,
                                                  1.0f};
    m_gun = new ovAttackSimpleGun(m_gunRecord);
    AddCommand(m_gun);

    m_hitRecord = new ovHitReactSimpleAnimStaticData;
    m_hitRecord->m_actor = this;
    m_hitRecord->m_animationName = &c_animName_HIT_DIE;
    m_hitRecord->m_sound = ovSoundList::Enthoran_Attack;
    m_hitRecord->m_playbackSpeed = 1.0f;
    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);

    // Kept in a local because the death command takes ownership of it, which is why the destructor
    // deletes no death record.
    auto* deathRecord = new ovDeathEnthoranStaticData;
    deathRecord->m_actorBase = this;
    deathRecord->m_explosionType = ovAlienExplosionType_None;
    deathRecord->m_surfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_Enthoran;
    deathRecord->m_gibSetType = ovCharacterGibSetType_Default;
    deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    deathRecord->m_color = spColor(0.44f, 0.25f, 0.21f, 1.0f);
    deathRecord->m_thrownNodeName = &ovCreatureDB::c_nodeName_Enthoran;
    deathRecord->m_spunNodeName = &ovCreatureDB::c_nodeName_FULCRUM;
    m_death = new ovDeathEnthoran(deathRecord);
    AddCommand(m_death);

    m_moveRecord = new ovMoveEnthoranStaticData;
    m_moveRecord->m_topSpeed = c_enthoranTopSpeed;
    m_moveRecord->m_acceleration = c_enthoranAcceleration;
    m_moveRecord->m_nearDistance = c_enthoranNearDistance;
    m_moveRecord->m_soundTime = c_enthoranFlySoundTime;
    m_moveRecord->m_flightSound = ovSoundList::Enthoran_Fly;
    m_moveRecord->m_flyAnimation = &c_animName_FLY;
    m_move = new ovMoveEnthoran(GetActor(), m_moveRecord);
    AddCommand(m_move);

    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);

    // The model must have a FLY controller: Initialise and StartSpecific use this pointer without
    // testing it.
    m_fly = GetActor()->GetController(c_animName_FLY);

    // The groups this class does not take over itself.
    SetMoveCommand(m_move);
    SetOrientCommand(m_turn);
    SetTarget(m_target);
}

ovActorEnthoran::~ovActorEnthoran()
{
    // The base lets go first. The commands follow, and the weapon, target and records they point
    // to are deleted after them.
    PreBaseClassDestructor();
    delete m_gun;
    delete m_hit;
    delete m_death;
    delete m_move;
    delete m_turn;
    delete m_weapon;
    delete m_target;
    delete m_gunRecord;
    delete m_hitRecord;
    delete m_moveRecord;
    delete m_turnRecord;
    delete m_weaponRecord;
    delete m_bodyRecord;
}

void ovActorEnthoran::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                 ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    m_weapon->Initialise(creature);
    // Set anew for each creature, in the record the gun was built with: a ClipSize of 3 gives 3
    // shots, a creature without one gives 1.
    m_gunRecord->m_shotCount =
        ovCreatureDataManager::GetInteger(creature, ovInitialCreatureData::DataElementClipSize, 1);
    // Uninitialise leaves the dead flag alone, so a body that died and is used again would still
    // count as dead without this.
    SetDead(false);
    m_fly->SetPlaybackType(bkAnimationPlaybackType::loop);
    m_fly->SetPlaying(true);
}

void ovActorEnthoran::Uninitialise()
{
    // The simple actor's end of play marks the body dead; the Enthoran's keeps the flag as it was.
    const bool dead = IsDead();
    ovActorSimple::Uninitialise();
    m_weapon->Uninitialise();
    // A living body that is withdrawn stays marked alive, while one coming from Update, which sets
    // the flag first, stays dead.
    SetDead(dead);
}

void ovActorEnthoran::Update(float dt)
{
    // The death runs to its end before the body leaves play.
    if (!(GetHealth() > 0.0f) && !m_death->IsActive())
    {
        // The test comes before the commands run, so a death that ends during one update takes the
        // body out of play on the next.
        SetDead(true);
        Uninitialise();
        return;
    }
    // Also reached at zero health while the death is active, as the death is itself one of these
    // commands.
    UpdateAllCommands(dt);
    if (m_special)
    {
        // The countdown starts at 0 and StartSpecific does not refill it: a first step of 0.02
        // gives -0.02, which ends the state.
        m_specialCountdown -= dt;
        if (m_specialCountdown < 0.0f)
            StopSpecific(0);
    }
    // Asked after the commands have run, so the node follows this update's movement and not the
    // last one's.
    CollisionNodeSetStationary(!AnyCommandMoving());
}

bool ovActorEnthoran::GetTargetPosition(int, mlVector3D& out)
{
    // The offset is not turned with the body: at (4, 2, 10) the point is (4, 2, 10.25) however it
    // banks.
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

void ovActorEnthoran::StartMove(const mlVector3D& target)
{
    // A refused move is dropped, not queued, so the caller has to ask again.
    if (IsMoveReady())
        m_move->Start(target, GetGlobalSpeedScale(), GetGlobalSpeedScale());
}

void ovActorEnthoran::StartAttack(int)
{
    // There is no readiness test here. The caller goes through IsAttackReady first, which also
    // fetches the fire request.
    m_target->CopyTargetInto(0, m_weapon->GetAimControl());
    m_gun->Start();
}

void ovActorEnthoran::StopAttack(int)
{
    m_gun->Stop();
}

bool ovActorEnthoran::IsAttackActive(int)
{
    // The dodge counts as an attack, so a caller waiting for the attack to end waits for the dodge
    // too.
    return m_gun->IsActive() || m_special;
}

bool ovActorEnthoran::IsAttackReady(int attack)
{
    // Refusing here, before the weapon is asked, means no fire request is fetched for a body that
    // cannot attack.
    if (!ovActorSimple::IsAttackReady(attack))
        return false;
    if (attack != 0)
        return true;
    // Asking is what obtains the request the gun will fire.
    m_weapon->CacheFireRequest();
    return m_weapon->IsReadyToFire() && !m_gun->IsActive() && !m_special;
}

void ovActorEnthoran::StartTurnOnSpot(bool track)
{
    if (IsTurnOnSpotReady())
        ovConcreteActorRules::StartTurnOnSpot(track);
}

void ovActorEnthoran::StartAlert()
{
    if (IsAlertReady())
        SetAlert(true, false);
}

void ovActorEnthoran::StartSpecific(int)
{
    // The move gives up the wing speed first, so that it does not override the fast beat set
    // below.
    m_move->SetAnimationSpeedControl(false);
    GetCollisionNode()->Disable();
    m_special = true;
    m_fly->SetPlaybackSpeed(c_specialWingBeat);
}

void ovActorEnthoran::StopSpecific(int)
{
    // Undoes StartSpecific's two switches. The playback speed is not reset here but left to the
    // move, which controls it again.
    m_move->SetAnimationSpeedControl(true);
    GetCollisionNode()->Enable();
    m_special = false;
}

ovDeathBase* ovActorEnthoran::GetDeathCommand()
{
    return m_death;
}
