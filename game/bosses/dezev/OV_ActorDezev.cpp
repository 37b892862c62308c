/*
 * Drives a boss whose tentacles each hold an exchangeable tool. The constructor builds the
 * weapons, attack commands, controllers and tentacles once; Initialise and Uninitialise then reset
 * them and hand the weapons over for each entry into play. Update follows one of two paths: in
 * play it runs the commands, the tentacle weapons, the tentacles and the body's trailing motion,
 * while during a cutscene it steps through the cloak, talk and arming sequences instead. Damage
 * comes in through the collision callback, which stops the commands and triggers the death event
 * once the health is used up.
 */
#include "game/bosses/dezev/OV_ActorDezev.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_AttackSalvoSwing.h"
#include "game/actors/commands/OV_MoveFlying.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/bosses/dezev/OV_DezevGunAttacks.h"
#include "game/bosses/dezev/OV_DezevLaserAttacks.h"
#include "game/bosses/dezev/OV_DezevSignatureAttacks.h"
#include "game/bosses/dezev/OV_DezevTentacle.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_LevelManager.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/effects/OV_FrameControls.h"
#include "game/player/OV_AfterImageArchive.h"
#include "game/weapons/OV_WeaponDamage.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationProcedural.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"

namespace
{

constexpr uint32_t c_dezevDrawFlag = 0x1;
constexpr uint32_t c_dezevShownFlag = 0x2;
// Set and cleared as a pair; the trace in Update takes the cloak as drawn only when both bits are
// set.
constexpr uint32_t c_dezevDrawnFlags = c_dezevDrawFlag | c_dezevShownFlag;
// The contact carries a weapon's damage.
constexpr uint32_t c_dezevDamageBit = 0x8;
constexpr float c_dezevIkPriority = 0.95f;
constexpr float c_dezevProceduralPriority = 0.75f;
constexpr float c_dezevReleaseTime = 0.4f;
constexpr float c_dezevGunPlaybackSpeed = 2.0f;
constexpr float c_dezevHoverSpeed = 5.0f;
constexpr float c_dezevHoverAcceleration = 15.0f;
constexpr float c_dezevTurnRate = 12.566371f;

const char c_dezevEvent[] = "DezevDeadEvent";
// Indexed by the Clip values, so the order must match that enum. The constructor looks up every
// entry, and a missing clip is fatal.
const char* const c_dezevClipNames[ovActorDezev::Clip_Count] = {
    "HIT",  "ACCESSORYLOOP", "WEDGEATTACK", "WEDGELOOP", "DECLOAK",  "ARMED",
    "DIE",  "RECOVER",       "POINT",       "UNPOINT",   "TALKLOOP", "SLUMP"};
const char* const c_dezevIkNames[ovActorDezev::c_ikCount] = {"TA_IK", "TB_IK", "TC_IK", "TD_IK", "leftArm", "rightArm"};
// Indexed by the Procedural values. The wrists must stay consecutive, because they are addressed
// as Procedural_WristA plus the tentacle's index, and outside the range that ResetBody clears.
const char* const c_dezevProceduralNames[ovActorDezev::Procedural_Count] = {
    "FULCRUM", "Stomach", "Chest", "Neck", "Head", "ArticWristA", "ArticWristB", "ArticWristC", "ArticWristD"};
const char* const c_dezevToolNames[ovActorDezev::Tool_Count] = {"Knife_geo", "GunTip_geo", "Saw_geo", "Tazer_geo"};
// Per tool kind: the muzzle and the collision node inside it; only the gun's and the saw's are used.
const char* const toolFireNodeName[ovActorDezev::Tool_Count] = {"", "FIRE_GUN", "", "FIRE_TAZER"};
const char* const toolCollGeoNodeName[ovActorDezev::Tool_Count] = {"CollGeo_Knife", "CollGeo_Gun", "CollGeo_Saw",
                                                                  "CollGeo_Tazer"};
// These two names stay at file scope because the weapon records keep a pointer to the string,
// which therefore has to outlive every actor.
const kswString c_dezevSpecialGunName("FIRE_SPECIALGUN");
const kswString c_dezevLeadGunName("FIRE_GUNA");

char DezevLetter(int tentacle)
{
    return static_cast<char>('A' + tentacle);
}

// The name with the tentacle's letter in place of the character at the index.
kswString DezevLettered(const char* name, int index, int tentacle)
{
    kswString text(name);
    // "TATOOL" with index 1 and tentacle 2 becomes "TCTOOL". The index must lie inside the name,
    // as it is not checked.
    text[static_cast<size_t>(index)] = DezevLetter(tentacle);
    return text;
}

void DezevPlayFromStart(bkAnimationController* clip)
{
    clip->SetTime(0.0f);
    clip->SetPlaying(true);
}

} // namespace

