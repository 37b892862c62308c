/*
 * Runs the wall batteries, their explosions and the main battery as small state machines whose
 * current state is a pointer to a member function. SetMode calls the old mode with an exit code
 * and the new one with an enter code, and Update calls the current one with the time step, so each
 * mode keeps its set-up, work and clean-up together. Animation clips pace most changes: a mode
 * starts a clip and moves on when it ends. The wall battery's Update also watches its health,
 * which HandleObjectCollision alters, and turns to DeadMode, whose entry starts the explosion.
 * Initialise has to look up clips, nodes and weapon before it sets the first mode, since the mode
 * handlers use them.
 */
#include "game/bosses/zazadi/OV_ZazadiBatteries.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/bosses/zazadi/OV_ZazadiParts.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "animation/BK_AnimationActor.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_LookAt.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"

#include <algorithm>

namespace
{

constexpr int c_batteryModelFlags = 16;
// A contact whose other type has this bit carries weapon damage in its user data;
// HandleObjectCollision relies on that for its cast.
constexpr uint32_t c_batteryWeaponContact = 0x8;
constexpr uint32_t c_batteryShownFlag = 0x2;
constexpr uint32_t c_batteryDrawBoxFlags = 0x3;
// The battery whose fire point the trace follows while it recharges the Zazadi: the one whose bolts the
// charge-up's trace follows.
constexpr int c_tracedBattery = 1;
// Indexed by ovActorZazadiBattery::Clip, so the order here must follow that enum.
const char* const c_batteryClipNames[ovActorZazadiBattery::Clip_Count] = {"reveal", "shieldopen", "busted"};

// The reason a mode function is called, given as its param. Enter and exit come with a time step
// of 0, so only the update branch may count time.
enum : int
{
    ModeEnter = 0,
    ModeExit = 1,
    ModeUpdate = 2
};

// The named node an effect group gets a depth-write clearing behaviour of its own.
void BatteryClearDepthOf(spSceneNode* tree, const char* name)
{
    spSceneNode* group = tree != nullptr ? tree->FindNode(name) : nullptr;
    // The type must match exactly; a missing tree, a missing node or a node of another kind is
    // passed over. The node takes ownership of the new behaviour, so nothing here deletes it.
    if (group != nullptr && group->GetTypeInformation() == spxEffectGroup::GetStaticTypeInformation())
        group->SetRenderBehaviour(new ovDepthWriteClearBehaviour, spSceneNodeBehaviourUsage_Owned);
}

void BatteryStopBoth(bkAnimationController* reveal, bkAnimationController* shield)
{
    ovZazadiPlay(reveal, false);
    ovZazadiPlay(shield, false);
}

// The clip from its start at the speed.
void BatteryPlayAt(bkAnimationController* clip, float speed)
{
    if (clip == nullptr)
        return;
    // The speed stays on the clip after this call. A speed of 0 with the clip playing holds the
    // pose of its first frame, which is how the hidden and closed modes keep the battery still.
    clip->SetPlaybackSpeed(speed);
    ovZazadiPlayFrom(clip, 0.0f);
}

// Only for the trace in SetMode. Pointers to member functions can be compared but not printed, so
// the name is found by search; a null or unlisted mode gives "none".
const char* BatteryModeName(ovActorZazadiBattery::Mode mode)
{
    using B = ovActorZazadiBattery;
    const struct
    {
        B::Mode mode;
        const char* name;
    } names[] = {{&B::HiddenMode, "HiddenMode"}, {&B::RevealMode, "RevealMode"},
                 {&B::ClosedMode, "ClosedMode"}, {&B::ShootMode, "ShootMode"},
                 {&B::RechargeZazadiMode, "RechargeZazadiMode"}, {&B::DeadMode, "DeadMode"}};
    for (const auto& entry : names)
        if (entry.mode == mode)
            return entry.name;
    return "none";
}

} // namespace

// Explosion.

