// The mech super cannon as its manager lends it: the two barrels in turn, the shell launched at the first
// player with the fire sound, and the muzzle effect's show by level: the beams' layout, colour and reach,
// the lights, and the ground smoke that a later level-1 shot keeps rolling where it is.
#include "game/enemyweapons/OV_MechSuperCannonWeapon.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/OV_MechSuperCannonProjectile.h"
#include "game/enemyweapons/OV_MechSuperCannonSmokes.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace supercannonweapontest
{

using W = ovWeaponSystem;
using Weapon = ovMechSuperCannonWeapon;
using Effect = ovWeaponMuzzleEffectMechSuperCannon;

constexpr float c_step = 1.0f / 30.0f;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Two levels of unlimited traits; level 0's shells collide with the world, level 1's do not.
std::string SuperCannonText()
{
    // Each count line must match the number of blocks written after it: two blocks of firing
    // traits, then two projectiles, each followed by its damage block.
    std::string text = "~WeaponAttributesBlock\n{\n" + ovTest::ValueLine(1, "WeaponAttributeCount:", "2");
    // The unlimited clip and zero reload times let a test fire shot after shot without stepping
    // time in between.
    for (int i = 0; i < 2; ++i)
        text += "\t~WeaponFiringTraitsBlock\n\t{\n" + ovTest::ValueLine(2, "ClipSize:", "-1") +
                ovTest::ValueLine(2, "ClipReloadTime:", "0") + ovTest::ValueLine(2, "ProjectileReloadTime:", "0") +
                "\t}\n";
    text += "}\n~ProjectileBlock\n{\n" + ovTest::ValueLine(1, "ProjectileCount:", "2");
    // The order of the values is the order of the levels: "true" is written for level 0 and
    // "false" for level 1.
    for (const char* world : {"true", "false"})
        text += "\t~MechSuperCannonProjectileBlock\n\t{\n" + ovTest::ValueLine(2, "CollideWithWorld:", world) +
                "\t}\n\t~ConstantDamageBlock\n\t{\n" + ovTest::ValueLine(2, "ConstantDamage:", "40") + "\t}\n";
    return text + "}\n";
}

class ovMechSuperCannonWeaponTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override { WriteText({{"Mech_SuperCannonFire", {"boom"}}}); }
    void SetUp() override
    {
        LayerFixture::SetUp();
        ovGame::SetStepTime(c_step);
        spxEffectManager::Startup();
        plCollisionManager::Startup(16, 256, 16, 8);
        plCollisionScene::Startup();
        auto* ground = new ovTest::UpFacingGround(plCollisionManager::CreateMaterial("ground"));
        // Lowering the ground to -3 keeps its height apart from z = 0, so a ground point that was
        // merely left at zero would be noticed.
        ground->m_height = -3.0f;
        plCollisionScene::RegisterDatabase(ground);
        // The simple shadow stems serve the rolling ground smoke, which asks for that type; the
        // standard ones are there for other emitters.
        static const ovEmitterStemDistribution c_stems[] = {{500, 2, ovParticleEmitterType_SimpleShadow, nullptr},
                                                            {1000, 4, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 2);
        W::RemoveManagerMaker(W::GetManagerClassName(W::WeaponType_MechSuperCannon));
        W::Startup();
        const std::string name = W::GetWeaponName(W::WeaponType_MechSuperCannon);
        // The folder and the file both carry the weapon's name. The text has to be in place before
        // InitWeaponManager is called for this weapon.
        Write("host/weapons/" + name + "/" + name + ".txt", SuperCannonText());
        m_details = {2, 4};
        W::InitWeaponManager(W::WeaponType_MechSuperCannon, &m_details);
        m_muzzle.SetParent(&m_root);
        m_lighting = std::make_unique<ovDynamicLightingControl>();
        ovInitialiseDynamicLighting_PhaseOne();
    }
    void TearDown() override
    {
        m_lighting.reset();
        m_muzzle.SetParent(nullptr);
        // The weapon system goes down before the stem archive, because the weapons' smokes hold
        // pointers to stems.
        W::Shutdown();
        m_stems.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }

    // Lends a weapon whose muzzle is m_muzzle. The node is passed by pointer, so a test may move
    // it after the loan and the next shot leaves from the new place. The result is null if the
    // weapon type has no manager.
    Weapon* Lend(int32_t level)
    {
        ovWeaponManagerBase* manager = W::GetWeaponManager(W::WeaponType_MechSuperCannon);
        return manager != nullptr ? static_cast<Weapon*>(manager->GetWeapon(&m_firer, level, &m_muzzle)) : nullptr;
    }
    // One shot; its shell, or null when none was fired. The shell is cleaned up at once, so the store
    // never runs dry.
    ovMechSuperCannonProjectile* Shoot(Weapon& weapon, mlVector3D* from = nullptr)
    {
        ovWeaponFireRequestBase* request = weapon.GetFireRequest();
        // The shell is read before firing, because a successful shot takes it out of the request
        // and GetProjectile then gives null.
        auto* shell = static_cast<ovMechSuperCannonProjectile*>(request != nullptr ? request->GetProjectile() : nullptr);
        if (!weapon.FireWeaponPrimary(request))
            return nullptr;
        // The launch position is copied before Cleanup ends the flight.
        if (from != nullptr)
            *from = shell->GetPosition();
        shell->Cleanup();
        // The returned pointer mainly says that a shot was fired. Its flight is already over, so
        // don't read flight state from it.
        return shell;
    }
    // The cast relies on this weapon making its own kind of muzzle effect.
    Effect& Muzzle(Weapon& weapon) { return *static_cast<Effect*>(weapon.GetMuzzleEffect()); }

    ovWeaponSystem::ManagerStartupDetails m_details{};
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovDynamicLightingControl> m_lighting;
    spSceneNode m_root;
    spSceneNode m_muzzle;
    ovTest::RecordingCreature m_firer;
};

TEST_F(ovMechSuperCannonWeaponTest, ShotsAlternateTheTwoBarrelsAndPlayTheFireSound)
{
    Weapon* weapon = Lend(0);
    ASSERT_NE(weapon, nullptr);
    m_muzzle.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    // The offset is added without turning it, which is right only because the muzzle node keeps
    // its identity orientation here.
    const mlVector3D barrel1 = mlVector3D(1.0f, 2.0f, 3.0f) + Weapon::BarrelPosition(1);
    // The counter goes up by one for each sound started, so the difference across the shots is the
    // number of sounds.
    const uint32_t sounds = ovOneShotSoundPlayer::s_uniqueID;
    mlVector3D from[4];
    for (mlVector3D& place : from)
        ASSERT_NE(Shoot(*weapon, &place), nullptr);
    // Barrel 1 fires first, and the other barrel sits at the muzzle node itself, with no offset.
    // The third and fourth shots show that the turn comes round again.
    ExpectNear(from[0], barrel1);
    ExpectNear(from[1], mlVector3D(1.0f, 2.0f, 3.0f));
    ExpectNear(from[2], barrel1);
    ExpectNear(from[3], mlVector3D(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID, sounds + 4);
}

TEST_F(ovMechSuperCannonWeaponTest, TheShellTakesItsLevelsRecordAndNoTargetWithoutAPlayer)
{
    Weapon* weapon = Lend(1);
    ovWeaponFireRequestBase* request = weapon->GetFireRequest();
    ASSERT_NE(request, nullptr);
    // Kept before the shot, as the request no longer has the shell afterwards.
    auto* shell = static_cast<ovMechSuperCannonProjectile*>(request->GetProjectile());
    ASSERT_TRUE(weapon->FireWeaponPrimary(request));
    EXPECT_EQ(shell->GetProjectileLevel(), 1);
    EXPECT_EQ(shell->GetOwnerWeapon(), weapon);
    // The fixture creates no player, so there is nothing to aim at, and the shot must still
    // succeed.
    EXPECT_EQ(shell->GetTarget(), nullptr);
    // The shell has passed from the request to its flight, so the request can't launch it twice.
    EXPECT_EQ(request->GetProjectile(), nullptr);
    // Level 1's record keeps the shell off the world.
    EXPECT_EQ(shell->GetCollisionNode()->GetTypeName(), "AlienWeaponNoWorldCollision");
}

TEST_F(ovMechSuperCannonWeaponTest, ARequestWithoutAShellFiresNothingButStartsTheShow)
{
    Weapon* weapon = Lend(0);
    ovWeaponFireRequestBase* request = weapon->GetFireRequest();
    ASSERT_NE(request, nullptr);
    const uint32_t sounds = ovOneShotSoundPlayer::s_uniqueID;
    // The shell is given back while the request still points to it; clearing the pointer first
    // would lose it.
    request->GetProjectile()->Release();
    request->SetProjectile(nullptr);
    // The result tells whether a shell was launched, not whether anything happened: the muzzle
    // show starts although the shot returns false, and no sound is played.
    EXPECT_FALSE(weapon->FireWeaponPrimary(request));
    EXPECT_TRUE(Muzzle(*weapon).IsActive());
    EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID, sounds);
    // A refused request starts nothing.
    Weapon* other = Lend(0);
    // GetFireRequestObject hands over the request object without asking for a shot as
    // GetFireRequest does, so the weapon refuses it and the show stays off.
    EXPECT_FALSE(other->FireWeaponPrimary(other->GetFireRequestObject()));
    EXPECT_FALSE(Muzzle(*other).IsActive());
}

TEST_F(ovMechSuperCannonWeaponTest, TheBeamsStartInASquareBehindTheMuzzle)
{
    struct Case
    {
        int32_t level;
        float half;
    };
    // The gun points along the ground (+x); level 1 shows about world up whatever it points at.
    m_muzzle.SetPosition(mlVector3D(0.0f, 0.0f, 5.0f));
    // The square is a little wider at level 1: each start lies within 0.25 of the axis to the side
    // and up, against 0.2 at level 0.
    for (const Case c : {Case{0, 0.2f}, Case{1, 0.25f}})
    {
        Weapon* weapon = Lend(c.level);
        ASSERT_NE(Shoot(*weapon), nullptr);
        Effect& effect = Muzzle(*weapon);
        ExpectNear(effect.GetForward(), c.level == 0 ? mlVectorX : mlVectorZ, 3e-3f);
        const mlVector3D p = effect.GetPosition();
        for (int i = 0; i < Effect::c_beamCount; ++i)
        {
            const Effect::Beam& beam = effect.GetBeam(i);
            // The offset from the muzzle is split along the effect's own axes, so the same checks
            // serve whether forward is +x or +z.
            const mlVector3D d = beam.m_start - p;
            // The depth is the same for each beam, 0.2 behind the muzzle; only side and up vary.
            EXPECT_NEAR(d * effect.GetForward(), -0.2f, 1e-4f);
            EXPECT_LE(std::fabs(d * effect.GetSide()), c.half + 1e-4f) << c.level;
            EXPECT_LE(std::fabs(d * effect.GetUp()), c.half + 1e-4f);
            // Widths are drawn at random, so the test gives a range and no exact figure.
            EXPECT_GE(beam.m_width, 0.2f);
            EXPECT_LE(beam.m_width, 0.3f);
            if (c.level == 0)
            {
                // Converging: along the barrel, reaching 0.75 to 1 per unit.
                EXPECT_NEAR(beam.m_direction * effect.GetForward(), beam.m_direction.Magnitude(), 1e-4f);
                // The direction's length scales the reach. With the level 0 reach of 4 at t = 1,
                // lengths of 0.75 to 1 give beams of 3 to 4. The 1e-4 only absorbs rounding.
                EXPECT_GE(beam.m_direction.Magnitude(), 0.75f - 1e-4f);
                EXPECT_LE(beam.m_direction.Magnitude(), 1.0f + 1e-4f);
            }
            else
                EXPECT_NEAR(beam.m_direction.Magnitude(), 1.0f, 1e-4f);
        }
        // The ground point: below the muzzle at level 1, behind it along the barrel at level 0, which
        // here runs parallel to the ground.
        ExpectNear(effect.GetGroundPoint(), mlVector3D(p.x, p.y, -3.0f), 0.03f);
        weapon->SetActive(false);
    }
}

TEST_F(ovMechSuperCannonWeaponTest, TheBeamsBrightenAsTheyShrink)
{
    struct Case
    {
        float t;
        int32_t level;
        uint32_t alpha;
        float reach;
    };
    // The alphas fit a straight line from 0.1 to 0.7 of 255, cut to whole numbers: 25.5 gives 25,
    // 178.5 gives 178, and halfway 0.4 gives 102. The reach also falls evenly, at level 0 from 8
    // through 6 to 4.
    for (const Case c : {Case{0.0f, 0, 25u, 8.0f}, Case{1.0f, 0, 178u, 4.0f}, Case{0.5f, 0, 102u, 6.0f},
                         Case{0.0f, 1, 25u, 5.5f}, Case{1.0f, 1, 178u, 1.0f}})
    {
        // The colour takes no level, so the beams of both levels brighten alike; only the reach
        // differs.
        const uint32_t colour = Effect::BeamColour(c.t);
        EXPECT_EQ(colour >> 24, c.alpha) << c.t;
        // The lower three bytes stay fixed for every t tested, so the brightening is carried by
        // the alpha alone.
        EXPECT_EQ(colour & 0x00FFFFFFu, 0x00334CFFu);
        EXPECT_FLOAT_EQ(Effect::BeamReach(c.t, c.level), c.reach);
    }
}

TEST_F(ovMechSuperCannonWeaponTest, TheLightsTakeTheLevelsTimes)
{
    Weapon* weapon = Lend(1);
    ASSERT_NE(Shoot(*weapon), nullptr);
    // The first update brings the lights to life. It also counts as a step in the times worked out
    // below.
    m_lighting->Update();
    ovMultiPointLightSourceBehaviour* background =
        ovMultiPointLightSourceBehaviour::GetInstance(ovDynamicLightingDomain_Background, 2);
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->AnyLive());
    EXPECT_FLOAT_EQ(background->GetRadius(), 25.0f);
    // Level 1 fades in over 0.2 s and holds 0.75 s: still live after 0.9 s, gone after 2 s.
    for (int step = 0; step < 27; ++step)
        m_lighting->Update();
    // With the first one this makes 28 updates, or 0.933 seconds, just short of the 0.95 at which
    // fade-in and hold are over.
    EXPECT_TRUE(background->AnyLive());
    for (int step = 0; step < 33; ++step)
        m_lighting->Update();
    // After 61 updates, 2.03 seconds, the fade-out must be over as well.
    EXPECT_FALSE(background->AnyLive());
}

