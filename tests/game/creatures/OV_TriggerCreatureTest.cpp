// The trigger creatures in a test-written sub-level run by the creature system, touched by an agent's
// collision sphere through the game's collision manager: when they fire, how often, their delay, their
// volumes, the persistent and the camera triggers, and the suicide event.

#include "game/creatures/OV_TriggerCreature.h"

#include "tests/game/support/OV_PlacedLevel.h"

#include "physics/PL_CollisionModel.h"
#include "physics/nodes/PL_CollisionNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using ovTest::TypedPlacement;

// Runs a level of placed triggers and one agent sphere of radius 0.5 that the tests move by hand.
// A touch is found in the collision tick and acted on in a later creature update, so tests that
// rely on touching need StepWithCollisions, while a direct Trigger call needs only Step.
class ovTriggerCreatureTest : public ovTest::PlacedLevel
{
protected:
    void SetUp() override
    {
        PlacedLevel::SetUp();
        ovCollisionManager::Startup();
        m_agent = std::make_unique<plxCollisionNode>(ovCollisionEntity::c_strAgent, mlVector3D(0.0f, 0.0f, 0.0f), 0.5f);
        m_agent->Register(ovCollisionEntity::c_strAgent);
        // Parked beyond the triggers, which the tests place between -10 and 20, before it is
        // enabled, so no level begins with a touch.
        MoveAgent(mlVector3D(50.0f, 0.0f, 0.0f));
        m_agent->Enable();
        for (const char* name : {"Fire", "Fire2", "NormalCameraModeSwitch", "CloseCameraModeSwitch",
                                 "FarCameraModeSwitch", "CloseLeftCameraModeSwitch", "ActivateCameraTriggers"})
            m_events.Watch(name);
    }
    void TearDown() override
    {
        m_agent.reset();
        PlacedLevel::TearDown();
    }
    void MoveAgent(const mlVector3D& at)
    {
        m_agent->GetPhysics()->SetPosition(at);
        m_agent->Teleport();
    }
    // The game's order: the creatures, then the collision tick.
    static void StepWithCollisions(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            Step();
            ovCollisionManager::Update(c_step);
        }
    }
    // The script class is "ov" plus the type name. Values are passed as text: an event name
    // carries its own quotes, a camera mode is a bare number.
    static TypedPlacement Trigger(int id, const char* type, std::vector<std::pair<std::string, std::string>> values,
                                  const std::string& position = "0 0 0")
    {
        const std::string name = type;
        TypedPlacement object{id, type, "ov" + name, true, std::move(values)};
        object.position = position;
        return object;
    }

    std::unique_ptr<plxCollisionNode> m_agent;
};

