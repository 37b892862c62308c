/*
 * Equips a gunman body with its attacks, moves, side steps and reactions, each a command built on
 * a record of settings. The attacks sit in one table: 0 is a single shot, 1 a sweeping volley, and
 * the others fire at points placed around the player. One attack number selects both the command
 * and its gun, so readiness, aim and start must all be asked with the same number. GetAttackNumber
 * draws a point attack, IsAttackReady caches the gun's fire request, and StartAttack then starts
 * the command without testing readiness again.
 */
#include "game/enemies/OV_ActorSharkGuy.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_AttackPlayerRelative.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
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
#include "support/ML_Transform.h"

namespace
{

constexpr float c_sharkGuyReleaseTime = 0.05f;
constexpr float c_sharkGuyPointSpeed = 2.0f;
// The volley turns about the muzzle's y axis: the first shot 9 degrees off the target line, the last
// on it.
constexpr float c_sharkGuySweepAngle = -0.1570796f;
constexpr float c_sharkGuySweepCentre = 1.0f;
// Three trigger times 0.13 apart; the volley's record states their count separately as 3, so the
// two change together.
const float c_sharkGuyVolleyTimes[] = {0.01f, 0.14f, 0.27f};

const float c_sharkGuyRunSteps[] = {0.0f, 0.385f};
const float c_sharkGuyPatrolSteps[] = {0.2f, 0.89f};
// Both side steps share these times, and the count of 3 is passed by hand with them. The sliding
// window of 0.24 to 0.78 opens before the first sound and closes just before the last.
const float c_sharkGuyStepSounds[] = {0.37f, 0.63f, 0.79f};
constexpr float c_sharkGuyStepStart = 0.24f;
constexpr float c_sharkGuyStepStop = 0.78f;
constexpr float c_sharkGuyStepSpeed = 3.0f;

const kswString* const c_sharkGuyPatrolIdles[] = {&ovCreatureDB::c_animName_WAIT};

// The aim points of attacks 2 to 6, in the player's frame (x from the SharkGuy through the player).
struct SharkGuyPoints
{
    // How many entries of m_points are in use, at most 4. The first row uses one and leaves the
    // other three unread.
    int32_t m_count;
    mlVector3D m_points[4];
};
// Row i belongs to attack c_firstPointAttack + i, so the order of the rows decides the attack
// numbers. The second row runs along the line of fire, from 6 units short of the player up to him;
// the third and fourth run across it in opposite orders; the last starts at him and then lists
// both sides.
const SharkGuyPoints c_sharkGuyPoints[5] = {
    {1, {mlVector3D(0.0f, 0.0f, 0.25f)}},
    {4,
     {mlVector3D(-6.0f, 0.0f, 0.15f), mlVector3D(-4.0f, 0.0f, 0.15f), mlVector3D(-2.0f, 0.0f, 0.15f),
      mlVector3D(0.0f, 0.0f, 0.15f)}},
    {4,
     {mlVector3D(0.0f, 3.0f, 0.15f), mlVector3D(0.0f, 1.0f, 0.15f), mlVector3D(0.0f, -1.0f, 0.15f),
      mlVector3D(0.0f, -3.0f, 0.15f)}},
    {4,
     {mlVector3D(0.0f, -3.0f, 0.15f), mlVector3D(0.0f, -1.0f, 0.15f), mlVector3D(0.0f, 1.0f, 0.15f),
      mlVector3D(0.0f, 3.0f, 0.15f)}},
    {3, {mlVector3D(0.0f, 0.0f, 0.15f), mlVector3D(0.0f, -2.0f, 0.15f), mlVector3D(0.0f, 2.0f, 0.15f)}},
};

} // namespace

