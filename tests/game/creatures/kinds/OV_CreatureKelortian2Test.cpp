// The Kelortian: the kind pattern its class follows and its charge, driven on a scripted Kelortian
// body in a sub-level whose attack tokens, player and line-of-sight walls are the game's own.

#include "game/creatures/kinds/OV_CreatureKelortian2.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/actors/kinds/OV_ActorKelortian.h"
#include "game/creatures/OV_CreatureFactory.h"
#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_KelortianPowerupSequence.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace kelortianTest
{

using ovTest::EventLog;
using Charge = ovAiModeKelortianCharge;

// Long enough steps that every timer of the charge runs out within a few.
constexpr float c_step = 0.25f;

// A Kelortian body (built on its test model) whose commands answer from the test's script; the glow
// is the test's (none for null), the body's own given back before it goes.
class ScriptedKelortian : public ovTest::ScriptedBodyOn<ovActorKelortian>
{
public:
    explicit ScriptedKelortian(EventLog* log)
        : ovTest::ScriptedBodyOn<ovActorKelortian>(log), m_ownGlow(m_powerupSequence)
    {
    }
    ~ScriptedKelortian() override { m_powerupSequence = m_ownGlow; }
    void SetGlow(ovKelortianPowerupSequence* glow) { m_powerupSequence = glow; }

private:
    ovKelortianPowerupSequence* m_ownGlow;
};

// Level faces that block every line with an end west of m_wallX.
class Wall : public plCollisionSceneDatabase
{
public:
    explicit Wall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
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

class ovAiModeKelortianChargeTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        ovDifficultyData::s_simAttackingCreatures = 1;
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        m_model.reset(ovTest::NewKelortianModel());
        m_body = std::make_unique<ScriptedKelortian>(&m_log);
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new Wall(material);
        plCollisionScene::RegisterDatabase(m_wall);
    }
    void TearDown() override
    {
        m_creature.reset();
        m_body.reset();
        m_model.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        ovTest::CommandNodeLevel::TearDown();
    }

    // The creature in play on the body, moved to m_start, the player at the origin (unless told not
    // to), the charge called.
    Charge& Begin(bool withPlayer = true, ovKelortianPowerupSequence* glow = nullptr)
    {
        if (withPlayer)
            PlacePlayer(mlVector3D(0.0f, 0.0f, 0.0f));
        m_body->SetGlow(glow);
        m_creature = std::make_unique<ovCreatureKelortian2>(&Placement(50));
        m_creature->Initialise(m_body.get());
        m_body->m_position = m_start;
        Charge& charge = m_creature->GetCharge();
        charge.Call(nullptr);
        m_log.clear();
        return charge;
    }

    // Steps with every move finishing at once until the charge reaches the state; false when it
    // does not within 200 steps.
    bool RunTo(int32_t state)
    {
        Charge& charge = m_creature->GetCharge();
        for (int i = 0; i < 200 && charge.GetState() != state; ++i)
        {
            m_body->m_move.m_active = false;
            charge.Update(c_step);
        }
        return charge.GetState() == state;
    }

    EventLog m_log;
    std::unique_ptr<ovTest::EnemyTestModel> m_model;
    std::unique_ptr<ScriptedKelortian> m_body;
    std::unique_ptr<ovCreatureKelortian2> m_creature;
    Wall* m_wall = nullptr;
    mlVector3D m_start{10.0f, 0.0f, 3.0f};
};

TEST_F(ovAiModeKelortianChargeTest, PlacementKeysGiveTheDistancesAndTheirAbsenceTheDefaults)
{
    const struct
    {
        bool keys;
        float hover, circle, drop;
    } cases[] = {{false, 3.0f, 12.0f, 8.0f}, {true, 4.5f, 20.0f, 2.0f}};
    for (const auto& c : cases)
    {
        dkObject& placement = Placement(60);
        if (c.keys)
        {
            placement.AddData("HoverHeight", c.hover);
            placement.AddData("CircleDistance", c.circle);
            placement.AddData("DropBombDistance", c.drop);
        }
        ovCreatureKelortian2 creature(&placement);
        EXPECT_EQ(creature.GetCharge().GetHoverHeight(), c.hover);
        EXPECT_EQ(creature.GetCharge().GetCircleDistance(), c.circle);
        EXPECT_EQ(creature.GetCharge().GetDropBombDistance(), c.drop);
    }
}

