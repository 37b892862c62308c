/*
 * Carries a shot from the asking to the launch. GetFireRequest hands out the weapon's one request
 * object, marked active, and FireWeaponPrimary passes it to BaseFireWeaponInternal, which clears
 * that mark, so a grant pays for at most one shot. A projectile weapon also keeps a pooled
 * projectile reserved between the two calls, and whoever drops the request has to give it back.
 * The weapon owns its traits, muzzle effect and request; creature, node, projectile and tuning
 * record are borrowed pointers.
 */
#include "game/weapons/OV_WeaponBase.h"

#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponFiringTraits.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"

// Fire request.

void ovWeaponFireRequestBase::Reset()
{
    m_active = false;
    m_firer = nullptr;
    m_target = nullptr;
    m_targetOffsetIndex = 0;
    // Only a projectile still waiting for this shot goes back to the pool; one in flight flies on.
    if (m_projectile != nullptr && m_projectile->GetState() == ovProjectileState_Reserved)
        m_projectile->Release();
    // Dropped in either case, so that a later Reset cannot release a projectile which another
    // weapon has reserved since.
    m_projectile = nullptr;
    m_buttonUpFire = false;
}

void ovWeaponFireRequestBase::GetPositionAndOrientation(mlVector3D& position, mlQuaternion& orientation)
{
    if (m_hasExplicitTransform)
    {
        position = m_localToWorld.GetTranslation();
        orientation = m_localToWorld.GetRotation();
        return;
    }
    spSceneNode* node = m_owner != nullptr ? m_owner->GetWeaponNode() : nullptr;
    if (node == nullptr)
    {
        position = mlVector3DZero;
        orientation = mlQuaternionIdentity;
        return;
    }
    position = spSceneUtil::GetWorldSpacePosition(node);
    orientation = spSceneUtil::GetWorldSpaceOrientation(node);
}

void ovWeaponFireRequestBase::SetLocalToWorldTransform(const mlTransform& transform)
{
    m_localToWorld.SetRotation(transform.GetRotation());
    m_localToWorld.SetTranslation(transform.GetTranslation());
    m_hasExplicitTransform = true;
}

// The count is declared before the array and so is initialised first; the array size relies on
// that order. A count of 0 or less becomes 1, which keeps index 0 valid.
ovWeaponFireRequestMultiBarrel::ovWeaponFireRequestMultiBarrel(ovWeaponBase* owner, int32_t barrelCount)
    : ovWeaponFireRequestBase(owner), m_barrelCount(barrelCount > 0 ? barrelCount : 1),
      m_barrels(new ovWeaponBarrel[static_cast<size_t>(m_barrelCount)])
{
}

ovWeaponFireRequestMultiBarrel::~ovWeaponFireRequestMultiBarrel()
{
    delete[] m_barrels;
}

void ovWeaponFireRequestMultiBarrel::AdvanceToNextBarrel()
{
    // With 3 barrels the index runs 0, 1, 2, 0; with one it goes to 1 and straight back to 0.
    if (++m_currentBarrel >= m_barrelCount)
        m_currentBarrel = 0;
}

void ovWeaponFireRequestMultiBarrel::GetPositionAndOrientation(mlVector3D& position,
                                                               mlQuaternion& orientation)
{
    // Stays the identity when the weapon has no node, so the shot then leaves from the barrel's
    // own offset.
    mlTransform node;
    spSceneNode* weaponNode = m_owner != nullptr ? m_owner->GetWeaponNode() : nullptr;
    if (weaponNode != nullptr)
        spSceneUtil::BuildLocalToWorldTransform(node, weaponNode);
    const ovWeaponBarrel& barrel = m_barrels[m_currentBarrel];
    mlTransform local(barrel.m_orientation, barrel.m_offset, 1.0f);
    mlTransform combined;
    mlCombineTransform(combined, local, node);
    position = combined.GetTranslation();
    orientation = combined.GetRotation();
}

// Muzzle effect.

void ovMuzzleEffectBase::Initialise(ovWeaponFireRequestBase*)
{
    // A shot during a running flash starts it over.
    m_elapsed = 0.0f;
    m_active = true;
}

void ovMuzzleEffectBase::Update(float dt)
{
    m_elapsed += dt;
    // The clock runs on after the flash has ended, and it starts out equal to the duration, so
    // Deinitialise is called again on later updates and even before a first shot. An override has
    // to bear repeated calls.
    if (m_elapsed > m_duration)
        Deinitialise();
}

// Weapon.

ovWeaponBase::~ovWeaponBase()
{
    delete m_firingTraits;
    delete m_muzzleEffect;
    delete m_fireRequest;
}

void ovWeaponBase::SetMuzzleEffect(ovMuzzleEffectBase* effect)
{
    // Setting the same effect again must not reach the delete, or the weapon would keep a pointer
    // to freed memory.
    if (effect == m_muzzleEffect)
        return;
    delete m_muzzleEffect;
    m_muzzleEffect = effect;
}

void ovWeaponBase::SetFiringTraits(ovWeaponFiringTraitsBase* traits)
{
    if (traits == m_firingTraits)
        return;
    delete m_firingTraits;
    m_firingTraits = traits;
}

