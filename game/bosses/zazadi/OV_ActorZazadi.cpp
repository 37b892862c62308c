/*
 * Runs a boss fight as a state machine of member function pointers: one current stage and at most
 * one sub-mode, called to enter, update or exit. SetStage and SetSubMode make the changes, and the
 * stages drive their sub-mode from their own update. Falling health moves the fight on, while the
 * two recharging stages fill it again. After the stage, Update advances the batteries and the
 * little ones, then the pulse, which sends colour and fade samples through histories and paints
 * them on the body by distance and height. Initialise must gather clips, effects and meshes before
 * any of this runs.
 */
#include "game/bosses/zazadi/OV_ActorZazadi.h"

#include "game/bosses/zazadi/OV_ActorLittleZazadi.h"
#include "game/bosses/zazadi/OV_ZazadiBatteries.h"
#include "game/bosses/zazadi/OV_ZazadiParts.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/effects/OV_ZazadiBatteryChargeUp.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectChargeUp.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectWeapon.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_ZazadiChargeUpBehaviours.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "animation/BK_AnimationActor.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_LookAt.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"

#include <algorithm>
#include <cmath>

namespace
{

using Z = ovActorZazadi;

constexpr int c_zazadiModelFlags = 16;
constexpr int c_zazadiBlendAddAlpha = 10;
constexpr uint32_t c_zazadiWeaponContact = 0x8;
// Hits stop at this floor. It lies below c_zazadiStageHealth, so a boss held at the floor still
// meets the test that ends its stage.
constexpr float c_zazadiLeastHealth = 0.01f;
// The share of a weapon's damage that reaches the health: 10 points take off 3.
constexpr float c_zazadiDamageFactor = 0.3f;
constexpr float c_zazadiStageHealth = 1.0f;
constexpr int c_zazadiGlowPriority = 5;
// The fire times of the four shots of "SHOOT1234".
constexpr float c_sequenceShotTimes[Z::c_fireNodes] = {0.5333f, 0.866666f, 1.2f, 1.533333f};

// Indexed by the Clip enum in Initialise, so names and enum values must keep the same order.
const char* const c_zazadiClipNames[Z::Clip_Count] = {"IDLE", "SHOOT", "SHOOT1234", "BIGSHOOT", "BLINK",
                                                      "HIT",  "DIE",   "FADE",      "CONTROLS"};
// The position in this table is also the index of the bolt weapon and of the shot that uses the
// node.
const char* const c_zazadiFireNodeNames[Z::c_fireNodes] = {"FIRE_T4", "FIRE_T5", "FIRE_T6", "FIRE_T7"};

struct ZazadiModeName
{
    Z::Mode m_mode;
    const char* m_name;
};
const ZazadiModeName c_zazadiModeNames[] = {
    {&Z::NullMode, "NullMode"},
    {&Z::StageOne, "StageOne"},
    {&Z::OneToTwoMode, "OneToTwoMode"},
    {&Z::StageTwo, "StageTwo"},
    {&Z::TwoToThreeMode, "TwoToThreeMode"},
    {&Z::StageThree, "StageThree"},
    {&Z::StageDead, "StageDead"},
    {&Z::QuickShootSequence, "QuickShootSequence"},
    {&Z::QuickShootSimultaneous, "QuickShootSimultaneous"},
    {&Z::ShootAreaEffect, "ShootAreaEffect"},
    {&Z::Phase, "Phase"},
    {&Z::SpawnLittleZazadis, "SpawnLittleZazadis"},
};

// Used for the trace output alone. A null mode, or one not in the table, gives "none", so a new
// mode needs its own entry to be readable in the trace.
const char* ZazadiNameOf(Z::Mode mode)
{
    for (const ZazadiModeName& entry : c_zazadiModeNames)
        if (entry.m_mode == mode)
            return entry.m_name;
    return "none";
}

// For callers that cannot go on without the player. Teardown reads s_instance itself when the
// player may already be gone.
ovLoopingSoundPlayer& ZazadiLoopingPlayer()
{
    if (ovLoopingSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    return *ovLoopingSoundPlayer::s_instance;
}

float ZazadiRandomIn(float low, float high)
{
    return low + (high - low) * ovZazadiRandomUnit();
}

float ZazadiSmooth(float x)
{
    // Eases in and out over 0 to 1: 0.25 gives about 0.156, 0.5 gives 0.5 and 1 gives 1. It does
    // not clamp, and past 1 it falls again (1.5 gives 0), so callers must keep the input within
    // the range.
    return 3.0f * x * x - 2.0f * x * x * x;
}

// The vector turned about z by the angle.
mlVector3D ZazadiTurned(const mlVector3D& v, float angle)
{
    // Positive angles turn from x towards y, so (1, 0) by a quarter turn becomes (0, 1); z passes
    // through unchanged.
    const float a = mlAngleNormalise(angle);
    const float s = mlSinFast(a);
    const float c = mlCosFast(a);
    return mlVector3D(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

spColor ZazadiMix(const spColor& a, const spColor& b, float t)
{
    // A t of 0 gives a and a t of 1 gives b, alpha included. Nothing is clamped, so t has to lie
    // between the two.
    return spColor(a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b), a.a + t * (b.a - a.a));
}

// The history index of a place along the body: its distance times the factor, within the history.
int ZazadiEntry(float distance, float factor)
{
    // Written as a negated test so that a NaN distance also lands on entry 0 instead of reaching
    // the cast.
    if (!(distance > 0.0f))
        return 0;
    // The limit is applied while the value is still a float, because casting one too large for an
    // int is undefined. A distance of 0.52 with a factor of 20 gives 10.4, hence entry 10.
    return static_cast<int>(std::min(distance * factor, static_cast<float>(Z::c_historyLength - 1)));
}

} // namespace

ovActorZazadi::ovActorZazadi()
    : m_model(kswString("zazadi"), kswString("animation"), c_zazadiModelFlags, ovManagedNodeType_None)
{
    // The record is handed over by address, so it must be complete before
    // PostBaseClassConstructor. Weapons and children are not made here but in Initialise.
    m_record.m_prototypeName = "AnimProto_Zazadi";
    m_record.m_sourceSetName = "AnimSourceSet_Zazadi";
    m_record.m_collisionBoxName = "CollGeo_Body";
    m_record.m_collisionTypeName = ovCollisionEntity::c_strBoss.c_str();
    m_record.m_modelDescription = &m_model;
    m_health = GetMaxHealth();
    PostBaseClassConstructor(&m_record, false, true);
    ovSceneNodeUtil::SetPixelBlendTree(*m_animationActor, c_zazadiBlendAddAlpha);
    ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*m_animationActor);
}

ovActorZazadi::~ovActorZazadi()
{
    // Gone with the game: the glow is not stopped when the sound has gone first.
    if (m_initialised)
        Teardown(false);
    // After a teardown the pointers are already null and this does nothing; it matters when the
    // actor was not initialised at this point.
    DeleteChildren();
    PreBaseClassDestructor();
}

// Sets up the whole fight. The order matters: clips and fire nodes first, then the effect and mesh
// tables, then the distances measured over those tables, and last the weapons and children that
// hang on the nodes. Children are allocated without a look at old ones, so a repeated set-up needs
// Uninitialise in between.
void ovActorZazadi::Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature)
{
    ovActorBoss::Initialise(position, orientation, creature);
    // Cleared so that SetStage below goes straight to entering StageOne; a leftover stage or
    // sub-mode would first get an exit call.
    m_stage = nullptr;
    m_subMode = nullptr;
    m_scale = 1.5f;
    m_yaw = 0.0f;
    m_glowVoice = 0;
    m_fightOver = false;

    for (int i = 0; i < Clip_Count; ++i)
    {
        m_clips[i] = ovZazadiClip(m_animationActor, c_zazadiClipNames[i]);
        ovZazadiSetType(m_clips[i], bkAnimationPlaybackType::loop);
    }
    // Exceptions to the looping type set above. The shooting clips hold their last pose so that
    // they do not start over while TweenOut is still blending them away.
    for (Clip clip : {Clip_Shoot, Clip_Shoot1234, Clip_BigShoot, Clip_Die})
        ovZazadiSetType(m_clips[clip], bkAnimationPlaybackType::onceAndHold);
    ovZazadiSetType(m_clips[Clip_Blink], bkAnimationPlaybackType::once);
    for (int i = 0; i < c_fireNodes; ++i)
        m_fireNodes[i] = m_animationActor->FindNode(c_zazadiFireNodeNames[i]);

    // The box is the base's; it is registered and handed the handler there.
    if (m_collisionNode == nullptr)
        KSW_FATAL("ovActorBoss::Initialise Failed to find collision node for actor %s, collisionbox %s\n",
                  m_animationActor->GetName(), m_record.m_collisionBoxName);

    m_effectCount = 0;
    m_meshCount = 0;
    // Walks the whole tree below the actor to collect what the pulse will paint. Effects or meshes
    // beyond the table sizes are left out and keep the look they have, since ApplyPulse works from
    // these tables.
    for (spSceneNode* node = m_animationActor; node != nullptr;
         node = spSceneUtil::GetNextInTreeTraversal(m_animationActor, node))
    {
        if (node->GetTypeInformation() == spxEffectGroup::GetStaticTypeInformation())
        {
            auto* group = static_cast<spxEffectGroup*>(node);
            for (int e = 0; e < group->GetEffectCount() && m_effectCount < c_maxEffects; ++e)
            {
                spxEffectBase* effect = group->GetEffect(e);
                if (effect == nullptr)
                    continue;
                m_effects[m_effectCount] = effect;
                // ApplyPulse overwrites the radius on each call, so it needs the authored size to
                // scale from; scaling the current radius would compound.
                m_effectBaseSizes[m_effectCount] = effect->GetRadius();
                // Sorts effects into two pulses by their authored colour: more red than blue makes
                // an effect inner, while equal or more blue leaves it outer.
                m_innerFlags[m_effectCount] = effect->GetColor().r > effect->GetColor().b;
                ++m_effectCount;
            }
        }
        else if (spMeshSurface* mesh = spMeshSurfaceUtil::DynamicCastToMeshSurface(node))
        {
            if (m_meshCount < c_maxMeshes)
                m_meshes[m_meshCount++] = mesh;
        }
    }
    m_chest = m_animationActor->FindNode("Chest");

    // A distance or height of 0 maps to history entry 0, so anything the later walk does not reach
    // shows the newest sample.
    for (int i = 0; i < c_maxEffects; ++i)
    {
        m_effectDistances[i] = 0.0f;
        m_effectHeights[i] = 0.0f;
    }
    for (int i = 0; i < c_maxMeshes; ++i)
        m_meshHeights[i] = 0.0f;
    for (int i = 0; i < c_historyLength; ++i)
    {
        m_outerColourHistory[i] = spColor(0.0f, 0.0f, 0.0f, 1.0f);
        m_innerColourHistory[i] = spColor(0.0f, 0.0f, 0.0f, 1.0f);
        m_outerAmountHistory[i] = 0.0f;
        m_innerAmountHistory[i] = 0.0f;
        // Starts fully visible. CalculatePulse moves the fade along but creates no new values for
        // it; those come from Phase, through entry 0.
        m_fadeHistory[i] = 1.0f;
    }
    m_sampleAccumulator = 0.0f;
    m_outerPhase = 0.0f;
    m_innerPhase = 0.0f;
    m_oldRingPoint = 0;
    m_newRingPoint = 0;
    // Distances are measured from the chest, which makes the pulse spread outwards from there.
    // Without a chest they stay 0 and the body pulses as one.
    if (m_chest != nullptr)
        RecursiveBuildSpriteStreamData(m_chest, nullptr, m_chest, 0.0f);

    // Weapons and children do not exist yet. That is fine for entering StageOne, which touches
    // just the idle clip and the counters.
    SetStage(&ovActorZazadi::StageOne);

    if (ovWeaponManagerBase* bolts = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_ZazadiBolt))
        for (int i = 0; i < c_fireNodes; ++i)
        {
            // Without its fire node a bolt weapon is not taken: its shots pass.
            if (m_fireNodes[i] == nullptr)
                continue;
            m_boltWeapons[i] = bolts->GetWeapon(creature, 0, m_fireNodes[i]);
            if (m_boltWeapons[i] == nullptr)
                KSW_FATAL("Failed to get a weapon for a listed ATTACK for %s weapon type\n",
                          ovWeaponSystem::GetWeaponStringFromType(ovWeaponSystem::WeaponType_ZazadiBolt).c_str());
        }
    if (ovWeaponManagerBase* area = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_ZazadiAreaEffect))
    {
        m_areaEffectWeapon = area->GetWeapon(creature, 0, nullptr);
        if (m_areaEffectWeapon == nullptr)
            KSW_FATAL("Failed to get a weapon for a listed ATTACK for %s weapon type\n",
                      ovWeaponSystem::GetWeaponStringFromType(ovWeaponSystem::WeaponType_ZazadiAreaEffect).c_str());
    }

    // The constructor of a little one reads this actor's node, its parent and its place, so the
    // body must be set up by now.
    for (ovActorLittleZazadi*& little : m_littleZazadis)
        little = new ovActorLittleZazadi(this);
    for (int i = 0; i < c_batteries; ++i)
        m_batteries[i] = new ovActorZazadiBattery(this, i);
    m_mainBattery = new ovActorZazadiMainBattery(this);

    if (ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance())
        trees->AttachNode(*m_animationActor, ovManagedNodeType_Effects);
}

