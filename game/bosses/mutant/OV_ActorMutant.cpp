/*
 * Runs a boss fight in which the body holds its place while tunnel pieces move past it. Control is
 * a two-level state machine of member function pointers: a stage is one phase of the fight, a mode
 * is one attack inside it, and both are called with Enter, Update or Exit. Update calls the stage,
 * the stage passes the step on to its mode, and the eyes and the tunnel follow. Collisions only
 * lower m_health or mark tanks, and the stages compare that health with their thresholds to move
 * on. Initialise must build the scenery before the doors and boxes that hang in it, and
 * Uninitialise takes it apart with the dependants first.
 */
#include "game/bosses/mutant/OV_ActorMutant.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/bosses/mutant/OV_MutantLighting.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureSpawner.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/effects/OV_BoilerExplosion.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_DrippingGloopAttachedSurfaceParticles.h"
#include "game/enemyweapons/mutant/OV_MutantSpitProjectile.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/particles/OV_EmitterTranslation.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationAimAtNode.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr uint32_t c_mutantDrawBoxFlag = 0x1;
// Clearing this attribute hides a node without detaching it. The body, the chips and the tunnel
// sections are switched this way.
constexpr uint32_t c_mutantShownFlag = 0x2;
// The contact is a player projectile's.
constexpr uint32_t c_mutantProjectileBit = 0x8;
// A head hit costs about a third of the weapon's damage: 30 points take 9.99 from the health.
constexpr float c_headDamageFactor = 0.333f;
constexpr uint32_t c_bodyOptimisation = 1064961;
constexpr uint32_t c_sceneryOptimisation = 131;
// The least angle between the two creatures get-him sends.
constexpr float c_spawnSpread = 0.3490658f;

// The order must match the Clip_ enumerators, because Initialise fills m_controllers by index. A
// name the actor lacks leaves a null entry, which the helpers below accept.
const char* const c_mutantClipNames[ovActorMutant::Clip_Count] = {
    "REVEAL", "CRAWL", "LUNGE",  "BREATHE",      "COMPOUNDROARA", "COMPOUNDROARB", "HURTR",
    "HURTL",  "TURNR", "REAPPEAR", "SHAKE", "COMPOUNDROARC", "SPIT",          "DIE"};
const char* const c_chipNames[ovActorMutant::c_chipCount] = {"BchipA", "BchipB", "BchipC", "CchipA",
                                                             "CchipB", "DchipA", "DchipB", "DchipC"};
// Index 0 hangs in the body and 1 and 2 hang in tunnel sections. m_collisionNodes, boxParents and
// GetTargetPosition use the same numbering.
const char* const c_boxNames[3] = {"CollGeo_Head", "CollGeo_LeftTank", "CollGeo_RightTank"};
const char c_tunnelFolder[] = "animation/tunnel";

// The node keeps a transform at the origin, so that scrolling it never allocates one.
void MutantGiveTransform(spSceneNode& node)
{
    node.SetPosition(mlVector3D(1.0f, 0.0f, 0.0f));
    node.SetPosition(mlVector3DZero);
}
const char c_sectionFolder[] = "/animation/Tunnel/";

// What each stage is called in the trace.
struct MutantStageName
{
    ovActorMutant::Mode m_mode;
    const char* m_name;
};
// A new stage or mode needs a row here, or the trace calls it "none". Nothing but the trace
// depends on the table.
const MutantStageName c_mutantModenames[] = {
    {&ovActorMutant::RevealMode, "RevealMode"},
    {&ovActorMutant::StageOne, "StageOne"},
    {&ovActorMutant::OneToTwoMode, "OneToTwoMode"},
    {&ovActorMutant::StageTwo, "StageTwo"},
    {&ovActorMutant::TwoToThreeMode, "TwoToThreeMode"},
    {&ovActorMutant::StageThree, "StageThree"},
    {&ovActorMutant::StageDead, "StageDead"},
    {&ovActorMutant::ZappyMode, "ZappyMode"},
    {&ovActorMutant::FullZappyMode, "FullZappyMode"},
    {&ovActorMutant::FullDualZappyMode, "FullDualZappyMode"},
    {&ovActorMutant::SpittyMode, "SpittyMode"},
    {&ovActorMutant::GetHimMode, "GetHimMode"},
    {&ovActorMutant::LeftPainMode, "LeftPainMode"},
    {&ovActorMutant::RightPainMode, "RightPainMode"},
};

// Returns the table's own pointer, so asking twice for one mode gives the same address. Trace
// relies on that when it compares names by pointer and not by text.
const char* MutantNameOf(ovActorMutant::Mode mode)
{
    for (const MutantStageName& entry : c_mutantModenames)
        if (entry.m_mode == mode)
            return entry.m_name;
    return "none";
}

bkAnimationController* MutantFind(bkAnimationActor* actor, const char* name)
{
    return actor != nullptr ? actor->GetController(kswString(name)) : nullptr;
}

// Like the helpers after it, this accepts a null clip and does nothing, so callers needn't test
// the result of MutantFind.
void MutantPlay(bkAnimationController* clip, bool playing)
{
    if (clip != nullptr)
        clip->SetPlaying(playing);
}

// Rewinds before playing, so a clip that is holding its last frame runs again from the beginning.
void MutantPlayFromStart(bkAnimationController* clip)
{
    if (clip == nullptr)
        return;
    clip->SetTime(0.0f);
    clip->SetPlaying(true);
}

void MutantSetType(bkAnimationController* clip, bkAnimationPlaybackType type)
{
    if (clip != nullptr)
        clip->SetPlaybackType(type);
}

void MutantTween(bkAnimationController* clip, float weight, float seconds)
{
    if (clip != nullptr)
        clip->StartTween(bkAnimationTweenType::eased, weight, seconds);
}

// A missing clip reads as time zero, so a test such as "time above 2.8" stays false for it.
// MutantFinishesWithin takes the opposite view and reports a missing clip as done.
float MutantTimeOf(const bkAnimationController* clip)
{
    return clip != nullptr ? clip->GetTime() : 0.0f;
}

// A missing clip counts as ended.
bool MutantFinishesWithin(const bkAnimationController* clip, float seconds)
{
    return clip == nullptr || clip->FinishesWithinTime(seconds);
}

// The result is relative to the parent, not to the world. A node that has no transform counts as
// standing at the parent's origin.
mlVector3D MutantTranslationOf(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

// The model belongs to the archive: hand it back with MutantReleaseModel and do not delete it.
// Null when there is no archive.
spSceneNode* MutantLoadModel(const char* name, const char* folder)
{
    ovModelArchive* archive = ovModelArchive::GetInstance();
    if (archive == nullptr)
        return nullptr;
    return archive->Load(ovModelDescription(kswString(name), kswString(folder), ovModelDescription::Flag_Optimised,
                                            ovManagedNodeType_None));
}

// The caller's pointer is cleared even when the archive has already gone, so a second release does
// nothing.
void MutantReleaseModel(spSceneNode*& model)
{
    if (model != nullptr && ovModelArchive::GetInstance() != nullptr)
        ovModelArchive::GetInstance()->ReleaseModel(*model);
    model = nullptr;
}

void MutantRegisterLighting(spSceneNode* node, ovDynamicLightingDomain domain)
{
    if (node != nullptr && ovDynamicLightingControl::s_instance != nullptr)
        ovDynamicLightingControl::s_instance->RegisterGeometry(*node, domain);
}

void MutantAttachToPartition(spSceneNode& node, ovManagedNodeType type)
{
    if (ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance())
        trees->AttachNode(node, type);
}

// A scenery actor of the prototype with its set, under the parent; null without the prototype.
bkAnimationActor* MutantMakeSceneryActor(const char* prototype, const char* set, spSceneNode* parent)
{
    // The caller keeps the actor and must end it with MutantDeleteActor, also when it hangs under
    // a parent. Without the source set the actor still comes back, but its clips cannot be found.
    bkAnimationActor* actor = bkAnimationManager::CreateActor(kswString(prototype));
    if (actor == nullptr)
        return nullptr;
    if (bkAnimationSourceSet* clips = bkAnimationManager::FindSourceSet(kswString(set)))
        actor->RegisterAnimation(clips);
    if (parent != nullptr)
        actor->SetParent(parent, spSceneNode::c_last);
    spSceneOptimiser::Optimise(actor, c_sceneryOptimisation);
    return actor;
}

// Detaching comes first so that the parent keeps no link to a deleted child. The pointer is then
// cleared, which makes a repeated call harmless.
void MutantDeleteNode(spSceneNode*& node)
{
    if (node == nullptr)
        return;
    node->SetParent(nullptr);
    delete node;
    node = nullptr;
}

// A template because the pointer is cleared through a reference: a pointer to a derived actor type
// cannot bind to the spSceneNode*& that MutantDeleteNode takes.
template <typename T>
void MutantDeleteActor(T*& actor)
{
    if (actor == nullptr)
        return;
    actor->SetParent(nullptr);
    delete actor;
    actor = nullptr;
}

} // namespace