TEST_F(ovMechSuperCannonWeaponTest, ALevelOneShotKeepsTheRollingGroundSmokeWhereItIs)
{
    Weapon* weapon = Lend(1);
    m_muzzle.SetPosition(mlVector3D(4.0f, 0.0f, 6.0f));
    ASSERT_NE(Shoot(*weapon), nullptr);
    ovParticleEmitterBehaviour_LargeRocketGroundSmoke* smoke = Muzzle(*weapon).GetGroundSmoke();
    ASSERT_NE(smoke->GetStem(), nullptr);
    // Kept to show later that the second shot goes on with this very stem and does not start a new
    // one.
    const ovParticleEmitterStem* stem = smoke->GetStem();
    // The first shot leaves barrel 1; the smoke rolls 0.4 above the ground below it.
    const mlVector3D centre = mlVector3D(4.0f, 0.0f, -2.6f) + Weapon::BarrelPosition(1) * 1.0f -
                              mlVector3D(0.0f, 0.0f, Weapon::BarrelPosition(1).z);
    // The expected centre takes the barrel's offset along x and y only, as its z is subtracted
    // again. The height is the ground's -3 plus 0.4, which is -2.6.
    ExpectNear(smoke->m_centre, centre, 0.03f);
    // These 45 steps are 1.5 seconds, so the timer is well away from zero and the reset by the
    // next shot can be seen.
    for (int step = 0; step < 45; ++step)
    {
        ovGame::SetStepTime(c_step);
        spxEffectManager::Update(c_step);
    }
    EXPECT_GT(smoke->m_timer, 1.0f);
    // The muzzle moves 12 units along x, far beyond the tolerance, so a smoke that followed the
    // new shot would fail the check of its centre.
    m_muzzle.SetPosition(mlVector3D(-8.0f, 0.0f, 6.0f));
    ASSERT_NE(Shoot(*weapon), nullptr);
    EXPECT_EQ(smoke->GetStem(), stem);
    // The second shot restarts the timer and nothing else, which extends the release while the
    // smoke rolls on in place.
    EXPECT_EQ(smoke->m_timer, 0.0f);
    ExpectNear(smoke->m_centre, centre, 0.03f);
    // Three seconds after the last shot the release stops.
    for (int step = 0; step < 91; ++step)
        spxEffectManager::Update(c_step);
    // The stem must still be attached, because ending the release does not hand it back.
    ASSERT_NE(smoke->GetStem(), nullptr);
    // The 91 steps are 3.03 seconds, just past the limit when counted from the second shot, which
    // had set the timer back to zero.
    EXPECT_FALSE(smoke->GetStem()->IsReleaseEnabled());
}

