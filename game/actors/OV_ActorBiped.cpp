/*
 * Runs a walking, shooting body as a small state machine: one member-function pointer, m_mode,
 * holds the current behaviour, and Update calls it after attacks, footsteps and head tracking.
 * Commands and collision callbacks mostly just swap that pointer, so their effect shows when
 * Update next runs it. Standing, walking, hit and death modes hand over to one another, and the
 * end of a walk or a hit leads back to standing. PostBaseClassConstructor must come first, as it
 * builds the model, clips, collision box and attack array; Initialise and Uninitialise may then
 * take the body in and out of play repeatedly. The shared tuning record is read throughout and
 * must outlive that use.
 */
#include "game/actors/OV_ActorBiped.h"

#include "game/actors/animation/OV_ActorHeadTracking.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_LookAt.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

// Scene-node flags: 0x2 shows a body, 0x1 draws a collision box.
constexpr uint32_t c_bipedShownFlag = 0x2;
constexpr uint32_t c_bipedDrawBoxFlag = 0x1;
constexpr ovSoundList::soundPriority c_bipedSoundPriority = 5;
// The collision-type bits of the weapons whose hits a biped weighs.
constexpr uint32_t c_bipedWeaponBits = 0x8 | 0x10 | 0x20 | 0x400 | 0x80000 | 0x400000;
// Turns within this angle face the interest.
constexpr float c_bipedFacingTolerance = 1e-6f;

// A controller of the name, or null for no name.
bkAnimationController* NamedClip(bkAnimationActor* actor, const char* name)
{
    return name != nullptr ? actor->GetController(kswString(name)) : nullptr;
}

// Sets the weight as well as the time, because StopMovingMode leaves the walk clip at weight zero
// and a restarted clip would otherwise add nothing to the pose.
void StartClip(bkAnimationController* clip)
{
    clip->SetPlaying(true);
    clip->SetWeight(1.0f);
    clip->SetTime(0.0f);
}

} // namespace

void ovActorBipedCollisionHandler::HandleCollisionNormalisation_Internal(plxCollisionNode* node,
                                                                         const mlVector3D& position)
{
    m_biped->HandleCollisionNormalisation(node, position);
}

void ovActorBipedCollisionHandler::HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data)
{
    m_biped->HandleObjectCollision(data);
}

void ovActorBipedCollisionHandler::HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data)
{
    m_biped->HandleWorldCollision(data);
}

ovActorBiped::ovActorBiped() = default;

// The order follows who points at whom. The shadow is keyed by the model, so it is released while
// the model still exists, and head tracking was built on the model, so it goes before it. The
// collision handler goes after the model, because the box in the model's tree refers to it.
ovActorBiped::~ovActorBiped()
{
    // The concrete body normally did this already.
    PreBaseClassDestructor();
    if (m_animationActor != nullptr)
        if (ovInGameShadowCaster* caster = ovInGameShadowCaster::GetInstance())
            caster->ReleaseBlobShadow(m_animationActor);
    delete m_headTracking;
    m_headTracking = nullptr;
    // The collision box and the surface animation go with the model's tree.
    delete m_animationActor;
    m_animationActor = nullptr;
    delete m_bipedCollisionHandler;
    m_bipedCollisionHandler = nullptr;
    delete[] m_weaponActive;
    m_weaponActive = nullptr;
}

bool ovActorBiped::RenderNonSceneCollision()
{
    return shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
}

void ovActorBiped::PlaySound(ovSoundList::soundIDlist id, const mlVector3D& position)
{
    if (id == ovSoundList::None)
        return;
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(id, position, c_bipedSoundPriority);
}

