/*
 * Small helpers that the Zazadi's parts use on clips, actors and scene nodes, and for aiming at
 * the player. Those that take a pointer accept null and answer with a neutral result, so callers
 * can chain them without checks of their own. None of them keeps any state.
 */
#include "game/bosses/zazadi/OV_ZazadiParts.h"

#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationActor.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Transform.h"

namespace
{

constexpr uint32_t c_zazadiShownFlag = 0x2;

} // namespace

bkAnimationController* ovZazadiClip(bkAnimationActor* actor, const char* name)
{
    return actor != nullptr ? actor->GetController(kswString(name)) : nullptr;
}

void ovZazadiSetType(bkAnimationController* clip, bkAnimationPlaybackType type)
{
    if (clip != nullptr)
        clip->SetPlaybackType(type);
}

void ovZazadiPlay(bkAnimationController* clip, bool playing)
{
    if (clip != nullptr)
        clip->SetPlaying(playing);
}

// The playback speed is left as it is, so a clip last set to speed 0 stays on the frame chosen
// here. Direction and time are set before the clip starts.
void ovZazadiPlayFrom(bkAnimationController* clip, float time, bool reverse)
{
    if (clip == nullptr)
        return;
    clip->SetPlayReverse(reverse);
    clip->SetTime(time < 0.0f ? clip->GetLength() : time);
    clip->SetPlaying(true);
}

float ovZazadiTimeOf(const bkAnimationController* clip)
{
    return clip != nullptr ? clip->GetTime() : 0.0f;
}

bool ovZazadiFinishesWithin(const bkAnimationController* clip, float seconds)
{
    // Counting a missing clip as ended lets a mode that waits for it move on instead of waiting
    // for ever.
    return clip == nullptr || clip->FinishesWithinTime(seconds);
}

void ovZazadiShow(bkAnimationActor* actor, bool shown)
{
    if (actor == nullptr)
        return;
    actor->m_suspended = !shown;
    actor->SetAttribute(c_zazadiShownFlag, shown);
}

// Both halves of ovZazadiShow must hold; an actor that is drawn but suspended does not count as
// shown.
bool ovZazadiIsShown(const bkAnimationActor* actor)
{
    return actor != nullptr && !actor->m_suspended && actor->HasAttribute(c_zazadiShownFlag);
}

mlVector3D ovZazadiTranslationOf(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

mlQuaternion ovZazadiRotationOf(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}

mlVector3D ovZazadiWorldPosition(const spSceneNode* node)
{
    if (node == nullptr)
        return mlVector3DZero;
    mlTransform world;
    // Takes in the transforms of the parents too, unlike ovZazadiTranslationOf, which stops at the
    // node's own.
    spSceneUtil::BuildLocalToWorldTransform(world, node);
    return world.GetTranslation();
}

plxCollisionNode* ovZazadiCollisionNode(spSceneNode* node)
{
    // The exact type is compared first, which makes the downcast valid.
    return node != nullptr && node->GetTypeInformation() == plxCollisionNode::GetStaticTypeInformation()
               ? static_cast<plxCollisionNode*>(node)
               : nullptr;
}

void ovZazadiEnableCollision(plxCollisionNode* node, bool enabled)
{
    if (node == nullptr)
        return;
    if (enabled)
        node->Enable();
    else
        node->Disable();
}

ovCreatureBase* ovZazadiPlayer()
{
    ovPlayerManager* players = ovPlayerManager::GetInstance();
    return players != nullptr ? players->GetFirstPlayer() : nullptr;
}

mlVector3D ovZazadiPlayerVelocity(const ovCreatureBase& player)
{
    // Only the player's own class has the velocity read here, so the type check has to guard the
    // cast.
    return player.GetTypeInfo() == OV_TYPEID(ovPlayerCreature)
               ? static_cast<const ovPlayerCreature&>(player).GetVelocity()
               : mlVector3DZero;
}

mlVector3D ovZazadiLeadAim(const ovCreatureBase& player, const mlVector3D& from, float speed)
{
    const mlVector3D at = player.GetPosition();
    // The distance over the speed is the flight time. From 20 units away at speed 40 it is 0.5 s,
    // so a player running at 4 units a second is led by 2. The distance is to where the player
    // stands now, so the lead is an estimate. The speed must not be 0.
    return at + mlVector3D(0.0f, 0.0f, 1.0f) + ovZazadiPlayerVelocity(player) * ((at - from).Magnitude() / speed);
}
