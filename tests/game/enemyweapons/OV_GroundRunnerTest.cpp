// The ground runner and the SharkGuy's fin: set down on the ground under its start and kept at that
// height, running a level heading at a speed growing by its acceleration until its range is covered
// (speed 1, acceleration 1, range 1000: about 43.7 s, the last step moving in full); a vertical heading
// ends at once. The fin feeds its tail of copies shrinking from 0.08 to 0.05 and fading over 0.5 s.
#include "game/enemyweapons/OV_GroundRunnerLogic.h"
#include "game/enemyweapons/OV_SharkGuyAreaEffect.h"

#include "tests/game/support/OV_FlatGround.h"

#include "game/enemyweapons/OV_EnemyWeaponManagers.h"

#include "physics/nodes/PL_CollisionNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace groundrunnertest
{

constexpr float c_step = 1.0f / 30.0f;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ovProjectileLogicGroundRunnerTest : public ::testing::Test
{
protected:
    ovTest::GroundScene m_ground{0.5f};
    ovProjectileLogicGroundRunnerStaticData m_record;
    ovProjectileLogicGroundRunner m_runner;
};

TEST_F(ovProjectileLogicGroundRunnerTest, FiredInTheAirItLandsAndKeepsThatHeightOnALevelHeading)
{
    m_runner.SetStaticData(&m_record);
    // Pointing 45° down and along +y: the heading is +y, level.
    const mlVector3D aim(0.0f, 0.70710678f, -0.70710678f);
    m_runner.Setup(mlVector3D(2.0f, 3.0f, 10.0f), mlQuaternionFromVectorRotation(mlVectorX, aim));
    ExpectNear(m_runner.GetPosition(), mlVector3D(2.0f, 3.0f, 0.5f));
    ExpectNear(m_runner.GetOrientation().TransformVector(mlVectorX), mlVectorY, 2e-3f);
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(m_runner.Update(c_step));
    EXPECT_NEAR(m_runner.GetPosition().z, 0.5f, 1e-5f);
    EXPECT_NEAR(m_runner.GetPosition().x, 2.0f, 2e-3f);
    EXPECT_GT(m_runner.GetPosition().y, 4.0f);
    // An inactive runner answers true and stays.
    m_runner.Stop();
    const mlVector3D at = m_runner.GetPosition();
    EXPECT_TRUE(m_runner.Update(c_step));
    ExpectNear(m_runner.GetPosition(), at);
}

TEST_F(ovProjectileLogicGroundRunnerTest, ItCoversARangeOf1000InAbout437SecondsTheLastStepInFull)
{
    m_runner.SetStaticData(&m_record);
    m_runner.Setup(mlVector3DZero, mlQuaternionIdentity);
    int steps = 0;
    float before = 0.0f;
    float speed = 0.0f;
    bool running = true;
    while (running && steps < 100000)
    {
        before = m_runner.GetPosition().x;
        speed = m_runner.GetSpeed();
        running = m_runner.Update(c_step);
        ++steps;
    }
    const float t = static_cast<float>(steps) * c_step;
    // t + t²/2 = 1000 at 43.72 s; the sum of steps comes within a step of it.
    EXPECT_NEAR(t, 43.72f, 0.1f);
    EXPECT_NEAR(m_runner.GetPosition().x - before, speed * c_step, 1e-3f);
    EXPECT_GE(m_runner.GetDistanceTravelled(), 1000.0f);
    // The speed is not raised by the step that ends the run.
    EXPECT_EQ(m_runner.GetSpeed(), speed);
}

TEST_F(ovProjectileLogicGroundRunnerTest, TheCreationValuesDifferFromTheDefaults)
{
    std::unique_ptr<ovProjectileLogicStaticData> created(m_runner.GetStaticStruct());
    const auto& record = *static_cast<ovProjectileLogicGroundRunnerStaticData*>(created.get());
    EXPECT_EQ(record.m_speed, 1.0f);
    EXPECT_EQ(record.m_acceleration, 1.0f);
    EXPECT_EQ(record.m_range, 1000.0f);
    created->SetDefault();
    EXPECT_EQ(record.m_speed, 1.0f);
    EXPECT_EQ(record.m_acceleration, 0.0f);
    EXPECT_EQ(record.m_range, 100.0f);
    // Without a record: speed 1, the creation values' acceleration and range.
    m_runner.Setup(mlVector3DZero, mlQuaternionIdentity);
    EXPECT_EQ(m_runner.GetSpeed(), 1.0f);
    EXPECT_TRUE(m_runner.Update(1.0f));
    EXPECT_EQ(m_runner.GetSpeed(), 2.0f);
}

TEST_F(ovProjectileLogicGroundRunnerTest, FiredStraightUpItHasNoHeadingAndEndsAtOnce)
{
    // A quarter turn about y either way points the x axis straight down or up.
    for (const float side : {0.70710678f, -0.70710678f})
    {
        m_runner.SetStaticData(&m_record);
        m_runner.Setup(mlVector3D(1.0f, 1.0f, 4.0f), mlQuaternion(0.70710678f, 0.0f, side, 0.0f));
        EXPECT_FALSE(m_runner.HasHeading());
        EXPECT_FALSE(m_runner.Update(c_step));
        ExpectNear(m_runner.GetPosition(), mlVector3D(1.0f, 1.0f, 0.5f));
    }
}

class ovSharkGuyAreaEffectTest : public ovProjectileLogicGroundRunnerTest
{
protected:
    void SetUp() override
    {
        ovWeaponTrailManager::Startup();
        ovEnemyWeaponManagers::RegisterClasses();
        ovWeaponTrailManager::Instance()->InitialiseTrailStore(ovWeaponTrailManager::TrailType_SharkGuyAreaEffect, 1);
    }
    void TearDown() override { ovWeaponTrailManager::Shutdown(); }
};

TEST_F(ovSharkGuyAreaEffectTest, TheFinRunsFeedingItsTrailWhichGoesOnAfterIt)
{
    ovSharkGuyAreaEffectProjectile fin;
    fin.GetLogic()->SetStaticData(&m_record);
    fin.Setup(nullptr, mlVector3D(0.0f, 0.0f, 3.0f), mlQuaternionIdentity);
    ovWeaponProjectileTrailBase* trail = fin.GetTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->GetMaximumAge(), 0.5f);
    EXPECT_EQ(fin.GetCollisionNode()->GetTypeName(), ovCollisionEntity::c_strAlienWeapon);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(fin.Update(c_step));
    EXPECT_EQ(trail->GetPoints().GetCount(), 5);
    EXPECT_NEAR(trail->GetPoints()[4].m_position.z, 0.5f, 1e-5f);
    // No second trail while the first runs.
    ovSharkGuyAreaEffectProjectile second;
    second.Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
    EXPECT_EQ(second.GetTrail(), nullptr);
    EXPECT_TRUE(second.Update(c_step));
    fin.Cleanup();
    EXPECT_EQ(fin.GetTrail(), nullptr);
    EXPECT_FALSE(trail->IsAttached());
    // The trail ages out by itself half a second later.
    int updates = 0;
    while (!trail->Update(c_step) && updates < 100)
        ++updates;
    EXPECT_NEAR(updates * c_step, 0.5f, 2.0f * c_step);
    EXPECT_FALSE(trail->IsActive());
    // The fin collides 0.8 up with a radius of 0.5.
    mlVector3D offset;
    float radius = 0.0f;
    fin.GetVisual()->CalculateCollisionSphereAndOffset(offset, radius);
    ExpectNear(offset, mlVector3D(0.0f, 0.0f, 0.8f));
    EXPECT_EQ(radius, 0.5f);
}

TEST_F(ovSharkGuyAreaEffectTest, TailCopiesShrinkFrom008To005AndFadeOverHalfASecond)
{
    const struct
    {
        float age, scale, brightness;
    } cases[] = {{0.0f, 0.08f, 1.0f}, {0.25f, 0.08f - 0.03f * std::sin(0.7853982f), 1.0f - std::sin(0.7853982f)},
                 {0.5f, 0.05f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.age);
        EXPECT_NEAR(ovSharkGuyAreaEffectTrail::CopyScale(c.age), c.scale, 1e-6f);
        EXPECT_NEAR(ovSharkGuyAreaEffectTrail::CopyBrightness(c.age), c.brightness, 1e-6f);
    }
    // Without its model (none on this disc) the trail draws nothing and holds no node.
    ovSharkGuyAreaEffectTrail trail;
    EXPECT_EQ(trail.GetModel(), nullptr);
    EXPECT_EQ(trail.GetTailNode(), nullptr);
    trail.Render();
}

} // namespace groundrunnertest
