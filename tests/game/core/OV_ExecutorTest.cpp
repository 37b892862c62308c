/*
 * Pins down the frame loop of ovExecutor by having a recording subclass log each stage it is
 * called for. A frame simulates, then syncs and renders, and the loop stops right after the
 * simulation that ends the phase. Execute needs an execution profiler to exist, which the fixture
 * supplies and the last test leaves out.
 */
#include "game/core/OV_Executor.h"

#include "shell/UT_ExecutionProfiler.h"

#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Records its calls; ends with the given state in the simulation stage of the given frame.
class RecordingExecutor : public ovExecutor
{
public:
    RecordingExecutor(std::string& log, int endFrame, ExecuteState endState)
        : m_log(log), m_endFrame(endFrame), m_endState(endState)
    {
    }
    // Logs the deletion too, so the log string must outlive the executor.
    ~RecordingExecutor() override { m_log += "delete "; }

    void Startup() override { m_log += "startup "; }
    void Shutdown() override { m_log += "shutdown "; }
    void ExecuteSimulations() override
    {
        // Frames count from 1, so an end frame of 1 ends in the first simulation.
        m_log += "sim" + std::to_string(++m_frame) + " ";
        if (m_frame == m_endFrame)
        {
            if (m_endState == ExecuteState_Ended)
                EndExecution();
            else
                ExitExecution();
        }
    }
    void SyncFrame() override { m_log += "sync "; }
    void RenderFrame() override { m_log += "render "; }

private:
    std::string& m_log;
    int m_frame = 0;
    int m_endFrame;
    ExecuteState m_endState;
};

class ovExecutorTest : public testing::Test
{
protected:
    // Never passed to the executor; it just has to exist while Execute runs.
    utExecutionProfiler m_profiler;
    std::string m_log;
};

} // namespace

TEST_F(ovExecutorTest, AFrameSimulatesThenSyncsAndRendersUntilThePhaseEnds)
{
    RecordingExecutor executor(m_log, 3, ovExecutor::ExecuteState_Ended);
    executor.Execute();
    EXPECT_EQ(m_log, "sim1 sync render sim2 sync render sim3 ");
    EXPECT_EQ(executor.GetExecuteState(), ovExecutor::ExecuteState_Ended);
    // The frame in which the phase ended never reached the profiler's history.
    EXPECT_EQ(m_profiler.GetHistoryCount(), 2);
}

TEST_F(ovExecutorTest, EndingInTheFirstFrameNeverSyncsOrRenders)
{
    for (ovExecutor::ExecuteState state : {ovExecutor::ExecuteState_Ended, ovExecutor::ExecuteState_Quit})
    {
        m_log.clear();
        RecordingExecutor executor(m_log, 1, state);
        executor.Execute();
        EXPECT_EQ(m_log, "sim1 ");
        EXPECT_EQ(executor.GetExecuteState(), state);
        EXPECT_TRUE(executor.IsExecutionFinished());
    }
    // Both runs share this profiler, and neither completed a frame.
    EXPECT_EQ(m_profiler.GetHistoryCount(), 0);
}

TEST_F(ovExecutorTest, ExecuteStartsRunningAgainAndAnyOtherStateIsFinished)
{
    RecordingExecutor executor(m_log, 1, ovExecutor::ExecuteState_Ended);
    EXPECT_FALSE(executor.IsExecutionFinished());
    // 7 is none of the named states. It counts as finished, yet Execute sets the state back to
    // running and simulates a frame.
    executor.SetExecuteState(static_cast<ovExecutor::ExecuteState>(7));
    EXPECT_TRUE(executor.IsExecutionFinished());
    executor.Execute();
    EXPECT_EQ(m_log, "sim1 ");
}

TEST_F(ovExecutorTest, TheOwnerStartsExecutesReadsShutsDownAndDeletes)
{
    // ovRunExecutor takes ownership of the executor, so the state has to be read before the
    // deletion and returned by value.
    const ovExecutor::ExecuteState state =
        ovRunExecutor(new RecordingExecutor(m_log, 2, ovExecutor::ExecuteState_Quit));
    EXPECT_EQ(state, ovExecutor::ExecuteState_Quit);
    EXPECT_EQ(m_log, "startup sim1 sync render sim2 shutdown delete ");
}

// Uses no fixture, so no profiler exists here.
TEST(ovExecutorDeathTest, ExecutingWithoutTheProfilerIsFatal)
{
    hostSettings settings = hostSettings::Current();
    // Sends the trace to stderr, where the death test looks for the message.
    settings.trace = hostTraceTarget::Stderr;
    hostSettings::Set(settings);
    std::string log;
    RecordingExecutor executor(log, 1, ovExecutor::ExecuteState_Ended);
    EXPECT_DEATH(executor.Execute(), "ovExecutor::Execute\\(\\) -- no execution profiler");
}
