// The Dezev's fight on a scripted body with a player creature: the rotation of its three attacks
// across creatures, the orbit's arrival window and bearing steps, the attack modes' steps to their
// special command, the spoke attack's mirrored shots, the decloak wait, the placement's health and
// the fatal reports of unknown states.

#include "game/bosses/dezev/OV_CreatureDezev.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"

#include "files/DK_DataTypes.h"
#include "platform/host/HOST_Debug.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace dezevCreatureTest
{

using ovTest::EventLog;

// The tests count time in these steps: five seconds are 150 of them. A change here moves the step
// counts used for the opening.
constexpr float c_step = 1.0f / 30.0f;
// Pi over 180, from degrees to radians.
constexpr float c_degrees = 0.017453292f;

// Keeps the aim of each attack it starts.
class SpokeBody : public ovTest::ScriptedBody
{
public:
    explicit SpokeBody(EventLog* log) : ovTest::ScriptedBody(log) {}
    void StartAttack(int attack) override
    {
        // Copied before the base class starts the attack, because the creature moves this one aim
        // point between the two shots of a pair. The list therefore grows in step with the attacks
        // started.
        m_aims.push_back(*m_targetInterest.GetInterestPositionAbsolute());
        ovTest::ScriptedBody::StartAttack(attack);
    }
    // One switch answers for every special number, so a test can hold back an attack without
    // knowing which number it uses.
    bool IsSpecificReady(int) override { return m_specific.m_ready; }
    std::vector<mlVector3D> m_aims;
};

// The attack the rotation counter stands for.
ovAiMode* RotationMode(ovCreatureDezev& c, int32_t rotation)
{
    if (rotation == 0)
        return &c.GetAttackOne();
    // The cast gives both branches a common type, which two unrelated pointers to derived modes
    // would not have. A value other than 0 or 1 ends up as the sideways pattern.
    return rotation == 1 ? static_cast<ovAiMode*>(&c.GetLaserParallel()) : &c.GetSidewaysPattern();
}

// Each test gets a level, a registered player and a creature on a scripted body. The tests set the
// body's ready and active switches by hand, update a mode and read the log, so the modes'
// decisions are seen without real movement or weapons.
class ovCreatureDezevTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        // The player creature registers itself.
        m_player = std::make_unique<ovPlayerCreature>(nullptr);
        m_creature = MakeCreature();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so that neither the creature nor the player
        // outlives the level it was made in.
        m_creature.reset();
        m_player.reset();
        ovTest::CommandNodeLevel::TearDown();
    }
    // A negative health leaves the field out, and the creature then uses its own default; 0 would
    // still be written. Creatures made here share the one scripted body.
    std::unique_ptr<ovCreatureDezev> MakeCreature(float health = -1.0f)
    {
        // The number grows with the objects already placed, so two creatures in one test get
        // different placements.
        dkObject& placement = Placement(50 + static_cast<int>(m_objects.size()));
        if (health >= 0.0f)
        {
            auto* field = new dkFloatData;
            field->SetLabel("Health");
            field->SetDataFloat(health);
            placement.AddField(field);
        }
        auto creature = std::make_unique<ovCreatureDezev>(&placement);
        creature->Initialise(&m_body);
        // Whatever initialising sent to the body is dropped, so a test's log begins with its own
        // commands.
        m_log.clear();
        return creature;
    }
    // The boss at the point, the player at the origin facing along x.
    void Place(const mlVector3D& boss)
    {
        m_body.m_position = boss;
        m_player->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        m_player->SetFacingAngle(0.0f);
    }
    // In radians from -pi to pi, measured about the world's origin, where Place puts the player.
    static float Bearing(const mlVector3D& v) { return std::atan2(v.y, v.x); }

    // Declared before the body that writes to it, so it is built earlier and destroyed later.
    EventLog m_log;
    SpokeBody m_body{&m_log};
    std::unique_ptr<ovPlayerCreature> m_player;
    std::unique_ptr<ovCreatureDezev> m_creature;
};

