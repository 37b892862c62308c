// The Vivizore launch cannon: its barrels found by letter beside the weapon node, the rocket's launch,
// drawn target and timed phases, the passenger held at the first frame of its spawn animation and set
// down upright, contacts while flying and falling, and the rubble and smoke ring only near the ground.

#include "game/enemyweapons/OV_VivizoreLaunchCannon.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_PoolBody.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestClips.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_RocketExplosionBehaviours.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vivizorelaunchcannontest
{

using W = ovWeaponSystem;
using E = ovGraphicsEventsManager;
using Rocket = ovVivizoreLaunchCannonProjectile;
// The tests pass this step to Update and SetUp gives it to the game clock, so the times they add
// up are multiples of a thirtieth of a second and their tolerances are given in steps.
constexpr float c_step = 1.0f / 30.0f;

// Each axis is checked on its own, so the tolerance bounds a component and not the distance. A
// failure is reported at the lines in here; the printed values have to tell which call it came
// from.
void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A Vivizore's body with a spawn clip and a walk clip.
class VivizoreBody : public ovTest::PoolBody
{
public:
    // The clips are added in the constructor's body, once both members exist, and the controllers
    // returned are kept so that a test can set and read each clip directly.
    VivizoreBody()
    {
        m_walk = m_clips.Add(m_animation, "WALK", 1.0f);
        m_spawn = m_clips.Add(m_animation, "SPAWN", 2.0f);
    }
    bkAnimationActor* GetActor() override { return &m_animation; }

    // Declared before the actor, so it is destroyed after it: the clips outlive the actor they
    // were added to.
    ovTest::TestClips m_clips;
    bkAnimationActor m_animation;
    bkAnimationController* m_walk;
    bkAnimationController* m_spawn;
};

// Counts its triggers and remembers its body's turn at the last.
class Passenger : public ovTest::RecordingCreature
{
public:
    // The creature starts active because the flight test needs a living passenger for its first
    // step; that test later sets the status to dead to bring the rocket down.
    Passenger()
    {
        UseBody(&m_body);
        SetStatus(StatusActive, false);
    }
    void Trigger() override
    {
        // The turn is copied here and not read after Cleanup, so the test sees how the body stood
        // at the very moment of the trigger, whatever moves it later.
        ++m_triggers;
        m_turnAtTrigger = m_body.m_node.GetOrientation();
    }
    VivizoreBody m_body;
    int m_triggers = 0;
    mlQuaternion m_turnAtTrigger = mlQuaternionIdentity;
};

// A table of one row. The archive is given the count 1 by hand in SetUp and again in the rubble
// test, so a new row needs both counts changed.
const ovEmitterStemDistribution c_stems[] = {{300, 8, ovParticleEmitterType_Standard, nullptr}};

// Builds the weapon's text with one attribute level and one projectile level. The number passed to
// ValueLine is the depth of the block the line sits in, and both reload times are zero so that no
// waiting comes into the tests.
std::string CannonText()
{
    return "~WeaponAttributesBlock\n{\n" + ovTest::ValueLine(1, "WeaponAttributeCount:", "1") +
           "\t~WeaponFiringTraitsBlock\n\t{\n" + ovTest::ValueLine(2, "ClipSize:", "-1") +
           ovTest::ValueLine(2, "ClipReloadTime:", "0") + ovTest::ValueLine(2, "ProjectileReloadTime:", "0") +
           "\t}\n}\n~ProjectileBlock\n{\n" + ovTest::ValueLine(1, "ProjectileCount:", "1") + "}\n";
}

// Brings up the services a launch touches: collision, effects, event effects, sprites, random
// draws and the weapon system. Tests take a rocket either through the weapon, with Lend and Fire,
// or directly with Launch, which needs no weapon at all.
class ovVivizoreLaunchCannonTest : public ovSoundTest::LayerFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        ovGame::SetStepTime(c_step);
        spxEffectManager::Startup();
        plCollisionManager::Startup(16, 256, 16, 8);
        plCollisionScene::Startup();
        m_ground = new ovTest::UpFacingGround(plCollisionManager::CreateMaterial("ground"));
        // With the ground at height 0, the z a test gives to a rocket is also its height above the
        // ground.
        m_ground->m_height = 0.0f;
        plCollisionScene::RegisterDatabase(m_ground);
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager::Startup();
        // Reserved once, ahead of the manager's start. The tests that shut the manager down and
        // start it again do not repeat the reservation.
        for (E::EventType type :
             {E::EventType_VivizoreRocketSmokeTrail, E::EventType_VivizoreRocketLaunchSmoke,
              E::EventType_VivizoreRocketFireyRingTrail, E::EventType_VivizoreRocketExplosion,
              E::EventType_CircleSmokeFadeIn})
            ovDependancyManager::Instance()->ReserveEventEffects(type, 2);
        E::Startup();
        m_sprites = std::make_unique<ovSpriteArchive>(8);
        m_random = std::make_unique<shRandom>();
        W::RemoveManagerMaker(W::GetManagerClassName(W::WeaponType_VivizoreLaunchCannon));
        W::Startup();
        const std::string name = W::GetWeaponName(W::WeaponType_VivizoreLaunchCannon);
        // The weapon's name serves as both directory and file name, and the text has to be in
        // place before InitWeaponManager is called for this type.
        Write("host/weapons/" + name + "/" + name + ".txt", CannonText());
        m_details = {2, 2};
        // The details are passed by address; as a member they stay valid after SetUp returns.
        W::InitWeaponManager(W::WeaponType_VivizoreLaunchCannon, &m_details);
        m_pod.SetParent(&m_root);
        // The final letter makes the pod a barrel, and further barrels are siblings under the same
        // root with other letters.
        m_pod.SetName("RPod_A");
    }
    // Takes things down broadly against the order of SetUp: the weapon system first, while the
    // effects, sprites and collision it may still use are up, and the sound layer last.
    void TearDown() override
    {
        W::Shutdown();
        m_random.reset();
        m_sprites.reset();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems.reset();
        m_pod.SetParent(nullptr);
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
        LayerFixture::TearDown();
    }

    // Borrows a weapon without an owner, hung on the given node. The cast holds because the
    // manager asked for is the one of this weapon type. Null means there is no manager or it had
    // no weapon to lend.
    ovVivizoreLaunchCannonWeapon* Lend(spSceneNode* node)
    {
        ovWeaponManagerBase* manager = W::GetWeaponManager(W::WeaponType_VivizoreLaunchCannon);
        return manager != nullptr
                   ? static_cast<ovVivizoreLaunchCannonWeapon*>(manager->GetWeapon(nullptr, 0, node))
                   : nullptr;
    }
    Rocket* Fire(ovVivizoreLaunchCannonWeapon& weapon)
    {
        // The rocket is read from the request before the shot, while the request still holds it. A
        // null request is passed on all the same, since the weapon answers it with false and the
        // caller then gets null.
        ovWeaponFireRequestBase* request = weapon.GetFireRequest();
        auto* rocket = static_cast<Rocket*>(request != nullptr ? request->GetProjectile() : nullptr);
        return weapon.FireWeaponPrimary(request) ? rocket : nullptr;
    }
    // A rocket straight from the store, launched from the place along x.
    Rocket& Launch(const mlVector3D& from)
    {
        // The fixture owns the rocket, so the reference returned lasts until the next Launch or a
        // reset of m_rocket.
        m_rocket = std::make_unique<Rocket>();
        m_rocket->Setup(nullptr, from, mlQuaternionIdentity);
        return *m_rocket;
    }

    ovWeaponSystem::ManagerStartupDetails m_details{};
    ovTest::UpFacingGround* m_ground = nullptr;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovSpriteArchive> m_sprites;
    std::unique_ptr<shRandom> m_random;
    std::unique_ptr<Rocket> m_rocket;
    spSceneNode m_root;
    spSceneNode m_pod;
};