TEST_F(ovAiModeKelortianChargeTest, TheApproachFliesToTheHoverHeightNearTheCirclingDistance)
{
    Charge& charge = Begin();
    charge.Update(c_step);
    EXPECT_EQ(charge.GetState(), Charge::State_Settle);
    EXPECT_GE(charge.GetTimer(), 0.5f);
    EXPECT_LE(charge.GetTimer(), 1.5f);
    ASSERT_EQ(m_log, EventLog({"StartMove"}));
    EXPECT_EQ(m_body->m_moveTarget.z, 3.0f);
    // 12 from the player, turned at most 35 degrees, then jittered by at most 5 on x and y.
    const float flat = std::hypot(m_body->m_moveTarget.x, m_body->m_moveTarget.y);
    EXPECT_LE(std::fabs(flat - 12.0f), 5.0f * std::sqrt(2.0f) + 1e-3f);
    EXPECT_GT(m_body->m_moveTarget.x, 0.0f);
}

TEST_F(ovAiModeKelortianChargeTest, AKelortianRightAboveThePlayerTakesTheXAxisNotANaN)
{
    m_start = mlVector3D(0.0f, 0.0f, 8.0f);
    Charge& charge = Begin();
    charge.Update(c_step);
    ASSERT_EQ(m_log, EventLog({"StartMove"}));
    EXPECT_TRUE(std::isfinite(m_body->m_moveTarget.x) && std::isfinite(m_body->m_moveTarget.y));
    EXPECT_GT(m_body->m_moveTarget.x, 0.0f) << "the offset lies along +X before its turn of 35 at most";
    // Bomb run two from straight above: one unit along X from the player (run one's point, beyond
    // the player, is walled off).
    m_wall->m_wallX = -2.0f;
    ASSERT_TRUE(RunTo(Charge::State_StartBombRun));
    StartSounds("Kelortian_Attack");
    m_body->m_move.m_active = false;
    charge.Update(c_step);
    ASSERT_EQ(charge.GetState(), Charge::State_BombRun);
    EXPECT_EQ(charge.GetTarget().x, 1.0f);
    EXPECT_EQ(charge.GetTarget().y, 0.0f);
    EXPECT_EQ(charge.GetTarget().z, 3.0f);
}

TEST_F(ovAiModeKelortianChargeTest, WithoutAPlayerTheChargeWaitsInItsState)
{
    Charge& charge = Begin(false);
    for (int i = 0; i < 5; ++i)
        charge.Update(c_step);
    EXPECT_EQ(charge.GetState(), Charge::State_Approach);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ovAiModeKelortianChargeTest, WithNoFreePathTheCircleWidensItsJitterFromOneToSix)
{
    Charge& charge = Begin();
    ASSERT_TRUE(RunTo(Charge::State_Circle));
    // Every way is blocked: the state stays and the timer runs on below zero.
    m_wall->m_wallX = 1.0e30f;
    m_log.clear();
    const float start = charge.GetTimer();
    for (int i = 1; i <= 30; ++i)
    {
        charge.Update(c_step);
        EXPECT_EQ(charge.GetState(), Charge::State_Circle);
        EXPECT_FLOAT_EQ(charge.GetTimer(), start - static_cast<float>(i) * c_step);
    }
    EXPECT_TRUE(m_log.empty());
    // The jitter's size: the draws are fixed so that x's is +size; the flat distance of the target
    // from the player is then |(12 + size, jitter y)| whatever the turn.
    const struct
    {
        float timer; // when the free way is found
        float size;
    } cases[] = {{-0.5f, 1.0f}, {-3.0f, 3.0f}, {-5.5f, 5.5f}, {-7.5f, 6.0f}, {-40.0f, 6.0f}};
    for (const auto& c : cases)
    {
        charge.Reset();
        m_wall->m_wallX = -1.0e30f;
        ASSERT_TRUE(RunTo(Charge::State_Circle));
        // One blocked update brings the timer to the case's value.
        m_wall->m_wallX = 1.0e30f;
        charge.Update(charge.GetTimer() - c.timer);
        ASSERT_EQ(charge.GetState(), Charge::State_Circle);
        m_wall->m_wallX = -1.0e30f;
        const uint32_t y = shRandomGenerator::StateBefore(65535);
        m_random->Seed(shRandomGenerator::StateBefore(shRandomGenerator::StateBefore(y)));
        const float jitterY = -c.size + 2.0f * c.size * static_cast<float>(y) / 65535.0f;
        m_log.clear();
        charge.Update(c_step);
        ASSERT_EQ(m_log, EventLog({"StartMove"})) << c.timer;
        EXPECT_EQ(charge.GetState(), Charge::State_Travel);
        EXPECT_NEAR(std::hypot(m_body->m_moveTarget.x, m_body->m_moveTarget.y),
                    std::hypot(12.0f + c.size, jitterY), 1e-3f)
            << c.timer;
        EXPECT_EQ(m_body->m_moveTarget.z, 3.0f);
    }
}