void ovActorBiped::PostBaseClassConstructor(ovActorBipedStaticData* data)
{
    // A second call would replace the model, handler and attack arrays without freeing the first
    // ones, so a filled record pointer counts as already built.
    if (m_staticData != nullptr)
        KSW_FATAL("[ovActorBiped::PostBaseClassConstructor] This startup function should not be called twice.");
    if (data == nullptr)
        KSW_FATAL("ovActorBiped::ovActorBiped no static data\n");
    m_staticData = data;
    // Keeps the record's own speed and turn rate aside. Initialise writes them back, so a change
    // made to the record during one spell in play does not carry over into the next.
    m_defaultSpeed = data->m_speed;
    m_defaultTurnRate = data->m_turnRate;
    m_initialised = false;

    m_animationActor = ovAnimationManager::CreateActor(data->m_prototypeName, true);
    ovAnimationManager::ApplySourceSet(m_animationActor, data->m_sourceSetName);

    m_walkAnimation = NamedClip(m_animationActor, data->m_walkAnimationName);
    if (m_walkAnimation != nullptr)
        m_walkAnimation->SetPlaybackType(bkAnimationPlaybackType::loop);
    // Read once here and used by the arrival tests in MoveCommand, StartMovingMode and MovingMode.
    // Those therefore measure a nominal step, while DoMovementUpdate uses the frame time it is
    // handed.
    m_stepTime = ovGame::GetStepTime();
    m_deathAnimation = NamedClip(m_animationActor, data->m_deathAnimationName);
    m_idleAnimation = NamedClip(m_animationActor, data->m_idleAnimationName);
    m_hitAnimation = NamedClip(m_animationActor, data->m_hitAnimationName);

    m_bipedCollisionHandler = new ovActorBipedCollisionHandler(this);

    spSceneNode* box =
        data->m_collisionBoxName != nullptr ? m_animationActor->FindNode(data->m_collisionBoxName) : nullptr;
    // The type is compared for equality before the static_cast. A node that has the right name but
    // another type is not taken, and ends in the same fatal error as a missing one.
    if (box != nullptr && box->GetTypeInformation() == plxCollisionNode::GetStaticTypeInformation())
        m_collisionNode = static_cast<plxCollisionNode*>(box);
    if (m_collisionNode == nullptr)
        KSW_FATAL("[ovActorBiped::ovActorBase] Failed to find collision node for actor %s, collisionbox %s\n",
                  m_animationActor->GetName(), data->m_collisionBoxName != nullptr ? data->m_collisionBoxName : "");
    m_collisionNode->SetTypeName(data->m_collisionTypeName != nullptr ? data->m_collisionTypeName : "");
    m_collisionNode->SetCollisionHandler(m_bipedCollisionHandler);
    m_collisionNode->SetAttribute(c_bipedDrawBoxFlag, RenderNonSceneCollision());

    // With no attacks both arrays stay null. The loops over the attack count then never enter, and
    // GetWeaponActive answers false.
    if (data->m_attackCount > 0)
    {
        const auto count = static_cast<size_t>(data->m_attackCount);
        m_attacks = new ovActorBipedWeaponInfo[count];
        for (size_t i = 0; i < count; ++i)
        {
            const ovActorBipedAttackData& attack = data->m_attacks[i];
            ovActorBipedWeaponInfo& info = m_attacks[i];
            info.m_attackAnimation = NamedClip(m_animationActor, attack.m_animationName);
            info.m_weapon = nullptr;
            info.m_fireRequest = nullptr;
            info.m_aimPoint = mlVector3DZero;
            info.m_muzzleNode =
                attack.m_muzzleNodeName != nullptr ? m_animationActor->FindNode(attack.m_muzzleNodeName) : nullptr;
            // A trigger exists exactly when the attack has a clip. AttackCommand and UpdateAttack
            // rely on this pairing: they test the clip and then use the trigger without a test of
            // its own.
            info.m_trigger = info.m_attackAnimation != nullptr
                                 ? new ovAnimationTimeTrigger(info.m_attackAnimation, attack.m_triggerTime)
                                 : nullptr;
            info.m_fireWhileMoving = attack.m_fireWhileMoving;
        }
        // Every weapon starts switched on. Initialise does not touch these flags, so one switched
        // off through SetWeaponActive stays off when the body comes into play again.
        m_weaponActive = new uint8_t[count];
        for (size_t i = 0; i < count; ++i)
            m_weaponActive[i] = 1;
    }

    if (data->m_headTracking != nullptr)
        m_headTracking = new ovActorHeadTrackingControl(m_animationActor, data->m_headTracking);

    if (m_surfaceAnimation == nullptr)
    {
        m_surfaceAnimation = data->m_bossSurface ? new ovBossCharacterSurfacePropertiesAnimation
                                                 : new ovCharacterSurfacePropertiesAnimation;
        // Once inserted, the surface animation belongs to the model's tree, which is why the
        // destructor has no delete for it.
        ovSceneNodeUtil::InsertAtTopOfTree(*m_surfaceAnimation, *m_animationActor);
        m_surfaceAnimation->CreateData();
    }

    DrawIdleVoiceCountdown();
}

// Picks how many updates pass before the next idle voice by scaling a random number over the
// interval. With a shortest of 100, a longest of 300 and r at 32768, the result is 100 + 200 *
// 32768 / 65536 = 200. The product is taken in 64 bits because a span above 32767 could overflow
// 32 bits. Without a random source r is 0 and the shortest interval is used.
void ovActorBiped::DrawIdleVoiceCountdown()
{
    shRandom* random = shRandom::GetInstance();
    const uint32_t r = random != nullptr ? random->GetIntegerBelow(shRandom::s_maxPlusOne) : 0;
    const int32_t span = m_staticData->m_longestVoiceInterval - m_staticData->m_shortestVoiceInterval;
    m_idleVoiceCountdown =
        m_staticData->m_shortestVoiceInterval + static_cast<int32_t>((static_cast<int64_t>(span) * r) / 65536);
}

// Uninitialise has to run first, since it walks m_attacks to give the weapons back. A second call,
// from the base destructor, does nothing: m_initialised is false and m_attacks is null, and the
// null test on m_attacks comes first, so the record, which may be gone by then, is not read.
void ovActorBiped::PreBaseClassDestructor()
{
    if (m_initialised)
        Uninitialise();
    if (m_attacks != nullptr && m_staticData != nullptr)
        for (int i = 0; i < m_staticData->m_attackCount; ++i)
            delete m_attacks[i].m_trigger;
    delete[] m_attacks;
    m_attacks = nullptr;
}