// The guns come before the attacks because the attacks' records point at them. The base setup
// comes before both, as it provides the model that the moves, squat and side steps are built on.
ovActorSharkGuy::ovActorSharkGuy()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_SharkGuy";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_SharkGuy";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_bodyRecord->m_nonAlertPoseController = &ovCreatureDB::c_animName_PATROLNEUTRAL;
    m_bodyRecord->m_targetNodeName = &ovCreatureDB::c_nodeName_Fulcrum;
    m_bodyRecord->m_targetOffset = mlVector3D(0.0f, 0.0f, 0.3f);
    m_bodyRecord->m_blobShadowRadius = 1.0f;
    m_bodyRecord->m_teleportSurfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_SharkGuy;
    m_bodyRecord->m_teleportGibSet = ovCharacterGibSetType_SharkGuy;
    m_bodyRecord->m_alertSound = ovSoundList::SharkGuy_Attack;
    PostBaseClassConstructor(m_bodyRecord, true);
    const mlTransform* own = GetActor()->GetLocalToParentTransform();
    // Multiplies the model's own scale instead of replacing it: a model already scaled by 2 ends
    // at twice c_scale. A model without a transform counts as scale 1.
    GetActor()->SetScale(c_scale * (own != nullptr ? own->GetScale() : 1.0f));

    m_firstGunRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_SharkGuyAreaEffect,
                                                   &ovCreatureDB::c_nodeName_FIRE, -1.0f};
    m_firstGun = new ovActorWeapon(m_firstGunRecord);
    AddGun(m_firstGun);
    m_secondGunRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_SharkGuyAreaEffect,
                                                    &ovCreatureDB::c_nodeName_FIRE, -1.0f};
    // Same weapon type and fire node as the first gun, but with an explicit aim for the sweeping
    // volley. GetGun hands it out for attack 1, so aim and fire request go to the gun that will
    // shoot.
    m_secondGun = new ovActorWeaponExplicitAim(m_secondGunRecord);
    AddGun(m_secondGun);
    m_target = new ovActorTarget(1);
    SetTarget(m_target);

    // One command per row of the point table, so the row count has to cover c_attackCount -
    // c_firstPointAttack. These records are not kept in members because their commands take them
    // over.
    for (int32_t i = 0; i < c_attackCount - c_firstPointAttack; ++i)
    {
        const SharkGuyPoints& points = c_sharkGuyPoints[i];
        auto* record = new ovAttackPlayerRelativePositionsStaticData;
        record->m_actor = this;
        record->m_animationName = &ovCreatureDB::c_animName_SHOOT;
        record->m_shotCount = 1;
        record->m_releaseTime = c_sharkGuyReleaseTime;
        record->m_weapon = m_firstGun;
        record->m_chargeSound = ovSoundList::SharkGuy_Gun;
        record->m_playbackSpeed = c_sharkGuyPointSpeed;
        record->m_pointCount = points.m_count;
        // Each record gets an array of its own, sized to the points in use, so it never points
        // into the constant table.
        record->m_offsets = new mlVector3D[points.m_count];
        for (int32_t k = 0; k < points.m_count; ++k)
            record->m_offsets[k] = points.m_points[k];
        // The command owns the record from here.
        m_attacks[c_firstPointAttack + i] = new ovAttackPlayerRelativePositions(record);
        AddCommand(m_attacks[c_firstPointAttack + i]);
    }

    // The values are matched to the struct's members by position, so their order must follow its
    // declaration. Unlike the point attacks' records, this one stays with the body and is deleted
    // in the destructor.
    m_shotRecord = new ovAttackSimpleGunStaticData{this,
                                                   &ovCreatureDB::c_animName_SHOOT,
                                                   1,
                                                   c_sharkGuyReleaseTime,
                                                   m_firstGun,
                                                   0.0f,
                                                   1.0f,
                                                   ovSoundList::SharkGuy_Gun,
                                                   0.0f,
                                                   1.0f};
    m_shot = new ovAttackSimpleGun(m_shotRecord);
    m_attacks[0] = m_shot;
    AddCommand(m_shot);

    m_gunSprayRecord = new ovAttackGunSprayStaticData;
    m_gunSprayRecord->m_actor = this;
    m_gunSprayRecord->m_animName = &ovCreatureDB::c_animName_MACHINEGUN;
    // Stands until Initialise puts the creature's own count here.
    m_gunSprayRecord->m_shotCount = c_defaultVolleyShots;
    m_gunSprayRecord->m_triggerCount = 3;
    m_gunSprayRecord->m_triggerTimes = c_sharkGuyVolleyTimes;
    m_gunSprayRecord->m_weapon = m_secondGun;
    m_gunSprayRecord->m_sweepAxis = mlAxis_Y;
    m_gunSprayRecord->m_sweepAngle = c_sharkGuySweepAngle;
    m_gunSprayRecord->m_sweepCentre = c_sharkGuySweepCentre;
    m_gunSprayRecord->m_playbackSpeed = 1.0f;
    m_gunSprayRecord->m_loopSound = ovSoundList::SharkGuy_Gun_Volley;
    m_gunSprayRecord->m_endSound = ovSoundList::SharkGuy_Gun_Volley_End;
    m_gunSpray = new ovAttackGunSpray(m_gunSprayRecord);
    m_attacks[1] = m_gunSpray;
    AddCommand(m_gunSpray);

    m_hitRecord = new ovHitReactSimpleAnimStaticData;
    m_hitRecord->m_actor = this;
    m_hitRecord->m_animationName = &ovCreatureDB::c_animName_HIT;
    m_hitRecord->m_sound = ovSoundList::None;
    m_hitRecord->m_playbackSpeed = 1.0f;
    m_hit = new ovHitReactSimpleAnim(m_hitRecord);
    AddCommand(m_hit);

    m_deathRecord = new ovDeathRotateToFaceReactionDirectionStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_animationName = &ovCreatureDB::c_animName_DIE;
    m_deathRecord->m_sound = ovSoundList::SharkGuy_Die;
    // The slide and the turn start together at 0; the turn ends at 0.2 and the slide at 0.35, so
    // the last stretch is slid without turning.
    m_deathRecord->m_slideSpeed = 5.0f;
    m_deathRecord->m_startSlideTime = 0.0f;
    m_deathRecord->m_stopSlideTime = 0.35f;
    m_deathRecord->m_startTurnTime = 0.0f;
    m_deathRecord->m_stopTurnTime = 0.2f;
    m_deathRecord->m_surfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_SharkGuy;
    m_deathRecord->m_gibSetType = ovCharacterGibSetType_SharkGuy;
    m_deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(0);
    m_deathRecord->m_color = spColor(0.5803922f, 0.3215686f, 0.2549020f, 1.0f);
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    m_death = new ovDeathRotateToFaceReactionDirection(m_deathRecord);
    AddCommand(m_death);

    // Each body keeps its own running and walking pace: one draw per move.
    m_alertMoveRecord = ovEnemyRecords::BipedMove(this, "RUN", nullptr, 5.0f, 1.0f + 0.6f * RandomFloat(0.0f, 1.0f),
                                                  ovSoundList::Alien_Boot_Step, c_sharkGuyRunSteps);
    // Both moves are built now and live as long as the body, though one at a time is listed; a
    // change of alertness merely swaps them.
    m_alertMove = new ovMoveBiped(GetActor(), m_alertMoveRecord);
    // A draw of 0.5 gives the walk 0.95 + 0.45 = 1.4, within 0.95 to 1.85. The run above has the
    // range 1.0 to 1.6, where 0.5 gives 1.3.
    m_patrolMoveRecord = ovEnemyRecords::BipedMove(this, "PATROL", nullptr, 2.5f,
                                                   0.95f + 0.9f * RandomFloat(0.0f, 1.0f),
                                                   ovSoundList::Alien_Boot_Step, c_sharkGuyPatrolSteps);
    m_patrolMove = new ovMoveBiped(GetActor(), m_patrolMoveRecord);
    // Only the move of the body's alertness is listed.
    AddCommand(IsAlert() ? m_alertMove : m_patrolMove);

    // The first list of idles is empty, a null with count 0, and the second holds the single
    // "WAIT". The command owns the record made here, so no member keeps it.
    m_idle = new ovIdleAnims(ovEnemyRecords::Idles(this, nullptr, 0, c_sharkGuyPatrolIdles, 1,
                                                   ovSoundList::SharkGuy_Idle,
                                                   &ovCreatureDB::c_animName_PATROLNEUTRAL, nullptr));
    AddCommand(m_idle);
    // Being listed and being the idle command are separate things, hence two calls. The squat,
    // stand-up, turn, alert and reload below are paired the same way.
    SetIdleCommand(m_idle);

    m_squatRecord = new ovSquatSimpleStaticData{&ovCreatureDB::c_animName_AMBUSH, 0};
    m_squat = new ovSquatSimple(GetActor(), m_squatRecord);
    AddCommand(m_squat);
    SetSquatCommand(m_squat);
    m_standupRecord = new ovStandupSimpleStaticData{&ovCreatureDB::c_animName_AMBUSH, 0};
    m_standup = new ovStandupSimple(GetActor(), m_standupRecord);
    AddCommand(m_standup);
    SetStandupCommand(m_standup);

    m_leftStepRecord = ovEnemyRecords::SideSlide(&ovCreatureDB::c_animName_LSIDESTEP, c_sharkGuyStepStart,
                                                 c_sharkGuyStepStop, c_sharkGuyStepSpeed, ovSoundList::None,
                                                 ovSoundList::Alien_Boot_Step, 3, c_sharkGuyStepSounds);
    m_leftStep = new ovAmbushSimple(GetActor(), m_leftStepRecord);
    AddCommand(m_leftStep);
    // The same slide as the left step with the speed negated, so it goes to the other side with
    // equal timing and sounds.
    m_rightStepRecord = ovEnemyRecords::SideSlide(&ovCreatureDB::c_animName_RSIDESTEP, c_sharkGuyStepStart,
                                                  c_sharkGuyStepStop, -c_sharkGuyStepSpeed, ovSoundList::None,
                                                  ovSoundList::Alien_Boot_Step, 3, c_sharkGuyStepSounds);
    m_rightStep = new ovAmbushSimple(GetActor(), m_rightStepRecord);
    AddCommand(m_rightStep);

    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    SetOrientCommand(m_turn);

    m_alertRecord = ovEnemyRecords::Alert(this, &ovCreatureDB::c_animName_SURPRISE,
                                          ovSoundList::SharkGuy_Attack, 0.15f, 0.28f);
    m_alert = new ovAlertSimple(m_alertRecord);
    AddCommand(m_alert);
    SetAlertCommand(m_alert);

    m_reloadRecord = new ovSimpleAnimStaticData;
    m_reloadRecord->m_actor = this;
    m_reloadRecord->m_controllerName = &ovCreatureDB::c_animName_RELOAD;
    m_reload = new ovSimpleAnim(m_reloadRecord);
    AddCommand(m_reload);
    SetReloadCommand(m_reload);
}