TEST_F(ovTriggerCreatureTest, APlainTriggerFiresOnceAfterItsDelayAndDies)
{
    // The delay grows by 0.125 an update. After the touch in step 1's tick it is 0.125, 0.25 and
    // 0.375 on steps 2 to 4, so 0.3 is passed on step 4. The agent is still inside then: a lasting
    // touch does not restart the delay.
    const struct
    {
        const char* name;
        float delay;
        int touchSteps;      // steps the agent stays inside, from the first
        int fireStep;        // the step whose update fires
    } cases[] = {
        {"no delay: the next update", 0.0f, 1, 2},
        {"touched on many steps: once", 0.0f, 6, 2},
        {"a delay of two steps and a bit", 0.3f, 6, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartLevel({Trigger(1, "TriggerCreatureSphere",
                            {{"CollisionRadius", "1.5"},
                             {"TimerDelay", std::to_string(c.delay)},
                             {"TriggerEvent", "\"Fire\""},
                             {"TriggerEvent2", "\"Fire2\""}},
                            "3 0 0")});
        auto* trigger = Find<ovTriggerCreature>(1);
        // The spheres meet within 1.5 + 0.5 = 2. From x 0 the trigger at x 3 is 3 away, from x 2
        // only 1.
        MoveAgent(mlVector3D(0.0f, 0.0f, 0.0f));
        StepWithCollisions(3);
        // Out of reach: armed and quiet.
        EXPECT_EQ(m_events.Count("Fire"), 0);
        EXPECT_FALSE(trigger->GetVolume()->IsDisabled());
        int fired = -1;
        MoveAgent(mlVector3D(2.0f, 0.0f, 0.0f));
        for (int step = 1; step <= 10; ++step)
        {
            // With one touch step the agent has left before step 2's update, which still fires:
            // leaving does not cancel a touch.
            if (step == c.touchSteps + 1)
                MoveAgent(mlVector3D(0.0f, 0.0f, 0.0f));
            StepWithCollisions();
            if (fired < 0 && m_events.Count("Fire") > 0)
                fired = step;
        }
        // The touch of the first tick counts from the second step's update.
        EXPECT_EQ(fired, c.fireStep);
        EXPECT_EQ(m_events.Count("Fire"), 1);
        EXPECT_EQ(m_events.Count("Fire2"), 1);
        EXPECT_FALSE(trigger->IsAlive());
        EXPECT_TRUE(trigger->GetVolume()->IsDisabled());
        ovCreatureSystem::Shutdown();
        // Otherwise the next case would start with "Fire" at 1 and fail its quiet check.
        m_events.m_counts.clear();
    }
}

TEST_F(ovTriggerCreatureTest, ASecondTriggerRestartsTheDelayAndTheSuicideEventKillsWithoutFiring)
{
    StartLevel({Trigger(1, "TriggerCreatureSphere", {{"TimerDelay", "0.3"}, {"TriggerEvent", "\"Fire\""}}),
                Trigger(2, "TriggerCreatureSphere", {{"TriggerEvent", "\"Fire\""}, {"SuicideEvent", "\"Quiet\""}},
                        "20 0 0")});
    auto* trigger = Find<ovTriggerCreature>(1);
    trigger->Trigger();
    Step(2);
    EXPECT_FLOAT_EQ(trigger->GetElapsed(), 0.25f);
    // Elapsed time starts again from 0: two updates reach 0.25, short of 0.3, and the third
    // reaches 0.375. Without the restart the first of them would have fired.
    trigger->Trigger();
    Step(2);
    EXPECT_EQ(m_events.Count("Fire"), 0);
    Step();
    EXPECT_EQ(m_events.Count("Fire"), 1);

    ovEvent::TriggerEvent("Quiet", nullptr);
    EXPECT_FALSE(Alive(2));
    // Trigger 2 has no delay, so if it were alive these three steps would raise the count to 2.
    MoveAgent(mlVector3D(20.0f, 0.0f, 0.0f));
    StepWithCollisions(3);
    EXPECT_EQ(m_events.Count("Fire"), 1);
}

TEST_F(ovTriggerCreatureTest, TheVolumeFollowsTheTypeNameAndAnUnknownTypeIsFatal)
{
    StartLevel({Trigger(1, "TriggerCreatureBox", {{"Dimensions", "1 2 0.5"}, {"TriggerEvent", "\"Fire\""}}, "10 0 0"),
                Trigger(2, "TriggerCreatureBox", {{"TriggerEvent", "\"Fire2\""}}, "-10 0 0")});
    // The box reaches 2 along y around its place.
    MoveAgent(mlVector3D(10.0f, 2.3f, 0.0f));
    // At y 2.3 the agent reaches down to 1.8, inside the box's 2. If 2 were the full length, the
    // box would end at 1 and be missed.
    StepWithCollisions(3);
    EXPECT_EQ(m_events.Count("Fire"), 1);
    // Without "Dimensions" the box has no size; Trigger still fires it.
    ASSERT_NE(Find<ovTriggerCreature>(2)->GetVolume()->GetCollisionModel(), nullptr);
    EXPECT_FLOAT_EQ(Find<ovTriggerCreature>(2)->GetVolume()->GetCollisionModel()->GetRadius(), 0.0f);
    Find(2)->Trigger();
    Step();
    EXPECT_EQ(m_events.Count("Fire2"), 1);
    ovCreatureSystem::Shutdown();

    // The script class is replaced by an existing one, so the failure comes from choosing a volume
    // for the type name. The level starts only in the death test's child process.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            TypedPlacement cone = Trigger(1, "TriggerCreatureCone", {});
            cone.scriptClass = "ovTriggerCreatureSphere";
            StartLevel({cone});
        },
        "\\[ovTriggerCreature::ovTriggerCreature\\] - Do not know how to create collision node for marrow object "
        "TriggerCreatureCone");
}

