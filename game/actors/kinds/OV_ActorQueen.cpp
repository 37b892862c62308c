/*
 * Runs a boss fight as two nested state machines held in member function pointers: a stage picks
 * attacks from a timed list, and a mode plays out one turn, volley, roar, flame or swipe. SetStage
 * and SetMode call the old handler with Exit and the new one with Enter; Update calls only the
 * stage, which passes the update on to the mode. Stages and modes share the clips, m_yaw,
 * m_lookAngle, m_attackTimer and m_attackStep. Collisions lower m_health, and the stages read it
 * to move on. Initialise must bind clips, boxes and weapons before the first Update.
 */
#include "game/actors/kinds/OV_ActorQueen.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/actors/kinds/OV_ActorQueenHelicopter.h"
#include "game/actors/kinds/OV_ActorQueenTentacle.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureSpawner.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_TentaclePowerupSequence.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationProcedural.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"

#include <cmath>
#include <cstdio>

// One entry of a stage's attack list.
struct ovQueenAttack
{
    // The first two kinds fire the same volley and differ only in the order of the tentacles.
    // Summon is the one kind that changes the stage; the others start a mode.
    enum Kind : int32_t
    {
        OneAfterAnother,
        OneAfterAnotherReversed,
        AllAtOnce,
        Roar,
        Swipe,
        Flame,
        Summon,
    };
    Kind m_kind;
    // Seconds put on m_attackTimer when this attack starts. The timer runs down only in updates
    // where no mode is active, so in effect it is the pause after the attack, and a turn in
    // between stretches it. The value beside Summon is not used, because StageAttack returns
    // before it reads it.
    float m_nextTimer;
};

namespace
{

constexpr uint32_t c_queenDrawBoxFlag = 0x1;
constexpr uint32_t c_queenShownFlag = 0x2;
// The contact carries a weapon's damage.
constexpr uint32_t c_queenDamageBit = 0x8;
constexpr ovSoundList::soundPriority c_queenSoundPriority = 5;
constexpr float c_queenDegrees = c_mlDegreesToRadians;
// One turn is 45 degrees, an eighth of a circle.
constexpr float c_turnStep = 0.25f * c_mlPi;
constexpr float c_lookMin = ovActorQueen::minAngle * c_queenDegrees;
// LookAtPlayer spreads this span over the whole length of a twist clip, so it must not be zero.
constexpr float c_lookRange = (ovActorQueen::maxAngle - ovActorQueen::minAngle) * c_queenDegrees;
constexpr float c_headHowl = -0.125f * c_mlPi;
constexpr float c_headFlame = -2.5f * c_queenDegrees;
const mlVector3D c_queenPlace(0.0f, 0.0f, 130.0f);

// Indexed by Clip, so the names must stand in the order of that enum. A list that is too short
// still compiles and leaves null names at its end.
const char* const c_queenClipNames[ovActorQueen::Clip_Count] = {
    "REVEAL",     "LOWER",       "ROARCHANGE", "BREATHE",     "BLINK",        "TWIST",
    "LOWTWIST",   "CWROTATE",    "CCWROTATE",  "LOWCWROTATE", "LOWCCWROTATE", "BROADSIDE",
    "SNATCH",     "ROAR",        "SLAP",       "CLUBL",       "CLUBR",        "BITE",
    "SWAY",       "LSWIPE",      "RSWIPE",     "TINYFACEHIT", "SMALLFACEHIT", "SMALLFACEHIT2",
    "BIGFACEHIT", "BIGFACEHIT2", "SMLHANDHIT", "BIGLHANDHIT", "SMRHANDHIT",   "BIGRHANDHIT",
    "EYECOLOUR",  "LOWSWAY",     "SLIPL",      "RECOVERL"};
// Indexed by Box, in the order of that enum. Initialise treats a name without a collision node in
// the model as fatal.
const char* const c_queenBoxNames[ovActorQueen::Box_Count] = {
    "CollGeo_Head",  "CollGeo_LJaw",  "CollGeo_RJaw",   "CollGeo_Mouth", "CollGeo_Stomach",
    "CollGeo_LFist", "CollGeo_RFist", "CollGeo_LWrist", "CollGeo_RWrist"};
const char* const c_queenProceduralNames[ovActorQueen::Procedural_Count] = {"GOD", "Neck", "Head"};
const char* const c_queenPartitionNodes[ovActorQueen::Partition_Count] = {"TOPLHand", "TOPRHand", "Head_geo"};
const char* const c_queenTentacleLocks[ovActorQueen::c_tentacleCount] = {"TENTACLEA_LOCK", "TENTACLEB_LOCK",
                                                                         "TENTACLEC_LOCK"};

// The Summon at the end leaves the stage, so the list does not wrap round here; stage one starts
// it again from the top whenever it is entered.
const ovQueenAttack c_stageOneAttacks[] = {
    {ovQueenAttack::OneAfterAnother, 2.5f}, {ovQueenAttack::AllAtOnce, 2.5f}, {ovQueenAttack::Roar, 1.5f},
    {ovQueenAttack::OneAfterAnother, 2.5f}, {ovQueenAttack::AllAtOnce, 2.5f}, {ovQueenAttack::Summon, 0.0f}};
const ovQueenAttack c_stageTwoAttacks[] = {{ovQueenAttack::OneAfterAnotherReversed, 2.5f},
                                           {ovQueenAttack::AllAtOnce, 2.5f},
                                           {ovQueenAttack::Swipe, 2.0f},
                                           {ovQueenAttack::OneAfterAnotherReversed, 2.5f},
                                           {ovQueenAttack::Roar, 2.0f},
                                           {ovQueenAttack::OneAfterAnotherReversed, 2.5f},
                                           {ovQueenAttack::AllAtOnce, 2.5f},
                                           {ovQueenAttack::Swipe, 2.0f},
                                           {ovQueenAttack::OneAfterAnotherReversed, 2.5f},
                                           {ovQueenAttack::Summon, 0.0f}};
// Without a Summon this list goes round until health falls to c_stageFourHealth. The stage enters
// at step 3, so a Flame opens it and step 0 follows.
const ovQueenAttack c_stageThreeAttacks[] = {{ovQueenAttack::OneAfterAnother, 4.0f},
                                             {ovQueenAttack::Flame, 2.0f},
                                             {ovQueenAttack::OneAfterAnotherReversed, 4.0f},
                                             {ovQueenAttack::Flame, 2.0f}};

// Takes the length from the array's type, so the wrap in StageAttack stays right when entries are
// added or removed.
template <int N>
constexpr int QueenCount(const ovQueenAttack (&)[N])
{
    return N;
}

// Uniform in [0, 1] from the game's sequence; 0 without it.
float QueenRandom01()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

// This helper and the clip helpers below accept a null clip, because Initialise stores whatever
// GetController returns for a name. The stages and modes can then run on a model that lacks a
// clip.
void QueenTween(bkAnimationController* clip, float weight, float seconds)
{
    if (clip != nullptr)
        clip->StartTween(bkAnimationTweenType::eased, weight, seconds);
}

// The seconds over the clip's playback speed.
float QueenAtSpeed(const bkAnimationController* clip, float seconds)
{
    // A fade of 0.4 at a playback speed of 0.5 becomes 0.8. A missing clip or a speed of zero
    // leaves the seconds as they are, which also keeps the division from meeting zero.
    return clip != nullptr && clip->GetPlaybackSpeed() != 0.0f ? seconds / clip->GetPlaybackSpeed() : seconds;
}

void QueenSetTime(bkAnimationController* clip, float time)
{
    if (clip != nullptr)
        clip->SetTime(time);
}

float QueenTimeOf(const bkAnimationController* clip)
{
    return clip != nullptr ? clip->GetTime() : 0.0f;
}

float QueenLengthOf(const bkAnimationController* clip)
{
    return clip != nullptr ? clip->GetLength() : 0.0f;
}

bool QueenPlaying(const bkAnimationController* clip)
{
    return clip != nullptr && clip->IsPlaying();
}

void QueenPlay(bkAnimationController* clip, bool playing)
{
    if (clip != nullptr)
        clip->SetPlaying(playing);
}

void QueenWeight(bkAnimationController* clip, float weight)
{
    if (clip != nullptr)
        clip->SetWeight(weight);
}

// A missing clip counts as ended.
bool QueenFinishesWithin(const bkAnimationController* clip, float seconds)
{
    return clip == nullptr || clip->FinishesWithinTime(seconds);
}

// Plays the clip from its start.
void QueenPlayFromStart(bkAnimationController* clip)
{
    if (clip == nullptr)
        return;
    clip->SetTime(0.0f);
    clip->SetPlaying(true);
}

void QueenSetBox(plxCollisionNode* box, bool enable)
{
    if (box == nullptr)
        return;
    if (enable)
        box->Enable();
    else
        box->Disable();
}

// Neck and head turned about y from nothing, blending in.
void QueenBendNeck(bkAnimationControllerProcedural* neck, bkAnimationControllerProcedural* head, float angle)
{
    for (bkAnimationControllerProcedural* bone : {neck, head})
    {
        if (bone == nullptr)
            continue;
        // The weight drops to zero before the rotation changes, so the new angle has no effect at
        // first and comes in over the 0.6 seconds of the tween.
        bone->SetWeight(0.0f);
        bone->SetRotation(mlQuaternion(mlAxis_Y, angle));
        bone->StartTween(bkAnimationTweenType::eased, 1.0f, 0.6f);
    }
}

bool RenderNonSceneCollisionBoxes()
{
    return shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
}

// The name of a stage or mode for the trace.
const char* QueenModeName(ovActorQueen::Mode mode)
{
    using Q = ovActorQueen;
    // Pointers to member functions cannot be switch labels, so the name is found by comparing with
    // each entry. A null pointer, or a handler missing from the table, gives "none".
    const struct
    {
        Q::Mode mode;
        const char* name;
    } names[] = {{&Q::StageOne, "StageOne"},
                 {&Q::StageTwo, "StageTwo"},
                 {&Q::StageThree, "StageThree"},
                 {&Q::ThreeToFourMode, "ThreeToFourMode"},
                 {&Q::StageFour, "StageFour"},
                 {&Q::StageGetHim, "StageGetHim"},
                 {&Q::TurnCWMode, "TurnCWMode"},
                 {&Q::TurnCCWMode, "TurnCCWMode"},
                 {&Q::LowTurnCWMode, "LowTurnCWMode"},
                 {&Q::LowTurnCCWMode, "LowTurnCCWMode"},
                 {&Q::FireTentaclesMode, "FireTentaclesMode"},
                 {&Q::RoarMode, "RoarMode"},
                 {&Q::FlameMode, "FlameMode"},
                 {&Q::LeftSwipeMode, "LeftSwipeMode"},
                 {&Q::RightSwipeMode, "RightSwipeMode"}};
    for (const auto& entry : names)
        if (entry.mode == mode)
            return entry.name;
    return "none";
}

int QueenStep()
{
    return static_cast<int>(ovGame::GetSimulationFrameCounter());
}

} // namespace