TEST_F(ovCreatureDezevTest, TheRotationRunsLaserParallelSidewaysPatternAttackOneAcrossCreatures)
{
    // Counter 0 attack one, 1 laser parallel, 2 sideways pattern: from a fresh counter the order is
    // laser parallel, sideways pattern, attack one.
    auto second = MakeCreature();
    // Each attack's return chooses the next; the counter carries on into the second creature.
    for (ovCreatureDezev* creature : {m_creature.get(), second.get()})
    {
        ovAiModeDezevInitialAttack& initial = creature->GetInitialAttack();
        initial.Call(nullptr);
        // Worked out from the counter as it stands, since creatures and tests share it: from 2 the
        // next is 0, attack one. It is read before the update that moves the counter on.
        int32_t next = (ovAiModeDezevInitialAttack::GetRotation() + 1) % 3;
        initial.Update(c_step);
        // Four rounds over three attacks, so the last one meets the first attack again after a
        // wrap.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(creature->GetCurrentMode(), RotationMode(*creature, next)) << i;
            EXPECT_EQ(ovAiModeDezevInitialAttack::GetRotation(), next);
            next = (next + 1) % 3;
            // Returning hands control to the rotation, which calls the next attack within the same
            // call; no further update is needed.
            creature->GetCurrentMode()->ReturnToCaller(c_step);
        }
    }
}

TEST_F(ovCreatureDezevTest, TheOrbitArrivesWithinFiveDegreesAndHalfAUnitAndStepsAtMostTenDegrees)
{
    ovAiModeOrbitPlayer& orbit = m_creature->GetOrbit();
    // The rows sit on both sides of each limit around bearing 0 and radius 15: 4.9 degrees arrives
    // and 5.2 does not, 14.6 is 0.4 short and arrives, 14.4 is 0.6 short and does not. The rows at
    // -170 and 179 start almost opposite the wanted bearing.
    const struct
    {
        float bearingDegrees;
        float distance;
        bool arrives;
    } cases[] = {
        {0.0f, 15.0f, true},    {4.9f, 15.0f, true},   {-4.9f, 15.4f, true}, {5.2f, 15.0f, false},
        {0.0f, 15.6f, false},   {0.0f, 14.4f, false},  {0.0f, 14.6f, true},  {90.0f, 15.0f, false},
        {-170.0f, 15.0f, false}, {179.0f, 15.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bearingDegrees + c.distance);
        const float a = c.bearingDegrees * c_degrees;
        Place(mlVector3D(c.distance * std::cos(a), c.distance * std::sin(a), 0.0f));
        orbit.Call(nullptr, 0.0f, 15.0f);
        // Cleared after the call, so that the log shows what the update alone sends.
        m_log.clear();
        orbit.Update(c_step);
        if (c.arrives)
        {
            EXPECT_EQ(m_log, EventLog({"StopMove"}));
            EXPECT_EQ(orbit.GetState(), 1);
            continue;
        }
        EXPECT_EQ(m_log, EventLog({"StartMove"}));
        EXPECT_EQ(orbit.GetState(), 0);
        // The target stands on the radius, at most 10 degrees on from the boss, towards the bearing.
        const mlVector3D target = m_body.m_moveTarget;
        EXPECT_NEAR(std::sqrt(target.x * target.x + target.y * target.y), 15.0f, 1e-3f);
        // The remainder brings the difference of two bearings into -pi to pi, so a pair on either
        // side of 180 degrees still measures as the short way round.
        const float step = std::remainder(Bearing(target) - a, c_mlTwoPi);
        EXPECT_LE(std::fabs(step), 10.0f * c_degrees + 1e-4f);
        // Far from the bearing the step is the full 10 degrees, so a boss at 90 heads for 80. The
        // row at 5.2 degrees is nearer than one step and has only the upper limit to meet.
        if (std::fabs(c.bearingDegrees) > 10.0f)
        {
            EXPECT_NEAR(std::fabs(step), 10.0f * c_degrees, 1e-4f);
        }
        // The target may not lie farther from bearing 0 than the boss does.
        EXPECT_LE(std::fabs(Bearing(target)), std::fabs(a) + 1e-4f);
    }
}

