/*
 * Runs an animation script against one target animation and checks what its play, weight and
 * playback type events do to the target's controller. The fixture registers the source "walk" with
 * the actor and keeps the resulting controller as the target; Run then steps the script's own
 * controller between two times and applies it, so the effect shows up in the target's time, weight
 * and flags. Events have to be in the script and bound by target name before Apply can act on
 * them. Further tests pass scripts through bytes and text, and let a controller outlive its
 * script.
 */
#include "animation/BK_AnimationScript.h"

#include "BK_AnimationTestHelpers.h"

#include "animation/BK_AnimationActor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Param1 goes through a setter because the same parameter can also be set as an integer with
// SetParam1Int; a playback type event is built with 0 here and given its integer afterwards. The
// tests hand the new event to AddEvent and do not delete it themselves.
bkAnimationScriptEvent* Event(int type, const char* target, float start, float end, float p1, float p2)
{
    bkAnimationScriptEvent* e = new bkAnimationScriptEvent;
    e->m_type = type;
    e->m_controllerName = target;
    e->m_startTime = start;
    e->m_endTime = end;
    e->SetParam1(p1);
    e->m_param2 = p2;
    return e;
}

// An actor with a 4-second source "walk" and a script of length 10 played by its own controller.
class bkAnimationScriptTest : public bkTest::ActorFixture
{
protected:
    void SetUp() override
    {
        bkTest::ActorFixture::SetUp();
        m_walk = std::make_unique<bkTest::TestSource>(4.0f, "walk");
        // The actor gets a raw pointer, so m_walk has to stay alive for as long as the actor may
        // use it.
        m_target = m_actor->RegisterAnimation(m_walk.get());
        m_script = std::make_unique<bkAnimationScript>();
        m_script->SetName("cue");
        m_script->SetLength(10.0f);
    }
    void TearDown() override
    {
        // The script goes first and the source last, after the base fixture has been torn down.
        m_script.reset();
        bkTest::ActorFixture::TearDown();
        m_walk.reset();
    }

    // The script controller run from time p to time t (backwards when t < p), then applied.
    void Run(float p, float t)
    {
        // Registered on the first call and kept, so a test can add its events before the
        // controller exists, and later calls reuse the same controller with any weight the test
        // has set on it.
        if (m_controller == nullptr)
            m_controller = m_actor->RegisterAnimation(m_script.get());
        m_controller->SetPlaying(true);
        m_controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        m_controller->SetTime(p);
        m_controller->SetPlayReverse(t < p);
        // The step is a positive amount and the direction comes from the reverse flag: Run(2.0,
        // 1.5) sets the time to 2.0, reverses and updates by 0.5.
        m_controller->Update(t > p ? t - p : p - t);
        m_controller->Apply();
    }

    std::unique_ptr<bkTest::TestSource> m_walk;
    std::unique_ptr<bkAnimationScript> m_script;
    bkAnimationController* m_target = nullptr;
    bkAnimationController* m_controller = nullptr;
};

TEST_F(bkAnimationScriptTest, PlayEventsActInsideTheirWindowAndWhenCrossingItsEnds)
{
    struct Case
    {
        bkAnimationPlaybackType type;
        float start, end, p, t;
        bool playing;
        float time;
    };
    const auto once = bkAnimationPlaybackType::once;
    const auto hold = bkAnimationPlaybackType::onceAndHold;
    // With entry 0.25, exit 0.75 and a 4-second source, entry × length is 1 and exit × length is
    // 3. A time of 3.5 in the last column means the event left the target alone.
    const Case cases[] = {
        // Forward over the end: a once target stops at 0, an onceAndHold one goes to exit × length.
        {once, 0.5f, 1.0f, 0.9f, 1.1f, false, 0.0f},
        {hold, 0.5f, 1.0f, 0.9f, 1.1f, true, 3.0f},
        // Backward over the start: entry × length, or stopped at 0.
        {hold, 1.8f, 3.0f, 2.0f, 1.5f, true, 1.0f},
        {once, 1.8f, 3.0f, 2.0f, 1.5f, false, 0.0f},
        // Halfway: (0.25 + 0.5 × 0.5) × 4.
        {once, 1.0f, 2.0f, 1.25f, 1.5f, true, 2.0f},
        {hold, 1.0f, 2.0f, 1.75f, 1.5f, true, 2.0f},
        // Reaching the start or the end exactly is not inside; crossing away from an end does nothing.
        {once, 1.0f, 2.0f, 0.5f, 1.0f, true, 3.5f},
        {once, 1.0f, 2.0f, 2.5f, 2.0f, true, 3.5f},
        {once, 1.0f, 2.0f, 0.5f, 0.75f, true, 3.5f},
    };
    // The window of 0 to 0 is overwritten: each case puts its own start and end into this same
    // event, so the event is added once.
    m_script->AddEvent(Event(scriptEventPlay, "walk", 0.0f, 0.0f, 0.25f, 0.75f));
    for (const Case& c : cases)
    {
        bkAnimationScriptEvent* e = m_script->GetEvent(0);
        e->m_startTime = c.start;
        e->m_endTime = c.end;
        m_target->SetPlaybackType(c.type);
        m_target->SetPlaying(true);
        // None of these events can produce 3.5, so an untouched target is told apart from one that
        // was set to 0, 1, 2 or 3.
        m_target->SetTime(3.5f);
        Run(c.p, c.t);
        EXPECT_EQ(m_target->IsPlaying(), c.playing) << c.p << " to " << c.t;
        EXPECT_FLOAT_EQ(m_target->GetTime(), c.time) << c.p << " to " << c.t;
    }
}