// Shared by all instances and not reset by Initialise, so the rotation through the attacks carries
// on from one entry to the next.
int32_t ovActorDezev::s_attackNumber = 0;

ovActorDezev::ovActorDezev()
{
    // The record has to be filled before PostBaseClassConstructor receives it; the model is
    // fetched only after that call, and all node and clip lookups below depend on it.
    m_record.m_prototypeName = "AnimProto_Dezev";
    m_record.m_sourceSetName = "AnimSourceSet_Dezev";
    m_record.m_collisionNodeName = "CollGeo_body";
    m_record.m_collisionTypeName = ovCollisionEntity::c_strAlien.c_str();
    m_record.m_followNormalisation = false;
    m_record.m_blobShadowRadius = 1.0f;
    m_record.m_teleportSurfaceObject = static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(23);
    m_record.m_teleportGibSet = static_cast<ovCharacterGibSetType>(9);
    m_record.m_alertSound = ovSoundList::None;
    PostBaseClassConstructor(&m_record, false);
    bkAnimationActor* actor = GetActor();

    ovAnimationManager::ApplySourceSet(actor, kswString("DezevIK"));

    m_toolBox = RequiredNode("TOOLBOX");
    for (int kind = 0; kind < Tool_Count; ++kind)
    {
        // Tentacle 0 takes the model's own tool and the others take clones of its whole tree.
        // Cloning comes before the renaming below, so each copy still holds the inner node names
        // that the next loop searches for.
        spSceneNode* tool = RequiredNode(c_dezevToolNames[kind]);
        m_tools[0][kind] = tool;
        for (int i = 1; i < c_tentacleCount; ++i)
            m_tools[i][kind] = tool->CloneTree();
        for (int i = 0; i < c_tentacleCount; ++i)
            m_tools[i][kind]->SetParent(m_toolBox, spSceneNode::c_last);
    }

    for (int i = 0; i < c_tentacleCount; ++i)
    {
        // The clones carry identical node names, while weapons are told their node by name. A
        // letter makes each name unique: the muzzle of tentacle 2 becomes "FIRE_GUNC". The search
        // runs inside the tentacle's own tool and before the renaming, so it cannot pick up
        // another tentacle's muzzle.
        const kswString letter(1, DezevLetter(i));
        spSceneNode* gunTip = m_tools[i][Tool_GunTip];
        gunTip->SetName((kswString(c_dezevToolNames[Tool_GunTip]) + letter).c_str());
        spSceneNode* muzzle = gunTip->FindNode(toolFireNodeName[Tool_GunTip]);
        if (muzzle == nullptr)
            KSW_FATAL("[ovActorDezev::ovActorDezev] %s missing from %s\n", toolFireNodeName[Tool_GunTip],
                      m_record.m_prototypeName);
        m_gunMuzzleNames[i] = kswString(toolFireNodeName[Tool_GunTip]) + letter;
        muzzle->SetName(m_gunMuzzleNames[i].c_str());
        m_gunRecords[i] =
            new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_DezevCaronaProjectile, &m_gunMuzzleNames[i], -1.0f};
        // Given the gun's muzzle name, so both projectile weapons of a tentacle use the same node.
        m_tazerRecords[i] =
            new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_DezevGreenProjectile, &m_gunMuzzleNames[i], -1.0f};
        m_guns[i] = new ovActorWeaponHoldTrigger(m_gunRecords[i]);
        m_guns[i]->SetHoldTriggerTime(c_holdTriggerTime);
        m_tazers[i] = new ovActorWeaponHoldTrigger(m_tazerRecords[i]);
        m_tazers[i]->SetHoldTriggerTime(c_holdTriggerTime);

        spSceneNode* saw = m_tools[i][Tool_Saw]->FindNode(toolCollGeoNodeName[Tool_Saw]);
        if (saw == nullptr)
            KSW_FATAL("[ovActorDezev::ovActorDezev] %s missing from %s\n", toolCollGeoNodeName[Tool_Saw],
                      m_record.m_prototypeName);
        m_sawNames[i] = kswString(toolCollGeoNodeName[Tool_Saw]) + letter;
        saw->SetName(m_sawNames[i].c_str());
        m_meleeRecords[i] = new ovActorMeleeWeaponStaticData{this, ovWeaponSystem::WeaponType_QueenMelee, &m_sawNames[i]};
        m_melee[i] = new ovActorMeleeWeapon(m_meleeRecords[i]);
    }

    m_specialGunNode = new spSceneNode;
    m_specialGunNode->SetName(c_dezevSpecialGunName.c_str());
    m_specialGunNode->SetParent(actor, spSceneNode::c_last);
    m_specialGunRecord =
        new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_DezevGreenProjectile, &c_dezevSpecialGunName, -1.0f};
    m_specialGun = new ovActorWeapon(m_specialGunRecord);
    // "FIRE_GUNA" is the name the loop above gave to the muzzle of tentacle 0, so this weapon
    // shares that node with the tentacle's gun and tazer. Changing the lettering would break the
    // link.
    m_leadGunRecord =
        new ovActorWeaponStaticData{this, ovWeaponSystem::WeaponType_DezevFireyProjectile, &c_dezevLeadGunName, -1.0f};
    m_leadGun = new ovActorWeapon(m_leadGunRecord);
    m_target = new ovActorTarget(c_tentacleCount);
    m_weaponChoice = 0;

    using T = bkAnimationPlaybackType;
    for (int i = 0; i < Clip_Count; ++i)
        m_clips[i] = RequiredClip(c_dezevClipNames[i]);
    m_clips[Clip_AccessoryLoop]->SetPlaybackType(T::loop);
    m_clips[Clip_WedgeAttack]->SetPlaybackType(T::onceAndHold);
    m_clips[Clip_WedgeLoop]->SetPlaybackType(T::loop);
    m_clips[Clip_Decloak]->SetPlaybackType(T::onceAndHold);
    for (Clip clip : {Clip_Die, Clip_Recover, Clip_Point, Clip_Unpoint, Clip_Slump})
        m_clips[clip]->SetPlaybackType(T::onceAndHold);
    m_clips[Clip_TalkLoop]->SetPlaybackType(T::loop);

    for (int i = 0; i < c_ikCount; ++i)
    {
        bkAnimationController* controller = RequiredClip(c_dezevIkNames[i]);
        // The cast below checks nothing, so the source's type name is compared first. A controller
        // of the right name but another kind ends in the same fatal error as a missing one.
        if (controller->GetSource()->GetSourceType() != kswString("bkAnimationIK"))
            KSW_FATAL("[ovActorDezev::ovActorDezev] %s missing from %s\n", c_dezevIkNames[i], m_record.m_prototypeName);
        m_ik[i] = static_cast<bkAnimationIKController*>(controller);
        m_ik[i]->SetPriority(c_dezevIkPriority);
        m_ik[i]->SetPlaying(true);
    }

    for (int i = 0; i < Procedural_Count; ++i)
    {
        m_proceduralNodes[i] = RequiredNode(c_dezevProceduralNames[i]);
        auto* source = new bkAnimationProcedural(kswString(c_dezevProceduralNames[i]));
        // In the adding modes an identity rotation and a zero translation leave the pose as it is,
        // so these controllers can play from the start without a visible effect.
        source->SetRotationMode(bkAnimationProcedural::rotationAddActor);
        source->SetTranslationMode(bkAnimationProcedural::translationAddLocal);
        m_proceduralSources[i] = source;
        auto* controller = static_cast<bkAnimationControllerProcedural*>(actor->RegisterAnimation(source));
        controller->SetRotation(mlQuaternionIdentity);
        controller->SetTranslation(mlVector3DZero);
        controller->SetPriority(c_dezevProceduralPriority);
        controller->SetPlaying(true);
        m_procedurals[i] = controller;
    }
    for (int i = 0; i < c_tentacleCount; ++i)
    {
        // The wrists are the exception: their pose is set outright, relative to the actor, instead
        // of being added to the animation. The neutral wrist positions measured further down are
        // taken relative to the actor as well.
        m_proceduralSources[Procedural_WristA + i]->SetRotationMode(bkAnimationProcedural::rotationSetActor);
        m_proceduralSources[Procedural_WristA + i]->SetTranslationMode(bkAnimationProcedural::translationSetActor);
        m_wrists[i] = m_proceduralNodes[Procedural_WristA + i];
    }

    for (int i = 0; i < c_tentacleCount; ++i)
    {
        m_shootNames[i] = DezevLettered("ATOOLSHOOT", 0, i);
        m_gunAttackRecords[i] = new ovAttackSimpleGunStaticData{
            this, &m_shootNames[i], 1, c_dezevReleaseTime, m_guns[i], 0.0f, 1.0f, ovSoundList::None, 0.0f, c_dezevGunPlaybackSpeed};
        m_meleeAttackRecords[i] = new ovAttackMulkoranStaticData;
        m_meleeAttackRecords[i]->m_actor = this;
        m_meleeAttackRecords[i]->m_animationName = DezevLettered("ATOOLSLASH", 0, i);
        m_meleeAttackRecords[i]->m_playbackSpeed = 1.0f;
        m_gunAttacks[i] = new ovAttackSimpleGun(m_gunAttackRecords[i]);
        AddCommand(m_gunAttacks[i]);
        // Attack numbers below c_tentacleCount are gun attacks; the same tentacles' melee attacks
        // follow, so tentacle 1 slashes with number c_tentacleCount + 1. IsAttackReady and
        // GetTargetControl rely on this split.
        m_attacks[i] = m_gunAttacks[i];
        m_meleeAttacks[i] = new ovAttackMulkoran(m_meleeAttackRecords[i]);
        AddCommand(m_meleeAttacks[i]);
        m_attacks[c_tentacleCount + i] = m_meleeAttacks[i];
    }

    m_specialRecords = new ovDezevSpecialRecords;
    ovDezevSpecialRecords& r = *m_specialRecords;
    // The sideways pattern's weapons start with the two tentacles on the far side.
    const int sidewaysOrder[ovDezevSpecialRecords::c_count] = {2, 3, 0, 1};
    for (int i = 0; i < ovDezevSpecialRecords::c_count; ++i)
    {
        r.m_saluteAttacks[i] = i;
        r.m_sidewaysGuns[i] = m_guns[sidewaysOrder[i]];
        r.m_sidewaysTazers[i] = m_tazers[sidewaysOrder[i]];
    }
    r.m_parallel = {this, m_specialGunNode, m_specialGun};
    r.m_crossing = {this};
    r.m_salute = {this, ovDezevSpecialRecords::c_count, r.m_saluteAttacks};
    r.m_sideways = {this, ovDezevSpecialRecords::c_count, r.m_sidewaysGuns, r.m_sidewaysTazers, 8.0f, 4.0f * 5.0f, 5.0f};
    r.m_dezevOne = {this, m_leadGun, 0, 1.0f};
    // The position in this array is the number that StartSpecific, StopSpecific and
    // IsSpecificActive take, so reordering the entries changes which attack a caller gets.
    m_specials[0] = new ovAttack_ParallelLaser(&r.m_parallel);
    m_specials[1] = new ovAttack_CrossingLaser(&r.m_crossing);
    m_specials[2] = new ovAttack_MultiGunSalute(&r.m_salute);
    m_specials[3] = new ovAttack_SidewaysPattern(&r.m_sideways);
    m_specials[4] = new ovAttack_DezevOne(&r.m_dezevOne);
    for (ovAttackBase* special : m_specials)
        AddCommand(special);

    m_moveRecord = new ovMoveSaucerStaticData{c_dezevHoverSpeed, c_dezevHoverAcceleration, 0.0f, "HOVER"};
    m_move = new ovMoveSaucer(actor, m_moveRecord);
    m_turnRecord = new ovOrientNoAnimStaticData{this, c_dezevTurnRate, ovSoundList::None};
    m_turn = new ovOrientNoAnim(m_turnRecord);
    AddCommand(m_move);
    AddCommand(m_turn);

    spSceneNode* segmentTemplate = RequiredNode("TestCylA");
    for (int i = 0; i < c_tentacleCount; ++i)
    {
        spSceneNode* a = RequiredNode(DezevLettered("TA1", 1, i).c_str());
        spSceneNode* b = RequiredNode(DezevLettered("TA2", 1, i).c_str());
        spSceneNode* w = RequiredNode(DezevLettered("TATOOL", 1, i).c_str());
        // Each tentacle gets its own clone of the segment template and the three nodes bearing its
        // letter, for instance "TB1", "TB2" and "TBTOOL" for tentacle 1.
        m_tentacles[i] = new ovDezevTentacle(this, c_segmentCount, segmentTemplate->Clone(), a, b, w);
        m_tentacles[i]->SetParent(actor, spSceneNode::c_last);
    }

    for (int i = 0; i < c_tentacleCount; ++i)
    {
        mlTransform wrist;
        spSceneUtil::BuildTransform(wrist, m_wrists[i], actor);
        m_aims[i].m_neutral = wrist.GetTranslation();
        m_aims[i].m_height = m_aims[i].m_neutral.y;
        // The wanted height starts equal to the current one, so no wrist has a height difference
        // to make up before it is first aimed.
        m_aims[i].m_wantedHeight = m_aims[i].m_neutral.y;
        m_aims[i].m_rotation = mlQuaternionIdentity;
        m_aims[i].m_tool = Tool_None;
    }

    CompileStateBlocks();
    spSceneNode* fulcrum = m_proceduralNodes[Procedural_Fulcrum];
    RecursiveBuildTemporalStreamData(fulcrum, nullptr, fulcrum, 0.0f);
}