// Puts the built model into play and resets what the last spell left behind: clips, health, moving
// and dead flags, interest and fire requests. The model, clips, triggers and muzzle nodes are
// reused from PostBaseClassConstructor. Each call is meant to be paired with an Uninitialise,
// which returns the weapons lent here.
void ovActorBiped::Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature)
{
    m_creature = creature;
    // The move target starts where the body stands, so the distance to it is zero until a
    // MoveCommand arrives.
    m_moveTarget = position;

    m_animationActor->m_suspended = false;
    m_animationActor->SetAttribute(c_bipedShownFlag, true);
    m_animationActor->SetPosition(position);
    m_animationActor->SetOrientation(orientation);
    if (ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance())
        trees->AttachNode(*m_animationActor, ovManagedNodeType_Creature);

    static const kswString bipedCollisionIdentifier("ActorBase");
    // The user data is set before the box is registered and enabled, so a contact can be traced to
    // this creature from the first one on.
    m_collisionNode->SetUserData(creature);
    m_collisionNode->Register(bipedCollisionIdentifier);
    m_collisionNode->Enable();
    m_collisionNode->SetAttribute(c_bipedShownFlag, RenderNonSceneCollision());

    // Clips are all stopped but left at full weight, so the hit, death and attack clips can later
    // be started without setting a weight.
    ovAnimationManager::ApplyActionToAllControllers(m_animationActor, ovControllerAction_Play, false);
    ovAnimationManager::ApplyActionToAllControllers(m_animationActor, ovControllerAction_Weight, 1.0f);
    ovAnimationManager::ApplyActionToAllControllers(m_animationActor, ovControllerAction_PlaybackSpeed, 1.0f);

    const ovInitialCreatureData* placement = creature != nullptr ? creature->GetCreatureData() : nullptr;
    // Health is written into the record as well as the body, because GetMaxHealth reads the
    // record. A body without a creature, or whose creature has no placement data, gets the
    // default.
    m_staticData->m_maxHealth = placement != nullptr ? placement->GetHealth() : ovInitialCreatureData::c_defaultHealth;
    m_staticData->m_speed = m_defaultSpeed;
    m_staticData->m_turnRate = m_defaultTurnRate;
    m_health = m_staticData->m_maxHealth;

    m_moving = false;
    m_dead = false;
    m_initialised = true;
    m_idleNoise = 0.0f;
    // The whole body turns towards its interest, so the turning node is the model itself. The
    // standing modes pass this node on to the turning functions.
    m_interest.m_turningNode = m_animationActor;
    m_interest.m_kind = ovActorBaseInterestPointInfo::Kind_None;

    for (int i = 0; i < m_staticData->m_attackCount; ++i)
    {
        const ovActorBipedAttackData& attack = m_staticData->m_attacks[i];
        ovActorBipedWeaponInfo& info = m_attacks[i];
        info.m_fireRequest = nullptr;
        ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(attack.m_weaponType);
        info.m_weapon = manager != nullptr ? manager->GetWeapon(creature, attack.m_weaponLevel, info.m_muzzleNode)
                                           : nullptr;
        // A weapon type without a manager is accepted and leaves the attack without a weapon, so
        // IsAttackReady refuses it. A manager that cannot supply a weapon is fatal.
        if (manager != nullptr && info.m_weapon == nullptr)
            KSW_FATAL("Failed to get a weapon for a listed ATTACK for %s weapon type\n",
                      ovWeaponSystem::GetWeaponStringFromType(attack.m_weaponType).c_str());
    }

    if (m_headTracking != nullptr)
        m_headTracking->Initialise();
    if (m_surfaceAnimation != nullptr)
        m_surfaceAnimation->Reset();
    SetMode_IdleMode();
}

void ovActorBiped::Uninitialise()
{
    if (!m_initialised)
        return;
    // Cleared before the work, so a repeated call returns at the test above. WaitDeathAnimEndMode
    // depends on that: it stays the current mode after death and calls this function again on each
    // further update.
    m_initialised = false;
    for (int i = 0; i < m_staticData->m_attackCount; ++i)
    {
        ovActorBipedWeaponInfo& info = m_attacks[i];
        if (info.m_weapon == nullptr)
            continue;
        if (ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(m_staticData->m_attacks[i].m_weaponType))
            manager->ReleaseWeapon(info.m_weapon);
        // A weapon given back belongs to the manager again: never fire it from here.
        info.m_weapon = nullptr;
        info.m_fireRequest = nullptr;
    }
    // Taking a living body out of play also makes IsDead answer true, whatever health is left.
    m_dead = true;
    m_collisionNode->Deregister();
    m_collisionNode->Disable();
    m_collisionNode->SetAttribute(c_bipedShownFlag, false);
    if (ovInGameShadowCaster* caster = ovInGameShadowCaster::GetInstance())
        caster->ReleaseBlobShadow(m_animationActor);
    ovAnimationManager::ApplyActionToAllControllers(m_animationActor, ovControllerAction_Play, false);
    m_animationActor->m_suspended = true;
    m_animationActor->SetAttribute(c_bipedShownFlag, false);
    // The model is only detached, not deleted, so the next Initialise can attach and show it
    // again.
    m_animationActor->SetParent(nullptr, 0);
}

// Attacks are updated whatever the health, while footsteps and head tracking need a living body.
// The mode runs last, and a mode that calls SetMode chooses what the next update runs, so one
// update never runs two modes.
void ovActorBiped::Update(float dt)
{
    UpdateAttacks();
    if (m_health > 0.0f)
    {
        UpdateFootSteps(dt);
        if (m_headTracking != nullptr)
            m_headTracking->Update(dt);
    }
    if (m_mode != nullptr)
        (this->*m_mode)(dt);
}

