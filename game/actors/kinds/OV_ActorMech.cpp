/*
 * Builds the walker's model bindings and drives its turret, arm lift, rocket pods, shudder and
 * swivel sound on top of the biped. The constructor fills a build record, hands it to the biped,
 * then registers procedural sources and looks up the nodes, clips and boxes in the finished model.
 * Initialise puts gait, parts and weapons into their starting state, and Uninitialise takes the
 * part boxes out of play. Update turns stored targets into controller rotations before the biped's
 * own update. Commands for doors, shudder and turret mostly store a target or timer that later
 * updates work off.
 */
#include "game/actors/kinds/OV_ActorMech.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_CollisionManager.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationAimAtNode.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationProcedural.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// Procedural sources, in build order: the first eight move their node in the actor's frame.
const char* const c_mechProceduralNames[ovActorMech::c_proceduralCount] = {
    "RForeAnkle",   "LForeAnkle",   "RHindAnkle",   "LHindAnkle", "RForeLeg_UVC", "LForeLeg_UVC",
    "RHindLeg_UVC", "LHindLeg_UVC", "LowerFULCRUM", "Body_geo",   "ROTCXN",       "LUpperArm",
    "LForeArm_geo", "RUpperArm",    "RForeArm_geo", "LLauncher_geo", "RLauncher_geo"};
// Sources below this index only add a translation in the actor's frame; those from it on add
// translation and rotation in their local frame. The index tables below point into the name list,
// so reordering the names means changing them too.
constexpr int c_mechLegSources = 8;
// The ankle and knee sources of legs 0 to 3.
constexpr int c_mechAnkleSource[ovActorMech::c_legCount] = {1, 0, 3, 2};
// Maps a leg to its knee source, since the name list puts right before left while legs count left
// first: leg 0, left fore, takes source 5, "LForeLeg_UVC".
constexpr int c_mechKneeSource[ovActorMech::c_legCount] = {5, 4, 7, 6};
constexpr int c_mechFulcrumSource = 8;
constexpr int c_mechBodySource = 9;
constexpr int c_mechTurretSource = 10;
// LUpperArm, RUpperArm, LForeArm_geo, RForeArm_geo.
constexpr int c_mechArmSource[4] = {11, 13, 12, 14};
constexpr int c_mechLauncherSource[2] = {15, 16};

// The clips behind these names must be IK sources; the constructor checks the type before it
// casts. The fifth is not a leg but the hinge in the middle.
const char* const c_mechIkNames[ovActorMech::c_ikCount] = {"LForeLeg", "LHindLeg", "RForeLeg", "RHindLeg",
                                                          "MiddleHinge"};
// Optional, unlike the IK names: a missing entry, or one of another source type, leaves a null
// slot that InitialiseAnims skips.
const char* const c_mechAimNames[ovActorMech::c_aimCount] = {
    "LFLegAimA",  "LFLegAimB",  "RFLegAimA",  "RFLegAimB",  "LHLegAimA",       "LHLegAimB",
    "RHLegAimA",  "RHLegAimB",  "LFFootAimA", "LFFootAimB", "RFFootAimA",      "RFFootAimB",
    "LHFootAimA", "LHFootAimB", "RHFootAimA", "RHFootAimB", "MiddleJointAimA", "MiddleJointAimB"};
// Must stay in the order of the PartNode enum, because m_partNodes is filled by position and read
// by enum value.
const char* const c_mechPartNodeNames[ovActorMech::PartNode_Count] = {
    "LUpperArm_geo", "LUpperArm_Broken_geo", "RUpperArm_geo", "RUpperArm_Broken_geo",
    "LLauncher_geo", "RLauncher_geo",        "LForeArm_geo",  "RForeArm_geo"};
// Must stay in the order of the PartBox enum and of the material names in Initialise, which are
// matched to the boxes by index.
const char* const c_mechPartBoxNames[ovActorMech::c_partBoxCount] = {"CollGeo_LArm", "CollGeo_RArm",
                                                                    "CollGeo_LLauncher", "CollGeo_RLauncher",
                                                                    "CollGeo_Legs"};
// Indexed by leg, like the ankle node names below, so both must keep the order left fore, right
// fore, left hind, right hind.
const char* const c_mechStepNames[ovActorMech::c_legCount] = {"LFOREANKLE", "RFOREANKLE", "LHINDANKLE",
                                                             "RHINDANKLE"};
const char* const c_mechAnkleNodeNames[ovActorMech::c_legCount] = {"LForeAnkle", "RForeAnkle", "LHindAnkle",
                                                                  "RHindAnkle"};