// The static data must be complete before PostBaseClassConstructor receives it, and
// m_animationActor is used only after that call. The object keeps the data alive until the base
// has finished with it in the destructor.
ovActorMutant::ovActorMutant()
{
    m_staticDataOwned = new ovActorBossStaticData;
    m_staticDataOwned->m_prototypeName = "AnimProto_Mutant";
    m_staticDataOwned->m_sourceSetName = "AnimSourceSet_Mutant";
    m_staticDataOwned->m_collisionBoxName = "CollGeo_Head";
    m_staticDataOwned->m_collisionTypeName = ovCollisionEntity::c_strBoss.c_str();
    SetHealth(GetMaxHealth());
    PostBaseClassConstructor(m_staticDataOwned, true, true);
    if (m_surfaceAnimation != nullptr)
        m_surfaceAnimation->SetEdgeSetIdentifier("Mutant");
    MutantRegisterLighting(m_animationActor, ovDynamicLightingDomain_Creatures);
    const ovDynamicLightingDomainSample sample{mlVector3DZero, 0};
    m_lightingSwitcher = new ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain_Creatures, sample,
                                                             ovDynamicLightingDomainSwitcher::SamplePointMode_Local);
    // The switcher goes in at the FULCRUM node where the actor has one, otherwise at the actor
    // itself.
    spSceneNode* fulcrum = m_animationActor->FindNode("FULCRUM");
    ovSceneNodeUtil::InsertAtTopOfTree(*m_lightingSwitcher, fulcrum != nullptr ? *fulcrum : *m_animationActor);
}

ovActorMutant::~ovActorMutant()
{
    // A body deleted in play lets its tunnel, lights and weapons go first.
    if (m_initialised)
        Uninitialise();
    // The base was handed the static data in the constructor, so it has to let go before the data
    // is deleted.
    PreBaseClassDestructor();
    delete m_staticDataOwned;
    m_staticDataOwned = nullptr;
    // The gloop came from a pool of scheduled objects, so it is killed and never deleted. After
    // Uninitialise the pointer is already null.
    if (m_gloop != nullptr)
        m_gloop->Kill();
    m_gloop = nullptr;
}