TEST_F(ovVivizoreLaunchCannonTest, EveryLetteredBarrelCountsInLetterOrderAndNoneRefusesTheShot)
{
    spSceneNode b;
    spSceneNode d;
    b.SetName("RPod_B");
    d.SetName("RPod_D");
    b.SetParent(&m_root);
    d.SetParent(&m_root);
    b.SetPosition(mlVector3D(0.0f, 1.0f, 0.0f));
    d.SetPosition(mlVector3D(0.0f, 3.0f, 0.0f));
    ovVivizoreLaunchCannonWeapon* weapon = Lend(&m_pod);
    ASSERT_NE(weapon, nullptr);
    // A request made this way belongs to the caller, hence the delete below; one from
    // GetFireRequest is not deleted by the tests.
    ovWeaponFireRequestMultiBarrel* request = weapon->CreateFireRequest();
    ASSERT_NE(request, nullptr);
    // A, B and D count although C is missing: a gap in the letters does not end the search, and
    // the barrels found are packed, so D gets index 2.
    ASSERT_EQ(request->GetBarrelCount(), 3);
    ExpectNear(request->Barrel(0).m_offset, mlVector3DZero);
    ExpectNear(request->Barrel(1).m_offset, mlVector3D(0.0f, 1.0f, 0.0f));
    ExpectNear(request->Barrel(2).m_offset, mlVector3D(0.0f, 3.0f, 0.0f));
    delete request;
    // Both nodes are locals and end before the fixture's root, so they are unhooked while all of
    // them still exist.
    b.SetParent(nullptr);
    d.SetParent(nullptr);

    // A node without lettered siblings (its own last letter is no barrel name either).
    spSceneNode lone;
    lone.SetName("Gun1");
    spSceneNode parent;
    lone.SetParent(&parent);
    ovVivizoreLaunchCannonWeapon* refused = Lend(&lone);
    ASSERT_NE(refused, nullptr);
    // The weapon itself is still lent without barrels; the refusal shows when a request is asked
    // for or a shot is tried.
    EXPECT_EQ(refused->GetFireRequestObject(), nullptr);
    EXPECT_EQ(refused->GetFireRequest(), nullptr);
    EXPECT_FALSE(refused->FireWeaponPrimary(nullptr));
    // The parent was declared after the node and would be destroyed first, so the link is cut
    // before either goes.
    lone.SetParent(nullptr);
}