TEST_F(ovMechSuperCannonWeaponTest, TheGroundSmokeRollsOutInATurningRing)
{
    // Takes a stem straight from the archive, so the smoke can be driven particle by particle
    // without a weapon or a shot.
    ovParticleEmitterStem* stem = ovParticleGroupArchive::s_instance->FindStem(
        ovParticleEmitterRequest{500, 500, ovParticleEmitterType_SimpleShadow});
    ASSERT_NE(stem, nullptr);
    // The 0.6 scales the velocities, which is why the expected speeds and lifts below are
    // multiplied by it.
    ovParticleEmitterBehaviour_LargeRocketGroundSmoke smoke(0.6f, nullptr);
    smoke.Begin(*stem, mlVector3D(0.0f, 0.0f, 1.0f));
    // The stem's first parameter carries the ground height in w, raised by 0.01: -3 becomes -2.99.
    EXPECT_FLOAT_EQ(stem->Parameter(0).w, -3.0f + 0.01f);
    struct Case
    {
        int count;     // particles released before
        float speed;   // along the ground
        float lift;    // of the velocity's z
    };
    // The first particle leaves at 23 * 0.6 = 13.8 with no vertical speed. The sixteenth, with 15
    // before it, leaves at 17 * 0.6 = 10.2 and sinks at 0.15.
    for (const Case c : {Case{0, 23.0f * 0.6f, 0.0f}, Case{15, 17.0f * 0.6f, -0.25f * 0.6f}})
    {
        // Beginning again in each case makes the smoke's releases start afresh, so the earlier
        // case's particles don't count.
        smoke.Begin(*stem, mlVector3D(0.0f, 0.0f, 1.0f));
        spxParticleEmitterBase::ParticleBase particle{};
        mlVector3D radial = smoke.m_radial;
        // The loop runs count + 1 times and reuses one particle, so what remains is the particle
        // released after count others.
        for (int i = 0; i <= c.count; ++i)
        {
            // Saved before Release, which turns m_radial for the next particle; the velocity has
            // to be compared with the direction it was made from.
            radial = smoke.m_radial;
            smoke.Release(particle, nullptr, i);
        }
        const mlVector3D v(particle.m_velocity);
        // The fast turn keeps the direction's length within a few parts in a thousand.
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), c.speed, 0.03f) << c.count;
        EXPECT_NEAR(v.z, c.lift, 1e-3f);
        // The flat cross product is zero when the velocity lies along the saved direction.
        EXPECT_NEAR(v.x * radial.y - v.y * radial.x, 0.0f, 1e-3f);
    }
    // Each particle turns the direction by the fixed turn.
    const mlVector3D before = smoke.m_radial;
    spxParticleEmitterBase::ParticleBase particle{};
    smoke.Release(particle, nullptr, 0);
    // The cross and dot products give atan2 a signed angle. It lies within half a turn either way,
    // so a turn of 4.141593 radians the other way would read the same as -2.141592.
    EXPECT_NEAR(std::atan2(before.x * smoke.m_radial.y - before.y * smoke.m_radial.x, before * smoke.m_radial),
                -2.141592f, 2e-3f);
    // Ends the smoke while its stem and the archive still exist.
    smoke.End();
}

} // namespace supercannonweapontest
