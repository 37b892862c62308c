/*
 * Checks what an actor body does when a derived class overrides little or nothing, and how the
 * base class builds its commands from the parts a derived class does supply. The bodies and the
 * creature append to one shared EventLog, so a test can compare both which calls were made and
 * their order. Operations with no default end the process and are run as death tests. The contact
 * tests call the body's collision handler directly, as the collision node would, and set the
 * creature pointer by hand to cover a body with and without one. The creature pointer is cleared
 * before the locals go out of scope.
 */
#include "game/actors/OV_ActorBase.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingBody.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_Game.h"
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"

#include "physics/PL_CollisionMaterial.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using ovTest::EventLog;
using ovTest::RecordingBody;
using ovTest::RecordingCreature;

// A body that implements the move and attack groups and records what it was asked.
class ActorWithCommands : public RecordingBody
{
public:
    // m_control is given the address of m_interest, so an aim set through the control can be read
    // back from m_interest. The interest is declared first and is therefore constructed before the
    // control that points at it.
    explicit ActorWithCommands(EventLog* log) : RecordingBody(log), m_control(&m_interest) {}

    void StartMove(const mlVector3D& target) override
    {
        // Nothing moves here and nothing clears m_moving again, so after one call the body stays
        // active and not ready until the test ends.
        m_log->push_back("StartMove");
        m_moveTarget = target;
        m_moving = true;
    }
    bool IsMoveActive() override { return m_moving; }
    bool IsMoveReady() override { return !m_moving; }
    // A negative attack number yields no control, which lets a test reach the branch of
    // AttackCommand that has nothing to aim.
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int attack) override
    {
        m_log->push_back("GetTargetControl");
        m_controlAsked = attack;
        return attack >= 0 ? &m_control : nullptr;
    }
    void StartAttack(int attack) override
    {
        // What the attack sees when it starts.
        m_log->push_back("StartAttack");
        // The aim is copied at this moment and not read after the command returns. If the base
        // started the attack before aiming it, m_aimedAtStart would hold the old point and the
        // test would fail.
        m_started = attack;
        m_aimedAtStart = *m_interest.GetInterestPositionAbsolute();
    }

    ovActorInterestPointInfo2 m_interest;
    ovActorInterestPointInfo2Wrapper m_control;
    mlVector3D m_moveTarget{0.0f, 0.0f, 0.0f};
    mlVector3D m_aimedAtStart{0.0f, 0.0f, 0.0f};
    bool m_moving = false;
    int m_controlAsked = 0;
    int m_started = 0;
};

class ovActorBaseTest : public ::testing::Test
{
protected:
    // The frame counter is global to the game, so the values 17 and 18 set by the background
    // object test would otherwise carry over into later tests.
    void TearDown() override { ovGame::SetSimulationFrameCounter(0); }

    EventLog m_log;
};

struct ActorFatalCase
{
    // A regular expression and not plain text: the full stop after the name is escaped so that it
    // matches only itself.
    const char* message;
    std::function<void(ovActorBase&)> call;
};

// Every fatal default names the operation or the command type and the creature's actor name.
TEST_F(ovActorBaseTest, UnimplementedOperationsStopNamingThemAndTheCreature)
{
    // Several operations share one command type, so the three idle calls expect the same text.
    // MoveCommand is reported as the type Move, because it goes through StartMove, which this body
    // leaves unimplemented. X is the name the recording creature answers when it is built from a
    // log alone.
    const ActorFatalCase cases[] = {
        {"Command Type Jump is not implemented by X\\.", [](ovActorBase& a) { a.StartJump(); }},
        {"Command Type Idle is not implemented by X\\.", [](ovActorBase& a) { a.StartWaitingIdle(); }},
        {"Command Type Idle is not implemented by X\\.", [](ovActorBase& a) { a.IsWaitingIdleReady(); }},
        {"Command Type Idle is not implemented by X\\.", [](ovActorBase& a) { a.StartIdle(ActorIdle_Both); }},
        {"Command Type Alert is not implemented by X\\.", [](ovActorBase& a) { a.IsAlertReady(); }},
        {"Command Type Specific is not implemented by X\\.", [](ovActorBase& a) { a.StartSpecific(1); }},
        {"Command Type Move is not implemented by X\\.", [](ovActorBase& a) { a.MoveCommand({}, 0, 0); }},
        {"Command Type Attack is not implemented by X\\.", [](ovActorBase& a) { a.StopAttack(0); }},
        {"Command Type Evade is not implemented by X\\.", [](ovActorBase& a) { a.StartEvade(true); }},
        {"Command Type Squat is not implemented by X\\.", [](ovActorBase& a) { a.IsSquatActive(); }},
        {"Command Type Standup is not implemented by X\\.", [](ovActorBase& a) { a.StopStandup(); }},
        {"Command Type Ambush is not implemented by X\\.", [](ovActorBase& a) { a.IsAmbushReady(false); }},
        {"Command Type TurnOnSpot is not implemented by X\\.",
         [](ovActorBase& a) { a.GetTurnOnSpotControl(); }},
        {"Command Type Reload is not implemented by X\\.", [](ovActorBase& a) { a.StartReload(); }},
        {"Function WasHurtLastFrame is not implemented by X\\.",
         [](ovActorBase& a) { a.WasHurtLastFrame(); }},
        {"Function GetGlobalSpeedScale is not implemented by X\\.",
         [](ovActorBase& a) { a.GetGlobalSpeedScale(); }},
        {"Function GetDefaultSpeed is not implemented by X\\.", [](ovActorBase& a) { a.GetDefaultSpeed(); }},
        {"Function IdleCommand is not implemented by X\\.", [](ovActorBase& a) { a.IdleCommand(); }},
        {"Function StopAllCommands is not implemented by X\\.", [](ovActorBase& a) { a.StopAllCommands(); }},
        {"Function GetHeadInterestControl is not implemented by X\\.",
         [](ovActorBase& a) { a.GetHeadInterestControl(); }},
        {"Function GetNextTargetPosition is not implemented by X\\.",
         [](ovActorBase& a)
         {
             // Needs no value, since the call ends the process before the position could be used.
             mlVector3D out;
             a.GetNextTargetPosition(out);
         }},
    };
    RecordingBody actor(&m_log);
    RecordingCreature creature(&m_log);
    actor.m_creature = &creature;
    for (const ActorFatalCase& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The statement runs in a child process, so the loop goes on with the next case in the
        // parent and actor is unchanged there. The redirection to stderr has to be inside the
        // statement, because a death test matches its pattern against what the child writes to
        // stderr.
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                c.call(actor);
            },
            std::string("\\[ovActorBase\\] ") + c.message);
    }
    // creature is declared after actor and so is destroyed first. Clearing the pointer keeps the
    // actor's destructor from seeing a creature that is already gone.
    actor.m_creature = nullptr;
}