ovActorZazadiBatteryExplosion::ovActorZazadiBatteryExplosion(bkAnimationActor* actor, ovActorZazadiBattery* battery)
    : m_actor(actor), m_battery(battery)
{
}

// The explosion owns its actor. It is taken out of the scene tree before it is deleted, so that no
// parent keeps a pointer to it.
ovActorZazadiBatteryExplosion::~ovActorZazadiBatteryExplosion()
{
    if (m_actor != nullptr)
        m_actor->SetParent(nullptr, 0);
    delete m_actor;
}

void ovActorZazadiBatteryExplosion::Initialise(const mlVector3D&, const mlQuaternion&, ovCreatureBase*)
{
    if (m_actor == nullptr)
        return;
    if (ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance())
        trees->AttachNode(*m_actor, ovManagedNodeType_Effects);
    // Hiding also suspends the actor, so the clip set playing below does not run until Play shows
    // it.
    ovZazadiShow(m_actor, false);
    m_actor->SetPosition(mlVector3DZero);
    m_actor->SetOrientation(mlQuaternionIdentity);
    m_actor->SetScale(1.0f);
    m_clip = ovZazadiClip(m_actor, "battexp");
    if (m_clip != nullptr)
    {
        m_clip->SetWeight(1.0f);
        // The clip must stop at its end, not loop, for Update to see it finished and hide the
        // actor.
        m_clip->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        m_clip->SetPlaying(true);
    }
    BatteryClearDepthOf(m_actor, "EffectGroup_exp");
    BatteryClearDepthOf(m_actor, "EffectGroup_flare");
}

void ovActorZazadiBatteryExplosion::Update(float)
{
    if (m_actor != nullptr && m_clip != nullptr && m_clip->IsFinished())
        ovZazadiShow(m_actor, false);
}

// Can be called again: the clip is put back to its start each time, even if an earlier run has
// ended and Update has hidden the actor.
void ovActorZazadiBatteryExplosion::Play()
{
    ovZazadiShow(m_actor, true);
    if (m_actor != nullptr)
        m_actor->SetAttribute(c_batteryShownFlag, true);
    ovZazadiPlayFrom(m_clip, 0.0f);
}

// Wall battery.

ovActorZazadiBattery::ovActorZazadiBattery(ovActorBoss* zazadi, int index)
    : m_zazadi(zazadi), m_index(index),
      m_model(kswString("wallsegment"), kswString("animation"), c_batteryModelFlags, ovManagedNodeType_None)
{
    // The record and the model description are members, so the pointers handed over here stay
    // valid as long as the battery does.
    m_record.m_prototypeName = "AnimProto_segment";
    m_record.m_sourceSetName = "AnimSourceSet_segment";
    m_record.m_collisionBoxName = "CollGeo_battery";
    m_record.m_collisionTypeName = ovCollisionEntity::c_strBoss.c_str();
    m_record.m_modelDescription = &m_model;
    PostBaseClassConstructor(&m_record, false, true);
    // Must exist before Initialise, which hands it to the collision node.
    m_bossCollisionHandler = new ovActorBossCollisionHandler(this);
    Initialise(mlVector3DZero, mlQuaternionIdentity, zazadi != nullptr ? zazadi->GetCreature() : nullptr);
    // Initialise leaves the collision node enabled, so it is switched off afterwards; a newly
    // built battery takes no hits while it is hidden.
    ovZazadiEnableCollision(m_collisionNode, false);
}

ovActorZazadiBattery::~ovActorZazadiBattery()
{
    // The weapon goes back to its pool only if Initialise ran to its end. This and the explosion's
    // deletion come before PreBaseClassDestructor takes the base apart.
    if (m_initialised)
        Uninitialise();
    delete m_explosion;
    m_explosion = nullptr;
    PreBaseClassDestructor();
}

