/*
 * Keeps one manager per weapon type, addressed by the type's number, and drives them through
 * start, step and shutdown. Startup registers the makers and builds the scene node the weapons
 * hang under; the level passes then walk the dependency manager's reservations and let
 * InitWeaponManager look up a maker by class name, create the manager and start it. Update steps
 * whatever managers exist, followed by trails and local damage. The managers outlive a level and
 * are restarted in place, until Shutdown deletes them. Registered makers are kept apart from that
 * state and survive a shutdown.
 */
#include "game/weapons/OV_WeaponSystem.h"

#include "game/core/OV_ClassRegistry.h"
#include "game/core/OV_DependancyManager.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_PlayerHomingWeapon.h"
#include "game/weapons/OV_QuinPlasmaTorch.h"
#include "game/weapons/OV_QuinZidoderProjectile.h"
#include "game/weapons/OV_WeaponPlayerAreaEffect.h"
#include "game/weapons/OV_WeaponPlayerLaser.h"
#include "game/weapons/OV_WeaponPlayerSpread.h"
#include "game/weapons/OV_WeaponQuinSmartBomb.h"
#include "game/weapons/OV_WeaponTrailManager.h"

#include "files/HR_Directory.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <cstring>

namespace
{

// The manager class of each type; null: the type never gets a manager.
const char* const c_managerClassNames[ovWeaponSystem::c_weaponTypeCount] = {
    "ovWeaponPlayerLaserManager",
    "ovWeaponPlayerSpreadManager",
    "ovWeaponPlayerHomingManager",
    "ovWeaponPlayerAreaEffectManager",
    "ovQuinPlasmaTorchManager",
    "ovWeaponPlayerZidoderManager",
    "ovQuinSmartBombManager",
    "ovRuvazuvaLaserManager",
    "ovRiduriLaserManager",
    "ovZororExplosionManager",
    nullptr,
    "ovWeaponMulkoranManager",
    "ovWeaponVivizoreManager",
    "ovKelortianBombManager",
    "ovRottermiteHowlWeaponManager",
    "ovDezuzuzLaserManager",
    "ovMinigunWeaponManager",
    "ovZevodivivuGrenadeManager",
    "ovBlueRiduriLaserManager",
    "ovHoverDroidLaserManager",
    "ovSchnoovaBlasterManager",
    "ovDreppBazookaManager",
    "ovZuduredGunManager",
    "ovPlantGuyGunManager",
    "ovEnthoranWeaponManager",
    "ovBlackRottermiteMeleeWeaponManager",
    "ovBlackRottermiteFlameManager",
    "ovSmokeyGrenadeWeaponManager",
    "ovDogPoopWeaponManager",
    "ovCreamCornWeaponManager",
    "ovBrainoidWeaponManager",
    "ovZivuvodShortGunManager",
    "ovSharkGuyAreaEffectGunManager",
    "ovMechAutoBlasterManager",
    "ovMechSuperCannonManager",
    "ovVivizoreLaunchCannonManager",
    "ovQueenTentacleWeaponManager",
    "ovWeaponQueenMeleeManager",
    "ovQueenHowlWeaponManager",
    "ovMutantEyeRayWeaponManager",
    "ovMutantSpitWeaponManager",
    "ovMutantSpitEmberWeaponManager",
    "ovZazadiBoltWeaponManager",
    "ovZazadiElectricityWeaponManager",
    "ovZazadiAreaEffectWeaponManager",
    "ovWeaponLilZazadiMeleeManager",
    "ovDezevFireyProjectileWeaponManager",
    "ovDezevCaronaProjectileWeaponManager",
    "ovDezevGreenProjectileWeaponManager",
    nullptr,
};

// Constant-initialised, so a maker can be registered even from a static initialiser that runs
// before main.
constinit ovClassRegistry<ovWeaponSystem::ManagerMaker, ovWeaponSystem::c_weaponTypeCount> s_makers;

bool IsType(int32_t type)
{
    return type >= 0 && type < ovWeaponSystem::c_weaponTypeCount;
}

// The node that draws the trails among the weapons.
class ovWeaponSystemDisplay : public spSceneNode
{
    SP_DECLARE_TYPE(ovWeaponSystemDisplay)

public:
    void Render() override
    {
        if (ovWeaponTrailManager* trails = ovWeaponTrailManager::Instance())
            trails->Render();
    }
};

} // namespace