// Hands the bolt and area weapons back to their pools. The pointers are cleared even when a pool
// is gone, so nothing here refers to a weapon afterwards.
void ovActorZazadi::ReleaseWeapons()
{
    if (ovWeaponManagerBase* bolts = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_ZazadiBolt))
        for (ovWeaponBase*& weapon : m_boltWeapons)
            if (weapon != nullptr)
                bolts->ReleaseWeapon(weapon);
    for (ovWeaponBase*& weapon : m_boltWeapons)
        weapon = nullptr;
    if (ovWeaponManagerBase* area = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_ZazadiAreaEffect))
        if (m_areaEffectWeapon != nullptr)
            area->ReleaseWeapon(m_areaEffectWeapon);
    m_areaEffectWeapon = nullptr;
}

// Goes in the reverse of the order in which Initialise made the three groups. Nulling the pointers
// lets the call be repeated and makes the null tests in Update hold.
void ovActorZazadi::DeleteChildren()
{
    delete m_mainBattery;
    m_mainBattery = nullptr;
    for (ovActorZazadiBattery*& battery : m_batteries)
    {
        delete battery;
        battery = nullptr;
    }
    for (ovActorLittleZazadi*& little : m_littleZazadis)
    {
        delete little;
        little = nullptr;
    }
}

void ovActorZazadi::Uninitialise()
{
    if (m_initialised)
        Teardown(true);
}