void ovActorZazadiBattery::Initialise(const mlVector3D&, const mlQuaternion&, ovCreatureBase*)
{
    spSceneNode* owner = m_zazadi != nullptr ? m_zazadi->GetNode() : nullptr;
    // The battery becomes a sibling of the Zazadi's node, not its child, so it does not move with
    // the boss.
    m_animationActor->SetParent(owner != nullptr ? owner->GetParent() : nullptr, spSceneNode::c_last);
    m_animationActor->m_suspended = false;
    m_animationActor->SetAttribute(c_batteryShownFlag, true);
    m_animationActor->SetPosition(mlVector3DZero);
    // All the batteries share the origin and differ only in their turn about z: index 2 gives 0.25
    // * pi * 2, a quarter turn, and eight of them fill the circle.
    m_animationActor->SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 0.25f * c_mlPi * m_index));

    for (int i = 0; i < Clip_Count; ++i)
    {
        m_clips[i] = ovZazadiClip(m_animationActor, c_batteryClipNames[i]);
        ovZazadiSetType(m_clips[i], bkAnimationPlaybackType::onceAndHold);
    }
    if (m_clips[Clip_Reveal] != nullptr)
    {
        // Speed 0 while playing shows the reveal clip's first frame without advancing it.
        m_clips[Clip_Reveal]->SetPlaybackSpeed(0.0f);
        m_clips[Clip_Reveal]->SetPlaying(true);
    }

    // Found before the weapon is requested, because the pool is given this node along with the
    // request.
    m_firePoint = m_animationActor->FindNode("FirePoint_battery");
    // Stays null if there is no pool for the type; ShootMode then goes through its steps without
    // firing.
    m_weapon = nullptr;
    if (ovWeaponManagerBase* pool = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_ZazadiElectricity))
    {
        m_weapon = pool->GetWeapon(nullptr, 0, m_firePoint);
        if (m_weapon == nullptr)
            KSW_FATAL("Failed to get a weapon for %s weapon type\n",
                      ovWeaponSystem::GetWeaponStringFromType(ovWeaponSystem::WeaponType_ZazadiElectricity).c_str());
    }

    m_collisionNode = ovZazadiCollisionNode(m_animationActor->FindNode(m_record.m_collisionBoxName));
    if (m_collisionNode == nullptr)
        KSW_FATAL("ovActorBoss::Initialise Failed to find collision node for actor %s, collisionbox %s\n",
                  m_animationActor->GetName(), m_record.m_collisionBoxName);
    m_collisionNode->SetTypeName(m_record.m_collisionTypeName);
    m_collisionNode->SetUserData(nullptr);
    m_collisionNode->SetAttribute(c_batteryDrawBoxFlags, RenderNonSceneCollision());
    m_collisionNode->Register(kswString("ActorBoss"));
    m_collisionNode->Enable();
    m_collisionNode->SetCollisionHandler(m_bossCollisionHandler);

    BatteryClearDepthOf(m_animationActor, "EffectGroup_wallbatt");
    // Comes after the clip lookup because entering HiddenMode poses the reveal clip. On a first
    // call m_mode is null, so no exit handler runs.
    SetMode(&ovActorZazadiBattery::HiddenMode);

    // Made once and kept: a later Initialise only resets it.
    if (m_explosion == nullptr)
    {
        bkAnimationActor* actor = ovAnimationManager::CreateActor(kswString("AnimProto_battexplode"), true);
        ovAnimationManager::ApplySourceSet(actor, kswString("AnimSourceSet_battexplode"));
        m_explosion = new ovActorZazadiBatteryExplosion(actor, this);
    }
    m_explosion->Initialise(mlVector3DZero, mlQuaternionIdentity, nullptr);
    // The explosion's own Initialise puts its actor at the origin, so the move to the battery's
    // collision box has to follow it.
    if (m_explosion->GetActor() != nullptr)
        m_explosion->GetActor()->SetPosition(ovZazadiWorldPosition(m_collisionNode));
    m_initialised = true;
}

