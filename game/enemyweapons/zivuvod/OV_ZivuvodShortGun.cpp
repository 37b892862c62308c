/*
 * Fires three projectiles as one formation. GetFireRequest reserves them, and FireWeaponPrimary
 * either launches all three into a free group or gives them back and refuses. From then on the
 * manager's UpdateWeapons moves each flying group: its logic computes three positions, with slot 0
 * leading, and Apply writes them onto the projectiles still in flight. A group becomes free again
 * when none of its projectiles is flying.
 */
#include "game/enemyweapons/zivuvod/OV_ZivuvodShortGun.h"

#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/zivuvod/OV_ZivuvodShortProjectile.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include <algorithm>

namespace
{

// Forward in a projectile's own axes; both logics and the gun turn it by the orientation to get
// the line of flight.
const mlVector3D c_shortGunX(1.0f, 0.0f, 0.0f);
constexpr float c_shortGunDegree = 3.14159265f / 180.0f;
constexpr float c_secondFlareAhead = 0.3f;
constexpr float c_firstFlareLife = 0.1f;
constexpr float c_secondFlareLife = 0.08f;

// Frees a projectile the weapon still holds reserved.
void FreeReserved(ovProjectileBase* projectile, const ovWeaponBase* weapon)
{
    // Both tests matter: a projectile that has since been launched, or that another weapon has
    // reserved, must not be released from here.
    if (projectile != nullptr && projectile->GetState() == ovProjectileState_Reserved &&
        projectile->GetReservingWeapon() == weapon)
        projectile->Release();
}

} // namespace

// Group logics.

void ovProjectileGroupLogicBase::Initialise(ovProjectileBase* const* projectiles)
{
    for (int32_t i = 0; i < c_count; ++i)
    {
        // An empty slot keeps whatever position it had; Apply skips it as well.
        if (projectiles[i] == nullptr)
            continue;
        m_positions[i] = projectiles[i]->GetPosition();
        m_orientations[i] = projectiles[i]->GetOrientation();
    }
    m_elapsed = 0.0f;
}

void ovProjectileGroupLogicBase::Apply(ovProjectileBase* const* projectiles)
{
    for (int32_t i = 0; i < c_count; ++i)
    {
        ovProjectileBase* projectile = projectiles[i];
        // A projectile that has stopped flying is left where it is. Its slot's position still
        // moves on inside the logic, so the wings keep their course after the leader is gone.
        if (projectile == nullptr || projectile->GetState() != ovProjectileState_InFlight)
            continue;
        projectile->SetPosition(m_positions[i]);
        projectile->SetOrientation(m_orientations[i]);
    }
}

float ovProjectileGroupLogic_LimitedSpread::Spread(float elapsed)
{
    // The time left, not the time gone. Its square is taken off the full width, so the wings open
    // quickly and then ease out: at half the spread time they are at three quarters of c_widest.
    const float u = std::clamp(c_spreadTime - elapsed, 0.0f, c_spreadTime);
    return std::clamp(c_widest - c_widest * u * u / (c_spreadTime * c_spreadTime), 0.0f, c_widest);
}

void ovProjectileGroupLogic_LimitedSpread::Update(float dt)
{
    // Read before the clock advances, so on the first step the width is zero and all three share
    // one position.
    const float w = Spread(m_elapsed);
    const mlVector3D back(-c_fallBack * w / c_widest, 0.0f, 0.0f);
    const mlVector3D forward = m_orientations[0].TransformVector(c_shortGunX);
    // Only the turn about Z is used, and the offsets have no Z part, so the wings stay level with
    // the leader even when the shot is pitched up or down.
    const mlQuaternion heading(mlAxis_Z, ovScriptRoutines::ExtractSafeAxisZ(m_orientations[0]));
    // The leader moves first, because the wings are placed relative to its new position.
    m_positions[0] = m_positions[0] + forward * (c_speed * dt);
    m_positions[1] = m_positions[0] + heading.TransformVector(back + mlVector3D(0.0f, w, 0.0f));
    m_positions[2] = m_positions[0] + heading.TransformVector(back + mlVector3D(0.0f, -w, 0.0f));
    m_elapsed += dt;
}

void ovProjectileGroupLogic_Twirl::Update(float dt)
{
    const mlVector3D forward = m_orientations[0].TransformVector(c_shortGunX);
    // The angle comes from the total time and is applied to the original offsets, so no rounding
    // error builds up from step to step.
    const mlQuaternion turn(forward, c_degreesPerSecond * m_elapsed * c_shortGunDegree);
    const mlVector3D a = turn.TransformVector(m_orientations[0].TransformVector(mlVector3D(0.0f, c_radius, 0.0f)));
    // The opposite offset under the same turn, which keeps the two wings half a turn apart.
    const mlVector3D c = turn.TransformVector(m_orientations[0].TransformVector(mlVector3D(0.0f, -c_radius, 0.0f)));
    m_positions[0] = m_positions[0] + forward * (c_speed * dt);
    m_positions[1] = m_positions[0] + a - forward * c_behind;
    m_positions[2] = m_positions[0] + c - forward * c_behind;
    m_elapsed += dt;
}