// Target points: the fore arms and the launchers.
constexpr int c_mechTargetNodes[ovActorMech::c_targetPointCount] = {
    ovActorMech::PartNode_LForeArm, ovActorMech::PartNode_RForeArm, ovActorMech::PartNode_LLauncher,
    ovActorMech::PartNode_RLauncher};

constexpr float c_mechSpeed = 5.0f;
constexpr float c_mechTurnRate = 0.08726646f;
constexpr float c_mechBuildHealth = 100.0f;
// The three priorities are ordered: procedural controllers lowest, then IK, then aim.
constexpr float c_mechControllerPriority = 0.6f;
constexpr float c_mechIkPriority = 0.95f;
constexpr float c_mechAimPriority = 1.0f;
constexpr float c_mechPodWeight = 3.0f;
// Seconds before the end of a shudder at which its weight starts to fall.
constexpr float c_mechShudderFade = 0.5f;
// Share of the remaining speed difference a pod closes in one update.
constexpr float c_mechPodSpinRate = 0.1f;
// Scene-node flags: 0x2 shows a part, 0x1 draws a box (and the arms' meshes).
constexpr uint32_t c_mechShownFlag = 0x2;
constexpr uint32_t c_mechDrawFlag = 0x1;
constexpr ovSoundList::soundPriority c_mechSwivelPriority = 5;
constexpr ovSoundList::soundPriority c_mechShudderPriority = 4;

// Without a game configuration the boxes are simply not drawn.
bool MechRenderNonSceneCollision()
{
    return shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
}

ovLoopingSoundPlayer& MechLoopingPlayer()
{
    // A missing player is fatal here, so callers that may run without one must first check that
    // they hold a voice.
    if (ovLoopingSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    return *ovLoopingSoundPlayer::s_instance;
}

} // namespace