float ovActorBiped::GetMaxHealth() const
{
    return m_staticData != nullptr ? m_staticData->m_maxHealth : 0.0f;
}

void ovActorBiped::SetActive(bool active)
{
    const bool shadow = m_staticData->m_blobShadowKind != ovBlobShadowType_None;
    ovInGameShadowCaster* caster = ovInGameShadowCaster::GetInstance();
    m_animationActor->m_suspended = !active;
    m_animationActor->SetAttribute(c_bipedShownFlag | c_bipedDrawBoxFlag, active);
    if (active)
    {
        // The collision box and the shadow are switched together with the model, so a hidden body
        // neither takes contacts nor leaves a shadow on the ground.
        m_collisionNode->Enable();
        if (shadow && caster != nullptr)
            caster->RequestBlobShadow(m_animationActor, m_staticData->m_blobShadowSize, m_staticData->m_blobShadowKind);
        return;
    }
    m_collisionNode->Disable();
    if (shadow && caster != nullptr)
        caster->ReleaseBlobShadow(m_animationActor);
}

mlVector3D ovActorBiped::ActorTranslation() const
{
    const mlTransform* transform =
        m_animationActor != nullptr ? m_animationActor->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

mlVector3D ovActorBiped::GetPosition()
{
    return ActorTranslation();
}

mlQuaternion ovActorBiped::GetOrientation()
{
    const mlTransform* transform =
        m_animationActor != nullptr ? m_animationActor->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}

mlTransform ovActorBiped::GetTransform()
{
    const mlTransform* transform =
        m_animationActor != nullptr ? m_animationActor->GetLocalToParentTransform() : nullptr;
    // The copy's matrix is out of date.
    return transform != nullptr ? mlTransform(*transform) : mlTransform();
}

spSceneNode* ovActorBiped::GetNode()
{
    return m_animationActor;
}

bool ovActorBiped::GetTargetPosition(int, mlVector3D& out)
{
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_targetHeight);
    return true;
}

float ovActorBiped::GetDefaultTurnRate()
{
    return m_staticData->m_turnRate;
}

float ovActorBiped::GetDefaultSpeed()
{
    return m_staticData->m_speed;
}

void ovActorBiped::SetPosition(mlVector3D position)
{
    m_animationActor->SetPosition(position);
}

void ovActorBiped::SetOrientation(mlQuaternion orientation)
{
    m_animationActor->SetOrientation(orientation);
}

// Movement

float ovActorBiped::HowCloseAreWeToOurMoveCommandPositionSquared()
{
    const mlVector3D at = ActorTranslation();
    const float dx = at.x - m_moveTarget.x;
    const float dy = at.y - m_moveTarget.y;
    return dx * dx + dy * dy;
}

void ovActorBiped::MoveCommand(const mlVector3D& target, float speedScale, float turnScale)
{
    m_moveSpeedScale = speedScale;
    m_moveTurnScale = turnScale;
    m_moveTarget = target;
    // The walk clip plays at the speed scale, so the legs keep pace with the ground covered.
    if (m_walkAnimation != nullptr)
        m_walkAnimation->SetPlaybackSpeed(speedScale);
    // One nominal step is the arrival distance. At speed 3, a step time of 0.02 and a scale of 0.5
    // it is 0.03, so a target whose squared distance is above 0.0009 sets the body walking.
    const float step = m_staticData->m_speed * (m_stepTime * m_moveSpeedScale);
    if (HowCloseAreWeToOurMoveCommandPositionSquared() > step * step)
    {
        // A body already walking goes straight to MovingMode, so a stream of new targets does not
        // restart the walk clip from its first frame each time.
        if (m_moving)
            SetMode(&ovActorBiped::MovingMode);
        else
        {
            SetMode(&ovActorBiped::StartMovingMode);
            m_moving = true;
        }
    }
    else if (m_moving)
        SetMode(&ovActorBiped::StopMovingMode);
}

// MoveCommand does not ask this itself, so a caller that wants the idle clip to play out has to
// check first.
bool ovActorBiped::IsMoveCommandReady()
{
    return m_idleAnimation == nullptr || !m_idleAnimation->IsPlaying();
}

void ovActorBiped::DoMovementUpdate(float dt)
{
    const float distanceSquared = HowCloseAreWeToOurMoveCommandPositionSquared();
    float step = dt * m_moveSpeedScale * m_staticData->m_speed;
    // The remaining distance is less than this step, so the body lands exactly on the target
    // instead of passing it. The target takes the body's present z, which makes the move purely
    // horizontal until the ground query below.
    if (step * step > distanceSquared)
    {
        m_moveTarget.z = ActorTranslation().z;
        m_animationActor->SetPosition(m_moveTarget);
    }
    else
    {
        // Within 0.7 units (0.49 squared) the step comes from the distance instead of the speed:
        // at 0.5 units it is 0.8 * 0.25 = 0.2, at 0.1 units 0.008. It stays shorter than the
        // distance left, so the body does not overshoot.
        if (distanceSquared < 0.49f)
            step = 0.8f * distanceSquared;
        // Turning comes before stepping, because the step is taken along the body's own x axis.
        // The path therefore curves when the target lies to one side.
        ovScriptRoutines::TurnTowardsWorldPosition2D(*m_animationActor, dt,
                                                     m_staticData->m_turnRate * m_moveTurnScale, m_moveTarget, 0);
        ovScriptRoutines::AddLocalOffsetToPosition(*m_animationActor, mlVector3D(step, 0.0f, 0.0f));
    }
    mlVector3D at = ActorTranslation();
    plHeightMapResult ground{};
    if (plCollisionScene::GetHeightMapData(ground, at + mlVector3D(0.0f, 0.0f, c_groundProbeHeight), 0) &&
        ground.m_height >= 0.0f)
    {
        // The reported height is used as the drop from the probe point down to the ground. With
        // the body at z 1.0 the probe starts at 1.2; a drop of 0.35 puts the body at 0.85. A
        // failed query or a negative drop leaves z as it was.
        at.z = at.z + c_groundProbeHeight - ground.m_height;
        m_animationActor->SetPosition(at);
    }
}

