#pragma once
// Test support of the weapon core: a fixture that registers the test managers under the table names
// of QuinBolt ("ovWeaponPlayerLaserManager") and MulkoranClub ("ovWeaponMulkoranManager"), writes
// prototype files into the game folder and shuts the weapon system down afterwards.

#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include <initializer_list>
#include <vector>

namespace ovTest
{

// Recording managers (no prototype file) under the table names of the weapon types given, started
// with the weapon system when it is not yet; all of it goes again with the helper.
class RecordingWeapons
{
public:
    RecordingWeapons() = default;
    RecordingWeapons(const RecordingWeapons&) = delete;
    RecordingWeapons& operator=(const RecordingWeapons&) = delete;
    ~RecordingWeapons() { Stop(); }

    // Each type gets the levels, the clip size and a pool of the weapons.
    void Start(std::initializer_list<ovWeaponSystem::WeaponType> types, int32_t levels = 3, int32_t clip = 1,
               int32_t weapons = 2)
    {
        RecordingWeapon::s_refuse = false;
        for (ovWeaponSystem::WeaponType type : types)
        {
            // An earlier start-up may have left the game's own maker registered.
            ovWeaponSystem::RemoveManagerMaker(ovWeaponSystem::GetManagerClassName(type));
            if (ovWeaponSystem::RegisterManagerMaker(ovWeaponSystem::GetManagerClassName(type), nullptr,
                                                     &RecordingWeaponManager::Make))
                m_registered.push_back(type);
        }
        if (!ovWeaponSystem::IsStarted())
        {
            ovWeaponSystem::Startup();
            m_started = true;
        }
        m_details = {weapons, 0};
        for (ovWeaponSystem::WeaponType type : types)
        {
            RecordingWeaponManager::s_levels[type] = levels;
            RecordingWeaponManager::s_clip[type] = clip;
            ovWeaponSystem::InitWeaponManager(type, &m_details);
        }
    }
    void Stop()
    {
        if (m_started)
            ovWeaponSystem::Shutdown();
        m_started = false;
        for (ovWeaponSystem::WeaponType type : m_registered)
            ovWeaponSystem::RemoveManagerMaker(ovWeaponSystem::GetManagerClassName(type));
        m_registered.clear();
        RecordingWeapon::s_refuse = false;
    }
    static RecordingWeaponManager* Manager(ovWeaponSystem::WeaponType type)
    {
        return static_cast<RecordingWeaponManager*>(ovWeaponSystem::GetWeaponManager(type));
    }

private:
    std::vector<ovWeaponSystem::WeaponType> m_registered;
    bool m_started = false;
    ovWeaponSystem::ManagerStartupDetails m_details;
};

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
        // An earlier start-up may have left the game's own makers registered.
        ovWeaponSystem::RemoveManagerMaker("ovWeaponPlayerLaserManager");
        ovWeaponSystem::RemoveManagerMaker("ovWeaponMulkoranManager");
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