TEST_F(ovAiModeKelortianChargeTest, BombRunTwoIsTriedWhenRunOneFails)
{
    Charge& charge = Begin();
    StartSounds("Kelortian_Attack");
    const uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
    ASSERT_TRUE(RunTo(Charge::State_StartBombRun));
    // Run one's point lies beyond the player, behind the wall; run two's on this side.
    m_wall->m_wallX = 0.5f;
    m_log.clear();
    charge.Update(c_step);
    ASSERT_EQ(charge.GetState(), Charge::State_BombRun);
    EXPECT_EQ(charge.GetStateAfterDrop(), Charge::State_Approach);
    EXPECT_EQ(charge.GetTarget().x, 1.0f);
    EXPECT_EQ(charge.GetTarget().z, 3.0f);
    EXPECT_EQ(m_log, EventLog({"StartMove"}));
    EXPECT_EQ(m_body->m_moveSpeedFactor, Charge::c_bombRunSpeedFactor);
    EXPECT_EQ(ovCreatureSystem::GetAttackTokenHolder(0), m_creature.get());
    EXPECT_EQ(OneShotsSince(mark), std::vector<int>({ovSoundList::Kelortian_Attack}));
}

TEST_F(ovAiModeKelortianChargeTest, RunOneFliesBeyondThePlayerAndBlockedOrRefusedRunsCircleAgain)
{
    Charge& charge = Begin();
    StartSounds("Kelortian_Attack");
    ASSERT_TRUE(RunTo(Charge::State_StartBombRun));
    charge.Update(c_step);
    ASSERT_EQ(charge.GetState(), Charge::State_BombRun);
    EXPECT_EQ(charge.GetStateAfterDrop(), Charge::State_FinishPass);
    // 12 beyond the player, 15 to 30 degrees off the line through it.
    const mlVector3D& t = charge.GetTarget();
    EXPECT_NEAR(std::hypot(t.x, t.y), 12.0f, 0.01f);
    const float off = std::fabs(std::atan2(t.y, -t.x)) * 180.0f / 3.14159265f;
    EXPECT_GE(off, 15.0f - 0.05f);
    EXPECT_LE(off, 30.0f + 0.05f);

    // A run that ends without a release: token back, normal speed, charge up again.
    m_body->m_move.m_active = false;
    charge.Update(c_step);
    EXPECT_EQ(charge.GetState(), Charge::State_ChargeUp);
    EXPECT_EQ(m_body->m_moveSpeedFactor, 1.0f);
    EXPECT_EQ(ovCreatureSystem::GetAttackTokenHolder(0), nullptr);

    // Both ways blocked, then a free way but no token: back to circling, no move, no token.
    const struct
    {
        float wallX;
        int32_t tokens;
    } cases[] = {{1.0e30f, 1}, {-1.0e30f, 0}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(RunTo(Charge::State_StartBombRun));
        charge.Reset();
        ASSERT_TRUE(RunTo(Charge::State_StartBombRun));
        m_wall->m_wallX = c.wallX;
        ovDifficultyData::s_simAttackingCreatures = c.tokens;
        m_log.clear();
        charge.Update(c_step);
        EXPECT_EQ(charge.GetState(), Charge::State_Circle);
        EXPECT_TRUE(m_log.empty());
        EXPECT_EQ(ovCreatureSystem::GetAttackTokenHolder(0), nullptr);
        m_wall->m_wallX = -1.0e30f;
        ovDifficultyData::s_simAttackingCreatures = 1;
    }
}

