/*
 * Sets up and drives a walking creature that attacks by leaping, can start squatted and strikes
 * with a claw cut from its own collision box. The constructor turns static records into commands
 * and assigns most of them a role in the shared rules, while the attack methods call the leap
 * directly. Walking ties a command to a looping voice: StartMove begins both, UpdateKind keeps the
 * voice on the body or ends it once the walk is over, and the stop methods clear it. A zero handle
 * means that no voice plays, and each of these methods relies on that.
 */
#include "game/actors/kinds/OV_ActorVivizore2.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackVivizoreLeap.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/effects/OV_VivizorePowerupSequence.h"
#include "game/sound/OV_LoopingSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

namespace
{

// Action options that start the body squatted.
constexpr int c_squattedOptions[] = {14, 15};

// Option 14 or 15 gives true and anything else false, including the 0 that Initialise passes when
// there is no creature data.
bool StartsSquatted(int option)
{
    for (int squatted : c_squattedOptions)
        if (option == squatted)
            return true;
    return false;
}

} // namespace

// The steps depend on each other: the base gets the body record, the model then gains its claw
// node, the records are filled, and the commands built from them are listed before they receive
// their roles.
ovActorVivizore2::ovActorVivizore2()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_Vivizore";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_Vivizore";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlienBackground.c_str();
    m_bodyRecord->m_followNormalisation = true;
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_targetNodeName = nullptr;
    m_bodyRecord->m_targetOffset = mlVector3D(0.0f, 0.0f, 0.0f);
    m_bodyRecord->m_blobShadowRadius = 0.25f;
    m_bodyRecord->m_teleportSurfaceObject =
        static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(24);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(1);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    // Takes the finished record. The model is reached through GetActor only after this, and the
    // record is read again below for the name of the body's box.
    PostBaseClassConstructor(m_bodyRecord, true);

    m_target = new ovActorTarget(1);
    // The claw strikes with a copy of the body's box, found by its name.
    if (spSceneNode* body = GetActor()->FindNode(m_bodyRecord->m_collisionNodeName))
    {
        // The body keeps its own box and the claw gets a separate node, renamed so that the weapon
        // can be pointed at it by name. Sharing the body's parent keeps the copy in the same place
        // as the original; the model stands in when the box has no parent.
        spSceneNode* claw = body->Clone();
        claw->SetName(ovCreatureDB::c_nodeName_CollGeo_MeleeWeapon.c_str());
        claw->SetParent(body->GetParent() != nullptr ? body->GetParent() : GetActor());
    }
    // The record holds the address of the shared name and not a text of its own. The weapon is
    // made after the node has been added and named.
    m_clawRecord = new ovActorMeleeWeaponStaticData{this, ovWeaponSystem::WeaponType_Vivizore,
                                                    &ovCreatureDB::c_nodeName_CollGeo_MeleeWeapon};
    m_claw = new ovActorMeleeWeapon(m_clawRecord);

    m_walkRecord = new ovMoveBipedStaticData;
    m_walkRecord->m_actor = this;
    m_walkRecord->m_walkControllerName = ovCreatureDB::c_animName_WALK.c_str();
    m_walkRecord->m_turnControllerName = nullptr;
    m_walkRecord->m_walkSpeed = c_walkSpeed;
    m_walkRecord->m_turnRate = 1.7453293f;
    m_walkRecord->m_animationSpeedFactor = 3.0f;
    m_walkRecord->m_walkTweenTime = 0.0f;
    m_walkRecord->m_footstepSound = 0;
    m_walkRecord->m_footstepCount = 0;
    m_walkRecord->m_footstepTimes = nullptr;
    // This rate belongs to turning on the spot; the walk record above has a turn rate of its own.
    m_turnRecord = new ovOrientNoAnimStaticData{this, c_turnRate, ovSoundList::None};
    m_leapRecord = new ovAttackVivizoreLeapStaticData;
    m_leapRecord->m_actor = this;
    m_leapRecord->m_spinSound = ovSoundList::Vivizore_Scream1;
    m_deathRecord = new ovDeathNoAnimStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_sound = ovSoundList::Vivizore_Die;
    m_deathRecord->m_explosionType = static_cast<ovAlienExplosionType>(9);
    m_deathRecord->m_surfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(23);
    m_deathRecord->m_gibSetType = static_cast<ovCharacterGibSetType>(1);
    // Asks the base for its animation, so this belongs after PostBaseClassConstructor.
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    m_deathRecord->m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    // The squat plays the stand-up's animation backwards.
    m_squatRecord = new ovSquatSimpleStaticData;
    m_squatRecord->m_controllerName = &ovCreatureDB::c_animName_SPAWN;
    m_squatRecord->m_sound = 0;
    m_standupRecord = new ovStandupSimpleStaticData;
    m_standupRecord->m_controllerName = &ovCreatureDB::c_animName_SPAWN;
    m_standupRecord->m_sound = 0;

    // Each command is built on a filled record and then listed. Listing does not hand over
    // ownership: the destructor deletes both the command and its record.
    m_walk = new ovMoveBiped(GetActor(), m_walkRecord);
    AddCommand(m_walk);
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

    // Gives walk, turn, squat and stand-up their places in the shared rules. The leap is not among
    // them: StartAttack, IsAttackActive and IsAttackReady below work on it through m_leap, and the
    // death is handed out by GetDeathCommand.
    SetMoveCommand(m_walk);
    SetOrientCommand(m_turn);
    SetSquatCommand(m_squat);
    SetStandupCommand(m_standup);
    SetTarget(m_target);
    SetMelee(m_claw);
    // Out of health the body leaves play at once: the death command is not waited for.
    SetUpdateRules(DeathStep_IgnoreDeathCommand, Stationary_NoCommandMoving);
}