void ovActorZazadi::Teardown(bool needSound)
{
    // Each child gives its weapon back as it goes, so that a later set-up finds full pools.
    DeleteChildren();
    ReleaseWeapons();
    // With needSound set, a missing player is fatal; without it, a null player simply means there
    // is no voice to stop.
    ovLoopingSoundPlayer* glow = needSound ? &ZazadiLoopingPlayer() : ovLoopingSoundPlayer::s_instance;
    if (glow != nullptr && m_glowVoice != 0)
        glow->StopVoice(m_glowVoice);
    // Dropped without an exit call: the children and weapons are already gone, and the clips are
    // not put back to rest.
    m_subMode = nullptr;
    m_stage = nullptr;
    ovActorBoss::Uninitialise();
    m_glowVoice = 0;
}

mlVector3D ovActorZazadi::GetPosition()
{
    return ovZazadiTranslationOf(m_animationActor);
}

mlQuaternion ovActorZazadi::GetOrientation()
{
    return ovZazadiRotationOf(m_animationActor);
}

spSceneNode* ovActorZazadi::GetNode()
{
    return m_animationActor;
}

int ovActorZazadi::GetTargetPositionCount()
{
    // In StageOne the body is the one target. From then on the batteries follow it in the list,
    // whether or not they can be aimed at just now.
    return m_stage == &ovActorZazadi::StageOne ? 1 : 1 + c_batteries;
}

bool ovActorZazadi::GetTargetPosition(int index, mlVector3D& out)
{
    if (index < 0 || index >= GetTargetPositionCount())
        return false;
    if (index == 0)
    {
        // Without a chest the body's own place.
        out = m_chest != nullptr ? ovZazadiWorldPosition(m_chest) : GetPosition();
        return true;
    }
    // Index 0 is the body, so index 1 is battery 0. The battery may still refuse, in which case
    // the caller gets false for an index inside the count.
    ovActorZazadiBattery* battery = m_batteries[index - 1];
    return battery != nullptr && battery->GetTargetPosition(0, out);
}

void ovActorZazadi::PrepareInterface(ovCutSceneInterface* cutSceneInterface)
{
    if (cutSceneInterface == nullptr)
        return;
    cutSceneInterface->Add(ovMakeFunctionInterface("DoCutscene", this, &ovActorZazadi::StartCutScene), true);
    cutSceneInterface->Add(ovMakeFunctionInterface("EndCutscene", this, &ovActorZazadi::StopCutScene), true);
}

void ovActorZazadi::StartCutScene()
{
    // The old stage gets its exit call, and the empty NullMode then leaves the boss where it is.
    // Update still runs the batteries, the little ones and the pulse during the scene.
    SetStage(&ovActorZazadi::NullMode);
}

void ovActorZazadi::StopCutScene()
{
    // The scene may have left any clip running, so the whole set is stopped before a stage starts
    // the ones it needs.
    for (bkAnimationController* clip : m_clips)
        ovZazadiPlay(clip, false);
    if (!m_fightOver)
    {
        // The fight resumes at StageOne whichever stage the scene broke into.
        SetStage(&ovActorZazadi::StageOne);
        return;
    }
    // The fight stays over: back to its last stage without raising the event again.
    SetSubMode(nullptr);
    if (m_stage != nullptr)
        (this->*m_stage)(ModeParam_Exit, 0.0f);
    m_stage = &ovActorZazadi::StageDead;
    kswTraceOutput("ovActorZazadi -- stage %s\n", ZazadiNameOf(m_stage));
}

void ovActorZazadi::HandleObjectCollision(plxCollisionNode*, plxCollisionNode::ObjectCollisionData* data)
{
    // The flag must be tested before the user data is read: it is the ground for treating that
    // pointer as weapon damage in the cast below.
    if (data == nullptr || (static_cast<uint32_t>(data->m_otherType) & c_zazadiWeaponContact) == 0)
        return;
    auto* damage = static_cast<ovWeaponDamageBase*>(data->m_otherUserData);
    ovWeaponBase* weapon = damage != nullptr ? damage->GetOwnerWeapon() : nullptr;
    // Contacts from other weapon types cost no health and do not trigger the early teleport.
    if (weapon == nullptr || weapon->GetWeaponType() != ovWeaponSystem::WeaponType_QuinZidoder)
        return;
    const float points = damage->GetDamage(ovWeaponDamageQuery{GetPosition(), m_creature});
    // Example: health 2 and 10 points of damage give 2 - 3 = -1, which is raised to 0.01. The
    // stage's next update then sees a value under the limit and moves on.
    m_health = std::max(m_health - c_zazadiDamageFactor * points, c_zazadiLeastHealth);
    // A hit while it shoots starts the next teleport at once.
    if (m_stage == &ovActorZazadi::StageThree && m_stageCounter >= 3)
    {
        m_stageCounter = 0;
        m_stageTimer = 50000.0f;
    }
}

// Leaves in the order sub-mode, then stage, so a sub-mode can undo its clip blend before the stage
// stops the idle clip. The new stage is stored, with no sub-mode, before its enter call, so that
// call may already rely on both fields.
void ovActorZazadi::SetStage(Mode stage)
{
    if (m_subMode != nullptr)
        (this->*m_subMode)(ModeParam_Exit, 0.0f);
    if (m_stage != nullptr)
        (this->*m_stage)(ModeParam_Exit, 0.0f);
    m_stage = stage;
    m_subMode = nullptr;
    kswTraceOutput("ovActorZazadi -- stage %s\n", ZazadiNameOf(stage));
    if (m_stage != nullptr)
        (this->*m_stage)(ModeParam_Enter, 0.0f);
}

// Passing null ends the current sub-mode and hands control back to the stage. Sub-modes call this
// on themselves when done, and should do nothing after it, as their exit has already run.
void ovActorZazadi::SetSubMode(Mode mode)
{
    if (m_subMode != nullptr)
        (this->*m_subMode)(ModeParam_Exit, 0.0f);
    m_subMode = mode;
    if (mode != nullptr)
    {
        kswTraceOutput("ovActorZazadi -- sub-mode %s\n", ZazadiNameOf(mode));
        (this->*m_subMode)(ModeParam_Enter, 0.0f);
    }
}

void ovActorZazadi::Update(float dt)
{
    // A voice of 0 means none is playing, so the start is tried again on each update until the
    // player returns a voice.
    if (m_glowVoice == 0)
        m_glowVoice = ZazadiLoopingPlayer().PlayVoice(ovSoundList::Vuzado_Glow, GetPosition(), false,
                                                      c_zazadiGlowPriority);
    if (m_stage != nullptr)
        (this->*m_stage)(ModeParam_Update, dt);
    for (ovActorZazadiBattery* battery : m_batteries)
        if (battery != nullptr)
            battery->Update(dt);
    for (ovActorLittleZazadi* little : m_littleZazadis)
        if (little != nullptr)
            little->Update(dt);
    if (m_mainBattery != nullptr)
        m_mainBattery->Update(dt);
    // Comes after the stage because both m_scale and the newest fade entry may have been changed
    // there; the body then shows them in the same frame.
    CalculatePulse(dt);
    ApplyPulse();
}

void ovActorZazadi::FacePlayer()
{
    static const float amt = 0.2f;
    ovCreatureBase* player = ovZazadiPlayer();
    if (player == nullptr)
        return;
    const mlVector3D d = player->GetPosition() - GetPosition();
    // Blends with a fixed weight of 0.2 per call, so the body trails the player instead of
    // snapping round. The height difference is not used, which keeps the body upright.
    m_yaw = mlAngleInterpolate(amt, m_yaw, std::atan2(d.y, d.x));
    m_animationActor->SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), m_yaw));
}

