/*
 * Animates one tentacle through two modes, idling and flinging, and fires its weapon partway
 * through the fling. SetMode is the one place that changes mode, and Update passes the frame time
 * to the current one; each mode blends its clips in and out by tweening weights. Once the fling
 * clip is past its firing point, Fire turns the fire node towards where the player should be and
 * releases the shot, and the tentacle goes back to idling. Player hits taken while idling are
 * charged to the owner's health, not to the tentacle's own.
 */
#include "game/actors/kinds/OV_ActorQueenTentacle.h"

#include "game/core/OV_Game.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_TentaclePowerupSequence.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponDamage.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/extras/effects/SP_LookAt.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Trace.h"
#include "support/KSW_Fatal.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr uint32_t c_tentacleShownFlag = 0x2;
// The contact carries a weapon's damage.
constexpr uint32_t c_tentacleDamageBit = 0x8;
constexpr float c_tentacleIdleTween = 0.5f;
constexpr float c_tentacleFlingExitTween = 0.2f;
// Indexed by the Clip enumeration, so the order of the names must follow it.
const char* const c_tentacleClipNames[ovActorQueenTentacle::Clip_Count] = {
    "MAINCYCLE", "HITSEQ", "SHOOTA", "FLING", "FLINGB", "IDLEA", "IDLEB", "BUSTED"};

void Tween(bkAnimationController* clip, float weight, float seconds)
{
    if (clip != nullptr)
        clip->StartTween(bkAnimationTweenType::eased, weight, seconds);
}

// The seconds over the clip's playback speed.
float AtSpeed(const bkAnimationController* clip, float seconds)
{
    // Turns a length of clip time into real time: 0.5 seconds of a clip played at speed 2 pass in
    // 0.25. A missing clip or a speed of zero leaves the seconds as they are, which also avoids a
    // division by zero.
    return clip != nullptr && clip->GetPlaybackSpeed() != 0.0f ? seconds / clip->GetPlaybackSpeed() : seconds;
}

} // namespace

ovActorQueenTentacle::ovActorQueenTentacle(ovActorBase* owner, float phase) : m_queen(owner), m_phase(phase)
{
    m_tentacleData = new ovActorBossStaticData;
    m_tentacleData->m_prototypeName = "AnimProto_Tentacle";
    m_tentacleData->m_sourceSetName = "AnimSourceSet_Tentacle";
    m_tentacleData->m_collisionBoxName = "CollGeo_Body";
    m_tentacleData->m_collisionTypeName = "BossEntity";
    PostBaseClassConstructor(m_tentacleData, true, true);
    m_bossCollisionHandler = new ovActorBossCollisionHandler(this);
    m_fireNode = m_animationActor->FindNode("FIRE");
    m_surfaceAnimation->SetEdgeSetIdentifier("Tentacle");
    m_surfacePartition = m_surfaceAnimation->RegisterPartition(*m_surfaceAnimation);
}

ovActorQueenTentacle::~ovActorQueenTentacle()
{
    PreBaseClassDestructor();
    // An actor deleted while still in play gives its weapon back here. Being called from a
    // destructor, this is always this class's own Uninitialise.
    if (m_initialised)
        Uninitialise();
    delete m_bossCollisionHandler;
    m_bossCollisionHandler = nullptr;
    delete m_tentacleData;
    m_tentacleData = nullptr;
}

