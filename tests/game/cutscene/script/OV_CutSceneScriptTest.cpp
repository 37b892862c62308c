// Cut-scene scripts read from source text, source files and their stored form over the test level:
// definitions found by keyword, threads started by events, the skip and the clean-up threads.

#include "game/cutscene/script/OV_CutSceneScript.h"

#include "tests/game/cutscene/OV_CutSceneLevelFixture.h"

#include "files/HR_FileStream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Intro names no trigger and runs from the load on. React names GuardSeen after its own name and
// waits for that event, which Intro raises in its third statement. The newlines matter, as
// definitions are read line by line.
constexpr char c_sample[] = "actor Cam Camera\n"
                            "creature Guard guard01\n"
                            "event GuardSeen\n"
                            "keyframeDef Start (0 -5 2) (1 0 0 0) 50\n"
                            "thread Intro\n{\nkeyframe Cam Start\nwaitTime 2\ntriggerEvent GuardSeen\n}\n"
                            "thread React GuardSeen\n{\nwaitTime 1\n}\n";

// Registered with WaitEvent to count how often an event is raised; the event's name and data are
// ignored.
class EventCount : public ovEventHandler
{
public:
    void CallBack(const char*, void*) override { ++m_calls; }
    int m_calls = 0;
};

class ovCutSceneScriptTest : public ovTest::CutSceneLevel
{
protected:
    void SetUp() override
    {
        CutSceneLevel::SetUp();
        // The same half second that the tests pass to Step, so the game's step time and the
        // script's clock agree.
        ovGame::SetStepTime(0.5f);
    }
    void TearDown() override
    {
        // Step time, active flag and debug flag are static, so they are put back for the tests
        // that follow.
        ovGame::SetStepTime(1.0f / 30.0f);
        ovCutSceneSystem::SetCutSceneActive(false);
        ovCutSceneSystem::SetCutSceneDebug(false);
        CutSceneLevel::TearDown();
    }

    // Compares the text of the names, not the pointers, and gives null when no thread has the
    // name.
    static ovCutSceneThread* Thread(ovCutSceneScript& script, const char* name)
    {
        for (int i = 0; i < script.GetNumThreads(); ++i)
            if (std::string(script.GetThread(i)->GetName()) == name)
                return script.GetThread(i);
        return nullptr;
    }
    // Each thread as its name, trigger and statements' source lines.
    static std::string Lines(ovCutSceneScript& script)
    {
        // The text is used to compare scripts before and after storing. A thread without a trigger
        // leaves just a space after its name, so a lost or added trigger shows up as a difference.
        std::string text;
        for (int i = 0; i < script.GetNumThreads(); ++i)
        {
            ovCutSceneThread* thread = script.GetThread(i);
            text += std::string("thread ") + thread->GetName() + " " + thread->GetTriggerEvent() + "\n";
            for (int j = 0; j < thread->GetNumStatements(); ++j)
                text += Source(*thread->GetStatement(j)) + "\n";
        }
        return text;
    }
};