ovActorDezev::~ovActorDezev()
{
    // Out of play first, while every tool and weapon still exists.
    PreBaseClassDestructor();
    for (int i = 0; i < c_tentacleCount; ++i)
    {
        // Tools are taken off the tips and gathered under the tool box before their tentacle is
        // deleted; otherwise a tool could still hang on a node that is going away.
        m_tentacles[i]->SetTip(nullptr);
        for (spSceneNode* tool : m_tools[i])
            tool->SetParent(m_toolBox, spSceneNode::c_last);
        delete m_tentacles[i];
    }
    delete m_toolBox;
    delete m_move;
    delete m_moveRecord;
    delete m_turn;
    delete m_turnRecord;
    // Attacks go before the things they point to: the special records refer to guns and tazers,
    // and each gun attack record to its gun. For the same reason every command and weapon is
    // deleted before its own record.
    for (ovAttackBase* special : m_specials)
        delete special;
    delete m_specialRecords;
    for (int i = 0; i < c_tentacleCount; ++i)
    {
        delete m_gunAttacks[i];
        delete m_gunAttackRecords[i];
        delete m_meleeAttacks[i];
        delete m_meleeAttackRecords[i];
        delete m_guns[i];
        delete m_gunRecords[i];
        delete m_tazers[i];
        delete m_tazerRecords[i];
        delete m_melee[i];
        delete m_meleeRecords[i];
    }
    delete m_specialGun;
    delete m_specialGunRecord;
    delete m_leadGun;
    delete m_leadGunRecord;
    delete m_target;
    // The controllers die with the model, after this; they do not read their sources there.
    for (bkAnimationProcedural* source : m_proceduralSources)
        delete source;
}