TEST_F(ovVivizoreLaunchCannonTest, TheRocketLeavesAtFiftyTowardsATargetFromTwoDraws)
{
    m_pod.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    // A quarter turn about z takes the x axis onto y, which is why the launch speed of 50 is
    // expected along y below.
    m_pod.SetOrientation(mlQuaternion(mlVectorZ, 1.5707963f));
    ovVivizoreLaunchCannonWeapon* weapon = Lend(&m_pod);
    ASSERT_NE(weapon, nullptr);
    Rocket* rocket = Fire(*weapon);
    ASSERT_NE(rocket, nullptr);
    ExpectNear(rocket->GetPosition(), mlVector3D(1.0f, 2.0f, 3.0f));
    ExpectNear(rocket->GetPhysicalLogic()->GetBody().GetVelocity(), mlVector3D(0.0f, 50.0f, 0.0f), 0.05f);
    // The target: y from the first draw, x from the second.
    shRandomGenerator draws(shRandomGenerator::StateBefore(16384u));
    // A separate generator runs ahead from the same state: its first draw is the known 16384 and
    // is dropped, the second is kept to work out the expected x.
    draws.Get();
    const uint32_t second = draws.Get();
    m_random->Seed(shRandomGenerator::StateBefore(16384u));
    // Launching the same rocket again draws a new target, this time from the seeded state. Nothing
    // else may draw in between, or the expected values no longer match.
    rocket->Setup(weapon, mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity);
    const float r1 = 16384.0f / 65535.0f;
    const float r2 = static_cast<float>(second) / 65535.0f;
    // Each draw is spread over -20 to 20 at ground height. The first draw, 16384 of 65535, is
    // about 0.25, so y is about -20 + 40 * 0.25 = -10.
    ExpectNear(rocket->GetTarget(), mlVector3D(-20.0f + 40.0f * r2, -20.0f + 40.0f * r1, 0.0f), 1e-3f);
    EXPECT_EQ(rocket->GetLaunchCannonState(), Rocket::Flying);
    // Launch smoke, both trails, both glows and the flash.
    EXPECT_EQ(E::GetBehaviour(E::EventType_VivizoreRocketLaunchSmoke), nullptr);
    EXPECT_NE(rocket->GetSmokeTrail(), nullptr);
    EXPECT_NE(rocket->GetRingTrail(), nullptr);
    EXPECT_NE(rocket->GetGlow(0).GetSprite(), nullptr);
    EXPECT_NE(rocket->GetGlow(1).GetSprite(), nullptr);
    EXPECT_FLOAT_EQ(rocket->GetGlow(0).GetSprite()->GetRadius(), 3.0f);
    EXPECT_FLOAT_EQ(rocket->GetGlow(1).GetSprite()->GetRadius(), 1.0f);
    EXPECT_NE(rocket->GetFlash().GetSprite(), nullptr);
    rocket->Cleanup();
}

