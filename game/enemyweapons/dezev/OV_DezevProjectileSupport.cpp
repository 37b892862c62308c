/*
 * Carries out the firing step that the Dezev weapons share and keeps a running tally of shots and
 * hits for each kind. Firing hands a projectile over from the request to the world, while the
 * tally is changed only through the count and reset functions and read back as numbers or as a
 * trace line.
 */
#include "game/enemyweapons/dezev/OV_DezevProjectileSupport.h"

#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponFiringTraits.h"
#include "game/weapons/OV_WeaponBase.h"

#include "support/ML_Quaternion.h"

namespace
{

// One set for the whole program, indexed directly by kind, so ovDezevShot_Count itself must not be
// passed as a kind. The numbers add up until they are reset.
ovDezevShotCounts s_counts[ovDezevShot_Count];

} // namespace

bool ovDezevFireProjectile(ovProjectileWeaponBase& weapon, ovWeaponFireRequestBase* request)
{
    if (weapon.BaseFireWeaponInternal(request) == nullptr)
        return false;
    mlVector3D position;
    mlQuaternion orientation;
    request->GetPositionAndOrientation(position, orientation);
    ovProjectileBase* projectile = request->GetProjectile();
    if (projectile == nullptr)
        return false;
    // The shared step told the traits of a held shot only; these weapons count every shot.
    if (weapon.GetFiringTraits() != nullptr && !request->GetButtonUpFire())
        weapon.GetFiringTraits()->FireWeapon();
    projectile->Setup(&weapon, position, orientation);
    // Taken off only after Setup has launched it, so the request no longer refers to a projectile
    // in flight. On the refusing paths above, the request is left as it was.
    request->SetProjectile(nullptr);
    return true;
}

void ovDezevBeginFlash(ovSpriteBehaviour_GenericFlash& flash, const mlVector3D& position)
{
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    // With no archive or no free sprite the flash is not begun, and the caller is not told.
    if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
        flash.Begin(*sprite, position, 1.0f);
}

void ovDezevCountShot(ovDezevShot kind)
{
    ++s_counts[kind].m_shots;
}

void ovDezevCountHit(ovDezevShot kind, bool creature)
{
    ++(creature ? s_counts[kind].m_creatureHits : s_counts[kind].m_wallHits);
}

const ovDezevShotCounts& ovDezevGetShotCounts(ovDezevShot kind)
{
    return s_counts[kind];
}

void ovDezevResetShotCounts()
{
    for (ovDezevShotCounts& counts : s_counts)
        counts = {};
}

std::string ovDezevShotTraceLine(ovDezevShot kind)
{
    const ovDezevShotCounts& c = s_counts[kind];
    // The order must match the enum's values, since the kind is the index.
    static const char* const c_names[ovDezevShot_Count] = {"green", "carona", "firey"};
    return std::string("Dezev ") + c_names[kind] + " shots " + std::to_string(c.m_shots) + " creature hits " +
           std::to_string(c.m_creatureHits) + (kind == ovDezevShot_Firey ? " shockwaves " : " wall hits ") +
           std::to_string(c.m_wallHits);
}
