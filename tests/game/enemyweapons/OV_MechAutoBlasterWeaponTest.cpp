// The mech auto-blaster as its manager lends it: the seven barrels in turn at each level, the two fire
// requests a level switch swaps, the three barrel smokes (refresh, release hold, heat), the spent shells of
// level 0 and the muzzle effect's flare and glow.
#include "game/enemyweapons/OV_MechAutoBlasterWeapon.h"

#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_MechBossWeaponEffects.h"
#include "game/effects/OV_SparkleGeneric.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/OV_MechAutoBlasterProjectile.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace autoblasterweapontest
{

using W = ovWeaponSystem;
using Weapon = ovMechAutoBlasterWeapon;

// Sixty of these steps are two seconds of game time, and the 0.1 s muzzle effect spans three.
constexpr float c_step = 1.0f / 30.0f;

// Compares each component on its own with an absolute tolerance, so a failure names the axis that
// is off. These are EXPECT checks, so the calling test goes on after one fails.
void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Two levels of unlimited traits and straight shots of speed 30 and range 1000.
std::string AutoBlasterText()
{
    // The count has to match the number of traits blocks the loop appends, one for each level the
    // tests lend.
    std::string text = "~WeaponAttributesBlock\n{\n" + ovTest::ValueLine(1, "WeaponAttributeCount:", "2");
    for (int i = 0; i < 2; ++i)
        text += "\t~WeaponFiringTraitsBlock\n\t{\n" + ovTest::ValueLine(2, "ClipSize:", "-1") +
                ovTest::ValueLine(2, "ClipReloadTime:", "0") +
                ovTest::ValueLine(2, "ProjectileReloadTime:", "0") + "\t}\n";
    // The projectile section follows the same pattern, with its own count matching its own loop:
    // one shot description per level.
    text += "}\n~ProjectileBlock\n{\n" + ovTest::ValueLine(1, "ProjectileCount:", "2");
    for (int i = 0; i < 2; ++i)
        text += "\t~StraightWeaponBlock\n\t{\n" + ovTest::ValueLine(2, "StraightWeaponSpeed:", "30") +
                ovTest::ValueLine(2, "StraightWeaponAcceleration:", "0") +
                ovTest::ValueLine(2, "StraightWeaponRange:", "1000") + "\t}\n\t~ConstantDamageBlock\n\t{\n" +
                ovTest::ValueLine(2, "ConstantDamage:", "5") + "\t}\n";
    return text + "}\n";
}

// Sets up the effect, collision, weapon and sparkle systems, then lends one gun at a time from the
// real manager. Tests fire through Shoot, which uses no time, and let time pass through Step, so
// they can compare counts before and after a single shot.
class ovMechAutoBlasterWeaponTest : public ovTest::GameFolder
{
protected:
    void SetUp() override
    {
        GameFolder::SetUp();
        ovGame::SetStepTime(c_step);
        spxEffectManager::Startup();
        plCollisionManager::Startup(16, 256, 16, 8);
        W::RemoveManagerMaker(W::GetManagerClassName(W::WeaponType_MechAutoBlaster));
        W::Startup();
        // The row order matters: ActiveShells reads set 0 for the bouncing shells, and the muzzle
        // test reads set 1 for the expanding circles.
        const ovScheduledObjectDistribution table[] = {
            {&ovBouncingMechAutoBlasterProjectile::CreationMethod, "ovBouncingMechAutoBlasterProjectile", 60},
            {&ovPlasmaLaunchExpandingCircle::CreationMethod, "ovPlasmaLaunchExpandingCircle", 2}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 2);
        // Three stems are just enough for the gun's three smokes, so a stem that was not given
        // back would leave a later gun short.
        static const ovEmitterStemDistribution c_stems[] = {
            {250, 3, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        m_group = std::make_unique<ovWorldSpaceEffectGroup>();
        m_sprites = std::make_unique<ovSpriteArchive>(4);
        ovSparkleManager::Startup();
        // Preloading has to fall between the sparkle manager's Startup and FinishPreloading.
        ovSparkleManager::GetInstance()->PreloadSparkle(
            ovSparkleIdentifier{kswString("weapons/mechautoblaster"), kswString("flare"), kswString("")}, 2);
        ovSparkleManager::GetInstance()->FinishPreloading();
        const std::string name = W::GetWeaponName(W::WeaponType_MechAutoBlaster);
        // The definition text is written into the game folder before InitWeaponManager runs, under
        // the name the weapon system itself gives for this type, so the two cannot drift apart.
        Write("host/weapons/" + name + "/" + name + ".txt", AutoBlasterText());
        m_details = {1, 12};
        W::InitWeaponManager(W::WeaponType_MechAutoBlaster, &m_details);
        // The muzzle hangs under a root that nobody moves, so the barrel offsets can be compared
        // directly with world positions.
        m_muzzle.SetParent(&m_root);
    }
    void TearDown() override
    {
        // The muzzle leaves its parent first. Then the weapons go while the stems, sprites and
        // scheduled objects they borrow from still exist; the archives follow only after that.
        m_muzzle.SetParent(nullptr);
        W::Shutdown();
        ovSparkleManager::Shutdown();
        m_sprites.reset();
        m_group.reset();
        m_stems.reset();
        m_archive.reset();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
        GameFolder::TearDown();
    }

    // Returns null when there is no manager or it has no gun to give, so callers assert on the
    // result. The cast is unchecked and relies on this manager handing out only this weapon class.
    // The firer and muzzle are fixture members and so outlast the loan.
    Weapon* Lend(int32_t level)
    {
        ovWeaponManagerBase* manager = W::GetWeaponManager(W::WeaponType_MechAutoBlaster);
        return manager != nullptr ? static_cast<Weapon*>(manager->GetWeapon(&m_firer, level, &m_muzzle))
                                  : nullptr;
    }
    // One shot; the place its projectile leaves from (the origin when none was fired).
    mlVector3D Shoot(Weapon& weapon)
    {
        // Asking for the request also reserves its projectile, which is why the projectile can be
        // picked up here before the shot.
        ovWeaponFireRequestBase* request = weapon.GetFireRequest();
        ovProjectileBase* projectile = request != nullptr ? request->GetProjectile() : nullptr;
        // A shot must succeed exactly when the request held a projectile. With a null request, the
        // weapon is expected to refuse and return false.
        const bool fired = weapon.FireWeaponPrimary(request);
        EXPECT_EQ(fired, projectile != nullptr);
        if (!fired)
            return mlVector3DZero;
        // The position is copied before Cleanup, since the projectile goes back to its store on
        // the next statement.
        const mlVector3D from = projectile->GetPosition();
        // Gone again at once, so the store never runs dry.
        projectile->Cleanup();
        return from;
    }
    void Step()
    {
        // One frame for all the systems. Guns and shells move only here or through UpdateWeapon,
        // so shots fired without a Step between them happen at the same instant. The sparkle
        // manager comes last and takes back the muzzle sparkles of the shots before this step.
        spxEffectManager::Update(c_step);
        W::Update(c_step);
        m_archive->Update();
        ovSparkleManager::GetInstance()->Update(c_step);
    }
    int ActiveShells() const { return m_archive->GetSet(0).m_activeCount; }
    // The muzzle sparkles lent now; they go back at the sparkle manager's next step.
    static int ActiveSparkles()
    {
        int active = 0;
        for (const ovSparkleGeneric* sparkle : ovSparkleManager::GetInstance()->GetGenericSparkles())
            active += sparkle->IsActive() ? 1 : 0;
        return active;
    }

    shRandom m_random;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovWorldSpaceEffectGroup> m_group;
    std::unique_ptr<ovSpriteArchive> m_sprites;
    ovTest::RecordingCreature m_firer;
    spSceneNode m_root;
    spSceneNode m_muzzle; // under the root at the origin: its frame is the world's
    // A member rather than a local, so the address given to InitWeaponManager stays valid for the
    // whole test.
    W::ManagerStartupDetails m_details;
};

TEST_F(ovMechAutoBlasterWeaponTest, SevenShotsUseTheSevenBarrelsInTurnAtTheirPlaces)
{
    constexpr float pi = 3.14159265f;
    for (int32_t level : {0, 1})
    {
        SCOPED_TRACE(level);
        Weapon* weapon = Lend(level);
        ASSERT_NE(weapon, nullptr);
        // The request moves to the next barrel before each shot: the first shot leaves barrel 1.
        mlVector3D first;
        // The eight shots leave barrels 1, 2, 3, 4, 5, 6, 0 and 1, so the loop covers the wrap
        // once. The ninth shot, after the loop, must then leave barrel 2.
        for (int shot = 0; shot < 8; ++shot)
        {
            const int i = (shot + 1) % 7;
            // The barrels lie on an ellipse that level 0 walks backwards from 1.5 pi and level 1
            // forwards from 0.5 pi. For barrel 0 this gives a sine of -1 at level 0, so y is 0 and
            // z is about 1.495; at level 1 the sine is 1 and the place is (0, 0, 0.5).
            const float t = level == 0 ? 1.5f * pi - 2.0f * pi * static_cast<float>(i) / 7.0f
                                       : 0.5f * pi + 2.0f * pi * static_cast<float>(i) / 7.0f;
            const mlVector3D expected =
                level == 0 ? mlVector3D(-0.3159860f, 0.25f * std::cos(t), 1.9947799f + 0.5f * std::sin(t))
                           : mlVector3D(0.0f, 0.3f * std::cos(t), 0.5f * std::sin(t));
            const mlVector3D from = Shoot(*weapon);
            ExpectNear(from, expected);
            if (shot == 0)
                first = from;
        }
        // The eighth shot is the first's barrel again.
        ExpectNear(Shoot(*weapon), Weapon::BarrelPosition(level, 2));
        // Ties the formula in this test to the weapon's own BarrelPosition, so both must be
        // changed together.
        ExpectNear(first, Weapon::BarrelPosition(level, 1));
        // Nine shots leave the turn at barrel 2, yet the level 1 pass must begin at barrel 1
        // again.
        W::GetWeaponManager(W::WeaponType_MechAutoBlaster)->ReleaseWeapon(weapon);
    }
}

TEST_F(ovMechAutoBlasterWeaponTest, ALevelSwitchKeepsTheSmokesAndSwapsTheRequestFreeingItsProjectile)
{
    Weapon* weapon = Lend(0);
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(weapon->GetBarrelSmoke(), nullptr);
    ASSERT_NE(weapon->GetConcentratedSmoke(), nullptr);
    ASSERT_NE(weapon->GetThickSmoke(), nullptr);
    // The smoke is only checked for a stem after a shot, because firing is what sets it going.
    Shoot(*weapon);
    ovParticleEmitterBehaviour_MachineGunBarrelSmoke* barrel = weapon->GetBarrelSmoke();
    ASSERT_NE(barrel->GetStem(), nullptr);
    // A request asked for and not fired holds a reserved projectile.
    ovWeaponFireRequestBase* zero = weapon->GetFireRequest();
    ASSERT_NE(zero, nullptr);
    ovProjectileBase* reserved = zero->GetProjectile();
    ASSERT_EQ(reserved->GetState(), ovProjectileState_Reserved);
    // The switch must free the reserved projectile itself: the old request is no longer the
    // weapon's current one, so no later shot would use it up.
    weapon->SetWeaponLevel(1);
    EXPECT_EQ(reserved->GetState(), ovProjectileState_Free);
    // This compares addresses: the very same smoke object has to carry on across the switch, not a
    // fresh one of the same class.
    EXPECT_EQ(weapon->GetBarrelSmoke(), barrel);
    EXPECT_EQ(weapon->GetFireRequestObject(), weapon->GetLevelRequest(1));
    EXPECT_NE(weapon->GetLevelRequest(1), zero);
    // A caller may still hold the level 0 request after the switch, and the weapon has to turn it
    // down.
    EXPECT_FALSE(weapon->FireWeaponPrimary(zero));

    // Level-1 shots refresh the smoke that holds its stem, but throw no shell.
    for (int shot = 0; shot < 30; ++shot)
    {
        // Stepping before the shot also takes back the sparkle of the level 0 shot above, so the
        // count of 0 below speaks for level 1 alone.
        Step();
        Shoot(*weapon);
        // Both values are on the smoke's own clock. They are exactly equal because no time passes
        // between the shot and this check.
        EXPECT_EQ(barrel->m_lastShotTime, barrel->m_age);
        EXPECT_TRUE(barrel->GetStem()->IsReleaseEnabled());
        EXPECT_EQ(ActiveSparkles(), 0);
    }
    // Thirty shots make this a firm check: at the even odds of level 0, thirty shots without a
    // shell would come up about once in a billion runs.
    EXPECT_EQ(ActiveShells(), 0);

    // Any other level: no request, no shot; back at 0 the gun fires again.
    for (int32_t level : {2, -1, 7})
    {
        // The levels just above, just below and well outside the valid range 0 to 1.
        weapon->SetWeaponLevel(level);
        EXPECT_EQ(weapon->GetFireRequestObject(), nullptr) << level;
        EXPECT_EQ(weapon->GetFireRequest(), nullptr) << level;
        EXPECT_EQ(weapon->CreateFireRequest(level), nullptr) << level;
        // With no current request, resetting and updating still have to run without touching one.
        weapon->ResetFireRequest();
        weapon->UpdateWeapon(c_step);
    }
    // Shoot returns the origin when nothing was fired, while level 0 barrels have a z between
    // about 1.49 and 2.5. A z other than 0 therefore proves that a shot left.
    weapon->SetWeaponLevel(0);
    EXPECT_NE(Shoot(*weapon).z, 0.0f);
}

TEST_F(ovMechAutoBlasterWeaponTest, AboutHalfTheLevelZeroShotsThrowAShellNeverTwo)
{
    m_random.Seed(2024);
    Weapon* weapon = Lend(0);
    ASSERT_NE(weapon, nullptr);
    int shells = 0;
    for (int shot = 0; shot < 50; ++shot)
    {
        // No Step runs in this loop, so earlier shells stay active and the difference is what this
        // one shot threw. Fifty shots cannot use up the 60 shells in the table.
        const int before = ActiveShells();
        Shoot(*weapon);
        const int thrown = ActiveShells() - before;
        EXPECT_TRUE(thrown == 0 || thrown == 1) << shot;
        shells += thrown;
    }
    // At even odds, 50 shots give 25 shells with a standard deviation of about 3.5, so the band of
    // 15 to 35 lies nearly three deviations to each side.
    EXPECT_GE(shells, 15);
    EXPECT_LE(shells, 35);
}

TEST_F(ovMechAutoBlasterWeaponTest,
       SmokesReleaseWhileTheGunFiresAndTheConcentratedOneRefreshesAtMostEveryFifthOfASecond)
{
    Weapon* weapon = Lend(0);
    ASSERT_NE(weapon, nullptr);
    ovParticleEmitterBehaviour_ConcentratedMachineGunBarrelSmoke* concentrated =
        weapon->GetConcentratedSmoke();
    ovParticleEmitterBehaviour_MachineGunBarrelSmoke* barrel = weapon->GetBarrelSmoke();
    // A shot every step for two seconds.
    int refreshes = 0;
    // A time no shot can have, so the very first refresh is noticed too.
    float last = -1.0f;
    for (int step = 0; step < 60; ++step)
    {
        Shoot(*weapon);
        ASSERT_NE(concentrated->GetStem(), nullptr);
        if (concentrated->m_lastShotTime != last)
        {
            // The first refresh has no earlier one to measure from.
            if (refreshes > 0)
            {
                // The small allowance covers rounding in the smoke's summed clock.
                EXPECT_GE(concentrated->m_lastShotTime - last, 0.2f - 1e-4f);
            }
            last = concentrated->m_lastShotTime;
            ++refreshes;
        }
        Step();
    }
    // A gap of 0.2 s is six steps, which gives 10 refreshes in 60 shots. If rounding pushes each
    // to the seventh step there are 9, and the band leaves one more on either side.
    EXPECT_GE(refreshes, 8);
    EXPECT_LE(refreshes, 11);
    // The barrel smoke keeps releasing until its last shot is over 0.25 s old.
    for (int step = 1; step <= 8; ++step)
    {
        Step();
        // The last shot is already one step old when this loop starts. After step 6 it is 7 steps
        // or 0.233 s old and release is still on; after step 7 it is 0.267 s old and release is
        // off.
        EXPECT_EQ(barrel->GetStem()->IsReleaseEnabled(), barrel->m_age - barrel->m_lastShotTime <= 0.25f)
            << step;
    }
    EXPECT_FALSE(barrel->GetStem()->IsReleaseEnabled());
}

TEST_F(ovMechAutoBlasterWeaponTest, TheThickSmokeThickensWithHeatButNeverPastAnAlphaOf25)
{
    const struct
    {
        float heat;
        // The top byte is the alpha over plain white: 0x0A is 10 and 0x19 is the cap of 25. Heats
        // up to 0.3 still give a clear colour.
        uint32_t colour;
    } cases[] = {{0.0f, 0x00FFFFFFu}, {0.2f, 0x00FFFFFFu}, {0.3f, 0x00FFFFFFu},
                 {1.0f, 0x0AFFFFFFu}, {1.2f, 0x19FFFFFFu}, {50.0f, 0x19FFFFFFu}};
    for (const auto& c : cases)
        EXPECT_EQ(ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke::ColourOfHeat(c.heat), c.colour)
            << c.heat;

    Weapon* weapon = Lend(0);
    ASSERT_NE(weapon, nullptr);
    ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke* thick = weapon->GetThickSmoke();
    Shoot(*weapon);
    // Each shot adds 0.025 of heat, and each step then keeps 98.5 percent of it.
    EXPECT_FLOAT_EQ(thick->m_heat, 0.025f);
    Shoot(*weapon);
    EXPECT_FLOAT_EQ(thick->m_heat, 0.05f);
    Step();
    EXPECT_FLOAT_EQ(thick->m_heat, 0.05f * 0.985f);
    // Its particles rise off the 3 long segment above the barrel.
    EXPECT_NEAR((thick->m_segmentEnd - thick->m_segmentStart).Magnitude(), 3.0f, 1e-4f);
    uint32_t highest = 0;
    bool clearWhileCool = true;
    // Firing every step, the heat settles where the gain equals the loss: 0.024625 / 0.015, or
    // about 1.64. That is above the 1.2 at which the alpha reaches 25, so 300 steps are enough to
    // hit the cap and stay there.
    for (int step = 0; step < 300; ++step)
    {
        Shoot(*weapon);
        Step();
        const uint32_t alpha = thick->m_colour >> 24;
        highest = std::max(highest, alpha);
        if (!(thick->m_heat > 0.2f))
            clearWhileCool = clearWhileCool && alpha == 0;
    }
    EXPECT_TRUE(clearWhileCool);
    EXPECT_EQ(highest, 25u);
    // Cooling without shots: release goes off at the first step below 0.02 of heat.
    while (thick->m_heat >= 0.02f)
    {
        EXPECT_TRUE(thick->GetStem()->IsReleaseEnabled());
        // The loop ends because steps without shots only lower the heat; from about 1.6 down to
        // 0.02 takes roughly 290 of them.
        Step();
    }
    // The loop leaves with the heat just below 0.02. One more step gives the smoke an update that
    // begins from that heat.
    Step();
    EXPECT_FALSE(thick->GetStem()->IsReleaseEnabled());
}

TEST_F(ovMechAutoBlasterWeaponTest, TheMuzzleFlashShowsAFlareAlongTheBarrelAndAtLevelOneACircleAndGlow)
{
    for (int32_t level : {0, 1})
    {
        SCOPED_TRACE(level);
        Weapon* weapon = Lend(level);
        ASSERT_NE(weapon, nullptr);
        auto* effect = static_cast<ovMechAutoBlasterMuzzleEffect*>(weapon->GetMuzzleEffect());
        // Takes back the sparkles of the pass before, so the count below belongs to this shot
        // alone: one at level 0 and none at level 1.
        ovSparkleManager::GetInstance()->Update(c_step);
        const mlVector3D from = Shoot(*weapon);
        EXPECT_TRUE(effect->IsActive());
        EXPECT_EQ(ActiveSparkles(), level == 0 ? 1 : 0);
        ovSprite* flare = effect->GetFlare().GetSprite();
        ASSERT_NE(flare, nullptr);
        EXPECT_EQ(flare->GetRadius(), 1.5f);
        EXPECT_EQ(flare->GetPixelBlend(), 10);
        ExpectNear(effect->GetFlare().m_position, from);
        ExpectNear(effect->GetFlare().m_direction, mlVector3D(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(effect->GetFlare().m_colour.a, 0.4f);
        ovSprite* glow = effect->GetGlow().GetSprite();
        EXPECT_EQ(glow != nullptr, level == 1);
        // The number of circles equals the level, 0 or 1. The archive is not updated in this test,
        // so a circle cannot expire before it is counted.
        EXPECT_EQ(m_archive->GetSet(1).m_activeCount, level);
        if (glow != nullptr)
        {
            EXPECT_EQ(glow->GetRadius(), 2.5f);
            EXPECT_EQ(glow->GetColor().b, 0.125f);
            EXPECT_EQ(glow->GetColor().r, 0.0625f);
        }
        // Over after 0.1 s.
        for (int step = 0; step < 4; ++step)
            weapon->UpdateWeapon(c_step);
        // Four steps are 0.133 s. Three would end right on 0.1 s, where rounding could decide the
        // result.
        EXPECT_FALSE(effect->IsActive());
        W::GetWeaponManager(W::WeaponType_MechAutoBlaster)->ReleaseWeapon(weapon);
        // The flare and glow are ended by hand so that the next pass starts without their sprites.
        // The effect is still used after the release, which relies on the manager keeping the gun.
        effect->GetFlare().End();
        effect->GetGlow().End();
    }
}

TEST_F(ovMechAutoBlasterWeaponTest, TheGunGivesItsSmokesStemsBackWhenItGoes)
{
    Weapon* weapon = Lend(0);
    ASSERT_NE(weapon, nullptr);
    Shoot(*weapon);
    int used = 0;
    for (int i = 0; i < m_stems->GetStemCount(ovParticleEmitterType_Standard); ++i)
        used += m_stems->GetStem(ovParticleEmitterType_Standard, i)->InUse() ? 1 : 0;
    // One stem for each of the three smokes, taken by a single shot.
    EXPECT_EQ(used, 3);
    // Shutting down the weapon system destroys the guns while the stem archive is still alive, so
    // the stems can be looked at afterwards.
    W::Shutdown();
    for (int i = 0; i < m_stems->GetStemCount(ovParticleEmitterType_Standard); ++i)
        EXPECT_FALSE(m_stems->GetStem(ovParticleEmitterType_Standard, i)->InUse()) << i;
    // TearDown shuts the weapon system down again, so it has to be running when the test ends.
    W::Startup();
}

} // namespace autoblasterweapontest