// The order matters: weapons need the body's nodes, doors and tank boxes need the loaded sections,
// and the red lights need the lighting and the effect group. RevealMode starts last, since its
// Enter already uses the clips and the front ice.
void ovActorMutant::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                               ovCreatureBase* creature)
{
    ovActorBoss::Initialise(position, orientation, creature);
    // Applied before the lookups below, so that controllers from this set can be found by name
    // too.
    ovAnimationManager::ApplySourceSet(m_animationActor, kswString("MutantIK"));

    // An id of -1 means that no spawner was linked. The linked creature's type is checked before
    // the cast, and a null m_spawner is a valid state: GetHimSpawn then sends nobody and
    // GetHimMode does not wait for anyone.
    const ovInitialCreatureData* data = creature->GetCreatureData();
    const int spawnerId = data != nullptr ? data->GetInteger(ovInitialCreatureData::DataElementSpawnerLink, -1) : -1;
    ovCreatureBase* linked = spawnerId >= 0 ? ovCreatureSystem::FindCreature(spawnerId) : nullptr;
    m_spawner = linked != nullptr && linked->GetTypeInfo() == OV_TYPEID(ovCreatureSpawner)
                    ? static_cast<ovCreatureSpawner*>(linked)
                    : nullptr;
    if (spawnerId >= 0 && m_spawner == nullptr)
        kswTraceOutput("ovActorMutant -- the linked object %d is no creature spawner: get-him sends nobody\n",
                       spawnerId);

    m_lighting = new ovMutantLightingBehaviour;
    m_cutSceneActive = false;
    m_doorsArmed = false;
    m_footstepState = 0;
    m_crawlPhaseOffset = 0.0f;
    // Eye targets read older entries of this history, so they stay at the origin until real player
    // positions have moved down to entries 15 and 30.
    for (mlVector3D& entry : m_playerHistory)
        entry = mlVector3DZero;

    for (int i = 0; i < Clip_Count; ++i)
        m_controllers[i] = MutantFind(m_animationActor, c_mutantClipNames[i]);

    ovWeaponManagerBase* eyeRays = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_MutantEyeRay);
    for (int i = 0; i < c_eyeCount; ++i)
    {
        // The letter is the eye's index counted from 'A': eye 0 uses EYEA, EYEBALLA, aimEyeA,
        // EYERAYA and EyeRayA, and eye 1 uses the names ending in B.
        const char letter[2] = {static_cast<char>('A' + i), '\0'};
        const kswString l(letter);
        m_eyeControllers[i] = MutantFind(m_animationActor, (kswString("EYE") + l).c_str());
        MutantSetType(m_eyeControllers[i], bkAnimationPlaybackType::onceAndHold);
        if (m_eyeControllers[i] != nullptr)
            m_eyeControllers[i]->SetPlaybackSpeed(2.0f);
        m_eyeballNodes[i] = m_animationActor->FindNode((kswString("EYEBALL") + l).c_str());
        bkAnimationController* aim = MutantFind(m_animationActor, (kswString("aimEye") + l).c_str());
        // The source type is compared by name before the static_cast. A controller of another kind
        // under this name is treated as missing.
        m_eyeAimControllers[i] = aim != nullptr && aim->GetSource()->GetSourceType() == kswString("bkAnimationAimAtNode")
                                     ? static_cast<bkAnimationAimAtNodeController*>(aim)
                                     : nullptr;
        if (m_eyeAimControllers[i] != nullptr)
            m_eyeAimControllers[i]->SetPriority(1.0f);
        MutantPlay(m_eyeControllers[i], false);
        m_eyeRayControllers[i] = MutantFind(m_animationActor, (kswString("EYERAY") + l).c_str());
        MutantSetType(m_eyeRayControllers[i], bkAnimationPlaybackType::onceAndHold);
        if (m_eyeRayControllers[i] != nullptr)
            m_eyeRayControllers[i]->SetPlaybackSpeed(2.0f);
        if (spSceneNode* ray = m_animationActor->FindNode((kswString("EyeRay") + l).c_str()))
        {
            // The centre is read before the volumes are deleted. The huge sphere put in their
            // place keeps a long ray from being culled by bounds that fit only the modelled piece.
            const mlVector3D centre = ray->GetBoundingVolume().GetSphereCentre();
            ray->DeleteBoundingVolume();
            ray->DeleteBoundingVolumeTree();
            ray->SetBoundingVolume(spBoundingVolume(centre, 200000.0f));
        }
        m_eyeRayWeapons[i] = nullptr;
        if (eyeRays != nullptr)
        {
            // The weapon stays the manager's and goes back through ReleaseWeapon. A missing
            // manager just leaves the eye unarmed, while a manager that yields no weapon is fatal.
            m_eyeRayWeapons[i] = eyeRays->GetWeapon(creature, 0, m_eyeballNodes[i]);
            if (m_eyeRayWeapons[i] == nullptr)
                KSW_FATAL("Failed to get a weapon for a listed ATTACK for %s weapon type\n",
                          ovWeaponSystem::GetWeaponStringFromType(ovWeaponSystem::WeaponType_MutantEyeRay).c_str());
        }
    }
    for (int i = 0; i < c_chipCount; ++i)
        m_chipNodes[i] = m_animationActor->FindNode(c_chipNames[i]);
    spSceneOptimiser::Optimise(m_animationActor, c_bodyOptimisation);

    MutantSetType(m_controllers[Clip_Crawl], bkAnimationPlaybackType::loop);
    // At speed zero the clip does not advance by itself, even while it is set to play.
    if (m_controllers[Clip_Crawl] != nullptr)
        m_controllers[Clip_Crawl]->SetPlaybackSpeed(0.0f);
    MutantSetType(m_controllers[Clip_Breathe], bkAnimationPlaybackType::loop);
    MutantPlay(m_controllers[Clip_Breathe], true);
    if (m_controllers[Clip_Breathe] != nullptr)
        m_controllers[Clip_Breathe]->SetPriority(0.1f);
    MutantSetType(m_controllers[Clip_TurnR], bkAnimationPlaybackType::onceAndHold);
    MutantSetType(m_controllers[Clip_Die], bkAnimationPlaybackType::onceAndHold);
    if (m_controllers[Clip_Spit] != nullptr)
        m_controllers[Clip_Spit]->SetPriority(0.2f);
    m_headNode = m_animationActor->FindNode("Head");

    // The tunnel pieces hang below this node, so the lighting switcher and the scene partition
    // deal with the tunnel as one tree.
    m_tunnelRoot = new spSceneNode;
    m_tunnelRoot->SetName("MutantTunnel");
    MutantAttachToPartition(*m_tunnelRoot, ovManagedNodeType_StaticScene);

    m_frontIceModel = MutantLoadModel("frontice", c_tunnelFolder);
    if (m_frontIceModel != nullptr)
        m_frontIceModel->SetParent(m_tunnelRoot, spSceneNode::c_last);
    m_frontIceActor = MutantMakeSceneryActor("AnimProto_Frontice", "AnimSourceSet_Frontice", m_tunnelRoot);
    m_frontIceDoors = MutantFind(m_frontIceActor, "DOORS");
    MutantSetType(m_frontIceDoors, bkAnimationPlaybackType::onceAndHold);
    if (m_frontIceActor != nullptr)
    {
        m_frontIceActor->SetPosition(mlVector3D(44.2f, 0.0f, 0.0f));
        MutantRegisterLighting(m_frontIceActor, ovDynamicLightingDomain_MutantBossBackground);
    }

    m_crawl = Crawl{};
    // Called right after the reset, so that start and target are the body's own x and not the
    // zeros of a fresh Crawl.
    CrawlStand();

    m_fireNode = m_animationActor->FindNode("FIRE");
    m_spitWeapon = nullptr;
    if (ovWeaponManagerBase* spit = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_MutantSpit))
    {
        m_spitWeapon = spit->GetWeapon(creature, 0, m_fireNode);
        if (m_spitWeapon == nullptr)
            KSW_FATAL("Failed to get a weapon for a listed ATTACK for %s weapon type\n",
                      ovWeaponSystem::GetWeaponStringFromType(ovWeaponSystem::WeaponType_MutantSpit).c_str());
    }

    char name[16];
    for (int i = 0; i < c_sectionCount; ++i)
    {
        // File names count from one while the array counts from zero: entry 0 is Tunnel_1 and
        // entry 6 is Tunnel_7.
        std::snprintf(name, sizeof(name), "Tunnel_%d", i + 1);
        m_tunnelSections[i] = MutantLoadModel(name, c_sectionFolder);
        if (m_tunnelSections[i] == nullptr)
            continue;
        MutantRegisterLighting(m_tunnelSections[i], ovDynamicLightingDomain_MutantBossBackground);
        m_tunnelSections[i]->SetParent(m_tunnelRoot, spSceneNode::c_last);
        // Sections begin hidden and are all loaded up front, so none has to be loaded during the
        // fight.
        m_tunnelSections[i]->SetAttribute(c_mutantShownFlag, false);
        MutantGiveTransform(*m_tunnelSections[i]);
    }
    m_mainDoorModel = MutantLoadModel("maindoor", c_tunnelFolder);
    m_horizDoorModel = MutantLoadModel("horizdoor", c_tunnelFolder);
    for (spSceneNode* model : {m_mainDoorModel, m_horizDoorModel})
        if (model != nullptr)
            model->SetParent(m_tunnelRoot, spSceneNode::c_last);
    for (int i = 0; i < c_sectionCount; ++i)
    {
        // Doors alternate by section: 0, 2 and 4 get the horizontal door, 1, 3 and 5 the main
        // door. Each door is a child of its section and so moves with it.
        const bool odd = (i % 2) == 1;
        m_doorActors[i] = MutantMakeSceneryActor(odd ? "AnimProto_maindoor" : "AnimProto_horizdoor",
                                           odd ? "AnimSourceSet_maindoor" : "AnimSourceSet_horizdoor",
                                           m_tunnelSections[i]);
        // Entry 0 of a door's pair is the closing clip and entry 1 the breaking clip. Both hold
        // their last frame, so a door stays as its clip left it.
        m_doorControllers[i][0] = MutantFind(m_doorActors[i], "close");
        m_doorControllers[i][1] = MutantFind(m_doorActors[i], "break");
        MutantSetType(m_doorControllers[i][0], bkAnimationPlaybackType::onceAndHold);
        MutantSetType(m_doorControllers[i][1], bkAnimationPlaybackType::onceAndHold);
        m_doorStates[i] = Door_Idle;
        if (m_doorActors[i] != nullptr)
        {
            m_doorActors[i]->SetPosition(mlVector3DZero);
            MutantRegisterLighting(m_doorActors[i], ovDynamicLightingDomain_MutantBossBackground);
        }
    }
    m_sideDoorModel = MutantLoadModel("sidedoor", c_tunnelFolder);
    if (m_sideDoorModel != nullptr)
        m_sideDoorModel->SetParent(m_tunnelRoot, spSceneNode::c_last);
    // It hangs in section 6 because GetHimMode brings the body back at that section and opens this
    // door there.
    m_sideDoorActor = MutantMakeSceneryActor("AnimProto_sidedoor", "AnimSourceSet_sidedoor", m_tunnelSections[6]);
    m_sideDoorOpen = MutantFind(m_sideDoorActor, "open");
    MutantSetType(m_sideDoorOpen, bkAnimationPlaybackType::onceAndHold);
    if (m_sideDoorActor != nullptr)
    {
        m_sideDoorActor->SetPosition(mlVector3DZero);
        MutantRegisterLighting(m_sideDoorActor, ovDynamicLightingDomain_MutantBossBackground);
    }

    const bool drawBoxes = RenderNonSceneCollision();
    // The tank boxes are nodes inside two of the sections, which is why this runs after the
    // section models are loaded. A section that failed to load ends in the fatal error below.
    spSceneNode* boxParents[3] = {m_animationActor, m_tunnelSections[c_leftTank], m_tunnelSections[c_rightTank]};
    for (int i = 0; i < 3; ++i)
    {
        spSceneNode* node = boxParents[i] != nullptr ? boxParents[i]->FindNode(c_boxNames[i]) : nullptr;
        m_collisionNodes[i] =
            node != nullptr && node->GetTypeInformation() == plxCollisionNode::GetStaticTypeInformation()
                ? static_cast<plxCollisionNode*>(node)
                : nullptr;
        if (m_collisionNodes[i] == nullptr)
            KSW_FATAL("ovActorBoss::Initialise Failed to find collision node for actor %s, collisionbox %s\n",
                      m_animationActor->GetName(), m_staticDataOwned->m_collisionBoxName);
        plxCollisionNode* box = m_collisionNodes[i];
        box->SetTypeName(kswString(m_staticDataOwned->m_collisionTypeName));
        box->SetUserData(creature);
        // The boxes are visible only when the game is set to draw its collision shapes. Collision
        // itself does not depend on this.
        box->SetAttribute(c_mutantDrawBoxFlag | c_mutantShownFlag, drawBoxes);
        // The head box is the base's and is registered already.
        if (box != m_collisionNode)
            box->Register(kswString("ActorBoss"));
        box->Enable();
        // The three boxes share one handler, so HandleObjectCollision has to tell head and tanks
        // apart by the node it receives.
        box->SetCollisionHandler(m_bossCollisionHandler);
    }
    m_tankExploded[0] = m_tankExploded[1] = false;
    m_tankPainDone[0] = m_tankPainDone[1] = false;

    for (spSceneNode*& arch : m_arches)
    {
        arch = MutantLoadModel("Arch", c_sectionFolder);
        MutantRegisterLighting(arch, ovDynamicLightingDomain_MutantBossBackground);
        if (arch != nullptr)
        {
            arch->SetParent(m_tunnelRoot, spSceneNode::c_last);
            MutantGiveTransform(*arch);
        }
    }

    for (int j = 0; j < 2; ++j)
    {
        m_tracerActors[j] = ovAnimationManager::CreateActor(kswString("AnimProto_Tracer"), true);
        ovAnimationManager::ApplySourceSet(m_tracerActors[j], kswString("AnimSourceSet_Tracer"));
        m_tracerNodes[j] = m_tracerActors[j]->FindNode("Tracer");
        MutantAttachToPartition(*m_tracerActors[j], ovManagedNodeType_Creature);
        m_tracerActors[j]->m_suspended = false;
        m_tracerControllers[j] = MutantFind(m_tracerActors[j], "Fig8");
        MutantSetType(m_tracerControllers[j], bkAnimationPlaybackType::loop);
        MutantPlay(m_tracerControllers[j], true);
        if (m_tracerControllers[j] != nullptr)
            m_tracerControllers[j]->SetWeight(3.0f);
        // These are bare nodes that mark points in the world. Update moves them along the player's
        // past positions, and the eyes aim at them.
        m_eyeTargets[j] = new spSceneNode;
        MutantAttachToPartition(*m_eyeTargets[j], ovManagedNodeType_Creature);
    }

    // The eyes all start on target 0, the one that trails the player by the shorter delay.
    for (bkAnimationAimAtNodeController* aim : m_eyeAimControllers)
        if (aim != nullptr)
            aim->SetAimAtTargetNode(m_eyeTargets[0]);
    for (int c = 0; c < 2; ++c)
    {
        m_eyeChannelState[c] = Channel_Idle;
        m_eyeChannelEyeA[c] = m_eyeChannelEyeB[c] = c_noEye;
        m_eyeChannelTimer[c] = 0.0f;
    }
    m_smoothedSpeed = m_playerSpeed = 0.0f;

    // The two arrays run in parallel: one holds the node at a place, the other its section number.
    // Place 0 is the front ice, which is no section and so has -1. Place 1 starts with section 0,
    // and place 4 with section 3. Change both together, since GetTargetPosition trusts the
    // numbers.
    m_tunnelList[0] = m_frontIceActor;
    m_tunnelListIndex[0] = -1;
    for (int place = 1; place < c_placeCount; ++place)
    {
        m_tunnelList[place] = m_tunnelSections[place - 1];
        m_tunnelListIndex[place] = place - 1;
    }

    const ovDynamicLightingDomainSample tunnelSample{mlVector3DZero, 0};
    m_tunnelSwitcher = new ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain_MutantBossBackground, tunnelSample,
                                                           ovDynamicLightingDomainSwitcher::SamplePointMode_World);
    ovSceneNodeUtil::InsertAtTopOfTree(*m_tunnelSwitcher, *m_tunnelRoot);

    m_effectGroup = new spxEffectGroup;
    // The behaviour is passed as owned, so the group deletes it and no pointer to it is kept here.
    m_effectGroup->SetRenderBehaviour(new ovDepthWriteClearBehaviour, spSceneNodeBehaviourUsage_Owned);
    MutantAttachToPartition(*m_effectGroup, ovManagedNodeType_Effects);
    for (int i = 0; i < c_redLightCount; ++i)
        m_redLights[i] = new ovMutantRedPointLight(i, m_lighting, m_effectGroup);

    m_lighting->SetColours(spColor(1.0f, 1.0f, 1.0f, 0.2f), spColor(0.0f, 1.0f, 0.0f, 0.0f),
                           spColor(0.5f, 0.5f, 0.5f, 0.0f));

    // The pool may have nothing free. The fight then goes on without the effect, and later uses
    // test for null.
    m_gloop = ovScheduledObjectArchive_FindFreeObject<ovDrippingGloopAttachedSurfaceParticles>();
    if (m_gloop != nullptr)
        m_gloop->Begin(ovSurfaceParticleTestManager::SurfaceParticleObject_Mutant, *m_animationActor,
                       spColor(0.2f, 1.0f, 0.2f, 1.0f));

    // Zero stands for no voice. RevealMode stores the real handle and Uninitialise stops it only
    // if it is not zero.
    m_engineVoice = 0;
    m_lastCrawlTime = 0.0f;
    m_deathEventRaised = false;
    // A stage left over from an earlier time in play goes without its exit.
    m_stage = nullptr;
    m_mode = nullptr;
    // With both pointers cleared just above, SetStage calls no Exit and goes straight to the Enter
    // of RevealMode.
    SetStage(&ovActorMutant::RevealMode);
}

