/*
 * Exercises the event board: a fixed table of names, a fixed pool of wait nodes, and triggers that
 * call the waiting subscribers. Subscribers are either Recorder objects passed to WaitEvent or
 * Listener members bound through ovEventCallBack, and both write "tag:event" into one log, so call
 * order can be compared as a list. Each test gets a newly started board, which makes slot numbers
 * and free counts predictable. Running out of names, nodes or dispatch space is fatal and is
 * checked with death tests.
 */
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/core/OV_Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Records its calls into a shared log under its tag.
class Recorder : public ovEventHandler
{
public:
    Recorder(std::vector<std::string>& log, const char* tag) : m_log(log), m_tag(tag) {}
    void CallBack(const char* eventName, void* data) override
    {
        m_log.push_back(m_tag + ":" + eventName);
        // Keeps the pointer as received, so a test can check that the trigger's data arrives
        // unchanged.
        m_lastData = data;
    }
    void* m_lastData = nullptr;

private:
    // A reference to the test's log, which must outlive the recorder.
    std::vector<std::string>& m_log;
    std::string m_tag;
};

// A member-function subscriber; its reaction is chosen by the test.
struct Listener
{
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // May be left empty; OnEvent then just logs.
    std::function<void()> reaction;
    void OnEvent(const char* eventName, void*)
    {
        // Logged before the reaction runs, so whatever a nested trigger logs comes after this
        // entry.
        log->push_back(tag + ":" + eventName);
        if (reaction)
            reaction();
    }
};

class ovEventTest : public testing::Test
{
protected:
    void SetUp() override { ovEvent::Startup(); }
    void TearDown() override { ovEvent::Shutdown(); }

    std::vector<std::string> m_log;
};

// Makes distinct names that match none of the global events.
std::string Name(int i)
{
    return "event" + std::to_string(i);
}

} // namespace

TEST_F(ovEventTest, FreshBoardHoldsTheGlobalEvents)
{
    EXPECT_STREQ(ovEvent::GetEventName(0), "CutSceneStartEvent");
    EXPECT_STREQ(ovEvent::GetEventName(1), "CutSceneOverFreeEvent");
    EXPECT_STREQ(ovEvent::GetEventName(2), "CutSceneOverRestartGame");
    for (int i = 0; i < ovEvent::c_globalEventCount; ++i)
        EXPECT_STREQ(GlobalEventsTable[i], ovEvent::GetEventName(i));
    // The table has 200 slots and the global events take the first three, which leaves 197. The
    // first name a test registers therefore gets index 3.
    EXPECT_EQ(ovEvent::FreeEventCount(), 197);
    EXPECT_EQ(ovEvent::FreeWaitCount(), 300);

    // A name already known and an empty name take no slot, and waiting on the empty name takes no
    // node.
    ovEvent::RegisterEvent("CutSceneOverFreeEvent");
    ovEvent::RegisterEvent("");
    Recorder recorder(m_log, "r");
    ovEvent::WaitEvent("", &recorder);
    EXPECT_EQ(ovEvent::FreeEventCount(), 197);
    EXPECT_EQ(ovEvent::FreeWaitCount(), 300);

    // A trigger of an unknown name calls nobody and does not register it.
    ovEvent::TriggerEvent("Nobody", nullptr);
    EXPECT_EQ(ovEvent::FindEvent("Nobody"), -1);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ovEventTest, NamesAreCopiedAndComparedWithCase)
{
    char name[] = "DoorOpen";
    Recorder recorder(m_log, "r");
    // Waiting on an unknown name registers it, so no RegisterEvent is needed first.
    ovEvent::WaitEvent(name, &recorder);
    EXPECT_EQ(ovEvent::FindEvent("DoorOpen"), 3);
    // Changing the caller's buffer afterwards does not affect the board, which holds its own copy.
    name[0] = 'X';
    EXPECT_EQ(ovEvent::FindEvent("DoorOpen"), 3);
    ovEvent::TriggerEvent("dooropen", nullptr);
    EXPECT_TRUE(m_log.empty());
    int data = 7;
    ovEvent::TriggerEvent("DoorOpen", &data);
    EXPECT_EQ(m_log, (std::vector<std::string>{"r:DoorOpen"}));
    EXPECT_EQ(recorder.m_lastData, &data);
}

