/*
 * Assembles a walking, club-swinging body from static data records and the weapon and command
 * objects built on them, then answers the creature's requests by passing them to those commands.
 * The constructor fills each record before it builds the object that takes it, and adds the
 * commands in their update order. Initialise prepares the body for one time in play by running the
 * shared rules and setting m_hitThreshold afresh. StartHit and IsHitReady share that threshold,
 * which limits the hit reaction. The destructor deletes each object ahead of its record.
 */
#include "game/actors/kinds/OV_ActorMulkoran.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackSalvoSwing.h"
#include "game/actors/commands/OV_DeathDelayedGoop.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/enemies/OV_CustomMoveLogic.h"
#include "game/enemies/OV_EnemyBodyRecords.h"

#include "animation/BK_AnimationActor.h"

namespace
{

const float c_mulkoranSteps[] = {0.53f, 0.04f};
constexpr float c_mulkoranTurnRate = 376.99112f;

} // namespace

ovActorMulkoran::ovActorMulkoran()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Mulkoran";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Mulkoran";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlienBackground.c_str();
    m_bodyRecord->m_followNormalisation = true;
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_targetNodeName = nullptr;
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(18);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(10);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    // The record must be complete by now, since it is handed over here. The code below uses
    // GetActor without a test and so relies on the model being there after this call.
    PostBaseClassConstructor(m_bodyRecord, true);

    // The box it is hit by is three quarters of the modelled one.
    if (spSceneNode* box = GetActor()->FindNode(m_bodyRecord->m_collisionNodeName))
        box->SetScale(c_collisionScale * box->GetScale());

    m_clubRecord = new ovActorMeleeWeaponStaticData{this, ovWeaponSystem::WeaponType_MulkoranClub,
                                                    &ovCreatureDB::c_nodeName_CollGeo_MeleeWeapon};
    m_club = new ovActorMeleeWeapon(m_clubRecord);
    SetMelee(m_club);

    m_moveRecord = ovEnemyRecords::BipedMove(this, "WALK", nullptr, 2.5f, 1.6f, ovSoundList::Alien_Boot_Step,
                                             c_mulkoranSteps);
    m_moveRecord->m_walkTweenTime = 0.2f;
    // The walk command reaches this logic through m_moveRecord, so it must be in the record before
    // the command is built, and the destructor deletes it after both.
    m_customMoveLogic = ovCustomMoveLogic::Create(this);
    m_moveRecord->m_customMoveLogic = m_customMoveLogic;
    m_move = new ovMoveBipedWithCreatureAvoidance(GetActor(), m_moveRecord);
    AddCommand(m_move);
    SetMoveCommand(m_move);

    m_deathRecord = ovEnemyRecords::GoopDeath(this, ovSoundList::Mulkoran_Die, 0, 18,
                                              spColor(115.0f / 255.0f, 98.0f / 255.0f, 139.0f / 255.0f, 1.0f));
    m_deathRecord->m_secondSound = ovSoundList::Mulkoran_Fall;
    m_deathRecord->m_secondSoundDelay = 0.4f;
    m_deathRecord->m_alwaysPlayFirstSound = true;
    m_deathRecord->m_stopSlideTime = 0.45f;
    m_deathRecord->m_shakeBeforeBurst = false;
    // One third over one twelfth makes four periods in a full shake.
    m_deathRecord->m_shakePeriod = 1.0f / 12.0f;
    m_deathRecord->m_shakeDuration = 1.0f / 3.0f;
    m_deathRecord->m_gibSetType = static_cast<ovCharacterGibSetType>(9);
    m_death = new ovDeathDelayedGoop(m_deathRecord);
    AddCommand(m_death);

    const kswString* const clubIdles[] = {&ovCreatureDB::c_animName_WAITCLUB};
    m_idle = new ovIdleAnims(ovEnemyRecords::Idles(this, clubIdles, 1, nullptr, 0, ovSoundList::None, nullptr, nullptr));
    AddCommand(m_idle);
    SetIdleCommand(m_idle);

    m_swingRecord = new ovAttackMulkoranStaticData;
    m_swingRecord->m_actor = this;
    m_swingRecord->m_animationName = "ATTACK";
    m_swingRecord->m_playbackSpeed = 1.35f;
    m_swing = new ovAttackMulkoran(m_swingRecord);
    AddCommand(m_swing);

    m_turnRecord = new ovOrientNoAnimStaticData{this, c_mulkoranTurnRate, ovSoundList::None};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    SetOrientCommand(m_turn);

    // No animation: the grunt lasts as long as its sound.
    m_hitRecord = new ovHitReactSimpleAnimStaticData;
    m_hitRecord->m_actor = this;
    m_hitRecord->m_animationName = nullptr;
    m_hitRecord->m_sound = ovSoundList::Mulkoran_Hurt;
    m_hitRecord->m_playbackSpeed = 1.0f;
    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);

    SetUpdateRules(DeathStep_UninitialiseOnly, Stationary_Never);
    SetHitFlashColour(1.3f, 0.2f, 1.7f, 1.0f);
}