// The order matters: the record must be complete before PostBaseClassConstructor, and the lookups
// after it need the animation actor it leaves behind.
ovActorMech::ovActorMech()
{
    const ovActorBipedAttackData attacks[c_attackCount] = {
        {"RAPIDGUN", ovWeaponSystem::WeaponType_MechAutoBlaster, 0, "RFIRE_A", -1.0f, true},
        {"MAINGUN", ovWeaponSystem::WeaponType_MechSuperCannon, 0, "LFIRE_A", -1.0f, true},
        {"RAPIDGUN", ovWeaponSystem::WeaponType_MechAutoBlaster, 1, "RFIRE_A", -1.0f, true},
        {"UPSHOOT", ovWeaponSystem::WeaponType_MechSuperCannon, 1, "LFIRE_A", -1.0f, true},
        {"RLSHOOT", ovWeaponSystem::WeaponType_VivizoreLaunchCannon, 0, "RPod_A", -1.0f, true},
        {"LLSHOOT", ovWeaponSystem::WeaponType_VivizoreLaunchCannon, 0, "LPod_A", -1.0f, true},
    };
    // The record keeps a pointer to the attack table, so the local entries are copied into a
    // member array that lives as long as the body.
    for (int i = 0; i < c_attackCount; ++i)
        m_attackRecords[i] = attacks[i];

    // Owned by this body and deleted in the destructor. The Required lookups also read the
    // prototype name from it for their fatal message.
    m_buildRecord = new ovActorBipedStaticData;
    ovActorBipedStaticData& record = *m_buildRecord;
    record.m_prototypeName = "AnimProto_Mech";
    record.m_sourceSetName = "AnimSourceSet_Mech";
    record.m_collisionBoxName = "CollGeo_Body";
    record.m_collisionTypeName = ovCollisionEntity::c_strBoss.c_str();
    record.m_speed = c_mechSpeed;
    record.m_turnRate = c_mechTurnRate;
    record.m_maxHealth = c_mechBuildHealth;
    record.m_walkAnimationName = "FORWARD";
    record.m_deathAnimationName = "DIE";
    record.m_shortestIdleWait = 3.0f;
    record.m_longestIdleWait = 10.0f;
    record.m_secondFootfallTime = -1.0f;
    record.m_firstFootfallTime = -1.0f;
    record.m_attackCount = c_attackCount;
    record.m_attacks = m_attackRecords;
    record.m_bossSurface = true;
    record.m_explosionType = ovAlienExplosionType_None;
    record.m_surfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(23);
    record.m_gibSetType = static_cast<ovCharacterGibSetType>(9);
    record.m_blobShadowKind = ovBlobShadowType_Fixed;
    record.m_blobShadowSize = 1.25f;
    // The model is used from here on; a lookup placed above this line would have no animation
    // actor to search.
    PostBaseClassConstructor(m_buildRecord);

    ovAnimationManager::ApplySourceSet(m_animationActor, "MechIK");

    bkAnimationControllerProcedural* controllers[c_proceduralCount] = {};
    for (int i = 0; i < c_proceduralCount; ++i)
    {
        // Called for its fatal check alone; the returned node is not needed, since the source
        // carries the name itself.
        RequiredNode(c_mechProceduralNames[i]);
        auto* source = new bkAnimationProcedural(kswString(c_mechProceduralNames[i]));
        if (i < c_mechLegSources)
            source->SetTranslationMode(bkAnimationProcedural::translationAddActor);
        else
        {
            source->SetTranslationMode(bkAnimationProcedural::translationAddLocal);
            source->SetRotationMode(bkAnimationProcedural::rotationAddLocal);
        }
        // The source stays owned by this body and is deleted in the destructor, while the
        // controller made for it is kept only in the pointers assigned below.
        m_procedurals[i] = source;
        controllers[i] = static_cast<bkAnimationControllerProcedural*>(m_animationActor->RegisterAnimation(source));
    }
    for (int leg = 0; leg < c_legCount; ++leg)
    {
        m_legs[leg].m_ankle = controllers[c_mechAnkleSource[leg]];
        m_legs[leg].m_knee = controllers[c_mechKneeSource[leg]];
    }
    m_fulcrumController = controllers[c_mechFulcrumSource];
    m_bodyController = controllers[c_mechBodySource];
    m_turretController = controllers[c_mechTurretSource];
    for (int i = 0; i < 4; ++i)
        m_armControllers[i] = controllers[c_mechArmSource[i]];
    for (int i = 0; i < 2; ++i)
        m_launcherControllers[i] = controllers[c_mechLauncherSource[i]];

    for (int i = 0; i < c_ikCount; ++i)
    {
        bkAnimationController* controller = RequiredClip(c_mechIkNames[i]);
        // The type check guards the static_cast below, which would otherwise accept a clip of the
        // same name from any source.
        if (controller->GetSource()->GetSourceType() != kswString("bkAnimationIK"))
            KSW_FATAL("[ovActorMech::ovActorMech] %s missing from %s\n", c_mechIkNames[i], record.m_prototypeName);
        m_ikControllers[i] = static_cast<bkAnimationIKController*>(controller);
    }
    for (int i = 0; i < c_aimCount; ++i)
    {
        bkAnimationController* controller = m_animationActor->GetController(kswString(c_mechAimNames[i]));
        if (controller != nullptr && controller->GetSource()->GetSourceType() == kswString("bkAnimationAimAtNode"))
            m_aimControllers[i] = static_cast<bkAnimationAimAtNodeController*>(controller);
    }

    // The braces and doors play once and hold their last pose, so they stay braced or open until
    // told otherwise; the shudder loops until its timer stops it.
    m_braceAnimation = RequiredClip("BRACE");
    m_braceAnimation->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_upbraceAnimation = RequiredClip("UPSHOOTANTIC");
    m_upbraceAnimation->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_shudderAnimation = RequiredClip("SHUDDER");
    m_shudderAnimation->SetPlaybackType(bkAnimationPlaybackType::loop);
    m_leftDoorAnimation = RequiredClip("LLREADY");
    m_leftDoorAnimation->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_rightDoorAnimation = RequiredClip("RLREADY");
    m_rightDoorAnimation->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);

    m_bodyNode = RequiredNode("Body_geo");
    const bool drawBoxes = MechRenderNonSceneCollision();
    for (int i = 0; i < c_partBoxCount; ++i)
    {
        plxCollisionNode* box = RequiredBox(c_mechPartBoxNames[i]);
        // The part boxes take the collision type given to the body's own box and share the biped's
        // collision handler.
        box->SetTypeName(record.m_collisionTypeName);
        box->SetAttribute(c_mechShownFlag | c_mechDrawFlag, drawBoxes);
        box->SetCollisionHandler(GetBipedCollisionHandler());
        m_partBoxes[i] = box;
    }

    for (int i = 0; i < PartNode_Count; ++i)
        m_partNodes[i] = RequiredNode(c_mechPartNodeNames[i]);
    for (int leg = 0; leg < c_legCount; ++leg)
    {
        m_legs[leg].m_step = RequiredClip(c_mechStepNames[leg]);
        m_ankleNodes[leg] = RequiredNode(c_mechAnkleNodeNames[leg]);
    }
    m_turretNode = RequiredNode("ROTCXN");

    // Set after the controllers have been sorted into their members. The launcher controllers get
    // no priority here.
    for (int leg = 0; leg < c_legCount; ++leg)
    {
        m_legs[leg].m_ankle->SetPriority(c_mechControllerPriority);
        m_legs[leg].m_knee->SetPriority(c_mechControllerPriority);
    }
    m_fulcrumController->SetPriority(c_mechControllerPriority);
    m_bodyController->SetPriority(c_mechControllerPriority);
    m_turretController->SetPriority(c_mechControllerPriority);
    for (bkAnimationControllerProcedural* arm : m_armControllers)
        arm->SetPriority(c_mechControllerPriority);

    if (m_surfaceAnimation != nullptr)
    {
        // The cast relies on the record's m_bossSurface flag having asked for the boss kind of
        // surface animation; clear that flag and this cast no longer holds.
        auto* surface = static_cast<ovBossCharacterSurfacePropertiesAnimation*>(m_surfaceAnimation);
        surface->SetEdgeSetIdentifier(kswString("Mech"));
        // Partitions are registered from m_partNodes, so this must follow the loop that fills it.
        // The returned identifiers are kept by Flash value.
        m_flashPartitions[Flash_RForeArm] = surface->RegisterPartition(*m_partNodes[PartNode_RForeArm]);
        m_flashPartitions[Flash_LForeArm] = surface->RegisterPartition(*m_partNodes[PartNode_LForeArm]);
        m_flashPartitions[Flash_RLauncher] = surface->RegisterPartition(*m_partNodes[PartNode_RLauncher]);
        m_flashPartitions[Flash_LLauncher] = surface->RegisterPartition(*m_partNodes[PartNode_LLauncher]);
    }
}