// Tied to the enum and to c_managerClassNames by position alone: entry 9 is OtassiExplosion here
// and ovZororExplosionManager there. The size is fixed by c_weaponTypeCount, so a forgotten name
// would not fail to compile but shift the later ones and leave a null at the end, which
// InitWeaponManager would append to a path.
const char* const ovWeaponSystem::m_weaponNames[c_weaponTypeCount] = {
    "QuinBolt",
    "QuinSpread",
    "QuinHoming",
    "QuinAreaEffect",
    "QuinPlasmaTorch",
    "QuinZidoder",
    "QuinSmartBomb",
    "RuvazuvaLaser",
    "RiduriLaser",
    "OtassiExplosion",
    "BigZororExplosion",
    "MulkoranClub",
    "Vivizore",
    "KelortianBomb",
    "RottermiteHowl",
    "DezuzuzGunfire",
    "Minigun",
    "ZevodivivuGrenade",
    "BlueRiduriLaser",
    "HoverDroidLaser",
    "SchnoovaBlaster",
    "DreppBazooka",
    "ZuduredGun",
    "PlantGuyGun",
    "EnthoranGun",
    "BlackRottermiteMelee",
    "BlackRottermiteFlame",
    "SmokeyGrenade",
    "DogPoopGun",
    "CreamCornGun",
    "BrainoidGun",
    "ZivuvodShortGun",
    "SharkGuyAreaEffect",
    "MechAutoBlaster",
    "MechSuperCannon",
    "VivizoreLaunchCannon",
    "QueenTentacle",
    "QueenMelee",
    "QueenHowl",
    "MutantEyeRay",
    "MutantSpit",
    "MutantSpitEmber",
    "ZazadiBolt",
    "ZazadiElectricity",
    "ZazadiAreaEffect",
    "LilZazadiMelee",
    "DezevFireyProjectile",
    "DezevCaronaProjectile",
    "DezevGreenProjectile",
    "LocalDamage",
};

ovWeaponManagerBase* ovWeaponSystem::m_weaponManagerList[c_weaponTypeCount] = {};
ovRenderStateRegulationsSwitcher* ovWeaponSystem::m_weaponsHierarchyRoot = nullptr;
spSceneNode* ovWeaponSystem::m_display = nullptr;
bool ovWeaponSystem::s_started = false;

// Compares by content but hands the registry the table's own pointer, so className may sit in a
// temporary buffer. A name outside the table is refused, as no type could look it up.
bool ovWeaponSystem::RegisterManagerMaker(const char* className, const ovTypeInfo* type, ManagerMaker maker)
{
    if (className == nullptr || maker == nullptr)
        return false;
    for (const char* name : c_managerClassNames)
        if (name != nullptr && std::strcmp(name, className) == 0)
            return s_makers.Register(name, type, maker);
    return false;
}

// Only later lookups are affected: a manager already made stays in its slot, and InitWeaponManager
// restarts it without asking for a maker.
bool ovWeaponSystem::RemoveManagerMaker(const char* className)
{
    const auto* entry = className != nullptr ? s_makers.FindName(className) : nullptr;
    if (entry == nullptr)
        return false;
    s_makers.Remove(entry);
    return true;
}