TEST_F(ovAiModeKelortianChargeTest, TheBombDropsOnlyWithThePlayerInTheWedgeAheadDuringTheRun)
{
    // A glow on a body without a "FIRE" node still counts its time in game steps.
    ovGame::SetStepTime(c_step);
    spSceneNode glowBody;
    ovKelortianPowerupSequence glow(glowBody);
    Charge& charge = Begin(true, &glow);
    StartSounds("Kelortian_Attack");
    const struct
    {
        float degrees;  // off the run's direction
        float distance; // flat, from the Kelortian
        bool ready;
        bool drops;
    } cases[] = {
        {0.0f, 5.0f, true, true},   {30.0f, 5.0f, true, true},   {-30.0f, 5.0f, true, true},
        {40.0f, 5.0f, true, false}, {-40.0f, 5.0f, true, false}, {180.0f, 5.0f, true, false},
        {0.0f, 8.5f, true, false},  {0.0f, 5.0f, false, false},
    };
    for (const auto& c : cases)
    {
        charge.Reset();
        m_body->m_position = mlVector3D(10.0f, 0.0f, 3.0f);
        PlacePlayer(mlVector3D(0.0f, 0.0f, 0.0f));
        // The glow peaks when it is asked about in the charge-up.
        for (int i = 0; i < 200 && charge.GetState() != Charge::State_BombRun; ++i)
        {
            m_body->m_move.m_active = false;
            glow.UpdateSimulation(c_step);
            charge.Update(c_step);
        }
        ASSERT_EQ(charge.GetState(), Charge::State_BombRun);
        // The Kelortian on its way; the player put at the case's place relative to the run's line.
        const mlVector3D run = charge.GetTarget() - m_body->m_position;
        const float heading = std::atan2(run.y, run.x) + c.degrees * 3.14159265f / 180.0f;
        PlacePlayer(m_body->m_position +
                    mlVector3D(c.distance * std::cos(heading), c.distance * std::sin(heading), -5.0f));
        m_body->m_attack.m_ready = c.ready;
        m_body->m_attacksStarted.clear();
        charge.Update(c_step);
        if (c.drops)
        {
            EXPECT_EQ(m_body->m_attacksStarted, std::vector<int>({0})) << c.degrees;
            EXPECT_EQ(charge.GetState(), Charge::State_FinishPass);
            EXPECT_EQ(m_body->m_moveSpeedFactor, 1.0f);
            EXPECT_EQ(ovCreatureSystem::GetAttackTokenHolder(0), nullptr);
            EXPECT_EQ(charge.GetAttempts(), 0);
            EXPECT_FALSE(glow.IsActive());
        }
        else
        {
            EXPECT_TRUE(m_body->m_attacksStarted.empty()) << c.degrees << " " << c.distance;
            EXPECT_EQ(charge.GetState(), Charge::State_BombRun);
            EXPECT_EQ(m_body->m_moveSpeedFactor, Charge::c_bombRunSpeedFactor);
            EXPECT_EQ(ovCreatureSystem::GetAttackTokenHolder(0), m_creature.get());
        }
        m_body->m_attack.m_ready = true;
        m_body->m_attack.m_active = false;
        m_body->m_move.m_active = false;
        ovCreatureSystem::ReleaseAttackToken(m_creature.get());
    }
}

TEST_F(ovAiModeKelortianChargeTest, AfterFourAttemptsWithoutReleaseARepositionAllowsTwoMore)
{
    Charge& charge = Begin();
    StartSounds("Kelortian_Attack");
    // Every run ends without a release; count the runs between repositions.
    std::vector<int> runsBetween{0};
    int32_t last = charge.GetState();
    for (int i = 0; i < 400 && runsBetween.size() < 4; ++i)
    {
        m_body->m_move.m_active = false;
        charge.Update(c_step);
        const int32_t now = charge.GetState();
        if (now != last && now == Charge::State_BombRun)
            ++runsBetween.back();
        if (now != last && now == Charge::State_Reposition)
            runsBetween.push_back(0);
        if (now == Charge::State_FinishPass && last == Charge::State_Reposition)
        {
            EXPECT_EQ(charge.GetAttempts(), Charge::c_attemptsAfterReposition);
        }
        last = now;
    }
    EXPECT_EQ(runsBetween, std::vector<int>({4, 2, 2, 0}));
}

TEST_F(ovAiModeKelortianChargeTest, ARepositionWaitsForAFreeWayAboveTheHoverHeight)
{
    Charge& charge = Begin();
    StartSounds("Kelortian_Attack");
    ASSERT_TRUE(RunTo(Charge::State_Reposition));
    m_wall->m_wallX = 1.0e30f;
    m_log.clear();
    for (int i = 0; i < 3; ++i)
        charge.Update(c_step);
    EXPECT_EQ(charge.GetState(), Charge::State_Reposition);
    EXPECT_TRUE(m_log.empty());
    m_wall->m_wallX = -1.0e30f;
    const mlVector3D from = m_body->m_position;
    charge.Update(c_step);
    ASSERT_EQ(m_log, EventLog({"StartMove"}));
    EXPECT_EQ(charge.GetState(), Charge::State_FinishPass);
    EXPECT_GE(m_body->m_moveTarget.z, 3.0f);
    EXPECT_LE(std::fabs(m_body->m_moveTarget.x - from.x), 10.0f);
    EXPECT_LE(std::fabs(m_body->m_moveTarget.y - from.y), 10.0f);
}

