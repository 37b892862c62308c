// The Zevodivivu's grenade as its manager lends it: where and how fast each attack releases it, the
// tumble drawn for a throw, the reload flag, and the grenade's contacts: a hard hit or a stopped
// grenade bursts, otherwise it bounces off the surface with a sound; the splash hurts for 0.65 s.

#include "game/enemyweapons/OV_ZevodivivuGrenade.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_PoolBody.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/OV_RigidBodyProjectileLogics.h"
#include "game/player/OV_PlayerManager.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace zevodivivugrenadetest
{

using W = ovWeaponSystem;
using State = ovAreaEffectProjectileBase::AreaEffectState;
// The step given to the game clock, from which the bounce test works out how far a grenade is
// moved off the surface. The splash test passes its own step to Update.
constexpr float c_step = 1.0f / 30.0f;

// The tolerance applies to each axis separately, and a failure names the lines in here, so the
// values printed have to identify the caller.
void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Level faces that block every line while m_blocking is set.
class Wall : public plCollisionSceneDatabase
{
public:
    explicit Wall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    bool HasRayTest() const override { return true; }
    bool HasCylinderTest() const override { return true; }
    // The end points are ignored, as they are for cylinders: the answer depends on m_blocking
    // alone, so a test need not place the wall anywhere.
    void TestRay(plSceneIntersectionResult& result, const mlVector3D&, const mlVector3D&) override
    {
        Test(result);
    }
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D&, const mlVector3D&, float) override
    {
        Test(result);
    }
    bool m_blocking = false;

private:
    void Test(plSceneIntersectionResult& result) const
    {
        // A hit is reported halfway along the line. When nothing blocks, the result is left
        // untouched, so whatever it held before still stands.
        if (m_blocking)
            result.m_time = 0.5f;
    }
};

// A body that reports one attack running.
class AttackingBody : public ovTest::PoolBody
{
public:
    // At most one attack index matches at a time. The starting value of -1 matches none of the
    // attacks 0 to 2 that the tests use.
    bool IsAttackActive(int attack) override { return attack == m_attack; }
    int m_attack = -1;
};

// Grenades of one level (the weapon has no firing traits): damping 0.5, damage 7.
std::string GrenadeText()
{
    // The damping of 0.5 written here is the factor that the bounce test expects in its numbers,
    // so the two have to be changed together.
    std::string text =
        "~WeaponAttributesBlock\n{\n" + ovTest::ValueLine(1, "WeaponAttributeCount:", "1") +
        "}\n~ProjectileBlock\n{\n" + ovTest::ValueLine(1, "ProjectileCount:", "1") +
        "\t~RigidBodyWeaponBlock\n\t{\n" + ovTest::ValueLine(2, "RigidBodyWeaponDamping:", "0.5") +
        ovTest::ValueLine(2, "RigidBodyWeaponMass:", "1") + "\t}\n\t~ModelVisualBlock\n\t{\n" +
        ovTest::ValueLine(2, "ModelDirectory:", "\"\"") + ovTest::ValueLine(2, "ModelFile:", "\"\"") +
        ovTest::ValueLine(2, "ModelScale:", "1") + "\t}\n\t~ConstantDamageBlock\n\t{\n" +
        ovTest::ValueLine(2, "ConstantDamage:", "7") + "\t}\n";
    // This last brace closes the projectile block; the blocks nested in it were closed above.
    return text + "}\n";
}

