// The Zivuvod short gun as the weapon system makes it: volleys of three in groups, the twirl and spread
// logics, what a volley that cannot fly gives back, and its projectile's rings, sides, impacts and
// sounds.

#include "game/enemyweapons/zivuvod/OV_ZivuvodShortGun.h"
#include "game/enemyweapons/zivuvod/OV_ZivuvodShortProjectile.h"

#include "tests/game/materials/OV_TestTextureArchive.h"
#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_Game.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundZone.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zivuvodShortGunTest
{

using W = ovWeaponSystem;
using Group = ovProjectileGroup;

// A test calls Start first: until then m_gun is null and there is no manager for Count or
// StepWeapons to work on. Volley then fires, and StepWeapons moves groups and shots on.
class ovZivuvodShortGunTest : public ovTest::GameFolder
{
protected:
    // At the twirl's 14 units a second, one step moves a volley about 0.467 units.
    static constexpr float c_step = 1.0f / 30.0f;

    void SetUp() override
    {
        GameFolder::SetUp();
        plCollisionManager::Startup(16, 256, 16, 8);
        // The table must exist before names and class bits are written to it. The trailing
        // parentheses value-initialise the entries, which matters because the |= below reads
        // classBits before it writes them.
        ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
        ovSoundList::SetSoundIDNames();
        // The sustain is played by the looping player, so its entry carries the looping class.
        ovSoundList::s_soundProperties[ovSoundList::Zivuvod_Weapon_Sustain].classBits |= ovSoundList::c_classLooping;
        ovSoundZoneManager::Startup();
        ovOneShotSoundPlayer::Startup();
        ovLoopingSoundPlayer::Startup();
        // Clears makers still registered under these class names before the weapon system starts;
        // types without a name are skipped.
        for (int32_t type = 0; type < W::c_weaponTypeCount; ++type)
            if (const char* name = W::GetManagerClassName(type))
                W::RemoveManagerMaker(name);
        W::Startup();
        // Each shot in flight holds one set of rings. Twelve full groups of three need 36, so 40
        // leaves the pool larger than any volley test here asks for.
        const ovScheduledObjectDistribution table[] = {
            {&ovZivuvodTrailRings::CreationMethod, "ovZivuvodTrailRings", 40}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
        // The step time is global to the game, so the old value is kept for TearDown to put back.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        // The weapon system goes before the ring pool because shots hold pointers to rings in it,
        // and before the sound players because shots hold voices.
        W::Shutdown();
        m_archive.reset();
        ovLoopingSoundPlayer::Shutdown();
        ovOneShotSoundPlayer::Shutdown();
        ovSoundZoneManager::Shutdown();
        ovSoundList::DestroyAllSoundProperties();
        plCollisionManager::Shutdown();
        GameFolder::TearDown();
    }

    // The manager with its prototype file (a 3 s lifetime, 4 points a hit) and the store's size.
    ovZivuvodShortGunManager& Start(int32_t projectiles, int32_t weapons = 2)
    {
        // With an attribute count of 0 no attributes block follows. The maximum age of 3.0 is what
        // ends a shot that hits nothing.
        Write("host/weapons/ZivuvodShortGun/ZivuvodShortGun.txt",
              "~WeaponAttributesBlock\n{\n\tWeaponAttributeCount: \t0\n}\n~ProjectileBlock\n{\n\tProjectileCount: \t1\n"
              "\t~StaticWeaponBlock\n\t{\n\t\tStaticWeaponRange: \t100\n\t\tStaticWeaponMaxAge: \t3.0\n\t}\n"
              "\t~ConstantDamageBlock\n\t{\n\t\tConstantDamage: \t4\n\t}\n}\n");
        // The weapon count comes first in the details although it is the second parameter here.
        m_details = {weapons, projectiles};
        W::InitWeaponManager(W::WeaponType_ZivuvodShortGun, &m_details);
        ovZivuvodShortGunManager* manager = ovZivuvodShortGunManager::Instance();
        // EXPECT and not ASSERT, because a fatal assertion compiles only in a function that
        // returns void.
        EXPECT_NE(manager, nullptr);
        m_muzzle.SetParent(&m_root);
        m_gun = static_cast<ovZivuvodShortGun*>(manager->GetWeapon(&m_firer, 0, &m_muzzle));
        EXPECT_NE(m_gun, nullptr);
        return *manager;
    }
    // A volley asked for and fired; whether it flew.
    bool Volley()
    {
        // Asking reserves projectiles and firing launches them. False covers both a request that
        // was refused and one that was granted but could not fly, as when fewer than three
        // projectiles were held.
        ovWeaponFireRequestBase* request = m_gun->GetFireRequest();
        return request != nullptr && m_gun->FireWeaponPrimary(request);
    }
    int Count(ovProjectileState state) const
    {
        ovZivuvodShortGunManager* manager = ovZivuvodShortGunManager::Instance();
        // Walks the whole store, whose size is the count given to Start, so free and reserved
        // projectiles are seen as well as flying ones.
        int n = 0;
        for (int32_t i = 0; i < m_details.m_projectileCount; ++i)
            n += manager->GetProjectileStore()->GetProjectileAtIndex(i)->GetState() == state ? 1 : 0;
        return n;
    }
    // dt reaches the manager alone; the game's step time stays at c_step, whatever is passed.
    void StepWeapons(float dt = c_step) { ovZivuvodShortGunManager::Instance()->UpdateWeapons(dt); }

    shRandom m_random;
    ovTest::TestTextureArchive m_textures;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    ovTest::RecordingCreature m_firer;
    spSceneNode m_root;
    // Declared after m_root, so it is destroyed before the node it is parented to.
    spSceneNode m_muzzle;
    W::ManagerStartupDetails m_details{};
    ovZivuvodShortGun* m_gun = nullptr;
    float m_savedStep = 0.0f;
};

TEST_F(ovZivuvodShortGunTest, ThreeFreeProjectilesMakeAVolleyFewerNoneAndNothingStaysReserved)
{
    // Five projectiles make one volley of three and leave two, one short of a second.
    ovZivuvodShortGunManager& manager = Start(5);
    ASSERT_TRUE(Volley());
    EXPECT_EQ(Count(ovProjectileState_InFlight), 3);
    EXPECT_EQ(manager.GetGroup(0).m_state, Group::State_Flying);
    EXPECT_EQ(manager.GetGroup(0).m_logic, manager.GetGroup(0).m_twirlLogic);
    // Slot 0 holds the middle shot, with side 0; the outer shots take slots 1 and 2. The group has
    // more slots than a volley fills, so slot 3 stays null.
    const auto* middle = static_cast<ovZivuvodShortProjectile*>(manager.GetGroup(0).m_projectiles[0]);
    EXPECT_EQ(middle->GetSide(), 0);
    EXPECT_EQ(static_cast<ovZivuvodShortProjectile*>(manager.GetGroup(0).m_projectiles[2])->GetSide(), 1);
    EXPECT_EQ(manager.GetGroup(0).m_projectiles[3], nullptr);
    // Two left: no volley, and both go back.
    EXPECT_FALSE(Volley());
    EXPECT_EQ(Count(ovProjectileState_InFlight), 3);
    // The failed volley had taken the two remaining projectiles; firing must hand them back, or
    // they would be lost to later volleys.
    EXPECT_EQ(Count(ovProjectileState_Reserved), 0);
    EXPECT_EQ(manager.GetGroup(1).m_state, Group::State_Free);
    // Asking again without firing frees what the last ask held.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(m_gun->GetFireRequest(), nullptr);
    // Three requests in a row still hold two projectiles, not more, and ResetFireRequest lets
    // those go.
    EXPECT_EQ(Count(ovProjectileState_Reserved), 2);
    m_gun->ResetFireRequest();
    EXPECT_EQ(Count(ovProjectileState_Reserved), 0);
}

TEST_F(ovZivuvodShortGunTest, AThirteenthVolleyWhileTwelveFlyFiresNothingAndGivesItsThreeBack)
{
    // Thirteen volleys need 39 projectiles, so with 40 the last one fails for want of a group and
    // not of projectiles.
    ovZivuvodShortGunManager& manager = Start(40);
    for (int i = 0; i < ovZivuvodShortGunManager::c_groupCount; ++i)
        ASSERT_TRUE(Volley()) << i;
    EXPECT_EQ(manager.FindFreeGroup(), nullptr);
    EXPECT_FALSE(Volley());
    // Twelve groups of three.
    EXPECT_EQ(Count(ovProjectileState_InFlight), 36);
    EXPECT_EQ(Count(ovProjectileState_Reserved), 0);
}

TEST_F(ovZivuvodShortGunTest, AGroupFreesInTheStepItsLastProjectileLeavesFlight)
{
    ovZivuvodShortGunManager& manager = Start(6);
    ASSERT_TRUE(Volley());
    Group& group = manager.GetGroup(0);
    // Copied because the group clears a slot once its projectile has left flight, and the test
    // still needs the pointers afterwards.
    ovProjectileBase* p[3] = {group.m_projectiles[0], group.m_projectiles[1], group.m_projectiles[2]};
    // The middle one hits: the outer ones go on from the stored middle line.
    p[0]->Cleanup();
    // Cleanup takes the shot out of flight; the group notices in its next update, which is why a
    // step follows each Cleanup.
    StepWeapons();
    EXPECT_EQ(group.m_projectiles[0], nullptr);
    EXPECT_EQ(group.m_state, Group::State_Flying);
    const mlVector3D before = p[1]->GetPosition();
    // The logic's own position for the middle line, which exists apart from the projectile and so
    // survives it.
    const mlVector3D middle = group.m_logic->m_positions[0];
    StepWeapons();
    // A loose lower bound: the forward move alone is about 0.467 units, and the circling adds a
    // little across it.
    EXPECT_GT((p[1]->GetPosition() - before).Magnitude(), 0.3f);
    // The middle line advances a full step although its slot is empty, so the outer shots keep
    // their formation.
    EXPECT_NEAR((group.m_logic->m_positions[0] - middle).Magnitude(), 14.0f * c_step, 1e-4f);
    p[1]->Cleanup();
    StepWeapons();
    // One shot left is enough to keep the group flying.
    EXPECT_EQ(group.m_state, Group::State_Flying);
    p[2]->Cleanup();
    StepWeapons();
    EXPECT_EQ(group.m_state, Group::State_Free);
    for (ovProjectileBase* slot : group.m_projectiles)
        EXPECT_EQ(slot, nullptr);
}

TEST_F(ovZivuvodShortGunTest, TheTwirlCirclesHalfAUnitBehindAtFourteenUnitsASecond)
{
    // The logic runs by itself here, without manager or projectiles: it needs just orientations,
    // and Update writes the positions.
    ovProjectileGroupLogic_Twirl twirl;
    const mlQuaternion facing(mlAxis_Z, 0.7f);
    for (int i = 0; i < 3; ++i)
        twirl.m_orientations[i] = facing;
    const mlVector3D forward = facing.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    float elapsed = 0.0f;
    for (int step = 0; step < 20; ++step)
    {
        SCOPED_TRACE(step);
        const mlVector3D start = twirl.m_positions[0];
        twirl.Update(c_step);
        EXPECT_NEAR((twirl.m_positions[0] - start).Magnitude(), 14.0f * c_step, 1e-4f);
        for (int outer : {1, 2})
        {
            const mlVector3D d = twirl.m_positions[outer] - twirl.m_positions[0];
            // The product of two vectors is their dot product, so this is the distance along the
            // line: half a unit behind.
            EXPECT_NEAR(d * forward, -0.5f, 1e-4f);
            // Adding the half unit back leaves the part across the line, whose length is the
            // circle's radius of 0.2.
            EXPECT_NEAR((d + forward * 0.5f).Magnitude(), 0.2f, 1e-4f);
        }
        // 500 degrees a second from the start about the line.
        const mlVector3D side = twirl.m_positions[1] - twirl.m_positions[0] + forward * 0.5f;
        const mlVector3D left = facing.TransformVector(mlVector3D(0.0f, 0.2f, 0.0f));
        // The angle belongs to the time before this Update: 0 degrees in the first pass, about
        // 16.7 in the second.
        const float expected = 500.0f * elapsed * 3.14159265f / 180.0f;
        // Both vectors are 0.2 long, so dividing the dot product by 0.2 * 0.2 = 0.04 gives the
        // cosine of the angle between them.
        EXPECT_NEAR(side * left / 0.04f, std::cos(expected), 1e-3f);
        // Advanced after the checks, because Update places the outer shots by the time before its
        // step.
        elapsed += c_step;
    }
}

TEST_F(ovZivuvodShortGunTest, TheSpreadWidensTo1Point35At0Point4And1Point8From0Point8)
{
    struct Case
    {
        float elapsed;
        // The last case lies well past 0.8 s and shows that the spread holds at 1.8 and does not
        // grow further.
        float spread;
    } const cases[] = {{0.0f, 0.0f}, {0.4f, 1.35f}, {0.8f, 1.8f}, {2.0f, 1.8f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ovProjectileGroupLogic_LimitedSpread::Spread(c.elapsed), c.spread, 1e-5f) << c.elapsed;
    ovProjectileGroupLogic_LimitedSpread spread;
    const mlQuaternion facing(mlAxis_Z, 1.2f);
    spread.m_orientations[0] = facing;
    spread.m_elapsed = 0.4f;
    spread.Update(0.1f);
    const mlVector3D forward = facing.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    const mlVector3D left = facing.TransformVector(mlVector3D(0.0f, 1.0f, 0.0f));
    // The heading is read back from the orientation to a few thousandths of a radian.
    EXPECT_NEAR(spread.m_positions[0] * forward, 1.2f, 1e-3f);
    const mlVector3D d1 = spread.m_positions[1] - spread.m_positions[0];
    const mlVector3D d2 = spread.m_positions[2] - spread.m_positions[0];
    // Slot 1 goes to the left of the line and slot 2 to the right, by the same distance.
    EXPECT_NEAR(d1 * left, 1.35f, 0.01f);
    EXPECT_NEAR(d2 * left, -1.35f, 0.01f);
    // The outer shots fall back in proportion to the spread, up to half a unit at the full 1.8.
    // Here that is 0.5 * 1.35 / 1.8 = 0.375.
    EXPECT_NEAR(d1 * forward, -0.5f * 1.35f / 1.8f, 0.03f);
    // Both lag by the same amount, so the lag cancels and 2.7 remains. A length does not depend on
    // the heading read back, hence the tighter tolerance.
    EXPECT_NEAR((d1 - d2).Magnitude(), 2.0f * 1.35f, 1e-3f);
}

TEST_F(ovZivuvodShortGunTest, AfterUseSpreadLogicTheNextVolleySpreadsAndEveryGroupIsFree)
{
    // Nine projectiles leave six after the first volley, enough for the second whether or not the
    // first three come back.
    ovZivuvodShortGunManager& manager = Start(9);
    ASSERT_TRUE(Volley());
    EXPECT_EQ(manager.GetGroup(0).m_logic, manager.GetGroup(0).m_twirlLogic);
    // Called with a volley in the air: it changes the logic of the groups and frees them, so the
    // next volley lands in group 0 again.
    ovZivuvodShortGunManager::UseSpreadLogic();
    for (int i = 0; i < ovZivuvodShortGunManager::c_groupCount; ++i)
    {
        EXPECT_EQ(manager.GetGroup(i).m_state, Group::State_Free);
        EXPECT_EQ(manager.GetGroup(i).m_logic, manager.GetGroup(i).m_spreadLogic);
    }
    ASSERT_TRUE(Volley());
    Group& group = manager.GetGroup(0);
    // Thirty steps make one second, past the 0.8 s at which the spread is full, so the outer shots
    // stand 2 * 1.8 = 3.6 apart.
    for (int i = 0; i < 30; ++i)
        StepWeapons();
    const float across = (group.m_projectiles[1]->GetPosition() - group.m_projectiles[2]->GetPosition()).Magnitude();
    EXPECT_NEAR(across, 3.6f, 1e-3f);
}

// The same fixture under a second suite name, for the tests of the projectile itself.
class ovZivuvodShortProjectileTest : public ovZivuvodShortGunTest
{
};

TEST_F(ovZivuvodShortProjectileTest, TheRingsFadeInToAlpha76By0Point5SecondsAndStay)
{
    ovZivuvodShortGunManager& manager = Start(3);
    ASSERT_TRUE(Volley());
    auto* middle = static_cast<ovZivuvodShortProjectile*>(manager.GetGroup(0).m_projectiles[0]);
    ovZivuvodTrailRings* rings = middle->GetRings();
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->m_ringCount, 8);
    EXPECT_EQ(rings->m_segments, 12);
    EXPECT_FLOAT_EQ(rings->m_radius[0], 0.01f);
    for (int step = 1; step <= 30; ++step)
    {
        // Updated directly, so the rings age while the shot and its group stand still.
        rings->Update();
        const float t = static_cast<float>(step) * c_step;
        const uint32_t alpha = rings->m_colour[0] >> 24;
        // Step 15 falls on 0.5 s, where rounding could put t on either side; the margin sends it
        // to the branch of the full alpha.
        if (t < 0.5f - 1e-4f)
        {
            // Alpha rises in a straight line and is cut to a whole number: at 0.25 s, 76.5 * 0.5 =
            // 38.25 gives 38. The full 76.5 gives the 76 below.
            EXPECT_EQ(alpha, static_cast<uint32_t>(76.5f * rings->GetElapsed() / 0.5f)) << step;
        }
        else
        {
            EXPECT_EQ(alpha, 76u) << step;
        }
        // Alpha is the top byte; the three colour bytes stay white while it changes.
        EXPECT_EQ(rings->m_colour[7] & 0xFFFFFFu, 0xFFFFFFu);
    }
    // The tilt runs from 60 degrees at the first ring to 10 at the last of the eight.
    EXPECT_NEAR(rings->m_tilt[0], 60.0f * 3.14159265f / 180.0f, 1e-5f);
    EXPECT_NEAR(rings->m_tilt[7], 10.0f * 3.14159265f / 180.0f, 1e-5f);
    // Ring 3 is the fourth, and its band is four tenths wide.
    EXPECT_FLOAT_EQ(rings->m_bandWidth[3], 4.0f * 0.1f);
    // The texture scrolls 1.7 units for each second of the rings' age.
    EXPECT_NEAR(rings->m_textureOffset[5].x, 1.7f * rings->GetElapsed(), 1e-5f);
}

TEST_F(ovZivuvodShortProjectileTest, TheMiddleShotUsesBlockAAndItsTrailTheOuterOnesBlockB)
{
    ovZivuvodShortGunManager& manager = Start(3);
    ASSERT_TRUE(Volley());
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        auto* shot = static_cast<ovZivuvodShortProjectile*>(manager.GetGroup(0).m_projectiles[i]);
        ASSERT_NE(shot->GetRings(), nullptr);
        // GetBlock takes false for the middle shot and true for the outer two.
        EXPECT_EQ(shot->GetRings()->m_renderStateBlock, shot->GetRings()->GetBlock(i != 0));
        ASSERT_NE(shot->TrailTexture(), nullptr);
        EXPECT_EQ(shot->TrailTexture()->GetName(), kswString(i == 0 ? "ZivuvodShortLaserTrail" : "ZivuvodLaserTrail2"));
        // The rings open backwards from where the shot stood before its group moved it on.
        const mlVector3D before = shot->GetPosition();
        // Each pass steps the whole volley, so the position before the step is read afresh for
        // each shot.
        StepWeapons();
        // The shot flies along its local +x, so local -x turned by its orientation points back
        // along its path.
        const mlVector3D back = shot->GetOrientation().TransformVector(mlVector3D(-1.0f, 0.0f, 0.0f));
        EXPECT_NEAR((shot->GetRings()->m_normal - back).Magnitude(), 0.0f, 1e-5f);
        EXPECT_NEAR((shot->GetRings()->m_centre - before).Magnitude(), 0.0f, 1e-5f);
    }
    // Retired, the rings end.
    auto* shot = static_cast<ovZivuvodShortProjectile*>(manager.GetGroup(0).m_projectiles[0]);
    // Kept because Cleanup makes the shot forget its rings. The object itself belongs to the pool
    // in m_archive, so it can still be asked whether it is active.
    ovZivuvodTrailRings* rings = shot->GetRings();
    shot->Cleanup();
    EXPECT_FALSE(rings->IsActive());
    EXPECT_EQ(shot->GetRings(), nullptr);
}

TEST_F(ovZivuvodShortProjectileTest, TheSustainPlaysWhileTheShotFliesAndEndsWithIt)
{
    ovZivuvodShortGunManager& manager = Start(3);
    ASSERT_TRUE(Volley());
    auto* shot = static_cast<ovZivuvodShortProjectile*>(manager.GetGroup(0).m_projectiles[0]);
    // Zero means no voice; the shot returns to it when it retires.
    const uint32_t voice = shot->GetVoice();
    ASSERT_NE(voice, 0u);
    // Counts the looping slots in use over the first hundred, whichever shot owns them.
    const auto playing = [] {
        int n = 0;
        for (int i = 0; i < 100; ++i)
            n += ovLoopingSoundPlayer::Slot(i).inUse ? 1 : 0;
        return n;
    };
    // One sustain for each shot of the volley.
    EXPECT_EQ(playing(), 3);
    // The static logic's 3 s run out: the shot retires and the sustain stops.
    for (int i = 0; i < 100 && shot->GetState() == ovProjectileState_InFlight; ++i)
        StepWeapons(0.05f);
    // At 0.05 s a step the 3 s take about 60 steps. The limit of 100 makes a shot that does not
    // retire fail here and not loop for ever.
    EXPECT_EQ(shot->GetState(), ovProjectileState_Free);
    EXPECT_EQ(shot->GetVoice(), 0u);
    // The three shots were fired together and age together, so the outer sustains stop with the
    // middle one and the group is free as well.
    EXPECT_EQ(playing(), 0);
    EXPECT_EQ(manager.GetGroup(0).m_state, Group::State_Free);
}

TEST_F(ovZivuvodShortProjectileTest, MissingSoundPlayersAreFatal)
{
    Start(3);
    // A shot outside any store is enough, since TriggerSound is called on it directly.
    ovZivuvodShortProjectile shot;
    // The statement runs in a child process, so clearing the instance there leaves this process
    // untouched. The second case therefore still has its looping player and gets as far as the
    // one-shot check. FatalToStderr sends the message where EXPECT_DEATH looks for it.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovLoopingSoundPlayer::s_instance = nullptr;
            shot.TriggerSound(mlVector3DZero);
        },
        "ovLoopingSoundPlayer not instantiated!!");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovOneShotSoundPlayer::s_instance = nullptr;
            shot.TriggerSound(mlVector3DZero);
        },
        "ovOneShotSoundPlayer not instantiated!");
}

} // namespace zivuvodShortGunTest
