/*
 * Checks how many weapons, projectiles, event effects and sparkles the dependency manager sets
 * aside for a level. Requests come from the player's character, the creatures in the actor pool,
 * the incidental scene and the sub-level, and each test drives one or more of these and reads the
 * counts back. Weapon counts add up over repeated requests, while effect counts act as minima: a
 * request raises a count that is too low and leaves a higher one alone. The pool file has to be
 * written and the animation manager started before creatures are reserved, because their numbers
 * come from that pool.
 */
#include "tests/game/support/OV_GameFolder.h"

#include "tests/game/support/OV_PoolBody.h"

#include "game/actors/OV_ActorPool.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using W = ovWeaponSystem;
using E = ovGraphicsEventsManager;
using S = ovSparkleBase;

class ovDependancyManagerTest : public ovTest::GameFolder
{
protected:
    // Game context, sub-level and character are global settings. They are in place before the
    // manager starts, so each test begins in the game on sub-level 7 with character 0, whatever
    // ran before.
    void SetUp() override
    {
        ovTest::GameFolder::SetUp();
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(7);
        ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(0));
        ovDependancyManager::Startup();
    }

    // Runs for every test, including those that never call StartPool, so the animation manager is
    // shut down here even when it was not started. The folder goes last, after the managers that
    // may have read from it.
    void TearDown() override
    {
        ovDependancyManager::Shutdown();
        ovAnimationManager::Shutdown();
        ovTest::GameFolder::TearDown();
    }

    // Writes the sub-level's pool file and starts the animation manager over it.
    void StartPool(const std::vector<std::pair<std::string, int>>& entries)
    {
        std::string text = "~PoolData\n{\n\t" + std::to_string(entries.size()) + "\n";
        for (const auto& entry : entries)
            text += "\t\"" + entry.first + "\" " + std::to_string(entry.second) + "\n";
        // levels/demo is the folder of sub-level 7, which SetUp selects. Both files must exist
        // before Startup.
        Write("host/levels/demo/Creature.pol", text + "}\n");
        Write("host/levels/demo/AnimManagerConfig.stxt", "Version:        \t2\n\n");
        ovAnimationManager::Startup(nullptr, false);
    }

    // Fetched anew on each call, since SubLevelMinima replaces the manager within a test and a
    // kept reference would dangle.
    static ovDependancyManager& Budget() { return *ovDependancyManager::Instance(); }
    static int32_t Weapons(W::WeaponType type) { return Budget().GetWeaponDetails(type).m_weaponCount; }
    static int32_t Projectiles(W::WeaponType type)
    {
        return Budget().GetWeaponDetails(type).m_projectileCount;
    }
    static int32_t Event(int id) { return Budget().GetEventEffectCount(static_cast<E::EventType>(id)); }
    static int32_t Sparkle(int type) { return Budget().GetSparkleCount(static_cast<S::SparkleType>(type)); }
};

} // namespace

TEST_F(ovDependancyManagerTest, Defaults)
{
    EXPECT_EQ(Sparkle(0), 1);
    for (int type = 1; type < S::c_sparkleTypeCount; ++type)
        EXPECT_EQ(Sparkle(type), 0) << type;
    const std::pair<int, int> defaults[] = {
        {37, 50}, {46, 20}, {47, 20}, {48, 20}, {20, 20}, {100, 10}, {6, 5},  {7, 5},  {8, 5},  {10, 5},
        {11, 5},  {14, 5},  {17, 5},  {19, 5},  {22, 5},  {23, 5},   {55, 5}, {56, 5}, {58, 5}, {59, 5}};
    int nonZero = 0;
    for (int id = 0; id < E::c_eventTypeCount; ++id)
        nonZero += Event(id) != 0 ? 1 : 0;
    // Twenty non-zero events in total, together with the check of each listed pair, prove that no
    // event outside the table has a default.
    EXPECT_EQ(nonZero, static_cast<int>(std::size(defaults)));
    for (const auto& entry : defaults)
        EXPECT_EQ(Event(entry.first), entry.second) << entry.first;
    for (int type = 0; type < W::c_weaponTypeCount; ++type)
        EXPECT_EQ(Weapons(static_cast<W::WeaponType>(type)), 0);
}