// Draws the next idle wait from noise. The last result is fed back as the next input, and the new
// one is mapped from [-1, 1] to a fraction of the range: a noise of 0.5 gives t = 0.75, so waits
// between 2 and 6 seconds yield 5. Both clamps keep the wait within the record's limits.
void ovActorBiped::NewIdleWait()
{
    const float v = utNoise::GetNoiseInternalPS2({std::fabs(m_idleNoise), 0.0f, 0.0f, 0.0f}, utNoise::c_k2,
                                                 utNoise::c_k3);
    m_idleNoise = mlClamp(v, -1.0f, 1.0f);
    const float t = mlClamp(0.5f * (1.0f + m_idleNoise), 0.0f, 1.0f);
    m_idleWait =
        m_staticData->m_shortestIdleWait + t * (m_staticData->m_longestIdleWait - m_staticData->m_shortestIdleWait);
}

// Entry to standing, run for a single update: it draws a wait and passes on to StandingStillMode2,
// which counts it down.
void ovActorBiped::StandingStillMode(float dt)
{
    UpdateInterest(dt, m_interest, m_staticData->m_turnRate);
    NewIdleWait();
    m_collisionNode->SetStationary(true);
    SetMode(&ovActorBiped::StandingStillMode2);
}

void ovActorBiped::StandingStillMode2(float dt)
{
    UpdateInterest(dt, m_interest, m_staticData->m_turnRate);
    m_idleWait -= dt;
    // The voice countdown runs in updates while the idle wait runs in seconds. With no voice sound
    // the test stops early and the countdown is left alone.
    if (m_staticData->m_idleVoiceSound != ovSoundList::None && --m_idleVoiceCountdown <= 0)
    {
        PlaySound(m_staticData->m_idleVoiceSound, GetPosition());
        DrawIdleVoiceCountdown();
    }
    m_collisionNode->SetStationary(true);
    // Without an idle clip the body simply stays in this mode, still turning to its interest and
    // playing its voices, while the wait runs on below zero.
    if (m_idleWait < 0.0f && m_idleAnimation != nullptr)
    {
        StartClip(m_idleAnimation);
        SetMode(&ovActorBiped::StandingStillMode3);
    }
}

// Holds until the idle clip stops, then draws a new wait. It returns to StandingStillMode2 and not
// to StandingStillMode, as the wait is already drawn here.
void ovActorBiped::StandingStillMode3(float dt)
{
    UpdateInterest(dt, m_interest, m_staticData->m_turnRate);
    m_collisionNode->SetStationary(true);
    if (m_idleAnimation != nullptr && !m_idleAnimation->IsPlaying())
    {
        NewIdleWait();
        SetMode(&ovActorBiped::StandingStillMode2);
    }
}

void ovActorBiped::StartMovingMode(float)
{
    m_collisionNode->SetStationary(false);
    const float step = m_staticData->m_speed * (m_stepTime * m_moveSpeedScale);
    // Measured again because this runs after the command was given, and the body or the target may
    // have moved since. A target already reached goes to StopMovingMode, which clears the moving
    // flag that MoveCommand set.
    if (HowCloseAreWeToOurMoveCommandPositionSquared() < step * step)
    {
        SetMode(&ovActorBiped::StopMovingMode);
        return;
    }
    if (m_walkAnimation != nullptr)
        StartClip(m_walkAnimation);
    SetMode(&ovActorBiped::MovingMode);
}

void ovActorBiped::MovingMode(float dt)
{
    m_collisionNode->SetStationary(false);
    const float step = m_staticData->m_speed * (m_stepTime * m_moveSpeedScale);
    if (HowCloseAreWeToOurMoveCommandPositionSquared() < step * step)
    {
        SetMode(&ovActorBiped::StopMovingMode);
        return;
    }
    DoMovementUpdate(dt);
}

// Takes the walk clip out of the pose by weight as well as stopping it, then goes back to
// standing. The speed scale is zeroed too, so the next walk depends on a fresh MoveCommand to set
// it.
void ovActorBiped::StopMovingMode(float)
{
    if (m_walkAnimation != nullptr)
    {
        m_walkAnimation->SetPlaying(false);
        m_walkAnimation->SetWeight(0.0f);
    }
    m_moving = false;
    m_moveSpeedScale = 0.0f;
    m_collisionNode->SetStationary(false);
    SetMode_IdleMode();
}

void ovActorBiped::IdleCommandMode(float)
{
    if (m_idleAnimation != nullptr && m_idleAnimation->IsFinished())
        SetMode_IdleMode();
}

