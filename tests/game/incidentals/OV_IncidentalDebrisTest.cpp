// The body-driven debris logics: pieces retired off screen or by age, their collision dropped at rest,
// the skeeter's climb cut, the timed pieces' limits counted in steps, and paper over no ground.

#include "game/incidentals/OV_IncidentalDebrisLogics.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/game/support/OV_RecordingIncidentals.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalCollisionLogic_Box.h"

#include <gtest/gtest.h>

#include <memory>

namespace incidentalDebrisTest
{

using ovTest::IncidentalLog;

class ovIncidentalDebrisTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Gib("Gib"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_GibLongLife("GibLongLife"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_TimedGib("TimedGib"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Skeeter("Skeeter"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_TimedSkeeter("TimedSkeeter"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_PaperFloat("PaperFloat"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_CrumbleGib("CrumbleGib"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Physics("Physics"));
        // A real volume: pieces drop only a collision logic that gave them an entity.
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_Box("Hit"));
        ovCollisionManager::Startup();
        m_scene.ReserveObjects(8);
    }
    void TearDown() override
    {
        m_scene.DestroyAllObjects();
        ovCollisionManager::Shutdown();
        ovGame::SetStepTime(1.0f / 30.0f);
    }

    // A piece at the place, moving, with the update logic and a collision logic.
    ovIncidentalObject& Piece(const char* logic, const mlVector3D& velocity, const mlVector3D& at = mlVector3D(0, 0, 5))
    {
        ovIncidentalObject& object = *m_scene.CreateObject(false);
        object.m_transform.SetTranslation(at);
        object.m_body.SetPosition(at);
        object.m_visibility = 1;
        ovIncidentalUtil::ApplyUpdateLogic(object, m_scene, logic, true);
        ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_Collision, "Hit", true);
        object.m_body.SetVelocity(velocity);
        return object;
    }

    IncidentalLog m_log;
    ovIncidentalScene m_scene{false};
};

} // namespace incidentalDebrisTest

using namespace incidentalDebrisTest;

TEST_F(ovIncidentalDebrisTest, AGibOffScreenRetiresOnItsNextStepAndAtRestOnlyDropsItsCollision)
{
    ovIncidentalObject& flying = Piece("Gib", mlVector3D(10, 0, 0));
    ovIncidentalObject& resting = Piece("Gib", mlVector3D(0, 0, 0));
    m_scene.Update();
    // Falling from rest it is still slower than 1 after one step: its collision goes, it stays.
    EXPECT_TRUE(resting.IsActive());
    EXPECT_EQ(resting.m_reactorIndex[ovIncidentalEvent_Collision], -1);
    EXPECT_EQ(flying.m_reactorIndex[ovIncidentalEvent_Collision], 0);
    EXPECT_GT(flying.m_transform.GetTranslation().x, 0.0f);
    EXPECT_EQ(ovTest::Text(flying.m_transform.GetTranslation()), ovTest::Text(flying.m_body.GetPosition()));
    EXPECT_EQ(resting.m_collisionEntity, nullptr);
    EXPECT_NE(flying.m_collisionEntity, nullptr);
    // Culled away while flying: retired by the next step, its collision released first.
    flying.m_visibility = 2;
    m_scene.Update();
    EXPECT_FALSE(flying.IsActive());
    EXPECT_EQ(flying.m_collisionEntity, nullptr);
    EXPECT_EQ(flying.m_reactorIndex[ovIncidentalEvent_Collision], -1);
    EXPECT_TRUE(resting.IsActive());
}

TEST_F(ovIncidentalDebrisTest, TimeLimitsAreCountedInStepsOfTheStepRate)
{
    // 25 steps a second: a Gib in view is retired by the step that sees a count of 376.
    ovGame::SetStepTime(1.0f / 25.0f);
    ovIncidentalObject& gib = Piece("Gib", mlVector3D(0, 0, 0), mlVector3D(0, 0, 1000));
    ovIncidentalObject& timed = Piece("TimedSkeeter", mlVector3D(0, 0, 0), mlVector3D(0, 0, 1000));
    int gibRetiredAt = -1;
    int timedRetiredAt = -1;
    for (int step = 0; step < 400; ++step)
    {
        const int gibCount = gib.m_updateCount;
        const int timedCount = timed.m_updateCount;
        const bool gibWas = gib.IsActive();
        const bool timedWas = timed.IsActive();
        m_scene.Update();
        if (gibWas && !gib.IsActive())
            gibRetiredAt = gibCount;
        if (timedWas && !timed.IsActive())
            timedRetiredAt = timedCount;
    }
    EXPECT_EQ(gibRetiredAt, 376);
    EXPECT_EQ(timedRetiredAt, 76);
}

TEST_F(ovIncidentalDebrisTest, RestAndAgeEndTheGibKindsEachInItsOwnWay)
{
    // A timed gib slower than 1 after its first step is retired by it.
    ovIncidentalObject& timed = Piece("TimedGib", mlVector3D(0, 0, 0));
    // A long-life gib at rest keeps its collision until it is older than 6 s, and is never retired in view.
    ovIncidentalObject& longLife = Piece("GibLongLife", mlVector3D(0, 0, 0));
    m_scene.Update();
    EXPECT_FALSE(timed.IsActive());
    EXPECT_EQ(longLife.m_reactorIndex[ovIncidentalEvent_Collision], 0);
    longLife.m_updateCount = 181;
    m_scene.Update();
    EXPECT_EQ(longLife.m_reactorIndex[ovIncidentalEvent_Collision], -1);
    longLife.m_updateCount = 100000;
    m_scene.Update();
    EXPECT_TRUE(longLife.IsActive());
}

TEST_F(ovIncidentalDebrisTest, ASkeetersClimbIsCutToThreeATimedSkeetersIsNot)
{
    ovIncidentalObject& skeeter = Piece("Skeeter", mlVector3D(1, 0, 20));
    ovIncidentalObject& timed = Piece("TimedSkeeter", mlVector3D(1, 0, 20));
    const float before = skeeter.m_body.GetPosition().z;
    m_scene.Update();
    EXPECT_LE(skeeter.m_body.GetVelocity().z, 3.0f);
    EXPECT_LT(skeeter.m_body.GetPosition().z - before, 3.0f * ovGame::GetStepTime() + 1.0e-4f);
    EXPECT_GT(timed.m_body.GetVelocity().z, 15.0f);
    // The torque spins it about z.
    EXPECT_GT(skeeter.m_body.GetAngularMomentum().z, 0.0f);
}

TEST_F(ovIncidentalDebrisTest, PaperOverNoGroundLiesAtOneHundredthAndDoesNotFall)
{
    ovIncidentalObject& paper = Piece("PaperFloat", mlVector3D(0, 0, 0), mlVector3D(3, 4, 2));
    for (int step = 0; step < 5; ++step)
        m_scene.Update();
    EXPECT_EQ(ovTest::Text(paper.m_body.GetPosition()), ovTest::Text(mlVector3D(3, 4, 0.01f)));
    // Nothing moved the transform: no step was taken.
    EXPECT_EQ(ovTest::Text(paper.m_transform.GetTranslation()), ovTest::Text(mlVector3D(3, 4, 2)));
}

TEST_F(ovIncidentalDebrisTest, ACrumbleGibShowsThePreviousStepsPose)
{
    ovIncidentalObject& crumble = Piece("CrumbleGib", mlVector3D(5, 0, 0));
    m_scene.Update();
    // The pose was copied before the body moved.
    EXPECT_EQ(ovTest::Text(crumble.m_transform.GetTranslation()), ovTest::Text(mlVector3D(0, 0, 5)));
    EXPECT_GT(crumble.m_body.GetPosition().x, 0.0f);
    const mlVector3D moved = crumble.m_body.GetPosition();
    m_scene.Update();
    EXPECT_EQ(ovTest::Text(crumble.m_transform.GetTranslation()), ovTest::Text(moved));
}
