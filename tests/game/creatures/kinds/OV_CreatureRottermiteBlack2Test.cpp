// The black Rottermite's charge and jump on a scripted body built over the real black Rottermite (its
// leap length is the real one), with the game's player, random sequence and level faces: the wedge
// ahead that starts a leap, the far flame, the quiet failures and the run-off line that widens while
// none is free.

#include "game/creatures/kinds/OV_CreatureRottermiteBlack2.h"

#include "tests/game/support/OV_BlackRottermiteModel.h"
#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/actors/kinds/OV_ActorRottermiteBlack.h"
#include "game/creatures/OV_CreatureFactory.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace blackRottermiteTest
{

using ovTest::EventLog;
using Charge = ovAiModeRottermiteBlackCharge;
using Jump = ovAiModeRottermiteBlackJump;

constexpr float c_step = 0.1f;

// A black Rottermite whose commands answer from the test's script; its leap length is the real one.
class ScriptedBlackRottermite : public ovTest::ScriptedBodyOn<ovActorRottermiteBlack>
{
public:
    explicit ScriptedBlackRottermite(EventLog* log) : ovTest::ScriptedBodyOn<ovActorRottermiteBlack>(log)
    {
        m_node = &m_frame;
        m_collision.Register("");
    }
    void StartJump() override
    {
        m_jump.m_active = true;
        m_log->push_back("StartJump");
    }
    bool IsJumpActive() override { return m_jump.m_active; }
    plxCollisionNode* GetCollisionNode() const override { return &m_collision; }
    // Stands at the point facing the yaw; the scene node follows.
    void Place(const mlVector3D& at, float yaw)
    {
        m_position = at;
        m_orientation = mlQuaternion(mlAxis_Z, yaw);
        m_frame.SetPosition(at);
        m_frame.SetOrientation(m_orientation);
    }

    Command m_jump;
    bkAnimationActor m_frame;
    // The body's box, in play.
    mutable plxCollisionNode m_collision{"AlienBackground", mlVector3D(-0.5f, -0.3f, 0.0f),
                                         mlVector3D(0.5f, 0.3f, 0.6f)};
};

// Level faces that block every line with an end east of m_eastX.
class EastWall : public plCollisionSceneDatabase
{
public:
    explicit EastWall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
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
    float m_eastX = 1.0e30f;

private:
    void Test(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) const
    {
        if (a.x > m_eastX || b.x > m_eastX)
            result.m_time = 0.5f;
    }
};

class ovCreatureRottermiteBlack2Test : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new EastWall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        m_model = std::make_unique<ovTest::BlackRottermiteModel>();
        m_body = std::make_unique<ScriptedBlackRottermite>(&m_log);
        m_creature = std::make_unique<ovCreatureRottermiteBlack2>(&Placement(50));
        m_creature->Initialise(m_body.get());
        m_body->Place(mlVector3D(0.0f, 0.0f, 0.0f), 0.0f);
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

    // The charge called with the player at the point.
    Charge& Hunting(const mlVector3D& player)
    {
        PlacePlayer(player);
        Charge& charge = m_creature->GetCharge();
        charge.Call(nullptr);
        m_log.clear();
        return charge;
    }
    // The next draw of the random sequence is the value.
    void NextDraw(uint32_t value) { m_random->Seed(shRandomGenerator::StateBefore(value)); }
    // The draw after the next is the value.
    void SecondDraw(uint32_t value)
    {
        m_random->Seed(shRandomGenerator::StateBefore(shRandomGenerator::StateBefore(value)));
    }
    // The jump called by the charge, with the player ahead in the wedge.
    Jump& Jumping()
    {
        Charge& charge = Hunting(mlVector3D(2.0f, 0.0f, 0.0f));
        NextDraw(65535); // no flame
        charge.Update(c_step);
        EXPECT_EQ(m_creature->GetCurrentMode(), &m_creature->GetJump());
        m_log.clear();
        return m_creature->GetJump();
    }
    bool CollisionOff() const { return m_body->GetCollisionNode()->IsDisabled(); }

    EventLog m_log;
    std::unique_ptr<ovTest::BlackRottermiteModel> m_model;
    std::unique_ptr<ScriptedBlackRottermite> m_body;
    std::unique_ptr<ovCreatureRottermiteBlack2> m_creature;
    EastWall* m_wall = nullptr;
};