// Cross-fades from idle to the given clip. Idle's falling weight also slows the circling in
// StageOne, which multiplies its step by that weight.
void ovActorZazadi::TweenIn(Clip clip, float seconds)
{
    if (m_clips[Clip_Idle] != nullptr)
        m_clips[Clip_Idle]->StartTween(bkAnimationTweenType::eased, 0.0f, seconds);
    if (bkAnimationController* c = m_clips[clip])
    {
        // Weight and time are reset because the clip may still hold its last pose from an earlier
        // use; without this the blend would start from that pose.
        c->SetWeight(0.0f);
        c->StartTween(bkAnimationTweenType::eased, 1.0f, seconds);
        c->SetPlayReverse(false);
        c->SetTime(0.0f);
        c->SetPlaying(true);
    }
}

// The reverse blend of TweenIn. The clip is not stopped, it just loses its weight while idle
// regains its own.
void ovActorZazadi::TweenOut(Clip clip, float seconds)
{
    if (m_clips[clip] != nullptr)
        m_clips[clip]->StartTween(bkAnimationTweenType::eased, 0.0f, seconds);
    if (m_clips[Clip_Idle] != nullptr)
        m_clips[Clip_Idle]->StartTween(bkAnimationTweenType::eased, 1.0f, seconds);
}

void ovActorZazadi::FireBolt(int k, const mlVector3D& aim)
{
    ovWeaponBase* weapon = m_boltWeapons[k];
    if (weapon == nullptr)
        return;
    ovWeaponFireRequestBase* request = weapon->GetFireRequest();
    // The weapon was taken from the pool for this node, so the node is turned towards the aim
    // before the shot.
    if (m_fireNodes[k] != nullptr)
        LookAtPoint(m_fireNodes[k], aim, mlVector3D(0.0f, 0.0f, 1.0f));
    weapon->FireWeaponPrimary(request);
}

// Stages.

void ovActorZazadi::NullMode(int, float) {}

// The boss circles the origin at its present height and fires between laps of a timer. The circle
// tightens as health drops, which brings the boss closer to the middle the more it is hurt.
void ovActorZazadi::StageOne(int param, float dt)
{
    static const float maxRadius = 10.0f;
    static const float SHOOT_TIME = 2.0f;
    if (param == ModeParam_Enter)
    {
        m_circlePhase = 0.0f;
        m_circleRadius = 10.0f;
        m_circlePeriod = 50.0f;
        // Starting below zero gives a longer first pause: 5 + 2 = 7 seconds before the first shot,
        // then 2 seconds between shots.
        m_stageTimer = -5.0f;
        m_stageCounter = 0;
        ovZazadiPlay(m_clips[Clip_Idle], true);
        return;
    }
    if (param == ModeParam_Exit)
    {
        ovZazadiPlay(m_clips[Clip_Idle], false);
        return;
    }
    if (m_health <= c_zazadiStageHealth)
        SetStage(&ovActorZazadi::OneToTwoMode);
    const float weight = m_clips[Clip_Idle] != nullptr ? m_clips[Clip_Idle]->GetWeight() : 1.0f;
    // Weighted by idle, the boss slows as a shooting clip blends in, stands still once idle has no
    // weight and picks up again as idle returns.
    m_circlePhase += dt * weight;
    while (m_circlePeriod > 0.0f && m_circlePhase > m_circlePeriod)
        m_circlePhase -= m_circlePeriod;
    // A full lap takes m_circlePeriod: with 50, a phase of 12.5 is a quarter turn, which puts the
    // boss at (radius, 0).
    const float a = mlAngleNormalise(c_mlTwoPi * m_circlePhase / m_circlePeriod);
    m_animationActor->SetPosition(
        mlVector3D(m_circleRadius * mlSinFast(a), m_circleRadius * mlCosFast(a), GetPosition().z));
    FacePlayer();
    // Full health gives a radius of 10, half health gives 5. The new radius is used from the next
    // update on.
    m_circleRadius = maxRadius * m_health / GetMaxHealth();
    if (m_subMode != nullptr)
    {
        (this->*m_subMode)(ModeParam_Update, dt);
        return;
    }
    // Not reached while a sub-mode runs, so the pause counts from the end of the last attack.
    m_stageTimer += dt;
    if (m_stageTimer > SHOOT_TIME)
    {
        // The attacks go round in threes: two sequences for counts 0 and 1, then one simultaneous
        // volley, which sets the count back to 0.
        if (m_stageCounter == 0 || m_stageCounter == 1)
        {
            SetSubMode(&ovActorZazadi::QuickShootSequence);
            ++m_stageCounter;
        }
        else
        {
            SetSubMode(&ovActorZazadi::QuickShootSimultaneous);
            m_stageCounter = 0;
        }
        m_stageTimer = 0.0f;
    }
}

// The boss lies down, the batteries are revealed and recharge it, and it rises into the next stage
// larger than before. Here m_stageCounter is the next battery to be ordered, and m_subModeTimer
// holds the time at which the recharge began, with 0 meaning not yet.
void ovActorZazadi::OneToTwoMode(int param, float dt)
{
    static const float c_rechargeEnd = 13.0f;
    bkAnimationController* die = m_clips[Clip_Die];
    if (param == ModeParam_Enter)
    {
        m_stageTimer = 0.0f;
        m_subModeTimer = 0.0f;
        m_stageCounter = 0;
        if (die != nullptr)
        {
            die->SetTime(0.0f);
            die->SetPlayReverse(false);
            die->SetPlaying(true);
            die->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        }
        ovZazadiPlay(m_clips[Clip_Idle], false);
        return;
    }
    if (param == ModeParam_Exit)
    {
        if (die != nullptr)
        {
            die->SetPlayReverse(false);
            die->SetPlaying(false);
        }
        ovZazadiPlay(m_clips[Clip_Idle], false);
        // Repeats the full recharge for the case where the stage is left early, as a cut scene
        // does.
        m_health = GetMaxHealth();
        return;
    }
    m_stageTimer += dt;
    const float t = m_stageTimer;
    for (int i = 0; i < c_batteries; ++i)
    {
        ovActorZazadiBattery* battery = m_batteries[i];
        // Staggers the batteries by 0.3 seconds: battery 3 follows after 0.9. Testing for
        // HiddenMode makes sure a battery already revealed is not sent back to the start.
        if (battery != nullptr && t > 0.3f * i && battery->GetMode() == &ovActorZazadiBattery::HiddenMode)
        {
            battery->SetMode(&ovActorZazadiBattery::RevealMode);
            ovZazadiEnableCollision(battery->GetCollisionNode(), true);
        }
    }
    // One battery is handled per update and strictly in order, so a battery that is not yet closed
    // holds up those behind it.
    const int c = m_stageCounter;
    if (c >= 0 && c < c_batteries)
    {
        ovActorZazadiBattery* battery = m_batteries[c];
        const bool closed = battery != nullptr && battery->GetMode() == &ovActorZazadiBattery::ClosedMode;
        // A battery destroyed before its order is passed over, so that the recharge still comes.
        const bool passed = battery == nullptr || battery->GetMode() == &ovActorZazadiBattery::DeadMode;
        if (closed)
        {
            // The last battery's order also starts the shared sequence. If no free one is in the
            // archive, the recharge goes on without it.
            if (c == c_batteries - 1)
                if (auto* sequence = ovScheduledObjectArchive_FindFreeObject<ovZazadiSmallBatterySequence>())
                    sequence->Begin();
            // Each battery gets the time that is left, so that they stop together at 13 seconds:
            // one ordered at 4 seconds recharges for 9.
            battery->m_rechargeTime = c_rechargeEnd - t;
            battery->SetMode(&ovActorZazadiBattery::RechargeZazadiMode);
        }
        if (closed || passed)
        {
            ++m_stageCounter;
            // The third battery passed marks the start of the health gain; the test for 0 keeps
            // that start from being moved later.
            if (m_subModeTimer == 0.0f && m_stageCounter == 3)
                m_subModeTimer = t;
        }
    }
    else if (c >= c_batteries && t > 3.75f && die != nullptr)
    {
        // Once the batteries have had their orders, the dying clip runs backwards to raise the
        // boss. It is switched to play once, where it held its last pose on the way down.
        die->SetPlayReverse(true);
        die->SetPlaying(true);
        die->SetPlaybackType(bkAnimationPlaybackType::once);
    }
    if (m_stageCounter >= c_batteries && t > 3.75f && ovZazadiFinishesWithin(die, dt))
        ovZazadiPlay(m_clips[Clip_Idle], true);
    const float s = m_subModeTimer;
    if (m_stageCounter > 0 && s != 0.0f)
    {
        // The share of the recharge done. Started at 5 seconds, it is (9 - 5) / (13 - 5) = 0.5 at
        // 9 seconds, with health about half full and a scale of 1.85.
        const float f = (t - s) / (c_rechargeEnd - s);
        if (f < 1.0f)
        {
            m_health = std::max(c_zazadiLeastHealth + f * (GetMaxHealth() - c_zazadiLeastHealth), c_zazadiLeastHealth);
            m_scale = 1.5f + 0.7f * f;
        }
        else
        {
            m_health = GetMaxHealth();
            m_scale = 2.2f;
            SetStage(&ovActorZazadi::StageTwo);
        }
    }
}

