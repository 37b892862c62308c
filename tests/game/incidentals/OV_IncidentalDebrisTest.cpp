// The body-driven debris logics: pieces retired off screen or by age, their collision dropped at rest,
// the skeeter's climb cut, the timed pieces' limits counted in steps, paper over no ground, flaming
// pieces carrying their smoke and glow, and rubble that lands, hides and raises its dust.

#include "game/incidentals/OV_IncidentalDebrisLogics.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_DependancyManager.h"
#include "game/incidentals/OV_IncidentalCollisionLogic_Box.h"
#include "game/particles/behaviours/OV_DustBurstBehaviours.h"
#include "game/particles/behaviours/OV_BurnGlowSmokeTrailBehaviours.h"

#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace incidentalDebrisTest
{

using ovTest::IncidentalLog;

using E = ovGraphicsEventsManager;

class ovIncidentalDebrisTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Gib("Gib"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_GibLongLife("GibLongLife"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_TimedGib("TimedGib"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Skeeter("Skeeter"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_TimedSkeeter("TimedSkeeter"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_PaperFloat("PaperFloat"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_CrumbleGib("CrumbleGib"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Physics("Physics"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_FlamingGib("FlamingGib"));
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_BuildingRubble("BuildingRubble"));
        // A real volume: pieces drop only a collision logic that gave them an entity.
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_Box("Hit"));
        ovCollisionManager::Startup();
        m_scene.ReserveObjects(8);
    }
    void TearDown() override
    {
        m_scene.DestroyAllObjects();
        ovCollisionManager::Shutdown();
        if (E::s_instance != nullptr)
        {
            E::Shutdown();
            ovDependancyManager::Shutdown();
        }
        BehaviourFixture::TearDown();
    }

    // One pooled behaviour of each effect the pieces start.
    static void StartPools()
    {
        ovDependancyManager::Startup();
        for (E::EventType id : {E::EventType_BurnGlow, E::EventType_SmokeTrail, E::EventType_BuildingSplashDust})
            ovDependancyManager::Instance()->ReserveEventEffects(id, 1);
        E::Startup();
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

TEST_F(ovIncidentalDebrisTest, AFlamingGibCarriesItsSmokeAndGlowUntilItIsRetired)
{
    StartPools();
    auto* trail = static_cast<ovParticleEmitterBehaviour_SmokeTrail*>(E::GetBehaviour(E::EventType_SmokeTrail));
    auto* glow = static_cast<ovParticleEmitterBehaviour_BurnGlow*>(E::GetBehaviour(E::EventType_BurnGlow));
    ASSERT_TRUE(trail != nullptr && glow != nullptr);
    ovIncidentalObject& piece = Piece("FlamingGib", mlVector3D(10, 0, 0));
    // Both lent to the piece, with the Gib's limits.
    EXPECT_EQ(trail->m_object, &piece);
    EXPECT_EQ(glow->m_object, &piece);
    EXPECT_EQ(E::GetBehaviour(E::EventType_SmokeTrail), nullptr);
    EXPECT_EQ(piece.m_body.GetMaximumVelocity(), 100.0f);
    m_scene.Update();
    trail->GetStem()->Update();
    EXPECT_EQ(ovTest::Text(trail->GetStem()->GetPosition()), ovTest::Text(piece.m_transform.GetTranslation()));
    // Off screen: retired by its step like a Gib; the effects let it go at their next update.
    piece.m_visibility = 2;
    m_scene.Update();
    EXPECT_FALSE(piece.IsActive());
    trail->GetStem()->Update();
    glow->GetStem()->Update();
    EXPECT_EQ(trail->m_object, nullptr);
    EXPECT_EQ(glow->m_object, nullptr);
    EXPECT_FALSE(trail->GetStem()->IsReleaseEnabled());

    // Without idle behaviours a second piece flies without them.
    ovIncidentalObject& bare = Piece("FlamingGib", mlVector3D(10, 0, 0));
    EXPECT_TRUE(bare.IsActive());
    EXPECT_EQ(bare.m_body.GetMaximumVelocity(), 100.0f);
}

TEST_F(ovIncidentalDebrisTest, RubbleFallsFortyTwoStepsThenHidesRaisesItsDustAndKeepsNoLogic)
{
    StartPools();
    auto* dust =
        static_cast<ovParticleEmitterBehaviour_BuildingSplashDust*>(E::GetBehaviour(E::EventType_BuildingSplashDust));
    ASSERT_NE(dust, nullptr);
    spSceneNode node;
    ovIncidentalObject& rubble = Piece("BuildingRubble", mlVector3D(0, 0, 0), mlVector3D(2, 3, 50));
    rubble.m_sceneNode = &node;
    int steps = 0;
    while (rubble.m_updaterIndex >= 0 && steps < 100)
    {
        m_scene.Update();
        ++steps;
    }
    EXPECT_EQ(steps, 42);
    EXPECT_TRUE(rubble.IsActive());
    EXPECT_FALSE(node.HasAttribute(0x2));
    EXPECT_EQ(rubble.m_reactorIndex[ovIncidentalEvent_Collision], -1);
    EXPECT_EQ(rubble.m_collisionEntity, nullptr);
    // The dust rises where the piece shows, which is the pose of the step before.
    ASSERT_NE(dust->GetStem(), nullptr);
    EXPECT_EQ(ovTest::Text(dust->GetStem()->GetPosition()), ovTest::Text(rubble.m_transform.GetTranslation()));
    EXPECT_LT(rubble.m_transform.GetTranslation().z, 50.0f);
    EXPECT_GT(rubble.m_transform.GetTranslation().z, rubble.m_body.GetPosition().z);
    // Nothing moves it any more.
    const mlVector3D still = rubble.m_body.GetPosition();
    m_scene.Update();
    EXPECT_EQ(ovTest::Text(rubble.m_body.GetPosition()), ovTest::Text(still));
}