TEST_F(bkAnimationScriptTest, APlayEventPausesItsTargetAndRunsItTheScriptsWay)
{
    m_script->AddEvent(Event(scriptEventPlay, "walk", 1.0f, 2.0f, 0.25f, 0.75f));
    Run(1.0f, 1.5f);
    EXPECT_TRUE(m_target->IsPlaying());
    // The target counts as playing yet is paused, its time being set by the event: halfway through
    // the window gives (0.25 + 0.5 × 0.5) × 4 = 2.
    EXPECT_TRUE(m_target->IsPaused());
    EXPECT_FALSE(m_target->GetPlayReverse());
    EXPECT_FLOAT_EQ(m_target->GetTime(), 2.0f);
    // Coming back from 1.75 to the same script time gives the same target time; only the direction
    // differs.
    Run(1.75f, 1.5f);
    EXPECT_TRUE(m_target->GetPlayReverse());
    EXPECT_FLOAT_EQ(m_target->GetTime(), 2.0f);
}

TEST_F(bkAnimationScriptTest, WeightAndPlaybackTypeEvents)
{
    m_script->AddEvent(Event(scriptEventWeight, "walk", 1.0f, 2.0f, 0.2f, 1.0f));
    bkAnimationScriptEvent* type = Event(scriptEventPlaybackType, "walk", 1.0f, 2.0f, 0.0f, 0.0f);
    // Has to follow Event, which writes 0 to param1 as a float.
    type->SetParam1Int(static_cast<int32_t>(bkAnimationPlaybackType::pingPong));
    m_script->AddEvent(type);
    // No animation is registered under "nobody", so this event has no target to act on and must
    // not disturb the other two.
    m_script->AddEvent(Event(scriptEventWeight, "nobody", 1.0f, 2.0f, 0.0f, 0.0f));
    Run(1.25f, 1.5f);
    // Halfway from 1 to 2 the weight is 0.2 + 0.5 × (1.0 - 0.2) = 0.6.
    EXPECT_FLOAT_EQ(m_target->GetWeight(), 0.6f);
    EXPECT_EQ(m_target->GetPlaybackType(), bkAnimationPlaybackType::pingPong);
    // Stepping over the end at 2 leaves the final weight, not the 0.6 last applied inside the
    // window.
    Run(1.5f, 2.5f);
    EXPECT_FLOAT_EQ(m_target->GetWeight(), 1.0f);

    // A script controller of almost no weight does nothing.
    m_target->SetWeight(0.5f);
    m_controller->SetWeight(0.0005f);
    // The same step gave 0.6 above, so a weight still at 0.5 shows that the event was not applied.
    Run(1.25f, 1.5f);
    EXPECT_EQ(m_target->GetWeight(), 0.5f);
}