// Takes things apart so that nothing outlives what it points to. Pointers are cleared along the
// way, because the destructor and a later Initialise both depend on a clean state.
void ovActorMutant::Uninitialise()
{
    // The lights were given the lighting and the effect group, so they are deleted before either
    // of those.
    for (ovMutantRedPointLight*& light : m_redLights)
    {
        delete light;
        light = nullptr;
    }
    if (m_effectGroup != nullptr)
    {
        m_effectGroup->SetParent(nullptr);
        delete m_effectGroup;
        m_effectGroup = nullptr;
    }
    for (int j = 0; j < 2; ++j)
    {
        MutantDeleteActor(m_tracerActors[j]);
        MutantDeleteNode(m_eyeTargets[j]);
        m_tracerNodes[j] = nullptr;
        m_tracerControllers[j] = nullptr;
    }
    // The door actors hang from the sections: they go before the models are given back.
    for (int i = 0; i < c_sectionCount; ++i)
    {
        MutantDeleteActor(m_doorActors[i]);
        m_doorControllers[i][0] = m_doorControllers[i][1] = nullptr;
    }
    MutantDeleteActor(m_sideDoorActor);
    m_sideDoorOpen = nullptr;
    MutantDeleteActor(m_frontIceActor);
    m_frontIceDoors = nullptr;
    // The tank boxes sit inside section models, so they leave the collision system before the
    // sections are released. The head box is the base's to deregister, and only the pointer to it
    // is dropped.
    for (plxCollisionNode*& box : m_collisionNodes)
    {
        if (box != nullptr && box != m_collisionNode)
        {
            box->Disable();
            box->Deregister();
        }
        box = nullptr;
    }
    for (spSceneNode*& arch : m_arches)
        MutantReleaseModel(arch);
    for (spSceneNode*& section : m_tunnelSections)
        MutantReleaseModel(section);
    MutantReleaseModel(m_frontIceModel);
    MutantReleaseModel(m_mainDoorModel);
    MutantReleaseModel(m_horizDoorModel);
    MutantReleaseModel(m_sideDoorModel);
    // The places point at models and an actor that have just gone, so they are emptied together
    // with their section numbers.
    for (int place = 0; place < c_placeCount; ++place)
    {
        m_tunnelList[place] = nullptr;
        m_tunnelListIndex[place] = -1;
    }

    // If the weapon manager no longer exists, the pointer is dropped without a release.
    if (ovWeaponManagerBase* spit = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_MutantSpit))
        if (m_spitWeapon != nullptr)
            spit->ReleaseWeapon(m_spitWeapon);
    m_spitWeapon = nullptr;
    ovWeaponManagerBase* eyeRays = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_MutantEyeRay);
    for (ovWeaponBase*& weapon : m_eyeRayWeapons)
    {
        if (eyeRays != nullptr && weapon != nullptr)
            eyeRays->ReleaseWeapon(weapon);
        weapon = nullptr;
    }

    // The tunnel switcher sits in the tunnel root's tree and goes with it.
    MutantDeleteNode(m_tunnelRoot);
    m_tunnelSwitcher = nullptr;

    // The lights are ended through the behaviour while it still exists, then it is deleted.
    if (m_lighting != nullptr)
        m_lighting->EndLights();
    delete m_lighting;
    m_lighting = nullptr;
    if (m_gloop != nullptr)
        m_gloop->Kill();
    m_gloop = nullptr;
    if (m_engineVoice != 0 && ovLoopingSoundPlayer::s_instance != nullptr)
        ovLoopingSoundPlayer::s_instance->StopVoice(m_engineVoice);
    m_engineVoice = 0;
    m_spawner = nullptr;
    // The base goes last, because the steps above still compare against its collision node.
    ovActorBoss::Uninitialise();
}