ovActorQueen::ovActorQueen()
{
    m_queenData = new ovActorBossStaticData;
    m_queenData->m_prototypeName = "AnimProto_Queen";
    m_queenData->m_sourceSetName = "AnimSourceSet_Queen";
    m_queenData->m_collisionBoxName = "CollGeo_Mouth";
    m_queenData->m_collisionTypeName = ovCollisionEntity::c_strBoss.c_str();
    SetHealth(GetMaxHealth());
    PostBaseClassConstructor(m_queenData, true, true);
    m_surfaceAnimation->SetEdgeSetIdentifier("Queen");
    for (int i = 0; i < Partition_Count; ++i)
    {
        spSceneNode* node = m_animationActor->FindNode(c_queenPartitionNodes[i]);
        // A model without the node gets -1, which Flash takes as nothing to light up.
        m_partitions[i] = node != nullptr ? m_surfaceAnimation->RegisterPartition(*node) : -1;
    }
    m_helicopter = new ovActorQueenHelicopter;
    // The second argument comes to 0, 1/3 and 2/3 for the three tentacles, which spaces them
    // evenly.
    for (int i = 0; i < c_tentacleCount; ++i)
        m_tentacles[i] = new ovActorQueenTentacle(this, static_cast<float>(i) / 3.0f);
}

ovActorQueen::~ovActorQueen()
{
    // A body deleted in play gives its weapons back first.
    if (m_initialised)
        Uninitialise();
    // The tentacles hang from the Queen's tree: they leave it first.
    delete m_helicopter;
    m_helicopter = nullptr;
    for (ovActorQueenTentacle*& tentacle : m_tentacles)
    {
        delete tentacle;
        tentacle = nullptr;
    }
    PreBaseClassDestructor();
    // The actor's tree, with the procedural controllers, goes before their sources.
    delete m_animationActor;
    // Cleared at once, as with the other members here, so that no later step finds a pointer to a
    // deleted object.
    m_animationActor = nullptr;
    for (bkAnimationProcedural*& source : m_proceduralSources)
    {
        delete source;
        source = nullptr;
    }
    delete m_queenData;
    m_queenData = nullptr;
}