// Stands in place and faces the player, firing an area shot 3 seconds after the last one ended.
// The batteries run their own pattern beside it, whether or not a sub-mode is active.
void ovActorZazadi::StageTwo(int param, float dt)
{
    static const float SHOOT_TIME = 3.0f;
    if (param == ModeParam_Enter)
    {
        m_stageTimer = 0.0f;
        m_stageCounter = 0;
        ovZazadiPlay(m_clips[Clip_Idle], true);
        // The pattern starts afresh here, with its first volley 8 seconds in. StageThree does not
        // reset it and carries on from wherever this stage left off.
        m_batteryPattern = 0;
        m_batteryPatternTimer = 0.0f;
        return;
    }
    if (param == ModeParam_Exit)
    {
        ovZazadiPlay(m_clips[Clip_Idle], false);
        return;
    }
    if (m_health <= c_zazadiStageHealth)
        SetStage(&ovActorZazadi::TwoToThreeMode);
    if (m_subMode != nullptr)
        (this->*m_subMode)(ModeParam_Update, dt);
    else
    {
        m_stageTimer += dt;
        if (m_stageTimer > SHOOT_TIME)
        {
            SetSubMode(&ovActorZazadi::ShootAreaEffect);
            m_stageTimer = 0.0f;
        }
    }
    FacePlayer();
    HandleBatteries(dt);
}

void ovActorZazadi::TwoToThreeMode(int param, float dt)
{
    if (param == ModeParam_Enter)
    {
        if (m_mainBattery != nullptr && m_mainBattery->GetMode() == &ovActorZazadiMainBattery::HiddenMode)
            m_mainBattery->SetMode(&ovActorZazadiMainBattery::RevealMode);
        m_stageTimer = 0.0f;
        m_stageCounter = 0;
        ovZazadiPlay(m_clips[Clip_Idle], true);
        // Five emitters in a ring of radius 1.5 at height 8, 72 degrees apart.
        for (int i = 0; i < 5; ++i)
        {
            const mlVector3D at =
                mlVector3D(0.0f, 0.0f, 8.0f) + ZazadiTurned(mlVector3D(1.5f, 0.0f, 0.0f), c_mlTwoPi * i / 5.0f);
            ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiBatteryMistFall>(
                ovGraphicsEventsManager::EventType_ZazadiBatteryMistFall, at, 1.5f);
        }
        return;
    }
    if (param == ModeParam_Exit)
    {
        ovZazadiPlay(m_clips[Clip_Idle], false);
        // The last update can overshoot 7 seconds and with it the maximum, so the exact value is
        // set on leaving.
        m_health = GetMaxHealth();
        return;
    }
    m_stageTimer += dt;
    const float t = m_stageTimer;
    // Nothing changes for the first 2 seconds. The counter then makes sure that the battery
    // sequence is begun once, although this block runs on each update.
    if (t > 2.0f)
    {
        if (m_stageCounter == 0)
        {
            if (auto* sequence = ovScheduledObjectArchive_FindFreeObject<ovZazadiBigBatterySequence>())
                sequence->Begin();
            m_stageCounter = 1;
        }
        // Measured from the start of the stage, not from the 2 second mark: at 3.5 seconds health
        // is half full and the scale is 2.2 + 0.4 = 2.6.
        m_health = (t / 7.0f) * GetMaxHealth();
        m_scale = 2.2f + (t / 7.0f) * 0.8f;
    }
    if (t > 7.0f)
        SetStage(&ovActorZazadi::StageThree);
}

// Repeats a round of one teleport, one throw of little ones and four area shots. The counter names
// the next step and the timer holds the pause before it.
void ovActorZazadi::StageThree(int param, float dt)
{
    static const float PHASE_DELAY = 2.0f;
    static const float SPAWN_DELAY = 1.0f;
    static const float SHOOT_DELAY = 1.0f;
    if (param == ModeParam_Enter)
    {
        // Already past PHASE_DELAY, so the stage opens with a teleport on its first update.
        m_stageTimer = 14.0f;
        m_stageCounter = 0;
        ovZazadiPlay(m_clips[Clip_Idle], true);
        return;
    }
    if (param == ModeParam_Exit)
    {
        ovZazadiPlay(m_clips[Clip_Idle], false);
        return;
    }
    if (m_health <= c_zazadiStageHealth)
        SetStage(&ovActorZazadi::StageDead);
    if (m_subMode != nullptr)
        (this->*m_subMode)(ModeParam_Update, dt);
    else
    {
        m_stageTimer += dt;
        Mode next = nullptr;
        // Counts 0 and 1 pick the teleport and the throw, 2 to 5 the four shots. At 6 no sub-mode
        // starts; the count just wraps, and the timer keeps running towards the next teleport.
        if (m_stageCounter == 0 && m_stageTimer > PHASE_DELAY)
            next = &ovActorZazadi::Phase;
        else if (m_stageCounter == 1 && m_stageTimer > SPAWN_DELAY)
            next = &ovActorZazadi::SpawnLittleZazadis;
        else if (m_stageCounter >= 2 && m_stageCounter <= 5 && m_stageTimer > SHOOT_DELAY)
            next = &ovActorZazadi::ShootAreaEffect;
        else if (m_stageCounter >= 6)
            m_stageCounter = 0;
        if (next != nullptr)
        {
            SetSubMode(next);
            // The timer stands still while a sub-mode runs, so the next delay is measured from
            // that sub-mode's end.
            m_stageTimer = 0.0f;
            ++m_stageCounter;
        }
    }
    FacePlayer();
    HandleBatteries(dt);
}

void ovActorZazadi::StageDead(int param, float)
{
    if (param != ModeParam_Enter)
        return;
    m_stageTimer = 0.0f;
    m_stageCounter = 0;
    // Set before the event goes out, so that a cut scene ended in answer to it already finds the
    // fight over and does not restart it.
    m_fightOver = true;
    kswTraceOutput("ovActorZazadi -- ZazadiDeathEvent\n");
    ovEvent::TriggerEvent("ZazadiDeathEvent", nullptr);
}