ovActorMech::~ovActorMech()
{
    // Out of play first: leaving play still touches the controllers of the sources.
    PreBaseClassDestructor();
    // Taken by reference so that the member slots themselves are cleared after each delete.
    for (bkAnimationProcedural*& source : m_procedurals)
    {
        delete source;
        source = nullptr;
    }
    // Deleted last, after the biped has left play, because the biped was built on this record.
    delete m_buildRecord;
    m_buildRecord = nullptr;
}

spSceneNode* ovActorMech::RequiredNode(const char* name)
{
    spSceneNode* node = m_animationActor->FindNode(name);
    if (node == nullptr)
        KSW_FATAL("[ovActorMech::ovActorMech] %s missing from %s\n", name, m_buildRecord->m_prototypeName);
    return node;
}

plxCollisionNode* ovActorMech::RequiredBox(const char* name)
{
    spSceneNode* node = m_animationActor->FindNode(name);
    // The type must match plxCollisionNode exactly, which is what makes the static_cast below
    // valid; a plain node of the right name is fatal as well.
    if (node == nullptr || node->GetTypeInformation() != plxCollisionNode::GetStaticTypeInformation())
        KSW_FATAL("[ovActorMech::ovActorMech] %s missing from %s\n", name, m_buildRecord->m_prototypeName);
    return static_cast<plxCollisionNode*>(node);
}

bkAnimationController* ovActorMech::RequiredClip(const char* name)
{
    bkAnimationController* clip = m_animationActor->GetController(kswString(name));
    if (clip == nullptr)
        KSW_FATAL("[ovActorMech::ovActorMech] %s missing from %s\n", name, m_buildRecord->m_prototypeName);
    return clip;
}