TEST_F(ovDependancyManagerTest, EmptyLevelHasDefaultsPlayerAndCommonEffects)
{
    // An empty pool still has to be started, because resolving the actors reads it. With no
    // creatures in it, the counts below come from the defaults, the player and the common effects.
    StartPool({});
    ovIncidentalScene scene(false);
    Budget().ResolveActorDependancies();
    Budget().ResolveLevelDependancies(&scene);

    // Quin: bolt, spread, area effect, zidoder and smart bomb.
    const std::pair<W::WeaponType, std::pair<int, int>> weapons[] = {
        {W::WeaponType_QuinBolt, {1, 30}},       {W::WeaponType_QuinSpread, {1, 90}},
        {W::WeaponType_QuinHoming, {0, 0}},      {W::WeaponType_QuinAreaEffect, {1, 10}},
        {W::WeaponType_QuinPlasmaTorch, {0, 0}}, {W::WeaponType_QuinZidoder, {1, 8}},
        {W::WeaponType_QuinSmartBomb, {1, 1}},
    };
    for (const auto& weapon : weapons)
    {
        EXPECT_EQ(Weapons(weapon.first), weapon.second.first) << weapon.first;
        EXPECT_EQ(Projectiles(weapon.first), weapon.second.second) << weapon.first;
    }
    for (int type = W::WeaponType_RuvazuvaLaser; type < W::c_weaponTypeCount; ++type)
        EXPECT_EQ(Weapons(static_cast<W::WeaponType>(type)), 0) << type;

    const std::pair<int, int> sparkles[] = {{0, 1}, {8, 180}, {12, 1}, {13, 10}};
    for (const auto& sparkle : sparkles)
        EXPECT_EQ(Sparkle(sparkle.first), sparkle.second) << sparkle.first;
    // Event 6 is raised from its default 5 to 10, while 37 and 19 keep their defaults of 50 and 5.
    // Of the zeros, 121, 119, 178 and 152 belong to sub-levels 13, 19, 22 and 27, as
    // SubLevelMinima shows, and 81 comes with Wyck.
    const std::pair<int, int> events[] = {
        {6, 10},  {24, 60}, {34, 10}, {35, 10},  {36, 10},  {28, 2},   {50, 10},  {51, 10},
        {77, 10}, {52, 8},  {53, 8},  {54, 240}, {80, 10},  {117, 5},  {21, 5},   {75, 5},
        {196, 5}, {130, 5}, {138, 5}, {113, 5},  {133, 40}, {134, 40}, {194, 15}, {195, 15},
        {37, 50}, {19, 5},  {26, 0},  {81, 0},   {121, 0},  {152, 0},  {178, 0},  {119, 0},
    };
    for (const auto& event : events)
        EXPECT_EQ(Event(event.first), event.second) << event.first;
}

TEST_F(ovDependancyManagerTest, PlayerSlotsAndCharacters)
{
    m_config.m_multiplayer = true;
    ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(1));
    Budget().ReservePlayerDependancies();
    // Wyck, twice: homing and plasma torch instead of spread and area effect.
    EXPECT_EQ(Weapons(W::WeaponType_QuinBolt), 2);
    // Both players ask for 30 bolts; the second request finds the minimum already met, so the
    // count is 30 and not 60.
    EXPECT_EQ(Projectiles(W::WeaponType_QuinBolt), 30);
    EXPECT_EQ(Weapons(W::WeaponType_QuinHoming), 2);
    EXPECT_EQ(Weapons(W::WeaponType_QuinPlasmaTorch), 2);
    EXPECT_EQ(Weapons(W::WeaponType_QuinSpread), 0);
    EXPECT_EQ(Sparkle(12), 10);
    EXPECT_EQ(Sparkle(1), 80);
    EXPECT_EQ(Event(81), 80);

    // Characters 0 and 1 are the ones reserved in these tests; 2 is refused with a fatal report
    // instead of leaving the player without weapons.
    ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(2));
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Budget().ReservePlayerDependancies();
        },
        "ovDependancyManager::ReservePlayerDependancies\\(\\)\n\n - Unknown player character returned from "
        "metagame...");
}