// The name is asked of the creature; without one it is empty.
TEST_F(ovActorBaseTest, WithoutCreatureTheNameIsEmpty)
{
    RecordingBody actor(&m_log);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            actor.StartJump();
        },
        "\\[ovActorBase\\] Command Type Jump is not implemented by \\.");
}

// No creature is attached, so these defaults must also manage without one. The empty log at the
// end shows that none of them fell through to a recorded call.
TEST_F(ovActorBaseTest, HarmlessDefaultsAnswerWithoutError)
{
    RecordingBody actor(&m_log);
    EXPECT_FALSE(actor.IsAlert());
    EXPECT_FALSE(actor.IsAlertActive());
    EXPECT_FALSE(actor.IsTeleporting());
    EXPECT_FALSE(actor.IsTrackingAttack(2));
    EXPECT_EQ(actor.GetAttackNumber(14), 0);
    EXPECT_EQ(actor.GetMaxVelocity(), 0.0f);
    actor.SetActorInterest(mlVector3D(1.0f, 2.0f, 3.0f));
    actor.SetActorInterest(mlQuaternionIdentity);
    // The cast picks the scene node overload; the two calls above take the position and the
    // rotation overloads.
    actor.SetActorInterest(static_cast<const spSceneNode*>(nullptr));
    actor.PrepareInterface(nullptr);
    EXPECT_TRUE(m_log.empty());
}

// The second and third arguments have no counterpart in StartMove, so the odd values 123 and -7
// must leave no trace. IsMoving and IsMoveCommandReady are checked before and after, as each has
// to follow the state the derived class keeps.
TEST_F(ovActorBaseTest, MoveCommandIsStartMoveAndTheMoveQueriesForward)
{
    ActorWithCommands actor(&m_log);
    EXPECT_TRUE(actor.IsMoveCommandReady());
    EXPECT_FALSE(actor.IsMoving());
    actor.MoveCommand(mlVector3D(4.0f, 5.0f, 6.0f), 123.0f, -7.0f);
    EXPECT_EQ(m_log, EventLog({"StartMove"}));
    EXPECT_EQ(actor.m_moveTarget.x, 4.0f);
    EXPECT_EQ(actor.m_moveTarget.y, 5.0f);
    EXPECT_EQ(actor.m_moveTarget.z, 6.0f);
    EXPECT_TRUE(actor.IsMoving());
    EXPECT_FALSE(actor.IsMoveCommandReady());
}

TEST_F(ovActorBaseTest, AttackCommandAimsTheAttacksControlThenStartsIt)
{
    ActorWithCommands actor(&m_log);
    actor.AttackCommand(3, mlVector3D(1.0f, -2.0f, 8.0f));
    EXPECT_EQ(m_log, EventLog({"GetTargetControl", "StartAttack"}));
    EXPECT_EQ(actor.m_controlAsked, 3);
    EXPECT_EQ(actor.m_started, 3);
    // The control must be aimed at a fixed point in the world, not at a node or a direction.
    EXPECT_EQ(actor.m_interest.GetInterestType(), ovActorInterestPointInfo2::InterestType_WorldPosition);
    EXPECT_EQ(actor.m_aimedAtStart.x, 1.0f);
    EXPECT_EQ(actor.m_aimedAtStart.y, -2.0f);
    EXPECT_EQ(actor.m_aimedAtStart.z, 8.0f);

    // Without a control the attack still starts.
    m_log.clear();
    // Attack -1 gets a null control. The target of zero is then dropped, and the aim seen at the
    // start is still the 8 left by the first command.
    actor.AttackCommand(-1, mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_log, EventLog({"GetTargetControl", "StartAttack"}));
    EXPECT_EQ(actor.m_started, -1);
    EXPECT_EQ(actor.m_aimedAtStart.z, 8.0f);
}