TEST_F(ovCutSceneScriptTest, TheSampleScriptStartsReactInTheStepIntroTriggersGuardSeen)
{
    ovCutSceneScript script;
    script.LoadSource(c_sample);
    ASSERT_EQ(script.GetNumActors(), 2);
    EXPECT_STREQ(script.GetActor(0)->GetName(), "Cam");
    EXPECT_STREQ(script.GetActor(1)->GetName(), "Guard");
    // One past the last index gives null instead of reading beyond the list.
    EXPECT_EQ(script.GetActor(2), nullptr);
    ASSERT_EQ(script.GetNumEvents(), 1);
    EXPECT_EQ(script.GetEvent(0), "GuardSeen");
    // Loading the source has also registered the event with the event system, not just listed it
    // in the script.
    EXPECT_GE(ovEvent::FindEvent("GuardSeen"), 0);
    EXPECT_EQ(script.GetNumKeyframes(), 1);
    EXPECT_EQ(script.GetNamedKeyframe("Start"), nullptr) << "names are freed after a source load";
    ovCutSceneThread* intro = Thread(script, "Intro");
    ovCutSceneThread* react = Thread(script, "React");
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(react, nullptr);
    ASSERT_EQ(intro->GetNumStatements(), 3);
    EXPECT_TRUE(intro->IsRunning());
    EXPECT_FALSE(react->IsRunning());
    int started = -1;
    // The limit of eight steps keeps a script that never raises the event from looping for ever;
    // started then stays -1 and the last check fails.
    for (int step = 0; step < 8 && started < 0; ++step)
    {
        // Read before the step, so the checks below prove that the trigger statement and the start
        // of React fall within one and the same step.
        const bool triggeredBefore = intro->IsDone(2);
        script.Step(0.5f, false);
        if (react->IsRunning())
        {
            started = step;
            EXPECT_FALSE(triggeredBefore);
            EXPECT_TRUE(intro->IsDone(2));
        }
    }
    // Four steps of 0.5 s fill the wait of 2 s, at indices 0 to 3. The trigger runs as soon as the
    // wait ends, so React starts at index 3.
    EXPECT_EQ(started, 3);
}