void ovActorZazadiBattery::Uninitialise()
{
    // The weapon must go back to the pool it came from, and the pointer is cleared so that it
    // cannot be released twice.
    if (m_weapon != nullptr)
        if (ovWeaponManagerBase* pool = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_ZazadiElectricity))
            pool->ReleaseWeapon(m_weapon);
    m_weapon = nullptr;
    ovActorBoss::Uninitialise();
}

// Relative to the parent node, not the world. Initialise places the battery at the origin and only
// turns it, so its place on the wall has to be read from the fire point or the collision node.
mlVector3D ovActorZazadiBattery::GetPosition()
{
    return ovZazadiTranslationOf(m_animationActor);
}

mlQuaternion ovActorZazadiBattery::GetOrientation()
{
    return ovZazadiRotationOf(m_animationActor);
}

// Ordering the mode that already runs leaves and enters it again, which restarts it. The exit
// handler still sees the old m_mode, the enter handler the new one. A handler that calls this
// during its update should do nothing more with its own state afterwards, as the next mode has
// already been entered.
void ovActorZazadiBattery::SetMode(Mode mode)
{
    if (m_mode != nullptr)
        (this->*m_mode)(ModeExit, 0.0f);
    m_mode = mode;
    kswTraceOutput("ovActorZazadiBattery %d -- %s\n", m_index, BatteryModeName(mode));
    if (m_mode != nullptr)
        (this->*m_mode)(ModeEnter, 0.0f);
}

void ovActorZazadiBattery::Update(float dt)
{
    if (m_mode != nullptr)
        (this->*m_mode)(ModeUpdate, dt);
    // Checked after the mode has run, and just once per death because DeadMode is excluded. While
    // health stays under the limit, any other mode ordered later is turned back to DeadMode on the
    // next update.
    if (m_mode != &ovActorZazadiBattery::DeadMode && m_health < c_deadHealth)
        SetMode(&ovActorZazadiBattery::DeadMode);
    if (m_explosion != nullptr)
    {
        // The explosion is not a child of the battery, so it has to be carried along each update
        // to be in the right place when it plays.
        if (m_explosion->GetActor() != nullptr)
            m_explosion->GetActor()->SetPosition(ovZazadiWorldPosition(m_collisionNode));
        m_explosion->Update(dt);
    }
}

// The index is ignored as there is a single target. When the result is false, out is left as it
// was.
bool ovActorZazadiBattery::GetTargetPosition(int, mlVector3D& out)
{
    if (m_mode != &ovActorZazadiBattery::ClosedMode && m_mode != &ovActorZazadiBattery::ShootMode)
        return false;
    out = ovZazadiWorldPosition(m_firePoint);
    return true;
}

void ovActorZazadiBattery::HandleObjectCollision(plxCollisionNode*, plxCollisionNode::ObjectCollisionData* data)
{
    // This test must come before the cast below: without the weapon bit the user data need not be
    // a damage object.
    if (data == nullptr || (static_cast<uint32_t>(data->m_otherType) & c_batteryWeaponContact) == 0)
        return;
    auto* damage = static_cast<ovWeaponDamageBase*>(data->m_otherUserData);
    ovWeaponBase* weapon = damage != nullptr ? damage->GetOwnerWeapon() : nullptr;
    // Hits from the Zazadi's own creature are dropped, so the boss cannot wear down or heal its
    // batteries.
    if (weapon == nullptr || (m_zazadi != nullptr && weapon->GetOwnerCreature() == m_zazadi->GetCreature()))
        return;
    const float points = damage->GetDamage(ovWeaponDamageQuery{GetPosition(), m_creature});
    // Both results are clamped: 9.5 healed by 2 gives 10, and 0.5 hit for 3 gives 0.01. Death is
    // decided in the next Update, so healing that arrives before it can still lift the battery
    // back over 0.2.
    if (weapon->GetWeaponType() == ovWeaponSystem::WeaponType_QuinZidoder)
        m_health = std::min(m_health + points, c_maxHealth);
    else
        m_health = std::max(m_health - points, c_healthFloor);
}

