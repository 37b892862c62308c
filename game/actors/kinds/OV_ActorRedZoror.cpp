/*
 * Builds and runs a body whose one attack is a leap that ends in its own death, with a bomb fired
 * as it dies. The constructor fills a record for each behaviour, makes the command from it and
 * hands the command over with AddCommand, so Update can run them together. A leap that asks for
 * detonation and an outside kill meet in StartDeath, which fires the bomb and starts the death
 * animation. Update then waits for that animation and calls Uninitialise. m_deathStarted marks the
 * time between those two points, and the dead flag marks a body that is out of play until
 * Initialise.
 */
#include "game/actors/kinds/OV_ActorRedZoror.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_ZororMoves.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "support/KSW_Fatal.h"

const char* const ovActorRedZoror::c_redZororBombNodeName = "BOMB";

namespace
{

// Scene-node flags 1 and 2: shown and drawn.
constexpr uint32_t c_bombShownFlags = 0x3;
constexpr ovSoundList::soundPriority c_redZororVoicePriority = 5;

} // namespace

// The order matters: the body record goes to the base first, then come the behaviour records, then
// the commands that take them, and last the bomb node. The calls to GetActor() all come after
// PostBaseClassConstructor.
ovActorRedZoror::ovActorRedZoror()
{
    m_bodyRecord = new ovActorSimpleStaticData;
    m_bodyRecord->m_prototypeName = "AnimProto_RedZoror";
    m_bodyRecord->m_sourceSetName = "AnimSourceSet_RedZoror";
    m_bodyRecord->m_collisionNodeName = "CollGeo_Body";
    m_bodyRecord->m_collisionTypeName = ovCollisionEntity::c_strAlienBackground.c_str();
    m_bodyRecord->m_followNormalisation = true;
    m_bodyRecord->m_nonAlertPoseController = nullptr;
    m_bodyRecord->m_targetNodeName = nullptr;
    m_bodyRecord->m_targetOffset = mlVector3D(0.0f, 0.0f, 0.0f);
    m_bodyRecord->m_blobShadowRadius = 0.25f;
    m_bodyRecord->m_teleportSurfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(6);
    m_bodyRecord->m_teleportGibSet = static_cast<ovCharacterGibSetType>(10);
    m_bodyRecord->m_alertSound = ovSoundList::None;
    PostBaseClassConstructor(m_bodyRecord, true);

    m_evasiveMoveRecord = new ovZororMoveEvasiveStaticData;
    m_evasiveMoveRecord->m_leftStepControllerName = "LSIDESTEP";
    m_evasiveMoveRecord->m_rightStepControllerName = "RSIDESTEP";
    m_evasiveMoveRecord->m_sideStepSidewaysSpeed = 2.0f;
    m_evasiveMoveRecord->m_sideStepForwardSpeed = 2.5f;
    m_evasiveMoveRecord->m_leftCueTime = 0.49f;
    m_evasiveMoveRecord->m_rightCueTime = 0.0f;
    m_evasiveMoveRecord->m_runControllerName = "RUN";
    m_evasiveMoveRecord->m_runSpeed = 5.0f;
    // The value is pi, a half turn in radians.
    m_evasiveMoveRecord->m_turnRate = 3.1415927f;
    m_evasiveMoveRecord->m_speedFactor = 1.0f;
    m_evasiveMoveRecord->m_footstepSound = ovSoundList::Footstep_Water;
    m_evasiveMoveRecord->m_footstepTime1 = 0.87f;
    m_evasiveMoveRecord->m_footstepTime2 = 0.36f;
    m_evasiveMoveRecord->m_turnAwayControllerName = "ANTIC";
    m_evasiveMoveRecord->m_leapControllerName = "LEAP";
    m_evasiveMoveRecord->m_leapForwardSpeed = 6.0f;
    m_evasiveMoveRecord->m_leapTime = 0.62f;
    m_evasiveMoveRecord->m_actor = this;

    // The attack names the same LEAP clip as the evasive record and repeats its 6.0 forward speed
    // and 0.62 leap time. If the clip's timing changes, both records need the new value. Rising
    // speed and slower playback are set for the attack alone.
    m_leapRecord = new ovZororLeapStaticData;
    m_leapRecord->m_actor = GetActor();
    m_leapRecord->m_leapControllerName = "LEAP";
    m_leapRecord->m_playbackSpeed = 0.7f;
    m_leapRecord->m_forwardSpeed = 6.0f;
    m_leapRecord->m_risingSpeed = 3.4f;
    m_leapRecord->m_leapTime = 0.62f;

    m_deathRecord = new ovDeathSimpleAnimStaticData;
    m_deathRecord->m_actor = this;
    m_deathRecord->m_animationName = &ovCreatureDB::c_animName_DIE;
    m_deathRecord->m_sound = ovSoundList::Zoror_Die;
    m_deathRecord->m_slideSpeed = 0.0f;
    m_deathRecord->m_startSlideTime = 0.0f;
    m_deathRecord->m_stopSlideTime = 0.1f;
    m_deathRecord->m_explosionType = ovAlienExplosionType_None;
    m_deathRecord->m_surfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(6);
    m_deathRecord->m_gibSetType = static_cast<ovCharacterGibSetType>(9);
    m_deathRecord->m_surfaceAnimation = GetSurfacePropertiesAnimation();
    m_deathRecord->m_color = ovAlienExplosionSequence::s_defaultBaseColor;

    m_bombRecord = new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_OtassiExplosion,
                                               &ovCreatureDB::c_nodeName_God, -1.0f};

    m_idleRecord = new ovIdleAnimsStaticData;
    m_idleRecord->m_actor = this;
    m_idleRecord->m_alertCount = 1;
    // The array length must match m_alertCount above; a second alert idle needs both raised and
    // its own entry filled.
    m_idleRecord->m_alertIdles = new ovIdleAnimStaticData[1];
    m_idleRecord->m_alertIdles[0].m_flag = true;
    m_idleRecord->m_alertIdles[0].m_controllerName = &ovCreatureDB::c_animName_WAIT;
    m_idleRecord->m_alertIdles[0].m_sound = 0;
    m_idleRecord->m_minTimeToNextIdle = ovIdleAnimsStaticData::c_defaultMinTimeToNextIdle;
    m_idleRecord->m_maxTimeToNextIdle = ovIdleAnimsStaticData::c_defaultMaxTimeToNextIdle;
    m_idleRecord->m_speedFactor = 1.0f;

    m_evasiveMove = new ovZororMoveEvasive(GetActor(), m_evasiveMoveRecord);
    AddCommand(m_evasiveMove);
    m_leap = new ovZororLeap(m_leapRecord);
    AddCommand(m_leap);
    m_death = new ovDeathSimpleAnim(m_deathRecord);
    AddCommand(m_death);
    // The bomb is not passed to AddCommand, so UpdateAllCommands does not drive it. Initialise,
    // Uninitialise and StartDeath call it directly.
    m_bomb = new ovActorWeapon(m_bombRecord);
    m_idle = new ovIdleAnims(m_idleRecord);
    AddCommand(m_idle);

    m_bombNode = GetActor()->FindNode(c_redZororBombNodeName);
    // Stops here because the glow lookup below, Initialise and StartDeath use the node without
    // testing it.
    if (m_bombNode == nullptr)
        KSW_FATAL("ovActorZoror: can't find bomb node!\n");
    m_deathStarted = false;
    SetDead(false);
    // The glow starts off.
    if (spSceneNode* glow = m_bombNode->FindNode("EffectGroup_bombglow"))
        glow->SetAttribute(c_bombShownFlags, false);
    SetHitFlashColour(1.8f, 0.2f, 0.4f, 1.0f);
}