TEST_F(bkAnimationScriptTest, EventsKeepTheirOrderThroughReadingAndCloning)
{
    m_script->AddEvent(Event(scriptEventPlay, "walk", 0.0f, 1.0f, 0.0f, 1.0f));
    m_script->AddEvent(Event(scriptEventWeight, "run", 1.0f, 2.0f, 0.5f, 1.0f));
    bkAnimationScriptEvent* type = Event(scriptEventPlaybackType, "walk", 2.0f, 3.0f, 0.0f, 0.0f);
    type->SetParam1Int(2);
    m_script->AddEvent(type);
    const std::string bytes = bkTest::WriteBytes([&](hrSerialiser& s) { m_script->Serialise(s); });

    bkAnimationScript read;
    EXPECT_TRUE(bkTest::ReadBytes(bytes, [&](hrSerialiser& s) { read.Serialise(s); }));
    std::unique_ptr<bkAnimationSource> copy(read.Clone());
    // The script read back and its clone must both write the very bytes the first script wrote,
    // which also covers fields not checked one by one.
    for (bkAnimationScript* script : {&read, static_cast<bkAnimationScript*>(copy.get())})
    {
        ASSERT_EQ(script->GetEventCount(), 3);
        EXPECT_EQ(script->GetEvent(0)->m_type, scriptEventPlay);
        EXPECT_EQ(script->GetEvent(1)->m_controllerName, "run");
        EXPECT_EQ(script->GetEvent(2)->GetParam1Int(), 2);
        EXPECT_EQ(script->GetLength(), 10.0f);
        EXPECT_EQ(bkTest::WriteBytes([&](hrSerialiser& s) { script->Serialise(s); }), bytes);
    }
}

// A script controller made before the events are read binds them when they arrive; a controller
// outliving its script does nothing.
TEST_F(bkAnimationScriptTest, ControllersFollowTheirScript)
{
    // Registered directly, not through Run, so that the controller exists while the script still
    // has no events.
    m_controller = m_actor->RegisterAnimation(m_script.get());
    EXPECT_EQ(m_script->GetAnimatedNodeNameCount(), 1);
    EXPECT_EQ(m_script->GetAnimatedNodeName(0), "cue");
    m_script->AddEvent(Event(scriptEventWeight, "walk", 0.0f, 2.0f, 0.0f, 1.0f));
    auto* controller = static_cast<bkAnimationControllerScript*>(m_controller);
    ASSERT_EQ(controller->GetBindingCount(), 1);
    EXPECT_EQ(controller->GetBindingTarget(0), m_target);
    // At 0.5 s in the window from 0 to 2 the event would set the weight to 0.25; with the script
    // gone it stays at 1.
    m_script.reset();
    controller->SetPlaying(true);
    controller->Update(0.5f);
    controller->Apply();
    EXPECT_EQ(m_target->GetWeight(), 1.0f);
}

class bkAnimationScriptTextTest : public hrTest::SerialiserFolder
{
};

// A playback type in text is the integer the word holds.
TEST_F(bkAnimationScriptTextTest, APlaybackTypeReadsAsItsInteger)
{
    // The text holds one event whose type is given as 3, expected to read as
    // scriptEventPlaybackType. The 3 on the PlaybackType line is that event's param1 and has to
    // come back through GetParam1Int.
    const std::string text = "~bkAnimationScript \"cue\"\n{\n"
                             "\tVersion\t1\n"
                             "\tscriptEventCount:\t1\n"
                             "\tscriptLength:\t4\n"
                             "\t~script\n\t{\n"
                             "\t\t~scriptEvent\n\t\t{\n"
                             "\t\t\tscriptEventType:\t" +
                             hrTest::Line(0, "CordaneScriptEventType", "3") +
                             "\t\t\t\n"
                             "\t\t\t~eventArray\n\t\t\t{\n"
                             "\t\t\t\tControllerName:\twalk\n"
                             "\t\t\t\tEventStartTime:\t0.5\n"
                             "\t\t\t\tEventEndTime:\t1.5\n"
                             "\t\t\t\tPlaybackType\t3\n"
                             "\t\t\t}\n"
                             "\t\t}\n"
                             "\t}\n"
                             "}\n";
    bkAnimationScript read;
    EXPECT_TRUE(ReadText(text, [&](hrSerialiser& s) { read.Serialise(s); }));
    ASSERT_EQ(read.GetEventCount(), 1);
    const bkAnimationScriptEvent* e = read.GetEvent(0);
    EXPECT_EQ(e->m_type, scriptEventPlaybackType);
    EXPECT_EQ(e->m_controllerName, "walk");
    EXPECT_EQ(e->m_startTime, 0.5f);
    EXPECT_EQ(e->m_endTime, 1.5f);
    EXPECT_EQ(e->GetParam1Int(), 3);
    EXPECT_EQ(read.GetLength(), 4.0f);
}

} // namespace