void ovActorZazadiBattery::HiddenMode(int param, float)
{
    if (param == ModeEnter)
    {
        BatteryPlayAt(m_clips[Clip_Reveal], 0.0f);
        ovZazadiPlay(m_clips[Clip_ShieldOpen], false);
    }
    else if (param == ModeExit)
        BatteryStopBoth(m_clips[Clip_Reveal], m_clips[Clip_ShieldOpen]);
}

// The reveal clip runs once at normal speed, and its end closes the battery. With no clip, that
// happens on the first update.
void ovActorZazadiBattery::RevealMode(int param, float dt)
{
    if (param == ModeEnter)
    {
        BatteryPlayAt(m_clips[Clip_Reveal], 1.0f);
        ovZazadiPlay(m_clips[Clip_ShieldOpen], false);
    }
    else if (param == ModeExit)
        BatteryStopBoth(m_clips[Clip_Reveal], m_clips[Clip_ShieldOpen]);
    else if (ovZazadiFinishesWithin(m_clips[Clip_Reveal], dt))
        SetMode(&ovActorZazadiBattery::ClosedMode);
}

void ovActorZazadiBattery::ClosedMode(int param, float)
{
    if (param == ModeEnter)
    {
        ovZazadiPlay(m_clips[Clip_Reveal], false);
        // Held at speed 0 on its first frame, so the shield stays shut until a shot or a recharge
        // is ordered.
        BatteryPlayAt(m_clips[Clip_ShieldOpen], 0.0f);
    }
    else if (param == ModeExit)
        BatteryStopBoth(m_clips[Clip_Reveal], m_clips[Clip_ShieldOpen]);
}

// Shared by ShootMode and RechargeZazadiMode, which differ in the speed: 0 keeps the shield shut
// until ShootMode's delay is over, 1 opens it at once.
void ovActorZazadiBattery::ShieldModeEdge(bool enter, float speed)
{
    bkAnimationController* shield = m_clips[Clip_ShieldOpen];
    if (enter)
    {
        ovZazadiPlay(m_clips[Clip_Reveal], false);
        BatteryPlayAt(shield, speed);
        m_timer = 0.0f;
        m_step = 0;
        return;
    }
    BatteryStopBoth(m_clips[Clip_Reveal], shield);
    if (shield != nullptr)
        shield->SetPlayReverse(false);
}

// Four steps: wait shut, open and wait, fire and wait, close. With a delay of 1 s and a duration
// of 2 s, the shield starts to open just after 1 s, the shot leaves after about 3 s and the shield
// starts to close after about 5 s. The timer restarts at each of these steps, so m_shootDuration
// is used twice.
void ovActorZazadiBattery::ShootMode(int param, float dt)
{
    bkAnimationController* shield = m_clips[Clip_ShieldOpen];
    if (param != ModeUpdate)
    {
        ShieldModeEdge(param == ModeEnter, 0.0f);
        return;
    }
    m_timer += dt;
    switch (m_step)
    {
    case 0:
        if (m_timer > m_shootDelay)
        {
            if (shield != nullptr)
            {
                shield->SetPlayReverse(false);
                shield->SetPlaybackSpeed(1.0f);
            }
            m_step = 1;
            m_timer = 0.0f;
        }
        break;
    case 1:
        if (m_timer > m_shootDuration)
        {
            // The step advances before the player and weapon are checked, so the shield still
            // closes when there is nobody to shoot at.
            m_step = 2;
            m_timer = 0.0f;
            ovCreatureBase* player = ovZazadiPlayer();
            if (player != nullptr && m_weapon != nullptr)
            {
                const mlVector3D aim = ovZazadiLeadAim(*player, ovZazadiWorldPosition(m_firePoint), c_leadSpeed);
                ovWeaponFireRequestBase* request = m_weapon->GetFireRequest();
                // The fire point is turned towards the aim before the shot, as it is the node the
                // weapon was taken with.
                if (m_firePoint != nullptr)
                    LookAtPoint(m_firePoint, aim, mlVector3D(0.0f, 0.0f, 1.0f));
                m_weapon->FireWeaponPrimary(request);
            }
        }
        break;
    case 2:
        if (m_timer > m_shootDuration)
        {
            m_step = 3;
            m_timer = 0.0f;
            // Reversed from wherever the clip stands now, so a shield that was not fully open
            // closes from there without a jump.
            ovZazadiPlayFrom(shield, ovZazadiTimeOf(shield), true);
        }
        break;
    case 3:
        if (ovZazadiFinishesWithin(shield, dt))
            SetMode(&ovActorZazadiBattery::ClosedMode);
        break;
    default:
        m_step = 3;
        break;
    }
}