TEST_F(ovEventTest, TableHoldsTwoHundredNamesThenIsFatal)
{
    for (int i = 0; i < 197; ++i)
        ovEvent::RegisterEvent(Name(i).c_str());
    EXPECT_EQ(ovEvent::FreeEventCount(), 0);
    // event0 went into slot 3, so event196 sits in slot 199, the last one.
    EXPECT_EQ(ovEvent::FindEvent("event196"), 199);
    // A full table still accepts a name it already holds; only a new one is fatal.
    ovEvent::RegisterEvent("event5");
    // The statement runs in a child process, so the failed call leaves this board as it was.
    // FatalToStderr is called inside it because the pattern is matched against the child's stderr.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovEvent::RegisterEvent("OneTooMany");
        },
        "\\[ovEvent::RegisterEvent\\] no free events slots remain for new event OneTooMany");
    Recorder recorder(m_log, "r");
    // WaitEvent has to register the new name first and so meets the same limit.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovEvent::WaitEvent("WaitTooMany", &recorder);
        },
        "no free events slots remain for new event WaitTooMany");
}

TEST_F(ovEventTest, WaitNodesRunOutFatally)
{
    std::vector<Recorder> recorders;
    // The board is given the recorders' addresses. Without the reserve, a growing vector would
    // move them and leave those addresses stale.
    recorders.reserve(300);
    for (int i = 0; i < 300; ++i)
    {
        recorders.emplace_back(m_log, "r");
        // 300 waits over 50 names, six on each, use up the nodes long before the name slots.
        ovEvent::WaitEvent(Name(i % 50).c_str(), &recorders.back());
    }
    EXPECT_EQ(ovEvent::FreeWaitCount(), 0);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovEvent::WaitEvent("event1", &recorders[0]);
        },
        "\\[ovEvent::WaitEvent\\] no free wait nodes remain for event event1");
    // Without a name, all waits of this subscriber are dropped. It had one, on event0, so one node
    // comes back.
    ovEvent::UnwaitEvent(&recorders[0]);
    EXPECT_EQ(ovEvent::FreeWaitCount(), 1);
}

TEST_F(ovEventTest, NameLongerThanASlotIsFatal)
{
    // 31 characters is the longest name that fits; one more is fatal.
    std::string longest(31, 'a');
    ovEvent::RegisterEvent(longest.c_str());
    EXPECT_EQ(ovEvent::FindEvent(longest.c_str()), 3);
    std::string tooLong(32, 'b');
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovEvent::RegisterEvent(tooLong.c_str());
        },
        "is longer than 31 characters");
}

TEST_F(ovEventTest, NewestWaitIsCalledFirst)
{
    Recorder first(m_log, "first");
    Recorder second(m_log, "second");
    Recorder third(m_log, "third");
    ovEvent::WaitEvent("Boom", &first);
    ovEvent::WaitEvent("Boom", &second);
    ovEvent::WaitEvent("Boom", &third);
    ovEvent::TriggerEvent("Boom", nullptr);
    // The second trigger calls the same three again: a wait lasts until it is removed.
    ovEvent::TriggerEvent("Boom", nullptr);
    EXPECT_EQ(m_log, (std::vector<std::string>{"third:Boom", "second:Boom", "first:Boom", "third:Boom",
                                               "second:Boom", "first:Boom"}));
}

TEST_F(ovEventTest, NamedAndUnnamedUnwait)
{
    Listener listener{&m_log, "l", {}};
    ovEventCallBack<Listener> callback;
    callback.Initialise("Tick", &listener, &Listener::OnEvent);
    // Initialise has already subscribed the callback to Tick, so this adds a second wait on the
    // same name and one trigger calls it twice.
    ovEvent::WaitEvent("Tick", &callback);
    ovEvent::WaitEvent("Tock", &callback);
    ovEvent::TriggerEvent("Tick", nullptr);
    EXPECT_EQ(m_log.size(), 2u);

    // Removes one of the two waits on Tick, not both.
    ovEvent::UnwaitEvent("Tick", &callback);
    m_log.clear();
    ovEvent::TriggerEvent("Tick", nullptr);
    EXPECT_EQ(m_log.size(), 1u);

    // Unwaiting a name nobody registered, or a subscriber that does not wait, does nothing.
    Recorder stranger(m_log, "s");
    ovEvent::UnwaitEvent("Unknown", &callback);
    ovEvent::UnwaitEvent("Tick", &stranger);

    // Drops the remaining waits on Tick and Tock, which brings the free nodes from 298 back to
    // 300.
    ovEvent::UnwaitEvent(&callback);
    m_log.clear();
    ovEvent::TriggerEvent("Tick", nullptr);
    ovEvent::TriggerEvent("Tock", nullptr);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(ovEvent::FreeWaitCount(), 300);
}