TEST_F(ovVivizoreLaunchCannonTest, ARocketThatNeverLandsFallsAfterFourSecondsAndEndsByEight)
{
    // High above a far target: it never arrives and never touches the world.
    Rocket& rocket = Launch(mlVector3D(0.0f, 0.0f, 500.0f));
    // A negative value means not yet fallen, so the time is noted in the first falling step and
    // not overwritten by later ones.
    float fellAt = -1.0f;
    float t = 0.0f;
    // The bound of 10 seconds ends the loop if the rocket is never freed, and the check on t then
    // fails instead of the test hanging.
    while (rocket.GetState() != ovProjectileState_Free && t < 10.0f)
    {
        EXPECT_TRUE(rocket.Update(c_step));
        t += c_step;
        if (fellAt < 0.0f && rocket.GetLaunchCannonState() == Rocket::Falling)
        {
            fellAt = t;
            // The engine off: trails stopped and glows given back.
            EXPECT_EQ(rocket.GetSmokeTrail(), nullptr);
            EXPECT_EQ(rocket.GetGlow(0).GetSprite(), nullptr);
        }
    }
    // Time is added up in whole steps, so the change is seen at the end of a step. Two steps allow
    // about 0.067 s here and three allow 0.1 s for the end, four seconds of flight plus four of
    // fall.
    EXPECT_NEAR(fellAt, 4.0f, 2.0f * c_step);
    EXPECT_NEAR(t, 8.0f, 3.0f * c_step);
    EXPECT_EQ(rocket.GetLaunchCannonState(), Rocket::Idle);
}

TEST_F(ovVivizoreLaunchCannonTest, ContactsAreIgnoredWhileFlyingAndEndTheFall)
{
    Rocket& rocket = Launch(mlVector3D(0.0f, 0.0f, 50.0f));
    // The event is left as constructed and used for both contacts, so the different outcomes come
    // from the rocket's state alone.
    plCollisionEvent contact;
    rocket.Collide(contact);
    EXPECT_EQ(rocket.GetLaunchCannonState(), Rocket::Flying);
    EXPECT_NE(rocket.GetState(), ovProjectileState_Free);
    // Set by hand, which spares the test four seconds of flight.
    rocket.SetLaunchCannonState(Rocket::Falling);
    rocket.Collide(contact);
    EXPECT_EQ(rocket.GetLaunchCannonState(), Rocket::Idle);
    EXPECT_EQ(rocket.GetState(), ovProjectileState_Free);
}