// Sub-modes.

void ovActorZazadi::QuickShootSequence(int param, float dt)
{
    // Also the lead for leaving: the sub-mode ends this long before the clip does, so that the
    // blend back to idle covers the clip's last 0.75 seconds.
    static const float tweenTime = 0.75f;
    bkAnimationController* clip = m_clips[Clip_Shoot1234];
    if (param == ModeParam_Enter)
    {
        m_subModeTimer = 0.0f;
        m_subModeStep = 0;
        TweenIn(Clip_Shoot1234, tweenTime);
        return;
    }
    if (param == ModeParam_Exit)
    {
        TweenOut(Clip_Shoot1234, tweenTime);
        return;
    }
    // Shots follow the clip's own time, which keeps them on the animation. At most one goes out
    // per update, so after a long frame the overdue shots follow on the next ones.
    if (m_subModeStep < c_fireNodes && ovZazadiTimeOf(clip) > c_sequenceShotTimes[m_subModeStep])
    {
        if (ovCreatureBase* player = ovZazadiPlayer())
            FireBolt(m_subModeStep, ovZazadiLeadAim(*player, GetPosition(), c_boltLeadSpeed));
        // Counts up even without a player; otherwise the sub-mode would wait for a target and not
        // end.
        ++m_subModeStep;
    }
    else if (m_subModeStep >= c_fireNodes && ovZazadiFinishesWithin(clip, dt + tweenTime))
        SetSubMode(nullptr);
}

// Fires the four bolts in one update, spread over places the player may be by the time they
// arrive.
void ovActorZazadi::QuickShootSimultaneous(int param, float dt)
{
    static const float tweenTime = 0.75f;
    static const float shoot_time = 0.5f;
    static const float scalarMin = 0.3f;
    static const float scalarMax = 0.7f;
    static const float randScalar = 1.0f;
    bkAnimationController* clip = m_clips[Clip_Shoot];
    if (param == ModeParam_Enter)
    {
        m_subModeTimer = 0.0f;
        m_subModeStep = 0;
        TweenIn(Clip_Shoot, tweenTime);
        return;
    }
    if (param == ModeParam_Exit)
    {
        TweenOut(Clip_Shoot, tweenTime);
        return;
    }
    if (m_subModeStep == 0 && ovZazadiTimeOf(clip) > shoot_time)
    {
        if (ovCreatureBase* player = ovZazadiPlayer())
        {
            const mlVector3D at = player->GetPosition();
            const float distance = (at - GetPosition()).Magnitude();
            const mlVector3D velocity = ovZazadiPlayerVelocity(*player);
            for (int i = 0; i < c_fireNodes; ++i)
            {
                const float s = ZazadiRandomIn(scalarMin, scalarMax);
                // The bolt's flight time counted in steps of s seconds. A flight of 2 seconds with
                // s at 0.5 gives n = 4 and so k from 0 to 3; bolt 1 with k = 2 then leads by 0.5 *
                // 3 = 1.5 seconds of the player's movement.
                const uint32_t n = static_cast<uint32_t>(distance / c_boltLeadSpeed / s);
                // Close up n can be 0, which leaves no range to draw from, so k falls back to 0.
                const uint32_t k = n > 0 ? ovZazadiRandomBelow(n) : 0;
                const mlVector3D lead = velocity * (s * static_cast<float>(i + static_cast<int>(k)));
                // Scatter grows with the bolt's index: bolt 0 has none, bolt 3 up to 3 units
                // either way on each axis.
                const float y = i * randScalar * ZazadiRandomIn(-1.0f, 1.0f);
                const float x = i * randScalar * ZazadiRandomIn(-1.0f, 1.0f);
                FireBolt(i, at + mlVector3D(0.0f, 0.0f, 1.0f) + lead + mlVector3D(x, y, 0.0f));
            }
        }
        m_subModeStep = 1;
    }
    else if (m_subModeStep == 1 && ovZazadiFinishesWithin(clip, dt + tweenTime))
        SetSubMode(nullptr);
}

// The average place of the fire nodes that were found, so a missing node shifts the point without
// spoiling it. With none at all the result is the origin, not the boss's place.
mlVector3D ovActorZazadi::CalculateAreaEffectLaunchPosition() const
{
    mlVector3D sum = mlVector3DZero;
    int count = 0;
    for (spSceneNode* node : m_fireNodes)
        if (node != nullptr)
        {
            sum = sum + ovZazadiWorldPosition(node);
            ++count;
        }
    return count > 0 ? sum * (1.0f / static_cast<float>(count)) : mlVector3DZero;
}

// Steps through charge, shot and wait, timed by the clip: 0 waits for the charge, 1 for the shot
// and 2 for the end of the clip.
void ovActorZazadi::ShootAreaEffect(int param, float dt)
{
    static const float tweenTime = 0.75f;
    static const float charge_time = 0.8f;
    // Builds on charge_time, so the shot stays 1.6 seconds behind the charge, at 2.4, if the
    // charge is moved.
    static const float shoot_time = 1.6f + charge_time;
    bkAnimationController* clip = m_clips[Clip_BigShoot];
    if (param == ModeParam_Enter)
    {
        m_subModeTimer = 0.0f;
        m_subModeStep = 0;
        TweenIn(Clip_BigShoot, tweenTime);
        return;
    }
    if (param == ModeParam_Exit)
    {
        TweenOut(Clip_BigShoot, tweenTime);
        return;
    }
    const float time = ovZazadiTimeOf(clip);
    if (m_subModeStep == 0 && time > charge_time)
    {
        if (auto* charge = ovScheduledObjectArchive_FindFreeObject<ovZazadiAreaEffectChargeUpSequence>())
            charge->Begin(CalculateAreaEffectLaunchPosition(), GetOrientation(), 1.0f);
        // Moves on even when no charge sequence was free, so a missing effect does not hold back
        // the shot.
        m_subModeStep = 1;
    }
    else if (m_subModeStep == 1 && time > shoot_time)
    {
        // The type test backs the cast below, which is needed to fire from a given place and
        // orientation. That place is worked out again, as the fire nodes have moved since the
        // charge began.
        if (m_areaEffectWeapon != nullptr &&
            m_areaEffectWeapon->GetWeaponType() == ovWeaponSystem::WeaponType_ZazadiAreaEffect)
        {
            ovWeaponFireRequestBase* request = m_areaEffectWeapon->GetFireRequest();
            static_cast<ovZazadiAreaEffectWeapon*>(m_areaEffectWeapon)
                ->FireWeaponPrimaryAt(request, CalculateAreaEffectLaunchPosition(), GetOrientation());
        }
        m_subModeStep = 2;
    }
    else if (m_subModeStep == 2 && ovZazadiFinishesWithin(clip, dt + tweenTime))
        SetSubMode(nullptr);
}