TEST_F(ovCreatureDezevTest, TheOrbitTakesThePlayersAxesTheInnerBoundAndReturnsWhenTheMoveEnds)
{
    ovAiModeOrbitPlayer& orbit = m_creature->GetOrbit();
    // On the player: the player's x axis is the direction, so bearing 0 is already there.
    Place(mlVector3D(0.0f, 0.0f, 0.0f));
    m_player->SetFacingAngle(1.0f);
    // With a radius of 0.8 the half unit of slack would reach down to 0.3, but the inner bound
    // lifts that to 0.5. This is why 0.5 arrives below while 0.49 does not, although it is only
    // 0.31 off the radius.
    orbit.Call(nullptr, 0.0f, 0.8f);
    orbit.Update(c_step);
    // Distance 0 is inside the inner bound of 0.5: it moves out along the player's x axis.
    EXPECT_EQ(orbit.GetState(), 0);
    Place(mlVector3D(0.5f, 0.0f, 0.0f));
    orbit.Call(nullptr, 0.0f, 0.8f);
    orbit.Update(c_step);
    EXPECT_EQ(orbit.GetState(), 1);
    Place(mlVector3D(0.49f, 0.0f, 0.0f));
    orbit.Call(nullptr, 0.0f, 0.8f);
    orbit.Update(c_step);
    EXPECT_EQ(orbit.GetState(), 0);
    // The player's facing turns the bearing: facing along y, a boss on y is straight ahead.
    Place(mlVector3D(0.0f, 10.0f, 0.0f));
    // A quarter turn puts the player's forward along y, so a boss at (0, 10) is at bearing 0 and
    // not at 90 degrees.
    m_player->SetFacingAngle(c_mlHalfPi);
    orbit.Call(nullptr, 0.0f, 10.0f);
    orbit.Update(c_step);
    EXPECT_EQ(orbit.GetState(), 1);
    // Then it returns to its caller once the move has stopped.
    ovAiModeDezevAttackOne& one = m_creature->GetAttackOne();
    one.Call(nullptr);
    // Attack one's first update hands control to the orbit with its own radius and bearing.
    one.Update(c_step);
    EXPECT_EQ(m_creature->GetCurrentMode(), &orbit);
    EXPECT_FLOAT_EQ(orbit.GetRadius(), 15.0f);
    EXPECT_FLOAT_EQ(orbit.GetBearing(), 0.0f);
    Place(mlVector3D(15.0f, 0.0f, 0.0f));
    m_player->SetFacingAngle(0.0f);
    orbit.Update(c_step);
    EXPECT_EQ(orbit.GetState(), 1);
    // The move is still reported as running, so the orbit has to stay in state 1 even though it
    // has arrived. Returning now would let the attack turn a body that is still moving.
    m_body.m_move.m_active = true;
    orbit.Update(c_step);
    EXPECT_EQ(m_creature->GetCurrentMode(), &orbit);
    m_body.m_move.m_active = false;
    orbit.Update(c_step);
    // Back in attack one, which turned to the player in the same step.
    EXPECT_EQ(m_creature->GetCurrentMode(), &one);
    // The caller is updated in the step in which the orbit returns. The turn is ready, so attack
    // one passes through its waiting state 1 to state 2 at once.
    EXPECT_EQ(one.GetState(), 2);
}