spSceneNode* ovActorDezev::RequiredNode(const char* name) const
{
    // The cast only gets past GetActor not being const. Callers use the result without a null
    // check, since a missing node ends in the fatal error.
    spSceneNode* node = const_cast<ovActorDezev*>(this)->GetActor()->FindNode(name);
    if (node == nullptr)
        KSW_FATAL("[ovActorDezev::ovActorDezev] %s missing from %s\n", name, m_record.m_prototypeName);
    return node;
}

bkAnimationController* ovActorDezev::RequiredClip(const char* name) const
{
    bkAnimationController* clip = const_cast<ovActorDezev*>(this)->GetActor()->GetController(kswString(name));
    if (clip == nullptr)
        KSW_FATAL("[ovActorDezev::ovActorDezev] %s missing from %s\n", name, m_record.m_prototypeName);
    return clip;
}

mlVector3D ovActorDezev::ActorTranslation()
{
    const mlTransform* transform = GetActor()->GetLocalToParentTransform();
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

void ovActorDezev::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                              ovCreatureBase* creature)
{
    // The cutscene state of an earlier entry is cleared, so the boss counts as cloaked again at
    // the start of its next cutscene.
    m_decloaked = false;
    m_uncloaking = false;
    m_presentArms = false;
    m_inCinema = false;
    m_cinemaAnimation = 0;
    // In play first: the gun tips' weapons are lent to this creature, not to the one before.
    ovActorSimple::Initialise(position, orientation, creature);
    for (int i = 0; i < c_tentacleCount; ++i)
    {
        m_tentacles[i]->Grow();
        m_tentacles[i]->SetAttribute(c_dezevDrawnFlags, true);
        SetTentacleTool(i, Tool_GunTip);
    }
    m_specialGun->Initialise(creature);
    m_leadGun->Initialise(creature);
    RestartTemporalAnim();

    // The base scaled the health by the level's multiplier; the Dezev keeps its own health.
    const ovMetaGameLevel level = ovMetaGameTransientData::GetWholeLevel();
    // A level outside the table counts as a multiplier of 1, which leaves the health unchanged and
    // avoids a lookup out of range.
    const float multiplier = level >= 0 && level < c_ovMetaGameLevelCount
                                 ? ovMetaGameTransientData::GetLevelDifficultyMultiplier(
                                       level, ovMetaGameDifficultyMultiplierType_CreatureHealth)
                                 : 1.0f;
    // With a multiplier of 1.5, a health scaled from 1000 to 1500 returns to 1000. A multiplier of
    // zero or less is skipped, because dividing by it would give an unusable health.
    if (multiplier > 0.0f)
        SetHealth(GetHealth() / multiplier);

    DezevPlayFromStart(m_clips[Clip_AccessoryLoop]);
    for (bkAnimationIKController* ik : m_ik)
        ik->SetPlaying(true);
    for (bkAnimationControllerProcedural* procedural : m_procedurals)
        procedural->SetPlaying(true);
    // Looked up on entry and not in the constructor, so the pointer is tested for null wherever an
    // update uses it.
    m_cloakNode = RequiredNode("CLOAK_GOD");
    m_toolBox->SetAttribute(c_dezevDrawnFlags, false);
}

