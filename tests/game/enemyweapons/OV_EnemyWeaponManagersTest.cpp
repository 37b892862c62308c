// The enemy weapon managers as the weapon system makes them for a level: each row's weapon,
// projectile and recipe, the trail stores, and the shots whose weapons add to the shared firing step.
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/zivuvod/OV_ZivuvodShortGun.h"

#include "tests/game/materials/OV_TestTextureArchive.h"
#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/effects/OV_GenericExplosionSparkle.h"
#include "game/effects/OV_RibbonCircleSparkle.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/enemyweapons/OV_EnemyMuzzleFlares.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundZone.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionManager.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace enemymanagerstest
{

using W = ovWeaponSystem;

// The record's block name as it writes itself.
std::string BlockOf(ovWeaponDamageStaticData* record)
{
    // The buffer is static and shared by every call, so the name is copied into a string before
    // the function returns.
    static char buffer[4096];
    hrTextMemoryOutputStream out(buffer, sizeof(buffer));
    {
        // The serialiser has a scope of its own, so it is gone before the buffer is read.
        hrSerialiser s(&out);
        record->Serialise(s);
    }
    const std::string text(buffer);
    // The name runs from just after the first '~' to the end of that line: "~ConstantDamageBlock"
    // and a newline give "ConstantDamageBlock". With no newline the length wraps to a huge value
    // and substr stops at the end of the text. With no '~' the result is empty, which matches no
    // expected name.
    const size_t start = text.find('~');
    return start == std::string::npos ? "" : text.substr(start + 1, text.find('\n', start) - start - 1);
}

// Brings up what a weapon manager needs to be made and fired: collision, sounds, the weapon system
// and a store of cartridges, but no weapons yet. A test then calls Start for a bare manager, or
// Lend for a weapon already given to the firer. The weapon system is global, so managers of
// several types can stand side by side in one test, and TearDown has to clear them for the next.
class ovEnemyWeaponManagersTest : public ovTest::GameFolder
{
protected:
    void SetUp() override
    {
        GameFolder::SetUp();
        plCollisionManager::Startup(16, 256, 16, 8);
        // Shots launched play their sounds: the players need the sounds' classes, not a sound list.
        ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
        // Comes after the sound table is allocated and before the players start. The table itself
        // goes in TearDown, once the players are shut down.
        ovSoundList::SetSoundIDNames();
        ovSoundZoneManager::Startup();
        ovOneShotSoundPlayer::Startup();
        ovLoopingSoundPlayer::Startup();
        // Earlier tests may have left their own makers: the game's are registered at start-up.
        for (int32_t type = 0; type < W::c_weaponTypeCount; ++type)
            if (const char* name = W::GetManagerClassName(type))
                W::RemoveManagerMaker(name);
        // Startup has to follow the loop: the other way round, the loop would take out the makers
        // just registered.
        W::Startup();
        // One class is enough here: Cartridge() asks for the first ovCartridgeEffectBase, and a
        // test that fires again ends the earlier cartridge first.
        const ovScheduledObjectDistribution table[] = {
            {&ovCartridgeEffectBase::CreationMethod, "ovCartridgeEffectBase", 4}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    void TearDown() override
    {
        // The weapon system goes first, while the archive, sound players and collision manager
        // that its weapons use still stand. The archive is reset by hand because its unique_ptr
        // would otherwise free it only when the fixture is destroyed, long after those systems are
        // down.
        W::Shutdown();
        m_archive.reset();
        ovLoopingSoundPlayer::Shutdown();
        ovOneShotSoundPlayer::Shutdown();
        ovSoundZoneManager::Shutdown();
        ovSoundList::DestroyAllSoundProperties();
        plCollisionManager::Shutdown();
        GameFolder::TearDown();
    }

    // The type's manager with an empty prototype file (every record at its defaults).
    ovWeaponManagerBase* Start(W::WeaponType type, int32_t weapons = 2, int32_t projectiles = 3)
    {
        // For a weapon named N the file is host/weapons/N/N.txt. It has to exist before
        // InitWeaponManager runs, as the records are filled from it.
        const std::string name = W::GetWeaponName(type);
        Write("host/weapons/" + name + "/" + name + ".txt", "");
        // The counts sit in a member, so the pointer handed on stays valid for the whole test.
        // Every Start writes over the same two numbers.
        m_details = {weapons, projectiles};
        // Starting a type again makes its pool anew, so weapons and projectiles taken from an
        // earlier Start of that type must not be used afterwards. Managers of other types stay as
        // they are.
        W::InitWeaponManager(type, &m_details);
        return W::GetWeaponManager(type);
    }
    // A weapon of the type lent to the firer at the node.
    ovWeaponBase* Lend(W::WeaponType type)
    {
        // Uses Start's default counts, two weapons and three projectiles. The result is null when
        // no manager was made, so callers assert on it before firing.
        ovWeaponManagerBase* manager = Start(type);
        m_muzzle.SetParent(&m_root);
        return manager != nullptr ? manager->GetWeapon(&m_firer, 0, &m_muzzle) : nullptr;
    }
    // Looks at the first cartridge object only and hides it unless it is active. Null therefore
    // means either that nothing was thrown or that the cartridge has been ended, and a second one
    // thrown while the first still flies would not be seen.
    ovCartridgeEffectBase* Cartridge() const
    {
        auto* cartridge = ovScheduledObjectArchive_FindFirstObject<ovCartridgeEffectBase>();
        return cartridge != nullptr && cartridge->IsActive() ? cartridge : nullptr;
    }

    // The weapons draw from this generator: a test seeds it, fires, seeds it again with the same
    // number and repeats the draws to work out what the shot must have used.
    shRandom m_random;
    ovTest::TestTextureArchive m_textures;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    ovTest::RecordingCreature m_firer;
    // Declared before the muzzle, so the muzzle, its child, is destroyed first.
    spSceneNode m_root;
    spSceneNode m_muzzle; // under the root: its place is its world place
    W::ManagerStartupDetails m_details;
};

// Runs one set of checks over a table of weapon types. Each row starts its manager with two
// weapons and three projectiles, then its kind decides what is expected. Melee rows and the
// launcher leave the loop early, because they lack the projectile store or the collision node that
// the later checks use.
TEST_F(ovEnemyWeaponManagersTest, EachRowMakesItsWeaponProjectileAndRecipe)
{
    // Kite and Burst both expect a muzzle effect and are checked alike. Plain and AlwaysReady
    // expect none, and AlwaysReady must also be able to fire again at once. The two melee kinds
    // differ only in the damage block their record writes.
    enum Kind
    {
        Plain,
        Kite,
        Burst,
        AlwaysReady,
        Melee,
        MeleeConstant,
        Launcher,
    };
    // A null texture or a trail of -1 skips that check, so a Burst row such as the
    // MechAutoBlaster's is still tested for its muzzle effect but not for a texture.
    const struct
    {
        W::WeaponType type;
        const char* manager;
        Kind kind;
        const char* texture; // looked up in the type's folder, or with its folder
        int32_t trail;       // -1: none
    } rows[] = {
        {W::WeaponType_EnthoranGun, "ovEnthoranWeaponManager", Plain, nullptr, -1},
        {W::WeaponType_SharkGuyAreaEffect, "ovSharkGuyAreaEffectGunManager", Plain, nullptr, 4},
        {W::WeaponType_BrainoidGun, "ovBrainoidWeaponManager", Plain, nullptr, 5},
        {W::WeaponType_CreamCornGun, "ovCreamCornWeaponManager", Kite, "/weapons/CreamCornGun/creamcorn_flare", 2},
        {W::WeaponType_DogPoopGun, "ovDogPoopWeaponManager", Kite, "/weapons/DogPoopGun/poopdoggunflare", -1},
        {W::WeaponType_SmokeyGrenade, "ovSmokeyGrenadeWeaponManager", Plain, nullptr, -1},
        {W::WeaponType_BlackRottermiteFlame, "ovBlackRottermiteFlameManager", Plain, nullptr, -1},
        {W::WeaponType_BlackRottermiteMelee, "ovBlackRottermiteMeleeWeaponManager", Melee, nullptr, -1},
        {W::WeaponType_PlantGuyGun, "ovPlantGuyGunManager", Kite, "/weapons/PlantGuyGun/plantguygunflare_32x32", -1},
        {W::WeaponType_ZuduredGun, "ovZuduredGunManager", Kite, "/weapons/ZuduredGun/Zudured_gunflare", -1},
        {W::WeaponType_HoverDroidLaser, "ovHoverDroidLaserManager", Burst, "/weapons/DreppBazooka/dispersal_sprite", -1},
        {W::WeaponType_DreppBazooka, "ovDreppBazookaManager", Burst, "/weapons/DreppBazooka/dispersal_sprite", -1},
        {W::WeaponType_SchnoovaBlaster, "ovSchnoovaBlasterManager", Plain, nullptr, -1},
        {W::WeaponType_BlueRiduriLaser, "ovBlueRiduriLaserManager", Kite,
         "/weapons/BlueRiduriLaser/blue_Ridurigunflare_32x32", -1},
        {W::WeaponType_ZevodivivuGrenade, "ovZevodivivuGrenadeManager", Plain, nullptr, 3},
        {W::WeaponType_DezevGreenProjectile, "ovDezevGreenProjectileWeaponManager", Burst, nullptr, -1},
        {W::WeaponType_DezevCaronaProjectile, "ovDezevCaronaProjectileWeaponManager", Burst, nullptr, -1},
        {W::WeaponType_DezevFireyProjectile, "ovDezevFireyProjectileWeaponManager", Plain, nullptr, -1},
        {W::WeaponType_LilZazadiMelee, "ovWeaponLilZazadiMeleeManager", Melee, nullptr, -1},
        {W::WeaponType_ZazadiAreaEffect, "ovZazadiAreaEffectWeaponManager", Plain, nullptr, -1},
        {W::WeaponType_ZazadiElectricity, "ovZazadiElectricityWeaponManager", Plain, nullptr, -1},
        {W::WeaponType_ZazadiBolt, "ovZazadiBoltWeaponManager", Plain, nullptr, -1},
        {W::WeaponType_MutantSpitEmber, "ovMutantSpitEmberWeaponManager", Plain, nullptr, -1},
        {W::WeaponType_MutantSpit, "ovMutantSpitWeaponManager", Plain, nullptr, -1},
        {W::WeaponType_MutantEyeRay, "ovMutantEyeRayWeaponManager", Plain, nullptr, -1},
        {W::WeaponType_QueenHowl, "ovQueenHowlWeaponManager", AlwaysReady, nullptr, -1},
        {W::WeaponType_QueenMelee, "ovWeaponQueenMeleeManager", Melee, nullptr, -1},
        {W::WeaponType_Minigun, "ovMinigunWeaponManager", Plain, nullptr, -1},
        {W::WeaponType_DezuzuzGunfire, "ovDezuzuzLaserManager", Kite, "/weapons/DezuzuzGunfire/sopranagunflare_32x32",
         -1},
        {W::WeaponType_RottermiteHowl, "ovRottermiteHowlWeaponManager", Plain, nullptr, -1},
        {W::WeaponType_QueenTentacle, "ovQueenTentacleWeaponManager", AlwaysReady, nullptr, -1},
        {W::WeaponType_VivizoreLaunchCannon, "ovVivizoreLaunchCannonManager", Launcher, nullptr, -1},
        {W::WeaponType_MechAutoBlaster, "ovMechAutoBlasterManager", Burst, nullptr, -1},
        {W::WeaponType_KelortianBomb, "ovKelortianBombManager", Plain, nullptr, -1},
        {W::WeaponType_Vivizore, "ovWeaponVivizoreManager", Melee, nullptr, -1},
        {W::WeaponType_MulkoranClub, "ovWeaponMulkoranManager", MeleeConstant, nullptr, -1},
        {W::WeaponType_OtassiExplosion, "ovZororExplosionManager", Plain, nullptr, -1},
        {W::WeaponType_RiduriLaser, "ovRiduriLaserManager", Kite, "/weapons/RiduriLaser/rakossgunflare_32x32", -1},
        {W::WeaponType_RuvazuvaLaser, "ovRuvazuvaLaserManager", Kite, "/weapons/RuvazuvaLaser/perengorgunflare_32x32",
         0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.manager);
        // Cleared for each row, or a lookup made by an earlier one could satisfy a later one: the
        // HoverDroidLaser and DreppBazooka rows name the same dispersal sprite.
        m_textures.m_lookups.clear();
        ovWeaponManagerBase* manager = Start(row.type, 2, 3);
        ASSERT_NE(manager, nullptr);
        // The class name shows that the type number led to the right maker, which a non-null
        // manager alone would not.
        EXPECT_STREQ(manager->GetTypeInformation().m_name, row.manager);
        ASSERT_EQ(manager->GetWeaponCount(), 2);
        ovWeaponBase* weapon = manager->GetWeaponAtIndex(0);
        EXPECT_EQ(weapon->GetWeaponType(), row.type);
        const bool melee = row.kind == Melee || row.kind == MeleeConstant;
        // Checked in both directions: a melee manager must not pass for a projectile manager, and
        // every other manager must.
        EXPECT_EQ(manager->AsProjectileManager() == nullptr, melee);
        if (melee)
        {
            // The cast is unchecked and relies on the row's kind being right, so a ranged weapon
            // must never be listed as Melee or MeleeConstant.
            auto* meleeWeapon = static_cast<ovMeleeWeaponBase*>(weapon);
            ASSERT_NE(meleeWeapon->GetDamage(), nullptr);
            // GetStaticStruct hands over a record that the caller has to delete, hence the
            // unique_ptr.
            std::unique_ptr<ovWeaponDamageStaticData> record(meleeWeapon->GetDamage()->GetStaticStruct());
            EXPECT_EQ(BlockOf(record.get()), row.kind == MeleeConstant ? "ConstantDamageBlock" : "MeleeWeaponDamageBlock");
            // The weapon comes straight from the pool and has not been lent out, so its damage
            // names no owner yet.
            EXPECT_EQ(meleeWeapon->GetDamage()->GetOwnerWeapon(), nullptr);
            EXPECT_EQ(weapon->GetMuzzleEffect(), nullptr);
            // There is no projectile store behind a melee manager, and the lines below would go
            // through a null pointer.
            continue;
        }
        ovWeaponProjectileStore* store = manager->AsProjectileManager()->GetProjectileStore();
        ASSERT_NE(store, nullptr);
        // The count is the 3 passed to Start, and the trail check further down expects the same
        // number: one trail for each projectile.
        ASSERT_EQ(store->GetProjectileCount(), 3);
        ovProjectileBase* projectile = store->GetProjectileAtIndex(0);
        // A flame jet builds its box, which ignores the world, from its record when taken.
        const bool jet = row.type == W::WeaponType_RottermiteHowl || row.type == W::WeaponType_QueenHowl;
        // Has to come before the collision node is looked at, since a jet has none until its
        // record has been applied.
        if (jet)
            projectile->ConstructFromStaticData(manager->AsProjectileManager()->GetProjectileRecord(0));
        // The launcher's rocket collides through its body; the launcher flashes at its barrels.
        if (row.kind == Launcher)
        {
            // The missing node is what is expected here, so this row must leave before the
            // assertion below that demands one.
            EXPECT_EQ(projectile->GetCollisionNode(), nullptr);
            EXPECT_NE(weapon->GetMuzzleEffect(), nullptr);
            continue;
        }
        ASSERT_NE(projectile->GetCollisionNode(), nullptr);
        // So does the Mutant's eye ray, whose box lies along the beam, and the Shnoova's flame. The
        // Kelortian's bomb flies as a player's weapon, harmless until it bursts.
        const bool bomb = row.type == W::WeaponType_KelortianBomb;
        const bool worldless =
            jet || row.type == W::WeaponType_MutantEyeRay || row.type == W::WeaponType_SchnoovaBlaster;
        EXPECT_EQ(projectile->GetCollisionNode()->GetTypeName(),
                  bomb        ? ovCollisionEntity::c_strPlayerWeapon
                  : worldless ? ovCollisionEntity::c_strAlienWeaponNoWorldCollision
                              : ovCollisionEntity::c_strAlienWeapon);
        // An equality rather than a one-way check, so a Plain row that suddenly gained a muzzle
        // effect would fail too.
        EXPECT_EQ(weapon->GetMuzzleEffect() != nullptr, row.kind == Kite || row.kind == Burst);
        if (row.texture != nullptr)
        {
            bool found = false;
            // The whole path has to match, folder included. The weapon may look up other textures
            // as well; one match among them is enough.
            for (const std::string& lookup : m_textures.m_lookups)
                found = found || lookup == row.texture;
            EXPECT_TRUE(found);
        }
        if (row.kind == AlwaysReady)
        {
            ASSERT_NE(weapon->GetFiringTraits(), nullptr);
            // Fires the traits alone, without a request or a shot, and asks again with no time
            // passed. Traits with a delay between shots would refuse here.
            weapon->GetFiringTraits()->FireWeapon();
            EXPECT_TRUE(weapon->GetFiringTraits()->QueryAbleToFire());
        }
        if (row.trail >= 0)
        {
            // The trail number picks a store in the shared trail manager. The manager keeps one
            // store per number, so two weapons given the same number would share it.
            EXPECT_EQ(ovWeaponTrailManager::Instance()->GetTrailCount(row.trail), 3);
            EXPECT_NE(ovWeaponTrailManager::Instance()->GetTrail(row.trail), nullptr);
        }
    }
    // The Zudured gun shows the Dezuzuz flare.
    ovMuzzleEffectBase* zudured = W::GetWeaponManager(W::WeaponType_ZuduredGun)->GetWeaponAtIndex(0)->GetMuzzleEffect();
    // Compares addresses, so it must be the very same light object and not one with equal values.
    // The cast holds because the Zudured row is of the Kite kind.
    EXPECT_EQ(static_cast<ovEnemyKiteMuzzleFlare*>(zudured)->GetLight(), &ovDezuzuzLaserMuzzleFlare::c_light);
    // Type 31 is the Zivuvod short gun's own manager.
    EXPECT_NE(Start(W::WeaponType_ZivuvodShortGun), nullptr);
    // A manager from Start could be of any class; the class's own instance shows that this one was
    // made.
    EXPECT_NE(ovZivuvodShortGunManager::Instance(), nullptr);
}

// Replays the random draws of a shot to predict its cartridge's velocity exactly. The order of
// draws is part of what is tested: spin, z, y, x, then speed. Swapping two of them in the gun
// would change the result even though each range stayed the same.
TEST_F(ovEnemyWeaponManagersTest, ACartridgeDrawsZYXThenTheSpeedAndFliesFromTheMuzzle)
{
    m_muzzle.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    ovWeaponBase* gun = Lend(W::WeaponType_CreamCornGun);
    ASSERT_NE(gun, nullptr);
    ovWeaponFireRequestBase* request = gun->GetFireRequest();
    ASSERT_NE(request, nullptr);
    // Seeded after the weapon is made and its request taken, so that only the draws of the shot
    // itself have to be replayed.
    m_random.Seed(777);
    ASSERT_TRUE(gun->FireWeaponPrimary(request));
    ovCartridgeEffectBase* cartridge = Cartridge();
    ASSERT_NE(cartridge, nullptr);
    m_random.Seed(777);
    // The CreamCorn bolt takes its starting spin first.
    (void)m_random.GetIntegerBelow(359u);
    // Each draw is a statement of its own because the order of evaluation inside one constructor
    // call is not fixed. With every draw at 0.5 the direction is (-0.35, 0, 0.9) before
    // normalising and the speed 5, which gives a velocity of about (-1.81, 0, 4.66).
    const float z = 0.8f + 0.2f * m_random.GetFloat(0.0f, 1.0f);
    const float y = -0.3f + 0.6f * m_random.GetFloat(0.0f, 1.0f);
    const float x = -0.4f + 0.1f * m_random.GetFloat(0.0f, 1.0f);
    const float speed = 4.0f + 2.0f * m_random.GetFloat(0.0f, 1.0f);
    mlVector3D direction(x, y, z);
    direction.Normalise();
    const mlVector3D velocity = cartridge->GetParticle().GetVelocity();
    EXPECT_NEAR(velocity.x, direction.x * speed, 1e-4f);
    EXPECT_NEAR(velocity.y, direction.y * speed, 1e-4f);
    EXPECT_NEAR(velocity.z, direction.z * speed, 1e-4f);
    // The cartridge has not been updated yet, so it still has the muzzle's z of 3.
    EXPECT_EQ(cartridge->GetParticle().GetPosition().z, 3.0f);
    EXPECT_EQ(cartridge->GetParameters(), &c_CreamCornCartridge);
    // A refused fire throws nothing.
    cartridge->End();
    // The first cartridge was ended just above, so if this refused shot threw another, Cartridge()
    // would find it below.
    EXPECT_FALSE(gun->FireWeaponPrimary(request));
    EXPECT_EQ(Cartridge(), nullptr);
}

// Fires once for each of eight fixed seeds. The velocity has to lie wholly on the y axis with a
// speed from 4 to 6, and both directions have to turn up among the shots.
TEST_F(ovEnemyWeaponManagersTest, TheDezuzuzCartridgeLeavesAlongTheGunsYAxisOnly)
{
    ovWeaponBase* gun = Lend(W::WeaponType_DezuzuzGunfire);
    ASSERT_NE(gun, nullptr);
    // Index 0 records a shot towards negative y and index 1 one towards positive y: a velocity of
    // -4.5 sets the first, 5.2 the second.
    bool sides[2] = {false, false};
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
    {
        m_random.Seed(seed);
        ovWeaponFireRequestBase* request = gun->GetFireRequest();
        ASSERT_NE(request, nullptr);
        ASSERT_TRUE(gun->FireWeaponPrimary(request));
        ovCartridgeEffectBase* cartridge = Cartridge();
        ASSERT_NE(cartridge, nullptr);
        const mlVector3D v = cartridge->GetParticle().GetVelocity();
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_GE(std::fabs(v.y), 4.0f);
        EXPECT_LE(std::fabs(v.y), 6.0f);
        sides[v.y > 0.0f ? 1 : 0] = true;
        cartridge->End();
        // The store holds three projectiles and the loop fires eight times, so all three are put
        // back after each shot. Otherwise the fourth request would find none free.
        for (int32_t i = 0; i < 3; ++i)
            static_cast<ovProjectileWeaponManagerBase*>(W::GetWeaponManager(W::WeaponType_DezuzuzGunfire))
                ->GetProjectileStore()
                ->GetProjectileAtIndex(i)
                ->Cleanup();
    }
    EXPECT_TRUE(sides[0] && sides[1]);
}

TEST_F(ovEnemyWeaponManagersTest, TheRuvazuvaRingAndTheZororExplosion)
{
    ovWeaponBase* laser = Lend(W::WeaponType_RuvazuvaLaser);
    ASSERT_NE(laser, nullptr);
    ASSERT_NE(ovRuvazuvaLaser::m_ribbonStateBlock, nullptr);
    // The count is taken before the shot and compared as a difference, as the total may already
    // include rings from earlier tests.
    const int32_t rings = ovRibbonCircleSparkle::GetRequestCount();
    ASSERT_TRUE(laser->FireWeaponPrimary(laser->GetFireRequest()));
    EXPECT_EQ(ovRibbonCircleSparkle::GetRequestCount(), rings + 1);
    const ovRibbonCircleSparkle::Request& ring = ovRibbonCircleSparkle::GetLastRequest();
    EXPECT_EQ(ring.m_stateBlock, ovRuvazuvaLaser::m_ribbonStateBlock);
    EXPECT_EQ(ring.m_parent, nullptr);
    EXPECT_EQ(ring.m_startSize, 0.3f);
    EXPECT_EQ(ring.m_endSize, 1.8f);
    EXPECT_EQ(ring.m_duration, 0.3f);
    EXPECT_EQ(ring.m_colour, 0xFFFFFFFFu);
    EXPECT_EQ(ring.m_count, 4);
    EXPECT_NEAR(ring.m_drift.x, -0.6f, 1e-6f);
    EXPECT_EQ(ring.m_width, 0.08f);
    ASSERT_NE(Cartridge(), nullptr);
    EXPECT_EQ(Cartridge()->GetParameters(), &c_ruvazuvaCartridge);

    // Placed away from the muzzle, which stays at the origin: the explosion's y of 6 below can
    // only come from the firer.
    m_firer.PlaceAt(mlVector3D(5.0f, 6.0f, 7.0f));
    ovWeaponBase* zoror = Lend(W::WeaponType_OtassiExplosion);
    ASSERT_NE(zoror, nullptr);
    // The explosion lent from a pool of kind 15 (its model not loaded: no actor).
    ovSparkleManager::Startup();
    // Two are loaded so that the second can show whether another explosion was lent while the
    // first is still active.
    ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_GenericExplosionSparkle2, 2);
    const auto lent = [](uint32_t i)
    { return ovSparkleManager::GetInstance()->GetSparkle(ovSparkleBase::SparkleType_GenericExplosionSparkle2, i); };
    ASSERT_TRUE(zoror->FireWeaponPrimary(zoror->GetFireRequest()));
    ASSERT_TRUE(lent(0)->IsActive());
    EXPECT_FALSE(lent(1)->IsActive());
    EXPECT_EQ(lent(0)->GetScale(), 0.6f);
    EXPECT_EQ(lent(0)->GetPosition().y, 6.0f);
    // Without a firer: the shot, no explosion.
    ovWeaponFireRequestBase* request = zoror->GetFireRequest();
    ASSERT_NE(request, nullptr);
    // Clears the firer on the request only; the weapon itself is still lent to m_firer.
    request->SetFirer(nullptr);
    EXPECT_TRUE(zoror->FireWeaponPrimary(request));
    EXPECT_FALSE(lent(1)->IsActive());
    ovSparkleManager::Shutdown();
}

TEST_F(ovEnemyWeaponManagersTest, TheQueenTentacleReAimsAndLetsGoOfItsProjectile)
{
    m_muzzle.SetPosition(mlVector3D(1.0f, 0.0f, 0.0f));
    ovWeaponBase* tentacle = Lend(W::WeaponType_QueenTentacle);
    ASSERT_NE(tentacle, nullptr);
    ovWeaponFireRequestBase* request = tentacle->GetFireRequest();
    ASSERT_NE(request, nullptr);
    // Kept before firing because the shot clears the request's pointer, and the state and
    // orientation are read afterwards.
    ovProjectileBase* projectile = request->GetProjectile();
    ASSERT_TRUE(tentacle->FireWeaponPrimary(request));
    EXPECT_EQ(request->GetProjectile(), nullptr);
    EXPECT_EQ(projectile->GetState(), ovProjectileState_InFlight);
    // The aim point lies 20 ahead of the muzzle and 0.2 above it, so a muzzle at x = 1 gives x =
    // 21 and z = 0.2.
    const mlVector3D aim = ovQueenTentacleWeapon::AimPoint(mlVector3D(1.0f, 0.0f, 0.0f), mlQuaternionIdentity);
    EXPECT_EQ(aim.x, 21.0f);
    EXPECT_EQ(aim.z, 0.2f);
    // Aim point minus muzzle. The projectile's forward axis is x, so turning mlVectorX by its
    // orientation has to give this direction, which rises by about 0.01.
    mlVector3D expected(20.0f, 0.0f, 0.2f);
    expected.Normalise();
    const mlVector3D forward = projectile->GetOrientation().TransformVector(mlVectorX);
    EXPECT_NEAR(forward.x, expected.x, 1e-4f);
    EXPECT_NEAR(forward.z, expected.z, 1e-4f);
    // A reset after the shot leaves the projectile in flight.
    request->Reset();
    EXPECT_EQ(projectile->GetState(), ovProjectileState_InFlight);

    // A request without projectile: the step runs (the request is spent), the shot does not.
    request = tentacle->GetFireRequest();
    ASSERT_NE(request, nullptr);
    // Released before the pointer is cleared, since the request is the projectile's holder and
    // would no longer hand it back.
    request->GetProjectile()->Release();
    request->SetProjectile(nullptr);
    EXPECT_FALSE(tentacle->FireWeaponPrimary(request));
    EXPECT_FALSE(request->GetActive());
    EXPECT_EQ(tentacle->GetActiveTime(), 0.0f);
}

TEST_F(ovEnemyWeaponManagersTest, TheDreppChargeRunsFromTheFirstChargeValueToTheShot)
{
    auto* bazooka = static_cast<ovDreppBazooka*>(Lend(W::WeaponType_DreppBazooka));
    ASSERT_NE(bazooka, nullptr);
    ASSERT_NE(ovDreppBazooka::m_chargeStateBlock, nullptr);
    // Minus one marks a weapon that is not charging, which keeps it apart from a charge of 0.
    EXPECT_EQ(bazooka->GetCharge(), -1.0f);
    bazooka->WeaponCharge(0.25f);
    bazooka->WeaponCharge(0.5f);
    // The latest value replaces the one before: 0.25 and then 0.5 leave 0.5, not 0.75.
    EXPECT_EQ(bazooka->GetCharge(), 0.5f);
    ASSERT_TRUE(bazooka->FireWeaponPrimary(bazooka->GetFireRequest()));
    EXPECT_EQ(bazooka->GetCharge(), -1.0f);
    // -1 is no charge at all.
    bazooka->WeaponCharge(-1.0f);
    EXPECT_EQ(bazooka->GetCharge(), -1.0f);
    // At a charge of 1 the sprite has shrunk to nothing, whatever the 0.7; at 0 it has the full
    // size passed as the second argument.
    EXPECT_EQ(ovDreppBazooka::ChargeSpriteSize(1.0f, 0.7f), 0.0f);
    EXPECT_FLOAT_EQ(ovDreppBazooka::ChargeSpriteSize(0.0f, 0.5f), 0.5f);
}

TEST_F(ovEnemyWeaponManagersTest, TheSharedBlocksAreFreedByTheLastWeaponOfTheirClass)
{
    // The live counts are exact, so the test relies on no weapon of these classes being left from
    // an earlier test.
    Start(W::WeaponType_RuvazuvaLaser, 3, 1);
    Start(W::WeaponType_DreppBazooka, 2, 1);
    EXPECT_EQ(ovRuvazuvaLaser::GetLiveCount(), 3);
    EXPECT_NE(ovRuvazuvaLaser::m_ribbonStateBlock, nullptr);
    // A second start makes the pool anew, and the block with it.
    Start(W::WeaponType_RuvazuvaLaser, 2, 1);
    // Two and not five: the three weapons of the first pool are gone.
    EXPECT_EQ(ovRuvazuvaLaser::GetLiveCount(), 2);
    EXPECT_NE(ovRuvazuvaLaser::m_ribbonStateBlock, nullptr);
    // TearDown shuts the weapon system down once more after this, so a second Shutdown in a row
    // has to be harmless.
    W::Shutdown();
    EXPECT_EQ(ovRuvazuvaLaser::GetLiveCount(), 0);
    EXPECT_EQ(ovRuvazuvaLaser::m_ribbonStateBlock, nullptr);
    EXPECT_EQ(ovDreppBazooka::GetLiveCount(), 0);
    EXPECT_EQ(ovDreppBazooka::m_chargeStateBlock, nullptr);
}

} // namespace enemymanagerstest