ovActorRedZoror::~ovActorRedZoror()
{
    // Runs while the commands and records still exist; the deletes must stay after it.
    PreBaseClassDestructor();
    // The idle command deletes its record.
    delete m_idle;
    delete m_bombRecord;
    delete m_bomb;
    delete m_death;
    delete m_deathRecord;
    delete m_leap;
    delete m_leapRecord;
    delete m_evasiveMove;
    delete m_evasiveMoveRecord;
    delete m_bodyRecord;
}

void ovActorRedZoror::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                 ovCreatureBase* creature)
{
    // A body can come back after a death, so the lines below undo what the last life left: the
    // hidden bomb, the spent leap, m_deathStarted and the dead flag.
    ovActorSimple::Initialise(position, orientation, creature);
    m_bombNode->SetAttribute(c_bombShownFlags, true);
    m_bomb->Initialise(creature);
    m_leap->Reset();
    m_deathStarted = false;
    SetDead(false);
}

void ovActorRedZoror::Uninitialise()
{
    ovActorSimple::Uninitialise();
    m_bomb->Uninitialise();
    m_deathStarted = false;
    // With the dead flag up, Update returns at its first test until Initialise clears it.
    SetDead(true);
}

void ovActorRedZoror::Update(float elapsed)
{
    if (IsDead())
        return;
    // Starting a death sets the flag and starts the command in one call, so flag up and command
    // idle means the animation has ended. Uninitialise clears the flag, so this branch runs once
    // for each death.
    if (m_deathStarted && !m_death->IsActive())
    {
        Uninitialise();
        return;
    }
    // The commands advance before the leap is asked, so a leap that finishes in this update sets
    // off the death in the same update.
    UpdateAllCommands(elapsed);
    if (m_leap != nullptr && m_leap->ShouldDetonateBomb())
        StartDeath();
}