void ovActorDezev::Uninitialise()
{
    for (int i = 0; i < c_tentacleCount; ++i)
    {
        m_guns[i]->Uninitialise();
        m_tazers[i]->Uninitialise();
        m_melee[i]->Uninitialise();
        // A later entry takes the gun tips' weapons again.
        ParkTool(i);
    }
    m_specialGun->Uninitialise();
    m_leadGun->Uninitialise();
    // Weapons are given up before the base class leaves play, the reverse of Initialise, where the
    // base class goes first.
    ovActorSimple::Uninitialise();
}

void ovActorDezev::ResetBody()
{
    // Only the body's controllers return to neutral; the wrists keep the pose last given to them.
    for (int i = 0; i < Procedural_BodyCount; ++i)
    {
        m_procedurals[i]->SetTranslation(mlVector3DZero);
        m_procedurals[i]->SetRotation(mlQuaternionIdentity);
    }
    // The old position is saved before it is overwritten, leaving two successive fulcrum positions
    // to derive movement from. Calling this twice in one step would make them nearly equal and
    // lose that movement.
    m_temporal.m_previousBody = m_temporal.m_body;
    m_temporal.m_body = spSceneUtil::GetWorldSpacePosition(m_proceduralNodes[Procedural_Fulcrum]);
}