TEST_F(ovVivizoreLaunchCannonTest, OnlyARocketEndingNearTheGroundThrowsRubbleAndARingOfSmoke)
{
    // The heights 1.01 and 0.5 enclose the limit: the first must give no ring and the second must.
    // What happens at exactly 1 is not tested.
    const struct
    {
        float height;
        bool ring;
    } cases[] = {{5.0f, false}, {1.01f, false}, {0.5f, true}};
    for (const auto& c : cases)
    {
        Rocket& rocket = Launch(mlVector3D(3.0f, 4.0f, c.height));
        // Both behaviours are looked up before the rocket ends; whether each holds a stem
        // afterwards tells if the ending used it.
        ovParticleEmitterBehaviour* ring = E::GetBehaviour(E::EventType_CircleSmokeFadeIn);
        ovParticleEmitterBehaviour* explosion = E::GetBehaviour(E::EventType_VivizoreRocketExplosion);
        ASSERT_NE(ring, nullptr);
        ASSERT_NE(explosion, nullptr);
        rocket.Cleanup();
        EXPECT_EQ(ring->GetStem() != nullptr, c.ring) << c.height;
        // The explosion plays either way.
        EXPECT_NE(explosion->GetStem(), nullptr);
        // Each case starts with fresh pools. The rocket goes before the manager, and the old
        // archive is reset first because a plain assignment would build the new one while the old
        // still exists.
        m_rocket.reset();
        E::Shutdown();
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        E::Startup();
    }
}

TEST_F(ovVivizoreLaunchCannonTest, ThePassengerRidesHeldAtItsSpawnStartFallsWhenKilledAndIsSetDownUpright)
{
    Passenger vivizore;
    // The walk is put in the middle of its one second, so that stopping it and setting it back to
    // the start can both be seen.
    vivizore.m_body.m_walk->SetPlaying(true);
    vivizore.m_body.m_walk->SetTime(0.5f);
    Rocket& rocket = Launch(mlVector3D(0.0f, 0.0f, 30.0f));
    rocket.SetVivizore(&vivizore);
    EXPECT_FALSE(vivizore.m_body.m_walk->IsPlaying());
    EXPECT_FLOAT_EQ(vivizore.m_body.m_walk->GetTime(), 0.0f);
    EXPECT_TRUE(vivizore.m_body.m_spawn->IsPlaying());
    // Playing and paused at once is what holds the passenger: the clip is chosen but its time
    // stays at 0.
    EXPECT_TRUE(vivizore.m_body.m_spawn->IsPaused());
    EXPECT_FLOAT_EQ(vivizore.m_body.m_spawn->GetTime(), 0.0f);
    ExpectNear(vivizore.m_body.m_node.GetPosition(), rocket.GetPosition());

    rocket.Update(c_step);
    ExpectNear(vivizore.m_body.m_node.GetPosition(), rocket.GetPosition());
    EXPECT_EQ(rocket.GetLaunchCannonState(), Rocket::Flying);
    // Killed in flight: the engine goes off at the next step.
    vivizore.SetStatus(ovCreatureBase::StatusDead, false);
    rocket.Update(c_step);
    EXPECT_EQ(rocket.GetLaunchCannonState(), Rocket::Falling);

    // Ending the rocket lets go of the passenger: it is triggered once, its spawn clip runs on,
    // and the rocket forgets it. The last matters here because the passenger is a local and the
    // rocket outlives it.
    rocket.Cleanup();
    EXPECT_EQ(vivizore.m_triggers, 1);
    EXPECT_FALSE(vivizore.m_body.m_spawn->IsPaused());
    EXPECT_EQ(rocket.GetVivizore(), nullptr);
    // Upright: the body's up axis is the world's.
    const mlVector3D up = vivizore.m_turnAtTrigger.TransformVector(mlVectorZ);
    // Only the up axis is compared, so any heading about z would pass.
    ExpectNear(up, mlVectorZ);
}

// The rocket's dressings: the glows' flicker and the explosion with its flash when pools run dry.
class ovVivizoreRocketEffectsTest : public ovVivizoreLaunchCannonTest
{
protected:
    // Scans the whole archive, so sprites lent to anyone are counted; the test therefore compares
    // a difference and not a fixed number.
    int LentSprites() const
    {
        int lent = 0;
        for (int32_t i = 0; i < m_sprites->GetCount(); ++i)
            lent += m_sprites->IsLent(i) ? 1 : 0;
        return lent;
    }
};

