// The Ruvazuva on a scripted body in a sub-level whose attack tokens, player and line-of-sight walls
// are the game's own: the look-out that starts the shooting routine (hurt from anywhere in sight, or
// ahead in its cone with a token), the routine's shield, turn, aim and fire, and its two ends.

#include "game/creatures/kinds/OV_CreatureRuvazuva2.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/player/OV_PlayerCreature.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"

#include "support/ML_Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace ruvazuvaTest
{

using ovTest::EventLog;
using Shoot = ovAiModeRuvazuvaShootAtPlayer;

constexpr float c_step = 0.125f;

// Level faces that block every line while m_blocked is set.
class SightWall : public plCollisionSceneDatabase
{
public:
    explicit SightWall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    bool HasRayTest() const override { return true; }
    bool HasCylinderTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D&, const mlVector3D&) override
    {
        Test(result);
    }
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D&, const mlVector3D&, float) override
    {
        Test(result);
    }
    bool m_blocked = false;

private:
    void Test(plSceneIntersectionResult& result) const
    {
        if (m_blocked)
            result.m_time = 0.5f;
    }
};

// The player, a player creature (the sight searches answer player creatures) standing where the test
// puts it.
class StandingPlayer : public ovPlayerCreature
{
public:
    StandingPlayer() : ovPlayerCreature(nullptr) {}
    mlVector3D GetPosition() const override { return m_at; }
    bool GetTargetPosition(int, mlVector3D& out) const override
    {
        out = m_at;
        return true;
    }
    mlVector3D m_at{0.0f, 0.0f, 0.0f};
};

class ovCreatureRuvazuva2Test : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        ovDifficultyData::s_simAttackingCreatures = 1;
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new SightWall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        m_creature = std::make_unique<ovCreatureRuvazuva2>(&Placement(70));
        m_creature->Initialise(&m_body);
        m_body.m_position = mlVector3D(0.0f, 0.0f, 0.0f);
        m_body.m_attackNumber = 3;
        m_log.clear();
    }
    void TearDown() override
    {
        m_creature.reset();
        m_standing.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovTest::CommandNodeLevel::TearDown();
    }

    void Place(const mlVector3D& at)
    {
        if (!m_standing)
            m_standing = std::make_unique<StandingPlayer>();
        m_standing->m_at = at;
    }
    ovAiModeRuvazuvaGotoNextNode& LookOut() { return m_creature->GetLookOut(); }
    Shoot& Shooting() { return m_creature->GetShooting(); }
    void Step() { m_creature->GetCurrentMode()->Update(c_step); }
    void EndWait()
    {
        ASSERT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeWait());
        m_creature->GetCurrentMode()->ReturnToCaller(c_step);
    }
    // The look-out's turn with the player at the point; whether the routine started.
    bool LooksOut(const mlVector3D& player, bool hurt)
    {
        Place(player);
        m_body.m_hurt = hurt;
        m_creature->SetCurrentMode(&LookOut());
        m_log.clear();
        LookOut().DoUpdateBehaviour(c_step);
        return m_creature->GetCurrentMode() == &Shooting();
    }
    // The routine started from behind and run to the wait of its turn.
    void StartAndTurn()
    {
        ASSERT_TRUE(LooksOut(mlVector3D(-10.0f, 0.0f, 0.0f), true));
        Step();
        ASSERT_EQ(Shooting().GetResumeState(), Shoot::State_OpenFire);
    }

    EventLog m_log;
    ovTest::ScriptedBody m_body{&m_log};
    std::unique_ptr<ovCreatureRuvazuva2> m_creature;
    std::unique_ptr<StandingPlayer> m_standing;
    SightWall* m_wall = nullptr;
};