// Lends the grenade weapon from a hand node at a known place. The owner's attack, the wall, the
// sub-level and the player's place can each be set by a test, and Touch delivers a contact without
// having to fly a grenade into anything.
class ovZevodivivuGrenadeTest : public ovSoundTest::LayerFixture
{
protected:
    // Bursting and bouncing each get a sound of their own, which lets a test tell the outcomes
    // apart by the sound's ID.
    void BeforeStart() override
    {
        WriteText({{"Zevodivivu_Grenade", {"boom"}}, {"Gib_Aluminium", {"clonk"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        ovGame::SetStepTime(c_step);
        // The sub-level is shared beyond this fixture and one test changes it, so it is kept here
        // and put back in TearDown.
        m_savedSubLevel = ovMetaGameTransientData::GetSubLevel();
        spxEffectManager::Startup();
        plCollisionManager::Startup(16, 256, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new Wall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        m_random = std::make_unique<shRandom>();
        W::RemoveManagerMaker(W::GetManagerClassName(W::WeaponType_ZevodivivuGrenade));
        W::Startup();
        const std::string name = W::GetWeaponName(W::WeaponType_ZevodivivuGrenade);
        // The text is written before InitWeaponManager is called for this weapon, under the name
        // that the weapon system gives for its type.
        Write("host/weapons/" + name + "/" + name + ".txt", GrenadeText());
        m_details = {2, 2};
        W::InitWeaponManager(W::WeaponType_ZevodivivuGrenade, &m_details);
        m_hand.SetParent(&m_root);
        // Tests that check a release or a splash expect this very place, (1, 2, 3), so moving the
        // hand means changing them too.
        m_hand.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
        m_owner.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
        // The owner's attack is read from this body, so a test picks the attack by setting
        // m_attack.
        m_owner.UseBody(&m_body);
    }
    // The player manager is shut down here because PlacePlayer may have registered m_player, a
    // member that ends with the fixture. The hand is taken off its parent first, and the saved
    // sub-level is restored before the sound layer goes.
    void TearDown() override
    {
        m_hand.SetParent(nullptr);
        W::Shutdown();
        ovPlayerManager::Shutdown();
        m_random.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
        ovMetaGameTransientData::SetSubLevel(m_savedSubLevel);
        LayerFixture::TearDown();
    }

    // The owner may be null, which several tests use to get a grenade that leaves without any
    // speed. Null comes back when there is no manager or no weapon to lend.
    ovZevodivivuGrenade* Lend(ovCreatureBase* owner)
    {
        ovWeaponManagerBase* manager = W::GetWeaponManager(W::WeaponType_ZevodivivuGrenade);
        return manager != nullptr ? static_cast<ovZevodivivuGrenade*>(manager->GetWeapon(owner, 0, &m_hand))
                                  : nullptr;
    }
    // One throw; the grenade thrown, or null.
    ovGrenadeProjectile* Throw(ovZevodivivuGrenade& weapon)
    {
        // The grenade is read from the request before the shot. If there is no request or the
        // weapon refuses, the caller gets null.
        ovWeaponFireRequestBase* request = weapon.GetFireRequest();
        auto* grenade =
            static_cast<ovGrenadeProjectile*>(request != nullptr ? request->GetProjectile() : nullptr);
        return weapon.FireWeaponPrimary(request) ? grenade : nullptr;
    }
    void PlacePlayer(const mlVector3D& at)
    {
        // Registers as well as places, so it is called once; the test that moves the player later
        // calls PlaceAt on it directly.
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        m_player.PlaceAt(at);
    }
    // A contact with the world at the grenade's place.
    static void Touch(ovGrenadeProjectile& grenade, const mlVector3D& normal)
    {
        // The contact is put together by hand at the grenade's present position and given straight
        // to the handler, bypassing the collision scene. It lives only for this call. The normal
        // is passed as given and need not have unit length.
        plxCollisionNode::WorldCollisionData contact{grenade.GetCollisionNode(), grenade.GetPosition(),
                                                     normal, 0, nullptr};
        grenade.GetCollisionHandler()->HandleWorldCollision_Internal(&contact);
    }

    ovMetaGameSubLevel m_savedSubLevel{};
    ovWeaponSystem::ManagerStartupDetails m_details{};
    Wall* m_wall = nullptr;
    std::unique_ptr<shRandom> m_random;
    spSceneNode m_root;
    spSceneNode m_hand;
    AttackingBody m_body;
    ovTest::RecordingCreature m_owner;
    ovTest::RecordingCreature m_player;
};

TEST_F(ovZevodivivuGrenadeTest, EachAttackReleasesTheGrenadeAtItsOwnLaunchAndSpeed)
{
    // At a distance of 15 the factor is 0.5 + 15 / 30 = 1, so the velocities in the table can be
    // written unscaled.
    const float s = ovZevodivivuGrenade::SpeedFactor(15.0f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    // The first three rows share attack 0. A blocked line raises the upward part from 4 to 4.4 and
    // then scales everything by 1.2, giving (9.6, 0, 5.28); sub-level 21 raises only the forward
    // part, from 8 to 8.8. Attack 1 is the one that bowls the grenade.
    const struct
    {
        int attack;
        bool blocked;
        int subLevel;
        mlVector3D velocity;
        float turn;
        bool rolling;
    } cases[] = {
        {0, false, 1, mlVector3D(8.0f, 0.0f, 4.0f), 1.5707963f, false},
        {0, true, 1, mlVector3D(8.0f, 0.0f, 4.4f) * 1.2f, 1.5707963f, false},
        {0, false, 21, mlVector3D(8.8f, 0.0f, 4.0f), 1.5707963f, false},
        {1, false, 1, mlVector3D(15.0f, 0.0f, 0.0f), -1.5707963f, true},
        {2, false, 1, mlVector3D(-1.5f, 0.75f, 3.0f), 1.5707963f, false},
    };
    // The owner stands at the origin, so this is the distance of 15 assumed by the table: the root
    // of 81 + 144.
    PlacePlayer(mlVector3D(9.0f, 12.0f, 0.0f));
    ovZevodivivuGrenade* weapon = Lend(&m_owner);
    ASSERT_NE(weapon, nullptr);
    for (const auto& c : cases)
    {
        m_body.m_attack = c.attack;
        m_wall->m_blocking = c.blocked;
        ovMetaGameTransientData::SetSubLevel(static_cast<ovMetaGameSubLevel>(c.subLevel));
        ovWeaponFireRequestBase* request = weapon->GetFireRequest();
        ASSERT_NE(request, nullptr);
        // The release is only read and nothing is fired, so the rows can follow one another on one
        // weapon without a cleanup.
        const ovZevodivivuGrenade::ReleaseData release = weapon->GetReleaseData(request);
        ExpectNear(release.m_velocity, c.velocity);
        EXPECT_EQ(release.m_rolling, c.rolling);
        const mlQuaternion turn(mlVectorY, c.turn);
        // The expected turn is about y, so w and y describe it fully; its x and z are zero.
        EXPECT_NEAR(release.m_orientation.w, turn.w, 1e-5f);
        EXPECT_NEAR(release.m_orientation.y, turn.y, 1e-5f);
        ExpectNear(release.m_position, mlVector3D(1.0f, 2.0f, 3.0f));
    }
    // The speed grows with the distance to the player: s = 0.5 + d / 30.
    m_body.m_attack = 1;
    m_wall->m_blocking = false;
    // The player's height of 5 must not count. Over the level the distance is 30, so the factor is
    // 1.5 and the speed 22.5; with the height included it would be about 22.7 and fail.
    m_player.PlaceAt(mlVector3D(30.0f, 0.0f, 5.0f));
    const ovZevodivivuGrenade::ReleaseData far = weapon->GetReleaseData(weapon->GetFireRequest());
    EXPECT_NEAR(far.m_velocity.x, 15.0f * 1.5f, 1e-4f);
}

TEST_F(ovZevodivivuGrenadeTest, WithoutAnOwnerTheGrenadeLeavesTheHandStillTurnedAboutY)
{
    ovZevodivivuGrenade* weapon = Lend(nullptr);
    ASSERT_NE(weapon, nullptr);
    ovGrenadeProjectile* grenade = Throw(*weapon);
    ASSERT_NE(grenade, nullptr);
    ExpectNear(grenade->GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f));
    // The speed comes from the owner's attack, so without an owner there is none. The tests below
    // rely on this and give the grenade its velocity themselves.
    ExpectNear(grenade->GetRigidBodyLogic()->GetVelocity(), mlVector3DZero);
    const mlQuaternion turn(mlVectorY, 1.5707963f);
    EXPECT_NEAR(grenade->GetOrientation().w, turn.w, 1e-5f);
    EXPECT_NEAR(grenade->GetOrientation().y, turn.y, 1e-5f);
    EXPECT_EQ(grenade->GetAreaEffectState(), State::AreaEffectState_InFlight);
    // The flying grenade carries no damage.
    EXPECT_EQ(grenade->GetCollisionNode()->GetUserData(), nullptr);
    EXPECT_TRUE(weapon->QueryReload());
}

TEST_F(ovZevodivivuGrenadeTest, TheReloadIsPendingUntilARequestHoldsAGrenadeAndAfterEachThrow)
{
    ovZevodivivuGrenade* weapon = Lend(nullptr);
    ovZevodivivuGrenade* second = Lend(nullptr);
    ASSERT_NE(second, nullptr);
    // Nothing has been asked of the weapon yet, so it holds no grenade and a reload is due.
    EXPECT_TRUE(weapon->QueryReload());
    ASSERT_NE(weapon->GetFireRequest(), nullptr);
    // Asking for the request put a grenade in it, which settles the reload; the throw that follows
    // empties it again.
    EXPECT_FALSE(weapon->QueryReload());
    ASSERT_NE(Throw(*weapon), nullptr);
    EXPECT_TRUE(weapon->QueryReload());
    // Both grenades are out: no request, and the reload stays pending.
    ASSERT_NE(Throw(*second), nullptr);
    EXPECT_EQ(weapon->GetFireRequest(), nullptr);
    EXPECT_TRUE(weapon->QueryReload());
}

TEST_F(ovZevodivivuGrenadeTest, AHardHitOrAStraightDropBurstsAtTheContact)
{
    // The last row shows that the part along the normal decides: its total speed is about 63, but
    // only 49 of it goes into the ground, so it bounces. The third row is slow and bursts all the
    // same, because nothing would carry it along the ground.
    const struct
    {
        mlVector3D velocity;
        mlVector3D normal;
        bool bursts;
    } cases[] = {
        {mlVector3D(0.0f, 0.0f, -51.0f), mlVector3D(0.0f, 0.0f, 1.0f), true}, // above 50 along the normal
        {mlVector3D(-60.0f, 0.0f, 0.0f), mlVector3D(2.0f, 0.0f, 0.0f), true}, // into a wall
        {mlVector3D(0.0f, 0.0f, -5.0f), mlVector3D(0.0f, 0.0f, 1.0f), true},  // dropped: no horizontal speed
        {mlVector3D(40.0f, 0.0f, -49.0f), mlVector3D(0.0f, 0.0f, 1.0f), false}, // a bounce
    };
    ovZevodivivuGrenade* weapon = Lend(nullptr);
    for (const auto& c : cases)
    {
        ovGrenadeProjectile* grenade = Throw(*weapon);
        ASSERT_NE(grenade, nullptr);
        // Replaces the velocity of the throw, which is zero without an owner, by the one under
        // test.
        grenade->SetInitialData(c.velocity, mlQuaternionIdentity, false);
        // The counter is noted just before the contact, so that the sound looked up afterwards is
        // the one this contact started.
        const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
        Touch(*grenade, c.normal);
        EXPECT_EQ(grenade->GetAreaEffectState() == State::AreaEffectState_GoneOff, c.bursts);
        const ovSoundNode* sound = OneShotNode(before);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->GetSoundID(),
                  c.bursts ? ovSoundList::Zevodivivu_Grenade : ovSoundList::Gib_Aluminium);
        // The grenade is given back after each row; the store holds two, and four rows would
        // otherwise run out of them.
        grenade->Cleanup();
    }
}

TEST_F(ovZevodivivuGrenadeTest, ABounceLeavesTheSurfaceByTwoStepsOfTheNewVelocity)
{
    ovZevodivivuGrenade* weapon = Lend(nullptr);
    ovGrenadeProjectile* grenade = Throw(*weapon);
    ASSERT_NE(grenade, nullptr);
    grenade->SetInitialData(mlVector3D(6.0f, 0.0f, -8.0f), mlQuaternionIdentity, false);
    const mlVector3D from = grenade->GetPosition();
    // Seeded so that the direction drawn for the bounce is the same on every run.
    m_random->Seed(shRandomGenerator::StateBefore(32768u));
    Touch(*grenade, mlVector3D(0.0f, 0.0f, 1.0f));
    const mlVector3D r = grenade->GetRigidBodyLogic()->GetVelocity();
    // h × k on the level plane scaled further by k upwards; it leaves upwards.
    EXPECT_GT(r.z, 0.0f);
    // Dividing the upward part by 0.5 again leaves a vector of length 6 * 0.5 = 3 whatever angle
    // was drawn. The 8 of downward speed has no part in it.
    EXPECT_NEAR(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z / 0.25f), 6.0f * 0.5f, 1e-3f);
    // Two steps are a fifteenth of a second, so a speed of 3 along one axis would move the grenade
    // 0.2 along it.
    ExpectNear(grenade->GetPosition(), from + r * (2.0f * c_step));
    // The collision node has to move along within the contact itself, as no Update runs in
    // between.
    ExpectNear(grenade->GetCollisionNode()->GetPosition(), grenade->GetPosition());
}

TEST_F(ovZevodivivuGrenadeTest, ABowledGrenadeKeepsItsSpinAndAThrownOneTumblesLessAtEachBounce)
{
    ovZevodivivuGrenade* weapon = Lend(nullptr);
    const mlQuaternion spin(mlVectorZ, 0.2f);
    for (bool rolling : {true, false})
    {
        ovGrenadeProjectile* grenade = Throw(*weapon);
        ASSERT_NE(grenade, nullptr);
        // Fast along the ground and slow into it, so that every contact is a bounce and not a
        // burst.
        grenade->SetInitialData(mlVector3D(10.0f, 0.0f, -1.0f), spin, rolling);
        EXPECT_EQ(grenade->IsRolling(), rolling);
        float scale = grenade->GetRigidBodyLogic()->GetSpinScale();
        for (int bounce = 0; bounce < 3; ++bounce)
        {
            Touch(*grenade, mlVector3D(0.0f, 0.0f, 1.0f));
            ASSERT_EQ(grenade->GetAreaEffectState(), State::AreaEffectState_InFlight);
            const float now = grenade->GetRigidBodyLogic()->GetSpinScale();
            if (rolling)
            {
                // The bowled grenade must come out with both the same spin and the same scale as
                // before the contact.
                EXPECT_FLOAT_EQ(grenade->GetRigidBodyLogic()->GetSpin().w, spin.w);
                EXPECT_FLOAT_EQ(now, scale);
            }
            else
            {
                EXPECT_LT(now, scale);
            }
            // Each bounce is compared with the one before it, so the tumble has to shrink every
            // time and not just once.
            scale = now;
            // The bounce slowed the grenade and sent it upwards, so the approach is set up again,
            // with the spin it has now. The next comparison relies on this call leaving the spin
            // scale as it is.
            grenade->SetInitialData(mlVector3D(10.0f, 0.0f, -1.0f), grenade->GetRigidBodyLogic()->GetSpin(),
                                    rolling);
        }
        grenade->Cleanup();
    }
}

TEST_F(ovZevodivivuGrenadeTest, TheSplashHurtsForItsSixtyFiveHundredthsAndTheSoundPlaysWithoutASparkle)
{
    ovZevodivivuGrenade* weapon = Lend(nullptr);
    ovGrenadeProjectile* grenade = Throw(*weapon);
    ASSERT_NE(grenade, nullptr);
    // A straight drop bursts at the first contact, however slow it is.
    grenade->SetInitialData(mlVector3D(0.0f, 0.0f, -5.0f), mlQuaternionIdentity, false);
    const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
    // No sparkle manager: no explosion sparkle, the splash all the same.
    ASSERT_EQ(ovSparkleManager::GetInstance(), nullptr);
    Touch(*grenade, mlVector3D(0.0f, 0.0f, 1.0f));
    auto* splash = static_cast<ovGrenadeAreaEffect*>(grenade->GetAreaEffect());
    plxCollisionNode* sphere = splash->GetSplashNode();
    ASSERT_NE(OneShotNode(before), nullptr);
    EXPECT_FALSE(sphere->IsDisabled());
    // The damage is carried by the splash's sphere; the grenade's own node had none while flying.
    EXPECT_EQ(sphere->GetUserData(), grenade->GetWeaponDamage());
    EXPECT_FLOAT_EQ(sphere->GetScale(), 2.25f);
    // The burst stays where the hand was, because no Update has moved the grenade since the throw.
    ExpectNear(sphere->GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f));
    int steps = 0;
    // Update returns true as long as the splash lasts. The step of 0.125 has an exact binary form,
    // so the sum is free of rounding: 0.625 after five steps and 0.75 after six.
    while (grenade->Update(0.125f))
    {
        ++steps;
        EXPECT_FALSE(sphere->IsDisabled());
        // Ends the test if the splash never runs out.
        ASSERT_LT(steps, 100);
    }
    // Five steps of 0.125 stay within 0.65; the sixth passes it.
    EXPECT_EQ(steps, 5);
    // Once the time is over the sphere is both switched off and taken out of its parent, so it
    // cannot go on hurting.
    EXPECT_TRUE(sphere->IsDisabled());
    EXPECT_EQ(sphere->GetParent(), nullptr);
}

} // namespace zevodivivugrenadetest