// The three attacks share one path: state 0 hands over to the orbit, 1 waits for the turn to be
// ready, 2 waits for the turn to end and the special to be ready, and 3 runs until the special
// ends. They differ here in the orbit's radius.
TEST_F(ovCreatureDezevTest, EachRotationAttackOrbitsTurnsThenRunsItsSpecialCommandToTheEnd)
{
    const struct
    {
        ovAiModeDezevAttackBase* mode;
        float radius;
    } cases[] = {
        {&m_creature->GetAttackOne(), 15.0f},
        {&m_creature->GetLaserParallel(), 10.0f},
        {&m_creature->GetSidewaysPattern(), 15.0f},
    };
    ovAiModeDezevInitialAttack& initial = m_creature->GetInitialAttack();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.radius);
        Place(mlVector3D(c.radius, 0.0f, 0.0f));
        // The case before leaves these switches changed. The turn begins unready so that the wait
        // in state 1 can be seen.
        m_body.m_turnOnSpot = {false, false};
        m_body.m_specific = {true, false};
        // Called by the rotation.
        initial.Call(nullptr);
        initial.Update(c_step);
        // The rotation may just have chosen another attack. Calling the wanted mode with the
        // rotation as its caller puts it in play whatever the counter says, and gives it the way
        // back.
        c.mode->Call(&initial);
        c.mode->Update(c_step);
        ASSERT_EQ(m_creature->GetCurrentMode(), &m_creature->GetOrbit());
        EXPECT_FLOAT_EQ(m_creature->GetOrbit().GetRadius(), c.radius);
        EXPECT_FLOAT_EQ(m_creature->GetOrbit().GetBearing(), 0.0f);
        // The first update arrives, the second finds no move running and returns to the attack.
        m_creature->GetOrbit().Update(c_step);
        m_creature->GetOrbit().Update(c_step);
        // Arrived; the turn waits for its readiness, the special command for the turn's end and its own.
        ASSERT_EQ(m_creature->GetCurrentMode(), c.mode);
        EXPECT_EQ(c.mode->GetState(), 1);
        m_log.clear();
        c.mode->Update(c_step);
        EXPECT_TRUE(m_log.empty());
        m_body.m_turnOnSpot.m_ready = true;
        c.mode->Update(c_step);
        EXPECT_EQ(m_log, EventLog({"StartTurnOnSpot false"}));
        EXPECT_EQ(c.mode->GetState(), 2);
        c.mode->Update(c_step);
        m_body.m_turnOnSpot.m_active = false;
        // The turn has ended but the special is not ready: both are needed, so the attack holds in
        // state 2.
        m_body.m_specific.m_ready = false;
        c.mode->Update(c_step);
        EXPECT_EQ(c.mode->GetState(), 2);
        m_body.m_specific.m_ready = true;
        c.mode->Update(c_step);
        EXPECT_EQ(c.mode->GetState(), 3);
        EXPECT_EQ(m_log.back(), "StartSpecific");
        c.mode->Update(c_step);
        EXPECT_EQ(m_creature->GetCurrentMode(), c.mode);
        // The command's end returns to the rotation, which calls the next attack at once.
        m_body.m_specific.m_active = false;
        c.mode->Update(c_step);
        EXPECT_EQ(m_creature->GetCurrentMode(), RotationMode(*m_creature, ovAiModeDezevInitialAttack::GetRotation()));
        EXPECT_EQ(initial.GetState(), 1);
    }
    // The bad state is set in a child process and does not reach this creature. The brackets are
    // escaped because the expected text is a regular expression.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_creature->GetAttackOne().SetState(6);
            m_creature->GetAttackOne().Update(c_step);
        },
        "\\[ovAiModeDezevAttackOne::Update\\] - Entered an unknown state.");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_creature->GetLaserParallel().SetState(-1);
            m_creature->GetLaserParallel().Update(c_step);
        },
        "\\[ovAiModeDezevAttackLaserParallel::Update\\] - Entered an unknown state.");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_creature->GetSidewaysPattern().SetState(5);
            m_creature->GetSidewaysPattern().Update(c_step);
        },
        "\\[ovAiModeDezevAttackSidewaysPattern::Update\\] - Entered an unknown state.");
    // State 2 is already unknown to the orbit, while the attack modes use 2 and 3 in their normal
    // run.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_creature->GetOrbit().SetState(2);
            m_creature->GetOrbit().Update(c_step);
        },
        "\\[ovAiModeOrbitPlayer::Update\\] - Entered an unknown state.");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_creature->GetInitialAttack().SetState(2);
            m_creature->GetInitialAttack().Update(c_step);
        },
        "\\[ovAiModeDezevInitialAttack::Update\\] - Entered an unknown state.");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_creature->GetSpokeAttack().SetState(2);
            m_creature->GetSpokeAttack().Update(c_step);
        },
        "\\[ovAiModeDezevSpokeAttack::Update\\] - Entered an unknown state.");
}