// Readies the body for one time in play: base class, linked spawner, helicopter and tentacles,
// clips, first stage, collision boxes, weapons and lighting. The creature must not be null, since
// it is read without a test. The procedural controllers and the lighting switcher outlive
// Uninitialise, so they are made only the first time; the rest is bound or reset on each call.
void ovActorQueen::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                              ovCreatureBase* creature)
{
    ovActorBoss::Initialise(position, orientation, creature);
    ovAnimationManager::ApplySourceSet(m_animationActor, kswString("QueenIK"));

    const ovInitialCreatureData* data = creature->GetCreatureData();
    const int spawnerId =
        data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementSpawnerLink, -1) : -1;
    // A link of -1 means none. The linked creature is taken only if its type is exactly the
    // spawner type, which is what makes the cast valid. Without a spawner, Summon brings nobody in
    // and StageGetHim does not wait for anyone.
    ovCreatureBase* linked = spawnerId >= 0 ? ovCreatureSystem::FindCreature(spawnerId) : nullptr;
    m_spawner = linked != nullptr && linked->GetTypeInfo() == OV_TYPEID(ovCreatureSpawner)
                    ? static_cast<ovCreatureSpawner*>(linked)
                    : nullptr;

    // The fixed place overrides the position passed in. Its x and y are zero, and PlayerAngle
    // depends on that: it takes the player's bearing from the world origin.
    m_animationActor->SetPosition(c_queenPlace);
    SetHealth(GetMaxHealth());
    m_lookAngle = 0.0f;
    m_inCutScene = false;

    m_helicopter->Initialise(position, orientation, creature);
    // GetPosition answers relative to the parent, so the helicopter has to hang from the same
    // parent for the copied position to mean the same place.
    m_helicopter->GetActor()->SetParent(m_animationActor->GetParent(), spSceneNode::c_last);
    m_helicopter->GetActor()->SetPosition(GetPosition());

    for (int i = 0; i < c_tentacleCount; ++i)
    {
        m_tentacles[i]->Initialise(position, orientation, creature);
        bkAnimationActor* tentacle = m_tentacles[i]->GetActor();
        // Hung from its lock, it stands at the lock: the body's place is already above it.
        if (spSceneNode* lock = m_animationActor->FindNode(c_queenTentacleLocks[i]))
        {
            tentacle->SetParent(lock, spSceneNode::c_last);
            tentacle->SetPosition(mlVector3DZero);
            tentacle->SetOrientation(mlQuaternionIdentity);
        }
        tentacle->m_suspended = false;
    }

    // Gives each clip that is found the common speed. This has to come before the calls further
    // down, which replace that speed for some clips.
    for (int i = 0; i < Clip_Count; ++i)
    {
        m_clips[i] = m_animationActor->GetController(kswString(c_queenClipNames[i]));
        if (m_clips[i] != nullptr)
            m_clips[i]->SetPlaybackSpeed(c_clipSpeed);
    }

    for (int i = 0; i < Procedural_Count; ++i)
    {
        // Sources and controllers are kept until the destructor, so a second Initialise must not
        // register them again.
        if (m_procedurals[i] != nullptr)
            continue;
        auto* source = new bkAnimationProcedural(kswString(c_queenProceduralNames[i]));
        source->SetRotationMode(bkAnimationProcedural::rotationAddActor);
        source->SetTranslationMode(bkAnimationProcedural::translationAddLocal);
        m_proceduralSources[i] = source;
        m_animationActor->RegisterAnimation(source);
        auto* controller = static_cast<bkAnimationControllerProcedural*>(
            m_animationActor->GetController(kswString(c_queenProceduralNames[i])));
        controller->SetRotation(mlQuaternionIdentity);
        controller->SetTranslation(mlVector3DZero);
        controller->SetPlaying(true);
        controller->SetWeight(1.0f);
        // The whole-body bone gets the higher priority of the three; neck and head share the lower
        // one.
        controller->SetPriority(i == Procedural_God ? 0.75f : 0.7f);
        m_procedurals[i] = controller;
    }

    // Pointers to the two members let the loops here and at the magnets treat both arms alike and
    // still write to m_leftArm and m_rightArm.
    bkAnimationIKController** arms[2] = {&m_leftArm, &m_rightArm};
    const char* const armNames[2] = {"topleftArm", "toprightArm"};
    for (int i = 0; i < 2; ++i)
    {
        // The controller comes back as the general type, so the kind of its source is checked
        // before the cast. A missing arm or one of another kind is stored as null, and the magnet
        // setup and HandleRightArm both pass over it.
        bkAnimationController* arm = m_animationActor->GetController(kswString(armNames[i]));
        *arms[i] = arm != nullptr && arm->GetSource()->GetSourceType() == kswString("bkAnimationIK")
                       ? static_cast<bkAnimationIKController*>(arm)
                       : nullptr;
        if (*arms[i] != nullptr)
            (*arms[i])->SetPlaying(true);
    }

    using T = bkAnimationPlaybackType;
    auto set = [this](Clip clip, T type)
    {
        if (m_clips[clip] != nullptr)
            m_clips[clip]->SetPlaybackType(type);
    };
    auto speed = [this](Clip clip, float value)
    {
        if (m_clips[clip] != nullptr)
            m_clips[clip]->SetPlaybackSpeed(value);
    };
    set(Clip_RoarChange, T::onceAndHold);
    set(Clip_Breathe, T::loop);
    // Starts stopped: Update plays breathing only while one of the twist clips is playing, and
    // takes its weight from that clip.
    QueenPlay(m_clips[Clip_Breathe], false);
    speed(Clip_Breathe, 1.5f);
    if (m_clips[Clip_Breathe] != nullptr)
        m_clips[Clip_Breathe]->SetPriority(0.49f);
    if (m_clips[Clip_Sway] != nullptr)
        m_clips[Clip_Sway]->SetPriority(0.5f);
    set(Clip_Sway, T::once);
    for (Clip twist : {Clip_Twist, Clip_LowTwist})
    {
        set(twist, T::onceAndHold);
        // At speed zero a twist clip does not move on by itself. It serves as a row of poses from
        // one look limit to the other, and LookAtPlayer picks the pose by setting the time.
        speed(twist, 0.0f);
        QueenPlay(m_clips[twist], false);
    }
    set(Clip_LowSway, T::loop);
    for (Clip rotate : {Clip_CWRotate, Clip_CCWRotate, Clip_LowCWRotate, Clip_LowCCWRotate})
    {
        set(rotate, T::once);
        speed(rotate, 1.0f);
        QueenPlay(m_clips[rotate], false);
    }
    set(Clip_Reveal, T::onceAndHold);
    speed(Clip_Reveal, 1.0f);
    QueenSetTime(m_clips[Clip_Reveal], 0.0f);
    QueenPlay(m_clips[Clip_Reveal], false);
    for (Clip clip : {Clip_Roar, Clip_Snatch, Clip_Blink})
        set(clip, T::once);
    for (Clip clip : {Clip_Slap, Clip_ClubL, Clip_ClubR})
    {
        set(clip, T::once);
        speed(clip, 0.7f);
    }
    set(Clip_EyeColour, T::onceAndHold);
    // Playing at speed zero, this clip holds whatever time it is given. The stages use it as a
    // colour scale: its end for stage one, its middle for stage two, its start for stage three.
    QueenPlay(m_clips[Clip_EyeColour], true);
    speed(Clip_EyeColour, 0.0f);
    set(Clip_SlipL, T::onceAndHold);

    const char* const magnets[2][2] = {{"TOPLWRISTMAGNET", "TOPLELBOWMAGNET"},
                                       {"TOPRWRISTMAGNET", "TOPRELBOWMAGNET"}};
    for (int i = 0; i < 2; ++i)
    {
        if (*arms[i] == nullptr)
            continue;
        // The wrist magnet is passed both first and last. The override weight begins at zero, so
        // the magnets do not pull until HandleRightArm raises it during an arm clip.
        spSceneNode* wrist = m_animationActor->FindNode(magnets[i][0]);
        spSceneNode* elbow = m_animationActor->FindNode(magnets[i][1]);
        (*arms[i])->OverrideIKNulls(wrist, elbow, wrist);
        (*arms[i])->SetOverrideWeight(0.0f);
    }

    m_turnStartYaw = 0.0f;
    m_turnEndYaw = 0.0f;
    m_yaw = 0.0f;
    m_tentacleStyle = TentacleStyle_OneAfterAnother;
    m_elapsed = -1.0f;
    // The next blink comes after 3 to 8 seconds; a random value of 0.5 gives 5.5. Without a random
    // source it is 3.
    m_blinkTimer = 3.0f + 5.0f * QueenRandom01();
    m_attackTimer = 0.0f;

    // A stage left over from an earlier time in play goes without its exit.
    m_stage = nullptr;
    m_mode = nullptr;
    // The Enter call of stage one already moves clips, so the clips must have been looked up and
    // set up above. It uses neither boxes nor weapons, which are bound below.
    SetStage(&ovActorQueen::StageOne);

    const bool drawBoxes = RenderNonSceneCollisionBoxes();
    for (int i = 0; i < Box_Count; ++i)
    {
        spSceneNode* node = m_animationActor->FindNode(c_queenBoxNames[i]);
        // The node must be exactly a collision node for the cast to hold. Any other result ends in
        // the fatal error below, so code that runs after this point may use the boxes without a
        // test.
        m_boxes[i] =
            node != nullptr && node->GetTypeInformation() == plxCollisionNode::GetStaticTypeInformation()
                ? static_cast<plxCollisionNode*>(node)
                : nullptr;
        if (m_boxes[i] == nullptr)
            KSW_FATAL("ovActorBoss::Initialise Failed to find collision node for actor %s, collisionbox %s\n",
                      m_animationActor->GetName(), c_queenBoxNames[i]);
    }
    for (int i = 0; i < Box_Count; ++i)
    {
        // The mouth is the box that the constructor named in m_queenData for the base class, so
        // this setup leaves it out.
        if (i == Box_Mouth)
            continue;
        plxCollisionNode* box = m_boxes[i];
        if (i == Box_LFist || i == Box_RFist)
        {
            // The fists hurt others, so they carry the weapon type and no owner. The other boxes
            // carry the boss type and the creature as user data.
            box->SetTypeName(ovCollisionEntity::c_strAlienWeapon);
            box->SetUserData(nullptr);
        }
        else
        {
            box->SetTypeName(kswString(m_queenData->m_collisionTypeName));
            box->SetUserData(creature);
        }
        box->SetAttribute(c_queenDrawBoxFlag | c_queenShownFlag, drawBoxes);
        box->Register(kswString(c_queenBoxNames[i]));
        box->Enable();
        box->SetCollisionHandler(m_bossCollisionHandler);
    }

    m_leftMeleeWeapon = nullptr;
    m_rightMeleeWeapon = nullptr;
    if (ovWeaponManagerBase* melee = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QueenMelee))
    {
        // Each weapon is tied to the box of its fist, so this must follow the box lookup. A null
        // result is allowed here, whereas a missing howl weapon is fatal.
        m_leftMeleeWeapon = melee->GetWeapon(creature, 0, m_boxes[Box_LFist]);
        m_rightMeleeWeapon = melee->GetWeapon(creature, 0, m_boxes[Box_RFist]);
    }
    m_fireNode = m_animationActor->FindNode("FIRE");
    m_howlWeapon = nullptr;
    if (ovWeaponManagerBase* howl = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QueenHowl))
    {
        m_howlWeapon = howl->GetWeapon(creature, 0, m_fireNode);
        if (m_howlWeapon == nullptr)
            KSW_FATAL("Failed to get a weapon for a listed ATTACK for %s weapon type\n",
                      ovWeaponSystem::GetWeaponStringFromType(ovWeaponSystem::WeaponType_QueenHowl).c_str());
    }
    m_flamePending = false;

    if (ovDynamicLightingControl::s_instance != nullptr)
        ovDynamicLightingControl::s_instance->RegisterGeometry(*m_animationActor,
                                                               ovDynamicLightingDomain_QueenBoss);
    // Made once and left in the scene tree, so a later Initialise finds it and does not insert a
    // second one.
    if (m_lightingSwitcher == nullptr)
    {
        const ovDynamicLightingDomainSample sample{mlVector3DZero, 0};
        m_lightingSwitcher =
            new ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain_QueenBoss, sample,
                                                ovDynamicLightingDomainSwitcher::SamplePointMode_Local);
        ovSceneNodeUtil::InsertAtTopOfTree(*m_lightingSwitcher, *m_animationActor);
    }
}