// The shield opens, stays open until m_rechargeTime is over, then closes. The timer runs from
// entry and is not restarted when the shield is open: with a 1 s clip and a recharge time of 3 s,
// the shield is fully open for about 2 s. A recharge time shorter than the clip still lets it open
// fully.
void ovActorZazadiBattery::RechargeZazadiMode(int param, float dt)
{
    bkAnimationController* shield = m_clips[Clip_ShieldOpen];
    if (param != ModeUpdate)
    {
        ShieldModeEdge(param == ModeEnter, 1.0f);
        return;
    }
    m_timer += dt;
    float x = 0.0f;
    float y = 0.0f;
    if (m_index == c_tracedBattery && m_firePoint != nullptr &&
        ovZazadiShowsAt(spSceneUtil::GetWorldSpacePosition(m_firePoint), x, y))
        kswTraceOutput("ovActorZazadiBattery %d -- step %d: its fire point shows at (%.1f, %.1f) in refresh %llu\n",
                       m_index, static_cast<int>(ovGame::GetSimulationFrameCounter()), x, y, ovZazadiRefresh());
    switch (m_step)
    {
    case 0:
        if (shield == nullptr || shield->GetTime() >= shield->GetLength())
            m_step = 1;
        break;
    case 1:
        if (m_timer > m_rechargeTime)
        {
            m_step = 2;
            // The closing step waits for the clip and does not read the timer.
            m_timer = 0.0f;
            ovZazadiPlayFrom(shield, ovZazadiTimeOf(shield), true);
        }
        break;
    case 2:
        if (ovZazadiFinishesWithin(shield, dt))
            SetMode(&ovActorZazadiBattery::ClosedMode);
        break;
    default:
        m_step = 3;
        break;
    }
}

// Does nothing on update, so the battery stays here until another mode is ordered. Switching off
// the collision stops further hits and also healing by the Zidoder; no mode switches it on again,
// not even on leaving this one.
void ovActorZazadiBattery::DeadMode(int param, float)
{
    if (param == ModeEnter)
    {
        if (m_explosion != nullptr)
            m_explosion->Play();
        BatteryStopBoth(m_clips[Clip_Reveal], m_clips[Clip_ShieldOpen]);
        ovZazadiPlay(m_clips[Clip_Busted], true);
        ovZazadiEnableCollision(m_collisionNode, false);
    }
    else if (param == ModeExit)
    {
        BatteryStopBoth(m_clips[Clip_Reveal], m_clips[Clip_ShieldOpen]);
        ovZazadiPlay(m_clips[Clip_Busted], false);
    }
}

// Main battery.