TEST_F(ovCreatureDezevTest, TheTraceNamesEachAttacksAndItsCommandsStartAndEnd)
{
    std::string trace;
    // A lambda without captures can serve as the plain function the hook takes, so the string
    // travels as the context pointer.
    host::SetDebugHook([](const char* text, size_t length, void* context)
                       { static_cast<std::string*>(context)->append(text, length); },
                       &trace);
    ovAiModeDezevInitialAttack& initial = m_creature->GetInitialAttack();
    initial.Call(nullptr);
    initial.Update(c_step);
    ovAiModeDezevAttackLaserParallel& laser = m_creature->GetLaserParallel();
    laser.Call(&initial);
    // Ten units is this attack's radius, so the orbit arrives at its first update.
    Place(mlVector3D(10.0f, 0.0f, 0.0f));
    laser.Update(c_step);
    // Updates go to whichever mode is current, since control passes from the orbit back to the
    // attack during these four.
    for (int i = 0; i < 4; ++i)
        m_creature->GetCurrentMode()->Update(c_step);
    m_body.m_turnOnSpot.m_active = false;
    laser.Update(c_step);
    m_body.m_specific.m_active = false;
    laser.Update(c_step);
    // Removed while the string still exists, because the hook holds a pointer to this local.
    host::SetDebugHook(nullptr, nullptr);
    const int id = m_creature->GetPlacementId();
    for (const char* what : {"starts laser parallel, special command 0", "starts special command 0",
                             "ends special command 0", "ends laser parallel, special command 0"})
    {
        // The text stops before the step number, which the test does not fix.
        const std::string line = "ovCreatureDezev -- (Marrow ID: " + std::to_string(id) + ") " + what + " in step ";
        EXPECT_NE(trace.find(line), std::string::npos) << what << "\n" << trace;
    }
    EXPECT_LT(trace.find("starts special command 0"), trace.find("ends special command 0"));
}

TEST_F(ovCreatureDezevTest, WhileACutScenePlaysTheModesWaitAndOnlyTheBodyMovesOn)
{
    ovAiModeDezevInitialAttack& initial = m_creature->GetInitialAttack();
    initial.Call(nullptr);
    const int32_t rotation = ovAiModeDezevInitialAttack::GetRotation();
    ovCutSceneSystem::SetCutSceneActive(true);
    const int updates = m_body.m_updates;
    // The creature's whole update runs, not a mode's: the cut scene holds back the modes, yet the
    // body must still be updated once.
    m_creature->Update(c_step);
    ovCutSceneSystem::SetCutSceneActive(false);
    EXPECT_EQ(m_creature->GetCurrentMode(), &initial);
    EXPECT_EQ(ovAiModeDezevInitialAttack::GetRotation(), rotation);
    EXPECT_EQ(m_body.m_updates, updates + 1);
    // The same update without the cut scene leaves the mode, which shows that nothing else was
    // holding it.
    m_creature->Update(c_step);
    EXPECT_NE(m_creature->GetCurrentMode(), &initial);
}

TEST_F(ovCreatureDezevTest, WithoutAPlayerTheModesWaitWhereTheyAre)
{
    ovPlayerManager::GetInstance()->DeregisterPlayer(*m_player);
    ovAiModeDezevAttackOne& one = m_creature->GetAttackOne();
    one.Call(nullptr);
    one.Update(c_step);
    // Still in state 0, so the orbit was not called and the attack can begin normally once a
    // player exists.
    EXPECT_EQ(one.GetState(), 0);
    m_creature->GetOrbit().Call(nullptr, 0.0f, 15.0f);
    m_creature->GetOrbit().Update(c_step);
    EXPECT_EQ(m_creature->GetOrbit().GetState(), 0);
    EXPECT_EQ(m_log, EventLog{});
    // Registered again so that TearDown finds the manager as SetUp left it.
    ovPlayerManager::GetInstance()->RegisterPlayer(*m_player);
}