TEST_F(ovVivizoreRocketEffectsTest, TheGlowFlickersBetweenHalfAndFullAlphaFromOneDrawAStep)
{
    Rocket& rocket = Launch(mlVector3D(0.0f, 0.0f, 50.0f));
    ovSpriteBehaviour_VivizoreRocketGlow& glow = rocket.GetGlow(0);
    ASSERT_NE(glow.GetSprite(), nullptr);
    EXPECT_EQ(glow.GetSprite()->GetPixelBlend(), 10);
    for (uint32_t draw : {0u, 16384u, 65535u})
    {
        // Seeding before each update fixes the draw that the step uses.
        m_random->Seed(shRandomGenerator::StateBefore(draw));
        glow.Update();
        const spColor colour = glow.GetSprite()->GetColor();
        // The full alpha is 0.5. A draw of 0 gives 0.25, 16384 gives about 0.5 * (0.5 + 0.125) =
        // 0.3125, and 65535 gives 0.5.
        EXPECT_NEAR(colour.a, 0.5f * (0.5f + 0.5f * static_cast<float>(draw) / 65535.0f), 1e-5f) << draw;
        EXPECT_FLOAT_EQ(colour.r, 0.25f);
        EXPECT_FLOAT_EQ(colour.g, 0.85f);
        EXPECT_FLOAT_EQ(colour.b, 0.25f);
    }
    // The glow was updated three times, once for each draw, so its own clock stands at 0.1 s.
    EXPECT_NEAR(glow.m_time, 3.0f * c_step, 1e-6f);
    // The glows follow the rocket.
    rocket.Update(c_step);
    ExpectNear(glow.GetSprite()->GetPosition(), rocket.GetPosition());
}

TEST_F(ovVivizoreRocketEffectsTest, WithoutAnExplosionThereIsNoFlashAndWithoutASpriteTheFlashAloneIsSkipped)
{
    // The pool of 88 taken: neither rings nor flash.
    Rocket& rocket = Launch(mlVector3D(0.0f, 0.0f, 50.0f));
    // The behaviours are remembered because the test has to end them itself before the manager is
    // restarted.
    std::vector<ovParticleEmitterBehaviour_VivizoreRocketExplosion*> taken;
    ovParticleEmitterStem* stem = nullptr;
    while (auto* explosion = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_VivizoreRocketExplosion>(
               E::EventType_VivizoreRocketExplosion, stem))
    {
        explosion->Begin(*stem, mlVector3DZero);
        taken.push_back(explosion);
    }
    // Without this check an empty pool from the start would let the test pass without having used
    // anything up.
    ASSERT_FALSE(taken.empty());
    // Counted after the launch, so the two glows are included. Had the explosion lent a flash, the
    // count would drop by one and not by two.
    const int before = LentSprites();
    rocket.Cleanup();
    // The glows went back (the launch flash runs out by itself); no explosion flash was lent.
    EXPECT_EQ(LentSprites(), before - 2);
    for (auto* explosion : taken)
    {
        explosion->End();
        explosion->m_flash.End();
    }
    m_rocket.reset();
    E::Shutdown();
    E::Startup();

    // Every sprite lent from the launch on: no glows, and the explosion's rings without a flash.
    while (ovSprite* sprite = m_sprites->CaptureSprite())
        (void)sprite;
    Rocket& second = Launch(mlVector3D(0.0f, 0.0f, 50.0f));
    EXPECT_EQ(second.GetGlow(0).GetSprite(), nullptr);
    // Looked up before the rocket ends, so that its stem and flash can be read once the explosion
    // has begun.
    auto* explosion = static_cast<ovParticleEmitterBehaviour_VivizoreRocketExplosion*>(
        E::GetBehaviour(E::EventType_VivizoreRocketExplosion));
    ASSERT_NE(explosion, nullptr);
    second.Cleanup();
    EXPECT_NE(explosion->GetStem(), nullptr);
    EXPECT_EQ(explosion->m_flash.GetSprite(), nullptr);
}

} // namespace vivizorelaunchcannontest