TEST_F(ovCreatureRottermiteBlack2Test, TheLeapIsTakenOnlyWithThePlayerInTheWedgeAhead)
{
    const struct
    {
        float yaw;
        mlVector3D player;
        bool leaps;
    } cases[] = {
        {0.0f, mlVector3D(2.0f, 0.0f, 0.0f), true},
        {0.0f, mlVector3D(3.9f, 0.45f, 0.0f), true},
        {0.0f, mlVector3D(3.9f, -0.45f, 5.0f), true}, // height plays no part
        {0.0f, mlVector3D(2.0f, 0.3f, 0.0f), false},  // the wedge is 0.25 wide each side here
        {0.0f, mlVector3D(4.1f, 0.0f, 0.0f), false},
        {0.0f, mlVector3D(-1.0f, 0.0f, 0.0f), false},
        {c_mlPi * 0.5f, mlVector3D(0.0f, 2.0f, 0.0f), true},
        {c_mlPi * 0.5f, mlVector3D(2.0f, 0.0f, 0.0f), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.player.x * 100.0f + c.player.y);
        m_body->Place(mlVector3D(0.0f, 0.0f, 0.0f), c.yaw);
        Charge& charge = Hunting(c.player);
        charge.Update(c_step);
        if (c.leaps)
        {
            EXPECT_EQ(m_log, EventLog({"StopMove"}));
            EXPECT_EQ(m_creature->GetCurrentMode(), &m_creature->GetJump());
            EXPECT_EQ(charge.GetResumeState(), Charge::State_Pause);
        }
        else
        {
            EXPECT_EQ(m_log, EventLog({"StartMove"}));
            EXPECT_EQ(m_creature->GetCurrentMode(), &charge);
        }
    }
}

TEST_F(ovCreatureRottermiteBlack2Test, TheFlameIsUsedOnlyBeyondTwelveUnitsOnTheGroundWhenItsDrawComesUp)
{
    const struct
    {
        mlVector3D player;
        uint32_t draw;
        bool flames;
    } cases[] = {
        {mlVector3D(12.0f, 0.0f, 0.0f), 100, false}, // exactly 144
        {mlVector3D(12.01f, 0.0f, 0.0f), 100, true},
        {mlVector3D(0.0f, -12.01f, 0.0f), 6554, false},
        {mlVector3D(3.0f, 11.0f, 30.0f), 100, false},
        {mlVector3D(0.0f, -12.01f, 40.0f), 6553, true}, // the last value that is one in ten
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.player.x + c.player.y + c.player.z);
        Charge& charge = Hunting(c.player);
        NextDraw(c.draw);
        charge.Update(c_step);
        if (c.flames)
        {
            EXPECT_TRUE(m_log.empty());
            EXPECT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeActorAttack());
            EXPECT_EQ(charge.GetResumeState(), Charge::State_Pause);
        }
        else
        {
            EXPECT_EQ(m_log, EventLog({"StartMove"}));
        }
    }
    // After the last flame, a quarter-second pause, then the hunt again.
    m_creature->GetModeActorAttack()->ReturnToCaller(c_step);
    ovAiModeWait& wait = *m_creature->GetModeWait();
    ASSERT_EQ(m_creature->GetCurrentMode(), &wait);
    EXPECT_NEAR(wait.GetTimeLeft(), 0.25f, 1e-6f);
    EXPECT_EQ(m_creature->GetCharge().GetResumeState(), Charge::State_Hunt);
}

