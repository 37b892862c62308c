#pragma once
// Test support of the weapon core: a fixture that registers the test managers under the table names
// of QuinBolt ("ovWeaponPlayerLaserManager") and MulkoranClub ("ovWeaponMulkoranManager"), writes
// prototype files into the game folder and shuts the weapon system down afterwards.

#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

namespace ovTest
{

// On any fixture of a temporary game folder (the plain one, or the sound system's).
template <class Base>
class WeaponFixtureOn : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        g_weaponOptions = TestWeaponOptions{};
        TestProjectileManager::s_startups = 0;
        TestProjectileManager::s_shutdowns = 0;
        TestProjectileManager::s_directory.clear();
        ovWeaponSystem::RegisterManagerMaker("ovWeaponPlayerLaserManager", nullptr,
                                             &TestProjectileManager::Make);
        ovWeaponSystem::RegisterManagerMaker("ovWeaponMulkoranManager", nullptr, &TestMeleeManager::Make);
    }

    void TearDown() override
    {
        ovWeaponSystem::Shutdown();
        ovWeaponSystem::RemoveManagerMaker("ovWeaponPlayerLaserManager");
        ovWeaponSystem::RemoveManagerMaker("ovWeaponMulkoranManager");
        Base::TearDown();
    }

    // The type's prototype file in the host folder.
    void WritePrototype(ovWeaponSystem::WeaponType type, const std::string& text)
    {
        const std::string name = ovWeaponSystem::GetWeaponName(type);
        this->Write("host/weapons/" + name + "/" + name + ".txt", text);
    }

    // Starts the weapon system and the QuinBolt manager with the file, the weapon and projectile
    // counts.
    TestProjectileManager* StartBolt(const std::string& text, int32_t weapons, int32_t projectiles)
    {
        WritePrototype(ovWeaponSystem::WeaponType_QuinBolt, text);
        if (!ovWeaponSystem::IsStarted())
            ovWeaponSystem::Startup();
        m_details = {weapons, projectiles};
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_QuinBolt, &m_details);
        return static_cast<TestProjectileManager*>(
            ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinBolt));
    }

    ovWeaponSystem::ManagerStartupDetails m_details;
};

using WeaponFixture = WeaponFixtureOn<GameFolder>;

} // namespace ovTest