TEST_F(ovAiModeKelortianChargeTest, ABombRunWithoutTheOneShotPlayerStopsWithItsMessage)
{
    Charge& charge = Begin();
    ASSERT_TRUE(RunTo(Charge::State_StartBombRun));
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_body->m_move.m_active = false;
            charge.Update(c_step);
        },
        "ovOneShotSoundPlayer not instantiated!");
}

TEST_F(ovAiModeKelortianChargeTest, TheGlowMustPeakBeforeARun)
{
    ovGame::SetStepTime(c_step);
    spSceneNode glowBody;
    ovKelortianPowerupSequence glow(glowBody);
    Charge& charge = Begin(true, &glow);
    // The creature's start of play lit the glow briefly.
    EXPECT_TRUE(glow.IsActive());
    ASSERT_TRUE(RunTo(Charge::State_ChargeUp));
    glow.Stop();
    // Not peaked: back to circling with the glow building up over 1.5 s.
    while (charge.GetState() == Charge::State_ChargeUp)
        charge.Update(c_step);
    EXPECT_EQ(charge.GetState(), Charge::State_Circle);
    EXPECT_TRUE(glow.IsActive());
    EXPECT_FALSE(glow.IsPeak());
    for (int i = 0; i < 6; ++i)
        glow.UpdateSimulation(c_step);
    ASSERT_TRUE(RunTo(Charge::State_ChargeUp));
    while (charge.GetState() == Charge::State_ChargeUp)
        charge.Update(c_step);
    EXPECT_EQ(charge.GetState(), Charge::State_StartBombRun);
}

class ovCreatureKelortian2Test : public ovAiModeKelortianChargeTest
{
};

TEST_F(ovCreatureKelortian2Test, TheKindOffersItsModesAndItsBodysName)
{
    ovCreatureKelortian2 creature(&Placement(70));
    EXPECT_EQ(creature.GetActorName(), kswString("ovActorKelortian"));
    EXPECT_EQ(creature.GetModeCharge(), &creature.GetCharge());
    EXPECT_EQ(creature.GetModeActionOption(5), &creature.GetCharge());
    EXPECT_EQ(creature.GetModeCount(), 9);
    for (ovAiMode* mode :
         {static_cast<ovAiMode*>(creature.GetModeAlert()),
          static_cast<ovAiMode*>(creature.GetModeInitialAttack()),
          static_cast<ovAiMode*>(creature.GetModeCommandNodeFollow()),
          static_cast<ovAiMode*>(creature.GetModeGotoNextNode()),
          static_cast<ovAiMode*>(creature.GetModeInitialPatrol()),
          static_cast<ovAiMode*>(creature.GetModeTriggerCallback()),
          static_cast<ovAiMode*>(creature.GetModeDie()), static_cast<ovAiMode*>(creature.GetModeIdle()),
          static_cast<ovAiMode*>(creature.GetModeCharge())})
    {
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->GetOwner(), &creature);
    }
    // What the kind does not have stays the AI creature's answer.
    EXPECT_EQ(creature.GetModeShootAtPlayer(), nullptr);
    EXPECT_EQ(creature.GetModeSquatAttack(), nullptr);
    EXPECT_EQ(creature.GetModeReload(), nullptr);
    // The creature factory builds it under its script class name.
    const ovObjectFactory<ovCreatureBase>* factory = ovCreatureFactory::Find("ovCreatureKelortian");
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<ovCreatureBase> made(factory->MakeObject());
    EXPECT_EQ(*made->GetTypeInfo(), ovCreatureKelortian2::c_typeInfo);
}

TEST_F(ovCreatureKelortian2Test, ResetAllModesLeavesTheTriggerWhichTheStartOfPlayResets)
{
    Charge& charge = Begin();
    ASSERT_TRUE(RunTo(Charge::State_Circle));
    auto& trigger = static_cast<ovTriggerCallback&>(*m_creature->GetModeTriggerCallback());
    trigger.Call(nullptr);
    ASSERT_EQ(trigger.GetState(), 0);
    m_creature->ResetAllModes();
    EXPECT_EQ(charge.GetState(), Charge::State_Approach);
    EXPECT_EQ(trigger.GetState(), 0);
    m_creature->Uninitialise();
    m_creature->Initialise(m_body.get());
    EXPECT_EQ(trigger.GetState(), 5);
}

} // namespace kelortianTest