// The base is told first, while everything it was given still exists. Each command or weapon is
// then deleted just before its record, so none is left holding a pointer to a freed one.
ovActorVivizore2::~ovActorVivizore2()
{
    PreBaseClassDestructor();
    // A looping voice does not end with the object, so it is stopped while the handle is still
    // known.
    StopWalkingSound();
    delete m_death;
    delete m_deathRecord;
    delete m_leap;
    delete m_leapRecord;
    delete m_standup;
    delete m_standupRecord;
    delete m_squat;
    delete m_squatRecord;
    delete m_turn;
    delete m_turnRecord;
    delete m_walk;
    delete m_walkRecord;
    delete m_claw;
    delete m_clawRecord;
    delete m_target;
    delete m_bodyRecord;
}

void ovActorVivizore2::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                  ovCreatureBase* creature)
{
    // Only the simple actor's part is run here, so arming the claw and marking the body alive
    // follow as separate steps below.
    ovActorSimple::Initialise(position, orientation, creature);
    const ovInitialCreatureData* data = creature != nullptr ? creature->GetCreatureData() : nullptr;
    // Null creature and null data both fall back to option 0, which means standing. The answer is
    // kept because it is needed again after the claw is armed.
    const bool squatted = StartsSquatted(
        data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementActionOption, 0) : 0);
    // The snap comes after the base has placed the body, so it is applied to a body already in
    // play.
    if (squatted)
        m_squat->SnapToSquat();
    // The claw is armed for the creature given now and released again in Uninitialise, so the two
    // calls must stay paired.
    m_claw->Initialise(creature);
    SetDead(false);
    if (squatted && m_bodyRecord->m_nonAlertPoseController != nullptr)
        if (bkAnimationController* pose = GetActor()->GetController(*m_bodyRecord->m_nonAlertPoseController))
            pose->SetPlaying(false);
    // Uninitialise has already ended any voice from before, so clearing the number loses nothing.
    m_walkingSound = 0;
}

void ovActorVivizore2::Uninitialise()
{
    ovActorSimple::Uninitialise();
    // The counterpart of the arming in Initialise, done after the simple actor has left play.
    m_claw->Uninitialise();
    StopWalkingSound();
}

bool ovActorVivizore2::GetTargetPosition(int, mlVector3D& out)
{
    // The offset runs straight up the world's z axis whichever way the body faces. The call
    // succeeds for every index, all of them giving the same point.
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

void ovActorVivizore2::StopWalkingSound()
{
    // Nothing plays: nothing to stop, with or without the looping player.
    if (m_walkingSound == 0)
        return;
    ovLoopingSoundPlayer::Started().StopVoice(m_walkingSound);
    // With the handle at zero, a repeated stop returns early and the next StartMove may play
    // again.
    m_walkingSound = 0;
}

void ovActorVivizore2::StopAllCommands()
{
    // The voice is not a command, so stopping the commands alone is not relied on to silence it.
    StopWalkingSound();
    ovConcreteActorRules::StopAllCommands();
}

void ovActorVivizore2::StartMove(const mlVector3D& target)
{
    // When the move is refused, both the walk and its sound stay as they were.
    if (!IsMoveReady())
        return;
    // A new target during a walk goes to the same command, and the voice already playing is kept.
    // Two calls in a row therefore give one loop, not two, and its handle is never overwritten
    // while in use.
    m_walk->Start(target, GetGlobalSpeedScale(), 1.0f);
    if (m_walkingSound == 0)
        m_walkingSound = ovCommandSound::PlayLooping(ovSoundList::Vivizore_Walk, GetPosition());
}

void ovActorVivizore2::StopMove()
{
    // Ending the sound here silences it at once, without waiting for UpdateKind to notice that the
    // walk is over.
    m_walk->SnapStop();
    StopWalkingSound();
}

void ovActorVivizore2::StartAttack(int)
{
    // The leap starts first and does not depend on the glow. Readiness is not tested here, so it
    // is for the caller to ask IsAttackReady beforehand.
    m_leap->Start();
    // The glow joins when a sequence is free; none free: no glow.
    if (auto* glow = ovScheduledObjectArchive_FindFreeObject<ovVivizorePowerupSequence>())
        glow->Begin(*GetActor());
}

bool ovActorVivizore2::IsAttackActive(int)
{
    return m_leap->IsActive();
}

bool ovActorVivizore2::IsAttackReady(int attack)
{
    // A running leap makes IsAttackActive true for any number, so during it neither attack 0 nor
    // attack 1 is ready. A walk blocks them in the same way.
    return ovActorSimple::IsAttackReady(attack) && !IsMoveActive() && !IsAttackActive(attack);
}

ovDeathBase* ovActorVivizore2::GetDeathCommand()
{
    return m_death;
}

void ovActorVivizore2::UpdateKind(float)
{
    // Without a voice there is nothing to follow or end, so neither the walk nor the player is
    // asked.
    if (m_walkingSound == 0)
        return;
    // A walk that has ended by itself keeps no sound looping on a still body.
    if (!m_walk->IsActive())
    {
        StopWalkingSound();
        return;
    }
    // The handle is replaced by the one the player returns. Should that be zero, later updates
    // leave early and the next accepted StartMove plays the sound afresh.
    m_walkingSound = ovLoopingSoundPlayer::Started().SetVoicePosition(m_walkingSound, GetPosition());
}