// The base teardown runs while the commands still exist. The commands are deleted next, then the
// guns and the target, and the records last, because the commands point into them.
ovActorSharkGuy::~ovActorSharkGuy()
{
    PreBaseClassDestructor();
    // The table also holds the single shot and the sweeping volley, so m_shot and m_gunSpray must
    // not be deleted again by their own pointers.
    for (ovAttackBase* attack : m_attacks)
        delete attack;
    delete m_hit;
    delete m_death;
    // Both moves are deleted here whichever of them is listed at this point.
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
    delete m_firstGun;
    delete m_secondGun;
    delete m_target;
    // The records of the point attacks and of the idles are absent from this list because their
    // commands own them; deleting them here would free them twice.
    delete m_shotRecord;
    delete m_gunSprayRecord;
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
    delete m_firstGunRecord;
    delete m_secondGunRecord;
    delete m_bodyRecord;
}

void ovActorSharkGuy::Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature)
{
    InitialiseRules(position, orientation, creature);
    // Changes the record the volley command was built on. It is written on each start, so a
    // creature without a value gets the default and not the count left by an earlier one.
    m_gunSprayRecord->m_shotCount = ovCreatureDataManager::GetInteger(
        creature, ovInitialCreatureData::DataElementClipSize, c_defaultVolleyShots);
    const ovInitialCreatureData* data = creature != nullptr ? creature->GetCreatureData() : nullptr;
    // No creature or no data gives option 0.
    const int32_t option = data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementActionOption, 0) : 0;
    if (option == c_crouchedActionOption)
    {
        // Puts the body straight into the crouch for a creature placed crouching. The calm
        // standing pose is then stopped so that it does not play along with it; a model without
        // that controller is left as it is.
        m_squat->SnapToSquat();
        if (bkAnimationController* neutral = GetActor()->GetController(ovCreatureDB::c_animName_PATROLNEUTRAL))
            neutral->SetPlaying(false);
    }
    // Set back on each start, as the hits of an earlier life have lowered it.
    m_hurtSoundThreshold = c_firstHurtThreshold;
}