// Gives back what Initialise took, with the base class last. The managers are looked up again
// here, and a weapon that was never obtained is passed over. The destructor calls this itself if
// the body is still in play.
void ovActorQueen::Uninitialise()
{
    if (ovWeaponManagerBase* melee = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QueenMelee))
    {
        if (m_leftMeleeWeapon != nullptr)
            melee->ReleaseWeapon(m_leftMeleeWeapon);
        if (m_rightMeleeWeapon != nullptr)
            melee->ReleaseWeapon(m_rightMeleeWeapon);
    }
    if (ovWeaponManagerBase* howl = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QueenHowl))
        if (m_howlWeapon != nullptr)
            howl->ReleaseWeapon(m_howlWeapon);
    // Weapons given back belong to their managers again.
    m_leftMeleeWeapon = nullptr;
    m_rightMeleeWeapon = nullptr;
    m_howlWeapon = nullptr;
    for (plxCollisionNode* box : m_boxes)
    {
        if (box == nullptr)
            continue;
        box->Disable();
        box->Deregister();
    }
    for (ovActorQueenTentacle* tentacle : m_tentacles)
        tentacle->Uninitialise();
    m_helicopter->Uninitialise();
    ovActorBoss::Uninitialise();
}

void ovActorQueen::Update(float seconds)
{
    // During a cut-scene the stage, its timers, the blinking and the yaw stand still, and they go
    // on from the same values afterwards. The helicopter and the tentacles are updated either way.
    if (!m_inCutScene)
    {
        // Only the stage is called. It passes the update on to the mode, so calling m_mode here as
        // well would run it twice.
        if (m_stage != nullptr)
            (this->*m_stage)(ModeParam_Update, seconds);
        m_blinkTimer -= seconds;
        if (m_blinkTimer <= 0.0f)
        {
            QueenPlay(m_clips[Clip_Blink], true);
            m_blinkTimer = 3.0f + 5.0f * QueenRandom01();
        }
        // Follows the stage, so an arm clip that the stage or its mode has just started is blended
        // in the same update.
        HandleRightArm(seconds);
        bkAnimationController* breathe = m_clips[Clip_Breathe];
        bkAnimationController* twist = QueenPlaying(m_clips[Clip_Twist])      ? m_clips[Clip_Twist]
                                       : QueenPlaying(m_clips[Clip_LowTwist]) ? m_clips[Clip_LowTwist]
                                                                              : nullptr;
        if (breathe != nullptr)
        {
            if (twist != nullptr)
            {
                // Breathing is scaled by the twist clip's weight, so it fades out and in with that
                // clip during turns and stage changes.
                breathe->SetWeight(idleWeightFactor * twist->GetWeight());
                breathe->SetPlaying(true);
            }
            else
                breathe->SetPlaying(false);
        }
        // Applied after the stage has run, so a turn that changed m_yaw in this update shows at
        // once.
        if (bkAnimationControllerProcedural* god = m_procedurals[Procedural_God])
            god->SetRotation(mlQuaternion(mlAxis_Z, m_yaw));
    }
    m_helicopter->Update(seconds);
    for (ovActorQueenTentacle* tentacle : m_tentacles)
        tentacle->Update(seconds);
}

int ovActorQueen::MarrowId()
{
    ovCreatureBase* creature = GetCreature();
    return creature != nullptr ? static_cast<int>(creature->GetPlacementId()) : -1;
}

// Leaves the running mode first, then the old stage, and only then enters the new one with no mode
// set. Passing the current stage again runs its Exit and Enter. A stage that calls this from its
// own update gets control back afterwards with m_stage already changed, so it should return
// without acting on the old state.
void ovActorQueen::SetStage(Mode stage)
{
    kswTraceOutput("ovActorQueen -- (Marrow ID: %d) enters %s in step %d\n", MarrowId(), QueenModeName(stage),
                   QueenStep());
    // The mode's Exit must run even when the stage cuts it short: a turn, for example, settles
    // m_yaw there, and a roar turns the face boxes back on.
    if (m_mode != nullptr)
        (this->*m_mode)(ModeParam_Exit, 0.0f);
    if (m_stage != nullptr)
        (this->*m_stage)(ModeParam_Exit, 0.0f);
    m_stage = stage;
    m_mode = nullptr;
    if (m_stage != nullptr)
        (this->*m_stage)(ModeParam_Enter, 0.0f);
}

// Swaps the mode in the same way, with Exit for the old one and Enter for the new one. Null ends
// the mode and hands the next update back to the stage's own logic. Enter runs inside this call,
// but the first Update of the new mode comes with the stage's next update.
void ovActorQueen::SetMode(Mode mode)
{
    if (mode != nullptr)
        kswTraceOutput("ovActorQueen -- (Marrow ID: %d) starts %s in step %d\n", MarrowId(), QueenModeName(mode),
                       QueenStep());
    if (m_mode != nullptr)
        (this->*m_mode)(ModeParam_Exit, 0.0f);
    m_mode = mode;
    if (m_mode != nullptr)
        (this->*m_mode)(ModeParam_Enter, 0.0f);
}

// Finds the player's bearing around the world origin, measured from the way the body is turned.
// False means there is no usable player, and angle is then left untouched.
bool ovActorQueen::PlayerAngle(float& angle) const
{
    ovPlayerManager* players = ovPlayerManager::GetInstance();
    ovCreatureBase* player = players != nullptr ? players->GetFirstPlayer() : nullptr;
    if (player == nullptr)
        return false;
    const mlVector3D at = player->GetPosition();
    // A bad position is refused here because m_lookAngle is built from its own last value: one NaN
    // would stay in it for good.
    if (!std::isfinite(at.x) || !std::isfinite(at.y))
        return false;
    float a = std::atan2(at.y, at.x) - m_yaw;
    if (!std::isfinite(a) || !std::isfinite(m_lookAngle))
        return false;
    // Whole turns towards the look angle, so the two are at most half a turn apart.
    const float off = a - m_lookAngle;
    if (std::fabs(off) > c_mlPi)
    {
        // With a look angle of -3.0 and a raw angle of 3.1 the gap is 6.1, which rounds to one
        // whole turn, so the angle becomes about -3.18, only 0.18 away. Without this the head
        // would swing the long way round when the player crosses the seam of atan2.
        a -= c_mlTwoPi * std::round(off / c_mlTwoPi);
        // Rounding error can leave the gap slightly over half a turn; one more turn brings it
        // back.
        if (a - m_lookAngle > c_mlPi)
            a -= c_mlTwoPi;
        else if (a - m_lookAngle < -c_mlPi)
            a += c_mlTwoPi;
    }
    angle = a;
    return true;
}

// Moves m_lookAngle a fixed share of the way to the player on each call, then sets the twist clip
// to the matching pose. The step is per call and does not depend on the elapsed time. With no
// player the pose stays as it was.
void ovActorQueen::LookAtPlayer(float, Clip twist)
{
    float a = 0.0f;
    if (!PlayerAngle(a))
        return;
    float clamped = m_lookAngle;
    if (clamped < c_lookMin)
        clamped = c_lookMin;
    else if (clamped > c_lookMin + c_lookRange)
        clamped = c_lookMin + c_lookRange;
    m_lookAngle = clamped + c_lookSmoothing * (a - clamped);
    // The lower limit maps to time 0, the upper one to the clip's length, and an angle midway
    // between them to half the length.
    if (bkAnimationController* clip = m_clips[twist])
        clip->SetTime(((m_lookAngle - c_lookMin) / c_lookRange) * clip->GetLength());
}

// Starts one turn when the player's bearing reaches the threshold on either side; a positive
// bearing means counter-clockwise. A true result tells the stage that a mode is now running and
// that it should do nothing more in this update. A player far round is followed by several turns,
// each decided afresh once the one before has ended.
bool ovActorQueen::TurnToFacePlayer(float, Mode clockwise, Mode counterClockwise)
{
    float a = 0.0f;
    if (!PlayerAngle(a))
        return false;
    if (a >= c_turnThreshold)
    {
        SetMode(counterClockwise);
        return true;
    }
    if (a <= -c_turnThreshold)
    {
        SetMode(clockwise);
        return true;
    }
    return false;
}