// Clears the moving flag here as well, because a hit can break off a walk without passing through
// StopMovingMode. The next MoveCommand then goes through StartMovingMode and starts the walk clip
// anew.
void ovActorBiped::SetMode_IdleMode()
{
    m_moving = false;
    SetMode(&ovActorBiped::StandingStillMode);
}

void ovActorBiped::SetMode_TakeHitMode()
{
    SetMode(&ovActorBiped::TakeHitMode);
}

void ovActorBiped::SetMode_DeathMode()
{
    SetMode(&ovActorBiped::DeathMode);
}

// Interest

void ovActorBiped::SetActorInterest(const mlVector3D& position)
{
    m_interest.m_position = position;
    m_interest.m_kind = ovActorBaseInterestPointInfo::Kind_Position;
}

void ovActorBiped::SetActorInterest(const mlQuaternion& orientation)
{
    m_interest.m_orientation = orientation;
    m_interest.m_kind = ovActorBaseInterestPointInfo::Kind_Orientation;
}

// The node is not owned and its pointer is read on later updates, so it must stay alive until the
// interest is replaced or cleared.
void ovActorBiped::SetActorInterest(const spSceneNode* node)
{
    m_interest.m_node = node;
    m_interest.m_kind =
        node != nullptr ? ovActorBaseInterestPointInfo::Kind_SceneNode : ovActorBaseInterestPointInfo::Kind_None;
}

// Having no interest counts as facing it, so a caller waiting for true is not held up. An unknown
// kind answers false and turns nothing.
bool ovActorBiped::UpdateInterest(float dt, ovActorBaseInterestPointInfo& interest, float rate)
{
    switch (interest.m_kind)
    {
    case ovActorBaseInterestPointInfo::Kind_None:
        return true;
    case ovActorBaseInterestPointInfo::Kind_Position:
        return UpdateInterestByPosition(dt, interest.m_turningNode, rate, interest.m_position);
    case ovActorBaseInterestPointInfo::Kind_Orientation:
        return UpdateInterestByOrientation(dt, interest.m_turningNode, rate, interest.m_orientation);
    case ovActorBaseInterestPointInfo::Kind_SceneNode:
        return UpdateInterestBySceneNode(dt, interest.m_turningNode, rate, interest.m_node);
    case ovActorBaseInterestPointInfo::Kind_Creature:
        return UpdateInterestByCreature(dt, interest.m_turningNode, rate, interest.m_creature);
    default:
        return false;
    }
}

bool ovActorBiped::UpdateInterestByPosition(float dt, spSceneNode* node, float rate, const mlVector3D& position)
{
    const float left = ovScriptRoutines::TurnTowardsWorldPosition2D(*node, dt, rate, position, 0);
    return std::fabs(left) < c_bipedFacingTolerance;
}

bool ovActorBiped::UpdateInterestByOrientation(float dt, spSceneNode* node, float rate,
                                               const mlQuaternion& orientation)
{
    // The most the node may turn in this call. At 2 radians a second and a frame of 0.05 seconds
    // it is 0.1, so a difference of 0.25 takes three calls: 0.1, 0.1 and the remaining 0.05.
    const float most = rate * dt;
    const float target = ovScriptRoutines::ExtractSafeAxisZ(orientation);
    const float current = ovScriptRoutines::ExtractSafeAxisZ(node->GetLocalToParentTransformOrIdentity().GetRotation());
    float difference = target - current;
    // Brings the difference into one turn around zero so the body takes the short way round. From
    // yaw 3.0 to -3.0 the plain difference is -6.0, which becomes about 0.28.
    ovScriptRoutines::ClampDegrees(difference);
    const float turn = mlClamp(difference, -most, most);
    node->Rotate(spSceneNode::RotationType_Local, mlAxis_Z, turn);
    // Exact comparison of floats works here because the clamp hands back the difference unchanged
    // whenever it lies within the limit.
    return turn == difference;
}

bool ovActorBiped::UpdateInterestBySceneNode(float dt, spSceneNode* node, float rate, const spSceneNode* target)
{
    // The target's placement within its parent is what gets used. A missing target or transform
    // makes the node turn towards the origin.
    const mlTransform* transform = target != nullptr ? target->GetLocalToParentTransform() : nullptr;
    return UpdateInterestByPosition(dt, node, rate, transform != nullptr ? transform->GetTranslation() : mlVector3DZero);
}

bool ovActorBiped::UpdateInterestByCreature(float dt, spSceneNode* node, float rate, const ovCreatureBase* creature)
{
    return UpdateInterestByPosition(dt, node, rate, creature != nullptr ? creature->GetPosition() : mlVector3DZero);
}

float ovActorBiped::GetActorInterestOffset()
{
    using K = ovActorBaseInterestPointInfo;
    if (m_interest.m_kind == K::Kind_None)
        return 0.0f;
    // Node and creature interests are looked up afresh and stored in m_position, so the offset
    // follows a moving target. If the pointer is null, the last stored position is used.
    if (m_interest.m_kind == K::Kind_SceneNode && m_interest.m_node != nullptr)
    {
        const mlTransform* transform = m_interest.m_node->GetLocalToParentTransform();
        m_interest.m_position = transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
    }
    if (m_interest.m_kind == K::Kind_Creature && m_interest.m_creature != nullptr)
        m_interest.m_position = m_interest.m_creature->GetPosition();
    float yaw = 0.0f;
    if (m_interest.m_kind == K::Kind_Position || m_interest.m_kind == K::Kind_SceneNode ||
        m_interest.m_kind == K::Kind_Creature)
    {
        const mlVector3D d = m_interest.m_position - GetPosition();
        yaw = std::atan2(d.y, d.x);
    }
    else if (m_interest.m_kind == K::Kind_Orientation)
        yaw = ovScriptRoutines::ExtractSafeAxisZ(m_interest.m_orientation);
    float offset = yaw - ovScriptRoutines::ExtractSafeAxisZ(GetOrientation());
    ovScriptRoutines::ClampDegrees(offset);
    return offset;
}

