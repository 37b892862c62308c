// library: orv_game
// Arbitrary bytes as a weapon prototype file read as text from the host folder, by a projectile
// manager (weapon-attributes and projectile blocks of firing-trait, logic, visual and damage records),
// by the player's bolt manager (the bolt's own records), by a melee manager (weapon block of damage
// records) and by the game's Mulkoran and Queen melee managers (constant and melee damage records,
// their weapons handed a body node): a damaged file ends in counts of 1 and
// records at their defaults, never in a crash, a read outside the data, a hang or a heap block left
// behind. What loads is lent, fired from and written out again as text. The same bytes are also read
// by every damage, logic and visual record class of the game as a record of its own block, and by the
// player's Zidoder manager (Zidoder firing-trait records), whose weapons then ask for their shots. The
// player's spread, homing and plasma torch managers read them as their files too, lend a weapon of
// every level and ask it for a shot. They
// are also the player's grenade file (grenade and splash records; each level's grenade is reserved,
// thrown and stepped) and the smart bomb's damage block, and the mech auto-blaster's file, whose weapon is
// lent at every level (swapping its fire requests) and whose every level's shot is launched and stepped,
// and the mech super cannon's file (its own projectile block before each level's records), whose weapon
// of every level asks for a shot and whose every level's shell is launched and stepped. They are also
// read as a Ruvazuva bolt's visual record and as the Queen tentacle's and the flame breath's projectile
// records, which their projectiles then take, and as the regular enemies' bolt records (the Hover Droid
// beam's traits, the bolts' sprites and kites, the harpoon and grenade models), whose bolts are then
// fired and stepped. Last they are read as a rigid-body and a Hermite-curve logic record, and both
// rigid-body logics, a physical projectile and a Hermite lob fly on them. The Kelortian bomb's records
// and the ground runner's read them too, and the bomb, the Shnoova flame, the smokey grenade and the
// SharkGuy's fin fly on them.

#include "fuzz/FUZZ_Harness.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include "game/enemyweapons/OV_EnemyBoltsAndLasers.h"
#include "game/enemyweapons/OV_EnemyGunBolts.h"
#include "game/enemyweapons/OV_EnemySpriteTrails.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/OV_FlameBreathProjectile.h"
#include "game/enemyweapons/OV_GroundRunnerLogic.h"
#include "game/enemyweapons/OV_KelortianBomb.h"
#include "game/enemyweapons/OV_KelortianBombVisuals.h"
#include "game/enemyweapons/OV_HermiteCurveProjectileLogic.h"
#include "game/enemyweapons/OV_MechSuperCannonProjectile.h"
#include "game/enemyweapons/OV_PhysicalProjectileBase.h"
#include "game/enemyweapons/OV_QueenTentacleProjectile.h"
#include "game/enemyweapons/OV_RigidBodyProjectileLogics.h"
#include "game/enemyweapons/OV_RuvazuvaLaserProjectile.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayProjectile.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_PlayerHomingWeapon.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_ProjectileVisuals.h"
#include "game/weapons/OV_QuinBoltProjectile.h"
#include "game/weapons/OV_QuinGrenadeProjectile.h"
#include "game/weapons/OV_QuinGrenadeVisuals.h"
#include "game/weapons/OV_QuinHomingProjectile.h"
#include "game/weapons/OV_QuinPlasmaTorch.h"
#include "game/weapons/OV_QuinSpreadProjectile.h"
#include "game/weapons/OV_QuinZidoderProjectile.h"
#include "game/weapons/OV_WeaponPlayerAreaEffect.h"
#include "game/weapons/OV_WeaponPlayerLaser.h"
#include "game/weapons/OV_WeaponPlayerSpread.h"
#include "game/weapons/OV_WeaponQuinSmartBomb.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionManager.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_GameConfig.h"

#include <cstdint>
#include <memory>