TEST_F(ovCreatureRuvazuva2Test, TheShieldIsOffWhenItEntersPlay)
{
    EventLog log;
    ovTest::ScriptedBody body(&log);
    body.m_specific.m_active = true;
    ovCreatureRuvazuva2 creature(&Placement(71));
    creature.Initialise(&body);
    EXPECT_FALSE(body.m_specific.m_active);
    EXPECT_EQ(log.back(), "StopSpecific");
    EXPECT_STREQ(creature.GetActorName().c_str(), "ovActorRuvazuva");
    EXPECT_EQ(creature.GetModeShootAtPlayer(), &creature.GetShooting());
    EXPECT_EQ(creature.GetModeGotoNextNode(), &creature.GetLookOut());
}

TEST_F(ovCreatureRuvazuva2Test, HurtItShootsAtAPlayerInSightWithinFiftyAheadOnlyInItsConeWithAToken)
{
    constexpr float c_deg = 0.017453292f;
    const struct
    {
        mlVector3D player;
        bool hurt;
        int tokens;
        bool blocked;
        bool shoots;
    } cases[] = {
        // Hurt: anywhere in sight within 50, no token needed.
        {{-10.0f, 0.0f, 0.0f}, true, 0, false, true},
        {{0.0f, -49.0f, 0.0f}, true, 0, false, true},
        {{-51.0f, 0.0f, 0.0f}, true, 0, false, false},
        {{-10.0f, 0.0f, 0.0f}, true, 0, true, false},
        {{10.0f, 0.0f, 0.0f}, true, 0, false, true},
        // Not hurt: ahead within 60 degrees and 50, with a token.
        {{-10.0f, 0.0f, 0.0f}, false, 1, false, false},
        {{10.0f, 0.0f, 0.0f}, false, 1, false, true},
        {{10.0f, 0.0f, 0.0f}, false, 0, false, false},
        {{10.0f, 0.0f, 0.0f}, false, 1, true, false},
        {{49.0f, 0.0f, 0.0f}, false, 1, false, true},
        {{51.0f, 0.0f, 0.0f}, false, 1, false, false},
        {{20.0f * std::cos(58.0f * c_deg), 20.0f * std::sin(58.0f * c_deg), 0.0f}, false, 1, false, true},
        {{20.0f * std::cos(62.0f * c_deg), -20.0f * std::sin(62.0f * c_deg), 0.0f}, false, 1, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.player.x << ", " << c.player.y << (c.hurt ? " hurt" : "")
                                        << " tokens " << c.tokens << (c.blocked ? " blocked" : ""));
        ovCreatureSystem::ReleaseAttackToken(m_creature.get());
        ovDifficultyData::s_simAttackingCreatures = c.tokens;
        m_wall->m_blocked = c.blocked;
        EXPECT_EQ(LooksOut(c.player, c.hurt), c.shoots);
        if (c.shoots)
        {
            EXPECT_EQ(m_log, EventLog({"StopAllCommands"}));
            EXPECT_EQ(Shooting().GetCaller(), &LookOut());
            EXPECT_EQ(Shooting().GetState(), Shoot::State_RaiseShield);
        }
        else
        {
            EXPECT_TRUE(m_log.empty());
        }
    }
}

TEST_F(ovCreatureRuvazuva2Test, HurtFromBehindItRaisesItsShieldTurnsLowersItAimsFiresAndTakesCover)
{
    ASSERT_TRUE(LooksOut(mlVector3D(-10.0f, 0.0f, 0.0f), true));
    m_log.clear();
    Step();
    EXPECT_EQ(m_log, EventLog({"StartSpecific", "StartTurnOnSpot true"}));
    EXPECT_FLOAT_EQ(m_creature->GetModeWait()->GetTimeLeft(), 1.5f);
    EndWait();
    // Open fire: the shield down, the attack for option 0, half a second to aim.
    EXPECT_EQ(m_log.back(), "StopSpecific");
    EXPECT_EQ(Shooting().GetAttackNumber(), 3);
    EXPECT_FLOAT_EQ(m_creature->GetModeWait()->GetTimeLeft(), 0.5f);
    EndWait();
    // The body has not turned yet: the player lies 180 degrees off its facing.
    EXPECT_EQ(Shooting().GetState(), Shoot::State_AimAndFire);
    m_log.clear();
    Step();
    EXPECT_TRUE(m_log.empty());
    m_body.m_orientation = mlQuaternion(mlAxis_Z, 3.1415927f - 0.15f);
    Step();
    EXPECT_EQ(m_log, EventLog({"StartAttack"}));
    EXPECT_EQ(m_body.m_attacksStarted, std::vector<int>({3}));
    EXPECT_EQ(Shooting().GetState(), Shoot::State_Firing);
    Step();
    EXPECT_EQ(Shooting().GetState(), Shoot::State_Firing);
    // The shot over: the token back, then cover behind the shield for 2 s, then open fire again.
    m_body.m_attack.m_active = false;
    Step();
    EXPECT_NE(ovCreatureSystem::GetAttackTokenHolder(0), m_creature.get());
    EndWait();
    EXPECT_EQ(m_log.back(), "StartSpecific");
    EXPECT_FLOAT_EQ(m_creature->GetModeWait()->GetTimeLeft(), 2.0f);
    EndWait();
    EXPECT_EQ(m_log.back(), "StopSpecific");
    EXPECT_EQ(Shooting().GetResumeState(), Shoot::State_AimAndFire);
}