TEST_F(ovTriggerCreatureTest, APersistentTriggerFiresOnEveryEntry)
{
    StartLevel({Trigger(1, "TriggerCreaturePersistantOnEntry", {{"TriggerEvent", "\"Fire\""}}, "5 0 0")});
    // The fired values are running totals. Staying inside for six steps adds one, and a single
    // step outside, the leg to -5, is enough for the next entry to count.
    const struct
    {
        float x;
        int steps;
        int fired;
    } walk[] = {{5.0f, 6, 1}, {0.0f, 3, 1}, {5.5f, 2, 2}, {-5.0f, 1, 2}, {4.5f, 4, 3}};
    for (const auto& leg : walk)
    {
        MoveAgent(mlVector3D(leg.x, 0.0f, 0.0f));
        StepWithCollisions(leg.steps);
        EXPECT_EQ(m_events.Count("Fire"), leg.fired) << leg.x;
    }
    EXPECT_TRUE(Alive(1));
}

TEST_F(ovTriggerCreatureTest, ACameraTriggerSwitchesItsModeAndReArmsTheOthers)
{
    StartLevel({Trigger(1, "TriggerCreatureCamera", {{"TriggerEvent", "2"}}, "5 0 0"),
                Trigger(2, "TriggerCreatureCamera", {{"TriggerEvent", "4"}}, "-5 0 0")});
    auto* far = Find<ovTriggerCreatureCamera>(1);
    auto* other = Find<ovTriggerCreatureCamera>(2);
    EXPECT_EQ(far->GetCameraMode(), 2);
    EXPECT_TRUE(far->GetEventName().empty());
    MoveAgent(mlVector3D(5.0f, 0.0f, 0.0f));
    StepWithCollisions(3);
    EXPECT_EQ(m_events.Count("FarCameraModeSwitch"), 1);
    EXPECT_EQ(m_events.Count("ActivateCameraTriggers"), 1);
    EXPECT_EQ(m_events.m_lastData, far);
    // The trigger that fired stays disabled although it sent the re-arming event itself, with its
    // own pointer as the data.
    EXPECT_TRUE(far->GetVolume()->IsDisabled());

    // Mode 4 fires only the re-arming event, which arms the first again.
    MoveAgent(mlVector3D(-5.0f, 0.0f, 0.0f));
    StepWithCollisions(2);
    EXPECT_EQ(m_events.Count("ActivateCameraTriggers"), 2);
    // Events are counted only once they fire, so two entries, the far switch and the re-arming
    // event, show that no other camera mode was switched.
    EXPECT_EQ(m_events.m_counts.size(), 2u);
    EXPECT_FALSE(far->GetVolume()->IsDisabled());
    EXPECT_TRUE(other->GetVolume()->IsDisabled());
    MoveAgent(mlVector3D(5.0f, 0.0f, 0.0f));
    StepWithCollisions(2);
    EXPECT_EQ(m_events.Count("FarCameraModeSwitch"), 2);
    EXPECT_TRUE(far->IsAlive());
    EXPECT_TRUE(other->IsAlive());
}

} // namespace
