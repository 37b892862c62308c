/*
 * Drives one hovering body: the constructor builds the records, the commands that read them, the
 * bomb gun and the glow, and the destructor takes them down again. Initialise and Uninitialise
 * bracket a spell in play and may be repeated on the same body, so state that wears down during
 * play is reset in Initialise. Requests come in pairs, an Is...Ready test and a Start... call, and
 * a running death makes both moving and attacking unready. The held hover sound handle, with 0 for
 * none, ties Initialise, the update and the stopping paths together.
 */
#include "game/actors/kinds/OV_ActorKelortian.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/actors/commands/OV_DeathCreatures.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveFlying.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/enemyweapons/OV_KelortianPowerupSequence.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

#include <algorithm>

namespace
{

// Used twice: the move record takes it, and the constructor looks up the looping clip by it.
const char c_hoverName[] = "HOVER";
constexpr float c_bombReleaseTime = 0.01f;
constexpr float c_idleTime = 0.5f;
constexpr float c_maxSpeed = 10.0f;
constexpr float c_acceleration = 15.0f;
constexpr float c_tiltDegrees = 15.0f;
constexpr float c_movingPitch = 1.0f;
constexpr float c_stillPitch = 0.9f;
// Multiplies health in points, not as a share of the maximum, so bodies with more health stay at
// the top pitch for longer.
constexpr float c_pitchPerHealth = 0.2f;
constexpr float c_lowestPitch = 0.4f;
constexpr float c_highestPitch = 1.0f;

} // namespace

ovActorKelortian::ovActorKelortian()
{
    // The body record has to be filled before PostBaseClassConstructor reads it, and the model,
    // node and surface animation used further down are asked for only after that call.
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Kelortian";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Kelortian";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strPhysicsAlien.c_str();
    m_bodyRecord->m_followNormalisation = true;
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_targetNodeName = nullptr;
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject =
        static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(5);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(10);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    PostBaseClassConstructor(m_bodyRecord, true);

    m_gunRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_KelortianBomb,
                                              &ovCreatureDB::c_nodeName_FIRE, -1.0f};
    // The gun must exist before the bomb throw's record, which stores its pointer.
    m_gun = new ovActorWeapon(m_gunRecord);
    m_target = new ovActorTarget(1);

    m_bombThrowRecord = new ovAttackSimpleGunStaticData{this,  &ovCreatureDB::c_animName_SHOOT,
                                                        1,     c_bombReleaseTime,
                                                        m_gun, 0.0f,
                                                        1.0f,  ovSoundList::None,
                                                        0.0f,  1.0f};
    // Nothing to play: the reaction is never active, only its thresholds count.
    m_hitRecord = new ovHitReactSimpleAnimStaticData;
    m_hitRecord->m_actor = this;
    m_hitRecord->m_animationName = nullptr;
    m_hitRecord->m_sound = ovSoundList::None;
    m_hitRecord->m_playbackSpeed = 1.0f;
    m_moveRecord = new ovMoveSaucerStaticData{c_maxSpeed, c_acceleration, c_tiltDegrees, c_hoverName};
    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    auto* idleRecord = new ovIdleDummyStaticData;
    idleRecord->m_duration = c_idleTime;

    m_bombThrow = new ovAttackSimpleGun(m_bombThrowRecord);
    AddCommand(m_bombThrow);
    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);
    // This record and the idle one are kept in locals because their commands own them; the other
    // records are members that the destructor deletes.
    auto* deathRecord = new ovDeathKelortianStaticData;
    deathRecord->m_actorBase = this;
    deathRecord->m_animationName = &ovCreatureDB::c_animName_DIE;
    deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(13);
    deathRecord->m_surfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(5);
    deathRecord->m_gibSetType = static_cast<ovCharacterGibSetType>(9);
    deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    deathRecord->m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    deathRecord->m_burstOffset = mlVector3D(0.0f, 0.0f, 0.0f);
    deathRecord->m_thrownNodeName = &ovCreatureDB::c_nodeName_Kelortian;
    deathRecord->m_spunNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_death = new ovDeathKelortian(deathRecord);
    AddCommand(m_death);
    m_move = new ovMoveSaucer(GetActor(), m_moveRecord);
    AddCommand(m_move);
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    m_idle = new ovIdleDummy(idleRecord);
    AddCommand(m_idle);

    // The charge's glow hangs under the body's "FIRE" node while it runs.
    m_powerupSequence = new ovKelortianPowerupSequence(*GetNode());
    // May be null for a model without the clip, hence the tests wherever m_hover is used.
    m_hover = GetActor()->GetController(kswString(c_hoverName));

    SetOrientCommand(m_turn);
    SetIdleCommand(m_idle);
    SetTarget(m_target);
    AddGun(m_gun);
    SetUpdateRules(DeathStep_Usual, Stationary_NoCommandMoving);
    SetHitFlashColour(0.2f, 1.5f, 0.5f, 1.0f);
}