// Sets how strongly the magnets pull on each arm. Despite the name it handles both: four clips
// drive the right arm and the left swipe drives the left one. A clip that is not playing leaves
// the weight alone, and if several right-arm clips play, the last in the list decides.
void ovActorQueen::HandleRightArm(float)
{
    auto blend = [](bkAnimationIKController* arm, bkAnimationController* clip)
    {
        if (arm == nullptr || !QueenPlaying(clip))
            return;
        const float t = clip->GetTime();
        const float length = clip->GetLength();
        float weight = 1.0f;
        // The weight climbs from 0 to 1 over the first c_armBlend seconds, stays at 1, and falls
        // back over the last c_armBlend seconds. Halfway through either ramp it is 0.5, so the arm
        // neither jumps to the magnets nor snaps away from them.
        if (t < c_armBlend)
            weight = t / c_armBlend;
        else if (t >= length - c_armBlend)
            weight = 1.0f - (t - (length - c_armBlend)) / c_armBlend;
        arm->SetOverrideWeight(weight);
    };
    for (Clip clip : {Clip_Snatch, Clip_Slap, Clip_ClubR, Clip_RSwipe})
        blend(m_rightArm, m_clips[clip]);
    blend(m_leftArm, m_clips[Clip_LSwipe]);
}

void ovActorQueen::PlaySound(int32_t sound, int times)
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    const mlVector3D at = GetPosition();
    // All the repeats are requested in this one call, at the same place; they do not wait for each
    // other.
    for (int i = 0; i < times; ++i)
        ovOneShotSoundPlayer::s_instance->PlayVoice(static_cast<ovSoundList::soundIDlist>(sound), at,
                                                    c_queenSoundPriority);
}

void ovActorQueen::Flash(Partition partition)
{
    if (m_surfaceAnimation != nullptr && m_partitions[partition] >= 0)
        m_surfaceAnimation->FlashNow(m_partitions[partition]);
}

void ovActorQueen::EnableFaceBoxes(bool enable)
{
    QueenSetBox(m_boxes[Box_Head], enable);
    QueenSetBox(m_boxes[Box_LJaw], enable);
    QueenSetBox(m_boxes[Box_RJaw], enable);
}

// Sorts weapon contacts by the box they touched. The head, jaws, mouth and stomach cost health,
// and how much depends on the box and on the running mode. The wrists only flash and react.
// Contacts without the damage bit are ignored.
void ovActorQueen::HandleObjectCollision(plxCollisionNode* node, plxCollisionNode::ObjectCollisionData* data)
{
    if (node == nullptr || data == nullptr ||
        (static_cast<uint32_t>(data->m_otherType) & c_queenDamageBit) == 0)
        return;
    auto* damage = static_cast<ovWeaponDamageBase*>(data->m_otherUserData);
    if (node == m_boxes[Box_Mouth] || node == m_boxes[Box_Stomach] || node == m_boxes[Box_Head] ||
        node == m_boxes[Box_LJaw] || node == m_boxes[Box_RJaw])
    {
        Flash(Partition_Head);
        if (damage == nullptr)
            return;
        // Half the weapon's damage is the full price here. With a weapon worth 40, a hit on the
        // mouth during a roar or a flame costs 20; any other hit in this group, or on the mouth at
        // any other time, costs 20 times 0.15, which is 3.
        float amount = 0.5f * damage->GetDamage(ovWeaponDamageQuery{GetPosition(), GetCreature()});
        if (node == m_boxes[Box_Mouth] && m_mode == &ovActorQueen::RoarMode)
        {
            shRandom* random = shRandom::GetInstance();
            const uint32_t pick = random != nullptr ? random->GetIntegerBelow(2) : 0;
            bkAnimationController* reaction = m_clips[pick == 0 ? Clip_BigFaceHit : Clip_BigFaceHit2];
            // A reaction already under way is not restarted, but the damage still counts.
            if (!QueenPlaying(reaction))
                QueenPlayFromStart(reaction);
        }
        else if (node == m_boxes[Box_Mouth] && m_mode == &ovActorQueen::FlameMode)
        {
        }
        else
        {
            amount *= 0.15f;
            if (!QueenPlaying(m_clips[Clip_TinyFaceHit]))
            {
                QueenPlayFromStart(m_clips[Clip_TinyFaceHit]);
                PlaySound(ovSoundList::Queen_GroanShort, 3);
            }
        }
        m_health -= amount;
        // Hits cannot bring health below this floor. What low health leads to is decided by the
        // stages, which compare it with their own limits.
        if (m_health < c_leastHealth)
            m_health = c_leastHealth;
        kswTraceOutput("ovActorQueen -- (Marrow ID: %d) is hit on %s for %.2f points in step %d, health %.2f left\n",
                       MarrowId(), node->GetName(), amount, QueenStep(), m_health);
        return;
    }
    if (node == m_boxes[Box_LWrist])
    {
        // One hand reaction at a time: a new one, with its bark, starts only when none of these
        // clips is playing. The flash below comes with each contact.
        if (!QueenPlaying(m_clips[Clip_SmlHandHit]) && !QueenPlaying(m_clips[Clip_BigRHandHit]) &&
            !QueenPlaying(m_clips[Clip_SmrHandHit]))
        {
            QueenPlayFromStart(m_clips[Clip_SmlHandHit]);
            PlaySound(ovSoundList::Queen_Bark, 6);
        }
        Flash(Partition_LeftHand);
        return;
    }
    if (node == m_boxes[Box_RWrist])
    {
        if (!QueenPlaying(m_clips[Clip_SmrHandHit]) && !QueenPlaying(m_clips[Clip_BigLHandHit]) &&
            !QueenPlaying(m_clips[Clip_SmlHandHit]))
        {
            QueenPlayFromStart(m_clips[Clip_SmrHandHit]);
            PlaySound(ovSoundList::Queen_Bark, 6);
        }
        Flash(Partition_RightHand);
    }
}

void ovActorQueen::PrepareInterface(ovCutSceneInterface* cutSceneInterface)
{
    if (cutSceneInterface == nullptr)
        return;
    // Binds names that a cut-scene can call to methods of this object. Scene data has to use the
    // same spelling.
    cutSceneInterface->Add(ovMakeFunctionInterface("DoCutscene", this, &ovActorQueen::StartCutScene), true);
    cutSceneInterface->Add(ovMakeFunctionInterface("EndCutscene", this, &ovActorQueen::StopCutScene), true);
}

// Hands the body over to a cut-scene. The flag stops the fight's part of Update, and the
// whole-body bone is set back to neutral so the scene begins with an unturned body. m_yaw keeps
// its value, as do the stage and the mode.
void ovActorQueen::StartCutScene()
{
    kswTraceOutput("ovActorQueen -- (Marrow ID: %d) is taken by a cut-scene in step %d\n", MarrowId(), QueenStep());
    m_inCutScene = true;
    if (bkAnimationControllerProcedural* god = m_procedurals[Procedural_God])
    {
        god->SetPlaying(false);
        god->SetRotation(mlQuaternionIdentity);
        god->SetTranslation(mlVector3DZero);
    }
    for (Clip rotate : {Clip_CWRotate, Clip_CCWRotate, Clip_LowCWRotate, Clip_LowCCWRotate})
        QueenPlay(m_clips[rotate], false);
}

void ovActorQueen::StopCutScene()
{
    m_inCutScene = false;
    m_animationActor->SetOrientation(mlQuaternionIdentity);
    // The bone plays again here, and the next Update gives it back its rotation from m_yaw.
    if (bkAnimationControllerProcedural* god = m_procedurals[Procedural_God])
        god->SetPlaying(true);
    m_tentacleStyle = TentacleStyle_OneAfterAnother;
}