// Attacks

bool ovActorBiped::GetWeaponActive(int attack) const
{
    if (m_staticData == nullptr || m_weaponActive == nullptr || attack < 0 || attack >= m_staticData->m_attackCount)
        return false;
    return m_weaponActive[attack] != 0;
}

void ovActorBiped::SetWeaponActive(int attack, bool active)
{
    if (m_staticData == nullptr || m_weaponActive == nullptr || attack < 0 || attack >= m_staticData->m_attackCount)
        return;
    m_weaponActive[attack] = active ? 1 : 0;
}

// Besides testing, this fetches a fire request and keeps it in the attack, so repeated polling
// holds one request and does not ask for more. The request is fetched before the movement test, so
// a walking body may already hold the one it will use after it stops.
bool ovActorBiped::IsAttackReady(int attack)
{
    if (IsInHitReactMode())
        return false;
    if (attack < 0 || attack >= m_staticData->m_attackCount)
        return false;
    if (m_weaponActive != nullptr && m_weaponActive[attack] == 0)
        return false;
    ovActorBipedWeaponInfo& info = m_attacks[attack];
    if (info.m_weapon == nullptr || info.m_attackAnimation == nullptr || info.m_attackAnimation->IsPlaying())
        return false;
    if (info.m_fireRequest == nullptr)
        info.m_fireRequest = info.m_weapon->GetFireRequest();
    if (info.m_fireRequest == nullptr)
        return false;
    return info.m_fireWhileMoving || !IsMoving();
}

// Only starts the clip and remembers the aim point; the shot itself comes from UpdateAttack once
// the trigger time is reached. The clip is rewound first, because the trigger time counts from its
// start.
void ovActorBiped::AttackCommand(int attack, const mlVector3D& target)
{
    if (!IsAttackReady(attack))
        return;
    ovActorBipedWeaponInfo& info = m_attacks[attack];
    info.m_aimPoint = target;
    info.m_attackAnimation->SetTime(0.0f);
    info.m_trigger->Prepare();
    info.m_attackAnimation->SetPlaybackType(bkAnimationPlaybackType::once);
    info.m_attackAnimation->SetPlaying(true);
}

void ovActorBiped::UpdateAttacks()
{
    if (m_staticData == nullptr)
        return;
    for (int i = 0; i < m_staticData->m_attackCount; ++i)
        UpdateAttack(i);
}

void ovActorBiped::UpdateAttack(int attack)
{
    ovActorBipedWeaponInfo& info = m_attacks[attack];
    // Switching the weapon off while the clip plays holds the shot back, since the trigger is not
    // even updated.
    if (info.m_attackAnimation == nullptr || !info.m_attackAnimation->IsPlaying() || !GetWeaponActive(attack))
        return;
    info.m_trigger->Update();
    if (!info.m_trigger->IsTriggered())
        return;
    if (info.m_muzzleNode != nullptr)
    {
        const mlVector3D& aim = info.m_aimPoint;
        // An aim point of exactly zero stands for no aim, and the muzzle then goes back to its
        // rest orientation instead of turning to the origin.
        if (aim.x != 0.0f || aim.y != 0.0f || aim.z != 0.0f)
            LookAtPoint(info.m_muzzleNode, aim, mlVector3D(0.0f, 0.0f, 1.0f));
        else
            info.m_muzzleNode->SetOrientation(mlQuaternionIdentity);
    }
    if (info.m_weapon == nullptr)
        return;
    // A clip that triggers more than once needs a new request for each shot, as the last one was
    // forgotten after firing. If the weapon has none to give, this trigger passes without a shot.
    if (info.m_fireRequest == nullptr)
        info.m_fireRequest = info.m_weapon->GetFireRequest();
    if (info.m_fireRequest != nullptr)
    {
        info.m_weapon->FireWeaponPrimary(info.m_fireRequest);
        info.m_fireRequest = nullptr;
    }
}

// Idle

void ovActorBiped::IdleCommand()
{
    if (m_idleAnimation == nullptr)
        return;
    SetMode(&ovActorBiped::IdleCommandMode);
    StartClip(m_idleAnimation);
}

bool ovActorBiped::IsIdleReady()
{
    if (IsMoving() || IsInHitReactMode())
        return false;
    return m_idleAnimation != nullptr && !m_idleAnimation->IsPlaying();
}

