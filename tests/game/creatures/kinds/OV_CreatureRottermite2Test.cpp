// The Rottermite's circling attack on a scripted body: its distance bands, the free-path test against
// the level's faces, the side-step, the attack and the retreat with its random swerve. The player
// stands at the origin facing +X.

#include "game/creatures/kinds/OV_CreatureRottermite2.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace rottermiteTest
{

using ovTest::EventLog;
using Circle = ovAiModeRottermiteCircle;

constexpr float c_step = 0.1f;

// Level faces that block every segment one of whose ends passes the test's rule.
class RuleWall : public plCollisionSceneDatabase
{
public:
    explicit RuleWall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    bool HasRayTest() const override { return true; }
    bool HasCylinderTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) override
    {
        Test(result, a, b);
    }
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b, float) override
    {
        Test(result, a, b);
    }
    // Blocked: an end below this y, or above this height.
    float m_belowY = -1.0e30f;
    float m_aboveZ = 1.0e30f;

private:
    void Test(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) const
    {
        if (a.y < m_belowY || b.y < m_belowY || a.z > m_aboveZ || b.z > m_aboveZ)
        {
            result.m_time = 0.5f;
            result.m_position = (a + b) * 0.5f;
        }
    }
};

class ovAiModeRottermiteCircleTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new RuleWall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        PlacePlayer(mlVector3D(0.0f, 0.0f, 0.0f)).SetTargetPoints({mlVector3D(0.0f, 0.0f, 1.0f)});
        m_creature = std::make_unique<ovCreatureRottermite2>(&Placement(50));
        m_creature->Initialise(&m_body);
    }
    void TearDown() override
    {
        m_creature.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovTest::CommandNodeLevel::TearDown();
    }

    // The circle called with the Rottermite at the point.
    Circle& Called(const mlVector3D& at)
    {
        m_body.m_position = at;
        Circle& circle = m_creature->GetCircle();
        circle.Call(nullptr);
        return circle;
    }
    bool IsSidePoint(const mlVector3D& p) const
    {
        const Circle& circle = m_creature->GetCircle();
        const auto same = [&](const mlVector3D& q) { return (p - q).Magnitude() < 1e-4f; };
        return same(circle.GetLeftPoint()) || same(circle.GetRightPoint());
    }

    EventLog m_log;
    ovTest::ScriptedBody m_body{&m_log};
    std::unique_ptr<ovCreatureRottermite2> m_creature;
    RuleWall* m_wall = nullptr;
};

TEST_F(ovAiModeRottermiteCircleTest, SquaredDistancesOfThirtySixAndNineCountAsMiddle)
{
    const struct
    {
        float x;
        Circle::Band band;
        int32_t stateAfterCall;
    } cases[] = {
        {6.0f, Circle::Band_Middle, Circle::State_Retreat},   {3.0f, Circle::Band_Middle, Circle::State_Retreat},
        {6.001f, Circle::Band_Far, Circle::State_Approach},   {2.999f, Circle::Band_Near, Circle::State_Retreat},
        {20.0f, Circle::Band_Far, Circle::State_Approach},
    };
    for (const auto& c : cases)
    {
        Circle& circle = Called(mlVector3D(c.x, 0.0f, 0.0f));
        EXPECT_EQ(circle.GetBand(), c.band) << c.x;
        EXPECT_EQ(circle.GetState(), c.stateAfterCall) << c.x;
        EXPECT_EQ(circle.GetRottermite(), m_creature.get());
    }
}