// Moves the boss to another point on a ring: it fades out for 1 second, glides unseen for 2 and
// fades in for 1. The steps share m_subModeTimer, which goes back to 0 between them.
void ovActorZazadi::Phase(int param, float dt)
{
    static const float phaseTime = 1.0f;
    static const float pauseTime = 2.0f;
    static const float dist = 20.0f;
    if (param == ModeParam_Enter)
    {
        m_subModeStep = 0;
        m_subModeTimer = 0.0f;
        m_oldRingPoint = m_newRingPoint;
        m_teleportStart = GetPosition();
        // Draws from 1 to 8 until the point differs from the last one. The starting value 0 is
        // outside that range, so the first draw after set-up is accepted at once.
        do
            m_newRingPoint = 1 + static_cast<int>(ovZazadiRandomBelow(8));
        while (m_newRingPoint == m_oldRingPoint);
        for (ovActorLittleZazadi* little : m_littleZazadis)
            if (little != nullptr)
                little->Recall();
        return;
    }
    if (param == ModeParam_Exit)
    {
        // Also covers a teleport cut off halfway by a stage change, which would otherwise leave
        // the boss faded.
        m_fadeHistory[0] = 1.0f;
        return;
    }
    m_subModeTimer += dt;
    const float u = m_subModeTimer;
    float v = 1.0f;
    switch (m_subModeStep)
    {
    case 0:
        if (u < phaseTime)
            v = 1.0f - u / phaseTime;
        else
        {
            m_subModeTimer = 0.0f;
            v = 0.0f;
            m_subModeStep = 1;
        }
        break;
    case 1:
    {
        v = 0.0f;
        // Eight points 45 degrees apart, shifted by half a step, at distance 20 and height 0:
        // point 1 lies at 67.5 degrees, point 8 at 382.5, which is 22.5.
        const mlVector3D target =
            ZazadiTurned(mlVector3D(dist, 0.0f, 0.0f), 0.25f * c_mlPi * m_newRingPoint + 0.125f * c_mlPi);
        // Clamped because the easing curve turns back beyond 1, which would pull the boss short of
        // its target on the last step.
        const float f = ZazadiSmooth(std::min(u / pauseTime, 1.0f));
        m_animationActor->SetPosition(m_teleportStart + (target - m_teleportStart) * f);
        if (u >= pauseTime)
        {
            m_subModeTimer = 0.0f;
            m_subModeStep = 2;
        }
        break;
    }
    case 2:
        v = u / phaseTime;
        if (u >= phaseTime)
        {
            m_subModeTimer = 0.0f;
            v = 1.0f;
            m_subModeStep = 3;
            // The write at the end of the method is skipped by the return, so the full value is
            // stored here before the sub-mode ends.
            m_fadeHistory[0] = ZazadiSmooth(v);
            SetSubMode(nullptr);
            return;
        }
        break;
    default:
        SetSubMode(nullptr);
        return;
    }
    // Just the newest entry is written. CalculatePulse passes it down the history, and since
    // ApplyPulse looks it up by height, the fade climbs the body from the bottom.
    m_fadeHistory[0] = ZazadiSmooth(v);
}

void ovActorZazadi::SpawnLittleZazadis(int param, float dt)
{
    static const float shoot_time = 0.5f;
    static const float rand = 4.0f;
    static const float zrand = 0.15f;
    static const float dirAmt = 5.0f;
    bkAnimationController* clip = m_clips[Clip_Shoot];
    if (param == ModeParam_Enter)
    {
        m_subModeTimer = 0.0f;
        m_subModeStep = 0;
        // Started directly, without the cross-fade of the other attacks, so idle keeps its weight;
        // the exit stops the clip in the same direct way.
        ovZazadiPlayFrom(clip, 0.0f);
        return;
    }
    if (param == ModeParam_Exit)
    {
        ovZazadiPlay(clip, false);
        return;
    }
    if (m_subModeStep == 0 && ovZazadiTimeOf(clip) > shoot_time)
    {
        // Depends on the ring point chosen by the preceding teleport and heads across the ring: at
        // point 2 the boss stands at 112.5 degrees and the throw goes towards 270.
        const mlVector3D direction = ZazadiTurned(mlVector3D(-1.0f, 0.0f, 0.0f), 0.25f * c_mlPi * m_newRingPoint);
        const mlVector3D from = GetPosition() + mlVector3D(0.0f, 0.0f, 1.25f);
        for (ovActorLittleZazadi* little : m_littleZazadis)
        {
            const float z = ZazadiRandomIn(0.0f, zrand);
            const float y = ZazadiRandomIn(-rand, rand);
            const float x = ZazadiRandomIn(-rand, rand);
            // A common push of 5 units a second plus a random part of up to 4 on x and y and a
            // slight rise of up to 0.15, so the group fans out.
            if (little != nullptr)
                little->Release(from, mlVector3D(x, y, z) + direction * dirAmt);
        }
        kswTraceOutput("ovActorZazadi -- the little Zazadis released\n");
        m_subModeStep = 1;
    }
    else if (m_subModeStep == 1 && ovZazadiFinishesWithin(clip, dt))
        SetSubMode(nullptr);
}

// A battery that is not closed, for instance still shooting or destroyed, misses this order; it is
// not kept for later. The index is not checked, so callers must stay within the battery count.
void ovActorZazadi::OrderShot(int battery, float delay, float duration)
{
    ovActorZazadiBattery* b = m_batteries[battery];
    if (b == nullptr || b->GetMode() != &ovActorZazadiBattery::ClosedMode)
        return;
    // The values go in before the mode change, so that ShootMode has them from its first call.
    b->m_shootDelay = delay;
    b->m_shootDuration = duration;
    b->SetMode(&ovActorZazadiBattery::ShootMode);
}

// Cycles through three volleys, 8 seconds apart. The pattern number says which one comes next, and
// each case sets up the following one as it fires.
void ovActorZazadi::HandleBatteries(float dt)
{
    m_batteryPatternTimer += dt;
    switch (m_batteryPattern)
    {
    case 0:
        if (m_batteryPatternTimer > 8.0f)
        {
            m_batteryPatternTimer = 0.0f;
            m_batteryPattern = 1;
            // Even batteries fire at once for 2 seconds and odd ones 3 seconds in, which leaves a
            // gap of 1 second between the two groups.
            for (int i = 0; i < c_batteries; i += 2)
                OrderShot(i, 0.0f, 2.0f);
            for (int i = 1; i < c_batteries; i += 2)
                OrderShot(i, 3.0f, 2.0f);
        }
        break;
    case 1:
        if (m_batteryPatternTimer > 8.0f)
        {
            m_batteryPatternTimer = 0.0f;
            m_batteryPattern = 2;
            // A wave in index order, half a second apart: battery 3 starts after 1.5 seconds.
            for (int i = 0; i < c_batteries; ++i)
                OrderShot(i, 0.5f * i, 1.0f);
        }
        break;
    case 2:
        if (m_batteryPatternTimer > 8.0f)
        {
            m_batteryPatternTimer = 0.0f;
            m_batteryPattern = 3;
            // The same wave backwards: the last battery starts after 0.5 seconds and battery 0
            // comes at the end.
            for (int i = 0; i < c_batteries; ++i)
                OrderShot(i, 0.5f * (c_batteries - i), 1.0f);
        }
        break;
    default:
        // Wraps round without touching the timer, so the extra update spent here does not lengthen
        // the 8 second wait.
        m_batteryPattern = 0;
        break;
    }
}

// The pulse.