// Restores the full starting state, so a body that was damaged and taken out of play comes back
// whole. Objects made by the constructor are reused.
void ovActorMech::Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature)
{
    ovSceneNodeUtil::SetAttributeTree(*m_animationActor, c_mechShownFlag, true);
    ovActorBiped::Initialise(position, orientation, creature);

    m_collisionNode->SetIdentifier(kswString("ActorMech"));
    InitialiseAnims();
    m_animationActor->m_alwaysApply = true;

    for (int leg = 0; leg < c_legCount; ++leg)
    {
        mlTransform rest;
        // Foot rest positions are measured in the actor's frame, after InitialiseAnims has cleared
        // the leg offsets, and serve as the base to which a foot's offset is added.
        spSceneUtil::BuildTransform(rest, m_ankleNodes[leg], m_animationActor);
        m_legs[leg].m_footRest = rest.GetTranslation();
    }

    m_stepCoolDown = 0.0f;
    for (float& support : m_support)
        support = 0.0f;
    m_bodyStep = 0.0f;
    // UpdateWalk runs once with zero elapsed time while the body counts as moving; the flag is
    // then dropped so that the body starts standing.
    m_moving = true;
    m_charging = false;
    m_braceActive = false;
    m_braced = false;
    m_upbraceActive = false;
    m_upbraced = false;
    m_shuddering = false;
    UpdateWalk(0.0f);
    m_moving = false;

    m_turretInterest.m_turningNode = m_turretNode;
    // With no interest Update leaves UpdateTurret out, so the turret stays at rest until
    // SetTurretInterest is called.
    m_turretInterest.m_kind = ovActorBaseInterestPointInfo::Kind_None;
    m_turretYaw = 0.0f;
    m_turretPitch = 0.0f;

    // The upper arms exist twice, whole and broken, and the draw flag picks which mesh appears.
    // The other parts have no broken twin here and use the shown flag.
    m_partNodes[PartNode_LUpperArm]->SetAttribute(c_mechDrawFlag, true);
    m_partNodes[PartNode_RUpperArm]->SetAttribute(c_mechDrawFlag, true);
    m_partNodes[PartNode_LUpperArmBroken]->SetAttribute(c_mechDrawFlag, false);
    m_partNodes[PartNode_RUpperArmBroken]->SetAttribute(c_mechDrawFlag, false);
    for (int part : {PartNode_LLauncher, PartNode_RLauncher, PartNode_LForeArm, PartNode_RForeArm})
        m_partNodes[part]->SetAttribute(c_mechShownFlag, true);

    // The shares add up to the whole: with a maximum of 100 the left arm gets 50, the right arm 35
    // and the backpack 15.
    m_partHealth[0] = 0.5f * GetMaxHealth();
    m_partHealth[1] = 0.35f * GetMaxHealth();
    m_partHealth[2] = 0.15f * GetMaxHealth();
    m_pickupThreshold = 0.0f;
    m_leftArmAlive = true;
    m_rightArmAlive = true;
    m_backpackAlive = true;

    static const kswString c_mechBoxMaterials[c_partBoxCount] = {"ActorMechLeftGun", "ActorMechRightGun",
                                                                "ActorMechBackPack", "ActorMechBackPack",
                                                                "ActorMechLegs"};
    for (int i = 0; i < c_partBoxCount; ++i)
    {
        // Both launcher boxes carry the backpack's material name, as the two launchers count as
        // one part with one health value.
        m_partBoxes[i]->Register(c_mechBoxMaterials[i]);
        m_partBoxes[i]->Enable();
        m_partBoxes[i]->SetUserData(creature);
    }

    m_turretSmoothing = 0.1f;
    m_kneeWobblePhase = 0.0f;
    // The amplitude is already set but the period is zero, and Update needs both above zero, so
    // the knees do not wobble yet.
    m_kneeWobbleAmplitude = 0.5f;
    m_kneeWobblePeriod = 0.0f;
    m_deathTime = 0.0f;
    m_finalExplosion = nullptr;
    m_finalExplosionSounded = false;
    for (int side = 0; side < 2; ++side)
    {
        m_launcherAngle[side] = 0.0f;
        m_launcherSpeed[side] = 0.0f;
        m_launcherTargetSpeed[side] = 0.0f;
    }

    // The two pod attacks get a heavier weight; a slot without an animation is skipped.
    for (int attack : {4, 5})
        if (bkAnimationController* pod = m_attacks[attack].m_attackAnimation)
            pod->SetWeight(c_mechPodWeight);

    // Stage one: attacks 0, 1, 4 and 5 are on, 2 and 3 off. ActivateLevel2Weapons swaps the first
    // two pairs.
    for (int attack = 0; attack < c_attackCount; ++attack)
        SetWeaponActive(attack, attack != 2 && attack != 3);

    // Zero means no voice is held; the next Update then starts the swivel loop.
    m_swivelVoice = 0;
    if (ovDynamicLightingControl::s_instance != nullptr)
        ovDynamicLightingControl::s_instance->RegisterGeometry(*m_animationActor, ovDynamicLightingDomain_Creatures);
    // The switcher is made once and stays at the top of the model's tree, so entering play again
    // must not insert a second one.
    if (m_lightingSwitcher == nullptr)
    {
        ovDynamicLightingDomainSample sample{mlVector3D(0.0f, 0.0f, 1.0f), 0};
        m_lightingSwitcher = new ovDynamicLightingDomainSwitcher(
            ovDynamicLightingDomain_Creatures, sample, ovDynamicLightingDomainSwitcher::SamplePointMode_Local);
        ovSceneNodeUtil::InsertAtTopOfTree(*m_lightingSwitcher, *m_animationActor);
    }

    SetMechMode(&ovActorMech::WalkMode);
}

