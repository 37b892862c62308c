// The idle commands on a body with two idle clips, a transition between the postures and a held
// relaxed pose.

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/actors/commands/OV_CommandTestBody.h"

#include "game/actors/commands/OV_IdleAnims.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace ovIdleAnimsTests
{

using ovCommandTest::c_step;

const kswString c_scratch("SCRATCH");
const kswString c_look("LOOK");
const kswString c_transition("TRANS");
const kswString c_pose("POSE");
// Not among the clips made in SetUp.
const kswString c_missing("NONE");

// Drives one idle command through its numbered states. In these tests 1 is waiting, 2 and 3 lead
// to the alert posture, 4 and 5 back to the relaxed one, 6 and 7 are the idle itself, and 0 comes
// just before waiting again.
class ovIdleAnimsTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"SCRATCH", 0.5f}, {"LOOK", 0.5f}, {"TRANS", 0.25f}, {"POSE", 1.0f}});
    }

    // One alert idle (the scratch) and one relaxed idle (the look, with a sound).
    ovIdleAnimsStaticData* Record()
    {
        // Allocated with new together with its two arrays. The tests hand it to a command and
        // never delete it, so each command gets a fresh record.
        auto* data = new ovIdleAnimsStaticData;
        data->m_actor = m_body.get();
        data->m_alertCount = 1;
        data->m_alertIdles = new ovIdleAnimStaticData[1];
        data->m_alertIdles[0].m_controllerName = &c_scratch;
        data->m_relaxedCount = 1;
        data->m_relaxedIdles = new ovIdleAnimStaticData[1];
        data->m_relaxedIdles[0].m_controllerName = &c_look;
        data->m_heldPoseName = &c_pose;
        data->m_transitionName = &c_transition;
        return data;
    }

    // The states the command passes through until it waits again (at most 200 steps), each once.
    std::vector<int32_t> Run(ovIdleAnims& idle)
    {
        // The state before the first step is included, so a list begins with the state the start
        // itself chose. Steps that stay in the same state add nothing.
        std::vector<int32_t> states{idle.GetState()};
        for (int i = 0; i < 200 && idle.GetState() != 1; ++i)
        {
            Step(idle);
            if (idle.GetState() != states.back())
                states.push_back(idle.GetState());
        }
        return states;
    }
};

TEST_F(ovIdleAnimsTest, NoIdleStartsWhileAnotherCommandRuns)
{
    ovIdleAnims idle(Record());
    EXPECT_FALSE(idle.IsActive());
    // The first wait: min + (max - min) x r / 65535 with the next value of the shared sequence.
    const uint32_t r = (shRandom::GetInstance()->GetGenerator().GetState() * 3141u + 13867u) & 0xFFFFu;
    // The expected random value was worked out above from the generator's current state without
    // advancing it, so it must be computed before the step in which the command draws its wait.
    m_body->m_anyCommandActive = true;
    Step(idle);
    EXPECT_EQ(idle.GetState(), 1);
    // The wait runs from 0.5 s at r = 0 to 2.0 s at r = 65535.
    EXPECT_FLOAT_EQ(idle.GetWaitTime(), 0.5f + 1.5f * static_cast<float>(r) / 65535.0f);
    EXPECT_GE(idle.GetWaitTime(), 0.5f);
    EXPECT_LE(idle.GetWaitTime(), 2.0f);
    for (int i = 0; i < 100; ++i)
        Step(idle);
    EXPECT_EQ(idle.GetState(), 1);
    // While another command runs, the countdown stays at its full length; time spent then does not
    // count towards the wait.
    EXPECT_EQ(idle.GetWaitCountdown(), idle.GetWaitTime());
    m_body->m_anyCommandActive = false;
    int steps = 0;
    // Waiting does not count as active, so this loop ends in the step in which an idle starts.
    while (!idle.IsActive() && steps < 100)
    {
        Step(idle);
        ++steps;
    }
    // The whole wait again once the other command ended.
    EXPECT_NEAR(steps * c_step, idle.GetWaitTime(), c_step);
    EXPECT_TRUE(idle.IsActive());
}

// Pure arithmetic without a command: 13867 / 65535 is about 0.2116, times the range of 1.5 is
// 0.3174, plus the minimum of 0.5 gives 0.8174.
TEST_F(ovIdleAnimsTest, FromSharedStateZeroTheFirstWaitIsKnown)
{
    // State 0 steps to 13867.
    EXPECT_FLOAT_EQ(0.5f + shRandom::s_reciprocalMax * ((2.0f - 0.5f) * 13867.0f), 0.8173953f);
}