void ovActorSharkGuy::Uninitialise()
{
    UninitialiseRules();
}

// Ignores its argument and never draws the single shot or the volley. With point attacks 2 to 6
// the draw is 0 to 4, and a 3 becomes attack 5.
int ovActorSharkGuy::GetAttackNumber(int)
{
    return static_cast<int>(RandomBelow(c_attackCount - c_firstPointAttack)) + c_firstPointAttack;
}

ovAttackBase* ovActorSharkGuy::GetAttack(int attack) const
{
    // A number outside the table gives null, which the four attack methods below test for, so such
    // a number does nothing and is never active or ready.
    return attack >= 0 && attack < c_attackCount ? m_attacks[attack] : nullptr;
}

ovActorWeapon* ovActorSharkGuy::GetGun(bool second) const
{
    return second ? m_secondGun : m_firstGun;
}

void ovActorSharkGuy::StartAttack(int attack)
{
    // Readiness is not tested here: the caller has to ask IsAttackReady first, which also obtains
    // the fire request.
    if (ovAttackBase* command = GetAttack(attack))
        command->Start();
}

void ovActorSharkGuy::StopAttack(int attack)
{
    if (ovAttackBase* command = GetAttack(attack))
        command->Stop();
}

bool ovActorSharkGuy::IsAttackActive(int attack)
{
    ovAttackBase* command = GetAttack(attack);
    return command != nullptr && command->IsActive();
}

