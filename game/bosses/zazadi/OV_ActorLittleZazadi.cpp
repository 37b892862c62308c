/*
 * Builds a small creature from an animation prototype, keeps it hidden until it is released, then
 * carries it along a straight line until a fade or a hit hides it. The constructor runs
 * Initialise, which fetches the clips, places the body next to its owner and takes a melee weapon
 * from a shared pool; Uninitialise gives that weapon back. Release switches on visibility,
 * movement and collision together. Contact, impact and recall start the fade forwards and switch
 * the collision off, and Update watches that fade to hide the body when it ends.
 */
#include "game/bosses/zazadi/OV_ActorLittleZazadi.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/bosses/zazadi/OV_ZazadiParts.h"
#include "game/core/OV_CollisionManager.h"
#include "game/enemyweapons/zazadi/OV_LilZazadiMeleeWeapon.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "animation/BK_AnimationActor.h"
#include "physics/nodes/PL_CollisionNode.h"

namespace
{

// Initialise looks clips up by index, so the names must stay in the order of the Clip enum.
const char* const c_littleZazadiClipNames[ovActorLittleZazadi::Clip_Count] = {"COLOUR", "SCALE", "IDLE", "FADE"};
constexpr int c_littleZazadiBlendAdd = 4;

} // namespace

ovActorLittleZazadi::ovActorLittleZazadi(ovActorBoss* zazadi) : m_zazadi(zazadi)
{
    // The base receives the address of m_record, so the names have to be filled in before
    // PostBaseClassConstructor runs. The handler comes next because Initialise hands it to the
    // collision node.
    m_record.m_prototypeName = "AnimProto_LZ";
    m_record.m_sourceSetName = "AnimSourceSet_LZ";
    m_record.m_collisionBoxName = "CollGeo_Body";
    m_record.m_collisionTypeName = ovCollisionEntity::c_strBoss.c_str();
    PostBaseClassConstructor(&m_record, true, true);
    m_bossCollisionHandler = new ovActorBossCollisionHandler(this);
    Initialise(mlVector3DZero, mlQuaternionIdentity, zazadi != nullptr ? zazadi->GetCreature() : nullptr);
    ovZazadiEnableCollision(m_collisionNode, false);
    ovAnimationManager::CompileStateBlocksForExternallyCreatedActor(m_animationActor);
}

ovActorLittleZazadi::~ovActorLittleZazadi()
{
    if (m_initialised)
        Uninitialise();
    PreBaseClassDestructor();
}

void ovActorLittleZazadi::Initialise(const mlVector3D&, const mlQuaternion&, ovCreatureBase*)
{
    ovSceneNodeUtil::SetPixelBlendTree(*m_animationActor, c_littleZazadiBlendAdd);
    ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*m_animationActor);

    spSceneNode* owner = m_zazadi != nullptr ? m_zazadi->GetNode() : nullptr;
    ovZazadiShow(m_animationActor, false);
    // A sibling of the owner's node, not a child, so the owner's later moves, turns and scale
    // changes do not carry over.
    m_animationActor->SetParent(owner != nullptr ? owner->GetParent() : nullptr, spSceneNode::c_last);
    m_animationActor->SetPosition(ovZazadiTranslationOf(owner));
    m_animationActor->SetOrientation(mlQuaternionIdentity);

    for (int i = 0; i < Clip_Count; ++i)
    {
        m_clips[i] = ovZazadiClip(m_animationActor, c_littleZazadiClipNames[i]);
        ovZazadiSetType(m_clips[i], bkAnimationPlaybackType::loop);
    }
    // Replaces the loop type just given to the whole set: the fade has to run once and stay at its
    // end.
    ovZazadiSetType(m_clips[Clip_Fade], bkAnimationPlaybackType::onceAndHold);
    ovZazadiPlayFrom(m_clips[Clip_Fade], -1.0f);
    for (Clip clip : {Clip_Colour, Clip_Scale, Clip_Idle})
        ovZazadiPlay(m_clips[clip], true);

    // The box answers the body until a weapon takes it over.
    if (m_collisionNode != nullptr)
    {
        m_collisionNode->SetUserData(nullptr);
        m_collisionNode->Register(kswString("ActorBoss"));
        m_collisionNode->SetCollisionHandler(m_bossCollisionHandler);
    }
    m_meleeWeapon = nullptr;
    if (ovWeaponManagerBase* pool = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_LilZazadiMelee))
    {
        ovWeaponBase* weapon = pool->GetWeapon(nullptr, 0, m_animationActor->FindNode(m_record.m_collisionBoxName));
        // The type test is what permits the cast below. A weapon of another type goes straight
        // back, so the pool does not lose it.
        if (weapon != nullptr && weapon->GetWeaponType() == ovWeaponSystem::WeaponType_LilZazadiMelee)
        {
            m_meleeWeapon = static_cast<ovLilZazadiMeleeWeapon*>(weapon);
            m_meleeWeapon->SetAttachedActor(this);
            m_meleeWeapon->ResetHealth();
        }
        else if (weapon != nullptr)
            pool->ReleaseWeapon(weapon);
    }
    ovZazadiEnableCollision(m_collisionNode, false);
    if (ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance())
        trees->AttachNode(*m_animationActor, ovManagedNodeType_Effects);
    m_initialised = true;
}