void ovActorQueenTentacle::Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                                      ovCreatureBase* creature)
{
    ovActorBoss::Initialise(position, orientation, creature);
    SetHealth(GetMaxHealth());
    m_animationActor->m_suspended = false;
    m_animationActor->SetAttribute(c_tentacleShownFlag, true);

    for (int i = 0; i < Clip_Count; ++i)
    {
        m_clips[i] = m_animationActor->GetController(kswString(c_tentacleClipNames[i]));
        // A clip the model lacks stays null. Tween, AtSpeed and the fling mode all accept that.
        if (m_clips[i] == nullptr)
            continue;
        m_clips[i]->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        m_clips[i]->SetPlaybackSpeed(c_playbackSpeed);
    }
    if (bkAnimationController* cycle = m_clips[Clip_MainCycle])
    {
        cycle->SetPlaybackType(bkAnimationPlaybackType::loop);
        cycle->SetPlaying(true);
        // The phase is a fraction of the cycle, so tentacles with different phases do not sway in
        // step: in a 6 second cycle a phase of 1/3 starts at 2 seconds.
        cycle->SetTime(m_phase * cycle->GetLength());
    }
    if (m_clips[Clip_HitSeq] != nullptr)
        m_clips[Clip_HitSeq]->SetPlaybackType(bkAnimationPlaybackType::loop);

    m_bodyNode = m_animationActor->FindNode("CollGeo_Body");
    m_firePending = false;
    // Needs the clips fetched above. Uninitialise leaves the mode set, so on a second Initialise
    // this call first runs the exit of the old mode, which tweens those clips.
    SetMode(&ovActorQueenTentacle::IdleMode);

    m_fireRequest = nullptr;
    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QueenTentacle);
    m_weapon = manager != nullptr ? manager->GetWeapon(creature, 0, m_fireNode) : nullptr;
    // No manager at all is accepted and leaves the tentacle unarmed; a manager that has no weapon
    // to give is fatal.
    if (manager != nullptr && m_weapon == nullptr)
        KSW_FATAL("Failed to get a weapon for a listed ATTACK for %s weapon type\n",
                  ovWeaponSystem::GetWeaponStringFromType(ovWeaponSystem::WeaponType_QueenTentacle).c_str());

    // Frees the sequence of an earlier Initialise that no Uninitialise followed; otherwise the
    // pointer is null and this does nothing.
    delete m_powerupSequence;
    m_powerupSequence = new ovTentaclePowerupSequence(*m_animationActor);
    m_flingTweenOutStarted = false;
}

void ovActorQueenTentacle::Uninitialise()
{
    delete m_powerupSequence;
    m_powerupSequence = nullptr;
    if (m_weapon != nullptr)
        if (ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QueenTentacle))
            manager->ReleaseWeapon(m_weapon);
    // A weapon given back belongs to the manager again.
    m_weapon = nullptr;
    m_fireRequest = nullptr;
    ovActorBoss::Uninitialise();
}

void ovActorQueenTentacle::Update(float seconds)
{
    if (m_powerupSequence != nullptr)
        m_powerupSequence->Update();
    if (m_mode != nullptr)
        (this->*m_mode)(ModeParam_Update, seconds);
}

// The old mode's exit runs while m_mode still names it, and the new one's enter runs after the
// change. Setting the current mode again therefore runs both its exit and its enter, and null is
// allowed on either side.
void ovActorQueenTentacle::SetMode(Mode mode)
{
    if (m_mode != nullptr)
        (this->*m_mode)(ModeParam_Exit, 0.0f);
    m_mode = mode;
    if (m_mode != nullptr)
        (this->*m_mode)(ModeParam_Enter, 0.0f);
}

void ovActorQueenTentacle::IdleMode(ModeParam param, float)
{
    if (param == ModeParam_Enter)
        Tween(m_clips[Clip_MainCycle], 1.0f, c_tentacleIdleTween);
    else if (param == ModeParam_Exit)
        Tween(m_clips[Clip_MainCycle], 0.0f, c_tentacleIdleTween);
}

void ovActorQueenTentacle::FlingMode(ModeParam param, float seconds)
{
    bkAnimationController* fling = m_clips[Clip_Fling];
    bkAnimationController* cycle = m_clips[Clip_MainCycle];
    if (param == ModeParam_Enter)
    {
        // The two tweens cross-fade the idle cycle into the fling, each timed by its own clip's
        // playback speed.
        Tween(fling, 1.0f, AtSpeed(fling, s_tweenInTime));
        Tween(cycle, 0.0f, AtSpeed(cycle, s_tweenInTime));
        return;
    }
    if (param == ModeParam_Exit)
    {
        Tween(fling, 0.0f, c_tentacleFlingExitTween);
        return;
    }
    if (fling == nullptr)
        return;
    // The pending flag gives one shot per order: the clip's time stays past the firing point on
    // later frames, so the time alone would fire again.
    if (fling->GetTime() > FIRE_TIME && m_firePending)
    {
        Fire();
        m_firePending = false;
        // Runs this mode's exit and the idle mode's enter at once, but does not leave this call:
        // the check below is still made in the same update.
        SetMode(&ovActorQueenTentacle::IdleMode);
    }
    // Starts the fade early enough to end with the clip: with a fade of 0.3 seconds and a frame of
    // 0.02, it begins once the clip finishes within 0.32. The flag keeps the tweens from being
    // restarted on each later frame, when the condition still holds.
    if (fling->FinishesWithinTime(seconds + s_tweenOutTime) && !m_flingTweenOutStarted)
    {
        Tween(fling, 0.0f, AtSpeed(fling, s_tweenOutTime));
        Tween(cycle, 1.0f, AtSpeed(cycle, s_tweenOutTime));
        m_flingTweenOutStarted = true;
    }
}