// The results are not checked: after a shutdown and a second Startup these names still have their
// makers, so they are refused and the earlier makers stay in force. The same holds for a maker
// registered before the first Startup.
void ovWeaponSystem::RegisterManagerClasses()
{
    RegisterManagerMaker("ovWeaponPlayerLaserManager", OV_TYPEID(ovWeaponPlayerLaserManager),
                         &ovWeaponPlayerLaserManager::Make);
    RegisterManagerMaker("ovWeaponPlayerSpreadManager", OV_TYPEID(ovWeaponPlayerSpreadManager),
                         &ovWeaponPlayerSpreadManager::Make);
    RegisterManagerMaker("ovWeaponPlayerHomingManager", OV_TYPEID(ovWeaponPlayerHomingManager),
                         &ovWeaponPlayerHomingManager::Make);
    RegisterManagerMaker("ovQuinPlasmaTorchManager", OV_TYPEID(ovQuinPlasmaTorchManager),
                         &ovQuinPlasmaTorchManager::Make);
    RegisterManagerMaker("ovWeaponPlayerZidoderManager", OV_TYPEID(ovWeaponPlayerZidoderManager),
                         &ovWeaponPlayerZidoderManager::Make);
    // Trail makers live in a static registry as well, so this works although the trail manager
    // itself is created later in Startup.
    ovWeaponTrailManager::RegisterTrailMaker("ovQuinZidoderTrail", OV_TYPEID(ovQuinZidoderTrail),
                                             &ovQuinZidoderTrail::Make);
    RegisterManagerMaker("ovWeaponPlayerAreaEffectManager", OV_TYPEID(ovWeaponPlayerAreaEffectManager),
                         &ovWeaponPlayerAreaEffectManager::Make);
    RegisterManagerMaker("ovQuinSmartBombManager", OV_TYPEID(ovQuinSmartBombManager), &ovQuinSmartBombManager::Make);
    ovEnemyWeaponManagers::RegisterClasses();
}

const char* ovWeaponSystem::GetManagerClassName(int32_t type)
{
    return IsType(type) ? c_managerClassNames[type] : nullptr;
}

void ovWeaponSystem::Startup()
{
    if (s_started)
        KSW_FATAL("ovWeaponSystem::Startup() -- already started");
    s_started = true;
    RegisterManagerClasses();
    ovWeaponTrailManager::Startup();
    ovLocalDamage::Startup(10, 5);
    for (ovWeaponManagerBase*& manager : m_weaponManagerList)
        manager = nullptr;
    ovRenderStateRegulations regulations;
    regulations.m_mode = ovRenderStateRegulations::Mode_Regulated;
    regulations.m_preference[ovRegulatedRenderOption_DepthTest] = ovRenderStateRegulations::Preference_On;
    regulations.m_preference[ovRegulatedRenderOption_DepthWrite] = ovRenderStateRegulations::Preference_None;
    // Has to exist before the display is attached at the end of Startup; otherwise
    // AttachVisualNode would hang the display directly on the scene tree.
    m_weaponsHierarchyRoot = new ovRenderStateRegulationsSwitcher(regulations);
    m_weaponsHierarchyRoot->SetName("Weapons");
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_weaponsHierarchyRoot, ovManagedNodeType_Weapons);
    m_display = new ovWeaponSystemDisplay;
    m_display->SetAttribute(spSceneNodeAttribute_Visible, true);
    AttachVisualNode(m_display);
}

namespace
{

// Starts the manager of every reserved type (only of those without one when `onlyNew`) and traces it.
void StartReservedWeapons(bool onlyNew)
{
    ovDependancyManager* dependancies = ovDependancyManager::Instance();
    if (dependancies == nullptr)
        return;
    using W = ovWeaponSystem;
    for (int32_t type = 0; type < W::c_weaponTypeCount; ++type)
    {
        const W::ManagerStartupDetails& details =
            dependancies->GetWeaponDetails(static_cast<W::WeaponType>(type));
        // The incidental pass also drops types with no manager class, which would otherwise be
        // traced again. With 3 weapons reserved for type 49, the level pass calls
        // InitWeaponManager to no effect and traces "LocalDamage: 3 weapons" with "no manager",
        // while the incidental pass is silent. A type whose class lacks a maker is still tried and
        // traced in both.
        if (details.m_weaponCount == 0 ||
            (onlyNew && (W::GetWeaponManager(type) != nullptr || W::GetManagerClassName(type) == nullptr)))
            continue;
        W::InitWeaponManager(static_cast<W::WeaponType>(type), &details);
        kswTraceOutput("ovWeaponSystem -- %s: %d weapons, %d projectiles, %s\n", W::GetWeaponName(type),
                       details.m_weaponCount, details.m_projectileCount,
                       W::GetWeaponManager(type) != nullptr ? "manager started" : "no manager");
    }
}

} // namespace

void ovWeaponSystem::StartupLevelWeapons()
{
    // Also restarts managers that an earlier level left in place, provided their type is reserved
    // again.
    StartReservedWeapons(false);
}

