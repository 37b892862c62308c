/*
 * Builds and runs a ground creature whose single attack is a leap, by filling static records,
 * making one command from each and handing those commands to the shared actor rules. Calls to move
 * or attack then go straight to the matching command, while the rules do the general work of
 * entering and leaving play. The looping move sound is the one piece of running state kept here:
 * its handle is zero when nothing plays, StartMove sets it, UpdateKind moves the voice along, and
 * every way of stopping goes through StopMoveSound. A record has to outlive the command built on
 * it, so both are held until the destructor.
 */
#include "game/actors/kinds/OV_ActorSkrag.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackVivizoreLeap.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/sound/OV_LoopingSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "support/KSW_Fatal.h"

namespace
{

constexpr ovSoundList::soundPriority c_moveSoundPriority = 5;
// Action options that start the body crouched: the squat start and the boss spawn.
constexpr int c_crouchedOptions[] = {14, 15};

} // namespace

// The order matters: the body record goes to the base first, the model is then searched for its
// claw node, the records are filled, the commands are made from them, and only then are the
// commands given their roles.
ovActorSkrag::ovActorSkrag()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Skrag";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Skrag";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlienBackground.c_str();
    m_bodyRecord->m_followNormalisation = true;
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_targetNodeName = nullptr;
    m_bodyRecord->m_targetOffset = mlVector3D(0.0f, 0.0f, 0.0f);
    m_bodyRecord->m_blobShadowRadius = 0.25f;
    m_bodyRecord->m_teleportSurfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(24);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(1);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    // The record must be complete by this call, which receives it. GetActor is used only after it,
    // and the record stays allocated until the destructor because its node name is read again
    // below.
    PostBaseClassConstructor(m_bodyRecord, true);

    m_target = new ovActorTarget(1);
    // The claw strikes with the body's own box; a model without a claw node lends it a copy.
    bkAnimationActor* model = GetActor();
    if (model->FindNode(ovCreatureDB::c_nodeName_CollGeo_MeleeWeapon.c_str()) == nullptr)
    {
        if (spSceneNode* body = model->FindNode(m_bodyRecord->m_collisionNodeName))
        {
            // The copy hangs under the same parent as the body's box, so its local placement means
            // the same thing there. A box without a parent has its copy hung on the model itself.
            // The renaming is what lets the weapon, which is given only a node name, tell the copy
            // from the original.
            spSceneNode* claw = body->Clone();
            claw->SetName(ovCreatureDB::c_nodeName_CollGeo_MeleeWeapon.c_str());
            claw->SetParent(body->GetParent() != nullptr ? body->GetParent() : model);
        }
    }
    m_meleeRecord = new ovActorMeleeWeaponStaticData{this, ovWeaponSystem::WeaponType_Vivizore,
                                                     &ovCreatureDB::c_nodeName_CollGeo_MeleeWeapon};
    m_melee = new ovActorMeleeWeapon(m_meleeRecord);

    m_moveRecord = new ovMoveBipedStaticData;
    m_moveRecord->m_actor = this;
    m_moveRecord->m_walkControllerName = ovCreatureDB::c_animName_WALK.c_str();
    m_moveRecord->m_turnControllerName = nullptr;
    m_moveRecord->m_walkSpeed = c_walkSpeed;
    m_moveRecord->m_turnRate = 1.7453293f;
    m_moveRecord->m_animationSpeedFactor = 3.0f;
    m_moveRecord->m_walkTweenTime = 0.0f;
    m_moveRecord->m_footstepSound = 0;
    m_moveRecord->m_footstepCount = 0;
    m_moveRecord->m_footstepTimes = nullptr;
    // Turning on the spot uses its own rate, separate from the 1.7453293 (100 degrees in radians)
    // that the walk record carries.
    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    m_leapRecord = new ovAttackVivizoreLeapStaticData;
    m_leapRecord->m_actor = this;
    m_leapRecord->m_spinSound = ovSoundList::Skrag_Scream;
    m_deathRecord = new ovDeathNoAnimStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_sound = ovSoundList::None;
    m_deathRecord->m_explosionType = ovAlienExplosionType_None;
    m_deathRecord->m_surfaceObject = ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    m_deathRecord->m_gibSetType = ovCharacterGibSetType_Default;
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    m_deathRecord->m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    m_squatRecord = new ovSquatSimpleStaticData;
    // The squat and the stand-up are given the same controller name, so one animation serves both.
    // Change the name in both records together.
    m_squatRecord->m_controllerName = &ovCreatureDB::c_animName_SPAWN;
    m_squatRecord->m_sound = 0;
    m_standupRecord = new ovStandupSimpleStaticData;
    m_standupRecord->m_controllerName = &ovCreatureDB::c_animName_SPAWN;
    m_standupRecord->m_sound = 0;

    // AddCommand lists a command without taking it over: the pointers are kept here as well and
    // the destructor deletes them.
    m_move = new ovMoveBiped(GetActor(), m_moveRecord);
    AddCommand(m_move);
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_turn);
    m_leap = new ovAttackVivizoreLeap(m_leapRecord);
    AddCommand(m_leap);
    m_squat = new ovSquatSimple(GetActor(), m_squatRecord);
    AddCommand(m_squat);
    m_standup = new ovStandupSimple(GetActor(), m_standupRecord);
    AddCommand(m_standup);
    m_death = new ovDeathNoAnim(m_deathRecord);
    AddCommand(m_death);

    SetMoveCommand(m_move);
    SetOrientCommand(m_turn);
    // The leap is registered under attack 0, yet the attack methods below ignore the number they
    // are given when they start or query it.
    SetAttackCommand(0, m_leap, false);
    SetSquatCommand(m_squat);
    SetStandupCommand(m_standup);
    SetTarget(m_target);
    SetMelee(m_melee);
    // Out of health the body leaves play at once: the death command is not waited for.
    SetUpdateRules(DeathStep_IgnoreDeathCommand, Stationary_NoCommandMoving);
}