// Used on entering play and again after a cut scene, which has stopped the controllers. Feet go
// back to planted with no offset. Launcher rotations are not cleared, because UpdatePods writes
// them at each run.
void ovActorMech::InitialiseAnims()
{
    for (bkAnimationIKController* ik : m_ikControllers)
    {
        ik->SetPlaying(true);
        ik->SetPriority(c_mechIkPriority);
    }
    m_fulcrumController->SetPlaying(true);
    for (bkAnimationControllerProcedural* controller : {m_bodyController, m_turretController, m_armControllers[0],
                                                        m_armControllers[1], m_armControllers[2], m_armControllers[3]})
    {
        controller->SetPlaying(true);
        controller->SetTranslation(mlVector3DZero);
        controller->SetRotation(mlQuaternionIdentity);
    }
    for (bkAnimationControllerProcedural* launcher : m_launcherControllers)
        launcher->SetPlaying(true);
    for (Leg& leg : m_legs)
    {
        leg.m_stepState = 0;
        leg.m_footOffset = mlVector3DZero;
        leg.m_settled = true;
        for (bkAnimationControllerProcedural* controller : {leg.m_ankle, leg.m_knee})
        {
            controller->SetPlaying(true);
            controller->SetRotation(mlQuaternionIdentity);
            controller->SetTranslation(mlVector3DZero);
        }
    }
    for (bkAnimationAimAtNodeController* aim : m_aimControllers)
        if (aim != nullptr)
        {
            aim->SetPlaying(true);
            aim->SetPriority(c_mechAimPriority);
        }
}

void ovActorMech::Uninitialise()
{
    // The guard keeps a second call from deregistering the boxes again. The voice is handled
    // outside it, and the looping player is asked for only when a voice is held.
    if (IsInitialised())
    {
        for (plxCollisionNode* box : m_partBoxes)
        {
            box->Deregister();
            box->Disable();
            box->SetAttribute(c_mechShownFlag, false);
        }
        ovActorBiped::Uninitialise();
    }
    if (m_swivelVoice != 0)
        MechLoopingPlayer().StopVoice(m_swivelVoice);
    m_swivelVoice = 0;
}

void ovActorMech::Update(float dt)
{
    if (!m_cutSceneControl)
    {
        // While a part lives, health is rebuilt from the parts, so any other change to m_health is
        // overwritten. With parts at 50, 0 and 15 it becomes 70. Once all parts are gone the value
        // is left alone.
        if (AnyPartAlive())
        {
            m_health = c_coreHealth + m_partHealth[0] + m_partHealth[1] + m_partHealth[2];
            while (m_health < m_pickupThreshold)
            {
                SpawnPickup();
                m_pickupThreshold -= m_pickupInterval;
            }
        }
        // Cleared before UpdateTurret, which multiplies its lift onto these rotations; without the
        // reset the lift would pile up from update to update.
        m_leftArmRotation = mlQuaternionIdentity;
        m_rightArmRotation = mlQuaternionIdentity;
        if (m_turretInterest.m_kind != ovActorBaseInterestPointInfo::Kind_None)
            UpdateTurret(dt);
        if (m_kneeWobbleAmplitude > 0.0f && m_kneeWobblePeriod > 0.0f)
            UpdateKneeWobble(dt);
        if (m_braceActive || m_upbraceActive)
            UpdateBrace();
        UpdateShudder(dt);
        UpdatePods(dt);
        // Sampled before the biped's update, and not at all in a cut scene, during which the last
        // points stay in place.
        for (int i = 0; i < c_targetPointCount; ++i)
            m_targetPoints[i] = spSceneUtil::GetWorldSpacePosition(m_partNodes[c_mechTargetNodes[i]]);
    }
    UpdateSwivelSound();
    // Runs even in a cut scene, after the controllers above have been given their new values.
    ovActorBiped::Update(dt);
}

void ovActorMech::UpdateSwivelSound()
{
    ovLoopingSoundPlayer& player = MechLoopingPlayer();
    const mlVector3D at = GetPosition();
    if (m_swivelVoice == 0)
    {
        // The loop starts silent; TurretTurnSpeed raises the volume as the turret turns. The
        // player's setters return the handle to keep, and a zero makes the next update start a new
        // voice.
        m_swivelVoice = player.PlayVoice(ovSoundList::Mech_SwivelLoop, at, false, c_mechSwivelPriority);
        if (m_swivelVoice != 0)
            m_swivelVoice = player.SetVoiceVolume(m_swivelVoice, 0.0f);
    }
    if (m_swivelVoice != 0)
        m_swivelVoice = player.SetVoicePosition(m_swivelVoice, at);
}

const mlVector3D& ovActorMech::GetTargetPoint(int index) const
{
    return index >= 0 && index < c_targetPointCount ? m_targetPoints[index] : m_targetPoints[0];
}

// Shudder and doors

void ovActorMech::ShudderCommand(float strength)
{
    m_shudderAnimation->SetPlaying(true);
    // Strength doubles as the duration in seconds: 0.8 shudders for 0.8 s, and 3.0 is cut to 1 s.
    // A new command replaces the time left.
    m_shudderTime = std::fmin(strength, 1.0f);
    m_shuddering = true;
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Mech_Damage2, GetPosition(), c_mechShudderPriority);
}