TEST_F(ovAiModeRottermiteCircleTest, TheFrontAndSidePointsLieFiveAndAHalfAheadOfThePlayerTwentyDegreesApart)
{
    Circle& circle = Called(mlVector3D(20.0f, 0.0f, 0.0f));
    EXPECT_NEAR(circle.GetFrontPoint().x, 5.5f, 1e-5f);
    EXPECT_NEAR(circle.GetFrontPoint().y, 0.0f, 1e-5f);
    EXPECT_NEAR(circle.GetLeftPoint().x, 5.5f * std::cos(0.34906584f), 1e-3f);
    EXPECT_NEAR(circle.GetLeftPoint().y, 5.5f * std::sin(0.34906584f), 1e-3f);
    EXPECT_NEAR(circle.GetRightPoint().y, -5.5f * std::sin(0.34906584f), 1e-3f);
    // The approach runs to one of the two.
    EXPECT_EQ(m_log.back(), "StartMove");
    EXPECT_TRUE(IsSidePoint(m_body.m_moveTarget));
}

TEST_F(ovAiModeRottermiteCircleTest, TheRetreatSwervesUpToFiveAsideAndFourAway)
{
    bool left = false;
    bool right = false;
    for (int i = 0; i < 60; ++i)
    {
        m_log.clear();
        Circle& circle = Called(mlVector3D(2.0f, 0.0f, 0.0f));
        ASSERT_EQ(circle.GetState(), Circle::State_Retreat);
        ASSERT_EQ(m_log, EventLog({"StartMove"}));
        EXPECT_NEAR(m_body.m_moveTarget.x, 6.0f, 1e-5f) << "4 away from the player";
        EXPECT_LE(std::fabs(m_body.m_moveTarget.y), 5.0f);
        left = left || m_body.m_moveTarget.y > 1.0f;
        right = right || m_body.m_moveTarget.y < -1.0f;
    }
    EXPECT_TRUE(left && right);
    // On the player itself both directions take the X axis, not NaN: 4 along it, swerving 5 at most.
    m_log.clear();
    Called(mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(std::isfinite(m_body.m_moveTarget.x) && std::isfinite(m_body.m_moveTarget.y));
    EXPECT_LE(std::fabs(m_body.m_moveTarget.x - 4.0f), 5.0f);
    EXPECT_EQ(m_body.m_moveTarget.y, 0.0f);
}

TEST_F(ovAiModeRottermiteCircleTest, ABlockedSideStepBecomesAQuarterSecondWaitAndThenAnAttack)
{
    // After an attack in the middle band: the side-step's end (60 degrees round, south of the player)
    // is walled off; the attack's line is not.
    Circle& circle = Called(mlVector3D(4.0f, 0.0f, 0.0f));
    m_wall->m_belowY = -1.0f;
    circle.SetState(Circle::State_Attack);
    m_log.clear();
    circle.Update(c_step);
    EXPECT_EQ(circle.GetState(), Circle::State_Wait);
    EXPECT_TRUE(m_log.empty()) << "no dash";
    EXPECT_NEAR(circle.GetTimer(), 0.25f - c_step, 1e-6f);
    int updates = 0;
    while (m_log.empty() && updates < 10)
    {
        circle.Update(c_step);
        ++updates;
    }
    EXPECT_EQ(updates, 3) << "the wait runs out after a quarter second";
    EXPECT_EQ(m_log, EventLog({"StartTurnOnSpot false", "StartAttack"}));
    EXPECT_EQ(circle.GetState(), Circle::State_Attack);
}

TEST_F(ovAiModeRottermiteCircleTest, AFreeSideStepDashesSixtyDegreesRoundThePlayerInAQuarterSecond)
{
    Circle& circle = Called(mlVector3D(4.0f, 0.0f, 0.0f));
    circle.SetState(Circle::State_Attack);
    m_log.clear();
    circle.Update(c_step);
    EXPECT_EQ(m_log, EventLog({"StartSpecific 1"}));
    EXPECT_EQ(circle.GetState(), Circle::State_SideStep);
    EXPECT_NEAR(circle.GetSideStepEnd().x, 2.0f, 1e-3f);
    EXPECT_NEAR(circle.GetSideStepEnd().y, -4.0f * std::sin(1.0471976f), 1e-3f);
    // The dash runs for 0.25 s, then (middle band) a wait, the specific stopped.
    for (int i = 0; i < 2; ++i)
        circle.Update(c_step);
    EXPECT_EQ(circle.GetState(), Circle::State_SideStep);
    circle.Update(c_step);
    EXPECT_EQ(circle.GetState(), Circle::State_Wait);
    EXPECT_EQ(m_log.back(), "StopSpecific 1");
}

TEST_F(ovAiModeRottermiteCircleTest, ABlockedAttackApproachesBesideThePlayersFront)
{
    Circle& circle = Called(mlVector3D(4.0f, 0.0f, 0.0f));
    // The player's target point (one up) is out of reach; the side points are not.
    m_wall->m_aboveZ = 1.2f;
    m_log.clear();
    circle.StartAttack();
    EXPECT_EQ(circle.GetState(), Circle::State_Approach);
    EXPECT_EQ(m_log, EventLog({"StartMove"}));
    EXPECT_TRUE(IsSidePoint(m_body.m_moveTarget));
    // A free attack that is not ready does nothing more.
    m_wall->m_aboveZ = 1.0e30f;
    m_body.m_attack.m_ready = false;
    m_log.clear();
    circle.StartAttack();
    EXPECT_EQ(circle.GetState(), Circle::State_Attack);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ovAiModeRottermiteCircleTest, AWeaponHitInAnyModeStartsTheRetreat)
{
    m_body.m_position = mlVector3D(4.0f, 0.0f, 0.0f);
    // The creature patrols; its circle has never been called.
    ASSERT_NE(m_creature->GetCurrentMode(), &m_creature->GetCircle());
    m_creature->GetCircle().SetState(Circle::State_CloseIn);
    plxCollisionNode::ObjectCollisionData shot{};
    shot.m_otherType = 0x8;
    m_log.clear();
    m_creature->HandleObjectCollision(&shot);
    EXPECT_EQ(m_creature->GetCircle().GetState(), Circle::State_Retreat);
    EXPECT_EQ(m_log, EventLog({"StartMove"}));
    EXPECT_NEAR(m_body.m_moveTarget.x, 8.0f, 1e-5f);
    // Another contact is no hit.
    plxCollisionNode::ObjectCollisionData bump{};
    bump.m_otherType = 0x2;
    m_creature->GetCircle().SetState(Circle::State_CloseIn);
    m_creature->HandleObjectCollision(&bump);
    EXPECT_EQ(m_creature->GetCircle().GetState(), Circle::State_CloseIn);
}

TEST_F(ovAiModeRottermiteCircleTest, TheMiddleBandClosesInThenTurnsAndWaits)
{
    Circle& circle = Called(mlVector3D(20.0f, 0.0f, 0.0f));
    ASSERT_EQ(circle.GetState(), Circle::State_Approach);
    m_body.m_position = mlVector3D(5.0f, 0.0f, 0.0f);
    m_log.clear();
    circle.Update(c_step);
    EXPECT_EQ(circle.GetState(), Circle::State_CloseIn);
    EXPECT_EQ(m_log, EventLog({"StartMove"}));
    EXPECT_NEAR(m_body.m_moveTarget.x, 3.5f, 1e-5f) << "1.5 closer";
    // While the move runs and the timer lasts nothing; then the turn and the wait.
    circle.SetTimer(0.5f);
    circle.Update(c_step);
    EXPECT_EQ(circle.GetState(), Circle::State_CloseIn);
    m_body.m_move.m_active = false;
    circle.Update(c_step);
    EXPECT_EQ(circle.GetState(), Circle::State_Wait);
    EXPECT_EQ(m_log.back(), "StartTurnOnSpot false");
    EXPECT_NEAR(circle.GetTimer(), 0.25f - c_step, 1e-6f);
}

TEST_F(ovAiModeRottermiteCircleTest, AStateBeyondTheSideStepStopsWithItsMessage)
{
    Circle& circle = Called(mlVector3D(20.0f, 0.0f, 0.0f));
    circle.SetState(6);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            circle.Update(c_step);
        },
        "\\[ovAiModeRottermiteCircle::Update\\] - Entered an unknown state.");
}

} // namespace rottermiteTest