void ovActorDezev::Update(float elapsed)
{
    // Every fifth step, where the cloak the last frame drew shows.
    if (m_cloakNode != nullptr && (m_cloakNode->GetAttributes() & c_dezevDrawnFlags) == c_dezevDrawnFlags &&
        ovGame::GetSimulationFrameCounter() % 5 == 0)
        ovLevelManager::TraceOnScreen("ovActorDezev", "the cloak", spSceneUtil::GetWorldSpacePosition(m_cloakNode));
    // A cutscene replaces the whole normal step: no command or weapon is updated until it ends.
    if (ovCutSceneSystem::CutSceneActive())
    {
        UpdateInCutscene(elapsed);
        return;
    }
    // Clears up after a cutscene, where the arming clip may still be holding its last pose and the
    // cloak may still be drawn. It comes before the health test so that it also happens for a dead
    // boss, for which nothing below runs.
    m_clips[Clip_Armed]->SetPlaying(false);
    if (m_cloakNode != nullptr)
        m_cloakNode->SetAttribute(c_dezevDrawnFlags, false);
    if (GetHealth() <= 0.0f)
        return;
    UpdateAllCommands(elapsed);
    for (int i = 0; i < c_tentacleCount; ++i)
    {
        m_guns[i]->Update(elapsed);
        m_tazers[i]->Update(elapsed);
    }
    // Body offsets are cleared before the temporal motion is calculated and applied, so each step
    // starts from the neutral body instead of building on the offsets of the step before.
    ResetBody();
    HandleTentacles();
    CalculateTemporalAnim(elapsed);
    ApplyTemporalAnim();
    CollisionNodeSetStationary(false);
}