// The three routes, as the collision node calls the handler.
struct ContactRoute
{
    const char* name;
    std::function<void(ovCollisionNodeHandler&)> call;
    // The body's event comes first and the creature's second; the test reuses entry 0 as the whole
    // expectation for a body without a creature.
    EventLog withCreature;
};

TEST_F(ovActorBaseTest, ContactsReachTheBodyBeforeTheCreatureAndTheBodyAlone)
{
    plxCollisionNode::ObjectCollisionData object{};
    // A type that takes the object route. The type has to be chosen with care, because 0x800 would
    // send the same call down the world route.
    object.m_otherType = 0x8;
    plxCollisionNode::WorldCollisionData world{};
    const ContactRoute routes[] = {
        {"world",
         [&](ovCollisionNodeHandler& h) { h.HandleWorldCollision(&world); },
         {"body world", "creature world"}},
        {"object",
         [&](ovCollisionNodeHandler& h) { h.HandleObjectCollision(&object); },
         {"body object", "creature object"}},
        {"normalisation",
         [&](ovCollisionNodeHandler& h) { h.HandleCollisionNormalisation(nullptr, {}); },
         {"body normalisation", "creature normalisation"}},
    };
    RecordingBody actor(&m_log);
    ASSERT_NE(actor.GetCollisionHandler(), nullptr);
    EXPECT_EQ(actor.GetCollisionHandler()->GetOwner(), &actor);
    RecordingCreature creature(&m_log);
    for (const ContactRoute& route : routes)
    {
        SCOPED_TRACE(route.name);
        actor.m_creature = &creature;
        m_log.clear();
        route.call(*actor.GetCollisionHandler());
        EXPECT_EQ(m_log, route.withCreature);
        actor.m_creature = nullptr;
        m_log.clear();
        route.call(*actor.GetCollisionHandler());
        EXPECT_EQ(m_log, EventLog({route.withCreature[0]}));
    }
}

// A background object meets the body as the world does, and still counts as an object contact.
TEST_F(ovActorBaseTest, BackgroundObjectContactTakesTheWorldRouteAndStampsTheStep)
{
    RecordingBody actor(&m_log);
    RecordingCreature creature(&m_log);
    actor.m_creature = &creature;
    ovActorBaseCollisionHandler* handler = actor.GetCollisionHandler();
    // Step numbers start at 0, so -1 cannot be mistaken for a contact in the first step.
    EXPECT_EQ(handler->GetLastObjectCollisionStep(), -1.0f);

    ovGame::SetSimulationFrameCounter(17);
    plxCollisionNode::ObjectCollisionData object{};
    object.m_otherType = 0x800; // "DynamicBackgroundEntity"
    handler->HandleObjectCollision(&object);
    EXPECT_EQ(m_log, EventLog({"body world", "creature world"}));
    // The stamp is written although the contact was passed on as a world contact, so code asking
    // for the last object contact still sees it.
    EXPECT_EQ(handler->GetLastObjectCollisionStep(), 17.0f);

    ovGame::SetSimulationFrameCounter(18);
    m_log.clear();
    // An ordinary type in the next step shows that the choice of route is made per contact and
    // that the stamp moves on from 17 to 18.
    object.m_otherType = 0x2;
    handler->HandleObjectCollision(&object);
    EXPECT_EQ(m_log, EventLog({"body object", "creature object"}));
    EXPECT_EQ(handler->GetLastObjectCollisionStep(), 18.0f);
    actor.m_creature = nullptr;
}

// The body has neither a collision node nor a height map helper, so both have to be tested for
// null before use.
TEST_F(ovActorBaseTest, TeleportCollisionNodeWithNeitherPartDoesNothing)
{
    RecordingBody actor(&m_log);
    actor.TeleportCollisionNode();
    EXPECT_TRUE(m_log.empty());
}

// The helper is calibrated first: without ground below, the body stays at its own height.
TEST_F(ovActorBaseTest, TeleportCollisionNodeKeepsTheBodyOnItsCalibratedGround)
{
    // Node, helper and actor are declared in this order so that they are destroyed in reverse,
    // each before the one it points to.
    spSceneNode node;
    node.SetPosition(mlVector3D(1.0f, 2.0f, 5.0f));
    ovSceneNodeHeightMapHelper helper(&node);
    RecordingBody actor(&m_log);
    actor.m_helper = &helper;
    actor.TeleportCollisionNode();
    EXPECT_EQ(node.GetPosition().z, 5.0f);
    EXPECT_EQ(helper.GetHeightAboveGround(), 0.0f);
}

} // namespace
