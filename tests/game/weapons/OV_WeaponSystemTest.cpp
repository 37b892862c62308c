/*
 * Drives the static weapon system through its slot tables, the start of managers by type, the
 * level and incidental start-ups, restarts and the frame step. The managers and trails are mostly
 * test classes whose counters show how often they were started, shut down or updated. A manager
 * needs its prototype text written before it starts, and the level start-ups take their types from
 * reservations in the dependency manager, which therefore has to be running first. What was
 * started is then read back from the manager, from the debug trace or from the counters.
 */
#include "tests/game/support/OV_TestWeapons.h"

#include "game/core/OV_DependancyManager.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/weapons/OV_WeaponTrailManager.h"

#include "files/HR_Directory.h"
#include "platform/host/HOST_Debug.h"
#include "shell/UT_ExecutionProfiler.h"

#include <gtest/gtest.h>

namespace
{

using W = ovWeaponSystem;

class ovWeaponSystemTest : public ovTest::WeaponFixture
{
protected:
    // One entry in each list: a single firing trait and a single record in the second list.
    const std::string c_oneLevel = ovTest::PrototypeText({{3, 2.0f, 0.5f}}, {{10.0f, 100.0f, 1, 0.5f, 4.0f}});
};

// The tables are fixed, so no system is started here. Slots and types outside them give a value
// and not a failure: slot 7 gives 50, which is no type, and types other than the four with a slot
// of their own give slot 0.
TEST_F(ovWeaponSystemTest, SlotTablesTurnSlotsIntoSlotsAndTypes)
{
    // The text names the row when a check fails, since the numbers alone would not.
    struct Case
    {
        const char* what;
        int32_t got;
        int32_t expected;
    };
    const Case cases[] = {
        {"Quin's slot 2", W::GetCharacterWeaponType(0, 2), 3},
        {"Wyck's slot 1", W::GetCharacterWeaponType(1, 1), 4},
        {"Quin's slot 7", W::GetActualPlayerWeapon(0, 7), 50},
        {"Wyck's slot 7", W::GetActualPlayerWeapon(1, 7), 50},
        {"Wyck's slot 4", W::GetActualPlayerWeapon(1, 4), W::WeaponType_QuinPlasmaTorch},
        {"spread", W::GetPlayerWeaponType(1), 1},
        {"homing", W::GetPlayerWeaponType(2), 2},
        {"area effect", W::GetPlayerWeaponType(3), 3},
        {"plasma torch", W::GetPlayerWeaponType(4), 4},
        {"bolt", W::GetPlayerWeaponType(0), 0},
        {"dragoon", W::GetPlayerWeaponType(5), 0},
        {"smart bomb", W::GetPlayerWeaponType(6), 0},
        {"an enemy gun", W::GetPlayerWeaponType(W::WeaponType_RuvazuvaLaser), 0},
        {"the last enemy type", W::GetPlayerWeaponType(W::WeaponType_DezevGreenProjectile), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(W::GetWeaponStringFromType(W::WeaponType_QuinBolt), "QuinBolt");
    EXPECT_EQ(W::GetWeaponStringFromType(W::WeaponType_LocalDamage), "LocalDamage");
    EXPECT_EQ(W::GetWeaponStringFromType(50), "");
}

TEST_F(ovWeaponSystemTest, TypesWithoutAManagerMakeNothingAndPushNoDirectory)
{
    W::Startup();
    // 10 and 49 have no manager class, 50 is no type, QuinSpread's class has no maker here.
    W::RemoveManagerMaker("ovWeaponPlayerSpreadManager");
    // The -1 and 50 lie just outside the two ends of the type range, while QuinSpread is a real
    // type that has lost its maker.
    for (int32_t type : {10, 49, 50, -1, static_cast<int32_t>(W::WeaponType_QuinSpread)})
    {
        // A folder pushed for a type that then gets no manager would stay on the stack, and later
        // files would be looked for in the wrong place.
        const int depth = hrDirectory::Depth();
        // Counts that would be valid for a real manager, so only the type can be the reason for
        // the refusal.
        m_details = {2, 4};
        W::InitWeaponManager(static_cast<W::WeaponType>(type), &m_details);
        EXPECT_EQ(hrDirectory::Depth(), depth) << type;
        EXPECT_EQ(W::GetWeaponManager(type), nullptr) << type;
    }
    EXPECT_EQ(ovTest::TestProjectileManager::s_startups, 0);
    // Only the table's class names take makers, each once.
    EXPECT_FALSE(
        W::RegisterManagerMaker("ovBigZororExplosionManager", nullptr, &ovTest::TestProjectileManager::Make));
    EXPECT_FALSE(
        W::RegisterManagerMaker("ovWeaponPlayerLaserManager", nullptr, &ovTest::TestMeleeManager::Make));
    EXPECT_EQ(W::GetManagerClassName(10), nullptr);
    EXPECT_STREQ(W::GetManagerClassName(36), "ovQueenTentacleWeaponManager");
}

// Reserves two types, one with a maker and one without, and reads from the trace what became of
// each.
TEST_F(ovWeaponSystemTest, ALevelStartMakesTheReservedTypesAndTracesEach)
{
    WritePrototype(W::WeaponType_QuinBolt, c_oneLevel);
    ovDependancyManager::Startup();
    W::Startup();
    W::RemoveManagerMaker("ovWeaponPlayerSpreadManager");
    // Nothing is reserved yet, so this start makes no manager even though the maker and the
    // prototype are in place.
    W::StartupLevelWeapons();
    EXPECT_EQ(W::GetWeaponManager(W::WeaponType_QuinBolt), nullptr) << "all records zero";

    ovDependancyManager::Instance()->ReserveWeaponDependancies(W::WeaponType_QuinBolt, 1);
    ovDependancyManager::Instance()->ReserveWeaponDependancies(W::WeaponType_QuinSpread, 2);
    std::string trace;
    // The hook is a plain function pointer, so the lambda cannot capture. The string reaches it
    // through the context argument.
    host::SetDebugHook([](const char* text, size_t length, void* context)
                       { static_cast<std::string*>(context)->append(text, length); },
                       &trace);
    W::StartupLevelWeapons();
    // Taken off before the trace is read, as the hook holds a pointer to a local string.
    host::SetDebugHook(nullptr, nullptr);
    ovDependancyManager::Shutdown();

    EXPECT_NE(trace.find("ovWeaponSystem -- QuinBolt: 1 weapons, 30 projectiles, manager started\n"),
              std::string::npos)
        << trace;
    // The type is traced with its counts even though no manager could be made for it.
    EXPECT_NE(trace.find("ovWeaponSystem -- QuinSpread: 2 weapons, 90 projectiles, no manager\n"),
              std::string::npos)
        << trace;
    auto* manager = static_cast<ovTest::TestProjectileManager*>(W::GetWeaponManager(W::WeaponType_QuinBolt));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetWeaponCount(), 1);
    EXPECT_EQ(manager->GetProjectileStore()->GetProjectileCount(), 30);
    // Hung under the root, which the system made with the regulations 1, 1, 2.
    EXPECT_EQ(manager->GetParent(), W::GetHierarchyRoot());
    EXPECT_TRUE(manager->HasAttribute(spSceneNodeAttribute_Visible));
    EXPECT_EQ(W::GetDisplay()->GetParent(), W::GetHierarchyRoot());
}

TEST_F(ovWeaponSystemTest, TheIncidentalsStartOnlyTheReservedTypesWithoutAManagerYet)
{
    WritePrototype(W::WeaponType_QuinBolt, c_oneLevel);
    ovDependancyManager::Startup();
    W::Startup();
    // No type is reserved at this point, so the bolt manager does not exist when the reservation
    // below is made.
    W::StartupLevelWeapons();
    // A turret read with the scene, after the level's weapons started.
    ovDependancyManager::Instance()->ReserveWeaponDependancies(W::WeaponType_QuinBolt, 1);
    std::string trace;
    host::SetDebugHook([](const char* text, size_t length, void* context)
                       { static_cast<std::string*>(context)->append(text, length); },
                       &trace);
    W::StartupIncidentalWeapons();
    // The second call finds the bolt manager already there and must leave it alone. Starting it
    // again would shut it down and lose its weapons.
    W::StartupIncidentalWeapons();
    host::SetDebugHook(nullptr, nullptr);
    ovDependancyManager::Shutdown();

    const std::string line = "ovWeaponSystem -- QuinBolt: 1 weapons, 30 projectiles, manager started\n";
    EXPECT_NE(trace.find(line), std::string::npos) << trace;
    // The search goes on one character after the first match, so it can find only a second line.
    EXPECT_EQ(trace.find(line, trace.find(line) + 1), std::string::npos) << "started twice:\n" << trace;
    EXPECT_EQ(ovTest::TestProjectileManager::s_startups, 1);
    EXPECT_NE(W::GetWeaponManager(W::WeaponType_QuinBolt), nullptr);
}

// A restart keeps the manager object but replaces its weapons, traits and projectiles, so pointers
// to the manager stay good while those to its weapons do not.
TEST_F(ovWeaponSystemTest, ManagersStartInTheirPrototypeFolderAndARestartShutsDownFirst)
{
    ovTest::TestProjectileManager* manager = StartBolt(c_oneLevel, 1, 3);
    ASSERT_NE(manager, nullptr);
    // The test manager notes the current folder while it starts, which is where it finds its
    // prototype by a relative name.
    EXPECT_NE(ovTest::TestProjectileManager::s_directory.find("/weapons/QuinBolt"), std::string::npos)
        << ovTest::TestProjectileManager::s_directory;
    // The prototype folder was popped again after the start.
    EXPECT_EQ(hrDirectory::Depth(), 1);
    EXPECT_EQ(manager->GetFiringTraitCount(), 1);
    // A flying projectile when the next level starts.
    ovWeaponBase* weapon = manager->GetWeapon(nullptr, 0, nullptr);
    ovWeaponFireRequestBase* request = weapon->GetFireRequest();
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(weapon->FireWeaponPrimary(request));

    // The next level: the same manager, shut down once and started with the new file and counts.
    WritePrototype(W::WeaponType_QuinBolt,
                   ovTest::PrototypeText({{1, 0.0f, 0.0f}, {2, 0.0f, 0.0f}}, {{1.0f, 1.0f, 0, 0.1f, 1.0f}}));
    // Two weapons and five projectiles, different from the first start's one and three, so old
    // counts would show.
    m_details = {2, 5};
    W::InitWeaponManager(W::WeaponType_QuinBolt, &m_details);
    EXPECT_EQ(W::GetWeaponManager(W::WeaponType_QuinBolt), manager);
    // One shutdown against two startups: the restart closed the running manager before opening it
    // again.
    EXPECT_EQ(ovTest::TestProjectileManager::s_shutdowns, 1);
    EXPECT_EQ(ovTest::TestProjectileManager::s_startups, 2);
    EXPECT_EQ(manager->GetWeaponCount(), 2);
    EXPECT_EQ(manager->GetFiringTraitCount(), 2);
    EXPECT_EQ(manager->GetProjectileStore()->GetProjectileCount(), 5);
    // The projectile fired before the restart is gone and was not carried into the new pool.
    EXPECT_EQ(manager->GetActiveProjectileCount(), 0);

    // The system's own shutdown closes the manager once more, making two, and then drops it along
    // with the root node.
    W::Shutdown();
    EXPECT_EQ(ovTest::TestProjectileManager::s_shutdowns, 2);
    EXPECT_EQ(W::GetWeaponManager(W::WeaponType_QuinBolt), nullptr);
    EXPECT_EQ(W::GetHierarchyRoot(), nullptr);
}

// Checks that one profiler key gates the whole step: managers, trails and local damage all stop
// together.
TEST_F(ovWeaponSystemTest, AStepUpdatesManagersTrailsAndLocalDamageUnlessKey57IsOff)
{
    utExecutionProfiler profiler;
    // An earlier start-up may have left the game's own maker registered.
    ovWeaponTrailManager::RemoveTrailMaker("ovRuvazuvaBoltTrail");
    ovWeaponTrailManager::RegisterTrailMaker("ovRuvazuvaBoltTrail", nullptr, &ovTest::TestTrail::Make);
    W::Startup();
    // The trail manager exists only between the system's Startup and Shutdown, so the store is
    // made after the one and the pointer is not used after the other.
    ovWeaponTrailManager::Instance()->InitialiseTrailStore(ovWeaponTrailManager::TrailType_RuvazuvaBolt, 1);
    auto* trail = static_cast<ovTest::TestTrail*>(
        ovWeaponTrailManager::Instance()->GetTrail(ovWeaponTrailManager::TrailType_RuvazuvaBolt));
    ASSERT_NE(trail, nullptr);
    trail->Setup(nullptr);
    trail->AddPoint(mlVector3DZero);
    // No manager: the trails and local damage still step.
    W::Update(0.1f);
    EXPECT_EQ(trail->m_updates, 1);
    EXPECT_EQ(ovLocalDamage::GetUpdateCount(), 1);

    ovTest::TestProjectileManager* manager = StartBolt(c_oneLevel, 1, 2);
    // Taken after the first step, so its active time counts only the 0.25 s that follows.
    ovWeaponBase* weapon = manager->GetWeapon(nullptr, 0, nullptr);
    W::Update(0.25f);
    EXPECT_FLOAT_EQ(weapon->GetActiveTime(), 0.25f);
    EXPECT_EQ(trail->m_updates, 2);

    // With the key off the counters must keep their values from the step before: 0.25 s, two trail
    // updates and two local damage updates.
    profiler.SetKeyState(utExecution_WeaponSystemUpdate, utExecutionProfiler::KeyState_Off);
    W::Update(0.25f);
    EXPECT_FLOAT_EQ(weapon->GetActiveTime(), 0.25f);
    EXPECT_EQ(trail->m_updates, 2);
    EXPECT_EQ(ovLocalDamage::GetUpdateCount(), 2);
    W::Shutdown();
    EXPECT_EQ(ovWeaponTrailManager::Instance(), nullptr);
    // Makers outlast the system's Shutdown. Leaving this one would keep the name taken for the
    // tests that follow.
    ovWeaponTrailManager::RemoveTrailMaker("ovRuvazuvaBoltTrail");
}

} // namespace
