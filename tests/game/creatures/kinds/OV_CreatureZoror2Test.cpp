// The blue Zoror's kamikaze on a scripted body with an animated node of its own: the approach that
// stops only with a free line of sight, the wind-up that turns the body to the player, and the attack
// after the pause.

#include "game/creatures/kinds/OV_CreatureZoror2.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/creatures/OV_InitialCreatureData.h"

#include "animation/BK_AnimationActor.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zororTest
{

using ovTest::EventLog;
using Kamikaze = ovAiModeZororKamikaze;

// Steps that add up exactly in single precision.
constexpr float c_step = 0.25f;

// Level faces that block every line with an end west of m_wallX.
class ZororWall : public plCollisionSceneDatabase
{
public:
    explicit ZororWall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    bool HasRayTest() const override { return true; }
    bool HasCylinderTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) override
    {
        Test(result, a, b);
    }
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b,
                      float) override
    {
        Test(result, a, b);
    }
    float m_wallX = -1.0e30f;

private:
    void Test(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) const
    {
        if (a.x < m_wallX || b.x < m_wallX)
            result.m_time = 0.5f;
    }
};

// A scripted body with an animated node the kamikaze turns.
class NodeBody : public ovTest::ScriptedBody
{
public:
    using ovTest::ScriptedBody::ScriptedBody;
    bkAnimationActor* GetActor() override { return &m_model; }
    bkAnimationActor m_model;
};

// The way the body faces on the ground plane: its X axis reversed.
mlVector3D Facing(const bkAnimationActor& model)
{
    const mlVector3D x = model.GetLocalToParentTransformOrIdentity().GetRotation().TransformVector(
        mlVector3D(1.0f, 0.0f, 0.0f));
    return mlVector3D(-x.x, -x.y, 0.0f);
}

class ovAiModeZororKamikazeTest : public ovTest::CommandNodeLevel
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
        m_wall = new ZororWall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        dkObject& placement = Placement(50);
        placement.AddData("ScorePoints", 250);
        m_creature = std::make_unique<ovCreatureZoror2>(&placement);
        m_creature->Initialise(&m_body);
        m_model = &m_body.m_model;
    }
    void TearDown() override
    {
        m_creature.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovTest::CommandNodeLevel::TearDown();
    }

    // The kamikaze called with the Zoror at the point and, unless told not to, the player at the origin.
    Kamikaze& Called(const mlVector3D& at, bool withPlayer = true)
    {
        if (withPlayer)
            PlacePlayer(mlVector3D(0.0f, 0.0f, 0.0f));
        m_body.m_position = at;
        Kamikaze& kamikaze = m_creature->GetKamikaze();
        kamikaze.Call(nullptr);
        m_log.clear();
        return kamikaze;
    }

    EventLog m_log;
    NodeBody m_body{&m_log};
    bkAnimationActor* m_model = nullptr;
    std::unique_ptr<ovCreatureZoror2> m_creature;
    ZororWall* m_wall = nullptr;
};