TEST_F(ovCreatureDezevTest, TheSpokeFiresMirroredOnFourOfSevenReadyFramesAdvancingOnlyWhenReady)
{
    // With the boss at the origin, an aim's bearing about the origin is also its bearing from the
    // boss.
    Place(mlVector3D(0.0f, 0.0f, 0.0f));
    ovAiModeDezevSpokeAttack& spoke = m_creature->GetSpokeAttack();
    // Start, end and step of the angle. Ready frame k fires at -0.5 + 0.05k: k = 20 gives 0.5, and
    // the next, 0.55, is past the end. The end lies between two steps, so rounding cannot change
    // the count of 21.
    spoke.Call(nullptr, -0.5f, 0.52f, 0.05f);
    // Not ready: nothing, the angle stays.
    m_body.m_attack.m_ready = false;
    spoke.Update(c_step);
    EXPECT_FLOAT_EQ(spoke.GetAngle(), -0.5f);
    EXPECT_TRUE(m_body.m_aims.empty());
    m_body.m_attack.m_ready = true;
    std::vector<bool> fired;
    while (spoke.GetState() == 0)
    {
        const size_t before = m_body.m_aims.size();
        // Read before the update, which moves the angle on after using it.
        const float angle = spoke.GetAngle();
        spoke.Update(c_step);
        fired.push_back(m_body.m_aims.size() > before);
        if (m_body.m_aims.size() > before)
        {
            // A firing frame starts two attacks, the first at the angle and the second at its
            // negative: -0.5 is paired with 0.5.
            ASSERT_EQ(m_body.m_aims.size(), before + 2);
            const mlVector3D left = m_body.m_aims[before];
            const mlVector3D right = m_body.m_aims[before + 1];
            EXPECT_NEAR(Bearing(left), angle, 1e-3f);
            EXPECT_NEAR(Bearing(right), -angle, 1e-3f);
            EXPECT_NEAR(left.z, 1.0f, 1e-3f);
        }
    }
    // From -0.5 past 0.52 in steps of 0.05: 21 ready frames, in cycles of four shots and three rests.
    ASSERT_EQ(fired.size(), 21u);
    for (size_t i = 0; i < fired.size(); ++i)
        EXPECT_EQ(fired[i], i % 7 < 4) << i;
    // 21 frames are three cycles of seven with four firing frames each, so 12 pairs.
    EXPECT_EQ(m_body.m_attacksStarted.size(), 2u * 12u);
    // It returns once both guns are done.
    m_body.m_attack.m_active = true;
    spoke.Update(c_step);
    EXPECT_EQ(m_creature->GetCurrentMode(), &spoke);
}

TEST_F(ovCreatureDezevTest, TheDecloakFacesThePlayerAndWaitsAndTheMaximumHealthIsThePlacements)
{
    ovAiModeDezevAttackDecloak& decloak = m_creature->GetDecloak();
    decloak.Call(nullptr);
    decloak.Update(c_step);
    EXPECT_EQ(m_log, EventLog({"StartTurnOnSpot false"}));
    EXPECT_EQ(decloak.GetState(), 3);
    // A body that is no Dezev never decloaks.
    decloak.Update(c_step);
    EXPECT_EQ(m_creature->GetCurrentMode(), &decloak);
    // The opening faces the player for five seconds before the decloak.
    ovAiModeDezevInitialAttack& initial = m_creature->GetInitialAttack();
    initial.Call(nullptr);
    // After a plain call the rotation picks an attack at its next update, so the opening has to be
    // chosen by setting state 0.
    initial.SetState(0);
    // 149 thirtieths are about 4.97 seconds, just short of the five.
    for (int i = 0; i < 149; ++i)
        initial.Update(c_step);
    EXPECT_EQ(m_creature->GetCurrentMode(), &initial);
    initial.Update(c_step);
    // A second update leaves room for rounding in the summed time, which may fall slightly below 5
    // after 150 steps.
    initial.Update(c_step);
    EXPECT_EQ(m_creature->GetCurrentMode(), &decloak);

    // This placement carries no Health field, so 50 is the creature's own default.
    EXPECT_FLOAT_EQ(m_creature->GetMaxHealth(), 50.0f);
    EXPECT_FLOAT_EQ(MakeCreature(120.0f)->GetMaxHealth(), 120.0f);
    EXPECT_EQ(m_creature->GetActorName(), kswString("ovActorDezev"));
}

} // namespace dezevCreatureTest
