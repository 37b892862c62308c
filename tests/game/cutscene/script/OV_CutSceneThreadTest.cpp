// Cut-scene threads read from source text and their stored form over the test level: statements one
// after another in time, the unused time handed on, starting on events and stopping.

#include "game/cutscene/script/OV_CutSceneThread.h"

#include "tests/game/cutscene/OV_CutSceneLevelFixture.h"

#include "game/cutscene/script/OV_CutSceneControlStatements.h"
#include "game/cutscene/script/OV_CutSceneSoundEffectStatements.h"

#include "files/HR_FileStream.h"

#include <gtest/gtest.h>

namespace
{

// Loads threads from source and drives them with hand-picked steps or with events, checking the
// clock, the current statement and the hero's shown attribute, which makeVisible changes. Time
// left over by one statement goes to the next within the same update, so instant statements run in
// the step that ends a wait. An event that starts a thread also steps it at once by the game's
// static step time, which the fixture sets to 0.5. The last test stores a thread and reads it back
// against the script that owns the names it uses.
constexpr uint32_t c_threadShown = 0x2;

// Counts the calls and ignores the event's name and data, so it must wait on a single event for
// the count to mean anything.
class ThreadEventCount : public ovEventHandler
{
public:
    void CallBack(const char*, void*) override { ++m_calls; }
    int m_calls = 0;
};

class ovCutSceneThreadTest : public ovTest::CutSceneLevel
{
protected:
    void SetUp() override
    {
        // The base goes first, because it makes the hero used below.
        CutSceneLevel::SetUp();
        // An event steps a thread by this value. At 0.5 the sums in the tests are exact in binary.
        ovGame::SetStepTime(0.5f);
        m_hero->SetAttribute(c_threadShown, true);
    }
    void TearDown() override
    {
        // The step time is static and would otherwise stay at 0.5 for the tests that follow.
        ovGame::SetStepTime(1.0f / 30.0f);
        CutSceneLevel::TearDown();
    }
    bool HeroShown() const { return m_hero->HasAttribute(c_threadShown); }

};

TEST_F(ovCutSceneThreadTest, InstantStatementsRunInTheStepTheWaitEndsWithItsOvershoot)
{
    ThreadEventCount done;
    ovEvent::WaitEvent("Done", &done);
    ovCutSceneThread* thread = LoadThread("thread main\n{\n  waitTime 1 // a second\n  makeVisible hero false\n"
                                          "  triggerEvent Done\n  waitTime 0.3\n}\n");
    // The remark after the first wait is not counted as a statement.
    ASSERT_EQ(thread->GetNumStatements(), 4);
    EXPECT_TRUE(thread->IsRunning());
    EXPECT_STREQ(thread->GetName(), "main");
    // Two steps bring the wait to 0.8 of its 1 second, so nothing behind it may have run yet.
    thread->Update(0.4f);
    thread->Update(0.4f);
    EXPECT_TRUE(HeroShown());
    EXPECT_EQ(done.m_calls, 0);
    // The wait ends 0.2 into the step: both instant statements run, the last wait gets the 0.2.
    thread->Update(0.4f);
    EXPECT_FALSE(HeroShown());
    EXPECT_EQ(done.m_calls, 1);
    EXPECT_EQ(thread->GetCurrent(), 3);
    EXPECT_FALSE(thread->IsDone(3));
    // The last wait already has 0.2, and 0.15 more makes 0.35, past its 0.3.
    thread->Update(0.15f);
    EXPECT_TRUE(thread->IsDone(3));
    // Past the last statement only the clock moves.
    thread->Update(5.0f);
    EXPECT_EQ(thread->GetCurrent(), 3);
    EXPECT_EQ(done.m_calls, 1);
    // The clock sums every step, also those after the last statement: 3 x 0.4 + 0.15 + 5 = 6.35.
    EXPECT_FLOAT_EQ(thread->GetClock(), 6.35f);
    // The handler is a local object and must be taken off the event before it goes out of scope,
    // or the event would keep a pointer to a dead object.
    ovEvent::UnwaitEvent(&done);
}

TEST_F(ovCutSceneThreadTest, AnEventHeaderWaitsThenStepsAtOnceWithTheGamesStepTime)
{
    ovCutSceneThread* thread = LoadThread("thread late Go\n{\nwaitTime 0.5\nmakeVisible hero false\n}\n");
    EXPECT_FALSE(thread->IsRunning());
    EXPECT_STREQ(thread->GetTriggerEvent(), "Go");
    // The script is switched off so that the check at the end can show the event switching it on
    // again.
    m_script->Activate(false);
    ovEvent::TriggerEvent("Other", nullptr);
    EXPECT_FALSE(thread->IsRunning());
    ovEvent::TriggerEvent("Go", nullptr);
    EXPECT_TRUE(thread->IsRunning());
    // The clock shows exactly one step of 0.5, made inside TriggerEvent; nothing here calls
    // Update.
    EXPECT_EQ(thread->GetClock(), 0.5f);
    // The wait of 0.5 ends exactly with the step. No time is left, and the instant statement
    // behind it still runs.
    EXPECT_FALSE(HeroShown());
    EXPECT_TRUE(m_script->IsActive());

    // While cut-scenes are disabled no event starts a thread.
    ovCutSceneThread* quiet = LoadThread("thread quiet Hush\n{\nwaitTime 1\n}\n");
    ovCutSceneSystem::SetCutScenesDisabled(true);
    ovEvent::TriggerEvent("Hush", nullptr);
    EXPECT_FALSE(quiet->IsRunning());
    EXPECT_EQ(quiet->GetClock(), 0.0f);
}

TEST_F(ovCutSceneThreadTest, HeadersDecideRunningWaitingAndTheName)
{
    // A header without a name gives the name "NULL" as text. A thread without an event runs from
    // load, except CleanUp, which has to be started. A missing or empty block is no error and
    // gives a running thread with no statements.
    const struct
    {
        const char* source;
        const char* name;
        const char* trigger;
        bool running;
        int statements;
    } cases[] = {
        {"thread\n{\nwaitTime 1\n}", "NULL", "", true, 1},
        {"thread CleanUp\n{\nwaitTime 1\n}", "CleanUp", "", false, 1},
        // A brace on the header line is a third header word: the thread waits for "{".
        {"thread braced {\nwaitTime 1\n}", "braced", "{", false, 1},
        // Four words: neither runs nor waits.
        {"thread a b c\n{\nwaitTime 1\n}", "", "", false, 1},
        {"thread empty\n{\n \n}", "empty", "", true, 0},
        {"thread none", "none", "", true, 0},
    };
    for (const auto& c : cases)
    {
        // Each load adds a thread to the same script, so the row numbers serve as thread indices
        // below: 1 is CleanUp, 2 is braced and 3 is the header of four words.
        ovCutSceneThread* thread = LoadThread(c.source);
        EXPECT_STREQ(thread->GetName(), c.name) << c.source;
        EXPECT_STREQ(thread->GetTriggerEvent(), c.trigger) << c.source;
        EXPECT_EQ(thread->IsRunning(), c.running) << c.source;
        EXPECT_EQ(thread->GetNumStatements(), c.statements) << c.source;
    }
    // The clean-up thread runs when started.
    ovCutSceneThread* cleanUp = m_script->GetThread(1);
    cleanUp->Run(true);
    EXPECT_TRUE(cleanUp->IsRunning());
    // None of the four header words was taken as an event, so triggering one of them starts
    // nothing.
    ovEvent::TriggerEvent("b", nullptr);
    EXPECT_FALSE(m_script->GetThread(3)->IsRunning());
    ovEvent::TriggerEvent("{", nullptr);
    EXPECT_TRUE(m_script->GetThread(2)->IsRunning());
}

TEST_F(ovCutSceneThreadTest, UnknownKeywordsAreLoggedAndAGluedStatementLosesItsFirstCharacter)
{
    ovCutSceneThread* thread = LoadThread("thread glued\n{waitTime 1\njump hero\nwaitTime 2\nmove hero nowhere 1\n}");
    // Of the four lines in the block, the second wait alone survives. A bad line is left out and
    // reading goes on with the next.
    ASSERT_EQ(thread->GetNumStatements(), 1);
    EXPECT_EQ(thread->GetStatement(0)->GetTotalTime(), 2.0f);
    EXPECT_TRUE(ovCutSceneSystem::m_compileErrorFound);
    const std::string log = Log();
    EXPECT_NE(log.find("Unknown statement type \"aitTime\""), std::string::npos) << log;
    EXPECT_NE(log.find("Unknown statement type \"jump\""), std::string::npos) << log;
    // The keyword move is known but its target is not, so the log quotes the line instead of
    // calling the type unknown.
    EXPECT_NE(log.find("move hero nowhere 1"), std::string::npos) << log;
}

TEST_F(ovCutSceneThreadTest, StoppingAThreadStopsTheLoopingSoundsItPlays)
{
    ovCutSceneThread* thread =
        LoadThread("thread noise\n{\ndoAction hum playSound HoverDroid_Hover Vector3D(0,0,0) false 10\n}");
    ASSERT_EQ(thread->GetNumStatements(), 1);
    thread->Update(0.1f);
    // The sound sits two levels down: the thread holds the doAction, which holds the playSound.
    // The casts rely on that order in the source above.
    auto* action = static_cast<ovStatementDoAction*>(thread->GetStatement(0));
    const uint32_t voice = static_cast<ovStatementPlaySound*>(action->GetStatement())->GetVoice();
    ASSERT_NE(voice, 0u);
    // The player finds the same voice by its sound, which shows that the loop really plays before
    // the stop.
    EXPECT_EQ(Looping().GetUniqueIDFromSoundID(ovSoundList::HoverDroid_Hover), voice);
    thread->Run(false);
    EXPECT_FALSE(thread->IsRunning());
    // Every slot is searched, so a loop left under another voice number would be found too.
    bool playing = false;
    for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        playing = playing || ovLoopingSoundPlayer::Slot(i).inUse;
    EXPECT_FALSE(playing);
}

TEST_F(ovCutSceneThreadTest, ATriggerOfItsOwnEventSetsItRunningWithoutSteppingAgain)
{
    ovCutSceneThread* thread = LoadThread("thread echo Ping\n{\ntriggerEvent Ping\nwaitTime 2\n}");
    ovEvent::TriggerEvent("Ping", nullptr);
    EXPECT_TRUE(thread->IsRunning());
    // The thread's first statement triggers Ping again while the first step is still running. A
    // second step inside it would bring the clock to 1.0.
    EXPECT_EQ(thread->GetClock(), 0.5f);
    EXPECT_EQ(thread->GetCurrent(), 1);
    // A step of zero hands nothing on: the wait of 2 seconds is still open after the 0.5 at most
    // that it has been given.
    EXPECT_NEAR(thread->GetStatement(1)->Update(0.0f), 0.0f, 1e-6f);
}

TEST_F(ovCutSceneThreadTest, ResetsRewindThreadsStartedByEvents)
{
    ovCutSceneThread* thread = LoadThread("thread late Go\n{\nwaitTime 0.25\nmakeVisible hero false\n}");
    ovCutSceneThread* always = LoadThread("thread always\n{\nwaitTime 0.25\n}");
    ovEvent::TriggerEvent("Go", nullptr);
    always->Update(0.5f);
    // The event's step of 0.5 ends the wait of 0.25 and leaves 0.25, so the second statement is
    // done as well.
    EXPECT_TRUE(thread->IsDone(1));
    m_script->ResetAllThreads();
    EXPECT_FALSE(thread->IsRunning());
    EXPECT_FALSE(thread->IsDone(0));
    EXPECT_EQ(thread->GetClock(), 0.0f);
    // A thread that runs from load is not rewound.
    EXPECT_TRUE(always->IsDone(0));

    // Shown again by hand, so that the check after the second event sees the statement run anew.
    m_hero->SetAttribute(c_threadShown, true);
    ovEvent::TriggerEvent("Go", nullptr);
    EXPECT_FALSE(HeroShown());
    // ResetThread rewinds and runs at the next update.
    m_hero->SetAttribute(c_threadShown, true);
    m_script->ResetThread("late");
    thread->Update(0.1f);
    EXPECT_TRUE(thread->IsRunning());
    // The wait has 0.1 of its 0.25. Together with the clock at 0.1 this shows that ResetThread
    // itself makes no step, unlike an event.
    EXPECT_FALSE(thread->IsDone(0));
    EXPECT_FLOAT_EQ(thread->GetClock(), 0.1f);
}

TEST_F(ovCutSceneThreadTest, TheStoredFormRoundTripsInTextAndBinary)
{
    ovCutSceneThread* thread =
        LoadThread("thread story Go\n{\nwaitTime 1\nmove hero path 2\nkeyframe cam spot timeToTake 1\n"
                   "playAnim hero walk loop 3 2\nplaySound Pea_Fire String(hero) false 1\n"
                   "specialEffect cropIn 0.5\ncameraInterest cam hero head\nmakeVisible hero true\n"
                   "doAction hum playSound HoverDroid_Hover Vector3D(1,2,3) false 4\n"
                   "command this EnableEarlyOut Bool(false)\ntriggerEvent Done\nwaitEvent Done\n}");
    ASSERT_EQ(thread->GetNumStatements(), 12);
    for (bool binary : {false, true})
    {
        const std::string stored = Store(*thread, binary);
        // The reader gets the same script, since the stored names of actors and curves are looked
        // up there.
        ovCutSceneThread read(m_script.get());
        // The binary stream reads from this buffer without being given its own, so the copy must
        // outlive the stream.
        std::string copy = stored;
        Write("host/thread.cst", stored);
        std::unique_ptr<hrStream> in;
        if (binary)
            in = std::make_unique<hrBinaryMemoryInputStream>(copy.data(), static_cast<int>(copy.size()));
        else
            in = std::make_unique<hrTextFileInputStream>("thread.cst");
        {
            // The inner block ends the serialiser before the stream it points to.
            hrSerialiser s(in.get());
            read.Serialise(s);
            EXPECT_TRUE(s.Good()) << binary;
        }
        EXPECT_EQ(read.GetNumStatements(), 12) << binary;
        EXPECT_STREQ(read.GetName(), "story");
        EXPECT_STREQ(read.GetTriggerEvent(), "Go");
        EXPECT_FALSE(read.IsRunning());
        // Storing the thread again and comparing the bytes covers the statements' values, which
        // the checks above do not look at.
        EXPECT_EQ(Store(read, binary), stored) << binary;
    }
    // A stored statement naming a curve the script lacks is dropped on reading.
    ovCutSceneScript bare;
    ovCutSceneThread lacking(&bare);
    const std::string stored = Store(*thread, true);
    std::string copy = stored;
    hrBinaryMemoryInputStream in(copy.data(), static_cast<int>(copy.size()));
    hrSerialiser s(&in);
    lacking.Serialise(s);
    EXPECT_TRUE(s.Good());
    // Five of the twelve statements are dropped. The read still counts as good and the others
    // load, so a dropped statement does not throw off the reading of those behind it.
    EXPECT_EQ(lacking.GetNumStatements(), 7);
}

} // namespace