// A cutscene stops the stage, the eyes and the tunnel, but the lighting and the player history
// keep running, so the eye targets are current when play resumes.
void ovActorMutant::Update(float dt)
{
    // A gloop that has ended goes back to its pool, which may hand it to another body.
    if (m_gloop != nullptr && !m_gloop->IsActive())
        m_gloop = nullptr;
    if (m_lighting != nullptr)
    {
        const mlVector3D head = m_headNode != nullptr ? spSceneUtil::GetWorldSpacePosition(m_headNode) : GetPosition();
        // Health goes in as a fraction from 0 to 1: 40 of a maximum of 100 gives 0.4. Without a
        // head node the body's position is used.
        m_lighting->SetHealthPerc(dt, head, std::clamp(m_health / GetMaxHealth(), 0.0f, 1.0f));
    }

    // A step without a player keeps the newest entry.
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    const mlVector3D newest =
        player != nullptr ? player->GetPosition() + mlVector3D(0.0f, 0.0f, 0.3f) : m_playerHistory[0];
    // Copies from the oldest end, since going the other way would fill the whole array with one
    // entry. After the shift, entry 15 is where the player was 15 steps ago and entry 30 where he
    // was 30 steps ago. The delay is counted in steps, not in seconds.
    for (int i = c_historyCount - 1; i > 0; --i)
        m_playerHistory[i] = m_playerHistory[i - 1];
    m_playerHistory[0] = newest;
    if (m_eyeTargets[0] != nullptr)
        m_eyeTargets[0]->SetPosition(m_playerHistory[15]);
    if (m_eyeTargets[1] != nullptr)
        m_eyeTargets[1]->SetPosition(m_playerHistory[30]);

    // The stage runs first, so the eyes and the tunnel see any new speed, mode or place within the
    // same step.
    if (!m_cutSceneActive)
    {
        if (m_stage != nullptr)
            (this->*m_stage)(ModeParam_Update, dt);
        HandleEyes(dt);
        HandleTunnel(dt);
    }
    // Written after the stage so that a speed changed in this step already counts. At speed 10 and
    // a step of 0.02 seconds the shift is 0.2 along x.
    g_ovMutantBossTunnelTranslation = mlVector3D(m_playerSpeed * dt, 0.0f, 0.0f);
}

mlVector3D ovActorMutant::GetPosition()
{
    return MutantTranslationOf(m_animationActor);
}

mlQuaternion ovActorMutant::GetOrientation()
{
    const mlTransform* transform = m_animationActor != nullptr ? m_animationActor->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}

// Index 0 is the head, 1 the left tank and 2 the right tank. On false, out is left untouched.
bool ovActorMutant::GetTargetPosition(int index, mlVector3D& out)
{
    if (index < 0 || index > 2 || m_collisionNodes[index] == nullptr)
        return false;
    if (index > 0)
    {
        const int section = index == 1 ? c_leftTank : c_rightTank;
        bool placed = false;
        // A tank counts as a target only while its section is in one of the tunnel places. The
        // section node exists all the time, so its position alone would not show this.
        for (int place = 0; place < c_placeCount; ++place)
            placed = placed || m_tunnelListIndex[place] == section;
        if (!placed)
            return false;
    }
    out = spSceneUtil::GetWorldSpacePosition(m_collisionNodes[index]);
    return true;
}

void ovActorMutant::PrepareInterface(ovCutSceneInterface* cutSceneInterface)
{
    if (cutSceneInterface == nullptr)
        return;
    cutSceneInterface->Add(ovMakeFunctionInterface("DoCutscene", this, &ovActorMutant::StartCutScene), true);
    cutSceneInterface->Add(ovMakeFunctionInterface("EndCutscene", this, &ovActorMutant::StopCutScene), true);
}

void ovActorMutant::StartCutScene()
{
    m_cutSceneActive = true;
}

// Drops any rotation the cutscene left on the body but keeps its position. The stage resumes where
// it was, because its counters and timers were not touched.
void ovActorMutant::StopCutScene()
{
    m_cutSceneActive = false;
    if (m_animationActor != nullptr)
        m_animationActor->SetOrientation(mlQuaternionIdentity);
}

// Contacts count only between the reveal and the death, and only from player projectiles. This
// never changes the stage: it leaves results in m_health and m_tankExploded for others to act on.
void ovActorMutant::HandleObjectCollision(plxCollisionNode* node, plxCollisionNode::ObjectCollisionData* data)
{
    if (data == nullptr || m_stage == &ovActorMutant::RevealMode || m_stage == &ovActorMutant::StageDead ||
        (static_cast<uint32_t>(data->m_otherType) & c_mutantProjectileBit) == 0)
        return;
    if (node == m_collisionNodes[0])
    {
        auto* damage = static_cast<ovWeaponDamageBase*>(data->m_otherUserData);
        if (damage == nullptr)
            return;
        const float points = damage->GetDamage(ovWeaponDamageQuery{GetPosition(), m_creature});
        // Health is held at c_leastHealth however strong the hit, so a single blow cannot push it
        // below that floor. A 60-point hit costs 19.98.
        m_health = std::max(m_health - c_headDamageFactor * points, c_leastHealth);
        return;
    }
    for (int tank = 0; tank < 2; ++tank)
    {
        if (node != m_collisionNodes[1 + tank] || m_tankExploded[tank])
            continue;
        // Left points along negative y and right along positive y. The explosion starts half a
        // unit out in that direction and half a unit above the box.
        const mlVector3D d(0.0f, tank == 0 ? -1.0f : 1.0f, 0.0f);
        if (auto* explosion = ovScheduledObjectArchive_FindFreeObject<ovBoilerExplosionSequence>())
            explosion->Begin(spSceneUtil::GetWorldSpacePosition(node) + d * 0.5f + mlVector3D(0.0f, 0.0f, 0.5f), d);
        // Marked even when no explosion object was free, so a tank blows up once at most and later
        // hits on it are ignored.
        m_tankExploded[tank] = true;
        kswTraceOutput("ovActorMutant -- the %s tank blows up in step %d\n", tank == 0 ? "left" : "right",
                       static_cast<int>(ovGame::GetSimulationFrameCounter()));
    }
}

// The mode leaves before the stage it runs in, and the new stage begins without a mode. Exit still
// sees the old m_stage, while Enter sees the new one, which OneToTwoMode depends on. The caller
// keeps running after this returns, so a stage that calls it must check m_stage before it does
// more of its own work.
void ovActorMutant::SetStage(Mode stage)
{
    if (m_mode != nullptr)
        (this->*m_mode)(ModeParam_Exit, 0.0f);
    if (m_stage != nullptr)
        (this->*m_stage)(ModeParam_Exit, 0.0f);
    m_stage = stage;
    m_mode = nullptr;
    Trace(MutantNameOf(stage));
    if (m_stage != nullptr)
        (this->*m_stage)(ModeParam_Enter, 0.0f);
}

// Ends the current mode and starts the next. Null means no mode, which lets the stage's own timer
// run again.
void ovActorMutant::SetMode(Mode mode)
{
    if (m_mode != nullptr)
        (this->*m_mode)(ModeParam_Exit, 0.0f);
    m_mode = mode;
    if (m_mode != nullptr)
    {
        Trace(MutantNameOf(mode));
        (this->*m_mode)(ModeParam_Enter, 0.0f);
    }
}

void ovActorMutant::Trace(const char* what) const
{
    // The name is compared by address with that of the current mode. SetStage clears m_mode before
    // it traces, so its lines read "stage", while SetMode has already stored the new mode.
    kswTraceOutput("ovActorMutant -- %s %s, step %d, health %.2f\n",
                   m_mode != nullptr && MutantNameOf(m_mode) == what ? "mode" : "stage", what,
                   static_cast<int>(ovGame::GetSimulationFrameCounter()), static_cast<double>(m_health));
}

// Only notes the move, from the present x to the target within the given seconds. The body does
// not shift here. A call during another move replaces it and starts from wherever the body has got
// to.
void ovActorMutant::CrawlTo(float target, float seconds)
{
    m_crawl.m_start = GetPosition().x;
    m_crawl.m_target = target;
    m_crawl.m_time = 0.0f;
    m_crawl.m_duration = seconds;
    m_crawl.m_active = true;
}

// Cancels a pending move and makes the present x both start and target. Needed after PlaceBodyX,
// or the old move would still be pending from a place the body has left.
void ovActorMutant::CrawlStand()
{
    m_crawl.m_target = m_crawl.m_start = GetPosition().x;
    m_crawl.m_active = false;
}

// ChangedPlayerSpeed is called only for a real change. RevealMode writes m_playerSpeed directly
// and so passes by this notice.
void ovActorMutant::PlayerSpeed(float speed)
{
    if (m_playerSpeed == speed)
        return;
    m_playerSpeed = speed;
    ChangedPlayerSpeed(speed);
}

