// The super cannon's shell in flight: the level-0 rocket's thrust and stop, the level-1 climb, dive and
// explosion where it crosses z = 0, the trails it starts once and stops, the target it aims near, the
// glow fading in, and the collision node its record asks for.
#include "game/enemyweapons/OV_MechSuperCannonProjectile.h"

#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_SmallPlasmaExplosionStreakyGlow.h"
#include "game/enemyweapons/OV_MechSuperCannonSmokes.h"
#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace supercannonprojectiletest
{

using Shell = ovMechSuperCannonProjectile;

// One step is a thirtieth of a second. SetUp gives the game the same step time, so code that reads
// the game's step and code that is passed c_step stay in agreement.
constexpr float c_step = 1.0f / 30.0f;

// The tolerance holds for each axis by itself, not for the distance between the points.
void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ovMechSuperCannonProjectileTest : public ::testing::Test
{
protected:
    // The collision manager starts first because it creates the material that the ground is built
    // with.
    void SetUp() override
    {
        ovGame::SetStepTime(c_step);
        spxEffectManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionScene::RegisterDatabase(new ovTest::UpFacingGround(plCollisionManager::CreateMaterial("ground")));
        static const ovEmitterStemDistribution c_stems[] = {{1000, 6, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        const ovScheduledObjectDistribution table[] = {
            {&ovSmallPlasmaExplosionStreakyGlow::CreationMethod, "ovSmallPlasmaExplosionStreakyGlow", 2}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    void TearDown() override
    {
        // The shell goes first, while the stems, the explosion archive and the collision manager
        // it works with still exist.
        m_shell.reset();
        m_archive.reset();
        m_stems.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        spxEffectManager::Startup();
    }

    // Sets the level before Setup, so the flight begins at that level. The new shell is built
    // before the assignment destroys the previous one, and references from an earlier Launch are
    // dead afterwards.
    Shell& Launch(int32_t level, const mlVector3D& from = mlVector3D(0.0f, 0.0f, 20.0f),
                  const mlQuaternion& orientation = mlQuaternionIdentity)
    {
        m_shell = std::make_unique<Shell>();
        m_shell->SetProjectileLevel(level);
        m_shell->Setup(nullptr, from, orientation);
        return *m_shell;
    }
    // Steps until the shell dives (phase 1); the number of steps taken.
    int StepToDive(Shell& shell)
    {
        int steps = 0;
        // The cap of 200 steps, about 6.7 seconds, ends the loop for a shell that never dives. The
        // result is then 200 and the phase is still 0.
        while (shell.GetPhase() == 0 && steps < 200)
        {
            EXPECT_TRUE(shell.Update(c_step));
            ++steps;
        }
        return steps;
    }
    // The body belongs to the shell's logic, so changing it steers the real flight. Fetch it again
    // after each Launch.
    plPhysicsDynamicBody& Particle(Shell& shell) { return shell.GetPhysicalLogic()->GetBody(); }
    // Set 0 is the table's single entry, the explosion's glow, so this count tells how many
    // explosions are showing.
    int ActiveGlows() const { return m_archive->GetSet(0).m_activeCount; }

    shRandom m_random;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<Shell> m_shell;
};

TEST_F(ovMechSuperCannonProjectileTest, ARocketThrustsAlongItsOrientationStopsOnceAtTwoSecondsAndGoesOn)
{
    // Pointing along +y.
    const mlQuaternion along(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f);
    // A quarter turn about z takes +x to +y. Normalising removes the rounding, so that the dot
    // product with forward below is the plain speed ahead.
    mlVector3D forward = along.TransformVector(mlVectorX);
    forward.Normalise();
    Shell& shell = Launch(0, mlVector3D(0.0f, 0.0f, 20.0f), along);
    float speed = 0.0f;
    int stops = 0;
    // The 120 steps cover four seconds, which leaves two after the stop to see the thrust go on
    // and to catch a second stop.
    for (int step = 0; step < 120; ++step)
    {
        ASSERT_TRUE(shell.Update(c_step));
        const mlVector3D v = Particle(shell).GetVelocity();
        const float ahead = v * forward;
        // Taking out the part along forward leaves the sideways drift, which must stay near zero.
        ExpectNear(v, forward * ahead, 0.05f);
        // The comparison with zero is exact on purpose. A speed that is merely small falls to the
        // other branch and fails there, since that branch expects 2 more than the last step's
        // speed.
        if (ahead == 0.0f)
            ++stops;
        else
            // Undamped: 60 a second more every second, up to the limit of 100.
            EXPECT_NEAR(ahead, std::min(speed + 60.0f * c_step, 100.0f), 0.05f);
        // Carrying the measured speed over lets the expectation start again after the stop: 98,
        // 100, 100, then 0, 2, 4.
        speed = ahead;
    }
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(shell.GetPhase(), 1);
    // A speed above zero at the end shows that the stop did not switch the thrust off for good.
    EXPECT_GT(speed, 0.0f);
}

TEST_F(ovMechSuperCannonProjectileTest, InTheDiveAShellExplodesOneStepAfterCrossingTheGroundHeightFromEitherSide)
{
    struct Case
    {
        float z;
        float vz;
        bool explodes;
    };
    // A speed of 30 moves the shell 1 unit in a step, so 0.5 goes to about -0.5 and crosses, and
    // -0.5 crosses upwards. From 3 it comes down only to about 2. A shell resting exactly on 0 has
    // not changed sides and does not count.
    for (const Case c : {Case{0.5f, -30.0f, true}, Case{-0.5f, 30.0f, true}, Case{3.0f, -30.0f, false},
                         Case{0.0f, 0.0f, false}})
    {
        Shell& shell = Launch(1);
        // The dive has to be reached before the shell is placed, because a crossing in the climb
        // is ignored.
        StepToDive(shell);
        shell.GetPhysicalLogic()->Place(mlVector3D(1.0f, 2.0f, c.z));
        Particle(shell).SetVelocity(mlVector3D(3.0f, 0.0f, c.vz));
        // The crossing step still returns true: it sets the explode flag and leaves the flight
        // running.
        ASSERT_TRUE(shell.Update(c_step));
        ASSERT_EQ(shell.GetExplode(), c.explodes) << c.z;
        if (!c.explodes)
            continue;
        // Put back on the crossing point; the explosion comes at the next step, there.
        EXPECT_NEAR(shell.GetPosition().z, 0.0f, 1e-5f);
        EXPECT_EQ(ActiveGlows(), 0);
        // False reports the end of the flight, in the same step that starts the glow.
        EXPECT_FALSE(shell.Update(c_step));
        ASSERT_EQ(ActiveGlows(), 1);
        for (ovScheduledObject* object : m_archive->GetSet(0).m_objects)
            if (object->IsActive())
                ExpectNear(static_cast<ovSmallPlasmaExplosionStreakyGlow*>(object)->GetCentre(),
                           mlVector3D(shell.GetPosition().x, shell.GetPosition().y, 0.0f));
        // Ends this case's glow, so that the next case again counts from zero.
        m_archive->EndAll();
    }
}

TEST_F(ovMechSuperCannonProjectileTest, ACrossingBeforeTheDiveDoesNothing)
{
    // Thrown down through the ground height in the climb.
    Shell& shell = Launch(1, mlVector3D(0.0f, 0.0f, 0.5f), mlQuaternionFromVectorRotation(mlVectorX, -mlVectorZ));
    // One step at this speed covers 1 unit, which takes the shell from 0.5 to below the ground
    // height at once.
    Particle(shell).SetVelocity(mlVector3D(0.0f, 0.0f, -30.0f));
    for (int step = 0; step < 10; ++step)
        ASSERT_TRUE(shell.Update(c_step));
    // Confirms that the crossing took place. Without it the two checks below would also pass for a
    // shell that stayed above.
    EXPECT_LT(shell.GetPosition().z, 0.0f);
    EXPECT_FALSE(shell.GetExplode());
    EXPECT_EQ(ActiveGlows(), 0);
}

TEST_F(ovMechSuperCannonProjectileTest, TheTrailsStartOnceAtTheFirstStepPastATenthOfASecond)
{
    struct Case
    {
        int32_t level;
        bool horizontal;
    };
    for (const Case c : {Case{0, true}, Case{1, false}})
    {
        Shell& shell = Launch(c.level);
        float started = -1.0f;
        for (int step = 0; step < 20 && started < 0.0f; ++step)
        {
            // Read before Update, which moves the age on; the age wanted is the one the step began
            // with.
            const float age = shell.GetAge();
            shell.Update(c_step);
            if (shell.GetTrailsStarted())
                started = age;
        }
        // Together the two bounds pin the first step past 0.1. An age of 0.12 passes, as the step
        // before it began at 0.087, while 0.14 would mean that a step was missed. If the trails
        // never start, the -1 fails here.
        EXPECT_GT(started, 0.1f);
        EXPECT_LE(started - c_step, 0.1f);
        // A stem is attached only once a trail has begun, so a null stem shows that the level
        // leaves that trail out. Level 0 uses the two horizontal smokes, level 1 the large and the
        // bright one.
        EXPECT_EQ(shell.GetHorizontalSmoke(0)->GetStem() != nullptr, c.horizontal);
        EXPECT_EQ(shell.GetHorizontalSmoke(1)->GetStem() != nullptr, c.horizontal);
        EXPECT_EQ(shell.GetLargeSmoke()->GetStem() != nullptr, !c.horizontal);
        EXPECT_EQ(shell.GetBrightSmoke()->GetStem() != nullptr, !c.horizontal);
        if (c.horizontal)
        {
            // Interval and age rate are both inverted to get readable figures. They belong
            // together: 3000/13 is 300/1.3, so 1.3 seconds of release make 300 particles.
            EXPECT_NEAR(1.0f / shell.GetHorizontalSmoke(1)->GetStem()->GetReleaseInterval(), 3000.0f / 13.0f, 0.01f);
            EXPECT_NEAR(1.0f / shell.GetHorizontalSmoke(1)->GetStem()->GetAgeRate(), 1.3f, 1e-4f);
        }
        // A trail whose stem went is not begun again in the flight.
        shell.GetHorizontalSmoke(0)->End();
        // Both smokes are ended at both levels, so End also runs on one that has no stem.
        shell.GetLargeSmoke()->End();
        for (int step = 0; step < 10; ++step)
            shell.Update(c_step);
        EXPECT_EQ(shell.GetHorizontalSmoke(0)->GetStem(), nullptr);
        EXPECT_EQ(shell.GetLargeSmoke()->GetStem(), nullptr);
        shell.Cleanup();
    }
}

TEST_F(ovMechSuperCannonProjectileTest, TheDiveStopsTheSmokesAndStartsTheGlowTrail)
{
    Shell& shell = Launch(1);
    StepToDive(shell);
    for (ovParticleEmitterBehaviour* smoke :
         std::initializer_list<ovParticleEmitterBehaviour*>{shell.GetLargeSmoke(), shell.GetBrightSmoke()})
    {
        ASSERT_NE(smoke->GetStem(), nullptr);
        // The smoke keeps its stem and only the release is switched off, which is why the stem can
        // still be examined here.
        EXPECT_FALSE(smoke->GetStem()->IsReleaseEnabled());
        ExpectNear(smoke->GetStem()->GetReleaseVelocity(), mlVector3DZero);
    }
    ASSERT_NE(shell.GetGlowTrail()->GetStem(), nullptr);
    EXPECT_TRUE(shell.GetGlowTrail()->GetStem()->IsReleaseEnabled());
    EXPECT_FLOAT_EQ(shell.GetGlowTrail()->m_jitter, 0.4f);
    // The glow shows at full strength from the dive on.
    EXPECT_FLOAT_EQ(shell.GetGlowVisual()->m_intensity, 1.0f);
    shell.Cleanup();
    // Cleanup likewise turns the release off without detaching the stem, so reading through
    // GetStem still works after it.
    EXPECT_FALSE(shell.GetGlowTrail()->GetStem()->IsReleaseEnabled());
}

TEST_F(ovMechSuperCannonProjectileTest, TheDiveAimsNearALiveActiveTarget)
{
    struct Case
    {
        ovCreatureBase::Status status;
        bool aimed;
    };
    for (const Case c : {Case{ovCreatureBase::StatusActive, true}, Case{ovCreatureBase::StatusDying, false},
                         Case{ovCreatureBase::StatusInactive, false}})
    {
        ovTest::RecordingCreature target;
        target.SetStatus(ovCreatureBase::StatusActive, false);
        // The creature is made active first and then given the case's status, so dying and
        // inactive are both reached from an active creature.
        target.SetStatus(c.status, false);
        target.PlaceAt(mlVector3D(30.0f, -20.0f, 1.0f));
        Shell& shell = Launch(1);
        shell.SetTarget(&target);
        StepToDive(shell);
        // A valid target is aimed at half a unit above its position. Otherwise the aim is the
        // ground point 10 ahead of the launch along x.
        const mlVector3D aim = c.aimed ? mlVector3D(30.0f, -20.0f, 1.5f) : mlVector3D(10.0f, 0.0f, 0.0f);
        const mlVector3D& point = shell.GetTargetPoint();
        // The aim is scattered by up to 2 on x and on y, so these are bounds. The height is not
        // scattered and is compared directly.
        EXPECT_LE(std::fabs(point.x - aim.x), 2.0f) << c.status;
        EXPECT_LE(std::fabs(point.y - aim.y), 2.0f);
        EXPECT_FLOAT_EQ(point.z, aim.z);
        // The shell stays in m_shell after this pass while the creature is a local that dies with
        // it, so the flight must let go of its target here.
        shell.Cleanup();
        EXPECT_EQ(shell.GetTarget(), nullptr);
    }
}

TEST_F(ovMechSuperCannonProjectileTest, TheGlowFadesInOverHalfASecond)
{
    for (int32_t level : {0, 1})
    {
        Shell& shell = Launch(level);
        EXPECT_EQ(shell.GetGlowVisual()->m_intensity, 0.0f);
        EXPECT_FLOAT_EQ(shell.GetGlowVisual()->m_size, level == 0 ? 0.25f : 0.5f);
        float last = 0.0f;
        // Twenty steps are two thirds of a second, enough to pass the half second of the fade and
        // see it hold at 1.
        for (int step = 0; step < 20; ++step)
        {
            shell.Update(c_step);
            EXPECT_GE(shell.GetGlowVisual()->m_intensity, last);
            last = shell.GetGlowVisual()->m_intensity;
        }
        EXPECT_FLOAT_EQ(last, 1.0f);
        // Nothing drawn at intensity 0; the sprites' alpha scales with it.
        shell.GetGlowVisual()->m_intensity = 1.0f;
        // The intensity was just set to exactly 1, because the check above allows a rounding error
        // that could shift the integer alpha by one.
        const uint32_t full = shell.GetGlowVisual()->SpriteColour(1.0f);
        EXPECT_EQ(full & 0x00FFFFFFu, 0x007F7F7Fu);
        // The alpha sits in the top byte: 76 halved is 38.
        EXPECT_EQ(full >> 24, (76u >> 1));
    }
}

TEST_F(ovMechSuperCannonProjectileTest, ARecordKeepingTheCollisionTypeKeepsTheNode)
{
    Shell shell;
    EXPECT_EQ(shell.GetCollisionNode(), nullptr);
    // The caller owns the record that the shell allocates, hence the unique_ptr.
    std::unique_ptr<ovWeaponProjectileStaticData> data(shell.GetStaticDataStruct());
    auto* record = static_cast<ovMechSuperCannonProjectileStaticData*>(data.get());
    EXPECT_FALSE(record->m_collideWithWorld);
    EXPECT_EQ(record->m_logic, nullptr);
    EXPECT_NE(record->m_damage, nullptr);
    shell.ConstructFromStaticData(record);
    const plxCollisionNode* first = shell.GetCollisionNode();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTypeName(), "AlienWeaponNoWorldCollision");
    // Building again from an unchanged record must keep the very same node, so the pointers are
    // compared.
    shell.ConstructFromStaticData(record);
    EXPECT_EQ(shell.GetCollisionNode(), first);
    record->m_collideWithWorld = true;
    shell.ConstructFromStaticData(record);
    // Only the type name is checked after the change, since a new node may be given the old one's
    // address. Don't use first beyond this point.
    ASSERT_NE(shell.GetCollisionNode(), nullptr);
    EXPECT_EQ(shell.GetCollisionNode()->GetTypeName(), "AlienWeaponEntity");
}

} // namespace supercannonprojectiletest