void ovWeaponSystem::StartupIncidentalWeapons()
{
    StartReservedWeapons(true);
}

// The early returns all come before hrDirectory::Push, so Push and Pop stay paired. A null details
// pointer is not checked here but goes on to the manager's Startup.
void ovWeaponSystem::InitWeaponManager(WeaponType type, const ManagerStartupDetails* details)
{
    if (!IsType(type))
        return;
    ovWeaponManagerBase* manager = m_weaponManagerList[type];
    if (manager == nullptr)
    {
        const char* className = c_managerClassNames[type];
        const auto* entry = className != nullptr ? s_makers.FindName(className) : nullptr;
        if (entry == nullptr)
            return;
        manager = entry->m_maker(type);
        if (manager == nullptr)
            return;
        // Stored before Startup runs, so GetWeaponManager already finds the manager during its own
        // start.
        m_weaponManagerList[type] = manager;
    }
    else
    {
        // A later level starts the manager again: what the earlier start made goes first.
        manager->Shutdown();
    }
    // For type 16 this gives "/weapons/Minigun".
    kswString path = "/weapons/";
    path += m_weaponNames[type];
    hrDirectory::Push(path);
    manager->Startup(details);
    hrDirectory::Pop();
}

void ovWeaponSystem::Update(float dt)
{
    // Managers run in type order and before the trails, so a point a manager adds to an active
    // trail ages by dt within the same step. The trail manager's Update times itself under the
    // same key, nested in this one.
    utRunTimed(utExecution_WeaponSystemUpdate,
               [dt]
               {
                   for (ovWeaponManagerBase* manager : m_weaponManagerList)
                       if (manager != nullptr)
                           manager->UpdateWeapons(dt);
                   if (ovWeaponTrailManager* trails = ovWeaponTrailManager::Instance())
                       trails->Update(dt);
                   ovLocalDamage::Update(dt);
               });
}

// Managers go first, while the trail manager, local damage and the hierarchy root still exist for
// them. Makers are not removed, and s_started is cleared last, so a new Startup is possible
// afterwards.
void ovWeaponSystem::Shutdown()
{
    if (!s_started)
        return;
    hrDirectory::Push("/Weapons/");
    for (ovWeaponManagerBase*& manager : m_weaponManagerList)
    {
        if (manager == nullptr)
            continue;
        // The same call a restart uses, made before the delete; the slot is then nulled so that
        // lookups give null from here on.
        manager->Shutdown();
        delete manager;
        manager = nullptr;
    }
    delete m_display;
    m_display = nullptr;
    hrDirectory::Pop();
    ovLocalDamage::Shutdown();
    ovWeaponTrailManager::Shutdown();
    // The scene tree owns a root attached to it; one that never was is deleted here.
    if (m_weaponsHierarchyRoot != nullptr && m_weaponsHierarchyRoot->GetParent() == nullptr)
        delete m_weaponsHierarchyRoot;
    m_weaponsHierarchyRoot = nullptr;
    s_started = false;
}

ovWeaponManagerBase* ovWeaponSystem::GetWeaponManager(int32_t type)
{
    return IsType(type) ? m_weaponManagerList[type] : nullptr;
}

kswString ovWeaponSystem::GetWeaponStringFromType(int32_t type)
{
    // The name is "" rather than null for a bad type, so the string is built from a valid pointer
    // in either case.
    return GetWeaponName(type);
}

const char* ovWeaponSystem::GetWeaponName(int32_t type)
{
    return IsType(type) ? m_weaponNames[type] : "";
}

void ovWeaponSystem::AttachVisualNode(spSceneNode* node)
{
    if (node == nullptr)
        return;
    if (m_weaponsHierarchyRoot != nullptr)
    {
        // Each new node goes in front of the earlier ones: after the display, A and B have been
        // attached, the order is B, A, display. Startup attaches the display first, so managers
        // attached later precede it.
        node->SetParent(m_weaponsHierarchyRoot, spSceneNode::c_first);
        return;
    }
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*node, ovManagedNodeType_Weapons);
}

spSceneNode* ovWeaponSystem::GetHierarchyRoot()
{
    return m_weaponsHierarchyRoot;
}