// Moves the body at once along x and keeps y and z. The crawl record is not updated, so callers
// that want the body to stay follow with CrawlStand.
void ovActorMutant::PlaceBodyX(float x)
{
    mlVector3D at = GetPosition();
    at.x = x;
    m_animationActor->SetPosition(at);
}

void ovActorMutant::SetShown(bool shown)
{
    m_animationActor->SetAttribute(c_mutantShownFlag, shown);
}

// Covers the tank boxes as well as the head, so the boss has no active box at all while this is
// off.
void ovActorMutant::EnableBoxes(bool enable)
{
    for (plxCollisionNode* box : m_collisionNodes)
    {
        if (box == nullptr)
            continue;
        if (enable)
            box->Enable();
        else
            box->Disable();
    }
}

void ovActorMutant::FireSpit()
{
    if (m_spitWeapon == nullptr)
        return;
    // Firing does nothing when no request was granted.
    m_spitWeapon->FireWeaponPrimary(m_spitWeapon->GetFireRequest());
}

// The stages.

void ovActorMutant::RevealMode(ModeParam param, float)
{
    // The reveal clip's time is the clock and m_stageCounter makes each cue fire once. The cues
    // are separate tests, so one long step can catch up: at time 3.8 with the counter at 0, the
    // doors, the shake and the speed all happen in that update.
    bkAnimationController* reveal = m_controllers[Clip_Reveal];
    switch (param)
    {
    case ModeParam_Enter:
        MutantPlayFromStart(reveal);
        if (m_frontIceActor != nullptr)
            m_frontIceActor->m_suspended = false;
        if (m_frontIceDoors != nullptr)
            m_frontIceDoors->SetTime(0.0f);
        m_playerSpeed = m_smoothedSpeed = 0.0f;
        m_stageCounter = 0;
        m_eyesTracking = false;
        break;
    case ModeParam_Update:
    {
        const float t = MutantTimeOf(reveal);
        if (t > 6.5f)
        {
            SetStage(&ovActorMutant::StageOne);
            break;
        }
        if (m_stageCounter == 0 && t > 2.1333334f)
        {
            MutantPlay(m_frontIceDoors, true);
            m_stageCounter = 1;
        }
        if (m_stageCounter == 1 && t > 3.6333334f)
        {
            Shake(0.25f);
            m_engineVoice = ovLoopingSoundPlayer::Started().PlayVoice(ovSoundList::Nuclear_Machine, GetPosition(), false, 5);
            m_stageCounter = 2;
        }
        if (m_stageCounter == 2 && t > 3.7f)
        {
            // Both speeds jump to 4.5 together, so the start is sudden and not smoothed.
            m_playerSpeed = m_smoothedSpeed = 4.5f;
            m_stageCounter = 3;
        }
        break;
    }
    case ModeParam_Exit:
        PlayerSpeed(10.0f);
        // The reveal clip fades out over the same 0.7 seconds in which StageOne fades the crawl
        // in, which makes one a blend into the other.
        MutantTween(reveal, 0.0f, 0.7f);
        if (m_frontIceActor != nullptr)
            m_frontIceActor->m_suspended = true;
        break;
    }
}

void ovActorMutant::StageOne(ModeParam param, float dt)
{
    switch (param)
    {
    case ModeParam_Enter:
        CrawlTo(30.0f, 5.0f);
        if (m_controllers[Clip_Crawl] != nullptr)
            m_controllers[Clip_Crawl]->StartTween(bkAnimationTweenType::eased, 1.0f, 0.7f);
        m_stageTimer = 0.0f;
        m_stageCounter = 0;
        m_eyesTracking = true;
        // Keeps the distance along x from the body to the tunnel piece at place 4 as it is when
        // the stage begins.
        m_crawlPhaseOffset = MutantTranslationOf(m_tunnelList[4]).x - GetPosition().x;
        break;
    case ModeParam_Update:
        if (m_mode != nullptr)
            (this->*m_mode)(ModeParam_Update, dt);
        else
        {
            // The timer stands still during a mode, so the two seconds are counted from the end of
            // one attack to the start of the next.
            m_stageTimer += dt;
            if (m_stageTimer >= 2.0f)
            {
                const int old = m_stageCounter++;
                if (old == 0 || old == 1)
                    SetMode(&ovActorMutant::ZappyMode);
                if (m_stageCounter >= 2)
                    m_stageCounter = 0;
                m_stageTimer = 0.0f;
            }
        }
        HandleCrawl(dt);
        // Tested only between modes, so an attack is never cut off by the change of stage. With a
        // maximum health of 100 the stage ends below 80.
        if (m_mode == nullptr && m_health < 0.8f * GetMaxHealth())
            SetStage(&ovActorMutant::OneToTwoMode);
        break;
    case ModeParam_Exit:
        MutantPlay(m_controllers[Clip_Crawl], false);
        break;
    }
}

// Serves both transitions, although it runs as a stage and not as a mode. It tells them apart by
// m_stage: the first hides the chips and leads to StageTwo, the other leaves them alone and leads
// to StageThree.
void ovActorMutant::OneToTwoMode(ModeParam param, float dt)
{
    switch (param)
    {
    case ModeParam_Enter:
        if (m_stage == &ovActorMutant::OneToTwoMode)
            for (spSceneNode* chip : m_chipNodes)
                if (chip != nullptr)
                    chip->SetAttribute(c_mutantShownFlag, false);
        MutantPlay(m_controllers[Clip_Crawl], true);
        m_modeStep = 0;
        m_modeTimer = 0.0f;
        CrawlTo(30.0f, 3.0f);
        PlayerSpeed(20.0f);
        m_doorsArmed = true;
        break;
    case ModeParam_Update:
        HandleCrawl(dt);
        // The doors are armed for the first five seconds. The last two seconds run without them,
        // so the next stage does not begin among newly armed doors.
        m_modeTimer += dt;
        if (m_modeTimer >= 5.0f)
            m_doorsArmed = false;
        if (m_modeTimer >= 7.0f)
            SetStage(m_stage == &ovActorMutant::OneToTwoMode ? &ovActorMutant::StageTwo : &ovActorMutant::StageThree);
        break;
    case ModeParam_Exit:
        MutantPlay(m_controllers[Clip_Crawl], true);
        PlayerSpeed(10.0f);
        m_doorsArmed = false;
        break;
    }
}

void ovActorMutant::TwoToThreeMode(ModeParam param, float dt)
{
    // Passing the call on is enough: m_stage names this method and not OneToTwoMode, so the shared
    // code takes its second branch.
    OneToTwoMode(param, dt);
}

// Attacks follow one second after the previous mode ends. The threshold is 0.4 of the maximum
// health, so below 40 of 100, and it is looked at only when no mode is running.
void ovActorMutant::StageTwo(ModeParam param, float dt)
{
    switch (param)
    {
    case ModeParam_Enter:
        CrawlTo(30.0f, 5.0f);
        MutantPlay(m_controllers[Clip_Crawl], true);
        m_stageTimer = 0.0f;
        m_stageCounter = 0;
        m_eyesTracking = true;
        // The breathing clip weighs more here than at the start, and StageThree raises its weight
        // again from 2.5 to 4.
        if (m_controllers[Clip_Breathe] != nullptr)
            m_controllers[Clip_Breathe]->SetWeight(2.5f);
        break;
    case ModeParam_Update:
        if (m_mode != nullptr)
            (this->*m_mode)(ModeParam_Update, dt);
        else
        {
            // The old stage's attacks do not start inside the new one.
            if (m_health < 0.4f * GetMaxHealth())
                SetStage(&ovActorMutant::TwoToThreeMode);
            m_stageTimer += dt;
            // SetStage may have been called just above, so the stage is compared again before an
            // attack is chosen.
            if (m_stageTimer >= 1.0f && m_stage == &ovActorMutant::StageTwo)
                StageTwoAttack();
        }
        HandleCrawl(dt);
        break;
    case ModeParam_Exit:
        break;
    }
}

