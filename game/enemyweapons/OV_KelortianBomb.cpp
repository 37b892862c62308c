/*
 * Drops bombs from a weapon and turns their impact into a short damaging splash. GetFireRequest
 * reserves a free bomb and loads it into the request, and FireWeaponPrimary places that bomb,
 * gives it its velocity and empties the request. The bomb carries one area effect, whose collision
 * sphere is kept out of the scene between bursts. Occur puts the sphere at the impact point and
 * starts the visuals, and Update takes it out again once the splash logic has counted down.
 */
#include "game/enemyweapons/OV_KelortianBomb.h"

#include "game/actors/kinds/OV_ActorKelortian.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/enemyweapons/OV_EnemyLaserBolts.h"
#include "game/enemyweapons/OV_KelortianBombVisuals.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "physics/nodes/PL_CollisionNode.h"

namespace
{

constexpr char c_splashMaterial[] = "ovKelortianBomb";

// Takes the sphere out of play without deleting it, so the next Occur can attach and enable the
// same node again.
void LeaveScene(plxCollisionNode& node)
{
    node.Disable();
    node.SetParent(nullptr);
    node.SetAttribute(ovProjectileBase::c_drawVolumeAttribute, false);
}

} // namespace

// Splash logic.

const kswString ovKelortianBombLogicStaticData::c_blockString("KelortianBombLogicBlock");
const kswString ovKelortianBombLogicStaticData::c_damageRadiusString("DamageRadius:");

bool ovKelortianBombLogicStaticData::Serialise(hrSerialiser& s)
{
    // Only a read starts from the default; resetting on a write would store the default in place
    // of the current radius.
    if (s.Input())
        SetDefault();
    if (ovWeaponRecord::Begin(s, c_blockString.c_str()) &&
        ovWeaponRecord::Value(s, c_damageRadiusString.c_str(), m_damageRadius) && ovWeaponRecord::End(s))
        return true;
    SetDefault();
    return false;
}

void ovKelortianBombLogic::Setup()
{
    ovAreaEffectLogicBase::Setup();
    // Refills the count so the same logic object can serve one burst after another. Without a
    // Setup the count starts at 0 and the first Update already returns false.
    m_stepsLeft = c_steps;
}

bool ovKelortianBombLogic::Update(float dt)
{
    ovAreaEffectLogicBase::Update(dt);
    // Counts calls, not time: from 2, the first update leaves 1 and returns true, the second
    // leaves 0 and returns false.
    --m_stepsLeft;
    return m_stepsLeft > 0;
}

float ovKelortianBombLogic::GetRadius() const
{
    const auto* data = static_cast<const ovKelortianBombLogicStaticData*>(m_staticData);
    return data != nullptr ? data->m_damageRadius : ovKelortianBombLogicStaticData().m_damageRadius;
}

// Splash.

ovKelortianBombAreaEffect::ovKelortianBombAreaEffect(ovAreaEffectProjectileBase* projectile)
    : m_projectile(projectile),
      m_splashNode(new plxCollisionNode(ovCollisionEntity::c_strAlienWeapon, mlVector3DZero, 1.0f)),
      m_splashHandler(new ovKelortianBombSplashCollisionHandler(this))
{
    m_splashNode->SetCollisionHandler(m_splashHandler);
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_splashNode, ovManagedNodeType_Weapons);
    m_splashNode->Register(c_splashMaterial);
    m_splashNode->Disable();
    // Parked without a parent until Occur attaches it.
    m_splashNode->SetParent(nullptr);
    m_visual = new ovKelortianBombVisual;
    m_logic = new ovKelortianBombLogic;
    m_damage = new ovConstantDamage;
    // The sphere carries the damage object created just above, so replacing m_damage later also
    // needs a new SetUserData call.
    m_splashNode->SetUserData(m_damage);
}

ovKelortianBombAreaEffect::~ovKelortianBombAreaEffect()
{
    // This body runs before the base destructor, so the sphere that refers to the damage object
    // goes before the base part is torn down.
    delete m_splashHandler;
    delete m_splashNode;
}

ovKelortianBombVisual* ovKelortianBombAreaEffect::GetBlastVisual() const
{
    // Valid because the constructor stores this type in m_visual; another kind of visual there
    // would break the cast.
    return static_cast<ovKelortianBombVisual*>(m_visual);
}

void ovKelortianBombAreaEffect::Occur(const mlVector3D& position)
{
    ovAreaEffectBase::Occur(position);
    m_position = position;
    // The node has no parent between bursts, so it has to join the tree again each time.
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_splashNode, ovManagedNodeType_Weapons);
    m_splashNode->Enable();
    m_splashNode->SetAttribute(ovProjectileBase::c_drawVolumeAttribute, false);
    m_splashNode->SetPosition(position);
    // The sphere was built with radius 1, so the scale is the damage radius itself: 0.025 by
    // default.
    m_splashNode->SetScale(m_logic->GetRadius());
    GetBlastVisual()->TriggerBlastWave(position + mlVector3D(0.0f, 0.0f, c_waveLift), mlVectorZ, m_logic->GetRadius());
    ovEnemyBoltSoundPlayer().PlayVoice(ovSoundList::Kelortian_Bomb_Explode, position, c_soundPriority);
}