void ovActorMech::UpdateShudder(float dt)
{
    if (!m_shuddering)
        return;
    m_shudderTime -= dt;
    if (m_shudderTime <= 0.0f)
    {
        m_shudderTime = 0.0f;
        m_shuddering = false;
        m_shudderAnimation->SetPlaying(false);
        return;
    }
    // Full weight until the last half second, then a straight fade: 0.25 s left gives a weight of
    // 0.5.
    m_shudderAnimation->SetWeight(m_shudderTime < c_mechShudderFade ? m_shudderTime / c_mechShudderFade : 1.0f);
}

// Opening and closing use the same two clips and differ in play direction. The pods only get a
// target speed here; UpdatePods spins them up gradually.
void ovActorMech::OpenVivizoreDoor()
{
    for (bkAnimationController* door : {m_leftDoorAnimation, m_rightDoorAnimation})
    {
        door->SetPlayReverse(false);
        door->SetPlaying(true);
    }
    m_launcherTargetSpeed[0] = c_podSpinSpeed;
    m_launcherTargetSpeed[1] = c_podSpinSpeed;
}

void ovActorMech::CloseVivizoreDoor()
{
    for (bkAnimationController* door : {m_leftDoorAnimation, m_rightDoorAnimation})
    {
        door->SetPlayReverse(true);
        door->SetPlaying(true);
    }
    m_launcherTargetSpeed[0] = 0.0f;
    m_launcherTargetSpeed[1] = 0.0f;
}

void ovActorMech::UpdatePods(float dt)
{
    for (int side = 0; side < 2; ++side)
    {
        // Eases by a tenth of the gap per call, not scaled by dt: towards 12.57 the speed goes 0,
        // 1.26, 2.39 and so on.
        m_launcherSpeed[side] += c_mechPodSpinRate * (m_launcherTargetSpeed[side] - m_launcherSpeed[side]);
        m_launcherAngle[side] += m_launcherSpeed[side] * dt;
        // Only the upper end is wrapped, which suffices because the target speeds set here are
        // zero or positive, so the angle never runs backwards.
        while (m_launcherAngle[side] > c_mlPi)
            m_launcherAngle[side] -= c_mlTwoPi;
        m_launcherControllers[side]->SetRotation(mlQuaternion(mlAxis_X, m_launcherAngle[side]));
    }
}

// Cut scenes

void ovActorMech::StartCutSceneControl()
{
    ovAnimationManager::ApplyActionToAllControllers(m_animationActor, ovControllerAction_Play, false);
    ovAnimationManager::ApplyActionToAllControllers(m_animationActor, ovControllerAction_Time, 0.0f);
    // Comes after the stop for all controllers, which would otherwise halt the IK too; the limbs
    // still need it while the cut scene poses the body.
    for (bkAnimationIKController* ik : m_ikControllers)
        ik->SetPlaying(true);
    m_cutSceneControl = true;
    // The move target becomes the present position, so no earlier destination is left over.
    m_moveTarget = GetPosition();
}

void ovActorMech::StopCutScene()
{
    m_cutSceneControl = false;
    m_moving = false;
    InitialiseAnims();
    m_animationActor->SetOrientation(mlQuaternionIdentity);
}

// Turret and weapons

void ovActorMech::SetTurretInterest(const spSceneNode* node)
{
    // Clearing the interest stops the turret where it is; it does not turn back to the front.
    if (node == nullptr)
    {
        m_turretInterest.m_kind = ovActorBaseInterestPointInfo::Kind_None;
        return;
    }
    // The node is kept by pointer and read again at each turret update, so it must outlive the
    // interest, or the interest must be cleared first with null.
    m_turretInterest.m_node = node;
    m_turretInterest.m_kind = ovActorBaseInterestPointInfo::Kind_SceneNode;
    CalculateTurretTarget();
}

void ovActorMech::SetTurretInterest(const mlQuaternion& orientation)
{
    m_turretInterest.m_orientation = orientation;
    m_turretInterest.m_kind = ovActorBaseInterestPointInfo::Kind_Orientation;
    CalculateTurretTarget();
}

