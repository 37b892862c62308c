/*
 * Creates the enemy weapons and registers the makers of their managers and trails. RegisterClasses
 * gives the weapon system and the trail manager a name, a type id and a Make function for each
 * class. A WeaponCreationMethod here creates the gun first, because a muzzle effect takes its
 * owner in the constructor, then attaches the effect if the gun has one and returns the gun. The
 * Ruvazuva laser and the Drepp bazooka also fill a static state block shared by all guns of their
 * class.
 */
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"

#include "game/enemyweapons/OV_EnemyMuzzleFlares.h"
#include "game/enemyweapons/zivuvod/OV_ZivuvodShortGun.h"
#include "game/weapons/OV_WeaponSystem.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "render/extras/textures/SP_TextureArchive.h"

spTexture* ovEnemyWeaponTexture(const char* name)
{
    // Also called by the trail code. A missing archive gives a null texture, and the weapon or
    // trail is still built.
    spTextureArchive* archive = spTextureArchive::GetInstance();
    return archive != nullptr ? archive->GetTexture(name) : nullptr;
}

namespace
{

// A kite flare of the class for the weapon, its texture from the weapon type's folder.
template <class Flare>
ovWeaponBase* WithKiteFlare(ovWeaponBase* weapon, const char* texture, float lifetime = Flare::c_lifetime)
{
    // The default lifetime is looked up in the flare class itself, so the Ruvazuva's own 0.15 s
    // hides the 0.08 s the other kite flares inherit. The flare gets the weapon as its owner and
    // the weapon gets the flare as its effect.
    weapon->SetMuzzleEffect(new Flare(weapon, lifetime, ovEnemyWeaponTexture(texture)));
    return weapon;
}

} // namespace

ovWeaponBase* ovCreamCornWeaponManager::WeaponCreationMethod()
{
    return WithKiteFlare<ovCreamCornLaserMuzzleFlare>(new ovCreamCornGun, "creamcorn_flare");
}

ovWeaponBase* ovDogPoopWeaponManager::WeaponCreationMethod()
{
    return WithKiteFlare<ovDogPoopLaserMuzzleFlare>(new ovDogPoopGun, "poopdoggunflare");
}

ovWeaponBase* ovPlantGuyGunManager::WeaponCreationMethod()
{
    return WithKiteFlare<ovPlantGuyGunMuzzleFlare>(new ovPlantGuyGun, "plantguygunflare_32x32");
}

ovWeaponBase* ovZuduredGunManager::WeaponCreationMethod()
{
    // Shares the flare class of the Dezuzuz laser, so a change to that class's light or shape
    // alters both guns; only the texture differs.
    return WithKiteFlare<ovDezuzuzLaserMuzzleFlare>(new ovZuduredGun, "Zudured_gunflare");
}

ovWeaponBase* ovDezuzuzLaserManager::WeaponCreationMethod()
{
    return WithKiteFlare<ovDezuzuzLaserMuzzleFlare>(new ovDezuzuzLaser, "sopranagunflare_32x32");
}

ovWeaponBase* ovBlueRiduriLaserManager::WeaponCreationMethod()
{
    return WithKiteFlare<ovBlueRiduriLaserMuzzleFlare>(new ovBlueRiduriLaser, "blue_Ridurigunflare_32x32");
}

ovWeaponBase* ovRiduriLaserManager::WeaponCreationMethod()
{
    return WithKiteFlare<ovRiduriLaserMuzzleFlare>(new ovRiduriLaser, "rakossgunflare_32x32");
}

ovWeaponBase* ovRuvazuvaLaserManager::WeaponCreationMethod()
{
    auto* weapon = new ovRuvazuvaLaser;
    // The block is static, so the first gun built creates it and later ones reuse it. The texture
    // is therefore looked up only that first time, and since no single gun owns the block, a gun
    // must not delete it.
    if (ovRuvazuvaLaser::m_ribbonStateBlock == nullptr)
        ovRuvazuvaLaser::m_ribbonStateBlock =
            ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEnemyWeaponTexture("perengorsquare"));
    return WithKiteFlare<ovRuvazuvaMuzzleFlare>(weapon, "perengorgunflare_32x32");
}

ovWeaponBase* ovHoverDroidLaserManager::WeaponCreationMethod()
{
    auto* weapon = new ovHoverDroidLaser;
    // No texture is passed, because the effect finds its own in a fixed folder and does not depend
    // on the current directory.
    weapon->SetMuzzleEffect(new ovHoverDroidLaserMuzzleEffect(weapon));
    return weapon;
}

ovWeaponBase* ovDreppBazookaManager::WeaponCreationMethod()
{
    auto* weapon = new ovDreppBazooka;
    // The effect looks up its texture in the directory current at this moment, so that directory
    // has to be the right one before the weapon is created.
    weapon->SetMuzzleEffect(new ovDreppBazookaMuzzleEffect(weapon));
    // Uses the same texture name as the muzzle effect but a separate block: the effect deletes its
    // own when it is destroyed, while this one is shared by every bazooka and has to outlast each
    // of them.
    if (ovDreppBazooka::m_chargeStateBlock == nullptr)
        ovDreppBazooka::m_chargeStateBlock =
            ovWeaponVisualUtility::BuildAdditiveStateBlock(ovEnemyWeaponTexture("dispersal_sprite"));
    return weapon;
}