ovActorKelortian::~ovActorKelortian()
{
    // Comes first, while the commands, the gun and the records still exist. After it each command
    // goes before its record, and the body record goes last.
    PreBaseClassDestructor();
    StopHoverSound();
    delete m_target;
    delete m_gun;
    delete m_gunRecord;
    delete m_bombThrow;
    delete m_bombThrowRecord;
    delete m_hit;
    delete m_hitRecord;
    delete m_death;
    delete m_move;
    delete m_moveRecord;
    delete m_turn;
    delete m_turnRecord;
    delete m_idle;
    delete m_powerupSequence;
    delete m_bodyRecord;
}

void ovActorKelortian::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                  ovCreatureBase* creature)
{
    ovActorSimple::Initialise(position, orientation, creature);
    m_gun->Initialise(creature);
    if (m_hover != nullptr)
    {
        m_hover->SetPlaybackType(bkAnimationPlaybackType::loop);
        m_hover->SetPlaying(true);
    }
    // Gives up a handle still held from an earlier Initialise; overwriting it would leave that
    // loop playing with nothing able to stop it.
    StopHoverSound();
    m_hoverSound = ovCommandSound::PlayLooping(ovSoundList::Kelortian_Hover, GetPosition());
    m_moveSpeedFactor = 1.0f;
    // Without this reset a reused body would keep the lowered threshold of its last life and might
    // not react to hits.
    m_hitThreshold = c_firstHitThreshold;
}

void ovActorKelortian::Uninitialise()
{
    ovActorSimple::Uninitialise();
    m_gun->Uninitialise();
    if (m_hover != nullptr)
        m_hover->SetPlaying(false);
    StopHoverSound();
}

void ovActorKelortian::StopHoverSound()
{
    // Nothing held: nothing to stop, with or without the looping player.
    if (m_hoverSound == 0)
        return;
    ovCommandSound::StopLooping(m_hoverSound);
    // Zeroing the handle makes repeated calls harmless: Uninitialise, StopKindRunning and the
    // destructor can each arrive here for the same sound.
    m_hoverSound = 0;
}

