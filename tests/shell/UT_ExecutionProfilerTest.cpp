/*
 * Times nested blocks of work with a clock that the tests move by hand, so cycle counts can be
 * checked exactly. BeginExecution opens a block and returns its depth on a stack, and EndExecution
 * charges the block's own time to the pair of its key and the enclosing key. BeginFrame starts a
 * new table and EndFrame files it in a short history. The profiler and its clock sources are
 * reached through static members, so the fixture installs the fake sources before it creates a
 * profiler and destroys the profiler before it removes them.
 */
#include "shell/UT_ExecutionProfiler.h"

#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The profiler takes its clock as plain functions, which can't carry state, so the values they
// return live here.
uint32_t s_now = 0;
int32_t s_processorCounter = 0;

uint32_t FakeClock()
{
    return s_now;
}

int32_t FakeProcessorCounter()
{
    return s_processorCounter;
}

class utExecutionProfilerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Starting at 1000 and not 0 means that a raw clock reading taken for an elapsed time
        // would show up as a wrong count.
        s_now = 1000;
        s_processorCounter = 1;
        utExecutionProfiler::SetClockSource(&FakeClock, &FakeProcessorCounter);
        m_profiler = std::make_unique<utExecutionProfiler>();
    }

    void TearDown() override
    {
        m_profiler.reset();
        utExecutionProfiler::SetClockSource(nullptr, nullptr);
    }

    // Runs a block of the key for the given cycles, with the inner work inside it.
    template <typename Inner>
    utExecutionProfiler::LogKey Block(utExecution key, uint32_t cycles, Inner inner)
    {
        // The cycles are added before the inner work runs, so they count as the block's own time.
        // Inner work that moves the clock outside a nested block adds to that time too.
        utExecutionProfiler::LogKey log = m_profiler->BeginExecution(key);
        s_now += cycles;
        inner();
        m_profiler->EndExecution(log);
        return log;
    }

    utExecutionProfiler::LogKey Block(utExecution key, uint32_t cycles)
    {
        return Block(key, cycles, [] {});
    }

    std::unique_ptr<utExecutionProfiler> m_profiler;
};

} // namespace

TEST_F(utExecutionProfilerTest, StartsEmptyWithEveryKeyOnAndIsTheSingleton)
{
    EXPECT_EQ(utExecutionProfiler::GetInstance(), m_profiler.get());
    EXPECT_EQ(m_profiler->GetHistoryCount(), 0);
    for (int key = 0; key < utExecution_Count; ++key)
        EXPECT_EQ(m_profiler->GetKeyState(static_cast<utExecution>(key)), utExecutionProfiler::KeyState_On);
    // Before the first frame the times read 0. Once a frame has begun, a pair that didn't run
    // reads -1, so 0 then means that it ran without taking time of its own.
    EXPECT_EQ(m_profiler->GetFrameTime(utExecution_Frame, utExecution_Frame), 0);
    EXPECT_EQ(m_profiler->GetPeakTime(utExecution_Last, utExecution_Last), 0);
    m_profiler.reset();
    EXPECT_EQ(utExecutionProfiler::GetInstance(), nullptr);
}

TEST_F(utExecutionProfilerTest, ChargesEachBlockItsOwnTimeAgainstItsEnclosingBlock)
{
    m_profiler->BeginFrame();
    s_now += 5;
    utExecutionProfiler::LogKey inner = -1;
    const utExecutionProfiler::LogKey outer = Block(utExecution_InGameSimulation, 100,
                                                    [&]
                                                    {
                                                        inner = Block(utExecution_CollisionManagerUpdate, 30);
                                                        s_now += 7;
                                                    });
    s_now += 11;
    m_profiler->EndFrame();

    // The frame itself takes depth 0, so the first block gets 1 and the one nested in it 2.
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(m_profiler->GetFrameTime(utExecution_CollisionManagerUpdate, utExecution_InGameSimulation), 30);
    // The simulation has 100 cycles before the nested block and 7 after it; the nested 30 are not
    // included. The frame keeps 5 + 11 = 16. Together the three make 153, the whole time that
    // passed, so no cycle is counted twice.
    EXPECT_EQ(m_profiler->GetFrameTime(utExecution_InGameSimulation, utExecution_Frame), 107);
    EXPECT_EQ(m_profiler->GetFrameTime(utExecution_Frame, utExecution_Frame), 16);
    // A pair that did not run this frame.
    EXPECT_EQ(m_profiler->GetFrameTime(utExecution_CollisionManagerUpdate, utExecution_Frame), -1);
    EXPECT_EQ(m_profiler->GetFrameTime(utExecution_InGameRender, utExecution_Frame), -1);
    EXPECT_EQ(m_profiler->GetPeakTime(utExecution_InGameSimulation, utExecution_Frame), 107);

    // Index 0 is the newest filed frame. Both tables are indexed by the block's key first and the
    // enclosing key second.
    const utExecutionProfilerResult& filed = m_profiler->GetHistory(0);
    EXPECT_EQ(filed.m_frame[utExecution_InGameSimulation][utExecution_Frame], 107);
    EXPECT_EQ(filed.m_frame[utExecution_Frame][utExecution_Frame], 16);
    EXPECT_EQ(filed.m_peak[utExecution_CollisionManagerUpdate][utExecution_InGameSimulation], 30);
}