TEST_F(ovIdleAnimsTest, AnIdleOfTheOtherPostureIsBridgedByTheTransition)
{
    // Pairs the owner's posture and the requested idle type with the full list of states expected
    // until the command waits again.
    struct Case
    {
        bool m_alertOwner;
        ActorIdleType m_type;
        std::vector<int32_t> m_states;
    };
    // When the postures differ, a transition runs before the idle and the opposite one after it: a
    // relaxed owner goes 2, 3 into alert and 4, 5 back. When they agree, or the type follows the
    // owner, the idle is played directly.
    const Case cases[] = {
        {false, ActorIdle_Alert, {2, 3, 6, 7, 4, 5, 0, 1}},
        {true, ActorIdle_Relaxed, {4, 5, 6, 7, 2, 3, 0, 1}},
        {true, ActorIdle_Alert, {6, 7, 0, 1}},
        {false, ActorIdle_MatchAlertness, {6, 7, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_type);
        m_body->m_alert = c.m_alertOwner;
        ovIdleAnims idle(Record());
        // StartN picks the idle by its index, which keeps the random choice out of the test.
        ASSERT_TRUE(idle.StartN(0, c.m_type));
        EXPECT_TRUE(idle.IsActive());
        EXPECT_FALSE(idle.StartN(0, c.m_type));
        EXPECT_EQ(Run(idle), c.m_states);
        EXPECT_FALSE(Controller("TRANS")->IsPlaying());
        // Back in the relaxed posture the held pose shows, frozen.
        if (c.m_states.front() == 2)
        {
            // Playing and paused at once: the pose stays applied while its time stands still.
            EXPECT_TRUE(Controller("POSE")->IsPlaying());
            EXPECT_TRUE(Controller("POSE")->IsPaused());
        }
        // The next case builds a new command on the same body, so this one must let go of the
        // clips first.
        idle.SnapStop();
    }
}

TEST_F(ovIdleAnimsTest, TheIdleAndTheTransitionsPlayAtTheirSpeeds)
{
    // The speed scale of 2.0 and the record's factor of 0.5 multiply to the 1.0 expected of the
    // scratch; the transition has its own, different speed.
    m_body->m_speedScale = 2.0f;
    ovIdleAnimsStaticData* data = Record();
    data->m_speedFactor = 0.5f;
    ovIdleAnims idle(data);
    ASSERT_TRUE(idle.StartN(0, ActorIdle_Alert));
    Step(idle);
    bkAnimationController* transition = Controller("TRANS");
    // There is one transition clip for both ways, and on the way to alert it runs backwards.
    EXPECT_TRUE(transition->GetPlayReverse());
    EXPECT_EQ(transition->GetPlaybackSpeed(), 1.75f);
    EXPECT_EQ(transition->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
    while (idle.GetState() != 7)
        Step(idle);
    EXPECT_EQ(Controller("SCRATCH")->GetPlaybackSpeed(), 1.0f);
    EXPECT_EQ(Controller("SCRATCH")->GetWeight(), 1.0f);
}

TEST_F(ovIdleAnimsTest, StopFadesAPlayingIdleAndSkipsOneNotYetPlayed)
{
    ovIdleAnims idle(Record());
    ASSERT_TRUE(idle.StartN(0, ActorIdle_Alert));
    while (idle.GetState() != 7)
        Step(idle);
    // One step into the idle, so that there is a playing clip to fade.
    Step(idle);
    idle.Stop();
    bkAnimationController* scratch = Controller("SCRATCH");
    // Faded out over 0.1 s, then the way back.
    int steps = 0;
    // The limit on steps turns a fade that never ends into a failed check instead of an endless
    // loop.
    while (idle.GetState() == 7 && steps < 20)
    {
        Step(idle);
        ++steps;
    }
    EXPECT_NEAR(steps * c_step, 0.1f, 2.0f * c_step);
    EXPECT_FALSE(scratch->IsPlaying());
    // Starting at 4 shows that stopping does not skip the way back to the relaxed posture.
    EXPECT_EQ(Run(idle), (std::vector<int32_t>{4, 5, 0, 1}));

    // Stopped during the first transition: the idle never plays.
    ASSERT_TRUE(idle.StartN(0, ActorIdle_Alert));
    Step(idle);
    ASSERT_EQ(idle.GetState(), 3);
    idle.Stop();
    // The transition already under way is finished and then undone; 6 and 7 are missing because
    // the idle was skipped.
    EXPECT_EQ(Run(idle), (std::vector<int32_t>{3, 4, 5, 0, 1}));
    EXPECT_FALSE(scratch->IsPlaying());

    // Stopped before anything ran: at once.
    ASSERT_TRUE(idle.StartN(0, ActorIdle_Alert));
    // No step has run since the start, so there is nothing to undo and the command is inactive
    // without another update.
    idle.Stop();
    EXPECT_FALSE(idle.IsActive());
}

TEST_F(ovIdleAnimsTest, ASoundOnlyIdleEndsWithItsSound)
{
    ovIdleAnimsStaticData* data = Record();
    // Without a controller the sound is the only thing that can end this idle. The alert owner
    // below matches its posture, so no transition delays it.
    data->m_alertIdles[0].m_controllerName = nullptr;
    data->m_alertIdles[0].m_sound = ovSoundList::Pea_Fire;
    m_body->m_alert = true;
    ovIdleAnims idle(data);
    ASSERT_TRUE(idle.StartN(0, ActorIdle_Alert));
    for (int i = 0; i < 30; ++i)
        Step(idle);
    EXPECT_TRUE(idle.IsActive());
    const uint32_t handle = idle.GetIdle(0)->GetSoundHandle();
    ASSERT_NE(handle, 0u);
    ASSERT_NE(OneShotNode(handle), nullptr);
    EXPECT_EQ(OneShotNode(handle)->GetPriority(), 5);
    // Stopping the voice from outside stands for the sound running out; the command notices in its
    // next step and clears its handle.
    OneShot().StopVoice(handle);
    Step(idle);
    EXPECT_FALSE(idle.IsActive());
    EXPECT_EQ(idle.GetIdle(0)->GetSoundHandle(), 0u);
}

TEST_F(ovIdleAnimsTest, AnUnknownIdleTypeStartsNothing)
{
    ovIdleAnims idle(Record());
    // Values outside the known types are refused with false and leave the command inactive, so a
    // later valid start still works.
    EXPECT_FALSE(idle.Start(static_cast<ActorIdleType>(4)));
    EXPECT_FALSE(idle.Start(static_cast<ActorIdleType>(-1)));
    EXPECT_FALSE(idle.IsActive());
    EXPECT_TRUE(idle.Start(ActorIdle_Both));
    EXPECT_TRUE(idle.IsActive());
}

TEST_F(ovIdleAnimsTest, AnEmptySetStartsNothing)
{
    ovIdleAnimsStaticData* data = Record();
    // Only the count is changed and the array is still there, so it is the count that decides
    // whether a set is empty.
    data->m_relaxedCount = 0;
    ovIdleAnims idle(data);
    // Returns true although nothing was started, so a caller must ask IsActive to learn whether an
    // idle is running. StartN returns false in the same situation.
    EXPECT_TRUE(idle.Start(ActorIdle_Relaxed));
    EXPECT_FALSE(idle.IsActive());
    EXPECT_FALSE(idle.StartN(0, ActorIdle_Relaxed));
}

TEST_F(ovIdleAnimsTest, TheDummyIsActiveUntilItsDurationHasPassed)
{
    auto* data = new ovIdleDummyStaticData;
    data->m_duration = 0.5f;
    ovIdleDummy dummy(data);
    EXPECT_FALSE(dummy.IsActive());
    ASSERT_TRUE(dummy.Start(ActorIdle_Both));
    // Four updates of 0.125 add up to exactly 0.5, a sum without rounding error. The dummy is
    // still active at that point, so its duration must be exceeded and not just reached; the fifth
    // update does that.
    for (int i = 0; i < 4; ++i)
    {
        dummy.Update(0.125f);
        EXPECT_TRUE(dummy.IsActive());
    }
    dummy.Update(0.125f);
    EXPECT_FALSE(dummy.IsActive());
    EXPECT_FALSE(dummy.IsMoving());
    ASSERT_TRUE(dummy.Start(ActorIdle_Alert));
    // Ends it at once, with no further update needed.
    dummy.Stop();
    EXPECT_FALSE(dummy.IsActive());
}

using ovIdleAnimsDeathTest = ovIdleAnimsTest;

// The suite name ends in DeathTest, which makes GoogleTest run it ahead of the ordinary suites.
// Records are built inside the statements where possible, so they exist only in the child process,
// and the brackets in the patterns are escaped because they are regular expressions.
TEST_F(ovIdleAnimsDeathTest, BadRecordsAndIndicesAreFatal)
{
    EXPECT_DEATH((ovTest::FatalToStderr(), ovIdleAnims(nullptr)), "\\[ovIdleAnims::ovIdleAnims\\] no static data");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovIdleAnimsStaticData* data = Record();
            data->m_alertCount = 0;
            data->m_relaxedCount = -1;
            ovIdleAnims idle(data);
        },
        "\\[ovIdleAnims::ovIdleAnims\\] no anims");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovIdleAnimsStaticData* data = Record();
            data->m_actor = nullptr;
            ovIdleAnims idle(data);
        },
        "\\[ovIdleAnims::ovIdleAnims\\] no actorBase");
    // The record has a single alert idle, so 0 is the only valid index. An index beyond a filled
    // set is fatal, while an empty set above merely returned false.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovIdleAnims idle(Record());
            idle.StartN(1, ActorIdle_Alert);
        },
        "\\[ovIdleAnims::StartN\\] animNumber is out of range.");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovIdleAnimController(nullptr, m_actor, 0)),
                 "\\[ovIdleAnimController::ovIdleAnimController\\] No static data on construction");
    // A record left at its defaults names neither a clip nor a sound, so the idle would have
    // nothing to play and nothing to end it.
    ovIdleAnimStaticData empty;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovIdleAnimController(&empty, m_actor, 0)),
                 "\\[ovIdleAnimController::ovIdleAnimController\\] Cannot have both controller and sound "
                 "unspecified!");
}

} // namespace ovIdleAnimsTests