void ovActorDezev::UpdateInCutscene(float elapsed)
{
    // These controllers set the wrists outright and would override the cutscene's own animation of
    // them.
    for (int i = 0; i < c_tentacleCount; ++i)
        m_procedurals[Procedural_WristA + i]->SetPlaying(false);
    // Three cases, tested in this order: still cloaked, a cinema animation in progress, or
    // neither, when the body trails its movement and the arms can be presented. The end of the
    // decloak clip leads out of the first case.
    if (!m_decloaked)
    {
        if (m_cloakNode != nullptr)
            m_cloakNode->SetAttribute(c_dezevDrawnFlags, true);
        if (m_uncloaking)
        {
            if (!m_clips[Clip_Decloak]->IsFinished())
            {
                // This early return skips the call at the end of the function, so the collision
                // node is updated here as well.
                CollisionNodeSetStationary(false);
                return;
            }
            m_clips[Clip_Decloak]->SetPlaying(false);
            m_uncloaking = false;
            m_decloaked = true;
            if (m_cloakNode != nullptr)
                m_cloakNode->SetAttribute(c_dezevDrawnFlags, false);
            // The body's positions were not recorded while it was cloaked, so the motion starts
            // afresh rather than reading the gap as one sudden movement.
            RestartTemporalAnim();
        }
        else
        {
            for (ovDezevTentacle* tentacle : m_tentacles)
            {
                tentacle->SetProgress(1.0f);
                // While cloaked the tentacles count as fully grown but show no segments.
                tentacle->SetVisibleCount(0);
            }
        }
    }
    else if (m_inCinema)
    {
        if (m_cinemaAnimation == Clip_TalkLoop)
        {
            m_talkTime -= elapsed;
            // When the talk time runs out the clip is frozen by a zero speed instead of being
            // stopped, so it keeps playing in place and holds its current pose.
            if (m_talkTime <= 0.0f)
                m_clips[Clip_TalkLoop]->SetPlaybackSpeed(0.0f);
        }
    }
    else
    {
        ResetBody();
        CalculateTemporalAnim(elapsed);
        ApplyTemporalAnim();
        // A request that is served once. The flag is cleared at the end of the block; left set, it
        // would restart the clip and the growth in every step.
        if (m_presentArms)
        {
            bkAnimationController* armed = m_clips[Clip_Armed];
            const float length = armed->GetLength();
            for (ovDezevTentacle* tentacle : m_tentacles)
            {
                tentacle->SetSmoothGrowth(true);
                tentacle->SetGrowthRange(0.0f, 1.0f);
                // A clip of no length presents them at once.
                if (length > 0.0f)
                {
                    tentacle->SetProgress(0.0f);
                    tentacle->SetVisibleCount(0);
                    // Growth runs from 0 to 1 over the clip's length: a clip of 2 seconds gives a
                    // rate of 0.5 per second, so the tentacles are complete as the clip ends.
                    tentacle->SetGrowthRate(1.0f / length);
                }
                else
                    tentacle->Grow();
            }
            armed->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
            DezevPlayFromStart(armed);
            m_presentArms = false;
        }
    }
    CollisionNodeSetStationary(false);
}