bool ovKelortianBombAreaEffect::Update(float dt)
{
    // Only the logic decides how long the sphere stays; the blast visuals started by Occur run on
    // their own durations.
    if (m_logic->Update(dt))
        return true;
    LeaveScene(*m_splashNode);
    return false;
}

// Bomb.

ovKelortianBombProjectile::ovKelortianBombProjectile()
{
    CreateCollisionData(ovCollisionEntity::c_strPlayerWeapon);
    // SetInitialVelocity and GetVelocity cast m_logic to this type without a check, so the two
    // must change together.
    m_logic = new ovPhysicsProjectileLogic;
    m_visual = new ovKelortianBombProjectileVisual;
    m_areaEffect = new ovKelortianBombAreaEffect(this);
    DisableCollision();
}

void ovKelortianBombProjectile::TriggerSound(const mlVector3D& position)
{
    ovEnemyBoltSoundPlayer().PlayVoice(ovSoundList::Kelortian_Bomb_Drop, position, c_soundPriority);
}

void ovKelortianBombProjectile::SetInitialVelocity(const mlVector3D& velocity)
{
    static_cast<ovPhysicsProjectileLogic*>(m_logic)->SetInitialVelocity(velocity);
}

mlVector3D ovKelortianBombProjectile::GetVelocity() const
{
    return static_cast<const ovPhysicsProjectileLogic*>(m_logic)->GetVelocity();
}

// Weapon.

ovKelortianBomb::ovKelortianBomb() : ovWeaponBase(ovWeaponSystem::WeaponType_KelortianBomb)
{
    m_fireRequest = new ovWeaponFireRequestBase(this);
}

// Loads a bomb in three stages: free the one still held, look for a bomb of this weapon's level,
// then ask the base for a shot. The new bomb is reserved only when both the search and the base
// succeed.
ovWeaponFireRequestBase* ovKelortianBomb::GetFireRequest()
{
    // A bomb still loaded from an ask that did not fire goes free first, as a projectile weapon's does.
    ovProjectileBase* held = m_fireRequest->GetProjectile();
    // All three tests matter: a bomb that has left the reserved state, or that another weapon has
    // reserved, must not be released from here.
    const bool holding = held != nullptr && held->GetState() == ovProjectileState_Reserved &&
                         held->GetReservingWeapon() == this;
    // Released before the search so that the held bomb can be found again, even when it is the
    // only one available.
    if (holding)
        held->Release();
    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_KelortianBomb);
    ovProjectileWeaponManagerBase* bombs = manager != nullptr ? manager->AsProjectileManager() : nullptr;
    ovProjectileBase* bomb = bombs != nullptr ? bombs->FindProjectile(m_weaponLevel) : nullptr;
    ovWeaponFireRequestBase* request = bomb != nullptr ? ovWeaponBase::GetFireRequest() : nullptr;
    if (request == nullptr)
    {
        // A refusal restores the earlier reservation, so the bomb still loaded in the request does
        // not stay open to other weapons.
        if (holding)
            held->Reserve(this);
        return nullptr;
    }
    bomb->Reserve(this);
    request->SetProjectile(bomb);
    return request;
}

mlVector3D ovKelortianBomb::DropVelocity(const mlQuaternion& orientation) const
{
    mlVector3D velocity = mlVector3DZero;
    ovActorBase* actor = m_ownerCreature != nullptr ? m_ownerCreature->GetActor() : nullptr;
    // The type test guards the cast below. With a Kelortian moving at (3, 0, 0) and the muzzle
    // facing +X the result is (4, 0, 0); any other owner, or none, gives (1, 0, 0).
    if (actor != nullptr && actor->GetTypeInfo() == OV_TYPEID(ovActorKelortian))
        velocity = static_cast<ovActorKelortian*>(actor)->GetVelocity();
    return velocity + orientation.TransformVector(mlVectorX) * c_dropSpeed;
}

bool ovKelortianBomb::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    mlVector3D position;
    mlQuaternion orientation;
    request->GetPositionAndOrientation(position, orientation);
    auto* bomb = static_cast<ovKelortianBombProjectile*>(request->GetProjectile());
    // The base step has already run by now, so a request without a bomb returns false only after
    // that step was taken.
    if (bomb == nullptr)
        return false;
    const mlVector3D velocity = DropVelocity(orientation);
    bomb->Setup(this, position, orientation);
    // Comes after Setup, so nothing Setup does to the logic can replace the launch velocity.
    bomb->SetInitialVelocity(velocity);
    // The bomb is in flight now; emptying the request keeps the next GetFireRequest from treating
    // it as still loaded.
    request->SetProjectile(nullptr);
    return true;
}