TEST_F(utExecutionProfilerTest, RepeatedBlocksAddUpAndTheClockWraps)
{
    // The second block starts at 0xFFFFFFFA and ends at 4. The unsigned difference is still 10, so
    // the three blocks add up to 30 even though the clock wraps in the middle.
    s_now = 0xFFFFFFF0u;
    m_profiler->BeginFrame();
    for (int i = 0; i < 3; ++i)
        Block(utExecution_WeaponSystemUpdate, 10);
    m_profiler->EndFrame();
    EXPECT_EQ(m_profiler->GetFrameTime(utExecution_WeaponSystemUpdate, utExecution_Frame), 30);
    EXPECT_EQ(m_profiler->GetFrameTime(utExecution_Frame, utExecution_Frame), 0);
}

TEST_F(utExecutionProfilerTest, TheSeventeenthOpenBlockIsNotTimed)
{
    m_profiler->BeginFrame();
    // The frame holds depth 0, so this loop fills depths 1 to 15 and leaves no room on the stack.
    for (int depth = 1; depth < utExecutionProfiler::c_stackDepth; ++depth)
        EXPECT_EQ(m_profiler->BeginExecution(utExecution_ViewRender), depth);
    EXPECT_EQ(m_profiler->BeginExecution(utExecution_HUDRender), utExecutionProfiler::c_logKeyStackFull);
    s_now += 4;
    // EndExecution accepts both special keys and closes nothing, so a caller may pass back
    // whatever BeginExecution returned without checking it.
    m_profiler->EndExecution(utExecutionProfiler::c_logKeyStackFull);
    m_profiler->EndExecution(utExecutionProfiler::c_logKeyOff);
    EXPECT_EQ(m_profiler->GetFrameTime(utExecution_HUDRender, utExecution_Frame), -1);
    // Closing the innermost block frees its depth for the next one.
    m_profiler->EndExecution(15);
    EXPECT_EQ(m_profiler->BeginExecution(utExecution_HUDRender), 15);
}

TEST_F(utExecutionProfilerTest, SwitchedOffKeysAnswerSeventeenAndOpenNothing)
{
    m_profiler->SetKeyState(utExecution_InGameRender, utExecutionProfiler::KeyState_Off);
    m_profiler->BeginFrame();
    EXPECT_EQ(m_profiler->BeginExecution(utExecution_InGameRender), utExecutionProfiler::c_logKeyOff);
    // The switched-off block took no place on the stack, so this one still gets depth 1.
    EXPECT_EQ(m_profiler->BeginExecution(utExecution_InGameSimulation), 1);

    // The frame key off switches every block off, the frame's own included.
    m_profiler->SetKeyState(utExecution_Frame, utExecutionProfiler::KeyState_Off);
    m_profiler->BeginFrame();
    EXPECT_EQ(m_profiler->BeginExecution(utExecution_InGameSimulation), utExecutionProfiler::c_logKeyOff);
    EXPECT_EQ(m_profiler->BeginExecution(utExecution_Frame), utExecutionProfiler::c_logKeyOff);
    s_now += 50;
    m_profiler->EndFrame();
    // EndFrame files a result even for a frame that was switched off. The 50 cycles are charged to
    // nothing and the frame reads -1, not 50.
    EXPECT_EQ(m_profiler->GetHistory(0).m_frame[utExecution_Frame][utExecution_Frame], -1);
}

TEST_F(utExecutionProfilerTest, KeyStateTwoIsOffThisFrameOnTheNextAndOffAfter)
{
    m_profiler->BeginFrame();
    EXPECT_EQ(m_profiler->BeginExecution(utExecution_SoundSystemUpdate), 1);
    m_profiler->EndExecution(1);
    m_profiler->SetKeyState(utExecution_SoundSystemUpdate,
                            utExecutionProfiler::KeyState_OffThenOnForOneFrame);
    // The new state takes effect at once, in the middle of the frame, although the same key was
    // timed a moment ago.
    EXPECT_EQ(m_profiler->BeginExecution(utExecution_SoundSystemUpdate), utExecutionProfiler::c_logKeyOff);
    m_profiler->EndFrame();

    m_profiler->BeginFrame();
    EXPECT_EQ(m_profiler->BeginExecution(utExecution_SoundSystemUpdate), 1);
    m_profiler->EndExecution(1);
    // A second block in the same frame is timed too: the key is on for the whole frame and not
    // just for its first block.
    EXPECT_EQ(m_profiler->BeginExecution(utExecution_SoundSystemUpdate), 1);
    m_profiler->EndExecution(1);
    m_profiler->EndFrame();

    m_profiler->BeginFrame();
    EXPECT_EQ(m_profiler->BeginExecution(utExecution_SoundSystemUpdate), utExecutionProfiler::c_logKeyOff);
    m_profiler->EndFrame();
    EXPECT_EQ(m_profiler->GetKeyState(utExecution_SoundSystemUpdate), utExecutionProfiler::KeyState_Off);
}