bool ovActorSharkGuy::IsAttackReady(int attack)
{
    ovAttackBase* command = GetAttack(attack);
    // These tests come before the gun is asked, so an unknown attack, a refusal by the base or a
    // running move costs no fire request.
    if (command == nullptr || !ovActorSimple::IsAttackReady(attack) || IsMoveActive())
        return false;
    ovActorWeapon* gun = GetGun(attack == 1);
    // Asking is what obtains the request the attack will fire.
    gun->CacheFireRequest();
    return gun->IsReadyToFire() && !command->IsActive();
}

ovActorInterestPointInfo2Wrapper* ovActorSharkGuy::GetTargetControl(int attack)
{
    // The aim belongs to the gun the same attack will fire. Any number other than 1, even one
    // outside the table, gets the first gun's aim.
    return GetGun(attack == 1)->GetAimControl();
}

// Plays a hurt cry as health falls past successive marks and no animation; the hit animation is
// specific action 0. With a mark of 0.8 and a step of 0.2, a fall to 0.5 cries once and moves the
// mark to 0.6, so the next hit cries again.
void ovActorSharkGuy::StartHit()
{
    // The test is strict, so a share equal to the mark stays silent. The negated form also returns
    // when the share is not a number, as 0 divided by 0 gives.
    if (!(GetHealth() / GetMaxHealth() < m_hurtSoundThreshold))
        return;
    ovCommandSound::PlayOneShot(ovSoundList::SharkGuy_Hurt, GetPosition());
    // One step for each cry, however far the health fell. Once the mark has reached zero, no share
    // of zero or more can pass it.
    m_hurtSoundThreshold -= c_hurtThresholdStep;
}

void ovActorSharkGuy::StartSpecific(int specific)
{
    // Needs the body to be wholly free, so a hit animation never cuts into another command.
    if (specific == 0 && IsSpecificReady(0))
        m_hit->Start();
}

void ovActorSharkGuy::StopSpecific(int specific)
{
    if (specific == 0)
        m_hit->Stop();
}

bool ovActorSharkGuy::IsSpecificActive(int specific)
{
    return specific == 0 && m_hit->IsActive();
}

bool ovActorSharkGuy::IsSpecificReady(int specific)
{
    // The hit itself counts among the active commands, so a running one is not started again.
    return specific == 0 && !IsAnyCommandActive();
}

void ovActorSharkGuy::StartAmbush(bool left)
{
    // Tests readiness itself, unlike StartAttack, so a call at a bad moment is dropped.
    if (IsAmbushReady(left))
        GetStep(left)->Start(GetGlobalSpeedScale());
}

void ovActorSharkGuy::StopAmbush(bool left)
{
    GetStep(left)->Stop();
}

bool ovActorSharkGuy::IsAmbushActive(bool left)
{
    return GetStep(left)->IsActive();
}

bool ovActorSharkGuy::IsAmbushReady(bool left)
{
    ovAmbushSimple* step = GetStep(left);
    // The first test leaves out the step asked about, so the second has to cover it. The step to
    // the other side counts as another command: while the left one runs, neither is ready.
    return !AnyCommandActiveOtherThan(step) && !step->IsActive();
}

ovDeathBase* ovActorSharkGuy::GetDeathCommand()
{
    // The command stays this body's own, and the destructor deletes it.
    return m_death;
}