TEST_F(ovCreatureRottermiteBlack2Test, AFreeLandingLeapsWithCollisionOffAndLandsWithItBackOn)
{
    Jump& jump = Jumping();
    jump.Update(c_step);
    EXPECT_EQ(m_log, EventLog({"StartJump"}));
    EXPECT_EQ(jump.GetState(), Jump::State_InTheAir);
    EXPECT_TRUE(CollisionOff());
    jump.Update(c_step);
    EXPECT_EQ(jump.GetState(), Jump::State_InTheAir);
    m_body->m_jump.m_active = false;
    jump.Update(c_step);
    EXPECT_FALSE(CollisionOff());
    EXPECT_EQ(jump.GetState(), Jump::State_PickLine);
    EXPECT_NEAR(jump.GetTimer(), 1.5f - c_step, 1e-6f);
    // A free line: the run-off, for up to five seconds, then back to the charge's pause.
    m_log.clear();
    jump.Update(c_step);
    EXPECT_EQ(m_log, EventLog({"StartMove"}));
    EXPECT_EQ(jump.GetState(), Jump::State_RunOff);
    const float length = (m_body->m_moveTarget - mlVector3D(0.0f, 0.0f, 0.0f)).Magnitude();
    EXPECT_GE(length, 4.0f - 1e-4f);
    EXPECT_LE(length, 12.0f + 1e-4f);
    jump.SetTimer(-0.01f);
    jump.Update(c_step);
    EXPECT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeWait())
        << "the move still runs; the time is up";
}

TEST_F(ovCreatureRottermiteBlack2Test, TheLandingIsOneAndAHalfLeapsAhead)
{
    // The landing of a leap at normal speed, 1.5 times over: 7.78 ahead. A wall beyond it is no bar;
    // one before it is.
    const float landing = 1.5f * 5.1859f * ovTest::BlackRottermiteModel::c_leapLength;
    for (float wall : {landing + 0.01f, landing - 0.01f})
    {
        m_wall->m_eastX = wall;
        Jump& jump = Jumping();
        jump.Update(c_step);
        EXPECT_EQ(jump.GetState() == Jump::State_InTheAir, wall > landing) << wall;
        m_body->m_jump.m_active = false;
    }
}

TEST_F(ovCreatureRottermiteBlack2Test, ThreeQuietReturnsThenARunOffOrAFlameAndOnlyALeapClearsTheCount)
{
    m_wall->m_eastX = 5.0f;
    for (int failure = 1; failure <= 3; ++failure)
    {
        Jump& jump = Jumping();
        jump.Update(c_step);
        EXPECT_EQ(jump.GetFailedJumps(), failure) << "Call keeps the count";
        EXPECT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeWait()) << "back to the charge's pause";
        EXPECT_TRUE(m_log.empty());
    }
    // The fourth and later failures: one chance in five of a run-off, else the flame.
    const struct
    {
        uint32_t draw;
        bool runsOff;
    } cases[] = {{13107, true}, {13108, false}}; // the last value that is one in five, the first that is not
    for (const auto& c : cases)
    {
        Jump& jump = Jumping();
        NextDraw(c.draw);
        jump.Update(c_step);
        if (c.runsOff)
        {
            EXPECT_EQ(m_creature->GetCurrentMode(), &jump);
            EXPECT_EQ(jump.GetState(), Jump::State_PickLine);
            EXPECT_NEAR(jump.GetTimer(), 1.5f - c_step, 1e-6f);
        }
        else
        {
            EXPECT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeActorAttack());
            EXPECT_EQ(jump.GetResumeState(), Jump::State_RunOff);
            // The flame over, the jump returns at once: nothing runs.
            m_creature->GetModeActorAttack()->ReturnToCaller(c_step);
            EXPECT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeWait());
        }
    }
    EXPECT_EQ(m_creature->GetJump().GetFailedJumps(), 5);
    m_wall->m_eastX = 1.0e30f;
    Jump& jump = Jumping();
    jump.Update(c_step);
    EXPECT_EQ(m_log, EventLog({"StartJump"}));
    EXPECT_EQ(jump.GetFailedJumps(), 0);
}