void ovActorBiped::UpdateFootSteps(float dt)
{
    if (m_staticData->m_footstepSound == ovSoundList::None)
        return;
    m_footstepTimer1 -= dt;
    m_footstepTimer2 -= dt;
    // While the walk clip is not playing both timers are held at the full window, so no footstep
    // sounds in the first 0.1 second of a walk.
    if (m_walkAnimation == nullptr || !m_walkAnimation->IsPlaying())
    {
        m_footstepTimer1 = c_footstepWindow;
        m_footstepTimer2 = c_footstepWindow;
        return;
    }
    const float t = m_walkAnimation->GetTime();
    const float first = m_staticData->m_firstFootfallTime;
    const float second = m_staticData->m_secondFootfallTime;
    // Each footfall has a window of 0.1 second in the clip and a timer that stops it sounding
    // twice within it. With a footfall at 0.3, an update at clip time 0.31 plays the sound and
    // sets the timer to 0.1; at 0.33 about 0.08 is left, so nothing plays. The window is needed
    // because updates rarely land exactly on the footfall time.
    if (first <= t && t <= first + c_footstepWindow && m_footstepTimer1 <= 0.0f)
    {
        PlaySound(m_staticData->m_footstepSound, ActorTranslation());
        m_footstepTimer1 = c_footstepWindow;
    }
    else if (second <= t && t <= second + c_footstepWindow && m_footstepTimer2 <= 0.0f)
    {
        PlaySound(m_staticData->m_footstepSound, ActorTranslation());
        m_footstepTimer2 = c_footstepWindow;
    }
}

// Contacts, hit and death

void ovActorBiped::HandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& position)
{
    if (m_creature != nullptr)
        m_creature->HandleCollisionNormalisation(node, position);
}

void ovActorBiped::HandleWorldCollision(plxCollisionNode::WorldCollisionData* data)
{
    if (m_creature != nullptr)
        m_creature->HandleWorldCollision(data);
}

void ovActorBiped::HandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    // The user data is treated as weapon damage only when the other box carries one of the weapon
    // bits, since boxes of other types may keep something else there.
    auto* damage = (static_cast<uint32_t>(data->m_otherType) & c_bipedWeaponBits) != 0
                       ? static_cast<ovWeaponDamageBase*>(data->m_otherUserData)
                       : nullptr;
    ovWeaponBase* weapon = damage != nullptr ? damage->GetOwnerWeapon() : nullptr;
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    // Needing health above zero means that a body already dying takes no more damage and does not
    // start its death again.
    if (weapon != nullptr && player != nullptr && weapon->GetOwnerCreature() == player && m_health > 0.0f)
    {
        m_health -= damage->GetDamage(ovWeaponDamageQuery{GetPosition(), GetCreature()});
        // With health 10 and hits of 4, the first two leave 6 and 2 and start the hit reaction.
        // The third would give -2, which is set to 0 and starts the death.
        if (m_health <= 0.0f)
        {
            m_health = 0.0f;
            SetMode_DeathMode();
        }
        else
            SetMode_TakeHitMode();
    }
    // The creature hears of every contact, damaging or not, and only after the body has settled
    // its own health, so it sees the new value.
    if (m_creature != nullptr)
        m_creature->HandleObjectCollision(data);
}

// Runs for one update to start the reaction. A further hit during the clip sets this mode again
// and so restarts sound, flash and clip.
void ovActorBiped::TakeHitMode(float)
{
    PlaySound(m_staticData->m_hitSound, ActorTranslation());
    if (m_surfaceAnimation != nullptr)
        m_surfaceAnimation->FlashNow(0);
    if (m_hitAnimation == nullptr)
    {
        SetMode_IdleMode();
        return;
    }
    m_hitAnimation->SetPlaying(true);
    m_hitAnimation->SetTime(0.0f);
    SetMode(&ovActorBiped::TakeHitAnimEndMode);
}

void ovActorBiped::TakeHitAnimEndMode(float)
{
    // No null test is needed, because TakeHitMode moves here only after finding a hit clip.
    if (m_hitAnimation->IsFinished())
        SetMode_IdleMode();
}

void ovActorBiped::DeathMode(float)
{
    // Stopping every clip also cuts off attacks under way, since UpdateAttack does nothing without
    // a playing clip. The death clip must therefore be started after this call.
    ovAnimationManager::ApplyActionToAllControllers(m_animationActor, ovControllerAction_Play, false);
    if (m_deathAnimation != nullptr)
    {
        m_deathAnimation->SetTime(0.0f);
        // The last pose is held, so the body does not spring back up before WaitDeathAnimEndMode
        // removes it.
        m_deathAnimation->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        m_deathAnimation->SetPlaying(true);
    }
    PlaySound(m_staticData->m_deathSound, ActorTranslation());
    if (m_surfaceAnimation != nullptr)
        m_surfaceAnimation->FlashNow(0);
    if (m_staticData->m_explosionType != ovAlienExplosionType_None)
        if (auto* explosion = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>())
            explosion->Begin(m_staticData->m_explosionType, GetActor(), mlTransformIdentity,
                             m_staticData->m_surfaceObject, m_staticData->m_gibSetType, m_surfaceAnimation,
                             ovAlienExplosionSequence::s_defaultBaseColor);
    SetMode(&ovActorBiped::WaitDeathAnimEndMode);
}

// IsDead turns true only here, after the death clip, although health reached zero earlier. Without
// a death clip this happens on the update after DeathMode.
void ovActorBiped::WaitDeathAnimEndMode(float)
{
    if (m_deathAnimation != nullptr && !m_deathAnimation->IsFinished())
        return;
    m_dead = true;
    Uninitialise();
}