bool ovActorKelortian::GetTargetPosition(int, mlVector3D& out)
{
    // The offset is along the world's z axis, so tilting the body does not shift the point
    // sideways.
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

void ovActorKelortian::SetGlobalSpeedScale(float scale)
{
    ovActorSimple::SetGlobalSpeedScale(scale);
    // Reads the scale back from the base, so the clip and the moves use the same value.
    if (m_hover != nullptr)
        m_hover->SetPlaybackSpeed(GetGlobalSpeedScale());
}

void ovActorKelortian::StartAlert()
{
    if (IsAlertReady())
        SetAlert(true, false);
}

void ovActorKelortian::StartMove(const mlVector3D& target)
{
    // The factor is read at this moment: a later change to m_moveSpeedFactor reaches the saucer
    // only with the next StartMove. A factor of 0.5 at scale 1 passes 0.5.
    if (IsMoveReady())
        m_move->Start(target, m_moveSpeedFactor * GetGlobalSpeedScale(), 1.0f);
}

void ovActorKelortian::StopMove()
{
    m_move->SnapStop();
}

bool ovActorKelortian::IsMoveActive()
{
    // A dying body counts as moving, so StopMove does not make this false until the death ends.
    return m_move->IsActive() || m_death->IsActive();
}

bool ovActorKelortian::IsMoveReady()
{
    // A move under way does not matter here, so a new target can be given in mid-flight.
    return !m_death->IsActive();
}

void ovActorKelortian::StartAttack(int attack)
{
    // The aim is copied before the throw starts, so the bomb command finds the gun already pointed
    // at target 0.
    m_target->CopyTargetInto(0, m_gun->GetAimControl());
    if (attack == 0)
        m_bombThrow->Start();
}

ovActorInterestPointInfo2Wrapper* ovActorKelortian::GetTargetControl(int)
{
    // One control: every number aims through it.
    return m_target->GetTargetControl(0);
}

void ovActorKelortian::StopAttack(int attack)
{
    if (attack == 0)
        m_bombThrow->Stop();
}

bool ovActorKelortian::IsAttackActive(int attack)
{
    return attack == 0 && m_bombThrow->IsActive();
}

bool ovActorKelortian::IsAttackReady(int attack)
{
    if (!ovActorSimple::IsAttackReady(attack))
        return false;
    // Asking has a side effect: the request is cached before the gun's readiness is read, so
    // polling this is what gets a shot in hand.
    m_gun->CacheFireRequest();
    return m_gun->IsReadyToFire() && !IsAttackActive(attack) && !m_death->IsActive();
}

ovDeathBase* ovActorKelortian::GetDeathCommand()
{
    return m_death;
}

void ovActorKelortian::StartDeath(plxCollisionNode::ObjectCollisionData* data)
{
    // A body exactly at rest has no flight to be thrown along, so a sideways direction in its own
    // frame stands in for the zero vector.
    mlVector3D direction = m_move->GetVelocity();
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f)
    {
        // Bodies dying at rest fall to alternate sides of their own frames.
        static mlVector3D s_restingFall = mlVectorY;
        direction = GetOrientation().TransformVector(s_restingFall);
        // The static is shared by all bodies of this kind: the first to die at rest takes its own
        // +y side, the next -y, whichever bodies they are.
        s_restingFall = -s_restingFall;
    }
    // Without collision data the body's own position serves as the hit point.
    m_death->Start(data != nullptr ? data->m_position : GetPosition(), direction);
    m_powerupSequence->Stop();
}

void ovActorKelortian::StartHit()
{
    if (!IsHitReady())
        return;
    m_hit->Start();
    // Each reaction uses up a threshold. At 75% health the first one fires (0.75 < 0.8) and leaves
    // 0.3; at 25% the second leaves -0.2, which no living body can be below, so there are no more
    // until Initialise.
    m_hitThreshold -= c_hitThresholdDrop;
}

void ovActorKelortian::StopHit()
{
    m_hit->Stop();
}

bool ovActorKelortian::IsHitActive()
{
    return m_hit->IsActive();
}

bool ovActorKelortian::IsHitReady()
{
    // The comparison is strict: at exactly 80% health the first reaction is not yet ready.
    return GetHealth() > 0.0f && !m_hit->IsActive() && GetHealth() / GetMaxHealth() < m_hitThreshold;
}

mlVector3D ovActorKelortian::GetVelocity() const
{
    return m_move->GetVelocity();
}

float ovActorKelortian::HoverPitch()
{
    // With 4 health the pitch is 0.8 moving and 0.72 still. From 5 health up a moving body stays
    // at 1, and at 2 or less both cases sit at 0.4.
    const float pitch = (IsMoving() ? c_movingPitch : c_stillPitch) * c_pitchPerHealth * GetHealth();
    return std::clamp(pitch, c_lowestPitch, c_highestPitch);
}

void ovActorKelortian::UpdateKind(float elapsed)
{
    // Stepped before the sound test, so the glow runs on even when no hover sound is held.
    m_powerupSequence->UpdateSimulation(elapsed);
    if (m_hoverSound == 0)
        return;
    ovCommandSound::SetLoopingPitch(m_hoverSound, HoverPitch());
    ovCommandSound::SetLoopingPosition(m_hoverSound, GetPosition());
}
