/*
 * Checks a trigger that watches an animation controller's time and reports when a chosen moment is
 * reached. The tests move the controller by hand with SetTime and then call Update, so the exact
 * times are known and no clock is involved. Prepare starts the watch at the controller's current
 * time, Update looks at the time reached since, and IsTriggered and GetTimeTriggered give the
 * outcome.
 */
#include "game/actors/animation/OV_AnimationTimeTrigger.h"

#include "tests/animation/BK_AnimationTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class ovAnimationTimeTriggerTest : public bkTest::ActorFixture
{
protected:
    void SetUp() override
    {
        bkTest::ActorFixture::SetUp();
        m_actor->RegisterAnimation(&m_source);
        m_controller = m_actor->GetController(0);
    }
    void TearDown() override
    {
        delete m_actor; // the controllers go before their source
        m_actor = nullptr;
        bkTest::ActorFixture::TearDown();
    }

    bkTest::TestSource m_source{2.0f, "walk"};
    bkAnimationController* m_controller = nullptr;
};

struct TimeTriggerCase
{
    const char* name;
    float triggerTime;
    bkAnimationPlaybackType type;
    float preparedAt;
    std::vector<float> times;
    std::vector<bool> fired;
};

TEST_F(ovAnimationTimeTriggerTest, FiresOncePerPassOverTheTriggerTime)
{
    using T = bkAnimationPlaybackType;
    // Going from 1.9 to 0.2 in the looping 2 s clip covers 1.9 to 2.0 and then 0 to 0.2, so a
    // trigger at 0.1 fires and one at 0.5 does not.
    const TimeTriggerCase cases[] = {
        {"reached exactly", 0.5f, T::onceAndHold, 0.4f, {0.5f, 0.6f}, {true, false}},
        {"passed", 0.5f, T::onceAndHold, 0.1f, {0.3f, 0.7f, 0.9f}, {false, true, false}},
        {"at the start", 0.0f, T::onceAndHold, 0.0f, {0.0f, 0.1f, 0.2f}, {false, true, false}},
        {"loop wrapped", 0.1f, T::loop, 1.9f, {0.2f, 0.3f}, {true, false}},
        {"loop wrapped short", 0.5f, T::loop, 1.9f, {0.2f}, {false}},
        {"paused", 0.5f, T::onceAndHold, 0.4f, {0.6f, 0.6f, 0.6f}, {true, true, true}},
        {"paused loop", 0.5f, T::loop, 0.4f, {0.6f, 0.6f}, {true, false}},
        {"last frame", 5.0f, T::onceAndHold, 1.9f, {2.0f}, {true}},
    };
    for (const TimeTriggerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_controller->SetPlaybackType(c.type);
        // The rows share one controller, so type and time are set before Prepare; otherwise the
        // watch would begin where the previous row ended.
        m_controller->SetTime(c.preparedAt);
        ovAnimationTimeTrigger trigger(m_controller, c.triggerTime);
        trigger.Prepare();
        for (size_t i = 0; i < c.times.size(); ++i)
        {
            m_controller->SetTime(c.times[i]);
            trigger.Update();
            EXPECT_EQ(trigger.IsTriggered(), c.fired[i]) << "update " << i;
            if (c.fired[i])
            {
                // The time reported is the one the update saw, not the trigger time: the row
                // "passed" gives 0.7 for a trigger at 0.5.
                EXPECT_EQ(trigger.GetTimeTriggered(), c.times[i]);
            }
        }
    }
}

TEST_F(ovAnimationTimeTriggerTest, TriggerTimeWithinTheLastFrameMovesToItsStart)
{
    ovAnimationTimeTrigger late(m_controller, 5.0f);
    // The last frame of the 2 s clip starts at 2 - 1/30 = 1.9666667.
    EXPECT_FLOAT_EQ(late.GetTriggerTime(), 1.9666667f);
    ovAnimationTimeTrigger early(m_controller, 1.5f);
    EXPECT_EQ(early.GetTriggerTime(), 1.5f);
}

// Prepare forgets a firing; the trigger watches from the controller's time.
TEST_F(ovAnimationTimeTriggerTest, PrepareRestartsTheWatch)
{
    m_controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    ovAnimationTimeTrigger trigger(m_controller, 0.5f);
    m_controller->SetTime(0.6f);
    trigger.Update();
    EXPECT_TRUE(trigger.IsTriggered());
    trigger.Prepare();
    EXPECT_FALSE(trigger.IsTriggered());
    EXPECT_EQ(trigger.GetTimeTriggered(), 0.0f);
    // The new watch starts at 0.6, so moving on to 0.9 does not cross 0.5 again.
    m_controller->SetTime(0.9f);
    trigger.Update();
    EXPECT_FALSE(trigger.IsTriggered());
}

// Without a controller: always fired, never touches one.
TEST_F(ovAnimationTimeTriggerTest, DefaultTriggerAlwaysFired)
{
    ovAnimationTimeTrigger trigger;
    trigger.Update();
    // The reported time changes from 0 to -1 across the IsTriggered call, so these three checks
    // depend on their order.
    EXPECT_EQ(trigger.GetTimeTriggered(), 0.0f);
    EXPECT_TRUE(trigger.IsTriggered());
    EXPECT_EQ(trigger.GetTimeTriggered(), -1.0f);
}

} // namespace