void ovActorMutant::StageTwoAttack()
{
    static const ovMutantSpitShockwave diagonal[4] = {ovMutantSpitShockwave::s_NW, ovMutantSpitShockwave::s_SW,
                                                      ovMutantSpitShockwave::s_SE, ovMutantSpitShockwave::s_NE};
    static const ovMutantSpitShockwave straight[4] = {ovMutantSpitShockwave::s_N, ovMutantSpitShockwave::s_S,
                                                      ovMutantSpitShockwave::s_E, ovMutantSpitShockwave::s_W};
    // The cycle has six slots: eye rays, spit diagonal, spit straight, spit diagonal, get-him, and
    // an empty slot. Slot 5 starts nothing and only resets the timer, which makes the pause before
    // the next cycle a second longer.
    const int old = m_stageCounter++;
    switch (old)
    {
    case 0:
        SetMode(&ovActorMutant::FullZappyMode);
        break;
    case 1:
    case 3:
        ovMutantSpitProjectile::SetShockwaves(diagonal, 4);
        SetMode(&ovActorMutant::SpittyMode);
        break;
    case 2:
        ovMutantSpitProjectile::SetShockwaves(straight, 4);
        SetMode(&ovActorMutant::SpittyMode);
        break;
    case 4:
        // The shockwaves are set before the mode that fires them. Get-him needs them too, because
        // it spits when the body comes back.
        ovMutantSpitProjectile::SetShockwaves(diagonal, 4);
        SetMode(&ovActorMutant::GetHimMode);
        break;
    default:
        break;
    }
    if (m_stageCounter >= 6)
        m_stageCounter = 0;
    m_stageTimer = 0.0f;
}

void ovActorMutant::StageThree(ModeParam param, float dt)
{
    switch (param)
    {
    case ModeParam_Enter:
        CrawlTo(30.0f, 5.0f);
        MutantPlay(m_controllers[Clip_Crawl], true);
        // The timer counts down in this stage, where the two before it count up. StageThreeAttack
        // loads it with the pause that should follow the attack it starts.
        m_stageTimer = 0.8f;
        m_stageCounter = 0;
        m_eyesTracking = true;
        if (bkAnimationController* breathe = m_controllers[Clip_Breathe])
        {
            breathe->SetWeight(4.0f);
            breathe->SetPlaybackSpeed(2.0f);
        }
        break;
    case ModeParam_Update:
        if (m_mode != nullptr)
            (this->*m_mode)(ModeParam_Update, dt);
        else
        {
            // Death is decided here, between modes, and not by the hit itself. Get-him lifts
            // health back to 10, so a boss beaten down during that mode needs at least one more
            // head hit.
            if (m_health < 1.0f)
                SetStage(&ovActorMutant::StageDead);
            m_stageTimer -= dt;
            if (m_stageTimer <= 0.0f && m_stage == &ovActorMutant::StageThree)
                StageThreeAttack();
        }
        HandleCrawl(dt);
        break;
    case ModeParam_Exit:
        MutantPlay(m_controllers[Clip_Crawl], false);
        break;
    }
}

void ovActorMutant::StageThreeAttack()
{
    static const ovMutantSpitShockwave northSouth[6] = {
        ovMutantSpitShockwave::s_N, ovMutantSpitShockwave::s_NE, ovMutantSpitShockwave::s_NW,
        ovMutantSpitShockwave::s_S, ovMutantSpitShockwave::s_SE, ovMutantSpitShockwave::s_SW};
    static const ovMutantSpitShockwave eastWest[6] = {
        ovMutantSpitShockwave::s_E, ovMutantSpitShockwave::s_NE, ovMutantSpitShockwave::s_NW,
        ovMutantSpitShockwave::s_W, ovMutantSpitShockwave::s_SE, ovMutantSpitShockwave::s_SW};
    // Five slots without an empty one. Slot 0 loads no pause here, so the timer is still used up
    // when that mode ends and the first spit can follow at once. Spits are followed by 0.8 seconds
    // and get-him by 2.5.
    const int old = m_stageCounter++;
    switch (old)
    {
    case 0:
        SetMode(&ovActorMutant::FullDualZappyMode);
        break;
    case 1:
    case 3:
        // Each set of six leaves two directions out: the north-south set has no east or west wave,
        // and the east-west set has no north or south wave. Slots 1 and 3 use the first and slot 2
        // the second.
        ovMutantSpitProjectile::SetShockwaves(northSouth, 6);
        SetMode(&ovActorMutant::SpittyMode);
        m_stageTimer = 0.8f;
        break;
    case 2:
        ovMutantSpitProjectile::SetShockwaves(eastWest, 6);
        SetMode(&ovActorMutant::SpittyMode);
        m_stageTimer = 0.8f;
        break;
    case 4:
        ovMutantSpitProjectile::SetShockwaves(northSouth, 6);
        SetMode(&ovActorMutant::GetHimMode);
        m_stageTimer = 2.5f;
        break;
    default:
        break;
    }
    if (m_stageCounter >= 5)
        m_stageCounter = 0;
}

void ovActorMutant::StageDead(ModeParam param, float dt)
{
    bkAnimationController* crawl = m_controllers[Clip_Crawl];
    bkAnimationController* die = m_controllers[Clip_Die];
    switch (param)
    {
    case ModeParam_Enter:
        // The crawl finishes its current cycle before the death clip starts, so the body does not
        // break off in mid-movement.
        MutantSetType(crawl, bkAnimationPlaybackType::onceAndHold);
        m_stageCounter = 0;
        m_stageTimer = 0.0f;
        MutantPlay(crawl, true);
        CrawlStand();
        m_lastCrawlTime = 0.0f;
        break;
    case ModeParam_Update:
    {
        HandleCrawl(dt);
        // Works on a copy of the counter, so a step set in this update does not take effect until
        // the next one.
        const int counter = m_stageCounter;
        // A crawl time lower than the one stored in the previous step shows that the clip has come
        // round, which is the cue for the death clip.
        if (counter == 0 && MutantTimeOf(crawl) < m_lastCrawlTime)
        {
            MutantPlay(crawl, false);
            MutantPlayFromStart(die);
            m_stageCounter = 1;
        }
        else if (counter == 1 && MutantFinishesWithin(die, 0.0f))
        {
            // Raised once, since the counter moves on to 2 in the same update and no branch
            // matches that value.
            ovEvent::TriggerEvent("MutantDeathEvent", nullptr);
            kswTraceOutput("ovActorMutant -- MutantDeathEvent in step %d\n",
                           static_cast<int>(ovGame::GetSimulationFrameCounter()));
            m_deathEventRaised = true;
            m_stageCounter = 2;
        }
        if (counter == 1)
        {
            // While it dies, the body shifts by the same speed times step that Update publishes
            // for the tunnel, so it is carried along with the scenery. CrawlStand then keeps the
            // crawl record at the new place.
            PlaceBodyX(GetPosition().x + m_playerSpeed * dt);
            CrawlStand();
        }
        m_lastCrawlTime = MutantTimeOf(crawl);
        break;
    }
    case ModeParam_Exit:
        MutantSetType(crawl, bkAnimationPlaybackType::loop);
        MutantPlay(die, false);
        break;
    }
}

// The modes.

void ovActorMutant::SpittyMode(ModeParam param, float dt)
{
    // The clip's time paces the mode: start it, fire once past 1.14 seconds, then leave about 1.1
    // seconds before its end. Each step takes at least one update, so the shot cannot fall in the
    // update that starts the clip.
    bkAnimationController* spit = m_controllers[Clip_Spit];
    switch (param)
    {
    case ModeParam_Enter:
        m_modeTimer = 2.0f;
        m_modeStep = 0;
        break;
    case ModeParam_Update:
        m_modeTimer -= dt;
        if (m_modeStep == 0)
        {
            MutantPlayFromStart(spit);
            m_modeStep = 1;
        }
        else if (m_modeStep == 1)
        {
            if (MutantTimeOf(spit) > 1.14f)
            {
                FireSpit();
                m_modeStep = 2;
            }
        }
        else if (MutantFinishesWithin(spit, dt + 1.1f))
            SetMode(nullptr);
        break;
    case ModeParam_Exit:
        // Sends the body back to x 30 over four seconds, however the mode ended.
        CrawlTo(30.0f, 4.0f);
        break;
    }
}