TEST_F(ovDependancyManagerTest, WeaponReservations)
{
    // Reserving the bolt twice: two weapons, still 30 projectiles.
    Budget().ReserveWeaponDependancies(W::WeaponType_QuinBolt, 1);
    Budget().ReserveWeaponDependancies(W::WeaponType_QuinBolt, 1);
    EXPECT_EQ(Weapons(W::WeaponType_QuinBolt), 2);
    EXPECT_EQ(Projectiles(W::WeaponType_QuinBolt), 30);
    // Three dog-poop guns: three weapons, ten projectiles.
    Budget().ReserveWeaponDependancies(W::WeaponType_DogPoopGun, 3);
    EXPECT_EQ(Weapons(W::WeaponType_DogPoopGun), 3);
    EXPECT_EQ(Projectiles(W::WeaponType_DogPoopGun), 10);
    EXPECT_EQ(Event(108), 10);
    // Minima that scale with n.
    Budget().ReserveWeaponDependancies(W::WeaponType_ZevodivivuGrenade, 3);
    // For n = 3 this is 2 projectiles per grenade weapon, and below it 20 of event 0 and 1 of
    // sparkle 14 for each.
    EXPECT_EQ(Projectiles(W::WeaponType_ZevodivivuGrenade), 6);
    EXPECT_EQ(Event(0), 60);
    EXPECT_EQ(Sparkle(14), 3);
    Budget().ReserveWeaponDependancies(W::WeaponType_MulkoranClub, 4);
    EXPECT_EQ(Weapons(W::WeaponType_MulkoranClub), 4);
    EXPECT_EQ(Projectiles(W::WeaponType_MulkoranClub), 0);
    // Smokey grenades change the effects only.
    Budget().ReserveWeaponDependancies(W::WeaponType_SmokeyGrenade, 2);
    EXPECT_EQ(Weapons(W::WeaponType_SmokeyGrenade), 2);
    EXPECT_EQ(Projectiles(W::WeaponType_SmokeyGrenade), 0);
    EXPECT_EQ(Event(191), 2);
    EXPECT_EQ(Event(192), 20);
    // Local damage and values beyond the table change nothing.
    Budget().ReserveWeaponDependancies(W::WeaponType_LocalDamage, 5);
    Budget().ReserveWeaponDependancies(static_cast<W::WeaponType>(50), 5);
    Budget().ReserveWeaponDependancies(static_cast<W::WeaponType>(-1), 5);
    EXPECT_EQ(Weapons(W::WeaponType_LocalDamage), 0);
}