mlVector3D ovActorQueen::GetPosition()
{
    const mlTransform* transform = m_animationActor->GetLocalToParentTransform();
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

mlQuaternion ovActorQueen::GetOrientation()
{
    const mlTransform* transform = m_animationActor->GetLocalToParentTransform();
    return transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}

spSceneNode* ovActorQueen::GetNode()
{
    return m_animationActor;
}

bool ovActorQueen::GetTargetPosition(int index, mlVector3D& out)
{
    // There is one target point, the centre of the mouth box in world space, so any index but 0 is
    // refused.
    if (index != 0 || m_boxes[Box_Mouth] == nullptr)
        return false;
    out = spSceneUtil::GetWorldSpacePosition(m_boxes[Box_Mouth]);
    return true;
}

// ---- the fight ----

void ovActorQueen::StageAttack(const ovQueenAttack* list, int length, float seconds, bool reverseOffFirst)
{
    // The stages call this only when no mode is active, so the time taken by attacks and turns is
    // not counted.
    m_attackTimer -= seconds;
    if (m_attackTimer > 0.0f)
        return;
    // Clears the order left by an earlier volley. The two one-by-one kinds below set it again for
    // themselves.
    if (reverseOffFirst)
        m_reverseOrder = false;
    const ovQueenAttack& attack = list[m_attackStep];
    switch (attack.m_kind)
    {
    case ovQueenAttack::OneAfterAnother:
    case ovQueenAttack::OneAfterAnotherReversed:
        m_tentacleStyle = TentacleStyle_OneAfterAnother;
        m_reverseOrder = attack.m_kind == ovQueenAttack::OneAfterAnotherReversed;
        SetMode(&ovActorQueen::FireTentaclesMode);
        break;
    case ovQueenAttack::AllAtOnce:
        m_tentacleStyle = TentacleStyle_AllAtOnce;
        SetMode(&ovActorQueen::FireTentaclesMode);
        break;
    case ovQueenAttack::Roar:
        SetMode(&ovActorQueen::RoarMode);
        break;
    case ovQueenAttack::Swipe:
    {
        const bkAnimationController* twist = m_clips[Clip_Twist];
        // LookAtPlayer has put the twist clip at the pose that faces the player, so its time tells
        // the side: the first half calls for the left fist, the second half for the right.
        SetMode(QueenTimeOf(twist) < 0.5f * QueenLengthOf(twist) ? &ovActorQueen::LeftSwipeMode
                                                                 : &ovActorQueen::RightSwipeMode);
        break;
    }
    case ovQueenAttack::Flame:
        SetMode(&ovActorQueen::FlameMode);
        break;
    case ovQueenAttack::Summon:
        // At once, the timer and the step as they are.
        SetStage(&ovActorQueen::StageGetHim);
        return;
    }
    // The pause is set afresh, so any time by which the old one was overrun is dropped.
    m_attackTimer = attack.m_nextTimer;
    // Wraps to the start of the list: with four entries, step 3 is followed by step 0.
    m_attackStep = (m_attackStep + 1) % length;
}

// First stage, and the one StageGetHim returns to. While a mode runs, the update goes to that mode
// alone. Otherwise the stage aims, turns if it must, attacks when the timer allows, and last of
// all compares health with the limit for stage two. Health lost during an attack therefore takes
// effect only once the attack is over.
void ovActorQueen::StageOne(ModeParam param, float seconds)
{
    if (param == ModeParam_Enter)
    {
        QueenTween(m_clips[Clip_Twist], 1.0f, 0.8f);
        QueenSetTime(m_clips[Clip_EyeColour], QueenLengthOf(m_clips[Clip_EyeColour]));
        m_tentacleStyle = TentacleStyle_OneAfterAnother;
        m_attackStep = 0;
        m_attackTimer = 3.0f;
        return;
    }
    if (param == ModeParam_Exit)
    {
        QueenTween(m_clips[Clip_Twist], 0.0f, 0.5f);
        return;
    }
    if (m_mode != nullptr)
    {
        (this->*m_mode)(ModeParam_Update, seconds);
        return;
    }
    LookAtPlayer(seconds, Clip_Twist);
    if (TurnToFacePlayer(seconds, &ovActorQueen::TurnCWMode, &ovActorQueen::TurnCCWMode))
        return;
    StageAttack(c_stageOneAttacks, QueenCount(c_stageOneAttacks), seconds, false);
    // A Summon entry has just switched to StageGetHim. Without this return, the health test below
    // could replace that stage before it had begun.
    if (m_stage != &ovActorQueen::StageOne)
        return;
    if (m_health < c_stageTwoFraction * c_maxHealth)
        SetStage(&ovActorQueen::StageTwo);
}

// Runs like stage one but tests health before it attacks, so no new attack starts once stage three
// is due.
void ovActorQueen::StageTwo(ModeParam param, float seconds)
{
    if (param == ModeParam_Enter)
    {
        // Enters the list at the Roar. With the timer at zero it comes in the first update that
        // needs no turn.
        m_attackStep = 4;
        m_attackTimer = 0.0f;
        QueenTween(m_clips[Clip_Twist], 1.0f, 0.5f);
        QueenSetTime(m_clips[Clip_EyeColour], 0.5f * QueenLengthOf(m_clips[Clip_EyeColour]));
        m_tentacleStyle = TentacleStyle_OneAfterAnother;
        return;
    }
    if (param == ModeParam_Exit)
    {
        QueenTween(m_clips[Clip_Twist], 0.0f, 0.8f);
        return;
    }
    if (m_mode != nullptr)
    {
        (this->*m_mode)(ModeParam_Update, seconds);
        return;
    }
    LookAtPlayer(seconds, Clip_Twist);
    if (TurnToFacePlayer(seconds, &ovActorQueen::TurnCWMode, &ovActorQueen::TurnCCWMode))
        return;
    if (m_health < c_stageThreeFraction * c_maxHealth)
    {
        SetStage(&ovActorQueen::StageThree);
        // Only stage three's first wait runs down.
        m_attackTimer -= seconds;
        return;
    }
    StageAttack(c_stageTwoAttacks, QueenCount(c_stageTwoAttacks), seconds, false);
}

// Last attacking stage. It waits 1 to 2 seconds and then opens with the Flame at step 3.
void ovActorQueen::StageThree(ModeParam param, float seconds)
{
    if (param == ModeParam_Enter)
    {
        m_attackTimer = 1.0f + QueenRandom01();
        m_attackStep = 3;
        if (m_clips[Clip_Breathe] != nullptr)
            m_clips[Clip_Breathe]->SetPlaybackSpeed(2.0f);
        QueenTween(m_clips[Clip_Twist], 1.0f, 0.5f);
        QueenSetTime(m_clips[Clip_EyeColour], 0.0f);
        m_tentacleStyle = TentacleStyle_OneAfterAnother;
        return;
    }
    if (param == ModeParam_Exit)
    {
        QueenTween(m_clips[Clip_Twist], 0.0f, 0.8f);
        return;
    }
    if (m_mode != nullptr)
    {
        (this->*m_mode)(ModeParam_Update, seconds);
        return;
    }
    LookAtPlayer(seconds, Clip_Twist);
    if (TurnToFacePlayer(seconds, &ovActorQueen::TurnCWMode, &ovActorQueen::TurnCCWMode))
        return;
    // An absolute amount of health, unlike the limits of stages one and two, which are fractions
    // of the maximum.
    if (m_health <= c_stageFourHealth)
    {
        SetStage(&ovActorQueen::ThreeToFourMode);
        return;
    }
    StageAttack(c_stageThreeAttacks, QueenCount(c_stageThreeAttacks), seconds, true);
}

// Named a mode but set through SetStage, so no mode runs beside it and the Queen neither looks at
// the player, turns nor attacks. It plays the slip clip once and then moves on to stage four. A
// missing clip counts as finished, so the fight cannot get stuck here.
void ovActorQueen::ThreeToFourMode(ModeParam param, float)
{
    bkAnimationController* slip = m_clips[Clip_SlipL];
    if (param == ModeParam_Enter)
    {
        // Stops hand reactions that are still playing, so they do not mix with the slip.
        for (Clip hit : {Clip_SmlHandHit, Clip_BigLHandHit, Clip_SmrHandHit, Clip_BigRHandHit})
            QueenPlay(m_clips[hit], false);
        QueenSetTime(slip, 0.0f);
        QueenTween(slip, 1.0f, 0.4f);
        return;
    }
    if (param == ModeParam_Exit)
    {
        QueenTween(slip, 0.0f, 0.4f);
        return;
    }
    if (slip == nullptr || slip->IsFinished())
        SetStage(&ovActorQueen::StageFour);
}

// The end of the fight: it holds the fallen pose, counts down c_deathCinemaDelay and raises the
// event that calls for the death scene. The stage itself leads to no other.
void ovActorQueen::StageFour(ModeParam param, float seconds)
{
    bkAnimationController* slip = m_clips[Clip_SlipL];
    if (param == ModeParam_Enter)
    {
        m_attackTimer = c_deathCinemaDelay;
        // The Exit just before has begun to fade the slip clip out. Setting its last frame and
        // full weight keeps the Queen in the fallen pose.
        QueenSetTime(slip, QueenLengthOf(slip));
        QueenPlay(slip, true);
        QueenWeight(slip, 1.0f);
        return;
    }
    if (param == ModeParam_Exit)
    {
        QueenTween(slip, 0.0f, 0.4f);
        return;
    }
    m_attackTimer -= seconds;
    if (m_attackTimer <= 0.0f)
    {
        kswTraceOutput("ovActorQueen -- (Marrow ID: %d) raises \"StartQueenDeathCinema\" in step %d\n", MarrowId(),
                       QueenStep());
        ovEvent::TriggerEvent("StartQueenDeathCinema", nullptr);
    }
}

// Calls up to two creatures, one on each side of the player as seen from the Queen. Without a
// player the direction is taken as 0, and the new creatures are not turned towards anyone.
void ovActorQueen::Summon()
{
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    const float a = m_creature != nullptr && player != nullptr
                        ? ovScriptRoutines::AngleToCreature(*m_creature, *player)
                        : 0.0f;
    const float height = GetPosition().z;
    for (float side : {-1.0f, 1.0f})
    {
        // Tested again for each side, because the first creature may have filled the last free
        // place.
        if (m_spawner == nullptr || m_spawner->GetActiveCount() >= m_spawner->GetLinkedCount())
            continue;
        const float lower = a + side * 20.0f * c_queenDegrees;
        const float upper = a + side * 40.0f * c_queenDegrees;
        // Each place lies 20 to 40 degrees off the player's direction. With the player at 90
        // degrees and a random value of 0.5, the two stand at 60 and 120 degrees.
        const float angle = lower + (upper - lower) * QueenRandom01();
        mlVector3D at(c_summonDistance * std::cos(angle), c_summonDistance * std::sin(angle), height);
        ovCreatureBase* spawned = m_spawner->ForceSpawn(0);
        if (spawned == nullptr)
            continue;
        // A creature without a body is woken where it stands.
        ovActorBase* actor = spawned->GetActor();
        spSceneNode* node = actor != nullptr ? actor->GetNode() : nullptr;
        if (node != nullptr)
        {
            node->SetPosition(at);
            // The node has been moved directly, so the collision node is brought along before the
            // creature is woken.
            actor->TeleportCollisionNode();
            if (player != nullptr)
                ovScriptRoutines::TurnTowardsWorldPosition2D(*node, c_mlPi, 1.0f, player->GetPosition(), 0);
        }
        // Comes last, so that a creature with a body wakes already in its place and turned to the
        // player.
        spawned->Trigger();
    }
}

// Plays out the summoning, with m_attackStep counting its steps instead of indexing an attack
// list: howl, summon and lower the body, wait for the lowering, wait for the summoned creatures to
// go, then rise. It returns to stage one even when stage two called it; if health is already low,
// stage one then sends the fight on to stage two.
void ovActorQueen::StageGetHim(ModeParam param, float seconds)
{
    if (param == ModeParam_Enter)
    {
        m_attackStep = 0;
        return;
    }
    if (param == ModeParam_Exit)
    {
        QueenPlay(m_clips[Clip_LowTwist], false);
        return;
    }
    // Unlike the attacking stages, this one does not return while a mode runs, so the steps go on
    // during a low turn.
    if (m_mode != nullptr)
        (this->*m_mode)(ModeParam_Update, seconds);
    bkAnimationController* roar = m_clips[Clip_Roar];
    switch (m_attackStep)
    {
    case 0:
        QueenBendNeck(m_procedurals[Procedural_Neck], m_procedurals[Procedural_Head], c_headHowl);
        QueenWeight(roar, 1.0f);
        QueenPlayFromStart(roar);
        PlaySound(ovSoundList::Queen_Howl, 6);
        m_attackStep = 1;
        break;
    case 1:
        // Waits for the last 0.6 seconds of the roar, so that the fade ends together with the
        // clip. A clip of 3 seconds lets this through just after 2.4; a missing clip lets it
        // through at once.
        if (QueenTimeOf(roar) + 0.6f <= QueenLengthOf(roar))
            break;
        QueenTween(roar, 0.0f, 0.6f);
        Summon();
        QueenTween(m_clips[Clip_Twist], 0.0f, 1.0f);
        if (bkAnimationController* lower = m_clips[Clip_Lower])
        {
            lower->SetTime(0.0f);
            lower->SetPlaying(true);
            lower->SetWeight(1.0f);
            // Held on its last frame, so the body stays low until step 4 fades the clip out.
            lower->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        }
        QueenTween(m_procedurals[Procedural_Neck], 0.0f, 0.6f);
        QueenTween(m_procedurals[Procedural_Head], 0.0f, 0.6f);
        m_attackStep = 2;
        break;
    case 2:
        if (!QueenFinishesWithin(m_clips[Clip_Lower], seconds))
            break;
        m_attackStep = 3;
        // The middle of the clip is the pose halfway between the look limits, from which
        // LookAtPlayer takes over in step 3.
        QueenSetTime(m_clips[Clip_LowTwist], 0.5f * QueenLengthOf(m_clips[Clip_LowTwist]));
        QueenTween(m_clips[Clip_LowTwist], 1.0f, 1.0f);
        break;
    case 3:
        // While a turn runs it is not started again.
        if (m_mode == nullptr)
        {
            LookAtPlayer(seconds, Clip_LowTwist);
            if (TurnToFacePlayer(seconds, &ovActorQueen::LowTurnCWMode, &ovActorQueen::LowTurnCCWMode))
                break;
        }
        // The Queen stays low as long as the spawner has active creatures. Without a spawner, or
        // if none came, she rises at once.
        if (m_spawner != nullptr && m_spawner->GetActiveCount() > 0)
            break;
        QueenTween(m_clips[Clip_LowTwist], 0.0f, 1.0f);
        if (bkAnimationController* change = m_clips[Clip_RoarChange])
        {
            change->SetTime(0.0f);
            change->SetWeight(1.0f);
            change->SetPlaying(true);
        }
        m_attackStep = 4;
        break;
    case 4:
        if (!QueenFinishesWithin(m_clips[Clip_RoarChange], seconds))
            break;
        QueenTween(m_clips[Clip_RoarChange], 0.0f, 0.5f);
        QueenTween(m_clips[Clip_Lower], 0.0f, 0.5f);
        // The upright twist comes in from its middle pose while the lowered clips fade out, so one
        // pose passes into the other.
        QueenSetTime(m_clips[Clip_Twist], 0.5f * QueenLengthOf(m_clips[Clip_Twist]));
        QueenTween(m_clips[Clip_Twist], 1.0f, 0.8f);
        SetStage(&ovActorQueen::StageOne);
        break;
    default:
        break;
    }
}

// Shared body of the four turns. The rotation clip shows the movement, and m_yaw follows the
// clip's progress from the start to the end angle. The twist clip fades out at the beginning and
// back in near the end.
void ovActorQueen::TurnMode(ModeParam param, float seconds, Clip rotationClip, Clip twistClip, float change)
{
    bkAnimationController* rotation = m_clips[rotationClip];
    bkAnimationController* twist = m_clips[twistClip];
    if (param == ModeParam_Enter)
    {
        m_turnStartYaw = m_yaw;
        m_turnEndYaw = m_yaw + change;
        QueenSetTime(rotation, 0.0f);
        QueenWeight(rotation, 0.0f);
        QueenTween(rotation, 1.0f, 0.5f);
        QueenTween(twist, 0.0f, 1.0f);
        return;
    }
    if (param == ModeParam_Exit)
    {
        // Sets the exact end angle, whether the turn ran to its end or was cut short by another
        // mode or stage.
        m_yaw = m_turnEndYaw;
        QueenPlay(rotation, false);
        QueenPlay(twist, true);
        QueenWeight(twist, 1.0f);
        return;
    }
    const float length = QueenLengthOf(rotation);
    // The played fraction of the clip. A clip without length counts as complete, which avoids
    // dividing by zero.
    const float f = length > 0.0f ? QueenTimeOf(rotation) / length : 1.0f;
    LookAtPlayer(seconds, twistClip);
    if (rotation == nullptr || rotation->IsFinished())
    {
        // SetMode has run Exit, which fixed the final yaw. The return keeps the last line from
        // writing an interpolated value over it.
        SetMode(nullptr);
        return;
    }
    // No tween is running once the opening fade is over, so this waits for that fade. The tween
    // started here then keeps the test false, so the closing fade is not restarted on each update.
    if (rotation->GetTweenType() == bkAnimationTweenType::none &&
        rotation->FinishesWithinTime(0.5f + seconds))
    {
        QueenTween(twist, 1.0f, 0.5f);
        QueenTween(rotation, 0.0f, 0.5f);
    }
    // From 0 to an eighth of a circle, a clip half played gives about 0.39 radians, which is 22.5
    // degrees.
    m_yaw = m_turnStartYaw + f * (m_turnEndYaw - m_turnStartYaw);
}

void ovActorQueen::TurnCWMode(ModeParam param, float seconds)
{
    TurnMode(param, seconds, Clip_CWRotate, Clip_Twist, -c_turnStep);
}

void ovActorQueen::TurnCCWMode(ModeParam param, float seconds)
{
    TurnMode(param, seconds, Clip_CCWRotate, Clip_Twist, c_turnStep);
}

void ovActorQueen::LowTurnCWMode(ModeParam param, float seconds)
{
    TurnMode(param, seconds, Clip_LowCWRotate, Clip_LowTwist, -c_turnStep);
}

void ovActorQueen::LowTurnCCWMode(ModeParam param, float seconds)
{
    TurnMode(param, seconds, Clip_LowCCWRotate, Clip_LowTwist, c_turnStep);
}

// Makes one tentacle start its throw from the beginning, with its power-up effect timed to end
// when the shot leaves. The tentacle should be idle; both callers check this first.
void ovActorQueen::OrderFling(ovActorQueenTentacle& tentacle)
{
    bkAnimationController* fling = tentacle.GetClip(ovActorQueenTentacle::Clip_Fling);
    QueenSetTime(fling, 0.0f);
    tentacle.SetMode(&ovActorQueenTentacle::FlingMode);
    // Worked out on the first throw and then reused for later ones. It divides FIRE_TIME by the
    // clip's speed, so at double speed the effect lasts half as long.
    if (m_powerupSequenceTime < 0.0f)
        m_powerupSequenceTime = QueenAtSpeed(fling, ovActorQueenTentacle::FIRE_TIME);
    if (ovTentaclePowerupSequence* powerup = tentacle.GetPowerupSequence())
        powerup->StartPowerup(m_powerupSequenceTime);
    tentacle.SetFirePending(true);
    tentacle.SetFlingTweenOutStarted(false);
}

// Fires the tentacles together or one by one. Together takes a single update and ends the mode.
// One by one starts at most one per update, spaced by delay, and ends in the update after the
// third has had its turn. The throws themselves are carried on by the tentacles after this mode is
// over.
void ovActorQueen::FireTentaclesMode(ModeParam param, float seconds)
{
    if (param == ModeParam_Enter)
    {
        if (m_tentacleStyle == TentacleStyle_AllAtOnce)
            for (int i : {1, 0, 2})
                if (m_tentacles[i]->IsDead())
                {
                    // A volley from all three needs all of them alive; if one is dead, the rest
                    // fire one by one instead.
                    m_tentacleStyle = TentacleStyle_OneAfterAnother;
                    break;
                }
        m_elapsed = 0.0f;
        m_countFired = 0;
        return;
    }
    if (param == ModeParam_Exit)
        return;
    LookAtPlayer(seconds, Clip_Twist);
    m_elapsed += seconds;
    if (m_tentacleStyle == TentacleStyle_AllAtOnce)
    {
        for (ovActorQueenTentacle* tentacle : m_tentacles)
            if (tentacle->GetMode() == &ovActorQueenTentacle::IdleMode)
                OrderFling(*tentacle);
        m_elapsed = -1.0f;
        SetMode(nullptr);
        return;
    }
    if (m_countFired >= c_tentacleCount)
    {
        SetMode(nullptr);
        m_elapsed = -1.0f;
        return;
    }
    // The first goes in the first update, the second after delay has passed and the third after
    // twice that.
    if (m_elapsed > static_cast<float>(m_countFired) * delay)
    {
        // The reversed order gives 2, 1, 0. A tentacle that is not idle is passed over but still
        // uses up its turn, so the others keep their timing.
        ovActorQueenTentacle* tentacle = m_tentacles[m_reverseOrder ? 2 - m_countFired : m_countFired];
        if (tentacle->GetMode() == &ovActorQueenTentacle::IdleMode)
            OrderFling(*tentacle);
        ++m_countFired;
    }
}

// Plays the roar with the head and jaw boxes switched off, which leaves the mouth as the face box
// that can be hit; HandleObjectCollision charges the full price for it in this mode. Exit must
// run, because it switches the other boxes on again.
void ovActorQueen::RoarMode(ModeParam param, float seconds)
{
    bkAnimationController* roar = m_clips[Clip_Roar];
    if (param == ModeParam_Enter)
    {
        QueenSetTime(roar, 0.0f);
        QueenTween(roar, 1.0f, 0.4f);
        PlaySound(ovSoundList::Queen_Howl, 6);
        EnableFaceBoxes(false);
        return;
    }
    if (param == ModeParam_Exit)
    {
        QueenTween(roar, 0.0f, QueenAtSpeed(roar, 0.4f));
        EnableFaceBoxes(true);
        return;
    }
    // Ends the mode 0.4 seconds before the clip does, allowing for this update's own length, so
    // the fade in Exit covers the rest of the movement.
    if (QueenFinishesWithin(roar, 0.4f + seconds))
        SetMode(nullptr);
}

// Uses the same clip as the roar, with the neck bent, the face boxes left on and a single shot of
// the howl weapon partway through.
void ovActorQueen::FlameMode(ModeParam param, float seconds)
{
    bkAnimationController* roar = m_clips[Clip_Roar];
    if (param == ModeParam_Enter)
    {
        QueenSetTime(roar, 0.0f);
        QueenTween(roar, 1.0f, 0.4f);
        m_flamePending = true;
        PlaySound(ovSoundList::Queen_FlameBreath, 6);
        QueenBendNeck(m_procedurals[Procedural_Neck], m_procedurals[Procedural_Head], c_headFlame);
        EnableFaceBoxes(true);
        return;
    }
    if (param == ModeParam_Exit)
    {
        QueenTween(roar, 0.0f, 0.4f);
        QueenTween(m_procedurals[Procedural_Neck], 0.0f, 0.4f);
        QueenTween(m_procedurals[Procedural_Head], 0.0f, 0.4f);
        m_flamePending = false;
        EnableFaceBoxes(true);
        return;
    }
    // Exit clears m_flamePending, so if the mode ends here the shot below cannot go off after it.
    if (QueenFinishesWithin(roar, seconds))
        SetMode(nullptr);
    if (QueenTimeOf(roar) > c_flameTime && m_flamePending)
    {
        if (m_howlWeapon != nullptr)
            if (ovWeaponFireRequestBase* request = m_howlWeapon->GetFireRequest())
                m_howlWeapon->FireWeaponPrimary(request);
        // Cleared even when there was no weapon or no request, so there is one attempt per flame.
        m_flamePending = false;
    }
}

// Shared body of the two swipes. The Queen keeps following the player while the fist swings, and
// the swipe clip also makes HandleRightArm raise the magnet weight of that arm.
void ovActorQueen::SwipeMode(ModeParam param, float seconds, Clip swipeClip, Box fist)
{
    bkAnimationController* swipe = m_clips[swipeClip];
    if (param == ModeParam_Enter)
    {
        QueenTween(swipe, 1.0f, 0.4f);
        QueenSetTime(swipe, 0.0f);
        PlaySound(ovSoundList::Queen_Howl, 6);
        return;
    }
    if (param == ModeParam_Exit)
    {
        QueenTween(swipe, 0.0f, QueenAtSpeed(swipe, 0.4f));
        return;
    }
    LookAtPlayer(seconds, Clip_Twist);
    // Leaves 0.4 seconds of the clip for the fade started by Exit.
    if (QueenFinishesWithin(swipe, 0.4f + seconds))
        SetMode(nullptr);
    // Sent on each update of the swipe, the ending one included, so that the railing bends where
    // the fist is now. The box is used without a test because Initialise does not accept a missing
    // one.
    const mlVector3D at = spSceneUtil::GetWorldSpacePosition(m_boxes[fist]);
    char message[128];
    std::snprintf(message, sizeof(message), "DistortQueenRailing %f %f %f %f", static_cast<double>(at.x),
                  static_cast<double>(at.y), static_cast<double>(at.z), static_cast<double>(c_railingBend));
    ovSendIncidentalMessage(message);
}

void ovActorQueen::LeftSwipeMode(ModeParam param, float seconds)
{
    SwipeMode(param, seconds, Clip_LSwipe, Box_LFist);
}

void ovActorQueen::RightSwipeMode(ModeParam param, float seconds)
{
    SwipeMode(param, seconds, Clip_RSwipe, Box_RFist);
}