bool ovActorDezev::GetTargetPosition(int, mlVector3D& out)
{
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

void ovActorDezev::StartSpecific(int specific)
{
    // IsSpecificReady ignores the number it is given, so the range has to be tested separately
    // before the array is used.
    if (IsSpecificReady(specific) && specific >= 0 && specific < c_specialCount)
        m_specials[specific]->Start();
}

void ovActorDezev::StopSpecific(int specific)
{
    if (specific >= 0 && specific < c_specialCount)
        m_specials[specific]->Stop();
}

bool ovActorDezev::IsSpecificActive(int specific)
{
    return specific >= 0 && specific < c_specialCount && m_specials[specific]->IsActive();
}

bool ovActorDezev::IsSpecificReady(int)
{
    // Passing null exempts no command, so a running move or turn also holds back a special attack,
    // and so does another special.
    return !AnyCommandActiveOtherThan(nullptr);
}

void ovActorDezev::StartMove(const mlVector3D& target)
{
    if (IsMoveReady())
        m_move->Start(target, GetGlobalSpeedScale(), 1.0f);
}

void ovActorDezev::StopMove()
{
    m_move->Stop();
}

bool ovActorDezev::IsMoveActive()
{
    return m_move->IsActive();
}

bool ovActorDezev::IsMoveReady()
{
    // The move itself is exempt, so a new target can be given while the boss is already moving;
    // any other active command blocks it.
    return !AnyCommandActiveOtherThan(m_move);
}

float ovActorDezev::HowCloseAreWeToOurMoveCommandPositionSquared()
{
    return m_move->HowCloseAreWeToOurMovePositionSquared();
}

void ovActorDezev::StartAttack(int attack)
{
    // Only the range is checked here. Whether the gun can fire or the attack is still running is
    // answered by IsAttackReady.
    if (attack >= 0 && attack < c_attackCount)
        m_attacks[attack]->Start();
}

ovActorInterestPointInfo2Wrapper* ovActorDezev::GetTargetControl(int attack)
{
    // A gun attack hands out the aim control of the gun itself, so whatever the caller sets there
    // steers the weapon directly.
    if (attack >= 0 && attack < c_tentacleCount)
        return m_guns[attack]->GetAimControl();
    return m_target->GetTargetControl(attack);
}

int ovActorDezev::GetAttackNumber(int)
{
    const int number = s_attackNumber;
    // The number returned is the one before the step forward, and after c_attackCount - 1 the
    // sequence starts again at 0. Each call therefore uses up a number, even if no attack follows.
    s_attackNumber = (s_attackNumber + 1) % c_attackCount;
    return number;
}

void ovActorDezev::StopAttack(int attack)
{
    if (attack >= 0 && attack < c_attackCount)
        m_attacks[attack]->SnapStop();
}

bool ovActorDezev::IsAttackActive(int attack)
{
    return attack >= 0 && attack < c_attackCount && m_attacks[attack]->IsActive();
}

bool ovActorDezev::IsAttackReady(int attack)
{
    if (attack < 0 || attack >= c_attackCount)
        return false;
    if (attack < c_tentacleCount)
    {
        // Asking is not free of effects: for a gun attack the question itself registers a fire
        // request, and it does so before the weapon's readiness is read.
        m_guns[attack]->CacheFireRequest();
        return m_guns[attack]->IsReadyToFire() && !m_attacks[attack]->IsActive();
    }
    return !m_attacks[attack]->IsActive();
}

void ovActorDezev::StartTurnOnSpot(bool tracking)
{
    // Set before Start, so the turn already begins in the right mode.
    m_turn->SetTracking(tracking);
    m_turn->Start(GetGlobalSpeedScale());
}

void ovActorDezev::StopTurnOnSpot()
{
    m_turn->Stop();
}

ovActorInterestPointInfo2Wrapper* ovActorDezev::GetTurnOnSpotControl()
{
    return m_turn->GetOrientationControl();
}

bool ovActorDezev::IsTurnOnSpotActive()
{
    return m_turn->IsActive();
}

bool ovActorDezev::IsTurnOnSpotReady()
{
    return !AnyCommandActiveOtherThan(m_turn);
}

void ovActorDezev::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    // The user data is cast to weapon damage on the strength of this bit alone, so both must be
    // present. The health test ignores hits after death, which keeps the death event from being
    // triggered a second time by a later hit.
    if (data != nullptr && (static_cast<uint32_t>(data->m_otherType) & c_dezevDamageBit) != 0 &&
        data->m_otherUserData != nullptr && GetHealth() > 0.0f)
    {
        auto* damage = static_cast<ovWeaponDamageBase*>(data->m_otherUserData);
        const float points = damage->GetDamage(ovWeaponDamageQuery{GetPosition(), GetCreature()});
        DecrementHealth(points);
        const int step = static_cast<int>(ovGame::GetSimulationFrameCounter());
        kswTraceOutput("ovActorDezev -- hit for %.1f in step %d, health %.1f left\n", points, step, GetHealth());
        if (GetHealth() <= 0.0f)
        {
            // Update returns early at zero health and would no longer advance the commands, so
            // those still running have to be stopped here.
            StopAllCommands();
            kswTraceOutput("ovActorDezev -- \"%s\" in step %d\n", c_dezevEvent, step);
            ovEvent::TriggerEvent(c_dezevEvent, nullptr);
        }
    }
    // The base class receives every contact, including null data and contacts that carry no
    // damage.
    ovActorSimple::DoHandleObjectCollision(data);
}

ovFrameColorTransformControl* ovActorDezev::FindFrameColorTransform()
{
    return ovAfterImageArchive_FindEffect<ovFrameColorTransformControl>();
}

ovFrameTransformControl* ovActorDezev::FindFrameTransform()
{
    return ovAfterImageArchive_FindEffect<ovFrameTransformControl>();
}