TEST_F(ovAiModeZororKamikazeTest, ItStopsOnlyInsideTheStoppingDistanceWithAFreeLineOfSight)
{
    const struct
    {
        float x;
        float wallX;
        bool stops;
    } cases[] = {
        {3.0f, -1.0e30f, true},
        {3.0f, 0.5f, false}, // blocked: it keeps running at the player
        {3.5f, -1.0e30f, false},
        {3.49f, -1.0e30f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        m_wall->m_wallX = c.wallX;
        Kamikaze& kamikaze = Called(mlVector3D(c.x, 0.0f, 0.0f));
        kamikaze.Reset();
        kamikaze.Update(c_step);
        EXPECT_EQ(m_log, EventLog({c.stops ? "StopMove" : "StartMove"}));
        EXPECT_EQ(kamikaze.GetState(), c.stops ? Kamikaze::State_WindUp : Kamikaze::State_Approach);
    }
}

TEST_F(ovAiModeZororKamikazeTest, TheAttackStartsTwoPointTwoSecondsAndOneUpdateAfterItStopped)
{
    Kamikaze& kamikaze = Called(mlVector3D(-3.0f, 0.0f, 0.0f));
    kamikaze.Update(c_step);
    ASSERT_EQ(kamikaze.GetState(), Kamikaze::State_WindUp);
    m_log.clear();
    int windUps = 0;
    while (kamikaze.GetState() == Kamikaze::State_WindUp && windUps < 20)
    {
        kamikaze.Update(c_step);
        ++windUps;
    }
    // 2.25 s is the first time past 2.2 s; each wind-up update shows the wind-up.
    EXPECT_EQ(windUps, 9);
    EXPECT_EQ(m_log, EventLog(9, "StartSpecific"));
    EXPECT_TRUE(m_body.m_attacksStarted.empty());
    kamikaze.Update(c_step);
    EXPECT_EQ(m_body.m_attacksStarted, std::vector<int>({0}));
    EXPECT_EQ(kamikaze.GetState(), Kamikaze::State_Done);
    // Done: it rests.
    m_log.clear();
    kamikaze.Update(c_step);
    EXPECT_TRUE(m_log.empty());
    // The red Zoror's tuning: from 5.5 units, and a 0.3 s pause.
    kamikaze.Reset();
    kamikaze.SetZororStoppingDist(5.5f);
    kamikaze.SetZororPauseTime(0.3f);
    m_body.m_position = mlVector3D(-5.0f, 0.0f, 0.0f);
    kamikaze.Update(c_step);
    kamikaze.Update(c_step);
    kamikaze.Update(c_step);
    EXPECT_EQ(kamikaze.GetState(), Kamikaze::State_Attack);
}

TEST_F(ovAiModeZororKamikazeTest, TheWindUpTurnsTheBodyToThePlayerUnlessItAlreadyFacesIt)
{
    // The body faces -X; from (-3, 0) the player at the origin lies straight ahead of it in that sense.
    Kamikaze& kamikaze = Called(mlVector3D(-3.0f, 0.0f, 0.0f));
    kamikaze.Update(c_step);
    kamikaze.Update(c_step);
    EXPECT_EQ(m_model->GetLocalToParentTransform(), nullptr) << "not turned at all";
    // From (0, -3) a quarter turn; then it holds.
    const struct
    {
        mlVector3D at;
    } cases[] = {
        {mlVector3D(0.0f, -3.0f, 0.0f)}, {mlVector3D(2.0f, 2.0f, 0.0f)}, {mlVector3D(-1.0f, 0.5f, 0.0f)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.at.x * 10.0f + c.at.y);
        Kamikaze& turning = Called(c.at);
        turning.Reset();
        turning.Update(c_step);
        ASSERT_EQ(turning.GetState(), Kamikaze::State_WindUp);
        turning.Update(c_step);
        const mlVector3D facing = Facing(*m_model);
        const mlVector3D away(c.at.x, c.at.y, 0.0f);
        EXPECT_NEAR((facing * away) / (facing.Magnitude() * away.Magnitude()), 1.0f, 1e-4f);
    }
}

TEST_F(ovAiModeZororKamikazeTest, APlayerStandingOnTheZororTurnsNothing)
{
    m_model->SetOrientation(mlQuaternion(mlAxis_Z, 0.5f));
    Kamikaze& kamikaze = Called(mlVector3D(0.0f, 0.0f, 0.0f));
    kamikaze.Update(c_step);
    ASSERT_EQ(kamikaze.GetState(), Kamikaze::State_WindUp);
    kamikaze.Update(c_step);
    const mlQuaternion q = m_model->GetLocalToParentTransformOrIdentity().GetRotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    const mlQuaternion set(mlAxis_Z, 0.5f);
    EXPECT_EQ(q.z, set.z) << "not turned";
    EXPECT_EQ(q.w, set.w);
}

TEST_F(ovAiModeZororKamikazeTest, WithoutAPlayerItWaitsInItsState)
{
    Kamikaze& kamikaze = Called(mlVector3D(-3.0f, 0.0f, 0.0f), false);
    for (int i = 0; i < 3; ++i)
        kamikaze.Update(c_step);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(kamikaze.GetState(), Kamikaze::State_Approach);
    EXPECT_EQ(kamikaze.GetTimer(), 0.0f);
}

TEST_F(ovAiModeZororKamikazeTest, TheScorePointsLandInElementTwoAndTheKindOffersItsKamikaze)
{
    ASSERT_NE(m_creature->GetCreatureData(), nullptr);
    EXPECT_EQ(m_creature->GetCreatureData()->GetInteger(ovInitialCreatureData::DataElementScorePoints, -1),
              250);
    EXPECT_EQ(m_creature->GetModeActionOption(5), &m_creature->GetKamikaze());
    EXPECT_EQ(m_creature->GetActorName(), kswString("ovActorZoror"));
    EXPECT_EQ(m_creature->GetModeCount(), 7);
    EXPECT_EQ(m_creature->GetModeIdle(), nullptr);
    // A reset brings back the blue Zoror's tuning.
    Kamikaze& kamikaze = m_creature->GetKamikaze();
    kamikaze.SetZororStoppingDist(5.5f);
    m_creature->ResetAllModes();
    PlacePlayer(mlVector3D(0.0f, 0.0f, 0.0f));
    m_body.m_position = mlVector3D(5.0f, 0.0f, 0.0f);
    m_log.clear();
    kamikaze.Update(c_step);
    EXPECT_EQ(kamikaze.GetState(), Kamikaze::State_Approach);
    EXPECT_EQ(m_log, EventLog({"StartMove"}));
}

} // namespace zororTest