namespace
{

constexpr int c_outputBytes = 1 << 20;
char* s_output = nullptr;

// Writes the prototypes the manager read back out, then takes the manager down.
template <typename Manager>
void WriteBackAndDelete(Manager* manager)
{
    hrTextMemoryOutputStream out(s_output, c_outputBytes);
    {
        hrSerialiser s(&out);
        manager->WritePrototypes(s);
    }
    manager->Shutdown();
    delete manager;
}

void ReadProjectileFile()
{
    auto* manager = new ovTest::TestProjectileManager(ovWeaponSystem::WeaponType_QuinBolt);
    const ovWeaponSystem::ManagerStartupDetails details{2, 3};
    manager->Startup(&details);
    // Every level the file holds, and one past them.
    for (int32_t level = -1; level <= manager->GetFiringTraitCount(); ++level)
    {
        (void)manager->GetClipSize(level);
        if (ovProjectileBase* p = manager->FindProjectile(level))
            p->Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
        manager->UpdateWeapons(0.1f);
    }
    WriteBackAndDelete(manager);
}

// The same bytes as the bolt manager's file: firing-trait records of the bolt weapon and bolt records
// (straight logic, bolt kite, constant damage); every prototype's bolt is launched and stepped.
void ReadBoltFile()
{
    auto* manager = new ovWeaponPlayerLaserManager(ovWeaponSystem::WeaponType_QuinBolt);
    const ovWeaponSystem::ManagerStartupDetails details{1, 6};
    manager->Startup(&details);
    for (int32_t level = -1; level <= manager->GetFiringTraitCount(); ++level)
    {
        (void)manager->GetClipSize(level);
        if (ovWeaponBase* weapon = manager->GetWeapon(nullptr, level, nullptr))
        {
            (void)weapon->GetFireRequest();
            manager->ReleaseWeapon(weapon);
        }
        if (ovProjectileBase* p = manager->FindProjectile(level))
            p->Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
        manager->UpdateWeapons(0.1f);
    }
    WriteBackAndDelete(manager);
}

void ReadZidoderFile()
{
    auto* manager = new ovTest::TestZidoderManager(ovWeaponSystem::WeaponType_QuinZidoder);
    const ovWeaponSystem::ManagerStartupDetails details{1, 3};
    manager->Startup(&details);
    for (int32_t level = -1; level <= manager->GetFiringTraitCount(); ++level)
    {
        if (ovWeaponBase* weapon = manager->GetWeapon(nullptr, level, nullptr))
        {
            // Firing plays the Zidoder's sound, which needs the sound layer: the request only.
            if (weapon->GetFireRequest() != nullptr)
                weapon->ResetFireRequest();
            weapon->UpdateWeapon(0.1f);
            manager->ReleaseWeapon(weapon);
        }
    }
    WriteBackAndDelete(manager);
}

// The grenade manager's file: every level's weapon reserves a grenade and gives it back, every level's
// grenade flies a few steps; then written out again.
void ReadAreaEffectFile()
{
    auto* manager = new ovWeaponPlayerAreaEffectManager(ovWeaponSystem::WeaponType_QuinAreaEffect);
    const ovWeaponSystem::ManagerStartupDetails details{1, 2};
    manager->Startup(&details);
    for (int32_t level = -1; level <= manager->GetFiringTraitCount(); ++level)
    {
        if (ovWeaponBase* weapon = manager->GetWeapon(nullptr, level, nullptr))
        {
            if (weapon->GetFireRequest() != nullptr)
                weapon->ResetFireRequest();
            weapon->UpdateWeapon(0.1f);
            manager->ReleaseWeapon(weapon);
        }
        if (auto* grenade = static_cast<ovQuinGrenadeProjectile*>(manager->FindProjectile(level)))
        {
            grenade->Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
            grenade->SetInitialData(mlVector3D(1.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        }
        manager->UpdateWeapons(0.1f);
    }
    WriteBackAndDelete(manager);
}

// The smart bomb's damage block, every record asked for.
void ReadSmartBombFile()
{
    auto* manager = new ovQuinSmartBombManager(ovWeaponSystem::WeaponType_QuinSmartBomb);
    const ovWeaponSystem::ManagerStartupDetails details{1, 0};
    manager->Startup(&details);
    for (int32_t i = -1; i <= manager->GetDamageCount(); ++i)
        if (const ovConstantDamageStaticData* record = manager->GetStaticDamageData(i))
            (void)record->m_damage;
    manager->Shutdown();
    delete manager;
}

// The same bytes as the file of a player weapon's manager: a weapon of every level asks for a shot
// (firing plays sounds, which need the sound layer) and every prototype's projectile is launched and
// stepped.
template <typename Manager>
void ReadPlayerWeaponFile(ovWeaponSystem::WeaponType type)
{
    auto* manager = new Manager(type);
    const ovWeaponSystem::ManagerStartupDetails details{1, 4};
    manager->Startup(&details);
    for (int32_t level = -1; level <= manager->GetFiringTraitCount(); ++level)
    {
        if (ovWeaponBase* weapon = manager->GetWeapon(nullptr, level, nullptr))
        {
            if (weapon->GetFireRequest() != nullptr)
                weapon->ResetFireRequest();
            weapon->UpdateWeapon(0.1f);
            manager->ReleaseWeapon(weapon);
        }
        if (ovProjectileBase* p = manager->FindProjectile(level))
            p->Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
        manager->UpdateWeapons(0.1f);
    }
    WriteBackAndDelete(manager);
}

// The auto-blaster's file: its weapon lent at every level and one past them, each asked for a shot, and
// every level's shot launched and stepped.
void ReadAutoBlasterFile()
{
    auto* manager = new ovMechAutoBlasterManager(ovWeaponSystem::WeaponType_MechAutoBlaster);
    const ovWeaponSystem::ManagerStartupDetails details{1, 4};
    manager->Startup(&details);
    for (int32_t level = -1; level <= manager->GetFiringTraitCount(); ++level)
    {
        if (ovWeaponBase* weapon = manager->GetWeapon(nullptr, level, nullptr))
        {
            if (ovWeaponFireRequestBase* request = weapon->GetFireRequest())
                (void)weapon->FireWeaponPrimary(request);
            weapon->UpdateWeapon(0.1f);
            manager->ReleaseWeapon(weapon);
        }
        if (ovProjectileBase* p = manager->FindProjectile(level))
            p->Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
        manager->UpdateWeapons(0.1f);
    }
    WriteBackAndDelete(manager);
}

// The super cannon's file: a weapon of every level asks for a shot (firing plays its sound, which needs
// the sound layer), and every level's shell is launched and stepped past its dive.
void ReadSuperCannonFile()
{
    auto* manager = new ovMechSuperCannonManager(ovWeaponSystem::WeaponType_MechSuperCannon);
    const ovWeaponSystem::ManagerStartupDetails details{1, 2};
    manager->Startup(&details);
    for (int32_t level = -1; level <= manager->GetFiringTraitCount(); ++level)
    {
        if (ovWeaponBase* weapon = manager->GetWeapon(nullptr, level, nullptr))
        {
            if (weapon->GetFireRequest() != nullptr)
                weapon->ResetFireRequest();
            weapon->UpdateWeapon(0.1f);
            manager->ReleaseWeapon(weapon);
        }
        if (ovProjectileBase* p = manager->FindProjectile(level))
        {
            p->Setup(nullptr, mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternionIdentity);
            for (int step = 0; step < 8; ++step)
                manager->UpdateWeapons(0.5f);
        }
    }
    WriteBackAndDelete(manager);
}

// The enemies' lobbed and beam weapons: a weapon of every level (the launcher on a node with two
// lettered barrels) throws, launches or fires, and every level's projectile is launched and stepped.
template <typename Manager>
void ReadEnemyShotFile(ovWeaponSystem::WeaponType type)
{
    static spSceneNode s_root;
    static spSceneNode s_barrelA;
    static spSceneNode s_barrelB;
    if (s_barrelA.GetParent() == nullptr)
    {
        s_barrelA.SetName("Pod_A");
        s_barrelB.SetName("Pod_B");
        s_barrelA.SetParent(&s_root);
        s_barrelB.SetParent(&s_root);
    }
    auto* manager = new Manager(type);
    const ovWeaponSystem::ManagerStartupDetails details{1, 2};
    manager->Startup(&details);
    for (int32_t level = -1; level <= manager->GetFiringTraitCount(); ++level)
    {
        if (ovWeaponBase* weapon = manager->GetWeapon(nullptr, level, &s_barrelA))
        {
            if (ovWeaponFireRequestBase* request = weapon->GetFireRequest())
                (void)weapon->FireWeaponPrimary(request);
            weapon->UpdateWeapon(0.1f);
            manager->ReleaseWeapon(weapon);
        }
        if (ovProjectileBase* p = manager->FindProjectile(level))
            p->Setup(nullptr, mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternionIdentity);
        for (int step = 0; step < 4; ++step)
            manager->UpdateWeapons(0.5f);
    }
    WriteBackAndDelete(manager);
}

const char* const c_enemyShotFiles[] = {"ZevodivivuGrenade.txt", "VivizoreLaunchCannon.txt",
                                        "DreppBazooka.txt", "BlackRottermiteFlame.txt",
                                        "DezevGreenProjectile.txt", "DezevCaronaProjectile.txt",
                                        "DezevFireyProjectile.txt"};

void ReadEnemyShotFiles()
{
    ReadEnemyShotFile<ovZevodivivuGrenadeManager>(ovWeaponSystem::WeaponType_ZevodivivuGrenade);
    ReadEnemyShotFile<ovVivizoreLaunchCannonManager>(ovWeaponSystem::WeaponType_VivizoreLaunchCannon);
    ReadEnemyShotFile<ovDreppBazookaManager>(ovWeaponSystem::WeaponType_DreppBazooka);
    ReadEnemyShotFile<ovBlackRottermiteFlameManager>(ovWeaponSystem::WeaponType_BlackRottermiteFlame);
    ReadEnemyShotFile<ovDezevGreenProjectileWeaponManager>(ovWeaponSystem::WeaponType_DezevGreenProjectile);
    ReadEnemyShotFile<ovDezevCaronaProjectileWeaponManager>(ovWeaponSystem::WeaponType_DezevCaronaProjectile);
    ReadEnemyShotFile<ovDezevFireyProjectileWeaponManager>(ovWeaponSystem::WeaponType_DezevFireyProjectile);
}

void ReadPlayerWeaponFiles()
{
    ReadPlayerWeaponFile<ovWeaponPlayerSpreadManager>(ovWeaponSystem::WeaponType_QuinSpread);
    ReadPlayerWeaponFile<ovWeaponPlayerHomingManager>(ovWeaponSystem::WeaponType_QuinHoming);
    ReadPlayerWeaponFile<ovQuinPlasmaTorchManager>(ovWeaponSystem::WeaponType_QuinPlasmaTorch);
}

void ReadMeleeFile()
{
    auto* manager = new ovTest::TestMeleeManager(ovWeaponSystem::WeaponType_MulkoranClub);
    const ovWeaponSystem::ManagerStartupDetails details{1, 0};
    manager->Startup(&details);
    for (int32_t level = -1; level <= manager->GetMeleeLevelCount(); ++level)
    {
        if (ovWeaponBase* weapon = manager->GetWeapon(nullptr, level, nullptr))
            manager->ReleaseWeapon(weapon);
    }
    manager->Shutdown();
    delete manager;
}

// The game's melee managers of both damage kinds: every level's weapon takes a body node, which then
// carries the level's damage, and gives it back.
template <typename Manager>
void ReadGameMeleeFile(ovWeaponSystem::WeaponType type)
{
    auto* manager = new Manager(type);
    const ovWeaponSystem::ManagerStartupDetails details{1, 0};
    manager->Startup(&details);
    plxCollisionNode body("Creature", mlVector3DZero, 0.5f);
    for (int32_t level = -1; level <= manager->GetMeleeLevelCount(); ++level)
    {
        if (ovWeaponBase* weapon = manager->GetWeapon(nullptr, level, &body))
        {
            auto* melee = static_cast<ovMeleeWeaponBase*>(weapon);
            if (ovWeaponDamageBase* damage = melee->GetDamage())
                (void)damage->GetDamage(ovWeaponDamageQuery{});
            manager->ReleaseWeapon(weapon);
        }
    }
    manager->Shutdown();
    delete manager;
}

// One record of the class read from the file (its defaults when that fails) and written out.
template <typename Record>
void ReadRecord()
{
    Record record;
    {
        hrTextFileInputStream in(kswString("QuinBolt.txt"));
        hrSerialiser s(&in);
        if (!record.Serialise(s))
            record.SetDefault();
    }
    hrTextMemoryOutputStream out(s_output, c_outputBytes);
    hrSerialiser s(&out);
    record.Serialise(s);
}

// A projectile level's record of the class's own kind (its parts' records inside), read, taken by a
// projectile of the class and written.
template <typename Projectile>
void ReadProjectileRecord()
{
    Projectile projectile;
    std::unique_ptr<ovWeaponProjectileStaticData> record(projectile.GetStaticDataStruct());
    {
        hrTextFileInputStream in(kswString("QuinBolt.txt"));
        hrSerialiser s(&in);
        (void)record->Serialise(s);
    }
    projectile.ConstructFromStaticData(record.get());
    hrTextMemoryOutputStream out(s_output, c_outputBytes);
    hrSerialiser s(&out);
    record->Serialise(s);
}

// The same, its visual record completed, then the projectile fired and stepped until its flight ends.
template <typename Projectile>
void ReadAndFire()
{
    Projectile projectile;
    std::unique_ptr<ovWeaponProjectileStaticData> record(projectile.GetStaticDataStruct());
    {
        hrTextFileInputStream in(kswString("QuinBolt.txt"));
        hrSerialiser s(&in);
        (void)record->Serialise(s);
    }
    if (record->m_visual != nullptr)
        record->m_visual->Construct();
    projectile.ConstructFromStaticData(record.get());
    projectile.Setup(nullptr, mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity);
    for (int step = 0; step < 8 && projectile.Update(0.1f); ++step)
    {
    }
    projectile.Cleanup();
}

// The Kelortian bomb's three-part record, its visual traits and the ground runner's record, each read
// alone; then the bomb, the Shnoova flame, the smokey grenade and the SharkGuy's fin read their levels
// and are fired and stepped, the bomb burst and its splash run out.
void ReadKelortianAndRunnerFiles()
{
    ReadRecord<ovKelortianBombLogicStaticData>();
    ReadRecord<ovKelortianBombProjectileStaticData>();
    ReadRecord<ovKelortianBombVisualStaticData>();
    ReadRecord<ovProjectileLogicGroundRunnerStaticData>();
    ReadAndFire<ovShnoovaFlameProjectile>();
    ReadAndFire<ovSmokeyGrenadeProjectile>();
    ReadAndFire<ovSharkGuyAreaEffectProjectile>();
    ovKelortianBombProjectile bomb;
    std::unique_ptr<ovWeaponProjectileStaticData> record(bomb.GetStaticDataStruct());
    {
        hrTextFileInputStream in(kswString("QuinBolt.txt"));
        hrSerialiser s(&in);
        (void)record->Serialise(s);
    }
    bomb.ConstructFromStaticData(record.get());
    bomb.Setup(nullptr, mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity);
    bomb.Update(0.1f);
    bomb.TriggerAreaEffect(bomb.GetPosition());
    for (int step = 0; step < 4 && bomb.Update(0.1f); ++step)
    {
    }
    bomb.Cleanup();
}

// A melee level's record with a damage record of the class.
template <typename Damage>
void ReadMeleeRecord()
{
    ovMeleeWeaponStaticData record;
    record.m_damage = new Damage;
    {
        hrTextFileInputStream in(kswString("QuinBolt.txt"));
        hrSerialiser s(&in);
        (void)record.Serialise(s);
    }
    hrTextMemoryOutputStream out(s_output, c_outputBytes);
    hrSerialiser s(&out);
    record.Serialise(s);
}

// The super cannon's projectile record: its own block, then a damage record.
void ReadSuperCannonRecord()
{
    ovMechSuperCannonProjectileStaticData record;
    record.m_damage = new ovConstantDamageStaticData;
    {
        hrTextFileInputStream in(kswString("QuinBolt.txt"));
        hrSerialiser s(&in);
        (void)record.Serialise(s);
    }
    hrTextMemoryOutputStream out(s_output, c_outputBytes);
    hrSerialiser s(&out);
    record.Serialise(s);
}

// The rigid-body and Hermite records read (their defaults on a failure), and flights on them: both
// rigid-body logics, a physical projectile thrown with the record's numbers and a Hermite lob, a few
// seconds each.
void FlyOnRecords()
{
    ovProjectileLogicRigidBodyStaticData rigid;
    ovHermiteCurveProjectileLogicStaticData hermite;
    {
        hrTextFileInputStream in(kswString("QuinBolt.txt"));
        hrSerialiser s(&in);
        if (!rigid.Serialise(s))
            rigid.SetDefault();
    }
    {
        hrTextFileInputStream in(kswString("QuinBolt.txt"));
        hrSerialiser s(&in);
        if (!hermite.Serialise(s))
            hermite.SetDefault();
    }
    const mlVector3D throwVelocity(rigid.m_mass, rigid.m_damping, 5.0f);
    ovRigidBodyProjectileLogic full;
    full.SetStaticData(&rigid);
    full.Setup(mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternionIdentity);
    full.SetVelocity(throwVelocity);
    full.SetSpin(mlQuaternion(mlVectorZ, rigid.m_damping));
    ovRigidBodyProjectileLogic2 light;
    light.SetStaticData(&rigid);
    light.Setup(mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternionIdentity);
    light.SetVelocity(throwVelocity);
    ovPhysicalProjectileBase physical;
    physical.Setup(nullptr, mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternionIdentity);
    physical.GetPhysicalLogic()->GetBody().SetVelocity(hermite.m_initialVelocityBias);
    ovHermiteCurveProjectileLogic lob;
    lob.SetStaticData(&hermite);
    lob.Setup(mlVector3D(0.0f, 0.0f, 1.0f), mlQuaternionIdentity);
    for (int step = 0; step < 90; ++step)
    {
        (void)full.Update(1.0f / 30.0f);
        (void)light.Update(1.0f / 30.0f);
        if (step % 10 == 0)
            light.Collide();
        (void)physical.Update(1.0f / 30.0f);
        (void)lob.Update(1.0f / 30.0f);
    }
    full.Cleanup();
    physical.Cleanup();
    hrTextMemoryOutputStream out(s_output, c_outputBytes);
    hrSerialiser s(&out);
    rigid.Serialise(s);
    hermite.Serialise(s);
}

void ReadRecords()
{
    ReadKelortianAndRunnerFiles();
    ReadMeleeRecord<ovMeleeWeaponDamageStaticData>();
    ReadMeleeRecord<ovConstantDamageStaticData>();
    ReadRecord<ovZidoderWeaponFiringTraitsStaticData>();
    ReadRecord<ovConstantDamageStaticData>();
    ReadRecord<ovScalarDamageStaticData>();
    ReadRecord<ovLinearFalloffDamageStaticData>();
    ReadRecord<ovPerSecondDamageStaticData>();
    ReadRecord<ovMeleeWeaponDamageStaticData>();
    ReadRecord<ovSerialisableMeleeWeaponDamageStaticData>();
    ReadRecord<ovProjectileLogicStraightStaticData>();
    ReadRecord<ovProjectileLogicHomingStaticData>();
    ReadRecord<ovProjectileLogicStaticStaticData>();
    ReadRecord<ovPhysicsProjectileLogicStaticData>();
    ReadRecord<ovProjectileLogicFollowNodeStaticData>();
    ReadRecord<ovProjectileLogicRigidBodyStaticData>();
    ReadRecord<ovHermiteCurveProjectileLogicStaticData>();
    ReadRecord<ovSpriteBoltVisualStaticData>();
    ReadRecord<ovSpriteKiteVisualStaticData>();
    ReadRecord<ovProjectileModelVisualStaticData>();
    ReadRecord<ovQuinBoltFiringTraitsStaticData>();
    ReadRecord<ovQuinBoltStaticData>();
    ReadRecord<ovSpreadWeaponFiringTraitsStaticData>();
    ReadRecord<ovHomingWeaponFiringTraitsStaticData>();
    ReadRecord<ovQuinSpreadStaticData>();
    ReadRecord<ovQuinHomingStaticData>();
    ReadRecord<ovQuinZidoderStaticData>();
    ReadRecord<ovAreaEffectWeaponFiringTraitsStaticData>();
    ReadRecord<ovQuinGrenadeVisualStaticData>();
    ReadRecord<ovQuinGrenadeAreaEffectLogicStaticData>();
    ReadRecord<ovRuvazuvaLaserStaticData>();
    ReadProjectileRecord<ovQueenTentacleProjectile>();
    ReadProjectileRecord<ovFlameBreathProjectile>();
    ReadProjectileRecord<ovMutantEyeRayProjectile>();
    ReadSuperCannonRecord();
    ReadRecord<ovHoverDroidLaserVisualStaticData>();
    ReadRecord<ovZevodivivuGrenadeVisualStaticData>();
    ReadAndFire<ovBlueRiduriProjectile>();
    ReadAndFire<ovHoverDroidLaserProjectile>();
    ReadAndFire<ovPlantGuyGunProjectile>();
    ReadAndFire<ovDogPoopGuyGunProjectile>();
    ReadAndFire<ovCreamCornGuyGunProjectile>();
    ReadAndFire<ovBrainoidProjectile>();
    ReadAndFire<ovEnthoranProjectile>();
    ReadAndFire<ovZuduredProjectile>();
}

void Setup()
{
    fuzz::HostFolder::Make("weapon-prototypes");
    // The bolts' collision nodes.
    plCollisionManager::Startup(16, 64, 16, 8);
    // A grenade that bursts in flight plays its bang, as in the game.
    new shGameConfig;
    ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
    ovSoundList::SetSoundIDNames();
    ovSoundZoneManager::Startup();
    ovOneShotSoundPlayer::Startup();
    s_output = new char[c_outputBytes];
    // Everything made once on first use (the file repositories, the string pools) exists from here on.
    const std::string warmUp = ovTest::PrototypeText({{3, 2.0f, 0.5f}}, {{10.0f, 100.0f, 1, 0.5f, 4.0f}});
    fuzz::HostFolder::Write("QuinBolt.txt", reinterpret_cast<const uint8_t*>(warmUp.data()), warmUp.size());
    fuzz::HostFolder::Write("MulkoranClub.txt", reinterpret_cast<const uint8_t*>(warmUp.data()),
                            warmUp.size());
    fuzz::HostFolder::Write("QueenMelee.txt", reinterpret_cast<const uint8_t*>(warmUp.data()), warmUp.size());
    const std::string zidoder = ovTest::ZidoderPrototypeText({4, -1}, {{10.0f, 100.0f, 1, 0.5f, 4.0f}});
    fuzz::HostFolder::Write("QuinZidoder.txt", reinterpret_cast<const uint8_t*>(zidoder.data()),
                            zidoder.size());
    for (const char* name : {"QuinSpread.txt", "QuinHoming.txt", "QuinPlasmaTorch.txt"})
        fuzz::HostFolder::Write(name, reinterpret_cast<const uint8_t*>(warmUp.data()), warmUp.size());
    ReadPlayerWeaponFiles();
    fuzz::HostFolder::Write("QuinAreaEffect.txt", reinterpret_cast<const uint8_t*>(warmUp.data()),
                            warmUp.size());
    fuzz::HostFolder::Write("QuinSmartBomb.txt", reinterpret_cast<const uint8_t*>(warmUp.data()),
                            warmUp.size());
    fuzz::HostFolder::Write("MechAutoBlaster.txt", reinterpret_cast<const uint8_t*>(warmUp.data()),
                            warmUp.size());
    ReadAutoBlasterFile();
    fuzz::HostFolder::Write("MechSuperCannon.txt", reinterpret_cast<const uint8_t*>(warmUp.data()),
                            warmUp.size());
    ReadSuperCannonFile();
    for (const char* name : c_enemyShotFiles)
        fuzz::HostFolder::Write(name, reinterpret_cast<const uint8_t*>(warmUp.data()), warmUp.size());
    ReadEnemyShotFiles();
    ReadProjectileFile();
    ReadBoltFile();
    ReadZidoderFile();
    ReadAreaEffectFile();
    ReadSmartBombFile();
    ReadMeleeFile();
    ReadGameMeleeFile<ovWeaponMulkoranManager>(ovWeaponSystem::WeaponType_MulkoranClub);
    ReadGameMeleeFile<ovWeaponQueenMeleeManager>(ovWeaponSystem::WeaponType_QueenMelee);
    ReadRecords();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("QuinBolt.txt", data, size);
    fuzz::HostFolder::Write("MulkoranClub.txt", data, size);
    fuzz::HostFolder::Write("QuinZidoder.txt", data, size);
    fuzz::HostFolder::Write("QueenMelee.txt", data, size);
    for (const char* name : {"QuinSpread.txt", "QuinHoming.txt", "QuinPlasmaTorch.txt"})
        fuzz::HostFolder::Write(name, data, size);
    fuzz::HostFolder::Write("QuinAreaEffect.txt", data, size);
    fuzz::HostFolder::Write("QuinSmartBomb.txt", data, size);
    fuzz::HostFolder::Write("MechAutoBlaster.txt", data, size);
    fuzz::HostFolder::Write("MechSuperCannon.txt", data, size);
    for (const char* name : c_enemyShotFiles)
        fuzz::HostFolder::Write(name, data, size);
    fuzz::HeapCheck check;
    ReadAutoBlasterFile();
    ReadSuperCannonFile();
    ReadEnemyShotFiles();
    ReadPlayerWeaponFiles();
    ReadProjectileFile();
    ReadBoltFile();
    ReadZidoderFile();
    ReadAreaEffectFile();
    ReadSmartBombFile();
    ReadMeleeFile();
    ReadGameMeleeFile<ovWeaponMulkoranManager>(ovWeaponSystem::WeaponType_MulkoranClub);
    ReadGameMeleeFile<ovWeaponQueenMeleeManager>(ovWeaponSystem::WeaponType_QueenMelee);
    ReadRecords();
    FlyOnRecords();
    return 0;
}