TEST_F(ovCreatureRottermiteBlack2Test, TheRunOffSearchWidensAsTheTimerFallsWhileNoLineIsFree)
{
    // Drawn at the extreme, the line leaves the facing by the whole search angle: 30 degrees at 1.5 s
    // left, 180 at 0 and beyond 180 once the timer is negative.
    const struct
    {
        float timer;
        float degrees;
    } cases[] = {{1.5f, 30.0f}, {0.75f, 105.0f}, {0.0f, 180.0f}, {-0.3f, 210.0f}};
    Jump& jump = m_creature->GetJump();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.timer);
        jump.SetTimer(c.timer);
        SecondDraw(65535);
        m_log.clear();
        jump.Start_Retreat(c_step);
        ASSERT_EQ(m_log, EventLog({"StartMove"}));
        const float angle = std::atan2(m_body->m_moveTarget.y, m_body->m_moveTarget.x);
        const float expected = c.degrees * c_mlDegreesToRadians;
        EXPECT_NEAR(std::cos(angle - expected), 1.0f, 1e-5f) << angle;
    }
    // Blocked everywhere: the state stays and each update takes the timer further down.
    m_wall->m_eastX = -1.0e30f;
    Jump& running = Jumping();
    running.SetState(Jump::State_PickLine);
    running.SetTimer(1.5f);
    for (int i = 0; i < 5; ++i)
        running.Update(c_step);
    EXPECT_EQ(running.GetState(), Jump::State_PickLine);
    EXPECT_NEAR(running.GetTimer(), 1.0f, 1e-5f);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ovCreatureRottermiteBlack2Test, BothModesStopWithTheirMessagesInTheirUnhandledStates)
{
    Charge& charge = m_creature->GetCharge();
    PlacePlayer(mlVector3D(2.0f, 0.0f, 0.0f));
    charge.Reset();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            charge.Update(c_step);
        },
        "\\[ovAiModeRottermiteBlackCharge::Update\\] - Entered an unknown state.");
    Jump& jump = m_creature->GetJump();
    jump.SetState(4);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            jump.Update(c_step);
        },
        "\\[ovAiModeRottermiteBlackJump::Update\\] - Entered an unknown state.");
}

TEST_F(ovCreatureRottermiteBlack2Test, WithoutAPlayerTheChargeWaitsInItsState)
{
    Charge& charge = m_creature->GetCharge();
    charge.Call(nullptr);
    m_log.clear();
    charge.Update(c_step);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(charge.GetState(), Charge::State_Hunt);
    EXPECT_EQ(m_creature->GetCurrentMode(), &charge);
}

TEST_F(ovCreatureRottermiteBlack2Test, TheKindLinksItsModesToItsBodyAndIsBuiltUnderItsScriptName)
{
    EXPECT_EQ(m_creature->GetJump().GetActor(), m_body.get());
    EXPECT_EQ(m_creature->GetCharge().GetJumpMode(), &m_creature->GetJump());
    EXPECT_EQ(m_creature->GetModeActionOption(5), &m_creature->GetCharge());
    EXPECT_EQ(m_creature->GetModeActionOption(17), m_creature->GetModeShootGridWise());
    EXPECT_NE(m_creature->GetModeShootGridWise(), nullptr);
    EXPECT_EQ(m_creature->GetActorName(), kswString("ovActorRottermiteBlack"));
    EXPECT_EQ(m_creature->GetModeCount(), 13);
    EXPECT_EQ(m_creature->GetJump().GetOwner(), m_creature.get());
    const ovObjectFactory<ovCreatureBase>* factory = ovCreatureFactory::Find("ovCreatureRottermiteBlack");
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<ovCreatureBase> made(factory->MakeObject());
    EXPECT_EQ(*made->GetTypeInfo(), ovCreatureRottermiteBlack2::c_typeInfo);
}

} // namespace blackRottermiteTest
