/*
 * Drives an executor through its whole life: Startup, frames until the state leaves
 * ExecuteState_Running, Shutdown, then deletion.
 */
#include "game/core/OV_Executor.h"

#include "shell/UT_ExecutionProfiler.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

void ovExecutor::Execute()
{
    m_executeState = ExecuteState_Running;
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    if (profiler == nullptr)
        KSW_FATAL("ovExecutor::Execute() -- no execution profiler");
    while (m_executeState == ExecuteState_Running)
    {
        profiler->BeginFrame();
        ExecuteSimulations();
        // A state change during simulation skips sync and rendering; one made later lets the frame
        // finish.
        if (m_executeState != ExecuteState_Running)
            break;
        SyncFrame();
        RenderFrame();
        profiler->EndFrame();
    }
}

// Takes ownership: the executor must come from new and is gone on return, so its state is copied
// out first.
ovExecutor::ExecuteState ovRunExecutor(ovExecutor* executor)
{
    executor->Startup();
    executor->Execute();
    const ovExecutor::ExecuteState state = executor->GetExecuteState();
    executor->Shutdown();
    delete executor;
    return state;
}

void ovExecutor::StartConstructionPhase(const char* phaseName)
{
    kswTraceOutput("ovExecutor -- construction phase \"%s\"\n", phaseName);
}

void ovExecutor::StartDestructionPhase(const char* phaseName)
{
    kswTraceOutput("ovExecutor -- destruction phase \"%s\"\n", phaseName);
}