bool ovActorRedZoror::GetTargetPosition(int, mlVector3D& out)
{
    // The index is ignored and the answer is always true. A body at (2, 3, 0.5) gives (2, 3, 1.5).
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

void ovActorRedZoror::StartMove(const mlVector3D& target)
{
    // A request refused here is dropped, not kept for later; the caller has to ask again.
    if (m_deathStarted || IsDead() || m_idle->IsActive())
        return;
    m_evasiveMove->Start(target, 1.0f, 1.0f);
    // A move request runs plainly.
    m_evasiveMove->SetPlainRun(true);
}

void ovActorRedZoror::StopMove()
{
    m_evasiveMove->SnapStop();
}

bool ovActorRedZoror::IsMoveActive()
{
    return m_evasiveMove->IsActive();
}

bool ovActorRedZoror::IsMoveReady()
{
    // The run itself is left out of the test, so a body already running can be given a new point.
    return !AnyCommandActiveOtherThan(m_evasiveMove);
}

float ovActorRedZoror::HowCloseAreWeToOurMoveCommandPositionSquared()
{
    return m_evasiveMove->HowCloseAreWeToOurMovePositionSquared();
}

void ovActorRedZoror::StartAttack(int)
{
    // Run and idle are cut off at once so that neither is still playing when the leap takes over
    // the body. The attack number is ignored, as there is a single attack.
    m_evasiveMove->SnapStop();
    m_idle->SnapStop();
    m_leap->Start(0.0f);
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Zoror_Yell, GetPosition(), c_redZororVoicePriority);
}

void ovActorRedZoror::StartDeath()
{
    StopAllCommands();
    SetHealth(0.0f);
    // Keeps the bomb to one firing for each life, since both the leap and damage can lead here.
    if (IsDead() || m_deathStarted)
        return;
    m_bombNode->SetAttribute(c_bombShownFlags, false);
    // The request must be fetched before readiness is asked. If none is to be had, the body still
    // dies, but without the explosion.
    m_bomb->CacheFireRequest();
    if (m_bomb->IsReadyToFire())
        m_bomb->Fire();
    m_evasiveMove->SnapStop();
    m_leap->SnapStop();
    m_death->Start();
    m_deathStarted = true;
}