void ovActorZazadi::RecursiveBuildSpriteStreamData(spSceneNode* node, spSceneNode* from, spSceneNode* root,
                                                   float distance)
{
    // Treats the scene tree as a web of joints and walks it outwards from the start node, up
    // through parents as well as down through children. Leaving out the node it came from keeps it
    // from turning back, so the distance is the length of the path along the body: 2 units to one
    // joint and 1.5 to the next give 3.5.
    if (node == nullptr)
        return;
    const bool group = node->GetTypeInformation() == spxEffectGroup::GetStaticTypeInformation();
    const mlVector3D here = ovZazadiWorldPosition(node);
    if (group)
    {
        auto* effects = static_cast<spxEffectGroup*>(node);
        for (int e = 0; e < effects->GetEffectCount(); ++e)
            for (int i = 0; i < m_effectCount; ++i)
                if (m_effects[i] == effects->GetEffect(e))
                {
                    // Effects in one group share the group's distance and height, so they change
                    // colour together.
                    m_effectDistances[i] = distance;
                    m_effectHeights[i] = here.z;
                }
    }
    else if (spMeshSurface* mesh = spMeshSurfaceUtil::DynamicCastToMeshSurface(node))
    {
        // Meshes take just the height, because ApplyPulse gives them the fade but no pulse colour.
        for (int i = 0; i < m_meshCount; ++i)
            if (m_meshes[i] == mesh)
                m_meshHeights[i] = here.z;
    }
    spSceneNode* parent = node->GetParent();
    // The climb ends at the animation actor, so the walk does not wander into the rest of the
    // scene. A step away from an effect group adds no length.
    if (parent != nullptr && parent != from && node != m_animationActor)
        RecursiveBuildSpriteStreamData(parent, node, root,
                                       group ? distance : distance + (here - ovZazadiWorldPosition(parent)).Magnitude());
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (child != from)
            RecursiveBuildSpriteStreamData(child, node, root,
                                           group ? distance : distance + (ovZazadiWorldPosition(child) - here).Magnitude());
}

// Adds new samples at the front of the histories at a fixed rate, whatever the frame time, so the
// pulse travels along the body at an even speed. Frames too short for a whole sample leave the
// histories as they are.
void ovActorZazadi::CalculatePulse(float dt)
{
    static const float period = 10.0f;
    static const float innerPeriod = 2.0f;
    static const spColor colorA(0.0f, 0.0f, 1.0f, 1.0f);
    static const spColor colorB(0.0f, 0.2f, 0.2f, 1.0f);
    static const spColor innerColorA(0.18f, 0.0f, 0.0f, 1.0f);
    static const spColor innerColorB(0.553f, 0.0f, 0.0f, 1.0f);
    m_sampleAccumulator += dt;
    m_outerPhase += dt;
    m_innerPhase += dt;
    int n = 0;
    if (m_sampleAccumulator > c_sampleTime)
    {
        // One sample each whole thirtieth; never more than the histories hold.
        const float whole = std::floor(m_sampleAccumulator / c_sampleTime);
        // Keeps the remainder for the next call: 0.075 seconds make floor(2.25) = 2 samples and
        // leave about 0.008.
        m_sampleAccumulator -= whole * c_sampleTime;
        // When nothing remains, one sample is held back, so an accumulator of exactly two sample
        // times yields one sample now and keeps the other.
        if (m_sampleAccumulator <= 0.0f && whole >= 1.0f)
        {
            m_sampleAccumulator += c_sampleTime;
            n = static_cast<int>(std::min(whole - 1.0f, static_cast<float>(c_historyLength)));
        }
        else
            n = static_cast<int>(std::min(whole, static_cast<float>(c_historyLength)));
    }
    if (n == 0)
        return;
    // Runs from the old end down, so that an entry is copied on before it is overwritten. With n
    // at the full length the loop does not run, and the fill below replaces each colour and
    // amount.
    for (int k = c_historyLength - 1 - n; k >= 0; --k)
    {
        m_outerColourHistory[k + n] = m_outerColourHistory[k];
        m_innerColourHistory[k + n] = m_innerColourHistory[k];
        m_outerAmountHistory[k + n] = m_outerAmountHistory[k];
        m_innerAmountHistory[k + n] = m_innerAmountHistory[k];
        // Entry 0 is left standing as the source, so the last fade value from Phase goes on
        // feeding the history.
        m_fadeHistory[k + n] = m_fadeHistory[k];
    }
    for (int j = 0; j < n; ++j)
    {
        m_outerPhase += c_sampleTime;
        m_innerPhase += c_sampleTime;
        if (m_outerPhase > period)
            m_outerPhase = 0.0f;
        if (m_innerPhase > innerPeriod)
            m_innerPhase = 0.0f;
        // The absolute value makes two beats per period: with a period of 10 the amount is 1 at
        // phases 0 and 5 and 0 at 2.5. An amount of 0 shows the first colour of the pair, 1 the
        // second.
        const float p1 = std::fabs(mlCosFast(mlAngleNormalise(c_mlTwoPi * m_outerPhase / period)));
        const float p2 = std::fabs(mlCosFast(mlAngleNormalise(c_mlTwoPi * m_innerPhase / innerPeriod)));
        m_outerColourHistory[j] = ZazadiMix(colorA, colorB, p1);
        m_innerColourHistory[j] = ZazadiMix(innerColorA, innerColorB, p2);
        m_outerAmountHistory[j] = p1;
        m_innerAmountHistory[j] = p2;
    }
}

// Paints the current state on the body. Colour and size follow the distance from the chest, while
// visibility follows the height, so a pulse and a fade can cross the body independently.
void ovActorZazadi::ApplyPulse()
{
    static const float spriteScaleScale = 1.0f;
    static const float innerEffectDistanceFactor = 20.0f;
    static const float outerEffectDistanceFactor = 20.0f;
    static const float transDistanceFactor = 20.0f;
    static const float extraInnerScaleAmount = 0.5f;
    static const float extraOuterScaleAmount = 0.5f;
    static const float transBoneDistanceFactor = 20.0f;
    const float s = m_scale;
    m_animationActor->SetScale(s);
    for (int i = 0; i < m_effectCount; ++i)
    {
        spxEffectBase* effect = m_effects[i];
        const float f = m_fadeHistory[ZazadiEntry(m_effectHeights[i], transDistanceFactor)];
        const bool inner = m_innerFlags[i];
        const int k =
            ZazadiEntry(m_effectDistances[i], inner ? innerEffectDistanceFactor : outerEffectDistanceFactor);
        const spColor& colour = inner ? m_innerColourHistory[k] : m_outerColourHistory[k];
        const float amount = inner ? m_innerAmountHistory[k] : m_outerAmountHistory[k];
        const float extra = inner ? extraInnerScaleAmount : extraOuterScaleAmount;
        // Alpha is scaled along with the colour channels, so a fade of 0 leaves the effect black
        // as well as transparent.
        effect->SetColor(spColor(colour.r * f, colour.g * f, colour.b * f, colour.a * f));
        // At full amount an effect is 1.5 times its recorded size; with a body scale of 2 that
        // makes 3 times. It works from the recorded size, so the result does not build up over
        // frames.
        effect->SetRadius((1.0f + amount * extra) * m_effectBaseSizes[i] * s * spriteScaleScale);
    }
    for (int m = 0; m < m_meshCount; ++m)
    {
        spMeshSurface& mesh = *m_meshes[m];
        // Meshes reach an opacity of 0.4 at most, so the body stays see-through even when it is
        // not faded.
        const float opacity = 0.4f * m_fadeHistory[ZazadiEntry(m_meshHeights[m], transBoneDistanceFactor)];
        for (int e = 0; e < mesh.GetElementCount(); ++e)
        {
            spMeshElement& element = mesh.GetElement(e);
            // An element keeps its look either in surface properties or in a state block, and both
            // ways receive the same opacity and blend mode. An element with neither is passed
            // over.
            if (spSurfaceProperties* properties = element.GetSurfaceProperties())
            {
                properties->SetOpacity(opacity);
                properties->GetRenderStateGroup().SetPixelBlend(c_zazadiBlendAddAlpha);
            }
            else if (void* block = element.GetStateBlock())
            {
                ovRenderStateBlock_SetOpacity(block, opacity >= 0.99607843f ? 1.0f : opacity);
                ovRenderStateBlock_SetPixelBlend(block, static_cast<spPixelBlendMode>(c_zazadiBlendAddAlpha));
            }
        }
    }
}