// The base lets go first, while the commands, claw and target still exist. Commands then go before
// the records they were built from, the claw before its own record, and the body record last.
ovActorSkrag::~ovActorSkrag()
{
    PreBaseClassDestructor();
    delete m_move;
    delete m_turn;
    delete m_leap;
    delete m_death;
    delete m_squat;
    delete m_standup;
    delete m_moveRecord;
    delete m_turnRecord;
    delete m_leapRecord;
    delete m_deathRecord;
    delete m_squatRecord;
    delete m_standupRecord;
    delete m_melee;
    delete m_meleeRecord;
    delete m_target;
    delete m_bodyRecord;
}

void ovActorSkrag::Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature)
{
    InitialiseRules(position, orientation, creature);
    const ovInitialCreatureData* data = creature != nullptr ? creature->GetCreatureData() : nullptr;
    // A null creature or null data gives option 0, which is not in the crouched list, so the body
    // starts standing. With option 15 the loop passes 14, matches 15 and snaps once; the entries
    // differ, so it can never snap twice.
    const int option = data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementActionOption, 0) : 0;
    for (int crouched : c_crouchedOptions)
        if (option == crouched)
            m_squat->SnapToSquat();
    // The handle is only cleared, not stopped, because Uninitialise has already ended any voice
    // from an earlier time in play.
    m_moveSound = 0;
}

void ovActorSkrag::Uninitialise()
{
    UninitialiseRules();
    // Does nothing if the sound has already been ended, since the handle is then zero.
    StopMoveSound();
}

bool ovActorSkrag::GetTargetPosition(int, mlVector3D& out)
{
    // The height is added along the world's z axis and does not tilt with the body: at (2, 3, 1)
    // the target is (2, 3, 1.4). The index is ignored because there is only one position.
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

void ovActorSkrag::StopMoveSound()
{
    // Nothing plays: nothing to stop, with or without the looping player.
    if (m_moveSound == 0)
        return;
    ovLoopingSoundPlayer::Started().StopVoice(m_moveSound);
    // Clearing the handle makes a second stop harmless and lets the next StartMove play the sound
    // again.
    m_moveSound = 0;
}

void ovActorSkrag::StopAllCommands()
{
    // The looping voice is held by this class and not by a command, so it is ended here by hand.
    StopMoveSound();
    ovConcreteActorRules::StopAllCommands();
}

void ovActorSkrag::StartMove(const mlVector3D& target)
{
    // A refused move changes nothing, neither the target of a running move nor the sound.
    if (!IsMoveReady())
        return;
    // A further call while the sound plays passes the new target on but keeps the same voice.
    // Playing again would overwrite the handle and leave the first loop with nobody to stop it.
    m_move->Start(target, GetGlobalSpeedScale(), 1.0f);
    if (m_moveSound == 0)
        m_moveSound = ovLoopingSoundPlayer::Started().PlayVoice(ovSoundList::Skrag_Move, GetPosition(), false, c_moveSoundPriority);
}

void ovActorSkrag::StopMove()
{
    // The sound has to end with the move, as UpdateKind looks only at the handle and would go on
    // carrying the voice along.
    m_move->SnapStop();
    StopMoveSound();
}

void ovActorSkrag::StartAttack(int)
{
    // Started without any test here, so the caller is expected to ask IsAttackReady first.
    m_leap->Start();
    // The power-up glow joins here once the effects offer a Vivizore power-up sequence; until then
    // no sequence is ever free and the leap goes without it.
}

bool ovActorSkrag::IsAttackActive(int)
{
    return m_leap->IsActive();
}

bool ovActorSkrag::IsAttackReady(int attack)
{
    // The number matters only to the simple actor's test. The move and the leap block every attack
    // number alike.
    return ovActorSimple::IsAttackReady(attack) && !m_move->IsActive() && !m_leap->IsActive();
}

ovDeathBase* ovActorSkrag::GetDeathCommand()
{
    return m_death;
}

void ovActorSkrag::UpdateKind(float)
{
    // The voice was placed once when it started, so it is moved to the body at each update. The
    // handle is tested first so that the player is not asked for when nothing plays.
    if (m_moveSound != 0)
        ovLoopingSoundPlayer::Started().SetVoicePosition(m_moveSound, GetPosition());
}