// Group.

ovProjectileGroup::ovProjectileGroup()
    : m_spreadLogic(new ovProjectileGroupLogic_LimitedSpread), m_twirlLogic(new ovProjectileGroupLogic_Twirl),
      m_logic(m_twirlLogic)
{
}

ovProjectileGroup::~ovProjectileGroup()
{
    // The group owns both logics. m_logic merely points at one of them and must not be deleted
    // itself.
    delete m_spreadLogic;
    delete m_twirlLogic;
}

bool ovProjectileGroup::Add(ovProjectileBase* projectile)
{
    // The first empty slot is taken, so the order of adding decides who leads: the first one added
    // to a cleared group gets slot 0.
    for (ovProjectileBase*& slot : m_projectiles)
    {
        if (slot == nullptr)
        {
            slot = projectile;
            return true;
        }
    }
    return false;
}

void ovProjectileGroup::Clear()
{
    // The pointers are dropped without releasing the projectiles, and the chosen logic is kept for
    // the next volley.
    std::fill(std::begin(m_projectiles), std::end(m_projectiles), nullptr);
    m_state = State_Free;
}

void ovProjectileGroup::Update(float dt)
{
    // A group that is merely taken is still being filled and must not be moved.
    if (m_state != State_Flying)
        return;
    m_logic->Update(dt);
    m_logic->Apply(m_projectiles);
    bool any = false;
    for (ovProjectileBase*& slot : m_projectiles)
    {
        // Forgotten once it stops flying, so the group does not hold on to a projectile that may
        // be used again. The others keep their slots, and no wing becomes leader.
        if (slot != nullptr && slot->GetState() != ovProjectileState_InFlight)
            slot = nullptr;
        any = any || slot != nullptr;
    }
    if (!any)
        Clear();
}

// Request.

void ovWeaponFireRequestMultiProjectile::ClearProjectiles()
{
    // Just forgets the projectiles, which is right after a launch; ReleaseProjectiles hands back
    // those still reserved first.
    std::fill(std::begin(m_projectiles), std::end(m_projectiles), nullptr);
}

void ovWeaponFireRequestMultiProjectile::ReleaseProjectiles()
{
    for (ovProjectileBase* projectile : m_projectiles)
        FreeReserved(projectile, m_owner);
    ClearProjectiles();
}

void ovWeaponFireRequestMultiProjectile::Reset()
{
    ReleaseProjectiles();
    ovWeaponFireRequestBase::Reset();
}

// Gun.

ovZivuvodShortGun::ovZivuvodShortGun(ovZivuvodShortGunManager* manager)
    : ovWeaponBase(ovWeaponSystem::WeaponType_ZivuvodShortGun), m_manager(manager)
{
    m_fireRequest = new ovWeaponFireRequestMultiProjectile(this);
}

ovZivuvodShortGun::~ovZivuvodShortGun()
{
    delete m_secondFlare;
}

void ovZivuvodShortGun::SetSecondFlare(ovZivuvodShortGunFlare* flare)
{
    // The gun owns its flare, so the new one must not be the one already held.
    delete m_secondFlare;
    m_secondFlare = flare;
}

ovWeaponFireRequestBase* ovZivuvodShortGun::GetFireRequest()
{
    ovWeaponFireRequestMultiProjectile* request = GetMultiRequest();
    if (request == nullptr)
        return nullptr;
    // What an unfired request held goes back first, or each ask would keep three more.
    request->ReleaseProjectiles();
    int32_t slot = 0;
    // Slots are filled from the front and a failed search is skipped. With two projectiles found,
    // slot 2 stays null; the request is still returned, but FireWeaponPrimary will refuse it.
    for (int32_t i = 0; i < ovWeaponFireRequestMultiProjectile::c_count && m_manager != nullptr; ++i)
    {
        ovProjectileBase* projectile = m_manager->FindProjectile(m_weaponLevel);
        if (projectile == nullptr)
            continue;
        projectile->Reserve(this);
        request->m_projectiles[slot++] = projectile;
    }
    // When the base refuses, the reservations just made are undone, or the projectiles would stay
    // held for a shot that cannot happen.
    if (ovWeaponBase::GetFireRequest() == nullptr)
    {
        request->ReleaseProjectiles();
        return nullptr;
    }
    return request;
}