void ovActorLittleZazadi::Uninitialise()
{
    if (m_meleeWeapon != nullptr)
    {
        // Detached first, so that the weapon does not go back to the pool still pointing at this
        // actor.
        m_meleeWeapon->SetAttachedActor(nullptr);
        if (ovWeaponManagerBase* pool = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_LilZazadiMelee))
            pool->ReleaseWeapon(m_meleeWeapon);
        m_meleeWeapon = nullptr;
    }
    ovActorBoss::Uninitialise();
}

void ovActorLittleZazadi::Update(float dt)
{
    // There is no test for being shown: a recalled creature drifts on at its last velocity while
    // it fades. At 5 units a second, a step of 0.02 seconds moves it 0.1.
    m_animationActor->SetPosition(ovZazadiTranslationOf(m_animationActor) + m_velocity * dt);
    bkAnimationController* fade = m_clips[Clip_Fade];
    // A reversed fade is the fade-in, so its end must not hide the body.
    if (fade != nullptr && fade->IsPlaying() && !fade->GetPlayReverse() && fade->FinishesWithinTime(dt))
        ovZazadiShow(m_animationActor, false);
}

mlVector3D ovActorLittleZazadi::GetPosition()
{
    return ovZazadiTranslationOf(m_animationActor);
}

mlQuaternion ovActorLittleZazadi::GetOrientation()
{
    return ovZazadiRotationOf(m_animationActor);
}

spSceneNode* ovActorLittleZazadi::GetNode()
{
    return m_animationActor;
}

bool ovActorLittleZazadi::IsShown() const
{
    return ovZazadiIsShown(m_animationActor);
}

void ovActorLittleZazadi::HandleObjectCollision(plxCollisionNode*, plxCollisionNode::ObjectCollisionData* data)
{
    // Other bits may be set as well: a type of 0x6 passes the mask, 0x4 does not.
    if (data == nullptr || (static_cast<uint32_t>(data->m_otherType) & c_fadeContact) == 0)
        return;
    ovZazadiPlayFrom(m_clips[Clip_Fade], 0.0f);
    ovZazadiEnableCollision(m_collisionNode, false);
}

void ovActorLittleZazadi::ImpactOccurred()
{
    ovZazadiPlayFrom(m_clips[Clip_Fade], 0.0f);
    ovZazadiEnableCollision(m_collisionNode, false);
    // Hides the body in the same call, where a plain contact leaves that to Update at the end of
    // the fade.
    ovZazadiShow(m_animationActor, false);
}

void ovActorLittleZazadi::Release(const mlVector3D& position, const mlVector3D& velocity)
{
    ovZazadiShow(m_animationActor, true);
    m_animationActor->SetPosition(position);
    // Played in reverse from its end, the fade brings the body into view, and Update's hiding test
    // ignores it.
    ovZazadiPlayFrom(m_clips[Clip_Fade], -1.0f, true);
    m_velocity = velocity;
    ovZazadiEnableCollision(m_collisionNode, true);
    if (m_meleeWeapon != nullptr)
        m_meleeWeapon->ResetHealth();
}

void ovActorLittleZazadi::Recall()
{
    ovZazadiPlayFrom(m_clips[Clip_Fade], 0.0f);
    ovZazadiEnableCollision(m_collisionNode, false);
}