TEST_F(ovDependancyManagerTest, CreatureCountsFromTheActorPool)
{
    // Reading a pool file that names an unknown actor is fatal, as ActorPoolFile shows, so makers
    // for these names must exist before StartPool.
    ovTest::ScopedActorMakers makers{"ovActorKelortian",   "ovActorDezev",        "ovActorMech",
                                     "ovActorZivuvodTall", "ovActorZivuvodShort", "ovActorSkrag"};
    StartPool({{"ovActorKelortian", 2},
               {"ovActorDezev", 1},
               {"ovActorMech", 1},
               {"ovActorZivuvodTall", 3},
               {"ovActorZivuvodShort", 1},
               {"ovActorSkrag", 0},
               {"ovActorKelortian", 9}});
    // The file lists this name twice, with 2 and with 9. The first entry answers; the counts are
    // neither added nor replaced. A name that is not listed, as below, counts 0.
    EXPECT_EQ(ovAnimationManager::GetActorPool()->GetActorPoolCount("ovActorKelortian"), 2);
    EXPECT_EQ(ovAnimationManager::GetActorPool()->GetActorPoolCount("ovActorQueen"), 0);
    Budget().ReserveCreatureDependancies();

    // Two Kelortians: two bombs with a projectile each; sparkle 14 and event 85 at least 2.
    EXPECT_EQ(Weapons(W::WeaponType_KelortianBomb), 2);
    EXPECT_EQ(Projectiles(W::WeaponType_KelortianBomb), 2);
    EXPECT_EQ(Sparkle(14), 2);
    // The Kelortians' 2 and the mech's 10 give 10 and not 12, because the larger minimum wins.
    EXPECT_EQ(Event(85), 10); // the mech's launch cannon asks for 10
    EXPECT_EQ(Event(20), 20); // the default
    EXPECT_EQ(Event(65), 2);
    // The Dezev: 200 Riduri lasers with 1000 projectiles, 4 Queen melees.
    EXPECT_EQ(Weapons(W::WeaponType_RiduriLaser), 200);
    EXPECT_EQ(Projectiles(W::WeaponType_RiduriLaser), 1000);
    EXPECT_EQ(Event(18), 200);
    EXPECT_EQ(Weapons(W::WeaponType_QueenMelee), 4);
    EXPECT_EQ(Projectiles(W::WeaponType_DezevFireyProjectile), 256);
    // The mech's weapons and effects.
    EXPECT_EQ(Weapons(W::WeaponType_MechAutoBlaster), 2);
    EXPECT_EQ(Projectiles(W::WeaponType_MechAutoBlaster), 200);
    EXPECT_EQ(Event(101), 50);
    EXPECT_EQ(Event(97), 1);
    // Tall and short Zivuvods share one gun: 2 x 3 + 2 x 1.
    EXPECT_EQ(Weapons(W::WeaponType_ZivuvodShortGun), 8);
    EXPECT_EQ(Projectiles(W::WeaponType_ZivuvodShortGun), 80);
    // No Skrag actors: no Vivizore weapon.
    EXPECT_EQ(Weapons(W::WeaponType_Vivizore), 0);
    // The common effects.
    EXPECT_EQ(Event(133), 40);
}

TEST_F(ovDependancyManagerTest, IncidentalTally)
{
    // A converting scene makes a placeholder logic for each name it reads.
    ovIncidentalScene scene(true);
    for (int i = 0; i < 4; ++i)
        ovIncidentalUtil::ApplyReactionLogic(*scene.CreateObject(false), scene, ovIncidentalEvent_Combustion,
                                             "HydrantSpray", false);
    ovIncidentalObject& object = *scene.CreateObject(false);
    ovIncidentalUtil::ApplyUpdateLogic(object, scene, "ComputerSizzle", false);
    ovIncidentalUtil::ApplyReactionLogic(object, scene, ovIncidentalEvent_Collision, "DemolishExplosion", false);
    ovIncidentalUtil::ApplyCullLogic(object, scene, "DemolishExplosionBarrel", false);
    for (const char* name : {"Car", "car"})
    {
        ovIncidentalPrototype prototype;
        prototype.SetName(name);
        scene.Prototypes().Add(prototype);
    }
    // Placed on the prototypes by index: names compare exactly here, case included.
    for (int prototype : {0, 1, 7})
    {
        std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord("Car", "car", mlVector3D(0, 0, 0)));
        auto* car = new ovTest::RecordingStreamlined(*record, scene);
        // Only indices 0 and 1 have a prototype in this scene, so the object with 7 has no
        // prototype name and the tally has to pass over it.
        car->m_prototypeIndex = prototype;
        scene.AddStreamlinedObject(*car);
    }

    Budget().ReserveIncidentalDependancies(scene);
    // Four hydrants at 2 each; event 73 below takes 5 each, which gives 20. Neither event has a
    // default.
    EXPECT_EQ(Event(72), 8);
    EXPECT_EQ(Event(73), 20);
    EXPECT_EQ(Event(10), 5); // ComputerSizzle once: the default stays
    // Events 14 and 19 already stand at 5, and requests below that leave them unchanged.
    EXPECT_EQ(Event(14), 5);
    EXPECT_EQ(Event(19), 5); // each demolition name by itself (1 each), the car 3
    EXPECT_EQ(Sparkle(0), 1);
    EXPECT_EQ(Event(62), 5);
    EXPECT_EQ(Sparkle(14), 0); // no "barrier"
    EXPECT_EQ(Weapons(W::WeaponType_Minigun), 0); // no "turret"
}