TEST_F(ovEventTest, DispatchUsesTheListAsItStoodAtTheTrigger)
{
    Listener late{&m_log, "late", {}};
    ovEventCallBack<Listener> lateCallback;
    Recorder victim(m_log, "victim");
    Listener actor{&m_log, "actor", {}};
    ovEventCallBack<Listener> actorCallback;
    actor.reaction = [&]
    {
        // Removing a subscriber that was copied and adding one: neither changes this dispatch.
        ovEvent::UnwaitEvent("Go", &victim);
        // The reaction runs again in the second dispatch, and initialising a bound callback twice
        // is fatal.
        if (!lateCallback.IsInitialised())
            lateCallback.Initialise("Go", &late, &Listener::OnEvent);
        ovEvent::TriggerEvent("Other", nullptr);
    };
    ovEvent::WaitEvent("Go", &victim);
    // Subscribed after the victim, so the actor is called first and can remove the victim before
    // its turn.
    actorCallback.Initialise("Go", &actor, &Listener::OnEvent);
    Recorder other(m_log, "other");
    ovEvent::WaitEvent("Other", &other);

    ovEvent::TriggerEvent("Go", nullptr);
    // The nested trigger finishes before the outer dispatch goes on, and the victim is still
    // called after being removed. A subscriber therefore has to stay alive until the running
    // dispatch is over.
    EXPECT_EQ(m_log, (std::vector<std::string>{"actor:Go", "other:Other", "victim:Go"}));
    m_log.clear();
    ovEvent::TriggerEvent("Go", nullptr);
    // Now the changes show: late is the newest wait and comes first, and the victim is gone.
    EXPECT_EQ(m_log, (std::vector<std::string>{"late:Go", "actor:Go", "other:Other"}));
}

TEST_F(ovEventTest, SixtyFourWaitersAtMost)
{
    std::vector<Recorder> recorders;
    recorders.reserve(65);
    for (int i = 0; i < 64; ++i)
    {
        recorders.emplace_back(m_log, "r");
        ovEvent::WaitEvent("Crowd", &recorders.back());
    }
    ovEvent::TriggerEvent("Crowd", nullptr);
    EXPECT_EQ(m_log.size(), 64u);
    recorders.emplace_back(m_log, "r");
    // The 65th wait itself is accepted. The limit belongs to the trigger, which copies the waiters
    // into an array of 64.
    ovEvent::WaitEvent("Crowd", &recorders.back());
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovEvent::TriggerEvent("Crowd", nullptr);
        },
        "\\[ovEventSystem - ovTempWaitNodeArray\\] ovTempWaitNodeArray array \\(max size = 64\\) has "
        "overrun.");
}

TEST_F(ovEventTest, CallBackBindingLifecycle)
{
    Listener listener{&m_log, "l", {}};
    ovEventCallBack<Listener> callback;
    EXPECT_FALSE(callback.IsInitialised());
    // Unbinding a callback that was never bound does nothing.
    callback.UnInitialise();
    callback.Initialise("Ping", &listener, &Listener::OnEvent);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            callback.Initialise("Ping", &listener, &Listener::OnEvent);
        },
        "ovEventCallBack::Initialise\\(\\):  Already initialised");
    callback.UnInitialise();
    ovEvent::TriggerEvent("Ping", nullptr);
    EXPECT_TRUE(m_log.empty());
    // After unbinding, the same callback can be bound again.
    callback.Initialise("Ping", &listener, &Listener::OnEvent);
    ovEvent::TriggerEvent("Ping", nullptr);
    EXPECT_EQ(m_log, (std::vector<std::string>{"l:Ping"}));
    callback.UnInitialise();
}

TEST_F(ovEventTest, RestartForgetsEverything)
{
    Recorder recorder(m_log, "r");
    ovEvent::WaitEvent("Old", &recorder);
    ovEvent::Startup(); // started already: nothing changes
    EXPECT_EQ(ovEvent::FindEvent("Old"), 3);
    // Only a shutdown followed by a startup empties the board, dropping names and waits alike.
    ovEvent::Shutdown();
    ovEvent::Startup();
    EXPECT_EQ(ovEvent::FindEvent("Old"), -1);
    EXPECT_EQ(ovEvent::FreeEventCount(), 197);
    EXPECT_EQ(ovEvent::FreeWaitCount(), 300);
    ovEvent::TriggerEvent("Old", nullptr);
    EXPECT_TRUE(m_log.empty());
}