// Sends up to two creatures to points on a circle of radius 5 around the origin, at height 1, and
// turns them towards the player. m_spawnAngles keeps minus two pi for one that was not tried, a
// value no drawn angle can take.
void ovActorMutant::GetHimSpawn()
{
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    // Lies at least pi away from any drawn angle, so the first draw always passes the spacing
    // test.
    float previous = -c_mlTwoPi;
    shRandom* random = shRandom::GetInstance();
    m_spawnAngles[0] = m_spawnAngles[1] = -c_mlTwoPi;
    for (int n = 0; n < 2; ++n)
    {
        // Linked minus active is the number still free to send. It is worked out again for the
        // second creature, because the first spawn may have changed it.
        if (m_spawner == nullptr || m_spawner->GetLinkedCount() - m_spawner->GetActiveCount() <= 0)
            continue;
        float a = 0.0f;
        // Drawn again until the two are far enough apart.
        for (int tries = 0; tries < 1000; ++tries)
        {
            // A draw of 0 gives minus pi and 65535 gives plus pi. Draws closer than about twenty
            // degrees to the previous angle are repeated. The limit of 1000 tries also ends the
            // loop when there is no random source and each draw is the same.
            const uint32_t r = random != nullptr ? random->GetIntegerBelow(65536) : 0;
            a = -c_mlPi + c_mlTwoPi * static_cast<float>(r) / 65535.0f;
            if (std::fabs(a - previous) >= c_spawnSpread)
                break;
        }
        previous = a;
        m_spawnAngles[n] = a;
        const mlVector3D at(5.0f * std::cos(a), 5.0f * std::sin(a), 1.0f);
        ovCreatureBase* spawned = m_spawner->ForceSpawn(0);
        if (spawned == nullptr)
            continue;
        // A creature without a body is woken where it stands.
        ovActorBase* actor = spawned->GetActor();
        spSceneNode* node = actor != nullptr ? actor->GetNode() : nullptr;
        if (node != nullptr)
        {
            // The collision node is moved along with the body, and both happen before Trigger, so
            // the creature wakes in its new place and already facing the player.
            node->SetPosition(at);
            actor->TeleportCollisionNode();
            if (player != nullptr)
                ovScriptRoutines::TurnTowardsWorldPosition2D(*node, c_mlPi, 1.0f, player->GetPosition(), 0);
        }
        spawned->Trigger();
    }
}

// Steps: 0 waits until section 5 is near, 1 turns the body away and waits for the creatures, 2
// brings it back with section 6, 3 spits, 4 lets the clip run out. The mode rearranges the tunnel
// places itself so that sections 5 and 6 come up in time.
void ovActorMutant::GetHimMode(ModeParam param, float dt)
{
    bkAnimationController* turn = m_controllers[Clip_TurnR];
    bkAnimationController* reappear = m_controllers[Clip_Reappear];
    bkAnimationController* crawl = m_controllers[Clip_Crawl];
    switch (param)
    {
    case ModeParam_Enter:
        PlayerSpeed(18.0f);
        // Drops the first place and puts section 5 into place 3, leaving place 4 alone. Places a,
        // b, c, d, e become b, c, d, section 5, e.
        for (int place = 0; place < 3; ++place)
        {
            m_tunnelList[place] = m_tunnelList[place + 1];
            m_tunnelListIndex[place] = m_tunnelListIndex[place + 1];
        }
        m_tunnelList[3] = m_tunnelSections[5];
        m_tunnelListIndex[3] = 5;
        if (m_sideDoorOpen != nullptr)
        {
            // The side door is put back to closed, since it may still be holding its open frame
            // from the previous round.
            m_sideDoorOpen->SetTime(0.0f);
            m_sideDoorOpen->SetPlaying(false);
        }
        MutantPlay(turn, false);
        MutantPlay(crawl, true);
        m_modeStep = 0;
        m_modeTimer = 0.0f;
        CrawlStand();
        break;
    case ModeParam_Update:
        HandleCrawl(dt);
        // Applied in each update of this mode, so however many hits land, health is at least 10
        // when the step ends.
        m_health = std::max(m_health, 10.0f);
        switch (m_modeStep)
        {
        case 0:
            if (GetPosition().x - SectionX(m_tunnelSections[5]) < 15.0f)
            {
                m_modeStep = 1;
                MutantPlay(crawl, false);
                MutantPlay(m_controllers[Clip_CompoundRoarA], true);
                GetHimSpawn();
                MutantPlayFromStart(turn);
                // The clip is matched to the speed of the scenery: at 18 it plays at 4 times its
                // normal rate.
                if (turn != nullptr)
                    turn->SetPlaybackSpeed(m_playerSpeed / 4.5f);
            }
            break;
        case 1:
            // Acts in the step that would finish the clip. The boxes go off together with the
            // body, so an invisible boss cannot be hit.
            if (turn != nullptr && turn->IsPlaying() && turn->FinishesWithinTime(dt))
            {
                SetShown(false);
                EnableBoxes(false);
                MutantPlay(turn, false);
            }
            // The body returns only when it has turned away and no spawned creature is active.
            // With no spawner, the turn alone decides.
            if ((turn == nullptr || !turn->IsPlaying()) &&
                     (m_spawner == nullptr || m_spawner->GetActiveCount() < 1))
            {
                // Moves the places up by one and puts section 6 last: b, c, d, section 5, e become
                // c, d, section 5, e, section 6.
                for (int place = 0; place < c_placeCount - 1; ++place)
                {
                    m_tunnelList[place] = m_tunnelList[place + 1];
                    m_tunnelListIndex[place] = m_tunnelListIndex[place + 1];
                }
                m_tunnelList[4] = m_tunnelSections[6];
                m_tunnelListIndex[4] = 6;
                MutantPlayFromStart(reappear);
                if (reappear != nullptr)
                {
                    reappear->SetWeight(1.0f);
                    // Speed zero freezes the clip on its first frame, so the body holds that pose
                    // until step 2 lets it play.
                    reappear->SetPlaybackSpeed(0.0f);
                }
                PlaceBodyX(SectionX(m_tunnelSections[6]));
                CrawlStand();
                m_modeStep = 2;
            }
            m_smoothedSpeed = m_playerSpeed;
            break;
        case 2:
            SetShown(true);
            EnableBoxes(true);
            // The body is pinned to section 6 in each update and travels with it until x reaches
            // 30, the same x that CrawlTo aims for elsewhere.
            PlaceBodyX(SectionX(m_tunnelSections[6]));
            CrawlStand();
            m_smoothedSpeed = m_playerSpeed;
            if (GetPosition().x >= 30.0f)
            {
                // The speed is set before the clip's rate is derived from it: 10 divided by 4.5
                // gives a rate of about 2.2.
                PlayerSpeed(10.0f);
                m_modeStep = 3;
                MutantPlay(m_sideDoorOpen, true);
                MutantPlay(reappear, true);
                if (reappear != nullptr)
                    reappear->SetPlaybackSpeed(m_playerSpeed / 4.5f);
            }
            break;
        case 3:
            SetShown(true);
            // Clip time, not seconds: at a rate of about 2.2 the spit comes roughly 1.3 seconds
            // after the door starts to open.
            if (MutantTimeOf(reappear) > 2.8f)
            {
                FireSpit();
                m_modeStep = 4;
            }
            break;
        default:
            SetShown(true);
            if (MutantTimeOf(reappear) > 4.0f)
                SetMode(nullptr);
            break;
        }
        break;
    case ModeParam_Exit:
        // Repeated here because the mode may be ended from outside while the body is still hidden.
        SetShown(true);
        MutantTween(reappear, 0.0f, 1.0f);
        if (crawl != nullptr)
        {
            // The crawl starts from weight zero and rises over the same second in which the
            // reappear clip fades, so the two blend.
            crawl->SetWeight(0.0f);
            crawl->StartTween(bkAnimationTweenType::eased, 1.0f, 1.0f);
        }
        MutantPlay(turn, false);
        break;
    }
}

void ovActorMutant::RightPainMode(ModeParam param, float dt)
{
    // This mode plays HURTL, while LeftPainMode plays HURTR. A missing clip counts as finished, so
    // the mode then ends in its first update.
    bkAnimationController* hurt = m_controllers[Clip_HurtL];
    if (param == ModeParam_Enter)
        MutantPlayFromStart(hurt);
    else if (param == ModeParam_Exit)
        MutantPlay(hurt, false);
    else if (MutantFinishesWithin(hurt, dt))
        SetMode(nullptr);
}

void ovActorMutant::LeftPainMode(ModeParam param, float dt)
{
    // Works as RightPainMode does with the other clip. The mode ends in the step that would finish
    // the clip, and its Exit stops it.
    bkAnimationController* hurt = m_controllers[Clip_HurtR];
    if (param == ModeParam_Enter)
        MutantPlayFromStart(hurt);
    else if (param == ModeParam_Exit)
        MutantPlay(hurt, false);
    else if (MutantFinishesWithin(hurt, dt))
        SetMode(nullptr);
}

spSceneNode* ovActorMutant::GetNode()
{
    return m_animationActor;
}