TEST_F(ovDependancyManagerTest, EachTurretReservesAMinigunWithFiveBolts)
{
    ovIncidentalScene scene(true);
    ovIncidentalPrototype prototype;
    prototype.SetName("turret");
    scene.Prototypes().Add(prototype);
    // Both objects share prototype 0, so the 2 miniguns show that placed objects are counted and
    // not prototypes.
    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord("turret", "turret", mlVector3D(0, 0, 0)));
        auto* turret = new ovTest::RecordingStreamlined(*record, scene);
        turret->m_prototypeIndex = 0;
        scene.AddStreamlinedObject(*turret);
    }
    Budget().ReserveIncidentalDependancies(scene);
    EXPECT_EQ(Weapons(W::WeaponType_Minigun), 2);
    EXPECT_EQ(Projectiles(W::WeaponType_Minigun), 10);
}

TEST_F(ovDependancyManagerTest, SubLevelMinima)
{
    struct Case
    {
        int subLevel;
        int id;
        int expected;
    };
    // The zero rows mark the limits: 191 follows 190 on sub-level 22, 151 comes before 152 on
    // sub-level 27, and sub-level 12 gets nothing of event 121, which belongs to 13.
    const Case cases[] = {{13, 121, 3},  {13, 122, 30}, {13, 125, 18}, {19, 119, 10},
                          {19, 120, 10}, {22, 178, 20}, {22, 190, 20}, {22, 191, 0},
                          {27, 152, 20}, {27, 177, 20}, {27, 151, 0},  {12, 121, 0}};
    for (const Case& c : cases)
    {
        // Counts are only ever raised by requests, so without a restart one sub-level's minima
        // would still be there for the next case and spoil its zeros. The last Startup is matched
        // by TearDown.
        ovDependancyManager::Shutdown();
        ovDependancyManager::Startup();
        ovMetaGameTransientData::SetSubLevel(c.subLevel);
        // No scene is passed, so no incidentals add to the counts.
        Budget().ResolveLevelDependancies(nullptr);
        EXPECT_EQ(Event(c.id), c.expected) << c.subLevel << " " << c.id;
    }
}

TEST_F(ovDependancyManagerTest, ActorPoolFile)
{
    // Outside the opening cinematic and the game no file is read.
    ovTransientOptions::SetGameContext(ovGameContext_PreGame);
    {
        // The same missing path is fatal below, once the context is InGame; here it just gives an
        // empty pool.
        ovActorPool pool("levels/none/Creature");
        EXPECT_EQ(pool.GetPoolCount(), 0);
    }
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovActorPool pool("levels/none/Creature");
        },
        "ovActorPool::ovActorPool\t -- Unable to serialise levels/none/Creature.pol");
    // The pool takes its path without the extension, so "bad" finds host/bad.pol. The file itself
    // is well formed, which leaves the unknown actor name as the reason for the failure.
    Write("host/bad.pol", "~PoolData\n{\n\t1\n\t\"ovActorZoror2\" 3\n}\n");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovActorPool pool("bad");
        },
        "ovActorFactory::NewOVActor unknown ovActorBase name ovActorZoror2");
}