// The Queen's weapons bring their own always-ready traits.
ovWeaponBase* ovQueenHowlWeaponManager::WeaponCreationMethod()
{
    // No muzzle effect is attached here, unlike the guns above.
    return new ovQueenHowlWeapon;
}

ovWeaponBase* ovQueenTentacleWeaponManager::WeaponCreationMethod()
{
    return new ovQueenTentacleWeapon;
}

// A manager or trail class that is not listed here is not registered by this function, so a new
// one needs its own line as well as a static Make.
void ovEnemyWeaponManagers::RegisterClasses()
{
// The class name becomes the registered string, so the ovRiduriLaserManager line registers
// "ovRiduriLaserManager" with &ovRiduriLaserManager::Make, and renaming a class changes the name
// it is found by. The macro supplies the semicolon, which is why the lines below have none.
#define OV_REGISTER_MANAGER(Name) ovWeaponSystem::RegisterManagerMaker(#Name, OV_TYPEID(Name), &Name::Make);
    OV_REGISTER_MANAGER(ovRuvazuvaLaserManager)
    OV_REGISTER_MANAGER(ovRiduriLaserManager)
    OV_REGISTER_MANAGER(ovZororExplosionManager)
    OV_REGISTER_MANAGER(ovWeaponMulkoranManager)
    OV_REGISTER_MANAGER(ovWeaponVivizoreManager)
    OV_REGISTER_MANAGER(ovKelortianBombManager)
    OV_REGISTER_MANAGER(ovRottermiteHowlWeaponManager)
    OV_REGISTER_MANAGER(ovDezuzuzLaserManager)
    OV_REGISTER_MANAGER(ovMinigunWeaponManager)
    OV_REGISTER_MANAGER(ovZevodivivuGrenadeManager)
    OV_REGISTER_MANAGER(ovBlueRiduriLaserManager)
    OV_REGISTER_MANAGER(ovHoverDroidLaserManager)
    OV_REGISTER_MANAGER(ovSchnoovaBlasterManager)
    OV_REGISTER_MANAGER(ovDreppBazookaManager)
    OV_REGISTER_MANAGER(ovZuduredGunManager)
    OV_REGISTER_MANAGER(ovPlantGuyGunManager)
    OV_REGISTER_MANAGER(ovEnthoranWeaponManager)
    OV_REGISTER_MANAGER(ovBlackRottermiteMeleeWeaponManager)
    OV_REGISTER_MANAGER(ovBlackRottermiteFlameManager)
    OV_REGISTER_MANAGER(ovSmokeyGrenadeWeaponManager)
    OV_REGISTER_MANAGER(ovDogPoopWeaponManager)
    OV_REGISTER_MANAGER(ovCreamCornWeaponManager)
    OV_REGISTER_MANAGER(ovBrainoidWeaponManager)
    OV_REGISTER_MANAGER(ovSharkGuyAreaEffectGunManager)
    OV_REGISTER_MANAGER(ovMechAutoBlasterManager)
    OV_REGISTER_MANAGER(ovMechSuperCannonManager)
    OV_REGISTER_MANAGER(ovVivizoreLaunchCannonManager)
    OV_REGISTER_MANAGER(ovQueenTentacleWeaponManager)
    OV_REGISTER_MANAGER(ovWeaponQueenMeleeManager)
    OV_REGISTER_MANAGER(ovQueenHowlWeaponManager)
    OV_REGISTER_MANAGER(ovMutantEyeRayWeaponManager)
    OV_REGISTER_MANAGER(ovMutantSpitWeaponManager)
    OV_REGISTER_MANAGER(ovMutantSpitEmberWeaponManager)
    OV_REGISTER_MANAGER(ovZazadiBoltWeaponManager)
    OV_REGISTER_MANAGER(ovZazadiElectricityWeaponManager)
    OV_REGISTER_MANAGER(ovZazadiAreaEffectWeaponManager)
    OV_REGISTER_MANAGER(ovWeaponLilZazadiMeleeManager)
    OV_REGISTER_MANAGER(ovDezevFireyProjectileWeaponManager)
    OV_REGISTER_MANAGER(ovZivuvodShortGunManager)
    OV_REGISTER_MANAGER(ovDezevCaronaProjectileWeaponManager)
    OV_REGISTER_MANAGER(ovDezevGreenProjectileWeaponManager)
#undef OV_REGISTER_MANAGER
#define OV_REGISTER_TRAIL(Name) ovWeaponTrailManager::RegisterTrailMaker(#Name, OV_TYPEID(Name), &Name::Make);
    OV_REGISTER_TRAIL(ovRuvazuvaBoltTrail)
    OV_REGISTER_TRAIL(ovCreamCornTrail)
    OV_REGISTER_TRAIL(ovZevodivivuGrenadeTrail)
    OV_REGISTER_TRAIL(ovSharkGuyAreaEffectTrail)
    OV_REGISTER_TRAIL(ovBrainoidTrail)
#undef OV_REGISTER_TRAIL
}