void ovActorMech::CalculateTurretTarget()
{
    using K = ovActorBaseInterestPointInfo;
    // Holds a squared distance despite its name. The default lies beyond the 400 limit in
    // UpdateTurret, so an interest that is a mere orientation never lifts the arms.
    m_turretTargetDistance = 10000.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    const int32_t kind = m_turretInterest.m_kind;
    if (kind == K::Kind_Orientation)
    {
        const mlEulerAngles angles = mlEulerAnglesFromQuaternion(m_turretInterest.m_orientation);
        yaw = angles.z;
        pitch = angles.y;
    }
    else if (kind == K::Kind_Position || (kind == K::Kind_SceneNode && m_turretInterest.m_node != nullptr))
    {
        mlVector3D aim = m_turretInterest.m_position;
        if (kind == K::Kind_SceneNode)
        {
            mlTransform node;
            spSceneUtil::BuildLocalToWorldTransform(node, m_turretInterest.m_node);
            aim = node.GetTranslation();
        }
        // The turret's own turn does not move its origin.
        mlTransform turret;
        spSceneUtil::BuildLocalToWorldTransform(turret, m_turretNode);
        mlVector3D delta = aim - turret.GetTranslation();
        // Must be read before the normalising below, which discards the length.
        m_turretTargetDistance = delta.MagnitudeSquared();
        delta.NormaliseSafe();
        const mlEulerAngles angles = mlEulerAnglesFromDirection(delta);
        yaw = angles.z;
        pitch = angles.y;
    }
    // A constant upward or downward bias of about 3.5 degrees is added to the pitch, whatever the
    // kind of interest.
    m_turretTargetPitch = pitch + 0.06108652f;
    m_turretTargetYaw = yaw;
}

void ovActorMech::UpdateTurret(float)
{
    CalculateTurretTarget();
    // Shifts the current yaw by full turns until the target is at most half a turn away, so the
    // turret takes the short way. From 3.0 to -3.0 the yaw first becomes -3.28 and then eases to
    // about -3.25 at a smoothing of 0.1.
    while (m_turretYaw - m_turretTargetYaw > c_mlPi)
        m_turretYaw -= c_mlTwoPi;
    while (m_turretTargetYaw - m_turretYaw > c_mlPi)
        m_turretYaw += c_mlTwoPi;
    m_turretPitch += m_turretSmoothing * (m_turretTargetPitch - m_turretPitch);
    const float yaw = m_turretYaw + m_turretSmoothing * (m_turretTargetYaw - m_turretYaw);
    // Passes the step after the full-turn shift, so that a wrap is not heard as a jump.
    TurretTurnSpeed(yaw - m_turretYaw);
    m_turretYaw = yaw;
    // Aim is split over two controllers: yaw turns the turret about Z, pitch tilts the body about
    // Y.
    m_turretController->SetRotation(mlQuaternion(mlAxis_Z, m_turretYaw));
    m_bodyController->SetRotation(mlQuaternion(mlAxis_Y, m_turretPitch));
    // Raises the arms towards a near target. The limits are squared, so 400 means 20 units: full
    // lift below 10, none at 400, and half of it, about 0.14 rad, at 205.
    if (m_turretTargetDistance <= 400.0f)
    {
        constexpr float raised = 0.27925268f;
        const float angle =
            m_turretTargetDistance < 10.0f ? raised : raised * (1.0f - (m_turretTargetDistance - 10.0f) / 390.0f);
        const mlQuaternion lift(mlAxis_Y, angle);
        m_leftArmRotation = lift * m_leftArmRotation;
        m_rightArmRotation = lift * m_rightArmRotation;
    }
}

void ovActorMech::TurretTurnSpeed(float change)
{
    // Averages the last speed with the new step, which smooths the sound. Volume is full from a
    // speed of about 0.045 rad per update; at half that, volume is 0.5 and pitch 1.15.
    const float speed = mlClamp(0.5f * m_turnSpeed + 0.5f * std::fabs(change), 0.0f, c_mlPi);
    const float v = mlClamp(100.0f * 0.7f * speed / c_mlPi, 0.0f, 1.0f);
    if (m_swivelVoice != 0)
    {
        ovLoopingSoundPlayer& player = MechLoopingPlayer();
        m_swivelVoice = player.SetVoiceVolume(m_swivelVoice, v);
        if (m_swivelVoice != 0)
            m_swivelVoice = player.SetVoicePitch(m_swivelVoice, 1.0f + 0.3f * v);
    }
    // Compares with the previous speed, so m_turnSpeed may be overwritten only after this test.
    if (std::fabs(change - m_turnSpeed) > 0.2f)
        PlaySound(ovSoundList::Mech_Jerk, GetPosition());
    m_turnSpeed = speed;
}

void ovActorMech::ActivateLevel2Weapons()
{
    // Turns off attacks 0 and 1 and turns on 2 and 3, the same two weapon types with variant 1;
    // the pod attacks 4 and 5 stay on.
    for (int attack = 0; attack < c_attackCount; ++attack)
        SetWeaponActive(attack, attack >= 2);
}