// Solves distance = speed * t + acceleration * t * t / 2 for the positive t, the flight time of a
// shot that speeds up steadily. With a speed of 10, an acceleration of 10 and a distance of 15,
// the root is 20 and t is 1. The acceleration must not be zero, since it divides.
float ovActorQueenTentacle::LeadTime(float distance)
{
    const float root = std::sqrt(c_leadSpeed * c_leadSpeed + 2.0f * c_leadAcceleration * distance);
    return (root - c_leadSpeed) / c_leadAcceleration;
}

void ovActorQueenTentacle::Fire()
{
    ovPlayerManager* players = ovPlayerManager::GetInstance();
    ovCreatureBase* player = players != nullptr ? players->GetFirstPlayer() : nullptr;
    if (player != nullptr && m_fireNode != nullptr)
    {
        const mlVector3D at = player->GetPosition();
        // Measured to where the player is now, not to the led point, so the lead is a single
        // estimate and is not refined.
        const float distance = (at - spSceneUtil::GetWorldSpacePosition(m_fireNode)).Magnitude();
        mlVector3D aim = at;
        // The exact type is checked before the cast, because only then is there a player velocity
        // to read. Any other creature is aimed at where it stands.
        if (player->GetTypeInfo() == OV_TYPEID(ovPlayerCreature))
            aim += static_cast<ovPlayerCreature*>(player)->GetVelocity() * LeadTime(distance);
        LookAtPoint(m_fireNode, aim, mlVector3D(0.0f, 0.0f, 1.0f));
    }
    // Without a weapon the fling throws nothing.
    if (m_weapon == nullptr)
        return;
    // A request that could not be had stays null, so the next shot asks again.
    if (m_fireRequest == nullptr)
        m_fireRequest = m_weapon->GetFireRequest();
    if (m_fireRequest != nullptr)
    {
        const ovCreatureBase* owner = m_weapon->GetOwnerCreature();
        kswTraceOutput("ovActorQueenTentacle -- (Marrow ID: %d) fires %s in step %d\n",
                       owner != nullptr ? static_cast<int>(owner->GetPlacementId()) : -1,
                       ovWeaponSystem::GetWeaponName(m_weapon->GetWeaponType()),
                       static_cast<int>(ovGame::GetSimulationFrameCounter()));
        m_weapon->FireWeaponPrimary(m_fireRequest);
        // The request is spent; clearing it makes the next shot ask for a fresh one.
        m_fireRequest = nullptr;
    }
}

void ovActorQueenTentacle::HandleObjectCollision(plxCollisionNode*, plxCollisionNode::ObjectCollisionData* data)
{
    // The user data is read as weapon damage only when the type bit says so; for any other contact
    // the cast would misread the pointer.
    auto* damage = (static_cast<uint32_t>(data->m_otherType) & c_tentacleDamageBit) != 0
                       ? static_cast<ovWeaponDamageBase*>(data->m_otherUserData)
                       : nullptr;
    ovWeaponBase* weapon = damage != nullptr ? damage->GetOwnerWeapon() : nullptr;
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    // Only the player's own weapons count, and only in the idle mode, so a tentacle in its fling
    // can be neither hurt nor made to flash.
    if (weapon == nullptr || player == nullptr || weapon->GetOwnerCreature() != player || m_health <= 0.0f ||
        m_mode != &ovActorQueenTentacle::IdleMode)
        return;
    m_surfaceAnimation->FlashNow(m_surfacePartition);
    const float points = damage->GetDamage(ovWeaponDamageQuery{GetPosition(), GetCreature()});
    // The floor limits what a hit can take: with 5 health left, a hit of 8 leaves
    // c_ownerLeastHealth, not -3.
    if (m_queen != nullptr)
        m_queen->SetHealth(std::max(c_ownerLeastHealth, m_queen->GetHealth() - points));
}

mlVector3D ovActorQueenTentacle::GetPosition()
{
    const mlTransform* transform = m_animationActor->GetLocalToParentTransform();
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

mlQuaternion ovActorQueenTentacle::GetOrientation()
{
    const mlTransform* transform = m_animationActor->GetLocalToParentTransform();
    return transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}

spSceneNode* ovActorQueenTentacle::GetNode()
{
    return m_animationActor;
}

bool ovActorQueenTentacle::GetTargetPosition(int index, mlVector3D& out)
{
    if (index != 0 || m_bodyNode == nullptr)
        return false;
    // A world position, unlike GetPosition, which is relative to the parent node.
    out = spSceneUtil::GetWorldSpacePosition(m_bodyNode);
    return true;
}