ovActorZazadiMainBattery::ovActorZazadiMainBattery(ovActorBoss* zazadi)
    : m_zazadi(zazadi),
      m_model(kswString("mainbatt"), kswString("animation"), c_batteryModelFlags, ovManagedNodeType_None)
{
    m_record.m_prototypeName = "AnimProto_bigbatt";
    m_record.m_sourceSetName = "AnimSourceSet_bigbatt";
    m_record.m_collisionTypeName = ovCollisionEntity::c_strBoss.c_str();
    m_record.m_modelDescription = &m_model;
    // No collision box name is given, and Initialise sets up no collision node: the main battery
    // is scenery that opens.
    PostBaseClassConstructor(&m_record, false, false);
    m_bossCollisionHandler = new ovActorBossCollisionHandler(this);
    Initialise(mlVector3DZero, mlQuaternionIdentity, zazadi != nullptr ? zazadi->GetCreature() : nullptr);
}

ovActorZazadiMainBattery::~ovActorZazadiMainBattery()
{
    if (m_initialised)
        Uninitialise();
    PreBaseClassDestructor();
}

void ovActorZazadiMainBattery::Initialise(const mlVector3D&, const mlQuaternion&, ovCreatureBase*)
{
    spSceneNode* owner = m_zazadi != nullptr ? m_zazadi->GetNode() : nullptr;
    m_animationActor->SetParent(owner != nullptr ? owner->GetParent() : nullptr, spSceneNode::c_last);
    m_animationActor->m_suspended = false;
    m_animationActor->SetAttribute(c_batteryShownFlag, true);
    m_animationActor->SetPosition(mlVector3DZero);
    m_animationActor->SetOrientation(mlQuaternionIdentity);
    m_openUp = ovZazadiClip(m_animationActor, "openup");
    ovZazadiSetType(m_openUp, bkAnimationPlaybackType::onceAndHold);
    BatteryClearDepthOf(m_animationActor, "EffectGroup_mainbatt");
    // Must follow the clip lookup, since HiddenMode stops m_openUp.
    SetMode(&ovActorZazadiMainBattery::HiddenMode);
    m_initialised = true;
}

mlVector3D ovActorZazadiMainBattery::GetPosition()
{
    return ovZazadiTranslationOf(m_animationActor);
}

mlQuaternion ovActorZazadiMainBattery::GetOrientation()
{
    return ovZazadiRotationOf(m_animationActor);
}

void ovActorZazadiMainBattery::SetMode(Mode mode)
{
    if (m_mode != nullptr)
        (this->*m_mode)(ModeExit, 0.0f);
    m_mode = mode;
    if (m_mode != nullptr)
        (this->*m_mode)(ModeEnter, 0.0f);
}

// Health is not looked at here; the mode changes only by order or when the reveal clip ends.
void ovActorZazadiMainBattery::Update(float dt)
{
    if (m_mode != nullptr)
        (this->*m_mode)(ModeUpdate, dt);
}

void ovActorZazadiMainBattery::HiddenMode(int param, float)
{
    if (param != ModeUpdate)
        ovZazadiPlay(m_openUp, false);
}

// Leads on to OpenMode by itself once the clip ends, or on the first update if the clip is
// missing.
void ovActorZazadiMainBattery::RevealMode(int param, float dt)
{
    if (param == ModeEnter)
        ovZazadiPlayFrom(m_openUp, 0.0f);
    else if (param == ModeExit)
        ovZazadiPlay(m_openUp, false);
    else if (ovZazadiFinishesWithin(m_openUp, dt))
        SetMode(&ovActorZazadiMainBattery::OpenMode);
}

void ovActorZazadiMainBattery::OpenMode(int param, float)
{
    // Leaving RevealMode stops the clip, so it is started again here. The negative time means its
    // end, where a clip that plays once holds, so the battery stays open even if this mode is
    // ordered without a reveal.
    if (param == ModeEnter)
        ovZazadiPlayFrom(m_openUp, -1.0f);
    else if (param == ModeExit)
        ovZazadiPlay(m_openUp, false);
}

spSceneNode* ovActorZazadiBattery::GetNode()
{
    return m_animationActor;
}

spSceneNode* ovActorZazadiMainBattery::GetNode()
{
    return m_animationActor;
}