void ovWeaponBase::SetWeaponLevel(int32_t level)
{
    m_weaponLevel = level;
    // A weapon going back to the pool gets level -1; its traits keep the old record until the next
    // borrower's level replaces it.
    if (level == -1 || m_firingTraits == nullptr)
        return;
    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(m_weaponType);
    // With projectile traits a record also refills the clip and stops the reloads, so setting even
    // the same level again reloads the weapon.
    m_firingTraits->SetStaticData(manager != nullptr ? manager->GetFiringTrait(level) : nullptr);
}

void ovWeaponBase::ResetFireRequest()
{
    if (m_fireRequest != nullptr)
        m_fireRequest->Reset();
}

ovWeaponFireRequestBase* ovWeaponBase::GetFireRequest()
{
    if (m_fireRequest == nullptr)
        return nullptr;
    if (m_firingTraits != nullptr && !m_firingTraits->QueryAbleToFire())
        return nullptr;
    m_fireRequest->SetActive(true);
    m_fireRequest->SetFirer(m_ownerCreature);
    m_fireRequest->SetTarget(nullptr);
    // Clears the pointer without releasing anything, which is why ovProjectileWeaponBase lets go
    // of a held projectile before it calls this method. The target offset index and the button-up
    // flag keep their last values.
    m_fireRequest->SetProjectile(nullptr);
    return m_fireRequest;
}

void ovWeaponBase::UpdateWeapon(float dt)
{
    if (m_muzzleEffect != nullptr)
        m_muzzleEffect->Update(dt);
    if (m_firingTraits != nullptr)
        m_firingTraits->Update(dt);
    // Meant for a lent weapon only: adding to the pooled value -1 would make GetActive answer
    // true. The manager's UpdateWeapons tests that first.
    m_activeTime += dt;
}

void ovWeaponBase::Render()
{
    if (m_muzzleEffect == nullptr)
        return;
    // These calls do not depend on IsActive; an effect that should vanish after its duration has
    // to test that itself.
    m_muzzleEffect->PreRender();
    m_muzzleEffect->Render();
    m_muzzleEffect->PostRender();
}

void ovWeaponBase::Cull()
{
    if (m_muzzleEffect != nullptr)
        m_muzzleEffect->Cull();
}

ovWeaponBase* ovWeaponBase::BaseFireWeaponInternal(ovWeaponFireRequestBase* request)
{
    if (request == nullptr || !request->GetActive())
        return nullptr;
    // Cleared before the rest, so a second call with the same request answers null until
    // GetFireRequest grants it again.
    request->SetActive(false);
    request->AdvanceToNextBarrel();
    m_activeTime = 0.0f;
    // Without the button-up flag the shot takes nothing from the clip and starts no reload.
    if (m_firingTraits != nullptr && request->GetButtonUpFire())
        m_firingTraits->FireWeapon();
    if (m_muzzleEffect != nullptr)
        m_muzzleEffect->Initialise(request);
    return this;
}

// Projectile weapon.

ovProjectileWeaponBase::ovProjectileWeaponBase(ovWeaponSystem::WeaponType type) : ovWeaponBase(type)
{
    m_fireRequest = new ovWeaponFireRequestBase(this);
}

ovWeaponFireRequestBase* ovProjectileWeaponBase::GetFireRequest()
{
    // A request asked for again before it fired gives back the projectile it holds, which nothing
    // else would free until the weapon goes back to its manager; it keeps it when no shot is granted.
    ovProjectileBase* held = m_fireRequest != nullptr ? m_fireRequest->GetProjectile() : nullptr;
    // The request's pointer alone does not prove that the projectile still belongs to this weapon,
    // so its state and its reserving weapon are checked too.
    const bool holding = held != nullptr && held->GetState() == ovProjectileState_Reserved &&
                         held->GetReservingWeapon() == this;
    // Released before the search so that it can be found again: with a pool of one, a second ask
    // would otherwise come back empty.
    if (holding)
        held->Release();
    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(m_weaponType);
    ovProjectileWeaponManagerBase* projectiles =
        manager != nullptr ? manager->AsProjectileManager() : nullptr;
    ovProjectileBase* projectile =
        projectiles != nullptr ? projectiles->FindProjectile(m_weaponLevel) : nullptr;
    ovWeaponFireRequestBase* request = projectile != nullptr ? ovWeaponBase::GetFireRequest() : nullptr;
    if (request == nullptr)
    {
        // The request's pointer is cleared only on a grant, so here it still names the held
        // projectile, and the reservation is restored to match.
        if (holding)
            held->Reserve(this);
        return nullptr;
    }
    projectile->Reserve(this);
    request->SetProjectile(projectile);
    return request;
}

bool ovProjectileWeaponBase::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    mlVector3D position;
    mlQuaternion orientation;
    // Read after the shared step, because that step has already moved a multi-barrel request to
    // the barrel this shot uses.
    request->GetPositionAndOrientation(position, orientation);
    ovProjectileBase* projectile = request->GetProjectile();
    if (projectile == nullptr)
        return false;
    projectile->Setup(this, position, orientation);
    // The projectile is on its own from here; with the pointer cleared, neither Reset nor the next
    // GetFireRequest touches it.
    request->SetProjectile(nullptr);
    return true;
}