bool ovZivuvodShortGun::FireWeaponPrimary(ovWeaponFireRequestBase* base)
{
    auto* request = static_cast<ovWeaponFireRequestMultiProjectile*>(base);
    // Only this gun's own request is accepted, which also makes the cast above valid.
    if (request == nullptr || request != GetMultiRequest())
        return false;
    mlVector3D position;
    mlQuaternion orientation;
    request->GetPositionAndOrientation(position, orientation);
    const mlVector3D forward = orientation.TransformVector(c_shortGunX);
    ovProjectileGroup* group = m_manager != nullptr ? m_manager->FindFreeGroup() : nullptr;
    const bool full = std::all_of(std::begin(request->m_projectiles), std::end(request->m_projectiles),
                                  [](const ovProjectileBase* p) { return p != nullptr; });
    // The base's firing step comes last in the test, so it does not run for a shot that lacks a
    // projectile or a group.
    if (!full || group == nullptr || BaseFireWeaponInternal(request) == nullptr)
    {
        request->ReleaseProjectiles();
        return false;
    }
    if (m_secondFlare != nullptr)
    {
        m_secondFlare->Initialise(request);
        m_secondFlare->PlaceAt(position + forward * c_secondFlareAhead);
    }
    group->m_state = ovProjectileGroup::State_Taken;
    for (int32_t i = 0; i < ovWeaponFireRequestMultiProjectile::c_count; ++i)
    {
        auto* projectile = static_cast<ovZivuvodShortProjectile*>(request->m_projectiles[i]);
        // The leader gets side 0, both wings side 1.
        projectile->SetSide(i == 0 ? 0 : 1);
        projectile->Setup(this, position, orientation);
        group->Add(projectile);
    }
    group->m_state = ovProjectileGroup::State_Flying;
    // Must follow Setup: the logic copies its starting positions and orientations from the
    // projectiles and sets its clock to zero.
    group->m_logic->Initialise(group->m_projectiles);
    // Cleared rather than released, since the projectiles now belong to the flying group.
    request->ClearProjectiles();
    return true;
}

void ovZivuvodShortGun::UpdateWeapon(float dt)
{
    if (m_secondFlare != nullptr)
        m_secondFlare->Update(dt);
    ovWeaponBase::UpdateWeapon(dt);
}

void ovZivuvodShortGun::Render()
{
    if (m_secondFlare != nullptr)
    {
        m_secondFlare->PreRender();
        m_secondFlare->Render();
        m_secondFlare->PostRender();
    }
    ovWeaponBase::Render();
}

void ovZivuvodShortGun::Cull()
{
    if (m_secondFlare != nullptr)
        m_secondFlare->Cull();
    ovWeaponBase::Cull();
}

// Manager.

void ovZivuvodShortGunManager::Startup(const ovWeaponSystem::ManagerStartupDetails* details)
{
    ovProjectileWeaponManagerBase::Startup(details);
    for (const char* trail : {"ZivuvodShortLaserTrail", "ZivuvodLaserTrail2"})
        ovEnemyWeaponTexture(trail);
}

ovWeaponBase* ovZivuvodShortGunManager::WeaponCreationMethod()
{
    auto* gun = new ovZivuvodShortGun(this);
    auto* first =
        new ovDogPoopLaserMuzzleFlare(gun, c_firstFlareLife, ovEnemyWeaponTexture("blue_rakossgunflare_32x32"));
    first->m_startScale = 1.0f;
    first->m_endScale = 3.0f;
    gun->SetMuzzleEffect(first);
    auto* second =
        new ovZivuvodShortGunFlare(gun, c_secondFlareLife, ovEnemyWeaponTexture("fonariishortgunflare_32x32"));
    second->m_startScale = 1.0f;
    second->m_endScale = 3.0f;
    gun->SetSecondFlare(second);
    return gun;
}

ovProjectileBase* ovZivuvodShortGunManager::ProjectileCreationMethod()
{
    return new ovZivuvodShortProjectile;
}

void ovZivuvodShortGunManager::UpdateWeapons(float dt)
{
    ovProjectileWeaponManagerBase::UpdateWeapons(dt);
    // Run after the base's step, so the formation's positions are the last ones written here.
    for (ovProjectileGroup& group : m_groups)
        group.Update(dt);
}

ovProjectileGroup* ovZivuvodShortGunManager::FindFreeGroup()
{
    for (ovProjectileGroup& group : m_groups)
    {
        if (group.m_state == ovProjectileGroup::State_Free)
            return &group;
    }
    // With every group in use the gun cannot fire, and FireWeaponPrimary returns the reserved
    // projectiles.
    return nullptr;
}

ovZivuvodShortGunManager* ovZivuvodShortGunManager::Instance()
{
    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_ZivuvodShortGun);
    // The type must match exactly, so a manager of a derived type is turned down too; this is what
    // makes the cast below valid.
    if (manager == nullptr || &manager->GetTypeInformation() != &GetStaticTypeInformation())
        return nullptr;
    return static_cast<ovZivuvodShortGunManager*>(manager);
}

void ovZivuvodShortGunManager::UseSpreadLogic()
{
    ovZivuvodShortGunManager* manager = Instance();
    if (manager == nullptr)
        return;
    for (ovProjectileGroup& group : manager->m_groups)
    {
        // Cleared before the switch, because the spread logic never took the positions of a volley
        // already in the air. Such projectiles stay in flight but are no longer steered by the
        // group.
        group.Clear();
        group.m_logic = group.m_spreadLogic;
    }
}