TEST_F(utExecutionProfilerTest, HistoryHoldsTheLastThreeFramesNewestFirst)
{
    for (uint32_t frame = 1; frame <= 5; ++frame)
    {
        m_profiler->BeginFrame();
        Block(utExecution_LevelManagerUpdate, frame * 100);
        m_profiler->EndFrame();
        // The count climbs to 3 and stays there, as the fourth and fifth frames push out the
        // oldest.
        EXPECT_EQ(m_profiler->GetHistoryCount(), frame < 3 ? static_cast<int32_t>(frame) : 3);
    }
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_profiler->GetHistory(i).m_frame[utExecution_LevelManagerUpdate][utExecution_Frame],
                  static_cast<int32_t>((5 - i) * 100));
    // A filed frame keeps the peaks as they stood when it ended. Index 2 is the third frame, whose
    // peak was 300, although the peak has since risen to 500.
    EXPECT_EQ(m_profiler->GetHistory(2).m_peak[utExecution_LevelManagerUpdate][utExecution_Frame], 300);
    EXPECT_EQ(m_profiler->GetHistory(0).m_peak[utExecution_LevelManagerUpdate][utExecution_Frame], 500);
}

TEST_F(utExecutionProfilerTest, PeaksResetOnlyWhenTheProcessorCounterChanges)
{
    m_profiler->BeginFrame();
    Block(utExecution_AnimationManagerUpdate, 900);
    m_profiler->EndFrame();
    m_profiler->BeginFrame();
    Block(utExecution_AnimationManagerUpdate, 100);
    m_profiler->EndFrame();
    EXPECT_EQ(m_profiler->GetPeakTime(utExecution_AnimationManagerUpdate, utExecution_Frame), 900);

    // The change is noticed by the next BeginFrame, which clears the peaks to -1. The 900 is then
    // forgotten and the following 100 becomes the new peak.
    s_processorCounter = 2;
    m_profiler->BeginFrame();
    EXPECT_EQ(m_profiler->GetPeakTime(utExecution_AnimationManagerUpdate, utExecution_Frame), -1);
    Block(utExecution_AnimationManagerUpdate, 100);
    m_profiler->EndFrame();
    EXPECT_EQ(m_profiler->GetPeakTime(utExecution_AnimationManagerUpdate, utExecution_Frame), 100);
}

TEST_F(utExecutionProfilerTest, AFrameNeverEndedIsDiscardedByTheNextBegin)
{
    m_profiler->BeginFrame();
    m_profiler->BeginExecution(utExecution_InGameSimulation);
    m_profiler->BeginExecution(utExecution_WaitForDisplayRefresh);
    m_profiler->BeginFrame();
    // Two blocks were still open when the second frame began. Depth 1 shows that the stack was
    // emptied, and the empty history shows that only EndFrame files a frame.
    EXPECT_EQ(m_profiler->BeginExecution(utExecution_InGameRender), 1);
    EXPECT_EQ(m_profiler->GetHistoryCount(), 0);
}

TEST_F(utExecutionProfilerTest, ABlockWhoseEnclosingBlockEndedFirstCountsUnderTheFrame)
{
    m_profiler->BeginFrame();
    const utExecutionProfiler::LogKey outer = m_profiler->BeginExecution(utExecution_InGameRender);
    const utExecutionProfiler::LogKey inner = m_profiler->BeginExecution(utExecution_ViewRender);
    s_now += 10;
    // The outer block closes after 10 cycles while the inner one is still open. The inner block
    // runs for 20 in all, and the 10 charged to the outer are taken off, which leaves 10. With its
    // enclosing block gone, it is filed under the frame.
    m_profiler->EndExecution(outer);
    s_now += 10;
    m_profiler->EndExecution(inner);
    // The outer block's own time was charged to every record, the inner one's included.
    EXPECT_EQ(m_profiler->GetFrameTime(utExecution_ViewRender, utExecution_Frame), 10);
    EXPECT_EQ(m_profiler->GetFrameTime(utExecution_InGameRender, utExecution_Frame), 10);
}

TEST(utExecutionProfilerDeathTest, KeysOutsideTheTableAreFatal)
{
    hostSettings settings = hostSettings::Current();
    settings.trace = hostTraceTarget::Stderr;
    hostSettings::Set(settings);
    utExecutionProfiler profiler;
    // The two calls try both sides of the table: a key past its end, which prints as 115, and one
    // below zero.
    EXPECT_DEATH(profiler.BeginExecution(utExecution_None),
                 "utExecutionProfiler::BeginExecution\\(\\) -- invalid execution key 115");
    EXPECT_DEATH(profiler.SetKeyState(static_cast<utExecution>(-1), utExecutionProfiler::KeyState_Off),
                 "utExecutionProfiler::SetKeyState\\(\\) -- invalid execution key -1");
}