ovActorMulkoran::~ovActorMulkoran()
{
    // Runs while the commands, the club and the records still exist. After it, each object is
    // deleted ahead of the record it was built from, and the body record goes last.
    PreBaseClassDestructor();
    delete m_club;
    delete m_clubRecord;
    delete m_move;
    delete m_moveRecord;
    delete m_customMoveLogic;
    delete m_death;
    delete m_deathRecord;
    delete m_idle;
    delete m_swing;
    delete m_swingRecord;
    delete m_turn;
    delete m_turnRecord;
    delete m_hit;
    delete m_hitRecord;
    delete m_bodyRecord;
}

void ovActorMulkoran::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                 ovCreatureBase* creature)
{
    InitialiseRules(position, orientation, creature);
    // Replaces the spent value that StartHit may have left from an earlier time in play.
    m_hitThreshold = c_hitThreshold;
}

void ovActorMulkoran::Uninitialise()
{
    UninitialiseRules();
}

bool ovActorMulkoran::GetTargetPosition(int, mlVector3D& out)
{
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

void ovActorMulkoran::StartMove(const mlVector3D& target)
{
    // A request made while the body is not ready is dropped, not kept for later.
    if (IsMoveReady())
        m_move->Start(target, 1.0f, 1.0f);
}

void ovActorMulkoran::StopMove()
{
    m_move->SnapStop();
}

void ovActorMulkoran::StartAttack(int)
{
    m_swing->Start();
}

ovActorInterestPointInfo2Wrapper* ovActorMulkoran::GetTargetControl(int)
{
    return nullptr;
}

int ovActorMulkoran::GetAttackNumber(int)
{
    // StartAttack, StopAttack and IsAttackActive ignore the number, so both results lead to the
    // same swing.
    return static_cast<int>(RandomBelow(2));
}

void ovActorMulkoran::StopAttack(int)
{
    m_swing->SnapStop();
}

bool ovActorMulkoran::IsAttackActive(int)
{
    return m_swing->IsActive();
}

bool ovActorMulkoran::IsAttackReady(int attack)
{
    // StartAttack makes no such test, so a caller that must not cut a running swing short has to
    // ask here first.
    return ovActorSimple::IsAttackReady(attack) && !m_swing->IsActive();
}

ovDeathBase* ovActorMulkoran::GetDeathCommand()
{
    return m_death;
}

void ovActorMulkoran::StartHit()
{
    if (!IsHitReady())
        return;
    m_hit->Start();
    // A living body's health fraction stays above zero and so cannot fall below -0.5, which shuts
    // the reaction off. With a maximum of 100, a drop to 69 gives 0.69, under 0.7, and starts the
    // grunt; a later drop to 20 gives 0.2, which is not under -0.5.
    m_hitThreshold = c_spentHitThreshold;
}

void ovActorMulkoran::StopHit()
{
    m_hit->Stop();
}

bool ovActorMulkoran::IsHitActive()
{
    return m_hit->IsActive();
}

bool ovActorMulkoran::IsHitReady()
{
    // The comparison is strict, so a fraction equal to the threshold does not count. Health is
    // tested first, and a dead body is refused without a look at the fraction.
    return GetHealth() > 0.0f && !m_hit->IsActive() && GetHealth() / GetMaxHealth() < m_hitThreshold;
}