TEST_F(ovCreatureRuvazuva2Test, ThreeSecondsOutOfSightOrALostTokenEndTheRoutineAtTheOpenFireDecision)
{
    // Out of sight from the first open-fire decision on: the 24th decision of 0.125 s gives up.
    StartAndTurn();
    m_wall->m_blocked = true;
    m_log.clear();
    EndWait();
    for (int i = 2; i < 24; ++i)
        Step();
    EXPECT_EQ(Shooting().GetState(), Shoot::State_OpenFire);
    EXPECT_NEAR(Shooting().GetGiveUpTimer(), 3.0f - 23.0f * c_step, 1e-5f);
    EXPECT_TRUE(m_log.empty());
    Step();
    EXPECT_EQ(Shooting().GetState(), Shoot::State_GiveUp);
    EXPECT_EQ(m_log, EventLog({"StopAllCommands"}));
    // Give up: the shield down, and back to the walk once no command runs.
    m_body.m_anyActive = true;
    Step();
    EXPECT_EQ(m_creature->GetCurrentMode(), &Shooting());
    m_body.m_anyActive = false;
    Step();
    EXPECT_EQ(m_creature->GetCurrentMode(), &LookOut());
    EXPECT_EQ(Shooting().GetState(), Shoot::State_None);
    EXPECT_FALSE(m_body.m_specific.m_active);

    // Sight back before then refills the timer and the routine goes on.
    m_wall->m_blocked = false;
    StartAndTurn();
    m_wall->m_blocked = true;
    EndWait();
    for (int i = 2; i <= 10; ++i)
        Step();
    EXPECT_NEAR(Shooting().GetGiveUpTimer(), 3.0f - 10.0f * c_step, 1e-5f);
    m_wall->m_blocked = false;
    Step();
    EXPECT_FLOAT_EQ(Shooting().GetGiveUpTimer(), 3.0f);
    EXPECT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeWait());
    EXPECT_EQ(Shooting().GetResumeState(), Shoot::State_AimAndFire);

    // A lost token ends it at once.
    StartAndTurn();
    ovCreatureSystem::ReleaseAttackToken(m_creature.get());
    ovDifficultyData::s_simAttackingCreatures = 0;
    m_log.clear();
    EndWait();
    EXPECT_EQ(Shooting().GetState(), Shoot::State_GiveUp);
    EXPECT_EQ(m_log, EventLog({"StopAllCommands"}));
}

TEST_F(ovCreatureRuvazuva2Test, WithoutAPlayerTheRoutineWaitsAndAfterResetItIsFatal)
{
    Shooting().Call(&LookOut());
    Step();
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(Shooting().GetState(), Shoot::State_RaiseShield);
    Shooting().Reset();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Shooting().Update(c_step);
        },
        "\\[ovAiModeRuvazuvaShootAtPlayer::Update\\] - Entered an unknown state\\.");
}

} // namespace ruvazuvaTest