TEST_F(ovCutSceneScriptTest, KeywordsCountOnlyAsSeparateWordsAndActorsFollowKindOrder)
{
    struct Case
    {
        const char* source;
        int actors, events, threads, curves;
    };
    // A keyword needs white space after it: "thread{", "actors" and an "event" at the very end all
    // count for nothing. In the commented case the first line is stripped and the second is
    // dropped for having two words.
    const Case cases[] = {
        {"thread{\nwaitTime 1\n}", 0, 0, 0, 0},
        {"actor Cam Camera\nevent", 1, 0, 0, 0},
        {"actors Cam Camera\nevents Go\ncurves c", 0, 0, 0, 0},
        {"creature Guard guard01\nactor Cam Camera\nevent A\nevent B\n", 2, 2, 0, 0},
        {"// actor Cam Camera\nactor A\n", 0, 0, 0, 0},
        {"curve c true (0 0 0) (1 0 0) (1 0 0 0) 50 (1 0 0) (1 0 0) (1 0 0 0) 60 (2 0 0)\n", 0, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        ClearLog();
        ovCutSceneScript script;
        script.LoadSource(c.source);
        EXPECT_EQ(script.GetNumActors(), c.actors) << c.source;
        EXPECT_EQ(script.GetNumEvents(), c.events) << c.source;
        EXPECT_EQ(script.GetNumThreads(), c.threads) << c.source;
        EXPECT_EQ(script.GetNumCurves(), c.curves) << c.source;
    }
    ovCutSceneScript script;
    // The creature comes first in the source but second in the list, because actors are gathered
    // kind by kind. Code that uses an index can't rely on source order.
    script.LoadSource("creature Guard guard01\nactor Cam Camera\n");
    EXPECT_STREQ(script.GetActor(0)->GetName(), "Cam");
    EXPECT_STREQ(script.GetActor(1)->GetName(), "Guard");
    // An incomplete control point is ignored; "true" keys the orientation.
    ovCutSceneScript curves;
    // A control point takes 3 + 3 + 4 + 1 = 11 numbers. Curve c has 25, which makes two points and
    // three numbers left over.
    curves.LoadSource(
        "curve c true (0 0 0) (1 0 0) (1 0 0 0) 50 (1 0 0) (1 0 0) (1 0 0 0) 60 (2 0 0)\ncurve d false\n");
    utHermiteCurveNormalised* c = curves.GetNamedCurve("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetPointCount(), 2);
    EXPECT_TRUE(c->GetKeyedOrientation());
    EXPECT_FLOAT_EQ(c->GetPoint(1)->m_fov, 60.0f);
    EXPECT_FALSE(curves.GetNamedCurve("d")->GetKeyedOrientation());
    EXPECT_EQ(curves.GetNamedCurve("e"), nullptr);
}

TEST_F(ovCutSceneScriptTest, TheSkipStopsTheThreadsAndRunsCleanUpOnceUnlessEarlyOutIsOff)
{
    EventCount cleaned;
    // The handler is a local variable, so it has to be taken off the event again before the test
    // ends.
    ovEvent::WaitEvent("Cleaned", &cleaned);
    // CleanUp has no trigger either, yet it does not start with the load: its name alone keeps it
    // back for the skip.
    const char* source = "thread Long\n{\nwaitTime 100\n}\nthread CleanUp\n{\ntriggerEvent Cleaned\n}\n";
    struct Case
    {
        bool earlyOut, active, debug;
        bool skipped;
    };
    // The skip works when early out is on, the cut scene is active and debug is off. Each of the
    // other rows breaks one of these conditions.
    const Case cases[] = {
        {true, true, false, true},
        {false, true, false, false},
        {true, false, false, false},
        {true, true, true, false},
    };
    for (const Case& c : cases)
    {
        cleaned.m_calls = 0;
        ovCutSceneScript script;
        script.LoadSource(source);
        script.EnableEarlyOut(c.earlyOut);
        ovCutSceneSystem::SetCutSceneActive(c.active);
        ovCutSceneSystem::SetCutSceneDebug(c.debug);
        ovCutSceneThread* longThread = Thread(script, "Long");
        EXPECT_FALSE(Thread(script, "CleanUp")->IsRunning());
        script.Step(0.5f, false);
        EXPECT_EQ(cleaned.m_calls, 0);
        // The skip is asked for three times while the count must stay at 1, so clean-up is not
        // started again. Where it is refused, only 2 s of the 100 s wait have passed, so Long
        // can't have ended by itself.
        for (int i = 0; i < 3; ++i)
            script.Step(0.5f, true);
        EXPECT_EQ(script.IsFinished(), c.skipped);
        EXPECT_EQ(longThread->IsRunning(), !c.skipped);
        EXPECT_EQ(cleaned.m_calls, c.skipped ? 1 : 0);
    }
    ovEvent::UnwaitEvent("Cleaned", &cleaned);
    // An inactive script does nothing at all.
    ovCutSceneScript idle;
    idle.LoadSource("thread Go\n{\nwaitTime 1\n}\n");
    idle.Activate(false);
    idle.Step(0.5f, false);
    EXPECT_FLOAT_EQ(idle.GetThread(0)->GetClock(), 0.0f);
    // The clock goes on from where it stood: after one step it reads 0.5, with the step missed
    // while inactive not made up.
    idle.Activate(true);
    idle.Step(0.5f, false);
    EXPECT_FLOAT_EQ(idle.GetThread(0)->GetClock(), 0.5f);
}

TEST_F(ovCutSceneScriptTest, SourceToStoredTextAndBinaryReloadsTheSameThreads)
{
    ovCutSceneScript source;
    // The conversion to kswString makes the + join text; two plain literals could not be added.
    source.LoadSource(kswString(c_sample) +
                      "curve path2 true (0 0 0) (1 0 0) (1 0 0 0) 50 (4 0 0) (1 0 0) (1 0 0 0) 60\n"
                      "thread Fly Go\n{\nmove Cam path2 2\n}\n",
                      true);
    const std::string lines = Lines(source);
    ASSERT_EQ(source.GetNumThreads(), 3);
    for (bool binary : {false, true})
    {
        ClearLog();
        const std::string stored = Store(source, binary);
        Write(binary ? "host/script.bin" : "host/script.cst", stored);
        ovCutSceneScript read;
        // The second argument asks for text, so it is the opposite of binary and must match the
        // form in which the file was written.
        read.Serialise(binary ? "script.bin" : "script.cst", !binary);
        EXPECT_FALSE(ovCutSceneSystem::m_compileErrorFound) << Log();
        EXPECT_EQ(Lines(read), lines) << binary;
        EXPECT_EQ(read.GetNumActors(), 2);
        EXPECT_EQ(read.GetNumEvents(), 1);
        EXPECT_EQ(read.GetNumCurves(), 1);
        // Storing the reloaded script must give the same bytes. This also covers what Lines leaves
        // out, such as actors and curves.
        EXPECT_EQ(Store(read, binary), stored) << binary;
        EXPECT_NE(Log().find("Loading Script:  \""), std::string::npos);
    }
}

TEST_F(ovCutSceneScriptTest, DamagedStoredFormsAreLoggedAndLeaveTheScriptEmpty)
{
    ovCutSceneScript source;
    source.LoadSource(c_sample);
    std::string stored = Store(source, true);
    // The actor count follows the magic and the block's length.
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // Four bytes of magic and four of block length put the count at offset 8. It is overwritten
    // with memcpy, since the string's bytes are not an int32_t.
    std::string negative = stored;
    const int32_t minus = -1;
    std::memcpy(negative.data() + 8, &minus, 4);
    std::string huge = stored;
    // 1073741824 actors can't fit in the few bytes that follow, so the count has to be refused
    // rather than believed.
    const int32_t big = 1 << 30;
    std::memcpy(huge.data() + 8, &big, 4);
    // The last form loses its final six bytes and starts out readable, so the script must also
    // drop what it had already read before the damage showed.
    const Case cases[] = {{"negative", negative}, {"huge", huge}, {"cut", stored.substr(0, stored.size() - 6)}};
    for (const Case& c : cases)
    {
        ClearLog();
        // The stream takes a pointer to writable bytes and the case is const, so it reads from a
        // copy that outlives it.
        std::string copy = c.bytes;
        hrBinaryMemoryInputStream in(copy.data(), static_cast<int>(copy.size()));
        hrSerialiser s(&in);
        ovCutSceneScript read;
        read.Serialise(s);
        EXPECT_TRUE(ovCutSceneSystem::m_compileErrorFound) << c.what;
        EXPECT_EQ(read.GetNumActors(), 0) << c.what;
        EXPECT_EQ(read.GetNumThreads(), 0) << c.what;
    }
}

TEST_F(ovCutSceneScriptTest, SourceFilesTakeTheLastDotAndAreCutAt32KiB)
{
    Write("host/scene.v2.cs", "actor Cam Camera\n");
    ovCutSceneScript script;
    // The file on disk ends in lower case; the name asked for in upper case still finds it, and
    // the script keeps the lower-case form. The dot before "v2" is part of the name.
    script.LoadSourceFile("scene.v2.CS");
    EXPECT_EQ(script.GetName(), "scene.v2.cs");
    EXPECT_EQ(script.GetNumActors(), 1) << Log();
    EXPECT_NE(Log().find("Loading Script:  \"scene.v2.cs\""), std::string::npos) << Log();

    ClearLog();
    ovCutSceneScript missing;
    missing.LoadSourceFile("nothing.cs");
    EXPECT_TRUE(ovCutSceneSystem::m_compileErrorFound);
    EXPECT_NE(Log().find("Could not open source file nothing.cs"), std::string::npos);

    // A definition cut at the limit is read as far as it goes; one past it is not read.
    std::string big(static_cast<size_t>(ovCutSceneScript::c_maxSourceBytes) - 20, ' ');
    // The filler leaves 20 bytes below the limit. The first line takes 17 with its newline, so
    // just "act" of the second remains, which is no keyword.
    big += "actor Cam Camera\nactor Two Camera\n";
    Write("host/big.cs", big);
    ClearLog();
    ovCutSceneScript cut;
    cut.LoadSourceFile("big.cs");
    // The cut is reported as an error, yet the part that was read stays usable.
    EXPECT_TRUE(ovCutSceneSystem::m_compileErrorFound);
    EXPECT_NE(Log().find("cut at 32768 bytes"), std::string::npos);
    ASSERT_EQ(cut.GetNumActors(), 1);
    EXPECT_STREQ(cut.GetActor(0)->GetName(), "Cam");
}

} // namespace
